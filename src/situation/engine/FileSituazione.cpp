#include "situation/engine/FileSituazione.h"

#include "platform/sheet/CsvFile.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace nivaro
{

namespace
{

const QString kCrLf = QStringLiteral("\r\n");
const QChar kSeparatore = QLatin1Char(';');

bool carattereAmmesso(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
}

bool soloCifre(const QString &s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

void aggiungiCampi(QString &out, const auto &campi)
{
    for (const auto &campo : campi) {
        out += campo;
        out += kSeparatore;
    }
    out += kCrLf;
}

std::vector<QString> righeDi(const QString &testo)
{
    // CR LF ends a line; a lone CR or LF is taken as an end too, as a text editor would.
    std::vector<QString> righe;
    QString corrente;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (c == u'\r' || c == u'\n') {
            righe.push_back(corrente);
            corrente.clear();
            if (c == u'\r' && i + 1 < testo.size() && testo.at(i + 1) == u'\n') ++i;
        } else {
            corrente += c;
        }
    }
    if (!corrente.isEmpty()) righe.push_back(corrente);
    return righe;
}

// The lines of a text one by one, ended as righeDi ends them, without copying the whole text.
class LettoreRighe
{
  public:
    explicit LettoreRighe(const QString &testo) : m_testo(testo) {}
    bool prossima(QString &riga)
    {
        const qsizetype n = m_testo.size();
        if (m_pos >= n) return false;
        qsizetype fine = m_pos;
        while (fine < n && m_testo.at(fine) != u'\r' && m_testo.at(fine) != u'\n')
            ++fine;
        riga = m_testo.mid(m_pos, fine - m_pos);
        m_pos = fine;
        if (m_pos < n) {
            if (m_testo.at(m_pos) == u'\r' && m_pos + 1 < n && m_testo.at(m_pos + 1) == u'\n') ++m_pos;
            ++m_pos;
        }
        return true;
    }

  private:
    const QString &m_testo;
    qsizetype m_pos = 0;
};

// At most `quanti` fields of a row line, each one read back as it was saved; a line that holds
// fewer gives fewer.
std::vector<QString> celleDi(const QString &riga, int quanti)
{
    std::vector<QString> celle;
    qsizetype da = 0;
    while (int(celle.size()) < quanti) {
        const qsizetype pos = riga.indexOf(kSeparatore, da);
        if (pos < 0) break;
        celle.push_back(TestoLetto(riga.mid(da, pos - da)));
        da = pos + 1;
    }
    return celle;
}

bool rigaVuota(const QString &riga)
{
    return std::all_of(riga.begin(), riga.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

// A text a spreadsheet would not take as it stands, leading apostrophes aside: a formula, or a
// field it would read as quoted (the format has no quoting of its own).
bool daProteggere(const QString &testo)
{
    qsizetype i = 0;
    while (i < testo.size() && testo.at(i) == u'\'')
        ++i;
    const QString nucleo = testo.mid(i);
    return nucleo.startsWith(u'"') || sheet::cellText(nucleo) != nucleo;
}

int numero(const QString &campo)
{
    const double v = vb::Val(campo);
    if (v > 1e9 || v < -1e9) return 0;
    return static_cast<int>(v);
}

// The client's record a heading names after its eight fields; 0 for none (an older file).
long long identitaDi(const QString &campo)
{
    const QString t = vb::Trim(campo);
    bool ok = false;
    const long long v = soloCifre(t) && t.size() <= 18 ? t.toLongLong(&ok) : 0;
    return ok && v > 0 ? v : 0;
}

} // namespace

QString PrefissoSituazione(TipoSituazione tipo)
{
    return tipo == TipoSituazione::Cliente ? QStringLiteral("SxC") : QStringLiteral("SfP");
}

std::optional<TipoSituazione> TipoDaPrefisso(const QString &prefisso)
{
    if (prefisso.compare(QLatin1String("SxC"), Qt::CaseInsensitive) == 0) return TipoSituazione::Cliente;
    if (prefisso.compare(QLatin1String("SfP"), Qt::CaseInsensitive) == 0)
        return TipoSituazione::FondiPensione;
    return std::nullopt;
}

QString MessaggioNienteDaMemorizzare(TipoSituazione tipo)
{
    return tipo == TipoSituazione::Cliente ? QStringLiteral("NESSUN MANDATO DA MEMORIZZARE")
                                           : QStringLiteral("NESSUN FONDO PENSIONE DA MEMORIZZARE");
}

QString MessaggioNomeBreveCompleto()
{
    return QStringLiteral("IL NOME DEL FILE HA AL MASSIMO %1 CARATTERI").arg(kMaxNomeBreve);
}

std::optional<QString> NomeBreveValido(const QString &nomeBreve)
{
    const QString nome = vb::Trim(nomeBreve).toUpper();
    if (nome.size() > kMaxNomeBreve) return std::nullopt;
    if (!std::all_of(nome.begin(), nome.end(), carattereAmmesso)) return std::nullopt;
    return nome;
}

QString CodiceInNomeFile(std::int32_t codCliente)
{
    return vb::Format(static_cast<double>(codCliente), QStringLiteral("000000"));
}

std::optional<QString> NomeFileSituazione(TipoSituazione tipo, std::int32_t codCliente, std::int32_t dataFine,
                                          const QString &nomeBreve)
{
    const std::optional<QString> nome = NomeBreveValido(nomeBreve);
    if (!nome || codCliente <= 0) return std::nullopt;
    return PrefissoSituazione(tipo) + CodiceInNomeFile(codCliente) +
           vb::Format(vb::Date(dataFine), QStringLiteral("yymmdd")) + *nome + QStringLiteral(".csv");
}

namespace
{
// The text on one line of the file, neutralised for a spreadsheet.
QString TestoRiga(const QString &testo)
{
    QString t = sheet::withoutControls(testo, true);
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return daProteggere(t) ? QLatin1Char('\'') + t : t;
}
} // namespace

QString TestoCampo(const QString &testo)
{
    QString t = testo;
    t.replace(kSeparatore, QLatin1Char(','));
    return TestoRiga(t);
}

QString TestoLetto(const QString &campo)
{
    return campo.startsWith(u'\'') && daProteggere(campo.mid(1)) ? campo.mid(1) : campo;
}

QByteArray CodificaSituazione(const SituazioneSalvata &s, int *nonScrivibili)
{
    QString out;
    out += TestoRiga(vb::Trim(s.titolo)) + kCrLf;

    std::vector<QString> campi;
    for (const QString &c : s.testata)
        campi.push_back(TestoCampo(c));
    if (s.identita > 0) campi.push_back(QString::number(s.identita));
    aggiungiCampi(out, campi);

    campi = {QString::number(s.colonne), QString::number(s.colonneFisse)};
    for (int c = 0; c < s.colonne; ++c)
        campi.push_back(
            QString::number(std::size_t(c) < s.larghezze.size() ? s.larghezze[std::size_t(c)] : 0));
    aggiungiCampi(out, campi);

    if (s.allineamenti) {
        campi = {QStringLiteral("#")};
        for (int c = s.colonneFisse; c < s.colonne; ++c) {
            const std::size_t i = std::size_t(c - s.colonneFisse);
            campi.push_back(QString::number(i < s.allineamenti->size() ? (*s.allineamenti)[i] : 0));
        }
        aggiungiCampi(out, campi);
    }

    for (const auto &riga : s.righe) {
        campi.clear();
        for (int c = 0; c < s.colonne; ++c)
            campi.push_back(std::size_t(c) < riga.size() ? TestoCampo(riga[std::size_t(c)]) : QString());
        aggiungiCampi(out, campi);
    }
    return sheet::toCp1252(out, nonScrivibili);
}

RisultatoScrittura ScriviSituazione(const QString &cartella, TipoSituazione tipo, std::int32_t codCliente,
                                    std::int32_t dataFine, const QString &nomeBreve,
                                    const SituazioneSalvata &s)
{
    RisultatoScrittura r;
    // The header row and at least two rows below it, as the grid always has.
    if (s.righe.size() <= 2) {
        r.esito = EsitoFileSituazione::NienteDaMemorizzare;
        return r;
    }
    const std::optional<QString> nome = NomeFileSituazione(tipo, codCliente, dataFine, nomeBreve);
    if (!nome) {
        r.esito = EsitoFileSituazione::NomeNonValido;
        return r;
    }
    r.percorso = QDir(cartella).filePath(*nome);
    if (s.colonne < 1 || s.colonne > kMaxColonneSituazione || s.colonneFisse < 0 ||
        s.colonneFisse > s.colonne) {
        r.esito = EsitoFileSituazione::ErroreScrittura;
        r.errore = QStringLiteral("Griglia non valida");
        return r;
    }
    if (!vb::writeWholeFile(r.percorso, CodificaSituazione(s, &r.nonScrivibili), &r.errore))
        r.esito = EsitoFileSituazione::ErroreScrittura;
    return r;
}

QString EstraiCampo(QString &riga)
{
    const qsizetype pos = riga.indexOf(kSeparatore);
    if (pos < 0) return QString();
    const QString campo = riga.left(pos);
    riga.remove(0, pos + 1);
    return campo;
}

LetturaSituazione DecodificaSituazione(const QByteArray &dati)
{
    LetturaSituazione l;
    SituazioneSalvata &s = l.situazione;
    const QString testo = vb::fromCp1252(dati);
    LettoreRighe righe(testo);
    QString riga;

    if (!righe.prossima(riga)) return l;
    s.titolo = TestoLetto(riga);
    l.titoloLetto = true;

    if (!righe.prossima(riga)) return l;
    for (QString &campo : s.testata)
        campo = TestoLetto(EstraiCampo(riga));
    s.identita = identitaDi(EstraiCampo(riga));
    l.testataLetta = true;

    if (!righe.prossima(riga)) return l;
    const int colonne = numero(EstraiCampo(riga));
    const int fisse = numero(EstraiCampo(riga));
    if (colonne < 1 || colonne > kMaxColonneSituazione || fisse < 0 || fisse >= colonne) return l;
    s.colonne = colonne;
    s.colonneFisse = fisse;
    for (int c = 0; c < colonne; ++c)
        s.larghezze.push_back(std::max(numero(EstraiCampo(riga)), 0));
    l.geometriaLetta = true;

    // Blank lines are no rows: no grid writes one.
    bool altra = righe.prossima(riga);
    while (altra && rigaVuota(riga))
        altra = righe.prossima(riga);
    if (!altra) return l;
    if (riga.startsWith(QLatin1String("#;"))) {
        EstraiCampo(riga);
        std::vector<int> codici;
        for (int c = fisse; c < colonne; ++c)
            codici.push_back(numero(EstraiCampo(riga)));
        s.allineamenti = std::move(codici);
        do
            altra = righe.prossima(riga);
        while (altra && rigaVuota(riga));
        if (!altra) return l;
    }

    // The grid holds every column of every row: the cells are counted as it will.
    const std::int64_t massimoRighe = kMaxCelleSituazione / colonne;
    do {
        if (rigaVuota(riga)) continue;
        if (std::int64_t(s.righe.size()) >= massimoRighe) {
            s.righe.clear();
            l.troppeCelle = true;
            return l;
        }
        s.righe.push_back(celleDi(riga, colonne));
    } while (righe.prossima(riga));
    l.completa = true;
    return l;
}

QString SituazioneSalvata::cella(std::size_t riga, int colonna) const
{
    if (riga >= righe.size() || colonna < 0) return QString();
    const std::vector<QString> &r = righe[riga];
    return std::size_t(colonna) < r.size() ? r[std::size_t(colonna)] : QString();
}

FileSituazioneLetto LeggiFileSituazione(const QString &percorso)
{
    FileSituazioneLetto f;
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) return f;
    f.aperto = true;
    if (file.size() > kMaxByteSituazione) {
        f.troppoGrande = true;
        return f;
    }
    f.lettura = DecodificaSituazione(file.read(kMaxByteSituazione));
    f.troppoGrande = f.lettura.troppeCelle;
    return f;
}

QString MessaggioTroppoGrande(const QString &percorso)
{
    return QStringLiteral("IL FILE \n") + percorso.toUpper() + QStringLiteral("\nE' TROPPO GRANDE!");
}

int AllineamentoSalvato(int codice)
{
    if (codice >= 0 && codice <= 2) return 1;
    if (codice >= 3 && codice <= 5) return 4;
    if (codice == 9) return 1;
    return 7;
}

std::optional<VoceSituazione> VoceDaNomeFile(const QString &nomeFile, TipoSituazione tipo,
                                             std::int32_t codCliente)
{
    const QString nome = vb::Trim(nomeFile).toUpper();
    const QString inizio = PrefissoSituazione(tipo).toUpper() + CodiceInNomeFile(codCliente);
    if (!nome.startsWith(inizio) || !nome.endsWith(QLatin1String(".CSV"))) return std::nullopt;
    const QString resto = nome.mid(inizio.size(), nome.size() - inizio.size() - 4);
    if (resto.size() < 6) return std::nullopt;
    const QString data = resto.left(6);
    if (!soloCifre(data)) return std::nullopt;
    const int mese = data.mid(2, 2).toInt();
    const int giorno = data.mid(4, 2).toInt();
    const int anno = 2000 + data.left(2).toInt();
    if (mese < 1 || mese > 12 || giorno < 1 || giorno > vb::DaysInMonth(anno, mese)) return std::nullopt;
    const QString breve = resto.mid(6);
    if (!NomeBreveValido(breve) || breve.size() != vb::Trim(breve).size()) return std::nullopt;

    VoceSituazione v;
    v.data = data.mid(4, 2) + QLatin1Char('/') + data.mid(2, 2) + QLatin1Char('/') + data.left(2);
    v.nomeBreve = breve;
    v.voce = v.data + QStringLiteral(" - ") + breve;
    return v;
}

namespace
{

// The client code a saved file's heading names; nullopt when the file cannot say.
// The heading line of a saved file; nothing when it cannot be read.
std::optional<QString> TestataDi(const QString &percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Two lines are enough; a heading longer than this is no heading.
    const std::vector<QString> righe = righeDi(vb::fromCp1252(file.read(64 * 1024)));
    if (righe.size() < 2) return std::nullopt;
    return righe[1];
}

std::optional<std::int64_t> CodiceInTestata(const QString &percorso)
{
    std::optional<QString> riga = TestataDi(percorso);
    if (!riga) return std::nullopt;
    const QString codice = vb::Trim(EstraiCampo(*riga));
    if (!soloCifre(codice) || codice.size() > 9) return std::nullopt;
    return codice.toLongLong();
}

// Whether a saved file is of the client `identita`, named `nome`: a file that names a client's
// record is his only when it is that record; an older file, which names none, only when the name it
// was saved under is his (the code alone may have been another client's, deleted since).
bool DelCliente(const QString &percorso, long long identita, const QString &nome)
{
    std::optional<QString> riga = TestataDi(percorso);
    if (!riga) return false;
    std::array<QString, kCampiTestata> campi;
    for (QString &campo : campi)
        campo = TestoLetto(EstraiCampo(*riga));
    const QString campoIdentita = EstraiCampo(*riga);
    const long long suaIdentita = identitaDi(campoIdentita);
    if (suaIdentita > 0) return suaIdentita == identita;
    // A record named in a form that is not one: whose it is cannot be told, and it is nobody's.
    if (!vb::Trim(campoIdentita).isEmpty()) return false;
    return vb::Trim(campi[kTestataNome]).compare(vb::Trim(nome), Qt::CaseInsensitive) == 0;
}

// An older file, whose heading holds the eight fields and nothing after them, names no client's
// record: it is decided once, at its first listing, to be of the client then under its code (the
// name it was saved under may be his old one, or a group's label), and his record is written into
// its heading, so that a rename or a client given the code later changes nothing. Written only
// over the file as it was read; where it cannot be written it is still his. Only a client in the
// book before files named records (`ultimaAnteriore`) can be its: one made since holds a code
// whose older files were another's. False for any other file, which its heading decides.
bool VecchioDelCliente(const QString &percorso, long long identita, long long ultimaAnteriore)
{
    QFile file(percorso);
    if (identita <= 0 || identita > ultimaAnteriore || !file.open(QIODevice::ReadOnly) ||
        file.size() > kMaxByteSituazione)
        return false;
    // The heading is read first: the whole file only for an older one.
    QByteArray dati = file.read(64 * 1024);
    const qsizetype n = dati.size();
    const auto fineRiga = [&](qsizetype da) {
        while (da < n && dati[da] != '\r' && dati[da] != '\n')
            ++da;
        return da;
    };
    const qsizetype fineTitolo = fineRiga(0);
    if (fineTitolo >= n) return false;
    const qsizetype inizio =
        fineTitolo + (dati[fineTitolo] == '\r' && fineTitolo + 1 < n && dati[fineTitolo + 1] == '\n' ? 2 : 1);
    const qsizetype fine = fineRiga(inizio);
    if (fine >= n && !file.atEnd()) return false;
    qsizetype dopoICampi = -1;
    int separatori = 0;
    for (qsizetype i = inizio; i < fine && dopoICampi < 0; ++i)
        if (dati[i] == ';' && ++separatori == kCampiTestata) dopoICampi = i + 1;
    if (dopoICampi < 0 || !dati.mid(dopoICampi, fine - dopoICampi).trimmed().isEmpty()) return false;
    dati += file.readAll();
    file.close();
    QByteArray conIdentita = dati;
    conIdentita.replace(dopoICampi, fine - dopoICampi, QByteArray::number(identita) + ';');
    vb::WholeFile nuovo(percorso);
    if (nuovo.open() && nuovo.write(conIdentita)) {
        QFile ancora(percorso);
        if (ancora.open(QIODevice::ReadOnly) && ancora.readAll() == dati) {
            ancora.close();
            nuovo.commit();
        }
    }
    return true;
}

// Another client whose saved files the name could also be: a code one digit longer that begins
// with this client's, or one digit shorter with which this client's begins. The name alone
// cannot tell the two apart.
std::optional<std::int32_t> AltroCodice(const QString &nomeFile, TipoSituazione tipo, std::int32_t codCliente)
{
    const QString proprio = CodiceInNomeFile(codCliente);
    const QString nome = vb::Trim(nomeFile).toUpper();
    const qsizetype dopo = PrefissoSituazione(tipo).size() + proprio.size();
    if (nome.size() > dopo && nome.at(dopo).isDigit() && codCliente <= 99999999) {
        const std::int32_t lungo = codCliente * 10 + nome.at(dopo).digitValue();
        if (CodiceInNomeFile(lungo) == proprio + nome.at(dopo) && VoceDaNomeFile(nomeFile, tipo, lungo))
            return lungo;
    }
    const std::int32_t corto = codCliente / 10;
    if (corto > 0 && CodiceInNomeFile(corto) + proprio.back() == proprio &&
        VoceDaNomeFile(nomeFile, tipo, corto))
        return corto;
    return std::nullopt;
}
} // namespace

std::vector<VoceSituazione> ElencaSituazioni(const QString &cartella, TipoSituazione tipo,
                                             std::int32_t codCliente, const ClienteSituazioni &cliente)
{
    std::vector<VoceSituazione> voci = ElencaSituazioni(cartella, tipo, codCliente);
    std::erase_if(voci, [&cliente](const VoceSituazione &v) {
        return !VecchioDelCliente(v.percorso, cliente.identita, cliente.ultimaAnteriore) &&
               !DelCliente(v.percorso, cliente.identita, cliente.nome);
    });
    return voci;
}

std::vector<VoceSituazione> ElencaSituazioni(const QString &cartella, TipoSituazione tipo,
                                             std::int32_t codCliente)
{
    std::vector<VoceSituazione> voci;
    if (codCliente <= 0) return voci;
    const QDir dir(cartella);
    QStringList nomi = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    std::sort(nomi.begin(), nomi.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) > 0; });
    for (const QString &nome : nomi) {
        std::optional<VoceSituazione> v = VoceDaNomeFile(nome, tipo, codCliente);
        if (!v) continue;
        v->percorso = dir.filePath(nome);
        // The whole code must match: where the name could be another client's too, the heading
        // names the client.
        if (const auto altro = AltroCodice(nome, tipo, codCliente))
            if (CodiceInTestata(v->percorso) == *altro) continue;
        voci.push_back(std::move(*v));
    }
    return voci;
}

QString DomandaEliminazione(const VoceSituazione &voce)
{
    return QStringLiteral("CONFERMI LA CANCELLAZIONE DELLO STORICO\n\n              '") +
           vb::Trim(voce.nomeBreve) + QStringLiteral("'  del  ") + voce.voce.left(8);
}

} // namespace nivaro
