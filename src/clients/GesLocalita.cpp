#include "clients/GesLocalita.h"

#include "clients/engine/Localita.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace nivaro
{

namespace
{

constexpr long kLarghezza = 8460, kAltezza = 6120;
constexpr int kPrimaLocalita = 2; // under the header and the blank row

const QString kSeleziona = QStringLiteral("&X SELEZIONA");
const QString kRicerca = QStringLiteral("&X RICERCA");

QFont courier(double punti)
{
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(punti);
    return f;
}

} // namespace

GesLocalita::GesLocalita(QWidget *parent) : Schermata(QStringLiteral("GesLocalita"), parent)
{
    costruisci();
    carica();
}

GesLocalita::~GesLocalita() = default;

void GesLocalita::costruisci()
{
    impostaBordoSchermata(Bordo::Singolo);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(forms::twipsToPixels(kLarghezza, this), forms::twipsToPixels(kAltezza, this));
    setWindowTitle(QStringLiteral("Ricerca Localita'"));
    Lcod = new QLabel(QStringLiteral("Località"), this);
    forms::placeTwips(*Lcod, 120, 180, 1500, 240);
    CodTab = new QLineEdit(this);
    CodTab->setObjectName(QStringLiteral("CodTab"));
    CodTab->setFont(courier(9.75));
    forms::placeTwips(*CodTab, 120, 450, 6120, 330);
    CodTab->installEventFilter(this);
    connect(CodTab, &QLineEdit::textChanged, this, [this] {
        if (m_caricamento) return;
        PopolaLocalita();
        aggiornaSeleziona();
    });
    const char *testi[3] = {"&CONFERMA", "&X SELEZIONA", "&USCITA"};
    const long sinistra[3] = {4980, 3480, 6480};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(testi[i]), this);
        b->setObjectName(QStringLiteral("cmdRt%1").arg(i));
        forms::placeTwips(*b, sinistra[i], 30, 1440, 375);
        b->installEventFilter(this);
        cmdRt[std::size_t(i)] = b;
    }
    connect(cmdRt[0], &QPushButton::clicked, this, &GesLocalita::conferma);
    connect(cmdRt[1], &QPushButton::clicked, this, &GesLocalita::seleziona);
    connect(cmdRt[2], &QPushButton::clicked, this, &GesLocalita::uscita);
    impostaBottoneUscita(cmdRt[2]);
    Grid1 = new grid::TextGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(courier(8.25));
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    Grid1->setAllowUserResizing(false);
    forms::placeTwips(*Grid1, 60, 900, kLarghezza - 120, kAltezza - 1380);
    Grid1->installEventFilter(this);
    Grid1->viewport()->installEventFilter(this);
    connect(Grid1, &grid::TextGrid::activated, this, [this] { conferma(); });
    setTabOrder(CodTab, cmdRt[1]);
    setTabOrder(cmdRt[1], cmdRt[0]);
    setTabOrder(cmdRt[0], cmdRt[2]);
    setTabOrder(cmdRt[2], Grid1);
}

void GesLocalita::carica()
{
    m_caricamento = true;
    m_uscendo = false;
    m_modoLista = false;
    cmdRt[1]->setText(kSeleziona);
    ApriLocalita();
    if (!m_aperta) {
        gModoTabella = 99;
        return; // loading stays unfinished: no search starts
    }
    const int larghezza = std::min(m_tabella.fieldInfo(QStringLiteral("LocLocalita")).size, 60);
    forms::placeTwips(*CodTab, 120, 450, larghezza * 120L + 120L, 330);
    CodTab->setMaxLength(larghezza);
    CodTab->setText(gCodLocalita);

    const char *intestazioni[5] = {"Localita'", " CAP ", "REG", "PRV", "PREF"};
    const int larghezze[5] = {6000, 680, 500, 400, 580};
    Grid1->setCols(5);
    Grid1->setRows(kPrimaLocalita);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(0);
    for (int c = 0; c < 5; ++c) {
        Grid1->setTextMatrix(0, c, QString::fromLatin1(intestazioni[c]));
        Grid1->setColWidth(c, larghezze[c]);
        Grid1->setColAlignment(c, c == 4 ? grid::AlignRightCenter : grid::AlignLeftCenter);
    }
    m_caricamento = false;
}

void GesLocalita::ApriLocalita()
{
    for (;;) {
        try {
            dao::Recordset tabella =
                gDbDati.openRecordset(QStringLiteral("LOCALITA"), dao::RecordsetType::Table);
            tabella.setIndex(QStringLiteral("primaria"));
            m_tabella = std::move(tabella);
            m_aperta = true;
            return;
        } catch (const dao::Error &e) {
            gMessaggio = QStringLiteral("ERRORE IN APERTURA TABELLA LOCALITA'");
            gRisposta =
                std::int16_t(MostraAvviso({QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                                           vb::vbExclamation + vb::vbRetryCancel, gMessaggio}));
            if (gRisposta != vb::vbRetry) return;
        }
    }
}

void GesLocalita::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    if (!m_aperta) {
        // Its callers show it all the same: with no table there is nothing to search.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    CodTab->setFocus(Qt::OtherFocusReason);
    // The window may take its focus only as it becomes active: what entering the box does, now.
    if (!m_modoLista) {
        SelezionaTesto(CodTab);
        PopolaLocalita();
        aggiornaSeleziona();
    }
}

void GesLocalita::done(int risultato)
{
    if (m_aperta) m_tabella.close();
    m_aperta = false;
    Schermata::done(risultato);
}

void GesLocalita::PopolaLocalita()
{
    if (!m_aperta) return;
    std::optional<std::vector<QStringList>> elenco;
    try {
        elenco = clienti::ElencoLocalita(gDbDati, CodTab->text());
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        return;
    }
    if (!elenco) return;
    Grid1->setRedraw(false);
    Grid1->setRows(kPrimaLocalita);
    for (const QStringList &riga : *elenco)
        Grid1->AddItem(riga.join(QLatin1Char('\t')));
    Grid1->setRedraw(true);
}

bool GesLocalita::righeLocalita() const
{
    return Grid1->Rows() > kPrimaLocalita;
}

void GesLocalita::aggiornaSeleziona()
{
    cmdRt[1]->setVisible(righeLocalita());
}

void GesLocalita::LeggiRigaLocalita()
{
    if (!m_aperta || !righeLocalita()) return;
    const int riga = Grid1->Row();
    const QString localita = Grid1->TextMatrix(riga, 0);
    if (vb::Trim(localita).isEmpty()) return;
    const auto trovata = clienti::CercaLocalita(m_tabella, localita, Grid1->TextMatrix(riga, 1));
    if (!trovata) return;
    gCodLocalita = trovata->nome;
    gCapLocalita = trovata->cap;
    gProvLocalita = trovata->provincia;
}

void GesLocalita::casellaLasciata(QWidget *verso, Qt::FocusReason motivo)
{
    // Qt moves the focus before the press reaches its target: a press is seen here.
    if (motivo == Qt::MouseFocusReason && verso) {
        if (verso == cmdRt[0] || verso == cmdRt[1] || verso == cmdRt[2]) m_uscendo = verso == cmdRt[2];
        if (verso == Grid1) m_modoLista = true;
    }
    if (m_uscendo || m_modoLista || !righeLocalita()) return;
    Grid1->setRow(kPrimaLocalita);
    LeggiRigaLocalita();
}

void GesLocalita::conferma()
{
    m_uscendo = false;
    if (Grid1->Row() < kPrimaLocalita) return;
    LeggiRigaLocalita();
    accept();
}

void GesLocalita::seleziona()
{
    m_uscendo = false;
    if (cmdRt[1]->text() == kSeleziona) {
        Grid1->setFocus(Qt::OtherFocusReason);
    } else {
        cmdRt[1]->setText(kSeleziona);
        CodTab->setFocus(Qt::OtherFocusReason);
    }
}

void GesLocalita::uscita()
{
    if (QApplication::focusWidget() != cmdRt[2]) {
        // Pressed by F2 with the focus elsewhere: nothing in list mode; in search mode the
        // search box is left first, as its access key would, so the first locality is taken.
        if (m_modoLista) return;
        cmdRt[2]->setFocus(Qt::ShortcutFocusReason);
    }
    m_uscendo = true;
    reject();
}

bool GesLocalita::tastiSchermo(QKeyEvent *evento, int codiceTasto, int)
{
    QWidget *fuoco = QApplication::focusWidget();
    if (codiceTasto == kTastoInvio) {
        if (qobject_cast<QPushButton *>(fuoco)) return false;
        if (m_modoLista)
            conferma();
        else
            ProssimoCampo(fuoco ? fuoco : this);
        return true;
    }
    int carattere = CodiceCarattere(*evento);
    if (fuoco == CodTab && carattere >= 'a' && carattere <= 'z') {
        Maiuscole(carattere);
        CodTab->insert(QString(QChar(carattere)));
        return true;
    }
    return false;
}

bool GesLocalita::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason)
            return Schermata::eventFilter(oggetto, evento);
        if (tipo == QEvent::FocusIn) {
            if (oggetto == CodTab) {
                m_modoLista = false;
                SelezionaTesto(CodTab);
                PopolaLocalita();
                aggiornaSeleziona();
            }
            if (oggetto == Grid1) {
                if (righeLocalita()) {
                    m_modoLista = true;
                    cmdRt[1]->setText(kRicerca);
                } else {
                    CodTab->setFocus(Qt::OtherFocusReason);
                }
            }
        } else {
            QWidget *verso = QApplication::focusWidget();
            if (oggetto == CodTab) casellaLasciata(verso, motivo);
            // Leaving the list for its own "&X RICERCA" keeps the caption the click acts on.
            if (oggetto == Grid1 && verso != cmdRt[1]) cmdRt[1]->setText(kSeleziona);
        }
    }
    if (tipo == QEvent::MouseButtonPress) {
        if (oggetto == Grid1->viewport()) m_modoLista = true;
        for (QPushButton *b : cmdRt)
            if (oggetto == b) m_uscendo = b == cmdRt[2];
    }
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
