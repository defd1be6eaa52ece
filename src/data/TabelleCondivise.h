#pragma once
// The shared recordsets of the common tables, their openers and closers.
//
// Openers and closers pair up: a screen calls the opener when it starts using a recordset (even
// when the flag says it is open) and the closer when it has finished. A screen opened over another
// one gets a cursor of its own on Clienti, Mandati, Movimenti, Prodotti, Squadre, Layout and the
// SQL recordset; its closer closes that cursor and gives the caller's back, so a called screen
// never closes a recordset under its caller. Cointestatari is shared: a second opener only counts,
// and the recordset closes at the last closer. The open flags say whether the recordset in the
// variable is open.
//
// On a failure an opener asks gChiediApertura the table's message with Retry and Cancel ("ERRORE
// APERTURA TABELLA"); Retry opens again, Cancel leaves the flag False.
#include "common/Avviso.h"
#include "platform/dao/Dao.h"

#include <QString>
#include <functional>

namespace nivaro
{

inline dao::Recordset gRsClienti;
inline dao::Recordset gRsCointestatari;
inline dao::Recordset gRsColori;
inline dao::Recordset gRsColoriGrp;
inline dao::Recordset gRsIndici;
inline dao::Recordset gRsLayout;
inline dao::Recordset gRsMandati;
inline dao::Recordset gRsMovimenti;
inline dao::Recordset gRsProdotti;
inline dao::Recordset gRsSql;
inline dao::Recordset gRsTabella;
inline dao::Recordset gRsTabAzioni;
inline dao::Recordset gRsScratch;
inline dao::Recordset gRsSquadre;

void ApriClienti();
void ApriCointestatari();
void ApriColori();
void ApriColoriGrp();
void ApriIndici();
void ApriLayout();
void ApriMandati();
void ApriMovimenti();
void ApriProdotti();
void ApriRecordsetSql();
void ApriSquadre();
// Mode 1: the table named by gNomeTabella; mode 2: a snapshot of gSql. The state is gModoTabella.
void ApriTabella(int modo);
bool ApriTabAzioni();
// `etichetta` is the upper-case name shown in the failure message.
void ApriScratch(const QString &tabella, const QString &etichetta);

void ChiudiClienti();
void ChiudiCointestatari();
void ChiudiLayout();
void ChiudiMandati();
void ChiudiMovimenti();
void ChiudiProdotti();
void ChiudiRecordsetSql();
void ChiudiSquadre();
void ChiudiTabella();

// Who answers the openers' failure box. The screens reach the openers through many steps, so the
// application object hands its box here once; with none set, a failed opening gives up.
inline Chiedi gChiediApertura;

// Runs `apri` until it succeeds or gChiediApertura answers Cancel to the failure box, whose text is
// `messaggio`, a line feed, the error number, ": " and the error text. True when it succeeded.
bool ApriConRiprova(const QString &messaggio, const std::function<void()> &apri);

// Closes every shared recordset and clears every open flag (tests and a full restart).
void ChiudiTabelleCondivise();

// Throws dao::Error when a table name handed to a lookup is not a plain identifier: table names
// reach SQL text, so they must come from the program's fixed lists.
void ControllaNomeTabella(const QString &nome);

} // namespace nivaro
