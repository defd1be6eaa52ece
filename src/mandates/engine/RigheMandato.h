#pragma once
// The rows a new mandate starts from: its blank Mandati row and its holder rows.
#include "data/RecordLetto.h"
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>

namespace nivaro
{

// Adds the blank Mandati row of the code when the code has none: product as given (one blank
// when none), ManPiano "00", ManTipo "0", ManMappa "F", numbers and dates 0, other texts one blank,
// ManChiuso left Null (open). True when the row was added. Errors of the database reach the
// caller, who holds the transaction.
bool CreaMandatoVuoto(const dao::Database &dati, const QString &mandato,
                      const QString &prodotto = QStringLiteral(" "));

struct EsitoMandatoVuoto {
    bool tolto = false;
    bool cambiato = false; // another operator changed the row since `letto`: it stays
    bool proprio = false;  // ... or the user himself did, through another screen
};

// Takes back the row CreaMandatoVuoto wrote when the user leaves the new mandate's detail without
// confirming it: the mandate, with its holder, goes only while it is still bare (no product, no
// movement, no coupon, no plan row, one holder) and its row is still as the detail read it
// (`letto`, or else as this process's list wrote it: the very row, not one another operator made
// again with the same values), checked in the transaction that removes it, and so is its holder
// row (`intestatari` as read, or else a row with no linked holder, as the list wrote it). A
// mandate somebody gave anything meanwhile stays.
EsitoMandatoVuoto TogliMandatoVuoto(const dao::Database &dati, const QString &mandato,
                                    const RecordLetto &letto = {}, const RecordLetto &intestatari = {});

// Adds the holder row (mandate, client) with CoIntestato 0 when the pair has none: the pair is
// unique. CoChiuso as given (Null leaves it unset). The code is written as given: a caller that
// cuts codes to the maximum length passes the cut code. True when the row was added.
bool AggiungiIntestatario(const dao::Database &dati, const QString &mandato, std::int32_t cliente,
                          const dao::Value &coChiuso = dao::Value::null());

} // namespace nivaro
