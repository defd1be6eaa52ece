#pragma once
// A generated book with every client personalised (bench::personalizzaTutti), opened as the program
// opens it: the all-clients check's book.
#include "ApriLibro.h"
#include "platform/dao/Dao.h"
#include "tools/lib/Installazione.h"
#include "tools/lib/Libro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace bench
{

class LibroPersonalizzato
{
  public:
    // A book generated with `o`, in `cartella` when given (and reused when already there), else
    // in a temporary folder.
    LibroPersonalizzato(const nivaro::tools::OpzioniLibro &o, const QString &cartella = QString())
        : clienti(o.clienti)
    {
        dove = cartella.isEmpty() ? m_dir.path() : cartella;
        const nivaro::tools::PercorsiInstallazione p = nivaro::tools::percorsiInstallazione(dove, "BENCH");
        if (cartella.isEmpty() || !QFile::exists(p.dbDati())) {
            QDir().mkpath(dove);
            nivaro::tools::creaLibroGrande(nivaro::tools::cartellaSchemaPredefinita(), dove, o);
        }
        bench::apriComeProgramma(m_ws, p, m_privato.filePath(QStringLiteral("WorkDV.mdb")));
        bench::personalizzaTutti(m_ws);
        const dao::Database dati = m_ws.dati();
        dao::Recordset r = dati.openRecordset(QStringLiteral("SELECT Max(MovData) AS Al FROM Movimenti"),
                                              dao::RecordsetType::Snapshot);
        al = std::int32_t(r.field(0).toLong());
    }

    dao::Workspace &ws() { return m_ws; }
    const int clienti;
    std::int32_t al = 0;
    QString dove; // the installation's folder

  private:
    QTemporaryDir m_dir;
    QTemporaryDir m_privato;
    dao::Workspace m_ws;
};

} // namespace bench
