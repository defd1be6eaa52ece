/*
 * Exercises the editing of a client's intervention list against real test tables. Each case seeds
 * Azioni or Appuntamenti rows, loads them into a work list kept in the database, edits that list,
 * confirms it and reads the tables back as compact strings. Load comes first because it returns
 * the ListaLetta snapshot that the confirm takes as its last argument. The two confirms differ:
 * the one for Azioni drops live rows and inserts new ones, while the one for a month's templates
 * flags and revives rows in place. Failures are provoked with a trigger, and two small
 * calculations are checked without rows.
 */
#include "agenda/engine/ListaAzioni.h"
#include "data/AmbienteDati.h"
#include "data/RecordLetto.h"
#include "data/RicercheBrevi.h"
#include "support/Libro.h"

#include <QStringList>

using namespace nivaro;

namespace
{

// Three catalogue codes and one client are enough for all the cases. Only client 7 is registered;
// rows for 8 and 9 are used just to show that one client's work leaves the others alone.
class ListaAzioniTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        libro.tipoIntervento("VIS", "VISITA", 255);
        libro.tipoIntervento("TEL", "TELEFONATA");
        libro.tipoIntervento("RIB", "RIBILANCIAMENTO", 65280);
        libro.cliente(7, "ROSSI MARIO");
    }

    // Inserts straight into the table, bypassing the work list. A blank flag makes a live row, "S"
    // one that is already deleted.
    void azione(long cliente, const QString &codice, const QString &cancellata = " ")
    {
        esegui("INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (?, ?, ?)",
               {dao::Value(static_cast<long long>(cliente)), codice, cancellata});
    }

    // The work list as "code/description/colour" in its shown order.
    QString lista()
    {
        QStringList r;
        for (const TipoIntervento &t : RigheListaAzioni(gDbVisite))
            r << t.codice + "/" + t.descrizione + "/" + QString::number(t.colore);
        return r.join(' ');
    }

    // The client's Azioni rows as "code:flag", in code then flag order.
    QString azioni(long cliente)
    {
        QStringList r;
        for (dao::Cursor c = gDbVisite.openCursor(
                 "SELECT AzCodice, AzDelete FROM Azioni WHERE AzCliente = ? ORDER BY AzCodice, AzDelete",
                 {dao::Value(static_cast<long long>(cliente))});
             !c.eof(); c.moveNext())
            r << c.field(0).toString() + ":" + c.field(1).toString();
        return r.join(' ');
    }

    // The client's Appuntamenti rows on a date as "rowid code delete stato note| causa| allarm anno".
    QString modelli(long cliente, long data)
    {
        // The rowid leads each entry so that a test can tell a row that was kept from one deleted
        // and written again with the same contents.
        QStringList r;
        for (dao::Cursor c = gDbVisite.openCursor(
                 "SELECT rowid, ApAzione, ApDelete, ApStato, ApNote, ApCausa, ApAllarm, ApAnno FROM "
                 "Appuntamenti"
                 " WHERE ApCliente = ? AND ApData = ? ORDER BY ApAzione",
                 {dao::Value(static_cast<long long>(cliente)), dao::Value(static_cast<long long>(data))});
             !c.eof(); c.moveNext()) {
            QStringList campi;
            // Fields 4 and 5 are the note and the reason. The bar closes them so that a blank
            // value stays visible: a note and a reason of one space each read as "N A  |  | 0 0".
            for (int i = 0; i < 8; ++i)
                campi << c.field(i).toString() + (i == 4 || i == 5 ? "|" : "");
            r << campi.join(' ');
        }
        return r.join(" ; ");
    }

    // Makes every later insert into the table fail with a recognisable text. RAISE(ABORT) undoes
    // only the failing statement, so earlier changes of the same confirm disappear only if the
    // confirm itself rolls back. Seed rows must be inserted before this call.
    void guasto(const QString &tabella)
    {
        esegui("CREATE TRIGGER visite.guasto BEFORE INSERT ON " + tabella +
               " BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    }

    // Built before SetUp calls apri(), so it receives a function that reads gDbWork when needed
    // and not the value it had at construction.
    testsupport::Registro libro{[] { return gDbWork; }};
};

TEST_F(ListaAzioniTest, CaricamentoSoloRigheViveConCodiceInCatalogo)
{
    azione(7, "VIS");
    azione(7, "TEL");
    azione(7, "RIB", "S");
    azione(7, "OLD"); // no longer in the catalogue
    azione(8, "RIB");
    // Of the four rows of client 7 two survive: RIB is flagged "S" and OLD has no catalogue entry.
    CaricaAzioniCliente(gDbVisite, 7);
    EXPECT_EQ(lista(), "TEL/TELEFONATA/0 VIS/VISITA/255");
    // Loading a client without rows must empty the list, or the previous client's codes would be
    // confirmed under the new one.
    CaricaAzioniCliente(gDbVisite, 9);
    EXPECT_EQ(lista(), "");
    // RIB was registered last in SetUp and still comes first, so the catalogue is not returned in
    // insertion order.
    EXPECT_EQ(RigheCatalogoInterventi(gDbVisite).front().codice, "RIB");
}

TEST_F(ListaAzioniTest, AggiuntaRifiutaIlDoppioneETogliere)
{
    CaricaAzioniCliente(gDbVisite, 7);
    // Code and description are trimmed on the way in; otherwise the differently padded and
    // differently cased "VIS" and "vis" below would pass as new codes.
    EXPECT_TRUE(AggiungiAllaLista(gDbVisite, {" VIS ", " VISITA ", 255}));
    EXPECT_FALSE(AggiungiAllaLista(gDbVisite, {"VIS", "VISITA", 255}));
    EXPECT_FALSE(AggiungiAllaLista(gDbVisite, {"vis", "VISITA", 255}));
    EXPECT_TRUE(AggiungiAllaLista(gDbVisite, {"TEL", "TELEFONATA", 0}));
    EXPECT_EQ(lista(), "TEL/TELEFONATA/0 VIS/VISITA/255");
    TogliDallaLista(gDbVisite, "VIS ");
    EXPECT_EQ(lista(), "TEL/TELEFONATA/0");
}

TEST_F(ListaAzioniTest, ConfermaInterventiSostituisceLeRigheViveENonTocca_S)
{
    azione(7, "VIS");
    azione(7, "TEL");
    azione(7, "RIB", "S");
    azione(8, "VIS");
    // Confirming a list just loaded and not edited must leave the same rows, with the flagged RIB
    // untouched.
    ASSERT_TRUE(ConfermaAzioniCliente(gDbVisite, 7, CaricaAzioniCliente(gDbVisite, 7)));
    // The flag of a live row is itself a space, so "TEL: " and the separator together give two
    // spaces.
    EXPECT_EQ(azioni(7), "RIB:S TEL:  VIS: ");
    // Each confirm below compares the rows as the previous one left them, under the same client.
    const auto vive = [] {
        // Rebuilds the snapshot from the table without calling the load, which would overwrite the
        // edits waiting in the work list. Codes are trimmed and uppercased to serve as keys to the
        // rowids.
        ListaLetta l;
        l.codici = AzioniVive(gDbVisite, 7);
        l.identitaCliente = IdentitaRiga(gDbVisite, "Clienti", "CliCodice", dao::Value(7LL));
        for (dao::Cursor c = gDbVisite.openCursor(QStringLiteral(
                 "SELECT UPPER(TRIM(AzCodice)), rowid FROM Azioni WHERE AzCliente = 7 AND AzDelete = ' '"));
             !c.eof(); c.moveNext())
            l.righe.emplace(c.field(0).toString(), static_cast<long long>(c.field(1).toDouble()));
        return l;
    };

    TogliDallaLista(gDbVisite, "VIS");
    AggiungiAllaLista(gDbVisite, {"RIB", "RIBILANCIAMENTO", 65280});
    ASSERT_TRUE(ConfermaAzioniCliente(gDbVisite, 7, vive()));
    // The new RIB is a second row beside the flagged one; this confirm does not revive deleted
    // rows.
    EXPECT_EQ(azioni(7), "RIB:  RIB:S TEL: ");

    TogliDallaLista(gDbVisite, "RIB");
    TogliDallaLista(gDbVisite, "TEL");
    ASSERT_TRUE(ConfermaAzioniCliente(gDbVisite, 7, vive()));
    // An empty list is a valid confirm: the live rows are physically gone, not flagged, since
    // azioni() would show them otherwise.
    EXPECT_EQ(azioni(7), "RIB:S");
    EXPECT_EQ(azioni(8), "VIS: ");
}

TEST_F(ListaAzioniTest, ConfermaInterventiFallitaLasciaTuttoComEra)
{
    azione(7, "VIS");
    azione(7, "TEL");
    const ListaLetta lette = CaricaAzioniCliente(gDbVisite, 7);
    AggiungiAllaLista(gDbVisite, {"RIB", "RIBILANCIAMENTO", 65280});
    // Set only now, after the seed rows and the snapshot, so that the first insert to fail is the
    // confirm's own.
    guasto("Azioni");
    const EsitoScrittura e = ConfermaAzioniCliente(gDbVisite, 7, lette);
    EXPECT_FALSE(e);
    EXPECT_TRUE(e.testo.contains("disco pieno")) << e.testo.toStdString();
    EXPECT_EQ(azioni(7), "TEL:  VIS: ");
    // The work list keeps the edit after the failure, so the user's choices are not lost with the
    // write.
    EXPECT_EQ(lista(), "RIB/RIBILANCIAMENTO/65280 TEL/TELEFONATA/0 VIS/VISITA/255");
}

TEST_F(ListaAzioniTest, DateModelloDeiMesi)
{
    // Templates live on the first of each month of 1900, counted as day serials where 2 is 1
    // January 1900. February has 28 days that year: 33 + 28 = 61 for March, and September is 245.
    const long attese[] = {2, 33, 61, 92, 122, 153, 183, 214, 245, 275, 306, 336};
    for (int mese = 1; mese <= 12; ++mese)
        EXPECT_EQ(DataModelloMese(mese), attese[mese - 1]) << mese;
}

TEST_F(ListaAzioniTest, ConfermaMotiviRavvivaLeRigheEAzzeraLAnno)
{
    libro.modelloVisita(7, 9, "VIS", 25);
    libro.modelloVisita(7, 9, "TEL", 24);
    libro.modelloVisita(7, 9, "OLD"); // no longer in the catalogue
    libro.modelloVisita(7, 10, "VIS", 25);
    libro.modelloVisita(8, 9, "VIS", 25);
    const long sett2025 = testdati::giorno(1, 9, 2025);
    libro.appuntamento(7, sett2025 + 0.5, "VIS");
    libro.appuntamento(7, testdati::giorno(1, 9, 1999), "TEL");
    const QString ordinari = modelli(7, sett2025) + modelli(7, testdati::giorno(1, 9, 1999));
    // Gives the VIS template a note and an alarm, so that the blanks and the 0 expected after the
    // confirm prove a reset.
    esegui("UPDATE Appuntamenti SET ApNote = 'nota', ApAllarm = 3 WHERE ApCliente = 7 AND ApData = 245 AND "
           "ApAzione = 'VIS'");
    const QString prima = modelli(7, 245);
    // Rows are ordered by code, OLD, TEL, VIS, so entry 2 is VIS and entry 1 is TEL; the first
    // word of each is its rowid.
    const QString rowVis = prima.section(" ; ", 2, 2).section(' ', 0, 0);
    const QString rowTel = prima.section(" ; ", 1, 1).section(' ', 0, 0);

    // OLD is not offered because it is not in the catalogue, yet the confirm flags its row "S"
    // like that of the removed TEL.
    ListaLetta lette = CaricaMotiviMese(gDbVisite, 7, IdentitaCliente(gDbVisite, 7), 9);
    EXPECT_EQ(lista(), "TEL/TELEFONATA/0 VIS/VISITA/255");
    TogliDallaLista(gDbVisite, "TEL");
    AggiungiAllaLista(gDbVisite, {"RIB", "RIBILANCIAMENTO", 65280});
    ASSERT_TRUE(ConfermaMotiviMese(gDbVisite, 7, 9, lette));
    const QString dopo = modelli(7, 245);
    // The reason that stays is the same row, offered again: its year mark back to 0.
    EXPECT_TRUE(dopo.contains(QString(" ; %1 VIS N A  |  | 0 0").arg(rowVis))) << dopo.toStdString();
    EXPECT_TRUE(dopo.contains(QString("%1 TEL S ").arg(rowTel))) << dopo.toStdString();
    EXPECT_TRUE(dopo.contains("OLD S ")) << dopo.toStdString();
    EXPECT_TRUE(dopo.contains(" RIB N A  |  | 0 0")) << dopo.toStdString();
    EXPECT_EQ(AzioneMese(9), QString()); // gCodCliente is 0
    // RIB and VIS are both live with year mark 0 at this point, and RIB is the one returned.
    EXPECT_EQ(CalcolaAzioneMese(gDbVisite, 7, 9), "RIB");

    // Added back in a later confirm, the old row comes back live, as a new reason of the year.
    lette = CaricaMotiviMese(gDbVisite, 7, IdentitaCliente(gDbVisite, 7), 9);
    AggiungiAllaLista(gDbVisite, {"TEL", "TELEFONATA", 0});
    ASSERT_TRUE(ConfermaMotiviMese(gDbVisite, 7, 9, lette));
    EXPECT_TRUE(modelli(7, 245).contains(QString("%1 TEL N A  |  | 0 0").arg(rowTel)))
        << modelli(7, 245).toStdString();

    EXPECT_EQ(modelli(7, sett2025) + modelli(7, testdati::giorno(1, 9, 1999)), ordinari);
    // The two live rows are client 7's October template, serial 275, and client 8's September one:
    // neither belongs to the confirmed client and month.
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM Appuntamenti WHERE ApDelete < 'S' AND ((ApCliente = 7 AND ApData = 275) "
              "OR ApCliente = 8)"),
        2);
}

TEST_F(ListaAzioniTest, ConfermaMotiviScriveDocumentoEDurataComeGliAltriScrittori)
{
    // A template written before documents and lengths existed holds none: the confirm leaves no
    // Null behind, on the rows it adds and on those it keeps.
    libro.modelloVisita(7, 9, "VIS", 25);
    esegui("UPDATE Appuntamenti SET ApDocumento = NULL, ApDurata = NULL WHERE ApCliente = 7");
    esegui("UPDATE Appuntamenti SET ApDocumento = 'doc.pdf', ApDurata = 2 WHERE ApCliente = 7 AND "
           "ApAzione <> 'VIS'");
    ListaLetta lette = CaricaMotiviMese(gDbVisite, 7, IdentitaCliente(gDbVisite, 7), 9);
    AggiungiAllaLista(gDbVisite, {"TEL", "TELEFONATA", 0});
    ASSERT_TRUE(ConfermaMotiviMese(gDbVisite, 7, 9, lette));
    QStringList righe;
    // QUOTE keeps a Null apart from a blank: a Null would read as NULL, whereas the expected
    // document is ' ' and the expected length 0.
    for (dao::Cursor c = gDbVisite.openCursor(
             "SELECT ApAzione, QUOTE(ApDocumento), QUOTE(ApDurata) FROM Appuntamenti WHERE ApCliente = 7 "
             "AND ApData = 245 ORDER BY ApAzione");
         !c.eof(); c.moveNext())
        righe << c.field(0).toString() + "=" + c.field(1).toString() + "/" + c.field(2).toString();
    EXPECT_EQ(righe.join(' '), "TEL=' '/0 VIS=' '/0");
}

TEST_F(ListaAzioniTest, ConfermaMotiviConListaVuotaCancellaIlMeseENonScriveNulla)
{
    libro.modelloVisita(7, 9, "VIS", 25);
    libro.modelloVisita(7, 9, "TEL");
    const long long righe = conta("SELECT COUNT(*) FROM Appuntamenti");
    ListaLetta lette = CaricaMotiviMese(gDbVisite, 7, IdentitaCliente(gDbVisite, 7), 9);
    TogliDallaLista(gDbVisite, "VIS");
    TogliDallaLista(gDbVisite, "TEL");
    ASSERT_TRUE(ConfermaMotiviMese(gDbVisite, 7, 9, lette));
    // The same total with two rows flagged "S" shows that templates are marked and kept, so a
    // later confirm can bring them back.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Appuntamenti"), righe);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM Appuntamenti WHERE ApCliente = 7 AND ApData = 245 AND ApDelete = 'S'"),
        2);
    EXPECT_EQ(CalcolaAzioneMese(gDbVisite, 7, 9), QString());
}

TEST_F(ListaAzioniTest, ConfermaMotiviFallitaLasciaIModelliComErano)
{
    libro.modelloVisita(7, 9, "VIS", 25);
    const QString prima = modelli(7, 245);
    ListaLetta lette = CaricaMotiviMese(gDbVisite, 7, IdentitaCliente(gDbVisite, 7), 9);
    TogliDallaLista(gDbVisite, "VIS");
    AggiungiAllaLista(gDbVisite, {"TEL", "TELEFONATA", 0});
    guasto("Appuntamenti");
    EXPECT_FALSE(ConfermaMotiviMese(gDbVisite, 7, 9, lette));
    // The comparison includes rowids and flags, so VIS must be neither flagged nor rewritten once
    // the insert of TEL has failed.
    EXPECT_EQ(modelli(7, 245), prima);
}

TEST_F(ListaAzioniTest, AltezzaGrigliaFermaAlMassimo)
{
    // The values fit (rows + 1) * 240 + 10: 4 rows give 1210, while 5 would give 1450 and stop at
    // 1360.
    const struct {
        int righe, massimo, attesa;
    } casi[] = {{0, 1360, 250},   {4, 1360, 1210}, {5, 1360, 1360},
                {20, 1360, 1360}, {8, 2250, 2170}, {9, 2250, 2250}};
    for (const auto &c : casi)
        EXPECT_EQ(AltezzaGrigliaLista(240, c.righe, c.massimo), c.attesa) << c.righe;
}

} // namespace
