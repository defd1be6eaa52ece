/*
 * Holds the checks, list handling, queries and writes behind the editor of TabCausali. Besides its
 * table row, a code can stand in two lists kept in the settings file, Causali0 and Causali1, which
 * are strings of codes each closed by a bar. PosizioneAzione reads those lists to choose the
 * action shown, and AggiornaListeCausali brings them into line with the action chosen.
 * SalvaCausale and EliminaCausale touch only the table, so the lists need their own call.
 */
#include "clients/engine/Causali.h"

#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/RicercaDigitata.h"
#include "platform/dao/Recordset.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <cmath>

namespace nivaro::clienti
{

namespace
{

const QString kSezione = QStringLiteral("PARAMETRI");

// Codes are compared with their closing bar and as whole entries, so "2" is not found in "12|3|".
QString voce(const QString &codice)
{
    return codice + QLatin1Char('|');
}

} // namespace

// Returns the number of the box in error, which MessaggioCampoCausale turns into its text, or 0 if
// the box is accepted. Boxes other than 2 and 3 are not checked. The comparison is exact, so a
// lower-case letter is refused.
int ControllaCampoCausale(int casella, const QString &testo)
{
    if (casella == 2 && testo != QLatin1String("+") && testo != QLatin1String("-") &&
        testo != QLatin1String("N"))
        return 2;
    if (casella == 3 && testo != QLatin1String("S") && testo != QLatin1String("N")) return 3;
    return 0;
}

QString MessaggioCampoCausale(int numero)
{
    if (numero == 2) return QStringLiteral("SEGNO ERRATO O ESISTENTE");
    if (numero == 3) return QStringLiteral("INDICAZIONE SE LIQUIDAZIONE ERRATA O NON INDICATA");
    return QString();
}

bool InListaCausali(const QString &lista, const QString &codice)
{
    const QString cercata = voce(codice);
    for (qsizetype da = 0; da < lista.size();) {
        const qsizetype fine = lista.indexOf(QLatin1Char('|'), da);
        // Text after the last bar is not an entry: in "12|3" only 12 is found.
        if (fine < 0) break;
        if (lista.mid(da, fine - da + 1) == cercata) return true;
        da = fine + 1;
    }
    return false;
}

QString ConCausale(const QString &lista, const QString &codice)
{
    return InListaCausali(lista, codice) ? lista : lista + voce(codice);
}

// Rebuilds the list from the entries that differ, so repeated copies of the code go too:
// "2|1|2|12|" without 2 becomes "1|12|".
QString SenzaCausale(const QString &lista, const QString &codice)
{
    const QString cercata = voce(codice);
    QString resto;
    for (qsizetype da = 0; da < lista.size();) {
        qsizetype fine = lista.indexOf(QLatin1Char('|'), da);
        if (fine < 0) fine = lista.size() - 1; // a tail without its bar stays as it is
        const QString entrata = lista.mid(da, fine - da + 1);
        if (entrata != cercata) resto += entrata;
        da = fine + 1;
    }
    return resto;
}

int PosizioneAzione(const vb::Variant &azione, const QString &tipo, const QString &codice,
                    const QString &causali0, const QString &causali1)
{
    const double valore = ValoreNumerico(azione).toDouble();
    // Keeps the last digit and takes 1 away: 11 gives 0, 12 gives 1, 13 gives 2, and 0 gives -1.
    int posizione = int(std::fmod(std::round(valore), 10.0)) - 1;
    if (tipo.left(1) == QLatin1String("P")) {
        // For a type that begins with P the lists override the stored action. Causali1 is tested
        // last, so it wins if the code is in both.
        if (InListaCausali(causali0, codice)) posizione = 1;
        if (InListaCausali(causali1, codice)) posizione = 2;
    }
    return posizione;
}

// Action 12 belongs in Causali0 and 13 in Causali1; any other action takes the code out of both.
// The caller's causali0 is updated even if writing it to the file fails, while Causali1 is read
// afresh from the file.
bool AggiornaListeCausali(const QString &fileIni, const QString &codice, int azione, QString &causali0)
{
    bool scritte = true;
    const bool in0 = InListaCausali(causali0, codice);
    // True only when membership has to change, so a list that is already right is not written
    // again.
    if ((azione == 12) != in0) {
        causali0 = azione == 12 ? ConCausale(causali0, codice) : SenzaCausale(causali0, codice);
        scritte = ScriviIni(fileIni, kSezione, QStringLiteral("Causali0"), causali0) && scritte;
    }
    const QString causali1 = LeggiIni(fileIni, kSezione, QStringLiteral("Causali1"));
    // The write stands before && scritte, so it is still tried after the first one failed; the
    // result is true only if neither write failed.
    if ((azione == 13) != InListaCausali(causali1, codice))
        scritte = ScriviIni(fileIni, kSezione, QStringLiteral("Causali1"),
                            azione == 13 ? ConCausale(causali1, codice) : SenzaCausale(causali1, codice)) &&
                  scritte;
    return scritte;
}

void SalvaCausale(const dao::Database &db, const Causale &causale)
{
    dao::Transaction transazione(db);
    dao::Recordset rs = db.openRecordset(QStringLiteral("TabCausali"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), causale.codice);
    // Either way a single row is written: a code not found is added and a known one is changed. An
    // error cancels the pending edit and is passed on.
    try {
        if (rs.noMatch()) {
            rs.addNew();
        } else {
            rs.edit();
        }
        rs.setField(QStringLiteral("Codice"), causale.codice);
        rs.setField(QStringLiteral("Descrizione"), causale.descrizione);
        rs.setField(QStringLiteral("Segno"), causale.segno);
        rs.setField(QStringLiteral("Liquidazione"), causale.liquidazione);
        rs.setField(QStringLiteral("Tipo"), causale.tipo);
        rs.setField(QStringLiteral("Azione"), static_cast<long long>(causale.azione));
        rs.update();
    } catch (const dao::Error &) {
        vb::ResumeNext([&] { rs.cancelUpdate(); });
        throw; // the transaction rolls back as it goes
    }
    transazione.commit();
}

bool EliminaCausale(const dao::Database &db, const QString &codice)
{
    dao::Transaction transazione(db);
    dao::Recordset rs = db.openRecordset(QStringLiteral("TabCausali"), dao::RecordsetType::Table);
    rs.setIndex(QStringLiteral("primaria"));
    rs.seek(QStringLiteral("="), codice);
    // Leaves without a commit, which loses nothing because no row has been touched yet.
    if (rs.noMatch()) return false;
    rs.remove();
    transazione.commit();
    return true;
}

QString CampoColonnaCausali(int colonna)
{
    static const char *const campi[kColonneCausali] = {"Codice",       "Descrizione", "Segno",
                                                       "Liquidazione", "Tipo",        "Azione"};
    // A column out of range falls back to Codice. The name is joined into the ORDER BY text, so it
    // has to come from this array.
    return QLatin1String(campi[colonna >= 0 && colonna < kColonneCausali ? colonna : 0]);
}

// A search by code builds its own condition from the typed text; the other modes are left to
// ComponiRicercaTabella. Both get their ORDER BY from the lines below, so neither may bring one of
// its own.
Istruzione ComponiElencoCausali(const QString &testo, ModoRicerca modo, int colonna, bool crescente)
{
    Istruzione i;
    if (modo == ModoRicerca::Codice) {
        const CondizioneDigitata codice = CondizioneRicercaDigitata(QStringLiteral("Codice"), testo);
        i = {QStringLiteral("SELECT * FROM TabCausali WHERE ") + codice.sql, {codice.modello}};
    } else
        i = ComponiRicercaTabella(QStringLiteral("TabCausali"), testo, modo);
    i.sql += QStringLiteral(" ORDER BY TabCausali.") + CampoColonnaCausali(colonna) +
             (crescente ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    return i;
}

PulsantiRicerca AggiornaPulsantiCausali(int righe, ModoRicerca modo, const QString &testo)
{
    PulsantiRicerca p = AggiornaPulsanti(righe, modo, testo);
    // Only the selecting caption is replaced, because rows found here are opened for editing;
    // other captions pass through unchanged.
    if (p.testoSecondo == QLatin1String("&X SELEZIONA")) p.testoSecondo = QStringLiteral("&GESTISCI");
    return p;
}

} // namespace nivaro::clienti
