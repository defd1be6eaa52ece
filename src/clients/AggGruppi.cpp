#include "clients/AggGruppi.h"

#include "clients/engine/Gruppi.h"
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

const QString kCampione = QStringLiteral("Colore del gruppo");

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

} // namespace

AggGruppi::AggGruppi(QWidget *parent) : EditorTabella(QStringLiteral("AggGruppi"), parent)
{
    costruisci();
    impostaTitoli(QStringLiteral("GESTIONE DEI GRUPPI CATEGORIE"),
                  QStringLiteral("INSERIMENTO GRUPPI CATEGORIE"),
                  QStringLiteral("VARIAZIONE GRUPPI CATEGORIE"));
    setWindowTitle(QStringLiteral("VARIAZIONE GRUPPI CATEGORIE"));
    ApriColoriGrp();
    gNomeTabella = QStringLiteral("TabGruppi");
    if (!ApriGruppi()) Btxt[2]->hide();
    Btxt[2]->clear();
    m_premuto = false;
    m_ricerca = false;
    gParametro = 0;
    m_passo.CampoCorrente = -1;
    PulisciCampi();
}

AggGruppi::~AggGruppi() = default;

void AggGruppi::costruisci()
{
    impostaBordoSchermata(Bordo::Singolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(forms::twipsToPixels(5130, this), forms::twipsToPixels(2250, this));
    QPalette grigio = palette();
    grigio.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grigio);
    costruisciBase();
    etichetta(this, "Codice", 120, 150, 900);
    forms::placeTwips(*Cod1, 1080, 120, 360, 330);
    Cod1->setMaxLength(1);
    Cod1->setFont([&] {
        QFont f = fisso();
        f.setBold(true);
        return f;
    }());
    etichetta(this, "Descrizione", 120, 600, 1100);
    forms::placeTwips(*Btxt[1], 1260, 570, 3720, 330);
    Btxt[1]->setMaxLength(30);
    Btxt[1]->setFont(fisso());
    etichetta(this, "Colore", 120, 1020, 1100);
    forms::placeTwips(*Btxt[2], 1260, 990, 2400, 330);
    Btxt[2]->setReadOnly(true);
    QFont grassetto = fisso();
    grassetto.setBold(true);
    Btxt[2]->setFont(grassetto);

    const struct {
        int indice;
        const char *testo;
        long x, y;
    } bottoni[4] = {{1, "&CONFERMA", 120, 1410},
                    {2, "&ELIMINA", 1380, 1410},
                    {0, "&USCITA", 3780, 1410},
                    {3, "&ANNULLA", 1620, 90}};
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
        forms::placeTwips(*p, i == 1 ? 2940 : 3960, 90, 960, 375);
        p->installEventFilter(this);
        setTabOrder(prima, p);
        prima = p;
        Muoviti[std::size_t(i)] = p;
        connect(p, &QPushButton::clicked, this, [this, i] { muovi(i); });
    }
    connect(Cmdv[1], &QPushButton::clicked, this, &AggGruppi::conferma);
    connect(Cmdv[2], &QPushButton::clicked, this, &AggGruppi::elimina);
    connect(Cmdv[3], &QPushButton::clicked, this, [this] { tornaAlCodice(false); });
    connect(Cmdv[0], &QPushButton::clicked, this, [this] {
        m_premuto = true;
        reject();
    });
    impostaBottoneUscita(Cmdv[0]);
    StatusBar1->setGeometry(0, forms::twipsToPixels(1920, this), forms::twipsToPixels(5130, this),
                            forms::twipsToPixels(330, this));
}

bool AggGruppi::ApriGruppi()
{
    return ApriConRiprova(QStringLiteral("ERRORE IN APERTURA TABELLA 'GRUPPI'"), [this] {
        m_rs = gDbDati.openRecordset(QStringLiteral("TabGruppi"), dao::RecordsetType::Table);
        m_rs.setIndex(QStringLiteral("primaria"));
    });
}

void AggGruppi::PulisciCampi()
{
    Btxt[1]->setText(QStringLiteral(" "));
    Btxt[2]->setText(QStringLiteral(" "));
}

void AggGruppi::impostaColore(std::int64_t colore)
{
    m_colore = colore;
    QPalette p = Btxt[2]->palette();
    p.setColor(QPalette::Text, ColoreVb(colore));
    Btxt[2]->setPalette(p);
}

void AggGruppi::MostraGruppo()
{
    PulisciCampi();
    Cod1->setText(m_rs.field(QStringLiteral("GrpCodice")).toString());
    Btxt[1]->setText(vb::Trim(m_rs.field(QStringLiteral("GrpDescrizione")).toString()));
    for (int i : {1, 2, 3})
        Cmdv[std::size_t(i)]->show();
    impostaStato(Stato::Variazione);
    Btxt[2]->setText(kCampione);
    if (!gApertoColoriGrp) return;
    try {
        gRsColoriGrp.seek(QStringLiteral("="), Cod1->text());
        impostaColore(gRsColoriGrp.noMatch() ? 0 : gRsColoriGrp.field(QStringLiteral("ColRgb")).toLong());
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
}

void AggGruppi::showEvent(QShowEvent *evento)
{
    EditorTabella::showEvent(evento);
    if (!tabellaAperta()) {
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    Cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

void AggGruppi::done(int risultato)
{
    vb::ResumeNext([this] {
        if (m_rs.isOpen()) m_rs.close();
    });
    if (gApertoColoriGrp) {
        vb::ResumeNext([] { gRsColoriGrp.close(); });
        gRsColoriGrp = dao::Recordset();
        gApertoColoriGrp = false;
    }
    m_ricerca = false;
    EditorTabella::done(risultato);
}

void AggGruppi::codiceEntrato()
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

void AggGruppi::codiceLasciato()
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
        gRisposta = std::int16_t(MostraAvviso(
            {QStringLiteral("INDICARE UN GRUPPO"), vb::vbOKOnly, TitoloDomanda(QStringLiteral(" -CODICE"))}));
        torna();
        return;
    }
    Decisione decisione = Decisione::Nessuna;
    try {
        decisione = DecidiCodice(m_rs, codice, QStringLiteral("GRUPPO INESISTENTE: INSERISCI"), true);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        torna();
        return;
    }
    if (decisione == Decisione::Mostra) {
        MostraGruppo();
        return;
    }
    if (decisione == Decisione::Nessuna) {
        torna();
        return;
    }
    if (clienti::CodiceGruppoRiservato(codice)) {
        MostraAvviso({clienti::MessaggioGruppoRiservato(codice), vb::vbOKOnly,
                      TitoloDomanda(QStringLiteral(" -INSERIMENTO"))});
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

void AggGruppi::muovi(int indice)
{
    try {
        m_rs.seek(indice == 0 ? QStringLiteral(">") : QStringLiteral("<"), Cod1->text());
        if (!m_rs.noMatch()) MostraGruppo();
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
}

void AggGruppi::RicercaGruppo()
{
    m_ricerca = true;
    if (m_passo.CampoCorrente == -1) {
        PassaggioTabella passaggio;
        passaggio.codice = vb::Trim(Cod1->text());
        gNomeTabella = QStringLiteral("TabGruppi");
        try {
            ApriTabellaCodici(passaggio, this, Schermo::GesGruppi);
        } catch (const dao::Error &e) {
            MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        }
        if (!vb::Trim(passaggio.codiceScelto).isEmpty()) Cod1->setText(passaggio.codiceScelto);
        Btxt[1]->setText(passaggio.descrizioneScelta);
    }
    m_ricerca = false;
}

void AggGruppi::apriColore()
{
    if (vb::Trim(Cod1->text()).isEmpty() || !gApertoColoriGrp) return;
    const QString scelto = ScegliColore(this);
    if (!vb::Trim(scelto).isEmpty()) impostaColore(scelto.toLongLong());
}

void AggGruppi::tornaAlCodice(bool tieniCodice)
{
    m_premuto = false;
    if (!tieniCodice) Cod1->setText(QStringLiteral(" "));
    impostaStato(Stato::Codice);
    PulisciCampi();
    Cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

void AggGruppi::conferma()
{
    const QString codice = Cod1->text();
    const QString descrizione = vb::Trim(Btxt[1]->text()).isEmpty() ? QStringLiteral(" ") : Btxt[1]->text();
    try {
        clienti::SalvaGruppo(gDbDati, codice, descrizione,
                             gApertoColoriGrp ? std::optional<long long>(m_colore) : std::nullopt);
    } catch (const dao::Error &e) {
        m_premuto = false;
        MostraAvviso({QStringLiteral("IMPOSSIBILE SALVARE IL GRUPPO ") + codice + QChar(10) +
                          QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
        return;
    }
    tornaAlCodice(true);
}

void AggGruppi::elimina()
{
    if (!EliminaCodice(m_rs, QStringLiteral("TabGruppi"), Cod1->text(),
                       QStringLiteral("CONFERMI LA CANCELLAZIONE DEL GRUPPO"),
                       QStringLiteral("IL GRUPPO È USATO DA "),
                       QStringLiteral(" PRODOTTI: CANCELLO COMUNQUE?"))) {
        m_premuto = false;
        return;
    }
    tornaAlCodice(false);
}

bool AggGruppi::tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift)
{
    if (codiceTasto == kTastoF4) {
        RicercaGruppo();
        return true;
    }
    return EditorTabella::tastiSchermo(evento, codiceTasto, shift);
}

bool AggGruppi::eventFilter(QObject *oggetto, QEvent *evento)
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
    if (tipo == QEvent::MouseButtonDblClick && oggetto == Cod1) RicercaGruppo();
    const bool esito = EditorTabella::eventFilter(oggetto, evento);
    // A browse button is no command button: pressing it leaves the boxes' rules to the lookup flag.
    if (tipo == QEvent::MouseButtonPress && muoviti) m_premuto = false;
    return esito;
}

} // namespace nivaro
