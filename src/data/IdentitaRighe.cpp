/*
 * Picks the tables of ClassiTabelle that are not work tables and hands their names to the data
 * layer, which sets up or checks their row identities.
 */
#include "data/IdentitaRighe.h"

#include "data/ClassiTabelle.h"
#include "platform/dao/Identita.h"

namespace nivaro
{

namespace
{

QStringList condivise(const QStringList &tabelle)
{
    QStringList nomi;
    for (const ClasseTabella &c : ClassiTabelle())
        if (c.ruolo != RuoloTabella::Lavoro &&
            (tabelle.isEmpty() || tabelle.contains(c.nome, Qt::CaseInsensitive)))
            nomi << c.nome;
    return nomi;
}

} // namespace

void GarantisciIdentitaRighe(const dao::Database &db, const QStringList &tabelle)
{
    const QStringList nomi = condivise(tabelle);
    // The list is empty when `tabelle` names only work or unknown tables; the data layer is then
    // not called.
    if (!nomi.isEmpty()) dao::garantisciIdentita(db, nomi);
}

bool IdentitaRighePresenti(const dao::Database &db)
{
    return dao::identitaPresente(db, condivise({}));
}

} // namespace nivaro
