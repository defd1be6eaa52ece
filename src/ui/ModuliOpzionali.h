#pragma once
// The companion modules (calculator, alarm clock) started once and brought forward afterwards.
// Program and module exchange the module's process id (key HANDLE) and the company code (key
// DITTA) through the module's section of the main INI file.
#include <QString>
#include <optional>

namespace nivaro
{

// One request for a module.
class ModuliOpzionali
{
  public:
    void nomeProceduraChiamata(const QString &NProc) { m_modulo = NProc; }
    void nomeProceduraChiamante(const QString &NProc) { m_chiamante = NProc; }
    // Writes the caller's company code to the module's section; removes the key when no code
    // was read (no module was recorded).
    void scriviCodiceSocieta();
    // Brings the recorded module forward when it still runs for the same company, else starts it.
    void attivaProcedura();
    // Starts the program, or opens a web or mail address, and records the id in HANDLE.
    void lanciaProcedura(QString &Programma);

  private:
    QString m_modulo;
    QString m_chiamante;
    std::optional<QString> m_dittaChiamante;
    QString m_dittaModulo;
    QString m_taskIdTesto;
    qint64 m_taskId = 0;
};

// Ctrl+Shift+C ("Calcolat") and Ctrl+Shift+S ("Sveglia").
void AvviaModulo(const QString &richiesta);

} // namespace nivaro
