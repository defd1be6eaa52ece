#pragma once
// The list of clients by last visit as the screen lays it out: caption, columns, the order of a
// sort, the figures cell of a visit, and the period typed in six boxes with its checks.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace nivaro::visite
{

struct OpzioniElenco {
    bool nonVisitati = false;
    bool chiusi = false;
    bool indirizzo = false, cap = false, localita = false; // columns shown in the visited list
    bool ass = false, tir = false;                         // pieces shown in a figures column
    bool saldoAttuale = false;
    int gruppi = 1; // the visit groups of UltVisite
};

enum AllineamentoColonna { AllineaPredefinito = 0, AllineaCentro = 4, AllineaDestraCentro = 7 };

struct ColonnaElenco {
    QString titolo;
    int larghezza = 0; // twips; 1 for a column not shown
    int allineamento = AllineaPredefinito;
};

QString TitoloElenco(const OpzioniElenco &o);

// 2N + 7 columns in the visited list, 6 in the not-visited one: code, name, address, CAP,
// locality, then a date and a figures column per visit group, the count and the balance.
std::vector<ColonnaElenco> ColonneElenco(const OpzioniElenco &o);

// The first columns whose width the user may keep from a saved layout; the others are set anew.
inline constexpr int kColonneConLayout = 5;

// The ORDER BY clause (blank included in front, empty for a column that does not sort) for the
// grid column `colonna` and the direction.
QString OrdineElenco(const OpzioniElenco &o, int colonna, bool crescente);

// Whether a heading click on the column sorts: the first six columns and the last two.
bool ColonnaOrdinabile(int colonna, int colonne);

// The figures cell of one visit: the balance in 14 characters, then the % ASS and the % TIR in 8
// each when shown; zero and negative values keep their place.
QString CellaCifre(const OpzioniElenco &o, double saldo, double ass, double tir);

// The six period boxes: day, month and year of the from-date, then of the to-date.
using CasellePeriodo = std::array<QString, 6>;

struct Periodo {
    std::int32_t dal = 0; // 0 when the "Dal" boxes form no date
    std::int32_t al = 0;  // today when the "al" boxes form no date
};

Periodo LeggiPeriodo(const CasellePeriodo &caselle, std::int32_t oggi);

// The date the boxes of date i (0 from-date, 1 to-date) form, when they form one.
std::optional<std::int32_t> DataCaselle(const CasellePeriodo &caselle, int i);

// 0 when box `indice` (1 to 6) passes its check, otherwise `indice`.
int ControllaCampo(const CasellePeriodo &caselle, int indice);
// The message of a wrong box (1 to 6).
QString MessaggioCampo(int indice);
// The box the focus goes back to: a wrong date goes to its day box.
int CampoDopoErrore(int indice);

// The previous and the next box of the ring 1 to 6; 0 stays 0.
int CampoPrecedente(int indice);
int CampoSuccessivo(int indice);

} // namespace nivaro::visite
