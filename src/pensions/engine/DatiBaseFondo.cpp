/*
 * Reads and stores the data kept beside a pension mandate, split between its Mandati row and its
 * FondiPensione row. A read also keeps the mandate's rowid and an image of the amounts row. The
 * save takes that earlier read back, compares it with the tables inside its own transaction, and
 * writes only when nothing differs. A caller therefore has to keep the DatiBaseFondo it showed
 * until the user saves.
 */
#include "pensions/engine/DatiBaseFondo.h"

#include "common/SubRoutines.h"
#include "platform/dao/Error.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/dao/Workspace.h"
#include "platform/vb/Format.h"

namespace nivaro
{

QString TestoFrazionamento(double periodo, double tipoPeriodo)
{
    // The test is negated as a whole, so a value that is not a number gives empty text too.
    if (!(periodo > 0 && tipoPeriodo > 0)) return {};
    QString testo = vb::Format(periodo, QStringLiteral("General Number")) + QLatin1Char(' ');
    if (tipoPeriodo == 1) testo += QStringLiteral("GIORNI");
    if (tipoPeriodo == 2) testo += QStringLiteral("MESI");
    if (tipoPeriodo == 3) testo += QStringLiteral("ANNI");
    return testo;
}

DatiBaseFondo LeggiDatiBase(const dao::Database &dati, const QString &mandato)
{
    const QString codice = mandato.trimmed();
    DatiBaseFondo d;
    dao::Recordset m = dati.openRecordset(
        QStringLiteral(
            "SELECT ManPercorso, ManSito, ManUId, ManPassWd, ManPeriodo, ManTipoPeriodo, ManNote, rowid "
            "FROM Mandati WHERE ManMandato = ?"),
        dao::RecordsetType::Snapshot, {codice});
    // Without a row the fields keep their defaults: `identita` stays 0 and the notes stay a single
    // blank.
    if (!m.eof()) {
        d.trovato = true;
        d.percorso = ValoreTesto(m.field(0));
        d.sito = ValoreTesto(m.field(1));
        d.utente = ValoreTesto(m.field(2));
        d.password = ValoreTesto(m.field(3));
        d.frazionamento = TestoFrazionamento(ValoreDouble(m.field(4)), ValoreDouble(m.field(5)));
        d.note = ValoreTesto(m.field(6));
        d.identita = static_cast<long long>(m.field(7).toDouble());
    }
    // Outside the test on the mandate, because amounts may exist without it. `conImporti` tells a
    // stored row of zeros from no row at all.
    if (const auto importi = LeggiImportiFondo(dati, codice)) {
        d.importi = *importi;
        d.conImporti = true;
    }
    // This image, not the `importi` array, is what SalvaDatiBase checks for changes made since the
    // read.
    d.fondo =
        RecordLetto::leggi(dati, QStringLiteral("FondiPensione"), {QStringLiteral("FpMandato")}, {codice});
    return d;
}

std::optional<std::array<double, 8>> LeggiImportiFondo(const dao::Database &dati, const QString &mandato)
{
    std::array<double, 8> importi{};
    dao::Recordset f =
        dati.openRecordset(QStringLiteral("SELECT FpImporto1, FpImporto2, FpImporto3, FpImporto4, "
                                          "FpImporto5, FpImporto6, FpImporto7, FpImporto8 FROM "
                                          "FondiPensione WHERE FpMandato = ?"),
                           dao::RecordsetType::Snapshot, {mandato.trimmed()});
    if (f.eof()) return std::nullopt;
    // FpImporto1 lands at index 0, so the annuity for 1/3 is at 1 and its capital, FpImporto6, at
    // 5.
    for (int k = 0; k < 8; ++k)
        importi[std::size_t(k)] = ValoreDouble(f.field(k));
    return importi;
}

dao::Recordset ApriFondiPensione(const dao::Database &dati, const Chiedi &chiedi)
{
    // Opening the table and choosing its index are both inside the try, so a failure of either
    // asks the user. Retry starts again from the opening, and any other answer ends the loop.
    for (;;) {
        try {
            dao::Recordset rs =
                dati.openRecordset(QStringLiteral("FondiPensione"), dao::RecordsetType::Table);
            rs.setIndex(QStringLiteral("primaria"));
            return rs;
        } catch (const dao::Error &e) {
            const int risposta =
                Risposta(chiedi, {QStringLiteral("ERRORE IN APERTURA TABELLA 'FONDIPENSIONE'") + QChar(10) +
                                      QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                                  vb::vbExclamation + vb::vbRetryCancel, QStringLiteral("ERRORE")});
            if (risposta != vb::vbRetry) return {};
        }
    }
}

std::optional<double> ImportoDigitato(const QString &testo)
{
    if (testo.trimmed().isEmpty()) return 0.0;
    double valore = 0;
    if (!vb::TryCDbl(testo, valore)) return std::nullopt;
    return valore;
}

namespace
{

// Notes and amounts written, the mandate known to exist, inside the caller's transaction.
void scriviDatiBase(const dao::Database &dati, const QString &codice, const QString &note,
                    const std::array<double, 8> &importi)
{
    dati.execute(QStringLiteral("UPDATE Mandati SET ManNote = ? WHERE ManMandato = ?"), {note, codice}, true);
    dao::Params valori;
    for (double v : importi)
        valori.push_back(v);
    // The code goes last because it is the ninth placeholder of both statements below: the WHERE
    // of the update and the final column of the insert. One parameter list then serves either.
    valori.push_back(codice);
    const QString imposta = QStringLiteral("FpImporto1 = ?, FpImporto2 = ?, FpImporto3 = ?, FpImporto4 = ?, "
                                           "FpImporto5 = ?, FpImporto6 = ?, FpImporto7 = ?, FpImporto8 = ?");
    // The count chooses between update and insert, since a mandate has no amounts row until its
    // first save.
    const auto riga =
        dati.firstRow(QStringLiteral("SELECT COUNT(*) FROM FondiPensione WHERE FpMandato = ?"), {codice});
    if (riga && riga->front().toLong() > 0)
        dati.execute(QStringLiteral("UPDATE FondiPensione SET ") + imposta +
                         QStringLiteral(" WHERE FpMandato = ?"),
                     valori, true);
    else
        dati.execute(
            QStringLiteral("INSERT INTO FondiPensione (FpImporto1, FpImporto2, FpImporto3, FpImporto4, "
                           "FpImporto5, FpImporto6, FpImporto7, FpImporto8, FpMandato) VALUES (?, ?, ?, "
                           "?, ?, ?, ?, ?, ?)"),
            valori, true);
}

// The mandate's notes as LeggiDatiBase reads them; nothing when the mandate read (`identita`) is
// gone, another made under its code meanwhile included, or when none was read: the panel showed
// blanks, and a mandate made since under the code is not the one it showed.
std::optional<QString> noteMandato(const dao::Database &dati, const QString &codice, long long identita)
{
    // Read again in the save's transaction, the mandate may be written: the guard over shared rows
    // is told so (platform/dao/Guardia.h).
    const auto riga = dati.firstRow(QStringLiteral("SELECT ManNote, dao_riga_letta('Mandati', rowid) FROM "
                                                   "Mandati WHERE ManMandato = ? AND rowid = ?"),
                                    {codice, dao::Value(identita)});
    if (!riga) return std::nullopt;
    return ValoreTesto(riga->front());
}

} // namespace

EsitoDatiBase SalvaDatiBase(const dao::Database &dati, const QString &mandato, const QString &note,
                            const std::array<double, 8> &importi, const DatiBaseFondo &letti)
{
    const QString codice = mandato.trimmed();
    EsitoDatiBase e;
    // Opened before the checks, so that the comparison and the writes belong to one transaction.
    // No update or insert has run when either early return leaves, and the commit is reached only
    // after both checks pass.
    dao::Transaction t(dati);
    const std::optional<QString> ora = noteMandato(dati, codice, letti.identita);
    if (!ora) {
        e.stato = EsitoDatiBase::Stato::MandatoAssente;
        return e;
    }
    const RecordLetto::Controllo fondo = letti.fondo.controlla(dati);
    // Either half is enough to refuse the save: with the notes unchanged but the amounts row
    // altered, the notes are not written either.
    if (*ora != letti.note || fondo.stato != RecordLetto::Stato::Invariato) {
        e.stato = EsitoDatiBase::Stato::Cambiati;
        e.attuale = LeggiDatiBase(dati, codice);
        // The notes are compared alone: the mandate's row as this process last wrote it tells them.
        e.proprio =
            (*ora == letti.note || dao::rigaPropria(dati, QStringLiteral("Mandati"), letti.identita)) &&
            (fondo.stato == RecordLetto::Stato::Invariato || fondo.proprio);
        return e;
    }
    scriviDatiBase(dati, codice, note, importi);
    t.commit();
    return e;
}

} // namespace nivaro
