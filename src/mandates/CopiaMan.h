#pragma once
// The mandate copy: a client's active mandates listed with their balance at the end date or their
// effective invested capital up to it, marked, and copied onto a fictitious client, each as a new
// mandate with one opening movement.
#include "mandates/SchermataCopia.h"
#include "mandates/engine/ElencoCopiaMandati.h"

#include <array>
#include <cstdint>
#include <vector>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace nivaro
{

class CopiaMan : public SchermataCopia
{
    Q_OBJECT
  public:
    explicit CopiaMan(QWidget *parent = nullptr);
    ~CopiaMan() override;

    // Txt: 1 client, 2 name, 3-5 end date, 6 target, 7 its name, 8 suffix, 9-11 registration date
    QPushButton *cmdData = nullptr;
    QPushButton *cmdDataReg = nullptr;
    QPushButton *cmdCopia = nullptr;
    QPushButton *cmdInverti = nullptr;
    QLabel *lbPrimoMov = nullptr;
    QLabel *lbSul = nullptr;
    QComboBox *Combo1 = nullptr;
    std::array<QRadioButton *, 3> Option1{};
    QCheckBox *Check1 = nullptr;
    std::array<QLabel *, 2> Pannelli{};

    bool investito() const { return m_investito; }
    // The listed rows, grid row r + 1 each.
    const std::vector<RigaElencoCopia> &righe() const { return m_righe; }

    void EstraiMovimenti();
    void RiempiGriglia();
    void Duplica();
    // Mark of every row: "S" all, " " none; Inverti turns each one over.
    void Segna(const QString &segno);
    void Inverti();

  protected:
    QSize dimensioneContenuto() const override;
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    int erroreDi(int n) override;
    int casellaErrore(int errore) const override;
    void dopoControllo(int n, bool cambiato) override;
    void doppioClick(int riga) override;

    void carica() override;

  private:
    void leggiPeriodo();
    long dataRegistrazione() const;
    OpzioniElencoCopia opzioni() const;
    void sceltaData(int base);
    void apriMovimenti(int riga);
    void scriviRiga(int riga, const RigaElencoCopia &r);
    void mostraFineCopia();

    bool m_investito = false;
    std::int16_t m_lordoIniziale = 0;
    long m_fine = 0;
    std::vector<RigaElencoCopia> m_righe;
    long long m_identitaCliente = 0; // the client row the list was made for
};

} // namespace nivaro
