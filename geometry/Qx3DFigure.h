#pragma once
// Abstract base of every geometric shape (points, segments, triangles, arcs,
// curves, surfaces, point lists, meshes, metaball elements).

class Qx3DTMatrix;

class Qx3DFigure {
public:
    virtual ~Qx3DFigure() = default;

    virtual bool transform(const Qx3DTMatrix& m) = 0;

    // Box of the shape under m. The default transforms the shape's own box:
    // centre mapped affinely, half-extents through |upper-left 3x3|. It encloses
    // the transformed box exactly for affine m, not the shape's tight box.
    virtual void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                           double& minX, double& minY, double& minZ,
                                           const Qx3DTMatrix& m) const;

    virtual void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                double& minY, double& minZ) const = 0;

protected:
    Qx3DFigure() = default;
    Qx3DFigure(const Qx3DFigure&) = default;
    Qx3DFigure& operator=(const Qx3DFigure&) = default;
};
