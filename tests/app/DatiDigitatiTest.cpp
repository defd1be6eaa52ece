// Every screen of the program, and every floating panel on it, with boxes the user types into:
// one box at a time typed into and then left with F2, it asks before the text goes ("I DATI
// DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"), unless the box only searches or filters
// (declared so, or a client box of the gate); left with nothing typed, it asks nothing.
#include "ui/DatiDigitati.h"
#include "app/SchermiProgramma.h"
#include "app/TuttiGliSchermi.h"
#include "common/Globali.h"
#include "common/Processo.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "data/TimbriLavoro.h"
#include "platform/forms/Dialogs.h"
#include "situation/SitCliente.h"
#include "support/Eventi.h"
#include "support/FakeLauncher.h"
#include "support/Installazione.h"
#include "support/IstantaneaGlobali.h"
#include "support/Libro.h"
#include "support/QStringPrinter.h"
#include "support/TempDir.h"
#include "ui/CancelloCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/ChiudiProgramma.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>

using namespace nivaro;

namespace
{

const QString kDomanda = QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");

// Every box answered as the user keeping what he typed would (No, Cancel, OK); modal screens
// opened meanwhile are not shown.
class Risposte : public forms::DialogService
{
  public:
    Risposte() { m_prima = forms::setDialogService(this); }
    ~Risposte() override { forms::setDialogService(m_prima); }

    QStringList messaggi;

    int messageBox(const forms::MessageBoxInfo &info) override
    {
        messaggi << info.prompt;
        return testapp::RispostaCheNonProcede(info.buttons);
    }
    std::optional<QString> inputBox(const forms::InputBoxInfo &) override { return std::nullopt; }
    int showModal(QDialog &) override { return QDialog::Rejected; }

  private:
    forms::DialogService *m_prima = nullptr;
};

// The control only searches: declared so on it or on what holds it, or a client box of the gate.
bool SoloPerCercare(const Schermata &s, QWidget *w)
{
    // A panel keeps its own work even on a screen whose own boxes only search.
    const QObject *fine = &s;
    for (QWidget *p = w; p && p != &s; p = p->parentWidget())
        if (qobject_cast<PannelloFlottante *>(p)) {
            fine = p;
            break;
        }
    for (const QObject *o = w; o; o = o->parent()) {
        if (DiSoloRicerca(o)) return true;
        if (o == fine) break;
    }
    return w == CasellaCodiceCliente(s) || w == CasellaNomeCliente(s);
}

// The floating panel the control lies on within its screen; null when none.
PannelloFlottante *PannelloFlottanteDi(QWidget *w, const Schermata &s)
{
    for (; w && w != &s; w = w->parentWidget())
        if (auto *p = qobject_cast<PannelloFlottante *>(w)) return p;
    return nullptr;
}

// The boxes of `dentro` the user can type into now, in construction order (the same in every copy).
QList<QWidget *> Caselle(Schermata &s, QWidget &dentro)
{
    QList<QWidget *> caselle;
    for (QWidget *w : dentro.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&s) || !w->isEnabled() || w->window() != &s) continue;
        const auto *box = qobject_cast<QLineEdit *>(w);
        const auto *righe = qobject_cast<QPlainTextEdit *>(w);
        const auto *testo = qobject_cast<QTextEdit *>(w);
        if (box && (box->isReadOnly() || qobject_cast<QAbstractSpinBox *>(box->parentWidget()))) continue;
        if (righe && righe->isReadOnly()) continue;
        if (testo && testo->isReadOnly()) continue;
        if (!box && !righe && !testo) continue;
        // A grid cell's editor is the grid's business, opened by the grid.
        if (box && qobject_cast<QAbstractItemView *>(box->parentWidget() ? box->parentWidget()->parentWidget()
                                                                         : nullptr))
            continue;
        caselle << w;
    }
    return caselle;
}

QString Testo(const QWidget *w)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(w)) return box->text();
    if (const auto *righe = qobject_cast<const QPlainTextEdit *>(w)) return righe->toPlainText();
    if (const auto *testo = qobject_cast<const QTextEdit *>(w)) return testo->toPlainText();
    return {};
}

// Types one character the box takes (a digit, else a letter); false when it takes neither.
bool Digita(QWidget *box)
{
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    // A box the screen sends the focus away from (its state takes no typing there) is skipped.
    if (QApplication::focusWidget() != box) return false;
    for (const char c : {'1', 'A'}) {
        const QString prima = Testo(box);
        if (auto *l = qobject_cast<QLineEdit *>(box)) l->end(false);
        QTest::keyClick(box, c);
        if (Testo(box) != prima) return true;
    }
    return false;
}

void ChiudiIlResto(const QPointer<Schermata> &s, const QList<QPointer<QWidget>> &aperte)
{
    for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != s.data() && !aperte.contains(w) && !qobject_cast<QMenu *>(w)) w->hide();
}

class DatiDigitatiTest : public testapp::TuttiGliSchermi
{
  protected:
    void SetUp() override
    {
        fx = std::make_unique<testsupport::Installazione>(testsupport::OpzioniInstallazione::soloDatabase());
        fx->impostaPercorsiGlobali();
        libro.cliente(200, QStringLiteral("ROSSI MARIO"));
        libro.prodotto(QStringLiteral("P1"));
        libro.indice(QStringLiteral("P1"), testsupport::D + 100, 12);
        libro.mandato(QStringLiteral("M200"), QStringLiteral("P1"), 200);
        libro.versamento(QStringLiteral("M200"), testsupport::D, 1000, 100);
        fx->chiudi();
        ImpostaGlobaliSchermi(cartella.file(QStringLiteral("NivaroPP.ini")),
                              cartella.file(QStringLiteral("work")) + QLatin1Char('/'));
        Risposte zitto;
        ASSERT_TRUE(ApriDataBase(nullptr));
        // A screen whose exit ends the program (the check) ends nothing here.
        fine = ImpostaFineProcesso([](int) {});
        chiusura = Chiusura();
        Chiusura() = {[] {}, [] {}};
    }

    void TearDown() override
    {
        ImpostaFineProcesso(fine);
        Chiusura() = chiusura;
        ChiudiTabelleCondivise();
        ChiudiDataBase();
        fx.reset();
        ImpostaTimbriLavoro(timbri);
    }

    // A copy of the screen as the program opens it, on client 200, shown; null when it does not
    // stay open.
    std::unique_ptr<Schermata> apri(Schermo quale)
    {
        gCodCliente = 200;
        gCodClienteCmd = 0;
        gCodMandato = QStringLiteral("M200");
        gParametro = 0;
        gInRicerca = false;
        gDatiModificati = 0;
        gProvenienza = 0;
        gMarriage = false;
        gTipoPeriodo = 0;
        gTipoPeriodoUltimo = 0;
        std::unique_ptr<Schermata> s(Schermi().crea(quale));
        if (!s) return nullptr;
        s->resize(1300, 900);
        testapp::attiva(*s);
        QApplication::processEvents();
        if (!s->isVisible()) return nullptr;
        return s;
    }

    const QHash<QString, TimbroLavoro> timbri = TimbriLavoro();
    FineProcesso fine;
    PassiChiusura chiusura;
    std::unique_ptr<testsupport::Installazione> fx;
    testsupport::Registro libro{[this] { return gDbDati.isValid() ? gDbDati : fx->work(); }};
    testsupport::TempDir cartella;
    testsupport::IstantaneaGlobali globali;
};

TEST_F(DatiDigitatiTest, OgniCasellaDigitataChiedePrimaDiUscire)
{
    QList<QPointer<QWidget>> aperte;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) aperte << w;
    Risposte risposte;
    testsupport::FakeLauncher lanciatore;
    int casi = 0, schermiConCaselle = 0;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string nome = NomeSchermo(quale).toStdString();
        SCOPED_TRACE(nome);
        // What there is to type into: the screen's boxes, then each panel's once opened.
        std::vector<std::pair<int, int>> daProvare; // panel (-1: none), box
        {
            std::unique_ptr<Schermata> s = apri(quale);
            if (!s) continue;
            const QList<PannelloFlottante *> pannelli = s->findChildren<PannelloFlottante *>();
            for (int b = 0; b < Caselle(*s, *s).size(); ++b)
                if (!PannelloFlottanteDi(Caselle(*s, *s)[b], *s)) daProvare.emplace_back(-1, b);
            for (int p = 0; p < pannelli.size(); ++p) {
                if (pannelli[p]->isVisible()) continue;
                pannelli[p]->apri();
                QApplication::processEvents();
                for (int b = 0; b < Caselle(*s, *pannelli[p]).size(); ++b)
                    daProvare.emplace_back(p, b);
                pannelli[p]->chiudi();
            }
            // Left with nothing typed: nothing is asked.
            risposte.messaggi.clear();
            QPointer<Schermata> viva(s.get());
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : s.get(), Qt::Key_F2);
            QApplication::processEvents();
            EXPECT_FALSE(risposte.messaggi.contains(kDomanda)) << "asked with nothing typed";
            if (!viva) (void)s.release();
            ChiudiIlResto(viva, aperte);
        }
        if (!daProvare.empty()) ++schermiConCaselle;
        for (const auto &[p, b] : daProvare) {
            std::unique_ptr<Schermata> tenuta = apri(quale);
            if (!tenuta) continue;
            QPointer<Schermata> s(tenuta.get());
            QWidget *dentro = s.data();
            PannelloFlottante *pannello = nullptr;
            if (p >= 0) {
                pannello = s->findChildren<PannelloFlottante *>()[p];
                pannello->apri();
                QApplication::processEvents();
                dentro = pannello;
            }
            const QList<QWidget *> caselle = Caselle(*s, *dentro);
            if (b >= caselle.size()) continue;
            QWidget *box = caselle[b];
            if (!pannello && PannelloFlottanteDi(box, *s)) continue;
            if (SoloPerCercare(*s, box)) continue;
            const std::string caso = (pannello ? pannello->objectName().toStdString() + " " : std::string()) +
                                     box->objectName().toStdString() + " #" + std::to_string(b);
            SCOPED_TRACE(caso);
            if (!Digita(box)) continue;
            ++casi;
            risposte.messaggi.clear();
            // F2 where the typing left the focus (a full box moves on to the next control).
            QWidget *fuoco = QApplication::focusWidget();
            QTest::keyClick(fuoco && fuoco->window() == s->window() ? fuoco : box, Qt::Key_F2);
            QApplication::processEvents();
            EXPECT_TRUE(risposte.messaggi.contains(kDomanda))
                << "typed text left without a question; boxes: "
                << risposte.messaggi.join(QStringLiteral(" | ")).toStdString();
            if (s) {
                // No keeps the screen, or the panel, and the text.
                EXPECT_TRUE(s->isVisible());
                if (pannello) {
                    EXPECT_TRUE(pannello->isVisible());
                }
            } else {
                (void)tenuta.release();
            }
            ChiudiIlResto(s, aperte);
        }
    }
    EXPECT_GE(schermiConCaselle, 20);
    EXPECT_GE(casi, 50);
    std::cout << "schermi con caselle: " << schermiConCaselle << ", caselle digitate: " << casi << '\n';
}

} // namespace
