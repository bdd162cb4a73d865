// The preview settings form: minimum radius, the 3D cursor's radius, live
// notices and Cancel after several tries.

#include "materials/material/QxMaterialEditorModel.h"
#include "materials/material/QxMaterialPreviewSettingsForm.h"

#include <gtest/gtest.h>

#include <vector>

// Drives one form through edits, two accepts and a cancel while a callback records the notices it
// sends. The cursor's smallest extent is |-6|, and half of it, 3, equals the opening radius, so
// the first accept reports no change. Four value-setting calls plus the cancel give the five
// notices counted last.
TEST(MaterialPreviewSettingsForm, LiveValuesOkAndCancel) {
    std::vector<std::pair<float, int>> notices;
    QxMaterialPreviewSettingsForm form(3.0f, 1, [&](float r, int b) { notices.emplace_back(r, b); });
    form.setValues(0.0f, 1);
    EXPECT_EQ(notices.back().first, minimumPreviewRadius) << "typing 0 gives the minimum";
    const double cursor[3] = {20.0, -6.0, 40.0};
    form.setRadiusFromCursor(cursor);
    EXPECT_EQ(form.radius(), 3.0f) << "smallest half-extent";
    EXPECT_FALSE(form.accept()) << "back at the opening values";
    form.setDefaultRadius();
    form.setValues(7.5f, 2);
    EXPECT_TRUE(form.accept());
    form.cancel();
    EXPECT_EQ(notices.back(), std::make_pair(3.0f, 1)) << "Cancel restores and tells the editor";
    EXPECT_EQ(notices.size(), 5u);
}
