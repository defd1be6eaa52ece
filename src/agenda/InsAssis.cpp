#include "agenda/InsAssis.h"

#include "agenda/engine/ListaAzioni.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"

#include <QGroupBox>
#include <QLabel>
#include <QLocale>

namespace nivaro
{

InsAssis::InsAssis(QWidget *parent)
    : ListaInterventi(QStringLiteral("InsAssis"), QStringLiteral("Motivi"), parent)
{
    setWindowTitle(QStringLiteral("GESTIONE DELLE VISITE PERIODICHE AI CLIENTI"));
    setFixedSize(forms::twipsToPixels(4740, this), forms::twipsToPixels(5130, this));
    m_mese = gParametro >= 1 && gParametro <= 12 ? gParametro : 0;
    gParametro = 0;

    auto *titolo = new QLabel(QStringLiteral("Motivi delle visite di"), this);
    titolo->setAlignment(Qt::AlignCenter);
    forms::placeTwips(*titolo, 120, 120, 2400, 285);
    // The month's Italian name.
    LbMese = new QLabel(
        m_mese > 0 ? QLocale(QLocale::Italian).standaloneMonthName(m_mese).toUpper() : QString(), this);
    LbMese->setObjectName(QStringLiteral("LbMese"));
    QFont grassetto = LbMese->font();
    grassetto.setBold(true);
    LbMese->setFont(grassetto);
    forms::placeTwips(*LbMese, 2580, 120, 2000, 285);

    auto *cornice = new QGroupBox(QStringLiteral("Posibili motivi di intervento"), this);
    forms::placeTwips(*cornice, 60, 1860, 4620, 2640);
    costruisciGriglie(cornice, 60, 480, 270, 4620, 4500);
    // The reasons' grid sits above the frame, aligned with it.
    forms::placeTwips(*TDBGrid1, 120, 480, 4500, 250);

    // The client as the opener read him: another given his code since is not his.
    const long cliente = m_cliente = gCodCliente;
    const long long identita = gCliIdentita;
    const int mese = m_mese;
    caricaLista(
        [this, cliente, identita, mese] {
            if (mese == 0) throw vb::Error(5, QStringLiteral("Mese non valido"));
            m_lette = CaricaMotiviMese(gDbVisite, cliente, identita, mese);
        },
        QStringLiteral(
            "Non è stata codificata nessun Intervento\nMenu: 'Archivi',  Funzione: '9) Interventi'"));
}

EsitoScrittura InsAssis::scrivi()
{
    EsitoScrittura esito = ConfermaMotiviMese(gDbVisite, m_cliente, m_mese, m_lette);
    // Another operator's change is shown: the list is read again from the stored rows, still of
    // the client the screen showed (a new client given his code is not his).
    if (!esito && esito.numero == kAzioniCambiate)
        aggiungiAlRifiuto(esito, vb::ResumeNext([&] {
                              m_lette =
                                  CaricaMotiviMese(gDbVisite, m_cliente, m_lette.identitaCliente, m_mese);
                          }));
    return esito;
}

void InsAssis::listaCambiata()
{
    gDatiModificati = 1;
}

} // namespace nivaro
