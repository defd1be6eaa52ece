#pragma once
// The client situation of the statements' screen tests: client 123 with a payment on M1 in
// AZIONARI, valued from 01/01/2024 to 14/06/2024 ("today"), the situation's screens registered.
#include "situation/AmbienteSituazione.h"
#include "support/CartellaSorgenti.h"
#include "support/ScriptedDialogs.h"

#include "common/Globali.h"
#include "data/GlobaliDati.h"
#include "platform/report/PreviewWindow.h"
#include "situation/SitCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <functional>

namespace testestratti
{

inline std::int32_t giorno(int a, int m, int g)
{
    return std::int32_t(vb::DateSerial(a, m, g).day());
}

// The next `n` previews accepted, the texts of each added to `stampe`; `durante` runs while each
// is shown, when the staging tables hold what the report reads.
inline void CatturaAnteprime(testsupport::ScriptedDialogs &box, QList<QStringList> &stampe, int n,
                             const std::function<void()> &durante = {})
{
    for (int i = 0; i < n; ++i)
        box.onModal(QStringLiteral("PreviewWindow"), [&stampe, durante](QDialog &d) {
            if (durante) durante();
            QStringList t;
            for (const auto &pagina : static_cast<report::PreviewWindow &>(d).model().pages)
                for (const auto &testo : pagina.texts)
                    t << testo.text;
            stampe << t;
            return int(QDialog::Accepted);
        });
}

// Shows the screen and runs its first activation, as opening it does.
inline void MostraSituazione(nivaro::SitCliente &s)
{
    s.show();
    QApplication::processEvents();
    if (!s.stato().attivata) s.Attivazione();
    QApplication::processEvents();
}

class AmbienteStampe : public testsituazione::AmbienteSituazione
{
  protected:
    void SetUp() override
    {
        AmbienteSituazione::SetUp();
        comeDalMenu();
        libro.categoria(QStringLiteral("AZIONARI"));
        libro.prodotto(QStringLiteral("0001"));
        libro.mandato(QStringLiteral("M1"), QStringLiteral("0001"), 123);
        libro.versamento(QStringLiteral("M1"), giorno(2024, 1, 10), 1000, 100, {.indice = 10});
        libro.indice(QStringLiteral("0001"), giorno(2024, 6, 1), 12);
    }
    // The statement per mandate's layout in the common report folder; prints go to the preview.
    void preparaReportEstratto()
    {
        nivaro::gPathReport = cartella.file(QStringLiteral("report")) + QLatin1Char('/');
        nivaro::gPathReportOper = nivaro::gPathReport + QStringLiteral("PROVA/");
        QDir().mkpath(nivaro::gPathReportOper);
        ASSERT_TRUE(QFile::copy(QStringLiteral(NIVARO_SOURCE_DIR "/layouts/Sitxcli.json"),
                                nivaro::gPathReport + QStringLiteral("Sitxcli.rpt")));
        nivaro::gTipoStampa = QStringLiteral("V");
    }
    void TearDown() override
    {
        nivaro::gPathReport.clear();
        nivaro::gPathReportOper.clear();
        AmbienteSituazione::TearDown();
    }
};

// Client 123 of the statements' set-up in group 4 with client 124, VERDI LUCA, who bought 50 units
// of M9 at 10 on `primoVersamento`; the statement per mandate in the common report folder, prints
// to the preview.
class AmbienteGruppo : public AmbienteStampe
{
  protected:
    explicit AmbienteGruppo(std::int32_t primoVersamento) : m_primoVersamento(primoVersamento) {}
    void SetUp() override
    {
        AmbienteStampe::SetUp();
        libro.mandato(QStringLiteral("M9"), QStringLiteral("0001"), 124);
        nivaro::gDbDati.execute(
            QStringLiteral("UPDATE Clienti SET CliRagsoc = 'VERDI LUCA' WHERE CliCodice = 124"));
        libro.versamento(QStringLiteral("M9"), m_primoVersamento, 500, 50, {.indice = 10});
        libro.membroSquadra(4, 123);
        libro.membroSquadra(4, 124);
        preparaReportEstratto();
    }

    testsupport::ScriptedDialogs box;

  private:
    std::int32_t m_primoVersamento;
};

} // namespace testestratti
