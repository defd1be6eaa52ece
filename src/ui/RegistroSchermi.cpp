/*
 * Maps each Schermo value to its name, its title and the factory that builds it, and runs screens
 * as modal dialogs. Factories are registered in the single registry returned by Schermi(); crea
 * looks one up and falls back to SchermoSegnaposto, a plain notice with an exit button, when there
 * is none. MostraModale ties the steps together: it remembers the focused control, creates the
 * screen, lets the caller prepare it, shows it, destroys it and then asks RestituisciFuoco to give
 * the focus back. Registration therefore has to come before the first request for a screen, or the
 * placeholder appears.
 */
#include "ui/RegistroSchermi.h"

#include "platform/forms/Dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace nivaro
{

// Accepts only the codes 0 to 4, so -1 and 5 both give nullopt even if an enumerator has the value
// 5. The 0 and 4 that AvviaControlloPersonalizzazione writes fall inside the range. The cast
// relies on the enumerators' numeric values, so reordering Schermo changes which screen a code
// opens.
std::optional<Schermo> SchermoIniziale(int codice)
{
    if (codice < 0 || codice > 4) return std::nullopt;
    return static_cast<Schermo>(codice);
}

// Returns the enumerator's own spelling, which the placeholder hands to its Schermata base as the
// first argument. A new enumerator needs a case here and in TitoloSchermo.
QString NomeSchermo(Schermo schermo)
{
    // There is no default label, so a compiler that checks switches over enums can point out an
    // enumerator left without a case.
    switch (schermo) {
    case Schermo::CkPersCl:
        return QStringLiteral("CkPersCl");
    case Schermo::PersCliente:
        return QStringLiteral("PersCliente");
    case Schermo::GesPerformance:
        return QStringLiteral("GesPerformance");
    case Schermo::PersClAu:
        return QStringLiteral("PersClAu");
    case Schermo::PersPort:
        return QStringLiteral("PersPort");
    case Schermo::ListaClienti:
        return QStringLiteral("ListaClienti");
    case Schermo::GesTipEC:
        return QStringLiteral("GesTipEC");
    case Schermo::GesColon:
        return QStringLiteral("GesColon");
    case Schermo::frmPRT:
        return QStringLiteral("frmPRT");
    case Schermo::EleMovCl:
        return QStringLiteral("EleMovCl");
    case Schermo::EleCMProdotto:
        return QStringLiteral("EleCMProdotto");
    case Schermo::SitCliente:
        return QStringLiteral("SitCliente");
    case Schermo::SitAnnua:
        return QStringLiteral("SitAnnua");
    case Schermo::SitCliSt:
        return QStringLiteral("SitCliSt");
    case Schermo::ChkCli:
        return QStringLiteral("ChkCli");
    case Schermo::CopiaMan:
        return QStringLiteral("CopiaMan");
    case Schermo::CopiaMov:
        return QStringLiteral("CopiaMov");
    case Schermo::EleAppun:
        return QStringLiteral("EleAppun");
    case Schermo::InsAzion:
        return QStringLiteral("InsAzion");
    case Schermo::GesCliC:
        return QStringLiteral("GesCliC");
    case Schermo::EleMFee:
        return QStringLiteral("EleMFee");
    case Schermo::Pensioni:
        return QStringLiteral("Pensioni");
    case Schermo::VarIndici:
        return QStringLiteral("VarIndici");
    case Schermo::GesIndici:
        return QStringLiteral("GesIndici");
    case Schermo::GesVisit:
        return QStringLiteral("GesVisit");
    case Schermo::EleVisit:
        return QStringLiteral("EleVisit");
    case Schermo::GesTabel:
        return QStringLiteral("GesTabel");
    case Schermo::AggCateg:
        return QStringLiteral("AggCateg");
    case Schermo::GesCategorie:
        return QStringLiteral("GesCategorie");
    case Schermo::GesLocalita:
        return QStringLiteral("GesLocalita");
    case Schermo::AggMovCl:
        return QStringLiteral("AggMovCl");
    case Schermo::GesMovim:
        return QStringLiteral("GesMovim");
    case Schermo::NewMovim:
        return QStringLiteral("NewMovim");
    case Schermo::ChkMov:
        return QStringLiteral("ChkMov");
    case Schermo::GesProd:
        return QStringLiteral("GesProd");
    case Schermo::GesCambi:
        return QStringLiteral("GesCambi");
    case Schermo::GesCaus:
        return QStringLiteral("GesCaus");
    case Schermo::AggGruppi:
        return QStringLiteral("AggGruppi");
    case Schermo::InsAssis:
        return QStringLiteral("InsAssis");
    case Schermo::Abbinamenti:
        return QStringLiteral("Abbinamenti");
    case Schermo::GesTeam:
        return QStringLiteral("GesTeam");
    case Schermo::CkDelCli:
        return QStringLiteral("CkDelCli");
    case Schermo::GesGruppi:
        return QStringLiteral("GesGruppi");
    case Schermo::frmNivaro:
        return QStringLiteral("frmNivaro");
    case Schermo::GesMand:
        return QStringLiteral("GesMand");
    case Schermo::GesMand1:
        return QStringLiteral("GesMand1");
    case Schermo::AggTpMan:
        return QStringLiteral("AggTpMan");
    case Schermo::GesTipiPac:
        return QStringLiteral("GesTipiPac");
    case Schermo::AggPerco:
        return QStringLiteral("AggPerco");
    case Schermo::AggCoint:
        return QStringLiteral("AggCoint");
    case Schermo::ProdExpo:
        return QStringLiteral("ProdExpo");
    case Schermo::MovxProd:
        return QStringLiteral("MovxProd");
    case Schermo::AggAzion:
        return QStringLiteral("AggAzion");
    case Schermo::GesAzioni:
        return QStringLiteral("GesAzioni");
    case Schermo::GAgenda:
        return QStringLiteral("GAgenda");
    case Schermo::AggNazioni:
        return QStringLiteral("AggNazioni");
    }
    // Reached only by a value with no case above, for example one produced by a cast; the name is
    // then empty.
    return QString();
}

// Gives the text the placeholder uses both as window title and as heading. It is meant for display
// and cannot serve as a key, because two screens share one title; NomeSchermo gives a different
// text for each.
QString TitoloSchermo(Schermo schermo)
{
    switch (schermo) {
    case Schermo::CkPersCl:
        return QStringLiteral("CONTROLLO PERSONALIZZAZIONE DEL PORTAFOGLIO");
    case Schermo::PersCliente:
        return QStringLiteral("SITUAZIONE PATRIMONIALE PER CLIENTE");
    case Schermo::GesPerformance:
        return QStringLiteral("IMPOSTAZIONE DEI RENDIMENTI E DELLE VARIANZE");
    case Schermo::PersClAu:
        return QStringLiteral("Impostazione delle personalizzazioni in automatico");
    case Schermo::PersPort:
        return QStringLiteral("PERSONALIZZAZIONE DEL PORTAFOGLIO");
    case Schermo::ListaClienti:
        return QStringLiteral("ELENCO CLIENTI");
    case Schermo::GesTipEC:
        // Ends in a colon and a space, and the placeholder shows it just so.
        return QStringLiteral("TIPO ELENCO PER: ");
    case Schermo::GesColon:
        return QStringLiteral("LAYOUT ELENCHI");
    case Schermo::frmPRT:
        return QStringLiteral("GESTIONE DELLE STAMPANTI");
    case Schermo::EleMovCl:
        return QStringLiteral("MOVIMENTI DEL MANDATO");
    case Schermo::EleCMProdotto:
        return QStringLiteral("COSTO MEDIO DEL PRODOTTO");
    case Schermo::SitCliente:
        return QStringLiteral("SIT. MANDATI");
    case Schermo::SitAnnua:
        return QStringLiteral("SITUAZIONE PER CLIENTE");
    case Schermo::SitCliSt:
        return QStringLiteral("SITUAZIONE PER CLIENTE MEMORIZZATA");
    case Schermo::ChkCli:
        return QStringLiteral("RICERCA CLIENTI");
    case Schermo::CopiaMan:
        return QStringLiteral("DUPLICA MANDATI");
    case Schermo::CopiaMov:
        return QStringLiteral("DUPLICA MOVIMENTI");
    case Schermo::EleAppun:
        return QStringLiteral("ELENCO APPUNTAMENTI");
    case Schermo::InsAzion:
        return QStringLiteral("INTERVENTI DEL CLIENTE");
    case Schermo::GesCliC:
        return QStringLiteral("GESTIONE ANAGRAFICA CLIENTI");
    case Schermo::EleMFee:
        return QStringLiteral("MANAGEMENT FEE");
    case Schermo::Pensioni:
        return QStringLiteral("FONDI PENSIONE");
    case Schermo::VarIndici:
        return QStringLiteral("VARIAZIONE INDICI");
    case Schermo::GesIndici:
        return QStringLiteral("INDICI DEI TITOLI");
    case Schermo::GesVisit:
        return QStringLiteral("VISITE DEL CLIENTE");
    case Schermo::EleVisit:
        return QStringLiteral("CLIENTI PER ULTIMA VISITA");
    case Schermo::GesTabel:
        return QStringLiteral("TABELLE");
    case Schermo::AggCateg:
        return QStringLiteral("VARIAZIONE CATEGORIE");
    case Schermo::GesCategorie:
        return QStringLiteral("GESTIONE CATEGORIE");
    case Schermo::GesLocalita:
        return QStringLiteral("Ricerca Localita'");
    // Both values fall through to the same title on purpose of the shared case, so changing the
    // text changes both screens.
    case Schermo::AggMovCl:
    case Schermo::GesMovim:
        return QStringLiteral("GESTIONE MOVIMENTI");
    case Schermo::NewMovim:
        return QStringLiteral("ELENCO MOVIMENTI");
    case Schermo::ChkMov:
        return QStringLiteral("RICERCA MOVIMENTI");
    case Schermo::GesProd:
        return QStringLiteral("GESTIONE PRODOTTI");
    case Schermo::GesCambi:
        return QStringLiteral("GESTIONE CAMBI");
    case Schermo::GesCaus:
        return QStringLiteral("GESTIONE CAUSALI");
    case Schermo::AggGruppi:
        return QStringLiteral("VARIAZIONE GRUPPI CATEGORIE");
    case Schermo::InsAssis:
        return QStringLiteral("VISITE PERIODICHE");
    case Schermo::Abbinamenti:
        return QStringLiteral("ABBINAMENTI PER LA VISITA");
    case Schermo::GesTeam:
        return QStringLiteral("GRUPPO DEL CLIENTE");
    case Schermo::CkDelCli:
        return QStringLiteral("Cancellazione clienti");
    case Schermo::GesGruppi:
        return QStringLiteral("GESTIONE GUPPI DI CATEGORIE");
    case Schermo::frmNivaro:
        return QStringLiteral("INFORMAZIONI SU NIVARO");
    case Schermo::GesMand:
        return QStringLiteral("GESTIONE MANDATI ED INTESTATARI");
    case Schermo::GesMand1:
        return QStringLiteral("GESTIONE CARATTERISTICHE DEI MANDATI");
    case Schermo::AggTpMan:
        return QStringLiteral("VARIAZIONE TIPOLOGIA MANDATI");
    case Schermo::GesTipiPac:
        return QStringLiteral("TIPI PAC");
    case Schermo::AggPerco:
        return QStringLiteral("GESTIONE PERCORSI DEI FONDI PENSIONE");
    case Schermo::AggCoint:
        return QStringLiteral("Aggiornamento rapido Intestatario");
    case Schermo::ProdExpo:
        return QStringLiteral("PRODOTTI DA ESPORTARE");
    case Schermo::MovxProd:
        return QStringLiteral("ELENCO CLIENTI E MOVIMENTI PER PRODOTTO");
    case Schermo::AggAzion:
        return QStringLiteral("VARIAZIONE INTERVENTI SUI CLIENTI");
    case Schermo::GesAzioni:
        return QStringLiteral("GESTIONE DEGLI INTERVENTI SUI CLIENTI");
    case Schermo::GAgenda:
        return QStringLiteral("Gestione degli Appuntamenti ai Clienti");
    case Schermo::AggNazioni:
        return QStringLiteral("GESTIONE DELLE NAZIONI");
    }
    return QString();
}

// A second registration for the same screen replaces the first, and an empty factory removes the
// entry. No empty function is stored this way, which is why crea can call what it finds without
// testing it.
void RegistroSchermi::registra(Schermo schermo, FabbricaSchermo fabbrica)
{
    if (fabbrica)
        m_fabbriche[schermo] = std::move(fabbrica);
    else
        m_fabbriche.erase(schermo);
}

// False means that crea would build the placeholder for this screen.
bool RegistroSchermi::registrato(Schermo schermo) const
{
    return m_fabbriche.count(schermo) != 0;
}

// Returns a new object that the caller must delete or leave to the Qt parent. MostraModale
// dereferences the result untested, so a registered factory has to return a screen, not null.
Schermata *RegistroSchermi::crea(Schermo schermo, QWidget *genitore) const
{
    const auto it = m_fabbriche.find(schermo);
    if (it != m_fabbriche.end()) return it->second(genitore);
    return new SchermoSegnaposto(schermo, genitore);
}

RegistroSchermi &Schermi()
{
    // Built on the first call and kept until the program ends, so code that runs during static
    // initialisation in another source file can already register with it.
    static RegistroSchermi registro;
    return registro;
}

// Blocks until the screen is closed. The screen lives only inside the inner block, so a reference
// that prepara keeps to it is dead once this returns.
void MostraModale(Schermo schermo, QWidget *genitore, const std::function<void(Schermata &)> &prepara)
{
    // Read before the screen exists, because showing it moves the focus. The QPointer covers a
    // control that is deleted while the screen is open.
    const QPointer<QWidget> fuoco = QApplication::focusWidget();
    {
        // The unique_ptr deletes the screen at the end of the block even if prepara or ShowModal
        // throws; a QObject deleted this way also leaves its parent's list of children, so the
        // parent does not delete it again.
        const std::unique_ptr<Schermata> s(Schermi().crea(schermo, genitore));
        // Runs after construction and before the screen is shown, the moment to fill in its input.
        // An empty function is allowed and skips the step.
        if (prepara) prepara(*s);
        forms::ShowModal(*s);
    }
    // Comes after the block, so the closed screen is already destroyed when the focus return is
    // queued.
    RestituisciFuoco(fuoco, genitore);
}

// Only queues the work and returns at once; the focus changes when the event loop next runs.
// Either pointer may be null: without a usable control the caller gets the focus, and without a
// caller nothing happens.
void RestituisciFuoco(QWidget *fuocoPrima, QWidget *genitore)
{
    // Both widgets are held through QPointer because they may be deleted between this call and the
    // timer.
    const QPointer<QWidget> fuoco = fuocoPrima;
    const QPointer<QWidget> chiamante = genitore;
    // A screen in the main window's MDI area does not get the focus back by itself when the modal
    // one closes, and its keys (F2, the arrows) would then reach the main window instead of it.
    // Once the caller has done what the return asks (it may hide and show its controls), the
    // control that had the focus gets it again, or else the caller itself.
    QTimer::singleShot(0, [fuoco, chiamante] {
        // Focus that has already gone somewhere is left alone, and so is a further modal screen
        // opened in the meantime, which must keep the keyboard.
        if (QApplication::focusWidget() || QApplication::activeModalWidget()) return;
        // A control that was hidden or disabled meanwhile cannot take the focus, so the caller's
        // window stands in for it.
        QWidget *torna = fuoco && fuoco->isVisible() && fuoco->isEnabled() ? fuoco.data() : chiamante.data();
        if (!torna || !torna->isVisible()) return;
        // Activation goes first because a widget in an inactive window gets the keyboard only once
        // that window becomes active.
        torna->activateWindow();
        torna->setFocus(Qt::OtherFocusReason);
    });
}

// Stands in for a screen without a factory, under the same name and title, so opening it still
// works and the user can leave it. The widgets are children of the dialog and are deleted with it.
SchermoSegnaposto::SchermoSegnaposto(Schermo schermo, QWidget *genitore)
    : Schermata(NomeSchermo(schermo), genitore), m_schermo(schermo)
{
    setWindowTitle(TitoloSchermo(schermo));
    impostaPiazzamento(Piazzamento::Libera);
    auto *colonna = new QVBoxLayout(this);
    auto *titolo = new QLabel(TitoloSchermo(schermo), this);
    // The title sits at the bottom of its half and the notice at the top of the other; with equal
    // stretch the two lines meet in the middle at any window height.
    titolo->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    colonna->addWidget(titolo, 1);
    auto *avviso = new QLabel(kTestoSegnaposto, this);
    // The object name lets code find this label with findChild, so it should stay as it is.
    avviso->setObjectName(QStringLiteral("lblNonDisponibile"));
    avviso->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    colonna->addWidget(avviso, 1);
    // Created without a parent; addLayout below makes it part of the column, which then owns it.
    // The stretch pushes the button to the right.
    auto *riga = new QHBoxLayout;
    riga->addStretch(1);
    auto *uscita = new QPushButton(QStringLiteral("&USCITA"), this);
    riga->addWidget(uscita);
    colonna->addLayout(riga);
    impostaBottoneUscita(uscita);
    // reject() closes the dialog with the Rejected result, so leaving the placeholder counts as a
    // cancel.
    connect(uscita, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace nivaro
