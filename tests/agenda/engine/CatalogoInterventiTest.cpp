/*
 * Checks the intervention catalogue: searching by prefix, stepping to a neighbour, writing,
 * counting the use of a code and deleting it together with its uses. Three codes are stored before
 * each test, and two of them share a prefix. Writes and completed deletions go through comeLetto,
 * which reads the catalogue row first and lets ScriviComeLetto compare it in the transaction. The
 * effect of a deletion is read back by uso() from the catalogue and the two tables that refer to
 * it.
 */
#include "agenda/engine/CatalogoInterventi.h"
#include "data/AmbienteDati.h"
#include "data/CodiceComeLetto.h"
#include "support/Libro.h"

#include <QStringList>

using namespace nivaro;

namespace
{

class CatalogoInterventiTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        libro.tipoIntervento("ABC", "TERZO");
        libro.tipoIntervento("ABD", "QUARTO", 255);
        libro.tipoIntervento("VIS", "VISITA");
    }

    // "table:deleted flags" of the rows of a code in Azioni and Appuntamenti, and whether the
    // catalogue holds it.
    QString uso(const QString &codice)
    {
        // The result has three parts joined by colons: the flags in Azioni, those in Appuntamenti,
        // and the number of catalogue rows. "SS:S:0" means two deleted interventions, one deleted
        // appointment and no catalogue entry.
        QStringList r;
        for (const char *sql : {"SELECT AzDelete FROM Azioni WHERE AzCodice = ? ORDER BY rowid",
                                "SELECT ApDelete FROM Appuntamenti WHERE ApAzione = ? ORDER BY rowid"}) {
            QString flag;
            for (dao::Cursor c = gDbVisite.openCursor(sql, {dao::Value(codice)}); !c.eof(); c.moveNext())
                flag += c.field(0).toString().isEmpty() ? QString("_") : c.field(0).toString();
            r << flag;
        }
        r << QString::number(conta("SELECT COUNT(*) FROM TabAzioni WHERE TbaCodice = ?", {codice}));
        return r.join(':');
    }

    // A live row carries a blank by default here, whereas live appointments show N in the results
    // of uso().
    void azione(long cliente, const QString &codice, const QString &cancellata = " ")
    {
        esegui("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (?, ?, ?)",
               {dao::Value(static_cast<long long>(cliente)), codice, cancellata});
    }

    testsupport::Registro libro{[] { return gDbWork; }};
};

TEST_F(CatalogoInterventiTest, RicercaPerPrefissoEScorrimento)
{
    // The text is trimmed and the first code that starts with it wins, so " AB " gives ABC. "ABE"
    // gives nothing instead of moving on to VIS, and "ab" shows that case counts here.
    const struct {
        QString testo;
        QString trovato; // empty: nothing
    } casi[] = {{"AB", "ABC"}, {"ABD", "ABD"}, {" AB ", "ABC"}, {"ABE", ""},
                {"X", ""},     {"ab", ""},     {"V", "VIS"}};
    for (const auto &c : casi) {
        const auto t = InterventoConPrefisso(gDbVisite, c.testo);
        EXPECT_EQ(t ? t->codice : QString(), c.trovato) << c.testo.toStdString();
    }
    EXPECT_EQ(InterventoConPrefisso(gDbVisite, "ABD")->colore, 255);
    EXPECT_EQ(InterventoVicino(gDbVisite, "ABC", true)->codice, "ABD");
    EXPECT_EQ(InterventoVicino(gDbVisite, "ABD", false)->codice, "ABC");
    // VIS is the last code and ABC the first, so stepping past either end returns nothing and does
    // not wrap around.
    EXPECT_FALSE(InterventoVicino(gDbVisite, "VIS", true).has_value());
    EXPECT_FALSE(InterventoVicino(gDbVisite, "ABC", false).has_value());
}

// As the editor writes and deletes a code: checked against the row it read, in the write's
// transaction.
bool comeLetto(const QString &codice, const std::function<void()> &scrivi)
{
    // The row is read before the transaction starts. The code may be absent, as on the first write
    // of TEL; that is also a state to compare.
    RecordLetto letto = RecordLetto::leggi(gDbVisite, "TabAzioni", {"TbaCodice"}, {dao::Value(codice)});
    return ScriviComeLetto(gDbVisite, letto, {"IL CODICE " + codice, "SALVO COMUNQUE ?", {}}, scrivi,
                           nullptr) == EsitoComeLetto::Scritto;
}

TEST_F(CatalogoInterventiTest, ScritturaConCodiceRipulito)
{
    // The blanks around the code are removed on writing, otherwise the count for 'TEL' below would
    // be 0.
    ASSERT_TRUE(comeLetto("TEL", [] { ScriviIntervento(gDbVisite, " TEL ", "TELEFONATA", 0); }));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabAzioni WHERE TbaCodice = 'TEL' AND TbaColore = 0 AND "
                    "TbaDescrizione = 'TELEFONATA'"),
              1);
    ASSERT_TRUE(
        comeLetto("TEL", [] { ScriviIntervento(gDbVisite, "TEL", "CHIAMATA", NumeroColore(0, 0, 255)); }));
    const auto t = CercaTipoIntervento(gDbVisite, "TEL");
    EXPECT_EQ(t->descrizione, "CHIAMATA");
    // Blue is the highest byte of the colour: 255 * 65536 = 16711680.
    EXPECT_EQ(t->colore, 16711680);
    // Three codes from SetUp plus TEL: the second write updated its row and did not add another.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TabAzioni"), 4);
}

TEST_F(CatalogoInterventiTest, UsoContatoConLeRigheCancellate)
{
    azione(1, "VIS");
    azione(2, "VIS", "S");
    azione(2, "VIS");
    libro.appuntamento(1, 46000.5, "VIS");
    libro.appuntamento(1, 46001.5, "VIS");
    libro.appuntamento(3, 46001.5, "VIS");
    esegui("UPDATE Appuntamenti SET ApDelete = 'S' WHERE ApCliente = 3");
    // The two counts differ in kind. Azioni is counted by rows, the deleted one included, giving
    // 3; appointments are counted by distinct clients, so the two of client 1 count once and the
    // deleted one of client 3 still counts, giving 2.
    const UsoIntervento u = ContaUsoIntervento(gDbVisite, "VIS");
    EXPECT_EQ(u.righeAzioni, 3);
    EXPECT_EQ(u.clientiAppuntamenti, 2);
    const UsoIntervento nessuno = ContaUsoIntervento(gDbVisite, "ABC");
    EXPECT_EQ(nessuno.righeAzioni, 0);
    EXPECT_EQ(nessuno.clientiAppuntamenti, 0);

    // A count of one switches to the singular wording, which leaves the number out.
    EXPECT_EQ(DomandaUsoAzioni(1), "Esiste un Cliente con questa Azione\n\nCONFERMI LA CANCELLAZIONE");
    EXPECT_EQ(DomandaUsoAzioni(3), "Esistono 3 Clienti con questa Azione\n\nCONFERMI LA CANCELLAZIONE");
    EXPECT_EQ(DomandaUsoAppuntamenti(2),
              "Esistono  2  Clienti con Appuntamenti per questa Azione\nSe cancello "
              "l'Azione Cancello anche gli Appuntamenti\n\nCONFERMI LA CANCELLAZIONE");
    EXPECT_TRUE(DomandaUsoAppuntamenti(1).startsWith("Esiste un Cliente con Appuntamenti"));
}

TEST_F(CatalogoInterventiTest, EliminaSegnaOgniUsoOppureNulla)
{
    azione(1, "VIS");
    azione(2, "VIS");
    libro.appuntamento(1, 46000.5, "VIS");
    libro.appuntamento(1, 46000.5, "ABC");
    // The failure hits the removal from the catalogue, so the check on uso() shows that marks
    // already set on the uses would be undone with it.
    esegui(
        "CREATE TRIGGER visite.guasto BEFORE DELETE ON TabAzioni BEGIN SELECT RAISE(ABORT, 'bloccato'); END");
    const EsitoScrittura fallito = EliminaIntervento(gDbVisite, "VIS");
    EXPECT_FALSE(fallito);
    EXPECT_EQ(uso("VIS"), "  :N:1");

    esegui("DROP TRIGGER visite.guasto");
    // The callback passed to comeLetto returns nothing, so the outcome of the deletion is carried
    // out through this variable and checked separately.
    EsitoScrittura esito;
    ASSERT_TRUE(comeLetto("VIS", [&] { esito = EliminaIntervento(gDbVisite, "VIS"); }));
    ASSERT_TRUE(esito);
    // The uses remain as rows flagged S; only the catalogue entry is physically removed.
    EXPECT_EQ(uso("VIS"), "SS:S:0");
    // Another code's rows are left alone; a code holding a quote is a plain value.
    EXPECT_EQ(uso("ABC"), ":N:1");
    // No row has this code, and deleting it still succeeds; treated as SQL it would have reached
    // the rows of ABC.
    ASSERT_TRUE(comeLetto("' OR ''='", [&] { esito = EliminaIntervento(gDbVisite, "' OR ''='"); }));
    ASSERT_TRUE(esito);
    EXPECT_EQ(uso("ABC"), ":N:1");
}

TEST_F(CatalogoInterventiTest, RicercaDelSceltoreConTestiLetterali)
{
    // These codes contain a wildcard, a quote and a trailing blank, each of which has to be
    // matched literally.
    libro.tipoIntervento("A%B", "CENTO % SICURO");
    libro.tipoIntervento("A'B", "L'ALTRO");
    libro.tipoIntervento("AB ", "CON BLANK");
    clienti::ElencoTabella elenco("TabAzioni", clienti::Larghezze(5, 25), FonteInterventi());
    const auto righe = [&](const QString &testo, clienti::ModoRicerca modo) {
        return elenco.CaricaLista(gDbVisite, testo, modo, nullptr).size();
    };
    using M = clienti::ModoRicerca;
    EXPECT_EQ(righe("AB", M::Codice), 3); // ABC, ABD, "AB "
    // The trailing blank is significant in this search, unlike in InterventoConPrefisso, so ABC
    // and ABD drop out.
    EXPECT_EQ(righe("AB ", M::Codice), 1);
    // Taken as a wildcard, the percent sign would match all five codes beginning with A.
    EXPECT_EQ(righe("A%", M::Codice), 1);
    EXPECT_EQ(righe("A'", M::Codice), 1);
    EXPECT_EQ(righe("L'", M::Descrizione), 1);
    EXPECT_EQ(righe("CENTO %", M::Descrizione), 1);
    // An empty text filters nothing: three codes from SetUp and the three added above.
    EXPECT_EQ(righe("", M::Codice), 6);
}

} // namespace
