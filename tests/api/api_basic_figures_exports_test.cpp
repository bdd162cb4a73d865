// The basic figure families through the exports: makes, points, segments,
// triangles, polylines with their vertex and segment handles, lights, camera
// paths, arcs and texts, and the hostile calls every one of them refuses.

#include "api/QxExtensionList.h"
#include "api/public/km_api.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/core/QxModelFigure.h"
#include "tests/api/api_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the exported C functions for the basic figures against an in-memory document, and checks
// both the values they give back and what refused calls leave untouched. Tests make a figure
// through an export, usually add it to the document, change it by handle and read it back by
// handle or straight from the document's figure list. Handles passed to keep are released in the
// destructor body, which runs before the fixture member is destroyed, so the document and its
// context still exist at that point. A handle that a test releases itself must not go through keep
// as well. Output variables start at marker values, so a call that writes nothing can be told from
// one that writes zero.
class ApiBasicFiguresExportsTest : public ::testing::Test {
protected:
    ApiTestDocument fixture;
    CMy3DViewDoc& document() { return fixture.document; }
    ~ApiBasicFiguresExportsTest() override {
        for (km_handle handle : owned)
            km_object_decrementRefCount(handle);
    }
    // Released when the test ends.
    km_handle keep(km_handle handle) {
        // Returning the handle lets keep wrap an export call inside an expression. Each handle an
        // export returns carries its own reference, so two handles to one object are both kept.
        owned.push_back(handle);
        return handle;
    }
    // An added figure made by the export.
    km_handle added(km_handle (*maker)()) {
        // Kept before it is added, so the handle is released even if adding fails.
        km_handle handle = keep(maker());
        EXPECT_TRUE(km_model_addFigure(handle));
        return handle;
    }
    std::vector<km_handle> owned;
};

struct BasicFiguresPoint {
    double x, y, z;
};

// Reads a vertex position through its handle. The point starts at -1, -1, -1 and stays there when
// the export refuses the handle, so an x of -1 means that nothing was read. Test points therefore
// must not use -1 as their x.
BasicFiguresPoint basicFiguresVertexOf(km_handle vertex) {
    BasicFiguresPoint p{-1, -1, -1};
    km_polylineVertex_getPosition(vertex, &p.x, &p.y, &p.z);
    return p;
}

// Segments A->B->C->... added in one call.
void basicFiguresAddChain(km_handle polyline, const std::vector<BasicFiguresPoint>& points) {
    // One array per coordinate, starts and ends apart, as the export takes them. For A, B, C the
    // starts are A, B and the ends B, C, so n points give n - 1 segments.
    std::vector<double> x1, y1, z1, x2, y2, z2;
    // Written as i + 1 < size because size() - 1 would wrap round for an empty list. An empty list
    // or a single point passes a count of 0.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        x1.push_back(points[i].x);
        y1.push_back(points[i].y);
        z1.push_back(points[i].z);
        x2.push_back(points[i + 1].x);
        y2.push_back(points[i + 1].y);
        z2.push_back(points[i + 1].z);
    }
    km_polyline_addSegments(polyline, x1.data(), y1.data(), z1.data(), x2.data(), y2.data(),
                            z2.data(), static_cast<uint32_t>(x1.size()));
}

TEST_F(ApiBasicFiguresExportsTest, MakesGiveUnaddedFiguresOfEachKind) {
    struct Row {
        km_handle (*maker)();
        int type;
    };
    // The order matters: the handles go into owned in this order, and the checks of the starting
    // state below pick them by index, from owned[0] for the triangle to owned[5] for the text.
    const Row rows[] = {{km_model_makeTriangle, 2}, {km_model_makePolyline, 4},
                        {km_model_makeLight, 5},    {km_model_makeCameraPath, 9},
                        {km_model_makeArc, 21},     {km_model_makeText, 22}};
    for (const Row& row : rows) {
        km_handle figure = keep(row.maker());
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(km_figure_getType(figure), row.type);
        // Making a figure gives a handle but does not register the figure; that takes
        // km_model_addFigure further down.
        EXPECT_FALSE(km_object_isRegisteredInDB(figure));
    }
    EXPECT_TRUE(document().getFigureList().empty()) << "made, not added";
    for (km_handle figure : owned)
        EXPECT_TRUE(km_model_addFigure(figure)) << km_figure_getType(figure);
    EXPECT_EQ(document().getFigureList().size(), std::size(rows));

    // Their starting state.
    double x = 1, y = 1, z = 1;
    ASSERT_TRUE(km_triangle_getVertex(owned[0], 2, &x, &y, &z));
    // A sum of squares is zero only when all three coordinates are zero, so one check covers the
    // whole vertex.
    EXPECT_EQ(x * x + y * y + z * z, 0.0);
    EXPECT_EQ(km_polyline_getVertexCount(owned[1]), 0);
    EXPECT_EQ(km_light_getType(owned[2]), 0);
    EXPECT_EQ(km_cameraPath_getVertexCount(owned[3]), 0);
    EXPECT_EQ(km_arc_getArcRadius(owned[4]), 0.0);
    // A new text has an empty string, not a null one. Null is what the export gives for a handle
    // that is not a text, so the two must stay apart.
    ASSERT_NE(km_text_getString(owned[5]), nullptr);
    EXPECT_EQ(std::u16string(km_text_getString(owned[5])), u"");
    // Releasing an unadded made figure deletes it (ASan watches).
    km_object_decrementRefCount(km_model_makeText());
}

TEST_F(ApiBasicFiguresExportsTest, PointSegmentAndTriangleValuesAndIndices) {
    km_handle point = added(km_model_makePoint);
    km_handle segment = added(km_model_makeLineSegment);
    km_handle triangle = added(km_model_makeTriangle);

    // Radii: the point's and the segment's must be above 0.
    struct RadiusRow {
        // The point and segment setters share one signature, so function pointers let the same
        // radius checks run on both families.
        km_bool (*set)(km_handle, double);
        double (*get)(km_handle);
        km_handle figure;
    };
    for (const RadiusRow& row :
         {RadiusRow{km_point_setRadius, km_point_getRadius, point},
          RadiusRow{km_lineSegment_setRadius, km_lineSegment_getRadius, segment}}) {
        EXPECT_TRUE(row.set(row.figure, 0.5));
        EXPECT_FALSE(row.set(row.figure, 0.0));
        EXPECT_FALSE(row.set(row.figure, -1.0));
        // NaN compares false with every number, so a refusal written as radius <= 0 would let it
        // through. The setter has to accept only what is above 0.
        EXPECT_FALSE(row.set(row.figure, std::nan("")));
        EXPECT_EQ(row.get(row.figure), 0.5) << "kept";
    }

    km_point_setVertex(point, 1, 2, 3);
    BasicFiguresPoint p{};
    km_point_getVertex(point, &p.x, &p.y, &p.z);
    EXPECT_EQ(p.z, 3);

    // Indices: 0..1 for the segment, 0..2 for the triangle; others touch nothing.
    struct IndexRow {
        km_bool (*get)(km_handle, int32_t, double*, double*, double*);
        km_bool (*set)(km_handle, int32_t, double, double, double);
        km_handle figure;
        int32_t count;
    };
    for (const IndexRow& row :
         {IndexRow{km_lineSegment_getVertex, km_lineSegment_setVertex, segment, 2},
          IndexRow{km_triangle_getVertex, km_triangle_setVertex, triangle, 3}}) {
        for (int32_t i = 0; i < row.count; ++i) {
            // The x written is i + 1, which gives 1, 2 and 3 for the triangle. It is never 0, so
            // the read below cannot pass on the zeros that q starts with.
            ASSERT_TRUE(row.set(row.figure, i, i + 1.0, 0, 0));
            BasicFiguresPoint q{};
            ASSERT_TRUE(row.get(row.figure, i, &q.x, &q.y, &q.z));
            EXPECT_EQ(q.x, i + 1.0);
        }
        // The first bad index is the count itself, 2 for the segment and 3 for the triangle. The
        // negative ones must fail too, although the parameter is signed.
        for (int32_t bad : {row.count, -1, INT32_MIN}) {
            BasicFiguresPoint q{7, 7, 7};
            EXPECT_FALSE(row.get(row.figure, bad, &q.x, &q.y, &q.z));
            EXPECT_EQ(q.x, 7) << "untouched";
            EXPECT_FALSE(row.set(row.figure, bad, 9, 9, 9));
        }
    }
}

TEST_F(ApiBasicFiguresExportsTest, PolylineChainsLoopDataAndClosing) {
    km_handle polyline = added(km_model_makePolyline);
    const BasicFiguresPoint a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0};
    // Two segments, A to B and B to C, share the vertex B. The polyline joins them there, so it
    // has three vertices rather than four, and one loop.
    basicFiguresAddChain(polyline, {a, b, c});
    EXPECT_EQ(km_polyline_getVertexCount(polyline), 3);
    EXPECT_EQ(km_polyline_getSegmentCount(polyline), 2);
    ASSERT_EQ(km_polyline_getLoopCount(polyline), 1);
    EXPECT_FALSE(km_polyline_isClosed(polyline));

    km_handle vertices[4] = {};
    int32_t last[1] = {-5};
    // The markers -5 and 7 are neither a valid index nor a 0 or 1 flag, so a written value shows.
    km_bool closed[1] = {7};
    // Short capacities write nothing and make no handle.
    const std::size_t handlesBefore = fixture.context->handles().size();
    // The data needs room for 3 vertices and 1 loop. The three calls are short of a vertex, short
    // of a loop and without a vertex array, and each must be refused before anything is written.
    EXPECT_FALSE(km_polyline_getLoopData_n(polyline, vertices, last, closed, 2, 1));
    EXPECT_FALSE(km_polyline_getLoopData_n(polyline, vertices, last, closed, 3, 0));
    EXPECT_FALSE(km_polyline_getLoopData_n(polyline, nullptr, last, closed, 3, 1));
    EXPECT_EQ(vertices[0], nullptr);
    EXPECT_EQ(last[0], -5);
    EXPECT_EQ(fixture.context->handles().size(), handlesBefore);

    ASSERT_TRUE(km_polyline_getLoopData_n(polyline, vertices, last, closed, 3, 1));
    // The entry is the index of the loop's last vertex in the vertex array, not a count: three
    // vertices take 0 to 2, so it reads 2.
    EXPECT_EQ(last[0], 2);
    EXPECT_EQ(closed[0], 0);
    const BasicFiguresPoint expected[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        keep(vertices[i]);
        EXPECT_EQ(basicFiguresVertexOf(vertices[i]).x, expected[i].x) << i;
        EXPECT_EQ(basicFiguresVertexOf(vertices[i]).y, expected[i].y) << i;
    }

    // The end vertex of an open chain has one segment, given second.
    km_handle first = reinterpret_cast<km_handle>(1), second = nullptr;
    km_polylineVertex_getLineSegments(vertices[2], &first, &second);
    EXPECT_EQ(first, nullptr);
    ASSERT_NE(keep(second), nullptr);
    km_handle start = nullptr, end = nullptr;
    ASSERT_TRUE(km_polylineSegment_getVertices(second, &start, &end));
    keep(start);
    keep(end);
    // The last segment runs from B to C, so its end is the vertex already held in vertices[2].
    // Objects are compared through the export, because handles obtained by different calls need
    // not have equal values.
    EXPECT_TRUE(km_object_areSameObjects(end, vertices[2]));
    km_handle owner = keep(km_polylineSegment_getPolyline(second));
    EXPECT_TRUE(km_object_areSameObjects(owner, polyline));
    // The handle reached from the segment leads to the same polyline that was added, so it reports
    // the registered state as well.
    EXPECT_TRUE(km_object_isRegisteredInDB(owner));

    // A zero-length segment adds nothing; C->A closes the loop.
    basicFiguresAddChain(polyline, {c, c});
    EXPECT_EQ(km_polyline_getSegmentCount(polyline), 2);
    // The chain now runs A, B, C and back to A. The new segment reuses both end vertices, so the
    // vertex count stays 3 and the same capacity is enough for the closed loop.
    basicFiguresAddChain(polyline, {c, a});
    EXPECT_TRUE(km_polyline_isClosed(polyline));
    km_handle loop[3] = {};
    ASSERT_TRUE(km_polyline_getLoopData_n(polyline, loop, last, closed, 3, 1));
    EXPECT_EQ(last[0], 2);
    EXPECT_EQ(closed[0], 1);
    for (km_handle vertex : loop)
        keep(vertex);
    // The x values are 0, 1 and 1, which add up to 2. A sum does not depend on which vertex the
    // closed loop starts from.
    EXPECT_EQ(basicFiguresVertexOf(loop[0]).x + basicFiguresVertexOf(loop[1]).x +
                  basicFiguresVertexOf(loop[2]).x,
              2.0)
        << "A, B and C once each";

    // Indices compared unsigned.
    for (int32_t bad : {-1, 3, INT32_MAX}) {
        EXPECT_EQ(km_polyline_getVertex(polyline, bad), nullptr) << bad;
        EXPECT_EQ(km_polyline_getSegment(polyline, bad), nullptr) << bad;
    }

    km_polyline_eraseAll(polyline);
    EXPECT_EQ(km_polyline_getVertexCount(polyline), 0);
    EXPECT_EQ(km_polyline_getSegmentCount(polyline), 0);
    EXPECT_EQ(km_polyline_getLoopCount(polyline), 0);
    EXPECT_FALSE(km_polyline_isClosed(polyline));
}

// Checks the lifetime rule of vertex and segment handles: they work only while the polyline keeps
// the structure it had when they were taken. Afterwards the readers write nothing, the lookups
// give null and the flags read false, but the handles must still be released.
TEST_F(ApiBasicFiguresExportsTest, ElementHandlesFailOnceTheStructureChanged) {
    km_handle polyline = added(km_model_makePolyline);
    basicFiguresAddChain(polyline, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // These two are taken before the table runs and stay unused until it is done. They show that a
    // handle does not come back to life when the polyline is rebuilt with the same points.
    km_handle vertex = keep(km_polyline_getVertex(polyline, 0));
    km_handle segment = keep(km_polyline_getSegment(polyline, 0));
    ASSERT_NE(vertex, nullptr);
    ASSERT_NE(segment, nullptr);

    // Each way the structure changes kills the handles taken before it.
    struct Change {
        const char* name;
        // Each entry gets both the handle and the figure, so edits through the exports and edits
        // made directly on the figure can share one table. The lambdas capture nothing, which lets
        // them convert to this plain function pointer.
        void (*apply)(km_handle polyline, QxPolylineFigure& figure);
    };
    const Change changes[] = {
        {"addSegments",
         [](km_handle p, QxPolylineFigure&) {
             basicFiguresAddChain(p, {{5, 5, 0}, {6, 5, 0}});
         }},
        {"eraseAll", [](km_handle p, QxPolylineFigure&) { km_polyline_eraseAll(p); }},
        {"program's removal",
         [](km_handle, QxPolylineFigure& f) { f.getPointList()->removeSegmentAt(0); }},
        {"program's new shape",
         [](km_handle, QxPolylineFigure& f) { f.setShape(new QxPointListShape()); }},
    };
    // The polyline is the only figure in the document here, so the front entry is the one behind
    // the handle. The cast itself checks nothing.
    auto* figure = static_cast<QxPolylineFigure*>(document().getFigureList().front());
    for (const Change& change : changes) {
        // Each round starts from the same three points, because the change before it left the
        // polyline longer, shorter or empty. Index 1 then is the vertex at x = 1 and the segment
        // from 1 to 2.
        km_polyline_eraseAll(polyline);
        basicFiguresAddChain(polyline, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
        km_handle v = km_polyline_getVertex(polyline, 1);
        km_handle s = km_polyline_getSegment(polyline, 1);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(basicFiguresVertexOf(v).x, 1.0);
        change.apply(polyline, *figure);
        // Before the change the same handle read x = 1. Now the helper's -1 is left standing,
        // which shows that the export refused the handle rather than reading another vertex at the
        // same index.
        EXPECT_EQ(basicFiguresVertexOf(v).x, -1.0) << change.name << ": nothing read";
        // The setter returns nothing, so the test can only make the call. The lookup that follows
        // shows that the handle has no polyline behind it.
        km_polylineVertex_setPosition(v, 9, 9, 9);
        EXPECT_EQ(km_polylineVertex_getPolyline(v), nullptr) << change.name;
        EXPECT_EQ(km_polylineSegment_getPolyline(s), nullptr) << change.name;
        km_handle a = nullptr, b = nullptr;
        EXPECT_FALSE(km_polylineSegment_getVertices(s, &a, &b)) << change.name;
        EXPECT_FALSE(km_polylineSegment_isPartSelected(s));
        km_polylineSegment_selectPart(s, 1);
        // Being stale does not release a handle. These two are dropped by hand in each round, so
        // they are not passed to keep.
        km_object_decrementRefCount(v);
        km_object_decrementRefCount(s);
    }
    EXPECT_EQ(basicFiguresVertexOf(vertex).x, -1.0);
    EXPECT_EQ(km_polylineSegment_getPolyline(segment), nullptr);
    // Vertex 0 exists again at the same place as before. The old handle still must not match the
    // new one, and not even itself, while the new one matches itself.
    basicFiguresAddChain(polyline, {{0, 0, 0}, {1, 0, 0}});
    km_handle fresh = keep(km_polyline_getVertex(polyline, 0));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(km_object_areSameObjects(fresh, fresh));
    EXPECT_FALSE(km_object_areSameObjects(vertex, fresh)) << "a stale handle matches nothing";
    EXPECT_FALSE(km_object_areSameObjects(vertex, vertex));

    // An unadded polyline deleted with its handle leaves its element handles dead.
    km_handle loose = km_model_makePolyline();
    basicFiguresAddChain(loose, {{0, 0, 0}, {1, 0, 0}});
    km_handle orphan = keep(km_polyline_getVertex(loose, 0));
    km_object_decrementRefCount(loose);
    EXPECT_EQ(basicFiguresVertexOf(orphan).x, -1.0) << "no freed polyline read (ASan)";
}

TEST_F(ApiBasicFiguresExportsTest, SegmentSelectionVertexWritesAndChangedFlag) {
    km_handle polyline = added(km_model_makePolyline);
    basicFiguresAddChain(polyline, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    km_handle segment = keep(km_polyline_getSegment(polyline, 1));
    km_polylineSegment_selectPart(segment, 1);
    EXPECT_TRUE(km_polylineSegment_isPartSelected(segment));

    // Cleared after the setup so that the next checks see only what the calls below them do to the
    // flag.
    document().clearSceneChanged();
    km_handle vertex = keep(km_polyline_getVertex(polyline, 0));
    km_polylineVertex_setPosition(vertex, 0, 3, 0);
    EXPECT_EQ(basicFiguresVertexOf(vertex).y, 3.0);
    EXPECT_FALSE(document().isSceneChanged()) << "vertex handles never set it";
    // The empty list becomes a call with a count of 0. It adds no segment, yet it counts as an
    // edit: the flag is set and the partial selection goes.
    basicFiguresAddChain(polyline, {});
    EXPECT_TRUE(document().isSceneChanged()) << "adding, even nothing, on a model polyline";
    // The segment is fetched again because a stale handle also reads as not selected. With the old
    // handle the check could pass for the wrong reason.
    km_handle again = keep(km_polyline_getSegment(polyline, 1));
    EXPECT_FALSE(km_polylineSegment_isPartSelected(again)) << "adding clears the selection";

    // A locked group refuses partial selection.
    km_handle group = keep(km_model_makeGroup());
    ASSERT_TRUE(km_model_addGroup(group));
    ASSERT_TRUE(km_group_addFigure(group, polyline));
    km_group_lockSelection(group, 1);
    // The selection was already cleared above, so a true result here could come only from this
    // call getting past the group's lock.
    km_polylineSegment_selectPart(again, 1);
    EXPECT_FALSE(km_polylineSegment_isPartSelected(again));

    // Unlike the point and the line segment, whose setters refuse 0 and below, the polyline stores
    // a negative radius as given.
    EXPECT_TRUE(km_polyline_setRadius(polyline, -2.0)) << "any value";
    EXPECT_EQ(km_polyline_getRadius(polyline), -2.0);
    km_polyline_setDrawVertex(polyline, 0);
    EXPECT_FALSE(km_polyline_isDrawVertex(polyline));

    // Arrays: null with a count fails, nothing added.
    const double xs[1] = {1};
    // The second array is null while the count is 1. The call reports nothing, so the segment
    // count, still 2, is the evidence that it was refused.
    km_polyline_addSegments(polyline, xs, nullptr, xs, xs, xs, xs, 1);
    EXPECT_EQ(km_polyline_getSegmentCount(polyline), 2);
}

TEST_F(ApiBasicFiguresExportsTest, PolylineEditsUndoThroughTheBackup) {
    km_handle polyline = added(km_model_makePolyline);
    basicFiguresAddChain(polyline, {{0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(km_model_beginUndoCommand(u"折れ線"));
    // The backup comes after the command is opened and before the edit, because it holds the state
    // that undo returns to. Taken after the edit, it would hold three segments and undo would
    // change nothing.
    ASSERT_TRUE(km_figure_backupForCommand(polyline));
    // The chain starts at the existing end (1, 0, 0), so it joins on: one segment becomes three,
    // with four vertices, and index 3 is the last of them.
    basicFiguresAddChain(polyline, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    ASSERT_TRUE(km_model_endUndoCommand());
    ASSERT_EQ(km_polyline_getSegmentCount(polyline), 3);
    km_handle vertex = keep(km_polyline_getVertex(polyline, 3));
    // Position 0 is the state before the command and position 1 the state after it. The polyline
    // was added outside the command, so it is still there at position 0, with its first segment.
    ASSERT_TRUE(km_model_setCurrentCommandPos(0));
    EXPECT_EQ(km_polyline_getSegmentCount(polyline), 1);
    EXPECT_EQ(basicFiguresVertexOf(vertex).x, -1.0) << "undo changed the structure";
    ASSERT_TRUE(km_model_setCurrentCommandPos(1));
    EXPECT_EQ(km_polyline_getSegmentCount(polyline), 3);
}

TEST_F(ApiBasicFiguresExportsTest, LightValueChecksComeFirst) {
    km_handle light = added(km_model_makeLight);
    struct Row {
        const char* name;
        bool (*call)(km_handle);
        bool expected;
    };
    // The rows run in order on one light and each accepted value stays. A refused row after an
    // accepted one therefore also tests that it changes nothing: after 180.5 and -1 the extent
    // must still read 180, and after 1.01 the ratio must still read 1.
    const Row rows[] = {
        {"type 6", [](km_handle l) -> bool { return km_light_setType(l, 6); }, false},
        {"type 5", [](km_handle l) -> bool { return km_light_setType(l, 5); }, true},
        {"extent 180", [](km_handle l) -> bool { return km_light_setSpotExtent(l, 180); }, true},
        {"extent 180.5", [](km_handle l) -> bool { return km_light_setSpotExtent(l, 180.5); },
         false},
        {"extent -1", [](km_handle l) -> bool { return km_light_setSpotExtent(l, -1); }, false},
        {"ratio 0", [](km_handle l) -> bool { return km_light_setSpotAttStartRatio(l, 0); }, true},
        {"ratio 1", [](km_handle l) -> bool { return km_light_setSpotAttStartRatio(l, 1); }, true},
        {"ratio 1.01", [](km_handle l) -> bool { return km_light_setSpotAttStartRatio(l, 1.01); },
         false},
        {"size 0", [](km_handle l) -> bool { return km_light_setSize(l, 0); }, true},
        {"size -0.001", [](km_handle l) -> bool { return km_light_setSize(l, -0.001); }, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.call(light), row.expected) << row.name;
    EXPECT_EQ(km_light_getType(light), 5) << "area light";
    EXPECT_NEAR(km_light_getSpotExtent(light), 180.0, 1e-9) << "degrees";
    EXPECT_EQ(km_light_getSpotAttStartRatio(light), 1.0);

    km_light_setColor(light, 10, 20, 30);
    uint8_t r = 0, g = 0, b = 0;
    km_light_getColor(light, &r, &g, &b);
    // The channels are packed into one number, 10 + 5120 + 1966080 = 1971210, so a swapped pair
    // would give a different sum.
    EXPECT_EQ(r + g * 256 + b * 65536, 10 + 20 * 256 + 30 * 65536);
    km_light_setPosition(light, 1, 0, 0);
    km_light_setDirection(light, 0, 0, 2);
    double x = 0, y = 0, z = 0;
    km_light_getDirection(light, &x, &y, &z);
    EXPECT_EQ(z, 2.0) << "as given";
    const auto* figure = static_cast<const QxLightFigure*>(document().getFigureList().front());
    // The target is the position plus the direction: z is 0 + 2 = 2. Setting the direction has to
    // move it, and the direction is kept at its length of 2 instead of being made a unit vector.
    EXPECT_EQ(figure->getTarget().z, 2.0) << "the target follows";
    km_light_setAttenuation(light, 1, 2, 3);
    km_light_getAttenuation(light, &x, &y, &z);
    EXPECT_EQ(x + y + z, 6.0);

    // Light exports on a point figure read nothing.
    km_handle point = added(km_model_makePoint);
    // The result for a wrong kind of figure is 0, which is also the type a new light has. The
    // value alone does not tell the two cases apart.
    EXPECT_EQ(km_light_getType(point), 0);
    EXPECT_FALSE(km_light_setType(point, 1));
    x = 5;
    km_light_getPosition(point, &x, &y, &z);
    EXPECT_EQ(x, 5.0);
}

TEST_F(ApiBasicFiguresExportsTest, CameraPathKeysTakePointsThenVectors) {
    km_handle path = added(km_model_makeCameraPath);
    // The direction and upper arrays hold points in space, not vectors. Key 1 stands at (10, 0, 0)
    // with its direction point at (10, 1, 0), so the getter gives the difference, (0, 1, 0). Both
    // keys are laid out to give equal vectors, which lets one loop check them.
    const double vx[2] = {0, 10}, vy[2] = {0, 0}, vz[2] = {0, 0};
    const double dx[2] = {0, 10}, dy[2] = {1, 1}, dz[2] = {0, 0};
    const double ux[2] = {0, 10}, uy[2] = {0, 0}, uz[2] = {1, 1};
    // Refused counts and arrays change nothing.
    EXPECT_FALSE(km_cameraPath_init(path, vx, vy, vz, dx, dy, dz, ux, uy, uz, 0));
    EXPECT_FALSE(km_cameraPath_init(path, vx, vy, vz, dx, dy, dz, ux, uy, uz, -1));
    EXPECT_FALSE(km_cameraPath_init(path, vx, vy, vz, dx, nullptr, dz, ux, uy, uz, 2));
    EXPECT_EQ(km_cameraPath_getVertexCount(path), 0);

    document().clearSceneChanged();
    ASSERT_TRUE(km_cameraPath_init(path, vx, vy, vz, dx, dy, dz, ux, uy, uz, 2));
    EXPECT_TRUE(document().isSceneChanged());
    for (uint32_t i = 0; i < 2; ++i) {
        double x = 9, y = 9, z = 9;
        ASSERT_TRUE(km_cameraPath_getDirection(path, i, &x, &y, &z));
        EXPECT_EQ(x, 0.0);
        EXPECT_EQ(y, 1.0);
        ASSERT_TRUE(km_cameraPath_getUpper(path, i, &x, &y, &z));
        EXPECT_EQ(z, 1.0);
    }
    // Moving the vertex leaves the direction point at (0, 1, 0). The vector from the new place (5,
    // 0, 0) becomes (-5, 1, 0), so a caller who wants the old direction has to set it again.
    ASSERT_TRUE(km_cameraPath_setVertex(path, 0, 5, 0, 0));
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(km_cameraPath_getDirection(path, 0, &x, &y, &z));
    EXPECT_EQ(x, -5.0) << "the direction point stayed";
    EXPECT_EQ(y, 1.0);
    // This setter takes a vector from the key's vertex, unlike km_cameraPath_init, which takes
    // points. What goes in is therefore what the getter gives back.
    ASSERT_TRUE(km_cameraPath_setDirection(path, 1, 0, 0, -1));
    ASSERT_TRUE(km_cameraPath_getDirection(path, 1, &x, &y, &z));
    EXPECT_EQ(z, -1.0);
    // With two keys, 2 is the first bad index, and 0xFFFFFFFF is what a caller's -1 turns into.
    for (uint32_t bad : {2u, 0xFFFFFFFFu}) {
        x = 7;
        EXPECT_FALSE(km_cameraPath_getVertex(path, bad, &x, &y, &z));
        EXPECT_EQ(x, 7.0);
        EXPECT_FALSE(km_cameraPath_setUpper(path, bad, 1, 1, 1));
    }

    EXPECT_FALSE(km_cameraPath_setName(path, nullptr));
    ASSERT_TRUE(km_cameraPath_setName(path, u"経路1"));
    EXPECT_EQ(std::u16string(km_cameraPath_getName(path)), u"経路1");
    EXPECT_EQ(km_cameraPath_getName(added(km_model_makePoint)), nullptr);
}

TEST_F(ApiBasicFiguresExportsTest, ArcRadiusAngleAndEnds) {
    km_handle arc = added(km_model_makeArc);
    // The arc radius is the length of the start direction, and setting it scales that vector. A
    // new arc has a zero vector with no direction to scale, so 2 is refused, while 0 is accepted
    // because it is already the length.
    EXPECT_FALSE(km_arc_setArcRadius(arc, 2.0)) << "a zero start direction cannot be scaled";
    EXPECT_TRUE(km_arc_setArcRadius(arc, 0.0));
    // A vector this short counts as zero and is refused, as the normal of the same length is
    // below.
    EXPECT_FALSE(km_arc_setStartDirection(arc, 0, 0, 1e-10));
    ASSERT_TRUE(km_arc_setStartDirection(arc, 3, 0, 0));
    EXPECT_EQ(km_arc_getArcRadius(arc), 3.0);
    ASSERT_TRUE(km_arc_setNormal(arc, 0, 0, 2));
    // Scales the start direction from (3, 0, 0) to (5, 0, 0): the length changes and the direction
    // stays.
    ASSERT_TRUE(km_arc_setArcRadius(arc, 5.0));
    double x = 0, y = 0, z = 0;
    km_arc_getStartDirection(arc, &x, &y, &z);
    EXPECT_EQ(x, 5.0);
    km_arc_getNormal(arc, &x, &y, &z);
    EXPECT_EQ(z, 2.0) << "stored as given";
    EXPECT_FALSE(km_arc_setNormal(arc, 0, 0, 1e-10));
    EXPECT_FALSE(km_arc_setArcRadius(arc, -1.0));
    // Radius 0 is accepted and wipes out the start direction. From then on another radius is
    // refused until km_arc_setStartDirection gives a new one, which the loop further down does.
    ASSERT_TRUE(km_arc_setArcRadius(arc, 0.0));
    EXPECT_FALSE(km_arc_setArcRadius(arc, 2.0)) << "not true with the radius left at 0";
    EXPECT_EQ(km_arc_getArcRadius(arc), 0.0);

    struct AngleRow {
        double set;
        bool accepted;
        double reads;
    };
    // Angles beyond a full turn are cut to 360 or -360, not wrapped: 720 wrapped would be 0, which
    // is itself refused. The reads value of the refused row is not used.
    for (const AngleRow& row : {AngleRow{0.0, false, 0.0}, AngleRow{720.0, true, 360.0},
                                AngleRow{-90.0, true, -90.0}, AngleRow{-1000.0, true, -360.0}}) {
        EXPECT_EQ(km_arc_setAngle(arc, row.set), row.accepted) << row.set;
        if (row.accepted) {
            EXPECT_NEAR(km_arc_getAngle(arc), row.reads, 1e-9) << row.set;
        }
    }

    // A quarter turn about z from (1, 0, 0) around the centre (1, 0, 0),
    // also with a normal too short for the plain rotation.
    for (double normalZ : {1.0, 1e-6}) {
        km_arc_setCenter(arc, 1, 0, 0);
        ASSERT_TRUE(km_arc_setNormal(arc, 0, 0, normalZ));
        ASSERT_TRUE(km_arc_setStartDirection(arc, 1, 0, 0));
        ASSERT_TRUE(km_arc_setAngle(arc, 90));
        km_arc_getStartPosition(arc, &x, &y, &z);
        EXPECT_EQ(x, 2.0);
        km_arc_getEndPosition(arc, &x, &y, &z);
        EXPECT_NEAR(x, 1.0, 1e-9) << normalZ;
        EXPECT_NEAR(y, 1.0, 1e-9) << normalZ << ": a quarter turn, not the centre";
        EXPECT_NEAR(z, 0.0, 1e-9);
    }

    // This radius is separate from the arc radius above and does not touch the start direction. It
    // takes 0, which the point's radius does not.
    EXPECT_TRUE(km_arc_setRadius(arc, 0.0));
    EXPECT_FALSE(km_arc_setRadius(arc, -1.0));
    EXPECT_TRUE(km_arc_setRadius(arc, 0.25));
    EXPECT_EQ(km_arc_getRadius(arc), 0.25);
}

TEST_F(ApiBasicFiguresExportsTest, TextSizesKeepProportions) {
    km_handle text = added(km_model_makeText);
    ASSERT_TRUE(km_text_setString(text, u"AB\nCDEFG"));
    auto* figure = static_cast<QxTextFigure*>(document().getFigureList().front());
    double measuredW = 0, measuredH = 0;
    // The measured size gives the proportions of the string in its font. The checks below compare
    // ratios with it, so they do not depend on which font is installed.
    figure->getTextShape()->measureText(measuredW, measuredH);
    ASSERT_GT(measuredW, 0);
    ASSERT_GT(measuredH, 0);

    ASSERT_TRUE(km_text_setHeight(text, 10));
    EXPECT_NEAR(km_text_getHeight(text), 10, 1e-9);
    // Height and width share one scale. A height of 10 means a scale of 10 / measuredH, and the
    // width follows as measuredW times that.
    EXPECT_NEAR(km_text_getWidth(text), 10 * measuredW / measuredH, 1e-6) << "same scale";
    ASSERT_TRUE(km_text_setWidth(text, 30));
    EXPECT_NEAR(km_text_getHeight(text) / km_text_getWidth(text), measuredH / measuredW, 1e-9);
    // The larger scale wins: the requested box is never squeezed.
    ASSERT_TRUE(km_text_setSize(text, 100, 1));
    EXPECT_NEAR(km_text_getWidth(text), 100, 1e-6);
    EXPECT_GT(km_text_getHeight(text), 1.0);
    for (double bad : {0.0, -1.0}) {
        EXPECT_FALSE(km_text_setWidth(text, bad));
        EXPECT_FALSE(km_text_setHeight(text, bad));
        EXPECT_FALSE(km_text_setSize(text, 10, bad));
    }
    EXPECT_NEAR(km_text_getWidth(text), 100, 1e-6) << "kept";

    // An empty string is measured as "l" and still has a size.
    ASSERT_TRUE(km_text_setString(text, u""));
    EXPECT_GT(km_text_getWidth(text), 0);
    EXPECT_FALSE(km_text_setString(text, nullptr));

    struct AlignRow {
        int32_t h, v;
        bool accepted;
    };
    // Both values run from 0 to 2. The accepted row 1, 2 comes before the refused ones, so reading
    // back 1 and 2 afterwards shows that no refused pair was stored, not even its valid half.
    for (const AlignRow& row : {AlignRow{2, 0, true}, AlignRow{1, 2, true}, AlignRow{3, 0, false},
                                AlignRow{-1, 0, false}, AlignRow{0, 3, false}})
        EXPECT_EQ(km_text_setAlign(text, row.h, row.v), row.accepted) << row.h << "," << row.v;
    int32_t h = -7, v = -7;
    km_text_getAlign(text, &h, &v);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(v, 2);

    km_text_setAngle(text, 90, 0, -45);
    double x = 0, y = 0, z = 0;
    km_text_getAngle(text, &x, &y, &z);
    EXPECT_NEAR(x, 90, 1e-9);
    EXPECT_NEAR(z, -45, 1e-9);
    km_text_setOrigin(text, 1, 2, 3);
    km_text_getOrigin(text, &x, &y, &z);
    EXPECT_EQ(y, 2.0);
}

TEST_F(ApiBasicFiguresExportsTest, FontRecordsAreCopiedBothWays) {
    km_handle text = added(km_model_makeText);
    ASSERT_TRUE(km_text_setString(text, u"文字"));
    auto* figure = static_cast<QxTextFigure*>(document().getFigureList().front());
    const QxFontRecord before = figure->getTextShape()->font;

    km_font_record* font = km_text_getFont(text);
    ASSERT_NE(font, nullptr);
    // The exported record and the internal one are compared byte by byte, so this relies on both
    // having the same layout.
    EXPECT_EQ(std::memcmp(font, &before, sizeof(km_font_record)), 0);
    ASSERT_TRUE(km_text_setFont(text, font));
    EXPECT_TRUE(isSameFontRecord(figure->getTextShape()->font, before)) << "round trip";

    // A taller font makes the text taller at the same scale; the caller's
    // record stays the caller's.
    const double heightBefore = km_text_getHeight(text);
    font->height *= 2;
    ASSERT_TRUE(km_text_setFont(text, font));
    // Doubling the font height should roughly double the text. The factor 1.5 leaves room for font
    // metrics that do not scale exactly.
    EXPECT_GT(km_text_getHeight(text), heightBefore * 1.5);
    font->height = 1;
    EXPECT_NE(figure->getTextShape()->font.height, 1) << "copied, not kept";

    // A face name without its terminator is refused.
    for (char16_t& unit : font->faceName)
        unit = u'A';
    // Taken after the accepted change to the doubled height. The refused record also carries
    // height 1, so a partly applied record would show up in the comparison.
    const QxFontRecord current = figure->getTextShape()->font;
    EXPECT_FALSE(km_text_setFont(text, font));
    EXPECT_TRUE(isSameFontRecord(figure->getTextShape()->font, current));
    EXPECT_FALSE(km_text_setFont(text, nullptr));
    // The record from km_text_getFont belongs to the caller and is released with std::free, not
    // through the handle functions.
    std::free(font);

    EXPECT_EQ(km_text_getFont(added(km_model_makeArc)), nullptr);
}

TEST_F(ApiBasicFiguresExportsTest, HostileHandlesGetTheFailureResult) {
    km_handle point = added(km_model_makePoint);
    km_handle material = keep(km_model_makeMaterial());
    // Released at once and not kept: it stands for a handle that was valid earlier, and the
    // destructor must not release it again.
    km_handle released = km_model_makePolyline();
    km_object_decrementRefCount(released);
    const km_handle forged = reinterpret_cast<km_handle>(static_cast<uintptr_t>(0x7777777777));
    // A figure of the wrong kind for every family but the point's.
    for (km_handle bad : {km_handle{}, released, forged, material, point}) {
        double x = 4, y = 4, z = 4;
        EXPECT_FALSE(km_lineSegment_getVertex(bad, 0, &x, &y, &z));
        EXPECT_FALSE(km_triangle_setVertex(bad, 0, 1, 1, 1));
        EXPECT_EQ(km_polyline_getVertex(bad, 0), nullptr);
        EXPECT_EQ(km_polyline_getVertexCount(bad), 0);
        km_polyline_eraseAll(bad);
        EXPECT_FALSE(km_polyline_setRadius(bad, 1));
        EXPECT_EQ(km_polylineVertex_getPolyline(bad), nullptr);
        km_polylineVertex_getPosition(bad, &x, &y, &z);
        EXPECT_EQ(km_polylineSegment_getPolyline(bad), nullptr);
        EXPECT_FALSE(km_light_setSize(bad, 1));
        EXPECT_EQ(km_light_getPower(bad), 0.0);
        EXPECT_FALSE(km_cameraPath_setName(bad, u"x"));
        EXPECT_EQ(km_cameraPath_getVertexCount(bad), 0);
        EXPECT_FALSE(km_arc_setAngle(bad, 10));
        km_arc_getEndPosition(bad, &x, &y, &z);
        EXPECT_FALSE(km_text_setString(bad, u"x"));
        EXPECT_EQ(km_text_getString(bad), nullptr);
        EXPECT_EQ(km_text_getFont(bad), nullptr);
        // Three getters above were given x, y and z. Each started at 4, so the sum stays 12 only
        // if none of them wrote.
        EXPECT_EQ(x + y + z, 12.0) << "nothing written";
    }
    // The point's own family refuses everything but points.
    km_handle arc = added(km_model_makeArc);
    EXPECT_FALSE(km_point_setRadius(arc, 1));
    EXPECT_EQ(km_point_getRadius(arc), 0.0);
    // Figure handles are not element handles and the other way round.
    km_handle polyline = added(km_model_makePolyline);
    basicFiguresAddChain(polyline, {{0, 0, 0}, {1, 0, 0}});
    km_handle vertex = keep(km_polyline_getVertex(polyline, 0));
    km_handle segment = keep(km_polyline_getSegment(polyline, 0));
    // Vertex and segment handles come from the same polyline but are separate kinds, and neither
    // passes for a figure: the figure type reads 0 and the vertex count reads 0.
    EXPECT_EQ(km_polylineVertex_getPolyline(segment), nullptr);
    EXPECT_EQ(km_polylineSegment_getPolyline(vertex), nullptr);
    EXPECT_EQ(km_polyline_getVertexCount(vertex), 0);
    EXPECT_EQ(km_figure_getType(vertex), 0);
    km_handle first = nullptr, second = nullptr;
    // With one output pointer null the whole call is refused, so the valid one is not filled and
    // no handle is made that the caller would have to release.
    km_polylineVertex_getLineSegments(vertex, nullptr, &second);
    EXPECT_EQ(second, nullptr) << "one null output writes nothing";
    km_polylineVertex_getLineSegments(vertex, &first, &second);
    keep(second);
    EXPECT_EQ(first, nullptr);
    // The same segment reached by index and through its vertex gives handles that compare as one
    // object.
    EXPECT_TRUE(km_object_areSameObjects(second, segment));
}

TEST_F(ApiBasicFiguresExportsTest, ExtensionBuildsEveryKindInOneUndoStep) {
    // The log is set up before the extension runs, because the extension reports its own checks as
    // lines in it.
    ApiExtensionLog log(fixture.folder.file("basic-log.txt"));
    QxExtensionList list;
    ASSERT_TRUE(list.registerExtension(std::string(KM_TEST_EXTENSION_DIR) + "/basicfigures.so"));
    ASSERT_EQ(list.execute(20000, {}, {}), QxExtensionRunResult::done);
    const std::vector<std::string> lines = log.lines();
    for (const char* expected : {"basic polylineSum 6", "basic font 1", "basic wrongSuccesses 0"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;

    // The type numbers in the order the figures stand in the list: polyline, triangle, light,
    // camera path, arc and text.
    const std::vector<int> types = {4, 2, 5, 9, 21, 22};
    // Reads the list anew on each call, since undo and redo change its contents.
    auto typesNow = [&] {
        std::vector<int> out;
        for (const QxModelFigure* figure : document().getFigureList())
            out.push_back(figure->getType());
        return out;
    };
    ASSERT_EQ(typesNow(), types);
    // The types were asserted just above, so entry 0 is known to be a polyline before the
    // unchecked cast.
    EXPECT_EQ(static_cast<QxPolylineFigure*>(document().getFigureList()[0])->getSegmentCount(), 4);
    EXPECT_EQ(fixture.context->handles().size(), 0u) << "the extension released every handle";
    ASSERT_EQ(document().undoHistory().count(), 1);
    ASSERT_TRUE(document().jumpToHistory(0));
    EXPECT_TRUE(document().getFigureList().empty()) << "one undo removes all of it";
    // Position 1 is the state after the single step. Redo must bring the figures back in the same
    // order, not just the same number of them.
    ASSERT_TRUE(document().jumpToHistory(1));
    EXPECT_EQ(typesNow(), types);
}

} // namespace
