#pragma once
#include "platform/vb/Date.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QLineEdit;

namespace nivaro
{

// The clock read by the date picker and by the periods; tests replace it. An empty function
// restores the system clock.
using Orologio = std::function<vb::Date()>;
void ImpostaOrologio(Orologio orologio);
vb::Date OraCorrente();
vb::Date Oggi();

// The first movement date of the current client for a statement type; nullopt when there is no
// current client. The boxes' own choice reads it from the movements.
using FontePrimoMovimento = std::function<std::optional<vb::Date>(int tipoEstratto)>;

// A date as the three texts of a day/month/year triple.
struct TriplaData {
    QString giorno;
    QString mese;
    QString anno;
    bool operator==(const TriplaData &) const = default;
};
TriplaData TriplaDi(vb::Date data);
// The triple as "day/month/year", each text trimmed.
QString TestoTripla(const TriplaData &tripla);
// The triple (each text trimmed) read as a date, day first; nullopt when it does not form one.
std::optional<std::int32_t> GiornoDiTripla(const TriplaData &tripla);
// The same, 0 when it does not form one.
double DataDiTripla(const TriplaData &tripla);

// Period presets of the date picker.
enum TipoPeriodo : int {
    kAperturaRapporto = 0,
    kUltimi12Mesi = 1,
    kDalPrimoGennaio = 2,
    kAnno = 3,
    kRangeDate = 4,
    kDalRicordato = 5,
    kDataPersonalizza = 6,
    kDataSemplice = -99,
};

// Everything the preset needs, read by the caller from the process-wide values and the INI file.
struct RichiestaPeriodo {
    int tipo = 0;                // gTipoPeriodo
    int anno = 0;                // gAnnoPeriodo
    vb::Date dataScelta;         // gDataScelta
    bool dataSceltaFine = false; // the picked date is the end of the period
    long dataFine = 0;           // end date given by the caller; below 1 = none
    TriplaData da;               // the from-triple as it stands
    TriplaData a;                // the to-triple as it stands
    QString dateRicordate;       // key Date
    QString dataDefaultTmp;      // key DataDefaultTmp
    QString dataDefault;         // key DataDefault
    QString dataRendim;          // gDataRendim
    int tipoEstratto = 99;
    FontePrimoMovimento primoMovimento;
    vb::Date oggi;
};

struct EsitoPeriodo {
    TriplaData da;
    TriplaData a;
    bool abilitati = false; // the six boxes are open for typing
    vb::Date dataScelta;    // the new gDataScelta
};

EsitoPeriodo CalcolaPeriodo(const RichiestaPeriodo &richiesta);

// A remembered-date index as the INI file holds it (DataDefaultTmp, DataDefault): blank or not a
// number reads 0; a number too large either way reads as the largest one of its sign.
long IndiceRicordato(const QString &testo);

// The remembered start date for preset 5 out of key Date and the selected index; nullopt when
// none of the entries up to the index is a date.
std::optional<vb::Date> DataRicordata(const QString &dateRicordate, long indice);

// Fills the from and to triples from gTipoPeriodo after the date picker closed, locks them
// (except for a free range or a plain date) and sets gDataScelta.
void ImpostaPeriodo(QLineEdit *daGiorno, QLineEdit *daMese, QLineEdit *daAnno, QLineEdit *aGiorno,
                    QLineEdit *aMese, QLineEdit *aAnno, int dataSceltaFine, long dataFine,
                    int tipoEstratto = 99);

} // namespace nivaro
