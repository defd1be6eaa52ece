#include "clients/PickerCodici.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QFocusEvent>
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

constexpr long kLarghezza = 5580, kAltezza = 5535;

QFont fisso()
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    return f;
}

} // namespace

PickerCodici::PickerCodici(DefinizionePicker definizione, QWidget *parent)
    : Schermata(definizione.nome, parent), m_def(std::move(definizione))
{
    costruisci();
    carica();
}

PickerCodici::~PickerCodici() = default;

void PickerCodici::costruisci()
{
    impostaBordoSchermata(Bordo::Singolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(forms::twipsToPixels(kLarghezza, this), forms::twipsToPixels(kAltezza, this));
    setWindowTitle(m_def.titolo);
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, QColor(255, 224, 192));
    setPalette(tavolozza);
    Lcod = new QLabel(QStringLiteral("Codice"), this);
    Ldesc = new QLabel(QStringLiteral("Descrizione"), this);
    for (QLabel *l : {Lcod, Ldesc})
        forms::placeTwips(*l, 120, 180, 1500, 240);
    CodTab = new QLineEdit(this);
    DescTab = new QLineEdit(this);
    for (QLineEdit *box : {CodTab, DescTab}) {
        box->setObjectName(box == CodTab ? QStringLiteral("CodTab") : QStringLiteral("DescTab"));
        box->setFont(fisso());
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            if (m_caricamento || box->isHidden()) return;
            CaricaLista(box->text(), box == CodTab ? ModoRicerca::Codice : ModoRicerca::Descrizione);
            AggiornaPulsanti();
        });
    }
    const char *testi[3] = {"&CONFERMA", "&X SELEZIONA", "&USCITA"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(testi[i]), this);
        b->setObjectName(QStringLiteral("cmdRt%1").arg(i));
        forms::placeTwips(*b, 1500 + i * 1320, 60, 1260, 375);
        b->installEventFilter(this);
        connect(b, &QPushButton::clicked, this, [this, i] { premi(i); });
        cmdRt[std::size_t(i)] = b;
    }
    impostaBottoneUscita(cmdRt[2]);
    Lista = new QListWidget(this);
    Lista->setObjectName(QStringLiteral("Lista"));
    Lista->setFont(fisso());
    Lista->setSortingEnabled(true);
    forms::placeTwips(*Lista, 120, 900, kLarghezza - 360, kAltezza - 1140);
    Lista->installEventFilter(this);
    Lista->viewport()->installEventFilter(this);
    connect(Lista, &QListWidget::itemDoubleClicked, this, [this] { prendiRiga(); });
}

void PickerCodici::carica()
{
    m_caricamento = true;
    m_premuto = false;
    m_modoLista = false;
    gRispostaConferma = 0;
    cmdRt[0]->hide();
    cmdRt[1]->hide();
    for (QWidget *w : {static_cast<QWidget *>(Lcod), static_cast<QWidget *>(CodTab),
                       static_cast<QWidget *>(Ldesc), static_cast<QWidget *>(DescTab)})
        w->hide();
    clienti::LarghezzeTabella l;
    if (!m_def.apri(l.maxRicercaDescrizione)) return;
    l.lenCodice = m_def.lenCodice;
    l.lenDescrizione = std::min(l.maxRicercaDescrizione, 40);
    gLenCodice = std::int16_t(l.lenCodice);
    gLenDescrizione = std::int16_t(l.lenDescrizione);
    CodTab->setMaxLength(l.lenCodice);
    DescTab->setMaxLength(l.maxRicercaDescrizione);
    forms::placeTwips(*CodTab, 120, 450, m_def.larghezzaCodice, 330);
    forms::placeTwips(*DescTab, 120, 450, l.lenDescrizione * 120L + 120L, 330);
    m_elenco.emplace(m_def.tabella, l, m_def.fonte);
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

ModoRicerca PickerCodici::modo() const
{
    return CodTab->isHidden() ? ModoRicerca::Descrizione : ModoRicerca::Codice;
}

QLineEdit *PickerCodici::casellaVisibile() const
{
    return CodTab->isHidden() ? DescTab : CodTab;
}

void PickerCodici::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    if (!caricata()) {
        if (m_def.chiudiSenzaTabella) QTimer::singleShot(0, this, &QDialog::reject);
        return; // else only "&USCITA" is offered
    }
    casellaVisibile()->setFocus(Qt::OtherFocusReason);
    // The window may take its focus only as it becomes active: what entering the box does, now.
    casellaEntrata(casellaVisibile());
}

void PickerCodici::done(int risultato)
{
    m_def.chiudi();
    Schermata::done(risultato);
}

void PickerCodici::CaricaLista(const QString &testo, ModoRicerca modo)
{
    if (!m_elenco) return;
    QStringList righe;
    try {
        righe = m_elenco->CaricaLista(m_def.database(), testo, modo, MostraAvviso);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
    gRispostaConferma = std::int16_t(m_elenco->rispostaConferma());
    Lista->clear();
    Lista->addItems(righe);
}

void PickerCodici::AggiornaPulsanti()
{
    const clienti::PulsantiRicerca p =
        clienti::AggiornaPulsanti(Lista->count(), modo(), vb::RTrim(casellaVisibile()->text()));
    if (p.conferma) cmdRt[0]->setText(QStringLiteral("&CONFERMA"));
    cmdRt[0]->setVisible(p.conferma);
    cmdRt[1]->setVisible(p.secondo);
}

void PickerCodici::casellaEntrata(QLineEdit *box)
{
    m_modoLista = false;
    const bool codice = box == CodTab;
    (codice ? Ldesc : Lcod)->hide();
    (codice ? DescTab : CodTab)->hide();
    SelezionaTesto(box);
    CaricaLista(box->text(), codice ? ModoRicerca::Codice : ModoRicerca::Descrizione);
    AggiornaPulsanti();
}

void PickerCodici::casellaLasciata(QLineEdit *box, QWidget *verso, Qt::FocusReason motivo)
{
    // Qt moves the focus before the press reaches its target: a press is seen here.
    if (motivo == Qt::MouseFocusReason && verso) {
        if (verso == cmdRt[0] || verso == cmdRt[1] || verso == cmdRt[2]) m_premuto = true;
        if (verso == Lista) m_modoLista = true;
    }
    if (m_premuto || m_modoLista || box->isHidden() || !vb::Trim(box->text()).isEmpty()) return;
    QLineEdit *altra = box == CodTab ? DescTab : CodTab;
    (box == CodTab ? Ldesc : Lcod)->show();
    altra->show();
    altra->clear();
    altra->setFocus(Qt::OtherFocusReason);
}

void PickerCodici::prendiRiga()
{
    QListWidgetItem *riga = Lista->currentItem();
    if (!riga || vb::Trim(riga->text()).isEmpty()) return;
    QLineEdit *box = casellaVisibile();
    const clienti::LarghezzeTabella &l = m_elenco->larghezze();
    // The row's text is trimmed: its filler blanks would match no description.
    box->setText(vb::Trim(riga->text().left(box == CodTab ? l.lenCodice : l.lenDescrizione)));
    box->setFocus(Qt::OtherFocusReason);
}

void PickerCodici::premi(int indice)
{
    m_premuto = true;
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    if (!CodTab->isHidden()) {
        gCodiceScelto = vb::RTrim(CodTab->text());
    } else if (m_elenco && m_def.codiceDellaRigaScelta) {
        QListWidgetItem *riga = Lista->currentItem();
        if (!riga && Lista->count() == 1) riga = Lista->item(0);
        if (riga)
            gCodiceScelto =
                clienti::CodiceDellaRiga(riga->text(), ModoRicerca::Descrizione, m_elenco->larghezze());
    } else if (m_elenco && indice == 0 && Lista->count() == 1) {
        // In the description search "&CONFERMA" takes the one row listed.
        gCodiceScelto =
            clienti::CodiceDellaRiga(Lista->item(0)->text(), ModoRicerca::Descrizione, m_elenco->larghezze());
    }
    if (indice == 1) {
        Lista->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (indice == 2 && CodTab->isHidden() && !m_def.codiceDellaRigaScelta) gCodiceScelto.clear();
    accept();
}

bool PickerCodici::tastiSchermo(QKeyEvent *evento, int codiceTasto, int)
{
    QWidget *fuoco = QApplication::focusWidget();
    if (codiceTasto == kTastoInvio) {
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

bool PickerCodici::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
            return Schermata::eventFilter(oggetto, evento);
        if (tipo == QEvent::FocusIn) {
            if (oggetto == CodTab || oggetto == DescTab) casellaEntrata(static_cast<QLineEdit *>(oggetto));
            if (oggetto == Lista) {
                if (Lista->count() == 0) {
                    casellaVisibile()->setFocus(Qt::OtherFocusReason);
                } else {
                    m_modoLista = true;
                    cmdRt[1]->setText(QStringLiteral("&X RICERCA"));
                }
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
