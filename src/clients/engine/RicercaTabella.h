#pragma once
// The core of the code-table pickers: the search query, the rows the list shows, the long-list
// question asked once per opening, the buttons a search leaves and the code read back from a row.
#include "clients/engine/RicercaAnagrafiche.h"
#include "common/Avviso.h"
#include "platform/dao/Database.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace nivaro::clienti
{

enum class ModoRicerca { Codice = 1, Descrizione = 2 };

// Rows beyond this many make the picker ask before listing them.
constexpr int kRigheSenzaDomanda = 300;

// The widths of a picker, from the declared sizes of its code and description fields.
struct LarghezzeTabella {
    int lenCodice = 0;             // the code as listed and typed: its size, at most 10
    int lenDescrizione = 0;        // the description as listed and edited: its size, at most 40
    int maxRicercaDescrizione = 0; // what the description search takes: the full size
};
LarghezzeTabella Larghezze(int dimCodice, int dimDescrizione);

// The rows whose code (or description) lies between the text, untrimmed, and the text followed by
// "zzz", compared without regard to case; a blank text lists everything up to "zzz". Trailing
// blanks of the text are not required of the stored value (a row taken from the list has them). `tabella`
// must come from the program's fixed list of code tables.
Istruzione ComponiRicercaTabella(const QString &tabella, const QString &testo, ModoRicerca modo);

// One row of the list: the code padded or cut to its width, " - ", the description likewise; the
// other way round in a description search.
QString RigaElenco(const QString &codice, const QString &descrizione, ModoRicerca modo,
                   const LarghezzeTabella &larghezze);

// The code a row of the list stands for, trimmed: its first code width of characters, or its last
// in a description search.
QString CodiceDellaRiga(const QString &riga, ModoRicerca modo, const LarghezzeTabella &larghezze);

// What the top buttons show after a search. The edit purpose: 1 manage the row found, 2 insert
// the typed code, 0 left as it was.
struct PulsantiRicerca {
    bool conferma = false; // "&CONFERMA"
    bool secondo = false;  // the second button, captioned `testoSecondo`
    QString testoSecondo;
    int scopo = 0;
};
// `testo`: the visible search box's text with trailing blanks removed.
PulsantiRicerca AggiornaPulsanti(int righe, ModoRicerca modo, const QString &testo);

// One opening of a picker: the searches of one opening share the answer to the long-list
// question (0 not asked, vbYes, vbNo).
// Where a picker's rows come from: the fields of the code and the description, and the search
// query (by default ComponiRicercaTabella on Codice and Descrizione).
struct FontePicker {
    QString campoCodice = QStringLiteral("Codice");
    QString campoDescrizione = QStringLiteral("Descrizione");
    std::function<Istruzione(const QString &testo, ModoRicerca modo)> componi;
};

class ElencoTabella
{
  public:
    ElencoTabella(QString tabella, LarghezzeTabella larghezze, FontePicker fonte = {});

    const QString &tabella() const { return m_tabella; }
    const LarghezzeTabella &larghezze() const { return m_larghezze; }
    int rispostaConferma() const { return m_risposta; }

    // The rows of a search in the order the query gives them (the list sorts them). Past the
    // 300th row asks `chiedi` once per opening whether to list them all; after No lists 300.
    // Raises dao::Error when the query cannot be opened.
    QStringList CaricaLista(const dao::Database &db, const QString &testo, ModoRicerca modo,
                            const Chiedi &chiedi);

  private:
    QString m_tabella;
    LarghezzeTabella m_larghezze;
    FontePicker m_fonte;
    int m_risposta = 0;
};

// The long-list question.
Avviso DomandaElencoLungo();

} // namespace nivaro::clienti
