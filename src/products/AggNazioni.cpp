/*
 * Edits one country row of TabNazioni: a code is typed or picked, its fields go into the boxes,
 * and a confirm or delete carries the result back to the table. Focus events drive the screen:
 * eventFilter() turns them into casellaEntrata() and casellaLasciata(), which keep m_corrente, the
 * box the keys work by. m_premuto and the global gParametro hold back the checks while a button is
 * clicked or a message is up. m_gesCmb carries the stored number behind the S/N of box 5 from
 * reading to saving, so a new code must reset it.
 */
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
#include "ui/TastiDelloSchermo.h"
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

// Gives "S" or "N" in capitals without surrounding blanks, and an empty text for anything else: "
// s" gives "S", "SI" gives "". ControllaCampo() takes the empty text as an error.
QString sN(const QString &testo)
{
    const QString t = testo.trimmed().toUpper();
    return t == QStringLiteral("S") || t == QStringLiteral("N") ? t : QString();
}

} // namespace

AggNazioni::AggNazioni(QWidget *parent) : EditorTabella(QStringLiteral("AggNazioni"), parent)
{
    m_conRicerca = true;
    costruisci();
    impostaTasti();
    impostaTitoli(QStringLiteral("GESTIONE DELLE NAZIONI"), QStringLiteral("INSERIMENTO NAZIONI"),
                  QStringLiteral("VARIAZIONE NAZIONI"));
    if (!ApriNazioni()) return;
    avvia();
    m_corrente = -1;
    PulisciCampi();
}

AggNazioni::~AggNazioni() = default;

void AggNazioni::costruisci()
{
    impostaFinestra(5400, 3690, false);
    costruisciBase();
    Caselle[1] = Btxt[1];
    Caselle[2] = Btxt[2];
    // Boxes 1 and 2 are the base's own; 3 to 5 are made here, so they need this object as their
    // event filter or their entering and leaving would go unseen.
    for (int i = 3; i <= 5; ++i) {
        Caselle[std::size_t(i)] = new QLineEdit(this);
        Caselle[std::size_t(i)]->setObjectName(QStringLiteral("Btxt%1").arg(i));
        Caselle[std::size_t(i)]->installEventFilter(this);
    }
    posaCaselle({{Cod1, "Codice", {120, 150, 1500, 285}, {1680, 120, 600, 330}, 3},
                 {Caselle[1], "Descrizione", {120, 570, 1500, 285}, {1680, 540, 2900, 330}, 17},
                 {Caselle[2], "Cod. ISO", {120, 990, 1500, 285}, {1680, 960, 450, 330}, 2},
                 {Caselle[3], "Cod. ISTAT", {120, 1410, 1500, 285}, {1680, 1380, 600, 330}, 3},
                 {Caselle[4], "aderente EURO", {120, 1830, 1500, 285}, {1680, 1800, 330, 330}, 1},
                 {Caselle[5], "Gestione cambi", {120, 2250, 1500, 285}, {1680, 2220, 330, 330}, 1}});
    for (int i = 1; i < 5; ++i)
        setTabOrder(Caselle[std::size_t(i)], Caselle[std::size_t(i + 1)]);
    setTabOrder(Cod1, Caselle[1]);
    QWidget *ultimo = posaBottoni(Caselle[5], {{1, "&CONFERMA", {120, 2700, 1200, 375}},
                                               {2, "&ELIMINA", {1440, 2700, 1200, 375}},
                                               {3, "&ANNULLA", {2760, 2700, 1200, 375}},
                                               {0, "&USCITA", {4080, 2700, 1200, 375}}});
    posaMuoviti(ultimo, {{0, nullptr, {2760, 90, 960, 375}}, {1, nullptr, {3780, 90, 960, 375}}});
    collegaBottoni();
    posaBarra(3300, 390);
}

// Repeats the opening for as long as the user answers Retry, and gives false on any other answer.
// The index is chosen here, once, for the recordset that MostraRiga() and elimina() work on.
bool AggNazioni::ApriNazioni()
{
    for (;;) {
        try {
            m_rs = gDbDati.openRecordset(QStringLiteral("TabNazioni"), dao::RecordsetType::Table);
            m_rs.setIndex(QStringLiteral("primaria"));
            tabellaAperta(gDbDati, QStringLiteral("TabNazioni"));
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

// Clears the boxes first, then fills them from the current row of m_rs, which must stand on a
// record. A Null ISO or ISTAT code becomes one blank.
void AggNazioni::MostraRiga()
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
    // The number is kept because the box shows only whether it is above 0: 7 and 1 both read "S",
    // 0 and Null read "N", and GesCmbDaSalvare() is given the number again.
    m_gesCmb = gesCmb.isNull() ? 0 : int(gesCmb.toLong());
    Caselle[5]->setText(m_gesCmb > 0 ? QStringLiteral("S") : QStringLiteral("N"));
    statoVariazione();
}

void AggNazioni::codiceEntrato()
{
    // Marks the code box as current before the base reacts; ricerca() does nothing with another
    // value.
    m_corrente = -1;
    EditorTabella::codiceEntrato();
}

void AggNazioni::codiceLasciato()
{
    if (!LasciaCodice(QStringLiteral("INDICARE UNA NAZIONE"),
                      QStringLiteral("NAZIONE INESISTENTE: INSERISCI")))
        return;
    // The new country must not inherit the number of the row shown before.
    m_gesCmb = 0;
    statoInserimento();
    Caselle[1]->clear();
}

void AggNazioni::casellaEntrata(int indice)
{
    // While SegnalaErrore() shows its message, focus changes must not replace the current box.
    if (m_premuto) return;
    lasciaRicerca();
    gParametro = 0;
    m_corrente = indice;
    casellaScelta(Caselle[std::size_t(indice)]);
}

void AggNazioni::casellaLasciata(int indice)
{
    // The mark serves for one leaving only: a click on a button skips this check, the next leaving
    // is checked again.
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
    // Both guards stand while the message is up: the first box left uses up m_premuto, and
    // gParametro above 0 then stops further checks, so one error does not raise a second message.
    m_premuto = true;
    erroreCampo(errore, messaggio, errore == 4 || errore == 5 ? Caselle[std::size_t(errore)] : nullptr);
    m_premuto = false;
    // casellaEntrata() ignores a box entered during the message, so the current box is set by
    // hand.
    m_corrente = errore;
    gParametro = 0;
}

void AggNazioni::ricerca()
{
    // The list opens from the code box only, where m_corrente is -1.
    if (m_corrente != -1) return;
    // casellaLasciata() checks nothing while the list takes the focus.
    m_ricerca = true;
    PassaggioTabella passaggio;
    passaggio.tabella = QStringLiteral("TabNazioni");
    passaggio.codice = vb::Trim(Cod1->text());
    try {
        ApriTabellaCodici(passaggio, this);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
    // Closed with nothing picked, the list leaves the boxes as the user typed them.
    if (!vb::Trim(passaggio.codiceScelto).isEmpty()) {
        Cod1->setText(passaggio.codiceScelto);
        Caselle[1]->setText(passaggio.descrizioneScelta);
    }
    m_ricerca = false;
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
        if (!salvaComeLetto(n.codice, [&] { SalvaNazione(gDbDati, n); })) return;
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

void AggNazioni::impostaTasti()
{
    // Whatever has the focus (a button included): F4 the lookup, Enter and the arrows by the box
    // entered last; Enter on as Tab before any box, from the last box or from outside the screen.
    TastiDelloSchermo &t = tastiDelloSchermo();
    t.aggiungi(kTastoF4, QStringLiteral("sempre"), {}, [this] { ricerca(); });
    const auto avanti = [this] {
        QWidget *fuoco = QApplication::focusWidget();
        return m_corrente == -1 || m_corrente == 5 || !fuoco || !isAncestorOf(fuoco);
    };
    // The moves wrap round: down from 5 goes to 1, up from 1 goes to 5. Callers make sure that
    // m_corrente is at least 1, since -1 would lead down to index 0, which holds no box.
    const auto sposta = [this](int verso) {
        m_corrente =
            verso < 0 ? (m_corrente == 1 ? 5 : m_corrente - 1) : (m_corrente == 5 ? 1 : m_corrente + 1);
        // With gParametro at 0 the box being left gets its check when the focus moves.
        gParametro = 0;
        Caselle[std::size_t(m_corrente)]->setFocus(Qt::OtherFocusReason);
    };
    const QString corrente = QStringLiteral("la casella corrente");
    t.aggiungi(
        kTastoInvio, corrente, [this, avanti] { return avanti() || m_corrente >= 1; },
        [this, avanti, sposta] {
            if (avanti()) {
                QWidget *fuoco = QApplication::focusWidget();
                ProssimoCampo(fuoco ? fuoco : this);
            } else {
                sposta(1);
            }
        });
    t.aggiungi(
        kTastoGiu, corrente, [this] { return m_corrente >= 1; }, [sposta] { sposta(1); });
    t.aggiungi(
        kTastoSu, corrente, [this] { return m_corrente >= 1; }, [sposta] { sposta(-1); });
}

bool AggNazioni::tastiSchermo(QKeyEvent *evento, int, int)
{
    QWidget *fuoco = QApplication::focusWidget();
    int carattere = CodiceCarattere(*evento);
    if (carattere < 0) return false;
    auto *box = qobject_cast<QLineEdit *>(fuoco);
    // The size is taken before the character goes in: in a box of 3 that holds 2, this key fills
    // it. The move is queued so that it comes after the insertion, and it is dropped if the box is
    // destroyed first.
    if (m_corrente >= 1 && box == Caselle[std::size_t(m_corrente)] &&
        box->text().size() == box->maxLength() - 1)
        QTimer::singleShot(0, box, [box] { ProssimoCampo(box); });
    // Small letters a to z are put in by hand as capitals, and true reports the key as handled;
    // other characters take the usual way.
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
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Switching windows or opening a popup also moves the focus, but the user has not left the
        // box, so neither counts.
        const bool mossa = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        for (int i = 1; i <= 5 && mossa; ++i) {
            if (oggetto != Caselle[std::size_t(i)]) continue;
            if (tipo == QEvent::FocusIn) {
                casellaEntrata(i);
            } else if (i >= 3) { // the base handles the leaving of boxes 1 and 2, which check nothing
                QWidget *verso = QApplication::focusWidget();
                // Qt has already set the new focus widget when FocusOut arrives, so this is where
                // the click went. conferma() makes the check that the click skips here.
                if (motivo == Qt::MouseFocusReason && qobject_cast<QAbstractButton *>(verso))
                    m_premuto = true;
                casellaLasciata(i);
            }
        }
    }
    return EditorTabella::eventFilter(oggetto, evento);
}

} // namespace nivaro
