#pragma once
// The product categories (TabCategorie): the rule that keeps a category's type while movements of
// its products exist, and the writes of the category editor.
#include "clients/engine/RicercaAnagrafiche.h"
#include "platform/dao/Database.h"

#include <QString>
#include <cstdint>

namespace nivaro::clienti
{

// The type list's positions: "S=Si" 0, "N=No" 1, "T=Titolo" 2; -1 for no choice.
// True when the change from the starting position needs the movements looked at: it leaves "S"
// (to anything, no choice included) or comes to "S"; a change between "N" and "T" never does.
bool TipoDaVerificare(int posizione, int posizioneIniziale);

// The movements, in every company's movements table, of the products of the category (the code
// trimmed). Read only.
long long MovimentiDellaCategoria(const dao::Database &db, const QString &codice);

struct Categoria {
    QString codice;       // stored as typed
    QString totale;       // the Totale box
    QString tipo;         // the type's letter, "" without a choice
    int buoniCattivi = 0; // the class list's position, 0 without a choice
    std::int64_t colore = 0;
};

// Adds or changes the category in one transaction; on a refused write nothing is written, no
// transaction stays open and the dao::Error goes to the caller.
void SalvaCategoria(const dao::Database &db, const Categoria &categoria);

// The category list's columns, in order (the sort column's number): their fields.
inline constexpr int kColonneCategorie = 5;
QString CampoColonnaCategorie(int colonna);

// The categories whose code begins with the text as typed (leading blanks count; "%", "_" and the
// like are plain characters), sorted by the column ascending or descending, then by code.
Istruzione ComponiElencoCategorie(const QString &testo, int colonna, bool crescente);

// What the list's buttons show for the rows listed and the search text (trailing blanks removed).
// An empty `testoSecondo` leaves button 1's caption as it was.
struct PulsantiCategorie {
    bool conferma = false;
    bool secondo = false;
    QString testoSecondo;
};
PulsantiCategorie AggiornaPulsantiCategorie(long long righe, const QString &testo);

} // namespace nivaro::clienti
