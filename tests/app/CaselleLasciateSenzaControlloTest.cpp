// A box left toward a control that checks nothing (the mouse pressed on it and let go off it, a
// date's calendar cancelled) is checked by the next key that moves on from it, whatever screen:
// the key goes from the box as from inside it, so the box's message comes with the key and the
// focus goes back into the box.
#include "agenda/EleAppun.h"
#include "app/CaselleLasciate.h"
#include "app/SchermiSulLibro.h"
#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "ui/CampoTesto.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace nivaro;

namespace caselle_lasciate
{

using Risposte = testapp::RisposteConCalendario;
using testapp::NomeControllo;
using testapp::PremiELasciaFuori;
using testapp::Sbagliati;
using testapp::ScriviNellaCasella;
using testapp::TastiArrivati;
using testapp::Usabile;

// How the box is left toward a control that checks nothing.
enum class Via {
    Pressione,  // the mouse pressed on the exit (or another such button) and let go off it
    Calendario, // a date button clicked and its calendar cancelled
};

const char *NomeVia(Via via)
{
    return via == Via::Pressione ? "a press let go off a no-check button" : "a date's calendar cancelled";
}

bool Data(const QAbstractButton *b)
{
    return b->text() == QLatin1String(">");
}

// The control the record is left toward that way, in the record itself; null when it has none.
QAbstractButton *ControlloSenzaControllo(const Schermata &s, QWidget *dentro, Via via)
{
    QAbstractButton *uscita = s.bottoneUscita();
    if (via == Via::Pressione && Usabile(uscita) && dentro->isAncestorOf(uscita)) return uscita;
    for (QAbstractButton *b : dentro->findChildren<QAbstractButton *>())
        if (Usabile(b) && SenzaControllo(b) && Data(b) == (via == Via::Calendario)) return b;
    return nullptr;
}

// An entry box of a record, by its place among the record's boxes, and the values it may refuse.
struct Casella {
    int indice;
    QStringList sbagliati;
};

std::vector<Casella> Caselle(QWidget *dentro)
{
    std::vector<Casella> caselle;
    const QList<QLineEdit *> tutte = dentro->findChildren<QLineEdit *>();
    for (int i = 0; i < tutte.size(); ++i)
        if (Usabile(tutte[i]) && !tutte[i]->isReadOnly() && CampoTesto::di(tutte[i]))
            caselle.push_back({i, Sbagliati(tutte[i])});
    return caselle;
}

// What a key pressed in the box leaves: the messages, the windows shown, the focus.
struct Esito {
    QStringList messaggi;
    QStringList finestre;
    std::string fuoco;
};

// A screen besides the one it opens as: what the user does first.
struct Preparazione {
    Schermo schermo;
    const char *nome;
    std::function<void(Schermata &)> fai;
};

class CaselleLasciateSenzaControlloTest : public testapp::SchermiSulLibro
{
  protected:
    void SetUp() override
    {
        SchermiSulLibro::SetUp();
        preparaApertura = [this](Schermo quale) {
            if (quale == Schermo::AggMovCl) gTabMovTemp = QStringLiteral("MovCliente");
            gNumMovimento = 0;
            if (senzaCliente) gCodCliente = 0;
        };
    }

    // A record of a screen: the screen (opened on client 200 or on none), a panel it opens, or
    // what the user does first.
    struct Parte {
        int pannello = -1;
        const Preparazione *prepara = nullptr;
        bool senzaCliente = false;
    };

    // The record as opened afresh.
    Record apriCaso(Schermo quale, const Parte &parte)
    {
        senzaCliente = parte.senzaCliente;
        Record r = apriRecord(quale, parte.pannello);
        senzaCliente = false;
        if (r.s && parte.prepara) {
            parte.prepara->fai(*r.s);
            QApplication::processEvents();
        }
        return r;
    }
    bool senzaCliente = false;

    QLineEdit *casella(const Record &r, int indice)
    {
        const QList<QLineEdit *> tutte = r.dentro->findChildren<QLineEdit *>();
        return indice < tutte.size() ? tutte[indice] : nullptr;
    }
};

// The movement entry: "99" in the causal box, the mouse pressed on the exit and let go off it,
// Enter: the causal is refused there and then, and the focus is back in its box.
TEST_F(CaselleLasciateSenzaControlloTest, CausaleNonCodificataConLInvioDopoLUscitaNonPremuta)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    gCodMandato = QStringLiteral("M200");
    Risposte risposte;
    Record rec = apriRecord(Schermo::AggMovCl, -1);
    ASSERT_TRUE(rec.s);
    auto *causale = rec.s->findChild<QLineEdit *>(QStringLiteral("Txt5"));
    ASSERT_TRUE(ScriviNellaCasella(causale, QStringLiteral("99")));
    QAbstractButton *uscita = rec.s->bottoneUscita();
    ASSERT_TRUE(uscita && uscita->text() == QLatin1String("&USCITA"));
    PremiELasciaFuori(uscita);
    ASSERT_EQ(QApplication::focusWidget(), uscita);
    ASSERT_EQ(risposte.messaggi, QStringList{});
    QTest::keyClick(uscita, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(rec.s && rec.s->isVisible()) << "the screen closed";
    EXPECT_EQ(risposte.messaggi, QStringList{QStringLiteral("CAUSALE NON CODIFICATA")});
    EXPECT_EQ(QApplication::focusWidget(), causale);
    risposte.procedi = true;
    chiudi(rec, aperte);
}

// Every screen, each box of it with a check (found by leaving a bad value in it by Tab), each key
// that moves on, each way of leaving the box toward a control that checks nothing: where the
// screen takes the key (it neither reaches nor clicks that control), the box's message comes
// with the key and the focus is back in the box; F4 does what it does from inside the box (its
// lookup), and leaves the focus there.
TEST_F(CaselleLasciateSenzaControlloTest, IlTastoControllaLaCasellaLasciataSenzaControllo)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    const std::vector<Preparazione> preparazioni = {
        {Schermo::GesVisit, "a new visit",
         [](Schermata &s) {
             if (auto *b = s.findChild<QAbstractButton *>(QStringLiteral("cmdCli_4"))) b->click();
         }},
        {Schermo::EleAppun, "a new appointment",
         [](Schermata &s) { static_cast<EleAppun &>(s).Mu_new->trigger(); }},
    };
    const Qt::Key tasti[] = {Qt::Key_Return, Qt::Key_Down, Qt::Key_Up, Qt::Key_F4};
    int casi[2] = {0, 0};
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        // The records of the screen: itself, each panel it opens, each preparation of it, and the
        // screen opened on no client for the boxes only that opening lets the user type in.
        std::vector<Parte> parti;
        std::vector<Casella> conCliente;
        {
            Risposte zitto;
            Record r = apriRecord(quale, -1);
            if (!r.s) continue;
            for (int p : records(*r.s))
                parti.push_back({p, nullptr, false});
            conCliente = Caselle(r.dentro);
            zitto.procedi = true;
            chiudi(r, aperte);
        }
        for (const Preparazione &p : preparazioni)
            if (p.schermo == quale) parti.push_back({-1, &p, false});
        parti.push_back({-1, nullptr, true});
        for (const Parte &d : parti) {
            std::vector<Casella> caselle;
            std::string luogo = NomeSchermo(quale).toStdString();
            {
                Risposte zitto;
                Record r = apriCaso(quale, d);
                if (!r.s) continue;
                luogo += (d.prepara ? std::string(", ") + d.prepara->nome : std::string()) +
                         (d.senzaCliente ? ", no client" : "") + ", " + Dove(r);
                caselle = Caselle(r.dentro);
                zitto.procedi = true;
                chiudi(r, aperte);
            }
            if (d.senzaCliente)
                std::erase_if(caselle, [&conCliente](const Casella &c) {
                    return std::any_of(conCliente.begin(), conCliente.end(),
                                       [&c](const Casella &k) { return k.indice == c.indice; });
                });
            for (const Casella &c : caselle) {
                const int indice = c.indice;
                // The bad value the box refuses when Tab leaves it, and its message.
                QString sbagliato;
                QStringList messaggioTab;
                std::string nomeBox;
                for (const QString &valore : c.sbagliati) {
                    Risposte risposte;
                    Record r = apriCaso(quale, d);
                    QLineEdit *box = r.s ? casella(r, indice) : nullptr;
                    if (box && ScriviNellaCasella(box, valore)) {
                        nomeBox = NomeControllo(box);
                        QTest::keyClick(box, Qt::Key_Tab);
                        QApplication::processEvents();
                        if (r.s && !risposte.messaggi.isEmpty() && QApplication::focusWidget() == box &&
                            risposte.finestre.isEmpty()) {
                            sbagliato = valore;
                            messaggioTab = risposte.messaggi;
                        }
                    }
                    risposte.procedi = true;
                    chiudi(r, aperte);
                    if (!messaggioTab.isEmpty()) break;
                }
                if (messaggioTab.isEmpty()) continue;
                // F4 pressed in the box itself.
                Esito dentroF4;
                {
                    Risposte risposte;
                    Record r = apriCaso(quale, d);
                    QLineEdit *box = casella(r, indice);
                    ASSERT_TRUE(ScriviNellaCasella(box, sbagliato)) << luogo << nomeBox;
                    QTest::keyClick(box, Qt::Key_F4);
                    QApplication::processEvents();
                    dentroF4 = {risposte.messaggi, risposte.finestre,
                                NomeControllo(QApplication::focusWidget())};
                    risposte.procedi = true;
                    chiudi(r, aperte);
                }
                for (const Via via : {Via::Pressione, Via::Calendario})
                    for (const Qt::Key tasto : tasti) {
                        const std::string caso = luogo + nomeBox + " \"" + sbagliato.toStdString() + "\", " +
                                                 NomeVia(via) + ", " +
                                                 QKeySequence(tasto).toString().toStdString();
                        SCOPED_TRACE(caso);
                        Risposte risposte;
                        Record r = apriCaso(quale, d);
                        ASSERT_TRUE(r.s);
                        QLineEdit *box = casella(r, indice);
                        ASSERT_TRUE(ScriviNellaCasella(box, sbagliato));
                        QAbstractButton *controllo = ControlloSenzaControllo(*r.s, r.dentro, via);
                        if (!controllo) {
                            risposte.procedi = true;
                            chiudi(r, aperte);
                            break;
                        }
                        const std::string nomeControllo = NomeControllo(controllo);
                        SCOPED_TRACE("toward " + nomeControllo);
                        if (via == Via::Pressione) {
                            PremiELasciaFuori(controllo);
                        } else {
                            QTest::mouseClick(controllo, Qt::LeftButton);
                        }
                        QApplication::processEvents();
                        ASSERT_TRUE(r.s && r.s->isVisible()) << nomeControllo << " closed the screen";
                        // Only where that way of leaving checked nothing is the box still to be
                        // checked: a screen's date button may check the box it leaves, and show no
                        // calendar when the box refuses. The focus is on the control, or the screen
                        // put it back in the box.
                        QWidget *fuoco = QApplication::focusWidget();
                        if (!risposte.messaggi.isEmpty() || (fuoco != controllo && fuoco != box) ||
                            (via == Via::Calendario && risposte.calendari != 1)) {
                            risposte.procedi = true;
                            chiudi(r, aperte);
                            continue;
                        }
                        risposte.finestre.clear();
                        TastiArrivati arrivati(controllo);
                        QSignalSpy clic(controllo, &QAbstractButton::clicked);
                        QTest::keyClick(fuoco, tasto);
                        QApplication::processEvents();
                        // A key the control has, or one that clicks it, does not move on from the box.
                        const bool delloSchermo = arrivati.arrivati == 0 && clic.count() == 0;
                        if (r.s && delloSchermo) {
                            ++casi[via == Via::Pressione ? 0 : 1];
                            if (tasto == Qt::Key_F4) {
                                EXPECT_EQ(risposte.messaggi, dentroF4.messaggi);
                                EXPECT_EQ(risposte.finestre, dentroF4.finestre);
                                EXPECT_EQ(NomeControllo(QApplication::focusWidget()), dentroF4.fuoco);
                            } else {
                                EXPECT_EQ(risposte.messaggi, messaggioTab);
                                EXPECT_EQ(NomeControllo(QApplication::focusWidget()), nomeBox);
                            }
                        }
                        risposte.procedi = true;
                        chiudi(r, aperte);
                    }
            }
        }
    }
    // Both ways of leaving were tried somewhere.
    EXPECT_GT(casi[0], 0);
    EXPECT_GT(casi[1], 0);
}

} // namespace caselle_lasciate
