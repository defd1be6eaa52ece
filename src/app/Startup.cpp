#include "app/Startup.h"

#include "app/ImpostazioniAvvio.h"
#include "app/Servizi.h"
#include "app/frmNivaro.h"
#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/Processo.h"
#include "data/GlobaliDati.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"
#include "ui/ChiudiProgramma.h"
#include "ui/GlobaliSchermo.h"
#include "ui/InfVelta.h"
#include "ui/Posizionamento.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"
#include "ui/SegniCartelleDocumenti.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <exception>

namespace nivaro
{

namespace
{

// A setting that holds a byte: anything else (blank, text, out of range) reads 0.
std::uint8_t byteIni(const QString &sezione, const QString &chiave)
{
    std::uint8_t valore = 0;
    vb::ResumeNext([&] {
        const double v = NumeroIni(LeggiIni(gPathIni, sezione, chiave));
        if (v >= 0 && v < 255.5) valore = static_cast<std::uint8_t>(v + 0.5);
    });
    return valore;
}

} // namespace

Startup::Startup(std::int16_t schermoIniziale, bool avvioFallito, const QString &rigaComando, QWidget *parent)
    : QMainWindow(parent), mRigaComando(rigaComando), mSchermoIniziale(schermoIniziale),
      mAvvioFallito(avvioFallito)
{
    setObjectName(QStringLiteral("Startup"));
    ImpostaFinestraPrincipale(this);

    auto *centro = new QWidget(this);
    auto *colonna = new QVBoxLayout(centro);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(0);
    m_area = new QMdiArea(centro);
    m_area->setBackground(QColor(0x40, 0x40, 0x40));
    colonna->addWidget(m_area, 1);
    Picture1 = new QWidget(centro);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto *riga = new QVBoxLayout(Picture1);
    aspetta = new QLabel(Picture1);
    aspetta->setObjectName(QStringLiteral("aspetta"));
    riga->addWidget(aspetta);
    Picture1->hide();
    colonna->addWidget(Picture1);
    setCentralWidget(centro);

    QMenuBar *barra = menuBar();
    Mu_end = barra->addAction(QStringLiteral("&Uscita"));
    Mu_end->setObjectName(QStringLiteral("Mu_end"));
    connect(Mu_end, &QAction::triggered, this, &Startup::Mu_end_Click);

    Mu_Base = barra->addMenu(QStringLiteral("&Funzioni"));
    Mu_Base->setObjectName(QStringLiteral("Mu_Base"));
    const QString voci[] = {QStringLiteral("&Controllo"), QStringLiteral("&Situazione Cliente"),
                            QStringLiteral("Imposta &Performance"),
                            QStringLiteral("Imposta &Automaticamente"), QStringLiteral("Imposta &Cliente")};
    for (int i = 0; i < 5; ++i) {
        Mu_PersPort[i] = Mu_Base->addAction(voci[i]);
        Mu_PersPort[i]->setObjectName(QStringLiteral("Mu_PersPort%1").arg(i));
        connect(Mu_PersPort[i], &QAction::triggered, this, [this, i] { Mu_PersPort_Click(i); });
    }

    Mu_tipo = barra->addMenu(QStringLiteral("&Tipo personalizz."));
    Mu_tipo->setObjectName(QStringLiteral("Mu_tipo"));
    Mu_Rend = Mu_tipo->addAction(QStringLiteral("&Rendimento"));
    Mu_Perf = Mu_tipo->addAction(QStringLiteral("&Performance"));
    Mu_Rend->setCheckable(true);
    Mu_Perf->setCheckable(true);
    connect(Mu_Rend, &QAction::triggered, this, &Startup::Mu_Rend_Click);
    connect(Mu_Perf, &QAction::triggered, this, &Startup::Mu_Perf_Click);

    // Activation counts only within the program: coming back from another program leaves the
    // window as the user left it. Another window of the program taking the focus first means the
    // next activation of this one is again from within.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState stato) {
        if (stato != Qt::ApplicationActive) m_daAltroProgramma = true;
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *finestra) {
        if (finestra && finestra != windowHandle()) m_daAltroProgramma = false;
    });

    Mu_help = barra->addMenu(QStringLiteral("&?..."));
    Mu_help->setObjectName(QStringLiteral("Mu_help"));
    Mu_hlpexe = Mu_help->addAction(QStringLiteral("&Su NIVAROPP"));
    Mu_newexe = Mu_help->addAction(QStringLiteral("&Verifica aggiornamenti"));
    connect(Mu_hlpexe, &QAction::triggered, this, &Startup::Mu_hlpexe_Click);
    connect(Mu_newexe, &QAction::triggered, this, [this] {
        if (m_datiAperti && Servizi().verificaAggiornamenti) Servizi().verificaAggiornamenti(this);
    });
}

Startup::~Startup()
{
    if (FinestraPrincipale() == this) ImpostaFinestraPrincipale(nullptr);
}

void Startup::MostraMenu(bool visibili)
{
    // A hidden entry of the menu bar keeps its access key, which then takes turns with the same
    // key of the start screen's own menus: hidden, the entries have none.
    const auto mostra = [visibili](QAction *voce, const QString &titolo) {
        voce->setText(visibili ? titolo : QString(titolo).remove(QLatin1Char('&')));
        voce->setVisible(visibili);
    };
    mostra(Mu_end, QStringLiteral("&Uscita"));
    mostra(Mu_Base->menuAction(), QStringLiteral("&Funzioni"));
    mostra(Mu_tipo->menuAction(), QStringLiteral("&Tipo personalizz."));
}

void Startup::ImpostaTwips(long left, long top, long width, long height)
{
    ImpostaGeometriaTwips(*this, {left, top, width, height});
}

bool Startup::CaricaFinestra()
{
    if (gDiagnostica)
        forms::MsgBox(QStringLiteral("non OK>") +
                      (mAvvioFallito ? QStringLiteral("True") : QStringLiteral("False")) +
                      QStringLiteral("< "));
    if (mAvvioFallito) {
        InfVelta maker(this);
        forms::ShowModal(maker);
        TerminaProcesso(0);
        return false;
    }
    QDir::setCurrent(shell::programFolder());

    BloccaDimensioni(true);
    // The load steps go on past a failure, as the start-up always did.
    vb::ResumeNext([&] {
        long larghezza = gLarghezzaMdi, altezza = gAltezzaMdi;
        if (mSchermoIniziale == 2) {
            larghezza = 9660;
            altezza = gAltezzaSchermo;
        } else if (mSchermoIniziale == 3) {
            larghezza = 7600;
            altezza = 3250;
        }
        long left = gLeftMdi;
        long top = gTopMdi;
        const QRect area = AreaDisponibileTwips(this);
        if (mSchermoIniziale > 4 && left == 0 && top == 0 && area.width() > larghezza) {
            // The menu with no place given: over the area the desktop leaves free, less a margin
            // for the window's frame, as a desktop program opens.
            constexpr long kCornice = 120, kTitolo = 600;
            left = area.left();
            top = area.top();
            larghezza = std::max(larghezza, long(area.width()) - 2 * kCornice);
            altezza = std::max(altezza, long(area.height()) - kTitolo);
        }
        if (mSchermoIniziale <= 4) {
            MostraMenu(false);
            if (left + larghezza > gLarghezzaSchermo) left = gLarghezzaSchermo - larghezza;
        }
        // Left and top come from the command line: whatever it says, the window stays where the
        // user can reach it.
        left = std::clamp<long>(left, area.left(),
                                std::max<long>(area.left(), area.left() + area.width() - larghezza));
        top = std::clamp<long>(top, area.top(),
                               std::max<long>(area.top(), area.top() + area.height() - altezza));
        ImpostaTwips(left, top, larghezza, altezza);
    });
    BloccaDimensioni(false);

    vb::ResumeNext([] { gUtenteWindows = vb::Left(shell::userName(), 5); });
    vb::ResumeNext(
        [] { gPosiz = vb::Trim(LeggiIni(gPathIni, QStringLiteral("BASE"), QStringLiteral("POSIZ"))); });
    vb::ResumeNext([] { LeggiPercorsiAvvio(); });
    bool operatoreValido = true;
    vb::ResumeNext([&] { operatoreValido = LeggiParametriAvvio(); });
    if (!operatoreValido) {
        // No file of another place is opened for an operator code that cannot name a folder.
        TerminaProcesso(0);
        return false;
    }
    setWindowTitle(QStringLiteral("(") + gOperatore + QStringLiteral(")"));

    ApplicaSfondo();
    ImpostaModo(byteIni(QStringLiteral("PARAMETRI"), QStringLiteral("personalizzazione")));

    const QString esponi = LeggiIni(gPathIni, QStringLiteral("SituazioneCliente"), QStringLiteral("ESPONI"));
    m_scriviEsponi = esponi.isEmpty();
    Mu_PersPort[1]->setVisible(esponi == QStringLiteral("SI"));

    gMostraChiusi = byteIni(QStringLiteral("PARAMETRI"), QStringLiteral("sXcChiusi"));
    return true;
}

bool Startup::CaricaDati()
{
    bool datiAperti = true;
    vb::ResumeNext([&] {
        if (Servizi().apriDataBase) datiAperti = Servizi().apriDataBase(aspetta);
    });
    if (!datiAperti) {
        // A refused start leaves no trace of its own in the shared folders.
        TogliCartelleAvvio();
        TerminaProcesso(0);
        return false;
    }
    // The documents folders are the book's by the marks it records: asked about once it is open.
    vb::ResumeNext([] { SegnaCartelleDocumenti(); });

    QApplication::processEvents();
    if (Servizi().apriMotoreStampa) {
        try {
            gRisultatoStampa = Servizi().apriMotoreStampa();
        } catch (const std::exception &) {
            forms::MsgBox(QStringLiteral("ERRORE NELLA GESTIONE STAMPE"));
        }
    }
    QApplication::processEvents();

    // The client list pop-up waits until the window is on screen: building it first would hold
    // the window back. A start screen, the only way to it, has it in any case.
    QTimer::singleShot(0, this, &Startup::CaricaListaClienti);
    // What the window's settings found to say or to write waits for the files, as it always did:
    // a start the files refuse leaves the INI file as it was.
    if (!m_sfondoNonApplicabile.isEmpty()) {
        gRisposta = static_cast<std::int16_t>(forms::MsgBox(
            m_sfondoNonApplicabile, forms::vbOKOnly, QStringLiteral("IMMAGINE DI SFONDO NON APPLICABILE")));
        m_sfondoNonApplicabile.clear();
        gImmagineSfondo.clear();
        ScriviIni(gPathIni, QStringLiteral("SFONDO"), QStringLiteral("image"), QString());
    }
    if (m_scriviEsponi) {
        ScriviIni(gPathIni, QStringLiteral("SituazioneCliente"), QStringLiteral("ESPONI"),
                  QStringLiteral("NO"));
        m_scriviEsponi = false;
    }
    m_datiAperti = true;
    // An activation that came while the files were opening is the first one: it opens the start
    // screen now, after the client list, as it would have from the event loop.
    if (m_attivazioneSospesa)
        QTimer::singleShot(0, this, [this] {
            m_attivazioneSospesa = false;
            m_attivata = true;
            Attivazione();
        });
    return true;
}

void Startup::CaricaListaClienti()
{
    // Loaded hidden, once its subsystem registers it.
    if (m_listaClienti || !Schermi().registrato(Schermo::ListaClienti)) return;
    m_listaClienti = Schermi().crea(Schermo::ListaClienti, this);
    m_listaClienti->hide();
}

void Startup::ApplicaSfondo()
{
    const QString colore = LeggiIni(gPathIni, QStringLiteral("SFONDO"), QStringLiteral("colore"));
    if (!colore.trimmed().isEmpty()) {
        bool ok = false;
        const qlonglong v = colore.trimmed().toLongLong(&ok);
        // A colour value is 0x00BBGGRR; anything else is left alone.
        if (ok && v >= 0 && v <= 0xFFFFFF) m_area->setBackground(ColoreVb(v));
    }

    gImmagineSfondo = LeggiIni(gPathIni, QStringLiteral("SFONDO"), QStringLiteral("image"));
    const QString percorso = shell::localPath(gImmagineSfondo);
    if (percorso.isEmpty() || !QFileInfo(percorso).isFile()) return;
    const QImage immagine(percorso);
    if (immagine.isNull()) {
        m_sfondoNonApplicabile = percorso;
        return;
    }
    m_area->setBackground(QBrush(QPixmap::fromImage(immagine)));
}

void Startup::ImpostaModo(std::uint8_t modo)
{
    gPersonalizzazione = modo;
    Mu_PersPort[2]->setText(modo ? QStringLiteral("Imposta &Rendimenti")
                                 : QStringLiteral("Imposta &Performance"));
    Mu_Perf->setChecked(modo == 0);
    Mu_Rend->setChecked(modo != 0);
}

void Startup::Mu_Perf_Click()
{
    ImpostaModo(0);
    ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("personalizzazione"),
              QStringLiteral("0"));
}

void Startup::Mu_Rend_Click()
{
    ImpostaModo(1);
    ScriviIni(gPathIni, QStringLiteral("PARAMETRI"), QStringLiteral("personalizzazione"),
              QStringLiteral("1"));
}

void Startup::Mu_end_Click()
{
    if (!m_datiAperti || !Schermata::lasciaModificheAperte()) return;
    ChiudiProgramma();
}

void Startup::Mu_hlpexe_Click()
{
    if (!m_datiAperti) return;
    frmNivaro box(this);
    forms::ShowModal(box);
}

Schermata *Startup::schermoAperto(int codice) const
{
    if (codice < 0 || codice > 4) return nullptr;
    return m_schermi[static_cast<size_t>(codice)].data();
}

void Startup::Mu_PersPort_Click(int indice)
{
    if (!m_datiAperti) return;
    CaricaListaClienti();
    // A minimised window comes back as it was before; a maximised one stays so, and its size is
    // left alone.
    if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
    const bool dimensiona = !isMaximized() && !isFullScreen();
    gCodCliente = 0;
    BloccaDimensioni(true);
    const Geometria g = GeometriaTwips(*this);
    // The sizes each screen asks for are a floor: a window the user or the window manager made
    // larger keeps its size.
    const auto almeno = [&](long left, long top, long larghezza, long altezza) {
        if (dimensiona)
            ImpostaTwips(left, top, std::max<long>(g.width, larghezza), std::max<long>(g.height, altezza));
    };
    switch (indice) {
    case 0:
    case 1:
        // The check brings its own menus: the main window's would take their access keys.
        MostraMenu(false);
        almeno(g.left, g.top, gLarghezzaMdi, gAltezzaMdi);
        break;
    case 2: {
        MostraMenu(false);
        // Down to the bottom of the screen, but not past the area the desktop leaves free: the
        // window's frame (its title bar) counts too, so the screen's buttons stay on the display.
        const QRect area = AreaDisponibileTwips(this);
        const long cornice =
            long(forms::pixelsToTwips(std::max(0, frameGeometry().height() - height()), this));
        almeno(g.left, g.top, 10460,
               std::min<long>(gAltezzaSchermo, area.y() + area.height()) - g.top - cornice);
        break;
    }
    case 3:
        MostraMenu(false);
        if (!gDiagnostica && dimensiona) CentraForm(*this);
        break;
    case 4: {
        long larghezza = gLarghezzaMdi;
        if (gPersonalizzazione == 0 && DisplayTwips(this).width() > 13000) larghezza = 13620;
        almeno(g.left, g.top, larghezza, gAltezzaMdi);
        break;
    }
    case 9:
        break;
    default:
        BloccaDimensioni(false);
        ChiudiProgramma();
        return;
    }
    if (indice >= 0 && indice <= 4) {
        QPointer<Schermata> &aperto = m_schermi[static_cast<size_t>(indice)];
        if (!aperto) {
            aperto = Schermi().crea(*SchermoIniziale(indice));
            aperto->setAttribute(Qt::WA_DeleteOnClose);
            const bool senzaCliente = gCodCliente < 1;
            connect(aperto.data(), &QDialog::finished, this,
                    [this, indice, senzaCliente] { SchermoInizialeChiuso(indice, senzaCliente); });
            m_area->addSubWindow(aperto);
        }
        if (aperto) {
            aperto->show();
            if (auto *sub = qobject_cast<QMdiSubWindow *>(aperto->parentWidget()))
                m_area->setActiveSubWindow(sub);
        }
    }
    BloccaDimensioni(false);
}

void Startup::Attivazione()
{
    gProvenienza = 70;
    // The shared group-colour recordset counts as closed again.
    gApertoColoriGrp = false;
    if (gCodCliente == 0) Mu_PersPort_Click(mSchermoIniziale);
}

void Startup::SchermoInizialeChiuso(int codice, bool senzaCliente)
{
    if (codice >= 1 && codice <= 3) MostraMenu(true);
    if (codice != 4 || gCodClienteCmd > 0 || senzaCliente) {
        // The end asks about the typed work of every screen still open; kept, the program goes on
        // with the main window's menus.
        if (!Schermata::lasciaModificheAperte()) {
            MostraMenu(true);
            return;
        }
        ChiudiProgramma();
    }
}

bool Startup::event(QEvent *evento)
{
    const bool r = QMainWindow::event(evento);
    if (evento->type() == QEvent::WindowActivate && !m_datiAperti) {
        m_attivazioneSospesa = true;
    } else if (evento->type() == QEvent::WindowActivate) {
        // The first activation always opens the start screen, whatever happened before it; one
        // that only brings the window back from a box re-runs nothing.
        const bool dopoBox = forms::activationFollowsBox(this);
        const bool saltare = (m_daAltroProgramma || dopoBox) && m_attivata;
        m_daAltroProgramma = false;
        if (!saltare) {
            m_attivata = true;
            Attivazione();
        }
    }
    return r;
}

void Startup::BloccaDimensioni(bool blocca)
{
    // While the start-up sizes the window the minimum is lifted; afterwards the window never goes
    // below 9000 by 5000 twips.
    mBloccaDimensioni = blocca;
    if (blocca)
        setMinimumSize(0, 0);
    else
        setMinimumSize(forms::twipsToPixels(9000, this), forms::twipsToPixels(5000, this));
}

void Startup::closeEvent(QCloseEvent *evento)
{
    // While the files open the program cannot end in order: the window stays.
    if (!m_datiAperti) {
        evento->ignore();
        return;
    }
    // Every open screen holding work is asked about once, before any closes: kept, nothing closes
    // and the program goes on. Then the open start screen closes; its closing ends the program in
    // order.
    if (!Schermata::lasciaModificheAperte()) {
        evento->ignore();
        return;
    }
    m_area->closeAllSubWindows();
    if (!m_area->subWindowList().isEmpty()) {
        evento->ignore();
        return;
    }
    evento->accept();
}

} // namespace nivaro
