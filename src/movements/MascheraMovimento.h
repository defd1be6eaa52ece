#pragma once
// What the two movement screens share: the seventeen boxes with the index and units boxes, their
// key filters and lookups, the leave checks and figures of the movement engine, the holders list,
// the date button, and the keys that step through the boxes. The entry screen (AggMovCl) and the
// maintenance screen (GesMovim) add their buttons, their loading and where they differ.
#include "movements/engine/ControlliMovimento.h"
#include "movements/engine/ModuloMovimento.h"
#include "ui/Schermata.h"

#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nivaro
{

class MascheraMovimento : public Schermata
{
    Q_OBJECT
  public:
    int casellaCorrente() const { return m_corrente; }
    // The box (1-17) that has the focus; 0 when none has it.
    int casellaConFuoco() const;
    const movimenti::ModuloMovimento &modulo() const { return m_modulo; }

    std::array<QLineEdit *, 18> Txt{}; // 1-17; 0 unused
    QLineEdit *ValQuote = nullptr;
    QLineEdit *NumQuote = nullptr;
    QCheckBox *Check1 = nullptr;
    QLabel *LbCcli = nullptr;
    QLabel *MerDes = nullptr;
    QLabel *CauDes = nullptr;
    QLabel *ModDes = nullptr;
    QLabel *lbCmb = nullptr;
    QLabel *lbFee = nullptr;
    QLabel *LbTipo = nullptr;
    QLabel *Ltipo = nullptr;
    // The captions of boxes 14 and 15, of ValQuote and of NumQuote: greyed with their boxes.
    QLabel *LbIndice = nullptr;
    QLabel *LbCambio = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *LbQuote = nullptr;
    QListWidget *Lista = nullptr;
    QPushButton *cmdData = nullptr;

  protected:
    MascheraMovimento(const QString &nome, movimenti::Variante variante, QWidget *parent);
    ~MascheraMovimento() override;

    // The boxes, labels, the date button and the list, in a screen of the given height (twips) whose
    // buttons begin at `cimaBottoni`.
    void costruisciCaselle(long cimaBottoni);
    // Key filters, lookups (the boxes drawn in the lookup colour) and leave checks.
    void ImpostaTipiCampo(std::initializer_list<int> ricerche);
    // The boxes blank; "Extra" as given.
    void pulisciCaselle(bool extra);
    void leggi();
    void mostra();
    void vaiA(int indice);
    void applicaFigure(const movimenti::Esito &esito);
    int CampoSuccessivo(int da) const;
    int CampoPrecedente(int da) const;
    bool casellaAttiva(int indice) const;
    void segnalaErrore(int numero);
    // The box an error number points at (the day box for the date, ValQuote, NumQuote).
    QLineEdit *casellaErrore(int numero) const;
    // The holders the last search found, in the list that takes the focus.
    void mostraLista();
    // The boxes as loaded or stored: leaving with anything else in them asks first.
    void fissaCaselle() { m_caselleFissate = testoCaselle(); }
    bool modificheNonConfermate() override;

    // Where the two screens differ.
    virtual bool ricalcolaAllUscita(int indice) const = 0;
    virtual void dopoControllo(int indice, const movimenti::EsitoControllo &esito);
    // The lookup of a box the shared lookups do not cover; true when it did something.
    virtual bool ricercaPropria(int indice);
    // The client code width of the list rows.
    virtual int larghezzaCodiceLista() const = 0;

    void impostaTasti();
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

    movimenti::ModuloMovimento m_modulo;
    movimenti::ControlliMovimento m_controlli;
    bool m_occupato = false;
    bool m_listaCliccata = false;
    int m_corrente = 1;
    int m_errori = 0; // field errors shown so far: a button stops when leaving a box gave one
    // Prices stored from the price box's sheet: the screens that value them refresh as after a save.
    bool m_prezziScritti = false;

  private:
    struct AlFuoco {
        QString data, prodotto;
    };
    // Around a check the program runs as a box is left: what it fills by itself (the euro in a
    // blank currency box, its rate, the figures, the "Extra" of a new movement) in boxes the user
    // has not changed since the record was loaded is the record as loaded; what he typed stays
    // typed, whatever the check makes of it.
    class RiempitoDalControllo
    {
      public:
        explicit RiempitoDalControllo(MascheraMovimento &maschera);
        ~RiempitoDalControllo();
        RiempitoDalControllo(const RiempitoDalControllo &) = delete;
        RiempitoDalControllo &operator=(const RiempitoDalControllo &) = delete;

      private:
        MascheraMovimento &m_maschera;
        QStringList m_prima, m_fissate;
    };

    void scrivi(QLineEdit *box, const QString &testo);
    void entrato(int indice);
    void lasciato(int indice);
    void ricordaFuoco(int lasciata);
    void RicercaCampo();
    void ricercaCampo();
    void prendiRiga(int riga);
    void scegliData();
    void valQuoteLasciato();
    void numQuoteLasciato();
    QStringList testoCaselle() const;

    std::array<AlFuoco, 18> m_alFuoco{};
    // The figures of a date left for the next box of its own day, month and year, done when the
    // date is left.
    bool m_dataInSospeso = false;
    QStringList m_caselleFissate;
};

} // namespace nivaro
