/*
 * Prints account statements for a client and for a group, and checks the category statement that
 * follows when its layout is in the common report folder. Each test opens the situation screen,
 * queues the previews and answers it expects, runs StampeSitCliente and then reads the captured
 * texts, the work tables or the visits archive. Without the category layout a printed client gives
 * one preview, with it two, so the number queued has to match the layouts copied beforehand. Some
 * tests also use the texts' positions on the page, to tell which value belongs to which label.
 */
#include "statements/AmbienteStampe.h"
#include "support/CartellaSorgenti.h"
#include "support/QStringPrinter.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/report/PreviewWindow.h"
#include "platform/vb/Date.h"
#include "platform/vb/Format.h"
#include "situation/SitCliente.h"
#include "statements/StampeSitCliente.h"
#include "ui/GlobaliSchermo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <algorithm>
#include <cmath>

using namespace nivaro;

namespace
{

using testestratti::giorno;

// Client 123 (100 units of M1 at 12 on 14/06/2024) in group 4 with client 124 (50 units of M9);
// the statement per mandate and the category layout in the common report folder, each preview's
// texts caught.
class StampaCategorieGruppoTest : public testestratti::AmbienteGruppo
{
  protected:
    StampaCategorieGruppoTest() : AmbienteGruppo(giorno(2024, 2, 1)) {}

    // Queues the capture of n previews into stampe. It is called before the print, which opens
    // them while it runs.
    void anteprime(int n) { testestratti::CatturaAnteprime(box, stampe, n); }
    // Runs a query and gives one string per record, its fields joined by "|", so a single
    // comparison checks the values, the number of records and their order.
    QStringList righe(const dao::Database &db, const QString &sql)
    {
        QStringList t;
        dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList campi;
            for (int i = 0; i < rs.fieldCount(); ++i)
                campi << rs.field(i).toString();
            t << campi.join(QLatin1Char('|'));
        }
        rs.close();
        return t;
    }

    QList<QStringList> stampe;
};

TEST_F(StampaCategorieGruppoTest, TheCategoryStatementFollowsTheStatementWhenItsReportIsThere)
{
    // Only the common report folder counts: a copy in the operator's folder is not looked at.
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/SitxCat.json"),
                            gPathReportOper + QStringLiteral("SitxCat.rpt")));
    // The same screen serves both prints: what changes between them is only the layout in the
    // common folder.
    SitCliente s;
    testestratti::MostraSituazione(s);
    anteprime(1);
    StampeSitCliente(s).StampaEstrattoConto(OpzioniEstratto{});
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    ASSERT_EQ(stampe.size(), 1);

    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/SitxCat.json"),
                            gPathReport + QStringLiteral("SitxCat.rpt")));
    // Emptied so that index 0 is again the statement and index 1 the category statement.
    stampe.clear();
    anteprime(2);
    StampeSitCliente(s).StampaEstrattoConto(OpzioniEstratto{});
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    ASSERT_EQ(stampe.size(), 2);
    // One record is expected: 1200 is the 100 units at 12, and the blank between the bars is a
    // field holding one space, not an empty one.
    EXPECT_EQ(righe(gDbWork, QStringLiteral("SELECT PNumero60, PCampo1, PCampo2, PNumero10 FROM PrtPiede")),
              QStringList{QStringLiteral("1|AZIONARI| |1200")})
        << "the statement's footer row replaced by the category rows";
    const QStringList &categorie = stampe[1];
    // The gain is 1.200,00 - 1.000,00 = 200,00, which on the 1.000,00 paid makes the 20 per cent
    // checked below.
    for (const char *atteso :
         {"SITUAZIONE PER CATEGORIA", "AZIONARI", "1.200,00", "1.000,00", "200,00", "Totale classe",
          "TOTALE PORTAFOGLIO", "RIPARTIZIONE PER GRUPPI DI RISCHIO", "123"})
        EXPECT_TRUE(categorie.contains(QString::fromLatin1(atteso)))
            << atteso << " in " << categorie.join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(s.situazione().mPercAssTotale, 20);
}

// The category statement's date and clients are seen on a screen 1024 pixels wide, the preview at
// its opening size (the page at full size), each time the statement is printed: not beyond the
// preview's right edge, where they looked blank.
TEST_F(StampaCategorieGruppoTest, TheCategoryStatementShowsItsDateAndClientsOnA1024PixelScreen)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/SitxCat.json"),
                            gPathReport + QStringLiteral("SitxCat.rpt")));
    SitCliente s;
    testestratti::MostraSituazione(s);
    const QString data = vb::Format(vb::Date(double(s.situazione().mDataAl)), QStringLiteral("dd/mm/yyyy"));
    struct Visto {
        QString titolo, clienti, situazioneAl;
    };
    // The handlers below write here by reference while the prints run, so the list has to outlive
    // both of them.
    std::vector<Visto> visti;
    // Two prints of two previews each need four handlers.
    for (int i = 0; i < 4; ++i)
        box.onModal(QStringLiteral("PreviewWindow"), [&visti](QDialog &d) {
            auto &anteprima = static_cast<report::PreviewWindow &>(d);
            // The size is set and the events are run before measuring, because the scale and the
            // viewport's width are read from the laid-out window.
            anteprima.resize(1024, 740);
            anteprima.show();
            QApplication::processEvents();
            const QScrollArea *area = anteprima.findChild<QScrollArea *>();
            // The page is centred in the scrolled widget, so half the width left over is where it
            // starts: a page drawn 800 pixels wide in a widget of 1000 starts at 100.
            const double bordo = (area->widget()->width() - anteprima.model().width * anteprima.scale()) / 2;
            const std::vector<report::TextItem> &testi = anteprima.model().pages.front().texts;
            // The text that follows a label on its line, when the preview shows it whole.
            const auto visibile = [&](const QString &etichetta) {
                // Texts are matched by position: the label is found by its exact words, then the
                // first text in the list on the same line and to its right is taken as its value.
                // Tops may differ by less than 0.01, as they are floating-point numbers. A missing
                // label, a value past the viewport's right edge and a label with nothing after it
                // each give a different string, so a failed check tells which case it was.
                const auto e = std::find_if(testi.begin(), testi.end(),
                                            [&](const report::TextItem &t) { return t.text == etichetta; });
                if (e == testi.end()) return QStringLiteral("(nessuna etichetta)");
                for (const report::TextItem &t : testi)
                    if (std::abs(t.rect.top() - e->rect.top()) < 0.01 && t.rect.left() > e->rect.left())
                        return bordo + t.rect.right() * anteprima.scale() <= area->viewport()->width()
                                   ? t.text
                                   : QStringLiteral("(oltre il bordo) ") + t.text;
                return QString();
            };
            // The first text of the page serves as its title; the checks below rely on the layout
            // putting it first.
            visti.push_back({testi.front().text, visibile(QStringLiteral("Clienti:")),
                             visibile(QStringLiteral("Situazione al:"))});
            return int(QDialog::Accepted);
        });
    for (int volta = 0; volta < 2; ++volta) {
        StampeSitCliente(s).StampaEstrattoConto(OpzioniEstratto{});
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    }
    ASSERT_EQ(visti.size(), 4u);
    // The previews alternate, so 0 and 2 are the statements and 1 and 3 the category statements of
    // the two prints.
    for (const std::size_t i : {1u, 3u}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(visti[i].titolo, QStringLiteral("SITUAZIONE PER CATEGORIA"));
        EXPECT_EQ(visti[i].situazioneAl, data);
        EXPECT_EQ(visti[i].clienti, QStringLiteral("123"));
    }
}

TEST_F(StampaCategorieGruppoTest, TheGroupsMembersAnsweredYesArePrintedAndGetTheVisit)
{
    SitCliente s;
    testestratti::MostraSituazione(s);
    // The visit's day, month and year go in separate boxes. Checking the field, marking the visit
    // and valuing come in this order, and the assertions below make sure the visit is pending with
    // the date typed before the group is printed.
    s.Txt[9]->setText(QStringLiteral("10"));
    s.Txt[10]->setText(QStringLiteral("06"));
    s.Txt[11]->setText(QStringLiteral("2024"));
    s.ControllaCampo(9);
    s.EvidenziaVisita(QStringLiteral("S"));
    s.passi().valutazione();
    // The group is taken from the screen, so its code is put there before printing.
    s.lbTeam->setText(QStringLiteral("4"));
    ASSERT_TRUE(s.situazione().visitaInSospeso);
    ASSERT_EQ(s.situazione().mDataVisita, giorno(2024, 6, 10));

    // Queued in the order the dialogs come up: the question for 123, the preview its Yes leads to,
    // then the question for 124.
    box.answer(forms::vbYes); // 123
    anteprime(1);
    box.answer(forms::vbNo); // 124
    OpzioniEstratto o;
    o.tipoStampa = 1;
    StampeSitCliente(s).StampaEstrattiGruppo(o);

    ASSERT_EQ(box.boxes().size(), 2u);
    // The name is padded with blanks: the 11 characters of "ROSSI MARIO" and 24 spaces make 35.
    EXPECT_EQ(box.boxes()[0].prompt, QStringLiteral("Stampo Estratto Conto del Cliente\n123 - ROSSI MARIO") +
                                         QString(24, QLatin1Char(' ')));
    EXPECT_EQ(box.boxes()[0].title, QStringLiteral("Stampa EC del Gruppo"));
    EXPECT_TRUE(box.boxes()[1].prompt.contains(QStringLiteral("124 - VERDI LUCA")));
    // One preview only: 124 was refused, and the category layout is not in the folder for this
    // test.
    EXPECT_EQ(stampe.size(), 1);
    EXPECT_EQ(righe(gDbVisite, QStringLiteral("SELECT VsCliente, VsData FROM VisiteN")),
              QStringList{QStringLiteral("123|%1").arg(giorno(2024, 6, 10))})
        << "the member answered No gets no visit";

    // The last member stays on screen; the visit boxes show the earlier date in black.
    EXPECT_EQ(s.Txt[1]->text(), QStringLiteral("124"));
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("VERDI LUCA"));
    // Day, month and year are joined, "10", "06" and "2024", to compare the three boxes at once.
    EXPECT_EQ(s.Txt[9]->text() + s.Txt[10]->text() + s.Txt[11]->text(), QStringLiteral("10062024"));
    EXPECT_FALSE(s.Txt[9]->font().bold());
    EXPECT_EQ(s.Txt[9]->palette().color(QPalette::Text), QColor(0, 0, 0));
    // The visit was saved with 123's statement, so nothing is left pending on the screen even
    // though 124 was refused.
    EXPECT_FALSE(s.situazione().visitaInSospeso);
}

// The risk-group box: each fixed row shows its own group's weight, whatever slot of the ranking
// holds it (here "A" the largest, "O" and "P" nothing).
TEST_F(StampaCategorieGruppoTest, OgniGruppoDiRischioStampaIlProprioPeso)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/SitxCat.json"),
                            gPathReport + QStringLiteral("SitxCat.rpt")));
    SitCliente s;
    testestratti::MostraSituazione(s);
    std::vector<report::TextItem> testi;
    for (int i = 0; i < 2; ++i)
        box.onModal(QStringLiteral("PreviewWindow"), [&testi](QDialog &d) {
            // Emptied at each preview, so after the print only the texts of the second one remain,
            // the category statement's, with its pages joined.
            testi.clear();
            for (const auto &pagina : static_cast<report::PreviewWindow &>(d).model().pages)
                testi.insert(testi.end(), pagina.texts.begin(), pagina.texts.end());
            return int(QDialog::Accepted);
        });
    StampeSitCliente(s).StampaEstrattoConto(OpzioniEstratto{});
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    // Collects the texts to the right of a label on its line, in the order the preview holds them.
    // An unknown label gives an empty list. Pages are not told apart, so a text at the same height
    // on another page would be included too.
    auto riga = [&](const QString &etichetta) {
        const auto e = std::find_if(testi.begin(), testi.end(),
                                    [&](const report::TextItem &t) { return t.text == etichetta; });
        QStringList r;
        if (e == testi.end()) return r;
        for (const report::TextItem &t : testi)
            if (std::abs(t.rect.top() - e->rect.top()) < 0.01 && t.rect.left() > e->rect.left()) r << t.text;
        return r;
    };
    // Amount, weight and "%" on each row; the 100% belongs to "A" alone.
    const QStringList a = riga(QStringLiteral("A  Reddito variabile"));
    // The whole 1.200,00 is in group "A", hence a weight of 100,00.
    EXPECT_EQ(a, (QStringList{QStringLiteral("1.200,00"), QStringLiteral("100,00"), QStringLiteral("%")}));
    for (const char *altro : {"O  Reddito fisso", "P  Polizze"}) {
        const QStringList r = riga(QString::fromLatin1(altro));
        // An empty row would pass the next check without proving anything, so the label and its
        // values must be found first.
        EXPECT_FALSE(r.isEmpty()) << altro;
        EXPECT_FALSE(r.contains(QStringLiteral("100,00")))
            << altro << ": " << r.join(QLatin1Char('|')).toStdString();
    }
}

} // namespace
