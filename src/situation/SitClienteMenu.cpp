// The client situation's menus: the tree and its keys, which items are offered for the client
// shown, and what each one opens or does.
#include "situation/SitCliente.h"

#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "platform/forms/Dialogs.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "reports/EspMonB.h"
#include "situation/EspMarry.h"
#include "situation/PannelliMandato.h"
#include "situation/PassaggiSitCliente.h"
#include "situation/PosizioniCliente.h"
#include "situation/Spicchi.h"
#include "situation/engine/Interventi.h"
#include "ui/FileCliente.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"
#include "ui/Posizionamento.h"
#include "ui/ProgrammiEsterni.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiAccesso.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>
#include <cmath>

namespace nivaro
{

namespace
{

// The group number at the start of the extended name; 0 when it starts with no number.
std::int32_t numeroGruppo(const QString &ragsocEstesa)
{
    // Only the digits that open the trimmed name count: "12 ROSSI" gives 12, "ROSSI 12" gives 0.
    const QString testo = vb::Trim(ragsocEstesa);
    int cifre = 0;
    // Stopping at nine digits keeps the value within a 32-bit integer, as 999999999 still fits. A
    // longer run is cut, not refused: "1234567890" gives 123456789.
    while (cifre < testo.size() && testo.at(cifre).isDigit() && cifre < 9)
        ++cifre;
    // An empty name or one opening with a letter gives 0, and so does a name opening with "0 ".
    // ImpostaMenuCliente treats 0 as no group.
    return cifre == 0 ? 0 : testo.left(cifre).toInt();
}

} // namespace

// Binds an entry to its action behind a test for open panels. The test runs when the entry fires,
// not when it is bound, so it holds for menu clicks and shortcut keys alike. The screen is the
// connection's context object, so the stored action is dropped with the screen and cannot run
// after it.
void SitCliente::connettiVoce(QAction *voce, std::function<void()> azione)
{
    connect(voce, &QAction::triggered, this, [this, azione = std::move(azione)] {
        // An open panel keeps the menus and their keys waiting.
        if (pannelloAperto()) return;
        azione();
    });
}

// Builds the menu tree in the order it is displayed, then binds the handlers. The bar in menu must
// already exist, since the first entry is added to it, and this has to run before
// ImpostaMenuCliente, which uses the entries without testing them for null. The screen is the
// parent of the entries and submenus, so it owns them; a menu merely lists what was added to it.
void SitCliente::costruisciMenu()
{
    // The target is a plain QWidget because the same helper adds to the bar, to its submenus and
    // to the popup. An omitted key is an empty sequence, and the entry then gets no shortcut.
    auto voce = [this](QWidget *dove, const QString &nome, const QString &testo,
                       const QKeySequence &tasto = {}) {
        auto *a = new QAction(testo, this);
        a->setObjectName(nome);
        if (!tasto.isEmpty()) {
            a->setShortcut(tasto);
            // The key works wherever the focus is inside this window, and not from other windows.
            a->setShortcutContext(Qt::WindowShortcut);
        }
        dove->addAction(a);
        return a;
    };
    auto sottomenu = [this](QWidget *dove, const QString &nome, const QString &testo) {
        auto *m = new QMenu(testo, this);
        m->setObjectName(nome);
        // The menu's own action carries the name too, because that action is what sits in the
        // parent menu and what ImpostaMenuCliente shows or hides.
        m->menuAction()->setObjectName(nome);
        dove->addAction(m->menuAction());
        return m;
    };
    Msc_end = voce(menu, QStringLiteral("Msc_end"), QStringLiteral("&Uscita"));
    Msc_scheda = voce(menu, QStringLiteral("Msc_scheda"), QStringLiteral("S&cheda"));
    MuSchXls = voce(menu, QStringLiteral("MuSchXls"), QStringLiteral("&Foglio"));
    MuEspSaldi = voce(menu, QStringLiteral("MuEspSaldi"), QStringLiteral("&Esporta"));
    Mus_Storia = sottomenu(menu, QStringLiteral("Mus_Storia"), QStringLiteral("S&torico..."));
    Msc_Memo = voce(Mus_Storia, QStringLiteral("Msc_Memo"), QStringLiteral("&Memorizza"));
    Msc_Call = voce(Mus_Storia, QStringLiteral("Msc_Call"), QStringLiteral("&Richiama"));
    Msc_Stampe = sottomenu(menu, QStringLiteral("Msc_Stampe"), QStringLiteral("&Stampe..."));
    // Positions matter here: ImpostaMenuCliente picks entries by index, counting from 0, while
    // captions and object names count from 1. Msc_Stampa[6] is therefore "&7) Stampa
    // Buoni/Cattivi", named Msc_Stampa7. Indexes 0 to 2 are the statements and 3 to 5 the movement
    // details, both in the order client, matched, group. Moving a caption means changing the
    // indexes there as well.
    const std::array<const char *, 10> stampe{
        "&1) Estratto conto Cliente",    "&2) Estratto conto Abbinati",
        "&3) Estratto conto Gruppo",     "&4) Dettaglio movim. Cliente",
        "&5) Dettaglio movim. Abbinati", "&6) Dettaglio movim. Gruppo",
        "&7) Stampa Buoni/Cattivi",      "&8) Stampa Mandati e prodotti",
        "&9) Esporta su Excel",          "&I) Interessi Medi"};
    for (std::size_t i = 0; i < stampe.size(); ++i) {
        Msc_Stampa[i] =
            voce(Msc_Stampe, QStringLiteral("Msc_Stampa%1").arg(i + 1), QString::fromLatin1(stampe[i]));
        // Separators fall after captions 3, 6, 8 and 9, which closes the two groups of three and
        // leaves "&I" on its own at the end.
        if (i == 2 || i == 5 || i == 7 || i == 8) Msc_Stampe->addSeparator();
    }
    Msc_utility = sottomenu(menu, QStringLiteral("Msc_utility"), QStringLiteral("&Varie..."));
    Msc_team = voce(Msc_utility, QStringLiteral("Msc_team"), QStringLiteral("&Componenti del Gruppo"));
    Msc_abbin = voce(Msc_utility, QStringLiteral("Msc_abbin"), QStringLiteral("&Elenco abbinati per visita"));
    Msc_utility->addSeparator();
    Msc_CopiaMand =
        voce(Msc_utility, QStringLiteral("Msc_CopiaMand"), QStringLiteral("&Duplica Mandati x Saldo"));
    Msc_CopiaMandInv =
        voce(Msc_utility, QStringLiteral("Msc_CopiaMandInv"), QStringLiteral("&Duplica Mandati x Investito"));
    Msc_CopiaMov = voce(Msc_utility, QStringLiteral("Msc_CopiaMov"), QStringLiteral("&Duplica Movimenti"));
    Msc_utility->addSeparator();
    Msc_chkPort = voce(Msc_utility, QStringLiteral("Msc_chkPort"),
                       QStringLiteral("&Controllo personalizz. portaf."), QKeySequence(Qt::Key_F3));
    Msc_Visita = voce(Msc_utility, QStringLiteral("Msc_Visita"), QStringLiteral("Imposta &Visita"),
                      QKeySequence(Qt::Key_F5));
    Msc_Appuntamento = voce(Msc_utility, QStringLiteral("Msc_Appuntamento"),
                            QStringLiteral("Imposta &Appuntamento"), QKeySequence(Qt::Key_F6));
    Msc_Moneta = voce(Msc_utility, QStringLiteral("Msc_Moneta"), QStringLiteral("&Lire/Euro"),
                      QKeySequence(Qt::Key_F7));
    Msc_Azione = voce(Msc_utility, QStringLiteral("Msc_Azione"), QStringLiteral("Imposta &Intervento"),
                      QKeySequence(Qt::Key_F8));
    Msc_gesCli = voce(Msc_utility, QStringLiteral("Msc_gesCli"), QStringLiteral("&Gestione Anagrafica"),
                      QKeySequence(Qt::Key_F9));
    Mu_Mfee = voce(Msc_utility, QStringLiteral("Mu_Mfee"), QStringLiteral("&Management Fee"),
                   QKeySequence(Qt::Key_F11));
    Msc_SitAnnua = voce(Msc_utility, QStringLiteral("Msc_SitAnnua"), QStringLiteral("&Rendimento % annuo"),
                        QKeySequence(Qt::Key_F12));
    Msc_Pensione = voce(Msc_utility, QStringLiteral("Msc_Pensione"), QStringLiteral("&Fondi Pensione"));
    Msc_utility->addSeparator();
    Mu_torta = voce(Msc_utility, QStringLiteral("Mu_torta"), QStringLiteral("&Torte"),
                    QKeySequence(Qt::CTRL | Qt::Key_F1));
    Mu_tortaXls = voce(Msc_utility, QStringLiteral("Mu_tortaXls"), QStringLiteral("&Torte su Excel"),
                       QKeySequence(Qt::CTRL | Qt::Key_F2));
    Mu_ripRischio = voce(Msc_utility, QStringLiteral("Mu_ripRischio"),
                         QStringLiteral("&Ripartizione rischio"), QKeySequence(Qt::CTRL | Qt::Key_F3));
    Mu_VarInd = voce(Msc_utility, QStringLiteral("Mu_VarInd"), QStringLiteral("&Variazione Indici"),
                     QKeySequence(Qt::CTRL | Qt::Key_F4));
    Msi_base = sottomenu(menu, QStringLiteral("Msi_base"), QStringLiteral("&Impostazioni..."));
    Msc_TipoEC = voce(Msi_base, QStringLiteral("Msc_TipoEC"), QStringLiteral("&Tipo Elenco"));
    Msc_layout = voce(Msi_base, QStringLiteral("Msc_layout"), QStringLiteral("&Layout della griglia"));
    Msc_indTt = voce(Msi_base, QStringLiteral("Msc_indTt"), QStringLiteral("&Indici dei Titoli"));
    Msi_base->addSeparator();
    Mui_prt = voce(Msi_base, QStringLiteral("Mui_prt"), QStringLiteral("&Stampante"));

    // This menu belongs to the screen but hangs from no entry of the bar, so disabling the bar in
    // AggiornaBlocco does not disable it.
    Mp_popup = new QMenu(QStringLiteral("Note"), this);
    Mp_popup->setObjectName(QStringLiteral("Mp_popup"));
    Mp_note = voce(Mp_popup, QStringLiteral("Mp_note"), QStringLiteral("&Note"));
    Mp_NumeroCC = voce(Mp_popup, QStringLiteral("Mp_NumeroCC"), QStringLiteral("&Numero C/C"));
    Mu_Liquida = voce(Mp_popup, QStringLiteral("Mu_Liquida"), QStringLiteral("&Liquidaz. totale"));
    Mp_Close = voce(Mp_popup, QStringLiteral("Mp_Close"), QStringLiteral("&Chiudi mandato"));
    Mp_Das = voce(Mp_popup, QStringLiteral("Mp_Das"), QStringLiteral("&DAS"));
    // Qt flips the tick of a checkable entry before it emits triggered, so a handler already sees
    // the new state.
    Mp_Das->setCheckable(true);
    Mp_popup->addSeparator();
    Mp_end = voce(Mp_popup, QStringLiteral("Mp_end"), QStringLiteral("&Chiudi menu"));

    connettiVoce(Msc_end, [this] { CmdRp_Click(); });
    // "&Uscita" and "&USCITA" leave alike: their shared letter leaves at once.
    StessaAzione(Msc_end, CmdRp);
    connettiVoce(Msc_scheda, [this] { Msc_scheda_Click(); });
    connettiVoce(Msc_Call, [this] { Msc_Call_Click(); });
    connettiVoce(Msc_team, [this] { Msc_team_Click(); });
    connettiVoce(Msc_abbin, [this] { Msc_abbin_Click(); });
    // The two duplicate entries share one handler. The number, 0 for "x Saldo" and 1 for "x
    // Investito", travels unchanged into PassaggioCopiaMandati::modo.
    connettiVoce(Msc_CopiaMand, [this] { Msc_CopiaMand_Click(0); });
    connettiVoce(Msc_CopiaMandInv, [this] { Msc_CopiaMand_Click(1); });
    connettiVoce(Msc_CopiaMov, [this] { Msc_CopiaMov_Click(); });
    connettiVoce(Msc_chkPort, [this] { ControlloPersonalizzazione(); });
    connettiVoce(Msc_Visita, [this] { Msc_Visita_Click(); });
    connettiVoce(Msc_Appuntamento, [this] { Msc_Appuntamento_Click(); });
    connettiVoce(Msc_Moneta, [this] { Msc_Moneta_Click(); });
    connettiVoce(Msc_Azione, [this] { Msc_Azione_Click(); });
    connettiVoce(Msc_gesCli, [this] { Msc_gesCli_Click(); });
    connettiVoce(Mu_Mfee, [this] { Mu_Mfee_Click(); });
    connettiVoce(Msc_SitAnnua, [this] { Msc_SitAnnua_Click(); });
    connettiVoce(Msc_Pensione, [this] { Msc_Pensione_Click(); });
    connettiVoce(Mu_VarInd, [this] { Mu_VarInd_Click(); });
    connettiVoce(Msc_TipoEC, [this] { Msc_TipoEC_Click(); });
    connettiVoce(Msc_indTt, [this] { Msc_indTt_Click(); });
    connettiVoce(Msc_layout, [this] { Msc_layout_Click(); });
}

// ---- Menus ----

bool SitCliente::pannelloAperto() const
{
    // isHidden looks at the panel's own state, where isVisible would also depend on its parents: a
    // panel left open still counts while the whole window is hidden. Null pointers are skipped,
    // and pctVitariv does not block the menus even when it is shown.
    for (const QWidget *p :
         std::initializer_list<const QWidget *>{pctStampe, pctExcel, pctMemo, pctRipRisc, pctTorta,
                                                pctVitariv, pctNoteMand, pctNumeCC, pctLiquida, pctSquad})
        if (p && !p->isHidden() && p != pctVitariv) return true;
    return false;
}

// Takes the state of the panels at the moment of the call, so it must be called again after a
// panel opens or closes. If the bar lags behind, connettiVoce still refuses the entry when it
// fires.
void SitCliente::AggiornaBlocco()
{
    if (menu) menu->setEnabled(!pannelloAperto());
}

// Decides what the menus offer from the current client's globals and from the outcome of the last
// valuation, which is why ValutaMandati calls it once the engine has finished. It also fills the
// group and matching labels and the list behind cmdSquad. AggiornaSituazione reads those two
// labels back as numbers, so it has to run after this method.
void SitCliente::ImpostaMenuCliente()
{
    // ValutaMandati has already handed this code to the engine as its squad filter by the time it
    // gets here. Clearing it means a later rebuild runs unfiltered unless the code is set again.
    gCodSquadra = 0;
    LbAbbin->clear();
    lbTeam->clear();
    // With no client the entries that need one disappear and the query below is not run. Entries
    // missing from this list, such as Msc_end, keep their state.
    if (gCodCliente <= 0) {
        cmdSquad->hide();
        cmdEspSaldi->hide();
        for (QAction *a : {Msc_Pensione, Msc_Stampa[6], Msc_chkPort, Msc_Stampa[1], Msc_Stampa[4], Msc_abbin,
                           Msc_Stampa[2], Msc_Stampa[5], Msc_team, Msc_Stampa[0], Msc_Stampa[3], Msc_SitAnnua,
                           MuEspSaldi, MuSchXls, Msc_scheda, Mus_Storia->menuAction(),
                           Msc_utility->menuAction(), Msc_Stampa[7], Msc_TipoEC})
            a->setVisible(false);
        return;
    }
    for (QAction *a : {Msc_TipoEC, Msc_Pensione, Msc_chkPort, Msc_scheda, Mus_Storia->menuAction(),
                       Msc_utility->menuAction(), Msc_Stampa[7]})
        a->setVisible(true);
    Msc_Stampa[6]->setVisible(m_s.mostraBuoniCattivi);
    const bool esporta = m_s.espSaldiAttivo == QLatin1Char('S');
    MuEspSaldi->setVisible(esporta);
    MuSchXls->setVisible(esporta);
    cmdEspSaldi->setVisible(esporta);
    // These three need figures. mValutato is lowered when a valuation starts and raised from the
    // engine's answer, so after a database error they stay hidden.
    for (QAction *a : {Msc_SitAnnua, Msc_Stampa[0], Msc_Stampa[3]})
        a->setVisible(m_sit.mValutato);

    // The number serves only as a test here: "12 ROSSI" offers the three group entries, "ROSSI"
    // hides them. The label receives the whole trimmed name, number included.
    const bool gruppo = numeroGruppo(gCliRagsocEstesa.text()) > 0;
    if (gruppo) {
        Msc_Stampe->menuAction()->setVisible(true);
        lbTeam->setText(vb::Trim(gCliRagsocEstesa.text()));
    }
    for (QAction *a : {Msc_Stampa[2], Msc_Stampa[5], Msc_team})
        a->setVisible(gruppo);
    // A matching number below 1 means the client is matched with nobody: the three entries go and
    // the label stays blank, as cleared above.
    const bool abbinato = gCliAbbinamento >= 1;
    for (QAction *a : {Msc_Stampa[1], Msc_Stampa[4], Msc_abbin})
        a->setVisible(abbinato);
    if (abbinato) LbAbbin->setText(QString::number(gCliAbbinamento));

    // Emptied before the query, so after a failed read the list cannot show the holders of the
    // previous client.
    ListSquad->clear();
    try {
        // Reads from the inside out: mandates with more than one holder row, then those among them
        // held by this client, then every holder of those. Say mandate 7 belongs to clients 100
        // and 200, and mandate 9 to 100 alone. For client 100 the list gets 100 and 200; mandate 9
        // adds nothing. The client is listed along with the others, and DISTINCT keeps a person
        // sharing several mandates from appearing once for each.
        dao::Recordset rs = gDbDati.openRecordset(
            QStringLiteral("SELECT DISTINCT CoCliente, CliRagsoc FROM Cointestatari INNER JOIN Clienti ON "
                           "Cointestatari.CoCliente = Clienti.CliCodice WHERE (Cointestatari.CoMandato) IN "
                           "(SELECT CoMandato FROM Cointestatari WHERE (Cointestatari.CoCliente = ? AND "
                           "Cointestatari.CoMandato IN (SELECT CoMandato FROM Cointestatari GROUP BY "
                           "Cointestatari.CoMandato HAVING (Count(Cointestatari.CoMandato) > 1))))"),
            dao::RecordsetType::Snapshot, {dao::Value(gCodCliente)});
        for (; !rs.eof(); rs.moveNext()) {
            auto *riga = new QListWidgetItem(AllineaDestra(vb::Trim(campi::testo(rs.field(0))), 6) +
                                                 QStringLiteral(" - ") + campi::testo(rs.field(1)),
                                             ListSquad);
            // The bare code is stored beside the text, so whoever picks a row need not parse it
            // out of the padded caption.
            riga->setData(PannelloSquadra::kRuoloCodice, int(campi::numero(rs.field(0))));
        }
        rs.close();
    } catch (const vb::Error &e) {
        mostraErroreDb(e);
    }
    // The button follows the rows actually read: none, whether from an empty result or an early
    // error, hides it.
    cmdSquad->setVisible(ListSquad->count() > 0);
}

void SitCliente::ControlloPersonalizzazione()
{
    AvviaControlloPersonalizzazione(*this, gCodCliente);
}

void SitCliente::MostraMarriage()
{
    // Once per fill: the fill clears the flag when it starts.
    if (m_s.trovatoMarriage) return;
    // Raised before the dialog opens, because a modal dialog keeps processing events: a second
    // call arriving meanwhile returns at once and does not stack another notice.
    m_s.trovatoMarriage = true;
    // The bold red name outlasts the dialog. EstraiMovimenti takes it off when the next extraction
    // starts.
    QFont f = Txt[2]->font();
    f.setBold(true);
    Txt[2]->setFont(f);
    Txt[2]->setStyleSheet(QStringLiteral("color: red;"));
    EspMarry avviso(this, m_durataMarriage);
    forms::ShowModal(avviso);
}

// The passage structure works both ways: the client goes in, and visitaSalvata comes back to say
// whether a visit was stored. The title needs redoing just in that case, because it shows the date
// of the last visit.
void SitCliente::cmdVisite_Click()
{
    gInRicerca = false;
    PassaggioVisite p;
    p.cliente = codiceBox();
    ApriVisite(p, this);
    if (p.visitaSalvata) AggiornaTitolo();
}

void SitCliente::Msc_scheda_Click()
{
    // The card named by the code is the client's only while he is the row the screen shows.
    if (!clienteConfermato()) return;
    // The shared code is set from the client on the screen after the confirmation, so that it and
    // the card opened below name the same client.
    gCodCliente = clienteSchermo().codice;
    ApriSchedaCliente(clienteSchermo());
    gParametro = 0;
}

void SitCliente::Msc_Call_Click()
{
    // The stored situations listed are those of the client the boxes show, as read: the list
    // reads by code, and would show another client's given his code since.
    if (!clienteConfermato()) return;
    PassaggioSituazioniSalvate p;
    p.cliente = codiceBox();
    ApriSituazioniSalvate(p, this);
}

void SitCliente::Msc_CopiaMand_Click(int modo)
{
    PassaggioCopiaMandati p;
    p.modo = modo;
    ApriCopiaMandati(p, this);
}

void SitCliente::Msc_CopiaMov_Click()
{
    ApriCopiaMovimenti(this);
}

void SitCliente::Msc_Visita_Click()
{
    // A visit is stored with the figures of the client the boxes show, or not at all.
    if (!clienteConfermato()) return;
    gCodCliente = clienteSchermo().codice;
    // With no client there is nothing to date, so the question is not asked.
    if (gCodCliente == 0) return;
    if (forms::MsgBox(QStringLiteral("Imposto la data come ultima visita"),
                      forms::vbYesNo | forms::vbQuestion, QStringLiteral("ULTIMA VISITA")) == forms::vbYes) {
        // Yes marks the visit and stores it. Any other answer takes the mark off and stores
        // nothing.
        EvidenziaVisita(QStringLiteral("S"));
        RegistraVisita();
    } else {
        EvidenziaVisita(QStringLiteral("N"));
    }
}

// Unlike the visit and intervention entries, this one asks for no confirmed client, because it
// passes dates and no client code.
void SitCliente::Msc_Appuntamento_Click()
{
    PassaggioAppuntamenti p;
    p.dataDal = oggi();
    p.dataAl = 0;
    ApriAppuntamenti(p, this);
}

// The amounts already valued are redrawn by refilling the grid, with no new extraction or
// valuation. When the change of currency is refused, the grid and the notice are both left alone.
void SitCliente::Msc_Moneta_Click()
{
    if (!CambiaValutaVideo(118)) return;
    RiempiGriglia();
    MostraEspMonB(this);
}

void SitCliente::Msc_Azione_Click()
{
    if (!clienteConfermato()) return;
    PassaggioCliente p;
    p.cliente = clienteSchermo().codice;
    ApriInterventi(p, this);
    // Listed again on return, since interventions may have been added or changed in the screen
    // just closed.
    ElencaInterventi();
}

void SitCliente::Msc_gesCli_Click()
{
    // An empty code box opens the record with no client, to create one or change another.
    if (!clienteConfermato()) return;
    gCodCliente = clienteSchermo().codice;
    PassaggioGesCliC p;
    p.cliente = gCodCliente;
    ApriGesCliC(p, this);
    // A record that was edited may also have been deleted, so the client is looked up again.
    // Without reported changes, or with no code, the lookup is skipped.
    if (p.cliente != 0 && p.datiModificati != 0) ClienteForseEliminato(p.cliente);
}

// Learns whether the client still exists by reading its heading again. A gCodCliente other than 0
// after the read means it was found; 0 means it is gone and the screen must let go of it.
void SitCliente::ClienteForseEliminato(std::int32_t cliente)
{
    try {
        LeggiTestataCliente(cliente);
    } catch (const vb::Error &e) {
        // A failed read proves nothing about the client, so it stays on the screen.
        mostraErroreDb(e);
        return;
    }
    if (gCodCliente != 0) return;
    lasciaCliente();
}

void SitCliente::clienteCancellato()
{
    lasciaCliente();
}

void SitCliente::lasciaCliente()
{
    // The client is gone: none of its figures may stay on the screen. A situation opened for it
    // has nothing left to show and closes, telling its opener; otherwise it goes back to no client.
    if (!Txt[1]->isEnabled()) {
        // The larger value wins, so a change already noted for the opener is not lost: 2 noted and
        // 0 pending stays 2. The pending count is then zeroed, as it has been handed over.
        m_s.datiModificatiRitorno = std::max(m_s.datiModificatiRitorno, int(gDatiModificati));
        gDatiModificati = 0;
        chiudiSenzaControlli();
        return;
    }
    // The flag marks that code, not the user, is writing in the boxes.
    m_s.inCaricamento = true;
    Txt[1]->setText(QStringLiteral(" "));
    Txt[2]->setText(QStringLiteral(" "));
    m_s.inCaricamento = false;
    PulisciCliente();
    // Hidden here because ImpostaPulsanteSocieta may leave the button as it finds it: with a
    // company suffix set and no client, neither of its branches applies.
    cmVovovu->hide();
    ImpostaPulsanteSocieta();
    // Comes last so that the rebuild starts from boxes already blank and clears what the old
    // client left.
    NuovoCliente();
}

void SitCliente::Mu_Mfee_Click()
{
    PassaggioEleMFee p;
    p.tipoElenco = gTipoEC[0];
    ApriEleMFee(p, this);
    // The opened screen reports through giaAttivo that the function was already running, and the
    // user is told after the call returns.
    if (p.giaAttivo) forms::MsgBox(QStringLiteral("Gestione MANAGEMENT FEE già attivo"), forms::vbOKOnly);
}

void SitCliente::Msc_SitAnnua_Click()
{
    PassaggioSitAnnua p;
    p.tipoElenco = 0;
    ApriSitAnnua(p, this);
}

void SitCliente::Msc_Pensione_Click()
{
    // The pension screen reads its client by code: only while the code is still his.
    if (!clienteConfermato()) return;
    PassaggioCliente p;
    p.cliente = gCodCliente;
    ApriPensioni(p, this);
}

void SitCliente::Mu_VarInd_Click()
{
    PassaggioVarIndici p;
    p.tipoElenco = gTipoEC[0];
    ApriVarIndici(p, this);
}

void SitCliente::Msc_TipoEC_Click()
{
    PassaggioTipoElenco p;
    p.elenco = 0;
    ApriTipoElenco(p, this);
    // Leaving the choice without picking a type changes nothing, so the costly rebuild is skipped.
    if (!p.scelto) return;
    m_passi.primoMovimento();
    m_passi.estrazione();
    m_s.inCaricamento = true;
    // Txt[3] to Txt[5] hold the start of the period and Txt[6] to Txt[8] its end, the same boxes
    // ValutaCliente fills.
    ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], 0, 0, 0);
    m_s.inCaricamento = false;
    m_passi.valutazione();
}

void SitCliente::Msc_indTt_Click()
{
    PassaggioIndiciTitoli p;
    p.provenienza = 11;
    ApriIndiciTitoli(p, this);
    AggiornaSeModificato();
}

// The grid is hidden while its layout changes so that half-built columns are not seen. Columns are
// set before the fill, which writes into them. The figures are reused, with no new valuation.
void SitCliente::Msc_layout_Click()
{
    Grid1->hide();
    if (m_posizioni->CambiaLayoutGriglia(this)) {
        ImpostaColonne();
        RiempiGriglia();
    }
    // Runs on the cancelled path as well, otherwise the grid would stay hidden. With no client
    // code there is nothing to show.
    Grid1->setVisible(codiceBox() != 0);
}

} // namespace nivaro
