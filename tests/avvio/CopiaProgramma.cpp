/*
 * Runs the whole program inside the calling process, from start-up to the click that ends it, with
 * a dialog service of its own answering modal windows on the spot. F11 in the check brings the
 * situation to `showModal`, which runs the caller's callback before it returns; the callback's
 * prints come back through the same method as a preview and then a file dialog. Steps that go
 * wrong add a line to one shared list instead of throwing, so a run carries on and reports at its
 * end.
 */
#include "CopiaProgramma.h"

#include "app/AvvioIniziale.h"
#include "app/SchermiProgramma.h"
#include "app/Startup.h"
#include "check/CkPersCl.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
#include "platform/forms/Dialogs.h"
#include "platform/report/PreviewWindow.h"
#include "situation/SitCliente.h"
#include "statements/PannelloStampe.h"
#include "support/Eventi.h"
#include "ui/Posizionamento.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <memory>

using namespace nivaro;

namespace testavvio
{

namespace
{

// Answers the copy's windows as its user does: the situation F11 opens, the print preview sent
// to the PDF being printed, the PDF dialog given its file. Anything else is noted and refused.
class Utente : public forms::DialogService
{
  public:
    // Installs itself as the dialog service on construction and keeps the one it replaces, which
    // the destructor puts back. Lifetimes of such services must therefore nest.
    explicit Utente(std::function<void(const Stampa &)> conLaSituazione)
        : m_conLaSituazione(std::move(conLaSituazione)), m_precedente(forms::setDialogService(this))
    {
    }
    ~Utente() override { forms::setDialogService(m_precedente); }
    // A copy's destructor would put the previous service back while this one is still in use.
    Utente(const Utente &) = delete;
    Utente &operator=(const Utente &) = delete;

    int messageBox(const forms::MessageBoxInfo &info) override
    {
        inattesi << QStringLiteral("box \"%1\"").arg(info.prompt);
        return forms::vbCancel;
    }
    std::optional<QString> inputBox(const forms::InputBoxInfo &info) override
    {
        inattesi << QStringLiteral("richiesta \"%1\"").arg(info.prompt);
        return std::nullopt;
    }
    // Nothing is run modally here: the return value is the answer, and whatever the window is
    // needed for has to happen before returning. The calls nest, situation, then preview, then
    // file dialog.
    int showModal(QDialog &dialogo) override
    {
        if (auto *s = qobject_cast<SitCliente *>(&dialogo)) {
            situazione(*s);
            return 0;
        }
        if (auto *anteprima = qobject_cast<report::PreviewWindow *>(&dialogo)) {
            // `m_pdf` is set only while `stampa` confirms a panel, so a preview at another time
            // was not asked for.
            if (m_pdf.isEmpty()) {
                inattesi << QStringLiteral("anteprima \"%1\"").arg(anteprima->windowTitle());
                return QDialog::Accepted;
            }
            // A print may follow with another (the statement by category follows the statement).
            m_pdfCorrente = m_scritti.isEmpty() ? m_pdf : ProssimoPdf(m_pdf, int(m_scritti.size()) + 1);
            // The click comes back into `showModal` with the file dialog, so `m_pdfCorrente` must
            // be set before it and cleared after it. With "estratto.pdf", the first preview finds
            // `m_scritti` empty and takes that name; the second finds one entry and takes
            // "estratto-2.pdf".
            anteprima->findChild<QPushButton *>(QStringLiteral("esportaPdf"))->click();
            m_scritti << m_pdfCorrente;
            m_pdfCorrente.clear();
            return QDialog::Accepted;
        }
        if (auto *file = qobject_cast<QFileDialog *>(&dialogo); file && !m_pdfCorrente.isEmpty()) {
            file->selectFile(m_pdfCorrente);
            return QDialog::Accepted;
        }
        inattesi << QStringLiteral("finestra %1 \"%2\"")
                        .arg(QString::fromLatin1(dialogo.metaObject()->className()), dialogo.windowTitle());
        return QDialog::Rejected;
    }

    bool situazioneAperta = false;
    QStringList inattesi;

  private:
    void situazione(SitCliente &s)
    {
        situazioneAperta = true;
        testapp::attiva(s);
        // Skipped if activating the window has already done it, so the activation work isn't run
        // twice.
        if (!s.stato().attivata) s.Attivazione();
        QApplication::processEvents();
        // The function passed on refers to this window, so the callback must not keep it for later
        // use.
        m_conLaSituazione([this, &s](VoceStampa voce, const QString &pdf) { return stampa(s, voce, pdf); });
    }
    // The menu item, its panel confirmed as it opens; the preview goes to `pdf`.
    QStringList stampa(SitCliente &s, VoceStampa voce, const QString &pdf)
    {
        // A file left from an earlier print would otherwise pass the size check below.
        QFile::remove(pdf);
        // Items count from 1 and the array from 0: `DettaglioMovimenti`, 4, is entry 3.
        QAction *voceMenu = s.Msc_Stampa[std::size_t(voce - 1)];
        if (!voceMenu->isEnabled()) {
            inattesi << QStringLiteral("voce di stampa %1 disattivata").arg(int(voce));
            return {};
        }
        voceMenu->trigger();
        QApplication::processEvents();
        PannelloStampe *pannello = PannelloStampe::di(s);
        if (!pannello || !pannello->PrtSI->isVisible()) {
            inattesi << QStringLiteral("pannello di stampa %1 non aperto").arg(int(voce));
            return {};
        }
        // Set just before the confirmation and cleared once its events are handled; emptying
        // `m_scritti` restarts the numbering for each item.
        m_pdf = pdf;
        m_scritti.clear();
        pannello->PrtSI->click();
        QApplication::processEvents();
        m_pdf.clear();
        if (m_scritti.isEmpty())
            inattesi << QStringLiteral("nessuna anteprima per la voce %1").arg(int(voce));
        // The size is 0 for a missing file as well as for an empty one, so one test covers both.
        for (const QString &scritto : std::as_const(m_scritti))
            if (QFileInfo(scritto).size() == 0) inattesi << QStringLiteral("PDF %1 non scritto").arg(scritto);
        return m_scritti;
    }

    std::function<void(const Stampa &)> m_conLaSituazione;
    forms::DialogService *m_precedente = nullptr;
    QString m_pdf;         // the print's first PDF
    QString m_pdfCorrente; // the PDF the preview being exported goes to
    // Files exported since the current panel was confirmed; their count picks the next name.
    QStringList m_scritti;
};

} // namespace

QString ProssimoPdf(const QString &pdf, int n)
{
    // Only the last suffix is dropped: "/t/a.b.pdf" with 2 gives "/t/a.b-2.pdf".
    const QFileInfo i(pdf);
    return i.path() + QLatin1Char('/') + i.completeBaseName() + QLatin1Char('-') + QString::number(n) +
           QStringLiteral(".pdf");
}

QStringList CopiaProgramma(std::int32_t cliente, const std::function<void(const Stampa &)> &conLaSituazione,
                           const std::function<void(const QStringList &inattesi)> &primaDellaFine)
{
    // Created before start-up and destroyed last, so boxes raised while loading or closing are
    // noted too.
    Utente utente(conLaSituazione);
    // As main starts the program.
    QApplication::setApplicationName(QStringLiteral("NivaroPP"));
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    RegistraSchermiProgramma();
    const QRect schermo = DisplayTwips();
    const EsitoAvvio avvio = InizializzaAvvio(QString(), schermo.width(), schermo.height());
    {
        // The inner block destroys the main window before the shared tables and the database are
        // closed.
        Startup principale(avvio.schermoIniziale, avvio.avvioFallito, avvio.rigaComando);
        if (!principale.Carica()) {
            utente.inattesi << QStringLiteral("avvio non riuscito");
            if (primaDellaFine) primaDellaFine(utente.inattesi);
            return utente.inattesi;
        }
        testapp::attiva(principale);

        // "Funzioni" → "Controllo", the client's code, Tab, F11.
        principale.Mu_PersPort[0]->trigger();
        QApplication::processEvents();
        auto *controllo = qobject_cast<CkPersCl *>(principale.schermoAperto(0));
        if (!controllo) {
            utente.inattesi << QStringLiteral("controllo non aperto");
        } else {
            testapp::clicca(controllo->Txt[1]);
            QApplication::processEvents();
            // The typed digits replace whatever the box already holds.
            controllo->Txt[1]->selectAll();
            testapp::digita(QString::number(cliente));
            QTest::keyClick(controllo->Txt[1], Qt::Key_Tab);
            QApplication::processEvents();
            QApplication::processEvents();
            if (controllo->clienteAnalizzato() != cliente)
                utente.inattesi
                    << QStringLiteral("cliente analizzato %1").arg(controllo->clienteAnalizzato());
            // Sent to whichever widget Tab moved the focus to. The situation, with all the
            // caller's printing, runs and ends before the flag is tested below.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
            QApplication::processEvents();
            if (!utente.situazioneAperta) utente.inattesi << QStringLiteral("situazione non aperta");
        }
        if (primaDellaFine) primaDellaFine(utente.inattesi);
        // The end, from the check's "USCITA" (from the main menu when the check did not open).
        if (controllo)
            testapp::clicca(controllo->CmdEsci);
        else
            principale.Mu_end->trigger();
        QApplication::processEvents();
    }
    ChiudiTabelleCondivise();
    ChiudiDataBase();
    return utente.inattesi;
}

QString TestoPdf(const QString &pdf)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) return {};
    QProcess p;
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A missing tool, a timeout of 60 seconds and a failed conversion all give the same empty
    // text.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testavvio
