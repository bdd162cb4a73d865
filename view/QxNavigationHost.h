#pragma once
// What the camera, placement, drawing-plane and 3D-cursor commands need of
// the editing views beyond the view manager's services: the values each
// view holds for them and the few view operations they call. The view
// manager answers it over its real views; tests answer it over scripted
// views.

#include "geometry/Qx3DTriangle.h"
#include "view/QxNavigationRules.h"

class QxInteractionView;
class QxViewManagerServices;

class QxNavigationHost {
public:
    virtual ~QxNavigationHost() = default;

    // The view manager; its editing views (getInteractionViews) and main
    // view (getMainInteractionView) are the views handed to the calls below.
    virtual QxViewManagerServices& services() = 0;

    // ---- Values of one view ----
    virtual QxPlacementReferences placement(QxInteractionView& view) = 0;
    virtual void setPlacement(QxInteractionView& view, const QxPlacementReferences& references) = 0;
    virtual double gridSpacing(QxInteractionView& view) = 0;
    virtual int gridLineCount(QxInteractionView& view) = 0;
    // A negative spacing is not stored.
    virtual void setGrid(QxInteractionView& view, double spacing, int lineCount) = 0;
    // Invalidates and updates that window alone.
    virtual void repaint(QxInteractionView& view) = 0;

    // ---- The main view ----
    // Whether the drawing plane turns to face the view direction, and the
    // plane as the view shows it (turned while that flag is on).
    virtual bool planeTurnsWithView() = 0;
    virtual void setPlaneTurnsWithView(bool on) = 0;
    virtual Qx3DTriangle shownPlane() = 0;
    // While set, rotating the view turns it about the eye.
    virtual bool eyeFixed() = 0;
    virtual void setEyeFixed(bool on) = 0;
    // The main view's own operation for 33090 (front), 33091 (side) and
    // 33092 (top): parallel projection, the direction's three view angles
    // and drawing plane, default move and rotation modes.
    virtual void lookFromStandardDirection(int commandId) = 0;
    virtual void mainViewAngles(double angles[3]) = 0;

    // ---- Every view ----
    // Zoom 1 and no pan in every editing view, then every view redrawn.
    virtual void resetZoomAndPan() = 0;
    // The pending fit box dropped (the next rebuild does not fit to it).
    virtual void clearPendingFit() = 0;
    // Every view's default range, marked to fit the visible figures at the
    // next rebuild.
    virtual void setDefaultViewRanges() = 0;

    // ---- The eye-position list window ----
    // When the window is open: refilled from the document, then entry
    // `index` selected alone.
    virtual void showNewEyePosition(int index) = 0;
};
