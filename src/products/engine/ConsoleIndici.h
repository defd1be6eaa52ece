#pragma once
// The console of the price sheet as a state the screen binds its buttons to:
// the normal state, with "&CONFERMA" and "&RIPRISTINA" open only while prices
// are marked, and the ordering state entered with "&ORDINA" and left with
// "&SALVA ORDINE" or "&RIPRISTINA".
#include <QString>

namespace nivaro
{

inline const QString kDidascaliaOrdina = QStringLiteral("&ORDINA");
inline const QString kDidascaliaSalvaOrdine = QStringLiteral("&SALVA ORDINE");

struct StatoConsole {
    bool ordinamento = false;
    bool confermaVisibile = true; // Cmdc(1) "&CONFERMA"
    bool confermaAbilitata = false;
    bool ripristinaAbilitato = false; // Cmdc(2) "&RIPRISTINA"
    bool ordinaAbilitato = true;      // Cmdc(3)
    QString didascaliaOrdina = kDidascaliaOrdina;
    bool modificaTuttiVisibile = true;    // Cmdc(4) "&MODIFICA TUTTI"
    bool filtriVisibili = true;           // pctExtra
    bool etichettaOrdinaVisibile = false; // LbOrdina "ORDINAMENTO"
    bool menuVarieAbilitato = true;       // "&Varie"
    bool dataVisibile = true;             // pctData, mode 10 only
};

class ConsoleIndici
{
  public:
    explicit ConsoleIndici(int modo);

    const StatoConsole &stato() const { return m_stato; }

    // The normal state (also ends an ordering without saving it).
    void ImpostaConsole();
    // Every press of a console button: the date panel shows in mode 10 only.
    void pulsantePremuto();
    // After an edit of the sheet: whether any row is still marked.
    void righeMarcate(bool qualcuna);
    // "&MODIFICA TUTTI" marked the rows.
    void modificaTutti();
    // "&ORDINA" / "&SALVA ORDINE": true when the order is to be saved now; the
    // caller saves it, rebuilds the list and then calls ordineSalvato() (a failed
    // save stays in the ordering).
    bool ordina();
    void ordineSalvato();
    // "&RIPRISTINA".
    void ripristina() { ImpostaConsole(); }

  private:
    int m_modo;
    StatoConsole m_stato;
};

} // namespace nivaro
