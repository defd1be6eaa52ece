// Opens every screen of the program, one after the other, on the installation the main INI file
// names (the demo one), and saves a picture of each: the whole display where there is one (so a
// window that runs off it shows so), else the window alone. An index lists each screen's size and
// whether it fits the area windows may use, the access keys two of its controls share, the grid
// columns whose texts are wider than they are and the labels, buttons and frame titles whose text
// does not fit them. Message boxes are answered with their default
// button and listed; modal screens opened by a screen are closed at once.
//
//   GalleriaSchermi --out FOLDER [--cliente CODE] [--solo NAME,...]
//
// Run it on a fresh copy of the installation: every screen writes its placement when it closes.
#include "app/AvvioIniziale.h"
#include "app/SchermiProgramma.h"
#include "app/Startup.h"
#include "check/CkPersCl.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "ui/Applicazione.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Posizionamento.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiAccesso.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMap>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTableView>
#include <QTextDocument>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <utility>
#include <vector>

using namespace nivaro;

namespace
{

// Answers every box with its default button and writes it down; a modal screen is not shown.
class RisposteAutomatiche : public forms::DialogService
{
  public:
    QStringList registro;

    int messageBox(const forms::MessageBoxInfo &info) override
    {
        registro
            << QStringLiteral("  box \"%1\": %2").arg(info.title, QString(info.prompt).replace('\n', ' '));
        static const int risposte[][3] = {
            {forms::vbOK, forms::vbOK, forms::vbOK},
            {forms::vbOK, forms::vbCancel, forms::vbCancel},
            {forms::vbAbort, forms::vbRetry, forms::vbIgnore},
            {forms::vbYes, forms::vbNo, forms::vbCancel},
            {forms::vbYes, forms::vbNo, forms::vbNo},
            {forms::vbRetry, forms::vbCancel, forms::vbCancel},
        };
        const int insieme = std::clamp(info.buttons & 0xF, 0, 5);
        return risposte[insieme][std::clamp(info.defaultButton, 1, 3) - 1];
    }
    std::optional<QString> inputBox(const forms::InputBoxInfo &info) override
    {
        registro << QStringLiteral("  richiesta \"%1\": %2").arg(info.title, info.prompt);
        return std::nullopt;
    }
    int showModal(QDialog &dialog) override
    {
        registro
            << QStringLiteral("  modale %1 \"%2\" chiusa").arg(dialog.objectName(), dialog.windowTitle());
        return QDialog::Rejected;
    }
};

// Lets the screen load, paint and run what it queued for after its first show.
void lascia(int millisecondi)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < millisecondi) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

void caricaConsegne(long cliente)
{
    gCodCliente = std::int32_t(cliente);
    gParametro = 0;
    const long oggi = long(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    gDataDal = std::int32_t(oggi - 365);
    gDataAl = std::int32_t(oggi);
    try {
        // The client's first mandate that has movements, so that the movement screens show rows.
        if (const auto r = gDbDati.firstRow(
                QStringLiteral(
                    "SELECT ManMandato, ManProdotto FROM Mandati JOIN Cointestatari ON CoMandato = "
                    "ManMandato WHERE CoCliente = ? AND EXISTS (SELECT 1 FROM Movimenti WHERE "
                    "MovMandato = ManMandato) ORDER BY ManMandato"),
                {dao::Value(static_cast<long long>(cliente))})) {
            gCodMandato = (*r)[0].toString();
            gCodProdotto = (*r)[1].toString();
        }
        // The client's movements in the work table the movement list reads, as his situation
        // leaves them.
        gTabMovTemp = QStringLiteral("MovCliente");
        gDbWork.execute(QStringLiteral("DELETE FROM MovCliente"));
        gDbWork.execute(QStringLiteral("INSERT INTO MovCliente SELECT * FROM Movimenti WHERE MovMandato IN "
                                       "(SELECT CoMandato FROM Cointestatari WHERE CoCliente = ?)"),
                        {dao::Value(static_cast<long long>(cliente))});
    } catch (const vb::Error &) {
        // The screens that need a mandate then open on none.
    }
}

// The access keys that two controls of the window share as it shows now (its shown and enabled
// buttons and the entries of its shown menu bars): one line per key, with its captions.
QStringList tastiCondivisi(const QWidget *finestra)
{
    QMap<QString, QStringList> perTasto;
    const auto aggiungi = [&](const QString &testo) {
        const QKeySequence tasto = QKeySequence::mnemonic(testo);
        if (!tasto.isEmpty()) perTasto[tasto.toString()] << testo;
    };
    for (const QAbstractButton *b : finestra->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled() && b->window() == finestra) aggiungi(b->text());
    for (const QMenuBar *m : finestra->findChildren<QMenuBar *>())
        if (m->isVisible() && m->window() == finestra)
            for (const QAction *a : m->actions())
                if (a->isVisible() && a->isEnabled()) aggiungi(a->text() + QStringLiteral(" (menu)"));
    QStringList righe;
    for (auto it = perTasto.cbegin(); it != perTasto.cend(); ++it)
        if (it->size() >= 2)
            righe << QStringLiteral("  tasto condiviso %1: %2").arg(it.key(), it->join(QStringLiteral(", ")));
    return righe;
}

// The columns of the window's grids, shown as they are now, whose heading or a cell's text is
// wider than the column (the text runs into the next or is cut): one line each.
QStringList colonneTagliate(const QWidget *finestra)
{
    QStringList righe;
    // A rule under a block of rows runs across its cells on purpose.
    const auto larghezza = [](const QFontMetrics &m, const QString &testo) {
        return grid::TextGrid::isRule(testo) ? 0 : m.horizontalAdvance(testo.trimmed());
    };
    const auto segnala = [&](const QWidget *g, const QString &titolo, int colonna, int serve, int larga) {
        righe << QStringLiteral("  colonna tagliata %1[%2] \"%3\": %4 px per %5")
                     .arg(g->objectName())
                     .arg(colonna)
                     .arg(titolo.simplified())
                     .arg(serve)
                     .arg(larga);
    };
    for (const grid::TextGrid *g : finestra->findChildren<grid::TextGrid *>()) {
        if (!g->isVisible()) continue;
        // As the grid draws a cell's text: its leading blanks and its bold cells count.
        for (int c = 0; c < g->Cols(); ++c) {
            if (g->ColWidth(c) < 2) continue;
            const int larga = forms::twipsToPixels(g->ColWidth(c), g);
            int serve = 0;
            for (int r = 0; r < std::min(g->Rows(), 500); ++r)
                serve = std::max(serve, g->textWidth(r, c));
            if (serve > larga) segnala(g, g->TextMatrix(0, c), c, serve, larga);
        }
    }
    for (const QTableView *v : finestra->findChildren<QTableView *>()) {
        if (!v->isVisible() || !v->model()) continue;
        const QAbstractItemModel *mod = v->model();
        const QFontMetrics m(v->font());
        const QFontMetrics mt(v->horizontalHeader()->font());
        for (int c = 0; c < mod->columnCount(); ++c) {
            if (v->isColumnHidden(c) || v->columnWidth(c) < 2) continue;
            const QString titolo = mod->headerData(c, Qt::Horizontal).toString();
            // The header draws its text inside a margin on each side, the cells inside theirs.
            const int margineTitolo =
                2 * v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v->horizontalHeader());
            const int margineCella =
                2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
            int serve = v->horizontalHeader()->isVisible()
                            ? mt.horizontalAdvance(titolo.trimmed()) + margineTitolo
                            : 0;
            for (int r = 0; r < std::min(mod->rowCount(), 500); ++r)
                serve = std::max(serve, larghezza(m, mod->index(r, c).data().toString()) + margineCella);
            if (serve > v->columnWidth(c)) segnala(v, titolo, c, serve, v->columnWidth(c));
        }
    }
    return righe;
}

// The labels, buttons, tick boxes and frame titles of the window, shown as they are now, whose text
// is wider than the room they have: one line each.
QStringList testiTagliati(const QWidget *finestra)
{
    QStringList righe;
    const auto segnala = [&](const QWidget *w, const QString &testo, int serve, int largo) {
        righe << QStringLiteral("  testo tagliato %1 \"%2\": %3 px per %4")
                     .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                    : w->objectName(),
                          QString(testo).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified())
                     .arg(serve)
                     .arg(largo);
    };
    const auto senzaTasto = [](QString t) {
        t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        t.remove(QLatin1Char('&'));
        return t.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    };
    const auto piuLarga = [](const QFontMetrics &m, const QString &testo) {
        int w = 0;
        for (const QString &riga : testo.split(QLatin1Char('\n')))
            w = std::max(w, m.horizontalAdvance(riga));
        return w;
    };
    for (const QLabel *l : finestra->findChildren<QLabel *>()) {
        if (!l->isVisible() || l->wordWrap() || l->text().trimmed().isEmpty() ||
            Qt::mightBeRichText(l->text()) || l->width() < 2)
            continue;
        // Text beyond the edge the label is laid out to, whatever its alignment.
        const QString testo = l->buddy() ? senzaTasto(l->text()) : l->text();
        const int serve = piuLarga(l->fontMetrics(), testo.trimmed()) + 2 * l->margin() +
                          2 * l->frameWidth() + std::max(0, l->indent());
        if (serve > l->width() + 1) segnala(l, testo, serve, l->width());
    }
    for (const QAbstractButton *b : finestra->findChildren<QAbstractButton *>()) {
        if (!b->isVisible() || b->text().trimmed().isEmpty() || b->width() < 2) continue;
        int serve = 0;
        if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b)) {
            serve = b->sizeHint().width();
        } else {
            const int margine = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
            serve = piuLarga(b->fontMetrics(), senzaTasto(b->text())) + margine +
                    (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        }
        if (serve > b->width() + 1) segnala(b, senzaTasto(b->text()), serve, b->width());
    }
    for (const QGroupBox *g : finestra->findChildren<QGroupBox *>()) {
        if (!g->isVisible() || g->title().trimmed().isEmpty()) continue;
        const int serve = g->fontMetrics().horizontalAdvance(senzaTasto(g->title())) + 16;
        if (serve > g->width() + 1) segnala(g, senzaTasto(g->title()), serve, g->width());
    }
    return righe;
}

long clienteConPiuMandati()
{
    try {
        if (const auto r = gDbDati.firstRow(QStringLiteral(
                "SELECT CoCliente FROM Cointestatari GROUP BY CoCliente ORDER BY COUNT(*) DESC, CoCliente")))
            return long((*r)[0].toLong());
    } catch (const vb::Error &) {
    }
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    Applicazione app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NivaroPP"));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QCommandLineParser arg;
    arg.addHelpOption();
    arg.addOptions(
        {{"out", "Cartella delle immagini.", "cartella"},
         {"cliente", "Cliente passato alle schermate (quello con più mandati se omesso).", "codice"},
         {"solo", "Solo queste schermate (nomi separati da virgole).", "nomi"}});
    arg.process(app);
    const QString uscita = arg.value("out");
    if (uscita.isEmpty() || !QDir().mkpath(uscita)) {
        std::fputs("Manca --out CARTELLA\n", stderr);
        return 1;
    }
    const QStringList solo = arg.value("solo").split(',', Qt::SkipEmptyParts);

    RegistraSchermiProgramma();
    const QRect schermo = DisplayTwips();
    const EsitoAvvio avvio = InizializzaAvvio(QString(), schermo.width(), schermo.height());
    Startup principale(avvio.schermoIniziale, avvio.avvioFallito, avvio.rigaComando);
    if (!principale.Carica()) return 1;
    principale.show();
    principale.activateWindow();
    lascia(500);

    RisposteAutomatiche risposte;
    forms::setDialogService(&risposte);
    QScreen *video = QGuiApplication::primaryScreen();
    const QRect area = video->availableGeometry();
    const bool daSchermo = QGuiApplication::platformName() == QLatin1String("xcb");

    QFile indice(QDir(uscita).filePath(QStringLiteral("indice.txt")));
    if (!indice.open(QIODevice::WriteOnly | QIODevice::Text)) return 1;
    QTextStream out(&indice);
    out << QStringLiteral("Schermo %1x%2, area utile %3x%4\n")
               .arg(video->geometry().width())
               .arg(video->geometry().height())
               .arg(area.width())
               .arg(area.height());
    {
        const QPixmap p = daSchermo ? video->grabWindow(0) : principale.grab();
        p.save(QDir(uscita).filePath(QStringLiteral("00-Startup.png")));
        out << QStringLiteral("Startup %1x%2 a %3,%4\n")
                   .arg(principale.width())
                   .arg(principale.height())
                   .arg(principale.x())
                   .arg(principale.y());
    }

    // One picture and one index line per screen; `cornice` is the window whose frame must lie in
    // the free area (the screen itself, or the main window that holds it).
    const auto fotografa = [&](int numero, Schermata *viva, QWidget *cornice,
                               const QString &parte = QString()) {
        const QString nome = NomeSchermo(static_cast<Schermo>(numero)) + parte;
        const QString file = QStringLiteral("%1-%2.png").arg(numero + 1, 2, 10, QLatin1Char('0')).arg(nome);
        if (viva && viva->isVisible()) {
            const QPixmap p = daSchermo ? video->grabWindow(0) : cornice->grab();
            p.save(QDir(uscita).filePath(file));
            const QRect g = cornice->frameGeometry();
            // Held by the main window, the screen must also lie wholly inside its work area.
            const QWidget *contenitore = cornice == viva ? nullptr : viva->parentWidget();
            const bool entroContenitore =
                !contenitore || !contenitore->parentWidget() ||
                contenitore->parentWidget()->rect().contains(contenitore->geometry());
            const bool dentro = area.contains(g) && entroContenitore;
            // The minimum says why a window that runs off the area cannot be made smaller.
            const QSize minimo = viva->minimumSize();
            out << QStringLiteral("%1 %2x%3 a %4,%5 (minimo %6x%7)%8  \"%9\"\n")
                       .arg(nome)
                       .arg(viva->width())
                       .arg(viva->height())
                       .arg(g.x())
                       .arg(g.y())
                       .arg(minimo.width())
                       .arg(minimo.height())
                       .arg(dentro ? QString() : QStringLiteral(" FUORI DALL'AREA"))
                       .arg(viva->windowTitle());
            for (const QString &r : tastiCondivisi(cornice))
                out << r << '\n';
            for (const QString &r : colonneTagliate(viva))
                out << r << '\n';
            for (const QString &r : testiTagliati(viva))
                out << r << '\n';
        } else {
            out << nome << QStringLiteral(" si è chiusa da sola\n");
        }
        for (const QString &r : risposte.registro)
            out << r << '\n';
        out.flush();
    };

    const long cliente = arg.isSet("cliente") ? arg.value("cliente").toLong() : clienteConPiuMandati();
    // The start screens live in the main window and closing one ends the program: they are left
    // out, the main window's picture stands for them (the performance screen, opened only so, is
    // pictured last).
    // The appointment list twice: opened again it keeps the size it closed with.
    std::vector<std::pair<Schermo, QString>> giro;
    for (int i = int(Schermo::ListaClienti); i <= int(Schermo::NewMovim); ++i) {
        giro.emplace_back(static_cast<Schermo>(i), QString());
        if (static_cast<Schermo>(i) == Schermo::EleAppun)
            giro.emplace_back(Schermo::EleAppun, QStringLiteral("-Riaperto"));
    }
    for (const auto &[s, parte] : giro) {
        const int i = int(s);
        const QString nome = NomeSchermo(s);
        if (!solo.isEmpty() && !solo.contains(nome)) continue;
        risposte.registro.clear();
        caricaConsegne(cliente);
        gFormChiamante = &principale;
        Schermata *finestra = Schermi().crea(s, &principale);
        QPointer<Schermata> viva(finestra);
        // A screen left open by a modal it started must not stop the tour.
        QTimer chiudiModali;
        QObject::connect(&chiudiModali, &QTimer::timeout, [&viva] {
            QWidget *m = QApplication::activeModalWidget();
            if (m && m != viva.data())
                if (auto *d = qobject_cast<QDialog *>(m)) d->reject();
        });
        chiudiModali.start(200);
        finestra->show();
        lascia(400);
        if (viva && viva->isVisible()) {
            viva->raise();
            viva->activateWindow();
            lascia(200);
        }
        fotografa(i, viva, viva, parte);
        chiudiModali.stop();
        if (viva) {
            viva->reject();
            delete viva.data();
        }
        lascia(100);
    }
    // The check, a start screen too, on the first client and then with its client list; it stays
    // open behind the performance screen.
    if (solo.isEmpty() || solo.contains(NomeSchermo(Schermo::CkPersCl))) {
        risposte.registro.clear();
        caricaConsegne(cliente);
        principale.Mu_PersPort_Click(0);
        lascia(600);
        if (auto *controllo = qobject_cast<CkPersCl *>(principale.schermoAperto(0))) {
            controllo->AnalizzaCliente(QLatin1Char('P'));
            lascia(600);
            fotografa(int(Schermo::CkPersCl), controllo, &principale);
            risposte.registro.clear();
            controllo->Elenco();
            lascia(600);
            fotografa(int(Schermo::CkPersCl), controllo, &principale, QStringLiteral("-Elenco"));
            // And once more after the list closed: its grids come back as they were.
            risposte.registro.clear();
            controllo->Elenco();
            lascia(400);
            fotografa(int(Schermo::CkPersCl), controllo, &principale, QStringLiteral("-DopoElenco"));
            // The panel of the run over every client, closed with its "&USCITA".
            risposte.registro.clear();
            controllo->ApriAnalisiAutomatica();
            lascia(300);
            if (controllo->pctPP->isVisible()) {
                fotografa(int(Schermo::CkPersCl), controllo, &principale,
                          QStringLiteral("-AnalisiAutomatica"));
                controllo->cmdPP[1]->click();
                lascia(200);
            }
        }
    }
    // The other start screens, each through its item of "&Funzioni" and, where it has client boxes,
    // on the client typed there; they stay open behind the next.
    for (const Schermo s : {Schermo::PersCliente, Schermo::PersClAu, Schermo::PersPort}) {
        if (!solo.isEmpty() && !solo.contains(NomeSchermo(s))) continue;
        risposte.registro.clear();
        caricaConsegne(cliente);
        principale.Mu_PersPort_Click(int(s));
        lascia(600);
        Schermata *aperto = principale.schermoAperto(int(s));
        // Their boxes are named Txt1 (the code) and Txt2 (the name).
        QLineEdit *codice = aperto ? aperto->findChild<QLineEdit *>(QStringLiteral("Txt1")) : nullptr;
        QLineEdit *nome = aperto ? aperto->findChild<QLineEdit *>(QStringLiteral("Txt2")) : nullptr;
        if (codice && nome) {
            codice->setFocus();
            lascia(100);
            codice->setText(QString::number(cliente));
            nome->setFocus();
            lascia(800);
        }
        fotografa(int(s), aperto, &principale);
    }
    // The performance screen opens only as a start screen, inside the main window, and its
    // closing ends the program: it comes last, through its item of "&Funzioni", and stays open.
    const Schermo performance = Schermo::GesPerformance;
    if (solo.isEmpty() || solo.contains(NomeSchermo(performance))) {
        risposte.registro.clear();
        caricaConsegne(cliente);
        // The items of "&Funzioni" follow the start codes, which follow the registry's first entries.
        principale.Mu_PersPort_Click(int(performance));
        lascia(600);
        fotografa(int(performance), principale.schermoAperto(int(performance)), &principale);
    }
    forms::setDialogService(nullptr);
    std::fputs(qPrintable(QStringLiteral("Immagini in %1\n").arg(uscita)), stdout);
    principale.hide();
    return 0;
}
