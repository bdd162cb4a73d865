// The triangle-mesh attribute command, driven through a scripted dialog.
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshAttributes.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "tests/figures/figure_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A flat strip of two triangles: an open mesh.
QxTriangleMeshShape* makeQuad() {
    auto* mesh = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    // The three index lists run in parallel, one entry per triangle: the first entries give 0-1-2
    // and the second 0-2-3. Both run counter-clockwise seen from +z, which the last test relies on
    // when it expects a normal of +1 in z.
    mesh->build(accepted, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 0}, {1, 2}, {2, 3});
    return mesh;
}

// Stands in for dialog 175: remembers what it was shown, lets the script play
// the user, and answers OK or cancel.
class MeshAttributesScriptedDialog : public QxTriangleMeshAttributeDialog {
public:
    explicit MeshAttributesScriptedDialog(bool ok, std::function<void(QxTriangleMeshAttributeValues&)> user = {})
        : answer(ok), script(std::move(user)) {}

    bool run(QxTriangleMeshAttributeValues& values) override {
        // The copy is taken before the script runs, so `shown` holds what the command proposed and
        // not what the scripted user made of it.
        shown = values;
        // Without a manager this records 0, which reads the same as an unlocked document, so a
        // test that checks the depth has to set `manager` before running the command.
        lockDepthWhileShown = manager != nullptr ? manager->lockDepth : 0;
        if (script)
            script(values);
        // The script has edited `values` even when the answer is cancel, which lets a test check
        // that the command drops those edits.
        return answer;
    }

    bool answer;
    std::function<void(QxTriangleMeshAttributeValues&)> script;
    QxTriangleMeshAttributeValues shown;
    CoreTestViewManager* manager = nullptr;
    // Stays at -1 until run() is called, so a 0 also proves that the dialog was shown.
    int lockDepthWhileShown = -1;
};

struct Fixture {
    Fixture() {
        for (int i = 0; i < 2; ++i) {
            figures.push_back(std::make_unique<QxTriangleMeshFigure>());
            figures.back()->setShape(makeQuad());
            figures.back()->setMaterial(&red);
        }
        red.setDiffuse(0x0000FF);
        blue.setDiffuse(0xFF0000);
    }
    std::vector<QxTriangleMeshFigure*> list() const { return {figures[0].get(), figures[1].get()}; }

    // The figures keep pointers to these two, so the materials are declared before `figures`:
    // members are destroyed in reverse order and the figures go first.
    QxMaterial red{u"red"};
    QxMaterial blue{u"blue"};
    std::vector<std::unique_ptr<QxTriangleMeshFigure>> figures;
    CoreTestDocument document;
};

} // namespace

TEST(TriangleMeshAttributesTest, DialogStartsFromTheFirstMeshAndMarksDisagreements) {
    struct Case {
        const char* name;
        std::function<void(QxTriangleMeshFigure&)> change; // applied to the second mesh
        std::function<bool(const QxTriangleMeshAttributeValues&)> undetermined;
    };
    const std::vector<Case> cases = {
        {"angle within 5e-05", [](QxTriangleMeshFigure& f) { f.smoothingAngle = 60.00004f; },
         [](const QxTriangleMeshAttributeValues& v) { return v.smoothingAngleUndetermined; }},
        {"angle beyond 5e-05", [](QxTriangleMeshFigure& f) { f.smoothingAngle = 60.0001f; },
         [](const QxTriangleMeshAttributeValues& v) { return v.smoothingAngleUndetermined; }},
        {"draw type", [](QxTriangleMeshFigure& f) { f.drawType = 3; },
         [](const QxTriangleMeshAttributeValues& v) { return v.drawTypeUndetermined; }},
        {"smooth shading", [](QxTriangleMeshFigure& f) { f.smoothShading = false; },
         [](const QxTriangleMeshAttributeValues& v) { return v.smoothShadingUndetermined; }},
        {"auto division", [](QxTriangleMeshFigure& f) { f.autoDivisionForRendering = true; },
         [](const QxTriangleMeshAttributeValues& v) {
             return v.autoDivisionForRenderingUndetermined;
         }},
        {"round inward", [](QxTriangleMeshFigure& f) { f.roundInward = true; },
         [](const QxTriangleMeshAttributeValues& v) { return v.roundInwardUndetermined; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so one case's change cannot mark a value in the next.
        Fixture fx;
        const QxTriangleMeshAttributeValues same = makeTriangleMeshAttributeValues(fx.list());
        EXPECT_FALSE(c.undetermined(same));
        c.change(*fx.figures[1]);
        const QxTriangleMeshAttributeValues v = makeTriangleMeshAttributeValues(fx.list());
        // The expectation hangs on the case's name, so renaming the first case turns its result
        // round. 60.00004 differs from 60 by 4e-05 and counts as equal, 60.0001 differs by 1e-04
        // and does not; floats near 60 are about 4e-06 apart, so rounding does not blur the two.
        EXPECT_EQ(c.undetermined(v), std::string(c.name) != "angle within 5e-05");
        // The shown values are the first mesh's.
        EXPECT_EQ(v.smoothingAngle, 60.0f);
        EXPECT_EQ(v.drawType, 0);
        EXPECT_TRUE(v.smoothShading);
        EXPECT_FALSE(v.materialUndetermined);
        EXPECT_EQ(v.material, &fx.red);
        EXPECT_EQ(v.materialColor, 0x0000FFu);
        // With start position 0, rfind can only match at the very beginning, so this is a prefix
        // test; the text opens with the number of meshes.
        EXPECT_EQ(v.information.rfind(u"2個の三角形メッシュ", 0), 0u);
    }
}

TEST(TriangleMeshAttributesTest, CancelChangesNothingAndAddsNoRecord) {
    Fixture fx;
    fx.figures[1]->drawType = 3;
    // The script touches both a value the meshes disagree on and one they share, so a command that
    // applied either kind despite the cancel would be caught.
    MeshAttributesScriptedDialog dialog(false, [](QxTriangleMeshAttributeValues& v) {
        v.drawTypeUndetermined = false;
        v.drawType = 1;
        v.roundInward = true;
    });
    QxCompoundUndoRecord parent;
    EXPECT_FALSE(editAttributes(parent, fx.list(), &fx.document, dialog));
    EXPECT_EQ(parent.getRecordCount(), 0u);
    EXPECT_EQ(fx.figures[0]->drawType, 0);
    EXPECT_EQ(fx.figures[1]->drawType, 3);
    EXPECT_FALSE(fx.figures[0]->roundInward);
    // The lock count has to be back at zero on the cancel path as well.
    EXPECT_EQ(fx.document.viewManager.lockDepth, 0);
}

TEST(TriangleMeshAttributesTest, OkKeepsUntouchedUndeterminedValuesAndAppliesTheRest) {
    Fixture fx;
    fx.figures[1]->drawType = 3;
    fx.figures[1]->setMaterial(&fx.blue);
    fx.figures[1]->smoothingAngle = 60.00004f; // agrees with 60
    MeshAttributesScriptedDialog dialog(true, [&](QxTriangleMeshAttributeValues& v) {
        // Draw type and material stay undetermined; the user ticks the two
        // render options and types an angle.
        v.roundInward = true;
        v.autoDivisionForRendering = true;
        v.smoothingAngle = 30.0f;
    });
    // Set before the command starts, because run() reads the lock depth through it.
    dialog.manager = &fx.document.viewManager;
    QxCompoundUndoRecord parent;
    ASSERT_TRUE(editAttributes(parent, fx.list(), &fx.document, dialog));
    EXPECT_TRUE(dialog.shown.drawTypeUndetermined);
    EXPECT_TRUE(dialog.shown.materialUndetermined);
    EXPECT_FALSE(dialog.shown.smoothingAngleUndetermined);
    EXPECT_EQ(dialog.lockDepthWhileShown, 0); // the dialog runs unlocked
    EXPECT_EQ(fx.document.viewManager.lockDepth, 0);

    EXPECT_EQ(fx.figures[0]->drawType, 0);
    EXPECT_EQ(fx.figures[1]->drawType, 3);
    EXPECT_EQ(fx.figures[0]->getMaterial(), &fx.red);
    EXPECT_EQ(fx.figures[1]->getMaterial(), &fx.blue);
    for (const auto& f : fx.figures) {
        EXPECT_EQ(f->smoothingAngle, 30.0f);
        EXPECT_TRUE(f->roundInward);
        EXPECT_TRUE(f->autoDivisionForRendering);
    }

    // One edit record per figure, each holding the attribute record; undoing
    // the command restores every figure.
    ASSERT_EQ(parent.getRecordCount(), 2u);
    // Records follow the order of the figure list: record 0 belongs to figure 0 and record 1 to
    // figure 1.
    for (std::size_t i = 0; i < 2; ++i) {
        auto* edit = dynamic_cast<QxTriangleMeshEditUndoRecord*>(parent.getRecord(i));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->getFigure(), fx.figures[i].get());
        ASSERT_EQ(edit->getRecordCount(), 1u);
        std::u16string name;
        edit->getRecord(0)->getName(name);
        EXPECT_EQ(name, u"三角形メッシュの属性の変更");
    }
    ASSERT_TRUE(parent.undo());
    EXPECT_EQ(fx.figures[0]->smoothingAngle, 60.0f);
    // The second mesh was shown as 60 within the tolerance, yet undo must bring back its own
    // 60.00004; restoring the shown value to both meshes would fail here.
    EXPECT_EQ(fx.figures[1]->smoothingAngle, 60.00004f);
    EXPECT_FALSE(fx.figures[1]->roundInward);
    ASSERT_TRUE(parent.redo());
    EXPECT_EQ(fx.figures[1]->smoothingAngle, 30.0f);
}

TEST(TriangleMeshAttributesTest, TouchedUndeterminedValuesApplyToEveryMesh) {
    Fixture fx;
    fx.figures[1]->drawType = 3;
    fx.figures[1]->setMaterial(&fx.blue);
    fx.figures[1]->smoothingAngle = 45.0f;
    MeshAttributesScriptedDialog dialog(true, [&](QxTriangleMeshAttributeValues& v) {
        // Clearing a flag is what tells the command to use the value beside it; with the flag left
        // set, each mesh would keep its own, as in the previous test.
        v.drawTypeUndetermined = false;
        v.drawType = 1;
        v.materialUndetermined = false;
        v.material = &fx.blue;
        v.smoothingAngleUndetermined = false;
        v.smoothingAngle = 20.0f;
    });
    QxCompoundUndoRecord parent;
    ASSERT_TRUE(editAttributes(parent, fx.list(), &fx.document, dialog));
    for (const auto& f : fx.figures) {
        EXPECT_EQ(f->drawType, 1);
        EXPECT_EQ(f->getMaterial(), &fx.blue);
        EXPECT_EQ(f->smoothingAngle, 20.0f);
    }
}

TEST(TriangleMeshAttributesTest, SmoothOnRecomputesNormalsAndSmoothOffKeepsThem) {
    Fixture fx;
    QxTriangleMeshFigure& f = *fx.figures[0];
    const std::vector<QxTriangleMeshFigure*> one = {&f};

    // Turning smooth drawing off leaves the existing normals in place.
    ASSERT_EQ(f.getNormalCount(), 9u * 2u);
    // The count of 18 is nine floats for each of the two triangles: three corners with three
    // components each. The address is kept only for comparison, to show that the array is the same
    // one afterwards.
    const float* before = f.getNormals();
    MeshAttributesScriptedDialog off(true, [](QxTriangleMeshAttributeValues& v) { v.smoothShading = false; });
    QxCompoundUndoRecord parent;
    ASSERT_TRUE(editAttributes(parent, one, &fx.document, off));
    EXPECT_FALSE(f.smoothShading);
    EXPECT_EQ(f.getNormals(), before);
    EXPECT_EQ(f.getNormalCount(), 18u);

    // Turning it on computes them at once, also where none were left.
    f.freeNormals();
    // Smooth shading is off at this point from the first command, so this is a real change from
    // off to on.
    MeshAttributesScriptedDialog on(true, [](QxTriangleMeshAttributeValues& v) { v.smoothShading = true; });
    ASSERT_TRUE(editAttributes(parent, one, &fx.document, on));
    EXPECT_TRUE(f.smoothShading);
    ASSERT_NE(f.getNormals(), nullptr);
    EXPECT_EQ(f.getNormalCount(), 18u);
    // Index 2 is the z component of the first corner's normal.
    EXPECT_FLOAT_EQ(f.getNormals()[2], 1.0f); // flat quad facing +z
}
