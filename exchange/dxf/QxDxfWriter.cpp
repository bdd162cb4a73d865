// The DXF writer: the section, the figure dispatch, meshes, surfaces and the
// metaball field.

#include "exchange/dxf/QxDxfWriter.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxMeshConversion.h"
#include "document/QxSDivConversion.h"
#include "exchange/common/QxAxisSwapScope.h"
#include "exchange/dxf/QxDxfWriteNames.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaSurface.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "metaball/QxMetaballDocument.h"
#include "subdivision/QxSDivSurfaceFigure.h"

namespace {

// Writes one ENTITIES section by walking the document's figure list and then the metaball field.
// Material colours are tabulated before the walk, while layer names are converted on first use and
// kept. Each supported figure is turned if the options ask for it, then sent to the routine for
// its type; triangles, meshes, surfaces and the field all end in writeFace. Everything goes
// straight to the stream, so the order of calls is the order in the file.
constexpr double kDxfWriteMinimumArea = 5e-05;

} // namespace

QxDxfWriter::QxDxfWriter(CMy3DViewDoc& document, const QxExchangeOptions::Dxf& options,
                         QxExportOutput& out)
    : document_(document), options_(options), s_(out) {}

void QxDxfWriter::write() {
    // The table has to be complete before the first figure is written, because colourOf only looks
    // materials up and answers 0 for one it does not find.
    for (const QxMaterial* material : document_.getMaterialList())
        if (material != nullptr)
            colours_.emplace(material, materialToDxfColor(*material));
    s_.text(0, "SECTION");
    s_.text(2, "ENTITIES");
    for (QxModelFigure* figure : document_.getFigureList())
        if (figure != nullptr)
            writeFigure(*figure);
    writeMetaballSurface();
    s_.text(0, "ENDSEC");
    s_.text(0, "EOF");
}

int QxDxfWriter::colourOf(const QxMaterial* material) const {
    const auto found = colours_.find(material);
    return found == colours_.end() ? 0 : found->second;
}

const std::string& QxDxfWriter::layerOf(const QxGroupNode* group) {
    auto found = layers_.find(group);
    // Each group's name is converted once, and the null group is a key like the others. The
    // returned reference stays valid when later groups are added, since an unordered_map does not
    // move its elements on a rehash.
    if (found == layers_.end())
        found = layers_.emplace(group, group == nullptr ? std::string("0") : toDxfWriteText(group->name))
                    .first;
    return found->second;
}

void QxDxfWriter::writeFigure(QxModelFigure& figure) {
    // The first switch lets unsupported types leave before a layer is looked up or the figure is
    // turned. A new figure type has to be added to both switches, or it is dropped here or falls
    // through to the empty default below.
    const int type = figure.getType();
    switch (type) {
    case kFigurePoint:
    case kFigureLineSegment:
    case kFigureTriangle:
    case kFigureTriangleMesh:
    case kFigurePolyline:
    case kFigureNurbsCurve:
    case kFigureNurbsSurface:
    case kFigureSDivSurface:
    case kFigureHeightField:
    case kFigureText:
        break;
    default:
        // Lights, metaball elements, camera paths, joints, parts and arcs.
        return;
    }
    const std::string& layer = layerOf(figure.getGroup());
    const int colour = colourOf(figure.getMaterial());
    // Lives until the function returns, so all geometry must be read below this line and inside
    // this function to be seen in the turned position.
    const QxAxisSwapScope turn(figure, options_.outputTopZtoY);
    switch (type) {
    case kFigurePoint:
        s_.entity("POINT", layer);
        s_.integer(62, colour);
        s_.point(10, static_cast<const QxPointFigure&>(figure).getPoint());
        break;
    case kFigureLineSegment: {
        const Qx3DSegment& segment = static_cast<const QxLineSegmentFigure&>(figure).getSegment();
        s_.entity("LINE", layer);
        s_.integer(62, colour);
        s_.point(10, segment.getStart());
        s_.point(11, segment.getEnd());
        break;
    }
    case kFigureTriangle: {
        const Qx3DTriangle& t = static_cast<const QxTriangleFigure&>(figure).getTriangle();
        writeFace(layer, colour, t.getVertex0(), t.getVertex1(), t.getVertex2());
        break;
    }
    case kFigureTriangleMesh:
        writeMesh(static_cast<const QxTriangleMeshFigure&>(figure), layer, colour);
        break;
    case kFigurePolyline:
        writePolyline(static_cast<const QxPolylineFigure&>(figure), layer, colour);
        break;
    case kFigureNurbsCurve:
        writeCurve(static_cast<const QxNurbsCurveFigure&>(figure), layer, colour);
        break;
    case kFigureNurbsSurface:
        writeSurface(static_cast<QxNurbsSurfaceFigure&>(figure), layer, colour);
        break;
    case kFigureSDivSurface:
        // The mesh is made from the figure while it is turned, so writeMesh has nothing left to
        // turn. It is a temporary that goes away after writing, and a null result writes no
        // entity.
        if (auto mesh = makeMeshFigureFromFigure(static_cast<QxSDivSurfaceFigure&>(figure),
                                                 options_.outputSDivSurfaceByLattice))
            writeMesh(*mesh, layer, colour);
        break;
    case kFigureHeightField:
        if (auto mesh = makeMeshFigureFromHeightField(static_cast<const QxHeightFieldFigure&>(figure)))
            writeMesh(*mesh, layer, colour);
        break;
    case kFigureText:
        writeText(static_cast<const QxTextFigure&>(figure), layer, colour);
        break;
    default:
        break;
    }
}

void QxDxfWriter::writeFace(const std::string& layer, int colour, const Qx3DPoint& a,
                            const Qx3DPoint& b, const Qx3DPoint& c) {
    s_.entity("3DFACE", layer);
    // Colour 0 is still written; only a negative value, as the metaball field passes, leaves the
    // pair out.
    if (colour >= 0)
        s_.integer(62, colour);
    s_.point(10, a);
    s_.point(11, b);
    s_.point(12, c);
    s_.point(13, c);
}

void QxDxfWriter::writeMesh(const QxTriangleMeshFigure& figure, const std::string& layer, int colour) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr)
        return;
    const bool partial = figure.getPartialMaterials() != nullptr;
    Qx3DTriangle t;
    for (int face = 0; face < mesh->getFaceCount(); ++face) {
        mesh->getTriangle(face, t);
        // Starts again from the figure's colour for each face, so one face's own material does not
        // carry over to the next. A face material that is missing from the colour table gives 0,
        // not the figure's colour.
        int faceColour = colour;
        if (partial)
            if (const QxMaterial* own = figure.getTrianglePartialMaterial(face))
                faceColour = colourOf(own);
        writeFace(layer, faceColour, t.getVertex0(), t.getVertex1(), t.getVertex2());
    }
}

void QxDxfWriter::writeSurface(QxNurbsSurfaceFigure& surface, const std::string& layer, int colour) {
    // The cached tessellation may be stale (hidden surface, a turn just made).
    surface.tessellate();
    Qx3DPoint corners[3];
    Qx3DPoint normals[3];
    for (int i = 0; i < surface.getTriangleCount(); ++i) {
        if (!surface.isTriangleNonDegenerate(i) || !surface.getTriangle(i, corners, normals))
            continue;
        // Drops slivers that the degeneracy test lets through: a right triangle with legs of 0.009
        // has area 0.0000405 and is skipped, while one with legs of 0.011 has 0.0000605 and is
        // written.
        if (Qx3DTriangle(corners[0], corners[1], corners[2]).getArea() < kDxfWriteMinimumArea)
            continue;
        writeFace(layer, colour, corners[0], corners[1], corners[2]);
    }
}

void QxDxfWriter::writeMetaballSurface() {
    const QxMetaSurface* field = document_.metaballs().getMetaSurface();
    if (field == nullptr)
        return;
    const bool turn = options_.outputTopZtoY;
    // The field is not a figure, so no QxAxisSwapScope covers it and each corner is turned as a
    // copy instead. The coordinates move round in a cycle, (1, 2, 3) to (2, 3, 1), which keeps the
    // handedness.
    auto corner = [turn](const QxMetaVertex* v) {
        const Qx3DPoint p(v->x, v->y, v->z);
        return turn ? Qx3DPoint(p.y, p.z, p.x) : p;
    };
    static const std::string layer("0");
    for (const QxMetaPolygon* polygon : field->collectPolygons()) {
        const int n = polygon->getCount();
        if (n < 3)
            continue;
        const Qx3DPoint first = corner(polygon->getVertex(0));
        // A fan around corner 0 that makes n - 2 faces. A quad gives (1, 0, 2) and (2, 0, 3), so
        // each face runs against the polygon's own corner order.
        for (int i = 2; i < n; ++i)
            writeFace(layer, -1, corner(polygon->getVertex(i - 1)), first, corner(polygon->getVertex(i)));
    }
}

void writeDxfFile(CMy3DViewDoc& document, const QxExchangeOptions::Dxf& options, QxExportOutput& out) {
    // A fresh writer for each file keeps the colour and layer tables, which are keyed by address,
    // from outliving the call.
    QxDxfWriter writer(document, options, out);
    writer.write();
}
