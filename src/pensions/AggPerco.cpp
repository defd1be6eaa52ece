#include "pensions/AggPerco.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/MsgBox.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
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

const QString kTitolo = QStringLiteral("GESTIONE PERCORSI DEI FONDI PENSIONE");

} // namespace

AggPerco::AggPerco(QWidget *parent) : EditorTabella(QStringLiteral("AggPerco"), parent)
{
    costruisci();
    impostaTitoli(kTitolo, kTitolo, kTitolo);
    impostaPiazzamento(Piazzamento::Centrata);
    if (!ApriPercorsi()) return;
    m_premuto = false;
    m_ricerca = false;
    gParametro = 0;
    Cod1->setText(QStringLiteral(" "));
}

AggPerco::~AggPerco() = default;

void AggPerco::costruisci()
{
    impostaBordoSchermata(Bordo::Singolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(forms::twipsToPixels(5400, this), forms::twipsToPixels(2010, this));
    costruisciBase();
    for (QLineEdit *b : {Btxt[1], Btxt[2]})
        b->hide(); // a path is its code alone
    auto *etichetta = new QLabel(QStringLiteral("Codice"), this);
    forms::placeTwips(*etichetta, 120, 150, 900, 285);
    QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fisso.setBold(true);
    Cod1->setFont(fisso);
    Cod1->setMaxLength(20);
    forms::placeTwips(*Cod1, 1080, 120, 3000, 330);
    const struct {
        int indice;
        const char *testo;
        long x, y;
    } bottoni[4] = {{1, "&CONFERMA", 120, 1080},
                    {2, "&ELIMINA", 1440, 1080},
                    {3, "&ANNULLA", 2760, 600},
                    {0, "&USCITA", 4080, 1080}};
    QWidget *prima = Cod1;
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
        forms::placeTwips(*p, i == 0 ? 1560 : 120, 600, 1200, 375);
        p->installEventFilter(this);
        setTabOrder(prima, p);
        prima = p;
        Muoviti[std::size_t(i)] = p;
        connect(p, &QPushButton::clicked, this, [this, i] { muovi(i); });
    }
    connect(Cmdv[1], &QPushButton::clicked, this, &AggPerco::conferma);
    connect(Cmdv[2], &QPushButton::clicked, this, &AggPerco::elimina);
    connect(Cmdv[3], &QPushButton::clicked, this, &AggPerco::tornaAlCodice);
    connect(Cmdv[0], &QPushButton::clicked, this, [this] {
        m_premuto = true;
        reject();
    });
    impostaBottoneUscita(Cmdv[0]);
    // The count is the first thing the status bar shows.
    pannelli[1]->hide();
    StatusBar1->setGeometry(0, forms::twipsToPixels(1620, this), forms::twipsToPixels(5400, this),
                            forms::twipsToPixels(390, this));
}

bool AggPerco::ApriPercorsi()
{
    for (;;) {
        try {
            m_rs = gDbDati.openRecordset(QStringLiteral("Percorsi"), dao::RecordsetType::Table);
            m_rs.setIndex(QStringLiteral("primaria"));
            return true;
        } catch (const dao::Error &e) {
            const int risposta = MostraAvviso(
                {QStringLiteral("ERRORE IN APERTURA TABELLA 'PERCORSI'") + QChar(10) +
                     QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                 vb::vbExclamation + vb::vbRetryCancel, QStringLiteral("ERRORE IN APERTURA TABELLA")});
            if (risposta != vb::vbRetry) return false;
        }
    }
}

void AggPerco::showEvent(QShowEvent *evento)
{
    EditorTabella::showEvent(evento);
    if (!tabellaAperta()) {
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    Cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

void AggPerco::done(int risultato)
{
    vb::ResumeNext([this] {
        if (m_rs.isOpen()) m_rs.close();
    });
    m_ricerca = false;
    EditorTabella::done(risultato);
}

void AggPerco::MostraPercorso()
{
    Cod1->setText(m_rs.field(QStringLiteral("Codice")).toString());
    impostaStato(Stato::Variazione);
    for (int i : {1, 2, 3})
        Cmdv[std::size_t(i)]->show();
}

void AggPerco::codiceEntrato()
{
    m_ricerca = false;
    m_premuto = false;
    for (int i : {1, 2, 3})
        Cmdv[std::size_t(i)]->hide();
    for (QPushButton *m : Muoviti)
        m->show();
    long long righe = 0;
    vb::ResumeNext([&] { righe = m_rs.recordCount(); });
    mostraTotale(righe, false);
    SelezionaTesto(Cod1);
}

void AggPerco::codiceLasciato()
{
    gParametro = 0;
    long long righe = 0;
    vb::ResumeNext([&] { righe = m_rs.recordCount(); });
    mostraTotale(righe, false);
    for (QPushButton *m : Muoviti)
        m->hide();
    const QString codice = Cod1->text().trimmed();
    const auto torna = [this] {
        CampoTesto::SospendiControlli sospesi;
        m_premuto = true; // back to the code box without leaving it again
        Cod1->setFocus(Qt::OtherFocusReason);
        m_premuto = false;
        codiceEntrato();
    };
    if (codice.isEmpty()) {
        gRisposta = std::int16_t(MostraAvviso({QStringLiteral("INDICARE UN PERCORSO"), vb::vbOKOnly,
                                               TitoloDomanda(QStringLiteral(" -CODICE"))}));
        torna();
        return;
    }
    try {
        // A typed beginning shows the first path it begins.
        if (CercaCodiceOPrefisso(m_rs, codice) != EsitoCodice::Assente) {
            MostraPercorso();
            return;
        }
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        torna();
        return;
    }
    gRisposta = std::int16_t(MostraAvviso({QStringLiteral("PERCORSO INESISTENTE: INSERISCI"),
                                           vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2,
                                           TitoloDomanda(QStringLiteral(" -INSERIMENTO"))}));
    if (gRisposta == vb::vbYes)
        conferma();
    else
        torna();
}

void AggPerco::tornaAlCodice()
{
    m_premuto = false;
    Cod1->setText(QStringLiteral(" "));
    impostaStato(Stato::Codice);
    Cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

void AggPerco::muovi(int indice)
{
    try {
        m_rs.seek(indice == 0 ? QStringLiteral(">") : QStringLiteral("<"), Cod1->text().trimmed());
        if (!m_rs.noMatch()) MostraPercorso();
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
}

void AggPerco::conferma()
{
    // Codes are kept without the blanks typed around them, so that a lookup finds them.
    const QString codice = Cod1->text().trimmed();
    if (!codice.isEmpty()) {
        try {
            m_rs.seek(QStringLiteral("="), codice);
            if (m_rs.noMatch()) {
                m_rs.addNew();
                m_rs.setField(QStringLiteral("Codice"), codice);
                m_rs.update();
            }
        } catch (const dao::Error &e) {
            vb::ResumeNext([this] { m_rs.cancelUpdate(); });
            MostraAvviso({QStringLiteral("IMPOSSIBILE SALVARE IL PERCORSO ") + codice + QChar(10) +
                              QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                          vb::vbExclamation, TitoloErrore()});
        }
    }
    tornaAlCodice();
}

void AggPerco::elimina()
{
    if (!EliminaCodice(m_rs, QStringLiteral("Percorsi"), Cod1->text().trimmed(),
                       QStringLiteral("CONFERMI LA CANCELLAZIONE DEL PERCORSO"),
                       QStringLiteral("IL PERCORSO È USATO DA "),
                       QStringLiteral(" MANDATI: CANCELLO COMUNQUE?"))) {
        m_premuto = false;
        return;
    }
    tornaAlCodice();
}

bool AggPerco::tastiSchermo(QKeyEvent *evento, int codiceTasto, int)
{
    QWidget *fuoco = QApplication::focusWidget();
    if (codiceTasto == kTastoInvio) {
        ProssimoCampo(fuoco ? fuoco : this);
        return true;
    }
    int carattere = CodiceCarattere(*evento);
    if (carattere < 0) return false;
    auto *box = qobject_cast<QLineEdit *>(fuoco);
    if (box == Cod1 && carattere >= 'a' && carattere <= 'z') {
        Maiuscole(carattere);
        box->insert(QString(QChar(carattere)));
        return true;
    }
    return false;
}

bool AggPerco::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    const bool muoviti = oggetto == Muoviti[0] || oggetto == Muoviti[1];
    EventiCodice(
        oggetto, evento, Muoviti[0], Muoviti[1], [this] { codiceEntrato(); }, [this] { codiceLasciato(); });
    const bool esito = EditorTabella::eventFilter(oggetto, evento);
    if (tipo == QEvent::MouseButtonPress && muoviti) m_premuto = false;
    return esito;
}

} // namespace nivaro
