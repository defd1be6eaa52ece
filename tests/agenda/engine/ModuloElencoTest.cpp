// The appointment list's entry panel without widgets: the numbered checks of the filter and panel
// boxes, and the save with what it does to the row the panel opened on.
#include "agenda/engine/ModuloElenco.h"
#include "data/AmbienteDati.h"
#include "support/QStringPrinter.h"

#include "support/Libro.h"
#include <QStringList>

using namespace nivaro;
using testdati::giorno;

namespace
{

RicercheElenco Ricerche(int *generici = nullptr, int sceltaIndice = 1)
{
    RicercheElenco r;
    r.cliente = [](std::int32_t codice) -> std::optional<ClienteTrovato> {
        // The trailing blanks are deliberate: the tests expect the name box to hold the trimmed
        // name.
        if (codice == 120) return ClienteTrovato{120, "ROSSI MARIO   "};
        if (codice == 140) return ClienteTrovato{140, "BIANCHI ANNA"};
        return std::nullopt;
    };
    r.clientiPerNome = [](const QString &nome) {
        std::vector<ClienteTrovato> v;
        if (nome == "ROSSI") v = {{120, "ROSSI MARIO"}, {130, "ROSSI LUCA"}};
        // A single match must be taken without asking. With the default index 1 the chooser would
        // read past the end of this one-element list.
        if (nome == "BIANCHI") v = {{140, "BIANCHI ANNA  "}};
        return v;
    };
    r.scegliCliente = [sceltaIndice](const std::vector<ClienteTrovato> &c) -> std::optional<ClienteTrovato> {
        if (sceltaIndice < 0) return std::nullopt;
        return c[std::size_t(sceltaIndice)];
    };
    r.intervento = [](const QString &codice) -> std::optional<InterventoTrovato> {
        if (codice == "VIS") return InterventoTrovato{"VISITA PERIODICA  ", 255};
        return std::nullopt;
    };
    r.clienteGenerico = [generici] {
        if (generici) ++*generici;
        return ClienteTrovato{kClienteGenerico, ". "};
    };
    return r;
}

const char *const kAnnoErrato =
    "ANNO APPUNTAMENTO ERRATO: DAL 1901 AL 2199\n(IL 1900 E' DELLE VISITE PERIODICHE)";

// Each row fills one date group and checks one of its boxes. Day and month boxes report their own
// range, while a day the month lacks is found at the year box: 31/04 passes as day and as month,
// then gives error 3 with the focus back on day box 1.
TEST(ModuloElenco, DateDelFiltroEDelPannello)
{
    const struct {
        int campo;
        const char *g, *m, *a;
        int errore, fuoco;
        const char *messaggio;
    } casi[] = {
        {1, "32", "05", "2026", 1, 1, "GIORNO INIZIALE ERRATO"},
        {2, "01", "13", "2026", 2, 2, "MESE INIZIALE ERRATO"},
        {3, "31", "04", "2026", 3, 1, "DATA INIZIALE ERRATA"},
        {4, "32", "05", "2026", 4, 4, "GIORNO FINALE ERRATO"},
        {5, "01", "13", "2026", 5, 5, "MESE FINALE ERRATO"},
        {6, "29", "02", "2026", 6, 4, "DATA FINALE ERRATA"},
        {11, "32", "05", "2026", 11, 11, "GIORNO APPUNTAMENTO ERRATO"},
        {12, "01", "13", "2026", 12, 12, "MESE APPUNTAMENTO ERRATO"},
        {13, "31", "02", "2026", 13, 11, "DATA APPUNTAMENTO ERRATA"},
        {13, "", "02", "2026", 13, 11, "DATA APPUNTAMENTO ERRATA"},
        {11, "31", "05", "2026", 0, 0, ""},
        {13, "29", "02", "2028", 0, 0, ""},
        {6, "31", "12", "2026", 0, 0, ""},
        // The year of the periodic visits and the days beyond the book: the appointment's year box.
        {13, "01", "01", "1900", kErroreAnnoAppuntamento, 13, kAnnoErrato},
        {13, "31", "12", "1900", kErroreAnnoAppuntamento, 13, kAnnoErrato},
        {13, "31", "12", "1899", kErroreAnnoAppuntamento, 13, kAnnoErrato},
        {13, "01", "01", "2200", kErroreAnnoAppuntamento, 13, kAnnoErrato},
        {13, "01", "01", "1901", 0, 0, ""},
        {13, "31", "12", "2199", 0, 0, ""},
        // A filter may start in 1900.
        {3, "01", "01", "1900", 0, 0, ""},
    };
    const RicercheElenco r = Ricerche();
    for (const auto &c : casi) {
        ModuloElenco m;
        // The first box of the group that holds the checked one: 1 to 3 is the start date, 4 to 6
        // the end date, 11 to 13 the appointment. Box 5, for example, gives 4, so the date goes
        // into 4, 5 and 6.
        const int primo = c.campo <= 3 ? 1 : c.campo <= 6 ? 4 : 11;
        m.txt[std::size_t(primo)] = c.g;
        m.txt[std::size_t(primo + 1)] = c.m;
        m.txt[std::size_t(primo + 2)] = c.a;
        const int e = m.controlla(c.campo, {}, r);
        EXPECT_EQ(e, c.errore) << c.campo << " " << c.g << "/" << c.m << "/" << c.a;
        EXPECT_EQ(CampoErroreElenco(e), c.fuoco) << c.campo;
        EXPECT_EQ(MessaggioErroreElenco(e), QString(c.messaggio)) << c.campo;
    }
}

TEST(ModuloElenco, OraIntervento)
{
    const RicercheElenco r = Ricerche();
    ModuloElenco m;
    // The hour may be left empty; the upper limit is 23.
    for (const auto &[ora, errore] : {std::pair{"24", 14}, {"23", 0}, {"", 0}, {"00", 0}}) {
        m.txt[14] = ora;
        EXPECT_EQ(m.controlla(14, {}, r), errore) << ora;
    }
    EXPECT_EQ(MessaggioErroreElenco(14), "ORA APPUNTAMENTO ERRATA");
    EXPECT_EQ(CampoErroreElenco(14), 14);

    // A known intervention writes its description and colour into the note; an unknown one
    // blanks it; none keeps the typed note.
    m.txt[16] = "VIS";
    // A note typed by hand gives way to the description of a known code, whose trailing blanks are
    // trimmed.
    m.txt[17] = "A MANO";
    EXPECT_EQ(m.controlla(16, {}, r), 0);
    EXPECT_EQ(m.txt[17], "VISITA PERIODICA");
    EXPECT_EQ(m.coloreNote, 255);
    m.txt[16] = "XX";
    EXPECT_EQ(m.controlla(16, {}, r), 16);
    EXPECT_EQ(m.txt[17], " ");
    EXPECT_EQ(MessaggioErroreElenco(16), "AZIONE NON CODIFICATA");
    // A dot, even with blanks around it, stands for no intervention. It is not looked up, so it
    // raises no error 16, and the colour is 0.
    m.txt[16] = " . ";
    m.txt[17] = "A MANO";
    EXPECT_EQ(m.controlla(16, {}, r), 0);
    EXPECT_EQ(m.txt[17], "A MANO");
    EXPECT_EQ(m.coloreNote, 0);
}

TEST(ModuloElenco, ClientePerCodiceNomeOGenerico)
{
    int generici = 0;
    const RicercheElenco r = Ricerche(&generici);
    ModuloElenco m;
    // The second argument of controlla is the text the box held when it got the focus. Passing ""
    // makes the typed code count as changed, so the search runs.
    m.txt[9] = "120";
    EXPECT_EQ(m.controlla(9, "", r), 0);
    EXPECT_EQ(m.clienteScelto, 120);
    EXPECT_EQ(m.txt[10], "ROSSI MARIO");
    m.txt[9] = "121";
    EXPECT_EQ(m.controlla(9, "", r), 9);
    EXPECT_EQ(MessaggioErroreElenco(9), "CODICE CLIENTE INESISTENTE");
    // Unchanged since the box got the focus: no search.
    EXPECT_EQ(m.controlla(9, "121", r), 0);

    ModuloElenco n;
    n.txt[10] = "BIANCHI";
    EXPECT_EQ(n.controlla(10, "", r), 0);
    EXPECT_EQ(n.clienteScelto, 140);
    EXPECT_EQ(n.txt[9], "140");
    EXPECT_EQ(n.txt[10], "BIANCHI ANNA");
    // The code box still holds 140 from the previous check. The name has changed since, so it is
    // searched again and the old code does not hide the error.
    n.txt[10] = "VERDI";
    EXPECT_EQ(n.controlla(10, "", r), 10);
    EXPECT_EQ(MessaggioErroreElenco(10), "CLIENTE NON CODIFICATO o CHIUSO");
    // Two clients match, so the chooser is asked, and its index 1 gives ROSSI LUCA, 130.
    n.txt[10] = "ROSSI";
    EXPECT_EQ(n.controlla(10, "", r), 0);
    EXPECT_EQ(n.clienteScelto, 130);

    // A list closed without a choice leaves no client and says so.
    ModuloElenco annullato;
    // Starts with a client already chosen, to show that giving up the list clears both the choice
    // and the code box.
    annullato.clienteScelto = 120;
    annullato.txt[9] = "120";
    annullato.txt[10] = "ROSSI";
    EXPECT_EQ(annullato.controlla(10, "", Ricerche(nullptr, -1)), 10);
    EXPECT_EQ(annullato.clienteScelto, 0);
    EXPECT_EQ(annullato.txt[9], "");

    // Code and name blank: the generic client; a code alone: nothing happens.
    ModuloElenco g;
    EXPECT_EQ(g.controlla(10, "", r), 0);
    EXPECT_EQ(g.clienteScelto, kClienteGenerico);
    EXPECT_EQ(g.txt[9], "999999999");
    EXPECT_EQ(g.txt[10], ".");
    EXPECT_EQ(generici, 1);
    ModuloElenco c;
    c.txt[9] = "120";
    EXPECT_EQ(c.controlla(10, "", r), 0);
    EXPECT_EQ(c.clienteScelto, 0);
    EXPECT_EQ(generici, 1);
}

// Runs the panel's save against an open archive and compares whole stored rows. A test usually
// stores an appointment with memorizzato(), opens a panel on it with variazione(), edits the boxes
// and calls salva(); the questions raised on the way collect in domande.
class SalvaPannelloElencoTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        // The archive works on gDbVisite, so it can be opened only after apri().
        ASSERT_TRUE(archivio.apri(gDbVisite, nullptr));
        libro.cliente(120, "ROSSI MARIO");
        libro.tipoIntervento("VIS", "VISITA");
    }
    void TearDown() override
    {
        // Closed before the base class tears down the databases the archive was opened on.
        archivio.chiudi();
        AmbienteDati::TearDown();
    }

    // The stored rows, "client|day hh:mm|intervention|note|state|reason|deleted|year|alarm|doc|slots".
    QStringList righe()
    {
        // No filter on the deleted flag: a row flagged "S" would show up here, so an expected list
        // without it means the row is really gone.
        QStringList r;
        dao::Cursor c = gDbVisite.openCursor("SELECT ApCliente, ApData, ApAzione, ApNote, ApStato, ApCausa, "
                                             "ApDelete, ApAnno, ApAllarm, ApDocumento, ApDurata "
                                             "FROM Appuntamenti ORDER BY ApCliente, ApData, ApAzione");
        for (; !c.eof(); c.moveNext()) {
            QStringList campi;
            for (int i = 0; i < c.fieldCount(); ++i) {
                if (i == 1) {
                    const double d = c.field(i).toDouble();
                    const long g = long(d);
                    // The time is the fraction of the day. 1440 turns it into minutes and the 0.5
                    // rounds, because 09:30 is about 0.39583 and may come out just under 570;
                    // truncated, it would print 09:29.
                    const int minuti = int((d - g) * 1440 + 0.5);
                    campi << QStringLiteral("%1 %2:%3")
                                 .arg(g)
                                 .arg(minuti / 60, 2, 10, QLatin1Char('0'))
                                 .arg(minuti % 60, 2, 10, QLatin1Char('0'));
                } else {
                    campi << c.field(i).toString();
                }
            }
            r << campi.join('|');
        }
        return r;
    }
    QString chiave(long g, const char *ora) const { return QStringLiteral("%1 %2").arg(g).arg(ora); }

    // Alarm 15, document and length 2 have no box in the panel, so their presence after a save
    // tells whether they were carried over from the stored row.
    Appuntamento memorizzato(double data, const QString &azione, const QString &note)
    {
        Appuntamento a;
        a.cliente = 120;
        a.data = data;
        a.azione = azione;
        a.note = note;
        a.stato = "A";
        a.causa = "RINNOVO";
        a.allarme = 15;
        a.documento = "doc.pdf";
        a.durata = 2;
        a.identitaCliente = IdentitaCliente(gDbDati, a.cliente);
        EXPECT_TRUE(archivio.scrivi(a));
        return a;
    }

    // The panel of a changed appointment, as it opens on `a`.
    ModuloElenco variazione(const Appuntamento &a)
    {
        ModuloElenco m;
        m.clienteScelto = a.cliente;
        m.identitaCliente = IdentitaCliente(gDbDati, a.cliente);
        m.clienteBloccato = true;
        m.txt[9] = m.codiceVerificato = QString::number(a.cliente);
        m.txt[10] = m.nomeVerificato = "ROSSI MARIO";
        const vb::Date d(a.data);
        m.txt[11] = QString::number(vb::Day(d));
        m.txt[12] = QString::number(vb::Month(d));
        m.txt[13] = QString::number(vb::Year(d));
        // Rounded as in righe(), so that opening and saving without edits does not shift the time
        // by a minute.
        const int minuti = int((a.data - long(a.data)) * 1440 + 0.5);
        m.txt[14] = QString::number(minuti / 60);
        m.txt[15] = QString::number(minuti % 60);
        m.txt[16] = a.azione;
        m.txt[17] = a.note;
        m.txt[18] = a.causa;
        // The box shows code and description, but the stored state is only the letter before the
        // equals sign.
        m.stato = "A=APERTO";
        return m;
    }

    // Stands in for the dialog around the save. It completes the origin with the row as it is now,
    // unless the test has already supplied one, then answers each question with risposta. The
    // origin is copied, so the same one can be reused for a second save and is read afresh.
    RisultatoSalvataggio salva(ModuloElenco &m, const RigaOrigine &o, int risposta = vb::vbNo)
    {
        // What the panel keeps when it opens on the row: the appointment, or its month's template.
        RigaOrigine aperta = o;
        const ChiaveAppuntamento chiave = ChiaveOrigine(o);
        // Origin "S" is a stored appointment; any other value is a visit still due, which has only
        // its month's template to be compared with.
        if (o.origine == "S" && !aperta.letto)
            aperta.letto = archivio.trova(chiave);
        else if (o.origine != "S" && !aperta.modello.letto())
            aperta.modello = archivio.leggiModello(chiave).letto;
        // The client it shows, by his row.
        aperta.identitaCliente = IdentitaCliente(gDbDati, o.cliente);
        // Filled in only when a client is chosen and has no identity yet, so a test that sets its
        // own keeps it.
        if (m.clienteScelto > 0 && m.identitaCliente == 0)
            m.identitaCliente = IdentitaCliente(gDbDati, m.clienteScelto);
        return SalvaPannelloElenco(m, aperta, archivio, ricerche, [this, risposta](const Avviso &a) {
            domande.push_back(a);
            return risposta;
        });
    }

    testsupport::Registro libro{[] { return gDbWork; }};
    ArchivioAppuntamenti archivio;
    // A member and not a constant, so a test can swap the searches halfway, as when the client
    // list is closed without a choice.
    RicercheElenco ricerche = Ricerche();
    std::vector<Avviso> domande;
    const long d = giorno(12, 5, 2026);
};

// The first case shows the defaults: no hour is stored as 08:00, no intervention as ".", no state
// as "A". In the second the description of VIS replaces the typed note and "C=CHIUSO" becomes "C".
TEST_F(SalvaPannelloElencoTest, NuovoAppuntamento)
{
    const struct {
        const char *ora, *minuti, *stato, *azione, *note;
        const char *atteso;
    } casi[] = {
        {"", "", "", "", "DA CHIAMARE", "08:00|.|DA CHIAMARE|A"},
        {"9", "30", "C=CHIUSO", "VIS", "A MANO", "09:30|VIS|VISITA PERIODICA|C"},
    };
    for (const auto &c : casi) {
        // The client typed by code and checked as its box was left: the save does not search
        // the name the check wrote.
        ModuloElenco m;
        m.txt[9] = "120";
        ASSERT_EQ(m.controlla(9, "", ricerche), 0);
        m.txt[11] = "12";
        m.txt[12] = "05";
        m.txt[13] = "2026";
        m.txt[14] = c.ora;
        m.txt[15] = c.minuti;
        m.txt[16] = c.azione;
        m.txt[17] = c.note;
        m.txt[18] = "NUOVA";
        m.stato = c.stato;
        // Client 0 and date 0 mark a panel opened on no existing row, so nothing is to be
        // replaced.
        const RisultatoSalvataggio r = salva(m, {0, "S", 0, " "});
        EXPECT_EQ(r.esito, EsitoSalvataggio::Salvato) << c.ora;
        const QStringList campi = QString(c.atteso).split('|');
        // Alarm, document and length have no box here, so a new row gets 0, an empty text and 0,
        // and its year mark is 0.
        EXPECT_TRUE(righe().contains(QStringLiteral("120|%1|%2|%3|%4|NUOVA|N|0|0||0")
                                         .arg(chiave(d, qPrintable(campi[0])), campi[1], campi[2], campi[3])))
            << righe().join('\n').toStdString();
    }
    EXPECT_EQ(righe().size(), 2);
    EXPECT_TRUE(domande.empty());
}

// Each case spoils one box of a valid panel. The save must repeat the checks itself, return the
// number and the box to focus, and write nothing.
TEST_F(SalvaPannelloElencoTest, ErroriFermanoIlSalvataggio)
{
    const Appuntamento a = memorizzato(DataOraAppuntamento(d, 10, 0), ".", "NOTA");
    const struct {
        int campo;
        const char *testo;
        int numero, fuoco;
    } casi[] = {{11, "32", 11, 11},
                {12, "02", 13, 11},
                {14, "24", 14, 14},
                {16, "XX", 16, 16},
                {13, "1900", kErroreAnnoAppuntamento, 13},
                {13, "2200", kErroreAnnoAppuntamento, 13}};
    for (const auto &c : casi) {
        ModuloElenco m = variazione(a);
        m.txt[11] = "12";
        // The wrong month alone would pass: 12/02 exists. Day 31 makes it 31/02, which is reported
        // as the date error 13 with the focus on day box 11.
        if (c.campo == 12) m.txt[11] = "31";
        if (c.campo == 13) m.txt[12] = "01";
        m.txt[std::size_t(c.campo)] = c.testo;
        const RisultatoSalvataggio r = salva(m, {120, "S", a.data, "."});
        EXPECT_EQ(r.esito, EsitoSalvataggio::Errore) << c.campo;
        EXPECT_EQ(r.numero, c.numero) << c.campo;
        EXPECT_EQ(r.campo, c.fuoco) << c.campo;
    }
    // One comparison after the loop covers all the cases, since any write among them would have
    // altered the row.
    EXPECT_EQ(righe(), QStringList{"120|" + chiave(d, "10:00") + "|.|NOTA|A|RINNOVO|N|0|15|doc.pdf|2"});

    // A new appointment on the 1st of January 1900 would read as the client's periodic visit.
    ModuloElenco nuovo;
    nuovo.txt[9] = "120";
    ASSERT_EQ(nuovo.controlla(9, "", ricerche), 0);
    nuovo.txt[11] = "01";
    nuovo.txt[12] = "01";
    nuovo.txt[13] = "1900";
    nuovo.txt[16] = "VIS";
    const RisultatoSalvataggio r = salva(nuovo, {0, "S", 0, " "});
    EXPECT_EQ(r.esito, EsitoSalvataggio::Errore);
    EXPECT_EQ(r.numero, kErroreAnnoAppuntamento);
    EXPECT_EQ(righe().size(), 1);

    // A client list closed without a choice stores nothing; no client at all closes the panel.
    ModuloElenco m = variazione(a);
    // Unlocking the client and changing the name forces a new search. ROSSI has two matches, and
    // the replaced searches close the list without a choice.
    m.clienteBloccato = false;
    m.txt[10] = "ROSSI";
    ricerche = Ricerche(nullptr, -1);
    EXPECT_EQ(salva(m, {120, "S", a.data, "."}).esito, EsitoSalvataggio::Errore);
    m.clienteScelto = 0;
    EXPECT_EQ(salva(m, {120, "S", a.data, "."}).esito, EsitoSalvataggio::SenzaCliente);
    EXPECT_EQ(righe().size(), 1);
}

TEST_F(SalvaPannelloElencoTest, VariazioneESpostamento)
{
    const Appuntamento a = memorizzato(DataOraAppuntamento(d, 10, 0), ".", "NOTA");
    const RigaOrigine o{120, "S", a.data, "."};
    // The tail of a moved row, with year mark 0. The save on the unchanged key above it differs
    // just there, with 26 for 2026.
    const QString coda = "|A|RINNOVO|N|0|15|doc.pdf|2";

    // Only the note: the same row, the stored reason kept, marked with the appointment's year.
    ModuloElenco m = variazione(a);
    m.txt[17] = "NOTA NUOVA";
    EXPECT_EQ(salva(m, o).esito, EsitoSalvataggio::Salvato);
    EXPECT_EQ(righe(),
              QStringList{"120|" + chiave(d, "10:00") + "|.|NOTA NUOVA|A|RINNOVO|N|26|15|doc.pdf|2"});

    // A free minute: the row moves with its alarm, document and duration.
    m.txt[15] = "30";
    // The origin still names 10:00 and carries no row, so salva() reads the one the first save
    // left, with its new note. Afterwards nothing remains at 10:00.
    EXPECT_EQ(salva(m, o).esito, EsitoSalvataggio::Salvato);
    EXPECT_EQ(righe(), QStringList{"120|" + chiave(d, "10:30") + "|.|NOTA NUOVA" + coda});
    EXPECT_TRUE(domande.empty());
}

// Moving onto an occupied key replaces what is there, so it needs a confirmation. No leaves both
// rows as they were; Yes leaves a single row at 11:00 with the contents of the moved one.
TEST_F(SalvaPannelloElencoTest, SpostamentoSuUnAltroAppuntamento)
{
    const Appuntamento a = memorizzato(DataOraAppuntamento(d, 10, 0), ".", "PRIMO");
    memorizzato(DataOraAppuntamento(d, 11, 0), ".", "SECONDO");
    const RigaOrigine o{120, "S", a.data, "."};
    ModuloElenco m = variazione(a);
    m.txt[14] = "11";
    const QStringList prima = righe();

    EXPECT_EQ(salva(m, o, vb::vbNo).esito, EsitoSalvataggio::Rinunciato);
    ASSERT_EQ(domande.size(), 1u);
    // The second button, No, is the default, so pressing Enter does not overwrite the other
    // appointment.
    EXPECT_EQ(domande[0].pulsanti, vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton2);
    EXPECT_EQ(righe(), prima);

    EXPECT_EQ(salva(m, o, vb::vbYes).esito, EsitoSalvataggio::Salvato);
    EXPECT_EQ(righe(), QStringList{"120|" + chiave(d, "11:00") + "|.|PRIMO|A|RINNOVO|N|0|15|doc.pdf|2"});

    // A deleted appointment at the new key is revived without a question.
    const ChiaveAppuntamento undici{120, DataOraAppuntamento(d, 11, 0), "."};
    // The deletion is run through seComeLetto with the row just found, which ties it to the
    // contents read a moment before.
    ASSERT_TRUE(archivio.seComeLetto(*archivio.trova(undici), [&] { return archivio.cancella(undici); }));
    memorizzato(DataOraAppuntamento(d, 9, 0), ".", "TERZO");
    domande.clear();
    ModuloElenco t = variazione(*archivio.trova({120, DataOraAppuntamento(d, 9, 0), "."}));
    t.txt[14] = "11";
    EXPECT_EQ(salva(t, {120, "S", DataOraAppuntamento(d, 9, 0), "."}).esito, EsitoSalvataggio::Salvato);
    EXPECT_TRUE(domande.empty());
    // One row in all: the deleted 11:00 row has taken the new contents and 09:00 is no longer
    // there.
    EXPECT_EQ(righe(), QStringList{"120|" + chiave(d, "11:00") + "|.|TERZO|A|RINNOVO|N|0|15|doc.pdf|2"});
}

// Saving from a due visit adds an appointment and keeps the template, which only gets year mark
// 26. The new row does not inherit the template's alarm, document or length.
TEST_F(SalvaPannelloElencoTest, DaVisitaPeriodica)
{
    // The May template of the client; the list's row is the visit due on 01/05/2026.
    memorizzato(SerialeModello(5), "VIS", "VISITA PERIODICA");
    ModuloElenco m;
    m.clienteScelto = 120;
    m.clienteBloccato = true;
    m.txt[9] = m.codiceVerificato = "120";
    m.txt[10] = m.nomeVerificato = "ROSSI MARIO";
    m.txt[11] = "12";
    m.txt[12] = "05";
    m.txt[13] = "2026";
    m.txt[14] = "15";
    m.txt[15] = "00";
    m.txt[16] = "VIS";
    m.txt[18] = "RINNOVO";
    // The origin gives the due date, 01/05/2026, not the template's own date; ChiaveOrigine
    // derives from it the key under which the May template is read.
    EXPECT_EQ(salva(m, {120, " ", double(giorno(1, 5, 2026)), "VIS"}).esito, EsitoSalvataggio::Salvato);
    EXPECT_EQ(righe(), (QStringList{
                           QStringLiteral("120|%1 00:00|VIS|VISITA PERIODICA|A|RINNOVO|N|26|15|doc.pdf|2")
                               .arg(SerialeModello(5)),
                           "120|" + chiave(d, "15:00") + "|VIS|VISITA PERIODICA|A|RINNOVO|N|0|0||0",
                       }));
}

} // namespace

namespace
{

// A typed code that names a client is that client: leaving his name, which another client shares,
// asks nothing.
TEST(ModuloElenco, UnCodiceDigitatoNonCedeAllOmonimo)
{
    // Clients 1 and 9 share one name, and the chooser would return the first. A needless search
    // would therefore turn the typed 9 into 1 as well as raise the counter.
    RicercheElenco r = Ricerche(nullptr, 0);
    int liste = 0;
    r.cliente = [](std::int32_t codice) -> std::optional<ClienteTrovato> {
        if (codice == 1 || codice == 9) return ClienteTrovato{codice, "ROSSI MARIO "};
        return std::nullopt;
    };
    r.clientiPerNome = [](const QString &) {
        return std::vector<ClienteTrovato>{{1, "ROSSI MARIO"}, {9, "ROSSI MARIO"}};
    };
    r.scegliCliente = [&liste](const std::vector<ClienteTrovato> &c) -> std::optional<ClienteTrovato> {
        ++liste;
        return c.front();
    };
    ModuloElenco m;
    m.txt[9] = "9";
    ASSERT_EQ(m.controlla(9, "", r), 0);
    // The name box now holds the text written by the code check, which differs from the "" given
    // as its focus text. Only the client already verified keeps this from becoming a search by
    // name.
    EXPECT_EQ(m.controlla(10, "", r), 0);
    EXPECT_EQ(m.clienteScelto, 9);
    EXPECT_EQ(m.txt[9], "9");
    EXPECT_EQ(liste, 0);
}

} // namespace
