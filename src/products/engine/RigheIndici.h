#pragma once
// The price sheet of the price-index screen: one row per listed product, eleven
// cells kept as the text they show, the products' own currencies beside them,
// and the values that decide which prices the sheet shows (mode, screen day,
// direction, jump, variation). The screen fills the list columns, the grid
// shows the cells; the operations of PrezziData fill and save the prices.
#include "data/RecordLetto.h"
#include "platform/vb/Date.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace nivaro
{

// The cells of a row, numbered from 1 as the grid's columns are.
enum ColonnaIndici : int {
    kColCodice = 1,      // "COD."
    kColDescrizione = 2, // "DESCRIZIONE"
    kColMoneta = 3,      // "MON": currency of the shown price
    kColValore = 4,      // "VALORE": the price, typed here
    kColModifica = 5,    // "M": the row's price is to be saved
    kColAnteriore = 6,   // "#" when the price is dated before the screen day
    kColTipo = 7,        // category type letter ("N", "T", "S" no prices, "C" closed)
    kColData = 8,        // "DATA" of the shown price
    kColVariazione = 9,  // "VAR %"
    kColPrecedente = 10, // "VALORE ORIG.": the previous price
    kColDel = 11,        // "DEL": its date
    kColonneIndici = 11,
};

// The two modes of the sheet: prices by date, and the manual current prices of
// securities.
inline constexpr int kModoDatato = 10;
inline constexpr int kModoTitoli = 11;

inline const QString kMarcaModifica = QStringLiteral("M");
inline const QString kMarcaAnteriore = QStringLiteral("#");

class RigheIndici
{
  public:
    int modo = kModoDatato;
    long giorno = 0;         // the screen day, the key of every lookup
    bool avanti = false;     // the direction of the last arrow (backward at each activation)
    int salto = 0;           // the arrow pair last used: 1 jumps to the nearest date with prices
    bool variazione = false; // "Variazione %": previous price and change are shown
    QString testoGiorno;     // the date boxes Txt(1), Txt(2), Txt(3) of mode 10
    QString testoMese;
    QString testoAnno;

    int righe() const { return static_cast<int>(m_celle.size()); }
    void svuota();
    // A row as the list builds it: code, description, own currency, type letter
    // and the identity of the product's row as the list read it; the price, its
    // date and the variation cells "0", the two marks blank.
    void aggiungi(const QString &codice, const QString &descrizione, const QString &moneta,
                  const QString &tipo, long long identitaProdotto);
    // Takes a row out of the sheet with everything kept beside it (a product gone since the list
    // was read). Out of range raises vb::RuntimeError 9.
    void togli(int riga);

    // Rows and columns from 1; out of range raises vb::RuntimeError 9.
    const QString &cella(int riga, int colonna) const;
    void imposta(int riga, int colonna, const QString &testo);
    const QString &monetaProdotto(int riga) const;
    // The product's row the list read (its identity): a price is stored only while it is there.
    long long identitaProdotto(int riga) const;

    // The "VALORE" cell shows the price rounded to the amount format; the price itself is kept
    // beside it, so that a save writes what was read or typed, never the rounded text.
    void impostaPrezzo(int riga, double prezzo, const QString &testo);
    // The kept price while the cell still shows the text it was set with; nothing once the cell
    // was given another text (it is then read from its text).
    std::optional<double> prezzo(int riga) const;

    // The product's Indici row at the screen day as the sheet read it, what a save of the row's price
    // expects to find; nothing read until the row is filled.
    const RecordLetto &letto(int riga) const;
    void impostaLetto(int riga, RecordLetto letto);

    // Drag and drop in the ordering: row `da` goes to place `a` with every cell and its
    // product's currency, the rows between moving one place towards `da`. Out of range
    // raises vb::RuntimeError 9.
    void sposta(int da, int a);

    bool marcata(int riga) const { return cella(riga, kColModifica) == kMarcaModifica; }
    bool qualcunaMarcata() const;
    // "&MODIFICA TUTTI": marks every row whose price is not 0. True when one was
    // marked.
    bool MarcaTutti();

    // The screen day as the date boxes give it, or nothing when they do not form
    // a date.
    std::optional<long> giornoDeiBox() const;
    void impostaBox(long giorno);

  private:
    std::array<QString, kColonneIndici> &riga(int r);
    const std::array<QString, kColonneIndici> &riga(int r) const;

    std::vector<std::array<QString, kColonneIndici>> m_celle;
    std::vector<QString> m_monete;
    struct PrezzoEsatto {
        double valore = 0;
        QString testo;
        bool noto = false;
    };
    std::vector<PrezzoEsatto> m_prezzi;
    std::vector<RecordLetto> m_letti;
    std::vector<long long> m_prodotti;
};

} // namespace nivaro
