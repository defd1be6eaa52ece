#pragma once
// The search half of the code pickers: a code box and a description box shown one at a time (a
// picker may have the code box only), the list under them refilled at every keystroke, the three
// top buttons, the flags that tell a button press or the list from a box left, and the keys (Enter
// moves on or takes the list's row, letters typed as capitals). A picker builds its form with the
// pieces below, names its list, and keeps what is its own through the hooks: how it searches, what
// a box left or a row taken leads to, what its buttons do.
#include "clients/engine/RicercaTabella.h"
#include "ui/Schermata.h"

#include <array>
#include <optional>
#include <vector>

class QColor;
class QFont;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace dao
{
class Error;
}

namespace nivaro
{

class RicercaCodici : public Schermata
{
    Q_OBJECT
  public:
    // False when its table failed to open at load.
    bool caricata() const { return m_caricata; }
    clienti::ModoRicerca modo() const;
    // 1 manage the row found, 2 insert the typed code, 0 neither.
    int scopo() const { return m_scopo; }

    QLabel *Lcod = nullptr;
    QLineEdit *CodTab = nullptr;
    QLabel *Ldesc = nullptr;      // none on a picker by code only
    QLineEdit *DescTab = nullptr; // likewise
    std::array<QPushButton *, 3> cmdRt{};

  protected:
    RicercaCodici(const QString &nome, QWidget *parent);

    // The fixed single border, a title bar without buttons, the size in twips.
    void impostaFinestra(long larghezza, long altezza);
    static void coloraSfondo(QWidget *w, const QColor &colore);
    static QFont carattereFisso(double punti = 9.75);
    // A search box in `genitore`: fixed pitch, its text searched as it changes.
    QLineEdit *casellaRicerca(QWidget *genitore, const QString &nome);
    // The top buttons cmdRt0-2 at `x` and `y` (twips), each pressing `premi` with its index.
    void posaBottoni(QWidget *genitore, const std::array<const char *, 3> &testi,
                     const std::array<long, 3> &x, long y, long larghezza, const QFont *carattere);
    // Another button whose press leaves the search box unchecked.
    void registraBottone(QPushButton *bottone);
    // The list: the widget taking the focus, and the one a mouse press falls on.
    void impostaLista(QWidget *lista, QWidget *superficie, const QString &testoLista);
    // Only while this panel is shown does a box left switch the search.
    void impostaPannelloRicerca(QWidget *pannello) { m_pannello = pannello; }
    // Loading begun: the flags down, the long-list question not yet asked, "&CONFERMA" and the
    // second button hidden until a search.
    void iniziaCaricamento();
    // The search handed in (gDescrizioneScelta, else gCodiceScelto) shown in its own box, both
    // handed values then cleared.
    void mostraScelta();
    // The edit panel's code box Cod2: bold, fixed pitch, never open to typing.
    static QLineEdit *casellaCodiceModifica(QWidget *pannello);
    // The edit panel's "&CONFERMA", "&USCITA" and "&ELIMINA" (CmdT0-2) in `pannello` at `y` (twips).
    static std::array<QPushButton *, 3> posaBottoniModifica(QWidget *pannello, long y,
                                                            const QFont &carattere);
    // A failure of the table: `testo`, then the error's number and text.
    static void mostraErrore(const QString &testo, const dao::Error &e);
    // The top buttons as a search left them; the second one's caption only when `testoSecondo`.
    void mostraPulsanti(const clienti::PulsantiRicerca &p, bool testoSecondo);

    QLineEdit *casellaVisibile() const;
    // The box of `modo` shown empty with the focus.
    void mostraRicerca(clienti::ModoRicerca modo);
    // Whether a box left may switch or complete the search: no press, no list, its panel shown.
    bool lasciataInRicerca(QLineEdit *box) const;

    // Hooks. The list refilled from the box and the buttons after it.
    virtual void cerca(QLineEdit *box) = 0;
    virtual int righeLista() const = 0;
    // A box entered: the other one hidden, the text selected, then `ricercaEntrata`.
    void casellaEntrata(QLineEdit *box);
    virtual void ricercaEntrata(QLineEdit *box) { cerca(box); }
    // A box left: an empty one brings the other search up.
    virtual void casellaLasciata(QLineEdit *box);
    // Entering the list with rows sets the list mode; without, the focus goes back to the box.
    virtual void listaEntrata();
    // Leaving the list for anything but its own second button puts "&X SELEZIONA" back.
    virtual void listaLasciata(QWidget *verso);
    // The search as the screen shows, once the box has the focus.
    virtual void primaRicerca() { casellaEntrata(casellaVisibile()); }
    // Enter in the list mode.
    virtual void prendiRiga() {}
    // Enter, whatever has the focus: the list's row in the list mode, else on as Tab.
    virtual void tastoInvio();
    virtual void premi(int indice) = 0;
    // A press of a top (or registered) button, seen before its click.
    virtual void bottonePremuto(QObject *) { m_premuto = true; }

    void showEvent(QShowEvent *evento) override;
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    // The focus entering (1) or leaving (-1) by a move of the user's, not by another window.
    static int fuocoSpostato(QEvent *evento);

    bool m_caricata = false;
    bool m_caricamento = true;
    bool m_premuto = false;
    bool m_modoLista = false;
    bool m_chiudiSenzaTabella = true;
    int m_scopo = 0;

  private:
    QWidget *m_lista = nullptr;
    QWidget *m_superficie = nullptr;
    QWidget *m_pannello = nullptr;
    QString m_testoLista;
    std::vector<QPushButton *> m_bottoni;
};

// A picker whose list is a list box of a code table's rows, "code - description" or the other way
// round, sorted by the box.
class ListaCodici : public RicercaCodici
{
    Q_OBJECT
  public:
    QListWidget *Lista = nullptr;

  protected:
    using RicercaCodici::RicercaCodici;

    // The list box at the left of `genitore` under the boxes, `larghezza` by `altezza` twips.
    void creaLista(QWidget *genitore, long larghezza, long altezza);
    // The boxes' lengths and places (the code box `larghezzaCodice` twips wide) and the rows'
    // source, then the search handed in.
    void impostaElenco(const QString &tabella, const clienti::LarghezzeTabella &l, long larghezzaCodice,
                       clienti::FontePicker fonte = {});
    // The long-list answer kept, and the rows of a search shown unless `lette` is false (the
    // reading failed: the list stays as it was).
    void mostraRighe(const QStringList &righe, bool lette);
    virtual void CaricaLista(const QString &testo, clienti::ModoRicerca modo) = 0;
    // The top buttons as the list left them; the second one captioned by the search when
    // `m_testoSecondo`.
    void AggiornaPulsanti();

    void cerca(QLineEdit *box) override;
    int righeLista() const override;
    // The row's code or description into the box, trimmed unless `m_spaziRiga`.
    void prendiRiga() override;

    std::optional<clienti::ElencoTabella> m_elenco;
    bool m_spaziRiga = false;
    bool m_testoSecondo = false;
};

} // namespace nivaro
