// The search by VAT number or tax code: which field and bound, the fixed-width lines, the count
// that leaves out the current client, and the long-list question answered both ways.
#include "clients/engine/RicercaPartitaIva.h"
#include "support/Installazione.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace nivaro::clienti;

namespace
{

class RicercaPartitaIvaTest : public ::testing::Test
{
  protected:
    void cliente(int codice, const QString &piva, const QString &cf,
                 const QString &ragsoc = QStringLiteral("ROSSI"))
    {
        db.esegui(
            QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc, CliIndirizzo, CliLocalita, "
                           "CliProvincia, CliPartitaIva, CliCodiceFiscale) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {codice, ragsoc, QStringLiteral("VIA ROMA 1"), QStringLiteral("MILANO"), QStringLiteral("MI"),
             piva, cf});
    }
    std::vector<std::int32_t> codici(const QString &testo, std::int32_t corrente = 0)
    {
        const EsitoPartitaIva e = CercaPartitaIva(db.dati(), testo, corrente, [] { return true; });
        EXPECT_TRUE(e.riuscita) << e.errore.toStdString();
        return e.codici;
    }
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
};

TEST_F(RicercaPartitaIvaTest, CampoEConfronto)
{
    cliente(1, QStringLiteral("12345678901"), QStringLiteral("RSSMRA80A01F205X"));
    cliente(2, QStringLiteral("1234567"), QStringLiteral("RSSMRA80A0"));
    cliente(3, QStringLiteral("12345670000"), QStringLiteral("RSSMRA80A01F205Y"));
    cliente(4, QStringLiteral("1234567 "), QStringLiteral("RSS MARIO"));
    cliente(5, QStringLiteral("12%45678901"), QStringLiteral("RS'MRA"));
    struct Caso {
        const char *testo;
        std::vector<std::int32_t> attesi;
    } casi[] = {
        {"12345678901", {1}},          // 11 digits: that number only
        {"1234567", {4, 3, 1}},        // fewer: from "1234567 " to "1234567zzz", the bare number left out
        {"RSSMRA80A01F205X", {1}},     // 16 characters: equality
        {"RSSMRA80A0", {1, 3}},        // fewer: the range
        {"  RSSMRA80A01F205Y  ", {3}}, // trimmed
        {"RSS MARIO", {4}},            // up to and including the blank: "RSS " to "RSS zzz"
        {"RS'MRA", {}},                // a quote is just a character
        {"12%4", {}},                  // not a number: the tax code
    };
    for (const Caso &c : casi)
        EXPECT_EQ(codici(QString::fromUtf8(c.testo)), c.attesi) << c.testo;
}

TEST_F(RicercaPartitaIvaTest, RigaAdAmpiezzaFissaEContaSenzaIlCorrente)
{
    cliente(7, QStringLiteral("12345678901"), QString(),
            QStringLiteral("UN NOME BEN PIU' LUNGO DI TRENTA CARATTERI"));
    db.esegui(QStringLiteral("UPDATE Clienti SET CliProvincia = NULL, CliLocalita = 'X'"));
    const EsitoPartitaIva e = CercaPartitaIva(db.dati(), QStringLiteral("12345678901"), 7, {});
    EXPECT_EQ(e.conta, 0); // only the current client: the caller shows no list
    ASSERT_EQ(e.righe.size(), 1);
    const QString attesa =
        QStringLiteral("     7-12345678901-UN NOME BEN PIU' LUNGO DI TREN VIA ROMA 1           X") +
        QString(29, QLatin1Char(' ')) + QStringLiteral("   ");
    EXPECT_EQ(e.righe[0], attesa);
    EXPECT_EQ(e.righe[0].size(), 6 + 1 + 11 + 1 + 30 + 1 + 20 + 1 + 30 + 1 + 2);
    EXPECT_EQ(
        RigaPartitaIva(1234567, QStringLiteral("1"), QString(), QString(), QString(), QString()).left(9),
        "1234567-1");
}

TEST_F(RicercaPartitaIvaTest, DomandaDelleDuecentoRighe)
{
    for (int i = 1; i <= 250; ++i)
        cliente(i, QStringLiteral("9%1").arg(i, 4, 10, QLatin1Char('0')), QString());
    int domande = 0;
    EsitoPartitaIva no = CercaPartitaIva(db.dati(), QStringLiteral("9"), 0, [&] { return ++domande, false; });
    EXPECT_EQ(domande, 1);
    EXPECT_EQ(no.righe.size(), 200);
    EXPECT_EQ(no.conta, 201);
    EsitoPartitaIva si = CercaPartitaIva(db.dati(), QStringLiteral("9"), 0, [&] { return ++domande, true; });
    EXPECT_EQ(domande, 2);
    EXPECT_EQ(si.righe.size(), 250);
    EXPECT_EQ(si.conta, 250);
    // The current client does not count: the question comes one row later.
    EsitoPartitaIva corrente = CercaPartitaIva(db.dati(), QStringLiteral("9"), 5, [&] { return false; });
    EXPECT_EQ(corrente.righe.size(), 201);
    EXPECT_EQ(corrente.conta, 201);
}

TEST_F(RicercaPartitaIvaTest, RicercaFallitaDiceIlPerche)
{
    db.esegui(QStringLiteral("DROP TABLE Clienti"));
    const EsitoPartitaIva e = CercaPartitaIva(db.dati(), QStringLiteral("123"), 0, {});
    EXPECT_FALSE(e.riuscita);
    EXPECT_FALSE(e.errore.isEmpty());
    EXPECT_TRUE(e.righe.isEmpty());
}

} // namespace
