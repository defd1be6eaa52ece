// Every button, option and check of every screen, and of every floating panel on it, pressed with
// the mouse on the record as opened; every box that comes answered so that nothing goes ahead;
// then every way out tried: the program's end (as the main window's close ends it), the window's
// close box, F2 and the exit button (the panel's while one is shown). "I DATI DIGITATI NON SONO
// STATI CONFERMATI: LI ABBANDONI?" comes if and only if a value of the record differs from what it
// held when it was last loaded or saved. Each sweep prints what it pressed, tried and reached, and
// what it could not reach and why.
#include "app/SchermiSulLibro.h"
#include "common/Globali.h"
#include "platform/forms/Dialogs.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/FakeSheetBridge.h"
#include "support/QStringPrinter.h"
#include "ui/CancelloCliente.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"
#include "ui/ValoriRecord.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace nivaro;

namespace
{

using testapp::ChiudiIlResto;
using testapp::GiaAperte;
using testapp::kDomanda;
using testapp::PannelloFlottanteDi;
using testapp::Risposte;

// The ways a screen, or the panel shown on it, is left. The program's end comes first: when it
// does not ask it closes nothing here, so the same press serves the next way.
enum class Via { Programma, Chiusura, F2, Uscita };
constexpr Via kVie[] = {Via::Programma, Via::Chiusura, Via::F2, Via::Uscita};

const char *NomeVia(Via v)
{
    switch (v) {
    case Via::Programma:
        return "program end";
    case Via::Chiusura:
        return "window close";
    case Via::F2:
        return "F2";
    case Via::Uscita:
        return "exit button";
    }
    return "";
}

// What a case of the sweep found wrong: the question where nothing differs from what was loaded or
// saved, or no question where a value the user changed would be lost.
enum class Sbaglio { DomandaSenzaLavoro, LavoroSenzaDomanda };

// The cases known to go wrong on the screens as they are, each with what goes wrong: a case that
// goes wrong this way passes here; a row no case of its screen goes wrong by any longer fails, so
// that the row goes once the screen is right. `pannello` is the floating panel's name ("" for the
// screen itself), `controllo` the button's object name or, without one, its caption.
struct SbaglioNoto {
    Schermo schermo;
    const char *pannello;
    const char *controllo;
    Sbaglio sbaglio;
};
const std::vector<SbaglioNoto> kSbagliNoti = {
    // Not the screen's fault but the sweep's reading: the press on "Extra" leaves the empty
    // movement-code box, whose check begins a new movement ticked "Extra" (its default, a load), so
    // the tick the sweep counts as typed is the record as loaded.
    {Schermo::GesMovim, "", "Check1", Sbaglio::LavoroSenzaDomanda},
};

// Buttons the sweep does not press, and why. None so far: the program's end, external programs and
// workbooks are stood in for, print and file windows are cancelled, and every box is answered so
// that nothing goes ahead; a press that writes the book or the settings all the same is noted.
struct NonPremuto {
    Schermo schermo;
    const char *controllo;
    const char *perche;
};
const std::vector<NonPremuto> kNonPremuti = {};

// Buttons whose action is the user's work on the record, not a load (the fill that follows any
// other button is the record loaded): leaving after them asks when the record then differs.
struct Lavoro {
    Schermo schermo;
    const char *controllo;
    const char *perche;
};
const std::vector<Lavoro> kLavoro = {
    {Schermo::GesColon, "cmdTutto", "moves every column into the layout being composed"},
    {Schermo::EleAppun, "imgUp1A", "steps the appointment's day"},
    {Schermo::EleAppun, "imgDown1A", "steps the appointment's day"},
    {Schermo::EleAppun, "imgUpOra_0", "steps the appointment's start"},
    {Schermo::EleAppun, "imgDownOra_0", "steps the appointment's start"},
    {Schermo::EleAppun, "imgUpOra_1", "steps the appointment's end"},
    {Schermo::EleAppun, "imgDownOra_1", "steps the appointment's end"},
};

// Options and checks that are no value of the record, named here whatever the screens declare.
const std::vector<Lavoro> kNonDelRecord = {
    {Schermo::GesTipEC, "Option1_0", "marks every category for \"&AGGIUNGI\""},
    {Schermo::GesTipEC, "Option1_1", "unmarks every category for \"&AGGIUNGI\""},
};

// A button of the screen's own (not the inner button of a grid, a tab bar, a number box, a
// calendar or a menu bar).
bool DelloSchermo(const QAbstractButton *b)
{
    for (const QWidget *w = b->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w) ||
            qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QCalendarWidget *>(w) ||
            qobject_cast<const QMenuBar *>(w))
            return false;
    return true;
}

bool ApreMenu(const QAbstractButton *b)
{
    const auto *tb = qobject_cast<const QToolButton *>(b);
    const auto *pb = qobject_cast<const QPushButton *>(b);
    return (tb && tb->menu()) || (pb && pb->menu());
}

QString NomeDi(const QAbstractButton *b)
{
    if (!b->objectName().isEmpty()) return b->objectName();
    QString testo = b->text();
    return testo.remove(QLatin1Char('&')).trimmed();
}

std::string Tipo(const QAbstractButton *b)
{
    if (qobject_cast<const QCheckBox *>(b)) return "check";
    if (qobject_cast<const QRadioButton *>(b)) return "option";
    return b->isCheckable() ? "toggle" : "button";
}

// The stored files a save writes: the databases of the book, visits and prices, and the settings.
QByteArray ImprontaLibro()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString &percorso : {gPathDbDati, gPathDbVisite, gPathDbIndici, gPathIni, gPathIniSvr}) {
        QFile f(percorso);
        if (!percorso.isEmpty() && f.open(QIODevice::ReadOnly)) h.addData(f.readAll());
        h.addData("\x1e");
    }
    return h.result();
}

// The record's values as the base compares them: the screen's own (without its client boxes and,
// on a screen of one client, its choices of view), and each part shown over it with a record of
// its own (a panel, a frame).
struct Valori {
    ValoriRecord schermo;
    std::map<const RecordParte *, std::unique_ptr<ValoriRecord>> parti;

    explicit Valori(const Schermata &s)
    {
        ValoriRecord::Esclusi esclusi;
        esclusi.codice = CasellaCodiceCliente(s);
        esclusi.nome = CasellaNomeCliente(s);
        esclusi.senzaScelte = esclusi.codice != nullptr;
        schermo.prendi(s, esclusi);
        for (RecordParte *p : s.findChildren<RecordParte *>()) {
            if (!p->parte()->isVisible()) continue;
            auto v = std::make_unique<ValoriRecord>();
            v->prendi(*p->parte(), {});
            parti.emplace(p, std::move(v));
        }
    }
    // The part, shown before and still shown, differs from what it held.
    bool parteCambiata(const RecordParte *p) const
    {
        const auto i = parti.find(p);
        return i != parti.end() && p->parte()->isVisible() && i->second->cambiati();
    }
    bool cambiati(const Schermata &s) const
    {
        if (schermo.cambiati()) return true;
        for (RecordParte *p : s.findChildren<RecordParte *>())
            if (parteCambiata(p)) return true;
        return false;
    }
};

// What the sweep counts and what it could not reach.
struct Conto {
    int pulsanti = 0, opzioni = 0, dopo = 0, vie = 0, domande = 0;
    std::set<std::string> schermi, pannelli;
    std::vector<std::string> nonRaggiunti, note;
    void nonRaggiunto(const std::string &cosa) { nonRaggiunti.push_back(cosa); }
    void nota(const std::string &cosa) { note.push_back(cosa); }
    void stampa(const char *gruppo) const
    {
        std::cout << "pulsanti premuti (" << gruppo << "): " << pulsanti << " bottoni, " << opzioni
                  << " opzioni e caselle di spunta, " << dopo
                  << " mostrati da un altro e premuti dopo di lui; vie d'uscita provate: " << vie
                  << " (con la domanda: " << domande << "); schermi raggiunti: " << schermi.size()
                  << ", pannelli: " << pannelli.size() << '\n';
        for (const std::string &n : nonRaggiunti)
            std::cout << "  non raggiunto: " << n << '\n';
        for (const std::string &n : note)
            std::cout << "  nota: " << n << '\n';
    }
};

class PulsantiPremutiTest : public testapp::SchermiSulLibro
{
  protected:
    void SetUp() override
    {
        SchermiSulLibro::SetUp();
        // The interventions a client's list and month plan choose from.
        libro.tipoIntervento(QStringLiteral("I1"), QStringLiteral("PRIMO"));
        // What the openers of these screens hand over.
        preparaApertura = [](Schermo quale) {
            if (quale == Schermo::GesTabel) gNomeTabella = QStringLiteral("TabCliAttivita");
            if (quale == Schermo::InsAssis) gParametro = 1;
            if (quale == Schermo::AggMovCl) {
                gTabMovTemp = QStringLiteral("MovCliente");
                gNumMovimento = 0;
            }
        };
    }

    // The buttons of the record the sweep presses, in construction order: shown, enabled, on the
    // screen itself or on the record's panel, not its exit; with those it leaves alone, and why.
    QList<QAbstractButton *> pulsanti(Record &r, std::vector<std::string> *lasciati = nullptr)
    {
        QList<QAbstractButton *> elenco;
        QStringList nascosti;
        QAbstractButton *uscita = r.pannello ? r.pannello->uscita() : r.s->bottoneUscita();
        for (QAbstractButton *b : r.dentro->findChildren<QAbstractButton *>()) {
            if (b->window() != r.s || !DelloSchermo(b) || PannelloFlottanteDi(b, *r.s) != r.pannello)
                continue;
            if (b == uscita || (!r.pannello && r.s->uscitaDelloSchermo(b))) continue;
            const std::string nome = NomeDi(b).toStdString();
            const auto lascia = [&](const std::string &perche) {
                if (lasciati) lasciati->push_back(Dove(r) + nome + ": " + perche);
            };
            if (!b->isVisibleTo(r.s)) {
                nascosti << NomeDi(b);
                continue;
            }
            if (!b->isEnabled()) {
                lascia("disabled on the record as opened");
                continue;
            }
            if (ApreMenu(b)) {
                lascia("opens a menu (its entries are menu items)");
                continue;
            }
            if (const char *perche = nonPremuto(b)) {
                lascia(perche);
                continue;
            }
            elenco << b;
        }
        if (lasciati && !nascosti.isEmpty())
            lasciati->push_back(Dove(r) + nascosti.join(QStringLiteral(", ")).toStdString() +
                                ": hidden on the record as opened (shown after another step)");
        return elenco;
    }

    const char *nonPremuto(const QAbstractButton *b) const
    {
        for (const NonPremuto &n : kNonPremuti)
            if (n.schermo == m_schermo && NomeDi(b) == QLatin1String(n.controllo)) return n.perche;
        return nullptr;
    }
    bool inTabella(const std::vector<Lavoro> &tabella, const QAbstractButton *b) const
    {
        for (const Lavoro &l : tabella)
            if (l.schermo == m_schermo && NomeDi(b) == QLatin1String(l.controllo)) return true;
        return false;
    }
    bool lavoro(const QAbstractButton *b) const { return inTabella(kLavoro, b); }
    bool nonDelRecord(const QAbstractButton *b) const { return inTabella(kNonDelRecord, b); }

    // A fresh copy of the screen with its floating panel of that name opened (none: the screen's own
    // record); no record to look at when the copy has no such panel.
    Record apriConPannello(const QString &pannello)
    {
        Record r = apriRecord(m_schermo, -1);
        if (!r.s || pannello.isEmpty()) return r;
        if (auto *p = r.s->findChild<PannelloFlottante *>(pannello)) {
            apriPannello(r, p);
            return r;
        }
        r.dentro = nullptr;
        return r;
    }

    // The part shown over the screen whose exit the user now sees: the floating panel shown, else a
    // frame with a record of its own shown; null when none.
    static RecordParte *parteMostrata(Schermata &s)
    {
        if (PannelloFlottante *p = PannelloFlottante::apertoIn(&s)) return RecordParte::di(p);
        for (RecordParte *p : s.findChildren<RecordParte *>())
            if (p->parte()->isVisible() && !qobject_cast<PannelloFlottante *>(p->parte())) return p;
        return nullptr;
    }
    // The exit button the user sees: the panel's, a frame's, else the screen's.
    static QAbstractButton *uscitaMostrata(Schermata &s)
    {
        if (PannelloFlottante *p = PannelloFlottante::apertoIn(&s)) return p->uscita();
        if (RecordParte *p = parteMostrata(s))
            for (QAbstractButton *b : p->parte()->findChildren<QAbstractButton *>())
                if (b->isVisible() && b->isEnabled() &&
                    (b->text() == QLatin1String("&USCITA") || b->text() == QLatin1String("&ESCI")))
                    return b;
        return s.bottoneUscita();
    }

    // Leaves the screen, or what is shown over it, the way given; true when the question came.
    static bool esci(Record &r, Via via, Risposte &risposte)
    {
        risposte.messaggi.clear();
        switch (via) {
        case Via::Programma:
            (void)Schermata::lasciaModificheAperte();
            break;
        case Via::Chiusura:
            testapp::chiudiFinestra(*r.s->window());
            break;
        case Via::F2: {
            QWidget *fuoco = QApplication::focusWidget();
            QTest::keyClick(fuoco && fuoco->window() == r.s->window() ? fuoco : r.s.data(), Qt::Key_F2);
            break;
        }
        case Via::Uscita:
            if (QAbstractButton *b = uscitaMostrata(*r.s)) QTest::mouseClick(b, Qt::LeftButton);
            break;
        }
        QApplication::processEvents();
        return risposte.messaggi.contains(kDomanda);
    }

    // What one sweep holds: the answers, the stand-ins for external programs and workbooks (which
    // record what is asked of them), its counts, and the known faults it met.
    struct Giro {
        QList<QPointer<QWidget>> aperte = GiaAperte();
        Risposte risposte;
        testsupport::FakeLauncher lanciatore;
        testsupport::FakeSheetBridge fogli;
        Conto conto;
        std::set<const SbaglioNoto *> incontrati;
        std::string alPremere; // the boxes the press showed
    };
    // A button of a record, as the first copy of the screen listed it.
    struct DaPremere {
        QString pannello;
        int indice;
        QString nome;
    };
    // The button pressed on a fresh copy, and what leaving after it must do.
    struct Premuto {
        Record r;
        std::string caso, pannello;
        RecordParte *parte = nullptr; // the panel or frame shown after the press
        bool attesoSchermo = false, attesoParte = false;
        QStringList mostrati; // the buttons the press showed
    };

    // The case went as the values say, or as a known fault of the screen goes.
    void esito(Giro &g, bool chiesto, bool atteso, const std::string &pannello, const QString &nome,
               const std::string &caso)
    {
        if (chiesto == atteso) return;
        const Sbaglio quale = chiesto ? Sbaglio::DomandaSenzaLavoro : Sbaglio::LavoroSenzaDomanda;
        for (const SbaglioNoto &n : kSbagliNoti)
            if (n.schermo == m_schermo && pannello == n.pannello && nome == QLatin1String(n.controllo) &&
                n.sbaglio == quale) {
                g.incontrati.insert(&n);
                return;
            }
        ADD_FAILURE() << caso
                      << (chiesto ? ": the question came with nothing changed since the record was loaded "
                                    "or saved; boxes: "
                                  : ": a changed value was left without a question; boxes: ")
                      << g.risposte.messaggi.join(QStringLiteral(" | ")).toStdString()
                      << "; boxes at the press: " << g.alPremere;
    }

    // What there is to press on the screen: its own buttons, then each panel's once opened; false
    // when the screen does not stay open.
    bool elenca(Giro &g, const std::string &nomeSchermo, std::vector<DaPremere> &daPremere)
    {
        g.risposte.messaggi.clear();
        Record r = apriRecord(m_schermo, -1);
        if (!r.s) {
            g.conto.nonRaggiunto(nomeSchermo + ": does not stay open when opened alone; boxes: " +
                                 g.risposte.messaggi.join(QStringLiteral(" | ")).toStdString());
            return false;
        }
        g.conto.schermi.insert(nomeSchermo);
        perOgniRecord(r, [&](int, Record &rec) {
            if (rec.pannello) g.conto.pannelli.insert(nomeSchermo + " " + Dove(rec));
            std::vector<std::string> lasciati;
            const QList<QAbstractButton *> elenco = pulsanti(rec, &lasciati);
            const QString nome = rec.pannello ? rec.pannello->objectName() : QString();
            for (int k = 0; k < elenco.size(); ++k)
                daPremere.push_back({nome, k, NomeDi(elenco[k])});
            for (const std::string &l : lasciati)
                g.conto.nonRaggiunto(nomeSchermo + " " + l);
        });
        chiudi(r, g.aperte);
        return true;
    }

    // The buttons of the screen's window a user can press now (the exits too), by name.
    static std::map<QString, QAbstractButton *> premibili(Schermata &s)
    {
        std::map<QString, QAbstractButton *> premibili;
        for (QAbstractButton *b : s.findChildren<QAbstractButton *>())
            if (b->window() == &s && DelloSchermo(b) && b->isVisible() && b->isEnabled())
                premibili.emplace(NomeDi(b), b);
        return premibili;
    }

    // A fresh copy of the screen, the button pressed with the mouse (after `dopo`, when given,
    // another button pressed first), and what a way out must then do; false when there is no way
    // out to try. `primo`: the first press of this button, counted and noted.
    bool premi(Giro &g, const std::string &nomeSchermo, const DaPremere &d, bool primo, Premuto &p,
               const QString &dopo = {})
    {
        chiudi(p.r, g.aperte);
        p.r = apriConPannello(d.pannello);
        if (!p.r.dentro) {
            g.conto.nonRaggiunto(nomeSchermo + " " + d.pannello.toStdString() + " " + d.nome.toStdString() +
                                 ": not found again on a fresh copy");
            return false;
        }
        p.pannello = d.pannello.toStdString();
        const QList<QAbstractButton *> elenco = pulsanti(p.r);
        if (d.indice >= elenco.size() || NomeDi(elenco[d.indice]) != d.nome) {
            g.conto.nonRaggiunto(nomeSchermo + " " + Dove(p.r) + d.nome.toStdString() +
                                 ": not found again on a fresh copy");
            return false;
        }
        QAbstractButton *b = elenco[d.indice];
        p.caso = nomeSchermo + " " + Dove(p.r) + Tipo(b) + " " + d.nome.toStdString() + " #" +
                 std::to_string(d.indice);
        if (!dopo.isEmpty()) {
            QTest::mouseClick(b, Qt::LeftButton);
            QApplication::processEvents();
            ChiudiIlResto(p.r.s, g.aperte);
            b = p.r.s && p.r.s->isVisible() ? premibili(*p.r.s)[dopo] : nullptr;
            if (!b) {
                g.conto.nonRaggiunto(p.caso + " then " + dopo.toStdString() + ": not shown again");
                return false;
            }
            p.caso += ", then " + Tipo(b) + " " + dopo.toStdString();
        }
        const bool opzione = b->isCheckable();
        const bool dichiarato = lavoro(b), fuoriRecord = nonDelRecord(b);
        const Valori prima(*p.r.s);
        const std::map<QString, QAbstractButton *> primaDelClic = premibili(*p.r.s);
        const QByteArray libroPrima = ImprontaLibro();
        g.risposte.messaggi.clear();
        g.risposte.boxes.clear();
        g.risposte.scelte = 0;
        const std::size_t avviati = g.lanciatore.calls.size(), lavori = g.fogli.jobs.size();
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        ChiudiIlResto(p.r.s, g.aperte);
        g.alPremere = g.risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
        const bool salvato = ImprontaLibro() != libroPrima;
        if (primo) {
            ++(!dopo.isEmpty() ? g.conto.dopo : opzione ? g.conto.opzioni : g.conto.pulsanti);
            for (std::size_t c = avviati; c < g.lanciatore.calls.size(); ++c)
                g.conto.nota(p.caso + ": asked to " + g.lanciatore.calls[c].kind.toStdString() + " " +
                             g.lanciatore.calls[c].program.toStdString() + " (recorded, not run)");
            if (g.fogli.jobs.size() > lavori) g.conto.nota(p.caso + ": a workbook job (recorded, not run)");
            if (salvato) g.conto.nota(p.caso + ": wrote the book or the settings (taken as a save)");
        }
        const QString nome = dopo.isEmpty() ? d.nome : dopo;
        // The press itself may not ask: nothing was changed before it.
        esito(g, g.risposte.messaggi.contains(kDomanda), false, p.pannello, nome, p.caso + " pressed");
        if (!p.r.s || !p.r.s->isVisible()) {
            if (primo) g.conto.nonRaggiunto(p.caso + ": the press closed the screen, no way out to try");
            return false;
        }
        // A press that wrote the book or the settings saved. A check or option clicked, a pick (a
        // window shown for the user to choose from, whatever the program then wrote), or a button
        // whose action is the user's work changed the record where the values now differ; what any
        // other button filled is loaded.
        const bool cambia = !salvato && ((opzione && !fuoriRecord) || dichiarato || g.risposte.scelte > 0);
        p.parte = parteMostrata(*p.r.s);
        p.attesoParte = cambia && p.parte && prima.parteCambiata(p.parte);
        p.attesoSchermo = cambia && prima.cambiati(*p.r.s);
        // The buttons the press showed, but the exits and those left alone.
        p.mostrati.clear();
        if (dopo.isEmpty())
            for (const auto &[n, nuovo] : premibili(*p.r.s))
                if (!primaDelClic.count(n) && nuovo != uscitaMostrata(*p.r.s) &&
                    !p.r.s->uscitaDelloSchermo(nuovo) && !nonPremuto(nuovo) && !ApreMenu(nuovo))
                    p.mostrati << n;
        return true;
    }

    // The button pressed (after `dopo`, when given) and each way out tried after it, on a fresh
    // copy for each way that closed what it left; true when the press left nothing to ask about
    // and the program's end asked nothing: `mostrati` then holds the buttons the press showed.
    bool provaVie(Giro &g, const std::string &nomeSchermo, const DaPremere &d, const QString &dopo,
                  QStringList &mostrati)
    {
        Premuto p;
        bool pulito = false;
        const QString nome = dopo.isEmpty() ? d.nome : dopo;
        for (const Via via : kVie) {
            // A way out that closed the screen, or the panel, leaves the next to a new press.
            if ((!p.r.s || !p.r.s->isVisible()) && !premi(g, nomeSchermo, d, via == kVie[0], p, dopo)) break;
            // F2 and the exit leave the part shown over the screen, when one is; the others the
            // screen, with whatever is shown on it.
            const bool dellaParte = p.parte && (via == Via::F2 || via == Via::Uscita);
            const std::string caso = p.caso + ", then " + NomeVia(via);
            const bool chiesto = esci(p.r, via, g.risposte);
            ++g.conto.vie;
            g.conto.domande += chiesto;
            esito(g, chiesto, dellaParte ? p.attesoParte : p.attesoSchermo, p.pannello, nome, caso);
            if (via == kVie[0]) {
                pulito = !chiesto && !p.attesoSchermo && !p.attesoParte;
                mostrati = p.mostrati;
            }
            if (chiesto) {
                // No keeps the screen, and the part shown on it, with the work.
                EXPECT_TRUE(p.r.s && p.r.s->isVisible()) << caso << ": No closed the screen";
                if (dellaParte) {
                    EXPECT_TRUE(p.parte->parte()->isVisible()) << caso << ": No closed the panel";
                }
            }
            if (dellaParte && p.r.s && !p.parte->parte()->isVisible()) p.r.s->hide();
        }
        chiudi(p.r, g.aperte);
        return pulito;
    }

    // The screens from `primo` to `ultimo`, each button of each record pressed and each way out
    // tried after it.
    void spazza(Schermo primo, Schermo ultimo, const char *gruppo)
    {
        Giro g;
        for (int n = int(primo); n <= int(ultimo); ++n) {
            m_schermo = Schermo(n);
            const std::string nomeSchermo = NomeSchermo(m_schermo).toStdString();
            SCOPED_TRACE(nomeSchermo);
            std::vector<DaPremere> daPremere;
            if (!elenca(g, nomeSchermo, daPremere)) continue;
            for (const DaPremere &d : daPremere) {
                // A press that left nothing to ask about leads on to the buttons it showed.
                QStringList mostrati;
                if (!provaVie(g, nomeSchermo, d, {}, mostrati)) continue;
                for (const QString &poi : mostrati) {
                    QStringList nessuno;
                    provaVie(g, nomeSchermo, d, poi, nessuno);
                }
            }
        }
        for (const SbaglioNoto &n : kSbagliNoti) {
            if (int(n.schermo) < int(primo) || int(n.schermo) > int(ultimo) || g.incontrati.count(&n))
                continue;
            ADD_FAILURE() << NomeSchermo(n.schermo).toStdString() << " " << n.pannello << " " << n.controllo
                          << ": known to go wrong, yet every case went right: the row goes";
        }
        g.conto.stampa(gruppo);
        EXPECT_GT(g.conto.vie, 0);
    }

    Schermo m_schermo = Schermo::CkPersCl;
};

TEST_F(PulsantiPremutiTest, SchermiDiAvvio)
{
    spazza(Schermo::CkPersCl, Schermo::PersPort, "schermi di avvio");
}

TEST_F(PulsantiPremutiTest, ElenchiESituazioni)
{
    spazza(Schermo::ListaClienti, Schermo::CopiaMov, "elenchi e situazioni");
}

TEST_F(PulsantiPremutiTest, ClientiEVisite)
{
    spazza(Schermo::EleAppun, Schermo::EleVisit, "clienti e visite");
}

TEST_F(PulsantiPremutiTest, TabelleEMovimenti)
{
    spazza(Schermo::GesTabel, Schermo::frmNivaro, "tabelle e movimenti");
}

TEST_F(PulsantiPremutiTest, MandatiEAgenda)
{
    spazza(Schermo::GesMand, Schermo::NewMovim, "mandati e agenda");
}

} // namespace
