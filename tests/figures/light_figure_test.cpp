// The light shape and the light figure: defaults, boxes, transforms, control
// point drags, the attribute dialog through a scripted stand-in, its undo
// record and the summary of several lights.
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightAttributeUndoRecord.h"
#include "figures/basic/QxLightFigure.h"
#include "geometry/QxTransforms.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace {

// Plays the user of the attribute dialog. The script edits the offered values in place and its
// result is the button: true for OK, false for cancel. Without a script the dialog runs as a
// cancel.
class ScriptedLightDialogs : public QxLightDialogs {
public:
    explicit ScriptedLightDialogs(std::function<bool(QxLightPropertyValues&)> s = nullptr)
        : script(std::move(s)) {}
    bool runLightProperties(QxLightPropertyValues& values) override {
        ++runs;
        // Copied before the script runs, so this holds what the figure offered and not what the
        // script wrote.
        shown = values;
        return script ? script(values) : false;
    }
    void showMessageList(const std::u16string& t, const std::u16string& text) override {
        title = t;
        message = text;
    }
    std::function<bool(QxLightPropertyValues&)> script;
    int runs = 0;
    QxLightPropertyValues shown;
    std::u16string title;
    std::u16string message;
};

// The six numbers are the maxima first, then the minima. A spot light at (1, 2, 3) with direction
// (5, 0, 0) gives {6, 2, 3, 1, 2, 3}.
std::array<double, 6> lightFigureBox(const Qx3DFigure& f) {
    std::array<double, 6> b{};
    f.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
}

// The tolerance is needed after rotations: the cosine of the double nearest pi/2 is about 6e-17
// rather than 0, so an exact comparison would fail.
void lightFigureExpectPoint(const Qx3DPoint& p, const Qx3DPoint& q) {
    EXPECT_NEAR(p.x, q.x, 1e-12);
    EXPECT_NEAR(p.y, q.y, 1e-12);
    EXPECT_NEAR(p.z, q.z, 1e-12);
}

// Changes the kind alone, through the figure's own light. Position (0, 0, 0) and direction (1, 0,
// 0) stay as they were, and the tests below count on them.
void makeSpot(QxLightFigure& f) {
    f.getLight().kind = kLightSpot;
}

} // namespace

TEST(LightShape, DefaultsAndTheFourValueConstructor) {
    const QxLight light(0x00123456u, 2.5, {1, 2, 3}, kLightBeam);
    // The null pointer stands for a default-constructed light, so both constructors go through the
    // same checks of the fields that the four-value one does not take.
    for (const QxLight* l : {&light, static_cast<const QxLight*>(nullptr)}) {
        const QxLight fresh;
        const QxLight& d = l != nullptr ? *l : fresh;
        EXPECT_TRUE(d.direction == Qx3DPoint(1, 0, 0));
        // Compared without a tolerance: a default that is recomputed and differs in the last bit
        // fails here.
        EXPECT_EQ(d.spotExtent, 0.5235987755982989);
        EXPECT_FALSE(d.attenuationEnabled);
        EXPECT_EQ(d.attenuation[0], 1.0);
        EXPECT_EQ(d.attenuation[1], 0.0);
        EXPECT_EQ(d.attenuation[2], 0.0);
        EXPECT_FALSE(d.spotAttenuationEnabled);
        EXPECT_EQ(d.spotAttenuationStartRatio, 0.0);
        EXPECT_EQ(d.size, 0.0);
        EXPECT_FALSE(d.squareLight);
        EXPECT_EQ(d.areaLightPrecision, 3);
        EXPECT_TRUE(d.shadowing);
        EXPECT_EQ(d.shadowSoftness, 0.0);
    }
    const QxLight fresh;
    EXPECT_EQ(fresh.kind, kLightParallel);
    EXPECT_EQ(fresh.power, 0.0);
    EXPECT_TRUE(fresh.position == Qx3DPoint(0, 0, 0));
    EXPECT_EQ(light.colour, 0x00123456u);
    EXPECT_EQ(light.power, 2.5);
    EXPECT_EQ(light.kind, kLightBeam);
    EXPECT_TRUE(light.position == Qx3DPoint(1, 2, 3));
    // One unit in the last place above the double nearest pi/6.
    EXPECT_EQ(QxLight::defaultSpotExtent, std::nextafter(0.52359877559829882, 1.0));
}

TEST(LightShape, BoxesAndTransformsFollowTheKind) {
    QxLight point(0, 1, {1, 2, 3}, kLightPoint);
    // The point light gets a direction too, so its box, where maxima and minima both equal the
    // position, shows that the direction is ignored for this kind.
    point.direction = Qx3DPoint(5, 0, 0);
    EXPECT_EQ(lightFigureBox(point), (std::array<double, 6>{1, 2, 3, 1, 2, 3}));
    QxLight spot = point;
    spot.kind = kLightSpot;
    // The box spans the position and the position plus the direction: (1, 2, 3) and (6, 2, 3).
    EXPECT_EQ(lightFigureBox(spot), (std::array<double, 6>{6, 2, 3, 1, 2, 3}));

    Qx3DTMatrix turn;
    makeRotationMatrix(turn, 0, 0, 1.5707963267948966);
    std::array<double, 6> b{};
    // The quarter turn about z sends (x, y) to (-y, x). The position becomes (-2, 1, 3) and the
    // tip (-2, 6, 3), hence maximum x of -2, maximum y of 6 and minimum y of 1. The light itself
    // is not turned by this call.
    spot.getTransformedBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5], turn);
    EXPECT_NEAR(b[0], -2, 1e-12);
    EXPECT_NEAR(b[1], 6, 1e-12);
    EXPECT_NEAR(b[4], 1, 1e-12);

    // A rotation turns a spot light's direction but never a point light's.
    ASSERT_TRUE(spot.transform(turn));
    ASSERT_TRUE(point.transform(turn));
    lightFigureExpectPoint(spot.direction, {0, 5, 0});
    lightFigureExpectPoint(point.direction, {5, 0, 0});
    // Only the direction is exempt for a point light; its position turns from (1, 2, 3) to (-2, 1,
    // 3).
    lightFigureExpectPoint(point.position, {-2, 1, 3});

    // A negative extent is refused and leaves the stored one alone, while zero is still accepted.
    EXPECT_FALSE(spot.setSpotExtent(-0.1));
    EXPECT_EQ(spot.spotExtent, QxLight::defaultSpotExtent);
    EXPECT_TRUE(spot.setSpotExtent(0.0));
    EXPECT_EQ(spot.spotExtent, 0.0);
}

TEST(LightFigure, VerticesControlPointsAndTheDefaultLight) {
    QxLightFigure f;
    EXPECT_EQ(f.getType(), kFigureLight);
    EXPECT_FALSE(f.canHaveMaterial());
    // The figure's default light is not a bare default QxLight: it is white with power 1, where
    // the bare light has power 0.
    EXPECT_EQ(f.getLight().colour, 0x00FFFFFFu);
    EXPECT_EQ(f.getLight().power, 1.0);
    // The target is the position plus the direction, here (0, 0, 0) + (1, 0, 0).
    lightFigureExpectPoint(f.getTarget(), {1, 0, 0});
    // A point light has no target, so it shows one vertex and one control point; the other values
    // from 0 to 5 show two.
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kind);
        QxLightFigure light({1, 1, 1}, 0xFF, 1.0, kind);
        std::vector<Qx3DPoint> vertices;
        light.getVertices(vertices);
        EXPECT_EQ(vertices.size(), kind == kLightPoint ? 1u : 2u);
        EXPECT_EQ(light.getControlPointCount(), kind == kLightPoint ? 1 : 2);
    }
}

TEST(LightFigure, MoveRotateAndTransformWithUndo) {
    QxLightFigure f;
    makeSpot(f);
    // A move shifts position and target together, so the direction between them must not change.
    f.move({1, 0, 0});
    lightFigureExpectPoint(f.getLight().position, {1, 0, 0});
    lightFigureExpectPoint(f.getLight().direction, {1, 0, 0});
    lightFigureExpectPoint(f.getTarget(), {2, 0, 0});
    // The centre is the light's own position, so the position stays and the target swings around
    // it from (2, 0, 0) to (1, 1, 0). The inverse call with the same arguments turns it back.
    f.rotate(0, 0, 1.5707963267948966, {1, 0, 0});
    lightFigureExpectPoint(f.getLight().direction, {0, 1, 0});
    lightFigureExpectPoint(f.getTarget(), {1, 1, 0});
    f.rotateInverse(0, 0, 1.5707963267948966, {1, 0, 0});
    lightFigureExpectPoint(f.getLight().direction, {1, 0, 0});

    // transformWithUndo moves only the position; the direction stays.
    Qx3DTMatrix m;
    makeRotationMatrix(m, 0, 0, 1.5707963267948966);
    // The caller owns the returned record. The position goes from (1, 0, 0) to (0, 1, 0), and the
    // target follows as (0, 1, 0) + (1, 0, 0) = (1, 1, 0).
    std::unique_ptr<QxUndoRecord> record(f.transformWithUndo(m));
    lightFigureExpectPoint(f.getLight().position, {0, 1, 0});
    lightFigureExpectPoint(f.getLight().direction, {1, 0, 0});
    lightFigureExpectPoint(f.getTarget(), {1, 1, 0});
    // The target is checked with the position after undo and redo, since it has to follow in both
    // directions.
    ASSERT_TRUE(record->undo());
    lightFigureExpectPoint(f.getLight().position, {1, 0, 0});
    lightFigureExpectPoint(f.getTarget(), {2, 0, 0});
    ASSERT_TRUE(record->redo());
    lightFigureExpectPoint(f.getLight().position, {0, 1, 0});
    lightFigureExpectPoint(f.getTarget(), {1, 1, 0});
}

TEST(LightFigure, DraggingThePositionOrTheTarget) {
    // One drag from the starting light at the origin with direction (1, 0, 0). Index 0 is the
    // position and index 1 the target; the last three points are the state expected afterwards.
    struct Case {
        const char* name;
        int index;
        Qx3DPoint offset, position, direction, target;
    };
    // Dragging one point holds the other still, and the direction becomes target minus position:
    // the position at (0, 1, 0) with the target at (1, 0, 0) gives (1, -1, 0). When the points
    // meet, that difference would be zero, so the direction becomes (0.1, 0.1, 0.1) and the target
    // moves away from the position: (1, 0, 0) gives (1.1, 0.1, 0.1).
    const Case cases[] = {
        {"position aside", 0, {0, 1, 0}, {0, 1, 0}, {1, -1, 0}, {1, 0, 0}},
        {"target aside", 1, {0, 1, 0}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}},
        {"target onto position", 1, {-1, 0, 0}, {0, 0, 0}, {0.1, 0.1, 0.1}, {0.1, 0.1, 0.1}},
        {"position onto target", 0, {1, 0, 0}, {1, 0, 0}, {0.1, 0.1, 0.1}, {1.1, 0.1, 0.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QxLightFigure f;
        makeSpot(f);
        f.offsetControlPoints({c.offset}, {c.index}, false);
        lightFigureExpectPoint(f.getLight().position, c.position);
        lightFigureExpectPoint(f.getLight().direction, c.direction);
        lightFigureExpectPoint(f.getTarget(), c.target);
    }

    // Undo of an ordinary drag, and the control points read the live target.
    QxLightFigure f;
    makeSpot(f);
    std::vector<QxControlPoint*> points;
    f.collectControlPoints(points, false);
    ASSERT_EQ(points.size(), 2u);
    // Both points move in one call: the position to (0, 1, 0), and the target from (1, 0, 0) to
    // (1, 0, 1). The control points were collected before this drag and still report the new
    // target.
    f.offsetControlPoints({{0, 1, 0}, {0, 0, 1}}, {0, 1}, false);
    Qx3DPoint p;
    lightFigureExpectPoint(points[1]->getPosition(p), {1, 0, 1});
    // Takes the same offsets and indices as the drag and applies them backwards; the figure is not
    // asked to remember them.
    f.unmoveControlPoints({{0, 1, 0}, {0, 0, 1}}, {0, 1});
    lightFigureExpectPoint(f.getLight().position, {0, 0, 0});
    lightFigureExpectPoint(f.getLight().direction, {1, 0, 0});
    // The collected control points belong to the caller, so they are deleted here while the figure
    // still exists.
    for (QxControlPoint* cp : points)
        delete cp;
}

TEST(LightFigure, CloneAndAssign) {
    // Declared before the figures that point to it, so it is destroyed after them.
    QxGroupNode group;
    QxLightFigure f({1, 2, 3}, 0x00FF00, 3.0, kLightArea);
    f.getLight().size = 2.0;
    f.setGroup(&group);
    f.select(true);
    std::unique_ptr<QxModelFigure> copy(f.clone());
    // The cast holds because the clone of a light figure is itself a light figure.
    auto& c = static_cast<QxLightFigure&>(*copy);
    EXPECT_TRUE(c.isSelected());
    EXPECT_EQ(c.getGroup(), &group);
    EXPECT_EQ(c.getLight().size, 2.0);
    EXPECT_EQ(c.getLight().kind, kLightArea);
    lightFigureExpectPoint(c.getTarget(), {2, 2, 3});
    // Moving the clone must leave the source where it was, which shows that the two do not share a
    // light.
    c.move({1, 0, 0});
    lightFigureExpectPoint(f.getLight().position, {1, 2, 3});

    QxLightFigure plain;
    plain.assign(f);
    EXPECT_EQ(plain.getLight().colour, 0x00FF00u);
    EXPECT_FALSE(plain.isSelected()); // base fields are not assigned
    EXPECT_EQ(plain.getGroup(), nullptr);
}

TEST(LightFigureAttributes, SoftnessIsStoredTimesFourAndAHalfAtMostEightyNine) {
    // 10 gives 10 * 4.5 = 45. 30 would give 135 and 19.8 would give 89.1, so both stop at 89. The
    // sign is dropped: -2 gives 9.
    const std::pair<float, double> cases[] = {
        {10.0f, 45.0}, {30.0f, 89.0}, {0.0f, 0.0}, {-2.0f, 9.0}, {19.8f, 89.0}};
    for (const auto& [softness, stored] : cases) {
        SCOPED_TRACE(softness);
        QxLightFigure f;
        ScriptedLightDialogs dialogs([&](QxLightPropertyValues& v) {
            v.softness = softness;
            return true;
        });
        std::unique_ptr<QxUndoRecord> record(f.editAttributes(&dialogs));
        ASSERT_NE(record, nullptr);
        EXPECT_NEAR(f.getLight().shadowSoftness, stored, 1e-5);
    }
}

TEST(LightFigureAttributes, DialogShowsTheLightAndOkRewritesItWithUndo) {
    // 0.1 has no exact float, so the later checks can tell a value that passed through the
    // dialog's floats from the original double.
    QxLightFigure f({0.1, 0.2, 0.3}, 0x0000FF, 2.0, kLightParallel);
    f.getLight().shadowSoftness = 9.0;
    f.getLight().attenuation[1] = 0.1;
    f.select(true);
    // The expectations in the script check what the dialog is offered: the extent in degrees and
    // the softness divided by 4.5, so the stored 9 appears as 2.
    ScriptedLightDialogs dialogs([](QxLightPropertyValues& v) {
        EXPECT_EQ(v.kindName, u"平行光源");
        EXPECT_FLOAT_EQ(v.spotExtentDegrees, 30.0f);
        EXPECT_FLOAT_EQ(v.softness, 2.0f);
        EXPECT_EQ(v.attenuation[1], 0.1); // passed as a double
        EXPECT_TRUE(v.placementEnabled);
        v.kindName = u"ビーム光源";
        v.spotExtentDegrees = 60.0f;
        // The flags are read by different rules: 2 leaves the square light off, whereas 5 turns
        // the attenuation on.
        v.squareLight = 2; // only the value 1 counts as on
        v.shadowing = 0;
        v.attenuationEnabled = 5;
        v.size = 1.5f;
        return true;
    });
    std::unique_ptr<QxUndoRecord> record(f.editAttributes(&dialogs));
    ASSERT_NE(record, nullptr);
    std::u16string name;
    record->getName(name);
    EXPECT_EQ(name, u"光源の属性の変更");
    const QxLight& l = f.getLight();
    EXPECT_EQ(l.kind, kLightBeam);
    EXPECT_NEAR(l.spotExtent, 60.0 * 0.0174532925199433, 1e-12);
    EXPECT_FALSE(l.squareLight);
    EXPECT_FALSE(l.shadowing);
    EXPECT_TRUE(l.attenuationEnabled);
    EXPECT_EQ(l.size, 1.5);
    // Position and power went through single precision.
    EXPECT_EQ(l.position.x, static_cast<double>(0.1f));
    // 2.0 is exact in single precision, so the power comes back unchanged, unlike the position
    // above.
    EXPECT_EQ(l.power, 2.0);
    lightFigureExpectPoint(f.getTarget(), l.position + l.direction);

    // The selection is changed after the edit to show that the record swaps it as well: undo
    // brings back the selected state from the time of the edit, and redo returns to the unselected
    // one found here.
    f.select(false);
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(f.getLight().kind, kLightParallel);
    // Undo gives back the full double 0.1 and not the float that the dialog handed over.
    EXPECT_EQ(f.getLight().position.x, 0.1);
    EXPECT_EQ(f.getLight().spotExtent, QxLight::defaultSpotExtent);
    EXPECT_TRUE(f.getLight().shadowing);
    EXPECT_TRUE(f.isSelected());
    ASSERT_TRUE(record->redo());
    EXPECT_EQ(f.getLight().kind, kLightBeam);
    EXPECT_FALSE(f.isSelected());
}

TEST(LightFigureAttributes, UnknownKindAndNegativeExtentKeepTheOldValues) {
    QxLightFigure f({0, 0, 0}, 0, 1.0, kLightSpot);
    ScriptedLightDialogs dialogs([](QxLightPropertyValues& v) {
        // The kind is found by its displayed name, so a name that matches no kind leaves the old
        // one in place.
        v.kindName = u"その他";
        v.spotExtentDegrees = -5.0f;
        return true;
    });
    std::unique_ptr<QxUndoRecord> record(f.editAttributes(&dialogs));
    // OK produces a record even if the kind and the extent were refused.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(f.getLight().kind, kLightSpot);
    EXPECT_EQ(f.getLight().spotExtent, QxLight::defaultSpotExtent);
}

TEST(LightFigureAttributes, CancelAndMissingDialogRecordNothing) {
    QxLightFigure f;
    ScriptedLightDialogs cancel([](QxLightPropertyValues& v) {
        // The script edits a working copy. After a cancel, the 7 must not reach the light, whose
        // power is checked below.
        v.power = 7.0f;
        return false;
    });
    EXPECT_EQ(f.editAttributes(&cancel), nullptr);
    EXPECT_EQ(f.editAttributes(nullptr), nullptr);
    EXPECT_EQ(f.getLight().power, 1.0);
    QxCompoundUndoRecord parent;
    // With one light in the list the call goes through the dialog, so a cancel gives false and
    // adds nothing to the parent record.
    EXPECT_FALSE(QxLightFigure::showInformation({&f}, parent, &cancel));
    EXPECT_EQ(parent.getRecordCount(), 0u);
}

TEST(LightFigureAttributes, BoneJointMembersCannotEditThePlacement) {
    QxGroupNode joint;
    joint.setKind(1);
    joint.isBone = true;
    QxLightFigure f;
    f.setGroup(&joint);
    // The script answers OK only if the placement is locked, so getting a record is itself the
    // proof that the flag was off.
    ScriptedLightDialogs dialogs([](QxLightPropertyValues& v) { return !v.placementEnabled; });
    std::unique_ptr<QxUndoRecord> record(f.editAttributes(&dialogs));
    EXPECT_NE(record, nullptr);
    f.setGroup(nullptr);
}

TEST(LightFigureInformation, OneLightEditsSeveralAreSummedUpByKind) {
    QxLightFigure a({0, 0, 0}, 0, 1, kLightParallel);
    QxLightFigure b({0, 0, 0}, 0, 1, kLightPoint);
    QxLightFigure c({0, 0, 0}, 0, 1, kLightPoint);
    // This script would accept at once, so zero runs and an empty parent below show that several
    // lights do not open the dialog.
    ScriptedLightDialogs dialogs([](QxLightPropertyValues&) { return true; });
    QxCompoundUndoRecord parent;
    EXPECT_TRUE(QxLightFigure::showInformation({&a, &b, &c}, parent, &dialogs));
    EXPECT_EQ(parent.getRecordCount(), 0u);
    EXPECT_EQ(dialogs.runs, 0);
    EXPECT_EQ(dialogs.title, u"複数の光源");
    // The total comes first, then a line for each kind that occurs, each ending in a carriage
    // return and line feed. Kinds without lights get no line.
    EXPECT_EQ(dialogs.message, u"3個の光源\r\n1個の平行光源\r\n2個の点光源\r\n");

    QxLightFigure d({0, 0, 0}, 0, 1, kLightArea);
    QxLightFigure e({0, 0, 0}, 0, 1, kLightSpot);
    // The lines follow the order of the kinds and not of the list: area, spot and parallel go in,
    // while parallel, spot and area come out.
    EXPECT_EQ(QxLightFigure::makeSummaryText({&d, &e, &a}),
              u"3個の光源\r\n1個の平行光源\r\n1個のスポットライト\r\n1個の面光源\r\n");

    // A single light does open the dialog, and its record is added to the parent that the summary
    // left empty.
    EXPECT_TRUE(QxLightFigure::showInformation({&a}, parent, &dialogs));
    EXPECT_EQ(parent.getRecordCount(), 1u);
}
