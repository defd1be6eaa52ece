// The appointment list's entry panel: its boxes and arrows, the checks run when a box is left,
// the save, and the interventions pane that fills the intervention box.
#include "agenda/EleAppun.h"
#include "agenda/ListaInterventi.h"
#include "agenda/RiquadroInterventi.h"
#include "agenda/engine/CatalogoInterventi.h"
#include "agenda/engine/StatiAppuntamento.h"
#include "clients/engine/RicercaNomi.h"
#include "common/Date.h"
#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/MsgBox.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/CaselleCliente.h"
#include "ui/Datario.h"
#include "ui/GiornoSettimana.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"
#include "ui/SoloTab.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace nivaro
{

namespace
{

// Builds the floating panel where an appointment is defined, changed or added, and runs it from
// opening to save. ApriPannelloAppuntamento fills the boxes and records in m_origine which
// appointment they came from. From then on a check or a save follows one path: leggiCaselle copies
// the boxes into m_modulo, the form logic works on that copy through the lookups of
// ricercheElenco, and scriviCaselle brings back what it altered. m_inCaricamento is raised while
// code, not the user, writes the boxes. A save that succeeds, or that meets a conflict, closes the
// panel and rebuilds the list.
constexpr long kLarghezzaPannello = 8200;
// The buttons are the lowest row: they start at 2330 and are 360 high, so they end at 2690, inside
// this height.
constexpr long kAltezzaPannello = 2780;
const QColor kGiallino(255, 255, 192);

QLabel *didascalia(QWidget *genitore, const QString &testo, long x, long y, long larghezza)
{
    auto *l = new QLabel(testo, genitore);
    forms::placeTwips(*l, x, y, larghezza, 285);
    return l;
}

void grassetto(QWidget *w, bool si)
{
    QFont f = w->font();
    f.setBold(si);
    w->setFont(f);
}

void coloreTesto(QWidget *w, const QColor &colore)
{
    QPalette p = w->palette();
    // A line edit draws its contents with the Text role; a label uses WindowText, as lbGesApp
    // does.
    p.setColor(QPalette::Text, colore);
    w->setPalette(p);
}

} // namespace

// The grid and cmbStato must exist already: the first gives the parent widget, the second is moved
// into this panel.
void EleAppun::costruisciPannello()
{
    QWidget *base = TDBGrid1->parentWidget();
    pctGest = new PannelloFlottante(QStringLiteral("pctGest"), base);
    pctGest->colloca(300, 1415, kLarghezzaPannello, kAltezzaPannello);
    lbGesApp = new QLabel(pctGest);
    lbGesApp->setObjectName(QStringLiteral("lbGesApp"));
    lbGesApp->setAlignment(Qt::AlignCenter);
    // Without this a label does not paint its Window colour, and the white title would have no
    // blue behind it.
    lbGesApp->setAutoFillBackground(true);
    QPalette p = lbGesApp->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    lbGesApp->setPalette(p);
    grassetto(lbGesApp, true);
    forms::placeTwips(*lbGesApp, 0, 0, kLarghezzaPannello, 285);
    pctGest->impostaTitolo(lbGesApp);

    // The number n is the index in Txt, the end of the object name and the value later given to
    // the checks and searches, so renumbering a box touches all of them.
    const auto casella = [this](int n, long x, long y, long larghezza, int lunghezza, Filtro filtro) {
        auto *t = new QLineEdit(pctGest);
        t->setObjectName(QStringLiteral("Txt_%1").arg(n));
        t->setMaxLength(lunghezza);
        forms::placeTwips(*t, x, y, larghezza, 315);
        CampoTesto::applica(t, filtro);
        Txt[std::size_t(n)] = t;
    };
    // Qt's default tab order follows creation, not position, so moving these calls around changes
    // where Tab goes next.
    didascalia(pctGest, QStringLiteral("Cliente"), 100, 420, 800);
    casella(9, 900, 390, 1100, 9, Filtro::Cifre);
    casella(10, 2020, 390, 5980, 35, Filtro::Maiuscole);

    didascalia(pctGest, QStringLiteral("Data"), 100, 800, 800);
    casella(11, 900, 770, 380, 2, Filtro::Cifre);
    casella(12, 1300, 770, 380, 2, Filtro::Cifre);
    casella(13, 1700, 770, 620, 4, Filtro::Cifre);
    cmdDataA = new QPushButton(QStringLiteral(">"), pctGest);
    cmdDataA->setObjectName(QStringLiteral("cmdDataA"));
    forms::placeTwips(*cmdDataA, 2340, 770, 280, 315);
    SegnaSenzaControllo(cmdDataA);
    SegnaSoloTab(cmdDataA);
    connect(cmdDataA, &QPushButton::clicked, this, &EleAppun::cmdDataAClick);
    const auto freccia = [this](const QString &nome, bool su, long x, long y) {
        auto *b = new QToolButton(pctGest);
        b->setObjectName(nome);
        b->setArrowType(su ? Qt::UpArrow : Qt::DownArrow);
        // A click on an arrow leaves the focus where it is, so the box being edited does not count
        // as left.
        b->setFocusPolicy(Qt::NoFocus);
        forms::placeTwips(*b, x, y, 240, 165);
        return b;
    };
    imgUp1A = freccia(QStringLiteral("imgUp1A"), true, 2640, 740);
    imgDown1A = freccia(QStringLiteral("imgDown1A"), false, 2640, 905);
    connect(imgUp1A, &QToolButton::clicked, this, [this] { SpostaDataPannello(1); });
    connect(imgDown1A, &QToolButton::clicked, this, [this] { SpostaDataPannello(-1); });
    lbGweek = didascalia(pctGest, QString(), 2950, 800, 1300);
    lbGweek->setObjectName(QStringLiteral("lbGweek"));
    grassetto(lbGweek, true);

    didascalia(pctGest, QStringLiteral("ora"), 4400, 800, 400);
    casella(14, 4800, 770, 380, 2, Filtro::Cifre);
    casella(15, 5500, 770, 380, 2, Filtro::Nessuno);
    // The minutes move by the arrows only.
    Txt[15]->setReadOnly(true);
    // Pair 0 stands beside the hour box, which ends at 4800 + 380 = 5180, and pair 1 beside the
    // minutes, which end at 5880. The same number tells SpostaOra which step to use.
    for (int coppia = 0; coppia < 2; ++coppia) {
        const long x = coppia == 0 ? 5200 : 5900;
        imgUpOra[std::size_t(coppia)] = freccia(QStringLiteral("imgUpOra_%1").arg(coppia), true, x, 740);
        imgDownOra[std::size_t(coppia)] = freccia(QStringLiteral("imgDownOra_%1").arg(coppia), false, x, 905);
        connect(imgUpOra[std::size_t(coppia)], &QToolButton::clicked, this,
                [this, coppia] { SpostaOra(coppia, true); });
        connect(imgDownOra[std::size_t(coppia)], &QToolButton::clicked, this,
                [this, coppia] { SpostaOra(coppia, false); });
    }

    didascalia(pctGest, QStringLiteral("Stato"), 100, 1180, 800);
    // setParent hides a widget as it moves it, hence the show() after it is placed.
    cmbStato->setParent(pctGest);
    forms::placeTwips(*cmbStato, 900, 1150, 2600, 315);
    cmbStato->show();
    didascalia(pctGest, QStringLiteral("Azione"), 3800, 1180, 700);
    casella(16, 4500, 1150, 900, 5, Filtro::Maiuscole);
    casella(17, 900, 1530, 7100, 100, Filtro::Maiuscole);
    casella(18, 900, 1910, 7100, 50, Filtro::Maiuscole);
    didascalia(pctGest, QStringLiteral("Note"), 100, 1560, 800);
    didascalia(pctGest, QStringLiteral("Motivo"), 100, 1940, 800);

    const char *bottoni[2] = {"&USCITA", "&CONFERMA"};
    // The index is not the position: button 0, the exit, stands on the right at 6800 and button 1,
    // the confirmation, on the left at 900.
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(bottoni[i]), pctGest);
        b->setObjectName(QStringLiteral("cmdCli_%1").arg(i));
        forms::placeTwips(*b, i == 1 ? 900 : 6800, 2330, 1200, 360);
        cmdCli[std::size_t(i)] = b;
    }
    SegnaSenzaControllo(cmdCli[0]);
    pctGest->impostaUscita(cmdCli[0], [this] { chiudiPannello(); });
    connect(cmdCli[1], &QPushButton::clicked, this, &EleAppun::confermaPannello);

    // Runs after the last call to casella, because it uses Txt[9] to Txt[18] without testing for
    // null. Each box gets its own number by value in the exit check.
    for (int n = 9; n <= 18; ++n) {
        QLineEdit *t = Txt[std::size_t(n)];
        t->installEventFilter(this);
        CampoTesto::di(t)->impostaControlloUscita([this, n] { campoLasciato(n); });
        connect(t, &QLineEdit::textEdited, this, [this, t] {
            if (!m_inCaricamento) AvanzaCampo(t);
        });
    }
    // CercaCampo takes no argument: it learns which box asked from m_campoCorrente, so that has to
    // be set first.
    for (int n : {9, 16})
        CampoTesto::di(Txt[std::size_t(n)])->impostaRicerca([this, n] {
            m_campoCorrente = n;
            CercaCampo();
        });
    // textChanged, unlike textEdited, also fires when code sets the text, so the day of the week
    // follows the arrows and the date picker too.
    for (int n : {11, 12, 13})
        connect(Txt[std::size_t(n)], &QLineEdit::textChanged, this, &EleAppun::mostraGiornoPannello);
    costruisciAzioni();
}

// Data2, TDBGrid2 and cmzAzioni are the pane's own objects, reached here through the window's
// pointers. An intervention picked in the pane fills its code and description, and the focus goes
// on to the reason box.
void EleAppun::costruisciAzioni()
{
    pctAzioni = new RiquadroInterventi(TDBGrid1->parentWidget());
    Data2 = pctAzioni->Data2;
    TDBGrid2 = pctAzioni->TDBGrid2;
    cmzAzioni = pctAzioni->cmzAzioni;
    connect(pctAzioni, &RiquadroInterventi::scelto, this,
            [this](const QString &codice, const QString &descrizione, qint64) {
                m_inCaricamento = true;
                Txt[16]->setText(codice);
                Txt[17]->setText(descrizione);
                m_inCaricamento = false;
                Txt[18]->setFocus(Qt::OtherFocusReason);
            });
}

// ---- opening

void EleAppun::ApriPannelloAppuntamento(int modo)
{
    // modo is 0 for an appointment defined from a list row, 1 for a change to an existing one and
    // 2 for a new one. The flag stays up until the boxes are filled, so each early return below
    // lowers it by hand; a new one must do the same.
    m_inCaricamento = true;
    // LeggiTestataCliente leaves the client's name in this global. Blanking it first keeps the
    // name of an earlier client from lingering there.
    gCliRagsoc = QStringLiteral(" ");
    std::int32_t cliente = 0;
    QWidget *base = TDBGrid1->parentWidget();
    // sotto and sopra are the heights the panel is placed by, under the first or over the second.
    // A new appointment has no row to stand by, so both start from one point near the top of the
    // grid.
    int sotto = TDBGrid1->y() + forms::twipsToPixels(230, this);
    int sopra = sotto;
    if (modo == 2) {
        // When the list is limited to one client, the new appointment is his. Otherwise cliente
        // stays 0 and the user fills in the client boxes.
        if (unCliente()) cliente = std::int32_t(Txt[7]->text().trimmed().toLong());
    } else {
        cliente = m_rigaScelta.cliente;
        // Every split shows the row at the same height; the first one shown measures it.
        QTableView *vista = TDBGrid1->splitView(0);
        for (int s = 0; s < TDBGrid1->splitCount() && !vista->isVisibleTo(TDBGrid1); ++s)
            vista = TDBGrid1->splitView(s);
        // With no current row the grid may give a negative number; the first row is measured
        // instead.
        const int riga = std::max(0, TDBGrid1->row());
        const QRect r = vista->visualRect(vista->model()->index(riga, 0));
        // visualRect answers in viewport coordinates, while the panel is a child of base, so the
        // point is mapped before use.
        const QPoint cima = vista->viewport()->mapTo(base, r.topLeft());
        sotto = cima.y() + r.height();
        sopra = cima.y();
    }

    double proposta = m_oggi;
    QString causa;
    m_origine = {};
    if (modo == 0) {
        lbGesApp->setText(QStringLiteral("DEFINIZIONE APPUNTAMENTO DI ASSISTENZA"));
    } else if (modo == 1) {
        lbGesApp->setText(QStringLiteral("VARIAZIONE DELL'APPUNTAMENTO"));
        proposta = m_rigaScelta.data;
        // Cleared first, so a state letter that matches no entry leaves the combo without a
        // selection rather than on the previous appointment's state.
        cmbStato->setCurrentIndex(-1);
        for (int i = 0; i < cmbStato->count(); ++i)
            if (cmbStato->itemText(i).left(1) == m_rigaScelta.stato) {
                cmbStato->setCurrentIndex(i);
                break;
            }
    } else {
        lbGesApp->setText(QStringLiteral("INSERIMENTO DI UN NUOVO APPUNTAMENTO"));
        // Proposes the day of the chosen row if it falls within the period, ends included,
        // otherwise the first of the month in which the period ends. For a period ending on 31
        // March and a row outside it, that is 1 March.
        proposta = m_rigaScelta.giorno >= m_inizio && m_rigaScelta.giorno <= m_fine
                       ? double(m_rigaScelta.giorno)
                       : double(vb::DateSerial(vb::Year(vb::Date(double(m_fine))),
                                               vb::Month(vb::Date(double(m_fine))), 1)
                                    .day());
        // The chosen row's fields are blanked because m_origine and the boxes below are filled
        // from them in every mode. Without this a new appointment would open with the action and
        // description of the row under the cursor.
        m_rigaScelta.origine = QStringLiteral("S");
        m_rigaScelta.data = 0;
        m_rigaScelta.azione = QStringLiteral(" ");
        m_rigaScelta.descrizione = QStringLiteral(" ");
        m_rigaScelta.colore = -1;
    }
    // Keeps the appointment as it was before any editing, since the user may change its date or
    // action. It has to follow the blanking above and come before the two checks below, which work
    // from it.
    m_origine = {m_rigaScelta.cliente, m_rigaScelta.origine, m_rigaScelta.data, m_rigaScelta.azione};
    if (modo == 2) m_origine.cliente = cliente;
    if (modo == 0 && !modelloComeInElenco()) {
        m_inCaricamento = false;
        return;
    }
    // The list rows carry no reason: the panel shows the one stored with the appointment, so that a
    // save made for something else keeps it.
    if (modo == 1) {
        m_origine.letto = registratoComeInElenco();
        if (!m_origine.letto) {
            m_inCaricamento = false;
            return;
        }
        causa = m_origine.letto->causa;
    }

    const bool conCliente = cliente > 0;
    if (conCliente) {
        LeggiTestataCliente(cliente);
        Txt[9]->setText(QString::number(cliente));
        Txt[10]->setText(gCliRagsoc);
    } else {
        Txt[9]->setText(QStringLiteral(" "));
        Txt[10]->setText(QStringLiteral(" "));
    }
    for (int n : {9, 10}) {
        // A known client cannot be changed here: his code and name are shown in bold in disabled
        // boxes.
        Txt[std::size_t(n)]->setEnabled(!conCliente);
        grassetto(Txt[std::size_t(n)], conCliente);
    }
    m_clienteScelto = std::max(cliente, 0);
    // The client shown, by the row read for his name now: the save writes under that row only.
    m_identitaCliente = conCliente ? IdentitaCliente(gDbDati, cliente) : 0;
    m_origine.identitaCliente = m_identitaCliente;
    // The form starts afresh at each opening, so nothing typed for an earlier appointment carries
    // over. The code and name just shown are recorded as the verified ones.
    m_modulo = {};
    m_modulo.clienteScelto = m_clienteScelto;
    m_modulo.identitaCliente = m_identitaCliente;
    m_modulo.clienteBloccato = conCliente;
    m_modulo.codiceVerificato = Txt[9]->text();
    m_modulo.nomeVerificato = Txt[10]->text();

    const vb::Date d(proposta);
    Txt[11]->setText(TestoGiorno(d));
    Txt[12]->setText(TestoMese(d));
    Txt[13]->setText(TestoAnno(d));
    const int ora = vb::Hour(d);
    // Hour 0 is taken as no hour given and becomes 08. A serial ending in .625 is 0.625 * 24 = 15,
    // so it shows 15 and 00; a whole number shows 08 and 00.
    Txt[14]->setText(ora == 0 ? QStringLiteral("08")
                              : QStringLiteral("%1").arg(ora, 2, 10, QLatin1Char('0')));
    Txt[15]->setText(QStringLiteral("%1").arg(vb::Minute(d), 2, 10, QLatin1Char('0')));
    Txt[16]->setText(m_rigaScelta.azione);
    Txt[17]->setText(m_rigaScelta.descrizione);
    coloreTesto(Txt[17], m_rigaScelta.colore < 0 ? palette().color(QPalette::WindowText)
                                                 : ColoreVb(m_rigaScelta.colore));
    Txt[18]->setText(causa);
    // Called outright because textChanged does not fire when the date is the same as the one left
    // in the boxes by the last opening.
    mostraGiornoPannello();
    if (modo == 1) {
        // Taken after the last box is filled, so caricate holds the texts exactly as loaded from
        // the appointment being changed.
        leggiCaselle();
        m_modulo.caricate = m_modulo.txt;
    }
    m_inCaricamento = false;

    pctGest->piazza(sotto, sopra, pctGest->x());
    pctGest->apri();
    pctGest->raise();
    // With a known client the code box is disabled and cannot take the focus, so the user starts
    // from the day.
    Txt[conCliente ? 11 : 9]->setFocus(Qt::OtherFocusReason);
}

// Tells whether the row being defined still agrees with the archive. If it does not, the user is
// warned, the list is rebuilt and false stops the opening before the panel shows.
bool EleAppun::modelloComeInElenco()
{
    const ChiaveAppuntamento chiave = ChiaveOrigine(m_origine);
    // Read before the look below: a change between the two is met by one of them.
    m_origine.modello = m_archivio.leggiModello(chiave).letto;
    // A paired client's row, or a month with no reason, shows no template.
    if (m_origine.origine != QLatin1String(" ") || m_origine.azione.trimmed().isEmpty()) return true;
    const std::optional<Appuntamento> ora = m_archivio.trova(chiave);
    Conflitto conflitto = Conflitto::Nessuno;
    if (!ora || ora->cancellatoS()) {
        conflitto = Conflitto::Cancellato;
    } else {
        // The period may span two years, from December to January for instance, so the year of
        // either end counts. The result has to agree with the letter C in the row's state; a
        // mismatch means the row changed after the list was built.
        const bool generata = ora->anno == AnnoBreve(vb::Year(vb::Date(double(m_inizio)))) ||
                              ora->anno == AnnoBreve(vb::Year(vb::Date(double(m_fine))));
        if (generata != (m_rigaScelta.stato == QLatin1String("C"))) conflitto = Conflitto::Cambiato;
    }
    if (conflitto == Conflitto::Nessuno) return true;
    MostraAvviso(AvvisoConflitto(conflitto, QStringLiteral("L'ELENCO VIENE AGGIORNATO"),
                                 vb::vbOKOnly + vb::vbExclamation, m_archivio.cambioProprio(chiave)));
    CostruisciElenco();
    return false;
}

// ---- checks

void EleAppun::leggiCaselle()
{
    // Numbers without a box are null pointers and are skipped, leaving their text in m_modulo as
    // it was.
    for (int n = 1; n < int(Txt.size()); ++n)
        if (Txt[std::size_t(n)]) m_modulo.txt[std::size_t(n)] = Txt[std::size_t(n)]->text();
    m_modulo.stato = cmbStato->currentText();
    m_modulo.clienteScelto = m_clienteScelto;
    m_modulo.identitaCliente = m_identitaCliente;
}

void EleAppun::scriviCaselle()
{
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    // Only these five boxes are written back: a value that a check put in m_modulo for another one
    // would not reach the screen. Equal texts are skipped because setText moves the cursor to the
    // end and clears the undo history.
    for (int n : {9, 10, 14, 15, 17})
        if (Txt[std::size_t(n)]->text() != m_modulo.txt[std::size_t(n)])
            Txt[std::size_t(n)]->setText(m_modulo.txt[std::size_t(n)]);
    m_clienteScelto = m_modulo.clienteScelto;
    m_identitaCliente = m_modulo.identitaCliente;
    m_inCaricamento = prima;
}

// Bundles the lookups the form logic needs, so that it reaches the database and the dialogs only
// through these functions. An empty result means not found or not chosen. One of them captures
// this, so the bundle must not outlive the window.
RicercheElenco EleAppun::ricercheElenco()
{
    RicercheElenco r;
    r.cliente = [](std::int32_t codice) -> std::optional<ClienteTrovato> {
        // The answer comes back in globals: gCodCliente is 0 when there is no such client,
        // otherwise the code and name are copied at once, before another read replaces them.
        LeggiCliente(codice, MostraAvviso);
        if (gCodCliente == 0) return std::nullopt;
        return ClienteTrovato{gCodCliente, gCliRagsoc, IdentitaCliente(gDbDati, gCodCliente)};
    };
    r.clientiPerNome = [](const QString &nome) {
        std::vector<ClienteTrovato> trovati;
        const clienti::EsitoRicercaNomi esito = clienti::CercaNomi(gDbDati, nome, false, {});
        // A failed search is reported, then the method goes on with whatever clients the result
        // holds.
        if (!esito.riuscita)
            MostraAvviso({QStringLiteral("Ricerca dei clienti non riuscita:\n") + esito.errore,
                          vb::vbOKOnly | vb::vbCritical, QStringLiteral("Elenco Clienti")});
        for (const clienti::ClienteNome &c : esito.clienti)
            trovati.push_back({c.codice, c.ragsoc, IdentitaCliente(gDbDati, c.codice)});
        return trovati;
    };
    r.scegliCliente = [this](const std::vector<ClienteTrovato> &clienti) -> std::optional<ClienteTrovato> {
        if (!ServiziCliente().scegliDaLista) return std::nullopt;
        gCercaSuChiusi = false;
        PreferisciNellaLista(Txt[9]);
        // The list gives back just a code. It counts only if it is above 0 and among the clients
        // found by name; otherwise the choice is treated as not made.
        const std::int32_t scelto = ServiziCliente().scegliDaLista(Txt[10]->text().trimmed(), Txt[10]);
        for (const ClienteTrovato &c : clienti)
            if (c.codice == scelto && scelto > 0) return c;
        return std::nullopt;
    };
    r.intervento = [](const QString &codice) -> std::optional<InterventoTrovato> {
        // A database error is shown here and then gives the same empty result as an unknown code,
        // so the form logic handles one case instead of two.
        try {
            if (const auto t = CercaTipoIntervento(gDbVisite, codice))
                return InterventoTrovato{t->descrizione, t->colore};
        } catch (const vb::Error &e) {
            MostraAvviso({e.text(), vb::vbOKOnly | vb::vbCritical, QStringLiteral("ERRORE")});
        }
        return std::nullopt;
    };
    r.clienteGenerico = [] {
        // The order matters: the generic client is ensured first, then read, and the read puts his
        // name in gCliRagsoc for the line that returns it.
        AssicuraClienteGenerico(gDbDati, MostraAvviso);
        LeggiTestataCliente(kClienteGenerico);
        return ClienteTrovato{kClienteGenerico, gCliRagsoc, IdentitaCliente(gDbDati, kClienteGenerico)};
    };
    return r;
}

// Returns 0 when the box is in order or does not exist, otherwise an error number of the kind
// SegnalaErrore turns into a message. The boxes may change during the call, since the check can
// complete or correct them.
int EleAppun::ControllaCampo(int campo)
{
    if (campo < 1 || campo >= int(Txt.size()) || !Txt[std::size_t(campo)]) return 0;
    leggiCaselle();
    const QString precedente = CampoTesto::di(Txt[std::size_t(campo)])->valorePrecedente();
    // The generic client given to a panel left without one, before the user changed anything on
    // it, is part of the appointment as prepared.
    const bool generico = campo == 10 && m_modulo.txt[9].trimmed().isEmpty() &&
                          m_modulo.txt[10].trimmed().isEmpty() && !pctGest->digitato();
    const int numero = m_modulo.controlla(campo, precedente, ricercheElenco());
    scriviCaselle();
    if (generico && m_modulo.clienteScelto == kClienteGenerico) pctGest->confermaDigitato();
    // The note takes the colour the form logic worked out along with the action.
    if (campo == 16) coloreTesto(Txt[17], ColoreVb(m_modulo.coloreNote));
    // A client found by its code sends the user on to the date.
    if (campo == 9 && !numero && m_modulo.clienteScelto > 0 && m_modulo.txt[9].trimmed() != precedente)
        Txt[11]->setFocus(Qt::OtherFocusReason);
    return numero;
}

void EleAppun::SegnalaErrore(int numero)
{
    const int campo = CampoErroreElenco(numero);
    // An error with no box of its own gives null here. A box that is disabled or hidden is passed
    // on as null too, since it could not take the focus.
    QLineEdit *t = campo >= 1 && campo < int(Txt.size()) ? Txt[std::size_t(campo)] : nullptr;
    erroreCampo(numero, MessaggioErroreElenco(numero), t && t->isEnabled() && t->isVisible() ? t : nullptr);
}

// ---- save and exit

void EleAppun::confermaPannello()
{
    // Without a client there is nothing to save, so confirming closes the panel just as the exit
    // button does.
    if (m_clienteScelto <= 0) {
        chiudiPannello();
        return;
    }
    // What a save refused on a panel the user had not changed fills in or clears (the generic
    // client, the start hour, the note of an unknown intervention) is the appointment as prepared.
    const bool lavoro = pctGest->digitato();
    // The boxes are read just before the save and written back before the outcome is looked at, so
    // an error message appears over the values the save really judged.
    leggiCaselle();
    const RisultatoSalvataggio r =
        SalvaPannelloElenco(m_modulo, m_origine, m_archivio, ricercheElenco(), MostraAvviso);
    scriviCaselle();
    if (!lavoro) pctGest->confermaDigitato();
    switch (r.esito) {
    case EsitoSalvataggio::Errore:
        SegnalaErrore(r.numero);
        return;
    case EsitoSalvataggio::Rinunciato:
        return;
    case EsitoSalvataggio::Fallito:
        // In a conflict the stored appointment no longer matches the one the panel was opened on,
        // so trying again from here would not help: the panel closes and the list is read anew.
        // With other failures it stays open and the user keeps what was typed.
        if (r.scrittura.conflitto != Conflitto::Nessuno) {
            MostraAvviso(AvvisoConflitto(r.scrittura.conflitto, QStringLiteral("MODIFICHE NON SALVATE"),
                                         vb::vbOKOnly + vb::vbExclamation, r.scrittura.proprio));
            chiudiPannello();
            CostruisciElenco();
            return;
        }
        avvisaScrittura(r.scrittura);
        return;
    case EsitoSalvataggio::SenzaCliente:
        chiudiPannello();
        return;
    case EsitoSalvataggio::Salvato:
        break;
    }
    chiudiPannello();
    CostruisciElenco();
}

// Closes without saving, and the interventions pane goes with the panel. sospesi lasts until the
// method ends, so the move of the focus to the grid is covered as well. The grid gets the focus
// only if it has a current row.
void EleAppun::chiudiPannello()
{
    // Leaving the panel is no leaving of the box that had the focus.
    CampoTesto::SospendiControlli sospesi;
    pctAzioni->chiudi();
    pctGest->chiudi();
    if (m_numeroRighe > 0 && TDBGrid1->row() >= 0) TDBGrid1->setFocus(Qt::OtherFocusReason);
}

// ---- arrows and the date button

void EleAppun::SpostaOra(int coppia, bool avanti)
{
    // The time travels as four digits, hours then minutes, and the step is written the same way:
    // 100 is one hour for pair 0, 30 is half an hour for pair 1. With 08 and 30 in the boxes the
    // text passed is "0830".
    const QString ora =
        SpostaOrario(Txt[14]->text().trimmed() + Txt[15]->text().trimmed(), avanti, coppia == 0 ? 100 : 30);
    m_inCaricamento = true;
    Txt[14]->setText(ora.left(2));
    Txt[15]->setText(ora.right(2));
    m_inCaricamento = false;
}

void EleAppun::SpostaDataPannello(int passo)
{
    // Works on the day's serial number, so months and years roll over by themselves: one step up
    // from 31 January is 1 February. Boxes that form no date give 0 and the step starts from
    // today.
    long giorno = GiornoDaTripla(Txt[11]->text(), Txt[12]->text(), Txt[13]->text());
    if (giorno == 0) giorno = m_oggi;
    scriviDataPannello(vb::Date(double(giorno + passo)));
}

// The day of the week needs no call here: the boxes' textChanged updates it, and
// mostraGiornoPannello does not look at m_inCaricamento.
void EleAppun::scriviDataPannello(vb::Date d)
{
    m_inCaricamento = true;
    Txt[11]->setText(TestoGiorno(d));
    Txt[12]->setText(TestoMese(d));
    Txt[13]->setText(TestoAnno(d));
    m_inCaricamento = false;
}

void EleAppun::cmdDataAClick()
{
    const long giorno = GiornoDaTripla(Txt[11]->text(), Txt[12]->text(), Txt[13]->text());
    // gDataScelta carries the date both ways: the picker opens on the panel's date, or on today if
    // the boxes form none, and its answer is read from the same global once mostra() returns.
    gDataScelta = vb::Date(double(giorno != 0 ? giorno : m_oggi));
    Datario::istanza().mostra();
    // F2 leaves the picker without a date: the panel keeps its own.
    if (gDataScelta.serial() < 2) return;
    scriviDataPannello(gDataScelta);
}

void EleAppun::mostraGiornoPannello()
{
    const long giorno = GiornoDaTripla(Txt[11]->text(), Txt[12]->text(), Txt[13]->text());
    // While the boxes do not form a date, as in the middle of typing, the label keeps the last day
    // shown.
    if (giorno != 0) MostraGiornoSettimana(*lbGweek, vb::Date(double(giorno)));
}

// ---- the interventions pane

void EleAppun::apriAzioni()
{
    // The pane opens only if its list could be read; otherwise the panel stays as it is.
    if (!pctAzioni->leggi()) return;
    // The box's geometry is relative to pctGest, but the pane is a sibling of pctGest under the
    // grid's parent. Adding the panel's position gives the coordinates they share, and the pane is
    // then placed 2 pixels below the box or 2 above it.
    const QRect r = Txt[16]->geometry().translated(pctGest->pos());
    pctAzioni->piazza(r.bottom() + 2, r.top() - 2, r.left());
    pctAzioni->mostra();
}

} // namespace nivaro
