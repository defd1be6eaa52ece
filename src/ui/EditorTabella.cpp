/*
 * Builds and drives a small form that looks up, inserts, changes or deletes one row of a code
 * table. Leaving the code box in the search state leads through DecidiCodice to a row shown, a
 * return to the box or an insertion; statoVariazione keeps a snapshot of the row shown, and saving
 * and deleting compare the stored row with it. The focus events that drive this pass through
 * eventFilter, where m_premuto and m_ricerca stop the checks while a button or a lookup has the
 * user's attention. The widgets must be built and the table opened before the form is shown,
 * because showEvent closes a form whose recordset is not open.
 */
#include "ui/EditorTabella.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "data/CodiceComeLetto.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
#include "data/UsoCodici.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/forms/Twips.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/DatiDigitati.h"
#include "ui/GlobaliSchermo.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include <cstddef>

namespace nivaro
{

// No widget is made here: the box and button pointers stay null until costruisciBase, posaBottoni
// and posaMuoviti have run.
EditorTabella::EditorTabella(const QString &nome, QWidget *parent) : Schermata(nome, parent) {}

QString EditorTabella::TitoloDomanda(const QString &suffisso)
{
    return shell::programName().toUpper() + suffisso;
}

void EditorTabella::costruisciBase()
{
    Cod1 = new QLineEdit(this);
    Cod1->setObjectName(QStringLiteral("Cod1"));
    QFont grassetto = Cod1->font();
    grassetto.setBold(true);
    Cod1->setFont(grassetto);
    QPalette giallo = Cod1->palette();
    giallo.setColor(QPalette::Base, gColoreFocus);
    Cod1->setPalette(giallo);
    Cod1->installEventFilter(this);
    // The code box finds the row to show: nothing typed there is work to keep.
    SoloRicerca(Cod1);
    // The arrays have three slots so that the index is the box's own number; slot 0 stays null.
    for (int i = 1; i <= 2; ++i) {
        Btxt[std::size_t(i)] = new QLineEdit(this);
        Btxt[std::size_t(i)]->setObjectName(QStringLiteral("Btxt%1").arg(i));
        Btxt[std::size_t(i)]->installEventFilter(this);
    }
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 1; i <= 2; ++i) {
        pannelli[std::size_t(i)] = new QLabel(this);
        // The index doubles as the stretch factor, so panel 2 gets twice panel 1's share of the
        // spare width.
        StatusBar1->addWidget(pannelli[std::size_t(i)], i);
    }
    gParametro = 0;
    // -1 stands for no text box current; impostaTastiPasso and tastiSchermo test for 1 or more
    // before they index Btxt with it.
    m_passo.CampoCorrente = -1;
}

void EditorTabella::registraBottone(QWidget *bottone)
{
    // The editor itself is the filter, so a mouse press on the button reaches eventFilter, which
    // raises m_premuto before the button handles the press.
    bottone->installEventFilter(this);
}

void EditorTabella::impostaFinestra(long larghezza, long altezza, bool grigio)
{
    impostaBordoSchermata(Bordo::Singolo);
    // This replaces the window's whole set of flags. Qt hides a visible window when its flags
    // change, so it belongs before the form is shown.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(forms::twipsToPixels(larghezza, this), forms::twipsToPixels(altezza, this));
    if (!grigio) return;
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(p);
}

void EditorTabella::posaCaselle(std::initializer_list<Casella> caselle)
{
    for (const Casella &c : caselle) {
        // The caption gets the same parent as its box, so both places are measured from the same
        // corner even when the box lies inside a frame.
        auto *etichetta = new QLabel(QString::fromUtf8(c.etichetta), c.box->parentWidget());
        const Posto &e = c.postoEtichetta;
        forms::placeTwips(*etichetta, e.x, e.y, e.larghezza, e.altezza);
        forms::placeTwips(*c.box, c.posto.x, c.posto.y, c.posto.larghezza, c.posto.altezza);
        // The limit applies to line edits alone; other kinds of box ignore `lunghezza`. A line
        // edit left at 0 keeps Qt's 32767, which tastiSchermo reads as no limit.
        if (auto *testo = qobject_cast<QLineEdit *>(c.box); testo && c.lunghezza > 0)
            testo->setMaxLength(c.lunghezza);
    }
}

QWidget *EditorTabella::posaBottoni(QWidget *prima, std::initializer_list<Bottone> bottoni)
{
    // Clicks are not connected here: collegaBottoni does that, so it has to run after this. The
    // index must be 0 to 3, the slots of Cmdv.
    for (const Bottone &b : bottoni) {
        auto *p = new QPushButton(QString::fromLatin1(b.testo), this);
        p->setObjectName(QStringLiteral("Cmdv%1").arg(b.indice));
        forms::placeTwips(*p, b.posto.x, b.posto.y, b.posto.larghezza, b.posto.altezza);
        registraBottone(p);
        setTabOrder(prima, p);
        // Each button becomes the predecessor of the next, so the tab order follows the list and
        // not the indices. The last one is returned for posaMuoviti to go on from; an empty list
        // gives back `prima` unchanged.
        prima = p;
        Cmdv[std::size_t(b.indice)] = p;
    }
    return prima;
}

QWidget *EditorTabella::posaMuoviti(QWidget *prima, std::initializer_list<Bottone> bottoni)
{
    for (const Bottone &b : bottoni) {
        const int i = b.indice;
        // A null caption takes the arrow for the index: 0 goes forward, 1 back, the same meaning
        // muovi gives it.
        auto *p = new QPushButton(b.testo ? QString::fromLatin1(b.testo)
                                          : (i == 0 ? QStringLiteral("&+  >") : QStringLiteral("&-  <")),
                                  this);
        p->setObjectName(QStringLiteral("Muoviti%1").arg(i));
        // They look up the next or previous row: the row they show is loaded.
        SoloRicerca(p);
        forms::placeTwips(*p, b.posto.x, b.posto.y, b.posto.larghezza, b.posto.altezza);
        registraBottone(p);
        setTabOrder(prima, p);
        prima = p;
        Muoviti[std::size_t(i)] = p;
        connect(p, &QPushButton::clicked, this, [this, i] { muovi(i); });
    }
    return prima;
}

void EditorTabella::costruisciConColore(const FormaColore &f)
{
    impostaFinestra(f.larghezza, f.altezza, true);
    // The boxes must exist before posaCaselle, whose list copies the pointers Cod1 and Btxt as
    // they are at that moment.
    costruisciBase();
    posaCaselle({{Cod1, "Codice", {120, 150, 900, 285}, {1080, 120, f.codice, 330}, f.lunghezzaCodice},
                 {Btxt[1],
                  "Descrizione",
                  {120, 600, 1100, 285},
                  {1260, 570, f.descrizione, 330},
                  f.lunghezzaDescrizione},
                 {Btxt[2], "Colore", {120, 1020, 1100, 285}, {1260, 990, f.colore, 330}, 0}});
    // This replaces the bold face set by costruisciBase, so it has to come after it.
    Cod1->setFont(CarattereFisso(true));
    Btxt[1]->setFont(CarattereFisso(false));
    // Read-only rather than disabled: the box still receives the focus and mouse events by which
    // eventFilter opens the colour dialog.
    Btxt[2]->setReadOnly(true);
    Btxt[2]->setFont(CarattereFisso(true));
    // From the colour box Tab visits confirm, delete, exit and cancel, in list order, then the two
    // browse buttons.
    QWidget *ultimo = posaBottoni(Btxt[2], {{1, "&CONFERMA", {120, f.yBottoni, 1200, 375}},
                                            {2, "&ELIMINA", {1380, f.yBottoni, 1200, 375}},
                                            {0, "&USCITA", {f.xUscita, f.yBottoni, 1200, 375}},
                                            {3, "&ANNULLA", {f.xAnnulla, 90, 1200, 375}}});
    // The back button comes first and on the left. The forward one starts 1020 twips further on,
    // 960 of button and 60 of gap: with xMuoviti 3000 they start at 3000 and 4020.
    posaMuoviti(ultimo,
                {{1, nullptr, {f.xMuoviti, 90, 960, 375}}, {0, nullptr, {f.xMuoviti + 1020, 90, 960, 375}}});
    collegaBottoni();
    // The bar fills the lowest 330 twips: on a form 4000 high it starts at 3670.
    posaBarra(f.altezza - 330, 330);
}

void EditorTabella::avvia()
{
    // The state, the boxes and the row's snapshot are left alone; codiceEntrato sets the search
    // state when the form is shown.
    m_premuto = false;
    m_ricerca = false;
    gParametro = 0;
    m_passo.CampoCorrente = -1;
}

void EditorTabella::collegaBottoni()
{
    connect(Cmdv[1], &QPushButton::clicked, this, [this] { conferma(); });
    connect(Cmdv[2], &QPushButton::clicked, this, [this] { elimina(); });
    // The cancel button is optional, while confirm, delete and exit must already be in Cmdv when
    // this runs.
    if (Cmdv[3]) connect(Cmdv[3], &QPushButton::clicked, this, [this] { annulla(); });
    connect(Cmdv[0], &QPushButton::clicked, this, [this] { esci(); });
    impostaBottoneUscita(Cmdv[0]);
}

void EditorTabella::posaBarra(long y, long altezza)
{
    // The width is read once, at this call, so the form must already have its size from
    // impostaFinestra.
    StatusBar1->setGeometry(0, forms::twipsToPixels(y, this), width(), forms::twipsToPixels(altezza, this));
}

QFont EditorTabella::CarattereFisso(bool grassetto)
{
    QFont f(QStringLiteral("Courier New"));
    // The hint makes Qt choose another fixed-pitch face where Courier New is not installed.
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(9.75);
    f.setBold(grassetto);
    return f;
}

bool EditorTabella::ApriTabella(const dao::Database &db, const QString &tabella, const QString &errore)
{
    // The whole block is what a new attempt repeats. The index must be set because seek works on
    // the current index, and the code column is read here so that a failure there is handled like
    // a failed open.
    return ApriConRiprova(errore, [&] {
        m_rs = db.openRecordset(tabella, dao::RecordsetType::Table);
        m_rs.setIndex(QStringLiteral("primaria"));
        tabellaAperta(db, tabella);
    });
}

void EditorTabella::tabellaAperta(const dao::Database &db, const QString &tabella)
{
    m_db = db;
    m_tabella = tabella;
    // The code column is known just when "primaria" has a single field. With an index on two
    // fields, m_colonnaCodice is not set here, and while it is empty salvaComeLetto writes without
    // comparing. m_rs must be open already, since its indexes are read.
    for (const dao::IndexInfo &i : m_rs.indexes())
        if (i.name.compare(QLatin1String("primaria"), Qt::CaseInsensitive) == 0 && i.fields.size() == 1)
            m_colonnaCodice = i.fields.front();
}

bool EditorTabella::salvaComeLetto(const QString &codice, const std::function<void()> &salva)
{
    // However the editor came to save without one, a row with no code names nothing any list can
    // show or pick.
    if (vb::Trim(codice).isEmpty()) {
        // The text is the one CodiceLasciato or impostaCodiceMancante recorded, so a blank code is
        // reported in the same words here as on leaving the code box. The single space
        // tornaAlCodice leaves in the box counts as blank.
        gRisposta =
            std::int16_t(MostraAvviso({m_manca.isEmpty() ? QStringLiteral("INDICARE UN CODICE") : m_manca,
                                       vb::vbOKOnly, TitoloDomanda(QStringLiteral(" -CODICE"))}));
        m_premuto = false;
        return false;
    }
    const bool variazione = m_stato == Stato::Variazione;
    // A table without a single code column, or a row shown that could not be read: nothing to
    // compare with.
    if (m_tabella.isEmpty() || m_colonnaCodice.isEmpty() || (variazione && !m_letto.letto())) {
        // Here `salva` runs without comparison and true is returned unless it throws.
        salva();
        return true;
    }
    // For an insertion the expected state is that no row has this code. If another operator has
    // stored it since, the check sees a difference instead of writing over it.
    if (!variazione) m_letto = RecordLetto::mancante(m_tabella, {m_colonnaCodice}, {dao::Value(codice)});
    const ScritturaComeLetta s{QStringLiteral("IL CODICE ") + vb::Trim(codice),
                               QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"),
                               QStringLiteral("MODIFICHE NON SALVATE")};
    switch (ScriviComeLetto(m_db, m_letto, s, salva, MostraAvviso)) {
    case EsitoComeLetto::Scritto:
        // The stored row has just changed, so the old snapshot no longer describes it.
        m_letto = {};
        return true;
    case EsitoComeLetto::Cancellato:
        // The row was deleted meanwhile: the form goes back to an empty code box, and false tells
        // the caller that nothing was written.
        tornaAlCodice(false);
        return false;
    case EsitoComeLetto::NonScritto:
        break;
    }
    // The press on the confirm button raised the flag. The form stays as typed, and with the flag
    // still up the next box left would skip its check.
    m_premuto = false;
    return false;
}

void EditorTabella::impostaColore(std::int64_t colore)
{
    m_colore = colore;
    // The colour is the record's as much as the box's text.
    ValoreMostrato(Btxt[2], QString::number(colore));
    // The number is also written in the colour it stands for, so text and sample change together.
    QPalette p = Btxt[2]->palette();
    p.setColor(QPalette::Text, ColoreVb(colore));
    Btxt[2]->setPalette(p);
}

long long EditorTabella::righeTabella()
{
    long long righe = 0;
    // An error in the count is passed over and `righe` keeps its 0, so the status bar can be
    // filled in either case.
    vb::ResumeNext([&] { righe = m_rs.recordCount(); });
    return righe;
}

void EditorTabella::codiceEntrato()
{
    // With no text box current, Up and Down do nothing and Enter goes on as Tab.
    m_passo.CampoCorrente = -1;
    m_ricerca = false;
    m_premuto = false;
    impostaStato(Stato::Codice);
    for (int i : {1, 2, 3})
        Cmdv[std::size_t(i)]->hide();
    for (QPushButton *m : Muoviti)
        m->show();
    mostraTotale(righeTabella(), m_conRicerca);
    // The code is selected last, so that the first key typed replaces it.
    SelezionaTesto(Cod1);
}

QString EditorTabella::CodiceLasciato(const QString &manca)
{
    // Kept for salvaComeLetto, which may meet a blank code later.
    m_manca = manca;
    gParametro = 0;
    mostraTotale(righeTabella(), false);
    for (QPushButton *m : Muoviti)
        m->hide();
    const QString codice = vb::Trim(Cod1->text());
    if (codice.isEmpty()) {
        gRisposta =
            std::int16_t(MostraAvviso({manca, vb::vbOKOnly, TitoloDomanda(QStringLiteral(" -CODICE"))}));
        // The caller still gets the empty string and must stop there, as LasciaCodice does.
        riprendiCodice();
    }
    return codice;
}

bool EditorTabella::LasciaCodice(const QString &manca, const QString &inesistente)
{
    const QString codice = CodiceLasciato(manca);
    if (codice.isEmpty()) return false;
    Decisione decisione = Decisione::Nessuna;
    try {
        // With `chiediSempre` true an insertion is reached only through a Yes, even for a code
        // that begins no stored one.
        decisione = DecidiCodice(m_rs, codice, inesistente, true);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
        riprendiCodice();
        return false;
    }
    if (decisione == Decisione::Mostra) {
        // False although a row was found: the result says whether to go on inserting, not whether
        // the code exists.
        MostraRiga();
        return false;
    }
    if (decisione == Decisione::Nessuna) {
        riprendiCodice();
        return false;
    }
    return true;
}

void EditorTabella::riprendiCodice()
{
    CampoTesto::SospendiControlli sospesi;
    m_premuto = true; // back to the code box without leaving it again
    // Qt delivers the focus events inside this call, so the flag needs to be up just around it.
    Cod1->setFocus(Qt::OtherFocusReason);
    m_premuto = false;
}

void EditorTabella::statoVariazione()
{
    for (int i : {1, 2, 3})
        if (Cmdv[std::size_t(i)]) Cmdv[std::size_t(i)]->show();
    // This disables the code box, so the code cannot change while its row is being edited.
    impostaStato(Stato::Variazione);
    // The row shown, as its save will expect to find it.
    m_letto = {};
    if (!m_tabella.isEmpty() && !m_colonnaCodice.isEmpty())
        vb::ResumeNext([&] {
            // The key is the text of the code box: MostraRiga must have put the row's full code
            // there before it calls this. After a search by "AB" that found "ABC", the box must
            // already say "ABC".
            RecordLetto letto =
                RecordLetto::leggi(m_db, m_tabella, {m_colonnaCodice}, {dao::Value(Cod1->text())});
            // A row not found, or an error in reading, leaves the snapshot empty.
            if (letto.trovato()) m_letto = std::move(letto);
        });
}

void EditorTabella::statoInserimento()
{
    Cmdv[1]->show();
    if (Cmdv[3]) Cmdv[3]->show();
    // There is no stored row to delete yet.
    Cmdv[2]->hide();
    impostaStato(Stato::Inserimento);
    // A snapshot of a row shown earlier must not be compared with the new one; salvaComeLetto
    // makes its own for an insertion.
    m_letto = {};
}

void EditorTabella::tornaAlCodice(bool tieniCodice)
{
    // Saved, deleted or cancelled: the boxes are emptied for the next code.
    confermaDigitato();
    m_premuto = false;
    if (!tieniCodice) Cod1->setText(QStringLiteral(" "));
    // The code box must be enabled again before setFocus, because a disabled widget cannot take
    // the focus.
    impostaStato(Stato::Codice);
    PulisciCampi();
    Cod1->setFocus(Qt::OtherFocusReason);
    // Called directly too, since no focus event comes when the box already has the focus. Running
    // it twice sets the same values.
    codiceEntrato();
}

void EditorTabella::lasciaRicerca()
{
    m_ricerca = false;
    for (QPushButton *m : Muoviti)
        m->hide();
}

void EditorTabella::casellaScelta(QLineEdit *box)
{
    // Eleven blanks, as many characters as " F4=Ricerca", which they replace.
    pannelli[1]->setText(QString(11, QLatin1Char(' ')));
    SelezionaTesto(box);
}

void EditorTabella::EventiCampione(QObject *oggetto, QEvent *evento)
{
    if (evento->type() != QEvent::FocusIn || m_premuto || (oggetto != Btxt[1] && oggetto != Btxt[2])) return;
    // Coming back from another window or closing a pop-up returns the focus without the user
    // having chosen a box, so the lookup is left as it was.
    const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return;
    lasciaRicerca();
    if (oggetto == Btxt[1]) casellaScelta(Btxt[1]);
}

void EditorTabella::muovi(int indice)
{
    // The next row is shown over the typed work only when the user lets it go.
    if (!abbandonaDigitato()) return;
    try {
        // The search starts from the text of the code box, which need not be a stored code. With
        // A1, A3 and A5 stored and "A2" in the box, 0 finds A3 and 1 finds A1.
        m_rs.seek(indice == 0 ? QStringLiteral(">") : QStringLiteral("<"), Cod1->text());
        // Past the first or last row there is no match, and the form keeps showing what it did.
        if (!m_rs.noMatch()) MostraRiga();
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, TitoloErrore()});
    }
}

void EditorTabella::esci()
{
    // The flag is raised first, so that focus changes during the closing start no check or
    // message. The closing can still be refused in done.
    m_premuto = true;
    reject();
}

void EditorTabella::showEvent(QShowEvent *evento)
{
    // Restored or shown again, it goes on where the user was.
    const bool ripresa = aperta();
    Schermata::showEvent(evento);
    if (ripresa) return;
    if (!tabellaAperta()) {
        // The closing waits for the event loop, so the dialog is not rejected in the middle of its
        // own show event.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    Cod1->setFocus(Qt::OtherFocusReason);
    codiceEntrato();
}

void EditorTabella::done(int risultato)
{
    // A refusal must come before the recordset is closed: the form stays open and goes on using
    // it.
    if (!chiusuraConsentita()) return;
    // A failure to close the table does not keep the form open. Once closed, the table must be
    // opened again before the next show.
    vb::ResumeNext([this] {
        if (m_rs.isOpen()) m_rs.close();
    });
    m_ricerca = false;
    Schermata::done(risultato);
}

void EditorTabella::impostaTitoli(const QString &ricerca, const QString &inserimento,
                                  const QString &variazione)
{
    // The order is that of the values of Stato, which index this array here and in impostaStato;
    // changing one order means changing the other.
    m_titoli[0] = ricerca;
    m_titoli[1] = inserimento;
    m_titoli[2] = variazione;
    setWindowTitle(m_titoli[int(m_stato)]);
}

void EditorTabella::impostaStato(Stato stato)
{
    // The state changes before the code box is disabled: disabling a focused box makes Qt move the
    // focus on, and EventiCodice must then find the new state, or it would treat the code as left
    // and look it up again.
    m_stato = stato;
    setWindowTitle(m_titoli[int(stato)]);
    Cod1->setEnabled(stato == Stato::Codice);
}

void EditorTabella::mostraTotale(long long righe, bool ricerca)
{
    pannelli[1]->setText(ricerca ? QStringLiteral(" F4=Ricerca") : QString(11, QLatin1Char(' ')));
    pannelli[2]->setText(QStringLiteral(" Record totali=") + QString::number(righe));
}

// With "ABC" stored, "ABC" shows its row at once. "AB" asks first: Yes inserts "AB", No shows
// "ABC". "XY" is inserted without a question unless `chiediSempre`; with it, No gives Nessuna.
EditorTabella::Decisione EditorTabella::DecidiCodice(dao::Recordset &rs, const QString &codice,
                                                     const QString &domanda, bool chiediSempre)
{
    const EsitoCodice esito = CercaCodiceOPrefisso(rs, codice);
    if (esito == EsitoCodice::Esatto) return Decisione::Mostra;
    if (esito == EsitoCodice::Assente && !chiediSempre) return Decisione::Inserisci;
    gRisposta = std::int16_t(MostraAvviso({domanda, vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2,
                                           TitoloDomanda(QStringLiteral(" -INSERIMENTO"))}));
    if (gRisposta == vb::vbYes) return Decisione::Inserisci;
    if (esito == EsitoCodice::Prefisso) {
        CercaCodiceOPrefisso(rs, codice); // back on the row the code begins
        return Decisione::Mostra;
    }
    return Decisione::Nessuna;
}

bool EditorTabella::EliminaCodice(dao::Recordset &rs, const QString &tabella, const QString &codice,
                                  const QString &domanda, const QString &usoPrima, const QString &usoDopo,
                                  const std::function<void()> &conLaRiga)
{
    const int sino = vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2;
    const QString titolo = TitoloDomanda(QStringLiteral(" -ELIMINAZIONE"));
    gRisposta = std::int16_t(MostraAvviso({domanda, sino, titolo}));
    // No, the default button, ends here before anything is counted or touched.
    if (gRisposta != vb::vbYes) return false;
    long long usi = 0;
    vb::ResumeNext([&] { usi = RigheConCodice(gDbDati, tabella, codice); });
    if (usi > 0) {
        gRisposta = std::int16_t(MostraAvviso({usoPrima + QString::number(usi) + usoDopo, sino, titolo}));
        if (gRisposta != vb::vbYes) return false;
    }
    // The questions waited for the user: the row is deleted only as the editor showed it.
    bool rifiutata = false;
    try {
        if (!cancellaComeLetto(codice, [&] {
                // The row is sought again inside the transaction, since `rs` may have moved while
                // the questions were open. If it is gone by now there is nothing to refuse, and
                // `conLaRiga` still runs.
                rs.seek(QStringLiteral("="), codice);
                rifiutata = !rs.noMatch() && EliminaRecord(rs) != 0;
                // A refusal here undoes the row's deletion with the transaction.
                if (!rifiutata && conLaRiga) conLaRiga();
            }))
            return false;
    } catch (const dao::Error &) {
        // A database error counts as a refusal and ends in the same message as a nonzero result of
        // EliminaRecord.
        rifiutata = true;
    }
    if (rifiutata) MostraAvviso({QStringLiteral("NON CANCELLO ") + codice, vb::vbOKOnly, QString()});
    // True also after a refusal: it tells that the user went ahead, not that the row is gone.
    return true;
}

bool EditorTabella::cancellaComeLetto(const QString &codice, const std::function<void()> &cancella)
{
    // Without a database recorded by tabellaAperta there is no snapshot to compare, so the
    // deletion runs directly.
    if (!m_db.isValid()) {
        cancella();
        return true;
    }
    const ScritturaComeLetta s{QStringLiteral("IL CODICE ") + vb::Trim(codice),
                               QStringLiteral("ELIMINO COMUNQUE IL CODICE?"), QString()};
    // A row another operator has already deleted counts as done here, unlike in salvaComeLetto,
    // where it makes the result false.
    if (ScriviComeLetto(m_db, m_letto, s, cancella, MostraAvviso) == EsitoComeLetto::NonScritto) return false;
    m_letto = {};
    return true;
}

void EditorTabella::EventiCodice(QObject *oggetto, QEvent *evento, const QWidget *avanti,
                                 const QWidget *indietro, const std::function<void()> &entrato,
                                 const std::function<void()> &lasciato)
{
    const QEvent::Type tipo = evento->type();
    const bool muoviti = oggetto == avanti || oggetto == indietro;
    // The press is noted on its own because a button that already has the focus gets no new focus
    // event.
    if (tipo == QEvent::MouseButtonPress && muoviti) m_ricerca = true;
    if (tipo != QEvent::FocusIn && tipo != QEvent::FocusOut) return;
    const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return;
    // The flag follows the focus of the browse buttons: up on entering one, down on leaving it.
    if (muoviti) m_ricerca = tipo == QEvent::FocusIn;
    if (oggetto != Cod1) return;
    if (tipo == QEvent::FocusIn) {
        entrato();
        return;
    }
    // Qt moves the focus before the press reaches the button.
    QWidget *verso = QApplication::focusWidget();
    if (verso == avanti || verso == indietro)
        m_ricerca = true;
    else if (motivo == Qt::MouseFocusReason && qobject_cast<QPushButton *>(verso))
        m_premuto = true;
    // Tab from the code box to box 1 arrives here with both flags down and runs `lasciato`. A
    // mouse click on the exit button raises m_premuto above, so the user can leave with a blank or
    // unknown code unasked.
    if (!m_premuto && !m_ricerca && stato() == Stato::Codice) lasciato();
}

void EditorTabella::campoEntrato(int indice)
{
    // A focus change caused by a button or a message does not change which box the keys go by.
    if (m_premuto) return;
    m_passo.CampoCorrente = std::int16_t(indice);
    gParametro = 0;
}

void EditorTabella::campoLasciato(int indice)
{
    if (m_premuto) {
        // The flag excuses one departure and is then spent, so the next box left is checked again.
        m_premuto = false;
        return;
    }
    // A box already refused is waiting for the focus: checking another on the way back would show
    // a second message.
    if (gParametro > 0 || m_ricerca) return;
    // The check reports through gParametro: above 0 it is the number of the box to go back to.
    ControllaCampo(m_passo, indice, gParametro);
    if (gParametro > 0) {
        // The message takes the focus while it is open; the flag keeps those focus changes from
        // starting another check.
        m_premuto = true;
        SegnalaErrore(m_passo);
        m_premuto = false;
        // Entering the box brings gParametro back to 0 through campoEntrato, so its next departure
        // is checked.
        Btxt[std::size_t(gParametro)]->setFocus(Qt::OtherFocusReason);
    }
}

void EditorTabella::impostaTastiPasso(bool conRicerca)
{
    // The keys go by the box entered last, whatever has the focus (a button, a list): on as Tab
    // from the code box, to the next box from a text box, the colour dialog from the colour sample.
    // F4 is the code box's lookup only on the editors that have one.
    m_conRicerca = conRicerca;
    TastiDelloSchermo &t = tastiDelloSchermo();
    if (conRicerca)
        t.aggiungi(kTastoF4, QStringLiteral("il codice con la ricerca"), {}, [this] { ricerca(); });
    const QString corrente = QStringLiteral("la casella corrente");
    t.aggiungi(kTastoInvio, corrente, {}, [this] { passo(kTastoInvio); });
    // Evaluated at each key, not once here: it follows the box current at that moment.
    const auto inCasella = [this] { return m_passo.CampoCorrente >= 1; };
    t.aggiungi(kTastoSu, corrente, inCasella, [this] { passo(kTastoSu); });
    t.aggiungi(kTastoGiu, corrente, inCasella, [this] { passo(kTastoGiu); });
}

void EditorTabella::passo(int codiceTasto)
{
    switch (TastoGiu(m_passo, codiceTasto)) {
    case MossaCampo::Colore:
        apriColore();
        return;
    case MossaCampo::Tab:
        // With no widget focused, the form itself is the starting point.
        ProssimoCampo(QApplication::focusWidget() ? QApplication::focusWidget() : this);
        return;
    case MossaCampo::VaiACampo:
        // Cleared so that campoLasciato checks the box this move leaves.
        gParametro = 0;
        // CampoCorrente is read after TastoGiu has run and by now names the box to go to.
        Btxt[std::size_t(m_passo.CampoCorrente)]->setFocus(Qt::OtherFocusReason);
        return;
    case MossaCampo::Nessuna:
        return;
    }
}

bool EditorTabella::tastiSchermo(QKeyEvent *evento, int, int)
{
    int carattere = CodiceCarattere(*evento);
    // Keys that give no character are left to the other handlers.
    if (carattere < 0) return false;
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (m_passo.CampoCorrente >= 1) {
        QLineEdit *corrente = Btxt[std::size_t(m_passo.CampoCorrente)];
        // The key has not reached the box yet, so the length is the one before it: for the third
        // character of a box of three, 2 and 3 are passed. Qt's default limit of 32767 is passed
        // as 0.
        if (AvanzaDopoTasto(m_passo, int(corrente->text().size()),
                            corrente->maxLength() < 32767 ? corrente->maxLength() : 0))
            QTimer::singleShot(0, corrente, [corrente] { ProssimoCampo(corrente); });
    }
    // Just plain a to z in a box of this form are handled; accented letters go through as typed.
    if (box && isAncestorOf(box) && carattere >= 'a' && carattere <= 'z') {
        Maiuscole(carattere);
        box->insert(QString(QChar(carattere)));
        // True stops the original key, which would otherwise add the small letter after the
        // capital.
        return true;
    }
    return false;
}

bool EditorTabella::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    const bool muoviti = Muoviti[0] && (oggetto == Muoviti[0] || oggetto == Muoviti[1]);
    // An editor without browse buttons skips this and gets neither codiceEntrato nor
    // codiceLasciato from here.
    if (Muoviti[0])
        EventiCodice(
            oggetto, evento, Muoviti[0], Muoviti[1], [this] { codiceEntrato(); },
            [this] { codiceLasciato(); });
    if (tipo == QEvent::MouseButtonPress && oggetto == Btxt[2]) apriColore();
    if (tipo == QEvent::MouseButtonDblClick && oggetto == Cod1 && m_conRicerca) ricerca();
    // When a click takes the focus from a text box, campoLasciato has already spent the flag
    // raised on the focus-out. Raising it again here keeps it up while the button's hook runs, and
    // the hook's own path has to lower it.
    if (tipo == QEvent::MouseButtonPress && qobject_cast<QAbstractButton *>(oggetto)) m_premuto = true;
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            for (int i = 1; i <= 2; ++i) {
                if (oggetto != Btxt[std::size_t(i)]) continue;
                if (tipo == QEvent::FocusIn) {
                    campoEntrato(i);
                } else {
                    // Qt moves the focus before the press reaches the button.
                    QWidget *verso = QApplication::focusWidget();
                    // Raised before campoLasciato, so a box left for a button by mouse is not
                    // checked; reaching the button with Tab does check it.
                    if (motivo == Qt::MouseFocusReason && qobject_cast<QAbstractButton *>(verso))
                        m_premuto = true;
                    campoLasciato(i);
                }
            }
        }
    }
    // The base class alone decides whether the event is stopped; the handling above just watches
    // it.
    const bool esito = Schermata::eventFilter(oggetto, evento);
    // A browse button is no command button: pressing it leaves the boxes' rules to the lookup flag.
    if (tipo == QEvent::MouseButtonPress && muoviti) m_premuto = false;
    return esito;
}

} // namespace nivaro
