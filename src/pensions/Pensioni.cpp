#include "pensions/Pensioni.h"

#include "common/Formati.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/ClienteCorrente.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/RicercheBrevi.h"
#include "data/ValoreIndice.h"
#include "pensions/PannelloDatiBase.h"
#include "pensions/engine/CampiFondi.h"
#include "pensions/engine/GrigliaFondi.h"
#include "pensions/engine/MovimentiFondi.h"
#include "pensions/engine/SalvaFondi.h"
#include "pensions/engine/StampaFondi.h"
#include "pensions/engine/ValutaFondi.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/grid/TextGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "reports/EspMonB.h"
#include "reports/Gstampe.h"
#include "reports/engine/LayoutElenchi.h"
#include "reports/engine/TemporaneiStampa.h"
#include "situation/ListaInterventi.h"
#include "situation/engine/ColonneSituazione.h"
#include "situation/engine/GrigliaSituazione.h"
#include "statements/engine/DettaglioMovimenti.h"
#include "ui/ApriElencoAppuntamenti.h"
#include "ui/Avvisi.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/CaselleCliente.h"
#include "ui/Clessidra.h"
#include "ui/FileCliente.h"
#include "ui/GlobaliSchermo.h"
#include "ui/PannelloFlottante.h"
#include "ui/PassaggioSitCliente.h"
#include "ui/Periodi.h"
#include "ui/ProgrammiEsterni.h"
#include "ui/RegistroSchermi.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace nivaro
{

namespace
{

const QString kTitolo = QStringLiteral("SITUAZIONE FONDI PENSIONE");
const QString kMovPensione = QStringLiteral("MovPensione");
const QString kParametri = QStringLiteral("PARAMETRI");
constexpr int kTastoF3 = 114, kTastoF6 = 117, kTastoF7 = 118, kTastoF8 = 119, kTastoF9 = 120, kTastoF11 = 122;

void scriviData(CampoData *campo, std::int32_t data)
{
    campo->giorno()->setText(vb::Format(data, QStringLiteral("dd")));
    campo->mese()->setText(vb::Format(data, QStringLiteral("mm")));
    campo->anno()->setText(vb::Format(data, QStringLiteral("yyyy")));
}

} // namespace

Pensioni::Pensioni(QWidget *parent) : Schermata(QStringLiteral("Pensioni"), parent)
{
    costruisci();
    carica();
}

Pensioni::~Pensioni() = default;

void Pensioni::costruisci()
{
    setWindowTitle(kTitolo);
    impostaDimensioneMinima(9600, 3500);
    auto *pctBase = this;
    for (int i : {1, 2}) {
        Txt[std::size_t(i)] = new QLineEdit(pctBase);
        Txt[std::size_t(i)]->setObjectName(QStringLiteral("Txt%1").arg(i));
    }
    Txt[1]->setMaxLength(7);
    Txt[1]->setFixedWidth(forms::twipsToPixels(900, this));
    QPalette giallo = Txt[1]->palette();
    giallo.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    Txt[1]->setPalette(giallo);
    Txt[2]->setMaxLength(35);
    Txt[2]->setMinimumWidth(forms::twipsToPixels(3600, this));
    CampoTesto::applica(Txt[1], Filtro::Cifre)->impostaControlloUscita([this] { controllaCliente(1); });
    CampoTesto::applica(Txt[2], Filtro::Maiuscole)->impostaControlloUscita([this] { controllaCliente(2); });
    CollegaRicercaCliente(this, Txt[1], Txt[2], [this] {
        Txt[2]->setFocus();
        mostraEta();
    });

    dataDal = new CampoData(pctBase);
    dataAl = new CampoData(pctBase);
    for (CampoData *d : {dataDal, dataAl}) {
        d->impostaPeriodo(true);
        SegnaSenzaControllo(d->cmdData());
    }
    const std::array<QLineEdit *, 6> date{dataDal->giorno(), dataDal->mese(), dataDal->anno(),
                                          dataAl->giorno(),  dataAl->mese(),  dataAl->anno()};
    for (int i = 3; i <= 8; ++i) {
        Txt[std::size_t(i)] = date[std::size_t(i - 3)];
        Txt[std::size_t(i)]->setObjectName(QStringLiteral("Txt%1").arg(i));
        CampoTesto::applica(Txt[std::size_t(i)], Filtro::Cifre)->impostaControlloUscita([this, i] {
            controllaData(i);
        });
    }
    connect(dataDal, &CampoData::richiestaCalendario, this, [this] { calendario(0); });
    connect(dataAl, &CampoData::richiestaCalendario, this, [this] { calendario(1); });

    Combo1 = new QComboBox(pctBase);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    connect(Combo1, &QComboBox::activated, this, &Pensioni::nettoLordo);
    lbEta = new QLabel(pctBase);
    lbEta->setObjectName(QStringLiteral("lbEta"));
    lbEta->setFrameShape(QFrame::Box);
    lbEta->setMinimumWidth(forms::twipsToPixels(500, this));
    CheckClose = new QCheckBox(QStringLiteral("chiusi"), pctBase);
    CheckClose->setObjectName(QStringLiteral("CheckClose"));
    connect(CheckClose, &QCheckBox::clicked, this, [this] {
        if (m_s.inCaricamento) return;
        gMostraChiusi = CheckClose->isChecked() ? 1 : 0;
        ValutaFondi();
    });
    CmdRp = new QPushButton(QStringLiteral("&USCITA"), pctBase);
    CmdRp->setObjectName(QStringLiteral("CmdRp"));
    SegnaSenzaControllo(CmdRp);
    impostaBottoneUscita(CmdRp);
    connect(CmdRp, &QPushButton::clicked, this, &QDialog::reject);

    MsgAspetta = new QLabel(QStringLiteral("Estrazione dei dati in corso..."), pctBase);
    MsgAspetta->setObjectName(QStringLiteral("MsgAspetta"));
    QFont attesa = MsgAspetta->font();
    attesa.setPointSize(12);
    attesa.setBold(true);
    attesa.setItalic(true);
    MsgAspetta->setFont(attesa);
    MsgAspetta->setAlignment(Qt::AlignCenter);

    Grid1 = new grid::TextGrid(pctBase);
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Grid1->setSelectionMode(grid::TextGrid::SelectionByRow);
    connect(Grid1, &grid::TextGrid::activated, this, &Pensioni::doppioClick);

    TDBGrid1 = CreaGrigliaInterventi(pctBase);
    // Its two columns fit: a horizontal bar would take the room of a row.
    TDBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TDBGrid1->setFixedWidth(forms::twipsToPixels(2000, this) + 2 * TDBGrid1->frameWidth() +
                            TDBGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    TDBGrid1->hide();
    connect(TDBGrid1, &grid::TextGrid::activated, this, [this] {
        gCodCliente = vb::ValOrZero<std::int32_t>(Txt[1]->text());
        gFormChiamante = this;
        MostraModale(Schermo::InsAzion, this);
        ElencaInterventi();
    });

    auto *righe = new QVBoxLayout(this);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(new QLabel(QStringLiteral("Cliente"), pctBase));
    cliente->addWidget(Txt[1]);
    cliente->addWidget(Txt[2], 1);
    cliente->addWidget(new QLabel(QStringLiteral("Età pensionabile"), pctBase));
    cliente->addWidget(lbEta);
    cliente->addWidget(CmdRp);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("dal "), pctBase));
    periodo->addWidget(dataDal);
    periodo->addWidget(new QLabel(QStringLiteral("al "), pctBase));
    periodo->addWidget(dataAl);
    periodo->addWidget(new QLabel(QStringLiteral("sul"), pctBase));
    periodo->addWidget(Combo1);
    periodo->addWidget(CheckClose);
    periodo->addStretch(1);
    // The interventions stand at the top right, beside both lines of boxes.
    auto *caselle = new QVBoxLayout;
    caselle->addLayout(cliente);
    caselle->addLayout(periodo);
    auto *alto = new QHBoxLayout;
    alto->addLayout(caselle, 1);
    alto->addWidget(TDBGrid1, 0, Qt::AlignTop);
    righe->addLayout(alto);
    righe->addWidget(MsgAspetta);
    righe->addWidget(Grid1, 1);

    costruisciMenu();
    righe->setMenuBar(menu);

    costruisciMemo();
    costruisciStampe();
    pctNoteMand = new PannelloDatiBase(pctBase);
    pctNoteMand->riceviModifiche = [this] { RiceviModifiche(); };
    pctNoteMand->dopoChiusura = [this] { Grid1->setFocus(); };
}

void Pensioni::costruisciMenu()
{
    menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("menu"));
    Mp_Uscita = menu->addAction(QStringLiteral("&Uscita"));
    connect(Mp_Uscita, &QAction::triggered, this, &QDialog::reject);
    Mp_Scheda = menu->addAction(QStringLiteral("S&cheda"));
    connect(Mp_Scheda, &QAction::triggered, this, [] {
        ApriSchedaCliente(gCodCliente);
        if (gParametro > 0) gParametro = 0;
    });
    // Filled by the saved situations, the prints and the spreadsheet export.
    Mp_Storico = menu->addMenu(QStringLiteral("S&torico..."));
    Mp_Stampe = menu->addMenu(QStringLiteral("&Stampe..."));
    Mp_Foglio = menu->addMenu(QStringLiteral("&Foglio"));
    Mp_Varie = menu->addMenu(QStringLiteral("&Varie..."));
    Mp_SitFondi = Mp_Stampe->addAction(QStringLiteral("&Situazione Fondi"));
    connect(Mp_SitFondi, &QAction::triggered, this, [this] { StampaFondi(false); });
    Mp_DettMov = Mp_Stampe->addAction(QStringLiteral("&Dettaglio movimenti"));
    connect(Mp_DettMov, &QAction::triggered, this, [this] {
        Picture1->apri();
        PrtSI->setFocus();
    });
    Mp_Memorizza = Mp_Storico->addAction(QStringLiteral("&Memorizza"));
    connect(Mp_Memorizza, &QAction::triggered, this, &Pensioni::apriMemo);
    Mp_Richiama = Mp_Storico->addAction(QStringLiteral("&Richiama"));
    connect(Mp_Richiama, &QAction::triggered, this, [this] {
        if (gCodCliente == 0) return;
        gFormChiamante = this;
        MostraModale(Schermo::SitCliSt, this, [](Schermata &viewer) {
            QMetaObject::invokeMethod(&viewer, "setTipo",
                                      Q_ARG(QString, PrefissoSituazione(TipoSituazione::FondiPensione)));
        });
    });
    // The keys reach the screen's own handler; the menu shows them.
    Mp_CopiaMand = Mp_Varie->addAction(QStringLiteral("&Duplica Mandati x Saldo"));
    Mp_CopiaMandInv = Mp_Varie->addAction(QStringLiteral("&Duplica Mandati x Investito"));
    for (auto [voce, modo] : {std::pair{Mp_CopiaMand, 0}, std::pair{Mp_CopiaMandInv, 1}})
        connect(voce, &QAction::triggered, this, [this, modo] {
            gParametro = std::int16_t(modo);
            gFormChiamante = this;
            MostraModale(Schermo::CopiaMan, this);
            // The copy works on its own movement table; this screen's is "MovPensione". The mode
            // handed over is spent: left set, the next screen opened would take it for a failed load.
            gTabMovTemp = kMovPensione;
            gParametro = 0;
        });
    Mp_CopiaMov = Mp_Varie->addAction(QStringLiteral("&Duplica Movimenti"));
    connect(Mp_CopiaMov, &QAction::triggered, this, [this] {
        gFormChiamante = this;
        MostraModale(Schermo::CopiaMov, this);
    });
    Mp_Varie->addSeparator();
    Mp_ChkPort = Mp_Varie->addAction(QStringLiteral("&Controllo personalizz. portaf.\tF3"));
    connect(Mp_ChkPort, &QAction::triggered, this,
            [this] { AvviaControlloPersonalizzazione(*this, gCodCliente); });
    Mp_Appuntamento = Mp_Varie->addAction(QStringLiteral("Imposta &Appuntamento\tF6"));
    connect(Mp_Appuntamento, &QAction::triggered, this, [this] {
        gDataDal = std::int32_t(Oggi().serial());
        gDataAl = 0;
        ApriElencoAppuntamenti(this);
    });
    Mp_LireEuro = Mp_Varie->addAction(QStringLiteral("&Lire/Euro\tF7"));
    connect(Mp_LireEuro, &QAction::triggered, this, [this] {
        CambiaValutaVideo(kTastoF7);
        cambiaValuta();
    });
    Mp_Intervento = Mp_Varie->addAction(QStringLiteral("Imposta &Intervento\tF8"));
    connect(Mp_Intervento, &QAction::triggered, this, [this] {
        gFormChiamante = this;
        MostraModale(Schermo::InsAzion, this);
        ElencaInterventi();
    });
    Mp_Anagrafica = Mp_Varie->addAction(QStringLiteral("&Gestione Anagrafica\tF9"));
    connect(Mp_Anagrafica, &QAction::triggered, this, [this] {
        gFormChiamante = this;
        MostraModale(Schermo::GesCliC, this);
        // The record may have changed the pensionable age.
        if (gCodCliente != 0) LeggiCliente(gCodCliente, MostraAvviso);
        mostraEta();
    });
    Mp_SitCliente = Mp_Varie->addAction(QStringLiteral("&Situazione Cliente\tF11"));
    connect(Mp_SitCliente, &QAction::triggered, this, &Pensioni::situazioneCliente);
    Mp_Layout = menu->addAction(QStringLiteral("&Layout"));
    connect(Mp_Layout, &QAction::triggered, this, &Pensioni::CambiaLayout);
    for (QAction *a : {Mp_Storico->menuAction(), Mp_Stampe->menuAction(), Mp_Foglio->menuAction()})
        a->setVisible(false);
}

void Pensioni::costruisciMemo()
{
    pctMemo = new PannelloFlottante(QStringLiteral("pctMemo"), this);
    pctMemo->setAutoFillBackground(true);
    QPalette verde = pctMemo->palette();
    verde.setColor(QPalette::Window, ColoreVb(0xC0FFC0));
    pctMemo->setPalette(verde);
    auto *etichetta = new QLabel(QStringLiteral("Nome del file"), pctMemo);
    Text1 = new QLineEdit(pctMemo);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(kMaxNomeBreve);
    CampoTesto::applica(Text1, Filtro::Maiuscole);
    cmdMemo[0] = new QPushButton(QStringLiteral("&CONFERMA"), pctMemo);
    cmdMemo[1] = new QPushButton(QStringLiteral("&USCITA"), pctMemo);
    auto *righe = new QVBoxLayout(pctMemo);
    auto *nome = new QHBoxLayout;
    nome->addWidget(etichetta);
    nome->addWidget(Text1);
    righe->addLayout(nome);
    auto *bottoni = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        cmdMemo[std::size_t(i)]->setObjectName(QStringLiteral("cmdMemo%1").arg(i));
        bottoni->addWidget(cmdMemo[std::size_t(i)]);
    }
    righe->addLayout(bottoni);
    pctMemo->impostaUscita(cmdMemo[1]);
    connect(cmdMemo[0], &QPushButton::clicked, this, [this] {
        MemorizzaSituazionePensioni();
        pctMemo->chiudi();
    });
    connect(cmdMemo[1], &QPushButton::clicked, pctMemo, &PannelloFlottante::chiudi);
    pctMemo->colloca(2500, 1200, 3600, 1000);
}

void Pensioni::costruisciStampe()
{
    Picture1 = new PannelloFlottante(QStringLiteral("Picture1"), this);
    Picture1->setAutoFillBackground(true);
    QPalette verde = Picture1->palette();
    verde.setColor(QPalette::Window, ColoreVb(0xC0FFC0));
    Picture1->setPalette(verde);
    lbStampe = new QLabel(QStringLiteral("Dettaglio dei movimenti"), Picture1);
    lbStampe->setAutoFillBackground(true);
    QPalette titolo = lbStampe->palette();
    titolo.setColor(QPalette::Window, ColoreVb(0x800000));
    titolo.setColor(QPalette::WindowText, ColoreVb(0x80FFFF));
    lbStampe->setPalette(titolo);
    QFont grassetto = lbStampe->font();
    grassetto.setBold(true);
    lbStampe->setFont(grassetto);
    Picture1->impostaTitolo(lbStampe);
    Combo2 = new QComboBox(Picture1);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    Combo2->addItems({QStringLiteral("GLOBALE"), QStringLiteral("VERSAMENTI"), QStringLiteral("PRELIEVI"),
                      QStringLiteral("REINVESTIMENTI"), QStringLiteral("SWITCH"),
                      QStringLiteral("TRASFERIMENTI")});
    connect(Combo2, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_s.tipoDettaglio = std::uint8_t(std::max(i, 0)); });
    PrtSI = new QPushButton(QStringLiteral("&CONFERMA"), Picture1);
    PrtSI->setObjectName(QStringLiteral("PrtSI"));
    PrtNO = new QPushButton(QStringLiteral("&USCITA"), Picture1);
    PrtNO->setObjectName(QStringLiteral("PrtNO"));
    auto *righe = new QVBoxLayout(Picture1);
    righe->addWidget(lbStampe);
    righe->addWidget(Combo2);
    auto *bottoni = new QHBoxLayout;
    bottoni->addWidget(PrtSI);
    bottoni->addWidget(PrtNO);
    righe->addLayout(bottoni);
    Picture1->impostaUscita(PrtNO);
    connect(PrtSI, &QPushButton::clicked, this, [this] {
        Picture1->chiudi();
        StampaFondi(true);
    });
    connect(PrtNO, &QPushButton::clicked, Picture1, &PannelloFlottante::chiudi);
    Picture1->colloca(2500, 1200, 3000, 1300);
}

void Pensioni::StampaFondi(bool dettaglio)
{
    gParametro = 0;
    if (Grid1->FixedRows() + 1 >= Grid1->Rows()) return;
    try {
        if (gDbWork.firstRow(QStringLiteral("SELECT COUNT(*) FROM MovimentiFinti"))->at(0).toLong() == 0)
            return;
    } catch (const dao::Error &e) {
        mostraErrore(QString::number(e.number()) + QStringLiteral(": ") + e.text());
        return;
    }
    ClessidraOn();
    // The grid's own balance and plus/minus of each fund go to paper.
    std::map<QString, std::pair<double, double>> saldi;
    for (const RigaGrigliaFondi &r : m_s.griglia.righe)
        if (r.tipo == TipoRigaFondi::Mandato) saldi[r.mandato.trimmed()] = {r.saldo, r.plusMinus};
    const ImpostazioniValuta valuta = ValutaCorrente();
    const auto converti = [valuta](double importo) { return ConvertiValuta(importo, valuta); };
    TestaStampaFondi testa;
    testa.codice = Txt[1]->text();
    testa.nome = Txt[2]->text();
    testa.dal = vb::Format(vb::Date(m_s.dataInizioEffettiva), QStringLiteral("dd/mm/yyyy"));
    testa.al = vb::Format(vb::Date(m_s.dataFineEffettiva), QStringLiteral("dd/mm/yyyy"));
    testa.nettoLordo = gNettoLordo.text();
    const GrigliaFondi &g = m_s.griglia;
    testa.totali = {g.totPrimoVersLordo, g.totPrimoVersNetto, g.totPrelievi,     m_s.totSaldo,
                    g.totVersSuccLordo,  g.totVersSuccNetto,  g.totVersAggLordo, g.totVersAggNetto,
                    g.totInvestitoLordo, g.totInvestitoNetto};
    long righe = 0;
    const EsitoTemporanei esito = PreparaTemporanei(
        *gWsWork, gDbWork,
        {QStringLiteral("PrtTesta"), QStringLiteral("PrtCorpo"), QStringLiteral("PrtPensioni")},
        [&](TemporaneiStampa &t) {
            ScriviTestaFondi(t[QStringLiteral("PrtTesta")], testa, converti);
            if (dettaglio) {
                righe = StampaDettaglioFondi(t.db(), t[QStringLiteral("PrtCorpo")], gTabMovTemp,
                                             TipoCausaleStampa(m_s.tipoDettaglio));
                return;
            }
            RichiestaRigheFondi r;
            r.dati = gDbDati;
            r.tabMovimenti = gTabMovimenti;
            r.lordo = gLordo != 0;
            r.converti = converti;
            r.saldoGriglia = [&saldi](const QString &mandato) {
                const auto trovato = saldi.find(mandato);
                return trovato == saldi.end() ? std::pair{0.0, 0.0} : trovato->second;
            };
            righe = StampaRigheFondi(t.db(), t[QStringLiteral("PrtPensioni")], r);
        });
    ClessidraOff();
    if (!esito.riuscito()) {
        const QString messaggio = MessaggioTemporanei(esito.passo, ModoRiempimento::Recordset);
        if (!messaggio.isEmpty()) MostraAvviso({messaggio, vb::vbOKOnly, QString()});
        return;
    }
    if (righe == 0) {
        MostraAvviso({QStringLiteral("NESSUN MOVIMENTO PER I DATI IMPOSTATI"), vb::vbOKOnly, QString()});
        return;
    }
    gFileReport = FileModulo(dettaglio ? QStringLiteral("sitxclid") : gChiaveLayout, MostraAvviso);
    if (!gFileReport.toUpper().contains(QStringLiteral(".RPT"))) gFileReport += QStringLiteral(".rpt");
    Gstampe(this);
}

void Pensioni::apriMemo()
{
    if (gCodCliente == 0) return;
    Text1->setText(QStringLiteral(" "));
    pctMemo->apri();
    Text1->setFocus();
    Text1->selectAll();
}

void Pensioni::mostraErrore(const QString &testo)
{
    MostraAvviso({testo, vb::vbExclamation, TitoloErrore()});
}

void Pensioni::MemorizzaSituazionePensioni()
{
    gParametro = 0;
    if (Grid1->FixedRows() + 1 >= Grid1->Rows()) {
        MostraAvviso({MessaggioNienteDaMemorizzare(TipoSituazione::FondiPensione), vb::vbOKOnly, QString()});
        return;
    }
    if (!NomeBreveValido(Text1->text())) {
        MostraAvviso({QStringLiteral("NOME DEL FILE ERRATO: LETTERE, CIFRE, _ E - FINO A 7 CARATTERI"),
                      vb::vbExclamation, TitoloErrore()});
        return;
    }
    DatiSalvataggioFondi d;
    d.titolo = windowTitle();
    d.cliente = Txt[1]->text();
    d.nome = Txt[2]->text();
    d.dal = Txt[3]->text().trimmed() + QLatin1Char('/') + Txt[4]->text().trimmed() + QLatin1Char('/') +
            Txt[5]->text().trimmed();
    d.al = Txt[6]->text().trimmed() + QLatin1Char('/') + Txt[7]->text().trimmed() + QLatin1Char('/') +
           Txt[8]->text().trimmed();
    d.chiusi = CheckClose->isChecked();
    d.nettoLordo = Combo1->currentText();
    d.layout = &m_s.layout;
    d.colonneFisse = Grid1->FixedCols();
    for (int c = 0; c < Grid1->Cols(); ++c)
        d.larghezze.push_back(Grid1->ColWidth(c));
    for (int r = 0; r < Grid1->Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < Grid1->Cols(); ++c)
            celle << Grid1->TextMatrix(r, c);
        d.righe.push_back(celle);
    }
    ClessidraOn();
    const RisultatoScrittura esito = ScriviSituazione(
        gPathWorkOper, TipoSituazione::FondiPensione, vb::ValOrZero<std::int32_t>(Txt[1]->text()),
        m_s.periodoAl, Text1->text(), SituazioneFondiSalvata(d));
    ClessidraOff();
    if (esito.esito == EsitoScrittura::ErroreScrittura)
        mostraErrore(QStringLiteral("ERRORE NELLA SCRITTURA DI ") + esito.percorso + QChar(10) +
                     esito.errore);
}

void Pensioni::carica()
{
    m_rsFondi = ApriFondiPensione(gDbDati, MostraAvviso);
    m_s.fondiAperto = m_rsFondi.isOpen();
    if (!m_s.fondiAperto) return;
    m_s.inCaricamento = true;
    m_tabMovChiamante = gTabMovTemp;
    gChiaveLayout = kChiaveLayoutFondi;
    m_s.dataUltimiPrezzi = std::int32_t(DataUltimiIndici(long(Oggi().serial())));
    ElencaInterventi();
    gCodSquadra = 0;
    gNomeSquadra.clear();
    Grid1->hide();
    MsgAspetta->hide();

    Combo1->addItems({QStringLiteral("Netto"), QStringLiteral("Lordo")});
    QString nl = vb::Left(LeggiIni(gPathIni, kParametri, QStringLiteral("NettoLordo")), 1).trimmed();
    if (nl.isEmpty()) nl = QStringLiteral("N");
    gNettoLordo = nl;
    gLordo = nl == QStringLiteral("N") ? 0 : 1;
    Combo1->setCurrentIndex(gLordo);
    // Any weight other than 0 chooses the balance.
    m_s.pesoSuSaldo = vb::Val(LeggiIni(gPathIniSvr, kParametri, QStringLiteral("PesoIEoGen"))) != 0 ? 1 : 0;

    for (int i = 1; i <= 8; ++i)
        Txt[std::size_t(i)]->clear();
    m_s.periodoDal = std::int32_t(Oggi().serial());
    m_s.periodoAl = 0;
    gCodMandato.clear();
    gDatiModificati = 0;
    m_s.datiModificati = 0;

    if (gCodCliente != 0) {
        CheckClose->setChecked(gMostraChiusi != 0);
        m_titolo = kTitolo + QStringLiteral("  (da altra funzione)");
        Txt[1]->setText(QString::number(gCodCliente));
        LeggiCliente(gCodCliente, MostraAvviso);
        Txt[2]->setText(vb::RTrim(gCliRagsoc.text()));
        mostraEta();
        Txt[1]->setEnabled(false);
        Txt[2]->setEnabled(false);
        if (gDataAl == 0) gDataAl = m_s.dataUltimiPrezzi;
        if (gDataDal > 2) {
            scriviData(dataDal, gDataDal);
            scriviData(dataAl, gDataAl);
        } else {
            ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], 0, gDataAl);
        }
        m_s.giaAttivato = false;
    } else {
        gTipoPeriodo = 0;
        gAnnoPeriodo = gAnnoRendimento;
        ImpostaPeriodo(Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], 0, m_s.dataUltimiPrezzi);
        gTabMovTemp = kMovPensione;
        massimizza();
        m_titolo = kTitolo;
        m_s.giaAttivato = true;
    }
    Mp_SitCliente->setVisible(m_s.giaAttivato);
    setWindowTitle(m_titolo);
    LeggiPeriodoFondi();
    m_s.tipoPeriodo = gTipoPeriodo;
    ImpostaColonne();
    ImpostaMenuPensioni();
    m_s.inCaricamento = false;
}

QSize Pensioni::dimensioneContenuto() const
{
    // Every column of the layout and some fifteen funds under the two lines of boxes.
    int larghezza = Grid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * Grid1->frameWidth() + 4;
    for (int c = 0; c < Grid1->Cols(); ++c)
        larghezza += forms::twipsToPixels(Grid1->ColWidth(c), Grid1);
    const int righe = 17 * forms::twipsToPixels(Grid1->RowHeight(0), Grid1);
    const QMargins m = layout()->contentsMargins();
    return {larghezza + m.left() + m.right(), layout()->sizeHint().height() + righe};
}

void Pensioni::changeEvent(QEvent *evento)
{
    Schermata::changeEvent(evento);
    if (evento->type() == QEvent::ActivationChange && isActiveWindow()) Attivazione();
}

void Pensioni::Attivazione()
{
    if (!m_s.fondiAperto) {
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }
    gChiaveLayout = kChiaveLayoutFondi;
    gTipoPeriodo = std::int16_t(m_s.tipoPeriodo);
    gCodCliente = vb::ValOrZero<std::int32_t>(Txt[1]->text());
    if (!m_s.giaAttivato) {
        m_s.giaAttivato = true;
        // From an opener that did not extract for us, the screen extracts into its own table.
        if (gProvenienza < 50) {
            gTabMovTemp = kMovPensione;
            ProponiPeriodo();
            ImpostaColonne();
            EstraiMovimentiFondi();
        }
        ValutaFondi();
    }
    RiceviModifiche();
    aggiornaTitolo();
}

void Pensioni::aggiornaTitolo()
{
    const QString testo = windowTitle();
    const int barra = testo.indexOf(QLatin1Char('|'));
    setWindowTitle((barra < 0 ? testo : testo.left(barra)).trimmed() + QStringLiteral("   | ") +
                   m_s.nomeLayout);
}

void Pensioni::ImpostaColonne()
{
    RichiestaColonneFondi r;
    m_s.nomeLayout = LeggiIni(gPathIni, QStringLiteral("LAYOUT"), kChiaveLayoutFondi);
    if (!m_s.nomeLayout.trimmed().isEmpty()) {
        try {
            if (const auto salvato = LeggiLayout(gDbDati, kChiaveLayoutFondi, m_s.nomeLayout)) {
                r.campi = salvato->campi;
                r.colonneFisse = salvato->colonneFisse;
            }
        } catch (const dao::Error &) {
            // A Layout table that cannot be read leaves the default columns.
        }
    }
    r.saldoIniziale = m_s.dataPrimoMovimento != 0 && m_s.dataPrimoMovimento < m_s.dataInizioEffettiva;
    r.parametri = gParametri;
    m_s.layout = ImpostaColonneFondi(r);
    gColonneFisse = std::uint8_t(m_s.layout.colonneFisse);
    const int colonne = int(m_s.layout.colonne.size());
    Grid1->setRows(1);
    Grid1->setCols(colonne);
    Grid1->setFixedRows(1);
    Grid1->setFixedCols(std::min(m_s.layout.colonneFisse, colonne - 1));
    for (int c = 0; c < colonne; ++c) {
        const ColonnaFondi &col = m_s.layout.colonne[std::size_t(c)];
        Grid1->setTextMatrix(0, c, col.titolo);
        if (col.larghezza >= 0) Grid1->setColWidth(c, col.larghezza);
    }
}

void Pensioni::LeggiPeriodoFondi()
{
    CaselleFondi c{Txt[3]->text(), Txt[4]->text(), Txt[5]->text(),
                   Txt[6]->text(), Txt[7]->text(), Txt[8]->text()};
    const PeriodoFondi p = nivaro::LeggiPeriodoFondi(c, m_s.dataUltimiPrezzi);
    const bool carica = m_s.inCaricamento;
    m_s.inCaricamento = true;
    const std::array<QString *, 6> testi{&c.dalGiorno, &c.dalMese, &c.dalAnno,
                                         &c.alGiorno,  &c.alMese,  &c.alAnno};
    for (int i = 3; i <= 8; ++i)
        if (Txt[std::size_t(i)]->text() != *testi[std::size_t(i - 3)])
            Txt[std::size_t(i)]->setText(*testi[std::size_t(i - 3)]);
    m_s.inCaricamento = carica;
    m_s.periodoDal = p.periodoDal;
    m_s.periodoAl = p.periodoAl;
    m_s.dataInizioEffettiva = p.dataInizioEffettiva;
    m_s.dataFineEffettiva = p.dataFineEffettiva;
}

void Pensioni::ProponiPeriodo()
{
    if (gCodCliente == 0) return;
    m_s.dataPrimoMovimento = std::int32_t(DataMovimentiCliente(0, false).serial());
    CaselleFondi c{Txt[3]->text(), Txt[4]->text(), Txt[5]->text(),
                   Txt[6]->text(), Txt[7]->text(), Txt[8]->text()};
    if (!nivaro::ProponiPeriodo(c, m_s.dataPrimoMovimento, m_s.dataUltimiPrezzi, gTipoPeriodo)) return;
    m_s.inCaricamento = true;
    const std::array<QString, 6> testi{c.dalGiorno, c.dalMese, c.dalAnno, c.alGiorno, c.alMese, c.alAnno};
    for (int i = 3; i <= 8; ++i)
        Txt[std::size_t(i)]->setText(testi[std::size_t(i - 3)]);
    m_s.inCaricamento = false;
}

bool Pensioni::senzaCliente() const
{
    return vb::Val(Txt[1]->text()) == 0;
}

void Pensioni::EstraiMovimentiFondi()
{
    if (senzaCliente()) return;
    ClessidraOn();
    gCodCliente = vb::ValOrZero<std::int32_t>(Txt[1]->text());
    m_s.dataPrimoMovimento = std::int32_t(DataMovimentiCliente(0, false).serial());
    Grid1->hide();
    MsgAspetta->show();
    LeggiPeriodoFondi();
    gDataDal = m_s.periodoDal;
    gDataAl = m_s.periodoAl;
    // The screen's own extraction never refills its opener's work table.
    gTabMovTemp = kMovPensione;
    RichiestaMovimentiFondi r;
    r.dati = gDbDati;
    r.work = gDbWork;
    r.tabMovimenti = gTabMovimenti;
    r.tabella = kMovPensione;
    r.parametri = gParametri;
    r.cliente = gCodCliente;
    r.periodoDal = m_s.periodoDal;
    r.periodoAl = m_s.periodoAl;
    r.dataPrimoMovimento = m_s.dataPrimoMovimento;
    const EsitoMovimentiFondi esito = nivaro::EstraiMovimentiFondi(r);
    ClessidraOff();
    if (!esito.riuscito)
        MostraAvviso({esito.messaggio + QChar(10) + QString::number(esito.numeroErrore) +
                          QStringLiteral(": ") + esito.testoErrore,
                      vb::vbExclamation, TitoloErrore()});
}

void Pensioni::ValutaFondi()
{
    if (senzaCliente()) {
        Grid1->hide();
        MsgAspetta->hide();
        return;
    }
    ClessidraOn();
    Grid1->hide();
    MsgAspetta->show();
    RichiestaValutaFondi r;
    r.dati = gDbDati;
    r.work = gDbWork;
    r.tabella = gTabMovTemp;
    r.parametri = gParametri;
    r.periodoAl = m_s.periodoAl;
    r.dataInizioEffettiva = m_s.dataInizioEffettiva;
    r.lordo = gLordo == 1;
    r.chiusi = gMostraChiusi != 0;
    r.avviso = [](const Avviso &a) { MostraAvviso(a); };
    const EsitoValutaFondi esito = nivaro::ValutaFondi(r);
    ClessidraOff();
    m_s.stampaPossibile = esito.stampaPossibile;
    m_s.totSaldo = esito.totSaldo;
    m_s.totSaldoIniziale = esito.totSaldoIniziale;
    m_s.dataInizioEffettiva = esito.dataInizioEffettiva;
    MsgAspetta->hide();
    switch (esito.fine) {
    case EsitoValutaFondi::Fine::Completa:
        RiempiGrigliaFondi();
        break;
    case EsitoValutaFondi::Fine::NessunMovimento:
        m_s.mandatiRighe.clear();
        break;
    default:
        m_s.mandatiRighe.clear();
        MostraAvviso(esito.messaggio);
        break;
    }
    ImpostaMenuPensioni();
}

void Pensioni::ElencaInterventi()
{
    const int altezza = ElencaInterventiCliente(*TDBGrid1, gCodCliente, false, [](const std::exception &e) {
        MostraAvviso({QString::fromUtf8(e.what()), vb::vbExclamation, TitoloErrore()});
    });
    if (altezza == 0) return;
    TDBGrid1->setFixedHeight(forms::twipsToPixels(altezza, this) + 2 * TDBGrid1->frameWidth());
    TDBGrid1->show();
}

void Pensioni::ImpostaMenuPensioni()
{
    gCodSquadra = 0;
    const bool cliente = gCodCliente != 0;
    Mp_Scheda->setVisible(cliente);
    Mp_Storico->menuAction()->setVisible(cliente);
    Mp_Stampe->menuAction()->setVisible(cliente && m_s.stampaPossibile);
    Mp_Varie->menuAction()->setVisible(cliente);
}

void Pensioni::CambiaLayout()
{
    Grid1->hide();
    gNomeLayout = m_s.nomeLayout;
    gLayoutCambiato = false;
    MostraModale(Schermo::GesColon, this);
    m_s.nomeLayout = gNomeLayout;
    if (gLayoutCambiato) {
        ImpostaColonne();
        RiempiGrigliaFondi();
    }
    Grid1->setVisible(!senzaCliente() && !m_s.mandatiRighe.empty());
    aggiornaTitolo();
}

void Pensioni::cambiaValuta()
{
    RiempiGrigliaFondi();
    MostraEspMonB(this);
}

void Pensioni::situazioneCliente()
{
    if (!Mp_SitCliente->isVisible() || senzaCliente()) return;
    PassaggioSitCliente p;
    p.cliente = vb::ValOrZero<std::int32_t>(Txt[1]->text());
    p.dataDal = m_s.periodoDal;
    p.dataAl = m_s.periodoAl;
    ApriSitCliente(p, this);
}

void Pensioni::RiempiGrigliaFondi()
{
    if (vb::Val(Txt[1]->text()) == 0) return;
    ClessidraOn();
    MsgAspetta->show();
    Grid1->hide();
    m_s.mandatiRighe.clear();
    OpzioniGrigliaFondi o;
    for (const ColonnaFondi &c : m_s.layout.colonne)
        if (c.codice >= 0) o.codici.push_back(c.codice);
    o.lordo = gLordo == 1;
    o.valuta = ValutaCorrente();
    o.formatoImporto = gFormatoImporto;
    o.percAss = gPercAss.text().isEmpty() ? QChar() : gPercAss.text().at(0);
    o.percMax = gPercMax;
    o.pesoSuSaldo = m_s.pesoSuSaldo != 0;
    o.totSaldo = m_s.totSaldo;
    o.totSaldoIniziale = m_s.totSaldoIniziale;
    const long al = m_s.periodoAl;
    o.indice = [al](const QString &prodotto) { return ValoreIndice(prodotto, al); };
    o.datiBase = [](const QString &mandato) { return LeggiDatiBase(gDbDati, mandato); };
    o.dataInizio = [](const QString &mandato) { return DataInizioMandato(gDbDati, gTabMovimenti, mandato); };
    GrigliaFondi griglia;
    try {
        griglia = CostruisciGrigliaFondi(LeggiRigheFondi(gDbWork), o);
    } catch (const dao::Error &e) {
        MostraAvviso({QString::number(e.number()) + QStringLiteral(": ") + e.text(), vb::vbExclamation,
                      TitoloErrore()});
    }
    m_s.griglia = griglia;
    Grid1->setRedraw(false);
    Grid1->setRows(1);
    for (const RigaGrigliaFondi &r : griglia.righe) {
        Grid1->AddItem(r.celle.join(QLatin1Char('\t')));
        m_s.mandatiRighe.push_back(r.mandato);
    }
    Grid1->setRedraw(true);
    MsgAspetta->hide();
    ClessidraOff();
    if (!m_s.mandatiRighe.empty()) {
        for (auto it = griglia.righe.rbegin(); it != griglia.righe.rend(); ++it)
            if (!it->mandato.isEmpty()) {
                gCodMandato = it->mandato;
                break;
            }
        Grid1->show();
    }
}

void Pensioni::doppioClick(int riga, int colonna)
{
    if (riga < 1 || riga > int(m_s.mandatiRighe.size())) return;
    const bool posizione = colonna == m_s.layout.colPosiz;
    const bool fondo = colonna == m_s.layout.colFondo;
    const QString mandato = m_s.mandatiRighe[std::size_t(riga - 1)].trimmed();
    if ((!posizione && !fondo) || mandato.isEmpty()) return;
    if (posizione) {
        gCodMandato = mandato;
        try {
            if (!LeggiDatiBase(gDbDati, mandato).trovato) return;
        } catch (const dao::Error &e) {
            MostraAvviso({QString::number(e.number()) + QStringLiteral(": ") + e.text(), vb::vbExclamation,
                          TitoloErrore()});
            return;
        }
        MostraModale(Schermo::EleMovCl, this);
        RiceviModifiche();
        Grid1->setFocus();
        return;
    }
    // Without a "DATA INI" column the search gives the first column, which shows something else;
    // a code after a pair that is no number has no column at all.
    const std::size_t dataIni = std::size_t(CercaColonna(m_s.layout.codici, 21));
    const bool conData = dataIni < m_s.layout.colonne.size() && m_s.layout.colonne[dataIni].codice == 21;
    ApriDatiBase(riga, Grid1->TextMatrix(riga, colonna).trimmed(),
                 conData ? Grid1->TextMatrix(riga, int(dataIni)).trimmed() : QString());
}

void Pensioni::RiceviModifiche()
{
    if (gDatiModificati == 0) return;
    m_s.datiModificati = gDatiModificati;
    gDatiModificati = 0;
    ProponiPeriodo();
    ValutaFondi();
}

void Pensioni::ApriDatiBase(int riga, const QString &nomeFondo, const QString &dataInizio)
{
    if (riga < 1 || riga > int(m_s.mandatiRighe.size())) return;
    if (m_s.mandatiRighe[std::size_t(riga - 1)].isEmpty()) return;
    gCodMandato = m_s.mandatiRighe[std::size_t(riga - 1)];
    try {
        pctNoteMand->LeggiDatiBase();
    } catch (const dao::Error &e) {
        MostraAvviso({QString::number(e.number()) + QStringLiteral(": ") + e.text(), vb::vbExclamation,
                      TitoloErrore()});
        return;
    }
    const QRect cella = Grid1->cellRect(riga, 0);
    const QPoint sotto = Grid1->viewport()->mapTo(this, cella.bottomLeft());
    const QPoint sopra = Grid1->viewport()->mapTo(this, cella.topLeft());
    pctNoteMand->apriSu(QStringLiteral("Fondo  ") + gCodMandato + QStringLiteral("  ") + nomeFondo,
                        dataInizio, sotto.y(), sopra.y(), Grid1->x());
}

void Pensioni::mostraEta()
{
    lbEta->setText(gCodCliente != 0 ? QString::number(gCliEta) : QString());
}

void Pensioni::controllaCliente(int casella)
{
    if (m_s.inCaricamento || gParametro > 0 || gInRicerca) return;
    CampoTesto *campo = CampoTesto::di(Txt[std::size_t(casella)]);
    const QString prima = campo->valorePrecedente();
    const QString testo = Txt[std::size_t(casella)]->text().trimmed();
    if (testo == prima || testo.isEmpty()) return;
    int errore = 0;
    m_s.inCaricamento = true;
    if (casella == 1) {
        if (ClienteDaCodice(testo, Txt[2]) != EsitoCliente::Preso) errore = 1;
    } else {
        OpzioniCliente opzioni;
        opzioni.ancheChiusi = CheckClose->isChecked();
        const EsitoCliente esito = ClienteDaNome(testo, Txt[1], Txt[2], opzioni);
        if (esito == EsitoCliente::NonTrovato) errore = 2;
        if (esito == EsitoCliente::NonScelto) {
            m_s.inCaricamento = false;
            Txt[2]->setFocus();
            return;
        }
    }
    m_s.inCaricamento = false;
    if (errore != 0) {
        erroreCampo(errore, MessaggioErroreFondi(errore), Txt[std::size_t(CasellaErroreFondi(errore))]);
        return;
    }
    gCodSquadra = 0;
    gNomeSquadra.clear();
    LeggiCliente(gCodCliente, MostraAvviso);
    mostraEta();
    ProponiPeriodo();
    ElencaInterventi();
    EstraiMovimentiFondi();
    ValutaFondi();
}

void Pensioni::controllaData(int casella)
{
    if (m_s.inCaricamento || gParametro > 0 || gInRicerca) return;
    const CaselleFondi c{Txt[3]->text(), Txt[4]->text(), Txt[5]->text(),
                         Txt[6]->text(), Txt[7]->text(), Txt[8]->text()};
    if (const int errore = ControllaDataFondi(casella, c)) {
        erroreCampo(errore, MessaggioErroreFondi(errore), Txt[std::size_t(CasellaErroreFondi(errore))]);
        return;
    }
    const std::int32_t dal = m_s.periodoDal;
    const std::int32_t al = m_s.periodoAl;
    LeggiPeriodoFondi();
    if (m_s.periodoDal == dal && m_s.periodoAl == al) return;
    EstraiMovimentiFondi();
    ValutaFondi();
}

void Pensioni::calendario(int indice)
{
    const bool cambiato = ScegliPeriodo(*dataDal, *dataAl, indice);
    m_s.tipoPeriodo = gTipoPeriodo;
    if (!cambiato) return;
    EstraiMovimentiFondi();
    ValutaFondi();
    ImpostaColonne();
    RiempiGrigliaFondi();
}

void Pensioni::nettoLordo()
{
    const QString lettera = Combo1->currentText().left(1);
    if (lettera == gNettoLordo.text()) return;
    gLordo = std::int16_t(Combo1->currentIndex());
    gNettoLordo = lettera;
    ValutaFondi();
}

bool Pensioni::tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift)
{
    if (pctNoteMand->isVisible() || pctMemo->isVisible() || Picture1->isVisible())
        return Schermata::tastiSchermo(evento, codiceTasto, shift);
    if (CambiaValutaVideo(codiceTasto)) {
        cambiaValuta();
        return true;
    }
    if (codiceTasto == kTastoF11 && Mp_SitCliente->isVisible()) {
        situazioneCliente();
        return true;
    }
    // The other keys of "&Varie...", offered with a client.
    const std::pair<int, QAction *> tasti[] = {{kTastoF3, Mp_ChkPort},
                                               {kTastoF6, Mp_Appuntamento},
                                               {kTastoF8, Mp_Intervento},
                                               {kTastoF9, Mp_Anagrafica}};
    for (const auto &[tasto, voce] : tasti)
        if (codiceTasto == tasto && Mp_Varie->menuAction()->isVisible()) {
            voce->trigger();
            return true;
        }
    QWidget *fuoco = QApplication::focusWidget();
    if (codiceTasto == kTastoHome && fuoco && (fuoco == Grid1 || Grid1->isAncestorOf(fuoco))) {
        (Txt[1]->isEnabled() ? Txt[1] : Txt[3])->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // Up and Down step through the boxes that can take the focus, round from the last to the first.
    if (codiceTasto == kTastoSu || codiceTasto == kTastoGiu) {
        int corrente = 0;
        for (int i = 1; i <= 8; ++i)
            if (Txt[std::size_t(i)] == fuoco) corrente = i;
        if (corrente == 0) return Schermata::tastiSchermo(evento, codiceTasto, shift);
        const int passo = codiceTasto == kTastoSu ? -1 : 1;
        for (int k = 1; k < 8; ++k) {
            const int i = (corrente - 1 + passo * k + 8) % 8 + 1;
            QLineEdit *box = Txt[std::size_t(i)];
            if (box->isEnabled() && box->isVisible()) {
                box->setFocus(Qt::TabFocusReason);
                break;
            }
        }
        return true;
    }
    return Schermata::tastiSchermo(evento, codiceTasto, shift);
}

void Pensioni::done(int risultato)
{
    gDatiModificati = m_s.datiModificati;
    // The opener goes on with its own work table, whatever this screen extracted into its own.
    if (m_s.fondiAperto) gTabMovTemp = m_tabMovChiamante;
    if (m_rsFondi.isOpen()) vb::ResumeNext([this] { m_rsFondi.close(); });
    Schermata::done(risultato);
}

} // namespace nivaro
