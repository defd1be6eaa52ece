#include "clients/AggTpMan.h"

#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "data/LettoriCampi.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Error.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioTabella.h"
#include "ui/TastiForm.h"
#include "ui/TipiMandato.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace nivaro
{

namespace
{

QFont fisso()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    f.setBold(true);
    return f;
}

QLabel *etichetta(QWidget *genitore, const QString &testo, long x, long y, long larghezza)
{
    auto *l = new QLabel(testo, genitore);
    forms::placeTwips(*l, x, y, larghezza, 240);
    return l;
}

QString legenda(int colonna, const QString &intestazione)
{
    return QString::number(colonna) + QLatin1Char('=') + intestazione;
}

// A box's text as the table stores a small whole number: blank is 0.
int numeroBox(const QLineEdit *box)
{
    return vb::CInt(ValoreNumerico(vb::Variant(box->text())));
}

} // namespace

AggTpMan::AggTpMan(QWidget *parent) : EditorTabella(QStringLiteral("AggTpMan"), parent)
{
    costruisci();
    impostaTitoli(QStringLiteral("GESTIONE DEI TIPI MANDATI"), QStringLiteral("INSERIMENTO TIPI MANDATI"),
                  QStringLiteral("VARIAZIONE TIPI MANDATI"));
    setWindowTitle(QStringLiteral("VARIAZIONE TIPOLOGIA MANDATI"));
    if (!ApriTipiMandato()) return;
    m_premuto = false;
    m_ricerca = false;
    gParametro = 0;
    m_campi.CampoCorrente = -1;
    m_riempie = true;
    PulisciCampi();
    m_riempie = false;
    long long righe = 0;
    vb::ResumeNext([&] { righe = m_rs.recordCount(); });
    if (righe < 1) CreaTipiMandato(gDbDati);
    for (int n = 1; n <= 10; ++n)
        Label1[std::size_t(n)]->setText(legenda(n, IntestazioneColonna(gPathIni, n)));
    aggiornaMandatiSenzaTipo();
}

AggTpMan::~AggTpMan() = default;

void AggTpMan::costruisci()
{
    impostaBordoSchermata(Bordo::Singolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QPalette grigio = palette();
    grigio.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grigio);
    costruisciBase();
    Txt[1] = Btxt[1];
    Txt[2] = Btxt[2];
    etichetta(this, QStringLiteral("Codice"), 120, 150, 900);
    forms::placeTwips(*Cod1, 1200, 120, 360, 330);
    Cod1->setMaxLength(1);
    Cod1->setAlignment(Qt::AlignCenter);
    Cod1->setFont(fisso());
    etichetta(this, QStringLiteral("Descrizione"), 120, 600, 1050);
    forms::placeTwips(*Txt[1], 1200, 570, 3000, 330);
    Txt[1]->setMaxLength(20);

    const char *classi[6] = {"0=FONDO",    "1=TITOLO",         "2=PENSIONE",
                             "3=RENDIPAC", "4=CONTO CORRENTE", "5=SICAV"};
    // The type legend reads whole in the form's font: what it needs beyond its room widens the
    // frame and the form.
    long legenda = 1750;
    for (const char *c : classi)
        legenda = std::max(legenda, static_cast<long>(std::ceil(forms::pixelsToTwips(
                                        fontMetrics().horizontalAdvance(QString::fromLatin1(c)) + 2, this))));
    const long oltre = legenda - 1750;
    setFixedSize(forms::twipsToPixels(5475 + oltre, this), forms::twipsToPixels(3960, this));
    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), this);
    forms::placeTwips(*tipo, 120, 960, 2450 + oltre, 1800);
    Txt[2]->setParent(tipo);
    forms::placeTwips(*Txt[2], 120, 300, 450, 330);
    for (int i = 0; i < 6; ++i)
        etichetta(tipo, QString::fromLatin1(classi[i]), 660, 270 + i * 240, legenda);

    auto *colonna = new QGroupBox(QStringLiteral("Colonna Mappa"), this);
    forms::placeTwips(*colonna, 2670 + oltre, 960, 2700, 2640);
    Txt[3] = new QLineEdit(colonna);
    forms::placeTwips(*Txt[3], 120, 300, 450, 330);
    for (int i = 0; i <= 10; ++i)
        Label1[std::size_t(i)] = etichetta(colonna, i == 0 ? QStringLiteral("0=NON TOTALIZZARE") : QString(),
                                           660, 270 + i * 210, 1980);
    for (int i : {2, 3}) {
        Txt[std::size_t(i)]->setMaxLength(2);
        Txt[std::size_t(i)]->setAlignment(Qt::AlignCenter);
    }

    const struct {
        int indice;
        const char *testo;
        long x, y;
    } bottoni[4] = {{1, "&CONFERMA", 120, 2880},
                    {2, "&ELIMINA", 1140, 2880},
                    {0, "&USCITA", 120, 3240},
                    {3, "&ANNULLA", 1740, 90}};
    QWidget *prima = Txt[3];
    for (const auto &b : bottoni) {
        auto *p = new QPushButton(QString::fromLatin1(b.testo), this);
        p->setObjectName(QStringLiteral("Cmdv%1").arg(b.indice));
        forms::placeTwips(*p, b.x, b.y, b.indice == 3 ? 1200 : 960, 345);
        registraBottone(p);
        setTabOrder(prima, p);
        prima = p;
        Cmdv[std::size_t(b.indice)] = p;
    }
    const char *versi[2] = {"&+  >", "&-  <"};
    for (int i : {1, 0}) {
        auto *p = new QPushButton(QString::fromLatin1(versi[i]), this);
        p->setObjectName(QStringLiteral("Muoviti%1").arg(i));
        forms::placeTwips(*p, i == 1 ? 2880 : 3900, 90, 960, 345);
        p->installEventFilter(this);
        setTabOrder(prima, p);
        prima = p;
        Muoviti[std::size_t(i)] = p;
        connect(p, &QPushButton::clicked, this, [this, i] { muovi(i); });
    }
    Command2 = new QPushButton(QStringLiteral("&TITOLI"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    forms::placeTwips(*Command2, 1140, 3240, 960, 345);
    registraBottone(Command2);
    setTabOrder(prima, Command2);
    prima = Command2;

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    forms::placeTwips(*Picture1, 60, 480, 4900, 2700);
    Label3 = new QLabel(QStringLiteral("DEFINIZIONE INTESTAZIONI IMPORTI MAPPA"), Picture1);
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setAutoFillBackground(true);
    QPalette titolo = Label3->palette();
    titolo.setColor(QPalette::Window, QColor(0, 0, 128));
    titolo.setColor(QPalette::WindowText, QColor(255, 255, 0));
    Label3->setPalette(titolo);
    Label3->setCursor(Qt::SizeAllCursor);
    forms::placeTwips(*Label3, 0, 0, 4900, 300);
    for (int n = 1; n <= 10; ++n) {
        const long x = n <= 5 ? 60 : 2460;
        const long y = 420 + ((n - 1) % 5) * 390;
        etichetta(Picture1, QStringLiteral("Colonna %1").arg(n), x, y + 45, 1020);
        auto *box = new QLineEdit(Picture1);
        box->setObjectName(QStringLiteral("Txt%1").arg(n + 3));
        box->setMaxLength(20);
        forms::placeTwips(*box, x + 1020, y, 1340, 330);
        Txt[std::size_t(n + 3)] = box;
        setTabOrder(prima, box);
        prima = box;
    }
    for (int i : {1, 0}) {
        auto *p = new QPushButton(i == 1 ? QStringLiteral("&CONFERMA") : QStringLiteral("&USCITA"), Picture1);
        p->setObjectName(QStringLiteral("cmdTitoli%1").arg(i));
        forms::placeTwips(*p, i == 1 ? 1200 : 2700, 2280, 1000, 345);
        setTabOrder(prima, p);
        prima = p;
        cmdTitoli[std::size_t(i)] = p;
    }
    TrascinaPannello(Picture1, Label3);
    Picture1->hide();

    for (int i = 1; i <= 13; ++i) {
        Txt[std::size_t(i)]->installEventFilter(this);
        connect(Txt[std::size_t(i)], &QLineEdit::textChanged, this, [this, i] {
            QLineEdit *box = Txt[std::size_t(i)];
            if (!m_riempie && box->hasFocus() && box->text().size() >= box->maxLength()) AvanzaCampo(box);
        });
    }
    connect(Cmdv[1], &QPushButton::clicked, this, &AggTpMan::conferma);
    connect(Cmdv[2], &QPushButton::clicked, this, &AggTpMan::elimina);
    connect(Cmdv[3], &QPushButton::clicked, this, [this] {
        nascondiTitoli();
        tornaAlCodice(false);
    });
    connect(Cmdv[0], &QPushButton::clicked, this, [this] {
        nascondiTitoli();
        m_premuto = true;
        reject();
    });
    connect(Command2, &QPushButton::clicked, this, &AggTpMan::mostraTitoli);
    connect(cmdTitoli[1], &QPushButton::clicked, this, &AggTpMan::confermaTitoli);
    connect(cmdTitoli[0], &QPushButton::clicked, this, &AggTpMan::nascondiTitoli);
    impostaBottoneUscita(Cmdv[0]);
    StatusBar1->setGeometry(0, forms::twipsToPixels(3630, this), width(), forms::twipsToPixels(330, this));
}

bool AggTpMan::ApriTipiMandato()
{
    return ApriConRiprova(QStringLiteral("ERRORE IN APERTURA TABELLA 'TIPI MANDATI'"), [this] {
        m_rs = gDbDati.openRecordset(QStringLiteral("TabTipiMand"), dao::RecordsetType::Table);
        m_rs.setIndex(QStringLiteral("primaria"));
    });
}

void AggTpMan::aggiornaMandatiSenzaTipo()
{
    // Only a Null type is given the default: an empty text is a value the user stored.
    try {
        gDbDati.execute(QStringLiteral("UPDATE Mandati SET ManMappa = 'F' WHERE ManMappa IS NULL"));
    } catch (const dao::Error &e) {
        MostraAvviso({QStringLiteral("IMPOSSIBILE ASSEGNARE IL TIPO F AI MANDATI SENZA TIPO") + QChar(10) +
                          QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
    }
}

void AggTpMan::PulisciCampi()
{
    for (int i : {1, 2, 3})
        Txt[std::size_t(i)]->clear();
}

void AggTpMan::MostraTipo()
{
    m_riempie = true;
    PulisciCampi();
    Cod1->setText(m_rs.field(QStringLiteral("Codice")).toString());
    const dao::Value descrizione = m_rs.field(QStringLiteral("Descrizione"));
    Txt[1]->setText(descrizione.isNull() ? QString() : vb::Trim(descrizione.toString()));
    for (int i : {2, 3}) {
        const dao::Value v = m_rs.field(i == 2 ? QStringLiteral("Tipo") : QStringLiteral("Colonna"));
        Txt[std::size_t(i)]->setText(vb::CStr(campi::numero(v))); // Null shows 0
    }
    m_riempie = false;
    for (int i : {1, 2, 3})
        Cmdv[std::size_t(i)]->show();
    impostaStato(Stato::Variazione);
}

void AggTpMan::showEvent(QShowEvent *evento)
{
    EditorTabella::showEvent(evento);
    if (!tabellaAperta()) {
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    Cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

void AggTpMan::done(int risultato)
{
    vb::ResumeNext([this] {
        if (m_rs.isOpen()) m_rs.close();
    });
    m_ricerca = false;
    EditorTabella::done(risultato);
}

void AggTpMan::codiceEntrato()
{
    m_campi.CampoCorrente = -1;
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

void AggTpMan::codiceLasciato()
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
        gRisposta = std::int16_t(MostraAvviso({QStringLiteral("INDICARE UN TIPO MANDATO"), vb::vbOKOnly,
                                               TitoloDomanda(QStringLiteral(" -CODICE"))}));
        torna();
        return;
    }
    Decisione decisione = Decisione::Nessuna;
    try {
        decisione = DecidiCodice(m_rs, codice, QStringLiteral("TIPO INESISTENTE: INSERISCI"), true);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        torna();
        return;
    }
    if (decisione == Decisione::Mostra) {
        MostraTipo();
        return;
    }
    if (decisione == Decisione::Nessuna) {
        torna();
        return;
    }
    Cmdv[1]->show();
    Cmdv[3]->show();
    Cmdv[2]->hide();
    impostaStato(Stato::Inserimento);
    Txt[1]->clear();
}

void AggTpMan::RicercaTipo()
{
    if (m_campi.CampoCorrente != -1) return;
    m_ricerca = true;
    PassaggioTabella passaggio;
    passaggio.tabella = gNomeTabella; // as the opener set it
    passaggio.codice = vb::Trim(Cod1->text());
    try {
        ApriTabellaCodici(passaggio, this);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
    if (!vb::Trim(passaggio.codiceScelto).isEmpty()) Cod1->setText(passaggio.codiceScelto);
    Txt[1]->setText(passaggio.descrizioneScelta);
    m_ricerca = false;
}

void AggTpMan::campoEntrato(int indice)
{
    if (m_premuto) return;
    m_ricerca = false;
    gParametro = 0;
    m_campi.CampoCorrente = std::int16_t(indice);
    for (QPushButton *m : Muoviti)
        m->hide();
    pannelli[1]->setText(QString(11, QLatin1Char(' ')));
    SelezionaTesto(Txt[std::size_t(indice)]);
}

bool AggTpMan::controllaBox(int indice)
{
    gParametro = ControllaCampo(indice, Txt[std::size_t(indice)]->text());
    if (gParametro == 0) return true;
    m_premuto = true;
    const Avviso avviso = SegnalaErrore(gParametro);
    gMessaggio = avviso.testo;
    gRisposta = std::int16_t(MostraAvviso(avviso));
    m_premuto = false;
    Txt[std::size_t(gParametro)]->setFocus(Qt::OtherFocusReason);
    return false;
}

void AggTpMan::campoLasciato(int indice)
{
    if (m_premuto) {
        m_premuto = false;
        return;
    }
    if (gParametro > 0 || m_ricerca) return;
    controllaBox(indice);
}

void AggTpMan::muovi(int indice)
{
    nascondiTitoli();
    m_ricerca = true;
    try {
        m_rs.seek(indice == 0 ? QStringLiteral(">") : QStringLiteral("<"), Cod1->text());
        if (!m_rs.noMatch()) MostraTipo();
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
}

void AggTpMan::tornaAlCodice(bool tieniCodice)
{
    m_premuto = false;
    if (!tieniCodice) Cod1->setText(QStringLiteral(" "));
    impostaStato(Stato::Codice);
    m_riempie = true;
    PulisciCampi();
    m_riempie = false;
    Cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

void AggTpMan::conferma()
{
    nascondiTitoli();
    // A mouse click skips the check on leaving: a class or column no map holds is refused here.
    for (int i : {2, 3}) {
        gParametro = 0;
        if (!controllaBox(i)) return;
    }
    const QString codice = Cod1->text();
    try {
        dao::Transaction transazione(gDbDati);
        m_rs.seek(QStringLiteral("="), codice);
        if (m_rs.noMatch()) {
            m_rs.addNew();
            m_rs.setField(QStringLiteral("Codice"), codice);
        } else {
            m_rs.edit();
        }
        m_rs.setField(QStringLiteral("Descrizione"), Txt[1]->text());
        m_rs.setField(QStringLiteral("Tipo"), numeroBox(Txt[2]));
        m_rs.setField(QStringLiteral("Colonna"), numeroBox(Txt[3]));
        m_rs.update();
        transazione.commit();
    } catch (const dao::Error &e) {
        vb::ResumeNext([this] { m_rs.cancelUpdate(); });
        m_premuto = false;
        MostraAvviso({QStringLiteral("IMPOSSIBILE SALVARE IL TIPO ") + codice + QChar(10) +
                          QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
        return;
    }
    tornaAlCodice(true);
}

void AggTpMan::elimina()
{
    nascondiTitoli();
    if (!EliminaCodice(m_rs, QStringLiteral("TabTipiMand"), Cod1->text(),
                       QStringLiteral("CONFERMI LA CANCELLAZIONE DEL TIPO"),
                       QStringLiteral("IL TIPO È USATO DA "),
                       QStringLiteral(" MANDATI: CANCELLO COMUNQUE?"))) {
        m_premuto = false;
        return;
    }
    tornaAlCodice(false);
}

void AggTpMan::nascondiTitoli()
{
    if (!Picture1->isVisible()) return;
    Picture1->hide();
    m_campi.pannello = false;
}

void AggTpMan::mostraTitoli()
{
    m_riempie = true;
    for (int n = 1; n <= 10; ++n)
        Txt[std::size_t(n + 3)]->setText(IntestazioneColonna(gPathIni, n));
    m_riempie = false;
    m_campi.pannello = true;
    Picture1->show();
    Picture1->raise();
    m_premuto = false;
    Txt[4]->setFocus(Qt::OtherFocusReason);
}

void AggTpMan::confermaTitoli()
{
    std::array<QString, 10> testi;
    for (int n = 1; n <= 10; ++n)
        testi[std::size_t(n - 1)] = vb::Trim(Txt[std::size_t(n + 3)]->text());
    if (ScriviIntestazioni(gPathIni, testi))
        for (int n = 1; n <= 10; ++n)
            Label1[std::size_t(n)]->setText(legenda(n, testi[std::size_t(n - 1)]));
    nascondiTitoli();
}

bool AggTpMan::tastiSchermo(QKeyEvent *evento, int codiceTasto, int)
{
    if (codiceTasto == kTastoF4) {
        RicercaTipo();
        return true;
    }
    const int corrente = m_campi.CampoCorrente;
    if (codiceTasto == kTastoInvio && corrente <= 0) {
        ProssimoCampo(QApplication::focusWidget() ? QApplication::focusWidget() : this);
        return true;
    }
    if (corrente >= 1 &&
        (codiceTasto == kTastoInvio || codiceTasto == kTastoSu || codiceTasto == kTastoGiu)) {
        if (codiceTasto == kTastoSu)
            CampoPrecedente(m_campi);
        else
            CampoSuccessivo(m_campi);
        gParametro = 0;
        Txt[std::size_t(m_campi.CampoCorrente)]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    int carattere = CodiceCarattere(*evento);
    if (carattere < 0) return false;
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (!box || !isAncestorOf(box)) return false;
    const int digitato = carattere;
    Maiuscole(carattere);
    if (box == Txt[2] || box == Txt[3]) SoloCifre(carattere);
    if (carattere == 0) return true;
    if (carattere != digitato) {
        box->insert(QString(QChar(carattere)));
        return true;
    }
    return false;
}

bool AggTpMan::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    const bool muoviti = oggetto == Muoviti[0] || oggetto == Muoviti[1];
    int box = 0;
    for (int i = 1; i <= 13 && box == 0; ++i)
        if (oggetto == Txt[std::size_t(i)]) box = i;
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        const bool mossa = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        if (mossa && muoviti) m_ricerca = tipo == QEvent::FocusIn;
        QWidget *verso = QApplication::focusWidget();
        const bool versoBottone = motivo == Qt::MouseFocusReason && qobject_cast<QPushButton *>(verso) &&
                                  verso != Muoviti[0] && verso != Muoviti[1];
        if (mossa && oggetto == Cod1) {
            if (tipo == QEvent::FocusIn) {
                codiceEntrato();
            } else {
                // Qt moves the focus before the press reaches the button.
                if (verso == Muoviti[0] || verso == Muoviti[1])
                    m_ricerca = true;
                else if (versoBottone)
                    m_premuto = true;
                if (!m_premuto && !m_ricerca && stato() == Stato::Codice) codiceLasciato();
            }
        }
        if (box > 0) {
            if (mossa && tipo == QEvent::FocusIn) campoEntrato(box);
            if (mossa && tipo == QEvent::FocusOut) {
                if (versoBottone) m_premuto = true;
                campoLasciato(box);
            }
            return Schermata::eventFilter(oggetto, evento);
        }
    }
    if (tipo == QEvent::MouseButtonPress && muoviti) m_ricerca = true;
    if (tipo == QEvent::MouseButtonDblClick && oggetto == Cod1) RicercaTipo();
    const bool esito = EditorTabella::eventFilter(oggetto, evento);
    if (tipo == QEvent::MouseButtonPress && muoviti) m_premuto = false;
    return esito;
}

} // namespace nivaro
