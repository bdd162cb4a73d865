/*
 * Checks how QxMaterial keeps plain values, animation curves, value ranges, effects and extra data
 * in step. The animation tests attach constant curves with materialAnimate, move
 * document.position, call a setter and read the result back with curveValue. The setter takes its
 * key position from the active document, which is static state, so the fixture registers its own
 * document before the test body and removes it afterwards. A changed value enters an animated
 * parameter as a key at that position unless recordKeys is off. Ambient and diffuse are a special
 * pair: while they are linked, setting one also changes the other.
 */
#include "figures/materials/QxMaterial.h"

#include "figures/groups/QxAnimationCurve.h"
#include "nurbs/QxBSplineCurve.h"
#include "tests/figures/material_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Colours hold red in the low byte and blue in the third, so component 0 of a colour parameter is
// red and 0x0000FF gives components 1, 0, 0.
constexpr std::uint32_t red = 0x0000FF;
constexpr std::uint32_t blue = 0xFF0000;
constexpr std::uint32_t white = 0xFFFFFF;

// Reads a curve in two steps: evaluateAnimationCurve finds the curve parameter u for the time,
// then getPosition2D turns u into a point whose y is the animated value. A null curve takes the
// failure path and is not dereferenced.
double curveValue(const QxBSplineCurve* curve, float time) {
    double u = 0.0;
    Qx2DVector p;
    if (!curve || !evaluateAnimationCurve(*curve, u, time) || !curve->getPosition2D(u, p)) {
        // ADD_FAILURE does not end the test, so a value far from the expected ones is returned and
        // the caller's comparison fails too.
        ADD_FAILURE() << "curve not evaluable at " << time;
        return -999.0;
    }
    return p.y;
}

// Gives parameter i constant curves at the given values per component.
void materialAnimate(QxMaterial& m, int index, std::vector<double> values) {
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    for (double v : values) {
        curves.push_back(std::make_unique<QxBSplineCurve>());
        makeConstantAnimationCurve(*curves.back(), v);
    }
    // The defaults come back as max first, then min, the same order setParameterAnimationCurves
    // expects. The components all receive the same pair.
    float max = 0.0f;
    float min = 0.0f;
    getMaterialDefaultParameterRange(index, max, min);
    std::vector<float> maxima(values.size(), max);
    std::vector<float> minima(values.size(), min);
    // ASSERT_TRUE in a helper returns from the helper only. The test that called it is marked as
    // failed but goes on running.
    ASSERT_TRUE(m.setParameterAnimationCurves(std::move(curves), maxima, minima, index));
}

// Keys go to the position of the document made active for the test.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override { QxMaterial::setActiveDocument(&document); }
    // The document is a member of the fixture and dies with it, so the static pointer must not
    // outlive the test. Materials local to a test body are already destroyed when this runs.
    void TearDown() override { QxMaterial::setActiveDocument(nullptr); }
    MaterialTestDocument document;
};

// Reads a material that nothing has set, then walks the twelve animatable parameters, 0 to 11, for
// their component count and default range.
TEST_F(MaterialTest, NewMaterialHasTheDocumentedDefaults) {
    const QxMaterial m(u"mat");
    EXPECT_EQ(m.name, u"mat");
    EXPECT_EQ(m.getAmbient(), 0u);
    EXPECT_EQ(m.getDiffuse(), 0u);
    EXPECT_EQ(m.getSpecular(), 0u);
    EXPECT_EQ(m.getEmission(), 0u);
    EXPECT_EQ(m.getShininess(), 0.0f);
    EXPECT_EQ(m.getOpacity(), 1.0f);
    EXPECT_EQ(m.getReflectionColor(), white);
    EXPECT_EQ(m.getReflection(), 0.0);
    EXPECT_EQ(m.getRefraction(), 1.0);
    EXPECT_EQ(m.getEmissionPower(), 1.0);
    EXPECT_EQ(m.getRoughness(), 0.0);
    EXPECT_TRUE(m.getShadowing());
    EXPECT_FALSE(m.isAmbientSeparate());
    EXPECT_EQ(m.getPreviewRadius(), 10.0f);
    EXPECT_EQ(m.getPreviewBackground(), 0);
    EXPECT_TRUE(m.recordKeys);
    EXPECT_FALSE(m.noOutline);
    EXPECT_EQ(m.getEffectCount(), 0);
    EXPECT_EQ(m.extraData, nullptr);

    struct RangeCase {
        int index;
        int dimension;
        float max;
        float min;
    };
    // The columns are index, dimension, max and min. Entry {9, 1, 5, 1} is a scalar running from 1
    // to 5, the one range here that does not start at 0.
    const RangeCase ranges[] = {{0, 3, 1, 0}, {1, 3, 1, 0}, {2, 3, 1, 0},  {3, 1, 100, 0},
                                {4, 3, 1, 0}, {5, 1, 2, 0}, {6, 1, 1, 0},  {7, 3, 1, 0},
                                {8, 1, 1, 0}, {9, 1, 5, 1}, {10, 1, 1, 0}, {11, 1, 1, 0}};
    for (const RangeCase& r : ranges) {
        SCOPED_TRACE(r.index);
        EXPECT_FALSE(m.isParameterAnimated(r.index));
        EXPECT_EQ(getMaterialAnimationParameterDimension(r.index), r.dimension);
        for (int c = 0; c < r.dimension; ++c) {
            // A non-null start value shows that the call itself writes null for a parameter
            // without curves. The -1 in max and min does the same for the range, which is filled
            // in although the call returns false.
            const QxBSplineCurve* curve = reinterpret_cast<const QxBSplineCurve*>(1);
            float max = -1.0f;
            float min = -1.0f;
            EXPECT_FALSE(m.getParameterAnimationCurve(c, r.index, curve, max, min));
            EXPECT_EQ(curve, nullptr);
            EXPECT_EQ(max, r.max);
            EXPECT_EQ(min, r.min);
        }
    }
    // 12 is one past the last parameter and -1 lies before the first. Both give dimension 0, so a
    // loop over the components does nothing.
    EXPECT_EQ(getMaterialAnimationParameterDimension(12), 0);
    EXPECT_EQ(getMaterialAnimationParameterDimension(-1), 0);
    EXPECT_EQ(getMaterialAnimationParameterName(11), u"影");
    EXPECT_EQ(getMaterialAnimationParameterName(0), u"環境色");
}

TEST_F(MaterialTest, SetDefaultValuesGivesTheDefaultLook) {
    QxMaterial m(u"デフォルト");
    // Separated first, so that the last check proves setDefaultValues links the two colours again
    // instead of merely leaving the initial state alone.
    m.setSeparateAmbient(true);
    m.setDefaultValues();
    EXPECT_EQ(m.getAmbient(), white);
    EXPECT_EQ(m.getDiffuse(), white);
    EXPECT_EQ(m.getSpecular(), white);
    EXPECT_EQ(m.getShininess(), 40.0f);
    EXPECT_FALSE(m.isAmbientSeparate());
}

// A new material starts out linked, which is why the first half needs no setup.
TEST_F(MaterialTest, AmbientAndDiffuseFollowEachOtherOnlyWhileLinked) {
    QxMaterial linked;
    linked.setAmbient(red);
    EXPECT_EQ(linked.getDiffuse(), red);
    linked.setDiffuse(blue);
    EXPECT_EQ(linked.getAmbient(), blue);

    QxMaterial separate;
    separate.setSeparateAmbient(true);
    separate.setAmbient(red);
    EXPECT_EQ(separate.getDiffuse(), 0u);
    separate.setDiffuse(blue);
    EXPECT_EQ(separate.getAmbient(), red);
    // Re-linking copies diffuse into ambient.
    separate.setSeparateAmbient(false);
    // Ambient is red and diffuse blue at this point. Ambient ends up blue, so diffuse is the
    // source of the copy and the earlier ambient colour is lost.
    separate.linkAmbientDiffuse(false);
    EXPECT_EQ(separate.getAmbient(), blue);
}

TEST_F(MaterialTest, LinkCopiesOrDropsCurves) {
    // Ambient animated: setting it copies its (keyed) curves into diffuse.
    QxMaterial m;
    materialAnimate(m, materialAmbient, {0, 0, 0});
    // Red gives component 0 the value 1.0, so both parameters should carry a key of 1.0 at 0.5 on
    // curves that were constant 0.
    document.position = 0.5f;
    m.setAmbient(red);
    ASSERT_TRUE(m.isParameterAnimated(materialDiffuse));
    EXPECT_NEAR(curveValue(m.getParameterCurve(materialAmbient, 0), 0.5f), 1.0, 1e-6);
    EXPECT_NEAR(curveValue(m.getParameterCurve(materialDiffuse, 0), 0.5f), 1.0, 1e-6);
    // Equal values are not enough: each parameter must have its own curve object, or a later key
    // in one would also change the other.
    EXPECT_NE(m.getParameterCurve(materialDiffuse, 0), m.getParameterCurve(materialAmbient, 0));

    // Only diffuse animated: setting ambient drops diffuse's curves.
    QxMaterial d;
    // The colours are separate while the curves are attached and linked again afterwards. This
    // sets up a linked pair in which diffuse has curves and ambient has none.
    d.setSeparateAmbient(true);
    materialAnimate(d, materialDiffuse, {0, 0, 0});
    d.setSeparateAmbient(false);
    ASSERT_TRUE(d.isParameterAnimated(materialDiffuse));
    d.setAmbient(red);
    // Ambient has no curves to hand over, so keeping those of diffuse would leave the linked pair
    // animated on one side only. Diffuse takes the plain value red instead.
    EXPECT_FALSE(d.isParameterAnimated(materialDiffuse));
    EXPECT_EQ(d.getDiffuse(), red);
}

// The curve starts as constant 0 and gets one key of 0.8 at 0.5. Both ends must stay at 0, which
// shows that the key is local and does not shift the whole curve.
TEST_F(MaterialTest, AnimatedReflectionKeyedAtCurrentPosition) {
    QxMaterial m;
    materialAnimate(m, materialReflection, {0.0});
    document.position = 0.5f;
    m.setReflection(0.8);
    const QxBSplineCurve* curve = m.getParameterCurve(materialReflection, 0);
    EXPECT_NEAR(curveValue(curve, 0.5f), 0.8, 1e-6);
    EXPECT_NEAR(curveValue(curve, 0.0f), 0.0, 1e-6);
    EXPECT_NEAR(curveValue(curve, 1.0f), 0.0, 1e-6);
}

// Shadowing is on or off, so its key must not blend with its neighbours the way a reflection key
// does. The value has to hold until just before the key and then jump.
TEST_F(MaterialTest, ShadowingKeyIsAStep) {
    QxMaterial m;
    materialAnimate(m, materialShadowing, {1.0});
    document.position = 0.5f;
    m.setShadowing(false);
    EXPECT_FALSE(m.getShadowing());
    const QxBSplineCurve* curve = m.getParameterCurve(materialShadowing, 0);
    struct StepCase {
        float time;
        double expected;
    };
    // With a key at 0.5, the time 0.4999 still reads 1 and 0.5 already reads 0. A linear blend
    // from 1 at time 0 would give about 0.4 at 0.3 and fail there.
    const StepCase cases[] = {{0.0f, 1.0}, {0.3f, 1.0}, {0.4999f, 1.0}, {0.5f, 0.0}};
    for (const StepCase& c : cases) {
        EXPECT_NEAR(curveValue(curve, c.time), c.expected, 1e-4) << c.time;
    }
    // Just after the step the shadow is still off.
    EXPECT_LT(curveValue(curve, 0.5001f), 0.5);

    // A second step later keeps the first one; shadows are on from 0.5 of the value.
    document.position = 0.8f;
    // The curve pointer was fetched before this call and is read again below, so adding a key has
    // to change the existing curve object and not replace it.
    m.setShadowing(true);
    const struct {
        float time;
        bool on;
    } after[] = {{0.3f, true},    {0.4999f, true}, {0.5f, false}, {0.6f, false},
                 {0.7999f, false}, {0.8f, true},    {0.9f, true}, {1.0f, true}};
    // The value is compared with the threshold 0.5 and not with exact numbers. The times on both
    // sides of 0.5 and 0.8 check that the steps sit at their keys, giving on, off and on again.
    for (const auto& c : after) {
        EXPECT_EQ(curveValue(curve, c.time) >= 0.5, c.on) << c.time;
    }
    EXPECT_NEAR(curveValue(curve, 0.8f), 1.0, 1e-4);
}

// Runs the same check on eight parameters: a setter called at 0.25 must put the converted value
// into the curve of its own parameter.
TEST_F(MaterialTest, ScalarAndColourKeysEnterTheirCurves) {
    // The curves start constant at the material's initial value, so only the
    // key at 0.25 changes them.
    struct Case {
        int index;
        double start; // every component
        // A lambda without captures converts to a plain function pointer, so the table can hold a
        // different setter for each row.
        void (*set)(QxMaterial&);
        double expected; // component 0 at 0.25
    };
    // Expected values are in curve units, which can differ from the setter's. Opacity 0.25 is
    // keyed as transparency 1 - 0.25 = 0.75, and the specular byte 0x80 as 128 / 255, about 0.502.
    // The reflection colour starts white, so setting green takes its red component from 1 to 0.
    const Case cases[] = {
        {materialShininess, 0.0, [](QxMaterial& m) { m.setShininess(20.0f); }, 20.0},
        {materialTransparency, 0.0, [](QxMaterial& m) { m.setOpacity(0.25f); }, 0.75},
        {materialEmissionPower, 1.0, [](QxMaterial& m) { m.setEmissionPower(1.5); }, 1.5},
        {materialRefraction, 1.0, [](QxMaterial& m) { m.setRefraction(1.33); }, 1.33},
        {materialRoughness, 0.0, [](QxMaterial& m) { m.setRoughness(0.4); }, 0.4},
        {materialSpecular, 0.0, [](QxMaterial& m) { m.setSpecular(0x000080); }, 128.0 / 255.0},
        {materialEmission, 0.0, [](QxMaterial& m) { m.setEmission(0x0000FF); }, 1.0},
        {materialReflectionColor, 1.0, [](QxMaterial& m) { m.setReflectionColor(0x00FF00); },
         0.0},
    };
    document.position = 0.25f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        QxMaterial m;
        const int dimension = getMaterialAnimationParameterDimension(c.index);
        // The parentheses matter: they ask for dimension copies of c.start, while braces would ask
        // for a list of two elements.
        materialAnimate(m, c.index, std::vector<double>(dimension, c.start));
        c.set(m);
        EXPECT_NEAR(curveValue(m.getParameterCurve(c.index, 0), 0.25f), c.expected, 1e-6);
        // Clamped evaluation stays 1e-7 short of the end key.
        EXPECT_NEAR(curveValue(m.getParameterCurve(c.index, 0), 1.0f), c.start, 1e-4);
        // Component 1 catches a key that writes the same value to every component or mixes up the
        // byte order.
        if (dimension == 3) {
            // Green of 0x00FF00 is 1, of the other colours 0.
            const double green = c.index == materialReflectionColor ? 1.0 : 0.0;
            EXPECT_NEAR(curveValue(m.getParameterCurve(c.index, 1), 0.25f), green, 1e-6);
        }
    }
}

// Covers the ways a setter call can leave a curve alone: a value that is equal, a value that is
// refused, and recording that is switched off.
TEST_F(MaterialTest, UnchangedValuesAndRefusedValuesWriteNothing) {
    QxMaterial m;
    materialAnimate(m, materialReflection, {0.3});
    // Brings the stored value to the curve's 0.3 while the position is still 0, so the next call
    // differs from it by 1e-12 only.
    m.setReflection(0.3);
    document.position = 0.5f;
    // The knot count serves as the measure for keys, and it is taken after the first call so that
    // only the next one is judged. Near 0.3 neighbouring floats lie about 3e-8 apart, so adding
    // 1e-12 gives the same float.
    const std::size_t knots = m.getParameterCurve(materialReflection, 0)->getKnotCount();
    // Below float precision: no change, no key.
    m.setReflection(0.3 + 1e-12);
    EXPECT_EQ(m.getParameterCurve(materialReflection, 0)->getKnotCount(), knots);

    materialAnimate(m, materialRoughness, {0.0});
    m.setRoughness(-1.0);
    EXPECT_EQ(m.getRoughness(), 0.0);
    // 8 is the knot count of the constant curve as materialAnimate left it, so the refused -1.0
    // added no key.
    EXPECT_EQ(m.getParameterCurve(materialRoughness, 0)->getKnotCount(), 8u);

    // The smallest accepted radius lies above 4e-5 and no higher than 5e-5. A refused radius
    // returns false and keeps the old 10, so the caller can tell that nothing changed.
    EXPECT_FALSE(m.setPreviewRadius(4e-5f));
    EXPECT_EQ(m.getPreviewRadius(), 10.0f);
    EXPECT_TRUE(m.setPreviewRadius(5e-5f));
    m.setPreviewBackground(7);
    // 7 is not refused but limited to 2, unlike a radius that is too small.
    EXPECT_EQ(m.getPreviewBackground(), 2);

    // With keys off the value changes and the curve does not.
    m.recordKeys = false;
    m.setReflection(0.9);
    EXPECT_EQ(m.getReflection(), 0.9);
    EXPECT_NEAR(curveValue(m.getParameterCurve(materialReflection, 0), 0.5f), 0.3, 1e-6);
}

// Fitting widens a parameter's range to the values its curves reach, with one shared range for the
// three components of a colour.
TEST_F(MaterialTest, FittingGivesColourComponentsOneGrowingRange) {
    QxMaterial m;
    m.setSeparateAmbient(true);
    // The default range is 0 to 1. The first curve pushes the maximum to 1.4 and the third the
    // minimum to -0.2, and the middle one takes both although its 0.5 already fits.
    materialAnimate(m, materialSpecular, {1.4, 0.5, -0.2});
    m.fitParameterAnimationRange(materialSpecular);
    for (int c = 0; c < 3; ++c) {
        float max = 0.0f;
        float min = 0.0f;
        m.getParameterRange(materialSpecular, c, max, min);
        EXPECT_FLOAT_EQ(max, 1.4f);
        EXPECT_FLOAT_EQ(min, -0.2f);
    }
    // Never narrows.
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    for (int c = 0; c < 3; ++c) {
        curves.push_back(std::make_unique<QxBSplineCurve>());
        makeConstantAnimationCurve(*curves.back(), 0.5);
    }
    // Constant 0.5 in all components would fit a far smaller range. The wide one is passed in with
    // the curves, maxima before minima, and must survive the fit.
    m.setParameterAnimationCurves(std::move(curves), {1.4f, 1.4f, 1.4f}, {-0.2f, -0.2f, -0.2f},
                                  materialSpecular);
    m.fitParameterAnimationRange(materialSpecular);
    float max = 0.0f;
    float min = 0.0f;
    m.getParameterRange(materialSpecular, 1, max, min);
    EXPECT_FLOAT_EQ(max, 1.4f);
    EXPECT_FLOAT_EQ(min, -0.2f);

    // Removing the curves resets the range to the default.
    m.setParameterAnimationCurves({}, {}, {}, materialSpecular);
    m.getParameterRange(materialSpecular, 2, max, min);
    EXPECT_EQ(max, 1.0f);
    EXPECT_EQ(min, 0.0f);
    // Refraction has a default range of 1 to 5, so this shows that the reset looks up the
    // parameter's own default and not a general 0 to 1.
    m.setParameterAnimationCurves({}, {}, {}, materialRefraction);
    m.getParameterRange(materialRefraction, 0, max, min);
    EXPECT_EQ(max, 5.0f);
    EXPECT_EQ(min, 1.0f);
    // 12 is no parameter, so the call reports failure even though there are no curves to store.
    EXPECT_FALSE(m.setParameterAnimationCurves({}, {}, {}, 12));
}

TEST_F(MaterialTest, ColourComponentToByte) {
    const struct {
        double value;
        int byte;
    } cases[] = {{1.0, 255}, {0.999, 254}, {-0.1, 0}, {1.2, 255}, {0.0, 0}, {128.0 / 255, 128}};
    for (const auto& c : cases) {
        EXPECT_EQ(colorComponentToByte(c.value), c.byte) << c.value;
    }
}

// Builds an effect from declarations that hold a colour flag, a maximum and a minimum. The
// material derives one animation track from each declaration.
std::unique_ptr<QxFunctionalMaterial> makeEffect(std::vector<QxEffectParameterDeclaration> p) {
    return std::make_unique<QxFunctionalMaterial>(std::move(p));
}

// Follows effects and their tracks through adding, replacing, erasing and clearing. The two must
// stay matched by index throughout.
TEST_F(MaterialTest, EffectsAndTheirTracks) {
    QxMaterial m;
    EXPECT_EQ(m.getEffect(0), nullptr);
    EXPECT_EQ(m.getEffectCount(), 0);
    EXPECT_FALSE(m.replaceEffect(0, makeEffect({})));

    // The first declaration is a colour: it gets three components and the range 0 to 1, and its 9
    // and 3 are ignored. The second is a scalar and takes 9 and 3 as its range.
    m.addEffect(makeEffect({{true, 9.0f, 3.0f}, {false, 9.0f, 3.0f}}));
    m.addEffect(makeEffect({}));
    ASSERT_EQ(m.getEffectCount(), 2);
    const auto* tracks = m.getEffectTracks(0);
    ASSERT_NE(tracks, nullptr);
    ASSERT_EQ(tracks->size(), 2u);
    EXPECT_EQ((*tracks)[0]->dimension, 3);
    EXPECT_EQ((*tracks)[0]->rangeMax[2], 1.0f);
    EXPECT_EQ((*tracks)[0]->rangeMin[2], 0.0f);
    EXPECT_EQ((*tracks)[1]->dimension, 1);
    EXPECT_EQ((*tracks)[1]->rangeMax[0], 9.0f);
    EXPECT_EQ((*tracks)[1]->defaultMin[0], 3.0f);
    // An effect without parameters has a null track list, not an empty one, so callers must test
    // the pointer before use.
    EXPECT_EQ(m.getEffectTracks(1), nullptr);

    struct ReplaceCase {
        int index;
        bool withBinding;
        bool expected;
    };
    // With two effects present, index 2 is one past the end and -1 lies before the start. A null
    // effect is refused even at a valid index, and only the last case replaces anything.
    for (const ReplaceCase& c : {ReplaceCase{2, true, false}, ReplaceCase{-1, true, false},
                                 ReplaceCase{0, false, false}, ReplaceCase{1, true, true}}) {
        EXPECT_EQ(m.replaceEffect(c.index, c.withBinding ? makeEffect({{false, 2, 1}}) : nullptr),
                  c.expected)
            << c.index;
    }
    // Effect 1 had no tracks before, so replacing it has to build tracks from the new declarations
    // as well as swap the effect.
    ASSERT_NE(m.getEffectTracks(1), nullptr);
    EXPECT_EQ((*m.getEffectTracks(1))[0]->rangeMax[0], 2.0f);

    // An index past the end is ignored and leaves the count at 2.
    m.eraseEffect(5);
    EXPECT_EQ(m.getEffectCount(), 2);
    m.eraseEffect(0);
    EXPECT_EQ(m.getEffectCount(), 1);
    // The former effect 1 has moved to index 0, and its maximum of 2 shows that its tracks moved
    // with it.
    EXPECT_EQ((*m.getEffectTracks(0))[0]->rangeMax[0], 2.0f);
    m.clearEffects();
    EXPECT_FALSE(m.hasEffectVector());
    EXPECT_EQ(m.getEffect(0), nullptr);
}

// Assignment makes deep copies of effects, tracks, extra data and curves, but leaves recordKeys
// and noOutline of the target as they were.
TEST_F(MaterialTest, AssignCopiesIndependentlyAndKeepsOwnFlags) {
    QxMaterial source(u"src");
    source.setSeparateAmbient(true);
    source.setAmbient(red);
    source.setDiffuse(blue);
    source.setRefraction(1.5);
    source.setPreviewRadius(3.0f);
    source.addEffect(makeEffect({{false, 4, 0}}));
    const char bytes[3] = {1, 2, 3};
    setExtraData(source.extraData, u"a", bytes, 3);
    materialAnimate(source, materialRefraction, {1.5});
    source.noOutline = true;

    QxMaterial copy(u"other");
    // Both flags differ between the two materials before the assignment, so copying either one
    // would show.
    copy.recordKeys = false;
    copy = source;
    EXPECT_EQ(copy.name, u"src");
    EXPECT_EQ(copy.getAmbient(), red);
    EXPECT_EQ(copy.getDiffuse(), blue);
    EXPECT_TRUE(copy.isAmbientSeparate());
    EXPECT_EQ(copy.getRefraction(), 1.5);
    EXPECT_EQ(copy.getPreviewRadius(), 3.0f);
    EXPECT_FALSE(copy.noOutline);
    EXPECT_FALSE(copy.recordKeys);
    ASSERT_EQ(copy.getEffectCount(), 1);
    // Different addresses show that the copy has its own objects. Shared ones would let an edit of
    // one material reach the other.
    EXPECT_NE(copy.getEffect(0), source.getEffect(0));
    ASSERT_NE(copy.getEffectTracks(0), nullptr);
    ASSERT_NE(copy.extraData, nullptr);
    EXPECT_NE(copy.extraData.get(), source.extraData.get());
    EXPECT_EQ(getExtraDataSize(copy.extraData, u"a"), 3);
    ASSERT_TRUE(copy.isParameterAnimated(materialRefraction));
    EXPECT_NE(copy.getParameterCurve(materialRefraction, 0),
              source.getParameterCurve(materialRefraction, 0));

    copy.eraseEffect(0);
    EXPECT_EQ(source.getEffectCount(), 1);
    EXPECT_NE(source.getEffectTracks(0), nullptr);

    // Copy construction starts empty-named, then assigns.
    const QxMaterial constructed(source);
    EXPECT_EQ(constructed.name, u"src");
    EXPECT_TRUE(constructed.isParameterAnimated(materialRefraction));

    // A source without animation or effects clears them.
    copy = QxMaterial(u"plain");
    // The target had curves and extra data from the assignment above. Assigning has to remove what
    // the source lacks, not just add what it has.
    EXPECT_FALSE(copy.isParameterAnimated(materialRefraction));
    EXPECT_EQ(copy.extraData, nullptr);
    // Assigning a material to itself must not clear its members before they are read, or the name
    // would be lost.
    copy = copy;
    EXPECT_EQ(copy.name, u"plain");
}

TEST_F(MaterialTest, ClearAnimationKeepsBuiltInRangesAndResetsEffectRanges) {
    QxMaterial m;
    m.setSeparateAmbient(true);
    // 250 exceeds the default shininess maximum of 100, so the fit below raises the range to 250.
    materialAnimate(m, materialShininess, {250.0});
    m.fitParameterAnimationRange(materialShininess);
    m.addEffect(makeEffect({{false, 4, 1}}));
    m.clearAnimation();
    EXPECT_FALSE(m.isParameterAnimated(materialShininess));
    float max = 0.0f;
    float min = 0.0f;
    m.getParameterRange(materialShininess, 0, max, min);
    // The fitted 250 remains after the curves are gone. Passing empty curves to
    // setParameterAnimationCurves behaves differently and restores the default range.
    EXPECT_EQ(max, 250.0f);
    EXPECT_EQ((*m.getEffectTracks(0))[0]->rangeMax[0], 4.0f);
}

} // namespace
