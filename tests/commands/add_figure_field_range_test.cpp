// OK of an add form refuses a value outside its field's range however the
// value arrived: typed, or written by the program from the shown 3D cursor
// (a flat cursor gives a radius of 0). The message names the field's range,
// as the dialog's field does, and nothing is added or remembered.

#include "commands/QxAddCylinderForm.h"
#include "commands/solids/QxAddRoundedBoxForm.h"
#include "commands/solids/QxAddSphereForm.h"
#include "commands/solids/QxAddTorusForm.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace {

using commands_test::AddFormFixture;

const std::u16string fromMillionth = u"1e-06 から 1e+08 までの数値を入力してください。";
const std::u16string fromOne = u"1 から 1e+08 までの数値を入力してください。";
const std::u16string anyReal = u"-1e+08 から 1e+08 までの数値を入力してください。";

struct AddFigureFieldRangeTest : AddFormFixture {
    // OK refuses with `message` at field `id`, adding and remembering nothing.
    void expectRefused(QxAddFigureForm& form, int id, const std::u16string& message)
    {
        std::u16string named;
        EXPECT_EQ(form.fieldOutOfRange(named), id);
        EXPECT_EQ(named, message);
        EXPECT_EQ(form.accept(), message);
        EXPECT_FALSE(form.isAccepted());
        EXPECT_EQ(form.refusedField(), id);
        EXPECT_TRUE(document.getFigureList().empty());
        EXPECT_EQ(historySize(), 0u);
    }
};

TEST_F(AddFigureFieldRangeTest, AFlatCursorsRadiusOfZeroIsRefusedWithTheRange)
{
    struct Case {
        const char* dialog;
        double size[3];
        std::function<std::unique_ptr<QxAddFigureForm>(CMy3DViewDoc&, QxViewManagerServices&)> open;
        int field;
    };
    const Case cases[] = {
        {"sphere", {8, 0, 4},
         [](auto& d, auto& v) { return std::make_unique<QxAddSphereForm>(d, v); }, QxAddSphereForm::radius},
        {"cylinder", {0, 6, 4},
         [](auto& d, auto& v) { return std::make_unique<QxAddCylinderForm>(d, v); }, QxAddCylinderForm::radius},
        {"rounded box", {0, 6, 4},
         [](auto& d, auto& v) { return std::make_unique<QxAddRoundedBoxForm>(d, v); }, QxAddRoundedBoxForm::sizeX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        showCursor(c.size[0], c.size[1], c.size[2]);
        std::unique_ptr<QxAddFigureForm> form = c.open(document, views);
        EXPECT_EQ(form->value(c.field), 0.0);
        expectRefused(*form, c.field, fromMillionth);
        QxAddFigureForm::forgetRememberedSettings();
    }
}

TEST_F(AddFigureFieldRangeTest, ValuesOutsideEachKindsRangeAreRefusedAndTheLimitsThemselvesTaken)
{
    QxAddSphereForm sphere(document, views);
    // The lower limit as the field holds it (a float) is taken.
    sphere.setValue(QxAddSphereForm::radius, 0.000001);
    std::u16string message;
    EXPECT_EQ(sphere.fieldOutOfRange(message), 0);
    sphere.setValue(QxAddSphereForm::radius, 1e8);
    EXPECT_EQ(sphere.fieldOutOfRange(message), 0);

    struct Case {
        int divisionType;
        int field;
        double value;
        const std::u16string& message;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, QxAddSphereForm::radius, 0.0, fromMillionth},
        {0, QxAddSphereForm::radius, -5.0, fromMillionth},
        {0, QxAddSphereForm::radius, 2e8, fromMillionth},
        {0, QxAddSphereForm::radius, nan, fromMillionth},
        // Types 1 and 2 have no count check of their own.
        {1, QxAddSphereForm::verticalCount, 0.0, fromOne},
        {2, QxAddSphereForm::verticalCount, 0.0, fromOne},
        {0, QxAddSphereForm::centreX, -2e8, anyReal},
        {0, QxAddSphereForm::angleZ, 1e30, anyReal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " = " << c.value);
        QxAddSphereForm form(document, views);
        form.setValue(QxAddSphereForm::divisionType, c.divisionType);
        form.setValue(c.field, c.value);
        expectRefused(form, c.field, c.message);
    }

    // The generator's own checks come first: the torus names its counts' range.
    QxAddTorusForm torus(document, views);
    torus.setValue(QxAddTorusForm::ringCount, 2);
    EXPECT_EQ(torus.accept(), u"3 から 360 までの数値を入力してください。");
    EXPECT_EQ(torus.refusedField(), 0);

    // A field switched off is not read, nor checked: the rings without caps.
    QxAddCylinderForm cylinder(document, views);
    for (const int cap : {QxAddCylinderForm::topCap, QxAddCylinderForm::bottomCap}) {
        cylinder.setValue(cap, 0);
        cylinder.fieldChanged(cap);
    }
    ASSERT_FALSE(cylinder.isEnabled(QxAddCylinderForm::rings));
    cylinder.setValue(QxAddCylinderForm::rings, 0);
    ASSERT_EQ(cylinder.accept(), u"");
    EXPECT_EQ(document.getFigureList().size(), 1u);
}

} // namespace
