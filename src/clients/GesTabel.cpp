/*
 * Switches one window between two panels, the search list in Picture1 and the row editor in
 * Picture2. premi looks up the code and either closes with it or fills the editor, keeping in
 * m_letto the row as it was read. conferma and elimina then reopen the shared gRsTabella through
 * apriSuCodice, write by way of ScriviComeLetto against m_letto, close the table and return
 * through tornaARicerca. Whoever opens gRsTabella for a save or a delete has to close it on each
 * way out, errors included.
 */
#include "clients/GesTabel.h"

#include "common/Globali.h"
#include "data/CodiceComeLetto.h"
#include "data/CodiciTabelle.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/TabelleCondivise.h"
#include "data/UsoCodici.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace nivaro
{

using clienti::ModoRicerca;

namespace
{

constexpr long kLarghezza = 5775, kAltezza = 5520;
const QColor kSfondoRicerca(255, 224, 192);
const QColor kSfondoModifica(192, 255, 192);

// Both panels start at the corner and cover the whole window, so one must be hidden when the other
// is shown.
QFrame *pannello(QWidget *genitore, const QColor &sfondo, const char *nome)
{
    auto *p = new QFrame(genitore);
    p->setObjectName(QLatin1String(nome));
    // Without this the frame would not paint the Window colour set in its palette.
    p->setAutoFillBackground(true);
    QPalette tavolozza = p->palette();
    tavolozza.setColor(QPalette::Window, sfondo);
    p->setPalette(tavolozza);
    p->setGeometry(0, 0, forms::twipsToPixels(kLarghezza, genitore),
                   forms::twipsToPixels(kAltezza, genitore));
    return p;
}

// The width of a box of `caratteri` fixed-pitch characters.
long larghezzaCasella(int caratteri)
{
    // For example, 30 characters give 30 * 120 + 120 = 3720 twips.
    return caratteri * 120L + 120L;
}

} // namespace

GesTabel::GesTabel(QWidget *parent) : ListaCodici(QStringLiteral("GesTabel"), parent)
{
    m_spaziRiga = true;
    m_testoSecondo = true;
    costruisci();
    carica();
}

GesTabel::~GesTabel() = default;

void GesTabel::costruisci()
{
    impostaFinestra(kLarghezza, kAltezza);
    setWindowTitle(QStringLiteral("GESTIONE XXX"));
    coloraSfondo(this, kSfondoRicerca);
    QFont bottoni(QStringLiteral("Arial"));
    bottoni.setPointSizeF(8.25);

    Picture1 = pannello(this, kSfondoRicerca, "Picture1");
    impostaPannelloRicerca(Picture1);
    Lcod = new QLabel(QStringLiteral("Codice"), Picture1);
    Ldesc = new QLabel(QStringLiteral("Descrizione"), Picture1);
    CodTab = casellaRicerca(Picture1, QStringLiteral("CodTab"));
    DescTab = casellaRicerca(Picture1, QStringLiteral("DescTab"));
    for (QLabel *l : {Lcod, Ldesc})
        forms::placeTwips(*l, 120, 180, 1500, 240);
    posaBottoni(Picture1, {"&CONFERMA", "&X SELEZIONA", "&USCITA"}, {1860, 3120, 4380}, 60, 1200, &bottoni);
    creaLista(Picture1, kLarghezza - 360, kAltezza - 1500);

    Picture2 = pannello(this, kSfondoModifica, "Picture2");
    Label1 = new QLabel(QStringLiteral("Codice"), Picture2);
    forms::placeTwips(*Label1, 240, 600, 1500, 240);
    Cod2 = casellaCodiceModifica(Picture2);
    Label2 = new QLabel(QStringLiteral("Descrizione"), Picture2);
    forms::placeTwips(*Label2, 240, 1440, 1500, 240);
    Des2 = new QLineEdit(Picture2);
    Des2->setObjectName(QStringLiteral("Des2"));
    Des2->setFont(carattereFisso());
    CmdT = posaBottoniModifica(Picture2, 2520, bottoni);
    connect(CmdT[0], &QPushButton::clicked, this, &GesTabel::conferma);
    connect(CmdT[1], &QPushButton::clicked, this, [this] {
        m_premuto = false;
        // Back to the list over typed work only when the user lets it go.
        if (!abbandonaDigitato()) return;
        // Going back from the editor withdraws the code and description that premi had put in the
        // globals.
        gCodiceScelto.clear();
        gDescrizioneScelta.clear();
        tornaARicerca();
    });
    connect(CmdT[2], &QPushButton::clicked, this, &GesTabel::elimina);
    Picture2->installEventFilter(this);
    // A QFrame takes no focus by default; with this policy the setFocus in premi reaches it, and
    // eventFilter can react.
    Picture2->setFocusPolicy(Qt::StrongFocus);
    Des2->installEventFilter(this);
}

void GesTabel::carica()
{
    // The title drops the first three characters of the table name: ABCDEF would show as DEF.
    setWindowTitle(QStringLiteral("GESTIONE ") + gNomeTabella.mid(3));
    iniziaCaricamento();
    cmdRt[2]->show();
    Picture1->show();
    Picture2->hide();

    QString tabella;
    try {
        // The table name comes from a global, so it is checked before anything is opened with it.
        // A refusal throws, and loading ends with gModoTabella at 99.
        tabella = TabellaCodiciAmmessa(gNomeTabella);
    } catch (const dao::Error &e) {
        mostraErrore(QStringLiteral("ERRORE IN APERTURA TABELLA ") + gNomeTabella, e);
        gModoTabella = 99;
        return;
    }
    ApriTabella(1);
    // ApriTabella reports failure as 0, which callers of this screen expect as 99. Returning here
    // also skips impostaElenco.
    if (gModoTabella == 0) {
        gModoTabella = 99;
        return;
    }
    // Fields are taken by position, 0 for the code and 1 for the description, so tables with
    // different column names can share this screen. RecordLetto needs the code column by name,
    // hence the copy.
    m_colonnaCodice = gRsTabella.fieldInfo(0).name;
    const clienti::LarghezzeTabella l =
        clienti::Larghezze(gRsTabella.fieldInfo(0).size, gRsTabella.fieldInfo(1).size);
    Des2->setMaxLength(l.lenDescrizione);
    forms::placeTwips(*Cod2, 240, 870, larghezzaCasella(l.lenCodice), 330);
    forms::placeTwips(*Des2, 240, 1710, larghezzaCasella(l.lenDescrizione), 330);
    impostaElenco(tabella, l, larghezzaCasella(l.lenCodice));
}

void GesTabel::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    ChiudiTabella();
    ListaCodici::done(risultato);
}

void GesTabel::CaricaLista(const QString &testo, ModoRicerca modo)
{
    if (!m_elenco) return;
    QStringList righe;
    // The lambda assigns the whole of righe, so reading again after an error replaces the rows and
    // does not append to them.
    const bool letta = ApriConRiprova(QStringLiteral("ERRORE IN APERTURA TABELLA ") + gNomeTabella, [&] {
        righe = m_elenco->CaricaLista(gDbDati, testo, modo, MostraAvviso);
    });
    mostraRighe(righe, letta);
}

void GesTabel::premi(int indice)
{
    m_premuto = true;
    // When CodTab is hidden the search is by description, and the typed text is no code. Only
    // trailing blanks are cut; leading ones stay part of the code.
    gCodiceScelto = CodTab->isHidden() ? QString() : vb::RTrim(CodTab->text());
    gDescrizioneScelta.clear();
    if (indice == 2) {
        accept();
        return;
    }
    // This caption means search mode, where confirm and select alike only move to the list. In
    // list mode confirm closes the screen with the code, and select opens the edit panel.
    if (cmdRt[1]->text() == QStringLiteral("&X SELEZIONA")) {
        Lista->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (Lista->count() > 0 && !vb::Trim(Lista->item(0)->text()).isEmpty())
        gCodiceScelto = clienti::CodiceDellaRiga(Lista->item(0)->text(), modo(), m_elenco->larghezze());
    CercaCodice(gCodiceScelto, 1);
    // CercaCodice answers through gModoTabella, 1 meaning found. The answer is kept because it is
    // needed again after the table is closed; a code not found is no error, and opens the panel
    // for a new row.
    const bool trovato = gModoTabella == 1;
    if (trovato) {
        gCodiceScelto = gCodiceTrovato;
        gDescrizioneScelta = vb::Trim(gDescrizioneTrovata).isEmpty() ? QString() : gDescrizioneTrovata;
    }
    ChiudiTabella();
    if (indice == 0) {
        accept();
        return;
    }
    // The row the panel shows, as its save and delete expect to find it; a row that cannot be
    // read again is saved unchecked.
    m_letto = {};
    if (m_elenco && !m_colonnaCodice.isEmpty()) {
        const QString tabella = m_elenco->tabella();
        const QStringList colonne{m_colonnaCodice};
        // A found row is read whole; a code not found is recorded as missing, which differs from
        // the empty m_letto that is saved unchecked.
        if (trovato)
            vb::ResumeNext([&] {
                m_letto = RecordLetto::leggi(gDbDati, tabella, colonne, {dao::Value(gCodiceScelto)});
            });
        else
            m_letto = RecordLetto::mancante(tabella, colonne, {dao::Value(gCodiceScelto)});
    }
    Picture1->hide();
    Cod2->setText(gCodiceScelto);
    Des2->setText(gDescrizioneScelta);
    Picture2->show();
    // Focus on the frame is passed on by eventFilter, which sets the delete button's visibility
    // and moves to Des2.
    Picture2->setFocus(Qt::OtherFocusReason); // The panel as the row filled it is the record, not work.
    recordCaricato();
}

void GesTabel::tornaARicerca()
{
    // Saved, deleted or let go: the panel's boxes hold nothing to ask about.
    confermaDigitato();
    Picture2->hide();
    Picture1->show();
    casellaVisibile()->setFocus(Qt::OtherFocusReason);
}

// Opens the table and looks for Cod2's code on the primary index. On true the table is open and
// the caller must close it; on false it is already closed or never opened, the lookup error has
// been shown, and trovato is not to be used.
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

// Adds or changes the row under Cod2's code. The globals are cleared first, so a save does not
// count as a choice; the panel is emptied and left only when the row was written.
void GesTabel::conferma()
{
    m_premuto = false;
    gCodiceScelto.clear();
    gDescrizioneScelta.clear();
    bool trovato = false;
    if (!apriSuCodice(trovato)) return;
    const QString codice = Cod2->text();
    const QString descrizione = Des2->text();
    EsitoComeLetto esito = EsitoComeLetto::NonScritto;
    try {
        esito = ScriviComeLetto(
            gDbDati, m_letto,
            {QStringLiteral("IL CODICE ") + vb::Trim(codice),
             QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"),
             QStringLiteral("MODIFICHE NON SALVATE")},
            [&] {
                // Looked up again at the moment of writing: the row may have appeared or gone
                // since the first lookup, and this decides between adding and editing.
                gRsTabella.seek(QStringLiteral("="), codice);
                if (gRsTabella.noMatch())
                    gRsTabella.addNew();
                else
                    gRsTabella.edit();
                gRsTabella.setField(0, codice);
                gRsTabella.setField(1, descrizione);
                gRsTabella.update();
            },
            MostraAvviso);
    } catch (const dao::Error &e) {
        // Drops an addNew or edit left halfway before the table is closed. The error may have come
        // when none was pending, and cancelling then fails too, so that failure is ignored.
        vb::ResumeNext([] { gRsTabella.cancelUpdate(); });
        ChiudiTabella();
        // The row and the panel stay as they were: the user may correct the description or leave.
        mostraErrore(QStringLiteral("IMPOSSIBILE SALVARE IL CODICE ") + codice, e);
        return;
    }
    ChiudiTabella();
    // Not written over: the panel keeps what the user typed.
    if (esito == EsitoComeLetto::NonScritto) return;
    m_letto = {};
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
    // The second button, No, is the default, so pressing Enter without reading deletes nothing.
    const int domanda = vb::vbExclamation + vb::vbYesNo + vb::vbDefaultButton2;
    try {
        // A code that was never saved has nothing to delete: no question is asked, and the panel
        // is simply emptied and left.
        if (trovato) {
            gRisposta = std::int16_t(
                MostraAvviso({QStringLiteral("Elimino il codice ") + Cod2->text() + QStringLiteral(" ?"),
                              domanda, QStringLiteral("ELIMINAZIONE RECORD")}));
            if (gRisposta == vb::vbYes) {
                // A code still used by other rows needs a second yes. Its answer replaces the
                // first in gRisposta, so the test below covers both; with 0 uses the first yes
                // stands.
                const long long usi = RigheConCodice(gDbDati, m_elenco->tabella(), Cod2->text());
                if (usi > 0)
                    gRisposta = std::int16_t(MostraAvviso(
                        {QStringLiteral("Il codice ") + Cod2->text() + QStringLiteral(" è usato da ") +
                             QString::number(usi) + QStringLiteral(" righe: elimino comunque ?"),
                         domanda, QStringLiteral("ELIMINAZIONE RECORD")}));
            }
            // The questions waited for the user: the row is deleted only as the panel showed it.
            if (gRisposta == vb::vbYes)
                ScriviComeLetto(
                    gDbDati, m_letto,
                    {QStringLiteral("IL CODICE ") + vb::Trim(Cod2->text()),
                     QStringLiteral("ELIMINO COMUNQUE IL CODICE?"), QString()},
                    [&] {
                        gRsTabella.seek(QStringLiteral("="), Cod2->text());
                        // A row that has gone in the meantime is left at that, since remove needs
                        // a current record.
                        if (!gRsTabella.noMatch()) gRsTabella.remove();
                    },
                    MostraAvviso);
        }
    } catch (const dao::Error &e) {
        ChiudiTabella();
        mostraErrore(QStringLiteral("IMPOSSIBILE ELIMINARE IL CODICE ") + Cod2->text(), e);
        return;
    }
    ChiudiTabella();
    m_letto = {};
    Cod2->clear();
    Des2->clear();
    tornaARicerca();
}

bool GesTabel::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (fuocoSpostato(evento) > 0) {
        if (oggetto == Des2) SelezionaTesto(Des2);
        if (oggetto == Picture2) {
            // Deleting is offered only when m_scopo is 1. The button is set on each entry to the
            // panel, before focus goes on to Des2.
            CmdT[2]->setVisible(m_scopo == 1);
            Des2->setFocus(Qt::OtherFocusReason);
        }
    }
    return ListaCodici::eventFilter(oggetto, evento);
}

} // namespace nivaro
