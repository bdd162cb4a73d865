// The settings file's "DrawingSetting" section: the display switches of the
// views, taken from the main view and its engine when written and applied to
// every view through the view manager when read.

#include "app/QxSettingsSections.h"
#include "app/QxSettingsValues.h"
#include "document/CMy3DViewDoc.h"
#include "figures/core/QxApplicationOptions.h"
#include "geometry/QxCamera.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"

#include <algorithm>
#include <cfloat>
#include <climits>

namespace {

// 180 / π: the camera keeps its angle in radians, the file holds degrees.
constexpr double radiansToDegrees = 57.2957795130823;
// The free 3D view: the only view type whose projection can be perspective.
constexpr int freeViewType = 6;
// Degrees, used when a "Perspective" element has no "Angle".
constexpr double defaultPerspectiveAngle = 30.0;
constexpr double defaultVoxelSize = 3.0;
// Keeps a voxel size read as zero or negative from reaching the document.
constexpr double minimumVoxelSize = 0.001;

// A view colour component 0..1 as written: c × 256, kept within 0..255 and
// truncated.
int backgroundComponent(float c) {
    const double scaled = static_cast<double>(c) * 256.0;
    // The negated test also catches NaN, which fails every comparison and would otherwise reach
    // the cast. For ordinary values 0.5 gives 128, and 1.0 gives 256, which the cap below brings
    // to 255.
    if (!(scaled > 0.0))
        return 0;
    return static_cast<int>(std::min(scaled, 255.0));
}

} // namespace

// Values that need the main view or its engine are left out when there is none, rather than
// written as defaults. The reader takes a missing switch as "leave as it is", so such a file does
// not reset them.
void writeDrawingSettings(QxXmlElement container, const QxSettingsTargets& targets) {
    Qx3DViewManager& manager = targets.manager;
    const CMy3DViewDoc& document = targets.document;
    Qx3DView* view = manager.getMainView();
    // Null without a view as well as without an engine, so testing the engine alone covers both.
    const QxGLViewEngine* engine = view != nullptr ? view->engine.get() : nullptr;

    QxXmlElement drawing = container.addChild("DrawingSetting");
    if (engine != nullptr) {
        writeTextBool(drawing, "DrawBackFace", engine->isDrawBackFaces());
        writeTextBool(drawing, "WireFrame", engine->isSinglePass());
        writeTextBool(drawing, "DrawFigureDirection", engine->isDrawFigureDirection());
        writeTextBool(drawing, "DrawTransparency", engine->isOpacityEnabled());
    }
    writeTextBool(drawing, "DrawTexture", manager.textureDrawing);
    if (engine != nullptr) {
        QxXmlElement background = drawing.addChild("Background");
        const float* colour = engine->getClearColour();
        writeColour(background, "Color",
                    packRgb(backgroundComponent(colour[0]), backgroundComponent(colour[1]),
                            backgroundComponent(colour[2])));
        writeTextBool(background, "DrawImage", engine->isBackgroundImageShown());
        writeTextBool(background, "FitImage", engine->isBackgroundStretch());
    }
    writeTextBool(drawing, "DrawCoordSystem", manager.showAxes);
    writeTextBool(drawing, "Draw3DCursor", manager.show3DCursor);
    writeTextBool(drawing, "DrawDrawingPlane", manager.isDrawingPlaneDrawing());
    if (view != nullptr && engine != nullptr) {
        const QxCamera& camera = view->camera();
        QxXmlElement perspective = drawing.addChild("Perspective");
        writeAttrBool(perspective, "valid", camera.perspective);
        // Written even while the projection is parallel, so the angle is kept for when perspective
        // is switched on again.
        writeTextReal(perspective, "Angle", camera.perspectiveAngle * radiansToDegrees,
                      QxRealFormat::g);
    }
    writeTextInt(drawing, "ViewMode", manager.getViewLayout());
    if (view != nullptr) {
        writeTextBool(drawing, "DrawRenderingRect", view->showRenderFrame);
        writeTextBool(drawing, "FixCurrentEyePosition", view->eyeFixed);
    }
    QxXmlElement surface = drawing.addChild("ImplicitSurface");
    writeAttrBool(surface, "show", manager.showMetaSurface);
    writeTextBool(surface, "PhongShading", document.metaSurfacePhongShading);
    writeTextBool(surface, "Specular", document.metaSurfaceSpecular);
    writeTextReal(surface, "VoxelSize", document.getMetaballVoxelSize(), QxRealFormat::f);
    // Written for start-up's pre-read only; the reader below leaves it.
    writeTextBool(drawing, "MultiSample", targets.options.multiSample);
}

// Applies the values that are present, most of them through the manager's setters. The view layout
// is not applied here but handed back through layout, which keeps its value when "ViewMode" is
// missing.
void readDrawingSettings(QxXmlElement container, QxSettingsTargets& targets, int& layout) {
    const QxXmlElement drawing = container.child("DrawingSetting");
    if (!drawing)
        return;
    Qx3DViewManager& manager = targets.manager;
    CMy3DViewDoc& document = targets.document;
    Qx3DView* view = manager.getMainView();
    // Shared by the switches below. Each use is guarded by the reader's result, so a value left
    // from an earlier switch is not applied to a later one.
    bool on = false;

    if (readTextBool(drawing, "DrawBackFace", on))
        manager.setDrawBackFaces(on);
    if (readTextBool(drawing, "WireFrame", on))
        manager.setWireFrameDrawing(on);
    if (readTextBool(drawing, "DrawFigureDirection", on))
        manager.setFigureDirectionDrawing(on);
    if (readTextBool(drawing, "DrawTransparency", on))
        manager.setTransparencyDrawing(on);
    if (readTextBool(drawing, "DrawTexture", on))
        manager.setTextureDrawing(on);

    const QxXmlElement background = drawing.child("Background");
    std::uint32_t rgb = 0;
    // Red is the lowest byte: 0x0080FF gives red 255, green 128, blue 0. As an example of the
    // drift, a component of 0.5 is written as 128 and comes back as about 0.502.
    if (readColour(background, "Color", rgb)) {
        // Written as c × 256, read as ÷ 255: the colour drifts slightly up.
        manager.setBackgroundColor(static_cast<float>(rgb & 0xffu) / 255.0f,
                                   static_cast<float>((rgb >> 8) & 0xffu) / 255.0f,
                                   static_cast<float>((rgb >> 16) & 0xffu) / 255.0f);
    }
    if (readTextBool(background, "DrawImage", on))
        manager.setBackgroundImageDrawing(on);
    if (readTextBool(background, "FitImage", on))
        manager.setBackgroundImageFit(on);

    if (readTextBool(drawing, "DrawCoordSystem", on))
        manager.showAxes = on;
    // setDraw3DCursor marks the scene changed when the switch changes.
    if (readTextBool(drawing, "Draw3DCursor", on))
        manager.setDraw3DCursor(on);
    if (readTextBool(drawing, "DrawDrawingPlane", on))
        manager.setDrawingPlaneDrawing(on);

    if (const QxXmlElement perspective = drawing.child("Perspective")) {
        // An element without "valid" means perspective off, and one without "Angle" means 30
        // degrees. Both go to the view in one call, in degrees.
        bool perspectiveOn = false;
        double angle = defaultPerspectiveAngle;
        if (const auto valid = readAttrBool(perspective, "valid"))
            perspectiveOn = *valid;
        readTextReal(perspective, "Angle", angle);
        // Only the free 3D view has a perspective projection; the camera
        // keeps the angle within its own limits.
        if (view != nullptr && view->engine != nullptr && view->viewType == freeViewType)
            view->setPerspective(perspectiveOn, angle);
    }

    // Read into a wide type and then clamped, so an oversized number ends at the int limit instead
    // of wrapping: 5000000000 becomes 2147483647. The range of real layouts is not checked here.
    long long mode = 0;
    if (readTextInt(drawing, "ViewMode", mode))
        layout = static_cast<int>(std::clamp<long long>(mode, INT_MIN, INT_MAX));

    // The view's members are passed directly as targets, without the guard used above. This relies
    // on readTextBool() leaving its target alone when the element is missing.
    if (view != nullptr) {
        readTextBool(drawing, "DrawRenderingRect", view->showRenderFrame);
        readTextBool(drawing, "FixCurrentEyePosition", view->eyeFixed);
    }

    if (const QxXmlElement surface = drawing.child("ImplicitSurface")) {
        if (const auto show = readAttrBool(surface, "show"))
            manager.showMetaSurface = *show;
        readTextBool(surface, "PhongShading", document.metaSurfacePhongShading);
        readTextBool(surface, "Specular", document.metaSurfaceSpecular);
        // Unlike the two shading switches above, a missing "VoxelSize" does not keep the
        // document's value but sets it to 3.0, provided the "ImplicitSurface" element exists.
        double voxelSize = defaultVoxelSize;
        readTextReal(surface, "VoxelSize", voxelSize);
        // The lower bound turns 0 into 0.001. The upper bound keeps the value within what a float
        // can hold, since converting a larger double is undefined.
        voxelSize = std::clamp(voxelSize, minimumVoxelSize, static_cast<double>(FLT_MAX));
        // Stored only: the metaball field is polygonized again when it next
        // changes.
        document.setMetaballVoxelSize(static_cast<float>(voxelSize));
    }
}
