// The rate and price lookups remove a zero row they meet. Another operator, a process of his own,
// gives that day a value or deletes the row after the lookup read the zero and before it removes
// it: his value stays and is the one found, his deletion is no error.
#include "AmbienteDati.h"
#include "data/CambioValuta.h"
#include "data/ValoreIndice.h"

#include "platform/vb/Error.h"
#include "support/AltroOperatore.h"
#include "support/QStringPrinter.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <functional>

using namespace nivaro;

namespace
{

// The values serve as indexes into the list of statements given to AltroOperatoreSu in SetUp, so
// both must keep the same order.
enum Passo { CambioDato, CambioTolto, PrezzoDato, PrezzoTolto };

// The days of the rows, as the other operator's statements name them.
const long kPrima = 45352;
// The statements in SetUp and the final checks write 45352 and 45444 as literals, so a change to
// either constant must be made there too.
const long kZero = 45444;

// Runs `passo` once, as this process's connection begins its first write (the removal, or the
// transaction around it): after the zero was read, before the removal holds anything.
class PrimaDiScrivere
{
  public:
    // SQLite keeps the address of this object and calls back through it. That is why the class
    // cannot be copied and why the destructor removes the callback before the object goes.
    PrimaDiScrivere(sqlite3 *db, std::function<void()> passo) : m_db(db), m_passo(std::move(passo))
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &PrimaDiScrivere::traccia, this);
    }
    ~PrimaDiScrivere() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    PrimaDiScrivere(const PrimaDiScrivere &) = delete;
    PrimaDiScrivere &operator=(const PrimaDiScrivere &) = delete;
    bool eseguito() const { return !m_passo; }

  private:
    // For this kind of trace event the last argument is the text of the statement about to run.
    static int traccia(unsigned, void *ctx, void *, void *x)
    {
        auto *self = static_cast<PrimaDiScrivere *>(ctx);
        const QString sql = QString::fromUtf8(static_cast<const char *>(x)).trimmed();
        static const QRegularExpression scrittura(
            QStringLiteral("^(BEGIN|SAVEPOINT|DELETE|UPDATE|INSERT)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        // Reads do not match the pattern, so the lookup's own SELECTs pass and the step waits for
        // the first statement that starts a write.
        if (self->m_passo && scrittura.match(sql).hasMatch()) {
            // The step is taken out and the member cleared before the call, so later writes cannot
            // run it again. The explicit nullptr is needed because a moved-from std::function is
            // not guaranteed to be empty, and eseguito() relies on that.
            const std::function<void()> passo = std::move(self->m_passo);
            self->m_passo = nullptr;
            passo();
        }
        return 0;
    }
    sqlite3 *m_db;
    std::function<void()> m_passo;
};

class ZeriDiUnAltroOperatoreTest : public testdati::AmbienteDati
{
  protected:
    void SetUp() override
    {
        AmbienteDati::SetUp();
        // Each statement touches only the row of day 45444, so the earlier day is there to fall
        // back on.
        altro = testsupport::AltroOperatoreSu(
            *fx,
            {testsupport::ScriveSql(dao::Role::Dati, "UPDATE TabCambi SET CmbValore = 1.25 WHERE "
                                                     "CmbMoneta = 'USD' AND CmbData = 45444"),
             testsupport::ScriveSql(dao::Role::Dati,
                                    "DELETE FROM TabCambi WHERE CmbMoneta = 'USD' AND CmbData = 45444"),
             testsupport::ScriveSql(dao::Role::Indici, "UPDATE Indici SET IndValoreMon = 7, IndValore = 7 "
                                                       "WHERE IndProdotto = 'P1' AND IndData = 45444"),
             testsupport::ScriveSql(dao::Role::Indici,
                                    "DELETE FROM Indici WHERE IndProdotto = 'P1' AND IndData = 45444")});
        fx->riapri();
    }
    void TearDown() override
    {
        // The other operator was built on the fixture's *fx, so it is released before the base
        // class tears down.
        altro.reset();
        AmbienteDati::TearDown();
    }

    // A missing row gives a text no number can produce, which keeps a deleted row apart from one
    // holding 0.
    QString valore(const char *sql) const
    {
        dao::Recordset rs = fx->dati().openRecordset(QString::fromLatin1(sql), dao::RecordsetType::Snapshot);
        return rs.eof() ? QStringLiteral("<nessuna riga>") : QString::number(rs.field(0).toDouble());
    }

    std::unique_ptr<testsupport::AltroOperatore> altro;
};

// When the other operator supplies a value, the lookup must answer it, 1.25 or 7. When he deletes
// the row, it must go back to the earlier day, 0.95 or 10. In neither case may an error come out.
TEST_F(ZeriDiUnAltroOperatoreTest, LoZeroToltoNonPortaViaCioCheUnAltroHaScrittoNelFrattempo)
{
    const struct {
        const char *nome;
        Passo passo;
        double atteso;       // what the lookup answers
        const char *rimasto; // the day's row afterwards
    } casi[] = {
        {"cambio dato nel frattempo", CambioDato, 1.25, "1.25"},
        {"cambio a zero tolto nel frattempo", CambioTolto, 0.95, "<nessuna riga>"},
        {"prezzo dato nel frattempo", PrezzoDato, 7, "7"},
        {"prezzo a zero tolto nel frattempo", PrezzoTolto, 10, "<nessuna riga>"},
    };
    const ImpostazioniCambio impostazioni{QStringLiteral("EUR"), QStringLiteral("LIT"), 1936.27};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // The tables are refilled before the trace is set, so these writes do not set off the
        // other operator's step.
        fx->esegui(QStringLiteral("DELETE FROM TabCambi"));
        fx->esegui(QStringLiteral("DELETE FROM Indici"));
        fx->esegui(
            QStringLiteral("INSERT INTO TabCambi (CmbMoneta, CmbData, CmbValore) VALUES ('USD', ?, 0.95), "
                           "('USD', ?, 0)"),
            {dao::Value(static_cast<long long>(kPrima)), dao::Value(static_cast<long long>(kZero))});
        fx->esegui(QStringLiteral("INSERT INTO Indici (IndProdotto, IndData, IndValore, IndValoreMon) VALUES "
                                  "('P1', ?, 10, 10), ('P1', ?, 0, 0)"),
                   {dao::Value(static_cast<long long>(kPrima)), dao::Value(static_cast<long long>(kZero))});
        const bool cambio = c.passo == CambioDato || c.passo == CambioTolto;
        double trovato = 0;
        // This text survives if the lookup never starts a write. The ASSERT_EQ on an empty result
        // then fails, instead of letting the case pass without the interference it is about.
        QString esitoAltro = QStringLiteral("<non eseguito>");
        try {
            // The trace lives only as long as this block, so the checks after it run without the
            // callback, also when the lookup throws.
            PrimaDiScrivere durante(fx->workspace().handle(), [&] { esitoAltro = altro->esegui(c.passo); });
            if (cambio) {
                // The date asked for is ten days after the zero row, which makes that row the
                // latest candidate and the first one the lookup meets.
                trovato =
                    CalcolaCambioValuta(fx->dati(), QStringLiteral("USD"), kZero + 10, impostazioni).valore;
            } else {
                dao::Recordset indici =
                    fx->indici().openRecordset(QStringLiteral("Indici"), dao::RecordsetType::Table);
                // CalcolaValoreIndice is handed an open table recordset, so the index its search
                // relies on is chosen here, before the call.
                indici.setIndex(QStringLiteral("primaria"));
                double euro = 0;
                trovato = CalcolaValoreIndice(fx->dati(), indici, QStringLiteral("P1"), kZero + 10, 2, euro);
            }
        } catch (const vb::Error &e) {
            // A database error is recorded as a failure and the checks below still run, showing
            // what was left in the tables.
            ADD_FAILURE() << e.text().toStdString();
        }
        ASSERT_EQ(esitoAltro, QString());
        EXPECT_DOUBLE_EQ(trovato, c.atteso);
        EXPECT_EQ(valore(cambio ? "SELECT CmbValore FROM TabCambi WHERE CmbData = 45444"
                                : "SELECT IndValoreMon FROM Indici WHERE IndData = 45444"),
                  c.rimasto);
        // The earlier day is untouched.
        EXPECT_EQ(valore(cambio ? "SELECT CmbValore FROM TabCambi WHERE CmbData = 45352"
                                : "SELECT IndValoreMon FROM Indici WHERE IndData = 45352"),
                  cambio ? "0.95" : "10");
    }
}

} // namespace
