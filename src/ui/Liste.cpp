/*
 * Fills the fixed choice lists and the two combo boxes that describe a transaction type. The fixed
 * lists share one loader that takes a size and the entries, while the subtypes come from the
 * action table for the type given. Most entries carry their code at the start of the text, but a
 * subtype shows only its name and keeps its code as item data.
 */
#include "ui/Liste.h"

#include "data/AzioniCausali.h"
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
    // The list is left hidden once filled; showing it is up to the caller.
    lista.hide();
    lista.resize(forms::twipsToPixels(dati.larghezza, &lista), forms::twipsToPixels(dati.altezza, &lista));
    lista.clear();
    // The blank first row lets the user choose nothing, and shifts the entries by one:
    // dati.voci[0] is row 1.
    lista.addItem(QString());
    lista.addItems(dati.voci);
}

} // namespace

void CaricaListeFisse(QListWidget &documenti, QListWidget &nazioni, QListWidget &soggetti,
                      QListWidget &codici)
{
    // Height comes before width: 1860 by 3000 twips is 124 pixels high and 200 wide at 96 dpi.
    carica(documenti, {1860,
                       3000,
                       {QStringLiteral("C =Carta d'identità"), QStringLiteral("P =Patente"),
                        QStringLiteral("E =Passaporto"), QStringLiteral("A =Porto d'armi"),
                        QStringLiteral("T =Tessera postale"), QStringLiteral("B =Tessera pubblica amm.ne"),
                        QStringLiteral("N =Certificato di nascita")}});
    carica(nazioni,
           {3420,
            2600,
            {QStringLiteral("IT =Italia"), QStringLiteral("AT =Austria"), QStringLiteral("BE =Belgio"),
             QStringLiteral("DK =Danimarca"), QStringLiteral("FR =Francia"), QStringLiteral("DE =Germania"),
             QStringLiteral("GB =Gran Bretagna"), QStringLiteral("GR =Grecia"),
             QStringLiteral("LU =Lussemburgo"), QStringLiteral("NL =Olanda"), QStringLiteral("ES =Spagna"),
             QStringLiteral("US =Stati Uniti"), QStringLiteral("CH =Svizzera")}});
    carica(soggetti,
           {1410,
            2200,
            {QStringLiteral("F=Femmina"), QStringLiteral("M=Maschio"), QStringLiteral("G=Persona Giuridica"),
             QStringLiteral("S=Squadra"), QStringLiteral("X=Prova")}});
    carica(codici, {1000, 800, {QStringLiteral("D "), QStringLiteral("IB"), QStringLiteral("P ")}});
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
    // Label and combo reappear only if the type has actions; otherwise both stay hidden and the
    // combo empty.
    etichetta.hide();
    combo.hide();
    combo.clear();
    for (const AzioneCausale &a : AzioniDelTipo(tipoCausale))
        combo.addItem(QString::fromLatin1(a.nome), a.codice);
    if (combo.count() > 0) {
        etichetta.show();
        combo.show();
        combo.setCurrentIndex(0);
    }
    // Pending events run before the return, so other handlers may execute inside this call.
    QCoreApplication::processEvents();
}

} // namespace nivaro
