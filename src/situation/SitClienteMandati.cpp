// The client situation's actions on one row: the press, release and double
// click on the positions grid, the details box, the mandate pop-up and its
// panels, the manual price of a security, the visit recording, the co-holder
// panel and the member lists of the group and the visit pairing.
#include "situation/SitCliente.h"

#include "clients/EleCli.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/Mandato.h"
#include "platform/dao/Error.h"
#include "platform/dao/Workspace.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Date.h"
#include "situation/PannelliMandato.h"
#include "situation/PosizioniCliente.h"
#include "situation/engine/VisitaCliente.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/CancelloCliente.h"
#include "ui/Clessidra.h"
#include "ui/Cliccabile.h"
#include "ui/ClienteSchermo.h"
#include "ui/RegistroSchermi.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace nivaro
{

namespace
{

const QString kParametriSvr = QStringLiteral("PARAMETRI");

void avvisoErrore(const QString &testo)
{
    forms::MsgBox(testo, forms::vbOKOnly | forms::vbExclamation, TitoloErrore());
}

} // namespace

void SitCliente::costruisciPannelliMandato()
{
    m_dettagli = new RiquadroDettagli(pctBase);
    m_pNote = new PannelloNote(pctBase);
    m_pNumero = new PannelloNumero(pctBase);
    m_pLiquida = new PannelloLiquidazione(pctBase);
    m_pSquadra = new PannelloSquadra(pctBase);
    pctVitariv = m_dettagli;
    pctNoteMand = m_pNote;
    pctNumeCC = m_pNumero;
    pctLiquida = m_pLiquida;
    pctSquad = m_pSquadra;
    ListSquad = m_pSquadra->ListSquad;
    // The co-holders' cancel closes the list opened over a code typed and not checked: it neither
    // checks that code nor loads its client, which waits for the box to be left.
    SenzaClienteDigitato(m_pSquadra->cmdAnnulla);
    // A line of its list picks the client it names, not the one typed: its press passes as the
    // cancel does.
    SenzaClienteDigitato(m_pSquadra->ListSquad);
    for (QFrame *p : {pctVitariv, pctNoteMand, pctNumeCC, pctLiquida, pctSquad})
        p->installEventFilter(this);
}

void SitCliente::collegaAzioniMandato()
{
    connect(Mp_note, &QAction::triggered, this, [this] { Mp_note_Click(); });
    connect(Mp_Das, &QAction::triggered, this, [this] { Mp_Das_Click(); });
    connect(Mp_Close, &QAction::triggered, this, [this] { Mp_Close_Click(); });
    connect(Mp_NumeroCC, &QAction::triggered, this, [this] { Mp_NumeroCC_Click(); });
    connect(Mu_Liquida, &QAction::triggered, this, [this] { Mu_Liquida_Click(); });
    connect(m_pNote, &PannelloNote::chiuso, this, [this](const QString &mandato, const SegniMandato &segni) {
        if (mandato.trimmed() == gCodMandato) m_posizioni->segni() = segni;
        riscriviCellaMandato(mandato, segni);
        m_s.saltaControllo = false;
    });
    connect(m_pNumero, &PannelloNumero::numeroSalvato, this, [this] {
        gDatiModificati = 1;
        AggiornaSeModificato();
    });
    connect(m_pNumero, &PannelloNumero::prezzoSalvato, this, [this](const QString &, bool daRiempire) {
        if (daRiempire) RiempiGriglia();
    });
    connect(cmdSquad, &QPushButton::clicked, this, [this] {
        const QRect r = cmdSquad->geometry();
        m_pSquadra->piazza(r.bottom() + 2, r.top() - 2, r.left());
        m_pSquadra->apri();
        ListSquad->setFocus();
    });
    // The box left for the co-holders unchecked, with a client typed over the one shown: when
    // the list closes on the same client, the focus goes back to that box as to a box never left,
    // so that the typed client is checked when it is left.
    const auto allaCasellaDigitata = [this] {
        if (CaselleMostranoCliente(*this)) return;
        CampoTesto::SospendiControlli sospesi;
        Txt[std::size_t(CasellaClienteCambiata(Txt[1], Txt[2], clienteSchermo()))]->setFocus();
    };
    connect(m_pSquadra, &PannelloSquadra::scelto, this, [this, allaCasellaDigitata](const SceltaSquadra &s) {
        ListSquad_Scelta(s);
        if (!s.ricostruire) allaCasellaDigitata();
    });
    connect(m_pSquadra, &PannelloSquadra::annullato, this, [this, allaCasellaDigitata] {
        m_s.saltaControllo = false;
        allaCasellaDigitata();
    });
    RendiCliccabile(lbTeam, [this] { Msc_team_Click(); });
    RendiCliccabile(LbAbbin, [this] { Msc_abbin_Click(); });
}

// ---- Row hit and details ----

int SitCliente::MandatoCliccato()
{
    const BordiColonne &b = m_posizioni->bordi();
    if (!(m_xUltimoClick > b.xInizioMandato && m_xUltimoClick < b.xFineMandato)) return 99;
    const int riga = Grid1->Row();
    Grid1->setCol(m_posizioni->CercaColonna(0));
    if (Grid1->TextMatrix(riga, Grid1->Col()).trimmed().isEmpty()) return 99;
    Grid1->setCol(m_posizioni->CercaColonna(1));
    const CodiceMandatoSeparato c = SeparaCodiceMandato(Grid1->TextMatrix(riga, Grid1->Col()));
    m_posizioni->segni() = c.segni;
    Mp_Das->setChecked(c.segni.das);
    gCodMandato = c.mandato.trimmed();
    if (gCodMandato.isEmpty()) return 99;
    bool numero = false;
    const int cliente = Txt[1]->text().trimmed().toInt(&numero);
    if (!numero) return 99;
    gCodCliente = cliente;
    return Grid1->Col();
}

void SitCliente::Grid1_MouseDown(Qt::MouseButton tasto, double x, double y)
{
    m_xUltimoClick = x;
    const int riga = Grid1->rowAt(forms::twipsToPixels(y, this));
    // The last row is the total: a press on it, or past it, does nothing.
    if (riga <= 0 || riga >= Grid1->Rows() - 1) return;
    Grid1->setRow(riga);
    if (riga < Grid1->FixedRows()) return;
    if (MandatoCliccato() == 99) return;

    Mandato m(gDbDati);
    m_lettoDas = {};
    m_lettoChiuso = {};
    try {
        // The flags the pop-up offers and those its saves compare with, read at one moment.
        dao::ReadScope lettura(gDbDati);
        m.plManMandato(gCodMandato);
        m.ClsManLeggiMandato();
        if (!m.pgManChiuso().isEmpty()) {
            m_lettoDas = LeggiCampoMandato(gDbDati, gCodMandato, QStringLiteral("ManDAS"));
            m_lettoChiuso = LeggiCampoMandato(gDbDati, gCodMandato, QStringLiteral("ManChiuso"));
        }
    } catch (const vb::Error &e) {
        mostraErroreDb(e);
        return;
    }
    if (m.pgManChiuso().isEmpty()) return; // no such mandate
    Mp_Das->setChecked(!m.pgManDAS().trimmed().isEmpty());
    m_mandatoContraente = m.pgManContraente().trimmed();
    m_mandatoChiusoCorrente = !m.pgManChiuso().trimmed().isEmpty();
    const int tipo = m.pgManTipo().trimmed().toInt();
    const VociPopup voci = PreparaPopup(tipo, m_mandatoChiusoCorrente, m.pgManProdotto(), gVitaRiv, gRasBank);
    Mp_Das->setVisible(voci.das);
    Mp_NumeroCC->setVisible(voci.numeroCC);
    Mu_Liquida->setVisible(voci.liquidazione);
    Mp_Close->setText(voci.chiudi);

    const QRect cella = Grid1->cellRect(riga, Grid1->Col());
    const QPoint sotto = Grid1->viewport()->mapTo(pctBase, cella.bottomLeft());
    const QPoint sopra = Grid1->viewport()->mapTo(pctBase, cella.topLeft());
    m_ySottoRiga = sotto.y() + forms::twipsToPixels(40, this);
    m_ySopraRiga = sopra.y();
    m_xMandato = sopra.x();

    if (tasto == Qt::LeftButton) {
        pctVitariv->hide();
        const QString cedola = tipo == 1 ? TestoCedola(gDbDati, m.pgManProdotto().trimmed(), gCodMandato,
                                                       m_sit.mDataDal, m_sit.mDataAl)
                                         : QString();
        m_dettagli->riempi(PreparaDettagli(m.pgManContraente(), m.pgManAssicurato(), m_posizioni->segni().das,
                                           m_posizioni->segni().pac, m.pgManNote(), cedola),
                           voci);
        const int sinistra = Grid1->viewport()->mapTo(pctBase, QPoint(0, 0)).x() +
                             forms::twipsToPixels(m_posizioni->bordi().xInizioMandato, this);
        m_dettagli->move(sinistra, sotto.y() + forms::twipsToPixels(600, this) - m_dettagli->height());
        m_dettagli->show();
        m_dettagli->raise();
    } else if (tasto == Qt::RightButton) {
        Mp_note->setText(QStringLiteral("&Note di ") + gCodMandato);
        const QPoint punto(cella.right() + forms::twipsToPixels(60, this), cella.top());
        Mp_popup->popup(Grid1->viewport()->mapToGlobal(punto));
    }
}

void SitCliente::Grid1_MouseUp(Qt::MouseButton tasto, double x, double y)
{
    (void)tasto;
    (void)x;
    (void)y;
    pctVitariv->hide();
}

void SitCliente::Grid1_DblClick()
{
    // A client with no position yet: his movement list on no mandate, from which the mandate list
    // makes his first mandate and the entry screen his first movement.
    if (m_posizioni->risultato().rigaFinePosizioni <= Grid1->FixedRows()) {
        bool numero = false;
        const int cliente = Txt[1]->text().trimmed().toInt(&numero);
        if (!numero || cliente <= 0) return;
        gCodMandato = QString();
        gCodCliente = cliente;
        m_s.saltaControllo = false;
        ApriMovimentiMandato();
        return;
    }
    const int riga = Grid1->Row();
    if (riga >= m_posizioni->risultato().rigaFinePosizioni || riga < Grid1->FixedRows()) return;
    const BordiColonne &b = m_posizioni->bordi();
    if (m_xUltimoClick > b.xInizioDescrizione && m_xUltimoClick < b.xFineDescrizione) {
        Grid1->setCol(m_posizioni->CercaColonna(2));
        const QString testo = Grid1->TextMatrix(riga, Grid1->Col());
        const qsizetype trattino = testo.indexOf(QLatin1Char('-'));
        if (trattino > 0) {
            gCodProdotto = testo.left(trattino).trimmed();
            if (!gCodProdotto.isEmpty()) ApriPrezzoTitolo();
        }
    }
    if (MandatoCliccato() > 98) return;
    m_s.saltaControllo = false;
    ApriMovimentiMandato();
}

void SitCliente::ApriMovimentiMandato()
{
    // The list and its entry screen work on this screen's table and period: an entry saved up to
    // the period's end is copied into the table the figures are valued from. Whatever another
    // screen opened from here left in the hand-over values (the appointment list leaves no end
    // date) is not theirs.
    gTabMovTemp = kTabMovCliente;
    gDataDal = m_sit.mDataDal;
    gDataAl = m_sit.mDataAl;
    MostraModale(Schermo::EleMovCl, this);
    AggiornaSeModificato();
}

// ---- Pop-up actions ----

int SitCliente::rigaMandato(const QString &mandato) const
{
    const int colonna = m_posizioni->CercaColonna(1);
    for (int r = Grid1->FixedRows(); r < Grid1->Rows(); ++r)
        if (SeparaCodiceMandato(Grid1->TextMatrix(r, colonna))
                .mandato.trimmed()
                .compare(mandato.trimmed(), Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

void SitCliente::riscriviCellaMandato(const QString &mandato, const SegniMandato &segni)
{
    // The row of that mandate: a refill meanwhile may have moved it, or another
    // row is current.
    const int riga = rigaMandato(mandato);
    if (riga < 0) return;
    Grid1->setTextMatrix(riga, m_posizioni->CercaColonna(1), CellaMandato(mandato, segni));
}

void SitCliente::Mp_note_Click()
{
    const int sinistra = m_xMandato + forms::twipsToPixels(90, this);
    const int altezzaRiga = forms::twipsToPixels(Grid1->RowHeight(1), this);
    if (!m_pNote->apriMandato(gDbDati, gCodMandato)) return;
    m_pNote->piazza(m_ySottoRiga, m_ySottoRiga - altezzaRiga - forms::twipsToPixels(40, this), sinistra);
}

void SitCliente::Mp_Das_Click()
{
    const bool das = Mp_Das->isChecked();
    const EsitoMandato e = ImpostaDasMandato(gDbDati, gCodMandato, das, m_lettoDas, MostraAvviso);
    if (!e.riuscito) {
        Mp_Das->setChecked(!das);
        // No to writing over another operator, or his deletion: the box was the message.
        if (!e.errore.isEmpty()) avvisoErrore(e.errore);
        return;
    }
    SegniMandato segni = m_posizioni->segni();
    segni.das = das;
    segni.tipo = SegnoTipoMandato(m_posizioni->segni().pac, das, 0, {});
    segni.chiuso = e.chiuso ? QStringLiteral("X") : QStringLiteral(" ");
    m_posizioni->segni() = segni;
    riscriviCellaMandato(gCodMandato, segni);
}

void SitCliente::Mp_Close_Click()
{
    const bool chiuso = !m_mandatoChiusoCorrente;
    const EsitoMandato e = ImpostaChiusoMandato(gDbDati, gCodMandato, chiuso, m_lettoChiuso, MostraAvviso);
    if (!e.riuscito) {
        if (!e.errore.isEmpty()) avvisoErrore(e.errore);
        return;
    }
    m_mandatoChiusoCorrente = chiuso;
    // The refill takes the current mandate's marks as they stand.
    m_posizioni->segni().chiuso = chiuso ? QStringLiteral("X") : QStringLiteral(" ");
    RiempiGriglia();
    m_s.valutazioneDaRifare = true;
}

void SitCliente::Mp_NumeroCC_Click()
{
    m_pNumero->apriNumeroCC(gDbDati, gCodMandato, m_mandatoContraente);
    m_pNumero->piazza(m_ySottoRiga, m_ySopraRiga - forms::twipsToPixels(260, this),
                      m_xMandato + forms::twipsToPixels(20, this));
}

void SitCliente::Mu_Liquida_Click()
{
    const int riga = Grid1->Row();
    Grid1->setCol(m_posizioni->CercaColonna(10));
    const QString saldo = Grid1->TextMatrix(riga, Grid1->Col());
    const QString causali0 = LeggiIni(gPathIniSvr, kParametriSvr, QStringLiteral("Causali0"));
    m_pLiquida->apriMandato(gCodMandato, CausaleLiquidazione(causali0), m_sit.mDataAl, saldo);
    m_pLiquida->piazza(m_ySottoRiga, m_ySopraRiga - forms::twipsToPixels(260, this),
                       m_xMandato + forms::twipsToPixels(20, this));
}

void SitCliente::ApriPrezzoTitolo()
{
    PrezzoTitolo p;
    try {
        p = nivaro::ApriPrezzoTitolo(gDbDati, gCodProdotto, gCodEuro, gDecimali);
    } catch (const vb::Error &e) {
        mostraErroreDb(e);
        return;
    }
    if (!p.apribile) return;
    RichiestaPrezzo r;
    r.dati = gDbDati;
    r.prodotto = gCodProdotto;
    r.dataFine = m_sit.mDataAl;
    r.parametri = gParametri;
    m_pNumero->apriPrezzo(r, p);
    const QRect cella = Grid1->cellRect(Grid1->Row(), Grid1->Col());
    const QPoint sotto = Grid1->viewport()->mapTo(pctBase, cella.bottomLeft());
    const int sinistra = Grid1->viewport()->mapTo(pctBase, QPoint(0, 0)).x() +
                         forms::twipsToPixels(m_posizioni->bordi().xInizioDescrizione + 20, this);
    m_pNumero->piazza(sotto.y() + forms::twipsToPixels(40, this),
                      sotto.y() - cella.height() - forms::twipsToPixels(260, this), sinistra);
}

// ---- Visits ----

void SitCliente::RegistraVisita()
{
    DatiVisita d = datiVisita();
    m_sit.mDataVisita = d.dataVisita;
    if (d.dataVisita < 1) return;
    // A visit is one client's, with his figures: over a group's figures (no code in the box) the
    // client last walked would get the group's balance. The group's statements load each member
    // and record his own.
    if (m_sit.vistaGruppo || codiceBox() == 0 || d.cliente != codiceBox()) return;
    ClessidraOn();
    // Every figure of the row is of one state of the client's data: when they changed since the
    // figures showed, the situation is valued again first and the row takes the new ones. The
    // registration checks it again while it holds the files.
    EsitoVisita e;
    for (int prova = 0; prova < 3; ++prova) {
        bool cambiato = false;
        try {
            cambiato = !m_improntaFigure.isEmpty() &&
                       ImprontaCliente(gDbDati, gTabMovimenti, d.cliente) != m_improntaFigure;
        } catch (const vb::Error &err) {
            mostraErroreDb(err);
            break;
        }
        if (cambiato) {
            m_passi.primoMovimento();
            m_passi.estrazione();
            m_passi.valutazione();
            d = datiVisita();
            if (m_sit.vistaGruppo || d.cliente != codiceBox()) break;
        }
        d.impronta = m_improntaFigure;
        e = nivaro::RegistraVisita(d);
        // The registration's own writes are no change to the figures shown.
        if (e.stato == EsitoVisita::Stato::Registrata) m_improntaFigure = e.impronta;
        if (e.stato != EsitoVisita::Stato::FigureSuperate) break;
    }
    ClessidraOff();
    if (e.stato == EsitoVisita::Stato::ClienteInesistente || e.stato == EsitoVisita::Stato::Errore ||
        e.stato == EsitoVisita::Stato::FigureSuperate)
        avvisoErrore(e.messaggio);
    // The caption shows the last visit: the one just saved.
    if (e.stato == EsitoVisita::Stato::Registrata) AggiornaTitolo();
}

DatiVisita SitCliente::datiVisita() const
{
    DatiVisita d;
    d.dati = gDbDati;
    d.visite = gDbVisite;
    // The client the figures below are of, whoever another screen left current.
    d.cliente = clienteSchermo().codice;
    d.rigaCliente = rigaCliente(d.cliente);
    d.dataVisita = DataVisitaDaCaselle(Txt[9]->text(), Txt[10]->text(), Txt[11]->text());
    d.saldoTotale = m_motore->totaleSaldi();
    d.dataSaldo = m_sit.mUltIndOggi.trimmed().toUpper() != QLatin1String("N") ? m_sit.mDataUltimiIndici
                                                                              : m_sit.mDataRiferimento;
    d.tipoElenco = gTipoEC[0];
    ParametriTirCliente &t = d.tir;
    t.dati = gDbDati;
    t.tabMovimenti = gTabMovimenti;
    t.codCliente = d.cliente;
    t.dal = 0;
    t.al = m_sit.mDataAl;
    t.tipoElenco = gTipoEC[1];
    t.netto = gNettoLordo == "N";
    t.mostraChiusi = true;
    t.marriage = gMarriage;
    t.saldiIniOggi = gSaldiIniOggi;
    t.dataAl = gDataAl;
    t.oggi = oggi();
    t.parametri = gParametri;
    return d;
}

std::int32_t SitCliente::CalcolaDataIndici(std::int32_t data)
{
    m_sit.mUltIndOggi = LeggiIni(gPathIniSvr, kParametriSvr, QStringLiteral("UltIndOggi"));
    try {
        const DataIndici r = nivaro::CalcolaDataIndici(gDbDati, data, m_sit.mUltIndOggi.toUpper());
        m_sit.mDataUltimiIndici = r.dataUltimoIndice;
        return r.dataIndici;
    } catch (const vb::Error &) {
        return data; // without the price table the date itself is the valuation
                     // date
    }
}

// ---- Co-holders, group and pairing ----

void SitCliente::ListSquad_Scelta(const SceltaSquadra &s)
{
    m_s.saltaControllo = false;
    gCodSquadra = s.codice;
    gNomeSquadra = s.nome;
    AggiornaStatoTitolo();
    if (!s.ricostruire) return;
    // The chosen client is read before his figures are built: his risk class, group, pairing and
    // first movement go with them, and so does the client the exports name.
    const std::int32_t prima = codiceBox();
    const std::int32_t caricatoPrima = m_clienteCaricato;
    const long long rigaPrima = m_rigaCaricata;
    try {
        CaricaCliente(s.codice);
    } catch (const vb::Error &e) {
        mostraErroreDb(e);
        gCodCliente = 0;
    }
    if (gCodCliente != s.codice) {
        // Unreadable: the screen stays on its client, without the filter, and keeps the row it
        // showed him from (never one made again under his code since).
        gCodSquadra = 0;
        gNomeSquadra.clear();
        m_clienteCaricato = caricatoPrima;
        m_rigaCaricata = rigaPrima;
        if (prima > 0) {
            const long long riga = rigaCliente(prima);
            try {
                if (riga > 0)
                    LeggiClienteDellaRiga(prima, riga, MostraAvviso);
                else
                    LeggiClienteRiuscito(prima, MostraAvviso);
            } catch (const vb::Error &e) {
                mostraErroreDb(e);
            }
        }
        gCodCliente = prima;
        AggiornaStatoTitolo();
        return;
    }
    m_s.inCaricamento = true;
    Txt[1]->setText(QString::number(s.codice));
    Txt[2]->setText(s.nome);
    m_s.inCaricamento = false;
    ImpostaPulsanteSocieta();
    EvidenziaVisita(QStringLiteral("N"));
    m_passi.primoMovimento();
    m_passi.estrazione();
    m_passi.valutazione();
}

void SitCliente::ElencoComponenti(const QString &tipo)
{
    const bool gruppo = tipo == QLatin1String("S");
    ClessidraOn();
    ElencoMembri e;
    try {
        e = gruppo ? ComponentiGruppo(gDbDati, NumeroGruppo(gCliRagsocEstesa.text()), gCliRagsocEstesa.text())
                   : ComponentiAbbinamento(gDbDati, gCliAbbinamento);
    } catch (const vb::Error &err) {
        ClessidraOff();
        mostraErroreDb(err);
        return;
    }
    ClessidraOff();
    if (e.righe.isEmpty()) return;

    EleCli elenco(this);
    elenco.Lista1->clear();
    for (qsizetype i = 0; i < e.righe.size(); ++i)
        elenco.AggiungiCliente(e.codici[std::size_t(i)], e.righe[i]);
    elenco.setWindowTitle(e.titolo);
    if (e.gruppo) {
        const QRect b1 = elenco.Cmde[1]->geometry();
        elenco.AggiungiCmde2(QStringLiteral("&GRUPPO"),
                             forms::pixelsToTwips(b1.left() + b1.width(), &elenco) - 15,
                             forms::pixelsToTwips(b1.width(), &elenco));
    }
    gParametro = 0;
    forms::ShowModal(elenco);

    if (gCodCliente != 0) {
        m_sit.vistaGruppo = false;
        if (codiceBox() != gCodCliente) {
            // The list read the member picked: his row is the screen's client now.
            clientePreso();
            m_s.inCaricamento = true;
            Txt[1]->setText(QString::number(gCodCliente));
            Txt[2]->setText(gCliRagsoc.text().trimmed());
            m_s.inCaricamento = false;
            EvidenziaVisita(QStringLiteral("N"));
            m_passi.primoMovimento();
            m_passi.estrazione();
            m_passi.valutazione();
        }
        return;
    }
    EstraiGruppo();
}

void SitCliente::MostraMembroGruppo(std::int32_t cliente, std::int32_t dataInizio, bool periodoCambiato)
{
    const bool prima = m_s.inCaricamento;
    m_s.inCaricamento = true;
    gCodCliente = cliente;
    Txt[1]->setText(QString::number(cliente));
    if (periodoCambiato) {
        riempiData(3, dataInizio);
        m_sit.mDataDal = m_sit.mDataSaldoIniziale = m_sit.mDataInizioCalcolo = dataInizio;
    }
    m_s.inCaricamento = prima;
}

void SitCliente::EstraiGruppo()
{
    m_s.clienteGruppo = NumeroGruppo(gCliRagsocEstesa.text());
    // The first member is the client the screen analysed, never a code only typed in its box.
    const std::int32_t cliente = clienteSchermo().codice;
    gCodCliente = cliente;
    ClessidraOn();
    bool estratto = false;
    try {
        m_improntaFigure = ImprontaCliente(gDbDati, gTabMovimenti, cliente);
        m_motore->opzioni() = opzioni();
        m_motore->opzioni().cliente = cliente;
        if (m_motore->EstraiMovimentiCliente() && m_motore->EstraiMovimentiGruppo()) {
            estratto = true;
            m_sit.mPrimoMovimento = m_motore->dataPrimoMovimento();
            m_sit.mValutato = m_motore->valutazionePresente();
            // Filled while the code box holds a member: the subtotals' rates need a client.
            ImpostaColonne();
            RiempiGriglia();
        }
    } catch (const vb::Error &e) {
        mostraErroreDb(e);
    }
    RicordaTimbri();
    if (estratto) {
        // The figures are the group's: no one client's code or name stands over them.
        const bool prima = m_s.inCaricamento;
        m_s.inCaricamento = true;
        Txt[1]->clear();
        Txt[2]->setText(QStringLiteral("GRUPPO ") + QString::number(m_s.clienteGruppo));
        QFont f = Txt[2]->font();
        f.setBold(true);
        Txt[2]->setFont(f);
        Txt[2]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
        m_s.inCaricamento = prima;
        // The screen's figures are no one client's: what reads or hands over a client finds none.
        fissaClienteSchermo(0);
    }
    m_sit.vistaGruppo = true;
    AggiornaSituazione();
    ClessidraOff();
    MsgAspetta->hide();
}

void SitCliente::Msc_team_Click()
{
    if (NumeroGruppo(lbTeam->text()) > 0) ElencoComponenti(QStringLiteral("S"));
}

void SitCliente::Msc_abbin_Click()
{
    if (gCodCliente > 0 && gCliAbbinamento > 0) ElencoComponenti(QStringLiteral("A"));
}

} // namespace nivaro
