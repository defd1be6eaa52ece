/*
 * Builds and runs the panels that open over a screen to edit a mandate's notes, its C/C number or
 * a security's price, to confirm a liquidation and to pick a client from a list, plus a box of
 * mandate details. The notes and number panels keep what they read on opening and hand it to the
 * save with the typed text, so that the save can compare. A save that fails leaves the panel open.
 * Where a result is signalled, the signal follows chiudi, so its receivers run after the panel has
 * been told to close.
 */
#include "situation/PannelliMandato.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/Cliccabile.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioTabella.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace nivaro
{

namespace
{

// A box's own limit, as Qt makes it: no limit of a field.
constexpr int kLunghezzaLibera = 32767;

// The four numbers are left, top, width and height in twips. The parent owns the label, so callers
// can keep a plain pointer.
QLabel *etichetta(QWidget *genitore, const QString &nome, const QString &testo, double x, double y, double l,
                  double a)
{
    auto *e = new QLabel(testo, genitore);
    e->setObjectName(nome);
    forms::placeTwips(*e, x, y, l, a);
    return e;
}

QPushButton *bottone(QWidget *genitore, const QString &nome, const QString &testo, double x, double y,
                     double l, double a)
{
    auto *b = new QPushButton(testo, genitore);
    b->setObjectName(nome);
    // Buttons inside a QDialog are auto-default in Qt, and Enter typed in a field could then click
    // one of them.
    b->setAutoDefault(false);
    forms::placeTwips(*b, x, y, l, a);
    return b;
}

void mostraErrore(const QString &testo)
{
    forms::MsgBox(testo, forms::vbOKOnly | forms::vbExclamation, TitoloErrore());
}

} // namespace

// ---- RiquadroDettagli ----

RiquadroDettagli::RiquadroDettagli(QWidget *base) : QFrame(base)
{
    setObjectName(QStringLiteral("pctVitariv"));
    setFrameShape(QFrame::Box);
    // Without this a child widget would not paint the pale yellow background set in its palette.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 225));
    setPalette(p);
    lbContrAss[0] =
        etichetta(this, QStringLiteral("lbContrAss0"), QStringLiteral("Contraente"), 60, 40, 1000, 210);
    lbContrAss[1] =
        etichetta(this, QStringLiteral("lbContrAss1"), QStringLiteral("Assicurato"), 60, 250, 1000, 210);
    lbVitariv[0] = etichetta(this, QStringLiteral("lbVitariv0"), QString(), 1180, 40, 3100, 210);
    lbVitariv[1] = etichetta(this, QStringLiteral("lbVitariv1"), QString(), 1180, 250, 3100, 210);
    lbExtra = etichetta(this, QStringLiteral("lbExtra"), QString(), 4300, 40, 780, 210);
    LbNote = etichetta(this, QStringLiteral("LbNote"), QString(), 60, 470, 5010, 210);
    lbCedola = etichetta(this, QStringLiteral("lbCedola"), QString(), 60, 690, 5010, 210);
    for (QLabel *l : {lbVitariv[0], lbVitariv[1], lbExtra}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // Starts hidden; riempi sets the texts and the size but does not show the box, so the caller
    // must.
    hide();
}

void RiquadroDettagli::riempi(const DettagliMandato &d, const VociPopup &voci)
{
    lbContrAss[0]->setText(voci.didascalia0);
    lbContrAss[1]->setText(voci.didascalia1);
    lbVitariv[0]->setText(d.contraente);
    lbVitariv[1]->setText(d.assicurato);
    lbExtra->setText(d.extra);
    LbNote->setText(d.note);
    lbCedola->setText(d.cedola);
    // The coupon line takes the row of LbNote, 470, or its own, 690. It is placed at every fill
    // because the box is reused and the previous mandate may have moved it.
    forms::placeTwips(*lbCedola, 60, d.cedolaSulleNote ? 470 : 690, 5010, 210);
    // The width is fixed while the height comes with the details; m_altezza keeps it in twips,
    // before the rounding to pixels.
    m_altezza = d.altezza;
    resize(forms::twipsToPixels(5130, this), forms::twipsToPixels(m_altezza, this));
}

// ---- PannelloNote ----

PannelloNote::PannelloNote(QWidget *base) : PannelloFlottante(QStringLiteral("pctNoteMand"), base)
{
    forms::placeTwips(*this, 0, 0, 6300, 2550);
    lbNoteTit = etichetta(this, QStringLiteral("lbNoteTit"), QString(), 60, 40, 6180, 270);
    lbNoteTit->setAutoFillBackground(true);
    QPalette p = lbNoteTit->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    lbNoteTit->setPalette(p);
    lbNoteTit->setCursor(Qt::SizeAllCursor);
    // The title label serves as the handle by which the whole panel is dragged.
    TrascinaPannello(this, lbNoteTit);
    txtNoteMand = new QPlainTextEdit(this);
    txtNoteMand->setObjectName(QStringLiteral("txtNoteMand"));
    forms::placeTwips(*txtNoteMand, 60, 360, 6180, 1620);
    const QString testi[] = {QStringLiteral("&CONFERMA"), QStringLiteral("&RIPRISTINA"),
                             QStringLiteral("&USCITA"), QStringLiteral("&ELIMINA")};
    for (int i = 0; i < 4; ++i) {
        // Buttons 1500 wide stand 1545 apart: the left edges are 60, 1605, 3150 and 4695, and the
        // last one ends at 6195, within the panel's 6300.
        cmdNoteMand[std::size_t(i)] =
            bottone(this, QStringLiteral("cmdNoteMand%1").arg(i), testi[i], 60 + i * 1545, 2070, 1500, 375);
        // The exit button, index 2, gets its handler through impostaUscita below, so it is left
        // out here. The others capture i by value, as the loop variable is gone when a click
        // comes.
        if (i != 2)
            connect(cmdNoteMand[std::size_t(i)], &QPushButton::clicked, this,
                    [this, i] { cmdNoteMand_Click(i); });
    }
    impostaUscita(cmdNoteMand[2], [this] { cmdNoteMand_Click(2); });
}

void PannelloNote::leggi()
{
    // The notes shown and those a save compares with, read at one moment.
    m_letto = {};
    {
        // Both reads happen while this scope lives; the inner braces end it before the text box is
        // filled.
        dao::ReadScope lettura(m_dati);
        m_stato = LeggiStatoMandato(m_dati, m_mandato);
        // An error in this second read is swallowed: the notes are still shown, but m_letto stays
        // empty.
        if (m_stato.errore.isEmpty())
            vb::ResumeNext(
                [&] { m_letto = LeggiCampoMandato(m_dati, m_mandato, QStringLiteral("ManNote")); });
    }
    txtNoteMand->setPlainText(m_stato.note);
}

bool PannelloNote::apriMandato(const dao::Database &dati, const QString &mandato)
{
    m_dati = dati;
    // Must be set before leggi, which reads the mandate named by m_mandato and takes no argument.
    m_mandato = mandato.trimmed();
    leggi();
    if (!m_stato.errore.isEmpty()) {
        // Without the stored notes the box would write over them.
        mostraErrore(m_stato.errore);
        return false;
    }
    lbNoteTit->setText(QStringLiteral("Note del Mandato  ") + m_mandato);
    apri();
    txtNoteMand->setFocus();
    return true;
}

// The indexes follow the button order: confirm, restore, exit, delete. Inside the switch, a break
// leads to the common end, which closes the panel and emits chiuso, while a return keeps the panel
// open. With no mandate, every button but restore closes it without a signal.
void PannelloNote::cmdNoteMand_Click(int indice)
{
    // Opened for no mandate: there is no row to write, and the panel goes as its exit makes it.
    if (m_mandato.isEmpty() && indice != 1) {
        chiudi();
        return;
    }
    switch (indice) {
    case 0: {
        const EsitoMandato e = SalvaNoteMandato(m_dati, m_mandato, txtNoteMand->toPlainText(), m_letto,
                                                QStringLiteral("SALVO COMUNQUE LE NOTE?"), MostraAvviso);
        // Tested before riuscito: with the mandate gone a new attempt has no row to write to, so
        // the panel closes instead of waiting.
        if (e.comeLetto == EsitoComeLetto::Cancellato) break;
        if (!e.riuscito) {
            // A failure without a text shows no box here, but the panel still stays open.
            if (!e.errore.isEmpty()) mostraErrore(e.errore);
            return; // the panel stays open with the text typed
        }
        break;
    }
    // Restoring throws away the typed text and also renews m_letto, so the next save compares with
    // the notes just loaded.
    case 1:
        // The notes as stored now, whoever changed them: the panel's record loaded again.
        leggi();
        confermaDigitato();
        txtNoteMand->setFocus();
        return;
    case 2:
        break;
    case 3: {
        // The second button, No, is the default, so an Enter pressed out of habit keeps the notes.
        const int r = forms::MsgBox(QStringLiteral("Confermi la canellazione delle Note"),
                                    forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2,
                                    shell::programName().toUpper() + QStringLiteral(" -CANCELLA NOTE"));
        if (r != forms::vbYes) return;
        // Deleting is a save of empty text, and so goes through the same comparison with m_letto
        // as a confirm.
        const EsitoMandato e = SalvaNoteMandato(m_dati, m_mandato, QString(), m_letto,
                                                QStringLiteral("CANCELLO COMUNQUE LE NOTE?"), MostraAvviso);
        if (e.comeLetto == EsitoComeLetto::Cancellato) break;
        if (!e.riuscito) {
            if (!e.errore.isEmpty()) mostraErrore(e.errore);
            return;
        }
        txtNoteMand->clear();
        break;
    }
    default:
        return;
    }
    // The mark shows what is stored.
    const StatoMandato ora = LeggiStatoMandato(m_dati, m_mandato);
    chiudi();
    // Exit passes here too, so the signal does not mean that something was written. If the new
    // read fails, the marks from the last leggi are sent in place of the current ones.
    emit chiuso(m_mandato, ora.errore.isEmpty() ? ora.segni : m_stato.segni);
}

// ---- PannelloNumero ----

PannelloNumero::PannelloNumero(QWidget *base) : PannelloFlottante(QStringLiteral("pctNumeCC"), base)
{
    forms::placeTwips(*this, 0, 0, 4215, 1470);
    lbMandatoCC = etichetta(this, QStringLiteral("lbMandatoCC"), QString(), 60, 60, 4095, 255);
    QFont f = lbMandatoCC->font();
    f.setBold(true);
    lbMandatoCC->setFont(f);
    Label5 = etichetta(this, QStringLiteral("Label5"), QString(), 60, 420, 1200, 255);
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    forms::placeTwips(*Text2, 1290, 390, 2835, 300);
    // The filter is set once and holds for both uses of the box, the C/C number and the price.
    CampoTesto::applica(Text2, Filtro::Decimali);
    cmdNumeCC[0] =
        bottone(this, QStringLiteral("cmdNumeCC0"), QStringLiteral("&CONFERMA"), 420, 900, 1500, 375);
    cmdNumeCC[1] =
        bottone(this, QStringLiteral("cmdNumeCC1"), QStringLiteral("&USCITA"), 2280, 900, 1500, 375);
    connect(cmdNumeCC[0], &QPushButton::clicked, this, [this] { cmdNumeCC_Click(0); });
    impostaUscita(cmdNumeCC[1], [this] { cmdNumeCC_Click(1); });
}

void PannelloNumero::apriNumeroCC(const dao::Database &dati, const QString &mandato,
                                  const QString &contraente)
{
    m_dati = dati;
    m_mandato = mandato.trimmed();
    // The number shown and the one a save compares with, read at one moment.
    QString numero = contraente;
    // Until the read below succeeds, the box is to show the number given by the caller and m_letto
    // holds nothing.
    m_letto = {};
    vb::ResumeNext([&] {
        dao::ReadScope lettura(m_dati);
        const StatoMandato stato = LeggiStatoMandato(m_dati, m_mandato);
        // Leaves only the lambda: the panel still opens, with the caller's number.
        if (!stato.trovato || !stato.errore.isEmpty()) return;
        numero = stato.contraente;
        m_letto = LeggiCampoMandato(m_dati, m_mandato, QStringLiteral("ManContraente"));
    });
    // The box holds no more than the field stores.
    const int larghezza = LarghezzaNumeroCC(m_dati);
    // Set before the text, since the limit may be left over from an earlier opening. A width of 0
    // or less falls back to Qt's default, because a limit of 0 would let nothing be typed.
    Text2->setMaxLength(larghezza > 0 ? larghezza : kLunghezzaLibera);
    Text2->setText(numero);
    // More than a caption: perPrezzo recognises this mode by the start of the text, so a change
    // here must be made there too.
    lbMandatoCC->setText(QStringLiteral("Mandato:  ") + m_mandato);
    Label5->setText(QStringLiteral("Numero C/C"));
    apri();
    Text2->setFocus();
    Text2->selectAll();
}

void PannelloNumero::apriPrezzo(const RichiestaPrezzo &base, const PrezzoTitolo &prezzo)
{
    m_prezzo = base;
    // The request keeps the price and currency as shown, with the value read, so that the save can
    // set the typed text against them.
    m_prezzo.moneta = prezzo.moneta;
    m_prezzo.prezzoMostrato = prezzo.prezzo;
    m_prezzo.letto = prezzo.letto;
    // Lifts the limit that apriNumeroCC may have left; with a width of 5 still in force, a price
    // of seven characters would be cut by setText.
    Text2->setMaxLength(kLunghezzaLibera);
    Text2->setText(vb::CStr(prezzo.prezzo));
    lbMandatoCC->setText(QStringLiteral("Indice del Titolo:   ") + base.prodotto.trimmed());
    Label5->setText(prezzo.moneta);
    apri();
    Text2->setFocus();
    Text2->selectAll();
}

// The panel's mode is stored nowhere but in its title. A title without the mandate prefix, even
// the empty one before the first opening, counts as price mode.
bool PannelloNumero::perPrezzo() const
{
    return !lbMandatoCC->text().startsWith(QStringLiteral("Mandato:"));
}

void PannelloNumero::cmdNumeCC_Click(int indice)
{
    // Opened for no mandate and no security: there is no row to write.
    const bool senzaChiave = perPrezzo() ? m_prezzo.prodotto.trimmed().isEmpty() : m_mandato.isEmpty();
    // Exit and an opening without a key end alike: nothing is written and no signal is sent.
    if (indice != 0 || senzaChiave) {
        chiudi();
        return;
    }
    if (!perPrezzo()) {
        const EsitoMandato e = SalvaNumeroCC(m_dati, m_mandato, Text2->text(), m_letto, MostraAvviso);
        if (e.comeLetto == EsitoComeLetto::Cancellato) {
            chiudi(); // the mandate is gone: the number has nowhere to go
            return;
        }
        if (!e.riuscito) {
            // Not written: the panel stays open with the number typed, to confirm again.
            if (!e.errore.isEmpty()) mostraErrore(e.errore);
            Text2->setFocus();
            return;
        }
        chiudi();
        emit numeroSalvato(m_mandato);
        return;
    }
    m_prezzo.testo = Text2->text();
    // Four states return early. NonScritto and Errore keep the typed price for another try, the
    // first without a message from here; Rifiutato also selects it, so that typing replaces it;
    // Cancellato closes the panel with no signal. The signal at the end is reached only when none
    // of these applies.
    const EsitoPrezzo e = SalvaPrezzoTitolo(m_prezzo, MostraAvviso);
    if (e.stato == EsitoPrezzo::Stato::NonScritto) {
        Text2->setFocus();
        return; // the panel stays open with the price typed
    }
    if (e.stato == EsitoPrezzo::Stato::Cancellato) {
        chiudi();
        return;
    }
    if (e.stato == EsitoPrezzo::Stato::Rifiutato) {
        mostraErrore(e.messaggio);
        Text2->setFocus();
        Text2->selectAll();
        return; // the panel stays open for a valid price
    }
    if (e.stato == EsitoPrezzo::Stato::Errore) {
        mostraErrore(e.messaggio);
        Text2->setFocus();
        return; // not written: the panel stays open with the price typed, to confirm again
    }
    chiudi();
    emit prezzoSalvato(m_prezzo.prodotto, e.daRiempire);
}

// ---- PannelloLiquidazione ----

PannelloLiquidazione::PannelloLiquidazione(QWidget *base)
    : PannelloFlottante(QStringLiteral("pctLiquida"), base)
{
    forms::placeTwips(*this, 0, 0, 4215, 1800);
    lbTitLiquid = etichetta(this, QStringLiteral("lbTitLiquid"), QString(), 60, 60, 4095, 255);
    QFont f = lbTitLiquid->font();
    f.setBold(true);
    lbTitLiquid->setFont(f);
    const QString didascalie[] = {QStringLiteral("Causale"), QStringLiteral("Data"),
                                  QStringLiteral("Importo")};
    // The headings start at 60, 1440 and 2820, the same left edges as the three value labels below
    // them.
    for (int i = 0; i < 3; ++i)
        Label4[std::size_t(i)] =
            etichetta(this, QStringLiteral("Label4_%1").arg(i), didascalie[i], 60 + i * 1380, 390, 1320, 225);
    lbLcaus = etichetta(this, QStringLiteral("lbLcaus"), QString(), 60, 630, 1320, 285);
    lbLdata = etichetta(this, QStringLiteral("lbLdata"), QString(), 1440, 630, 1320, 285);
    lbLSaldo = etichetta(this, QStringLiteral("lbLSaldo"), QString(), 2820, 630, 1320, 285);
    // White and sunken, these labels look like entry boxes but take no typing: the first two
    // change by a click, the amount stays as it was on opening.
    for (QLabel *l : {lbLcaus, lbLdata, lbLSaldo}) {
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        l->setPalette(p);
    }
    lbLSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    RendiCliccabile(lbLcaus, [this] {
        PassaggioTabella causale;
        causale.tabella = QStringLiteral("TabCausali");
        ApriTabellaCodici(causale, window(), Schermo::GesCaus);
        // The passage object is local and is read as soon as the call returns. When no code was
        // chosen, the label keeps the one it had.
        if (!causale.codiceScelto.trimmed().isEmpty()) lbLcaus->setText(causale.codiceScelto.trimmed());
    });
    RendiCliccabile(lbLdata, [this] { lbLdata_Click(); });
    cmdLiquida[0] =
        bottone(this, QStringLiteral("cmdLiquida0"), QStringLiteral("&CONFERMA"), 420, 1230, 1500, 375);
    cmdLiquida[1] =
        bottone(this, QStringLiteral("cmdLiquida1"), QStringLiteral("&ANNULLA"), 2280, 1230, 1500, 375);
    for (int i = 0; i < 2; ++i)
        connect(cmdLiquida[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdLiquida_Click(i); });
}

void PannelloLiquidazione::apriMandato(const QString &mandato, const QString &causale, std::int32_t data,
                                       const QString &saldo)
{
    m_mandato = mandato.trimmed();
    lbTitLiquid->setText(QStringLiteral("Mandato:  ") + m_mandato);
    // The label is the only place where the panel keeps the date: the picker and the confirm both
    // read it back, so the format must stay one that CDate can parse.
    lbLdata->setText(vb::Format(vb::Date(data), QStringLiteral("dd/mm/yyyy")));
    lbLcaus->setText(causale);
    lbLSaldo->setText(saldo);
    apri();
    cmdLiquida[0]->setFocus();
}

void PannelloLiquidazione::lbLdata_Click()
{
    const vb::Date prima = vb::CDate(lbLdata->text());
    if (const std::optional<vb::Date> scelta = ScegliDataSemplice(prima))
        lbLdata->setText(vb::Format(*scelta, QStringLiteral("dd/mm/yyyy")));
    // The global gets the date from before the picker, whether or not a new one was chosen; the
    // new date is kept in the label.
    gDataScelta = prima;
}

void PannelloLiquidazione::cmdLiquida_Click(int indice)
{
    // The confirm works from the label texts as they stand now, with any change made by click, and
    // shows the text it gets back. Both buttons then close the panel.
    if (indice == 0)
        forms::MsgBox(ConfermaLiquidazione(m_mandato, lbLdata->text(), lbLcaus->text(), lbLSaldo->text()),
                      forms::vbOKOnly);
    chiudi();
}

// ---- PannelloSquadra ----

PannelloSquadra::PannelloSquadra(QWidget *base) : PannelloFlottante(QStringLiteral("pctSquad"), base)
{
    forms::placeTwips(*this, 0, 0, 5000, 2700);
    lbTitolo = etichetta(this, QStringLiteral("lbSquadTit"), QStringLiteral("ELENCO CLIENTI PER SQUADRA"), 60,
                         60, 4880, 255);
    lbTitolo->setAlignment(Qt::AlignCenter);
    QFont f = lbTitolo->font();
    f.setBold(true);
    lbTitolo->setFont(f);
    ListSquad = new QListWidget(this);
    ListSquad->setObjectName(QStringLiteral("ListSquad"));
    // In a fixed-width font, characters at the same position line up from row to row.
    ListSquad->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    forms::placeTwips(*ListSquad, 60, 360, 4880, 1800);
    cmdAnnulla =
        bottone(this, QStringLiteral("cmdSquadAnnulla"), QStringLiteral("&ANNULLA"), 1750, 2240, 1500, 375);
    connect(ListSquad, &QListWidget::itemClicked, this, [this](QListWidgetItem *riga) {
        // Whoever fills the list must store the client's code under kRuoloCodice, since an item
        // without it yields 0. The choice is worked out before chiudi, so the signal does not
        // depend on the row still being there.
        const SceltaSquadra s = ScegliSquadra(riga->data(kRuoloCodice).toInt(), riga->text(), gCodCliente);
        // A choice that is not valid leaves the list open and sends nothing, so another row can be
        // clicked.
        if (!s.valida) return;
        chiudi();
        emit scelto(s);
    });
    // Cancelling has its own signal, so a receiver can tell it from a choice and need not wait for
    // scelto.
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] {
        chiudi();
        emit annullato();
    });
}

} // namespace nivaro
