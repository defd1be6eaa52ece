#pragma once
// The base data of a pension-fund mandate: its investment path, the fund's site with the client's
// user name and password there, the payment frequency, the notes and the eight payout amounts the
// adviser typed (annuity and capital for TOTALE, 1/3, 1/2 and 2/3).
#include "common/Avviso.h"
#include "data/RecordLetto.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <array>
#include <optional>

namespace nivaro
{

struct DatiBaseFondo {
    bool trovato = false;   // the mandate exists
    long long identita = 0; // its row as read (a mandate deleted and made again is another row)
    QString percorso;       // ManPercorso, " " when blank; "" for a missing mandate
    QString frazionamento;
    QString sito;
    QString utente;
    QString password;
    QString note = QStringLiteral(" ");
    // FpImporto1..8: annuities for TOTALE, 1/3, 1/2, 2/3, then the capitals; 0 without a row.
    std::array<double, 8> importi{};
    bool conImporti = false; // the mandate has a FondiPensione row
    RecordLetto fondo;       // the FondiPensione row as read (none: nothing read)
};

// "6 MESI" for 6 periods of type 2: the number, a blank and GIORNI (1), MESI (2) or ANNI (3),
// only the number and the blank for another type; "" unless both are above 0.
QString TestoFrazionamento(double periodo, double tipoPeriodo);

// The mandate's base data, its code trimmed; a missing mandate gives blanks and its amounts (a
// FondiPensione row may outlive it). Raises dao::Error when the tables cannot be read.
DatiBaseFondo LeggiDatiBase(const dao::Database &dati, const QString &mandato);

// The eight amounts of the mandate's FondiPensione row (its code trimmed); nothing without a row.
std::optional<std::array<double, 8>> LeggiImportiFondo(const dao::Database &dati, const QString &mandato);

// FondiPensione as the pension screen keeps it open (a table on its index "primaria"). A failure
// asks "ERRORE IN APERTURA TABELLA 'FONDIPENSIONE'" with Retry and Cancel; after Cancel the
// recordset is not open.
dao::Recordset ApriFondiPensione(const dao::Database &dati, const Chiedi &chiedi);

// An amount as the adviser types it: a blank box is 0, a number reads as the program reads
// numbers; nothing for any other text.
std::optional<double> ImportoDigitato(const QString &testo);

struct EsitoDatiBase {
    enum class Stato { Salvati, MandatoAssente, Cambiati } stato = Stato::Salvati;
    DatiBaseFondo attuale; // Cambiati: the data as met, to compare with when the user says to write over
    bool proprio = false;  // Cambiati by the user himself, through another screen (the mandate detail)
};

// Stores the notes into the mandate and the amounts into its FondiPensione row (added the first
// time) in one transaction that first checks that the notes and the amounts are still those of
// `letti` (as LeggiDatiBase gave them): after another operator's change it writes nothing
// (Cambiati), nor when the mandate no longer exists (MandatoAssente); a failed write raises
// dao::Error and stores nothing either.
EsitoDatiBase SalvaDatiBase(const dao::Database &dati, const QString &mandato, const QString &note,
                            const std::array<double, 8> &importi, const DatiBaseFondo &letti);

} // namespace nivaro
