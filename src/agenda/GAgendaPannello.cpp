// The planner's appointment panel: the held appointment taken from a pressed row or cell, the
// panel opened on it or on a new one, its boxes checked and confirmed, or left.
#include "agenda/GAgenda.h"
#include "agenda/engine/ArchivioAppuntamenti.h"
#include "agenda/engine/ControlliAppuntamento.h"
#include "agenda/engine/PannelloAppuntamento.h"
#include "agenda/engine/StatiAppuntamento.h"
#include "clients/engine/RicercaNomi.h"
#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/shell/System.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CaselleCliente.h"
#include "ui/GiornoSettimana.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace nivaro
{

namespace
{

// Strips the blanks around a cell's text, so that a cell holding " " counts as empty in the
// isEmpty tests below and a leading "=" is found at position 0.
QString Testo(const vb::Variant &v)
{
    return v.toString().trimmed();
}

// The callers cast the result to a client code, a colour or the value kept in m_corrente.riga.
// They take a client code of 0 as a cell with no client.
double Numero(const vb::Variant &v)
{
    return ValoreNumerico(v).toDouble();
}

// Starts from the box's own palette and changes the text role alone, so that its background and
// selection colours stay as they are.
void Colora(QLineEdit *box, const QColor &colore)
{
    QPalette p = box->palette();
    p.setColor(QPalette::Text, colore);
    box->setPalette(p);
}

} // namespace

// Creates boxes 6 to 11, the alarm row, the document row and the two buttons. It only places
// cmbStato, cbDurata and cmbAllarm, which must already exist. costruisciInterventi calls
// CampoTesto::di on box 8 at once, so it has to run after this.
void GAgenda::costruisciPannello()
{
    pctGest = new PannelloFlottante(QStringLiteral("pctGest"), this);
    pctGest->setAutoFillBackground(true);
    pctGest->setFrameShape(QFrame::Box);
    auto *gest = new QVBoxLayout(pctGest);
    lbTitGest = new QLabel(QStringLiteral("GESTIONE APPUNTAMENTO"), pctGest);
    lbTitGest->setObjectName(QStringLiteral("lbTitGest"));
    QFont grassetto = lbTitGest->font();
    grassetto.setBold(true);
    lbTitGest->setFont(grassetto);
    gest->addWidget(lbTitGest);
    pctGest->impostaTitolo(lbTitGest);

    // Indexed by box number, so that Txt[i] takes lunghezze[i]; only entries 6 to 11 are read
    // here. The 100 of the note and the 50 of the reason are the same limits scrittaInGriglia cuts
    // to: change them together.
    const int lunghezze[12] = {0, 2, 2, 4, 4, 4, 9, 35, 5, 100, 50, 5};
    for (int i = 6; i <= 11; ++i) {
        Txt[std::size_t(i)] = new QLineEdit(pctGest);
        Txt[std::size_t(i)]->setObjectName(QStringLiteral("Txt%1").arg(i));
        Txt[std::size_t(i)]->setMaxLength(lunghezze[i]);
        // The client code takes digits only. This call has to come before the CampoTesto::di calls
        // at the end of the method, which look for what it attaches to the box.
        CampoTesto::applica(Txt[std::size_t(i)], i == 6 ? Filtro::Cifre : Filtro::Maiuscole);
    }
    auto *caselle = new QGridLayout;
    caselle->addWidget(new QLabel(QStringLiteral("Cli."), pctGest), 0, 0);
    caselle->addWidget(Txt[6], 0, 1);
    caselle->addWidget(Txt[7], 0, 2, 1, 3);
    caselle->addWidget(new QLabel(QStringLiteral("Intervento"), pctGest), 1, 0);
    caselle->addWidget(Txt[8], 1, 1);
    caselle->addWidget(new QLabel(QStringLiteral("Stato"), pctGest), 1, 2);
    caselle->addWidget(cmbStato, 1, 3, 1, 2);
    caselle->addWidget(new QLabel(QStringLiteral("Note"), pctGest), 2, 0);
    caselle->addWidget(Txt[9], 2, 1, 1, 4);
    caselle->addWidget(new QLabel(QStringLiteral("Motivo"), pctGest), 3, 0);
    caselle->addWidget(Txt[10], 3, 1, 1, 4);
    caselle->addWidget(new QLabel(QStringLiteral("Durata"), pctGest), 4, 0);
    caselle->addWidget(cbDurata, 4, 1);
    caselle->setColumnStretch(2, 1);
    Txt[6]->setMinimumWidth(forms::twipsToPixels(1100, this));
    Txt[7]->setMinimumWidth(forms::twipsToPixels(3400, this));
    gest->addLayout(caselle);

    // The alarm: the button until an amount is given, then the amount, its unit and the moment.
    auto *avviso = new QHBoxLayout;
    cmdAvvisa = new QPushButton(QStringLiteral("&AVVISA"), pctGest);
    cmdAvvisa->setObjectName(QStringLiteral("cmdAvvisa"));
    avviso->addWidget(cmdAvvisa);
    pctAvvisa = new QFrame(pctGest);
    pctAvvisa->setObjectName(QStringLiteral("pctAvvisa"));
    auto *allarme = new QHBoxLayout(pctAvvisa);
    allarme->setContentsMargins(0, 0, 0, 0);
    allarme->addWidget(new QLabel(QStringLiteral("Avvisa"), pctAvvisa));
    // The loop above made box 11 a child of the panel. Moved into the frame, it is shown and
    // hidden with the unit and the moment by a single call on pctAvvisa.
    Txt[11]->setParent(pctAvvisa);
    Txt[11]->setMaximumWidth(forms::twipsToPixels(700, this));
    allarme->addWidget(Txt[11]);
    cmbAllarm->setParent(pctAvvisa);
    allarme->addWidget(cmbAllarm);
    lbPrima = new QLabel(QStringLiteral("prima"), pctAvvisa);
    lbPrima->setObjectName(QStringLiteral("lbPrima"));
    allarme->addWidget(lbPrima);
    lbSveglia = new QLabel(pctAvvisa);
    lbSveglia->setObjectName(QStringLiteral("lbSveglia"));
    QPalette rosso = lbSveglia->palette();
    rosso.setColor(QPalette::WindowText, QColor(192, 0, 0));
    lbSveglia->setPalette(rosso);
    allarme->addWidget(lbSveglia);
    avviso->addWidget(pctAvvisa, 1);
    pctAvvisa->hide();
    gest->addLayout(avviso);

    auto *documento = new QHBoxLayout;
    cmdDocumento = new QPushButton(QStringLiteral("&Documento"), pctGest);
    cmdDocumento->setObjectName(QStringLiteral("cmdDocumento"));
    SegnaSenzaControllo(cmdDocumento);
    documento->addWidget(cmdDocumento);
    lbDocumento = new QLabel(pctGest);
    lbDocumento->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the planner watches the label's events itself.
    lbDocumento->installEventFilter(this);
    lbDocumento->setObjectName(QStringLiteral("lbDocumento"));
    lbDocumento->setFrameShape(QFrame::Panel);
    lbDocumento->setFrameShadow(QFrame::Sunken);
    // The linked document lives in the label: it is the panel's work as much as its boxes.
    DelRecord(lbDocumento);
    documento->addWidget(lbDocumento, 1);
    Command1 = new QPushButton(QStringLiteral("X"), pctGest);
    Command1->setObjectName(QStringLiteral("Command1"));
    documento->addWidget(Command1);
    gest->addLayout(documento);

    auto *bottoni = new QHBoxLayout;
    const char *didascalie[2] = {"&CONFERMA", "&USCITA"};
    for (int i = 0; i < 2; ++i) {
        cmdCli[std::size_t(i)] = new QPushButton(QString::fromLatin1(didascalie[i]), pctGest);
        cmdCli[std::size_t(i)]->setObjectName(QStringLiteral("cmdCli%1").arg(i));
        SegnaSenzaControllo(cmdCli[std::size_t(i)]);
        bottoni->addWidget(cmdCli[std::size_t(i)]);
    }
    gest->addLayout(bottoni);
    // The exit button has no clicked connection here, unlike cmdCli[0]: the panel is given both
    // the button and the action, so leaving goes through uscitaPannello.
    pctGest->impostaUscita(cmdCli[1], [this] { uscitaPannello(); });
    pctGest->colloca(550, 1500, 7600, 3600);

    // The box ring: Tab runs through the panel's boxes and comes back to the client code.
    const std::vector<QWidget *> anello{Txt[6],   Txt[7],  Txt[8],    cmbStato,  Txt[9],   Txt[10],
                                        cbDurata, Txt[11], cmbAllarm, cmdCli[0], cmdCli[1]};
    // Each call links one box to the next: 11 widgets make 10 links. The test on i + 1 keeps the
    // last turn from reading past the end of the list.
    for (std::size_t i = 0; i + 1 < anello.size(); ++i)
        QWidget::setTabOrder(anello[i], anello[i + 1]);

    connect(cmdCli[0], &QPushButton::clicked, this, &GAgenda::confermaPannello);
    connect(Command1, &QPushButton::clicked, lbDocumento, &QLabel::clear);
    connect(cmdDocumento, &QPushButton::clicked, this, &GAgenda::scegliDocumento);
    // Shows the frame directly and not through MostraAvviso, which would find no amount yet and
    // hide it again. The frame is shown before box 11 takes the focus.
    connect(cmdAvvisa, &QPushButton::clicked, this, [this] {
        pctAvvisa->show();
        cmdAvvisa->hide();
        Txt[11]->setFocus();
    });
    // An emptied box is ignored: MostraAvviso reads it as 0 and would hide the frame while the
    // user is still in it, for instance clearing 15 to type 30. The flag keeps out the texts set
    // by code.
    connect(Txt[11], &QLineEdit::textChanged, this, [this] {
        if (!m_inCaricamento && !Txt[11]->text().trimmed().isEmpty()) MostraAvviso();
    });
    connect(cmbAllarm, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_inCaricamento) MostraAvviso();
    });
    for (int i = 7; i <= 11; ++i)
        Txt[std::size_t(i)]->installEventFilter(this);
    // Only the client code, the name and the intervention are checked on leaving. The number is
    // captured by value, so that each box passes its own to controllaCasella.
    for (int i : {6, 7, 8})
        CampoTesto::di(Txt[std::size_t(i)])->impostaControlloUscita([this, i] { controllaCasella(i); });
    CollegaRicercaCliente(this, Txt[6], Txt[7], [this] { Txt[8]->setFocus(); });
}

// The date boxes are the source of the day for every key built from a grid row, so they must show
// the day of that row before this is called. The nivaro:: is needed: inside the class the bare
// name finds this member, which takes no arguments.
QString GAgenda::TestoData() const
{
    return nivaro::TestoData(dataMostrata->giorno()->text(), dataMostrata->mese()->text(),
                             dataMostrata->anno()->text(), Oggi().day());
}

// The index is found in OreAgenda() and applied to cmbOre, so the list must hold the same times in
// the same order. Both readers of the grids call this with m_inCaricamento set.
void GAgenda::ImpostaOra(const QString &ora)
{
    cmbOre->setCurrentIndex(IndiceOra(OreAgenda(), ora));
}

// Empties the boxes, the held appointment and any pending paste, and leaves the database alone. It
// ends with m_inCaricamento false whatever it was before, so a caller in the middle of its own
// loading would lose that guard.
void GAgenda::PulisciAppuntamento()
{
    m_inCaricamento = true;
    for (int i = 6; i <= 11; ++i)
        Txt[std::size_t(i)]->clear();
    cmbStato->setCurrentIndex(-1);
    cbDurata->setCurrentIndex(-1);
    // The duration, the colour and the row stay: a paste reads them after the panel is emptied.
    const int durata = m_corrente.dati.durata;
    m_corrente.dati = Appuntamento{};
    m_corrente.dati.durata = durata;
    m_corrente.ora.clear();
    // Without a stored key the next confirm writes a new appointment instead of replacing the last
    // one opened.
    m_originale.reset();
    lbDocumento->clear();
    m_modoIncolla = 0;
    m_inCaricamento = false;
    // Comes last because it reads both the paste mode and the held appointment, which have just
    // been reset.
    ImpostaMenu();
}

// Brings the labels and the menu into line with m_modoIncolla and m_corrente. It has to be called
// after either changes, as iniziaTaglio, prendiPeriodico and PulisciAppuntamento do.
void GAgenda::ImpostaMenu()
{
    const bool libero = m_modoIncolla == 0;
    lbModo->setVisible(!libero);
    lbCut->setVisible(!libero);
    chkWeekEnd->setVisible(libero && vistaSettimana());
    // The menu pointer is null until costruisciMenu has run, and vociMenu uses its entries without
    // a test.
    if (MuA_Base) vociMenu(!m_corrente.vuoto());
}

// What is held here is also what elimina, iniziaTaglio and cambiaStato later hand to seComeLetto
// as the row they expect to find stored. It must therefore be the record as read at the press, not
// the texts of the grid. The parameter is a copy because the stored record replaces it.
void GAgenda::trattieniRegistrato(Appuntamento letto, const QString &ora, qint64 colore, int prg)
{
    // The stored record gives what the grid does not show; a row gone meanwhile keeps its key.
    if (const std::optional<Appuntamento> registrato = m_archivio.trova(letto.chiave())) {
        letto = *registrato;
    } else {
        // A blank, not an empty text, in the four text fields; the code that shows or compares
        // them trims first.
        letto.note = letto.stato = letto.causa = letto.documento = QStringLiteral(" ");
        letto.allarme = 0;
        letto.durata = 0;
    }
    m_corrente = Trattieni(letto, ora, colore, prg);
}

// Gives the archive key of a day grid row, or nothing for a free row. A row with a note but no
// client still has a key, with client 0, so callers that need a client must test for it as
// scrittaInGriglia does.
std::optional<ChiaveAppuntamento> GAgenda::chiaveRigaGiorno(int riga) const
{
    // View rows count from 0 and the array from its own lower bound: with a bound of 1, view row 0
    // is array row 1.
    const int r = riga + m_giorno.lbound(1);
    const auto cliente = static_cast<std::int32_t>(Numero(m_giorno.at(r, GioCliente)));
    if (cliente == 0 && Testo(m_giorno.at(r, GioNote)).isEmpty()) return std::nullopt;
    // The moment is the appointment's own: its first row's time, which keeps an off-half-hour start.
    const QString documento = Testo(m_giorno.at(r, GioDocumento));
    // A document cell starting with "=" carries the start time. A row at 09:30 whose cell holds
    // "=09:10" belongs to the appointment of 09:10, and its key is built from that time; without
    // the sign the row's own time is used.
    const QString inizio =
        documento.startsWith(QLatin1Char('=')) ? documento.mid(1).trimmed() : Testo(m_giorno.at(r, GioOra));
    return ChiaveAppuntamento{cliente, DataOraSlot(TestoData(), inizio),
                              ValoreTesto(vb::Variant(Testo(m_giorno.at(r, GioIntervento))))};
}

// Stores a note or a reason typed straight into the day grid. An empty check lets the edit end; a
// refusal means the typed text was not stored. Two comparisons guard the write: the text the cell
// showed against the stored one, then the whole record just read against the one found when
// writing.
grid::WriteCheck GAgenda::scrittaInGriglia(int riga, int colonna, grid::RowValues &valori)
{
    const std::optional<ChiaveAppuntamento> chiave = chiaveRigaGiorno(riga);
    const bool nota = colonna == GioNote;
    const QString campo = m_modelloGiorno->fieldKey(colonna);
    // Text typed in a free row is undone: the cell takes back what it showed and nothing is
    // written, a leaving like any other (no refusal that would hold the user's exit).
    if (!chiave || chiave->cliente == 0) {
        valori.set(campo, m_giorno.at(riga + m_giorno.lbound(1), colonna));
        return {};
    }
    const QString testo = valori.value(campo).toString().left(nota ? 100 : 50);
    // The cut text goes back to the cell too, so that the grid shows exactly what is stored: of
    // 120 characters typed in a note, 100 stay in both.
    valori.set(campo, testo);
    // The text the cell showed is what this edit expects to find stored: another operator's text,
    // or his deletion, is not written over or undone unseen.
    const QString mostrato = Testo(m_giorno.at(riga + m_giorno.lbound(1), colonna));
    const std::optional<Appuntamento> registrato = m_archivio.trova(*chiave);
    Conflitto conflitto = Conflitto::Nessuno;
    // A row that is gone and a row still there but marked as deleted are treated alike: neither is
    // written.
    if (!registrato || registrato->cancellatoS())
        conflitto = Conflitto::Cancellato;
    else if (vb::Trim(nota ? registrato->note : registrato->causa) != vb::Trim(mostrato))
        conflitto = Conflitto::Cambiato;
    // Only a changed text is put to the user, with No as the default answer. On No the grid is
    // built again to show the stored text.
    if (conflitto == Conflitto::Cambiato &&
        nivaro::MostraAvviso(
            AvvisoConflitto(conflitto, QStringLiteral("SALVO COMUNQUE I DATI DI QUESTO APPUNTAMENTO?"),
                            vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2)) != vb::vbYes) {
        aggiornaDopoGriglia(*chiave);
        return grid::WriteCheck::refuse();
    }
    if (conflitto == Conflitto::Nessuno || conflitto == Conflitto::Cambiato) {
        // Starts from the record just read, not from the held one, so that the other fields keep
        // what is stored now and only the edited one changes.
        Appuntamento scritto = *registrato;
        (nota ? scritto.note : scritto.causa) = testo;
        // The user may have spent time on the question above. The record is compared again as the
        // write is made, and a change since then comes back as a conflict that falls through to
        // the message at the end.
        const EsitoScrittura esito =
            m_archivio.seComeLetto(*registrato, [&] { return m_archivio.scrivi(scritto); });
        conflitto = esito.conflitto;
        if (conflitto == Conflitto::Nessuno) {
            if (!esito)
                return grid::WriteCheck::refuse(QString::number(esito.numero) + QStringLiteral(": ") +
                                                esito.testo);
            // The held row is this one: what it expects to find stored is what was just written.
            if (StessaChiave(m_corrente.dati.chiave(), *chiave)) {
                // The record read from the archive replaces the held one, so the client identity
                // noted earlier is carried across before the assignment.
                scritto.identitaCliente = m_corrente.dati.identitaCliente;
                m_corrente.dati = scritto;
            }
            // The appointment's other rows show the text too: what they expect to find stored.
            for (int i = 0; i < m_modelloGiorno->rowCount(); ++i) {
                // An appointment can cover several rows, and each gives the same key through its
                // "=" start time. The edited row is left out, as its cell already has the text
                // through valori.
                const std::optional<ChiaveAppuntamento> altra =
                    i == riga ? std::nullopt : chiaveRigaGiorno(i);
                if (!altra || !StessaChiave(*altra, *chiave)) continue;
                m_giorno.at(i + m_giorno.lbound(1), colonna) = vb::Variant(testo);
                const QModelIndex cella = m_modelloGiorno->index(i, colonna);
                // The array was changed behind the model's back; without this signal the views
                // would go on showing the old text.
                emit m_modelloGiorno->dataChanged(cella, cella);
            }
            gDatiModificati = 1;
            return {};
        }
    }
    nivaro::MostraAvviso(AvvisoConflitto(conflitto, QStringLiteral("NESSUNA MODIFICA SALVATA"),
                                         vb::vbOKOnly + vb::vbExclamation));
    aggiornaDopoGriglia(*chiave);
    return grid::WriteCheck::refuse();
}

// A timer of 0 runs when control is back in the event loop. The key is captured by value, since
// the caller's own is gone by then, and giving this as the context drops the call if the planner
// is destroyed first.
void GAgenda::aggiornaDopoGriglia(const ChiaveAppuntamento &chiave)
{
    // The grid is built again once its edit has ended, showing the row as the other operator left it.
    QTimer::singleShot(0, this, [this, chiave] {
        // Clearing also ends a pending paste, so it is done only when the held appointment is the
        // one in conflict.
        if (StessaChiave(m_corrente.dati.chiave(), chiave)) PulisciAppuntamento();
        AggiornaAgenda();
    });
}

// Makes the pressed row of the day grid the current one. True means the row has an appointment or
// a paste is pending; false means a free row, or a row outside the grid, for which nothing is
// touched.
bool GAgenda::LeggiRigaGiorno(int riga)
{
    if (riga < 0 || riga >= m_modelloGiorno->rowCount()) return false;
    // The current column can be negative when no cell is current; column 0 is taken then.
    tdbgAgenda->setCurrentCell(riga, std::max(tdbgAgenda->col(), 0));
    const int r = riga + m_giorno.lbound(1);
    const QString ora = Testo(m_giorno.at(r, GioOra));
    m_inCaricamento = true;
    ImpostaOra(ora);
    m_inCaricamento = false;
    // While a paste is pending m_corrente.dati is its source and must not be replaced by the row
    // pressed. Only the time and the row change, and incolla reads that time as the destination.
    if (m_modoIncolla != 0) {
        m_corrente.ora = ora;
        m_corrente.riga = static_cast<int>(Numero(m_giorno.at(r, GioPrg)));
        return true;
    }
    const std::optional<ChiaveAppuntamento> chiave = chiaveRigaGiorno(riga);
    if (!chiave) {
        PulisciAppuntamento();
        // Set after the clearing, which empties the time; a new appointment on this free row takes
        // its hour from here.
        m_corrente.ora = ora;
        m_corrente.riga = static_cast<int>(Numero(m_giorno.at(r, GioPrg)));
        return false;
    }
    Appuntamento a;
    a.cliente = chiave->cliente;
    a.data = chiave->data;
    a.azione = chiave->azione;
    trattieniRegistrato(a, ora, static_cast<qint64>(Numero(m_giorno.at(r, GioColore))),
                        static_cast<int>(Numero(m_giorno.at(r, GioPrg))));
    return true;
}

// Does for the week grid what LeggiRigaGiorno does for the day grid, and also moves the shown day
// to the column's. Columns 1 to 7 are the days. A negative row, a press on the heading, changes
// the day and returns false.
bool GAgenda::LeggiCellaSettimana(int riga, int colonna)
{
    if (colonna < 1 || colonna > 7) return false;
    if (riga >= 0) tdbgWeek->setCurrentCell(riga, colonna);
    const QString ora = riga >= 0 ? Testo(m_settimana.at(riga + m_settimana.lbound(1), 0)) : QString();
    // Read before the date boxes change, so that the pane below is loaded again only when the day
    // really moved.
    const long prima = giornoMostrato();
    m_inCaricamento = true;
    // Column 1 is the first day of the week: column 3 gives m_inizioSettimana + 2.
    const long giorno = m_inizioSettimana + colonna - 1;
    gDataScelta = vb::Date(static_cast<double>(giorno));
    // Must come before the key is built further down, because TestoData reads the day from these
    // boxes.
    dataMostrata->impostaData(gDataScelta);
    m_ultimoGiorno = giorno;
    if (!ora.isEmpty()) ImpostaOra(ora);
    HScroll1->setValue(0);
    m_inCaricamento = false;
    MostraGiornoSettimana(*Label1, gDataScelta);
    IntestaSettimana();
    if (giorno != prima) CaricaRiquadro(RiquadroSospesi);
    if (riga < 0 || riga >= static_cast<int>(m_celle.size())) return false;
    const int prg =
        static_cast<int>(Numero(m_settimana.at(riga + m_settimana.lbound(1), kColonneSettimana - 1)));
    if (m_modoIncolla != 0) {
        m_corrente.ora = ora;
        m_corrente.riga = prg;
        return true;
    }
    const RigaCelle &celle = m_celle[std::size_t(riga)];
    // Each day takes six consecutive values in a row of m_celle: column 3 starts at (3 - 1) * 6 =
    // 12 and uses 12 to 17.
    const int s = (colonna - 1) * 6;
    Appuntamento a;
    a.cliente = static_cast<std::int32_t>(Numero(vb::Variant(celle[std::size_t(s + CelCliente)])));
    if (a.cliente == 0) {
        PulisciAppuntamento();
        m_corrente.ora = ora;
        m_corrente.riga = prg;
        return false;
    }
    const QString documento = celle[std::size_t(s + CelDocumento)].trimmed();
    // As in the day grid, a document starting with "=" gives the start time in place of the row's
    // hour.
    a.data =
        DataOraSlot(TestoData(), documento.startsWith(QLatin1Char('=')) ? documento.mid(1).trimmed() : ora);
    a.azione = ValoreTesto(vb::Variant(celle[std::size_t(s + CelIntervento)].trimmed()));
    trattieniRegistrato(a, ora, static_cast<qint64>(Numero(vb::Variant(celle[std::size_t(s + CelColore)]))),
                        prg);
    riempiSuggerimenti(m_corrente.dati);
    return true;
}

// Opens the panel on the held appointment, filling its boxes from a fresh reading of the archive.
// With nothing held it opens an empty panel instead. A row deleted meanwhile ends in the conflict
// message and the panel stays closed.
void GAgenda::ModificaAppuntamento()
{
    // A periodic visit held from its pane is no appointment: its template is never edited here.
    if ((m_corrente.dati.note.trimmed().isEmpty() && m_corrente.dati.cliente == 0) ||
        EModello(m_corrente.dati.data)) {
        NuovoAppuntamento();
        return;
    }
    // The panel opens on the row as it is now, which its confirm then expects to find unchanged.
    const std::optional<Appuntamento> registrato = m_archivio.trova(m_corrente.dati.chiave());
    if (!registrato || registrato->cancellatoS()) {
        EsitoScrittura esito;
        esito.conflitto = Conflitto::Cancellato;
        return avvisaConflitto(esito);
    }
    m_corrente.dati = *registrato;
    const Appuntamento &a = m_corrente.dati;
    m_inCaricamento = true;
    Txt[6]->setText(QString::number(a.cliente));
    LeggiTestataCliente(a.cliente);
    Txt[7]->setText(vb::RTrim(gCliRagsoc.text()).left(35));
    // Notes which client record the name shown belongs to; confermaPannello writes the appointment
    // with that identity.
    mostraCliente(a.cliente);
    Txt[8]->setText(a.azione.trimmed());
    Txt[9]->setText(a.note.trimmed());
    Colora(Txt[9], Qt::black);
    Txt[10]->setText(a.causa.trimmed());
    Colora(Txt[10], ColoreVb(m_corrente.colore));
    const AllarmeMostrato allarme = AllarmeInUnita(a.allarme);
    cmbAllarm->setCurrentIndex(allarme.unita);
    // With no alarm the box stays empty, and the MostraAvviso call below then shows the button in
    // place of the frame.
    Txt[11]->setText(allarme.quantita > 0 ? TestoQuantita(allarme.quantita) : QString());
    // The state is matched on its first letter, which is also what cambiaStato is given from the
    // menu. A blank or unknown state falls on the first entry of the list.
    int stato = 0;
    for (int i = 0; i < cmbStato->count(); ++i) {
        if (!a.stato.trimmed().isEmpty() && cmbStato->itemText(i).startsWith(a.stato.trimmed().left(1))) {
            stato = i;
            break;
        }
    }
    cmbStato->setCurrentIndex(cmbStato->count() > 0 ? stato : -1);
    // A stored duration outside the list selects nothing, rather than passing the combo box an
    // index it does not have.
    cbDurata->setCurrentIndex(a.durata >= 0 && a.durata < cbDurata->count() ? a.durata : -1);
    lbDocumento->setText(a.documento.trimmed());
    lbTitGest->setText(TitoloGestione(a.data));
    m_inCaricamento = false;
    // The change handlers were silent during the loading, so the alarm row is worked out once
    // here, when amount and unit are both in place.
    MostraAvviso();
    // The stored row stays where it is until the panel is confirmed: leaving it any way loses
    // nothing.
    m_originale = a.chiave();
    MostraGestione(true);
    Txt[9]->setFocus();
}

bool GAgenda::interventoComeRegistrato() const
{
    // What another program stored, which the catalogue does not hold, left untouched: the user's
    // other changes of the appointment are not refused for it.
    return m_originale && Txt[8]->text().trimmed() == m_corrente.dati.azione.trimmed();
}

// Opens the panel empty on the day and hour being worked on. The slot is fixed now, in
// m_corrente.dati.data, and the confirm takes it from there. Clearing dati does not lose the
// pressed hour, because oraDiLavoro reads m_corrente.ora, which is kept apart.
void GAgenda::NuovoAppuntamento()
{
    const int durata = m_corrente.dati.durata;
    m_corrente.dati = Appuntamento{};
    m_corrente.dati.durata = durata;
    m_corrente.dati.data = DataOraSlot(TestoData(), oraDiLavoro());
    // An empty m_originale is what tells the confirm that this appointment is new.
    m_originale.reset();
    m_clienteMostrato = {}; // the boxes show no client
    m_inCaricamento = true;
    for (int i = 6; i <= 11; ++i)
        Txt[std::size_t(i)]->setText(QStringLiteral(" "));
    Colora(Txt[9], Qt::black);
    Colora(Txt[10], Qt::black);
    cmbStato->setCurrentIndex(-1);
    cbDurata->setCurrentIndex(-1);
    cmbAllarm->setCurrentIndex(AllarmeMinuti);
    lbDocumento->clear();
    lbTitGest->setText(TitoloGestione(m_corrente.dati.data));
    m_inCaricamento = false;
    MostraAvviso();
    MostraGestione(true);
    Txt[6]->setFocus();
}

// Shows or hides the panel and the controls that give way to it. When opening, it works out two
// heights from the current row, one below and one above, and leaves the choice between them to
// piazza.
void GAgenda::MostraGestione(bool visibile)
{
    cmdOggi->setVisible(!visibile);
    cmdBase[0]->setVisible(!visibile);
    cmbDate->setVisible(!visibile && cmbDate->count() > 1);
    if (!visibile) {
        pctGest->chiudi();
        return;
    }
    // Under the row worked on, or above it when the panel would leave the screen.
    const auto tw = [this](double twips) { return forms::twipsToPixels(twips, this); };
    grid::DataGrid *griglia = vistaSettimana() ? tdbgWeek : tdbgAgenda;
    QTableView *vista = griglia->splitView(griglia->splitCount() - 1);
    const int cima = vista->viewport()->mapTo(this, QPoint(0, 0)).y();
    const int riga = std::max(griglia->row(), 0);
    // The top of the next row is the bottom of this one. The last row has no next, so its own top
    // is used.
    const int sotto = riga + 1 < vista->model()->rowCount() ? riga + 1 : riga;
    // In the week the panel starts at the column of the day; column 0 holds the hours, hence the
    // minimum of 1. In the day view it has a fixed left edge.
    const int sinistra = vistaSettimana() ? vista->viewport()->mapTo(this, QPoint(0, 0)).x() +
                                                vista->columnViewportPosition(std::max(griglia->col(), 1))
                                          : tw(550);
    const int scarto = vistaSettimana() ? 30 : 40;
    // The panel needs its final size before it is placed, since whether it fits under the row
    // depends on its height.
    pctGest->adjustSize();
    pctGest->piazza(cima + vista->rowViewportPosition(sotto) - tw(scarto),
                    cima + vista->rowViewportPosition(riga) - tw(vistaSettimana() ? 50 : 30), sinistra);
    pctGest->apri();
}

// Chooses between the alarm button and the alarm frame from the amount in box 11. An amount of 0
// brings the button back; any other shows the moment of the alarm, counted from the held
// appointment's date.
void GAgenda::MostraAvviso()
{
    const double quantita = ValoreNumerico(vb::Variant(Txt[11]->text().trimmed())).toDouble();
    if (quantita == 0) {
        pctAvvisa->hide();
        cmdAvvisa->show();
        return;
    }
    lbSveglia->setText(
        TestoSveglia(m_corrente.dati.data, MinutiAllarme(quantita, std::max(cmbAllarm->currentIndex(), 0))));
    pctAvvisa->show();
    cmdAvvisa->hide();
}

// Bundles the lookups ModuloAppuntamento needs, so that its checks work without knowing the boxes
// or the databases. The client lookups leave the client found in the shared gCodCliente and
// gCliRagsoc. One of them captures this, so the bundle must not outlive the planner.
RicercheAppuntamento GAgenda::ricerche()
{
    RicercheAppuntamento r;
    r.cliente = [](std::int32_t codice) -> std::optional<ClienteTrovato> {
        LeggiTestataCliente(codice);
        // LeggiTestataCliente reports through the globals: a code of 0 after the call means no
        // such client.
        if (gCodCliente == 0) return std::nullopt;
        return ClienteTrovato{gCodCliente, vb::RTrim(gCliRagsoc.text())};
    };
    r.clientiPerNome = [](const QString &nome) {
        std::vector<ClienteTrovato> trovati;
        gCercaSuChiusi = false;
        const clienti::EsitoRicercaNomi esito = clienti::CercaNomi(gDbDati, nome, false, {});
        if (!esito.riuscita)
            forms::MsgBox(QStringLiteral("Ricerca dei clienti non riuscita:\n") + esito.errore,
                          forms::vbCritical, QStringLiteral("Elenco Clienti"));
        for (const clienti::ClienteNome &c : esito.clienti)
            trovati.push_back({c.codice, c.ragsoc});
        return trovati;
    };
    // The matches passed in are not used: the list is opened again from the text in the name box.
    // No list service, or a code below 1, counts as no choice.
    r.scegliCliente = [this](const std::vector<ClienteTrovato> &) -> std::optional<ClienteTrovato> {
        // The client list under the name box.
        if (!ServiziCliente().scegliDaLista) return std::nullopt;
        PreferisciNellaLista(Txt[6]);
        const std::int32_t codice = ServiziCliente().scegliDaLista(Txt[7]->text().trimmed(), Txt[7]);
        if (codice < 1) return std::nullopt;
        LeggiTestataCliente(codice);
        if (gCodCliente == 0) return std::nullopt;
        return ClienteTrovato{codice, vb::RTrim(gCliRagsoc.text())};
    };
    r.intervento = [](const QString &codice) -> std::optional<InterventoTrovato> {
        const std::optional<TipoIntervento> t = CercaTipoIntervento(gDbVisite, codice);
        if (!t) return std::nullopt;
        return InterventoTrovato{t->descrizione, t->colore};
    };
    return r;
}

namespace
{

// Copies the texts out of the boxes. The checks complete this copy, and the callers write it back
// to the boxes afterwards with m_inCaricamento set.
ModuloAppuntamento Modulo(const CampoData &data, const std::array<QLineEdit *, 12> &txt)
{
    ModuloAppuntamento m;
    m.giorno = data.giorno()->text();
    m.mese = data.mese()->text();
    m.anno = data.anno()->text();
    m.codice = txt[6]->text();
    m.nome = txt[7]->text();
    m.intervento = txt[8]->text();
    m.note = txt[9]->text();
    return m;
}

void SegnalaErrore(int numero)
{
    forms::MsgBox(MessaggioErroreAppuntamento(numero), forms::vbCritical + forms::vbOKOnly,
                  shell::programName().toUpper() + QStringLiteral(" -ERRORE N. ") + QString::number(numero));
}

} // namespace

// Fills in the generic client when the code is blank or 0. It does nothing during a loading or
// with the panel closed, so it cannot change boxes the user is not working on.
void GAgenda::clienteGenericoSeManca()
{
    if (m_inCaricamento || !pctGest->isVisible() ||
        ValoreNumerico(vb::Variant(Txt[6]->text().trimmed())).toDouble() != 0)
        return;
    // An appointment of no particular client belongs to the generic client, made when missing.
    // Given to a panel the user has not changed, it is part of the appointment as prepared.
    const bool lavoro = pctGest->digitato();
    m_inCaricamento = true;
    Txt[6]->setText(QString::number(kClienteGenerico));
    // The client is made first, when missing, because the next line reads his name from the
    // archive.
    AssicuraClienteGenerico(gDbDati, nivaro::MostraAvviso);
    LeggiTestataCliente(kClienteGenerico);
    Txt[7]->setText(vb::RTrim(gCliRagsoc.text()));
    mostraCliente(kClienteGenerico);
    m_inCaricamento = false;
    if (!lavoro) pctGest->confermaDigitato();
}

// Keeps the code together with the identity of the record behind it at this moment. The two must
// always be set together: the confirm compares the code and then writes the identity.
void GAgenda::mostraCliente(std::int32_t codice)
{
    m_clienteMostrato = {codice, IdentitaCliente(gDbDati, codice)};
}

// Runs when box 6, 7 or 8 is left. It checks a copy of the boxes, writes back what the check
// completed, and on an error shows the message and returns the focus to the box.
void GAgenda::controllaCasella(int campo)
{
    if (!pctGest->isVisible() || m_inCaricamento) return;
    ModuloAppuntamento m = Modulo(*dataMostrata, Txt);
    int errore = m.controlla(campo, ricerche());
    // Error 8, the intervention not found, is forgiven when the code is the stored one. The note
    // is then taken back from its box, so that the failed lookup does not alter it.
    if (errore == 8 && interventoComeRegistrato()) {
        errore = 0;
        m.note = Txt[9]->text();
    }
    m_inCaricamento = true;
    Txt[6]->setText(m.codice);
    Txt[7]->setText(m.nome);
    // Only a check that passed may change the client noted for the confirm.
    if (errore == 0 && (campo == 6 || campo == 7)) mostraCliente(m.codiceCliente());
    if (campo == 8) {
        Txt[9]->setText(m.note);
        Colora(Txt[9], ColoreVb(m.coloreNote));
    }
    m_inCaricamento = false;
    if (errore != 0) {
        SegnalaErrore(errore);
        // Without this the focus moving back would start the check of the box it leaves, with a
        // second message on top of the first.
        CampoTesto::SospendiControlli sospesi;
        m_inCaricamento = true;
        Txt[std::size_t(campo)]->setFocus();
        m_inCaricamento = false;
        return;
    }
    // A known client code fills the name: the keyboard that went on to the name goes on to the
    // intervention instead, so that nothing typed lands after the name.
    if (campo == 6 && !Txt[6]->text().trimmed().isEmpty() && Txt[7]->hasFocus()) {
        CampoTesto::SospendiControlli sospesi;
        Txt[8]->setFocus(Qt::TabFocusReason);
    }
}

// Validates all the boxes, builds the appointment and writes it. The panel closes only after a
// successful write or when the row turns out to be deleted; after any other failure it stays open
// with the user's text.
void GAgenda::confermaPannello()
{
    ModuloAppuntamento m = Modulo(*dataMostrata, Txt);
    // Kept before the validation, which may put another note in the module; it is given back when
    // the stored intervention is accepted as it is.
    const QString note = Txt[9]->text();
    ModuloAppuntamento::Errore errore = m.valida(ricerche());
    // The boxes after the intervention have no check: its own absence, forgiven, is the last.
    if (errore.numero == 8 && interventoComeRegistrato()) {
        errore = {};
        m.note = note;
    }
    m_inCaricamento = true;
    Txt[6]->setText(m.codice);
    Txt[7]->setText(m.nome);
    Txt[9]->setText(m.note);
    m_inCaricamento = false;
    if (errore.numero != 0) {
        SegnalaErrore(errore.numero);
        CampoTesto::SospendiControlli sospesi;
        QLineEdit *box = errore.campo == 1   ? dataMostrata->giorno()
                         : errore.campo == 2 ? dataMostrata->mese()
                                             : Txt[std::size_t(errore.campo)];
        m_inCaricamento = true;
        box->setFocus();
        m_inCaricamento = false;
        return;
    }
    // An appointment must not be written under the generic client while his record is missing, so
    // a failure to make it stops the confirm here.
    if (m.codiceCliente() == kClienteGenerico && !AssicuraClienteGenerico(gDbDati, nivaro::MostraAvviso))
        return;
    SceltePannello scelte;
    scelte.stato = cmbStato->currentIndex() >= 0 ? cmbStato->currentText() : QString();
    scelte.durata = cbDurata->currentIndex();
    scelte.quantitaAllarme = ValoreNumerico(vb::Variant(Txt[11]->text().trimmed())).toDouble();
    // With no unit selected the index is -1; the first unit is taken, as MostraAvviso does for the
    // moment it shows.
    scelte.unitaAllarme = std::max(cmbAllarm->currentIndex(), 0);
    scelte.causa = Txt[10]->text();
    scelte.documento = lbDocumento->text();
    // A new appointment holds the slot it was opened on; one opened on none takes the slot shown.
    if (!m_originale && m_corrente.dati.data <= 0)
        m_corrente.dati.data = DataOraSlot(TestoData(), oraDiLavoro());
    Appuntamento nuovo = DaConfermare(m, scelte, m_corrente.dati.data, m_corrente.dati.anno);
    // A new appointment takes the day shown, which may be one no appointment falls on.
    if (!m_originale && !GiornoAppuntamento(static_cast<long>(std::floor(nuovo.data)))) {
        SegnalaErrore(kErroreAnnoAgenda);
        return;
    }
    // A client the check above found (a code typed and confirmed at once) is the one it just showed.
    if (m_clienteMostrato.codice != nuovo.cliente) mostraCliente(nuovo.cliente);
    nuovo.identitaCliente = m_clienteMostrato.identita;
    const auto scrivi = [&] { return ConfermaAppuntamento(m_archivio, m_originale, nuovo); };
    // A stored appointment is compared with the row read when the panel opened, and a difference
    // is put to the user. A new one has nothing to be compared with and is written at once.
    const EsitoScrittura esito =
        m_originale ? m_archivio.seComeLettoOConfermato(m_corrente.dati, scrivi, nivaro::MostraAvviso)
                    : scrivi();
    // With the row gone there is nothing left to edit: avvisaConflitto also closes the panel and
    // clears the held appointment.
    if (esito.conflitto == Conflitto::Cancellato) return avvisaConflitto(esito);
    // Not written over the other operator's change: the panel stays with what was typed.
    if (esito.conflitto == Conflitto::Cambiato) return;
    if (!esito) {
        // The panel stays open with what the user typed; the stored row is as it was.
        MostraErroreScrittura(esito);
        return;
    }
    gDatiModificati = 1;
    chiudiPannello();
}

// Leaves without saving the boxes. The held row is handed to RiscriviAppuntamento before the
// closing, which empties m_corrente. An error is shown but does not keep the panel open.
void GAgenda::uscitaPannello()
{
    const EsitoScrittura esito = RiscriviAppuntamento(m_archivio, m_corrente);
    if (!esito) MostraErroreScrittura(esito);
    chiudiPannello();
}

// Common end of a confirm and of an exit. Anything still needed from the held appointment must be
// read before this call; the grid is refreshed last, when the write is done.
void GAgenda::chiudiPannello()
{
    PulisciAppuntamento();
    MostraGestione(false);
    AggiornaAgenda();
}

// Qt sends a plain press before a double click, so by then premutaCella has already read the row
// and noted button, row and column. The double click relies on those and only opens the panel.
void GAgenda::premutaGriglia(grid::DataGrid *griglia, QTableView *vista, QMouseEvent *evento, bool doppio)
{
    const QModelIndex indice = vista->indexAt(evento->position().toPoint());
    if (doppio) {
        if (m_pulsantePremuto != Qt::LeftButton || m_rigaPremuta < 0) return;
        // The note and the reason of the day grid are edited where they are.
        if (griglia == tdbgAgenda && (m_colonnaPremuta == GioNote || m_colonnaPremuta == GioMotivo)) return;
        ModificaAppuntamento();
        return;
    }
    premutaCella(griglia, indice.isValid() ? indice.row() : -1, indice.isValid() ? indice.column() : -1,
                 evento->button(), vista->viewport()->mapToGlobal(evento->position().toPoint()));
}

// Common path for a press by mouse or by keyboard: reads the cell, adjusts the menu and opens it
// for the right button. False is returned only for the week's hours column, where nothing is read.
bool GAgenda::premutaCella(grid::DataGrid *griglia, int riga, int colonna, Qt::MouseButton pulsante,
                           const QPoint &punto)
{
    m_pulsantePremuto = pulsante;
    m_rigaPremuta = riga;
    m_colonnaPremuta = colonna;
    bool appuntamento = false;
    if (griglia == tdbgAgenda) {
        appuntamento = LeggiRigaGiorno(m_rigaPremuta);
    } else if (m_colonnaPremuta > 0) {
        appuntamento = LeggiCellaSettimana(m_rigaPremuta, m_colonnaPremuta);
    } else {
        return false; // the hours column
    }
    // A press on a heading has no cell to act on: in the week it has already moved the day, and no
    // menu is opened.
    if (m_rigaPremuta < 0) return true;
    ImpostaMenu();
    // The readers also return true while a paste is pending, so the mode is tested here as well.
    // Otherwise a free destination cell would count as an appointment.
    vociMenu(appuntamento && m_modoIncolla == 0);
    if (m_pulsantePremuto == Qt::RightButton) MuA_Base->popup(punto);
    return true;
}

// Gives the keyboard the menu of the right button, with the Menu key or Shift+F10. False leaves
// the key to the grid, as when a cell is being edited or none is current.
bool GAgenda::tastoGriglia(grid::DataGrid *griglia, QTableView *vista, QKeyEvent *evento)
{
    const bool menu = evento->key() == Qt::Key_Menu ||
                      (evento->key() == Qt::Key_F10 && evento->modifiers() == Qt::ShiftModifier);
    const QModelIndex indice = vista->currentIndex();
    if (!menu || griglia->isEditing() || !indice.isValid()) return false;
    premiCella(griglia, vista, Qt::RightButton);
    return true;
}

void GAgenda::premiCella(grid::DataGrid *griglia, QTableView *vista, Qt::MouseButton pulsante)
{
    const QModelIndex indice = vista->currentIndex();
    const QRect cella = vista->visualRect(indice);
    // The menu opens under the cell's left corner; a cell with no visible rectangle falls back to
    // the corner of the viewport.
    const QPoint punto = vista->viewport()->mapToGlobal(cella.isValid() ? cella.bottomLeft() : QPoint());
    premutaCella(griglia, indice.row(), indice.column(), pulsante, punto);
}

// Serves both halves of the Enter key in impostaTasti: with apri false it only answers whether
// Enter applies to the focused grid, with true it also acts. Both run the same tests, so the key
// is never offered where it would do nothing.
bool GAgenda::invioSullaGriglia(bool apri)
{
    QWidget *fuoco = QApplication::focusWidget();
    for (grid::DataGrid *griglia : {tdbgAgenda, tdbgWeek})
        for (int i = 0; i < griglia->splitCount(); ++i) {
            QTableView *vista = griglia->splitView(i);
            if (fuoco != vista) continue;
            const QModelIndex indice = vista->currentIndex();
            if (griglia->isEditing() || !indice.isValid()) return false;
            // The note and the reason of the day grid take Enter for their own edit.
            if (griglia == tdbgAgenda && (indice.column() == GioNote || indice.column() == GioMotivo))
                return false;
            if (apri) {
                // The press comes first because ModificaAppuntamento works on the held
                // appointment, which the arrow keys alone may not have moved to this cell.
                premiCella(griglia, vista, Qt::LeftButton);
                ModificaAppuntamento();
            }
            return true;
        }
    return false;
}

} // namespace nivaro
