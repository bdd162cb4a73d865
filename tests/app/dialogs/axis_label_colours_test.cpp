// The coordinate labels 1670-1681 take the axis colours of the settings.

#include "app/controls/QxControlsHooks.h"
#include "app/dialogs/QxAxisLabelColours.h"

#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

// Puts three known colours behind the axis colour hook, runs colorAxisLabels over labels with
// various ids and compares their text colours with a table. The hook is shared state, so this
// guard saves it and puts it back on leaving the test, even after a failed ASSERT.
struct HookGuard {
    std::function<QColor(int)> saved = controlsHooks().axisColor;
    ~HookGuard() { controlsHooks().axisColor = saved; }
};

TEST(AxisLabelColoursTest, LabelsByIdTakeTheAxisColoursOthersKeepTheirs) {
    HookGuard guard;
    const QColor axisColours[3] = {QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9)};
    controlsHooks().axisColor = [&](int axis) { return axisColours[axis]; };

    QWidget dialog;
    auto* group = new QGroupBox(&dialog); // labels sit in groups as well
    std::map<QString, QLabel*> labels;
    for (const char* name : {"1669", "1670", "1671", "1672", "1673", "1677", "1679", "1681",
                             "1682", "", "x1670"}) {
        auto* label = new QLabel(QStringLiteral("Ｘ："), group);
        label->setObjectName(QString::fromLatin1(name));
        labels[label->objectName()] = label;
    }
    const QColor plain = labels["1669"]->palette().color(QPalette::WindowText);
    // If the default colour equalled the first axis colour, a label left alone could not be told
    // from a coloured one.
    ASSERT_NE(plain, axisColours[0]);

    colorAxisLabels(&dialog);

    // The axis is (id - 1670) % 3: 1677 gives 7 % 3 = 1 and 1681 gives 11 % 3 = 2. 1669 and 1682
    // lie just outside the range, and "x1670" is not a number.
    const std::map<QString, QColor> expected = {
        {"1669", plain},          {"1670", axisColours[0]}, {"1671", axisColours[1]},
        {"1672", axisColours[2]}, {"1673", axisColours[0]}, {"1677", axisColours[1]},
        {"1679", axisColours[0]}, {"1681", axisColours[2]}, {"1682", plain},
        {"", plain},              {"x1670", plain}};
    for (const auto& [name, colour] : expected) {
        EXPECT_EQ(labels[name]->palette().color(QPalette::WindowText), colour)
            << name.toStdString();
    }
}

} // namespace
