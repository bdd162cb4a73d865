// The triangle-mesh drawer against what GL makes of it: feedback for lines and
// polygons, pixels for the two passes, and a count of the GL_TRIANGLES batches.
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshDrawer.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "tests/figures/triangle_mesh_fixtures.h"
#include "tests/support/gl_feedback.h"
#include "tests/view/gl_test_support.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

// GL_TRIANGLES batches (begun or drawn from arrays) while counting is on
// (see glBegin and glDrawArrays below).
int trianglesBatches = 0;
// Switched on just around the one draw under test, so triangles drawn by setup or by other tests
// never reach the count.
bool countingBatches = false;

} // namespace

// The batch count is what the drawer's performance rests on, and GL does not
// report it: this program's glBegin and glDrawArrays count, then hand over to
// the library's.
extern "C" void glBegin(GLenum mode) {
    using Begin = void (*)(GLenum);
    // RTLD_NEXT asks for the definition that comes after this one in the search order; calling
    // glBegin by name here would recurse without end. The lookup is kept in a static, so it runs
    // once.
    static const auto next = reinterpret_cast<Begin>(dlsym(RTLD_NEXT, "glBegin"));
    if (countingBatches && mode == GL_TRIANGLES)
        ++trianglesBatches;
    next(mode);
}

extern "C" void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    using Draw = void (*)(GLenum, GLint, GLsizei);
    static const auto next = reinterpret_cast<Draw>(dlsym(RTLD_NEXT, "glDrawArrays"));
    // An array draw counts as one batch however many vertices it holds, the same as one glBegin.
    // The tests can therefore expect one number whichever route the drawer takes.
    if (countingBatches && mode == GL_TRIANGLES)
        ++trianglesBatches;
    next(mode, first, count);
}

namespace {

// An engine that shows part selection.
class PartEngine : public QxRecordingGLEngine {
public:
    // Both answers come from public fields, so a test can switch part display on and off between
    // two draws of the same fixture.
    bool isPartDisplay() const override { return partDisplay; }
    std::uint32_t getPartSelectionColor() const override { return partColor; }
    bool partDisplay = false;
    std::uint32_t partColor = 0x00FF00;
};

// Red sits in the lowest byte. 0x2060A0 gives red 0xA0 = 160/256 = 0.625, green 0x60 = 0.375 and
// blue 0x20 = 0.125.
std::array<float, 3> meshDrawerRgb(std::uint32_t c) {
    return {(c & 0xFF) / 256.0f, ((c >> 8) & 0xFF) / 256.0f, ((c >> 16) & 0xFF) / 256.0f};
}

// Compares per channel. A full channel is 255/256 = 0.996 here, so the tolerance of 0.01 also
// accepts a colour that GL reports as 1.0.
bool meshSameColour(const std::array<float, 3>& a, std::uint32_t c) {
    const auto b = meshDrawerRgb(c);
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i)]) > 0.01f)
            return false;
    }
    return true;
}

struct MeshSegment {
    Qx3DPoint a, b;
    std::array<float, 3> colour;
};

// Lines and polygons of a drawing, in world coordinates: an orthographic box
// of +-10 on the 200 x 200 viewport maps window positions back exactly.
struct MeshFeedback {
    // capture() appends and never clears, so each capture that is to be counted by itself needs a
    // fresh MeshFeedback.
    std::vector<MeshSegment> segments;
    int polygons = 0;
    int points = 0;

    // tilt turns the world's z axis up the screen.
    void capture(const std::function<void()>& draw, bool tilt = false) {
        // The view is set before the optional rotation, which multiplies onto it. Turning by -90
        // degrees about x sends (x, y, z) to (x, z, -y), so a line along +z, which would project
        // to a point, becomes a vertical line.
        squareView();
        if (tilt)
            glRotated(-90.0, 1.0, 0.0, 0.0);
        for (const glFeedback::Primitive& p : glFeedback::capture(draw, GL_3D_COLOR, 1 << 18)) {
            if (p.isLine()) {
                const glFeedback::Vertex& v = p.vertices[0];
                // The colour is taken from the first vertex alone, which is enough for lines drawn
                // in a single colour.
                segments.push_back({world(v), world(p.vertices[1]), {v.r, v.g, v.b}});
            } else if (p.isPoint()) {
                ++points;
            } else if (p.isPolygon()) {
                ++polygons;
            }
        }
    }

    // Window x = 120 becomes (120 - 100) / 10 = 2.0. Depth is dropped and z set to 0, so
    // comparisons see just the projected position; in a tilted capture the returned y is the
    // world's z.
    static Qx3DPoint world(const glFeedback::Vertex& v) {
        return {(v.x - 100.0) / 10.0, (v.y - 100.0) / 10.0, 0.0};
    }

    // Matches either direction, because the order in which the drawer sends the two ends of an
    // edge is not part of what is tested.
    bool hasSegment(const Qx3DPoint& a, const Qx3DPoint& b) const {
        for (const MeshSegment& s : segments) {
            if ((s.a.equals(a, 1e-3) && s.b.equals(b, 1e-3)) ||
                (s.a.equals(b, 1e-3) && s.b.equals(a, 1e-3)))
                return true;
        }
        return false;
    }
};

struct MeshFixture {
    // The engine is given the address of a sibling member, so a fixture has to stay where it was
    // built: a copy would still point at the first one's camera.
    explicit MeshFixture(QxTriangleMeshShape* mesh) {
        material.setDiffuse(0x2060A0);
        material.setShininess(20.0f);
        figure.setMaterial(&material);
        figure.setShape(mesh);
        engine.camera = &camera;
        // The normal lines scale with this value: 0.025 * 40 gives a length of 1, which the
        // direction tests rely on.
        camera.halfSize = 40.0;
    }
    // The cast is unchecked and holds as long as the figure's drawer really is a
    // QxTriangleMeshDrawer.
    QxTriangleMeshDrawer& drawer() {
        return *static_cast<QxTriangleMeshDrawer*>(figure.getDrawer());
    }

    QxMaterial material{u"m"};
    QxTriangleMeshFigure figure;
    PartEngine engine;
    QxCamera camera;
};

// Expected corner of a part outline: each corner keeps 94% of its distance from the centre c, so
// the outline lies just inside the triangle. The factor must agree with the drawer's, as segments
// are matched to within 1e-3.
Qx3DPoint shrunk(const Qx3DPoint& p, const Qx3DPoint& c) {
    return c + (p - c) * 0.94;
}

} // namespace

TEST(TriangleMeshDrawerTest, BoxOutlineIsOnePartOfBoxEdgesInTheOpaquePassOnly) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    MeshFixture fx(makeStrip(4)); // box x 0..2, y 0..1, z 0
    fx.figure.drawType = 2;
    EXPECT_EQ(fx.drawer().getPartCount(), 1);

    for (const bool selected : {false, true}) {
        SCOPED_TRACE(selected);
        // The whole-mesh draw and drawPart on part 0 must agree, since in this draw type the
        // outline is the figure's single part.
        for (const bool whole : {true, false}) {
            MeshFeedback opaque;
            opaque.capture([&] {
                int load = 1;
                if (whole)
                    fx.drawer().draw(false, selected, false, fx.engine);
                else
                    fx.drawer().drawPart(load, 0, false, selected, false, fx.engine);
            });
            // The strip is flat, so the box has no height: its top and bottom edges coincide and
            // its four upright edges have no length. All 12 are still sent and counted.
            EXPECT_EQ(opaque.segments.size(), 12u);
            EXPECT_EQ(opaque.polygons, 0);
            EXPECT_TRUE(opaque.hasSegment({0, 0, 0}, {2, 0, 0}));
            EXPECT_TRUE(opaque.hasSegment({2, 0, 0}, {2, 1, 0}));
            EXPECT_TRUE(opaque.hasSegment({0, 1, 0}, {0, 0, 0}));
            for (const MeshSegment& s : opaque.segments)
                EXPECT_TRUE(
                    meshSameColour(s.colour, selected ? fx.engine.selectionColor : 0x2060A0));

            MeshFeedback translucent;
            translucent.capture([&] {
                int load = 1;
                if (whole)
                    fx.drawer().draw(false, selected, true, fx.engine);
                else
                    fx.drawer().drawPart(load, 0, false, selected, true, fx.engine);
            });
            // The box belongs to the opaque pass. Lines here too would mean the outline is drawn
            // twice per frame.
            EXPECT_TRUE(translucent.segments.empty());
            EXPECT_EQ(translucent.polygons, 0);
        }
    }
}

TEST(TriangleMeshDrawerTest, TranslucentSelectedFigureGetsEdgesFirstAndFillSecond) {
    QxGLTestContext gl(64, 64);
    ASSERT_TRUE(gl.isValid());
    // One large triangle around the centre of the view.
    MeshFixture fx(makeMesh({{-8, -8, 0}, {8, -8, 0}, {0, 8, 0}}, {{0, 1, 2}}));
    // Just below 1, which is enough to make the figure count as translucent while a blended white
    // fill still passes the brightness limit of isFill.
    fx.material.setOpacity(0.999f);
    squareView();

    // Clears before drawing, so each image shows what one pass contributes and nothing left over
    // from the other.
    const auto pass = [&](bool translucent) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Without lighting the fill takes the plain current colour, white, which separates it
        // clearly from the selection colour. The engine's currentColor is set to the same white so
        // that its record agrees with GL's state.
        glDisable(GL_LIGHTING);
        glColor3f(1.0f, 1.0f, 1.0f);
        fx.engine.currentColor = 0xFFFFFF;
        fx.drawer().draw(false, true, translucent, fx.engine);
        return gl.readPixels();
    };
    const auto count = [](const QImage& image, auto predicate) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += predicate(image.pixel(x, y)) ? 1 : 0;
        return n;
    };
    // Expects the engine's selection colour to come out as a nearly pure blue; a different colour
    // there would need a different test here.
    const auto isSelection = [](QRgb p) {
        return qBlue(p) > 200 && qRed(p) < 30 && qGreen(p) < 30;
    };
    const auto isFill = [](QRgb p) { return qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200; };

    const QImage first = pass(false);
    EXPECT_EQ(qGray(first.pixel(32, 32)), 0); // not filled
    EXPECT_EQ(count(first, isFill), 0);
    // Together with the black centre pixel this shows that the first pass drew edges and not a
    // filled triangle in the selection colour.
    EXPECT_GT(count(first, isSelection), 60); // the three edges

    const QImage second = pass(true);
    EXPECT_TRUE(isFill(second.pixel(32, 32)));
    // The edges must not be repeated over the fill in the second pass.
    EXPECT_EQ(count(second, isSelection), 0);

    // An opaque figure fills in the first pass and nothing in the second.
    fx.material.setOpacity(1.0f);
    // The same figure and selection with full opacity: the fill moves to the first pass, and the
    // second must leave the image black.
    EXPECT_TRUE(isFill(pass(false).pixel(32, 32)));
    EXPECT_EQ(count(pass(true), [](QRgb p) { return qGray(p) > 0; }), 0);
}

// A batch should end only where the state differs between neighbouring triangles. Materials 0, 1,
// 1, 0 change twice, which gives 3 batches and 3 material states; a material and a texture that
// change at the same triangle cost one break, not two.
TEST(TriangleMeshDrawerTest, BatchesBreakOnlyWhereMaterialOrTextureChanges) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    struct Case {
        const char* name;
        std::array<int, 4> material; // 0 the figure's, 1 the other
        std::array<int, 4> texture;  // 0 none, 1 and 2 two textures
        int batches;
        int materialStates; // setShininess calls: the figure's plus each change
        // Starting to use a texture takes one bind, switching from texture 1 to texture 2 takes a
        // second, and untextured triangles take none.
        int binds;
    };
    const std::vector<Case> cases = {
        {"uniform", {0, 0, 0, 0}, {0, 0, 0, 0}, 1, 1, 0},
        {"material change in mid-mesh", {0, 0, 1, 1}, {0, 0, 0, 0}, 2, 2, 0},
        {"texture change in mid-mesh", {0, 0, 0, 0}, {1, 1, 2, 2}, 2, 1, 2},
        {"texture starts in mid-mesh", {0, 0, 0, 0}, {0, 0, 1, 1}, 2, 1, 1},
        {"both change together", {0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, 1},
        {"material and back", {0, 1, 1, 0}, {0, 0, 0, 0}, 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case starts the engine's recorded calls at zero and leaves no partial
        // material or texture entry from the case before.
        MeshFixture fx(makeStrip(4));
        QxMaterial other(u"other");
        other.setShininess(80.0f);
        QxTexture textures[2];
        for (int i = 0; i < 4; ++i) {
            if (c.material[static_cast<std::size_t>(i)] == 1)
                fx.figure.setPartialMaterial(i, &other);
            // The table is one-based so that 0 can mean no entry at all: value 2 selects
            // textures[1].
            if (const int t = c.texture[static_cast<std::size_t>(i)]) {
                auto entry = std::make_unique<QxTriangleTexCoords>();
                entry->texture = &textures[t - 1];
                fx.figure.setTriangleTextureCoords(std::move(entry), i, kTextureStandard);
            }
        }
        // glGetError hands back one recorded error per call, hence the loop. An error left from
        // setup would otherwise fail the check after the draw.
        while (glGetError() != GL_NO_ERROR) {
        }
        trianglesBatches = 0;
        countingBatches = true;
        fx.drawer().draw(false, false, false, fx.engine);
        countingBatches = false;
        EXPECT_EQ(trianglesBatches, c.batches);
        EXPECT_EQ(fx.engine.count("setShininess"), c.materialStates);
        EXPECT_EQ(fx.engine.count("bindTexture"), c.binds);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        // Holds also for the cases whose last triangle is textured, so the drawer has to switch
        // texturing off when it finishes, or the next figure would be drawn textured.
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    }
}

TEST(TriangleMeshDrawerTest, CollinearTriangleGetsTheZeroNormal) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    // The second triangle has all its corners on the x axis, so its cross product is zero and
    // dividing by its length would give NaN. It is listed last so that its normal is the one still
    // current after the draw.
    MeshFixture fx(makeMesh({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}}, {{0, 3, 1}, {0, 1, 2}}));
    ASSERT_EQ(fx.figure.getTriangleCount(), 2);
    // Flat shading makes the drawer use the face normals, which is where the zero length arises.
    fx.figure.smoothShading = false;
    // A value no unit normal can have, so that a draw which sent no normal at all would not pass
    // for one that sent zero.
    glNormal3f(5.0f, 5.0f, 5.0f);
    fx.drawer().draw(false, false, false, fx.engine);
    GLfloat n[3];
    glGetFloatv(GL_CURRENT_NORMAL, n);
    for (const GLfloat c : n) {
        EXPECT_FALSE(std::isnan(c));
        EXPECT_EQ(c, 0.0f);
    }

    // Its normal line has no length; the other triangle's points along +z.
    fx.engine.drawFigureDirection = true;
    MeshFeedback lines;
    lines.capture([&] { fx.drawer().draw(false, false, false, fx.engine); });
    for (const MeshSegment& s : lines.segments)
        EXPECT_FALSE(std::isnan(s.a.x) || std::isnan(s.b.x));
}

TEST(TriangleMeshDrawerTest, SmoothNormalsAreUsedOnlyWhenTheyCoverEveryTriangle) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    // Two triangles folded by 90 degrees along the y axis; with angle 100 the
    // shared corners get averaged normals.
    const std::vector<Qx3DPoint> points = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    MeshFixture fx(makeMesh(points, {{0, 1, 2}, {0, 3, 1}}));
    fx.figure.smoothingAngle = 100.0f;
    fx.figure.updateNormals();
    // Two triangles with three corners of three floats each: 2 * 3 * 3 = 18.
    ASSERT_EQ(fx.figure.getNormalCount(), 18u);

    const auto lastNormal = [&] {
        fx.drawer().draw(false, false, false, fx.engine);
        GLfloat n[3];
        glGetFloatv(GL_CURRENT_NORMAL, n);
        return Qx3DPoint(n[0], n[1], n[2]);
    };
    // The last corner emitted is corner 2 of triangle 1 (vertex 1, shared).
    const float* stored = fx.figure.getNormals() + 9 + 6;
    const Qx3DPoint corner(stored[0], stored[1], stored[2]);
    // The face normal of triangle 1 is (0,0,1) x (0,1,0) = (-1, 0, 0), while triangle 0 faces (0,
    // 0, -1). The averaged corner differs from both, so the check below can tell smooth normals
    // from face normals.
    const Qx3DPoint face =
        Qx3DPoint::cross(points[3] - points[0], points[1] - points[0]).normalized();
    ASSERT_FALSE(corner.equals(face, 1e-3)); // a shared, averaged corner
    EXPECT_TRUE(lastNormal().equals(corner, 1e-6));

    // A triangle added inside an open change leaves the array one triangle
    // short: the mesh is drawn with face normals instead of reading past it.
    setDrawFigureUpdateAfterMoving(true);
    fx.figure.beginChange();
    fx.figure.setShape(makeMesh({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
                                {{0, 1, 2}, {0, 3, 1}, {0, 2, 4}}));
    EXPECT_EQ(fx.figure.getNormalCount(), 18u);
    // The new mesh needs 3 * 9 = 27 floats but 18 are stored. The last triangle, 0-2-4, has the
    // face normal (1,0,0) x (0,-1,0) = (0, 0, -1), which shows that the drawer fell back to face
    // normals.
    EXPECT_TRUE(lastNormal().equals(Qx3DPoint(0, 0, -1), 1e-9));
    fx.figure.endChange();
    setDrawFigureUpdateAfterMoving(false);
    // Closing the change brings the normals up to date: three triangles, 27 floats.
    EXPECT_EQ(fx.figure.getNormalCount(), 27u);
}

TEST(TriangleMeshDrawerTest, PartDisplayWithoutEdgesOutlinesOnlySelectedTriangles) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    MeshFixture fx(makeStrip(3));
    fx.engine.partDisplay = true;
    ASSERT_TRUE(fx.figure.selectTriangle(1, true));
    const QxTriangleMesh& mesh = *fx.figure.getMesh();
    Qx3DTriangle t;
    mesh.getTriangle(1, t);
    // The outline shrinks towards the centroid, the mean of the three corners.
    const Qx3DPoint c = (t.getVertex0() + t.getVertex1() + t.getVertex2()) * (1.0 / 3.0);
    const Qx3DPoint a = shrunk(t.getVertex0(), c), b = shrunk(t.getVertex1(), c),
                    d = shrunk(t.getVertex2(), c);

    MeshFeedback all;
    all.capture([&] { fx.drawer().draw(false, false, false, fx.engine); });
    // Exactly three lines: the unselected neighbours contribute none, although they share edges
    // with the selected triangle.
    ASSERT_EQ(all.segments.size(), 3u);
    EXPECT_TRUE(all.hasSegment(a, b));
    EXPECT_TRUE(all.hasSegment(b, d));
    EXPECT_TRUE(all.hasSegment(d, a));
    for (const MeshSegment& s : all.segments)
        EXPECT_TRUE(meshSameColour(s.colour, fx.engine.partColor));

    // Part by part: the selected triangle gets the same outline, the others none.
    for (int part = 0; part < 3; ++part) {
        MeshFeedback one;
        one.capture([&] {
            int load = 1;
            fx.drawer().drawPart(load, part, false, false, false, fx.engine);
        });
        EXPECT_EQ(one.segments.size(), part == 1 ? 3u : 0u);
        if (part == 1) {
            EXPECT_TRUE(one.hasSegment(a, b));
        }
    }

    // Without the part display, or with a selection shorter than the mesh, no lines.
    fx.engine.partDisplay = false;
    MeshFeedback off;
    off.capture([&] { fx.drawer().draw(false, false, false, fx.engine); });
    EXPECT_TRUE(off.segments.empty());
    fx.engine.partDisplay = true;
    // Two flags for three triangles, with triangle 1 still marked. The drawer must ignore a
    // selection that does not cover the mesh, not use the part of it that exists.
    fx.figure.partSelection = {false, true};
    MeshFeedback shortSet;
    shortSet.capture([&] { fx.drawer().draw(false, false, false, fx.engine); });
    EXPECT_TRUE(shortSet.segments.empty());
}

TEST(TriangleMeshDrawerTest, EdgesAndNormalLinesFollowTheRequests) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    // Two triangles have 6 sides and share one, so an edge drawn once gives 5; 6 lines would mean
    // that the drawer outlines triangle by triangle.
    MeshFixture fx(makeStrip(2)); // 5 edges
    struct Case {
        const char* name;
        bool wire, selected, directions;
        int drawType;
        std::size_t edges, normals;
        // Compared with each captured line, so in the case that expects no lines its 0 is never
        // looked at.
        std::uint32_t colour;
    };
    const std::uint32_t selection = fx.engine.selectionColor;
    const std::vector<Case> cases = {
        {"standard", false, false, false, 0, 0, 0, 0},
        {"selected", false, true, false, 0, 5, 0, selection},
        {"surface and edges", false, false, false, 3, 5, 0, 0x2060A0},
        {"wireframe type", false, false, false, 1, 5, 0, 0x2060A0},
        {"view wireframe, selected", true, true, false, 0, 5, 0, selection},
        {"directions", false, false, true, 0, 0, 2, 0x2060A0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fx.figure.drawType = c.drawType;
        fx.engine.drawFigureDirection = c.directions;
        MeshFeedback f;
        // The strip lies in the z = 0 plane and its normals point at the viewer, so only the tilt
        // gives them a visible length. The strip is then seen edge-on, but feedback still reports
        // its polygons.
        f.capture([&] { fx.drawer().draw(c.wire, c.selected, false, fx.engine); }, c.directions);
        EXPECT_EQ(f.segments.size(), c.edges + c.normals);
        for (const MeshSegment& s : f.segments)
            EXPECT_TRUE(meshSameColour(s.colour, c.colour));
        // Filled only outside the outline modes.
        EXPECT_EQ(f.polygons > 0, !c.wire && c.drawType != 1);
        if (c.normals > 0) {
            // 0.025 of the visible half-extent (40) along +z, up the tilted view.
            int found = 0;
            // Picks out the normal lines by shape, vertical and 1 unit long, from whatever else
            // was captured.
            for (const MeshSegment& s : f.segments)
                found += std::fabs(s.a.x - s.b.x) < 1e-3 &&
                         std::fabs(std::fabs(s.a.y - s.b.y) - 1.0) < 0.02;
            EXPECT_EQ(found, 2);
        }
    }
    fx.engine.drawFigureDirection = false;
}

TEST(TriangleMeshDrawerTest, NormalLineLengthFollowsTheVisibleExtent) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    // A triangle standing in the x-z plane: its normal lies along -y, in view.
    MeshFixture fx(makeMesh({{0, 0, 0}, {3, 0, 0}, {0, 0, 3}}, {{0, 1, 2}}));
    fx.engine.drawFigureDirection = true;
    // The length follows the camera's extent and not the size of the mesh: 0.025 * 40 = 1 and
    // 0.025 * 200 = 5. Both stay inside the box of +-10, so clipping does not shorten them.
    for (const double half : {40.0, 200.0}) {
        fx.camera.halfSize = half;
        MeshFeedback f;
        f.capture([&] { fx.drawer().draw(false, false, false, fx.engine); });
        ASSERT_EQ(f.segments.size(), 1u);
        EXPECT_NEAR(std::fabs(f.segments[0].a.y - f.segments[0].b.y), 0.025 * half, 0.02);
        // The corners' x values 0, 3 and 0 average to 1, so the line starts at the triangle's
        // centroid.
        EXPECT_NEAR(f.segments[0].a.x, 1.0, 0.02);
    }
}

TEST(TriangleMeshDrawerTest, PickingAndHighlightDrawTheBareTriangle) {
    QxGLTestContext gl(200, 200);
    ASSERT_TRUE(gl.isValid());
    MeshFixture fx(makeStrip(2));
    for (const bool outlineOnly : {false, true}) {
        MeshFeedback pick;
        pick.capture([&] { fx.drawer().drawTwoPass(1, outlineOnly, fx.engine); });
        // For picking, outlineOnly drops the fill and keeps the three edges; drawHighlight gives
        // three edges and no fill whatever the flag says.
        EXPECT_EQ(pick.polygons, outlineOnly ? 0 : 1);
        EXPECT_EQ(pick.segments.size(), 3u);
        MeshFeedback highlight;
        highlight.capture([&] { fx.drawer().drawHighlight(1, outlineOnly, fx.engine); });
        EXPECT_EQ(highlight.polygons, 0);
        EXPECT_EQ(highlight.segments.size(), 3u);
    }
    // Out of range parts draw nothing.
    MeshFeedback none;
    none.capture([&] {
        // The strip has parts 0 and 1, so 2 is the first index past the end.
        fx.drawer().drawTwoPass(2, false, fx.engine);
        fx.drawer().drawHighlight(2, false, fx.engine);
    });
    EXPECT_EQ(none.polygons, 0);
    EXPECT_TRUE(none.segments.empty());
}

namespace {

// A lit, smooth-shaded wavy grid with two materials and a texture on a band
// of triangles, drawn in perspective so that every pixel depends on the
// normals and depths sent.
struct PictureScene {
    // The grid comes from a static function because it is needed while the members are still being
    // initialised.
    explicit PictureScene(int n) : fx(wavyGrid(n)) {
        other.setDiffuse(0x30C040);
        other.setShininess(60.0f);
        fx.figure.smoothingAngle = 45.0f;
        fx.figure.updateNormals();
        const int count = fx.figure.getTriangleCount();
        for (int i = 0; i < count; ++i) {
            // Three triangles of every seven take the other material, so material changes fall all
            // over the mesh, also in the middle of grid cells.
            if (i % 7 < 3)
                fx.figure.setPartialMaterial(i, &other);
        }
    }

    // Builds (n + 1) * (n + 1) points row by row and two triangles per cell. With n = 2, the cell
    // at i = 0, j = 1 has a = 3 and yields {3, 4, 7} and {3, 7, 6}, both counter-clockwise seen
    // from +z.
    static QxTriangleMeshShape* wavyGrid(int n) {
        std::vector<Qx3DPoint> points;
        std::vector<std::array<int, 3>> faces;
        for (int j = 0; j <= n; ++j) {
            for (int i = 0; i <= n; ++i) {
                // Maps i = 0..n onto -1..1; the 2.0 keeps the division from being done in
                // integers.
                const double x = 2.0 * i / n - 1.0;
                const double y = 2.0 * j / n - 1.0;
                points.emplace_back(x, y, 0.2 * std::sin(4 * x) * std::cos(3 * y));
            }
        }
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                const int a = j * (n + 1) + i;
                faces.push_back({a, a + 1, a + n + 2});
                faces.push_back({a, a + n + 2, a + n + 1});
            }
        }
        return makeMesh(points, faces);
    }

    // Clears and draws with the drawer's whole-mesh draw, or triangle by
    // triangle through drawPart (immediate mode), and reads the picture.
    QImage draw(QxGLTestContext& gl, bool whole) {
        glClearColor(0.1f, 0.1f, 0.1f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_LIGHTING);
        glEnable(GL_LIGHT0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // No point of the fresh grid is more than about 1.43 from its origin, so at a distance of
        // 3.5 its depths lie between about 2.07 and 4.93, within the near plane at 2 and the far
        // plane at 10.
        glFrustum(-0.6, 0.6, -0.6, 0.6, 2.0, 10.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslated(0.0, 0.0, -3.5);
        glRotated(-50.0, 1.0, 0.0, 0.0);
        glRotated(20.0, 0.0, 0.0, 1.0);
        QxTriangleMeshDrawer& drawer = fx.drawer();
        if (whole) {
            drawer.draw(false, false, false, fx.engine);
        } else {
            // One load variable serves the whole loop, so the parts are drawn as one sequence.
            int load = 1;
            for (int part = 0; part < drawer.getPartCount(); ++part)
                drawer.drawPart(load, part, false, false, false, fx.engine);
        }
        glFinish();
        return gl.readPixels();
    }

    MeshFixture fx;
    QxMaterial other{u"other"};
    QxTexture texture;
};

// Counts pixels that differ at all, without tolerance. The bounds come from a, so both images must
// have the same size.
int differingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                ++count;
        }
    }
    return count;
}

int litPixels(const QImage& a, QRgb background) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != background)
                ++count;
        }
    }
    return count;
}

} // namespace

// The cached arrays give the very picture the triangles give one by one in
// immediate mode: flat and smooth, with per-triangle materials and with a
// textured band.
TEST(TriangleMeshDrawerPictureTest, ArraysDrawThePictureOfImmediateMode) {
    QxGLTestContext gl(160, 160);
    ASSERT_TRUE(gl.isValid());
    for (const bool smooth : {false, true}) {
        for (const bool textured : {false, true}) {
            SCOPED_TRACE(testing::Message() << "smooth " << smooth << " textured " << textured);
            // 24 * 24 cells give 1152 triangles. The textured band 100..299 starts and ends inside
            // the mesh, so texturing is switched on and off in mid-draw.
            PictureScene scene(24);
            scene.fx.figure.smoothShading = smooth;
            if (textured) {
                for (int i = 100; i < 300; ++i) {
                    auto entry = std::make_unique<QxTriangleTexCoords>();
                    entry->u[1] = entry->u[2] = 1.0f;
                    entry->v[2] = 1.0f;
                    entry->texture = &scene.texture;
                    scene.fx.figure.setTriangleTextureCoords(std::move(entry), i, kTextureStandard);
                }
            }
            const QImage immediate = scene.draw(gl, false);
            const QImage arrays = scene.draw(gl, true);
            // Guards against two equal but empty pictures: about a fifth of the 25600 pixels must
            // differ from the corner pixel, which is taken as background.
            ASSERT_GT(litPixels(immediate, immediate.pixel(0, 0)), 5000);
            EXPECT_EQ(differingPixels(immediate, arrays), 0);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }
}

// The arrays follow every change of the figure: an edit of the vertices, its
// undo, a material given to one triangle, and a new shape.
TEST(TriangleMeshDrawerPictureTest, ArraysFollowEditsAndUndo) {
    QxGLTestContext gl(160, 160);
    ASSERT_TRUE(gl.isValid());
    PictureScene scene(16);
    QxTriangleMeshFigure& figure = scene.fx.figure;
    const QImage first = scene.draw(gl, true);

    std::vector<Qx3DPoint> offsets;
    std::vector<int> indices;
    // Every third of the 17 * 17 = 289 vertices moves, 97 in all. offsets and indices run in
    // parallel, one offset for each index.
    for (int i = 0; i < figure.getMesh()->getVertexCount(); i += 3) {
        offsets.emplace_back(0.0, 0.0, 0.3);
        indices.push_back(i);
    }
    figure.offsetControlPoints(offsets, indices, false);
    const QImage moved = scene.draw(gl, true);
    // Two checks are needed: stale arrays would repeat the first picture and fail here, while
    // wrongly updated ones would fail against immediate mode below.
    EXPECT_GT(differingPixels(first, moved), 100);
    EXPECT_EQ(differingPixels(moved, scene.draw(gl, false)), 0);

    // Takes the same two lists as the edit and must restore the first picture exactly, pixel for
    // pixel.
    figure.unmoveControlPoints(offsets, indices);
    EXPECT_EQ(differingPixels(first, scene.draw(gl, true)), 0);

    QxMaterial red(u"red");
    red.setDiffuse(0x0000FF);
    // Triangle 5 had no partial material, since 5 % 7 is not below 3, so passing nullptr
    // afterwards returns it to the figure's own.
    figure.setPartialMaterial(5, &red);
    const QImage recoloured = scene.draw(gl, true);
    EXPECT_GT(differingPixels(first, recoloured), 0);
    EXPECT_EQ(differingPixels(recoloured, scene.draw(gl, false)), 0);
    figure.setPartialMaterial(5, nullptr);

    // The mesh drops from 512 to 128 triangles. The per-triangle data is resized to the new count
    // before the normals are computed, and both routes must then agree on the new shape.
    figure.setShape(PictureScene::wavyGrid(8));
    figure.resizeTriangleData(figure.getTriangleCount());
    figure.updateNormals();
    EXPECT_EQ(differingPixels(scene.draw(gl, true), scene.draw(gl, false)), 0);
}
