#pragma once
// "Cancellazione clienti": before a client goes, the mandates it holds with their movements; the
// ones other clients hold too are marked as kept, and so are other clients' mandates that name it as
// the linked holder, which lose the link. gParametro afterwards: 0 to delete, above 0 not.
#include "clients/engine/CancellaCliente.h"
#include "ui/Schermata.h"

#include <array>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace nivaro
{

class CkDelCli : public Schermata
{
    Q_OBJECT
  public:
    explicit CkDelCli(QWidget *parent = nullptr);

    // The client's code and name as its record screen shows them, and its holder rows.
    void carica(const QString &codice, const QString &nome,
                const std::vector<clienti::MandatoCliente> &mandati);

    // A line of the list: "code = n", nothing after " = " without movements.
    static QString RigaMandato(const clienti::MandatoCliente &m);
    // "MANDATI", blanks to the width of the longest code, "MOVIM.".
    static QString Intestazione(int lunghezzaMandato);

    QLabel *lbCod = nullptr;
    QLabel *lbNome = nullptr;
    QLabel *Label5 = nullptr;
    QListWidget *List1 = nullptr;
    std::array<QPushButton *, 2> Command1{};
    QPushButton *Command2 = nullptr;
};

} // namespace nivaro
