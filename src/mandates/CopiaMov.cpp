/*
 * Lists a client's movements over a period, for one mandate or for all, and copies them onto
 * another mandate, an existing client or a new one. CaricaMandati() fills the mandate boxes, then
 * CaricaMovimenti() reads client, mandate and period, shows the rows and keeps its criteria in
 * m_criteri. Duplica() reads the movements again by those criteria, so an empty m_criteri means
 * there is nothing to copy. A change of client must run both loaders in that order, because the
 * chosen mandate is one of the criteria. The global period settings are kept at loading and put
 * back at closing.
 */
#include "mandates/CopiaMov.h"

#include "common/Date.h"
#include "common/Formati.h"
#include "common/Globali.h"
#include "common/SubRoutines.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/LettoriCampi.h"
#include "mandates/CaselleCopia.h"
#include "platform/dao/Error.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CaselleCliente.h"
#include "ui/Datario.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"
#include "ui/StatoCaselle.h"
#include "ui/TastiDelloSchermo.h"
#include "ui/TastiForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>

namespace nivaro
{

namespace
{

constexpr int kColonne = 8;
// The role of a target mandate's row, as the list of mandates read it.
constexpr int kRigaMandato = Qt::UserRole + 1;
constexpr int kLarghezzaCodice = 21;

// The suffix proposed for a new client's name, made from today's date.
QString Suffisso()
{
    return SuffissoCopia(static_cast<long>(Oggi().day()));
}

} // namespace

CopiaMov::CopiaMov(QWidget *parent) : SchermataCopia(QStringLiteral("CopiaMov"), 9, parent)
{
    setWindowTitle(QStringLiteral("DUPLICA MOVIMENTI CON NUOVE QUOTE SU CLIENTE FITTIZIO"));
    impostaDimensioneMinima(9920, 4000);
    // The texts line up with boxes 6 to 11: the end date in 6 to 8, the target client in 9 and 10,
    // the suffix in 11.
    impostaErrori({"GIORNO FINALE ERRATO", "MESE FINALE ERRATO", "DATA FINALE ERRATA",
                   "CODICE NUOVO CLIENTE INESISTENTE", "NUOVO CLIENTE NON CODIFICATO",
                   "INDICARE AGGIUNTA AL NOME DEL NUOVO CLIENTE"});
    const QFont fisso = CarattereCopia();

    // Created before the boxes because 9 to 11 are made inside it and hide with it.
    pctNewCli = new QWidget(this);
    pctNewCli->setObjectName(QStringLiteral("pctNewCli"));
    const int lunghezze[] = {0, kCifreCodiceCliente, 35, 2, 2, 4, 2, 2, 4, kCifreCodiceCliente, 35, 11};
    for (int i = 1; i <= kCaselle; ++i)
        creaCasella(i >= 9 ? pctNewCli : this, i, lunghezze[i], i == 2 || i == 10 || i == 11, true);
    // The period only chooses the movements the list shows.
    for (int i = 3; i <= 8; ++i)
        SoloRicerca(Txt[std::size_t(i)]);
    coloraCaselle(1, 9, 11);
    CollegaRicercaCliente(this, Txt[1], Txt[2], [this] {
        Txt[2]->setFocus();
        // The mandates go first: refilling their box puts the choice back to the blank item, and
        // the movements are then listed for all mandates of the new client.
        CaricaMandati();
        CaricaMovimenti();
    });

    cmbMandati = new QComboBox(this);
    cmbMandati->setObjectName(QStringLiteral("cmbMandati"));
    cmbMandati->setFont(fisso);
    cmbMandati->setMinimumWidth(forms::twipsToPixels(2970, this));
    nessunaCasellaDa(cmbMandati);
    // The keys go by the box that last got the focus, whatever has it now; the mandate combo
    // entered last keeps its own keys, but Enter, which moves on as Tab, until a box is entered.
    impostaTastiCopia([this] { return m_campoAttivo != 0; });
    tastiDelloSchermo().aggiungi(
        kTastoInvio, QStringLiteral("il mandato d'origine corrente"),
        [this] { return m_campoAttivo == 0 && cmbMandati->hasFocus(); },
        [this] { ProssimoCampo(cmbMandati); });
    // With the mandate combo current, Home in the grid still goes to box 1, and Enter (but on a
    // button, which it presses) does nothing: on the grid it is no double click.
    tastiDelloSchermo().aggiungi(
        kTastoHome, QStringLiteral("la griglia"), [this] { return Grid1 && Grid1->hasFocus(); },
        [this] { tastoCaselle(kTastoHome, 0); });
    tastiDelloSchermo().aggiungi(kTastoInvio, QStringLiteral("il mandato d'origine corrente"), [this] {
        return m_campoAttivo == 0 && !qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    });
    // activated comes from the user's choice alone, so clearing and refilling the box in
    // CaricaMandati() starts no listing.
    connect(cmbMandati, &QComboBox::activated, this, [this] {
        if (!m_aggiornando) CaricaMovimenti();
    });

    for (int i = 0; i < 2; ++i) {
        cmdData[std::size_t(i)] = creaBottoneData(QStringLiteral("cmdData%1").arg(i));
        // The button's index goes to sceltaData(): 0 for the start date, 1 for the end date.
        connect(cmdData[std::size_t(i)], &QPushButton::clicked, this, [this, i] { sceltaData(i); });
    }
    creaUscita();

    cmbNewMand = new QComboBox(pctNewCli);
    cmbNewMand->setObjectName(QStringLiteral("cmbNewMand"));
    cmbNewMand->setEditable(true);
    // The list holds the client's mandates only: a code typed is the target as typed, never an item.
    cmbNewMand->setInsertPolicy(QComboBox::NoInsert);
    cmbNewMand->setFont(fisso);
    cmbNewMand->setMinimumWidth(forms::twipsToPixels(2220, this));
    lbCoda = new QLabel(QStringLiteral("o accoda"), pctNewCli);
    lbCoda->setObjectName(QStringLiteral("lbCoda"));
    cmdCopia = new QPushButton(QStringLiteral("&DUPLICA"), pctNewCli);
    cmdCopia->setObjectName(QStringLiteral("cmdCopia"));
    // The target's checks send the focus here: the box they pass through is not checked again. The
    // copy itself runs every check due before it writes anything.
    SegnaSenzaControllo(cmdCopia);
    connect(cmdCopia, &QPushButton::clicked, this, &CopiaMov::Duplica);

    creaGriglia(kColonne);
    const char *titoli[] = {"PRG", " MANDATO ",   "GP",         "     PRODOTTO",
                            "",    "    IMPORTO", "     QUOTE", "   INDICE"};
    // Column 4 holds nothing: it has no title, 1 twip of width and an empty cell in each row.
    const int larghezze[] = {360, LarghezzaColonnaMandato(*Grid1), 260, 3200, 1, 1550, 1450, 1250};
    // The fixed-pitch font shows a caption wider than its width in twips: never narrower than that.
    const QFontMetrics metriche(fisso);
    for (int c = 0; c < kColonne; ++c) {
        const QString titolo = QString::fromLatin1(titoli[c]);
        Grid1->setTextMatrix(0, c, titolo);
        const int testo =
            static_cast<int>(forms::pixelsToTwips(metriche.horizontalAdvance(titolo) + 6, this));
        // The wider of the two wins: a title needing 1700 twips widens a column of 1550, one
        // needing 1200 leaves it alone. An empty title asks for 0, so column 4 keeps its 1 twip.
        Grid1->setColWidth(c, std::max(larghezze[c], titolo.isEmpty() ? 0 : testo));
    }

    creaAttesa();
    // This label shows the waiting text and, after a copy, the summary of several lines written by
    // Duplica().
    QFont grande = MsgAspetta->font();
    grande.setPointSize(12);
    MsgAspetta->setFont(grande);
    creaBarra();
    Pannello = new QLabel(StatusBar1);
    Pannello->setObjectName(QStringLiteral("Panel1"));
    StatusBar1->addWidget(Pannello, 1);

    QHBoxLayout *cliente = iniziaModulo();
    cliente->addWidget(new QLabel(QStringLiteral("Mandato"), this));
    cliente->addWidget(cmbMandati);
    cliente->addStretch(1);
    QHBoxLayout *periodo = nuovaRiga();
    periodo->addWidget(new QLabel(QStringLiteral("Dal"), this));
    for (int i = 3; i <= 5; ++i)
        periodo->addWidget(Txt[std::size_t(i)]);
    periodo->addWidget(cmdData[0]);
    periodo->addWidget(new QLabel(QStringLiteral("al"), this));
    for (int i = 6; i <= 8; ++i)
        periodo->addWidget(Txt[std::size_t(i)]);
    periodo->addWidget(cmdData[1]);
    periodo->addStretch(1);
    periodo->addWidget(CmdRp);
    auto *nuovo = new QHBoxLayout(pctNewCli);
    nuovo->setContentsMargins(0, 0, 0, 0);
    nuovo->addWidget(new QLabel(QStringLiteral("Nuovo Mandato"), pctNewCli));
    nuovo->addWidget(cmbNewMand);
    nuovo->addWidget(Txt[9]);
    nuovo->addWidget(Txt[10]);
    nuovo->addWidget(lbCoda);
    nuovo->addWidget(Txt[11]);
    nuovo->addStretch(1);
    nuovo->addWidget(cmdCopia);
    chiudiModulo();
}

CopiaMov::~CopiaMov()
{
    // Covers a screen destroyed without passing through done(). After a normal closing this call
    // does nothing.
    rimettiPeriodo();
}

// Puts the two period globals back to the values carica() kept. m_periodoRimesso makes this happen
// once: when the object is destroyed some time after closing, it must not overwrite a period
// another screen has chosen meanwhile.
void CopiaMov::rimettiPeriodo()
{
    if (!m_caricata || m_periodoRimesso) return;
    m_periodoRimesso = true;
    gTipoPeriodo = m_tipoPeriodo;
    gAnnoPeriodo = m_annoPeriodo;
}

void CopiaMov::done(int risultato)
{
    // Typed work is asked about before the closing steps.
    if (!chiusuraConsentita()) return;
    // Done before the dialog ends, so whoever opened the screen finds the period already restored.
    // If the closing is refused above, the globals stay as the user left them.
    rimettiPeriodo();
    SchermataCopia::done(risultato);
}

QSize CopiaMov::dimensioneContenuto() const
{
    return DimensioneConGriglia(*this, *Grid1, 15);
}

void CopiaMov::carica()
{
    svuotaSchermo();
    Pannello->setText(QStringLiteral("Nessun movimento"));
    // The day the period is worked out from: today, or gDataAl when the screen opens on a client.
    long riferimento = static_cast<long>(Oggi().day());
    const bool conCliente = gCodCliente >= 1;
    if (!conCliente) {
        gTipoPeriodo = gTipoPeriodoUltimo;
        gAnnoPeriodo = gAnnoRendimento;
    } else {
        mostraClienteDato();
        ScriviTripla(Txt[3], Txt[4], Txt[5], vb::Date(static_cast<double>(gDataDal)));
        ScriviTripla(Txt[6], Txt[7], Txt[8], vb::Date(static_cast<double>(gDataAl)));
        riferimento = gDataAl;
        CaricaMandati();
    }
    // Kept after the branch above. Opened without a client, the screen will therefore put back
    // gTipoPeriodoUltimo and gAnnoRendimento, not the values it found.
    m_tipoPeriodo = gTipoPeriodo;
    m_annoPeriodo = gAnnoPeriodo;
    gDataScelta = vb::Date(static_cast<double>(riferimento));
    ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], 1, riferimento);
    Txt[11]->setText(Suffisso());
    m_aggiornando = false;
    if (conCliente)
        CaricaMovimenti();
    else
        Txt[1]->setFocus();
}

// Fills both mandate boxes from a single reading. It goes by gCodCliente and not by box 1, so the
// client must already be the current one. After an error the source box still has its blank item,
// which stands for all mandates.
void CopiaMov::CaricaMandati()
{
    m_aggiornando = true;
    cmbMandati->clear();
    cmbNewMand->clear();
    // Item 0 stands for all the mandates: mandatoOrigine() returns an empty code for it.
    cmbMandati->addItem(QStringLiteral(" "), QString());
    try {
        const int l = gLenMaxMandato;
        for (const MandatoCliente &m : MandatiCliente(gDbDati, gCodCliente)) {
            // Padding to 21 and then cutting to gLenMaxMandato lines the product codes up in the
            // fixed-pitch font: with a length of 8, "AB12" becomes "AB12", four blanks, a dash and
            // the product. The trimmed code travels as the item's data.
            const QString codice =
                m.mandato.left(kLarghezzaCodice).leftJustified(kLarghezzaCodice, QLatin1Char(' '));
            cmbMandati->addItem(codice.left(l) + QLatin1Char('-') + m.prodotto, m.mandato.trimmed());
            cmbNewMand->addItem(codice, m.mandato.trimmed());
            // The mandate's row goes with the item, so the copy receives the very row that was
            // read and not just its code.
            cmbNewMand->setItemData(cmbNewMand->count() - 1, m.identita, kRigaMandato);
        }
    } catch (const vb::Error &e) {
        forms::MsgBox(e.text(), forms::vbOKOnly + forms::vbCritical);
    }
    // Adding the first item to an empty combo box makes it current. Without this reset, the first
    // mandate would pass for a target the user never chose.
    cmbNewMand->setCurrentIndex(-1);
    cmbNewMand->setEditText(QString());
    m_aggiornando = false;
}

// An empty result means all mandates; it comes from the blank item 0 and also when no item is
// current.
QString CopiaMov::mandatoOrigine() const
{
    return cmbMandati->currentIndex() > 0 ? cmbMandati->currentData().toString() : QString();
}

MandatoDestinazione CopiaMov::mandatoDestinazione() const
{
    // Counts only while shown: a choice left from an earlier one-mandate list is no target.
    if (cmbNewMand->isHidden()) return {};
    const QString testo = vb::Trim(cmbNewMand->currentText());
    // findText() looks for the exact text by default, and the items are padded to 21 characters.
    // An entry left as "AB12", without the blanks, matches no item and goes on as a typed code,
    // without a row.
    const int i = cmbNewMand->findText(cmbNewMand->currentText());
    if (i >= 0 && !testo.isEmpty())
        return {cmbNewMand->itemData(i).toString(), cmbNewMand->itemData(i, kRigaMandato).toLongLong()};
    // Typed, never read: the copy looks it up.
    return {testo};
}

// Turns the two triples into m_dal and m_al, so the criteria have both ends whatever was typed. A
// start that makes no date becomes the first day there is, and its boxes are emptied; an end that
// makes no date becomes today, which is written into its boxes.
void CopiaMov::leggiPeriodo()
{
    m_aggiornando = true;
    const double dal = DataDiTripla(TriplaCaselle(Txt, 3));
    if (dal > 0) {
        m_dal = static_cast<long>(dal);
    } else {
        m_dal = static_cast<long>(vb::kFirstDay);
        for (int i = 3; i <= 5; ++i)
            Txt[std::size_t(i)]->setText(QString());
    }
    const double al = DataDiTripla(TriplaCaselle(Txt, 6));
    if (al > 0) {
        m_al = static_cast<long>(al);
    } else {
        m_al = static_cast<long>(Oggi().day());
        ScriviTripla(Txt[6], Txt[7], Txt[8], Oggi());
    }
    m_aggiornando = false;
}

// Makes the list from the boxes. The old criteria and products are dropped before anything else,
// so each early return, for no client, an error or no movements, leaves Duplica() with nothing to
// copy.
void CopiaMov::CaricaMovimenti()
{
    Grid1->hide();
    pctNewCli->hide();
    Pannello->setText(QStringLiteral("Nessun movimento"));
    m_criteri.reset();
    m_prodotti.clear();
    // The client the box shows now: the events let run while the list is made may move the
    // current client (a box's check that runs meanwhile).
    const std::int32_t cliente = codiceBox(1);
    fissaClienteSchermo(cliente);
    if (cliente <= 0) return;
    const QString origine = mandatoOrigine();
    gCodCliente = cliente;
    // For this kind of period the start is the date of the client's movements and differs from
    // client to client, so it is written into the boxes before leggiPeriodo() reads them.
    // gCodCliente is set just above because the call is given no client.
    if (gTipoPeriodo == kAperturaRapporto) {
        m_aggiornando = true;
        ScriviTripla(Txt[3], Txt[4], Txt[5], DataMovimentiCliente(kTuttiITipiEC, false));
        m_aggiornando = false;
    }
    leggiPeriodo();
    svuotaGriglia();
    MsgAspetta->setText(QStringLiteral("Estrazione dei dati in corso..."));
    MsgAspetta->show();
    QApplication::processEvents();

    gCodCliente = cliente;
    // Built from the client and mandate read before the events ran, not from the boxes as they may
    // be now. The same object is kept for the copy.
    const CriteriCopiaMovimenti criteri{cliente, m_dal, m_al, origine, gTabMovimenti};
    std::vector<MovimentoElencato> righe;
    try {
        righe = ElencoCopiaMovimenti(gDbDati, criteri);
    } catch (const vb::Error &e) {
        MsgAspetta->hide();
        forms::MsgBox(e.text(), forms::vbOKOnly + forms::vbCritical);
        return;
    }
    // All mandates go to a client, so boxes 9 to 11 show; a single mandate goes to another
    // mandate, so the combo shows instead. This visibility is also the record of the mode:
    // primoCampo(), mandatoDestinazione() and Duplica() read it back.
    const bool tutti = origine.isEmpty();
    Txt[9]->setVisible(tutti);
    Txt[10]->setVisible(tutti);
    Txt[11]->setVisible(tutti);
    lbCoda->setVisible(tutti);
    cmbNewMand->setVisible(!tutti);
    MsgAspetta->hide();
    if (righe.empty()) return;
    // Stored once there are rows to show, so criteria and a filled list go together. The products
    // are kept as listed, for Duplica() to give them to the movements it reads again.
    m_criteri = criteri;
    m_prodotti = ProdottiElencati(righe);
    m_identitaCliente = rigaCliente(1);
    preparaGriglia(righe);
    long n = 0;
    for (const MovimentoElencato &r : righe) {
        // Counting starts at 1 since row 0 holds the titles; the same number is shown in the first
        // column.
        const int riga = static_cast<int>(++n);
        const CelleQuoteIndice qi = CelleQuote(r.quote, r.indice, gFormatoImporto);
        // The bar between product code and description is what doppioClick() splits on, so it must
        // stay.
        const QString celle[kColonne] = {AllineaDestra(vb::Variant(static_cast<long long>(n)), 3),
                                         r.mandato,
                                         r.gruppo,
                                         r.prodotto + QLatin1Char('|') + r.descrizione,
                                         QString(),
                                         FormattaImporto(r.importo, 0),
                                         qi.quote,
                                         qi.indice};
        for (int c = 0; c < kColonne; ++c)
            Grid1->setTextMatrix(riga, c, celle[c]);
    }
    mostraGriglia();
    Pannello->setText(QStringLiteral("Movimenti:  ") + QString::number(n));
    pctNewCli->show();
    // With the mandate combo current m_campoAttivo is 0 and the focus stays there, so the user can
    // go on choosing mandates.
    if (m_campoAttivo > 0) primoCampo();
}

// Sends the focus to the start date if its box can be used, otherwise to the target client if it
// is shown; failing both, the focus stays where it is. m_campoAttivo is set along with it, since
// the screen's keys go by that number.
void CopiaMov::primoCampo()
{
    if (Txt[3]->isEnabled()) {
        m_campoAttivo = 3;
        Txt[3]->setFocus();
    } else if (Txt[9]->isVisibleTo(this)) {
        m_campoAttivo = 9;
        Txt[9]->setFocus();
    }
}

void CopiaMov::Duplica()
{
    // The copy writes what the boxes show: the checks due run first, and so does the check of the
    // box still being typed in (a changed client or period lists its movements again).
    StatoCaselle *stato = StatoCaselle::di(this);
    if (!stato->controllaOra()) return;
    // The box still holding the focus has not been left, so the check made on leaving it has not
    // run. ricordaValore() then takes the typed text as known, and leaving the box later does not
    // check it a second time.
    if (const int n = casellaConFuoco(); n > 0) {
        CampoTesto *campo = CampoTesto::di(Txt[std::size_t(n)]);
        if (campo && campo->cambiato()) {
            if (!controllaCampo(n) && stato->rifiutataDaControllare()) return;
            campo->ricordaValore();
        }
    }
    // Tested after the checks, because they may have made the list again and found no movements.
    if (codiceBox(1) <= 0 || !m_criteri) return;
    // The target is checked before anything is asked or written.
    if (Txt[9]->isVisibleTo(this) && !CodiceValido(Txt[9]->text())) {
        erroreCampo(9, testoErrore(9), Txt[9]);
        return;
    }
    const MandatoDestinazione scelto = mandatoDestinazione();
    const QString destinazione = scelto.codice;
    // Box 9 counts if it is shown or if no target mandate is given; otherwise the target is 0.
    // With all mandates listed, 250 in box 9 means client 250 and a blank box means 0, a new
    // client.
    const std::int32_t target = Txt[9]->isVisibleTo(this) || destinazione.isEmpty() ? codiceBox(9) : 0;
    const ClienteCopia cliente{codiceBox(1), target, Txt[11]->text(), m_identitaCliente,
                               destinazioneLetta(9)};

    EsitoCopia e;
    {
        const ClessidraAccesa clessidra;
        try {
            // The movements are read again by the stored criteria, so what is copied answers to
            // the client, dates and mandate of the list. A database error here is turned into an
            // interrupted copy and told in the summary.
            std::vector<MovimentoDaCopiare> movimenti = MovimentiDaCopiare(gDbDati, *m_criteri);
            ProdottiComeElencati(movimenti, m_prodotti);
            e = CopiaMovimenti(gDbDati, gTabMovimenti, cliente, movimenti, scelto, MostraAvviso);
        } catch (const vb::Error &err) {
            e.stato = StatoCopia::Interrotta;
            e.errore = err.text();
        }
    }
    switch (e.stato) {
    case StatoCopia::Rinunciata:
        return;
    case StatoCopia::Rifiutata:
        // Without a target mandate the refusal concerns the client in box 9 and is shown there.
        // With one, box 9 is not in play, so the reason goes into a message.
        if (destinazione.isEmpty())
            erroreCampo(9, testoErrore(9), Txt[9]);
        else
            forms::MsgBox(e.errore, forms::vbOKOnly + forms::vbCritical);
        return;
    case StatoCopia::Interrotta:
    case StatoCopia::Fatta:
        break;
    }
    gCodCliente = e.cliente;

    const QChar lf(10);
    const QString n = QString::number(e.movimenti);
    QString riepilogo;
    // The target mandate must be tested first: target is 0 in that case too, and the next branch
    // would announce a new client that was not created.
    if (!destinazione.isEmpty()) {
        riepilogo = QStringLiteral("Cliente:  ") + QString::number(e.cliente) + QStringLiteral("  -  ") +
                    Txt[2]->text() + lf + QStringLiteral("Duplicati  ") + n + QStringLiteral("  movimenti") +
                    lf + QStringLiteral("dal Mandato  '") +
                    m_criteri->mandato.left(gLenMaxMandato).trimmed() + QStringLiteral("'  al  '") +
                    destinazione + QLatin1Char('\'');
    } else if (target == 0) {
        riepilogo = QStringLiteral("Creato nuovo Cliente") + lf + QString::number(e.cliente) +
                    QStringLiteral("  -  ") + e.nomeCliente + lf + QStringLiteral("Duplicati  ") + n +
                    QStringLiteral("  movimenti ");
    } else {
        riepilogo = QStringLiteral("Duplicati  ") + n + QStringLiteral("  movimenti") + lf +
                    QStringLiteral("dal Cliente:  ") + vb::Trim(Txt[1]->text()) + QStringLiteral("  -  ") +
                    Txt[2]->text() + lf + QStringLiteral("         su:  ") + vb::Trim(Txt[9]->text()) +
                    QStringLiteral("  -  ") + Txt[10]->text() + lf;
    }
    for (const MandatoSaltato &s : e.saltati)
        riepilogo += lf + QStringLiteral("Non duplicato ") + s.origine + QStringLiteral(": ") + s.motivo;
    if (e.stato == StatoCopia::Interrotta)
        riepilogo += lf + QStringLiteral("Duplica interrotta: ") + e.errore;

    Grid1->hide();
    pctNewCli->hide();
    m_aggiornando = true;
    Txt[1]->setText(QStringLiteral(" "));
    Txt[2]->setText(QStringLiteral(" "));
    cmbMandati->setCurrentIndex(0);
    m_aggiornando = false;
    // With the client blanked this call stops early, after dropping the criteria and products, so
    // a second press cannot repeat the copy. The summary is written after it, in the label the
    // listing also uses.
    CaricaMovimenti();
    MsgAspetta->setText(riepilogo);
    MsgAspetta->show();
    // The copy is made: the screen waits for the next client with nothing to lose.
    confermaDigitato();
}

void CopiaMov::sceltaData(int indice)
{
    const int base = indice == 0 ? 3 : 6;
    const double preset = DataDiTripla(TriplaCaselle(Txt, base));
    // Without a usable date the calendar opens on 1 January 1970 for the start and on today for
    // the end.
    const vb::Date prima =
        preset > 0 ? vb::Date(preset) : (indice == 0 ? vb::DateSerial(1970, 1, 1) : Oggi());
    // The calendar is spoken to through globals: gDataScelta carries the starting date in and the
    // choice out. gPeriodoCambiato is lowered first, so a change left over from an earlier use is
    // not taken for a new one.
    gDataScelta = prima;
    gPeriodoCambiato = false;
    Datario::istanza().mostra();
    // A negative date means that nothing was chosen: boxes and list stay as they are.
    if (gDataScelta.serial() < 0) return;
    m_aggiornando = true;
    ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], indice, 0);
    m_aggiornando = false;
    // Comparing days is not enough, since the period can change while the chosen day stays the
    // same; the flag covers that case.
    if (gDataScelta.day() != prima.day() || gPeriodoCambiato) CaricaMovimenti();
}

// Checks box n and returns 0 or the error number, which is also the box's own. A target found in
// box 9 or 10 moves the focus on to the copy button.
int CopiaMov::erroreDi(int n)
{
    switch (n) {
    case 1:
    case 9: {
        int errore = 0;
        // CodiceCliente() comes first in the condition because it must run for both boxes; the
        // focus moves for box 9 alone. The target's name is asked for padded, the source client's
        // trimmed.
        if (CodiceCliente(Txt[std::size_t(n)], Txt[std::size_t(n + 1)], n == 9, n, errore) && n == 9)
            cmdCopia->setFocus();
        return errore;
    }
    case 2:
    case 10:
        return erroreNome(n, [this, n](int) {
            Txt[std::size_t(n)]->setText(n == 2 ? vb::RTrim(gCliRagsoc.text()) : gCliRagsoc.text());
            if (n == 10) cmdCopia->setFocus();
        });
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        return ErroreTripla(Txt, n < 6 ? 3 : 6, n);
    case 11:
        // A new client needs a suffix for its name, so a blank box 11 is wrong if box 9 is blank
        // too. With 250 in box 9 the check passes whatever box 11 holds.
        return vb::Trim(Txt[9]->text()).isEmpty() && vb::Trim(Txt[11]->text()).isEmpty() ? 11 : 0;
    default:
        return 0;
    }
}

// Any error in a date sends the focus to its day, the month's included: 4 and 5 give 3, 7 and 8
// give 6. Other errors stay on their own box.
int CopiaMov::casellaErrore(int errore) const
{
    return errore == 4 || errore == 5 ? 3 : errore == 7 || errore == 8 ? 6 : errore;
}

void CopiaMov::dopoControllo(int n, bool cambiato)
{
    if (n == 9 || n == 10) ricordaDestinazione(9);
    // A new client needs its mandates read before its movements; a new date needs the movements
    // alone. Boxes 9 to 11 leave the list as it is.
    if (n <= 2 && cambiato) CaricaMandati();
    if (n <= 8 && cambiato) CaricaMovimenti();
    if (n == 9) {
        m_aggiornando = true;
        // A blank code means a new client, so the suffix is proposed again and can be edited. A
        // code names an existing client, whose name takes no suffix, so the box is emptied and
        // locked.
        if (vb::Trim(Txt[9]->text()).isEmpty()) {
            Txt[11]->setText(Suffisso());
            Txt[11]->setEnabled(true);
        } else {
            Txt[11]->clear();
            Txt[11]->setEnabled(false);
        }
        m_aggiornando = false;
    }
}

// A double click counts on the product column alone, and with a list loaded. The text before the
// bar is the product's code: "P01|Bond" puts P01 in gCodProdotto, where the screen opened next
// finds it.
void CopiaMov::doppioClick(int riga)
{
    if (riga < 1 || !m_criteri) return;
    const grid::TextGrid::ColumnHit colpo = Grid1->columnHit(m_xMouse);
    if (colpo.col != 3 || colpo.fromLeft <= 0) return;
    const QString testo = Grid1->TextMatrix(riga, 3);
    const int barra = testo.indexOf(QLatin1Char('|'));
    if (barra < 0) return;
    gCodProdotto = testo.left(barra);
    MostraModale(Schermo::EleCMProdotto, this);
}

} // namespace nivaro
