/*
 * Builds the boxes of a movement entry screen and drives their checks, lookups, list of holders
 * and pricing. Data goes round in a circle: leggi() copies the boxes into m_modulo, m_controlli or
 * m_modulo works on it, and mostra() writes the result back. Entering a numbered box records the
 * date and product, and leaving it runs lasciato(), which checks, shows, moves the focus and may
 * reprice. gParametro above 0 or gInRicerca holds back those checks, and m_occupato marks texts
 * written by the program. costruisciCaselle() must run before ImpostaTipiCampo(), which works on
 * the boxes it makes.
 */
#include "movements/MascheraMovimento.h"

#include "common/Date.h"
#include "common/Formati.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioTabella.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/SoloTab.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace nivaro
{

using movimenti::Esito;
using movimenti::EsitoControllo;
using movimenti::Variante;

namespace
{

// Boxes are numbered from 1, so loops run from 1 to kCaselle inclusive and slot 0 of Txt stays out
// of them.
constexpr int kCaselle = movimenti::ModuloMovimento::kCaselle;
const char *const kLimite = kLimiteDigitazione;

QLabel *etichetta(QWidget *genitore, const QString &testo, long x, long y, long larghezza)
{
    auto *l = new QLabel(testo, genitore);
    forms::placeTwips(*l, x, y, larghezza, 285);
    return l;
}

// The typing limit is stored twice, as the maximum length and as a property: scrivi() may raise
// the first for a long text and needs the second to find the original limit again.
QLineEdit *casella(QWidget *genitore, const QString &nome, long x, long y, long larghezza, int lunghezza)
{
    auto *b = new QLineEdit(genitore);
    b->setObjectName(nome);
    forms::placeTwips(*b, x, y, larghezza, 315);
    b->setMaxLength(lunghezza);
    b->setProperty(kLimite, lunghezza);
    return b;
}

} // namespace

// m_controlli is built from m_modulo, so m_modulo must be declared before it in the class: C++
// initialises members in declaration order, whatever the order written here. The two day limits
// are read from the settings once, at construction. No box is made here.
MascheraMovimento::MascheraMovimento(const QString &nome, Variante variante, QWidget *parent)
    : Schermata(nome, parent),
      m_modulo(variante, gDbDati, gParametri, vb::Date(static_cast<double>(Oggi().day()))),
      m_controlli(m_modulo,
                  movimenti::LimitiDaImpostazioni(
                      LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("GGFONDI")),
                      LeggiIni(gPathIniSvr, QStringLiteral("PARAMETRI"), QStringLiteral("GGPOLIZZE"))),
                  gTabMovimenti)
{
    m_modulo.soloCodiceCaricato = true;
    impostaTasti();
}

MascheraMovimento::~MascheraMovimento() = default;

// Each row of the table makes one box, and its indice decides the slot in Txt, the object name and
// the meaning the checks give it. cimaBottoni is the top of the buttons in twips and sets the
// height of the list: with 5500, the list starting at 815 is 4685 high.
void MascheraMovimento::costruisciCaselle(long cimaBottoni)
{
    // At least 1, so the box keeps a usable width and limit when the global length is 0. With a
    // length of 8 the box is (8 + 1) * 120 = 1080 twips wide.
    const int lenMandato = std::max<int>(1, gLenMaxMandato);

    // Positions and widths are in twips, lunghezza is the number of characters that can be typed.
    // A null etichetta makes no label: boxes 8 and 9 stand beside box 7 under its "Data".
    struct Riga {
        int indice;
        const char *etichetta;
        long x, y, larghezza;
        int lunghezza;
    };
    const Riga righe[] = {
        {1, "Movimento", 1500, 120, 1000, 7},
        {2, "Mandato", 1500, 500, (lenMandato + 1) * 120, lenMandato},
        {3, "Cliente", 1500, 880, 3900, 35},
        {4, "Prodotto", 1500, 1260, 1200, 9},
        {5, "Causale", 1500, 1640, 800, 5},
        {6, "Modalità", 1500, 2020, 400, 2},
        {7, "Data", 1500, 2400, 400, 2},
        {8, nullptr, 1950, 2400, 400, 2},
        {9, nullptr, 2400, 2400, 650, 4},
        {10, "Moneta", 1500, 2780, 600, 3},
        {11, "Importo", 1500, 3160, 1700, 13},
        {12, "Spese", 4600, 2780, 1500, 11},
        {13, "Commissioni", 4600, 3160, 1500, 11},
        {14, "Indice: mon.", 1500, 3540, 600, 3},
        {15, "cambio", 2900, 3540, 1300, 11},
        {16, "alla Ditta", 1500, 4920, 800, 6},
        {17, "di cui al promotore", 4300, 4920, 800, 6},
    };
    for (const Riga &r : righe) {
        Txt[std::size_t(r.indice)] =
            casella(this, QStringLiteral("Txt%1").arg(r.indice), r.x, r.y, r.larghezza, r.lunghezza);
        if (r.etichetta) {
            // Labels start at 120 unless another box stands to the left on the same row: 3400 for
            // boxes 12 and 13, 2200 for box 15, and the next line moves the label of box 17 to
            // 2500.
            const long x = r.indice == 12 || r.indice == 13 ? 3400 : (r.indice == 15 ? 2200 : 120);
            const long xx = r.indice == 17 ? 2500 : x;
            QLabel *l =
                etichetta(this, QString::fromUtf8(r.etichetta), xx, r.y + 15, r.indice >= 16 ? 1800 : 1300);
            // These two labels are kept because mostra() enables and disables them together with
            // the index boxes.
            if (r.indice == 14) LbIndice = l;
            if (r.indice == 15) LbCambio = l;
        }
    }
    LbTipo = etichetta(this, QStringLiteral("Tipo"), 5200, 515, 500);
    Ltipo = etichetta(this, QString(), 5750, 515, 300);
    Ltipo->setObjectName(QStringLiteral("Ltipo"));
    LbCcli = etichetta(this, QString(), 5500, 895, 1200);
    LbCcli->setObjectName(QStringLiteral("LbCcli"));
    MerDes = etichetta(this, QString(), 2800, 1275, 3900);
    MerDes->setObjectName(QStringLiteral("MerDes"));
    CauDes = etichetta(this, QString(), 2400, 1655, 4300);
    CauDes->setObjectName(QStringLiteral("CauDes"));
    ModDes = etichetta(this, QString(), 2000, 2035, 4700);
    ModDes->setObjectName(QStringLiteral("ModDes"));
    lbCmb = etichetta(this, QString(), 2200, 2795, 1800);
    lbCmb->setObjectName(QStringLiteral("lbCmb"));

    cmdData = new QPushButton(QStringLiteral(">"), this);
    cmdData->setObjectName(QStringLiteral("cmdData"));
    SegnaSoloTab(cmdData);
    forms::placeTwips(*cmdData, 3100, 2400, 350, 315);
    connect(cmdData, &QPushButton::clicked, this, &MascheraMovimento::scegliData);

    Label2 = etichetta(this, QStringLiteral("valore"), 120, 3935, 1300);
    ValQuote = casella(this, QStringLiteral("ValQuote"), 1500, 3920, 1700, 13);
    LbQuote = etichetta(this, QStringLiteral("N. Quote"), 3400, 3935, 1100);
    LbIndice->setObjectName(QStringLiteral("LbIndice"));
    LbCambio->setObjectName(QStringLiteral("LbCambio"));
    Label2->setObjectName(QStringLiteral("Label2"));
    LbQuote->setObjectName(QStringLiteral("LbQuote"));
    NumQuote = casella(this, QStringLiteral("NumQuote"), 4600, 3920, 1500, 12);
    Check1 = new QCheckBox(QStringLiteral("Extra"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    forms::placeTwips(*Check1, 120, 4330, 1200, 285);
    // Without this the background colour that eventFilter() sets while the tick has the focus
    // would not be painted.
    Check1->setAutoFillBackground(true);

    auto *fraUT = new QGroupBox(QStringLiteral("Commissione UT"), this);
    forms::placeTwips(*fraUT, 60, 4620, 6700, 700);
    // A sibling created later is stacked above the earlier ones, so the frame would cover boxes 16
    // and 17, which lie inside its area, if it were not lowered.
    fraUT->lower();
    lbFee = etichetta(this, QString(), 5200, 4935, 1500);
    lbFee->setObjectName(QStringLiteral("lbFee"));

    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fisso.setPointSizeF(8.25);
    Lista->setFont(fisso);
    // Down to the buttons.
    forms::placeTwips(*Lista, 1500, 815, 5250, cimaBottoni - 815);
    // The list lies over the boxes from the client's down, so it stays hidden until mostraLista()
    // fills it.
    Lista->hide();
    // Both need the filter: focus events reach the list itself, while mouse presses on its rows
    // reach the viewport.
    Lista->installEventFilter(this);
    Lista->viewport()->installEventFilter(this);
    connect(Lista, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { prendiRiga(Lista->row(item)); });

    // Tab order: the boxes in index order, the index and units after the index rate.
    QWidget *prima = nullptr;
    // Links each widget to the one given before it. The first call has no predecessor and is just
    // remembered, so the order of the calls below is the Tab order.
    auto segue = [&](QWidget *w) {
        if (prima) setTabOrder(prima, w);
        prima = w;
    };
    for (int i = 1; i <= 15; ++i) {
        segue(Txt[std::size_t(i)]);
        if (i == 9) segue(cmdData);
    }
    segue(ValQuote);
    segue(NumQuote);
    segue(Check1);
    segue(Txt[16]);
    segue(Txt[17]);
}

// Gives each box its filter, its exit check and, when its number is in `ricerche`, a lookup. The
// event filter installed here is what makes entrato() run, so a box without it would keep no date
// and product from its entry.
void MascheraMovimento::ImpostaTipiCampo(std::initializer_list<int> ricerche)
{
    for (int i = 1; i <= kCaselle; ++i) {
        // Decimals are the default and remain for 11 to 13 and 15 to 17. The two tests below do
        // not overlap: 2 to 6, 10 and 14 take capitals, 1 and 7 to 9 take digits.
        Filtro f = Filtro::Decimali;
        if ((i >= 2 && i <= 6) || i == 10 || i == 14) f = Filtro::Maiuscole;
        if (i == 1 || (i >= 7 && i <= 9)) f = Filtro::Cifre;
        QLineEdit *box = Txt[std::size_t(i)];
        CampoTesto *c = CampoTesto::applica(box, f);
        // Enter belongs to the keys set in impostaTasti(), which tell the list, the last box and
        // the others apart, so the box does not advance by itself.
        c->impostaInvioAvanza(false);
        box->installEventFilter(this);
        if (std::find(ricerche.begin(), ricerche.end(), i) != ricerche.end())
            c->impostaRicerca([this] { RicercaCampo(); });
        c->impostaControlloUscita([this, i] { lasciato(i); });
        // The two commission boxes refresh the resulting fee at each keystroke, the others wait
        // for their exit check. The m_occupato test keeps texts written by mostra() from starting
        // the calculation halfway through the copy.
        connect(box, &QLineEdit::textChanged, this, [this, i] {
            if (m_occupato || (i != 16 && i != 17)) return;
            m_modulo.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
            m_modulo.CalcolaFee();
            lbFee->setText(QStringLiteral("%   =  ") + m_modulo.lbFee + QStringLiteral(" %"));
        });
    }
    for (QLineEdit *box : {ValQuote, NumQuote}) {
        CampoTesto *c = CampoTesto::applica(box, Filtro::Decimali);
        c->impostaInvioAvanza(false);
        box->installEventFilter(this);
    }
    // Price and units are outside the numbering of Txt, so they have exit handlers of their own
    // instead of lasciato().
    CampoTesto::di(ValQuote)->impostaControlloUscita([this] { valQuoteLasciato(); });
    CampoTesto::di(NumQuote)->impostaControlloUscita([this] { numQuoteLasciato(); });
    Check1->installEventFilter(this);
}

// Resets the model and the screen's own flags first and shows the result last, so the boxes follow
// the cleared model. `extra` is the state the tick starts with. The snapshot used by
// modificheNonConfermate() is not renewed here.
void MascheraMovimento::pulisciCaselle(bool extra)
{
    gParametro = 0;
    m_listaCliccata = false;
    m_dataInSospeso = false;
    m_corrente = 1;
    // Boxes start with one blank, except the three of the date, which start empty. testoCaselle()
    // trims, so both count as empty in its comparison.
    m_modulo.txt.fill(QStringLiteral(" "));
    m_modulo.txt[7] = m_modulo.txt[8] = m_modulo.txt[9] = QString();
    m_modulo.extra = extra;
    m_modulo.tipoCaricato.reset();
    m_modulo.merDes.clear();
    m_modulo.cauDes.clear();
    m_modulo.modDes.clear();
    m_modulo.numQuote.clear();
    m_modulo.valQuote.clear();
    m_modulo.lbCmb.clear();
    m_modulo.codCliente = 0;
    m_modulo.indiceAperto = true;
    m_modulo.DimenticaMostrati();
    Lista->clear();
    Lista->hide();
    mostra();
}

void MascheraMovimento::scrivi(QLineEdit *box, const QString &testo)
{
    // Setting an equal text again would still move the cursor and drop the selection, so it is
    // skipped.
    if (box->text() == testo) return;
    // Only typing is limited: a longer text put in by the program stays whole.
    const int limite = box->property(kLimite).toInt();
    // The length must be raised before the text is set, or QLineEdit would cut it. With a limit of
    // 5, a text of 8 raises the maximum to 8, and a later one of 3 brings it back to 5.
    box->setMaxLength(std::max<int>(limite, int(testo.size())));
    box->setText(testo);
}

// Copies what the user can edit, untrimmed. Descriptions, client code and type stay as the model
// has them, since the screen just displays those.
void MascheraMovimento::leggi()
{
    for (int i = 1; i <= kCaselle; ++i)
        m_modulo.txt[std::size_t(i)] = Txt[std::size_t(i)]->text();
    m_modulo.valQuote = ValQuote->text();
    m_modulo.numQuote = NumQuote->text();
    m_modulo.extra = Check1->isChecked();
}

// The texts come in a fixed order, with the price, the units and the tick last, so two lists of
// equal length can be compared position by position. Boxes that serve only for searching are left
// out and so do not count as changes.
QStringList MascheraMovimento::testoCaselle() const
{
    QStringList testi;
    for (int i = 1; i <= kCaselle; ++i)
        if (!DiSoloRicerca(Txt[std::size_t(i)])) testi << Txt[std::size_t(i)]->text().trimmed();
    testi << ValQuote->text().trimmed() << NumQuote->text().trimmed()
          << (Check1->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    return testi;
}

// Guard object for a check: it takes the texts on screen and the saved snapshot as they were
// before, and its destructor compares them at whichever return or exception ends the check.
MascheraMovimento::RiempitoDalControllo::RiempitoDalControllo(MascheraMovimento &maschera)
    : m_maschera(maschera), m_prima(maschera.testoCaselle()), m_fissate(maschera.m_caselleFissate)
{
}

MascheraMovimento::RiempitoDalControllo::~RiempitoDalControllo()
{
    // The record loaded meanwhile (a movement code checked) was taken whole: the boxes the user had
    // left alone take what the check showed after it.
    QStringList &fissate = m_maschera.m_caselleFissate;
    // No snapshot taken yet, or one with another set of boxes, cannot be matched by position, so
    // nothing is adjusted.
    if (fissate.size() != m_prima.size() || m_fissate.size() != m_prima.size()) return;
    const QStringList dopo = m_maschera.testoCaselle();
    // The test uses the snapshot from before the check. If the currency was blank in both and the
    // check filled in "EUR", "EUR" enters the snapshot and is no unsaved change; a box the user
    // had altered keeps its old entry and still counts as one.
    for (qsizetype i = 0; i < m_prima.size(); ++i)
        if (m_prima[i] == m_fissate[i]) fissate[i] = dopo[i];
}

// An empty snapshot means there is nothing to compare with, so no change is reported. A value
// typed and then put back also counts as unchanged, since the texts are compared and not the
// keystrokes.
bool MascheraMovimento::modificheNonConfermate()
{
    return !m_caselleFissate.isEmpty() && testoCaselle() != m_caselleFissate;
}

void MascheraMovimento::mostra()
{
    // The earlier value is put back at the end, so a call made while the flag is already set does
    // not release it for the caller.
    const bool prima = m_occupato;
    m_occupato = true;
    const movimenti::ModuloMovimento &m = m_modulo;
    for (int i = 1; i <= kCaselle; ++i)
        scrivi(Txt[std::size_t(i)], m.txt[std::size_t(i)]);
    scrivi(ValQuote, m.valQuote);
    scrivi(NumQuote, m.numQuote);
    Check1->setChecked(m.extra);
    MerDes->setText(m.merDes);
    CauDes->setText(m.cauDes);
    ModDes->setText(m.modDes);
    lbCmb->setText(m.lbCmb);
    lbFee->setText(QStringLiteral("%   =  ") + m.lbFee + QStringLiteral(" %"));
    // A name without a matching client shows code 0; with no name and no code the label stays
    // empty.
    LbCcli->setText(m.codCliente != 0 || !m.txt[3].trimmed().isEmpty() ? QString::number(m.codCliente)
                                                                       : QString());
    const QString tipo = m.tipoCaricato.value_or(QStringLiteral(" "));
    Ltipo->setText(tipo);
    Ltipo->setVisible(!tipo.trimmed().isEmpty());
    LbTipo->setVisible(!tipo.trimmed().isEmpty());
    // Disabling a box also takes it out of the Enter and arrow path, because casellaAttiva()
    // refuses it.
    Txt[4]->setEnabled(m.prodottoAperto);
    for (QWidget *w : std::initializer_list<QWidget *>{Txt[14], Txt[15], ValQuote, NumQuote, LbIndice,
                                                       LbCambio, Label2, LbQuote})
        w->setEnabled(m.indiceAperto);
    m_occupato = prima;
}

// isVisible() is false while the screen itself is not shown, so no box is active before that.
bool MascheraMovimento::casellaAttiva(int indice) const
{
    const QLineEdit *box = Txt[std::size_t(indice)];
    return box->isEnabled() && box->isVisible();
}

// Steps back past inactive boxes and wraps from 1 to the last one: from 5 with box 4 disabled it
// gives 3. The count limits the walk to one full round, after which `da` itself is returned.
int MascheraMovimento::CampoPrecedente(int da) const
{
    int i = da;
    for (int n = 0; n < kCaselle; ++n) {
        i = i <= 1 ? kCaselle : i - 1;
        if (casellaAttiva(i)) return i;
    }
    return da;
}

// The same walk forwards, wrapping from the last box to 1. It covers the numbered boxes, so from
// 15 it goes on to 16, while Tab passes through the price, the units and the tick in between.
int MascheraMovimento::CampoSuccessivo(int da) const
{
    int i = da;
    for (int n = 0; n < kCaselle; ++n) {
        i = i >= kCaselle ? 1 : i + 1;
        if (casellaAttiva(i)) return i;
    }
    return da;
}

QLineEdit *MascheraMovimento::casellaErrore(int numero) const
{
    if (numero == movimenti::kErroreValQuote) return ValQuote;
    if (numero == movimenti::kErroreNumQuote) return NumQuote;
    if (numero < 1 || numero > kCaselle) return nullptr;
    // Error 9 points at box 7, so the user starts again from the first of the three date boxes.
    return Txt[std::size_t(numero == 9 ? 7 : numero)];
}

// Gives 0 when the focus is elsewhere, for example on the price, the units or a button.
int MascheraMovimento::casellaConFuoco() const
{
    for (int j = 1; j < int(Txt.size()); ++j)
        if (Txt[std::size_t(j)] && Txt[std::size_t(j)]->hasFocus()) return j;
    return 0;
}

// Price and units are addressed by their error numbers, as in casellaErrore(). A number without a
// box, or a box that cannot take the focus, leaves the focus where it is.
void MascheraMovimento::vaiA(int indice)
{
    QLineEdit *box = nullptr;
    if (indice == movimenti::kErroreValQuote || indice == movimenti::kErroreNumQuote)
        box = casellaErrore(indice);
    else if (indice >= 1 && indice <= kCaselle && casellaAttiva(indice))
        box = Txt[std::size_t(indice)];
    if (!box || !box->isEnabled()) return;
    // Exit checks are held off while the program moves the focus itself; otherwise the box being
    // left would be checked again by this very move.
    CampoTesto::SospendiControlli sospesi;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

void MascheraMovimento::entrato(int indice)
{
    // The check of the box just left is queued: it still sees a lookup that was running.
    QTimer::singleShot(0, this, [] { gInRicerca = false; });
    // Entering a box ends the pause that segnalaErrore() began: with gParametro above 0,
    // lasciato() would return at once.
    gParametro = 0;
    m_corrente = indice;
    leggi();
    // The date and product at entry are what lasciato() later hands to the model as the values
    // before the change.
    m_alFuoco[std::size_t(indice)] = {m_modulo.TestoData(), m_modulo.txt[4].trimmed()};
}

// The order matters: the figures must be on screen when the message appears, and the focus moves
// last because the message box takes it while open.
void MascheraMovimento::applicaFigure(const Esito &esito)
{
    mostra();
    if (esito.avviso) MostraAvviso(*esito.avviso);
    if (esito.fuoco > 0) vaiA(esito.fuoco);
}

// Checks the box just left, in this order: read the screen, check, show, report an error or go on
// with the derived screen's step, the shared client data, the list, messages and focus, and lastly
// the pricing. An error or an opened list ends it early, so no price is worked out from a refused
// or unfinished entry.
void MascheraMovimento::lasciato(int indice)
{
    // No check while a row of the list is being clicked, an error is pending, a lookup is open or
    // the screen is hidden.
    if (m_listaCliccata || gParametro > 0 || gInRicerca || !isVisible()) return;
    const RiempitoDalControllo riempito(*this);
    leggi();
    // Kept for each box, since entrato() of the next box has already run and m_corrente names that
    // one by now.
    const AlFuoco &al = m_alFuoco[std::size_t(indice)];
    // The check runs once the focus has moved on: the box's own remembered values count.
    const QString precedente = CampoTesto::di(Txt[std::size_t(indice)])->valorePrecedente();
    m_modulo.dataAlFuoco = al.data;
    m_modulo.prodottoAlFuoco = al.prodotto;
    m_modulo.valorePrecedente = precedente;
    EsitoControllo esito;
    m_occupato = true;
    try {
        esito = m_controlli.ControllaCampo(indice);
    } catch (const vb::Error &e) {
        // Released here as well, or the fee would no longer follow what is typed in boxes 16 and
        // 17.
        m_occupato = false;
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        return;
    }
    m_occupato = false;
    mostra();
    if (esito.errore > 0) {
        segnalaErrore(esito.errore);
        return;
    }
    dopoControllo(indice, esito);
    if (indice == 3) {
        gCodCliente = m_modulo.codCliente;
        LbCcli->setText(QString::number(m_modulo.codCliente));
    }
    // Leaving the client box has just set gCodCliente even when the code is 0. Mandate client and
    // name follow when a mandate is known, so an empty one leaves the earlier name in place.
    if (indice == 2 || indice == 3) {
        gCodMandato = m_modulo.codMandato;
        if (!m_modulo.codMandato.isEmpty()) {
            gCodCliente = m_modulo.codCliente;
            gCliRagsoc = m_modulo.txt[3];
        }
    }
    // The remaining steps wait for the choice: prendiRiga() takes the row and shows its figures.
    if (esito.lista) {
        mostraLista();
        return;
    }
    if (esito.avviso) MostraAvviso(*esito.avviso);
    if (esito.domanda) {
        // The box the user went to from the date (a click into the amount, say), before the
        // question came up over it.
        const int raggiunta = casellaConFuoco();
        // Either answer lets the date pass: the figures of the new date follow all the same.
        gRisposta = std::int16_t(MostraAvviso(*esito.domanda));
        // Yes goes on, to the box the user went to when that was another box than the date's.
        const bool altrove = raggiunta > 0 && (raggiunta < 7 || raggiunta > 9);
        // If the user clicked from the date into box 11, Yes returns there. With the focus on a
        // date box or outside the numbered boxes, Yes goes to 10. Any other answer goes back to 7.
        vaiA(gRisposta != vb::vbYes ? 7 : altrove ? raggiunta : 10);
    } else if (esito.fuoco > 0) {
        vaiA(esito.fuoco);
    }
    // The derived screen decides which boxes cause a new calculation. The text compared is the one
    // on screen after the check, which may have rewritten it.
    const bool cambiato =
        ricalcolaAllUscita(indice) && Txt[std::size_t(indice)]->text().trimmed() != precedente;
    // A date box left with a date other than the price's own: the price of the new date, also when
    // only the day changed or the box that changed was left without this.
    leggi();
    const bool casellaData = indice >= 7 && indice <= 9;
    const bool nuovaData = casellaData && (m_modulo.DataDiversaDaIndice() || m_dataInSospeso);
    // A date the year box refuses is no date to price, whether the date is still being typed (a full
    // box moves on by itself), its boxes were typed ahead of their checks or another box was left
    // over it: the price and the units stay as they were, and the year box says what is wrong with
    // the date once it is left; the date it takes is priced then.
    if ((cambiato || nuovaData) && !m_controlli.DataNellaFinestra()) {
        // Remembers that the date shown has not been priced, so the next date box left prices it
        // even if its own text did not change.
        m_dataInSospeso = true;
    } else if (cambiato || nuovaData) {
        // Leaving some other box may reprice too, but the pending mark is cleared by a date box
        // alone.
        if (casellaData) m_dataInSospeso = false;
        try {
            leggi();
            m_occupato = true;
            const Esito figure = m_modulo.CalcolaQuote();
            m_occupato = false;
            applicaFigure(figure);
        } catch (const vb::Error &e) {
            m_occupato = false;
            MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        }
    }
    // Amounts are formatted for the currency in box 10 after the calculation, and in the box
    // alone: the model gets the formatted text at the next leggi().
    if (indice >= 11 && indice <= 13) {
        m_occupato = true;
        scrivi(Txt[std::size_t(indice)],
               FormattaNumero(Txt[10]->text().trimmed(), vb::Variant(Txt[std::size_t(indice)]->text())));
        m_occupato = false;
    }
    ricordaFuoco(indice);
}

void MascheraMovimento::ricordaFuoco(int lasciata)
{
    // The check ran once the focus had moved on: the box that has it was entered before the check
    // changed the screen (a movement loaded, a date moved), and remembers what the check left, so
    // that leaving it unchanged changes nothing.
    QWidget *fuoco = QApplication::focusWidget();
    if (fuoco == ValQuote) CampoTesto::di(ValQuote)->ricordaValore();
    for (int j = 1; j <= kCaselle; ++j) {
        // The box just checked is passed over, even if the focus came back to it.
        if (j == lasciata || Txt[std::size_t(j)] != fuoco) continue;
        leggi();
        m_alFuoco[std::size_t(j)] = {m_modulo.TestoData(), m_modulo.txt[4].trimmed()};
        CampoTesto::di(Txt[std::size_t(j)])->ricordaValore();
    }
}

// Storing the number in gParametro silences further exit checks until a box is entered again, so
// one wrong value does not set off a chain of messages. The box passed on may be null when the
// number belongs to none.
void MascheraMovimento::segnalaErrore(int numero)
{
    ++m_errori;
    gParametro = std::int16_t(numero);
    gMessaggio = movimenti::MessaggioErrore(numero);
    erroreCampo(numero, gMessaggio, casellaErrore(numero));
}

void MascheraMovimento::dopoControllo(int, const EsitoControllo &) {}

// False tells ricercaCampo() that nothing was done, so it goes on to refresh the screen itself.
bool MascheraMovimento::ricercaPropria(int)
{
    return false;
}

void MascheraMovimento::valQuoteLasciato()
{
    if (gInRicerca || gParametro > 0 || !isVisible()) return;
    const RiempitoDalControllo riempito(*this);
    leggi();
    if (movimenti::ControllaNumero(m_modulo, movimenti::kErroreValQuote) != 0) {
        segnalaErrore(movimenti::kErroreValQuote);
        return;
    }
    // The price box records no date or product when entered, so those of the numbered box entered
    // last are used.
    m_modulo.dataAlFuoco = m_alFuoco[std::size_t(m_corrente)].data;
    m_modulo.prodottoAlFuoco = m_alFuoco[std::size_t(m_corrente)].prodotto;
    // A price passed over unchanged leaves the units alone: they may have been typed, or stored with
    // a precision the box does not show. A price still to be found, or of another date, is looked up.
    const bool cambiato = ValQuote->text().trimmed() != CampoTesto::di(ValQuote)->valorePrecedente();
    if (!cambiato && m_modulo.Indice() != 0 && !m_modulo.DataDiversaDaIndice()) return;
    try {
        applicaFigure(m_modulo.CalcolaQuote());
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
}

void MascheraMovimento::numQuoteLasciato()
{
    const RiempitoDalControllo riempito(*this);
    leggi();
    // The typed units are taken and shown before the test below, so this also happens while a
    // lookup or an error is pending; the number check and its message are what the test holds
    // back.
    m_controlli.QuoteDigitate();
    mostra();
    if (gInRicerca || gParametro > 0 || !isVisible()) return;
    if (movimenti::ControllaNumero(m_modulo, movimenti::kErroreNumQuote) != 0)
        segnalaErrore(movimenti::kErroreNumQuote);
}

// Rows are added in the order of intestatari().righe, and prendiRiga() uses the row number as an
// index into it, so the list must not be sorted or filtered on its own. The first row is selected
// so that Enter can take it at once.
void MascheraMovimento::mostraLista()
{
    Lista->clear();
    for (const movimenti::Intestatario &r : m_controlli.intestatari().righe)
        Lista->addItem(movimenti::TestoIntestatario(r, gLenMaxMandato, larghezzaCodiceLista()));
    Lista->show();
    Lista->raise();
    if (Lista->count() > 0) Lista->setCurrentRow(0);
    CampoTesto::SospendiControlli sospesi;
    Lista->setFocus(Qt::OtherFocusReason);
}

void MascheraMovimento::prendiRiga(int riga)
{
    // Releases the mark set by the mouse press; while it stands, lasciato() checks nothing.
    m_listaCliccata = false;
    const auto &righe = m_controlli.intestatari().righe;
    Lista->hide();
    // An empty list has current row -1: the list closes and nothing is taken.
    if (riga < 0 || riga >= int(righe.size())) return;
    leggi();
    Esito esito;
    try {
        esito = m_controlli.PrendiIntestatario(righe[std::size_t(riga)]);
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
    gCodMandato = m_modulo.codMandato;
    gCodCliente = m_modulo.codCliente;
    gCliRagsoc = m_modulo.txt[3];
    m_corrente = 3;
    applicaFigure(esito);
    // On past the client, as Enter after a pick goes: the mandate box is not left again.
    if (esito.fuoco == 0) vaiA(CampoSuccessivo(3));
}

void MascheraMovimento::RicercaCampo()
{
    // The lookup's pick is checked as the box is left, as a typed value is.
    ricercaCampo();
}

// Opens the lookup for m_corrente, the box entered last. Screens called from here return their
// pick through gCodiceScelto, the causale table through its own object; an empty pick leaves the
// box as it was. Branches that return early must release m_occupato themselves, while those that
// break do so at the end, where the screen is refreshed.
void MascheraMovimento::ricercaCampo()
{
    const int i = m_corrente;
    leggi();
    const vb::Date data = m_modulo.DataControllo();
    m_occupato = true;
    gCodiceScelto = m_modulo.txt[std::size_t(i)].trimmed();
    gDescrizioneScelta.clear();
    switch (i) {
    case 2:
        m_occupato = false;
        try {
            ClessidraOn();
            m_controlli.CercaIntestatari();
            ClessidraOff();
        } catch (const vb::Error &e) {
            ClessidraOff();
            MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
            return;
        }
        // With no mandate found the list stays closed and the focus does not move.
        if (m_controlli.intestatari().mandati > 0) mostraLista();
        return;
    case 5: {
        PassaggioTabella causale;
        causale.tabella = QStringLiteral("TabCausali");
        try {
            ApriTabellaCodici(causale, this, Schermo::GesCaus);
        } catch (const vb::Error &e) {
            MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        }
        if (!causale.codiceScelto.trimmed().isEmpty()) {
            m_modulo.txt[5] = causale.codiceScelto;
            m_modulo.cauDes = causale.descrizioneScelta;
        }
        break;
    }
    case 10:
    case 14:
        // Emptied first, because it was just filled with the box's own code: a code present
        // afterwards is then a real pick.
        gCodiceScelto.clear();
        gModoCambi = 3;
        // Above 0 while the other screen is open, so the exit check of the box losing the focus
        // does not run; it goes back to 0 right after.
        gParametro = 1;
        gDataIndice = data;
        MostraModale(Schermo::GesCambi, this);
        gParametro = 0;
        if (!gCodiceScelto.trimmed().isEmpty()) m_modulo.txt[std::size_t(i)] = gCodiceScelto.trimmed();
        break;
    case 15: {
        // This box opens no screen: its lookup refreshes the index rate. The values from its entry
        // are supplied here because no exit check has done so.
        m_modulo.valorePrecedente = CampoTesto::di(Txt[15])->valorePrecedente();
        m_modulo.dataAlFuoco = m_alFuoco[15].data;
        m_modulo.prodottoAlFuoco = m_alFuoco[15].prodotto;
        Esito esito;
        try {
            m_controlli.AggiornaCambioIndice(esito);
        } catch (const vb::Error &e) {
            MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        }
        m_occupato = false;
        applicaFigure(esito);
        Txt[15]->selectAll();
        return;
    }
    case 4:
        // The product box is open only for a mandate without product: the catalogue picks one.
        gCodiceScelto.clear();
        gFormChiamante = this;
        MostraModale(Schermo::GesProd, this, [](Schermata &s) { s.setProperty("Azione", 0); });
        if (!gCodiceScelto.trimmed().isEmpty()) m_modulo.txt[4] = gCodiceScelto.trimmed();
        break;
    default:
        m_occupato = false;
        // True means the derived screen has finished the job, its display included, so the refresh
        // below is skipped.
        if (ricercaPropria(i)) return;
        break;
    }
    m_occupato = false;
    mostra();
}

void MascheraMovimento::scegliData()
{
    leggi();
    const QString prima = m_modulo.TestoData();
    const std::optional<vb::Date> scelta = ScegliDataSemplice(m_modulo.DataControllo());
    if (!scelta) return;
    m_occupato = true;
    ScriviTripla(Txt[7], Txt[8], Txt[9], *scelta);
    m_occupato = false;
    leggi();
    // Picking the date already shown must not replace a price or units typed by hand.
    if (m_modulo.TestoData() == prima) return;
    // A date the year box refuses is not priced, as a typed one is not: its check says so once the
    // box is left, and a date it takes is priced then.
    if (!m_controlli.DataNellaFinestra()) {
        m_dataInSospeso = true;
        return;
    }
    // The button records nothing on entry, so the date from before the pick serves as the earlier
    // one.
    m_modulo.dataAlFuoco = prima;
    m_modulo.prodottoAlFuoco = m_modulo.txt[4].trimmed();
    try {
        applicaFigure(m_modulo.CalcolaQuote());
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
}

// Enter is registered three times, from the narrowest case to the widest: the list, the last box,
// any other box. The last condition also holds where the second does, so the order has to be kept.
void MascheraMovimento::impostaTasti()
{
    // Whatever has the focus, a button, the "Extra" tick or the figures' boxes included: by the box
    // entered last. The holders' list keeps its keys but Enter, which takes its row.
    TastiDelloSchermo &t = tastiDelloSchermo();
    // Lista is tested because the keys are registered in the constructor, before
    // costruisciCaselle() makes the list.
    const auto nellaLista = [this] { return Lista && Lista->hasFocus(); };
    const auto fuoriLista = [this] { return !Lista || !Lista->hasFocus(); };
    t.aggiungi(kTastoInvio, QStringLiteral("l'elenco dei titolari"), nellaLista, [this] {
        m_corrente = 3;
        prendiRiga(Lista->currentRow());
    });
    t.aggiungi(kTastoF4, QStringLiteral("una casella entrata per ultima"), fuoriLista, [this] {
        // The box that has the keyboard: it may have got it back from a message box without being
        // entered, so the remembered box can be another.
        if (const auto it = std::find(Txt.begin() + 1, Txt.end(), QApplication::focusWidget());
            it != Txt.end())
            m_corrente = int(it - Txt.begin());
        if (CampoTesto *c = CampoTesto::di(Txt[std::size_t(m_corrente)])) c->apriRicerca();
    });
    // As Tab from the control that has the focus, which may be a button after the box.
    t.aggiungi(
        kTastoInvio, QStringLiteral("l'ultima casella"),
        [this, fuoriLista] {
            // The first part also covers a button reached after the last box: m_corrente still
            // names that box then.
            return fuoriLista() && (m_corrente == kCaselle || QApplication::focusWidget() == Txt[kCaselle]);
        },
        [this] { ProssimoCampoDalFuoco(this, Txt[kCaselle]); });
    const auto giu = [this] { Txt[std::size_t(CampoSuccessivo(m_corrente))]->setFocus(Qt::TabFocusReason); };
    t.aggiungi(kTastoInvio, QStringLiteral("un'altra casella"), fuoriLista, giu);
    t.aggiungi(kTastoGiu, QStringLiteral("una casella entrata per ultima"), fuoriLista, giu);
    t.aggiungi(kTastoSu, QStringLiteral("una casella entrata per ultima"), fuoriLista,
               [this] { Txt[std::size_t(CampoPrecedente(m_corrente))]->setFocus(Qt::BacktabFocusReason); });
}

bool MascheraMovimento::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn) {
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Focus that returns because the window is active again or a popup closed is no entry.
        // Treating it as one would replace the remembered values with half-edited ones, and the
        // box would later seem unchanged.
        const bool mossa = motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason;
        for (int i = 1; i <= kCaselle && mossa; ++i)
            if (oggetto == Txt[std::size_t(i)]) entrato(i);
        // Pending states are cleared as for the numbered boxes, but m_corrente keeps its value, so
        // Enter and the arrows go on from the numbered box entered last.
        if (mossa && (oggetto == ValQuote || oggetto == NumQuote)) {
            gInRicerca = false;
            gParametro = 0;
        }
        if (oggetto == Check1) {
            QPalette p = Check1->palette();
            p.setColor(QPalette::Window, QColor(0, 0, 192));
            Check1->setPalette(p);
        }
    } else if (tipo == QEvent::FocusOut) {
        // Back to the screen's own colours once the tick loses the focus.
        if (oggetto == Check1) Check1->setPalette(palette());
        if (oggetto == Lista && static_cast<QFocusEvent *>(evento)->reason() != Qt::ActiveWindowFocusReason &&
            static_cast<QFocusEvent *>(evento)->reason() != Qt::PopupFocusReason) {
            // Left without a pick: nothing is taken.
            m_listaCliccata = false;
            Lista->hide();
        }
    } else if (tipo == QEvent::MouseButtonPress && (oggetto == Lista || oggetto == Lista->viewport())) {
        // Holds back the check of a box left by this click. A taken row, the list losing the focus
        // or pulisciCaselle() releases it.
        m_listaCliccata = true;
    } else if (tipo == QEvent::MouseButtonDblClick && oggetto == ValQuote) {
        gProvenienza = 10;
        MostraModale(Schermo::GesIndici, this);
        if (gDatiModificati != 0) m_prezziScritti = true;
        // The event ends here, so the box does not also select the word under the mouse.
        return true;
    }
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
