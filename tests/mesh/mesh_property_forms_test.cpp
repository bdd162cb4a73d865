// The property forms of meshes and triangles and the partial subdivision
// options, driven the way their dialogs drive them.
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "figures/trimesh/QxTriangleMeshAttributes.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxPartialSubdivisionForm.h"
#include "mesh/QxTriangleMeshPropertyForm.h"
#include "mesh/QxTrianglePropertyForm.h"
#include "tests/figures/figure_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The document's colour look-up: hands out one material per colour.
class ColourMaterials : public QxMaterialByColor {
public:
    // Looks through the materials already made and creates one when no diffuse colour matches, so
    // asking twice for a colour returns the same pointer. The vector owns the materials through
    // unique_ptr, which keeps their addresses stable while it grows; they live as long as this
    // look-up does.
    QxMaterial* getMaterialByColor(std::uint32_t colour) override {
        for (auto& m : made)
            if (m->getDiffuse() == colour)
                return m.get();
        made.push_back(std::make_unique<QxMaterial>(u"colour"));
        made.back()->setDiffuse(colour);
        return made.back().get();
    }
    std::vector<std::unique_ptr<QxMaterial>> made;
};

class PickingChooser : public QxMaterialChooser {
public:
    // Records the preselected index and then writes the scripted answer, even when confirm is
    // false. A cancelled choice therefore still leaves a value in chosen, which the caller has to
    // ignore by looking at the result.
    bool chooseMaterial(int preselected, int& chosen) override {
        shown = preselected;
        chosen = answer;
        return confirm;
    }
    // Starts at -2 because -1 is what the form passes when nothing is preselected; a chooser that
    // was not called can thus be told apart.
    int shown = -2;
    int answer = 0;
    bool confirm = true;
};

// Dialog 175 played on the form: the script acts as the user, then OK.
class FormDialog : public QxTriangleMeshAttributeDialog {
public:
    // Builds the form from the values passed in, lets the script change it and writes the form
    // back into the same values. Without a script this is a plain OK, which shows what an
    // untouched form writes. Returning true reports the dialog as confirmed.
    bool run(QxTriangleMeshAttributeValues& values) override {
        QxTriangleMeshPropertyForm form(values, document, &colours, chooser);
        if (script)
            script(form);
        form.writeTo(values);
        return true;
    }
    std::function<void(QxTriangleMeshPropertyForm&)> script;
    QxDocumentServices* document = nullptr;
    QxMaterialChooser* chooser = nullptr;
    ColourMaterials colours;
};

class MeshPropertyFormTest : public ::testing::Test {
protected:
    // Puts the figure in two lists: the document's figures and meshes, the selection that the
    // edits and value builders below work on. The order of the calls matters, since meshes[0]
    // supplies the colour shown for a mixed selection.
    QxTriangleMeshFigure* addMesh(float angle, QxMaterial* material) {
        auto* figure = new QxTriangleMeshFigure();
        figure->setShape(makeStrip(2));
        figure->smoothingAngle = angle;
        figure->setMaterial(material);
        document.figures.push_back(figure);
        meshes.push_back(figure);
        return figure;
    }

    // Runs the whole path of an attribute edit: values gathered from the selection, the dialog,
    // then the result applied to the meshes. The document pointer has to be set first because
    // run() hands it to the form.
    bool edit(FormDialog& dialog) {
        dialog.document = &document;
        return editAttributes(undo, meshes, &document, dialog);
    }

    CoreTestDocument document;
    std::vector<QxTriangleMeshFigure*> meshes;
    QxCompoundUndoRecord undo;
    QxMaterial red{u"red"};
    QxMaterial blue{u"blue"};
};

TEST_F(MeshPropertyFormTest, MixedAnglesShowNothingAndAreKeptUnlessTyped) {
    addMesh(60.0f, &red);
    addMesh(45.0f, &red);
    const QxTriangleMeshPropertyForm form(makeTriangleMeshAttributeValues(meshes));
    EXPECT_TRUE(form.smoothingAngleMixed);
    EXPECT_EQ(form.getSmoothingAngleText(), "");

    // No script is set, so the form is written back as it was shown. The mixed state must survive
    // that round trip, or both meshes would end up with one angle.
    FormDialog untouched;
    ASSERT_TRUE(edit(untouched));
    EXPECT_EQ(meshes[0]->smoothingAngle, 60.0f);
    EXPECT_EQ(meshes[1]->smoothingAngle, 45.0f);

    FormDialog typed;
    // Starting to edit already ends the mixed state, before any text is read. The number read
    // afterwards then goes to both meshes; blanks around it are accepted.
    typed.script = [](QxTriangleMeshPropertyForm& f) {
        f.editSmoothingAngle();
        EXPECT_FALSE(f.smoothingAngleMixed);
        EXPECT_TRUE(f.readSmoothingAngle(" 30.5 "));
    };
    ASSERT_TRUE(edit(typed));
    EXPECT_EQ(meshes[0]->smoothingAngle, 30.5f);
    EXPECT_EQ(meshes[1]->smoothingAngle, 30.5f);

    // Angles within 5e-05 agree.
    meshes[1]->smoothingAngle = 30.50004f;
    EXPECT_FALSE(
        QxTriangleMeshPropertyForm(makeTriangleMeshAttributeValues(meshes)).smoothingAngleMixed);
}

TEST_F(MeshPropertyFormTest, AngleTextMustBeANumberFromZeroTo180) {
    addMesh(60.0f, &red);
    QxTriangleMeshPropertyForm form(makeTriangleMeshAttributeValues(meshes));
    EXPECT_EQ(form.getSmoothingAngleText(), "60");
    // Covers empty text, text without a number, trailing characters, a decimal comma, values just
    // outside the range and the special values nan and inf. A refused text must leave the angle at
    // 60 and not at a partly read number such as 12.
    for (const char* bad : {"", "abc", "12x", "-1", "180.5", "1,5", "nan", "inf"}) {
        EXPECT_FALSE(form.readSmoothingAngle(bad)) << bad;
        EXPECT_EQ(form.smoothingAngle, 60.0f) << bad;
    }
    // Both ends of the range are allowed, as are a leading plus and an exponent. The last text
    // read is 1e1, which is why the angle ends at 10.
    for (const char* good : {"0", "180", "+7.25", "1e1"})
        EXPECT_TRUE(form.readSmoothingAngle(good)) << good;
    EXPECT_EQ(form.smoothingAngle, 10.0f);
}

TEST_F(MeshPropertyFormTest, MixedMaterialsShowAQuestionMarkUntilAColourIsPicked) {
    addMesh(60.0f, &red);
    addMesh(60.0f, &blue);
    red.setDiffuse(0x000000FFu);
    {
        const QxTriangleMeshPropertyForm form(makeTriangleMeshAttributeValues(meshes));
        EXPECT_TRUE(form.showsUnknownMaterial());
        EXPECT_EQ(form.colour, 0x000000FFu); // the first mesh's material colour
    }
    // Confirming without a pick must leave red and blue on their own meshes, although the form
    // shows the colour of the first one.
    FormDialog untouched;
    ASSERT_TRUE(edit(untouched));
    EXPECT_EQ(meshes[0]->getMaterial(), &red);
    EXPECT_EQ(meshes[1]->getMaterial(), &blue);

    FormDialog picked;
    // Picking a colour ends the mixed state at once; the material for it comes from the dialog's
    // colour look-up.
    picked.script = [](QxTriangleMeshPropertyForm& f) {
        f.chooseColour(0x0000FF00u);
        EXPECT_FALSE(f.showsUnknownMaterial());
        EXPECT_EQ(f.colour, 0x0000FF00u);
    };
    ASSERT_TRUE(edit(picked));
    // One material for two meshes: the colour must be resolved to a single shared material, not to
    // a new one per mesh.
    ASSERT_EQ(picked.colours.made.size(), 1u);
    EXPECT_EQ(meshes[0]->getMaterial(), picked.colours.made[0].get());
    EXPECT_EQ(meshes[1]->getMaterial(), picked.colours.made[0].get());
}

TEST_F(MeshPropertyFormTest, MaterialButtonWaitsForAChooserAndTheMaterialList) {
    addMesh(60.0f, &red);
    const QxTriangleMeshAttributeValues values = makeTriangleMeshAttributeValues(meshes);
    PickingChooser chooser;
    // The button needs both a chooser and a filled material list. The first form lacks the
    // chooser; the second has one, but the document's list has not been filled yet.
    EXPECT_FALSE(
        QxTriangleMeshPropertyForm(values, &document, nullptr, nullptr).canChooseMaterial());
    EXPECT_FALSE(
        QxTriangleMeshPropertyForm(values, &document, nullptr, &chooser).canChooseMaterial());

    blue.setDiffuse(0x00123456u);
    // The order fixes the indices used below: blue is 0 and red is 1. The selected mesh has red,
    // so the chooser must be shown 1, and the answer 0 means blue.
    document.materials = {&blue, &red};
    QxTriangleMeshPropertyForm form(values, &document, nullptr, &chooser);
    ASSERT_TRUE(form.canChooseMaterial());
    chooser.answer = 0;
    ASSERT_TRUE(form.chooseMaterial());
    EXPECT_EQ(chooser.shown, 1); // red's position
    EXPECT_EQ(form.material, &blue);
    EXPECT_EQ(form.colour, 0x00123456u);

    chooser.confirm = false;
    EXPECT_FALSE(form.chooseMaterial());
    EXPECT_EQ(form.material, &blue);
    chooser.confirm = true;
    // The list holds two materials, so 7 has to be refused before it is used as an index, and the
    // earlier choice stays.
    chooser.answer = 7; // outside the list
    EXPECT_FALSE(form.chooseMaterial());
    EXPECT_EQ(form.material, &blue);

    // While mixed nothing is preselected.
    form.materialMixed = true;
    chooser.answer = 1;
    ASSERT_TRUE(form.chooseMaterial());
    // form.material still points to blue, at index 0, but the mixed flag takes precedence and -1
    // is passed.
    EXPECT_EQ(chooser.shown, -1);
    EXPECT_FALSE(form.materialMixed);
    // The list holds the addresses of red and blue. These members are declared after document and
    // are therefore destroyed before it, so the pointers are dropped here.
    document.materials.clear();
}

TEST_F(MeshPropertyFormTest, SmoothShadingAndAutoDivisionEnableTheirDependants) {
    struct Case {
        bool smooth, smoothMixed, autoDivision, autoMixed;
        bool angle, autoEnabled, round;
    };
    // Smooth shading that is on or mixed enables the angle and automatic division. Inward rounding
    // follows automatic division, on or mixed, even while smooth shading is off, as row four
    // shows. In row five automatic division is off, yet mixed smooth shading enables rounding as
    // well.
    const Case cases[] = {
        {true, false, false, false, true, true, false},
        {true, false, true, false, true, true, true},
        {false, false, false, false, false, false, false},
        {false, false, false, true, false, false, true},
        {false, true, false, false, true, true, true}, // mixed: everything stays usable
    };
    for (const Case& c : cases) {
        QxTriangleMeshAttributeValues values;
        values.smoothShading = c.smooth;
        values.smoothShadingUndetermined = c.smoothMixed;
        values.autoDivisionForRendering = c.autoDivision;
        values.autoDivisionForRenderingUndetermined = c.autoMixed;
        const QxTriangleMeshPropertyForm form(values);
        EXPECT_EQ(form.angleEnabled, c.angle);
        EXPECT_EQ(form.autoDivisionEnabled, c.autoEnabled);
        EXPECT_EQ(form.roundInwardEnabled, c.round);
        EXPECT_EQ(form.isSmoothShadingGrey(), c.smoothMixed);
    }

    QxTriangleMeshAttributeValues values;
    values.smoothShadingUndetermined = true;
    values.drawTypeUndetermined = true;
    values.roundInwardUndetermined = true;
    QxTriangleMeshPropertyForm form(values);
    // A click replaces the mixed state with a definite one and recomputes what depends on it, so
    // the same form is switched off and on again to see both directions.
    form.clickSmoothShading(false);
    EXPECT_FALSE(form.smoothShadingMixed);
    EXPECT_FALSE(form.angleEnabled);
    EXPECT_FALSE(form.autoDivisionEnabled);
    form.clickSmoothShading(true);
    EXPECT_TRUE(form.angleEnabled);
    EXPECT_TRUE(form.autoDivisionEnabled);
    form.clickAutoDivision(false);
    EXPECT_FALSE(form.roundInwardEnabled);
    form.clickAutoDivision(true);
    EXPECT_TRUE(form.roundInwardEnabled);
    // -1 stands for no selection in the list and must not end the mixed state; a real entry such
    // as 2 does.
    form.selectDrawType(-1);
    EXPECT_TRUE(form.drawTypeMixed);
    form.selectDrawType(2);
    EXPECT_FALSE(form.drawTypeMixed);
    form.clickRoundInward(true);
    EXPECT_FALSE(form.roundInwardMixed);

    // Written into fresh values so that the checks see what the form itself supplies: each setting
    // decided by a click arrives with its undetermined flag down.
    QxTriangleMeshAttributeValues out;
    form.writeTo(out);
    EXPECT_FALSE(out.smoothShadingUndetermined);
    EXPECT_TRUE(out.smoothShading);
    EXPECT_EQ(out.drawType, 2);
    EXPECT_TRUE(out.roundInward);
    EXPECT_FALSE(out.roundInwardUndetermined);
}

// ---- triangle properties -------------------------------------------------------

QxTrianglePropertyEntry triangle(Qx3DPoint p1, Qx3DPoint p2, Qx3DPoint p3,
                                 QxMaterial* m = nullptr) {
    QxTrianglePropertyEntry e;
    e.points = {p1, p2, p3};
    e.material = m;
    return e;
}

// A user system moved by (10, 20, 30) and with x and y exchanged.
class SwappedUcs : public QxUserCoordinates {
public:
    // Moves to the user origin and exchanges x and y: world (11, 22, 33) becomes (2, 1, 3).
    Qx3DPoint worldToUcs(const Qx3DPoint& p) const override {
        return {p.y - 20.0, p.x - 10.0, p.z - 30.0};
    }
    // Exact inverse of worldToUcs: x is taken from the user y plus 10, so (2, 1, 3) goes back to
    // (11, 22, 33). If the two did not match, coordinates nobody edited would move when applied.
    Qx3DPoint ucsToWorld(const Qx3DPoint& p) const override {
        return {p.y + 10.0, p.x + 20.0, p.z + 30.0};
    }
};

TEST(TrianglePropertyForm, SharedCoordinatesAreShownAndWrittenOthersKept) {
    // Coordinates are addressed as point and axis, both from 0. In the first point x is 1 and
    // 1.00004, close enough to count as shared, while y is 2 and 7 and so mixed. The z of the last
    // point, 9 and 9.5, is mixed too.
    std::vector<QxTrianglePropertyEntry> triangles = {
        triangle({1, 2, 3}, {4, 5, 6}, {7, 8, 9}),
        triangle({1.00004, 7, 3}, {4, 5, 6}, {7, 8, 9.5}),
    };
    QxTrianglePropertyForm form(triangles);
    EXPECT_EQ(form.getCoordinateText(0, 0), "1");
    EXPECT_EQ(form.getCoordinateText(0, 1), "");
    EXPECT_TRUE(form.isCoordinateMixed(0, 1));
    EXPECT_TRUE(form.isCoordinateMixed(2, 2));
    EXPECT_EQ(form.getCoordinateText(1, 2), "6");
    EXPECT_TRUE(form.areCoordinatesEnabled());

    form.editCoordinate(0, 0);
    ASSERT_TRUE(form.readCoordinate(0, 0, "-2.5"));
    // A refused text leaves the -2.5 read before it in place, as the applied points show.
    EXPECT_FALSE(form.readCoordinate(0, 0, "x"));
    // Applying writes shared coordinates to both triangles and skips the mixed ones, so 2 and 7
    // survive in y while x becomes -2.5 in both.
    form.apply(triangles);
    EXPECT_EQ(triangles[0].points[0], Qx3DPoint(-2.5, 2, 3));
    EXPECT_EQ(triangles[1].points[0], Qx3DPoint(-2.5, 7, 3));
    EXPECT_EQ(triangles[0].points[2].z, 9.0);
    EXPECT_EQ(triangles[1].points[2].z, 9.5);

    // Typing into a mixed box gives every triangle the typed value.
    form.editCoordinate(0, 1);
    ASSERT_TRUE(form.readCoordinate(0, 1, "11"));
    form.apply(triangles);
    EXPECT_EQ(triangles[0].points[0].y, 11.0);
    EXPECT_EQ(triangles[1].points[0].y, 11.0);
}

TEST(TrianglePropertyForm, ValuesAreShownAndEnteredInUserCoordinates) {
    const SwappedUcs ucs;
    std::vector<QxTrianglePropertyEntry> triangles = {
        triangle({11, 22, 33}, {14.25, 25, 36}, {17, 28, 39})};
    QxTrianglePropertyForm form(triangles, &ucs);
    EXPECT_EQ(form.getCoordinateText(0, 0), "2"); // world y - 20
    // The user y of the second point is its world x less 10: 14.25 - 10 = 4.25.
    EXPECT_EQ(form.getCoordinateText(1, 1), "4.25");
    // User z 0 is world z 30. The other coordinates of that point pass through the user system and
    // back and must come out as 17 and 28.
    ASSERT_TRUE(form.readCoordinate(2, 2, "0"));
    form.apply(triangles);
    EXPECT_EQ(triangles[0].points[0], Qx3DPoint(11, 22, 33));
    EXPECT_EQ(triangles[0].points[1], Qx3DPoint(14.25, 25, 36));
    EXPECT_EQ(triangles[0].points[2], Qx3DPoint(17, 28, 30));
}

TEST(TrianglePropertyForm, MaterialsAndBoneMembers) {
    QxMaterial red(u"red");
    QxMaterial blue(u"blue");
    ColourMaterials colours;
    std::vector<QxTrianglePropertyEntry> triangles = {
        triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &red),
        triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, &blue),
    };
    // One bone member is enough to lock the coordinates for the whole selection.
    triangles[1].boundToBone = true;
    QxTrianglePropertyForm form(triangles, nullptr, nullptr, &colours);
    EXPECT_TRUE(form.showsUnknownMaterial());
    EXPECT_FALSE(form.areCoordinatesEnabled());

    // The coordinates of a bone member stay; colour and material still apply.
    form.pointX[0] = 5.0f;
    form.chooseColour(0x00010203u);
    form.apply(triangles);
    // This triangle is not bound itself, but it shares the selection with one that is, so the 5
    // set above is not applied to it either.
    EXPECT_EQ(triangles[0].points[0], Qx3DPoint(0, 0, 0));
    EXPECT_EQ(triangles[0].material, colours.made.at(0).get());
    EXPECT_EQ(triangles[1].material, colours.made.at(0).get());

    // A joint of a bone kind holding the figure makes it a bone member;
    // kinds 0 and 5 never do.
    QxTriangleMeshFigure figure;
    EXPECT_FALSE(isFigureBoundToBone(&figure));
    // isBone is set for each of these kinds, so the differing results come from the kind alone.
    for (int kind : {0, 1, 5}) {
        QxGroupNode joint(u"joint", kind);
        joint.isBone = true;
        figure.setGroup(&joint);
        EXPECT_EQ(isFigureBoundToBone(&figure), kind == 1) << kind;
        // Detaches the figure before joint goes out of scope at the end of the pass, since the
        // figure outlives it.
        figure.setGroup(nullptr);
    }
}

// ---- partial subdivision --------------------------------------------------------

TEST(PartialSubdivisionForm, AlwaysHandsBackThePlaneModeAndRemembersTheCheck) {
    // The remembered options outlive the forms, and this test has no fixture to clear them, so it
    // does so at its start and end.
    QxPartialSubdivisionForm::resetRemembered();
    {
        QxPartialSubdivisionForm form;
        EXPECT_EQ(form.subdivisionMode, QxPartialSubdivisionForm::planeMode);
        EXPECT_EQ(form.subdivisionAngle, 90.0f);
        EXPECT_FALSE(form.subdivideSurroundings);
        EXPECT_TRUE(form.isSurroundingsEnabled());
        EXPECT_FALSE(form.isAngleEnabled());
        // Curved mode swaps the two options: the angle becomes available and the surroundings
        // check does not.
        form.clickCurvedMode();
        EXPECT_FALSE(form.isSurroundingsEnabled());
        EXPECT_TRUE(form.isAngleEnabled());
        // Set while the check is disabled; accept() remembers it all the same.
        form.subdivideSurroundings = true;
        // A negative angle or text that is no number makes accept() fail; the form stays usable
        // and can be accepted again with a valid text.
        EXPECT_FALSE(form.accept("-3"));
        EXPECT_FALSE(form.accept("abc"));
        ASSERT_TRUE(form.accept("45"));
        EXPECT_EQ(form.subdivisionMode, QxPartialSubdivisionForm::planeMode);
    }
    {
        QxPartialSubdivisionForm next; // the next use of the command
        EXPECT_TRUE(next.subdivideSurroundings);
        EXPECT_EQ(next.subdivisionAngle, 45.0f);
        EXPECT_EQ(next.subdivisionMode, QxPartialSubdivisionForm::planeMode);
        next.subdivideSurroundings = false; // cancelled: nothing remembered
    }
    EXPECT_TRUE(QxPartialSubdivisionForm().subdivideSurroundings);
    QxPartialSubdivisionForm::resetRemembered();
}

} // namespace
