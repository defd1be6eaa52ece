#pragma once
// The risk classes of a client or of his group: the movements behind the situation (and the other
// members') gathered into MovCliBC, the units of each mandate rebuilt and valued at the end date,
// the values added up per class 1 to 9, and the three risk groups' amounts, weights and ranking
// written into BuoniCattivi. It touches no widget: what the panel must change comes back.
#include "common/ParametriProgramma.h"
#include "platform/dao/Dao.h"
#include "situation/engine/StatoSituazione.h"
#include "situation/engine/VisitaCliente.h"
#include "statements/engine/FormStampe.h"
#include "statements/engine/RegoleEstratto.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nivaro
{

// The value of one mandate's units at the end date and where it goes, shared by the risk-class
// computation and the risk-class movements print.
struct ValutazioneClassi {
    dao::Database dati; // TabMultiPartner, TabCategorie, Mandati
    std::int32_t dataFine = 0;
    QString codEuro = QStringLiteral("EUR");
    std::function<double(const QString &prodotto, std::int32_t data)> indice;
    std::function<double(const QString &moneta, std::int32_t data)> cambio;
};

using FunzioneIndice = std::function<double(const QString &prodotto, std::int32_t data)>;
using FunzioneCambio = std::function<double(const QString &moneta, std::int32_t data)>;

// The valuation at `dataFine`; a lookup not given reads the operational database's indices (opened
// once into `indici`, which the caller closes) or rates.
ValutazioneClassi ValutazioneDati(const dao::Database &dati, std::int32_t dataFine,
                                  const ParametriProgramma &parametri, const FunzioneIndice &indice,
                                  const FunzioneCambio &cambio, std::optional<dao::Recordset> &indici);

// The members of a group in the order the group query returns them.
std::vector<std::int32_t> MembriGruppo(const dao::Database &dati, std::int32_t gruppo);
// The same with each member's record (rowid) as read with the group; 0 for a member without one.
struct MembroLetto {
    std::int32_t codice = 0;
    long long riga = 0;
};
std::vector<MembroLetto> MembriGruppoLetti(const dao::Database &dati, std::int32_t gruppo);

// The units rounded to three decimals valued at the index of the end date, divided by the rate
// when the currency is not the euro and the rate is above 0, rounded to cents; 0 when the units
// come to 0.000 or less.
double ValoreQuote(const ValutazioneClassi &v, const QString &prodotto, const QString &moneta, double quote);

// `aggiungi(classe, importo)` for the class of a product's value: the whole for a class 1 to 8
// (and 0), or with class 9 each TabMultiPartner share, its percentage taken in single precision,
// rounded to three decimals, to its category's class. A class outside 0 to 9 raises
// vb::RuntimeError 9.
void RipartisciClasse(const ValutazioneClassi &v, const QString &prodotto, int classe, double importo,
                      const std::function<void(int classe, double importo)> &aggiungi);

// Class amounts, index 0 collecting what counts nowhere.
using ImportiClassi = std::array<double, 10>;

// One BuoniCattivi row as the computation leaves it, before the print's own fields.
struct RigaBuoniCattivi {
    ImportiClassi classi{}; // 8 and 9 the typed amounts
    double saldoFisso = 0, saldoVaria = 0, saldoTotale = 0;
    std::array<double, 4> pesi{};   // slots 1 to 3
    std::array<QString, 4> lettere; // slots 1 to 3: "O", "A", "P" or " "
};

// The fixed-income, equity and total amounts, the weights and their ranking for the classes and
// the panel's options (class 8 already the typed amount).
RigaBuoniCattivi RigaGruppiRischio(const ImportiClassi &classi, const OpzioniBuoniCattivi &opzioni);

// The four levels of the print's pyramid: 1 class 1 and policies, 2 class 2 and the part of class 3
// up to the first typed amount, 3 equity, 4 the rest of class 3; by level and by slot from 1.
struct Piramide {
    double saldo = 0; // the ticked groups, class 3 whole
    std::array<double, 5> totali{}, percentuali{};
    bool classificata = false;    // the total above 0: the slots below are set
    std::array<double, 5> pesi{}; // slot 4 the largest percentage
    std::array<int, 5> livelli{}; // the level in each slot
};
Piramide CalcolaPiramide(const ImportiClassi &classi, const OpzioniBuoniCattivi &opzioni);

// The print's fields of row `numero`: the pyramid, the totals' titles and the row's own variant
// (rows 1 to 3 one slot each, rows 4 to 6 the marks a six-row pyramid report reads).
void ScriviCampiPiramide(dao::Recordset &riga, int numero, const RigaBuoniCattivi &valori,
                         const Piramide &piramide, const OpzioniBuoniCattivi &opzioni);

// The letters of the risk-class report's name for the panel's options; `totaliAzzerati` when the
// computation cleared the two totals.
VariantiBuonCatt VariantiReportBuonCatt(const OpzioniBuoniCattivi &opzioni, bool totaliAzzerati);

// The movements whose copy in MovCliBC lies after `dataFine` get it in MovDataBc, in one
// transaction: the next differential print tells them as reported. Only a movement still as its
// copy holds it is stamped: one deleted and another written under its code is not the one printed. The
// message to show when it failed, nothing changed.
std::optional<QString> MarcaMovimentiRiportati(const dao::Database &work, const QString &tabMovimenti,
                                               std::int32_t dataFine);

struct RichiestaBuoniCattivi {
    dao::Database dati; // operational database (Squadre, Mandati, Cointestatari, the indices)
    dao::Database work; // MovCliBC, BuoniCattivi, PrtTesta, and the situation's work table
    QString tabMovimenti = QStringLiteral("Movimenti");
    QString tabMovTemp = QStringLiteral("MovCliente"); // the situation's movement work table
    std::int32_t dataInizioCopia = 0;                  // the start of the situation's own copy
    QString tipoEC;                                    // the situation's statement type
    OpzioniBuoniCattivi opzioni;
    bool stampa = false;
    QString nomeBC5 = QStringLiteral("RASBANK"); // the notes 5 and 6 as the settings give them
    QString nomeBC6 = QStringLiteral("ST. VAL. A SCAD.");
    int righe = 1;     // RighePiramide
    QStringList testa; // with print: TCampo1 to TCampo16 of the PrtTesta heading row
    std::int32_t oggi = 0;
    ParametriProgramma parametri = ParametriPredefiniti();
    // Both default to the operational database's own tables.
    std::function<double(const QString &prodotto, std::int32_t data)> indice;
    std::function<double(const QString &moneta, std::int32_t data)> cambio;
    // With print and a visit pending: records the visit of each member (or of the client), with
    // his record (rowid) as the computation read the group (0 for the client alone: the screen's).
    std::function<void(std::int32_t cliente, long long riga)> registraVisita;
    // The print's own fields of row `numero` (1 based), before it is saved.
    std::function<void(dao::Recordset &riga, int numero, const RigaBuoniCattivi &valori)> campiStampa;
};

struct EsitoBuoniCattivi {
    enum class Fine {
        Pulizia,         // BuoniCattivi or PrtTesta could not be emptied
        Generazione,     // MovCliBC could not be emptied or filled
        Membro,          // a member's movements could not be copied
        NessunMovimento, // no movement of a classed product: no row
        Aggiornamento,   // the walk or the writing failed: BuoniCattivi left empty
        Completa,
    };
    Fine fine = Fine::Completa;
    QString messaggio;         // the box to show, "" for none
    QString titolo;            // its title: "" for none, else the program's " -ERRORE" title
    bool spuntaGruppi = false; // chkPar(1) to chkPar(3) to be ticked
    bool azzeraTotali = false; // chkSiTot and chk2Tot to be cleared
    QString codici;            // ClaCodici
    int righe = 0;             // rows written
    RigaBuoniCattivi valori;   // what the rows carry
    bool riuscito() const { return fine == Fine::Completa || fine == Fine::NessunMovimento; }
};

// Group number and client from the situation; the situation's work table is copied, never
// changed. The process-wide work table and client are not touched.
EsitoBuoniCattivi CalcolaBuoniCattivi(const RichiestaBuoniCattivi &r, const StatoSituazione &sit);

// The visit of `membro` recorded from the situation of `base.cliente`: the client shown keeps the
// situation's figures, another member gets his own rate, totals and closing balance. It goes on the
// member's record `riga` (as the group was read) only.
EsitoVisita RegistraVisitaMembro(DatiVisita base, std::int32_t membro, long long riga);

// 6 when printing through Reportman is on (`gesStampe` not 0) and the pyramid's ".rep" file
// `nomeModulo` (cut before ".RPT") is in the operator's folder or the common one; else 1.
int RighePiramide(double gesStampe, const QString &nomeModulo, const QString &cartellaOperatore,
                  const QString &cartellaComune);

} // namespace nivaro
