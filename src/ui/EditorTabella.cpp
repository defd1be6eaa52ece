#include "ui/EditorTabella.h"

#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/UsoCodici.h"
#include "platform/dao/Error.h"
#include "platform/dao/Recordset.h"
#include "platform/shell/System.h"
#include "platform/vb/Error.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/Clessidra.h"
#include "ui/GlobaliSchermo.h"
#include "ui/TastiForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace nivaro
{

EditorTabella::EditorTabella(const QString &nome, QWidget *parent) : Schermata(nome, parent) {}

QString EditorTabella::TitoloDomanda(const QString &suffisso)
{
    return shell::programName().toUpper() + suffisso;
}

void EditorTabella::costruisciBase()
{
    Cod1 = new QLineEdit(this);
    Cod1->setObjectName(QStringLiteral("Cod1"));
    QFont grassetto = Cod1->font();
    grassetto.setBold(true);
    Cod1->setFont(grassetto);
    QPalette giallo = Cod1->palette();
    giallo.setColor(QPalette::Base, gColoreFocus);
    Cod1->setPalette(giallo);
    Cod1->installEventFilter(this);
    for (int i = 1; i <= 2; ++i) {
        Btxt[std::size_t(i)] = new QLineEdit(this);
        Btxt[std::size_t(i)]->setObjectName(QStringLiteral("Btxt%1").arg(i));
        Btxt[std::size_t(i)]->installEventFilter(this);
    }
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    for (int i = 1; i <= 2; ++i) {
        pannelli[std::size_t(i)] = new QLabel(this);
        StatusBar1->addWidget(pannelli[std::size_t(i)], i);
    }
    gParametro = 0;
    m_passo.CampoCorrente = -1;
}

void EditorTabella::registraBottone(QWidget *bottone)
{
    bottone->installEventFilter(this);
}

void EditorTabella::impostaTitoli(const QString &ricerca, const QString &inserimento,
                                  const QString &variazione)
{
    m_titoli[0] = ricerca;
    m_titoli[1] = inserimento;
    m_titoli[2] = variazione;
    setWindowTitle(m_titoli[int(m_stato)]);
}

void EditorTabella::impostaStato(Stato stato)
{
    m_stato = stato;
    setWindowTitle(m_titoli[int(stato)]);
    Cod1->setEnabled(stato == Stato::Codice);
}

void EditorTabella::mostraTotale(long long righe, bool ricerca)
{
    pannelli[1]->setText(ricerca ? QStringLiteral(" F4=Ricerca") : QString(11, QLatin1Char(' ')));
    pannelli[2]->setText(QStringLiteral(" Record totali=") + QString::number(righe));
}

EditorTabella::Decisione EditorTabella::DecidiCodice(dao::Recordset &rs, const QString &codice,
                                                     const QString &domanda, bool chiediSempre)
{
    const EsitoCodice esito = CercaCodiceOPrefisso(rs, codice);
    if (esito == EsitoCodice::Esatto) return Decisione::Mostra;
    if (esito == EsitoCodice::Assente && !chiediSempre) return Decisione::Inserisci;
    gRisposta = std::int16_t(MostraAvviso({domanda, vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2,
                                           TitoloDomanda(QStringLiteral(" -INSERIMENTO"))}));
    if (gRisposta == vb::vbYes) return Decisione::Inserisci;
    if (esito == EsitoCodice::Prefisso) {
        CercaCodiceOPrefisso(rs, codice); // back on the row the code begins
        return Decisione::Mostra;
    }
    return Decisione::Nessuna;
}

bool EditorTabella::EliminaCodice(dao::Recordset &rs, const QString &tabella, const QString &codice,
                                  const QString &domanda, const QString &usoPrima, const QString &usoDopo)
{
    const int sino = vb::vbQuestion + vb::vbYesNo + vb::vbDefaultButton2;
    const QString titolo = TitoloDomanda(QStringLiteral(" -ELIMINAZIONE"));
    gRisposta = std::int16_t(MostraAvviso({domanda, sino, titolo}));
    if (gRisposta != vb::vbYes) return false;
    long long usi = 0;
    vb::ResumeNext([&] { usi = RigheConCodice(gDbDati, tabella, codice); });
    if (usi > 0) {
        gRisposta = std::int16_t(MostraAvviso({usoPrima + QString::number(usi) + usoDopo, sino, titolo}));
        if (gRisposta != vb::vbYes) return false;
    }
    try {
        rs.seek(QStringLiteral("="), codice);
        if (!rs.noMatch() && EliminaRecord(rs) != 0)
            MostraAvviso({QStringLiteral("NON CANCELLO ") + codice, vb::vbOKOnly, QString()});
    } catch (const dao::Error &) {
        MostraAvviso({QStringLiteral("NON CANCELLO ") + codice, vb::vbOKOnly, QString()});
    }
    return true;
}

void EditorTabella::EventiCodice(QObject *oggetto, QEvent *evento, const QWidget *avanti,
                                 const QWidget *indietro, const std::function<void()> &entrato,
                                 const std::function<void()> &lasciato)
{
    const QEvent::Type tipo = evento->type();
    const bool muoviti = oggetto == avanti || oggetto == indietro;
    if (tipo == QEvent::MouseButtonPress && muoviti) m_ricerca = true;
    if (tipo != QEvent::FocusIn && tipo != QEvent::FocusOut) return;
    const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
    if (motivo == Qt::ActiveWindowFocusReason || motivo == Qt::PopupFocusReason) return;
    if (muoviti) m_ricerca = tipo == QEvent::FocusIn;
    if (oggetto != Cod1) return;
    if (tipo == QEvent::FocusIn) {
        entrato();
        return;
    }
    // Qt moves the focus before the press reaches the button.
    QWidget *verso = QApplication::focusWidget();
    if (verso == avanti || verso == indietro)
        m_ricerca = true;
    else if (motivo == Qt::MouseFocusReason && qobject_cast<QPushButton *>(verso))
        m_premuto = true;
    if (!m_premuto && !m_ricerca && stato() == Stato::Codice) lasciato();
}

void EditorTabella::campoEntrato(int indice)
{
    if (m_premuto) return;
    m_passo.CampoCorrente = std::int16_t(indice);
    gParametro = 0;
}

void EditorTabella::campoLasciato(int indice)
{
    if (m_premuto) {
        m_premuto = false;
        return;
    }
    if (gParametro > 0 || m_ricerca) return;
    ControllaCampo(m_passo, indice, gParametro);
    if (gParametro > 0) {
        m_premuto = true;
        SegnalaErrore(m_passo);
        m_premuto = false;
        Btxt[std::size_t(gParametro)]->setFocus(Qt::OtherFocusReason);
    }
}

bool EditorTabella::tastiSchermo(QKeyEvent *evento, int codiceTasto, int)
{
    switch (TastoGiu(m_passo, codiceTasto)) {
    case MossaCampo::Colore:
        apriColore();
        return true;
    case MossaCampo::Tab:
        ProssimoCampo(QApplication::focusWidget() ? QApplication::focusWidget() : this);
        return true;
    case MossaCampo::VaiACampo:
        gParametro = 0;
        Btxt[std::size_t(m_passo.CampoCorrente)]->setFocus(Qt::OtherFocusReason);
        return true;
    case MossaCampo::Nessuna:
        break;
    }
    if (codiceTasto == kTastoInvio) return true; // its character never reaches a box
    int carattere = CodiceCarattere(*evento);
    if (carattere < 0) return false;
    auto *box = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (m_passo.CampoCorrente >= 1) {
        QLineEdit *corrente = Btxt[std::size_t(m_passo.CampoCorrente)];
        if (AvanzaDopoTasto(m_passo, int(corrente->text().size()),
                            corrente->maxLength() < 32767 ? corrente->maxLength() : 0))
            QTimer::singleShot(0, corrente, [corrente] { ProssimoCampo(corrente); });
    }
    if (box && isAncestorOf(box) && carattere >= 'a' && carattere <= 'z') {
        Maiuscole(carattere);
        box->insert(QString(QChar(carattere)));
        return true;
    }
    return false;
}

bool EditorTabella::eventFilter(QObject *oggetto, QEvent *evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::MouseButtonPress && qobject_cast<QAbstractButton *>(oggetto)) m_premuto = true;
    if (tipo == QEvent::FocusIn || tipo == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            for (int i = 1; i <= 2; ++i) {
                if (oggetto != Btxt[std::size_t(i)]) continue;
                if (tipo == QEvent::FocusIn) {
                    campoEntrato(i);
                } else {
                    // Qt moves the focus before the press reaches the button.
                    QWidget *verso = QApplication::focusWidget();
                    if (motivo == Qt::MouseFocusReason && qobject_cast<QAbstractButton *>(verso))
                        m_premuto = true;
                    campoLasciato(i);
                }
            }
        }
    }
    return Schermata::eventFilter(oggetto, evento);
}

} // namespace nivaro
