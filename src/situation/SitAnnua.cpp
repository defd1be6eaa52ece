/*
 * Shows one client's figures year by year, with totals on request, and passes them on to print or
 * to a spreadsheet. Loading waits for the first showEvent, which lets the opener set the list type
 * beforehand. A full recalculation has two steps in fixed order: LeggiDateSituazione sets the date
 * range, then CalcolaSituazioneAnnua turns it, the globals and the check boxes into rows, stores
 * them in the work database and fills the grid. m_inCaricamento holds back the handlers while the
 * code itself changes the boxes. On closing, done puts back gMarriage, gMostraChiusi and
 * gNettoLordo, which the screen changes for its own use.
 */
#include "situation/SitAnnua.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "reports/EsportaExcel.h"
#include "reports/Gstampe.h"
#include "situation/DueCaselleCliente.h"
#include "ui/Avvisi.h"
#include "ui/CampiControllo.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <memory>

namespace nivaro
{

namespace
{

const QString kParametri = QStringLiteral("PARAMETRI");
const QColor kRosso(255, 0, 0);

// The widest figure each column is sized for: the year, amounts, then percentages.
const char *const kCampione[] = {"9999",          "-9.999.999,99", "-9.999.999,99", "-9.999.999,99",
                                 "-9.999.999,99", "-9.999.999,99", "-9.999.999,99", "-9.999.999,99",
                                 "-9.999.999,99", "-9.999,99",     "-9.999,99",     "-9.999,99",
                                 "-9.999,99"};
// What a grid cell keeps clear around its text, in pixels.
constexpr int kMargineCella = 6;
// The list-type screen's list of this screen.
constexpr std::int16_t kListaSituazioneAnnuale = 3;

} // namespace

SitAnnua::SitAnnua(QWidget *parent) : Schermata(QStringLiteral("SitAnnua"), parent)
{
    // Its own boxes choose the client, the period and the view of his figures: nothing typed
    // there is work to keep (its panels keep theirs).
    SoloRicerca(this);
    setWindowTitle(QStringLiteral("SITUAZIONE PER CLIENTE"));
    impostaDimensioneMinima(11000, 4300);

    // Slots 1 and 2 are used so that the index is also the box number that controllaCampo and
    // clienteDellaCasella take, and the error number the latter returns.
    for (int i = 1; i <= 2; ++i) {
        Txt[std::size_t(i)] = new QLineEdit(this);
        Txt[std::size_t(i)]->setObjectName(QStringLiteral("Txt%1").arg(i));
    }
    Txt[1]->setMaxLength(7);
    Txt[1]->setFixedWidth(forms::twipsToPixels(900, this));
    Txt[2]->setMaxLength(35);
    Txt[2]->setMinimumWidth(forms::twipsToPixels(3600, this));
    CampoTesto::applica(Txt[1], Filtro::Cifre)->impostaControlloUscita([this] { controllaCampo(1); });
    CampoTesto::applica(Txt[2], Filtro::Maiuscole)->impostaControlloUscita([this] { controllaCampo(2); });
    CollegaRicercaCliente(this, Txt[1], Txt[2], [this] {
        Combo1->setFocus();
        ricalcola();
    });

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    chkTotali = new QCheckBox(QStringLiteral("Totali"), this);
    chkTotali->setObjectName(QStringLiteral("chkTotali"));
    Check1 = new QCheckBox(QStringLiteral("Marriage"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    CheckClose = new QCheckBox(QStringLiteral("Chiusi"), this);
    CheckClose->setObjectName(QStringLiteral("CheckClose"));
    // Only displays a state: carica ticks it and sets gMostraChiusi to 1, and the user cannot
    // change it here.
    CheckClose->setEnabled(false);

    const char *titoli[] = {"&USCITA", "&STAMPA", "&TIPO ELENCO"};
    for (int i = 0; i < 3; ++i) {
        CmdRp[std::size_t(i)] = new QPushButton(QString::fromLatin1(titoli[i]), this);
        CmdRp[std::size_t(i)]->setObjectName(QStringLiteral("CmdRp%1").arg(i));
    }
    // Only the exit leaves a box unchecked: the print, the list and the export act on what it shows.
    SegnaSenzaControllo(CmdRp[0]);
    impostaBottoneUscita(CmdRp[0]);
    cmdExcel = new QToolButton(this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdExcel->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdExcel->setToolTip(QStringLiteral("Esporta nel foglio elettronico"));

    pctDate = new QWidget(this);
    pctDate->setObjectName(QStringLiteral("pctDate"));
    lbInizio = new QLabel(pctDate);
    lbInizio->setObjectName(QStringLiteral("lbInizio"));
    lbUltimo = new QLabel(pctDate);
    lbUltimo->setObjectName(QStringLiteral("lbUltimo"));
    auto *date = new QHBoxLayout(pctDate);
    date->setContentsMargins(0, 0, 0, 0);
    date->addWidget(new QLabel(QStringLiteral("Inizio"), pctDate));
    date->addWidget(lbInizio);
    date->addSpacing(forms::twipsToPixels(300, this));
    date->addWidget(new QLabel(QStringLiteral("Ultimo movimento del"), pctDate));
    date->addWidget(lbUltimo);
    date->addStretch(1);

    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    MsgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    MsgAspetta->setAlignment(Qt::AlignCenter);

    TDBGrid1 = new grid::TextGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    TDBGrid1->setRows(1);
    TDBGrid1->setCols(int(kColonneAnnua.size()));
    TDBGrid1->setFixedRows(1);
    TDBGrid1->setFixedCols(0);
    TDBGrid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    // Each column holds its caption and its widest figure whole, with one character of air, so
    // that right-aligned captions and figures never run into the next column.
    const QFontMetrics metriche(TDBGrid1->font());
    // One digit's width serves as the character of air added to each column.
    const int cifra = metriche.horizontalAdvance(QLatin1Char('0'));
    // kCampione is read with the same index as kColonneAnnua, so a column added there needs its
    // sample figure here, or the loop reads past the end of the samples.
    for (int c = 0; c < int(kColonneAnnua.size()); ++c) {
        const QString titolo = QString::fromLatin1(kColonneAnnua[std::size_t(c)].titolo);
        TDBGrid1->setTextMatrix(0, c, titolo);
        const int testo = std::max(metriche.horizontalAdvance(titolo),
                                   metriche.horizontalAdvance(QString::fromLatin1(kCampione[c])));
        // Widths are set in twips and rounded up, so that no fraction of a pixel is lost. With
        // digits 8 pixels wide, "-9.999.999,99" takes 13 * 8 = 104, plus 8 of air and 6 of margin:
        // 118 pixels, or 1770 twips at 15 twips a pixel, if the caption is no wider.
        TDBGrid1->setColWidth(
            c, static_cast<int>(std::ceil(forms::pixelsToTwips(testo + cifra + kMargineCella, TDBGrid1))));
        TDBGrid1->setColAlignment(c, c == 0 ? 4 : 7);
    }
    // Without tracking, Qt sends mouse moves only while a button is held, and the column hints in
    // eventFilter would not follow the pointer.
    TDBGrid1->viewport()->setMouseTracking(true);
    TDBGrid1->viewport()->installEventFilter(this);

    auto *righe = new QVBoxLayout(this);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    cliente->addWidget(Txt[1]);
    cliente->addWidget(Txt[2], 1);
    cliente->addWidget(new QLabel(QStringLiteral("sul"), this));
    cliente->addWidget(Combo1);
    cliente->addWidget(chkTotali);
    cliente->addWidget(Check1);
    cliente->addWidget(CheckClose);
    righe->addLayout(cliente);
    auto *comandi = new QHBoxLayout;
    comandi->addWidget(pctDate, 1);
    comandi->addWidget(cmdExcel);
    comandi->addWidget(CmdRp[2]);
    comandi->addWidget(CmdRp[1]);
    comandi->addWidget(CmdRp[0]);
    righe->addLayout(comandi);
    righe->addWidget(MsgAspetta);
    righe->addWidget(TDBGrid1, 1);

    // QDialog::reject goes through done, so leaving by this button also restores the globals and
    // saves the totals choice.
    connect(CmdRp[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdRp[1], &QPushButton::clicked, this, &SitAnnua::StampaSituazioneAnnua);
    connect(CmdRp[2], &QPushButton::clicked, this, &SitAnnua::TipoElenco);
    connect(cmdExcel, &QToolButton::clicked, this, &SitAnnua::EsportaFoglio);
    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling
    // the list in carica starts no calculation.
    connect(Combo1, &QComboBox::activated, this, &SitAnnua::nettoLordoScelto);
    Combo1->installEventFilter(this);
    Txt[1]->installEventFilter(this);
    Txt[2]->installEventFilter(this);
    // The global follows the box even when no client is entered yet, so the next calculation
    // already uses it.
    connect(Check1, &QCheckBox::clicked, this, [this] {
        gMarriage = Check1->isChecked();
        if (m_inCaricamento || !codiceNumerico()) return;
        // Co-held mandates move the first movement.
        gCodCliente = vb::ValOrZero<std::int32_t>(vb::Trim(Txt[1]->text()));
        LeggiDateSituazione();
        CalcolaSituazioneAnnua();
    });
    // Totals do not affect the date range, so the dates are not read again here.
    connect(chkTotali, &QCheckBox::clicked, this, [this] {
        if (codiceNumerico()) CalcolaSituazioneAnnua();
    });
    impostaTasti();
}

// Loads once only: a window can be shown again after being hidden, and a second load would wipe
// the client and the choices made meanwhile.
void SitAnnua::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    if (m_caricata) return;
    m_caricata = true;
    carica();
}

// Brings the boxes to their starting state and keeps the global values that done restores. If the
// opener left a client in gCodCliente, the figures are calculated at once; otherwise the boxes
// stay empty and the grid hidden until a client is entered.
void SitAnnua::carica()
{
    m_inCaricamento = true;
    CmdRp[1]->hide();
    cmdExcel->hide();
    pctDate->hide();
    TDBGrid1->hide();
    MsgAspetta->hide();

    Combo1->clear();
    Combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    // Has to be taken before gNettoLordo is overwritten with the ini's choice just below.
    m_nettoLordoIniziale = gNettoLordo.text();
    QString nl = LeggiIni(gPathIni, kParametri, QStringLiteral("NettoLordo"));
    // With no value in the ini the screen starts on net, "N".
    if (nl.isEmpty()) nl = QStringLiteral("N");
    gNettoLordo = nl;
    Combo1->setCurrentIndex(gNettoLordo == QStringLiteral("N") ? 0 : 1);
    chkTotali->setChecked(NumeroIni(LeggiIni(gPathIni, kParametri, QStringLiteral("SitAnnuaTotali"))) != 0);

    Txt[1]->clear();
    Txt[2]->clear();
    gValorePrecedente.clear();
    // controllaCampo skips its check while gParametro is above 0, so a value left by another
    // screen would disable the client boxes.
    gParametro = 0;
    m_casellaCorrente = 1;
    m_marriageIniziale = gMarriage;
    m_mostraChiusiIniziale = gMostraChiusi;
    impostaTitolo();

    const bool conCliente = gCodCliente != 0;
    if (conCliente) {
        // A client given by the opener is fixed: the boxes only show it, and the Home key finds
        // its condition false in impostaTasti.
        Txt[1]->setEnabled(false);
        Txt[2]->setEnabled(false);
        Txt[2]->setText(RileggiTestataCliente(gCodCliente));
        Txt[1]->setText(QString::number(gCodCliente));
    }
    Check1->setChecked(gMarriage);
    CheckClose->setChecked(true);
    gMostraChiusi = 1;
    m_inCaricamento = false;
    if (conCliente) {
        LeggiDateSituazione();
        CalcolaSituazioneAnnua();
    }
}

void SitAnnua::impostaTitolo()
{
    // The index is set from outside this class, so it is checked against gTipoEC; out of range,
    // the title simply shows no type.
    const QString tipo = m_tipoElenco >= 0 && std::size_t(m_tipoElenco) < gTipoEC.size()
                             ? gTipoEC[std::size_t(m_tipoElenco)]
                             : QString();
    setWindowTitle(QStringLiteral("SITUAZIONE PER ANNO DEL CLIENTE   | Tipo: ") + tipo);
}

QSize SitAnnua::dimensioneContenuto() const
{
    // Every column, the captions and fifteen years, under the two lines of boxes and buttons.
    constexpr int kRigheVisibili = 15;
    int larghezza = 0;
    for (int c = 0; c < TDBGrid1->Cols(); ++c)
        larghezza += forms::twipsToPixels(TDBGrid1->ColWidth(c), TDBGrid1);
    const int cornice = 2 * TDBGrid1->frameWidth();
    // The scroll bar's width is always reserved, so that its appearance with many years does not
    // cover the last column.
    larghezza += cornice + TDBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    const int riga = forms::twipsToPixels(TDBGrid1->RowHeight(0), TDBGrid1);
    // The captions' row and one row's worth for the header's own margins.
    const int griglia = (kRigheVisibili + 2) * riga + cornice + 4;
    const QMargins m = layout()->contentsMargins();
    const int spazio = layout()->spacing();
    // Two lines of controls and the spacing after each; the wait label is left out because it is
    // hidden once the figures are on show.
    const int sopra = std::max(Txt[1]->sizeHint().height(), Combo1->sizeHint().height()) +
                      CmdRp[0]->sizeHint().height() + 2 * spazio;
    // The layout's hint already includes the margins, so they are taken off before the comparison
    // and added once to the wider of the two.
    return {std::max(larghezza, layout()->sizeHint().width() - m.left() - m.right()) + m.left() + m.right(),
            sopra + griglia + m.top() + m.bottom()};
}

bool SitAnnua::codiceNumerico() const
{
    return vb::IsNumeric(vb::Trim(Txt[1]->text()));
}

// Reads the date range for the client in gCodCliente, which the callers set beforehand. It leaves
// the grid hidden, so it must be followed by CalcolaSituazioneAnnua, which shows it again.
void SitAnnua::LeggiDateSituazione()
{
    TDBGrid1->hide();
    // The client's first and last movements of the list type, whatever their product's risk class:
    // a year before the first the return reads simply gets no row.
    const vb::Date primo = DataMovimentiCliente(m_tipoElenco, false);
    lbInizio->setText(vb::Format(primo, QStringLiteral("dd.mm.yyyy")));
    const vb::Date ultimo = DataMovimentiCliente(m_tipoElenco, true);
    lbUltimo->setText(vb::Format(ultimo, QStringLiteral("dd.mm.yyyy")));
    m_primoMovimento = static_cast<std::int32_t>(primo.day());
    // The years run up to today and not to the last movement, which is read only for its label.
    m_fineAnni = static_cast<std::int32_t>(vb::Today().day());
}

// Recalculates from the code box and the current choices, using the dates LeggiDateSituazione left
// in the members. The rows go to the work database first and then to the grid, so what is printed
// and what is shown come from the same result.
void SitAnnua::CalcolaSituazioneAnnua()
{
    gCodCliente = vb::ValOrZero<std::int32_t>(vb::Trim(Txt[1]->text()));
    if (gCodCliente == 0) {
        // No client: nothing of the one shown before stays on show.
        m_righe.clear();
        // With m_righe empty this leaves just the caption row.
        riempiGriglia();
        TDBGrid1->hide();
        CmdRp[1]->hide();
        cmdExcel->hide();
        pctDate->hide();
        fissaClienteSchermo(0);
        return;
    }
    ClessidraOn();
    MsgAspetta->show();
    // Painted at once: the calculation below keeps the event loop busy, and a plain show would not
    // appear until it ended.
    MsgAspetta->repaint();

    ParametriSituazioneAnnua p;
    p.tir.dati = gDbDati;
    p.tir.tabMovimenti = gTabMovimenti;
    p.tir.codCliente = gCodCliente;
    if (m_tipoElenco >= 0 && std::size_t(m_tipoElenco) < gTipoEC.size())
        p.tir.tipoElenco = gTipoEC[std::size_t(m_tipoElenco)];
    p.tir.netto = gNettoLordo == QStringLiteral("N");
    p.tir.mostraChiusi = gMostraChiusi != 0;
    p.tir.marriage = gMarriage;
    p.tir.saldiIniOggi = gSaldiIniOggi;
    p.tir.dataAl = gDataAl;
    // Zero means the dates have not been read yet, and today stands in.
    p.tir.oggi = m_fineAnni != 0 ? m_fineAnni : static_cast<std::int32_t>(vb::Today().day());
    p.tir.parametri = gParametri;
    // With no first movement the range shrinks to a single day: if today is 45000, it starts and
    // ends at 45000.
    p.primoMovimento = m_primoMovimento != 0 ? m_primoMovimento : p.tir.oggi;
    p.oggi = p.tir.oggi;
    p.totali = chkTotali->isChecked();

    // Cleared so that an earlier calculation does not count; it becomes 1 below only if at least
    // one year row came out.
    gTirMovimentiTrovati = 0;
    // A function placed in m_tir takes over the return calculation; when it is empty,
    // calcolaTirCliente is used.
    const RisultatoSituazioneAnnua r =
        nivaro::CalcolaSituazioneAnnua(p, m_tir ? m_tir : FunzioneTirCliente(calcolaTirCliente));
    // The error is reported without stopping: the rows that came with it are still stored and
    // shown.
    if (r.errore) forms::MsgBox(*r.errore, forms::vbOKOnly + forms::vbCritical);
    if (r.righeAnno > 0) gTirMovimentiTrovati = 1;
    try {
        ScriviPrtCorpo(*gWsWork, gDbWork, r.righe, vb::Trim(Txt[1]->text()), vb::Trim(Txt[2]->text()));
        // Assigned only after the write has succeeded. If it fails, the grid is emptied too, so it
        // never shows rows the work database did not take.
        m_righe = r.righe;
    } catch (const dao::Error &e) {
        m_righe.clear();
        forms::MsgBox(e.text(), forms::vbOKOnly + forms::vbCritical);
    }
    riempiGriglia();

    MsgAspetta->hide();
    TDBGrid1->show();
    gParametro = 0;
    CmdRp[1]->show();
    cmdExcel->show();
    pctDate->show();
    // From here on this is the client of the figures, which controllaCampo and
    // analizzaClienteCasella compare the boxes with.
    fissaClienteSchermo(gCodCliente);
    ClessidraOff();
}

// Rewrites the whole grid from m_righe, below the caption row. Drawing is suspended meanwhile so
// the cells do not repaint one by one.
void SitAnnua::riempiGriglia()
{
    TDBGrid1->setRedraw(false);
    TDBGrid1->setRows(1 + int(m_righe.size()));
    for (std::size_t r = 0; r < m_righe.size(); ++r) {
        for (int c = 0; c < int(kColonneAnnua.size()); ++c) {
            // The field numbers in kColonneAnnua start from 1: field 3 is element 2 of the row.
            const QString &testo = m_righe[r][std::size_t(kColonneAnnua[std::size_t(c)].campo - 1)];
            const int riga = int(r) + 1;
            TDBGrid1->setTextMatrix(riga, c, testo);
            // Amounts and percentages below zero are red.
            double v = 0;
            // Only columns from 6 on are coloured: "-5" is red in column 6 and plain in column 5.
            // Text that is not a number stays plain as well.
            const bool negativo = c >= 6 && vb::TryCDbl(vb::Trim(testo), v) && v < 0;
            // The plain colour is set explicitly, because a cell reused from the previous client
            // may still be red.
            TDBGrid1->setCellForeColor(riga, c, negativo ? kRosso : QColor());
        }
    }
    TDBGrid1->setRedraw(true);
}

// Nothing is recalculated for the print: the last CalcolaSituazioneAnnua already stored the rows
// through ScriviPrtCorpo.
void SitAnnua::StampaSituazioneAnnua()
{
    gParametro = 0;
    gFileReport = FileModulo(QStringLiteral("SitAnnua"), MostraAvviso);
    Gstampe(this);
}

void SitAnnua::EsportaFoglio()
{
    EsportaFlexExcel(*TDBGrid1, QStringLiteral("SitAnnua"));
}

// Opens the choice of list types and recalculates if one was chosen. gParametro goes in as the
// list number, 3, and comes back above 0 for a choice.
void SitAnnua::TipoElenco()
{
    // The yearly situation's own list ("SITUAZIONE ANNUALE"); the figures keep the opener's.
    gParametro = kListaSituazioneAnnuale;
    // The pointer destroys the dialog when the method ends; left to its parent alone, each opening
    // would keep one more until this screen closed.
    const std::unique_ptr<Schermata> schermo(Schermi().crea(Schermo::GesTipEC, this));
    forms::ShowModal(*schermo);
    if (gParametro > 0) {
        LeggiDateSituazione();
        CalcolaSituazioneAnnua();
    }
    // Written again because the chosen type may be the one the title shows.
    impostaTitolo();
    gParametro = 0;
}

// Runs both on a choice and when the list loses focus, so it compares before acting: "Lordo" gives
// "L", which differs from "N" and recalculates once; the later focus-out finds "L" already set and
// does nothing.
void SitAnnua::nettoLordoScelto()
{
    const QString lettera = Combo1->currentText().left(1);
    if (lettera != gNettoLordo.text()) {
        gNettoLordo = lettera;
        if (!m_inCaricamento) CalcolaSituazioneAnnua();
    }
}

// Looks up the client typed in box n and leaves him in gCodCliente. It returns 0 when there is
// nothing to object to, 1 for a code not accepted, 2 for a name not found and -1 when several
// names matched or the choice was given up without one being taken. A positive result is at once
// the message number and the box to go back to; -1 shows no message here.
int SitAnnua::clienteDellaCasella(int n, int *trovati)
{
    const QString testo = vb::Trim(Txt[std::size_t(n)]->text());
    int esito = 0;
    // The lookup writes into the boxes and may move the focus; the flag keeps controllaCampo from
    // starting a second check inside this one.
    m_inCaricamento = true;
    gCodCliente = 0;
    if (n == 1) {
        // An empty or non-numeric code is not an error: the result stays 0 with gCodCliente at 0,
        // so a caller that needs a client must test that too.
        if (!testo.isEmpty() && vb::IsNumeric(testo) && ClienteDaCodice(testo, Txt[2]) != EsitoCliente::Preso)
            esito = 1;
    } else {
        const EsitoCliente e = ClienteDaNome(testo, Txt[1], Txt[2], {}, trovati);
        if (e == EsitoCliente::NonTrovato)
            esito = 2;
        else if (e == EsitoCliente::NonScelto)
            esito = -1;
    }
    gParametro = 0;
    m_inCaricamento = false;
    if (esito > 0) erroreCampo(esito, CampiControllo::MessaggioErrore(esito), Txt[std::size_t(esito)]);
    return esito;
}

// Checks box n as the focus leaves it, and recalculates only if its text changed and gave a
// client. Passing through an unchanged box therefore costs no calculation.
void SitAnnua::controllaCampo(int n)
{
    if (m_inCaricamento || gParametro > 0 || gInRicerca) return;
    // Boxes that still show the client of the figures (the gate analysed him already).
    if (clienteSchermo().codice > 0 && CaselleMostranoCliente(*this)) return;
    // The old and new texts are taken before the lookup, which can rewrite both boxes.
    const QString prima = CampoTesto::di(Txt[std::size_t(n)])->valorePrecedente();
    const QString testo = vb::Trim(Txt[std::size_t(n)]->text());
    int trovati = 0;
    const int esito = clienteDellaCasella(n, &trovati);
    // clienteDellaCasella has already shown the message and been given the box at fault.
    if (esito > 0) return;
    if (esito < 0) {
        Txt[2]->setFocus();
        return;
    }
    // After a name with a single match the focus is left where the user was taking it; it moves to
    // the net/gross list after a code or after several matches.
    if (gCodCliente > 0 && (n == 1 || trovati > 1)) Combo1->setFocus();
    if (testo != prima && gCodCliente > 0) ricalcola();
}

// Answers whether the client now in the boxes has been dealt with, and brings the figures in line
// with him. Emptied boxes also count as dealt with: the lookup gives 0, CalcolaSituazioneAnnua
// clears the screen, and the answer is true.
bool SitAnnua::analizzaClienteCasella()
{
    // The box that changed is checked as leaving it would.
    const int esito = clienteDellaCasella(CasellaClienteCambiata(Txt[1], Txt[2], clienteSchermo()));
    if (esito < 0) Txt[2]->setFocus();
    if (esito != 0) return false;
    ricalcola();
    return true;
}

// The dates come first: CalcolaSituazioneAnnua reads m_primoMovimento, which would otherwise still
// belong to the client shown before.
void SitAnnua::ricalcola()
{
    LeggiDateSituazione();
    CalcolaSituazioneAnnua();
}

void SitAnnua::impostaTasti()
{
    // Whatever has the focus (a button, the totals box): Home to the code box, Enter on as Tab
    // from the net/gross choice, the client boxes' keys by the box entered last.
    TastiDelloSchermo &t = tastiDelloSchermo();
    // F7 switches the display currency, whatever has the focus, and does nothing else.
    constexpr int kTastoF7 = 118;
    // It goes from the control that has the focus: a box left unchecked is not entered again.
    t.aggiungiDalFuoco(kTastoF7, QStringLiteral("sempre"), {}, [] { CambiaValutaVideo(kTastoF7); });
    // The condition is a function, so it reads the box's state when it is called and not at
    // registration, when carica has yet to lock it.
    t.aggiungi(
        kTastoHome, QStringLiteral("la casella del codice abilitata"), [this] { return Txt[1]->isEnabled(); },
        [this] { Txt[1]->setFocus(); });
    // 0 stands for the net/gross list, 1 and 2 for the client boxes. eventFilter keeps the number,
    // which does not change when the focus moves on to a button.
    t.aggiungi(
        kTastoInvio, QStringLiteral("la scelta netto/lordo"), [this] { return m_casellaCorrente == 0; },
        [this] { ProssimoCampoDalFuoco(this, Combo1); });
    TastiDueCaselleCliente(t, this, Txt, [this] { return m_casellaCorrente; });
}

// Follows the pointer over the grid and the focus of the three input controls. It only observes:
// each event still goes on to the base class.
bool SitAnnua::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == TDBGrid1->viewport() && evento->type() == QEvent::MouseMove) {
        const int c = TDBGrid1->colAt(static_cast<QMouseEvent *>(evento)->position().toPoint().x());
        // The pointer can be beyond the last column, where there is no hint to look up.
        if (c >= 0 && c < int(kColonneAnnua.size())) {
            const QString suggerimento = QString::fromUtf8(kColonneAnnua[std::size_t(c)].suggerimento);
            if (!suggerimento.isEmpty()) TDBGrid1->setToolTip(suggerimento);
        }
    } else if (oggetto == Combo1 && evento->type() == QEvent::FocusOut) {
        nettoLordoScelto();
    } else if (oggetto == Combo1 && evento->type() == QEvent::FocusIn) {
        m_casellaCorrente = 0;
        // Brings the global back in line with the list on entry, so that the comparison in
        // nettoLordoScelto starts from what the user sees.
        gNettoLordo = Combo1->currentText().left(1);
    } else if (evento->type() == QEvent::FocusIn && (oggetto == Txt[1] || oggetto == Txt[2])) {
        m_casellaCorrente = oggetto == Txt[1] ? 1 : 2;
    }
    return Schermata::eventFilter(oggetto, evento);
}

// Closes the screen, whatever the way out. If closing is refused it returns at once with no global
// restored, since the screen goes on using them.
void SitAnnua::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    const ScritturaIniUnica unaScrittura;
    // Restored before the base class closes the dialog, so the caller resumes with its own values.
    gMarriage = m_marriageIniziale;
    gMostraChiusi = m_mostraChiusiIniziale;
    // The net/gross choice of this screen is its own: the screens after it keep theirs.
    gNettoLordo = m_nettoLordoIniziale;
    // The totals choice is the one kept for next time, and carica reads it back; a net/gross
    // change made here is not written to the ini.
    ScriviIni(gPathIni, kParametri, QStringLiteral("SitAnnuaTotali"),
              chkTotali->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    Schermata::done(risultato);
}

} // namespace nivaro
