// The appointment list's column panel: the columns and ticks shown, saved under a name in
// TabEspApp and remembered for the mode in the INI file.
#include "agenda/EleAppun.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/CodiceComeLetto.h"
#include "data/DataBase.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace nivaro
{

namespace
{

// Drives the floating panel that picks the list's visible columns and keeps the choice as strings
// of digits in m_impostazioni, one digit for each tick. ApplicaLayout carries those strings to the
// check boxes and the grid; confermaColonne goes the other way, then saves the named layout to
// TabEspApp and its name to the INI file. m_layoutLetto and m_nomeLayoutLetto are a pair: the
// stored row as last read and the name it was read under, against which a save or a deletion is
// compared. costruisciPannelloColonne has to run before the rest, which use its widgets without
// checking them.
const char *const kTitoliColonne[kColonneVisibili] = {"N.PROGRESSIVO",
                                                      "TIPO (A=ABB./S=APPUNT.)",
                                                      "CODICE ABBINAMENTO",
                                                      "CODICE CLIENTE",
                                                      "NOMINATIVO",
                                                      "INDIRIZZO",
                                                      "CAP",
                                                      "LOCALITA'",
                                                      "PROVINCIA",
                                                      "TELEFONO",
                                                      "TELEFONO 1",
                                                      "TELEFONO 2",
                                                      "ULTIMA VISITA",
                                                      "DATA APPUNTAMENTO",
                                                      "CODICE MOTIVO",
                                                      "DESCRIZIONE MOTIVO",
                                                      "STATO"};

// The combo sits at 4600 twips, so the shorter height ends exactly where it begins. Moving the
// combo means changing these two values as well.
constexpr double kAltezzaConLayout = 5000;
constexpr double kAltezzaSenzaLayout = 4600;

// A position past the end of the string gives an empty piece, which toInt turns into 0, so a
// stored string that is too short reads as unticked. With "0111", position 0 gives 0, position 1
// gives 1 and position 6 gives 0.
int cifra(const QString &testo, int i)
{
    return testo.mid(i, 1).toInt();
}

} // namespace

void EleAppun::costruisciPannelloColonne()
{
    pctColonne = new PannelloFlottante(QStringLiteral("pctColonne"), TDBGrid1->parentWidget());
    pctColonne->colloca(3000, 200, 3600, kAltezzaConLayout);
    lbColonne = new QLabel(QStringLiteral("COLONNE VISIBILI"), pctColonne);
    lbColonne->setObjectName(QStringLiteral("lbColonne"));
    lbColonne->setAlignment(Qt::AlignCenter);
    forms::placeTwips(*lbColonne, 40, 40, 3500, 285);
    pctColonne->impostaTitolo(lbColonne);
    for (int i = 0; i < kColonneVisibili; ++i) {
        // The index ties everything together: title i, check box i, grid column i and character i
        // of the colonne string are the same column. Reordering the titles would change the
        // meaning of the layouts already saved.
        auto *c = new QCheckBox(QString::fromLatin1(kTitoliColonne[i]), pctColonne);
        c->setObjectName(QStringLiteral("chkColonna_%1").arg(i));
        // Rows are 225 twips apart: the seventeenth starts at 360 + 16 * 225 = 3960 and ends at
        // 4185, just above the buttons at 4200. One more row would run into them.
        forms::placeTwips(*c, 120, 360 + i * 225, 3300, 225);
        chkColonna[std::size_t(i)] = c;
    }
    const char *bottoni[2] = {"&CONFERMA", "&ABBANDONA"};
    for (int i = 0; i < 2; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(bottoni[i]), pctColonne);
        b->setObjectName(QStringLiteral("Command1_%1").arg(i));
        forms::placeTwips(*b, 120 + i * 1700, 4200, 1600, 330);
        Command1[std::size_t(i)] = b;
    }
    connect(Command1[0], &QPushButton::clicked, this, &EleAppun::confermaColonne);
    pctColonne->impostaUscita(Command1[1], [this] { abbandonaColonne(); });
    cmbTipo = new QComboBox(pctColonne);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    cmbTipo->setEditable(true);
    cmbTipo->lineEdit()->setMaxLength(30);
    CampoTesto::applica(cmbTipo->lineEdit(), Filtro::Maiuscole);
    // The combo and its inner line edit receive events separately, so the filter is put on both.
    cmbTipo->installEventFilter(this);
    cmbTipo->lineEdit()->installEventFilter(this);
    forms::placeTwips(*cmbTipo, 120, 4600, 3300, 315);
    // activated comes from a choice of the user, not from setCurrentIndex, so refilling the combo
    // does not load a layout.
    connect(cmbTipo, &QComboBox::activated, this, [this](int) { sceltoLayout(); });
}

// Finds the layout named in m_impostazioni among the saved ones and takes its strings; if none has
// that name, the strings already there stand. Either way ApplicaLayout runs at the end, so the
// screen agrees with m_impostazioni even when the table cannot be read.
void EleAppun::apriLayout()
{
    const auto salvati = LeggiLayoutElenco(gDbDati);
    m_layoutDisponibili = salvati.has_value();
    // Without the table the combo at the panel's foot stays out of sight.
    pctColonne->impostaAltezza(m_layoutDisponibili ? kAltezzaConLayout : kAltezzaSenzaLayout);
    cmbTipo->setVisible(m_layoutDisponibili);
    if (m_layoutDisponibili) {
        CaricaElencoLayout();
        for (const LayoutElenco &l : *salvati)
            if (l.codice == m_impostazioni.layout) {
                m_impostazioni.colonne = l.colonne;
                m_impostazioni.quali = l.quali;
            }
        leggiLayoutMostrato(m_impostazioni.layout.trimmed());
    }
    ApplicaLayout(true);
}

void EleAppun::CaricaElencoLayout()
{
    // The former value is put back at the end rather than false, so a call made during another
    // loading does not end that one early.
    const bool prima = m_inCaricamento;
    m_inCaricamento = true;
    cmbTipo->clear();
    if (const auto salvati = LeggiLayoutElenco(gDbDati))
        for (const LayoutElenco &l : *salvati)
            cmbTipo->addItem(l.codice);
    // MatchFixedString ignores case. A name that is not among the saved ones gives -1, which
    // leaves no entry selected instead of the first one added.
    cmbTipo->setCurrentIndex(cmbTipo->findText(m_impostazioni.layout, Qt::MatchFixedString));
    m_inCaricamento = prima;
}

// conTitolo is false while the user is still choosing in the panel, so the window title names the
// new layout only after the confirmation.
void EleAppun::ApplicaLayout(bool conTitolo)
{
    if (conTitolo)
        setWindowTitle(QStringLiteral("(") + gOperatore +
                       QStringLiteral(") GESTIONE APPUNTAMENTI          Layout: ") + m_impostazioni.layout +
                       QString(15, QLatin1Char(' ')) + vb::Format(Oggi(), QStringLiteral("Long Date")));
    for (int i = 0; i < kColonneVisibili; ++i) {
        const bool vista = cifra(m_impostazioni.colonne, i) != 0;
        chkColonna[std::size_t(i)]->setChecked(vista);
        TDBGrid1->setColumnVisible(i, vista);
    }
    for (int i = 0; i < 4; ++i) {
        QCheckBox *c = chkQuali[std::size_t(i)];
        const bool spunta = cifra(m_impostazioni.quali, i) != 0;
        // setChecked emits no clicked signal, so chkQualiClick is called by hand, and only for a
        // tick that really changes.
        if (c->isChecked() == spunta) continue;
        c->setChecked(spunta);
        chkQualiClick(i);
    }
    // The second tick is offered only while the first is on. With quali "0111" it is ticked but
    // hidden.
    chkQuali[1]->setVisible(chkQuali[0]->isChecked());
}

void EleAppun::leggiLayoutMostrato(const QString &nome)
{
    // Both fields are set before the early return and before the read, so neither an empty name
    // nor a failed read leaves the previous layout's row paired with the new name.
    m_layoutLetto = {};
    m_nomeLayoutLetto = nome;
    if (nome.isEmpty()) return;
    // A read that fails leaves nothing to compare with.
    vb::ResumeNext([&] {
        m_layoutLetto = RecordLetto::leggi(gDbDati, QStringLiteral("TabEspApp"), {QStringLiteral("Codice")},
                                           {dao::Value(nome)});
    });
}

// Records the expectation that no row with this Codice exists. A save that follows is then
// compared with an absent row, not with the one of the layout shown before.
void EleAppun::layoutNuovo(const QString &nome)
{
    m_layoutLetto =
        RecordLetto::mancante(QStringLiteral("TabEspApp"), {QStringLiteral("Codice")}, {dao::Value(nome)});
    m_nomeLayoutLetto = nome;
}

void EleAppun::sceltoLayout()
{
    if (m_inCaricamento) return;
    // Starting values for a name with no saved row: every column hidden and the last three ticks
    // on. A matching row replaces both strings just below.
    m_impostazioni.colonne = QString(20, QLatin1Char('0'));
    m_impostazioni.quali = QStringLiteral("0111");
    m_impostazioni.layout = cmbTipo->currentText();
    if (const auto salvati = LeggiLayoutElenco(gDbDati))
        for (const LayoutElenco &l : *salvati)
            if (l.codice.compare(m_impostazioni.layout.trimmed(), Qt::CaseInsensitive) == 0) {
                m_impostazioni.colonne = l.colonne;
                m_impostazioni.quali = l.quali;
            }
    leggiLayoutMostrato(m_impostazioni.layout.trimmed());
    ApplicaLayout(false);
    // The layout chosen is read into the panel: what it shows now is no work of the user's.
    pctColonne->confermaDigitato();
}

void EleAppun::mostraColonne()
{
    // The copy is taken before the panel opens, because a choice in the combo writes to
    // m_impostazioni at once and abbandonaColonne needs the former values.
    m_ricordate = m_impostazioni;
    pctColonne->apri();
    pctColonne->raise();
    cmbTipo->setFocus(Qt::OtherFocusReason);
}

// Turns the ticks into strings and applies the columns to the grid, then saves under the name in
// the combo. With a blank name, or without the table, the saving is skipped and only the INI file
// is written.
void EleAppun::confermaColonne()
{
    QString colonne;
    for (int i = 0; i < kColonneVisibili; ++i) {
        const bool vista = chkColonna[std::size_t(i)]->isChecked();
        TDBGrid1->setColumnVisible(i, vista);
        colonne += vista ? QLatin1Char('1') : QLatin1Char('0');
    }
    m_impostazioni.colonne = colonne;
    m_impostazioni.quali.clear();
    // The order of chkQuali gives the position of each character, the same that ApplicaLayout
    // reads back: off, on, on, on becomes "0111".
    for (QCheckBox *c : chkQuali)
        m_impostazioni.quali += c->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    const QString nome = cmbTipo->currentText().trimmed();
    if (!nome.isEmpty() && m_layoutDisponibili) {
        // Set before CaricaElencoLayout runs further down, which looks for this name to select it
        // in the refilled combo.
        m_impostazioni.layout = nome;
        // A name never read is a new layout: no stored row expected.
        if (nome.compare(m_nomeLayoutLetto, Qt::CaseInsensitive) != 0) layoutNuovo(nome);
        EsitoComeLetto esito = EsitoComeLetto::Scritto;
        try {
            // Filled inside the write callback, right after the row is saved, and moved into
            // m_layoutLetto only when the outcome is Scritto. A refused save therefore does not
            // replace the row used for comparison.
            RecordLetto scritto;
            esito = ScriviComeLetto(
                gDbDati, m_layoutLetto,
                {QStringLiteral("IL LAYOUT ") + nome, QStringLiteral("SALVO COMUNQUE QUESTO LAYOUT?"),
                 QStringLiteral("MODIFICHE NON SALVATE")},
                [&] {
                    SalvaLayoutElenco(gDbDati, {nome, m_impostazioni.colonne, m_impostazioni.quali});
                    // What a later save of this layout expects to find: this one's row.
                    scritto = RecordLetto::leggi(gDbDati, QStringLiteral("TabEspApp"),
                                                 {QStringLiteral("Codice")}, {dao::Value(nome)});
                },
                MostraAvviso);
            if (esito == EsitoComeLetto::Scritto) m_layoutLetto = std::move(scritto);
            // Told of the deletion: a second confirm writes it as a new layout.
            if (esito == EsitoComeLetto::Cancellato) layoutNuovo(nome);
        } catch (const vb::Error &e) {
            MostraAvviso({e.text(), vb::vbOKOnly | vb::vbCritical, QStringLiteral("ERRORE")});
        }
        CaricaElencoLayout();
        // Not written: the panel stays open on the user's choice.
        if (esito != EsitoComeLetto::Scritto) return;
    }
    // m_prefissoIni is part of both keys, so each prefix keeps a layout name and a sort order of
    // its own.
    ScriviIni(gPathIni, kSezioneAppuntamenti, QStringLiteral("TIPO") + m_prefissoIni, m_impostazioni.layout);
    ScriviIni(gPathIni, kSezioneAppuntamenti, QStringLiteral("ORDINE") + m_prefissoIni,
              QString::number(m_impostazioni.ordine));
    pctColonne->chiudi();
    ApplicaLayout(true);
}

void EleAppun::abbandonaColonne()
{
    // Only the three fields the panel edits go back. The sort order in m_impostazioni is left as
    // it stands.
    m_impostazioni.layout = m_ricordate.layout;
    m_impostazioni.colonne = m_ricordate.colonne;
    m_impostazioni.quali = m_ricordate.quali;
    pctColonne->chiudi();
}

// Returns false when the combo holds no saved name, so nothing was asked. Once the question has
// been put it returns true, whether the user agreed, refused or the deletion failed.
bool EleAppun::cancellaLayout()
{
    const QString nome = cmbTipo->currentText().trimmed();
    if (nome.isEmpty() || cmbTipo->findText(nome, Qt::MatchFixedString) < 0) return false;
    // The layout as the panel read it, else as it is while the user is asked: only that is deleted
    // unasked.
    const bool mostrato = nome.compare(m_nomeLayoutLetto, Qt::CaseInsensitive) == 0;
    RecordLetto letto = mostrato ? m_layoutLetto : RecordLetto();
    if (!mostrato)
        vb::ResumeNext([&] {
            letto = RecordLetto::leggi(gDbDati, QStringLiteral("TabEspApp"), {QStringLiteral("Codice")},
                                       {dao::Value(nome)});
        });
    const int risposta =
        MostraAvviso({QStringLiteral("CONFERMI LA CANCELLAZIONE DEL LAYOUT '") + nome + QLatin1Char('\''),
                      vb::vbYesNo | vb::vbQuestion, QStringLiteral("CANCELLAZIONE")});
    if (risposta == vb::vbYes) {
        try {
            // Both Scritto and Cancellato mean the row is gone. The remembered row is reset only
            // if it belongs to this name; otherwise it describes another layout and has to stay.
            const EsitoComeLetto esito = ScriviComeLetto(
                gDbDati, letto,
                {QStringLiteral("IL LAYOUT ") + nome, QStringLiteral("CANCELLO COMUNQUE QUESTO LAYOUT?"),
                 QString()},
                [&] { CancellaLayoutElenco(gDbDati, nome); }, MostraAvviso);
            // Gone: a later save of the name is a new layout.
            if (esito != EsitoComeLetto::NonScritto && mostrato) layoutNuovo(nome);
        } catch (const vb::Error &e) {
            MostraAvviso({e.text(), vb::vbOKOnly | vb::vbCritical, QStringLiteral("ERRORE")});
        }
        CaricaElencoLayout();
    }
    return true;
}

} // namespace nivaro
