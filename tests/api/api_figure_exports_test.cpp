// The figure exports beyond the basics: copies that belong to their handle,
// selection rules, metaball kinds, and control points moved all or none.

#include "api/public/km_api.h"
#include "figures/core/QxModelFigure.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

namespace {

// Runs the C exports on line segments in a document built anew for each test. The tests put a
// segment into the model and act on it through its handle, then read the state back through the
// same interface. Calls that should change nothing are followed by a read of the earlier value, so
// the order of the steps matters. Each handle obtained is released at the end, those of copies and
// control points included.
class ApiFigureExportsTest : public ::testing::Test {
protected:
    ApiTestDocument fixture;
};

TEST_F(ApiFigureExportsTest, CopiesSelectionAndKinds) {
    km_handle segment = km_model_makeLineSegment();
    ASSERT_TRUE(km_model_addFigure(segment));
    km_handle copy = km_figure_getCopy(segment);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(km_object_isRegisteredInDB(copy));
    EXPECT_FALSE(km_object_areSameObjects(copy, segment));
    EXPECT_EQ(km_figure_getType(copy), 1);
    km_object_decrementRefCount(copy);
    EXPECT_EQ(fixture.document.getFigureList().size(), 1u) << "the copy is deleted, the source stays";
    EXPECT_FALSE(km_figure_isMetaFigure(segment));

    km_figure_select(segment, 1);
    EXPECT_TRUE(km_figure_isSelected(segment));
    km_figure_setVisible(segment, 0);
    EXPECT_FALSE(km_figure_isSelected(segment)) << "hiding deselects";
    km_figure_select(segment, 1);
    EXPECT_FALSE(km_figure_isSelected(segment)) << "a hidden figure never changes";
    // Shown again before the group part: a hidden figure refuses selection anyway, so the check on
    // the locked group would pass without the lock.
    km_figure_setVisible(segment, 1);

    km_handle group = km_model_makeGroup();
    ASSERT_TRUE(km_model_addGroup(group));
    ASSERT_TRUE(km_group_addFigure(group, segment));
    km_group_lockSelection(group, 1);
    km_figure_select(segment, 1);
    EXPECT_FALSE(km_figure_isSelected(segment)) << "the locked group refuses";
    for (km_handle handle : {segment, group})
        km_object_decrementRefCount(handle);
}

TEST_F(ApiFigureExportsTest, ControlPointsMoveAllOrNone) {
    km_handle segment = km_model_makeLineSegment();
    km_handle other = km_model_makeLineSegment();
    ASSERT_TRUE(km_model_addFigure(segment));
    km_handle points[2] = {};
    km_handle foreign[2] = {};
    km_figure_getControlPoints(segment, points);
    km_figure_getControlPoints(other, foreign);
    const double dx[2] = {1, 1}, dy[2] = {0, 0}, dz[2] = {0, 0};
    km_figure_moveControlPoints(segment, points, dx, dy, dz, 2);
    double x = 0, y, z;
    km_controlPoint_getPosition(points[1], &x, &y, &z);
    EXPECT_EQ(x, 1) << "by one unit";

    // The segment's own point comes first on purpose. A move applied entry by entry would take it
    // from x = 1 to 2 before reaching the foreign handle.
    const km_handle mixed[2] = {points[0], foreign[0]};
    km_figure_moveControlPoints(segment, mixed, dx, dy, dz, 2);
    km_controlPoint_getPosition(points[0], &x, &y, &z);
    EXPECT_EQ(x, 1) << "one foreign handle: nothing moves";
    // A null list and a count of 0 both leave the points alone; either one acting would make x 2.
    km_figure_moveControlPoints(segment, nullptr, dx, dy, dz, 2);
    km_figure_moveControlPoints(segment, points, dx, dy, dz, 0);
    km_controlPoint_getPosition(points[0], &x, &y, &z);
    EXPECT_EQ(x, 1);
    for (km_handle handle : {points[0], points[1], foreign[0], foreign[1], segment, other})
        km_object_decrementRefCount(handle);
}

} // namespace
