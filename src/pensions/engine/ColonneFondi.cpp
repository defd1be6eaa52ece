/*
 * Turns a layout's string of column codes into plain column data, taking each heading and width
 * from a fixed table indexed by code. While the columns are appended, the positions of four codes
 * are noted, and one extra column closes the list.
 */
#include "pensions/engine/ColonneFondi.h"

#include "reports/engine/LayoutElenchi.h"

namespace nivaro
{

namespace
{

struct Intestazione {
    const char *titolo;
    int larghezza; // twips; 0 for code 01, sized by the longest mandate code
};

// The index is the column code, so a row moved or inserted here changes the heading of the codes
// after it.
const Intestazione kIntestazioni[24] = {
    {"PR", 280},
    {" N. POSIZ.", 0},
    {" %inv.    NOME FONDO    %saldo", 3200},
    {" 1° VERSAMENTO", 1540},
    {" VERSAM. SUCC.", 1540},
    {" VERSAM. AGG.", 1540},
    {"    PRELIEVI", 1540},
    {"INV. EFFETTIVO", 1540},
    {"   PLUS/MINUS", 1540},
    {"     SALDO", 1540},
    {" PERCORSO", 2200},
    {"FRAZIONAM.", 1120},
    {" QUOTE TOTALI", 1540},
    {"INDICE ATT", 1100},
    {" % ASS", 830},
    {"SITO WEB", 1500},
    {"USER ID", 1500},
    {"PASSWORD", 1500},
    {"    CATEGORIA", 2000},
    {"G", 160},
    {"SALDO INIZIALE", 1520},
    {"DATA INI", 940},
    {"    RENDITA", 1540},
    {"   CAPITALE", 1540},
};

} // namespace

int LayoutFondi::colonnaDi(int codice) const
{
    for (std::size_t p = 0; p < colonne.size(); ++p)
        if (colonne[p].codice == codice) return int(p);
    return -1;
}

LayoutFondi ImpostaColonneFondi(const RichiestaColonneFondi &r)
{
    LayoutFondi l;
    l.codici = r.campi ? *r.campi : kCodiciColonneFondi;
    l.colonneFisse = r.campi ? r.colonneFisse : kColonneFisseFondi;
    for (int codice : LeggiCodici(l.codici)) {
        ColonnaFondi c;
        c.codice = codice;
        const int p = int(l.colonne.size());
        // A code that fails this test is still appended below, without heading or width, so the
        // columns after it keep their places.
        if (codice <= 23 && (codice != 20 || r.saldoIniziale)) {
            const Intestazione &i = kIntestazioni[codice];
            c.titolo = QString::fromUtf8(i.titolo);
            // A longest mandate code of 9 characters gives (9 + 1) * 110 = 1100 twips.
            c.larghezza = codice == 1 ? (int(r.parametri.lenMaxMandato) + 1) * 110 : i.larghezza;
        }
        if (codice == 1) l.colPosiz = p;
        if (codice == 2) l.colFondo = p;
        if (codice == 22) l.colRendita = p;
        if (codice == 23) l.colCapitale = p;
        l.colonne.push_back(c);
    }
    l.colonne.push_back({-1, QString(), 1});
    return l;
}

} // namespace nivaro
