// The boxes of the mandate detail: entering and leaving them with their checks, the lookups, the
// stepping with the arrows, the date buttons and the smaller editors the screen opens.
#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/LettoriCampi.h"
#include "data/TabelleMovimento.h"
#include "mandates/GesMand1.h"
#include "mandates/GesTipiPac.h"
#include "mandates/PannelloCedole.h"
#include "mandates/engine/Cedole.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CaselleCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioProdotti.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/StatoCaselle.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace nivaro
{

namespace
{

// The boxes that open a search with F4 or a double click. Box 9 is not listed because its link
// depends on the mandate type: ricercaCampo and eventFilter test it on their own, with
// m_contoCorrente.
bool CasellaRicerca(int i)
{
    return i == 1 || i == 2 || (i >= 25 && i <= 28);
}

} // namespace

// Used as the test for the arrow stepping. isVisibleTo asks whether the box would show once this
// screen is shown, so a box inside a hidden panel is refused while the screen's own visibility
// does not count.
bool GesMand1::puoFuoco(int i) const
{
    QWidget *w = Txt(i);
    // The read-only balance movement of a current account is passed over as a locked box is.
    const QLineEdit *box = casella(i);
    return w && w->isEnabled() && w->isVisibleTo(this) && !(box && box->isReadOnly());
}

void GesMand1::vaiA(int i)
{
    // The Tab reason makes a Qt line edit select its whole text, so typing replaces the value.
    if (QWidget *w = Txt(i)) w->setFocus(Qt::TabFocusReason);
}

// Runs on each focus entry, from eventFilter. m_errore and gParametro are cleared as a pair, since
// both carry the box at fault. The box's earlier value is kept in m_precedente for lasciato to
// hand to the check.
void GesMand1::entrato(int i)
{
    // The focus sent back to a box at fault keeps the error pending.
    if (!CampoTesto::controlliSospesi()) {
        m_errore = 0;
        gParametro = 0;
    }
    m_corrente = i;
    if (QLineEdit *box = casella(i)) m_precedente = CampoTesto::di(box)->valorePrecedente();
}

RicercheControlli GesMand1::ricerche()
{
    RicercheControlli r;
    r.nomeCliente = [](std::int32_t codice) -> std::optional<QString> {
        // Zeroed before the read, so a code with no client is told by the value still being 0. A
        // failed read and a missing client both give an empty result, and the lookup leaves
        // gCodCliente changed.
        gCodCliente = 0;
        if (vb::ResumeNext([codice] { LeggiTestataCliente(codice); }) || gCodCliente == 0)
            return std::nullopt;
        return gCliRagsoc.text().trimmed();
    };
    r.cercaNome = [this](int i, const QString &nome) { return cercaNome(i, nome); };
    return r;
}

// Looks a client up by name for name box 3, 25 or 27. The code box is 2 for box 3, otherwise the
// one after the name: 25 goes with 26, 27 with 28.
EsitoNome GesMand1::cercaNome(int i, const QString &nome)
{
    EsitoNome e;
    gCodCliente = 0;
    gCercaSuChiusi = false;
    // The marriage holder fills its code box; the contractor and the insured keep only the name.
    QLineEdit *codice = casella(i == 3 ? 2 : i + 1);
    QLineEdit *nomeBox = casella(i);
    const EsitoCliente esito = ClienteDaNome(nome, codice, nomeBox, {}, &e.trovati);
    e.scelto = esito == EsitoCliente::Preso;
    if (e.scelto && i != 3) codice->clear();
    // A marriage holder picked among several shows with the extended name.
    if (e.scelto && i == 3 && e.trovati >= 2) impostaTesto(3, gNomeCliente);
    // Both boxes are copied into the model at once: lasciato calls aSchermo after the check, and a
    // model still holding the old texts would overwrite the choice.
    m_modulo.txt(i) = nomeBox->text();
    m_modulo.txt(i == 3 ? 2 : i + 1) = codice->text();
    if (i == 3) (void)vb::ResumeNext([this] { marriageMostrato(); });
    return e;
}

void GesMand1::marriageMostrato()
{
    const QString t = m_modulo.txt(2).trimmed();
    // A blank or non-numeric box 2 counts as code 0. The text comes from the model, so the screen
    // must have been read into it first. The identity read goes to the database, which is why the
    // callers wrap this in ResumeNext.
    const std::int32_t codice = vb::IsNumeric(t) ? vb::ValOrZero<std::int32_t>(t) : 0;
    m_modulo.marriageMostrato = codice;
    m_modulo.identitaMarriage = IdentitaCliente(gDbDati, codice);
}

// Checks a box as the focus leaves it: screen to model, check on the model, model back to screen,
// then either the refusal or the follow-up calculations. m_corrente is cleared first, even when
// the check is then skipped.
void GesMand1::lasciato(int i)
{
    m_corrente = 0;
    // A pending error holds every other box's check; the box refused is checked again as it is left.
    const bool rifiutata = casella(i) && statoCaselle().rifiutataDaControllare() == casella(i);
    if ((m_errore > 0 && !rifiutata) || m_caricamento) return;
    daSchermo();
    StatoControlli stato;
    stato.contoCorrente = m_contoCorrente;
    stato.valorePrecedente = m_precedente;
    // Stays set while the check runs and the boxes are rewritten. Lookups can open and texts can
    // change meanwhile, and lasciato, rilasciato, periodoLasciato and periodoScelto return at once
    // when they find it set.
    m_caricamento = true;
    EsitoCampo e;
    if (const auto errore =
            vb::ResumeNext([&] { e = ControllaCampo(m_modulo, i, stato, m_prodotto, gDbDati, ricerche()); }))
        MostraAvviso({errore->text(), vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
    if (i == 2 && e.errore == 0) (void)vb::ResumeNext([this] { marriageMostrato(); });
    aSchermo();
    mostraProdotto();
    m_caricamento = false;
    if (e.errore > 0) {
        // The error number is mapped to a box, which need not be the one just left. m_errore
        // therefore holds a box number, while the message is still chosen by the error number.
        m_errore = CasellaErrore(e.errore);
        gParametro = static_cast<std::int16_t>(m_errore);
        erroreCampo(e.errore, MessaggioErrore(e.errore), Txt(m_errore));
        return;
    }
    // The box at fault now passes: its error no longer holds the other boxes or the confirmation.
    if (m_errore > 0 && (rifiutata || m_errore == i)) {
        m_errore = 0;
        gParametro = 0;
    }
    if (e.fuoco > 0) {
        // The check may ask for the focus to go to a given box. Checks are suspended only for this
        // move, and the block ends the suspension before the calculations below.
        CampoTesto::SospendiControlli sospesi;
        vaiA(e.fuoco);
    }
    m_caricamento = true;
    // Boxes 13 and 14 feed the instalment in box 19; box 5 and the date in 10 to 12 feed the first
    // coupon date. Completeness is judged last, on the model these steps have updated, and
    // aSchermo then shows it all.
    if (i == 13 || i == 14) m_modulo.txt(19) = CalcolaImportoRata(m_modulo);
    if (i == 5 || i == 10 || i == 11 || i == 12) DataPrimaCedola(m_modulo);
    m_modulo.creaCedoleVisibile = DatiCedoleCompleti(m_modulo);
    aSchermo();
    m_caricamento = false;
}

// Borrows lasciato for a box that never had the focus. Since lasciato clears m_corrente and reads
// m_precedente, which belong to the focused box, both are set aside; the earlier value is emptied
// so it is not taken for that of box i.
void GesMand1::rilasciato(int i)
{
    if (!isVisible() || m_caricamento) return;
    // The box the user is in stays his: its own check runs as he leaves it.
    const int corrente = m_corrente;
    const QString precedente = m_precedente;
    m_precedente.clear();
    lasciato(i);
    m_precedente = precedente;
    // Still 0 means no box was entered during the check, so the user's box is put back. If the
    // check moved the focus, entrato has already recorded the new box and that one stands.
    if (m_corrente == 0) m_corrente = corrente;
}

// Opens the lookup that suits box i. On a current account box 9 opens its movement, and the name
// boxes 25 and 27 have no lookup, while the code boxes 26 and 28 keep theirs.
void GesMand1::ricercaCampo(int i)
{
    if (i == 9 && m_contoCorrente) {
        apriMovimentoSaldo();
        return;
    }
    if (!CasellaRicerca(i) || ((i == 25 || i == 27) && m_contoCorrente)) return;
    const RicercaInCorso inCorso;
    m_caricamento = true;
    gCodiceScelto = testo(i).trimmed();
    gDescrizioneScelta.clear();
    // Where the focus goes at the end: 0 leaves it alone, -1 means the first command button, a
    // positive number is a box.
    int fuoco = 0;
    if (i == 1) {
        // Always to pick: the catalogue keeps the mode, the search and the product of its last opener.
        PassaggioProdotti p;
        p.azione = 0;
        p.codProd = testo(1).trimmed();
        p.desProd = QString();
        ApriProdotti(p, this);
        gCodiceScelto = p.codiceScelto;
        // An empty code means nothing was picked, and the product shown stays as it was.
        if (!gCodiceScelto.trimmed().isEmpty()) {
            impostaTesto(1, gCodiceScelto);
            daSchermo();
            (void)vb::ResumeNext([this] { LeggiProdotto(m_modulo, m_prodotto, gDbDati); });
            aSchermo();
            mostraProdotto();
        }
    } else if (i == 2 || i == 26 || i == 28) {
        // The name box beside the code: 2 gives 3, 26 gives 25, 28 gives 27.
        QLineEdit *nome = casella(i == 2 ? 3 : i - 1);
        if (ClienteDaRicerca(this, casella(i), nome) == EsitoCliente::Preso) {
            if (i != 2) casella(i)->clear();
            if (i == 2) {
                impostaTesto(3, gNomeCliente);
                // marriageMostrato reads box 2 from the model, so the screen must be read into it
                // first.
                daSchermo();
                (void)vb::ResumeNext([this] { marriageMostrato(); });
            }
            fuoco = -1;
        }
    } else {
        const QString t = testo(i).trimmed();
        gCodCliente = 0;
        // An empty name opens the full client search; a typed one is looked up by name. After a
        // pick the focus goes two boxes on, past the code box: from 25 to 27.
        if (t.isEmpty()) {
            const EsitoCliente e = ClienteDaRicerca(this, casella(i + 1), casella(i));
            casella(i + 1)->clear();
            if (e == EsitoCliente::Preso) fuoco = i + 2;
        } else {
            const EsitoNome e = cercaNome(i, t);
            if (e.scelto) fuoco = i + 2;
        }
    }
    {
        CampoTesto::SospendiControlli sospesi;
        if (fuoco == -1)
            CmdI[0]->setFocus();
        else if (fuoco > 0)
            vaiA(fuoco);
    }
    m_caricamento = false;
}

// Shows the movement whose number is in box 9. Text that is not a whole number within the 32-bit
// range becomes 0, and nothing opens.
void GesMand1::apriMovimentoSaldo()
{
    const std::int32_t codice =
        static_cast<std::int32_t>(vb::ValWhole(testo(9).trimmed(), 0, INT32_MAX).value_or(0));
    if (codice <= 0 || m_cliente <= 0) return;
    std::optional<std::vector<dao::Value>> riga;
    const auto errore = vb::ResumeNext([&] {
        // The left join still returns the movement when its mandate has no row. A table name
        // cannot be a bound parameter, so it goes through TabellaMovimentiAmmessa, while the code
        // is bound.
        riga = gDbDati.firstRow(
            QStringLiteral("SELECT M.MovMandato, Mandati.ManProdotto FROM %1 M LEFT JOIN Mandati ON "
                           "Mandati.ManMandato = M.MovMandato WHERE M.MovCodice = ?")
                .arg(TabellaMovimentiAmmessa(gTabMovimenti)),
            {dao::Value(static_cast<long long>(codice))});
    });
    if (errore) {
        MostraAvviso({errore->text(), vb::vbOKOnly + vb::vbCritical, TitoloErrore()});
        return;
    }
    // The query worked but found no such movement, which is told apart from a database error
    // above.
    if (!riga) {
        MostraAvviso(
            {QStringLiteral("MOVIMENTO INESISTENTE"), vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
        return;
    }
    // The entry screen reads its hand-over from the process-wide values: this screen's own are put
    // back when it closes.
    const ClienteSalvato cliente;
    const QString mandato = gCodMandato, prodotto = gCodProdotto, tabella = gTabMovTemp;
    gNumMovimento = codice;
    gCodCliente = m_cliente;
    // The mandate and product come from the movement's own row, not from the mandate open here.
    gCodMandato = campi::testo((*riga)[0]).trimmed();
    gCodProdotto = campi::testo((*riga)[1]).trimmed();
    // The archive of simulated movements it opens: the one of the screen below, or the client's.
    if (!TabelleMovimentiLavoro().contains(gTabMovTemp)) gTabMovTemp = QStringLiteral("MovCliente");
    // Raised only while the modal screen is open.
    gDaMandato = true;
    MostraModale(Schermo::AggMovCl, this);
    gDaMandato = false;
    gCodMandato = mandato;
    gCodProdotto = prodotto;
    gTabMovTemp = tabella;
    cliente.ripristina();
}

// Checks the period as its list loses the focus. A hidden list is not part of the current layout
// and is skipped, and a pending error elsewhere comes first.
void GesMand1::periodoLasciato()
{
    if (m_caricamento || m_errore > 0 || cmbPeriodo->isHidden()) return;
    daSchermo();
    const EsitoComando::Fuoco f = ControllaPeriodo(m_modulo, MostraAvviso);
    if (f == EsitoComando::Fuoco::Nessuno) return;
    // Either way the error is booked on box 9, even when the focus returns to the list. That holds
    // back the other boxes' checks, and the suspension keeps entrato from clearing it when box 9
    // is focused.
    m_errore = 9;
    gParametro = 9;
    CampoTesto::SospendiControlli sospesi;
    if (f == EsitoComando::Fuoco::Periodo)
        vaiA(9);
    else
        cmbPeriodo->setFocus();
}

void GesMand1::periodoScelto()
{
    if (m_caricamento) return;
    // Set before aSchermo, so a change of the list made by the program does not come back in here.
    m_caricamento = true;
    daSchermo();
    DataPrimaCedola(m_modulo);
    m_modulo.creaCedoleVisibile = DatiCedoleCompleti(m_modulo);
    aSchermo();
    m_caricamento = false;
}

void GesMand1::dataScelta(int n)
{
    // First box of the chosen date, whose parts fill three boxes in a row: button 2 gives 16, so
    // 16, 17 and 18. The calendar starts from that date, or from today when the three do not form
    // one.
    const int b = n == 0 ? 5 : n == 1 ? 10 : n == 2 ? 16 : 21;
    const std::int32_t attuale = GiornoDiTripla({testo(b), testo(b + 1), testo(b + 2)}).value_or(0);
    const std::optional<vb::Date> scelta = ScegliDataSemplice(attuale > 0 ? vb::Date(attuale) : Oggi());
    if (!scelta) return;
    m_caricamento = true;
    ScriviTripla(casella(b), casella(b + 1), casella(b + 2), *scelta);
    m_caricamento = false;
}

void GesMand1::datiProdotto()
{
    // A filled box 5 is taken as data already entered, so the user is asked before the product's
    // data replace it. With box 5 empty the copy goes ahead unasked.
    if (!testo(5).trimmed().isEmpty()) {
        gRisposta = static_cast<std::int16_t>(
            MostraAvviso({QStringLiteral("Reimposto i dati del Prodotto"), vb::vbYesNo + vb::vbQuestion,
                          QStringLiteral("DATI DEL PRODOTTO")}));
        if (gRisposta != vb::vbYes) return;
    }
    daSchermo();
    (void)vb::ResumeNext([this] { CopiaDatiProdotto(m_modulo, gDbDati, QString()); });
    aSchermo();
}

void GesMand1::tipiPrelievo()
{
    // Not while a box's error is being put right.
    if (m_errore != 0) return;
    MostraModale(Schermo::GesTipiPac, this, [this](Schermata &s) {
        // Over the plan rows, at the screen's left.
        if (auto *tipi = qobject_cast<GesTipiPac *>(&s))
            tipi->impostaPosizione(forms::pixelsToTwips(x(), this) + 60,
                                   forms::pixelsToTwips(pctPAC->y() + y(), this) - 4440);
    });
    // The boxes are read into the model before the types are reloaded, since aSchermo then writes
    // the whole model back and would otherwise undo what was typed but not yet read.
    daSchermo();
    (void)vb::ResumeNext([this] { RicaricaTipiPac(m_modulo, gDbDati); });
    aSchermo();
}

void GesMand1::percorsi()
{
    MostraModale(Schermo::AggPerco, this);
    daSchermo();
    (void)vb::ResumeNext([this] { CaricaPercorsi(m_modulo, gDbDati); });
    aSchermo();
}

void GesMand1::tipiMandato()
{
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    gNomeTabella = QStringLiteral("TabTipiMand");
    MostraModale(Schermo::AggTpMan, this);
}

// Asks the widgets themselves instead of m_corrente, which lasciato clears and rilasciato puts
// back. The key actions need the box that has the focus at that moment.
int GesMand1::casellaColFuoco() const
{
    for (int j = 1; j <= ModuloMandato::kCaselle; ++j)
        if (Txt(j) && Txt(j)->hasFocus()) return j;
    return 0;
}

void GesMand1::impostaTasti()
{
    // While a box has the focus: F4 its lookup, the arrows round the ring of the boxes that can
    // take the focus, Enter as Down but in the notes, where it is typed.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const QString fuoco = QStringLiteral("una casella col fuoco");
    const auto casella = [this] { return casellaColFuoco() != 0; };
    // The box is looked for again when the key is pressed, not when the key is registered. On a
    // box without a lookup ricercaCampo simply returns.
    t.aggiungi(kTastoF4, fuoco, casella, [this] { ricercaCampo(casellaColFuoco()); });
    t.aggiungi(kTastoSu, fuoco, casella,
               [this] { vaiA(CampoPrecedente(casellaColFuoco(), [this](int k) { return puoFuoco(k); })); });
    const auto giu = [this] {
        vaiA(CampoSuccessivo(casellaColFuoco(), [this](int k) { return puoFuoco(k); }));
    };
    t.aggiungi(kTastoGiu, fuoco, casella, giu);
    t.aggiungi(
        kTastoInvio, fuoco,
        [this] {
            const int i = casellaColFuoco();
            // Box 84 is the one box left out, so there Enter is not taken and reaches the note.
            return i != 0 && i != 84;
        },
        giu);
}

bool GesMand1::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn) {
        for (int i = 1; i <= ModuloMandato::kCaselle; ++i)
            if (oggetto == Txt(i)) {
                entrato(i);
                return Schermata::eventFilter(oggetto, evento);
            }
        // A list has no box number, so 0 is recorded. Other widgets, such as the buttons, leave
        // m_corrente as it was.
        if (qobject_cast<QComboBox *>(oggetto)) m_corrente = 0;
    }
    if (tipo == QEvent::FocusOut && oggetto == cmbPeriodo) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Opening the drop-down or switching to another window also takes the focus away, but the
        // user has not left the list, so no check runs.
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) periodoLasciato();
    }
    if (tipo == QEvent::KeyPress && (oggetto == Txt(32) || oggetto == Txt(84))) {
        // The note boxes write in capitals.
        auto *tasto = static_cast<QKeyEvent *>(evento);
        const QString t = tasto->text();
        // Only a single lowercase letter is replaced: "a" is inserted as "A" and the key press is
        // swallowed, or the letter would be typed twice. Other keys and control characters go on
        // to the editor.
        if (t.size() == 1 && t.at(0).isLower()) {
            static_cast<QPlainTextEdit *>(oggetto)->insertPlainText(t.toUpper());
            return true;
        }
    }
    if (tipo == QEvent::MouseButtonDblClick) {
        // Tested before the loop, because CasellaRicerca does not include box 9. Returning true
        // keeps the double click from also selecting a word in the box.
        if (oggetto == Txt(9) && m_contoCorrente) {
            apriMovimentoSaldo();
            return true;
        }
        for (int i = 1; i <= ModuloMandato::kCaselle; ++i)
            if (oggetto == Txt(i) && CasellaRicerca(i)) {
                ricercaCampo(i);
                return true;
            }
    }
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
