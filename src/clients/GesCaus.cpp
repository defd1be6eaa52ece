/*
 * Searches the causals by code or description, hands one back to the caller, and edits or deletes
 * one in a second panel. Picture1 holds the list and Picture2 the edit form; both fill the window,
 * and one is hidden while the other shows. premi looks the code up and fills the form; conferma
 * and elimina write through ScriviComeLetto with m_letto, the record as the form showed it, and
 * then return to a refreshed list. m_campo is the edit box in use, and m_premuto mutes the next
 * check on leaving a box.
 */
#include "clients/GesCaus.h"

#include "clients/engine/Causali.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/AzioniCausali.h"
#include "data/CodiceComeLetto.h"
#include "data/CodiciTabelle.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "data/TabelleCondivise.h"
#include "data/UsoCodici.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Strings.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Liste.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

namespace nivaro
{

using clienti::ModoRicerca;

namespace
{

constexpr long kLarghezza = 6375, kAltezza = 4800, kCimaGriglia = 1500;
const QColor kSfondoModifica(192, 255, 192);

QFrame *pannello(QWidget *genitore, const char *nome)
{
    auto *p = new QFrame(genitore);
    p->setObjectName(QLatin1String(nome));
    p->setAutoFillBackground(true);
    return p;
}

QLabel *etichetta(QWidget *genitore, const char *testo, long x, long y, long larghezza = 1500)
{
    auto *l = new QLabel(QString::fromLatin1(testo), genitore);
    forms::placeTwips(*l, x, y, larghezza, 240);
    return l;
}

std::vector<grid::GridColumn> colonne()
{
    const struct {
        const char *titolo;
        int larghezza;
    } tabella[clienti::kColonneCausali] = {
        {"COD", 600}, {"DESCRIZIONE", 3300}, {"S", 300}, {"L", 300}, {"T", 300}, {"Az", 450}};
    // The index ties each title to its field, so the table must follow the order of
    // CampoColonnaCausali; column 5, "Az", is also known by number to the cell tip.
    std::vector<grid::GridColumn> c;
    for (int i = 0; i < clienti::kColonneCausali; ++i) {
        grid::GridColumn g;
        g.caption = QLatin1String(tabella[i].titolo);
        g.field = clienti::CampoColonnaCausali(i);
        g.width = tabella[i].larghezza;
        c.push_back(g);
    }
    return c;
}

} // namespace

GesCaus::GesCaus(QWidget *parent) : RicercaCodici(QStringLiteral("GesCaus"), parent)
{
    // carica needs the widgets that costruisci makes, so it runs last; it also performs the first
    // search.
    costruisci();
    impostaTasti();
    carica();
}

GesCaus::~GesCaus() = default;

void GesCaus::costruisci()
{
    setWindowTitle(QStringLiteral("GESTIONE CAUSALI"));
    impostaBordoSchermata(Bordo::Ridimensionabile);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The width stays at its minimum; the height is the user's.
    resize(forms::twipsToPixels(kLarghezza, this), forms::twipsToPixels(kAltezza + 600, this));
    setFixedWidth(forms::twipsToPixels(kLarghezza, this));
    impostaDimensioneMinima(kLarghezza, kAltezza);
    QFont bottoni(QStringLiteral("Arial"));
    bottoni.setPointSizeF(8.25);

    Picture1 = pannello(this, "Picture1");
    impostaPannelloRicerca(Picture1);
    Lcod = etichetta(Picture1, "Codice", 120, 120);
    CodTab = casellaRicerca(Picture1, QStringLiteral("CodTab"));
    Ldesc = etichetta(Picture1, "Descrizione", 120, 780);
    DescTab = casellaRicerca(Picture1, QStringLiteral("DescTab"));
    posaBottoni(Picture1, {"&CONFERMA", "&GESTISCI", "&USCITA"}, {2460, 3720, 4980}, 60, 1200, &bottoni);
    impostaBottoneUscita(cmdRt[2]);
    cmdExcel = new QPushButton(QStringLiteral("Excel"), Picture1);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdExcel->setToolTip(QStringLiteral("Esporta l'elenco"));
    // 2460 + 2 * 1260 is 4980, the left edge of "&USCITA", so the export button stands right under
    // it.
    forms::placeTwips(*cmdExcel, 2460 + 2 * 1260, 480, 1200, 375);
    registraBottone(cmdExcel);
    connect(cmdExcel, &QPushButton::clicked, this, [this] {
        // A flag left raised would make campoLasciato skip its next check, so the click lowers it.
        m_premuto = false;
        EsportaExcel(*TDBGrid1, QStringLiteral("Causali"));
    });

    m_modello = new grid::DataGridModel(colonne(), this);
    m_modello->setRowStyle([this](int riga) {
        grid::CellStyle stile;
        // Any sign other than +, an empty one included, takes the second colour.
        const bool avere = m_modello->field(riga, QStringLiteral("Segno")).toString() == QLatin1String("+");
        stile.fore = avere ? ColoreVb(0xAA0000) : ColoreVb(0x0000AA);
        return stile;
    });
    m_modello->setCellTip([this](int riga, int colonna) {
        // Only the "Az" column has a tip, and a value that is not a number shows none.
        if (colonna != 5) return QString();
        const vb::Variant azione = m_modello->value(riga, colonna);
        return azione.isNumber() ? NomeAzione(int(azione.toDouble())) : QString();
    });
    TDBGrid1 = new grid::DataGrid(Picture1);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(m_modello);
    TDBGrid1->setBoldTips(true);
    QTableView *vista = TDBGrid1->splitView(0);
    impostaLista(vista, vista->viewport(), QStringLiteral("&GESTISCI"));
    vista->horizontalHeader()->viewport()->installEventFilter(this);
    connect(TDBGrid1, &grid::DataGrid::activated, this, [this](int riga, int) { attivaRiga(riga); });

    Picture2 = pannello(this, "Picture2");
    QPalette verde = Picture2->palette();
    verde.setColor(QPalette::Window, kSfondoModifica);
    Picture2->setPalette(verde);
    Picture2->setFocusPolicy(Qt::StrongFocus);
    // The filter sees the panel's own FocusIn, which is where the delete button is shown or hidden
    // and the focus moves on to Txt[1].
    Picture2->installEventFilter(this);
    etichetta(Picture2, "Codice", 240, 240);
    Cod2 = casellaCodiceModifica(Picture2);
    etichetta(Picture2, "Descrizione", 240, 900);
    // Boxes are numbered from 1: description, sign, liquidation. The same numbers index Txt, go to
    // ControllaCampoCausale and serve SegnalaErrore to find the box at fault.
    for (int i = 1; i <= 3; ++i) {
        auto *t = new QLineEdit(Picture2);
        t->setObjectName(QStringLiteral("Txt%1").arg(i));
        t->setFont(carattereFisso());
        t->installEventFilter(this);
        Txt[std::size_t(i)] = t;
    }
    etichetta(Picture2, "Segno", 240, 1620);
    forms::placeTwips(*Txt[2], 1560, 1590, 360, 330);
    Txt[2]->setMaxLength(1);
    etichetta(Picture2, "(+/-)", 2040, 1620, 900);
    etichetta(Picture2, "Liquidazione", 240, 2100);
    forms::placeTwips(*Txt[3], 1560, 2070, 360, 330);
    Txt[3]->setMaxLength(1);
    etichetta(Picture2, "(S/N)", 2040, 2100, 900);
    etichetta(Picture2, "Tipo", 240, 2580);
    Combo1 = new QComboBox(Picture2);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    forms::placeTwips(*Combo1, 1560, 2550, 2700, 330);
    Combo1->installEventFilter(this);
    // activated comes only from the user's choice, not from setCurrentIndex; that is why premi
    // refills Combo2 itself after selecting the type of a record.
    connect(Combo1, &QComboBox::activated, this,
            [this] { CaricaSottotipiCausale(*Combo2, Combo1->currentText(), *lbAzione); });
    lbAzione = etichetta(Picture2, "Azione", 240, 3060);
    Combo2 = new QComboBox(Picture2);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    forms::placeTwips(*Combo2, 1560, 3030, 2700, 330);
    CmdT = posaBottoniModifica(Picture2, 3720, bottoni);
    connect(CmdT[0], &QPushButton::clicked, this, &GesCaus::conferma);
    connect(CmdT[1], &QPushButton::clicked, this, [this] {
        m_premuto = false;
        // Back to the list over typed work only when the user lets it go.
        if (!abbandonaDigitato()) return;
        tornaAllaRicerca();
    });
    connect(CmdT[2], &QPushButton::clicked, this, &GesCaus::elimina);
    setTabOrder(Txt[1], Txt[2]);
    setTabOrder(Txt[2], Txt[3]);
    setTabOrder(Txt[3], Combo1);
    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, CmdT[0]);
    disponi();
}

void GesCaus::carica()
{
    // gParametro is an input here, choosing the placement, and must be read before it is reset for
    // the later field checks.
    impostaPiazzamento(gParametro > 0 ? Piazzamento::Centrata : Piazzamento::SottoChiamante);
    gParametro = 0;
    iniziaCaricamento();
    Picture2->hide();
    lbAzione->hide();
    Combo2->hide();

    // The table's name is set before ApriTabella is called. If gModoTabella is 0 afterwards the
    // loading ends here, with 99 left in its place and m_caricata not raised.
    gNomeTabella = QStringLiteral("TabCausali");
    ApriTabella(1);
    if (gModoTabella == 0) {
        gModoTabella = 99;
        return;
    }
    m_causali0 = LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("Causali0"));
    m_causali1 = LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("Causali1"));
    CaricaTipiCausale(*Combo1);
    Combo1->setCurrentIndex(-1);

    // The limits of the boxes come from the field sizes of the open table, so this has to follow
    // ApriTabella.
    const clienti::LarghezzeTabella l =
        clienti::Larghezze(gRsTabella.fieldInfo(QStringLiteral("Codice")).size,
                           gRsTabella.fieldInfo(QStringLiteral("Descrizione")).size);
    gLenCodice = std::int16_t(l.lenCodice);
    gLenDescrizione = std::int16_t(l.lenDescrizione);
    // 120 twips a character and 120 spare: a code of 3 characters gives a box of 480.
    const long codice = l.lenCodice * 120L + 120L, descrizione = l.lenDescrizione * 120L + 120L;
    CodTab->setMaxLength(l.lenCodice);
    DescTab->setMaxLength(l.lenDescrizione);
    Txt[1]->setMaxLength(l.lenDescrizione);
    forms::placeTwips(*CodTab, 120, 360, codice, 330);
    forms::placeTwips(*DescTab, 120, 1020, descrizione, 330);
    forms::placeTwips(*Cod2, 240, 480, codice, 330);
    forms::placeTwips(*Txt[1], 240, 1140, descrizione, 330);

    mostraScelta();
    m_colonna = 0;
    m_crescente = true;
    // Mode 1 searches by code and mode 2 by description; the empty text gives the starting list.
    FiltraCausali(QString(), 1);
    m_caricata = true;
    m_caricamento = false;
}

QString GesCaus::istruzione() const
{
    return m_modello->source().source;
}

void GesCaus::FiltraCausali(const QString &testo, int modo)
{
    // Stored so that a heading click reorders the same search without reading the boxes again.
    m_filtroTesto = testo;
    m_filtroModo = modo;
    OrdinaElenco();
}

void GesCaus::OrdinaElenco()
{
    clienti::Istruzione i;
    try {
        i = clienti::ComponiElencoCausali(m_filtroTesto,
                                          m_filtroModo == 2 ? ModoRicerca::Descrizione : ModoRicerca::Codice,
                                          m_colonna, m_crescente);
    } catch (const dao::Error &e) {
        // A typed pattern the database would refuse: the program's own word, and no stale rows.
        m_modello->close();
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        return;
    }
    try {
        m_modello->open({gDbDati, i.sql, i.params, {}, {}, {}});
    } catch (const dao::Error &e) {
        mostraErrore(QStringLiteral("ERRORE IN APERTURA TABELLA ") + gNomeTabella, e);
        return;
    }
    if (m_modello->rowCount() > 0) TDBGrid1->setCurrentCell(0, 0);
}

void GesCaus::AggiornaPulsanti()
{
    mostraPulsanti(
        clienti::AggiornaPulsantiCausali(m_modello->rowCount(), modo(), vb::RTrim(casellaVisibile()->text())),
        true);
}

void GesCaus::cerca(QLineEdit *box)
{
    FiltraCausali(box->text(), box == CodTab ? 1 : 2);
    AggiornaPulsanti();
}

int GesCaus::righeLista() const
{
    return m_modello->rowCount();
}

void GesCaus::done(int risultato)
{
    if (!chiusuraConsentita()) return;
    ChiudiTabella();
    RicercaCodici::done(risultato);
}

void GesCaus::disponi()
{
    const QSize interno = size();
    // The panels overlap completely, and both are sized each time so that switching between them
    // needs no new layout.
    Picture1->setGeometry(0, 0, interno.width(), interno.height());
    Picture2->setGeometry(0, 0, interno.width(), interno.height());
    const int cima = forms::twipsToPixels(kCimaGriglia, this);
    TDBGrid1->setGeometry(forms::twipsToPixels(20, this), cima,
                          std::max(0, interno.width() - forms::twipsToPixels(40, this)),
                          std::max(0, interno.height() - cima - forms::twipsToPixels(20, this)));
}

void GesCaus::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    if (isMinimized() || !TDBGrid1) return;
    disponi();
}

void GesCaus::ricercaEntrata(QLineEdit *box)
{
    // The code's list stays as it was: entering it only sets the buttons.
    if (box != CodTab) {
        cerca(box);
        return;
    }
    m_caricamento = false;
    AggiornaPulsanti();
}

void GesCaus::casellaLasciata(QLineEdit *box)
{
    // A 7 becomes 007. The base class handles the remaining cases: an empty code, the other boxes,
    // or a move for which lasciataInRicerca is false.
    const QString testo = vb::Trim(box->text());
    if (box == CodTab && !testo.isEmpty() && lasciataInRicerca(box)) {
        // A numeric code is completed to three digits; the change searches again.
        CodTab->setText(ZeriSinistra(vb::Variant(testo), 3));
        return;
    }
    RicercaCodici::casellaLasciata(box);
}

void GesCaus::attivaRiga(int riga)
{
    // Enter passes the grid's current row unchecked, which can be outside the list when it is
    // empty.
    if (riga < 0 || riga >= m_modello->rowCount()) return;
    gCodiceScelto = vb::Trim(m_modello->field(riga, QStringLiteral("Codice")).toString());
    gDescrizioneScelta = vb::Trim(m_modello->field(riga, QStringLiteral("Descrizione")).toString());
    accept();
}

// Serves the three buttons: 0 returns the code, 1 opens the edit panel, 2 leaves with nothing. The
// code comes from the current row or, if that is blank, from the text typed in CodTab, so a new
// code can be entered through the panel.
void GesCaus::premi(int indice)
{
    if (indice != 1) m_premuto = true;
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    if (indice == 2) {
        reject();
        return;
    }
    const int riga = TDBGrid1->row();
    if (riga >= 0 && riga < m_modello->rowCount())
        gCodiceScelto = m_modello->field(riga, QStringLiteral("Codice")).toString();
    if (vb::Trim(gCodiceScelto).isEmpty()) gCodiceScelto = vb::Trim(CodTab->text());
    // Defaults for a code that is not found; a record found below overwrites them.
    Txt[2]->setText(QStringLiteral(" "));
    Txt[3]->setText(QStringLiteral("N"));
    try {
        CercaCodice(gCodiceScelto, 1);
        // 1 here means that the code was found and that gRsTabella stands on its record.
        if (gModoTabella == 1) {
            gCodiceScelto = gCodiceTrovato;
            Txt[2]->setText(campi::testo(gRsTabella.field(QStringLiteral("Segno"))));
            Txt[3]->setText(
                campi::testo(gRsTabella.field(QStringLiteral("Liquidazione")), QStringLiteral("N")));
            const QString tipo = campi::testo(gRsTabella.field(QStringLiteral("Tipo")));
            int posizione = -1;
            // conferma saves only the first letter of the type, so the entries are matched on
            // that; the first match stops the loop, and no match leaves -1, nothing selected.
            for (int i = 0; i < Combo1->count() && posizione < 0; ++i)
                if (Combo1->itemText(i).left(1) == tipo.left(1)) posizione = i;
            Combo1->setCurrentIndex(posizione);
            CaricaSottotipiCausale(*Combo2, Combo1->currentText(), *lbAzione);
            const int azione =
                clienti::PosizioneAzione(vb::Variant(gRsTabella.field(QStringLiteral("Azione"))),
                                         Combo1->currentText(), gCodiceTrovato, m_causali0, m_causali1);
            Combo2->setCurrentIndex(azione < Combo2->count() ? azione : -1);
        }
    } catch (const dao::Error &e) {
        mostraErrore(QStringLiteral("ERRORE IN APERTURA TABELLA ") + gNomeTabella, e);
    }
    // Copied before ChiudiTabella, so that the answer does not depend on what closing does to the
    // shared mode.
    const bool trovato = gModoTabella == 1;
    ChiudiTabella();
    gDescrizioneScelta = vb::Trim(gDescrizioneTrovata).isEmpty() ? QString() : gDescrizioneTrovata;
    if (indice == 0) {
        accept();
        return;
    }
    // The causal the panel shows, as its save and delete expect to find it; one that cannot be
    // read again is saved unchecked.
    m_letto = {};
    const QString tabella = QStringLiteral("TabCausali");
    const QStringList colonne{QStringLiteral("Codice")};
    const dao::Value chiave(vb::Trim(gCodiceScelto));
    // A code that was found is read again as the reference for a later save or delete, and
    // ResumeNext lets a failed read pass with m_letto empty. A new code gets mancante instead, the
    // reference for a row that is not there.
    if (trovato)
        vb::ResumeNext([&] { m_letto = RecordLetto::leggi(gDbDati, tabella, colonne, {chiave}); });
    else
        m_letto = RecordLetto::mancante(tabella, colonne, {chiave});
    Picture1->hide();
    Cod2->setText(gCodiceScelto);
    Txt[1]->setText(gDescrizioneScelta);
    // The panel has to be visible before it can take the focus; its FocusIn then runs the setup in
    // eventFilter.
    Picture2->show();
    Picture2->setFocus(Qt::OtherFocusReason); // The panel as the row filled it is the record, not work.
    recordCaricato();
}

void GesCaus::tornaAllaRicerca()
{
    // Saved, deleted or let go: the panel's boxes hold nothing to ask about.
    confermaDigitato();
    Picture2->hide();
    Picture1->show();
    casellaVisibile()->setFocus(Qt::OtherFocusReason);
}

void GesCaus::campoEntrato(int indice)
{
    // The arrow keys and Enter look at m_campo to know which box to move from; 0, set on leaving,
    // means none.
    m_campo = indice;
    SelezionaTesto(Txt[std::size_t(indice)]);
}

void GesCaus::campoLasciato(int indice)
{
    m_campo = 0;
    // One skipped check uses up the flag, so the next box left is checked again.
    if (m_premuto) {
        m_premuto = false;
        return;
    }
    // 0 means the text is accepted; any other number goes to SegnalaErrore, which also uses it as
    // the box to return to.
    const int numero = clienti::ControllaCampoCausale(indice, Txt[std::size_t(indice)]->text());
    gParametro = std::int16_t(numero);
    if (numero != 0) SegnalaErrore(numero);
}

bool GesCaus::SegnalaErrore(int numero)
{
    gMessaggio = clienti::MessaggioCampoCausale(numero);
    m_premuto = true; // the box gets the focus back without a check of the box it leaves
    gRisposta = std::int16_t(MostraAvviso({gMessaggio, vb::vbCritical, titoloErrore(numero)}));
    // The focus goes back after the message, whose window takes it meanwhile; numero must lie
    // between 1 and 3 to name a box.
    Txt[std::size_t(numero)]->setFocus(Qt::OtherFocusReason);
    m_premuto = false;
    gParametro = 0;
    return true;
}

void GesCaus::tipoLasciato()
{
    if (vb::Trim(Cod2->text()).isEmpty() || Combo1->currentIndex() != 2) return;
    // Reads the list afresh instead of using the copy in m_causali0. A code on it gets the second
    // entry of Combo2, provided that one exists.
    const QString causali0 = LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("Causali0"));
    if (clienti::InListaCausali(causali0, vb::Trim(Cod2->text())) && Combo2->count() > 1)
        Combo2->setCurrentIndex(1);
}

void GesCaus::conferma()
{
    m_premuto = false;
    // The sign and the liquidation flag are checked here too: a box never visited was not.
    for (int casella : {2, 3}) {
        const int numero = clienti::ControllaCampoCausale(casella, Txt[std::size_t(casella)]->text());
        if (numero != 0) {
            SegnalaErrore(numero);
            return;
        }
    }
    clienti::Causale c;
    c.codice = vb::Trim(Cod2->text());
    c.descrizione = Txt[1]->text();
    c.segno = Txt[2]->text();
    c.liquidazione = Txt[3]->text();
    c.tipo = Combo1->currentText().left(1);
    // isHidden tells whether Combo2 itself was hidden, regardless of the panel around it; a hidden
    // or unselected list saves action 0.
    const bool conAzione = !Combo2->isHidden() && Combo2->currentIndex() >= 0;
    c.azione = conAzione ? Combo2->currentData().toInt() : 0;
    EsitoComeLetto esito = EsitoComeLetto::NonScritto;
    try {
        // The write is handed over as a callback, and ScriviComeLetto decides with m_letto and the
        // question below whether it runs.
        esito = ScriviComeLetto(
            gDbDati, m_letto,
            {QStringLiteral("IL CODICE ") + c.codice,
             QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"),
             QStringLiteral("MODIFICHE NON SALVATE")},
            [&] { clienti::SalvaCausale(gDbDati, c); }, MostraAvviso);
    } catch (const dao::Error &e) {
        mostraErrore(QStringLiteral("IMPOSSIBILE SALVARE LA CAUSALE ") + c.codice, e);
        return;
    }
    // Not written over: the panel keeps what the user typed.
    if (esito == EsitoComeLetto::NonScritto) return;
    // The reference describes the row before the save and must not serve a second one; premi makes
    // a new one.
    m_letto = {};
    // The lists in the ini file change only when the record was written and an action was chosen.
    // m_causali1 is then read again so the next premi places the action by the new lists.
    if (esito == EsitoComeLetto::Scritto && conAzione) {
        clienti::AggiornaListeCausali(gPathIniSvr, c.codice, c.azione, m_causali0);
        m_causali1 = LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("Causali1"));
    }
    Cod2->clear();
    Txt[1]->clear();
    Txt[2]->clear();
    tornaAllaRicerca();
    FiltraCausali(CodTab->text(), 1);
    // The buttons follow the list the change left.
    AggiornaPulsanti();
}

void GesCaus::elimina()
{
    m_premuto = false;
    const QString codice = vb::Trim(Cod2->text());
    // The default button is the second, No, so an Enter pressed by habit deletes nothing.
    const int domanda = vb::vbExclamation + vb::vbYesNo + vb::vbDefaultButton2;
    const QString titolo = QStringLiteral("ELIMINAZIONE RECORD");
    try {
        // When CalcolaCodice finds nothing, as for a new code not yet saved, the panel just closes
        // without a question.
        if (!CalcolaCodice(gDbDati, QStringLiteral("TabCausali"), codice)) {
            tornaAllaRicerca();
            return;
        }
        gRisposta = std::int16_t(MostraAvviso(
            {QStringLiteral("Elimino il codice ") + codice + QStringLiteral(" ?"), domanda, titolo}));
        if (gRisposta != vb::vbYes) return;
        // Rows still using the code call for a second confirmation with their number; a No at
        // either question leaves the panel open as it was.
        const long long usi = RigheConCodice(gDbDati, QStringLiteral("TabCausali"), codice);
        if (usi > 0) {
            gRisposta = std::int16_t(
                MostraAvviso({QStringLiteral("Il codice ") + codice + QStringLiteral(" è usato da ") +
                                  QString::number(usi) + QStringLiteral(" righe: elimino comunque ?"),
                              domanda, titolo}));
            if (gRisposta != vb::vbYes) return;
        }
        // The questions waited for the user: the causal is deleted only as the panel showed it.
        if (ScriviComeLetto(
                gDbDati, m_letto,
                {QStringLiteral("IL CODICE ") + codice, QStringLiteral("ELIMINO COMUNQUE IL CODICE?"),
                 QString()},
                [&] { clienti::EliminaCausale(gDbDati, codice); },
                MostraAvviso) == EsitoComeLetto::NonScritto)
            return;
        m_letto = {};
    } catch (const dao::Error &e) {
        mostraErrore(QStringLiteral("IMPOSSIBILE ELIMINARE LA CAUSALE ") + codice, e);
        return;
    }
    Cod2->clear();
    Txt[1]->clear();
    Txt[2]->clear();
    tornaAllaRicerca();
    FiltraCausali(CodTab->text(), 1);
    // The buttons follow the list the change left.
    AggiornaPulsanti();
}

void GesCaus::intestazionePremuta(const QPoint &punto, Qt::MouseButton bottone)
{
    QHeaderView *intestazione = TDBGrid1->splitView(0)->horizontalHeader();
    // Presses past the last column give -1 and change nothing. The edges and the press are both
    // passed in twips of the heading's viewport, so a scrolled heading still matches.
    const int colonna = intestazione->logicalIndexAt(punto.x());
    std::vector<ColonnaTdb> colonne;
    for (int c = 0; c < intestazione->count(); ++c)
        colonne.push_back({forms::pixelsToTwips(intestazione->sectionViewportPosition(c), this),
                           forms::pixelsToTwips(intestazione->sectionSize(c), this), true});
    if (colonna < 0 || !ClickIntestazioneTdb(-1, colonne, colonna, forms::pixelsToTwips(punto.x(), this)))
        return;
    m_colonna = colonna;
    m_crescente = bottone == Qt::LeftButton;
    OrdinaElenco();
}

void GesCaus::impostaTasti()
{
    // In the grid mode Home goes back to the search box; with a box current the arrows turn round
    // the three boxes, whatever has the focus (a button, a drop-down).
    TastiDelloSchermo &t = tastiDelloSchermo();
    t.aggiungi(
        kTastoHome, QStringLiteral("la griglia"), [this] { return m_modoLista; },
        [this] { casellaVisibile()->setFocus(Qt::OtherFocusReason); });
    // The arrows act only with an edit box current, since anello works out the next box from
    // m_campo.
    const auto casella = [this] { return !m_modoLista && m_campo >= 1; };
    t.aggiungi(kTastoSu, QStringLiteral("una casella corrente"), casella, [this] { anello(false); });
    t.aggiungi(kTastoGiu, QStringLiteral("una casella corrente"), casella, [this] { anello(true); });
}

// Down from box 3 goes to 1 and Up from 1 goes to 3. Moving the focus makes eventFilter run
// campoLasciato for the old box and campoEntrato for the new, so the check on leaving applies to
// arrow moves too.
void GesCaus::anello(bool avanti)
{
    // The three boxes turn in a ring, as they are always enabled and shown.
    m_campo = avanti ? (m_campo == 3 ? 1 : m_campo + 1) : (m_campo == 1 ? 3 : m_campo - 1);
    Txt[std::size_t(m_campo)]->setFocus(Qt::TabFocusReason);
}

void GesCaus::tastoInvio()
{
    if (m_modoLista) {
        attivaRiga(TDBGrid1->row());
        return;
    }
    // In box 1 or 2 as Down.
    if (m_campo >= 1 && m_campo <= 2) {
        anello(true);
        return;
    }
    RicercaCodici::tastoInvio();
}

bool GesCaus::eventFilter(QObject *oggetto, QEvent *evento)
{
    QTableView *vista = TDBGrid1 ? TDBGrid1->splitView(0) : nullptr;
    // Above 0 the object gained the focus, below 0 it lost it, and 0 stands for other events.
    const int spostamento = fuocoSpostato(evento);
    for (int i = 1; i <= 3; ++i) {
        if (oggetto != Txt[std::size_t(i)]) continue;
        if (spostamento > 0) campoEntrato(i);
        if (spostamento < 0) campoLasciato(i);
    }
    if (spostamento > 0 && oggetto == Picture2) {
        // The delete button shows only when m_scopo is 1; the panel passes the focus on at once to
        // the description.
        CmdT[2]->setVisible(m_scopo == 1);
        Txt[1]->setFocus(Qt::OtherFocusReason);
    }
    if (spostamento < 0 && oggetto == Combo1) tipoLasciato();
    if (evento->type() == QEvent::MouseButtonPress && vista &&
        oggetto == vista->horizontalHeader()->viewport()) {
        // A press on the headings is a press on the grid, which takes the focus.
        if (!vista->hasFocus()) vista->setFocus(Qt::MouseFocusReason);
        // Raised here too, so that Home and Enter act on the list after a click on a heading.
        m_modoLista = true;
        auto *m = static_cast<QMouseEvent *>(evento);
        intestazionePremuta(m->position().toPoint(), m->button());
    }
    return RicercaCodici::eventFilter(oggetto, evento);
}

} // namespace nivaro
