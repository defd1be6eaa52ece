/*
 * Builds the window opened directly for start codes 0 to 4, a title with an exit button, and
 * decides what follows when it closes. CreaSchermoIniziale filters the codes; the exit button goes
 * through reject to done, where the program may end.
 */
#include "app/SchermiIniziali.h"

#include "app/ChiudiProgramma.h"
#include "app/Globali.h"
#include "app/Servizi.h"
#include "app/Startup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivaro {

QString NomeSchermoIniziale(int codice)
{
    // Indexed by the code, so the order must match TitoloSchermoIniziale and the range test below.
    static const char *const nomi[] = {"CkPersCl", "PersCliente", "GesPerformance", "PersClAu", "PersPort"};
    return codice >= 0 && codice <= 4 ? QString::fromLatin1(nomi[codice]) : QString();
}

QString TitoloSchermoIniziale(int codice)
{
    switch (codice) {
    case 0: return QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO");
    case 1: return QStringLiteral("SITUAZIONE PATRIMONIALE PER CLIENTE");
    case 2: return QStringLiteral("IMPOSTAZIONE DEI RENDIMENTI E DELLE VARIANZE");
    case 3: return QStringLiteral("Impostazione delle personalizzazioni in automatico");
    case 4: return QStringLiteral("PERSONALIZZAZIONE DEL PORTAFOGLIO");
    default: return QString();
    }
}

// Whether a client is selected is recorded now, not at closing; a missing codiceCliente function
// counts as no client.
SchermoIniziale::SchermoIniziale(int codice, Startup &principale)
    : Schermata(NomeSchermoIniziale(codice)), m_codice(codice), m_principale(principale),
      m_senzaCliente(!Servizi().codiceCliente || Servizi().codiceCliente() < 1)
{
    setWindowTitle(TitoloSchermoIniziale(codice));
    impostaPiazzamento(Piazzamento::Libera);
    auto *colonna = new QVBoxLayout(this);
    auto *titolo = new QLabel(TitoloSchermoIniziale(codice), this);
    titolo->setAlignment(Qt::AlignCenter);
    colonna->addWidget(titolo, 1);
    auto *riga = new QHBoxLayout;
    riga->addStretch(1);
    auto *uscita = new QPushButton(QStringLiteral("&USCITA"), this);
    riga->addWidget(uscita);
    colonna->addLayout(riga);
    impostaBottoneUscita(uscita);
    connect(uscita, &QPushButton::clicked, this, &QDialog::reject);
}

void SchermoIniziale::done(int risultato)
{
    // Closes the dialog first, because ChiudiProgramma ends the process.
    Schermata::done(risultato);
    if (m_codice >= 1 && m_codice <= 3) m_principale.MostraMenu(true);
    // Codes 0 to 3 always end the program. Code 4 leaves it running only when the command line
    // gave no client and one was selected at construction.
    if (m_codice != 4 || gCodClienteCmd > 0 || m_senzaCliente) ChiudiProgramma();
}

// Other codes, such as the menu's 9, give nullptr, so callers must test the result. The window is
// created without a parent.
Schermata *CreaSchermoIniziale(int codice, Startup &principale)
{
    if (codice < 0 || codice > 4) return nullptr;
    return new SchermoIniziale(codice, principale);
}

}  // namespace nivaro
