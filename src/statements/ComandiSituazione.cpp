/*
 * Attaches a helper object to a client situation screen and runs four of its menu commands: saving
 * a named snapshot, exporting the grid, opening the client's sheet and showing the printer
 * settings. Saving takes two steps: the menu entry opens a floating panel, and its confirm button
 * gathers the screen's boxes and grid and passes them to the snapshot writer. The screen's
 * saltaControllo flag is set as long as that panel is open. Whatever depends on a client reads him
 * from the screen, and the registration function at the end makes new screens build their own
 * helper.
 */
#include "statements/ComandiSituazione.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RigaCliente.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "reports/EsportaExcel.h"
#include "situation/SitCliente.h"
#include "situation/engine/FileSituazione.h"
#include "statements/engine/IstantaneaSituazione.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/FileCliente.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nivaro
{

namespace
{

void colloca(QWidget *w, double left, double top, double width, double height)
{
    forms::placeTwips(*w, left, top, width, height);
}

} // namespace

// The screen becomes the QObject parent, so it deletes this object and the reference to it stays
// usable. The object name set here is the key by which di() finds the helper.
ComandiSituazione::ComandiSituazione(SitCliente &schermo) : QObject(&schermo), m_schermo(schermo)
{
    setObjectName(QStringLiteral("ComandiSituazione"));
    costruisci();
    m_schermo.connettiVoce(m_schermo.Msc_Memo, [this] { Msc_Memo_Click(); });
    m_schermo.connettiVoce(m_schermo.Msc_Stampa[8], [this] { Msc_ExpExl_Click(); });
    m_schermo.connettiVoce(m_schermo.MuSchXls, [this] { MuSchXls_Click(); });
    m_schermo.connettiVoce(m_schermo.Mui_prt, [this] { Mui_prt_Click(); });
}

// Gives null when no helper is attached to the screen. The search stops at direct children, which
// is where the constructor puts it.
ComandiSituazione *ComandiSituazione::di(SitCliente &schermo)
{
    return schermo.findChild<ComandiSituazione *>(QStringLiteral("ComandiSituazione"),
                                                  Qt::FindDirectChildrenOnly);
}

void ComandiSituazione::costruisci()
{
    PannelloFlottante *p = m_schermo.pctMemo;
    p->colloca(3900, 2400, 3135, 1455);
    Label1 = new QLabel(QStringLiteral("Nome del file"), p);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    colloca(Label1, 120, 120, 2895, 255);
    p->impostaTitolo(Label1);
    Text1 = new QLineEdit(p);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(7);
    colloca(Text1, 945, 435, 1245, 315);
    CampoTesto *nome = CampoTesto::applica(Text1, Filtro::Maiuscole);
    nome->impostaInvioAvanza(false);
    nome->impostaAvvisoPieno(MessaggioNomeBreveCompleto());
    const std::array<QString, 2> testi{QStringLiteral("&CONFERMA"), QStringLiteral("&USCITA")};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(testi[std::size_t(i)], p);
        b->setObjectName(QStringLiteral("cmdMemo%1").arg(i));
        // In twips the first button spans 120 to 1500 and the second 1635 to 3015, which leaves
        // 120 free at the right of the 3135 wide panel, matching the left margin.
        colloca(b, i == 0 ? 120 : 1635, 870, 1380, 435);
        // Only the confirm button is connected here; the exit button's action is handed to the
        // panel below.
        if (i == 0) connect(b, &QPushButton::clicked, this, [this] { cmdMemo_Click(0); });
        cmdMemo[std::size_t(i)] = b;
    }
    SegnaSenzaControllo(cmdMemo[1]);
    p->impostaUscita(cmdMemo[1], [this] { cmdMemo_Click(1); });
}

void ComandiSituazione::Msc_Memo_Click()
{
    // The situation saved is the figures of the client the boxes show, or none.
    if (!m_schermo.clienteConfermato()) return;
    gCodCliente = m_schermo.clienteSchermo().codice;
    if (gCodCliente == 0) return;
    // Nothing to store: said before a name is typed in vain.
    if (GrigliaDaNonMemorizzare(m_schermo.situazione().griglia)) {
        forms::MsgBox(MessaggioNienteDaMemorizzare(TipoSituazione::Cliente), forms::vbOKOnly);
        return;
    }
    // Stays set until cmdMemo_Click closes the panel; a refused name leaves both the panel open
    // and the flag set.
    m_schermo.stato().saltaControllo = true;
    m_schermo.pctMemo->apri();
    Text1->setText(QStringLiteral(" "));
    Text1->setFocus();
    SelezionaTesto(Text1);
}

// Index 0 confirms and 1 leaves. Confirming with no client code skips the save and just closes the
// panel.
void ComandiSituazione::cmdMemo_Click(int indice)
{
    if (indice == 0 && m_schermo.clienteSchermo().codice > 0 && !MemorizzaSituazione()) {
        // The name typed is corrected, not typed again.
        Text1->setFocus();
        Text1->selectAll();
        return;
    }
    m_schermo.pctMemo->chiudi();
    m_schermo.stato().saltaControllo = false;
}

bool ComandiSituazione::MemorizzaSituazione()
{
    const StatoSituazione &sit = m_schermo.situazione();
    VideoSituazione v;
    v.titolo = m_schermo.windowTitle();
    // Starts from 1, so slot 0 keeps its default. The screen's Txt must reach at least as far as
    // v.txt.
    for (std::size_t i = 1; i < v.txt.size(); ++i)
        v.txt[i] = m_schermo.Txt[i]->text();
    v.marriage = m_schermo.chkMarry->isChecked();
    v.chiusi = m_schermo.CheckClose->isChecked();
    v.nettoLordo = m_schermo.Combo1->currentText();
    // The file names the client's record: it is never listed for another client given his code.
    // Only for the record the figures are of (the row the screen loaded him from, else the one it
    // took when it showed him), still under his code as the file is written.
    const ClienteSchermo &cliente = m_schermo.clienteSchermo();
    v.identita = m_schermo.rigaCliente(cliente.codice);
    if (v.identita <= 0) v.identita = cliente.identita;
    try {
        if (!ClienteAncoraLetto(gDbDati, cliente.codice, v.identita)) {
            forms::MsgBox(MessaggioClienteCancellato(gDbDati, cliente.codice, v.identita) + QChar(10) +
                              QStringLiteral("SITUAZIONE NON MEMORIZZATA"),
                          forms::vbExclamation);
            // True although nothing was written: another name would not bring the client's row
            // back, so the panel closes.
            return true;
        }
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbExclamation);
        // A database error may pass, so the panel stays open with the typed name for another try.
        return false;
    }
    RisultatoScrittura r;
    {
        // The inner block ends the hourglass before any message about the result appears.
        ClessidraAttiva clessidra;
        // The nivaro:: prefix is required: inside the class the plain name finds the member
        // without parameters, which hides the namespace function.
        r = nivaro::MemorizzaSituazione(gPathWorkOper, m_schermo.clienteSchermo().codice, sit.mDataAl,
                                        Text1->text(), v, sit.griglia);
    }
    switch (r.esito) {
    case EsitoFileSituazione::Scritto:
        // The snapshot exists even when some characters could not be written, so this is a warning
        // and the result is still success.
        if (r.nonScrivibili > 0) MostraAvviso(AvvisoCaratteriNonScritti(r.percorso, r.nonScrivibili));
        break;
    case EsitoFileSituazione::NienteDaMemorizzare:
        forms::MsgBox(MessaggioNienteDaMemorizzare(TipoSituazione::Cliente), forms::vbOKOnly);
        break;
    case EsitoFileSituazione::NomeNonValido:
        forms::MsgBox(QStringLiteral("NOME DEL FILE NON VALIDO: SOLO LETTERE, CIFRE, _ E -"),
                      forms::vbOKOnly + forms::vbExclamation);
        return false;
    case EsitoFileSituazione::ErroreScrittura:
        MostraAvviso(AvvisoScritturaFallita(r.percorso, r.errore));
        return false;
    }
    return true;
}

std::int32_t ComandiSituazione::clienteMostrato() const
{
    // The client of the grid on the screen, never the record another step left; a group has none.
    return m_schermo.situazione().vistaGruppo ? 0 : m_schermo.clienteSchermo().codice;
}

// Needs no confirmed client: a group's grid is exported too, with code 0 passed for the file name.
void ComandiSituazione::Msc_ExpExl_Click()
{
    ScriviEApriCsv(CartellaLavoro::Temp, NomeEsportazioneGriglia(clienteMostrato()),
                   RigheGriglia(m_schermo.situazione().griglia));
}

void ComandiSituazione::MuSchXls_Click()
{
    // The sheet named by the code is the client's only while he is the row the screen shows.
    if (!m_schermo.clienteConfermato() || clienteMostrato() <= 0) return;
    ApriFoglioCliente(m_schermo.clienteSchermo(), QStringLiteral("FOGLIO 'EXCEL' INESISTENTE"));
}

void ComandiSituazione::Mui_prt_Click()
{
    MostraModale(Schermo::frmPRT, &m_schermo);
}

void RegistraComandiSituazione()
{
    // The bare new does not leak, since the constructor makes the screen the owner.
    SitCliente::ImpostaEstensione(QStringLiteral("ComandiSituazione"),
                                  [](SitCliente &schermo) { new ComandiSituazione(schermo); });
}

} // namespace nivaro
