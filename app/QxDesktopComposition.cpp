/*
 * Finds out whether a compositing manager is running, by platform: Wayland counts as yes, and on
 * xcb the X server is asked. The X11 query takes two round trips, one for the atom of the
 * selection name and one for its owner, and a failure in either counts as no.
 */
#include "app/QxDesktopComposition.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// xcb allocates its replies with malloc and leaves freeing them to the caller, so the default
// delete would not fit.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

bool compositorOwnsSelection(xcb_connection_t* connection) {
    // The screen of $DISPLAY, the one the program runs on.
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // Zero means the display name could not be parsed; screen 0 is then assumed.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    // The host name is not needed. The pointer starts as null, which free accepts.
    std::free(host);
    // The selection is per screen: screen 1 gives "_NET_WM_CM_S1".
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    // Only an existing atom can have an owner; never create one here.
    const ReplyPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()),
        nullptr));
    // Covers both a failed request and a name the server does not know.
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return false;
    }
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

} // namespace

bool isDwmCompositionEnabled() {
    // Without an application object there is no platform to ask.
    if (qGuiApp == nullptr) {
        return false;
    }
    const QString platform = QGuiApplication::platformName();
    // Matches by prefix, so that names such as "wayland-egl" count too.
    if (platform.startsWith(QLatin1String("wayland"))) {
        return true;
    }
    if (platform != QLatin1String("xcb")) {
        return false;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return false;
    }
    return compositorOwnsSelection(x11->connection());
}
