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
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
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

// The other operator's steps: those of the cases below, then one per save of the writes sweep he
// overtakes.
enum Passo { CambiaLiquidita, CambiaBreve, kPrimoPassoConcorrente };

// The box's shown value with its last character changed as the box takes it (a digit to the next, a
// letter to the next), typed over it; false when there is nothing to change.
bool CambiaValore(QWidget *box)
{
    auto *l = qobject_cast<QLineEdit *>(box);
    if (!l) return false;
    const QString prima = l->text();
    QString t = prima.trimmed();
    if (t.isEmpty()) return false;
    QChar &c = t[t.size() - 1];
    if (c.isDigit())
        c = QChar(u'0' + (c.digitValue() + 1) % 10);
    else if (c >= u'A' && c < u'Z')
        c = QChar(c.unicode() + 1);
    else if (c.isLetter())
        c = u'A';
    else
        return false;
    l->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() != l) return false;
    l->selectAll();
    QTest::keyClicks(l, t);
    QApplication::processEvents();
    return l->text() != prima;
}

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
        libro.versamento(QStringLiteral("M200"), testsupport::D + 10, 500, 50);
        libro.indice(QStringLiteral("P1"), testsupport::D, 10);
        fx->work().execute(QStringLiteral("INSERT INTO Layout (LyElenco, LyNome, LyCampi, Lycolfix) VALUES "
                                          "('Sitxcli', 'BREVE', '0201', 1)"));
        preparaSchermi();
        // The other operator is forked before this process opens the files.
        const auto scrive = [](const char *sql) { return testsupport::ScriveSql(dao::Role::Dati, sql); };
        std::vector<testsupport::AltroOperatore::Passo> passi = {
            scrive("UPDATE TabCategorie SET Totale = '9' WHERE Codice = 'LIQUIDITA'"),
            scrive("UPDATE Layout SET LyCampi = '09' WHERE LyNome = 'BREVE'"),
        };
        for (const Concorrente &k : concorrenti())
            passi.push_back(scrive(k.sql));
        altro = testsupport::AltroOperatoreSu(*fx, std::move(passi));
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

    // The writes sweep's tables, keyed by the screen's name (and its panel's, after a blank) and the
    // button. The work a screen takes, typed as the user does:
    struct Digitazione {
        const char *dove;
        const char *bottone; // null: every write button there
        std::function<bool(Record &)> digita;
        std::function<void()> prepara = {}; // what the opener hands over besides
        // Every question answered keeping the work (else going ahead); the typed-work question of
        // leaving the box, which the press asks before the write, comes once.
        bool tieneLavoro = false;
    };
    static const std::vector<Digitazione> &digitazioni();
    // A save another operator can overtake, by his change of the row shown (a step of its own).
    struct Concorrente {
        const char *dove;
        const char *bottone;
        const char *sql;
    };
    static const std::vector<Concorrente> &concorrenti();
    // Whether the screen closes after the write, where its behaviour says so.
    struct Fine {
        const char *dove;
        const char *bottone;
        bool chiude;
    };
    static const std::vector<Fine> &fini();
};

// The box named `nome` of the record, typed over as the user does; false when it is not there or
// does not take the text.
bool DigitaIn(QWidget *dentro, const char *nome, const QString &testo)
{
    auto *box = dentro->findChild<QLineEdit *>(QString::fromLatin1(nome));
    if (!box || !box->isVisible() || !box->isEnabled()) return false;
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    if (QApplication::focusWidget() != box) return false;
    box->selectAll();
    QTest::keyClicks(box, testo);
    QApplication::processEvents();
    return box->text() == testo;
}

// The box named `nome` of the record with its shown value changed (CambiaValore).
bool CambiaIn(QWidget *dentro, const char *nome)
{
    auto *box = dentro->findChild<QLineEdit *>(QString::fromLatin1(nome));
    return box && box->isVisible() && box->isEnabled() && CambiaValore(box);
}

const std::vector<ScrittureDelloSchermoTest::Digitazione> &ScrittureDelloSchermoTest::digitazioni()
{
    // The situation's mandate panels as the mandate row's pop-up opens them, on the client's mandate.
    const auto dalMenu = [](const char *voce, const char *casella, const char *testo) {
        return [=](Record &r) {
            auto *a = r.s->findChild<QAction *>(QString::fromLatin1(voce));
            if (!a) return false;
            gCodMandato = QStringLiteral("M200");
            a->trigger();
            QApplication::processEvents();
            auto *box = r.dentro->findChild<QWidget *>(QString::fromLatin1(casella));
            if (auto *note = qobject_cast<QPlainTextEdit *>(box)) {
                note->setFocus(Qt::MouseFocusReason);
                QTest::keyClicks(note, QString::fromLatin1(testo));
                return true;
            }
            // A number stored by an earlier case is changed, not typed again.
            return CambiaIn(r.dentro, casella) || DigitaIn(r.dentro, casella, QString::fromLatin1(testo));
        };
    };
    // A movement as the user types a new one: causal, date, amount.
    const auto movimento = [](Record &r) {
        return DigitaIn(r.dentro, "Txt5", QStringLiteral("001")) &&
               DigitaIn(r.dentro, "Txt7", QStringLiteral("10")) &&
               DigitaIn(r.dentro, "Txt8", QStringLiteral("12")) &&
               DigitaIn(r.dentro, "Txt9", QStringLiteral("2024")) &&
               DigitaIn(r.dentro, "Txt11", QStringLiteral("500"));
    };
    static const std::vector<Digitazione> t = {
        {"SitCliente pctNoteMand", nullptr, dalMenu("Mp_note", "txtNoteMand", "NOTA")},
        {"SitCliente pctNumeCC", nullptr, dalMenu("Mp_NumeroCC", "Text2", "123")},
        {"GesColon", nullptr, [](Record &r) { return CambiaIn(r.dentro, "Text1"); },
         [] {
             gChiaveLayout = QStringLiteral("Sitxcli");
             gNomeLayout = QStringLiteral("BREVE");
         }},
        {"AggMovCl", "&CONFERMA", movimento},
        {"AggMovCl", "&CONFERMA ", movimento},
        // The second movement of the mandate, its amount changed: the mandate keeps the first.
        {"AggMovCl", "&ELIMINA", [](Record &r) { return DigitaIn(r.dentro, "Txt11", QStringLiteral("650")); },
         [] { gNumMovimento = 2; }},
        {"GesMovim", nullptr,
         [](Record &r) {
             auto *box = r.dentro->findChild<QLineEdit *>(QStringLiteral("Txt11"));
             return box && DigitaIn(r.dentro, "Txt11",
                                    box->text().startsWith(QLatin1String("700")) ? QStringLiteral("800")
                                                                                 : QStringLiteral("700"));
         },
         [] { gNumMovimento = 1; }},
        // A co-holder moved to another client.
        {"AggCoint",
         nullptr,
         [](Record &r) {
             auto &a = static_cast<AggCoint &>(*r.s);
             QTest::mouseClick(a.Picture2[1], Qt::LeftButton);
             QApplication::processEvents();
             QTest::mouseClick(a.SpostaGrp, Qt::LeftButton);
             QApplication::processEvents();
             digitaIn(a.Txt[1], QStringLiteral("400"));
             return true;
         },
         {},
         true},
    };
    return t;
}

const std::vector<ScrittureDelloSchermoTest::Concorrente> &ScrittureDelloSchermoTest::concorrenti()
{
    static const std::vector<Concorrente> t = {
        {"GesColon", "&CONFERMA",
         "UPDATE Layout SET LyCampi = CASE WHEN LyCampi = '08' THEN '07' ELSE '08' END WHERE LyNome = "
         "'BREVE'"},
        {"SitCliente pctNoteMand", "&CONFERMA",
         "UPDATE Mandati SET ManNote = CASE WHEN ManNote = 'X' THEN 'Y' ELSE 'X' END WHERE ManMandato = "
         "'M200'"},
        {"SitCliente pctNumeCC", "&CONFERMA",
         "UPDATE Mandati SET ManContraente = CASE WHEN ManContraente = '77' THEN '78' ELSE '77' END WHERE "
         "ManMandato = 'M200'"},
        {"GesMovim", "&CONFERMA",
         "UPDATE Movimenti SET MovSpese = CASE WHEN MovSpese = 1 THEN 2 ELSE 1 END WHERE MovCodice = 1"},
    };
    return t;
}

const std::vector<ScrittureDelloSchermoTest::Fine> &ScrittureDelloSchermoTest::fini()
{
    // The movement entry closes when a button has done its work; the situation's panels hide
    // after either button; the layouts close on their save.
    static const std::vector<Fine> t = {
        {"AggMovCl", "&CONFERMA", true},
        {"AggMovCl", "&CONFERMA ", true},
        {"AggMovCl", "&ELIMINA", true},
        {"SitCliente pctNoteMand", "&CONFERMA", true},
        {"SitCliente pctNoteMand", "&ELIMINA", true},
        {"SitCliente pctNumeCC", "&CONFERMA", true},
        {"GesColon", "&CONFERMA", true},
    };
    return t;
}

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
        if (c.passo >= 0) {
            ASSERT_EQ(altro->eseguiInPausa(c.passo), QString());
        }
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
// copy, after the record's work was typed (the values the screen takes, from the table below, else a
// box typed into or its shown value changed), every question answered Yes: where the book was
// written, no typed-work question came on the way, and the screen either closed or, kept open, took
// what it shows as its record (F2 then asks nothing and writes nothing). Each save the other operator
// can overtake (a real second process changing the row shown) is also written over his change. The
// deletions run last. A write the typing did not let through is named with the message that stopped it.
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
        std::string dove; // the screen's name, and its panel's
    };
    std::vector<Caso> casi;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        Risposte zitto;
        Record r = apriRecord(quale, -1);
        if (!r.s) continue;
        perOgniRecord(r, [&](int p, Record &rec) {
            const QList<QAbstractButton *> b = bottoni(rec);
            for (int i = 0; i < b.size(); ++i)
                casi.push_back(
                    {quale, p, i, b[i]->text(), NomeSchermo(quale).toStdString() + " " + Dove(rec)});
        });
        chiudi(r, aperte);
    }
    std::stable_partition(casi.begin(), casi.end(), [](const Caso &c) { return kSalva.contains(c.testo); });

    // The ways a case types its work, tried in turn on fresh copies until one lets the write through:
    // the screen's own values where the table has them, then each box of the record with a digit
    // (or a letter) added, then with its shown value changed by its last character.
    using Digita = std::function<bool(Record &)>;
    const auto modi = [&](const Caso &c, Record &r) {
        std::vector<std::pair<std::string, Digita>> m;
        for (const Digitazione &d : digitazioni())
            if (c.dove.rfind(d.dove, 0) == 0 && (!d.bottone || c.testo == QLatin1String(d.bottone)))
                m.emplace_back(std::string("its values"), d.digita);
        if (!m.empty()) return m;
        const QList<QWidget *> caselle = testapp::CaselleDelRecord(*r.s, *r.dentro, r.pannello);
        for (int i = 0; i < std::min<int>(int(caselle.size()), 4); ++i) {
            const std::string nome = caselle[i]->objectName().toStdString();
            m.emplace_back(nome, [i](Record &x) {
                const QList<QWidget *> cc = testapp::CaselleDelRecord(*x.s, *x.dentro, x.pannello);
                return i < cc.size() && testapp::Digita(cc[i]);
            });
            m.emplace_back(nome + " changed", [i](Record &x) {
                const QList<QWidget *> cc = testapp::CaselleDelRecord(*x.s, *x.dentro, x.pannello);
                return i < cc.size() && CambiaValore(cc[i]);
            });
        }
        return m;
    };

    int scritte = 0, chiuse = 0, tenute = 0, comunque = 0, senzaDigitare = 0;
    QSet<QString> schermi;
    QStringList nonScritte, nonComunque, scritteCome;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.dove + c.testo.toStdString());
        std::vector<std::pair<std::string, Digita>> vie;
        {
            Risposte zitto;
            Record r = apriRecord(c.schermo, c.pannello);
            if (!r.s) continue;
            vie = modi(c, r);
            chiudi(r, aperte);
        }
        // A record with nothing to type is written as it stands.
        const bool senzaCaselle = vie.empty();
        if (senzaCaselle) vie.emplace_back("nothing typed", [](Record &) { return true; });
        const Digitazione *prima = nullptr;
        bool tieneLavoro = false;
        for (const Digitazione &d : digitazioni())
            if (c.dove.rfind(d.dove, 0) == 0 && (!d.bottone || c.testo == QLatin1String(d.bottone))) {
                if (d.prepara) prima = &d;
                tieneLavoro = tieneLavoro || d.tieneLavoro;
            }
        preparaApertura = [this, prima](Schermo quale) {
            apertura(quale);
            if (prima) prima->prepara();
        };
        const Concorrente *altroSu = nullptr;
        for (const Concorrente &k : concorrenti())
            if (c.dove.rfind(k.dove, 0) == 0 && c.testo == QLatin1String(k.bottone)) altroSu = &k;
        bool scritto = false;
        QString perche, ultimi;
        // Once as the only operator; then, for a save another operator can overtake, over his change.
        for (int giro = 0; giro < (altroSu ? 2 : 1); ++giro) {
            bool fatto = false;
            for (std::size_t v = 0; v < vie.size() && !fatto; ++v) {
                Risposte risposte;
                risposte.procedi = !tieneLavoro;
                Record r = apriRecord(c.schermo, c.pannello);
                if (!r.s) break;
                const QList<QAbstractButton *> b = bottoni(r);
                if (c.bottone >= b.size() || b[c.bottone]->text() != c.testo) {
                    chiudi(r, aperte);
                    break;
                }
                if (!vie[v].second(r) || !b[c.bottone]->isVisible() || (!senzaCaselle && !r.s->digitato())) {
                    chiudi(r, aperte);
                    continue;
                }
                SCOPED_TRACE("typed by " + vie[v].first + (giro ? " over the other operator" : ""));
                if (giro) {
                    ASSERT_EQ(
                        altro->eseguiInPausa(kPrimoPassoConcorrente + int(altroSu - concorrenti().data())),
                        QString());
                }
                const long long prima = dao::scrittureConfermate();
                risposte.messaggi.clear();
                testapp::clicca(b[c.bottone]);
                QApplication::processEvents();
                fatto = dao::scrittureConfermate() != prima;
                ultimi = risposte.messaggi.join(QLatin1Char('/')).left(90);
                if (!fatto && !giro)
                    perche +=
                        QString::fromStdString(vie[v].first) + QStringLiteral(": ") +
                        (risposte.messaggi.isEmpty() ? QStringLiteral("-")
                                                     : risposte.messaggi.join(QLatin1Char('/')).left(70)) +
                        QStringLiteral("; ");
                if (fatto) {
                    if (giro) {
                        ++comunque;
                        EXPECT_TRUE(std::any_of(
                            risposte.messaggi.begin(), risposte.messaggi.end(),
                            [](const QString &m) { return m.contains(QLatin1String("COMUNQUE")); }))
                            << "written over the other operator unasked: "
                            << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
                    } else {
                        ++scritte;
                        if (senzaCaselle) ++senzaDigitare;
                        schermi.insert(NomeSchermo(c.schermo));
                        scritteCome << QString::fromStdString(c.dove) + c.testo + QStringLiteral(" (") +
                                           QString::fromStdString(vie[v].first) + QLatin1Char(')');
                    }
                    EXPECT_EQ(risposte.messaggi.count(kDomanda), tieneLavoro ? 1 : 0)
                        << "asked about typed work after the write: "
                        << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
                    const bool aperto = r.s && r.s->isVisible() && (!r.pannello || r.pannello->isVisible());
                    if (aperto) {
                        // Kept open: what it shows is its record.
                        if (!giro) ++tenute;
                        risposte.messaggi.clear();
                        const long long dopo = dao::scrittureConfermate();
                        QWidget *fuoco = QApplication::focusWidget();
                        QTest::keyClick(fuoco && fuoco->window() == r.s->window() ? fuoco : r.s.data(),
                                        Qt::Key_F2);
                        QApplication::processEvents();
                        EXPECT_FALSE(risposte.messaggi.contains(kDomanda)) << "kept open over typed work";
                        EXPECT_EQ(dao::scrittureConfermate(), dopo) << "written again as it closed";
                    } else if (!giro) {
                        ++chiuse;
                    }
                    const auto atteso = std::find_if(fini().begin(), fini().end(), [&c](const Fine &k) {
                        return c.dove.rfind(k.dove, 0) == 0 && c.testo == QLatin1String(k.bottone);
                    });
                    if (atteso != fini().end()) {
                        EXPECT_EQ(aperto, !atteso->chiude)
                            << "the screen closes after this write: " << atteso->chiude;
                    }
                }
                chiudi(r, aperte);
            }
            if (!giro) scritto = fatto;
            if (giro && !fatto)
                nonComunque << QString::fromStdString(c.dove) + c.testo + QStringLiteral(" [") + ultimi +
                                   QLatin1Char(']');
            if (!scritto) break;
        }
        // Why, where it is known: what the press does besides writing the book.
        static const std::pair<const char *, const char *> kPerche[] = {
            {"GesPerformance", "its values are typed in grid cells"},
            {"frmPRT", "its settings go to the INI file"},
            {"SitCliente pctStampe", "it prints"},
            {"SitCliente pctMemo", "it stores a situation file, of a situation valued first"},
            {"SitCliente pctLiquida", "a proposal: nothing is written"},
            {"EleAppun pctColonne", "its layout name box takes no typing here"},
            {"InsAzion", "an intervention picked from its lists"},
            {"Pensioni", "the book holds no pension fund"},
            {"GesVisit", "a visit date picked, no box"},
            {"EleVisit", "a layout choice, no box"},
            {"GesLocalita", "a locality picked from its list"},
            {"GesCambi", "its rates are typed in grid cells"},
            {"InsAssis", "appointments picked in lists"},
            {"SitCliSt", "it deletes a saved situation file"},
            {"CkDelCli", "it answers its opener, which deletes"},
        };
        if (!scritto) {
            for (const auto &[dove, motivo] : kPerche)
                if (c.dove.rfind(dove, 0) == 0)
                    perche = QString::fromLatin1(motivo) + QStringLiteral("; ") + perche;
            nonScritte << QString::fromStdString(c.dove) + c.testo + QStringLiteral(" [") + perche +
                              QLatin1Char(']');
        }
    }
    std::cout << "write buttons: " << casi.size() << ", writes exercised: " << scritte << " on "
              << schermi.size() << " screens (" << chiuse << " closed, " << tenute << " kept open), "
              << comunque << " written over another operator's change; " << senzaDigitare
              << " of the writes on a record with no box to type\n";
    for (const QString &n : std::as_const(scritteCome))
        std::cout << "  written: " << n.toStdString() << '\n';
    for (const QString &n : std::as_const(nonScritte))
        std::cout << "  not written: " << n.toStdString() << '\n';
    for (const QString &n : std::as_const(nonComunque))
        std::cout << "  not written over the other operator: " << n.toStdString() << '\n';
    // Those the typing lets through (the rest are named above, with the message that stopped them).
    EXPECT_GE(scritte, 14);
    EXPECT_GE(schermi.size(), 9);
    EXPECT_GE(comunque, 4);
    preparaApertura = apertura;
}

// The client situation's notes and number panels opened for no mandate and no security (as a panel
// can be, by itself): their writes have no row to reach, so nothing is attempted, no error comes,
// and the panel goes as its exit makes it.
TEST_F(ScrittureDelloSchermoTest, UnPannelloDellaSituazioneSenzaChiaveNonTentaScritture)
{
    const struct {
        const char *pannello;
        const char *casella;
        const char *bottone;
    } casi[] = {{"pctNoteMand", "txtNoteMand", "&CONFERMA"},
                {"pctNoteMand", "txtNoteMand", "&ELIMINA"},
                {"pctNumeCC", "Text2", "&CONFERMA"}};
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    for (const auto &c : casi) {
        SCOPED_TRACE(std::string(c.pannello) + " " + c.bottone);
        Risposte risposte;
        risposte.procedi = true;
        Record r = apriRecord(Schermo::SitCliente, -1);
        ASSERT_TRUE(r.s);
        auto *pannello = r.s->findChild<PannelloFlottante *>(QString::fromLatin1(c.pannello));
        ASSERT_NE(pannello, nullptr);
        apriPannello(r, pannello);
        auto *casella = pannello->findChild<QWidget *>(QString::fromLatin1(c.casella));
        ASSERT_NE(casella, nullptr);
        ASSERT_TRUE(testapp::Digita(casella));
        QAbstractButton *bottone = nullptr;
        for (QAbstractButton *b : pannello->findChildren<QAbstractButton *>())
            if (b->text() == QLatin1String(c.bottone)) bottone = b;
        ASSERT_NE(bottone, nullptr);
        const QString note =
            valore(QStringLiteral("SELECT ManNote, ManContraente FROM Mandati ORDER BY ManMandato"));
        const long long prima = dao::scrittureConfermate();
        risposte.messaggi.clear();
        testapp::clicca(bottone);
        QApplication::processEvents();
        for (const QString &m : std::as_const(risposte.messaggi))
            EXPECT_FALSE(m.contains(QLatin1String("ERRORE"))) << m.toStdString();
        EXPECT_EQ(dao::scrittureConfermate(), prima);
        EXPECT_FALSE(pannello->isVisible());
        EXPECT_TRUE(r.s->isVisible());
        EXPECT_EQ(valore(QStringLiteral("SELECT ManNote, ManContraente FROM Mandati ORDER BY ManMandato")),
                  note);
        chiudi(r, aperte);
    }
}

} // namespace
