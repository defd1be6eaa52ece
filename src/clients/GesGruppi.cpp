/*
 * Describes the category-group table to PickerCodici: the definition's lambdas open and close the
 * shared table, and the class adds nothing else.
 */
#include "clients/GesGruppi.h"

#include "clients/engine/Gruppi.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "platform/vb/Error.h"

namespace nivaro
{

namespace
{

DefinizionePicker definizione()
{
    DefinizionePicker d;
    d.nome = QStringLiteral("GesGruppi");
    d.titolo = QStringLiteral("GESTIONE GUPPI DI CATEGORIE");
    d.tabella = gNomeTabella;
    d.lenCodice = 1;
    d.larghezzaCodice = 360;
    d.apri = [](int &dimDescrizione) {
        ApriTabella(1);
        // A failed open leaves gModoTabella at 0; it becomes 99 here, and returning false keeps
        // the size below from being read.
        if (gModoTabella == 0) {
            gModoTabella = 99;
            return false;
        }
        vb::ResumeNext([&] { dimDescrizione = gRsTabella.fieldInfo(QStringLiteral("GrpDescrizione")).size; });
        return true;
    };
    d.chiudi = [] { ChiudiTabella(); };
    d.database = [] { return gDbDati; };
    d.fonte = clienti::FonteGruppi();
    return d;
}

} // namespace

GesGruppi::GesGruppi(QWidget *parent) : PickerCodici(definizione(), parent) {}

} // namespace nivaro
