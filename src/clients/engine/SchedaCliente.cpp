/*
 * Carries one client between the current-client globals, the box texts of the screen and a row of
 * Clienti. SchedaDalRecord fills the boxes from the globals, RecordDallaScheda takes them back,
 * and ScriviRigaCliente copies the globals into the open row; edits therefore reach the table only
 * if the record is refreshed from the boxes first. The box index ties it together: kCaselle, txt
 * and both conversions must agree on it. The remaining functions keep no state and serve the plan
 * of visits, the client codes, the pick lists and the arrow keys.
 */
#include "clients/engine/SchedaCliente.h"

#include "common/Date.h"
#include "data/ClienteCorrente.h"
#include "data/CreazioneClienti.h"
#include "data/GlobaliDati.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

namespace nivaro::clienti
{

namespace
{

constexpr TipoCampo M = TipoCampo::Maiuscole;
constexpr TipoCampo C = TipoCampo::Cifre;

// The position in this table is the box index, so an entry added or moved in the middle shifts
// every index used below. A missing entry would still compile and leave a null label at the end.
// An empty label continues the box before it, as with 14, 15 and 16, the day, month and year of
// birth. The fifth value is the list number; picker boxes pass -1 there to reach the table name.
const CasellaCliente kCaselle[kCaselleRecord] = {
    // The code box takes the nine digits codes reach.
    {"Codice", 9, C, Ricerca::Clienti},
    {"Cod. Fiscale", 16, M, Ricerca::Nessuna},
    {"Part. IVA", 11, C, Ricerca::Nessuna},
    {"Rag. Sociale", 35, M, Ricerca::Nessuna},
    {"", 6, M, Ricerca::Nessuna},
    {"Indirizzo", 35, M, Ricerca::Nessuna},
    {"Sesso", 1, M, Ricerca::Lista, 2},
    {"C.A.P.", 5, C, Ricerca::Localita},
    {"Localita'-  Prv.", 35, M, Ricerca::Localita},
    {"", 2, M, Ricerca::Tabella, -1, "TabProvincie"},
    {"Stato", 3, M, Ricerca::Lista, 1},
    {"", 2, M, Ricerca::Lista, 3},
    {"Telefono", 14, M, Ricerca::Nessuna},
    {"Nato a", 35, M, Ricerca::Localita},
    {"il", 2, M, Ricerca::Nessuna},
    {"", 2, M, Ricerca::Nessuna},
    {"", 4, M, Ricerca::Nessuna},
    {"Documento", 15, M, Ricerca::Nessuna},
    {"", 1, M, Ricerca::Lista, 0},
    {"Rilasc.", 35, M, Ricerca::Nessuna},
    {"il", 10, M, Ricerca::Nessuna},
    {"Conto Corrente", 30, M, Ricerca::Nessuna},
    {"Ultima visita", 2, M, Ricerca::Nessuna},
    {"", 2, M, Ricerca::Nessuna},
    {"", 4, M, Ricerca::Nessuna},
    {"ora di visita", 5, M, Ricerca::Nessuna},
    {"Telefoni:", 15, M, Ricerca::Nessuna},
    {"", 15, M, Ricerca::Nessuna},
    {"Fax", 15, M, Ricerca::Nessuna},
    {"Relazioni", 3, M, Ricerca::Tabella, -1, "TabCliRelazioni"},
    {"Riconoscim.", 3, M, Ricerca::Tabella, -1, "TabCliRiconoscimenti"},
    {"Referenze", 3, M, Ricerca::Tabella, -1, "TabCliReferenze"},
    {"Attività", 3, M, Ricerca::Tabella, -1, "TabCliAttivita"},
    {"Profilo rischio", 1, M, Ricerca::Nessuna},
    {"Data effetto", 2, C, Ricerca::Nessuna},
    {"", 2, C, Ricerca::Nessuna},
    {"", 4, C, Ricerca::Nessuna},
    {"Buoni/Cattivi", 40, M, Ricerca::Nessuna},
};

QString pulito(const QString &s)
{
    return vb::Trim(s);
}

// A date's day, month and year boxes; empty boxes for no date.
void dataInCaselle(SchedaCliente &s, int prima, vb::Date data, bool presente)
{
    // `prima` is the index of the day box, with month and year in the next two: 14 covers boxes 14
    // to 16.
    for (int k = 0; k < 3; ++k)
        s.txt[std::size_t(prima + k)].clear();
    if (!presente) return;
    s.txt[std::size_t(prima)] = TestoGiorno(data);
    s.txt[std::size_t(prima + 1)] = TestoMese(data);
    s.txt[std::size_t(prima + 2)] = TestoAnno(data);
}

// The way back from dataInCaselle: the same three neighbouring boxes, read as one day number.
std::int32_t dataDaCaselle(const SchedaCliente &s, int prima)
{
    return GiornoDaTripla(s.txt[std::size_t(prima)], s.txt[std::size_t(prima + 1)],
                          s.txt[std::size_t(prima + 2)]);
}

// The blank rule of the stored texts: trimmed, one blank for nothing.
dao::Value testoRiga(const QString &s)
{
    // The trim in SchedaDalRecord turns the stored blank back into an empty box.
    const QString t = vb::Trim(s);
    return dao::Value(t.isEmpty() ? QStringLiteral(" ") : t);
}

} // namespace

const CasellaCliente &Casella(int i)
{
    // `i` is not checked: the month boxes, from 38 on, have no entry here.
    return kCaselle[i];
}

const QStringList &VociLista(int n)
{
    // Built at the first call and kept, so the returned reference stays valid. The order of the
    // four lists is what the `lista` numbers in kCaselle refer to, and each entry starts with its
    // code because VoceLista compares the first characters.
    static const QStringList voci[4] = {
        {QStringLiteral("C =Carta d'identità"), QStringLiteral("P =Patente"), QStringLiteral("E =Passaporto"),
         QStringLiteral("A =Porto d'armi"), QStringLiteral("T =Tessera postale"),
         QStringLiteral("B =Tessera pubblica amm.ne"), QStringLiteral("N =Certificato di nascita")},
        {QStringLiteral("IT =Italia"), QStringLiteral("AT =Austria"), QStringLiteral("BE =Belgio"),
         QStringLiteral("DK =Danimarca"), QStringLiteral("FR =Francia"), QStringLiteral("DE =Germania"),
         QStringLiteral("GB =Gran Bretagna"), QStringLiteral("GR =Grecia"), QStringLiteral("LU =Lussemburgo"),
         QStringLiteral("NL =Olanda"), QStringLiteral("ES =Spagna"), QStringLiteral("US =Stati Uniti"),
         QStringLiteral("CH =Svizzera")},
        {QStringLiteral("F=Femmina"), QStringLiteral("M=Maschio"), QStringLiteral("G=Persona Giuridica"),
         QStringLiteral("S=Squadra"), QStringLiteral("X=Prova")},
        {QStringLiteral("D "), QStringLiteral("IB"), QStringLiteral("P ")},
    };
    return voci[n];
}

int PosizioneEta(int eta)
{
    // 50 gives 1 and 75 gives 26; 49 and 76 both give 0, the blank entry.
    return eta >= 50 && eta <= 75 ? eta - 49 : 0;
}

int EtaDaPosizione(int posizione)
{
    // Undoes PosizioneEta for 50 to 75 only. Any other age is shown as position 0 and comes back
    // as 49 after a load and a save.
    return posizione + 49;
}

SchedaCliente SchedaDalRecord(const std::function<QString(const QString &, const QString &)> &descrizione)
{
    SchedaCliente s;
    auto &t = s.txt;
    t[0] = QString::number(gCodCliente);
    t[1] = pulito(gCliCodiceFiscale);
    t[2] = pulito(gCliPartitaIva);
    t[3] = pulito(gCliRagsoc);
    t[4] = pulito(gCliRagsocEstesa);
    t[5] = pulito(gCliIndirizzo);
    t[6] = pulito(gCliSesso);
    t[7] = pulito(gCliCap);
    t[8] = pulito(gCliLocalita);
    t[9] = pulito(gCliProvincia);
    t[10] = pulito(gCliNazione);
    // Box 11 is passed over: no field of the record fills it, and RecordDallaScheda does not read
    // it.
    t[12] = pulito(gCliTelefono);
    t[13] = pulito(gCliNatoA);
    dataInCaselle(s, 14, gCliNatoIl, gCliNatoIl.day() != 0);
    t[17] = pulito(gCliDocumento);
    t[18] = pulito(gCliDocumTipo);
    t[19] = pulito(gCliDocRilascA);
    t[20] = pulito(gCliDocRilascIl);
    t[21] = pulito(gCliContoCo);
    // The last visit is kept as a plain day number, so its absence shows as a value below 1, where
    // the other dates are tested by their day.
    dataInCaselle(s, 22, vb::Date(gCliUltimaVisita), gCliUltimaVisita >= 1);
    t[25] = pulito(gCliOraVisita);
    t[26] = pulito(gCliTelefono1);
    t[27] = pulito(gCliTelefono2);
    t[28] = pulito(gCliTelefono3);
    t[29] = pulito(gCliRelazione);
    t[30] = pulito(gCliRiconosci);
    t[31] = pulito(gCliReferenze);
    t[32] = pulito(gCliAttivita);
    t[33] = pulito(gCliRischio);
    dataInCaselle(s, 34, gCliRischioData, gCliRischioData.day() != 0);
    t[37] = pulito(gCliNote);
    // Derived from the sex for display. RecordDallaScheda does not read this flag back: what
    // counts on saving is the text of box 6.
    s.finto = gCliSesso == "X";
    // Any mark that is not blank sets the flag, while RecordDallaScheda writes it back as "A".
    s.agevolazione = !pulito(gCliAgevolazione).isEmpty();
    s.chiuso = gCliCategoria == "ZZZZZ";
    s.posizioneEta = PosizioneEta(gCliEta);
    s.abbinamento = QString::number(gCliAbbinamento);
    // Description i belongs to box 29 + i and to table i of kTabelleCliente, so the two orders
    // must stay equal. Without a lookup function the descriptions are left empty.
    for (int i = 0; i < 4; ++i)
        s.descrizioni[std::size_t(i)] =
            descrizione ? vb::Trim(descrizione(kTabelleCliente[std::size_t(i)], t[std::size_t(29 + i)]))
                        : QString();
    return s;
}

void RecordDallaScheda(const SchedaCliente &s, const QString &piano)
{
    const auto &t = s.txt;
    // A text that is no code becomes 0, just like an empty box. A caller that must tell the two
    // apart has to ask CodiceDigitato itself beforehand.
    gCodCliente = CodiceDigitato(t[0]).value_or(0);
    gCliCodiceFiscale = t[1];
    gCliPartitaIva = t[2];
    gCliRagsoc = t[3];
    gCliRagsocEstesa = t[4];
    // Must follow the two assignments above, because the name is composed from the record's fields
    // and not from the boxes.
    gNomeCliente = NomeCliente(gCliRagsoc, gCliRagsocEstesa);
    gCliIndirizzo = t[5];
    gCliSesso = t[6];
    gCliCap = t[7];
    gCliLocalita = t[8];
    gCliProvincia = t[9];
    gCliNazione = t[10];
    gCliTelefono = t[12];
    gCliNatoA = t[13];
    gCliNatoIl = vb::Date(dataDaCaselle(s, 14));
    gCliDocumento = t[17];
    gCliDocumTipo = t[18];
    gCliDocRilascA = t[19];
    gCliDocRilascIl = t[20];
    gCliContoCo = t[21];
    gCliUltimaVisita = dataDaCaselle(s, 22);
    gCliOraVisita = t[25];
    gCliTelefono1 = t[26];
    gCliTelefono2 = t[27];
    gCliTelefono3 = t[28];
    gCliRelazione = t[29];
    gCliRiconosci = t[30];
    gCliReferenze = t[31];
    gCliAttivita = t[32];
    gCliRischio = t[33];
    gCliRischioData = vb::Date(dataDaCaselle(s, 34));
    gCliNote = t[37];
    gCliAgevolazione = s.agevolazione ? QStringLiteral("A") : QStringLiteral(" ");
    // Positions 0 to 26 give 49 to 75, which fit the byte.
    gCliEta = static_cast<std::uint8_t>(EtaDaPosizione(s.posizioneEta));
    const QString abbinamento = vb::Trim(s.abbinamento);
    // A label that is not a number leaves no pairing: 0 is stored in the record.
    gCliAbbinamento = vb::IsNumeric(abbinamento) ? vb::ValOrZero<std::int32_t>(abbinamento) : 0;
    // Here the category carries only the closed flag: "ZZZZZ" or empty, and the empty one reaches
    // the row as a single blank.
    gCliCategoria = s.chiuso ? QStringLiteral("ZZZZZ") : QString();
    gCliVisite = piano;
}

void ScriviRigaCliente(dao::Recordset &rs)
{
    // Sets fields only: the caller opens the row for adding or editing beforehand and completes it
    // afterwards. CliCodice is not among the fields, so a new row needs its code from the caller.
    auto metti = [&rs](const char *campo, const dao::Value &v) { rs.setField(QLatin1String(campo), v); };
    metti("CliRagsoc", testoRiga(gCliRagsoc));
    metti("CliRagsocEstesa", testoRiga(gCliRagsocEstesa));
    metti("CliIndirizzo", testoRiga(gCliIndirizzo));
    metti("CliLocalita", testoRiga(gCliLocalita));
    metti("CliCap", testoRiga(gCliCap));
    metti("CliProvincia", testoRiga(gCliProvincia));
    metti("CliNazione", testoRiga(gCliNazione));
    metti("CliTelefono", testoRiga(gCliTelefono));
    metti("CliTelefono1", testoRiga(gCliTelefono1));
    metti("CliTelefono2", testoRiga(gCliTelefono2));
    metti("CliTelefono3", testoRiga(gCliTelefono3));
    metti("CliPartitaIva", testoRiga(gCliPartitaIva));
    metti("CliCodiceFiscale", testoRiga(gCliCodiceFiscale));
    metti("CliAgevolazione", testoRiga(gCliAgevolazione));
    // Passed without testoRiga, here and for the other fixed-width fields, so that their filler
    // blanks are not trimmed away.
    metti("CliSesso", dao::Value(gCliSesso.text()));
    metti("CliUltimaVisita", dao::Value(gCliUltimaVisita));
    metti("CliNatoA", testoRiga(gCliNatoA));
    metti("CliNatoIl", dao::Value(gCliNatoIl));
    metti("CliDocumTipo", dao::Value(gCliDocumTipo.text()));
    metti("CliDocumento", testoRiga(gCliDocumento));
    metti("CliDocRilascA", testoRiga(gCliDocRilascA));
    metti("CliDocRilascIl", dao::Value(gCliDocRilascIl.text()));
    metti("CliContoCo", testoRiga(gCliContoCo));
    metti("CliVisite", dao::Value(gCliVisite.text()));
    metti("CliOraVisita", testoRiga(gCliOraVisita));
    metti("CliCategoria", testoRiga(gCliCategoria));
    metti("CliNote", testoRiga(gCliNote));
    metti("CliEta", dao::Value(static_cast<int>(gCliEta)));
    metti("CliRischio", dao::Value(gCliRischio.text()));
    metti("CliRischioData", dao::Value(gCliRischioData));
    metti("CliRelazione", testoRiga(gCliRelazione));
    metti("CliRiconosci", testoRiga(gCliRiconosci));
    metti("CliReferenze", testoRiga(gCliReferenze));
    metti("CliAttivita", testoRiga(gCliAttivita));
}

QString PianoVisite(const std::array<bool, 12> &mesi, bool perSalvare)
{
    QString piano;
    for (bool m : mesi)
        piano += m ? QLatin1Char('S') : QLatin1Char(' ');
    // The plan is 13 characters long on every path. January alone gives "S" and twelve blanks; no
    // month gives twelve blanks and "S" when saving, thirteen blanks otherwise.
    if (perSalvare && vb::Trim(piano).isEmpty()) return piano + QLatin1Char('S');
    return piano + QLatin1Char(' ');
}

std::optional<std::int32_t> CodiceDigitato(const QString &testo)
{
    const QString t = vb::Trim(testo);
    if (t.isEmpty()) return 0;
    // Digits only: "1e9", "-5" or "12,5" are no code, whatever number they read as.
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    // The upper limit refuses 999999999 and longer numbers, and keeps the result within the 32
    // bits of the cast below.
    const std::optional<long long> codice = vb::ValWhole(t, 0, kUltimoCodiceDigitato);
    if (!codice) return std::nullopt;
    return static_cast<std::int32_t>(*codice);
}

std::optional<std::int32_t> ProssimoCodiceCliente(const dao::Database &dati)
{
    // The condition keeps reserved codes out of the maximum; with one of them counted, the next
    // code would start from the reserved range.
    dao::Recordset rs =
        dati.openRecordset(QStringLiteral("SELECT MAX(CliCodice) AS Ultimo FROM Clienti WHERE CliCodice < ?"),
                           dao::RecordsetType::Snapshot, {dao::Value(kTettoDuplicati)});
    const vb::Variant ultimo = rs.eof() ? vb::Variant() : rs.field(QStringLiteral("Ultimo"));
    rs.close();
    // MAX over no rows still returns one row, holding Null, so this is the empty table and the
    // first code is 1.
    if (ultimo.isNull()) return 1;
    // The sum is made in 64 bits, so it cannot overflow before the limit is tested. A highest code
    // of 999999996 gives 999999997, the last one allowed; 999999997 gives nothing.
    const long long prossimo = vb::CheckedCast<std::int32_t>(vb::CDbl(ultimo)) + 1LL;
    if (prossimo > kUltimoCodiceNuovo) return std::nullopt;
    return static_cast<std::int32_t>(prossimo);
}

int VoceLista(const QStringList &voci, const QString &testo, int lunghezza)
{
    const QString t = vb::Trim(testo);
    if (t.isEmpty()) return -1;
    // Whole codes are tried over the full list before beginnings, or an earlier entry could win by
    // its first letter. Among the nations with length 2, "DE" finds Germania at 5, while "D"
    // equals no code and falls to the second pass, which stops at Danimarca, 3. Both passes
    // respect case.
    for (int k = 0; k < voci.size(); ++k)
        if (vb::Trim(voci[k].left(lunghezza)) == t) return k;
    for (int k = 0; k < voci.size(); ++k)
        if (voci[k].startsWith(t)) return k;
    return -1;
}

int CasellaVicina(int da, bool avanti, const std::function<bool(int)> &raggiungibile)
{
    int i = da;
    // At most one full turn: a ring with no reachable box stays where it was.
    for (int giro = 0; giro < kCaselleScheda; ++giro) {
        // The ring is 1 to 49. The code box 0 can be a starting point but is never reached:
        // forward from 49 leads to 1, back from 0 or 1 leads to 49.
        if (avanti)
            i = i >= kUltimaCasella ? 1 : i + 1;
        else
            i = i <= 1 ? kUltimaCasella : i - 1;
        // `raggiungibile` must be set, as calling an empty std::function throws. With 49 refused,
        // going forward from 48 tries 49, then 1.
        if (raggiungibile(i)) return i;
    }
    return da;
}

} // namespace nivaro::clienti
