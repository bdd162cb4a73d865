// What a frame draws: drawer lists, view transform, passes and depth ranges,
// background and sky, the material cache, partial redraws.
#include "view/QxGLViewEngine.h"

#include "figures/core/QxDrawer.h"
#include "geometry/QxCamera.h"
#include "geometry/QxMaxMinBox.h"
#include "view/QxWholeMeshDrawers.h"

#include <QOpenGLContext>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>

namespace {

// The depth constants are single-precision values widened to double.
constexpr double baseDepthNear = static_cast<double>(0.00024f);
constexpr double baseDepthFar = 1.0;
constexpr double secondPassDepthNear = static_cast<double>(0.00016f);
constexpr double secondPassDepthFar = static_cast<double>(0.99992f);
constexpr double depthUnit = static_cast<double>(8e-5f);
constexpr double degreesToRadians = 0.0174532925199433;

void colourToFloats(std::uint32_t rgb, float alpha, float out[4]) {
    // Each byte b becomes b / 256, red in the low byte.
    out[0] = static_cast<float>(rgb & 0xFF) / 256.0f;
    out[1] = static_cast<float>((rgb >> 8) & 0xFF) / 256.0f;
    out[2] = static_cast<float>((rgb >> 16) & 0xFF) / 256.0f;
    out[3] = alpha;
}

bool boxIsEmpty(const double mx[3], const double mn[3]) {
    return mx[0] < mn[0] || mx[1] < mn[1] || mx[2] < mn[2];
}

// The box a view's sphere stands for: the centre +- radius / sqrt(3) on every
// axis. A negative radius (the empty marker) is used as it is: an inverted box.
void sphereBox(const Qx3DPoint& centre, double radius, double& maxX, double& maxY, double& maxZ,
               double& minX, double& minY, double& minZ) {
    centredBox(centre, radius >= 0.0 ? radius / std::sqrt(3.0) : radius, maxX, maxY, maxZ, minX,
               minY, minZ);
}

} // namespace

// --- drawer lists ----------------------------------------------------------------

void QxGLViewEngine::addFigureDrawers(const std::vector<QxDrawer*>& drawers) {
    stopAndLock();
    figureDrawers.reserve(figureDrawers.size() + drawers.size());
    Qx3DPoint centre;
    double radius = 0.0;
    camera->getViewRangeBySphere(centre, radius, true);
    const double half = radius >= 0.0 ? radius / std::sqrt(3.0) : radius;
    double mx[3] = {centre.x + half, centre.y + half, centre.z + half};
    double mn[3] = {centre.x - half, centre.y - half, centre.z - half};
    for (std::size_t i = 0; i < drawers.size(); ++i) {
        QxDrawer* drawer = drawers[i];
        if (autoFit) {
            double dmx[3];
            double dmn[3];
            drawer->getBoundingBox(dmx[0], dmx[1], dmx[2], dmn[0], dmn[1], dmn[2]);
            for (int k = 0; k < 3; ++k) {
                mx[k] = std::max(mx[k], dmx[k]);
                mn[k] = std::min(mn[k], dmn[k]);
            }
        }
        const auto drawerIndex = static_cast<std::int32_t>(figureDrawers.size());
        figureDrawers.push_back(drawer);
        // The position in the added list, not the part number: the view manager
        // replaces the list with its own ordered one right afterwards.
        const int parts = drawer->getPartCount();
        for (int k = 0; k < parts; ++k) {
            figureParts.emplace_back(drawerIndex, static_cast<std::int32_t>(i));
        }
    }
    if (autoFit) {
        const Qx3DPoint boxCentre((mx[0] + mn[0]) / 2, (mx[1] + mn[1]) / 2, (mx[2] + mn[2]) / 2);
        if (boxIsEmpty(mx, mn)) {
            camera->setViewRangeBySphere(boxCentre, emptyViewRadius, true);
        } else {
            const double dx = mx[0] - mn[0];
            const double dy = mx[1] - mn[1];
            const double dz = mx[2] - mn[2];
            camera->setViewRangeBySphere(boxCentre, std::sqrt(dx * dx + dy * dy + dz * dz) / 2,
                                         true);
        }
    }
    unlockDrawing();
}

bool QxGLViewEngine::setFigureParts(
    const std::vector<std::pair<std::int32_t, std::int32_t>>& parts) {
    if (parts.size() != figureParts.size()) {
        return false;
    }
    stopAndLock();
    figureParts = parts;
    unlockDrawing();
    return true;
}

void QxGLViewEngine::clearFigureDrawers() {
    changeLocked([&] {
        figureDrawers.clear();
        figureParts.clear();
    });
}

void QxGLViewEngine::addTemporaryDrawer(QxDrawer* drawer) {
    changeLocked([&] { temporaryDrawers.push_back(drawer); });
}

void QxGLViewEngine::setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) {
    changeLocked(
        [&] { temporaryDrawers.insert(temporaryDrawers.end(), drawers.begin(), drawers.end()); });
}

void QxGLViewEngine::removeLastTemporaryDrawer() {
    changeLocked([&] {
        if (!temporaryDrawers.empty()) {
            temporaryDrawers.pop_back();
        }
    });
}

void QxGLViewEngine::removeTemporaryDrawer(QxDrawer* drawer) {
    changeLocked([&] {
        const auto it = std::find(temporaryDrawers.begin(), temporaryDrawers.end(), drawer);
        if (it != temporaryDrawers.end()) {
            temporaryDrawers.erase(it);
        }
    });
}

void QxGLViewEngine::clearTemporaryDrawers() {
    changeLocked([&] { temporaryDrawers.clear(); });
}

void QxGLViewEngine::addHandleDrawer(QxDrawer* drawer) {
    changeLocked([&] { handleDrawers.push_back(drawer); });
}

void QxGLViewEngine::clearHandleDrawers() {
    changeLocked([&] { handleDrawers.clear(); });
}

void QxGLViewEngine::addAuxiliaryDrawer(QxDrawer* drawer) {
    changeLocked([&] { auxiliaryDrawers.push_back(drawer); });
}

void QxGLViewEngine::clearAuxiliaryDrawers() {
    changeLocked([&] { auxiliaryDrawers.clear(); });
}

void QxGLViewEngine::addOverlayDrawer(QxDrawer* drawer) {
    changeLocked([&] { overlayDrawers.push_back(drawer); });
}

void QxGLViewEngine::clearOverlayDrawers() {
    changeLocked([&] { overlayDrawers.clear(); });
}

void QxGLViewEngine::clearAllDrawers() {
    changeLocked([&] {
        if (autoFit) {
            camera->setViewRangeBySphere(Qx3DPoint(), emptyViewRadius, false);
        }
        figureDrawers.clear();
        figureParts.clear();
        temporaryDrawers.clear();
        handleDrawers.clear();
        auxiliaryDrawers.clear();
    });
}

// --- camera and view range ---------------------------------------------------------

void QxGLViewEngine::setDefaultViewRange(bool fit) {
    if (fit) {
        stopAndLock();
        camera->setViewRangeBySphere(Qx3DPoint(), emptyViewRadius, false);
        camera->setZoomAndPan(1.0, 0.0, 0.0);
        unlockDrawing();
    }
    autoFit = fit;
}

bool QxGLViewEngine::setViewRangeByBox(double maxX, double maxY, double maxZ, double minX,
                                       double minY, double minZ) {
    if (maxX < minX || maxY < minY || maxZ < minZ) {
        return false;
    }
    const double dx = maxX - minX;
    const double dy = maxY - minY;
    const double dz = maxZ - minZ;
    stopAndLock();
    camera->setViewRangeBySphere(Qx3DPoint((maxX + minX) / 2, (maxY + minY) / 2, (maxZ + minZ) / 2),
                                 std::sqrt(dx * dx + dy * dy + dz * dz) / 2, true);
    unlockDrawing();
    return true;
}

void QxGLViewEngine::getViewBounds(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ) const {
    Qx3DPoint centre;
    double radius = 0.0;
    camera->getViewRangeBySphere(centre, radius, true);
    sphereBox(centre, radius, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxGLViewEngine::getVisibleBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ) const {
    Qx3DPoint centre;
    double radius = 0.0;
    camera->getVisibleSphere(centre, radius);
    sphereBox(centre, radius, maxX, maxY, maxZ, minX, minY, minZ);
}

void QxGLViewEngine::getViewWindow(double& left, double& right, double& bottom, double& top,
                                   double& near, double& far) const {
    left = camera->left;
    right = camera->right;
    bottom = camera->bottom;
    top = camera->top;
    near = camera->near;
    far = camera->far;
}

void QxGLViewEngine::setZoomAndPan(double expandRatio, double panX, double panY) {
    stopAndLock();
    camera->setZoomAndPan(expandRatio, panX, panY);
    unlockDrawing();
}

bool QxGLViewEngine::setViewAngles(double angle1, double angle2, double angle3) {
    for (const double a : {angle1, angle2, angle3}) {
        if (!(a >= -180.0 && a <= 180.0)) {
            return false;
        }
    }
    stopAndLock();
    camera->viewAngle1 = angle1;
    camera->viewAngle2 = angle2;
    camera->viewAngle3 = angle3;
    unlockDrawing();
    return true;
}

void QxGLViewEngine::setCamera(const QxCamera& newCamera) {
    stopAndLock();
    *camera = newCamera;
    unlockDrawing();
}

// --- display settings ----------------------------------------------------------------

const QxViewDisplaySettings& QxGLViewEngine::activeSettings() const {
    return isDrawingThread() ? frameSettings : settings;
}

QxViewDisplaySettings QxGLViewEngine::getDisplaySettings() const {
    std::lock_guard lock(settingsMutex);
    return settings;
}

void QxGLViewEngine::takeSettingsSnapshot() {
    std::lock_guard lock(settingsMutex);
    frameSettings = settings;
}

void QxGLViewEngine::setClearColour(float r, float g, float b) {
    changeSettings([&](QxViewDisplaySettings& s) {
        s.clearColour[0] = r;
        s.clearColour[1] = g;
        s.clearColour[2] = b;
    });
}

void QxGLViewEngine::setLightDirection(double x, double y, double z) {
    changeSettings([&](QxViewDisplaySettings& s) {
        s.lightDirection[0] = x;
        s.lightDirection[1] = y;
        s.lightDirection[2] = z;
    });
}

void QxGLViewEngine::setClipPlane(bool enabled, const double plane[4]) {
    changeSettings([&](QxViewDisplaySettings& s) {
        s.clipPlaneEnabled = enabled;
        std::copy(plane, plane + 4, s.clipPlane);
    });
}

void QxGLViewEngine::setRenderFrame(bool shown, const int margins[4], std::uint32_t colour) {
    changeSettings([&](QxViewDisplaySettings& s) {
        s.renderFrameShown = shown;
        std::copy(margins, margins + 4, s.renderFrameMargins);
        s.renderFrameColour = colour;
    });
}

void QxGLViewEngine::setDisplayColours(std::uint32_t selection, std::uint32_t figureFrame,
                                       std::uint32_t third) {
    changeSettings([&](QxViewDisplaySettings& s) {
        s.displayColours[0] = selection;
        s.displayColours[1] = figureFrame;
        s.displayColours[2] = third;
    });
}

void QxGLViewEngine::setControlPointColours(std::uint32_t normal, std::uint32_t selected,
                                            float size) {
    changeSettings([&](QxViewDisplaySettings& s) {
        s.controlPointColour = normal;
        s.selectedControlPointColour = selected;
        s.controlPointSize = size;
    });
}

void QxGLViewEngine::setSkyPlacement(float offset, float scale) {
    changeSettings([&](QxViewDisplaySettings& s) {
        s.skyOffset = offset;
        s.skyScale = scale;
    });
}

// --- material cache and GL state for drawers -------------------------------------------

void QxGLViewEngine::setColor(std::uint32_t rgb) {
    if (rgb == currentColour) {
        return;
    }
    currentColour = rgb;
    runOnDrawingThread([rgb] {
        float c[4];
        colourToFloats(rgb, 1.0f, c);
        glColor4f(c[0], c[1], c[2], c[3]);
    });
}

void QxGLViewEngine::sendMaterial(unsigned int which, std::uint32_t rgb, float alpha) {
    runOnDrawingThread([which, rgb, alpha] {
        float c[4];
        colourToFloats(rgb, alpha, c);
        glMaterialfv(GL_FRONT_AND_BACK, which, c);
    });
}

void QxGLViewEngine::setAmbientColor(std::uint32_t rgb) {
    if (rgb == ambientColour) {
        return;
    }
    ambientColour = rgb;
    sendMaterial(GL_AMBIENT, rgb, opacity);
}

void QxGLViewEngine::setDiffuseColor(std::uint32_t rgb) {
    if (rgb == diffuseColour) {
        return;
    }
    diffuseColour = rgb;
    sendMaterial(GL_DIFFUSE, rgb, opacity);
}

void QxGLViewEngine::setSpecularColor(std::uint32_t rgb) {
    if (rgb == specularColour) {
        return;
    }
    specularColour = rgb;
    sendMaterial(GL_SPECULAR, rgb, 1.0f);
}

void QxGLViewEngine::setShininess(float value) {
    if (value == shininess) {
        return;
    }
    // The cache keeps at least 1 while GL gets the value itself, so a value
    // below 1 is sent again on every call.
    shininess = std::max(value, 1.0f);
    runOnDrawingThread([value] { glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, value); });
}

void QxGLViewEngine::setOpacity(float value) {
    const float effective = activeSettings().opacityEnabled ? value : 1.0f;
    if (std::fabs(opacity - effective) <= 0.001f) {
        return;
    }
    const float old = opacity;
    runOnDrawingThread([old, effective] {
        if (old > 0.999f) {
            glDisable(GL_ALPHA_TEST);
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        } else if (effective > 0.999f) {
            glDisable(GL_ALPHA_TEST);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
    });
    opacity = effective;
    sendMaterial(GL_AMBIENT, ambientColour, effective);
    sendMaterial(GL_DIFFUSE, diffuseColour, effective);
}

void QxGLViewEngine::setDepthOffset(double units) {
    runOnDrawingThread([this, units] {
        glDepthRange(depthRangeNear - depthUnit * units, depthRangeFar - depthUnit * units);
    });
}

void QxGLViewEngine::resetDepthOffset() {
    runOnDrawingThread([this] { glDepthRange(depthRangeNear, depthRangeFar); });
}

void QxGLViewEngine::setDrawBackFaces(bool flag) {
    drawBackFaces = flag;
    runOnDrawingThread([flag] {
        if (flag) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        }
    });
}

void QxGLViewEngine::setPointSize(float size) {
    if (size == pointSize) {
        return;
    }
    pointSize = size;
    runOnDrawingThread([size] { glPointSize(size); });
}

// --- view transform ------------------------------------------------------------------------

void QxGLViewEngine::applyViewRotations() {
    glRotatef(static_cast<float>(-camera->viewAngle1), 0.0f, 0.0f, 1.0f);
    glRotatef(static_cast<float>(-camera->viewAngle2), 1.0f, 0.0f, 0.0f);
    glRotatef(static_cast<float>(-camera->viewAngle3), 0.0f, 1.0f, 0.0f);
    glRotatef(-90.0f, 0.0f, 0.0f, 1.0f);
    glRotatef(-90.0f, 0.0f, 1.0f, 0.0f);
}

void QxGLViewEngine::applyViewTransform() {
    const QxViewDisplaySettings& settingsNow = activeSettings();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (camera->perspective) {
        glTranslated(0.0, 0.0, -camera->eyeDistance);
    }
    const GLfloat light[4] = {static_cast<float>(settingsNow.lightDirection[0]),
                              static_cast<float>(settingsNow.lightDirection[1]),
                              static_cast<float>(settingsNow.lightDirection[2]), 0.0f};
    glEnable(GL_LIGHT0);
    if (settingsNow.headlight) {
        glLightfv(GL_LIGHT0, GL_POSITION, light);
    }
    applyViewRotations();
    glTranslated(-camera->gazeCentre.x, -camera->gazeCentre.y, -camera->gazeCentre.z);
    // Row-major to GL's column order.
    GLdouble columns[16];
    const double* rows = camera->inverseOrientation.data();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            columns[c * 4 + r] = rows[r * 4 + c];
        }
    }
    glMultMatrixd(columns);
    if (settingsNow.clipPlaneEnabled) {
        glClipPlane(GL_CLIP_PLANE0, settingsNow.clipPlane);
    }
    if (!settingsNow.headlight) {
        glLightfv(GL_LIGHT0, GL_POSITION, light);
    }
}

// --- frames ----------------------------------------------------------------------------------

void QxGLViewEngine::drawThreadFrame(Frame kind) {
    bindBackBuffer();
    if (kind == Frame::full) {
        if (camera->viewportWidth != 0) {
            setProjectionGL(camera->viewportWidth, camera->viewportHeight);
        }
        glClearColor(activeSettings().clearColour[0], activeSettings().clearColour[1],
                     activeSettings().clearColour[2], 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        drawSkySphere();
        drawBackground();
    }
    applyViewTransform();
    bool aborted = false;
    drawPasses(kind == Frame::full, aborted);
    frameAborted = aborted;
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glFinish();
    // A given-up frame is shown as far as it got.
    present(true);
    frameFinished = true;
    endFrameState();
}

void QxGLViewEngine::recoverDrawingState() noexcept {
    if (context == nullptr || QOpenGLContext::currentContext() != context.get()) {
        return;
    }
    // Inside glBegin every query fails and the index reads 0: glEnd closes it.
    GLint compiling = 0;
    glGetIntegerv(GL_LIST_INDEX, &compiling);
    if (compiling != 0) {
        glEndList();
    }
    glEnd();
    glRenderMode(GL_RENDER);
    GLint depth = 0;
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    for (; depth > 0; --depth) {
        glPopAttrib();
    }
    for (const GLenum mode : {GL_PROJECTION, GL_MODELVIEW}) {
        glMatrixMode(mode);
        depth = 1;
        glGetIntegerv(mode == GL_PROJECTION ? GL_PROJECTION_STACK_DEPTH : GL_MODELVIEW_STACK_DEPTH,
                      &depth);
        for (; depth > 1; --depth) {
            glPopMatrix();
        }
    }
    depthRangeNear = baseDepthNear;
    depthRangeFar = baseDepthFar;
    glDepthRange(depthRangeNear, depthRangeFar);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CLIP_PLANE0);
    glClearDepth(1.0);
    opacity = 1.0f;
    float colour[4];
    colourToFloats(ambientColour, 1.0f, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, colour);
    colourToFloats(diffuseColour, 1.0f, colour);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, colour);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDepthMask(GL_TRUE);
    bindBackBuffer();
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

void QxGLViewEngine::endFrameState() {
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);
    setOpacity(1.0f);
    if (activeSettings().clipPlaneEnabled) {
        glDisable(GL_CLIP_PLANE0);
    }
}

void QxGLViewEngine::drawPasses(bool fullFrame, bool& aborted) {
    const QxViewDisplaySettings& settingsNow = activeSettings();
    int units = 0;
    const int passes = settingsNow.singlePass ? 1 : 2;
    for (int pass = 0; pass < passes && !aborted; ++pass) {
        const bool secondPass = pass == 1;
        if (secondPass) {
            depthRangeNear = secondPassDepthNear;
            depthRangeFar = secondPassDepthFar;
            glDepthRange(depthRangeNear, depthRangeFar);
        }
        if (fullFrame) {
            for (QxDrawer* drawer : auxiliaryDrawers) {
                drawer->draw(settingsNow.singlePass,
                             settingsNow.showSelection && drawer->isSelected(), secondPass, *this);
            }
            setDepthOffset(2.0);
            for (QxDrawer* drawer : temporaryDrawers) {
                drawer->draw(settingsNow.singlePass,
                             settingsNow.showSelection && drawer->isSelected(), secondPass, *this);
            }
            for (QxDrawer* drawer : handleDrawers) {
                drawer->draw(settingsNow.singlePass,
                             settingsNow.showSelection && drawer->isSelected(), secondPass, *this);
            }
            resetDepthOffset();
            if (settingsNow.clipPlaneEnabled && pass == 0) {
                glEnable(GL_CLIP_PLANE0);
            }
            // A mesh is drawn whole where its first triangle comes in the
            // list; its other triangles are skipped.
            std::vector<char> drawnWhole(figureDrawers.size(), 0);
            for (std::size_t i = 0; i < figureDrawers.size(); ++i) {
                drawnWhole[i] = meshDrawnWhole(figureDrawers[i]) != nullptr ? 1 : 0;
            }
            for (const auto& [drawerIndex, part] : figureParts) {
                if (lockCount.load() != 0) {
                    aborted = true;
                    break;
                }
                QxDrawer* drawer = figureDrawers[static_cast<std::size_t>(drawerIndex)];
                const bool selected = settingsNow.showSelection && drawer->isSelected();
                int load = 1;
                char& whole = drawnWhole[static_cast<std::size_t>(drawerIndex)];
                if (whole == 2) {
                    continue;
                }
                if (whole == 1) {
                    whole = 2;
                    drawer->draw(settingsNow.singlePass, selected, secondPass, *this);
                    load = drawer->getPartCount();
                } else {
                    drawer->drawPart(load, part, settingsNow.singlePass, selected, secondPass,
                                     *this);
                }
                units += load;
                if (units >= settingsNow.drawingNumberAtOnce) {
                    // A whole mesh counts once, however many steps it spans.
                    units = whole != 0 ? units % settingsNow.drawingNumberAtOnce
                                       : units - settingsNow.drawingNumberAtOnce;
                    if (abortFrame.load()) {
                        aborted = true;
                        break;
                    }
                    present(true);
                }
            }
        } else {
            // Partial redraw: only the changed drawers, over the last picture.
            for (QxDrawer* drawer : partialDrawers) {
                if (lockCount.load() != 0) {
                    aborted = true;
                    break;
                }
                const bool moving = settingsNow.showSelection && partialRedrawMoving;
                if (!moving && meshDrawnWhole(drawer) != nullptr) {
                    drawer->draw(settingsNow.singlePass,
                                 settingsNow.showSelection && drawer->isSelected(), secondPass,
                                 *this);
                    continue;
                }
                const int parts = drawer->getPartCount();
                for (int part = 0; part < parts; ++part) {
                    if (settingsNow.showSelection && partialRedrawMoving) {
                        drawer->drawHighlight(part, settingsNow.singlePass, *this);
                    } else {
                        int load = 1;
                        drawer->drawPart(load, part, settingsNow.singlePass,
                                         settingsNow.showSelection && drawer->isSelected(),
                                         secondPass, *this);
                    }
                }
            }
        }
        if (secondPass) {
            depthRangeNear = baseDepthNear;
            depthRangeFar = baseDepthFar;
            glDepthRange(depthRangeNear, depthRangeFar);
        }
    }
}

void QxGLViewEngine::drawFrame() {
    if (!isDrawingThread()) {
        runOnDrawingThread([this] { drawFrame(); });
        return;
    }
    const QxViewDisplaySettings& settingsNow = activeSettings();
    bindBackBuffer();
    if (camera->viewportWidth != 0) {
        setProjectionGL(camera->viewportWidth, camera->viewportHeight);
    }
    glClearColor(settingsNow.clearColour[0], settingsNow.clearColour[1], settingsNow.clearColour[2],
                 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawSkySphere();
    drawBackground();
    applyViewTransform();
    const int passes = settingsNow.singlePass ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
        const bool secondPass = pass == 1;
        if (secondPass) {
            depthRangeNear = secondPassDepthNear;
            depthRangeFar = secondPassDepthFar;
            glDepthRange(depthRangeNear, depthRangeFar);
        }
        for (QxDrawer* drawer : auxiliaryDrawers) {
            drawer->draw(settingsNow.singlePass, settingsNow.showSelection && drawer->isSelected(),
                         secondPass, *this);
        }
        if (!figureDrawers.empty()) {
            if (settingsNow.clipPlaneEnabled) {
                glEnable(GL_CLIP_PLANE0);
            } else {
                glDisable(GL_CLIP_PLANE0);
            }
            for (QxDrawer* drawer : figureDrawers) {
                drawer->draw(settingsNow.singlePass,
                             settingsNow.showSelection && drawer->isSelected(), secondPass, *this);
            }
            glDisable(GL_CLIP_PLANE0);
        }
        resetDepthOffset();
        for (QxDrawer* drawer : temporaryDrawers) {
            drawer->draw(settingsNow.singlePass, settingsNow.showSelection && drawer->isSelected(),
                         secondPass, *this);
        }
        for (QxDrawer* drawer : handleDrawers) {
            drawer->draw(settingsNow.singlePass, settingsNow.showSelection && drawer->isSelected(),
                         secondPass, *this);
        }
        if (secondPass) {
            depthRangeNear = baseDepthNear;
            depthRangeFar = baseDepthFar;
            glDepthRange(depthRangeNear, depthRangeFar);
        }
    }
    glFinish();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (captureMode) {
        // The capture holds the passes only; multisampled pixels are resolved
        // into the front buffer and read from there.
        if (multisampled) {
            resolveToFront();
        }
        readFramePixels();
        bindBackBuffer();
    }
    present(false);
    glEnable(GL_DEPTH_TEST);
    glClearDepth(1.0);
    setOpacity(1.0f);
}

void QxGLViewEngine::drawNow() {
    if (lockCount.load() > 0 || !contextCreated) {
        return;
    }
    runOnDrawingThread([this] { drawFrame(); });
}

void QxGLViewEngine::redrawFigures(const std::vector<QxDrawer*>& drawers) {
    stopAndLock();
    partialDrawers = drawers;
    unlockDrawing();
    partialRedraw = true;
    if (lockCount.load() == 0) {
        requestRedraw();
    }
}

void QxGLViewEngine::queueMovingFigures(const std::vector<QxDrawer*>& drawers) {
    // Wait first: the thread reads the list while it draws.
    waitFrameDone();
    partialDrawers.insert(partialDrawers.end(), drawers.begin(), drawers.end());
    partialRedraw = true;
    partialRedrawMoving = true;
    if (lockCount.load() == 0) {
        requestRedraw();
    }
}

void QxGLViewEngine::redrawMovingFigures(const std::vector<QxDrawer*>& drawers,
                                         const std::vector<int>& parts) {
    stopDrawing();
    runOnDrawingThread([&] {
        bindBackBuffer();
        setProjectionGL(camera->viewportWidth, camera->viewportHeight);
        applyViewTransform();
        const std::size_t count = std::min(drawers.size(), parts.size());
        const int passes = activeSettings().singlePass ? 1 : 2;
        for (int pass = 0; pass < passes; ++pass) {
            const bool secondPass = pass == 1;
            if (secondPass) {
                depthRangeNear = secondPassDepthNear;
                depthRangeFar = secondPassDepthFar;
                glDepthRange(depthRangeNear, depthRangeFar);
            }
            for (std::size_t j = 0; j < count; ++j) {
                int load = 1;
                drawers[j]->drawPart(load, parts[j], activeSettings().singlePass,
                                     activeSettings().showSelection && drawers[j]->isSelected(),
                                     secondPass, *this);
            }
            if (secondPass) {
                depthRangeNear = baseDepthNear;
                depthRangeFar = baseDepthFar;
                glDepthRange(depthRangeNear, depthRangeFar);
            }
        }
        glFinish();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        present(false);
    });
}

// --- background picture and sky sphere ---------------------------------------------------------

void QxGLViewEngine::getBackgroundQuad(int imageWidth, int imageHeight, double quad[5]) const {
    double x0 = camera->left;
    double x1 = camera->right;
    double y0 = camera->bottom;
    double y1 = camera->top;
    if (!activeSettings().backgroundStretch && imageWidth > 0 && imageHeight > 0) {
        const double w = camera->viewportWidth;
        const double h = camera->viewportHeight;
        const double iw = imageWidth;
        const double ih = imageHeight;
        if (w / iw > h / ih) {
            const double cut = (w - (h / ih) * iw) * (x1 - x0) / w / 2;
            x0 += cut;
            x1 -= cut;
        } else {
            const double cut = (h - (w / iw) * ih) * (y1 - y0) / h / 2;
            y0 += cut;
            y1 -= cut;
        }
    }
    quad[0] = x0;
    quad[1] = x1;
    quad[2] = y0;
    quad[3] = y1;
    quad[4] =
        camera->perspective ? -camera->perspectiveNear - 0.001 : (camera->near + camera->far) / 2;
}

void QxGLViewEngine::drawBackground() {
    if (!activeSettings().backgroundImageShown || !hasBackgroundImage()) {
        return;
    }
    int iw = 0;
    int ih = 0;
    getBackgroundImageSize(iw, ih);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    if (bindImageSlot(0)) {
        double q[5];
        getBackgroundQuad(iw, ih, q);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glBegin(GL_QUADS);
        glNormal3d(0.0, 0.0, 1.0);
        glTexCoord2d(0.0, 0.0);
        glVertex3d(q[0], q[2], q[4]);
        glTexCoord2d(1.0, 0.0);
        glVertex3d(q[1], q[2], q[4]);
        glTexCoord2d(1.0, 1.0);
        glVertex3d(q[1], q[3], q[4]);
        glTexCoord2d(0.0, 1.0);
        glVertex3d(q[0], q[3], q[4]);
        glEnd();
        // The cache no longer matches GL's colour.
        currentColour = 0xFFFFFF;
    }
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

void QxGLViewEngine::drawSkySphere() {
    const QxViewDisplaySettings& settingsNow = activeSettings();
    // The sphere around the eye only exists in perspective.
    if (!settingsNow.skySphereShown || !camera->perspective || !hasSkyImage()) {
        return;
    }
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    if (bindImageSlot(1)) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        currentColour = 0xFFFFFF;
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        applyViewRotations();
        const double r = camera->eyeDistance;
        glBegin(GL_QUADS);
        for (int k = 0; k < 12; ++k) {
            const double phi0 = (-90.0 + 15.0 * k) * degreesToRadians;
            const double phi1 = phi0 + 15.0 * degreesToRadians;
            const double v0 = k / 12.0;
            const double v1 = (k + 1) / 12.0;
            for (int i = 0; i < 24; ++i) {
                const double theta0 = 15.0 * i * degreesToRadians;
                const double theta1 = theta0 + 15.0 * degreesToRadians;
                const double u0 = (12 - i) * settingsNow.skyScale / 24.0 - settingsNow.skyOffset;
                const double u1 = (11 - i) * settingsNow.skyScale / 24.0 - settingsNow.skyOffset;
                const auto vertex = [r](double phi, double theta) {
                    glVertex3d(r * std::cos(phi) * std::cos(theta),
                               r * std::cos(phi) * std::sin(theta), r * std::sin(phi));
                };
                glTexCoord2d(u0, v0);
                vertex(phi0, theta0);
                glTexCoord2d(u0, v1);
                vertex(phi1, theta0);
                glTexCoord2d(u1, v1);
                vertex(phi1, theta1);
                glTexCoord2d(u1, v0);
                vertex(phi0, theta1);
            }
        }
        glEnd();
        glPopMatrix();
    }
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
}

// --- render-frame rectangle
// ------------------------------------------------------------------------

void QxGLViewEngine::drawRenderFrameRectangle(const double mv[16], const double pr[16],
                                              const int vp[4]) {
    setColor(activeSettings().renderFrameColour);
    const double w = vp[2];
    const double h = vp[3];
    const int* m = activeSettings().renderFrameMargins;
    const double cx = w - (m[0] + m[2]) / 2.0;
    const double cy = h - (m[1] + m[3]) / 2.0;
    const double hx = (m[2] - m[0]) / 2.0 - 0.01;
    const double hy = (m[3] - m[1]) / 2.0 - 0.01;
    const double corners[4][2] = {
        {cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}};
    glBegin(GL_LINE_LOOP);
    for (const auto& corner : corners) {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        if (gluUnProject(corner[0], corner[1], 0.001, mv, pr, vp, &x, &y, &z) == GL_TRUE) {
            glVertex3d(x, y, z);
        }
    }
    glEnd();
}
