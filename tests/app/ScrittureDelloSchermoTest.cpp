// A screen's own write ends its record: after a save, a deletion, or a write the user allowed over
// another operator's change (a real second process), the close the program makes never asks about
// typed work, whatever he answered on the way, and nothing is written after the record ended. The
// abandon question, answered by the keyboard on the real box, comes once.
#include "app/CaselleDelRecord.h"
#include "app/SchermiSulLibro.h"
#include "clients/AggCateg.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "mandates/AggCoint.h"
#include "platform/dao/ScrittureProprie.h"
#include "platform/forms/Dialogs.h"
#include "reports/GesColon.h"
#include "support/AltroOperatore.h"
#include "support/BoxVeri.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/QStringPrinter.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>

using namespace nivaro;

namespace
{

using testapp::kDomanda;
using testapp::Risposte;

// The other operator's steps.
enum Passo { CambiaLiquidita, CambiaBreve };

class ScrittureDelloSchermoTest : public testapp::SchermiSulLibro
{
  protected:
    void SetUp() override
    {
        installa();
        libro.cliente(200, QStringLiteral("ROSSI MARIO"));
        libro.cliente(300, QStringLiteral("VERDI LUCA"));
        libro.cliente(400, QStringLiteral("BIANCHI ANNA"));
        libro.categoria(QStringLiteral("LIQUIDITA"));
        libro.prodotto(QStringLiteral("P1"));
        libro.indice(QStringLiteral("P1"), testsupport::D + 100, 12);
        libro.mandato(QStringLiteral("M200"), QStringLiteral("P1"), 200);
        libro.mandato(QStringLiteral("M300"), QStringLiteral("P1"), 300);
        libro.versamento(QStringLiteral("M200"), testsupport::D, 1000, 100);
        fx->work().execute(QStringLiteral("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES "
                                          "('Sitxcli', 'BREVE', '0201', 1)"));
        preparaSchermi();
        // The other operator is forked before this process opens the files.
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        altro = testsupport::AltroOperatoreSu(
            *fx, {
                     scrive("UPDATE TabCategorie SET Totale = '9' WHERE Codice = 'LIQUIDITA'"),
                     scrive("UPDATE Layout SET LyCampi = '09' WHERE LyNome = 'BREVE'"),
                 });
        Risposte zitto;
        ASSERT_TRUE(ApriDataBase(nullptr));
        fine = ImpostaFineProcesso([](int) {});
        chiusura = Chiusura();
        Chiusura() = {[] {}, [] {}};
        gChiaveLayout = QStringLiteral("Sitxcli");
        gLenColDescrizione = 40;
        gLenMaxMandato = 9;
        libro.tipoIntervento(QStringLiteral("I1"), QStringLiteral("PRIMO"));
        // What the openers of these screens hand over.
        apertura = [](Schermo quale) {
            if (quale == Schermo::GesTabel) gNomeTabella = QStringLiteral("TabCliAttivita");
            if (quale == Schermo::InsAssis) gParametro = 1;
            if (quale == Schermo::AggMovCl) {
                gTabMovTemp = QStringLiteral("MovCliente");
                gNumMovimento = 0;
            }
            if (quale == Schermo::AggCoint) {
                gDataDal = 200;
                gDataAl = 300;
            }
            if (quale == Schermo::GesColon) gNomeLayout = QStringLiteral("BREVE");
            // The record opened for changes: with no client given, a new one.
            if (quale == Schermo::GesCliC) gCodCliente = 0;
        };
        preparaApertura = apertura;
    }
    void TearDown() override
    {
        altro.reset();
        gDataDal = gDataAl = 0;
        gNomeLayout.clear();
        gChiaveLayout.clear();
        gCodiceScelto.clear();
        SchermiSulLibro::TearDown();
    }
    static QString valore(const QString &sql)
    {
        const auto r = gDbDati.firstRow(sql);
        if (!r) return QStringLiteral("<nessuna>");
        QStringList v;
        for (const dao::Value &x : *r)
            v << x.toString();
        return v.join('|');
    }
    // Clicked into, emptied and typed over, as the user does.
    static void digitaIn(QLineEdit *box, const QString &testo)
    {
        box->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        box->selectAll();
        QTest::keyClicks(box, testo);
        QApplication::processEvents();
    }
    std::unique_ptr<testsupport::AltroOperatore> altro;
    std::function<void(Schermo)> apertura;
};

// Each case: the screen opened, work typed, the write pressed with the mouse and every question
// answered as given; the write went through, the screen closed without the typed-work question
// (or with it once, where it is the question of leaving a box before the write), and the book holds
// what the write wrote, nothing after.
TEST_F(ScrittureDelloSchermoTest, LaChiusuraDopoLaScritturaDelloSchermoNonChiede)
{
    struct Caso {
        const char *nome;
        Schermo schermo;
        std::function<void()> prepara;           // before the screen is made
        std::function<void(Schermata &)> digita; // the work typed
        int passo;                               // the other operator's, -1: none
        std::function<QPushButton *(Schermata &)> scrive;
        bool procede;        // the answer to every box: Yes (else No)
        int domandeDigitato; // typed-work questions expected on the way
        const char *sql;     // read after
        const char *atteso;
    };
    const Caso casi[] = {
        {"AggCateg delete after typing", Schermo::AggCateg,
         [] { gCodiceScelto = QStringLiteral("LIQUIDITA"); },
         [](Schermata &s) { digitaIn(static_cast<AggCateg &>(s).Btxt[1], QStringLiteral("7")); }, -1,
         [](Schermata &s) { return static_cast<AggCateg &>(s).Cmdv[2]; }, true, 0,
         "SELECT COUNT(*) FROM TabCategorie WHERE Codice = 'LIQUIDITA' OR TRIM(Codice) = ''", "0"},
        {"AggCateg save written over another operator's change", Schermo::AggCateg,
         [] { gCodiceScelto = QStringLiteral("LIQUIDITA"); },
         [](Schermata &s) { digitaIn(static_cast<AggCateg &>(s).Btxt[1], QStringLiteral("7")); },
         CambiaLiquidita, [](Schermata &s) { return static_cast<AggCateg &>(s).Cmdv[1]; }, true, 0,
         "SELECT Totale FROM TabCategorie WHERE Codice = 'LIQUIDITA'", "7"},
        {"AggCoint move after another client typed, No to leaving the box", Schermo::AggCoint,
         [] {
             gDataDal = 200;
             gDataAl = 300;
         },
         [](Schermata &s) {
             auto &a = static_cast<AggCoint &>(s);
             QTest::mouseClick(a.Picture2[1], Qt::LeftButton);
             QApplication::processEvents();
             QTest::mouseClick(a.SpostaGrp, Qt::LeftButton);
             QApplication::processEvents();
             digitaIn(a.Txt[1], QStringLiteral("400"));
         },
         -1, [](Schermata &s) { return static_cast<AggCoint &>(s).Command1[0]; }, false, 1,
         "SELECT GROUP_CONCAT(CoCliente) FROM Cointestatari WHERE CoMandato = 'M200'", "300"},
        {"GesColon save written over another operator's change", Schermo::GesColon,
         [] { gNomeLayout = QStringLiteral("BREVE"); },
         [](Schermata &s) { digitaIn(static_cast<GesColon &>(s).Text1, QStringLiteral("2")); }, CambiaBreve,
         [](Schermata &s) { return static_cast<GesColon &>(s).CmdGrd[0]; }, true, 0,
         "SELECT LyCampi, Lycolfix FROM Layout WHERE LyNome = 'BREVE'", "0201|2"},
    };
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        preparaApertura = [this, &c](Schermo quale) {
            apertura(quale);
            c.prepara();
        };
        Record r = apriRecord(c.schermo, -1);
        ASSERT_TRUE(r.s);
        c.digita(*r.s);
        ASSERT_TRUE(r.s->digitato()) << "nothing typed";
        if (c.passo >= 0) ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        QPushButton *scrive = c.scrive(*r.s);
        ASSERT_NE(scrive, nullptr);
        ASSERT_TRUE(scrive->isVisible());
        Risposte risposte;
        risposte.procedi = c.procede;
        const long long scritture = dao::scrittureConfermate();
        testapp::clicca(scrive);
        QApplication::processEvents();
        EXPECT_NE(dao::scrittureConfermate(), scritture) << "nothing written";
        EXPECT_EQ(risposte.messaggi.count(kDomanda), c.domandeDigitato)
            << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
        EXPECT_FALSE(r.s && r.s->isVisible()) << "the screen stayed over its written record";
        EXPECT_EQ(valore(QString::fromLatin1(c.sql)), QString::fromLatin1(c.atteso));
        chiudi(r, aperte);
        preparaApertura = apertura;
    }
}

// Something typed, F2, and the real question answered by the keyboard (Enter on the default No,
// Esc, "n"): it comes once, and the screen or its panel stays with the text.
TEST_F(ScrittureDelloSchermoTest, LaDomandaRispostaDaTastieraVieneUnaVolta)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    const Schermo schermi[] = {Schermo::AggMovCl, Schermo::GesMand1, Schermo::GesCliC, Schermo::EleAppun,
                               Schermo::GesCaus};
    const struct {
        const char *nome;
        int tasto;
    } tasti[] = {{"Enter", Qt::Key_Return}, {"Esc", Qt::Key_Escape}, {"n", Qt::Key_N}};
    int casi = 0;
    QStringList raggiunti;
    for (const Schermo quale : schermi) {
        SCOPED_TRACE(NomeSchermo(quale).toStdString());
        std::vector<int> records;
        {
            Risposte zitto;
            Record r = apriRecord(quale, -1);
            ASSERT_TRUE(r.s);
            records = this->records(*r.s);
            chiudi(r, aperte);
        }
        for (const int p : records)
            for (const auto &t : tasti) {
                Risposte zitto;
                Record r = apriRecord(quale, p);
                if (!r.s) continue;
                // The causals' editor is the frame their list's "&GESTISCI" shows.
                if (quale == Schermo::GesCaus)
                    for (QAbstractButton *b : r.s->findChildren<QAbstractButton *>())
                        if (b->text() == QLatin1String("&GESTISCI") && b->isVisible()) {
                            testapp::clicca(b);
                            QApplication::processEvents();
                            break;
                        }
                const QList<QWidget *> caselle = testapp::CaselleDelRecord(*r.s, *r.dentro, r.pannello);
                bool digitato = false;
                for (QWidget *box : caselle)
                    if ((digitato = testapp::Digita(box))) break;
                if (!digitato) {
                    chiudi(r, aperte);
                    continue;
                }
                SCOPED_TRACE(Dove(r) + t.nome);
                ++casi;
                if (t.tasto == Qt::Key_Return)
                    raggiunti << NomeSchermo(quale) + QLatin1Char(' ') + QString::fromStdString(Dove(r));
                QStringList visti;
                {
                    testsupport::BoxVeri veri;
                    QTimer risponde;
                    // Once per box: a letter answers after the button's press shows.
                    QPointer<QMessageBox> risposto;
                    QObject::connect(&risponde, &QTimer::timeout, [&visti, &t, &risposto] {
                        auto *b = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                        if (!b || !b->isVisible() || b == risposto) return;
                        risposto = b;
                        visti << b->text();
                        // To the box's focused button, as the keyboard sends it.
                        QWidget *fuoco = QApplication::focusWidget();
                        QTest::keyClick(fuoco && b->isAncestorOf(fuoco) ? fuoco : b, Qt::Key(t.tasto));
                    });
                    risponde.start(10);
                    QWidget *fuoco = QApplication::focusWidget();
                    QTest::keyClick(fuoco && fuoco->window() == r.s->window() ? fuoco : r.s.data(),
                                    Qt::Key_F2);
                    for (int i = 0; i < 30; ++i) {
                        QApplication::processEvents();
                        QTest::qWait(5);
                    }
                }
                EXPECT_EQ(visti.count(kDomanda), 1) << visti.join(QStringLiteral(" | ")).toStdString();
                ASSERT_TRUE(r.s);
                EXPECT_TRUE(r.s->isVisible());
                if (r.pannello) {
                    EXPECT_TRUE(r.pannello->isVisible());
                }
                chiudi(r, aperte);
            }
    }
    EXPECT_GE(casi, 15);
    std::cout << "abandon question answered by keys: " << casi << " cases on "
              << raggiunti.join(QStringLiteral(", ")).toStdString() << '\n';
}

// Every save and every deletion of every screen and floating panel of the registry, each on a fresh
// copy, after a box of the record was typed into, every question answered Yes: where the book was
// written, no typed-work question came on the way, and the screen either closed or, kept open, took
// what it shows as its record (F2 then asks nothing and writes nothing). The deletions run last.
// A write the typed value stops (a field check, a record the book lacks) is named, not failed.
TEST_F(ScrittureDelloSchermoTest, OgniScritturaChiudeOTieneIlRecordSenzaChiedere)
{
    static const QStringList kSalva = {QStringLiteral("&CONFERMA"), QStringLiteral("&CONFERMA "),
                                       QStringLiteral("&INSERISCI")};
    static const QStringList kElimina = {QStringLiteral("&ELIMINA"), QStringLiteral("&ELIMINA IL MANDATO"),
                                         QStringLiteral("&CANCELLA")};
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    testsupport::FakeLauncher lanciatore;
    // The write buttons of a record, in construction order.
    const auto bottoni = [](Record &r) {
        QList<QAbstractButton *> b;
        for (QAbstractButton *x : r.dentro->findChildren<QAbstractButton *>()) {
            if (!x->isVisibleTo(r.s) || !x->isEnabled() || x->window() != r.s.data()) continue;
            if (!r.pannello && testapp::PannelloFlottanteDi(x, *r.s)) continue;
            if (kSalva.contains(x->text()) || kElimina.contains(x->text())) b << x;
        }
        return b;
    };
    struct Caso {
        Schermo schermo;
        int pannello;
        int bottone;
        QString testo;
    };
    std::vector<Caso> casi;
    QSet<QString> schermi;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        Risposte zitto;
        Record r = apriRecord(quale, -1);
        if (!r.s) continue;
        perOgniRecord(r, [&](int p, Record &rec) {
            const QList<QAbstractButton *> b = bottoni(rec);
            for (int i = 0; i < b.size(); ++i)
                casi.push_back({quale, p, i, b[i]->text()});
        });
        chiudi(r, aperte);
    }
    std::stable_partition(casi.begin(), casi.end(), [](const Caso &c) { return kSalva.contains(c.testo); });
    int scritte = 0, chiuse = 0, tenute = 0;
    QStringList nonScritte;
    for (const Caso &c : casi) {
        const std::string nome = NomeSchermo(c.schermo).toStdString();
        bool scritto = false;
        QString perche;
        // The first box of the record whose typing lets the write through.
        for (int casella = 0; casella < 4 && !scritto; ++casella) {
            Risposte risposte;
            risposte.procedi = true;
            Record r = apriRecord(c.schermo, c.pannello);
            if (!r.s) break;
            const QList<QWidget *> caselle = testapp::CaselleDelRecord(*r.s, *r.dentro, r.pannello);
            const QList<QAbstractButton *> b = bottoni(r);
            if (casella >= caselle.size() || c.bottone >= b.size() || b[c.bottone]->text() != c.testo) {
                chiudi(r, aperte);
                break;
            }
            if (!testapp::Digita(caselle[casella]) || !b[c.bottone]->isVisible()) {
                chiudi(r, aperte);
                continue;
            }
            const std::string caso = nome + " " + Dove(r) + c.testo.toStdString() + " after " +
                                     caselle[casella]->objectName().toStdString();
            SCOPED_TRACE(caso);
            const long long prima = dao::scrittureConfermate();
            risposte.messaggi.clear();
            testapp::clicca(b[c.bottone]);
            QApplication::processEvents();
            scritto = dao::scrittureConfermate() != prima;
            if (!scritto && perche.isEmpty())
                perche = risposte.messaggi.isEmpty() ? QStringLiteral("-")
                                                     : risposte.messaggi.join(QLatin1Char('/')).left(60);
            if (scritto) {
                ++scritte;
                schermi.insert(QString::fromStdString(nome));
                EXPECT_FALSE(risposte.messaggi.contains(kDomanda))
                    << "asked about typed work after the write: "
                    << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
                if (r.s && r.s->isVisible() && (!r.pannello || r.pannello->isVisible())) {
                    // Kept open: what it shows is its record.
                    ++tenute;
                    risposte.messaggi.clear();
                    const long long dopo = dao::scrittureConfermate();
                    QWidget *fuoco = QApplication::focusWidget();
                    QTest::keyClick(fuoco && fuoco->window() == r.s->window() ? fuoco : r.s.data(),
                                    Qt::Key_F2);
                    QApplication::processEvents();
                    EXPECT_FALSE(risposte.messaggi.contains(kDomanda)) << "kept open over typed work";
                    EXPECT_EQ(dao::scrittureConfermate(), dopo) << "written again as it closed";
                } else {
                    ++chiuse;
                }
            }
            chiudi(r, aperte);
        }
        if (!scritto && perche.isEmpty()) perche = QStringLiteral("no box of the record takes typing");
        if (!scritto)
            nonScritte << QString::fromStdString(nome) + QLatin1Char(' ') + c.testo + QStringLiteral(" [") +
                              perche + QLatin1Char(']');
    }
    std::cout << "write buttons: " << casi.size() << ", writes exercised: " << scritte << " on "
              << schermi.size() << " screens (" << chiuse << " closed, " << tenute
              << " kept open); not written: " << nonScritte.join(QStringLiteral(", ")).toStdString() << '\n';
    // Those the typing lets through (the rest are named above, with the box that stopped them).
    EXPECT_GE(scritte, 5);
    EXPECT_GE(schermi.size(), 4);
}

} // namespace
