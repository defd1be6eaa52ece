#include "clients/GesTabel.h"

#include "common/Globali.h"
#include "data/CodiciTabelle.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "data/UsoCodici.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace nivaro
{

using clienti::ModoRicerca;

namespace
{

constexpr long kLarghezza = 5775, kAltezza = 5520;
const QColor kSfondoRicerca(255, 224, 192);
const QColor kSfondoModifica(192, 255, 192);

QFont fisso()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    return f;
}

QFrame *pannello(QWidget *genitore, const QColor &sfondo, const char *nome)
{
    auto *p = new QFrame(genitore);
    p->setObjectName(QLatin1String(nome));
    p->setAutoFillBackground(true);
    QPalette tavolozza = p->palette();
    tavolozza.setColor(QPalette::Window, sfondo);
    p->setPalette(tavolozza);
    p->setGeometry(0, 0, forms::twipsToPixels(kLarghezza, genitore),
                   forms::twipsToPixels(kAltezza, genitore));
    return p;
}

QLineEdit *casella(QWidget *genitore, const QString &nome)
{
    auto *box = new QLineEdit(genitore);
    box->setObjectName(nome);
    box->setFont(fisso());
    return box;
}

// The width of a box of `caratteri` fixed-pitch characters.
long larghezzaCasella(int caratteri)
{
    return caratteri * 120L + 120L;
}

void mostraErrore(const QString &testo, const dao::Error &e)
{
    MostraAvviso({testo + QChar(10) + QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                  vb::vbExclamation, TitoloErrore()});
}

} // namespace

GesTabel::GesTabel(QWidget *parent) : Schermata(QStringLiteral("GesTabel"), parent)
{
    costruisci();
    carica();
}

GesTabel::~GesTabel() = default;

void GesTabel::costruisci()
{
    impostaBordoSchermata(Bordo::Singolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(forms::twipsToPixels(kLarghezza, this), forms::twipsToPixels(kAltezza, this));
    setWindowTitle(QStringLiteral("GESTIONE XXX"));
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, kSfondoRicerca);
    setPalette(tavolozza);
    QFont bottoni(QStringLiteral("Arial"));
    bottoni.setPointSizeF(8.25);

    Picture1 = pannello(this, kSfondoRicerca, "Picture1");
    Lcod = new QLabel(QStringLiteral("Codice"), Picture1);
    Ldesc = new QLabel(QStringLiteral("Descrizione"), Picture1);
    CodTab = casella(Picture1, QStringLiteral("CodTab"));
    DescTab = casella(Picture1, QStringLiteral("DescTab"));
    for (QLabel *l : {Lcod, Ldesc})
        forms::placeTwips(*l, 120, 180, 1500, 240);
    const QString testi[3] = {QStringLiteral("&CONFERMA"), QStringLiteral("&X SELEZIONA"),
                              QStringLiteral("&USCITA")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(testi[i], Picture1);
        b->setObjectName(QStringLiteral("cmdRt%1").arg(i));
        b->setFont(bottoni);
        forms::placeTwips(*b, 1860 + i * 1260, 60, 1200, 375);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { premiAlto(i); });
        cmdRt[std::size_t(i)] = b;
    }
    Lista = new QListWidget(Picture1);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setFont(fisso());
    Lista->setSortingEnabled(true);
    forms::placeTwips(*Lista, 120, 900, kLarghezza - 360, kAltezza - 1500);
    Lista->installEventFilter(this);
    Lista->viewport()->installEventFilter(this);
    connect(Lista, &QListWidget::itemDoubleClicked, this, [this] { prendiRiga(); });

    Picture2 = pannello(this, kSfondoModifica, "Picture2");
    Label1 = new QLabel(QStringLiteral("Codice"), Picture2);
    forms::placeTwips(*Label1, 240, 600, 1500, 240);
    Cod2 = casella(Picture2, QStringLiteral("Cod2"));
    QFont grassetto = Cod2->font();
    grassetto.setBold(true);
    Cod2->setFont(grassetto);
    Cod2->setEnabled(false);
    Label2 = new QLabel(QStringLiteral("Descrizione"), Picture2);
    forms::placeTwips(*Label2, 240, 1440, 1500, 240);
    Des2 = casella(Picture2, QStringLiteral("Des2"));
    const QString testiT[3] = {QStringLiteral("&CONFERMA"), QStringLiteral("&USCITA"),
                               QStringLiteral("&ELIMINA")};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(testiT[i], Picture2);
        b->setObjectName(QStringLiteral("CmdT%1").arg(i));
        b->setFont(bottoni);
        forms::placeTwips(*b, 240 + i * 1320, 2520, 1200, 375);
        CmdT[std::size_t(i)] = b;
    }
    connect(CmdT[0], &QPushButton::clicked, this, &GesTabel::conferma);
    connect(CmdT[1], &QPushButton::clicked, this, [this] {
        m_premuto = false;
        gCodiceScelto.clear();
        gDescrizioneScelta.clear();
        tornaARicerca();
    });
    connect(CmdT[2], &QPushButton::clicked, this, &GesTabel::elimina);
    Picture2->installEventFilter(this);
    Picture2->setFocusPolicy(Qt::StrongFocus);
    Des2->installEventFilter(this);

    for (QLineEdit *box : {CodTab, DescTab}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            if (!m_caricamento && !box->isHidden()) cerca(box);
        });
    }
}

void GesTabel::carica()
{
    setWindowTitle(QStringLiteral("GESTIONE ") + gNomeTabella.mid(3));
    m_caricamento = true;
    m_premuto = false;
    m_modoLista = false;
    gRispostaConferma = 0;
    cmdRt[0]->hide();
    cmdRt[1]->hide();
    cmdRt[2]->show();
    Picture1->show();
    Picture2->hide();

    QString tabella;
    try {
        tabella = TabellaCodiciAmmessa(gNomeTabella);
    } catch (const dao::Error &e) {
        mostraErrore(QStringLiteral("ERRORE IN APERTURA TABELLA ") + gNomeTabella, e);
        gModoTabella = 99;
        return;
    }
    ApriTabella(1);
    if (gModoTabella == 0) {
        gModoTabella = 99;
        return;
    }
    const clienti::LarghezzeTabella l =
        clienti::Larghezze(gRsTabella.fieldInfo(0).size, gRsTabella.fieldInfo(1).size);
    gLenCodice = std::int16_t(l.lenCodice);
    gLenDescrizione = std::int16_t(l.lenDescrizione);
    CodTab->setMaxLength(l.lenCodice);
    DescTab->setMaxLength(l.maxRicercaDescrizione);
    Des2->setMaxLength(l.lenDescrizione);
    forms::placeTwips(*CodTab, 120, 450, larghezzaCasella(l.lenCodice), 330);
    forms::placeTwips(*DescTab, 120, 450, larghezzaCasella(l.lenDescrizione), 330);
    forms::placeTwips(*Cod2, 240, 870, larghezzaCasella(l.lenCodice), 330);
    forms::placeTwips(*Des2, 240, 1710, larghezzaCasella(l.lenDescrizione), 330);
    m_elenco.emplace(tabella, l);

    for (QWidget *w : {static_cast<QWidget *>(Lcod), static_cast<QWidget *>(CodTab),
                       static_cast<QWidget *>(Ldesc), static_cast<QWidget *>(DescTab)})
        w->hide();
    if (!gDescrizioneScelta.isEmpty()) {
        Ldesc->show();
        DescTab->show();
        DescTab->setText(gDescrizioneScelta);
    } else {
        Lcod->show();
        CodTab->show();
        CodTab->setText(gCodiceScelto);
    }
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    m_caricamento = false;
}

ModoRicerca GesTabel::modo() const
{
    return CodTab->isHidden() ? ModoRicerca::Descrizione : ModoRicerca::Codice;
}

QLineEdit *GesTabel::casellaVisibile() const
{
    return CodTab->isHidden() ? DescTab : CodTab;
}

void GesTabel::showEvent(QShowEvent *evento)
{
    m_scopo = 0;
    Schermata::showEvent(evento);
    // Shown although its table did not open: there is nothing to search.
    if (!caricata()) {
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    if (Picture1->isVisible()) casellaVisibile()->setFocus(Qt::OtherFocusReason);
}

void GesTabel::done(int risultato)
{
    ChiudiTabella();
    Schermata::done(risultato);
}

void GesTabel::CaricaLista(const QString &testo, ModoRicerca modo)
{
    if (!m_elenco) return;
    QStringList righe;
    const bool letta = ApriConRiprova(QStringLiteral("ERRORE IN APERTURA TABELLA ") + gNomeTabella, [&] {
        righe = m_elenco->CaricaLista(gDbDati, testo, modo, MostraAvviso);
    });
    gRispostaConferma = std::int16_t(m_elenco->rispostaConferma());
    if (!letta) return;
    Lista->clear();
    Lista->addItems(righe);
}

void GesTabel::AggiornaPulsanti()
{
    const clienti::PulsantiRicerca p =
        clienti::AggiornaPulsanti(Lista->count(), modo(), vb::RTrim(casellaVisibile()->text()));
    if (p.conferma) cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
    cmdRt[0]->setVisible(p.conferma);
    if (p.secondo) cmdRt[1]->setText(p.testoSecondo);
    cmdRt[1]->setVisible(p.secondo);
    if (p.scopo != 0) m_scopo = p.scopo;
}

void GesTabel::cerca(QLineEdit *box)
{
    CaricaLista(box->text(), box == CodTab ? ModoRicerca::Codice : ModoRicerca::Descrizione);
    AggiornaPulsanti();
}

void GesTabel::mostraRicerca(ModoRicerca modo)
{
    QLineEdit *box = modo == ModoRicerca::Codice ? CodTab : DescTab;
    (modo == ModoRicerca::Codice ? Lcod : Ldesc)->show();
    box->show();
    box->clear();
    box->setFocus(Qt::OtherFocusReason);
}

void GesTabel::casellaEntrata(QLineEdit *box)
{
    m_modoLista = false;
    const bool codice = box == CodTab;
    (codice ? Ldesc : Lcod)->hide();
    (codice ? DescTab : CodTab)->hide();
    SelezionaTesto(box);
    cerca(box);
}

void GesTabel::casellaLasciata(QLineEdit *box, QWidget *verso, Qt::FocusReason motivo)
{
    // Qt moves the focus before the press reaches the button: a press on a top button is seen here.
    if (motivo == Qt::MouseFocusReason && verso) {
        if (verso == cmdRt[0] || verso == cmdRt[1] || verso == cmdRt[2]) m_premuto = true;
        // The same for a press on the list, which sets the list mode.
        if (verso == Lista) m_modoLista = true;
    }
    if (m_premuto || m_modoLista || !Picture1->isVisible() || box->isHidden()) return;
    if (!vb::Trim(box->text()).isEmpty()) return;
    mostraRicerca(box == CodTab ? ModoRicerca::Descrizione : ModoRicerca::Codice);
}

void GesTabel::listaEntrata()
{
    if (Lista->count() == 0) {
        casellaVisibile()->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_modoLista = true;
    cmdRt[1]->setText(QStringLiteral("&X RICERCA"));
}

void GesTabel::prendiRiga()
{
    QListWidgetItem *riga = Lista->currentItem();
    if (!riga || vb::Trim(riga->text()).isEmpty()) return;
    QLineEdit *box = casellaVisibile();
    const clienti::LarghezzeTabella &l = m_elenco->larghezze();
    box->setText(riga->text().left(box == CodTab ? l.lenCodice : l.lenDescrizione));
    box->setFocus(Qt::OtherFocusReason);
}

void GesTabel::premiAlto(int indice)
{
    m_premuto = true;
    gCodiceScelto = CodTab->isHidden() ? QString() : vb::RTrim(CodTab->text());
    gDescrizioneScelta.clear();
    if (indice == 2) {
        accept();
        return;
    }
    if (cmdRt[1]->text() == QStringLiteral("&X SELEZIONA")) {
        Lista->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Lista->count() > 0 && !vb::Trim(Lista->item(0)->text()).isEmpty())
        gCodiceScelto = clienti::CodiceDellaRiga(Lista->item(0)->text(), modo(), m_elenco->larghezze());
    CercaCodice(gCodiceScelto, 1);
    if (gModoTabella == 1) {
        gCodiceScelto = gCodiceTrovato;
        gDescrizioneScelta = vb::Trim(gDescrizioneTrovata).isEmpty() ? QString() : gDescrizioneTrovata;
    }
    ChiudiTabella();
    if (indice == 0) {
        accept();
        return;
    }
    Picture1->hide();
    Cod2->setText(gCodiceScelto);
    Des2->setText(gDescrizioneScelta);
    Picture2->show();
    Picture2->setFocus(Qt::OtherFocusReason);
}

void GesTabel::tornaARicerca()
{
    Picture2->hide();
    Picture1->show();
    casellaVisibile()->setFocus(Qt::OtherFocusReason);
}

bool GesTabel::apriSuCodice(bool &trovato)
{
    ApriTabella(1);
    if (gModoTabella == 0) return false;
    try {
        gRsTabella.setIndex(QStringLiteral("primaria"));
        gRsTabella.seek(QStringLiteral("="), Cod2->text());
        trovato = !gRsTabella.noMatch();
        return true;
    } catch (const dao::Error &e) {
        mostraErrore(QStringLiteral("ERRORE IN APERTURA TABELLA ") + gNomeTabella, e);
        ChiudiTabella();
        return false;
    }
}

void GesTabel::conferma()
{
    m_premuto = false;
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    bool trovato = false;
    if (!apriSuCodice(trovato)) return;
    try {
        if (trovato)
            gRsTabella.edit();
        else
            gRsTabella.addNew();
        gRsTabella.setField(0, Cod2->text());
        gRsTabella.setField(1, Des2->text());
        gRsTabella.update();
    } catch (const dao::Error &e) {
        vb::ResumeNext([] { gRsTabella.cancelUpdate(); });
        ChiudiTabella();
        // The row and the panel stay as they were: the user may correct the description or leave.
        mostraErrore(QStringLiteral("IMPOSSIBILE SALVARE IL CODICE ") + Cod2->text(), e);
        return;
    }
    ChiudiTabella();
    Cod2->clear();
    Des2->clear();
    tornaARicerca();
}

void GesTabel::elimina()
{
    m_premuto = false;
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    bool trovato = false;
    if (!apriSuCodice(trovato)) return;
    const int domanda = vb::vbExclamation + vb::vbYesNo + vb::vbDefaultButton2;
    try {
        if (trovato) {
            gRisposta = std::int16_t(
                MostraAvviso({QStringLiteral("Elimino il codice ") + Cod2->text() + QStringLiteral(" ?"),
                              domanda, QStringLiteral("ELIMINAZIONE RECORD")}));
            if (gRisposta == vb::vbYes) {
                const long long usi = RigheConCodice(gDbDati, m_elenco->tabella(), Cod2->text());
                if (usi > 0)
                    gRisposta = std::int16_t(MostraAvviso(
                        {QStringLiteral("Il codice ") + Cod2->text() + QStringLiteral(" è usato da ") +
                             QString::number(usi) + QStringLiteral(" righe: elimino comunque ?"),
                         domanda, QStringLiteral("ELIMINAZIONE RECORD")}));
            }
            if (gRisposta == vb::vbYes) {
                // The questions waited for the user: find the row again before deleting it.
                gRsTabella.seek(QStringLiteral("="), Cod2->text());
                if (!gRsTabella.noMatch()) gRsTabella.remove();
            }
        }
    } catch (const dao::Error &e) {
        ChiudiTabella();
        mostraErrore(QStringLiteral("IMPOSSIBILE ELIMINARE IL CODICE ") + Cod2->text(), e);
        return;
    }
    ChiudiTabella();
    Cod2->clear();
    Des2->clear();
    tornaARicerca();
}

bool GesTabel::tastiSchermo(QKeyEvent *evento, int codiceTasto, int)
{
    QWidget *fuoco = QApplication::focusWidget();
    if (codiceTasto == kTastoInvio) {
        // Enter on a button still presses it.
        if (qobject_cast<QPushButton *>(fuoco)) return false;
        if (m_modoLista)
            prendiRiga();
        else
            ProssimoCampo(fuoco ? fuoco : this);
        return true;
    }
    auto *box = qobject_cast<QLineEdit *>(fuoco);
    int carattere = CodiceCarattere(*evento);
    if (box && isAncestorOf(box) && carattere >= 'a' && carattere <= 'z') {
        Maiuscole(carattere);
        box->insert(QString(QChar(carattere)));
        return true;
    }
    return false;
}

bool GesTabel::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        // A message box or another window taking the focus and giving it back is no move.
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
            return Schermata::eventFilter(oggetto, evento);
        if (tipo == QEvent::FocusIn) {
            if (oggetto == CodTab || oggetto == DescTab) casellaEntrata(static_cast<QLineEdit *>(oggetto));
            if (oggetto == Lista) listaEntrata();
            if (oggetto == Des2) SelezionaTesto(Des2);
            if (oggetto == Picture2) {
                CmdT[2]->setVisible(m_scopo == 1);
                Des2->setFocus(Qt::OtherFocusReason);
            }
        } else {
            QWidget *verso = QApplication::focusWidget();
            if (oggetto == CodTab || oggetto == DescTab)
                casellaLasciata(static_cast<QLineEdit *>(oggetto), verso, motivo);
            // Leaving the list for its own "&X RICERCA" keeps the caption the click acts on.
            if (oggetto == Lista && verso != cmdRt[1]) cmdRt[1]->setText(QStringLiteral("&X SELEZIONA"));
        }
    }
    if (tipo == QEvent::MouseButtonPress) {
        if (oggetto == Lista->viewport()) m_modoLista = true;
        if (oggetto == cmdRt[0] || oggetto == cmdRt[1] || oggetto == cmdRt[2]) m_premuto = true;
    }
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
