/*
 * Turns the situation on screen, together with the program's globals, into request structures for
 * the statement engine, then shows the engine's messages and prints the result. The engine fills
 * the staging tables first; Gstampe then prints the report named in gFileReport, so that global
 * has to be set before each print. A statement also triggers follow-up work: the risk classes are
 * recalculated without print, and the statement by category is printed if its report exists. Group
 * statements go through the same single-statement path, once per call of a callback.
 */
#include "statements/StampeSitCliente.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/CambioValuta.h"
#include "data/DataBase.h"
#include "data/DateMovimenti.h"
#include "data/GlobaliDati.h"
#include "data/ValoreIndice.h"
#include "platform/forms/Dialogs.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "reports/Gstampe.h"
#include "reports/engine/FileReport.h"
#include "situation/SitCliente.h"
#include "statements/EstrattoConto.h"
#include "statements/engine/CorpoEstratto.h"
#include "statements/engine/Differenziale.h"
#include "statements/engine/EstrattiGruppo.h"
#include "statements/engine/EstrattoCategorie.h"
#include "ui/Avvisi.h"
#include "ui/Clessidra.h"
#include "ui/Periodi.h"

#include <QFileInfo>
#include <QLabel>

namespace nivaro
{

namespace
{

// A note of the BUONCATT section for the company; `predefinito` when blank or missing.
QString NomeBC(const QString &numero, const QString &predefinito)
{
    // The key is NOMEBC, the company suffix and the number joined together, so each company has
    // its own set of notes.
    const QString valore =
        LeggiIni(gPathIni, QStringLiteral("BUONCATT"), QStringLiteral("NOMEBC") + gSuffissoSoc + numero)
            .trimmed();
    return valore.isEmpty() ? predefinito : valore;
}

// The staging rows the pyramid's report reads: any failure in finding out gives one.
int RighePiramideInstallazione()
{
    int righe = 1;
    // `righe` starts at 1 and is assigned last, so an error raised at any point in the lookup
    // leaves that 1 in place.
    vb::ResumeNext([&] {
        righe = RighePiramide(
            NumeroIni(LeggiIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("GesStampe"))),
            FileModulo(QStringLiteral("Piramide"), MostraAvviso), gPathReportOper, gPathReport);
    });
    return righe;
}

} // namespace

StampeSitCliente::StampeSitCliente(SitCliente &schermo) : m_schermo(schermo), m_servizi(schermo) {}

// Fills the request in three parts: the situation and header values, the settings for the
// statement's body, and the two callbacks the engine uses for the body and for the work that
// follows a statement.
void StampeSitCliente::StampaEstrattoConto(const OpzioniEstratto &opzioni)
{
    RichiestaEstratto r;
    r.sit = m_schermo.situazione();
    r.opzioni = opzioni;
    r.tabMovTemp = m_schermo.motore().opzioni().tabMovTemp;
    r.testa.nettoLordo = gNettoLordo.text();
    r.testa.rischio = gCliRischio.text();
    r.testa.rischioData = std::int32_t(gCliRischioData.day());
    r.testa.tipoEC = gTipoEC[0];
    r.testa.valuta = ValutaCorrente();
    ParametriCorpoEstratto corpo;
    corpo.dati = gDbDati;
    corpo.cliente = r.sit.codiceCliente.trimmed().toInt();
    corpo.dataAl = r.sit.mDataAl;
    corpo.lordo = r.sit.lordo;
    corpo.regola = RegolaPercentualeDi(gParametri);
    corpo.vitariv = gVitaRiv;
    corpo.valuta = r.testa.valuta;
    corpo.indice = [](const QString &prodotto, std::int32_t data) { return ValoreIndice(prodotto, data); };
    corpo.cambio = [](const QString &moneta, std::int32_t data) { return CambioValuta(moneta, data); };
    // `corpo` is captured by value because the callback carries its own settings; the situation to
    // print arrives as an argument. The client, end date and gross flag in `corpo` stay those read
    // from the screen above.
    r.corpoMandati = [this, corpo](TemporaneiStampa &t, const StatoSituazione &sit) {
        return CorpoEstratto(corpo, sit, m_servizi, t.db(), t[QStringLiteral("PrtCorpo")]);
    };
    // Recalculates the risk classes with print off, so BuoniCattivi is refreshed but no visit is
    // recorded here. With no panel on the screen, default options are used.
    r.dopoEstratto = [this] {
        PannelloStampe *pannello = PannelloStampe::di(m_schermo);
        CalcolaBuoniCattivi(pannello ? pannello->form().opzioniBuoniCattivi() : OpzioniBuoniCattivi{}, false);
        // The statement by category follows when its report is in the common report folder.
        gFileReport = FileModulo(QStringLiteral("SitxCat"), MostraAvviso);
        // The name is checked before it is joined to the folder path. gFileReport keeps the
        // category report's name, which StampaSituazioneCategorie relies on because it sets none
        // itself.
        if (NomeReportAmmesso(gFileReport) && QFileInfo::exists(gPathReport + gFileReport))
            StampaSituazioneCategorie();
    };
    m_schermo.stato().campoCorrente = 0;
    // The namespace is needed: inside the class the plain name finds the member function, which
    // hides the engine's function of the same name.
    nivaro::StampaEstrattoConto(r, m_servizi, &m_schermo);
}

// Shared by the panel's print and by the recalculation after a statement. It passes the program's
// state to the engine, then applies the outcome to the panel and shows its message; the caller
// decides from `fine` whether to print.
EsitoBuoniCattivi StampeSitCliente::CalcolaBuoniCattivi(const OpzioniBuoniCattivi &opzioni, bool stampa)
{
    const StatoSituazione &sit = m_schermo.situazione();
    RichiestaBuoniCattivi r;
    r.dati = gDbDati;
    r.work = gDbWork;
    r.tabMovimenti = gTabMovimenti;
    // The situation's own work table: opened from the check it works on the check's copy, and
    // "MovCliente" is then empty.
    r.tabMovTemp = m_schermo.motore().opzioni().tabMovTemp;
    r.dataInizioCopia = m_schermo.motore().opzioni().dataInizioCopia;
    r.tipoEC = gTipoEC[0];
    r.opzioni = opzioni;
    r.stampa = stampa;
    // The request's own initial text serves as the default, so a blank setting leaves the field as
    // it was.
    r.nomeBC5 = NomeBC(QStringLiteral("5"), r.nomeBC5);
    r.nomeBC6 = NomeBC(QStringLiteral("6"), r.nomeBC6);
    r.righe = RighePiramideInstallazione();
    // Header texts 1 to 16 are read for a print alone, since the engine writes PrtTesta in that
    // case and no other. The order matters: the first text becomes TCampo1.
    if (stampa)
        for (int i = 1; i <= 16; ++i)
            r.testa << LeggiIni(gPathIni, QStringLiteral("BUONCATT"),
                                QStringLiteral("NOMEBC") + gSuffissoSoc + QString::number(i));
    r.oggi = std::int32_t(Oggi().day());
    r.parametri = gParametri;
    // `sit` is captured by reference, which holds because the engine calls this back while the
    // present method is still running.
    r.registraVisita = [this, &sit](std::int32_t membro, long long riga) {
        // The client shown records his visit with the situation's figures, the others with their own.
        if (membro == sit.cliente && !sit.vistaGruppo) {
            m_servizi.RegistraVisita();
            return;
        }
        const EsitoVisita e = RegistraVisitaMembro(m_schermo.datiVisita(), membro, riga);
        // Just these two outcomes raise a box; other states pass without a message, and the loop
        // over the members goes on to the next one.
        if (e.stato == EsitoVisita::Stato::ClienteInesistente || e.stato == EsitoVisita::Stato::Errore)
            forms::MsgBox(e.messaggio, forms::vbCritical);
    };
    const EsitoBuoniCattivi e = nivaro::CalcolaBuoniCattivi(r, sit);
    // Brings the panel in line with what the engine used: without print it ticks all three groups,
    // and it asks for the totals to be cleared when the first amount is 0.
    if (PannelloStampe *pannello = PannelloStampe::di(m_schermo))
        pannello->ApplicaBuoniCattivi(e.spuntaGruppi, e.azzeraTotali);
    if (!e.messaggio.isEmpty())
        forms::MsgBox(e.messaggio, e.titolo.isEmpty() ? forms::vbOKOnly : forms::vbExclamation, e.titolo);
    return e;
}

void StampeSitCliente::StampaEstrattiGruppo(const OpzioniEstratto &opzioni)
{
    const StatoSituazione &sit = m_schermo.situazione();
    RichiestaEstrattiGruppo r;
    r.dati = gDbDati;
    r.tipoStampa = opzioni.tipoStampa;
    r.etichetta = opzioni.tipoStampa == 1 ? m_schermo.lbTeam->text() : m_schermo.LbAbbin->text();
    r.dal = sit.mDataDal;
    r.al = sit.mDataAl;
    r.dataVisita = sit.mDataVisita;
    r.chiedi = MostraAvviso;
    // Each member's statement is printed as a single one, hence type 0. The callback reads the
    // screen's situation at the moment it is called, so the member has to be loaded on the screen
    // before it runs.
    OpzioniEstratto singolo = opzioni;
    singolo.tipoStampa = 0;
    r.stampa = [this, singolo] { StampaEstrattoConto(singolo); };
    nivaro::StampaEstrattiGruppo(r, m_servizi);
}

void StampeSitCliente::StampaSituazioneCategorie()
{
    const StatoSituazione &sit = m_schermo.situazione();
    EsitoCategorie e;
    {
        // The inner block ends the hourglass before a message box or the print appears.
        ClessidraAttiva clessidra;
        e = PreparaCategorie(*gWsWork, gDbWork, sit, sit.lordo, RegolaPercentualeDi(gParametri), m_servizi);
    }
    gParametro = e.passo;
    if (!e.riuscito()) {
        forms::MsgBox(MessaggioTemporanei(e.passo, ModoRiempimento::Recordset), forms::vbOKOnly);
        return;
    }
    // The percentages and total yield are not passed to Gstampe, so they are handed to the screen
    // before printing.
    m_schermo.ImpostaPercentualiClassi(e.classi, e.percAssTotale, e.tirTotale);
    m_schermo.stato().campoCorrente = 0;
    Gstampe(&m_schermo);
}

void StampeSitCliente::StampaBuoniCattivi(const OpzioniBuoniCattivi &opzioni)
{
    const EsitoBuoniCattivi e = CalcolaBuoniCattivi(opzioni, true);
    // Stops on a failure and also when no classed movement was found; in the latter case the
    // engine gives no message, so nothing is shown.
    if (e.fine != EsitoBuoniCattivi::Fine::Completa) return;
    // A failing print or stamp is shown; the screen goes on.
    try {
        QString piramide = FileModulo(QStringLiteral("Piramide"), MostraAvviso);
        // The configured name may come without its extension: "Piramide" becomes "Piramide.rpt",
        // while "PIRAMIDE.RPT" is left alone.
        if (!piramide.contains(QStringLiteral(".RPT"), Qt::CaseInsensitive))
            piramide += QStringLiteral(".rpt");
        // The pyramid is an extra print ahead of the main one. If its report is in neither folder,
        // it is skipped and the main report still follows.
        if (NomeReportAmmesso(piramide) && CercaFileReport(gPathReportOper, gPathReport, piramide).esiste) {
            gFileReport = piramide;
            Gstampe(&m_schermo);
        }
        // The variant depends on the engine's outcome as well as on the options, because cleared
        // totals rule out the layout with two totals.
        gFileReport = NomeReportBuonCatt(FileModulo(QStringLiteral("BuonCatt"), MostraAvviso),
                                         VariantiReportBuonCatt(opzioni, e.azzeraTotali));
        Gstampe(&m_schermo);
        const StatoSituazione &sit = m_schermo.situazione();
        // Movements are marked as reported after both prints have returned. An error thrown by
        // either print jumps to the catch, and the movements stay unmarked.
        if (sit.visitaInSospeso)
            if (const std::optional<QString> errore =
                    MarcaMovimentiRiportati(gDbWork, gTabMovimenti, sit.mDataAl))
                forms::MsgBox(*errore, forms::vbCritical);
    } catch (const vb::Error &err) {
        forms::MsgBox(err.text(), forms::vbCritical);
    }
}

void StampeSitCliente::StampaDifferenziale(const OpzioniBuoniCattivi &, std::int32_t dal, std::int32_t al)
{
    const StatoSituazione &sit = m_schermo.situazione();
    RichiestaDifferenziale r;
    r.dati = gDbDati;
    r.work = gDbWork;
    r.tabMovimenti = gTabMovimenti;
    r.dal = dal;
    r.al = al;
    r.gruppo = sit.gruppo;
    r.cliente = vb::ValOrZero<std::int32_t>(sit.codiceCliente);
    r.marriage = sit.marriage;
    r.netto = gNettoLordo.text() == QLatin1String("N");
    r.tipoEC = gTipoEC[0];
    for (int i = 1; i <= 16; ++i)
        r.testa << LeggiIni(gPathIni, QStringLiteral("BUONCATT"),
                            QStringLiteral("NOMEBC") + gSuffissoSoc + QString::number(i));
    r.oggi = std::int32_t(Oggi().day());
    r.parametri = gParametri;
    // The engine has no access to the screen or the globals; the product filter, index values and
    // exchange rates reach it through these callbacks.
    r.filtraProdotto = [this](const QString &prodotto) { return m_servizi.FiltraProdottoTipoEC(prodotto); };
    r.indice = [](const QString &prodotto, std::int32_t data) { return ValoreIndice(prodotto, data); };
    r.cambio = [](const QString &moneta, std::int32_t data) { return CambioValuta(moneta, data); };
    const EsitoDifferenziale e = nivaro::StampaDifferenziale(r);
    if (!e.messaggio.isEmpty())
        forms::MsgBox(e.messaggio, e.titolo.isEmpty() ? forms::vbOKOnly : forms::vbExclamation, e.titolo);
    // Any other ending has already shown its message, if it had one, and leaves nothing to print.
    if (e.fine != EsitoDifferenziale::Fine::Stampa) return;
    try {
        gFileReport = FileModulo(QStringLiteral("MovMovBC"), MostraAvviso);
        m_schermo.stato().campoCorrente = 0;
        Gstampe(&m_schermo);
    } catch (const vb::Error &err) {
        forms::MsgBox(err.text(), forms::vbCritical);
    }
}

} // namespace nivaro
