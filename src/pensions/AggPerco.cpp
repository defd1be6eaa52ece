/*
 * Keeps the Percorsi table one code at a time through a single table recordset, m_rs, which the
 * constructor opens with its index set before the screen starts. Leaving the code box runs
 * codiceLasciato, which ends in MostraRiga when a row matches, or in conferma when the user agrees
 * to add the code. Moves, additions and lookups all take the trimmed text of Cod1 as their key, so
 * what the box shows decides which row is touched. Additions and completed deletions both end in
 * tornaAlCodice.
 */
#include "pensions/AggPerco.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Error.h"
#include "platform/vb/MsgBox.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace nivaro
{

namespace
{

const QString kTitolo = QStringLiteral("GESTIONE PERCORSI DEI FONDI PENSIONE");

} // namespace

AggPerco::AggPerco(QWidget *parent) : EditorTabella(QStringLiteral("AggPerco"), parent)
{
    costruisci();
    // Enter moves on to the next control from whatever has the focus; the box never gets it.
    tastiDelloSchermo().aggiungi(kTastoInvio, QStringLiteral("sempre"), {}, [this] {
        // With no focused widget the form itself is the starting point, so ProssimoCampo is not
        // handed a null.
        QWidget *fuoco = QApplication::focusWidget();
        ProssimoCampo(fuoco ? fuoco : this);
    });
    impostaTitoli(kTitolo, kTitolo, kTitolo);
    impostaPiazzamento(Piazzamento::Centrata);
    // When the user gives up on opening the table, the constructor ends before avvia: the lookups
    // behind the code box need an open, indexed m_rs.
    if (!ApriPercorsi()) return;
    avvia();
    Cod1->setText(QStringLiteral(" "));
}

AggPerco::~AggPerco() = default;

void AggPerco::costruisci()
{
    impostaFinestra(5400, 2010, false);
    costruisciBase();
    // The boxes are dereferenced here, so this has to come after costruisciBase.
    for (QLineEdit *b : {Btxt[1], Btxt[2]})
        b->hide(); // a path is its code alone
    posaCaselle({{Cod1, "Codice", {120, 150, 900, 285}, {1080, 120, 3000, 330}, 20}});
    QFont fisso = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fisso.setBold(true);
    Cod1->setFont(fisso);
    QWidget *ultimo = posaBottoni(Cod1, {{1, "&CONFERMA", {120, 1080, 1200, 375}},
                                         {2, "&ELIMINA", {1440, 1080, 1200, 375}},
                                         {3, "&ANNULLA", {2760, 600, 1200, 375}},
                                         {0, "&USCITA", {4080, 1080, 1200, 375}}});
    posaMuoviti(ultimo, {{0, nullptr, {1560, 600, 1200, 375}}, {1, nullptr, {120, 600, 1200, 375}}});
    collegaBottoni();
    // The count is the first thing the status bar shows.
    pannelli[1]->hide();
    posaBarra(1620, 390);
}

// Tries until the table is open and its index is set, or until the user answers anything but
// Retry. setIndex stays inside the try because the seeks need a current index: a failure there is
// asked about too, and Retry opens the table afresh.
bool AggPerco::ApriPercorsi()
{
    for (;;) {
        try {
            m_rs = gDbDati.openRecordset(QStringLiteral("Percorsi"), dao::RecordsetType::Table);
            m_rs.setIndex(QStringLiteral("primaria"));
            return true;
        } catch (const dao::Error &e) {
            const int risposta = MostraAvviso(
                {QStringLiteral("ERRORE IN APERTURA TABELLA 'PERCORSI'") + QChar(10) +
                     QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                 vb::vbExclamation + vb::vbRetryCancel, QStringLiteral("ERRORE IN APERTURA TABELLA")});
            if (risposta != vb::vbRetry) return false;
        }
    }
}

// Needs m_rs positioned on a row. The stored code replaces what was typed: if "AB" found "ABC",
// the box now reads "ABC", and a following move or deletion works from the full code.
void AggPerco::MostraRiga()
{
    Cod1->setText(m_rs.field(QStringLiteral("Codice")).toString());
    impostaStato(Stato::Variazione);
    for (int i : {1, 2, 3})
        Cmdv[std::size_t(i)]->show();
}

// An empty code or a failed lookup gives a message and goes back to the box; a code or beginning
// that is found is shown; an unknown one is offered for insertion, with No as the default button
// so that a mistyped code is not added by a hasty Enter.
void AggPerco::codiceLasciato()
{
    gParametro = 0;
    mostraTotale(righeTabella(), false);
    for (QPushButton *m : Muoviti)
        m->hide();
    const QString codice = Cod1->text().trimmed();
    const auto torna = [this] {
        riprendiCodice();
        codiceEntrato();
    };
    if (codice.isEmpty()) {
        gRisposta = std::int16_t(MostraAvviso({QStringLiteral("INDICARE UN PERCORSO"), vb::vbOKOnly,
                                               TitoloDomanda(QStringLiteral(" -CODICE"))}));
        torna();
        return;
    }
    try {
        // A typed beginning shows the first path it begins.
        if (CercaCodiceOPrefisso(m_rs, codice) != EsitoCodice::Assente) {
            MostraRiga();
            return;
        }
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        torna();
        return;
    }
    gRisposta = std::int16_t(MostraAvviso({QStringLiteral("PERCORSO INESISTENTE: INSERISCI"),
                                           vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2,
                                           TitoloDomanda(QStringLiteral(" -INSERIMENTO"))}));
    if (gRisposta == vb::vbYes)
        conferma();
    else
        torna();
}

// Index 0 looks for the next code, any other value for the previous one. The seek starts from the
// text in the box, which need not be a stored code: with A, B and D in the table, both B and C
// lead forward to D. At either end nothing matches and the screen stays as it is.
void AggPerco::muovi(int indice)
{
    try {
        m_rs.seek(indice == 0 ? QStringLiteral(">") : QStringLiteral("<"), Cod1->text().trimmed());
        if (!m_rs.noMatch()) MostraRiga();
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
}

void AggPerco::conferma()
{
    // Codes are kept without the blanks typed around them, so that a lookup finds them.
    const QString codice = Cod1->text().trimmed();
    if (!codice.isEmpty()) {
        try {
            // A code already in the table is left alone, since it is the one field written here;
            // this also keeps a second confirmation from adding a duplicate.
            m_rs.seek(QStringLiteral("="), codice);
            if (m_rs.noMatch()) {
                m_rs.addNew();
                m_rs.setField(QStringLiteral("Codice"), codice);
                m_rs.update();
            }
        } catch (const dao::Error &e) {
            // A failed update leaves the new row pending in m_rs, so it is dropped before the
            // recordset is used again. The error may also come from the seek, with nothing
            // pending, hence the ResumeNext around the cancel.
            vb::ResumeNext([this] { m_rs.cancelUpdate(); });
            MostraAvviso({QStringLiteral("IMPOSSIBILE SALVARE IL PERCORSO ") + codice + QChar(10) +
                              QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                          vb::vbExclamation, TitoloErrore()});
        }
    }
    tornaAlCodice(false);
}

void AggPerco::elimina()
{
    // On false the code stays on the screen and m_premuto is cleared; the return to an empty start
    // happens after a deletion that went through.
    if (!EliminaCodice(m_rs, QStringLiteral("Percorsi"), Cod1->text().trimmed(),
                       QStringLiteral("CONFERMI LA CANCELLAZIONE DEL PERCORSO"),
                       QStringLiteral("IL PERCORSO È USATO DA "),
                       QStringLiteral(" MANDATI: CANCELLO COMUNQUE?"))) {
        m_premuto = false;
        return;
    }
    tornaAlCodice(false);
}

bool AggPerco::tastiSchermo(QKeyEvent *evento, int, int)
{
    QWidget *fuoco = QApplication::focusWidget();
    int carattere = CodiceCarattere(*evento);
    if (carattere < 0) return false;
    auto *box = qobject_cast<QLineEdit *>(fuoco);
    // Lower-case letters typed in the code box are inserted as capitals, "b" as "B", and the true
    // returned keeps the original key from being typed as well. Other characters, accented letters
    // included, go on to the box unchanged.
    if (box == Cod1 && carattere >= 'a' && carattere <= 'z') {
        Maiuscole(carattere);
        box->insert(QString(QChar(carattere)));
        return true;
    }
    return false;
}

} // namespace nivaro
