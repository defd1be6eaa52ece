// A box typed with a value its check refuses and never left, on every registered screen, then each
// acting control pressed as a hurried user does: twice in a row, the first press refused. The
// second press meets the same refused value and must be refused the same way, never act on it.
// And the typing undone (Ctrl+Z) back to the text the box was loaded with: no control then brings
// the box's message, and neither does the exit with the refused value still typed.
#include "app/AttiSulLibro.h"
#include "app/CaselleLasciate.h"
#include "app/SchermiSulLibro.h"
#include "data/GlobaliDati.h"
#include "ui/CampoTesto.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace nivaro;

namespace atti_ripetuti
{

using Risposte = testapp::RisposteConCalendario;
using testapp::Controlli;
using testapp::Digita;
using testapp::NomeControllo;
using testapp::Sbagliati;

void Clic(QAbstractButton *b)
{
    const QPointer<QAbstractButton> vivo(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    QApplication::processEvents();
    (void)vivo;
}

class AttiRipetutiTest : public testapp::AttiSulLibro
{
  protected:
    // The first box of the screen that refuses a value as Tab leaves it (its message, no window).
    struct Rifiuto {
        int indice = -1;
        QString valore;
        QStringList messaggio;
        std::string nome;
    };
    Rifiuto trovaRifiuto(Schermo quale, const QList<QPointer<QWidget>> &aperte)
    {
        std::vector<std::pair<int, QStringList>> caselle;
        {
            Risposte zitto;
            Record r = apriRecord(quale, -1);
            if (!r.s) return {};
            const QList<QLineEdit *> tutte = r.dentro->findChildren<QLineEdit *>();
            for (int i = 0; i < tutte.size(); ++i)
                if (testapp::Usabile(tutte[i]) && !tutte[i]->isReadOnly() && CampoTesto::di(tutte[i]))
                    caselle.emplace_back(i, Sbagliati(tutte[i])
                                                << QStringLiteral("-1") << QStringLiteral("99999")
                                                << QStringLiteral("Z9Z9Z9"));
            zitto.procedi = true;
            chiudi(r, aperte);
        }
        for (const auto &[i, valori] : caselle)
            for (const QString &valore : valori) {
                Rifiuto x;
                Risposte risposte;
                Record r = apriRecord(quale, -1);
                QLineEdit *box = r.s ? casella(r, i) : nullptr;
                if (box && Digita(box, valore)) {
                    QTest::keyClick(box, Qt::Key_Tab);
                    QApplication::processEvents();
                    if (r.s && !risposte.messaggi.isEmpty() && risposte.finestre.isEmpty())
                        x = {i, valore, risposte.messaggi, NomeControllo(box)};
                }
                risposte.procedi = true;
                chiudi(r, aperte);
                if (x.indice >= 0) return x;
            }
        return {};
    }
};

TEST_F(AttiRipetutiTest, UnaSecondaPressioneSulValoreRifiutatoERifiutataAncora)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    int casi = 0;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string luogo = NomeSchermo(quale).toStdString();
        const Rifiuto rif = trovaRifiuto(quale, aperte);
        if (rif.indice < 0) continue;
        int controlli = 0;
        {
            Risposte zitto;
            Record r = apriRecord(quale, -1);
            controlli = r.s ? int(Controlli(*r.s).size()) : 0;
            zitto.procedi = true;
            chiudi(r, aperte);
        }
        for (int k = 0; k < controlli; ++k) {
            Risposte risposte;
            Record r = apriRecord(quale, -1);
            ASSERT_TRUE(r.s) << luogo;
            const std::vector<QAbstractButton *> tutti = Controlli(*r.s);
            QAbstractButton *b = k < int(tutti.size()) ? tutti[std::size_t(k)] : nullptr;
            QLineEdit *box = casella(r, rif.indice);
            if (!b || !box || !Digita(box, rif.valore)) {
                risposte.procedi = true;
                chiudi(r, aperte);
                continue;
            }
            const std::string caso = luogo + ", " + rif.nome + " \"" + rif.valore.toStdString() + "\", " +
                                     NomeControllo(b) + " " + b->text().toStdString() + " twice";
            SCOPED_TRACE(caso);
            QSignalSpy clic(b, &QAbstractButton::clicked);
            const QPointer<QAbstractButton> vivo(b);
            Clic(b);
            ++casi;
            ASSERT_TRUE(r.s && vivo && box);
            EXPECT_EQ(risposte.messaggi, rif.messaggio) << "the first press";
            EXPECT_EQ(clic.count(), 0) << "the first press acted";
            // Still the refused value: the second press meets the same check.
            if (box->text().trimmed() == rif.valore && vivo->isVisible() && vivo->isEnabled()) {
                risposte.messaggi.clear();
                Clic(vivo);
                ASSERT_TRUE(r.s);
                EXPECT_EQ(risposte.messaggi, rif.messaggio) << "the second press";
                EXPECT_EQ(clic.count(), 0) << "the second press acted on the refused value";
                EXPECT_EQ(risposte.finestre, QStringList{});
            }
            risposte.procedi = true;
            chiudi(r, aperte);
        }
    }
    std::printf("%d cases\n", casi);
    EXPECT_GT(casi, 0);
}

TEST_F(AttiRipetutiTest, IlTestoAnnullatoFinoAlCaricatoELUscitaNonChiedonoIlControllo)
{
    const QList<QPointer<QWidget>> aperte = testapp::GiaAperte();
    int casi = 0;
    for (int n = 0; n <= int(Schermo::NewMovim); ++n) {
        const Schermo quale = Schermo(n);
        const std::string luogo = NomeSchermo(quale).toStdString();
        const Rifiuto rif = trovaRifiuto(quale, aperte);
        if (rif.indice < 0) continue;
        for (const bool uscita : {false, true}) {
            Risposte risposte;
            Record r = apriRecord(quale, -1);
            ASSERT_TRUE(r.s) << luogo;
            QLineEdit *box = casella(r, rif.indice);
            const std::vector<QAbstractButton *> tutti = Controlli(*r.s);
            QAbstractButton *b = uscita ? r.s->bottoneUscita() : (tutti.empty() ? nullptr : tutti.front());
            const QString caricato = box ? box->text() : QString();
            if (!b || !testapp::Usabile(b) || !box || !Digita(box, rif.valore)) {
                risposte.procedi = true;
                chiudi(r, aperte);
                continue;
            }
            if (!uscita)
                for (int i = 0; i < 12 && box->text() != caricato; ++i)
                    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            const std::string caso = luogo + ", " + rif.nome + (uscita ? " typed, the exit " : " undone, ") +
                                     NomeControllo(b) + " " + b->text().toStdString();
            SCOPED_TRACE(caso);
            // Boxes whose key filter takes Ctrl+Z are left to the exit's case.
            if (uscita || box->text() == caricato) {
                Clic(b);
                ++casi;
                for (const QString &m : rif.messaggio)
                    EXPECT_FALSE(risposte.messaggi.contains(m)) << m.toStdString();
            }
            risposte.procedi = true;
            chiudi(r, aperte);
        }
    }
    std::printf("%d cases\n", casi);
    EXPECT_GT(casi, 0);
}

} // namespace atti_ripetuti
