/*
 * Drives the client situation form against a small database and checks the grid and pies it fills.
 * The fixture sets the program's global settings and fixes today's date, then a helper inserts
 * four mandates with their payments and prices. The test opens the form on client 123, compares
 * cells, totals and pie shares with figures worked out by hand, then drops a table and refills to
 * see the error path. The form takes its client and period from globals, so data and globals must
 * be in place before it is built.
 */
#include "AmbienteSituazione.h"

#include "platform/grid/TextGrid.h"
#include "situation/PosizioniCliente.h"
#include "situation/SitCliente.h"
#include "situation/Spicchi.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

using namespace nivaro;

namespace
{

class SitClienteGriglia : public testsituazione::AmbienteSituazione
{
  protected:
    // The base set-up runs first because the ini path is taken from its folder. The rest are
    // process-wide globals, so each test has to start by writing them.
    void SetUp() override
    {
        AmbienteSituazione::SetUp();
        gPathIniSvr = cartella.file(QStringLiteral("NivaroSvr.ini"));
        gTabMovimenti = QStringLiteral("Movimenti");
        gTabMovTemp = QStringLiteral("MovCliente");
        gTipoPeriodoUltimo = kRangeDate;
        gTipoPeriodo = kRangeDate;
        gSaldiIniOggi = 0;
        gProvenienza = 10;
        gDatiModificati = 0;
        gMarriage = true;
        gLenMaxMandato = 8;
        gFormatoImporto = QStringLiteral("#,###,###,##0.000");
        // Today is pinned to 14 June 2024, the same day the test uses as the end of its period, so
        // results don't depend on when it runs.
        ImpostaOrologio([] { return vb::DateSerial(2024, 6, 14); });
        RegistraSchermiSituazione();
    }
    // Undoes the clock, ini path and marriage flag before the base tears down, so the fixed date
    // doesn't leak into other tests in the process.
    void TearDown() override
    {
        ImpostaOrologio({});
        gPathIniSvr.clear();
        gMarriage = false;
        AmbienteSituazione::TearDown();
    }

    // Totale puts AZIONARI and OBBLIGAZ in class 1 and LIQUIDITA in class 2, which gives two
    // subtotals and two pies. M1 and M4 share product 0001, so one category has to add up two
    // mandates.
    void quattroMandati()
    {
        gDbDati.execute(
            QStringLiteral("INSERT INTO TabCategorie (Codice, Totale, BuoniCattivi, Colore) VALUES "
                           "('AZIONARI', '1', '3', 255), ('OBBLIGAZ', '1', '3', 65280), "
                           "('LIQUIDITA', '2', '3', 16711680)"));
        gDbDati.execute(
            QStringLiteral("INSERT INTO TabProdotti (Codice, Descrizione, Categoria, Gruppo, Moneta, "
                           "BuoniCattivi) VALUES ('0001', 'FONDO EUROPA', 'AZIONARI', 'A', 'EUR', '3'), "
                           "('0002', 'BTP 2030', 'OBBLIGAZ', 'A', 'EUR', '3'), "
                           "('0003', 'CONTO DEPOSITO', 'LIQUIDITA', 'B', 'EUR', '3')"));
        gDbDati.execute(
            QStringLiteral("INSERT INTO Mandati (ManMandato, ManProdotto, ManNote) VALUES "
                           "('M1', '0001', 'da rivedere'), ('M2', '0002', NULL), ('M3', '0003', NULL), "
                           "('M4', '0001', NULL)"));
        // M4 is client 200's, held in 123's name.
        gDbDati.execute(QStringLiteral("INSERT INTO Cointestatari (CoMandato, CoCliente, CoIntestato) VALUES "
                                       "('M1', 123, 0), ('M2', 123, 0), ('M3', 123, 0), ('M4', 200, 123)"));
        // Each payment is quotas times index: M1 is 100 at 10 for 1000, M2 is 50 at 40 for 2000.
        const double inizio = vb::DateSerial(2024, 1, 10).serial();
        libro.versamento(QStringLiteral("M1"), inizio, 1000, 100, {.indice = 10});
        libro.versamento(QStringLiteral("M2"), inizio, 2000, 50, {.indice = 40});
        libro.versamento(QStringLiteral("M3"), inizio, 3000, 3000, {.indice = 1});
        libro.versamento(QStringLiteral("M4"), inizio, 200, 20, {.indice = 10});
        // Later prices lift M1 to 100 x 12 = 1200, M4 to 20 x 12 = 240 and M2 to 50 x 45 = 2250.
        // M3 gets no new price and stays at 3000.
        libro.indice(QStringLiteral("0001"), vb::DateSerial(2024, 6, 1).serial(), 12);
        libro.indice(QStringLiteral("0002"), vb::DateSerial(2024, 6, 1).serial(), 45);
    }

    static void salva(QWidget &w, const char *nome)
    {
        // Unset and empty read the same here, so no picture is written unless a folder is named.
        if (const QByteArray dir = qgetenv("NIVARO_CATTURE"); !dir.isEmpty())
            w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromLatin1(nome));
    }

    // The row whose cell of code 2 starts with the text; -1 when none.
    static int riga(SitCliente &s, const QString &inizio)
    {
        // The column is looked up by its code, not fixed, and the search starts at 1 to skip the
        // header. Leading blanks count in the match, so totals must be searched with their
        // padding.
        const int col = s.posizioni().CercaColonna(2);
        for (int r = 1; r < s.Grid1->Rows(); ++r)
            if (s.Grid1->TextMatrix(r, col).startsWith(inizio)) return r;
        return -1;
    }
};

TEST_F(SitClienteGriglia, OpenedOnAClientShowsPositionsSubtotalsTotalsAndPies)
{
    quattroMandati();
    gCodCliente = 123;
    gDataDal = std::int32_t(vb::DateSerial(2024, 1, 1).day());
    gDataAl = std::int32_t(vb::DateSerial(2024, 6, 14).day());
    // Must exist before the form, so that dialogs raised while it opens are answered by script and
    // don't block.
    testsupport::ScriptedDialogs box;
    int marriage = 0;
    box.onModal(QStringLiteral("EspMarry"), [&](QDialog &) {
        ++marriage;
        return int(QDialog::Accepted);
    });
    SitCliente s;
    s.resize(1280, 700);
    s.show();
    QApplication::processEvents();
    // Showing the form may already have activated it through the event loop; the check keeps
    // activation, and so the marriage notice counted below, to one run.
    if (!s.stato().attivata) s.Attivazione();
    QApplication::processEvents();
    EXPECT_TRUE(box.boxes().empty())
        << (box.boxes().empty() ? QString() : box.lastBox().prompt).toStdString();

    ASSERT_FALSE(s.Grid1->isHidden());
    EXPECT_TRUE(s.MsgAspetta->isHidden());
    // The period starts before the first movement: no opening-balance column, the default layout.
    EXPECT_EQ(s.Grid1->Cols(), 18);
    EXPECT_EQ(s.Grid1->FixedCols(), 3);
    EXPECT_TRUE(s.cmdSaldiIniOggi->isHidden());
    EXPECT_EQ(s.Grid1->TextMatrix(0, 10), QStringLiteral("     SALDO"));

    // M4 has the same product text, and the search returns the first match; the mandate cell
    // checked next proves that the row is M1's.
    const int m1 = riga(s, QStringLiteral("0001-FONDO EUROPA"));
    ASSERT_GT(m1, 0);
    EXPECT_EQ(s.Grid1->TextMatrix(m1, 1), QStringLiteral("M1=  "));
    EXPECT_EQ(s.Grid1->TextMatrix(m1, 10), QStringLiteral("1.200,00"));
    EXPECT_EQ(s.Grid1->TextMatrix(m1, 13), QStringLiteral("12,000"));
    // The mandate held in the client's name carries ".M", and the notice came once.
    const int col = s.posizioni().CercaColonna(2);
    bool marcato = false;
    for (int r = 1; r < s.Grid1->Rows(); ++r)
        marcato = marcato || s.Grid1->TextMatrix(r, col).endsWith(QStringLiteral(".M"));
    EXPECT_TRUE(marcato);
    EXPECT_EQ(marriage, 1);
    EXPECT_TRUE(s.Txt[2]->font().bold());

    const int totale = riga(s, QStringLiteral("                     T O T A L I"));
    ASSERT_GT(totale, 0);
    EXPECT_EQ(totale, s.Grid1->Rows() - 1);
    // 1200 + 240 + 2250 + 3000 at the end date, on 6200 paid in.
    EXPECT_EQ(s.Grid1->TextMatrix(totale, 10), QStringLiteral("6.690,00"));
    EXPECT_EQ(s.Grid1->TextMatrix(totale, 8), QStringLiteral("6.200,00"));
    EXPECT_GT(riga(s, QStringLiteral("      Totali generali (1)")), 0);
    EXPECT_GT(riga(s, QStringLiteral("      Totali generali (2)")), 0);
    EXPECT_TRUE(s.Msc_layout->isEnabled());

    // The pies: class 1 has AZIONARI (1440) and OBBLIGAZ (2250), class 2 LIQUIDITA alone.
    EXPECT_EQ(s.pctTorta->etichettaCategoria(0)->text(), QStringLiteral("AZIONARI"));
    // Shares are within the class, not the whole portfolio: 1440 / 3690 is 39,02 % and 2250 / 3690
    // is 60,98 %.
    EXPECT_EQ(s.pctTorta->etichettaQuota(0)->text(), QStringLiteral("39,02"));
    EXPECT_EQ(s.pctTorta->etichettaQuota(1)->text(), QStringLiteral("60,98"));
    EXPECT_EQ(s.pctTorta->etichettaCategoria(12)->text(), QStringLiteral("LIQUIDITA"));
    salva(s, "sitcliente.png");

    s.pctTorta->show();
    s.pctTorta->raise();
    QApplication::processEvents();
    salva(*s.pctTorta, "sitcliente_torte.png");

    s.pctTorta->hide();
    // A database error on a later fill: the message, and the grid empty under its header.
    gDbDati.execute(QStringLiteral("DROP TABLE MandatiPac"));
    // The reply is queued before the refill, because the error box opens inside that call.
    box.answer(forms::vbOK);
    s.RiempiGriglia();
    // No box had appeared up to here, so exactly one means the failure was reported once.
    ASSERT_EQ(box.boxes().size(), 1u);
    EXPECT_TRUE(box.lastBox().prompt.startsWith(QStringLiteral("ERRORE IN LETTURA DELLA SITUAZIONE")));
    // One row is the header alone: the positions from the first fill must be gone, and the layout
    // button, enabled earlier, must be off again.
    EXPECT_EQ(s.Grid1->Rows(), 1);
    EXPECT_FALSE(s.Grid1->isHidden());
    EXPECT_FALSE(s.Msc_layout->isEnabled());
    EXPECT_TRUE(s.MsgAspetta->isHidden());
}

} // namespace
