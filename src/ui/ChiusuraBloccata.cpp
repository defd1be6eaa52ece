#include "ui/ChiusuraBloccata.h"

#include "ui/Schermata.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdint>
#include <cstdlib>
#include <xcb/xcb.h>

namespace nivaro
{

namespace
{

xcb_atom_t Atomo(xcb_connection_t *connessione, const char *nome)
{
    const xcb_intern_atom_cookie_t richiesta =
        xcb_intern_atom(connessione, 0, std::uint16_t(qstrlen(nome)), nome);
    xcb_intern_atom_reply_t *risposta = xcb_intern_atom_reply(connessione, richiesta, nullptr);
    if (!risposta) return XCB_ATOM_NONE;
    const xcb_atom_t atomo = risposta->atom;
    std::free(risposta);
    return atomo;
}

class ChiusuraBloccata : public QAbstractNativeEventFilter
{
  public:
    explicit ChiusuraBloccata(xcb_connection_t *connessione)
        : m_protocolli(Atomo(connessione, "WM_PROTOCOLS")), m_chiudi(Atomo(connessione, "WM_DELETE_WINDOW"))
    {
    }

    bool nativeEventFilter(const QByteArray &tipo, void *messaggio, qintptr *) override
    {
        if (tipo != QByteArrayLiteral("xcb_generic_event_t") || m_protocolli == XCB_ATOM_NONE) return false;
        const auto *evento = static_cast<const xcb_generic_event_t *>(messaggio);
        if ((evento->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
        const auto *m = reinterpret_cast<const xcb_client_message_event_t *>(evento);
        if (m->format != 32 || m->type != m_protocolli || m->data.data32[0] != m_chiudi) return false;
        QWidget *w = ChiusuraDaInoltrare(WId(m->window));
        if (!w) return false;
        // After the window system's event, as the toolkit would have delivered it.
        QTimer::singleShot(0, w, [finestra = QPointer<QWidget>(w)] {
            if (finestra) finestra->close();
        });
        return true;
    }

  private:
    xcb_atom_t m_protocolli;
    xcb_atom_t m_chiudi;
};

} // namespace

QWidget *ChiusuraDaInoltrare(WId finestra)
{
    // A screen (the client record) blocks the main window whether it is minimised or shown: the
    // question comes back at every close, not only while the screen is out of sight. A box or the
    // date picker answers for itself.
    QWidget *modale = QApplication::activeModalWidget();
    if (!modale || (!modale->window()->isMinimized() && !qobject_cast<Schermata *>(modale))) return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const QWindow *f = w->windowHandle();
        if (!f || f->winId() != finestra || w == modale || !w->isVisible()) continue;
        // Only the main window: a screen under the modal one is left to its own modal loop.
        if (qobject_cast<QDialog *>(w)) return nullptr;
        // Blocked: not a window shown over the modal one.
        for (const QWidget *p = w; p; p = p->parentWidget())
            if (p == modale) return nullptr;
        return w;
    }
    return nullptr;
}

void InstallaChiusuraBloccata()
{
    static bool installata = false;
    if (installata) return;
    installata = true;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return;
    static ChiusuraBloccata filtro(x11->connection());
    qApp->installNativeEventFilter(&filtro);
}

} // namespace nivaro
