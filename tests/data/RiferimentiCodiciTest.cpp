// The list of the columns that name another table's code (a client, mandate, product or group, or a
// code table's), against the columns of the four schema scripts: a column whose name reads like a
// code's is in the list, or among the columns known to hold something else, and nothing either list
// names is missing from the schema.
#include "data/RiferimentiCodici.h"
#include "data/Schema.h"

#include "support/QStringPrinter.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// "Table.Column" of every column the scripts create.
QSet<QString> ColonneSchema()
{
    QSet<QString> colonne;
    const QRegularExpression tabella(QStringLiteral(R"(CREATE TABLE (\w+) \((.*?)\n\);)"),
                                     QRegularExpression::DotMatchesEverythingOption);
    for (const char *file : {"DezuVU.sql", "VisiteDV.sql", "IndiciDV.sql", "WorkDV.sql"}) {
        const QString testo = TestoSchema(QString::fromLatin1(file));
        for (auto it = tabella.globalMatch(testo); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            for (QString riga : m.captured(2).split(QLatin1Char('\n'))) {
                riga = riga.trimmed();
                if (riga.startsWith(QLatin1String("--"))) continue;
                for (const QString &parte : riga.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                    const QString nome = parte.trimmed().section(QLatin1Char(' '), 0, 0);
                    if (!nome.isEmpty()) colonne.insert(m.captured(1) + QLatin1Char('.') + nome);
                }
            }
        }
    }
    return colonne;
}

QString chiave(const char *tabella, const char *colonna)
{
    return QString::fromLatin1(tabella) + QLatin1Char('.') + QString::fromLatin1(colonna);
}

TEST(RiferimentiCodici, OgniColonnaCheNominaUnCodiceEElencata)
{
    const QSet<QString> schema = ColonneSchema();
    ASSERT_GT(schema.size(), 500) << "the scripts were read";
    QSet<QString> note;
    for (const ProprietarioCodice &p : ProprietariCodici())
        note.insert(chiave(p.tabella, p.colonna));
    for (const RiferimentoCodice &r : RiferimentiCodici())
        note.insert(chiave(r.tabella, r.colonna));
    for (const ColonnaNonCodice &n : ColonneNonCodici()) {
        EXPECT_FALSE(note.contains(chiave(n.tabella, n.colonna)))
            << chiave(n.tabella, n.colonna).toStdString() << " is listed both as a code and as not one";
        note.insert(chiave(n.tabella, n.colonna));
    }
    QStringList mancanti;
    for (const QString &c : schema)
        if (NomeDaCodice(c.section(QLatin1Char('.'), 1)) && !note.contains(c)) mancanti << c;
    mancanti.sort();
    EXPECT_EQ(mancanti, QStringList()) << "columns named like a code, in neither list";
    QStringList ignote;
    for (const QString &c : note)
        if (!schema.contains(c)) ignote << c;
    ignote.sort();
    EXPECT_EQ(ignote, QStringList()) << "listed columns the schema does not have";
}

// The naming convention itself, on the shapes it must tell apart.
TEST(RiferimentiCodici, IlNomeDiceSeLaColonnaPuoTenereUnCodice)
{
    const struct {
        const char *colonna;
        bool codice;
    } casi[] = {
        {"CliCodice", true},    {"PpCliente", true},  {"CoIntestato", true},  {"FpMandato", true},
        {"ManProdotto", true},  {"ProdCod", true},    {"WkGruppo", true},     {"ColGrp", true},
        {"Codice", true},       {"CliRagsoc", false}, {"MovData", false},     {"Squadra", false},
        {"Abbinamento", false}, {"CmbMoneta", true},  {"CliProvincia", true}, {"PacTipo", true},
        {"MovCausale", true},   {"ApAzione", true},   {"ManMappa", true},     {"MpCategoria", true},
        {"CliCap", false},      {"PacRata", false},
    };
    for (const auto &c : casi)
        EXPECT_EQ(NomeDaCodice(QString::fromLatin1(c.colonna)), c.codice) << c.colonna;
}

// A reference left behind says why; one taken names an owner that exists for its kind. A code-table
// code is looked up by the writes that store it (the box's message given) or says why none does.
TEST(RiferimentiCodici, OgniRigaLasciataDiceIlPerche)
{
    for (const RiferimentoCodice &r : RiferimentiCodici()) {
        if (r.lasciato) {
            EXPECT_GT(QString::fromLatin1(r.lasciato).size(), 20) << r.tabella << "." << r.colonna;
        }
        const bool tabellaCodici = r.codice != CodiceNominato::Cliente &&
                                   r.codice != CodiceNominato::Mandato &&
                                   r.codice != CodiceNominato::Prodotto && r.codice != CodiceNominato::Gruppo;
        if (tabellaCodici) {
            EXPECT_NE(!r.messaggio, !r.senzaControllo)
                << r.tabella << "." << r.colonna << ": a box's message, or why no write looks it up";
        }
        if (r.senzaControllo) {
            EXPECT_GT(QString::fromLatin1(r.senzaControllo).size(), 20) << r.tabella << "." << r.colonna;
        }
        bool proprietario = false;
        for (const ProprietarioCodice &p : ProprietariCodici())
            proprietario = proprietario || p.codice == r.codice;
        EXPECT_TRUE(proprietario) << r.tabella << "." << r.colonna;
    }
}

} // namespace
