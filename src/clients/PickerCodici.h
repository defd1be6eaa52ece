#pragma once
// The code pickers that search one table by code or by description (clients/RicercaCodici.h): the
// long-list question once per opening, and the code handed back through gCodiceScelto on
// "&CONFERMA" and "&USCITA" alike. A picker names its table, widths and how it opens and closes
// the table.
#include "clients/RicercaCodici.h"
#include "platform/dao/Database.h"

#include <functional>

namespace nivaro
{

struct DefinizionePicker {
    QString nome;   // the screen's name
    QString titolo; // its caption
    QString tabella;
    int lenCodice = 1;
    long larghezzaCodice = 360; // twips
    // Opens the table; false when it failed. Sets the declared size of the description.
    std::function<bool(int &dimDescrizione)> apri;
    std::function<void()> chiudi;
    std::function<dao::Database()> database;
    clienti::FontePicker fonte;
    // When the table fails to open: closes at once, or stays with "&USCITA" only.
    bool chiudiSenzaTabella = true;
    // A description search hands back the code of the line chosen (or of the only line) on either
    // button; otherwise only "&CONFERMA" with one line listed does.
    bool codiceDellaRigaScelta = false;
};

class PickerCodici : public ListaCodici
{
    Q_OBJECT
  public:
    PickerCodici(DefinizionePicker definizione, QWidget *parent = nullptr);
    ~PickerCodici() override;

  protected:
    void done(int risultato) override;
    void CaricaLista(const QString &testo, clienti::ModoRicerca modo) override;
    void premi(int indice) override;

  private:
    void costruisci();
    void carica();

    DefinizionePicker m_def;
};

} // namespace nivaro
