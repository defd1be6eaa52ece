#pragma once
// The prices of the price sheet at its screen day: which Indici row each
// product shows, the previous price and its change, the nearest date with
// prices, the arrows that move the day, and the saves of typed prices and of
// the user's order.
#include "common/ParametriProgramma.h"
#include "platform/dao/Dao.h"
#include "platform/vb/Error.h"
#include "products/engine/RigheIndici.h"

#include <QString>
#include <utility>
#include <vector>

namespace nivaro
{

// The previous price of a product before a day: its IndValoreMon and day, both
// 0 when there is no earlier row after the order row.
struct PrezzoPrecedente {
    double valore = 0;
    long giorno = 0;
};
PrezzoPrecedente IndicePrecedente(const dao::Database &db, const QString &codice, long giorno);

// The nearest day with prices of any product, on or after (forward) or on or
// before the day; the day itself when there is none between the order rows and
// the manual prices.
long CercaDataIndici(const dao::Database &db, long giorno, bool avanti);

// What a showing tells the screen beside the sheet.
struct EsitoMostra {
    QString avviso;  // "Non ci sono INDICI oltre questa data" when a jump went too far
    QString labData; // "del dd/mm/yyyy" when the latest prices are older; empty:
                     // LabData hidden
};

struct EsitoFreccia {
    enum class Azione { Niente, Beep, Mostrato };
    Azione azione = Azione::Niente;
    EsitoMostra mostra;
};

// What a save of the sheet did.
struct EsitoPrezzi {
    bool scritta = false; // a row was written
    // Marked rows whose price at the screen day another operator wrote or changed since the sheet
    // read it, each with the row as met: while there is one, nothing is written.
    std::vector<std::pair<int, RecordLetto>> cambiate;
    // Every change in `cambiate` is this process's own: the user's, through another screen.
    bool proprio = true;
    // Marked rows whose price read was deleted (another perhaps made at its day since): never made
    // again nor written over (nothing is written while there is one); `sostituitePropri` as `proprio`.
    std::vector<int> sostituite;
    bool sostituitePropri = true;
    // Marked rows whose product is no longer the row the list read (deleted, perhaps made again
    // under its code): a price of a product gone is never stored (nothing is written while there is
    // one); `prodottiCancellatiPropri` as `proprio`.
    std::vector<int> prodottiCancellati;
    bool prodottiCancellatiPropri = true;
    explicit operator bool() const { return scritta; }
};

class PrezziIndici
{
  public:
    // `db` reaches every table (the work database at run time); `indici` is the
    // shared table recordset of Indici in the same workspace.
    PrezziIndici(dao::Database db, dao::Recordset &indici, const ParametriProgramma &parametri);

    // Fills the price cells of one row from the product's row at the screen day.
    void CaricaRigaIndice(RigheIndici &righe, int riga);
    // Sets the screen day (mode 10: the date boxes, today when they form none,
    // then the jump of the last arrow) and fills every row; typed prices and
    // marks are dropped.
    EsitoMostra MostraIndiciData(RigheIndici &righe, long oggi);

    // The arrows of pair 0 (one day) and pair 1 (one day, then the nearest date
    // with prices).
    EsitoFreccia FrecciaIndietro(RigheIndici &righe, int coppia, long oggi);
    EsitoFreccia FrecciaAvanti(RigheIndici &righe, int coppia, long oggi);

    // "&CONFERMA": writes the marked rows in one transaction at the screen day,
    // in the row's currency and in euro at that day's rate (mode 11: at today's).
    // Mode 10 skips prices not above 0. Only after the commit are the marks
    // cleared and the written prices put back as numbers; a failure leaves Indici
    // and the sheet as they were and reaches the caller. Each price is written
    // only while its row at the screen day is as the sheet read it and its product is still the row
    // the list read (EsitoPrezzi).
    EsitoPrezzi SalvaPrezzi(RigheIndici &righe, long oggi);

    // "&SALVA ORDINE": each listed product's order row takes its row number, in
    // one transaction; products without an order row are skipped.
    void SalvaOrdineIndici(const RigheIndici &righe);

  private:
    // The product's Indici row at the day, as a save will expect to find it.
    RecordLetto rigaAlGiorno(const QString &codice, long giorno) const;
    // A marked row whose price a save writes (mode 10: above 0).
    bool daScrivere(const RigheIndici &righe, int riga) const;
    void scriviMarcate(const RigheIndici &righe, long giornoCambio, std::vector<int> &gestite,
                       std::vector<std::pair<int, double>> &scritte);

    dao::Database m_db;
    dao::Recordset &m_indici;
    ParametriProgramma m_parametri;
};

// The message of a failed save, with the error's number and text.
QString MessaggioErroreIndici(const vb::Error &errore);

} // namespace nivaro
