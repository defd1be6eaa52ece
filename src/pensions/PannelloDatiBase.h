#pragma once
// The floating panel "Dati base del Fondo Pensione" of the pension screen: one mandate's site,
// user name, password (masked), start date, investment path and payment frequency, its notes and
// the eight payout amounts, which "&CONFERMA" stores; "&MANDATO" opens the mandate editor. While
// it shows, the screen body takes no input.
#include "pensions/engine/DatiBaseFondo.h"

#include "ui/PannelloFlottante.h"

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace nivaro
{

class PannelloDatiBase : public PannelloFlottante
{
    Q_OBJECT
  public:
    // The panel lies on `base`, the screen's main area, whose other controls wait while it shows.
    explicit PannelloDatiBase(QWidget *base);

    // The base data of gCodMandato into the labels and boxes; false when the mandate does not
    // exist (the labels keep what they showed). Raises dao::Error when the tables cannot be read.
    bool LeggiDatiBase();
    const DatiBaseFondo &dati() const { return m_dati; }

    // Shows the panel with its title and start date under a row, or above it when below there is
    // no room (pixels of the base, as PannelloFlottante::piazza takes them); the notes take the focus.
    void apriSu(const QString &titolo, const QString &dataInizio, int sottoRiga, int sopraRiga, int sinistra);
    // Hides it; the focus goes where dopoChiusura sends it.
    void chiudiPannello();

    // The screen's hand-over after a saved change (it revalues and rebuilds the grid), and where the
    // focus goes when the panel closes.
    std::function<void()> riceviModifiche;
    std::function<void()> dopoChiusura;

    static const QString kMaschera; // what the password label shows

    QLabel *lbNoteTit = nullptr;
    std::array<QLabel *, 6> lbBase{};           // site, user, password, start date, path, frequency
    QPushButton *cmdMostra = nullptr;           // shows the password while held
    QPlainTextEdit *TxtNote = nullptr;          // Txt(9)
    std::array<QLineEdit *, 8> TxtImporti{};    // Txt(10..17): annuities, then capitals
    std::array<QLabel *, 5> lbRC{};             // 1 to 4: "TOTALE", "1/3", "1/2", "2/3"
    std::array<QPushButton *, 4> cmdNoteMand{}; // "&CONFERMA", "&RIPRISTINA", "&MANDATO", "&USCITA"

  protected:
    bool eventFilter(QObject *oggetto, QEvent *evento) override;

  private:
    void costruisci();
    void mostraPassword(bool inChiaro);
    void conferma();
    void ripristina();
    void mandato();

    DatiBaseFondo m_dati;
};

} // namespace nivaro
