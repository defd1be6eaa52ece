// The locality search: what a typed text lists (prefix, order, the 99-row cap, blanks, the typed
// wildcards and the characters that are none), the list's padded columns, and the key lookup of a
// taken row, blank postal codes included.
#include "clients/engine/Localita.h"
#include "support/Installazione.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro;
using namespace nivaro::clienti;

namespace
{

class LocalitaTest : public ::testing::Test
{
  protected:
    void SetUp() override { db.esegui(QStringLiteral("DELETE FROM LOCALITA")); }
    void localita(const QString &nome, const QString &cap = QStringLiteral("00100"),
                  const QString &prov = QStringLiteral("RM"),
                  const dao::Value &prefisso = QStringLiteral("06"))
    {
        db.esegui(QStringLiteral("INSERT INTO LOCALITA (LocLocalita, LocCAP, LocRegione, LocProvincia, "
                                 "LocPrefisso) VALUES (?, ?, 'LAZ', ?, ?)"),
                  {nome, cap, prov, prefisso});
    }
    // The names the list shows, trimmed.
    std::optional<QStringList> nomi(const QString &testo) const
    {
        const auto elenco = ElencoLocalita(db.dati(), testo);
        if (!elenco) return std::nullopt;
        QStringList n;
        for (const QStringList &riga : *elenco)
            n << riga[0].trimmed();
        return n;
    }

    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
};

TEST_F(LocalitaTest, IlTestoDigitatoEUnPrefissoConISuoiCaratteriJolly)
{
    for (const char *n :
         {"ROMA", "ROMAGNANO SESIA", "ROMANO D'EZZELINO", "ROCCA DI PAPA", "AROMA", " ROMA VECCHIA", "RO%NA",
          "SANT_ANGELO", "SANTA MARIA", "PAESE \"ALTO\"", "R*MA", "ROMA 2", "BORGO [X]"})
        localita(QString::fromUtf8(n));

    struct Caso {
        const char *testo;
        std::optional<QStringList> attesi;
    };
    const std::vector<Caso> casi{
        {"ROMA", QStringList{"ROMA", "ROMA 2", "ROMAGNANO SESIA", "ROMANO D'EZZELINO"}},
        {"roma", QStringList{"ROMA", "ROMA 2", "ROMAGNANO SESIA", "ROMANO D'EZZELINO"}},
        {"RO",
         QStringList{"RO%NA", "ROCCA DI PAPA", "ROMA", "ROMA 2", "ROMAGNANO SESIA", "ROMANO D'EZZELINO"}},
        {"ROMA ", QStringList{"ROMA 2"}},
        {" ROMA", QStringList{"ROMA VECCHIA"}}, // only the name stored with a leading blank
        {"R", std::nullopt},                    // too short: the list stays as it was
        {" R ", std::nullopt},
        {"", std::nullopt},
        // "%" and "_" are no wildcards of the box: they match themselves.
        {"R%", QStringList{}},
        {"RO%", QStringList{"RO%NA"}},
        {"SANT_", QStringList{"SANT_ANGELO"}},
        // The wildcards typed keep their meaning: any run, one character, one digit, a set.
        {"RO*",
         QStringList{"RO%NA", "ROCCA DI PAPA", "ROMA", "ROMA 2", "ROMAGNANO SESIA", "ROMANO D'EZZELINO"}},
        {"ro*",
         QStringList{"RO%NA", "ROCCA DI PAPA", "ROMA", "ROMA 2", "ROMAGNANO SESIA", "ROMANO D'EZZELINO"}},
        {"R*", QStringList{"R*MA", "RO%NA", "ROCCA DI PAPA", "ROMA", "ROMA 2", "ROMAGNANO SESIA",
                           "ROMANO D'EZZELINO"}},
        {"*ROMA",
         QStringList{"ROMA VECCHIA", "AROMA", "ROMA", "ROMA 2", "ROMAGNANO SESIA", "ROMANO D'EZZELINO"}},
        {"R?MA", QStringList{"R*MA", "ROMA", "ROMA 2", "ROMAGNANO SESIA", "ROMANO D'EZZELINO"}},
        {"ROMA #", QStringList{"ROMA 2"}},
        {"S[AE]NT", QStringList{"SANT_ANGELO", "SANTA MARIA"}},
        {"[!R]ROMA", QStringList{"ROMA VECCHIA", "AROMA"}},
        {"BORGO [", QStringList{"BORGO [X]"}}, // a "[" that closes no set is itself
        {"PAESE \"", QStringList{"PAESE \"ALTO\""}},
        {"\"'", QStringList{}},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(nomi(QString::fromUtf8(c.testo)), c.attesi) << c.testo;
}

TEST_F(LocalitaTest, OltreNovantanoveCorrispondenzeElencaLePrimeNovantanovePerNome)
{
    // Inserted backwards so that only the ordering puts them right.
    for (int i = 150; i-- > 0;)
        localita(QStringLiteral("PAESE %1").arg(i, 3, 10, QLatin1Char('0')));
    const auto elenco = nomi(QStringLiteral("PA"));
    ASSERT_TRUE(elenco);
    ASSERT_EQ(elenco->size(), 99);
    EXPECT_EQ(elenco->front(), "PAESE 000");
    EXPECT_EQ(elenco->back(), "PAESE 098");
}

TEST_F(LocalitaTest, LeColonneSonoPortateAllaLoroLarghezzaConNullEVuotiComeUnoSpazio)
{
    localita(QStringLiteral("SAN GIOVANNI IN PERSICETO DI SOPRA DELLA VALLE LUNGA E OLTRE"),
             QStringLiteral("40017"), QStringLiteral("BO"), QStringLiteral("051"));
    localita(QStringLiteral("SAN PIETRO"), QStringLiteral(" "), QStringLiteral(" "), dao::Value());
    const auto elenco = ElencoLocalita(db.dati(), QStringLiteral("SAN"));
    ASSERT_TRUE(elenco);
    ASSERT_EQ(elenco->size(), 2u);
    EXPECT_EQ((*elenco)[0], (QStringList{"SAN GIOVANNI IN PERSICETO DI SOPRA DELLA VALLE LUN", "40017", "LAZ",
                                         "BO", "051  "}));
    EXPECT_EQ((*elenco)[1],
              (QStringList{QStringLiteral("SAN PIETRO") + QString(40, ' '), "     ", "LAZ", "  ", "     "}));
}

// Widths count characters, not the bytes a stored accented letter takes; a value stored as a
// number shows as its text; a value starting with a NUL character shows as a blank.
TEST_F(LocalitaTest, LeLarghezzeContanoICaratteriNonIByte)
{
    const QString lungo = QStringLiteral("CANTÙ ") + QString(50, QChar(u'À'));
    localita(lungo, QStringLiteral("22063"), QStringLiteral("CO"), QStringLiteral("031"));
    localita(QStringLiteral("CANTÒ"), QStringLiteral("22064"), QString(1, QChar(0)) + QStringLiteral("X"),
             dao::Value(31));
    const auto elenco = ElencoLocalita(db.dati(), QStringLiteral("CANT"));
    ASSERT_TRUE(elenco);
    ASSERT_EQ(elenco->size(), 2u);
    EXPECT_EQ((*elenco)[0],
              (QStringList{QStringLiteral("CANTÒ") + QString(45, ' '), "22064", "LAZ", "  ", "31   "}));
    EXPECT_EQ((*elenco)[1], (QStringList{lungo.left(50), "22063", "LAZ", "CO", "031  "}));
}

TEST_F(LocalitaTest, LaRigaPresaSiCercaPerNomeECapComeSonoSalvati)
{
    localita(QStringLiteral("MONZA"), QStringLiteral("20900"), QStringLiteral("MB"));
    localita(QStringLiteral("MONZA"), QStringLiteral("20901"), QStringLiteral("MI"));
    localita(QStringLiteral("MONZA"), QStringLiteral("20902"), QStringLiteral("MX"));
    localita(QStringLiteral("BORGO SENZA CAP"), QStringLiteral(" "), QStringLiteral(" "));
    dao::Recordset tabella = db.dati().openRecordset(QStringLiteral("LOCALITA"), dao::RecordsetType::Table);
    tabella.setIndex(QStringLiteral("primaria"));

    struct Caso {
        const char *nome;
        const char *cap;
        std::optional<Localita> attesa;
    };
    const std::vector<Caso> casi{
        {"MONZA                ", "20901", Localita{"MONZA", "20901", "MI"}},
        {"MONZA", "20902", Localita{"MONZA", "20902", "MX"}},
        // A row with no postal code shows five blanks and is stored with one.
        {"BORGO SENZA CAP      ", "     ", Localita{"BORGO SENZA CAP", " ", " "}},
        {"MONZA", "20999", std::nullopt},
        {"MONZ", "20900", std::nullopt},
    };
    for (const Caso &c : casi) {
        const auto trovata = CercaLocalita(tabella, QString::fromUtf8(c.nome), QString::fromUtf8(c.cap));
        ASSERT_EQ(trovata.has_value(), c.attesa.has_value()) << c.nome << c.cap;
        if (!trovata) continue;
        EXPECT_EQ(trovata->nome, c.attesa->nome);
        EXPECT_EQ(trovata->cap, c.attesa->cap);
        EXPECT_EQ(trovata->provincia, c.attesa->provincia);
    }
}

} // namespace
