// The export panel of GesIndici, the price history and the start of the statistics program.
#include "products/GesIndici.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "products/PannelloStoria.h"
#include "products/StatisticheProdotto.h"
#include "products/engine/EsportaIndici.h"
#include "products/engine/Statistiche.h"
#include "ui/Avvisi.h"
#include "ui/Clessidra.h"
#include "ui/Periodi.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

namespace nivaro
{

namespace
{

const QString kSezione = QStringLiteral("PARAMETRI");
const QString kChiaveCartella = QStringLiteral("EXPINDICIPATH");
const QString kChiaveNome = QStringLiteral("EXPINDICIFILE");

// Both slash styles are cut, however many trail, so "/dati//" becomes "/dati". The size test stops
// at one character, which keeps a bare "/" usable as the root folder.
QString senzaSeparatoreFinale(QString cartella)
{
    while (cartella.size() > 1 &&
           (cartella.endsWith(QLatin1Char('/')) || cartella.endsWith(QLatin1Char('\\'))))
        cartella.chop(1);
    return cartella;
}

} // namespace

// Folder and name come from the INI file and fall back separately, so a stored folder can go with
// the default name. The console stays disabled while the panel is open; chiudiEsportazione or a
// press on the grid enables it again.
void GesIndici::apriEsportazione()
{
    pctConsole->setEnabled(false);
    m_cartellaEsportazione = LeggiIni(gPathIniSvr, kSezione, kChiaveCartella).trimmed();
    if (m_cartellaEsportazione.isEmpty()) m_cartellaEsportazione = gPathBase.trimmed();
    m_cartellaEsportazione = senzaSeparatoreFinale(m_cartellaEsportazione);
    m_nomeEsportazione = LeggiIni(gPathIniSvr, kSezione, kChiaveNome).trimmed();
    if (m_nomeEsportazione.isEmpty()) m_nomeEsportazione = QStringLiteral("ExpIndici");
    // The label is more than a display: esporta takes the target path from its text. With folder
    // "/dati" and no stored name it reads "/dati/ExpIndici.csv".
    lbFilExp->setText(m_cartellaEsportazione + QLatin1Char('/') + m_nomeEsportazione +
                      QStringLiteral(".csv"));
    pctExport->adjustSize();
    // The panel takes the grid's top left corner, hence the raise after the show, which puts it
    // above its siblings.
    pctExport->move(tdbgCambi->geometry().topLeft());
    pctExport->show();
    pctExport->raise();
    pctData->hide();
    Txt[4]->setFocus(Qt::OtherFocusReason);
}

void GesIndici::scegliFileEsportazione()
{
    QFileDialog dialogo(this, QStringLiteral("FILE CON GLI INDICI DA ESPORTARE"), m_cartellaEsportazione);
    dialogo.setObjectName(QStringLiteral("CommonDialog1"));
    // Open mode together with AnyFile accepts an existing file as well as a typed name that does
    // not exist yet.
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setDefaultSuffix(QStringLiteral("csv"));
    dialogo.setNameFilter(QStringLiteral("File di testo con separatore (*.csv *.CSV)"));
    dialogo.selectFile(m_nomeEsportazione + QStringLiteral(".csv"));
    if (forms::ShowModal(dialogo) == QDialog::Accepted && !dialogo.selectedFiles().isEmpty()) {
        const QFileInfo scelto(dialogo.selectedFiles().constFirst());
        lbFilExp->setText(scelto.absoluteFilePath());
        m_cartellaEsportazione = senzaSeparatoreFinale(scelto.absolutePath());
        // Without its extension, whatever its length: the next opening adds ".csv".
        m_nomeEsportazione = scelto.completeBaseName();
    }
    // These writes also run after a cancel. The members then still hold what apriEsportazione
    // loaded, so a default used there becomes the stored value.
    ScriviIni(gPathIniSvr, kSezione, kChiaveCartella, m_cartellaEsportazione);
    ScriviIni(gPathIniSvr, kSezione, kChiaveNome, m_nomeEsportazione);
}

void GesIndici::esporta()
{
    const long oggi = Oggi().day();
    // Reads three consecutive boxes from the given index: 4 covers Txt[4] to Txt[6], 7 covers
    // Txt[7] to Txt[9]. A triple that forms no day counts as today.
    const auto giorno = [this, oggi](int primo) {
        const std::optional<std::int32_t> g = GiornoDiTripla({Txt[std::size_t(primo)]->text().trimmed(),
                                                              Txt[std::size_t(primo + 1)]->text().trimmed(),
                                                              Txt[std::size_t(primo + 2)]->text().trimmed()});
        return g ? long(*g) : oggi;
    };
    const QString file = lbFilExp->text().trimmed();
    ClessidraOn();
    EsitoEsportaIndici esito;
    QString errore;
    // A thrown database error and one returned in the result both end in errore, so the hourglass
    // is switched off once, before any message appears.
    try {
        esito = EsportaIndici(gDbWork, giorno(4), giorno(7), Txt[10]->text(), file);
        errore = esito.errore;
    } catch (const vb::Error &e) {
        errore = e.text();
    }
    ClessidraOff();
    // At most one message is shown, and an error wins over the row count and over the characters
    // that could not be written.
    if (!errore.isEmpty())
        MostraAvviso({QStringLiteral("IMPOSSIBILE ESPORTARE GLI INDICI NEL FILE\n") + file +
                          QLatin1Char('\n') + errore,
                      vb::vbExclamation, TitoloErrore()});
    else if (esito.righe == 0)
        MostraAvviso({kNessunIndiceDaEsportare, vb::vbOKOnly, QString()});
    else if (esito.nonScrivibili > 0)
        MostraAvviso(AvvisoCaratteriNonScritti(file, esito.nonScrivibili));
    // The panel closes whatever the outcome, after a failed export too.
    chiudiEsportazione();
}

void GesIndici::chiudiEsportazione()
{
    pctExport->hide();
    pctConsole->setEnabled(true);
    // The date panel comes back only in the dated mode; in the other modes it stays hidden.
    pctData->setVisible(m_modo == kModoDatato);
}

void StatisticheProdotto(QWidget *schermo, const QString &codice)
{
    // The form's position is handed over in twips, converted from pixels and rounded to whole
    // numbers.
    const EsitoStatistiche esito = AvviaStatistiche(
        shell::programFolder(), gOperatore, long(qRound64(forms::pixelsToTwips(schermo->x(), schermo))),
        long(qRound64(forms::pixelsToTwips(schermo->y(), schermo))), codice);
    if (esito == EsitoStatistiche::Assente) MostraAvviso({kStatisticheAssenti, vb::vbOKOnly, QString()});
}

void GesIndici::statistiche()
{
    StatisticheProdotto(this, m_codiceCorrente);
}

void GesIndici::storia()
{
    // When the history panel does not open, nothing is disabled. Otherwise grigliaFuoco is what
    // enables the two panels again.
    if (!Picture2->apri(m_codiceCorrente, m_descrizioneCorrente)) return;
    pctData->setEnabled(false);
    pctConsole->setEnabled(false);
}

} // namespace nivaro
