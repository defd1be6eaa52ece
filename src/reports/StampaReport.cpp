/*
 * Finds a layout file, renders it over gDbWork into pages and sends them to the output asked for.
 * lancioStampa drives the job from the values its setters left: lookup, rendering, then
 * EmettiStampa. EmettiStampa lets report errors through; lancioStampa turns them into message
 * boxes, and a direct caller has to catch them itself.
 */
#include "reports/StampaReport.h"

#include "common/Formati.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "data/DataBase.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/report/Engine.h"
#include "platform/report/PreviewWindow.h"
#include "platform/report/Printers.h"
#include "platform/vb/Format.h"
#include "reports/engine/Anteprima.h"
#include "reports/engine/FileReport.h"
#include "ui/EntroArea.h"
#include "ui/GlobaliSchermo.h"
#include "ui/Posizionamento.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace nivaro
{

namespace
{

// The preview and the print dialog wait for the user: no wait cursor over them.
class CursoreNormale
{
  public:
    // Qt stacks override cursors, so the restore in the destructor brings back the one in force
    // before, also when an exception leaves the scope.
    CursoreNormale() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~CursoreNormale() { QGuiApplication::restoreOverrideCursor(); }
    CursoreNormale(const CursoreNormale &) = delete;
    CursoreNormale &operator=(const CursoreNormale &) = delete;
};

void mostraErrore(const QString &testo)
{
    forms::MsgBox(testo, forms::vbOKOnly | forms::vbExclamation);
}

// The preview's place from the print settings, over the screen's area the panel leaves free.
void piazzaAnteprima(QWidget &finestra)
{
    LeggiTaskbar(nullptr);
    const QRect display = DisplayTwips(nullptr);
    SchermoAnteprima s;
    s.larghezza = float(display.width());
    s.altezza = float(display.height());
    // One pixel in twips, the same for both axes; RettangoloAnteprima divides by it to return
    // pixels.
    s.twipsPixelX = s.twipsPixelY = float(forms::pixelsToTwips(1, nullptr));
    s.altezzaBarra = float(gAltezzaTaskbar);
    s.larghezzaBarra = float(gLarghezzaTaskbar);
    s.posizione = gPosTaskbar;
    const QRect r = RettangoloAnteprima(gPreview, s);
    QPoint origine;
    if (const QScreen *sc = QGuiApplication::primaryScreen()) origine = sc->geometry().topLeft();
    // A rectangle without a size leaves the window its own size.
    if (r.width() > 0 && r.height() > 0) finestra.resize(r.size());
    // The rectangle counts from the screen's corner, so the primary screen's own origin is added.
    finestra.move(origine + r.topLeft());
    // On a small screen, or with a window manager's frame round it, the rectangle runs off the
    // area: the preview scrolls inside the part that shows.
    EntroAreaLibera(finestra);
}

} // namespace

FileTrovato CercaLayoutReport(const QString &cartellaOperatore, const QString &cartellaComune,
                              const QString &file)
{
    // Folder and file are joined as they are, so a folder must end with its separator.
    if (!cartellaOperatore.isEmpty() && report::layoutExists(cartellaOperatore + file))
        return {cartellaOperatore + file, true};
    // The common path comes back even when no layout is there, which lets lancioStampa name it in
    // its message.
    return {cartellaComune + file, report::layoutExists(cartellaComune + file)};
}

QString StampanteProgramma()
{
    return report::printerOrDefault(
        LeggiIni(gPathIni, QStringLiteral("STAMPA"), QStringLiteral("STAMPANTE")));
}

void StampaReport::stCopie(const QString &copie)
{
    double n = 0;
    // Text that is no number goes on as 0, which the other overload turns into 1.
    if (!vb::TryCDbl(copie.trimmed(), n)) return stCopie(0);
    stCopie(int(std::lround(n)));
}

void StampaReport::stCopie(int copie)
{
    // Out of range means one copy, not the nearest limit: 300 gives 1, not 255.
    m_copie = copie >= 1 && copie <= 255 ? copie : 1;
}

bool EmettiStampa(const report::PageModel &pagine, const QString &tipo, int copie, const QString &titolo,
                  QWidget *parent)
{
    if (tipo == QLatin1String("D") || tipo == QLatin1String("P")) {
        const QString stampante = StampanteProgramma();
        if (tipo == QLatin1String("P")) {
            CursoreNormale cursore;
            // An empty result from the dialog becomes false; the other two outputs return true or
            // throw.
            return report::printService()
                .printWithDialog(pagine, stampante, copie, titolo, parent)
                .has_value();
        }
        // Only direct printing gets here: the dialog branch has already returned, and the preview
        // does without a printer.
        if (stampante.isEmpty()) throw report::Error(QStringLiteral("NESSUNA STAMPANTE INSTALLATA"));
        report::printService().print(pagine, stampante, copie);
        return true;
    }
    // The preview needs no printer; any kind that is not a printer's is shown.
    report::PreviewWindow anteprima(pagine, titolo, LivelloZoom(gZoom), parent);
    anteprima.setPrinter(StampanteProgramma(), copie);
    piazzaAnteprima(anteprima);
    // ShowModal returns once the window is closed, so printer, size and place are set before it,
    // and the window can live on the stack.
    CursoreNormale cursore;
    forms::ShowModal(anteprima);
    return true;
}

report::Options OpzioniStampa()
{
    const ImpostazioniValuta valuta = ValutaCorrente();
    report::Options o;
    o.amountMask = valuta.codBase == valuta.codEuro ? kFormatoImportoEuro : kFormatoImportoLire;
    return o;
}

void StampaReport::lancioStampa(QWidget *parent)
{
    const FileTrovato file = CercaLayoutReport(gPathReportOper, gPathReport, m_modulo);
    if (!file.esiste) {
        forms::MsgBox(QStringLiteral("GESTORE REPORT ") + file.percorso + QStringLiteral(" INESISTENTE"),
                      forms::vbOKOnly);
        return;
    }
    try {
        const report::PageModel pagine = report::renderReport(
            file.percorso, gDbWork, report::selectionFromFormula(m_formula), OpzioniStampa());
        // m_titolo serves kind "V" only. Another kind that is neither "D" nor "P" is still
        // previewed, but under the module name.
        EmettiStampa(pagine, m_tipo, m_copie, m_tipo == QLatin1String("V") ? m_titolo : m_modulo, parent);
    } catch (const report::Error &e) {
        mostraErrore(e.text());
    } catch (const dao::Error &e) {
        mostraErrore(e.text());
    }
}

} // namespace nivaro
