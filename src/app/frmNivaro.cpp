/*
 * Builds the program's about box and answers clicks on it. The constructor lays out the texts and
 * fills in the program path and version line; each showing then places the box relative to the
 * main window. Four labels act as buttons: their mouse events pass through the box's event filter,
 * which starts the update check from the path or version and opens the producer's box from the
 * logo or name. The update check is reached through the shared service set, so it follows whatever
 * step is installed there at the time of the click.
 */
#include "app/frmNivaro.h"

#include "app/Servizi.h"
#include "common/Versione.h"
#include "platform/forms/Dialogs.h"
#include "platform/shell/System.h"
#include "platform/vb/Format.h"
#include "ui/InfVelta.h"
#include "ui/Posizionamento.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivaro
{

QString TestoCopyright()
{
    return QStringLiteral("Copyright (C) Velta Software. Tutti i diritti riservati.");
}
QString DescrizioneProgramma()
{
    return QStringLiteral("NIVARO - Controllo e personalizzazione dei portafogli dei clienti");
}
QString CommentiProgramma()
{
    return QStringLiteral("Programma per il consulente finanziario");
}
QString NomeProduttore()
{
    return QStringLiteral("Velta Software");
}

// Minor and revision are padded to two digits and the major number is not: 3, 7 and 12 give
// "3.07.12". The date and time are inserted as received.
QString frmNivaro::RigaVersione(int maggiore, int minore, int revisione, const QString &data,
                                const QString &ora)
{
    return QStringLiteral("Versione:  ") + QString::number(maggiore) + QLatin1Char('.') +
           vb::Format(static_cast<double>(minore), QStringLiteral("00")) + QLatin1Char('.') +
           vb::Format(static_cast<double>(revisione), QStringLiteral("00")) + QStringLiteral("  del  ") +
           data + QStringLiteral("  ore  ") + ora;
}

namespace
{

// A QLabel has no clicked signal, so the filter object has to see its mouse events. The same label
// is returned so that creation and set-up fit in one expression.
QLabel *cliccabile(QLabel *l, QObject *filtro)
{
    l->setCursor(Qt::PointingHandCursor);
    l->installEventFilter(filtro);
    return l;
}

} // namespace

frmNivaro::frmNivaro(QWidget *parent) : Schermata(QStringLiteral("frmNivaro"), parent)
{
    setWindowTitle(QStringLiteral("NIVARO - CONTROLLO ATTIVITA' CLIENTI"));
    impostaBordoSchermata(Bordo::Dialogo);
    impostaPiazzamento(Piazzamento::Libera);

    auto *colonna = new QVBoxLayout(this);
    Copyright = new QLabel(TestoCopyright(), this);
    Copyright->setWordWrap(true);
    colonna->addWidget(Copyright);

    auto *programma = new QGroupBox(QStringLiteral("Programma"), this);
    auto *p = new QVBoxLayout(programma);
    Nome = cliccabile(new QLabel(programma), this);
    Versione = cliccabile(new QLabel(programma), this);
    p->addWidget(Nome);
    p->addWidget(Versione);
    colonna->addWidget(programma);

    auto *descrizione = new QGroupBox(QStringLiteral("Descrizione"), this);
    Descrizione = new QLabel(DescrizioneProgramma(), descrizione);
    Descrizione->setWordWrap(true);
    (new QVBoxLayout(descrizione))->addWidget(Descrizione);
    colonna->addWidget(descrizione);

    auto *commenti = new QGroupBox(QStringLiteral("Commenti"), this);
    Commenti = new QLabel(CommentiProgramma(), commenti);
    Commenti->setWordWrap(true);
    (new QVBoxLayout(commenti))->addWidget(Commenti);
    colonna->addWidget(commenti);

    auto *produttore = new QGroupBox(QStringLiteral("Produttore del SoftWare:"), this);
    auto *riga = new QHBoxLayout(produttore);
    Picture1 = cliccabile(new QLabel(QStringLiteral("V"), produttore), this);
    QFont logo = Picture1->font();
    logo.setPointSize(logo.pointSize() * 2);
    logo.setBold(true);
    Picture1->setFont(logo);
    Produttore = cliccabile(new QLabel(NomeProduttore() + QStringLiteral("    "), produttore), this);
    riga->addWidget(Picture1);
    riga->addWidget(Produttore, 1);
    colonna->addWidget(produttore);

    Command1 = new QPushButton(QStringLiteral("&USCITA"), this);
    colonna->addWidget(Command1, 0, Qt::AlignRight);
    impostaBottoneUscita(Command1);
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    const QString percorso = shell::programFolder() + shell::programName();
    Nome->setText(percorso.toLower());
    // The program file's last change: a rebuilt program shows when it was rebuilt.
    const DataOraFile file = UltimaModificaFile(QCoreApplication::applicationFilePath());
    // The numbers are constants built into the program, while date and time come from the
    // executable file on disk.
    Versione->setText(
        RigaVersione(kVersioneMaggiore, kVersioneMinore, kVersioneRevisione, file.data, file.ora));
}

// The offset is in twips from the main window's top left corner: with that at 1000, 2000 the box
// goes to 1165, 2330. Its own size is passed back unchanged. With no main window registered, the
// position is left alone here.
void frmNivaro::showEvent(QShowEvent *evento)
{
    if (QWidget *principale = FinestraPrincipale()) {
        const Geometria g = GeometriaTwips(*principale);
        ImpostaGeometriaTwips(
            *this, {g.left + 165, g.top + 330, GeometriaTwips(*this).width, GeometriaTwips(*this).height});
    }
    Schermata::showEvent(evento);
}

// Acts on the release of the left button only. Returning true stops the label from handling that
// release; everything else goes on to QDialog.
bool frmNivaro::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        if (oggetto == Nome || oggetto == Versione) {
            // An empty step is skipped, yet the click still counts as handled.
            if (Servizi().verificaAggiornamenti) Servizi().verificaAggiornamenti(this);
            return true;
        }
        if (oggetto == Picture1 || oggetto == Produttore) {
            InfVelta maker(this);
            forms::ShowModal(maker);
            return true;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

} // namespace nivaro
