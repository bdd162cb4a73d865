// "RenderingWindowState" of the settings file: whether the render window is
// shown, maximized, and where it stands.

#include "app/QxSettingsSections.h"
#include "app/QxSettingsValues.h"

#include "view/Qx3DViewManager.h"
#include "view/QxToolWindows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// The render window is a top-level widget beside its interface.
QWidget* renderWindowWidget(Qx3DViewManager& manager) {
    // Casts across from the interface to the widget side of the same object. The result is null
    // when there is no render window or when it is not a widget.
    return dynamic_cast<QWidget*>(manager.toolWindows().render);
}

QSize primaryScreenSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The fixed size stands in when no screen is available, so the placement can still be
    // computed.
    return screen != nullptr ? screen->geometry().size() : QSize(1024, 768);
}

int readCoordinate(QxXmlElement position, const char* name) {
    const double value = parseReal(position.attribute(name));
    if (!std::isfinite(value))
        return 0;
    // The limits keep the cast to int defined and leave room for the subtractions in
    // renderWindowRectFromSettings.
    return static_cast<int>(std::clamp(std::trunc(value), -1.0e9, 1.0e9));
}

} // namespace

QRect renderWindowRectFromSettings(int left, int top, int right, int bottom, QSize screen) {
    // The corner is kept at least 100 pixels inside the screen's right edge, and the size is then
    // measured from the moved corner. On a screen 1920 wide, left 1900 and right 2500 give x =
    // 1820 and width 680. The inner std::max keeps the clamp's bounds in order on a screen
    // narrower than 100.
    const int x = std::clamp(left, 0, std::max(0, screen.width() - 100));
    const int y = std::clamp(top, 0, std::max(0, screen.height() - 100));
    const int width = std::max(right - x, 100);
    const int height = std::max(bottom - y, 100);
    return QRect(x, y, width, height);
}

void writeRenderWindowState(QxXmlElement container, const QxSettingsTargets& targets) {
    QWidget* window = renderWindowWidget(targets.manager);
    if (window == nullptr)
        return;
    QxXmlElement state = container.addChild("RenderingWindowState");
    writeAttrBool(state, "show", window->isVisible());
    const bool maximized = window->isMaximized();
    state.setAttribute("type", maximized ? "maximized" : "default");
    // A maximized window gets no "Position"; the reader does not look for one in that case.
    if (maximized)
        return;
    // The place of a window that is not maximized (its normal geometry).
    const QRect place = window->geometry();
    QxXmlElement position = state.addChild("Position");
    position.setAttribute("left", formatInt(place.left()));
    // Left plus width is one more than QRect::right(), so the reader's subtraction restores the
    // exact width: 100 and 740 give 640 again.
    position.setAttribute("right", formatInt(place.left() + place.width()));
    position.setAttribute("top", formatInt(place.top()));
    position.setAttribute("bottom", formatInt(place.top() + place.height()));
}

void readRenderWindowState(QxXmlElement container, QxSettingsTargets& targets) {
    const QxXmlElement state = container.child("RenderingWindowState");
    QWidget* window = renderWindowWidget(targets.manager);
    if (!state || window == nullptr)
        return;
    // Any other type, also a missing one, maximizes the window.
    if (state.attribute("type") == "default") {
        const QxXmlElement position = state.child("Position");
        const QRect place = renderWindowRectFromSettings(
            readCoordinate(position, "left"), readCoordinate(position, "top"),
            readCoordinate(position, "right"), readCoordinate(position, "bottom"),
            primaryScreenSize());
        // Only the maximized flag is cleared and the other state bits stay. This comes before
        // setGeometry, so that the rectangle applies to the normal window.
        window->setWindowState(window->windowState() & ~Qt::WindowMaximized);
        window->setGeometry(place);
    } else {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    }
    // Runs after the placement, so a window that is being shown already has its state and
    // position. Any text other than "true" hides it.
    if (state.attribute("show") == "true") {
        // The interface's show brings the window up the way the command does.
        targets.manager.toolWindows().render->show();
    } else {
        window->hide();
    }
}
