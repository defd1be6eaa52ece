/*
 * Turns the INI texts behind the balance exports into ready settings and writes a chosen file
 * back. LeggiParametriEsportazione fills the struct whose percorso() joins folder, name and
 * extension, and RottaEsportazione maps that extension to a route. DividiFileScelto and
 * ScriviFileScelto store a new choice under the same PATH, FILE and EXT keys the reader uses.
 * CaselleColonne and ColonneDaCaselle convert the column setting to boxes and back, while
 * CampoColonne reads one field of it. The average-yield settings are read first and then checked
 * by ControllaRendimento; LeggiRigheSaldi stands apart and queries the work database.
 */
#include "statements/engine/ImpostazioniEsportazione.h"

#include "common/Impostazioni.h"
#include "data/LettoriCampi.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

#include <QFileInfo>
#include <algorithm>

namespace nivaro
{

namespace
{
const QString kEspSaldi = QStringLiteral("ESPSALDI");
const QString kParametri = QStringLiteral("PARAMETRI");
// Must stay eight characters, because CaselleColonne cuts it into four pairs. Through CampoColonne
// it reads 0, 26, 0, 0, so only the second item is written.
const QString kColonnePredefinite = QStringLiteral("00260000");

QString senzaSeparatoreFinale(QString cartella)
{
    // Only one separator goes, because percorso() adds its own: "C:\dati\" becomes "C:\dati".
    if (cartella.endsWith(QLatin1Char('/')) || cartella.endsWith(QLatin1Char('\\'))) cartella.chop(1);
    return cartella;
}

// A row or column setting: its number, 0 when blank, not a number or not a whole row.
int numeroCella(const QString &testo)
{
    // The range is tested before the cast, as a double too large for int has no defined
    // conversion. The 0 returned otherwise is what ControllaRendimento takes as not given.
    const double v = NumeroIni(testo);
    return v >= 1 && v <= 1048576 ? int(v) : 0;
}
} // namespace

QString ImpostazioniEsportazione::percorso() const
{
    // Named after the client while no texts folder was prepared: no file at all, never one at the
    // root.
    if (nomeCliente == QStringLiteral("1") && cartella.isEmpty()) return {};
    return cartella + QLatin1Char('/') + file + QLatin1Char('.') + estensione;
}

ImpostazioniEsportazione LeggiParametriEsportazione(const QString &ini, const CartelleEsportazione &cartelle)
{
    ImpostazioniEsportazione s;
    // Only the first character counts, so a longer value starting with "1" also selects naming
    // after the client.
    s.nomeCliente = vb::Left(LeggiIni(ini, kEspSaldi, QStringLiteral("NOMEXCLI")), 1);
    const bool perCliente = s.nomeCliente == QStringLiteral("1");

    s.cartella = LeggiIni(ini, kEspSaldi, QStringLiteral("PATH"));
    if (vb::Trim(s.cartella).isEmpty()) s.cartella = vb::Trim(cartelle.base);
    // Naming after the client overrides both PATH and the base folder. A blank texts folder leaves
    // the folder empty, the case percorso() answers with no path. The separator is removed after
    // this step so that it covers all three sources.
    if (perCliente) s.cartella = vb::Trim(cartelle.testi);
    s.cartella = senzaSeparatoreFinale(s.cartella);

    s.file = LeggiIni(ini, kEspSaldi, QStringLiteral("FILE"));
    if (vb::Trim(s.file).isEmpty()) s.file = QStringLiteral("Saldi");
    // Padded to six digits: client 42 gives "XK000042". This replaces whatever FILE held, while
    // EXT still applies below.
    if (perCliente)
        s.file = QStringLiteral("XK") + vb::Format(double(cartelle.cliente), QStringLiteral("000000"));

    s.estensione = LeggiIni(ini, kEspSaldi, QStringLiteral("EXT"));
    if (vb::Trim(s.estensione).isEmpty()) s.estensione = QStringLiteral("csv");

    // A byte: a number outside 0-255 cannot be used, so the default stays.
    const QString giorni = vb::Trim(LeggiIni(ini, kParametri, QStringLiteral("EspSaldiG")));
    if (const std::optional<double> v = LeggiNumeroIni(giorni); v && *v >= 0 && *v <= 255) s.giorni = int(*v);

    // Passing through the boxes makes the stored setting eight characters long whatever the INI
    // holds: "0126" becomes "0126" and four blanks, so fields 3 and 4 read as 0.
    const std::array<QString, 4> colonne =
        CaselleColonne(LeggiIni(ini, kParametri, QStringLiteral("EspSaldiC")));
    s.colonne = colonne[0] + colonne[1] + colonne[2] + colonne[3];

    s.foglio = LeggiIni(ini, kParametri, QStringLiteral("EspSaldiF"));
    return s;
}

std::array<QString, 4> CaselleColonne(const QString &colonne)
{
    // Cutting comes before padding, so the fixed slices below always find their characters. "0126"
    // gives the boxes "01", "26" and two of blanks.
    QString otto = colonne.left(8).leftJustified(8, QLatin1Char(' '));
    if (vb::Trim(otto).isEmpty()) otto = kColonnePredefinite;
    return {otto.mid(0, 2), otto.mid(2, 2), otto.mid(4, 2), otto.mid(6, 2)};
}

QString ColonneDaCaselle(const std::array<QString, 4> &caselle)
{
    // A box should hold at most two digits, because the format pads but does not cut: "5" gives
    // "05", while "123" would stay three characters and shift the fields after it.
    QString colonne;
    for (const QString &c : caselle)
        colonne += vb::Format(vb::Val(c), QStringLiteral("00"));
    return colonne;
}

int CampoColonne(const QString &colonne, int campo)
{
    // Fields count from 1, two characters each: field 2 starts at offset 2, so "00260000" gives
    // 26.
    return vb::ValOrZero<int>(colonne.mid(2 * (campo - 1), 2));
}

FileScelto DividiFileScelto(const QString &percorso)
{
    FileScelto f;
    // The later of the two separators wins, so either style or a mix works. With neither, both
    // searches give -1: the folder stays empty and the name starts at 0. "C:\dati\Saldi.v2.csv"
    // splits into "C:\dati", "Saldi.v2" and "csv".
    const qsizetype barra =
        std::max(percorso.lastIndexOf(QLatin1Char('/')), percorso.lastIndexOf(QLatin1Char('\\')));
    f.cartella = barra >= 0 ? percorso.left(barra) : QString();
    const QString nome = percorso.mid(barra + 1);
    // The dot is looked for in the name alone, so one in a folder is not taken for an extension:
    // "/dati.v2/Saldi" has none.
    const qsizetype punto = nome.lastIndexOf(QLatin1Char('.'));
    if (punto < 0) {
        f.file = nome;
    } else {
        f.file = nome.left(punto);
        f.estensione = nome.mid(punto + 1);
    }
    return f;
}

void ScriviFileScelto(const QString &ini, const FileScelto &scelta)
{
    // The parts are stored as given, even empty; LeggiParametriEsportazione puts its defaults in
    // place of blank ones when it reads them back.
    ScriviIni(ini, kEspSaldi, QStringLiteral("PATH"), scelta.cartella);
    ScriviIni(ini, kEspSaldi, QStringLiteral("FILE"), scelta.file);
    ScriviIni(ini, kEspSaldi, QStringLiteral("EXT"), scelta.estensione);
}

QString RottaEsportazione(const QString &estensione)
{
    const QString e = vb::Trim(estensione).toUpper();
    if (e == QStringLiteral("XLS") || e == QStringLiteral("XLSX") || e == QStringLiteral("ODS"))
        return QStringLiteral("XLS");
    if (e == QStringLiteral("CSV") || e == QStringLiteral("RDM")) return e;
    return QString();
}

ParametriRendimento LeggiParametriRendimento(const QString &ini)
{
    ParametriRendimento p;
    p.file = LeggiIni(ini, kParametri, QStringLiteral("EspSaldRmP"));
    p.foglio = LeggiIni(ini, kParametri, QStringLiteral("EspSaldRmF"));
    // The Y key gives the row and the X key the column.
    p.riga = numeroCella(LeggiIni(ini, kParametri, QStringLiteral("EspSaldRmY")));
    p.colonna = numeroCella(LeggiIni(ini, kParametri, QStringLiteral("EspSaldRmX")));
    return p;
}

std::optional<QString> ControllaRendimento(const ParametriRendimento &p, bool automatico)
{
    // An empty message is still a value, so the caller must test the optional and not the text to
    // know whether the route may run.
    if (vb::Trim(p.file).isEmpty())
        return automatico ? QString()
                          : QStringLiteral("Indicare il file Excel con il calcolo del Rendimento Medio");
    // isFile() is also false for a folder, which therefore gets the same message as a missing
    // file.
    if (!QFileInfo(p.file).isFile())
        return QStringLiteral("Il file Excel con il calcolo del Rendimento Medio\n") + p.file +
               QStringLiteral("\nnon esiste");
    if (p.riga == 0)
        return QStringLiteral("Indicare la riga del foglio Excel con il calcolo del Rendimento Medio");
    if (p.colonna == 0)
        return QStringLiteral("Indicare la colonna del foglio Excel con il calcolo del Rendimento Medio");
    return std::nullopt;
}

std::vector<RigaSaldi> LeggiRigheSaldi(const dao::Database &work, bool lordo)
{
    // Only the two column pairs change with gross or net: no value reaches the text.
    const QString somme = lordo ? QStringLiteral("Sum(FinVLordo) AS SumVers, Sum(FinTLordP) AS SumTrasf")
                                : QStringLiteral("Sum(FinVNetto) AS SumVers, Sum(FinTNettP) AS SumTrasf");
    // The fields are read by position below, so a column added or moved here must be matched
    // there; both variants of the pair land on 7 and 8. The inner join leaves out rows whose
    // product is not in TabProdotti. A product held in two currencies gives two rows, and no order
    // is asked for.
    dao::Recordset rs = work.openRecordset(
        QStringLiteral(
            "SELECT FinProdottoCod, FinMoneta, Sum(FinQuote) AS SumQuote, Sum(FinRNetto) AS SumPlusMin, "
            "Sum(FinSaldoI) AS SumSaldIni, Sum(FinEffett) AS SumInvEff, Descrizione, ") +
            somme +
            QStringLiteral(
                " FROM MovimentiFinti INNER JOIN TabProdotti ON MovimentiFinti.FinProdottoCod = "
                "TabProdotti.Codice GROUP BY MovimentiFinti.FinProdottoCod, MovimentiFinti.FinMoneta, "
                "TabProdotti.Descrizione"),
        dao::RecordsetType::Snapshot);
    std::vector<RigaSaldi> righe;
    for (; !rs.eof(); rs.moveNext()) {
        RigaSaldi r;
        r.prodotto = campi::testo(rs.field(0));
        r.moneta = campi::testo(rs.field(1));
        r.quote = campi::numero(rs.field(2));
        r.plusMinus = campi::numero(rs.field(3));
        r.saldoIni = campi::numero(rs.field(4));
        r.invEff = campi::numero(rs.field(5));
        r.descrizione = campi::testo(rs.field(6));
        r.versato = campi::numero(rs.field(7));
        r.trasferito = campi::numero(rs.field(8));
        righe.push_back(std::move(r));
    }
    rs.close();
    return righe;
}

} // namespace nivaro
