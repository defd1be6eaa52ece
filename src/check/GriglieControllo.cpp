// The check screen's grids: the colours of rows and cells, the tips, the client list's sort and
// position, opening a client or a mandate's movements, and what the end of an analysis shows.
#include "check/CkPersCl.h"
#include "check/StiliControllo.h"
#include "check/engine/Arrotonda.h"
#include "check/engine/ElencoClienti.h"
#include "common/Formati.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/Clessidra.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

namespace nivaro
{

using namespace check;

namespace
{
const QColor kBianco(255, 255, 255);
const QColor kGrigio(0xD5, 0xD5, 0xD5);

// A cell as the style rules read it: blank or not a number counts as 0, and a column shown as
// "Standard" compares with the two decimals it shows.
double numeroCella(const grid::DataGridModel *m, int riga, int colonna)
{
    const vb::Variant v = m->value(riga, colonna);
    if (v.isNull() || v.isEmpty() || !vb::IsNumeric(v)) return 0;
    const double x = v.toDouble();
    return m->column(colonna).format == QStringLiteral("Standard") ? due(x) : x;
}

QString testoCella(const grid::DataGridModel *m, int riga, const QString &campo)
{
    const vb::Variant v = m->field(riga, campo);
    return v.isNull() || v.isEmpty() ? QString() : v.toString();
}
} // namespace

void CkPersCl::impostaStili()
{
    for (int g = 0; g < 3; ++g) {
        grid::DataGridModel *m = mModelli[std::size_t(g)];
        if (g < 2) m->setRowStyle([this, g](int riga) { return stileRigaDettaglio(g, riga); });
        m->setCellStyle([this, g](int riga, int colonna) { return stileCellaDettaglio(g, riga, colonna); });
        m->setCellTip([this, g](int riga, int colonna) { return suggerimento(g, riga, colonna); });
        grid::DataGrid *griglia = TDBGrid1[std::size_t(g)];
        griglia->setBoldTips(true);
        // The row under the resting mouse becomes the current row.
        connect(griglia, &grid::DataGrid::cellHovered, this,
                [griglia](int riga, int) { griglia->setCurrentCell(riga, std::max(0, griglia->col())); });
        griglia->splitView(0)->viewport()->installEventFilter(this);
    }
    connect(TDBGrid1[0], &grid::DataGrid::activated, this, [this](int, int) { movimentiMandato(); });
    mModelloClienti->setRowStyle([this](int riga) {
        std::array<QString, 5> fuori;
        for (int k = 0; k < 5; ++k)
            fuori[std::size_t(k)] = testoCella(mModelloClienti, riga, QStringLiteral("CliOut%1").arg(k));
        return StileRigaCliente(fuori, opzioni().controllaSu);
    });
    connect(TDBGridCli, &grid::DataGrid::activated, this, [this](int riga, int) { clienteScelto(riga); });
    connect(TDBGridCli, &grid::DataGrid::headerClicked, this,
            [this](int colonna, Qt::MouseButton bottone) { intestazioneCliccata(colonna, bottone); });
    TDBGridCli->splitView(0)->viewport()->installEventFilter(this);
    // The flag columns stand out.
    mModelloClienti->setCellStyle([](int, int colonna) {
        grid::CellStyle s;
        if (colonna >= 6 && colonna <= 10) s.bold = true;
        return s;
    });
    // The total's "EARN %" column has its own back colour from the start.
    mColoreColonnaTotale = QColor(255, 255, 192);
}

void CkPersCl::applicaSfondoAdeguamento()
{
    if (optAdeg[1]->isChecked()) {
        mSfondoAdeguamento = kBianco;
        mSfondoAdeguamentoTotale = mColoreColonnaTotale;
    } else {
        mSfondoAdeguamento = kGrigio;
        mSfondoAdeguamentoTotale = kGrigio;
    }
    for (grid::DataGrid *g : TDBGrid1)
        g->update();
    for (grid::DataGridModel *m : mModelli)
        if (m->rowCount() > 0)
            emit m->dataChanged(m->index(0, 0), m->index(m->rowCount() - 1, m->columnCount() - 1));
}

grid::CellStyle CkPersCl::stileRigaDettaglio(int griglia, int riga) const
{
    const grid::DataGridModel *m = mModelli[std::size_t(griglia)];
    return StileRigaDettaglio(testoCella(m, riga, QStringLiteral("WkColore")),
                              griglia == 0 ? testoCella(m, riga, QStringLiteral("WkSfondo")) : QString(),
                              griglia == 0, mColoreRecentiTesto);
}

grid::CellStyle CkPersCl::stileCellaDettaglio(int griglia, int riga, int colonna) const
{
    // The column's own back colour, under the row's.
    QColor sfondo = kBianco;
    if (colonna == ColAdeguaMin || colonna == ColAdeguaMax)
        sfondo = griglia == 2 ? mSfondoAdeguamentoTotale : mSfondoAdeguamento;
    else if (griglia == 2 && colonna == ColPrfMax)
        sfondo = mColoreColonnaTotale;
    grid::CellStyle base;
    if (sfondo != kBianco) base.back = sfondo;
    if (griglia < 2) {
        const grid::CellStyle riga0 = stileRigaDettaglio(griglia, riga);
        if (riga0.back.isValid()) sfondo = riga0.back;
    }
    if (!ColonnaConStile(colonna, griglia == 2)) return base;
    const grid::DataGridModel *m = mModelli[std::size_t(griglia)];
    std::array<double, NumColonneDettaglio> valori{};
    for (int c : {int(ColPerc), int(ColPrfMin), int(ColAdeguaMin), int(ColPrfMax), int(ColAdeguaMax),
                  int(ColPesoSaldo), int(ColAlcMin), int(ColAlcMax)})
        valori[std::size_t(c)] = numeroCella(m, riga, c);
    const ColoriLimiti colori{mColoreMinSfondo, mColoreMinTesto, mColoreMaxSfondo, mColoreMaxTesto,
                              mColoreRecentiTesto};
    grid::CellStyle s = StileCella(colonna, valori, chkValori->isChecked(), sfondo, colori);
    if (!s.back.isValid()) s.back = base.back;
    return s;
}

QString CkPersCl::suggerimento(int griglia, int riga, int colonna) const
{
    const grid::DataGridModel *m = mModelli[std::size_t(griglia)];
    if (griglia == 0 && colonna <= ColDescrizione)
        return QLatin1Char(' ') + testoCella(m, riga, QStringLiteral("WkMandato")) + QStringLiteral(" - ") +
               testoCella(m, riga, QStringLiteral("WkProdotto")) + QLatin1Char(' ');
    if (colonna >= ColPrfMin)
        return QLatin1Char(' ') + m->data(m->index(riga, colonna), Qt::DisplayRole).toString() +
               QLatin1Char(' ');
    return QString();
}

void CkPersCl::FiltraElencoClienti()
{
    const QString campo = campoOrdineColonna(mColonnaOrdine);
    // The spacer column shows no field and keeps the order it had.
    if (!campo.isEmpty()) mCampoOrdine = campo;
    mOrdineAscendente = mVersoOrdine == 1;
    const bool soloOltre = optCli[0]->isChecked();
    QPalette p = LbRec[0]->palette();
    p.setColor(QPalette::WindowText, LbRec[soloOltre ? 1 : 2]->palette().color(QPalette::WindowText));
    LbRec[0]->setPalette(p);
    mTestoElenco =
        check::FiltraElencoClienti(soloOltre, opzioni().controllaSu, mCampoOrdine, mOrdineAscendente);
    try {
        mModelloClienti->open({gDbWork, mTestoElenco, {}, {}, {}, {}});
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbCritical);
    }
}

void CkPersCl::PosizioneCliente()
{
    try {
        const std::vector<VoceElenco> elenco = leggiElenco(gDbWork, mTestoElenco);
        mPosizioneElenco = check::PosizioneCliente(elenco, gCodCliente, mNumeroClienti);
    } catch (const vb::Error &) {
        // The position stays as it was: the list is only shown, never changed, here.
    }
    if (mNumeroClienti > 0 && mModelloClienti->rowCount() > 0) {
        const int riga = std::clamp(mPosizioneElenco - 1, 0, mModelloClienti->rowCount() - 1);
        TDBGridCli->setCurrentCell(riga, 0);
    }
    LbRec[0]->setText(QString::number(mPosizioneElenco));
}

void CkPersCl::clienteScelto(int riga)
{
    if (gCodClienteCmd > 0) return;
    TDBGridCli->setCurrentCell(riga, 0);
    const vb::Variant codice = mModelloClienti->value(riga, 0);
    if (codice.isNull() || !vb::IsNumeric(codice)) return;
    gCodCliente = std::int32_t(codice.toDouble());
    CmdEsci->setText(QStringLiteral("&USCITA"));
    mSaltaControllo = true;
    PctGrdCli->hide();
    pctParam->setVisible(mParametriAperti);
    mCaricamento = true;
    Txt[2]->clear();
    CmdEsci->setFocus();
    QCoreApplication::processEvents();
    mCaricamento = false;
    PosizioneCliente();
    AnalizzaCliente(QLatin1Char('='));
}

void CkPersCl::intestazioneCliccata(int colonna, Qt::MouseButton bottone)
{
    mSaltaControllo = false;
    mVersoOrdine = bottone == Qt::LeftButton ? 1 : 2;
    mColonnaOrdine = colonna;
    if (mVersoOrdine != mVersoOrdinePrec || mColonnaOrdine != mColonnaOrdinePrec) FiltraElencoClienti();
    mVersoOrdinePrec = mVersoOrdine;
    mColonnaOrdinePrec = mColonnaOrdine;
}

void CkPersCl::movimentiMandato()
{
    const double codice = vb::Val(vb::Trim(Txt[1]->text()));
    const int riga = TDBGrid1[0]->row();
    if (codice == 0 || riga < 0) return;
    const QString mandato = vb::Trim(testoCella(mModelli[0], riga, QStringLiteral("WkMandato")));
    if (mandato.isEmpty()) return;
    gCodMandato = mandato;
    gCodCliente = std::int32_t(codice);
    MostraModale(Schermo::EleMovCl, this);
    if (gDatiModificati != 1) return;
    // The movements changed: the client again.
    gDatiModificati = 0;
    gCodCliente = std::int32_t(vb::Val(vb::Trim(Txt[1]->text())));
    AnalizzaCliente(QLatin1Char('='));
}

void CkPersCl::FineAnalisi(const RisultatoAnalisi &r)
{
    bool fuori = false;
    for (int n : r.contaFuori)
        if (n > 0) fuori = true;
    if (mAnalisiAutomatica || (!fuori && optCli[0]->isChecked())) {
        // Nothing of this client to show: the caller moves on.
        Picture1->hide();
        LbTitolo[2]->hide();
        return;
    }
    AggiornaGriglie();
    QCoreApplication::processEvents();
    const auto importo = [](double x) { return FormattaImporto(x, 0); };
    const auto percento = [](double differenza, double investito) {
        return vb::Format(investito == 0 ? 0.0 : differenza / investito, QStringLiteral("#0.0%"));
    };
    mTCampo[6] = importo(r.investitoMostrato);
    mTCampo[7] = importo(r.saldoMostrato);
    mTCampo[8] = importo(r.saldoMostrato - r.investitoMostrato);
    mTCampo[9] = percento(r.saldoMostrato - r.investitoMostrato, r.investitoMostrato);
    mTCampo[10] = importo(r.investito);
    mTCampo[11] = importo(r.saldo);
    mTCampo[12] = importo(r.saldo - r.investito);
    mTCampo[13] = percento(r.saldo - r.investito, r.investito);
    MsgAspetta->hide();
    Picture1->show();
    ContaClienti();
    Mcp_stampa->setEnabled(true);
    ClessidraOff();
    bool gruppi = false;
    for (const RigaLavoro &riga : r.righe)
        if (riga.mandato.startsWith(QStringLiteral("   ")) && riga.mandato != kChiaveTotale) gruppi = true;
    if (gruppi)
        for (grid::DataGrid *g : TDBGrid1)
            if (g->isEnabled() && g->isVisible()) {
                g->splitView(0)->setFocus();
                break;
            }
    if (!(r.saldo > 0)) {
        forms::MsgBox(QStringLiteral("CLIENTE CON SALDO A ZERO"), forms::vbOKOnly);
        CancellaPersonalizzazione();
    }
    mClienteAnalizzato = r.cliente;
}

void CkPersCl::posizionaEtichetteElenco()
{
    QTableView *v = TDBGridCli->splitView(0);
    if (!v) return;
    const QPoint origine = v->viewport()->mapTo(PctGrdCli, QPoint(0, 0));
    const int alto = TDBGridCli->y() - forms::twipsToPixels(300.0, this);
    auto sopra = [&](QLabel *l, int da, int a) {
        const int x = origine.x() + v->columnViewportPosition(da);
        const int fine = origine.x() + v->columnViewportPosition(a) + v->columnWidth(a);
        l->setGeometry(x, std::max(0, alto), std::max(0, fine - x), forms::twipsToPixels(270.0, this));
    };
    sopra(lbAllloc, 6, 7);
    sopra(lbAlcPrf, 8, 10);
}

} // namespace nivaro
