#pragma once
// The situation of a client's group, as the user opens it: the list of the group's members, then
// "&GRUPPO" in it.
#include "clients/EleCli.h"
#include "situation/SitCliente.h"
#include "support/ScriptedDialogs.h"

#include <QPushButton>

namespace testsupport
{

inline void ScegliGruppo(ScriptedDialogs &box, nivaro::SitCliente &s)
{
    box.onModal(QStringLiteral("EleCli"), [](QDialog &d) {
        auto &e = static_cast<nivaro::EleCli &>(d);
        if (!e.Cmde[2]) return int(QDialog::Rejected);
        e.Cmde[2]->click();
        return int(QDialog::Accepted);
    });
    s.ElencoComponenti(QStringLiteral("S"));
}

} // namespace testsupport
