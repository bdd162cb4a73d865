// The view manager's own drawers (coordinate axes, 3D cursor), the temporary,
// handle and overlay drawers of every editing view, the rotation frame taken
// from the 3D cursor and the initial placement of new primitives.
#include "view/Qx3DViewManager.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxModelFigure.h"
#include "interfaces/QxInteractionHandler.h"
#include "view/Qx3DCursorDrawer.h"
#include "view/Qx3DView.h"
#include "view/QxCameraFrameView.h"
#include "view/QxCoordinateAxesDrawer.h"
#include "view/QxGLViewEngine.h"

#include <cmath>

// Creates the two aid drawers that the manager owns and passes requests for temporary, handle and
// overlay drawers on to the views in viewList, skipping null views. Some requests go to the view,
// others straight to its engine, and the latter also skip a view without an engine. The 3D
// cursor's centre, angles and size live in cursorDrawer; setRotationFrameFromCursor copies its
// position and axes into rotationFrame, from which the two frame getters read. Until that copy has
// been made, both getters report failure.
void Qx3DViewManager::createDisplayDrawers() {
    axesDrawer = std::make_unique<QxCoordinateAxesDrawer>(doc);
    cursorDrawer = std::make_unique<Qx3DCursorDrawer>();
}

// ---- the 3D cursor ----

void Qx3DViewManager::get3DCursor(double centre[3], double angles[3], double size[3]) const {
    // Before createDisplayDrawers has run, a default-constructed drawer supplies the values, so
    // the three output arrays are filled in either case.
    const Qx3DCursorDrawer fallback;
    const Qx3DCursorDrawer& cursor = cursorDrawer != nullptr ? *cursorDrawer : fallback;
    centre[0] = cursor.centre.x;
    centre[1] = cursor.centre.y;
    centre[2] = cursor.centre.z;
    for (int k = 0; k < 3; ++k) {
        angles[k] = cursor.angles[k];
        size[k] = cursor.size[k];
    }
}

void Qx3DViewManager::set3DCursor(const double centre[3], const double angles[3]) {
    if (cursorDrawer == nullptr) {
        return;
    }
    // The lock spans centre and angles together, so that drawing which respects it does not see
    // the new centre with the old angles.
    lockDrawing();
    cursorDrawer->centre = Qx3DPoint(centre[0], centre[1], centre[2]);
    for (int k = 0; k < 3; ++k) {
        cursorDrawer->angles[k] = angles[k];
    }
    unlockDrawing();
}

void Qx3DViewManager::set3DCursorSize(const double size[3]) {
    if (cursorDrawer == nullptr) {
        return;
    }
    lockDrawing();
    for (int k = 0; k < 3; ++k) {
        cursorDrawer->size[k] = size[k];
    }
    unlockDrawing();
}

void Qx3DViewManager::setDraw3DCursor(bool show) {
    // A call that repeats the present state asks for no rebuild. Without a document the flag is
    // still stored.
    if (show != show3DCursor && doc != nullptr) {
        // The next rebuild registers the aid drawers anew.
        doc->setSceneChanged();
    }
    show3DCursor = show;
}

// This is a snapshot: moving the cursor afterwards leaves the rotation frame where it was until
// this is called again. Element 0 holds the origin and elements 1 to 3 the axes.
void Qx3DViewManager::setRotationFrameFromCursor() {
    if (cursorDrawer == nullptr) {
        return;
    }
    rotationFrameValid = true;
    rotationFrame[0] = cursorDrawer->centre;
    cursorDrawer->getAxes(rotationFrame + 1);
}

bool Qx3DViewManager::getRotationFrame(Qx3DTMatrix& frame) const {
    if (!rotationFrameValid) {
        return false;
    }
    // Axes as the first three columns, the origin as the translation.
    frame = Qx3DTMatrix();
    // Column k takes axis k, so a second axis of (0, 0, 1) gives frame(0, 1) = 0, frame(1, 1) = 0
    // and frame(2, 1) = 1. The first three entries of the bottom row keep what the default
    // constructor gave them.
    for (int k = 0; k < 3; ++k) {
        frame(0, k) = rotationFrame[k + 1].x;
        frame(1, k) = rotationFrame[k + 1].y;
        frame(2, k) = rotationFrame[k + 1].z;
    }
    frame(0, 3) = rotationFrame[0].x;
    frame(1, 3) = rotationFrame[0].y;
    frame(2, 3) = rotationFrame[0].z;
    frame(3, 3) = 1.0;
    return true;
}

// Answers from the stored rotation frame, not from the cursor as it stands now. On false, origin
// and axes are left untouched.
bool Qx3DViewManager::get3DCursorFrame(Qx3DPoint& origin, Qx3DPoint axes[3]) const {
    if (!rotationFrameValid) {
        return false;
    }
    origin = rotationFrame[0];
    for (int k = 0; k < 3; ++k) {
        axes[k] = rotationFrame[k + 1];
    }
    return true;
}

// Centre and angles come out in the user coordinate system and the angles in degrees, while size
// is passed on exactly as the cursor stores it.
void Qx3DViewManager::getInitialPrimitivePlacement(double centre[3], double angles[3],
                                                   double size[3]) const {
    // Rounding residue from the conversions, such as -1e-12, becomes a plain 0.0, and so does
    // negative zero; 2e-9 is kept.
    const auto clean = [](double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; };
    double c[3];
    double a[3];
    get3DCursor(c, a, size);
    Qx3DPoint p(c[0], c[1], c[2]);
    // The cursor stores its angles about z, x and y: hand them over about x, y, z.
    Qx3DPoint turn(a[1], a[2], a[0]);
    // Without a document there is no user coordinate system to convert to, and the world values go
    // on as they are.
    if (doc != nullptr) {
        p = doc->worldToUcs(p);
        turn = doc->worldToUcsAngles(turn);
    }
    centre[0] = clean(p.x);
    centre[1] = clean(p.y);
    centre[2] = clean(p.z);
    // With no change of coordinate system, cursor angles of {pi/2, 0, 0}, a quarter turn about z,
    // become turn (0, 0, pi/2) and leave as angles {0, 0, 90}.
    constexpr double degrees = 180.0 / 3.14159265358979323846;
    angles[0] = clean(turn.x * degrees);
    angles[1] = clean(turn.y * degrees);
    angles[2] = clean(turn.z * degrees);
}

// ---- temporary, handle and overlay drawers ----

void Qx3DViewManager::addTemporaryPoint(const Qx3DPoint& p, std::uint32_t rgb) {
    for (const auto& view : viewList) {
        if (view != nullptr) {
            view->addTemporaryPoint(p, rgb);
        }
    }
}

void Qx3DViewManager::addTemporarySegment(const Qx3DPoint& p0, const Qx3DPoint& p1,
                                          std::uint32_t rgb) {
    for (const auto& view : viewList) {
        if (view != nullptr) {
            view->addTemporarySegment(p0, p1, rgb);
        }
    }
}

void Qx3DViewManager::addTemporaryTriangle(const Qx3DPoint& p0, const Qx3DPoint& p1,
                                           const Qx3DPoint& p2, std::uint32_t rgb) {
    for (const auto& view : viewList) {
        if (view != nullptr) {
            view->addTemporaryTriangle(p0, p1, p2, rgb);
        }
    }
}

// A view with no temporary figure is passed over, which keeps pop_back off an empty list when this
// is called once too often.
void Qx3DViewManager::removeLastTemporaryFigure() {
    for (const auto& view : viewList) {
        if (view == nullptr || view->temporaryFigures.empty()) {
            continue;
        }
        // The engine lets go of the drawer before its figure dies.
        if (view->engine != nullptr) {
            // Both removals take the last entry, so the engine's temporary drawers have to be in
            // the same order as temporaryFigures.
            view->engine->removeLastTemporaryDrawer();
        }
        view->temporaryFigures.pop_back();
    }
}

void Qx3DViewManager::clearTemporaryFigures() {
    for (const auto& view : viewList) {
        if (view != nullptr) {
            view->clearTemporaryFigures();
        }
    }
}

void Qx3DViewManager::redrawTemporaryFigures() {
    for (const auto& view : viewList) {
        if (view != nullptr) {
            view->redrawNow();
        }
    }
}

// The engines all receive the same pointer, so the drawer has to stay alive until it has been
// taken out of each of them again.
void Qx3DViewManager::addTemporaryDrawer(QxDrawer* drawer) {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->addTemporaryDrawer(drawer);
        }
    }
}

// Clearing first makes the new list replace the old one instead of joining it.
void Qx3DViewManager::setTemporaryDrawers(const std::vector<QxDrawer*>& drawers) {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->clearTemporaryDrawers();
            view->engine->setTemporaryDrawers(drawers);
        }
    }
}

void Qx3DViewManager::removeTemporaryDrawer(QxDrawer* drawer) {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->removeTemporaryDrawer(drawer);
        }
    }
}

void Qx3DViewManager::clearTemporaryDrawers() {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->clearTemporaryDrawers();
        }
    }
}

// Unlike clearTemporaryDrawers, this goes through the view's own method, so a view without an
// engine is reached as well.
void Qx3DViewManager::deleteTemporaryDrawers() {
    for (const auto& view : viewList) {
        if (view != nullptr) {
            view->clearTemporaryDrawers();
        }
    }
}

void Qx3DViewManager::addHandleDrawer(QxDrawer* drawer) {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->addHandleDrawer(drawer);
        }
    }
}

void Qx3DViewManager::clearHandleDrawers() {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->clearHandleDrawers();
        }
    }
}

// The overlays are drawn at once, whereas a temporary or handle drawer is just registered here.
void Qx3DViewManager::addOverlayDrawer(QxDrawer* drawer) {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->addOverlayDrawer(drawer);
            view->engine->drawOverlaysNow();
        }
    }
}

void Qx3DViewManager::drawOverlaysNow() {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->drawOverlaysNow();
        }
    }
}

void Qx3DViewManager::clearOverlayDrawers() {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->clearOverlayDrawers();
        }
    }
}

// The list is ignored: each view is redrawn whole, whichever drawers changed.
void Qx3DViewManager::redrawDrawers(const std::vector<QxDrawer*>& /*drawers*/) {
    for (const auto& view : viewList) {
        if (view != nullptr) {
            view->redrawNow();
        }
    }
}

void Qx3DViewManager::clearAllDrawers() {
    for (const auto& view : viewList) {
        if (view != nullptr && view->engine != nullptr) {
            view->engine->clearAllDrawers();
        }
    }
    // The camera views are kept apart from viewList and need their own pass. The entries are used
    // without a null check, so cameraViews() must hand out live pointers.
    for (QxCameraFrameView* camera : cameraViews())
        camera->engine().clearAllDrawers();
}
