#pragma once
// The keys a screen gives a use of its own, as data: each row names a key, the state it holds in
// (the box entered last, the grid or list flag, a panel shown) and what the key then does. The
// screen base reads the table before the focused control sees the key, whatever kind of control
// that is: a key the table takes in the state the screen is in never reaches the control, a key
// it does not take is left to the control and to the screen's remaining handler.
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

namespace nivaro
{

struct TastoDelloSchermo {
    int tasto = 0;              // the key's code (kTastoInvio, kTastoSu, ...)
    QString stato;              // the state, as the screen names it
    std::function<bool()> vale; // the state holds now; none: always
    std::function<void()> fa;   // what the key does; none: nothing happens
    // The key goes from the control that has the focus (on as Tab, or acting there and nothing
    // else), not from the box entered last: that box, left unchecked toward a button, is checked
    // as the focus reaches a control that checks, and is not entered again first.
    bool dalFuoco = false;
};

class TastiDelloSchermo
{
  public:
    void aggiungi(int tasto, const QString &stato, std::function<bool()> vale, std::function<void()> fa = {});
    // A row whose key moves on as Tab from the control that has the focus (TastoDelloSchermo::dalFuoco).
    void aggiungiDalFuoco(int tasto, const QString &stato, std::function<bool()> vale,
                          std::function<void()> fa);
    const std::vector<TastoDelloSchermo> &righe() const { return m_righe; }
    // The first row of the key whose state holds now; null: the key is the control's.
    const TastoDelloSchermo *valida(int tasto) const;
    // Runs the row that takes the key, pressed with the modifier state `shift` (1 Shift, 2 Ctrl,
    // 4 Alt): a key with Ctrl or Alt is no key of the table. True when a row took it.
    bool esegui(int tasto, int shift) const;

    // A state in which the screen takes every key itself: the shared key handler (F2's exit, the
    // forced end, the file search) does not run while it holds.
    void senzaTastiComuni(const QString &stato, std::function<bool()> vale);
    // The state named by senzaTastiComuni that holds now; null: the shared key handler runs.
    const QString *statoSenzaTastiComuni() const;
    // Every state named by senzaTastiComuni, held now or not.
    QStringList statiSenzaTastiComuni() const;

  private:
    std::vector<TastoDelloSchermo> m_righe;
    std::vector<std::pair<QString, std::function<bool()>>> m_senzaComuni;
};

} // namespace nivaro
