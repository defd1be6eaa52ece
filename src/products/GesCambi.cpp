/*
 * Shows the exchange rates of one day in a grid and saves those typed or, in mode 3, lets a
 * currency be picked. CaricaValute() builds the rows, then CaricaCambi() fills in the rates of
 * m_giorno; the grid model reads m_righe directly, so changes there need a refresh(). A typed rate
 * passes rapportoScritto(), which marks its row in m_digitati, and conferma() sends the rows to
 * ScriviCambi() with the records kept in m_letti for comparison. Changing the day or reloading the
 * currencies first asks AbbandonaDigitati(), since loading clears the marks.
 */
#include "products/GesCambi.h"

#include "common/Avviso.h"
#include "common/DaAltri.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/shell/System.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "products/engine/Cambi.h"
#include "products/engine/SchedaCambi.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/SoloTab.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace nivaro
{

namespace
{

// Describes the six columns in the order of the Colonna values, which count from 1 while this
// vector counts from 0: ColRapporto stands for c[2].
std::vector<grid::GridColumn> colonne(bool solaLettura)
{
    const auto colonna = [](const char *titolo, int larghezza, bool destra) {
        grid::GridColumn c;
        c.caption = QString::fromLatin1(titolo);
        c.width = larghezza;
        c.alignment = int((destra ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        return c;
    };
    std::vector<grid::GridColumn> c{colonna("COD.", 600, false),     colonna("DESCRIZIONE", 3795, false),
                                    colonna("RAPPORTO", 1500, true), colonna("N", 255, false),
                                    colonna("VAR. %", 885, true),    colonna("RAPP. ORIGIN.", 1500, true)};
    // Only the rate is typed: the other cells are read by nobody.
    c[2].editable = !solaLettura;
    c[2].numericText = true;
    // No length limit on the rate: a cut text would be another number ("0,0000000001" read as 0,
    // which deletes the day's rate); a rate out of range is refused with a message instead.
    c[3].visible = false;
    return c;
}

QString testoDi(const vb::Variant &v)
{
    return v.toString();
}

} // namespace

GesCambi::GesCambi(QWidget *parent) : Schermata(QStringLiteral("GesCambi"), parent)
{
    m_modo = gModoCambi == 3 ? 3 : 2;
    costruisci();
    impostaTasti();
    // When the table stays closed the constructor ends here, with no model and no rows;
    // showEvent() then closes the screen.
    if (!ApriCambi()) return;
    m_caricamento = true;
    // Read now, because PulisciVideo() on the next line sets gParametro back to 0.
    m_solaLettura = gParametro > 0;
    PulisciVideo();
    Label2->hide();
    m_righe.redim(1, 1, 1, 6);
    setWindowTitle(m_modo == 3 ? QStringLiteral("Ricerca valute generiche")
                               : QStringLiteral("Valute extraEURO: Gestione rapporti rispetto un EURO"));
    scriviCaselle(gDataIndice.day());
    for (int i = 1; i <= 3; ++i)
        Txt[std::size_t(i)]->setEnabled(m_modo == 2);
    // The model works on m_righe through its address, so the matrix may be changed or assigned in
    // place but must live as long as the model.
    m_modello = new grid::ArrayGridModel(colonne(m_solaLettura), &m_righe, this);
    m_modello->setRowStyle([this](int r) {
        grid::CellStyle s;
        // Grid rows count from 0 and matrix rows from 1, hence r + 1. The column read here is
        // hidden, yet it must stay filled: it alone turns the row red.
        s.fore = cella(r + 1, ColN) == QStringLiteral("N") ? QColor(255, 0, 0) : QColor(0, 0, 0);
        return s;
    });
    m_modello->setBeforeWrite([this](int r, int c, grid::RowValues &valori) {
        return c == ColRapporto - 1 ? rapportoScritto(r, valori) : grid::WriteCheck{};
    });
    tdbgCambi->setModel(m_modello);
    tdbgCambi->setKeyFilter([](int, QChar c) { return CarattereDecimale(c); });
    tdbgCambi->setDropHook([this](const grid::DataGrid::DropInfo &info) { return trascina(info); });
    tdbgCambi->splitView(0)->viewport()->installEventFilter(this);
    tdbgCambi->splitView(0)->installEventFilter(this);
    connect(tdbgCambi, &grid::DataGrid::activated, this, [this](int riga, int colonna) {
        if (m_modo != 3) return;
        tdbgCambi->setCurrentCell(riga, colonna);
        scegli();
    });
    CmdRp[1]->setVisible(!m_solaLettura);
    CaricaValute();
    CaricaCambi();
    m_caricamento = false;
}

GesCambi::~GesCambi() = default;

void GesCambi::costruisci()
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    impostaDimensioneMinima(6600, 4300);
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(forms::twipsToPixels(20, this), forms::twipsToPixels(60, this),
                                forms::twipsToPixels(20, this), forms::twipsToPixels(20, this));
    auto *barra = new QHBoxLayout;
    Label1_4 = new QLabel(QStringLiteral("Valute del"), this);
    Label1_4->setObjectName(QStringLiteral("Label1_4"));
    barra->addWidget(Label1_4);
    const int lunghezze[4] = {0, 2, 2, 4};
    for (int i = 1; i <= 3; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setMaxLength(lunghezze[i]);
        box->setAlignment(Qt::AlignCenter);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(lunghezze[i] + 2, QLatin1Char('0'))));
        CampoTesto *campo = CampoTesto::applica(box, Filtro::Cifre);
        campo->impostaInvioAvanza(false);
        campo->impostaControlloUscita([this, i] { casellaLasciata(i); });
        barra->addWidget(box);
        // The day whose rates show.
        SoloRicerca(box);
        box->installEventFilter(this);
        Txt[std::size_t(i)] = box;
    }
    auto *frecce = new QWidget(this);
    frecce->setObjectName(QStringLiteral("pctUpDw"));
    auto *su = new QVBoxLayout(frecce);
    su->setContentsMargins(0, 0, 0, 0);
    su->setSpacing(0);
    imgUp = new QToolButton(frecce);
    imgUp->setObjectName(QStringLiteral("imgUp"));
    imgUp->setArrowType(Qt::UpArrow);
    imgDown = new QToolButton(frecce);
    imgDown->setObjectName(QStringLiteral("imgDown"));
    imgDown->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {imgUp, imgDown}) {
        b->setFixedSize(forms::twipsToPixels(300, this), forms::twipsToPixels(180, this));
        // With no focus of their own, the arrows can be clicked without leaving the date box and
        // starting its check.
        b->setFocusPolicy(Qt::NoFocus);
        su->addWidget(b);
    }
    barra->addWidget(frecce);
    cmdData = new QPushButton(QStringLiteral(">"), this);
    cmdData->setObjectName(QStringLiteral("cmdData"));
    SegnaSoloTab(cmdData);
    cmdData->setFixedWidth(cmdData->fontMetrics().horizontalAdvance(QStringLiteral(">>>")));
    barra->addWidget(cmdData);
    barra->addStretch(1);
    const char *didascalie[3] = {"&USCITA", "&CONFERMA", "&MONETE"};
    for (int i : {1, 2, 0}) {
        auto *b = new QPushButton(QString::fromLatin1(didascalie[i]), this);
        b->setObjectName(QStringLiteral("CmdRp%1").arg(i));
        CmdRp[std::size_t(i)] = b;
        barra->addWidget(b);
    }
    CmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    CmdExcel->setObjectName(QStringLiteral("CmdExcel"));
    CmdExcel->setToolTip(QStringLiteral("Esporta l'elenco"));
    barra->addWidget(CmdExcel);
    colonna->addLayout(barra);
    tdbgCambi = new grid::DataGrid(this);
    tdbgCambi->setObjectName(QStringLiteral("tdbgCambi"));
    colonna->addWidget(tdbgCambi, 1);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFrameShape(QFrame::Box);
    impostaBottoneUscita(CmdRp[0]);

    connect(CmdRp[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdRp[1], &QPushButton::clicked, this, &GesCambi::conferma);
    connect(CmdRp[2], &QPushButton::clicked, this, &GesCambi::monete);
    connect(CmdExcel, &QPushButton::clicked, this, [this] {
        // Ends an open editor first, so that a rate just typed is in m_righe when the list is
        // exported.
        tdbgCambi->commitEdit();
        EsportaMatriceExcel(*tdbgCambi, m_righe, QStringLiteral("GesCambi"));
    });
    connect(imgUp, &QToolButton::clicked, this, [this] { spostaGiorno(1); });
    connect(imgDown, &QToolButton::clicked, this, [this] { spostaGiorno(-1); });
    connect(cmdData, &QPushButton::clicked, this, &GesCambi::scegliData);
}

bool GesCambi::ApriCambi()
{
    for (;;) {
        try {
            m_cambi = gDbDati.openRecordset(QStringLiteral("TabCambi"), dao::RecordsetType::Table);
            m_cambi.setIndex(QStringLiteral("primaria"));
            return true;
        } catch (const dao::Error &e) {
            gMessaggio = QStringLiteral("ERRORE IN APERTURA ARCHIVIO Cambi");
            gRisposta =
                std::int16_t(MostraAvviso({e.text(), vb::vbExclamation + vb::vbRetryCancel, gMessaggio}));
            if (gRisposta != vb::vbRetry) return false;
        }
    }
}

// done() calls this also when the table never opened, hence the isOpen() test; an error while
// closing is passed over so that the screen can still close.
void GesCambi::ChiudiCambi()
{
    vb::ResumeNext([this] {
        if (m_cambi.isOpen()) m_cambi.close();
    });
}

void GesCambi::PulisciVideo()
{
    gParametro = 0;
    m_casella = 1;
    for (int i = 1; i <= 3; ++i)
        Txt[std::size_t(i)]->setText(QStringLiteral(" "));
}

// Text of one cell, with both indexes counted from 1. A row outside the matrix gives an empty
// text, the same as an empty cell.
QString GesCambi::cella(int riga, Colonna colonna) const
{
    if (riga < 1 || riga > m_righe.rows()) return {};
    return testoDi(m_righe.at(riga, colonna));
}

void GesCambi::scriviCaselle(long giorno)
{
    ScriviTripla(Txt[1], Txt[2], Txt[3], vb::Date(double(giorno)));
}

// Rebuilds the rows from the database list, each with rate "0" and blanks until CaricaCambi()
// fills them, and drops all marks and read records. The matrix counts from 1 and the vectors from
// 0: the first currency is row 1, entry 0. If the reading fails, the user is told and the grid is
// left with no rows.
void GesCambi::CaricaValute()
{
    ClessidraOn();
    std::vector<ValutaElencata> valute;
    try {
        valute = ValuteElencate(gDbDati, m_modo == 2);
    } catch (const dao::Error &e) {
        ClessidraOff();
        MostraAvviso({QStringLiteral("IMPOSSIBILE LEGGERE L'ELENCO DELLE VALUTE\n") + e.text(),
                      vb::vbExclamation, TitoloErrore()});
        ClessidraOn();
    }
    m_righe.redim(1, int(valute.size()), 1, 6);
    for (int i = 1; i <= int(valute.size()); ++i) {
        m_righe.at(i, ColCod) = valute[std::size_t(i - 1)].codice;
        m_righe.at(i, ColDescrizione) = valute[std::size_t(i - 1)].descrizione;
        m_righe.at(i, ColRapporto) = QStringLiteral("0");
        for (Colonna c : {ColN, ColVariazione, ColOriginale})
            m_righe.at(i, c) = QStringLiteral(" ");
    }
    m_digitati.assign(valute.size(), false);
    m_letti.assign(valute.size(), {});
    m_valute.clear();
    for (const ValutaElencata &v : valute)
        m_valute.push_back(v.identita);
    m_modello->refresh();
    ClessidraOff();
}

// Reads one row afresh: the rate in force goes into the cells, and m_letti gets the same rate as a
// number plus the record that conferma() later hands over for comparison. The number is kept since
// the cell's text may show fewer decimals. No rate counts as 0.
void GesCambi::leggiRiga(int i)
{
    const CambioScheda cambio = CambioInVigore(m_cambi, cella(i, ColCod), m_giorno);
    const TestiCambio t = TestiDelCambio(cambio);
    m_letti[std::size_t(i - 1)] = {cambio.tipo == CambioScheda::Tipo::Nessuno ? 0 : cambio.valore,
                                   CambioLetto(gDbDati, cella(i, ColCod), m_giorno)};
    m_righe.at(i, ColRapporto) = t.rapporto;
    m_righe.at(i, ColN) = t.segno;
    m_righe.at(i, ColVariazione) = t.variazione;
    m_righe.at(i, ColOriginale) = t.originale;
}

// Takes the day from the boxes into m_giorno and reads each row's rate for it. Every typed mark is
// cleared at the end, so a caller with typed rates to protect must ask AbbandonaDigitati() first.
void GesCambi::CaricaCambi()
{
    ClessidraOn();
    const bool prima = m_caricamento;
    m_caricamento = true;
    const std::optional<long> giorno = GiornoDelleCaselle(Txt[1]->text(), Txt[2]->text(), Txt[3]->text());
    // Boxes that give no valid day fall back to today, and are rewritten to show it.
    m_giorno = giorno ? *giorno : Oggi().day();
    if (!giorno) scriviCaselle(m_giorno);
    try {
        for (int i = 1; i <= m_righe.rows(); ++i)
            leggiRiga(i);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
    std::fill(m_digitati.begin(), m_digitati.end(), false);
    m_modello->refresh();
    m_caricamento = prima;
    ClessidraOff();
}

// True when the typed rates may be dropped: none is marked, or the user answers Yes. The open
// editor is ended first, or a rate still being typed would be missed. "No" is the default button,
// so a hasty Enter keeps the rates.
bool GesCambi::AbbandonaDigitati()
{
    tdbgCambi->commitEdit();
    if (std::find(m_digitati.begin(), m_digitati.end(), true) == m_digitati.end()) return true;
    const int risposta =
        MostraAvviso({QStringLiteral("I RAPPORTI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?"),
                      vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2,
                      shell::programName().toUpper() + QStringLiteral(" -CAMBI")});
    return risposta == vb::vbYes;
}

// Leaving a date box checks the date and, if its text changed, loads that day. A refusal to drop
// the typed rates puts the boxes back to m_giorno, so that boxes and grid keep showing the same
// day.
void GesCambi::casellaLasciata(int box)
{
    if (gParametro > 0 || gInRicerca) return;
    const int errore = ControllaDataCambi(box, Txt[1]->text(), Txt[2]->text(), Txt[3]->text());
    if (errore == 0) {
        if (!CampoTesto::di(Txt[std::size_t(box)])->cambiato()) return;
        if (AbbandonaDigitati())
            CaricaCambi();
        else
            scriviCaselle(m_giorno);
        return;
    }
    // Above 0, it stops the leaving of a box caused by the message itself from being checked
    // again. Error 3 leads to box 1, another error to the box of the same number.
    gParametro = std::int16_t(errore);
    erroreCampo(errore, MessaggioDataCambi(errore), Txt[std::size_t(errore == 3 ? 1 : errore)]);
    gParametro = 0;
}

// Steps to the next day with 1 and to the one before with -1. Outside mode 2 the boxes start
// disabled, and a step forward is refused until a step back has enabled them.
void GesCambi::spostaGiorno(int verso)
{
    if (verso > 0 && !Txt[1]->isEnabled()) return;
    const std::optional<long> giorno = GiornoDelleCaselle(Txt[1]->text(), Txt[2]->text(), Txt[3]->text());
    if (!giorno || !AbbandonaDigitati()) return;
    for (int i = 1; i <= 3; ++i)
        Txt[std::size_t(i)]->setEnabled(true);
    scriviCaselle(*giorno + verso);
    CaricaCambi();
}

void GesCambi::scegliData()
{
    const std::optional<long> prima = GiornoDelleCaselle(Txt[1]->text(), Txt[2]->text(), Txt[3]->text());
    const std::optional<vb::Date> scelta = ScegliDataSemplice(prima ? vb::Date(double(*prima)) : Oggi());
    if (!scelta || (prima && scelta->day() == *prima)) return;
    if (!AbbandonaDigitati()) return;
    m_caricamento = true;
    scriviCaselle(scelta->day());
    m_caricamento = false;
    CaricaCambi();
}

// Judges a rate before the model writes it; riga counts from 0. The order matters: a text that is
// no number is refused, an unchanged text passes without a mark, a rate out of limits is refused.
// Only a rate that gets past all three marks its row as typed.
grid::WriteCheck GesCambi::rapportoScritto(int riga, grid::RowValues &valori)
{
    const QString chiave = m_modello->fieldKey(ColRapporto - 1);
    const std::optional<double> digitato = LeggiCambio(valori.value(chiave).toString());
    // A text that is no rate would be read as 0, and 0 deletes the day's rate on "&CONFERMA".
    if (!digitato) return grid::WriteCheck::refuse(QStringLiteral("IL RAPPORTO DEVE ESSERE UN NUMERO"));
    // An editor left with the text it opened on keeps the rate as read, beyond the shown decimals.
    if (valori.value(chiave).toString().trimmed() == cella(riga + 1, ColRapporto).trimmed()) return {};
    if (const QString fuori = CambioFuoriLimiti(*digitato); !fuori.isEmpty())
        return grid::WriteCheck::refuse(fuori);
    // The change in percent is set in the same write; when none can be worked out, the cell keeps
    // its old text.
    if (const std::optional<QString> variazione = VariazioneCambio(*digitato, cella(riga + 1, ColOriginale)))
        valori.set(m_modello->fieldKey(ColVariazione - 1), *variazione);
    m_digitati[std::size_t(riga)] = true;
    return {};
}

// Saves the rates of the day, and tries again each time the user agrees to overwrite rows changed
// meanwhile. righe and letti have one entry for each grid row, in grid order, so the indexes that
// ScriviCambi() returns also serve for m_letti and, plus 1, for m_righe. An early return leaves
// the marks of the remaining rows standing, so their typed rates can be saved later.
void GesCambi::conferma()
{
    // A refused text in the open editor stops the save before anything is written.
    if (!tdbgCambi->commitEdit()) return;
    std::vector<RigaCambio> righe;
    std::vector<RecordLetto> letti;
    for (int i = 1; i <= m_righe.rows(); ++i) {
        const RapportoLetto &letto = m_letti[std::size_t(i - 1)];
        const bool digitato = m_digitati[std::size_t(i - 1)];
        // Only a typed row is read back from its text; the others pass on the number as read,
        // without the loss of decimals that the text may bring.
        righe.push_back({cella(i, ColCod),
                         digitato ? LeggiCambio(cella(i, ColRapporto)).value_or(0) : letto.valore, digitato,
                         m_valute[std::size_t(i - 1)]});
        letti.push_back(letto.riga);
    }
    for (;;) {
        EsitoCambi esito;
        try {
            esito = ScriviCambi(gDbDati, m_giorno, righe, letti);
        } catch (const dao::Error &e) {
            MostraAvviso({QStringLiteral("CAMBI NON SALVATI: NESSUNA MODIFICA È STATA SCRITTA\n") + e.text(),
                          vb::vbExclamation, TitoloErrore()});
            return;
        }
        if (!esito.valuteCancellate.empty()) {
            valuteCancellate(esito.valuteCancellate, esito.valuteCancellatePropri);
            return;
        }
        if (!esito.sostituiti.empty()) {
            // A rate read that went (another perhaps made for the day since): not made again.
            QStringList monete;
            for (const std::size_t i : esito.sostituiti)
                monete << righe[i].moneta.trimmed();
            MostraAvviso({QStringLiteral("I CAMBI DI ") + monete.join(QStringLiteral(", ")) +
                              QStringLiteral(" SONO STATI CANCELLATI") +
                              DaUnAltroUtente(esito.sostituitiPropri) + QChar(10) +
                              QStringLiteral("MODIFICHE NON SALVATE"),
                          vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
            return;
        }
        if (esito.cambiati.empty()) {
            // A next save writes again what was written now.
            for (std::size_t i = 0; i < righe.size() && i < esito.scritti.size(); ++i)
                m_letti[i] = {righe[i].valore, std::move(esito.scritti[i])};
            // Rows left as another operator wrote them show his rate, read afresh.
            try {
                for (const std::size_t i : esito.lasciati)
                    leggiRiga(int(i) + 1);
            } catch (const dao::Error &e) {
                MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
            }
            m_modello->refresh();
            break;
        }
        // Asked with nothing held; written over only when the user says so, against the rows met.
        QStringList monete;
        for (const auto &c : esito.cambiati)
            monete << righe[c.first].moneta.trimmed();
        if (MostraAvviso({QStringLiteral("I CAMBI DI ") + monete.join(QStringLiteral(", ")) +
                              QStringLiteral(" SONO STATI MODIFICATI") + DaUnAltroUtente(esito.proprio) +
                              QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                              QStringLiteral("SALVO COMUNQUE I CAMBI DI QUESTA SCHEDA?"),
                          vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2, TitoloErrore()}) !=
            vb::vbYes)
            return;
        for (auto &[i, attuale] : esito.cambiati) {
            // The row just met becomes the one to compare with, both for the next round and for
            // later saves. The copy has to come before the move, which may empty attuale.
            letti[i] = attuale;
            m_letti[i].riga = std::move(attuale);
        }
    }
    std::fill(m_digitati.begin(), m_digitati.end(), false);
}

// Takes the rows of deleted currencies out of the grid and the vectors. The indexes in righe count
// from 0 and must be ascending and without repeats, as the erasing from the back relies on it.
void GesCambi::valuteCancellate(const std::vector<std::size_t> &righe, bool propri)
{
    QStringList monete;
    for (const std::size_t r : righe)
        monete << cella(int(r) + 1, ColCod).trimmed();
    MostraAvviso(
        {RigheCancellateTolte(QStringLiteral("LA VALUTA"), QStringLiteral("LE VALUTE"), true, monete, propri),
         vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
    // No rate of theirs can be stored any more; the other typed rates stay for the next save.
    grid::VariantMatrix rimaste(1, m_righe.rows() - int(righe.size()), 1, m_righe.cols());
    for (int i = 1, j = 1; i <= m_righe.rows(); ++i) {
        if (std::find(righe.begin(), righe.end(), std::size_t(i - 1)) != righe.end()) continue;
        for (int c = 1; c <= m_righe.cols(); ++c)
            rimaste.at(j, c) = m_righe.at(i, c);
        ++j;
    }
    // Erasing from the back keeps the smaller indexes valid: for 1 and 3, entry 3 goes first and
    // entry 1 is still in its place.
    for (auto r = righe.rbegin(); r != righe.rend(); ++r) {
        const auto i = static_cast<std::ptrdiff_t>(*r);
        m_digitati.erase(m_digitati.begin() + i);
        m_letti.erase(m_letti.begin() + i);
        m_valute.erase(m_valute.begin() + i);
    }
    m_righe = rimaste;
    m_modello->refresh();
}

// Opens the currency editor and reloads the list when it closes, as the currencies may have
// changed. If typed rates are to be kept, the old list stays, since CaricaValute() would wipe
// them.
void GesCambi::monete()
{
    MostraModale(Schermo::AggNazioni, this);
    if (!AbbandonaDigitati()) return;
    CaricaValute();
    CaricaCambi();
}

// Hands the current row's code to the caller through gCodiceScelto before accept() closes the
// screen. With no rows or no current row the screen stays open.
void GesCambi::scegli()
{
    const int r = tdbgCambi->row();
    if (m_righe.rows() == 0 || r < 0) return;
    gCodiceScelto = cella(r + 1, ColCod);
    accept();
}

void GesCambi::SalvaOrdineValute()
{
    ClessidraOn();
    QStringList codici;
    for (int i = 1; i <= m_righe.rows(); ++i)
        codici << cella(i, ColCod);
    try {
        // The qualified name reaches the free function; the method of the same name would
        // otherwise hide it.
        nivaro::SalvaOrdineValute(gDbDati, codici);
    } catch (const dao::Error &e) {
        ClessidraOff();
        MostraAvviso(
            {QStringLiteral("Errore in apertura tabella NAZIONI\n") + e.text(), vb::vbOKOnly, QString()});
        return;
    }
    ClessidraOff();
}

// Moves one row within the grid and stores the new order at once. While the drag only hovers
// nothing changes, and the answer just allows the move.
grid::DataGrid::DropAction GesCambi::trascina(const grid::DataGrid::DropInfo &info)
{
    if (info.source != tdbgCambi || info.kind != grid::DataGrid::DragKind::Rows || info.rows.empty())
        return grid::DataGrid::DropAction::Refuse;
    if (!info.dropping) return grid::DataGrid::DropAction::Move;
    const int origine = info.rows.front() + 1;
    const int destinazione = info.targetRow < 0 ? 1 : info.targetRow + 1;
    if (origine == destinazione || origine > m_righe.rows()) return grid::DataGrid::DropAction::Move;
    tdbgCambi->commitEdit();
    m_righe.moveRow(origine, destinazione);
    // The marks shift as the matrix row did. From 2 to 4, entries B C D turn into C D B by
    // rotating at inizio + 1; from 4 to 2 they turn into D B C by rotating at fine - 1. m_letti
    // gets the same turn below, or a rate would be compared with another currency's record.
    const auto inizio = m_digitati.begin() + std::min(origine, destinazione) - 1;
    const auto fine = m_digitati.begin() + std::max(origine, destinazione);
    std::rotate(inizio, origine < destinazione ? inizio + 1 : fine - 1, fine);
    const auto primo = m_letti.begin() + std::min(origine, destinazione) - 1;
    const auto ultimo = m_letti.begin() + std::max(origine, destinazione);
    std::rotate(primo, origine < destinazione ? primo + 1 : ultimo - 1, ultimo);
    m_modello->refresh();
    tdbgCambi->setCurrentCell(destinazione - 1, std::max(0, tdbgCambi->col()));
    QApplication::processEvents();
    SalvaOrdineValute();
    return grid::DataGrid::DropAction::Move;
}

void GesCambi::showEvent(QShowEvent *evento)
{
    // Restored, shown again or back in front, it goes on where the user was.
    const bool ripresa = aperta();
    Schermata::showEvent(evento);
    if (ripresa) return;
    if (!cambiAperti()) {
        // Closing is queued, because the dialog is still in the middle of being shown.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    if (m_modo == 3) {
        // Picking by keys starts on a row: the first one, unless one is current already.
        if (tdbgCambi->row() < 0 && m_righe.rows() > 0) tdbgCambi->setCurrentCell(0, 0);
        tdbgCambi->setFocus(Qt::OtherFocusReason);
    }
}

bool GesCambi::modificheNonConfermate()
{
    tdbgCambi->commitEdit();
    return std::find(m_digitati.begin(), m_digitati.end(), true) != m_digitati.end();
}

// Accepting and rejecting both end here, so one place asks about unsaved rates and closes the
// table. A refusal leaves the dialog open with m_cambi still usable.
void GesCambi::done(int risultato)
{
    if (!lasciaModifiche()) return;
    ChiudiCambi();
    Schermata::done(risultato);
}

// True when Enter and the arrows should move between the date boxes: 0 means that the grid had the
// focus last, and a disabled box takes no part. The test for 0 comes first, as no box is made for
// it.
bool GesCambi::invioDelloSchermo() const
{
    return m_casella > 0 && Txt[std::size_t(m_casella)]->isEnabled();
}

void GesCambi::impostaTasti()
{
    // Whatever has the focus: in the grid Enter ends the cell (or picks the row), outside it by the
    // date box entered last, also when the focus went on from it to a button.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const auto inGriglia = [this] {
        QWidget *fuoco = QApplication::focusWidget();
        return fuoco && tdbgCambi && tdbgCambi->isAncestorOf(fuoco);
    };
    t.aggiungi(kTastoInvio, QStringLiteral("la griglia"), inGriglia, [this] {
        if (m_modo == 3) {
            tdbgCambi->commitEdit();
            scegli();
            return;
        }
        // A refused rate keeps the cell current; otherwise Enter goes down a row and stops at the
        // last one.
        if (!tdbgCambi->commitEdit()) return;
        const int r = tdbgCambi->row();
        if (r >= 0 && r + 1 < m_righe.rows()) tdbgCambi->setCurrentCell(r + 1, std::max(0, tdbgCambi->col()));
    });
    const auto inCasella = [this, inGriglia] { return !inGriglia() && invioDelloSchermo(); };
    t.aggiungi(kTastoInvio, QStringLiteral("una casella entrata per ultima"), inCasella, [this] {
        if (m_casella == 3)
            tdbgCambi->setFocus(Qt::TabFocusReason);
        else
            Txt[std::size_t(m_casella + 1)]->setFocus(Qt::TabFocusReason);
    });
    for (const int tasto : {kTastoGiu, kTastoSu})
        t.aggiungi(tasto, QStringLiteral("una casella entrata per ultima"), inCasella, [this, tasto] {
            const int verso = tasto == kTastoGiu ? 1 : -1;
            // Goes round the three boxes; adding 3 keeps the remainder from going negative. Up
            // from box 1: (0 - 1 + 3) % 3 + 1 = 3; down from box 3: (2 + 1 + 3) % 3 + 1 = 1.
            Txt[std::size_t((m_casella - 1 + verso + 3) % 3 + 1)]->setFocus(Qt::TabFocusReason);
        });
    // Enter typed outside the grid with no box entered does nothing else; a button the focus
    // reached still takes it as its click.
    t.aggiungi(kTastoInvio, QStringLiteral("fuori dalla griglia"), [inGriglia] { return !inGriglia(); });
}

bool GesCambi::eventFilter(QObject *oggetto, QEvent *evento)
{
    // No grid view when the rates' table did not open: the date boxes are watched all the same.
    QTableView *vista = tdbgCambi ? tdbgCambi->splitView(0) : nullptr;
    if (evento->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 3; ++i)
            if (oggetto == Txt[std::size_t(i)]) m_casella = i;
        // No date box is current once the grid has had the focus.
        if (vista && oggetto == vista) m_casella = 0;
    }
    if (evento->type() == QEvent::MouseButtonPress && vista && oggetto == vista->viewport()) {
        auto *mouse = static_cast<QMouseEvent *>(evento);
        const QModelIndex indice = vista->indexAt(mouse->position().toPoint());
        const bool ctrl = mouse->modifiers() & Qt::ControlModifier;
        // Only a Ctrl press on a row starts a drag; any other press selects as usual.
        tdbgCambi->setDragKind(ctrl && indice.isValid() ? grid::DataGrid::DragKind::Rows
                                                        : grid::DataGrid::DragKind::None);
        if (ctrl && indice.isValid()) {
            // Label2 is a child of the screen, not of the grid, so the row's position is mapped
            // from the viewport to the screen.
            const QRect riga = vista->visualRect(indice);
            const QPoint alto = vista->viewport()->mapTo(this, QPoint(0, riga.top()));
            Label2->setGeometry(tdbgCambi->mapTo(this, QPoint(0, 0)).x(), alto.y(), tdbgCambi->width(),
                                riga.height());
            tdbgCambi->setCurrentCell(indice.row(), indice.column());
            vista->selectRow(indice.row());
        }
    }
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
