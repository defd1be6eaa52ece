// The planner's pop-up menu and what its entries do to the held appointment: delete, move, copy,
// paste, a new one, a periodic visit taken, the state, and the day remembered.
#include "agenda/GAgenda.h"
#include "agenda/engine/AppuntamentoCorrente.h"
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/ControlliAppuntamento.h"
#include "agenda/engine/OperazioniAgenda.h"
#include "agenda/engine/PannelloAppuntamento.h"
#include "common/Date.h"
#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/DataGrid.h"
#include "platform/shell/Launcher.h"
#include "platform/shell/System.h"
#include "platform/vb/Date.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>

namespace nivaro
{

namespace
{

void Sfondo(QLabel *etichetta, const QColor &colore)
{
    etichetta->setAutoFillBackground(true);
    QPalette p = etichetta->palette();
    p.setColor(QPalette::Window, colore);
    etichetta->setPalette(p);
}

} // namespace

void GAgenda::costruisciMenu()
{
    if (!MuA_Base) {
        MuA_Base = new QMenu(QStringLiteral("Base"), this);
        MuA_Base->setObjectName(QStringLiteral("MuA_Base"));
    }
    MuA_Base->clear();
    Mua_Stato.clear();
    const auto voce = [this](const char *nome, const QString &testo, auto azione) {
        QAction *a = MuA_Base->addAction(testo);
        a->setObjectName(QString::fromLatin1(nome));
        connect(a, &QAction::triggered, this, azione);
        return a;
    };
    MuA_Elimina = voce("MuA_Elimina", QStringLiteral("&Elimina"), [this] { elimina(); });
    MuA_Sposta = voce("MuA_Sposta", QStringLiteral("&Sposta"), [this] { iniziaTaglio(IncollaSposta); });
    MuA_Copia = voce("MuA_Copia", QStringLiteral("&Copia"), [this] { iniziaTaglio(IncollaCopia); });
    MuA_Genera = voce("MuA_Genera", QStringLiteral("&Genera"), [this] {
        NuovoAppuntamento();
        m_modoIncolla = IncollaNessuno;
        ImpostaMenu();
    });
    MuA_Incolla = voce("MuA_Incolla", QStringLiteral("&Incolla"), [this] { incolla(); });
    MuA_Modifica = voce("MuA_Modifica", QStringLiteral("&Modifica"), [this] { ModificaAppuntamento(); });
    m_separatoriStato[0] = MuA_Base->addSeparator();
    for (int i = 0; i < cmbStato->count(); ++i) {
        const QString testo = cmbStato->itemText(i);
        QAction *a =
            voce("Mua_Stato", QLatin1Char('&') + testo, [this, testo] { cambiaStato(testo.left(1)); });
        a->setCheckable(true);
        Mua_Stato.push_back(a);
    }
    m_separatoriStato[1] = MuA_Base->addSeparator();
    MuA_Memorizza = voce("MuA_Memorizza", QStringLiteral("&Memorizza data"), [this] { memorizzaData(); });
    MuA_Base->addSeparator();
    MuA_Chiudi = voce("MuA_Chiudi", QStringLiteral("Chiudi Menu"), [] {});
}

void GAgenda::vociMenu(bool appuntamento)
{
    const bool libero = m_modoIncolla == IncollaNessuno;
    for (QAction *a : {MuA_Elimina, MuA_Sposta, MuA_Copia, m_separatoriStato[0], m_separatoriStato[1]})
        a->setVisible(libero && appuntamento);
    for (QAction *a : Mua_Stato) {
        a->setVisible(libero && appuntamento);
        // The held state ticked.
        a->setChecked(appuntamento && a->text().mid(1, 1) == m_corrente.dati.stato.trimmed());
    }
    MuA_Genera->setVisible(libero);
    MuA_Incolla->setVisible(!libero);
}

QString GAgenda::oraDiLavoro() const
{
    // The time of the pressed row, which keeps an off-half-hour start; else the hour list's.
    return m_corrente.ora.isEmpty() ? cmbOre->currentText() : m_corrente.ora;
}

void GAgenda::elimina()
{
    if (m_corrente.vuoto()) return;
    if (forms::MsgBox(QStringLiteral("Confermi la cancellazione dell'appuntamento"),
                      forms::vbYesNo + forms::vbQuestion, QStringLiteral("CANCELLAZIONE")) != forms::vbYes)
        return;
    const EsitoScrittura esito = m_archivio.seComeLetto(
        m_corrente.dati, [&] { return EliminaAppuntamento(m_archivio, m_corrente.dati.chiave()); });
    if (esito.conflitto != Conflitto::Nessuno) return avvisaConflitto(esito);
    if (!esito) MostraErroreScrittura(esito);
    gDatiModificati = 1;
    PulisciAppuntamento();
    AggiornaAgenda();
}

void GAgenda::iniziaTaglio(int modo)
{
    if (m_corrente.vuoto()) return;
    if (modo == IncollaSposta) {
        bool segnato = false;
        const EsitoScrittura esito = m_archivio.seComeLetto(m_corrente.dati, [&] {
            EsitoScrittura e;
            segnato = SegnaInSpostamento(m_archivio, m_corrente.dati, &e);
            return e;
        });
        if (esito.conflitto != Conflitto::Nessuno) return avvisaConflitto(esito);
        if (!segnato) {
            if (!esito) MostraErroreScrittura(esito);
            return;
        }
    }
    LeggiTestataCliente(m_corrente.dati.cliente);
    // The client whose name the pending paste shows, by his row: the paste writes under him only.
    m_corrente.dati.identitaCliente = IdentitaCliente(gDbDati, m_corrente.dati.cliente);
    lbModo->setText(modo == IncollaSposta ? QStringLiteral("Sposta") : QStringLiteral("Copia"));
    lbCut->setText(TestoTaglio(m_corrente.dati.data, vb::RTrim(gCliRagsoc.text()), m_corrente.dati.note));
    Sfondo(lbCut, ColoreVb(modo == IncollaSposta ? 0xC0E0FF : 0xC0FFC0));
    m_modoIncolla = modo;
    ImpostaMenu();
    // The row being moved shows its "#".
    if (modo == IncollaSposta) AggiornaAgenda();
}

void GAgenda::prendiPeriodico()
{
    // Only a periodic visit pressed in its pane: the template of a month of 1900.
    if (m_corrente.vuoto() || !EModello(m_corrente.dati.data) || m_modoIncolla != IncollaNessuno) return;
    const vb::Date mostrato(static_cast<double>(giornoMostrato()));
    m_corrente.dati.anno = AnnoBreve(vb::Year(mostrato));
    // The pane showed the template live and not yet generated this year. Read before the look
    // below: a change between the two is met by one of them, one after by the paste.
    const ChiaveAppuntamento chiave = m_corrente.dati.chiave();
    RecordLetto preso = m_archivio.leggiModello(chiave).letto;
    const std::optional<Appuntamento> modello = m_archivio.trova(chiave);
    EsitoScrittura cambiato;
    if (!modello || modello->cancellatoS())
        cambiato.conflitto = Conflitto::Cancellato;
    else if (modello->anno == m_corrente.dati.anno)
        cambiato.conflitto = Conflitto::Cambiato;
    cambiato.proprio = cambiato.conflitto != Conflitto::Nessuno && m_archivio.cambioProprio(chiave);
    if (cambiato.conflitto != Conflitto::Nessuno) return avvisaConflitto(cambiato);
    m_modelloPreso = std::move(preso);
    LeggiTestataCliente(m_corrente.dati.cliente);
    lbModo->setText(QStringLiteral("Genera"));
    lbCut->setText(NomeMese(MeseModello(m_corrente.dati.data)) + QStringLiteral(" - ") +
                   vb::RTrim(gCliRagsoc.text()).trimmed() + QStringLiteral(" - ") + m_corrente.dati.note);
    Sfondo(lbCut, gColoreFocus);
    m_modoIncolla = IncollaCopia;
    ImpostaMenu();
}

void GAgenda::incolla()
{
    if (m_modoIncolla == IncollaNessuno || m_corrente.vuoto()) return;
    if (!GiornoAppuntamento(giornoMostrato())) {
        // The paste stays pending for another day.
        forms::MsgBox(MessaggioErroreAppuntamento(kErroreAnnoAgenda), forms::vbCritical + forms::vbOKOnly,
                      shell::programName().toUpper() + QStringLiteral(" -ERRORE N. ") +
                          QString::number(kErroreAnnoAgenda));
        return;
    }
    const QString ora = oraDiLavoro();
    const double destinazione =
        DataOraAppuntamento(giornoMostrato(), ora.left(2).toInt(), ora.mid(3, 2).toInt());
    if (m_modoIncolla == IncollaCopia) {
        // The copy would land on an appointment the client already has (itself, on its own slot):
        // nothing to write, and the user is told so; the copy stays pending for another slot.
        const std::optional<Appuntamento> occupato =
            m_archivio.trova({m_corrente.dati.cliente, destinazione, m_corrente.dati.azione});
        if (occupato && !occupato->cancellatoS()) {
            forms::MsgBox(QStringLiteral("IL CLIENTE HA GIA' QUESTO INTERVENTO A QUEST'ORA\n"
                                         "SCEGLIERE UN ALTRO GIORNO O UN'ALTRA ORA PER LA COPIA"),
                          forms::vbExclamation, QStringLiteral("COPIA APPUNTAMENTO"));
            return;
        }
    }
    // A move takes the row away from where it was marked "#": it must still be as marked.
    Appuntamento sorgente = m_corrente.dati;
    sorgente.stato = kStatoInSpostamento;
    const auto scrivi = [&] {
        return Incolla(m_archivio, m_corrente.dati, m_modoIncolla, destinazione, m_modelloPreso);
    };
    const EsitoScrittura esito =
        m_modoIncolla == IncollaSposta ? m_archivio.seComeLetto(sorgente, scrivi) : scrivi();
    if (esito.conflitto != Conflitto::Nessuno) {
        // The row keeps the other operator's values and gets its state back.
        RiscriviAppuntamento(m_archivio, m_corrente);
        return avvisaConflitto(esito);
    }
    if (!esito) {
        // Nothing changed: the paste stays pending.
        MostraErroreScrittura(esito);
        return;
    }
    LeggiTestataCliente(m_corrente.dati.cliente);
    gDatiModificati = 1;
    PulisciAppuntamento();
    AggiornaAgenda();
}

void GAgenda::cambiaStato(const QString &stato)
{
    if (m_corrente.vuoto()) return;
    bool cambiato = false;
    const EsitoScrittura esito = m_archivio.seComeLetto(m_corrente.dati, [&] {
        EsitoScrittura e;
        cambiato = CambiaStato(m_archivio, m_corrente.dati, stato, &e);
        return e;
    });
    if (esito.conflitto != Conflitto::Nessuno) return avvisaConflitto(esito);
    if (!cambiato) {
        if (!esito) MostraErroreScrittura(esito);
        return;
    }
    m_corrente.dati.stato = stato;
    gDatiModificati = 1;
    AggiornaAgenda();
}

void GAgenda::avvisaConflitto(const EsitoScrittura &esito)
{
    nivaro::MostraAvviso(AvvisoConflitto(esito.conflitto, QStringLiteral("NESSUNA MODIFICA SALVATA"),
                                         vb::vbOKOnly + vb::vbExclamation, esito.proprio));
    if (pctGest->isVisible()) MostraGestione(false);
    PulisciAppuntamento();
    AggiornaAgenda();
}

void GAgenda::memorizzaData()
{
    QStringList voci;
    for (int i = 0; i < cmbDate->count(); ++i)
        voci << cmbDate->itemText(i);
    const int indice = MemorizzaData(voci, TestoData());
    m_inCaricamento = true;
    cmbDate->clear();
    cmbDate->addItems(voci);
    cmbDate->setCurrentIndex(indice);
    m_inCaricamento = false;
    cmbDate->setVisible(!pctGest->isVisible());
}

void GAgenda::scegliDocumento()
{
    QFileDialog dialogo(this, QStringLiteral("Documento abbinato all'appuntamento"));
    dialogo.setObjectName(QStringLiteral("CommonDialog1"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    // Cancelled: the document stays as it was.
    if (forms::ShowModal(dialogo) != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return;
    lbDocumento->setText(dialogo.selectedFiles().constFirst().trimmed());
}

void GAgenda::apriDocumento()
{
    const QString percorso = lbDocumento->text().trimmed();
    if (percorso.isEmpty()) return;
    const QFileInfo info(percorso);
    const QString titolo = QStringLiteral("ERRORE IN ESECUZIONE DI '") + percorso + QLatin1Char('\'');
    if (!info.isFile()) {
        forms::MsgBox(QStringLiteral("DOCUMENTO NON TROVATO  '") + percorso + QStringLiteral("' "),
                      forms::vbCritical + forms::vbOKOnly, titolo);
        return;
    }
    const auto nonEseguito = [percorso, titolo] {
        forms::MsgBox(QStringLiteral("ERRORE DI ESECUZIONE DEL PROGRAMMA  '") + percorso +
                          QStringLiteral("' "),
                      forms::vbCritical + forms::vbOKOnly, titolo);
    };
    bool avviato = false;
    if (info.isExecutable()) {
        // A program attached as a document runs only when the user says so.
        if (forms::MsgBox(QStringLiteral("Il documento  '") + percorso +
                              QStringLiteral("'  e' un programma: lo avvio?"),
                          forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2,
                          QStringLiteral("DOCUMENTO")) != forms::vbYes)
            return;
        avviato = shell::launcher().start(info.absoluteFilePath(), {}, info.absolutePath()) != 0;
    } else {
        // The opener may say later that nothing opened the document: the same message then.
        avviato = shell::launcher().openDocument(info.absoluteFilePath(), nonEseguito);
    }
    if (!avviato) nonEseguito();
}

} // namespace nivaro
