/*
 * Fills a grid with the clients whose names match a search, and lets the user take one into the
 * shared client globals. CercaNomi does the searching and returns the count; ApriListaClienti only
 * places and shows the existing window, so the search has to come first. Presses on the column
 * titles and the check box repeat the last search through rifai, using the name and order kept in
 * m_ultimoNome and m_ordine. On closing, gCodCliente tells the caller the outcome: the code taken,
 * or 0 after the exit button.
 */
#include "clients/ListaCli.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/RegistroSchermi.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <array>

namespace nivaro
{

namespace
{

ListaCli *gIstanza = nullptr;

const QString kTitolo = QStringLiteral("  Elenco Clienti: selezione");
// Column widths in twips; together they make 11880, within the 12000 first given to the grid.
constexpr std::array<int, 6> kLarghezze{900, 3700, 3300, 3300, 400, 280};

QString trentacinque(const QString &testo)
{
    // Gives exactly kLarghezzaNome characters: shorter text is padded with blanks, longer text is
    // cut.
    return testo.leftJustified(clienti::kLarghezzaNome, QLatin1Char(' '), true);
}

// Screen width and height in twips, each plus 120, as the start-up measured them.
std::pair<long, long> schermoTwips(const QWidget *w)
{
    long larghezza = gLarghezzaSchermo;
    long altezza = gAltezzaSchermo;
    // If either measure is missing, both are taken again from the primary screen, so they belong
    // together.
    if (larghezza <= 0 || altezza <= 0) {
        const QRect r = QGuiApplication::primaryScreen()->geometry();
        larghezza = long(forms::pixelsToTwips(r.width(), w)) + 120;
        altezza = long(forms::pixelsToTwips(r.height(), w)) + 120;
    }
    return {larghezza, altezza};
}

} // namespace

ListaCli::ListaCli(QWidget *parent) : Schermata(NomeSchermo(Schermo::ListaClienti), parent)
{
    costruisci();
    // A list to choose a client from: nothing here is a record to keep.
    SoloRicerca(this);
    gIstanza = this;
}

ListaCli::~ListaCli()
{
    // A window created later may have taken the place; only the registered one clears it.
    if (gIstanza == this) gIstanza = nullptr;
}

ListaCli *ListaCli::istanza()
{
    return gIstanza;
}

void ListaCli::costruisci()
{
    setWindowTitle(kTitolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    impostaPiazzamento(Piazzamento::Libera);
    // The window's own colour, through its palette: children keep theirs.
    QPalette sfondo = palette();
    sfondo.setColor(QPalette::Window, QColor(255, 224, 192));
    setPalette(sfondo);
    setAutoFillBackground(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAttribute(Qt::WA_TranslucentBackground);

    Grid1 = new grid::TextGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setCols(6);
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(0);
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    const QString titoli[6] = {QStringLiteral("Codice"),    QStringLiteral("Nominativo"),
                               QStringLiteral("Indirizzo"), QStringLiteral("Località"),
                               QStringLiteral("Sqd"),       QStringLiteral("Ch")};
    for (int c = 0; c < 6; ++c) {
        Grid1->setColWidth(c, kLarghezze[size_t(c)]);
        Grid1->setTextMatrix(0, c, titoli[c]);
    }
    Grid1->setColAlignment(4, grid::AlignRightCenter);
    Grid1->setColAlignment(5, grid::AlignCenterCenter);

    Check1 = new QCheckBox(QStringLiteral("Anche chiusi"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setLayoutDirection(Qt::RightToLeft);
    Check1->setAutoFillBackground(false);
    Command1 = new QPushButton(QStringLiteral("&USCITA"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // An auto-default button in a dialog would be pressed by Enter, and here that would leave the
    // list without a client.
    Command1->setAutoDefault(false);
    forms::placeTwips(*Check1, 30, 0, larghezzaCheck1(), 285);
    forms::placeTwips(*Command1, sinistraCommand1(), 0, 2000, 375);
    forms::placeTwips(*Grid1, 20, 10, 12000, 3000);

    connect(
        Grid1, &grid::TextGrid::mousePressed, this,
        [this](Qt::MouseButton tasto, Qt::KeyboardModifiers, int x, int y) { intestazione(x, y, tasto); });
    connect(Grid1, &grid::TextGrid::activated, this, [this] { ScegliCliente(); });
    connect(Grid1, &grid::TextGrid::currentCellChanged, this, [this](int, int colonna) {
        // The current cell always holds the code.
        if (!m_scelta && colonna != 0) Grid1->setCol(0);
    });
    // Connected to clicked, which a setChecked from code does not raise, so only the user's own
    // click can start a search.
    connect(Check1, &QCheckBox::clicked, this, &ListaCli::ancheChiusi);
    connect(Command1, &QPushButton::clicked, this, &ListaCli::esci);
}

int ListaCli::CercaNomi(QString &nome)
{
    // A blank name returns before anything is touched: the grid, the last name and the client
    // globals stay as they were. Otherwise the caller's string is rewritten into the form searched
    // for.
    if (vb::Trim(nome).isEmpty()) return 0;
    ClessidraOn();
    nome = clienti::NomeDaCercare(nome);

    Grid1->setRedraw(false);
    Grid1->setRows(2);
    for (int c = 0; c < Grid1->Cols(); ++c)
        Grid1->setTextMatrix(1, c, QString());
    // The grid is cut to the header and one blank row, which remains if nobody is found. Its code
    // reads as 0, which ScegliCliente refuses.
    Grid1->setTextMatrix(1, 0, QStringLiteral(" "));
    m_ultimoNome = nome;

    const clienti::EsitoRicercaNomi esito = clienti::CercaNomi(gDbDati, nome, Check1->isChecked(), m_ordine);
    int conta = 0;
    for (const clienti::ClienteNome &c : esito.clienti) {
        if (conta == 32767) break; // the count the callers take is 16 bits
        // The first client goes into the globals at once, so a caller that gets 1 already has its
        // client without showing the list. When none is found they keep their old values.
        if (++conta == 1) {
            gCodCliente = c.codice;
            gCliRagsoc = trentacinque(c.ragsoc);
            gCliRagsocEstesa = trentacinque(c.ragsocEstesa);
            gCliIndirizzo = trentacinque(c.indirizzo);
            gCliLocalita = trentacinque(c.localita);
            gNomeCliente = NomeCliente(c.ragsoc, c.ragsocEstesa);
            gCliAbbinamento = c.abbinamento;
        }
        // The narrow squad column shows the trimmed value; the whole text is in its tip.
        Grid1->AddItem(QString::number(c.codice).rightJustified(9) + QLatin1Char('\t') + c.ragsoc +
                       QLatin1Char('\t') + vb::Trim(c.indirizzo) + QLatin1Char('\t') + vb::Trim(c.localita) +
                       QLatin1Char('\t') + vb::Trim(c.ragsocEstesa) + QLatin1Char('\t') +
                       (c.chiuso() ? QStringLiteral("X") : QString()));
        if (!vb::Trim(c.ragsocEstesa).isEmpty())
            Grid1->setCellToolTip(Grid1->Rows() - 1, 4, vb::Trim(c.ragsocEstesa));
    }
    // Clients were appended after the blank row, which now goes: 3 clients make 5 rows, then 4
    // with the header. With 2 rows nobody was found and it stays.
    if (Grid1->Rows() > 2) Grid1->RemoveItem(1);
    Grid1->setRedraw(true);
    ClessidraOff();
    if (!esito.riuscita)
        forms::MsgBox(QStringLiteral("Ricerca dei clienti non riuscita:\n") + esito.errore, forms::vbCritical,
                      QStringLiteral("Elenco Clienti"));
    return conta;
}

void ListaCli::rifai()
{
    // A copy, because CercaNomi rewrites its argument and assigns m_ultimoNome from it.
    QString nome = m_ultimoNome;
    CercaNomi(nome);
    DimensionaLista();
}

void ListaCli::intestazione(int x, int y, Qt::MouseButton tasto)
{
    std::vector<ColonnaFlex> colonne;
    for (int c = 0; c < Grid1->Cols(); ++c)
        colonne.push_back({double(Grid1->ColPos(c)), double(Grid1->ColWidth(c))});
    if (!ClickIntestazioneFlex(Grid1->RowHeight(0), colonne, x, y)) return;
    // Looks for the first column that starts to the right of x and takes the one before it; past
    // the last start it is column 5. With the widths in kLarghezze and no scrolling, x = 5000 lies
    // between 4600 and 7900, which is column 2.
    int colonna = 5;
    for (int c = 1; c <= 5; ++c) {
        if (x < Grid1->ColPos(c)) {
            colonna = c - 1;
            break;
        }
    }
    m_ordine.colonna = std::uint8_t(colonna);
    // The button is part of the order, so a left and a right press on the same title count as
    // different requests.
    m_ordine.pulsante = tasto == Qt::LeftButton ? 1 : 2;
    // A press on "Codice" only takes effect at the next search; the same press again does nothing.
    if (m_ordine.colonna == 0 || m_ordine == m_applicato) return;
    m_applicato = m_ordine;
    rifai();
}

void ListaCli::ancheChiusi()
{
    // With the flag false one click passes without a search, and the flag is then set again so the
    // next click does search.
    if (gCercaSuChiusi) rifai();
    gCercaSuChiusi = true;
}

void ListaCli::SvuotaScelta()
{
    gCodCliente = 0;
    gCliRagsoc = QString();
    gCliRagsocEstesa = QString();
    gCliIndirizzo = QString();
    gCliLocalita = QString();
    gNomeCliente.clear();
}

void ListaCli::ScegliCliente()
{
    SvuotaScelta();
    // Keeps the currentCellChanged handler from stepping in while the column is moved here.
    m_scelta = true;
    Grid1->setCol(0);
    const std::int32_t codice = vb::Trim(Grid1->TextMatrix(Grid1->Row(), 0)).toInt();
    if (codice == 0) {
        // The blank row of an empty search.
        m_scelta = false;
        return;
    }
    gCodCliente = codice;
    // The placeholder client is accepted by its code alone, without being read.
    if (codice != kClienteSegnaposto) LeggiCliente(codice, MostraAvviso);
    m_scelta = false;
    accept();
}

void ListaCli::esci()
{
    SvuotaScelta();
    reject();
}

bool ListaCli::event(QEvent *evento)
{
    if (evento->type() == QEvent::WindowActivate) {
        attivata();
    } else if (evento->type() == QEvent::WindowDeactivate) {
        AzzeraUltimoClick();
        Label1->clear();
    }
    return Schermata::event(evento);
}

int ListaCli::rigaDi(std::int32_t codice) const
{
    // Row 0 is the header, so 0 can stand for not found.
    if (codice <= 0) return 0;
    for (int r = 1; r < Grid1->Rows(); ++r)
        if (vb::Val(vb::Trim(Grid1->TextMatrix(r, 0))) == double(codice)) return r;
    return 0;
}

void ListaCli::attivata()
{
    AzzeraUltimoClick();
    DimensionaLista();
    // The remembered row is used only if the grid still has it: with 4 rows, 1 to 3 are good and
    // anything else falls back to 1. This runs on each activation, so coming back from another
    // window also returns to that row.
    const int riga = m_plRiga >= 1 && m_plRiga < Grid1->Rows() ? m_plRiga : 1;
    Grid1->setRow(riga);
    Grid1->setCol(0);
    Grid1->ensureVisible(riga, 0);
    gCercaSuChiusi = true;
    Grid1->setFocus();
}

long ListaCli::larghezzaCheck1() const
{
    // At least as designed; wide enough for the caption in the font the system gives.
    return std::max(1300L, long(forms::pixelsToTwips(Check1->sizeHint().width(), this)) + 30);
}

long ListaCli::sinistraCommand1() const
{
    // A left margin of 30, the check box and a gap of 20: a box of 1300 gives 1350, one of 1600
    // gives 1650, so a wider caption pushes the button along.
    return std::max(1350L, 30 + larghezzaCheck1() + 20);
}

void ListaCli::DimensionaLista()
{
    const auto [W, H] = schermoTwips(this);
    int righe = Grid1->Rows();
    // Longer lists scroll: beyond 40 rows the window is sized for 34 on a screen narrower than
    // 13000 twips, otherwise for 40.
    if (righe > 40) righe = W < 13000 ? 34 : 40;
    const long altezzaRiga = Grid1->RowHeight(1);
    long altezzaGriglia = (altezzaRiga + 15) * righe + 50;
    if (W < 13000) altezzaGriglia += altezzaRiga + 20;
    const long altezzaBottone = long(forms::pixelsToTwips(Command1->height(), this));
    long h = altezzaGriglia + altezzaBottone + 20;
    // A list that would run off the bottom is moved up: with H = 12000, h = 5000 and a top of
    // 8000, the new top is 12000 - 5000 - 210 = 6790. One as tall as the screen starts at 0 and is
    // cut to H - 220.
    if (h >= H - m_plPosY) {
        m_plPosY = std::int32_t(H - h - 210);
        if (h >= H) {
            m_plPosY = 0;
            h = H - 220;
        }
    }
    setWindowTitle(kTitolo);
    const long larghezza = std::min<long>(W - 20, 12400);
    long sinistra = m_plPosX;
    // Shifts the window left to end 30 twips before W: with W = 15480, a width of 12400 and a left
    // of 4000, it moves to 3050.
    if (sinistra + larghezza > W) sinistra = W - larghezza - 30;
    resize(forms::twipsToPixels(larghezza, this), forms::twipsToPixels(h + 40, this));
    move(forms::twipsToPixels(sinistra, this), forms::twipsToPixels(m_plPosY, this));
    // Read back after the resize, so the children follow the width the window really got, pixel
    // rounding included.
    const long interna = long(forms::pixelsToTwips(width(), this));
    forms::placeTwips(*Grid1, 20, 10, interna - 40, altezzaGriglia);
    const long sinistraBottone = sinistraCommand1();
    forms::placeTwips(*Command1, sinistraBottone, h - altezzaBottone + 20, interna - sinistraBottone - 100,
                      altezzaBottone);
    forms::placeTwips(*Check1, 30, h - altezzaBottone + 20 + 60, larghezzaCheck1(), 285);
}

void ApriListaClienti(QWidget *form, QWidget *casellaNome, double offset)
{
    ListaCli *lista = ListaCli::istanza();
    // Nothing is created here: without a registered list or a form the call does nothing.
    if (!lista || !form) return;
    const QRect f = form->frameGeometry();
    lista->setPlPosX(forms::pixelsToTwips(f.left(), form) + 60);
    // The box must lie inside form, as mapTo requires. Without a box its top and height count as
    // 0, and the list is placed from the form's top edge.
    const double topCasella =
        casellaNome ? forms::pixelsToTwips(casellaNome->mapTo(form, QPoint(0, 0)).y(), form) : 0;
    const double altezzaCasella = casellaNome ? forms::pixelsToTwips(casellaNome->height(), form) : 0;
    lista->setPlPosY(forms::pixelsToTwips(f.top(), form) + topCasella + altezzaCasella + 350 + offset);
    forms::ShowModal(*lista);
    form->repaint();
}

} // namespace nivaro
