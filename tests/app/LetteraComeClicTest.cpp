// A button's Alt letter against a click on it: the same outcome both ways (the messages shown, the
// windows opened, where the focus ends, what the boxes hold, what is written, which panels are
// open), after the user typed into the focused box a value its check refuses and one it accepts,
// and with a floating panel open, where the screen under it takes no key and no click.
#include "app/SchermiSulLibro.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
#include "platform/forms/Dialogs.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/FakeSheetBridge.h"
#include "support/TastoTenuto.h"
#include "ui/CampoTesto.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"
#include "ui/TastiAccesso.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <set>
#include <vector>

using namespace nivaro;

namespace letteraclic
{

using testapp::ChiudiIlResto;
using testapp::GiaAperte;
using testapp::kDomanda;
using testapp::PannelloFlottanteDi;

// Every box answered so that nothing goes ahead (the typed-work question as the case says), every
// window shown modally noted by its name and closed at once.
class Esiti : public forms::DialogService
{
  public:
    Esiti() { m_prima = forms::setDialogService(this); }
    ~Esiti() override { forms::setDialogService(m_prima); }

    QStringList messaggi, finestre;
    int allaDomanda = forms::vbNo;

    int messageBox(const forms::MessageBoxInfo &info) override
    {
        messaggi << info.prompt;
        // As a real box does, the box takes the window's focus and gives it back: a button held
        // down by the mouse lets go, and the release clicks nothing.
        if (QWidget *fuoco = QApplication::focusWidget()) {
            QFocusEvent via(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(fuoco, &via);
            QFocusEvent torna(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(fuoco, &torna);
        }
        return info.prompt == kDomanda ? allaDomanda : testapp::RispostaCheNonProcede(info.buttons);
    }
    std::optional<QString> inputBox(const forms::InputBoxInfo &info) override
    {
        messaggi << QStringLiteral("[input] ") + info.prompt;
        return std::nullopt;
    }
    int showModal(QDialog &finestra) override
    {
        finestre << finestra.objectName();
        return QDialog::Rejected;
    }

  private:
    forms::DialogService *m_prima = nullptr;
};

// The stored files a press may write (the settings without the windows' places, which every
// screen writes as it closes).
QByteArray ImprontaDati()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (const QString &percorso : {gPathDbDati, gPathDbVisite, gPathDbIndici, gPathIni, gPathIniSvr}) {
        QFile f(percorso);
        if (!percorso.isEmpty() && f.open(QIODevice::ReadOnly)) {
            if (percorso != gPathIni && percorso != gPathIniSvr) {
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

// The control's place in its window, by object names.
QString Percorso(const QWidget *w)
{
    if (!w) return QStringLiteral("(none)");
    QStringList nomi;
    for (; w; w = w->parentWidget()) {
        nomi.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                               : w->objectName());
        if (w->isWindow()) break;
    }
    return nomi.join(QLatin1Char('/'));
}

// What the user sees after a press, and what the book holds.
struct Esito {
    QStringList messaggi, finestre, testi, pannelli;
    QString fuoco;
    bool schermoAperto = false;
    QByteArray libro;

    bool operator==(const Esito &) const = default;
    std::string descrivi() const
    {
        return ("messages [" + messaggi.join(QStringLiteral(" | ")) + "] windows [" +
                finestre.join(QStringLiteral(", ")) + "] focus " + fuoco + " panels [" +
                pannelli.join(QStringLiteral(", ")) + "] screen " +
                (schermoAperto ? QStringLiteral("open") : QStringLiteral("closed")) + " boxes [" +
                testi.join(QStringLiteral("|")) + "] book " + QString::fromLatin1(libro.toHex().left(8)))
            .toStdString();
    }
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

// A control with an Alt letter: a button, or an item of a menu bar without a menu of its own.
struct Lettera {
    QString nome;
    QKeySequence tasto;
    QString pannello; // the floating panel it lies on; empty: the screen's own
    bool voce = false;
    bool tendina = false; // a menu of the bar: its letter counts, it is not compared
};

QString Nome(const QAbstractButton *b)
{
    return b->objectName().isEmpty() ? b->text() : b->objectName();
}
QString Nome(const QAction *a)
{
    return a->objectName().isEmpty() ? a->text() : a->objectName();
}

// The shown controls of the screen with an Alt letter, and the letters two shown and enabled
// controls share (the press then only moves the focus, unless one of them is preferred).
std::vector<Lettera> Lettere(Schermata &s, std::vector<std::string> &lasciate)
{
    std::vector<Lettera> tutte;
    for (QAbstractButton *b : s.findChildren<QAbstractButton *>()) {
        if (b->window() != &s || !DelloSchermo(b) || !b->isVisibleTo(&s)) continue;
        const QKeySequence k = QKeySequence::mnemonic(b->text());
        if (k.isEmpty()) continue;
        PannelloFlottante *p = PannelloFlottanteDi(b, s);
        tutte.push_back({Nome(b), k, p ? p->objectName() : QString(), false});
    }
    for (QMenuBar *barra : s.findChildren<QMenuBar *>())
        for (QAction *a : barra->actions()) {
            const QKeySequence k = QKeySequence::mnemonic(a->text());
            if (k.isEmpty() || !a->isVisible()) continue;
            if (a->menu())
                lasciate.push_back(
                    Nome(a).toStdString() +
                    ": opens a drop-down menu; its items take their letters only with it open");
            tutte.push_back({Nome(a), k, QString(), true, a->menu() != nullptr});
        }
    return tutte;
}

class LetteraComeClicTest : public testapp::SchermiSulLibro
{
  protected:
    void SetUp() override
    {
        SchermiSulLibro::SetUp();
        libro.tipoIntervento(QStringLiteral("I1"), QStringLiteral("PRIMO"));
        libro.cliente(201, QStringLiteral("BIANCHI LUCA"));
        libro.mandato(QStringLiteral("M201"), QStringLiteral("P1"), 201);
        preparaApertura = [](Schermo quale) {
            if (quale == Schermo::GesTabel) gNomeTabella = QStringLiteral("TabCliAttivita");
            if (quale == Schermo::InsAssis) gParametro = 1;
            if (quale == Schermo::AggMovCl) {
                gTabMovTemp = QStringLiteral("MovCliente");
                gNumMovimento = 0;
            }
            if (quale == Schermo::AggTpMan) gNomeTabella = QStringLiteral("TabTipiMand");
        };
    }

    // Until the animated click of a key has come (its button let up), and what it set going.
    static void Assesta(const QPointer<Schermata> &s)
    {
        (void)QTest::qWaitFor(
            [&] {
                if (!s) return true;
                for (QAbstractButton *b : s->findChildren<QAbstractButton *>())
                    if (b->isDown()) return false;
                return true;
            },
            5000);
        QApplication::processEvents();
    }
    static QAbstractButton *Bottone(Schermata &s, const QString &nome)
    {
        for (QAbstractButton *b : s.findChildren<QAbstractButton *>())
            if (b->window() == &s && Nome(b) == nome && DelloSchermo(b)) return b;
        return nullptr;
    }
    static QAction *Voce(Schermata &s, const QString &nome)
    {
        for (QMenuBar *barra : s.findChildren<QMenuBar *>())
            for (QAction *a : barra->actions())
                if (Nome(a) == nome) return a;
        return nullptr;
    }
    // The control's letter as its caption now shows it (a caption may change as the user types).
    static QKeySequence TastoOra(Schermata &s, const Lettera &l)
    {
        if (l.voce) {
            QAction *a = Voce(s, l.nome);
            return a ? QKeySequence::mnemonic(a->text()) : l.tasto;
        }
        QAbstractButton *b = Bottone(s, l.nome);
        return b ? QKeySequence::mnemonic(b->text()) : l.tasto;
    }
    static void PremiLettera(const QPointer<Schermata> &s, const QKeySequence &tasto)
    {
        if (tasto.isEmpty()) return;
        QTest::keyClick(s->windowHandle(), Qt::Key(tasto[0].key()), Qt::AltModifier);
        Assesta(s);
    }
    // A real click: press, the loop's turn, release.
    static void Clicca(const QPointer<Schermata> &s, const Lettera &l)
    {
        if (l.voce) {
            QAction *a = Voce(*s, l.nome);
            if (!a) return;
            for (QObject *o : a->associatedObjects())
                if (auto *barra = qobject_cast<QMenuBar *>(o)) {
                    const QPoint c = barra->actionGeometry(a).center();
                    QTest::mousePress(barra, Qt::LeftButton, {}, c);
                    QApplication::processEvents();
                    if (barra) QTest::mouseRelease(barra, Qt::LeftButton, {}, c);
                    break;
                }
        } else if (QAbstractButton *b = Bottone(*s, l.nome)) {
            testapp::clicca(b);
        }
        Assesta(s);
    }

    // What is typed into the focused box: a value its check refuses, one it accepts.
    enum class Valore { Nessuno, Rifiutato, Accettato };
    // The focused box (the record's first box when none is focused) typed over: with a value no
    // check of its kind accepts (a nought for figures, an unknown word for text), or with the
    // value it holds, which its check took when it was filled. The value typed; null when there
    // is no box to type in.
    static std::optional<QString> Digita(Record &r, Valore quale)
    {
        auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!box || box->window() != r.s.data() || PannelloFlottanteDi(box, *r.s) != r.pannello) {
            box = nullptr;
            for (QLineEdit *e : r.dentro->findChildren<QLineEdit *>())
                if (e->isVisible() && e->isEnabled() && !e->isReadOnly() &&
                    PannelloFlottanteDi(e, *r.s) == r.pannello) {
                    box = e;
                    break;
                }
            if (!box) return std::nullopt;
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
        }
        const CampoTesto *campo = CampoTesto::di(box);
        const bool cifre = campo && (campo->filtro() == Filtro::Cifre || campo->filtro() == Filtro::Decimali);
        QString valore = quale == Valore::Accettato ? box->text().trimmed()
                         : cifre                    ? QStringLiteral("0")
                                                    : QStringLiteral("ZQZQ");
        valore.truncate(box->maxLength());
        box->selectAll();
        if (valore.isEmpty())
            testapp::premi(box, Qt::Key_Delete);
        else
            testapp::digita(valore);
        QApplication::processEvents();
        return valore;
    }

    Esito esito(const QPointer<Schermata> &s, const Esiti &e) const
    {
        Esito x;
        x.messaggi = e.messaggi;
        x.finestre = e.finestre;
        x.schermoAperto = s && s->isVisible();
        x.fuoco = Percorso(QApplication::focusWidget());
        if (s) {
            for (QLineEdit *box : s->findChildren<QLineEdit *>())
                if (box->isVisibleTo(s)) x.testi << box->text();
            for (PannelloFlottante *p : s->findChildren<PannelloFlottante *>())
                if (p->isVisible()) x.pannelli << p->objectName();
        }
        x.libro = ImprontaDati();
        return x;
    }

    // ---- the book put back after a press that wrote it

    void copiaLibro()
    {
        ASSERT_TRUE(m_copia.isValid());
        int n = 0;
        for (const QString &percorso : {gPathDbDati, gPathDbVisite, gPathDbIndici, gPathIni, gPathIniSvr}) {
            if (percorso.isEmpty() || !QFileInfo::exists(percorso)) continue;
            const QString copia = m_copia.filePath(QString::number(n++));
            ASSERT_TRUE(QFile::copy(percorso, copia)) << percorso.toStdString();
            m_file.emplace_back(percorso, copia);
        }
        m_libro = ImprontaDati();
    }
    void rimettiLibro()
    {
        if (ImprontaDati() == m_libro) return;
        ChiudiTabelleCondivise();
        ChiudiDataBase();
        for (const auto &[percorso, copia] : m_file) {
            QFile::remove(percorso);
            ASSERT_TRUE(QFile::copy(copia, percorso)) << percorso.toStdString();
            QFile(percorso).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        ASSERT_TRUE(ApriDataBase(nullptr));
        ++m_rimessi;
    }

    // A fresh copy of `quale` with the panel of that name opened (empty: none), the focused box
    // typed over as `valore` says, then `azione`; what came of it.
    template <typename Azione>
    Esito prova(Schermo quale, const QString &pannello, Valore valore, Azione azione,
                std::optional<QString> *digitato = nullptr)
    {
        const QList<QPointer<QWidget>> aperte = GiaAperte();
        Esiti e;
        Record r = apriRecord(quale, -1);
        Esito x;
        if (!r.s) return x;
        if (!pannello.isEmpty()) {
            auto *p = r.s->findChild<PannelloFlottante *>(pannello);
            if (!p) {
                chiudi(r, aperte);
                return x;
            }
            apriPannello(r, p);
        }
        std::optional<QString> fatto;
        if (valore != Valore::Nessuno) fatto = Digita(r, valore);
        if (digitato) *digitato = fatto;
        e.messaggi.clear();
        e.finestre.clear();
        azione(r.s);
        x = esito(r.s, e);
        chiudi(r, aperte);
        rimettiLibro();
        return x;
    }

    // ---- the sweep

    struct Conto {
        std::set<std::string> schermi, pannelli, controlli;
        int coppie = 0, rifiutati = 0, senzaCasella = 0;
        std::vector<std::string> nonRaggiunti;
        void stampa(const char *gruppo) const
        {
            std::cout << "lettera contro clic (" << gruppo << "): schermi " << schermi.size() << ", pannelli "
                      << pannelli.size() << ", controlli con la lettera " << controlli.size()
                      << ", coppie confrontate " << coppie
                      << " (valore rifiutato con il messaggio: " << rifiutati
                      << ", senza casella da digitare: " << senzaCasella << ")\n";
            for (const std::string &n : nonRaggiunti)
                std::cout << "  non raggiunto: " << n << '\n';
        }
    };

    // The screens from `primo` to `ultimo`: on the screen's own record and with each panel it
    // opens itself opened, every control with an Alt letter pressed by it and clicked, each on a
    // fresh copy, after the focused box was typed over with a refused and with an accepted value.
    // The states of a screen to sweep: as it opens (an empty name) and with each panel it keeps
    // hidden open; none when the screen does not stay open on the sweep's book.
    std::optional<std::vector<QString>> statiDaSpazzare(Schermo quale)
    {
        std::vector<QString> pannelli{QString()};
        const QList<QPointer<QWidget>> aperte = GiaAperte();
        Esiti zitto;
        Record r = apriRecord(quale, -1);
        const bool aperto = r.s;
        if (r.s)
            for (PannelloFlottante *p : r.s->findChildren<PannelloFlottante *>())
                if (!p->isVisible()) pannelli.push_back(p->objectName());
        chiudi(r, aperte);
        rimettiLibro();
        if (!aperto) return std::nullopt;
        return pannelli;
    }

    // A fresh copy of `quale` with the panel of that name opened (empty: none), read by `leggi`
    // with every box answered, then closed and the book put back; false when it does not open.
    template <typename Leggi> bool leggiStato(Schermo quale, const QString &pannello, Leggi leggi)
    {
        const QList<QPointer<QWidget>> aperte = GiaAperte();
        Esiti zitto;
        Record r = apriRecord(quale, -1);
        if (!r.s) return false;
        if (!pannello.isEmpty()) apriPannello(r, r.s->findChild<PannelloFlottante *>(pannello));
        leggi(r);
        chiudi(r, aperte);
        rimettiLibro();
        return true;
    }

    void spazza(Schermo primo, Schermo ultimo, const char *gruppo)
    {
        copiaLibro();
        Conto conto;
        testsupport::FakeLauncher lanciatore;
        testsupport::FakeSheetBridge fogli;
        for (int n = int(primo); n <= int(ultimo); ++n) {
            const Schermo quale = Schermo(n);
            const std::string nomeSchermo = NomeSchermo(quale).toStdString();
            SCOPED_TRACE(nomeSchermo);
            const std::optional<std::vector<QString>> pannelli = statiDaSpazzare(quale);
            if (!pannelli) {
                conto.nonRaggiunti.push_back(nomeSchermo + ": does not stay open on the sweep's book");
                continue;
            }
            conto.schermi.insert(nomeSchermo);
            for (const QString &pannello : *pannelli) {
                std::vector<Lettera> lettere;
                {
                    const QList<QPointer<QWidget>> aperte = GiaAperte();
                    Esiti zitto;
                    Record r = apriRecord(quale, -1);
                    if (!r.s) continue;
                    if (!pannello.isEmpty()) apriPannello(r, r.s->findChild<PannelloFlottante *>(pannello));
                    std::vector<std::string> lasciate;
                    lettere = Lettere(*r.s, lasciate);
                    for (const std::string &l : lasciate)
                        conto.nonRaggiunti.push_back(nomeSchermo + " " + l);
                    // Those on a panel not shown are reached with the panel open.
                    std::erase_if(lettere, [&](const Lettera &l) {
                        return !l.pannello.isEmpty() && l.pannello != pannello;
                    });
                    // A letter two enabled controls share only selects (SweepSharedLetters).
                    std::map<int, std::vector<const Lettera *>> perTasto;
                    for (const Lettera &l : lettere) {
                        const bool attivo =
                            l.voce
                                ? Voce(*r.s, l.nome)->isEnabled() &&
                                      Voce(*r.s, l.nome)->associatedObjects().size() &&
                                      qobject_cast<QWidget *>(Voce(*r.s, l.nome)->associatedObjects().front())
                                          ->isEnabled()
                                : Bottone(*r.s, l.nome)->isEnabled();
                        if (!attivo) continue;
                        perTasto[l.tasto[0].toCombined()].push_back(&l);
                    }
                    std::set<QString> condivise;
                    // A control the panel disables whose letter an enabled one has: the letter is
                    // that one's, and compared there.
                    for (const Lettera &l : lettere) {
                        const auto t = perTasto.find(l.tasto[0].toCombined());
                        if (t != perTasto.end() && std::none_of(t->second.begin(), t->second.end(),
                                                                [&](const Lettera *a) { return a == &l; }))
                            condivise.insert(l.nome);
                    }
                    for (const auto &[tasto, quali] : perTasto)
                        if (quali.size() > 1)
                            for (const Lettera *l : quali)
                                condivise.insert(l->nome);
                    std::erase_if(lettere, [&](const Lettera &l) {
                        if (l.tendina) return true;
                        if (!condivise.count(l.nome)) return false;
                        conto.nonRaggiunti.push_back(
                            nomeSchermo + " " + (pannello.isEmpty() ? "" : pannello.toStdString() + " ") +
                            l.nome.toStdString() +
                            ": its letter is shared (its press only selects, SweepSharedLetters)");
                        return true;
                    });
                    chiudi(r, aperte);
                    rimettiLibro();
                }
                if (!pannello.isEmpty()) conto.pannelli.insert(nomeSchermo + " " + pannello.toStdString());
                for (const Lettera &l : lettere) {
                    const std::string dove =
                        (pannello.isEmpty() ? std::string() : pannello.toStdString() + " over, ") +
                        l.nome.toStdString();
                    conto.controlli.insert(nomeSchermo + " " + dove);
                    for (const Valore v : {Valore::Rifiutato, Valore::Accettato}) {
                        SCOPED_TRACE(dove +
                                     (v == Valore::Rifiutato ? ", refused value" : ", accepted value"));
                        std::optional<QString> digitato;
                        const Esito perLettera = prova(
                            quale, pannello, v,
                            [&](const QPointer<Schermata> &s) { PremiLettera(s, TastoOra(*s, l)); },
                            &digitato);
                        const Esito perClic =
                            prova(quale, pannello, v, [&](const QPointer<Schermata> &s) { Clicca(s, l); });
                        ++conto.coppie;
                        if (!digitato) ++conto.senzaCasella;
                        if (v == Valore::Rifiutato && !perClic.messaggi.isEmpty()) ++conto.rifiutati;
                        EXPECT_TRUE(perLettera == perClic)
                            << nomeSchermo << " " << dove << " typed \""
                            << digitato.value_or(QString()).toStdString()
                            << "\"\nletter: " << perLettera.descrivi() << "\nclick:  " << perClic.descrivi();
                        // Nothing to type in: the accepted value's case is the same case again.
                        if (!digitato) break;
                    }
                }
            }
        }
        conto.stampa(gruppo);
        EXPECT_GT(conto.coppie, 0);
    }

    // ---- letters several controls share

    // Whether `c` is what the key selected: the focused button, or the bar's highlighted item.
    static bool Selezionato(QObject *c)
    {
        if (auto *b = qobject_cast<QAbstractButton *>(c)) return QApplication::focusWidget() == b;
        auto *a = qobject_cast<QAction *>(c);
        if (!a) return false;
        for (QObject *o : a->associatedObjects())
            if (auto *barra = qobject_cast<QMenuBar *>(o)) return barra->activeAction() == a;
        return false;
    }
    static void ChiudiTendine()
    {
        for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i)
            QApplication::activePopupWidget()->close();
        QApplication::processEvents();
    }

    // The screens from `primo` to `ultimo`, on their own record and with each panel they open: every
    // Alt letter two or more shown controls share that do different things, pressed once more than
    // they are, on a fresh copy:
    // each press selects the next of them in turn and nothing acts (no message, no window, no panel
    // opened or closed, no box changed, the screen open, the book as it was).
    void spazzaCondivise(Schermo primo, Schermo ultimo, const char *gruppo)
    {
        copiaLibro();
        testsupport::FakeLauncher lanciatore;
        testsupport::FakeSheetBridge fogli;
        int schermi = 0, condivise = 0, pressioni = 0;
        for (int n = int(primo); n <= int(ultimo); ++n) {
            const Schermo quale = Schermo(n);
            const std::string nomeSchermo = NomeSchermo(quale).toStdString();
            SCOPED_TRACE(nomeSchermo);
            const std::optional<std::vector<QString>> pannelli = statiDaSpazzare(quale);
            if (!pannelli) continue;
            ++schermi;
            for (const QString &pannello : *pannelli) {
                std::vector<QKeySequence> tasti;
                std::vector<std::pair<QString, int>> nelleTendine; // a menu's name, a letter
                const bool aperto = leggiStato(quale, pannello, [&](Record &r) {
                    std::vector<std::string> lasciate;
                    std::set<int> visti;
                    for (const Lettera &l : Lettere(*r.s, lasciate))
                        if (visti.insert(l.tasto[0].toCombined()).second &&
                            ControlliConLettera(r.s, l.tasto).size() > 1 &&
                            !UnaSolaAzione(ControlliConLettera(r.s, l.tasto)))
                            tasti.push_back(l.tasto);
                    // The letters two items of one menu share, with the menu open.
                    for (QMenuBar *barra : r.s->findChildren<QMenuBar *>())
                        for (QAction *a : barra->actions()) {
                            if (!a->menu() || a->menu()->objectName().isEmpty() || !a->isVisible() ||
                                !a->isEnabled() || !barra->isEnabled())
                                continue;
                            std::map<int, int> quante;
                            for (QAction *v : a->menu()->actions())
                                if (v->isVisible() && v->isEnabled() && !v->isSeparator() &&
                                    !QKeySequence::mnemonic(v->text()).isEmpty())
                                    ++quante[QKeySequence::mnemonic(v->text())[0].key()];
                            for (const auto &[k, n] : quante)
                                if (n > 1) nelleTendine.emplace_back(a->menu()->objectName(), k);
                        }
                });
                if (!aperto) continue;
                for (const QKeySequence &tasto : tasti) {
                    SCOPED_TRACE((pannello.isEmpty() ? std::string() : pannello.toStdString() + " over, ") +
                                 tasto.toString().toStdString());
                    ++condivise;
                    std::cout << "  " << nomeSchermo
                              << (pannello.isEmpty() ? "" : " " + pannello.toStdString()) << ": "
                              << tasto.toString().toStdString() << '\n';
                    const Esito prima =
                        prova(quale, pannello, Valore::Nessuno, [](const QPointer<Schermata> &) {});
                    const Esito dopo =
                        prova(quale, pannello, Valore::Nessuno, [&](const QPointer<Schermata> &s) {
                            const QList<QObject *> giro = ControlliConLettera(s, tasto);
                            ASSERT_GT(giro.size(), 1);
                            for (int i = 0; i <= giro.size() && s; ++i) {
                                QWidget *dove = QApplication::activePopupWidget();
                                QTest::keyClick(dove ? dove->windowHandle() : s->windowHandle(),
                                                Qt::Key(tasto[0].key()), Qt::AltModifier);
                                Assesta(s);
                                ++pressioni;
                                QObject *atteso = giro.at(i % giro.size());
                                EXPECT_TRUE(Selezionato(atteso))
                                    << "press " << i + 1 << " should select "
                                    << (qobject_cast<QAction *>(atteso)
                                            ? Nome(qobject_cast<QAction *>(atteso))
                                            : Nome(qobject_cast<QAbstractButton *>(atteso)))
                                           .toStdString()
                                    << ", focus " << Percorso(QApplication::focusWidget()).toStdString();
                            }
                            ChiudiTendine();
                        });
                    EXPECT_TRUE(dopo.messaggi.isEmpty()) << dopo.descrivi();
                    EXPECT_TRUE(dopo.finestre.isEmpty()) << dopo.descrivi();
                    EXPECT_TRUE(dopo.schermoAperto) << dopo.descrivi();
                    EXPECT_EQ(dopo.pannelli, prima.pannelli) << dopo.descrivi();
                    EXPECT_EQ(dopo.testi, prima.testi) << dopo.descrivi();
                    EXPECT_EQ(dopo.libro, prima.libro) << dopo.descrivi();
                }
                // In an open menu the letter alone does the same among the menu's items.
                for (const auto &[nomeMenu, lettera] : nelleTendine) {
                    SCOPED_TRACE(nomeMenu.toStdString() + " open, " +
                                 QKeySequence(lettera).toString().toStdString());
                    ++condivise;
                    std::cout << "  " << nomeSchermo << " " << nomeMenu.toStdString() << ": "
                              << QKeySequence(lettera).toString().toStdString() << '\n';
                    const Esito prima =
                        prova(quale, pannello, Valore::Nessuno, [](const QPointer<Schermata> &) {});
                    const Esito dopo =
                        prova(quale, pannello, Valore::Nessuno, [&](const QPointer<Schermata> &s) {
                            auto *menu = s->findChild<QMenu *>(nomeMenu);
                            ASSERT_NE(menu, nullptr);
                            QMenuBar *barra = nullptr;
                            for (QObject *o : menu->menuAction()->associatedObjects())
                                if (auto *b = qobject_cast<QMenuBar *>(o)) barra = b;
                            ASSERT_NE(barra, nullptr);
                            barra->setActiveAction(menu->menuAction());
                            QApplication::processEvents();
                            ASSERT_TRUE(menu->isVisible());
                            QList<QAction *> giro;
                            for (QAction *v : menu->actions())
                                if (v->isVisible() && v->isEnabled() && !v->isSeparator() &&
                                    !QKeySequence::mnemonic(v->text()).isEmpty() &&
                                    QKeySequence::mnemonic(v->text())[0].key() == lettera)
                                    giro << v;
                            for (int i = 0; i <= giro.size() && s && menu->isVisible(); ++i) {
                                QTest::keyClick(menu, Qt::Key(lettera));
                                Assesta(s);
                                ++pressioni;
                                EXPECT_EQ(menu->activeAction(), giro.at(i % giro.size()))
                                    << "press " << i + 1;
                            }
                            ChiudiTendine();
                        });
                    EXPECT_TRUE(dopo.messaggi.isEmpty()) << dopo.descrivi();
                    EXPECT_TRUE(dopo.finestre.isEmpty()) << dopo.descrivi();
                    EXPECT_TRUE(dopo.schermoAperto) << dopo.descrivi();
                    EXPECT_EQ(dopo.pannelli, prima.pannelli) << dopo.descrivi();
                    EXPECT_EQ(dopo.libro, prima.libro) << dopo.descrivi();
                }
            }
        }
        std::cout << "lettere condivise (" << gruppo << "): schermi " << schermi << ", lettere condivise "
                  << condivise << ", pressioni " << pressioni << '\n';
    }

    // ---- a letter held down

    // The letter held as a keyboard holds it for most of a second.
    static void TieniLettera(const QPointer<Schermata> &s, const QKeySequence &tasto)
    {
        if (tasto.isEmpty() || !s) return;
        testapp::TieniTasto(s->windowHandle(), Qt::Key(tasto[0].key()), Qt::AltModifier, 6,
                            [&s] { Assesta(s); });
    }

    // The screens from `primo` to `ultimo`, on their own record and with each panel they open: every
    // Alt letter a shown control has (a button, a menu bar's item, with or without a menu of its
    // own; one control's or shared, which only selects), held down on a fresh copy, does what one
    // press of it does, and no more.
    void spazzaTenute(Schermo primo, Schermo ultimo, const char *gruppo)
    {
        copiaLibro();
        testsupport::FakeLauncher lanciatore;
        testsupport::FakeSheetBridge fogli;
        int schermi = 0, tenute = 0;
        for (int n = int(primo); n <= int(ultimo); ++n) {
            const Schermo quale = Schermo(n);
            const std::string nomeSchermo = NomeSchermo(quale).toStdString();
            SCOPED_TRACE(nomeSchermo);
            const std::optional<std::vector<QString>> pannelli = statiDaSpazzare(quale);
            if (!pannelli) continue;
            ++schermi;
            for (const QString &pannello : *pannelli) {
                std::vector<std::pair<QKeySequence, QString>> tasti; // the letter, its control
                const bool aperto = leggiStato(quale, pannello, [&](Record &r) {
                    std::vector<std::string> lasciate;
                    std::set<int> visti;
                    for (const Lettera &l : Lettere(*r.s, lasciate))
                        if (visti.insert(l.tasto[0].toCombined()).second &&
                            !ControlliConLettera(r.s, l.tasto).isEmpty())
                            tasti.emplace_back(l.tasto, l.nome);
                });
                if (!aperto) continue;
                for (const auto &[tasto, nome] : tasti) {
                    const std::string dove =
                        (pannello.isEmpty() ? std::string() : pannello.toStdString() + " over, ") +
                        nome.toStdString() + " " + tasto.toString().toStdString();
                    SCOPED_TRACE(dove);
                    ++tenute;
                    Esito unaVolta = prova(quale, pannello, Valore::Nessuno,
                                           [&](const QPointer<Schermata> &s) { PremiLettera(s, tasto); });
                    Esito tenuta = prova(quale, pannello, Valore::Nessuno,
                                         [&](const QPointer<Schermata> &s) { TieniLettera(s, tasto); });
                    // Closed both ways: what its boxes held is gone with it.
                    if (!tenuta.schermoAperto && !unaVolta.schermoAperto) {
                        tenuta.testi.clear();
                        unaVolta.testi.clear();
                    }
                    EXPECT_TRUE(tenuta == unaVolta)
                        << nomeSchermo << " " << dove << "\nheld: " << tenuta.descrivi()
                        << "\nonce: " << unaVolta.descrivi();
                }
            }
        }
        std::cout << "lettere tenute (" << gruppo << "): schermi " << schermi << ", lettere " << tenute
                  << '\n';
        EXPECT_GT(tenute, 0);
    }

    // ---- Enter on a check box or an option

    // Whether each check box and option button of the screen is ticked, by name.
    static QStringList Spunte(Schermata &s)
    {
        QStringList spunte;
        for (QAbstractButton *b : s.findChildren<QAbstractButton *>())
            if (b->isCheckable() && !qobject_cast<QPushButton *>(b) && !qobject_cast<QToolButton *>(b))
                spunte << Nome(b) + (b->isChecked() ? QStringLiteral("=1") : QStringLiteral("=0"));
        return spunte;
    }

    // The screens from `primo` to `ultimo`, on their own record and with each panel they open: every
    // shown check box and option button focused, then Enter: nothing is ticked or cleared, no
    // message comes and nothing is written that the focus alone does not write (Space, not Enter,
    // changes them).
    void spazzaSpunte(Schermo primo, Schermo ultimo)
    {
        copiaLibro();
        testsupport::FakeLauncher lanciatore;
        testsupport::FakeSheetBridge fogli;
        int caselle = 0;
        for (int n = int(primo); n <= int(ultimo); ++n) {
            const Schermo quale = Schermo(n);
            const std::string nomeSchermo = NomeSchermo(quale).toStdString();
            SCOPED_TRACE(nomeSchermo);
            const std::optional<std::vector<QString>> pannelli = statiDaSpazzare(quale);
            if (!pannelli) continue;
            for (const QString &pannello : *pannelli) {
                QStringList nomi;
                const bool aperto = leggiStato(quale, pannello, [&](Record &r) {
                    for (QAbstractButton *b : r.s->findChildren<QAbstractButton *>())
                        if ((qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) &&
                            DelloSchermo(b) && b->window() == r.s.data() && b->isVisible() &&
                            b->isEnabled() && (b->focusPolicy() & Qt::TabFocus) && !nomi.contains(Nome(b)))
                            nomi << Nome(b);
                });
                if (!aperto) continue;
                for (const QString &nome : nomi) {
                    SCOPED_TRACE((pannello.isEmpty() ? std::string() : pannello.toStdString() + " over, ") +
                                 nome.toStdString());
                    QStringList prima, dopo;
                    bool raggiunta = false;
                    const auto focalizza = [&](const QPointer<Schermata> &s) {
                        QAbstractButton *b = Bottone(*s, nome);
                        if (!b) return false;
                        b->setFocus(Qt::TabFocusReason);
                        QApplication::processEvents();
                        return QApplication::focusWidget() == b;
                    };
                    const Esito senza = prova(quale, pannello, Valore::Nessuno,
                                              [&](const QPointer<Schermata> &s) { (void)focalizza(s); });
                    const Esito x =
                        prova(quale, pannello, Valore::Nessuno, [&](const QPointer<Schermata> &s) {
                            if (!focalizza(s)) return;
                            raggiunta = true;
                            prima = Spunte(*s);
                            QTest::keyClick(s->windowHandle(), Qt::Key_Return);
                            Assesta(s);
                            if (s) dopo = Spunte(*s);
                        });
                    if (!raggiunta) continue;
                    ++caselle;
                    EXPECT_EQ(dopo, prima)
                        << nomeSchermo << " " << nome.toStdString() << ": " << x.descrivi();
                    EXPECT_TRUE(x.messaggi.isEmpty()) << x.descrivi();
                    EXPECT_EQ(x.libro, senza.libro) << x.descrivi();
                }
            }
        }
        std::cout << "invio su caselle e opzioni: " << caselle << '\n';
        EXPECT_GT(caselle, 0);
    }

    QTemporaryDir m_copia;
    std::vector<std::pair<QString, QString>> m_file;
    QByteArray m_libro;
    int m_rimessi = 0;
};

// A year box left with a year no index can have, by the button's Alt letter: the date's message
// and nothing more, the button stopped as a click on it is, though the check sends the focus to
// the day box and not back to the year.
TEST_F(LetteraComeClicTest, ARefusedDateStopsTheLetterAsItStopsTheClick)
{
    copiaLibro();
    const struct {
        Schermo schermo;
        const char *anno;
        const char *bottone;
    } casi[] = {
        {Schermo::VarIndici, "Txt3", "cmdCateg"},
        {Schermo::GesCambi, "Txt3", "CmdRp2"},
        {Schermo::GesIndici, "Txt3", "cmdValuta"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(NomeSchermo(c.schermo).toStdString());
        QString annoLetto;
        const auto digitaAnno = [&](const QPointer<Schermata> &s) {
            auto *anno = s->findChild<QLineEdit *>(QString::fromLatin1(c.anno));
            ASSERT_NE(anno, nullptr);
            anno->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            anno->selectAll();
            testapp::digita(QStringLiteral("100"));
            annoLetto = anno->text();
        };
        QAbstractButton *trovato = nullptr;
        const Esito perLettera = prova(c.schermo, {}, Valore::Nessuno, [&](const QPointer<Schermata> &s) {
            digitaAnno(s);
            trovato = Bottone(*s, QString::fromLatin1(c.bottone));
            ASSERT_NE(trovato, nullptr);
            PremiLettera(s, QKeySequence::mnemonic(trovato->text()));
        });
        ASSERT_NE(trovato, nullptr);
        const Esito perClic = prova(c.schermo, {}, Valore::Nessuno, [&](const QPointer<Schermata> &s) {
            digitaAnno(s);
            Clicca(s, {QString::fromLatin1(c.bottone), {}, {}, false});
        });
        EXPECT_EQ(perLettera.messaggi, QStringList{QStringLiteral("DATA INDICE ERRATA")})
            << perLettera.descrivi();
        EXPECT_TRUE(perLettera.finestre.isEmpty()) << perLettera.descrivi();
        EXPECT_TRUE(perLettera.testi.contains(QStringLiteral("100"))) << perLettera.descrivi();
        EXPECT_TRUE(perLettera == perClic)
            << "letter: " << perLettera.descrivi() << "\nclick:  " << perClic.descrivi();
    }
}

// A name typed in the column panel of the appointment list: its exit, by its letter (shared with
// the menu bar's "&Agenda") as by a click, asks first, and No keeps the panel and the name.
TEST_F(LetteraComeClicTest, AColumnPanelsExitAsksByItsLetterAsByAClick)
{
    copiaLibro();
    const QString nome = QStringLiteral("MIO");
    for (const bool lettera : {true, false}) {
        SCOPED_TRACE(lettera ? "Alt+A" : "click");
        const Esito x =
            prova(Schermo::EleAppun, QStringLiteral("pctColonne"), Valore::Nessuno,
                  [&](const QPointer<Schermata> &s) {
                      auto *combo = s->findChild<QComboBox *>(QStringLiteral("cmbTipo"));
                      ASSERT_NE(combo, nullptr);
                      if (!combo->isVisible()) GTEST_SKIP() << "no layouts table in this book";
                      combo->lineEdit()->setFocus(Qt::MouseFocusReason);
                      testapp::digita(nome);
                      if (lettera)
                          PremiLettera(s, QKeySequence(Qt::Key_A));
                      else
                          Clicca(s, {QStringLiteral("Command1_1"), {}, QStringLiteral("pctColonne"), false});
                  });
        EXPECT_EQ(x.messaggi, QStringList{kDomanda}) << x.descrivi();
        EXPECT_EQ(x.pannelli, QStringList{QStringLiteral("pctColonne")}) << x.descrivi();
        EXPECT_TRUE(x.testi.contains(nome)) << x.descrivi();
        EXPECT_TRUE(x.finestre.isEmpty()) << x.descrivi();
    }
}

// The entry panel of the appointment list open with an appointment being typed: the screen's menu
// takes no letter and no click ("&Nuovo" does not prepare the panel afresh, "&Agenda" opens no
// planner, "&Layout" no column panel, "&Stampa" prints nothing), and nothing is asked.
TEST_F(LetteraComeClicTest, TheScreensMenuRestsUnderItsOpenPanel)
{
    copiaLibro();
    const QString nota = QStringLiteral("PROVA");
    for (const char *voce : {"Mu_new", "Mu_agenda", "Mu_lay", "Mu_Stampa"})
        for (const bool lettera : {true, false}) {
            SCOPED_TRACE(std::string(voce) + (lettera ? " by its letter" : " clicked"));
            const Esito x = prova(Schermo::EleAppun, {}, Valore::Nessuno, [&](const QPointer<Schermata> &s) {
                QAction *nuovo = Voce(*s, QStringLiteral("Mu_new"));
                ASSERT_NE(nuovo, nullptr);
                nuovo->trigger();
                QApplication::processEvents();
                auto *pannello = s->findChild<PannelloFlottante *>(QStringLiteral("pctGest"));
                ASSERT_TRUE(pannello && pannello->isVisible());
                auto *motivo = s->findChild<QLineEdit *>(QStringLiteral("Txt_17"));
                ASSERT_NE(motivo, nullptr);
                motivo->setFocus(Qt::MouseFocusReason);
                motivo->selectAll();
                testapp::digita(nota);
                ASSERT_EQ(motivo->text(), nota);
                QAction *a = Voce(*s, QString::fromLatin1(voce));
                ASSERT_NE(a, nullptr);
                if (lettera)
                    PremiLettera(s, QKeySequence::mnemonic(a->text()));
                else
                    Clicca(s, {QString::fromLatin1(voce), {}, {}, true});
            });
            EXPECT_TRUE(x.messaggi.isEmpty()) << x.descrivi();
            EXPECT_TRUE(x.finestre.isEmpty()) << x.descrivi();
            EXPECT_EQ(x.pannelli, QStringList{QStringLiteral("pctGest")}) << x.descrivi();
            EXPECT_TRUE(x.testi.contains(nota)) << x.descrivi();
            EXPECT_EQ(x.libro, m_libro);
        }
}

// A description typed before any code is loaded stays when the code's list (F4) is closed with
// nothing picked.
TEST_F(LetteraComeClicTest, AListClosedWithNothingPickedKeepsTheTypedDescription)
{
    copiaLibro();
    const struct {
        Schermo schermo;
        const char *descrizione;
    } casi[] = {
        {Schermo::AggGruppi, "Btxt1"},
        {Schermo::AggTpMan, "Btxt1"},
        {Schermo::AggNazioni, "Btxt1"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(NomeSchermo(c.schermo).toStdString());
        const QString testo = QStringLiteral("GRUPPO NUOVO");
        const Esito x = prova(c.schermo, {}, Valore::Nessuno, [&](const QPointer<Schermata> &s) {
            auto *descrizione = s->findChild<QLineEdit *>(QString::fromLatin1(c.descrizione));
            auto *codice = s->findChild<QLineEdit *>(QStringLiteral("Cod1"));
            ASSERT_TRUE(descrizione && codice);
            descrizione->setText(testo);
            codice->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
            testapp::premi(codice, Qt::Key_F4);
            QApplication::processEvents();
        });
        EXPECT_FALSE(x.finestre.isEmpty()) << "the list opened: " << x.descrivi();
        EXPECT_TRUE(x.testi.contains(testo)) << x.descrivi();
    }
}

TEST_F(LetteraComeClicTest, SweepStartScreensAndLists)
{
    spazza(Schermo::CkPersCl, Schermo::CopiaMov, "schermi di avvio, elenchi e situazioni");
}

TEST_F(LetteraComeClicTest, SweepClientsAndVisits)
{
    spazza(Schermo::EleAppun, Schermo::EleVisit, "clienti e visite");
}

TEST_F(LetteraComeClicTest, SweepTablesAndMovements)
{
    spazza(Schermo::GesTabel, Schermo::frmNivaro, "tabelle e movimenti");
}

TEST_F(LetteraComeClicTest, SweepMandatesAndPlanner)
{
    spazza(Schermo::GesMand, Schermo::NewMovim, "mandati e agenda");
}

// A letter several shown controls share only selects, round them, and acts on none; one only one
// control has acts as its click (the sweeps above).
TEST_F(LetteraComeClicTest, SweepSharedLetters)
{
    spazzaCondivise(Schermo::CkPersCl, Schermo::NewMovim, "tutti gli schermi");
}

// A letter held down acts once, as one press of it: a button's, a menu bar item's, a floating
// panel's exit ("&USCITA" closes the panel, not the screen after it).
TEST_F(LetteraComeClicTest, HeldLettersOfStartScreensAndListsActOnce)
{
    spazzaTenute(Schermo::CkPersCl, Schermo::CopiaMov, "schermi di avvio, elenchi e situazioni");
}

TEST_F(LetteraComeClicTest, HeldLettersOfClientsAndVisitsActOnce)
{
    spazzaTenute(Schermo::EleAppun, Schermo::EleVisit, "clienti e visite");
}

TEST_F(LetteraComeClicTest, HeldLettersOfTablesAndMovementsActOnce)
{
    spazzaTenute(Schermo::GesTabel, Schermo::frmNivaro, "tabelle e movimenti");
}

TEST_F(LetteraComeClicTest, HeldLettersOfMandatesAndPlannerActOnce)
{
    spazzaTenute(Schermo::GesMand, Schermo::NewMovim, "mandati e agenda");
}

// Enter on a focused check box or option button of any screen changes nothing: the desktop leaves
// them to Space, and Enter clicks a push button only.
TEST_F(LetteraComeClicTest, EnterTicksNoCheckBoxAndNoOption)
{
    spazzaSpunte(Schermo::CkPersCl, Schermo::NewMovim);
}

} // namespace letteraclic
