// The one rule for typed searches: the pattern each typed text becomes, and a pattern too long for
// the database refused in the program's own words before the database sees it.
#include "data/RicercaDigitata.h"
#include "data/AmbienteDati.h"
#include "platform/dao/Error.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

TEST(RicercaDigitata, IlTestoDigitatoDiventaUnModello)
{
    const struct {
        const char *testo;
        bool contiene;
        const char *modello;
    } casi[] = {
        {"", false, "*"},           {"ab", false, "AB*"},       {"a*", false, "A**"},
        {"a?#", false, "A?[0-9]*"}, {"[bc]x", false, "[BC]X*"}, {"[!b]", false, "[^B]*"},
        {"[!]", false, "[!]*"},     {"[^a]", false, "[A^]*"},   {"[x", false, "[[]X*"},
        {"50%_", false, "50%_*"},   {"mi", true, "*MI*"},
    };
    for (const auto &c : casi)
        EXPECT_EQ(ModelloRicercaDigitata(QString::fromLatin1(c.testo), c.contiene), c.modello) << c.testo;
    const CondizioneDigitata d =
        CondizioneRicercaDigitata(QStringLiteral("Clienti.CliRagSoc"), QStringLiteral("r#"));
    EXPECT_EQ(d.sql, "upper(Clienti.CliRagSoc) GLOB ?");
    EXPECT_EQ(d.modello, "R[0-9]*");
}

class RicercaDigitataSulDatabase : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
    }
    long long contaLocalita(const QString &testo)
    {
        const CondizioneDigitata c = CondizioneRicercaDigitata(QStringLiteral("LocLocalita"), testo);
        const auto riga = gDbDati.firstRow(QStringLiteral("SELECT COUNT(*) FROM LOCALITA WHERE ") + c.sql,
                                           {dao::Value(c.modello)});
        return riga ? (*riga)[0].toLong() : -1;
    }
};

// 10,000 "#" make a pattern of 50,001 bytes, one beyond what the database takes: the program says so
// itself; one "#" fewer runs.
TEST_F(RicercaDigitataSulDatabase, UnModelloTroppoLungoHaIlMessaggioDelProgramma)
{
    EXPECT_EQ(contaLocalita(QString(9999, QLatin1Char('#'))), 0);
    for (const int cancelletti : {10000, 32767}) {
        try {
            contaLocalita(QString(cancelletti, QLatin1Char('#')));
            ADD_FAILURE() << cancelletti << ": no error";
        } catch (const dao::Error &e) {
            EXPECT_EQ(e.text(), kTestoRicercaComplesso) << cancelletti;
        }
    }
    // The database itself refuses it, in words of its own.
    QString modello;
    for (int i = 0; i < 10000; ++i)
        modello += QStringLiteral("[0-9]");
    modello += QLatin1Char('*');
    try {
        gDbDati.firstRow(QStringLiteral("SELECT COUNT(*) FROM LOCALITA WHERE upper(LocLocalita) GLOB ?"),
                         {dao::Value(modello)});
        ADD_FAILURE() << "the database took it";
    } catch (const dao::Error &e) {
        EXPECT_NE(e.text(), kTestoRicercaComplesso);
    }
}

} // namespace
