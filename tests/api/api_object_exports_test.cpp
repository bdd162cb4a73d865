// The object, model, figure and control-point exports over a document: new
// handles per call, counting, comparing, owning and adding, and the refusal
// of null, released, forged and dead handles and of calls from other threads.

#include "api/public/km_api.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

// The tests call the exports on a small document and compare the answers with the document itself
// and with the context's handle table. A getter hands out a new handle per call, and the caller
// releases it with km_object_decrementRefCount. A made figure is deleted with its handle unless
// km_model_addFigure passes it to the document first. A handle whose figure was deleted is refused
// by the exports but stays in the table until it is released, which is why several tests end by
// checking that the table is empty.
class ApiObjectExportsTest : public ::testing::Test {
protected:
    // A segment (two control points) at index 0 of the document.
    void addSegment() {
        // The end point has three different coordinates, so reading control point 1 as (1, 2, 3)
        // also shows that no axes are swapped.
        auto* segment = new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 2, 3)),
                                                fixture.document.getMaterialList().front());
        fixture.document.getFigureList().push_back(segment);
    }
    ApiTestDocument fixture;
};

TEST_F(ApiObjectExportsTest, EveryGetterCallMakesANewHandleOfTheSameObject) {
    addSegment();
    km_handle first = km_model_getFigure(0);
    km_handle second = km_model_getFigure(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two handles of one figure differ as pointers, so identity has to be asked through
    // km_object_areSameObjects.
    EXPECT_NE(first, second);
    EXPECT_TRUE(km_object_areSameObjects(first, second));
    EXPECT_TRUE(km_object_isRegisteredInDB(first));
    EXPECT_EQ(km_figure_getType(first), 1);
    EXPECT_EQ(km_model_getFigure(1), nullptr) << "at the count";
    EXPECT_EQ(km_model_getFigure(0xFFFFFFFFu), nullptr);
    km_object_decrementRefCount(first);
    EXPECT_EQ(km_figure_getType(second), 1) << "the other stays valid";
    EXPECT_FALSE(km_object_isRegisteredInDB(first));
    km_object_decrementRefCount(second);
    EXPECT_EQ(fixture.document.getFigureList().size(), 1u) << "registered: the model keeps it";
}

TEST_F(ApiObjectExportsTest, NullHandlesAndCountsFollowTheirRules) {
    EXPECT_FALSE(km_object_isRegisteredInDB(nullptr));
    EXPECT_EQ(km_object_incrementRefCount(nullptr), nullptr);
    km_object_decrementRefCount(nullptr);
    EXPECT_FALSE(km_object_areSameObjects(nullptr, nullptr));

    addSegment();
    km_handle figure = km_model_getFigure(0);
    // Incrementing returns the same handle with a count of 2 instead of a new one, so two releases
    // are needed before it dies.
    EXPECT_EQ(km_object_incrementRefCount(figure), figure);
    km_object_decrementRefCount(figure);
    EXPECT_TRUE(km_object_isRegisteredInDB(figure)) << "one reference left";
    km_object_decrementRefCount(figure);
    EXPECT_FALSE(km_object_isRegisteredInDB(figure)) << "destroyed at the second";
    EXPECT_EQ(fixture.context->handles().size(), 0u);
}

TEST_F(ApiObjectExportsTest, ControlPointsCompareByFigureAndIndex) {
    addSegment();
    km_handle figure = km_model_getFigure(0);
    ASSERT_EQ(km_figure_getControlPointCount(figure), 2);
    km_handle first[2] = {};
    km_handle second[2] = {};
    // This form is given no capacity, so the array must already hold as many entries as
    // km_figure_getControlPointCount answers, here 2.
    km_figure_getControlPoints(figure, first);
    ASSERT_TRUE(km_figure_getControlPoints_n(figure, second, 2));
    EXPECT_TRUE(km_object_areSameObjects(first[0], second[0]));
    EXPECT_TRUE(km_object_areSameObjects(first[1], second[1]));
    EXPECT_FALSE(km_object_areSameObjects(first[0], first[1]));
    EXPECT_FALSE(km_object_areSameObjects(first[0], figure)) << "two kinds";
    EXPECT_FALSE(km_object_isRegisteredInDB(first[0]));
    double x = -1, y = -1, z = -1;
    km_controlPoint_getPosition(second[1], &x, &y, &z);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 3);

    // A short capacity writes nothing.
    km_handle shortList[1] = {nullptr};
    EXPECT_FALSE(km_figure_getControlPoints_n(figure, shortList, 1));
    EXPECT_EQ(shortList[0], nullptr);
    EXPECT_FALSE(km_figure_getControlPoints_n(figure, nullptr, 2));
    // One figure handle and two handles from each of the two successful calls make 5; the refused
    // calls left none behind.
    EXPECT_EQ(fixture.context->handles().size(), 5u);
    for (km_handle point : {first[0], first[1], second[0], second[1], figure})
        km_object_decrementRefCount(point);
    EXPECT_EQ(fixture.context->handles().size(), 0u);
}

TEST_F(ApiObjectExportsTest, MadeFiguresBelongToTheirHandleUntilAdded) {
    // Released without adding: the point is deleted (ASan reports a leak otherwise).
    km_handle dropped = km_model_makePoint();
    ASSERT_NE(dropped, nullptr);
    // A point's type is 0, the same value a refused handle gives, so type 0 alone does not tell
    // whether a handle is alive.
    EXPECT_EQ(km_figure_getType(dropped), 0);
    EXPECT_FALSE(km_object_isRegisteredInDB(dropped));
    km_object_decrementRefCount(dropped);
    EXPECT_TRUE(fixture.document.getFigureList().empty());

    km_handle point = km_model_makePoint();
    // The flag is cleared after the point is made, so finding it set later is the work of
    // km_model_addFigure.
    fixture.document.setModified(false);
    ASSERT_TRUE(km_model_addFigure(point));
    EXPECT_TRUE(km_object_isRegisteredInDB(point));
    EXPECT_TRUE(fixture.document.isModified());
    ASSERT_EQ(fixture.document.getFigureList().size(), 1u);
    QxModelFigure* added = fixture.document.getFigureList().front();
    // Nothing here gave the point a material; after the addition it has the first one in the
    // document's list.
    EXPECT_EQ(added->getMaterial(), fixture.document.getMaterialList().front());
    EXPECT_FALSE(km_model_addFigure(point)) << "the model owns it already";
    km_object_decrementRefCount(point);
    EXPECT_FALSE(km_model_addFigure(point)) << "released";
    ASSERT_EQ(fixture.document.getFigureList().size(), 1u);
    EXPECT_EQ(fixture.document.getFigureList().front(), added) << "the point stays";

    km_handle getter = km_model_getFigure(0);
    // The refusal depends on the figure and not on the handle: a fresh handle of a registered
    // figure cannot add it a second time.
    EXPECT_FALSE(km_model_addFigure(getter));
    km_object_decrementRefCount(getter);
    EXPECT_EQ(fixture.document.getFigureList().size(), 1u);
}

TEST_F(ApiObjectExportsTest, ReleasedForgedAndDeadHandlesAreRefused) {
    addSegment();
    km_handle live = km_model_getFigure(0);
    km_handle released = km_model_getFigure(0);
    km_object_decrementRefCount(released);
    // Four kinds of bad value: one already released, two addresses no export returned, and one
    // that is still good here but loses its figure below, before the loop runs.
    const km_handle forged[] = {released, reinterpret_cast<km_handle>(std::uintptr_t{0x1234}),
                                reinterpret_cast<km_handle>(~std::uintptr_t{0}), live};
    // The figure is erased outside any command: the live handle dies.
    QxModelFigure* figure = fixture.document.getFigureList().front();
    // The list holds plain pointers and clearing it deletes nothing, so the figure is deleted by
    // hand. Clearing comes first so that the document does not keep a pointer to a deleted figure.
    fixture.document.getFigureList().clear();
    delete figure;
    for (km_handle value : forged) {
        EXPECT_FALSE(km_object_isRegisteredInDB(value));
        EXPECT_EQ(km_object_incrementRefCount(value), nullptr);
        // A dead handle is not even the same object as itself, so a false answer here does not
        // mean two different figures.
        EXPECT_FALSE(km_object_areSameObjects(value, value));
        EXPECT_EQ(km_figure_getType(value), 0);
        EXPECT_EQ(km_figure_getControlPointCount(value), 0);
        EXPECT_FALSE(km_model_addFigure(value));
        km_handle points[4] = {};
        km_figure_getControlPoints(value, points);
        EXPECT_EQ(points[0], nullptr);
        double x = 7;
        // One variable serves as all three targets, so a write to any coordinate would change the
        // 7.
        km_controlPoint_getPosition(value, &x, &x, &x);
        EXPECT_EQ(x, 7);
    }
    // The entry left is the handle whose figure was deleted; it waits for its release, while the
    // refused calls added nothing.
    EXPECT_EQ(fixture.context->handles().size(), 1u);
    km_object_decrementRefCount(live) ;
    EXPECT_EQ(fixture.context->handles().size(), 0u) << "the release still works";
}

TEST_F(ApiObjectExportsTest, ControlPointHandlesDieWithTheirFigure) {
    addSegment();
    km_handle figure = km_model_getFigure(0);
    km_handle points[2] = {};
    km_figure_getControlPoints(figure, points);
    QxModelFigure* segment = fixture.document.getFigureList().front();
    fixture.document.getFigureList().clear();
    delete segment;
    double x = 7, y = 7, z = 7;
    // The control point's own handle was not released, yet it stops answering because it depends
    // on the figure that was deleted.
    km_controlPoint_getPosition(points[0], &x, &y, &z);
    EXPECT_EQ(x, 7) << "nothing read from the deleted figure";
    EXPECT_FALSE(km_object_areSameObjects(points[0], points[0]));
    for (km_handle handle : {points[0], points[1], figure})
        km_object_decrementRefCount(handle);
    EXPECT_EQ(fixture.context->handles().size(), 0u);
}

TEST_F(ApiObjectExportsTest, CallsFromAnotherThreadOrWithoutAContextFail) {
    addSegment();
    int32_t count = -1;
    km_handle made = nullptr;
    // The join comes before the checks, so count and made are not read while the other thread
    // writes them. The count starts at -1, so the 0 has to come from the refused call.
    std::thread([&] {
        count = km_model_getFigureCount();
        made = km_model_makePoint();
    }).join();
    EXPECT_EQ(count, 0);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(km_model_getFigureCount(), 1);
    {
        // While this object lives, calls are refused even on the right thread; the inner block
        // ends it before the next check.
        const QxApiContext::QxRefusedCalls registering;
        EXPECT_EQ(km_model_getFigureCount(), 0);
    }
    EXPECT_EQ(km_system_getMainHWND(), nullptr) << "no main window";
}

TEST_F(ApiObjectExportsTest, HandlesLeftAtTheEndAreKeptWithTheirObjects) {
    addSegment();
    km_handle kept = km_model_makePoint();
    km_handle registered = km_model_getFigure(0);
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(registered, nullptr);
    // The context goes while two handles are still open, one owning its point and one referring to
    // a figure of the document.
    fixture.context.reset();
    // Without a context every export fails; the point is neither deleted
    // nor leaked (it stays reachable until the process ends).
    EXPECT_EQ(km_model_getFigureCount(), 0);
    EXPECT_EQ(km_figure_getType(kept), 0);
    km_object_decrementRefCount(kept);
    // The one figure is the segment; the made point was not added, and releasing its handle
    // without a context changes nothing in the document.
    EXPECT_EQ(fixture.document.getFigureList().size(), 1u);
}

} // namespace
