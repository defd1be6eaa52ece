// Every button, option and check of every screen, and of every floating panel on it, pressed with
// the mouse on the record as opened; every box that comes answered so that nothing goes ahead;
// then every way out tried: the program's end (as the main window's close ends it), the window's
// close box, F2 and the exit button (the panel's while one is shown). "I DATI DIGITATI NON SONO
// STATI CONFERMATI: LI ABBANDONI?" comes if and only if a value of the record differs from what it
// held when it was last loaded or saved. Each sweep prints what it pressed, tried and reached, and
// what it could not reach and why.
// The typed sweep does the same after the user's work: every box of the record typed into and every
// list of it moved on, each button pressed with every box it shows answered No, and on another copy
// Yes; then the screen left each way as it is, after it was minimised and restored, and after it was
// hidden and shown again (the program's end also while it is minimised or hidden). The typed or
// picked work never goes without the question, whatever was answered before, and the question
// never comes once nothing would be lost (saved, or let go with Yes).
#include "app/CaselleDelRecord.h"
#include "app/SchermiSulLibro.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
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
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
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
const std::vector<SbaglioNoto> kSbagliNoti = {};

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

// Buttons whose press writes the book without saving the record: the typed work stays after them.
const std::vector<Lavoro> kNonSalvano = {
    {Schermo::GesMand1, "Command1",
     "the types editor, as it opens, gives the type \"F\" to the mandates without one (this one too)"},
};

// Options and checks that are no value of the record, named here whatever the screens declare.
const std::vector<Lavoro> kNonDelRecord = {
    {Schermo::GesTipEC, "Option1_0", "marks every category for \"&AGGIUNGI\""},
    {Schermo::GesTipEC, "Option1_1", "unmarks every category for \"&AGGIUNGI\""},
};

// Lists whose rows the user composes, whatever the screen declares: the typed sweep picks their
// first row before each press and counts their rows as work.
struct ListaDiLavoro {
    Schermo schermo;
    const char *lista;
    const char *perche;
};
const std::vector<ListaDiLavoro> kListeDiLavoro = {
    {Schermo::AggCoint, "List1_1", "the first client's mandates, exchanged with \"<-->\""},
    {Schermo::AggCoint, "List1_2", "the second client's mandates, exchanged with \"<-->\""},
};

// What the typed sweep puts the screen through before a way out: nothing, minimised and restored,
// hidden and shown again; or minimised, or hidden, while the program ends.
enum class Finestra { ComEra, Ridotta, Nascosta, RidottaAllaFine, NascostaAllaFine };
constexpr Finestra kFinestre[] = {Finestra::ComEra, Finestra::Ridotta, Finestra::Nascosta,
                                  Finestra::RidottaAllaFine, Finestra::NascostaAllaFine};

const char *NomeFinestra(Finestra f)
{
    switch (f) {
    case Finestra::ComEra:
        return "";
    case Finestra::Ridotta:
        return "minimised and restored, ";
    case Finestra::Nascosta:
        return "hidden and shown, ";
    case Finestra::RidottaAllaFine:
        return "minimised, ";
    case Finestra::NascostaAllaFine:
        return "hidden, ";
    }
    return "";
}

// When a case of the typed sweep went wrong: at the press, or at a way out after the window went
// through that state (the two states the program ends in count as the state they come from).
enum class Momento { Pressione, ComEra, Ridotta, Nascosta };

Momento MomentoDi(Finestra f)
{
    switch (f) {
    case Finestra::ComEra:
        return Momento::ComEra;
    case Finestra::Ridotta:
    case Finestra::RidottaAllaFine:
        return Momento::Ridotta;
    case Finestra::Nascosta:
    case Finestra::NascostaAllaFine:
        return Momento::Nascosta;
    }
    return Momento::ComEra;
}

// The cases of the typed sweep known to go wrong on the screens as they are, each with what goes
// wrong: as kSbagliNoti, for the record typed (`pannello`, "" for the screen's own), the button
// pressed (`controllo`, "*" for any) and the moment. A row no case goes wrong by any longer fails.
struct SbaglioDigitato {
    Schermo schermo;
    const char *pannello;
    const char *controllo;
    Momento momento;
    Sbaglio sbaglio;
    const char *cosa;
};
std::vector<SbaglioDigitato> SbagliDigitati()
{
    const Sbaglio lavoro = Sbaglio::LavoroSenzaDomanda;
    std::vector<SbaglioDigitato> righe = {
        // A panel's save refused (nothing to store it under: the panel opened by the sweep
        // without its mandate or fund) closes the panel, and the typing goes with it. Its menu
        // says so before opening the panel, so the user never types a name there in vain.
        {Schermo::SitCliente, "pctMemo", "cmdMemo0", Momento::Pressione, lavoro,
         "\"NESSUN MANDATO DA MEMORIZZARE\", then the panel closes with the note"},
        {Schermo::Pensioni, "pctMemo", "cmdMemo0", Momento::Pressione, lavoro,
         "\"NESSUN FONDO PENSIONE DA MEMORIZZARE\", then the panel closes with the note"},
    };
    return righe;
}
const std::vector<SbaglioDigitato> kSbagliDigitati = SbagliDigitati();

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

// The stored files a save writes, as the typed sweep reads them: the settings without the
// windows' places, which every screen writes as it closes.
QByteArray ImprontaDati()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString &percorso : {gPathDbDati, gPathDbVisite, gPathDbIndici, gPathIni, gPathIniSvr}) {
        QFile f(percorso);
        if (!percorso.isEmpty() && f.open(QIODevice::ReadOnly)) {
            const bool impostazioni = percorso == gPathIni || percorso == gPathIniSvr;
            if (!impostazioni) {
                h.addData(f.readAll());
            } else {
                for (const QByteArray &riga : f.readAll().split('\n')) {
                    const QByteArray r = riga.trimmed();
                    if (r.startsWith('[') || r.startsWith("DIMX") || r.startsWith("DIMY") ||
                        r.startsWith("POSX") || r.startsWith("POSY") || r.startsWith("WSTATE"))
                        continue;
                    h.addData(r + '\n');
                }
            }
        }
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
    // The lists the sweep counts as work whatever the screen declares, and their rows.
    std::vector<std::pair<QPointer<QAbstractItemView>, QStringList>> liste;

    explicit Valori(const Schermata &s, const QStringList &listeDiLavoro = {})
    {
        for (const QString &nome : listeDiLavoro)
            if (auto *l = s.findChild<QAbstractItemView *>(nome)) liste.emplace_back(l, Righe(*l));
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
    static QStringList Righe(const QAbstractItemView &l)
    {
        QStringList righe;
        for (int r = 0; l.model() && r < l.model()->rowCount(); ++r)
            righe << l.model()->index(r, 0).data().toString();
        return righe;
    }
    bool cambiati(const Schermata &s) const
    {
        if (schermo.cambiati()) return true;
        for (const auto &[l, righe] : liste)
            if (l && Righe(*l) != righe) return true;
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
        // A second client with a mandate of his own, for the holder move.
        libro.cliente(201, QStringLiteral("BIANCHI LUCA"));
        libro.mandato(QStringLiteral("M201"), QStringLiteral("P1"), 201);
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
    bool nonSalva(const QAbstractButton *b) const { return inTabella(kNonSalvano, b); }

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
        if (d.indice >= elenco.size() || (d.indice >= 0 && NomeDi(elenco[d.indice]) != d.nome)) {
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
        // The press takes the focus before the click, and the check of the box it leaves runs
        // before the click, as on the desktop: what that check fills is the record the click meets.
        if (b->focusPolicy() & Qt::ClickFocus) {
            b->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
        }
        if (!p.r.s || !b->isVisible()) return false;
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

    // ---- The typed sweep ----

    // What the typed sweep counts and could not reach.
    struct ContoDigitato {
        int casi = 0, caselle = 0, liste = 0, premuti = 0, vie = 0, domande = 0, riprese = 0, rimessi = 0;
        int coperti = 0;
        int risposteNo = 0, risposteSi = 0; // the boxes with a choice answered at the presses
        std::set<std::string> schermi, pannelli;
        std::vector<std::string> nonRaggiunti, note;
        void stampa(const char *gruppo) const
        {
            std::cout << "lavoro digitato (" << gruppo << "): schermi " << schermi.size() << ", pannelli "
                      << pannelli.size() << "; " << casi << " casi, " << caselle << " caselle digitate e "
                      << liste << " liste mosse al primo caso di ogni pulsante; " << premuti
                      << " pressioni; domande a cui si e' risposto No: " << risposteNo
                      << ", Si: " << risposteSi << "; vie d'uscita provate: " << vie
                      << " (con la domanda: " << domande
                      << "), copie riaperte per la via seguente: " << riprese
                      << ", libro rimesso com'era: " << rimessi
                      << " volte; casi con No e nulla digitato (gia' del giro sul record aperto): " << coperti
                      << '\n';
            for (const std::string &n : nonRaggiunti)
                std::cout << "  non raggiunto: " << n << '\n';
            for (const std::string &n : note)
                std::cout << "  nota: " << n << '\n';
        }
    };
    struct GiroDigitato {
        QList<QPointer<QWidget>> aperte = GiaAperte();
        Risposte risposte;
        testsupport::FakeLauncher lanciatore;
        testsupport::FakeSheetBridge fogli;
        ContoDigitato conto;
        std::set<const SbaglioDigitato *> incontrati;
        std::string alPremere;
        QByteArray libro = ImprontaDati();
        QTemporaryDir copia;
        std::vector<std::pair<QString, QString>> file; // each stored file and its copy
    };

    // The book and the settings as the sweep begins, kept to be put back after a case that wrote
    // them (Yes lets deletes, copies and saves go ahead).
    void copiaLibro(GiroDigitato &g)
    {
        ASSERT_TRUE(g.copia.isValid());
        int n = 0;
        for (const QString &percorso : {gPathDbDati, gPathDbVisite, gPathDbIndici, gPathIni, gPathIniSvr}) {
            if (percorso.isEmpty() || !QFileInfo::exists(percorso)) continue;
            const QString copia = g.copia.filePath(QString::number(n++));
            ASSERT_TRUE(QFile::copy(percorso, copia)) << percorso.toStdString();
            g.file.emplace_back(percorso, copia);
        }
    }
    void rimettiLibro(GiroDigitato &g)
    {
        ChiudiTabelleCondivise();
        ChiudiDataBase();
        for (const auto &[percorso, copia] : g.file) {
            QFile::remove(percorso);
            ASSERT_TRUE(QFile::copy(copia, percorso)) << percorso.toStdString();
            QFile(percorso).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        ASSERT_TRUE(ApriDataBase(nullptr));
        ++g.conto.rimessi;
    }

    // Types into every box of the record and moves every list of it on by one entry, as the user
    // does his work; the boxes and lists changed.
    // A control the user changed, and what it held as loaded (as opened, or after a save or a Yes
    // that let the work go).
    struct Cambiato {
        QPointer<QWidget> controllo;
        QByteArray caricato;
    };
    static QByteArray ValoreDi(const QWidget *w)
    {
        if (const auto *l = qobject_cast<const QComboBox *>(w))
            return l->currentText().toUtf8() + '\x1f' + QByteArray::number(l->currentIndex());
        if (const auto *v = qobject_cast<const QAbstractItemView *>(w))
            return Valori::Righe(*v).join(QLatin1Char('\x1f')).toUtf8();
        return testapp::Testo(w).toUtf8();
    }
    // Work is left on the screen (`dentro` null), or on that part of it: a control changed holds
    // another value than as loaded.
    static bool Rimasto(const std::vector<Cambiato> &cambiati, const Schermata &s, const QWidget *dentro)
    {
        for (const Cambiato &c : cambiati)
            if (c.controllo && c.controllo->isVisibleTo(&s) &&
                (!dentro || dentro->isAncestorOf(c.controllo)) && ValoreDi(c.controllo) != c.caricato)
                return true;
        return false;
    }

    std::pair<int, int> digitaTutto(GiroDigitato &g, Record &r, std::vector<Cambiato> &cambiati)
    {
        int caselle = 0, liste = 0;
        QList<QPointer<QWidget>> daDigitare;
        for (QWidget *w : testapp::CaselleDelRecord(*r.s, *r.dentro, r.pannello != nullptr))
            daDigitare << w;
        for (const QPointer<QWidget> &box : daDigitare) {
            if (!r.s || !r.s->isVisible()) break;
            if (!box || !box->isVisibleTo(r.s) || !box->isEnabled()) continue;
            const QByteArray caricato = ValoreDi(box);
            if (testapp::Digita(box)) {
                ++caselle;
                cambiati.push_back({box, caricato});
            }
            ChiudiIlResto(r.s, g.aperte);
        }
        QList<QPointer<QComboBox>> daScegliere;
        if (r.s && r.s->isVisible()) {
            const ValoriRecord::Esclusi esclusi =
                r.pannello ? ValoriRecord::Esclusi{}
                           : ValoriRecord::Esclusi{CasellaCodiceCliente(*r.s), CasellaNomeCliente(*r.s),
                                                   CasellaCodiceCliente(*r.s) != nullptr};
            for (QComboBox *l : r.dentro->findChildren<QComboBox *>())
                if (l->window() == r.s && (r.pannello || !PannelloFlottanteDi(l, *r.s)) &&
                    ValoriRecord::delRecord(l, *r.dentro, esclusi))
                    daScegliere << l;
        }
        for (const QPointer<QComboBox> &l : daScegliere) {
            if (!r.s || !r.s->isVisible()) break;
            if (!l || !l->isVisibleTo(r.s) || !l->isEnabled() || l->count() < 2) continue;
            const QByteArray caricato = ValoreDi(l);
            if (testapp::Cambia(l)) {
                ++liste;
                cambiati.push_back({l.data(), caricato});
            }
            ChiudiIlResto(r.s, g.aperte);
        }
        // The first row of each list the user composes, picked with the mouse.
        for (const QString &nome : listeDiLavoro()) {
            auto *l = r.s ? r.s->findChild<QAbstractItemView *>(nome) : nullptr;
            if (!l || !l->isVisible() || !l->model() || l->model()->rowCount() == 0) continue;
            cambiati.push_back({l, ValoreDi(l)});
            const QRect riga = l->visualRect(l->model()->index(0, 0));
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, riga.center());
            QApplication::processEvents();
            ++liste;
        }
        return {caselle, liste};
    }

    QStringList listeDiLavoro() const
    {
        QStringList nomi;
        for (const ListaDiLavoro &l : kListeDiLavoro)
            if (l.schermo == m_schermo) nomi << QString::fromLatin1(l.lista);
        return nomi;
    }

    // The case went as the values say, or as a known fault of the screen goes.
    void esitoDigitato(GiroDigitato &g, bool chiesto, bool atteso, Momento momento,
                       const std::string &pannello, const QString &nome, const std::string &caso)
    {
        if (chiesto == atteso) return;
        const Sbaglio quale = chiesto ? Sbaglio::DomandaSenzaLavoro : Sbaglio::LavoroSenzaDomanda;
        for (const SbaglioDigitato &n : kSbagliDigitati)
            if (n.schermo == m_schermo && pannello == n.pannello &&
                (nome == QLatin1String(n.controllo) || QLatin1String(n.controllo) == QLatin1String("*")) &&
                n.momento == momento && n.sbaglio == quale) {
                g.incontrati.insert(&n);
                return;
            }
        ADD_FAILURE() << caso
                      << (chiesto ? ": the question came with nothing typed since the record was loaded, "
                                    "saved or let go; boxes: "
                                  : ": the typed work was left without a question; boxes: ")
                      << g.risposte.messaggi.join(QStringLiteral(" | ")).toStdString()
                      << "; boxes at the press: " << g.alPremere;
    }

    // A case of the typed sweep: the record's boxes typed into and its lists moved on, the button
    // pressed, and what the record held as loaded (before the typing, or after a save or a Yes
    // that let the typing go).
    struct Digitato {
        Record r;
        std::string caso, pannello;
        RecordParte *parte = nullptr;
        std::vector<Cambiato> cambiati;
        // A check or option of the record, or a button whose action is work, pressed: the values
        // as they were before it.
        std::unique_ptr<Valori> primaDelClic;
        // Work is left on the screen (`parte` null), or on the part.
        bool rimasto(const RecordParte *p = nullptr) const
        {
            if (!r.s) return false;
            if (Rimasto(cambiati, *r.s, p ? p->parte() : nullptr)) return true;
            if (!primaDelClic) return false;
            return p ? primaDelClic->parteCambiata(p) : primaDelClic->cambiati(*r.s);
        }
    };

    // A fresh copy, the work typed, the button pressed with every box answered Yes (`si`) or not;
    // false when there is no way out to try. `primo`: the case's first run, counted and noted.
    bool digitaEPremi(GiroDigitato &g, const std::string &nomeSchermo, const DaPremere &d, bool si,
                      bool primo, Digitato &c)
    {
        chiudi(c.r, g.aperte);
        // What a case wrote is put back for the next.
        if (ImprontaDati() != g.libro) {
            rimettiLibro(g);
            g.libro = ImprontaDati();
        }
        c.r = apriConPannello(d.pannello);
        const std::string dove =
            nomeSchermo + " " + (d.pannello.isEmpty() ? "" : d.pannello.toStdString() + " ");
        if (!c.r.dentro) {
            if (primo)
                g.conto.nonRaggiunti.push_back(dove + d.nome.toStdString() +
                                               ": not found again on a fresh copy");
            return false;
        }
        c.pannello = d.pannello.toStdString();
        const QList<QAbstractButton *> elenco = pulsanti(c.r);
        if (d.indice >= elenco.size() || (d.indice >= 0 && NomeDi(elenco[d.indice]) != d.nome)) {
            if (primo)
                g.conto.nonRaggiunti.push_back(dove + d.nome.toStdString() +
                                               ": not found again on a fresh copy");
            return false;
        }
        QPointer<QAbstractButton> b = d.indice >= 0 ? elenco[d.indice] : nullptr;
        c.caso = dove + (b ? Tipo(b) + " " + d.nome.toStdString() + " #" + std::to_string(d.indice) +
                                 (si ? " answered Yes" : " answered No")
                           : std::string("nothing pressed"));
        c.cambiati.clear();
        c.primaDelClic.reset();
        const auto [caselle, liste] = digitaTutto(g, c.r, c.cambiati);
        if (primo && si) {
            g.conto.caselle += caselle;
            g.conto.liste += liste;
        }
        c.caso += ", after typing " + std::to_string(caselle) + " boxes and moving " + std::to_string(liste) +
                  " lists";
        if (!c.r.s || !c.r.s->isVisible()) {
            if (primo) g.conto.nonRaggiunti.push_back(c.caso + ": the typing closed the screen");
            return false;
        }
        if (!si && caselle + liste == 0) {
            // Nothing typed and every box answered No: the sweep of the record as opened.
            if (primo) ++g.conto.coperti;
            return false;
        }
        if (d.indice < 0) {
            c.parte = parteMostrata(*c.r.s);
            return caselle + liste > 0;
        }
        if (!b || !b->isVisibleTo(c.r.s) || !b->isEnabled()) {
            if (primo)
                g.conto.nonRaggiunti.push_back(c.caso + ": hidden or disabled once the record is typed into");
            return false;
        }
        RecordParte *partePrima = parteMostrata(*c.r.s);
        const bool lavoroPrima = c.rimasto();
        const bool lavoroParte = partePrima && c.rimasto(partePrima);
        if ((b->isCheckable() && !nonDelRecord(b)) || lavoro(b))
            c.primaDelClic = std::make_unique<Valori>(*c.r.s, listeDiLavoro());
        const QByteArray libroPrima = ImprontaDati();
        const bool salva = !nonSalva(b);
        g.risposte.messaggi.clear();
        g.risposte.boxes.clear();
        g.risposte.scelte = 0;
        g.risposte.procedi = si;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
        g.risposte.procedi = false;
        ChiudiIlResto(c.r.s, g.aperte);
        g.alPremere = g.risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
        if (primo) ++g.conto.premuti;
        for (const forms::MessageBoxInfo &box : g.risposte.boxes)
            if (primo && (box.buttons & 0xF) != forms::vbOKOnly)
                ++(si ? g.conto.risposteSi : g.conto.risposteNo);
        const bool chiesto = g.risposte.messaggi.contains(kDomanda);
        const bool salvato = salva && ImprontaDati() != libroPrima;
        const bool chiuso = !c.r.s || !c.r.s->isVisible();
        const bool parteChiusa = !chiuso && partePrima && !partePrima->parte()->isVisible();
        // Asked only with work typed; a screen or panel that goes after a box was answered (a
        // close that follows a question's answer) takes no unsaved work unasked, and No to the
        // question keeps both.
        if (primo && chiesto && !lavoroPrima)
            esitoDigitato(g, true, false, Momento::Pressione, c.pannello, d.nome, c.caso + " pressed");
        const bool perso = !salvato && ((chiuso && lavoroPrima) || (parteChiusa && lavoroParte));
        if (primo && perso && !chiesto && !g.risposte.boxes.isEmpty())
            esitoDigitato(g, false, true, Momento::Pressione, c.pannello, d.nome,
                          c.caso + " pressed: a box was answered, then the screen or panel went");
        if (primo && perso && chiesto && !si)
            esitoDigitato(g, false, true, Momento::Pressione, c.pannello, d.nome,
                          c.caso + " pressed: No to the question, yet the screen or panel went");
        if (primo && perso && g.risposte.boxes.isEmpty())
            g.conto.note.push_back(c.caso + ": the press closed the " + (chiuso ? "screen" : "panel") +
                                   " with the typing, no box and nothing written (its own action)");
        if (chiuso) {
            if (primo)
                g.conto.nonRaggiunti.push_back(c.caso + ": the press closed the screen, no way out to try");
            return false;
        }
        // A restore that went through puts the stored record back: what the boxes then hold is
        // loaded.
        const bool ripristino = b && b->text() == QLatin1String("&RIPRISTINA") && g.risposte.boxes.isEmpty();
        if (salvato || ripristino || (chiesto && si)) {
            // What the boxes now hold is the record as loaded.
            for (Cambiato &cambiato : c.cambiati)
                if (cambiato.controllo) cambiato.caricato = ValoreDi(cambiato.controllo);
            c.primaDelClic.reset();
        }
        c.parte = parteMostrata(*c.r.s);
        return true;
    }

    static void metti(Schermata &s, Finestra f)
    {
        switch (f) {
        case Finestra::ComEra:
            return;
        case Finestra::Ridotta:
        case Finestra::RidottaAllaFine:
            s.showMinimized();
            break;
        case Finestra::Nascosta:
        case Finestra::NascostaAllaFine:
            s.hide();
            break;
        }
        QApplication::processEvents();
        if (f == Finestra::Ridotta) s.showNormal();
        // Shown again, the window is the active one, as the window manager makes it.
        if (f == Finestra::Ridotta || f == Finestra::Nascosta) testapp::attiva(s);
    }
    static void rimetti(Schermata &s, Finestra f)
    {
        if (f != Finestra::RidottaAllaFine && f != Finestra::NascostaAllaFine) return;
        if (f == Finestra::RidottaAllaFine) s.showNormal();
        testapp::attiva(s);
    }

    // The case, then each way out after each state of the window, on a fresh case each time a way
    // closed what it left. With nothing to lose each closing way is tried after one state only.
    void provaVieDigitate(GiroDigitato &g, const std::string &nomeSchermo, const DaPremere &d, bool si)
    {
        Digitato c;
        if (!digitaEPremi(g, nomeSchermo, d, si, true, c)) {
            chiudi(c.r, g.aperte);
            return;
        }
        ++g.conto.casi;
        for (std::size_t n = 0; n < std::size(kFinestre); ++n) {
            const Finestra f = kFinestre[n];
            for (const Via via : kVie) {
                const bool allaFine = f == Finestra::RidottaAllaFine || f == Finestra::NascostaAllaFine;
                if (allaFine && via != Via::Programma) continue;
                if (!c.r.s || !c.r.s->isVisible()) {
                    ++g.conto.riprese;
                    if (!digitaEPremi(g, nomeSchermo, d, si, false, c)) break;
                }
                const bool dellaParte = c.parte && (via == Via::F2 || via == Via::Uscita);
                const bool atteso = dellaParte ? c.rimasto(c.parte) : c.rimasto();
                // Nothing to lose: a closing way once, after one state of the window.
                if (!atteso && via != Via::Programma && int(via) != int(n) + 1) continue;
                metti(*c.r.s, f);
                const std::string caso = c.caso + ", then " + NomeFinestra(f) + NomeVia(via);
                const bool chiesto = esci(c.r, via, g.risposte);
                ++g.conto.vie;
                g.conto.domande += chiesto;
                esitoDigitato(g, chiesto, atteso, MomentoDi(f), c.pannello, d.nome, caso);
                if (c.r.s) rimetti(*c.r.s, f);
                if (chiesto) {
                    EXPECT_TRUE(c.r.s && c.r.s->isVisible()) << caso << ": No closed the screen";
                    if (dellaParte) {
                        EXPECT_TRUE(c.parte->parte()->isVisible()) << caso << ": No closed the panel";
                    }
                }
                if (dellaParte && c.r.s && !c.parte->parte()->isVisible()) c.r.s->hide();
            }
        }
        chiudi(c.r, g.aperte);
    }

    // The typed sweep of the screens from `primo` to `ultimo`.
    void spazzaDigitato(Schermo primo, Schermo ultimo, const char *gruppo)
    {
        // The buttons are listed by the button sweep's own listing, its counts set aside; the boxes
        // are answered by the typed sweep's, made after it.
        Giro elenco;
        GiroDigitato g;
        copiaLibro(g);
        // The holder move opens on two clients handed over, each with a mandate to exchange.
        const auto apertura = preparaApertura;
        const std::int32_t dal = gDataDal, al = gDataAl;
        preparaApertura = [apertura, dal, al](Schermo quale) {
            if (apertura) apertura(quale);
            const bool coppia = quale == Schermo::AggCoint;
            gDataDal = coppia ? 200 : dal;
            gDataAl = coppia ? 201 : al;
        };
        for (int n = int(primo); n <= int(ultimo); ++n) {
            m_schermo = Schermo(n);
            const std::string nomeSchermo = NomeSchermo(m_schermo).toStdString();
            SCOPED_TRACE(nomeSchermo);
            std::vector<DaPremere> daPremere;
            if (!elenca(elenco, nomeSchermo, daPremere)) {
                g.conto.nonRaggiunti.insert(g.conto.nonRaggiunti.end(), elenco.conto.nonRaggiunti.begin(),
                                            elenco.conto.nonRaggiunti.end());
                elenco.conto.nonRaggiunti.clear();
                continue;
            }
            elenco.conto.nonRaggiunti.clear();
            g.conto.schermi.insert(nomeSchermo);
            // Each record also typed and left with nothing pressed.
            {
                std::vector<DaPremere> soli{{QString(), -1, QStringLiteral("*")}};
                Record r = apriRecord(m_schermo, -1);
                if (r.s)
                    for (PannelloFlottante *p : r.s->findChildren<PannelloFlottante *>())
                        if (!p->isVisible()) soli.push_back({p->objectName(), -1, QStringLiteral("*")});
                chiudi(r, g.aperte);
                daPremere.insert(daPremere.begin(), soli.begin(), soli.end());
            }
            for (const DaPremere &d : daPremere) {
                if (!d.pannello.isEmpty())
                    g.conto.pannelli.insert(nomeSchermo + " " + d.pannello.toStdString());
                for (const bool si : {false, true})
                    if (d.indice >= 0 || si) provaVieDigitate(g, nomeSchermo, d, si);
            }
        }
        for (const SbaglioDigitato &n : kSbagliDigitati) {
            if (int(n.schermo) < int(primo) || int(n.schermo) > int(ultimo) || g.incontrati.count(&n))
                continue;
            ADD_FAILURE() << NomeSchermo(n.schermo).toStdString() << " " << n.pannello << " " << n.controllo
                          << ": known to go wrong (" << n.cosa
                          << "), yet every case went right: the row goes";
        }
        if (ImprontaDati() != g.libro) rimettiLibro(g);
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

TEST_F(PulsantiPremutiTest, DigitatoSchermiDiAvvio)
{
    spazzaDigitato(Schermo::CkPersCl, Schermo::PersPort, "schermi di avvio");
}

TEST_F(PulsantiPremutiTest, DigitatoElenchiESituazioni)
{
    spazzaDigitato(Schermo::ListaClienti, Schermo::CopiaMov, "elenchi e situazioni");
}

TEST_F(PulsantiPremutiTest, DigitatoClientiEVisite)
{
    spazzaDigitato(Schermo::EleAppun, Schermo::EleVisit, "clienti e visite");
}

TEST_F(PulsantiPremutiTest, DigitatoTabelleEMovimenti)
{
    spazzaDigitato(Schermo::GesTabel, Schermo::frmNivaro, "tabelle e movimenti");
}

TEST_F(PulsantiPremutiTest, DigitatoMandatiEAgenda)
{
    spazzaDigitato(Schermo::GesMand, Schermo::NewMovim, "mandati e agenda");
}

} // namespace
