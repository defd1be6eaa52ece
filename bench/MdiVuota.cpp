// The yardstick of the start-up measure (avvio.sh): an empty Qt MDI main window, shown as soon as
// it can be.
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow finestra;
    finestra.setWindowTitle(QStringLiteral("MdiVuota"));
    finestra.setCentralWidget(new QMdiArea);
    finestra.resize(1024, 768);
    finestra.show();
    return QApplication::exec();
}
