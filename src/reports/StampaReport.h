#pragma once
// One print job: finds the layout file of a report, runs it over the work database and sends it
// to the preview window, the program's printer or a printer chosen in the print dialog.
#include "platform/report/Engine.h"
#include "platform/report/PageModel.h"
#include "reports/engine/FileReport.h"

#include <QString>
#include <cstdint>
#include <optional>

class QWidget;

namespace nivaro
{

// The layout of a report in the operator's report folder, then in the common one: the file itself,
// or the layout a variant name stands for (report::loadLayout).
FileTrovato CercaLayoutReport(const QString &cartellaOperatore, const QString &cartellaComune,
                              const QString &file);

// The program's printer: STAMPANTE of the print settings when it is installed, else the system's
// default printer; "" with no printer at all.
QString StampanteProgramma();

// What a print is told of its figures: amounts in the display currency as the screens show them
// (no decimals while lire are displayed).
report::Options OpzioniStampa();

class StampaReport
{
  public:
    void stTipoStampa(const QString &tipo) { m_tipo = tipo; }
    // A number from 1 to 255; 0 or a text that is not a number keeps 1.
    void stCopie(const QString &copie);
    void stCopie(int copie);
    void stNomeModuloStampa(const QString &nome) { m_modulo = nome; }
    void stStringaSQL(const QString &formula) { m_formula = formula; }
    void stIntestazioneVideo(const QString &titolo) { m_titolo = titolo; }
    int copie() const { return m_copie; }

    // Runs the print; every failure is shown with its reason.
    void lancioStampa(QWidget *parent = nullptr);

  private:
    QString m_tipo = QStringLiteral("V");
    int m_copie = 1;
    QString m_modulo;
    QString m_formula;
    QString m_titolo;
};

// Sends pages to the output kind ("V", "D" or "P"); raises report::Error when the output fails.
// False when the user cancelled the print dialog.
bool EmettiStampa(const report::PageModel &pagine, const QString &tipo, int copie, const QString &titolo,
                  QWidget *parent);

} // namespace nivaro
