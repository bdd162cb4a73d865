#pragma once
// The DXF file of the document's figures: an ENTITIES section only (no
// HEADER, TABLES or BLOCKS). Points, segments, triangles, meshes, polylines,
// curves, surfaces, subdivision surfaces, height maps and texts become
// POINT, LINE, 3DFACE, LWPOLYLINE, POLYLINE/VERTEX/SEQEND and TEXT entities
// on the layer of their group ("0" outside any group) in the palette colour
// nearest to their material; the metaball field's current polygons follow
// as 3DFACEs on layer "0". With `outputTopZtoY` each figure is turned to
// Y-up in place while it is written and turned back after.

#include "document/QxExchangeOptions.h"
#include "exchange/dxf/QxDxfWriteStream.h"

#include <string>
#include <unordered_map>
#include <vector>

class CMy3DViewDoc;
class QxExportOutput;
class QxGroupNode;
class QxMaterial;
class QxModelFigure;
class QxNurbsCurveFigure;
class QxNurbsSurfaceFigure;
class QxPolylineFigure;
class QxTextFigure;
class QxTriangleMeshFigure;

class QxDxfWriter {
public:
    QxDxfWriter(CMy3DViewDoc& document, const QxExchangeOptions::Dxf& options, QxExportOutput& out);
    QxDxfWriter(const QxDxfWriter&) = delete;
    QxDxfWriter& operator=(const QxDxfWriter&) = delete;

    void write();

private:
    void writeFigure(QxModelFigure& figure);
    // The triangles of a mesh; per-triangle materials give their own colour.
    void writeMesh(const QxTriangleMeshFigure& mesh, const std::string& layer, int colour);
    void writeSurface(QxNurbsSurfaceFigure& surface, const std::string& layer, int colour);
    void writePolyline(const QxPolylineFigure& polyline, const std::string& layer, int colour);
    void writeCurve(const QxNurbsCurveFigure& curve, const std::string& layer, int colour);
    void writeText(const QxTextFigure& text, const std::string& layer, int colour);
    void writeMetaballSurface();

    // A 3DFACE of three corners (the third repeated); colour < 0 writes no 62.
    void writeFace(const std::string& layer, int colour, const Qx3DPoint& a, const Qx3DPoint& b,
                   const Qx3DPoint& c);
    // A 3D POLYLINE: header, one VERTEX per point, SEQEND.
    void writePolylineEntity(const std::string& layer, int colour, const std::vector<Qx3DPoint>& points,
                             bool closed);

    // The colour table's number; 0 for no material or one outside the list.
    int colourOf(const QxMaterial* material) const;
    const std::string& layerOf(const QxGroupNode* group);

    CMy3DViewDoc& document_;
    const QxExchangeOptions::Dxf options_;
    QxDxfWriteStream s_;
    std::unordered_map<const QxMaterial*, int> colours_;
    std::unordered_map<const QxGroupNode*, std::string> layers_;
    std::vector<Qx3DPoint> scratch_;
};

// Writes the whole file with the document's DXF options.
void writeDxfFile(CMy3DViewDoc& document, const QxExchangeOptions::Dxf& options, QxExportOutput& out);
