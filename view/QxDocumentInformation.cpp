/*
 * Walks the document's figure list once to fill a record of counts, totals and a coordinate range,
 * then turns that record into report text and hands it to a dialog. Gathering and composing meet
 * only in the record, so the text can be built without a document. A switch on the type code sorts
 * the figures, and the kinds with geometry to total also add vertices, segments or faces. The
 * sizes of the document's other lists are read once after the walk.
 */
#include "view/QxDocumentInformation.h"

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxFormDialog.h"
#include "figures/core/QxMetaballFigureTypes.h"
#include "figures/core/QxModelFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <charconv>

namespace {

// The record's fields are 32 bits wide, so list sizes are narrowed here in one place.
std::int32_t listSize(std::size_t size) { return static_cast<std::int32_t>(size); }

// The type code alone justifies each static_cast, so a case must name the class that really
// carries that code; nothing checks the cast at run time. A type that has no case and is no
// metaball kind changes nothing here, yet the caller still counts it as a figure, so the counts by
// kind can add up to less than the figure count.
void countFigure(QxModelFigure& figure, QxDocumentInformation& info) {
    switch (figure.getType()) {
    case kFigurePoint:
        ++info.points;
        info.vertexTotal += 1;
        break;
    case kFigureLineSegment:
        ++info.lineSegments;
        info.vertexTotal += 2;
        info.segmentTotal += 1;
        break;
    case kFigureTriangle:
        ++info.triangles;
        info.vertexTotal += 3;
        info.faceTotal += 1;
        break;
    case kFigureTriangleMesh: {
        ++info.triangleMeshes;
        // A figure may hold no mesh: it still counts as a mesh figure but adds nothing to the
        // totals. Curves, surfaces and subdivision surfaces follow the same rule.
        if (const QxTriangleMesh* mesh = static_cast<QxTriangleMeshFigure&>(figure).getMesh()) {
            info.vertexTotal += mesh->getVertexCount();
            info.faceTotal += mesh->getFaceCount();
        }
        break;
    }
    case kFigurePolyline: {
        ++info.polylines;
        const auto& polyline = static_cast<QxPolylineFigure&>(figure);
        info.vertexTotal += polyline.getVertexCount();
        info.segmentTotal += polyline.getSegmentCount();
        break;
    }
    case kFigureLight:
        ++info.lights;
        break;
    case kFigureCameraPath:
        ++info.cameraPaths;
        break;
    case kFigureNurbsCurve:
        ++info.curves;
        if (const QxNurbsCurve* curve = static_cast<QxNurbsCurveFigure&>(figure).getCurve())
            info.vertexTotal += static_cast<std::int32_t>(curve->getControlPointCount());
        break;
    case kFigureNurbsSurface:
        ++info.surfaces;
        // The control points form a grid, so their number is the product of both directions: 4 by
        // 5 gives 20.
        if (const QxNurbsSurface* surface =
                static_cast<QxNurbsSurfaceFigure&>(figure).getSurface())
            info.vertexTotal += surface->getControlPointCount(1) * surface->getControlPointCount(2);
        break;
    case kFigureSDivSurface:
        ++info.subdivisionSurfaces;
        if (const QxSDivSurfaceMesh* mesh =
                static_cast<QxSDivSurfaceFigure&>(figure).controlMesh()) {
            info.vertexTotal += mesh->vertexCount;
            info.faceTotal += mesh->faceCount;
        }
        break;
    case kFigureHeightField:
        ++info.heightMaps;
        break;
    case kFigureJoint:
        ++info.joints;
        break;
    case kFigurePart:
        ++info.partFigures;
        break;
    case kFigureArc:
        ++info.arcs;
        break;
    case kFigureText:
        ++info.texts;
        break;
    default:
        // Metaballs are recognised by a predicate instead of a case label, so this test has to
        // stay in the default branch.
        if (isMetaballFigureType(figure.getType()))
            ++info.metaballs;
        break;
    }
}

// Digits and the minus sign are ASCII, so widening each char to one UTF-16 unit gives the right
// text.
std::u16string decimal(std::int32_t value) {
    const std::string text = std::to_string(value);
    return {text.begin(), text.end()};
}

// As a default-formatted stream writes a double: six significant digits.
std::u16string coordinate(double value) {
    // Six significant digits with sign and exponent fit easily into 64 characters, so the
    // conversion cannot run out of room. 1234567.0 comes out as 1.23457e+06.
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return {buffer, result.ptr};
}

} // namespace

QxDocumentInformation gatherDocumentInformation(CMy3DViewDoc& document) {
    QxDocumentInformation info;
    for (QxModelFigure* figure : document.getFigureList()) {
        double high[3];
        double low[3];
        // The getter writes the maximum corner first, then the minimum.
        figure->getBoundingBox(high[0], high[1], high[2], low[0], low[1], low[2]);
        // The range starts inverted, at plus and minus 9999999999, so the first ordinary box
        // replaces both ends. Without figures it stays inverted, which is why the text leaves the
        // range out then.
        for (int i = 0; i < 3; ++i) {
            info.minimum[i] = std::min(info.minimum[i], low[i]);
            info.maximum[i] = std::max(info.maximum[i], high[i]);
        }
        countFigure(*figure, info);
        if (figure->isSelected())
            ++info.selected;
        ++info.figures;
    }
    info.materials = listSize(document.getMaterialList().size());
    info.textures = listSize(document.getTextureList().size());
    info.groupsAndJoints = listSize(document.getGroupList().size());
    info.partDefinitions = listSize(document.getPartList().size());
    info.eyePositions = listSize(document.getEyePositions().size());
    info.coordinateSystems = listSize(document.getUserCoordinateSystems().size());
    return info;
}

std::u16string composeDocumentInformation(const QxDocumentInformation& info) {
    const std::u16string end = u"\r\n";
    std::u16string text = u"図形の数：" + decimal(info.figures) + end;
    if (info.figures > 0) {
        // Appends to text by reference, so the order of the calls below is the order of the lines
        // shown.
        const auto line = [&](const char16_t* label, std::int32_t value) {
            text += label + decimal(value) + end;
        };
        line(u" 選択されている図形の数：", info.selected);
        text += end;
        line(u" 点の数：", info.points);
        line(u" 線分の数：", info.lineSegments);
        line(u" 三角形の数：", info.triangles);
        line(u" ポリラインの数：", info.polylines);
        line(u" 三角形メッシュの数：", info.triangleMeshes);
        line(u" 各種メタボールの数：", info.metaballs);
        line(u" 曲線の数：", info.curves);
        line(u" 曲面の数：", info.surfaces);
        line(u" 細分割曲面の数：", info.subdivisionSurfaces);
        line(u" 高さマップの数：", info.heightMaps);
        line(u" 円弧図形の数：", info.arcs);
        line(u" 文字列の数：", info.texts);
        line(u" パーツ図形の数：", info.partFigures);
        text += end;
        line(u" 光源の数：", info.lights);
        line(u" カメラ経路の数：", info.cameraPaths);
        line(u" 関節の数：", info.joints);
        text += end;
        line(u"総頂点数：", info.vertexTotal);
        line(u"総線分数：", info.segmentTotal);
        line(u"総面数：", info.faceTotal);
        text += end;
        text += u"座標範囲：(" + coordinate(info.minimum[0]) + u"," + coordinate(info.minimum[1]) +
                u"," + coordinate(info.minimum[2]) + u")-(" + coordinate(info.maximum[0]) + u"," +
                coordinate(info.maximum[1]) + u"," + coordinate(info.maximum[2]) + u")" + end;
    }
    text += end;
    // These lists can hold entries while there is no figure, so their counts are written in either
    // case.
    text += u" 材質の数：" + decimal(info.materials) + end;
    text += u" テクスチャの数：" + decimal(info.textures) + end;
    text += u" グループ/関節の数：" + decimal(info.groupsAndJoints) + end;
    text += u" パーツの数：" + decimal(info.partDefinitions) + end;
    text += u" 視点位置の数：" + decimal(info.eyePositions) + end;
    text += u" 座標系の数：" + decimal(info.coordinateSystems);
    return text;
}

// The text is composed before the dialog is looked up, so the document is walked even when no
// dialog is installed.
void showDocumentInformation(CMy3DViewDoc& document) {
    QxInformationForm form;
    form.text = composeDocumentInformation(gatherDocumentInformation(document));
    if (QxFormDialog<QxInformationForm>* dialog = installedFormDialog<QxInformationForm>())
        dialog->run(form);
}
