#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NivaroPP"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("NIVARO"));
    window.setCentralWidget(new QMdiArea);
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
