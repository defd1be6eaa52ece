// The include-layer check, on small source trees written for each case, and on the real one.
#include "tools/lib/Livelli.h"
#include "support/CartellaSorgenti.h"

#include "support/TempDir.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace nivaro::tools;

namespace
{

class Livelli : public ::testing::Test
{
  protected:
    // A file of the tree under src/ with one include line.
    void file(const QString &percorso, const QByteArray &inclusione)
    {
        dir.write(QStringLiteral("src/") + percorso, "#pragma once\n#include " + inclusione + "\n");
    }
    QString src() const { return dir.path() + QStringLiteral("/src/"); }
    // A stand-in for Qt's include folder with one header per module.
    QString qt()
    {
        for (const char *h : {"QtCore/QString", "QtGui/QColor", "QtWidgets/QLabel"})
            dir.write(QStringLiteral("qt/") + QString::fromLatin1(h), "");
        return dir.file(QStringLiteral("qt"));
    }

    testsupport::TempDir dir;
};

TEST_F(Livelli, OgniFileAlSuoLivello)
{
    const struct {
        const char *percorso;
        Livello livello;
    } casi[] = {
        {"platform/dao/Recordset.h", Livello::Piattaforma},
        {"common/Globali.h", Livello::Comune},
        {"data/Mandato.cpp", Livello::Dati},
        {"valuation/TirCliente.h", Livello::Motori},
        {"situation/engine/Valuta.h", Livello::Motori},
        {"ui/Schermata.h", Livello::Schermi},
        {"situation/PersCliente.cpp", Livello::Sottosistemi},
        {"app/Startup.cpp", Livello::Programma},
    };
    for (const auto &c : casi)
        EXPECT_EQ(livelloDi(QString::fromLatin1(c.percorso)), c.livello) << c.percorso;
}

TEST_F(Livelli, InclusioniVersoIlBassoEAlloStessoLivelloPassano)
{
    file("common/A.h", "\"platform/vb/Date.h\"");
    file("data/B.h", "\"common/A.h\"");
    file("valuation/C.h", "\"data/B.h\"");
    file("situation/engine/D.h", "\"mandates/engine/E.h\"");
    file("situation/F.h", "\"situation/engine/D.h\"");
    file("situation/G.h", "\"ui/Schermata.h\"");
    file("ui/H.h", "<QLabel>");
    file("app/I.cpp", "\"situation/F.h\"");
    file("data/J.cpp", "<QString>");
    EXPECT_TRUE(controllaLivelli(src(), qt()).empty());
}

TEST_F(Livelli, UnInclusioneSbagliataFallisceConFileERiga)
{
    const struct {
        const char *percorso;
        const char *inclusione;
    } casi[] = {
        {"data/Sbagliato.cpp", "\"ui/Schermata.h\""},     // up to the screen kit
        {"common/Sbagliato.h", "\"data/DataBase.h\""},    // up to the data layer
        {"valuation/Sbagliato.cpp", "\"app/Startup.h\""}, // up to the shell
        {"check/engine/Sbagliato.h", "\"check/Ck.h\""},   // an engine into its own screens
        {"ui/Sbagliato.h", "\"clients/Lista.h\""},        // the kit into a subsystem's screens
        {"data/Sbagliato.h", "<QLabel>"},                 // a widget in a GUI-free layer
        {"common/Sbagliato.h", "<QColor>"},               // Qt Gui in a GUI-free layer
        {"situation/engine/Sbagliato.h", "<QtWidgets/QWidget>"},
        {"valuation/Sbagliato.h", "\"platform/forms/Dialogs.h\""}, // a box from an engine
        {"common/Sbagliato.cpp", "\"platform/forms/Dialogs.h\""},  // a box from the settings
        {"data/Sbagliato.cpp", "\"platform/forms/Hourglass.h\""},  // a wait cursor from a lookup
        {"data/Sbagliato.cpp", "\"platform/grid/DataGrid.h\""},    // a grid control in the data layer
    };
    for (const auto &c : casi) {
        QDir(src()).removeRecursively();
        file(QString::fromLatin1(c.percorso), c.inclusione);
        const auto trovate = controllaLivelli(src(), qt());
        ASSERT_EQ(trovate.size(), 1u) << c.percorso << " " << c.inclusione;
        EXPECT_EQ(trovate[0].file, QString::fromLatin1(c.percorso));
        EXPECT_EQ(trovate[0].riga, 2);
        EXPECT_EQ(trovate[0].inclusione, QString::fromLatin1(c.inclusione).mid(1).chopped(1));
    }
}

TEST_F(Livelli, OgniFileAlSuoSottosistema)
{
    const struct {
        const char *percorso;
        const char *sottosistema;
    } casi[] = {
        {"check/engine/LeggiLimiti.h", "check"},
        {"check/CkPersCl.cpp", "check"},
        {"personalisation/PersPort.h", "personalisation"},
        {"valuation/TirCliente.h", ""}, // the shared engine layer belongs to no subsystem
        {"data/Mandato.h", ""},
        {"ui/Schermata.h", ""},
        {"app/Startup.cpp", ""},
    };
    for (const auto &c : casi)
        EXPECT_EQ(sottosistemaDi(QString::fromLatin1(c.percorso)), QString::fromLatin1(c.sottosistema))
            << c.percorso;
}

TEST_F(Livelli, DueSottosistemiCheSiIncludonoFallisconoConUnInclusionePerVerso)
{
    // Each pair keeps to the layers; only the two directions together are the fault.
    const struct {
        const char *andata;        // the file of the finding (its subsystem sorts first)
        const char *inclusione;    // its include of the other subsystem
        const char *ritorno;       // a file of the other subsystem
        const char *controInclusa; // its include back
    } casi[] = {
        {"check/engine/A.h", "personalisation/engine/B.h", "personalisation/engine/C.cpp",
         "check/engine/D.h"},
        // screens one way, engines the other
        {"check/engine/E.cpp", "personalisation/engine/F.h", "personalisation/G.h", "check/H.h"},
        // screens into an engine one way, screens into screens the other
        {"agenda/I.cpp", "situation/engine/J.h", "situation/K.cpp", "agenda/L.h"},
    };
    for (const auto &c : casi) {
        QDir(src()).removeRecursively();
        file(QString::fromLatin1(c.andata), QByteArray("\"") + c.inclusione + '"');
        file(QString::fromLatin1(c.ritorno), QByteArray("\"") + c.controInclusa + '"');
        const auto trovate = controllaLivelli(src(), qt());
        ASSERT_EQ(trovate.size(), 1u) << c.andata;
        EXPECT_EQ(trovate[0].file, QString::fromLatin1(c.andata));
        EXPECT_EQ(trovate[0].riga, 2);
        EXPECT_EQ(trovate[0].inclusione, QString::fromLatin1(c.inclusione));
        EXPECT_TRUE(trovate[0].motivo.contains(QString::fromLatin1(c.ritorno) +
                                               QStringLiteral(":2 include ") +
                                               QString::fromLatin1(c.controInclusa)))
            << qPrintable(trovate[0].motivo);
    }
}

TEST_F(Livelli, InclusioniTraSottosistemiInUnSoloVersoPassano)
{
    // A chain one way, a subsystem into itself both ways, and the shared layers both ways.
    file("situation/engine/A.h", "\"mandates/engine/B.h\"");
    file("mandates/engine/B.h", "\"movements/engine/C.h\"");
    file("situation/D.cpp", "\"movements/E.h\"");
    file("check/F.cpp", "\"check/engine/G.h\"");
    file("check/engine/G.h", "\"check/engine/H.h\"");
    file("ui/I.h", "\"clients/engine/J.h\"");
    file("clients/K.h", "\"ui/I.h\"");
    EXPECT_TRUE(controllaLivelli(src(), qt()).empty());
}

TEST_F(Livelli, IlSorgenteDelProgrammaLiRispetta)
{
    const auto trovate = controllaLivelli(QStringLiteral(NIVARO_SOURCE_DIR "/src"), QString());
    for (const Violazione &v : trovate)
        ADD_FAILURE() << qPrintable(v.file) << ":" << v.riga << " " << qPrintable(v.inclusione) << ": "
                      << qPrintable(v.motivo);
}

} // namespace
