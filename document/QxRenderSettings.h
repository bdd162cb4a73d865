#pragma once
// The settings that steer a render, held Qt-free so that the document can save
// and restore them with each scene and the render window can own one copy for
// the whole process. Colours are packed RGB values with red in the low byte.

#include "figures/materials/QxFunctionalBackground.h"

#include <cstdint>
#include <string>
#include <vector>

class QxRenderSettings {
public:
    // The defaults; the thread count is the number of processors.
    QxRenderSettings();

    // Every setting to its default, the image to 640 × 480 and no background
    // plug-ins. celestialLightPower, giShadowDirectLight and the camera source
    // keep their values; keepViewAspect is switched off, as setting the size
    // from the settings file does.
    void resetToDefaults();
    // A 0 size or one equal to the current size is ignored; false then.
    bool setImageSize(int width, int height, bool keepAspect);

    int imageWidth = 640;
    int imageHeight = 480;
    bool keepViewAspect = true;

    bool editLight = true;
    double editLightStrength = 0.8;
    float softShadowAngle = 0.0f;
    int softShadowPrecision = 3;
    std::uint32_t ambientColor = 0xffffff;
    double ambientStrength = 0.3;
    int areaLightPrecision = 3;
    std::uint32_t backgroundColor = 0;
    bool interpolateImage = false;
    bool fog = false;
    bool skyImageReflection = true;
    double fogStrength = 0.4;
    bool antialiasing = true;
    int antialiasingPrecision = 2;
    double antialiasingThreshold = 0.05;
    // Carried by the setup sheet's hidden check box; never saved.
    bool hiddenRenderFlag = false;
    int threadCount = 1;
    bool depthOfField = false;
    double depthOfFieldStrength = 0.2;
    int depthOfFieldPrecision = 2;
    double depthOfFieldThreshold = 0.05;
    int maxRayLevel = 5;
    bool faceDirOnRefraction = true;
    bool reflectionBlur = true;
    int reflectionBlurPrecision = 3;
    bool transparencyBlur = true;
    int transparencyBlurPrecision = 3;
    bool shadowing = true;
    bool transShadow = true;
    bool quasiCaustics = false;
    float quasiCausticsStrength = 0.5f;
    bool preserveAlphaImage = false;
    bool nurbsSurfaceDirectRendering = false;
    bool sDivSurfaceAutoDivision = true;
    int sDivSurfaceAutoDivisionCount = 5;
    int tMeshAutoDivisionCount = 5;
    bool globalIllumination = false;
    int irradianceThreshold = 5;
    bool oneLevelDistribution = false;
    int photonNumber = 500000;
    int photonBundleNumber = 50;
    int irradianceCacheSize = 40000;
    // The two shadow-calculation switches of global illumination. With the
    // simple calculation on, photons of caustic paths join the global map and
    // the global map's estimate uses ten times the bundle; the second switch
    // lets the simple calculation compute direct light the ordinary way. No
    // dialog changes them; an old settings file's "SimpleCalculation" element
    // sets the first off and the second on. The reset leaves the second alone.
    bool giShadowSimpleCalculation = false;
    bool giShadowDirectLight = true;
    float indirectLightPower = 1.0f;
    bool celestialLight = true;
    int celestialLightType = 0;
    float celestialLightPower = 1.0f;
    bool caustics = false;
    int causticsPrecision = 1;
    bool addAmbientLight = false;
    bool toonRendering = false;
    float lightShadowBlur = 0.025f;
    std::uint32_t outlineColor = 0;
    float outlineWidth = 2.0f;
    bool lineByDepth = true;
    float depthLineStartThreshold = 10.0f;
    float depthLineMaxThreshold = 20.0f;
    bool depthLineIndicate = false;
    std::uint32_t depthLineColor = 0;
    float depthLineWidth = 2.0f;
    bool lineByNormal = true;
    float normalLineStartAngle = 60.0f;
    float normalLineMaxAngle = 90.0f;
    bool normalLineIndicate = false;
    std::uint32_t normalLineColor = 0;
    float normalLineWidth = 2.0f;

    // Where the render camera comes from: 0 the main view, 1 the view with
    // index `cameraViewIndex`, 2 the eye position named `cameraEyePosition`.
    int cameraSource = 0;
    int cameraViewIndex = 0;
    std::u16string cameraEyePosition;

    // The bound background plug-ins in their order; a copy of the settings
    // copies each binding's parameter block.
    std::vector<QxFunctionalBackground> backgroundPlugins;
};
