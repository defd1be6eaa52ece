/*
 * Builds the window where a client's limits are edited and keeps it in step with the data: a grid
 * each for the total, the groups and the mandates, all reading work tables. The constructor only
 * creates the controls; the first show fills them from the ini settings and from the client and
 * period left in global variables. From then on an extraction of movements followed by a
 * computation refreshes the grids, whether the trigger is the opening, a new list type or an
 * activation that finds the data-changed flag raised. Edits pass through a hook on each grid's
 * model, which fills in defaults and remembers the old and new value of each changed limit. The
 * drawing code then measures the columns to size the grids and place the titles.
 */
#include "personalisation/PersPort.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "personalisation/ColonnePersPort.h"
#include "personalisation/engine/PortafoglioLimiti.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/Datario.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioSitCliente.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/SoloTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace nivaro
{

using namespace personalizzazione;

namespace
{

// A group colour drawn as text on the white rows: a light one (yellow, silver) is taken down to a
// darker shade of the same hue, so that the row stays readable.
QColor TestoSuBianco(QColor colore)
{
    // Perceived brightness, from 0 to 1, with green weighing most. Pure yellow gives 0.2126 +
    // 0.7152 = 0.9278, above 0.6, and becomes the dark olive (128,128,0); pure red gives 0.2126
    // and stays as it is. A grey has no hue, which Qt reports as -1 and accepts back, so silver
    // turns into a dark grey.
    const double luce = 0.2126 * colore.redF() + 0.7152 * colore.greenF() + 0.0722 * colore.blueF();
    if (luce > 0.6) colore.setHslF(colore.hslHueF(), colore.hslSaturationF(), 0.25);
    return colore;
}

// A limit's value as compared: none when empty.
std::optional<double> valoreLimite(const vb::Variant &v)
{
    // Null and empty both count as no limit. A zero is a real value and must not fall in here.
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return v.toDouble();
}

// Compares as numbers, not as text: two missing values are equal, while a missing one and a zero
// differ.
bool stessoValore(const vb::Variant &a, const vb::Variant &b)
{
    return valoreLimite(a) == valoreLimite(b);
}

} // namespace

// Reads no client data: that waits for the first showEvent, which calls carica(). The controls
// must exist before that, because carica() writes to them without checking.
PersPort::PersPort(QWidget *parent) : Schermata(QStringLiteral("PersPort"), parent)
{
    impostaPiazzamento(Piazzamento::Libera);
    impostaPrefissoErrore(QStringLiteral("NIVARO - ERRORE N. "));
    impostaDimensioneMinima(9000, 4500);
    costruisci();
    impostaTasti();
}

PersPort::~PersPort() = default;

// Any value other than zero selects the return mode. The grids choose their columns by it once,
// when they are built, whereas the tips and titles ask again each time they are needed.
bool PersPort::modoRendimento()
{
    return gPersonalizzazione != 0;
}

// Creates the controls in an order that matters: the menu bar before its entries, the boxes before
// the rows that hold them, and Picture1 before the grids, which are its children.
void PersPort::costruisci()
{
    auto *principale = new QVBoxLayout(this);
    principale->setContentsMargins(4, 0, 4, 4);
    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    principale->setMenuBar(menu);
    costruisciMenu();

    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSizeF(9.75);
    // Indexed by box number, so slot 0 is a filler: code, name, then day, month and year of the
    // start and of the end.
    const int lunghezze[] = {0, kCifreCodiceCliente, 35, 2, 2, 4, 2, 2, 4};
    for (int i = 1; i <= 8; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setMaxLength(lunghezze[i]);
        box->setFont(fisso);
        // The name box shows 28 characters of its 35; the text scrolls.
        const int visibili = i == 2 ? 28 : lunghezze[i] + 2;
        // Measured after the font is set, since the width depends on it. Two characters beyond the
        // text leave some air: a day box of 2 digits is as wide as 4 zeros.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(visibili, QLatin1Char('0'))));
        Txt[std::size_t(i)] = box;
        CampoTesto *campo = CampoTesto::applica(box, i == 2 ? Filtro::Maiuscole : Filtro::Cifre);
        campo->impostaInvioAvanza(false);
        campo->impostaControlloUscita([this, i] { campoUscito(i); });
        box->installEventFilter(this);
    }
    CampoTesto::di(Txt[1])->impostaRicerca([this] { RicercaCampo(); });
    // A name written by the screen shows from its start, also when the focus is already in its box
    // (the client's code left by Tab): its padded 35 characters would show only their end. A name
    // the user is typing keeps his cursor.
    connect(Txt[2], &QLineEdit::textChanged, this, [this] {
        // Text set by the program clears Qt's modified flag and typing raises it, which is how the
        // two cases are told apart.
        if (!Txt[2]->isModified()) Txt[2]->setCursorPosition(0);
    });

    for (int i = 0; i < 2; ++i) {
        cmdData[std::size_t(i)] = new QPushButton(QStringLiteral(">"), this);
        cmdData[std::size_t(i)]->setObjectName(QStringLiteral("cmdData%1").arg(i));
        cmdData[std::size_t(i)]->setFixedWidth(
            cmdData[std::size_t(i)]->fontMetrics().horizontalAdvance(QStringLiteral(">>>>")));
        SegnaSenzaControllo(cmdData[std::size_t(i)]);
        SegnaSoloTab(cmdData[std::size_t(i)]);
        connect(cmdData[std::size_t(i)], &QPushButton::clicked, this, [this, i] { SceltaData(i); });
    }
    chkMarry = new QCheckBox(QStringLiteral("marriage"), this);
    chkMarry->setObjectName(QStringLiteral("chkMarry"));
    // Connected to clicked, which setChecked() does not emit: carica() can set the box without
    // running the handler.
    connect(chkMarry, &QCheckBox::clicked, this, &PersPort::chkMarry_Click);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    Combo1->installEventFilter(this);
    // The activated signal comes from the user's choice alone, so the setCurrentIndex() in
    // carica() does not start a recalculation.
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });

    Picture3 = new QWidget(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    auto *nav = new QHBoxLayout(Picture3);
    nav->setContentsMargins(0, 0, 0, 0);
    // Each entry points at the member that will hold its button, so one loop can create all four;
    // dir is what MuoviCliente() receives as the direction.
    const struct {
        QToolButton **b;
        const char *nome, *testo, *tip;
        QChar dir;
    } frecce[] = {
        {&imgPrimo, "imgPrimo", "|<", "Al primo Clinete della lista", QLatin1Char('P')},
        {&imgLeft, "imgLeft", "<", "Al Clinete precedente", QLatin1Char('-')},
        {&imgRight, "imgRight", ">", "Al Clinete successivo", QLatin1Char('+')},
        {&imgUltimo, "imgUltimo", ">|", "All'ultimo Clinete della lista", QLatin1Char('U')},
    };
    for (int k = 0; k < 4; ++k) {
        auto *b = new QToolButton(Picture3);
        b->setObjectName(QString::fromLatin1(frecce[k].nome));
        b->setText(QString::fromLatin1(frecce[k].testo));
        b->setToolTip(QString::fromLatin1(frecce[k].tip));
        b->setFocusPolicy(Qt::NoFocus);
        // A move through the list: a code typed in the box is neither checked on the way nor
        // where the move starts.
        SenzaClienteDigitato(b);
        // Copied to a local for the lambda to capture by value: the table is gone by the time the
        // button is clicked.
        const QChar dir = frecce[k].dir;
        connect(b, &QToolButton::clicked, this, [this, dir] {
            mSaltaControllo = true;
            MuoviCliente(dir);
            // The images take no focus: no box was left for them, whether a box or another control
            // has it, and a code typed in a box afterwards is checked when that box is left.
            mSaltaControllo = false;
        });
        *frecce[k].b = b;
        // The position and the total go in just before the third button, giving the order |< < 0 /
        // 0 > >|.
        if (k == 2) {
            LbRec[0] = new QLabel(QStringLiteral("0"), Picture3);
            LbRec[0]->setObjectName(QStringLiteral("LbRec0"));
            nav->addWidget(LbRec[0]);
            nav->addWidget(new QLabel(QStringLiteral("/"), Picture3));
            LbRec[1] = new QLabel(QStringLiteral("0"), Picture3);
            LbRec[1]->setObjectName(QStringLiteral("LbRec1"));
            nav->addWidget(LbRec[1]);
        }
        nav->addWidget(b);
    }
    nav->insertWidget(0, imgLeft);
    nav->insertWidget(0, imgPrimo);

    // The index is the button's identity for Command1_Click() and for the code that shows and
    // hides them; on the row they stand in the opposite order, with the exit last.
    const char *didascalie[] = {"&USCITA", "&RIPRISTINA", "&CONFERMA"};
    for (int i = 0; i < 3; ++i) {
        Command1[std::size_t(i)] = new QPushButton(QString::fromLatin1(didascalie[i]), this);
        Command1[std::size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        SegnaSenzaControllo(Command1[std::size_t(i)]);
        // Storing the limits needs the client the boxes show; the other buttons act as they are.
        if (i == 2)
            azioneCliente(Command1[std::size_t(i)], [this, i] { Command1_Click(i); });
        else
            connect(Command1[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    impostaBottoneUscita(Command1[0]);

    lbUltData = new QLabel(this);
    lbUltData->setObjectName(QStringLiteral("lbUltData"));
    // A narrow window cuts the date rather than pushing the buttons out of sight.
    lbUltData->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    MsgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    QFont grassetto = MsgAspetta->font();
    grassetto.setBold(true);
    grassetto.setItalic(true);
    grassetto.setPointSize(12);
    MsgAspetta->setFont(grassetto);
    MsgAspetta->setAlignment(Qt::AlignCenter);

    auto *riga1 = new QHBoxLayout;
    riga1->setSpacing(4);
    riga1->addWidget(new QLabel(QStringLiteral("Cliente"), this));
    riga1->addWidget(Txt[1]);
    riga1->addWidget(Txt[2]);
    riga1->addSpacing(8);
    riga1->addWidget(Picture3);
    riga1->addStretch(1);
    riga1->addWidget(Command1[2]);
    riga1->addWidget(Command1[1]);
    riga1->addWidget(Command1[0]);
    principale->addLayout(riga1);
    auto *riga2 = new QHBoxLayout;
    riga2->setSpacing(4);
    riga2->addWidget(new QLabel(QStringLiteral("Dal "), this));
    for (int i = 3; i <= 5; ++i)
        riga2->addWidget(Txt[std::size_t(i)]);
    riga2->addWidget(cmdData[0]);
    riga2->addSpacing(8);
    riga2->addWidget(new QLabel(QStringLiteral("al "), this));
    for (int i = 6; i <= 8; ++i)
        riga2->addWidget(Txt[std::size_t(i)]);
    riga2->addWidget(cmdData[1]);
    riga2->addSpacing(8);
    riga2->addWidget(chkMarry);
    riga2->addSpacing(8);
    riga2->addWidget(new QLabel(QStringLiteral("sul"), this));
    riga2->addWidget(Combo1);
    riga2->addSpacing(8);
    riga2->addWidget(lbUltData, 1);
    principale->addLayout(riga2);
    principale->addWidget(MsgAspetta);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // A plain widget does not paint its palette's window colour unless this is on, and the pale
    // yellow set below would not appear.
    Picture1->setAutoFillBackground(true);
    QPalette p = Picture1->palette();
    p.setColor(QPalette::Window, QColor(255, 255, 225));
    Picture1->setPalette(p);
    principale->addWidget(Picture1, 1);
    // Takes the height while the grids are hidden.
    principale->addStretch(0);
    costruisciGriglie();

    // Belongs to no layout: it floats over the other controls, above them because it is created
    // last, and resizeEvent() sets its width by hand.
    ListCli = new QListWidget(this);
    ListCli->setObjectName(QStringLiteral("ListCli"));
    ListCli->setFont(fisso);
    ListCli->hide();
    ListCli->installEventFilter(this);
    // Keys reach the list itself but mouse events reach its viewport, so the filter has to be on
    // both.
    ListCli->viewport()->installEventFilter(this);
    connect(ListCli, &QListWidget::itemDoubleClicked, this, [this] { Txt[1]->setFocus(); });
}

// Entries that work on the client in the boxes go through azioneCliente(); the others are
// connected directly and run whatever the boxes hold.
void PersPort::costruisciMenu()
{
    MuFine = menu->addAction(QStringLiteral("&Fine"));
    MuFine->setObjectName(QStringLiteral("MuFine"));
    connect(MuFine, &QAction::triggered, this, [this] { done(QDialog::Rejected); });
    MuElenco = menu->addAction(QStringLiteral("&Elenco"));
    MuElenco->setObjectName(QStringLiteral("MuElenco"));
    connect(MuElenco, &QAction::triggered, this, &PersPort::MostraListaClienti);
    QMenu *utilita = menu->addMenu(QStringLiteral("U&tilità"));
    utilita->setObjectName(QStringLiteral("MuUtilita"));
    MuStampa = utilita->addAction(QStringLiteral("&Stampa"));
    MuStampa->setObjectName(QStringLiteral("MuStampa"));
    azioneCliente(MuStampa, [this] { StampaPersonalizzazione(); });
    utilita->addSeparator();
    MuAnagrafica = utilita->addAction(QStringLiteral("&Gestione Anagrafica"));
    MuAnagrafica->setObjectName(QStringLiteral("MuAnagrafica"));
    MuAnagrafica->setShortcut(QKeySequence(Qt::Key_F9));
    MuSituazione = utilita->addAction(QStringLiteral("Situazione &Cliente"));
    MuSituazione->setObjectName(QStringLiteral("MuSituazione"));
    MuSituazione->setShortcut(QKeySequence(Qt::Key_F11));
    utilita->addSeparator();
    MuTipoElenco = utilita->addAction(QStringLiteral("&Tipo elenco"));
    MuTipoElenco->setObjectName(QStringLiteral("MuTipoElenco"));
    connect(MuTipoElenco, &QAction::triggered, this, [this] {
        // Another list type computes the grids again: typed limits are asked about first.
        if (!lasciaLimiti()) return;
        // The same global carries the request in and the answer out: the dialog is told which type
        // is being chosen, and a result of zero or less leaves the title, the movements and the
        // grids as they were.
        gParametro = kTipoEC;
        MostraModale(Schermo::GesTipEC, this);
        if (gParametro <= 0) return;
        gParametro = 0;
        // The title quotes the list type, so it has to be written again before the slower work
        // starts.
        Caption();
        // The period stays as it stands: only the extract follows the new list type.
        EstraiMovimenti();
        ElaboraPortafoglio();
    });
    utilita->addSeparator();
    MuCancel = utilita->addAction(QStringLiteral("&Cancella pers. cliente"));
    MuCancel->setObjectName(QStringLiteral("MuCancel"));
    connect(MuCancel, &QAction::triggered, this, &PersPort::CancellaPersCliente);
    MuAbout = menu->addAction(QStringLiteral("&?"));
    MuAbout->setObjectName(QStringLiteral("MuAbout"));
    connect(MuAbout, &QAction::triggered, this, [this] { MostraModale(Schermo::frmNivaro, this); });
    azioneCliente(MuAnagrafica, [this] {
        // The dialog finds its client through this global, so it is set right before opening; with
        // code 0 nothing opens.
        gCodCliente = clienteSchermo().codice;
        if (gCodCliente != 0) MostraModale(Schermo::GesCliC, this);
    });
    azioneCliente(MuSituazione, [this] {
        gCodCliente = clienteSchermo().codice;
        if (gCodCliente == 0) return;
        // The situation values the editor's own extract, lent with its stamp.
        PassaggioSitCliente p = PassaggioDelCliente(clienteSchermo());
        // The dates go along only when an extract is lent, because they describe the period of
        // that extract.
        if (!p.tabMovTemp.isEmpty()) {
            p.dataDal = mDataIniziale;
            p.dataAl = mDataFinale;
        }
        ApriSitCliente(p, this);
    });
    // The two keys answer only while the focus is inside this screen. With Qt's default
    // window-wide context, another screen in the same main window using the same key would make it
    // ambiguous, and neither action would run.
    for (QAction *a : {MuAnagrafica, MuSituazione})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Qt judges the context from the widgets an action has been added to, so being in the menu is
    // not enough: the screen itself must own them.
    addActions({MuAnagrafica, MuSituazione});
}

// Builds the three grids from top to bottom, each with its model and hooks, and opens their data.
// The models belong to the screen, so the plain pointers captured in the hooks stay valid as long
// as the hooks can be called.
void PersPort::costruisciGriglie()
{
    // The same threshold is used in adattaDescrizione(), which asks for the drawn width of the
    // description column: the two must stay equal or it would read the width of another column
    // set.
    const bool largo = gLarghezzaSchermo > 13000;
    auto *colonna = new QVBoxLayout(Picture1);
    colonna->setContentsMargins(2, 2, 2, 2);
    colonna->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        LbTitolo[std::size_t(i)] = new QLabel(Picture1);
        LbTitolo[std::size_t(i)]->setObjectName(QStringLiteral("LbTitolo%1").arg(i));
        LbTitolo[std::size_t(i)]->setAlignment(Qt::AlignCenter);
        QFont f = LbTitolo[std::size_t(i)]->font();
        f.setBold(true);
        LbTitolo[std::size_t(i)]->setFont(f);
        LbTitolo[std::size_t(i)]->setText(i % 2 == 0 ? QStringLiteral("PERFORMANCE")
                                                     : QStringLiteral("ALLOCATION"));
    }
    pctLine = new QFrame(Picture1);
    pctLine->setObjectName(QStringLiteral("pctLine"));
    pctLine->setStyleSheet(QStringLiteral("background: rgb(128,0,0);"));
    pctLine->setFixedWidth(2);

    // The titles are placed over the columns by Layout().
    const auto rigaTitoli = [&](QLabel *a, QLabel *b) {
        // A bare strip without a layout, which leaves the titles where Layout() puts them; a
        // layout would move them back at every resize.
        auto *r = new QWidget(Picture1);
        r->setFixedHeight(a->sizeHint().height() + 2);
        a->setParent(r);
        if (b) b->setParent(r);
        return r;
    };
    // Order on the screen only. The arrays of grids and models are indexed by the grid's own
    // constant, never by this position.
    const int ordine[] = {GrigliaTotale, GrigliaGruppi, GrigliaMandati};
    for (int k = 0; k < 3; ++k) {
        const int i = ordine[k];
        auto *g = new grid::DataGrid(Picture1);
        g->setObjectName(QStringLiteral("TDBGrid1_%1").arg(i));
        auto *m = new grid::DataGridModel(ColonnePersPort(i, modoRendimento(), largo), this);
        g->setModel(m);
        // A heading shows whole ("ADEG%", "pesoI %"): no column narrower than its caption.
        const QFontMetrics titolo(g->splitView(0)->horizontalHeader()->font());
        for (int c = 0; c < g->columnCount(); ++c) {
            // Caption width plus two digits of margin. At 96 dpi a twip is 1/15 of a pixel: a
            // column of 600 twips is 40 pixels, and if its caption needs 54 it grows to 810.
            // Rounding up keeps the conversion back from losing a pixel.
            const int serve = titolo.horizontalAdvance(g->columnCaption(c)) +
                              2 * titolo.horizontalAdvance(QLatin1Char('0'));
            if (g->columnVisible(c) && forms::twipsToPixels(g->columnWidth(c), g) < serve)
                g->setColumnWidth(c, int(std::ceil(forms::pixelsToTwips(serve, g))));
        }
        TDBGrid1[std::size_t(i)] = g;
        DataDB[std::size_t(i)] = m;
        if (i == GrigliaTotale) colonna->addWidget(rigaTitoli(LbTitolo[2], LbTitolo[1]));
        if (i == GrigliaMandati) colonna->addWidget(rigaTitoli(LbTitolo[0], LbTitolo[3]));
        // The mandates take the spare height; the other two grids get a fixed one from Layout().
        colonna->addWidget(g, i == GrigliaMandati ? 1 : 0);
        for (int s = 0; s < g->splitCount(); ++s) {
            g->splitView(s)->installEventFilter(this);
            g->splitView(s)->viewport()->installEventFilter(this);
        }

        // Runs before the new value is stored, so the model still returns the old one. It first
        // replaces a blank with the field's default, then records the change if there is one.
        m->setBeforeWrite([this, m](int row, int col, grid::RowValues &v) {
            const QString campo = m->column(col).field;
            const std::optional<double> difetto = DefaultLimite(campo);
            const vb::Variant nuovo = v.value(campo);
            // Spaces alone count as blank. A field without a default keeps its blank, which then
            // means no limit.
            if (difetto && (nuovo.isNull() || nuovo.isEmpty() || vb::Trim(nuovo.toString()).isEmpty()))
                v.set(campo, vb::Variant(*difetto));
            // Compared after the default has been put in: clearing a cell that already held its
            // default is no change, and neither shows the restore button nor leaves an entry.
            if (!stessoValore(v.value(campo), m->value(row, col))) {
                Command1[1]->show();
                // One entry per mandate and field. The separator is a control character, so the
                // two parts cannot run together into another pair's key, and lower case makes the
                // field's spelling irrelevant.
                const QString chiave = vb::Trim(m->field(row, QStringLiteral("WkMandato")).toString()) +
                                       QLatin1Char('\x1f') + campo.toLower();
                // An existing entry is left alone, so the first old value survives later edits: a
                // limit taken from 10 to 12 and then to 15 ends as the pair 10 and 15. Only the
                // second half is rewritten each time.
                const auto voce =
                    mLimitiScritti.try_emplace(chiave, valoreLimite(m->value(row, col)), std::nullopt).first;
                voce->second.second = valoreLimite(v.value(campo));
            }
            return grid::WriteCheck{};
        });
        // The total has no group and keeps the default colour; so does a row whose colour field
        // does not read as a whole number.
        m->setRowStyle([m, i](int row) {
            grid::CellStyle s;
            if (i == GrigliaTotale) return s;
            const vb::Variant c = m->field(row, QStringLiteral("WkColore"));
            const QString t = vb::Trim(c.toString());
            bool ok = false;
            const qint64 n = t.toLongLong(&ok);
            if (ok) s.fore = TestoSuBianco(ColoreVb(n));
            return s;
        });
        // Black is set from the eighth column on, except for wkpesosaldo; in the other cells no
        // text colour is given here.
        m->setCellStyle([m](int row, int col) {
            grid::CellStyle s;
            const QString campo = m->column(col).field.toLower();
            s.bold = campo == QLatin1String("wkdiffperc") || campo == QLatin1String("wkpesosaldo");
            if (col > 6 && campo != QLatin1String("wkpesosaldo")) s.fore = Qt::black;
            // A rate the solver could not find: an empty cell, flagged.
            if (campo == QLatin1String("wkdiffperc") && m->value(row, col).isNull())
                s.back = QColor(255, 200, 200);
            return s;
        });
        // The order of the tests matters: wkdiffperc also belongs to the amounts further down, so
        // its missing value has to be caught before them.
        m->setCellTip([m, i](int row, int col) -> QString {
            const QString campo = m->column(col).field.toLower();
            // The bold tags make the tip rich text, so the content is escaped: a description
            // containing & or < would otherwise be read as markup.
            const auto grassetto = [](const QString &t) {
                return QStringLiteral("<b>") + t.toHtmlEscaped() + QStringLiteral("</b>");
            };
            if (campo == QLatin1String("wkproddescr")) {
                if (i != GrigliaMandati) return grassetto(QStringLiteral(" Gruppo da personalizzare "));
                return grassetto(QLatin1Char(' ') + m->value(row, 0).toString() + QLatin1Char(' '));
            }
            if (campo == QLatin1String("wkdiffperc") && m->value(row, col).isNull())
                return grassetto(QStringLiteral(" Rendimento non calcolabile"));
            // Uses the text as displayed rather than the stored number.
            if (campo == QLatin1String("wkinveff") || campo == QLatin1String("wkdifferenza") ||
                campo == QLatin1String("wkdiffperc"))
                return grassetto(SuggerimentoImporto(m->data(m->index(row, col)).toString()));
            const QString t = SuggerimentoCampo(campo, modoRendimento());
            // An empty text must stay empty: wrapped in bold tags it would no longer be, and a
            // blank tip would pop up.
            return t.isEmpty() ? QString() : grassetto(t);
        });
        if (i == GrigliaMandati)
            connect(g, &grid::DataGrid::activated, this, [this](int riga, int) { doppioClickGriglia(riga); });
        // Caught grid by grid: a table that cannot be opened gives a message, and the remaining
        // grids are still built.
        try {
            m->open({gDbWork, SorgentePersPort(i), {}, {}, kTabLavoroEditore, {QStringLiteral("WkMandato")}});
        } catch (const std::exception &e) {
            forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, kTitoloErrore);
        }
    }
    colonna->addWidget(pctLine);
    pctLine->hide();
}

// ---- Opening, activation, the end ----
void PersPort::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    // Null when the screen is opened outside the main window's area, for example as a dialog; the
    // maximising and the filter then do not apply.
    auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (sub && !sub->isMaximized()) sub->showMaximized();
    // Show events come again whenever the window is hidden and shown, while the loading below must
    // happen once.
    if (mCaricata) return;
    mCaricata = true;
    // Inside the main window the activation reaches the frame, not the screen.
    if (sub) sub->installEventFilter(this);
    mInApertura = true;
    carica();
    mInApertura = false;
    // Called directly because event() ignores an activation that arrived before the screen was
    // marked as loaded.
    Attivazione();
    // Opened on the client of the command line (another screen's F3 for a client without limits):
    // his holdings at once, the limits to start from beside them; his boxes are closed to typing,
    // and the screen would show nothing under his name.
    if (gCodClienteCmd > 0 && !mSceltaLibera && vb::Val(Txt[1]->text()) > 0)
        QTimer::singleShot(0, this, [this] {
            // Runs at the next turn of the event loop, once the opening is complete. The screen is
            // the timer's context, so the call is dropped if it is destroyed first.
            EstraiMovimenti();
            ElaboraPortafoglio();
        });
}

void PersPort::Caption()
{
    setWindowTitle(QStringLiteral("PERSONALIZZAZIONE DEL PORTAFOGLIO") + QStringLiteral("   | Tipo: ") +
                   gTipoEC[kTipoEC]);
}

// Sets the starting state in one of two modes. Without a client in gCodCliente the user chooses
// freely and the settings come from the local ini; with one, his code, name and dates are written
// in and the choice is closed. The net or gross setting, the period and the titles are common to
// both.
void PersPort::carica()
{
    Caption();
    gTabMovTemp = kTabMovEditore;
    lbUltData->setText(QString());
    const bool titoli = gLarghezzaSchermo >= 10000;
    for (QLabel *l : LbTitolo)
        l->setVisible(titoli);
    ListCli->hide();
    Picture1->hide();
    MsgAspetta->hide();
    Command1[1]->hide();
    Command1[2]->hide();
    mNonPersonalizzato = false;
    gDatiModificati = 0;
    // Stays raised until the period is in place: the boxes are being filled by the program, not by
    // the user.
    mAggiornando = true;
    AzzeraCampi();
    if (gCodClienteCmd > 0) LeggiTestataCliente(gCodClienteCmd);
    if (gCodCliente < 1) {
        gMarriage =
            NumeroIni(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("sXcMarry"))) != 0;
        mSceltaLibera = true;
        mPercAss = gPercAss.text().isEmpty() ? QLatin1Char('I') : gPercAss.text().at(0);
        gTipoPeriodo = gTipoPeriodoUltimo;
        gAnnoPeriodo = gAnnoRendimento;
        gDataScelta = Oggi();
    } else {
        Txt[1]->setText(QString::number(gCodCliente));
        Txt[2]->setText(RileggiTestataCliente(gCodCliente));
        const vb::Date dal(static_cast<double>(gDataDal));
        const vb::Date al(static_cast<double>(gDataAl));
        ScriviTripla(Txt[3], Txt[4], Txt[5], dal);
        ScriviTripla(Txt[6], Txt[7], Txt[8], al);
        mSceltaLibera = false;
        for (QWidget *w :
             {static_cast<QWidget *>(Txt[1]), static_cast<QWidget *>(Txt[2]), static_cast<QWidget *>(Combo1)})
            w->setEnabled(false);
        Picture3->hide();
        const QString pa =
            vb::Trim(LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("PercAssC")));
        mPercAss = pa == QLatin1String("V") ? QLatin1Char('V') : QLatin1Char('I');
        // An end date of zero means none was handed over, and today takes its place.
        gDataScelta = gDataAl > 0 ? al : Oggi();
    }
    chkMarry->setChecked(gMarriage);
    const QString nl =
        vb::Trim(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("NettoLordo")));
    // The first letter decides, in either case: "netto" gives N and the first entry, "lordo" gives
    // L and the second. A missing setting counts as N, any other letter shows as gross.
    mNettoLordo = nl.isEmpty() ? QLatin1Char('N') : nl.at(0).toUpper();
    Combo1->setCurrentIndex(mNettoLordo == QLatin1Char('N') ? 0 : 1);
    // In either mode the period option fills the date boxes and locks them, up to today; free
    // dates keep the period handed over and leave the boxes open.
    ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], 1, long(Oggi().day()));
    mAggiornando = false;
    SvuotaLavoro();
    if (mSceltaLibera) CaricaClientiPersonalizzati();
    // Titles 0 and 2 are the ones over the performance columns; 1 and 3 keep the text they were
    // built with.
    for (int i = 0; i < 4; i += 2)
        LbTitolo[std::size_t(i)]->setText(modoRendimento() ? QStringLiteral("RENDIM. MEDIO ANNUO")
                                                           : QStringLiteral("PERFORMANCE ASSOLUTA"));
    Layout();
    if (Txt[1]->isEnabled() && mSceltaLibera) Txt[1]->setFocus();
}

// The base class handles the event first, and its result is returned unchanged. Activations before
// the first show are ignored, as there is nothing loaded to refresh.
bool PersPort::event(QEvent *evento)
{
    const bool r = Schermata::event(evento);
    if (evento->type() == QEvent::WindowActivate && mCaricata) Attivazione();
    return r;
}

// Brings the screen up to date whenever it comes to the front. The closing of the client's
// controls is applied again each time, since it costs nothing when already done.
void PersPort::Attivazione()
{
    if (!mSceltaLibera) {
        Txt[1]->setEnabled(false);
        Txt[2]->setEnabled(false);
        Combo1->setEnabled(false);
        Picture3->hide();
    }
    if (gDatiModificati != 0) {
        // Lowered before the work: a message box closed on the way activates the window again, and
        // with the flag still up the whole computation would start a second time.
        gDatiModificati = 0;
        LeggiPeriodo();
        // A client handed over and not computed yet: his movements first, not another's left in
        // the table.
        if (!mMovimentiEstratti && clienteSchermo().codice > 0) EstraiMovimenti();
        ElaboraPortafoglio();
    }
    if (gCodClienteCmd > 0) {
        MuSituazione->setVisible(false);
        MuElenco->setVisible(false);
    }
}

void PersPort::adattaDescrizione()
{
    // The three grids give their description column one width, so that their columns stay one
    // under the other; on a narrow display it gives up what its texts do not need, never more.
    for (const grid::DataGrid *g : TDBGrid1)
        if (!g) return;
    // The description's position, the same in the three grids.
    constexpr int kDescrizione = 2;
    const QTableView *totale = TDBGrid1[GrigliaTotale]->splitView(0);
    int serve = 0;
    // The widest text over all rows of all three grids, captions included, as the shared width has
    // to suit every one of them.
    for (const grid::DataGrid *g : TDBGrid1) {
        const QTableView *v = g->splitView(0);
        const QFontMetrics metriche(v->font());
        for (int r = 0; r < v->model()->rowCount(); ++r)
            serve = std::max(serve, metriche.horizontalAdvance(
                                        v->model()->index(r, kDescrizione).data().toString().trimmed()));
        serve = std::max(serve, metriche.horizontalAdvance(g->columnCaption(kDescrizione)));
    }
    serve += 2 * QFontMetrics(totale->font()).horizontalAdvance(QLatin1Char('0'));
    int altre = 0;
    for (int c = 0; c < TDBGrid1[GrigliaTotale]->columnCount(); ++c)
        if (c != kDescrizione && !totale->isColumnHidden(c)) altre += totale->columnWidth(c);
    // The width from the column definitions, not the grid's current one, which an earlier call may
    // have narrowed; otherwise the column could never grow back.
    const int disegnata = forms::twipsToPixels(
        ColonnePersPort(GrigliaTotale, modoRendimento(), gLarghezzaSchermo > 13000)[kDescrizione].width,
        this);
    // Takes the space left by the other columns, but no less than the texts need and no more than
    // the drawn width. Drawn 300, texts 180, viewport 700 and others 560: 140 are left, so it gets
    // 180. With a viewport of 900, 340 are left and it gets 300.
    const int larga = std::min(disegnata, std::max(serve, totale->viewport()->width() - altre));
    const int twips = int(std::ceil(forms::pixelsToTwips(larga, this)));
    for (grid::DataGrid *g : TDBGrid1)
        if (g->columnWidth(kDescrizione) != twips) g->setColumnWidth(kDescrizione, twips);
}

void PersPort::Layout()
{
    // Does nothing until the grids exist, so an early call is harmless. The description is then
    // adjusted first, because the titles are placed from the final column widths.
    if (!Picture1 || !TDBGrid1[GrigliaGruppi]) return;
    adattaDescrizione();
    const QTableView *v = TDBGrid1[GrigliaGruppi]->splitView(0);
    const int altezzaRiga = v->verticalHeader()->defaultSectionSize();
    const int intestazione = v->horizontalHeader()->sizeHint().height();
    const int barra = v->horizontalScrollBar()->sizeHint().height();
    // Room for one row more than the groups, and for two when there are none: 4 groups give 5
    // rows.
    const int righe = std::max(1, mNumGruppi) + 1;
    TDBGrid1[GrigliaGruppi]->setFixedHeight(intestazione + righe * altezzaRiga + barra + 6);
    TDBGrid1[GrigliaTotale]->setFixedHeight(intestazione + altezzaRiga + barra + 6);
    // The titles stand over the limits and the weights, from the measured widths of the columns.
    int a = 0, b = 0, d = 0;
    const grid::DataGrid *g = TDBGrid1[GrigliaMandati];
    // Adds up the visible columns in three bands: 0 to 5, 6 to 12, and the rest. A column added or
    // moved in the definitions shifts these limits, and the titles with them.
    for (int c = 0; c < g->columnCount(); ++c) {
        if (!g->columnVisible(c)) continue;
        const int w = g->splitView(0)->columnWidth(c);
        if (c <= 5)
            a += w;
        else if (c <= 12)
            b += w;
        else
            d += w;
    }
    const int x0 = g->splitView(0)->frameWidth() + 2;
    const int alto = LbTitolo[0]->sizeHint().height();
    // With bands of 300, 200 and 150 pixels and x0 at 3, the first title starts at 303 and is 200
    // wide, the second starts at 503 and is 150 wide. The titles above the total use the mandates'
    // measures too, so both pairs line up.
    LbTitolo[0]->setGeometry(x0 + a, 0, std::max(1, b), alto);
    LbTitolo[2]->setGeometry(x0 + a, 0, std::max(1, b), alto);
    LbTitolo[1]->setGeometry(x0 + a + b, 0, std::max(1, d), alto);
    LbTitolo[3]->setGeometry(x0 + a + b, 0, std::max(1, d), alto);
    pctLine->setGeometry(x0 + a, 0, 2, 1);
}

void PersPort::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    // A resize can arrive before the list is built, hence the check. At 96 dpi 60 twips are 4
    // pixels: a window of 800 gives a list of 796, and a very narrow one still leaves 100.
    if (ListCli) ListCli->setFixedWidth(std::max(100, width() - forms::twipsToPixels(60, this)));
}

} // namespace nivaro
