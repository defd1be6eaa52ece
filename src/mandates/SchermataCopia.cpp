#include "mandates/SchermataCopia.h"

#include "common/Globali.h"
#include "mandates/CaselleCopia.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/SoloTab.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace nivaro
{

SchermataCopia::SchermataCopia(const QString &nome, int primaNelPannello, QWidget *parent)
    : Schermata(nome, parent), m_primaNelPannello(primaNelPannello)
{
}

QFont SchermataCopia::CarattereCopia()
{
    QFont fisso(QStringLiteral("Courier New"));
    fisso.setStyleHint(QFont::TypeWriter);
    fisso.setPointSizeF(9.75);
    return fisso;
}

QLineEdit *SchermataCopia::creaCasella(QWidget *genitore, int i, int lunghezza, bool maiuscole,
                                       bool controllata)
{
    auto *box = new QLineEdit(genitore);
    box->setObjectName(QStringLiteral("Txt%1").arg(i));
    box->setMaxLength(lunghezza);
    box->setFont(CarattereCopia());
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(lunghezza + 2, QLatin1Char('0'))));
    Txt[std::size_t(i)] = box;
    CampoTesto *campo = CampoTesto::applica(box, maiuscole ? Filtro::Maiuscole : Filtro::Cifre);
    campo->impostaInvioAvanza(false);
    if (controllata) campo->impostaControlloUscita([this, i] { controllaCampo(i); });
    return box;
}

void SchermataCopia::coloraCaselle(int codice, int nuovo, int suffisso)
{
    for (int i : {codice, nuovo})
        Txt[std::size_t(i)]->setStyleSheet(
            QStringLiteral("QLineEdit { background: %1; }").arg(gColoreFocus.name()));
    Txt[std::size_t(suffisso)]->setStyleSheet(QStringLiteral("QLineEdit { color: red; font-weight: bold; }"));
}

QPushButton *SchermataCopia::creaBottoneData(const QString &nome)
{
    auto *b = new QPushButton(QStringLiteral(">"), this);
    b->setObjectName(nome);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">>>>")));
    SegnaSenzaControllo(b);
    SegnaSoloTab(b);
    return b;
}

void SchermataCopia::creaUscita()
{
    CmdRp = new QPushButton(QStringLiteral("&USCITA"), this);
    CmdRp->setObjectName(QStringLiteral("CmdRp"));
    SegnaSenzaControllo(CmdRp);
    impostaBottoneUscita(CmdRp);
    connect(CmdRp, &QPushButton::clicked, this, &QDialog::reject);
}

void SchermataCopia::creaGriglia(int colonne)
{
    Grid1 = new grid::TextGrid(this);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(CarattereCopia());
    Grid1->setCols(colonne);
    Grid1->setRows(2);
    Grid1->setFixedRows(1);
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    connect(Grid1, &grid::TextGrid::mousePressed, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int x, int) { m_xMouse = x; });
    connect(Grid1, &grid::TextGrid::activated, this, [this](int riga, int) { doppioClick(riga); });
}

void SchermataCopia::creaAttesa()
{
    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), this);
    MsgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    QFont grassetto = MsgAspetta->font();
    grassetto.setBold(true);
    grassetto.setItalic(true);
    MsgAspetta->setFont(grassetto);
    MsgAspetta->setAlignment(Qt::AlignCenter);
}

void SchermataCopia::creaBarra()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
}

std::int32_t SchermataCopia::codiceBox(int i) const
{
    return vb::ValOrZero<std::int32_t>(vb::Trim(Txt[std::size_t(i)]->text()));
}

int SchermataCopia::casellaConFuoco() const
{
    int corrente = 0;
    for (int i = 1; i <= kCaselle; ++i)
        if (Txt[std::size_t(i)]->hasFocus()) corrente = i;
    return corrente;
}

void SchermataCopia::controllaCampo(int n)
{
    if (gParametro > 0 || gInRicerca || m_dopoErrore) return;
    const QString prima = CampoTesto::di(Txt[std::size_t(n)])->valorePrecedente();
    m_aggiornando = true;
    const int errore = erroreDi(n);
    m_aggiornando = false;
    if (errore > 0) {
        gParametro = 0;
        ErroreCampoCopia(*this, errore, testoErrore(errore), Txt[std::size_t(casellaErrore(errore))],
                         m_dopoErrore);
        return;
    }
    dopoControllo(n, vb::Trim(Txt[std::size_t(n)]->text()) != prima);
}

bool SchermataCopia::passaCampo(int passo)
{
    int i = m_campoAttivo;
    for (int giro = 0; giro < kCaselle; ++giro) {
        i += passo;
        if (i > kCaselle) i = 1;
        if (i < 1) i = kCaselle;
        QLineEdit *box = Txt[std::size_t(i)];
        if (box->isVisibleTo(this) && box->isEnabled() &&
            (i < m_primaNelPannello || pctNewCli->isVisible())) {
            m_campoAttivo = i;
            box->setFocus();
            return true;
        }
    }
    return false;
}

} // namespace nivaro
