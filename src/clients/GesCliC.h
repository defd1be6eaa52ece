#pragma once
// The client record "GESTIONE ANAGRAFICHE": opened for a client (gCodCliente) it shows it; opened
// without one the user types a code, leaves the box empty for the next free code, or picks a client
// from the client search. Fifty boxes (38-49 the visit months), fixed pick lists, code-table and
// locality lookups, and the arrows walking the ring of boxes.
#include "clients/engine/ControlliCliente.h"
#include "clients/engine/SchedaCliente.h"
#include "data/ClienteSalvato.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QPointer>
#include <array>
#include <set>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace nivaro
{

class GesCliC : public Schermata
{
    Q_OBJECT
  public:
    explicit GesCliC(QWidget *parent = nullptr);
    ~GesCliC() override;

    clienti::StatoCliente stato() const { return m_stato; }
    // The box last entered.
    int campoCorrente() const { return m_campoCorrente; }
    // What the boxes, checks and labels show now.
    clienti::SchedaCliente scheda() const;

    std::array<QLineEdit *, clienti::kCaselleScheda> Txt{};
    std::array<QLabel *, clienti::kCaselleRecord> Etichetta{}; // nullptr where a box has none
    std::array<QListWidget *, 4> Lista{};
    std::array<QLabel *, 4> lbCliTab{};
    std::array<QPushButton *, 5> CmdI{};    // CONFERMA, USCITA, ELIMINA, ANNULLA, STAMPA
    std::array<QPushButton *, 13> cmdCau{}; // 1-12, under the month boxes
    QLabel *LabAbb = nullptr;
    QLabel *lbSolaLettura = nullptr; // shown while the record is opened for a given client
    QLabel *LbNote = nullptr;
    QComboBox *cmbEta = nullptr;
    QComboBox *cmbAzioni = nullptr;
    QCheckBox *chkChiuso = nullptr;
    QCheckBox *chkFinto = nullptr;
    QCheckBox *chkVovovu = nullptr;
    QGroupBox *frmVisite = nullptr;
    QPushButton *cmdVisite = nullptr;
    QPushButton *cmdAbbin = nullptr;
    QPushButton *cmdTeam = nullptr;
    QPushButton *cmdAzione = nullptr;
    QPushButton *cmdAppuntamenti = nullptr;

    // Month m (1-12) planned: its box is green.
    bool mesePianificato(int mese) const;

  protected:
    bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift) override;
    bool eventFilter(QObject *oggetto, QEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    void done(int risultato) override;

  private:
    void costruisci();
    void impostaTasti();
    // The description beside box 29 + i, in a smaller type when it would run under the buttons.
    void scriviDescrizione(int i, const QString &testo);
    void carica();
    void PulisciMaschera();
    void Attivazione();
    // The record's client in the boxes. `rileggiRiga`: the row a save expects is read again (a
    // client just loaded); false keeps the one the record holds (the boxes show it again).
    void MostraCliente(bool rileggiRiga = true);
    void MostraPulsanti(bool visibili);
    void impostaSolaLettura(bool sola);
    void mostraScheda(const clienti::SchedaCliente &s);
    void lasciaCodice();
    void nuovoCodice();
    // The record shown, the focus on `fuoco` (the box the user went to) or on the tax code.
    void mostraCaricato(QLineEdit *fuoco = nullptr);
    void RicercaCampo(int casella);
    void ricercaClienti();
    void RicercaLocalita(int casella);
    void ricercaTabella(int casella);
    void apriLista(int casella);
    void listaEntrata(int lista);
    void listaUscita(int lista);
    void casellaEntrata(int casella);
    void vaiA(int casella);
    bool raggiungibile(int casella) const;
    void annulla();
    void chiudiRicerca();
    void scriviBloccato(int casella, const QString &testo);
    // Checks, save, print (GesCliCConferma.cpp).
    clienti::ServiziControllo serviziControllo();
    void lasciaCasella(int casella);
    void SegnalaErrore(int errore);
    void conferma();
    // Every box's rule, then the save: what "&INSERISCI" and "&CONFERMA" run before the record
    // moves on. False when refused or not written (the user was told).
    bool controllaESalva();
    // Every screen the record opens writes for its client (a month's reasons, his visits,
    // pairing, group, interventions, appointments), and needs his row. A client not stored yet
    // (his record still being typed) is asked about first: Yes stores him as "&INSERISCI" stores
    // him, and the record stays on him, now stored. True when he is stored (before, or now) and
    // his row is still the one read; a client whose row is gone is told as deleted.
    bool memorizzatoPrima();
    // The record's client is still being typed: no row of his exists by design (a client shown
    // from his row, or the record opened for one, is stored even when his row was not found).
    bool nonMemorizzato() const;
    // Why the record's client is not the row `identita` it read: not yet stored, or deleted.
    QString clienteNonLetto(long long identita) const;
    void StampaCliente();
    void elimina();
    void continuazione(clienti::StatoCliente stato);
    // Visit plan and side buttons (GesCliCVisite.cpp).
    void costruisciVisite();
    void mostraPiano();
    void cliccaMese(int mese);
    // The record opened for a given client: the month's letter of the plan written with its
    // visits (`lette` deleted when unplanned); false when nothing was (the user was told).
    bool scriviMese(int mese, bool pianificato, const std::set<QString> &lette,
                    std::set<QString> *nuove = nullptr);
    // The month's reasons screen; false when it did not open (a new client left unstored).
    bool cmdCauClick(int mese);
    void coloraMese(int mese, bool pianificato);
    QString pianoDaiMesi(bool perSalvare) const;
    // The linked screens of the side buttons, each run once memorizzatoPrima lets it.
    void apriCollegato(void (GesCliC::*apri)());
    // Back from them the record is not read again: typed work stays in its boxes, with nothing
    // to ask, and the current-client record goes back to `prima` (a screen may have read the
    // code's header into it).
    void schermoCollegato(Schermo schermo);
    void interventi();
    void appuntamenti();
    void abbinamento();
    void gruppo();
    void visite();

    // What a save expects to find: the row as shown, or a new client's free or typed code.
    void leggiRigaMostrata();
    void aggiornaRigaLetta(const QStringList &colonne);
    bool salva();
    // The namesakes' question of the name box, also asked by a save that meets a namesake stored
    // since: true on Yes.
    bool chiediOmonimi(const QString &messaggio);

    clienti::StatoCliente m_stato = clienti::StatoCliente::Vuoto;
    clienti::AttesaSalvataggio m_attesa = clienti::AttesaSalvataggio::Riga;
    clienti::RigaCliente m_rigaLetta;
    // The boxes as the stored row filled them: a save checks only those typed or changed since.
    std::optional<clienti::SchedaCliente> m_schedaLetta;
    // The namesakes the name box's check found and the user accepted, for the name it checked.
    std::optional<clienti::OmonimiVisti> m_omonimiVisti;
    std::int32_t m_codiceIniziale = 0;
    int m_campoCorrente = 0;
    bool m_listaAperta = false;
    int m_campoLista = 0;
    bool m_bloccaModifiche = false;
    bool m_solaLettura = false;
    bool m_attivata = false;
    bool m_clientiAperti = false;
    bool m_chiusa = false;
    // The month being planned while its client is stored first: in his stored plan, its box still
    // grey until he is.
    int m_meseDaPianificare = 0;
    // Errors shown so far: a step that lets the box left be checked first sees whether it refused.
    int m_erroriSegnalati = 0;
    QPointer<Schermata> m_ricerca; // the client search, kept hidden while it browses for this screen
};

} // namespace nivaro
