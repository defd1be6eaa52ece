/*
 * Dialog that enters, changes or deletes one movement, with one pair of buttons for the real
 * movements table and another for the simulated ones. It opens on what the caller left in the
 * globals (movement number, client, mandate, product) and fills m_modulo, from which the boxes are
 * shown. A button press reads the boxes back into m_modulo, lets ScritturaMovimento do the
 * database work, then shows the result and either closes or returns to a box. On closing,
 * gNumMovimento and gDatiModificati carry the outcome back to the caller.
 */
#include "movements/AggMovCl.h"

#include "common/Date.h"
#include "common/Formati.h"
#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RicercheBrevi.h"
#include "data/TabelleMovimento.h"
#include "movements/engine/ScritturaMovimento.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace nivaro
{

using movimenti::Variante;

// The working table's name is copied from the global here, so the opening check, the load and the
// buttons all use the same table even if gTabMovTemp changes while the dialog is up.
AggMovCl::AggMovCl(QWidget *parent)
    : MascheraMovimento(QStringLiteral("AggMovCl"), Variante::Inserimento, parent), m_tabella(gTabMovTemp)
{
    costruisci();
    impostaPiazzamento(Piazzamento::Centrata);
    gDatiModificati = 0;
    m_archivioAperto = ApriMovimentiSimulati();
    // Without the working table the boxes stay unfilled; showEvent sees the same flag and rejects
    // the dialog.
    if (!m_archivioAperto) return;
    ImpostaTipiCampo({2, 4, 5, 10, 14, 15});
    // The modality box is locked, drawn in the lookup colour all the same.
    QPalette giallo = Txt[6]->palette();
    // Set without a colour group, the colour also applies to the disabled state, which the box
    // enters just below.
    giallo.setColor(QPalette::Base, gColoreFocus);
    Txt[6]->setPalette(giallo);
    Txt[6]->setEnabled(false);
    Txt[3]->setEnabled(false);
    pulisciCaselle(true);
    // Opened from a mandate, only the real buttons are offered; otherwise both groups show.
    fraSimulati->setVisible(!gDaMandato);
    m_occupato = true;
    // The product box opens only when a mandate without product is picked.
    m_modulo.prodottoAperto = false;
    CaricaMovimento();
    m_occupato = false;
    // Has to follow the load, so that the values just filled in do not count as typed by the user.
    fissaCaselle();
}

AggMovCl::~AggMovCl() = default;

void AggMovCl::costruisci()
{
    // CustomizeWindowHint with only the title hint leaves the title bar without a close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    impostaBordoSchermata(Bordo::Singolo);
    setFixedSize(forms::twipsToPixels(6870, this), forms::twipsToPixels(6030, this));
    setWindowTitle(QStringLiteral("GESTIONE MOVIMENTI"));
    costruisciCaselle(5350 + 200);
    fraReali = new QGroupBox(QStringLiteral("REALI"), this);
    forms::placeTwips(*fraReali, 60, 5350, 2700, 620);
    fraSimulati = new QGroupBox(QStringLiteral("SIMULATI"), this);
    forms::placeTwips(*fraSimulati, 2850, 5350, 2700, 620);
    // The index is both the slot in CmdI and the case premuto runs: 2 and 4 act on real movements,
    // 1 and 3 on simulated ones, 0 exits. Positions are relative to the parent, hence the
    // different height for the exit button.
    const struct {
        int indice;
        const char *testo;
        QWidget *pannello;
        long x;
    } bottoni[] = {{2, "&CONFERMA ", fraReali, 100},
                   {4, "&ELIMINA", fraReali, 1380},
                   {1, "C&ONFERMA", fraSimulati, 100},
                   {3, "E&LIMINA ", fraSimulati, 1380},
                   {0, "&USCITA", this, 5650}};
    for (const auto &b : bottoni) {
        auto *p = new QPushButton(QString::fromLatin1(b.testo), b.pannello);
        p->setObjectName(QStringLiteral("CmdI%1").arg(b.indice));
        forms::placeTwips(*p, b.x, b.pannello == this ? 5460 : 200, 1200, 360);
        // Captured by value: the click comes after this function has returned, when the local
        // table no longer exists.
        const int indice = b.indice;
        connect(p, &QPushButton::clicked, this, [this, indice] { premuto(indice); });
        CmdI[std::size_t(b.indice)] = p;
    }
    impostaBottoneUscita(CmdI[0]);

    // After the boxes, the buttons.
    QWidget *prima = Txt[17];
    // Each call links just one pair, so prima must advance: box 17, then buttons 2, 4, 1, 3 and 0.
    for (int i : {2, 4, 1, 3, 0}) {
        setTabOrder(prima, CmdI[std::size_t(i)]);
        prima = CmdI[std::size_t(i)];
    }
}

// Only a trial: the table is opened, its index selected and the recordset closed again. A failure
// offers Retry, which loops, or Cancel, which returns false.
bool AggMovCl::ApriMovimentiSimulati()
{
    for (;;) {
        try {
            dao::Recordset rs =
                gDbWork.openRecordset(TabellaLavoroAmmessa(m_tabella), dao::RecordsetType::Table);
            rs.setIndex(QStringLiteral("primaria"));
            rs.close();
            return true;
        } catch (const vb::Error &e) {
            gMessaggio = QStringLiteral("ERRORE IN APERTURA ARCHIVIO MOVIMENTI SIMULATI");
            gRisposta =
                std::int16_t(MostraAvviso({e.text(), vb::vbRetryCancel + vb::vbExclamation, gMessaggio}));
            if (gRisposta != vb::vbRetry) return false;
        }
    }
}

// Fills the form in layers: first the globals, then the mandate and product data, and last the
// stored movement, if there is one. Number 0 means a new movement, and only then can the number
// and the mandate be edited.
void AggMovCl::CaricaMovimento()
{
    m_prefisso = gDaMandato ? QStringLiteral("MOVIMENTI REALI") : QStringLiteral("MOVIMENTI SIMULATI");
    const bool nuovo = gNumMovimento == 0;
    Txt[1]->setEnabled(nuovo);
    Txt[2]->setEnabled(nuovo);
    movimenti::ModuloMovimento &m = m_modulo;
    m.numMovimento = gNumMovimento;
    // Emptied first, so that it holds a row only when a real one is found below.
    m.letto = {};
    m.txt[1] = QString::number(gNumMovimento);
    m.txt[2] = gCodMandato.trimmed().isEmpty() ? QStringLiteral(" ") : gCodMandato.trimmed();
    // Caught separately, so a failed header read is reported and the rest still loads.
    try {
        LeggiTestataCliente(gCodCliente);
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
    m.txt[3] = gCliRagsoc.text().trimmed();
    m.codCliente = gCodCliente;
    m.txt[4] = gCodProdotto.isEmpty() ? QStringLiteral(" ") : gCodProdotto;
    setWindowTitle(m_prefisso + QStringLiteral(" - INSERIMENTO"));
    try {
        // The mandate the screen opens on, as read now: the movement is written under this row.
        if (!m.txt[2].trimmed().isEmpty()) m.LeggiMandato();
        m.merDes = CalcolaDescrizioneProdotto(gDbDati, m.txt[4].trimmed());
        m.TipoCategoria();
        if (gNumMovimento != 0) {
            std::optional<movimenti::Movimento> mov =
                movimenti::LeggiMovimentoCodice(gDbWork, TabellaLavoroAmmessa(m_tabella), gNumMovimento);
            // A real movement the archive lacks is shown from the movements table, so that the
            // real buttons act on what the user sees.
            if (!mov && movimenti::CodiceReale(gNumMovimento))
                mov = movimenti::LeggiMovimentoCodice(gDbDati, TabellaMovimentiAmmessa(gTabMovimenti),
                                                      gNumMovimento);
            // If no row was found, the title stays INSERIMENTO and the boxes show what the globals
            // gave.
            if (mov) {
                setWindowTitle(m_prefisso + QStringLiteral(" - VARIAZIONE"));
                m_controlli.CaricaInserimento(*mov);
                // The real row the confirmation would write over, when there is one.
                RecordLetto reale = RecordLetto::leggi(gDbDati, TabellaMovimentiAmmessa(gTabMovimenti),
                                                       {QStringLiteral("MovCodice")},
                                                       {dao::Value(static_cast<long long>(gNumMovimento))});
                if (reale.trovato()) m.letto = reale;
            }
        }
    } catch (const vb::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
    // Outside the try: after an error the boxes still show whatever was filled before it.
    mostra();
}

void AggMovCl::showEvent(QShowEvent *evento)
{
    // Restored, shown again or back in front, it goes on where the user was.
    const bool ripresa = aperta();
    // aperta() is read before this call so that it tells of an earlier showing, not of this one.
    Schermata::showEvent(evento);
    if (ripresa) return;
    if (!m_archivioAperto) {
        // Deferred to the event loop, so the dialog is not closed in the middle of its own show
        // event.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    // With a stored movement boxes 1 and 2 are locked and box 3 is disabled, so entry starts at
    // box 5.
    vaiA(Txt[1]->isEnabled() ? 1 : 5);
}

// Leaving box 4 (the product) or box 8 recalculates, leaving box 7 does not.
bool AggMovCl::ricalcolaAllUscita(int indice) const
{
    // A changed day alone does not move the index: the month and the year do.
    return indice == 4 || (indice >= 8 && indice <= movimenti::ModuloMovimento::kCaselle);
}

void AggMovCl::premuto(int indice)
{
    // The check of the box left for this button runs first; a fault there stops the button.
    const int errori = m_errori;
    // Delivers the pending events; a higher m_errori afterwards means a check failed, and a hidden
    // dialog means it was closed meanwhile.
    QApplication::processEvents();
    if (m_errori != errori || !isVisible()) return;
    gInRicerca = true;
    gParametro = 0;
    // Must come before the write, which works on m_modulo and not on the widgets.
    leggi();
    movimenti::ArchiviMovimenti archivi{gDbDati, gDbWork, gTabMovimenti, m_tabella};
    movimenti::ContestoScrittura contesto;
    contesto.codCliente = gCodCliente;
    contesto.limiti = m_controlli.limiti();
    contesto.dataAl = gDataAl;
    contesto.codProdotto = gCodProdotto;
    movimenti::EsitoScrittura esito;
    try {
        movimenti::ScritturaMovimento scrittura(m_modulo, archivi, contesto, MostraAvviso);
        switch (indice) {
        case 1:
            esito = scrittura.ConfermaSimulati();
            break;
        case 2:
            esito = scrittura.ConfermaReali();
            break;
        case 3:
            esito = scrittura.EliminaSimulati();
            break;
        case 4:
            esito = scrittura.EliminaReali();
            break;
        default:
            esito = scrittura.Uscita();
            break;
        }
    } catch (const vb::Error &e) {
        esito.avviso = Avviso{e.text(), vb::vbOKOnly + vb::vbCritical, TitoloErrore()};
    }
    // Reached after a caught error too, so the flag does not stay raised.
    gInRicerca = false;
    // Never lowered here: a write by an earlier press still counts when the user later just exits.
    if (esito.modificato) m_modificato = true;
    mostra();
    if (esito.avviso) MostraAvviso(*esito.avviso);
    if (esito.passo == movimenti::Passo::Chiudi) {
        // Stored or deleted: nothing is left to confirm. The exit asks about what is typed.
        if (indice != 0) fissaCaselle();
        gNumMovimento = esito.codice;
        gDatiModificati = m_modificato || m_prezziScritti ? 1 : 0;
        QApplication::processEvents();
        accept();
        return;
    }
    // The dialog stays open and the focus goes to the box the outcome names.
    vaiA(esito.fuoco);
}

} // namespace nivaro
