// The material family: values and their checks, the built-in animatable
// parameters, animation curves as curve figures, effects of a real plug-in
// file, backups into the extension's command and extra data.

#include "api/public/km_api.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginRegistry.h"
#include "materials/plugins/QxPluginFolders.h"
#include "materials/plugins/QxPluginLoader.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/api/api_test_support.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Holds one loose material per test: it is made in SetUp, never added to the model unless a test
// does so, and released in TearDown. The document is a member, so it is built before SetUp and
// destroyed after TearDown, and the handle is always used while its context exists. The two
// helpers build curve handles to pass in and ask whether a parameter is animated.
class ApiMaterialFamilyExportsTest : public ::testing::Test {
protected:
    void SetUp() override { material = km_model_makeMaterial(); }
    void TearDown() override { km_object_decrementRefCount(material); }

    // An unregistered curve figure handle over control points (x, y) with
    // weight 1, cubic unless there are fewer points.
    km_handle materialFamilyCurve(const std::vector<std::pair<double, double>>& xy, bool closed = false) {
        // Two points give degree 1, four or more give degree 3. Callers must pass at least two
        // points, since one would give degree 0 and none would give -1.
        const int degree = std::min<int>(3, static_cast<int>(xy.size()) - 1);
        std::vector<Qx4DPoint> points;
        for (const auto& [x, y] : xy)
            points.emplace_back(x, y, 0.0, 1.0);
        std::vector<double> knots;
        const int n = static_cast<int>(points.size());
        // A closed curve gets evenly spaced knots, n + 2 * degree + 1 of them: five points of
        // degree 3 take the 12 knots 0 to 11.
        if (closed) {
            for (int i = 0; i < n + 2 * degree + 1; ++i)
                knots.push_back(i);
        } else {
            // An open curve repeats its end knots degree + 1 times, so it starts and ends on its
            // outer control points. Four cubic points give 0 0 0 0 1 1 1 1; six would give 0 0 0 0
            // 1 2 3 3 3 3, which is n + degree + 1 knots.
            for (int i = 0; i <= degree; ++i)
                knots.push_back(0.0);
            for (int i = 1; i < n - degree; ++i)
                knots.push_back(i);
            for (int i = 0; i <= degree; ++i)
                knots.push_back(n - degree);
        }
        auto* curve = new QxNurbsCurve(knots, degree, points, closed);
        auto* figure = new QxNurbsCurveFigure(curve, nullptr);
        // The context hands out integer ids and the exports take opaque pointers, so the id is
        // carried in the pointer's bits. It is never dereferenced as an address. The caller has to
        // release the handle.
        return reinterpret_cast<km_handle>(static_cast<std::uintptr_t>(
            fixture.context->makeHandle(std::make_unique<QxFigureHandle>(figure, false))));
    }
    // Decides by the first element, the only one a scalar fills and the first channel of a colour.
    // Every curve handle the getter returns is released here, so asking leaves no handles behind.
    // EXPECT is used because ASSERT cannot return from a function that yields a value.
    bool materialFamilyAnimated(std::uint32_t index) {
        km_handle curves[3] = {nullptr, nullptr, nullptr};
        EXPECT_TRUE(km_material_getParameterAnimationCurves(material, index, curves));
        const bool animated = curves[0] != nullptr;
        for (km_handle curve : curves)
            if (curve != nullptr)
                km_object_decrementRefCount(curve);
        return animated;
    }

    ApiTestDocument fixture;
    km_handle material = nullptr;
};

TEST_F(ApiMaterialFamilyExportsTest, TransparencyIsTheStoredOpacityAndParameterSixItsComplement) {
    // Starts at a value no transparency can have, so a call that reports success without writing
    // would show.
    double value = -1;
    EXPECT_FLOAT_EQ(km_material_getTransparency(material), 1.0f);
    ASSERT_TRUE(km_material_getParameterValues(material, 6, &value));
    EXPECT_DOUBLE_EQ(value, 0.0);
    ASSERT_TRUE(km_material_setTransparency(material, 0.25));
    EXPECT_TRUE(fixture.document.isSceneChanged()) << "set for an unregistered handle too";
    // The stored opacity of 0.25 reads back through parameter 6 as 1 - 0.25 = 0.75.
    ASSERT_TRUE(km_material_getParameterValues(material, 6, &value));
    EXPECT_NEAR(value, 0.75, 1e-7);
}

TEST_F(ApiMaterialFamilyExportsTest, SettersCheckTheirRangesBeforeChangingAnything) {
    struct Case {
        const char* what;
        std::function<km_bool(double)> set;
        std::function<float()> get;
        double value;
        bool accepted;
    };
    // The lambdas below capture this local copy, because a member cannot be captured by name.
    const km_handle m = material;
    // Most pairs sit on both sides of a limit: reflection accepts 1 and refuses 1.0001, refraction
    // accepts 1 and refuses 0.99. NaN has its own row because every ordered comparison with it is
    // false, so a check written only as "too small" would let it pass.
    const std::vector<Case> cases = {
        {"reflection 1", [m](double v) { return km_material_setReflection(m, v); },
         [m] { return km_material_getReflection(m); }, 1.0, true},
        {"reflection 1.0001", [m](double v) { return km_material_setReflection(m, v); },
         [m] { return km_material_getReflection(m); }, 1.0001, false},
        {"refraction 1", [m](double v) { return km_material_setRefraction(m, v); },
         [m] { return km_material_getRefraction(m); }, 1.0, true},
        {"refraction 0.99", [m](double v) { return km_material_setRefraction(m, v); },
         [m] { return km_material_getRefraction(m); }, 0.99, false},
        {"shininess 0", [m](double v) { return km_material_setShininess(m, v); },
         [m] { return km_material_getShininess(m); }, 0.0, true},
        {"shininess -1", [m](double v) { return km_material_setShininess(m, v); },
         [m] { return km_material_getShininess(m); }, -1.0, false},
        {"emission power 3", [m](double v) { return km_material_setEmissionPower(m, v); },
         [m] { return km_material_getEmissionPower(m); }, 3.0, true},
        {"emission power NaN", [m](double v) { return km_material_setEmissionPower(m, v); },
         [m] { return km_material_getEmissionPower(m); }, std::nan(""), false},
        {"roughness 0.5", [m](double v) { return km_material_setRoughness(m, v); },
         [m] { return km_material_getRoughness(m); }, 0.5, true},
        {"roughness -0.5", [m](double v) { return km_material_setRoughness(m, v); },
         [m] { return km_material_getRoughness(m); }, -0.5, false},
        {"transparency 1.5", [m](double v) { return km_material_setTransparency(m, v); },
         [m] { return km_material_getTransparency(m); }, 1.5, false},
    };
    // All cases share one material, so a refused value is compared with what the case before it
    // left. After reflection 1 is accepted, 1.0001 must leave it at 1. Reordering the rows changes
    // these starting values.
    for (const Case& c : cases) {
        const float before = c.get();
        EXPECT_EQ(c.set(c.value) != 0, c.accepted) << c.what;
        if (c.accepted)
            EXPECT_FLOAT_EQ(c.get(), static_cast<float>(c.value)) << c.what;
        else
            EXPECT_FLOAT_EQ(c.get(), before) << c.what;
    }
}

TEST_F(ApiMaterialFamilyExportsTest, ParameterValuesWriteColoursShadowAndReportRanges) {
    const double orange[3] = {1.0, 0.5, 0.0};
    ASSERT_TRUE(km_material_setParameterValues(material, 0, orange));
    uint8_t r = 0, g = 0, b = 0;
    km_material_getAmbient(material, &r, &g, &b);
    // The channel is cut off, not rounded: 0.5 * 255 is 127.5 and is stored as 127.
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({255, 127, 0}));
    // Only parameter 0, the ambient colour, was written; the diffuse colour follows it on a new
    // material.
    km_material_getDiffuse(material, &r, &g, &b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({255, 127, 0})) << "linked";

    // The shadow flag travels as a number and 0.5 is the first value that means on, so 0.49
    // switches it off again.
    for (const auto& [value, on] : std::vector<std::pair<double, bool>>{{0.5, true}, {0.49, false}}) {
        ASSERT_TRUE(km_material_setParameterValues(material, 11, &value));
        EXPECT_EQ(km_material_isShadowing(material) != 0, on) << value;
    }
    // Parameter writes skip the direct setters' checks.
    const double refraction = 0.5;
    // 0.5 lies below the 1 that km_material_setRefraction demands and below the range reported for
    // parameter 9, yet it is stored as given.
    ASSERT_TRUE(km_material_setParameterValues(material, 9, &refraction));
    EXPECT_FLOAT_EQ(km_material_getRefraction(material), 0.5f);

    struct Range {
        std::uint32_t index;
        double min, max;
    };
    // Parameter 3 is the shininess and 9 the refraction; 0 and 7 are colours, which report one
    // range for all their channels.
    for (const Range& expected : {Range{3, 0, 100}, Range{9, 1, 5}, Range{0, 0, 1}, Range{7, 0, 1}}) {
        double min = -1, max = -1;
        ASSERT_TRUE(km_material_getParameterRange(material, expected.index, &min, &max));
        EXPECT_DOUBLE_EQ(min, expected.min) << expected.index;
        EXPECT_DOUBLE_EQ(max, expected.max) << expected.index;
    }
    double values[3] = {9, 9, 9};
    km_handle curves[3] = {nullptr, nullptr, nullptr};
    // 12 is the first index past the last parameter, 11. 0xFFFFFFFF would turn into -1 if the
    // index were treated as signed and so slip under a check of the upper limit alone.
    for (std::uint32_t bad : {12u, 0xFFFFFFFFu}) {
        double min = 0, max = 0;
        EXPECT_FALSE(km_material_getParameterRange(material, bad, &min, &max));
        EXPECT_FALSE(km_material_getParameterValues(material, bad, values));
        EXPECT_FALSE(km_material_setParameterValues(material, bad, values));
        EXPECT_FALSE(km_material_getParameterAnimationCurves(material, bad, curves));
        EXPECT_FALSE(km_material_setParameterAnimationCurves(material, bad, curves));
    }
    // A colour needs three values: a capacity of two writes nothing.
    EXPECT_FALSE(km_material_getParameterValues_n(material, 0, values, 2));
    // The 9 from the initialisation is still there, which shows the capacity is checked before the
    // first channel is written.
    EXPECT_DOUBLE_EQ(values[0], 9.0);
    EXPECT_FALSE(km_material_setParameterValues_n(material, 0, orange, 2));
    // Parameter 3 is a scalar, so a capacity of one is enough where the colour above needed three.
    EXPECT_TRUE(km_material_getParameterValues_n(material, 3, values, 1));
}

TEST_F(ApiMaterialFamilyExportsTest, ParameterNamesAndKinds) {
    EXPECT_EQ(km_material_getParameterCount(material), 12);
    const char16_t* names[12] = {};
    int32_t kinds[12] = {};
    // Eleven places are one short of the twelve parameters. The call refuses as a whole instead of
    // filling what fits.
    EXPECT_FALSE(km_material_getParameters_n(material, names, kinds, 11));
    EXPECT_EQ(names[0], nullptr) << "nothing written";
    ASSERT_TRUE(km_material_getParameters(material, names, kinds));
    const std::vector<std::u16string> expected = {u"環境色", u"拡散色", u"光沢色", u"光沢の鋭さ",
                                                  u"発光色", u"発光の強さ", u"透明度", u"反射色",
                                                  u"反射率", u"屈折率", u"粗さ", u"影"};
    // The position in this list is the parameter index used by the other calls, such as 3 for the
    // shininess, 6 for the transparency and 11 for the shadow. Kind 1 marks a colour with three
    // values and kind 0 a scalar with one, so callers size their arrays by it.
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(std::u16string(names[i]), expected[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(kinds[i], (i == 0 || i == 1 || i == 2 || i == 4 || i == 7) ? 1 : 0) << i;
    }
    EXPECT_FALSE(km_material_getParameters(material, nullptr, kinds));
}

TEST_F(ApiMaterialFamilyExportsTest, CurvesAreScaledOntoTheUnitTimeAndBadOnesRemoveTheAnimation) {
    // The first element starts non-null so that the test can tell a written null from an element
    // left alone. It must not be released.
    km_handle none[3] = {reinterpret_cast<km_handle>(1), nullptr, nullptr};
    ASSERT_TRUE(km_material_getParameterAnimationCurves(material, 0, none));
    EXPECT_EQ(none[0], nullptr) << "no animation: every element null";

    // A scalar over x 0..10 is stored over 0..1 with its value range.
    km_handle wide = materialFamilyCurve({{0, 10}, {2, 40}, {7, 20}, {10, 30}});
    // A scalar parameter reads a single element, so the address of one handle serves as the array.
    ASSERT_TRUE(km_material_setParameterAnimationCurves(material, 3, &wide));
    km_handle read = nullptr;
    ASSERT_TRUE(km_material_getParameterAnimationCurves(material, 3, &read));
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(km_object_isRegisteredInDB(read));
    const QxBSplineCurve* curve = nullptr;
    float max = 0, min = 0;
    // Goes behind the exports to the stored curve, reversing the cast made in materialFamilyCurve.
    // The curve pointer obtained from it belongs to the material and is not released here.
    auto* handle = static_cast<QxMaterialHandle*>(fixture.context->findHandle(
        static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(material)), KM_KIND_MATERIAL));
    ASSERT_TRUE(handle->material->getParameterAnimationCurve(0, 3, curve, max, min));
    double maxX = 0, minX = 0;
    // The maximum comes first here, as in getParameterAnimationCurve, while the km_ range calls
    // take the minimum first.
    curve->getXRange(maxX, minX);
    EXPECT_DOUBLE_EQ(minX, 0.0);
    EXPECT_DOUBLE_EQ(maxX, 1.0);
    // The control values run from 10 to 40. The stored range has to enclose them but may be wider,
    // hence the inequalities.
    EXPECT_GE(max, 40.0f);
    EXPECT_LE(min, 10.0f);
    km_object_decrementRefCount(read);

    // x is divided by the extent, not shifted: 5..15 becomes 0.5..1.5.
    km_handle late = materialFamilyCurve({{5, 1}, {8, 2}, {12, 3}, {15, 4}});
    ASSERT_TRUE(km_material_setParameterAnimationCurves(material, 5, &late));
    ASSERT_TRUE(handle->material->getParameterAnimationCurve(0, 5, curve, max, min));
    const std::vector<Qx3DVector>& points = curve->getControlPoints();
    // The extent is 15 - 5 = 10, so the end points land on 5 / 10 = 0.5 and 15 / 10 = 1.5.
    EXPECT_DOUBLE_EQ(points.front().x, 0.5);
    EXPECT_DOUBLE_EQ(points.back().x, 1.5);
    km_object_decrementRefCount(late);

    // Closed curves, point figures and a curve only for green remove it.
    km_handle closed = materialFamilyCurve({{0, 1}, {1, 2}, {2, 0}, {3, 1}, {4, 2}}, true);
    // Parameter 3 still carries the wide curve at this point, so the check that follows shows a
    // removal. The call itself reports success.
    ASSERT_TRUE(km_material_setParameterAnimationCurves(material, 3, &closed));
    EXPECT_FALSE(materialFamilyAnimated(3));
    // Puts an animation back, so that the point figure has something to remove.
    ASSERT_TRUE(km_material_setParameterAnimationCurves(material, 3, &wide));
    km_handle point = km_model_makePoint();
    ASSERT_TRUE(km_material_setParameterAnimationCurves(material, 3, &point));
    EXPECT_FALSE(materialFamilyAnimated(3));
    km_handle greenOnly[3] = {nullptr, wide, nullptr};
    ASSERT_TRUE(km_material_setParameterAnimationCurves(material, 1, greenOnly));
    EXPECT_FALSE(materialFamilyAnimated(1));
    km_handle all[3] = {wide, wide, wide};
    // A colour needs three curves, so a capacity of two is refused and nothing is stored, even
    // though all three handles are valid.
    EXPECT_FALSE(km_material_setParameterAnimationCurves_n(material, 1, all, 2));
    EXPECT_FALSE(materialFamilyAnimated(1));
    // One handle may stand for all three channels, and the test still releases it just once at the
    // end.
    ASSERT_TRUE(km_material_setParameterAnimationCurves_n(material, 1, all, 3));
    EXPECT_TRUE(materialFamilyAnimated(1));
    for (km_handle h : {wide, closed, point})
        km_object_decrementRefCount(h);
}

TEST_F(ApiMaterialFamilyExportsTest, ABackupInsideACommandIsUndone) {
    // A material of the model, unlike the fixture's loose one. The two refusals below separate the
    // conditions for a backup: the first lacks an open command, the second a material that is in
    // the model.
    km_handle model = km_model_getMaterial(0);
    EXPECT_FALSE(km_material_backupForCommand(model)) << "no open command";
    ASSERT_TRUE(km_model_beginUndoCommand(u"材質"));
    EXPECT_FALSE(km_material_backupForCommand(material)) << "not in the model";
    // Has to come before the changes, since undo returns the material to the state saved here.
    ASSERT_TRUE(km_material_backupForCommand(model));
    // Copied into a string, because the pointer the getter returns need not outlive the rename.
    const std::u16string before = km_material_getName(model);
    ASSERT_TRUE(km_material_setName(model, u"赤"));
    uint8_t r = 9, g = 9, b = 9;
    km_material_getSpecular(model, &r, &g, &b);
    const std::vector<int> specular = {r, g, b};
    km_material_setSpecular(model, 1, 2, 3);
    const std::uint16_t tag = 0xBEEF;
    ASSERT_TRUE(km_material_setExtraData(model, u"tag", &tag, sizeof tag));
    ASSERT_TRUE(km_model_endUndoCommand());
    ASSERT_TRUE(fixture.document.undoLastEdit());
    EXPECT_EQ(std::u16string(km_material_getName(model)), before);
    km_material_getSpecular(model, &r, &g, &b);
    EXPECT_EQ(std::vector<int>({r, g, b}), specular);
    // Size 0 means the entry is gone: the tag did not exist when the backup was made, so undo
    // removes it altogether.
    EXPECT_EQ(km_material_getExtraDataSize(model, u"tag"), 0);
    ASSERT_TRUE(fixture.document.redoNextEdit());
    std::uint16_t read = 0;
    // The tag takes two bytes, so a capacity of one is refused; the full read after it gets the
    // value the redo brought back.
    EXPECT_FALSE(km_material_getExtraData_n(model, u"tag", &read, 1));
    ASSERT_TRUE(km_material_getExtraData(model, u"tag", &read));
    EXPECT_EQ(read, tag);
    km_object_decrementRefCount(model);
}

TEST_F(ApiMaterialFamilyExportsTest, RecordsOfAMaterialDeletedLaterDoNothing) {
    // The loose material joins at index 1, which is the index erased further down.
    ASSERT_TRUE(km_model_addMaterial(material));
    ASSERT_TRUE(km_model_beginUndoCommand(u"材質"));
    ASSERT_TRUE(km_material_backupForCommand(material));
    // The size is given explicitly, so two bytes are stored without the terminator.
    ASSERT_TRUE(km_material_setExtraData(material, u"k", "ab", 2));
    ASSERT_TRUE(km_material_setName(material, u"消える"));
    ASSERT_TRUE(km_model_endUndoCommand());
    // The finished command stays in the history and still has records for this material, although
    // the material itself is now freed.
    ASSERT_TRUE(km_model_eraseMaterial(1)) << "outside a command: deleted";
    // Undo and redo of the command must not reach the freed material.
    fixture.document.undoLastEdit();
    // The results of undo and redo are not checked: what counts is that both run through without
    // touching the material, and that its handle then answers null.
    fixture.document.redoNextEdit();
    EXPECT_EQ(km_material_getName(material), nullptr);
}

TEST_F(ApiMaterialFamilyExportsTest, HostileHandlesChangeNothing) {
    km_handle texture = km_model_makeTexture();
    km_handle released = km_model_makeMaterial();
    km_object_decrementRefCount(released);
    const km_handle forged = reinterpret_cast<km_handle>(std::uintptr_t{0x5555000000003});
    // Four ways for a handle to be wrong: null, a live handle of another kind, one already
    // released, and a number the context never gave out. Each must fail in the same way, with a
    // zero, a null or a false.
    for (km_handle bad : {km_handle{nullptr}, texture, released, forged}) {
        EXPECT_FALSE(km_material_setName(bad, u"x"));
        EXPECT_EQ(km_material_getName(bad), nullptr);
        EXPECT_EQ(km_material_getShininess(bad), 0.0f);
        EXPECT_EQ(km_material_getParameterCount(bad), 0);
        EXPECT_EQ(km_material_getEffectCount(bad), 0);
        uint8_t r = 9, g = 9, b = 9;
        km_material_getDiffuse(bad, &r, &g, &b);
        // This getter returns nothing, so the untouched 9 is the only sign that it refused.
        EXPECT_EQ(r, 9);
        km_material_setDiffuse(bad, 1, 2, 3);
        EXPECT_FALSE(km_material_addEffect(bad, u"km.test", nullptr, 0));
        EXPECT_FALSE(km_material_backupForCommand(bad));
    }
    km_object_decrementRefCount(texture);
}

// Effects of the fixture plug-in file, loaded as the program loads plug-ins.
class ApiMaterialFamilyEffectTest : public ApiMaterialFamilyExportsTest {
protected:
    void SetUp() override {
        // The base class makes the material first; the rest prepares the plug-ins it will be
        // given.
        ApiMaterialFamilyExportsTest::SetUp();
        // The registry is one instance for the whole process, so entries left by earlier tests
        // have to go before this test's folders are scanned.
        QxPluginRegistry::instance().clear();
        // The trailing slashes are needed because file names are appended directly to these paths.
        folders.programMaterials = fixture.folder.file("FunctionalMaterials/");
        folders.programBackgrounds = fixture.folder.file("FunctionalBackgrounds/");
        folders.userMaterials = fixture.folder.file("user/");
        for (const std::string& folder :
             {folders.programMaterials, folders.programBackgrounds, folders.userMaterials})
            std::filesystem::create_directories(folder);
        std::filesystem::copy_file(std::string(KM_FIXTURE_PLUGIN_DIR) + "/valid.kfm",
                                   folders.programMaterials + "effect.kfm");
        // The folders are filled and set before the scanner is installed, so a scan finds the
        // plug-in whenever it happens to run.
        setPluginFolders(folders);
        installPluginScanner();
    }
    void TearDown() override {
        // The material goes first, together with its effects, while the registry still knows their
        // plug-in. After that the scanner and the folders are reset, so that later tests do not
        // look into this test's temporary folder.
        ApiMaterialFamilyExportsTest::TearDown();
        QxPluginRegistry::instance().clear();
        QxPluginRegistry::instance().setScanner({});
        setPluginFolders({});
    }
    QxPluginFolders folders;
};

TEST_F(ApiMaterialFamilyEffectTest, EffectsAreAddedReadWrittenAndErased) {
    const std::uint8_t block[4] = {50, 1, 2, 3};
    // An effect needs a plug-in of that name; without one the call fails and the count stays 0.
    EXPECT_FALSE(km_material_addEffect(material, u"km.nothing", block, 4));
    EXPECT_EQ(km_material_getEffectCount(material), 0);
    // A negative size is refused, and so is a null block with a size. A null block of size 0 is
    // allowed, as the next test shows.
    EXPECT_FALSE(km_material_addEffect(material, u"km.test", block, -1));
    EXPECT_FALSE(km_material_addEffect(material, u"km.test", nullptr, 4));
    EXPECT_EQ(km_material_getEffectCount(material), 0);
    ASSERT_TRUE(km_material_addEffect(material, u"km.test", block, 4));
    ASSERT_EQ(km_material_getEffectCount(material), 1);
    EXPECT_EQ(std::u16string(km_material_getEffectInternalName(material, 0)), u"km.test");
    EXPECT_EQ(km_material_getEffectInternalName(material, 1), nullptr);

    const uint8_t* data = nullptr;
    int32_t size = 0;
    // The call hands back a pointer to the block and its size instead of filling a buffer; the
    // test reads it at once and does not free it.
    ASSERT_TRUE(km_material_getEffectData(material, 0, &data, &size));
    ASSERT_EQ(size, 4);
    EXPECT_EQ(data[0], 50);

    // The fixture declares a scalar "強さ" (0..2) and a colour "色" (0.25..0.75).
    ASSERT_EQ(km_material_getEffectParameterCount(material, 0), 2);
    const char16_t* names[2] = {};
    int32_t kinds[2] = {-1, -1};
    EXPECT_FALSE(km_material_getEffectParameters_n(material, 0, names, kinds, 1));
    ASSERT_TRUE(km_material_getEffectParameters(material, 0, names, kinds));
    EXPECT_EQ(std::u16string(names[0]), u"強さ");
    EXPECT_EQ(kinds[0], 0);
    EXPECT_EQ(std::u16string(names[1]), u"色");
    EXPECT_EQ(kinds[1], 1);
    double min = 0, max = 0;
    // The first index selects the effect and the second its parameter, so this asks for the range
    // of the colour.
    ASSERT_TRUE(km_material_getEffectParameterRange(material, 0, 1, &min, &max));
    EXPECT_DOUBLE_EQ(min, 0.25);
    EXPECT_DOUBLE_EQ(max, 0.75);
    EXPECT_FALSE(km_material_getEffectParameterRange(material, 0, 2, &min, &max));

    double value = 0;
    ASSERT_TRUE(km_material_getEffectParameterValues(material, 0, 0, &value));
    EXPECT_DOUBLE_EQ(value, 0.5) << "the block's first byte / 100";
    // The parameter index is signed here: -1 lies below the range, 2 is the first past it, and
    // 0x7FFFFFFF would overflow if anything were added to it.
    for (int32_t bad : {-1, 2, 0x7FFFFFFF}) {
        EXPECT_FALSE(km_material_getEffectParameterValues(material, 0, bad, &value)) << bad;
        EXPECT_FALSE(km_material_setEffectParameterValues(material, 0, bad, &value)) << bad;
    }
    EXPECT_FALSE(km_material_getEffectParameterValues(material, 1, 0, &value)) << "no effect 1";
    double colour[3] = {7, 7, 7};
    EXPECT_FALSE(km_material_getEffectParameterValues_n(material, 0, 1, colour, 2));
    EXPECT_DOUBLE_EQ(colour[0], 7.0);

    const double written = 0.2;
    ASSERT_TRUE(km_material_setEffectParameterValues(material, 0, 0, &written));
    ASSERT_TRUE(km_material_getEffectParameterValues(material, 0, 0, &value));
    // The tolerance is tight: 0.2 rounded through a float is off by about 3e-9 and would fail.
    EXPECT_NEAR(value, 0.2, 1e-9);

    const std::uint8_t other[2] = {90, 0};
    // The refused writes come first, so the 0.9 read below can only come from the accepted one.
    EXPECT_FALSE(km_material_setEffectData(material, 0, other, -2));
    EXPECT_FALSE(km_material_setEffectData(material, 0, nullptr, 2));
    EXPECT_FALSE(km_material_setEffectData(material, 1, other, 2));
    // The new block is shorter than the old four bytes and replaces it whole; its first byte gives
    // 90 / 100 = 0.9.
    ASSERT_TRUE(km_material_setEffectData(material, 0, other, 2));
    ASSERT_TRUE(km_material_getEffectParameterValues(material, 0, 0, &value));
    EXPECT_DOUBLE_EQ(value, 0.9);

    // An effect parameter's curve travels like a built-in one.
    km_handle curve = materialFamilyCurve({{0, 0.5}, {1, 1.5}});
    // Two points make a straight line of degree 1 with knots 0 0 1 1.
    ASSERT_TRUE(km_material_setEffectParameterAnimationCurves(material, 0, 0, &curve));
    km_handle read = nullptr;
    ASSERT_TRUE(km_material_getEffectParameterAnimationCurves(material, 0, 0, &read));
    EXPECT_NE(read, nullptr);
    // This refused call has to leave read alone, because the handle from the successful call is
    // still in it and is released next.
    EXPECT_FALSE(km_material_getEffectParameterAnimationCurves(material, 0, 2, &read));
    km_object_decrementRefCount(read);
    km_object_decrementRefCount(curve);

    // Effect indices are unsigned: 1 is the first past the only effect, and 0xFFFFFFFF is what -1
    // would become.
    for (std::uint32_t bad : {1u, 0xFFFFFFFFu}) {
        EXPECT_EQ(km_material_getEffectInternalName(material, bad), nullptr) << bad;
        EXPECT_EQ(km_material_getEffectParameterCount(material, bad), 0) << bad;
        EXPECT_FALSE(km_material_getEffectData(material, bad, &data, &size)) << bad;
        EXPECT_FALSE(km_material_setEffectData(material, bad, other, 2)) << bad;
        EXPECT_FALSE(km_material_getEffectParameters(material, bad, names, kinds)) << bad;
        EXPECT_FALSE(km_material_eraseEffect(material, bad)) << bad;
    }
    ASSERT_TRUE(km_material_eraseEffect(material, 0));
    EXPECT_EQ(km_material_getEffectCount(material), 0);
}

TEST_F(ApiMaterialFamilyEffectTest, AnEffectWithoutAnimatableParametersReportsNone) {
    QxPluginModuleHandle module = nullptr;
    std::u16string displayName;
    // Finding the plug-in also yields its module, which has to be loaded before its test switch
    // can be looked up. This comes before the effect is added, since the switch must act on that
    // step.
    ASSERT_TRUE(findFunctionalMaterialPlugin(u"km.test", module, displayName));
    using SetTableMode = void (*)(int);
    auto setTableMode = reinterpret_cast<SetTableMode>(
        dlsym(const_cast<void*>(module), "fixture_setTableMode"));
    ASSERT_NE(setTableMode, nullptr);
    // The mode is state inside the loaded module, so it outlasts this test unless it is set back.
    setTableMode(2); // a null table: no parameters
    ASSERT_TRUE(km_material_addEffect(material, u"km.test", nullptr, 0));
    // Set back right after the add, and the effect still reports no parameters below: what counts
    // is the table at the time the effect was added.
    setTableMode(0);
    EXPECT_EQ(km_material_getEffectParameterCount(material, 0), 0);
    // Null arrays are accepted because the count is 0, whereas km_material_getParameters refuses a
    // null array when it has names to write.
    EXPECT_TRUE(km_material_getEffectParameters(material, 0, nullptr, nullptr))
        << "nothing to fill";
    double value = 0;
    EXPECT_FALSE(km_material_getEffectParameterValues(material, 0, 0, &value));
    // Both outputs start with values that cannot be a result, so the null and the 0 must have been
    // written by the call.
    const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
    int32_t size = -1;
    ASSERT_TRUE(km_material_getEffectData(material, 0, &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
}

} // namespace
