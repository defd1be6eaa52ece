/*
 * Turns a typed text into a range query on a code table, the records found into list rows of fixed
 * width, and a chosen row back into its code. ElencoTabella holds the widths, the row source and
 * the long-list answer, which CaricaLista shares between its calls. Rows carry no separate key:
 * CodiceDellaRiga cuts the code out by position, so it needs the same mode and widths that
 * RigaElenco was given.
 */
#include "clients/engine/RicercaTabella.h"

#include "data/LettoriCampi.h"
#include "platform/dao/Recordset.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace nivaro::clienti
{

namespace
{

QString aLarghezza(const QString &testo, int larghezza)
{
    // Padding by the full width before the cut covers short and long texts alike: "AB" at width 5
    // becomes seven characters, then "AB" and three blanks.
    return (testo + vb::Space(larghezza)).left(larghezza);
}

} // namespace

LarghezzeTabella Larghezze(int dimCodice, int dimDescrizione)
{
    // Sizes 16 and 60 give 10, 40 and 60: the search box still takes the whole description
    // although the list shows 40 characters.
    return {std::min(dimCodice, 10), std::min(dimDescrizione, 40), dimDescrizione};
}

Istruzione ComponiRicercaTabella(const QString &tabella, const QString &testo, ModoRicerca modo)
{
    const QString campo =
        modo == ModoRicerca::Codice ? QStringLiteral("Codice") : QStringLiteral("Descrizione");
    // The lower bound drops trailing blanks: a row taken from the list brings its filler blanks,
    // which the stored code (or description) does not have.
    const QString fino = vb::Trim(testo).isEmpty() ? QStringLiteral("zzz") : testo + QStringLiteral("zzz");
    // The text travels as parameters, so quotes in it need no escaping. "AB" gives the bounds "AB"
    // and "ABzzz", which take in "AB12".
    return {QStringLiteral("SELECT * FROM ") + tabella + QStringLiteral(" WHERE ") + campo +
                QStringLiteral(" BETWEEN ? AND ?"),
            {vb::RTrim(testo), fino}};
}

QString RigaElenco(const QString &codice, const QString &descrizione, ModoRicerca modo,
                   const LarghezzeTabella &larghezze)
{
    const QString c = aLarghezza(codice, larghezze.lenCodice);
    const QString d = aLarghezza(descrizione, larghezze.lenDescrizione);
    return modo == ModoRicerca::Codice ? c + QStringLiteral(" - ") + d : d + QStringLiteral(" - ") + c;
}

QString CodiceDellaRiga(const QString &riga, ModoRicerca modo, const LarghezzeTabella &larghezze)
{
    // Cut by width, not at " - ", which a description may itself contain. In a description search
    // the row must keep its trailing blanks, or the cut would reach into the separator.
    return vb::Trim(modo == ModoRicerca::Codice ? riga.left(larghezze.lenCodice)
                                                : riga.right(larghezze.lenCodice));
}

PulsantiRicerca AggiornaPulsanti(int righe, ModoRicerca modo, const QString &testo)
{
    const bool vuoto = testo.isEmpty();
    if (righe == 0) {
        // Only a code search can offer the insertion, since a typed description gives no code to
        // insert.
        if (modo == ModoRicerca::Codice && !vuoto) return {false, true, QStringLiteral("&INSERISCI"), 2};
        return {false, false, QString(), 0};
    }
    if (righe == 1 && !vuoto) return {true, true, QStringLiteral("&GESTISCI"), 1};
    return {false, true, QStringLiteral("&X SELEZIONA"), 0};
}

ElencoTabella::ElencoTabella(QString tabella, LarghezzeTabella larghezze, FontePicker fonte)
    : m_tabella(std::move(tabella)), m_larghezze(larghezze), m_fonte(std::move(fonte))
{
}

QStringList ElencoTabella::CaricaLista(const dao::Database &db, const QString &testo, ModoRicerca modo,
                                       const Chiedi &chiedi)
{
    // A source with its own query must still return the two columns named in campoCodice and
    // campoDescrizione, which are read below.
    const Istruzione istruzione =
        m_fonte.componi ? m_fonte.componi(testo, modo) : ComponiRicercaTabella(m_tabella, testo, modo);
    // Rows copied at open: the question may wait for the user in the middle of the reading.
    dao::Recordset righe = db.openRecordset(istruzione.sql, dao::RecordsetType::Snapshot, istruzione.params);
    QStringList elenco;
    for (; !righe.eof(); righe.moveNext()) {
        // Tested before the row is added: exactly 300 rows raise no question, the 301st does.
        if (elenco.size() >= kRigheSenzaDomanda) {
            if (m_risposta == 0) m_risposta = Risposta(chiedi, DomandaElencoLungo());
            // Any answer but Yes stops here, also the Cancel that Risposta gives when nobody can
            // be asked.
            if (m_risposta != vb::vbYes) break;
        }
        elenco << RigaElenco(campi::testo(righe.field(m_fonte.campoCodice)),
                             campi::testo(righe.field(m_fonte.campoDescrizione)), modo, m_larghezze);
    }
    return elenco;
}

Avviso DomandaElencoLungo()
{
    // The 300 in the text is fixed and must change together with kRigheSenzaDomanda.
    return {QStringLiteral("OLTRE 300 ELEMENTI: ESTRAGGO TUTTO?"), vb::vbQuestion + vb::vbYesNo,
            QStringLiteral("ELENCO LUNGO")};
}

} // namespace nivaro::clienti
