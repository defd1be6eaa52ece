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
    // "Tutte" and "&Inverti Selezione" only mark the categories "&AGGIUNGI" adds.
    {Schermo::GesTipEC, "", "Option1_0", Sbaglio::DomandaSenzaLavoro},
    {Schermo::GesTipEC, "", "cmdInverti", Sbaglio::DomandaSenzaLavoro},
    // "&GESTISCI" fills the causal's boxes from the row: a load.
    {Schermo::GesCaus, "", "cmdRt1", Sbaglio::DomandaSenzaLavoro},
    // "&INSERISCI" fills the new visit's defaults: a load.
    {Schermo::GesVisit, "", "cmdCli_4", Sbaglio::DomandaSenzaLavoro},
    // "&CONFERMA" on the empty form writes 0 into the movement-number box, a look-up.
    {Schermo::GesMovim, "", "CmdI0", Sbaglio::DomandaSenzaLavoro},
    // "&AVVISA" on a new appointment moves the focus out of the empty client box, which then
    // fills in the generic client.
    {Schermo::GAgenda, "pctGest", "cmdAvvisa", Sbaglio::DomandaSenzaLavoro},
    // "&CONFERMA" on a new appointment, refused, leaves the generic client and the start hour the
    // program filled in.
    {Schermo::EleAppun, "pctGest", "cmdCli_1", Sbaglio::DomandaSenzaLavoro},
    // The export's format, stored as it is chosen.
    {Schermo::SitCliente, "pctExcel", "optTipo0", Sbaglio::DomandaSenzaLavoro},
    {Schermo::SitCliente, "pctExcel", "optTipo1", Sbaglio::DomandaSenzaLavoro},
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

// A button of the screen's own (not the inner button of a grid, a tab bar, a number box or a
// calendar).
bool DelloSchermo(const QAbstractButton *b)
{
    for (const QWidget *w = b->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTabBar *>(w) ||
            qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QCalendarWidget *>(w))
            return false;
    return true;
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
    int pulsanti = 0, opzioni = 0, vie = 0, domande = 0, casi = 0;
    std::set<std::string> schermi, pannelli;
    std::vector<std::string> nonRaggiunti, note;
    void nonRaggiunto(const std::string &cosa) { nonRaggiunti.push_back(cosa); }
    void nota(const std::string &cosa) { note.push_back(cosa); }
    void stampa(const char *gruppo) const
    {
        std::cout << "pulsanti premuti (" << gruppo << "): " << pulsanti << " bottoni, " << opzioni
                  << " opzioni e caselle di spunta; vie d'uscita provate: " << vie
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
        QAbstractButton *uscita = r.pannello ? r.pannello->uscita() : r.s->bottoneUscita();
        for (QAbstractButton *b : r.dentro->findChildren<QAbstractButton *>()) {
            if (b->window() != r.s || !DelloSchermo(b) || PannelloFlottanteDi(b, *r.s) != r.pannello)
                continue;
            if (b == uscita || (!r.pannello && r.s->uscitaDelloSchermo(b))) continue;
            const std::string nome = NomeDi(b).toStdString();
            const auto lascia = [&](const std::string &perche) {
                if (lasciati) lasciati->push_back(Dove(r) + nome + ": " + perche);
            };
            if (!b->isVisibleTo(r.s)) continue; // a hidden frame's: counted with the frame
            if (!b->isEnabled()) {
                lascia("disabled on the record as opened");
                continue;
            }
            const auto *tb = qobject_cast<QToolButton *>(b);
            const auto *pb = qobject_cast<QPushButton *>(b);
            if ((tb && tb->menu()) || (pb && pb->menu())) {
                lascia("opens a menu (its entries are menu items)");
                continue;
            }
            if (const char *perche = nonPremuto(b)) {
                lascia(perche);
                continue;
            }
            elenco << b;
        }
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
    // record); no record when the copy has no such panel. (The panels of one copy may come in
    // another order than those of the next.)
    Record apriConPannello(const QString &pannello)
    {
        Record r = apriRecord(m_schermo, -1);
        if (!r.s || pannello.isEmpty()) return r;
        const QList<PannelloFlottante *> pannelli = r.s->findChildren<PannelloFlottante *>();
        for (int p = 0; p < pannelli.size(); ++p)
            if (pannelli[p]->objectName() == pannello) {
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

    // The screens from `primo` to `ultimo`, each button of each record pressed and each way out
    // tried after it.
    void spazza(Schermo primo, Schermo ultimo, const char *gruppo)
    {
        const QList<QPointer<QWidget>> aperte = GiaAperte();
        Risposte risposte;
        // External programs and workbooks are recorded, not run.
        testsupport::FakeLauncher lanciatore;
        testsupport::FakeSheetBridge fogli;
        Conto conto;
        std::set<const SbaglioNoto *> incontrati;
        std::string alPremere;
        const auto sbaglio = [&](bool chiesto, bool atteso, const std::string &pannello, const QString &nome,
                                 const std::string &caso) {
            if (chiesto == atteso) return;
            const Sbaglio quale = chiesto ? Sbaglio::DomandaSenzaLavoro : Sbaglio::LavoroSenzaDomanda;
            for (const SbaglioNoto &n : kSbagliNoti)
                if (n.schermo == m_schermo && pannello == n.pannello && nome == QLatin1String(n.controllo) &&
                    n.sbaglio == quale) {
                    incontrati.insert(&n);
                    return;
                }
            ADD_FAILURE() << caso
                          << (chiesto
                                  ? ": the question came with nothing changed since the record was loaded "
                                    "or saved; boxes: "
                                  : ": a changed value was left without a question; boxes: ")
                          << risposte.messaggi.join(QStringLiteral(" | ")).toStdString()
                          << "; boxes at the press: " << alPremere;
        };
        for (int n = int(primo); n <= int(ultimo); ++n) {
            m_schermo = Schermo(n);
            const std::string nomeSchermo = NomeSchermo(m_schermo).toStdString();
            SCOPED_TRACE(nomeSchermo);
            // What there is to press: the screen's buttons, then each panel's once opened.
            struct DaPremere {
                QString pannello;
                int indice;
                QString nome;
            };
            std::vector<DaPremere> daPremere;
            {
                risposte.messaggi.clear();
                Record r = apriRecord(m_schermo, -1);
                if (!r.s) {
                    conto.nonRaggiunto(nomeSchermo + ": does not stay open when opened alone; boxes: " +
                                       risposte.messaggi.join(QStringLiteral(" | ")).toStdString());
                    continue;
                }
                conto.schermi.insert(nomeSchermo);
                perOgniRecord(r, [&](int, Record &rec) {
                    if (rec.pannello) conto.pannelli.insert(nomeSchermo + " " + Dove(rec));
                    std::vector<std::string> lasciati;
                    const QList<QAbstractButton *> elenco = pulsanti(rec, &lasciati);
                    const QString nome = rec.pannello ? rec.pannello->objectName() : QString();
                    std::cout << "REC " << nomeSchermo << " " << nome.toStdString() << " " << elenco.size()
                              << " vis " << (rec.pannello ? rec.pannello->isVisible() : 1) << "\n";
                    for (int k = 0; k < elenco.size(); ++k)
                        daPremere.push_back({nome, k, NomeDi(elenco[k])});
                    for (const std::string &l : lasciati)
                        conto.nonRaggiunto(nomeSchermo + " " + l);
                });
                chiudi(r, aperte);
            }
            for (const DaPremere &d : daPremere) {
                Record r;
                std::string caso;
                bool attesoSchermo = false, attesoParte = false;
                RecordParte *parte = nullptr;
                std::string pannello;
                for (const Via via : kVie) {
                    if (!r.s || !r.s->isVisible()) {
                        chiudi(r, aperte);
                        r = apriConPannello(d.pannello);
                        if (!r.dentro) {
                            conto.nonRaggiunto(nomeSchermo + " " + d.pannello.toStdString() + " " +
                                               d.nome.toStdString() + ": not found again on a fresh copy");
                            break;
                        }
                        pannello = r.pannello ? r.pannello->objectName().toStdString() : std::string();
                        const QList<QAbstractButton *> elenco = pulsanti(r);
                        if (d.indice >= elenco.size() || NomeDi(elenco[d.indice]) != d.nome) {
                            conto.nonRaggiunto(nomeSchermo + " " + Dove(r) + d.nome.toStdString() +
                                               ": not found again on a fresh copy");
                            break;
                        }
                        QAbstractButton *b = elenco[d.indice];
                        const bool opzione = b->isCheckable();
                        caso = nomeSchermo + " " + Dove(r) + Tipo(b) + " " + d.nome.toStdString() + " #" +
                               std::to_string(d.indice);
                        const bool dichiarato = lavoro(b);
                        const Valori prima(*r.s);
                        const QByteArray libroPrima = ImprontaLibro();
                        risposte.messaggi.clear();
                        risposte.boxes.clear();
                        risposte.scelte = 0;
                        const std::size_t avviati = lanciatore.calls.size(), lavori = fogli.jobs.size();
                        QTest::mouseClick(b, Qt::LeftButton);
                        QApplication::processEvents();
                        ChiudiIlResto(r.s, aperte);
                        alPremere = risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
                        if (via == Via::Programma) {
                            ++(opzione ? conto.opzioni : conto.pulsanti);
                            for (std::size_t c = avviati; c < lanciatore.calls.size(); ++c)
                                conto.nota(caso + ": asked to " + lanciatore.calls[c].kind.toStdString() +
                                           " " + lanciatore.calls[c].program.toStdString() +
                                           " (recorded, not run)");
                            if (fogli.jobs.size() > lavori)
                                conto.nota(caso + ": a workbook job (recorded, not run)");
                        }
                        // The press itself may not ask: nothing was changed before it.
                        sbaglio(risposte.messaggi.contains(kDomanda), false, pannello, d.nome,
                                caso + " pressed");
                        if (!r.s || !r.s->isVisible()) {
                            if (via == Via::Programma)
                                conto.nonRaggiunto(caso + ": the press closed the screen, no way out to try");
                            break;
                        }
                        // A press that wrote the book or the settings saved. A check or option clicked,
                        // a pick (a window shown for the user to choose from, whatever the program then
                        // wrote), or a button whose action is the user's work changed the record where
                        // the values now differ; what any other button filled is loaded.
                        const bool salvato = ImprontaLibro() != libroPrima;
                        const bool cambia =
                            !salvato && ((opzione && !nonDelRecord(b)) || dichiarato || risposte.scelte > 0);
                        parte = parteMostrata(*r.s);
                        attesoParte = cambia && parte && prima.parteCambiata(parte);
                        attesoSchermo = cambia && prima.cambiati(*r.s);
                        if (salvato && via == Via::Programma)
                            conto.nota(caso + ": wrote the book or the settings (taken as a save)");
                    }
                    // F2 and the exit leave the part shown over the screen, when one is; the others the
                    // screen, with whatever is shown on it.
                    const bool dellaParte = parte && (via == Via::F2 || via == Via::Uscita);
                    const bool atteso = dellaParte ? attesoParte : attesoSchermo;
                    const std::string casoVia = caso + ", then " + NomeVia(via);
                    const bool chiesto = esci(r, via, risposte);
                    ++conto.vie;
                    ++conto.casi;
                    conto.domande += chiesto;
                    sbaglio(chiesto, atteso, pannello, d.nome, casoVia);
                    if (chiesto) {
                        // No keeps the screen, and the part shown on it, with the work.
                        EXPECT_TRUE(r.s && r.s->isVisible()) << casoVia << ": No closed the screen";
                        if (dellaParte) {
                            EXPECT_TRUE(parte->parte()->isVisible()) << casoVia << ": No closed the panel";
                        }
                    }
                    // The part left, the next way starts again from the press.
                    if (dellaParte && r.s && !parte->parte()->isVisible()) r.s->hide();
                }
                chiudi(r, aperte);
            }
        }
        for (const SbaglioNoto &n : kSbagliNoti) {
            if (int(n.schermo) < int(primo) || int(n.schermo) > int(ultimo) || incontrati.count(&n)) continue;
            ADD_FAILURE() << NomeSchermo(n.schermo).toStdString() << " " << n.pannello << " " << n.controllo
                          << ": known to go wrong, yet every case went right: the row goes";
        }
        conto.stampa(gruppo);
        EXPECT_GT(conto.casi, 0);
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
