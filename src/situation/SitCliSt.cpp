/*
 * Shows the situations saved on disk for one client: the client fills a list of his files, and the
 * chosen entry is read into the title, the labels and the grid. The client comes from gCodCliente
 * when the screen opens with one set, and the boxes are then locked; otherwise from the code and
 * name boxes. The combo and m_voci are rebuilt together in the same order, so a combo index is
 * also an index into m_voci, and reading and deleting both rely on it. m_inCaricamento is up while
 * the code itself fills the boxes, which keeps the exit checks and automatic reads quiet.
 */
#include "situation/SitCliSt.h"

#include "common/Globali.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RigaCliente.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "situation/DueCaselleCliente.h"
#include "ui/Avvisi.h"
#include "ui/CampiControllo.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/CaselleCliente.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/FileCliente.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace nivaro
{

namespace
{

QLabel *etichetta(const QString &testo, QWidget *genitore)
{
    auto *l = new QLabel(testo, genitore);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The minimum width keeps the sunken frame visible while the label has no text, as it is before a
// file is read.
QLabel *valore(const QString &nome, QWidget *genitore)
{
    auto *l = new QLabel(genitore);
    l->setObjectName(nome);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(forms::twipsToPixels(1100, genitore));
    return l;
}

} // namespace

// Only builds and connects the widgets; no file is listed or read until showEvent, so the type can
// still be set after construction.
SitCliSt::SitCliSt(QWidget *parent) : Schermata(QStringLiteral("SitCliSt"), parent)
{
    // Its own boxes choose the client, the period and the view of his figures: nothing typed
    // there is work to keep (its panels keep theirs).
    SoloRicerca(this);
    setWindowTitle(QStringLiteral("SITUAZIONE PER CLIENTE MEMORIZZATA"));
    impostaDimensioneMinima(10400, 4400);

    // Counting from 1 makes the array index, the object name and the box number n of
    // controllaCampo the same number. The error codes 1 and 2 of clienteDellaCasella index this
    // array too.
    for (int i = 1; i <= 2; ++i) {
        Txt[std::size_t(i)] = new QLineEdit(this);
        Txt[std::size_t(i)]->setObjectName(QStringLiteral("Txt%1").arg(i));
    }
    // Seven digits reach at most 9999999, which fits the 32-bit code the text is converted to.
    Txt[1]->setMaxLength(7);
    Txt[1]->setFixedWidth(forms::twipsToPixels(900, this));
    Txt[2]->setMaxLength(35);
    Txt[2]->setMinimumWidth(forms::twipsToPixels(3600, this));
    CampoTesto::applica(Txt[1], Filtro::Cifre)->impostaControlloUscita([this] { controllaCampo(1); });
    CampoTesto::applica(Txt[2], Filtro::Maiuscole)->impostaControlloUscita([this] { controllaCampo(2); });
    {
        // The same whole-client option is set in clienteDellaCasella, so a client chosen either
        // way is loaded under the same options.
        OpzioniCliente intero;
        intero.intero = true;
        CollegaRicercaCliente(
            this, Txt[1], Txt[2], [this] { ElencaSituazioni(); }, intero);
    }
    CampoTesto::di(Txt[2])->impostaInvioAvanza(true);

    cmbNome = new QComboBox(this);
    cmbNome->setObjectName(QStringLiteral("cmbNome"));
    cmbNome->setMinimumWidth(forms::twipsToPixels(2200, this));

    CmdRp[0] = new QPushButton(QStringLiteral("&USCITA"), this);
    CmdRp[1] = new QPushButton(QStringLiteral("&ELIMINA"), this);
    CmdFile = new QPushButton(QStringLiteral("&FILES"), this);
    CmdRp[0]->setObjectName(QStringLiteral("CmdRp0"));
    CmdRp[1]->setObjectName(QStringLiteral("CmdRp1"));
    CmdFile->setObjectName(QStringLiteral("CmdFile"));
    cmdExcel = new QToolButton(this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdExcel->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdExcel->setToolTip(QStringLiteral("Apri con il foglio elettronico"));
    // The casts give the list one element type, since QPushButton and QToolButton share only their
    // base class.
    for (QAbstractButton *b :
         {static_cast<QAbstractButton *>(CmdRp[0]), static_cast<QAbstractButton *>(CmdRp[1]),
          static_cast<QAbstractButton *>(CmdFile), static_cast<QAbstractButton *>(cmdExcel)})
        SegnaSenzaControllo(b);
    impostaBottoneUscita(CmdRp[0]);

    lbTxt[0] = valore(QStringLiteral("lbTxt0"), this);
    lbTxt[1] = valore(QStringLiteral("lbTxt1"), this);
    lbTxt[2] = valore(QStringLiteral("lbTxt2"), this);
    lbChk[0] = new QLabel(this);
    lbChk[1] = new QLabel(this);
    lbChk[0]->setObjectName(QStringLiteral("lbChk0"));
    lbChk[1]->setObjectName(QStringLiteral("lbChk1"));

    Grid1 = new grid::TextGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    // A header and one empty row are the resting shape of the grid; svuotaSituazione returns to it
    // and LeggiSituazione starts from it.
    Grid1->setRows(2);
    Grid1->setCols(2);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(0);

    auto *righe = new QVBoxLayout(this);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(etichetta(QStringLiteral("Cliente"), this));
    cliente->addWidget(Txt[1]);
    cliente->addWidget(Txt[2], 1);
    cliente->addWidget(etichetta(QStringLiteral("Data"), this));
    cliente->addWidget(cmbNome);
    cliente->addWidget(cmdExcel);
    cliente->addWidget(CmdFile);
    cliente->addWidget(CmdRp[1]);
    cliente->addWidget(CmdRp[0]);
    righe->addLayout(cliente);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(etichetta(QStringLiteral("Dal "), this));
    periodo->addWidget(lbTxt[0]);
    periodo->addWidget(etichetta(QStringLiteral("al "), this));
    periodo->addWidget(lbTxt[1]);
    periodo->addWidget(etichetta(QStringLiteral("sul"), this));
    periodo->addWidget(lbTxt[2]);
    periodo->addSpacing(forms::twipsToPixels(300, this));
    periodo->addWidget(lbChk[0]);
    periodo->addWidget(lbChk[1]);
    periodo->addStretch(1);
    righe->addLayout(periodo);
    righe->addWidget(Grid1, 1);

    connect(CmdRp[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdRp[1], &QPushButton::clicked, this, &SitCliSt::Elimina);
    connect(CmdFile, &QPushButton::clicked, this, &SitCliSt::ApriFiles);
    connect(cmdExcel, &QToolButton::clicked, this, &SitCliSt::ApriFoglio);
    for (QWidget *w :
         {static_cast<QWidget *>(Txt[1]), static_cast<QWidget *>(Txt[2]), static_cast<QWidget *>(cmbNome)})
        w->installEventFilter(this);
    // The activated signal comes from a choice by the user, not from setCurrentIndex, which is why
    // ElencaSituazioni calls LeggiSituazione itself after selecting the first entry.
    connect(cmbNome, &QComboBox::activated, this, [this] {
        if (!m_inCaricamento) LeggiSituazione();
    });
    impostaTasti();
}

// A prefix that names no type falls back to the Cliente type. The type decides which files are
// listed, so it must be set before the first listing; changing it later does not refresh the list.
void SitCliSt::setTipo(const QString &tipo)
{
    m_tipo = TipoDaPrefisso(tipo).value_or(TipoSituazione::Cliente);
}

// The loading runs on the first show only: m_aperta makes a later show keep the client and the
// file already on screen.
void SitCliSt::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    if (m_aperta) return;
    m_aperta = true;
    // Held until the boxes are filled, so that ElencaSituazioni selects the first file without
    // reading it; the one read is the call at the end.
    m_inCaricamento = true;
    if (gCodCliente != 0) {
        LeggiCliente(gCodCliente, MostraAvviso);
    }
    // Tested again because the code is a global that reading the client may have changed: if it is
    // now 0, the screen opens with free boxes.
    if (gCodCliente != 0) {
        Txt[1]->setText(QString::number(gCodCliente));
        Txt[2]->setText(vb::RTrim(gCliRagsoc.text()));
        Txt[1]->setEnabled(false);
        Txt[2]->setEnabled(false);
        ElencaSituazioni();
    } else {
        // A blank box converts to code 0, so the read at the end returns before its message that
        // no situation is saved.
        Txt[1]->setText(QStringLiteral(" "));
        Txt[2]->setText(QStringLiteral(" "));
    }
    lbChk[0]->clear();
    lbChk[1]->clear();
    m_inCaricamento = false;
    // What the screen's first activation reads.
    LeggiSituazione();
}

void SitCliSt::impostaTasti()
{
    // With no client box entered last the keys are the focused control's.
    TastiDueCaselleCliente(tastiDelloSchermo(), this, Txt, [this] { return m_casellaCorrente; });
}

// Only records which box was entered last and passes the event on. Focus on a button changes
// nothing here, so the keys still refer to the last box; the date combo sets 0.
bool SitCliSt::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (oggetto == Txt[1] || oggetto == Txt[2])
            m_casellaCorrente = oggetto == Txt[1] ? 1 : 2;
        else if (oggetto == cmbNome)
            m_casellaCorrente = 0;
    }
    return Schermata::eventFilter(oggetto, evento);
}

void SitCliSt::ElencaSituazioni()
{
    // The files of the client the code box names.
    gCodCliente = vb::ValOrZero<std::int32_t>(vb::Trim(Txt[1]->text()));
    // Until a file is read this is just the beginning of a file name: folder, type prefix and
    // client code. ApriFoglio therefore checks that the path is a real file.
    m_percorso = gPathWorkOper + PrefissoSituazione(m_tipo) + CodiceInNomeFile(gCodCliente);
    cmbNome->clear();
    // Only his: a file of a client deleted before him under the same code is not listed.
    ClienteSituazioni chi;
    if (gCodCliente > 0) {
        (void)vb::ResumeNext([] { RileggiTestataCliente(gCodCliente); });
        // The 0 is what remains in ultimaAnteriore if the database read that follows fails, since
        // ResumeNext lets the listing go on.
        chi = {gCliIdentita, vb::Trim(gCliRagsoc.text()), 0};
        (void)vb::ResumeNext([&chi] { chi.ultimaAnteriore = IdentitaClientiIniziale(gDbDati); });
    }
    // The namespace is spelled out because the member of the same name would hide the free
    // function. Without a positive identity the list stays empty, whatever files bear the code.
    m_voci = chi.identita > 0 ? nivaro::ElencaSituazioni(gPathWorkOper, m_tipo, gCodCliente, chi)
                              : std::vector<VoceSituazione>{};
    for (const VoceSituazione &v : m_voci)
        cmbNome->addItem(v.voce);
    // A file of the client shown before does not stay under another client's name.
    if (gCodCliente != clienteSchermo().codice) svuotaSituazione();
    // Must come after the comparison above, which needs the client shown until now; set earlier,
    // the two codes would be equal and the old figures would stay.
    fissaClienteSchermo(gCodCliente);
    if (!m_voci.empty()) {
        cmbNome->setCurrentIndex(0);
        if (!m_inCaricamento) LeggiSituazione();
    }
}

// Brings the grid, labels and title back to their state before any file was read. The fixed
// columns go to 0 before the columns shrink to 2, so there are never more fixed columns than
// columns on the way. The combo, m_voci and m_percorso are left alone.
void SitCliSt::svuotaSituazione()
{
    Grid1->setRedraw(false);
    Grid1->Clear();
    Grid1->setFixedCols(0);
    Grid1->setCols(2);
    Grid1->setRows(2);
    Grid1->setRedraw(true);
    for (QLabel *l : lbTxt)
        l->clear();
    for (QLabel *l : lbChk)
        l->clear();
    setWindowTitle(QStringLiteral("SITUAZIONE PER CLIENTE MEMORIZZATA"));
}

// Copies the chosen entry out, so it stays valid when m_voci is rebuilt. With nothing selected the
// index is -1: the result is false and voce is untouched.
bool SitCliSt::voceScelta(VoceSituazione &voce) const
{
    const int i = cmbNome->currentIndex();
    if (i < 0 || std::size_t(i) >= m_voci.size()) return false;
    voce = m_voci[std::size_t(i)];
    return true;
}

void SitCliSt::mostraNonEsiste(const QString &percorso)
{
    gRisposta = static_cast<std::int16_t>(
        forms::MsgBox(QStringLiteral("IL FILE \n") + percorso.toUpper() + QStringLiteral("\nNON ESISTE!")));
}

void SitCliSt::LeggiSituazione()
{
    // Removes from the bottom until the header and one row are left: a grid of 12 rows loses rows
    // 11 down to 2.
    while (Grid1->Rows() > 2)
        Grid1->RemoveItem(Grid1->Rows() - 1);
    // The code is taken again from the box, not from the global, so the file read goes with the
    // client on screen. Code 0 is no client and ends without a message.
    gCodCliente = vb::ValOrZero<std::int32_t>(Txt[1]->text());
    if (gCodCliente == 0) return;
    VoceSituazione voce;
    if (!voceScelta(voce)) {
        gRisposta =
            static_cast<std::int16_t>(forms::MsgBox(QStringLiteral("NESSUNA SITUAZIONE MEMORIZZATA")));
        return;
    }
    // From here the path is a complete file name, the one ApriFoglio opens.
    m_percorso = voce.percorso;
    QFile file(m_percorso);
    // The list was made earlier, so a file in it may have been removed from the disk since.
    if (!file.exists()) {
        mostraNonEsiste(m_percorso);
        return;
    }
    // Every way out below this point has to switch the hourglass off again, the early return for a
    // file too large included.
    ClessidraOn();
    // A file that stops following the format shows what was read up to there, without a message.
    const FileSituazioneLetto letto = LeggiFileSituazione(m_percorso);
    if (letto.troppoGrande) {
        ClessidraOff();
        gRisposta = static_cast<std::int16_t>(forms::MsgBox(MessaggioTroppoGrande(m_percorso)));
        return;
    }
    // Each part is shown under its own flag, so a file that breaks off after its title changes the
    // title and leaves the labels and the grid as they were.
    if (letto.aperto) {
        const LetturaSituazione &l = letto.lettura;
        const SituazioneSalvata &s = l.situazione;
        if (l.titoloLetto) setWindowTitle(s.titolo);
        if (l.testataLetta) {
            lbTxt[0]->setText(s.testata[kTestataDal]);
            lbTxt[1]->setText(s.testata[kTestataAl]);
            // The flags are saved as text and any number other than 0 counts as set: "-1" and "1"
            // both show the word, "0" leaves the label blank.
            lbChk[0]->setText(vb::Val(s.testata[kTestataMarriage]) != 0 ? QStringLiteral("Married")
                                                                        : QString());
            lbChk[1]->setText(vb::Val(s.testata[kTestataChiusi]) != 0 ? QStringLiteral("Chiusi") : QString());
            lbTxt[2]->setText(s.testata[kTestataNettoLordo]);
        }
        if (l.geometriaLetta) {
            Grid1->setRedraw(false);
            Grid1->Clear();
            // The fixed columns drop to 0 first and get their saved number only after the column
            // count is set, so the old fixed columns cannot clash with a narrower grid.
            Grid1->setFixedCols(0);
            Grid1->setCols(s.colonne);
            Grid1->setFixedCols(s.colonneFisse);
            for (int c = 0; c < s.colonne; ++c)
                Grid1->setColWidth(c, s.larghezze[std::size_t(c)]);
            // Alignments are optional in the file and cover the scrolling columns only, hence the
            // shifted index: with 5 columns of which 2 fixed, columns 2 to 4 take entries 0 to 2.
            if (s.allineamenti) {
                for (int c = s.colonneFisse; c < s.colonne; ++c)
                    Grid1->setColAlignment(
                        c, AllineamentoSalvato((*s.allineamenti)[std::size_t(c - s.colonneFisse)]));
            }
            int aggiunte = 0;
            for (std::size_t r = 0; r < s.righe.size(); ++r) {
                const std::vector<QString> &celle = s.righe[r];
                if (r == 0) {
                    for (int c = 0; c < s.colonne; ++c)
                        Grid1->setTextMatrix(0, c, s.cella(0, c));
                    continue;
                }
                // AddItem receives the whole row as one text with tabs between cells, so a tab
                // inside a cell would push the following cells one column to the right; it becomes
                // a space.
                QStringList parti;
                for (const QString &cella : celle)
                    parti << QString(cella).replace(QLatin1Char('\t'), QLatin1Char(' '));
                Grid1->AddItem(parti.join(QLatin1Char('\t')));
                ++aggiunte;
            }
            // The empty resting row goes only once saved rows stand below it. With 10 added rows
            // the grid has 12, then 11 with the header, the aggiunte + 1 used for the height. With
            // none added it stays, so row 1 exists when its height is asked.
            if (aggiunte > 0) Grid1->RemoveItem(1);
            Grid1->setRedraw(true);

            // The screen takes the height of its rows while it still ends above the screen's bottom.
            const double alto = forms::pixelsToTwips(Grid1->mapTo(this, QPoint(0, 0)).y(), this) +
                                (Grid1->RowHeight(1) + 15) * (aggiunte + 1) + 700 + 10;
            // The comparison is in twips and only resize goes back to pixels. With rows of 240 and
            // 10 added, the height is the grid's top plus 255 * 11 + 710, that is 3515. A file
            // read only in part leaves the window size alone.
            const double cima = forms::pixelsToTwips(y(), this);
            if (l.completa && cima + alto < gAltezzaSchermo)
                resize(width(), forms::twipsToPixels(alto, this));
        }
    }
    ClessidraOff();
}

void SitCliSt::Elimina()
{
    VoceSituazione voce;
    if (!voceScelta(voce)) return;
    m_percorso = voce.percorso;
    if (!QFile::exists(m_percorso)) {
        mostraNonEsiste(m_percorso);
        return;
    }
    // Yes is the default button, so Enter confirms the deletion.
    gRisposta = static_cast<std::int16_t>(
        forms::MsgBox(DomandaEliminazione(voce), forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton1,
                      QStringLiteral("ELIMINAZIONE")));
    if (gRisposta != forms::vbYes) return;
    QFile file(m_percorso);
    // On failure the list and the figures stay as they are, since the file is still there.
    if (!file.remove()) {
        forms::MsgBox(QStringLiteral("IL FILE \n") + m_percorso.toUpper() +
                          QStringLiteral("\nNON E' STATO CANCELLATO:\n") + file.errorString(),
                      forms::vbOKOnly + forms::vbExclamation, QStringLiteral("ELIMINAZIONE"));
        return;
    }
    // The deleted file is no longer shown: the next one is read, or nothing when none is left.
    svuotaSituazione();
    // The client has not changed, so this call would not clear the old figures by itself; that is
    // why they are cleared just before. If files remain, it selects and reads the first.
    ElencaSituazioni();
}

void SitCliSt::ApriFiles()
{
    QFileDialog dialogo(this, QStringLiteral("FILE CON LO STORICO"), gPathWorkOper);
    dialogo.setObjectName(QStringLiteral("CommonDialog1"));
    dialogo.setFileMode(QFileDialog::ExistingFile);
    dialogo.setDefaultSuffix(QStringLiteral("csv"));
    // Both cases of each extension are listed because file names can be case sensitive, depending
    // on the platform.
    dialogo.setNameFilters(
        {QStringLiteral("File di Testo (*.TXT *.CSV *.txt *.csv)"), QStringLiteral("Tutti i files (*)")});
    forms::ShowModal(dialogo);
}

void SitCliSt::ApriFoglio()
{
    // With no saved file shown there is nothing to open: the box says so rather than that a file
    // was written.
    if (m_percorso.isEmpty() || !QFileInfo(m_percorso).isFile()) {
        mostraNonEsiste(m_percorso);
        return;
    }
    QString tipo = QStringLiteral("Excel");
    ApriConApplicativo(tipo, m_percorso, QString());
    QCoreApplication::processEvents();
}

// Looks up the client named by box n and returns 0 when one is found or the box is empty, 1 for an
// unknown code, 2 for an unknown name, and -1 when a name was left without a choice. It does not
// list the files; the callers do that on 0.
int SitCliSt::clienteDellaCasella(int n)
{
    const QString testo = vb::Trim(Txt[std::size_t(n)]->text());
    int esito = 0;
    // The search can fill the other box and move the focus; while the flag is up, controllaCampo
    // returns at once instead of starting a second search.
    m_inCaricamento = true;
    OpzioniCliente intero;
    intero.intero = true;
    // Cleared before the search, so an empty box leaves no client rather than the previous one.
    gCodCliente = 0;
    if (!testo.isEmpty()) {
        if (n == 1) {
            const EsitoCliente e = ClienteDaCodice(testo, Txt[2], intero);
            if (e == EsitoCliente::NonTrovato) esito = 1;
            // A client found by his code leaves no box current: Enter on a button is its click.
            if (e == EsitoCliente::Preso) m_casellaCorrente = 0;
        } else {
            const EsitoCliente e = ClienteDaNome(testo, Txt[1], Txt[2], intero);
            if (e == EsitoCliente::NonTrovato)
                esito = 2;
            else if (e == EsitoCliente::NonScelto)
                esito = -1;
        }
    }
    gParametro = 0;
    m_inCaricamento = false;
    // A positive result is both the message number and the box to return to: 2 shows message 2 on
    // the name box. -1 shows nothing here.
    if (esito > 0) erroreCampo(esito, CampiControllo::MessaggioErrore(esito), Txt[std::size_t(esito)]);
    return esito;
}

void SitCliSt::controllaCampo(int n)
{
    if (m_inCaricamento) return;
    // Boxes that still show the client of the list (the gate listed his files already).
    if (clienteSchermo().codice > 0 && CaselleMostranoCliente(*this)) return;
    const QString prima = CampoTesto::di(Txt[std::size_t(n)])->valorePrecedente();
    const QString testo = vb::Trim(Txt[std::size_t(n)]->text());
    // Only a text that differs from the one the box had before is searched, so passing through a
    // box does not repeat the lookup.
    if (testo == prima) return;
    const int esito = clienteDellaCasella(n);
    // Only the name search can end without a choice, so the focus returns to the name box and the
    // list is left as it was.
    if (esito < 0) Txt[2]->setFocus();
    if (esito <= 0) ElencaSituazioni();
}

bool SitCliSt::analizzaClienteCasella()
{
    // The box that changed is checked as leaving it would; but a press on "&USCITA" or "&ELIMINA"
    // leaves a box unchecked, so the box entered last stays current for Enter.
    QWidget *fuoco = QApplication::focusWidget();
    const bool senzaControllo = fuoco == CmdRp[0] || fuoco == CmdRp[1];
    // Saved before the lookup, which sets the current box to 0 when a code is found: if the code
    // box was current, 1 becomes 0 and is put back to 1 below.
    const int corrente = m_casellaCorrente;
    const int esito = clienteDellaCasella(CasellaClienteCambiata(Txt[1], Txt[2], clienteSchermo()));
    if (senzaControllo && esito == 0) m_casellaCorrente = corrente;
    if (esito < 0) Txt[2]->setFocus();
    // An unknown client or a missing choice stops here with the old list still in place; true is
    // returned only after the new client's files are listed.
    if (esito != 0) return false;
    ElencaSituazioni();
    return true;
}

} // namespace nivaro
