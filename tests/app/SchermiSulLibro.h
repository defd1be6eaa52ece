#pragma once
// The screens of the typed-work sweeps: every registered screen opened on a small book (client 200
// with a product, a mandate and a payment), each box answered as the user keeping his work would,
// and what a case left open closed before the next.
#include "app/TuttiGliSchermi.h"
#include "common/Globali.h"
#include "common/Processo.h"
#include "data/DataBase.h"
#include "data/GlobaliDati.h"
#include "data/RecordLetto.h"
#include "platform/forms/Dialogs.h"
#include "support/Eventi.h"
#include "ui/ChiudiProgramma.h"
#include "ui/PannelloFlottante.h"
#include "ui/RegistroSchermi.h"
#include "ui/Schermata.h"

#include <QApplication>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testapp
{

inline const QString kDomanda = QStringLiteral("I DATI DIGITATI NON SONO STATI CONFERMATI: LI ABBANDONI?");

// Every box answered as the user keeping what he typed would (No, Cancel, OK), or so that it goes
// ahead; modal screens opened meanwhile are not shown.
class Risposte : public forms::DialogService
{
  public:
    Risposte() { m_prima = forms::setDialogService(this); }
    ~Risposte() override { forms::setDialogService(m_prima); }

    QStringList messaggi;
    QList<forms::MessageBoxInfo> boxes;

    int messageBox(const forms::MessageBoxInfo &info) override
    {
        // The same box again right after going ahead (a retry that failed again) goes no further.
        const bool ancora = !boxes.isEmpty() && boxes.last().prompt == info.prompt;
        messaggi << info.prompt;
        boxes << info;
        return procedi && !ancora ? RispostaCheProcede(info.buttons) : RispostaCheNonProcede(info.buttons);
    }
    std::optional<QString> inputBox(const forms::InputBoxInfo &) override { return std::nullopt; }
    int showModal(QDialog &finestra) override
    {
        if (!qobject_cast<nivaro::Schermata *>(&finestra)) ++scelte;
        return QDialog::Rejected;
    }
    // The windows shown to choose a value from (a calendar, a colour, a file), not screens.
    int scelte = 0;
    // Every box answered so that it goes ahead (Yes, OK, Retry) instead.
    bool procedi = false;

  private:
    forms::DialogService *m_prima = nullptr;
};

// The floating panel the control lies on within its screen; null when none.
inline nivaro::PannelloFlottante *PannelloFlottanteDi(QWidget *w, const nivaro::Schermata &s)
{
    for (; w && w != &s; w = w->parentWidget())
        if (auto *p = qobject_cast<nivaro::PannelloFlottante *>(w)) return p;
    return nullptr;
}

// Closes the pop-ups and hides the windows a case opened besides its screen.
inline void ChiudiIlResto(const QPointer<nivaro::Schermata> &s, const QList<QPointer<QWidget>> &aperte)
{
    for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i)
        QApplication::activePopupWidget()->close();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != s.data() && !aperte.contains(w) && !qobject_cast<QMenu *>(w)) w->hide();
}

// The windows shown before a sweep: closing what a case left open spares them.
inline QList<QPointer<QWidget>> GiaAperte()
{
    QList<QPointer<QWidget>> aperte;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible()) aperte << w;
    return aperte;
}

class SchermiSulLibro : public SchermiInstallati
{
  protected:
    void SetUp() override
    {
        installa();
        libro.cliente(200, QStringLiteral("ROSSI MARIO"));
        libro.prodotto(QStringLiteral("P1"));
        libro.indice(QStringLiteral("P1"), testsupport::D + 100, 12);
        libro.mandato(QStringLiteral("M200"), QStringLiteral("P1"), 200);
        libro.versamento(QStringLiteral("M200"), testsupport::D, 1000, 100);
        libroInPiu();
        preparaSchermi();
        Risposte zitto;
        ASSERT_TRUE(nivaro::ApriDataBase(nullptr));
        // A screen whose exit ends the program (the check) ends nothing here.
        fine = nivaro::ImpostaFineProcesso([](int) {});
        chiusura = nivaro::Chiusura();
        nivaro::Chiusura() = {[] {}, [] {}};
    }

    void TearDown() override
    {
        nivaro::ImpostaFineProcesso(fine);
        nivaro::Chiusura() = chiusura;
        SchermiInstallati::TearDown();
    }

    // A copy of the screen as the program opens it, on client 200, shown; null when it does not
    // stay open.
    std::unique_ptr<nivaro::Schermata> apri(nivaro::Schermo quale)
    {
        nivaro::gCodCliente = 200;
        // His row as the opener read him (the month's reasons go by it).
        nivaro::gCliIdentita = nivaro::IdentitaCliente(nivaro::gDbDati, 200);
        nivaro::gCodClienteCmd = 0;
        nivaro::gCodMandato = QStringLiteral("M200");
        nivaro::gParametro = 0;
        nivaro::gInRicerca = false;
        nivaro::gDatiModificati = 0;
        nivaro::gProvenienza = 0;
        nivaro::gMarriage = false;
        nivaro::gTipoPeriodo = 0;
        nivaro::gTipoPeriodoUltimo = 0;
        // The planner's openers always hand it a day (one an appointment can fall on).
        if (quale == nivaro::Schermo::GAgenda) nivaro::gDataDal = testsupport::D;
        if (preparaApertura) preparaApertura(quale);
        std::unique_ptr<nivaro::Schermata> s(nivaro::Schermi().crea(quale));
        if (!s) return nullptr;
        s->resize(1300, 900);
        attiva(*s);
        QApplication::processEvents();
        if (!s->isVisible()) return nullptr;
        return s;
    }

    // A fresh copy of the screen, with its floating panel `pannello` opened (-1: none): the record
    // whose controls a case looks at.
    struct Record {
        std::unique_ptr<nivaro::Schermata> tenuta;
        QPointer<nivaro::Schermata> s;
        nivaro::PannelloFlottante *pannello = nullptr;
        QWidget *dentro = nullptr;
    };
    Record apriRecord(nivaro::Schermo quale, int pannello)
    {
        Record r;
        r.tenuta = apri(quale);
        if (!r.tenuta) return r;
        r.s = r.tenuta.get();
        r.dentro = r.s.data();
        if (pannello >= 0) {
            if (pannello >= r.s->findChildren<nivaro::PannelloFlottante *>().size()) return {};
            apriPannello(r, pannello);
        }
        return r;
    }
    // The record moves onto the screen's floating panel `pannello`, opened.
    static void apriPannello(Record &r, int pannello)
    {
        apriPannello(r, r.s->findChildren<nivaro::PannelloFlottante *>()[pannello]);
    }
    static void apriPannello(Record &r, nivaro::PannelloFlottante *pannello)
    {
        r.pannello = pannello;
        r.pannello->apri();
        QApplication::processEvents();
        r.dentro = r.pannello;
    }
    // The panels a sweep opens itself: those the screen does not show when it opens.
    std::vector<int> records(nivaro::Schermata &s)
    {
        std::vector<int> r{-1};
        const QList<nivaro::PannelloFlottante *> pannelli = s.findChildren<nivaro::PannelloFlottante *>();
        for (int p = 0; p < pannelli.size(); ++p)
            if (!pannelli[p]->isVisible()) r.push_back(p);
        return r;
    }
    // `conta(p, record)` on each record of the open screen `r` a sweep goes through: the screen
    // itself (-1), then each panel it opens itself, opened for the call and closed after it.
    template <typename Conta> void perOgniRecord(const Record &r, Conta conta)
    {
        // Taken once: a panel raised as it opens moves to the end of its screen's children.
        const QList<nivaro::PannelloFlottante *> pannelli = r.s->findChildren<nivaro::PannelloFlottante *>();
        for (int p : records(*r.s)) {
            Record rec;
            rec.s = r.s;
            rec.dentro = r.s.data();
            if (p >= 0) apriPannello(rec, pannelli[p]);
            conta(p, rec);
            if (rec.pannello) rec.pannello->chiudi();
        }
    }
    // The panel's name and a space, ahead of a case's name, when the record is a panel.
    static std::string Dove(const Record &r)
    {
        return r.pannello ? r.pannello->objectName().toStdString() + " " : std::string();
    }
    void chiudi(Record &r, const QList<QPointer<QWidget>> &aperte)
    {
        if (!r.s) (void)r.tenuta.release();
        ChiudiIlResto(r.s, aperte);
        r.tenuta.reset();
    }

    // What a sweep adds to the book before the screens open (nothing by default).
    virtual void libroInPiu() {}
    // What the opener of a screen hands over besides the client and mandate (none by default).
    std::function<void(nivaro::Schermo)> preparaApertura;
    nivaro::FineProcesso fine;
    nivaro::PassiChiusura chiusura;
};

} // namespace testapp
