/*
 * Edits the table TabTipiPac in a small dialog. The grid model reads and writes the rows and calls
 * back here at two points: before a row is deleted, and when a row turns out to be changed or gone
 * in the table. The constructor builds the widgets and then opens the table; if that fails,
 * m_aperta stays false and the dialog closes as soon as it is shown. A position has to be given
 * before the show, because showEvent applies it. Deletion has its own SQL here, run in a
 * transaction on gDbDati and tried again after a question whose answer lets it go on.
 */
#include "mandates/GesTipiPac.h"

#include "common/DaAltri.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/RecordLetto.h"
#include "platform/dao/Guardia.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Error.h"
#include "reports/EsportaExcel.h"
#include "ui/Avvisi.h"
#include "ui/Posizionamento.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <optional>

namespace nivaro
{

namespace
{

// Twips, like the other sizes here: at 96 pixels to the inch one pixel is 15 twips, so a width of
// 4300 is about 287 pixels.
constexpr long kLarghezza = 4300, kAltezza = 4500;

// The order fixes the column numbers used below: 0 is the code, read by the key filter, nomeTipo
// and primaDiEliminare, and 1 the description quoted in the deletion question. A column put in
// front of them would shift both.
std::vector<grid::GridColumn> colonne()
{
    grid::GridColumn codice;
    codice.caption = QStringLiteral("COD");
    codice.field = QStringLiteral("Codice");
    codice.width = 600;
    codice.editable = true;
    codice.maxLength = 2;
    grid::GridColumn descrizione;
    descrizione.caption = QStringLiteral("TIPI PAC");
    descrizione.field = QStringLiteral("Descrizione");
    descrizione.width = 3000;
    descrizione.editable = true;
    // A longer pasted text is cut to what the field holds.
    descrizione.maxLength = 18;
    return {codice, descrizione};
}

} // namespace

GesTipiPac::GesTipiPac(QWidget *parent) : Schermata(QStringLiteral("GesTipiPac"), parent)
{
    setWindowTitle(QStringLiteral("TIPI PAC"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(forms::twipsToPixels(kLarghezza, this), forms::twipsToPixels(kAltezza, this));

    DataTpPac = new grid::DataGridModel(colonne(), this);
    DataTpPac->setAllowAddNew(true);
    DataTpPac->setBeforeDelete([this](int riga) { return primaDiEliminare(riga); });
    DataTpPac->setConflictHook(
        [this](int riga, grid::DataGridModel::RowConflict conflitto, bool cancellando, bool proprio) {
            return rigaDiUnAltro(riga, conflitto, cancellando, proprio);
        });
    DataTpPac->setErrorText([](int numero, const QString &testo) {
        return QStringLiteral("ERRORE: ") + QString::number(numero) + QLatin1Char('=') + testo;
    });
    TDBGrid1 = new grid::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(DataTpPac);
    TDBGrid1->setAllowDelete(true);
    // A kind the table refuses stays in its row as typed, to be corrected.
    TDBGrid1->setKeepRefusedEdit(true);
    // In the code column a character that is not a digit is turned into a null one; the
    // description takes what is typed.
    TDBGrid1->setKeyFilter([](int col, QChar c) { return col == 0 && !c.isDigit() ? QChar() : c; });
    // The grid ends at 3960 and the buttons run from 4020 to 4380, which leaves 60 above them and
    // 120 below.
    forms::placeTwips(*TDBGrid1, 0, 0, kLarghezza, kAltezza - 540);

    Command1[0] = new QPushButton(QStringLiteral("&USCITA"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1_0"));
    forms::placeTwips(*Command1[0], 120, kAltezza - 480, 1200, 360);
    impostaBottoneUscita(Command1[0]);
    // The cell being typed is written as every way out writes it: a refusal keeps the screen.
    connect(Command1[0], &QPushButton::clicked, this, &QDialog::accept);
    cmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdExcel->setToolTip(QStringLiteral("Esporta l'elenco"));
    forms::placeTwips(*cmdExcel, 1440, kAltezza - 480, 800, 360);
    connect(cmdExcel, &QPushButton::clicked, this, [this] {
        // The cell being typed is committed first, so that the export has it; if the commit is
        // refused, nothing is exported.
        if (!TDBGrid1->commitEdit()) return;
        EsportaExcel(*TDBGrid1, QStringLiteral("TipiPAC"));
    });

    // Cleared before the open, so it is 0 even when the table cannot be read.
    gDatiModificati = 0;
    try {
        DataTpPac->open({gDbDati,
                         QStringLiteral("SELECT * FROM TabTipiPac ORDER BY Codice"),
                         {},
                         {},
                         QStringLiteral("TabTipiPac"),
                         {QStringLiteral("Codice")}});
        // Reached only when open has not thrown; showEvent relies on it to close a screen without
        // its table.
        m_aperta = true;
    } catch (const vb::Error &) {
        forms::MsgBox(QStringLiteral("ERRORE IN APERTURA TABELLA 'TIPI PAC'"), forms::vbOKOnly);
    }
}

// Keeps the position for showEvent and pulls the left edge back when the dialog would pass the
// right edge of the screen. With a top of 0 the values are stored but neither adjusted nor
// applied.
void GesTipiPac::impostaPosizione(long plLeft, long plTop)
{
    m_plTop = plTop;
    m_plLeft = plLeft;
    if (m_plTop == 0) return;
    // The 120 added to the display width is taken off again on the next line. On a display of
    // 15360 twips the limit is 15480, and a dialog asked for at 12000 goes to 15480 - 4300 - 120 =
    // 11060, its right edge exactly at 15360.
    const long schermo = gLarghezzaSchermo > 0 ? long(gLarghezzaSchermo) : DisplayTwips().width() + 120;
    if (m_plLeft + kLarghezza > schermo) m_plLeft = schermo - kLarghezza - 120;
    impostaPiazzamento(Piazzamento::Libera);
}

void GesTipiPac::showEvent(QShowEvent *evento)
{
    // The base class goes first, so that the move below has the last word on the position.
    Schermata::showEvent(evento);
    if (m_plTop != 0) move(forms::twipsToPixels(m_plLeft, this), forms::twipsToPixels(m_plTop, this));
    // Without its table the screen has nothing to show.
    if (!m_aperta) QTimer::singleShot(0, this, &QDialog::reject);
}

QString GesTipiPac::nomeTipo(int riga) const
{
    const vb::Variant codice = DataTpPac->value(riga, 0);
    return QStringLiteral("IL TIPO PAC ") +
           (codice.isNull() || codice.isEmpty() ? QString() : codice.toString().trimmed());
}

// Returns true to go ahead over the other change and false to give way. A deleted kind leaves
// nothing to choose, so that case only informs; for a changed one No is the default button.
bool GesTipiPac::rigaDiUnAltro(int riga, grid::DataGridModel::RowConflict conflitto, bool cancellando,
                               bool proprio)
{
    // Asked with nothing held; the grid then shows the table as it is.
    if (conflitto == grid::DataGridModel::RowConflict::Deleted) {
        forms::MsgBox(nomeTipo(riga) + QStringLiteral(" E' STATO CANCELLATO") + DaUnAltroUtente(proprio) +
                          QChar(10) + QStringLiteral("MODIFICHE NON SALVATE"),
                      forms::vbOKOnly + forms::vbExclamation);
        return false;
    }
    return forms::MsgBox(nomeTipo(riga) + QStringLiteral(" E' STATO MODIFICATO") + DaUnAltroUtente(proprio) +
                             QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                             (cancellando ? QStringLiteral("CANCELLO COMUNQUE?")
                                          : QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA SCHEDA?")),
                         forms::vbYesNo + forms::vbExclamation + forms::vbDefaultButton2) == forms::vbYes;
}

// Returns true to let the grid go on with its deletion and false to keep the row. The kind is
// normally deleted here already, together with its plan rows when the user agreed; an error is
// shown and counts as a refusal.
bool GesTipiPac::primaDiEliminare(int riga)
{
    const vb::Variant codice = DataTpPac->value(riga, 0);
    const long tipo = codice.isNull() || codice.isEmpty() ? 0 : long(codice.toDouble());
    // A row with a blank or zero code has no kind to look for in MandatiPac, so the grid deletes
    // it without questions.
    if (tipo == 0) return true;
    const vb::Variant chiave = vb::Variant(double(tipo));
    // A function and not a stored answer, because it is asked twice: before the question, and
    // again inside the transaction, where another operator may have used the kind meanwhile.
    const auto usatoOra = [&] {
        return gDbDati
            .firstRow(QStringLiteral("SELECT 1 FROM MandatiPac WHERE PacTipo = ? LIMIT 1"), {chiave})
            .has_value();
    };
    // No is the default: a stray Enter must not delete every client's plan rows of the kind.
    const auto cancelloIPrelievi = [&] {
        const vb::Variant descrizione = DataTpPac->value(riga, 1);
        gRisposta = std::int16_t(forms::MsgBox(
            QStringLiteral("TIPOLOGIA CON PRELIEVI PERIODICI  '") +
                (descrizione.isNull() || descrizione.isEmpty() ? QString() : descrizione.toString()) +
                QStringLiteral("'\nCANCELLO I PRELIEVI DEI CLIENTI PER IL TIPO?"),
            forms::vbYesNo + forms::vbQuestion + forms::vbDefaultButton2, QStringLiteral("TIPO UTILIZZATO")));
        return gRisposta == forms::vbYes;
    };
    try {
        // From here on usato means that the user has agreed to lose the plan rows, since a No
        // leaves at once.
        bool usato = usatoOra();
        if (usato && !cancelloIPrelievi()) return false;
        // The kind (with its plan rows when the user said so) goes in one transaction with the checks:
        // still as read, and still unused unless its plan rows go too. The grid's own deletion then
        // finds the kind gone. Every question is asked with the transaction over.
        std::optional<RecordLetto> accettato; // the kind as met when the user chose to delete it anyway
        // Each pass is one attempt. It returns, or it gets a Yes and tries again with what was
        // agreed: usato set, or accettato holding the row as last seen.
        for (;;) {
            enum class Esito { Fatto, Cambiato, Usato } esito = Esito::Fatto;
            std::optional<RecordLetto> incontrato; // the kind as this transaction met it, when changed
            {
                // The inner block ends the transaction before the switch below asks anything. An
                // attempt that finds a change or a new use leaves it without a commit.
                dao::Transaction t(gDbDati);
                std::optional<grid::DataGridModel::RowConflict> conflitto;
                if (accettato) {
                    // After a Yes to a changed row the comparison is with the row the user
                    // accepted, not with the one the grid read, which would differ at every pass
                    // and bring the same question back without end. A further change is still
                    // caught.
                    RecordLetto::Controllo c = accettato->controlla(gDbDati);
                    if (c.stato == RecordLetto::Stato::Cancellato)
                        conflitto = grid::DataGridModel::RowConflict::Deleted;
                    else if (c.stato == RecordLetto::Stato::Cambiato)
                        conflitto = grid::DataGridModel::RowConflict::Changed;
                    incontrato = std::move(c.attuale);
                } else {
                    conflitto = DataTpPac->rowConflict(riga);
                    if (conflitto == grid::DataGridModel::RowConflict::Changed)
                        incontrato = RecordLetto::leggi(gDbDati, QStringLiteral("TabTipiPac"),
                                                        {QStringLiteral("Codice")}, {chiave});
                }
                // A kind already gone is what the deletion wanted; the plan rows the user let go still go.
                if (conflitto == grid::DataGridModel::RowConflict::Deleted) {
                    if (usato) {
                        const dao::ScritturaDichiarata lavoro("CancellaPrelieviDelTipo");
                        gDbDati.execute(QStringLiteral("DELETE FROM MandatiPac WHERE PacTipo = ?"), {chiave},
                                        true);
                        t.commit();
                    }
                    return true;
                }
                if (conflitto == grid::DataGridModel::RowConflict::Changed) {
                    // Tested before the use of the kind, so a row that is both changed and newly
                    // used is first asked about as changed, and as used on the next pass.
                    esito = Esito::Cambiato;
                } else if (!usato && usatoOra()) {
                    esito = Esito::Usato;
                } else {
                    if (usato) {
                        // Every client's plan rows of the kind, as they are: the user said so.
                        const dao::ScritturaDichiarata lavoro("CancellaPrelieviDelTipo");
                        gDbDati.execute(QStringLiteral("DELETE FROM MandatiPac WHERE PacTipo = ?"), {chiave},
                                        true);
                    }
                    // Last, after the plan rows, and under the same commit: either both deletions
                    // are stored or neither is.
                    gDbDati.execute(QStringLiteral("DELETE FROM TabTipiPac WHERE Codice = ?"), {chiave},
                                    true);
                    t.commit();
                }
            }
            switch (esito) {
            case Esito::Fatto:
                return true;
            case Esito::Usato:
                // Plan rows given the kind since the question: asked again, as for a used kind.
                usato = true;
                if (!cancelloIPrelievi()) {
                    // The user has stopped, but the table is no longer as the grid read it, so a
                    // refresh is asked for.
                    DataTpPac->refreshLater();
                    return false;
                }
                continue;
            case Esito::Cambiato:
                // With plan rows at stake a changed kind is not put to the user again: the Yes was
                // given for the kind as it was shown, which may now have another description. The
                // deletion stops and has to be started anew.
                if (usato) {
                    forms::MsgBox(nomeTipo(riga) + QStringLiteral(" E' STATO MODIFICATO") +
                                      DaUnAltroUtente(DataTpPac->ownChange(riga)) +
                                      QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                                      QStringLiteral("NON CANCELLATO"),
                                  forms::vbOKOnly + forms::vbExclamation);
                    DataTpPac->refreshLater();
                    return false;
                }
                if (!rigaDiUnAltro(riga, grid::DataGridModel::RowConflict::Changed, true,
                                   DataTpPac->ownChange(riga))) {
                    DataTpPac->refreshLater();
                    return false;
                }
                // The next pass compares with this version, the one the Yes was given for.
                accettato = std::move(incontrato);
                continue;
            }
        }
    } catch (const vb::Error &e) {
        forms::MsgBox(QStringLiteral("ERRORE: ") + QString::number(e.number()) + QLatin1Char('=') + e.text(),
                      forms::vbOKOnly);
        return false;
    }
}

} // namespace nivaro
