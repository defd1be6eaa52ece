#pragma once
// The movement copy: a client's movements of a period, of every mandate he holds or of one, listed
// and written again with new codes on a fictitious client, into new mandates or a chosen one.
#include "mandates/SchermataCopia.h"
#include "mandates/engine/ElencoCopiaMovimenti.h"

#include <array>
#include <cstdint>
#include <optional>

class QComboBox;

namespace nivaro
{

class CopiaMov : public SchermataCopia
{
    Q_OBJECT
  public:
    explicit CopiaMov(QWidget *parent = nullptr);
    ~CopiaMov() override;

    // Txt: 1 client, 2 name, 3-5 from, 6-8 to, 9 target, 10 its name, 11 suffix
    std::array<QPushButton *, 2> cmdData{};
    QPushButton *cmdCopia = nullptr;
    QComboBox *cmbMandati = nullptr;
    QComboBox *cmbNewMand = nullptr;
    QLabel *lbCoda = nullptr;
    QLabel *Pannello = nullptr;

    void CaricaMandati();
    void CaricaMovimenti();
    void Duplica();

  protected:
    QSize dimensioneContenuto() const override;
    void carica() override;
    void done(int risultato) override;
    // Enter that neither the key table nor a focused button took does nothing.
    int erroreDi(int n) override;
    int casellaErrore(int errore) const override;
    void dopoControllo(int n, bool cambiato) override;
    void doppioClick(int riga) override;

  private:
    void leggiPeriodo();
    QString mandatoOrigine() const;
    MandatoDestinazione mandatoDestinazione() const;
    void sceltaData(int indice);
    void primoCampo();
    void rimettiPeriodo();

    bool m_periodoRimesso = false;
    std::int16_t m_tipoPeriodo = 0;
    std::int16_t m_annoPeriodo = 0;
    long m_dal = 0;
    long m_al = 0;
    std::optional<CriteriCopiaMovimenti> m_criteri; // of the last list that found movements
    std::vector<ProdottoElencato> m_prodotti;       // the products that list showed
    long long m_identitaCliente = 0;                // the client row that list was made for
};

} // namespace nivaro
