#pragma once
// The shape of a part figure: a placed instance of a part definition. It holds
// the part (not owned), the placement values (origin, three rotation angles,
// three expansion factors), the placement matrix T(origin) * R(angles) *
// S(expansion) built from them and the box of the part's figures under it.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

class QxPart;

class QxPartReference : public Qx3DFigure {
public:
    // Identity placement; the box is computed when the part is not null.
    explicit QxPartReference(QxPart* referenced = nullptr);
    QxPartReference(const QxPartReference& other) = default;
    QxPartReference& operator=(const QxPartReference& other) = default;
    ~QxPartReference() override = default;

    // Re-derives the placement from the transformed frame, keeping only
    // rotation, per-axis scale and translation: a mirror is not mirrored (y is
    // rebuilt as z x x), and a frame collapsed onto a line or a plane sets the
    // angles and the expansion to 0. False with a null part (nothing changes).
    bool transform(const Qx3DTMatrix& m) override;
    // The part's figures under m * placement; outputs untouched with a null part.
    // A reference met again inside its own part (a cycle) gives the empty box.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    // The stored box (the empty box while no part has been measured).
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Stores the nine values (an expansion factor of magnitude in (0, 1e-9)
    // becomes 1e-9; an exact 0 stays), then rebuilds the matrix and the box.
    void setPlacement(double ox, double oy, double oz, double a1, double a2, double a3, double sx,
                      double sy, double sz);
    void updatePlacementMatrix();
    // Reset to the empty box, then grown over the part's figures under the
    // placement; nothing with a null part.
    void updateBoundingBox();
    // S^-1 * R^-1 * T^-1. False (out untouched) when an expansion factor is 0:
    // such a placement has no inverse.
    bool getInversePlacementMatrix(Qx3DTMatrix& out) const;

    QxPart* getPart() const noexcept { return part; }
    // Refers to another part (may be null) and recomputes the box.
    void setPart(QxPart* referenced);

    const Qx3DPoint& getOrigin() const noexcept { return origin; }
    // The live origin for a control-point handle, which only reads it.
    Qx3DPoint* getOriginSource() noexcept { return &origin; }
    const Qx3DPoint& getAngles() const noexcept { return angles; }
    const Qx3DPoint& getExpansion() const noexcept { return expansion; }
    const Qx3DTMatrix& getPlacementMatrix() const noexcept { return placement; }

    // Smallest magnitude a non-zero expansion factor keeps.
    static constexpr double smallestExpansion = 1e-9;

private:
    QxPart* part = nullptr;
    Qx3DPoint origin{0, 0, 0};
    Qx3DPoint angles{0, 0, 0};
    Qx3DPoint expansion{1, 1, 1};
    Qx3DTMatrix placement;
    double box[6];
};

// The nine placement values: origin x, y, z, angles x, y, z, expansion x, y, z.
void getPartPlacement(const QxPartReference& reference, double values[9]);
