#include "agenda/AggAzion.h"

#include "agenda/engine/CatalogoInterventi.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioTabella.h"
#include "ui/ScegliColore.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace nivaro
{

namespace
{

const QString kCampione = QStringLiteral("Colore dell'intervento");

QFont fisso()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    return f;
}

void etichetta(QWidget *genitore, const char *testo, long x, long y, long larghezza)
{
    auto *l = new QLabel(QString::fromLatin1(testo), genitore);
    forms::placeTwips(*l, x, y, larghezza, 285);
}

void errore(const dao::Error &e)
{
    MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
}

} // namespace

AggAzion::AggAzion(QWidget *parent) : EditorTabella(QStringLiteral("AggAzion"), parent)
{
    // Opened from a list or the planner, it goes under that screen: not under the main window, nor
    // under a screen an earlier opening left as the opener (a centred list does not clear it).
    if (parent) gFormChiamante = parent->window();
    costruisci();
    impostaTitoli(QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI"),
                  QStringLiteral("INSERIMENTO INTERVENTI SUI CLIENTI"),
                  QStringLiteral("VARIAZIONE INTERVENTI SUI CLIENTI"));
    setWindowTitle(QStringLiteral("VARIAZIONE INTERVENTI SUI CLIENTI"));
    ApriCatalogoInterventi();
    Btxt[2]->clear();
    m_premuto = false;
    m_ricerca = false;
    gParametro = 0;
    m_passo.CampoCorrente = -1;
    PulisciCampi();
}

AggAzion::~AggAzion() = default;

void AggAzion::costruisci()
{
    impostaBordoSchermata(Bordo::Singolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(forms::twipsToPixels(5175, this), forms::twipsToPixels(2190, this));
    QPalette grigio = palette();
    grigio.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grigio);
    costruisciBase();
    etichetta(this, "Codice", 120, 150, 900);
    forms::placeTwips(*Cod1, 1080, 120, 840, 330);
    Cod1->setMaxLength(5);
    Cod1->setFont([&] {
        QFont f = fisso();
        f.setBold(true);
        return f;
    }());
    etichetta(this, "Descrizione", 120, 600, 1100);
    forms::placeTwips(*Btxt[1], 1260, 570, 3240, 330);
    Btxt[1]->setMaxLength(25);
    Btxt[1]->setFont(fisso());
    etichetta(this, "Colore", 120, 1020, 1100);
    forms::placeTwips(*Btxt[2], 1260, 990, 3240, 330);
    Btxt[2]->setReadOnly(true);
    QFont grassetto = fisso();
    grassetto.setBold(true);
    Btxt[2]->setFont(grassetto);

    const struct {
        int indice;
        const char *testo;
        long x, y;
    } bottoni[4] = {{1, "&CONFERMA", 120, 1380},
                    {2, "&ELIMINA", 1380, 1380},
                    {0, "&USCITA", 3840, 1380},
                    {3, "&ANNULLA", 2040, 90}};
    QWidget *prima = Btxt[2];
    for (const auto &b : bottoni) {
        auto *p = new QPushButton(QString::fromLatin1(b.testo), this);
        p->setObjectName(QStringLiteral("Cmdv%1").arg(b.indice));
        forms::placeTwips(*p, b.x, b.y, 1200, 375);
        registraBottone(p);
        setTabOrder(prima, p);
        prima = p;
        Cmdv[std::size_t(b.indice)] = p;
    }
    const char *versi[2] = {"&+  >", "&-  <"};
    for (int i : {1, 0}) {
        auto *p = new QPushButton(QString::fromLatin1(versi[i]), this);
        p->setObjectName(QStringLiteral("Muoviti%1").arg(i));
        forms::placeTwips(*p, i == 1 ? 3000 : 4020, 90, 960, 375);
        p->installEventFilter(this);
        setTabOrder(prima, p);
        prima = p;
        Muoviti[std::size_t(i)] = p;
        connect(p, &QPushButton::clicked, this, [this, i] { muovi(i); });
    }
    connect(Cmdv[1], &QPushButton::clicked, this, &AggAzion::conferma);
    connect(Cmdv[2], &QPushButton::clicked, this, &AggAzion::elimina);
    connect(Cmdv[3], &QPushButton::clicked, this, [this] { tornaAlCodice(false); });
    connect(Cmdv[0], &QPushButton::clicked, this, [this] {
        m_premuto = true;
        reject();
    });
    impostaBottoneUscita(Cmdv[0]);
    StatusBar1->setGeometry(0, forms::twipsToPixels(1860, this), forms::twipsToPixels(5175, this),
                            forms::twipsToPixels(330, this));
}

bool AggAzion::ApriCatalogoInterventi()
{
    return ApriConRiprova(QStringLiteral("ERRORE IN APERTURA TABELLA 'AZIONI'"), [this] {
        m_rs = gDbVisite.openRecordset(QStringLiteral("TabAzioni"), dao::RecordsetType::Table);
        m_rs.setIndex(QStringLiteral("primaria"));
    });
}

void AggAzion::PulisciCampi()
{
    Btxt[1]->setText(QStringLiteral(" "));
    Btxt[2]->setText(QStringLiteral(" "));
}

void AggAzion::impostaColore(std::int64_t colore)
{
    m_colore = colore;
    QPalette p = Btxt[2]->palette();
    p.setColor(QPalette::Text, ColoreVb(colore));
    Btxt[2]->setPalette(p);
}

void AggAzion::MostraIntervento(const TipoIntervento &t)
{
    PulisciCampi();
    Cod1->setText(t.codice);
    Btxt[1]->setText(vb::Trim(t.descrizione));
    for (int i : {1, 2, 3})
        Cmdv[std::size_t(i)]->show();
    impostaStato(Stato::Variazione);
    Btxt[2]->setText(kCampione);
    impostaColore(t.colore);
}

void AggAzion::showEvent(QShowEvent *evento)
{
    EditorTabella::showEvent(evento);
    if (!tabellaAperta()) {
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    Cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

void AggAzion::done(int risultato)
{
    vb::ResumeNext([this] {
        if (m_rs.isOpen()) m_rs.close();
    });
    m_ricerca = false;
    EditorTabella::done(risultato);
}

void AggAzion::codiceEntrato()
{
    m_passo.CampoCorrente = -1;
    m_ricerca = false;
    m_premuto = false;
    impostaStato(Stato::Codice);
    for (int i : {1, 2, 3})
        Cmdv[std::size_t(i)]->hide();
    for (QPushButton *m : Muoviti)
        m->show();
    long long righe = 0;
    vb::ResumeNext([&] { righe = m_rs.recordCount(); });
    mostraTotale(righe, true);
    SelezionaTesto(Cod1);
}

void AggAzion::codiceLasciato()
{
    gParametro = 0;
    long long righe = 0;
    vb::ResumeNext([&] { righe = m_rs.recordCount(); });
    mostraTotale(righe, false);
    for (QPushButton *m : Muoviti)
        m->hide();
    const QString codice = vb::Trim(Cod1->text());
    const auto torna = [this] {
        CampoTesto::SospendiControlli sospesi;
        m_premuto = true; // back to the code box without leaving it again
        Cod1->setFocus(Qt::OtherFocusReason);
        m_premuto = false;
    };
    if (codice.isEmpty()) {
        gRisposta = std::int16_t(MostraAvviso({QStringLiteral("INDICARE UN INTERVENTO"), vb::vbOKOnly,
                                               TitoloDomanda(QStringLiteral(" -CODICE"))}));
        torna();
        return;
    }
    try {
        if (const auto t = InterventoConPrefisso(gDbVisite, codice)) {
            MostraIntervento(*t);
            return;
        }
    } catch (const dao::Error &e) {
        errore(e);
        torna();
        return;
    }
    gRisposta = std::int16_t(MostraAvviso({QStringLiteral("INTERVENTO INESISTENTE: INSERISCI"),
                                           vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2,
                                           TitoloDomanda(QStringLiteral(" -INSERIMENTO"))}));
    if (gRisposta != vb::vbYes) {
        torna();
        return;
    }
    Btxt[2]->setText(kCampione);
    impostaColore(0);
    Cmdv[1]->show();
    Cmdv[3]->show();
    Cmdv[2]->hide();
    impostaStato(Stato::Inserimento);
    Btxt[1]->clear();
}

void AggAzion::muovi(int indice)
{
    try {
        if (const auto t = InterventoVicino(gDbVisite, Cod1->text(), indice == 0)) MostraIntervento(*t);
    } catch (const dao::Error &e) {
        errore(e);
    }
}

void AggAzion::RicercaIntervento()
{
    m_ricerca = true;
    if (m_passo.CampoCorrente == -1) {
        gCodiceScelto = vb::Trim(Cod1->text());
        gDescrizioneScelta.clear();
        gNomeTabella = QStringLiteral("TabAzioni");
        MostraModale(Schermo::GesAzioni, this);
        if (!vb::Trim(gCodiceScelto).isEmpty()) Cod1->setText(gCodiceScelto);
        Btxt[1]->setText(gDescrizioneScelta);
    }
    m_ricerca = false;
}

void AggAzion::apriColore()
{
    if (vb::Trim(Cod1->text()).isEmpty()) return;
    const QString scelto = ScegliColore(this, ColoreVb(m_colore));
    if (!vb::Trim(scelto).isEmpty()) impostaColore(scelto.toLongLong());
}

void AggAzion::tornaAlCodice(bool tieniCodice)
{
    m_premuto = false;
    if (!tieniCodice) Cod1->setText(QStringLiteral(" "));
    impostaStato(Stato::Codice);
    PulisciCampi();
    Cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

void AggAzion::conferma()
{
    const QString codice = vb::Trim(Cod1->text());
    try {
        ScriviIntervento(gDbVisite, codice, Btxt[1]->text(), m_colore);
    } catch (const dao::Error &e) {
        m_premuto = false;
        MostraAvviso({QStringLiteral("IMPOSSIBILE SALVARE L'INTERVENTO ") + codice + QChar(10) +
                          QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
        return;
    }
    tornaAlCodice(true);
}

void AggAzion::elimina()
{
    const QString codice = vb::Trim(Cod1->text());
    // No is the default of every question: a Yes marks deleted every use of the code.
    const int sino = vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2;
    const auto no = [this] { m_premuto = false; };
    gRisposta = std::int16_t(MostraAvviso({QStringLiteral("CONFERMI LA CANCELLAZIONE DELL'INTERVENTO"), sino,
                                           TitoloDomanda(QStringLiteral(" -ELIMINAZIONE"))}));
    if (gRisposta != vb::vbYes) return no();
    UsoIntervento uso;
    try {
        uso = ContaUsoIntervento(gDbVisite, codice);
    } catch (const dao::Error &e) {
        errore(e);
        return no();
    }
    if (uso.righeAzioni > 0) {
        gRisposta = std::int16_t(
            MostraAvviso({DomandaUsoAzioni(uso.righeAzioni), sino, QStringLiteral("AZIONE ATTIVA")}));
        if (gRisposta != vb::vbYes) return no();
    }
    if (uso.clientiAppuntamenti > 0) {
        gRisposta = std::int16_t(MostraAvviso(
            {DomandaUsoAppuntamenti(uso.clientiAppuntamenti), sino, QStringLiteral("AZIONE ATTIVA")}));
        if (gRisposta != vb::vbYes) return no();
    }
    if (!EliminaIntervento(gDbVisite, codice)) {
        MostraAvviso({QStringLiteral("NON CANCELLO ") + codice, vb::vbOKOnly, QString()});
        return no();
    }
    tornaAlCodice(false);
}

bool AggAzion::tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift)
{
    if (codiceTasto == kTastoF4) {
        RicercaIntervento();
        return true;
    }
    return EditorTabella::tastiSchermo(evento, codiceTasto, shift);
}

bool AggAzion::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    const bool muoviti = oggetto == Muoviti[0] || oggetto == Muoviti[1];
    EventiCodice(
        oggetto, evento, Muoviti[0], Muoviti[1], [this] { codiceEntrato(); }, [this] { codiceLasciato(); });
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        const bool mossa = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        if (mossa && tipo == QEvent::FocusIn && !m_premuto && (oggetto == Btxt[1] || oggetto == Btxt[2])) {
            m_ricerca = false;
            for (QPushButton *m : Muoviti)
                m->hide();
            if (oggetto == Btxt[1]) {
                pannelli[1]->setText(QString(11, QLatin1Char(' ')));
                SelezionaTesto(Btxt[1]);
            }
        }
    }
    if (tipo == QEvent::MouseButtonPress && oggetto == Btxt[2]) apriColore();
    if (tipo == QEvent::MouseButtonDblClick && oggetto == Cod1) RicercaIntervento();
    const bool esito = EditorTabella::eventFilter(oggetto, evento);
    // A browse button is no command button: pressing it leaves the boxes' rules to the lookup flag.
    if (tipo == QEvent::MouseButtonPress && muoviti) m_premuto = false;
    return esito;
}

} // namespace nivaro
