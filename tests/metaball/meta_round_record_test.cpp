// The attribute record of a round metaball figure (cylinder, ellipsoid,
// torus) around an edit as its dialog applies it: undo and redo give back
// exactly the values, the material and the warp before and after, each time
// withdrawing the element from the field and adding it again.

#include "figures/core/QxUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "metaball/QxMetaCylinderUndoRecord.h"
#include "metaball/QxMetaEllipsoidUndoRecord.h"
#include "metaball/QxMetaTorusUndoRecord.h"
#include "metaball/QxMetaWarp.h"

#include "tests/metaball/meta_figure_test_document.h"
#include "tests/metaball/meta_round_kinds.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Twist and move are x, y, z triples written straight into the warp's arrays, and the size
// follows. The caller gets sole ownership, ready to hand on to a figure's setWarp.
std::unique_ptr<QxMetaWarp> makeWarp(std::array<float, 3> twist, std::array<float, 3> move,
                                     float sx, float sy, float sz) {
    auto warp = std::make_unique<QxMetaWarp>();
    warp->twist = twist;
    warp->move = move;
    warp->setSize(sx, sy, sz);
    return warp;
}

// An attribute edit as the dialog applies it to a suspended figure: the
// shape, then weight -2, softness 0.5, no warp, the material and the
// selection.
template <class Figure, class SetShape>
void editAsTheDialog(Figure& f, QxMaterial& material, SetShape setShape) {
    // The figure stays suspended from here to the last call, so the half-made states, such as the
    // new shape with the old weight, fall inside that span.
    f.setSuspended(true);
    setShape(f);
    f.getElement()->setWeight(-2);
    f.getElement()->setSoftness(0.5);
    // The figure gives up its warp here, so undo can bring the old values back only from what the
    // record has kept.
    f.setWarp(nullptr);
    f.setMaterial(&material);
    f.select(true);
    f.setSuspended(false);
}

// The typed test reaches a figure type only through these static members, so a further kind has to
// supply the same six names. The cylinder starts with a warp that moves by 0.5 along x and does
// not twist.
struct MetaCylinderKind {
    static constexpr const char16_t* recordName = u"円柱メタボールの属性の変更";
    static auto make() {
        auto figure = makeMetaCylinderFigure();
        figure->setWarp(makeWarp({0.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, 5.0f, 5.0f, 7.0f));
        return figure;
    }
    static std::unique_ptr<QxUndoRecord> record(QxMetaCylinderFigure& f) {
        return std::make_unique<QxMetaCylinderUndoRecord>(f);
    }
    // Unlike the other two kinds, this edit is bracketed by the surface calculation lock, and the
    // selection comes after the unlock. The figure starts with both caps, so of the two cap flags
    // just the first one changes.
    static void edit(QxMetaCylinderFigure& f, QxMaterial& material) {
        f.lockSurfaceCalculation();
        f.setShapeParameters(Qx3DPoint(5, 5, 5), 4.0, 6.0, 0.5, 0.0, 45.0, 0.0);
        f.getElement()->setCaps(false, true);
        f.getElement()->setWeight(-1.0);
        f.setWarp(nullptr);
        f.setMaterial(&material);
        f.unlockSurfaceCalculation();
        f.select(true);
    }
    static std::vector<double> stateOf(const QxMetaCylinderFigure& f) {
        return metaCylinderStateOf(f);
    }
    // Only the warp pointer is compared, because metaCylinderStateOf already lists the radius,
    // height and corner of the figure and of the element side by side.
    static void expectElementMatchesFigure(const QxMetaCylinderFigure& f) {
        EXPECT_EQ(f.getElement()->getWarp(), f.getWarp());
    }
};

// The starting radii 1, 2, 3 are also the warp's size, and the twist of 30 is the value stateOf
// watches.
struct MetaEllipsoidKind {
    static constexpr const char16_t* recordName = u"楕球メタボールの属性の変更";
    static auto make() {
        auto figure = makeMetaEllipsoidFigure(1, 2, 3, 5, 6, 7, Qx3DPoint(1, 2, 3));
        figure->setWarp(makeWarp({0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, 2.0f, 3.0f));
        return figure;
    }
    static std::unique_ptr<QxUndoRecord> record(QxMetaEllipsoidFigure& f) {
        return std::make_unique<QxMetaEllipsoidUndoRecord>(f);
    }
    static void edit(QxMetaEllipsoidFigure& f, QxMaterial& material) {
        editAsTheDialog(f, material, [](QxMetaEllipsoidFigure& e) {
            const double radii[3] = {4, 5, 6};
            const double exponents[3] = {12, 2, 7};
            e.setShapeParameters(radii, exponents, 0, 0, 45, Qx3DPoint(-1, 0, 0));
        });
    }
    // The shape is read from the element, and expectElementMatchesFigure then ties the figure to
    // it. The value -1 stands for no warp: the twist entry is 30 before the edit and -1 after it.
    static std::vector<double> stateOf(const QxMetaEllipsoidFigure& f) {
        const QxMetaEllipsoidElement& e = *f.getElement();
        return {e.getRadius(0),
                e.getRadius(1),
                e.getRadius(2),
                double(e.getExponent(0)),
                double(e.getExponent(1)),
                double(e.getExponent(2)),
                e.getAngleX(),
                e.getAngleY(),
                e.getAngleZ(),
                e.getCentrePoint().x,
                e.getCentrePoint().z,
                e.getWeight(),
                e.getSoftness(),
                f.getWarp() ? f.getWarp()->twist[2] : -1.0,
                f.isSelected() ? 1.0 : 0.0};
    }
    static void expectElementMatchesFigure(const QxMetaEllipsoidFigure& f) {
        expectMetaEllipsoidElementMatchesFigure(f);
    }
};

// The edit doubles both radii, from 3 and 1 to 6 and 2, and drops a warp of size 6, 6, 2 with a
// twist of 30.
struct MetaTorusKind {
    static constexpr const char16_t* recordName = u"トーラスメタボールの属性の変更";
    static auto make() {
        auto figure = makeMetaTorusFigure(3, 1, 5, 6, 7, Qx3DPoint(1, 2, 3));
        figure->setWarp(makeWarp({0.0f, 0.0f, 30.0f}, {0.0f, 0.0f, 0.0f}, 6.0f, 6.0f, 2.0f));
        return figure;
    }
    static std::unique_ptr<QxUndoRecord> record(QxMetaTorusFigure& f) {
        return std::make_unique<QxMetaTorusUndoRecord>(f);
    }
    static void edit(QxMetaTorusFigure& f, QxMaterial& material) {
        editAsTheDialog(f, material, [](QxMetaTorusFigure& t) {
            t.setShapeParameters(6, 2, 0, 0, 45, Qx3DPoint(-1, 0, 0));
        });
    }
    // Both warp entries fall back to -1 without a warp, so they go from 6 and 30 to -1 and -1 with
    // the edit.
    static std::vector<double> stateOf(const QxMetaTorusFigure& f) {
        const QxMetaTorusElement& e = *f.getElement();
        return {e.getOuterRadius(),
                e.getInnerRadius(),
                e.getAngleX(),
                e.getAngleY(),
                e.getAngleZ(),
                e.getCentrePoint().x,
                e.getCentrePoint().y,
                e.getCentrePoint().z,
                e.getWeight(),
                e.getSoftness(),
                f.getWarp() ? f.getWarp()->size[0] : -1.0,
                f.getWarp() ? f.getWarp()->twist[2] : -1.0,
                f.isSelected() ? 1.0 : 0.0};
    }
    static void expectElementMatchesFigure(const QxMetaTorusFigure& f) {
        expectMetaTorusElementMatchesFigure(f);
    }
};

template <class Kind> class MetaRoundRecordTest : public MetaDocumentTest<> {};

using MetaRoundKinds = ::testing::Types<MetaCylinderKind, MetaEllipsoidKind, MetaTorusKind>;
TYPED_TEST_SUITE(MetaRoundRecordTest, MetaRoundKinds);

// The two states are taken from the live figure, one before and one after the edit, and later
// compared exactly, with no tolerance. Members of the fixture need "this->" because its base
// depends on the type parameter.
TYPED_TEST(MetaRoundRecordTest, UndoRestoresEverythingAndRedoReturns) {
    using Kind = TypeParam;
    // Both materials are declared before the figure and the record, so they are destroyed after
    // them and the material pointer stays valid throughout.
    QxMaterial red{u"red"};
    QxMaterial blue{u"blue"};
    auto figure = Kind::make();
    figure->setMaterial(&red);
    figure->addToMetaSurface(&this->doc);
    const std::vector<double> before = Kind::stateOf(*figure);

    // The record must be made before the edit, since it is given the figure here and has no other
    // source for the old values.
    std::unique_ptr<QxUndoRecord> record = Kind::record(*figure);
    std::u16string name;
    record->getName(name);
    EXPECT_EQ(name, Kind::recordName);
    Kind::edit(*figure, blue);
    const std::vector<double> after = Kind::stateOf(*figure);
    // If the edit changed nothing, the comparisons after undo would pass even for an undo that
    // does nothing.
    ASSERT_NE(after, before);

    // The second round starts from the state redo left, so it fails if a record can give its
    // values or its warp back only once.
    for (int round = 0; round < 2; ++round) {
        this->doc.clearLog();
        ASSERT_TRUE(record->undo());
        EXPECT_EQ(Kind::stateOf(*figure), before) << round;
        EXPECT_EQ(figure->getMaterial(), &red);
        // The log was cleared just before undo, so it holds undo's own calls: 0 withdraws the
        // element and 1 adds it. The order matters, as the element has to leave the field with its
        // old shape.
        EXPECT_EQ(this->doc.modes, (std::vector<int>{0, 1}));
        Kind::expectElementMatchesFigure(*figure);
        ASSERT_TRUE(record->redo());
        EXPECT_EQ(Kind::stateOf(*figure), after) << round;
        EXPECT_EQ(figure->getMaterial(), &blue);
        EXPECT_EQ(this->doc.elementsInField(), 1);
    }
    // The fixture's document outlives this local figure, so the element is withdrawn while both
    // still exist.
    figure->removeFromMetaSurface(&this->doc);
}

} // namespace
