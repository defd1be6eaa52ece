/*
 * Lists clients with their latest visits, or those not visited, for a period typed in six boxes.
 * CaricaUltVisite builds the work table UltVisite from the options and m_periodo, and
 * RiempiGriglia reads it into the grid; sorting repeats just the second step. periodoControllato
 * must accept the boxes before the buttons build, print or export. m_periodoElenco remembers which
 * period the table was built for. gParametro carries both a pending box error and the answer of
 * the visits screen, so it is cleared around those uses.
 */
#include "visits/EleVisit.h"

#include "common/Date.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "platform/dao/Cursor.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/LayoutColonne.h"
#include "ui/PannelloFlottante.h"
#include "ui/PassaggioSitCliente.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/StatoCaselle.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"
#include "visits/StampaEleVisit.h"
#include "visits/engine/UltVisite.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include <cmath>

namespace nivaro
{

namespace
{

const QString kSezione = QStringLiteral("EleVisit");
constexpr long kLarghezzaMinima = 9640;
constexpr long kAltezzaMinima = 4200;
constexpr int kCimaGriglia = 1100;
constexpr int kBarra = 330;

// The values index Command1 and follow the order of the captions in costruisci, which also gives
// the buttons their places from left to right.
enum Bottone { Uscita, Estrai, Stampa, Layout };

int valoreIni(const QString &chiave)
{
    const double v = NumeroIni(LeggiIni(gPathIni, kSezione, chiave));
    return static_cast<int>(v);
}

// The hourglass for the whole of a fill, whatever way it ends.
struct Clessidra {
    Clessidra() { ClessidraOn(); }
    ~Clessidra() { ClessidraOff(); }
    // Copying is barred so that ClessidraOff runs once for the one ClessidraOn.
    Clessidra(const Clessidra &) = delete;
    Clessidra &operator=(const Clessidra &) = delete;
};

// Two decimals with thousands separators, padded on the left so that amounts line up in the
// column.
QString cifra(double v, int larghezza)
{
    return AllineaDestra(vb::Variant(vb::Format(v, QStringLiteral("#,###,###,##0.00"))), larghezza);
}

} // namespace

EleVisit::EleVisit(QWidget *parent) : Schermata(QStringLiteral("EleVisit"), parent)
{
    // Nothing typed here is work to keep: its boxes choose the period listed.
    SoloRicerca(this);
    impostaPiazzamento(Piazzamento::Libera);
    impostaBordoSchermata(Bordo::Ridimensionabile);
    impostaDimensioneMinima(kLarghezzaMinima, kAltezzaMinima);
    setWindowTitle(QStringLiteral(" ELENCO DELLE VISITE AI CLIENTI"));
    // The order matters: carica writes into the widgets that costruisci creates. Sizes are left to
    // the first showEvent, and no list is built yet; the grid stays empty until the user asks for
    // one.
    costruisci();
    impostaTasti();
    carica();
}

void EleVisit::costruisci()
{
    auto casella = [this](const char *nome, const QString &testo, int x) {
        auto *c = new QCheckBox(testo, this);
        c->setObjectName(QString::fromLatin1(nome));
        forms::placeTwips(*c, x, 120, 1400, 285);
        return c;
    };
    chkChiusi = casella("chkChiusi", QStringLiteral("Chiusi"), 120);
    chkNonVisitati = casella("chkNonVisitati", QStringLiteral("Non visitati"), 1300);
    // Has no handler of its own: the tick takes effect at the next build of the list.
    chkMarry = casella("chkMarry", QStringLiteral("Marriage"), 2800);
    // Qt sends clicked for the user's action and not for setChecked, so putting the tick back
    // below does not start this handler again.
    connect(chkChiusi, &QCheckBox::clicked, this, [this] {
        if (periodoControllato()) {
            CaricaUltVisite();
            return;
        }
        // Refused: the tick goes back to what the list shows.
        chkChiusi->setChecked(!chkChiusi->isChecked());
    });
    connect(chkNonVisitati, &QCheckBox::clicked, this, [this] {
        Frame1->setVisible(!chkNonVisitati->isChecked());
        LeggiPeriodo();
        // Hidden before the build, because the two kinds of list have different columns. If the
        // build fails, the old rows are not left on view under the new choice.
        Grid1->hide();
        CaricaUltVisite();
    });

    Frame1 = new QGroupBox(QStringLiteral("Ultima visita"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    forms::placeTwips(*Frame1, 4200, 0, 5200, 600);
    // Day, month and year of the start date, then of the end date. Boxes are numbered from 1 and
    // these arrays from 0, hence the i - 1 below.
    const int lunghezze[] = {2, 2, 4, 2, 2, 4};
    const int posizioni[] = {500, 860, 1220, 3000, 3360, 3720};
    for (int i = 1; i <= 6; ++i) {
        if (i == 1 || i == 4) {
            auto *l = new QLabel(i == 1 ? QStringLiteral("Dal ") : QStringLiteral("al "), Frame1);
            forms::placeTwips(*l, posizioni[i - 1] - 420, 240, 400, 285);
        }
        auto *b = new QLineEdit(Frame1);
        b->setObjectName(QStringLiteral("Txt_%1").arg(i));
        b->setMaxLength(lunghezze[i - 1]);
        forms::placeTwips(*b, posizioni[i - 1], 220, lunghezze[i - 1] == 4 ? 560 : 330, 315);
        Txt[std::size_t(i)] = b;
        CampoTesto *campo = CampoTesto::applica(b, Filtro::Cifre);
        // Enter is handled by the screen's own keys, set in impostaTasti.
        campo->impostaInvioAvanza(false);
        campo->impostaControlloUscita([this, i] { lasciato(i); });
        b->installEventFilter(this);
        // Moves on while the user types; textEdited is not sent for setText, and m_riempimento
        // covers the boxes while the program fills them.
        connect(b, &QLineEdit::textEdited, this, [this, b] {
            if (!m_riempimento) AvanzaCampo(b);
        });
        if (i == 3 || i == 6) {
            auto *d = new QPushButton(QStringLiteral(">"), Frame1);
            d->setObjectName(QStringLiteral("cmdData_%1").arg(i / 4));
            forms::placeTwips(*d, posizioni[i - 1] + 600, 220, 300, 315);
            // Integer division gives the index: box 3 makes button 0, the start date, and box 6
            // makes button 1, the end date.
            cmdData[std::size_t(i / 4)] = d;
            SegnaSenzaControllo(d);
            connect(d, &QPushButton::clicked, this, [this, i] { scegliData(i / 4); });
        }
    }

    const char *didascalie[] = {"&USCITA", "&ESTRAI", "&STAMPA", "&LAYOUT"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(didascalie[i]), this);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        Command1[std::size_t(i)] = b;
        b->installEventFilter(this);
    }
    // Only the exit and the layout panel leave a date box unchecked: the others build, print or
    // export the list of the period the boxes show.
    SegnaSenzaControllo(Command1[Uscita]);
    impostaBottoneUscita(Command1[Uscita]);
    connect(Command1[Uscita], &QPushButton::clicked, this, [this] { reject(); });
    connect(Command1[Estrai], &QPushButton::clicked, this, [this] {
        // Builds the list even if the period has not changed, unlike print and export, which go
        // through elencoDelPeriodo and reuse a list of the same period.
        if (periodoControllato()) CaricaUltVisite();
    });
    connect(Command1[Stampa], &QPushButton::clicked, this, [this] {
        if (elencoDelPeriodo()) StampaElenco();
    });
    connect(Command1[Layout], &QPushButton::clicked, this, [this] { pctLayOut->apri(); });
    CmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    CmdExcel->setObjectName(QStringLiteral("CmdExcel"));
    connect(CmdExcel, &QPushButton::clicked, this, [this] {
        if (!elencoDelPeriodo()) return;
        try {
            EsportaFlexExcel(*Grid1, QStringLiteral("EleVisit"));
        } catch (const vb::Error &e) {
            MostraAvviso({e.text(), vb::vbExclamation, {}});
        }
    });

    Grid1 = new grid::TextGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // The heading and one blank row, the shape an empty list keeps.
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    Grid1->setAllowUserResizing(true);
    // Without tracking, moves arrive only while a button is held, and the hint in LbMsg would not
    // follow the pointer. The filter sits on the viewport because that is the widget that receives
    // the moves.
    Grid1->viewport()->setMouseTracking(true);
    Grid1->viewport()->installEventFilter(this);
    connect(Grid1, &grid::TextGrid::mousePressed, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) { clickGriglia(b, x, y); });

    LbMsg = new QLabel(this);
    LbMsg->setObjectName(QStringLiteral("LbMsg"));
    LbMsg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMouseTracking(true);
    // The screen filters its own events too, so that moving onto its bare surface clears the hint.
    installEventFilter(this);
    LbMsg->setMouseTracking(true);
    LbMsg->installEventFilter(this);
    costruisciPannello();
}

void EleVisit::costruisciPannello()
{
    pctLayOut = new PannelloFlottante(QStringLiteral("pctLayOut"), this);
    pctLayOut->colloca(2000, 0, 4300, 3000);
    auto *t1 = new QLabel(QStringLiteral("LAYOUT DELLA GRIGLIA"), pctLayOut);
    forms::placeTwips(*t1, 120, 60, 2400, 285);
    // The position is also the number in the COL keys of the settings and the index read by
    // opzioni, so a change of order must be made in all three.
    const char *colonne[] = {"Indirizzo", "CAP", "Località", "% ASS", "% TIR"};
    for (int i = 0; i < 5; ++i) {
        // Read as UTF-8 because of the accented letter in one caption; the other captions of the
        // panel are plain ASCII.
        auto *c = new QCheckBox(QString::fromUtf8(colonne[i]), pctLayOut);
        c->setObjectName(QStringLiteral("chkCol_%1").arg(i));
        forms::placeTwips(*c, 120, 400 + i * 300, 1800, 285);
        chkCol[std::size_t(i)] = c;
    }
    // The balance and order buttons have separate parents: Qt makes radio buttons with the same
    // parent exclude one another, so in one box a choice of order would undo the choice of
    // balance.
    auto *saldo = new QGroupBox(pctLayOut);
    forms::placeTwips(*saldo, 2100, 360, 2100, 700);
    const char *saldi[] = {"SALDO ultima visita", "SALDO attuale"};
    for (int i = 0; i < 2; ++i) {
        auto *o = new QRadioButton(QString::fromLatin1(saldi[i]), saldo);
        o->setObjectName(QStringLiteral("optSaldo_%1").arg(i));
        forms::placeTwips(*o, 60, 60 + i * 300, 2000, 285);
        optSaldo[std::size_t(i)] = o;
    }
    auto *ordine = new QGroupBox(QStringLiteral("ORDINAMENTO"), pctLayOut);
    forms::placeTwips(*ordine, 2100, 1100, 2100, 1100);
    const char *ordini[] = {"Codice Cli.", "Nominativo", "Ultima visita"};
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(QString::fromLatin1(ordini[i]), ordine);
        o->setObjectName(QStringLiteral("optSort_%1").arg(i));
        forms::placeTwips(*o, 60, 240 + i * 280, 2000, 285);
        optSort[std::size_t(i)] = o;
    }
    const char *bottoni[] = {"&CONFERMA", "&USCITA"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(bottoni[i]), pctLayOut);
        b->setObjectName(QStringLiteral("CmdLayOut_%1").arg(i));
        forms::placeTwips(*b, 600 + i * 1800, 2450, 1400, 375);
        CmdLayOut[std::size_t(i)] = b;
        SegnaSenzaControllo(b);
    }
    connect(CmdLayOut[0], &QPushButton::clicked, this, [this] { confermaLayout(); });
    // F2 leaves the panel as its "&USCITA" does, and the screen stays open.
    pctLayOut->impostaUscita(CmdLayOut[1], [this] { pctLayOut->hide(); });
    pctLayOut->impostaTitolo(t1);
    pctLayOut->hide();
}

void EleVisit::carica()
{
    LbMsg->clear();
    Command1[Stampa]->hide();
    CmdExcel->hide();
    // From 0, that is with no lower limit, to today. It matches the boxes: the first three stay
    // empty and the last three get today's date.
    m_periodo = {0, static_cast<std::int32_t>(Oggi().day())};
    m_riempimento = true;
    Txt[4]->setText(TestoGiorno(Oggi()));
    Txt[5]->setText(TestoMese(Oggi()));
    Txt[6]->setText(TestoAnno(Oggi()));
    for (int i = 0; i < 5; ++i)
        chkCol[std::size_t(i)]->setChecked(valoreIni(QStringLiteral("COL%1").arg(i)) == 1);
    // The balance the list is built with, kept apart from the radio buttons so that confermaLayout
    // can tell whether the choice has changed.
    m_saldoMemorizzato = valoreIni(QStringLiteral("SALDO")) == 1 ? 1 : 0;
    optSaldo[std::size_t(m_saldoMemorizzato)]->setChecked(true);
    // A value the screen never writes reads as the code order.
    const int sort = valoreIni(QStringLiteral("SORT"));
    const int scelta = sort >= 0 && sort <= 2 ? sort : 0;
    optSort[std::size_t(scelta)]->setChecked(true);
    // The third choice sorts on grid column 5, the date of the latest visit, which follows the
    // five columns of client data. It starts descending, so the most recent visits come first; the
    // other two start ascending.
    m_colonnaOrd = scelta == 2 ? 5 : scelta;
    m_crescente = scelta != 2;
    m_riempimento = false;
    try {
        const int massime = visite::VisiteMassime(gDbVisite);
        // At least one group of visit columns, at most what the table can hold. The same number
        // shapes the work table here, the grid columns through opzioni and the loop over UvData
        // fields in RiempiGriglia, so it must not change between them.
        m_gruppi = std::clamp(massime, 1, visite::kMaxGruppiVisite);
        visite::CreaUltVisite(gDbWork, m_gruppi);
        // Beyond what the table holds the oldest visits are left out: said, not hidden.
        if (massime > m_gruppi)
            MostraAvviso({QStringLiteral("ALCUNI CLIENTI HANNO PIU' DI %1 VISITE: L'ELENCO MOSTRA LE %1 "
                                         "PIU' RECENTI DI OGNUNO")
                              .arg(m_gruppi),
                          vb::vbExclamation,
                          {}});
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, {}});
    }
    // After m_gruppi is settled, because the number of columns depends on it.
    IntestaGriglia();
}

void EleVisit::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    massimizza();
    // The flag limits this first layout to one run; later changes of size come through
    // resizeEvent.
    if (m_caricata) return;
    m_caricata = true;
    disponi();
}

// Reads the widgets at the moment of the call and stores nothing, so a tick changed since the last
// build is already in the result. Callers that need one consistent set take it once.
visite::OpzioniElenco EleVisit::opzioni() const
{
    visite::OpzioniElenco o;
    o.nonVisitati = chkNonVisitati->isChecked();
    o.chiusi = chkChiusi->isChecked();
    o.indirizzo = chkCol[0]->isChecked();
    o.cap = chkCol[1]->isChecked();
    o.localita = chkCol[2]->isChecked();
    o.ass = chkCol[3]->isChecked();
    o.tir = chkCol[4]->isChecked();
    o.saldoAttuale = optSaldo[1]->isChecked();
    o.gruppi = m_gruppi;
    return o;
}

void EleVisit::IntestaGriglia()
{
    const visite::OpzioniElenco o = opzioni();
    setWindowTitle(visite::TitoloElenco(o));
    const auto colonne = visite::ColonneElenco(o);
    // The fixed columns are released before the count changes and set again at the end, once the
    // new columns exist.
    Grid1->setFixedCols(0);
    Grid1->setCols(int(colonne.size()));
    for (int c = 0; c < int(colonne.size()); ++c) {
        const auto &k = colonne[std::size_t(c)];
        Grid1->setTextMatrix(0, c, k.titolo);
        Grid1->setColWidth(c, k.larghezza);
        if (k.allineamento != visite::AllineaPredefinito) Grid1->setColAlignment(c, k.allineamento);
    }
    // Comes after the default widths, so that those the user saved replace them; the loop below
    // then takes back the columns where the saved width must not count.
    CaricaLayoutFlex(*Grid1, QStringLiteral("EleVisit"), 0);
    // The saved widths hold for the first columns only, and never bring back a column not shown.
    for (int c = 0; c < int(colonne.size()); ++c)
        if (c >= visite::kColonneConLayout || colonne[std::size_t(c)].larghezza == 1)
            Grid1->setColWidth(c, colonne[std::size_t(c)].larghezza);
    Grid1->setFixedCols(2);
    AllargaColonne();
}

// Called for the headings alone and again after the rows are in, since the longest text may be in
// either.
void EleVisit::AllargaColonne()
{
    // Name, address and locality are the texts.
    for (int c = 0; c < Grid1->Cols(); ++c)
        if (c != 1 && c != 2 && c != 4) Grid1->widenToText(c);
}

// Needs m_periodo as left by LeggiPeriodo: it does not look at the boxes. The table is built first
// and then shown through RiempiGriglia, in the sort order in force.
void EleVisit::CaricaUltVisite()
{
    const Clessidra clessidra;
    visite::OpzioniUltVisite u;
    u.work = gDbWork;
    u.tabMovimenti = gTabMovimenti;
    u.nonVisitati = chkNonVisitati->isChecked();
    u.chiusi = chkChiusi->isChecked();
    u.saldoAttuale = optSaldo[1]->isChecked();
    u.marriage = chkMarry->isChecked();
    u.dal = m_periodo.dal;
    u.al = m_periodo.al;
    u.gruppi = m_gruppi;
    u.parametri = gParametri;
    try {
        const visite::EsitoUltVisite esito =
            visite::CaricaUltVisite(u, static_cast<std::int32_t>(Oggi().day()));
        // Errors collected in the result are shown and the list is filled all the same; a raised
        // error ends the build before the grid is touched.
        if (!esito.errori.isEmpty()) MostraAvviso({esito.messaggio(), vb::vbExclamation, {}});
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, {}});
        return;
    }
    // Set only after a build that did not raise, so after a failed one the recorded period is
    // still that of the last successful build.
    m_periodoElenco = m_periodo;
    RiempiGriglia();
}

void EleVisit::RiempiGriglia()
{
    const Clessidra clessidra;
    // Stays hidden until the rows are in. If the query cannot be opened the method returns with
    // the grid hidden and blank.
    Grid1->hide();
    Grid1->setRows(2);
    for (int c = 0; c < Grid1->Cols(); ++c)
        Grid1->setTextMatrix(1, c, QString());
    const visite::OpzioniElenco o = opzioni();
    const QString sql =
        QStringLiteral("SELECT * FROM UltVisite") + visite::OrdineElenco(o, m_colonnaOrd, m_crescente);
    std::optional<dao::Cursor> r;
    try {
        r.emplace(gDbWork.openCursor(sql));
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbOKOnly, {}});
        return;
    }
    // The columns must be in place before the rows, whose cells are added by position.
    IntestaGriglia();
    int righe = 0;
    const auto indice = [&r](const QString &nome) { return r->fieldIndex(nome); };
    for (; !r->eof(); r->moveNext()) {
        const auto numero = [&](const QString &nome) { return campi::numero(r->field(indice(nome))); };
        const auto testo = [&](const QString &nome) {
            const dao::Value v = r->field(indice(nome));
            return v.isNull() ? QString() : v.toString();
        };
        // The cells must follow the order of ColonneElenco: the client's five, then a date and a
        // figures cell for each group, the number of visits and the total. The list of clients not
        // visited skips the groups and the number. The code is written as a plain integer because
        // clickGriglia reads it back from the text.
        QStringList celle{
            QString::number(static_cast<long long>(std::floor(numero(QStringLiteral("UvCodice"))))),
            testo(QStringLiteral("UvNome")), testo(QStringLiteral("UvIndirizzo")),
            testo(QStringLiteral("UvCAP")), testo(QStringLiteral("UvLocalita"))};
        if (!o.nonVisitati) {
            for (int n = 1; n <= m_gruppi; ++n) {
                const double data = numero(QStringLiteral("UvData%1").arg(n));
                // A date of 0 means no visit in that group and gives an empty cell; floor drops
                // any time of day.
                celle << (data > 0 ? vb::Format(vb::Date(std::floor(data)), QStringLiteral("dd/mm/yy"))
                                   : QString());
                celle << visite::CellaCifre(o, numero(QStringLiteral("UvSaldo%1").arg(n)),
                                            numero(QStringLiteral("UvAss%1").arg(n)),
                                            numero(QStringLiteral("UvTir%1").arg(n)));
            }
            celle << AllineaDestra(vb::Variant(testo(QStringLiteral("UvNumVis"))), 4);
        }
        celle << cifra(numero(QStringLiteral("UvSaldoTot")), 14);
        Grid1->AddItem(celle.join(QLatin1Char('\t')));
        ++righe;
    }
    // Rows were added below the blank one, which goes now. With no rows it stays, and clickGriglia
    // and StampaElenco recognise it by its empty code.
    if (righe > 0) Grid1->RemoveItem(1);
    AllargaColonne();
    Command1[Stampa]->setVisible(righe > 0);
    CmdExcel->setVisible(righe > 0);
    Grid1->show();
}

void EleVisit::clickGriglia(Qt::MouseButton bottone, int xTwips, int yTwips)
{
    // The press arrives in twips; columnHit takes them as they are, while rowAt works in pixels
    // and needs the conversion.
    const int colonna = Grid1->columnHit(xTwips).col;
    const int riga = Grid1->rowAt(forms::twipsToPixels(yTwips, Grid1));
    if (colonna < 0 || riga < 0) return;
    if (riga >= Grid1->FixedRows()) {
        bool numero = false;
        const long long codice = Grid1->TextMatrix(riga, 0).trimmed().toLongLong(&numero);
        // The blank row of an empty list.
        if (!numero) return;
        // Makes the clicked row the current client before a screen is opened. The column then
        // chooses the screen: 0 and 1 the situation, 2 to 4 the client's data, the others his
        // visits.
        gCodCliente = static_cast<std::int32_t>(codice);
        if (colonna <= 1) {
            // The list holds no extract of the row's client: the situation extracts him itself.
            PassaggioSitCliente p;
            p.cliente = gCodCliente;
            ApriSitCliente(p, this);
        } else if (colonna <= 4) {
            MostraModale(Schermo::GesCliC, this);
            // A positive count on return means data shown in the list may have changed, so it is
            // built again; clearing the count keeps the next opening from seeing an old one.
            if (gDatiModificati > 0) CaricaUltVisite();
            gDatiModificati = 0;
        } else {
            try {
                LeggiCliente(gCodCliente, {});
            } catch (const vb::Error &e) {
                // The failure is shown, and the visits screen is opened all the same.
                MostraAvviso({e.text(), vb::vbExclamation, {}});
            }
            // Cleared before the call so that a positive value can only have been set during it,
            // and again afterwards so that lasciato does not take it for a pending box error.
            gParametro = 0;
            MostraModale(Schermo::GesVisit, this);
            if (gParametro > 0) CaricaUltVisite();
            gParametro = 0;
        }
        return;
    }
    if (!visite::ColonnaOrdinabile(colonna, Grid1->Cols())) return;
    // Near a column's edges the press resizes the column instead.
    const std::vector<ColonnaFlex> intestazione{
        {double(Grid1->ColPos(colonna)), double(Grid1->ColWidth(colonna))}};
    if (!ClickIntestazioneFlex(1, intestazione, xTwips, 0)) return;
    m_colonnaOrd = colonna;
    // The left button sorts ascending, any other descending. UltVisite already holds the data, so
    // the rows are just read again in the new order.
    m_crescente = bottone == Qt::LeftButton;
    RiempiGriglia();
}

// Moves from the boxes numbered 1 to 6 to positions 0 to 5, the form the visite functions take.
visite::CasellePeriodo EleVisit::caselle() const
{
    visite::CasellePeriodo c;
    for (int i = 1; i <= 6; ++i)
        c[std::size_t(i - 1)] = Txt[std::size_t(i)]->text();
    return c;
}

void EleVisit::LeggiPeriodo()
{
    m_periodo = visite::LeggiPeriodo(caselle(), static_cast<std::int32_t>(Oggi().day()));
}

void EleVisit::lasciato(int indice)
{
    // An error is already pending. Sending the focus back makes another box lose it, and without
    // this test that box would report an error of its own; eventFilter clears the value when a box
    // receives the focus.
    if (gParametro > 0) return;
    m_riempimento = true;
    LeggiPeriodo();
    gParametro = std::int16_t(visite::ControllaCampo(caselle(), indice));
    m_riempimento = false;
    if (gParametro == 0) return;
    segnalaCampo(gParametro);
}

bool EleVisit::periodoControllato()
{
    // First the check of the box being left, if one is due; its refusal stops the action here.
    if (!StatoCaselle::di(this)->controllaOra()) return false;
    // The not-visited list has no period.
    if (chkNonVisitati->isChecked()) return true;
    // Every box, whatever the focus did: the act works on the period they show.
    for (int i = 1; i <= 6; ++i)
        if (const int errore = visite::ControllaCampo(caselle(), i)) {
            // The first wrong box is reported and the rest are not looked at, so the user gets one
            // message at a time. m_periodo keeps its last accepted value.
            segnalaCampo(errore);
            return false;
        }
    LeggiPeriodo();
    return true;
}

// For print and export: beyond accepting the boxes, it makes sure that the table matches them.
// With a list built up to one date and boxes showing another, the list is rebuilt first. The list
// of clients not visited is never rebuilt here, as it has no period.
bool EleVisit::elencoDelPeriodo()
{
    if (!periodoControllato()) return false;
    // A list built for another period is built again before it goes out under this one's heading.
    if (!chkNonVisitati->isChecked() &&
        (m_periodoElenco.dal != m_periodo.dal || m_periodoElenco.al != m_periodo.al))
        CaricaUltVisite();
    return true;
}

void EleVisit::segnalaCampo(int errore)
{
    gMessaggio = visite::MessaggioCampo(errore);
    // From here gParametro holds a box number, not the error number: the box that gets the focus
    // back, used at once as an index into Txt.
    gParametro = std::int16_t(visite::CampoDopoErrore(errore));
    m_campoCorrente = gParametro;
    erroreCampo(errore, gMessaggio, Txt[std::size_t(gParametro)]);
}

void EleVisit::scegliData(int i)
{
    gTipoPeriodo = -99;
    // The calendar opens on the date in the boxes if they hold a valid one, otherwise on today.
    const auto giorno = visite::DataCaselle(caselle(), i);
    const vb::Date iniziale = giorno ? vb::Date(static_cast<double>(*giorno)) : Oggi();
    const auto scelta = ScegliDataSemplice(iniziale);
    gTipoPeriodoUltimo = gTipoPeriodo;
    // Cancelled: boxes and period stay as they were.
    if (!scelta) return;
    m_riempimento = true;
    (i == 0 ? m_periodo.dal : m_periodo.al) = static_cast<std::int32_t>(scelta->day());
    // With i at 0 this fills boxes 1 to 3, with 1 boxes 4 to 6. The list is not rebuilt here;
    // print and export notice that its period no longer matches.
    Txt[std::size_t(3 * i + 1)]->setText(TestoGiorno(*scelta));
    Txt[std::size_t(3 * i + 2)]->setText(TestoMese(*scelta));
    Txt[std::size_t(3 * i + 3)]->setText(TestoAnno(*scelta));
    m_riempimento = false;
}

void EleVisit::confermaLayout()
{
    // A new balance builds the list again: on the period the boxes show, or not at all.
    const int nuovoSaldo = optSaldo[0]->isChecked() ? 0 : 1;
    // Refused before anything is stored: the panel stays open and the settings file is unchanged.
    if (nuovoSaldo != m_saldoMemorizzato && !periodoControllato()) return;
    pctLayOut->hide();
    for (int i = 0; i < 5; ++i)
        ScriviIni(gPathIni, kSezione, QStringLiteral("COL%1").arg(i),
                  chkCol[std::size_t(i)]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    for (int i = 0; i < 3; ++i)
        if (optSort[std::size_t(i)]->isChecked())
            ScriviIni(gPathIni, kSezione, QStringLiteral("SORT"), QString::number(i));
    IntestaGriglia();
    const int saldo = optSaldo[0]->isChecked() ? 0 : 1;
    ScriviIni(gPathIni, kSezione, QStringLiteral("SALDO"), QString::number(saldo));
    // The balance is worked out while the table is built, so a new choice needs a full build; the
    // other choices do not start one.
    if (saldo != m_saldoMemorizzato) {
        m_saldoMemorizzato = saldo;
        CaricaUltVisite();
    }
}

void EleVisit::StampaElenco()
{
    gParametro = 0;
    // Only the heading or the blank row of an empty list: nothing to print.
    if (Grid1->Rows() < 2 || Grid1->TextMatrix(1, 0).trimmed().isEmpty()) return;
    DatiStampaEleVisit d;
    d.work = gDbWork;
    d.opzioni = opzioni();
    // The printout reads the same table with the same options and order as the grid, so it comes
    // out in the sequence on the screen.
    d.ordine = visite::OrdineElenco(d.opzioni, m_colonnaOrd, m_crescente);
    d.dal = m_periodo.dal;
    d.al = m_periodo.al;
    StampaRoutine(RoutineEleVisit(d), this);
}

void EleVisit::vaiA(int indice)
{
    // Under the layout panel the boxes take no focus (the panel keeps the screen's controls while it
    // shows): the current box and the focus stay.
    if (indice < 1 || indice > 6 || !Txt[std::size_t(indice)]->isEnabled()) return;
    m_campoCorrente = indice;
    Txt[std::size_t(indice)]->setFocus(Qt::OtherFocusReason);
    // The whole text is selected, so typing replaces the old value.
    Txt[std::size_t(indice)]->selectAll();
}

void EleVisit::impostaTasti()
{
    // While the period boxes are shown, whatever has the focus; the arrows and Enter once a date
    // box has had it.
    TastiDelloSchermo &t = tastiDelloSchermo();
    // The conditions are functions, so they are judged when a key is pressed and follow the period
    // frame as it is shown and hidden.
    const auto periodo = [this] { return Frame1->isVisible(); };
    const auto conCasella = [this] { return Frame1->isVisible() && m_campoCorrente != 0; };
    t.aggiungi(kTastoHome, QStringLiteral("il periodo mostrato"), periodo, [this] { vaiA(1); });
    t.aggiungiDalFuoco(
        kTastoInvio, QStringLiteral("l'anno finale entrato per ultimo"),
        [this, conCasella] { return conCasella() && m_campoCorrente == 6; },
        // On as Tab from the control that has the focus, which may be a button after the box.
        [this] { ProssimoCampoDalFuoco(this, Txt[6]); });
    t.aggiungi(kTastoInvio, QStringLiteral("un'altra casella entrata per ultima"), conCasella,
               [this] { vaiA(visite::CampoSuccessivo(m_campoCorrente)); });
    t.aggiungi(kTastoGiu, QStringLiteral("una casella entrata per ultima"), conCasella,
               [this] { vaiA(visite::CampoSuccessivo(m_campoCorrente)); });
    t.aggiungi(kTastoSu, QStringLiteral("una casella entrata per ultima"), conCasella,
               [this] { vaiA(visite::CampoPrecedente(m_campoCorrente)); });
}

bool EleVisit::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 6; ++i)
            if (oggetto == Txt[std::size_t(i)]) {
                // A box that receives the focus starts without a pending error, so its check runs
                // when it is left.
                gParametro = 0;
                m_campoCorrente = i;
            }
    } else if (evento->type() == QEvent::MouseMove || evento->type() == QEvent::Enter) {
        QPoint punto;
        // An Enter event is not a QMouseEvent and must not be cast to one; for it the point stays
        // at 0, 0.
        if (evento->type() == QEvent::MouseMove)
            punto = static_cast<QMouseEvent *>(evento)->position().toPoint();
        suggerimento(oggetto, punto);
    }
    // The events seen here are not consumed: they go on to the base class.
    return Schermata::eventFilter(oggetto, evento);
}

void EleVisit::suggerimento(QObject *oggetto, QPoint punto)
{
    if (oggetto == Command1[Uscita])
        LbMsg->setText(QStringLiteral("Click sul bottone per uscire dall'elenco delle visite"));
    else if (oggetto == Command1[Estrai])
        LbMsg->setText(QStringLiteral("Click sul bottone per aggiornare l'elenco delle visite"));
    else if (oggetto == Command1[Stampa])
        LbMsg->setText(QStringLiteral("Click sul bottone per stampare l'elenco a video"));
    else if (oggetto == this || oggetto == LbMsg)
        LbMsg->clear();
    else if (oggetto == Grid1->viewport()) {
        LbMsg->clear();
        if (Grid1->Rows() < 3) return;
        const int colonna = Grid1->colAt(punto.x());
        const int riga = Grid1->rowAt(punto.y());
        if (colonna < 0) return;
        if (riga == 0) {
            // The first five columns can be sorted, and in the list with visits also the sixth,
            // the latest date.
            if (colonna < (chkNonVisitati->isChecked() ? 5 : 6))
                LbMsg->setText(QStringLiteral("Ordinamento colonna: Sx=Crescente, Dx=Decrescente"));
        } else if (colonna < 2) {
            LbMsg->setText(QStringLiteral("Click per situazione del cliente "));
        } else if (colonna < 5) {
            LbMsg->setText(QStringLiteral("Click per dati anagrafici del cliente "));
        } else {
            LbMsg->setText(QStringLiteral("Click per modificare le visite del cliente "));
        }
    }
}

void EleVisit::disponi()
{
    // Positions are in twips, so the window's pixels are converted first.
    const int largo = static_cast<int>(forms::pixelsToTwips(width(), this));
    const int alto = static_cast<int>(forms::pixelsToTwips(height(), this));
    for (int i = 0; i < 4; ++i)
        forms::placeTwips(*Command1[std::size_t(i)], 120 + i * 1250, 660, 1200, 375);
    forms::placeTwips(*CmdExcel, 120 + 4 * 1250, 660, 700, 375);
    // The grid takes the height left between the buttons and the message bar. A window 4200 high
    // gives 4200 - 1100 - 330 - 40 = 2730, and 300 is the least it can get.
    forms::placeTwips(*Grid1, 0, kCimaGriglia, largo, std::max(300, alto - kCimaGriglia - kBarra - 40));
    forms::placeTwips(*LbMsg, 0, alto - kBarra, largo, kBarra);
}

void EleVisit::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    // A minimised window has no useful size, so the last layout is kept.
    if (!isMinimized()) disponi();
}

void EleVisit::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    const ScritturaIniUnica unaScrittura;
    try {
        SalvaLayoutFlex(*Grid1, QStringLiteral("EleVisit"), 0);
    } catch (const vb::Error &e) {
        // A failure to save the column widths is shown but does not keep the screen open.
        MostraAvviso({e.text(), vb::vbExclamation, {}});
    }
    Schermata::done(risultato);
}

} // namespace nivaro
