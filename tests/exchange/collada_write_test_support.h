/*
 * Builds small scenes in a document and looks things up in the Collada files written from them.
 * The adding helpers create a figure or texture, append it to the document's list and return the
 * raw pointer, so a test can adjust it before writing. They take the first material of the
 * document, which must therefore exist. The lookup helpers walk the parsed XML and return pointers
 * into it, or fixed texts for what is missing, so the parsed file has to outlive the elements
 * found in it.
 */
#pragma once
// Documents for the Collada writer's tests and the parsed files it writes.

#include "document/CMy3DViewDoc.h"
#include "document/QxViewpoint.h"
#include "exchange/collada/QxColladaWriteDocument.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxTexture.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxPointList.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/exchange/export_test_figures.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <vector>

// Elements named `name` anywhere below `from`, in document order.
inline void colladaTestCollect(const TiXmlElement& from, const std::string& name,
                               std::vector<const TiXmlElement*>& out) {
    // A match is added before its own descendants, which gives document order. `from` itself is
    // never tested.
    for (const TiXmlElement* child = from.FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        if (child->ValueStr() == name)
            out.push_back(child);
        colladaTestCollect(*child, name, out);
    }
}

inline std::vector<const TiXmlElement*> colladaTestAll(const TiXmlElement& from, const std::string& name) {
    // Without a match the result is empty, so callers use at(0), which throws, or check the size
    // first.
    std::vector<const TiXmlElement*> out;
    colladaTestCollect(from, name, out);
    return out;
}

inline const TiXmlElement* colladaTestById(const TiXmlElement& from, const std::string& id) {
    for (const TiXmlElement* child = from.FirstChildElement(); child != nullptr; child = child->NextSiblingElement()) {
        const char* value = child->Attribute("id");
        if (value != nullptr && id == value)
            return child;
        // Depth first: a child's whole subtree is searched before its next sibling, so the first
        // match in document order wins.
        if (const TiXmlElement* deeper = colladaTestById(*child, id))
            return deeper;
    }
    return nullptr;
}

inline std::string colladaTestText(const TiXmlElement* element) {
    // A missing element and an empty one both give "". GetText only sees text that is the
    // element's first child.
    return element != nullptr && element->GetText() != nullptr ? element->GetText() : "";
}

inline std::string colladaTestAttr(const TiXmlElement* element, const char* name) {
    const char* value = element != nullptr ? element->Attribute(name) : nullptr;
    // Unlike a missing text, a missing attribute stays distinct from an empty one.
    return value != nullptr ? value : "<none>";
}

// The names of the root's children, "," separated.
inline std::string colladaTestTopLevel(const TiXmlElement& root) {
    std::string out;
    for (const TiXmlElement* child = root.FirstChildElement(); child != nullptr; child = child->NextSiblingElement())
        out += (out.empty() ? "" : ",") + child->ValueStr();
    return out;
}

// A closed cube of edge 2 around `centre` in the first material.
inline QxTriangleMeshFigure* colladaTestAddCube(CMy3DViewDoc& document, const Qx3DPoint& centre) {
    return addClosedTestCube(document, centre, document.getMaterialList().front());
}

// A texture of `name` with a 4 × 4 image, added to the document.
inline QxTexture* colladaTestAddTexture(CMy3DViewDoc& document, const std::u16string& name) {
    QxImageBuffer image(4, 4);
    auto* texture = new QxTexture(image, nullptr);
    texture->name = name;
    document.getTextureList().push_back(texture);
    return texture;
}

// Every triangle of the mesh mapped with `texture`.
inline void colladaTestMapAll(QxTriangleMeshFigure& figure, QxTexture* texture) {
    const int faces = figure.getMesh()->getFaceCount();
    for (int t = 0; t < faces; ++t) {
        // A new record for each triangle, because the figure takes it over. The corners get u = 0,
        // 0.25 and 0.5 at the same v, so they can be told apart in the output.
        auto c = std::make_unique<QxTriangleTexCoords>();
        c->texture = texture;
        for (int k = 0; k < 3; ++k) {
            c->u[k] = 0.25f * static_cast<float>(k);
            c->v[k] = 0.5f;
        }
        figure.setTriangleTextureCoords(std::move(c), t, kTextureStandard);
    }
}

inline QxLineSegmentFigure* colladaTestAddSegment(CMy3DViewDoc& document, const Qx3DPoint& a, const Qx3DPoint& b) {
    auto* figure = new QxLineSegmentFigure(Qx3DSegment(a, b));
    figure->setMaterial(document.getMaterialList().front());
    document.getFigureList().push_back(figure);
    return figure;
}

// A closed polyline through the points.
inline QxPolylineFigure* colladaTestAddClosedPolyline(CMy3DViewDoc& document, const std::vector<Qx3DPoint>& points) {
    QxPointList list;
    // The modulo joins the last point to the first: three points give the segments 0-1, 1-2 and
    // 2-0.
    for (std::size_t i = 0; i < points.size(); ++i)
        list.addSegment(Qx3DSegment(points[i], points[(i + 1) % points.size()]), nullptr);
    auto* figure = new QxPolylineFigure(list, document.getMaterialList().front());
    document.getFigureList().push_back(figure);
    return figure;
}

// A subdivision surface of one quad at level `level`.
inline QxSDivSurfaceFigure* colladaTestAddQuadSurface(CMy3DViewDoc& document, int level) {
    const std::vector<Qx3DPoint> corners{{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    // One entry per face, so a single one here; the {4} below is the corner count of that face.
    std::vector<QxSDivFaceTexCoords> textures(1);
    std::vector<QxSDivFaceMaterial> materials(1);
    EXPECT_TRUE(mesh->build(corners, {{0, 1, 2, 3}}, {4}, std::move(textures), materials));
    mesh->rebuildArrays();
    auto* figure = new QxSDivSurfaceFigure();
    figure->level = level;
    figure->setShape(mesh.release());
    figure->setMaterial(document.getMaterialList().front());
    document.getFigureList().push_back(figure);
    return figure;
}

// A cubic animation curve from (0, from) to (1, to).
inline std::unique_ptr<QxBSplineCurve> colladaTestCurve(double from, double to) {
    // With first coordinates at even thirds, time equals the curve's parameter. The doubled end
    // values make it start and finish flat: from 0 to 1 it passes 0.5 at time 0.5.
    return std::make_unique<QxBSplineCurve>(
        std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1},
        std::vector<Qx3DVector>{{0, from, 1}, {1.0 / 3, from, 1}, {2.0 / 3, to, 1}, {1, to, 1}}, 3, false);
}

// A parsed Collada file.
struct ColladaTestFile {
    // Owns all elements of the tree. root() needs a document that was parsed with success.
    TiXmlDocument xml;
    const TiXmlElement& root() const { return *xml.RootElement(); }
};

inline std::unique_ptr<ColladaTestFile> colladaTestParse(const std::string& path) {
    auto file = std::make_unique<ColladaTestFile>();
    // A failed load is reported with the parser's message, but the file object is returned all the
    // same.
    EXPECT_TRUE(file->xml.LoadFile(path.c_str())) << file->xml.ErrorDesc();
    return file;
}
