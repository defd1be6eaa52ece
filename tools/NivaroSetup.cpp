// Set-up of an installation: empty databases of an operator with a starter main INI file, the
// demo book, or a large book for benchmarks.
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

using namespace nivaro::tools;

namespace
{

void scrivi(const QString &testo)
{
    std::fputs(qPrintable(testo + "\n"), stdout);
}

// Runs one command. The arguments are checked first and the installation is created last, so a
// wrong option throws before anything has been written. Errors leave as ErroreStrumenti, which
// main turns into a message and exit code 1.
int esegui(const QCommandLineParser &arg)
{
    const QStringList pos = arg.positionalArguments();
    const QString comando = pos.value(0);
    const QString cartella = arg.value("dir");
    // Exactly one command is accepted, and the folder is required even for ini, because the paths
    // are built from it.
    if (pos.size() != 1 || cartella.isEmpty())
        throw ErroreStrumenti(
            "Uso: NivaroSetup vuota|demo|libro|ini --dir CARTELLA [opzioni]; --help per l'elenco");
    const QString schema = arg.isSet("schema") ? arg.value("schema") : cartellaSchemaPredefinita();
    const QString fileIni = arg.value("ini");
    // Testing for an empty value rather than a missing option makes an empty --operatore fall back
    // to DEMO too.
    const PercorsiInstallazione p =
        percorsiInstallazione(cartella, arg.value("operatore").isEmpty() ? "DEMO" : arg.value("operatore"));

    // Writes the INI file and returns before the creation step, so no databases are made. Here
    // --ini is required; for the other commands it is optional.
    if (comando == "ini") {
        if (fileIni.isEmpty()) throw ErroreStrumenti("Manca --ini FILE");
        scriviIniPrincipale(fileIni, p);
        scrivi("File INI principale: " + fileIni);
        return 0;
    }
    if (comando != "vuota" && comando != "demo" && comando != "libro")
        throw ErroreStrumenti("Comando sconosciuto: " + comando);

    OpzioniLibro o;
    if (comando == "libro") {
        bool ok = false;
        // The heavy preset replaces all the options, so it has to come before the single values,
        // which then override it: --pesante --clienti 50 keeps the preset but for the number of
        // clients.
        if (arg.isSet("pesante")) o = opzioniLibroPesante();
        // Without --pesante the number of clients is mandatory: a missing option yields an empty
        // text, toInt fails and the error is raised.
        if (arg.isSet("clienti") || !arg.isSet("pesante")) {
            o.clienti = arg.value("clienti").toInt(&ok);
            if (!ok || o.clienti < 1)
                throw ErroreStrumenti("--clienti deve essere un numero intero positivo");
        }
        if (arg.isSet("seme")) {
            o.seme = arg.value("seme").toULongLong(&ok);
            if (!ok) throw ErroreStrumenti("--seme deve essere un numero intero");
        }
        // Ties each option to the field it sets and to its lowest value: --prodotti 0 is accepted,
        // --mandati 0 is refused. Options not given leave the default or the preset in place.
        const struct {
            const char *nome;
            int *campo;
            int minimo;
        } numeri[] = {{"prodotti", &o.prodotti, 0},
                      {"mandati", &o.mandatiPerCliente, 1},
                      {"anni", &o.anni, 1},
                      {"piani", &o.anniPianoMensile, 0}};
        for (const auto &n : numeri) {
            // The field is written before the check, which does no harm since a refused value
            // throws and o is dropped with it.
            if (!arg.isSet(n.nome)) continue;
            *n.campo = arg.value(n.nome).toInt(&ok);
            if (!ok || *n.campo < n.minimo)
                throw ErroreStrumenti(QString("--%1 deve essere un numero intero di almeno %2")
                                          .arg(QLatin1String(n.nome))
                                          .arg(n.minimo));
        }
    }
    // Filled by the callback and printed only after the creation has returned, so no summary
    // appears for a run that failed. It stays empty for vuota, which has nothing to load.
    QString esito;
    creaInstallazioneCon(schema, p, fileIni, [&](const PercorsiInstallazione &creata) {
        if (comando == "demo") {
            // Today as a count of days from 30/12/1899, the day numbering of OLE dates;
            // 10/01/2010, for example, is 40188.
            const long oggi = long(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
            const RiepilogoLibro r = caricaDemo(creata, oggi);
            esito = QString("Dati dimostrativi: %1 clienti, %2 mandati, %3 movimenti, %4 prodotti")
                        .arg(r.clienti)
                        .arg(r.mandati)
                        .arg(r.movimenti)
                        .arg(r.prodotti);
        } else if (comando == "libro") {
            const RiepilogoLibro r = generaLibro(creata, o);
            esito = QString("Libro generato: %1 clienti, %2 mandati, %3 movimenti, %4 prezzi")
                        .arg(r.clienti)
                        .arg(r.mandati)
                        .arg(r.movimenti)
                        .arg(r.prezzi);
        }
    });
    // Comes after the creation, which receives the same INI path, and is skipped when no --ini was
    // given.
    if (comando == "demo" && !fileIni.isEmpty()) scriviIniDemo(fileIni);
    if (!esito.isEmpty()) scrivi(esito);
    scrivi("Installazione in " + p.cartella + " (operatore " + p.operatore + ")");
    if (!fileIni.isEmpty()) scrivi("File INI principale: " + fileIni);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser arg;
    arg.setApplicationDescription(
        "Crea un'installazione: vuota (archivi vuoti), demo (dati dimostrativi), libro (archivio grande "
        "per le misure di velocità), ini (solo il file INI principale).");
    arg.addHelpOption();
    arg.addPositionalArgument("comando", "vuota, demo, libro o ini");
    arg.addOptions({
        {"dir", "Cartella dell'installazione.", "cartella"},
        {"ini", "File INI principale da scrivere.", "file"},
        {"operatore", "Codice dell'operatore (DEMO se omesso).", "codice"},
        {"schema", "Cartella dei file di schema.", "cartella"},
        {"clienti", "Numero di clienti del libro.", "n"},
        {"seme", "Seme del generatore del libro.", "n"},
        {"pesante", "Libro pesante: 2.000 clienti, 20.000 mandati, circa un milione di movimenti, 1.000 "
                    "prodotti per 2.000 giorni di prezzi."},
        {"prodotti", "Fondi aggiunti ai prodotti di base.", "n"},
        {"mandati", "Mandati per cliente.", "n"},
        {"anni", "Anni di storia.", "n"},
        {"piani", "Anni dei piani di accumulo mensili sui fondi.", "n"},
    });
    // Handles --help and unknown options by ending the program, so esegui sees only options
    // declared above.
    arg.process(app);
    try {
        return esegui(arg);
    } catch (const ErroreStrumenti &e) {
        // Errors go to stderr, which keeps them apart from the summary that scrivi sends to
        // stdout.
        std::fputs(qPrintable("ERRORE: " + e.testo() + "\n"), stderr);
        return 1;
    }
}
