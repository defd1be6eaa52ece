/*
 * Defines the shared code picker for the interventions table: its callbacks open the shared
 * recordset, learn how long a description may be, and release the recordset afterwards. The
 * constructor only hands this definition to the base class.
 */
#include "agenda/GesAzioni.h"

#include "agenda/engine/CatalogoInterventi.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
#include "platform/vb/Error.h"

namespace nivaro
{

namespace
{

DefinizionePicker definizione()
{
    DefinizionePicker d;
    d.nome = QStringLiteral("GesAzioni");
    d.titolo = QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI");
    d.tabella = QStringLiteral("TabAzioni");
    d.lenCodice = 5;
    d.larghezzaCodice = 5 * 120L + 120L;
    d.apri = [](int &dimDescrizione) {
        if (!ApriTabAzioni()) return false;
        // Stands when the field's size cannot be read: that error is swallowed and opening still
        // succeeds.
        dimDescrizione = 25;
        vb::ResumeNext(
            [&] { dimDescrizione = gRsTabAzioni.fieldInfo(QStringLiteral("TbaDescrizione")).size; });
        return true;
    };
    d.chiudi = [] {
        vb::ResumeNext([] {
            if (gRsTabAzioni.isOpen()) gRsTabAzioni.close();
        });
        gRsTabAzioni = dao::Recordset();
    };
    d.database = [] { return gDbVisite; };
    d.fonte = FonteInterventi();
    d.chiudiSenzaTabella = false;
    d.codiceDellaRigaScelta = true;
    return d;
}

} // namespace

GesAzioni::GesAzioni(QWidget *parent) : PickerCodici(definizione(), parent) {}

} // namespace nivaro
