/*
 * Builds the maker box and runs its two links and its system-information button. The links are
 * plain labels: the constructor installs the box itself as event filter on them and on the group
 * around them, and eventFilter turns mouse moves into highlighting and presses into opened
 * addresses. The button depends on a program path read from the INI file, once to decide whether
 * it shows and again at each click.
 */
#include "ui/InfVelta.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/shell/Launcher.h"
#include "platform/shell/System.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace nivaro
{

QString InfVelta::IndirizzoMail()
{
    return QStringLiteral("info@velta.example");
}

QString InfVelta::IndirizzoSito()
{
    return QStringLiteral("https://www.velta.example");
}

QString InfVelta::ProgrammaInfoSistema()
{
    // Trimming makes an entry of blanks count as none, which keeps the button hidden.
    return shell::localPath(
        LeggiIni(gPathIni, QStringLiteral("APPLICATIVI"), QStringLiteral("InfoSistema")).trimmed());
}

InfVelta::InfVelta(QWidget *parent) : Schermata(QStringLiteral("InfVelta"), parent)
{
    setWindowTitle(QStringLiteral("Informazioni sul produttore del SoftWare"));
    impostaBordoSchermata(Bordo::Singolo);
    impostaPiazzamento(Piazzamento::Centrata);

    auto *colonna = new QVBoxLayout(this);
    auto *contatti = new QGroupBox(this);
    auto *c = new QVBoxLayout(contatti);
    Lb_dati = new QLabel(QStringLiteral("Velta Software\nVia dell'Esempio 1\n00000 Città\nTel. 000 0000000"),
                         contatti);
    lbMail = new QLabel(IndirizzoMail(), contatti);
    lbSito = new QLabel(IndirizzoSito(), contatti);
    for (QLabel *l : {lbMail, lbSito}) {
        // Without tracking, Qt reports moves only while a mouse button is held, and the links
        // would not light up under a passing pointer.
        l->setMouseTracking(true);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
    }
    contatti->setMouseTracking(true);
    // The group is watched too: a move over the space around the labels is what turns a lit link
    // plain again.
    contatti->installEventFilter(this);
    c->addWidget(Lb_dati);
    c->addWidget(lbMail);
    c->addWidget(lbSito);
    colonna->addWidget(contatti);

    Lb_cr = new QLabel(QStringLiteral("Questo programma è protetto dalle leggi sul diritto d'autore. "
                                      "Ne è vietata la riproduzione o distribuzione non autorizzata."),
                       this);
    Lb_cr->setWordWrap(true);
    QFont piccolo = Lb_cr->font();
    piccolo.setPointSize(7);
    Lb_cr->setFont(piccolo);
    colonna->addWidget(Lb_cr);

    auto *riga = new QHBoxLayout;
    cmdInfoSys = new QPushButton(QStringLiteral("? &Sistema"), this);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    riga->addWidget(cmdInfoSys);
    riga->addStretch(1);
    riga->addWidget(Command1);
    colonna->addLayout(riga);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdInfoSys, &QPushButton::clicked, this, &InfVelta::cmdInfoSys_Click);
    cmdInfoSys->setVisible(!ProgrammaInfoSistema().isEmpty());
    setMouseTracking(true);
}

void InfVelta::cmdInfoSys_Click()
{
    const QString programma = ProgrammaInfoSistema();
    if (programma.isEmpty()) return;
    // gParametro is shared by the whole process: it stays 0 when the program starts and becomes 1
    // when the launcher returns 0, just before the message.
    gParametro = 0;
    if (shell::launcher().start(programma, {}) == 0) {
        gParametro = 1;
        forms::MsgBox(programma + QStringLiteral("  NON TROVATO"));
    }
}

void InfVelta::evidenzia(QLabel *etichetta, bool acceso)
{
    QFont f = etichetta->font();
    f.setUnderline(acceso);
    f.setBold(acceso);
    etichetta->setFont(f);
}

bool InfVelta::eventFilter(QObject *oggetto, QEvent *evento)
{
    auto *etichetta = qobject_cast<QLabel *>(oggetto);
    const bool link = etichetta && (etichetta == lbMail || etichetta == lbSito);
    if (evento->type() == QEvent::MouseMove &&
        (link || oggetto == Lb_cr || oggetto == Lb_dati || qobject_cast<QGroupBox *>(oggetto))) {
        bool dentro = false;
        if (link) {
            // Only well inside the label: near its edges the link goes plain again.
            const QPoint p = static_cast<QMouseEvent *>(evento)->position().toPoint();
            // At 96 dpi 30 twips are 2 pixels, so the margin is thin; the right edge gets the
            // wider one of 50 twips.
            const int m30 = forms::twipsToPixels(30, etichetta), m50 = forms::twipsToPixels(50, etichetta);
            dentro = p.x() > m30 && p.y() > m30 && p.y() < etichetta->height() - m30 &&
                     p.x() < etichetta->width() - m50;
        }
        // Both labels are set on every move, so at most one is lit: entering one link clears the
        // other, and a move outside both clears the two.
        evidenzia(lbMail, dentro && etichetta == lbMail);
        evidenzia(lbSito, dentro && etichetta == lbSito);
    } else if (evento->type() == QEvent::MouseButtonPress && link) {
        // Only web and mail addresses reach the desktop opener.
        const QUrl url =
            etichetta == lbMail ? QUrl(QStringLiteral("mailto:") + lbMail->text()) : QUrl(lbSito->text());
        shell::launcher().openUrl(url);
        // The press ends here and the label never receives it; highlighting moves fall through to
        // the base class instead.
        return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}

} // namespace nivaro
