// The attribute record a transform of a block metaball figure (box, cone,
// pyramid) leaves: undo and redo give back exactly the values before and
// after, each time withdrawing the element from the field and adding it again.

#include "figures/core/QxUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxTransforms.h"

#include "tests/metaball/meta_block_kinds.h"
#include "tests/metaball/meta_figure_test_document.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the typed test needs to know about one kind. The test reads these members by name, so each
// kind struct must offer the same set.
struct MetaBoxKind {
    static constexpr const char16_t* recordName = u"直方体メタボールの属性の変更";
    static constexpr std::array<float, 3> warpSize{3.0f, 5.0f, 7.0f};
    static constexpr bool selected = false;
    // Turned 30 degrees about z, so the uneven scale below does not run along the box's own axes.
    static auto make() { return makeMetaBoxFigure(1.0, 30.0); }
    static std::vector<double> stateOf(const QxMetaBoxFigure& f) { return metaBoxStateOf(f); }
};

struct MetaConeKind {
    static constexpr const char16_t* recordName = u"円錐メタボールの属性の変更";
    static constexpr std::array<float, 3> warpSize{3.0f, 3.0f, 9.0f};
    static constexpr bool selected = false;
    // The default already turns the cone 10 degrees about x and 30 about z.
    static auto make() { return makeMetaConeFigure(); }
    static std::vector<double> stateOf(const QxMetaConeFigure& f) { return metaConeStateOf(f); }
};

struct MetaPyramidKind {
    static constexpr const char16_t* recordName = u"四角錐メタボールの属性の変更";
    static constexpr std::array<float, 3> warpSize{3.0f, 2.0f, 5.0f};
    // The one kind that is transformed while selected.
    static constexpr bool selected = true;
    static auto make() { return makeMetaPyramidFigure(30.0); }
    static std::vector<double> stateOf(const QxMetaPyramidFigure& f) {
        return metaPyramidStateOf(f);
    }
};

template <class Kind> class MetaBlockRecordTest : public MetaDocumentTest<> {};

using MetaBlockKinds = ::testing::Types<MetaBoxKind, MetaConeKind, MetaPyramidKind>;
TYPED_TEST_SUITE(MetaBlockRecordTest, MetaBlockKinds);

TYPED_TEST(MetaBlockRecordTest, TransformWithUndoRoundTripsExactly) {
    using Kind = TypeParam;
    auto figure = Kind::make();
    auto warp = std::make_unique<QxMetaWarp>();
    warp->move = {0.5f, 0.0f, 0.0f};
    warp->setSize(Kind::warpSize[0], Kind::warpSize[1], Kind::warpSize[2]);
    figure->setWarp(std::move(warp));
    // Weight and softness leave their default of 1 before the snapshot is taken.
    figure->getElement()->setWeight(2.0);
    figure->getElement()->setSoftness(0.7);
    if (Kind::selected)
        figure->select(true);
    figure->addToMetaSurface(&this->doc);
    const std::vector<double> before = Kind::stateOf(*figure);

    Qx3DTMatrix m;
    makeScaleMatrix(m, 2.0, 1.5, 1.0);
    // The scale about the origin and the move together take the centre (1, 2, 3) to (2 * 1 + 5,
    // 1.5 * 2, 3) = (7, 3, 3).
    m(0, 3) = 5.0;
    std::unique_ptr<QxUndoRecord> record(figure->transformWithUndo(m));
    ASSERT_NE(record, nullptr);
    std::u16string name;
    record->getName(name);
    EXPECT_EQ(name, Kind::recordName);
    const std::vector<double> after = Kind::stateOf(*figure);
    // Had the transform changed nothing, the comparisons below would pass without proving
    // anything.
    ASSERT_NE(after, before);
    EXPECT_EQ(figure->getElement()->getWarp(), figure->getWarp());

    // The second round shows that the record still holds both sets of values after being used once
    // in each direction.
    for (int round = 0; round < 2; ++round) {
        this->doc.clearLog();
        EXPECT_TRUE(record->undo());
        EXPECT_EQ(Kind::stateOf(*figure), before) << round;
        // Checked before redo, which adds its own calls to the log: the element is withdrawn (0)
        // first and then added (1).
        EXPECT_EQ(this->doc.modes, (std::vector<int>{0, 1}));
        EXPECT_TRUE(record->redo());
        EXPECT_EQ(Kind::stateOf(*figure), after) << round;
        EXPECT_EQ(this->doc.elementsInField(), 1);
        EXPECT_EQ(figure->getElement()->getWarp(), figure->getWarp());
    }
    EXPECT_FALSE(figure->isSuspended());
}

} // namespace
