// The limits editor's computation on a small book: the worked example in both modes and bases,
// its edge cases, the rows of groups and total, the rates, the storing and the extract.
#include "personalisation/engine/PortafoglioLimiti.h"
#include "personalisation/engine/TirPersPort.h"
#include "support/AltroOperatore.h"
#include "support/Installazione.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

using namespace nivaro;
using namespace nivaro::personalizzazione;

namespace
{

constexpr std::int32_t k01_01_2004 = 37987;
constexpr std::int32_t k01_01_2005 = 38353;
constexpr std::int32_t k31_12_2005 = 38717;

class LibroEditore
{
  public:
    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};

    LibroEditore()
    {
        db.esegui(QStringLiteral(
            "INSERT INTO TabCausali (Codice, Segno, Tipo) VALUES ('VER', '+', 'V'), ('RIS', '-', 'P'), "
            "('TRE', '+', 'T'), ('TRU', '-', 'T'), ('REI', '+', 'R')"));
        db.esegui(
            QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'AZIONARI'), "
                           "('B', 'OBBLIGAZIONARI')"));
        db.esegui(QStringLiteral("INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES ('A', 255)"));
        db.esegui(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (7, 'ROSSI MARIO')"));
    }

    void prodotto(const QString &codice, const QString &gruppo, double indice,
                  const QString &moneta = QStringLiteral("EUR"), const QString &classe = QStringLiteral("1"))
    {
        db.esegui(
            QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Gruppo, Moneta, BuoniCattivi) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {codice, QStringLiteral("PRODOTTO ") + codice, gruppo, moneta, classe});
        db.esegui(
            QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {codice, double(k31_12_2005 - 10), indice, moneta, indice});
    }
    void mandato(const QString &mandato, const QString &prodotto)
    {
        db.esegui(QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES (?, ?)"),
                  {mandato, prodotto});
        db.esegui(
            QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES (?, 7, 0)"),
            {mandato});
    }
    // A movement of the editor's extract (or of another table).
    void movimento(const QString &mandato, const QString &causale, std::int32_t data, double importo,
                   double quote, double spese = 0, double commissioni = 0,
                   const QString &tabella = kTabMovEditore)
    {
        db.esegui(QStringLiteral("INSERT INTO ") + tabella +
                      QStringLiteral(" (MovCodice, MovMandato, MovCausale, MovData, MovImporto, MovQuote, "
                                     "MovSpese, MovCommissioni) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {++m_codice, mandato, causale, double(data), importo, quote, spese, commissioni});
    }
    // The worked example: 10,000.00 paid with fees 100.00 for 990 units, 2,000.00 withdrawn with
    // commissions 20.00 for 150 units; index 12.00 at the end.
    // Both in the company's movements and in the extract.
    void esempio()
    {
        prodotto(QStringLiteral("P1"), QStringLiteral("A"), 12.0);
        mandato(QStringLiteral("M1"), QStringLiteral("P1"));
        for (const QString &t : {QStringLiteral("Movimenti"), kTabMovEditore}) {
            movimento(QStringLiteral("M1"), QStringLiteral("VER"), k01_01_2004, 10000, 990, 100, 0, t);
            movimento(QStringLiteral("M1"), QStringLiteral("RIS"), k01_01_2005, 2000, 150, 0, 20, t);
        }
    }

    RisultatoPortafoglio elabora(const OpzioniPortafoglio &o, std::int32_t dal = k01_01_2004)
    {
        return ElaboraPortafoglio(db.workspace(), o, 7, dal, k31_12_2005);
    }
    std::map<QString, RigaPortafoglio> righe(const RisultatoPortafoglio &r) const
    {
        std::map<QString, RigaPortafoglio> m;
        for (const RigaPortafoglio &w : r.righe)
            m[w.mandato] = w;
        return m;
    }
    long long conta(const QString &sql) const { return db.work().firstRow(sql)->at(0).toLong(); }

  private:
    int m_codice = 0;
};

OpzioniPortafoglio opzioni(bool rendimento, bool netto, bool suInvestito)
{
    OpzioniPortafoglio o;
    o.modoRendimento = rendimento;
    o.netto = netto;
    o.percSuInvestito = suInvestito;
    return o;
}

double tassoDi(std::initializer_list<std::pair<double, double>> flussi, int segno)
{
    ListaFlussi l;
    for (const auto &[importo, giorno] : flussi)
        AggiungiFlusso(l, importo, giorno);
    return *CalcolaTir(l, segno);
}

} // namespace

// The worked example of the computation, in both bases and modes, with the mandate, group and total
// rows it writes.
TEST(PortafoglioLimiti, EsempioNeiDueModi)
{
    const double tassoLordo = tassoDi({{10000, 1}, {-2000, 367}, {-10080, 731}}, 1);
    const double tassoNetto = tassoDi({{9900, 1}, {-1980, 367}, {-10080, 731}}, 1);
    const struct {
        const char *nome;
        bool rendimento, netto, suInvestito;
        double versato, investito, differenza, percentuale;
    } casi[] = {
        {.nome = "lordo V",
         .rendimento = false,
         .netto = false,
         .suInvestito = false,
         .versato = 10000,
         .investito = 8020,
         .differenza = 2060,
         .percentuale = 20.60},
        {.nome = "lordo I",
         .rendimento = false,
         .netto = false,
         .suInvestito = true,
         .versato = 10000,
         .investito = 8020,
         .differenza = 2060,
         .percentuale = 25.69},
        {.nome = "netto V",
         .rendimento = false,
         .netto = true,
         .suInvestito = false,
         .versato = 9900,
         .investito = 7900,
         .differenza = 2180,
         .percentuale = 22.02},
        {.nome = "netto I",
         .rendimento = false,
         .netto = true,
         .suInvestito = true,
         .versato = 9900,
         .investito = 7900,
         .differenza = 2180,
         .percentuale = 27.59},
        {.nome = "rendimento lordo",
         .rendimento = true,
         .netto = false,
         .suInvestito = true,
         .versato = 10000,
         .investito = 8020,
         .differenza = 2060,
         .percentuale = std::round(tassoLordo * 100) / 100},
        {.nome = "rendimento netto",
         .rendimento = true,
         .netto = true,
         .suInvestito = true,
         .versato = 9900,
         .investito = 7900,
         .differenza = 2180,
         .percentuale = std::round(tassoNetto * 100) / 100},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        LibroEditore l;
        l.esempio();
        const RisultatoPortafoglio r = l.elabora(opzioni(c.rendimento, c.netto, c.suInvestito));
        ASSERT_TRUE(r.conMovimenti);
        EXPECT_EQ(r.numGruppi, 1);
        EXPECT_TRUE(r.nonPersonalizzato);
        auto m = l.righe(r);
        ASSERT_EQ(m.size(), 3u);
        for (const QString &chiave : {QStringLiteral("M1"), QStringLiteral("   A"), QStringLiteral("   z")}) {
            SCOPED_TRACE(chiave.toStdString());
            const RigaPortafoglio &w = m[chiave];
            EXPECT_DOUBLE_EQ(w.saldo, 10080);
            EXPECT_DOUBLE_EQ(w.versato, c.versato);
            EXPECT_DOUBLE_EQ(w.invEff, c.investito);
            EXPECT_DOUBLE_EQ(w.differenza, c.differenza);
            ASSERT_TRUE(w.diffPerc.has_value());
            EXPECT_NEAR(*w.diffPerc, c.percentuale, 1e-9);
            EXPECT_DOUBLE_EQ(w.pesoInvEff, 100);
            EXPECT_DOUBLE_EQ(w.pesoSaldo, 100);
        }
        EXPECT_EQ(*m["M1"].colore, QStringLiteral("255"));
        EXPECT_EQ(m["M1"].gruppo, QStringLiteral("A"));
        EXPECT_EQ(m["   A"].descrizione, QStringLiteral("AZIONARI"));
        EXPECT_EQ(*m["   A"].colore, QStringLiteral("255"));
        EXPECT_EQ(m["   z"].descrizione, QStringLiteral("TOTALE"));
        EXPECT_FALSE(m["   z"].colore.has_value());
        // The work table holds the same rows; the grids' selections split them by key.
        EXPECT_EQ(l.conta("SELECT COUNT(*) FROM WkPersPortafoglio WHERE WkMandato > '   z'"), 1);
        EXPECT_EQ(l.conta("SELECT COUNT(*) FROM WkPersPortafoglio WHERE WkMandato < '   z'"), 1);
        EXPECT_EQ(
            l.conta("SELECT COUNT(*) FROM WkPersPortafoglio WHERE WkMandato = '   z' AND WkColore IS NULL"),
            1);
    }
    // The rate of the example is a gain.
    EXPECT_GT(tassoLordo, 0);
}

// Edge cases of the computation, each on its own book.
TEST(PortafoglioLimiti, CasiLimite)
{
    struct Caso {
        const char *nome;
        std::function<void(LibroEditore &)> prepara;
        OpzioniPortafoglio opzioni;
        std::function<void(const RisultatoPortafoglio &, std::map<QString, RigaPortafoglio> &)> verifica;
    };
    const OpzioniPortafoglio lordoV = opzioni(false, false, false);
    const OpzioniPortafoglio lordoI = opzioni(false, false, true);
    const Caso casi[] = {
        {"nessun movimento: tabella vuota", [](LibroEditore &) {}, lordoV,
         [](const RisultatoPortafoglio &r, auto &m) {
             EXPECT_FALSE(r.conMovimenti);
             EXPECT_TRUE(m.empty());
         }},
        {"classe di rischio 0 esclusa",
         [](LibroEditore &l) {
             l.prodotto("P0", "A", 5, "EUR", "0");
             l.mandato("M0", "P0");
             l.movimento("M0", "VER", k01_01_2004, 100, 10);
         },
         lordoV, [](const RisultatoPortafoglio &r, auto &) { EXPECT_FALSE(r.conMovimenti); }},
        {"quote esaurite: nessuna riga",
         [](LibroEditore &l) {
             l.esempio();
             l.prodotto("P2", "A", 3);
             l.mandato("M2", "P2");
             l.movimento("M2", "VER", k01_01_2004, 1000, 100);
             l.movimento("M2", "RIS", k01_01_2005, 1200, 100);
         },
         lordoV,
         [](const RisultatoPortafoglio &, auto &m) {
             EXPECT_EQ(m.count("M2"), 0u);
             EXPECT_DOUBLE_EQ(m["   z"].saldo, 10080);
             EXPECT_DOUBLE_EQ(m["   z"].invEff, 8020);
         }},
        {"plusvalenza: solo saldo, non rivalutata",
         [](LibroEditore &l) {
             l.esempio();
             l.movimento("M1", "PM+", k01_01_2004 - 1, 500, 40);
         },
         lordoV,
         [](const RisultatoPortafoglio &, auto &m) {
             EXPECT_DOUBLE_EQ(m["M1"].saldo, 10580);
             EXPECT_DOUBLE_EQ(m["M1"].invEff, 8020);
             EXPECT_DOUBLE_EQ(m["M1"].versato, 10000);
         }},
        {"solo posizione iniziale: saldo senza investito",
         [](LibroEditore &l) {
             l.prodotto("P3", "B", 2);
             l.mandato("M3", "P3");
             l.movimento("M3", "PM+", k01_01_2004 - 1, 700, 300);
         },
         lordoV,
         [](const RisultatoPortafoglio &, auto &m) {
             EXPECT_DOUBLE_EQ(m["M3"].saldo, 700);
             EXPECT_DOUBLE_EQ(m["M3"].invEff, 0);
             EXPECT_DOUBLE_EQ(*m["M3"].diffPerc, 0);
         }},
        {"trasferimenti: versato dai soli versamenti",
         [](LibroEditore &l) {
             l.prodotto("P4", "B", 1);
             l.mandato("M4", "P4");
             l.movimento("M4", "VER", k01_01_2004, 1000, 1000);
             l.movimento("M4", "TRE", k01_01_2004 + 5, 500, 500);
             l.movimento("M4", "TRU", k01_01_2004 + 9, 800, 800);
         },
         lordoV,
         [](const RisultatoPortafoglio &, auto &m) {
             EXPECT_DOUBLE_EQ(m["M4"].versato, 1000);
             EXPECT_DOUBLE_EQ(m["M4"].invEff, 700);
         }},
        {"moneta estera divisa per il cambio",
         [](LibroEditore &l) {
             l.prodotto("P5", "B", 10, "USD");
             l.db.esegui("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 1.25)",
                         {double(k01_01_2005)});
             l.mandato("M5", "P5");
             l.movimento("M5", "VER", k01_01_2004, 800, 100);
         },
         lordoV, [](const RisultatoPortafoglio &, auto &m) { EXPECT_DOUBLE_EQ(m["M5"].saldo, 800); }},
        {"base I oltre la soglia: versato",
         [](LibroEditore &l) {
             // Invested 1,000, balance 1,960: the difference is 96 % of the invested.
             l.prodotto("P6", "B", 19.6);
             l.mandato("M6", "P6");
             l.movimento("M6", "VER", k01_01_2004, 2000, 100);
             l.movimento("M6", "RIS", k01_01_2005, 1000, 0);
         },
         lordoI,
         [](const RisultatoPortafoglio &, auto &m) {
             EXPECT_DOUBLE_EQ(m["M6"].invEff, 1000);
             EXPECT_DOUBLE_EQ(*m["M6"].diffPerc, 48);
         }},
        {"base I sotto la soglia: investito",
         [](LibroEditore &l) {
             l.prodotto("P6", "B", 19.4);
             l.mandato("M6", "P6");
             l.movimento("M6", "VER", k01_01_2004, 2000, 100);
             l.movimento("M6", "RIS", k01_01_2005, 1000, 0);
         },
         lordoI, [](const RisultatoPortafoglio &, auto &m) { EXPECT_DOUBLE_EQ(*m["M6"].diffPerc, 94); }},
        {"pesi e gruppi in ordine di chiave",
         [](LibroEditore &l) {
             l.esempio();
             l.prodotto("P7", "B", 1);
             l.mandato("A7", "P7");
             l.movimento("A7", "VER", k01_01_2004, 2020, 2520);
         },
         lordoV,
         [](const RisultatoPortafoglio &r, auto &m) {
             EXPECT_EQ(r.numGruppi, 2);
             EXPECT_DOUBLE_EQ(m["A7"].pesoInvEff, 20.12);
             EXPECT_DOUBLE_EQ(m["M1"].pesoSaldo, 80);
             EXPECT_DOUBLE_EQ(m["   B"].pesoSaldo, 20);
             EXPECT_EQ(*m["   B"].colore, QStringLiteral("0"));
             // Groups follow the mandates in key order: A7 (group B) first.
             EXPECT_EQ(r.righe[2].mandato, QStringLiteral("   B"));
             EXPECT_EQ(r.righe[3].mandato, QStringLiteral("   A"));
         }},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        LibroEditore l;
        c.prepara(l);
        const RisultatoPortafoglio r = l.elabora(c.opzioni);
        auto m = l.righe(r);
        c.verifica(r, m);
    }
}

// Limits of each row: stored ones, product defaults, zeros for groups and total; the latest date.
TEST(PortafoglioLimiti, LimitiDelleRighe)
{
    LibroEditore l;
    l.esempio();
    l.db.esegui(
        "INSERT INTO Performance (PfCodice, PfPrfMin, PfPrfMax, PfAlcMin, PfAlcMax, PfRendim, PfVarian, "
        "PfVarInf, PfVarSup) VALUES ('P1', -5, 8, 1, 50, 4, 2, 10, 20)");
    RisultatoPortafoglio r = l.elabora(opzioni(false, true, true));
    auto m = l.righe(r);
    EXPECT_TRUE(r.nonPersonalizzato);
    EXPECT_DOUBLE_EQ(m["M1"].limiti.prfMin, -5);
    EXPECT_DOUBLE_EQ(m["M1"].limiti.varSup, 20);
    EXPECT_DOUBLE_EQ(m["   A"].limiti.prfMax, 0);
    EXPECT_DOUBLE_EQ(m["   z"].limiti.alcMax, 0);

    l.db.esegui("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpAdeguaMin, "
                "PpData) VALUES (7, '   z', -3, 9, 1.5, 38000), (7, 'M1', -1, 2, 0, 38100)");
    r = l.elabora(opzioni(false, true, true));
    m = l.righe(r);
    EXPECT_FALSE(r.nonPersonalizzato);
    EXPECT_EQ(r.ultimaImpostazione, 38100);
    EXPECT_DOUBLE_EQ(m["M1"].limiti.prfMin, -1);
    EXPECT_DOUBLE_EQ(m["M1"].limiti.varSup, 0);
    EXPECT_DOUBLE_EQ(m["   z"].limiti.adeguaMin, 1.5);
    EXPECT_EQ(l.conta("SELECT COUNT(*) FROM WkPersPortafoglio WHERE WkMandato = '   z' AND WkPercPrfMax = 9"),
              1);
}

// The solver of the editor: one sign gives 0, a short period counts its first flow at face value, a
// rate that cannot be found is no figure.
TEST(TirPersPort, CasiDelRisolutore)
{
    const struct {
        const char *nome;
        std::vector<std::pair<double, double>> flussi;
        int segno;
        std::optional<double> atteso;
    } casi[] = {
        {"nessun flusso", {}, 0, 0.0},
        {"solo entrate", {{1000, 1}, {500, 30}}, 1, 0.0},
        {"solo uscita finale", {{-1000, 200}}, -1, 0.0},
        // 180 days: the last day is below 365, so the first flow moves to day 0; simple interest
        // gives 1,000 x (1 + r x 180/365) = 1,050.
        {"periodo breve", {{1000, 1}, {-1050, 180}}, 1, 5.0 * 365 / 180},
        {"un anno esatto", {{1000, 1}, {-1100, 366}}, 1, 10.0},
        {"somma fuori scala", {{1e308, 1}, {1e308, 2}, {-1, 400}}, 1, std::nullopt},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        ListaFlussi l;
        for (const auto &[importo, giorno] : c.flussi)
            AggiungiFlusso(l, importo, giorno);
        const std::optional<double> t = CalcolaTir(l, c.segno);
        ASSERT_EQ(t.has_value(), c.atteso.has_value());
        if (t) {
            EXPECT_NEAR(*t, *c.atteso, 0.05);
        }
    }
}

// The flows of the portfolio and of a group: an opening flow for units held before the start, the
// closing flow at the end of the period however long, "X" and "R" never flows.
TEST(TirPersPort, FlussiDiPortafoglioEGruppo)
{
    LibroEditore l;
    l.prodotto("P1", "A", 12.0);
    l.db.esegui("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES "
                "('P1', 37600, 10, 'EUR', 10)");
    l.mandato("M1", "P1");
    l.movimento("M1", "VER", 37700, 900, 100, 0, 0, "Movimenti");
    check::RicercheControllo ricerche(l.db.dati(), 2, {"EUR", "LIT", 1936.27});

    // Held before a two-year period, untouched in it: 1,000.00 in, 1,200.00 out 731 days later.
    auto movimenti = LeggiMovimentiPortafoglio(l.db.dati(), "Movimenti", 7, false, k31_12_2005);
    ASSERT_EQ(movimenti.size(), 1u);
    const auto tasso = TirPortafoglio(movimenti, false, k01_01_2004, k31_12_2005, ricerche);
    ASSERT_TRUE(tasso.has_value());
    EXPECT_NEAR(*tasso, tassoDi({{1000, 1}, {-1200, 731}}, 1), 1e-9);
    EXPECT_NEAR(*tasso, (std::sqrt(1.2) - 1) * 100, 0.1);

    // Another company's table, and the co-held mandates only with the marriage box.
    l.prodotto("P2", "B", 1.0);
    l.db.esegui("INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M2', 'P2')");
    l.db.esegui("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M2', 7, 1)");
    l.movimento("M2", "VER", 37700, 50, 50, 0, 0, "Movimenti_AZ");
    l.movimento("M1", "VER", 37701, 1, 1, 0, 0, "Movimenti_AZ");
    EXPECT_EQ(LeggiMovimentiPortafoglio(l.db.dati(), "Movimenti_AZ", 7, false, k31_12_2005).size(), 1u);
    EXPECT_EQ(LeggiMovimentiPortafoglio(l.db.dati(), "Movimenti_AZ", 7, true, k31_12_2005).size(), 2u);

    // A group: the reinvestment and the "X" movement change units and sums, never the flows.
    std::vector<check::MovimentoControllo> estratto;
    const auto mov = [&](const char *causale, const char *segno, const char *tipo, double data,
                         double importo, double quote) {
        check::MovimentoControllo m;
        m.mandato = "M1";
        m.prodotto = "P1";
        m.gruppo = "A";
        m.moneta = "EUR";
        m.causale = causale;
        m.segno = segno;
        m.tipo = tipo;
        m.data = data;
        m.importo = importo;
        m.quote = quote;
        estratto.push_back(m);
    };
    mov("VER", "+", "V", k01_01_2004, 1000, 100);
    mov("REI", "+", "R", k01_01_2004 + 100, 30, 2);
    mov("PM+", "+", "X", k01_01_2004 + 200, 40, 3);
    const auto gruppo = TirGruppo(estratto, "A", false, k31_12_2005, ricerche);
    ASSERT_TRUE(gruppo.has_value());
    EXPECT_NEAR(*gruppo, tassoDi({{1000, 1}, {-105 * 12.0, 731}}, 1), 1e-9);
    EXPECT_DOUBLE_EQ(*TirGruppo(estratto, "B", false, k31_12_2005, ricerche), 0);
}

// The editor's group and portfolio rates: the withdrawal enters the invested capital that seeds
// the solver with the other amount (net in gross mode, gross in net mode), and the units left are
// valued rounded to three decimals. One mandate bought for 1,500.00 (100.0004 units), half sold
// for 600.00 with 150.00 of commissions, 50.0004 units left at an index of 20.
TEST(TirPersPort, InvestitoEChiusuraDellEditore)
{
    LibroEditore l;
    constexpr std::int32_t inizio = k01_01_2005;
    l.db.esegui("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon) VALUES "
                "('P1', ?, 20, 'EUR', 20)",
                {double(inizio)});
    check::RicercheControllo ricerche(l.db.dati(), 2, {"EUR", "LIT", 1936.27});
    std::vector<check::MovimentoControllo> movimenti;
    const auto mov = [&](const char *segno, const char *tipo, std::int32_t data, double importo,
                         double commissioni, double quote) {
        check::MovimentoControllo m;
        m.mandato = "M1";
        m.prodotto = "P1";
        m.gruppo = "A";
        m.moneta = "EUR";
        m.segno = segno;
        m.tipo = tipo;
        m.data = data;
        m.importo = importo;
        m.commissioni = commissioni;
        m.quote = quote;
        movimenti.push_back(m);
    };
    mov("+", "V", inizio, 1500, 0, 100.0004);
    mov("-", "P", inizio + 200, 600, 150, 50);
    const struct {
        const char *nome;
        bool netto;
        double prelievo;
        int segno; // of 1,000.00 less the invested capital
    } casi[] = {
        {.nome = "lordo", .netto = false, .prelievo = 600, .segno = -1},
        {.nome = "netto", .netto = true, .prelievo = 450, .segno = 1},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto tasso = [&](int segno) {
            return tassoDi({{1500, 1}, {-c.prelievo, 201}, {-1000, 365}}, segno);
        };
        // The seed is seen in the result.
        ASSERT_NE(tasso(1), tasso(-1));
        EXPECT_DOUBLE_EQ(*TirGruppo(movimenti, "A", c.netto, inizio + 364, ricerche), tasso(c.segno));
        EXPECT_DOUBLE_EQ(*TirPortafoglio(movimenti, c.netto, inizio, inizio + 364, ricerche), tasso(c.segno));
    }
    // A movement whose sign is neither "+" nor "-" is a flow out, of the group as of the portfolio.
    mov("", "P", inizio + 100, 100, 0, 0);
    std::swap(movimenti[1], movimenti[2]);
    EXPECT_DOUBLE_EQ(*TirGruppo(movimenti, "A", false, inizio + 364, ricerche),
                     tassoDi({{1500, 1}, {-100, 101}, {-600, 201}, {-1000, 365}}, 1));
}

// "&CONFERMA": every work row stored for the client of the computation in one transaction; a
// failure leaves PersPortafoglio as it was.
TEST(PortafoglioLimiti, SalvaPersonalizzazioneTuttoONiente)
{
    LibroEditore l;
    l.esempio();
    l.elabora(opzioni(false, true, true));
    l.db.esegui("UPDATE WkPersPortafoglio SET WkPercPrfMin = -7, WkAdeguaMax = 2 WHERE WkMandato = 'M1'");
    l.db.esegui("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin) VALUES (7, 'M1', -1)");
    // Saved as "&CONFERMA" saves: against the client's limits as read just before.
    const auto salva = [&](std::int32_t cliente) {
        return SalvaPersonalizzazione(l.db.dati(), l.db.work(), cliente, 45000,
                                      LimitiLettiCliente(l.db.dati(), cliente),
                                      LeggiGenitoriLimiti(l.db.dati(), cliente))
            .salvato;
    };
    const auto stored = [&] { return l.conta("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 7"); };

    l.db.esegui("CREATE TRIGGER rifiuta BEFORE INSERT ON PersPortafoglio WHEN NEW.PpMandato = '   z' "
                "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    EXPECT_THROW(salva(7), dao::Error);
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(l.conta("SELECT COUNT(*) FROM PersPortafoglio WHERE PpMandato = 'M1' AND PpPercPrfMin = -1"),
              1);

    l.db.esegui("DROP TRIGGER rifiuta");
    EXPECT_FALSE(salva(0));
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(salva(7));
    EXPECT_TRUE(salva(7));
    EXPECT_EQ(stored(), 3);
    EXPECT_EQ(l.conta("SELECT COUNT(*) FROM PersPortafoglio WHERE PpCliente = 7 AND PpData = 45000 AND "
                      "PpOut = ' '"),
              3);
    EXPECT_EQ(l.conta("SELECT COUNT(*) FROM PersPortafoglio WHERE PpMandato = 'M1' AND PpPercPrfMin = -7 AND "
                      "PpAdeguaMax = 2"),
              1);
    EXPECT_EQ(l.conta("SELECT COUNT(*) FROM PersPortafoglio WHERE PpMandato IN ('   A', '   z')"), 2);

    // The list of personalised clients and what an entry gives back.
    l.db.esegui(
        "UPDATE Clienti SET CliRagsocEstesa = 'SRL', CliIndirizzo = ' VIA ROMA ', CliLocalita = 'PISA' "
        "WHERE CliCodice = 7");
    const auto elenco = ClientiPersonalizzati(l.db.dati());
    ASSERT_EQ(elenco.size(), 1u);
    EXPECT_EQ(elenco[0].voce, QStringLiteral("     7-ROSSI MARIO") + QString(24, ' ') + "-VIA ROMA-PISA>SRL");
    EXPECT_EQ(elenco[0].codice, 7);
    const SceltaElenco s = LeggiVoceElenco(elenco[0].codice, elenco[0].voce);
    EXPECT_EQ(s.codice, 7);
    EXPECT_EQ(s.nome(), QStringLiteral("ROSSI MARIO >SRL"));
    EXPECT_EQ(LeggiVoceElenco(8, "     8-BIANCHI" + QString(28, ' ') + "-->   ").nome(),
              QStringLiteral("BIANCHI"));
    // A code longer than six digits: the entry carries it whole, the name follows it.
    const SceltaElenco lungo =
        LeggiVoceElenco(1234567, "1234567-VERDI SECONDO" + QString(22, ' ') + "-VIA PO-ROMA>   ");
    EXPECT_EQ(lungo.codice, 1234567);
    EXPECT_EQ(lungo.nome(), QStringLiteral("VERDI SECONDO"));
}

// "&CONFERMA" after another operator, a process of his own, deleted the client or a mandate the
// rows name since the editor computed them, or made one again under its code: nothing is stored,
// under the new row least of all, and the save says which.
TEST(PortafoglioLimiti, SalvaPersonalizzazioneNonScriveSottoUnClienteOUnMandatoTolto)
{
    const auto passo = [](std::initializer_list<const char *> sql) {
        return [sql = std::vector<const char *>(sql)](dao::Workspace &ws) {
            dao::Transaction t(ws);
            for (const char *s : sql)
                ws.dati().execute(QString::fromLatin1(s));
            t.commit();
        };
    };
    const struct {
        const char *caso;
        testsupport::AltroOperatore::Passo passo;
        bool cliente; // the client is said, else the mandate
    } casi[] = {
        {"mandato cancellato",
         passo({"DELETE FROM Movimenti WHERE MovMandato = 'M1'",
                "DELETE FROM Cointestatari WHERE CoMandato = 'M1'",
                "DELETE FROM Mandati WHERE ManMandato = 'M1'"}),
         false},
        {"mandato rifatto per un altro cliente",
         passo({"DELETE FROM Movimenti WHERE MovMandato = 'M1'",
                "DELETE FROM Cointestatari WHERE CoMandato = 'M1'",
                "DELETE FROM Mandati WHERE ManMandato = 'M1'",
                "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (8, 'VERDI')",
                "INSERT INTO Mandati (ManMandato, ManProdotto) VALUES ('M1', 'P1')",
                "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES ('M1', 8, 0)"}),
         false},
        {"cliente rifatto",
         passo({"DELETE FROM Clienti WHERE CliCodice = 7",
                "INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (7, 'BIANCHI')"}),
         true},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.caso);
        LibroEditore l;
        l.esempio();
        const auto altro = testsupport::AltroOperatoreSu(l.db, {c.passo});
        l.db.riapri();
        const RisultatoPortafoglio r = l.elabora(opzioni(false, true, true));
        ASSERT_EQ(altro->esegui(0), QString());
        const EsitoSalvaLimiti e =
            SalvaPersonalizzazione(l.db.dati(), l.db.work(), 7, 45000, r.limitiLetti, r.genitori);
        EXPECT_FALSE(e.salvato);
        EXPECT_EQ(e.clienteCancellato, c.cliente);
        EXPECT_EQ(e.mandatoCancellato, c.cliente ? QString() : QStringLiteral("M1"));
        EXPECT_EQ(l.conta("SELECT COUNT(*) FROM PersPortafoglio"), 0);
    }
}

// The editor's extract goes to its own work table: the check's extract stays as it was.
TEST(PortafoglioLimiti, EstrattoNellaTabellaPropria)
{
    LibroEditore l;
    l.esempio();
    l.db.esegui("INSERT INTO MovCkPersCli (MovCodice, MovMandato, MovCausale, MovData) VALUES (99, 'ALTRO', "
                "'VER', 37000)");
    OpzioniPortafoglio o = opzioni(false, true, true);
    o.oggi = 45000;
    EstraiMovimenti(l.db.workspace(), o, 7, k01_01_2005, k31_12_2005);
    // The payment before the start comes back as the opening position; the withdrawal as it is.
    EXPECT_EQ(l.conta("SELECT COUNT(*) FROM MovPersPort"), 2);
    EXPECT_EQ(l.conta("SELECT COUNT(*) FROM MovPersPort WHERE MovData < 38353"), 1);
    EXPECT_EQ(l.conta("SELECT COUNT(*) FROM MovCkPersCli"), 1);

    // An older work file without the table gets it.
    l.db.esegui("DROP TABLE MovPersPort");
    EstraiMovimenti(l.db.workspace(), o, 7, k01_01_2005, k31_12_2005);
    EXPECT_EQ(l.conta("SELECT COUNT(*) FROM MovPersPort"), 2);
}
