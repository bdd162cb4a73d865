// Default curves of material and effect parameters, an effect whose plug-in
// entries read and write a block of doubles, and the undo record of a
// parameter's curves and display ranges.

#include "figures/groups/QxAnimationCurve.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialUndoRecords.h"
#include "nurbs/QxBSplineCurve.h"
#include "tests/figures/figure_test_support.h"
#include "tests/figures/material_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The plug-in's block: parameter 0 (scalar) at double 0, parameter 1
// (colour) at doubles 1..3.
std::uint8_t animRecordPluginGet(double* out, std::int32_t index, const void* data,
                                 std::int32_t size) {
    // The whole block of four doubles, 32 bytes, must be there even when one value is wanted. On
    // failure the output stays untouched and 0 is returned.
    if (data == nullptr || size < static_cast<std::int32_t>(4 * sizeof(double))) {
        return 0;
    }
    double block[4];
    // The block arrives as untyped bytes; copying it out makes no demand on its alignment.
    std::memcpy(block, data, sizeof block);
    if (index == 0) {
        out[0] = block[0];
        return 1;
    }
    if (index == 1) {
        out[0] = block[1];
        out[1] = block[2];
        out[2] = block[3];
        return 1;
    }
    // An index other than 0 or 1 is reported as a failure, which lets callers notice a parameter
    // that the plug-in lacks.
    return 0;
}

// The counterpart of the getter, with the same layout and the same size check. Pointer and size
// come by address, but the block is changed in place and neither of them is replaced.
std::uint8_t animRecordPluginSet(const double* values, std::int32_t index, void** data,
                                 std::int32_t* size) {
    if (*data == nullptr || *size < static_cast<std::int32_t>(4 * sizeof(double))) {
        return 0;
    }
    auto* block = static_cast<double*>(*data);
    if (index == 0) {
        block[0] = values[0];
        return 1;
    }
    if (index == 1) {
        block[1] = values[0];
        block[2] = values[1];
        block[3] = values[2];
        return 1;
    }
    return 0;
}

// Builds an effect with a scalar ranging from 1 to 4 and a colour ranging from 0 to 1. Each
// declaration gives the colour flag, the maximum, the minimum and the name, in that order.
std::unique_ptr<QxFunctionalMaterial> animRecordBinding(double scalar, double r, double g,
                                                        double b) {
    auto binding = std::make_unique<QxFunctionalMaterial>(std::vector<QxEffectParameterDeclaration>{
        {false, 4.0f, 1.0f, u"強さ"}, {true, 1.0f, 0.0f, u"色"}});
    const double block[4] = {scalar, r, g, b};
    // The size is given in bytes, 4 * 8 = 32, which is just what both entry points require.
    binding->setParameterBlock(block, static_cast<int>(sizeof block));
    // The entry points are stored under one general function type. A function pointer may be
    // called only through its real type, so the signatures above must match exactly what the
    // caller casts back to.
    binding->getAnimationParameterValues =
        reinterpret_cast<QxPluginEntryPoint>(&animRecordPluginGet);
    binding->setAnimationParameterValues =
        reinterpret_cast<QxPluginEntryPoint>(&animRecordPluginSet);
    return binding;
}

// A flat curve is one cubic piece with control points at the times 0, 1/3, 2/3 and 1, all at the
// same height. The assertions here end the helper and not the calling test, which runs on after a
// failure.
void animRecordExpectFlat(const QxBSplineCurve& curve, double value) {
    ASSERT_EQ(curve.getDegree(), 3);
    EXPECT_EQ(curve.getKnotVector(), (std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1}));
    const auto& points = curve.getControlPoints();
    ASSERT_EQ(points.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(points[k].x, k / 3.0);
        EXPECT_DOUBLE_EQ(points[k].y, value);
        EXPECT_DOUBLE_EQ(points[k].z, 1.0);
    }
}

std::unique_ptr<QxBSplineCurve> animRecordFlat(double value) {
    auto curve = std::make_unique<QxBSplineCurve>();
    makeConstantAnimationCurve(*curve, value);
    return curve;
}

// Stands in for the animation window and notes which materials it was told to mark and how often
// it was repainted, so that the tests can count the notices of undo and redo.
class AnimRecordMarksWindow : public QxAnimationWindowServices {
public:
    void syncToAnimationPosition() override {}
    void updateGroupItemMark(QxGroupNode*) override {}
    void updateMaterialItemMarks(QxMaterial* material) override { marked.push_back(material); }
    void repaintIfVisible() override { ++repaints; }
    std::vector<QxMaterial*> marked;
    int repaints = 0;
};

class MaterialAnimationRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Materials reach the document through this global pointer, so it has to be set before a
        // test touches one.
        QxMaterial::setActiveDocument(&document);
        // The records are given the view manager and find the window through it.
        views.animationWindow = &window;
    }
    // Cleared after each test, because the document is a member of the fixture and dies with it.
    void TearDown() override { QxMaterial::setActiveDocument(nullptr); }

    CoreTestDocument document;
    MaterialTestViewManager views;
    AnimRecordMarksWindow window;
};

TEST_F(MaterialAnimationRecordTest, DefaultCurvesHoldTheCurrentValue) {
    QxMaterial m;
    const double diffuse[3] = {0.2, 0.4, 0.6};
    ASSERT_TRUE(setMaterialAnimationParameterValue(materialDiffuse, m, diffuse));
    double read[3] = {};
    // The curves are compared with the value read back and not with the input: a colour is kept as
    // bytes, so what was stored may differ slightly from what was given.
    ASSERT_TRUE(getMaterialAnimationParameterValue(materialDiffuse, m, read));
    for (int c = 0; c < 3; ++c) {
        QxBSplineCurve curve;
        ASSERT_TRUE(m.makeDefaultParameterAnimationCurve(materialDiffuse, curve, c));
        animRecordExpectFlat(curve, read[c]);
    }
    QxBSplineCurve curve;
    ASSERT_TRUE(m.makeDefaultParameterAnimationCurve(9, curve, 0));
    animRecordExpectFlat(curve, 1.0); // refractive index of a new material
    // Bad parameter or component.
    EXPECT_FALSE(m.makeDefaultParameterAnimationCurve(12, curve, 0));
    // Parameter 9 is a scalar, so component 0 is its last; parameter 2 is a colour, so 3 is one
    // too many. Negative indices are refused as well.
    EXPECT_FALSE(m.makeDefaultParameterAnimationCurve(-1, curve, 0));
    EXPECT_FALSE(m.makeDefaultParameterAnimationCurve(9, curve, 1));
    EXPECT_FALSE(m.makeDefaultParameterAnimationCurve(2, curve, 3));
}

TEST_F(MaterialAnimationRecordTest, EffectValuesGoThroughThePluginAndAnimate) {
    QxMaterial m;
    m.addEffect(animRecordBinding(2.5, 0.25, 0.5, 0.75));
    double values[3] = {};
    // The argument order differs between methods: reading and writing values takes the effect
    // first and the parameter last, while the curve methods take the parameter before the effect.
    ASSERT_TRUE(m.getEffectParameterValues(0, values, 1));
    EXPECT_DOUBLE_EQ(values[1], 0.5);

    QxBSplineCurve curve;
    ASSERT_TRUE(m.makeDefaultEffectParameterAnimationCurve(0, 0, curve, 0));
    animRecordExpectFlat(curve, 2.5);
    // Component 2 of the colour is the last double of the plug-in's block, 0.75.
    ASSERT_TRUE(m.makeDefaultEffectParameterAnimationCurve(1, 0, curve, 2));
    animRecordExpectFlat(curve, 0.75);
    // In turn: a second component of a scalar, a parameter past the last and an effect past the
    // last.
    EXPECT_FALSE(m.makeDefaultEffectParameterAnimationCurve(0, 0, curve, 1));
    EXPECT_FALSE(m.makeDefaultEffectParameterAnimationCurve(2, 0, curve, 0));
    EXPECT_FALSE(m.makeDefaultEffectParameterAnimationCurve(0, 1, curve, 0));

    // Animate the scalar, then write 6 at 0.5: the plug-in takes it, the
    // curve gets a key there and the range (1 .. 4) widens to 6.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    curves.push_back(animRecordFlat(2.5));
    // The maxima come before the minima. A scalar needs one curve and one entry in each list.
    ASSERT_TRUE(m.setEffectParameterAnimationCurves(0, 0, std::move(curves), {4.0f}, {1.0f}));
    // The key written by the setter goes to the document's position, so this must be set first.
    document.position = 0.5f;
    const double six[3] = {6.0, 0.0, 0.0};
    EXPECT_TRUE(m.setEffectParameterValue(0, six, 0));
    ASSERT_TRUE(m.getEffectParameterValues(0, values, 0));
    EXPECT_DOUBLE_EQ(values[0], 6.0);
    const QxBSplineCurve* animated = nullptr;
    float max = 0.0f;
    float min = 0.0f;
    ASSERT_TRUE(m.getEffectParameterAnimationCurve(0, 0, 0, animated, max, min));
    ASSERT_NE(animated, nullptr);
    Qx2DVector point;
    ASSERT_TRUE(getValueAtTime(*animated, 0.5f, point));
    EXPECT_NEAR(point.y, 6.0, 1e-6);
    // The new maximum has to cover 6 but need not equal it; the minimum is not touched because 6
    // lies above it.
    EXPECT_GE(max, 6.0f);
    EXPECT_FLOAT_EQ(min, 1.0f);

    // Applying time 0 gives the plug-in the curve's value there.
    m.setAnimationPosition(0.0f);
    ASSERT_TRUE(m.getEffectParameterValues(0, values, 0));
    // The key at 0.5 leaves the start of the curve at 2.5. The looser tolerance leaves room for
    // the curve being read a hair inside its end.
    EXPECT_NEAR(values[0], 2.5, 1e-4);
}

TEST_F(MaterialAnimationRecordTest, BuiltInRecordSwapsCurvesAndRanges) {
    QxMaterial m;
    const QxBSplineCurve* curve = nullptr;
    float max = 0.0f;
    float min = 0.0f;
    // The record takes the state at its construction, so it has to be made before the change. The
    // parameter has no curves yet, which the record keeps as three null entries.
    QxMaterialAnimationUndoRecord record(&views, &m, materialSpecular);
    EXPECT_TRUE(record.builtIn);
    EXPECT_EQ(record.componentCount, 3);
    ASSERT_EQ(record.curves.size(), 3u);
    EXPECT_EQ(record.curves[0], nullptr);

    // The change after the record: three curves, range −1 .. 2.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    for (int c = 0; c < 3; ++c) {
        // Heights of 0.1, 0.2 and 0.3 tell the components apart; the redo below looks for 0.2 in
        // component 1.
        curves.push_back(animRecordFlat(0.1 * (c + 1)));
    }
    ASSERT_TRUE(m.setParameterAnimationCurves(std::move(curves), {2, 2, 2}, {-1, -1, -1},
                                              materialSpecular));

    ASSERT_TRUE(record.undo());
    EXPECT_FALSE(m.isParameterAnimated(materialSpecular));
    // For a built-in parameter without curves the getter returns false but still fills in the
    // range, here back at 0 to 1.
    EXPECT_FALSE(m.getParameterAnimationCurve(1, materialSpecular, curve, max, min));
    EXPECT_FLOAT_EQ(max, 1.0f);
    EXPECT_FLOAT_EQ(min, 0.0f);
    // One undo marks the material once and repaints once.
    ASSERT_EQ(window.marked.size(), 1u);
    EXPECT_EQ(window.marked[0], &m);
    EXPECT_EQ(window.repaints, 1);

    // Undo put the replaced curves into the record, so redo can swap them back together with their
    // range.
    ASSERT_TRUE(record.redo());
    ASSERT_TRUE(m.getParameterAnimationCurve(1, materialSpecular, curve, max, min));
    animRecordExpectFlat(*curve, 0.2);
    EXPECT_FLOAT_EQ(max, 2.0f);
    EXPECT_FLOAT_EQ(min, -1.0f);
    EXPECT_EQ(window.marked.size(), 2u);

    // Component counts by index, as the record knows them.
    for (auto [index, count] : std::vector<std::pair<int, int>>{
             {0, 3}, {3, 1}, {7, 3}, {11, 1}, {12, 3}, {14, 1}, {15, 0}}) {
        // The probe is neither undone nor redone, so it can do without a view manager. An index
        // that the record does not know, such as 15, gives a count of 0.
        QxMaterialAnimationUndoRecord probe(nullptr, &m, index);
        EXPECT_EQ(probe.componentCount, count) << index;
    }
}

TEST_F(MaterialAnimationRecordTest, EffectRecordSwapsCurvesAndRanges) {
    QxMaterial m;
    m.addEffect(animRecordBinding(2.5, 0.25, 0.5, 0.75));
    // This constructor takes the effect and then the parameter: effect 0, parameter 1, the colour.
    QxMaterialAnimationUndoRecord record(&m, 0, 1, &views);
    EXPECT_FALSE(record.builtIn);
    EXPECT_EQ(record.componentCount, 3);

    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    for (int c = 0; c < 3; ++c) {
        curves.push_back(animRecordFlat(0.5));
    }
    ASSERT_TRUE(
        m.setEffectParameterAnimationCurves(1, 0, std::move(curves), {3, 3, 3}, {-2, -2, -2}));
    ASSERT_TRUE(record.undo());
    const QxBSplineCurve* curve = nullptr;
    float max = 0.0f;
    float min = 0.0f;
    // Unlike the built-in getter, this one returns true for a parameter without curves and hands
    // out a null curve with the declared range.
    ASSERT_TRUE(m.getEffectParameterAnimationCurve(1, 2, 0, curve, max, min));
    EXPECT_EQ(curve, nullptr);
    EXPECT_FLOAT_EQ(max, 1.0f);
    EXPECT_FLOAT_EQ(min, 0.0f);
    // The curves just undone were the material's only ones, so it no longer counts as animated.
    EXPECT_FALSE(m.hasAnimation());
    EXPECT_EQ(window.marked.size(), 1u);

    ASSERT_TRUE(record.redo());
    ASSERT_TRUE(m.getEffectParameterAnimationCurve(1, 2, 0, curve, max, min));
    ASSERT_NE(curve, nullptr);
    EXPECT_FLOAT_EQ(max, 3.0f);
    EXPECT_FLOAT_EQ(min, -2.0f);
    EXPECT_TRUE(m.hasAnimation());

    // A record of a parameter the effect lacks holds nothing.
    QxMaterialAnimationUndoRecord none(&m, 0, 5, &views);
    EXPECT_EQ(none.componentCount, 0);
}

} // namespace
