#pragma once
// The filling of the client situation's positions grid, without widgets: from the valuation rows
// in MovimentiFinti and the column codes to a table of cells (mandate rows grouped by product group
// and category, category header and percentage rows, separators, category subtotals, class totals
// and the grand total), with the sums the prints read and the slices of the category pies. Every
// figure comes from the numbers, never from a cell's text.
#include "common/Formati.h"
#include "platform/dao/Database.h"
#include "situation/engine/Spicchi.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nivaro
{

// The marks of a mandate: notes "=", kind "c"/"*"/"d"/"p", closed "X"; a blank for none.
struct SegniMandato {
    QString note = QStringLiteral(" ");
    QString tipo = QStringLiteral(" ");
    QString chiuso = QStringLiteral(" ");
    bool das = false;
    bool pac = false;
};

// Reads the marks of a mandate from Mandati and MandatiPac; a mandate not found is closed.
SegniMandato LeggiSegniMandato(const dao::Database &dati, const QString &mandato);

// Splits the text of a mandate cell (the code and its three marks): the marks and the code.
struct CodiceMandatoSeparato {
    QString mandato;
    SegniMandato segni;
};
CodiceMandatoSeparato SeparaCodiceMandato(const QString &cella);

// The first movement date of a mandate as "dd/mm/yy"; " " when it has none.
QString DataInizioMandato(const dao::Database &dati, const QString &tabMovimenti, const QString &mandato);

// The co-holding mark of a mandate for a client: ".I" held in another's name, ".M" another
// client's mandate held in this client's name, ".E" when the holders cannot be read, else "".
QString SegnoCointestazione(const dao::Database &dati, const QString &mandato, std::int32_t cliente);

// The description of a product group from TabGruppi; "" when it is not there or cannot be read.
QString DescrizioneGruppo(const dao::Database &dati, const QString &gruppo);

// The slot of a mandate in the accrued-coupon lists (parallel lists, grown by one when the
// mandate has none; an empty slot is taken first).
std::size_t IndiceRateoMandato(std::vector<QString> &mandatiRateo, std::vector<std::int32_t> &movimentiRateo,
                               const QString &mandato);

struct SubtotaleCategoria {
    QString categoria;
    QString classe = QStringLiteral("0");
    QString gruppo = QStringLiteral(" ");
    double versatoLordo = 0, versatoNetto = 0;
    double prelevatoLordo = 0, prelevatoNetto = 0;
    double trasfPiuLordo = 0, trasfPiuNetto = 0;
    double trasfMenoLordo = 0, trasfMenoNetto = 0;
    double effettivo = 0;
    double saldo = 0;
    double saldoIniziale = 0;
    double investito = 0; // by the gross/net mode, written by TotalizzaClasse
};

struct ClasseTotale {
    QString classe;
    double saldo = 0;
    double investito = 0;
    double baseAss = 0;
    double percAssoluta = 0;
    double percTir = 0;
};

// Running totals of the class being written (as the last class left them after a fill).
struct TotaliClasseCorrente {
    double versatoLordo = 0, versatoNetto = 0;
    double prelevato = 0, trasfPiu = 0, trasfMeno = 0; // by the gross/net mode
    double plusMinus = 0;
    double saldoIniziale = 0;
};

struct TotaliGenerali {
    double trasfPiuLordo = 0, trasfMenoLordo = 0, trasfPiuNetto = 0, trasfMenoNetto = 0;
    double versatoLordo = 0, versatoNetto = 0;
    double investitoLordo = 0, investitoNetto = 0;
    double prelevato = 0; // by the gross/net mode
    double percAssoluta = 0, percTir = 0;
};

struct TotaleGruppo {
    QString gruppo;
    double versatoNetto = 0, versatoLordo = 0;
    double trasfPiuLordo = 0, trasfMenoLordo = 0, trasfPiuNetto = 0, trasfMenoNetto = 0;
    double investito = 0;
    double saldo = 0;
};

// The invested capital of each subtotal of class k and the class figures, by the gross/net mode;
// the grand totals' paid-in, invested and withdrawn grow by the class's.
void TotalizzaClasse(std::vector<SubtotaleCategoria> &subtotali, ClasseTotale &classe, bool lordo,
                     TotaliClasseCorrente &corrente, TotaliGenerali &generali);
// One entry per product group (entry 0 up to numeroGruppi), summing its subtotals.
std::vector<TotaleGruppo> TotalizzaGruppi(const std::vector<SubtotaleCategoria> &subtotali, int numeroGruppi);

// The cells of a separator row, one per grid column (kind 0 before the subtotals, 1 before the
// grand total).
struct PosizioniColonne {
    int progressivo = -1;
    int mandato = -1;
    int descrizione = -1;
    int categoria = -1;
};
PosizioniColonne PosizioniDaCodici(const QString &codiciGriglia);
std::vector<QString> RigaSeparatore(int tipo, int colonne, const PosizioniColonne &pos, int pesoIEoGen,
                                    int lenColDescrizione);

enum class TipoRigaGriglia {
    Mandato,
    Categoria,   // the category header before its mandates
    Percentuale, // the category's shares of invested capital and balance after them
    Separatore,
    Subtotale,
    Vuota, // between two class blocks
    TotaleClasse,
    TotaleGenerale,
};

struct CellaGriglia {
    QString testo;
    bool sinistra = false;               // left-centred, else right-centred
    std::optional<double> valore;        // the number the text shows, for readers other than the eye
    std::optional<std::uint32_t> colore; // text colour (red + 256 green + 65536 blue); none: the grid's
    std::optional<std::uint32_t> sfondo;
    bool grassetto = false;
};

struct RigaGriglia {
    TipoRigaGriglia tipo = TipoRigaGriglia::Mandato;
    QString mandato; // mandate rows: the trimmed code
    std::vector<CellaGriglia> celle;
};

struct OpzioniGriglia {
    dao::Database dati; // operational database (every table reachable from it)
    dao::Database work; // work database: MovimentiFinti
    QString tabMovimenti = QStringLiteral("Movimenti");
    std::int32_t cliente = 0; // the current client, for the co-holding marks
    std::int32_t dataFine = 0;
    double saldoTotale = 0; // balance of the valuation rows with risk class above "0"
    double saldoInizialeTotale = 0;
    bool lordo = false;
    int pesi = 0;       // MettiCatPesi: not 0 leaves out the category header and percentage rows
    int pesoIEoGen = 0; // not 0: subtotal weights on the balance, else on the invested capital
    int lenColDescrizione = 33;
    // The percentages on the invested capital ("I") while below percMax, the products shown with
    // their first payment date (vitaRiv), the indices' format and decimals, the display currency.
    ParametriProgramma parametri = ParametriPredefiniti();
    QString codiciColonne = QStringLiteral("00010203040506070809101112131415161718");
    // The current mandate and its marks as the screen holds them: a first row on the same
    // mandate keeps them without a new reading.
    QString codMandato;
    SegniMandato segni;
    // Reads a mandate's marks; LeggiSegniMandato when not given.
    std::function<SegniMandato(const QString &)> segniMandato;
    // The rate of return of a subtotal (kind 0 category, 1 total class, 3 portfolio); 0 when not given.
    std::function<double(const QString &codice, const QString &gruppo, int tipo)> tirSubtotale;
};

struct RisultatoGriglia {
    std::vector<RigaGriglia> righe; // below the header row, from grid row 1
    bool vuota = true;              // no valuation row: the grid stays hidden
    std::optional<QString> errore;  // a database error: no row is shown, the message is
    int rigaFinePosizioni = 1;      // grid row of the first separator
    int numeroGruppi = 0;
    bool trovatoMarriage = false;
    std::vector<SubtotaleCategoria> subtotali;
    std::vector<ClasseTotale> classi;
    TotaliClasseCorrente totaliClasseCorrente;
    TotaliGenerali totaliGenerali;
    std::vector<TotaleGruppo> totaliGruppo;
    std::vector<ClasseTorta> classiTorta;
    Torte torte;
    // The mandate of the last row and its marks (the screen's current mandate after the fill).
    QString codMandato;
    SegniMandato segni;
};

RisultatoGriglia RiempiGriglia(const OpzioniGriglia &o);

// CercaSubtotale: the index of the subtotal with this category and group; -1 when none.
int CercaSubtotale(const std::vector<SubtotaleCategoria> &subtotali, const QString &categoria,
                   const QString &gruppo);

} // namespace nivaro
