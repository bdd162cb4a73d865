#pragma once
// Exact picking of one figure by a pick ray: the point, the normal and the
// part that a click on a figure means, per figure type and snap target. The
// view manager runs it over the candidates of the engine's coarse selection
// pass; it needs no OpenGL, only a camera for the pixel tolerance.
//
// Ray parameter t names start + t * d with d = end - start (not normalised);
// "in front" means t >= 0. Snap targets: 0 a point on the figure, 1 the
// nearest vertex or control point, 2 the figure's centre.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/Qx3DTMatrix.h"

#include <cstdint>
#include <vector>

class QxCamera;
class QxMetaSurface;
class QxModelFigure;

// The world length that spans 3 pixels on the screen at a point, so that the
// pick tolerance follows the depth of the point in perspective views.
class QxPickToleranceProbe {
public:
    // The camera is the view's; it must outlive the probe. Null answers 0.
    explicit QxPickToleranceProbe(const QxCamera* camera) : camera_(camera) {}
    QxPickToleranceProbe(const QxPickToleranceProbe&) = delete;
    QxPickToleranceProbe& operator=(const QxPickToleranceProbe&) = delete;
    virtual ~QxPickToleranceProbe() = default;

    virtual double toleranceAt(const Qx3DPoint& p) const;
    // The probe of the view itself; a part probe answers the probe it wraps,
    // so that a part inside a part measures through its own placement only.
    virtual const QxPickToleranceProbe& viewProbe() const { return *this; }

    const QxCamera* camera() const noexcept { return camera_; }

private:
    const QxCamera* camera_;
};

// The tolerance at a point given in a part's local coordinates: the view
// probe's tolerance at the point's image under the part figure's placement.
class QxPartPickToleranceProbe : public QxPickToleranceProbe {
public:
    QxPartPickToleranceProbe(const QxPickToleranceProbe& probe, const Qx3DTMatrix& placement)
        : QxPickToleranceProbe(probe.viewProbe().camera()), view_(probe.viewProbe()),
          placement_(placement) {}

    double toleranceAt(const Qx3DPoint& p) const override;
    const QxPickToleranceProbe& viewProbe() const override { return view_; }

private:
    const QxPickToleranceProbe& view_;
    Qx3DTMatrix placement_;
};

// The exact test of one figure. The caller initialises point and normal; the
// part index is set to 1 on entry, and point, normal and part index are
// overwritten only as the figure's type rule says. wireFrame is the views'
// face wire-frame display. The figure is not const: a subdivision surface
// builds its display cache on first use.
bool intersectRayWithFigure(Qx3DPoint& point, Qx3DPoint& normal, int& partIndex,
                            QxModelFigure& figure, const Qx3DSegment& ray,
                            const QxPickToleranceProbe& probe, bool wireFrame, int snapKind);

// Whether the ray segment can meet the box (max x, y, z and min x, y, z):
// slab test in segment parameters; passes when max(tmin, 0) < tmax + 5e-5, so
// a ray starting inside the box passes and a box wholly behind its start
// does not.
bool rayHitsBox(const Qx3DSegment& ray, const double max[3], const double min[3]);

// One picked point: figure index -1 with part 0 is the metaball surface.
struct QxFigurePick {
    Qx3DPoint point;
    Qx3DPoint normal;
    int figureIndex = -1;
    int partIndex = 0;
};

// The exact stage of a pick over the names of the coarse selection pass
// (nearest first): a name below the figure count is that figure, any other
// non-negative name the metaball surface (skipped when null). The hit nearest
// to the ray start wins, the earlier name on equal distances. The winner's
// coordinates below 5e-5 in magnitude become 0 and its normal is turned to
// face the viewer. False when nothing was hit (result untouched).
bool pickNearestFigure(QxFigurePick& result, const std::vector<std::int32_t>& names,
                       const std::vector<QxModelFigure*>& figures,
                       const QxMetaSurface* metaSurface, const Qx3DSegment& ray,
                       const QxPickToleranceProbe& probe, bool wireFrame, int snapKind);
