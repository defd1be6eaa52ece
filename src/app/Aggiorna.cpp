/*
 * Shows whether a newer version of the program exists and lets the user open its page, download
 * single entries or start the updater. The dialog is built with all its panels, then carica runs
 * the check, keeps the outcome in m_esito and shows the panel that fits it. The site button and
 * the entry labels read m_esito, so carica has to run before the dialog is shown, as
 * VerificaAggiornamenti does. Starting the updater goes through a fixed order: open work, file in
 * place, hash, launch, end of the program.
 */
#include "app/Aggiorna.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "common/Versione.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Hourglass.h"
#include "platform/shell/Launcher.h"
#include "platform/shell/System.h"
#include "ui/ChiudiProgramma.h"
#include "ui/ProgrammiEsterni.h"
#include "ui/Schermata.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace nivaro
{

namespace
{

const QColor kBluScuro(0, 0, 128);
const QColor kRosso(255, 0, 0);

QPushButton *BottoneUscita(QWidget *pannello, QDialog *finestra)
{
    auto *b = new QPushButton(QStringLiteral("&USCITA"), pannello);
    // Without this, Enter pressed in the dialog could trigger the button, as push buttons in a
    // QDialog are auto-default.
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, finestra, &QDialog::accept);
    return b;
}

void Colora(QLabel *etichetta, const QColor &colore)
{
    // The palette is copied, changed and set back, because the label's own one cannot be edited in
    // place.
    QPalette p = etichetta->palette();
    p.setColor(QPalette::WindowText, colore);
    etichetta->setPalette(p);
}

} // namespace

// Gathers what the dialog takes from globals, settings and system, so that the dialog itself works
// from the options alone and can be given others.
Aggiorna::Opzioni Aggiorna::OpzioniPredefinite()
{
    Opzioni o;
    o.dati.nomeFile = shell::programName();
    o.dati.versione = NumeroVersione(kVersioneMaggiore, kVersioneMinore, kVersioneRevisione);
    o.dati.server = QString::fromLatin1(kServerAggiornamenti);
    o.dati.serverIni = LeggiIni(gPathIni, QStringLiteral("AGGIORNA"), QStringLiteral("VELTA"));
    o.dati.percorsoIni = LeggiIni(gPathIni, QStringLiteral("AGGIORNA"), QStringLiteral("AGGIORNAMENTI"));
    o.dati.operatore = gOperatore;
    // The setting is read when the function is called with a key, not while the options are built.
    o.dati.valoreNovita = [](const QString &chiave) {
        return LeggiIni(gPathIni, QStringLiteral("AGGIORNAMENTI"), chiave);
    };
    o.impronta = LeggiIni(gPathIni, QStringLiteral("AGGIORNA"), QStringLiteral("SHA256"));
    // The timeout is copied at this point: a later change to attesaMs reaches the updater's
    // download but not this reader.
    o.leggi = [attesa = o.attesaMs](const QUrl &indirizzo) { return LeggiPaginaWeb(indirizzo, attesa); };
    o.cartellaProgramma = shell::programFolder();
    o.fineProgramma = [] { ChiudiProgramma(); };
    return o;
}

// Builds every widget once; which of them are seen is left to carica. The options are moved into
// the member, so the body must use m_opzioni and not the emptied parameter.
Aggiorna::Aggiorna(Opzioni opzioni, QWidget *parent) : QDialog(parent), m_opzioni(std::move(opzioni))
{
    setObjectName(QStringLiteral("Aggiorna"));
    setWindowTitle(QStringLiteral("NUOVA VERSIONE"));
    // This form of the name is both the heading and the argument handed to the updater.
    m_nome = m_opzioni.dati.nomeFile.trimmed().toUpper();
    auto *principale = new QVBoxLayout(this);

    m_exe = new QLabel(this);
    m_exe->setObjectName(QStringLiteral("lbExe"));
    QFont grande = m_exe->font();
    grande.setBold(true);
    grande.setPointSizeF(grande.pointSizeF() * 1.5);
    m_exe->setFont(grande);
    m_exe->setAlignment(Qt::AlignCenter);
    principale->addWidget(m_exe);
    const QString descrizioni[2] = {QStringLiteral("      Versione attuale in uso:"),
                                    QStringLiteral("      Versione aggiornata     :")};
    for (int i = 0; i < 2; ++i) {
        auto *riga = new QHBoxLayout;
        auto *descr = new QLabel(descrizioni[i], this);
        descr->setObjectName(QStringLiteral("lbDescr_%1").arg(i));
        m_versione[i] = new QLabel(this);
        m_versione[i]->setObjectName(QStringLiteral("lbVersion_%1").arg(i));
        riga->addWidget(descr);
        riga->addWidget(m_versione[i], 1);
        principale->addLayout(riga);
    }

    // Panel 0 is for a newer version, 1 for an up-to-date program, 2 for a failed check, and 3 is
    // the list of entries.
    for (int i = 0; i < 4; ++i) {
        m_pannello[i] = new QFrame(this);
        m_pannello[i]->setObjectName(QStringLiteral("Picture1_%1").arg(i));
        m_pannello[i]->installEventFilter(this);
    }
    // Newer version, with the list panel inside.
    {
        auto *l = new QVBoxLayout(m_pannello[0]);
        l->addWidget(new QLabel(QStringLiteral(" Esiste una nuova versione del programma"), m_pannello[0]));
        auto *lista = new QVBoxLayout(m_pannello[3]);
        // As a child of panel 0, the list disappears whenever that panel is hidden.
        m_pannello[3]->setParent(m_pannello[0]);
        auto *titolo = new QLabel(QStringLiteral("Elenco aggiornamenti disponibili"), m_pannello[3]);
        // The title and the buttons are watched too: moving from an entry to a sibling sends no
        // new Enter to the panel around them, and the entry would stay red.
        titolo->installEventFilter(this);
        lista->addWidget(titolo);
        // The labels are made in advance and hidden. carica fills them by position, so the entries
        // found must not outnumber them. Names count from 1 and m_voci from 0: lbAgg_1 is
        // m_voci[0].
        for (int i = 1; i <= kMaxVociAggiornamento; ++i) {
            auto *voce = new QLabel(m_pannello[3]);
            voce->setObjectName(QStringLiteral("lbAgg_%1").arg(i));
            voce->setVisible(false);
            voce->setCursor(Qt::PointingHandCursor);
            voce->installEventFilter(this);
            Colora(voce, kBluScuro);
            lista->addWidget(voce);
            m_voci.push_back(voce);
        }
        m_aggiorna = new QPushButton(QStringLiteral("&AGGIORNA"), m_pannello[3]);
        m_aggiorna->setObjectName(QStringLiteral("cmdAggiorna_1"));
        m_aggiorna->setAutoDefault(false);
        lista->addWidget(m_aggiorna, 0, Qt::AlignRight);
        l->addWidget(m_pannello[3]);
        auto *bottoni = new QHBoxLayout;
        m_sito = new QPushButton(QStringLiteral("&VAI AL SITO"), m_pannello[0]);
        m_sito->setObjectName(QStringLiteral("cmdAggiorna_0"));
        m_sito->setAutoDefault(false);
        m_sito->installEventFilter(this);
        m_aggiorna->installEventFilter(this);
        bottoni->addWidget(m_sito);
        bottoni->addStretch(1);
        bottoni->addWidget(BottoneUscita(m_pannello[0], this));
        l->addLayout(bottoni);
        connect(m_sito, &QPushButton::clicked, this, &Aggiorna::vaiAlSito);
        connect(m_aggiorna, &QPushButton::clicked, this, &Aggiorna::aggiorna);
    }
    {
        auto *l = new QVBoxLayout(m_pannello[1]);
        l->addWidget(new QLabel(QStringLiteral("La versione in uso è la più aggiornata"), m_pannello[1]));
        l->addWidget(BottoneUscita(m_pannello[1], this), 0, Qt::AlignRight);
    }
    {
        auto *l = new QVBoxLayout(m_pannello[2]);
        l->addWidget(new QLabel(QStringLiteral("Impossibile verificare nuovi aggiornamenti"), m_pannello[2]));
        m_messErr = new QLabel(m_pannello[2]);
        m_messErr->setObjectName(QStringLiteral("lbMessErr"));
        m_messErr->setWordWrap(true);
        l->addWidget(m_messErr);
        l->addWidget(BottoneUscita(m_pannello[2], this), 0, Qt::AlignRight);
    }
    // Panel 3 is left out because it already sits in the layout of panel 0.
    for (int i : {0, 1, 2})
        principale->addWidget(m_pannello[i]);
}

// Runs the check and lays the window out for its outcome. Everything that depends on the outcome
// is hidden first, so a repeated call shows nothing left from the one before.
void Aggiorna::carica()
{
    m_exe->setText(m_nome);
    forms::Hourglass clessidra;
    for (QFrame *p : m_pannello)
        p->setVisible(false);
    for (QLabel *v : m_voci)
        v->setVisible(false);
    m_aggiorna->setVisible(false);

    m_esito = VerificaVersione(m_opzioni.dati, m_opzioni.leggi);
    m_versione[0]->setText(m_esito.versioneAttuale);
    m_versione[1]->setText(m_esito.versioneNuova);
    switch (m_esito.stato) {
    case EsitoVerifica::Stato::Errore:
        setWindowTitle(QStringLiteral(" ERRORE IN CONNESSIONE"));
        m_messErr->setText(m_esito.errore);
        m_pannello[2]->setVisible(true);
        break;
    case EsitoVerifica::Stato::Aggiornato:
        setWindowTitle(QStringLiteral(" IL PROGRAMMA E' AGGIORNATO"));
        m_pannello[1]->setVisible(true);
        break;
    case EsitoVerifica::Stato::Nuovo:
        setWindowTitle(QStringLiteral(" DISPONIBILE NUOVO AGGIORNAMENTO"));
        for (size_t i = 0; i < m_esito.voci.size(); ++i) {
            m_voci[i]->setText(m_esito.voci[i].testo);
            m_voci[i]->setVisible(true);
        }
        // A newer version without entries hides the list and the update button with it, leaving
        // only the site and exit buttons.
        m_aggiorna->setVisible(!m_esito.voci.empty());
        m_pannello[3]->setVisible(!m_esito.voci.empty());
        m_pannello[0]->setVisible(true);
        break;
    }
    clessidra.release();
    // The size depends on the panels now visible, so it is adjusted before centring. On a free
    // area of 1920 by 1080 starting at 0,0, a 400 by 200 dialog goes to 959 - 199 = 760 and 539 -
    // 99 = 440.
    adjustSize();
    const QRect schermo = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    move(schermo.center() - rect().center());
}

void Aggiorna::vaiAlSito()
{
    // Scheme and slash are added here, so the server is a bare host and the page has no leading
    // slash.
    shell::launcher().openUrl(
        QUrl(QStringLiteral("http://") + m_opzioni.dati.server + QLatin1Char('/') + m_esito.pagina));
}

void Aggiorna::aggiorna()
{
    // The update ends the program: the typed work of every open screen is asked about first.
    if (!Schermata::lasciaModificheAperte()) return;
    // The two parts are joined with nothing between them, so the folder must end with its
    // separator.
    const QString file = m_opzioni.cartellaProgramma + QString::fromLatin1(kFileAggiornatore);
    // A file already in the folder is not downloaded again; it goes straight to the hash check.
    if (!QFile::exists(file)) {
        const QUrl indirizzo(m_opzioni.schemaScaricamento + QStringLiteral("://") + m_opzioni.dati.server +
                             QStringLiteral("/Programmi/") + QString::fromLatin1(kFileAggiornatore));
        if (!ScaricaUrl(indirizzo, file, m_opzioni.attesaMs, m_opzioni.soloHttps)) {
            // The browser offers the download instead; the program ends as after an update.
            shell::launcher().openUrl(indirizzo);
            if (m_opzioni.fineProgramma) m_opzioni.fineProgramma();
            return;
        }
    }
    // Whether just downloaded or found in place, the updater runs only when it is the file the
    // configuration names.
    if (!ImprontaCorrisponde(file, m_opzioni.impronta)) {
        // Tells a missing setting from a file that differs, since the first is cured in the
        // configuration and the second in the folder.
        const QString motivo =
            m_opzioni.impronta.trimmed().isEmpty()
                ? QStringLiteral("NESSUNA IMPRONTA SHA-256 CONFIGURATA (SEZIONE AGGIORNA, CHIAVE SHA256)")
                : QStringLiteral("IL FILE NON CORRISPONDE ALL'IMPRONTA SHA-256 CONFIGURATA");
        forms::MsgBox(QStringLiteral("AGGIORNAMENTO NON AVVIATO:\n") + motivo +
                          QStringLiteral("\n\nIl file si trova in:\n") + file,
                      forms::vbExclamation + forms::vbOKOnly, QStringLiteral("NUOVA VERSIONE"));
        // The program goes on running and the file stays where the message says it is.
        return;
    }
    // Adds the execute bits to the permissions already there, as a downloaded file may lack them.
    // It comes after the hash check, so a refused file does not receive them.
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    // The path hashed is the path started, taken as it is: no rewriting of separators between.
    if (shell::launcher().start(file, {m_nome}) == 0)
        MostraErroreShell(kShellFormatoErrato, file, m_nome, QString());
    // With no function set, the method just returns and the dialog stays open.
    if (m_opzioni.fineProgramma) m_opzioni.fineProgramma();
}

void Aggiorna::scaricaVoce(int indice)
{
    // Positions count from 1 as in the label names, so 3 reads voci[2]. The limit is the number of
    // entries found, not the number of labels.
    if (indice < 1 || indice > static_cast<int>(m_esito.voci.size())) return;
    coloraVoci(0);
    ScaricaFile(m_esito.voci[indice - 1].indirizzo);
}

// Repaints all the labels, so at most one is red. Position 0 matches none and turns them all blue.
void Aggiorna::coloraVoci(int rossa)
{
    for (size_t i = 0; i < m_voci.size(); ++i)
        Colora(m_voci[i], static_cast<int>(i) + 1 == rossa ? kRosso : kBluScuro);
}

void Aggiorna::keyPressEvent(QKeyEvent *evento)
{
    if (evento->key() == Qt::Key_F2) {
        accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Handles the mouse for the watched widgets: an entry turns red under the pointer and downloads on
// a double click, while entering any other watched widget clears the red. Events are passed on to
// the base filter and not swallowed, so the buttons still receive their clicks.
bool Aggiorna::eventFilter(QObject *oggetto, QEvent *evento)
{
    const auto voce = std::find(m_voci.begin(), m_voci.end(), oggetto);
    if (voce != m_voci.end()) {
        const int indice = static_cast<int>(voce - m_voci.begin()) + 1;
        if (evento->type() == QEvent::Enter || evento->type() == QEvent::MouseMove) coloraVoci(indice);
        if (evento->type() == QEvent::MouseButtonDblClick) scaricaVoce(indice);
    } else if (evento->type() == QEvent::Enter) {
        coloraVoci(0);
    }
    return QDialog::eventFilter(oggetto, evento);
}

void ScaricaFile(const QString &indirizzo)
{
    if (indirizzo.trimmed().isEmpty()) return;
    if (!indirizzo.startsWith(QLatin1String("http://"))) {
        forms::MsgBox(QStringLiteral("indirizzo errato"));
        return;
    }
    shell::launcher().openUrl(QUrl(indirizzo));
}

void VerificaAggiornamenti(QWidget *da)
{
    // There may be no window at all; the title steps are then skipped and the dialog opens without
    // a parent.
    QWidget *attiva = da ? da->window() : QApplication::activeWindow();
    const QString titolo = attiva ? attiva->windowTitle() : QString();
    if (attiva)
        attiva->setWindowTitle(QStringLiteral("Ricerca aggiornamenti di  '") +
                               shell::programName().trimmed().toUpper() + QStringLiteral("'  in corso ..."));
    {
        Aggiorna finestra(Aggiorna::OpzioniPredefinite(), attiva);
        // The check runs before the dialog appears, while the changed title of the calling window
        // tells the user what is going on.
        finestra.carica();
        forms::ShowModal(finestra);
    }
    // The inner block has destroyed the dialog by now, and the saved title goes back whatever the
    // user chose.
    if (attiva) attiva->setWindowTitle(titolo);
}

} // namespace nivaro
