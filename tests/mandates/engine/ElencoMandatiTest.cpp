/*
 * Checks the mandate list: searching with filters, laying out rows in fixed columns, listing
 * mandates with several holders, checking a code's length and linking a client to a mandate. The
 * fixture fills the book with clients and mandates chosen to strain the search, and supplies a
 * question callback that notes what it is asked and replies from a queue. Linking is the part that
 * uses the callback and writes to the book, so its test reads the tables back after each step.
 */
#include "AmbienteMandati.h"

#include "mandates/engine/ElencoMandati.h"

#include <deque>

using namespace nivaro;
using namespace testmandati;

namespace
{

class ElencoMandati : public AmbienteMandati
{
  protected:
    ElencoMandati()
    {
        for (const auto &[codice, nome] : std::vector<std::pair<long, const char *>>{
                 {5, "ROSSI MARIO"}, {12, "BIANCHI ANNA"}, {40, "VERDI LUCA DI GIOVANNI BATTISTA"}})
            libro.cliente(codice, QLatin1String(nome));
        libro.mandato(QStringLiteral("M100"), QStringLiteral("FONDO"), 5);
        libro.mandato(QStringLiteral("M101"), QStringLiteral("OBB"), 12);
        // A code holding a SQL wildcard, to tell a typed % from a pattern.
        libro.mandato(QStringLiteral("M%1"), QStringLiteral("FONDO"), 5);
        // Held by client 40 with client 12 as real holder, so a search for either number can reach
        // it.
        libro.mandato(QStringLiteral("MX1"), QStringLiteral("FONDO"), 40, 12);
        libro.mandato(QStringLiteral("T200"), QStringLiteral("BTP"), 99);
        // This UPDATE touches every mandate, so it must come before the one that turns T200 into
        // type T.
        libro.db.esegui(QStringLiteral("UPDATE Mandati SET ManMappa = 'F'"));
        libro.db.esegui(
            QStringLiteral("UPDATE Mandati SET ManMappa = 'T', ManScadenza = %1 WHERE ManMandato = "
                           "'T200'")
                .arg(giorno(15, 3, 2027)));
        // Answers are used up front to back. With none left the reply is vbCancel, so an unplanned
        // question is not taken for a Yes, and it still shows up in domande.
        chiedi = [this](const Avviso &a) {
            domande.push_back(a);
            const int r = risposte.empty() ? static_cast<int>(vb::vbCancel) : risposte.front();
            if (!risposte.empty()) risposte.pop_front();
            return r;
        };
    }

    // Turns each row found into code/client/real holder and sorts the result, so expected lists
    // must be in sorted order. "M101/12/" ends in a slash because there is no real holder's name.
    QStringList trova(const FiltroMandati &f)
    {
        QStringList t;
        for (const RigaMandato &r : CercaMandati(dati(), f))
            t << r.mandato + QLatin1Char('/') + QString::number(r.cliente) + QLatin1Char('/') +
                     r.nomeIntestato;
        t.sort();
        return t;
    }

    // The client's row as the list screen shows him.
    long long identitaCliente(long cliente) const
    {
        return IdentitaRiga(dati(), QStringLiteral("Clienti"), QStringLiteral("CliCodice"),
                            dao::Value(static_cast<long long>(cliente)));
    }

    Chiedi chiedi;
    std::vector<Avviso> domande;
    std::deque<int> risposte;
};

TEST_F(ElencoMandati, FiltersOfTheList)
{
    struct Caso {
        const char *nome;
        FiltroMandati filtro;
        QStringList righe;
    };
    // An empty filter finds nothing rather than the whole book. The code is a prefix in either
    // case, so "m1" finds M100 and M101 but not MX1. Filters given together must all hold: M,
    // client 5 and F drop M101 (client 12) and MX1 (client 40).
    const std::vector<Caso> casi = {
        {"nothing asked", {}, {}},
        {"prefix", {QStringLiteral("m1"), 0, {}}, {"M100/5/", "M101/12/"}},
        {"a typed % is itself", {QStringLiteral("M%"), 0, {}}, {"M%1/5/"}},
        {"a typed _ is itself", {QStringLiteral("M_"), 0, {}}, {}},
        {"client as holder or real holder", {{}, 12, {}}, {"M101/12/", "MX1/40/BIANCHI ANNA"}},
        {"type letter", {{}, 0, QStringLiteral("T-TITOLI")}, {"T200/99/"}},
        {"all three", {QStringLiteral("M"), 5, QStringLiteral("F")}, {"M%1/5/", "M100/5/"}},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(trova(c.filtro), c.righe) << c.nome;
}

TEST_F(ElencoMandati, RowsAndHeadingInFixedColumns)
{
    EXPECT_EQ(TitoloElencoMandati(9),
              "MANDATO   CODICE NOMINATIVO CLIENTE         REALE INTEST. (Marriage)     PROD  SCADENZA");
    EXPECT_EQ(TitoloElencoMandati(9).size(), 87);
    struct Caso {
        int l, nome, reale;
    };
    // The code, name and real holder widths add up to 63 in each case, for example 9 + 26 + 28 or
    // 20 + 20 + 23. The other 24 columns are fixed: 9 for the client number, 7 for the product and
    // 8 for the date, which makes 87.
    for (const Caso &c :
         {Caso{9, 26, 28}, Caso{6, 27, 30}, Caso{12, 24, 27}, Caso{20, 20, 23}, Caso{11, 24, 28}}) {
        EXPECT_EQ(ColonneMandati(c.l).nome, c.nome) << c.l;
        EXPECT_EQ(ColonneMandati(c.l).reale, c.reale) << c.l;
        EXPECT_EQ(TitoloElencoMandati(c.l).size(), 87) << c.l;
    }
    // Outside 6 to 20 the heading just leaves out the padding it cannot have.
    EXPECT_EQ(TitoloElencoMandati(4).left(17), "MANDATOCODICE NOM");
    // CLIENTE has seven letters, so a distance of 7 means no blank is left between the two titles.
    EXPECT_EQ(TitoloElencoMandati(30).indexOf(QStringLiteral("REALE")),
              TitoloElencoMandati(30).indexOf(QStringLiteral("CLIENTE")) + 7);

    const std::vector<RigaMandato> righe = CercaMandati(dati(), {{}, 12, {}});
    ASSERT_EQ(righe.size(), 2u);
    // The search promises no order here, so MX1 is picked by its code.
    const RigaMandato &mx = righe[0].mandato == QLatin1String("MX1") ? righe[0] : righe[1];
    const QString t = TestoRigaMandato(mx, 9);
    EXPECT_EQ(t.size(), 87);
    // The name of client 40 is cut at 26 characters, the shorter one of client 12 is padded to 28,
    // and the missing expiry date is eight blanks, so the row keeps its full width.
    EXPECT_EQ(t, QStringLiteral("MX1      ") + QStringLiteral("      40 ") +
                     QStringLiteral("VERDI LUCA DI GIOVANNI BAT") +
                     QStringLiteral("BIANCHI ANNA").leftJustified(28) + QStringLiteral(" FONDO ") +
                     QString(8, QLatin1Char(' ')));
    const std::vector<RigaMandato> titolo = CercaMandati(dati(), {QStringLiteral("T2"), 0, {}});
    ASSERT_EQ(titolo.size(), 1u);
    EXPECT_EQ(titolo[0].nome, "???");
    // The product is padded to five characters between two blanks, then the date follows with a
    // two-digit year.
    EXPECT_TRUE(TestoRigaMandato(titolo[0], 9).endsWith(QStringLiteral(" BTP   15/03/27")));
}

TEST_F(ElencoMandati, CoHeldMandates)
{
    // Client 40 goes in before client 12, yet the text below lists 5, 12, 40. Of the five mandates
    // just the two with more than one holder come back.
    libro.db.esegui(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES "
                                   "('M100', 40, 0), ('M100', 12, 0), ('M101', 77, 0)"));
    const std::vector<RigaCointestati> righe = MandatiCointestati(dati());
    ASSERT_EQ(righe.size(), 2u);
    EXPECT_EQ(righe[0].mandato, "M100");
    EXPECT_EQ(righe[0].ultimo(), 40);
    // Each name takes 20 columns, cut or padded, and a semicolon parts the holders.
    EXPECT_EQ(
        TestoRigaCointestati(righe[0], 9),
        "M100       5 ROSSI MARIO         ;      12 BIANCHI ANNA        ;      40 VERDI LUCA DI GIOVAN");
    EXPECT_EQ(righe[1].ultimo(), 77);
    EXPECT_TRUE(TestoRigaCointestati(righe[1], 9).endsWith(QStringLiteral("     77 ???                 ")));
}

TEST_F(ElencoMandati, CodeLengthCheck)
{
    EXPECT_EQ(ControllaCodiceMandato(QStringLiteral("12345678"), 9, 9),
              "MANDATO FORMALMENTE RERRATO\nminimo 9 e massimo 9 caratteri");
    // Blanks around the code do not count: nine characters remain, exactly what is asked. A wholly
    // blank code, next, raises no complaint either.
    EXPECT_EQ(ControllaCodiceMandato(QStringLiteral(" 123456789 "), 9, 9), "");
    EXPECT_EQ(ControllaCodiceMandato(QStringLiteral("  "), 9, 9), "");
    EXPECT_FALSE(ControllaCodiceMandato(QStringLiteral("1234567890"), 6, 9).isEmpty());
}

TEST_F(ElencoMandati, LinkingAHolder)
{
    struct Caso {
        const char *nome, *mandato;
        std::int32_t cliente;
        int risposta; // 0: no question expected
        bool annullato, nuovo;
        long long intestatari, mandati; // rows of the code afterwards
    };
    // The cases share one book and must run in this order. No leaves M100 with its one holder, Yes
    // adds client 12, the same pair again still asks but adds no row, and client 5, the mandate's
    // first holder, is not asked about at all.
    const std::vector<Caso> casi = {
        {"a new code", "NUOVO12345", 7, 0, false, true, 1, 1},
        {"a second holder, No", "M100", 12, vb::vbNo, true, false, 1, 1},
        {"a second holder, Yes", "M100", 12, vb::vbYes, false, false, 2, 1},
        {"the pair exists, not the first holder", "M100", 12, vb::vbYes, false, false, 2, 1},
        {"the first holder again", "M100", 5, 0, false, false, 2, 1},
    };
    // Client 7 is not in the fixture, and identitaCliente looks up his row.
    libro.cliente(7, QStringLiteral("NERI PAOLO"));
    for (const Caso &c : casi) {
        domande.clear();
        risposte.clear();
        if (c.risposta) risposte.push_back(c.risposta);
        const EsitoCollegamento e = CollegaIntestatario(dati(), QLatin1String(c.mandato), c.cliente,
                                                        identitaCliente(c.cliente), 9, chiedi);
        EXPECT_EQ(e.annullato, c.annullato) << c.nome;
        EXPECT_EQ(e.nuovoMandato, c.nuovo) << c.nome;
        EXPECT_TRUE(e.errore.isEmpty()) << c.nome;
        ASSERT_EQ(domande.size(), c.risposta ? 1u : 0u) << c.nome;
        if (c.risposta) {
            EXPECT_EQ(domande[0].testo, "Confermi la cointestazione indicata") << c.nome;
            EXPECT_EQ(domande[0].titolo, "COINTESTATO") << c.nome;
            // The second button is the default, so pressing Enter answers No.
            EXPECT_EQ(domande[0].pulsanti, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2) << c.nome;
        }
        // Cut to the maximum length passed above: NUOVO12345 has ten characters and is looked up
        // as NUOVO1234.
        const QString codice = QLatin1String(c.mandato).left(9);
        EXPECT_EQ(
            libro.conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = ?"), {codice}),
            c.intestatari)
            << c.nome;
        EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = ?"), {codice}),
                  c.mandati)
            << c.nome;
    }
    // A code beyond the maximum length: the mandate and its holder row under the same cut code.
    EXPECT_EQ(campo(QStringLiteral("NUOVO1234"), "ManMappa"), "F");
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Mandati WHERE ManMandato = 'NUOVO12345'")), 0);
    // The loop already found one holder row under this code, so the 0 is the value of CoIntestato
    // and not a count.
    EXPECT_EQ(
        libro.conta(QStringLiteral("SELECT CoIntestato FROM Cointestatari WHERE CoMandato = 'NUOVO1234'")),
        0);

    // A failing write leaves neither row.
    libro.db.esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON Mandati BEGIN SELECT RAISE(ABORT, "
                                   "'disco pieno'); END"));
    const EsitoCollegamento e =
        CollegaIntestatario(dati(), QStringLiteral("ALTRO"), 7, identitaCliente(7), 9, chiedi);
    EXPECT_TRUE(e.errore.contains(QStringLiteral("disco pieno")));
    EXPECT_FALSE(e.nuovoMandato);
    // The trigger blocks Mandati alone. A holder row left here would mean that the two writes are
    // not undone together.
    EXPECT_EQ(libro.conta(QStringLiteral("SELECT COUNT(*) FROM Cointestatari WHERE CoMandato = 'ALTRO'")), 0);
}

} // namespace
