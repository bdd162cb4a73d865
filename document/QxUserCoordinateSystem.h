#pragma once
// A named frame in which the user draws and reads coordinates, with the view
// and drawing plane that were in use while it was current. System 0 of every
// document is "World", the identity.

#include "document/QxViewpoint.h"
#include "figures/core/QxExtraDataStore.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <array>
#include <memory>
#include <string>

class QxCamera;

class QxUserCoordinateSystem {
public:
    // systemToWorld has the x, y and z axes (unit vectors in world) and the
    // origin as its columns; a matrix that cannot be inverted makes both
    // matrices the identity.
    QxUserCoordinateSystem(std::u16string name, const Qx3DTMatrix& systemToWorld);
    QxUserCoordinateSystem(const QxUserCoordinateSystem& other);
    QxUserCoordinateSystem& operator=(const QxUserCoordinateSystem&) = delete;
    // Tells the extension interface's handles when it was watched.
    virtual ~QxUserCoordinateSystem();

    void assign(const QxUserCoordinateSystem& other);
    // The saved view, captured from the main view's camera first when it was
    // never taken.
    QxViewpoint& applyViewState(const QxCamera& mainCamera);
    // The origin and origin + x, origin + y, origin + z, in world.
    void getCoordinateSystem(Qx3DPoint& origin, Qx3DPoint& x, Qx3DPoint& y, Qx3DPoint& z) const;
    // A frame from an x direction, an origin and a y direction. False,
    // changing nothing, when a direction is shorter than 1e-12 or the two are
    // not perpendicular (|x̂ · ŷ| > 1e-9).
    bool setCoordinateSystem(const Qx3DPoint& xDirection, const Qx3DPoint& origin,
                             const Qx3DPoint& yDirection);
    // The drawing plane the system remembers.
    void setDrawingPlane(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& c);

    const Qx3DTMatrix& worldToSystem() const noexcept { return worldToSystem_; }
    const Qx3DTMatrix& systemToWorld() const noexcept { return systemToWorld_; }

    std::u16string name;
    QxViewpoint savedView;
    bool savedViewValid = false;
    std::array<Qx3DPoint, 3> drawingPlane;
    std::unique_ptr<QxExtraDataStore> extraData;

private:
    void setMatrix(const Qx3DTMatrix& systemToWorld);

    Qx3DTMatrix worldToSystem_;
    Qx3DTMatrix systemToWorld_;
};

// Conversions between world and a current system (null means World: every
// conversion returns its input). Every result component below 1e-6 in
// magnitude becomes 0. Angles are the rotation angles of makeRotationMatrix.
namespace QxUcs {

double cleanSmallValue(double v);
void worldToUcs(const QxUserCoordinateSystem* ucs, Qx3DPoint& p);
void ucsToWorld(const QxUserCoordinateSystem* ucs, Qx3DPoint& p);
void worldToUcsVector(const QxUserCoordinateSystem* ucs, Qx3DPoint& v);
void ucsToWorldVector(const QxUserCoordinateSystem* ucs, Qx3DPoint& v);
// An orientation given in world (in the system) expressed in the system (in world).
void worldToUcsAngles(const QxUserCoordinateSystem* ucs, double angles[3]);
void ucsToWorldAngles(const QxUserCoordinateSystem* ucs, double angles[3]);
// A rotation operator re-expressed: W · R · U, resp. U · R · W.
void worldToUcsRotation(const QxUserCoordinateSystem* ucs, double angles[3]);
void ucsToWorldRotation(const QxUserCoordinateSystem* ucs, double angles[3]);
// The angles of the system's own orientation; zeros for World.
void getUcsAngles(const QxUserCoordinateSystem* ucs, double angles[3]);

} // namespace QxUcs
