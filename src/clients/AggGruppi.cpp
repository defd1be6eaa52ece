/*
 * Edits one row of TabGruppi at a time together with its colour row, which lives in a second
 * table, ColoriGrp. MostraRiga loads a known code, codiceLasciato prepares an unknown one for
 * insertion, and conferma or elimina ends the edit through tornaAlCodice. Both ways in set
 * m_coloreMostrato, m_coloreNuovo and m_coloreLetto, from which conferma decides whether the
 * colour is written and whether its row has changed meanwhile. The colour work depends on
 * gApertoColoriGrp: with the colours table closed a group is still saved, without its colour.
 */
#include "clients/AggGruppi.h"

#include "clients/engine/Gruppi.h"
#include "common/DaAltri.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RigheGruppo.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PassaggioTabella.h"
#include "ui/ScegliColore.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace nivaro
{

namespace
{

const QString kCampione = QStringLiteral("Colore del gruppo");

// The colour row met by a save is not the one the editor showed: the save's transaction is given up.
struct ColoreCambiato {
    // The row as it stands now: conferma takes it as its new reference when the user chooses to
    // save anyway.
    RecordLetto attuale;
    bool proprio = false;
    bool sostituito = false; // the colour read is gone (another perhaps made since): not written over
};

} // namespace

AggGruppi::AggGruppi(QWidget *parent) : EditorTabella(QStringLiteral("AggGruppi"), parent)
{
    impostaTastiPasso(true);
    costruisciConColore({.larghezza = 5130,
                         .altezza = 2250,
                         .codice = 360,
                         .lunghezzaCodice = 1,
                         .descrizione = 3720,
                         .lunghezzaDescrizione = 30,
                         .colore = 2400,
                         .yBottoni = 1410,
                         .xUscita = 3780,
                         .xAnnulla = 1620,
                         .xMuoviti = 2940});
    impostaTitoli(QStringLiteral("GESTIONE DEI GRUPPI CATEGORIE"),
                  QStringLiteral("INSERIMENTO GRUPPI CATEGORIE"),
                  QStringLiteral("VARIAZIONE GRUPPI CATEGORIE"));
    setWindowTitle(QStringLiteral("VARIAZIONE GRUPPI CATEGORIE"));
    // Opened before the editor starts, because the methods below test gApertoColoriGrp before they
    // touch gRsColoriGrp.
    ApriColoriGrp();
    gNomeTabella = QStringLiteral("TabGruppi");
    if (!ApriTabella(gDbDati, QStringLiteral("TabGruppi"),
                     QStringLiteral("ERRORE IN APERTURA TABELLA 'GRUPPI'")))
        Btxt[2]->hide();
    Btxt[2]->clear();
    avvia();
    PulisciCampi();
}

AggGruppi::~AggGruppi() = default;

void AggGruppi::PulisciCampi()
{
    // An emptied box holds one space rather than an empty text, so a test for blank has to trim
    // first, as conferma does.
    Btxt[1]->setText(QStringLiteral(" "));
    Btxt[2]->setText(QStringLiteral(" "));
}

void AggGruppi::MostraRiga()
{
    PulisciCampi();
    Cod1->setText(m_rs.field(QStringLiteral("GrpCodice")).toString());
    Btxt[1]->setText(vb::Trim(m_rs.field(QStringLiteral("GrpDescrizione")).toString()));
    statoVariazione();
    Btxt[2]->setText(kCampione);
    // Reset ahead of the early return and of the reads that can fail, so that nothing of the group
    // shown before is left for conferma to compare with.
    m_coloreLetto = {};
    m_coloreMostrato = 0;
    m_coloreNuovo = false;
    if (!gApertoColoriGrp) return;
    try {
        gRsColoriGrp.seek(QStringLiteral("="), Cod1->text());
        // A group without a colour row shows colour 0.
        impostaColore(gRsColoriGrp.noMatch() ? 0 : gRsColoriGrp.field(QStringLiteral("ColRgb")).toLong());
        // This is the reference conferma compares with: if it shows 255 and m_colore is still 255,
        // the colour counts as untouched.
        m_coloreMostrato = m_colore;
        leggiColore(Cod1->text());
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
}

void AggGruppi::leggiColore(const QString &codice)
{
    // Keeps the row as read under its ColGrp key, so that conferma can ask through controlla
    // whether it has changed since.
    m_coloreLetto = RecordLetto::leggi(gDbDati, QStringLiteral("ColoriGrp"), {QStringLiteral("ColGrp")},
                                       {dao::Value(codice)});
}

void AggGruppi::done(int risultato)
{
    // A refused close must come out before the shared recordset is released, since the editor
    // stays open and still needs it.
    if (!chiusuraConsentita()) return;
    if (gApertoColoriGrp) {
        vb::ResumeNext([] { gRsColoriGrp.close(); });
        // The recordset is global: it is replaced by an empty one and the flag lowered together,
        // so that code testing the flag does not use a closed table.
        gRsColoriGrp = dao::Recordset();
        gApertoColoriGrp = false;
    }
    EditorTabella::done(risultato);
}

void AggGruppi::codiceLasciato()
{
    if (!LasciaCodice(QStringLiteral("INDICARE UN GRUPPO"), QStringLiteral("GRUPPO INESISTENTE: INSERISCI")))
        return;
    const QString codice = vb::Trim(Cod1->text());
    // Reserved codes are turned away before the insertion state is set, so conferma is not offered
    // a new group under such a code.
    if (clienti::CodiceGruppoRiservato(codice)) {
        MostraAvviso({clienti::MessaggioGruppoRiservato(codice), vb::vbOKOnly,
                      TitoloDomanda(QStringLiteral(" -INSERIMENTO"))});
        riprendiCodice();
        return;
    }
    Btxt[2]->setText(kCampione);
    impostaColore(0);
    // A new group takes the colour shown over a row its code may have left behind, checked as it
    // stands now.
    m_coloreMostrato = 0;
    // Emptied before the read, so that if the read fails the snapshot of the previous group is not
    // the one checked at the save.
    m_coloreLetto = {};
    if (gApertoColoriGrp) vb::ResumeNext([&] { leggiColore(Cod1->text()); });
    // Makes conferma write the colour even when it is still the 0 set above, which a comparison
    // with m_coloreMostrato alone would take for untouched.
    m_coloreNuovo = true;
    statoInserimento();
    Btxt[1]->clear();
}

void AggGruppi::ricerca()
{
    m_ricerca = true;
    // -1 stands for the code box: from another box the lookup does nothing.
    if (m_passo.CampoCorrente == -1) {
        PassaggioTabella passaggio;
        passaggio.codice = vb::Trim(Cod1->text());
        gNomeTabella = QStringLiteral("TabGruppi");
        try {
            ApriTabellaCodici(passaggio, this, Schermo::GesGruppi);
        } catch (const dao::Error &e) {
            MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        }
        // Closed with nothing picked, the list leaves the boxes as the user typed them.
        if (!vb::Trim(passaggio.codiceScelto).isEmpty()) {
            Cod1->setText(passaggio.codiceScelto);
            Btxt[1]->setText(passaggio.descrizioneScelta);
        }
    }
    m_ricerca = false;
}

void AggGruppi::apriColore()
{
    // Without a code there is no group to colour, and without the open table the choice could not
    // be saved.
    if (vb::Trim(Cod1->text()).isEmpty() || !gApertoColoriGrp) return;
    const QString scelto = ScegliColore(this);
    // A blank answer keeps the present colour, while the text "0" is a real choice and sets it.
    if (!vb::Trim(scelto).isEmpty()) impostaColore(scelto.toLongLong());
}

void AggGruppi::conferma()
{
    const QString codice = Cod1->text();
    // A blank description is stored as a single space, not as an empty text.
    const QString descrizione = vb::Trim(Btxt[1]->text()).isEmpty() ? QStringLiteral(" ") : Btxt[1]->text();
    // Each round is one attempt at the save. It is repeated after the user agrees to go over a
    // changed colour row; a success leaves by the break, and the other outcomes return with the
    // editor still on the group.
    for (;;) {
        // A colour the user left as shown is not written back over another operator's.
        const bool conColore =
            gApertoColoriGrp && (m_colore != m_coloreMostrato || m_coloreNuovo || !m_coloreLetto.trovato());
        try {
            if (!salvaComeLetto(codice, [&] {
                    if (conColore) {
                        // Checked inside the save itself, so that the test and the write belong to
                        // the same attempt. The exception carries the outcome out to where a
                        // question can be put to the user.
                        RecordLetto::Controllo c = m_coloreLetto.controlla(gDbDati);
                        if (c.stato != RecordLetto::Stato::Invariato)
                            throw ColoreCambiato{std::move(c.attuale), c.proprio,
                                                 c.stato == RecordLetto::Stato::Cancellato};
                    }
                    // An empty optional tells SalvaGruppo that no colour is being handed over.
                    clienti::SalvaGruppo(gDbDati, codice, descrizione,
                                         conColore ? std::optional<long long>(m_colore) : std::nullopt);
                }))
                return;
        } catch (const ColoreCambiato &cambiato) {
            // The transaction is over: asked with nothing held.
            if (cambiato.sostituito) {
                m_premuto = false;
                MostraAvviso({QStringLiteral("IL COLORE DEL GRUPPO ") + vb::Trim(codice) +
                                  QStringLiteral(" E' STATO CANCELLATO") + DaUnAltroUtente(cambiato.proprio) +
                                  QChar(10) + QStringLiteral("MODIFICHE NON SALVATE"),
                              vb::vbOKOnly + vb::vbExclamation, TitoloErrore()});
                return;
            }
            if (MostraAvviso({QStringLiteral("IL COLORE DEL GRUPPO ") + vb::Trim(codice) +
                                  QStringLiteral(" E' STATO MODIFICATO") + DaUnAltroUtente(cambiato.proprio) +
                                  QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                                  QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"),
                              vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2, TitoloErrore()}) !=
                vb::vbYes) {
                m_premuto = false;
                return;
            }
            // The row just met becomes the reference, so the next round passes the check unless
            // the row has changed yet again.
            m_coloreLetto = cambiato.attuale;
            continue;
        } catch (const dao::Error &e) {
            m_premuto = false;
            MostraAvviso({QStringLiteral("IMPOSSIBILE SALVARE IL GRUPPO ") + codice + QChar(10) +
                              QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                          vb::vbExclamation, TitoloErrore()});
            return;
        }
        break;
    }
    tornaAlCodice(true);
}

void AggGruppi::elimina()
{
    if (!EliminaCodice(m_rs, QStringLiteral("TabGruppi"), Cod1->text(),
                       QStringLiteral("CONFERMI LA CANCELLAZIONE DEL GRUPPO"),
                       QStringLiteral("IL GRUPPO È USATO DA "),
                       QStringLiteral(" PRODOTTI: CANCELLO COMUNQUE?"),
                       [&] { LiberaRigheGruppo(gDbDati, Cod1->text()); })) {
        // A refused or failed deletion leaves the group on screen, with the pressed-button mark
        // lowered so that the boxes respond again.
        m_premuto = false;
        return;
    }
    tornaAlCodice(false);
}

bool AggGruppi::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The colour sample sees the event first, but its result is not used: the base alone decides
    // whether the event is consumed.
    EventiCampione(oggetto, evento);
    return EditorTabella::eventFilter(oggetto, evento);
}

} // namespace nivaro
