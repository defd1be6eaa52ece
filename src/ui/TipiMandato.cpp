/*
 * Fills two combo boxes from the tables of mandate types and risk classes. Each fill goes through
 * perOgniRiga, which opens the query, has an empty table filled with the default rows, reads it
 * again and hands each row to the caller's function, which adds the item. A table that cannot be
 * opened brings up a message and a dialog instead. The overloads without a database argument work
 * on the shared gDbDati.
 */
#include "ui/TipiMandato.h"

#include "data/DataBase.h"
#include "data/LettoriCampi.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "ui/InfVelta.h"

#include <QComboBox>

namespace nivaro
{

namespace
{

struct RigaTipo {
    const char *codice;
    const char *descrizione;
    const char *tipo;
    int colonna;
};

// F, Z and X share Tipo "0", so the number does not identify a type: only Codice does.
constexpr RigaTipo kTipiPredefiniti[] = {
    {"F", "FONDO", "0", 10},   {"T", "TITOLI", "1", 6},          {"P", "PENSIONI", "2", 1},
    {"R", "VUDUDODI", "3", 7}, {"C", "CONTI CORRENTE", "4", 4},  {"S", "SICAV", "5", 5},
    {"Z", "POLIZZE", "0", 2},  {"X", "RISORSE ESTERNE", "0", 3},
};

struct RigaClasse {
    const char *codice;
    const char *descrizione;
    const char *totalizzatore;
};

// The third value groups the classes: 1 to 3 under "1", 4 to 6 under "2", 7 and 8 under "3", while
// 0 and 9 each stand alone.
constexpr RigaClasse kClassiPredefinite[] = {
    {"0", "DA ESCLUDERE", "0"},      {"1", "Redd.Fisso: Breve", "1"}, {"2", "Redd.Fisso: Medio", "1"},
    {"3", "Redd.Fisso: Lungo", "1"}, {"4", "Redd.Var.: G.P.F.", "2"}, {"5", "Redd.Var.: Azionario", "2"},
    {"6", "Redd.Var.: G.P.M.", "2"}, {"7", "Polizze", "3"},           {"8", "Fondi Pensione", "3"},
    {"9", "Ripartito", "9"},
};

// Opens the table as a table recordset; nothing when it cannot be opened or already has rows.
template <typename Scrivi>
void riempiSeVuota(const dao::Database &dati, const QString &tabella, Scrivi scrivi)
{
    vb::ResumeNext([&] {
        dao::Recordset rs = dati.openRecordset(tabella, dao::RecordsetType::Table);
        // Just after opening, eof means the table has no row at all; this test keeps a second call
        // from adding the defaults twice.
        if (rs.eof()) scrivi(rs);
        rs.close();
    });
}

void tabellaMancante(const QString &quale)
{
    forms::MsgBox(QStringLiteral("ATTENZIONE: non esiste la tabella dei ") + quale + QChar(10) +
                      QStringLiteral("Contattare VELTA sas"),
                  forms::vbOKOnly);
    InfVelta box;
    forms::ShowModal(box);
}

// The rows of `sql`, reopened after `crea` when the table is empty; nothing (after the message)
// when the table is missing.
template <typename Riga>
void perOgniRiga(const dao::Database &dati, const QString &sql, const QString &quale,
                 void (*crea)(const dao::Database &), Riga riga)
{
    dao::Recordset rs;
    try {
        // Opened outside ResumeNext so that a failure here reaches the user; the errors met later,
        // while reading, stay silent.
        rs = dati.openRecordset(sql, dao::RecordsetType::Snapshot);
    } catch (const dao::Error &) {
        tabellaMancante(quale);
        // The combo keeps what the caller put in before: the empty item for the types, nothing for
        // the classes.
        return;
    }
    // A row that cannot be read is left out; a table that fails midway keeps the rows so far.
    vb::ResumeNext([&] {
        // A snapshot does not show rows added after it was opened, so the query must run again
        // once the defaults are in. If none could be added, the new recordset is empty too and the
        // loop below does nothing.
        if (rs.eof()) {
            rs.close();
            crea(dati);
            rs = dati.openRecordset(sql, dao::RecordsetType::Snapshot);
        }
        // The inner ResumeNext covers one row only, so moveNext still runs after a bad one.
        for (; !rs.eof(); rs.moveNext())
            vb::ResumeNext([&] { riga(rs); });
    });
}

} // namespace

void CreaTipiMandato(const dao::Database &dati)
{
    riempiSeVuota(dati, QStringLiteral("TabTipiMand"), [](dao::Recordset &rs) {
        for (const RigaTipo &r : kTipiPredefiniti) {
            // In DAO a new row is stored only by update; the fields set in between are lost
            // without it.
            rs.addNew();
            rs.setField(QStringLiteral("Codice"), r.codice);
            rs.setField(QStringLiteral("Descrizione"), r.descrizione);
            rs.setField(QStringLiteral("Tipo"), r.tipo);
            rs.setField(QStringLiteral("Colonna"), r.colonna);
            rs.update();
        }
    });
}

void CreaBuoniCattivi(const dao::Database &dati)
{
    riempiSeVuota(dati, QStringLiteral("TabBuoCat"), [](dao::Recordset &rs) {
        for (const RigaClasse &r : kClassiPredefinite) {
            rs.addNew();
            rs.setField(QStringLiteral("Codice"), r.codice);
            rs.setField(QStringLiteral("Descrizione"), r.descrizione);
            rs.setField(QStringLiteral("Totalizzatore"), r.totalizzatore);
            rs.update();
        }
    });
}

void CaricaTipiMandato(QComboBox &combo, const dao::Database &dati)
{
    combo.clear();
    // The data -1 tells "nothing chosen" from the types whose Tipo is 0.
    combo.addItem(QString(), -1);
    perOgniRiga(dati, QStringLiteral("SELECT * FROM TabTipiMand"), QStringLiteral("Tipi Mandato"),
                &CreaTipiMandato, [&](dao::Recordset &rs) {
                    const dao::Value codice = rs.field(QStringLiteral("Codice"));
                    if (codice.isNull() || codice.toString().trimmed().isEmpty())
                        return; // a type without a code cannot be chosen
                    // Cut and then padded to exactly 20 characters, so the numbers after it start
                    // at the same place for codes of equal length: "CONTI CORRENTE" has 14 and
                    // gets 6 spaces.
                    QString descrizione = campi::testo(rs.field(QStringLiteral("Descrizione"))).left(20);
                    descrizione = descrizione.leftJustified(20, QLatin1Char(' '));
                    const double tipo = campi::numero(rs.field(QStringLiteral("Tipo")));
                    const double colonna = campi::numero(rs.field(QStringLiteral("Colonna")));
                    // The default row T gives "T-TITOLI", 14 spaces of padding, then " 1 6", with
                    // 1 as item data.
                    combo.addItem(codice.toString().trimmed() + QLatin1Char('-') + descrizione +
                                      QLatin1Char(' ') + vb::CStr(tipo) + QLatin1Char(' ') +
                                      vb::CStr(colonna),
                                  static_cast<int>(vb::CLng(tipo)));
                });
}

void CaricaBuoniCattivi(QComboBox &combo, const dao::Database &dati)
{
    combo.clear();
    perOgniRiga(dati, QStringLiteral("SELECT * FROM TabBuoCat"), QStringLiteral("Buoni-Cattivi"),
                &CreaBuoniCattivi, [&](dao::Recordset &rs) {
                    // No item data is set here, so the class can be told only from the code before
                    // the dash. The query has no ORDER BY, so an item's index must not be taken
                    // for its code.
                    combo.addItem(rs.field(QStringLiteral("Codice")).toString() + QLatin1Char('-') +
                                  campi::testo(rs.field(QStringLiteral("Descrizione"))).left(25).trimmed());
                });
}

void CaricaTipiMandato(QComboBox &combo)
{
    CaricaTipiMandato(combo, gDbDati);
}
void CaricaBuoniCattivi(QComboBox &combo)
{
    CaricaBuoniCattivi(combo, gDbDati);
}
void CreaTipiMandato()
{
    CreaTipiMandato(gDbDati);
}
void CreaBuoniCattivi()
{
    CreaBuoniCattivi(gDbDati);
}

} // namespace nivaro
