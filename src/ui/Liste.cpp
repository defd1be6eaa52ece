#include "ui/Liste.h"

#include "clients/engine/SchedaCliente.h"
#include "platform/forms/Twips.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

namespace nivaro
{

namespace
{

struct ListaFissa {
    int altezza; // twips
    int larghezza;
    QStringList voci;
};

void carica(QListWidget &lista, const ListaFissa &dati)
{
    lista.hide();
    lista.resize(forms::twipsToPixels(dati.larghezza, &lista), forms::twipsToPixels(dati.altezza, &lista));
    lista.clear();
    lista.addItem(QString());
    lista.addItems(dati.voci);
}

struct Sottotipo {
    const char *testo;
    int codice;
};

} // namespace

void CaricaListeFisse(QListWidget &documenti, QListWidget &nazioni, QListWidget &soggetti,
                      QListWidget &codici)
{
    carica(documenti, {1860, 3000, clienti::VociLista(0)});
    carica(nazioni, {3420, 2600, clienti::VociLista(1)});
    carica(soggetti, {1410, 2200, clienti::VociLista(2)});
    carica(codici, {1000, 800, clienti::VociLista(3)});
}

void CaricaTipiCausale(QComboBox &combo)
{
    combo.clear();
    combo.addItems({QStringLiteral("T=TRASFERIMENTO"), QStringLiteral("V=VERSAMENTO"),
                    QStringLiteral("P=PRELIEVO"), QStringLiteral("R=REINVESTIMENTO"),
                    QStringLiteral("S=SWITCH"), QStringLiteral("X=PLUS/MINUS")});
}

void CaricaSottotipiCausale(QComboBox &combo, const QString &tipoCausale, QLabel &etichetta)
{
    static const Sottotipo versamenti[] = {{"Versamento Iniziale", 1},
                                           {"Versamento Successivo", 2},
                                           {"Versamento Aggiuntivo", 3},
                                           {"Saldo iniziale", 4}};
    static const Sottotipo prelievi[] = {{"Liquidazione Parziale", 11},
                                         {"Liquidazione Totale", 12},
                                         {"Prelievo periodico", 13},
                                         {"Saldo iniziale", 14}};
    static const Sottotipo plusMinus[] = {{"Plus/Minusvalenza", 21}};

    etichetta.hide();
    combo.hide();
    combo.clear();
    const QString tipo = tipoCausale.left(1);
    auto aggiungi = [&combo](const auto &voci) {
        for (const Sottotipo &s : voci)
            combo.addItem(QString::fromLatin1(s.testo), s.codice);
    };
    if (tipo == QLatin1String("V"))
        aggiungi(versamenti);
    else if (tipo == QLatin1String("P"))
        aggiungi(prelievi);
    else if (tipo == QLatin1String("X"))
        aggiungi(plusMinus);
    if (combo.count() > 0) {
        etichetta.show();
        combo.show();
        combo.setCurrentIndex(0);
    }
    QCoreApplication::processEvents();
}

} // namespace nivaro
