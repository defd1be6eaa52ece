#include "data/IdentitaRighe.h"

#include "data/ClassiTabelle.h"
#include "platform/dao/Identita.h"

namespace nivaro
{

void GarantisciIdentitaRighe(const dao::Database &db, const QStringList &tabelle)
{
    QStringList condivise;
    for (const ClasseTabella &c : ClassiTabelle())
        if (c.ruolo != RuoloTabella::Lavoro &&
            (tabelle.isEmpty() || tabelle.contains(c.nome, Qt::CaseInsensitive)))
            condivise << c.nome;
    if (!condivise.isEmpty()) dao::garantisciIdentita(db, condivise);
}

} // namespace nivaro
