#include "statements/engine/CartellaSaldi.h"

#include "common/DaAltri.h"
#include "common/Impostazioni.h"
#include "data/RicercheBrevi.h"
#include "data/TabelleLimiti.h"
#include "platform/dao/Error.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "statements/engine/ImpostazioniEsportazione.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace nivaro
{

std::vector<sheet::CellWrite> CelleSaldi(const dao::Database &dati, const QString &colonne,
                                         const QString &nomeCliente, const QStringList &prodottiRiga,
                                         const SaldiProdotti &saldi)
{
    const int descrizione = CampoColonne(colonne, 1);
    const int cifre[3] = {CampoColonne(colonne, 2), CampoColonne(colonne, 3), CampoColonne(colonne, 4)};
    std::vector<sheet::CellWrite> celle;
    celle.push_back({1, cifre[0] > 0 ? cifre[0] : 26, nomeCliente});
    for (int r = 1; r < prodottiRiga.size(); ++r) {
        const QString &codice = prodottiRiga[r];
        if (vb::Trim(codice).isEmpty()) continue;
        if (descrizione > 0) celle.push_back({r, descrizione, CalcolaDescrizioneProdotto(dati, codice)});
        // The code as the layout holds it: trailing blanks make another code.
        const auto p = std::find_if(saldi.prodotti.begin(), saldi.prodotti.end(),
                                    [&](const SaldoProdotto &s) { return s.codice == codice; });
        const double valori[3] = {p == saldi.prodotti.end() ? 0 : p->saldo,
                                  p == saldi.prodotti.end() ? 0 : p->saldoIni,
                                  p == saldi.prodotti.end() ? 0 : p->investito};
        for (int i = 0; i < 3; ++i)
            if (cifre[i] > 0) celle.push_back({r, cifre[i], valori[i]});
    }
    return celle;
}

sheet::SheetJobResult EseguiLavoroFoglio(const sheet::SheetJob &lavoro, const QString &ini,
                                         const QString &temp)
{
    if (sheet::SheetBridge *sostituto = sheet::replacedBridge()) return sostituto->run(lavoro);
    sheet::LibreOfficeSetup s;
    const QString programma =
        vb::Trim(LeggiIni(ini, QStringLiteral("APPLICATIVI"), QStringLiteral("LibreOffice")));
    if (!programma.isEmpty()) s.soffice = programma;
    const QString attesa =
        vb::Trim(LeggiIni(ini, QStringLiteral("APPLICATIVI"), QStringLiteral("LibreOfficeAttesa")));
    bool ok = false;
    const int secondi = attesa.toInt(&ok);
    // The setting can lengthen the wait, never shorten it below what a first start needs.
    if (ok && secondi > 60 && secondi <= 3600) s.timeoutMs = secondi * 1000;
    s.tempDir = temp;
    return sheet::LibreOfficeBridge(s).run(lavoro);
}

QString MessaggioFoglio(const sheet::SheetJobResult &esito, const QString &file)
{
    switch (esito.status) {
    case sheet::SheetStatus::Done:
        return {};
    case sheet::SheetStatus::SpreadsheetMissing:
        return kMessaggioLibreOffice;
    case sheet::SheetStatus::InUse:
        return QStringLiteral("Il file ") +
               QDir::toNativeSeparators(esito.detail.isEmpty() ? file : esito.detail) +
               QStringLiteral(" è in uso");
    case sheet::SheetStatus::SheetNotFound:
        return QStringLiteral("IL FOGLIO  '") + esito.detail + QStringLiteral("'  NON ESISTE");
    case sheet::SheetStatus::TimedOut:
        return QStringLiteral("LIBREOFFICE NON HA RISPOSTO IN TEMPO: IL LAVORO SUL FILE ") +
               QDir::toNativeSeparators(file) + QStringLiteral(" È STATO INTERROTTO");
    case sheet::SheetStatus::CannotOpen:
        return QStringLiteral("IMPOSSIBILE APRIRE IL FILE ") + QDir::toNativeSeparators(file);
    case sheet::SheetStatus::Failed:
        break;
    }
    return QStringLiteral("ERRORE DI LIBREOFFICE SUL FILE ") + QDir::toNativeSeparators(file) +
           (esito.detail.isEmpty() ? QString() : QStringLiteral("\n") + esito.detail);
}

namespace
{
// The filled copy beside the workbook, in its format (the extension says it).
QString copiaDi(const QString &file)
{
    const QFileInfo i(file);
    return i.absolutePath() + QStringLiteral("/~") + i.completeBaseName() + QStringLiteral(".nuovo.") +
           i.suffix();
}

// What the workbook holds, to tell whether someone saved it while the job ran or the question
// waited.
QByteArray impronta(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    if (!h.addData(&f)) return {};
    return h.result();
}

// Moves the filled copy to the first name beside the workbook that no file has, never over one
// (another copy may take a name between the look and the move): where the copy stays when the
// workbook cannot be replaced. Empty when it could not be moved.
QString tieniCopia(const QString &copia, const QString &file)
{
    const QFileInfo i(file);
    const QString base =
        i.absolutePath() + QLatin1Char('/') + i.completeBaseName() + QStringLiteral(".saldi");
    for (int n = 1; n < 1000; ++n) {
        const QString nome = base + (n == 1 ? QString() : QString::number(n)) + QLatin1Char('.') + i.suffix();
        if (QFileInfo::exists(nome) || QFileInfo(nome).isSymLink()) continue;
        // The rename does not replace a file made under the name meanwhile: it fails, and the
        // next name is tried.
        if (QFile::rename(copia, nome)) return nome;
        if (!QFileInfo::exists(copia)) return {};
    }
    return {};
}
} // namespace

bool EsportaSaldiCartella(const DatiCartella &d)
{
    const QString file = vb::Trim(d.file);
    if (!QFileInfo::exists(file)) {
        const QString modello = d.cartella + QStringLiteral("/XK000000.xls");
        // A copy never lands over a file.
        if (QFileInfo::exists(modello)) QFile::copy(modello, file);
    }
    if (!QFileInfo::exists(file)) {
        Risposta(d.chiedi, {QStringLiteral("File esterno inesistente"), vb::vbOKOnly, {}});
        return false;
    }
    // A workbook reached through a link is filled where it really is: the copy lands beside the
    // real file and replaces it, and the link stays a link.
    const QString reale =
        QFileInfo(file).canonicalFilePath().isEmpty() ? file : QFileInfo(file).canonicalFilePath();
    sheet::SheetJob lavoro;
    lavoro.workbook = reale;
    lavoro.sheet = d.foglio;
    lavoro.writes = CelleSaldi(d.dati, d.colonne, d.nomeCliente, d.prodottiRiga, d.saldi);
    lavoro.storeTo = copiaDi(reale);
    QFile::remove(lavoro.storeTo);
    const QByteArray letto = impronta(reale);
    const sheet::SheetJobResult esito = EseguiLavoroFoglio(lavoro, d.ini, d.temp);
    if (esito.status != sheet::SheetStatus::Done) {
        QFile::remove(lavoro.storeTo);
        Risposta(d.chiedi, {MessaggioFoglio(esito, file), vb::vbOKOnly, {}});
        return false;
    }
    const int risposta = Risposta(d.chiedi, {QStringLiteral("SALVARE I SALDI NEL FILE\n") +
                                                 QDir::toNativeSeparators(file) + QStringLiteral("?"),
                                             vb::vbYesNo + vb::vbQuestion + vb::vbDefaultButton1,
                                             {}});
    if (risposta != vb::vbYes) {
        QFile::remove(lavoro.storeTo);
        return true;
    }
    // The question may have stayed up while another copy deleted the client and gave his code to
    // someone else: nothing is written under the code, nor opened, for a client no longer there.
    if (d.ancoraSuo && !d.ancoraSuo()) {
        QFile::remove(lavoro.storeTo);
        return false;
    }
    // Another operator may have saved the workbook meanwhile, or hold it open: replacing it would
    // lose his edit, or leave his office writing over ours. Both files are kept.
    if (shell::openInOffice(reale) || impronta(reale) != letto || letto.isEmpty()) {
        const QString tenuta = tieniCopia(lavoro.storeTo, reale);
        const bool spostata = !tenuta.isEmpty();
        if (!spostata) QFile::remove(lavoro.storeTo);
        Risposta(
            d.chiedi,
            {QStringLiteral("IL FILE ") + QDir::toNativeSeparators(file) +
                 QStringLiteral(" È STATO MODIFICATO O APERTO DA UN ALTRO UTENTE: NON È STATO SOSTITUITO") +
                 (spostata ? QStringLiteral("\nI SALDI SONO STATI SALVATI NEL FILE ") +
                                 QDir::toNativeSeparators(tenuta)
                           : QString()),
             vb::vbOKOnly + vb::vbExclamation,
             {}});
        return true;
    }
    // A rename over the workbook: it holds either the old figures or all the new ones, and keeps
    // who may read and write it.
    std::error_code errore;
    std::filesystem::permissions(
        QFile::encodeName(lavoro.storeTo).toStdString(),
        std::filesystem::status(QFile::encodeName(reale).toStdString()).permissions(), errore);
    if (!errore)
        std::filesystem::rename(QFile::encodeName(lavoro.storeTo).toStdString(),
                                QFile::encodeName(reale).toStdString(), errore);
    if (errore) {
        QFile::remove(lavoro.storeTo);
        Risposta(d.chiedi, AvvisoScritturaFallita(file, QString::fromLocal8Bit(errore.message().c_str())));
    }
    return true;
}

namespace
{
QString nomeColonna(int colonna)
{
    QString nome;
    for (int c = colonna; c > 0; c = (c - 1) / 26)
        nome.prepend(QChar('A' + (c - 1) % 26));
    return nome;
}

// A cell's content as a number: a number, or a text that reads as one.
std::optional<double> numeroCella(const sheet::CellValue &v)
{
    if (v.kind == sheet::CellValue::Kind::Number) return v.number;
    double n = 0;
    if (v.kind == sheet::CellValue::Kind::Text && !vb::Trim(v.text).isEmpty() &&
        vb::TryCDbl(vb::Trim(v.text), n))
        return n;
    return std::nullopt;
}

// Whether the portfolio sheet gets a figure of the client: a layout row holding a product the client
// holds, and a column to put its figures in.
bool CifreDelCliente(const QString &colonne, const QStringList &prodottiRiga, const SaldiProdotti &saldi)
{
    if (CampoColonne(colonne, 2) <= 0 && CampoColonne(colonne, 3) <= 0 && CampoColonne(colonne, 4) <= 0)
        return false;
    for (int r = 1; r < prodottiRiga.size(); ++r)
        if (!vb::Trim(prodottiRiga[r]).isEmpty() &&
            std::any_of(saldi.prodotti.begin(), saldi.prodotti.end(),
                        [&](const SaldoProdotto &s) { return s.codice == prodottiRiga[r]; }))
            return true;
    return false;
}

} // namespace

EsitoRendimento RendimentoDaCartella(const DatiRendimento &d)
{
    const ParametriRendimento &r = d.rendimento;
    // A group's figures (or none) have no client's limits to take the yield.
    if (d.cliente <= 0) {
        EsitoRendimento e;
        e.messaggio =
            QStringLiteral("RENDIMENTO E VARIANZA SI CALCOLANO PER UN SOLO CLIENTE: NON AGGIORNATI");
        return e;
    }
    // A sheet without the client's figures computes the yield of nothing: never stored.
    if (!CifreDelCliente(d.colonne, d.prodottiRiga, d.saldi)) {
        EsitoRendimento e;
        e.messaggio = QStringLiteral("NESSUN PRODOTTO DEL CLIENTE HA UNA RIGA NEL FOGLIO DEL PORTAFOGLIO "
                                     "(PARAMETRI): RENDIMENTO E VARIANZA NON AGGIORNATI");
        return e;
    }
    sheet::SheetJob lavoro;
    lavoro.workbook = r.file;
    lavoro.sheet = d.foglio;
    lavoro.writes = CelleSaldi(d.dati, d.colonne, d.nomeCliente, d.prodottiRiga, d.saldi);
    lavoro.recalculate = true;
    lavoro.readSheet = r.foglio;
    lavoro.reads = {{r.riga, r.colonna}, {r.riga + 1, r.colonna}};
    const sheet::SheetJobResult esito = EseguiLavoroFoglio(lavoro, d.ini, d.temp);
    EsitoRendimento e;
    if (esito.status != sheet::SheetStatus::Done) {
        e.messaggio = MessaggioFoglio(esito, r.file);
        return e;
    }
    double valori[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const std::optional<double> n =
            i < int(esito.values.size()) ? numeroCella(esito.values[size_t(i)]) : std::nullopt;
        if (!n) {
            const QString foglio = vb::Trim(r.foglio).isEmpty() ? esito.sheets.value(0) : r.foglio;
            e.messaggio = QStringLiteral("NEL FOGLIO  '") + foglio + QStringLiteral("'  LA CELLA ") +
                          nomeColonna(r.colonna) + QString::number(r.riga + i) +
                          QStringLiteral(" NON CONTIENE UN NUMERO: RENDIMENTO E VARIANZA NON AGGIORNATI");
            return e;
        }
        valori[i] = vb::FormatRound(*n, 2);
    }
    try {
        if (!personalizzazione::ScriviRendimentoTotale(d.dati, d.cliente, d.rigaCliente, valori[0],
                                                       valori[1])) {
            e.messaggio =
                QStringLiteral("IL CLIENTE ") + QString::number(d.cliente) +
                QStringLiteral(" E' STATO CANCELLATO") +
                DaUnAltroUtente(dao::rigaPropria(d.dati, QStringLiteral("Clienti"), d.rigaCliente)) +
                QStringLiteral(": RENDIMENTO E VARIANZA NON AGGIORNATI");
            return e;
        }
    } catch (const dao::Error &err) {
        e.messaggio = QStringLiteral("ERRORE IN AGGIORNAMENTO RENDIMENTO E VARIANZA\n%1: %2")
                          .arg(err.number())
                          .arg(err.text());
        return e;
    }
    e.rendimento = valori[0];
    e.varianza = valori[1];
    return e;
}

} // namespace nivaro
