// The planner panel's interventions pane and its keys: box 8's lookup shows the catalogue in front
// of the panel, a row taken fills the intervention and the note in the intervention's colour; in
// the boxes Up and Down run round the usable ones; Ctrl shows the week's tips.
#include "agenda/GAgenda.h"
#include "agenda/RiquadroInterventi.h"
#include "agenda/engine/PannelloAppuntamento.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/TastiForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace nivaro
{

void GAgenda::costruisciInterventi()
{
    pctAzioni = new RiquadroInterventi(this, QStringLiteral("IMPOSTAZIONE INTERVENTO"));
    connect(pctAzioni, &RiquadroInterventi::scelto, this,
            [this](const QString &codice, const QString &descrizione, qint64 colore) {
                m_inCaricamento = true;
                Txt[8]->setText(codice);
                Txt[9]->setText(descrizione);
                QPalette p = Txt[9]->palette();
                p.setColor(QPalette::Text, ColoreVb(colore));
                Txt[9]->setPalette(p);
                m_inCaricamento = false;
                Txt[10]->setFocus(Qt::OtherFocusReason);
            });
    CampoTesto::di(Txt[8])->impostaRicerca([this] { apriInterventi(); });
}

void GAgenda::apriInterventi()
{
    if (!pctGest->isVisible() || !pctAzioni->leggi()) return;
    // Under the intervention box, or above it when it would leave the window.
    const QRect r(Txt[8]->mapTo(this, QPoint(0, 0)), Txt[8]->size());
    pctAzioni->piazza(r.bottom() + 2, r.top() - 2, r.left());
    // Box 8 is left for the pane, not checked: a partial code is what the pane is for.
    CampoTesto::SospendiControlli sospesi;
    pctAzioni->mostra();
}

QLineEdit *GAgenda::casella(int campo) const
{
    switch (campo) {
    case 1:
        return dataMostrata->giorno();
    case 2:
        return dataMostrata->mese();
    case 3:
        return dataMostrata->anno();
    default:
        return campo >= 6 && campo <= 11 ? Txt[std::size_t(campo)] : nullptr;
    }
}

bool GAgenda::tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift)
{
    // A key pressed with Ctrl shows the week's tips as the held left button does; any other ends
    // them.
    m_tipsAttivi = (shift & 2) != 0 || evento->key() == Qt::Key_Control;
    int campo = 0;
    for (int n = 1; n <= 11; ++n)
        if (casella(n) && casella(n) == QApplication::focusWidget()) campo = n;
    if (campo == 0) return Schermata::tastiSchermo(evento, codiceTasto, shift);
    if (codiceTasto == kTastoInvio && campo == 9) {
        Txt[10]->setFocus(Qt::TabFocusReason);
        return true;
    }
    // Enter in the alarm amount goes on to its unit, as Tab does.
    if (codiceTasto == kTastoInvio && campo == 11) return Schermata::tastiSchermo(evento, codiceTasto, shift);
    const auto disponibile = [this](int n) {
        const QLineEdit *box = casella(n);
        return box && box->isVisible() && box->isEnabled();
    };
    int verso = 0;
    if (codiceTasto == kTastoInvio || codiceTasto == kTastoGiu)
        verso = CampoSuccessivo(campo, 11, disponibile);
    if (codiceTasto == kTastoSu) verso = CampoPrecedente(campo, 11, disponibile);
    if (verso == 0 || verso == campo) return Schermata::tastiSchermo(evento, codiceTasto, shift);
    casella(verso)->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace nivaro
