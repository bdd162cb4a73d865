// The main window's look: the bar face after a palette change, the caption
// fills, and the highlight gradient of hot buttons and menu items.

#include "app/Qx3DViewVisualManager.h"
#include "app/QxFloatingPaneTranslucency.h"
#include "app/QxFramePaneTitleBar.h"
#include "tests/app/main_frame_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Makes the protected initStyleOption public, so a test can obtain the option the button itself
// would paint with.
class ExposedToolButton : public QToolButton {
public:
    using QToolButton::initStyleOption;
};

// Draws one primitive on a white image of the option's size. The option's rectangle should start
// at (0, 0), or part of the drawing falls outside the image. The fixed format and background let
// two results be compared pixel by pixel.
QImage renderPrimitive(const QStyle& style, QStyle::PrimitiveElement element,
                       const QStyleOption& option, const QWidget* widget) {
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    style.drawPrimitive(element, &option, &painter, widget);
    return image;
}

// Within a step of rounding (the gradient is sampled at pixel centres).
bool isNear(QColor a, QColor b) {
    return std::abs(a.red() - b.red()) <= 2 && std::abs(a.green() - b.green()) <= 2 &&
           std::abs(a.blue() - b.blue()) <= 2;
}

// True for colours within the highlight's range. Plain white is rejected because its red of 255 is
// above 224, so an unpainted pixel of the test images does not pass.
bool isHighlightGradient(QColor c) {
    return c.red() >= 151 && c.red() <= 224 && c.green() >= 217 && c.blue() >= 251;
}

// Palette and style belong to the whole QApplication, so changes made here would reach later
// tests. The members record both before the test body runs, and the destructor puts them back.
class Qx3DViewVisualManagerExclusiveDisplayTest : public MainFrameFixture {
protected:
    ~Qx3DViewVisualManagerExclusiveDisplayTest() override {
        QApplication::setPalette(savedPalette);
        QApplication::setStyle(QStyleFactory::create(savedStyle));
    }

    QPalette savedPalette = QApplication::palette();
    // Kept as a name, not a pointer: QApplication deletes its old style when another is set, so
    // the style is created afresh from the name.
    QString savedStyle = QApplication::style()->name();
};

TEST_F(Qx3DViewVisualManagerExclusiveDisplayTest, BarFaceKeptAfterPaletteChange) {
    createFrame();
    installVisualManager(*frame);
    EXPECT_TRUE(frame->dockOptions().testFlag(QMainWindow::AnimatedDocks));
    EXPECT_TRUE(frame->dockOptions().testFlag(QMainWindow::AllowNestedDocks));
    EXPECT_TRUE(frame->dockOptions().testFlag(QMainWindow::AllowTabbedDocks));

    // A palette built from pure red would tint the bars if they followed the application palette.
    QApplication::setPalette(QPalette(QColor(255, 0, 0)));
    settle();
    const auto* message = frame->statusBar()->findChild<QLabel*>(QStringLiteral("MessagePane"));
    ASSERT_NE(message, nullptr);
    const QImage bar = frame->grab().toImage();
    // Right of the message text.
    const QPoint inside =
        message->mapTo(frame.get(), QPoint(message->width() - 3, message->height() / 2));
    EXPECT_EQ(QColor(bar.pixel(inside)), barFaceColor);
    // The main bar where none of its buttons (or its overflow button) lies.
    QToolBar* mainBar = frame->toolBar(0);
    // Scans from the right edge to the left until childAt finds no child widget. The x of -1 means
    // not found yet, and the assertion after the loop stops the test if the bar has no free spot.
    QPoint face(-1, mainBar->height() / 2);
    for (int x = mainBar->width() - 3; x > 0 && face.x() < 0; --x)
        if (mainBar->childAt(x, face.y()) == nullptr)
            face.setX(x);
    ASSERT_GE(face.x(), 0);
    EXPECT_EQ(QColor(bar.pixel(mainBar->mapTo(frame.get(), face))), barFaceColor);
    EXPECT_EQ(mainBar->palette().color(QPalette::Button), barFaceColor);
}

TEST_F(Qx3DViewVisualManagerExclusiveDisplayTest, CaptionFilledByActivity) {
    createFrame();
    Qx3DViewFramePane* pane = frame->pane(8);
    // The pane is docked and shown without being activated, which gives the inactive caption.
    pane->setFloating(false);
    pane->show();
    settle();
    QxFramePaneTitleBar* title = Qx3DViewFramePaneFrameWnd::of(pane)->titleBar();
    EXPECT_FALSE(title->isCaptionActive());
    const QImage inactive = title->grab().toImage();
    EXPECT_EQ(QColor(inactive.pixel(inactive.width() / 2, 1)), inactiveCaptionColor);

    // The active fill is painted straight onto an image, so the check needs no window activation.
    // Rows 0 and 19 are the first and last of 20, where the gradient is close to its end colours
    // but not exactly on them, hence isNear.
    QImage active(10, 20, QImage::Format_RGB32);
    QPainter painter(&active);
    paintCaptionFill(painter, active.rect(), true);
    // The painter has to finish before the pixels of its image are read.
    painter.end();
    EXPECT_TRUE(isNear(active.pixel(5, 0), activeCaptionStart));
    EXPECT_TRUE(isNear(active.pixel(5, 19), activeCaptionEnd));
}

TEST_F(Qx3DViewVisualManagerExclusiveDisplayTest, HotButtonWithOpenMenuKeepsDefaultFill) {
    QToolBar bar;
    auto* button = new ExposedToolButton();
    auto* menu = new QMenu(button);
    menu->addAction(QStringLiteral("item"));
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    bar.addWidget(button);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));

    Qx3DViewVisualManager style;
    QStyleOptionToolButton option;
    button->initStyleOption(&option);
    // The hover state is set by hand, as no real mouse is over the button; clearing the pressed
    // state leaves hover as the case under test.
    option.state |= QStyle::State_MouseOver | QStyle::State_Enabled;
    option.state &= ~QStyle::State_Sunken;
    option.rect = QRect(0, 0, 24, 24);

    const QImage hot = renderPrimitive(style, QStyle::PE_PanelButtonTool, option, button);
    EXPECT_TRUE(isHighlightGradient(hot.pixel(12, 12)));

    // popup returns at once, unlike exec, so the button can be drawn while its menu is open.
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // The option is the same as before; what changed is the open menu, which the style can learn
    // from the button passed as widget.
    const QImage dropped = renderPrimitive(style, QStyle::PE_PanelButtonTool, option, button);
    EXPECT_FALSE(isHighlightGradient(dropped.pixel(12, 12)));
    // With the menu open the result must equal plain Fusion in each pixel, not merely lack the
    // highlight.
    std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    EXPECT_EQ(dropped, renderPrimitive(*base, QStyle::PE_PanelButtonTool, option, button));
    menu->close();
}

TEST_F(Qx3DViewVisualManagerExclusiveDisplayTest, HighlightedMenuItemGetsGradient) {
    QMenu menu;
    QAction* item = menu.addAction(QStringLiteral("項目"));
    // Makes the item the menu's current one, matching the selected state set in the option below.
    menu.setActiveAction(item);
    Qx3DViewVisualManager style;
    QStyleOptionMenuItem option;
    option.initFrom(&menu);
    option.menuItemType = QStyleOptionMenuItem::Normal;
    option.text = item->text();
    option.state |= QStyle::State_Selected | QStyle::State_Enabled;
    option.rect = QRect(0, 0, 120, 22);
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    style.drawControl(QStyle::CE_MenuItem, &option, &painter, &menu);
    painter.end();
    // Sampled near both ends of the 120 pixel wide item at half its height, so a highlight
    // covering just part of the row would fail.
    EXPECT_TRUE(isHighlightGradient(image.pixel(3, 11)));
    EXPECT_TRUE(isHighlightGradient(image.pixel(116, 11)));
}

} // namespace
