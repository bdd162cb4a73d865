#pragma once
// "三角形メッシュ作成(&T)" (32862): every selected triangle and triangle mesh
// is welded into ONE new triangle-mesh figure that replaces them, behind the
// progress window "三角形メッシュの作成中...". One history entry
// "三角形メッシュの作成". Always enabled, no bone filter.

#include <functional>
#include <memory>
#include <vector>

class CMy3DViewDoc;
class QxGroupNode;
class QxModelFigure;
class QxTriangleMeshFigure;

void onMakeTriangleMeshFromFigures(CMy3DViewDoc& document);

// What the weld gives: the new figure (material, per-triangle lists, smooth
// shading with fresh normals, selected) and the group the sources share
// (null when they differ).
struct QxWeldedMesh {
    std::unique_ptr<QxTriangleMeshFigure> figure;
    QxGroupNode* group = nullptr;
};

// The weld behind the command, on triangle figures (type 2) and triangle-mesh
// figures (type 3) in order; other figures are skipped. Every triangle is
// added at the tolerance 1e-05 and every per-triangle entry (material,
// texture coordinates) goes with the face it made: a triangle the mesh drops
// takes its entries with it, so later faces keep their own. A triangle
// figure's mapping is carried over only while `mainViewTextureKind` is 0.
// `progress` (when given) is called with the fraction done at most once per
// wall-clock second.
QxWeldedMesh weldFiguresIntoMesh(const std::vector<QxModelFigure*>& figures,
                                 int mainViewTextureKind,
                                 const std::function<void(double)>& progress = {});
