/*
 * Drives a QxMFCColorDialog with key, mouse and clipboard input and checks that its hex field,
 * number fields, colour pickers and new colour agree afterwards. The fixture builds a fresh dialog
 * for each test and finds its widgets by object names that are numbers written as text. Changes
 * that arrive through the event loop, such as clipboard updates, are polled with a timeout. The
 * eyedropper's click() blocks until picking ends, so those tests queue their input first and let
 * it run inside that blocking call.
 */
#include "app/controls/QxMFCColorDialog.h"
#include "app/controls/QxColorConversions.h"
#include "app/controls/QxColorValueField.h"
#include "app/controls/QxMFCColorPickerCtrl.h"
#include "tests/support/gui_focus.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A mouse event as the window system delivers it to the grabbing dialog.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint globalPosition, Qt::MouseButton button) {
    // The local position is derived from the global one and may lie outside the widget, as it does
    // when the dialog receives a move over another window.
    const QPoint local = widget->mapFromGlobal(globalPosition);
    // A press reports its own button as held, while a move reports none, so a move sent here is a
    // hover and not a drag.
    QMouseEvent event(type, QPointF(local), QPointF(globalPosition), button,
                      type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton,
                      Qt::NoModifier);
    // sendEvent handles the event before it returns, which is why the event can live on the stack.
    QApplication::sendEvent(widget, &event);
}

// Runs `action` from inside the event loop that the next blocking call starts.
void whenBlocked(std::function<void()> action) {
    // A zero timer fires only once an event loop runs, so this must be called just before the
    // blocking call. Any wait placed in between would run the action too early.
    QTimer::singleShot(0, qApp, std::move(action));
}

class ColorDialogExclusiveDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Three different channel values make a swapped channel show up in the checks.
        dialog_ = std::make_unique<QxMFCColorDialog>(QColor(10, 20, 30));
        dialog_->move(20, 20);
        // The fields take keys, the clipboard buttons and the eyedropper work on
        // the display's clipboard and screen: the dialog needs the focus.
        ASSERT_TRUE(activateWindowForTest(dialog_.get()));
    }

    // Searches all descendants, of `within` if given and otherwise of the dialog. A missing widget
    // records a failure but still returns null, since a fatal assertion cannot be used in a
    // function that returns a value.
    template <typename T> T* child(const char* id, QWidget* within = nullptr) const {
        T* found =
            (within != nullptr ? within : dialog_.get())->findChild<T*>(QString::fromLatin1(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }

    QWidget* page(const char* id) const { return child<QWidget>(id); }
    QLineEdit* hexEdit() const { return child<QLineEdit>("10000"); }
    // The search is limited to one page. Should that page be missing, page() gives null and
    // child() falls back to searching the whole dialog.
    QxColorValueField* field(const char* id) const {
        return child<QxColorValueField>(id, page("16963"));
    }
    QString fieldText(const char* id) const { return field(id)->text(); }

    // Owned through a pointer so that a test can destroy the dialog while its eyedropper is still
    // running.
    std::unique_ptr<QxMFCColorDialog> dialog_;
};

TEST_F(ColorDialogExclusiveDisplayTest, StartsWithTheInitialColourEverywhere) {
    EXPECT_EQ(dialog_->currentColor(), QColor(10, 20, 30));
    EXPECT_EQ(dialog_->newColor(), QColor(10, 20, 30));
    // 10, 20 and 30 are 0A, 14 and 1E in hexadecimal.
    EXPECT_EQ(hexEdit()->text(), QStringLiteral("#0A141E"));
    EXPECT_EQ(fieldText("16964"), QStringLiteral("10"));
    EXPECT_EQ(fieldText("16965"), QStringLiteral("20"));
    EXPECT_EQ(fieldText("16966"), QStringLiteral("30"));
    // The expected values come from the same conversion functions that the test includes, so this
    // checks which field shows which component, not the arithmetic of the conversion.
    const QxHls hls = colorToHls(QColor(10, 20, 30));
    EXPECT_EQ(fieldText("16969"), QString::number(componentToField(hls.hue)));
    EXPECT_EQ(fieldText("16968"), QString::number(componentToField(hls.saturation)));
    EXPECT_EQ(fieldText("16967"), QString::number(componentToField(hls.luminance)));
}

TEST_F(ColorDialogExclusiveDisplayTest, HexFieldSetsTheColourAtTheSeventhCharacterAndKeepsTheText) {
    QLineEdit* edit = hexEdit();
    edit->setFocus();
    // One complete colour, then three that must change nothing: one digit short, a letter that is
    // no hex digit, and the # at the wrong end.
    const struct {
        const char* typed;
        bool changes;
        QColor color;
    } cases[] = {
        {"#00ff80", true, QColor(0, 255, 128)},
        {"#00ff8", false, {}},
        {"#00fg80", false, {}},
        {"00ff80#", false, {}},
    };
    for (const auto& c : cases) {
        dialog_->setNewColor(QColor(10, 20, 30));
        // Typing starts from an empty field, because seven characters are all it holds.
        edit->clear();
        const QString typed = QString::fromLatin1(c.typed);
        for (qsizetype i = 0; i < typed.size(); ++i) {
            QTest::keyClick(edit, typed[i].toLatin1());
            // Index 6 is the seventh character. Up to index 5 even a valid beginning such as
            // "#00ff8" must leave the colour alone.
            if (i < 6) {
                EXPECT_EQ(dialog_->newColor(), QColor(10, 20, 30)) << c.typed << " at " << i;
            }
        }
        // The text must stay as typed, in lower case, even after it has set the colour.
        EXPECT_EQ(edit->text(), typed) << c.typed;
        // The cases without a change carry an invalid QColor, so the starting colour is compared
        // instead.
        EXPECT_EQ(dialog_->newColor(), c.changes ? c.color : QColor(10, 20, 30)) << c.typed;
    }
    // The pages follow the typed colour.
    dialog_->setNewColor(QColor(1, 1, 1));
    // The starting colour 1, 1, 1 differs from 0, 255, 128 in all three channels, so each of the
    // RGB fields has to be updated to pass.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("#00ff80"));
    EXPECT_EQ(fieldText("16964"), QStringLiteral("0"));
    EXPECT_EQ(fieldText("16965"), QStringLiteral("255"));
    EXPECT_EQ(fieldText("16966"), QStringLiteral("128"));
    EXPECT_EQ(child<QxMFCColorPickerCtrl>("16974")->color(), QColor(0, 255, 128));
}

TEST_F(ColorDialogExclusiveDisplayTest, CopyPutsUpperCaseTextOnTheClipboardAndEnablesPaste) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    auto* paste = child<QPushButton>("10002");
    // The clipboard outlives a single test, so known text that is no colour first brings the paste
    // button to its disabled state.
    clipboard->setText(QStringLiteral("not a colour"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paste->isEnabled(); }));

    hexEdit()->setText(QStringLiteral("#00ff80"));
    QTest::mouseClick(child<QPushButton>("10001"), Qt::LeftButton);
    EXPECT_EQ(clipboard->text(), QStringLiteral("#00FF80"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return paste->isEnabled(); }));
    EXPECT_EQ(hexEdit()->text(), QStringLiteral("#00ff80")); // copy leaves the field alone

    // The first seven characters decide: "#123456 and more" enables the button, while a short
    // text, a misplaced # or a G among the digits does not.
    const struct {
        const char* clipboardText;
        bool enabled;
    } cases[] = {{"#123456", true},
                 {"#123456 and more", true},
                 {"#12345", false},
                 {"123456#", false},
                 {"#12G456", false}};
    for (const auto& c : cases) {
        clipboard->setText(QString::fromLatin1(c.clipboardText));
        EXPECT_TRUE(QTest::qWaitFor([&] { return paste->isEnabled() == c.enabled; }))
            << c.clipboardText;
    }

    // Mixed case is accepted on paste, and the hex field then shows upper case, unlike typed text,
    // which is kept. The last channel, C0, is 192.
    clipboard->setText(QStringLiteral("#a0B0c0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return paste->isEnabled(); }));
    QTest::mouseClick(paste, Qt::LeftButton);
    EXPECT_EQ(dialog_->newColor(), QColor(0xA0, 0xB0, 0xC0));
    EXPECT_EQ(hexEdit()->text(), QStringLiteral("#A0B0C0"));
    EXPECT_EQ(fieldText("16966"), QStringLiteral("192"));
}

TEST_F(ColorDialogExclusiveDisplayTest, OutOfRangeFieldsBecome255) {
    const struct {
        const char* id;
        const char* typed;
        bool rgb;
    } cases[] = {
        {"16964", "300", true}, {"16965", "99999999999999", true}, {"16966", "-5", true},
        {"16969", "-1", false}, {"16968", "256", false},           {"16967", "255", false},
    };
    for (const auto& c : cases) {
        // The expected colour below is computed from all three fields of a group, so values left
        // by the previous case must be replaced first.
        dialog_->setCustomPageColor(QColor(0, 255, 128));
        dialog_->setNewColor(QColor(0, 255, 128));
        QxColorValueField* target = field(c.id);
        // An empty field changes nothing, so the typing starts from the colour set above.
        target->setText(QString());
        QTest::keyClicks(target, QString::fromLatin1(c.typed));
        const int expected = QByteArray(c.id) == "16966" ? 0 : 255;
        EXPECT_EQ(target->text(), QString::number(expected)) << c.id << ' ' << c.typed;
        // An edit in an RGB field makes the new colour from the three RGB fields, and an edit in
        // an HLS field makes it from the three HLS fields.
        if (c.rgb) {
            const QColor color(fieldText("16964").toInt(), fieldText("16965").toInt(),
                               fieldText("16966").toInt());
            EXPECT_EQ(dialog_->newColor(), color) << c.id << ' ' << c.typed;
        } else {
            // The arguments go in the order hue, luminance, saturation, which is not the numeric
            // order of the field names.
            const QColor color = hlsToColor(fieldToComponent(fieldText("16969").toInt()),
                                            fieldToComponent(fieldText("16967").toInt()),
                                            fieldToComponent(fieldText("16968").toInt()));
            EXPECT_EQ(dialog_->newColor(), color) << c.id << ' ' << c.typed;
            // An HLS edit must also reach the RGB fields.
            EXPECT_EQ(fieldText("16964"), QString::number(color.red())) << c.id;
        }
    }
    // A hue of 255 is red's hue again.
    dialog_->setCustomPageColor(QColor(0, 255, 0));
    field("16969")->setText(QStringLiteral("-1"));
    // The start was pure green, with no red and with green unequal to blue. Both checks therefore
    // fail unless the hue has really moved.
    const QColor red = dialog_->newColor();
    EXPECT_GT(red.red(), 0);
    EXPECT_EQ(red.green(), red.blue());
}

TEST_F(ColorDialogExclusiveDisplayTest, IncompleteFieldsChangeNothing) {
    dialog_->setNewColor(QColor(0, 255, 128));
    // One field from the RGB group and one from the HLS group. Empty text and a lone minus sign
    // are stages a user passes through while typing, so the last colour must stand.
    for (const char* id : {"16964", "16969"}) {
        for (const char* text : {"", "-"}) {
            field(id)->setText(QString::fromLatin1(text));
            EXPECT_EQ(dialog_->newColor(), QColor(0, 255, 128)) << id << " '" << text << "'";
        }
    }
}

TEST_F(ColorDialogExclusiveDisplayTest, UpDownButtonsStepWithinTheFieldRange) {
    QxColorValueField* red = field("16964");
    // Steps stop at 0 and 255. A text of 300 counts as 255 before the step, so one step down gives
    // 254 and not 299.
    const struct {
        const char* text;
        int steps;
        const char* expected;
    } cases[] = {
        {"254", 1, "255"}, {"255", 1, "255"}, {"0", -1, "0"}, {"300", -1, "254"}, {"10", 3, "13"}};
    for (const auto& c : cases) {
        red->setText(QString::fromLatin1(c.text));
        red->stepBy(c.steps);
        EXPECT_EQ(red->text(), QString::fromLatin1(c.expected)) << c.text << " by " << c.steps;
        // Stepping must reach the dialog's colour too, not just the text.
        EXPECT_EQ(dialog_->newColor().red(), QString::fromLatin1(c.expected).toInt());
    }
}

TEST_F(ColorDialogExclusiveDisplayTest, PickingInTheStandardPageReachesEveryPart) {
    auto* hexagon = child<QxMFCColorPickerCtrl>("16974");
    auto* grey = child<QxMFCColorPickerCtrl>("16972");
    // The cells may not exist right after the dialog is shown, and the lines below index into
    // them.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !hexagon->cells().empty() && !grey->cells().empty(); }));

    const QxColorCell& cell = hexagon->cells()[100];
    QTest::mouseClick(hexagon, Qt::LeftButton, {}, cell.centre);
    const QColor picked = QColor::fromRgb(cell.color);
    EXPECT_EQ(dialog_->newColor(), picked);
    EXPECT_EQ(hexEdit()->text(), formatHexColor(picked));
    EXPECT_EQ(fieldText("16964"), QString::number(picked.red()));
    EXPECT_EQ(grey->color(), picked);

    // Now the other direction: a pick in the grey picker must show in the hexagon and in the
    // fields.
    const QxColorCell& greyCell = grey->cells()[4];
    QTest::mouseClick(grey, Qt::LeftButton, {}, greyCell.centre);
    EXPECT_EQ(dialog_->newColor(), QColor::fromRgb(greyCell.color));
    EXPECT_EQ(hexagon->color(), QColor::fromRgb(greyCell.color));
    EXPECT_EQ(fieldText("16966"), QString::number(qBlue(greyCell.color)));
}

TEST_F(ColorDialogExclusiveDisplayTest, DoubleClickOnACellClosesWithOkButNotBetweenCells) {
    auto* hexagon = child<QxMFCColorPickerCtrl>("16974");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hexagon->cells().empty(); }));
    QPoint gap(2, 2);
    // Confirms that the point really misses the cells; a negative result means no hit. Without
    // this the checks below would prove nothing.
    ASSERT_LT(hitColorCell(hexagon->cells(), gap), 0);
    QTest::mouseClick(hexagon, Qt::LeftButton, {}, gap);
    QTest::mouseDClick(hexagon, Qt::LeftButton, {}, gap);
    EXPECT_TRUE(dialog_->isVisible());
    // Rejected is also the result of a dialog that has not finished, so it is the visibility check
    // above that shows it stayed open.
    EXPECT_EQ(dialog_->result(), QDialog::Rejected);

    // This part has to come last, because accepting the dialog hides it.
    const QxColorCell& cell = hexagon->cells()[20];
    // A real double click: press and release, then the double click.
    QTest::mouseClick(hexagon, Qt::LeftButton, {}, cell.centre);
    QTest::mouseDClick(hexagon, Qt::LeftButton, {}, cell.centre);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->result(), QDialog::Accepted);
    EXPECT_EQ(dialog_->newColor(), QColor::fromRgb(cell.color));
}

TEST_F(ColorDialogExclusiveDisplayTest, CustomPagePickersDriveTheFieldsAndEachOther) {
    auto* sheet = child<QTabWidget>("16970");
    // The spectrum and the bar are on the second tab, which must be current before they are shown
    // and can be clicked.
    sheet->setCurrentIndex(1);
    QWidget* custom = page("16963");
    auto* spectrum = child<QxMFCColorPickerCtrl>("16662", custom);
    auto* bar = child<QxMFCColorPickerCtrl>("16973", custom);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(spectrum));

    // A click in the top row, a third of the way across, must give full saturation, which the
    // bar's value of 1.0 confirms.
    QTest::mouseClick(spectrum, Qt::LeftButton, {}, QPoint(spectrum->width() / 3, 0));
    EXPECT_NEAR(bar->hue(), spectrum->hue(), 1e-12);
    EXPECT_NEAR(bar->saturation(), 1.0, 1e-12);
    EXPECT_EQ(dialog_->newColor(), spectrum->color());
    EXPECT_EQ(fieldText("16965"), QString::number(spectrum->color().green()));
    EXPECT_EQ(fieldText("16969"), QString::number(componentToField(spectrum->hue())));

    // Top of the bar: luminance 1, white whatever the hue.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(5, 0));
    // The bar sets the luminance of the spectrum in return, so the link between the two works both
    // ways.
    EXPECT_DOUBLE_EQ(spectrum->luminance(), 1.0);
    EXPECT_EQ(dialog_->newColor(), QColor(255, 255, 255));
    EXPECT_EQ(fieldText("16967"), QStringLiteral("255"));
    EXPECT_EQ(hexEdit()->text(), QStringLiteral("#FFFFFF"));
}

TEST_F(ColorDialogExclusiveDisplayTest,
       HexFieldAndClipboardButtonsStayPlacedRelativeToTheEyedropper) {
    auto* eyedropper = child<QPushButton>("17045");
    // geometry() is relative to the parent widget, so comparing these rectangles presumes that the
    // four widgets share a parent.
    const QRect button = eyedropper->geometry();
    const QRect hex = hexEdit()->geometry();
    const QRect copy = child<QPushButton>("10001")->geometry();
    const QRect paste = child<QPushButton>("10002")->geometry();
    // The layout starts from the button's place 30 pixels further down.
    const QRect place = button.translated(0, 30);
    EXPECT_EQ(hex.left(), place.left());
    // The bottom edges line up whatever the height of the hex field.
    EXPECT_EQ(hex.top() + hex.height(), place.top() + place.height());
    EXPECT_EQ(copy.left(), place.left());
    EXPECT_EQ(copy.top(), place.top() + 25);
    EXPECT_EQ(copy.width(), button.width());
    EXPECT_EQ(copy.height(), 20);
    // With the button at top 100, its shifted place is at 130, copy at 155 and paste at 177. Copy
    // is 20 high, which leaves 2 pixels between them.
    EXPECT_EQ(paste.top(), copy.top() + 22);
    EXPECT_EQ(paste.left(), copy.left());
    EXPECT_EQ(paste.width(), button.width());
    // Seven characters are the # and six digits.
    EXPECT_EQ(hexEdit()->maxLength(), 7);
}

// ---- eyedropper ----

// A window of one colour at a known place on the screen.
// Whether the eyedropper cannot work because the platform has no screen to
// read (offscreen); on an X server an unreadable screen fails the test.
bool screenUnreadableOffX11() {
    // Off X11 an unreadable screen returns true and the caller skips. On xcb the result is false
    // even after a failed check, so the test runs on and is reported as failed.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        return !QxMFCColorDialog::canReadScreen();
    }
    EXPECT_TRUE(QxMFCColorDialog::canReadScreen()) << "the X server's screen cannot be read";
    return false;
}

class Target : public QWidget {
public:
    explicit Target(const QColor& color) : color_(color) {
        // Without a frame the whole 120 by 120 area belongs to paintEvent, so a point near the
        // edge has the target colour too.
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(700, 500, 120, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }

private:
    QColor color_;
};

TEST_F(ColorDialogExclusiveDisplayTest, EyedropperEscapeRestoresAndReturnKeepsThePickedColour) {
    if (screenUnreadableOffX11()) {
        GTEST_SKIP() << "the screen cannot be read on this platform";
    }
    Target target(QColor(0, 255, 128));
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    // Exposed means that the window may paint, not that its pixels have reached the screen, so a
    // short pause follows.
    QTest::qWait(50);
    // Showing the target may have taken the activation, and the dialog needs it back to receive
    // the keys.
    ASSERT_TRUE(activateWindowForTest(dialog_.get()));
    auto* eyedropper = child<QPushButton>("17045");
    ASSERT_TRUE(eyedropper->isEnabled());

    const struct {
        Qt::Key key;
        QColor after;
    } cases[] = {{Qt::Key_Escape, QColor(10, 20, 30)}, {Qt::Key_Return, QColor(0, 255, 128)}};
    for (const auto& c : cases) {
        dialog_->setNewColor(QColor(10, 20, 30));
        QColor duringPick;
        // Starts as false so that the check fails if the queued action did not run during the
        // click.
        bool wasPicking = false;
        // Capturing locals by reference works because click() below does not return until the
        // eyedropper has ended, while they are still in scope.
        whenBlocked([&] {
            wasPicking = dialog_->pickerMode();
            sendMouse(dialog_.get(), QEvent::MouseMove, target.mapToGlobal(QPoint(60, 60)),
                      Qt::NoButton);
            (void)QTest::qWaitFor([&] { return dialog_->newColor() != QColor(10, 20, 30); }, 2000);
            // Read before the key is sent, since Escape puts the old colour back. If the wait
            // timed out, this holds the starting colour and a later check fails, but the key is
            // still sent to end the blocking call.
            duringPick = dialog_->newColor();
            QTest::keyClick(dialog_.get(), c.key);
        });
        eyedropper->click(); // returns when the eyedropper ends
        EXPECT_TRUE(wasPicking);
        EXPECT_FALSE(dialog_->pickerMode());
        EXPECT_EQ(duringPick, QColor(0, 255, 128)) << "key " << c.key;
        EXPECT_EQ(dialog_->newColor(), c.after) << "key " << c.key;
        EXPECT_EQ(hexEdit()->text(), formatHexColor(c.after));
        // The keys ended the eyedropper, not the dialog.
        EXPECT_TRUE(dialog_->isVisible());
    }
}

TEST_F(ColorDialogExclusiveDisplayTest, EyedropperEndsOnAClickAndGivesThePagesTheColour) {
    if (screenUnreadableOffX11()) {
        GTEST_SKIP() << "the screen cannot be read on this platform";
    }
    Target target(QColor(200, 40, 40));
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    QTest::qWait(50);
    ASSERT_TRUE(activateWindowForTest(dialog_.get()));

    whenBlocked([&] {
        const QPoint over = target.mapToGlobal(QPoint(10, 10));
        // The move comes first and is given time to take effect, so the colour is already picked
        // when the press ends the eyedropper.
        sendMouse(dialog_.get(), QEvent::MouseMove, over, Qt::NoButton);
        (void)QTest::qWaitFor([&] { return dialog_->newColor() == QColor(200, 40, 40); }, 2000);
        sendMouse(dialog_.get(), QEvent::MouseButtonPress, over, Qt::LeftButton);
    });
    child<QPushButton>("17045")->click();
    EXPECT_FALSE(dialog_->pickerMode());
    EXPECT_EQ(dialog_->newColor(), QColor(200, 40, 40));
    EXPECT_EQ(fieldText("16964"), QStringLiteral("200"));
    // The standard page's picker must show the picked colour as well, not only the dialog and its
    // fields.
    EXPECT_EQ(child<QxMFCColorPickerCtrl>("16974")->color(), QColor(200, 40, 40));
    EXPECT_TRUE(dialog_->isVisible());
}

TEST_F(ColorDialogExclusiveDisplayTest, DestroyingTheDialogEndsTheEyedropper) {
    if (screenUnreadableOffX11()) {
        GTEST_SKIP() << "the screen cannot be read on this platform";
    }
    auto* eyedropper = child<QPushButton>("17045");
    // Runs inside the eyedropper's event loop, so the dialog and the button go away while the
    // button's click() is still on the call stack.
    whenBlocked([&] { dialog_.reset(); });
    eyedropper->click(); // must return although the dialog is gone
    // Only the fixture's own pointer may be used from here on; `eyedropper` now points to a
    // deleted button.
    EXPECT_EQ(dialog_, nullptr);
}

} // namespace
