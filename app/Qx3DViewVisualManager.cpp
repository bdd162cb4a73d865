/*
 * Paints the main window's look by overriding a few elements of Qt's Fusion style and passing the
 * rest on to it. Installing sets one style for the whole application and gives the frame an event
 * filter that restores the bar face colours. The tool bar background is filled from the palette,
 * so it follows what that filter sets, while menu items and hot buttons share one gradient helper.
 */
#include "app/Qx3DViewVisualManager.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>

namespace {

// Puts the bar face back whenever the frame's palette is recomputed.
class BarFaceKeeper : public QObject {
public:
    // Applies the colours at once, before the filter is installed, so the frame has them without
    // waiting for a palette event. The frame is the parent and deletes the keeper, so the
    // reference stays valid for the keeper's life.
    explicit BarFaceKeeper(QMainWindow& frame) : QObject(&frame), frame(frame) { apply(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &frame && (event->type() == QEvent::ApplicationPaletteChange ||
                                  event->type() == QEvent::PaletteChange)) {
            // This test ends the recursion: setPalette() in apply() sends the frame another
            // PaletteChange, which comes back here, finds both colours in place and does nothing.
            if (frame.palette().color(QPalette::Window) != barFaceColor ||
                frame.palette().color(QPalette::Button) != barFaceColor) {
                apply();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        // Starts from the frame's current palette, so the other roles keep their values;
        // setColor() without a group sets the active, inactive and disabled colours alike.
        QPalette palette = frame.palette();
        palette.setColor(QPalette::Window, barFaceColor);
        palette.setColor(QPalette::Button, barFaceColor);
        frame.setPalette(palette);
    }

    QMainWindow& frame;
};

// A button whose drop-down menu is open keeps the base style's fill.
bool isMenuButtonDown(const QStyleOption* option, const QWidget* widget) {
    // The menu may belong to the button or to its default action, so both are tried. Without a
    // visible menu the answer is the pressed state, which also covers a null widget, since
    // qobject_cast then gives null.
    if (const auto* button = qobject_cast<const QToolButton*>(widget)) {
        const QMenu* menu = button->menu();
        if (menu == nullptr && button->defaultAction() != nullptr) {
            menu = button->defaultAction()->menu();
        }
        if (menu != nullptr && menu->isVisible()) {
            return true;
        }
    }
    return option->state.testFlag(QStyle::State_Sunken);
}

} // namespace

void paintCaptionFill(QPainter& painter, const QRect& rect, bool active) {
    if (!active) {
        painter.fillRect(rect, inactiveCaptionColor);
        return;
    }
    // The gradient is in the painter's coordinates, so it's anchored to the rectangle's own
    // corners: with a top of 10 and a height of 20 it runs from y 10 to y 29.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, activeCaptionStart);
    gradient.setColorAt(1.0, activeCaptionEnd);
    painter.fillRect(rect, gradient);
}

QColor captionTextColor() {
    return QColor(0, 0, 0);
}

void paintHighlightFill(QPainter& painter, const QRect& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.topRight());
    gradient.setColorAt(0.0, highlightStart);
    gradient.setColorAt(1.0, highlightEnd);
    painter.fillRect(rect, gradient);
}

// The proxy takes ownership of the Fusion style. The icons are fetched with qualified calls to
// reach the base version, as the override would consult members not yet filled in. No option is
// passed, so they're made for the application's layout direction, which is recorded with them.
Qx3DViewVisualManager::Qx3DViewVisualManager()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {
    setObjectName(QStringLiteral("Qx3DViewVisualManager"));
    horizontalExtension = QProxyStyle::standardIcon(SP_ToolBarHorizontalExtensionButton);
    verticalExtension = QProxyStyle::standardIcon(SP_ToolBarVerticalExtensionButton);
    extensionsDirection = QGuiApplication::layoutDirection();
}

QIcon Qx3DViewVisualManager::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                          const QWidget* widget) const {
    // The base style's extension icons depend on the layout direction alone.
    const Qt::LayoutDirection direction =
        option != nullptr ? option->direction : QGuiApplication::layoutDirection();
    if (direction == extensionsDirection) {
        if (icon == SP_ToolBarHorizontalExtensionButton)
            return horizontalExtension;
        if (icon == SP_ToolBarVerticalExtensionButton)
            return verticalExtension;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void Qx3DViewVisualManager::drawControl(ControlElement element, const QStyleOption* option,
                                        QPainter* painter, const QWidget* widget) const {
    if (element == CE_ToolBar) {
        // Bars are flat in the bar face.
        painter->fillRect(option->rect, option->palette.window());
        return;
    }
    // Disabled items and separators fall through to the base style even when selected.
    if (element == CE_MenuItem && option->state.testFlag(State_Selected) &&
        option->state.testFlag(State_Enabled)) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            item != nullptr && item->menuItemType != QStyleOptionMenuItem::Separator) {
            paintHighlightFill(*painter, option->rect);
            painter->save();
            painter->setPen(option->palette.color(QPalette::Mid));
            // A one-pixel outline extends one pixel past the given width and height, so a 100 by
            // 20 item is outlined as 99 by 19 to stay inside its rectangle.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            // The text and icon on the gradient, in the normal text colour.
            QStyleOptionMenuItem plain = *item;
            // The option is const, so the flag is cleared on a copy. With it left set, the base
            // style would paint its own selection over the gradient.
            plain.state &= ~State_Selected;
            QProxyStyle::drawControl(element, &plain, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void Qx3DViewVisualManager::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                          QPainter* painter, const QWidget* widget) const {
    // Only buttons sitting directly on a tool bar get the gradient; tool buttons elsewhere, and
    // pressed ones, are left to the base style.
    if (element == PE_PanelButtonTool && option->state.testFlag(State_MouseOver) &&
        option->state.testFlag(State_Enabled) && !isMenuButtonDown(option, widget) &&
        widget != nullptr && qobject_cast<const QToolBar*>(widget->parentWidget()) != nullptr) {
        paintHighlightFill(*painter, option->rect);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void installVisualManager(QMainWindow& frame) {
    // The style is shared, so a second frame reuses the one in place; the application owns it. The
    // keeper below is made per frame.
    if (qobject_cast<Qx3DViewVisualManager*>(QApplication::style()) == nullptr) {
        QApplication::setStyle(new Qx3DViewVisualManager);
    }
    frame.installEventFilter(new BarFaceKeeper(frame));
    frame.setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks |
                         QMainWindow::AllowTabbedDocks);
}
