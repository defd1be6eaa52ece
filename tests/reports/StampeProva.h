/*
 * Points the program's globals at a test database and test folders for as long as an Ambiente
 * lives, and catches dialogs and printing on the way. StampanteFinta puts itself in as the print
 * service while it is being built and gives the place back when destroyed, so prints end up in its
 * lists. The tests write their layouts as JSON text where StampaRoutine looks for them.
 */
#pragma once
// A work database, report folders, a main INI file and a print system that records instead of
// printing, for the print road's tests.
#include "common/Globali.h"
#include "data/DataBase.h"
#include "platform/report/Printers.h"
#include "support/Installazione.h"
#include "support/ScriptedDialogs.h"

#include <QDir>
#include <QFile>

namespace provastampe
{

class StampanteFinta : public report::PrintService
{
  public:
    struct Stampa {
        QString stampante;
        int copie = 0;
        int pagine = 0;
        bool conDialogo = false;
    };
    QStringList printers() override { return elenco; }
    QString defaultPrinter() override { return predefinita; }
    void print(const report::PageModel &m, const QString &p, int copie) override
    {
        stampe.push_back({p, copie, int(m.pages.size()), false});
    }
    std::optional<QString> printWithDialog(const report::PageModel &m, const QString &p, int copie,
                                           const QString &, QWidget *) override
    {
        // Noted before the choice is looked at, so a cancelled dialog counts too; cancelled means
        // an empty sceltaDialogo, and then nothing is printed.
        dialoghi.push_back(p);
        if (!sceltaDialogo) return std::nullopt;
        stampe.push_back({*sceltaDialogo, copie, int(m.pages.size()), true});
        return sceltaDialogo;
    }
    std::optional<QString> choosePrinter(const QString &p, QWidget *) override
    {
        dialoghi.push_back(p);
        return sceltaDialogo;
    }

    QStringList elenco{"Ufficio", "Laser"};
    QString predefinita = "Ufficio";
    std::optional<QString> sceltaDialogo;
    std::vector<Stampa> stampe;
    QStringList dialoghi; // the printer each dialog opened on
    // Runs as a member initialiser, after the lists above are ready. The service replaced is kept
    // so the destructor can restore it.
    report::PrintService *precedente = report::setPrintService(this);
    ~StampanteFinta() override { report::setPrintService(precedente); }
};

// A layout whose page shows `titolo` and the CCampo1 of every PrtCorpo row.
inline QByteArray layout(const QString &titolo)
{
    // %1 is replaced by the title as it is, without JSON escaping, so titles must not hold quotes
    // or backslashes.
    return QStringLiteral(R"({"data": {"sql": "SELECT CCampo1 FROM PrtCorpo", "orderBy": "CCampo1"},
        "bands": {"pageHeader": {"height": 8, "elements": [{"type": "text", "text": "%1", "w": 100, "h": 6}]},
                  "detail": {"height": 5, "elements": [{"type": "field", "field": "CCampo1", "w": 100, "h": 5}]}}})")
        .arg(titolo)
        .toUtf8();
}

class Ambiente
{
  public:
    Ambiente()
    {
        using namespace nivaro;
        gWsWork = &db.workspace();
        gDbWork = db.work();
        gDbDati = db.dati();
        gPathIni = db.dir.file("Nivaro.ini");
        // The trailing slash matters, since file names are appended directly.
        gPathReport = db.dir.file("report") + "/";
        gPathReportOper = gPathReport + "PROVA/";
        QDir().mkpath(gPathReportOper);
        gTipoStampa = "V";
        gPreview = 5;
        gZoom = 2;
        gFileReport.clear();
        gFormulaSelezione.clear();
        gParametro = 0;
    }
    // Runs before the members are destroyed, so the globals let go of the database while db still
    // exists.
    ~Ambiente()
    {
        using namespace nivaro;
        gWsWork = nullptr;
        gDbWork = {};
        gDbDati = {};
        gPathIni.clear();
        gPathReport.clear();
        gPathReportOper.clear();
    }
    // Replaces the whole file, and f closes it on return, so a print started next reads the new
    // text.
    void ini(const QByteArray &testo) const
    {
        QFile f(nivaro::gPathIni);
        f.open(QIODevice::WriteOnly);
        f.write(testo);
    }
    QString leggiIni() const
    {
        QFile f(nivaro::gPathIni);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll());
    }
    void comune(const QString &file, const QByteArray &testo) const
    {
        scrivi(nivaro::gPathReport + file, testo);
    }
    void operatore(const QString &file, const QByteArray &testo) const
    {
        scrivi(nivaro::gPathReportOper + file, testo);
    }
    static void scrivi(const QString &percorso, const QByteArray &testo)
    {
        QFile f(percorso);
        f.open(QIODevice::WriteOnly);
        f.write(testo);
    }

    testsupport::Installazione db{testsupport::OpzioniInstallazione::soloDatabase()};
    testsupport::ScriptedDialogs dialoghi;
    StampanteFinta stampante;
};

} // namespace provastampe
