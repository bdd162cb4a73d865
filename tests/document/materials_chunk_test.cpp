// The materials chunk of the native file: every value, animation curves and
// their ranges, functional-material effects, older files without the ambient
// flag, and damaged animation lists.

#include "document/QxMaterialsChunk.h"
#include "document/QxNativeFileContext.h"
#include "document/QxWqzFileIO.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxPluginRegistry.h"
#include "figures/materials/QxTexture.h"
#include "nurbs/QxBSplineCurve.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Body = std::function<void(QxWqzFileIO&)>;

// Writes material chunks to a file and reads them back into a batch. writeMaterials goes through
// the real writer, while writeRecord lets a test compose records that the writer would not make,
// such as older or damaged ones.
class MaterialsChunk : public ::testing::Test {
protected:
    // The registry is shared by the whole process, so it is emptied before and after each test.
    // Effects bind to what is registered here: other identifiers count as missing plug-ins.
    void SetUp() override {
        QxPluginRegistry::instance().clear();
        QxPluginModule angulet;
        angulet.identifier = u"km.angulet";
        angulet.displayName = u"角度による透明度の変化";
        // The second value in each declaration tells the kinds apart: in the effects test the
        // first parameter here takes three curves as a colour, while the one of km.noise, declared
        // with 0, takes a single curve.
        angulet.parameters = {{u"色", 1, 0.0f, 1.0f}, {u"強さ", 0, -2.0f, 5.0f}};
        ASSERT_NE(QxPluginRegistry::instance().registerMaterialPlugin(angulet), nullptr);
        QxPluginModule noise;
        noise.identifier = u"km.noise";
        noise.displayName = u"ノイズ";
        noise.parameters = {{u"大きさ", 0, 0.0f, 10.0f}};
        ASSERT_NE(QxPluginRegistry::instance().registerMaterialPlugin(noise), nullptr);
    }
    void TearDown() override { QxPluginRegistry::instance().clear(); }

    // Runs the body between the opening and the saving of one file. The file name is the same each
    // time, so a second call replaces the first file: read a result before writing the next one.
    std::string write(const Body& body) {
        const std::string path = folder.file("materials.kme");
        QxWqzFileIO w(true);
        w.beginWriting();
        body(w);
        w.finishWriting(path);
        return path;
    }
    std::string writeMaterials(const std::vector<QxMaterial*>& materials) {
        return write([&](QxWqzFileIO& w) { writeMaterialsChunk(w, materials, context); });
    }
    // A materials chunk with one record whose body is written by hand.
    std::string writeRecord(const Body& body) {
        // Chunks nest, and each endChunk closes the innermost open one. The body must therefore
        // close what it opens, or the two closing calls here would end the wrong chunks.
        return write([&](QxWqzFileIO& w) {
            w.beginChunk(wqzChunkMaterials);
            w.beginChunk(wqzChunkMaterial);
            body(w);
            w.endChunk();
            w.endChunk();
        });
    }
    // A failed ASSERT leaves just this helper, not the calling test, so callers check the batch
    // before indexing into it. The batch belongs to the caller, who can also look at the messages
    // collected there.
    static void read(const std::string& path, QxNativeReadBatch& batch) {
        QxWqzFileIO r(true);
        r.openForReading(path);
        QxChunkHeader header;
        ASSERT_TRUE(r.readChunkHeader(header));
        ASSERT_EQ(header.tag, wqzChunkMaterials);
        readMaterialsChunk(r, header, batch);
    }
    // Gives back null when nothing was read, so callers test the pointer first. The material is
    // moved out of the local batch, and any messages of the read are dropped with it.
    static std::unique_ptr<QxMaterial> readOne(const std::string& path) {
        QxNativeReadBatch batch;
        read(path, batch);
        EXPECT_EQ(batch.materials.size(), 1u);
        return batch.materials.empty() ? nullptr : std::move(batch.materials[0]);
    }
    // The damaged-file code, or -1 when the read succeeds.
    static int failureCode(const std::string& path) {
        // Whatever was read before the damage goes away with this local batch. Exceptions of
        // another type are not caught here and fail the test.
        QxNativeReadBatch batch;
        try {
            read(path, batch);
        } catch (const QxException<int>& e) {
            EXPECT_EQ(e.message(), wqzDamagedMessage);
            return e.code();
        }
        return -1;
    }

    WqzTestFolder folder;
    QxNativeWriteContext context;
};

// A cubic curve through (time, value) points with a clamped knot vector.
std::unique_ptr<QxBSplineCurve> curveThrough(std::vector<std::pair<double, double>> keys,
                                             int degree = 3) {
    // Each key becomes a control point with the time in x, the value in y and 1 in z. A clamped
    // curve meets its first and last point but is only pulled towards those between.
    std::vector<Qx3DVector> points;
    for (const auto& [t, v] : keys)
        points.emplace_back(t, v, 1.0);
    const int n = static_cast<int>(points.size());
    std::vector<double> knots;
    for (int i = 0; i <= degree; ++i)
        knots.push_back(0.0);
    // Spreads the inner knots evenly. Five keys of degree 3 give one inner knot, 1/2, and 4 + 1 +
    // 4 = 9 knots, which is keys + degree + 1. With fewer than degree + 1 keys that sum no longer
    // holds, so callers must give at least that many.
    for (int i = 1; i < n - degree; ++i)
        knots.push_back(static_cast<double>(i) / (n - degree));
    for (int i = 0; i <= degree; ++i)
        knots.push_back(1.0);
    return std::make_unique<QxBSplineCurve>(std::move(knots), std::move(points), degree, false);
}

// Equal at float precision.
void expectSameCurve(const QxBSplineCurve* read, const QxBSplineCurve* written) {
    // The ASSERT lines come before the loops because a null curve or differing counts would make
    // the indexing below invalid.
    ASSERT_NE(read, nullptr);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(read->getDegree(), written->getDegree());
    ASSERT_EQ(read->getControlPointCount(), written->getControlPointCount());
    ASSERT_EQ(read->getKnotCount(), written->getKnotCount());
    for (std::size_t i = 0; i < read->getControlPointCount(); ++i) {
        // The curve holds doubles but the file holds floats. A value such as 0.1 comes back as the
        // nearest float, so the written side is rounded the same way before an exact comparison.
        EXPECT_EQ(read->getControlPoints()[i].x,
                  static_cast<float>(written->getControlPoints()[i].x));
        EXPECT_EQ(read->getControlPoints()[i].y,
                  static_cast<float>(written->getControlPoints()[i].y));
        // A stored key has just a time and a value, so the reader must fill in z as 1.
        EXPECT_EQ(read->getControlPoints()[i].z, 1.0);
    }
    for (std::size_t i = 0; i < read->getKnotCount(); ++i)
        EXPECT_EQ(read->getKnotVector()[i], static_cast<float>(written->getKnotVector()[i]));
}

// Lists the tags of the direct children of the first material record, in file order. Chunks nested
// deeper are not listed.
std::vector<std::uint16_t> recordTags(const std::string& path) {
    std::vector<std::uint16_t> tags;
    QxWqzFileIO r(true);
    r.openForReading(path);
    QxChunkHeader top, record, sub;
    r.readChunkHeader(top);
    // Entering moves the reader into the chunk's contents. Without it the next header would not be
    // the record's.
    r.enterChunk(top);
    r.readChunkHeader(record);
    r.enterChunk(record);
    while (r.readChunkHeader(sub)) {
        tags.push_back(sub.tag);
        // Steps over the child's contents to the next sibling. Otherwise its data would be taken
        // for a chunk header.
        r.skipChunk(sub);
    }
    return tags;
}

// The lowest byte of the packed colour is written first: 0x00112233 goes out as 0x33, 0x22, 0x11,
// and the top byte is dropped.
void putColourChunk(QxWqzFileIO& w, std::uint16_t tag, std::uint32_t packed) {
    w.beginChunk(tag);
    w.writeColor(static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 8),
                 static_cast<std::uint8_t>(packed >> 16));
    w.endChunk();
}

// Writes one animation component by hand, with counts taken from the lists. Keys have a chunk
// each, while knots follow their count as bare floats. Nothing checks that degree, keys and knots
// fit together, so a test can store a mismatch.
void putComponent(QxWqzFileIO& w, int degree, const std::vector<std::pair<float, float>>& keys,
                  const std::vector<float>& knots) {
    w.beginChunk(wqzChunkAnimationComponent);
    // A negative degree leaves the degree chunk out, which makes the reader fall back to its
    // default.
    if (degree >= 0) {
        w.beginChunk(wqzChunkAnimationCurveDegree);
        w.writeUInt32(static_cast<std::uint32_t>(degree));
        w.endChunk();
    }
    w.beginChunk(wqzChunkAnimationKeys);
    w.writeUInt32(static_cast<std::uint32_t>(keys.size()));
    for (const auto& [t, v] : keys) {
        w.beginChunk(wqzChunkAnimationKey);
        w.writeFloat(t);
        w.writeFloat(v);
        w.endChunk();
    }
    w.endChunk();
    w.beginChunk(wqzChunkAnimationCurveKnots);
    w.writeUInt32(static_cast<std::uint32_t>(knots.size()));
    for (float k : knots)
        w.writeFloat(k);
    w.endChunk();
    w.endChunk();
}

// The file has the minimum first, while the material's setters and getters take the maximum first.
// The range stands after its parameter group as a sibling, not inside it.
void putRange(QxWqzFileIO& w, float minimum, float maximum) {
    w.beginChunk(wqzChunkAnimationRange);
    w.writeFloat(minimum);
    w.writeFloat(maximum);
    w.endChunk();
}

TEST_F(MaterialsChunk, EveryValueRoundTripsAndAPlainMaterialWritesOnlyItsTable) {
    QxMaterial m(u"赤い金属");
    // Must be unlinked for this test: a linked ambient has the diffuse colour, so the two could
    // not be checked as separate values.
    m.setSeparateAmbient(true);
    m.setAmbient(0x00102030);
    m.setDiffuse(0x00405060);
    m.setSpecular(0x00708090);
    m.setShininess(37.5f);
    m.setEmission(0x00A0B0C0);
    m.setEmissionPower(2.25);
    m.setOpacity(0.4f);
    m.setReflection(0.3);
    m.setReflectionColor(0x00332211);
    m.setRefraction(1.33);
    m.setRoughness(0.7);
    m.setShadowing(false);
    m.noOutline = true;
    // The setter reports whether it took the value, since it refuses some, such as 0.
    ASSERT_TRUE(m.setPreviewRadius(3.5f));
    m.setPreviewBackground(2);
    m.extraData = std::make_unique<QxExtraDataStore>();
    const std::uint8_t bytes[] = {9, 8, 7};
    m.extraData->set(u"plugin.data", bytes, 3);

    QxMaterial plain(u"plain");
    const std::string path = writeMaterials({&m, &plain});

    QxNativeReadBatch batch;
    read(path, batch);
    ASSERT_EQ(batch.materials.size(), 2u);
    const QxMaterial& r = *batch.materials[0];
    EXPECT_EQ(r.name, u"赤い金属");
    EXPECT_TRUE(r.isAmbientSeparate());
    EXPECT_EQ(r.getAmbient(), 0x00102030u);
    EXPECT_EQ(r.getDiffuse(), 0x00405060u);
    EXPECT_EQ(r.getSpecular(), 0x00708090u);
    EXPECT_EQ(r.getShininess(), 37.5f);
    EXPECT_EQ(r.getEmission(), 0x00A0B0C0u);
    EXPECT_EQ(r.getEmissionPower(), 2.25);
    EXPECT_EQ(r.getOpacity(), 0.4f);
    // Held as a double but stored as a float, so 0.3 comes back as about 0.300000012. Values such
    // as 2.25 and 37.5 are exact in both and need no cast.
    EXPECT_EQ(r.getReflection(), static_cast<double>(0.3f));
    EXPECT_EQ(r.getReflectionColor(), 0x00332211u);
    EXPECT_EQ(r.getRefraction(), static_cast<double>(1.33f));
    EXPECT_EQ(r.getRoughness(), static_cast<double>(0.7f));
    EXPECT_FALSE(r.getShadowing());
    EXPECT_TRUE(r.noOutline);
    EXPECT_EQ(r.getPreviewRadius(), 3.5f);
    EXPECT_EQ(r.getPreviewBackground(), 2);
    ASSERT_NE(r.extraData, nullptr);
    EXPECT_EQ(r.extraData->getSize(u"plugin.data"), 3);
    EXPECT_FALSE(r.hasAnimation());
    EXPECT_EQ(r.getEffectCount(), 0);
    EXPECT_TRUE(r.recordKeys) << "keys are recorded again once the material is read";

    const QxMaterial& p = *batch.materials[1];
    EXPECT_EQ(p.name, u"plain");
    EXPECT_FALSE(p.isAmbientSeparate());
    EXPECT_TRUE(p.getShadowing());
    // The default radius, which a material keeps when none has been set.
    EXPECT_EQ(p.getPreviewRadius(), 10.0f);
    EXPECT_EQ(p.extraData, nullptr);

    // A material without animation, effects or mode writes exactly the table.
    const std::vector<std::uint16_t> table = {0x2110, 0x2120, 0x2130, 0x2140, 0x2150,
                                              0x2160, 0x2170, 0x2178, 0x2180, 0x2190,
                                              0x2200, 0x2201, 0x2202, 0x2210};
    // This write replaces the file read above, which is fine because the batch already holds the
    // materials.
    EXPECT_EQ(recordTags(writeMaterials({&plain})), table);
    // The fuller material repeats the table unchanged and adds two tags after it, so the order of
    // the extra chunks is fixed here as well.
    std::vector<std::uint16_t> withMode = table;
    withMode.push_back(0x2211);
    withMode.push_back(0x0520);
    EXPECT_EQ(recordTags(writeMaterials({&m})), withMode);
}

TEST_F(MaterialsChunk, CurvesRoundTripWithTheLastComponentsRangeForEveryComponent) {
    QxMaterial m(u"anim");
    // With the ambient unlinked, the diffuse curves must not be passed on to it, which is checked
    // near the end.
    m.setSeparateAmbient(true);
    std::vector<std::unique_ptr<QxBSplineCurve>> diffuse;
    diffuse.push_back(curveThrough({{0, 0.1}, {0.3, 0.5}, {0.6, 0.2}, {1, 0.9}}));
    // Degrees 3, 2 and 1 for the three components show that each component stores a degree of its
    // own.
    diffuse.push_back(curveThrough({{0, 0.2}, {0.5, 0.4}, {1, 0.3}}, 2));
    diffuse.push_back(curveThrough({{0, 0.7}, {1, 0.8}}, 1));
    ASSERT_TRUE(m.setParameterAnimationCurves(std::move(diffuse), {1.0f, 2.0f, 3.0f},
                                              {0.0f, -1.0f, -2.0f}, materialDiffuse));
    std::vector<std::unique_ptr<QxBSplineCurve>> shininess;
    // Five keys of degree 3 have an inner knot at 0.5, so this curve also checks knots other than
    // 0 and 1.
    shininess.push_back(curveThrough({{0, 10}, {0.25, 40}, {0.5, 80}, {0.75, 20}, {1, 5}}));
    ASSERT_TRUE(
        m.setParameterAnimationCurves(std::move(shininess), {100.0f}, {0.0f}, materialShininess));

    QxNativeReadBatch batch;
    read(writeMaterials({&m}), batch);
    ASSERT_EQ(batch.materials.size(), 1u);
    const QxMaterial& r = *batch.materials[0];
    // Goes through all parameters, so a curve that lands on the wrong one is found too.
    for (int i = 0; i < materialAnimationParameterCount; ++i)
        EXPECT_EQ(r.isParameterAnimated(i), i == materialDiffuse || i == materialShininess) << i;
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        expectSameCurve(r.getParameterCurve(materialDiffuse, c),
                        m.getParameterCurve(materialDiffuse, c));
        float max = 0, min = 0;
        // The file has one range for the whole parameter. Maxima 1, 2, 3 and minima 0, -1, -2 were
        // set, and the values of the third component, 3 and -2, come back for all three.
        r.getParameterRange(materialDiffuse, c, max, min);
        EXPECT_EQ(max, 3.0f) << "the blue component's range";
        EXPECT_EQ(min, -2.0f);
    }
    EXPECT_FALSE(r.isParameterAnimated(materialAmbient)) << "independent ambient keeps no curves";
    expectSameCurve(r.getParameterCurve(materialShininess, 0),
                    m.getParameterCurve(materialShininess, 0));
}

TEST_F(MaterialsChunk, LinkedAmbientComesBackLinkedWithItsCurves) {
    QxMaterial m(u"linked");
    // Just the diffuse colour and curves are set in this test. The ambient ones follow because the
    // material starts out linked.
    m.setDiffuse(0x00336699);
    ASSERT_FALSE(m.isAmbientSeparate());
    ASSERT_EQ(m.getAmbient(), 0x00336699u);
    std::vector<std::unique_ptr<QxBSplineCurve>> curves;
    // The first value is 0, 0.1 or 0.2 depending on the component, so swapped components would not
    // pass as equal.
    for (int c = 0; c < 3; ++c)
        curves.push_back(curveThrough({{0, 0.1 * c}, {0.5, 0.5}, {1, 0.2}}, 2));
    m.setParameterAnimationCurves(std::move(curves), {1, 1, 1}, {0, 0, 0}, materialDiffuse);
    ASSERT_TRUE(m.isParameterAnimated(materialAmbient));

    const auto r = readOne(writeMaterials({&m}));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->isAmbientSeparate());
    EXPECT_EQ(r->getAmbient(), 0x00336699u);
    for (int c = 0; c < 3; ++c) {
        expectSameCurve(r->getParameterCurve(materialAmbient, c),
                        m.getParameterCurve(materialAmbient, c));
        expectSameCurve(r->getParameterCurve(materialDiffuse, c),
                        m.getParameterCurve(materialDiffuse, c));
    }
}

TEST_F(MaterialsChunk, OlderRecordsWithoutTheAmbientFlagLinkOnlyEqualColoursAndCurves) {
    // The ambient curves start at 0.25 in each case that has them. diffuseFirstValue decides
    // whether the diffuse curves match, and has no effect without diffuse curves.
    struct Case {
        const char* what;
        std::uint32_t ambient;
        std::uint32_t diffuse;
        bool ambientCurve;
        bool diffuseCurve;
        float diffuseFirstValue;
        bool linked;
    };
    // No flag is stored in these records, so the reader has to infer the link. It links when the
    // colours are equal and the curves are either absent on both sides or equal on both: 0.25
    // against 0.25 links, 0.25 against 0.5 does not.
    const Case cases[] = {
        {"equal colours", 0x00445566, 0x00445566, false, false, 0.0f, true},
        {"different colours", 0x00445566, 0x00445567, false, false, 0.0f, false},
        {"equal colours and curves", 0x00112233, 0x00112233, true, true, 0.25f, true},
        {"only ambient animated", 0x00112233, 0x00112233, true, false, 0.25f, false},
        {"different curves", 0x00112233, 0x00112233, true, true, 0.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes one colour parameter with three equal components. The two keys of degree 1 go
        // with four knots, 2 + 1 + 1, and the range has to follow the closed group.
        auto colourCurves = [&](QxWqzFileIO& w, std::uint32_t parameter, float first) {
            w.beginChunk(wqzChunkAnimatedParameter);
            w.writeUInt32(parameter);
            w.writeUInt32(3);
            for (int k = 0; k < 3; ++k)
                putComponent(w, 1, {{0.0f, first}, {1.0f, 0.75f}}, {0, 0, 1, 1});
            w.endChunk();
            putRange(w, 0.0f, 1.0f);
        };
        const std::string path = writeRecord([&](QxWqzFileIO& w) {
            putColourChunk(w, wqzChunkMaterialAmbient, c.ambient);
            putColourChunk(w, wqzChunkMaterialDiffuse, c.diffuse);
            // Without any curve the list chunk is left out altogether, not written empty.
            if (c.ambientCurve || c.diffuseCurve) {
                w.beginChunk(wqzChunkAnimationList);
                if (c.ambientCurve)
                    colourCurves(w, materialAmbient, 0.25f);
                if (c.diffuseCurve)
                    colourCurves(w, materialDiffuse, c.diffuseFirstValue);
                w.endChunk();
            }
        });
        const auto r = readOne(path);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->isAmbientSeparate(), !c.linked);
        // The inference must not alter either colour, whichever way it goes.
        EXPECT_EQ(r->getAmbient(), c.ambient);
        EXPECT_EQ(r->getDiffuse(), c.diffuse);
    }
}

TEST_F(MaterialsChunk, StoredAmbientFlagZeroTakesTheDiffuseColour) {
    const std::string path = writeRecord([&](QxWqzFileIO& w) {
        // The two colours differ on purpose. In a record without the flag that would unlink them,
        // but here the stored flag decides, and the ambient colour of the file gives way to the
        // diffuse one.
        putColourChunk(w, wqzChunkMaterialAmbient, 0x000000FF);
        putColourChunk(w, wqzChunkMaterialDiffuse, 0x0000FF00);
        w.beginChunk(wqzChunkMaterialSeparateAmbient);
        w.writeBool(false);
        w.endChunk();
    });
    const auto r = readOne(path);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->isAmbientSeparate());
    EXPECT_EQ(r->getAmbient(), 0x0000FF00u);
}

TEST_F(MaterialsChunk, EffectsRoundTripAndMissingPlugInsAreKeptForTheNextSave) {
    QxMaterial m(u"effects");
    // Bound while the plug-ins are registered, as the material editor does.
    auto angulet = std::make_unique<QxFunctionalMaterial>();
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.angulet", *angulet));
    // Arbitrary bytes: the block is expected back byte for byte with its length.
    const std::uint8_t block[] = {1, 2, 3, 4, 5};
    angulet->setParameterBlock(block, 5);
    m.addEffect(std::move(angulet));
    // A plug-in the reading side will not have.
    auto gone = std::make_unique<QxFunctionalMaterial>(
        std::vector<QxEffectParameterDeclaration>{{false, 1.0f, 0.0f}});
    // This identifier is not in the registry. The one parameter declared by hand above is what
    // lets a curve be set on the effect further down.
    gone->identifier = u"km.gone";
    const std::uint8_t goneBlock[] = {9, 8, 7};
    gone->setParameterBlock(goneBlock, 3);
    m.addEffect(std::move(gone));
    // Stands after the effect without a plug-in, so its curve at index 2 shows that effect numbers
    // do not shift when a plug-in is missing.
    auto noise = std::make_unique<QxFunctionalMaterial>();
    ASSERT_TRUE(QxFunctionalMaterial::bindById(u"km.noise", *noise));
    m.addEffect(std::move(noise));

    // Colour parameter 0 of the first effect with ranges per component;
    // curves on the missing plug-in's effect and on the last one.
    std::vector<std::unique_ptr<QxBSplineCurve>> colour;
    for (int c = 0; c < 3; ++c)
        colour.push_back(curveThrough({{0, 0.1}, {0.5, 0.2 * c}, {1, 0.3}}, 2));
    // The first number is the parameter and the second the effect. The lists that follow give the
    // maximum and then the minimum for each component.
    ASSERT_TRUE(m.setEffectParameterAnimationCurves(0, 0, std::move(colour), {0.5f, 0.6f, 0.7f},
                                                    {0.0f, 0.1f, 0.2f}));
    std::vector<std::unique_ptr<QxBSplineCurve>> goneCurve;
    goneCurve.push_back(curveThrough({{0, 1}, {1, 0}}, 1));
    ASSERT_TRUE(m.setEffectParameterAnimationCurves(0, 1, std::move(goneCurve), {1}, {0}));
    std::vector<std::unique_ptr<QxBSplineCurve>> size;
    size.push_back(curveThrough({{0, 2}, {0.5, 9}, {1, 4}}, 2));
    ASSERT_TRUE(m.setEffectParameterAnimationCurves(0, 2, std::move(size), {9}, {2}));

    QxNativeReadBatch batch;
    read(writeMaterials({&m}), batch);
    ASSERT_EQ(batch.materials.size(), 1u);
    // Takes the material out of the batch, whose messages are still needed below.
    const std::unique_ptr<QxMaterial> r = std::move(batch.materials[0]);
    ASSERT_EQ(r->getEffectCount(), 3) << "the effect without plug-in stays";
    ASSERT_EQ(batch.messages.size(), 1u);
    EXPECT_EQ(batch.messages[0].text, missingPluginsMessage({u"km.gone"}));
    EXPECT_NE(batch.messages[0].text.find(u"\nkm.gone"), std::u16string::npos);
    const QxFunctionalMaterial* first = r->getEffect(0);
    EXPECT_EQ(first->identifier, u"km.angulet");
    ASSERT_EQ(first->size, 5);
    EXPECT_TRUE(std::equal(block, block + 5, first->data.get()));
    for (int c = 0; c < 3; ++c) {
        const QxBSplineCurve* curve = nullptr;
        float max = 0, min = 0;
        // The getter's order differs from the setter's: parameter, component, then effect.
        ASSERT_TRUE(r->getEffectParameterAnimationCurve(0, c, 0, curve, max, min));
        const QxBSplineCurve* written = nullptr;
        float wmax = 0, wmin = 0;
        m.getEffectParameterAnimationCurve(0, c, 0, written, wmax, wmin);
        expectSameCurve(curve, written);
        // As with the material's own parameters, the range of the last component, 0.2 to 0.7, is
        // returned for each component.
        EXPECT_EQ(max, 0.7f);
        EXPECT_EQ(min, 0.2f);
    }
    // The missing plug-in's effect: its record as written, no entry points.
    const QxFunctionalMaterial* kept = r->getEffect(1);
    EXPECT_EQ(kept->identifier, u"km.gone");
    // With no plug-in to bind to, the entry points stay null, so code that runs effects has to
    // allow for that.
    EXPECT_EQ(kept->module, nullptr);
    EXPECT_EQ(kept->setup, nullptr);
    ASSERT_EQ(kept->size, 3);
    EXPECT_TRUE(std::equal(goneBlock, goneBlock + 3, kept->data.get()));
    {
        const QxBSplineCurve* curve = nullptr;
        float max = 0, min = 0;
        ASSERT_TRUE(r->getEffectParameterAnimationCurve(0, 0, 1, curve, max, min));
        const QxBSplineCurve* written = nullptr;
        float wmax = 0, wmin = 0;
        m.getEffectParameterAnimationCurve(0, 0, 1, written, wmax, wmin);
        expectSameCurve(curve, written);
    }
    EXPECT_EQ(r->getEffect(2)->identifier, u"km.noise");
    const QxBSplineCurve* curve = nullptr;
    float max = 0, min = 0;
    ASSERT_TRUE(r->getEffectParameterAnimationCurve(0, 0, 2, curve, max, min));
    const QxBSplineCurve* written = nullptr;
    m.getEffectParameterAnimationCurve(0, 0, 2, written, max, min);
    expectSameCurve(curve, written);
    EXPECT_EQ(max, 9.0f);

    // Saved again without the plug-in, the file's material is the same (past
    // the container's header word, which any value fills).
    std::vector<std::uint8_t> again = readWholeFile(writeMaterials({r.get()}));
    std::vector<std::uint8_t> original = readWholeFile(writeMaterials({&m}));
    ASSERT_GT(again.size(), 8u);
    ASSERT_GT(original.size(), 8u);
    // The word at bytes 4 to 7 is blanked in both copies, and the rest must match exactly.
    std::fill(again.begin() + 4, again.begin() + 8, 0);
    std::fill(original.begin() + 4, original.begin() + 8, 0);
    // The material read back has 0.7 as the maximum of each component where the first one had 0.5,
    // 0.6 and 0.7. The files still agree, because the last component's range is the one that is
    // stored.
    EXPECT_EQ(again, original);
}

TEST_F(MaterialsChunk, AMissingPlugInOfTheProgramIsNamedByItsNameAndFile) {
    QxMaterial m(u"missing");
    // Neither identifier is registered in SetUp. The first is still shown by a readable name and
    // file, the second by its bare identifier.
    for (const char16_t* identifier : {u"km.lattice", u"km.gone"}) {
        auto effect = std::make_unique<QxFunctionalMaterial>();
        effect->identifier = identifier;
        m.addEffect(std::move(effect));
    }
    QxNativeReadBatch batch;
    read(writeMaterials({&m}), batch);
    // Two missing plug-ins share one message, one per line and in the order of the effects.
    ASSERT_EQ(batch.messages.size(), 1u);
    EXPECT_EQ(batch.messages[0].text,
              u"次のプラグインがインストールされていないため、その効果は使えません。"
              u"効果の設定は保存時にそのまま残り、プラグインをインストールすると再び使えます。"
              u"\n格子（lattice.kfm）\nkm.gone");
}

TEST_F(MaterialsChunk, OlderEffectIdentifierOpensAsItsSuccessor) {
    const std::string path = writeRecord([&](QxWqzFileIO& w) {
        w.beginChunk(wqzChunkMaterialEffect);
        w.beginChunk(wqzChunkEffectIdentifier);
        // The reader must turn this identifier into km.angulet, which SetUp has registered, and
        // keep the parameter block that comes after it.
        w.writeString(u"km.varyTrans");
        w.endChunk();
        w.beginChunk(wqzChunkEffectParameters);
        // The length counts just the two letters, not the closing zero of the literal, and comes
        // back as the size 2.
        w.writeByteBlock("xy", 2);
        w.endChunk();
        w.endChunk();
    });
    const auto r = readOne(path);
    ASSERT_TRUE(r);
    ASSERT_EQ(r->getEffectCount(), 1);
    EXPECT_EQ(r->getEffect(0)->identifier, u"km.angulet");
    EXPECT_EQ(r->getEffect(0)->size, 2);
}

TEST_F(MaterialsChunk, ReaderRulesForStoredValues) {
    const std::string path = writeRecord([&](QxWqzFileIO& w) {
        w.beginChunk(wqzChunkMaterialPreviewRadius);
        w.writeFloat(0.0f); // refused by the setter: the default stays
        w.endChunk();
        w.beginChunk(wqzChunkMaterialPreviewBackground);
        // A stored 7 is not taken as it is: the material ends up with background 2.
        const std::uint8_t seven = 7;
        w.writeBytes(&seven, 1);
        w.endChunk();
        w.beginChunk(wqzChunkMaterialShadowing);
        // Shadowing is on by default, so reading off here shows that the reader stores false for a
        // byte of 2 and does not just skip it.
        const std::uint8_t two = 2;
        w.writeBytes(&two, 1);
        w.endChunk();
        w.beginChunk(0x2999); // unknown: skipped by its length
        w.writeUInt32(1234);
        w.endChunk();
        w.beginChunk(wqzChunkMaterialEmission);
        // The first byte lands lowest in the packed colour, so 1, 2, 3 reads back as 0x00030201.
        w.writeColor(1, 2, 3);
        w.writeFloat(4.0f);
        w.writeFloat(99.0f); // reserved value, dropped
        w.endChunk();
        w.beginChunk(wqzChunkAnimationList);
        w.beginChunk(wqzChunkAnimatedParameter);
        w.writeUInt32(materialShininess);
        w.writeUInt32(1);
        // No degree chunk: degree 3, which these four keys and eight knots fit.
        putComponent(w, -1, {{0, 1}, {0.3f, 2}, {0.6f, 3}, {1, 4}}, {0, 0, 0, 0, 1, 1, 1, 1});
        w.endChunk();
        putRange(w, 0.0f, 10.0f);
        w.beginChunk(wqzChunkAnimatedParameter);
        w.writeUInt32(materialRoughness);
        w.writeUInt32(1);
        // A knot count that does not fit gives an empty curve, not damage.
        putComponent(w, 2, {{0, 1}, {0.5f, 2}, {1, 3}}, {0, 0, 1, 1});
        w.endChunk();
        putRange(w, 0.0f, 1.0f);
        w.beginChunk(wqzChunkAnimatedParameter);
        w.writeUInt32(40); // no such parameter: ignored
        w.writeUInt32(1);
        putComponent(w, 1, {{0, 1}, {1, 3}}, {0, 0, 1, 1});
        w.endChunk();
        // The range of the ignored parameter is still there and must be read past, or the list
        // would get out of step.
        putRange(w, 0.0f, 1.0f);
        w.endChunk();
    });
    const auto r = readOne(path);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->getPreviewRadius(), 10.0f);
    EXPECT_EQ(r->getPreviewBackground(), 2);
    EXPECT_FALSE(r->getShadowing()) << "a flag is set only by byte 1";
    EXPECT_EQ(r->getEmission(), 0x00030201u);
    EXPECT_EQ(r->getEmissionPower(), 4.0);
    const QxBSplineCurve* shininess = r->getParameterCurve(materialShininess, 0);
    ASSERT_NE(shininess, nullptr);
    EXPECT_EQ(shininess->getDegree(), 3);
    EXPECT_EQ(shininess->getControlPointCount(), 4u);
    const QxBSplineCurve* roughness = r->getParameterCurve(materialRoughness, 0);
    // The curve exists but is empty, with degree 0 and no points or knots. Code that uses such a
    // curve has to check the counts, as a test for null is not enough.
    ASSERT_NE(roughness, nullptr);
    EXPECT_EQ(roughness->getDegree(), 0);
    EXPECT_EQ(roughness->getControlPointCount(), 0u);
    EXPECT_EQ(roughness->getKnotCount(), 0u);
}

TEST_F(MaterialsChunk, DamagedRecordsFail) {
    struct Case {
        const char* what;
        Body body;
    };
    // Writes exactly one component whatever count is given, so the caller can make the stored
    // count disagree with the contents.
    auto parameterGroup = [](QxWqzFileIO& w, std::uint32_t count) {
        w.beginChunk(wqzChunkAnimatedParameter);
        w.writeUInt32(materialShininess);
        w.writeUInt32(count);
        putComponent(w, 1, {{0, 1}, {1, 2}}, {0, 0, 1, 1});
        w.endChunk();
    };
    const Case cases[] = {
        {"parameter group without its range",
         [&](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkAnimationList);
             parameterGroup(w, 1);
             // The second group stands where the range of the first one is due.
             parameterGroup(w, 1);
             putRange(w, 0, 1);
             w.endChunk();
         }},
        {"range missing at the end of the list",
         [&](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkAnimationList);
             // Here the list ends where the range is due, so there is no chunk left to look at.
             parameterGroup(w, 1);
             w.endChunk();
         }},
        {"component count beyond the group",
         [&](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkAnimationList);
             // The count exceeds what the bytes of the group could ever hold. It has to be
             // reported as damage like the smaller mismatch in the next case.
             parameterGroup(w, 0xFFFFFFFF);
             putRange(w, 0, 1);
             w.endChunk();
         }},
        {"one component fewer than counted",
         [&](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkAnimationList);
             parameterGroup(w, 2);
             putRange(w, 0, 1);
             w.endChunk();
         }},
        {"key count beyond the chunk",
         [&](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkAnimationList);
             w.beginChunk(wqzChunkAnimatedParameter);
             w.writeUInt32(materialShininess);
             w.writeUInt32(1);
             w.beginChunk(wqzChunkAnimationComponent);
             w.beginChunk(wqzChunkAnimationKeys);
             // The chunk ends right after this count, so not one of the announced keys is there.
             w.writeUInt32(0x7FFFFFFF);
             w.endChunk();
             w.endChunk();
             w.endChunk();
             putRange(w, 0, 1);
             w.endChunk();
         }},
        {"knot count beyond the chunk",
         [&](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkAnimationList);
             w.beginChunk(wqzChunkAnimatedParameter);
             w.writeUInt32(materialShininess);
             w.writeUInt32(1);
             w.beginChunk(wqzChunkAnimationComponent);
             w.beginChunk(wqzChunkAnimationCurveKnots);
             // Three knots take 12 bytes, but the single float below gives 4.
             w.writeUInt32(3);
             w.writeFloat(0);
             w.endChunk();
             w.endChunk();
             w.endChunk();
             putRange(w, 0, 1);
             w.endChunk();
         }},
        {"colour without its type code",
         [](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkMaterialDiffuse);
             // A colour begins with a type code. The three bytes after it have the right length,
             // so the wrong code is the fault being tested.
             w.writeInt16(wqzTypePoint);
             w.writeBytes("abc", 3);
             w.endChunk();
         }},
        {"parameter block without its type code",
         [](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkMaterialEffect);
             w.beginChunk(wqzChunkEffectParameters);
             // The length of zero would be valid for an empty block, which leaves the type code as
             // the reason to fail.
             w.writeInt16(wqzTypeText);
             w.writeUInt32(0);
             w.endChunk();
             w.endChunk();
         }},
        {"opacity cut short",
         [](QxWqzFileIO& w) {
             w.beginChunk(wqzChunkMaterialOpacity);
             // Two bytes where a float needs four.
             w.writeInt16(0);
             w.endChunk();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must give code 1. A result of -1 would mean that the damaged record was read
        // without complaint.
        EXPECT_EQ(failureCode(writeRecord(c.body)), 1);
    }
}

// An empty list must still produce the chunk itself: read() insists on finding its header and tag
// before it looks for materials.
TEST_F(MaterialsChunk, EmptyListWritesAnEmptyChunk) {
    const std::string path = writeMaterials({});
    QxNativeReadBatch batch;
    read(path, batch);
    EXPECT_TRUE(batch.materials.empty());
}

} // namespace
