// The price-index screen's boxes, keys and menus: stepping and checking the boxes, the product
// search and the lookups, the keys of the screen, and what the menus and a row's menu open.
#include "products/GesIndici.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/vb/Error.h"
#include "products/engine/PreparaIndici.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/PassaggioMovxProd.h"
#include "ui/PassaggioProdotti.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace nivaro
{

// ---- Text boxes, search and lookups ----
int GesIndici::rigaCorrente() const
{
    return m_righe.righe() == 0 ? 0 : tdbgCambi->row() + 1;
}

int GesIndici::boxCorrente() const
{
    QWidget *fuoco = QApplication::focusWidget();
    for (int i = 1; i <= 11; ++i)
        if (fuoco == Txt[std::size_t(i)]) return i;
    return 0;
}

int GesIndici::CampoPrecedente(int box) const
{
    for (int passo = 1; passo <= 10; ++passo) {
        const int i = (box - 1 - passo + 20) % 10 + 1;
        if (Txt[std::size_t(i)]->isVisible() && Txt[std::size_t(i)]->isEnabled()) return i;
    }
    return 0;
}

int GesIndici::CampoSuccessivo(int box) const
{
    for (int passo = 1; passo <= 10; ++passo) {
        const int i = (box - 1 + passo) % 10 + 1;
        if (Txt[std::size_t(i)]->isVisible() && Txt[std::size_t(i)]->isEnabled()) return i;
    }
    return 0;
}

void GesIndici::CercaProdotto()
{
    const QString testo = Txt[11]->text();
    for (int r = 1; r <= m_righe.righe(); ++r) {
        if (m_righe.cella(r, kColCodice).startsWith(testo)) {
            tdbgCambi->setCurrentCell(r - 1, std::max(0, tdbgCambi->col()));
            return;
        }
    }
}

void GesIndici::mostraRicerca()
{
    pctChkProd->adjustSize();
    pctChkProd->show();
    pctChkProd->raise();
    Txt[11]->setFocus(Qt::OtherFocusReason);
}

void GesIndici::RicercaCampo()
{
    const int box = boxCorrente();
    if (box < 10) {
        mostraRicerca();
        return;
    }
    CampoTesto::di(Txt[std::size_t(box)])->apriRicerca();
}

void GesIndici::casellaLasciata(int box)
{
    if (m_inErrore) {
        m_inErrore = false;
        return;
    }
    if (gParametro > 0 || gInRicerca || m_caricamento) return;
    for (int i = 1; i <= 10; ++i)
        m_campi.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
    const CampiIndici::Esito esito = m_campi.ControllaCampo(
        box, Oggi().day(),
        [](const QString &codice) {
            QString descrizione;
            if (ProdottoAssente(gDbDati, codice, descrizione)) return std::optional<QString>();
            return std::optional<QString>(descrizione);
        },
        MostraAvviso);
    if (box == 10) {
        Txt[10]->setText(m_campi.txt[10]);
        MerDes->setText(esito.errore == 0 && !m_campi.txt[10].trimmed().isEmpty()
                            ? m_campi.descrizioneProdotto
                            : QString());
    }
    if (esito.errore > 0) {
        // The focus going back to the box at fault leaves the box the user went to: no check.
        gParametro = std::int16_t(esito.errore);
        m_inErrore = true;
        erroreCampo(esito.errore, CampiIndici::MessaggioErrore(esito.errore),
                    Txt[std::size_t(CampiIndici::BoxDellErrore(esito.errore))]);
        m_inErrore = false;
        gParametro = 0;
        return;
    }
    if (esito.dopo == CampiIndici::Esito::Dopo::TornaAlGiorno) {
        Txt[1]->setFocus(Qt::OtherFocusReason);
        return;
    }
    const bool cambiato = box <= 3 && CampoTesto::di(Txt[std::size_t(box)])->cambiato();
    if (esito.dopo != CampiIndici::Esito::Dopo::MostraData && !cambiato) return;
    if (cambiato) m_righe.salto = 0;
    if (!AbbandonaDigitati()) {
        // The typed prices stay, and so does the date they belong to.
        m_righe.impostaBox(m_righe.giorno);
        scriviBox();
        return;
    }
    MostraIndiciData();
}

// ---- Keys ----
bool GesIndici::chiudiPannello(QObject *oggetto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress) return false;
    auto *tasto = static_cast<QKeyEvent *>(evento);
    if (tasto->key() != Qt::Key_F2 || (tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    auto *w = qobject_cast<QWidget *>(oggetto);
    if (!w || w->window() != this) return false;
    if (pctChkProd->isVisible()) {
        pctChkProd->hide();
        return true;
    }
    if (pctExport->isVisible()) {
        pctExport->hide();
        return true;
    }
    return false;
}

void GesIndici::impostaTasti()
{
    // F4 whatever has the focus: the lookup of the panel shown, else the search panel. In a box,
    // Enter acts as Down: from the last boxes on as Tab, elsewhere round the visible boxes.
    TastiDelloSchermo &t = tastiDelloSchermo();
    t.aggiungi(kTastoF4, QStringLiteral("sempre"), {}, [this] {
        if (pctChkProd->isVisible() || pctExport->isVisible())
            RicercaCampo();
        else
            mostraRicerca();
    });
    const auto giu = [this] {
        const int box = boxCorrente();
        if (box >= 10) {
            ProssimoCampo(Txt[std::size_t(box)]);
            return;
        }
        if (const int altro = CampoSuccessivo(box); altro > 0) {
            gParametro = 0;
            Txt[std::size_t(altro)]->setFocus(Qt::TabFocusReason);
        }
    };
    const QString inCasella = QStringLiteral("una casella");
    t.aggiungi(
        kTastoInvio, inCasella, [this] { return boxCorrente() > 0; }, giu);
    t.aggiungi(
        kTastoGiu, inCasella, [this] { return boxCorrente() > 0; }, giu);
    t.aggiungi(
        kTastoSu, inCasella, [this] { return boxCorrente() > 0 && boxCorrente() <= 10; },
        [this] {
            if (const int altro = CampoPrecedente(boxCorrente()); altro > 0) {
                gParametro = 0;
                Txt[std::size_t(altro)]->setFocus(Qt::TabFocusReason);
            }
        });
}

bool GesIndici::tastiSchermo(QKeyEvent *, int codiceTasto, int shift)
{
    // Ctrl+R, which the key table leaves out, in the rates' grid.
    QWidget *fuoco = QApplication::focusWidget();
    if (codiceTasto == 'R' && (shift & 2) && fuoco && tdbgCambi->isAncestorOf(fuoco)) {
        tastoCtrlR();
        return true;
    }
    return false;
}

// ---- Menus ----
void GesIndici::prodotti()
{
    pctExport->hide();
    PassaggioProdotti p;
    p.azione = 1;
    p.ancheClose = optClose->isChecked() ? 1 : 0;
    p.codProd = QString();
    p.desProd = QString();
    apriCatalogo(p);
}

void GesIndici::apriCatalogo(PassaggioProdotti &passaggio)
{
    // A look at the catalogue that wrote nothing leaves the typed prices where they are. Its answer
    // says only how its last detail view was left: a product deleted before another detail was left
    // by "&USCITA" is gone all the same.
    const long long scritture = dao::scrittureConfermate();
    ApriProdotti(passaggio, this);
    m_saltaRicarica = dao::scrittureConfermate() == scritture;
    attivazione();
}

void GesIndici::valute()
{
    pctExport->hide();
    m_saltaRicarica = true;
    gModoCambi = 2;
    gParametro = 0;
    MostraModale(Schermo::GesCambi, this);
    attivazione();
}

void GesIndici::movimenti()
{
    if (m_codiceCorrente.isEmpty()) return;
    leggiBox();
    const long giorno = m_modo == kModoDatato ? m_righe.giornoDeiBox().value_or(Oggi().day()) : Oggi().day();
    ApriMovxProd({m_codiceCorrente.trimmed(), std::int32_t(giorno)}, this);
    attivazione();
}

void GesIndici::rigaPremuta(int riga, Qt::MouseButton bottone, const QPoint &globale)
{
    if (riga < 1 || riga > m_righe.righe()) return;
    m_codiceCorrente = m_righe.cella(riga, kColCodice);
    m_descrizioneCorrente = m_righe.cella(riga, kColDescrizione);
    if (bottone != Qt::RightButton || m_console.stato().ordinamento) return;
    const QString nome = m_codiceCorrente + QLatin1Char('\'');
    Mu_PerProd->setText(QStringLiteral("&Indici del prodotto  '") + nome);
    Mu_StatProd->setText(QStringLiteral("&Statistiche del prodotto  '") + nome);
    Mu_MovxProd->setText(QStringLiteral("&Movimenti per il prodotto  '") + nome);
    Mp_popup->popup(globale);
}

} // namespace nivaro
