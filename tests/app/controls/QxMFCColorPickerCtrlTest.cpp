/*
 * Checks the colour picker on two levels: functions that lay out cells or paint the spectrum are
 * called directly, and shown pickers are driven with synthetic mouse and key events. Where
 * notifications are counted, the signal spy is attached after the setup, so that only the tested
 * input adds to the count. Expected positions and colours are worked out from the widget size
 * chosen in each test, so a changed size means new numbers.
 */
#include "app/controls/QxMFCColorPickerCtrl.h"
#include "app/controls/QxColorConversions.h"
#include "app/controls/QxColorPickerCells.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Picker = QxMFCColorPickerCtrl;

// A shown picker of the given type and size, painted once so that its cells exist.
std::unique_ptr<Picker> showPicker(Picker::PickerType type, int width, int height) {
    auto picker = std::make_unique<Picker>();
    picker->setType(type);
    picker->resize(width, height);
    picker->show();
    // EXPECT is used because the ASSERT macros need a function returning void. After a timeout the
    // calling test still gets the picker.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(picker.get()));
    // For the other types exposure is enough, as their tests read no cell list.
    if (type == Picker::Hexagon || type == Picker::GreyScale) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !picker->cells().empty(); }));
    }
    return picker;
}

// Delivers one mouse event synchronously, with the held buttons and modifiers that
// QTest::mouseMove has no parameters for. In a move, button is NoButton and buttons names what is
// held down, so a drag passes LeftButton there.
void colorPickerSendMouse(QWidget* widget, QEvent::Type type, QPoint position, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    QMouseEvent event(type, QPointF(position), QPointF(widget->mapToGlobal(position)), button,
                      buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// Counts the cells touching the given one by the distance between centres. For size 11 the limit
// is 12.5: direct neighbours are about 11 away, the next nearest centres of a hexagonal grid about
// 19. The extra 1.5 absorbs the rounding of centres to whole pixels.
int neighbourCount(const std::vector<QxColorCell>& cells, std::size_t index) {
    int count = 0;
    for (std::size_t j = 0; j < cells.size(); ++j) {
        const QPoint d = cells[j].centre - cells[index].centre;
        const double distance = std::hypot(d.x(), d.y());
        if (j != index && distance <= cells[index].size + 1.5) {
            ++count;
        }
    }
    return count;
}

TEST(ColorPickerCellsTest, HexagonOf130PixelsHas127CellsOfSize11AroundAWhiteCentre) {
    const auto picker = showPicker(Picker::Hexagon, 130, 130);
    const std::vector<QxColorCell>& cells = picker->cells();
    // The centre and rings of 6, 12, 18, 24, 30 and 36 cells make 127. A wrong count ends the test
    // before a cell is indexed.
    ASSERT_EQ(cells.size(), 127u);
    EXPECT_EQ(cells[0].centre, QPoint(65, 65));
    EXPECT_EQ(cells[0].color, qRgb(255, 255, 255));

    int outer = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].size, 11) << "cell " << i;
        // Cells never overlap: centres are at least a cell apart.
        for (std::size_t j = i + 1; j < cells.size(); ++j) {
            const QPoint d = cells[j].centre - cells[i].centre;
            EXPECT_GE(std::hypot(d.x(), d.y()), 10.0) << i << " and " << j;
        }
        // An inner cell of a hexagonal grid has six neighbours, so fewer mark the border. Ring 6
        // starts at index 1 + 6 + 12 + 18 + 24 + 30 = 91.
        const int neighbours = neighbourCount(cells, i);
        if (neighbours < 6) {
            ++outer;
            EXPECT_GE(i, 91u) << "cell " << i << " is on the border but not in ring 6";
        } else {
            EXPECT_EQ(neighbours, 6) << "cell " << i;
        }
    }
    // Indices 91 to 126 are 36 cells, so together with the index check above this makes the border
    // exactly ring 6.
    EXPECT_EQ(outer, 36);
}

TEST(ColorPickerCellsTest, HexagonColoursFollowTheAngleAndDarkenOutward) {
    const std::vector<QxColorCell> cells = buildHexagonCells(QRect(0, 0, 130, 130));
    ASSERT_EQ(cells.size(), 127u);
    // The first cell of ring 6 lies straight right of the centre: hue 0, red.
    const QxColorCell& right = cells[91];
    EXPECT_EQ(right.centre, QPoint(65 + 66, 65));
    const QColor dark = QColor::fromRgb(right.paintColor);
    EXPECT_GT(dark.red(), 0);
    EXPECT_EQ(dark.green(), 0);
    EXPECT_EQ(dark.blue(), 0);
    // Every ring is darker than the one inside it.
    const int ringStart[7] = {0, 1, 7, 19, 37, 61, 91};
    for (int ring = 1; ring < 6; ++ring) {
        EXPECT_GT(colorToHls(QColor::fromRgb(cells[ringStart[ring]].paintColor)).luminance,
                  colorToHls(QColor::fromRgb(cells[ringStart[ring + 1]].paintColor)).luminance)
            << "ring " << ring;
    }
}

TEST(ColorPickerCellsTest, SmoothingChangesOnlyTheReportedColour) {
    const auto picker = showPicker(Picker::Hexagon, 130, 130);
    // A copy, so that the expected values stay fixed while the picker is recoloured, painted and
    // clicked.
    const std::vector<QxColorCell> cells = picker->cells();
    int smoothed = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].color != cells[i].paintColor) {
            smoothed = static_cast<int>(i);
            break;
        }
    }
    ASSERT_GE(smoothed, 0) << "no cell was smoothed";
    const QxColorCell& cell = cells[smoothed];
    // The reported colour is the mean, channel by channel, of the painted colours just before and
    // after the cell in the list, so it needs a neighbour on both sides. Integer division drops a
    // half: 255 and 128 give 191.
    EXPECT_EQ(
        cell.color,
        qRgb((qRed(cells[smoothed - 1].paintColor) + qRed(cells[smoothed + 1].paintColor)) / 2,
             (qGreen(cells[smoothed - 1].paintColor) + qGreen(cells[smoothed + 1].paintColor)) / 2,
             (qBlue(cells[smoothed - 1].paintColor) + qBlue(cells[smoothed + 1].paintColor)) / 2));

    // Painted in its own colour...
    picker->setColor(QColor(1, 2, 3)); // no selection mark anywhere
    const QImage shown = picker->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(cell.centre)).rgb() & 0xFFFFFF, cell.paintColor & 0xFFFFFF);
    // ...but a click picks the averaged colour.
    QSignalSpy changed(picker.get(), &Picker::colorChanged);
    QTest::mouseClick(picker.get(), Qt::LeftButton, {}, cell.centre);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(picker->color().rgb(), QColor::fromRgb(cell.color).rgb());
}

TEST(ColorPickerCellsTest, GreyRowHoldsWhiteFifteenSnappedGreysAndBlack) {
    const std::vector<QxColorCell> cells = buildGreyCells(QRect(0, 0, 212, 34));
    ASSERT_EQ(cells.size(), 17u);
    // b = min(34 / 2 - 2, 212 / 13) = 15 (odd); white and black are twice as large.
    EXPECT_EQ(cells.front().size, 30);
    EXPECT_EQ(cells.front().color, qRgb(255, 255, 255));
    EXPECT_TRUE(cells.front().outline);
    EXPECT_EQ(cells.back().size, 30);
    EXPECT_EQ(cells.back().color, qRgb(0, 0, 0));
    EXPECT_FALSE(cells.back().outline);
    // The levels fall by 15 from 240 to 30, except that the fourth, 240 - 3 * 15 = 195, is snapped
    // to 192.
    const int levels[15] = {240, 225, 210, 192, 180, 165, 150, 135, 120, 105, 90, 75, 60, 45, 30};
    for (int i = 0; i < 15; ++i) {
        const QxColorCell& grey = cells[1 + i];
        EXPECT_EQ(grey.size, 15);
        EXPECT_EQ(grey.color, qRgb(levels[i], levels[i], levels[i])) << "grey " << i;
        // Zig-zag: even greys on the upper line, odd ones on the lower.
        EXPECT_EQ(grey.centre.y(), i % 2 == 0 ? cells[1].centre.y() : cells[2].centre.y());
    }
    EXPECT_LT(cells[1].centre.y(), cells[2].centre.y());
    // The row is centred: the white cell's left edge and the black cell's
    // right edge keep (nearly) the same distance from the client's sides.
    const int leftGap = cells.front().centre.x() - cells.front().size / 2;
    const int rightGap = 212 - (cells.back().centre.x() + cells.back().size / 2);
    EXPECT_LE(std::abs(leftGap - rightGap), 2);
    // Here b = min(4 / 2 - 2, 10 / 13) = 0, which leaves no room for a cell.
    EXPECT_TRUE(buildGreyCells(QRect(0, 0, 10, 4)).empty());
}

TEST(ColorPickerCellsTest, SpectrumPictureRunsThroughHuesAndSaturations) {
    // The picture is drawn at luminance 0.5: x selects the hue, as in 128 / 256 = 0.5, and y
    // lowers the saturation from full in the top row to none in the bottom row.
    const QImage image = makeSpectrumImage(QSize(256, 64));
    ASSERT_EQ(image.size(), QSize(256, 64));
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(255, 0, 0));           // hue 0, saturated
    EXPECT_EQ(QColor(image.pixel(0, 63)), QColor(128, 128, 128));      // unsaturated grey
    EXPECT_EQ(QColor(image.pixel(128, 0)), hlsToColor(0.5, 0.5, 1.0)); // cyan
    EXPECT_EQ(QColor(image.pixel(255, 63)), QColor(128, 128, 128));
}

// ---- mouse ----

TEST(ColorPickerCtrlTest, PressOutsideEveryCellChangesNothing) {
    const auto picker = showPicker(Picker::Hexagon, 130, 130);
    picker->setColor(QColor(10, 20, 30));
    QSignalSpy changed(picker.get(), &Picker::colorChanged);
    QTest::mouseClick(picker.get(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(picker->color(), QColor(10, 20, 30));
}

TEST(ColorPickerCtrlTest, DoubleClickReportsOnlyWhenItHitsACell) {
    const auto picker = showPicker(Picker::Hexagon, 130, 130);
    const std::vector<QxColorCell>& cells = picker->cells();
    // A gap where the centre cell and two cells of ring 1 meet.
    const QPoint gap(68, 70);
    // The gap is 3 across and 5 down from the middle of the centre cell, about 5.8 pixels, which
    // is more than half the cell size of 11. A negative result means that no cell was hit.
    ASSERT_LT(hitColorCell(cells, gap), 0);
    const struct {
        QPoint point;
        int notifications;
    } cases[] = {{gap, 0}, {QPoint(2, 2), 0}, {cells[5].centre, 1}, {cells[0].centre, 1}};
    for (const auto& c : cases) {
        QSignalSpy doubled(picker.get(), &Picker::cellDoubleClicked);
        QTest::mouseDClick(picker.get(), Qt::LeftButton, {}, c.point);
        EXPECT_EQ(doubled.count(), c.notifications) << c.point.x() << ',' << c.point.y();
    }

    const auto spectrum = showPicker(Picker::Spectrum, 100, 80);
    QSignalSpy doubled(spectrum.get(), &Picker::cellDoubleClicked);
    QTest::mouseDClick(spectrum.get(), Qt::LeftButton, {}, QPoint(50, 40));
    EXPECT_EQ(doubled.count(), 0);
}

TEST(ColorPickerCtrlTest, ModifiersHoldOneAxisOfASpectrumDrag) {
    // Each row gives the result of dragging from (50, 50) to (150, 20) in a 200 by 100 spectrum. A
    // free drag ends at hue 0.75 and saturation 0.8, while a held axis keeps the pressed value of
    // 0.25 or 0.5.
    const struct {
        Qt::KeyboardModifiers modifiers;
        double hue;
        double saturation;
    } cases[] = {
        {Qt::NoModifier, 150.0 / 200.0, 1.0 - 20.0 / 100.0},
        {Qt::ShiftModifier, 150.0 / 200.0, 1.0 - 50.0 / 100.0},  // only the hue changes
        {Qt::ControlModifier, 50.0 / 200.0, 1.0 - 20.0 / 100.0}, // only the saturation
    };
    for (const auto& c : cases) {
        const auto picker = showPicker(Picker::Spectrum, 200, 100);
        // The arguments are hue, luminance and saturation. Hue and saturation start at 0 so that
        // the press must set both, and the luminance of 0.3 must survive the drag.
        picker->setHLS(0.0, 0.3, 0.0);
        QTest::mousePress(picker.get(), Qt::LeftButton, {}, QPoint(50, 50));
        EXPECT_DOUBLE_EQ(picker->hue(), 0.25);
        EXPECT_DOUBLE_EQ(picker->saturation(), 0.5);
        QSignalSpy changed(picker.get(), &Picker::colorChanged);
        colorPickerSendMouse(picker.get(), QEvent::MouseMove, QPoint(150, 20), Qt::NoButton, Qt::LeftButton,
                  c.modifiers);
        // The release repeats the last position without modifiers. It must neither notify again
        // nor move the held axis, or the count and the values below would differ.
        QTest::mouseRelease(picker.get(), Qt::LeftButton, {}, QPoint(150, 20));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_DOUBLE_EQ(picker->hue(), c.hue);
        EXPECT_DOUBLE_EQ(picker->saturation(), c.saturation);
        EXPECT_DOUBLE_EQ(picker->luminance(), 0.3);
        EXPECT_EQ(picker->color(), hlsToColor(c.hue, 0.3, c.saturation));
    }
}

TEST(ColorPickerCtrlTest, DragsAreClampedIntoTheControl) {
    const auto bar = showPicker(Picker::LuminanceBar, 32, 110);
    QTest::mousePress(bar.get(), Qt::LeftButton, {}, QPoint(5, 55));
    EXPECT_DOUBLE_EQ(bar->luminance(), 0.5); // inset rows 5..105
    // Luminance is (105 - y) / 100 within the inset. Rows beyond it count as its nearest end: -40
    // as 5, which is full luminance, and 500 as 105, which is zero.
    colorPickerSendMouse(bar.get(), QEvent::MouseMove, QPoint(5, -40), Qt::NoButton, Qt::LeftButton, {});
    EXPECT_DOUBLE_EQ(bar->luminance(), 1.0);
    colorPickerSendMouse(bar.get(), QEvent::MouseMove, QPoint(5, 500), Qt::NoButton, Qt::LeftButton, {});
    EXPECT_DOUBLE_EQ(bar->luminance(), 0.0);
    QTest::mouseRelease(bar.get(), Qt::LeftButton, {}, QPoint(5, 500));
    // Without a press, moves do nothing.
    QSignalSpy changed(bar.get(), &Picker::colorChanged);
    colorPickerSendMouse(bar.get(), QEvent::MouseMove, QPoint(5, 55), Qt::NoButton, Qt::NoButton, {});
    EXPECT_EQ(changed.count(), 0);
}

// ---- keyboard ----

TEST(ColorPickerCtrlTest, ArrowKeysStepAndStopAtTheLimitsWithoutNotifying) {
    // Steps are 0.05, cut off at 0 and 1. Down from 0.02 gives 0.0, which is still a change and
    // notifies once; Up from 1.0 changes nothing and stays silent. Left has no effect on the
    // luminance bar, nor Up on the hexagon.
    const struct {
        Picker::PickerType type;
        double hue, luminance, saturation;
        Qt::Key key;
        double expectedHue, expectedLuminance, expectedSaturation;
        int notifications;
    } cases[] = {
        {Picker::LuminanceBar, 0.3, 1.0, 0.5, Qt::Key_Up, 0.3, 1.0, 0.5, 0},
        {Picker::LuminanceBar, 0.3, 1.0, 0.5, Qt::Key_Down, 0.3, 0.95, 0.5, 1},
        {Picker::LuminanceBar, 0.3, 0.02, 0.5, Qt::Key_Down, 0.3, 0.0, 0.5, 1},
        {Picker::LuminanceBar, 0.3, 0.5, 0.5, Qt::Key_Left, 0.3, 0.5, 0.5, 0},
        {Picker::Spectrum, 0.5, 0.5, 0.5, Qt::Key_Right, 0.55, 0.5, 0.5, 1},
        {Picker::Spectrum, 0.5, 0.5, 0.5, Qt::Key_Left, 0.45, 0.5, 0.5, 1},
        {Picker::Spectrum, 0.5, 0.5, 0.5, Qt::Key_Up, 0.5, 0.5, 0.55, 1},
        {Picker::Spectrum, 0.0, 0.5, 0.0, Qt::Key_Left, 0.0, 0.5, 0.0, 0},
        {Picker::Spectrum, 0.0, 0.5, 0.0, Qt::Key_Down, 0.0, 0.5, 0.0, 0},
        {Picker::Hexagon, 0.5, 0.5, 0.5, Qt::Key_Up, 0.5, 0.5, 0.5, 0},
    };
    for (const auto& c : cases) {
        const auto picker = showPicker(c.type, 120, 100);
        picker->setHLS(c.hue, c.luminance, c.saturation);
        const QColor before = picker->color();
        QSignalSpy changed(picker.get(), &Picker::colorChanged);
        QTest::keyClick(picker.get(), c.key);
        const std::string label =
            "type " + std::to_string(c.type) + " key " + std::to_string(c.key);
        EXPECT_EQ(changed.count(), c.notifications) << label;
        // 0.05 has no exact binary form, so the stepped values are compared with a tolerance.
        EXPECT_NEAR(picker->hue(), c.expectedHue, 1e-12) << label;
        EXPECT_NEAR(picker->luminance(), c.expectedLuminance, 1e-12) << label;
        EXPECT_NEAR(picker->saturation(), c.expectedSaturation, 1e-12) << label;
        if (c.notifications == 0) {
            EXPECT_EQ(picker->color(), before) << label;
        } else {
            EXPECT_EQ(picker->color(),
                      hlsToColor(c.expectedHue, c.expectedLuminance, c.expectedSaturation))
                << label;
        }
    }
}

TEST(ColorPickerCtrlTest, CurrentColourShowsTheNewColourAboveTheStartColour) {
    const auto picker = showPicker(Picker::CurrentColor, 60, 40);
    picker->setStartColor(QColor(0, 0, 255));
    picker->setColor(QColor(255, 128, 0));
    const QImage shown = picker->grab().toImage();
    // Rows 10 and 30 lie in the middle of the upper and lower half of the 40 pixel height, away
    // from the border between the colours.
    EXPECT_EQ(QColor(shown.pixel(30, 10)), QColor(255, 128, 0));
    EXPECT_EQ(QColor(shown.pixel(30, 30)), QColor(0, 0, 255));
}

} // namespace
