#pragma once
// The balance exports of the client situation: the panel pctExcel with its options, file chooser
// and buttons, the screen's "&ESPORTA" button and menu, the dispatcher EsportaSaldi that groups the
// valuation rows by product and picks the route, and the average-yield run after a newly typed
// client. One per situation screen, made when the screen is.
#include "situation/engine/StatoSituazione.h"
#include "statements/engine/ImpostazioniEsportazione.h"
#include "statements/engine/SaldiProdotti.h"
#include "ui/ClienteSchermo.h"

#include <QObject>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

namespace nivaro
{

class SitCliente;

// What a route is given: the settings, the file of the label, the grouped rows with their
// per-product figures, and the situation with what its figures read.
struct ContestoEsportazione {
    const ImpostazioniEsportazione &impostazioni;
    QString file;
    const std::vector<RigaSaldi> &righe;
    const SaldiProdotti &saldi;
    const ContestoSaldi &contestoSaldi;
    const StatoSituazione &situazione;
    const ParametriRendimento &rendimento;
    QString nomeCliente;       // the client name box as the figures were filled ("GRUPPO n" for a group)
    bool automatico = false;   // the yield run that follows a newly typed client
    long long rigaCliente = 0; // the client's record (rowid) as the screen loaded him; 0 for a group
};

// After a question of a route, before a file named by the client's code or holding his figures is
// written: the client is still the row the screen read and nothing of a deleted client holds the
// file's name; false after telling the user why. A group passes.
bool ClienteEsportatoAncoraQui(const ContestoEsportazione &contesto);

// The three routes; tests record them.
class PercorsiEsportazione
{
  public:
    virtual ~PercorsiEsportazione() = default;
    virtual void EsportaSaldiXls(const ContestoEsportazione &contesto) = 0;
    virtual void EsportaSaldiCsv(const ContestoEsportazione &contesto) = 0;
    virtual void CalcolaRendimentoMedio(const ContestoEsportazione &contesto) = 0;
};

class EsportazioneSaldi : public QObject
{
    Q_OBJECT
  public:
    explicit EsportazioneSaldi(SitCliente &schermo);
    ~EsportazioneSaldi() override;
    // The one of the screen; null when the exports were not added to it.
    static EsportazioneSaldi *di(SitCliente &schermo);

    void impostaPercorsi(std::unique_ptr<PercorsiEsportazione> percorsi);
    const ImpostazioniEsportazione &impostazioni() const { return m_imp; }
    bool rendimentoAutomatico() const { return m_rendAutomatico; }

    void LeggiParametriEsportazione();
    void EsportaSaldi(const QString &rotta);
    void ChiudiPannelloEsportazione();

    void MuEspSaldi_Click();
    void cmdEspSaldi_Click();
    void CmdExcel_Click(int indice);
    void optTipo_Click(int indice);
    void ScegliFile();

    std::array<QRadioButton *, 2> optTipo{};
    QLabel *lbTitxls = nullptr;
    QLabel *lbFilxls = nullptr;
    std::array<QPushButton *, 4> CmdExcel{};

  private:
    void costruisciPannello();
    ContestoSaldi contestoSaldi() const;
    // The client the screen's figures belong to (0 in the group view) and the name it shows.
    std::int32_t clienteEsportato() const;
    // The same with the row the screen read him from (code and identity): the row it loaded him
    // from, else the one it took when it showed him.
    ClienteSchermo clienteLetto() const;
    // The client of the figures is still the row the screen read him from; else says he was
    // deleted. A group passes.
    bool clienteAncoraQui() const;
    QString nomeEsportato() const;
    void selezionaOpzione(int indice);
    void mandatiValutati();

    SitCliente &m_schermo;
    ImpostazioniEsportazione m_imp;
    bool m_rendAutomatico = false;
    bool m_corsaAutomatica = false; // the yield run the valuation started
    std::unique_ptr<PercorsiEsportazione> m_percorsi;
};

// The CSV route: the file of the label written whole, then opened with the spreadsheet program and
// the two workbooks of the settings; a failure is told and opens nothing. The client is the row of
// the context (code and identity): once the figures are made, a file of a client deleted meanwhile
// is not written, nothing is opened, and the user is told.
void ScriviFileSaldiCsv(const ContestoEsportazione &contesto);

// The workbook route: the adviser's workbook filled through the spreadsheet bridge, kept when the
// user says so, then opened with the spreadsheet program.
void EsportaSaldiInCartella(const ContestoEsportazione &contesto);

// The average-yield route: the portfolio through the yield workbook into the client's
// whole-portfolio limits; what stopped it, empty when the figures were stored.
QString CalcolaRendimentoInCartella(const ContestoEsportazione &contesto);

// Adds the balance exports to every situation screen made from now on.
void RegistraSchermiEsportazioni();

} // namespace nivaro
