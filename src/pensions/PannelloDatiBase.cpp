/*
 * Shows one mandate's pension fund data in a floating panel and stores its notes and eight
 * amounts. LeggiDatiBase fills the controls and keeps the data read in m_dati, which conferma
 * hands to SalvaDatiBase so that a change made since the reading is noticed and asked about. The
 * mandate is the global gCodMandato, looked up again at each read and save, so it has to stay the
 * same while the panel is open. A save closes the panel and then calls riceviModifiche; leaving by
 * the exit button just closes it.
 */
#include "pensions/PannelloDatiBase.h"

#include "common/Avviso.h"
#include "common/DaAltri.h"
#include "common/Globali.h"
#include "data/DataBase.h"
#include "data/TabelleCondivise.h"
#include "platform/dao/Error.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Format.h"
#include "platform/vb/MsgBox.h"
#include "ui/Avvisi.h"
#include "ui/CampoTesto.h"
#include "ui/RegistroSchermi.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace nivaro
{

// Eight asterisks whatever the password's length, so the label does not give the length away.
const QString PannelloDatiBase::kMaschera = QStringLiteral("********");

PannelloDatiBase::PannelloDatiBase(QWidget *base) : PannelloFlottante(QStringLiteral("pctNoteMand"), base)
{
    costruisci();
}

void PannelloDatiBase::costruisci()
{
    setAutoFillBackground(true);
    QPalette grigio = palette();
    grigio.setColor(QPalette::Window, QColor(0xE0, 0xE0, 0xE0));
    setPalette(grigio);
    colloca(0, 0, 6600, 4860);

    lbNoteTit = new QLabel(QStringLiteral("Dati base del Fondo Pensione"), this);
    lbNoteTit->setObjectName(QStringLiteral("lbNoteTit"));
    lbNoteTit->setAutoFillBackground(true);
    QPalette titolo = lbNoteTit->palette();
    titolo.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    titolo.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0x00));
    lbNoteTit->setPalette(titolo);
    QFont grassetto = lbNoteTit->font();
    grassetto.setBold(true);
    lbNoteTit->setFont(grassetto);
    forms::placeTwips(*lbNoteTit, 0, 0, 6600, 300);
    impostaTitolo(lbNoteTit);

    const char *etichette[6] = {
        "Sito:", "UserName:", "PassWord:", "Data inizio:", "Percorso:", "Frazionam.:"};
    for (int i = 0; i < 6; ++i) {
        const long y = 390 + 270 * i;
        auto *l = new QLabel(QString::fromLatin1(etichette[i]), this);
        forms::placeTwips(*l, 120, y, 1080, 255);
        // Rows are 270 twips apart from 390. The password label, row 2, is cut to 3900 and ends at
        // 5160, which leaves room for the button placed at 5280.
        lbBase[std::size_t(i)] = new QLabel(this);
        lbBase[std::size_t(i)]->setObjectName(QStringLiteral("lbBase%1").arg(i));
        forms::placeTwips(*lbBase[std::size_t(i)], 1260, y, i == 2 ? 3900 : 5220, 255);
    }
    cmdMostra = new QPushButton(QStringLiteral("Mostra"), this);
    cmdMostra->setObjectName(QStringLiteral("cmdMostra"));
    // Without a focus policy, pressing the button leaves the focus in the box being typed in, and
    // Tab passes over it.
    cmdMostra->setFocusPolicy(Qt::NoFocus);
    forms::placeTwips(*cmdMostra, 5280, 390 + 270 * 2 - 15, 1200, 270);
    connect(cmdMostra, &QPushButton::pressed, this, [this] { mostraPassword(true); });
    connect(cmdMostra, &QPushButton::released, this, [this] { mostraPassword(false); });

    TxtNote = new QPlainTextEdit(this);
    TxtNote->setObjectName(QStringLiteral("Txt9"));
    TxtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtNote->setTabChangesFocus(true);
    TxtNote->installEventFilter(this);
    forms::placeTwips(*TxtNote, 120, 2040, 6360, 1020);

    // The empty first entry keeps the index equal to that of lbRC, whose element 0 stays null:
    // code that walks the array has to start from 1.
    const char *colonne[5] = {"", "TOTALE", "1/3", "1/2", "2/3"};
    for (int c = 1; c <= 4; ++c) {
        lbRC[std::size_t(c)] = new QLabel(QString::fromLatin1(colonne[c]), this);
        lbRC[std::size_t(c)]->setAlignment(Qt::AlignCenter);
        forms::placeTwips(*lbRC[std::size_t(c)], 1260 + 1305 * (c - 1), 3120, 1245, 255);
    }
    const char *righe[2] = {"RENDITA :", "CAPITALE:"};
    for (int r = 0; r < 2; ++r) {
        const long y = 3390 + 390 * r;
        auto *l = new QLabel(QString::fromLatin1(righe[r]), this);
        forms::placeTwips(*l, 120, y + 30, 1080, 255);
        for (int c = 0; c < 4; ++c) {
            // Amounts are numbered by row: 0 to 3 are the annuities, 4 to 7 the capitals. Row 1,
            // column 2 gives 6, the capital under "1/2", named Txt16. The same index is used for
            // the amounts read and for those saved, so the order cannot change here alone.
            const int k = 4 * r + c;
            auto *box = new QLineEdit(this);
            box->setObjectName(QStringLiteral("Txt%1").arg(10 + k));
            box->setAlignment(Qt::AlignRight);
            box->setMaxLength(12);
            CampoTesto::applica(box, Filtro::Decimali);
            box->installEventFilter(this);
            forms::placeTwips(*box, 1260 + 1305 * c, y, 1245, 330);
            TxtImporti[std::size_t(k)] = box;
        }
    }
    const char *bottoni[4] = {"&CONFERMA", "&RIPRISTINA", "&MANDATO", "&USCITA"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(bottoni[i]), this);
        b->setObjectName(QStringLiteral("cmdNoteMand%1").arg(i));
        forms::placeTwips(*b, 120 + 1620 * i, 4290, 1500, 405);
        SegnaSenzaControllo(b);
        cmdNoteMand[std::size_t(i)] = b;
    }
    connect(cmdNoteMand[0], &QPushButton::clicked, this, &PannelloDatiBase::conferma);
    connect(cmdNoteMand[1], &QPushButton::clicked, this, &PannelloDatiBase::ripristina);
    connect(cmdNoteMand[2], &QPushButton::clicked, this, &PannelloDatiBase::mandato);
    // Both globals are cleared before the panel closes, so that whatever dopoChiusura runs finds
    // no change reported.
    impostaUscita(cmdNoteMand[3], [this] {
        gDatiModificati = 0;
        gParametro = 0;
        chiudiPannello();
    });
    setTabOrder(TxtNote, TxtImporti[0]);
    for (std::size_t k = 0; k + 1 < TxtImporti.size(); ++k)
        setTabOrder(TxtImporti[k], TxtImporti[k + 1]);
}

bool PannelloDatiBase::LeggiDatiBase()
{
    // The namespace is spelled out because this method has the same name and would hide the free
    // function.
    const DatiBaseFondo letti = nivaro::LeggiDatiBase(gDbDati, gCodMandato);
    // Set before the labels are filled, since mostraPassword takes the password from m_dati. It is
    // replaced even when the mandate is not found, as are the notes and amounts below; the labels
    // alone keep their old text.
    m_dati = letti;
    TxtNote->setPlainText(letti.note);
    // A mandate without amounts gets a blank in each box, which keeps it apart from one whose
    // amounts are 0.
    for (std::size_t k = 0; k < TxtImporti.size(); ++k)
        TxtImporti[k]->setText(letti.conImporti ? vb::CStr(letti.importi[k]) : QStringLiteral(" "));
    if (!letti.trovato) return false;
    lbBase[0]->setText(letti.sito);
    lbBase[1]->setText(letti.utente);
    mostraPassword(false);
    lbBase[4]->setText(letti.percorso);
    lbBase[5]->setText(letti.frazionamento);
    return true;
}

// An empty password is shown as it is, so the mask also tells that a password is stored. The
// button's two signals and LeggiDatiBase all come through here, the last to put the mask back
// after a new reading.
void PannelloDatiBase::mostraPassword(bool inChiaro)
{
    // The client's password at the fund's site shows only while the button is held.
    const bool vuota = m_dati.password.trimmed().isEmpty();
    lbBase[2]->setText(inChiaro || vuota ? m_dati.password : kMaschera);
}

// Reads nothing: the other labels and boxes show what the last LeggiDatiBase put there. The start
// date comes from the caller, as it is not among the values that method writes to the labels.
void PannelloDatiBase::apriSu(const QString &titolo, const QString &dataInizio, int sottoRiga, int sopraRiga,
                              int sinistra)
{
    lbNoteTit->setText(titolo);
    lbBase[3]->setText(dataInizio);
    piazza(sottoRiga, sopraRiga, sinistra);
    apri();
    TxtNote->setFocus(Qt::OtherFocusReason);
}

void PannelloDatiBase::chiudiPannello()
{
    // The focus leaves the panel before it hides: passed on to the screen's next control on the way
    // to where the close puts it, it would have a box taken for entered.
    if (QWidget *fuoco = QApplication::focusWidget(); fuoco && isAncestorOf(fuoco)) fuoco->clearFocus();
    hide();
    // Called once the panel is hidden, so that the focus can be sent to the screen's own controls.
    // Without a handler the panel just closes.
    if (dopoChiusura) dopoChiusura();
}

// All eight amounts are converted before anything is written, so one bad box stops the whole save,
// and gets the focus with its text selected. Each early return leaves the panel open with what was
// typed and gDatiModificati at 0.
void PannelloDatiBase::conferma()
{
    gDatiModificati = 0;
    gParametro = 0;
    std::array<double, 8> importi{};
    for (std::size_t k = 0; k < TxtImporti.size(); ++k) {
        const std::optional<double> valore = ImportoDigitato(TxtImporti[k]->text());
        if (!valore) {
            MostraAvviso({QStringLiteral("IMPORTO NON VALIDO"), vb::vbExclamation, TitoloErrore()});
            TxtImporti[k]->setFocus(Qt::OtherFocusReason);
            TxtImporti[k]->selectAll();
            return;
        }
        importi[k] = *valore;
    }
    // Each pass tries the save against m_dati and ends on success, on an error, on a missing
    // mandate or on a refusal to overwrite. If the data changes yet again while the question is
    // open, the next pass finds it and asks once more.
    for (;;) {
        EsitoDatiBase esito;
        try {
            esito = SalvaDatiBase(gDbDati, gCodMandato, TxtNote->toPlainText(), importi, m_dati);
        } catch (const dao::Error &e) {
            MostraAvviso({QStringLiteral("DATI DEL FONDO NON MEMORIZZATI") + QChar(10) +
                              QString::number(e.number()) + QStringLiteral(": ") + e.text(),
                          vb::vbExclamation, TitoloErrore()});
            return;
        }
        if (esito.stato == EsitoDatiBase::Stato::Salvati) break;
        if (esito.stato == EsitoDatiBase::Stato::MandatoAssente) {
            MostraAvviso({QStringLiteral("MANDATO ") + gCodMandato.trimmed() +
                              QStringLiteral(" INESISTENTE: DATI NON MEMORIZZATI"),
                          vb::vbExclamation, TitoloErrore()});
            return;
        }
        // Asked with nothing held; written over only when the user says so, against the data met.
        if (MostraAvviso({QStringLiteral("I DATI DEL FONDO ") + gCodMandato.trimmed() +
                              QStringLiteral(" SONO STATI MODIFICATI") + DaUnAltroUtente(esito.proprio) +
                              QStringLiteral(" DOPO LA LETTURA") + QChar(10) +
                              QStringLiteral("SALVO COMUNQUE I DATI DI QUESTA SCHEDA?"),
                          vb::vbYesNo + vb::vbExclamation + vb::vbDefaultButton2, TitoloErrore()}) !=
            vb::vbYes)
            return;
        // The data just met becomes the reading to compare with. Without this the next pass would
        // meet the same difference and repeat the question after every Yes.
        m_dati = std::move(esito.attuale);
    }
    // Set before the two callbacks run, so that both see the change; the panel is already closed
    // when the screen rebuilds its grid.
    gDatiModificati = 1;
    chiudiPannello();
    if (riceviModifiche) riceviModifiche();
}

void PannelloDatiBase::ripristina()
{
    gDatiModificati = 0;
    gParametro = 0;
    try {
        LeggiDatiBase();
    } catch (const dao::Error &e) {
        MostraAvviso({QString::number(e.number()) + QStringLiteral(": ") + e.text(), vb::vbExclamation,
                      TitoloErrore()});
    }
    // The stored values are back: nothing typed is left to lose.
    confermaDigitato();
    TxtNote->setFocus(Qt::OtherFocusReason);
}

void PannelloDatiBase::mandato()
{
    gDatiModificati = 0;
    gParametro = 0;
    // The panel is read again from the book when the editor closes: typed notes or amounts are
    // asked about first, and on No the editor does not open.
    if (!lasciaDigitato()) return;
    // gCodMandato is shared with the editor and the screen's refresh, so the code is kept aside
    // and put back before ripristina, which would otherwise load whichever mandate they left
    // there.
    const QString codice = gCodMandato;
    ApriCointestatari();
    // If the recordset did not open, the panel stays as it was, typed text included.
    if (!gRsCointestatari.isOpen()) return;
    gDataDal = 0; // no proposed purchase date
    MostraModale(Schermo::GesMand1, window());
    // Called whatever was done in the editor, since no result is checked here. The panel itself is
    // read again last, through ripristina, which also sets gDatiModificati back to 0.
    if (riceviModifiche) riceviModifiche();
    ChiudiCointestatari();
    gCodMandato = codice;
    ripristina();
}

bool PannelloDatiBase::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress) return PannelloFlottante::eventFilter(oggetto, evento);
    // Enter and the arrows are the screen's (they step through the boxes by the one entered last).
    auto *tasto = static_cast<QKeyEvent *>(evento);
    // The notes are typed in upper case.
    if (oggetto == TxtNote && !tasto->text().isEmpty() && tasto->text() != tasto->text().toUpper() &&
        !(tasto->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        // Takes the place of the key's own insertion, which the true returned stops: "e" goes in
        // as "E", over any selection. Keys whose text has no other upper case, such as digits, and
        // Ctrl or Alt combinations go on to the base class. Only key presses are handled, so
        // pasted text keeps its case.
        TxtNote->insertPlainText(tasto->text().toUpper());
        return true;
    }
    return PannelloFlottante::eventFilter(oggetto, evento);
}

} // namespace nivaro
