#pragma once
#include "ui/Periodi.h"

#include <QWidget>
#include <optional>

class QLineEdit;
class QPushButton;

namespace nivaro
{

// The date picker on `iniziale` for one plain date, the screen's period preset kept; nullopt when
// the picker was closed without a pick (gDataScelta then holds the picker's cancel mark).
std::optional<vb::Date> ScegliDataSemplice(vb::Date iniziale);
// Writes a date into a screen's own day, month and year boxes.
void ScriviTripla(QLineEdit *giorno, QLineEdit *mese, QLineEdit *anno, vb::Date data);

// The day/month/year triple ("00", "00", "0000") with its ">" button to the date picker, shared by
// every screen that takes a date. As a plain date, ">" shows the picker on the triple's date (or
// today) and writes the date picked; for a period the screen handles the button itself
// (impostaPeriodo) and calls ScegliPeriodo.
class CampoData : public QWidget
{
    Q_OBJECT
  public:
    explicit CampoData(QWidget *parent = nullptr);

    QLineEdit *giorno() const { return m_giorno; }
    QLineEdit *mese() const { return m_mese; }
    QLineEdit *anno() const { return m_anno; }
    QPushButton *cmdData() const { return m_cmdData; }

    TriplaData tripla() const;
    void impostaTripla(const TriplaData &tripla);
    // The date typed; 0 when the three boxes do not form one.
    double data() const;
    void impostaData(vb::Date data);
    void pulisci();
    void impostaAbilitato(bool abilitato);

    // With a period, ">" only signals richiestaCalendario.
    void impostaPeriodo(bool periodo) { m_periodo = periodo; }

    // The plain-date pick of ">": true when a date was picked.
    bool scegliData();

  signals:
    void richiestaCalendario();
    void dataCambiata();

  private:
    QLineEdit *m_giorno;
    QLineEdit *m_mese;
    QLineEdit *m_anno;
    QPushButton *m_cmdData;
    bool m_periodo = false;
};

// The period pick: shows the picker on the from-date (or the to-date when the picked date is the
// end), and when not cancelled fills both triples through ImpostaPeriodo. True when the period or
// the date changed (the screen then reloads its figures).
bool ScegliPeriodo(CampoData &da, CampoData &a, int dataSceltaFine, long dataFine = 0, int tipoEstratto = 99);

} // namespace nivaro
