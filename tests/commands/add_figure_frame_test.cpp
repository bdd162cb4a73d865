// The add dialogs' frame: the commit under the drawing lock, remembered
// settings, colour and material, the placement, both roads' merging and the
// closing of faces with repeated corners, the face-count limit and running
// out of memory.

#include "commands/QxAddBoxForm.h"
#include "commands/QxAddFigureForm.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "geometry/QxMeshBuilder.h"
#include "geometry/QxTransforms.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

#include <new>

namespace {

using commands_test::AddFormFixture;

// Records the figure and history counts whenever the lock is taken or released.
struct FrameLockProbe : FakeViewManager {
    // Must point to a document before the first lock or unlock, since both overrides dereference
    // it without a test. The probe does not own it.
    CMy3DViewDoc* probed = nullptr;
    // One pair of figure count and history count for each call, in call order.
    std::vector<std::pair<std::size_t, int>> atLock, atUnlock;
    void lockDrawing() override {
        // Recorded before the call is passed on; the base class still logs it, which indexOf and
        // depthAt rely on.
        atLock.emplace_back(probed->getFigureList().size(), probed->undoHistory().count());
        FakeViewManager::lockDrawing();
    }
    void unlockDrawing() override {
        atUnlock.emplace_back(probed->getFigureList().size(), probed->undoHistory().count());
        FakeViewManager::unlockDrawing();
    }
};

// A generator whose face count and build the test chooses.
class FrameProbeForm : public QxAddFigureForm {
public:
    FrameProbeForm(CMy3DViewDoc& document, QxViewManagerServices& views)
        : QxAddFigureForm(document, views, 9001, u"試験", u"試験の追加") {
        // The fields are added before open() ends the construction; a newly constructed form
        // already shows the remembered value of field 1140.
        addField(1140, QxAddFieldKind::real, 0.0);
        addField(1186, QxAddFieldKind::nonNegativeInteger, 1.0, 1.0);
        open();
    }
    std::uint64_t faces = 1;
    bool throwOnBuild = false;

protected:
    // Independent of what build() makes, so a test can exceed the limit without generating that
    // many faces.
    std::uint64_t faceCount() const override { return faces; }
    std::unique_ptr<QxModelFigure> build() override {
        // Stands for an allocation failing in the middle of the build; accept() has to turn the
        // exception into a message instead of letting it escape.
        if (throwOnBuild)
            throw std::bad_alloc();
        return makeTriangleMeshFigure({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, material);
    }
};

struct ScriptedFrameChooser : QxMaterialChooser {
    int answer = 0;
    bool confirm = true;
    // Starts at a value no list index can have, so a 0 found later shows that the form really
    // passed its index.
    int preselected = -2;
    bool chooseMaterial(int preselectedIndex, int& chosenIndex) override {
        preselected = preselectedIndex;
        // The answer is written even when the choice is not confirmed, so the form has to go by
        // the return value.
        chosenIndex = answer;
        return confirm;
    }
};

using AddFigureFrameTest = AddFormFixture;

TEST_F(AddFigureFrameTest, OkCommitsOneSelectedFigureAsOneStepUnderTheLock) {
    FrameLockProbe probe;
    probe.probed = &document;
    probe.cursorVisible = false;
    // The document and the forms must use the same probe, or the lock calls and the redraw would
    // be spread over two logs.
    document.setViewManager(&probe);
    {
        QxAddBoxForm first(document, probe);
        ASSERT_EQ(first.accept(), u"");
    }
    QxAddBoxForm second(document, probe);
    ASSERT_EQ(second.accept(), u"");

    ASSERT_EQ(document.getFigureList().size(), 2u);
    // Adding the second box does not deselect the first.
    EXPECT_TRUE(document.getFigureList()[0]->isSelected());
    EXPECT_TRUE(document.getFigureList()[1]->isSelected());
    EXPECT_EQ(historyEntry(0), u"1 直方体の追加");
    EXPECT_EQ(historyEntry(1), u"2 直方体の追加");
    // Append, record and push happen inside the lock; the redraw after it.
    const std::vector<std::pair<std::size_t, int>> lockExpected{{0, 0}, {1, 1}};
    // Comparing whole vectors also fixes the number of calls: one lock and one unlock for each OK.
    // The second box goes from one figure and one entry to two of each.
    const std::vector<std::pair<std::size_t, int>> unlockExpected{{1, 1}, {2, 2}};
    EXPECT_EQ(probe.atLock, lockExpected);
    EXPECT_EQ(probe.atUnlock, unlockExpected);
    EXPECT_EQ(probe.depthAt("redraw"), 0);
    EXPECT_GT(probe.indexOf("redraw"), probe.indexOf("unlockDrawing"));
    EXPECT_TRUE(document.isModified());

    QxModelFigure* added = document.getFigureList()[1];
    ASSERT_TRUE(document.undoLastEdit());
    EXPECT_EQ(document.getFigureList().size(), 1u);
    ASSERT_TRUE(document.redoNextEdit());
    ASSERT_EQ(document.getFigureList().size(), 2u);
    // Redo has to bring back the very same object, so the undone step must keep the figure alive
    // while it is out of the list.
    EXPECT_EQ(document.getFigureList()[1], added);
    // The probe is a local object and the fixture's document outlives it, so the document gets the
    // fixture's view manager back before the test ends.
    document.setViewManager(&views);
}

TEST_F(AddFigureFrameTest, SettingsAreRememberedOnlyOnOkWithSaveOn) {
    {
        QxAddBoxForm form(document, views);
        form.setValue(QxAddBoxForm::sizeX, 7);
        form.outputType = QxAddOutputType::subdivisionSurface;
        ASSERT_EQ(form.accept(), u"");
    }
    {
        QxAddBoxForm form(document, views);
        EXPECT_TRUE(form.saveSettings);
        EXPECT_EQ(form.value(QxAddBoxForm::sizeX), 7);
        EXPECT_EQ(form.outputType, QxAddOutputType::subdivisionSurface);
        // With saving off, the 9 goes into the figure but not into the remembered settings, which
        // stay at 7.
        form.saveSettings = false;
        form.setValue(QxAddBoxForm::sizeX, 9);
        ASSERT_EQ(form.accept(), u"");
        // The figure is built from the values shown.
        double box[6];
        commands_test::figureBox(lastFigure(), box);
        // The box holds its maxima first, so the first value less the fourth is the extent along
        // x.
        EXPECT_NEAR(box[0] - box[3], 9.0, 1e-9);
    }
    {
        QxAddBoxForm form(document, views);
        form.setValue(QxAddBoxForm::sizeX, 11);
        form.cancel();
    }
    QxAddBoxForm reopened(document, views);
    // Neither the 9 accepted without saving nor the cancelled 11 has replaced the 7.
    EXPECT_EQ(reopened.value(QxAddBoxForm::sizeX), 7);
    // Each dialog class keeps its own settings.
    FrameProbeForm other(document, views);
    // The box form has remembered the subdivision output by now; the other form still opens with
    // the triangle mesh.
    EXPECT_EQ(other.outputType, QxAddOutputType::triangleMesh);
}

TEST_F(AddFigureFrameTest, AColourMakesItsMaterialOnceAndKeepsItAfterCancel) {
    const std::size_t materialsBefore = document.getMaterialList().size();
    {
        QxAddBoxForm form(document, views);
        form.changeColour(0x0000ff);
        // The second call with the same colour must find the first call's material: the list grows
        // by one and the history holds a single step. Red is the low byte of the colour value.
        form.changeColour(0x0000ff);
        ASSERT_NE(form.material, nullptr);
        EXPECT_EQ(form.material->name, u"赤255緑0青0");
        EXPECT_EQ(form.colour, 0x0000ffu);
        form.cancel();
    }
    // Cancel drops neither the material nor its history step; only the figure is not made.
    EXPECT_EQ(document.getMaterialList().size(), materialsBefore + 1);
    ASSERT_EQ(historySize(), 1u);
    EXPECT_EQ(historyEntry(0), u"1 材質の作成");
    EXPECT_TRUE(document.getFigureList().empty());
    // Colour and material are never remembered.
    QxAddBoxForm reopened(document, views);
    EXPECT_EQ(reopened.material, document.getCurrentMaterial());
}

TEST_F(AddFigureFrameTest, TheChooserPicksAMaterialAndAnIndexOutsideTheListIsCancel) {
    QxAddBoxForm form(document, views);
    // Red enters the list before its size is taken below, so that size - 1 is its index. The form
    // was opened earlier and still holds its first material.
    QxMaterial* red = document.getMaterialByColor(0x0000ff, true, false);
    QxMaterial* first = form.material;
    ScriptedFrameChooser chooser;
    struct Case {
        int answer;
        bool confirm;
        bool taken;
    };
    const int size = static_cast<int>(document.getMaterialList().size());
    // The answers are one past the end, below the start, a valid index not confirmed, and the same
    // index confirmed. The accepted one comes last because it changes the form's material, while
    // the earlier cases and the preselected index 0 depend on the first one.
    const Case cases[] = {{size, true, false}, {-1, true, false}, {size - 1, false, false}, {size - 1, true, true}};
    for (const Case& c : cases) {
        chooser.answer = c.answer;
        chooser.confirm = c.confirm;
        EXPECT_EQ(form.chooseMaterial(chooser), c.taken) << c.answer;
        EXPECT_EQ(chooser.preselected, 0);
        EXPECT_EQ(form.material, c.taken ? red : first) << c.answer;
    }
    // The form's colour follows the chosen material.
    EXPECT_EQ(form.colour, red->getDiffuse());
}

TEST_F(AddFigureFrameTest, ThePlacementRotatesAboutXThenYThenZMovesAndLeavesTheSystem) {
    QxAddBoxForm form(document, views);
    struct Case {
        double angles[3];
        Qx3DPoint local;
        Qx3DPoint world;
    };
    // The last two cases fix the order. With 90 about x and z, (0, 1, 0) turns to (0, 0, 1) about
    // x, stays there about z and moves to (5, 0, 1); turning about z first would end at (4, 0, 0).
    // With 90 about y and z, (1, 0, 0) turns to (0, 0, -1) about y and stays there about z.
    const Case cases[] = {{{0, 0, 90}, {1, 0, 0}, {5, 1, 0}}, {{90, 0, 0}, {0, 1, 0}, {5, 0, 1}},
                          {{90, 0, 90}, {0, 1, 0}, {5, 0, 1}}, {{0, 90, 90}, {1, 0, 0}, {5, 0, -1}}};
    const double centre[3] = {5, 0, 0};
    for (const Case& c : cases) {
        const Qx3DPoint world = placePoint(form.placementMatrix(centre, c.angles), c.local);
        EXPECT_TRUE(world.equals(c.world, 1e-12)) << world.x << " " << world.y << " " << world.z;
    }

    // With a user coordinate system current, a box at centre 0 sits at its origin.
    Qx3DTMatrix shift;
    makeTranslationMatrix(shift, 10, 20, 30);
    document.getUserCoordinateSystems().push_back(std::make_unique<QxUserCoordinateSystem>(u"S", shift));
    ASSERT_TRUE(document.selectUserCoordinateSystem(1, false));
    // Opened only after the system has been selected. The centre fields are left alone, so the
    // figure's middle shows the system's shift alone.
    QxAddBoxForm inSystem(document, views);
    ASSERT_EQ(inSystem.accept(), u"");
    double box[6];
    commands_test::figureBox(lastFigure(), box);
    // The middle of each axis is the mean of its maximum and its minimum, which lie three places
    // apart.
    EXPECT_NEAR((box[0] + box[3]) / 2, 10, 1e-9);
    EXPECT_NEAR((box[1] + box[4]) / 2, 20, 1e-9);
    EXPECT_NEAR((box[2] + box[5]) / 2, 30, 1e-9);
}

TEST_F(AddFigureFrameTest, CornersMergeWithinEachRoadsTolerance) {
    struct Case {
        double apart;
        int sdivVertices;
        int meshVertices;
    };
    // Two triangles sharing an edge whose second copy is moved by `apart`.
    const Case cases[] = {{4e-05, 4, 6}, {6e-05, 6, 6}, {5e-06, 4, 4}};
    // Six corners become four vertices when both copies on the shared edge merge. A distance of
    // 4e-05 merges for the subdivision surface but not for the mesh, 6e-05 for neither and 5e-06
    // for both, so the mesh has the tighter tolerance.
    for (const Case& c : cases) {
        // Only the two repeated corners are moved; the free corners (0, 0, 0) and (1, 1, 0) have
        // no partner to merge with.
        const Qx3DPoint d(c.apart, 0, 0);
        const std::vector<Qx3DPoint> corners{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, Qx3DPoint(1, 0, 0) + d,
                                             Qx3DPoint(1, 1, 0), Qx3DPoint(0, 1, 0) + d};
        QxPlacedFaces placed;
        placed.addFace({corners[0], corners[1], corners[2]});
        placed.addFace({corners[3], corners[4], corners[5]});
        auto sdiv = makeSubdivisionFigure(placed, nullptr);
        EXPECT_EQ(commands_test::readSDiv(sdiv.get()).positions.size(), static_cast<std::size_t>(c.sdivVertices));
        auto mesh = makeTriangleMeshFigure(corners, nullptr);
        EXPECT_EQ(commands_test::readMesh(mesh.get())->getVertexCount(), c.meshVertices) << c.apart;
    }
}

TEST_F(AddFigureFrameTest, ACornerNearTwoVerticesJoinsTheSmallerAlongTheLongestAxis) {
    struct Case {
        Qx3DPoint first, second, corner;
        int joined;
    };
    // The corner is nearer to the second vertex but joins the one with the
    // smaller coordinate along the longest extent, whatever the insertion order.
    const Case cases[] = {
        {{0, 0, 0}, {0.00006, 0, 0}, {0.00004, 0, 0}, 0},
        {{0, 0.00006, 0}, {0, 0, 0}, {0, 0.00004, 0}, 1},
        {{0, 0, 0.00006}, {0, 0, 0}, {0, 0, 0.00004}, 1},
    };
    // The two vertices are 0.00006 apart and stay separate, while the corner lies 0.00004 from one
    // and 0.00002 from the other, within reach of both. The last two cases insert the larger
    // coordinate first, so index 1 is the smaller one.
    for (const Case& c : cases) {
        // A new builder goes with each empty vertex list, because the indices it returns refer to
        // that list.
        QxMeshBuilder builder;
        std::vector<Qx3DPoint> vertices;
        EXPECT_EQ(addBuilderVertex(vertices, c.first, builder), 0);
        EXPECT_EQ(addBuilderVertex(vertices, c.second, builder), 1);
        EXPECT_EQ(addBuilderVertex(vertices, c.corner, builder), c.joined);
        // A joined corner returns the index of an existing vertex and is not appended.
        EXPECT_EQ(vertices.size(), 2u);
    }
}

TEST_F(AddFigureFrameTest, FacesWithRepeatedCornersAreClosed) {
    QxIndexedFaces faces;
    faces.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {5, 5, 5}, {2, 0, 0}};
    faces.addFace({0, 1, 2, 3});
    faces.addFace({1, 5, 5, 2}); // one repeat: a triangle
    faces.addFace({0, 0, 1});    // two distinct corners: dropped
    // A single distinct corner is left, so this face is dropped too.
    faces.addFace({2, 2, 2, 2});
    auto figure = makeSubdivisionFigure(faces, nullptr);
    const commands_test::SDivContent content = commands_test::readSDiv(figure.get());
    // Vertex 4 is used by no face and goes; 5 becomes 4.
    ASSERT_EQ(content.positions.size(), 5u);
    EXPECT_TRUE(content.positions[4].equals({2, 0, 0}, 0));
    // The second face {1, 5, 5, 2} first loses its repeat and becomes {1, 5, 2}; the removal of
    // vertex 4 then renumbers it to {1, 4, 2}. The order of the corners is kept.
    const std::vector<std::vector<std::int32_t>> expected{{0, 1, 2, 3}, {1, 4, 2}};
    EXPECT_EQ(content.faces, expected);
}

TEST_F(AddFigureFrameTest, TooManyFacesOrNoMemoryAddNothing) {
    struct Case {
        std::uint64_t faces;
        bool throwOnBuild;
        std::u16string message;
        bool remembered;
    };
    // The two failures differ in what stays behind. Too many faces are refused before the settings
    // are remembered, so a new form shows 0; running out of memory happens in the build, after
    // they have been stored, so it shows 3.
    const Case cases[] = {{maximumGeneratedFaces + 1, false, tooManyDivisionsMessage, false},
                          {10, true, outOfMemoryMessage, true}};
    for (const Case& c : cases) {
        // Cleared for each case, so that the value a reopened form shows can only come from this
        // case.
        QxAddFigureForm::forgetRememberedSettings();
        {
            FrameProbeForm form(document, views);
            form.faces = c.faces;
            form.throwOnBuild = c.throwOnBuild;
            form.setValue(1140, 3);
            EXPECT_EQ(form.accept(), c.message);
        }
        EXPECT_TRUE(document.getFigureList().empty());
        EXPECT_EQ(historySize(), 0u);
        FrameProbeForm reopened(document, views);
        EXPECT_EQ(reopened.value(1140), c.remembered ? 3 : 0);
    }
    // 100000 x 100000 divisions on a box: the limit, in 64 bits.
    QxAddBoxForm box(document, views);
    // Six sides of 100000 * 100000 quads make 6e10 faces, more than the roughly 4.29e9 an unsigned
    // 32-bit count can hold.
    for (const int id : {QxAddBoxForm::divisionsX, QxAddBoxForm::divisionsY, QxAddBoxForm::divisionsZ})
        box.setValue(id, 100000);
    EXPECT_EQ(box.accept(), tooManyDivisionsMessage);
}

} // namespace
