/*
 * Drives StampaRoutine through whole prints and checks what reaches the preview window, the
 * recorded printer or the message box. A test writes layouts into the report folders, describes
 * the print with a RoutineStampa whose optional callback fills the staging tables, runs it, and
 * then looks at the captured previews, the boxes and the program's globals. gTipoStampa chooses
 * between preview and printers, while gFormulaSelezione and gParametro carry state in and out of a
 * print. Dialog handlers and box answers have to be queued before the print that meets them.
 */
#include "reports/RoutineStampa.h"
#include "StampeProva.h"
#include "platform/report/PreviewWindow.h"
#include "reports/Gstampe.h"
#include "support/QStringPrinter.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace nivaro;
using provastampe::layout;

namespace
{

class RoutineStampaTest : public ::testing::Test
{
  protected:
    // What the preview showed: its title and the texts of its first page.
    struct Anteprima {
        QString titolo;
        QStringList testi;
        int zoom = -1;
        QSize dimensioni;
    };
    // Queues a handler that copies what the preview shows into viste and closes it as accepted.
    // The window is read while the dialog runs, so the copies can be compared after StampaRoutine
    // has returned. The tests call this again before a further print they want to capture.
    void attendiAnteprima()
    {
        a.dialoghi.onModal("PreviewWindow", [this](QDialog &d) {
            auto &w = static_cast<report::PreviewWindow &>(d);
            Anteprima v{w.windowTitle(), {}, w.zoom(), w.size()};
            for (const auto &t : w.model().pages.at(0).texts)
                v.testi << t.text;
            viste.push_back(v);
            return int(QDialog::Accepted);
        });
    }
    // The fields not set here, such as modo and formula, keep their defaults for the test to
    // change. A null riempi adds no rows.
    RoutineStampa routine(const QString &chiave, const std::function<void(TemporaneiStampa &)> &riempi)
    {
        RoutineStampa r;
        r.tabelle = QStringList{"PrtTesta", "PrtCorpo", "PrtPiede"};
        r.riempi = riempi;
        r.chiave = chiave;
        return r;
    }
    // Stores one PrtCorpo row per value, in the order given; addNew opens a pending record and
    // update writes it. The field is spelled Ccampo1 here and CCampo1 in the SQL, so the lookup by
    // name has to ignore case.
    static void righe(TemporaneiStampa &t, QStringList valori)
    {
        for (const QString &v : valori) {
            t["PrtCorpo"].addNew();
            t["PrtCorpo"].setField("Ccampo1", v);
            t["PrtCorpo"].update();
        }
    }
    long long contaCorpo() const
    {
        return a.db.work()
            .openRecordset("SELECT Count(*) AS n FROM PrtCorpo", dao::RecordsetType::Snapshot)
            .field("n")
            .toLong();
    }

    provastampe::Ambiente a;
    std::vector<Anteprima> viste;
};

TEST_F(RoutineStampaTest, FilledStagingIsPreviewedThroughTheKeysFile)
{
    // A row left by an earlier print. It must be gone from the preview, which shows that the
    // staging is emptied before it is filled.
    a.db.esegui("INSERT INTO PrtCorpo (CCampo1) VALUES ('vecchia riga')");
    // Moduli maps the key Elemov to another file name, so the title and gFileReport below must
    // read EleMovCl, without the extension, rather than the key.
    a.db.esegui("INSERT INTO Moduli (MdKey, MdFile) VALUES ('Elemov', 'EleMovCl.rpt')");
    a.comune("EleMovCl.rpt", layout("Movimenti del mandato"));
    attendiAnteprima();
    EXPECT_TRUE(StampaRoutine(routine("Elemov", [](TemporaneiStampa &t) { righe(t, {"B", "A"}); })));
    ASSERT_EQ(viste.size(), 1u);
    EXPECT_EQ(viste[0].titolo, "Modulo:  'EleMovCl'");
    // The rows were stored as B, A; the layout orders them by CCampo1, so they follow the page
    // title as A, B.
    EXPECT_EQ(viste[0].testi, (QStringList{"Movimenti del mandato", "A", "B"}));
    EXPECT_EQ(viste[0].zoom, 2);
    // gPreview 5: two thirds of the screen each way.
    const QSize schermo = QGuiApplication::primaryScreen()->geometry().size();
    // The tolerance of 2 pixels covers rounding: a screen 1000 wide gives 666 by integer division,
    // and 664 to 668 pass.
    EXPECT_NEAR(viste[0].dimensioni.width(), schermo.width() * 2 / 3, 2);
    EXPECT_NEAR(viste[0].dimensioni.height(), schermo.height() * 2 / 3, 2);
    EXPECT_EQ(gFileReport, "EleMovCl");
    EXPECT_EQ(gParametro, 0);
    EXPECT_TRUE(a.dialoghi.boxes().empty());
}

// Wherever the print settings put it, the preview lies inside the area windows may use, so its
// scroll bars and the whole of its page can be reached; at its own size it is larger than this screen.
TEST_F(RoutineStampaTest, ThePreviewFitsTheFreeArea)
{
    a.comune("Cliente1.rpt", layout("Scheda"));
    gTipoStampa = "V";
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QRect vista;
    for (int preview = 0; preview <= 7; ++preview) {
        SCOPED_TRACE(preview);
        gPreview = preview;
        // Back to a null rectangle, which isValid() rejects, so a setting that opens no preview
        // fails here instead of being judged by the previous window.
        vista = QRect();
        a.dialoghi.onModal("PreviewWindow", [&vista](QDialog &d) {
            // The frame includes the title bar and borders, which geometry() would leave out.
            vista = d.frameGeometry();
            return int(QDialog::Accepted);
        });
        StampaRoutine(routine("Cliente1", nullptr));
        ASSERT_TRUE(vista.isValid());
        EXPECT_TRUE(area.contains(vista)) << vista.x() << "," << vista.y() << " " << vista.width() << "x"
                                          << vista.height() << " in " << area.width() << "x" << area.height();
    }
    EXPECT_TRUE(a.dialoghi.boxes().empty());
}

TEST_F(RoutineStampaTest, AFailedStepRollsBackShowsItsMessageAndPrintsNothing)
{
    a.comune("Prova.rpt", layout("Prova"));
    // This row is there when the first case starts. PrtCorpo is emptied before Inesistente fails,
    // and the count of 0 afterwards shows that the emptying stands although the step failed.
    a.db.esegui("INSERT INTO PrtCorpo (CCampo1) VALUES ('resta')");
    struct Caso {
        const char *nome;
        QStringList tabelle;
        // The mode decides the step numbers: Recordset empties, opens and fills, so a failed
        // filling is step 3, while Sql has no opening step and the same failure is step 2.
        ModoRiempimento modo;
        std::function<void(TemporaneiStampa &)> riempi;
        const char *messaggio;
        int passo;
    };
    const Caso casi[] = {
        {.nome = "emptying",
         .tabelle = {"PrtCorpo", "Inesistente"},
         .modo = ModoRiempimento::Recordset,
         .riempi = nullptr,
         .messaggio = "ERRORE 1: PULIZIA TEMPORANEI DI STAMPA",
         .passo = 1},
        {.nome = "opening",
         .tabelle = {"PrtCorpo", "TempPrt"},
         .modo = ModoRiempimento::Recordset,
         .riempi = nullptr,
         .messaggio = "ERRORE 2: APERTURA TEMPORANEI DI STAMPA",
         .passo = 2},
        {.nome = "filling",
         .tabelle = {"PrtCorpo"},
         .modo = ModoRiempimento::Recordset,
         .riempi =
             [](TemporaneiStampa &t) {
                 // A complete row goes in before the failing one, so the rollback has something to
                 // undo.
                 righe(t, {"scritta"});
                 t["PrtCorpo"].addNew();
                 t["PrtCorpo"].setField("CampoInesistente", "x");
             },
         .messaggio = "ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA",
         .passo = 3},
        {.nome = "filling by SQL",
         .tabelle = {"PrtCorpo"},
         .modo = ModoRiempimento::Sql,
         .riempi =
             [](TemporaneiStampa &t) {
                 t.db().execute("INSERT INTO PrtCorpo (CCampo1) VALUES ('scritta')");
                 t.db().execute("INSERT INTO PrtCorpo (CampoInesistente) VALUES ('x')");
             },
         .messaggio = "ERRORE 2: AGGIORNAMENTO TEMPORANEI DI STAMPA",
         .passo = 2},
    };
    // A table SQL can empty but none of the four files holds, so it cannot be opened.
    ASSERT_EQ(sqlite3_exec(a.db.workspace().handle(), "CREATE TEMP TABLE TempPrt (x TEXT)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        testsupport::ScriptedDialogs d;
        d.answer(forms::vbOK);
        RoutineStampa r = routine("Prova", c.riempi);
        r.tabelle = c.tabelle;
        r.modo = c.modo;
        EXPECT_FALSE(StampaRoutine(r));
        ASSERT_EQ(d.boxes().size(), 1u);
        EXPECT_EQ(d.boxes()[0].prompt, c.messaggio);
        EXPECT_EQ(d.boxes()[0].buttons, forms::vbOKOnly);
        EXPECT_EQ(gParametro, c.passo);
        EXPECT_TRUE(d.modalsShown().empty());
        EXPECT_EQ(contaCorpo(), 0); // emptied, and what the filling wrote is rolled back
        // A transaction left open here would take in the writes of the next case.
        EXPECT_EQ(a.db.workspace().transactionDepth(), 0);
    }
    EXPECT_TRUE(viste.empty());
}

// Prints the same key twice. With the layout only in the common folder that one is used; once a
// file of the same name is in the operator's folder, it wins. A key with no file in either ends in
// a message.
TEST_F(RoutineStampaTest, FileLookupOperatorFirstThenCommonThenTheMissingMessage)
{
    // No row in Moduli: the key's own file.
    a.comune("Visite.rpt", layout("Comune"));
    attendiAnteprima();
    StampaRoutine(routine("Visite", nullptr));
    a.operatore("Visite.rpt", layout("Operatore"));
    attendiAnteprima();
    StampaRoutine(routine("Visite", nullptr));
    ASSERT_EQ(viste.size(), 2u);
    EXPECT_EQ(viste[0].testi.value(0), "Comune");
    EXPECT_EQ(viste[1].testi.value(0), "Operatore");

    a.dialoghi.answer(forms::vbOK);
    StampaRoutine(routine("Pensioni", nullptr));
    EXPECT_EQ(a.dialoghi.lastBox().prompt, "GESTORE REPORT " + gPathReport + "Pensioni.rpt INESISTENTE");
    EXPECT_EQ(viste.size(), 2u);
}

TEST_F(RoutineStampaTest, ReportNamesWithAFolderAreRefused)
{
    a.db.esegui("INSERT INTO Moduli (MdKey, MdFile) VALUES ('CliTel', '../../segreto.rpt')");
    a.dialoghi.answer(forms::vbOK);
    // Set beforehand to show that a refused print clears the selection too; left behind, it would
    // filter the next print.
    gFormulaSelezione = "{PrtCorpo.CCampo1} = 'x'";
    StampaRoutine(routine("CliTel", nullptr));
    EXPECT_EQ(a.dialoghi.lastBox().prompt, "NOME DEL REPORT NON VALIDO: ../../segreto");
    EXPECT_TRUE(a.dialoghi.modalsShown().empty());
    EXPECT_TRUE(gFormulaSelezione.isEmpty());
}

TEST_F(RoutineStampaTest, SelectionAppliesToOnePrintOnly)
{
    a.comune("PersClCK.rpt", layout("Check"));
    attendiAnteprima();
    RoutineStampa r = routine("PersClCK", [](TemporaneiStampa &t) { righe(t, {"Rosso", "Nero", "Verde"}); });
    // [1] takes the first character, counted from one: Rosso gives R and Verde V, which stay, and
    // Nero gives N, which is dropped.
    r.formula = "{PrtCorpo.CCampo1}[1]<>'N'";
    StampaRoutine(r);
    EXPECT_TRUE(gFormulaSelezione.isEmpty());
    attendiAnteprima();
    // Nero is the value the first selection dropped, so a formula still in force would leave the
    // title alone on this page.
    StampaRoutine(routine("PersClCK", [](TemporaneiStampa &t) { righe(t, {"Nero"}); }));
    ASSERT_EQ(viste.size(), 2u);
    EXPECT_EQ(viste[0].testi, (QStringList{"Check", "Rosso", "Verde"}));
    EXPECT_EQ(viste[1].testi, (QStringList{"Check", "Nero"}));
}

// With GesStampe=1 the .rep file is tried before the .rpt one. A missing .rep falls back to the
// .rpt in silence, a broken one after a box that gives the reason. The two layouts differ in
// title, which tells which file was printed.
TEST_F(RoutineStampaTest, SecondLookupFirstWhenGesStampeIsOne)
{
    a.comune("Appuntam.rpt", layout("Prima ricerca"));
    struct Caso {
        const char *nome;
        QByteArray ini;
        QByteArray rep; // "" for no ".rep" file
        const char *titolo;
        const char *messaggio;
    };
    const Caso casi[] = {
        {"GesStampe missing", "", layout("Seconda"), "Prima ricerca", nullptr},
        {"GesStampe 2", "[PARAMETRI]\nGesStampe=2\n", layout("Seconda"), "Prima ricerca", nullptr},
        {"GesStampe 1", "[PARAMETRI]\nGesStampe=1\n", layout("Seconda"), "Seconda", nullptr},
        {"no .rep file", "[PARAMETRI]\nGesStampe=1\n", "", "Prima ricerca", nullptr},
        {"broken .rep file", "[PARAMETRI]\nGesStampe=1\n", "{rotto", "Prima ricerca", "testo non valido"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // An empty text still creates the file, so the first case has an INI file that lacks the
        // key.
        a.ini(c.ini);
        QFile::remove(gPathReport + "Appuntam.rep");
        if (!c.rep.isEmpty()) a.comune("Appuntam.rep", c.rep);
        testsupport::ScriptedDialogs d;
        if (c.messaggio) d.answer(forms::vbOK);
        QString titolo;
        d.onModal("PreviewWindow", [&](QDialog &w) {
            titolo = static_cast<report::PreviewWindow &>(w).model().pages.at(0).texts.at(0).text;
            return int(QDialog::Accepted);
        });
        gFormulaSelezione = "{PrtCorpo.CCampo1} <> 'x'";
        StampaRoutine(routine("Appuntam", nullptr));
        EXPECT_EQ(titolo, c.titolo);
        EXPECT_EQ(d.boxes().size(), c.messaggio ? 1u : 0u);
        if (c.messaggio) {
            EXPECT_TRUE(d.lastBox().prompt.contains(c.messaggio)) << d.lastBox().prompt.toStdString();
        }
        EXPECT_TRUE(gFormulaSelezione.isEmpty());
    }
}

// Kind D prints without asking, on the STAMPANTE of the INI file if it is installed and otherwise
// on the default printer. Kind P opens a dialog first, and a cancelled dialog prints nothing.
TEST_F(RoutineStampaTest, PrinterKindsUseTheProgramsPrinter)
{
    a.comune("Cliente1.rpt", layout("Scheda"));
    struct Caso {
        const char *nome;
        const char *tipo;
        QByteArray ini;
        std::optional<QString> scelta;
        const char *stampata; // nullptr: nothing printed
        bool conDialogo;
    };
    const Caso casi[] = {
        {.nome = "D, STAMPANTE installed",
         .tipo = "D",
         .ini = "[STAMPA]\nSTAMPANTE=Laser\n",
         .scelta = std::nullopt,
         .stampata = "Laser",
         .conDialogo = false},
        {.nome = "D, STAMPANTE gone",
         .tipo = "D",
         .ini = "[STAMPA]\nSTAMPANTE=Vecchia\n",
         .scelta = std::nullopt,
         .stampata = "Ufficio",
         .conDialogo = false},
        {.nome = "D, no STAMPANTE",
         .tipo = "D",
         .ini = "",
         .scelta = std::nullopt,
         .stampata = "Ufficio",
         .conDialogo = false},
        {.nome = "P, chosen",
         .tipo = "P",
         .ini = "[STAMPA]\nSTAMPANTE=Laser\n",
         .scelta = QString("Ufficio"),
         .stampata = "Ufficio",
         .conDialogo = true},
        {.nome = "P, cancelled",
         .tipo = "P",
         .ini = "[STAMPA]\nSTAMPANTE=Laser\n",
         .scelta = std::nullopt,
         .stampata = nullptr,
         .conDialogo = true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        a.ini(c.ini);
        a.stampante.stampe.clear();
        a.stampante.dialoghi.clear();
        a.stampante.sceltaDialogo = c.scelta;
        gTipoStampa = c.tipo;
        StampaRoutine(routine("Cliente1", nullptr));
        if (c.stampata) {
            ASSERT_EQ(a.stampante.stampe.size(), 1u);
            EXPECT_EQ(a.stampante.stampe[0].stampante, c.stampata);
            EXPECT_EQ(a.stampante.stampe[0].copie, 1);
        } else
            EXPECT_TRUE(a.stampante.stampe.empty());
        // The dialog opens on the program's printer, and the choice never reaches the settings.
        EXPECT_EQ(a.stampante.dialoghi, c.conDialogo ? QStringList{"Laser"} : QStringList{});
        EXPECT_EQ(a.leggiIni(), QString::fromUtf8(c.ini));
        EXPECT_TRUE(a.dialoghi.boxes().empty());
    }
    // With no printer at all "D" says so; the preview still works.
    a.stampante.elenco.clear();
    // The INI file still names Laser from the last case, but with the list empty it is no longer
    // installed, and no default is left to fall back on.
    a.stampante.predefinita.clear();
    gTipoStampa = "D";
    a.dialoghi.answer(forms::vbOK);
    StampaRoutine(routine("Cliente1", nullptr));
    EXPECT_EQ(a.dialoghi.lastBox().prompt, "NESSUNA STAMPANTE INSTALLATA");
    gTipoStampa = "V";
    attendiAnteprima();
    StampaRoutine(routine("Cliente1", nullptr));
    EXPECT_EQ(viste.size(), 1u);
}

TEST_F(RoutineStampaTest, AnEngineFailureIsShownWithItsReason)
{
    // The file is valid JSON; what fails is its query, since PrtCorpo has no column Manca. The box
    // has to name both the report and the reason.
    a.comune("SitAnnua.rpt", R"({"data": {"sql": "SELECT Manca FROM PrtCorpo"}})");
    a.dialoghi.answer(forms::vbOK);
    StampaRoutine(routine("SitAnnua", nullptr));
    ASSERT_EQ(a.dialoghi.boxes().size(), 1u);
    EXPECT_TRUE(a.dialoghi.lastBox().prompt.contains("SitAnnua.rpt"))
        << a.dialoghi.lastBox().prompt.toStdString();
    EXPECT_TRUE(a.dialoghi.lastBox().prompt.contains("Manca"));
    EXPECT_TRUE(a.dialoghi.modalsShown().empty());
}

} // namespace
