// The settings file's "RenderingSetting" section: what the writer emits, what
// comes back from a written file, and how the reader treats values from any
// file (clamps, presence-only keys, missing colour components).

#include "app/QxSettingsSections.h"
#include "document/QxXmlDocument.h"
#include "document/QxRenderSettings.h"
#include "tests/document/render_settings_values.h"
#include "tests/view/view_manager_test_host.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Calls the section's writer and reader directly, without the application's file handling around
// them. Each test gets a new fixture object, so settings changed in one test do not reach the next
// through the manager.
class SettingsRenderingTest : public ViewManagerFixture {
protected:
    void SetUp() override { createManager(); }

    // Returns a reference to the manager's own settings. Assigning to it changes what the writer
    // emits and what the reader overwrites, so a test that needs the old values has to copy them
    // first.
    QxRenderSettings& render() { return manager->renderSettings(); }
    QxSettingsTargets targets() { return {getApplicationOptions(), *document, *manager}; }

    // Writes the section of the current settings into a whole settings
    // document, saves it and returns the path.
    std::string writeFile(const std::string& name) {
        // The writer receives the ApplicationState element and adds its own RenderingSetting child
        // below it, so the surrounding elements have to be built here for the file to have the
        // shape readFile expects.
        QxXmlDocument xml;
        QxXmlElement container = xml.createRoot("KalvenModeller").addChild("ApplicationState");
        writeRenderSettings(container, targets());
        const std::string path = root.file(name);
        // EXPECT is used because a fatal assertion cannot stand in a function that returns a
        // value. After a failed save the path is returned all the same, and the load that follows
        // reports the second failure.
        EXPECT_TRUE(xml.save(path));
        return path;
    }

    void readFile(const std::string& path) {
        QxXmlDocument xml;
        // A fatal failure here leaves only this helper, not the calling test, whose later checks
        // then run against settings that were not read.
        ASSERT_TRUE(xml.load(path));
        QxSettingsTargets t = targets();
        // The reader looks for RenderingSetting itself; what it is given is the parent element.
        readRenderSettings(xml.root().child("ApplicationState"), t);
    }

    // Reads a file whose RenderingSetting element holds `body`.
    void readSection(const std::string& body) {
        // The body is placed in the file unescaped, so it has to be well-formed XML by itself. One
        // file name is enough, as each call replaces the content.
        const std::string path = root.file("section.xml");
        {
            // The inner block ends the stream's life before readFile opens the path. Without it,
            // part of the text could still be in the buffer and the load would see a shortened
            // file.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out << "<?xml version=\"1.0\" ?>\n<KalvenModeller><ApplicationState><RenderingSetting>"
                << body << "</RenderingSetting></ApplicationState></KalvenModeller>\n";
        }
        readFile(path);
    }
};

// Compares field by field so that a failure names the setting. A field added to QxRenderSettings
// needs a line here too, otherwise the round trip does not notice its loss. The keepViewAspect
// switch is not compared; tests that care about it check it themselves.
void expectSameSettings(const QxRenderSettings& a, const QxRenderSettings& b) {
    EXPECT_EQ(a.imageWidth, b.imageWidth);
    EXPECT_EQ(a.imageHeight, b.imageHeight);
    EXPECT_EQ(a.editLight, b.editLight);
    // Compared exactly although the file holds this value with six decimals. The round trip
    // therefore needs test values that six decimals can express, such as 0.25; a third would come
    // back different.
    EXPECT_EQ(a.editLightStrength, b.editLightStrength);
    EXPECT_EQ(a.softShadowAngle, b.softShadowAngle);
    EXPECT_EQ(a.softShadowPrecision, b.softShadowPrecision);
    EXPECT_EQ(a.ambientColor, b.ambientColor);
    EXPECT_EQ(a.ambientStrength, b.ambientStrength);
    EXPECT_EQ(a.areaLightPrecision, b.areaLightPrecision);
    EXPECT_EQ(a.backgroundColor, b.backgroundColor);
    EXPECT_EQ(a.interpolateImage, b.interpolateImage);
    EXPECT_EQ(a.fog, b.fog);
    EXPECT_EQ(a.fogStrength, b.fogStrength);
    EXPECT_EQ(a.antialiasing, b.antialiasing);
    EXPECT_EQ(a.antialiasingPrecision, b.antialiasingPrecision);
    EXPECT_EQ(a.antialiasingThreshold, b.antialiasingThreshold);
    EXPECT_EQ(a.threadCount, b.threadCount);
    EXPECT_EQ(a.depthOfField, b.depthOfField);
    EXPECT_EQ(a.depthOfFieldStrength, b.depthOfFieldStrength);
    EXPECT_EQ(a.depthOfFieldPrecision, b.depthOfFieldPrecision);
    EXPECT_EQ(a.depthOfFieldThreshold, b.depthOfFieldThreshold);
    EXPECT_EQ(a.maxRayLevel, b.maxRayLevel);
    EXPECT_EQ(a.faceDirOnRefraction, b.faceDirOnRefraction);
    EXPECT_EQ(a.reflectionBlur, b.reflectionBlur);
    EXPECT_EQ(a.reflectionBlurPrecision, b.reflectionBlurPrecision);
    EXPECT_EQ(a.transparencyBlur, b.transparencyBlur);
    EXPECT_EQ(a.transparencyBlurPrecision, b.transparencyBlurPrecision);
    EXPECT_EQ(a.shadowing, b.shadowing);
    EXPECT_EQ(a.transShadow, b.transShadow);
    EXPECT_EQ(a.quasiCaustics, b.quasiCaustics);
    EXPECT_EQ(a.quasiCausticsStrength, b.quasiCausticsStrength);
    EXPECT_EQ(a.preserveAlphaImage, b.preserveAlphaImage);
    EXPECT_EQ(a.nurbsSurfaceDirectRendering, b.nurbsSurfaceDirectRendering);
    EXPECT_EQ(a.sDivSurfaceAutoDivision, b.sDivSurfaceAutoDivision);
    EXPECT_EQ(a.sDivSurfaceAutoDivisionCount, b.sDivSurfaceAutoDivisionCount);
    EXPECT_EQ(a.tMeshAutoDivisionCount, b.tMeshAutoDivisionCount);
    EXPECT_EQ(a.globalIllumination, b.globalIllumination);
    EXPECT_EQ(a.irradianceThreshold, b.irradianceThreshold);
    EXPECT_EQ(a.oneLevelDistribution, b.oneLevelDistribution);
    EXPECT_EQ(a.photonNumber, b.photonNumber);
    EXPECT_EQ(a.photonBundleNumber, b.photonBundleNumber);
    EXPECT_EQ(a.irradianceCacheSize, b.irradianceCacheSize);
    EXPECT_EQ(a.giShadowSimpleCalculation, b.giShadowSimpleCalculation);
    EXPECT_EQ(a.giShadowDirectLight, b.giShadowDirectLight);
    EXPECT_EQ(a.indirectLightPower, b.indirectLightPower);
    EXPECT_EQ(a.celestialLight, b.celestialLight);
    EXPECT_EQ(a.celestialLightType, b.celestialLightType);
    EXPECT_EQ(a.celestialLightPower, b.celestialLightPower);
    EXPECT_EQ(a.caustics, b.caustics);
    EXPECT_EQ(a.causticsPrecision, b.causticsPrecision);
    EXPECT_EQ(a.addAmbientLight, b.addAmbientLight);
    EXPECT_EQ(a.toonRendering, b.toonRendering);
    // Exact comparison works for this float because it is written with nine significant digits,
    // which are enough to get the same float back.
    EXPECT_EQ(a.lightShadowBlur, b.lightShadowBlur);
    EXPECT_EQ(a.outlineColor, b.outlineColor);
    EXPECT_EQ(a.outlineWidth, b.outlineWidth);
    EXPECT_EQ(a.lineByDepth, b.lineByDepth);
    EXPECT_EQ(a.depthLineStartThreshold, b.depthLineStartThreshold);
    EXPECT_EQ(a.depthLineMaxThreshold, b.depthLineMaxThreshold);
    EXPECT_EQ(a.depthLineIndicate, b.depthLineIndicate);
    EXPECT_EQ(a.depthLineColor, b.depthLineColor);
    EXPECT_EQ(a.depthLineWidth, b.depthLineWidth);
    EXPECT_EQ(a.lineByNormal, b.lineByNormal);
    EXPECT_EQ(a.normalLineStartAngle, b.normalLineStartAngle);
    EXPECT_EQ(a.normalLineMaxAngle, b.normalLineMaxAngle);
    EXPECT_EQ(a.normalLineIndicate, b.normalLineIndicate);
    EXPECT_EQ(a.normalLineColor, b.normalLineColor);
    EXPECT_EQ(a.normalLineWidth, b.normalLineWidth);
}

// Lists the direct children in file order and keeps repeated names, so comparing the result with a
// literal list checks order, number and spelling in one step. An element without children gives an
// empty list.
std::vector<std::string> childNames(QxXmlElement element) {
    std::vector<std::string> names;
    for (QxXmlElement c = element.firstChildElement(); c; c = c.nextSiblingElement())
        names.push_back(c.name());
    return names;
}

TEST_F(SettingsRenderingTest, RoundTripKeepsEveryValueButTheOnesTheReaderOverrides) {
    setRenderSettingsOffDefaults(render());
    // One more than 8 bits can hold, to show what the reader does with the upper bits.
    render().areaLightPrecision = 256;
    // The copy is taken before the reset. Being a separate object, it keeps the written values
    // while the manager's settings go back to defaults and are then read.
    QxRenderSettings expected = render();
    const std::string path = writeFile("roundtrip.xml");

    // Without this reset, a key the reader skipped would still hold the written value and the loss
    // would go unseen.
    render().resetToDefaults();
    // Not in the file: a read leaves them as they are.
    render().giShadowSimpleCalculation = true;
    // The pair is the opposite of what the reader stores when it meets a SimpleCalculation element
    // (false and true), so a file that did carry the element would show up in the comparison.
    render().giShadowDirectLight = false;
    readFile(path);

    // The reader's own rules: the editing light comes back on, global
    // illumination off, the cache size as 40000, level 256 keeps its low
    // 8 bits, and the size is set without the keep-aspect switch.
    expected.editLight = true;
    expected.globalIllumination = false;
    expected.irradianceCacheSize = 40000;
    // The level is first raised to at least 1 and then cut to its low 8 bits. That gives 256 → 0,
    // 259 → 3 and -4 → 1. With the steps the other way round, 256 would end as 1 and -4 as 252.
    expected.areaLightPrecision = 0;
    expected.giShadowSimpleCalculation = true;
    expected.giShadowDirectLight = false;
    expectSameSettings(render(), expected);
    EXPECT_FALSE(render().keepViewAspect);
}

TEST_F(SettingsRenderingTest, WriterUsesTheRowFormatsAndTheFileOrder) {
    // The literal texts below are the default values in their file form, so changing a default in
    // QxRenderSettings also means changing them here.
    render().resetToDefaults();
    QxXmlDocument xml;
    QxXmlElement container = xml.createRoot("KalvenModeller").addChild("ApplicationState");
    writeRenderSettings(container, targets());
    const QxXmlElement rendering = container.child("RenderingSetting");
    ASSERT_TRUE(rendering);

    // The full list is compared, so a new group has to be added here at the place where the writer
    // emits it.
    EXPECT_EQ(childNames(rendering), (std::vector<std::string>{"Image", "Light", "Environment"}));
    const QxXmlElement light = rendering.child("Light");
    EXPECT_EQ(childNames(light),
              (std::vector<std::string>{"EdittingLight", "Ambient", "SoftShadowCalcLevel"}));
    // The element names are part of the file format and are spelled the same way in the files the
    // reader is tested with. A name changed on one side only would leave its values unread.
    EXPECT_EQ(childNames(light.child("EdittingLight")),
              (std::vector<std::string>{"Strength", "SoftShadowAngle", "SoftShadowPrecision"}));
    EXPECT_EQ(light.child("EdittingLight").attribute("valid"), "true");
    // This row is written with a fixed six decimals, even where fewer would do.
    EXPECT_EQ(light.child("EdittingLight").child("Strength").text(), "0.800000");
    EXPECT_EQ(light.child("SoftShadowCalcLevel").text(), "3");
    // A colour goes out as one decimal attribute for each component and not as a packed number.
    EXPECT_EQ(light.child("Ambient").child("Color").attribute("red"), "255");

    const QxXmlElement environment = rendering.child("Environment");
    EXPECT_EQ(childNames(environment),
              (std::vector<std::string>{"Background", "Fog", "Antialiasing", "ThreadNum",
                                        "DepthOfField", "ReflectionAndTransparency",
                                        "PreserveAlpha", "RenderingNurbs",
                                        "OptimizeSDivSurfaceDivision",
                                        "TMeshSmoothingMaxDivisionNum", "GrobalIllumination",
                                        "ToonRendering"}));
    EXPECT_EQ(childNames(environment.child("DepthOfField")),
              (std::vector<std::string>{"Strength", "Level", "Threshold"}));
    EXPECT_EQ(environment.child("Fog").child("Strength").text(), "0.400000");

    const QxXmlElement gi = environment.child("GrobalIllumination");
    // The switch is an attribute of the group. The children are written even when it is off, so
    // the values of a disabled group are not lost.
    EXPECT_EQ(gi.attribute("valid"), "false");
    // SimpleCalculation is read from old files but never written.
    EXPECT_EQ(childNames(gi), (std::vector<std::string>{"IrradianceThreshold",
                                                        "OneLevelDistribution", "Photon",
                                                        "IrradianceCacheSize",
                                                        "IndirectLightPower", "CelestialLight",
                                                        "Caustics", "AddAmbientLight"}));
    // Written in the short form, without trailing zeros, unlike the strengths above that have six
    // decimals. The two formats are checked separately because the text of the file would change
    // if a row moved from one to the other.
    EXPECT_EQ(gi.child("IndirectLightPower").text(), "1");
    EXPECT_EQ(gi.child("IrradianceCacheSize").text(), "40000");

    const QxXmlElement toon = environment.child("ToonRendering");
    EXPECT_EQ(childNames(toon), (std::vector<std::string>{"LightShadowBlur", "Outline",
                                                          "LineByDepth", "LineByNormal"}));
    // %.9g of the float 0.025.
    EXPECT_EQ(toon.child("LightShadowBlur").text(), "0.0250000004");
    EXPECT_EQ(childNames(toon.child("LineByNormal")),
              (std::vector<std::string>{"StartThreshold", "MaxThreshold", "IndicateLine",
                                        "Width"}));
    EXPECT_EQ(childNames(toon.child("LineByNormal").child("IndicateLine")),
              (std::vector<std::string>{"Color"}));
    // The same short form for an angle: 60 degrees has no decimal point.
    EXPECT_EQ(toon.child("LineByNormal").child("StartThreshold").text(), "60");
}

TEST_F(SettingsRenderingTest, ReaderAppliesEachRowsRule) {
    using Settings = QxRenderSettings;
    // Each row is a fragment of XML, an optional step that moves settings off their defaults
    // before the read, and a check. Rows without that step start from plain defaults. Where a
    // limit is tested, the input lies outside it: a caustics precision of 0 becomes 1 and 20
    // becomes 10, and a normal angle of 200 becomes 180 and -4 becomes 0.
    const struct Case {
        const char* body;
        // An empty function when the row gives nullptr, which is why the loop tests it before the
        // call.
        std::function<void(Settings&)> prepare;
        std::function<void(const Settings&)> check;
    } cases[] = {
        {"<GrobalIllumination><Caustics><Precision>0</Precision></Caustics></GrobalIllumination>",
         nullptr, [](const Settings& s) { EXPECT_EQ(s.causticsPrecision, 1); }},
        {"<GrobalIllumination><Caustics><Precision>20</Precision></Caustics></GrobalIllumination>",
         nullptr, [](const Settings& s) { EXPECT_EQ(s.causticsPrecision, 10); }},
        {"<GrobalIllumination><CelestialLight><Type>-3</Type></CelestialLight></GrobalIllumination>",
         nullptr, [](const Settings& s) { EXPECT_EQ(s.celestialLightType, 1); }},
        {"<GrobalIllumination><CelestialLight><Type>0</Type></CelestialLight></GrobalIllumination>",
         [](Settings& s) { s.celestialLightType = 1; },
         [](const Settings& s) { EXPECT_EQ(s.celestialLightType, 0); }},
        {"<GrobalIllumination><CelestialLight><Power>1.5</Power></CelestialLight></GrobalIllumination>",
         nullptr, [](const Settings& s) { EXPECT_EQ(s.celestialLightPower, 1.0f); }},
        {"<GrobalIllumination><CelestialLight><Power>-2</Power></CelestialLight></GrobalIllumination>",
         nullptr, [](const Settings& s) { EXPECT_EQ(s.celestialLightPower, 0.0f); }},
        {"<ToonRendering><LightShadowBlur>1.7</LightShadowBlur></ToonRendering>", nullptr,
         [](const Settings& s) { EXPECT_EQ(s.lightShadowBlur, 1.0f); }},
        {"<ToonRendering><LightShadowBlur>-0.5</LightShadowBlur></ToonRendering>", nullptr,
         [](const Settings& s) { EXPECT_EQ(s.lightShadowBlur, 0.0f); }},
        {"<ToonRendering><LineByNormal><StartThreshold>200</StartThreshold></LineByNormal>"
         "</ToonRendering>",
         nullptr, [](const Settings& s) { EXPECT_EQ(s.normalLineStartAngle, 180.0f); }},
        {"<ToonRendering><LineByNormal><StartThreshold>-4</StartThreshold></LineByNormal>"
         "</ToonRendering>",
         nullptr, [](const Settings& s) { EXPECT_EQ(s.normalLineStartAngle, 0.0f); }},
        {"<ToonRendering><LineByNormal><StartThreshold>70</StartThreshold>"
         "<MaxThreshold>65</MaxThreshold></LineByNormal></ToonRendering>",
         nullptr, [](const Settings& s) { EXPECT_EQ(s.normalLineMaxAngle, 70.0f); }},
        {"<ToonRendering><LineByDepth><StartThreshold>-3</StartThreshold>"
         "<MaxThreshold>-1</MaxThreshold></LineByDepth></ToonRendering>",
         nullptr,
         [](const Settings& s) {
             // The start value is limited first: -3 becomes 0. The maximum is then raised to at
             // least the start, so -1 becomes 0 as well. The next row shows the same rule with 30
             // and 12, where the maximum ends as 30 although 12 alone would be valid.
             EXPECT_EQ(s.depthLineStartThreshold, 0.0f);
             EXPECT_EQ(s.depthLineMaxThreshold, 0.0f);
         }},
        {"<ToonRendering><LineByDepth><StartThreshold>30</StartThreshold>"
         "<MaxThreshold>12</MaxThreshold></LineByDepth></ToonRendering>",
         nullptr, [](const Settings& s) { EXPECT_EQ(s.depthLineMaxThreshold, 30.0f); }},
        {"<ToonRendering><Outline><Width>0.5</Width></Outline><LineByDepth><Width>0</Width>"
         "</LineByDepth><LineByNormal><Width>-2</Width></LineByNormal></ToonRendering>",
         nullptr,
         [](const Settings& s) {
             // 0.5, 0 and -2 lie below the smallest width, so the three lines share the lower
             // limit of 1.
             EXPECT_EQ(s.outlineWidth, 1.0f);
             EXPECT_EQ(s.depthLineWidth, 1.0f);
             EXPECT_EQ(s.normalLineWidth, 1.0f);
         }},
        // A number beyond the float range stays finite.
        {"<ToonRendering><Outline><Width>1e300</Width></Outline></ToonRendering>", nullptr,
         [](const Settings& s) { EXPECT_EQ(s.outlineWidth, FLT_MAX); }},
        {"<Light><Ambient><Color green=\"10\" blue=\"20\"/></Ambient></Light>", nullptr,
         [](const Settings& s) { EXPECT_EQ(s.ambientColor, 0x140affu); }},
        {"<Environment><Background><Color red=\"300\"/></Background></Environment>", nullptr,
         [](const Settings& s) { EXPECT_EQ(s.backgroundColor, 0xffff2cu); }},
        {"<Environment><ToonRendering><Outline><Color/></Outline><LineByDepth><IndicateLine>"
         "<Color red=\"1\" green=\"2\"/></IndicateLine></LineByDepth></ToonRendering>"
         "</Environment>",
         nullptr,
         [](const Settings& s) {
             // Red is in the lowest byte and a component that is not given counts as 255. No
             // attributes at all give white, and red 1 with green 2 gives 0xff0201. A component
             // above 255 keeps its low 8 bits, as in the row before: 300 is 0x12c, so red becomes
             // 0x2c.
             EXPECT_EQ(s.outlineColor, 0xffffffu);
             EXPECT_EQ(s.depthLineColor, 0xff0201u);
         }},
        {"<Image><Size><Width>800</Width></Size></Image>", nullptr,
         [](const Settings& s) {
             // Width and height are taken only as a pair. With the height absent, the 800 is
             // ignored and the default size stays.
             EXPECT_EQ(s.imageWidth, 640);
             EXPECT_EQ(s.imageHeight, 480);
         }},
        {"<Image><Size><Width>-5</Width><Height>300</Height></Size></Image>", nullptr,
         [](const Settings& s) {
             // With both present, each is set on its own: -5 is raised to 1 and the 300 is kept.
             // The height is not worked out from the width, which is why the keep-aspect switch
             // has to be off afterwards.
             EXPECT_EQ(s.imageWidth, 1);
             EXPECT_EQ(s.imageHeight, 300);
             EXPECT_FALSE(s.keepViewAspect);
         }},
        {"<Light><SoftShadowCalcLevel>256</SoftShadowCalcLevel></Light>", nullptr,
         [](const Settings& s) { EXPECT_EQ(s.areaLightPrecision, 0); }},
        {"<Light><SoftShadowCalcLevel>-4</SoftShadowCalcLevel></Light>", nullptr,
         [](const Settings& s) { EXPECT_EQ(s.areaLightPrecision, 1); }},
        {"<Light><SoftShadowCalcLevel>259</SoftShadowCalcLevel></Light>", nullptr,
         [](const Settings& s) { EXPECT_EQ(s.areaLightPrecision, 3); }},
        {"<Light><EdittingLight valid=\"false\"><Strength>100</Strength>"
         "<SoftShadowPrecision>0</SoftShadowPrecision></EdittingLight></Light>",
         [](Settings& s) { s.editLight = false; },
         [](const Settings& s) {
             // The light is on although the file says "false" and the row turned it off
             // beforehand, so the reader itself must have set it. The strength of 100 is cut to
             // the upper limit 89 and the precision of 0 is raised to 1.
             EXPECT_TRUE(s.editLight);
             EXPECT_EQ(s.editLightStrength, 89.0);
             EXPECT_EQ(s.softShadowPrecision, 1);
         }},
        {"<Environment><GrobalIllumination valid=\"true\">"
         "<IrradianceThreshold>7.9</IrradianceThreshold>"
         "<IrradianceCacheSize>5</IrradianceCacheSize></GrobalIllumination></Environment>",
         [](Settings& s) {
             // Neither the default nor the number in the file, so the 40000 expected below cannot
             // be a value that was simply left alone.
             s.globalIllumination = true;
             s.irradianceCacheSize = 7;
         },
         [](const Settings& s) {
             // Neither "true" nor the cache size 5 in the file is taken over. The threshold loses
             // its fraction, 7.9 → 7, and the next row shows that this goes towards zero for
             // negative numbers, -7.9 → -7, with an exponent accepted in the text.
             EXPECT_FALSE(s.globalIllumination);
             EXPECT_EQ(s.irradianceThreshold, 7);
             EXPECT_EQ(s.irradianceCacheSize, 40000);
         }},
        {"<Environment><GrobalIllumination><IrradianceThreshold>-7.9e0</IrradianceThreshold>"
         "</GrobalIllumination></Environment>",
         nullptr, [](const Settings& s) { EXPECT_EQ(s.irradianceThreshold, -7); }},
        {"<Environment><GrobalIllumination><Shadow><SimpleCalculation/></Shadow>"
         "</GrobalIllumination></Environment>",
         [](Settings& s) {
             // Set to the opposite of the expected result, so that both checks below depend on the
             // reader having acted.
             s.giShadowSimpleCalculation = true;
             s.giShadowDirectLight = false;
         },
         [](const Settings& s) {
             // The element has no text. Its presence alone is enough to store a value in both
             // switches, unlike a row whose missing or empty value keeps the setting.
             EXPECT_FALSE(s.giShadowSimpleCalculation);
             EXPECT_TRUE(s.giShadowDirectLight);
         }},
        // Empty or missing "valid" keeps the switch; only "true" exactly is on.
        {"<Environment><Fog valid=\"\"/><Antialiasing/><DepthOfField valid=\"True\"/>"
         "<ReflectionAndTransparency><ChangeFromBack>TRUE</ChangeFromBack>"
         "</ReflectionAndTransparency></Environment>",
         [](Settings& s) {
             // Antialiasing needs no preparation, as it is on by default; these two are turned on
             // so that "kept" and "switched off" can be told apart.
             s.fog = true;
             s.depthOfField = true;
         },
         [](const Settings& s) {
             // Fog has an empty attribute and antialiasing has none, so both stay on. "True" is
             // present but does not match exactly, so depth of field goes off, and the text "TRUE"
             // likewise reads as false.
             EXPECT_TRUE(s.fog);
             EXPECT_TRUE(s.antialiasing);
             EXPECT_FALSE(s.depthOfField);
             EXPECT_FALSE(s.faceDirOnRefraction);
         }},
        {"<Environment><GrobalIllumination><IndirectLightPower>nan</IndirectLightPower>"
         "</GrobalIllumination></Environment>",
         nullptr, [](const Settings& s) { EXPECT_EQ(s.indirectLightPower, 0.0f); }},
    };
    for (const Case& c : cases) {
        // The checks are lambdas shared by one loop, and their own messages name only the field.
        // The trace adds the fragment, which tells the rows apart.
        SCOPED_TRACE(c.body);
        // Fresh settings for each row; otherwise a clamped value from one row could satisfy or
        // spoil the next.
        render() = QxRenderSettings();
        // Calling an empty std::function throws, so rows without preparation have to be skipped
        // here.
        if (c.prepare)
            c.prepare(render());
        const std::string body = c.body;
        // Bodies that name Light or Image stand as they are; the rest are
        // Environment's children unless they open with Environment.
        const bool top = body.rfind("<Light>", 0) == 0 || body.rfind("<Image>", 0) == 0 ||
                         body.rfind("<Environment>", 0) == 0;
        // A row such as ToonRendering is wrapped in Environment, where the reader looks for it.
        // The test for the outer names includes the closing bracket, so a row that opens with an
        // attribute on Light, Image or Environment would be wrapped too and end up at the wrong
        // level.
        readSection(top ? body : "<Environment>" + body + "</Environment>");
        c.check(render());
    }
}

TEST_F(SettingsRenderingTest, MissingSectionOrForeignElementsChangeNothing) {
    // Values off their defaults make a reader that resets the section before reading visible.
    setRenderSettingsOffDefaults(render());
    const QxRenderSettings before = render();
    // Light is a known group, but it has no EdittingLight child here. The values the reader
    // forces, such as the editing light being on, belong to their own elements and must not be
    // applied when those are absent.
    readSection("<Other>1</Other><Light><Unknown/></Light>");
    expectSameSettings(render(), before);

    QxXmlDocument xml;
    QxXmlElement container = xml.createRoot("KalvenModeller").addChild("ApplicationState");
    QxSettingsTargets t = targets();
    // The container has no RenderingSetting child at all, so the reader has to return without
    // touching the settings. The document is used straight from memory, as no file is needed to
    // show this.
    readRenderSettings(container, t);
    expectSameSettings(render(), before);
}

} // namespace
