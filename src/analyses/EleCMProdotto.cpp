/*
 * Lists the average cost of one product by mandate against an index and a reference cost, and
 * prints that list. Checking the product code fills the description, index and cost boxes;
 * ElencoCostoMedio reads the boxes, runs the analysis and fills the grid, and StampaCostoMedio
 * prints the rows kept from it. Two values tie screen and data together: the last product checked,
 * and a key of the boxes as they were when the list was made. The print compares both with the
 * boxes and checks or lists again when they differ. The caller's current client and mandate are
 * put aside on opening and given back on closing.
 */
#include "analyses/EleCMProdotto.h"

#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/ValoreIndice.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "reports/RoutineStampa.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioProdotti.h"
#include "ui/StatoCaselle.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nivaro
{

namespace
{

const QString kTitolo = QStringLiteral("ELENCO COSTO MEDIO PER PRODOTTO");
// 31/12/2100: the latest index, or the product's fixed price.
constexpr long kUltimaData = 73415;

struct Colonna {
    int larghezza;
    const char *titolo;
};
// The program and mandate columns a little wider than designed, so that our font shows them whole.
const std::array<Colonna, 10> kColonne = {{{480, "PRG"},
                                           {1200, " MANDATO "},
                                           {3450, "        RAGIONE SOCIALE"},
                                           {1500, "  COSTO MEDIO"},
                                           {1500, "  DIFFERENZA"},
                                           {850, "  %"},
                                           {1510, "       SALDO"},
                                           {1510, "    IMP.LORDO"},
                                           {1510, "    IMP.NETTO"},
                                           {1510, " QUOTE TOTALI"}}};

// "." and "," exchanged, so that a point typed as the decimal separator shows as the comma.
QString scambiaSeparatori(const QString &testo)
{
    // Works on a copy and exchanges both signs in one pass, so "1.5" becomes "1,5" and a comma
    // becomes a point.
    QString t = testo;
    for (QChar &c : t)
        c = c == QLatin1Char('.') ? QLatin1Char(',') : c == QLatin1Char(',') ? QLatin1Char('.') : c;
    return t;
}

QString testoNumero(double v)
{
    // Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 shows as 0,3. No
    // thousands separator is written, so the text can be read back as a number.
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

EleCMProdotto::EleCMProdotto(QWidget *genitore) : Schermata(QStringLiteral("EleCMProdotto"), genitore)
{
    // Nothing typed here is work to keep: its boxes choose what the analysis lists.
    SoloRicerca(this);
    setWindowTitle(kTitolo);
    impostaPiazzamento(Piazzamento::Centrata);
    impostaDimensioneMinima(9600, 3500);
    // Must be taken before the opening steps below clear these globals; done() puts them back.
    m_clienteChiamante = gCodCliente;
    m_mandatoChiamante = gCodMandato;

    const QFont fisso(QStringLiteral("Courier New"), 10);
    // Entry 0 is a filler, so the index equals the box number used by Txt, ControllaCampo and the
    // key handling.
    const char *etichette[] = {"", "Prodotto", "Indice attuale", "Costo medio", "Scostamento limite"};
    const int sinistre[] = {0, 120, 120, 2850, 5550};
    const int alti[] = {0, 120, 600, 600, 600};
    for (int i = 1; i <= 4; ++i) {
        auto *l = new QLabel(QString::fromLatin1(etichette[i]), this);
        forms::placeTwips(*l, sinistre[i], alti[i], i == 4 ? 1700 : i == 1 ? 900 : 1400, 285);
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Txt%1").arg(i));
        box->setFont(fisso);
        box->setMaxLength(9);
        forms::placeTwips(*box, sinistre[i] + (i == 4 ? 1700 : i == 1 ? 900 : 1400), alti[i] - 30, 1250, 330);
        CampoTesto *campo = CampoTesto::applica(box, Filtro::Maiuscole);
        // Enter is left to the screen's own keys, set up in impostaTasti, which move between the
        // boxes.
        campo->impostaInvioAvanza(false);
        campo->impostaControlloUscita([this, i] { ControllaCampo(i); });
        if (i == 1) campo->impostaRicerca([this] { CercaCampo(); });
        // The filter notes which box was entered last; the keys and the product search go by that,
        // not by the present focus.
        box->installEventFilter(this);
        Txt[std::size_t(i)] = box;
    }
    DesMer = new QLabel(this);
    DesMer->setObjectName(QStringLiteral("DesMer"));
    forms::placeTwips(*DesMer, 2350, 120, 4500, 285);
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->addItems({QStringLiteral("Valore fisso"), QStringLiteral("Valore percento")});
    forms::placeTwips(*Combo1, 5700, 1000, 1800, 330);
    cmdElabora = new QPushButton(QStringLiteral("&?"), this);
    cmdElabora->setObjectName(QStringLiteral("cmdElabora"));
    forms::placeTwips(*cmdElabora, 7600, 1000, 500, 330);
    const char *bottoni[] = {"&USCITA", "&STAMPA"};
    for (int i = 0; i < 2; ++i) {
        CmdRp[std::size_t(i)] = new QPushButton(QString::fromLatin1(bottoni[i]), this);
        CmdRp[std::size_t(i)]->setObjectName(QStringLiteral("CmdRp%1").arg(i));
    }
    // The print acts on what the boxes show: only the exit leaves them unchecked.
    SegnaSenzaControllo(CmdRp[0]);
    forms::placeTwips(*CmdRp[1], 7100, 60, 1000, 330);
    forms::placeTwips(*CmdRp[0], 8150, 60, 1000, 330);
    impostaBottoneUscita(CmdRp[0]);
    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    MsgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    MsgAspetta->setAlignment(Qt::AlignCenter);
    Grid1 = new grid::TextGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setCols(int(kColonne.size()));
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    for (int c = 0; c < int(kColonne.size()); ++c) {
        Grid1->setColWidth(c, kColonne[std::size_t(c)].larghezza);
        Grid1->setTextMatrix(0, c, QString::fromLatin1(kColonne[std::size_t(c)].titolo));
    }

    connect(cmdElabora, &QPushButton::clicked, this, &EleCMProdotto::ElencoCostoMedio);
    connect(CmdRp[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdRp[1], &QPushButton::clicked, this, &EleCMProdotto::StampaCostoMedio);

    // Opening: the product handed over locks its box and is checked at once, quietly.
    m_inCaricamento = true;
    gCodCliente = 0;
    gCodMandato.clear();
    gParametro = 0;
    // The print button appears only once a list with rows has been made.
    CmdRp[1]->hide();
    if (!gCodProdotto.trimmed().isEmpty()) {
        Txt[1]->setText(gCodProdotto.trimmed());
        Txt[1]->setEnabled(false);
        m_primoCampo = 2;
        // Lowered before the check, because ControllaCampo returns at once while it is set. With
        // `false` a code that is not in the table gives no message; a database error is still
        // shown.
        m_inCaricamento = false;
        ControllaCampo(1, false);
    } else {
        // No product was handed over, so the code box stays open and the round of fields starts
        // there.
        m_primoCampo = 1;
    }
    m_campoCorrente = m_primoCampo;
    m_inCaricamento = false;
    impostaTasti();
    resize(forms::twipsToPixels(9405, this), forms::twipsToPixels(6060, this));
}

EleCMProdotto::~EleCMProdotto() = default;

// Runs when a box is left. The product is looked up in the database; index and cost are only put
// in shape. The deviation's separators are tidied at each call that gets past the first test,
// whichever box was left.
void EleCMProdotto::ControllaCampo(int n, bool mostraErrore)
{
    // Texts set by the program, and focus moves during a search, must not count as the user
    // leaving a box.
    if (m_inCaricamento || gInRicerca) return;
    QLineEdit *box = Txt[std::size_t(n)];
    if (n == 1) {
        leggiProdotto(mostraErrore);
    } else if (n == 2 || n == 3) {
        if (box->text().trimmed().isEmpty()) box->setText(QStringLiteral("0"));
        if (box->text().contains(QLatin1Char('.'))) box->setText(scambiaSeparatori(box->text()));
        bool ok = false;
        const double v = vb::Trim(box->text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        // Only the index has a member of its own. A text that is no number leaves the earlier
        // value in place.
        if (n == 2 && ok) m_indice = v;
    }
    if (Txt[4]->text().contains(QLatin1Char('.'))) Txt[4]->setText(scambiaSeparatori(Txt[4]->text()));
}

// Returns true only when the product exists and its index could be read. On success it overwrites
// the index and cost boxes, so figures typed there earlier are lost at each new check of the
// product.
bool EleCMProdotto::leggiProdotto(bool mostraErrore)
{
    QLineEdit *box = Txt[1];
    // The code is put in the same form here, in the listing, in the print and in chiaveElenco. A
    // different treatment in one of them would make equal products look different in the
    // comparisons.
    const QString codice = ZeriSinistra(vb::Variant(box->text().trimmed()), 4).trimmed();
    box->setText(codice);
    if (codice.isEmpty()) return false;
    try {
        dao::Recordset rs =
            gDbDati.openRecordset(QStringLiteral("SELECT Descrizione FROM TabProdotti WHERE Codice = ?"),
                                  dao::RecordsetType::Snapshot, {codice});
        if (rs.eof()) {
            if (mostraErrore) erroreCampo(1, QStringLiteral("PRODOTTO NON CODIFICATO"), box);
            return false;
        }
        DesMer->setText(rs.field(0).toString());
        m_indice = ValoreIndice(codice, kUltimaData);
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical, kTitolo);
        return false;
    }
    // Set only after both reads have succeeded. If the index fails after the description was
    // shown, the old code remains here, so listing or printing a newly typed product checks it
    // again.
    m_prodottoLetto = codice;
    Txt[2]->setText(testoNumero(m_indice));
    // The cost starts equal to the index; the user may then type another reference.
    Txt[3]->setText(testoNumero(m_indice));
    return true;
}

void EleCMProdotto::CercaCampo()
{
    // The search can be called from outside the box, so it acts only when the product was the last
    // field entered and is not locked.
    if (m_campoCorrente != 1 || !Txt[1]->isEnabled()) return;
    PassaggioProdotti p;
    p.azione = 0;
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    gFormChiamante = this;
    ApriProdotti(p, this);
    if (!p.codiceScelto.trimmed().isEmpty()) {
        // Keeps ControllaCampo still while the picked code is written. The check that follows
        // calls leggiProdotto directly, which does not look at this flag. A search closed without
        // a choice changes nothing.
        m_inCaricamento = true;
        Txt[1]->setText(p.codiceScelto.trimmed());
        m_inCaricamento = false;
        // The pick is checked as the box checks what is typed: its description, index and cost follow.
        leggiProdotto(true);
    }
}

void EleCMProdotto::ElencoCostoMedio()
{
    // A product typed and never checked (the button clicked straight from its box) is checked
    // first: nothing is listed under one code with another product's description, index and cost.
    const QString codice = ZeriSinistra(vb::Variant(Txt[1]->text().trimmed()), 4).trimmed();
    // An empty code passes this point and is stopped further down, where it counts as 0. A failed
    // check ends here, with the message already given when the code is unknown.
    if (!codice.isEmpty() && codice != m_prodottoLetto && !leggiProdotto(true)) return;
    // A figure that is no number is said; the list shown stays as it is, printable.
    for (int i : {2, 3, 4}) {
        if (NumeroDigitatoValido(Txt[std::size_t(i)]->text())) continue;
        const char *nomi[] = {"INDICE ATTUALE ERRATO", "COSTO MEDIO ERRATO", "SCOSTAMENTO LIMITE ERRATO"};
        forms::MsgBox(QString::fromLatin1(nomi[i - 2]), forms::vbCritical, kTitolo);
        Txt[std::size_t(i)]->setFocus();
        return;
    }
    // Hidden from here until a new list has rows, so an early return or an error leaves no print
    // button.
    CmdRp[1]->hide();
    // The index and the cost are read as typed, with a comma or a point.
    const QString prodotto = ZeriSinistra(vb::Variant(Txt[1]->text().trimmed()), 4).trimmed();
    const double indice = NumeroDigitato(Txt[2]->text());
    const double costo = NumeroDigitato(Txt[3]->text());
    // Product, index and cost must all be other than zero. The return is silent and comes before
    // the grid is cleared, so the rows listed earlier stay in view.
    if (vb::Val(prodotto) == 0 || indice == 0 || costo == 0) return;
    m_indice = indice;
    ClessidraOn();
    // Back to the heading and one empty row. AddItem puts the data after these, which is why the
    // tests for a filled list compare with 2.
    Grid1->setRows(2);
    // The waiting message lies under the grid in the same place, so hiding the grid is what shows
    // it.
    Grid1->hide();
    // Lets the message be painted before the long read. User input is held back, so a second click
    // cannot start another listing inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    RichiestaCostoMedio r;
    r.dati = gDbDati;
    // An empty name means the standard movements table.
    r.tabMovimenti = gTabMovimenti.isEmpty() ? QStringLiteral("Movimenti") : gTabMovimenti;
    r.parametri = gParametri;
    r.prodotto = prodotto;
    r.lordo = gLordo != 0;
    r.indiceAttuale = m_indice;
    r.riferimento = costo;
    r.scostamento = NumeroDigitato(Txt[4]->text());
    r.percento = Combo1->currentIndex() == 1;
    try {
        // The namespace is written out because the method has the same name as the function and
        // would be found first.
        m_righe = nivaro::ElencoCostoMedio(r);
    } catch (const vb::Error &e) {
        // The grid was already emptied, so the kept rows are emptied too. The grid and the pointer
        // are put back before the message box, which would otherwise open under the hourglass.
        m_righe.clear();
        Grid1->show();
        ClessidraOff();
        forms::MsgBox(QStringLiteral("ERRORE NELLA LETTURA DEI MOVIMENTI\n") + e.text(), forms::vbCritical,
                      kTitolo);
        return;
    }
    Grid1->setRedraw(false);
    for (const RigaCostoMedio &riga : m_righe) {
        QStringList celle;
        for (const QString &c : riga.celle)
            celle << c;
        // A tab separates the cells, so the order in `celle` must follow the order of kColonne.
        Grid1->AddItem(celle.join(QLatin1Char('\t')));
    }
    Grid1->setRedraw(true);
    Grid1->show();
    // Written only after a complete listing. The early returns leave the previous key, and
    // StampaCostoMedio relies on this to notice that a new listing did not succeed.
    m_elencoDi = chiaveElenco();
    CmdRp[1]->setVisible(Grid1->Rows() > 2);
    ClessidraOff();
}

// Identifies what a list was made from. The figures are compared as numbers, so "1,50" and "1,5"
// give the same key; 17 digits are enough to tell any two different doubles apart.
QStringList EleCMProdotto::chiaveElenco() const
{
    return {ZeriSinistra(vb::Variant(Txt[1]->text().trimmed()), 4).trimmed(),
            QString::number(NumeroDigitato(Txt[2]->text()), 'g', 17),
            QString::number(NumeroDigitato(Txt[3]->text()), 'g', 17),
            QString::number(NumeroDigitato(Txt[4]->text()), 'g', 17),
            QString::number(Combo1->currentIndex())};
}

void EleCMProdotto::StampaCostoMedio()
{
    // Checks a box still being edited before its text is used in the heading.
    if (!StatoCaselle::di(this)->controllaOra()) return;
    const QString codice = ZeriSinistra(vb::Variant(Txt[1]->text().trimmed()), 4).trimmed();
    if (!codice.isEmpty() && codice != m_prodottoLetto && !leggiProdotto(true)) return;
    // The heading is the boxes': rows listed for another product or other figures are listed
    // again first, and not printed when that fails.
    if (Grid1->Rows() > 2 && m_elencoDi != chiaveElenco()) {
        ElencoCostoMedio();
        // ElencoCostoMedio returns no result, so the key is compared again: if it still differs,
        // the listing stopped early and the rows are not those of the boxes.
        if (m_elencoDi != chiaveElenco()) return;
    }
    if (Grid1->Rows() <= 2) return;
    const QStringList testa = {Txt[1]->text(),
                               DesMer->text(),
                               Txt[2]->text(),
                               Txt[3]->text(),
                               QStringLiteral(" "),
                               Txt[4]->text(),
                               QString::number(Combo1->currentIndex())};
    // A copy, taken into the function below by value with the heading, so the print does not
    // depend on the screen's own rows while it fills its tables.
    const std::vector<RigaCostoMedio> righe = m_righe;
    RoutineStampa r;
    r.tabelle = {QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo"), QStringLiteral("PrtPiede")};
    r.riempi = [testa, righe](TemporaneiStampa &st) {
        dao::Recordset &t = st[QStringLiteral("PrtTesta")];
        t.addNew();
        // Fields are numbered from 1: the product goes to TCampo1 and the choice of fixed or
        // percent to TCampo7. The fifth entry is a single space that holds its place.
        for (int i = 0; i < testa.size(); ++i)
            t.setField(QStringLiteral("TCampo%1").arg(i + 1), testa[i]);
        t.update();
        dao::Recordset &c = st[QStringLiteral("PrtCorpo")];
        for (const RigaCostoMedio &riga : righe) {
            c.addNew();
            c.setField(QStringLiteral("CCampo1"), riga.celle[0]);
            c.setField(QStringLiteral("CCampo2"), riga.celle[1]);
            c.setField(QStringLiteral("CCampo3"), riga.celle[2]);
            c.setField(QStringLiteral("CCampo4"), riga.celle[3]);
            // The difference, gross and net go as numbers and not as the grid's text, so cells 4,
            // 7 and 8 are skipped; cell 9 is not handed to the print.
            c.setField(QStringLiteral("CNumero1"), riga.differenza);
            c.setField(QStringLiteral("CCampo5"), riga.celle[5]);
            c.setField(QStringLiteral("CCampo6"), riga.celle[6]);
            c.setField(QStringLiteral("CNumero2"), riga.lordo);
            c.setField(QStringLiteral("CNumero3"), riga.netto);
            c.update();
        }
    };
    r.chiave = QStringLiteral("CmxProd");
    StampaRoutine(r, this);
}

// Moves round the boxes and wraps at both ends. With the product locked the first field is 2, so
// down from 4 gives 2 and up from 2 gives 4; the locked box is never reached.
void EleCMProdotto::spostaCampo(int verso)
{
    int n = m_campoCorrente + verso;
    if (n > 4) n = m_primoCampo;
    if (n < m_primoCampo) n = 4;
    m_campoCorrente = n;
    Txt[std::size_t(n)]->setFocus();
}

void EleCMProdotto::impostaTasti()
{
    // By the field entered last, whatever has the focus: a button, the deviation's list, the grid.
    // The list keeps Space, its letters and Alt+Down to choose with.
    // The field entered last starts as the first editable one, which has the focus as the screen
    // opens, and only ever becomes an enabled field: there is always one.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const auto inCampo = [this] { return m_campoCorrente >= m_primoCampo; };
    const auto tab = [this] {
        riprendiCasellaEntrata();
        ProssimoCampo(QApplication::focusWidget());
    };
    // Registered ahead of the general Enter below, whose condition also holds for field 4. From
    // the deviation, Enter goes on to the next control instead of back to the first box.
    t.aggiungi(
        kTastoInvio, QStringLiteral("lo scostamento entrato per ultimo"),
        [this] { return m_campoCorrente == 4; }, tab);
    t.aggiungi(kTastoInvio, QStringLiteral("un altro campo entrato per ultimo"), inCampo,
               [this] { spostaCampo(1); });
    // F4 is the table's only where it looks up: from another field it does nothing, and must not
    // take the focus back to that field from the button the user left it for.
    const auto ricerca = [this] { return m_campoCorrente == 1 && Txt[1]->isEnabled(); };
    t.aggiungi(kTastoF4, QStringLiteral("il prodotto entrato per ultimo"), ricerca, [this] { CercaCampo(); });
    t.aggiungi(kTastoGiu, QStringLiteral("un campo entrato per ultimo"), inCampo, [this] { spostaCampo(1); });
    t.aggiungi(kTastoSu, QStringLiteral("un campo entrato per ultimo"), inCampo, [this] { spostaCampo(-1); });
}

bool EleCMProdotto::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        for (int i = 1; i <= 4; ++i)
            if (oggetto == Txt[std::size_t(i)]) {
                // Entering a box ends any search state; while it lasted, ControllaCampo would have
                // skipped the checks on leaving.
                gInRicerca = false;
                gParametro = 0;
                m_campoCorrente = i;
                // An empty deviation becomes 0 on entry, where the index and the cost are filled
                // in on leaving.
                if (i == 4 && Txt[4]->text().trimmed().isEmpty()) Txt[4]->setText(QStringLiteral("0"));
            }
    }
    // The event is only observed; the box still gets its focus in the usual way.
    return Schermata::eventFilter(oggetto, evento);
}

void EleCMProdotto::resizeEvent(QResizeEvent *evento)
{
    Schermata::resizeEvent(evento);
    if (isMinimized()) return;
    const double larghezza = forms::pixelsToTwips(width(), this);
    const double altezza = forms::pixelsToTwips(height(), this);
    // The margins are taken from the window size, 9405 twips giving a grid of 9255. The lower
    // limit of 0 prevents a negative size when the window is smaller than the margins.
    forms::placeTwips(*Grid1, 60, 1450, std::max(0.0, larghezza - 150), std::max(0.0, altezza - 1500));
    forms::placeTwips(*MsgAspetta, 60, 1450, std::max(0.0, larghezza - 150), 600);
    // Keeps the message beneath the grid, so it is seen only while the grid is hidden.
    MsgAspetta->lower();
}

void EleCMProdotto::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    // Restored only once closing is allowed: after a refusal the screen stays open and the globals
    // remain as they are.
    gCodCliente = m_clienteChiamante;
    gCodMandato = m_mandatoChiamante;
    Schermata::done(risultato);
}

} // namespace nivaro
