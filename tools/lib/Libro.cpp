/*
 * Builds a whole fictitious book (clients, products, prices, rates, mandates, movements, coupons,
 * visits) and writes it into the databases of one operator. generaLibro checks the options and
 * hands them to a Generatore, whose scrivi first works everything out in memory and then opens the
 * four databases and stores it in one transaction. The vectors filled by the first phase refer to
 * each other by position, and dates are kept as positions in the list of business days until they
 * are written. One random sequence feeds both phases, so the order and number of draws are part of
 * the result. The demo takes fixed clients and holdings, while a large book draws them.
 */
#include "Libro.h"

#include "platform/dao/Dao.h"

#include <QDate>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <vector>

namespace nivaro::tools
{

namespace
{

// splitmix64: its sequence is fixed by the seed on every platform, unlike the standard
// distributions, so a seed always gives the same book.
class Caso
{
  public:
    explicit Caso(quint64 seme) : m_s(seme) {}
    // Each call moves the state on by one fixed step and mixes a copy of it. Adding, removing or
    // reordering a call anywhere shifts every later number, so the same seed would then give a
    // different book.
    quint64 prossimo()
    {
        quint64 z = (m_s += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Keeps the top 53 bits, which a double holds exactly, and scales them by 2 to the power of
    // -53. The result can be 0 but stays below 1.
    double uniforme() { return double(prossimo() >> 11) * (1.0 / 9007199254740992.0); }
    // Both ends are included: tra(1, 4) is 1 plus a remainder from 0 to 3. The caller must pass a
    // <= b, because b = a - 1 would make the divisor zero.
    int tra(int a, int b) { return a + int(prossimo() % quint64(b - a + 1)); }
    bool probabile(double p) { return uniforme() < p; }
    // Roughly normal, mean 0 and deviation 1.
    double normale()
    {
        // The sum of twelve uniform numbers has mean 6 and variance 12/12 = 1, so taking away 6
        // centres it. Values stay between -6 and 6, and one call uses up twelve draws.
        double s = 0;
        for (int i = 0; i < 12; ++i)
            s += uniforme();
        return s - 6.0;
    }

  private:
    quint64 m_s;
};

// Scales, rounds half away from zero and scales back: 12.3456 with 3 decimals becomes 12346 / 1000
// = 12.346.
double arrotonda(double x, int decimali)
{
    const double f = std::pow(10.0, decimali);
    return std::round(x * f) / f;
}

// A reinvested coupon: the net coupon taken out, then paid back in buying units.
const char *const kCausaleCedolaIncassata = "014";
const char *const kCausaleCedolaReinvestita = "015";

// A statement run once per row; the database layer keeps it prepared between calls.
class Istruzione
{
  public:
    // Keeps a reference to the database, not a copy, so the object must not outlive it. The
    // writing methods create theirs as locals for that reason.
    Istruzione(const dao::Database &db, QString sql) : m_db(db), m_sql(std::move(sql)) {}
    void esegui(const dao::Params &valori) const { m_db.execute(m_sql, valori); }

  private:
    const dao::Database &m_db;
    QString m_sql;
};

void eseguiTutte(const dao::Database &db, const QStringList &istruzioni)
{
    for (const QString &sql : istruzioni)
        db.execute(sql);
}

// Reads the first column of the first row; a query without rows counts as 0.
long long conta(const dao::Database &db, const QString &sql)
{
    dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot);
    return rs.eof() ? 0 : rs.field(0).toLong();
}

// Turns a day number into text, counting from 30 December 1899 as day 0: 45000 gives 15/03/2023.
// The same origin is used wherever this code converts between dates and numbers.
QString codiceData(long giorno)
{
    return QDate(1899, 12, 30).addDays(giorno).toString("dd/MM/yyyy");
}

// Kinds of mandate, as the mandate map (TabTipiMand) names them.
enum class Genere { Fondo, Titolo, Pensione, Pac, Conto, Sicav, Polizza };

// Products refer to a row of kCategorie by its position, and the limits table follows the same
// order. A new row therefore goes at the end, or the indexes in kProdottiBase and preparaProdotti
// must be changed with it.
struct Categoria {
    const char *codice;
    const char *tipo; // "N" priced by index, "S" not priced, "T" security
    const char *buoniCattivi;
    const char *totale;
    int colore;
};

// Colours as the system stores them (blue, green, red bytes). The category and product lists draw
// them as text on white rows, so each is a dark shade: green, blue, steel blue, plum, red, maroon,
// ochre, teal, grey.
const Categoria kCategorie[] = {
    {"LIQUIDITA' E MONETARI", "N", "1", "1", 0x008000},
    {"OBBLIGAZIONARI EURO", "N", "2", "1", 0xC00000},
    {"TITOLI DI STATO", "T", "3", "1", 0x996600},
    {"BILANCIATI", "N", "4", "1", 0x6000B0},
    {"AZIONARI ITALIA", "N", "5", "1", 0x0000CC},
    {"AZIONARI INTERNAZIONALI", "N", "5", "1", 0x000080},
    {"POLIZZE", "S", "7", "2", 0x006699},
    {"FONDI PENSIONE", "N", "8", "2", 0x808000},
    {"CONTI CORRENTI", "S", "1", "3", 0x606060},
};

// The demo's default limits of a product (Performance), by category as above: lose and earn,
// allocation min and max, yield and variance, in percent.
struct Limiti {
    double prfMin, prfMax, alcMin, alcMax, rendim, varian;
};

// The rows match kCategorie by position alone, so the two tables must be reordered together.
const Limiti kLimitiCategorie[] = {
    {-1, 3, 0, 60, 1.5, 1}, {-5, 8, 0, 60, 2.5, 3},  {-6, 10, 0, 60, 3.5, 4},
    {-10, 15, 0, 50, 4, 7}, {-20, 30, 0, 40, 6, 14}, {-20, 30, 0, 40, 6.5, 14},
    {-1, 5, 0, 60, 2, 1},   {-8, 12, 0, 40, 3.5, 5}, {0, 2, 0, 40, 0.5, 0.5},
};
// Catches a row added to one table and not the other. It compares lengths only and can't notice
// rows in a different order.
static_assert(std::size(kLimitiCategorie) == std::size(kCategorie));

// Mandates hold a product's position in m_prodotti, so the vector must not be reordered once
// mandates exist.
struct Prodotto {
    QString codice;
    QString descrizione;
    int categoria; // index into kCategorie
    QString gruppo;
    QString moneta;
    Genere genere;
    double prezzo0; // first price, in the product's currency
    double volatilita;
    double tasso = 0; // coupon rate of a security
    QString isin;
    // Filled while generating.
    bool indicizzato = false;
    // Stays empty for a product that is not priced; prezzo() tests indicizzato before it reads
    // here. Otherwise it has one entry for each entry of m_giorni.
    std::vector<double> prezzi; // per business day, in the product's currency
};

// The fixed part of a product. Generated funds leave descrizione null, because their text is
// composed at run time and passed separately.
struct ModelloProdotto {
    const char *descrizione;
    int categoria;
    const char *gruppo;
    const char *moneta;
    Genere genere;
    double prezzo0;
    double volatilita;
    double tasso;
};

// The demo's catalogue; a large book adds generated funds after these.
const ModelloProdotto kProdottiBase[] = {
    {"FONDO MONETARIO EURO", 0, "L", "EUR", Genere::Fondo, 5.0, 0.0005, 0},
    {"FONDO OBBLIGAZIONARIO EURO", 1, "O", "EUR", Genere::Fondo, 7.5, 0.002, 0},
    {"FONDO BILANCIATO EUROPA", 3, "B", "EUR", Genere::Fondo, 10.0, 0.006, 0},
    {"FONDO AZIONARIO ITALIA", 4, "A", "EUR", Genere::Fondo, 12.0, 0.011, 0},
    {"FONDO AZIONARIO AMERICA", 5, "A", "USD", Genere::Fondo, 25.0, 0.010, 0},
    {"SICAV AZIONARIA SVIZZERA", 5, "A", "CHF", Genere::Sicav, 40.0, 0.009, 0},
    {"BTP 4% 2032", 2, "O", "EUR", Genere::Titolo, 100.0, 0.003, 4.0},
    {"POLIZZA VITA RIVALUTABILE", 6, "P", "EUR", Genere::Polizza, 1.0, 0, 0},
    {"FONDO PENSIONE APERTO", 7, "P", "EUR", Genere::Pensione, 10.0, 0.004, 0},
    {"PIANO DI ACCUMULO AZIONARIO", 5, "A", "EUR", Genere::Pac, 8.0, 0.009, 0},
    {"CONTO CORRENTE", 8, "L", "EUR", Genere::Conto, 1.0, 0, 0},
};

// The two codes are needed together: a policy shares type "0" with a fund and is told apart by its
// code "Z".
struct Mappa {
    const char *codice; // TabTipiMand.Codice
    const char *tipo;   // ManTipo
};

Mappa mappaDi(Genere g)
{
    switch (g) {
    case Genere::Fondo:
        return {"F", "0"};
    case Genere::Titolo:
        return {"T", "1"};
    case Genere::Pensione:
        return {"P", "2"};
    case Genere::Pac:
        return {"R", "3"};
    case Genere::Conto:
        return {"C", "4"};
    case Genere::Sicav:
        return {"S", "5"};
    case Genere::Polizza:
        return {"Z", "0"};
    }
    // Reached only by a value outside the enumeration, since every listed kind returns above; it
    // is then treated as a fund.
    return {"F", "0"};
}

struct Valuta {
    const char *codice;
    // Euro to currency is therefore a multiplication and currency to euro a division: at 1.10, 100
    // euro are 110 dollars.
    double cambio0; // units for one euro on the first day
};

const Valuta kValute[] = {{"USD", 1.10}, {"CHF", 1.05}, {"GBP", 0.86}};

struct Localita {
    const char *nome, *cap, *provincia, *prefisso;
};

const Localita kLocalita[] = {
    {"MILANO", "20121", "MI", "02"},   {"ROMA", "00118", "RM", "06"},     {"TORINO", "10121", "TO", "011"},
    {"BOLOGNA", "40121", "BO", "051"}, {"FIRENZE", "50121", "FI", "055"}, {"NAPOLI", "80121", "NA", "081"},
    {"GENOVA", "16121", "GE", "010"},  {"VENEZIA", "30121", "VE", "041"}, {"BARI", "70121", "BA", "080"},
    {"PALERMO", "90121", "PA", "091"}, {"TRENTO", "38121", "TN", "0461"}, {"PERUGIA", "06121", "PG", "075"},
};

// Positions matter here: client codes are position + 1, the first two rows are the couple, and the
// holdings in generaMovimenti name clients by code. Sex "G" marks a company, which scriviClienti
// fills in differently.
struct ClienteDemo {
    const char *ragsoc;
    const char *sesso;
    const char *attivita;
};

// Invented names: the demo shows a couple with co-held mandates, single holders and a company.
const ClienteDemo kClientiDemo[] = {
    {"ROSSI MARIO", "M", "DIP"},           {"BIANCHI ANNA", "F", "DIP"},       {"VERDI GIUSEPPE", "M", "PEN"},
    {"FERRARI LUCIA", "F", "LIB"},         {"ESPOSITO FRANCESCO", "M", "IMP"}, {"COLOMBO ELENA", "F", "PEN"},
    {"RICCI COSTRUZIONI SRL", "G", "IMP"}, {"MARINO PAOLO", "M", "LIB"},
};

// scriviClienti picks a street with the client code modulo 8, so the divisor there must follow the
// length of this table.
const char *const kVie[] = {"VIA ROMA",     "VIA GARIBALDI", "CORSO ITALIA", "VIA MAZZINI",
                            "PIAZZA DUOMO", "VIA VERDI",     "VIALE EUROPA", "VIA DANTE"};

struct Mandato {
    QString codice;
    int prodotto;
    // The first holder owns the history: the movements are generated in his turn, and switches
    // pair mandates that have the same first holder.
    QList<long long> titolari;
    int inizio; // business-day index of the first payment
    // In euro, whatever the product's currency; the opening payment converts it at the rate of its
    // day.
    double importoIniziale = 0;
    // Once generaMovimenti has finished, this is the holding at the end of the history. The coupon
    // amounts and the personalisation read it when writing, so they need the generation done
    // first.
    double quote = 0; // units held while generating
    bool chiuso = false;
};

// The half-yearly gross coupon of a security on the units held: a unit is 100 of nominal value.
double cedolaSemestrale(const Mandato &m, const Prodotto &pr)
{
    // The rate is yearly and in percent, so dividing by 200 gives half a year: 300 units at 4% are
    // 300 * 100 * 4 / 200 = 600.00. With no units held the coupon is 0.
    return arrotonda(m.quote * 100.0 * pr.tasso / 200.0, 2);
}

// One movement before it gets its code; `giorno` is a business-day index.
struct Movimento {
    // Position in m_mandati, not the mandate's code.
    int mandato;
    QString causale;
    int giorno;
    // Carried without a sign, also when units leave the mandate; the causal tells the direction.
    double quote;
    // In the product's currency. The euro amount is worked out when the movement is written.
    double importoMon;
    double spese;
    double commissioni;
    double perc1;
    double perc2;
};

struct Cedola {
    int mandato;
    int giorno;
    // The gross amount; spese beside it holds the tax withheld.
    double importo;
    double spese;
    // 1 is a coupon still to come, 2 one paid out, 3 one reinvested.
    int stato;
};

// What a client's history is made of, before amounts are worked out in date order.
enum class Evento {
    Iniziale,
    Successivo,
    Pac,
    Periodico,
    Parziale,
    Totale,
    Switch,
    Trasferimento,
    Cedola,
    Rivalutazione,
    Svalutazione
};

struct EventoMandato {
    int giorno;
    int ordine; // keeps the generation order among events of one day
    Evento evento;
    int mandato;
    // A position in m_mandati; it keeps -1 for the other kinds of event, which do not read it.
    int altro = -1; // the receiving mandate of a switch or a transfer
};

// One object makes one book. The prepare methods append to the member vectors without clearing
// them, and later ones read what earlier ones filled, so scrivi is meant to run once, with its
// steps in the given order.
class Generatore
{
  public:
    Generatore(const OpzioniLibro &o) : m_o(o), m_caso(o.seme) {}

    RiepilogoLibro scrivi(const PercorsiInstallazione &p);

  private:
    void preparaGiorni();
    void preparaValute();
    void preparaProdotti();
    void preparaClienti();
    void generaMovimenti();
    void generaCliente(const QList<int> &mandati);
    double cambio(const QString &moneta, int giorno) const;
    double prezzo(const Prodotto &pr, int giorno) const;
    void aggiungi(int mandato, const QString &causale, int giorno, double quote, double importoMon,
                  double commissioni = 0, double perc1 = 0, double perc2 = 0);

    void scriviCodici(const dao::Database &db);
    void scriviProdotti(const dao::Database &db);
    void scriviClienti(const dao::Database &db);
    void scriviMandati(const dao::Database &db);
    void scriviMovimenti(const dao::Database &db);
    void scriviVisite(const dao::Database &db);
    void scriviAgenda(const dao::Database &db);
    void scriviPersonalizzazioni(const dao::Database &db);
    void scriviEsportazione(const dao::Database &db);
    struct FigureVisita {
        double versato = 0, prelevato = 0, trasferitoP = 0, trasferitoN = 0, saldo = 0;
    };
    FigureVisita figureAl(long long cliente, int giorno) const;

    OpzioniLibro m_o;
    Caso m_caso;
    // Movements, coupons, prices and rates refer to a day by its position here. Consecutive
    // positions skip weekends, so steps in this index are counted in business days.
    std::vector<qlonglong> m_giorni; // business days, ascending
    // One series per foreign currency, as long as m_giorni. The euro has no entry and cambio()
    // answers 1 for it.
    QHash<QString, std::vector<double>> m_cambi;
    std::vector<Prodotto> m_prodotti;
    struct Cliente {
        long long codice;
        QString ragsoc, sesso, attivita;
        int localita;
        long long abbinamento = 0;
    };
    std::vector<Cliente> m_clienti;
    std::vector<Mandato> m_mandati;
    std::vector<Movimento> m_movimenti;
    std::vector<Cedola> m_cedole;
    // Counted up while rows are written, so it describes what was stored rather than what was
    // planned.
    RiepilogoLibro m_riepilogo;
};

void Generatore::preparaGiorni()
{
    // A year is taken as 365 days, without leap days, and both ends are included: 4 years give
    // 1461 calendar days, about 1044 business days. The other methods count 261 business days to a
    // year.
    const long primo = m_o.dataFine - long(m_o.anni) * 365;
    for (long g = primo; g <= m_o.dataFine; ++g)
        if (g % 7 >= 2) // day 0 was a Saturday: 0 and 1 are the weekend
            m_giorni.push_back(g);
    // Stops before the series are built on too few days, since the later methods index m_giorni
    // and take its last position without checking.
    if (m_giorni.size() < 30) throw ErroreStrumenti("Periodo troppo breve per generare dati");
}

void Generatore::preparaValute()
{
    // Each rate is a random walk with a weak pull back to its first value. The daily pull is 0.002
    // of the relative gap: a dollar rate of 1.21 against 1.10 is drawn down by 0.0002 of itself,
    // so eight years of noise don't carry it far away.
    for (const Valuta &v : kValute) {
        std::vector<double> serie(m_giorni.size());
        double c = v.cambio0;
        for (double &x : serie) {
            c *= 1.0 + 0.004 * m_caso.normale() + 0.2 * (v.cambio0 - c) / v.cambio0 * 0.01;
            // The rounded value is stored while c goes on unrounded, so rounding errors don't pile
            // up from day to day.
            x = arrotonda(c, 4);
        }
        m_cambi.insert(v.codice, std::move(serie));
    }
}

double Generatore::cambio(const QString &moneta, int giorno) const
{
    const auto it = m_cambi.constFind(moneta);
    // A currency without a series, such as the euro, counts one to one. The day isn't checked and
    // must be a valid position in m_giorni.
    return it == m_cambi.constEnd() ? 1.0 : (*it)[giorno];
}

double Generatore::prezzo(const Prodotto &pr, int giorno) const
{
    // For products that are not priced a unit is worth 1, so units and money are the same number.
    // The revaluations in generaCliente rely on this.
    return pr.indicizzato ? pr.prezzi[giorno] : 1.0;
}

void Generatore::preparaProdotti()
{
    auto aggiungiProdotto = [&](const ModelloProdotto &m, const QString &descrizione) {
        Prodotto pr;
        // The code is the position + 1 padded to four digits, so the first product is "0001". From
        // the ten-thousandth on it simply grows longer, and codes stay distinct.
        pr.codice = QString("%1").arg(m_prodotti.size() + 1, 4, 10, QChar('0'));
        pr.descrizione = descrizione;
        pr.categoria = m.categoria;
        pr.gruppo = m.gruppo;
        pr.moneta = m.moneta;
        pr.genere = m.genere;
        pr.prezzo0 = m.prezzo0;
        pr.volatilita = m.volatilita;
        pr.tasso = m.tasso;
        // Type "S" of the category alone decides whether a product gets a price series, price rows
        // and a price other than 1.
        pr.indicizzato = QString(kCategorie[m.categoria].tipo) != "S";
        // Two letters chosen from the currency and ten digits make the twelve characters of the
        // code: the fifth product, in dollars, becomes "US0000000005".
        pr.isin = (pr.moneta == "USD"   ? "US"
                   : pr.moneta == "CHF" ? "LU"
                                        : "IT") +
                  QString("%1").arg(m_prodotti.size() + 1, 10, 10, QChar('0'));
        m_prodotti.push_back(pr);
    };
    for (const ModelloProdotto &m : kProdottiBase)
        aggiungiProdotto(m, m.descrizione);
    if (!m_o.demo) {
        // A negative number asks for an automatic choice of one fund per hundred clients, at most
        // 300: 2000 clients give 20, fewer than 100 give none. Zero is a real choice and adds
        // nothing.
        const int extra = m_o.prodotti >= 0 ? m_o.prodotti : std::min(300, m_o.clienti / 100);
        for (int i = 0; i < extra; ++i) {
            // Only these categories fit a generated fund, being priced by index and not meant for
            // securities, policies, pensions or accounts.
            const int cat = std::array{1, 3, 4, 5}[size_t(m_caso.tra(0, 3))];
            const double r = m_caso.uniforme();
            const char *moneta = r < 0.8 ? "EUR" : r < 0.9 ? "USD" : "CHF";
            const char *gruppo = cat == 1 ? "O" : cat == 3 ? "B" : "A";
            // Values in a braced list are worked out from left to right, so the draw for the price
            // comes before the one for the volatility. Passing them as plain function arguments
            // would leave that order to the compiler and could change the book.
            const ModelloProdotto m{nullptr,
                                    cat,
                                    gruppo,
                                    moneta,
                                    Genere::Fondo,
                                    5.0 + m_caso.tra(0, 45),
                                    0.002 + 0.01 * m_caso.uniforme(),
                                    0};
            aggiungiProdotto(m, QString("FONDO %1 N.%2").arg(kCategorie[cat].codice).arg(i + 1));
        }
    }
    // The series are drawn once the catalogue is complete. Products without a price are skipped
    // before any draw, so they don't affect the others' prices.
    for (Prodotto &pr : m_prodotti) {
        if (!pr.indicizzato) continue;
        pr.prezzi.resize(m_giorni.size());
        double x = pr.prezzo0;
        // A small upward drift in proportion to the risk: a volatility of 0.011 adds 0.00055 a day
        // on average.
        const double deriva = pr.volatilita * 0.05;
        for (double &v : pr.prezzi) {
            x *= 1.0 + deriva + pr.volatilita * m_caso.normale();
            // Keeps the price at or above a fifth of its start. Amounts are divided by prices
            // later, so a price must not reach zero.
            x = std::max(x, pr.prezzo0 * 0.2);
            v = arrotonda(x, 4);
        }
    }
}

void Generatore::preparaClienti()
{
    // The demo takes its clients from the table and ignores the number asked for.
    const int n = m_o.demo ? int(std::size(kClientiDemo)) : m_o.clienti;
    for (int i = 0; i < n; ++i) {
        Cliente c;
        // Codes run from 1 without gaps. The demo's holdings and the pairing in scriviAgenda count
        // on this.
        c.codice = i + 1;
        if (m_o.demo) {
            c.ragsoc = kClientiDemo[i].ragsoc;
            c.sesso = kClientiDemo[i].sesso;
            c.attivita = kClientiDemo[i].attivita;
        } else {
            c.ragsoc = QString("CLIENTE %1").arg(i + 1, 6, 10, QChar('0'));
            c.sesso = m_caso.probabile(0.5) ? "M" : "F";
            c.attivita = std::array{"DIP", "PEN", "IMP", "LIB"}[size_t(m_caso.tra(0, 3))];
        }
        // Drawn for demo clients too, so this line uses one number per client in both modes.
        c.localita = m_caso.tra(0, int(std::size(kLocalita)) - 1);
        m_clienti.push_back(c);
    }
    if (m_o.demo) { // the couple shares a visit pair
        m_clienti[0].abbinamento = 1;
        m_clienti[1].abbinamento = 1;
    }
}

// Records the movement only; the caller changes the units held by the mandate. Units are rounded
// to 3 decimals and money to 2, and callers round the units before changing the holding, so that
// the sum of the written movements matches it.
void Generatore::aggiungi(int mandato, const QString &causale, int giorno, double quote, double importoMon,
                          double commissioni, double perc1, double perc2)
{
    m_movimenti.push_back({mandato, causale, giorno, arrotonda(quote, 3), arrotonda(importoMon, 2), 0,
                           arrotonda(commissioni, 2), perc1, perc2});
}

void Generatore::generaMovimenti()
{
    int numero = 0;
    // Returns the position and not a reference, because the vector may move its elements when the
    // next mandate is added.
    auto nuovoMandato = [&](int prodotto, QList<long long> titolari) {
        Mandato m;
        // Codes have nine digits and go up by 7: 100000007, 100000014 and so on. They can't
        // repeat, since the counter only rises.
        m.codice = QString::number(100000000 + (++numero) * 7);
        m.prodotto = prodotto;
        m.titolari = std::move(titolari);
        const int ultimo = int(m_giorni.size()) - 1;
        // Opening days fall in the first two fifths of the history, which leaves room for later
        // events and puts the opening before a closing. Even with one year, about 261 days, the
        // last opening is near day 104 and the earliest closing near day 200.
        m.inizio = m_caso.tra(0, ultimo * 2 / 5);
        m.importoIniziale = 1000.0 * m_caso.tra(5, 100);
        m_mandati.push_back(m);
        return int(m_mandati.size()) - 1;
    };

    QHash<long long, QList<int>> perCliente;
    if (m_o.demo) {
        // Fixed holdings so that every kind of mandate and every causal kind is shown.
        const struct {
            int prodotto; // index into kProdottiBase
            QList<long long> titolari;
        } piano[] = {
            {2, {1, 2}}, {6, {1, 2}}, {4, {1}}, {8, {1}}, {7, {2}}, {3, {3}}, {5, {3}}, {9, {3}}, {0, {4}},
            {1, {4}},    {10, {5}},   {3, {5}}, {2, {6}}, {7, {6}}, {4, {7}}, {1, {7}}, {0, {8}}, {9, {8}},
        };
        // Products are counted from 0 and clients from 1: {6, {1, 2}} is the BTP held by the first
        // two clients together.
        for (const auto &r : piano) {
            const int m = nuovoMandato(r.prodotto, r.titolari);
            for (long long c : r.titolari)
                perCliente[c].append(m);
        }
    } else {
        for (size_t i = 0; i < m_clienti.size(); ++i) {
            const long long c = m_clienti[i].codice;
            // Zero means a random number from 1 to 4; a positive option fixes it, and then no
            // number is drawn.
            const int quanti = m_o.mandatiPerCliente > 0 ? m_o.mandatiPerCliente : m_caso.tra(1, 4);
            for (int k = 0; k < quanti; ++k) {
                // The next client exists only up to the last but one, so the final client never
                // shares his own first mandate forward.
                QList<long long> titolari{c};
                // Every seventh client shares his first mandate with the next one.
                if (k == 0 && i % 7 == 0 && i + 1 < m_clienti.size())
                    titolari.append(m_clienti[i + 1].codice);
                const int m = nuovoMandato(m_caso.tra(0, int(m_prodotti.size()) - 1), titolari);
                for (long long t : titolari)
                    perCliente[t].append(m);
            }
        }
    }
    // A co-held mandate's movements are generated once, with its first holder.
    for (const Cliente &c : m_clienti) {
        QList<int> propri;
        // perCliente lists a co-held mandate under each of its holders. Without this filter its
        // history would be generated once for each of them, and the units would be counted twice.
        for (int m : perCliente.value(c.codice))
            if (m_mandati[size_t(m)].titolari.first() == c.codice) propri.append(m);
        generaCliente(propri);
    }
}

// Works in two passes. The first only collects dated events; the second goes through them in date
// order and works out the amounts. They can't be joined, because an amount depends on the units
// held that day and a switch changes two mandates at once.
void Generatore::generaCliente(const QList<int> &mandati)
{
    const int ultimo = int(m_giorni.size()) - 1;
    std::vector<EventoMandato> eventi;
    int ordine = 0;
    // Events past the end of the history are moved to its last day. The rising ordine makes the
    // sort below unambiguous.
    auto evento = [&](int giorno, Evento e, int m, int altro = -1) {
        eventi.push_back({std::min(giorno, ultimo), ordine++, e, m, altro});
    };
    // A day after `da`, up to and including the last. The inner minimum keeps the range valid when
    // `da` is already the last day, which is then returned.
    auto giornoDopo = [&](int da) { return m_caso.tra(std::min(da + 1, ultimo), ultimo); };

    for (int m : mandati) {
        const Mandato &md = m_mandati[size_t(m)];
        const Prodotto &pr = m_prodotti[size_t(md.prodotto)];
        // Entered before the mandate's other events, so its lower ordine puts it first even if
        // another fell on the same day.
        evento(md.inizio, Evento::Iniziale, m);
        // The demo shows each kind a mandate allows at least once.
        QList<Evento> tipi;
        switch (pr.genere) {
        case Genere::Fondo:
        case Genere::Sicav:
            tipi = {Evento::Successivo, Evento::Parziale, Evento::Periodico, Evento::Switch,
                    Evento::Trasferimento};
            break;
        case Genere::Titolo:
            tipi = {Evento::Successivo, Evento::Parziale};
            break;
        case Genere::Polizza:
        case Genere::Conto:
            tipi = {Evento::Successivo, Evento::Periodico, Evento::Svalutazione};
            break;
        case Genere::Pensione:
        case Genere::Pac:
            tipi = {Evento::Successivo};
            break;
        }
        // Outside the demo the list starts empty and 2 to 10 kinds are drawn, with repetitions.
        // The demo starts from the full list and adds 1 to 3.
        QList<Evento> scelti = m_o.demo ? tipi : QList<Evento>{};
        const int extra = m_o.demo ? m_caso.tra(1, 3) : m_caso.tra(2, 10);
        for (int i = 0; i < extra; ++i)
            scelti.append(tipi[m_caso.tra(0, int(tipi.size()) - 1)]);
        for (Evento e : scelti) {
            int altro = -1;
            if (e == Evento::Switch || e == Evento::Trasferimento) {
                // The search doesn't stop at the first match, so the last suitable fund or sicav
                // of the client receives the units.
                for (int candidato : mandati) {
                    const Genere g = m_prodotti[size_t(m_mandati[size_t(candidato)].prodotto)].genere;
                    if (candidato != m && (g == Genere::Fondo || g == Genere::Sicav)) altro = candidato;
                }
                if (altro < 0) {
                    // A client with no second fund can't switch or transfer, so the event becomes
                    // a further payment and the number of events stays the same.
                    e = Evento::Successivo;
                } else {
                    // Dated after both mandates have opened, so that units don't reach a mandate
                    // before its opening payment.
                    evento(giornoDopo(std::max(md.inizio, m_mandati[size_t(altro)].inizio)), e, m, altro);
                    continue;
                }
            }
            evento(giornoDopo(md.inizio), e, m);
        }
        // Recurring flows: monthly instalments of accumulation plans, quarterly pension payments,
        // half-yearly coupons of securities, yearly revaluation of policies.
        const int passo = pr.genere == Genere::Pac        ? 21
                          : pr.genere == Genere::Pensione ? 63
                          : pr.genere == Genere::Titolo   ? 126
                          : pr.genere == Genere::Polizza  ? 261
                                                          : 0;
        // The last branch also covers kinds without a recurring flow; the value isn't used for
        // them, because passo is 0.
        const Evento ricorrente = pr.genere == Genere::Pac        ? Evento::Pac
                                  : pr.genere == Genere::Pensione ? Evento::Successivo
                                  : pr.genere == Genere::Titolo   ? Evento::Cedola
                                                                  : Evento::Rivalutazione;
        if (passo > 0)
            for (int g = md.inizio + passo; g <= ultimo; g += passo)
                evento(g, ricorrente, m);
        // A savings plan on a fund: a monthly instalment for the plan's years.
        if (m_o.anniPianoMensile > 0 && (pr.genere == Genere::Fondo || pr.genere == Genere::Sicav)) {
            // With 4 years the plan covers 1044 business days, which gives 49 instalments 21 days
            // apart, or fewer when the history ends first.
            const int fine = std::min(ultimo, md.inizio + m_o.anniPianoMensile * 261);
            for (int g = md.inizio + 21; g <= fine; g += 21)
                evento(g, Evento::Pac, m);
        }
        // Some mandates are closed by a total liquidation; in the demo, the first single fund.
        const bool chiudi =
            m_o.demo ? (pr.genere == Genere::Fondo && md.titolari.size() == 1 && m == mandati.first())
                     : (pr.genere != Genere::Pensione && m_caso.probabile(0.08));
        // The closing falls 5 to 60 business days before the end. Events already entered for later
        // days stay in the list and are passed over in the second pass, once the mandate is marked
        // closed.
        if (chiudi) evento(ultimo - m_caso.tra(5, 60), Evento::Totale, m);
    }
    // No two events share an ordine, so the comparison never ends in a tie and std::sort gives the
    // same order on every platform.
    std::sort(eventi.begin(), eventi.end(), [](const EventoMandato &a, const EventoMandato &b) {
        return a.giorno != b.giorno ? a.giorno < b.giorno : a.ordine < b.ordine;
    });

    // Kept for one client at a time: his first coupon is reinvested without a draw, and each later
    // one with a chance of 30%.
    bool primaCedolaReinvestita = false;
    for (const EventoMandato &ev : eventi) {
        Mandato &md = m_mandati[size_t(ev.mandato)];
        // A closed mandate takes no further events, neither instalments nor coupons dated after
        // the closing.
        if (md.chiuso) continue;
        const Prodotto &pr = m_prodotti[size_t(md.prodotto)];
        const int g = ev.giorno;
        const double p = prezzo(pr, g);
        switch (ev.evento) {
        case Evento::Iniziale: {
            // Funds and sicavs pay 2% on the opening payment; later payments are entered without a
            // fee.
            const double perc1 = pr.genere == Genere::Fondo || pr.genere == Genere::Sicav ? 2.0 : 0.0;
            const double importo = md.importoIniziale * cambio(pr.moneta, g);
            const double comm = arrotonda(importo * perc1 / 100.0, 2);
            // The fee comes off before units are bought. For 10000 euro in a dollar fund at rate
            // 1.10 and price 25: amount 11000, fee 220, units 10780 / 25 = 431.2. The movement
            // still carries the full 11000.
            const double quote = arrotonda((importo - comm) / p, 3);
            md.quote += quote;
            aggiungi(ev.mandato, "001", g, quote, importo, comm, perc1, perc1 > 0 ? 50.0 : 0.0);
            break;
        }
        case Evento::Successivo:
        case Evento::Pac: {
            // The amount is taken in the product's currency without conversion: a fixed 200 for an
            // instalment, otherwise 500 to 10000 in steps of 500. The 200 is repeated in the
            // MandatiPac row written by scriviMandati.
            const double importo = ev.evento == Evento::Pac ? 200.0 : 500.0 * m_caso.tra(1, 20);
            const double quote = arrotonda(importo / p, 3);
            md.quote += quote;
            aggiungi(ev.mandato, "002", g, quote, importo);
            break;
        }
        case Evento::Periodico:
        case Evento::Parziale: {
            // A share of what is held on the day, 5% for a periodic payment and 20% for a partial
            // one, so repeated withdrawals shrink the holding but don't take it below zero.
            const double quote = arrotonda(md.quote * (ev.evento == Evento::Periodico ? 0.05 : 0.2), 3);
            // With nothing held, or a share that rounds to zero, no empty movement is written.
            if (quote <= 0) break;
            md.quote -= quote;
            aggiungi(ev.mandato, ev.evento == Evento::Periodico ? "006" : "005", g, quote, quote * p);
            break;
        }
        case Evento::Totale:
            if (md.quote > 0) aggiungi(ev.mandato, "004", g, md.quote, md.quote * p);
            md.quote = 0;
            // Set even when no units were left to sell. It makes the loop skip the rest of this
            // mandate's events, and scriviMandati writes the mark from it.
            md.chiuso = true;
            break;
        case Evento::Switch:
        case Evento::Trasferimento: {
            Mandato &dest = m_mandati[size_t(ev.altro)];
            // The receiver may have closed earlier in date order. Leaving before any unit is taken
            // keeps the giving mandate untouched.
            if (dest.chiuso) break;
            const double quote = arrotonda(md.quote * 0.3, 3);
            if (quote <= 0) break;
            const Prodotto &prDest = m_prodotti[size_t(dest.prodotto)];
            const double importo = arrotonda(quote * p, 2);
            // Money passes through the euro, each side at its own rate of the day. Thirty units at
            // 12 euro are 360 euro, 396 dollars at 1.10, and at a price of 24.75 they buy 16
            // units.
            const double euro = importo / cambio(pr.moneta, g);
            const double importoDest = arrotonda(euro * cambio(prDest.moneta, g), 2);
            const double quoteDest = arrotonda(importoDest / prezzo(prDest, g), 3);
            md.quote -= quote;
            dest.quote += quoteDest;
            const bool sw = ev.evento == Evento::Switch;
            // The outgoing movement is entered before the incoming one. Both have the same day,
            // and the stable sort in scriviMovimenti keeps them in this order.
            aggiungi(ev.mandato, sw ? "010" : "008", g, quote, importo);
            aggiungi(ev.altro, sw ? "009" : "007", g, quoteDest, importoDest);
            break;
        }
        case Evento::Cedola: {
            const double lordo = cedolaSemestrale(md, pr);
            // A mandate emptied by withdrawals pays no coupon, and it doesn't use up the client's
            // certain reinvestment either.
            if (lordo <= 0) break;
            // Of a gross coupon of 600, 75 is withheld and 525 is left to reinvest.
            const double ritenuta = arrotonda(lordo * 0.125, 2);
            const bool reinvesti = !primaCedolaReinvestita || m_caso.probabile(0.3);
            primaCedolaReinvestita = true;
            m_cedole.push_back({ev.mandato, g, lordo, ritenuta, reinvesti ? 3 : 2});
            if (reinvesti) {
                // The net coupon taken out and paid back in, buying units: every screen (situation,
                // check, fee list) values a payment alike, while a reinvestment causal (R) is
                // counted by some and left out by others.
                const double netto = lordo - ritenuta;
                const double quote = arrotonda(netto / p, 3);
                // The units bought raise the next coupon, which is worked out on the holding of
                // its own day.
                md.quote += quote;
                aggiungi(ev.mandato, kCausaleCedolaIncassata, g, 0, netto);
                aggiungi(ev.mandato, kCausaleCedolaReinvestita, g, quote, netto);
            }
            break;
        }
        case Evento::Rivalutazione:
        case Evento::Svalutazione: {
            const bool piu = ev.evento == Evento::Rivalutazione;
            // The price is 1 for these products, so units can be changed by an amount of money:
            // 1000 units grow by 25.00 at 2.5% or shrink by 10.00 at 1%. The movement carries the
            // same figure as units and as amount.
            const double importo = arrotonda(md.quote * (piu ? 0.025 : 0.01), 2);
            if (importo <= 0) break;
            md.quote += piu ? importo : -importo;
            aggiungi(ev.mandato, piu ? "012" : "013", g, importo, importo);
            break;
        }
        }
    }
}

void Generatore::scriviCodici(const dao::Database &db)
{
    // Adds the two coupon causals alone. The generated movements also use lower codes, which this
    // step doesn't insert.
    Istruzione causale(db, "INSERT INTO TabCausali (Codice, Descrizione, Segno, Liquidazione, Tipo, Azione) "
                           "VALUES (?,?,?,'N',?,?)");
    causale.esegui({kCausaleCedolaIncassata, "CEDOLA INCASSATA", "-", "P", 11});
    causale.esegui({kCausaleCedolaReinvestita, "CEDOLA REINVESTITA", "+", "V", 2});
    Istruzione cat(
        db, "INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi, Colore) VALUES (?,?,?,?,?)");
    for (const Categoria &c : kCategorie)
        cat.esegui({c.codice, c.totale, c.tipo, c.buoniCattivi, c.colore});
    // Many of these codes are repeated as plain text elsewhere: the groups in kProdottiBase, the
    // activities in preparaClienti, the actions in scriviVisite and scriviAgenda, the path
    // 'EQUILIBRATO' in scriviMandati. The category names in TabTipoEC repeat those of kCategorie.
    // Rename a code in all its places.
    eseguiTutte(
        db,
        {"INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES ('A', 'AZIONARIO'), ('O', "
         "'OBBLIGAZIONARIO'), ('B', 'BILANCIATO'), ('P', 'PREVIDENZA E ASSICURAZIONE'), ('L', 'LIQUIDITA''')",
         // Group colours are drawn as text on white: dark shades (red, blue, green, olive, teal).
         "INSERT INTO ColoriGrp (ColGrp, ColRgb) VALUES ('A', 255), ('O', 16711680), ('B', 32768), ('P', "
         "26214), ('L', 8421376)",
         "INSERT INTO Percorsi (Codice) VALUES ('PRUDENTE'), ('EQUILIBRATO'), ('DINAMICO')",
         "INSERT INTO TabTipiPac (Codice, Descrizione) VALUES (1, 'RATA MENSILE'), (2, 'RATA TRIMESTRALE'), "
         "(3, 'VERSAMENTO INIZ.')",
         "INSERT INTO TabCliRelazioni (Codice, Descrizione) VALUES ('CLI', 'CLIENTE DIRETTO'), ('PRE', "
         "'PRESENTATO DA CLIENTE')",
         "INSERT INTO TabCliRiconoscimenti (Codice, Descrizione) VALUES ('DOC', 'DOCUMENTO'), ('PER', "
         "'CONOSCENZA PERSONALE')",
         "INSERT INTO TabCliReferenze (Codice, Descrizione) VALUES ('AMI', 'AMICO'), ('PAR', 'PARENTE')",
         "INSERT INTO TabCliAttivita (Codice, Descrizione) VALUES ('DIP', 'LAVORATORE DIPENDENTE'), ('PEN', "
         "'PENSIONATO'), ('IMP', 'IMPRENDITORE'), ('LIB', 'LIBERO PROFESSIONISTA')",
         "INSERT INTO TabTipoEC (Codice, Categoria) VALUES ('OBBLIGAZIONARIO', 'OBBLIGAZIONARI EURO'), "
         "('OBBLIGAZIONARIO', 'TITOLI DI STATO'), ('OBBLIGAZIONARIO', 'LIQUIDITA'' E MONETARI')",
         "INSERT INTO TabAzioni (TbaCodice, TbaDescrizione, TbaColore) VALUES ('VIS', 'VISITA PERIODICA', "
         "255), ('TEL', 'TELEFONATA', 16711680), ('REV', 'REVISIONE PORTAFOGLIO', 32768)"});
}

void Generatore::scriviProdotti(const dao::Database &db)
{
    Istruzione ins(
        db, "INSERT INTO TabProdotti (Codice, Descrizione, Finanziaria, Categoria, Gruppo, Moneta, ISIN,"
            " Periodo, TipoPeriodo, AcqInvEff, BuoniCattivi, NoIndici, EmissioneDat, EmissioneImp,"
            " AcquistoDat, AcquistoImp, ScadenzaDat, ScadenzaImp, Tasso, Tassazione, Perc1, Perc2,"
            " PercSpese, Perc3, Perc4) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    // No columns are named, so the values follow the order of the table's columns. A change to
    // that table in the schema has to be matched here; the same holds for the other inserts
    // written this way.
    Istruzione perf(db, "INSERT INTO Performance VALUES (?,?,?,?,?,?,?,0,0)");
    Istruzione indice(db, "INSERT INTO Indici (IndProdotto, IndData, IndValore, IndMoneta, IndValoreMon)"
                          " VALUES (?,?,?,?,?)");
    int posizione = 0;
    for (const Prodotto &pr : m_prodotti) {
        const Categoria &c = kCategorie[pr.categoria];
        const bool titolo = pr.genere == Genere::Titolo;
        ins.esegui({pr.codice,
                    pr.descrizione,
                    "R",
                    c.codice,
                    pr.gruppo,
                    pr.moneta,
                    pr.isin,
                    titolo ? 6 : 0,
                    titolo ? 2 : 0, // six months
                    0,
                    c.buoniCattivi,
                    pr.indicizzato ? 0 : 1,
                    0,
                    0,
                    0,
                    0,
                    titolo ? m_o.dataFine + 6 * 365 : qlonglong(0),
                    titolo ? 100 : 0,
                    pr.tasso,
                    titolo ? 12.5 : 0,
                    0,
                    0,
                    0,
                    0,
                    0});
        // The demo's products carry default limits, so that its personalised clients have some.
        const Limiti l = m_o.demo ? kLimitiCategorie[pr.categoria] : Limiti{0, 0, 0, 0, 0, 0};
        perf.esegui({pr.codice, l.prfMin, l.prfMax, l.alcMin, l.alcMax, l.rendim, l.varian});
        ++m_riepilogo.prodotti;
        // Products that are not priced end here: they have their product and limits rows but none
        // in Indici.
        if (!pr.indicizzato) continue;
        // Besides its prices, each priced product gets one row with date 2, whose IndValore is a
        // running number and not a price. It isn't counted in the summary.
        indice.esegui({pr.codice, 2, ++posizione, pr.moneta, 0});
        for (size_t i = 0; i < m_giorni.size(); ++i) {
            const double mon = pr.prezzi[i];
            // Stores both values: the price in euro at that day's rate and the price as generated.
            // 27.50 dollars at 1.10 become 25.000000.
            indice.esegui({pr.codice, double(m_giorni[i]), arrotonda(mon / cambio(pr.moneta, int(i)), 6),
                           pr.moneta, mon});
            ++m_riepilogo.prezzi;
        }
    }
    Istruzione cmb(db, "INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES (?,?,?)");
    for (const Valuta &v : kValute) {
        const std::vector<double> &serie = m_cambi[v.codice];
        for (size_t i = 0; i < m_giorni.size(); ++i) {
            cmb.esegui({v.codice, double(m_giorni[i]), serie[i]});
            ++m_riepilogo.cambi;
        }
    }
}

void Generatore::scriviClienti(const dao::Database &db)
{
    Istruzione ins(
        db, "INSERT INTO Clienti VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
            "?,?,?,?)");
    for (const Cliente &c : m_clienti) {
        const Localita &l = kLocalita[c.localita];
        const bool societa = c.sesso == "G";
        // The birth date follows from the client code: client 1 is born on 2 February 1941. Years
        // run from 1940 to 1984, and days stop at 28 so that the date exists in every month. A
        // company has 0.
        const double natoIl =
            societa ? 0.0
                    : double(QDate(1899, 12, 30)
                                 .daysTo(QDate(1940 + int(c.codice % 45), 1 + int(c.codice % 12),
                                               1 + int(c.codice % 28))));
        // Three letters of the name, the sex, an X and eleven digits make sixteen characters:
        // BIAFX00000000002 for client 2. A company leaves it blank and carries an eleven-digit
        // number in another column.
        const QString cf =
            societa ? QString(" ")
                    : QString("%1%2X%3").arg(c.ragsoc.left(3), c.sesso).arg(c.codice, 11, 10, QChar('0'));
        // The order of this list must be that of the table's columns. Blank texts are written as a
        // space rather than as an empty string.
        ins.esegui({c.codice,
                    c.ragsoc,
                    " ",
                    QString("%1 %2").arg(kVie[c.codice % 8]).arg(1 + c.codice % 120),
                    l.nome,
                    l.cap,
                    l.provincia,
                    "IT",
                    QString("%1 %2").arg(l.prefisso).arg(400000 + c.codice * 37 % 599999),
                    " ",
                    " ",
                    " ",
                    societa ? QString("%1").arg(c.codice, 11, 10, QChar('0')) : QString(" "),
                    cf.left(16),
                    " ",
                    c.sesso,
                    0,
                    societa ? QString(" ") : QString(l.nome),
                    natoIl,
                    societa ? " " : "C",
                    societa ? QString(" ") : QString("AX%1").arg(c.codice, 7, 10, QChar('0')),
                    societa ? QString(" ") : QString("COMUNE DI %1").arg(l.nome),
                    societa ? QString("          ") : codiceData(m_o.dataFine - 1500 - c.codice % 700),
                    " ",
                    QString(12, ' ') + "S",
                    " ",
                    " ",
                    dao::Value::null(),
                    0,
                    " ",
                    0.0,
                    "CLI",
                    "DOC",
                    c.codice % 3 == 0 ? "AMI" : "PAR",
                    c.attivita,
                    c.abbinamento});
        ++m_riepilogo.clienti;
    }
    // Comes after the loop because the update needs the rows of clients 1 and 2 to exist.
    if (m_o.demo) {
        // The group's members carry its number, as the group screen writes it.
        eseguiTutte(db, {"INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (1, 1), (1, 2)",
                         "INSERT INTO Squadre (Squadra, Cliente) VALUES (1, 1), (1, 2)",
                         "UPDATE Clienti SET CliRagsocEstesa = '1' WHERE CliCodice IN (1, 2)"});
    }
}

void Generatore::scriviMandati(const dao::Database &db)
{
    Istruzione ins(
        db, "INSERT INTO Mandati VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    Istruzione co(
        db, "INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato, CoChiuso) VALUES (?,?,0,' ')");
    Istruzione pac(db, "INSERT INTO MandatiPac VALUES (?,0,1,200,1,1,?)");
    Istruzione fp(db, "INSERT INTO FondiPensione VALUES (?,?,?,?,?,?,?,?,?)");
    // Finds a holder's name by code, since mandates store only the codes.
    QHash<long long, QString> nomi;
    for (const Cliente &c : m_clienti)
        nomi.insert(c.codice, c.ragsoc);
    for (const Mandato &m : m_mandati) {
        const Prodotto &pr = m_prodotti[size_t(m.prodotto)];
        const Mappa mp = mappaDi(pr.genere);
        const qlonglong inizio = m_giorni[size_t(m.inizio)];
        const bool titolo = pr.genere == Genere::Titolo;
        QString contraente = nomi.value(m.titolari.first());
        // For an account this column holds an account number instead of the holder's name; it ends
        // with the last eight digits of the mandate code, so each account differs.
        if (pr.genere == Genere::Conto) contraente = QString("IT60X05428111010000%1").arg(m.codice.right(8));
        // The values follow the order of the table's columns. The coupon is worked out on the
        // units held at the end of the history, so a closed security is written with 0.
        ins.esegui({m.codice,
                    pr.codice,
                    "00",
                    mp.tipo,
                    titolo ? m_o.dataFine + 6 * 365 : qlonglong(0),
                    titolo ? 100.0 : 0.0,
                    titolo ? inizio + 182 : qlonglong(0),
                    titolo ? cedolaSemestrale(m, pr) : 0.0, // the coupon the accrual is counted on
                    titolo ? 6.0 : 0.0,
                    titolo ? 2 : 0, // six months
                    0,
                    pr.isin,
                    0,
                    0.0,
                    inizio,
                    m.importoIniziale,
                    pr.tasso,
                    0.0,
                    titolo ? 12.5 : 0.0,
                    contraente.left(35),
                    pr.genere == Genere::Polizza ? nomi.value(m.titolari.first()) : QString(" "),
                    dao::Value::null(),
                    " ",
                    " ",
                    " ",
                    " ",
                    pr.genere == Genere::Pensione ? "EQUILIBRATO" : " ",
                    " ",
                    mp.codice,
                    m.chiuso ? "S" : " "});
        // One row for each holder, the first included.
        for (long long t : m.titolari)
            co.esegui({m.codice, t});
        if (pr.genere == Genere::Pac) pac.esegui({m.codice, inizio});
        if (pr.genere == Genere::Pensione)
            fp.esegui({m.codice, 9000.0, 3000.0, 4500.0, 6000.0, 150000.0, 50000.0, 75000.0, 100000.0});
        ++m_riepilogo.mandati;
    }
    Istruzione ced(db, "INSERT INTO Cedole VALUES (?,?,?,?,0,?,0,0)");
    for (const Cedola &c : m_cedole)
        ced.esegui(
            {m_mandati[size_t(c.mandato)].codice, m_giorni[size_t(c.giorno)], c.importo, c.spese, c.stato});
    if (!m_o.demo) return;
    // The demo's open securities also show the coupons still to come, half-yearly for two years,
    // following on from the last coupon paid (or the purchase), so that today lies between two.
    for (size_t i = 0; i < m_mandati.size(); ++i) {
        const Mandato &m = m_mandati[i];
        const Prodotto &pr = m_prodotti[size_t(m.prodotto)];
        if (pr.genere != Genere::Titolo || m.chiuso || m.quote <= 0) continue;
        // Starts from the purchase and moves on to the latest coupon of this mandate, so a
        // security that has paid none yet still gets a schedule.
        qlonglong ultima = m_giorni[size_t(m.inizio)];
        for (const Cedola &c : m_cedole)
            if (size_t(c.mandato) == i) ultima = std::max(ultima, qlonglong(m_giorni[size_t(c.giorno)]));
        qlonglong prossima = ultima + 182;
        // Goes on in steps of 182 days until the date is past the end of the data. With the last
        // coupon on day 45000 and the data ending on 45100, the four rows fall on 45182, 45364,
        // 45546 and 45728.
        while (prossima <= m_o.dataFine)
            prossima += 182;
        // Every future coupon has the same amount, based on the units held at the end.
        const double lordo = cedolaSemestrale(m, pr);
        for (int k = 0; k < 4; ++k)
            ced.esegui({m.codice, prossima + k * 182, lordo, 0.0, 1});
    }
}

// Sorts the movements in place and numbers them as it writes. The sort is stable so that movements
// of one day keep their generation order: the outgoing side of a switch before the incoming one, a
// coupon taken out before it is paid back.
void Generatore::scriviMovimenti(const dao::Database &db)
{
    // Real movements are numbered from 1 in date order.
    std::stable_sort(m_movimenti.begin(), m_movimenti.end(),
                     [](const Movimento &a, const Movimento &b) { return a.giorno < b.giorno; });
    QHash<QString, bool> senzaIndice;
    for (const Categoria &c : kCategorie)
        senzaIndice.insert(c.codice, QString(c.tipo) == "S");
    Istruzione ins(db, "INSERT INTO Movimenti VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,' ',?,?,NULL)");
    long long codice = 0;
    for (const Movimento &mv : m_movimenti) {
        const Mandato &md = m_mandati[size_t(mv.mandato)];
        const Prodotto &pr = m_prodotti[size_t(md.prodotto)];
        // The rate of the movement's own day, written beside the amount so that the euro figure
        // can be worked out again from the row.
        const double r = cambio(pr.moneta, mv.giorno);
        const double indiceMon = prezzo(pr, mv.giorno);
        const bool uno = senzaIndice.value(kCategorie[pr.categoria].codice);
        // The euro amount and index as the movement's own save computes them from the other
        // columns, so that confirming an unchanged movement rewrites nothing.
        const bool euro = pr.moneta == QLatin1String("EUR");
        // A euro amount is copied as it is, and another currency is divided by the rate without
        // further rounding: 11000 dollars at 1.10 are 10000 euro.
        const double importo = euro ? mv.importoMon : mv.importoMon / r;
        const double indice = uno ? 1.0 : euro ? indiceMon : indiceMon / r;
        ins.esegui({++codice, md.codice, mv.causale, double(m_giorni[size_t(mv.giorno)]), mv.quote, pr.moneta,
                    mv.importoMon, mv.spese, mv.commissioni, pr.moneta, indiceMon, r, importo, indice,
                    mv.perc1, mv.perc2});
    }
    // The last number given is also the count, because numbering starts at 1 and has no gaps.
    m_riepilogo.movimenti = codice;
}

// Still draws from the random sequence, after all movements are generated, so a change here alters
// the visits but not the histories. Demo figures come from the movements; those of a large book
// are drawn.
void Generatore::scriviVisite(const dao::Database &db)
{
    Istruzione vis(db, "INSERT INTO VisiteN VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    Istruzione ult(db, "UPDATE Clienti SET CliUltimaVisita = ? WHERE CliCodice = ?");
    Istruzione app(db, "INSERT INTO Appuntamenti VALUES (?,?,?,?,'A',' ','N',0,0,' ',1)");
    Istruzione az(db, "INSERT INTO Azioni (AzCliente, AzCodice, AzDelete) VALUES (?,'VIS',' ')");
    const int ultimo = int(m_giorni.size()) - 1;
    for (const Cliente &c : m_clienti) {
        const bool molte = m_o.visitePerCliente > 0 && !m_o.demo;
        // Three attempts in the demo, 0 up to the option's number when many visits are asked for,
        // otherwise 0 to 2.
        const int quante = m_o.demo ? 3 : molte ? m_caso.tra(0, m_o.visitePerCliente) : m_caso.tra(0, 2);
        // Many visits start within the first 21 business days so as to span the history; the
        // others start halfway through it.
        int g = molte ? m_caso.tra(0, 20) : ultimo / 2;
        // Many visits share the history: about as far apart as it allows.
        const int passo = molte ? std::max(2, ultimo / std::max(quante, 1)) : 0;
        // Remains 0 when no visit is written, and the client's last-visit date is then left alone.
        long ultima = 0;
        for (int i = 0; i < quante && g <= ultimo; ++i) {
            const qlonglong giorno = m_giorni[size_t(g)];
            if (m_o.demo) {
                // The demo's visits record what the client's movements give on the day.
                const FigureVisita f = figureAl(c.codice, g);
                // The attempt is used up all the same, so a client who pays in late may end with
                // fewer than three visits.
                if (f.versato <= 0) { // nothing paid in yet: no visit to record
                    g += m_caso.tra(60, 200);
                    continue;
                }
                // What the client has put in less what he has taken out, transfers included.
                // Switches are left out because they only move money between his own mandates.
                const double netto = f.versato + f.trasferitoP - f.prelevato - f.trasferitoN;
                // The gain as a percentage of the net payments: 10500 held against 10000 paid in
                // gives 5. A net of zero or less gives 0, which avoids the division.
                const double assoluto = netto > 0 ? (f.saldo - netto) / netto * 100.0 : 0.0;
                // Years counted from the start of the history at 250 business days each, and at
                // least 1, so that a short period isn't blown up into a large yearly figure.
                const double anni = std::max(1.0, double(g) / 250.0);
                vis.esegui({c.codice, double(giorno), arrotonda(f.versato, 2), arrotonda(f.prelevato, 2),
                            arrotonda(f.trasferitoP, 2), arrotonda(f.trasferitoN, 2), arrotonda(f.saldo, 2),
                            giorno, arrotonda(assoluto, 2), arrotonda(assoluto / anni, 2),
                            i == 0 ? "TUTTO" : " "});
                ultima = giorno;
                g += m_caso.tra(60, 200);
                continue;
            }
            const double versato = 10000.0 * m_caso.tra(1, 30);
            vis.esegui({c.codice, double(giorno), versato, arrotonda(versato * 0.1, 2), 0.0, 0.0,
                        arrotonda(versato * (1.0 + 0.05 * m_caso.normale()), 2), giorno,
                        arrotonda(2.0 + m_caso.normale(), 2), arrotonda(3.0 + m_caso.normale(), 2),
                        i == 0 ? "TUTTO" : " "});
            ultima = giorno;
            // The gap is between half of passo and the whole of it. Eight years, about 2085 days,
            // and 20 visits give a passo of 104 and gaps of 52 to 104. The minimum of 2 for passo
            // keeps the gap at 1 or more, so two visits can't share a day.
            g += molte ? m_caso.tra(passo / 2, passo) : m_caso.tra(60, 200);
        }
        if (ultima > 0) ult.esegui({qlonglong(ultima), c.codice});
        if (m_o.demo) {
            // An appointment at 10:00, the time being a fraction of the day, on a different day
            // for each client: client 1 comes 8 days after the end of the data, client 2 after 9.
            app.esegui({c.codice, double(m_o.dataFine + 7 + c.codice) + 10.0 / 24.0, "VIS",
                        "REVISIONE PORTAFOGLIO"});
            az.esegui({c.codice});
        }
    }
    if (!m_o.demo) return;
    // Periodic visit reasons: every client has some months, the first two this month and the
    // next, so the planner's periodic pane and the visit months show something all year.
    Istruzione modello(db, "INSERT INTO Appuntamenti VALUES (?,?,?,' ','A',' ','N',0,0,' ',0)");
    Istruzione mesi(db, "UPDATE Clienti SET CliVisite = ? WHERE CliCodice = ?");
    const int meseOggi = QDate(1899, 12, 30).addDays(m_o.dataFine).month();
    const QString azioni[] = {"VIS", "TEL", "REV"};
    for (const Cliente &c : m_clienti) {
        // One character for each month, January at position 0, and one more that stays blank.
        QString segnati(13, ' ');
        for (int m = 1; m <= 12; ++m) {
            // The remainder makes January follow December: for month 12 the next is 12 % 12 + 1 =
            // 1.
            const bool vicino = c.codice <= 2 && (m == meseOggi || m == meseOggi % 12 + 1);
            if (!vicino && (c.codice + m) % 4 != 0) continue;
            segnati[m - 1] = 'S';
            // A template is dated the first of its month in 1900, whatever the year of the data:
            // March is day 61. The last value of the row is 0 here and 1 for the real appointments
            // above.
            modello.esegui({c.codice, double(QDate(1899, 12, 30).daysTo(QDate(1900, m, 1))),
                            azioni[(c.codice + m) % 3]});
        }
        mesi.esegui({segnati, c.codice});
    }
}

// Adds up, in euro, what one client has paid, withdrawn and transferred up to a day, and values
// his holdings on that day. A co-held mandate counts in full for each of its holders.
Generatore::FigureVisita Generatore::figureAl(long long cliente, int giorno) const
{
    FigureVisita f;
    // Units are summed again from the movements, because Mandato.quote already holds the final
    // state and not that of an earlier day.
    std::vector<double> quote(m_mandati.size(), 0.0);
    std::vector<bool> suo(m_mandati.size(), false);
    for (size_t m = 0; m < m_mandati.size(); ++m)
        suo[m] = m_mandati[m].titolari.contains(cliente);
    for (const Movimento &mv : m_movimenti) {
        if (mv.giorno > giorno || !suo[size_t(mv.mandato)]) continue;
        const Prodotto &pr = m_prodotti[size_t(m_mandati[size_t(mv.mandato)].prodotto)];
        // Payments are converted at the rate of their own day, while the balance further down uses
        // the price and rate of the day asked for.
        const double euro = mv.importoMon / cambio(pr.moneta, mv.giorno);
        const int n = mv.causale.toInt();
        if (n >= 1 && n <= 3) f.versato += euro;
        if (n >= 4 && n <= 6) f.prelevato += euro;
        if (n == 7) f.trasferitoP += euro;
        if (n == 8) f.trasferitoN += euro;
        const bool entra = (n >= 1 && n <= 3) || n == 7 || n == 9 || n == 11 || n == 12;
        quote[size_t(mv.mandato)] += entra ? mv.quote : -mv.quote;
    }
    for (size_t m = 0; m < m_mandati.size(); ++m) {
        if (!suo[m] || quote[m] <= 0) continue;
        const Prodotto &pr = m_prodotti[size_t(m_mandati[m].prodotto)];
        f.saldo += quote[m] * prezzo(pr, giorno) / cambio(pr.moneta, giorno);
    }
    return f;
}

// The demo's first five clients are personalised as the automatic personalisation does it: each
// mandate still held gets its product's default limits.
void Generatore::scriviPersonalizzazioni(const dao::Database &db)
{
    Istruzione pp(
        db, "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, "
            "PpPercAlcMin, PpPercAlcMax, PpPercRendim, PpPercVarian, PpPercVarInf, PpPercVarSup, "
            "PpData, PpAdeguaMin, PpAdeguaMax, PpOut, PpAdegua) VALUES (?,?,?,?,?,?,?,?,0,0,?,0,0,' ',0)");
    for (const Cliente &c : m_clienti) {
        // Codes equal positions + 1, so this stops after the first five clients of the demo.
        if (c.codice > 5) continue;
        for (const Mandato &m : m_mandati) {
            // Closed or emptied mandates get no limits. A co-held one gets a row for each of its
            // holders among the five.
            if (m.chiuso || m.quote <= 0 || !m.titolari.contains(c.codice)) continue;
            const Limiti &l = kLimitiCategorie[m_prodotti[size_t(m.prodotto)].categoria];
            pp.esegui({c.codice, m.codice, l.prfMin, l.prfMax, l.alcMin, l.alcMax, l.rendim, l.varian,
                       double(m_o.dataFine)});
        }
    }
}

// The balance export places the demo's own products, one row each, where a new table places its
// sample codes (which name products the demo does not have).
void Generatore::scriviEsportazione(const dao::Database &db)
{
    // Clears the rows the new table came with, so that only the demo's products remain in it.
    db.execute("DELETE FROM TabProdExpo");
    Istruzione riga(db, "INSERT INTO TabProdExpo (Codice, Riga, Colonna) VALUES (?,?,26)");
    // Products go on consecutive rows from 8 on, all in column 26: the first on row 8, the
    // eleventh on row 18.
    int r = 8;
    for (const Prodotto &pr : m_prodotti)
        riga.esegui({pr.codice, r++});
}

// Deterministic from the client codes, so that the rest of the book stays as it was without it.
void Generatore::scriviAgenda(const dao::Database &db)
{
    // Also sets the pairing on the client's row, replacing the value written by scriviClienti; the
    // clients must therefore be stored already.
    Istruzione piano(db, "UPDATE Clienti SET CliVisite = ?, CliAbbinamento = ? WHERE CliCodice = ?");
    Istruzione abb(db, "INSERT INTO AbbVisite (Abbinamento, AbbCliente) VALUES (?, ?)");
    Istruzione app(db, "INSERT INTO Appuntamenti VALUES (?,?,?,?,?,?,'N',?,0,' ',?)");
    const QString azioni[] = {"VIS", "TEL", "REV"};
    const QString stati[] = {"A", "A", "A", "S", "C"};
    // The last two digits of the year, for example 24 for 2024. It goes on the templates of every
    // seventh client, and the others carry 0.
    const int anno = QDate(1899, 12, 30).addDays(m_o.dataFine).year() % 100;
    for (const Cliente &c : m_clienti) {
        QString mesi(13, ' ');
        for (int m = 1; m <= 12; ++m) {
            // Leaves three months a year for each client, four apart: client 3 gets January, May
            // and September.
            if ((c.codice + m) % 4 != 0) continue;
            mesi[m - 1] = 'S';
            // One client in five has no template for its months: it is listed without intervention.
            if (c.codice % 5 == 0) continue;
            const double primo = double(QDate(1899, 12, 30).daysTo(QDate(1900, m, 1)));
            app.esegui({c.codice, primo, azioni[(c.codice + m) % 3], " ", "A", " ",
                        c.codice % 7 == 0 ? anno : 0, 0});
            ++m_riepilogo.modelli;
        }
        // Clients 3k+1 .. 3k+3 visited together (pairing k + 1), but for one group in four.
        const long long gruppo = (c.codice - 1) / 3 + 1;
        // Clients 10, 11 and 12 form group 4 and stay unpaired with 0, while clients 1 to 3 share
        // pairing 1. A zero gets no row in AbbVisite.
        const long long abbinamento = gruppo % 4 == 0 ? 0 : gruppo;
        piano.esegui({mesi, abbinamento, c.codice});
        if (abbinamento != 0) abb.esegui({abbinamento, c.codice});
        for (int k = 0; k < 6; ++k) {
            // The remainder spreads the appointments over the 365 days that end with the last day
            // of the data. Client 1 has his first one 327 days before the end and the next 61 days
            // later.
            const long long giorno = m_o.dataFine - 364 + (c.codice * 37 + k * 61) % 365;
            // Hours run from 9 to 17, with half an hour added when the sum is odd: client 1 with k
            // = 0 gives 10/24 + 1/48, that is 10:30.
            const double ora = (9 + (c.codice + k) % 9) / 24.0 + ((c.codice + k) % 2) / 48.0;
            app.esegui({c.codice, double(giorno) + ora, azioni[k % 3], QString("APPUNTAMENTO %1").arg(k + 1),
                        stati[(c.codice + k) % 5], "CONTROLLO", 0, k % 3});
            ++m_riepilogo.appuntamenti;
        }
    }
}

// The steps before the workspace opens each need what the previous one filled: days, then rates
// and prices, then clients, then movements. A failure among them leaves the databases unopened.
RiepilogoLibro Generatore::scrivi(const PercorsiInstallazione &p)
{
    preparaGiorni();
    preparaValute();
    preparaProdotti();
    preparaClienti();
    generaMovimenti();

    // The four files in one workspace, as the program opens them: one transaction covers all.
    dao::Workspace ws;
    ws.open(dao::Role::Dati, p.dbDati());
    const dao::Database db = ws.attach(dao::Role::Work, p.dbWork());
    ws.attach(dao::Role::Visite, p.dbVisite());
    ws.attach(dao::Role::Indici, p.dbIndici());
    // Refuses an archive that already has clients or products, since client codes from 1, product
    // codes from 0001 and movement numbers from 1 would mix with the existing ones.
    if (conta(db, "SELECT COUNT(*) FROM Clienti") > 0 || conta(db, "SELECT COUNT(*) FROM TabProdotti") > 0)
        throw ErroreStrumenti("L'archivio " + p.dbDati() +
                              " contiene già dati: i dati di esempio non vengono caricati");
    // The indices database is shared between operators, so it may hold prices although this
    // operator's own archive is empty. It is checked on its own for that reason.
    if (conta(db, "SELECT COUNT(*) FROM Indici") > 0)
        throw ErroreStrumenti("L'archivio " + p.dbIndici() +
                              " contiene già prezzi: i dati di esempio non vengono caricati");
    // Opened after the checks, so a refusal comes before anything is written.
    dao::Transaction t(ws);
    scriviCodici(db);
    scriviProdotti(db);
    scriviClienti(db);
    scriviMandati(db);
    scriviMovimenti(db);
    scriviVisite(db);
    // The demo is left out because scriviVisite already writes its months and appointments.
    if (m_o.agenda && !m_o.demo) scriviAgenda(db);
    if (m_o.demo) {
        scriviPersonalizzazioni(db);
        scriviEsportazione(db);
    }
    t.commit();
    return m_riepilogo;
}

} // namespace

// The checks run before any file is opened. Database errors are turned into ErroreStrumenti, so
// callers have one kind of error to handle for refusals and failed writes alike.
RiepilogoLibro generaLibro(const PercorsiInstallazione &percorsi, const OpzioniLibro &opzioni)
{
    if (opzioni.clienti < 1 && !opzioni.demo)
        throw ErroreStrumenti("Il numero di clienti deve essere almeno 1");
    if (opzioni.anni < 1 || opzioni.anni > 50)
        throw ErroreStrumenti("Gli anni di storia devono essere da 1 a 50");
    // A negative number of products passes on purpose, as it asks for the automatic choice made in
    // preparaProdotti.
    if (opzioni.prodotti > 100000 || opzioni.mandatiPerCliente < 0 || opzioni.mandatiPerCliente > 1000 ||
        opzioni.anniPianoMensile < 0 || opzioni.anniPianoMensile > 50)
        throw ErroreStrumenti("Prodotti, mandati per cliente o anni dei piani fuori dai limiti");
    try {
        return Generatore(opzioni).scrivi(percorsi);
    } catch (const dao::Error &e) {
        throw ErroreStrumenti(e.text());
    }
}

// The seed is fixed, so the same `oggi` gives the same demo. Another day moves the history and can
// change the number of business days, and with it the draws.
RiepilogoLibro caricaDemo(const PercorsiInstallazione &percorsi, long oggi)
{
    OpzioniLibro o;
    o.demo = true;
    o.seme = 20240611;
    o.dataFine = oggi;
    o.anni = 4;
    return generaLibro(percorsi, o);
}

OpzioniLibro opzioniLibroPesante(quint64 seme)
{
    OpzioniLibro o;
    o.clienti = 2000;
    o.seme = seme;
    o.anni = 8;
    // Counts the base products in, so the catalogue reaches 1000 in total: 989 generated funds
    // beside the 11 fixed ones.
    o.prodotti = 1000 - int(std::size(kProdottiBase));
    // With 2000 clients this makes 20000 mandates.
    o.mandatiPerCliente = 10;
    o.anniPianoMensile = 4;
    o.agenda = true;
    o.visitePerCliente = 20;
    return o;
}

PercorsiInstallazione creaLibroGrande(const QString &cartellaSchema, const QString &cartella, int clienti,
                                      quint64 seme)
{
    OpzioniLibro o;
    o.clienti = clienti;
    o.seme = seme;
    return creaLibroGrande(cartellaSchema, cartella, o);
}

// Creates the databases for an operator called BENCH and then fills them. Creation refuses an
// operator who already has databases, so a second call on the same folder fails. No main INI file
// is written here.
PercorsiInstallazione creaLibroGrande(const QString &cartellaSchema, const QString &cartella,
                                      const OpzioniLibro &opzioni)
{
    const PercorsiInstallazione p = percorsiInstallazione(cartella, "BENCH");
    creaDatabaseOperatore(cartellaSchema, p);
    OpzioniLibro o = opzioni;
    // Turned off whatever the caller passed, because the demo would replace the requested clients
    // and holdings with its fixed ones.
    o.demo = false;
    generaLibro(p, o);
    return p;
}

} // namespace nivaro::tools
