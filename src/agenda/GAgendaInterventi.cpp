// The planner panel's interventions pane and its keys: box 8's lookup shows the catalogue in front
// of the panel, a row taken fills the intervention and the note in the intervention's colour; in
// the boxes Up and Down run round the usable ones; Ctrl shows the week's tips.
#include "agenda/GAgenda.h"
#include "agenda/RiquadroInterventi.h"
#include "agenda/engine/PannelloAppuntamento.h"
#include "ui/CampoData.h"
#include "ui/CampoTesto.h"
#include "ui/GlobaliSchermo.h"
#include "ui/TastiDelloSchermo.h"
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
    return Schermata::tastiSchermo(evento, codiceTasto, shift);
}

int GAgenda::casellaColFuoco() const
{
    QWidget *fuoco = QApplication::focusWidget();
    for (int n = 1; n <= 11; ++n)
        if (casella(n) && casella(n) == fuoco) return n;
    return 0;
}

void GAgenda::impostaTasti()
{
    // The boxes' keys only while a box has the focus: a button or a list keeps its keys.
    TastiDelloSchermo &t = tastiDelloSchermo();
    const auto disponibile = [this](int n) {
        const QLineEdit *box = casella(n);
        return box && box->isVisible() && box->isEnabled();
    };
    // The next or previous usable box; the same box, or none: the key is the box's own.
    const auto verso = [this, disponibile](int tasto) {
        const int campo = casellaColFuoco();
        if (campo == 0) return 0;
        const int n = tasto == kTastoSu ? CampoPrecedente(campo, 11, disponibile)
                                        : CampoSuccessivo(campo, 11, disponibile);
        return n == campo ? 0 : n;
    };
    const auto vai = [this, verso](int tasto) {
        m_tipsAttivi = false;
        casella(verso(tasto))->setFocus(Qt::TabFocusReason);
    };
    // Enter on a cell opens its appointment, as the double click does.
    t.aggiungi(
        kTastoInvio, QStringLiteral("una cella di una griglia"), [this] { return invioSullaGriglia(false); },
        [this] {
            m_tipsAttivi = false;
            invioSullaGriglia(true);
        });
    t.aggiungi(
        kTastoF4, QStringLiteral("una casella col fuoco"), [this] { return casellaColFuoco() != 0; },
        [this] {
            m_tipsAttivi = false;
            if (CampoTesto *c = CampoTesto::di(casella(casellaColFuoco()))) c->apriRicerca();
        });
    t.aggiungi(
        kTastoInvio, QStringLiteral("la nota col fuoco"), [this] { return casellaColFuoco() == 9; },
        [this] {
            m_tipsAttivi = false;
            Txt[10]->setFocus(Qt::TabFocusReason);
        });
    // The alarm amount goes on to its unit, as Tab does.
    t.aggiungi(
        kTastoInvio, QStringLiteral("l'anticipo col fuoco"), [this] { return casellaColFuoco() == 11; },
        [this] {
            m_tipsAttivi = false;
            ProssimoCampo(Txt[11]);
        });
    t.aggiungi(
        kTastoInvio, QStringLiteral("un'altra casella col fuoco"), [verso] { return verso(kTastoGiu) != 0; },
        [vai] { vai(kTastoGiu); });
    t.aggiungi(
        kTastoGiu, QStringLiteral("una casella col fuoco"), [verso] { return verso(kTastoGiu) != 0; },
        [vai] { vai(kTastoGiu); });
    t.aggiungi(
        kTastoSu, QStringLiteral("una casella col fuoco"), [verso] { return verso(kTastoSu) != 0; },
        [vai] { vai(kTastoSu); });
}

} // namespace nivaro
