#pragma once
#include "ui/Posizionamento.h"

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;

namespace nivaro
{

// The common base of every screen: placement restored when it first shows and saved when it
// closes, key preview through the shared key handler (F2 presses its "&USCITA" button), the
// minimum size, and numbered field errors titled as the program titles them, with the focus sent
// back to the field at fault. The object name is the screen's name (the INI section of its
// placement). A start screen is shown inside the main window's MDI area; every other screen modally.
class Schermata : public QDialog
{
    Q_OBJECT
  public:
    enum class Piazzamento {
        SottoChiamante, // under the opener's title bar unless stored (most screens)
        Memorizzata,    // the stored position
        Centrata,       // small dialogs: centred on the display
        Libera,         // the screen places itself
    };

    explicit Schermata(const QString &nome, QWidget *parent = nullptr);
    ~Schermata() override;

    void impostaPiazzamento(Piazzamento piazzamento) { m_piazzamento = piazzamento; }
    void impostaBordoSchermata(Bordo bordo);
    // In twips; applied by the resize handler.
    void impostaDimensioneMinima(long larghezza, long altezza);

    // The exit button; by default the first button captioned "&USCITA". It leaves a field without
    // that field's check.
    void impostaBottoneUscita(QAbstractButton *bottone);
    QAbstractButton *bottoneUscita() const;

    // Field errors: "<PROGRAM> -ERRORE N. <n>", or the prefix a screen family sets
    // ("NIVARO - ERRORE N. " for the personalisation screens).
    void impostaPrefissoErrore(const QString &prefisso) { m_prefissoErrore = prefisso; }
    QString titoloErrore(int numero) const;
    // Shows the message with the error icon and puts the focus back on the field (text selected,
    // no leave-check of the field the focus comes from).
    void erroreCampo(int numero, const QString &messaggio, QWidget *campo);

    // Key preview: the shared key handler, then the screen's own keys; true consumes the key.
    bool anteprimaTasto(QKeyEvent *evento);

    // Placement when it first shows (also called by the start-up for MDI children).
    void applicaPiazzamento();

  protected:
    // The size the screen's content needs (every column of its grid, some fifteen rows), in
    // pixels; invalid for a screen that has no such need. Used at the first show when no size was
    // stored, never below the minimum and never beyond the available area.
    virtual QSize dimensioneContenuto() const;

    // The screen's own keys, after the shared handler; true consumes the key.
    virtual bool tastiSchermo(QKeyEvent *evento, int codiceTasto, int shift);

    void showEvent(QShowEvent *evento) override;
    // Fills the main window (or, alone, the screen), for the screens that always open maximised.
    void massimizza();
    void resizeEvent(QResizeEvent *evento) override;
    void keyPressEvent(QKeyEvent *evento) override;
    void done(int risultato) override;

  private:
    Piazzamento m_piazzamento = Piazzamento::SottoChiamante;
    QString m_prefissoErrore;
    QPointer<QAbstractButton> m_uscita;
    long m_minLarghezza = 0;
    long m_minAltezza = 0;
    bool m_piazzata = false;
    bool m_salvata = false;
    bool m_inRidimensiona = false;
};

} // namespace nivaro
