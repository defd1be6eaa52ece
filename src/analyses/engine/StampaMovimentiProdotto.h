#pragma once
// What the movements-per-product screen checks in its boxes and what its print stages: the field
// checks with their messages, the detail rows of the marked mandates and the report file names.
#include "platform/dao/Dao.h"

#include <QChar>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace nivaro
{

// A refused box: the error number and the box the focus goes back to (a wrong date goes back to
// its day box).
struct ErroreCampoProdotto {
    int numero = 0;
    int casella = 0;
};

// The check of date box n (2 to 7) over the texts of boxes 0 to 7: 2 and 5 a day of 32 or more, 3
// and 6 a month above 12 (as Val reads them), 4 and 7 a date that is neither all blank nor valid.
// A day or month that is not a number at all passes its own box and fails the date's.
ErroreCampoProdotto ControllaDataProdotto(int n, const std::array<QString, 8> &testi);
// "PRODOTTO NON CODIFICATO", "GIORNO INIZIALE ERRATO", ... by error number 1 to 7.
QString MessaggioCampoProdotto(int numero);

// The report file of the print: the key's file cut at ".RPT" (in any case), "T" added for the
// totals, then ".rpt".
QString FileStampaMovimentiProdotto(const QString &fileModulo, bool soloTotali);

// One movement as the detail print reads it.
struct MovimentoDettaglio {
    double data = 0;
    QString causale;
    double importo = 0;
    double spese = 0;
    double commissioni = 0;
    QString descrizione;
    QString tipo;
    QString segno;
};

// A PrtCorpo row of the detail print.
struct RigaDettaglio {
    int numero = 0;
    std::int32_t cliente = 0;
    QString nome;
    QString causale;
    QString segno; // "P" for a type-X movement with a sign, else "+" or "-"
    double importo = 0;
    QString mandato;
    QString data; // dd/mm/yy
    QString descrizione;
    double spese = 0;
    double commissioni = 0;
};

// The detail of one marked row: each movement numbered from 1, its amount gross (`lordo`) or net of
// fees and commissions, negative for any causal but a "+".
std::vector<RigaDettaglio> RigheDettaglio(std::int32_t cliente, const QString &nome, const QString &mandato,
                                          const std::vector<MovimentoDettaglio> &movimenti, bool lordo);

// The movements of a mandate dated from `dal` to `al` (both included), with their causal; every
// movement once, in the table's order.
std::vector<MovimentoDettaglio> LeggiMovimentiDettaglio(const dao::Database &dati,
                                                        const QString &tabMovimenti, const QString &mandato,
                                                        std::int32_t dal, std::int32_t al);

} // namespace nivaro
