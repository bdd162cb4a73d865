/*
 * Tests the small controls as live widgets: a list that lays real controls over its rows, icon
 * buttons, a hyperlink and colour buttons. Events are sent straight to the widgets and take effect
 * before the call returns, so the checks follow at once; painting is checked by grabbing a widget
 * into an image and reading its pixels. The link and colour tests replace process-wide handlers
 * and hooks, which their fixtures put back after each test. Tests that need keyboard focus first
 * make their window active.
 */
#include "app/controls/QxAxisColorButton.h"
#include "app/controls/QxColorButton.h"
#include "app/controls/QxControlIcons.h"
#include "app/controls/QxControlsHooks.h"
#include "app/controls/QxCtrlItemListBox.h"
#include "app/controls/QxHyperlinkCtrl.h"
#include "app/controls/QxIconButton.h"
#include "app/controls/QxIconToggleButton.h"
#include "tests/support/gui_focus.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEnterEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// ---- item list box ---------------------------------------------------------

class ItemListBoxTest : public ::testing::Test {
protected:
    // Twelve rows do not fit into 120 pixels, so the list has something to scroll. The final
    // repositioning comes after the window is exposed, when the item rectangles it relies on are
    // laid out.
    void SetUp() override {
        list_ = std::make_unique<QxCtrlItemListBox>();
        list_->resize(200, 120);
        for (int i = 0; i < 12; ++i) {
            auto* edit = new QLineEdit(QString::number(i));
            controls_.push_back(edit);
            list_->addItem(edit);
        }
        list_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list_.get()));
        list_->repositionItems(true);
    }

    // Every hosted control lies exactly over its item.
    void expectControlsOnTheirItems() {
        // Index i stands for both the control and its row. That holds only while no control has
        // been erased from controls_, which is why the deletion test compares one pair by hand.
        for (int i = 0; i < int(controls_.size()); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(controls_[std::size_t(i)]->geometry(), list_->visualItemRect(list_->item(i)));
            EXPECT_TRUE(controls_[std::size_t(i)]->isVisible());
        }
    }

    std::unique_ptr<QxCtrlItemListBox> list_;
    // Borrowed pointers: the edits become children of the list's viewport and are destroyed with
    // it.
    std::vector<QLineEdit*> controls_;
};

TEST_F(ItemListBoxTest, ControlsAreChildrenLaidOverTheirItems) {
    ASSERT_EQ(list_->items().size(), controls_.size());
    for (QLineEdit* control : controls_) {
        EXPECT_EQ(control->parentWidget(), list_->viewport());
    }
    expectControlsOnTheirItems();
    // A row must be at least as tall as its control wants to be, or the control would be squeezed
    // when fitted to it.
    EXPECT_GE(list_->visualItemRect(list_->item(0)).height(), controls_[0]->sizeHint().height());
}

TEST_F(ItemListBoxTest, ScrollingOneLineMovesEveryControlWithItsItem) {
    // Measured before scrolling, as the expected shift. The scroll bar counts rows, not pixels, so
    // the value 1 moves the contents by one whole row.
    const int rowHeight = list_->visualItemRect(list_->item(0)).height();
    const int firstTop = controls_[1]->y();
    list_->verticalScrollBar()->setValue(1);
    expectControlsOnTheirItems();
    EXPECT_EQ(controls_[1]->y(), firstTop - rowHeight);
    // The first item scrolled out of view: its control lies above the
    // visible area, clipped by the list.
    EXPECT_LT(controls_[0]->geometry().bottom(), 0);
}

TEST_F(ItemListBoxTest, WheelScrollingKeepsControlsOnTheirItems) {
    const QPointF at(50, 50);
    // An angle delta of -120 is one notch of a common mouse wheel towards the user, which scrolls
    // down. The event goes to the viewport, where a real wheel event over the rows would arrive.
    QWheelEvent down(at, list_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list_->viewport(), &down);
    ASSERT_GT(list_->verticalScrollBar()->value(), 0);
    expectControlsOnTheirItems();
}

// The list keeps an empty slot for a control destroyed from outside, so later controls keep their
// rows. After the erase, controls_[3] is the edit made for row 4 and must still lie over item 4.
TEST_F(ItemListBoxTest, DeletedControlIsSkipped) {
    delete controls_[3];
    controls_.erase(controls_.begin() + 3);
    list_->repositionItems(false);
    EXPECT_EQ(list_->items()[3], nullptr);
    EXPECT_EQ(controls_[3]->geometry(), list_->visualItemRect(list_->item(4)));
}

// ---- icon buttons -------------------------------------------------------------

QImage iconImage(const QIcon& icon) {
    // QIcon has no comparison of its own, so icons are compared by the pixels they render at one
    // fixed size.
    return icon.pixmap(16, 16).toImage();
}

TEST(IconButtonTest, ToggleButtonShowsCompactAndFullIcons) {
    const QIcon compact = loadControlIcon(QxIconToggleButton::compactIcon);
    const QIcon full = loadControlIcon(QxIconToggleButton::fullIcon);
    ASSERT_FALSE(compact.isNull());
    ASSERT_FALSE(full.isNull());
    // Without this check the test could pass with both ids giving the same picture, and a switch
    // would never be seen.
    ASSERT_NE(iconImage(compact), iconImage(full));

    QxIconToggleButton button;
    EXPECT_TRUE(button.state());
    EXPECT_EQ(iconImage(button.icon()), iconImage(compact));
    button.setState(false);
    EXPECT_EQ(iconImage(button.icon()), iconImage(full));
    button.setState(true);
    EXPECT_EQ(iconImage(button.icon()), iconImage(compact));
}

TEST(IconButtonTest, SetIconLoadsKnownIdsOnly) {
    QxIconButton button;
    button.setText(QStringLiteral("text"));
    // An unknown id must change nothing: the caption stays, no icon appears and the stored id
    // remains 0.
    EXPECT_FALSE(button.setIcon(99999));
    EXPECT_TRUE(button.icon().isNull());
    EXPECT_EQ(button.text(), QStringLiteral("text"));
    EXPECT_EQ(button.iconId(), 0);

    EXPECT_TRUE(button.setIcon(377));
    EXPECT_EQ(button.iconId(), 377);
    EXPECT_EQ(iconImage(button.icon()), iconImage(loadControlIcon(377)));
    // A successful load also clears the caption, so the button shows the icon alone.
    EXPECT_TRUE(button.text().isEmpty());
}

// ---- hyperlink ------------------------------------------------------------------

class UrlCatcher : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls this slot by its name "open", so the name must match the string given
    // to setUrlHandler, and the class needs its meta-object.
    void open(const QUrl& url) { opened.append(url); }
};

class HyperlinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        window_->resize(400, 200);
        for (const char* scheme : {"http", "https"}) {
            // Both schemes are redirected so that a click lands in catcher_ and no browser starts.
            QDesktopServices::setUrlHandler(QString::fromUtf8(scheme), &catcher_, "open");
        }
    }

    // The registration is process-wide while catcher_ dies with the fixture, so the handlers have
    // to be removed here.
    void TearDown() override {
        for (const char* scheme : {"http", "https"}) {
            QDesktopServices::unsetUrlHandler(QString::fromUtf8(scheme));
        }
    }

    std::unique_ptr<QWidget> window_;
    UrlCatcher catcher_;
};

TEST_F(HyperlinkTest, AddressAndTextFillEachOther) {
    const struct {
        const char* name;
        const char* text;
        const char* url;
        const char* shownText;
        const char* address;
    } cases[] = {
        {"address without text shows the address", "", "https://example.com/a", "https://example.com/a",
         "https://example.com/a"},
        {"text without address is the address", "https://example.com/b", "", "https://example.com/b",
         "https://example.com/b"},
        {"both kept", "ホームページ", "https://example.com/c", "ホームページ", "https://example.com/c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The link belongs to window_ through its parent, so links of earlier cases stay alive
        // beside the new one until the fixture ends.
        auto* link = new QxHyperlinkCtrl(QString::fromUtf8(c.text), window_.get());
        link->setUrl(QString::fromUtf8(c.url));
        window_->show(); // set up on its first show
        // The window is already visible from the second case on, and Qt does not show a child
        // added to a visible parent by itself.
        link->show();
        EXPECT_EQ(link->text().toStdString(), c.shownText);
        EXPECT_EQ(link->url().toStdString(), c.address);
        EXPECT_EQ(link->toolTip().toStdString(), c.address);
        EXPECT_TRUE(link->font().underline());
        // The colour is read from the Active group by name, so the result does not depend on
        // whether the window is active.
        EXPECT_EQ(link->palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 224));
    }
}

TEST_F(HyperlinkTest, ClickOpensTheAddress) {
    auto* link = new QxHyperlinkCtrl(QStringLiteral("www.example.com"), window_.get());
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    // The point is close to the left edge because the link shrinks to its text, and a point
    // further right could miss it.
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(2, link->height() / 2));
    ASSERT_EQ(catcher_.opened.size(), 1);
    EXPECT_EQ(catcher_.opened[0], QUrl(QStringLiteral("http://www.example.com")));
    // A press that ends outside the control does not open it.
    QTest::mousePress(link, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // The release is delivered to the link itself with coordinates outside it, as happens when a
    // pressed mouse is dragged away. The count stays at the 1 of the first click.
    QTest::mouseRelease(link, Qt::LeftButton, Qt::NoModifier, QPoint(-20, -20));
    EXPECT_EQ(catcher_.opened.size(), 1);
}

TEST_F(HyperlinkTest, HoverSwitchesTheColour) {
    auto* link = new QxHyperlinkCtrl(QStringLiteral("https://example.com/"), window_.get());
    window_->show();
    const QPointF inside(2, 2);
    // Synthetic enter and leave events make the test independent of where the real pointer is.
    QEnterEvent enter(inside, inside, link->mapToGlobal(inside));
    QApplication::sendEvent(link, &enter);
    EXPECT_TRUE(link->isHovering());
    EXPECT_EQ(link->palette().color(QPalette::Active, QPalette::WindowText), link->hoverColor());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_FALSE(link->isHovering());
    EXPECT_EQ(link->palette().color(QPalette::Active, QPalette::WindowText), link->linkColor());
}

// The link starts far wider than "abc" needs and shrinks when shown. The edge named by the
// alignment must stay in place: for a right-aligned link, x plus width remains 340 while x grows.
TEST_F(HyperlinkTest, RefitKeepsTheAlignedEdge) {
    const QRect old(40, 20, 300, 40);
    const struct {
        const char* name;
        Qt::Alignment alignment;
    } cases[] = {
        {"left and top", Qt::AlignLeft | Qt::AlignTop},
        {"right", Qt::AlignRight | Qt::AlignTop},
        {"centred", Qt::AlignHCenter | Qt::AlignVCenter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* link = new QxHyperlinkCtrl(QStringLiteral("abc"), window_.get());
        link->setAlignment(c.alignment);
        link->setGeometry(old);
        window_->show();
        link->show();
        const QRect now = link->geometry();
        EXPECT_LT(now.width(), old.width());
        if (c.alignment & Qt::AlignRight) {
            EXPECT_EQ(now.x() + now.width(), old.x() + old.width());
        } else if (c.alignment & Qt::AlignHCenter) {
            // One pixel of tolerance, because an odd amount of removed width cannot be split
            // evenly between both sides.
            EXPECT_NEAR(now.center().x(), old.center().x(), 1);
        } else {
            EXPECT_EQ(now.x(), old.x());
        }
        if (c.alignment & Qt::AlignVCenter) {
            EXPECT_NEAR(now.center().y(), old.center().y(), 1);
        } else {
            EXPECT_EQ(now.y(), old.y());
        }
    }
    // A new address after set-up refits and updates the tool tip.
    auto* link = new QxHyperlinkCtrl(window_.get());
    link->show();
    EXPECT_TRUE(link->toolTip().isEmpty());
    link->setUrl(QStringLiteral("https://example.com/later"));
    EXPECT_EQ(link->toolTip(), QStringLiteral("https://example.com/later"));
}

// ---- colour buttons -------------------------------------------------------------

int countPixels(const QImage& image, const QColor& colour) {
    // Only exact matches count, and alpha is ignored. Smoothed glyph edges are blends of two
    // colours, so just the solid inside of the strokes adds to the total.
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixelColor(x, y).rgb() == colour.rgb() ? 1 : 0;
        }
    }
    return n;
}

class YellowButton : public QxColorButton {
public:
    using QxColorButton::QxColorButton;
    // A strong colour found nowhere else in the frame makes it plain that the face is filled from
    // this virtual function.
    QColor backgroundColor() const override { return QColor(255, 255, 0); }
};

class ColorButtonTest : public ::testing::Test {
protected:
    // The hooks are global, so a colour function set by one test would otherwise reach the next
    // one.
    void TearDown() override { controlsHooks() = QxControlsHooks{}; }

    // Large bold strokes have solid interiors, which gives countPixels enough pixels of the pure
    // text colour.
    static QFont bigFont() {
        QFont font = QApplication::font();
        font.setPixelSize(28);
        font.setBold(true);
        return font;
    }
};

TEST_F(ColorButtonTest, AxisButtonsDrawTheirTextInTheAxisColour) {
    const struct {
        int axis;
        QColor colour;
    } cases[] = {{0, QColor(200, 0, 0)}, {1, QColor(0, 100, 0)}, {2, QColor(0, 0, 180)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.axis);
        QxAxisColorButton button(QStringLiteral("ＸＹＺ"));
        button.axis = c.axis;
        button.setFont(bigFont());
        button.resize(160, 50);
        EXPECT_EQ(button.textColor(), c.colour);
        // A low threshold proves that the caption was painted in this colour without depending on
        // the installed font's shapes.
        EXPECT_GT(countPixels(button.grab().toImage(), c.colour), 10);
    }
    // Every index other than 0 and 1 is the Z axis.
    for (const int other : {-1, 3}) {
        QxAxisColorButton button(QStringLiteral("ＸＹＺ"));
        button.axis = other;
        EXPECT_EQ(button.textColor(), QColor(0, 0, 180)) << other;
    }
    QxAxisColorButton unset(QStringLiteral("ＸＹＺ"));
    EXPECT_EQ(unset.textColor(), QColor(200, 0, 0)) << "the X axis until the owner sets one";
    // The program connects the colour settings.
    controlsHooks().axisColor = [](int) { return QColor(10, 20, 30); };
    QxAxisColorButton button(QStringLiteral("ＸＹＺ"));
    button.setFont(bigFont());
    button.resize(160, 50);
    EXPECT_GT(countPixels(button.grab().toImage(), QColor(10, 20, 30)), 10);
}

// Pressed with the focus: the window must be the active one.
class ColorButtonExclusiveDisplayTest : public ColorButtonTest {};

TEST_F(ColorButtonExclusiveDisplayTest, RaisedFrameAndSunkenWhenPressedWithFocus) {
    QWidget window;
    window.resize(200, 80);
    auto* button = new YellowButton(QStringLiteral("OK"), &window);
    button->setGeometry(10, 10, 120, 40);
    // A widget reports focus only inside the active window, so without this the hasFocus check
    // below would fail.
    ASSERT_TRUE(activateWindowForTest(&window));

    const QPalette& p = button->palette();
    QImage raised = button->grab().toImage();
    // The button is 120 by 40, so (0, 0) and (119, 39) are opposite corners of the outer frame
    // line and (1, 1) lies on the inner one. (6, 20) is past the frame but left of the centred
    // caption, so it shows the bare face.
    EXPECT_EQ(raised.pixelColor(6, 20).rgb(), QColor(255, 255, 0).rgb());
    EXPECT_EQ(raised.pixelColor(0, 0).rgb(), p.color(QPalette::Light).rgb());
    EXPECT_EQ(raised.pixelColor(119, 39).rgb(), p.color(QPalette::Shadow).rgb());
    EXPECT_EQ(raised.pixelColor(1, 1).rgb(), p.color(QPalette::Midlight).rgb());

    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    // Sets the pressed look without a click, so the button stays down while it is grabbed.
    button->setDown(true);
    QImage sunken = button->grab().toImage();
    // Pressing swaps the edges: the top left corner goes from Light to Shadow and the line inside
    // it from Midlight to Dark.
    EXPECT_EQ(sunken.pixelColor(0, 0).rgb(), p.color(QPalette::Shadow).rgb());
    EXPECT_EQ(sunken.pixelColor(1, 1).rgb(), p.color(QPalette::Dark).rgb());
    EXPECT_EQ(sunken.pixelColor(6, 20).rgb(), QColor(255, 255, 0).rgb());
    // Pressed without the focus stays raised.
    window.setFocus();
    // A QAbstractButton that loses the focus also drops its pressed state, so it is pressed again.
    // The focus is then the only difference from the sunken picture.
    button->setDown(true);
    EXPECT_EQ(button->grab().toImage().pixelColor(0, 0).rgb(), p.color(QPalette::Light).rgb());
}

TEST_F(ColorButtonExclusiveDisplayTest, PressingAnAxisButtonChangesItsFrameNotItsColours) {
    QWidget window;
    window.resize(200, 80);
    auto* button = new QxAxisColorButton(QStringLiteral("ＸＹＺ"), &window);
    button->axis = 3;
    button->setFont(bigFont());
    button->setGeometry(10, 10, 160, 50);
    ASSERT_TRUE(activateWindowForTest(&window));
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    // Taken with the focus already set, so the two pictures differ by the pressed state alone.
    const QImage raised = button->grab().toImage();
    button->setDown(true);
    const QImage sunken = button->grab().toImage();
    EXPECT_NE(raised.pixelColor(0, 0).rgb(), sunken.pixelColor(0, 0).rgb()) << "the frame";
    EXPECT_EQ(raised.pixelColor(6, 25).rgb(), sunken.pixelColor(6, 25).rgb()) << "the face";
    // Axis 3 falls back to the Z colour, which must be present in both pictures.
    EXPECT_GT(countPixels(raised, QColor(0, 0, 180)), 10);
    EXPECT_GT(countPixels(sunken, QColor(0, 0, 180)), 10) << "the caption";
}

} // namespace

#include "QxSmallControlsTest.moc"
