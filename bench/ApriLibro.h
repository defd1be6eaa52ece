#pragma once
// The four files of a benchmark's installation opened in one workspace, as the program opens them:
// with the guard over shared rows as the program's opening leaves it (on unless NIVARO_GUARDIA=0).
#include "data/DataBase.h"
#include "data/GuardiaLibro.h"
#include "platform/dao/Dao.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/Scratch.h"
#include "tools/lib/Installazione.h"

namespace bench
{

// The operational file first, the others attached to it.
inline void apriDaiDati(dao::Workspace &ws, const nivaro::tools::PercorsiInstallazione &p)
{
    ws.open(dao::Role::Dati, p.dbDati());
    ws.attach(dao::Role::Work, p.dbWork());
    ws.attach(dao::Role::Visite, p.dbVisite());
    ws.attach(dao::Role::Indici, p.dbIndici());
    nivaro::AccendiGuardia(ws);
}

// The work file first, the others attached to it.
inline void apriDalLavoro(dao::Workspace &ws, const nivaro::tools::PercorsiInstallazione &p)
{
    ws.openWork(p.dbWork());
    ws.attach(dao::Role::Dati, p.dbDati());
    ws.attach(dao::Role::Visite, p.dbVisite());
    ws.attach(dao::Role::Indici, p.dbIndici());
    nivaro::AccendiGuardia(ws);
}

// As the program opens them: the operational file first, then this copy's own work file made anew
// at `filePrivato` with the work tables (scratch), then the operator's work file, where the state
// tables are, with full syncs, then the others.
inline void apriComeProgramma(dao::Workspace &ws, const nivaro::tools::PercorsiInstallazione &p,
                              const QString &filePrivato)
{
    nivaro::CreaFileLavoroCopia(filePrivato);
    ws.open(dao::Role::Dati, p.dbDati());
    dao::setScratch(ws.attach(dao::Role::Work, filePrivato));
    nivaro::AgganciaStato(ws.dati(), p.dbWork());
    ws.attach(dao::Role::Visite, p.dbVisite());
    ws.attach(dao::Role::Indici, p.dbIndici());
    nivaro::AccendiGuardia(ws);
}

// The benchmark's own rows of the book, written before anything is measured as the set-up tool
// writes a book: without the guard, which comes back as the opening left it.
class LibroInPreparazione
{
  public:
    explicit LibroInPreparazione(dao::Workspace &ws) : m_ws(ws), m_accesa(dao::guardiaAttiva(ws))
    {
        dao::impostaGuardia(ws, {});
    }
    ~LibroInPreparazione()
    {
        if (m_accesa) nivaro::AccendiGuardia(m_ws, true);
    }
    LibroInPreparazione(const LibroInPreparazione &) = delete;
    LibroInPreparazione &operator=(const LibroInPreparazione &) = delete;

  private:
    dao::Workspace &m_ws;
    bool m_accesa;
};

// Every client of the book personalised: each mandate he holds with limits that vary from row to
// row, and his whole portfolio; the limits already there are replaced.
inline void personalizzaTutti(dao::Workspace &ws)
{
    const LibroInPreparazione libro(ws);
    const dao::Database dati = ws.dati();
    dao::Transaction t(ws);
    dati.execute(QStringLiteral("DELETE FROM PersPortafoglio"));
    dati.execute(QStringLiteral(
        "INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, PpPercAlcMin, "
        "PpPercAlcMax, PpOut) SELECT CoCliente, CoMandato, -(rowid % 7), rowid % 11, 0, 10 + rowid % 50, ' ' "
        "FROM Cointestatari"));
    dati.execute(
        QStringLiteral("INSERT INTO PersPortafoglio (PpCliente, PpMandato, PpPercPrfMin, PpPercPrfMax, "
                       "PpOut) SELECT CliCodice, '   z', -2, 6, ' ' FROM Clienti"));
    t.commit();
}

} // namespace bench
