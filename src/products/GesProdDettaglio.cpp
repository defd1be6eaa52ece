// The detail panel of the product catalogue: its boxes and lists, loading a product into it,
// switching between the two views, the date buttons and the web sheet.
#include "common/Date.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/shell/Launcher.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "products/GesProd.h"
#include "products/ModelloProdotti.h"
#include "products/ModelloRipartizione.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioProdotti.h"
#include "ui/Periodi.h"
#include "ui/TipiMandato.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

namespace nivaro
{

namespace
{

// The detail's fixed size in twips, 1440 to the inch: at 96 dpi, 15 twips to a pixel, it is 688 by
// 464 pixels. MostraDettaglio converts it for the screen in use.
constexpr long kLarghezzaDettaglio = 10320, kAltezzaDettaglio = 6960;

QFont fisso()
{
    // The TypeWriter hint makes Qt pick another fixed-pitch font where Courier New is not
    // installed.
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    return f;
}

// Position and width are in twips like the rest of the panel, with one height for each label. The
// parent owns the label, so callers keep the pointer only when the text changes later, as for
// lbTot and lbFee.
QLabel *etichetta(QWidget *genitore, const QString &testo, double x, double y, double l)
{
    auto *e = new QLabel(testo, genitore);
    forms::placeTwips(*e, x, y, l, 285);
    return e;
}

// The list is not editable, so its text is that of an entry and currentIndex is enough to tell
// what was chosen. modulo() relies on this and reads several of these lists by index alone.
QComboBox *lista(QWidget *genitore, const char *nome, double x, double y, double l)
{
    auto *c = new QComboBox(genitore);
    c->setObjectName(QLatin1String(nome));
    c->setEditable(false);
    forms::placeTwips(*c, x, y, l, 315);
    return c;
}

} // namespace

// Builds the panel once, by absolute positions. The Txt indexes are a contract with the loading,
// the checks and the save: 1 currency, 2 ISIN, 3 to 14 the three dates each followed by its price,
// 15 the period, 16 and 17 rate and taxation, 18 to 21 the two fee pairs, 22 the last percentage.
// The signals are connected only after all 22 boxes exist, because CalcolaFee reads four of them
// whichever one changes.
void GesProd::costruisciDettaglio()
{
    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    // With this policy a click on an empty part of the panel takes the focus out of the box being
    // typed in. entraDettaglio also parks the focus here.
    Picture2->setFocusPolicy(Qt::StrongFocus);
    Picture2->installEventFilter(this);
    QWidget *p = Picture2;

    // Makes a box that has its input filter and this window as event filter from the start. A
    // length of 0 leaves QLineEdit's own limit in place.
    const auto casella = [&](const QString &nome, double x, double y, double l, Filtro filtro,
                             int lunghezza) {
        auto *box = new QLineEdit(p);
        box->setObjectName(nome);
        box->setFont(fisso());
        if (lunghezza > 0) box->setMaxLength(lunghezza);
        forms::placeTwips(*box, x, y, l, 315);
        CampoTesto::applica(box, filtro);
        box->installEventFilter(this);
        return box;
    };

    etichetta(p, QStringLiteral("Codice"), 120, 75, 1300);
    Cod2 = casella(QStringLiteral("Cod2"), 1500, 45, 2000, Filtro::Nessuno, 0);
    QFont grassetto = fisso();
    grassetto.setBold(true);
    Cod2->setFont(grassetto);
    // The code is never typed here: it is set by entraDettaglio, or by nuovoCodiceLasciato for a
    // duplicate. conferma and elimina take the product's code from this box.
    Cod2->setEnabled(false);
    // It sits exactly over Cod2 and covers it while a duplicate's code is asked for. Its
    // visibility is also state: conferma takes a visible TxtNC to mean that the product is being
    // duplicated.
    TxtNC = casella(QStringLiteral("TxtNC"), 1500, 45, 2000, Filtro::Maiuscole, 0);
    chkVovovu = new QCheckBox(QStringLiteral("Vovovu"), p);
    chkVovovu->setObjectName(QStringLiteral("chkVovovu"));
    forms::placeTwips(*chkVovovu, 5400, 45, 1200, 285);

    etichetta(p, QStringLiteral("Descrizione"), 120, 480, 1300);
    Des2 = casella(QStringLiteral("Des2"), 1500, 450, 8600, Filtro::Nessuno, 0);

    cmdCateg = new QPushButton(QStringLiteral("C&ategoria"), p);
    cmdCateg->setObjectName(QStringLiteral("cmdCateg"));
    forms::placeTwips(*cmdCateg, 120, 900, 1300, 330);
    cmbCateg = lista(p, "cmbCateg", 1500, 900, 3600);
    cmdGruppi = new QPushButton(QStringLiteral("&Gruppo"), p);
    cmdGruppi->setObjectName(QStringLiteral("cmdGruppi"));
    forms::placeTwips(*cmdGruppi, 120, 1305, 1300, 330);
    cmbGruppi = lista(p, "cmbGruppi", 1500, 1305, 3600);
    etichetta(p, QStringLiteral("Buoni/Cattivi "), 5400, 1335, 1400);
    cmbBuoniCattivi = lista(p, "cmbBuoniCattivi", 6800, 1305, 3300);

    etichetta(p, QStringLiteral("Valuta"), 120, 1740, 1300);
    Txt[1] = casella(QStringLiteral("Txt1"), 1500, 1710, 700, Filtro::Maiuscole, 3);
    QPalette giallo = Txt[1]->palette();
    giallo.setColor(QPalette::Base, gColoreFocus);
    Txt[1]->setPalette(giallo);
    etichetta(p, QStringLiteral("Gestione Indici"), 2400, 1740, 1500);
    cmbIndici = lista(p, "cmbIndici", 3900, 1710, 1200);
    etichetta(p, QStringLiteral("Esponi prezzo d'acquisto come Invest. Effettivo"), 120, 2145, 4150);
    cmbInvEff = lista(p, "cmbInvEff", 4300, 2115, 950);

    auto *sinistra = new QFrame(p);
    sinistra->setObjectName(QStringLiteral("Frame1"));
    sinistra->setFrameShape(QFrame::StyledPanel);
    forms::placeTwips(*sinistra, 60, 2445, 5260, 2625);
    // The frame is a sibling of the boxes it surrounds, not their parent. At the bottom of the
    // stack it cannot cover them or take their clicks.
    sinistra->lower();
    etichetta(p, QStringLiteral("Codice ISIN"), 120, 2535, 1300);
    Txt[2] = casella(QStringLiteral("Txt2"), 1500, 2505, 1700, Filtro::Maiuscole, 12);
    Command1 = new QPushButton(QStringLiteral("&SCHEDA"), p);
    Command1->setObjectName(QStringLiteral("Command1"));
    // In a dialog Qt makes push buttons auto-default, and Return pressed in a box could then click
    // this one.
    Command1->setAutoDefault(false);
    forms::placeTwips(*Command1, 3300, 2505, 1100, 315);
    connect(Command1, &QPushButton::clicked, this, &GesProd::apriScheda);

    const QString righe[3] = {QStringLiteral("Emissione"), QStringLiteral("Acquisto"),
                              QStringLiteral("Scadenza")};
    // Each turn builds one date and its price, four Txt slots from base 3 + 4 * i: issue 3 to 6,
    // purchase 7 to 10, maturity 11 to 14. scegliData computes the same base, so the two must
    // change together.
    for (int i = 0; i < 3; ++i) {
        const double y = 2925 + i * 405;
        etichetta(p, righe[i], 120, y + 30, 1300);
        auto *data = new CampoData(p);
        data->setObjectName(QStringLiteral("Data%1").arg(i));
        data->impostaPeriodo(true);
        forms::placeTwips(*data, 1500, y, 2300, 330);
        const int base = 3 + 4 * i;
        // These three boxes belong to the CampoData. Txt only points at them, so that loading,
        // checking and moving between fields treat them like the others. They do not come from
        // casella, hence the name and event filter given by hand below.
        Txt[std::size_t(base)] = data->giorno();
        Txt[std::size_t(base + 1)] = data->mese();
        Txt[std::size_t(base + 2)] = data->anno();
        for (int k = 0; k < 3; ++k) {
            Txt[std::size_t(base + k)]->setObjectName(QStringLiteral("Txt%1").arg(base + k));
            Txt[std::size_t(base + k)]->installEventFilter(this);
        }
        cmdData[std::size_t(i)] = data->cmdData();
        cmdData[std::size_t(i)]->setObjectName(QStringLiteral("cmdData%1").arg(i));
        // A full year box moves on to its price, so that the date is checked as it is left.
        cmdData[std::size_t(i)]->setFocusPolicy(Qt::NoFocus);
        // The index is captured by value: a reference to the loop variable would dangle by the
        // time the calendar is asked for.
        connect(data, &CampoData::richiestaCalendario, this, [this, i] { scegliData(i); });
        dateDettaglio[std::size_t(i)] = data;
        etichetta(p, QStringLiteral("prezzo"), 3850, y + 30, 700);
        Txt[std::size_t(base + 3)] =
            casella(QStringLiteral("Txt%1").arg(base + 3), 4500, y, 700, Filtro::Decimali, 11);
        Txt[std::size_t(base + 3)]->setAlignment(Qt::AlignRight);
    }
    etichetta(p, QStringLiteral("Periodicità"), 120, 4170, 1300);
    Txt[15] = casella(QStringLiteral("Txt15"), 1500, 4140, 500, Filtro::Cifre, 3);
    Combo3 = lista(p, "Combo3", 2100, 4140, 1200);
    etichetta(p, QStringLiteral("Tasso int."), 120, 4575, 1000);
    Txt[16] = casella(QStringLiteral("Txt16"), 1500, 4545, 700, Filtro::Decimali, 6);
    etichetta(p, QStringLiteral("%"), 2230, 4575, 200);
    etichetta(p, QStringLiteral("Tassazione"), 2600, 4575, 1000);
    Txt[17] = casella(QStringLiteral("Txt17"), 3700, 4545, 700, Filtro::Decimali, 6);
    etichetta(p, QStringLiteral("%"), 4430, 4575, 200);

    TDBGrid1 = new grid::DataGrid(p);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    Data1 = new ModelloRipartizione(this);
    TDBGrid1->setModel(Data1);
    forms::placeTwips(*TDBGrid1, 5400, 1755, 4700, 2950);
    // The hook can refuse a row, or complete it with the product's code and a missing percentage,
    // before the model writes it.
    Data1->setBeforeWrite([this](int riga, int colonna, grid::RowValues &valori) {
        return primaDiScrivere(riga, colonna, valori);
    });
    // The total must be refreshed after each write and deletion because primaDiScrivere computes
    // from the label: with 60.00 shown, a new row without a percentage gets 40.
    connect(Data1, &ModelloRipartizione::rigaScritta, this, &GesProd::CalcolaTotaleRipartizione);
    connect(Data1, &ModelloRipartizione::rigaEliminata, this, &GesProd::CalcolaTotaleRipartizione);
    // The rows of a product not stored yet are work its save would store.
    for (auto segnale : {&ModelloRipartizione::rigaScritta, &ModelloRipartizione::rigaEliminata})
        connect(Data1, segnale, this, [this] {
            if (Data1->daSalvare()) segnaDigitato();
        });
    TDBGrid1->splitView(0)->installEventFilter(this);
    etichetta(p, QStringLiteral("Totale"), 5400, 4800, 800);
    lbTot = etichetta(p, QString(), 6300, 4800, 1200);
    lbTot->setObjectName(QStringLiteral("lbTot"));

    auto *fee = new QFrame(p);
    fee->setObjectName(QStringLiteral("FrameFee"));
    fee->setFrameShape(QFrame::StyledPanel);
    forms::placeTwips(*fee, 60, 5130, 10140, 900);
    fee->lower();
    etichetta(p, QStringLiteral("Management Fee"), 120, 5160, 1800);
    const QString testiFee[2] = {QStringLiteral("Commiss. di gestione"), QStringLiteral("Commissioni varie")};
    // Turn 0 uses boxes 18 and 19 with lbFee 0, turn 1 boxes 20 and 21 with lbFee 1: the fee
    // first, then the promoter's percentage of it. CalcolaFee uses the same arithmetic.
    for (int i = 0; i < 2; ++i) {
        const double y = 5400 + i * 330;
        etichetta(p, testiFee[i], 120, y + 15, 1900);
        Txt[std::size_t(18 + 2 * i)] =
            casella(QStringLiteral("Txt%1").arg(18 + 2 * i), 2050, y, 700, Filtro::Decimali, 6);
        etichetta(p, QStringLiteral("%  di cui al promotore"), 2800, y + 15, 2000);
        Txt[std::size_t(19 + 2 * i)] =
            casella(QStringLiteral("Txt%1").arg(19 + 2 * i), 4850, y, 700, Filtro::Decimali, 6);
        etichetta(p, QStringLiteral("%   ="), 5600, y + 15, 500);
        lbFee[std::size_t(i)] = etichetta(p, QString(), 6100, y + 15, 800);
        lbFee[std::size_t(i)]->setObjectName(QStringLiteral("lbFee%1").arg(i));
        lbFee[std::size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        etichetta(p, QStringLiteral("%"), 6950, y + 15, 200);
    }
    etichetta(p, QStringLiteral("Su Spese o Commissioni"), 7250, 5415, 2150);
    Txt[22] = casella(QStringLiteral("Txt22"), 9400, 5400, 650, Filtro::Decimali, 6);
    for (int i = 16; i <= 22; ++i)
        Txt[std::size_t(i)]->setAlignment(Qt::AlignRight);
    // textChanged also fires when the code sets a text, so loading a product recomputes the fees
    // several times; this is harmless, as CalcolaFee only reads boxes and writes labels. The exit
    // check gets the box's own index, which controllaCampo compares with gParametro.
    for (int i = 1; i <= 22; ++i) {
        connect(Txt[std::size_t(i)], &QLineEdit::textChanged, this, [this] { CalcolaFee(); });
        CampoTesto::di(Txt[std::size_t(i)])->impostaControlloUscita([this, i] { controllaCampo(i); });
    }
    CampoTesto::di(Txt[TxtValuta])->impostaRicerca([this] { ScegliValuta(); });
    CampoTesto::di(TxtNC)->impostaControlloUscita([this] { nuovoCodiceLasciato(); });
    TxtNC->raise();
    // The two lists are not made by casella, so they get the event filter here.
    for (QWidget *w : {static_cast<QWidget *>(Combo3), static_cast<QWidget *>(cmbCateg)})
        w->installEventFilter(this);
    connect(cmdCateg, &QPushButton::clicked, this, &GesProd::apriCategorie);
    connect(cmdGruppi, &QPushButton::clicked, this, &GesProd::apriGruppi);
    SegnaSenzaControllo(cmdCateg);
    SegnaSenzaControllo(cmdGruppi);

    const QString testiT[4] = {QStringLiteral("&CONFERMA"), QStringLiteral("&USCITA"),
                               QStringLiteral("&ELIMINA"), QStringLiteral("&DUPLICA")};
    // Screen order differs from index order: from the left come CONFERMA (0), DUPLICA (3), ELIMINA
    // (2) and USCITA (1), 1200 twips apart.
    const double xT[4] = {120, 3720, 2520, 1320};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(testiT[i], p);
        b->setObjectName(QStringLiteral("CmdT%1").arg(i));
        b->setAutoDefault(false);
        forms::placeTwips(*b, xT[i], 6120, 1150, 375);
        CmdT[std::size_t(i)] = b;
    }
    connect(CmdT[0], &QPushButton::clicked, this, &GesProd::conferma);
    connect(CmdT[2], &QPushButton::clicked, this, &GesProd::elimina);
    connect(CmdT[3], &QPushButton::clicked, this, &GesProd::duplica);
    CmdT[1]->installEventFilter(this);
    SegnaSenzaControllo(CmdT[1]);
    connect(CmdT[1], &QPushButton::clicked, this, [this] {
        // A split cell still being typed is stored as the mouse on this button stores it, F2 too;
        // a row refused stays for correction.
        if (TDBGrid1->isEditing() && !TDBGrid1->commitEdit()) return;
        // Back to the list over typed work only when the user lets it go.
        if (!abbandonaDigitato()) return;
        // Cleared before esciDettaglio, which may close the dialog at once.
        StatoGesProd().cambiato = false;
        esciDettaglio();
    });
    Picture2->hide();
}

// The lists must be filled before a product is loaded: CaricaProdotto and entraDettaglio clamp to
// count() - 1, and std::clamp needs an upper bound not below the lower one. CaricaCategorie also
// passes the split grid the categories it may use.
void GesProd::caricaListeDettaglio()
{
    CaricaCategorie();
    CaricaGruppi();
    CaricaBuoniCattivi(*cmbBuoniCattivi, gDbDati);
    Combo3->clear();
    // The position is the value: modulo() hands the index to the save and CaricaProdotto selects
    // by it. Reordering or inserting entries would change the meaning of stored products.
    Combo3->addItems(
        {QStringLiteral(" "), QStringLiteral("giorni"), QStringLiteral("mesi"), QStringLiteral("anni")});
    Combo3->setCurrentIndex(0);
    cmbInvEff->clear();
    cmbInvEff->addItems({QStringLiteral("No"), QStringLiteral("Si")});
    cmbIndici->clear();
    // Here Si is 0 and No is 1, the reverse of cmbInvEff just above. Both are stored by index, so
    // neither order can be changed to match the other.
    cmbIndici->addItems({QStringLiteral("Si"), QStringLiteral("No"), QStringLiteral("Chiuso")});
}

// Empties the boxes, the split and the state left by earlier checks. It does not touch m_prodotto,
// nor the category, group and class lists, which entraDettaglio sets on the next opening.
void GesProd::PulisciDettaglio()
{
    // The earlier value is restored at the end, not simply false, because CaricaProdotto calls
    // this in the middle of its own loading.
    const bool prima = m_caricamento;
    m_caricamento = true;
    for (int i = 1; i <= 22; ++i)
        Txt[std::size_t(i)]->clear();
    Cod2->clear();
    Des2->clear();
    TxtNC->clear();
    chkVovovu->setChecked(false);
    lbTot->clear();
    cmbInvEff->setCurrentIndex(0);
    caricaRipartizione(QString());
    // caricaRipartizione ends by writing the total again, so the label is cleared a second time.
    lbTot->clear();
    m_uscita = false;
    // While gParametro names a box at fault, controllaCampo skips the others. Left over from the
    // last product, it would keep the next one's boxes unchecked.
    gParametro = 0;
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    m_caricamento = prima;
    CalcolaFee();
}

// Reads the product and fills the boxes, the period unit, the check box and cmbInvEff; category,
// group, class and index handling are left to entraDettaglio. A blank or unknown code empties the
// panel and returns false, which is also the normal start of a new product.
bool GesProd::CaricaProdotto(const QString &codice)
{
    const bool prima = m_caricamento;
    m_caricamento = true;
    // What belongs to the previous product goes first, so that a failed read cannot leave it
    // behind. Without m_periodoCaricato, conferma counts the period as changed and checks it.
    m_prodotto.reset();
    m_prodottoLetto = {};
    m_periodoCaricato.reset();
    try {
        if (!vb::Trim(codice).isEmpty()) m_prodotto = LeggiProdotto(gDbDati, codice, m_percSpesePredefinita);
        // The row as read is kept beside the product: conferma passes it to the save, which uses
        // it to tell whether the product was changed or deleted meanwhile, and elimina uses its
        // identity to delete this very row.
        if (m_prodotto)
            m_prodottoLetto = RecordLetto::leggi(gDbDati, QStringLiteral("TabProdotti"),
                                                 {QStringLiteral("Codice")}, {m_prodotto->codice});
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, windowTitle()});
    }
    if (!m_prodotto) {
        gCodiceTrovato.clear();
        gDescrizioneTrovata.clear();
        PulisciDettaglio();
        m_caricamento = prima;
        return false;
    }
    const Prodotto &p = *m_prodotto;
    gCodiceTrovato = p.codice;
    gDescrizioneTrovata = p.descrizione;
    // ScegliValuta opens the currency picker on this date.
    m_scadenza = p.scadenzaDat;
    chkVovovu->setChecked(vb::Trim(p.finanziaria) == QStringLiteral("A"));
    const TestiDettaglio testi = TestiDaProdotto(p);
    for (int i = 1; i <= kCampiDettaglio; ++i)
        Txt[std::size_t(i)]->setText(testi[std::size_t(i)]);
    // A stored value outside the list is brought to its nearest end: with four entries, 7 selects
    // index 3 and -1 selects index 0.
    Combo3->setCurrentIndex(std::clamp(p.tipoPeriodo, 0, Combo3->count() - 1));
    cmbInvEff->setCurrentIndex(std::clamp(p.acqInvEff, 0, cmbInvEff->count() - 1));
    // Taken from the controls after filling them, not from the product, so that conferma compares
    // like with like: a period nobody touched is equal even if it was clamped or formatted, and is
    // not checked again.
    m_periodoCaricato = std::pair{vb::Trim(Txt[TxtPeriodo]->text()), Combo3->currentIndex()};
    m_caricamento = prima;
    // setText emits nothing when the text stays the same, so the fees are computed once here
    // whatever changed.
    CalcolaFee();
    return true;
}

// Opens the detail on gCodiceScelto, after CaricaProdotto has set or emptied m_prodotto. With no
// product the lists go to their first entry and a nonblank code is treated as a new product.
void GesProd::entraDettaglio()
{
    m_caricamento = true;
    Cod2->setText(gCodiceScelto);
    Des2->setText(gDescrizioneScelta);
    const QString categoria = m_prodotto ? vb::Trim(m_prodotto->categoria) : QString();
    // A category no longer in the list leaves entry 0, the blank one, and conferma then refuses to
    // save until one is chosen.
    int voce = 0;
    for (int i = 0; i < cmbCateg->count(); ++i)
        if (vb::Trim(cmbCateg->itemText(i)) == categoria) voce = i;
    cmbCateg->setCurrentIndex(categoria.isEmpty() ? 0 : voce);
    // Only the first character counts: CaricaGruppi builds entries as code, dash and description,
    // so a group B selects the first entry starting with B. No match leaves the blank entry.
    const QString gruppo = m_prodotto ? m_prodotto->gruppo.left(1) : QString();
    cmbGruppi->setCurrentIndex(0);
    for (int i = 0; i < cmbGruppi->count(); ++i)
        if (!gruppo.isEmpty() && cmbGruppi->itemText(i).left(1) == gruppo) {
            cmbGruppi->setCurrentIndex(i);
            break;
        }
    const int classe = m_prodotto ? vb::ValOrZero<int>(m_prodotto->buoniCattivi) : 0;
    // The inner max covers a class list that came back empty: count() - 1 would be -1, below the
    // lower bound clamp is given.
    cmbBuoniCattivi->setCurrentIndex(std::clamp(classe, 0, std::max(0, cmbBuoniCattivi->count() - 1)));
    const int indici = m_prodotto ? m_prodotto->noIndici : 0;
    cmbIndici->setCurrentIndex(std::clamp(indici, 0, cmbIndici->count() - 1));
    m_caricamento = false;
    MostraDettaglio(true);
    if (!m_prodotto && !vb::Trim(gCodiceScelto).isEmpty()) {
        // A product not stored yet: its split is kept until its save stores it with it.
        Data1->caricaNuovo(gDbDati, gCodiceScelto);
        // caricaRipartizione computes the total itself; caricaNuovo is called directly, so the
        // total is asked for here.
        CalcolaTotaleRipartizione();
    } else {
        caricaRipartizione(gCodiceScelto);
    }
    m_uscita = false;
    // Deletion and duplication need a stored product, so their buttons stay hidden for a new one.
    const bool trovato = m_prodotto.has_value() && !m_nuovo;
    CmdT[2]->setVisible(trovato);
    CmdT[3]->setVisible(trovato);
    Picture2->setFocus(Qt::OtherFocusReason);
}

// Swaps the two panels along with the window's size rules: fixed for the detail, resizable for the
// list. m_caricamento is held on so that the focus changes caused by hiding a panel are not taken
// for the user's.
void GesProd::MostraDettaglio(bool dettaglio)
{
    const bool prima = m_caricamento;
    m_caricamento = true;
    if (dettaglio) {
        Picture1->hide();
        Picture2->show();
        // The list's minimum is lifted before the detail's fixed size is set.
        impostaDimensioneMinima(0, 0);
        setFixedSize(forms::twipsToPixels(kLarghezzaDettaglio, this),
                     forms::twipsToPixels(kAltezzaDettaglio, this));
    } else {
        Picture2->hide();
        Picture1->show();
        // setFixedSize set both the minimum and the maximum, so both are released; otherwise the
        // list would stay locked at the detail's size.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        impostaDimensioneMinima(kMinLarghezza, kMinAltezza);
        if (!m_dimensioneElenco.isEmpty()) resize(m_dimensioneElenco);
    }
    m_caricamento = prima;
}

// The common way out for conferma, elimina and the USCITA button. In direct mode the dialog is
// accepted and nothing is reset; otherwise the panel is emptied and the list comes back with blank
// search boxes.
void GesProd::esciDettaglio()
{
    // Saved, deleted or let go: the detail holds nothing typed.
    confermaDigitato();
    if (m_diretto) {
        accept();
        return;
    }
    // A TxtNC left visible would make conferma treat the next product as a duplicate.
    TxtNC->hide();
    PulisciDettaglio();
    MostraDettaglio(false);
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    m_caricamento = true;
    CodTab->clear();
    DescTab->clear();
    m_caricamento = false;
    QLineEdit *box = casellaVisibile();
    // A box that already has the focus gets no focus event from setFocus, so its entry handler is
    // called directly.
    if (box->hasFocus())
        casellaEntrata(box);
    else
        box->setFocus(Qt::OtherFocusReason);
}

// Takes the date row, 0 to 2, and works on its three boxes: row 2 starts at 3 + 4 * 2 = 11, so
// day, month and year are Txt 11, 12 and 13.
void GesProd::scegliData(int indice)
{
    const int base = 3 + 4 * indice;
    QLineEdit *g = Txt[std::size_t(base)], *m = Txt[std::size_t(base + 1)], *a = Txt[std::size_t(base + 2)];
    const QString testo =
        vb::Trim(g->text()) + QLatin1Char('/') + vb::Trim(m->text()) + QLatin1Char('/') + vb::Trim(a->text());
    const std::int32_t giorno = GiornoDaTripla(g->text(), m->text(), a->text());
    // An incomplete or impossible date opens the picker on today, and today is then also what gets
    // written if it is closed without a pick.
    const vb::Date iniziale = giorno != 0 && vb::IsDate(testo) ? vb::Date(giorno) : Oggi();
    // Closed without a pick, the picker leaves the date it was shown on.
    const vb::Date scelta = ScegliDataSemplice(iniziale).value_or(iniziale);
    const bool prima = m_caricamento;
    m_caricamento = true;
    ScriviTripla(g, m, a, scelta);
    m_caricamento = prima;
}

// Builds the address from the ISIN as it stands in the box, saved or not, and the link set in the
// server's ini file. One outcome ends silently, one opens the browser, the others show their
// message.
void GesProd::apriScheda()
{
    const SchedaProdotto s = IndirizzoScheda(
        Txt[2]->text(), LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("LinkSkdProd")));
    switch (s.esito) {
    case SchedaProdotto::Esito::Nessuna:
        return;
    case SchedaProdotto::Esito::Indirizzo:
        shell::launcher().openUrl(s.indirizzo);
        return;
    default:
        MostraAvviso({s.messaggio(), vb::vbExclamation, windowTitle()});
    }
}

// Shows what the promoter's percentage of each fee comes to: a fee of 2 with 50 to the promoter
// gives 50 * 2 / 100 = 1.000. With a percentage of zero or less the whole fee is shown, 2.000.
void GesProd::CalcolaFee()
{
    for (int i = 0; i < 2; ++i) {
        const float v = vb::CSng(TestoInDouble(vb::Variant(Txt[std::size_t(18 + 2 * i)]->text())));
        const float w = vb::CSng(TestoInDouble(vb::Variant(Txt[std::size_t(19 + 2 * i)]->text())));
        const float fee = w > 0 ? w * v / 100.0f : v;
        lbFee[std::size_t(i)]->setText(vb::Format(double(fee), QStringLiteral("#0.000")));
    }
}

// The index of the box with the focus, 1 to 22, or 0 when the list is showing or the focus is
// elsewhere. Callers must treat 0 as no box, not as an index.
int GesProd::campoCorrente() const
{
    if (!Picture2->isVisible()) return 0;
    const QWidget *fuoco = focusWidget();
    for (int i = 1; i <= 22; ++i)
        if (Txt[std::size_t(i)] == fuoco) return i;
    return 0;
}

// Moves to the next usable box in the direction of passo, wrapping round: from 22 a step of 1 goes
// to 1, from 1 a step of -1 goes to 22. Outside the boxes it does nothing.
void GesProd::spostaCampo(int passo)
{
    int i = campoCorrente();
    if (i == 0) return;
    // Twenty-two turns bound the search, so it ends even when no box can take the focus.
    for (int giro = 0; giro < 22; ++giro) {
        i += passo;
        if (i > 22) i = 1;
        if (i < 1) i = 22;
        QLineEdit *box = Txt[std::size_t(i)];
        if (box->isEnabled() && box->isVisible()) {
            // With the Tab reason QLineEdit selects its whole text, so typing replaces it as after
            // a real Tab.
            box->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace nivaro
