// A pension situation kept as a saved file: its name, the client and period line, the grid as
// shown without the site passwords, a refused name and a second save of the same name.
#include "pensions/engine/SalvaFondi.h"
#include "support/QStringPrinter.h"

#include "platform/vb/Date.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// Holds a situation ready to be saved: a heading row and two funds, with a fourth column for the
// mandate code. Each test gets its own temporary folder, removed at the end.
class SalvaFondi : public ::testing::Test
{
  protected:
    SalvaFondi()
    {
        // The string lists the columns as two-digit codes: 01 for the mandate, 17 for the password
        // and 09 for the balance. The second cell of each row is therefore the password.
        layout = ImpostaColonneFondi({QStringLiteral("011709"), 1, false, {}});
        d.titolo = QStringLiteral(" SITUAZIONE FONDI PENSIONE   | MIO ");
        d.cliente = QStringLiteral("123");
        d.nome = QStringLiteral("CLIENTE PROVA ");
        d.dal = QStringLiteral("01/01/2023");
        d.al = QStringLiteral("31/12/2023");
        d.nettoLordo = QStringLiteral("Netto");
        // Only a pointer is kept, so layout must live as long as d is used; both are members of
        // the fixture.
        d.layout = &layout;
        d.colonneFisse = 1;
        d.larghezze = {770, 1500, 1540, 1};
        d.righe = {
            {QStringLiteral(" N. POSIZ."), QStringLiteral("PASSWORD"), QStringLiteral("     SALDO"), {}},
            {QStringLiteral("F1*"), QStringLiteral("********"), QStringLiteral("1.200,00"),
             QStringLiteral("F1")},
            {QStringLiteral("F2"), QString(), QStringLiteral("550,00"), QStringLiteral("F2")}};
    }
    QStringList righeFile(const QString &percorso) const
    {
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
    }
    static std::int32_t fine() { return std::int32_t(vb::DateSerial(2023, 12, 31).serial()); }

    LayoutFondi layout;
    DatiSalvataggioFondi d;
    QTemporaryDir cartella;
};

TEST_F(SalvaFondi, TheFileHoldsTheHeadingTheGeometryAndTheRowsWithoutPasswords)
{
    const RisultatoScrittura r = ScriviSituazione(cartella.path(), TipoSituazione::FondiPensione, 123, fine(),
                                                  QStringLiteral("prova"), SituazioneFondiSalvata(d));
    ASSERT_EQ(r.esito, EsitoFileSituazione::Scritto) << r.errore;
    // The name joins SfP, the client padded to six digits, the end date as 231231 and the given
    // name in capitals.
    EXPECT_EQ(QFileInfo(r.percorso).fileName(), "SfP000123231231PROVA.csv");
    const QStringList righe = righeFile(r.percorso);
    // Three heading lines, three grid rows and the empty piece that split leaves after the final
    // line break.
    ASSERT_EQ(righe.size(), 7) << "three rows and the last line break";
    EXPECT_EQ(righe[0], "SITUAZIONE FONDI PENSIONE   | MIO");
    EXPECT_EQ(righe[1], "123;CLIENTE PROVA;01/01/2023;31/12/2023;;;0;Netto;");
    EXPECT_EQ(righe[2], "4;1;770;1500;1540;1;") << "no alignment line follows";
    EXPECT_EQ(righe[3], " N. POSIZ.;PASSWORD;     SALDO;;");
    // Not even the mask is written, while the heading PASSWORD stays, so the columns keep their
    // positions.
    EXPECT_EQ(righe[4], "F1*;;1.200,00;F1;") << "the password cell is written empty";

    d.chiusi = true;
    d.nettoLordo = QStringLiteral("Lordo");
    d.righe[2][2] = QStringLiteral("560,00");
    // "PROVA" and the earlier "prova" give the same file name, so this save must overwrite the
    // file and not add another.
    const RisultatoScrittura di_nuovo =
        ScriviSituazione(cartella.path(), TipoSituazione::FondiPensione, 123, fine(), QStringLiteral("PROVA"),
                         SituazioneFondiSalvata(d));
    ASSERT_EQ(di_nuovo.percorso, r.percorso);
    const QStringList seconda = righeFile(r.percorso);
    EXPECT_EQ(seconda[1], "123;CLIENTE PROVA;01/01/2023;31/12/2023;;;1;Lordo;")
        << "the second save of the same name replaces the first";
    EXPECT_EQ(seconda[5], "F2;;560,00;F2;");
    EXPECT_EQ(QDir(cartella.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(SalvaFondi, ANameThatCouldLeaveTheFolderIsRefused)
{
    // Two names contain path separators and the third is too long. All are refused through the
    // result, before a file is created.
    for (const char *nome : {"../X", "A/B", "TROPPOLUNGO"}) {
        const RisultatoScrittura r =
            ScriviSituazione(cartella.path(), TipoSituazione::FondiPensione, 123, fine(),
                             QString::fromLatin1(nome), SituazioneFondiSalvata(d));
        EXPECT_EQ(r.esito, EsitoFileSituazione::NomeNonValido) << nome;
    }
    EXPECT_TRUE(QDir(cartella.path()).entryList(QDir::Files).isEmpty());
    // Also looks in the parent folder, where "../X" would lead.
    EXPECT_TRUE(QDir(cartella.path() + QStringLiteral("/..")).entryList({QStringLiteral("SfP*")}).isEmpty());
}

} // namespace
