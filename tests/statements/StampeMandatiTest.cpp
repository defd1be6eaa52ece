/*
 * Runs the mandate print (action 7) and the average-interest print (action 9) from the client
 * situation's print menu, then checks the dialogs, the printed texts and the work tables left
 * behind. The fixture lays out the report folder and opens the screen. A test queues its answers
 * with scegli, anteprima and box before it triggers an action, because the dialogs are modal and
 * run inside the trigger. Caught previews gather in stampe, one list for each, while liquidazioni
 * reads back the rows the mandate print filled.
 */
#include "statements/AmbienteStampe.h"
#include "support/CartellaSorgenti.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/report/PreviewWindow.h"
#include "situation/SitCliente.h"
#include "statements/StampeMandati.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

using namespace nivaro;

namespace
{

using testestratti::giorno;

// Client 123 valued with M1 (a payment of 1000 on 10/01/2024); the mandates layouts and the
// average-interest one in the common report folder; each preview's texts caught.
class StampeMandatiTest : public testestratti::AmbienteStampe
{
  protected:
    void SetUp() override
    {
        // The base comes first: cartella, used just below, belongs to it.
        AmbienteStampe::SetUp();
        RegistraStampeMandati();
        // Both report paths end in a slash because file names are appended to them as they are.
        gPathReport = cartella.file(QStringLiteral("report")) + QLatin1Char('/');
        gPathReportOper = gPathReport + QStringLiteral("PROVA/");
        QDir().mkpath(gPathReportOper);
        // The layouts are JSON in the source tree and are copied under the .rpt names the tests
        // pick; Liquidaz becomes liquidazione2.rpt, so the two names differ.
        for (const auto &[layout, file] : std::vector<std::pair<const char *, const char *>>{
                 {"Mandati", "Mandati.rpt"}, {"Liquidaz", "liquidazione2.rpt"}, {"InterMed", "InterMed.rpt"}})
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/%1.json").arg(QLatin1String(layout)),
                            gPathReport + QLatin1String(file)));
        gTipoStampa = QStringLiteral("V");
        s = std::make_unique<SitCliente>();
        s->show();
        QApplication::processEvents();
        // Showing the window may already have activated it; the flag keeps Attivazione from
        // running twice.
        if (!s->stato().attivata) s->Attivazione();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The screen goes first, while the paths and databases it was opened on are still there.
        s.reset();
        SitCliente::ImpostaEstensione(QStringLiteral("StampeMandati"), {});
        gPathReport.clear();
        gPathReportOper.clear();
        gFinanziaria.clear();
        AmbienteStampe::TearDown();
    }
    // The dialog answered with `file` (Cancel when empty); what it offered is kept.
    void scegli(const QString &file)
    {
        // The handler runs later, inside the trigger, so file is captured by value: the caller's
        // string may be gone by then.
        box.onModal(QStringLiteral("CmmDlg"), [this, file](QDialog &d) {
            auto &f = static_cast<QFileDialog &>(d);
            // What the dialog offers is read before selectFile, which would change the name in the
            // edit box.
            titolo = f.windowTitle();
            filtri = f.nameFilters();
            cartellaDialogo = f.directory().absolutePath();
            if (auto *nome = f.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))) modello = nome->text();
            if (file.isEmpty()) return int(QDialog::Rejected);
            f.selectFile(file);
            return int(QDialog::Accepted);
        });
    }
    void anteprima()
    {
        box.onModal(QStringLiteral("PreviewWindow"), [this](QDialog &d) {
            QStringList t;
            for (const auto &pagina : static_cast<report::PreviewWindow &>(d).model().pages)
                for (const auto &testo : pagina.texts)
                    t << testo.text;
            // One entry for each preview, its pages joined, so the size of stampe counts the
            // prints.
            stampe << t;
            return int(QDialog::Accepted);
        });
    }
    // Gives one text for each row, such as ROSSI MARIO||M1|123 when the account is empty.
    QStringList liquidazioni() const
    {
        QStringList t;
        dao::Recordset rs = gDbWork.openRecordset(
            QStringLiteral("SELECT Nome, Conto, Mandato, Codice FROM Liquidazioni ORDER BY Mandato"),
            dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            t << QStringLiteral("%1|%2|%3|%4")
                     .arg(rs.field(0).toString(), rs.field(1).toString(), rs.field(2).toString(),
                          rs.field(3).toString());
        rs.close();
        return t;
    }

    testsupport::ScriptedDialogs box;
    std::unique_ptr<SitCliente> s;
    QString titolo, modello, cartellaDialogo;
    QStringList filtri;
    QList<QStringList> stampe;
};

TEST_F(StampeMandatiTest, TheMandatesPrintAsksTheAccountOnlyForALiquidationRequest)
{
    struct Caso {
        const char *finanziaria;
        const char *file;
        // The answer to the account question. The first case has none because no question is
        // expected; the last one passes the missing value on, and a single blank is stored.
        std::optional<QString> risposta;
        const char *modello;
        const char *conto;
    };
    // gFinanziaria decides the name pattern offered, while the chosen file decides whether the
    // account is asked: the last case asks with gFinanziaria empty. A typed account keeps its
    // outer spaces; a blank or missing answer is stored as one space.
    const std::vector<Caso> casi{
        {"", "Mandati.rpt", std::nullopt, "Mandati*.rpt", ""},
        {"VOZ", "liquidazione2.rpt", QStringLiteral(" IT60 X054 "), "Liquidaz*.rpt", " IT60 X054 "},
        {"VOZ", "liquidazione2.rpt", QStringLiteral("  "), "Liquidaz*.rpt", " "},
        {"", "liquidazione2.rpt", std::nullopt, "Mandati*.rpt", " "},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.file) + " " + c.conto);
        gFinanziaria = QString::fromLatin1(c.finanziaria);
        stampe.clear();
        // box keeps the questions of earlier rounds, so the count is compared with the one before
        // the trigger.
        const std::size_t domande = box.inputBoxes().size();
        scegli(gPathReport + QString::fromLatin1(c.file));
        anteprima();
        if (QByteArray(c.file) != "Mandati.rpt") box.answerInput(c.risposta);
        s->Msc_Stampa[7]->trigger();
        EXPECT_EQ(titolo, QStringLiteral("REPORT PER STAMPA MANDATI"));
        EXPECT_EQ(modello, QString::fromLatin1(c.modello));
        EXPECT_EQ(filtri, (QStringList{QStringLiteral("Tutti i file (*)"),
                                       QStringLiteral("File di stampa (*.rpt)")}));
        // Compared as QDir, since gPathReport ends in a slash and absolutePath does not.
        EXPECT_EQ(QDir(cartellaDialogo), QDir(gPathReport));
        if (QByteArray(c.file) == "Mandati.rpt") {
            EXPECT_EQ(box.inputBoxes().size(), domande);
        } else {
            ASSERT_EQ(box.inputBoxes().size(), domande + 1);
            EXPECT_EQ(box.inputBoxes().back().prompt, QStringLiteral("Conto Corrente?"));
            EXPECT_EQ(box.inputBoxes().back().title, QStringLiteral("STAMPA MANDATI E PRODOTTI"));
        }
        // One row in each round: the table is filled anew, not added to.
        EXPECT_EQ(liquidazioni(),
                  QStringList{QStringLiteral("ROSSI MARIO|%1|M1|123").arg(QString::fromLatin1(c.conto))});
        ASSERT_EQ(stampe.size(), 1);
        EXPECT_TRUE(stampe[0].contains(QStringLiteral("ROSSI MARIO"))) << stampe[0].join('|').toStdString();
        // The chosen layout printed, found by its name in the report folder.
        const QString intestazione = QByteArray(c.file) == "Mandati.rpt"
                                         ? QStringLiteral("MANDATI E PRODOTTI")
                                         : QStringLiteral("RICHIESTA DI LIQUIDAZIONE");
        EXPECT_TRUE(stampe[0].contains(intestazione)) << stampe[0].join('|').toStdString();
    }
}

TEST_F(StampeMandatiTest, QuotesInTheNamePrintAndCancelOrAFailedFillPrintNothing)
{
    // A name with both kinds of quote would break a SQL text or a report expression that used
    // either one as its delimiter.
    s->Txt[2]->setText(QStringLiteral("D'ANNA \"GINO\""));
    scegli(gPathReport + QStringLiteral("Mandati.rpt"));
    anteprima();
    s->Msc_Stampa[7]->trigger();
    ASSERT_EQ(stampe.size(), 1);
    EXPECT_TRUE(stampe[0].contains(QStringLiteral("D'ANNA \"GINO\""))) << stampe[0].join('|').toStdString();
    // Neither the Cancel nor the failed fill below may change these rows.
    const QStringList prima = liquidazioni();

    scegli(QString());
    s->Msc_Stampa[7]->trigger();
    EXPECT_EQ(stampe.size(), 1);
    EXPECT_EQ(liquidazioni(), prima);
    EXPECT_TRUE(box.boxes().empty());

    gDbWork.execute(QStringLiteral("ALTER TABLE MovimentiFinti RENAME TO MovimentiAltrove"));

    // The namesake under stato is renamed too, or the unqualified name could still resolve to it
    // and the fill would not fail.
    gDbWork.execute(QStringLiteral("ALTER TABLE stato.MovimentiFinti RENAME TO MovimentiAltroveStato"), {},
                    false);
    scegli(gPathReport + QStringLiteral("Mandati.rpt"));
    box.answer(forms::vbOK);
    s->Msc_Stampa[7]->trigger();
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(
        box.lastBox().prompt.startsWith(QStringLiteral("ERRORE 3: AGGIORNAMENTO TEMPORANEI DI STAMPA")));
    EXPECT_EQ(stampe.size(), 1);
    EXPECT_EQ(liquidazioni(), prima);
    gDbWork.execute(QStringLiteral("ALTER TABLE MovimentiAltrove RENAME TO MovimentiFinti"));
    gDbWork.execute(QStringLiteral("ALTER TABLE stato.MovimentiAltroveStato RENAME TO MovimentiFinti"), {},
                    false);
}

TEST_F(StampeMandatiTest, TheAverageInterestReportPrintsTheHeadingAndTheMovements)
{
    anteprima();
    s->Msc_Stampa[9]->trigger();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    ASSERT_EQ(stampe.size(), 1);
    const QStringList &t = stampe[0];
    // contains on a QStringList wants a whole text equal to the value, not a part of one. The
    // 1.000,00 paid is worth 1.200,00, which leaves 200,00 of interest.
    for (const char *atteso :
         {"INTERESSI MEDI", "ROSSI MARIO", "10/01/2024", "1.000,00", "1.200,00", "200,00"})
        EXPECT_TRUE(t.contains(QString::fromLatin1(atteso))) << atteso << " in " << t.join('|').toStdString();
}

TEST_F(StampeMandatiTest, OpenedFromTheCheckTheAverageInterestReadsTheChecksCopy)
{
    s.reset();
    // Called before the new screen is built, so that it opens in the state the check would leave.
    testsituazione::ComeApertaDalControllo();
    s = std::make_unique<SitCliente>();
    s->show();
    QApplication::processEvents();
    if (!s->stato().attivata) s->Attivazione();
    QApplication::processEvents();
    // A screen opened over the situation (the mandate copy) leaves the process-wide table on
    // MovCliente: the report still reads the situation's own.
    gTabMovTemp = QStringLiteral("MovCliente");
    anteprima();
    s->Msc_Stampa[9]->trigger();
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    ASSERT_EQ(stampe.size(), 1);
    // PrtCorpo still holds the row the report was printed from, so the payment can be checked
    // there by date and amount.
    dao::Recordset rs = gDbWork.openRecordset(QStringLiteral("SELECT CCampo1, CNumero2 FROM PrtCorpo"),
                                              dao::RecordsetType::Snapshot);
    ASSERT_FALSE(rs.eof()) << "the payment's row";
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("10/01/2024"));
    EXPECT_EQ(rs.field(1).toDouble(), 1000);
    rs.close();
}

} // namespace
