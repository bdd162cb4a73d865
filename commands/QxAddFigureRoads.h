#pragma once
// The two roads by which the add dialogs turn generated faces into one new
// figure, and the commit every add dialog ends with.
//
// Subdivision road: every face's corners go through addBuilderVertex (corners
// within 5e-05 in each coordinate become one vertex, numbered in order of first
// use); faces left with fewer than three distinct corners are dropped, repeated
// corners of the others removed in their order, unused vertices dropped; then
// a QxSDivSurfaceMesh (level limit 7) is built. Triangle-mesh road: each
// triangle added at 1e-05, topology built, smooth drawing and normals as asked.

#include "figures/core/QxModelFigure.h" // the generators return owned figures
#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxMaterial;
class QxMeshBuilder;
class QxViewManagerServices;

// The choice of combo box 2173 "図形のタイプ：".
enum class QxAddOutputType { triangleMesh = 0, subdivisionSurface = 1 };

// Faces as world corner points in the order a generator makes them: face i has
// counts[i] corners (3 or 4), stored one after another in `corners`.
struct QxPlacedFaces {
    std::vector<Qx3DPoint> corners;
    std::vector<int> counts;

    void addFace(std::initializer_list<Qx3DPoint> faceCorners)
    {
        corners.insert(corners.end(), faceCorners.begin(), faceCorners.end());
        counts.push_back(static_cast<int>(faceCorners.size()));
    }
    std::size_t faceCount() const { return counts.size(); }
};

// Faces by vertex index, for the generators that number their vertices
// themselves: face i has counts[i] indices, stored one after another.
struct QxIndexedFaces {
    std::vector<Qx3DPoint> vertices;
    std::vector<int> indices;
    std::vector<int> counts;

    void addFace(std::initializer_list<int> faceIndices)
    {
        indices.insert(indices.end(), faceIndices.begin(), faceIndices.end());
        counts.push_back(static_cast<int>(faceIndices.size()));
    }
    std::size_t faceCount() const { return counts.size(); }
};

// Tolerances of the two roads.
inline constexpr double subdivisionMergeTolerance = 5e-05;
inline constexpr double triangleMeshMergeTolerance = 1e-05;

// Finds a vertex within 5e-05 (the first the builder reports) or appends the
// point to `vertices` and the builder; returns the vertex index.
int addBuilderVertex(std::vector<Qx3DPoint>& vertices, const Qx3DPoint& point, QxMeshBuilder& builder);

// Merges the corners through addBuilderVertex, face by face in order.
QxIndexedFaces mergePlacedFaces(const QxPlacedFaces& faces);

// Closes the surface (see above) and builds the subdivision-surface figure:
// material first, then the shape.
std::unique_ptr<QxModelFigure> makeSubdivisionFigure(QxIndexedFaces faces, QxMaterial* material);
inline std::unique_ptr<QxModelFigure> makeSubdivisionFigure(const QxPlacedFaces& faces, QxMaterial* material)
{
    return makeSubdivisionFigure(mergePlacedFaces(faces), material);
}

// How the triangle-mesh road finishes the figure.
struct QxTriangleMeshFinish {
    bool smoothDrawing = true;     // the figure's smooth drawing switch
    bool computeNormals = true;    // shading normals from the finished mesh
    double smoothingAngle = -1.0;  // degrees; negative keeps the figure's default
};

// `triangleCorners` holds three corners per triangle, in order.
std::unique_ptr<QxModelFigure> makeTriangleMeshFigure(const std::vector<Qx3DPoint>& triangleCorners,
                                                      QxMaterial* material,
                                                      const QxTriangleMeshFinish& finish = {});

// The commit: select (when asked), then inside the drawing lock append, record
// (a figure-list record named `undoName`, recordAddedFigure(n - 1)), push and
// set both changed flags; then redraw.
void commitAddedFigure(CMy3DViewDoc& document, QxViewManagerServices& views,
                       std::unique_ptr<QxModelFigure> figure, const std::u16string& undoName,
                       bool select = true);

// OK's refusal of counts whose face count would not fit, and the text shown
// when memory runs out while building (nothing is added then).
inline constexpr std::uint64_t maximumGeneratedFaces = 4000000;
inline constexpr char16_t tooManyDivisionsMessage[] = u"分割数が多すぎます。分割数を小さくして下さい。";
inline constexpr char16_t outOfMemoryMessage[] = u"メモリが不足しているため、図形を作成できませんでした。";
