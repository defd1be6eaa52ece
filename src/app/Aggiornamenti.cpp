/*
 * Checks whether a web page announces a newer version of a program, and downloads and checksums
 * files. VerificaVersione runs the check: it gets pages only through the LettorePagine it is
 * given, then has RigaDelProgramma read the announced version and RigheNovita the news lines.
 * Pages are searched as plain text for markers, not parsed as HTML. LeggiPaginaWeb and ScaricaUrl
 * share one blocking GET, Scarica. ScaricaUrl compares no checksum: ImprontaCorrisponde is a
 * separate call on the saved file.
 */
#include "app/Aggiornamenti.h"

#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/WholeFile.h"

#include <QCryptographicHash>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace nivaro
{

namespace
{

const QString kFineRiga = QStringLiteral("</P>");

// With errore 0, dati holds the body; otherwise dati is empty and errore is either an HTTP status
// (400 or more) or Qt's own network error number.
struct Scaricato {
    QByteArray dati;
    int errore = 0;
    QString descrizione;
};

// A GET that waits at most attesaMs; nothing is read from or kept in a cache.
Scaricato Scarica(const QUrl &indirizzo, int attesaMs)
{
    Scaricato out;
    QNetworkAccessManager rete;
    QNetworkRequest richiesta(indirizzo);
    richiesta.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    richiesta.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    richiesta.setTransferTimeout(attesaMs);
    QNetworkReply *risposta = rete.get(richiesta);
    QEventLoop attesa;
    // The transfer timeout above counts only time without progress, so a slow trickle could
    // outlast it; this timer caps the whole wait. Its abort makes the reply emit finished, which
    // ends the loop below.
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, risposta, &QNetworkReply::abort);
    QObject::connect(risposta, &QNetworkReply::finished, &attesa, &QEventLoop::quit);
    limite.start(attesaMs);
    // A reply that has already finished would not emit finished again, hence the test. Clicks and
    // keys are held back during the wait, so the user cannot start a second action from inside
    // this call.
    if (!risposta->isFinished()) attesa.exec(QEventLoop::ExcludeUserInputEvents);
    const int stato = risposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Tested before error(), because Qt also reports a 404 as an error of its own; this way the
    // text is "Errore HTTP 404". Without a response the attribute is invalid, stato reads 0 and
    // the switch decides.
    if (stato >= 400) {
        out.errore = stato;
        out.descrizione = QStringLiteral("Errore HTTP %1").arg(stato);
        delete risposta;
        return out;
    }
    switch (risposta->error()) {
    case QNetworkReply::NoError:
        out.dati = risposta->readAll();
        break;
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::TimeoutError:
    // This is the code an abort by the timer leaves, so a wait that runs out reads as no
    // connection.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        out.errore = static_cast<int>(risposta->error());
        out.descrizione = QStringLiteral("INTERNET non connesso");
        break;
    default:
        out.errore = static_cast<int>(risposta->error());
        out.descrizione = risposta->errorString();
        break;
    }
    delete risposta;
    return out;
}

// Bytes that are not valid UTF-8 decode to the replacement character; one of them is enough to
// read the whole page again as Windows-1252. A lone byte E0, "à" in that code page, is such a
// case.
QString TestoDa(const QByteArray &dati)
{
    const QString utf8 = QString::fromUtf8(dati);
    return utf8.contains(QChar::ReplacementCharacter) ? vb::fromCp1252(dati) : utf8;
}

// The text after the marker at or after `da`, up to the next "</P>" (or the end of the page);
// -1 in `inizio` when the marker is absent.
QString CampoDopo(const QString &pagina, const QString &marcatore, qsizetype da, qsizetype &inizio)
{
    inizio = pagina.indexOf(marcatore, da, Qt::CaseSensitive);
    if (inizio < 0) return QString();
    const qsizetype testo = inizio + marcatore.size();
    const qsizetype fine = pagina.indexOf(kFineRiga, testo, Qt::CaseSensitive);
    return fine < 0 ? pagina.mid(testo) : pagina.mid(testo, fine - testo);
}

QString ConBarra(QString server)
{
    if (!server.endsWith(QLatin1Char('/'))) server += QLatin1Char('/');
    return server;
}

} // namespace

// Minor and revision must stay below 100 for the numbers to sort like the versions: 2.100.0 would
// give 30000, the same as 3.0.0.
long NumeroVersione(int major, int minor, int revision)
{
    return static_cast<long>(major) * 10000 + minor * 100 + revision;
}

std::optional<long> NumeroVersione(const QString &testo)
{
    const QStringList parti = testo.trimmed().split(QLatin1Char('.'));
    if (parti.size() != 3) return std::nullopt;
    int n[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        n[i] = parti[i].trimmed().toInt(&ok);
        if (!ok || n[i] < 0) return std::nullopt;
    }
    return NumeroVersione(n[0], n[1], n[2]);
}

// Undoes the packing: 20510 gives 2, then 205 % 100 = 5, then 10, so "02.05.10".
QString TestoVersione(long numero)
{
    auto due = [](long v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return due(numero / 10000) + QLatin1Char('.') + due(numero / 100 % 100) + QLatin1Char('.') +
           due(numero % 100);
}

// Takes the first match only, and case counts. Without a "#" the page field comes back empty.
std::optional<RigaProgramma> RigaDelProgramma(const QString &testoPagina, const QString &nomeProgramma)
{
    qsizetype inizio = -1;
    const QString campo = CampoDopo(testoPagina, nomeProgramma + QLatin1Char('='), 0, inizio);
    if (inizio < 0) return std::nullopt;
    const QStringList campi = campo.split(QLatin1Char('#'));
    return RigaProgramma{campi.value(0), campi.value(1)};
}

std::vector<QStringList> RigheNovita(const QString &testoPagina, const QString &nomeProgramma)
{
    std::vector<QStringList> righe;
    const QString marcatore = nomeProgramma + QLatin1Char(':');
    qsizetype da = 0;
    for (;;) {
        qsizetype inizio = -1;
        QStringList campi = CampoDopo(testoPagina, marcatore, da, inizio).split(QLatin1Char('#'));
        // Must come before the padding: splitting the empty text of an absent marker still gives
        // one blank field, which would become a false line.
        if (inizio < 0) break;
        // Lets callers index fields 0 to 3 without checking the size.
        while (campi.size() < 4)
            campi.append(QString());
        righe.push_back(campi);
        // Moving past the marker just found guarantees progress, so the loop ends.
        da = inizio + marcatore.size();
    }
    return righe;
}

RispostaWeb LeggiPaginaWeb(const QUrl &indirizzo, int attesaMs)
{
    const Scaricato s = Scarica(indirizzo, attesaMs);
    RispostaWeb r;
    r.errore = s.errore;
    r.descrizione = s.descrizione;
    if (s.errore == 0) r.testo = TestoDa(s.dati);
    return r;
}

bool ScaricaUrl(const QUrl &indirizzo, const QString &file, int attesaMs, bool soloHttps)
{
    const QString schema = indirizzo.scheme().toLower();
    if (soloHttps ? schema != QLatin1String("https")
                  : schema != QLatin1String("https") && schema != QLatin1String("http"))
        return false;
    const Scaricato s = Scarica(indirizzo, attesaMs);
    // An empty body counts as a failure, and returning here leaves an existing file untouched.
    if (s.errore != 0 || s.dati.isEmpty()) return false;
    return vb::writeWholeFile(file, s.dati);
}

QString ImprontaSha256(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QCryptographicHash h(QCryptographicHash::Sha256);
    // Reads the file through the device instead of loading it whole; a read error gives the same
    // empty result as a failed open.
    if (!h.addData(&f)) return QString();
    return QString::fromLatin1(h.result().toHex());
}

// Lower case because toHex writes it so: "AB 12" is compared as "ab12". An unreadable file has an
// empty digest and does not match.
bool ImprontaCorrisponde(const QString &file, const QString &attesa)
{
    QString voluta = attesa;
    voluta.remove(QLatin1Char(' '));
    voluta = voluta.toLower();
    if (voluta.isEmpty()) return false;
    const QString effettiva = ImprontaSha256(file);
    return !effettiva.isEmpty() && effettiva == voluta;
}

EsitoVerifica VerificaVersione(const DatiVerifica &dati, const LettorePagine &leggi)
{
    EsitoVerifica esito;
    esito.versioneAttuale = TestoVersione(dati.versione);
    const QString nome = dati.nomeFile.trimmed().toUpper();
    const QString prefisso = dati.schema + QStringLiteral("://");

    RispostaWeb risposta = leggi(QUrl(prefisso + dati.server + QStringLiteral("/Aggiornamenti/Versione_") +
                                      dati.nomeFile + QStringLiteral(".htm")));
    // Tests the text, not the error: a failed fetch and a page without the program's line both
    // lead to the general page. Only a failure of that second fetch is reported as Errore.
    if (!risposta.testo.contains(nome + QLatin1Char('='))) {
        const QString server = vb::Trim(dati.serverIni).isEmpty() ? dati.server : vb::Trim(dati.serverIni);
        esito.serverFallback = ConBarra(server);
        QString percorso = vb::Trim(dati.percorsoIni);
        if (percorso.isEmpty()) percorso = QStringLiteral("Aggiornamenti/Versioni.htm");
        risposta = leggi(QUrl(prefisso + esito.serverFallback + percorso));
        if (risposta.errore != 0) {
            esito.stato = EsitoVerifica::Stato::Errore;
            esito.errore = risposta.descrizione;
            return esito;
        }
    }

    // Starting from the own version makes a page without the program's line end as Aggiornato.
    long annunciata = dati.versione;
    if (const auto riga = RigaDelProgramma(risposta.testo, nome)) {
        esito.versioneNuova = riga->versione;
        esito.pagina = riga->pagina;
        // A version text that is not three numbers cannot be compared: nothing is offered.
        annunciata = NumeroVersione(riga->versione).value_or(dati.versione);
    }
    if (dati.versione >= annunciata) {
        esito.stato = EsitoVerifica::Stato::Aggiornato;
        return esito;
    }

    esito.stato = EsitoVerifica::Stato::Nuovo;
    // The items are addressed on the server whose page listed them.
    const QString server = esito.serverFallback.isEmpty() ? ConBarra(dati.server) : esito.serverFallback;
    for (const QStringList &campi : RigheNovita(risposta.testo, nome)) {
        // Counts accepted items only; lines hidden by the stored value do not use up the limit.
        if (esito.voci.size() >= static_cast<size_t>(kMaxVociAggiornamento)) break;
        const QString data = vb::Trim(campi[0]);
        const double giorno = vb::IsDate(data) ? vb::CDate(data).serial() : 0.0;
        // An item shows while its day plus 0.99 exceeds the stored number: for serial 45000, a
        // stored 45000 shows it and 45001 hides it. An undated line counts as 0.99.
        const float valore = vb::CSng(giorno + 0.99);
        const QString chiave = dati.operatore + QLatin1Char('+') + campi[0];
        // A missing reader, or a value that is not numeric, counts as 0, so the line is shown.
        const QString letto = dati.valoreNovita ? vb::Trim(dati.valoreNovita(chiave)) : QString();
        // Both sides in single precision, so a stored 0.99 hides an undated line.
        const float memorizzato = vb::CSng(vb::IsNumeric(letto) ? vb::CDbl(vb::Variant(letto)) : 0.0);
        if (!(valore > memorizzato)) continue;
        esito.voci.push_back(
            {campi[2] + QStringLiteral(" - ") + campi[3] + QStringLiteral(" (") + campi[1] + QLatin1Char(')'),
             QStringLiteral("http://") + server + campi[0]});
    }
    return esito;
}

} // namespace nivaro
