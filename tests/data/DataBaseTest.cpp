#include "AmbienteDati.h"
#include "data/RecordLetto.h"
#include "data/Schema.h"
#include "data/TabProdExpo.h"
#include "platform/shell/System.h"
#include "support/AltroOperatore.h"
#include "support/ScriptedDialogs.h"
#include "support/SenzaPrivilegi.h"
#include "ui/Avvisi.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <map>
#include <utility>

using namespace nivaro;

namespace
{

using testsupport::AzioneSulBox;

class DataBaseTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        shell::setProgramName("NivaroPP");
        fx->chiudi();
    }
    void TearDown() override
    {
        shell::setProgramName(QString());
        AmbienteDati::TearDown();
    }
    QString titolo() const { return "NIVAROPP -ERRORE"; }
    // Whether the file keeps the identities of its book or state tables: their triggers are there.
    static bool conIdentita(const dao::Database &db)
    {
        const auto r = db.firstRow(QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master WHERE type = "
                                                  "'trigger' AND name LIKE 'IdentitaRighe%'")
                                       .arg(db.schema()));
        return r && (*r)[0].toLong() > 0;
    }
    // The four files as an earlier version left them: no rows' identities, schema version 1.
    void libroVecchio() const
    {
        if (!fx->aperto()) fx->riapri();
        for (const dao::Database &db : {fx->dati(), fx->visite(), fx->indici(), fx->work()}) {
            const QString schema = '"' + db.schema() + '"';
            QStringList trigger;
            for (dao::Cursor c =
                     db.openCursor(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = "
                                                  "'trigger' AND name LIKE 'IdentitaRighe%'")
                                       .arg(schema));
                 !c.eof(); c.moveNext())
                trigger << c.field(0).toString();
            for (const QString &t : std::as_const(trigger))
                db.execute(QStringLiteral("DROP TRIGGER %1.\"%2\"").arg(schema, t));
            db.execute(QStringLiteral("DROP TABLE %1.IdentitaRighe").arg(schema));
            db.setUserVersion(1);
            EXPECT_FALSE(conIdentita(db));
        }
    }
    // Whether each of the four files keeps its rows' identities, read from the files themselves.
    std::vector<bool> identitaNeiFile()
    {
        fx->riapri();
        std::vector<bool> r;
        for (const dao::Database &db : {fx->dati(), fx->visite(), fx->indici(), fx->work()})
            r.push_back(conIdentita(db));
        fx->chiudi();
        return r;
    }
    QStringList impronte() const
    {
        QStringList r;
        for (const QString &f : {fx->pathDati(), fx->pathWork(), fx->pathVisite(), fx->pathIndici()}) {
            QFile q(f);
            EXPECT_TRUE(q.open(QIODevice::ReadOnly)) << f.toStdString();
            r << QString::fromLatin1(
                QCryptographicHash::hash(q.readAll(), QCryptographicHash::Sha256).toHex());
        }
        return r;
    }
    // Opens the book as a user without privileges whose folder refuses new files (the operational
    // and visits files cannot be saved), OK to the notice; `poi` runs before the folder is given back.
    bool apriConCartellaInSolaLettura(testsupport::ScriptedDialogs &box,
                                      const std::function<void()> &poi = {})
    {
        const QString cartella = QFileInfo(fx->pathDati()).absolutePath();
        const auto permessi = QFile::permissions(cartella);
        testsupport::SenzaPrivilegi utenteComune;
        EXPECT_TRUE(QFile::setPermissions(cartella, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        box.answer(forms::vbOK);
        const bool aperto = ApriDataBase(MostraAvviso);
        if (poi) poi();
        QFile::setPermissions(cartella, permessi);
        return aperto;
    }
};

TEST_F(DataBaseTest, TuttoPresente)
{
    QString etichetta;
    testsupport::ScriptedDialogs box;
    ASSERT_TRUE(ApriDataBase(MostraAvviso, [&](const QString &t) { etichetta = t; }));
    EXPECT_TRUE(box.boxes().empty());
    EXPECT_TRUE(gApertoDbDati);
    EXPECT_TRUE(gApertoDbWork);
    EXPECT_TRUE(gApertoIndici);
    EXPECT_EQ(gPathDbIndici, fx->pathBase() + "IndiciDV.mdb");
    EXPECT_EQ(gRsIndici.index(), "primaria");
    // Every table the list names resolves from the work handle to its own file.
    EXPECT_EQ(gDbWork.locate("TabAzioni").role(), dao::Role::Visite);
    EXPECT_EQ(gDbWork.locate("Indici").role(), dao::Role::Indici);
    EXPECT_EQ(etichetta, "Apertura DataBase degli indici");
    EXPECT_EQ(gWsDati, gWsWork);
    EXPECT_EQ(gWsVisite, gWsIndici);
    // This copy's own work file is scratch, made anew at each start: its journal stays in memory.
    // The operator's work file, shared by his copies, and the book keep theirs on disk.
    const auto giornale = [](const char *schema) {
        const auto riga = gDbDati.firstRow(
            QStringLiteral("SELECT * FROM pragma_journal_mode('%1')").arg(QLatin1String(schema)));
        return riga ? riga->at(0).toString() : QString();
    };
    EXPECT_EQ(giornale("work"), "memory");
    for (const char *schema : {"stato", "main", "visite", "indici"})
        EXPECT_EQ(giornale(schema), "delete") << schema;
}

TEST_F(DataBaseTest, UnaTransazioneCopreTuttiIFile)
{
    apri();
    gWsDati->beginTrans();
    gDbWork.execute("INSERT INTO Clienti (CliCodice) VALUES (9)");
    gDbWork.execute("INSERT INTO MovCliente (MovCodice) VALUES (9)");
    gWsDati->rollback();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti WHERE CliCodice = 9"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM MovCliente"), 0);
}

TEST_F(DataBaseTest, FileMancanteAnnullaTerminaIlProgramma)
{
    const struct {
        const char *nome;
        QString file;
    } casi[] = {{"operativo", fx->pathDati()},
                {"di lavoro", fx->pathWork()},
                {"visite", fx->pathVisite()},
                {"indici, senza la cartella dell'operatore", fx->pathIndici()}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString via = c.file + ".via";
        ASSERT_TRUE(QFile::rename(c.file, via));
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbCancel);
        EXPECT_FALSE(ApriDataBase(MostraAvviso));
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt, "DATABASE " + c.file + " INESISTENTE");
        EXPECT_EQ(box.lastBox().title, titolo());
        EXPECT_EQ(box.lastBox().icon, forms::vbCritical);
        EXPECT_EQ(box.lastBox().buttons, forms::vbRetryCancel);
        EXPECT_FALSE(gDbDati.isValid());
        EXPECT_EQ(gWsDati, nullptr);
        ASSERT_TRUE(QFile::rename(via, c.file));
    }
}

TEST_F(DataBaseTest, RiprovaDopoIlRipristinoDelFile)
{
    for (const QString &file : {fx->pathDati(), fx->pathWork(), fx->pathVisite(), fx->pathIndici()}) {
        SCOPED_TRACE(file.toStdString());
        const QString via = file + ".via";
        ASSERT_TRUE(QFile::rename(file, via));
        AzioneSulBox box;
        box.azione = [&] { QFile::rename(via, file); };
        box.answer(forms::vbRetry);
        EXPECT_TRUE(ApriDataBase(MostraAvviso));
        EXPECT_EQ(box.boxes().size(), 1u);
        EXPECT_TRUE(gApertoDbDati);
        EXPECT_TRUE(gApertoDbWork);
        EXPECT_TRUE(gApertoIndici);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Clienti"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM TabAzioni"), 0);
        EXPECT_EQ(conta("SELECT COUNT(*) FROM Indici"), 0);
        EXPECT_EQ(gRsIndici.index(), "primaria");
        ChiudiDataBase();
    }
}

TEST_F(DataBaseTest, FileCheNonESQLiteHaIlMotivo)
{
    QFile f(fx->pathVisite());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) + QByteArray(2000, '\x11'));
    f.close();
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbCancel);
    EXPECT_FALSE(ApriDataBase(MostraAvviso));
    ASSERT_EQ(box.boxes().size(), 1u);
    const QStringList righe = box.lastBox().prompt.split('\n');
    ASSERT_EQ(righe.size(), 2);
    EXPECT_EQ(righe[0], "DATABASE " + fx->pathVisite() + " INESISTENTE");
    EXPECT_FALSE(righe[1].trimmed().isEmpty());
}

TEST_F(DataBaseTest, TabellaCollegataMancante)
{
    fx->riapri();
    fx->dati().deleteTable("Squadre");
    fx->chiudi();
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    box.answer(forms::vbCancel);
    QString etichetta;
    EXPECT_FALSE(ApriDataBase(MostraAvviso, [&](const QString &t) { etichetta = t; }));
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].prompt, "ERRORE IN CONNESSIONE TABELLA BASE Squadre");
    EXPECT_EQ(box.boxes()[0].title, "NIVAROPP -ERRORE CONNESIONE TABELLE");
    EXPECT_EQ(box.boxes()[0].buttons, forms::vbOKOnly);
    EXPECT_EQ(box.boxes()[1].prompt, "ERRORE IN CONNESSIONE TABELLA BASE Squadre");
    EXPECT_EQ(box.boxes()[1].buttons, forms::vbRetryCancel);
    EXPECT_EQ(etichetta, "Connessione Tabelle Base");
}

// A start the table check refuses leaves all four files as they were. Once the table is back
// from a copy that lacks its indexes, the next start makes them and records the schema version.
TEST_F(DataBaseTest, AvvioRifiutatoNonScriveNeiFile)
{
    fx->riapri();
    fx->dati().deleteTable("Clienti");
    fx->chiudi();
    const QStringList file = {fx->pathDati(), fx->pathWork(), fx->pathVisite(), fx->pathIndici()};
    const auto contenuto = [&] {
        QStringList impronte;
        for (const QString &f : file) {
            QFile q(f);
            EXPECT_TRUE(q.open(QIODevice::ReadOnly)) << f.toStdString();
            impronte << QString::fromLatin1(
                QCryptographicHash::hash(q.readAll(), QCryptographicHash::Sha256).toHex());
        }
        return impronte;
    };
    const QStringList prima = contenuto();
    {
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbOK);
        box.answer(forms::vbCancel);
        EXPECT_FALSE(ApriDataBase(MostraAvviso));
        ASSERT_EQ(box.boxes().size(), 2u);
        EXPECT_EQ(box.boxes()[1].prompt, "ERRORE IN CONNESSIONE TABELLA BASE Clienti");
    }
    EXPECT_EQ(contenuto(), prima);

    fx->riapri();
    CreaTabellaDaSchema(fx->dati(), "DezuVU.sql", "Clienti");
    QStringList indici;
    for (const dao::IndexInfo &i : fx->dati().indexes("Clienti"))
        indici << i.sqliteName;
    ASSERT_TRUE(indici.contains("Clienti_primaria"));
    for (const QString &i : indici)
        fx->dati().execute(QStringLiteral("DROP INDEX %1").arg(i));
    fx->chiudi();
    apri();
    QStringList rifatti;
    for (const dao::IndexInfo &i : gDbDati.indexes("Clienti"))
        rifatti << i.sqliteName;
    rifatti.sort();
    indici.sort();
    EXPECT_EQ(rifatti, indici);
    for (const dao::Database &db : {gDbDati, gDbWork, gDbVisite, gDbIndici})
        EXPECT_EQ(db.userVersion(), kVersioneSchema) << db.path().toStdString();
}

TEST_F(DataBaseTest, FileOperativoSenzaTabProdExpoSiApre)
{
    fx->riapri();
    fx->dati().deleteTable("TabProdExpo");
    fx->chiudi();
    testsupport::ScriptedDialogs box;
    ASSERT_TRUE(ApriDataBase(MostraAvviso));
    EXPECT_TRUE(box.boxes().empty());
    // The file lacks the table's index as well: its version waits for both.
    EXPECT_EQ(gDbDati.userVersion(), 0);
    EXPECT_EQ(gDbWork.userVersion(), kVersioneSchema);
    // The screen that needs it creates it, and the work handle reaches it in the operational file.
    CreaTabProdExpo();
    EXPECT_EQ(gDbWork.locate("TabProdExpo").role(), dao::Role::Dati);
    ChiudiDataBase();
    apri();
    EXPECT_EQ(gDbDati.userVersion(), kVersioneSchema);
}

// A file made before these indexes existed gets them at its next opening, and the schema version
// records that it has them; an index the file refuses holds up neither the start nor the others.
TEST_F(DataBaseTest, GliIndiciMancantiSiCreanoAllApertura)
{
    const QString mancanti =
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name IN "
        "('Clienti_PerNome', 'Cointestatari_Intestato', 'Mandati_PerProdotto', 'Cointestatari_ManCli')";
    fx->riapri();
    for (const char *indice :
         {"Clienti_PerNome", "Cointestatari_Intestato", "Mandati_PerProdotto", "Cointestatari_ManCli"})
        fx->dati().execute(QStringLiteral("DROP INDEX %1").arg(QString::fromLatin1(indice)));
    // Two holder rows of one client on one mandate: the unique key cannot be built over them.
    for (int i = 0; i < 2; ++i)
        fx->dati().execute(
            "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 5, 0)");
    ASSERT_EQ(fx->dati().userVersion(), 0);
    fx->chiudi();

    apri();
    EXPECT_EQ(conta(mancanti), 3) << "all but the unique key over the duplicates";
    EXPECT_EQ(gDbDati.userVersion(), 0) << "tried again at the next opening";
    EXPECT_EQ(gDbWork.userVersion(), kVersioneSchema);
    EXPECT_EQ(gDbVisite.userVersion(), kVersioneSchema);
    EXPECT_EQ(gDbIndici.userVersion(), kVersioneSchema);

    gDbDati.execute("DELETE FROM Cointestatari WHERE CoMandato = 'M1'");
    ChiudiDataBase();
    apri();
    EXPECT_EQ(conta(mancanti), 4);
    EXPECT_EQ(gDbDati.userVersion(), kVersioneSchema);
}

// A book an earlier version left, whose opening then stops short of its indexes and version (a
// table older files lack, an index the file refuses), still gets its rows' identities, in all four
// files, before anything reads it: a row another operator deletes and writes again under its code
// is another row, and a save of the row read finds it deleted.
TEST_F(DataBaseTest, UnLibroVecchioHaLeIdentitaPrimaDiOgniLettura)
{
    const struct {
        const char *nome;
        const char *sql;
    } casi[] = {
        {"senza TabProdExpo", "DROP TABLE TabProdExpo"},
        {"con un indice rifiutato", "DROP INDEX Performance_primaria; INSERT INTO Performance (PfCodice) "
                                    "VALUES ('DOPPIO'), ('DOPPIO')"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        ChiudiDataBase();
        fx = std::make_unique<testsupport::Installazione>(testsupport::OpzioniInstallazione::soloDatabase());
        fx->impostaPercorsiGlobali();
        libroVecchio();
        fx->dati().runScript(QString::fromLatin1(c.sql));
        fx->dati().execute("INSERT INTO Performance (PfCodice, PfPrfMin) VALUES ('P1', 2)");
        auto altro = testsupport::AltroOperatoreSu(*fx, {[](dao::Workspace &ws) {
            dao::Transaction t(ws);
            ws.dati().execute("DELETE FROM Performance WHERE "
                              "PfCodice = 'P1'");
            ws.dati().execute("INSERT INTO Performance (PfCodice, "
                              "PfPrfMin) VALUES ('P1', 2)");
            t.commit();
        }});
        apri();
        EXPECT_EQ(gDbDati.userVersion(), 1) << "the rest of the upgrade waits";
        const RecordLetto letto =
            RecordLetto::leggi(gDbDati, "Performance", {"PfCodice"}, {dao::Value(QStringLiteral("P1"))});
        ASSERT_EQ(altro->eseguiInPausa(0), QString());
        {
            dao::Transaction t(*gWsDati);
            EXPECT_EQ(letto.controlla(gDbDati).stato, RecordLetto::Stato::Cancellato);
        }
        ChiudiDataBase();
        EXPECT_EQ(identitaNeiFile(), std::vector<bool>(4, true));
    }
}

// A book without its rows' identities that another program holds past the wait is not read: the
// start names the file, with Riprova, and nothing is written; once it is let go the next attempt
// puts them in place. A book that has them opens while the other program writes, taking no lock.
TEST_F(DataBaseTest, UnLibroBloccatoSenzaIdentitaNonSiApre)
{
    for (const bool vecchio : {true, false}) {
        SCOPED_TRACE(vecchio ? "senza identità" : "con le identità");
        ChiudiDataBase();
        fx = std::make_unique<testsupport::Installazione>(testsupport::OpzioniInstallazione::soloDatabase());
        fx->impostaPercorsiGlobali();
        if (vecchio) libroVecchio();
        auto altro = testsupport::AltroOperatoreSu(
            *fx, {[](dao::Workspace &ws) { ws.beginTrans(); }, [](dao::Workspace &ws) { ws.rollback(); }});
        fx->chiudi();
        ASSERT_EQ(altro->esegui(0), QString());
        const QStringList prima = impronte();
        testsupport::AzioneSulBox box;
        QStringList alBox;
        box.azione = [&] {
            alBox = impronte();
            EXPECT_EQ(altro->esegui(1), QString());
        };
        if (vecchio) box.answer(forms::vbRetry);
        ASSERT_TRUE(ApriDataBase(MostraAvviso));
        if (vecchio) {
            ASSERT_EQ(box.boxes().size(), 1u);
            // The file is there, only busy: it is not said to be missing.
            EXPECT_TRUE(box.lastBox().prompt.startsWith("DATABASE " + fx->pathDati() +
                                                        " BLOCCATO DA UN ALTRO UTENTE\n"))
                << box.lastBox().prompt.toStdString();
            EXPECT_TRUE(box.lastBox().prompt.contains("bloccato")) << box.lastBox().prompt.toStdString();
            EXPECT_EQ(box.lastBox().buttons, forms::vbRetryCancel);
            EXPECT_EQ(box.lastBox().title, titolo());
            EXPECT_EQ(alBox, prima);
        } else {
            EXPECT_TRUE(box.boxes().empty());
            EXPECT_EQ(altro->esegui(1), QString());
        }
        ChiudiDataBase();
        EXPECT_EQ(identitaNeiFile(), std::vector<bool>(4, true));
    }
}

// A file this process cannot write keeps what it has, and the start says so; the files it can
// write get their rows' identities.
TEST_F(DataBaseTest, UnLibroVecchioInSolaLetturaNonSiScrive)
{
    libroVecchio();
    fx->chiudi();
    const QStringList prima = impronte();
    testsupport::ScriptedDialogs box;
    QStringList dopo;
    EXPECT_TRUE(apriConCartellaInSolaLettura(box, [&] {
        ChiudiDataBase();
        dopo = impronte();
    }));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith("DATABASE IN SOLA LETTURA:\n" + fx->pathDati() + "\n" +
                                                fx->pathVisite() + "\n"))
        << box.lastBox().prompt.toStdString();
    // Operational and visits files as they were; the work and indices files writable.
    EXPECT_EQ(dopo[0], prima[0]);
    EXPECT_EQ(dopo[2], prima[2]);
    EXPECT_EQ(identitaNeiFile(), (std::vector<bool>{false, false, true, true}));
}

// An older operator's file gets the state table's columns added since at the next opening. Its check
// list named its clients by code only: whoever holds the code now would be shown with the old name
// and outcome. The upgrade drops it, and the check lists the clients again as they are.
TEST_F(DataBaseTest, UnaTabellaDiStatoVecchiaRiceveLeColonneNuove)
{
    fx->riapri();
    fx->dati().execute("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (7, 'VERDI')");
    fx->work().execute("DROP TABLE CliCkPersCli");
    fx->work().execute("CREATE TABLE CliCkPersCli (CliCodice INTEGER NOT NULL, CliRagsoc TEXT(35) COLLATE "
                       "NOCASE, CliOut0 TEXT(1), CliSaldo REAL)");
    fx->work().execute("INSERT INTO CliCkPersCli VALUES (7, 'ROSSI', 'M', 1000), (8, 'BIANCHI', ' ', 5)");
    fx->work().setUserVersion(1);
    fx->chiudi();
    apri();
    EXPECT_EQ(conta("SELECT COUNT(*) FROM CliCkPersCli"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM pragma_table_info('CliCkPersCli', 'stato')"), 19);
}

TEST_F(DataBaseTest, TabellaDelleVisiteNascostaDaUnaTabellaDiLavoro)
{
    fx->riapri();
    fx->work().execute("CREATE TABLE Azioni (AzCliente INTEGER)");
    fx->chiudi();
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbOK);
    box.answer(forms::vbCancel);
    EXPECT_FALSE(ApriDataBase(MostraAvviso));
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_EQ(box.boxes()[0].prompt, "ERRORE IN CONNESSIONE TABELLA Azioni");
}

TEST_F(DataBaseTest, IndiciAnnullatiDallUtente)
{
    fx->riapri();
    fx->indici().deleteTable("Indici");
    fx->chiudi();
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbCancel); // the opener's own box
    box.answer(forms::vbCancel); // the start-up box
    EXPECT_FALSE(ApriDataBase(MostraAvviso));
    ASSERT_EQ(box.boxes().size(), 2u);
    EXPECT_TRUE(box.boxes()[0].prompt.startsWith("ERRORE IN APERTURA ARCHIVIO 'INDICI'\n"));
    EXPECT_EQ(box.boxes()[1].prompt, "ERRORE IN APERTURA INDICI\nDataBase: " + fx->pathIndici());
}

TEST_F(DataBaseTest, FileVuotoNominatoNelBox)
{
    for (const QString &file : {fx->pathDati(), fx->pathWork(), fx->pathVisite(), fx->pathIndici()}) {
        SCOPED_TRACE(file.toStdString());
        const QString copia = file + ".copia";
        ASSERT_TRUE(QFile::copy(file, copia));
        QFile(file).resize(0);
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbCancel);
        EXPECT_FALSE(ApriDataBase(MostraAvviso));
        ASSERT_EQ(box.boxes().size(), 1u);
        const QStringList righe = box.lastBox().prompt.split('\n');
        ASSERT_EQ(righe.size(), 2);
        EXPECT_EQ(righe[0], "DATABASE " + file + " INESISTENTE");
        EXPECT_TRUE(righe[1].contains(file));
        EXPECT_TRUE(righe[1].contains("vuoto"));
        EXPECT_EQ(box.lastBox().buttons, forms::vbRetryCancel);
        QFile::remove(file);
        ASSERT_TRUE(QFile::rename(copia, file));
    }
}

TEST_F(DataBaseTest, FileDanneggiatoNominatoPrimaDiScrivere)
{
    for (const QString &file : {fx->pathDati(), fx->pathIndici()}) {
        SCOPED_TRACE(file.toStdString());
        const QString copia = file + ".copia";
        ASSERT_TRUE(QFile::copy(file, copia));
        {
            // A page past the first: the file still opens, its tables do not add up.
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const QByteArray head = f.read(18);
            const int pagina = (uchar(head[16]) << 8) | uchar(head[17]);
            f.seek(2 * pagina);
            f.write(QByteArray(pagina, '\x5a'));
        }
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray prima = f.readAll();
        f.close();

        testsupport::ScriptedDialogs box;
        box.answer(forms::vbCancel);
        EXPECT_FALSE(ApriDataBase(MostraAvviso));
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt,
                  "DATABASE " + file +
                      " DANNEGGIATO\n"
                      "Ripristinare il file da una copia di sicurezza prima di riprovare.");
        EXPECT_EQ(box.lastBox().title, titolo());
        EXPECT_EQ(box.lastBox().buttons, forms::vbRetryCancel);
        EXPECT_FALSE(gDbDati.isValid());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), prima);
        f.close();
        QFile::remove(file);
        ASSERT_TRUE(QFile::rename(copia, file));
    }
}

// Each start reads the first page of every table and index; after a session that did not end
// cleanly every page is read. Either way the damage found is named before anything writes.
TEST_F(DataBaseTest, DannoTrovatoSecondoComeFiniLaSessione)
{
    struct Caso {
        const char *nome;
        const char *pagina; // the first page of this table or index; none: one amid the file
        bool sessioneInterrotta;
    };
    const Caso casi[] = {
        {"prima pagina di una tabella, sessione chiusa", "Zavorra", false},
        {"prima pagina di un indice, sessione chiusa", "Zavorra_Testo", false},
        {"pagina interna, sessione interrotta", nullptr, true},
    };
    const QString file = fx->pathDati();
    fx->riapri();
    // A table of some hundred pages, created last: most pages of the file are none of its
    // tables' first, and its own first pages lie beyond those the older checks met.
    fx->dati().execute("CREATE TABLE Zavorra (Testo TEXT)");
    fx->dati().execute("INSERT INTO Zavorra (Testo) VALUES (?)", {QString(200, QChar(u'a'))});
    for (int i = 0; i < 11; ++i)
        fx->dati().execute("INSERT INTO Zavorra (Testo) SELECT Testo FROM Zavorra");
    fx->dati().execute("CREATE INDEX Zavorra_Testo ON Zavorra (Testo)");
    std::map<QString, long long> radici;
    for (dao::Recordset rs = fx->dati().openRecordset("SELECT name, rootpage FROM sqlite_schema",
                                                      dao::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext())
        radici[rs.field(0).toString()] = rs.field(1).toLong();
    fx->chiudi();
    const QString copia = file + ".copia";
    ASSERT_TRUE(QFile::copy(file, copia));
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        {
            testsupport::ScriptedDialogs nessuno;
            ASSERT_TRUE(ApriDataBase(MostraAvviso));
        }
        if (c.sessioneInterrotta)
            WorkspacePredefinito().close(); // the files let go, the session never closed
        else
            ChiudiDataBase();
        QByteArray prima;
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const QByteArray head = f.read(18);
            const int pagina = (uchar(head[16]) << 8) | uchar(head[17]);
            const long long numero = c.pagina ? radici.at(c.pagina) : f.size() / pagina / 2;
            ASSERT_GT(numero, 3);
            f.seek((numero - 1) * pagina);
            f.write(QByteArray(pagina, '\x5a'));
            f.seek(0);
            prima = f.readAll();
        }
        testsupport::ScriptedDialogs box;
        box.answer(forms::vbCancel);
        EXPECT_FALSE(ApriDataBase(MostraAvviso));
        ASSERT_EQ(box.boxes().size(), 1u);
        EXPECT_EQ(box.lastBox().prompt.toStdString(),
                  ("DATABASE " + file +
                   " DANNEGGIATO\n"
                   "Ripristinare il file da una copia di sicurezza prima di riprovare.")
                      .toStdString());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), prima);
        f.close();
        ChiudiDataBase();
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(copia, file));
    }
}

// An index only some rows enter cannot be read on its own: the check passes it over and still
// finds the damage of the other tables.
TEST_F(DataBaseTest, UnIndiceParzialeNonFermaIlControllo)
{
    const QString file = fx->pathDati();
    fx->riapri();
    fx->dati().execute("CREATE TABLE Parziale (Testo TEXT)");
    fx->dati().execute("INSERT INTO Parziale (Testo) VALUES ('a'), ('z')");
    fx->dati().execute("CREATE INDEX Parziale_Z ON Parziale (Testo) WHERE Testo > 'm'");
    const long long radice =
        fx->dati().firstRow("SELECT rootpage FROM sqlite_schema WHERE name = 'Parziale'")->at(0).toLong();
    fx->chiudi();
    {
        testsupport::ScriptedDialogs nessuno;
        ASSERT_TRUE(ApriDataBase(MostraAvviso));
        EXPECT_TRUE(nessuno.boxes().empty());
    }
    ChiudiDataBase();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray head = f.read(18);
        const int pagina = (uchar(head[16]) << 8) | uchar(head[17]);
        ASSERT_GT(radice, 3);
        f.seek((radice - 1) * pagina);
        f.write(QByteArray(pagina, '\x5a'));
    }
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbCancel);
    EXPECT_FALSE(ApriDataBase(MostraAvviso));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.contains(QStringLiteral(" DANNEGGIATO")))
        << box.lastBox().prompt.toStdString();
}

TEST_F(DataBaseTest, SolaLetturaDettaAllAvvio)
{
    testsupport::ScriptedDialogs box;
    EXPECT_TRUE(apriConCartellaInSolaLettura(box));
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt,
              "DATABASE IN SOLA LETTURA:\n" + fx->pathDati() + "\n" + fx->pathVisite() +
                  "\nLe modifiche non potranno essere salvate: verificare i permessi dei "
                  "file e delle loro cartelle.");
    EXPECT_EQ(box.lastBox().title, "NIVAROPP -ATTENZIONE");
    EXPECT_EQ(box.lastBox().icon, forms::vbExclamation);
    EXPECT_EQ(box.lastBox().buttons, forms::vbOKOnly);

    // With the folder writable again nothing is said.
    ChiudiDataBase();
    testsupport::ScriptedDialogs nessuno;
    EXPECT_TRUE(ApriDataBase(MostraAvviso));
    EXPECT_TRUE(nessuno.boxes().empty());
}

TEST_F(DataBaseTest, PercorsoRelativoNonCercatoNellaCartellaCorrente)
{
    // The work file is there, but a relative path would find it only through the current folder.
    const QString prima = QDir::currentPath();
    QDir::setCurrent(QFileInfo(fx->pathWork()).absolutePath());
    gPathDbWork = QFileInfo(fx->pathWork()).fileName();
    testsupport::ScriptedDialogs box;
    box.answer(forms::vbCancel);
    const bool aperto = ApriDataBase(MostraAvviso);
    QDir::setCurrent(prima);
    EXPECT_FALSE(aperto);
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_EQ(box.lastBox().prompt, "DATABASE WorkDV.mdb INESISTENTE");
}

} // namespace
