// What the screen base's application filters cost every event, side by side in one run: the same
// events to the same controls before any screen exists (no filter installed yet) and inside a
// screen (its filters installed for the whole program); and a screen with many controls made and
// destroyed, its end cutting their signals to it and holding back their events, beside the walk that
// cuts them.
#include "MainWidget.h"
#include "ui/Schermata.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr int kControlli = 200;

// A window of boxes and buttons, connected to it as a screen's are.
void Riempi(QWidget &finestra)
{
    auto *l = new QVBoxLayout(&finestra);
    for (int i = 0; i < kControlli; ++i) {
        auto *box = new QLineEdit(&finestra);
        QObject::connect(box, &QLineEdit::editingFinished, &finestra, [] {});
        l->addWidget(box);
        auto *b = new QPushButton(QStringLiteral("&OK"), &finestra);
        QObject::connect(b, &QPushButton::clicked, &finestra, [] {});
        l->addWidget(b);
    }
}

// Every control of the window is sent an event that no one handles: what is measured is the way
// through the application's filters.
void Invia(benchmark::State &state, QWidget &finestra)
{
    const QList<QWidget *> controlli = finestra.findChildren<QWidget *>();
    QEvent evento(QEvent::User);
    for (auto _ : state)
        for (QWidget *w : controlli)
            QCoreApplication::sendEvent(w, &evento);
    state.SetItemsProcessed(state.iterations() * controlli.size());
}

// Registered first: it runs before any screen has installed the base's filters.
void BM_EventiSenzaFiltri(benchmark::State &state)
{
    QWidget finestra;
    Riempi(finestra);
    Invia(state, finestra);
}
BENCHMARK(BM_EventiSenzaFiltri)->Unit(benchmark::kMicrosecond);

void BM_EventiInUnaSchermata(benchmark::State &state)
{
    nivaro::Schermata schermata(QStringLiteral("Prova"));
    Riempi(schermata);
    Invia(state, schermata);
}
BENCHMARK(BM_EventiInUnaSchermata)->Unit(benchmark::kMicrosecond);

void BM_SchermataFattaEDistrutta(benchmark::State &state)
{
    for (auto _ : state) {
        auto schermata = std::make_unique<nivaro::Schermata>(QStringLiteral("Prova"));
        Riempi(*schermata);
        schermata.reset();
    }
}
BENCHMARK(BM_SchermataFattaEDistrutta)->Unit(benchmark::kMicrosecond);

// The share of a screen's end that cutting its controls' signals takes: the same walk over the same
// controls, on a window that stays.
void BM_SegnaliTagliati(benchmark::State &state)
{
    QWidget finestra;
    Riempi(finestra);
    for (auto _ : state)
        for (QObject *o : finestra.findChildren<QObject *>())
            QObject::disconnect(o, nullptr, &finestra, nullptr);
}
BENCHMARK(BM_SegnaliTagliati)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return EseguiConWidget(argc, argv);
}
