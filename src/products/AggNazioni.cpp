#include "products/AggNazioni.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "products/engine/Cambi.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioTabella.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace nivaro
{

namespace
{

const QString kBlank = QStringLiteral(" ");

QString sN(const QString &testo)
{
    const QString t = testo.trimmed().toUpper();
    return t == QStringLiteral("S") || t == QStringLiteral("N") ? t : QString();
}

} // namespace

AggNazioni::AggNazioni(QWidget *parent) : EditorTabella(QStringLiteral("AggNazioni"), parent)
{
    costruisci();
    impostaTitoli(QStringLiteral("GESTIONE DELLE NAZIONI"), QStringLiteral("INSERIMENTO NAZIONI"),
                  QStringLiteral("VARIAZIONE NAZIONI"));
    if (!ApriNazioni()) return;
    m_premuto = false;
    m_ricerca = false;
    gParametro = 0;
    m_corrente = -1;
    PulisciCampi();
}

AggNazioni::~AggNazioni() = default;

void AggNazioni::costruisci()
{
    impostaBordoSchermata(Bordo::Singolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(forms::twipsToPixels(5400, this), forms::twipsToPixels(3690, this));
    costruisciBase();
    Caselle[1] = Btxt[1];
    Caselle[2] = Btxt[2];
    for (int i = 3; i <= 5; ++i) {
        Caselle[std::size_t(i)] = new QLineEdit(this);
        Caselle[std::size_t(i)]->setObjectName(QStringLiteral("Btxt%1").arg(i));
        Caselle[std::size_t(i)]->installEventFilter(this);
    }
    const struct {
        const char *etichetta;
        int lunghezza;
        long larghezza;
    } caselle[6] = {{"Codice", 3, 600},     {"Descrizione", 17, 2900}, {"Cod. ISO", 2, 450},
                    {"Cod. ISTAT", 3, 600}, {"aderente EURO", 1, 330}, {"Gestione cambi", 1, 330}};
    for (int i = 0; i <= 5; ++i) {
        const long y = 120 + 420 * i;
        auto *l = new QLabel(QString::fromLatin1(caselle[i].etichetta), this);
        forms::placeTwips(*l, 120, y + 30, 1500, 285);
        QLineEdit *box = i == 0 ? Cod1 : Caselle[std::size_t(i)];
        forms::placeTwips(*box, 1680, y, caselle[i].larghezza, 330);
        box->setMaxLength(caselle[i].lunghezza);
    }
    const struct {
        int indice;
        const char *testo;
        long x, y;
    } bottoni[4] = {{1, "&CONFERMA", 120, 2700},
                    {2, "&ELIMINA", 1440, 2700},
                    {3, "&ANNULLA", 2760, 2700},
                    {0, "&USCITA", 4080, 2700}};
    QWidget *prima = Caselle[5];
    for (int i = 1; i < 5; ++i)
        setTabOrder(Caselle[std::size_t(i)], Caselle[std::size_t(i + 1)]);
    setTabOrder(Cod1, Caselle[1]);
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
    for (int i : {0, 1}) {
        auto *p = new QPushButton(QString::fromLatin1(versi[i]), this);
        p->setObjectName(QStringLiteral("Muoviti%1").arg(i));
        forms::placeTwips(*p, i == 0 ? 2760 : 3780, 90, 960, 375);
        p->installEventFilter(this);
        setTabOrder(prima, p);
        prima = p;
        Muoviti[std::size_t(i)] = p;
        connect(p, &QPushButton::clicked, this, [this, i] { muovi(i); });
    }
    connect(Cmdv[1], &QPushButton::clicked, this, &AggNazioni::conferma);
    connect(Cmdv[2], &QPushButton::clicked, this, &AggNazioni::elimina);
    connect(Cmdv[3], &QPushButton::clicked, this, [this] { tornaAlCodice(false); });
    connect(Cmdv[0], &QPushButton::clicked, this, [this] {
        m_premuto = true;
        reject();
    });
    impostaBottoneUscita(Cmdv[0]);
    StatusBar1->setGeometry(0, forms::twipsToPixels(3300, this), forms::twipsToPixels(5400, this),
                            forms::twipsToPixels(390, this));
}

bool AggNazioni::ApriNazioni()
{
    for (;;) {
        try {
            m_rs = gDbDati.openRecordset(QStringLiteral("TabNazioni"), dao::RecordsetType::Table);
            m_rs.setIndex(QStringLiteral("primaria"));
            return true;
        } catch (const dao::Error &e) {
            const int risposta = MostraAvviso({QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                                               vb::vbExclamation + vb::vbRetryCancel,
                                               QStringLiteral("ERRORE IN APERTURA TABELLA NAZIONI")});
            if (risposta != vb::vbRetry) return false;
        }
    }
}

void AggNazioni::PulisciCampi()
{
    for (int i = 1; i <= 5; ++i)
        Caselle[std::size_t(i)]->setText(i == 2 ? QStringLiteral("  ") : kBlank);
}

void AggNazioni::MostraNazione()
{
    PulisciCampi();
    const auto campo = [this](const char *nome) { return m_rs.field(QLatin1String(nome)); };
    const auto blankSeNull = [](const vb::Variant &v) { return v.isNull() ? kBlank : v.toString(); };
    Cod1->setText(campo("Codice").toString());
    Caselle[1]->setText(vb::Trim(campo("Descrizione").toString()));
    Caselle[2]->setText(blankSeNull(campo("CodiceISO")));
    Caselle[3]->setText(blankSeNull(campo("CodiceISTAT")));
    const QString tipo = campo("TipoNaz").isNull() ? QString() : campo("TipoNaz").toString();
    Caselle[4]->setText(tipo == QStringLiteral("S") || tipo == QStringLiteral("N") ? tipo
                                                                                   : QStringLiteral("N"));
    const vb::Variant gesCmb = campo("GesCmb");
    m_gesCmb = gesCmb.isNull() ? 0 : int(gesCmb.toLong());
    Caselle[5]->setText(m_gesCmb > 0 ? QStringLiteral("S") : QStringLiteral("N"));
    for (int i : {1, 2, 3})
        Cmdv[std::size_t(i)]->show();
    impostaStato(Stato::Variazione);
}

void AggNazioni::showEvent(QShowEvent *evento)
{
    EditorTabella::showEvent(evento);
    if (!tabellaAperta()) {
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    Cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

void AggNazioni::done(int risultato)
{
    vb::ResumeNext([this] {
        if (m_rs.isOpen()) m_rs.close();
    });
    m_ricerca = false;
    EditorTabella::done(risultato);
}

void AggNazioni::codiceEntrato()
{
    m_corrente = -1;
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

void AggNazioni::codiceLasciato()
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
        gRisposta = std::int16_t(MostraAvviso({QStringLiteral("INDICARE UNA NAZIONE"), vb::vbOKOnly,
                                               TitoloDomanda(QStringLiteral(" -CODICE"))}));
        torna();
        return;
    }
    Decisione decisione = Decisione::Nessuna;
    try {
        decisione = DecidiCodice(m_rs, codice, QStringLiteral("NAZIONE INESISTENTE: INSERISCI"), true);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        torna();
        return;
    }
    if (decisione == Decisione::Mostra) {
        MostraNazione();
        return;
    }
    if (decisione == Decisione::Nessuna) {
        torna();
        return;
    }
    m_gesCmb = 0;
    Cmdv[1]->show();
    Cmdv[3]->show();
    Cmdv[2]->hide();
    impostaStato(Stato::Inserimento);
    Caselle[1]->clear();
}

void AggNazioni::casellaEntrata(int indice)
{
    if (m_premuto) return;
    m_ricerca = false;
    gParametro = 0;
    m_corrente = indice;
    for (QPushButton *m : Muoviti)
        m->hide();
    pannelli[1]->setText(QString(11, QLatin1Char(' ')));
    SelezionaTesto(Caselle[std::size_t(indice)]);
}

void AggNazioni::casellaLasciata(int indice)
{
    if (m_premuto) {
        m_premuto = false;
        return;
    }
    if (m_ricerca || gParametro > 0) return;
    const int errore = ControllaCampo(indice);
    if (errore > 0) SegnalaErrore(errore);
}

int AggNazioni::ControllaCampo(int indice) const
{
    if ((indice == 4 || indice == 5) && sN(Caselle[std::size_t(indice)]->text()).isEmpty()) return indice;
    return 0;
}

void AggNazioni::SegnalaErrore(int errore)
{
    gParametro = std::int16_t(errore);
    const QString messaggio = errore == 4   ? QStringLiteral("INDICARE SE ADERENTE ALL'EURO (S/N)")
                              : errore == 5 ? QStringLiteral("INDICARE SE SOGGETTA A CAMBIO")
                                            : QStringLiteral("ERRORE GENERICO");
    m_premuto = true;
    erroreCampo(errore, messaggio, errore == 4 || errore == 5 ? Caselle[std::size_t(errore)] : nullptr);
    m_premuto = false;
    m_corrente = errore;
    gParametro = 0;
}

void AggNazioni::muovi(int indice)
{
    try {
        m_rs.seek(indice == 0 ? QStringLiteral(">") : QStringLiteral("<"), Cod1->text());
        if (!m_rs.noMatch()) MostraNazione();
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
}

void AggNazioni::RicercaNazione()
{
    if (m_corrente != -1) return;
    m_ricerca = true;
    PassaggioTabella passaggio;
    passaggio.tabella = QStringLiteral("TabNazioni");
    passaggio.codice = vb::Trim(Cod1->text());
    try {
        ApriTabellaCodici(passaggio, this);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
    if (!vb::Trim(passaggio.codiceScelto).isEmpty()) Cod1->setText(passaggio.codiceScelto);
    Caselle[1]->setText(passaggio.descrizioneScelta);
    m_ricerca = false;
}

void AggNazioni::tornaAlCodice(bool tieniCodice)
{
    m_premuto = false;
    if (!tieniCodice) Cod1->setText(kBlank);
    impostaStato(Stato::Codice);
    PulisciCampi();
    Cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

void AggNazioni::conferma()
{
    // A click skips the check of the box it leaves: a blank flag would be saved, and a blank
    // TipoNaz drops the currency from the rate screen's list.
    for (int i : {4, 5})
        if (const int errore = ControllaCampo(i)) {
            SegnalaErrore(errore);
            return;
        }
    Nazione n;
    n.codice = Cod1->text();
    n.descrizione = Caselle[1]->text();
    n.codiceIso = Caselle[2]->text();
    n.codiceIstat = Caselle[3]->text();
    n.tipoNaz = sN(Caselle[4]->text());
    n.gesCmb = GesCmbDaSalvare(Caselle[5]->text(), m_gesCmb, stato() == Stato::Inserimento);
    try {
        SalvaNazione(gDbDati, n);
    } catch (const dao::Error &e) {
        m_premuto = false;
        MostraAvviso({QStringLiteral("IMPOSSIBILE SALVARE LA NAZIONE ") + vb::Trim(n.codice) + QChar(10) +
                          QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
        return;
    }
    tornaAlCodice(true);
}

void AggNazioni::elimina()
{
    if (!EliminaCodice(m_rs, QStringLiteral("TabNazioni"), Cod1->text(),
                       QStringLiteral("CONFERMI LA CANCELLAZIONE DELLA NAZIONE"),
                       QStringLiteral("LA NAZIONE È USATA DA "),
                       QStringLiteral(" RIGHE: CANCELLO COMUNQUE?"))) {
        m_premuto = false;
        return;
    }
    tornaAlCodice(false);
}

bool AggNazioni::tastiSchermo(QKeyEvent *evento, int codiceTasto, int)
{
    if (codiceTasto == kTastoF4) {
        RicercaNazione();
        return true;
    }
    QWidget *fuoco = QApplication::focusWidget();
    if (codiceTasto == kTastoInvio) {
        if (m_corrente == -1 || m_corrente == 5 || !isAncestorOf(fuoco)) {
            ProssimoCampo(fuoco ? fuoco : this);
            return true;
        }
        codiceTasto = kTastoGiu;
    }
    if (m_corrente >= 1 && (codiceTasto == kTastoSu || codiceTasto == kTastoGiu)) {
        m_corrente = codiceTasto == kTastoSu ? (m_corrente == 1 ? 5 : m_corrente - 1)
                                             : (m_corrente == 5 ? 1 : m_corrente + 1);
        gParametro = 0;
        Caselle[std::size_t(m_corrente)]->setFocus(Qt::OtherFocusReason);
        return true;
    }
    int carattere = CodiceCarattere(*evento);
    if (carattere < 0) return false;
    auto *box = qobject_cast<QLineEdit *>(fuoco);
    if (m_corrente >= 1 && box == Caselle[std::size_t(m_corrente)] &&
        box->text().size() == box->maxLength() - 1)
        QTimer::singleShot(0, box, [box] { ProssimoCampo(box); });
    if (box && isAncestorOf(box) && carattere >= 'a' && carattere <= 'z') {
        Maiuscole(carattere);
        box->insert(QString(QChar(carattere)));
        return true;
    }
    return false;
}

bool AggNazioni::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    const bool muoviti = oggetto == Muoviti[0] || oggetto == Muoviti[1];
    EventiCodice(
        oggetto, evento, Muoviti[0], Muoviti[1], [this] { codiceEntrato(); }, [this] { codiceLasciato(); });
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        const bool mossa = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        for (int i = 1; i <= 5 && mossa; ++i) {
            if (oggetto != Caselle[std::size_t(i)]) continue;
            if (tipo == QEvent::FocusIn) {
                casellaEntrata(i);
            } else if (i >= 3) { // the base handles the leaving of boxes 1 and 2, which check nothing
                QWidget *verso = QApplication::focusWidget();
                if (motivo == Qt::MouseFocusReason && qobject_cast<QAbstractButton *>(verso))
                    m_premuto = true;
                casellaLasciata(i);
            }
        }
    }
    if (tipo == QEvent::MouseButtonDblClick && oggetto == Cod1) RicercaNazione();
    const bool esito = EditorTabella::eventFilter(oggetto, evento);
    // A browse button is no command button: pressing it leaves the boxes' rules to the lookup flag.
    if (tipo == QEvent::MouseButtonPress && muoviti) m_premuto = false;
    return esito;
}

} // namespace nivaro
