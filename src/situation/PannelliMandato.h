#pragma once
// The panels the client situation opens over its positions grid for one mandate
// or one security: the details box shown while the button is held, the notes,
// the current-account number or the manual price, the total liquidation and the
// co-holder list. Each panel keeps the key of what it was opened for and writes
// to that, whatever the grid shows meanwhile.
#include "platform/dao/Database.h"
#include "situation/engine/AzioniMandato.h"
#include "situation/engine/ComponentiCliente.h"
#include "situation/engine/PrezzoTitolo.h"
#include "ui/PannelloFlottante.h"

#include <QFrame>
#include <QPointer>
#include <QString>
#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace nivaro
{

// "pctVitariv": the details box of a mandate row, shown while the left button
// is held.
class RiquadroDettagli : public QFrame
{
    Q_OBJECT
  public:
    explicit RiquadroDettagli(QWidget *base);
    // Fills the box and sizes it (width 5130 twips, the height of the details).
    void riempi(const DettagliMandato &d, const VociPopup &voci);
    int altezzaTwips() const { return m_altezza; }

    std::array<QLabel *, 2> lbVitariv{};
    std::array<QLabel *, 2> lbContrAss{};
    QLabel *lbExtra = nullptr;
    QLabel *LbNote = nullptr;
    QLabel *lbCedola = nullptr;

  private:
    int m_altezza = 520;
};

// "pctNoteMand": the notes of one mandate.
class PannelloNote : public PannelloFlottante
{
    Q_OBJECT
  public:
    explicit PannelloNote(QWidget *base);

    // Reads the mandate's notes and opens; false (the message shown) when they
    // cannot be read.
    bool apriMandato(const dao::Database &dati, const QString &mandato);
    const QString &mandato() const { return m_mandato; }

    QLabel *lbNoteTit = nullptr;
    QPlainTextEdit *txtNoteMand = nullptr;
    std::array<QPushButton *, 4> cmdNoteMand{}; // CONFERMA, RIPRISTINA, USCITA, ELIMINA

  signals:
    // The panel closed; `segni` are the mandate's marks as stored now.
    void chiuso(const QString &mandato, const SegniMandato &segni);

  private:
    void cmdNoteMand_Click(int indice);
    void leggi();

    dao::Database m_dati;
    QString m_mandato;
    StatoMandato m_stato;
    RecordLetto m_letto; // the notes as shown, which a save expects to find
};

// "pctNumeCC": the current-account number of a mandate or the manual price of a
// security.
class PannelloNumero : public PannelloFlottante
{
    Q_OBJECT
  public:
    explicit PannelloNumero(QWidget *base);

    void apriNumeroCC(const dao::Database &dati, const QString &mandato, const QString &contraente);
    void apriPrezzo(const RichiestaPrezzo &base, const PrezzoTitolo &prezzo);
    // The title tells the two uses apart.
    bool perPrezzo() const;

    QLabel *lbMandatoCC = nullptr;
    QLabel *Label5 = nullptr;
    QLineEdit *Text2 = nullptr;
    std::array<QPushButton *, 2> cmdNumeCC{}; // CONFERMA, USCITA

  signals:
    void numeroSalvato(const QString &mandato);
    void prezzoSalvato(const QString &prodotto, bool daRiempire);

  private:
    void cmdNumeCC_Click(int indice);

    dao::Database m_dati;
    QString m_mandato;
    RecordLetto m_letto; // the number as shown, which a save expects to find
    RichiestaPrezzo m_prezzo;
};

// "pctLiquida": the proposal of a mandate's total liquidation; nothing is
// written.
class PannelloLiquidazione : public PannelloFlottante
{
    Q_OBJECT
  public:
    explicit PannelloLiquidazione(QWidget *base);

    void apriMandato(const QString &mandato, const QString &causale, std::int32_t data, const QString &saldo);

    QLabel *lbTitLiquid = nullptr;
    std::array<QLabel *, 3> Label4{};
    QLabel *lbLcaus = nullptr;
    QLabel *lbLdata = nullptr;
    QLabel *lbLSaldo = nullptr;
    std::array<QPushButton *, 2> cmdLiquida{}; // CONFERMA, ANNULLA

  private:
    void lbLdata_Click();
    void cmdLiquida_Click(int indice);

    QString m_mandato;
};

// "pctSquad": the clients holding a mandate with the current client.
class PannelloSquadra : public PannelloFlottante
{
    Q_OBJECT
  public:
    explicit PannelloSquadra(QWidget *base);

    // The item role that holds a line's client code.
    static constexpr int kRuoloCodice = Qt::UserRole + 1;

    QLabel *lbTitolo = nullptr;
    QListWidget *ListSquad = nullptr;
    QPushButton *cmdAnnulla = nullptr;

  signals:
    void scelto(const SceltaSquadra &scelta);
    void annullato();
};

} // namespace nivaro
