#pragma once
// The client a screen's figures belong to, and what its client boxes show of him.
#include <QString>
#include <cstdint>

class QLineEdit;

namespace nivaro
{

// The client a screen's figures belong to, as its boxes showed him when they were filled together.
struct ClienteSchermo {
    std::int32_t codice = 0;  // 0: no client
    QString nome;             // the name box's text then, trimmed
    QString tabella;          // the work table the figures come from; blank for none
    std::uint64_t timbro = 0; // that table's stamp serial then (data/TimbriLavoro.h)
    long long identita = 0;   // the client's row (rowid) as the screen took him; 0: not known
};

// The code a box shows: 0 for a blank box, -1 for a text that names no code.
std::int32_t CodiceNellaCasella(const QLineEdit *box);
// The boxes still name the client (a name typed over his and not yet looked up names someone else).
bool CaselleMostrano(const QLineEdit *codice, const QLineEdit *nome, const ClienteSchermo &cliente);
// Which box names another client, as leaving it would check it: 2 (the name) when the code box
// still shows the client and only the name differs, else 1 (the code).
int CasellaClienteCambiata(const QLineEdit *codice, const QLineEdit *nome, const ClienteSchermo &cliente);

} // namespace nivaro
