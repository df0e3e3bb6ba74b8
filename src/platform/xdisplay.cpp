/*
 * Tests a display by opening and closing a connection on a detached thread while the caller waits
 * a limited time, and separately reads the error state of the connection Qt holds.
 */
#include "xdisplay.h"

#include <QGuiApplication>
#include <future>
#include <memory>
#include <thread>
#include <xcb/xcb.h>

namespace ravix {

DisplayAnswer askDisplay(const QString &display, std::chrono::milliseconds patience)
{
    const QByteArray name = display.toLocal8Bit();
    // xcb_connect has no deadline of its own: it is asked on a thread that may be left
    // waiting.
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> answered = answer->get_future();
    // Both captures are copies, because the thread may still use them after this function has
    // returned Silent.
    std::thread([name, answer] {
        xcb_connection_t *connection = xcb_connect(name.isEmpty() ? nullptr : name.constData(), nullptr);
        // A failed xcb_connect still returns an object, which holds the error and has to be
        // released by xcb_disconnect as well.
        const bool ok = xcb_connection_has_error(connection) == 0;
        xcb_disconnect(connection);
        answer->set_value(ok);
    }).detach();
    if (answered.wait_for(patience) != std::future_status::ready)
        return DisplayAnswer::Silent;
    return answered.get() ? DisplayAnswer::Answers : DisplayAnswer::Refuses;
}

int displayConnectionError()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    return connection ? xcb_connection_has_error(connection) : 0;
}

} // namespace ravix
