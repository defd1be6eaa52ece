/*
 * Lets the user choose the printer, the kind of print, the preview placement and the zoom. The
 * constructor builds and connects the controls, then fills them from the current settings. Edits
 * stay in the controls until conferma copies them to the globals and the INI file, so leaving with
 * USCITA changes none of these settings. The printer name can come from the printers' list, opened
 * by F4 or a double click, or from the print dialog.
 */
#include "reports/frmPRT.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/report/Printers.h"
#include "reports/SelPrint.h"
#include "reports/StampaReport.h"
#include "reports/engine/Anteprima.h"
#include "ui/GlobaliSchermo.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace nivaro
{

namespace
{

const QString kStampa = QStringLiteral("STAMPA");

// A small screen with the preview window drawn where the placement puts it.
QPixmap figuraAnteprima(int indice)
{
    constexpr int W = 48, H = 36;
    // The extra pixels leave room for the frame's border and for the stand drawn under the screen.
    // The result is 50 by 42, the same as the icon size set on the radio buttons, so it is not
    // scaled down.
    QPixmap p(W + 2, H + 6);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(0x40, 0x40, 0x40));
    g.setBrush(QColor(0x30, 0x70, 0xa0));
    g.drawRect(0, 0, W, H);
    g.fillRect(W / 2 - 6, H + 1, 13, 2, QColor(0x40, 0x40, 0x40));
    g.fillRect(W / 2 - 10, H + 3, 21, 2, QColor(0x40, 0x40, 0x40));
    SchermoAnteprima s;
    // At the default 15 twips per pixel this describes a screen of 48 by 36 pixels without a
    // taskbar, so the same placement function can serve the little picture.
    s.larghezza = W * 15.f;
    s.altezza = H * 15.f;
    QRect r = RettangoloAnteprima(indice, s);
    // Placement 7 is not taken from the function here but drawn as a window of 16 by 12 pixels in
    // the top left corner.
    if (indice == 7) r = QRect(0, 0, W / 3, H / 3);
    // Clipping keeps the window inside the drawn frame, whose left and top lines are at 0.
    r = r.intersected(QRect(1, 1, W - 1, H - 1));
    g.setBrush(Qt::white);
    g.setPen(QColor(0x20, 0x20, 0x20));
    // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and height,
    // hence the adjustment.
    g.drawRect(r.adjusted(0, 0, -1, -1));
    g.fillRect(QRect(r.left(), r.top(), r.width(), 3), QColor(0x00, 0x00, 0x80));
    return p;
}

} // namespace

frmPRT::frmPRT(QWidget *parent) : Schermata(QStringLiteral("frmPRT"), parent)
{
    setWindowTitle(QStringLiteral("GESTIONE DELLE STAMPANTI"));
    // Whatever has the focus, a button included: F4 the printers' list, Enter on to the next control.
    TastiDelloSchermo &tasti = tastiDelloSchermo();
    tasti.aggiungi(kTastoF4, QStringLiteral("sempre"), {}, [this] { apriSelPrint(); });
    tasti.aggiungi(kTastoInvio, QStringLiteral("sempre"), {}, [this] { focusNextChild(); });
    ImpostaBordo(*this, Bordo::Singolo);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xD8, 0xD8, 0xD8));
    setPalette(pal);

    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Read-only, so the name changes only through apriSelPrint and modifica.
    Text1->setReadOnly(true);
    Text1->setMinimumWidth(forms::twipsToPixels(4200, this));
    Text1->setStyleSheet(QStringLiteral("background: %1").arg(gColoreFocus.name()));
    // The double click is delivered to the text field and not to the dialog, so the dialog has to
    // watch the field's events.
    Text1->installEventFilter(this);
    // The first letter of each entry is the stored value: conferma saves it and the constructor
    // looks it up. The order matters too, since tipoCambiato and the default below rely on V being
    // at index 2.
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // A fixed list: a free text could name a kind that prints nothing.
    Combo1->addItems({QStringLiteral("P (su stampante con richiesta)"),
                      QStringLiteral("D (su stampante direttamente)"), QStringLiteral("V (a video)")});

    Frame1 = new QGroupBox(QStringLiteral("Anteprima"), this);
    cmbZoom = new QComboBox(Frame1);
    cmbZoom->setObjectName(QStringLiteral("cmbZoom"));
    // The index is stored as the zoom code, so the entries must stay in this order: 0 for 100%, 1
    // for the page width, 2 for the whole page, 3 for 50% and 4 for 75%.
    cmbZoom->addItems({QStringLiteral(" 100%"), QStringLiteral("Larghezza"), QStringLiteral("Intera"),
                       QStringLiteral("  50%"), QStringLiteral("  75%")});
    auto *zoom = new QHBoxLayout;
    zoom->addWidget(new QLabel(QStringLiteral("Dimensioni pagina"), Frame1));
    zoom->addWidget(cmbZoom);
    zoom->addStretch();
    auto *figure = new QGridLayout;
    // Top row: whole screen and the three bands; bottom row: the corner window and the thirds.
    const int posto[8][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 1}, {1, 2}, {1, 3}, {1, 0}};
    // Button i stands for placement i, and conferma stores that index. The table above only
    // chooses the grid cell: 7 sits at the left of the bottom row, before 4.
    for (int i = 0; i < 8; ++i) {
        Option1[i] = new QRadioButton(Frame1);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        Option1[i]->setIcon(figuraAnteprima(i));
        Option1[i]->setIconSize(QSize(50, 42));
        figure->addWidget(Option1[i], posto[i][0], posto[i][1]);
    }
    auto *cornice = new QVBoxLayout(Frame1);
    cornice->addLayout(zoom);
    cornice->addLayout(figure);

    cmds_SI = new QPushButton(QStringLiteral("&CONFERMA"), this);
    Command1 = new QPushButton(QStringLiteral("&MODIFICA"), this);
    cmds_NO = new QPushButton(QStringLiteral("&USCITA"), this);
    auto *bottoni = new QHBoxLayout;
    bottoni->addWidget(cmds_SI);
    bottoni->addWidget(Command1);
    bottoni->addStretch();
    bottoni->addWidget(cmds_NO);

    auto *campi = new QFormLayout;
    campi->addRow(QStringLiteral("Stampante:"), Text1);
    campi->addRow(QStringLiteral("Tipo stampa:"), Combo1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(campi);
    l->addWidget(Frame1);
    l->addLayout(bottoni);
    // A fixed-size constraint makes the dialog follow its size hint, so the window shrinks when
    // the preview group is hidden and grows when it returns.
    l->setSizeConstraint(QLayout::SetFixedSize);

    connect(Combo1, &QComboBox::currentIndexChanged, this, &frmPRT::tipoCambiato);
    connect(cmds_SI, &QPushButton::clicked, this, &frmPRT::conferma);
    connect(Command1, &QPushButton::clicked, this, &frmPRT::modifica);
    connect(cmds_NO, &QPushButton::clicked, this, &QDialog::reject);

    // Values out of range (typed into the INI file) select nothing.
    cmbZoom->setCurrentIndex(gZoom < cmbZoom->count() ? gZoom : -1);
    // The bound also protects the array access. With no button checked, conferma leaves gPreview
    // as it is.
    if (gPreview < Option1.size()) Option1[gPreview]->setChecked(true);
    Text1->setText(StampanteProgramma());
    // A stored kind that matches no entry falls back to V, the preview on screen.
    int tipo = 2;
    for (int i = 0; i < Combo1->count(); ++i)
        if (Combo1->itemText(i).left(1) == gTipoStampa.trimmed()) tipo = i;
    Combo1->setCurrentIndex(tipo);
    // Called directly because the combo box sends no signal when its index stays the same. It is
    // already at 0 after the entries are added, so with kind P the preview group would otherwise
    // remain visible.
    tipoCambiato();
}

void frmPRT::tipoCambiato()
{
    Frame1->setVisible(Combo1->currentIndex() == 2);
}

bool frmPRT::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == Text1 && evento->type() == QEvent::MouseButtonDblClick) {
        apriSelPrint();
        // Reporting the event as handled keeps the text field from also acting on the double
        // click.
        return true;
    }
    return Schermata::eventFilter(oggetto, evento);
}

void frmPRT::apriSelPrint()
{
    SelPrint lista(this);
    lista.plPrinter.clear();
    lista.setWindowTitle(QStringLiteral("STAMPANTE PREDEFINITA"));
    const QPoint alto = frameGeometry().topLeft();
    lista.plTopForm = int(forms::pixelsToTwips(alto.y(), this));
    // The list is placed level with the top of this window and 20 twips to the right of its right
    // edge. Positions are handed over in twips, while Qt gives pixels.
    lista.plLeftForm = int(forms::pixelsToTwips(alto.x() + frameGeometry().width(), this)) + 20;
    forms::ShowModal(lista);
    // A cancelled list keeps the printer shown.
    if (!lista.pgPrinter.trimmed().isEmpty()) Text1->setText(lista.pgPrinter);
}

// A dialog closed without a choice returns no value, and the printer shown stays.
void frmPRT::modifica()
{
    // The print dialog chooses the program's printer; the system's default printer stays.
    if (const auto scelta = report::printService().choosePrinter(Text1->text(), this))
        Text1->setText(*scelta);
}

void frmPRT::conferma()
{
    // The printer goes only to the INI file here, whereas the other three settings also update a
    // global that the running program reads.
    ScriviIni(gPathIni, kStampa, QStringLiteral("STAMPANTE"), Text1->text());
    gTipoStampa = Combo1->currentText().left(1);
    ScriviIni(gPathIni, kStampa, QStringLiteral("TIPO"), gTipoStampa.text());
    // Only a checked button changes the placement; without one the old number is written back
    // unchanged.
    for (int i = 0; i < int(Option1.size()); ++i)
        if (Option1[i]->isChecked()) gPreview = std::uint8_t(i);
    ScriviIni(gPathIni, kStampa, QStringLiteral("PREVIEW"), QString::number(gPreview));
    // Index -1 means that no zoom is selected. Converting it to an unsigned byte would store 255,
    // so the old zoom is kept.
    if (cmbZoom->currentIndex() >= 0) gZoom = std::uint8_t(cmbZoom->currentIndex());
    ScriviIni(gPathIni, kStampa, QStringLiteral("ZOOM"), QString::number(gZoom));
    accept();
}

} // namespace nivaro
