// The group view of the client situation: "&GRUPPO" in the members' list shows the group's figures
// under "GRUPPO n", from the group's first movement, with every subtotal rate, and a statement
// printed then is the group's.
#include "statements/AmbienteStampe.h"
#include "support/Eventi.h"
#include "support/GruppoSituazione.h"
#include "support/QStringPrinter.h"

#include "clients/EleCli.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/grid/TextGrid.h"
#include "situation/PosizioniCliente.h"
#include "situation/SitCliente.h"
#include "statements/StampeSitCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace nivaro;

namespace
{

using testestratti::giorno;

// Client 123 (100 units of M1 bought at 10 on 10/01/2024) in group 4 with client 124 (50 units of
// M9 bought at 10 on 01/12/2023); the price is 12 on 14/06/2024. The period runs from the first
// movement.
class VistaGruppoTest : public testestratti::AmbienteGruppo
{
  protected:
    VistaGruppoTest() : AmbienteGruppo(giorno(2023, 12, 1)) {}
    void SetUp() override
    {
        AmbienteGruppo::SetUp();
        // A member's extended name is his group's number.
        gDbDati.execute(
            QStringLiteral("UPDATE Clienti SET CliRagsocEstesa = '4' WHERE CliCodice IN (123, 124)"));
        gTipoPeriodoUltimo = gTipoPeriodo = kAperturaRapporto;
    }
    void TearDown() override
    {
        gTipoPeriodoUltimo = gTipoPeriodo = kRangeDate;
        AmbienteGruppo::TearDown();
    }
    // "&GRUPPO" in the list of the group's members.
    void gruppo(SitCliente &s) { testsupport::ScegliGruppo(box, s); }
    // The rate column's cells of the rows of a kind, as shown.
    static QStringList tassi(SitCliente &s, TipoRigaGriglia tipo)
    {
        const int colonna = s.posizioni().CercaColonna(15);
        QStringList t;
        for (const RigaGriglia &r : s.posizioni().risultato().righe)
            if (r.tipo == tipo) t << r.celle[std::size_t(colonna)].testo.trimmed();
        return t;
    }
};

TEST_F(VistaGruppoTest, TheGroupsFiguresStandUnderItsNameFromItsFirstMovementWithEveryRate)
{
    SitCliente s;
    testestratti::MostraSituazione(s);
    ASSERT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    ASSERT_EQ(s.lbTeam->text(), QStringLiteral("4"));
    ASSERT_GE(s.posizioni().CercaColonna(15), 0);
    const QStringList subtotaliCliente = tassi(s, TipoRigaGriglia::Subtotale);
    ASSERT_FALSE(subtotaliCliente.isEmpty());

    gruppo(s);
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    const StatoSituazione &v = s.situazione();
    EXPECT_TRUE(v.vistaGruppo);

    // The boxes: no client's code, the group's name in red bold, the group's first movement.
    EXPECT_EQ(s.Txt[1]->text(), QString());
    EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("GRUPPO 4"));
    EXPECT_TRUE(s.Txt[2]->font().bold());
    EXPECT_EQ(s.Txt[2]->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(s.Txt[3]->text() + s.Txt[4]->text() + s.Txt[5]->text(), QStringLiteral("01122023"));
    EXPECT_EQ(v.mDataDal, giorno(2023, 12, 1));
    EXPECT_EQ(v.mPrimoMovimento, giorno(2023, 12, 1));
    EXPECT_EQ(v.codiceCliente, QString());
    EXPECT_EQ(v.nomeCliente, QStringLiteral("GRUPPO 4"));

    // The group's figures, every subtotal with its rate.
    EXPECT_DOUBLE_EQ(v.totali.versatoLordo, 1500);
    EXPECT_NEAR(v.mSaldoTotale, 1800, 0.005);
    EXPECT_NE(v.totali.percTir, 0);
    const struct {
        TipoRigaGriglia tipo;
        bool sempre; // the grid always has rows of the kind
    } righe[] = {{TipoRigaGriglia::Mandato, true},
                 {TipoRigaGriglia::Subtotale, true},
                 {TipoRigaGriglia::TotaleClasse, false},
                 {TipoRigaGriglia::TotaleGenerale, true}};
    for (const auto &r : righe) {
        const QStringList t = tassi(s, r.tipo);
        if (r.sempre) {
            EXPECT_FALSE(t.isEmpty()) << int(r.tipo);
        }
        for (const QString &x : t)
            EXPECT_FALSE(x.isEmpty()) << int(r.tipo) << " in " << t.join(QLatin1Char('|')).toStdString();
    }

    // A statement printed now is the group's: its name and its start, in the heading the report
    // reads while it is shown (the risk classes computed after the print empty it).
    QList<QStringList> stampe;
    QStringList testa;
    testestratti::CatturaAnteprime(box, stampe, 1, [&testa] {
        if (const auto riga =
                gDbWork.firstRow(QStringLiteral("SELECT TCampo1, TCampo2, TCampo3 FROM PrtTesta")))
            for (const auto &campo : *riga)
                testa << campo.toString();
    });
    StampeSitCliente(s).StampaEstrattoConto(OpzioniEstratto{});
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    ASSERT_EQ(testa.size(), 3) << "no heading row while the statement was shown";
    EXPECT_EQ(testa[0].trimmed(), QString());
    EXPECT_EQ(testa[1], QStringLiteral("GRUPPO 4"));
    EXPECT_EQ(testa[2], QStringLiteral("01/12/2023"));
    ASSERT_EQ(stampe.size(), 1);
    const QString stampato = stampe[0].join(QLatin1Char('|'));
    EXPECT_TRUE(stampato.contains(QStringLiteral("GRUPPO 4"))) << stampato.toStdString();
    EXPECT_TRUE(stampe[0].contains(QStringLiteral("01/12/2023"))) << stampato.toStdString();
    EXPECT_FALSE(stampato.contains(QStringLiteral("ROSSI MARIO")));
}

TEST_F(VistaGruppoTest, AStatementOverTheGroupRecordsNoVisitAndTheGroupsStatementsRecordEachMembersOwn)
{
    SitCliente s;
    testestratti::MostraSituazione(s);
    gruppo(s);
    ASSERT_TRUE(s.situazione().vistaGruppo);
    ASSERT_EQ(s.Txt[1]->text(), QString());
    // The visit of 10/06/2024 typed and ticked over the group's figures.
    s.Txt[9]->setText(QStringLiteral("10"));
    s.Txt[10]->setText(QStringLiteral("06"));
    s.Txt[11]->setText(QStringLiteral("2024"));
    s.ControllaCampo(9);
    s.chkVisita->click();
    ASSERT_TRUE(s.situazione().visitaInSospeso);
    const auto righe = [](const dao::Database &db, const QString &sql) {
        QStringList t;
        dao::Recordset rs = db.openRecordset(sql, dao::RecordsetType::Snapshot);
        for (; !rs.eof(); rs.moveNext())
            t << rs.field(0).toString() + QLatin1Char('|') + rs.field(1).toString() + QLatin1Char('|') +
                     rs.field(2).toString();
        rs.close();
        return t;
    };
    const auto visite = [&righe] {
        return righe(gDbVisite, QStringLiteral("SELECT VsCliente, VsData, CAST(Round(VsSaldo) AS INTEGER) "
                                               "FROM VisiteN ORDER BY VsCliente"));
    };
    const auto ultimeVisite = [&righe] {
        return righe(gDbDati, QStringLiteral("SELECT CliCodice, Coalesce(CliUltimaVisita, 0), 0 FROM Clienti "
                                             "WHERE CliCodice IN (123, 124) ORDER BY CliCodice"));
    };
    const QStringList primaDellaStampa = ultimeVisite();

    QList<QStringList> stampe;
    testestratti::CatturaAnteprime(box, stampe, 1);
    StampeSitCliente(s).StampaEstrattoConto(OpzioniEstratto{});
    EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
    EXPECT_EQ(stampe.size(), 1);
    EXPECT_EQ(visite(), QStringList{}) << "a visit recorded under one member with the group's figures";
    EXPECT_EQ(ultimeVisite(), primaDellaStampa);

    // The group's statements load each member: each answered Yes gets his own visit, his own balance.
    box.answer(forms::vbYes); // 123
    box.answer(forms::vbYes); // 124
    stampe.clear();
    testestratti::CatturaAnteprime(box, stampe, 2);
    OpzioniEstratto o;
    o.tipoStampa = 1;
    StampeSitCliente(s).StampaEstrattiGruppo(o);
    EXPECT_EQ(stampe.size(), 2);
    const QString giornoVisita = QString::number(giorno(2024, 6, 10));
    EXPECT_EQ(visite(), (QStringList{QStringLiteral("123|%1|1200").arg(giornoVisita),
                                     QStringLiteral("124|%1|600").arg(giornoVisita)}));
    EXPECT_EQ(ultimeVisite(), (QStringList{QStringLiteral("123|%1|0").arg(giornoVisita),
                                           QStringLiteral("124|%1|0").arg(giornoVisita)}));
}

// Client 777, of no group, paid 7.000 into M777; the situation opened with no client, 123 typed
// and left (his group "4" beside his name), then 777 typed over him and not left: the group's
// figures are 123's group's alone, whichever way the group is asked for.
TEST_F(VistaGruppoTest, AClientTypedAndNotLeftIsNoMemberOfTheGroupShown)
{
    gDbDati.execute(QStringLiteral("INSERT INTO Clienti (CliCodice, CliRagsoc) VALUES (777, 'NERI ARTURO')"));
    libro.mandato(QStringLiteral("M777"), QStringLiteral("0001"), 777);
    libro.versamento(QStringLiteral("M777"), giorno(2024, 2, 1), 7000, 700, {.indice = 10});
    const auto righe = [](SitCliente &s) {
        QStringList t;
        for (int r = 0; r < s.Grid1->Rows(); ++r)
            for (int c = 0; c < s.Grid1->Cols(); ++c)
                t << s.Grid1->TextMatrix(r, c);
        return t.join(QLatin1Char('|'));
    };
    struct Via {
        const char *nome;
        std::function<void(SitCliente &)> chiedi;
        // The typed client is checked and shown before the label acts: he has no group to list.
        bool clienteDigitato;
    };
    const Via vie[] = {
        {"a click on the group's label",
         [this](SitCliente &s) {
             box.onModal(QStringLiteral("EleCli"), [](QDialog &d) {
                 static_cast<EleCli &>(d).Cmde[2]->click();
                 return int(QDialog::Accepted);
             });
             testapp::clicca(s.lbTeam);
         },
         true},
        {"the members' list, \"&GRUPPO\"", [this](SitCliente &s) { gruppo(s); }, false},
    };
    for (const Via &via : vie) {
        SCOPED_TRACE(via.nome);
        gCodCliente = 0;
        SitCliente s;
        testestratti::MostraSituazione(s);
        s.Txt[1]->setFocus(Qt::MouseFocusReason);
        testapp::digita(QStringLiteral("123"));
        QTest::keyClick(s.Txt[1], Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(s.clienteSchermo().codice, 123);
        ASSERT_EQ(s.lbTeam->text(), QStringLiteral("4"));
        s.Txt[1]->setFocus(Qt::MouseFocusReason);
        s.Txt[1]->selectAll();
        testapp::digita(QStringLiteral("777"));
        ASSERT_EQ(QApplication::focusWidget(), s.Txt[1]);

        via.chiedi(s);
        QApplication::processEvents();
        EXPECT_TRUE(box.boxes().empty()) << box.lastBox().prompt.toStdString();
        const StatoSituazione &v = s.situazione();
        if (via.clienteDigitato) {
            EXPECT_FALSE(v.vistaGruppo);
            EXPECT_EQ(s.clienteSchermo().codice, 777);
            EXPECT_DOUBLE_EQ(v.totali.versatoLordo, 7000);
            continue;
        }
        ASSERT_TRUE(v.vistaGruppo);
        EXPECT_EQ(s.Txt[2]->text(), QStringLiteral("GRUPPO 4"));
        EXPECT_DOUBLE_EQ(v.totali.versatoLordo, 1500);
        EXPECT_FALSE(righe(s).contains(QStringLiteral("M777"))) << righe(s).toStdString();

        // The statement printed next is the group's, without 777's mandate.
        QList<QStringList> stampe;
        testestratti::CatturaAnteprime(box, stampe, 1);
        StampeSitCliente(s).StampaEstrattoConto(OpzioniEstratto{});
        ASSERT_EQ(stampe.size(), 1);
        const QString stampato = stampe[0].join(QLatin1Char('|'));
        EXPECT_TRUE(stampato.contains(QStringLiteral("GRUPPO 4"))) << stampato.toStdString();
        EXPECT_FALSE(stampato.contains(QStringLiteral("M777"))) << stampato.toStdString();
        EXPECT_FALSE(stampato.contains(QStringLiteral("7.000"))) << stampato.toStdString();
    }
}

} // namespace
