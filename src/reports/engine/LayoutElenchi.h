#pragma once
// Column layouts of the lists whose columns the user chooses (the client situation and the
// pension funds): the column catalogues, the layout code string, the drag-and-drop rules of the
// layout screen and the Layout table.
#include "platform/dao/Dao.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace nivaro
{

constexpr int kCodiciLayout = 26;
// The string of every code in order, the layout of a name that is not saved.
extern const QString kTuttiICodici;
constexpr int kColonneFissePredefinite = 3;

struct CatalogoColonne {
    QString titolo;          // the window caption
    bool situazione = false; // the client situation, with its settings panel
    std::array<QString, kCodiciLayout> didascalie;
    // The captions with a text, in code order.
    QStringList possibili() const;
    // The code of a caption (the lowest with it); -1 when none.
    int codice(const QString &didascalia) const;
};

// The catalogue of a list key ("Sitxcli", "Pensioni"), compared in upper case; an empty one for
// any other key.
CatalogoColonne CatalogoElenco(const QString &chiave);

// Reads a code string: trimmed, in two-character pairs from the start, stopping at the first pair
// that is not two digits (so a lone last character is not read).
std::vector<int> LeggiCodici(const QString &campi);
// Two digits per code, in order.
QString ScriviCodici(const std::vector<int> &codici);

// The captions of a code string in this catalogue: codes without a caption and repeated codes
// are skipped.
QStringList DidascalieDaCodici(const CatalogoColonne &catalogo, const QString &campi);
// The code string of the selected captions.
QString CodiciSelezionati(const CatalogoColonne &catalogo, const QStringList &didascalie);

// Fixed columns never exceed the columns of the layout.
int ColonneFisseValide(int colonneFisse, int colonne);

// Drag and drop in the selected list. Rows are positions in the list; -1 is "none".
// Where a drop lands: the row under the pointer, else the end of the list when the last row
// hovered is beyond the second, else the top.
int RigaDiRilascio(int rigaPuntata, int ultimaPassata, int righe);
// Takes the caption at `da` out and puts it at `a`; the ones between shift towards `da`.
void SpostaColonna(QStringList &colonne, int da, int a);
// Takes the caption at `da` out (the drop on the possible columns); false when there is none.
bool TogliColonna(QStringList &colonne, int da);

// Product characters of the client situation: 33 to 60.
constexpr int kMinCaratteriProdotto = 33;
constexpr int kMaxCaratteriProdotto = 60;
bool CaratteriProdottoValidi(const QString &testo);
extern const QString kMsgCaratteriProdotto;
// A named layout needs at least one column.
extern const QString kMsgLayoutSenzaColonne;

struct LayoutSalvato {
    QString campi;
    int colonneFisse = 0;
};
// The saved layout names of a list, in name order.
QStringList NomiLayout(const dao::Database &db, const QString &chiave);
std::optional<LayoutSalvato> LeggiLayout(const dao::Database &db, const QString &chiave, const QString &nome);
// Adds or overwrites the row, in one transaction.
void SalvaLayout(const dao::Database &db, const QString &chiave, const QString &nome,
                 const LayoutSalvato &layout);
// True when a row was deleted.
bool EliminaLayout(const dao::Database &db, const QString &chiave, const QString &nome);

} // namespace nivaro
