/*
 * Drives a screen with two grids: the list being composed, kept in a work table, and below it the
 * catalogue that feeds it. A derived screen builds the grids first, since opening the sources and
 * refreshing both use the models created there. Adding, removing or returning from the catalogue
 * screen changes the work table and then redraws both grids through AggiornaGriglie; confirming
 * calls the derived scrivi and closes the dialog only if it succeeds. Failures met while loading
 * set m_chiudi, which the show event turns into a rejection.
 */
#include "agenda/ListaInterventi.h"

#include "agenda/AggAzion.h"

#include "agenda/engine/ListaAzioni.h"
#include "data/DataBase.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/DataGridModel.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/GlobaliSchermo.h"
#include "ui/RegistroSchermi.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace nivaro
{

namespace
{

// Heights in twips: one row, then the limits passed when sizing the composed list and the
// catalogue.
constexpr int kAltezzaRiga = 240;
constexpr int kMassimoLista = 1360;
constexpr int kMassimoCatalogo = 2250;

std::vector<grid::GridColumn> colonne()
{
    std::vector<grid::GridColumn> c(3);
    const struct {
        const char *titolo, *campo;
        int larghezza;
    } righe[3] = {
        {"CODICE", "TbaCodice", 900}, {"DESCRIZIONE", "TbaDescrizione", 3300}, {"", "TbaColore", 900}};
    for (std::size_t i = 0; i < 3; ++i) {
        c[i].caption = QString::fromLatin1(righe[i].titolo);
        c[i].field = QString::fromLatin1(righe[i].campo);
        c[i].width = righe[i].larghezza;
    }
    // The colour is there to draw the row, not to be read.
    c[2].visible = false;
    return c;
}

} // namespace

// Both grids use this model, so list and catalogue share columns and colouring. The colour is read
// from hidden column 2, and a null or empty value counts as 0.
grid::DataGridModel *ModelloInterventi(QObject *genitore)
{
    auto *m = new grid::DataGridModel(colonne(), genitore);
    m->setRowStyle([m](int riga) {
        grid::CellStyle s;
        const vb::Variant colore = m->value(riga, 2);
        s.fore = ColoreVb(colore.isNull() || colore.isEmpty() ? 0 : static_cast<qint64>(colore.toLong()));
        return s;
    });
    return m;
}

ListaInterventi::ListaInterventi(const QString &nome, const QString &voci, QWidget *parent)
    : Schermata(nome, parent), m_voci(voci)
{
    impostaPiazzamento(Piazzamento::Centrata);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// Positions are in twips. The composed list belongs to the screen itself, while the catalogue sits
// inside the container given, so yCatalogo is measured from that container's top. Each grid starts
// one row high, 240 + 10 = 250, until AggiornaGriglie resizes it.
void ListaInterventi::costruisciGriglie(QWidget *contenitoreCatalogo, long x, long yLista, long yCatalogo,
                                        long yBottoni, long larghezza)
{
    Data1 = ModelloInterventi(this);
    TDBGrid1 = new grid::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setModel(Data1);
    TDBGrid1->setRowHeight(kAltezzaRiga);
    TDBGrid1->setAllowDelete(true);
    forms::placeTwips(*TDBGrid1, x, yLista, larghezza, kAltezzaRiga + 10);
    // The list is composed in a work table, row by row: what it shows is the work to confirm.
    DelRecord(TDBGrid1);
    connect(Data1, &QAbstractItemModel::rowsRemoved, this, [this] {
        listaCambiata();
        // Put off to the event loop because the model is still announcing the removal: refreshing
        // it from inside its own signal would re-enter it.
        QTimer::singleShot(0, this, &ListaInterventi::AggiornaGriglie);
    });
    connect(Data1, &grid::ColumnTableModel::writeRefused, this, [](int, int, const QString &messaggio) {
        MostraAvviso({messaggio, vb::vbExclamation, QString()});
    });

    Data2 = ModelloInterventi(this);
    Data2->setCellTip([](int, int) { return QStringLiteral(" Doppio click per aggiungere l'Intervento"); });
    TDBGrid2 = new grid::DataGrid(contenitoreCatalogo);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    TDBGrid2->setModel(Data2);
    TDBGrid2->setRowHeight(kAltezzaRiga);
    TDBGrid2->setBoldTips(true);
    forms::placeTwips(*TDBGrid2, x, yCatalogo, larghezza, kAltezzaRiga + 10);
    connect(TDBGrid2, &grid::DataGrid::activated, this, [this](int riga, int) { aggiungiDalCatalogo(riga); });

    // The first number is the index in cmdCli and in the object name, not the position on screen.
    // With x 120 and larghezza 5535 the buttons start at 120, 1440 and 4455, the last ending level
    // with the grids' right edge.
    const struct {
        int indice;
        const char *testo;
        long x;
    } bottoni[3] = {{1, "&CONFERMA", x}, {2, "&INTERVENTI", x + 1320}, {0, "&USCITA", x + larghezza - 1200}};
    for (const auto &b : bottoni) {
        auto *p = new QPushButton(QString::fromLatin1(b.testo), this);
        p->setObjectName(QStringLiteral("cmdCli%1").arg(b.indice));
        forms::placeTwips(*p, b.x, yBottoni, 1200, 375);
        cmdCli[std::size_t(b.indice)] = p;
    }
    impostaBottoneUscita(cmdCli[0]);
    connect(cmdCli[0], &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdCli[1], &QPushButton::clicked, this, &ListaInterventi::conferma);
    connect(cmdCli[2], &QPushButton::clicked, this, &ListaInterventi::apriCatalogo);
}

void ListaInterventi::apriFonti()
{
    // The work list is a work table of this copy of the program.
    Data1->open({gDbWork,
                 QStringLiteral("SELECT * FROM WkAzioni ORDER BY TbaDescrizione"),
                 {},
                 {},
                 QStringLiteral("WkAzioni"),
                 {QStringLiteral("TbaCodice")}});
    // No table or key is named here, unlike for the work list above: the catalogue is read for
    // choosing, and additions go to the other grid's table.
    Data2->open(
        {gDbVisite, QStringLiteral("SELECT * FROM TabAzioni ORDER BY TbaDescrizione"), {}, {}, {}, {}});
}

void ListaInterventi::erroreCaricamento()
{
    MostraAvviso({QStringLiteral("Database non aggiornato per gli INTERVENTI\nContattare VELTA"),
                  vb::vbOKOnly, QString()});
    m_chiudi = true;
}

// A client that can no longer be read has its own message, which is shown as it stands; other
// errors get the general one. Either way the screen is marked to close.
void ListaInterventi::erroreCaricamento(const vb::Error &e)
{
    if (e.number() != kClienteNonPiuLetto) {
        erroreCaricamento();
        return;
    }
    MostraAvviso({e.text(), vb::vbCritical, QString()});
    m_chiudi = true;
}

// Reads both sources again in full before counting, since the row counts decide the heights, the
// quantity label and whether the catalogue is empty.
void ListaInterventi::AggiornaGriglie()
{
    try {
        Data1->refresh();
        Data1->fetchAll();
        const int n = Data1->rowCount();
        // The label is optional: InsAssis creates none, while InsAzion shows for example "(3)" for
        // three rows and nothing for an empty list.
        if (lbQta)
            lbQta->setText(n > 0 ? QStringLiteral("(") + QString::number(n) + QStringLiteral(")")
                                 : QString());
        // Selects the last row by description, which need not be the one just added.
        if (n > 0) TDBGrid1->setCurrentCell(n - 1, 0);
        TDBGrid1->resize(TDBGrid1->width(),
                         forms::twipsToPixels(AltezzaGrigliaLista(kAltezzaRiga, n, kMassimoLista), this));
        Data2->refresh();
        Data2->fetchAll();
        const int m = Data2->rowCount();
        // With an empty catalogue there is nothing to add, so the screen warns and is marked to
        // close.
        if (m == 0) {
            MostraAvviso({m_catalogoVuoto, vb::vbOKOnly, QString()});
            m_chiudi = true;
        }
        TDBGrid2->resize(TDBGrid2->width(),
                         forms::twipsToPixels(AltezzaGrigliaLista(kAltezzaRiga, m, kMassimoCatalogo), this));
    } catch (const vb::Error &) {
        erroreCaricamento();
    }
}

void ListaInterventi::aggiungiDalCatalogo(int riga)
{
    if (riga < 0 || riga >= Data2->rowCount()) return;
    const vb::Variant colore = Data2->value(riga, 2);
    const TipoIntervento t{vb::Trim(Data2->value(riga, 0).toString()),
                           vb::Trim(Data2->value(riga, 1).toString()),
                           colore.isNull() || colore.isEmpty() ? 0 : static_cast<qint64>(colore.toLong())};
    // The change is reported only when the list accepted the intervention; the grids are redrawn
    // in both cases.
    if (AggiungiAllaLista(gDbVisite, t)) listaCambiata();
    AggiornaGriglie();
}

void ListaInterventi::conferma()
{
    // A refusal leaves the dialog open with the list redrawn, because scrivi may have reloaded the
    // rows it compares against.
    const EsitoScrittura esito = scrivi();
    if (!esito) {
        MostraAvviso(
            {m_voci + QStringLiteral(" non registrati: ") + esito.testo, vb::vbExclamation, QString()});
        AggiornaGriglie();
        return;
    }
    accept();
}

void ListaInterventi::aggiungiAlRifiuto(EsitoScrittura &esito, const std::optional<vb::Error> &errore)
{
    // Adds the error of a failed reload on a new line, unless the refusal already contains the
    // same text. The outcome stays a refusal.
    if (errore && !esito.testo.contains(errore->text())) esito.testo += QChar(10) + errore->text();
}

void ListaInterventi::apriCatalogo()
{
    // An intervention the catalogue deletes leaves the book and the list together: a list the
    // user had not changed is then the record as loaded.
    const bool lavoro = digitato();
    MostraModale(Schermo::AggAzion, this, [this](Schermata &s) {
        if (auto *catalogo = qobject_cast<AggAzion *>(&s))
            connect(catalogo, &AggAzion::interventoEliminato, this, &ListaInterventi::interventoEliminato);
    });
    AggiornaGriglie();
    // Uses the answer taken before the catalogue opened, so changes the user had already made are
    // not passed off as loaded data.
    if (!lavoro) recordCaricato();
}

void ListaInterventi::interventoEliminato(const QString &codice)
{
    const QString c = vb::Trim(codice);
    // Forgotten among the rows read as well as removed from the list, so that the next
    // confirmation does not still count it as read. This comes first, so it holds even when the
    // removal below fails.
    DimenticaLetta(m_lette, c);
    try {
        TogliDallaLista(gDbVisite, c);
    } catch (const dao::Error &e) {
        MostraAvviso({e.text(), vb::vbExclamation, QString()});
    }
}

void ListaInterventi::showEvent(QShowEvent *evento)
{
    Schermata::showEvent(evento);
    if (m_chiudi) {
        m_chiudi = false;
        // The rejection waits for the event loop, so the dialog finishes showing before it closes.
        // The flag is cleared first, so a later showing does not close it again.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

} // namespace nivaro
