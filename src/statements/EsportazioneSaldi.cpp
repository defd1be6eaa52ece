#include "statements/EsportazioneSaldi.h"

#include "common/Avviso.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RigaCliente.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/shell/System.h"
#include "platform/vb/Date.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "situation/SitCliente.h"
#include "statements/ProdExpo.h"
#include "statements/engine/BuoniCattivi.h"
#include "statements/engine/CartellaSaldi.h"
#include "statements/engine/SaldiCsv.h"
#include "statements/engine/SerieSaldi.h"
#include "ui/Avvisi.h"
#include "ui/Clessidra.h"
#include "ui/Cliccabile.h"
#include "ui/FileCliente.h"
#include "ui/PannelloFlottante.h"
#include "ui/Periodi.h"
#include "ui/RegistroSchermi.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <limits>

namespace nivaro
{

namespace
{

const QString kEspSaldi = QStringLiteral("ESPSALDI");

// The routes of the program.
class PercorsiProgramma : public PercorsiEsportazione
{
  public:
    void EsportaSaldiXls(const ContestoEsportazione &c) override { EsportaSaldiInCartella(c); }
    void EsportaSaldiCsv(const ContestoEsportazione &c) override { ScriviFileSaldiCsv(c); }
    void CalcolaRendimentoMedio(const ContestoEsportazione &c) override
    {
        const QString messaggio = CalcolaRendimentoInCartella(c);
        // The run after each newly typed client tells a workbook set up wrongly once per opening
        // of the screen, not at every client.
        if (messaggio.isEmpty() || (c.automatico && m_avvisato)) return;
        if (c.automatico) m_avvisato = true;
        forms::MsgBox(messaggio);
    }

  private:
    bool m_avvisato = false;
};

void mostraErrore(const vb::Error &e)
{
    forms::MsgBox(QStringLiteral("Errore %1 - %2").arg(e.number()).arg(e.text()), forms::vbExclamation,
                  TitoloErrore());
}

QPushButton *bottone(QWidget *genitore, int indice, const QString &testo, double x)
{
    auto *b = new QPushButton(testo, genitore);
    b->setObjectName(QStringLiteral("CmdExcel%1").arg(indice));
    b->setAutoDefault(false);
    forms::placeTwips(*b, x, 1080, 1440, 360);
    return b;
}

// The row under the code is still the one read; otherwise says why, and nothing is written.
bool RigaAncoraQui(const ClienteSchermo &cliente)
{
    try {
        if (ClienteAncoraLetto(gDbDati, cliente.codice, cliente.identita)) return true;
        forms::MsgBox(MessaggioClienteCancellato(gDbDati, cliente.codice, cliente.identita),
                      forms::vbExclamation);
    } catch (const vb::Error &e) {
        mostraErrore(e);
    }
    return false;
}
} // namespace

EsportazioneSaldi::EsportazioneSaldi(SitCliente &schermo)
    : QObject(&schermo), m_schermo(schermo), m_percorsi(std::make_unique<PercorsiProgramma>())
{
    setObjectName(QStringLiteral("EsportazioneSaldi"));
    costruisciPannello();
    connect(schermo.MuEspSaldi, &QAction::triggered, this, [this] {
        if (!m_schermo.pannelloAperto()) MuEspSaldi_Click();
    });
    connect(schermo.cmdEspSaldi, &QPushButton::clicked, this, [this] { cmdEspSaldi_Click(); });
    connect(&schermo, &SitCliente::caricata, this, [this] { LeggiParametriEsportazione(); });
    connect(&schermo, &SitCliente::clienteNuovo, this, [this] { m_rendAutomatico = true; });
    connect(&schermo, &SitCliente::mandatiValutati, this, [this] { mandatiValutati(); });
}

EsportazioneSaldi::~EsportazioneSaldi() = default;

EsportazioneSaldi *EsportazioneSaldi::di(SitCliente &schermo)
{
    return schermo.findChild<EsportazioneSaldi *>(QStringLiteral("EsportazioneSaldi"),
                                                  Qt::FindDirectChildrenOnly);
}

void EsportazioneSaldi::impostaPercorsi(std::unique_ptr<PercorsiEsportazione> percorsi)
{
    m_percorsi = std::move(percorsi);
}

void EsportazioneSaldi::costruisciPannello()
{
    PannelloFlottante *p = m_schermo.pctExcel;
    p->colloca(0, 0, 6000, 1560);
    lbTitxls = new QLabel(QStringLiteral("   File su cui esportare i saldi"), p);
    lbTitxls->setObjectName(QStringLiteral("lbTitxls"));
    forms::placeTwips(*lbTitxls, 60, 120, 3000, 255);
    QFont grassetto = lbTitxls->font();
    grassetto.setBold(true);
    lbTitxls->setFont(grassetto);
    const std::array<QString, 2> opzioni{QStringLiteral("XLS"), QStringLiteral("CSV")};
    for (int i = 0; i < 2; ++i) {
        auto *o = new QRadioButton(opzioni[std::size_t(i)], p);
        o->setObjectName(QStringLiteral("optTipo%1").arg(i));
        forms::placeTwips(*o, 4300 + 800 * i, 100, 750, 285);
        connect(o, &QRadioButton::clicked, this, [this, i] { optTipo_Click(i); });
        optTipo[std::size_t(i)] = o;
    }
    lbFilxls = new QLabel(QStringLiteral("File da esportare"), p);
    lbFilxls->setObjectName(QStringLiteral("lbFilxls"));
    lbFilxls->setFrameShape(QFrame::Panel);
    lbFilxls->setFrameShadow(QFrame::Sunken);
    lbFilxls->setWordWrap(true);
    forms::placeTwips(*lbFilxls, 60, 450, 5840, 520);
    for (QLabel *l : {lbTitxls, lbFilxls})
        RendiCliccabile(l, [this] { ScegliFile(); });
    CmdExcel[1] = bottone(p, 1, QStringLiteral("&ESPORTA"), 60);
    CmdExcel[3] = bottone(p, 3, QStringLiteral("&CALCOLA REND."), 1530);
    CmdExcel[2] = bottone(p, 2, QStringLiteral("&PARAMETRI"), 3000);
    CmdExcel[0] = bottone(p, 0, QStringLiteral("&USCITA"), 4500);
    for (int i = 1; i < 4; ++i)
        connect(CmdExcel[std::size_t(i)], &QPushButton::clicked, this, [this, i] { CmdExcel_Click(i); });
    p->impostaUscita(CmdExcel[0], [this] { CmdExcel_Click(0); });
}

// ---- Settings ----

void EsportazioneSaldi::LeggiParametriEsportazione()
{
    m_imp = nivaro::LeggiParametriEsportazione(
        gPathIni, {gPathBase, CartellaPreparata(CartellaLavoro::Testi), clienteEsportato()});
    // Reading again always shows the file the settings name: with the file named after the client
    // a label kept from the previous client would send this client's balances into its file.
    lbFilxls->setText(m_imp.percorso());
    selezionaOpzione(RottaEsportazione(m_imp.estensione) == QStringLiteral("XLS") ? 0 : 1);
    // The panel shows the settings as stored.
    m_schermo.pctExcel->confermaDigitato();
}

void EsportazioneSaldi::selezionaOpzione(int indice)
{
    QRadioButton *o = optTipo[std::size_t(indice)];
    if (o->isChecked()) return;
    o->setChecked(true);
    // A change of option acts as a click on it; a workbook format of the xls route stays as chosen.
    m_imp.estensione = indice == 0 ? m_imp.estensione.toLower() : QStringLiteral("csv");
    ScriviIni(gPathIni, kEspSaldi, QStringLiteral("EXT"), m_imp.estensione);
    lbFilxls->setText(m_imp.percorso());
}

void EsportazioneSaldi::optTipo_Click(int indice)
{
    m_imp.estensione = indice == 1 ? QStringLiteral("csv") : QStringLiteral("xls");
    ScriviIni(gPathIni, kEspSaldi, QStringLiteral("EXT"), m_imp.estensione);
    lbFilxls->setText(m_imp.percorso());
    // Stored at once: nothing on the panel is left to lose.
    m_schermo.pctExcel->confermaDigitato();
}

void EsportazioneSaldi::ScegliFile()
{
    QFileDialog dialogo(&m_schermo, QStringLiteral("FILE SU CUI ESPORTARE I SALDI"), m_imp.cartella);
    dialogo.setObjectName(QStringLiteral("CmmDlg"));
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setDefaultSuffix(m_imp.estensione);
    dialogo.setNameFilters({QStringLiteral("File di Excel (*.XLS *.xls)"),
                            QStringLiteral("File di Testo (*.TXT *.CSV *.txt *.csv)"),
                            QStringLiteral("Tutti i files (*)")});
    dialogo.selectFile(m_imp.file + QLatin1Char('.') + m_imp.estensione);
    if (forms::ShowModal(dialogo) != QDialog::Accepted) return;
    const QString scelto = dialogo.selectedFiles().value(0);
    if (scelto.isEmpty()) return;
    const FileScelto parti = DividiFileScelto(scelto);
    m_imp.cartella = parti.cartella;
    m_imp.file = parti.file;
    m_imp.estensione = parti.estensione;
    lbFilxls->setText(scelto);
    ScriviFileScelto(gPathIni, parti);
}

// ---- Panel ----

void EsportazioneSaldi::MuEspSaldi_Click()
{
    LeggiParametriEsportazione();
    m_schermo.pctExcel->centra();
    m_schermo.pctExcel->apri();
    m_schermo.pctExcel->raise();
    CmdExcel[1]->setFocus();
}

void EsportazioneSaldi::ChiudiPannelloEsportazione()
{
    m_schermo.pctExcel->chiudi();
    ClessidraOff();
}

void EsportazioneSaldi::cmdEspSaldi_Click()
{
    ClessidraOn();
    LeggiParametriEsportazione();
    lbFilxls->setText(m_imp.percorso());
    EsportaSaldi(m_imp.estensione);
}

void EsportazioneSaldi::CmdExcel_Click(int indice)
{
    switch (indice) {
    case 0:
        ChiudiPannelloEsportazione();
        break;
    case 1:
        EsportaSaldi(m_imp.estensione);
        break;
    case 2:
        MostraModale(Schermo::ProdExpo, &m_schermo);
        MuEspSaldi_Click();
        break;
    case 3: {
        const ParametriRendimento p = LeggiParametriRendimento(gPathIni);
        const bool automatico = m_rendAutomatico;
        m_rendAutomatico = false;
        if (const std::optional<QString> messaggio = ControllaRendimento(p, automatico)) {
            if (!messaggio->isEmpty()) forms::MsgBox(*messaggio);
            return;
        }
        EsportaSaldi(QStringLiteral("RDM"));
        break;
    }
    default:
        break;
    }
}

void EsportazioneSaldi::mandatiValutati()
{
    if (!m_rendAutomatico || m_schermo.stato().espSaldiAttivo != QLatin1Char('S')) return;
    m_corsaAutomatica = true;
    CmdExcel_Click(3);
    m_corsaAutomatica = false;
}

// ---- Dispatcher ----

void EsportazioneSaldi::EsportaSaldi(const QString &rotta)
{
    const QString percorso = RottaEsportazione(rotta);
    // The file named after the client is his document: only in the texts folder the start-up
    // prepared, never at the root an unset folder would leave. Said before anything else: the box
    // of the file is empty then.
    if (percorso != QStringLiteral("RDM") && m_imp.nomeCliente == QStringLiteral("1") &&
        CartellaPronta(CartellaLavoro::Testi).isEmpty()) {
        ChiudiPannelloEsportazione();
        return;
    }
    // The average yield reads no file of the box.
    if (percorso != QStringLiteral("RDM") && lbFilxls->text().isEmpty()) {
        ClessidraOff();
        return;
    }
    if (percorso.isEmpty()) {
        forms::MsgBox(QStringLiteral("ESTENSIONE '%1' NON GESTITA: SCEGLIERE XLS O CSV").arg(rotta));
        ChiudiPannelloEsportazione();
        return;
    }
    // A file named by the code is written only for the very row the figures are of: after his
    // deletion by another operator it belongs to whoever was made under the code since.
    if (percorso != QStringLiteral("RDM") && !clienteAncoraQui()) {
        ChiudiPannelloEsportazione();
        return;
    }
    // A workbook a deleted client left under the code is his, not this client's; while a document
    // of his cannot be moved aside, none named by the code is written in its folder (over his, or
    // beside it to be moved aside later as his).
    const std::int32_t cliente = clienteEsportato();
    const QString file = QDir::cleanPath(QFileInfo(lbFilxls->text()).absoluteFilePath());
    if (percorso != QStringLiteral("RDM") && DocumentiCliente(cliente).contains(file)) {
        if (!DocumentoDisponibile(clienteLetto(), file)) {
            ChiudiPannelloEsportazione();
            return;
        }
    } else {
        SistemaDocumentiCancellati(cliente);
    }
    ClessidraOn();
    // The workbook routes place the figures by the layout as it is now, not as it was when the
    // situation opened.
    if (percorso != QStringLiteral("CSV")) m_schermo.CaricaRigheEsportazione();
    try {
        const std::vector<RigaSaldi> righe = LeggiRigheSaldi(gDbWork, gLordo != 0);
        if (righe.empty()) {
            forms::MsgBox(QStringLiteral("NESSUN SALDO DA ESPORTARE"));
        } else {
            const ParametriRendimento rendimento = LeggiParametriRendimento(gPathIni);
            const ContestoSaldi cs = contestoSaldi();
            const SaldiProdotti saldi = CaricaSaldiProdotti(cs, righe);
            const ContestoEsportazione contesto{m_imp,
                                                lbFilxls->text(),
                                                righe,
                                                saldi,
                                                cs,
                                                m_schermo.situazione(),
                                                rendimento,
                                                nomeEsportato(),
                                                m_corsaAutomatica,
                                                cs.cliente > 0 ? clienteLetto().identita : 0};
            if (percorso == QStringLiteral("XLS"))
                m_percorsi->EsportaSaldiXls(contesto);
            else if (percorso == QStringLiteral("CSV"))
                m_percorsi->EsportaSaldiCsv(contesto);
            else
                m_percorsi->CalcolaRendimentoMedio(contesto);
        }
    } catch (const vb::Error &e) {
        mostraErrore(e);
    }
    ChiudiPannelloEsportazione();
}

bool EsportazioneSaldi::clienteAncoraQui() const
{
    const ClienteSchermo cliente = clienteLetto();
    if (cliente.codice <= 0) return true;
    return RigaAncoraQui(cliente);
}

ClienteSchermo EsportazioneSaldi::clienteLetto() const
{
    ClienteSchermo c = m_schermo.clienteSchermo();
    c.codice = clienteEsportato();
    if (c.codice <= 0) return {};
    if (const long long riga = m_schermo.rigaCliente(c.codice)) c.identita = riga;
    // A screen that showed the client without his row (the book did not answer then) takes the
    // row under his code now, as it would have then: the export never tells a living client
    // deleted for a row the screen did not read.
    if (c.identita <= 0) {
        try {
            c.identita = IdentitaCliente(gDbDati, c.codice);
        } catch (const vb::Error &) {
            // Unknown: the check that follows meets the book's error itself.
        }
    }
    return c;
}

bool ClienteEsportatoAncoraQui(const ContestoEsportazione &c)
{
    ClienteSchermo cliente;
    cliente.codice = c.contestoSaldi.cliente;
    cliente.identita = c.rigaCliente;
    if (cliente.codice <= 0) return true;
    const QString file = QDir::cleanPath(QFileInfo(vb::Trim(c.file)).absoluteFilePath());
    // A file named by his code also waits for a deleted client's documents to be moved aside.
    if (DocumentiCliente(cliente.codice).contains(file)) return DocumentoDisponibile(cliente, file);
    return RigaAncoraQui(cliente);
}

std::int32_t EsportazioneSaldi::clienteEsportato() const
{
    // Never the current-client record another step left: a group has no client of its own.
    return m_schermo.situazione().vistaGruppo ? 0 : m_schermo.clienteSchermo().codice;
}

QString EsportazioneSaldi::nomeEsportato() const
{
    return m_schermo.situazione().vistaGruppo ? vb::Trim(m_schermo.Txt[2]->text())
                                              : m_schermo.clienteSchermo().nome;
}

ContestoSaldi EsportazioneSaldi::contestoSaldi() const
{
    const StatoSituazione &sit = m_schermo.situazione();
    ContestoSaldi c;
    c.dati = gDbDati;
    c.work = gDbWork;
    c.tabMovimenti = gTabMovimenti;
    // The mandate segments read the situation's own copy: the check's when it opened the situation.
    c.tabMovCliente = m_schermo.motore().opzioni().tabMovTemp;
    // The figures on the screen: its client's, or in the group view every member's.
    c.cliente = clienteEsportato();
    if (sit.vistaGruppo) {
        try {
            c.membri = MembriGruppo(gDbDati, m_schermo.stato().clienteGruppo);
        } catch (const dao::Error &e) {
            mostraErrore(e);
        }
    }
    c.dataDal = sit.mDataDal;
    c.dataAl = sit.mDataAl;
    c.primoMovimento = sit.mPrimoMovimento;
    c.ultimaDataPrezzi = vb::UCase(vb::Trim(sit.mUltIndOggi)) == QStringLiteral("N") ? sit.mDataRiferimento
                                                                                     : sit.mDataUltimiIndici;
    c.marriage = m_schermo.chkMarry->isChecked();
    c.mostraChiusi = m_schermo.CheckClose->isChecked();
    c.lordo = gLordo != 0;
    c.tipoEC = gTipoEC[0];
    c.saldiIniOggi = gSaldiIniOggi;
    c.oggi = std::int32_t(Oggi().day());
    c.parametri = gParametri;
    c.chiedi = MostraAvviso;
    return c;
}

void ScriviFileSaldiCsv(const ContestoEsportazione &c)
{
    const QString &file = c.file;
    const QString inUso = QStringLiteral("Il file ") + file + QStringLiteral(" è in uso\n");
    // A spreadsheet that has the file open keeps a lock file beside it: its copy would be lost.
    if (shell::openInOffice(file)) {
        forms::MsgBox(inUso + QStringLiteral("70: Autorizzazione negata"));
        return;
    }
    DatiSaldiCsv d;
    d.contesto = c.contestoSaldi;
    d.visite = gDbVisite;
    d.situazione = &c.situazione;
    d.righe = c.righe;
    d.saldi = c.saldi;
    d.nomeCliente = vb::Trim(c.nomeCliente);
    d.espSaldiDate = LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldiDate"));
    d.annoCorrente = vb::Year(Oggi());
    sheet::CountedLines righe;
    try {
        righe = ScriviSaldiCsv(d);
        const DatiSerieSaldi serie{
            c.contestoSaldi,
            vb::Trim(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("RURIVEV"))),
            LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("RURIVEVD"))};
        ScriviSerieSaldi(serie, righe);
    } catch (const ErroreSerieSettimanale &e) {
        forms::MsgBox(ErroreSerieSettimanale::contesto() +
                      QStringLiteral("%1: %2").arg(e.number()).arg(e.text()));
        return;
    } catch (const vb::Error &e) {
        forms::MsgBox(QStringLiteral("%1: %2").arg(e.number()).arg(e.text()));
        return;
    }
    // The figures took their time: the file gets them only while the client is still the row the
    // screen read, and while nothing of a deleted client holds the file's name.
    if (!ClienteEsportatoAncoraQui(c)) return;
    const sheet::CsvResult scritto = righe.write(file);
    if (!scritto.ok) {
        forms::MsgBox(inUso + QStringLiteral("70: ") + scritto.error);
        return;
    }
    if (scritto.unmappable > 0) MostraAvviso(AvvisoCaratteriNonScritti(file, scritto.unmappable));
    QString tipo = QStringLiteral("Excel");
    ApriConApplicativo(
        tipo, file,
        QStringList{
            vb::Trim(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("EspSaldXls"))),
            vb::Trim(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("RURIVEVFILE")))});
    QCoreApplication::processEvents();
}

void EsportaSaldiInCartella(const ContestoEsportazione &c)
{
    DatiCartella d;
    d.dati = gDbDati;
    d.file = c.file;
    d.cartella = c.impostazioni.cartella;
    d.foglio = c.impostazioni.foglio;
    d.colonne = c.impostazioni.colonne;
    d.nomeCliente = c.nomeCliente;
    d.prodottiRiga = c.situazione.mProdottiRiga;
    d.saldi = c.saldi;
    d.ini = gPathIni;
    // The workbook's temporary copies hold the client's name and balances: only in the prepared TEMP,
    // never in the system's temporary folder.
    d.temp = CartellaPronta(CartellaLavoro::Temp);
    if (d.temp.isEmpty()) return;
    d.chiedi = MostraAvviso;
    d.ancoraSuo = [&c] { return ClienteEsportatoAncoraQui(c); };
    if (!EsportaSaldiCartella(d)) return;
    QString tipo = QStringLiteral("Excel");
    ApriConApplicativo(tipo, vb::Trim(c.file), QString());
}

QString CalcolaRendimentoInCartella(const ContestoEsportazione &c)
{
    DatiRendimento d;
    d.dati = gDbDati;
    d.rendimento = c.rendimento;
    d.foglio = c.impostazioni.foglio;
    d.colonne = c.impostazioni.colonne;
    d.nomeCliente = c.nomeCliente;
    d.cliente = c.contestoSaldi.cliente;
    d.rigaCliente = c.rigaCliente;
    d.prodottiRiga = c.situazione.mProdottiRiga;
    d.saldi = c.saldi;
    d.ini = gPathIni;
    d.temp = CartellaPreparata(CartellaLavoro::Temp);
    if (d.temp.isEmpty()) return AvvisoCartellaNonPreparata(CartellaLavoro::Temp).testo;
    ClessidraOn();
    return RendimentoDaCartella(d).messaggio;
}

void RegistraSchermiEsportazioni()
{
    // The balance workbook named by a client's code is his document: kept aside with his deletion.
    RegistraDocumentiDelCliente(QStringLiteral("EsportazioneSaldi"), [](long codice, const QString &testi) {
        if (testi.isEmpty() || codice < 1 || codice > std::numeric_limits<std::int32_t>::max())
            return QStringList();
        ImpostazioniEsportazione imp =
            nivaro::LeggiParametriEsportazione(gPathIni, {gPathBase, testi, std::int32_t(codice)});
        imp.cartella = QDir::cleanPath(testi);
        imp.file = QStringLiteral("XK") + vb::Format(double(codice), QStringLiteral("000000"));
        // The workbook of either route: the one set now and those an earlier setting wrote (the
        // workbook route writes whichever of its formats is set).
        QStringList file{imp.percorso()};
        for (const char *estensione : {"xls", "xlsx", "ods", "csv"}) {
            imp.estensione = QString::fromLatin1(estensione);
            file << imp.percorso();
        }
        // The copies the workbook route keeps beside a workbook it could not replace
        // ("XK000005.saldi.xls", then "XK000005.saldi2.xls"...) are his too.
        const QString nome = imp.file;
        for (const char *estensione : {"xls", "xlsx", "ods"}) {
            imp.file = nome + QStringLiteral(".saldi");
            imp.estensione = QString::fromLatin1(estensione);
            file << imp.percorso();
        }
        const QDir cartella(imp.cartella);
        for (const QString &tenuta : cartella.entryList({nome + QStringLiteral(".saldi*.*")},
                                                        QDir::Files | QDir::Hidden | QDir::System))
            file << cartella.filePath(tenuta);
        return file;
    });
    SitCliente::ImpostaEstensione(QStringLiteral("EsportazioneSaldi"),
                                  [](SitCliente &s) { new EsportazioneSaldi(s); });
    Schermi().registra(Schermo::ProdExpo, [](QWidget *genitore) { return new ProdExpo(genitore); });
}

} // namespace nivaro
