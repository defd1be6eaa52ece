// The price-index screen's product list: which products each mode and filter lists, in which
// order, and what a row holds.
#include "support/Libro.h"
#include "support/QStringPrinter.h"

#include "products/engine/ListaIndici.h"

#include <gtest/gtest.h>

using namespace nivaro;

namespace
{

// SetUp builds a small catalogue in which the products differ by category type, NoIndici,
// currency, company or order row. The tests vary the filters and compare the listed codes, so a
// product missing from the result points to the condition that dropped it.
class ListaIndiciTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Clearing the table first leaves exactly the four categories below, so the types that the
        // modes filter on are known.
        esegui("DELETE FROM TabCategorie");
        esegui(
            "INSERT INTO TabCategorie (Codice, Tipo) VALUES ('FONDI', 'N'), ('LIQ', 'S'), ('TITOLI', 'T'), "
            "('VUOTA', NULL)");
        // code, category, NoIndici, currency, company, order position (0: no order row)
        prodotto("F1", "FONDI", 0, "EUR", "A", 2);
        // F2 is placed before F1, so an order by position cannot be mistaken for an order by code.
        prodotto("F2", "FONDI", 0, "USD", "B", 1);
        prodotto("F3", "FONDI", 0, "", "", 999999999); // never placed; blank currency is the euro
        prodotto("F4", "FONDI", 0, "EUR", "A", 0);     // prices but no order row
        // NoIndici selects the state: 0 is listed as active, 1 as free and 2 as closed. FC is the
        // one closed product here, so the closed filter must return it alone.
        prodotto("FC", "FONDI", 2, "EUR", "A", 3);
        prodotto("S1", "LIQ", 1, "EUR", "A", 4);
        prodotto("N1", "FONDI", 1, "EUR", "A", 5);
        prodotto("V1", "VUOTA", 0, "EUR", "A", 6); // no category type: not listed as "N"
        prodotto("T1", "TITOLI", 0, "EUR", "A", 7);
        prodotto("T2", "TITOLI", 1, "EUR", "A", 8);
        // Ordinary price rows must neither list a product nor list it twice: F4 has a price and no
        // order row and stays out, while F1 has both and appears once.
        libro.db.esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValoreMon) VALUES "
                                       "('F4', 45000, 10), ('F1', 45000, 11)"));
    }
    void esegui(const char *sql) { libro.db.esegui(QString::fromLatin1(sql)); }
    void prodotto(const char *codice, const char *categoria, int noIndici, const char *moneta,
                  const char *ditta, long long posizione)
    {
        libro.db.esegui(
            QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, NoIndici, Moneta, "
                           "Finanziaria) VALUES (?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(codice), QStringLiteral("PRODOTTO ") + QString::fromLatin1(codice),
             QString::fromLatin1(categoria), noIndici, QString::fromLatin1(moneta),
             QString::fromLatin1(ditta)});
        // An order row is an Indici row on day 2 whose IndValore holds the place in the list
        // instead of a price. Position 0 writes none.
        if (posizione)
            libro.db.esegui(
                QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore) VALUES (?, 2, ?)"),
                {QString::fromLatin1(codice), posizione});
    }
    // Loads into a new RigheIndici and returns "code:type" for each row from 1 up, so one
    // comparison checks the selection, the order and the type. The measured lengths are handed out
    // when the caller passes a pointer.
    QStringList lista(const FiltriListaIndici &f, LunghezzeLista *l = nullptr)
    {
        RigheIndici righe;
        const LunghezzeLista lunghezze = CaricaListaIndici(libro.db.dati(), f, righe);
        if (l) *l = lunghezze;
        QStringList c;
        for (int r = 1; r <= righe.righe(); ++r)
            c << righe.cella(r, kColCodice) + QLatin1Char(':') + righe.cella(r, kColTipo);
        return c;
    }
    // The sort fields and company flags keep the defaults of the struct. The tests rely on these:
    // ascending position and no company profile.
    static FiltriListaIndici filtri(int modo, StatoListaIndici stato, bool euro = true, bool valuta = true)
    {
        FiltriListaIndici f;
        f.modo = modo;
        f.stato = stato;
        f.euro = euro;
        f.valuta = valuta;
        f.codEuro = QStringLiteral("EUR");
        return f;
    }

    testsupport::Libro libro;
};

TEST_F(ListaIndiciTest, ModesStatesAndCurrencies)
{
    using S = StatoListaIndici;
    // Among the active products of mode 10, F4 is absent for want of an order row, V1 because its
    // category type is NULL, and FC and N1 because of their state. F3 has a blank currency, so it
    // falls under the other currencies and not under "EUR".
    const struct {
        const char *nome;
        FiltriListaIndici f;
        QStringList atteso;
    } casi[] = {
        {"mode 10 active, both currencies, placed order, unplaced last",
         filtri(10, S::Attivi),
         {"F2:N", "F1:N", "F3:N"}},
        {"closed ones only of type N", filtri(10, S::Chiusi), {"FC:C"}},
        {"free ones of types N and S", filtri(10, S::Svincolati), {"S1:S", "N1:S"}},
        {"mode 11: only type T", filtri(11, S::Attivi), {"T1:T"}},
        {"mode 11 free", filtri(11, S::Svincolati), {"T2:S"}},
        {"euro only: a blank currency is not the euro code here",
         filtri(10, S::Attivi, true, false),
         {"F1:N"}},
        {"other currencies only", filtri(10, S::Attivi, false, true), {"F2:N", "F3:N"}},
    };
    for (const auto &c : casi)
        EXPECT_EQ(lista(c.f), c.atteso) << c.nome;
}

TEST_F(ListaIndiciTest, CompanyFilterOnlyForItsProfile)
{
    FiltriListaIndici f = filtri(10, StatoListaIndici::Attivi);
    f.dittaA = false;
    EXPECT_EQ(lista(f), (QStringList{"F2:N", "F1:N", "F3:N"})) << "outside the profile: no condition";
    // From here the two company flags count. F3 has a blank company and stays when company A is
    // switched off, so blank belongs with the others.
    f.profiloRud = true;
    EXPECT_EQ(lista(f), (QStringList{"F2:N", "F3:N"}));
    f.dittaA = true;
    f.dittaAltre = false;
    EXPECT_EQ(lista(f), (QStringList{"F1:N"}));
    f.dittaAltre = true;
    EXPECT_EQ(lista(f), (QStringList{"F2:N", "F1:N", "F3:N"}));
}

TEST_F(ListaIndiciTest, SortFieldsAndTheRowCells)
{
    FiltriListaIndici f = filtri(10, StatoListaIndici::Attivi);
    // The sort uses the stored currency, not the shown one. In descending order the blank of F3
    // comes after "EUR", although its cell will read "EUR".
    const struct {
        CampoOrdineIndici campo;
        bool crescente;
        QStringList atteso;
    } casi[] = {
        {CampoOrdineIndici::Posizione, false, {"F3:N", "F1:N", "F2:N"}},
        {CampoOrdineIndici::Codice, true, {"F1:N", "F2:N", "F3:N"}},
        {CampoOrdineIndici::Moneta, false, {"F2:N", "F1:N", "F3:N"}},
    };
    for (const auto &c : casi) {
        f.campo = c.campo;
        f.crescente = c.crescente;
        EXPECT_EQ(lista(f), c.atteso) << int(c.campo);
    }
    RigheIndici righe;
    f.campo = CampoOrdineIndici::Posizione;
    f.crescente = true;
    CaricaListaIndici(libro.db.dati(), f, righe);
    // The assertion stops the test here because the lines below read rows 1 and 3 directly.
    ASSERT_EQ(righe.righe(), 3);
    EXPECT_EQ(righe.cella(3, kColDescrizione), "PRODOTTO F3");
    EXPECT_EQ(righe.cella(3, kColMoneta), "EUR") << "a blank currency is the euro";
    EXPECT_EQ(righe.monetaProdotto(1), "USD");
    // Listing alone loads no price: the value cell starts as "0" and the mark as one space, not as
    // an empty text.
    EXPECT_EQ(righe.cella(1, kColValore), "0");
    EXPECT_EQ(righe.cella(1, kColModifica), " ");
}

TEST_F(ListaIndiciTest, FilterValuesAreBound)
{
    FiltriListaIndici f = filtri(10, StatoListaIndici::Attivi, true, false);
    // The quote would end the literal early if the value were written into the statement. Kept out
    // of the SQL text, it simply matches no product and the list is empty.
    f.codEuro = QStringLiteral("E'R");
    const QueryIndici q = QueryListaIndici(f);
    EXPECT_FALSE(q.sql.contains(QStringLiteral("E'R")));
    EXPECT_TRUE(lista(f).isEmpty());
}

TEST_F(ListaIndiciTest, LengthsAndWidths)
{
    // This text has 31 characters against the 11 of "PRODOTTO F1", so the longest description must
    // come from F2.
    libro.db.esegui(QStringLiteral("UPDATE TabProdotti SET Descrizione = ? WHERE Codice = 'F2'"),
                    {QStringLiteral("UNA DESCRIZIONE MOLTO PIU LUNGA")});
    LunghezzeLista l;
    lista(filtri(10, StatoListaIndici::Attivi), &l);
    EXPECT_EQ(l.codice, 2);
    EXPECT_EQ(l.descrizione, 31);
    EXPECT_EQ(LarghezzaTesto(l.descrizione), 3480);
    // The final flag chooses which of the two widths is used as bloccata: the narrow 5540 when
    // false, the wide 8560 when true.
    const LarghezzeSchermo s = CalcolaLarghezze(100, 5000, 3000, false);
    EXPECT_EQ(s.larga, 8560);
    EXPECT_EQ(s.stretta, 5540);
    EXPECT_EQ(s.bloccata, 5540);
    EXPECT_EQ(CalcolaLarghezze(100, 5000, 3000, true).bloccata, 8560);
}

} // namespace
