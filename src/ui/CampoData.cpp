/*
 * Builds the day, month and year boxes with their picker button, and carries dates between the
 * boxes, TriplaData and vb::Date. The picker is driven through globals: gDataScelta holds the
 * starting date before Datario::mostra and the pick after it, a negative serial meaning cancelled.
 * ScegliDataSemplice wraps that exchange for one date, while ScegliPeriodo follows it with
 * ImpostaPeriodo to fill two triples.
 */
#include "ui/CampoData.h"

#include "common/Globali.h"
#include "ui/CampoTesto.h"
#include "ui/Datario.h"
#include "ui/SoloTab.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace nivaro
{

namespace
{

QLineEdit *Casella(QWidget *parent, const char *nome, int lunghezza)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(nome));
    // The maximum also drives the automatic move: CampoTesto goes on to the next box once typing
    // fills this one, so "31" in the day leads to the month.
    box->setMaxLength(lunghezza);
    box->setAlignment(Qt::AlignCenter);
    // Two digits wider than the content, as frame and margins take part of the width: the year box
    // is six zeros wide.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(lunghezza + 2, QLatin1Char('0'))));
    CampoTesto::applica(box, Filtro::Cifre);
    return box;
}

} // namespace

CampoData::CampoData(QWidget *parent) : QWidget(parent)
{
    auto *riga = new QHBoxLayout(this);
    riga->setContentsMargins(0, 0, 0, 0);
    riga->setSpacing(2);
    m_giorno = Casella(this, "Giorno", 2);
    m_mese = Casella(this, "Mese", 2);
    m_anno = Casella(this, "Anno", 4);
    m_cmdData = new QPushButton(QStringLiteral(">"), this);
    m_cmdData->setObjectName(QStringLiteral("cmdData"));
    // Keeps Enter in a dialog from pressing this button as its default.
    m_cmdData->setAutoDefault(false);
    m_cmdData->setFixedWidth(m_cmdData->fontMetrics().horizontalAdvance(QStringLiteral(">>>")));
    // The date button leaves a box without the box's check; a full year goes on past it.
    SegnaSenzaControllo(m_cmdData);
    SegnaSoloTab(m_cmdData);
    for (QWidget *w : {static_cast<QWidget *>(m_giorno), static_cast<QWidget *>(m_mese),
                       static_cast<QWidget *>(m_anno), static_cast<QWidget *>(m_cmdData)})
        riga->addWidget(w);
    riga->addStretch(1);
    setFocusProxy(m_giorno);
    // textEdited fires for the user's edits only, so impostaTripla and pulisci do not emit
    // dataCambiata.
    for (QLineEdit *box : {m_giorno, m_mese, m_anno})
        connect(box, &QLineEdit::textEdited, this, &CampoData::dataCambiata);
    // m_periodo is read at each click, so impostaPeriodo may be called after construction.
    connect(m_cmdData, &QPushButton::clicked, this, [this] {
        if (m_periodo)
            emit richiestaCalendario();
        else
            scegliData();
    });
}

void ScriviTripla(QLineEdit *giorno, QLineEdit *mese, QLineEdit *anno, vb::Date data)
{
    const TriplaData t = TriplaDi(data);
    giorno->setText(t.giorno);
    mese->setText(t.mese);
    anno->setText(t.anno);
}

TriplaData CampoData::tripla() const
{
    return {m_giorno->text(), m_mese->text(), m_anno->text()};
}

void CampoData::impostaTripla(const TriplaData &tripla)
{
    m_giorno->setText(tripla.giorno);
    m_mese->setText(tripla.mese);
    m_anno->setText(tripla.anno);
}

double CampoData::data() const
{
    return DataDiTripla(tripla());
}

void CampoData::impostaData(vb::Date data)
{
    impostaTripla(TriplaDi(data));
}

void CampoData::pulisci()
{
    impostaTripla({});
}

void CampoData::impostaAbilitato(bool abilitato)
{
    // The picker button is not touched and keeps its own state.
    for (QLineEdit *box : {m_giorno, m_mese, m_anno})
        box->setEnabled(abilitato);
}

std::optional<vb::Date> ScegliDataSemplice(vb::Date iniziale)
{
    gDataScelta = iniziale;
    // A plain date must not disturb the period preset a screen keeps.
    const std::int16_t tipo = gTipoPeriodo;
    gTipoPeriodo = kDataSemplice;
    Datario::istanza().mostra();
    // Put back only after the picker has closed, and before the cancel test, so both outcomes
    // restore it.
    gTipoPeriodo = tipo;
    if (gDataScelta.serial() < 0) return std::nullopt;
    return gDataScelta;
}

bool CampoData::scegliData()
{
    const double attuale = data();
    const std::optional<vb::Date> scelta = ScegliDataSemplice(attuale > 0 ? vb::Date(attuale) : Oggi());
    if (!scelta) return false;
    impostaData(*scelta);
    // Writing the boxes from code raises no textEdited, so the change is signalled here.
    emit dataCambiata();
    return true;
}

bool ScegliPeriodo(CampoData &da, CampoData &a, int dataSceltaFine, long dataFine, int tipoEstratto)
{
    const double iniziale = dataSceltaFine != 0 ? a.data() : da.data();
    gDataScelta = iniziale > 0 ? vb::Date(iniziale) : Oggi();
    Datario::istanza().mostra();
    if (gDataScelta.serial() < 0) return false;
    // Both triples are copied before ImpostaPeriodo writes into the boxes; the comparison at the
    // end needs the old texts.
    const TriplaData primaDa = da.tripla();
    const TriplaData primaA = a.tripla();
    ImpostaPeriodo(da.giorno(), da.mese(), da.anno(), a.giorno(), a.mese(), a.anno(), dataSceltaFine,
                   dataFine, tipoEstratto);
    return gPeriodoCambiato || !(da.tripla() == primaDa) || !(a.tripla() == primaA);
}

} // namespace nivaro
