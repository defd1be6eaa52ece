// The searches that list what begins with a typed text, each on its own screen: the wildcards the
// user knows ("*", "?", "#", "[...]", "[!...]") keep their meaning in every one of them, "%" is
// itself, letters match whatever their case.
#include "agenda/GesAzioni.h"
#include "agenda/SchermiAgenda.h"
#include "clients/ChkCli.h"
#include "clients/GesCategorie.h"
#include "clients/GesCaus.h"
#include "clients/GesGruppi.h"
#include "clients/GesLocalita.h"
#include "clients/SchermiClienti.h"
#include "data/AmbienteDati.h"
#include "data/GlobaliDati.h"
#include "mandates/GesMand.h"
#include "mandates/SchermiMandati.h"
#include "platform/grid/DataGridModel.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Strings.h"
#include "support/Eventi.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

using namespace nivaro;

namespace
{

// What every search finds its typed text among.
const QStringList kValori{QStringLiteral("AB1"), QStringLiteral("AC2"), QStringLiteral("BA1"),
                          QStringLiteral("A%1")};

// Each test runs with the three groups of screens registered and with no client selected. The
// fixture owns the one screen that is open. The registry and the selected client are global, so
// what SetUp changes there would otherwise carry over from one test to the next.
class RicercheDigitate : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        apri();
        // A copy of the registry taken before the three registrations, so that TearDown can put it
        // back without them.
        registrati = Schermi();
        RegistraSchermiClienti();
        RegistraSchermiMandati();
        RegistraSchermiAgenda();
        gCodCliente = 0;
        gCliRagsoc = QString();
        gCliCodiceFiscale = QString();
    }
    void TearDown() override
    {
        // The screen goes first, while the registry and the data environment it was opened on are
        // still in place.
        schermo.reset();
        Schermi() = registrati;
        AmbienteDati::TearDown();
    }
    static void dati(const QString &sql, const dao::Params &params = {})
    {
        gDbDati.execute(sql, params, true);
    }
    // The counterpart of dati for tables kept in the visits database, such as TabAzioni.
    static void visite(const QString &sql, const dao::Params &params = {})
    {
        gDbVisite.execute(sql, params, true);
    }
    // The cast is unchecked: S must be the class registered for quale. The reference lasts only
    // until schermo is next reset.
    template <class S> S &apriSchermo(Schermo quale)
    {
        schermo.reset(Schermi().crea(quale));
        testapp::attiva(*schermo);
        QApplication::processEvents();
        return static_cast<S &>(*schermo);
    }
    // The code-table pickers list a code and a description: the descriptions listed.
    static QStringList descrizioni(const QListWidget &lista)
    {
        // The row's text is cut at " - " and only the parts found in kValori are kept: "1 - AC2"
        // gives "1" and "AC2", and just "AC2" remains. The codes stored by the pickers' tests
        // ("1", "T0") are therefore never equal to one of the values.
        QStringList d;
        for (int i = 0; i < lista.count(); ++i) {
            const QStringList parti = lista.item(i)->text().split(QStringLiteral(" - "));
            for (const QString &p : parti)
                if (kValori.contains(vb::Trim(p))) d << vb::Trim(p);
        }
        return d;
    }
    static QStringList codici(const grid::DataGridModel &modello)
    {
        QStringList c;
        for (int r = 0; r < modello.rowCount(); ++r)
            c << modello.field(r, QStringLiteral("Codice")).toString();
        return c;
    }
    static void cercaIn(QLineEdit *box, const QString &testo)
    {
        // The events of entering the box are run before the text is set, so the search starts from
        // a box that already has the focus. setText replaces the whole text, leaving nothing of
        // the previous case.
        box->setFocus();
        QApplication::processEvents();
        box->setText(testo);
        QApplication::processEvents();
    }

    // The member is built before SetUp runs, so it takes a function that reads gDbWork when
    // called, not the value at construction.
    testsupport::Registro registro{[] { return gDbWork; }};
    RegistroSchermi registrati;
    std::unique_ptr<Schermata> schermo;
};

TEST_F(RicercheDigitate, IJollyDigitatiValgonoInOgniRicerca)
{
    // prepara comes before apri, because the rows and the globals must be set when the screen
    // opens. cerca then runs once per pattern on the same open screen, so it must clear what the
    // previous pattern left, and it returns the values in whatever order the screen lists them.
    struct Ricerca {
        const char *nome;
        std::function<void()> prepara;
        std::function<void()> apri;
        std::function<QStringList(const QString &)> cerca;
    };
    const std::vector<Ricerca> ricerche{
        {"mandate list, code box",
         [&] {
             // The product and the client are stored before the mandates that refer to them.
             registro.prodotto(QStringLiteral("FONDO"));
             registro.cliente(5, QStringLiteral("ROSSI MARIO"));
             for (const QString &v : kValori)
                 registro.mandato(v, QStringLiteral("FONDO"), 5);
             gCodMandato.clear();
             gLenMinMandato = 3;
             gLenMaxMandato = 9;
         },
         [&] { apriSchermo<GesMand>(Schermo::GesMand); },
         [&](const QString &testo) {
             // The box fills the list as it is typed into, not when the program sets it.
             auto &g = static_cast<GesMand &>(*schermo);
             g.Txt[1]->setFocus();
             QApplication::processEvents();
             g.Txt[1]->selectAll();
             QTest::keyClick(g.Txt[1], Qt::Key_Delete);
             // The keys arrive one at a time, so "A[BC]" passes through the unclosed "A[" and
             // "A[BC" on its way. Only the list left after the last key is read.
             QTest::keyClicks(g.Txt[1], testo);
             QApplication::processEvents();
             QStringList c;
             for (int i = 0; i < g.Lista->count(); ++i)
                 c << g.Lista->item(i)->data(GesMand::kRuoloMandato).toString();
             return c;
         }},
        {"causals, code search",
         [&] {
             // Emptied first, so that the four values are the only rows a pattern can find.
             dati(QStringLiteral("DELETE FROM TabCausali"));
             for (const QString &v : kValori)
                 dati(
                     QStringLiteral("INSERT INTO TabCausali (Codice, Descrizione, Segno, Liquidazione, Tipo) "
                                    "VALUES (?, 'CAUSALE', '+', 'N', ' ')"),
                     {v});
             gNomeTabella = QStringLiteral("TabCausali");
             gCodiceScelto.clear();
             gDescrizioneScelta.clear();
         },
         [&] { apriSchermo<GesCaus>(Schermo::GesCaus); },
         [&](const QString &testo) {
             auto &g = static_cast<GesCaus &>(*schermo);
             cercaIn(g.CodTab, testo);
             return codici(*g.modello());
         }},
        {"category list",
         [&] {
             dati(QStringLiteral("DELETE FROM TabCategorie"));
             for (const QString &v : kValori)
                 dati(QStringLiteral("INSERT INTO TabCategorie (Codice, Tipo, BuoniCattivi, Colore) "
                                     "VALUES (?, 'N', '3', 0)"),
                      {v});
             gCodiceScelto.clear();
         },
         [&] { apriSchermo<GesCategorie>(Schermo::GesCategorie); },
         [&](const QString &testo) {
             auto &g = static_cast<GesCategorie &>(*schermo);
             cercaIn(g.CodTab, testo);
             return codici(*g.modello());
         }},
        {"client search, name box",
         [&] {
             for (int i = 0; i < kValori.size(); ++i)
                 registro.cliente(i + 1, kValori[i]);
         },
         [&] { apriSchermo<ChkCli>(Schermo::ChkCli); },
         [&](const QString &testo) {
             auto &g = static_cast<ChkCli &>(*schermo);
             // All twelve boxes are emptied, so the name in box 3 is the only condition of the
             // search.
             for (int i = 1; i <= 12; ++i)
                 g.Btxt[std::size_t(i)]->setText(QString());
             g.Btxt[3]->setText(testo);
             g.CmdR[2]->click(); // "&ESEGUI"
             QApplication::processEvents();
             QStringList nomi;
             // Row 0 is skipped, and so are rows with a blank name. This search runs on the
             // button's click, not as the text changes.
             for (int r = 1; r < g.GridRic->Rows(); ++r)
                 if (const QString n = vb::Trim(g.GridRic->TextMatrix(r, 3)); !n.isEmpty()) nomi << n;
             return nomi;
         }},
        {"locality search",
         [&] {
             dati(QStringLiteral("DELETE FROM LOCALITA"));
             for (const QString &v : kValori)
                 dati(QStringLiteral("INSERT INTO LOCALITA (LocLocalita, LocCAP, LocRegione, LocProvincia, "
                                     "LocPrefisso) VALUES (?, '00100', 'LAZ', 'RM', '06')"),
                      {v});
             gCodLocalita.clear();
         },
         [&] { apriSchermo<GesLocalita>(Schermo::GesLocalita); },
         [&](const QString &testo) {
             auto &g = static_cast<GesLocalita &>(*schermo);
             cercaIn(g.CodTab, testo);
             QStringList nomi;
             // The rows read here start at 2, and a blank one is kept, so it would show up in the
             // comparison.
             for (int r = 2; r < g.Grid1->Rows(); ++r)
                 nomi << vb::Trim(g.Grid1->TextMatrix(r, 0));
             return nomi;
         }},
        {"group picker, description search",
         [&] {
             dati(QStringLiteral("DELETE FROM TabGruppi"));
             for (int i = 0; i < kValori.size(); ++i)
                 dati(QStringLiteral("INSERT INTO TabGruppi (GrpCodice, GrpDescrizione) VALUES (?, ?)"),
                      {QString::number(i + 1), kValori[i]});
             gNomeTabella = QStringLiteral("TabGruppi");
             gCodiceScelto.clear();
             gDescrizioneScelta = QStringLiteral("X"); // opens on the description search
         },
         [&] { apriSchermo<GesGruppi>(Schermo::GesGruppi); },
         [&](const QString &testo) {
             auto &g = static_cast<GesGruppi &>(*schermo);
             cercaIn(g.DescTab, testo);
             return descrizioni(*g.Lista);
         }},
        {"interventions picker, description search",
         [&] {
             visite(QStringLiteral("DELETE FROM TabAzioni"));
             for (int i = 0; i < kValori.size(); ++i)
                 visite(QStringLiteral("INSERT INTO TabAzioni (TbaCodice, TbaDescrizione) VALUES (?, ?)"),
                        {QStringLiteral("T%1").arg(i), kValori[i]});
             gNomeTabella = QStringLiteral("TabAzioni");
             gCodiceScelto.clear();
             gDescrizioneScelta = QStringLiteral("X");
         },
         [&] { apriSchermo<GesAzioni>(Schermo::GesAzioni); },
         [&](const QString &testo) {
             auto &g = static_cast<GesAzioni &>(*schermo);
             cercaIn(g.DescTab, testo);
             return descrizioni(*g.Lista);
         }},
    };
    // A pattern is matched from the start of the value and may leave a rest: "A[!B]" takes "AC2"
    // and "A%1", whose second character is not B, and leaves out "BA1" for its first. "?B#" wants
    // a digit third, so only "AB1" fits. "A%" finds "A%1" alone, where a wildcard "%" would bring
    // in "AB1" and "AC2" too. "A#" finds nothing, as no value has a digit second.
    const struct {
        const char *testo;
        QStringList trovati; // in the order of kValori
    } casi[] = {
        {"A*", {"AB1", "AC2", "A%1"}}, {"A?2", {"AC2"}}, {"?B#", {"AB1"}}, {"A[BC]", {"AB1", "AC2"}},
        {"A[!B]", {"AC2", "A%1"}},     {"A%", {"A%1"}},  {"ab", {"AB1"}},  {"A#", {}},
    };
    for (const Ricerca &r : ricerche) {
        SCOPED_TRACE(r.nome);
        // In place before the data is prepared and the screen opened, with no answer scripted: a
        // message box at any point of this search fails the check after the last pattern.
        testsupport::ScriptedDialogs nessunBox;
        r.prepara();
        r.apri();
        // Fatal, because every cerca dereferences schermo.
        ASSERT_TRUE(schermo && schermo->isVisible());
        for (const auto &c : casi) {
            QStringList trovati = r.cerca(QString::fromLatin1(c.testo));
            // Each screen has its own order, so the results are put in that of kValori before
            // comparing. Duplicates stay, so a row listed twice fails. A text outside kValori has
            // index -1 and comes first.
            std::sort(trovati.begin(), trovati.end(), [](const QString &a, const QString &b) {
                return kValori.indexOf(a) < kValori.indexOf(b);
            });
            EXPECT_EQ(trovati.join(QLatin1Char('|')), c.trovati.join(QLatin1Char('|'))) << c.testo;
        }
        EXPECT_TRUE(nessunBox.boxes().empty());
        // Closed before the next search rewrites its tables and globals, and while nessunBox still
        // stands.
        schermo.reset();
    }
}

} // namespace
