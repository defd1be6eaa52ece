/*
 * Runs a modal calendar that takes its start values from process-wide variables and leaves its
 * answer in them. mostra() loads the controls, starts the clock and waits; confirming, taking
 * today or cancelling each set gDataScelta and m_chiusura before the dialog ends. The extra dates
 * of the full dialog come from a second, plain instance of the same class, which passes its result
 * through the same gDataScelta. The list of dates, its remembered row and the personalisation date
 * are kept in the INI file, which the plain instance reads but does not write.
 */
#include "ui/Datario.h"

#include "common/Globali.h"
#include "common/Impostazioni.h"
#include "platform/forms/Dialogs.h"
#include "platform/forms/Twips.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "ui/Periodi.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace nivaro
{

namespace
{

const QString kSezione = QStringLiteral("PARAMETRI");
// Year of row 0 in the year list, so a row is the year less this: 2024 is row 44.
constexpr int kPrimoAnno = 1980;
// Background of the plain picker, so it stands out over the dialog that opened it.
const QColor kVerdeSemplice(128, 255, 128);

QDate QDateDi(vb::Date d)
{
    return d.toQDate();
}
vb::Date DataDi(const QDate &d)
{
    return vb::Date::fromQDate(d);
}

// Blank or unreadable text gives no date. The time is cut off, so two values of the same day
// compare equal when the list looks for duplicates.
std::optional<vb::Date> LeggiData(const QString &testo)
{
    const QString t = vb::Trim(testo);
    if (t.isEmpty() || !vb::IsDate(t)) return std::nullopt;
    return vb::CDate(t).dateOnly();
}

} // namespace

QString TestoDataBreve(vb::Date data)
{
    return QDateDi(data).toString(QStringLiteral("dd/MM/yy"));
}

Datario::Datario(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Datario"));
    costruisci();
    // F2 closes the dialog from any of its controls, before the control sees the key.
    qApp->installEventFilter(this);
}

Datario::~Datario()
{
    qApp->removeEventFilter(this);
}

Datario &Datario::istanza()
{
    // Never destroyed: it lives as long as the program, like the dialog it stands for.
    static Datario *unica = new Datario;
    return *unica;
}

void Datario::costruisci()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    auto *principale = new QVBoxLayout(this);

    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("Calendar1"));
    m_calendario->setFirstDayOfWeek(Qt::Monday);
    m_calendario->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
    m_calendario->setMinimumDate(QDate(100, 1, 1));
    m_calendario->setMaximumDate(QDate(9999, 12, 31));
    principale->addWidget(m_calendario);

    auto *righe = new QHBoxLayout;
    m_msgData = new QLabel(this);
    m_msgData->setObjectName(QStringLiteral("MsgData"));
    m_orario = new QLabel(this);
    m_orario->setObjectName(QStringLiteral("Orario"));
    m_orario->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    righe->addWidget(m_msgData, 1);
    righe->addWidget(m_orario);
    principale->addLayout(righe);

    auto *pulsanti = new QHBoxLayout;
    m_oggi = new QPushButton(QStringLiteral("&OGGI"), this);
    m_oggi->setObjectName(QStringLiteral("Cmd_oggi"));
    m_esci = new QPushButton(QStringLiteral("&CONFERMA"), this);
    m_esci->setObjectName(QStringLiteral("Cmd_esci"));
    // A button in a QDialog otherwise answers Enter typed in another control, so Enter in a date
    // box could close the dialog.
    m_esci->setAutoDefault(false);
    m_oggi->setAutoDefault(false);
    pulsanti->addWidget(m_oggi);
    pulsanti->addStretch(1);
    pulsanti->addWidget(m_esci);
    principale->addLayout(pulsanti);

    m_periodo = new QGroupBox(QStringLiteral("PERIODO UTILE"), this);
    m_periodo->setObjectName(QStringLiteral("Frame1"));
    auto *griglia = new QGridLayout(m_periodo);
    const QString titoli[7] = {QStringLiteral("Apertura rapporto"),
                               QStringLiteral("Ultimi 12 mesi"),
                               QStringLiteral("Dal 1/1 anno corr."),
                               QStringLiteral("Anno "),
                               QStringLiteral("Range di date"),
                               QStringLiteral("Dal"),
                               QStringLiteral("Data Personalizza Portafoglio")};
    // The index of each option is the period code stored in gTipoPeriodo, so the order of the
    // titles matters. The clicked signal comes from the user and not from setChecked, so checking
    // an option while loading does not confirm the dialog.
    for (int i = 0; i < 7; ++i) {
        m_opzioni[i] = new QRadioButton(titoli[i], m_periodo);
        m_opzioni[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        griglia->addWidget(m_opzioni[i], i, 0);
        connect(m_opzioni[i], &QRadioButton::clicked, this, [this, i] { opzioneCliccata(i); });
    }
    m_anni = new QComboBox(m_periodo);
    m_anni->setObjectName(QStringLiteral("Combo1"));
    griglia->addWidget(m_anni, 3, 1, 1, 2);

    m_date = new QComboBox(m_periodo);
    m_date->setObjectName(QStringLiteral("cmbDate"));
    m_date->setEditable(true);
    // Enter in the box adds nothing: entries come from the INI list or from aggiungiData, which
    // keeps them readable as dates.
    m_date->setInsertPolicy(QComboBox::NoInsert);
    m_cmdData = new QPushButton(QStringLiteral(">"), m_periodo);
    m_cmdData->setObjectName(QStringLiteral("cmdData"));
    m_cmdData->setAutoDefault(false);
    griglia->addWidget(m_date, 5, 1);
    griglia->addWidget(m_cmdData, 5, 2);

    m_dataRend = new QLineEdit(m_periodo);
    m_dataRend->setObjectName(QStringLiteral("TDataRend"));
    m_cmdDataPP = new QPushButton(QStringLiteral(">"), m_periodo);
    m_cmdDataPP->setObjectName(QStringLiteral("cmdDataPP"));
    m_cmdDataPP->setAutoDefault(false);
    for (QPushButton *b : {m_cmdData, m_cmdDataPP})
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral(">>>>")));
    griglia->addWidget(m_dataRend, 6, 1);
    griglia->addWidget(m_cmdDataPP, 6, 2);
    principale->addWidget(m_periodo);

    m_timer = new QTimer(this);
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &Datario::battito);

    connect(m_esci, &QPushButton::clicked, this, &Datario::conferma);
    connect(m_oggi, &QPushButton::clicked, this, &Datario::oggi);
    connect(m_calendario, &QCalendarWidget::selectionChanged, this, [this] {
        // A selection made by the code must not replace the remembered day, or paging through a
        // short month would lose the day the user picked.
        if (m_impostaCalendario) return;
        m_giornoRicordato = m_calendario->selectedDate().day();
        aggiorna();
    });
    connect(m_calendario, &QCalendarWidget::clicked, this, [this] { aggiorna(); });
    connect(m_calendario, &QCalendarWidget::currentPageChanged, this, &Datario::paginaCambiata);
    connect(m_calendario, &QCalendarWidget::activated, this, [this] { conferma(); });
    connect(m_anni, &QComboBox::activated, this, &Datario::annoCliccato);
    connect(m_date, &QComboBox::activated, this, [this](int indice) { m_ultimaData = indice; });
    connect(m_date->lineEdit(), &QLineEdit::textEdited, this, &Datario::testoDateModificato);
    connect(m_cmdData, &QPushButton::clicked, this, &Datario::aggiungiData);
    connect(m_cmdDataPP, &QPushButton::clicked, this, &Datario::scegliDataRendim);
}

int Datario::mostra()
{
    // Loading comes first, while m_aperto is still false, so the event filter ignores focus
    // changes caused by filling and hiding controls.
    carica();
    m_timer->start();
    // Sets the time at once instead of leaving the old text until the first tick.
    battito();
    // The filter sits on the application for the whole life of the object; this flag limits it to
    // the time the dialog is shown.
    m_aperto = true;
    setResult(0);
    const int esito = forms::ShowModal(*this);
    m_aperto = false;
    m_timer->stop();
    return esito;
}

void Datario::carica()
{
    // The same instance is shown many times. Left true from the last closing, this flag would make
    // Escape and the window's close skip annulla().
    m_chiusura = false;
    const vb::Date oggi = Oggi();
    setWindowTitle(QStringLiteral("   ") +
                   QLocale(QLocale::Italian, QLocale::Italy).toString(QDateDi(oggi), QLocale::LongFormat));
    // Today is stored here, so later showings of this instance keep that value. The option text
    // below takes its year from it, not from the current day.
    if (m_dataEnd.day() == 0) m_dataEnd = oggi;
    m_opzioni[kDalPrimoGennaio]->setText(
        QStringLiteral("Dal 01/01/") +
        QStringLiteral("%1").arg(vb::Year(m_dataEnd), 4, 10, QLatin1Char('0')));

    // Starting from the application's palette each time removes the green again when the mode is
    // no longer the plain one.
    QPalette colori = QApplication::palette(this);
    if (semplice()) colori.setColor(QPalette::Window, kVerdeSemplice);
    setPalette(colori);
    m_calendario->setPalette(colori);
    setAutoFillBackground(semplice());

    // Until this is cleared, the handlers of the options, the years and the date text return at
    // once, so loading cannot change the period or delete a date.
    m_caricamento = true;
    m_giornoRicordato = QDateDi(gDataScelta).day();
    m_impostaCalendario = true;
    m_calendario->setSelectedDate(QDateDi(gDataScelta));
    m_impostaCalendario = false;
    aggiorna();

    // A negative mode, such as the plain picker's, or a negative period code hides the whole frame
    // and leaves gAnnoPeriodo as it was.
    const bool senzaPeriodo = m_modo < 0 || gTipoPeriodo < 0;
    m_periodo->setVisible(!senzaPeriodo);
    if (!senzaPeriodo) {
        m_anni->clear();
        for (int anno = kPrimoAnno; anno <= vb::Year(oggi); ++anno)
            m_anni->addItem(QString::number(anno));
        int anno = gAnnoPeriodo;
        // A year below 1 falls back to gAnnoRendimento, then to the current year. One above 3000
        // loses 2000, so 4024 becomes 2024. The result is written back, and a year beyond the list
        // leaves no row selected.
        if (anno < 1) anno = gAnnoRendimento > 0 ? gAnnoRendimento : vb::Year(oggi);
        if (anno > 3000) anno -= 2000;
        gAnnoPeriodo = static_cast<std::int16_t>(anno);
        m_anni->setCurrentIndex(anno - kPrimoAnno < m_anni->count() ? anno - kPrimoAnno : -1);
        // The year list belongs to the year option alone. In the loop below exclusivity is lifted
        // for a moment because a checked exclusive button refuses to be unchecked.
        m_anni->setVisible(gTipoPeriodo == kAnno);
        // No option stays checked for a code outside 0-6.
        for (QRadioButton *o : m_opzioni)
            o->setAutoExclusive(false), o->setChecked(false), o->setAutoExclusive(true);
        if (gTipoPeriodo >= 0 && gTipoPeriodo < 7) m_opzioni[gTipoPeriodo]->setChecked(true);
    }

    m_date->clear();
    QString elenco = LeggiIni(gPathIni, kSezione, QStringLiteral("Date"));
    // The added separator does no harm to an empty list, since blank pieces are skipped along with
    // text that is no date.
    if (!elenco.endsWith(QLatin1Char('|'))) elenco += QLatin1Char('|');
    for (const QString &voce : elenco.split(QLatin1Char('|'))) {
        const QString t = vb::Trim(voce);
        if (!t.isEmpty() && vb::IsDate(t)) m_date->addItem(t);
    }
    long indice = IndiceRicordato(LeggiIni(gPathIni, kSezione, QStringLiteral("DataDefaultTmp")));
    // A negative remembered row becomes the first one; a row past the end, say 5 in a list of 3,
    // selects nothing.
    if (indice < 0 && m_date->count() > 0) indice = 0;
    m_date->setCurrentIndex(indice >= 0 && indice < m_date->count() ? static_cast<int>(indice) : -1);
    m_ultimaData = m_date->currentIndex();

    m_dataRend->setText(gDataRendim);
    // The plain picker runs inside the dialog: a period change made there must survive it.
    if (!semplice()) gPeriodoCambiato = false;
    m_caricamento = false;

    // The size must be settled after the frame is shown or hidden, because the centring below uses
    // width and height.
    adjustSize();
    // The available area leaves out panels, and its corner is added at the end so the dialog lands
    // on its own screen when that does not start at 0. The full dialog is centred exactly; the
    // plain one sits 700 twips lower, plus half the border, to leave part of its opener in view.
    const QRect schermo = (screen() ? screen() : QGuiApplication::primaryScreen())->availableGeometry();
    const int bordo = forms::twipsToPixels(120, this);
    QPoint posto((schermo.width() + bordo - width()) / 2, (schermo.height() + bordo - height()) / 2);
    if (semplice())
        posto.ry() += forms::twipsToPixels(700, this);
    else
        posto = QPoint((schermo.width() - width()) / 2, (schermo.height() - height()) / 2);
    move(schermo.topLeft() + posto);
}

void Datario::aggiorna()
{
    const QDate scelta = m_calendario->selectedDate();
    m_msgData->setText(vb::Format(DataDi(scelta), QStringLiteral("dd mmmm yyyy")));
    m_esci->setText(QStringLiteral("&CONFERMA"));
    // The button for today is offered only while another day is selected.
    m_oggi->setVisible(scelta != QDateDi(Oggi()));
}

// The day the user picked stays selected when the calendar moves to another month or year;
// where that month is shorter, its last day is taken.
void Datario::paginaCambiata(int anno, int mese)
{
    const QDate primo(anno, mese, 1);
    const QDate scelta = m_calendario->selectedDate();
    // When the selection already lies in the month shown there is nothing to move.
    if (!primo.isValid() || (scelta.year() == anno && scelta.month() == mese)) return;
    m_impostaCalendario = true;
    // With 31 remembered, a 28-day February selects 28, and going on to March selects 31 again,
    // because the remembered day is left alone.
    m_calendario->setSelectedDate(QDate(anno, mese, std::min(m_giornoRicordato, primo.daysInMonth())));
    m_impostaCalendario = false;
    aggiorna();
}

void Datario::conferma()
{
    // A wrong personalisation date keeps the dialog open, and this comes before any value is
    // stored.
    if (!semplice() && !dataRendValida(true)) return;
    gDataScelta = DataDi(m_calendario->selectedDate());
    if (!semplice()) {
        scriviParametro(QStringLiteral("DataDefaultTmp"), QString::number(m_date->currentIndex()));
        scriviParametro(QStringLiteral("datarendim"), m_dataRend->text());
        gDataRendim = m_dataRend->text();
    }
    // Set before done(), so a close or a loss of focus during the closing is not taken for a
    // cancel or checked again.
    m_chiusura = true;
    done(QDialog::Accepted);
}

// Closes at once with today, whatever day was selected. Unlike conferma() it neither checks the
// personalisation date nor stores the remembered row.
void Datario::oggi()
{
    const vb::Date oggi = Oggi();
    m_giornoRicordato = vb::Day(oggi);
    m_impostaCalendario = true;
    m_calendario->setSelectedDate(QDateDi(oggi));
    m_impostaCalendario = false;
    aggiorna();
    gDataScelta = oggi;
    m_chiusura = true;
    done(QDialog::Accepted);
}

void Datario::annulla()
{
    // A negative serial is the mark of a cancel, which sceltaSemplice() and the callers test for.
    gDataScelta = vb::Date(-1);
    m_chiusura = true;
    done(QDialog::Rejected);
}

// Escape and the window's close both count as F2: the caller must never take a cancelled
// dialog's date as picked.
void Datario::reject()
{
    if (!m_chiusura) annulla();
}

void Datario::closeEvent(QCloseEvent *event)
{
    if (!m_chiusura) annulla();
    event->accept();
}

void Datario::opzioneCliccata(int indice)
{
    if (m_caricamento) return;
    gTipoPeriodo = static_cast<std::int16_t>(indice);
    if (indice == kAnno) {
        const int riga = gAnnoPeriodo - kPrimoAnno;
        m_anni->setCurrentIndex(riga >= 0 && riga < m_anni->count() ? riga : -1);
        m_anni->setVisible(true);
    } else {
        m_anni->setVisible(false);
    }
    gPeriodoCambiato = true;
    // A preset needs no further input and ends the dialog here, so the globals above must be set
    // first. The year option stays open for a choice in the list.
    if (indice != kAnno) conferma();
}

void Datario::annoCliccato(int indice)
{
    if (m_caricamento || indice < 0) return;
    gAnnoPeriodo = static_cast<std::int16_t>(m_anni->itemText(indice).toInt());
    gPeriodoCambiato = true;
}

void Datario::testoDateModificato(const QString &testo)
{
    if (m_caricamento) return;
    // Emptying the box deletes the entry it last showed and saves the list. m_ultimaData holds
    // that entry's row.
    if (vb::Trim(testo).isEmpty() && m_ultimaData >= 0 && m_ultimaData < m_date->count()) {
        m_date->removeItem(m_ultimaData);
        salvaDate();
    }
    // While entries remain, typed text does not stay: the box goes back to the first entry after
    // every edit.
    if (m_date->count() > 0) {
        m_date->setCurrentIndex(0);
        m_ultimaData = 0;
    } else {
        m_ultimaData = -1;
    }
}

std::optional<vb::Date> Datario::sceltaSemplice(vb::Date iniziale)
{
    // Created at first use and kept as a child, so it is reused later and destroyed with this
    // dialog.
    if (!m_semplice) {
        m_semplice = new Datario(this);
        m_semplice->setObjectName(QStringLiteral("DatarioSemplice"));
    }
    m_semplice->setModo(kModoSemplice);
    // This overwrites the caller's date, which is harmless because each way of ending the outer
    // dialog writes gDataScelta anew.
    gDataScelta = iniziale;
    m_semplice->mostra();
    if (gDataScelta.serial() < 0) return std::nullopt;
    return gDataScelta.dateOnly();
}

void Datario::aggiungiData()
{
    const auto scelta = sceltaSemplice(LeggiData(m_date->currentText()).value_or(Oggi()));
    if (!scelta) return;
    // The count stands for no later date found yet. With days 10, 20 and 30 listed, picking 25
    // stops at row 2 and goes in before 30. A date already listed ends the method unchanged, and
    // unreadable entries are passed over.
    int posto = m_date->count();
    for (int i = 0; i < m_date->count(); ++i) {
        const auto voce = LeggiData(m_date->itemText(i));
        if (!voce) continue;
        if (*voce == *scelta) return;
        if (*voce > *scelta && posto == m_date->count()) posto = i;
    }
    m_date->insertItem(posto, TestoDataBreve(*scelta));
    salvaDate();
    // The box shows the earliest entry afterwards, not necessarily the one just added.
    m_date->setCurrentIndex(0);
    m_ultimaData = 0;
}

void Datario::scegliDataRendim()
{
    const auto scelta = sceltaSemplice(LeggiData(m_dataRend->text()).value_or(Oggi()));
    if (scelta) m_dataRend->setText(TestoDataBreve(*scelta));
}

// Blank is allowed, as the date is optional. With avvisa false the answer comes without a message,
// so the caller can first look at where the focus went.
bool Datario::dataRendValida(bool avvisa)
{
    const QString t = vb::Trim(m_dataRend->text());
    if (t.isEmpty() || (vb::IsDate(t) && vb::CDate(t).serial() >= 0)) return true;
    if (avvisa) {
        forms::MsgBox(QStringLiteral("DATA PERSONALIZZA PORTAFOGLIO ERRATA"), forms::vbOKOnly);
        // Queued: the focus may be moving away right now.
        QMetaObject::invokeMethod(
            m_dataRend, [this] { m_dataRend->setFocus(); }, Qt::QueuedConnection);
    }
    return false;
}

void Datario::salvaDate()
{
    QString elenco;
    // Each entry is followed by a separator, the form carica() splits again.
    for (int i = 0; i < m_date->count(); ++i)
        elenco += m_date->itemText(i) + QLatin1Char('|');
    scriviParametro(QStringLiteral("Date"), elenco);
}

void Datario::scriviParametro(const QString &chiave, const QString &valore)
{
    // The plain picker shares this code but must leave the full dialog's stored settings alone.
    if (semplice()) return;
    ScriviIni(gPathIni, kSezione, chiave, valore);
}

void Datario::battito()
{
    const vb::Date adesso = OraCorrente();
    // The day fraction is rounded to the nearest millisecond. The remainder turns a value rounded
    // up to 86400000 into 0, so midnight shows as 00:00:00 rather than an invalid time.
    const QString testo =
        QTime::fromMSecsSinceStartOfDay(static_cast<int>(adesso.timeOfDay() * 86400000.0 + 0.5) % 86400000)
            .toString(QStringLiteral("HH:mm:ss"));
    // The timer ticks ten times a second, and this avoids setting the same text again.
    if (m_orario->text() != testo) m_orario->setText(testo);
}

bool Datario::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_aperto) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Both instances filter the application while the plain picker is open over the full one;
        // the window test lets F2 cancel only the one that holds the control.
        if (widget && widget->window() == this) {
            annulla();
            return true;
        }
    }
    if (watched == m_dataRend && event->type() == QEvent::FocusOut && !m_chiusura) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a popup is not leaving the field, so no check
        // runs.
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return QDialog::eventFilter(watched, event);
        // A valid date is saved on leaving the field, even if the dialog is cancelled later;
        // gDataRendim itself changes only on confirming.
        if (dataRendValida(false)) {
            scriviParametro(QStringLiteral("datarendim"), m_dataRend->text());
        } else {
            // Towards confirm (which checks the date itself), today, the date button that
            // replaces the text, or a preset, the wrong date is not reported twice.
            QWidget *verso = QApplication::focusWidget();
            const bool esente = verso == m_esci || verso == m_oggi || verso == m_cmdDataPP ||
                                std::find(m_opzioni.begin(), m_opzioni.end(), verso) != m_opzioni.end();
            if (!esente) dataRendValida(true);
        }
    }
    // The focus event is passed on in either case, because the box still has to handle its own
    // loss of focus.
    return QDialog::eventFilter(watched, event);
}

} // namespace nivaro
