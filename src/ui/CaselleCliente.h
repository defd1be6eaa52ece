#pragma once
// The client code and name boxes every screen has, one way for all: a code typed reads that
// client; a name typed is searched by its beginning, one match taken at once, several shown in
// the client list pop-up under the box; F4 or a double click on the code box opens the client
// search screen. Whatever is picked fills both boxes and the current client.
#include <QString>
#include <cstdint>
#include <functional>

class QLineEdit;
class QWidget;

namespace nivaro
{

// The digits a client code box takes, the same on every screen that looks a client up by code.
inline constexpr int kCifreCodiceCliente = 7;

// What the client subsystem lends the boxes; it registers it when the program starts. Without it
// several matches of a name pick nothing.
struct ServiziClienti {
    // The name list pop-up for `nome`, under the box: the code picked, 0 for none.
    std::function<std::int32_t(const QString &nome, QWidget *sotto)> scegliDaLista;
    // Ticks or unticks the pop-up's "Anche chiusi" box, so that the list searches as the box did.
    std::function<void(bool ancheChiusi)> chiusiNellaLista;
    // The row the next pop-up starts on: the client the code box names, when he is listed.
    std::function<void(std::int32_t codice)> preferitoNellaLista;
};
// Tells the pop-up to start on the client whose code the box shows (none: the first row).
void PreferisciNellaLista(const QLineEdit *codice);
ServiziClienti &ServiziCliente();

enum class EsitoCliente {
    Nessuno,    // nothing typed: nothing done
    Preso,      // a client is current and both boxes show it
    NonTrovato, // no client has that code, or no name begins so
    NonScelto,  // several matched and none was picked: the code box is cleared
    Fallito,    // the search failed; the user was told why
};

struct OpzioniCliente {
    bool intero = false;      // read the whole client record, not only its heading
    bool ancheChiusi = false; // names of closed clients too
};

// The code box was left with `testo`.
EsitoCliente ClienteDaCodice(const QString &testo, QLineEdit *nome, const OpzioniCliente &opzioni = {});
// The name box was left with `testo`; `trovati`, when given, receives how many names matched.
EsitoCliente ClienteDaNome(const QString &testo, QLineEdit *codice, QLineEdit *nome,
                           const OpzioniCliente &opzioni = {}, int *trovati = nullptr);
// The client search screen over `chiamante`; a pick fills both boxes (Preso), else Nessuno.
EsitoCliente ClienteDaRicerca(QWidget *chiamante, QLineEdit *codice, QLineEdit *nome,
                              const OpzioniCliente &opzioni = {});
// F4 and a double click on the code box open the client search; `dopo` runs after a pick.
void CollegaRicercaCliente(QWidget *chiamante, QLineEdit *codice, QLineEdit *nome,
                           std::function<void()> dopo = {}, const OpzioniCliente &opzioni = {});

} // namespace nivaro
