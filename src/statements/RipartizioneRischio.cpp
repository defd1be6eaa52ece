/*
 * Shows how a client's holdings divide into bonds, shares and policies, as amounts, percentages
 * and a coloured bar, alone or beside the pies, and exports the pies' figures to a CSV file. The
 * two menu items that show the panel recompute the risk classes, read the split from the work
 * database into the labels, then open the panel. Both panels belong to the client screen; this
 * code fills them and closes them as a pair. The export reads what the screen holds and recomputes
 * nothing.
 */
#include "statements/RipartizioneRischio.h"

#include "common/Formati.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "situation/PosizioniCliente.h"
#include "situation/SitCliente.h"
#include "situation/Spicchi.h"
#include "statements/PannelloStampe.h"
#include "statements/engine/TorteCsv.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/FileCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nivaro
{

namespace
{

constexpr double kLarghezzaRischio = 5190;
constexpr double kAltezzaRischio = 2175;
// In twips, the height of both exit buttons and also the amount by which the pies' panel grows to
// make room for its own.
constexpr double kAltezzaUscita = 330;

void colori(QWidget &w, const QColor &testo, const QColor &sfondo)
{
    QPalette p = w.palette();
    p.setColor(QPalette::WindowText, testo);
    p.setColor(QPalette::Window, sfondo);
    w.setPalette(p);
    // Without this a plain child widget lets its parent show through, and the Window colour set
    // above would not be painted.
    w.setAutoFillBackground(true);
}

QLabel *etichetta(QWidget *genitore, const QString &nome, const QString &testo, double left, double top,
                  double width, double height)
{
    auto *l = new QLabel(testo, genitore);
    l->setObjectName(nome);
    forms::placeTwips(*l, left, top, width, height);
    return l;
}

// The placement functions reckon in twips: sizes are converted here, and the positions they return
// are turned back into pixels before each move.
Dimensioni twips(const QSize &s, const QWidget *w)
{
    return {forms::pixelsToTwips(s.width(), w), forms::pixelsToTwips(s.height(), w)};
}

} // namespace

PannelloRischio::PannelloRischio(SitCliente &schermo)
    : QObject(&schermo), m_schermo(schermo), m_stampe(schermo)
{
    // `di` finds the object by this name, so the two must change together. The screen is its Qt
    // parent and deletes it.
    setObjectName(QStringLiteral("PannelloRischio"));
    costruisci();
    schermo.connettiVoce(schermo.Mu_ripRischio, [this] { Mu_ripRischio_Click(); });
    schermo.connettiVoce(schermo.Mu_torta, [this] { Mu_torta_Click(); });
    schermo.connettiVoce(schermo.Mu_tortaXls, [this] { EsportaTorte(); });
}

// Gives null when the screen has no such panel, for instance when it was built before the
// extension was registered.
PannelloRischio *PannelloRischio::di(SitCliente &schermo)
{
    return schermo.findChild<PannelloRischio *>(QStringLiteral("PannelloRischio"),
                                                Qt::FindDirectChildrenOnly);
}

void PannelloRischio::costruisci()
{
    PannelloFlottante *p = m_schermo.pctRipRisc;
    p->colloca(0, 0, kLarghezzaRischio, kAltezzaRischio);
    colori(*p, Qt::black, ColoreVb(kSfondoRischio));
    const QColor navy(0, 0, 128);
    const QColor grigio(192, 192, 192);
    Label7 =
        etichetta(p, QStringLiteral("Label7"), QStringLiteral("Ripartizione del rischio"), 0, 0, 5145, 285);
    Label7->setAlignment(Qt::AlignCenter);
    QFont grassetto = Label7->font();
    grassetto.setBold(true);
    Label7->setFont(grassetto);
    colori(*Label7, navy, Qt::yellow);
    Label7->setCursor(Qt::SizeAllCursor);
    p->impostaTitolo(Label7);
    const std::array<QString, 2> teste{QStringLiteral("IMPORTO"), QStringLiteral("PESO %")};
    // The same left edges and widths as the amount and percentage labels below, so that each
    // heading stands over its figures.
    const std::array<double, 2> sinistre{1980, 4140}, larghezze{2040, 870};
    for (std::size_t k = 0; k < 2; ++k) {
        Label8[k] =
            etichetta(p, QStringLiteral("Label8_%1").arg(k), teste[k], sinistre[k], 360, larghezze[k], 195);
        Label8[k]->setAlignment(Qt::AlignCenter);
        colori(*Label8[k], grigio, navy);
    }
    QFont courier(QStringLiteral("Courier New"));
    // Where Courier New is not installed the hint asks for another fixed-pitch font, which keeps
    // the right-aligned digits in columns.
    courier.setStyleHint(QFont::Monospace);
    const std::array<QString, 3> titoli{QStringLiteral("Obbligazionario"), QStringLiteral("Azionario"),
                                        QStringLiteral("Polizze")};
    const std::array<std::uint32_t, 3> sfondi{kColoreObbligazionario, kColoreAzionario, kColorePrevidenziale};
    for (std::size_t i = 0; i < 3; ++i) {
        // The rows start at 585, 855 and 1125 twips; labels 240 high leave a gap of 30 between
        // them.
        const double top = 585 + 270 * double(i);
        lbRTit[i] = etichetta(p, QStringLiteral("lbRTit%1").arg(i), titoli[i], 135, top, 1815, 240);
        colori(*lbRTit[i], Qt::white, ColoreVb(sfondi[i]));
        lbRImp[i] = etichetta(p, QStringLiteral("lbRImp%1").arg(i), QString(), 1980, top, 2040, 240);
        lbRperc[i] = etichetta(p, QStringLiteral("lbRperc%1").arg(i), QString(), 4140, top, 870, 240);
        for (QLabel *l : {lbRImp[i], lbRperc[i]}) {
            l->setFont(courier);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        pctPerc[i] = new QFrame(p);
        pctPerc[i]->setObjectName(QStringLiteral("pctPerc%1").arg(i));
        colori(*pctPerc[i], Qt::black, ColoreVb(kColoriSegmenti[i]));
        // The segments start with no width; mostra gives them their real place and size.
        forms::placeTwips(*pctPerc[i], kSinistraBarra, kAltoBarra, 0, kAltezzaBarra);
    }
    Command1 = new QPushButton(QStringLiteral("&USCITA"), p);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    forms::placeTwips(*Command1, 0, 1800, 5145, kAltezzaUscita);
    p->impostaUscita(Command1, [this] { Esci(); });
    // Hiding the risk panel any way (F2 included) closes the pies with it.
    p->installEventFilter(this);

    PannelloTorte *t = m_schermo.pctTorta;
    // The height is saved before the panel grows: the button goes where the pies used to end, so
    // it does not cover them.
    const int altezzaTorte = t->height();
    t->resize(t->width(), altezzaTorte + forms::twipsToPixels(kAltezzaUscita, t));
    colori(*t, Qt::black, ColoreVb(kSfondoRischio));
    cmdNtorta = new QPushButton(QStringLiteral("&USCITA"), t);
    cmdNtorta->setObjectName(QStringLiteral("cmdNtorta"));
    cmdNtorta->setAutoDefault(false);
    cmdNtorta->setGeometry(0, altezzaTorte, t->width(), forms::twipsToPixels(kAltezzaUscita, t));
    connect(cmdNtorta, &QPushButton::clicked, this, [this] { Esci(); });
    TrascinaPannello(t);
}

// Catches a hiding that did not come from Esci and runs it, so the pies go too. After an explicit
// hide isHidden is true; when just a parent is hidden it stays false, which is how the two cases
// are told apart.
bool PannelloRischio::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Only the panel's own hiding ends it: hidden with its screen (minimised) it stays.
    if (oggetto == m_schermo.pctRipRisc && evento->type() == QEvent::Hide &&
        m_schermo.pctRipRisc->isHidden() && !m_chiusura)
        Esci();
    return QObject::eventFilter(oggetto, evento);
}

void PannelloRischio::mostra(const RipartizioneRischio &r)
{
    for (std::size_t i = 0; i < 3; ++i) {
        const RigaRischio &riga = r.righe[i];
        lbRperc[i]->setText(riga.peso);
        const SegmentoRischio &s = r.segmenti[i];
        forms::placeTwips(*pctPerc[i], s.left, s.top, s.width, s.height);
        // A group without a share gets no segment; the call also brings back one hidden by an
        // earlier split.
        pctPerc[i]->setVisible(s.width > 0);
        lbRTit[i]->setText(riga.titolo);
        lbRImp[i]->setText(riga.importo);
        // A row without `colora` keeps the background it has, be it from costruisci or from an
        // earlier call.
        if (riga.colora) {
            QPalette p = lbRTit[i]->palette();
            p.setColor(QPalette::Window, ColoreVb(riga.colore));
            lbRTit[i]->setPalette(p);
        }
    }
}

// The computation comes first because the split is read afterwards from the work database. Its
// options are those of the print panel's form, or the defaults when the screen has no print panel.
void PannelloRischio::MostraRipartizioneRischio()
{
    PannelloStampe *stampe = PannelloStampe::di(m_schermo);
    m_stampe.CalcolaBuoniCattivi(stampe ? stampe->form().opzioniBuoniCattivi() : OpzioniBuoniCattivi{},
                                 false);
    // When there is no split to read, the labels and the bar keep what they showed before.
    if (const std::optional<RipartizioneRischio> r = LeggiRipartizioneRischio(gDbWork, ValutaCorrente()))
        mostra(*r);
}

// Filled and placed before it is opened, so the panel does not appear with earlier figures or in
// its former position.
void PannelloRischio::Mu_ripRischio_Click()
{
    PannelloFlottante *p = m_schermo.pctRipRisc;
    MostraRipartizioneRischio();
    const Posizione pos = PosizioneRischioSolo(twips(m_schermo.size(), p), twips(p->size(), p));
    p->move(forms::twipsToPixels(pos.left, p), forms::twipsToPixels(pos.top, p));
    p->apri();
}

void PannelloRischio::Mu_torta_Click()
{
    PannelloTorte *t = m_schermo.pctTorta;
    PannelloFlottante *p = m_schermo.pctRipRisc;
    // The pies' panel may no longer have the width it had when the button was built, so the button
    // is fitted again.
    cmdNtorta->resize(t->width(), cmdNtorta->height());
    const PosizioniTorte pos =
        PosizioneTorteERischio(twips(m_schermo.size(), p), twips(m_schermo.pctBase->size(), p),
                               twips(t->size(), p), twips(p->size(), p));
    t->move(forms::twipsToPixels(pos.torte.left, p), forms::twipsToPixels(pos.torte.top, p));
    MostraRipartizioneRischio();
    p->move(forms::twipsToPixels(pos.rischio.left, p), forms::twipsToPixels(pos.rischio.top, p));
    // The risk panel keeps the base's controls waiting; the pies above it stay usable.
    p->apri();
    // Done after apri, so the pies are enabled whatever it did to the controls around the panel.
    t->setEnabled(true);
    t->show();
    t->raise();
    // Raised last, so the risk panel lies on top wherever the two overlap.
    p->raise();
}

void PannelloRischio::Esci()
{
    // hide() delivers its Hide event before it returns, and eventFilter would answer by calling
    // Esci again; the flag stops that. It is lowered at the end so that a later hiding from
    // elsewhere is noticed.
    m_chiusura = true;
    m_schermo.pctRipRisc->hide();
    m_schermo.pctTorta->hide();
    m_chiusura = false;
}

void PannelloRischio::EsportaTorte()
{
    const StatoSituazione &sit = m_schermo.situazione();
    DatiTorteCsv d;
    // A pointer to the screen's own situation, not a copy: the rows must be written while the
    // screen is alive.
    d.situazione = &sit;
    d.cliente = gCodCliente;
    d.nomeCliente = m_schermo.Txt[2]->text();
    // The shares are taken as the text the pies show, so the file agrees with the screen; the
    // order of the labels is the order in the list.
    for (int l = 0; l < kEtichetteTorte; ++l)
        d.quote << m_schermo.pctTorta->etichettaQuota(l)->text();
    d.colonnaProdotto = m_schermo.posizioni().CercaColonna(2);
    d.colonnaSaldo = m_schermo.posizioni().CercaColonna(10);
    const QString csv = gPathWork + QStringLiteral("torta.csv");
    const sheet::CsvResult scritto = RigheTorteCsv(d).write(csv);
    // Without a written CSV the function stops here, and torta.xls is not opened.
    if (!scritto.ok) {
        forms::MsgBox(QStringLiteral("Impossibile scrivere il file ") + csv + QStringLiteral("\n") +
                          scritto.error,
                      forms::vbExclamation);
        return;
    }
    // Characters that could not be written give a warning and not a failure: the file exists and
    // the export goes on.
    if (scritto.unmappable > 0) MostraAvviso(AvvisoCaratteriNonScritti(csv, scritto.unmappable));
    // Lets waiting events, such as repaints, be handled before the other application is started.
    QCoreApplication::processEvents();
    QString tipo = QStringLiteral("Excel");
    ApriConApplicativo(tipo, csv, QStringList{gPathWork + QStringLiteral("torta.xls")});
    QCoreApplication::processEvents();
}

// Registers a function, not a panel: it runs for a screen given to it, and the object it creates
// is kept by that screen as its Qt parent, so the pointer need not be stored.
void RegistraRipartizioneRischio()
{
    SitCliente::ImpostaEstensione(QStringLiteral("RipartizioneRischio"),
                                  [](SitCliente &s) { new PannelloRischio(s); });
}

} // namespace nivaro
