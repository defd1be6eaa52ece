/*
 * Builds a two-box code picker from a definition that supplies the table, its widths and the
 * functions opening and closing it. The constructor lays out the form, then opens the table;
 * typing reaches CaricaLista through the base classes, and the buttons end in premi. The result
 * leaves through gCodiceScelto, which the caller must read, since confirming and leaving both end
 * in accept.
 */
#include "clients/PickerCodici.h"

#include "common/Globali.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace nivaro
{

using clienti::ModoRicerca;

namespace
{

constexpr long kLarghezza = 5580, kAltezza = 5535;

} // namespace

// The base takes the name before the definition is moved into m_def, as bases are initialised
// first.
PickerCodici::PickerCodici(DefinizionePicker definizione, QWidget *parent)
    : ListaCodici(definizione.nome, parent), m_def(std::move(definizione))
{
    m_chiudiSenzaTabella = m_def.chiudiSenzaTabella;
    // The form comes first: loading hides buttons and sizes boxes that must already exist.
    costruisci();
    carica();
}

PickerCodici::~PickerCodici() = default;

void PickerCodici::costruisci()
{
    impostaFinestra(kLarghezza, kAltezza);
    setWindowTitle(m_def.titolo);
    coloraSfondo(this, QColor(255, 224, 192));
    Lcod = new QLabel(QStringLiteral("Codice"), this);
    Ldesc = new QLabel(QStringLiteral("Descrizione"), this);
    for (QLabel *l : {Lcod, Ldesc})
        forms::placeTwips(*l, 120, 180, 1500, 240);
    CodTab = casellaRicerca(this, QStringLiteral("CodTab"));
    DescTab = casellaRicerca(this, QStringLiteral("DescTab"));
    posaBottoni(this, {"&CONFERMA", "&X SELEZIONA", "&USCITA"}, {1500, 2820, 4140}, 60, 1260, nullptr);
    impostaBottoneUscita(cmdRt[2]);
    creaLista(this, kLarghezza - 360, kAltezza - 1140);
}

void PickerCodici::carica()
{
    iniziaCaricamento();
    for (QWidget *w : {static_cast<QWidget *>(Lcod), static_cast<QWidget *>(CodTab),
                       static_cast<QWidget *>(Ldesc), static_cast<QWidget *>(DescTab)})
        w->hide();
    clienti::LarghezzeTabella l;
    // On failure m_elenco stays empty and m_caricata false, which showEvent and CaricaLista test.
    if (!m_def.apri(l.maxRicercaDescrizione)) return;
    l.lenCodice = m_def.lenCodice;
    // Rows show at most 40 characters while the box accepts the full size: a description declared
    // as 60 gives 40 and 60.
    l.lenDescrizione = std::min(l.maxRicercaDescrizione, 40);
    impostaElenco(m_def.tabella, l, m_def.larghezzaCodice, m_def.fonte);
}

void PickerCodici::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    // Runs for accept and reject alike, even after apri failed, so chiudi must bear a table that
    // did not open.
    m_def.chiudi();
    ListaCodici::done(risultato);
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
    // After an error righe is empty, so the list is emptied instead of keeping rows of an earlier
    // search.
    mostraRighe(righe, true);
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
        // With no current row a single listed one is taken; with several, the code stays empty.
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

} // namespace nivaro
