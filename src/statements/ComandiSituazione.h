#pragma once
// The client situation's snapshot panel and its small commands: "&Memorizza" (the grid stored as a
// named snapshot), "&9) Esporta su Excel" (the grid to the spreadsheet), "&Foglio" (the client's
// own sheet) and "&Stampante" (the printer settings).
#include <QObject>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace nivaro
{

class SitCliente;

class ComandiSituazione : public QObject
{
    Q_OBJECT
  public:
    explicit ComandiSituazione(SitCliente &schermo);

    static ComandiSituazione *di(SitCliente &schermo);

    void Msc_Memo_Click();
    void cmdMemo_Click(int indice);
    // Writes the grid under the panel's name; false when the name was refused or the file could
    // not be written, and the panel stays for another try.
    bool MemorizzaSituazione();
    void Msc_ExpExl_Click();
    void MuSchXls_Click();
    void Mui_prt_Click();

    QLabel *Label1 = nullptr;
    QLineEdit *Text1 = nullptr;
    std::array<QPushButton *, 2> cmdMemo{};

  private:
    void costruisci();
    std::int32_t clienteMostrato() const;
    SitCliente &m_schermo;
};

// Adds the snapshot panel and the commands to every client situation built from now on.
void RegistraComandiSituazione();

} // namespace nivaro
