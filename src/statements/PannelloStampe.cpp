/*
 * Builds the print panel inside the situation screen and carries a print from the menu choice to
 * the print call. A menu handler stores the print type in m_form, sets captions and ticks, and has
 * PreparaPannelloStampe lay out and open the panel. On confirmation leggiForm copies the widgets
 * into m_form, whose options go to m_stampe. The type joins the two halves: 0 is a single
 * statement, 1 and 2 go to the group print, 3 is the "Buoni e Cattivi" print with its own checks
 * and its titles kept in the ini file. Combo2 and the state flags belong to the screen and are
 * shared with it.
 */
#include "statements/PannelloStampe.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/SubRoutines.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "situation/SitCliente.h"
#include "statements/StampeSitCliente.h"
#include "statements/engine/Saldo04.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/PannelloFlottante.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace nivaro
{

namespace
{

const QString kSezione = QStringLiteral("BUONCATT");
// The title boxes and their keys, in the order they are written back.
constexpr std::array<std::pair<int, const char *>, 8> kTitoli{{{0, "TITOLO1"},
                                                               {1, "TITOLO2"},
                                                               {3, "TITOLO3"},
                                                               {4, "TITOLO4"},
                                                               {6, "TITOLO5"},
                                                               {7, "TITOLO6"},
                                                               {9, "TITOLOT1"},
                                                               {10, "TITOLOT2"}}};

void colloca(QWidget *w, double left, double top, double width, double height)
{
    forms::placeTwips(*w, left, top, width, height);
}

// The panel's places were drawn for a narrower font: a caption that would be cut there is
// written a little smaller, never below a readable size.
void captionIntera(QWidget *w)
{
    // Starts again from the parent's font at each call, so a caption that is replaced by a shorter
    // one gets its full size back. The widget must already be placed, as its current width is the
    // limit.
    QFont f = w->parentWidget() ? w->parentWidget()->font() : w->font();
    w->setFont(f);
    // From 8 points the steps are 7.5 and 7, and there it stops even if the caption is still too
    // wide.
    while (w->sizeHint().width() > w->width() && f.pointSizeF() > 7) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        w->setFont(f);
    }
}

// A caption or setting read as a number: blank or not a number is 0.
double numero(const QString &testo)
{
    return TestoInDouble(vb::Variant(testo.trimmed()));
}

QString leggi(const QString &sezione, const QString &chiave)
{
    return LeggiIni(gPathIni, sezione, chiave);
}

} // namespace

PannelloStampe::PannelloStampe(SitCliente &schermo) : QObject(&schermo), m_schermo(schermo)
{
    // di() finds the panel by this name, so the two strings must stay equal.
    setObjectName(QStringLiteral("PannelloStampe"));
    m_stampe = std::make_unique<StampeSitCliente>(schermo);
    costruisci();
    collegaMenu();
}

PannelloStampe::~PannelloStampe() = default;

PannelloStampe *PannelloStampe::di(SitCliente &schermo)
{
    return schermo.findChild<PannelloStampe *>(QStringLiteral("PannelloStampe"), Qt::FindDirectChildrenOnly);
}

void PannelloStampe::impostaStampe(std::unique_ptr<StampeSituazione> stampe)
{
    // The previous object is destroyed here. The new one must not be null, since PrtSI_Click calls
    // through it without a test.
    m_stampe = std::move(stampe);
}

PannelloFlottante &PannelloStampe::pannello() const
{
    return *m_schermo.pctStampe;
}

// ---- Construction ----

void PannelloStampe::costruisci()
{
    PannelloFlottante *p = m_schermo.pctStampe;
    // The amounts and choices stay for the screen's life: leaving the panel loses nothing.
    SoloRicerca(p);
    p->colloca(2775, 270, 5445, 1500);
    // The captions fit their twips at the small dialog font the positions were drawn for.
    QFont fontPannello = p->font();
    // Set before the children are made: captionIntera takes the parent's font as its starting
    // size.
    fontPannello.setPointSizeF(8);
    p->setFont(fontPannello);
    QFont fontBox(QStringLiteral("Courier New"));
    fontBox.setStyleHint(QFont::Monospace);
    fontBox.setPointSizeF(9.75);

    lbStampe = new QLabel(p);
    lbStampe->setObjectName(QStringLiteral("lbStampe"));
    lbStampe->setAlignment(Qt::AlignCenter);
    lbStampe->setAutoFillBackground(true);
    lbStampe->setBackgroundRole(QPalette::Highlight);
    lbStampe->setForegroundRole(QPalette::HighlightedText);
    colloca(lbStampe, -15, 0, 5385, 240);
    p->impostaTitolo(lbStampe);

    auto cornice = [](QWidget *genitore, const QString &nome, double l, double t, double w, double h) {
        auto *f = new QFrame(genitore);
        f->setObjectName(nome);
        f->setFrameShape(QFrame::StyledPanel);
        colloca(f, l, t, w, h);
        return f;
    };
    auto casella = [](QWidget *genitore, const QString &nome, const QString &testo, double l, double t,
                      double w, double h) {
        auto *c = new QCheckBox(testo, genitore);
        c->setObjectName(nome);
        colloca(c, l, t, w, h);
        return c;
    };
    auto etichetta = [](QWidget *genitore, int i, const QString &testo, double l, double t, double w,
                        double h) {
        auto *lb = new QLabel(testo, genitore);
        lb->setObjectName(QStringLiteral("lbTit2T%1").arg(i));
        colloca(lb, l, t, w, h);
        return lb;
    };

    FrmStampe = cornice(p, QStringLiteral("FrmStampe"), 45, 240, 3660, 1170);
    // The third tick shares its line with the two options: it ends where they begin.
    const std::array<double, 4> topPar{0, 180, 495, 810}, largPar{0, 3210, 3210, 2190};
    // Slot 0 is a filler, so that the index matches the names chkPar1 to chkPar3. The third tick
    // ends at 135 + 2190 = 2325, just before the first option at 2330.
    for (int i = 1; i <= 3; ++i)
        chkPar[std::size_t(i)] = casella(FrmStampe, QStringLiteral("chkPar%1").arg(i), QString(), 135,
                                         topPar[std::size_t(i)], largPar[std::size_t(i)], 285);
    QComboBox *combo = m_schermo.Combo2;
    // The combo is made by the screen and moved into this frame, so that it shows and hides with
    // the panel.
    combo->setParent(FrmStampe);
    colloca(combo, 270, 360, 2940, 360);
    combo->hide();
    // The filter sees the combo lose the focus, which is when its choice is stored.
    combo->installEventFilter(this);
    for (int i = 0; i < 2; ++i) {
        auto *o = new QRadioButton(i == 0 ? QStringLiteral("EC") : QStringLiteral("Mov."), FrmStampe);
        o->setObjectName(QStringLiteral("Option1_%1").arg(i));
        colloca(o, i == 0 ? 2330 : 2930, 810, i == 0 ? 600 : 700, 285);
        captionIntera(o);
        // Qt sends clicked for the user's clicks but not for setChecked, which is why the methods
        // that open the panel call Option1_Click themselves.
        connect(o, &QRadioButton::clicked, this, [this] { Option1_Click(); });
        Option1[std::size_t(i)] = o;
    }
    Option1[0]->setChecked(true);

    PrtSI = new QPushButton(QStringLiteral("&CONFERMA"), p);
    PrtSI->setObjectName(QStringLiteral("PrtSI"));
    colloca(PrtSI, 3750, 525, 1545, 375);
    PrtNO = new QPushButton(QStringLiteral("&USCITA"), p);
    PrtNO->setObjectName(QStringLiteral("PrtNO"));
    colloca(PrtNO, 3750, 885, 1545, 375);
    SegnaSenzaControllo(PrtNO);
    p->impostaUscita(PrtNO, [this] { PrtNO_Click(); });
    connect(PrtSI, &QPushButton::clicked, this, [this] { PrtSI_Click(); });

    Frame2 = cornice(p, QStringLiteral("Frame2"), 45, 1350, 3660, 5340);
    Frame1 = cornice(p, QStringLiteral("Frame1"), 3735, 1350, 1605, 2625);

    // The index decides how a box behaves: 2, 5 and 11 to 16 take digits, 8 takes decimals, the
    // others upper case. Only 11 to 16, the day, month and year parts of the two dates, are
    // checked when left. A new box must therefore be given an index that suits these ranges.
    auto box = [&](QWidget *genitore, int i, double l, double t, double w, int lunghezza) {
        auto *b = new QLineEdit(genitore);
        b->setObjectName(QStringLiteral("Btxt%1").arg(i));
        b->setFont(fontBox);
        b->setMaxLength(lunghezza);
        colloca(b, l, t, w, 360);
        Filtro filtro = Filtro::Maiuscole;
        if (i == 2 || i == 5 || (i >= 11 && i <= 16)) filtro = Filtro::Cifre;
        if (i == 8) filtro = Filtro::Decimali;
        CampoTesto *campo = CampoTesto::applica(b, filtro);
        if (i >= 11 && i <= 16) {
            b->setAlignment(Qt::AlignCenter);
            campo->impostaControlloUscita([this, i] { Btxt_LostFocus(i); });
        }
        Btxt[std::size_t(i)] = b;
    };

    chkBCPir =
        casella(Frame2, QStringLiteral("chkBCPir"), QStringLiteral("Buoni/Cattivi"), 90, 150, 1500, 195);
    chk04 = casella(Frame2, QStringLiteral("chk04"), QStringLiteral("Saldo04"), 90, 495, 1005, 240);
    box(Frame2, 17, 1035, 450, 2550, 20);
    box(Frame2, 18, 1665, 830, 1335, 10);
    Btxt[18]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chk2Tot =
        casella(Frame2, QStringLiteral("chk2Tot"), QStringLiteral("Esponi 2 Totali"), 90, 1275, 2000, 240);
    // The second total needs a taller panel, so a click lays the large form out again. A tick
    // cleared by ApplicaBuoniCattivi does not come through here.
    connect(chk2Tot, &QCheckBox::clicked, this, [this] { PreparaPannelloStampe(1); });
    box(Frame2, 0, 90, 1545, 1965, 15);
    box(Frame2, 1, 90, 1905, 1965, 15);
    chkSiTot =
        casella(Frame2, QStringLiteral("chkSiTot"), QStringLiteral("Totalizzalo"), 2400, 1620, 1230, 240);
    box(Frame2, 2, 2475, 1905, 1110, 8);
    box(Frame2, 3, 90, 2340, 1965, 15);
    box(Frame2, 4, 90, 2700, 1965, 15);
    box(Frame2, 5, 2475, 2700, 1110, 8);
    lbTit2T[2] =
        etichetta(Frame2, 2, QStringLiteral("Importo da aggiungere ai totali"), 135, 3120, 3400, 240);
    box(Frame2, 6, 90, 3375, 1965, 15);
    box(Frame2, 7, 90, 3735, 1965, 15);
    box(Frame2, 8, 2340, 3735, 1230, 9);
    lbTit2T[0] = etichetta(Frame2, 0, QStringLiteral("Titolo totale Attuale"), 135, 4155, 2040, 240);
    box(Frame2, 9, 90, 4350, 3495, 28);
    lbTit2T[1] = etichetta(Frame2, 1, QStringLiteral("Titolo totale a Scadenza"), 135, 4725, 2040, 195);
    box(Frame2, 10, 90, 4920, 3495, 28);

    chkMovBC =
        casella(Frame1, QStringLiteral("chkMovBC"), QStringLiteral("Differenziale"), 90, 150, 1410, 240);
    lbTit2T[3] = etichetta(Frame1, 3, QStringLiteral("Dalla data"), 315, 495, 915, 240);
    box(Frame1, 11, 90, 765, 390, 2);
    box(Frame1, 12, 470, 765, 390, 2);
    box(Frame1, 13, 840, 765, 640, 4);
    for (int k = 0; k < 2; ++k) {
        auto *b = new QPushButton(
            k == 0 ? QStringLiteral("Dopo ultima &visita") : QStringLiteral("Data &Iniziale"), Frame1);
        b->setObjectName(QStringLiteral("cmdUltVis%1").arg(k));
        colloca(b, 70, k == 0 ? 1125 : 1440, 1400, 330);
        captionIntera(b);
        connect(b, &QPushButton::clicked, this, [this, k] { cmdUltVis_Click(k); });
        cmdUltVis[std::size_t(k)] = b;
    }
    lbTit2T[4] = etichetta(Frame1, 4, QStringLiteral("alla data"), 360, 1935, 780, 240);
    box(Frame1, 14, 90, 2205, 390, 2);
    box(Frame1, 15, 465, 2205, 390, 2);
    box(Frame1, 16, 840, 2205, 640, 4);

    // The keyboard order follows the places on the panel and not the indices: boxes 17 and 18 come
    // right after chk04, before box 0.
    std::vector<QWidget *> ordine{combo, chkPar[1], chkPar[2], chkPar[3], Option1[0], Option1[1], chkBCPir,
                                  chk04, Btxt[17],  Btxt[18],  chk2Tot,   Btxt[0],    Btxt[1],    chkSiTot};
    for (int i = 2; i <= 10; ++i)
        ordine.push_back(Btxt[std::size_t(i)]);
    ordine.insert(ordine.end(), {chkMovBC, Btxt[11], Btxt[12], Btxt[13], cmdUltVis[0], cmdUltVis[1], Btxt[14],
                                 Btxt[15], Btxt[16], PrtSI, PrtNO});
    // Each call links one pair, so the chain holds only when the pairs are set from first to last.
    for (std::size_t i = 1; i < ordine.size(); ++i)
        QWidget::setTabOrder(ordine[i - 1], ordine[i]);
}

void PannelloStampe::collegaMenu()
{
    // The position in this list is the index in the screen's Msc_Stampa, so an entry moved here
    // would answer to another menu item.
    const std::array<void (PannelloStampe::*)(), 7> voci{
        &PannelloStampe::Msc_ECCliente_Click,      &PannelloStampe::Msc_ECAbbin_Click,
        &PannelloStampe::Msc_ECTeam_Click,         &PannelloStampe::Msc_DMCliente_Click,
        &PannelloStampe::Msc_DMAbbin_Click,        &PannelloStampe::Msc_DMTeam_Click,
        &PannelloStampe::Msc_PrtBuoniCattivi_Click};
    // The method pointer is copied into the lambda because the list is gone by the time a menu
    // item is chosen.
    for (std::size_t i = 0; i < voci.size(); ++i)
        m_schermo.connettiVoce(m_schermo.Msc_Stampa[i], [this, voce = voci[i]] { (this->*voce)(); });
}

// ---- Opening ----

void PannelloStampe::impostaCaselleEstratto()
{
    // The captions are written at each opening because the "Buoni e Cattivi" print puts its own
    // three on the same ticks.
    const std::array<QString, 4> testi{QString(), QStringLiteral("% Assoluta di scostamento"),
                                       QStringLiteral("% Rendimento composto annuo"), QStringLiteral("Note")};
    const std::array<bool, 4> valori{false, m_form.mPercAssoluta, m_form.mRendComposto, m_form.mStampaNote};
    for (std::size_t i = 1; i <= 3; ++i) {
        chkPar[i]->setText(testi[i]);
        captionIntera(chkPar[i]);
        chkPar[i]->setChecked(valori[i]);
        chkPar[i]->show();
    }
}

void PannelloStampe::apriEstratto(const QString &titolo, int tipoStampa)
{
    // The settings go into m_form first, since impostaCaselleEstratto sets the ticks from there. A
    // value above 0 ticks the box; a blank, "0" or a missing number leaves it clear. The notes
    // start unticked.
    m_form.mPercAssoluta = numero(leggi(QStringLiteral("PARAMETRI"), QStringLiteral("PrintPercent"))) > 0;
    m_form.mRendComposto = numero(leggi(QStringLiteral("PARAMETRI"), QStringLiteral("PrintPercentX"))) > 0;
    m_form.mStampaNote = false;
    m_form.mTipoStampa = tipoStampa;
    lbStampe->setText(titolo);
    m_schermo.Combo2->hide();
    impostaCaselleEstratto();
    PreparaPannelloStampe(0);
    Option1[0]->setChecked(true);
    Option1_Click();
    // Comes after PreparaPannelloStampe has opened the panel, as a hidden button cannot take the
    // focus.
    PrtSI->setFocus();
}

// Same small panel as the statement, with the three ticks hidden, Combo2 shown and "Mov." chosen.
// The user can still switch to "EC": what counts at confirmation is the option leggiForm reads,
// not the menu item that opened the panel.
void PannelloStampe::apriDettaglio(const QString &titolo, int tipoStampa)
{
    m_form.mTipoStampa = tipoStampa;
    lbStampe->setText(titolo);
    m_schermo.Combo2->show();
    for (std::size_t i = 1; i <= 3; ++i)
        chkPar[i]->hide();
    PreparaPannelloStampe(0);
    Option1[1]->setChecked(true);
    Option1_Click();
    PrtSI->setFocus();
}

void PannelloStampe::Msc_ECCliente_Click()
{
    apriEstratto(QStringLiteral("Estratto conto Cliente per mandato"), 0);
}

void PannelloStampe::Msc_ECAbbin_Click()
{
    // The caption of LbAbbin is read as a number, so a blank or a 0 leaves the panel closed.
    if (numero(m_schermo.LbAbbin->text()) <= 0) return;
    apriEstratto(QStringLiteral("Estratto conto Clienti abbinati"), 2);
}

void PannelloStampe::Msc_ECTeam_Click()
{
    // A group is required even for the first branch. There type 0 leads to StampaEstrattoConto;
    // with a client in Txt[1] type 1 leads to StampaEstrattiGruppo.
    if (numero(m_schermo.lbTeam->text()) <= 0) return;
    // The screen showing the whole group prints it as one client.
    if (m_schermo.Txt[1]->text().trimmed().isEmpty())
        apriEstratto(QStringLiteral("Estratto conto di Gruppo per mandato"), 0);
    else
        apriEstratto(QStringLiteral("Estratto conto del Gruppo"), 1);
}

void PannelloStampe::Msc_DMCliente_Click()
{
    apriDettaglio(QStringLiteral("Dettaglio dei movimenti"), 0);
}

void PannelloStampe::Msc_DMAbbin_Click()
{
    if (numero(m_schermo.LbAbbin->text()) <= 0) return;
    apriDettaglio(QStringLiteral("Dettaglio movimenti Clienti abbinati"), 2);
}

void PannelloStampe::Msc_DMTeam_Click()
{
    if (numero(m_schermo.lbTeam->text()) <= 0) return;
    apriDettaglio(QStringLiteral("Dettaglio movimenti del Gruppo"), 1);
}

void PannelloStampe::Msc_PrtBuoniCattivi_Click()
{
    ParametriSaldo04 p;
    p.dati = gDbDati;
    p.dataFine = m_schermo.situazione().mDataAl;
    p.cambioLire = gCambioLire;
    p.codEuro = gCodEuro;
    p.codLire = gCodLire;
    // Worked out before the layout is prepared, because PreparaPannelloStampe writes this figure
    // into box 18.
    m_form.mSaldo04 = Saldo04(p, gCodCliente, std::int32_t(numero(m_schermo.lbTeam->text())));
    m_form.mTipoStampa = 3;
    lbStampe->setText(QStringLiteral("Stampa \"Buoni e Cattivi\""));
    m_schermo.Combo2->hide();
    const std::array<QString, 4> testi{QString(), QStringLiteral("Peso % OBBLIGAZIONARIO"),
                                       QStringLiteral("Peso % AZIONARIO"),
                                       QStringLiteral("Peso % PREVIDENZIALE")};
    // The three ticks now stand for the groups to weigh and all start ticked. PrtSI_Click
    // therefore does not read them as statement options when the type is 3.
    for (std::size_t i = 1; i <= 3; ++i) {
        chkPar[i]->setText(testi[i]);
        captionIntera(chkPar[i]);
        chkPar[i]->setChecked(true);
        chkPar[i]->show();
    }
    PreparaPannelloStampe(1);
    Option1[0]->setChecked(true);
    Option1_Click();
    Btxt[2]->setFocus();
}

// Layout 0 is the small panel of statements and movement details; 1 is the large one, filled anew
// from the ini file and the situation at each call. Both end by opening the panel at its height.
void PannelloStampe::PreparaPannelloStampe(int layout)
{
    StatoSitCliente &stato = m_schermo.stato();
    // The flag covers the filling of the boxes. Its earlier value is put back, not false, so that
    // a call made while the screen is itself loading does not end that state too soon.
    const bool prima = stato.inCaricamento;
    stato.inCaricamento = true;
    double altezza = 1500;
    if (layout == 0) {
        // Boxes 11 to 18 need no line of their own, as they disappear with their frames.
        for (int i = 0; i <= 10; ++i)
            Btxt[std::size_t(i)]->hide();
        for (QWidget *w : std::initializer_list<QWidget *>{Frame1, chk2Tot, chkSiTot, Frame2})
            w->hide();
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{Frame2, chk2Tot, chkSiTot, Frame1})
            w->show();
        for (const auto &[indice, chiave] : kTitoli)
            Btxt[std::size_t(indice)]->setText(leggi(kSezione, QString::fromLatin1(chiave)));
        // Matches what scriviTitoli writes: "1" is ticked, "0" or no entry is not.
        chkBCPir->setChecked(numero(leggi(kSezione, QStringLiteral("SITBCPIR"))) > 0);
        chkMovBC->setChecked(numero(leggi(kSezione, QStringLiteral("MOVMOVBC"))) > 0);
        Btxt[17]->setText(leggi(kSezione, QStringLiteral("TITS04")));
        // Shown without decimals, so 1234.56 appears as 1235; m_form.mSaldo04 keeps the full
        // figure.
        Btxt[18]->setText(QString::number(m_form.mSaldo04, 'f', 0));
        // Qt keeps a child that was hidden by name hidden when its frame is shown again, so the
        // boxes the small layout hid are shown one by one. Boxes 9 and 10 wait for the tick of the
        // two totals.
        for (int i = 0; i <= 8; ++i)
            Btxt[std::size_t(i)]->show();
        const bool dueTotali = chk2Tot->isChecked();
        for (QWidget *w : std::initializer_list<QWidget *>{lbTit2T[0], lbTit2T[1], Btxt[9], Btxt[10]})
            w->setVisible(dueTotali);
        // The frame starts at 1350. Box 8 ends at 1350 + 3735 + 360 = 5445, within 5560; with the
        // two extra titles box 10 ends at 1350 + 4920 + 360 = 6630, within 6770.
        altezza = dueTotali ? 6770 : 5560;
        // The proposed period runs from the day after the last visit to the end date of the
        // situation.
        cmdUltVis_Click(0);
        ScriviTripla(Btxt[14], Btxt[15], Btxt[16], vb::Date(m_schermo.situazione().mDataAl));
    }
    stato.inCaricamento = prima;
    pannello().impostaAltezza(altezza);
    pannello().apri();
}

// ---- Controls ----

void PannelloStampe::cmdUltVis_Click(int k)
{
    // Button 1 proposes the start date of the situation, button 0 the day after the last visit.
    if (k == 1) {
        ScriviTripla(Btxt[11], Btxt[12], Btxt[13], vb::Date(m_schermo.situazione().mDataDal));
        return;
    }
    // A value of 10 or less counts as no visit and blanks the three boxes. A visit on day 45000
    // proposes 45001, so the day of the visit itself is left out.
    if (gCliUltimaVisita > 10) {
        ScriviTripla(Btxt[11], Btxt[12], Btxt[13], vb::Date(gCliUltimaVisita + 1));
        return;
    }
    for (int i = 11; i <= 13; ++i)
        Btxt[std::size_t(i)]->setText(QStringLiteral(" "));
}

void PannelloStampe::Option1_Click()
{
    // Combo2 lies at 360 to 720, across the second tick (180 to 465) and the third (495 to 780).
    // Those stay visible when the user goes from "EC" to "Mov." on a statement, so the combo must
    // be raised to be reachable.
    m_schermo.Combo2->setVisible(Option1[1]->isChecked());
    if (Option1[1]->isChecked()) m_schermo.Combo2->raise();
}

void PannelloStampe::Btxt_LostFocus(int indice)
{
    StatoSitCliente &stato = m_schermo.stato();
    // The flag skips one check and is used up by it.
    if (stato.saltaControllo) {
        stato.saltaControllo = false;
        return;
    }
    // Hidden meanwhile (the screen closes it when its grid or boxes take the focus).
    if (pannello().isHidden()) return;
    // The check works on m_form, so the texts as they stand now are read first. It may name a box
    // other than the one just left, and the focus goes to the one it names.
    leggiForm();
    const std::optional<ErroreStampe> errore = m_form.ControllaUscita(indice);
    if (!errore) return;
    // The message box takes the focus too; the flag keeps a check set off by that from opening a
    // second message over the first.
    stato.saltaControllo = true;
    forms::MsgBox(errore->messaggio, forms::vbOKOnly);
    stato.saltaControllo = false;
    CampoTesto::SospendiControlli sospesi;
    QLineEdit *box = Btxt[std::size_t(errore->box)];
    box->setFocus();
    box->selectAll();
}

bool PannelloStampe::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The boxes' Enter and arrows are the screen's key table's.
    if (oggetto == m_schermo.Combo2 && evento->type() == QEvent::FocusOut) {
        // Stored both in the form, for this print, and in the screen's state. The event is then
        // passed on, so the combo still handles its own loss of focus.
        m_form.mTipoMovStampa = m_schermo.Combo2->currentIndex();
        m_schermo.stato().tipoMovimentoStampa = m_form.mTipoMovStampa;
    }
    return QObject::eventFilter(oggetto, evento);
}

// ---- Confirm and exit ----

void PannelloStampe::ApplicaBuoniCattivi(bool spuntaGruppi, bool azzeraTotali)
{
    // Ticks and m_form are changed together, so the form stays in step without another leggiForm.
    // The two arguments act independently.
    if (spuntaGruppi)
        for (std::size_t i = 1; i <= 3; ++i) {
            chkPar[i]->setChecked(true);
            m_form.chkPar[i] = true;
        }
    if (azzeraTotali) {
        chkSiTot->setChecked(false);
        chk2Tot->setChecked(false);
        m_form.chkSiTot = m_form.chk2Tot = false;
    }
}

void PannelloStampe::leggiForm()
{
    // Each slot of Btxt is read without a test, so costruisci must have made a box for every
    // index, the hidden ones included.
    for (std::size_t i = 0; i < Btxt.size(); ++i)
        m_form.btxt[i] = Btxt[i]->text();
    for (std::size_t i = 1; i <= 3; ++i)
        m_form.chkPar[i] = chkPar[i]->isChecked();
    m_form.chkBCPir = chkBCPir->isChecked();
    m_form.chkSiTot = chkSiTot->isChecked();
    m_form.chk2Tot = chk2Tot->isChecked();
    m_form.chk04 = chk04->isChecked();
    m_form.chkMovBC = chkMovBC->isChecked();
    m_form.movimenti = Option1[1]->isChecked();
}

void PannelloStampe::scriviTitoli()
{
    // Writes what m_form holds, not the boxes, so leggiForm must have run since the last edit. The
    // keys are those PreparaPannelloStampe reads back.
    for (const auto &[indice, chiave] : kTitoli)
        ScriviIni(gPathIni, kSezione, QString::fromLatin1(chiave),
                  m_form.btxt[std::size_t(indice)].trimmed());
    ScriviIni(gPathIni, kSezione, QStringLiteral("SITBCPIR"),
              m_form.chkBCPir ? QStringLiteral("1") : QStringLiteral("0"));
    ScriviIni(gPathIni, kSezione, QStringLiteral("MOVMOVBC"),
              m_form.chkMovBC ? QStringLiteral("1") : QStringLiteral("0"));
    ScriviIni(gPathIni, kSezione, QStringLiteral("TITS04"), m_form.btxt[17].trimmed());
}

void PannelloStampe::mostraErrore(const std::exception &e)
{
    forms::MsgBox(QString::fromUtf8(e.what()), forms::vbCritical, m_schermo.windowTitle());
}

void PannelloStampe::PrtSI_Click()
{
    // A valuation left pending is redone first, so that the print works on current figures.
    if (m_schermo.stato().valutazioneDaRifare) m_schermo.passi().valutazione();
    leggiForm();
    if (m_form.mTipoStampa == 3) {
        // Only this print can be refused here. The panel is still open at this point, so the user
        // can correct the box and confirm again.
        if (const std::optional<ErroreStampe> errore = m_form.valida()) {
            // With nothing to print the titles and the two ticks are kept all the same.
            if (errore->box == ErroreStampe::kSceltaStampa) scriviTitoli();
            forms::MsgBox(errore->messaggio, forms::vbOKOnly);
            // Held while the focus moves to the box at fault, after the message has been answered.
            CampoTesto::SospendiControlli sospesi;
            if (errore->box == ErroreStampe::kSceltaStampa)
                chkBCPir->setFocus();
            else
                Btxt[std::size_t(errore->box)]->setFocus();
            return;
        }
    } else {
        // On a statement the three ticks carry these meanings.
        m_form.mPercAssoluta = m_form.chkPar[1];
        m_form.mRendComposto = m_form.chkPar[2];
        m_form.mStampaNote = m_form.chkPar[3];
    }
    // From here on the widgets are no longer read: the print uses what leggiForm has put in
    // m_form.
    pannello().chiudi();
    ClessidraOn();
    try {
        switch (m_form.mTipoStampa) {
        case 0:
            m_stampe->StampaEstrattoConto(m_form.opzioniEstratto());
            break;
        case 1:
        case 2:
            m_stampe->StampaEstrattiGruppo(m_form.opzioniEstratto());
            break;
        case 3: {
            // Saved before printing, so the titles are kept even if a print below fails.
            scriviTitoli();
            const OpzioniBuoniCattivi opzioni = m_form.opzioniBuoniCattivi();
            if (opzioni.piramide) m_stampe->StampaBuoniCattivi(opzioni);
            // Cleared after each of the two prints, so that a value left by the first does not
            // reach the second. Either print may be skipped, according to its tick.
            gParametro = 0;
            if (opzioni.differenziale) m_stampe->StampaDifferenziale(opzioni, opzioni.dal, opzioni.al);
            gParametro = 0;
            break;
        }
        default:
            break;
        }
    } catch (const vb::Error &e) {
        // The hourglass goes before the message, which waits for the user.
        ClessidraOff();
        mostraErrore(e);
    }
    // 9 matches no case of the switch, so a confirmation without a new opening prints nothing.
    m_form.mTipoStampa = 9;
    ClessidraOff();
}

void PannelloStampe::PrtNO_Click()
{
    // Nothing is saved on this way out; titles and ticks reach the ini file through PrtSI_Click.
    pannello().chiudi();
}

void RegistraStampeSituazione()
{
    // The panel is made with a plain new because its constructor makes it a child of the screen,
    // which deletes it.
    SitCliente::ImpostaEstensione(QStringLiteral("stampe"),
                                  [](SitCliente &schermo) { new PannelloStampe(schermo); });
}

} // namespace nivaro
