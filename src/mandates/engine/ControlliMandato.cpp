/*
 * Judges what is typed in the mandate form box by box and returns an error number that leads both
 * to a message and to the box to go back to. ControllaCampo picks the check from the box number;
 * the name and client lookups come in as callbacks, so no widget is touched here.
 * PrimoNumeroErrato and PrimaDataErrata run the same number and date checks again over the whole
 * form, limited to changed boxes. The form passed in is the shared state: lookups write names into
 * it, and reading a product records its code there and may copy its data.
 */
#include "mandates/engine/ControlliMandato.h"

#include "common/Date.h"
#include "common/SubRoutines.h"
#include "data/LettoriCampi.h"
#include "mandates/engine/ComandiMandato.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

#include <cmath>

namespace nivaro
{

namespace
{

// A plan row's box: the row and the place in it (0 amount, 1 interval, 2 day, 3 month, 4 year).
bool CasellaPiano(int i, int &posto)
{
    // Ten rows of five boxes: box 45 gives (45 - 33) % 5 = 2, the day of the third row. Outside 33
    // to 82 `posto` keeps its old value, so read it only after a true result.
    if (i < 33 || i > 82) return false;
    posto = (i - 33) % 5;
    return true;
}

bool ControllaGiorno(const QString &t)
{
    // Val reads a blank as 0, so an empty day passes. 31 passes whatever the month; the real
    // calendar is left to ControllaData at the year box.
    return vb::Val(t) <= 31;
}

bool ControllaMese(const QString &t)
{
    return vb::Val(t) <= 12;
}

// The triple ending at the year box: no date ("00/00/0000", blank) or a valid one.
bool ControllaData(const ModuloMandato &m, int anno)
{
    const QString &g = m.txt(anno - 2), &me = m.txt(anno - 1), &a = m.txt(anno);
    // Three blank boxes join to "//". A half-filled triple matches neither form of "no date" and
    // has to convert to a day number above 0.
    const QString d = g.trimmed() + QLatin1Char('/') + me.trimmed() + QLatin1Char('/') + a.trimmed();
    if (d == QLatin1String("00/00/0000") || d == QLatin1String("//")) return true;
    return GiornoDaTripla(g, me, a) > 0;
}

// A number read from a part of the text: its value when it is a number, else 0.
double NumeroParte(const QString &t)
{
    // IsNumeric comes first because Val alone would take the leading digits of a mixed text:
    // "12A45" must count as 0, not 12.
    return vb::IsNumeric(t) ? vb::Val(t) : 0;
}

EsitoCampo Errore(int n)
{
    return {n, 0};
}

// A client code typed to fetch a name (2, 26, 28).
EsitoCampo CodiceCliente(ModuloMandato &m, int i, const RicercheControlli &r, int casellaNome, int errore,
                         int fuoco, bool svuotaCodice)
{
    const QString t = m.txt(i).trimmed();
    const double codice = vb::Val(t);
    // Zero, a blank or a code beyond 32 bits passes without a lookup. The upper bound must stay
    // ahead of the cast, as converting a double that does not fit an int32 is undefined.
    if (codice <= 0 || codice > 2147483647.0) return {};
    const std::optional<QString> nome = r.nomeCliente(static_cast<std::int32_t>(codice));
    if (!nome) return Errore(errore);
    m.txt(casellaNome) = nome->trimmed();
    // In 26 and 28 the code only serves to fetch the name and is emptied once it has; box 2 keeps
    // its code.
    if (svuotaCodice) m.txt(i).clear();
    return {0, fuoco};
}

// The name search of the contractor or the insured person: any outcome passes.
EsitoCampo NomeLibero(ModuloMandato &m, int i, const StatoControlli &s, const RicercheControlli &r)
{
    const QString t = m.txt(i).trimmed();
    // A name left as it was when the box got the focus is not searched again, so passing through
    // the box does not repeat the search.
    if (t.isEmpty() || t == s.valorePrecedente) return {};
    const EsitoNome e = r.cercaNome(i, t);
    if (e.scelto) return {0, i + 2};
    // Several matches with none taken hold the focus here. With no match the typed name stays as
    // free text, and the focus goes where the user moved it.
    return {0, e.trovati >= 2 ? i : 0};
}

} // namespace

bool LeggiProdotto(ModuloMandato &m, ProdottoMandato &prodotto, const dao::Database &dati)
{
    const QString t = m.txt(1).trimmed();
    auto nessuno = [&prodotto] {
        prodotto.descrizione.clear();
        prodotto.rischio.clear();
        prodotto.datiProdotto = false;
    };
    if (t.isEmpty()) {
        nessuno();
        return true;
    }
    const QString codice = vb::IsNumeric(t) ? ZeriSinistra(vb::Variant(t), 4) : t;
    if (codice == m.ultimoProdotto) return true;
    const auto riga = dati.firstRow(
        QStringLiteral("SELECT Descrizione, BuoniCattivi, rowid FROM TabProdotti WHERE Codice = ?"),
        {codice});
    if (!riga) {
        nessuno();
        return false;
    }
    // Recorded only once the row is found, so an unknown code is queried again at the next check.
    m.ultimoProdotto = codice;
    m.identitaUltimoProdotto = static_cast<long long>((*riga)[2].toDouble());
    prodotto.rischio = vb::CStr(campi::numero((*riga)[1])).left(1);
    prodotto.descrizione = campi::testo((*riga)[0]).trimmed();
    prodotto.datiProdotto = true;
    CopiaDatiProdotto(m, dati, m.txt(5));
    return true;
}

EsitoCampo ControllaCampo(ModuloMandato &m, int i, const StatoControlli &s, ProdottoMandato &prodotto,
                          const dao::Database &dati, const RicercheControlli &ricerche)
{
    const QString t = m.txt(i).trimmed();
    int posto = 0;
    switch (i) {
    case 1:
        return LeggiProdotto(m, prodotto, dati) ? EsitoCampo{} : Errore(1);
    case 2:
        if (t.isEmpty()) {
            m.txt(2).clear();
            return {};
        }
        // Text that is not a number passes without a lookup, although Val would read a client code
        // 12 out of "12A".
        if (!vb::IsNumeric(t)) return {};
        return CodiceCliente(m, 2, ricerche, 3, 2, 4, false);
    case 3: {
        if (t.isEmpty()) return {};
        // Unlike the contractor and insured names, this one must belong to a client: no match is
        // an error. Several matches move on to box 4 if one was taken, else stay in 3.
        const EsitoNome e = ricerche.cercaNome(3, t);
        if (e.trovati == 0) return Errore(3);
        if (e.trovati == 1) return {};
        return {0, e.scelto ? 4 : 3};
    }
    case 5:
    case 10:
    case 16:
    case 21:
        return ControllaGiorno(t) ? EsitoCampo{} : Errore(i);
    case 6:
    case 11:
    case 17:
    case 22:
        return ControllaMese(t) ? EsitoCampo{} : Errore(i);
    case 7:
    case 12:
    case 18:
    case 23:
        return ControllaData(m, i) ? EsitoCampo{} : Errore(i);
    case 25:
        // Box 25 has two uses: an IBAN, whose errors are 91 to 96 instead of the box number, or
        // the contractor's name.
        if (s.contoCorrente) {
            const int e = ControllaIban(t);
            return e ? Errore(e) : EsitoCampo{};
        }
        return NomeLibero(m, 25, s, ricerche);
    case 27:
        if (s.contoCorrente) return {};
        return NomeLibero(m, 27, s, ricerche);
    case 26:
    case 28:
        // The name box is the one before the code: 26 fills 25 and goes on to 27, 28 fills 27 and
        // goes on to 29.
        return CodiceCliente(m, i, ricerche, i - 1, i, i + 1, true);
    default:
        break;
    }
    if (i == 9) return ControllaNumeroMandato(m, 9) ? Errore(9) : EsitoCampo{};
    if (i == 8 || i == 13 || i == 14 || i == 15 || i == 19 || i == 20 || i == 24)
        return ControllaNumeroMandato(m, i) ? Errore(i) : EsitoCampo{};
    // Place 1, the interval, has no check and falls through to the pass below.
    if (CasellaPiano(i, posto)) {
        if (posto == 0) return ControllaNumeroMandato(m, i) ? Errore(i) : EsitoCampo{};
        if (posto == 2) return ControllaGiorno(t) ? EsitoCampo{} : Errore(i);
        if (posto == 3) return ControllaMese(t) ? EsitoCampo{} : Errore(i);
        if (posto == 4) return ControllaData(m, i) ? EsitoCampo{} : Errore(i);
    }
    return {};
}

int ControllaNumeroMandato(const ModuloMandato &m, int casella)
{
    const QString t = m.txt(casella).trimmed();
    if (t.isEmpty()) return 0;
    double v = 0;
    // The whole text must convert, so digits followed by letters are refused here instead of being
    // cut short as Val would do.
    if (!vb::TryCDbl(t, v)) return casella;
    if (casella == 14 || casella == 15) return v >= 0 && v <= 100 ? 0 : casella;
    // The coupon period: whole units, as many as its four digits hold.
    if (casella == 9) return v >= 0 && v <= 9999 && v == std::floor(v) ? 0 : casella;
    return v >= 0 && vb::SaneAmount(v) ? 0 : casella;
}

int PrimoNumeroErrato(const ModuloMandato &m)
{
    // The order of the list decides which error is reported: box 9 is tested after these, so with
    // 9 and 24 both wrong the result is 24.
    for (int i : {8, 13, 14, 15, 19, 20, 24})
        if (m.cambiata({i}))
            if (const int e = ControllaNumeroMandato(m, i)) return e;
    // Box 9 of a current account is its balance movement, shown and never typed.
    if (m.tipoMand.datoSelezionato() != kTipoContoCorrente && m.cambiata({9}))
        if (const int e = ControllaNumeroMandato(m, 9)) return e;
    if (m.tipoMand.datoSelezionato() != ModuloMandato::kTipoPac) return 0;
    for (int r = 0; r < ModuloMandato::kRighePac; ++r)
        if (m.cambiata({ModuloMandato::casellaImporto(r)}))
            if (const int e = ControllaNumeroMandato(m, ModuloMandato::casellaImporto(r))) return e;
    return 0;
}

int PrimaDataErrata(const ModuloMandato &m)
{
    // Each number is a year box standing for its triple: 7 covers 5, 6 and 7. A change in one of
    // the three is enough to judge the whole date again.
    for (int anno : {7, 12, 18, 23})
        if (m.cambiata({anno - 2, anno - 1, anno}) && !ControllaData(m, anno)) return anno;
    for (int r = 0; r < ModuloMandato::kRighePac; ++r) {
        // Two boxes after the day comes the year, the same layout CasellaPiano decodes as places 2
        // and 4.
        const int anno = ModuloMandato::casellaGiorno(r) + 2;
        if (m.tipoPac[static_cast<std::size_t>(r)].datoSelezionato() >= 1 &&
            m.cambiata({anno - 2, anno - 1, anno}) && !ControllaData(m, anno))
            return anno;
    }
    return 0;
}

// Goes through the text from left to right and returns the first part that fails, so a blank text
// gives 91, as does a lower-case "it".
int ControllaIban(const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.left(2) != QLatin1String("IT")) return 91;
    if (NumeroParte(t.mid(2, 2)) == 0) return 92;
    // The size test keeps at() inside the text; the null character used for a short one sorts
    // below 'A' and gives 93.
    const QChar cin = t.size() > 4 ? t.at(4) : QChar();
    if (cin < QLatin1Char('A') || cin > QLatin1Char('Z')) return 93;
    if (NumeroParte(t.mid(5, 5)) == 0) return 94;
    if (NumeroParte(t.mid(10, 5)) == 0) return 95;
    // Tested last, so a short text is reported by its first missing part: "IT12A12345" gives 95,
    // and 96 appears only when the first 15 characters pass.
    if (t.size() < 27) return 96;
    return 0;
}

QString MessaggioErrore(int errore)
{
    int posto = 0;
    // Plan errors carry their box number, 33 to 82, which meets neither the fixed cases below nor
    // the IBAN range. An interval box finds no case and gets an empty text.
    if (CasellaPiano(errore, posto)) {
        if (posto == 2) return QStringLiteral("GIORNO INIZIO PERIODO ERRATO");
        if (posto == 3) return QStringLiteral("MESE INIZIO PERIODO ERRATO");
        if (posto == 4) return QStringLiteral("DATA INIZIO PERIODO ERRATA");
        if (posto == 0) return QStringLiteral("IMPORTO PRELIEVO ERRATO");
    }
    switch (errore) {
    case 8:
        return QStringLiteral("PREZZO EMISSIONE ERRATO");
    case 9:
        return QStringLiteral("PERIODO ERRATO");
    case 13:
        return QStringLiteral("PREZZO ACQUISTO ERRATO");
    case 14:
        return QStringLiteral("TASSO DI INTERESSE ERRATO");
    case 15:
        return QStringLiteral("TASSAZIONE ERRATA");
    case 19:
        return QStringLiteral("PREZZO RATA ERRATO");
    case 20:
        return QStringLiteral("COMMISSIONI ERRATE");
    case 24:
        return QStringLiteral("PREZZO SCADENZA ERRATO");
    case 1:
        return QStringLiteral("PRODOTTO NON CODIFICATO");
    case 2:
        return QStringLiteral("CODICE MARRIAGE INESISTENTE");
    case 3:
        return QStringLiteral("MARRIAGE NON CODIFICATO");
    case 5:
        return QStringLiteral("GIORNO EMISSIONE ERRATO");
    case 6:
        return QStringLiteral("MESE EMISSIONE ERRATO");
    case 7:
        return QStringLiteral("DATA EMISSIONE ERRATA");
    case 10:
        return QStringLiteral("GIORNO ACQUISTO ERRATO");
    case 11:
        return QStringLiteral("MESE ACQUISTO ERRATO");
    case 12:
        return QStringLiteral("DATA ACQUISTO ERRATA");
    case 16:
        return QStringLiteral("GIORNO PAG. RATA ERRATO");
    case 17:
        return QStringLiteral("MESE PAG. RATA ERRATO");
    case 18:
        return QStringLiteral("DATA PAG. RATA ERRATA");
    case 21:
        return QStringLiteral("GIORNO SCADENZA ERRATO");
    case 22:
        return QStringLiteral("MESE SCADENZA ERRATO");
    case 23:
        return QStringLiteral("DATA SCADENZA ERRATA");
    case 26:
        return QStringLiteral("CODICE CONTRAENTE INESISTENTE");
    case 28:
        return QStringLiteral("CODICE ASSICURATO INESISTENTE");
    case 91:
        return QStringLiteral("CODICE NAZIONE ERRATO");
    case 92:
        return QStringLiteral("NUMERI DI CONTROLLO ERRATI");
    case 93:
        return QStringLiteral("CODICE CIN ERRATO");
    case 94:
        return QStringLiteral("CODICE ABI ERRATO");
    case 95:
        return QStringLiteral("CODICE  CAB ERRATO");
    case 96:
        return QStringLiteral("CODICE IBAN NON DI 27 CARATTERI");
    default:
        return QString();
    }
}

int CasellaErrore(int errore)
{
    int posto = 0;
    if (errore >= 91 && errore <= 96) return 25;
    // A wrong date may lie in any of its three boxes, so the focus returns to the first: 7 goes to
    // 5, and in the plan 37 goes to 35.
    if (errore == 7 || errore == 12 || errore == 18 || errore == 23) return errore - 2;
    if (CasellaPiano(errore, posto) && posto == 4) return errore - 2;
    return errore;
}

QString CalcolaImportoRata(const ModuloMandato &m)
{
    // Box 14 is a percentage of the price in box 13: 1000 at 4.5 gives 45, shown with two
    // decimals.
    const double v = NumeroCasella(m.txt(14)) * NumeroCasella(m.txt(13)) / 100;
    return v > 0 ? vb::Format(v, QStringLiteral("#,###,###,##0.00")) : QString();
}

int CampoSuccessivo(int i, const std::function<bool(int)> &puoFuoco)
{
    int j = i;
    // The step limit ends the search even when `i` lies outside the ring: from 0 it tries each box
    // once, never meets `i` again, and returns 0 if none can take the focus.
    for (int passi = 0; passi < ModuloMandato::kCaselle; ++passi) {
        j = j >= ModuloMandato::kCaselle ? 1 : j + 1;
        if (j == i || puoFuoco(j)) return j;
    }
    return i;
}

int CampoPrecedente(int i, const std::function<bool(int)> &puoFuoco)
{
    int j = i;
    for (int passi = 0; passi < ModuloMandato::kCaselle; ++passi) {
        // The mirror of CampoSuccessivo: box 1, or a start below it, wraps to the last box.
        j = j <= 1 ? ModuloMandato::kCaselle : j - 1;
        if (j == i || puoFuoco(j)) return j;
    }
    return i;
}

} // namespace nivaro
