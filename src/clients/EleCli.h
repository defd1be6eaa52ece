#pragma once
// The plain pick list "ELENCO CLIENTI": one line per client, each carrying its client's code (the
// text only shows it, and a code longer than the text's six places is still whole). The caller
// fills it through AggiungiCliente (CercaPartitaIva does it for the duplicate check), may set the
// caption and add a third button, sets gParametro (0: read the chosen client in full) and shows it
// modally; then gCodCliente holds the chosen code, 0 after the third button, or what it held before.
#include "ui/Schermata.h"

#include <QString>
#include <array>
#include <cstdint>

class QListWidget;
class QPushButton;

namespace nivaro
{

class EleCli : public Schermata
{
    Q_OBJECT
  public:
    explicit EleCli(QWidget *parent = nullptr);

    // The item role that holds a line's client code.
    static constexpr int kRuoloCodice = Qt::UserRole + 1;
    // A line of the list, for the client `codice`.
    void AggiungiCliente(std::int32_t codice, const QString &riga);

    // Cmde(2): closes with no client; place in twips.
    QPushButton *AggiungiCmde2(const QString &testo, double sinistra, double larghezza);

    QListWidget *Lista1 = nullptr;
    std::array<QPushButton *, 3> Cmde{};

  protected:
    void resizeEvent(QResizeEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void done(int risultato) override;

  private:
    void conferma();
};

// Fills the list of `elenco` with the clients found by VAT number or tax code (asking about a
// long list) and returns how many of them are not the stored client `codiceTenuto` the record holds
// (0 for one not stored yet); a failed search says why and leaves the list as it was.
int CercaPartitaIva(const QString &testo, std::int32_t codiceTenuto, EleCli &elenco);

} // namespace nivaro
