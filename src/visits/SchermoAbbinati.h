#pragma once
// What the pairing screen and the group screen share: the current client with the number the
// screen works on, a box of every client and the list of the members, both in fixed-width rows
// that keep each row's client as item data, an action button named after the list that had the
// focus, Enter, Delete and the double click, and a width held at its minimum.
#include "ui/Schermata.h"
#include "visits/engine/Abbinamenti.h"

#include <array>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace nivaro
{

class SchermoAbbinati : public Schermata
{
    Q_OBJECT
  public:
    std::array<QLabel *, 3> LbTitolo{};  // code, name, number
    std::array<QPushButton *, 2> CmdI{}; // "&USCITA", the action
    std::array<QLabel *, 2> Label1{};    // the members' heading, the clients' heading
    QComboBox *Combo1 = nullptr;
    QListWidget *List1 = nullptr;

    std::int32_t numero() const { return m_letto.numero; }

  protected:
    struct Testi {
        QString titolo;
        QString aggiungi; // the action's caption for the client box
        QString intestazioneLista;
        QString erroreApertura; // the title of the message when the table cannot be read
        long altezzaMinima = 0;
    };
    SchermoAbbinati(const QString &nome, const Testi &testi, QWidget *parent);

    // Reads the number, the clients and the members; the table unreadable: Retry or an empty screen.
    void carica();
    void caricaMembri();
    std::int32_t corrente() const { return m_corrente.codice; }
    const visite::ClienteLetto &clienteCorrente() const { return m_corrente; }
    // The number as read, which a write takes again and gives back as stored.
    visite::NumeroLetto &numeroLetto() { return m_letto; }
    // After a write: the number it used is the one shown.
    void mostraNumero();
    // After a member was taken out and the members read again: the current client's row as stored.
    void rileggiNumero();

    virtual visite::NumeroLetto leggiNumero() = 0;
    virtual std::vector<visite::RigaCliente> clienti() = 0;
    virtual std::vector<visite::RigaCliente> membri() = 0;
    virtual void aggiungi(const visite::ClienteLetto &cliente) = 0;
    // `rigaMembro`: the member's row of the pair or group as the list showed it (rowid).
    virtual void togli(std::int32_t cliente, long long rigaMembro) = 0;

    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    bool event(QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void resizeEvent(QResizeEvent *evento) override;

  private:
    void azione();
    void aggiungiScelto();
    void togliScelto();

    Testi m_testi;
    visite::ClienteLetto m_corrente;
    visite::NumeroLetto m_letto;
    bool m_caricato = false;
    bool m_posizionata = false;
};

} // namespace nivaro
