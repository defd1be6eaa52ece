// Two operators on one book, as two processes: a visit registered from the situation stores the
// figures of one state of the book, also when the other operator saved a movement after they showed.
#include "SituazioneDelCliente.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"

#include "platform/dao/Workspace.h"
#include "platform/forms/Dialogs.h"

#include <QAction>
#include <QLineEdit>

using namespace nivaro;

namespace
{

// Client 123 holds 100 units of a fund bought for 1.000, priced 12 on 01/06/2024: 1.200. The other
// operator adds 50 units bought for 600: 1.800 on 1.600 paid in.
class DueOperatoriVisitaTest : public testsituazione::SituazioneDelCliente
{
  protected:
    void primaDiAprire() override
    {
        const double data = vb::DateSerial(2024, 2, 1).serial();
        altro = testsupport::AltroOperatoreSu(*fx, {[data](dao::Workspace &ws) {
            dao::Transaction t(ws);
            ws.dati().execute(QStringLiteral("INSERT INTO Movimenti (MovCodice, MovMandato, "
                                             "MovCausale, MovData, MovQuote, MovImporto, MovIndice, "
                                             "MovSpese, MovCommissioni, MovMonetaImp, MovTipo) "
                                             "VALUES (2, 'M1', '001', ?, 50, 600, 12, 0, 0, 'EUR', "
                                             "' ')"),
                              {data});
            t.commit();
        }});
    }
    void SetUp() override
    {
        SituazioneDelCliente::SetUp();
        gDbDati.execute(QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, Tipo, BuoniCattivi) VALUES "
                                       "('AZIONARI', '1', 'N', '3')"));
        gDbDati.execute(
            QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, "
                           "BuoniCattivi) VALUES ('0001', 'FONDO EUROPA', 'AZIONARI', 'A', 'EUR', '3')"));
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 123);
        libro.versamento(QStringLiteral("M1"), vb::DateSerial(2024, 1, 10).serial(), 1000, 100,
                         {.indice = 10});
        libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 12);
        box = std::make_unique<testsupport::ScriptedDialogs>();
        apri(*box);
        ASSERT_TRUE(box->boxes().empty()) << box->lastBox().prompt;
    }
    void TearDown() override
    {
        s.reset();
        altro.reset();
        box.reset();
        SituazioneDelCliente::TearDown();
    }

    // The visit row of 14/06/2024: balance, paid in, percentage.
    std::vector<double> visita() const
    {
        const auto v = gDbVisite.firstRow(
            QStringLiteral(
                "SELECT VsSaldo, VsVersato, VsPercAss FROM VisiteN WHERE VsCliente = 123 AND VsData = ?"),
            {dao::Value(static_cast<long long>(vb::DateSerial(2024, 6, 14).day()))});
        if (!v) return {};
        return {(*v)[0].toDouble(), (*v)[1].toDouble(), (*v)[2].toDouble()};
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
    std::unique_ptr<testsupport::ScriptedDialogs> box;
};

TEST_F(DueOperatoriVisitaTest, LaVisitaRegistraLeCifreDiUnSoloStatoDelLibro)
{
    ASSERT_EQ(s->motore().totaleSaldi(), 1200);
    s->Txt[9]->setText(QStringLiteral("14"));
    s->Txt[10]->setText(QStringLiteral("06"));
    s->Txt[11]->setText(QStringLiteral("2024"));
    ASSERT_EQ(altro->eseguiInPausa(0), QString());

    box->answer(forms::vbYes);
    s->Msc_Visita->trigger();
    QApplication::processEvents();
    ASSERT_EQ(box->boxes().size(), 1u);
    EXPECT_EQ(box->lastBox().prompt, QStringLiteral("Imposto la data come ultima visita"));
    // Valued again before the row was written: the balance, what was paid in and the gain all
    // count B's movement.
    EXPECT_EQ(visita(), (std::vector<double>{1800, 1600, 12.5}));
    EXPECT_EQ(s->motore().totaleSaldi(), 1800);
}

} // namespace
