// The VRML 1.0 writer's surface figures: triangles, triangle meshes, NURBS
// surfaces, subdivision surfaces (shape or lattice) and height maps, each an
// IndexedFaceSet in a Separator of its own.

#include "exchange/vrml/QxVrmlWriteDocument.h"

#include "document/QxMeshConversion.h"
#include "document/QxSDivConversion.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/sdiv/QxSDivMesh.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleFigure.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <array>

namespace {

// The materials of a shape's faces in the order first met, a face without
// its own material counting with the figure's; the figure's material alone
// when no face has one.
struct VrmlFaceMaterials {
    // Borrowed pointers in first-met order. A material's position here is the number written to
    // materialIndex, so the list must go out in this same order.
    std::vector<const QxMaterial*> set;

    void add(const QxMaterial* m) {
        // Null is skipped, so faces left with no material at all add no entry. The linear search
        // keeps each material once, and its cost grows with the number of distinct materials, not
        // with the faces alone.
        if (m != nullptr && std::find(set.begin(), set.end(), m) == set.end())
            set.push_back(m);
    }
    static const QxMaterial* ownOr(const QxMaterial* own, const QxMaterial* figureMaterial) {
        return own != nullptr ? own : figureMaterial;
    }
    // The number of a face's material: its own, else the figure's (0 when
    // the figure's is not in the set).
    int numberOf(const QxMaterial* own, const QxMaterial* figureMaterial) const {
        // Must resolve the material just as ownOr does when the set is filled, or a face would
        // look up a pointer that was never added.
        const QxMaterial* m = own != nullptr ? own : figureMaterial;
        const auto at = std::find(set.begin(), set.end(), m);
        // With a set of {A, B}, a face owning B gets 1 and a face without its own material gets
        // the number of the figure's.
        return at == set.end() ? 0 : static_cast<int>(at - set.begin());
    }
};

// One Material, or one Material of lists with per-face binding.
void writeVrmlFaceMaterials(VrmlFaceMaterials& materials, const QxMaterial* figureMaterial,
                            QxVrmlWriteContext& context) {
    // Filling the empty set with the figure's material, which may be null, leaves exactly one
    // entry. This is why the set is taken by non-const reference: the callers test its size again
    // later to decide whether to write materialIndex.
    if (materials.set.empty())
        materials.set.push_back(figureMaterial);
    // A single shared material needs no numbers per face. The callers skip materialIndex under the
    // same condition, so the two tests must stay in step.
    if (materials.set.size() == 1)
        writeVrmlMaterial(context, materials.set.front());
    else
        writeVrmlMaterials(materials.set, context);
}

void writeVrmlTexturePoint(QxVrmlWriteContext& context, double u, double v) {
    context.numbers({u, v}, ",\n");
}

void writeVrmlIndexLine(QxVrmlWriteContext& context, std::initializer_list<int> indices,
                        std::string_view end = "-1,\n") {
    // The line is built whole and handed over in one write. The default end closes the face with
    // -1, the VRML mark that separates one index run from the next.
    std::string line;
    for (const int i : indices)
        line += std::to_string(i) + ' ';
    line += end;
    context.write(line);
}

// Sample parameters of one direction of a surface: d per span, one more
// at the end of an open direction's last span.
std::vector<double> vrmlSurfaceSamples(const std::vector<double>& knots, int degree, bool closed, int d) {
    // Walks the spans of the valid domain, from knot[degree] to knot[count - degree - 1]. For
    // knots 0 0 0 0 1 2 2 2 2, degree 3 and d = 2, i runs over 3 and 4 and an open direction gives
    // 0, 0.5, 1, 1.5, 2. A closed one leaves out the 2, because that position is the first sample
    // again.
    std::vector<double> samples;
    const int count = static_cast<int>(knots.size());
    for (int i = degree; i <= count - degree - 2; ++i) {
        const double step = (knots[static_cast<std::size_t>(i) + 1] - knots[static_cast<std::size_t>(i)]) / d;
        // Repeated knots make spans of no length, which would give several samples at one place
        // and quads without area. The limit applies to the step, not the span, so with d = 10 a
        // span shorter than 1e-4 is passed over.
        if (step < 1e-5)
            continue;
        // Each span stops short of its end knot because the next span starts there. The last span
        // has no successor, so an open direction takes one extra sample to reach the edge.
        const int n = d + (i == count - degree - 2 && !closed ? 1 : 0);
        for (int j = 0; j < n; ++j)
            samples.push_back(knots[static_cast<std::size_t>(i)] + j * step);
    }
    return samples;
}

} // namespace

void writeVrmlTriangle(QxModelFigure& figure, QxVrmlWriteContext& context) {
    // The cast is unchecked, so the caller must have chosen this function by the figure's kind.
    // The same holds for the other figure writers here.
    auto& triangleFigure = static_cast<QxTriangleFigure&>(figure);
    const Qx3DTriangle& triangle = triangleFigure.getTriangle();
    // The mapping counts only while the main view shows the colour texture.
    const QxTriangleTexCoords* mapping = triangleFigure.getTextureMapping();
    // A mapping without a texture counts as none. The flag guards the texture, its coordinates and
    // their indices together, so no index list appears without the points it refers to.
    const bool textured = mapping != nullptr && mapping->texture != nullptr;
    // In VRML 1.0 a property node acts on the shapes that follow it, so material, texture and
    // coordinates must come before the IndexedFaceSet. The Separator keeps them from reaching the
    // next figure.
    context.write("Separator {\n");
    writeVrmlMaterial(context, figure.getMaterial());
    if (textured)
        writeVrmlTexture(*mapping->texture, context);
    context.write("Coordinate3 {\n");
    context.write("point [\n");
    context.point(triangle.getVertex0());
    context.point(triangle.getVertex1());
    context.point(triangle.getVertex2());
    context.write("]\n");
    context.write("}\n");
    if (textured) {
        context.write("TextureCoordinate2 {\n");
        context.write("point [\n");
        for (int k = 0; k < 3; ++k)
            writeVrmlTexturePoint(context, mapping->u[k], mapping->v[k]);
        context.write("]\n");
        context.write("}\n");
    }
    context.write("IndexedFaceSet {\n");
    context.write("coordIndex [\n");
    context.write("0 1 2 -1,\n");
    context.write("]\n");
    if (textured) {
        // Texture points were written in vertex order, so the same three numbers serve both lists.
        context.write("textureCoordIndex [\n");
        context.write("0 1 2 -1,\n");
        context.write("]\n");
    }
    context.write("}\n");
    context.write("}\n");
}

void writeVrmlTriangleMesh(QxModelFigure& figure, QxVrmlWriteContext& context) {
    // Also called by writeVrmlSurface with a temporary mesh made from a trimmed surface, so
    // nothing here may keep a pointer to the figure after returning.
    auto& meshFigure = static_cast<QxTriangleMeshFigure&>(figure);
    const QxTriangleMesh* mesh = meshFigure.getMesh();
    if (mesh == nullptr)
        return;
    const int faceCount = mesh->getFaceCount();
    VrmlFaceMaterials materials;
    // Without partial materials the set stays empty here, and writeVrmlFaceMaterials later puts
    // the figure's material in it.
    if (meshFigure.getPartialMaterials() != nullptr)
        for (int t = 0; t < faceCount; ++t)
            materials.add(materials.ownOr(meshFigure.getTrianglePartialMaterial(t), figure.getMaterial()));
    const QxTexture* texture = nullptr;
    // An empty mesh must start as untextured: the loop below would not run, and the null texture
    // would be dereferenced when written.
    bool textured = faceCount > 0;
    for (int t = 0; t < faceCount && textured; ++t) {
        const QxTriangleTexCoords* c = meshFigure.getTriangleTextureCoords(kTextureStandard, t);
        // One texture node covers the whole shape, so the mesh is textured only if all its
        // triangles have coordinates and share one texture. A single triangle without them, or
        // with a different texture, makes the entire mesh go out plain.
        if (c == nullptr || c->texture == nullptr || (texture != nullptr && c->texture != texture))
            textured = false;
        else
            texture = c->texture;
    }

    context.write("Separator {\n");
    writeVrmlFaceMaterials(materials, figure.getMaterial(), context);
    if (textured)
        writeVrmlTexture(*texture, context);
    std::vector<std::int32_t> c0, c1, c2;
    mesh->getFaceCorners(c0, c1, c2);
    context.write("Coordinate3 {\n");
    context.write("point [\n");
    Qx3DPoint p;
    // All vertices are written in mesh order, used or not, because the corner indices refer to
    // these positions.
    for (int i = 0; i < mesh->getVertexCount(); ++i) {
        mesh->getVertex(p, i);
        context.point(p);
    }
    context.write("]\n");
    context.write("}\n");
    if (textured) {
        context.write("TextureCoordinate2 {\n");
        context.write("point [\n");
        // Three texture points per triangle, not one per vertex, so triangles sharing a vertex can
        // still map it differently. The earlier check that every triangle has coordinates is what
        // allows c to be used here without a null test.
        for (int t = 0; t < faceCount; ++t) {
            const QxTriangleTexCoords* c = meshFigure.getTriangleTextureCoords(kTextureStandard, t);
            for (int k = 0; k < 3; ++k)
                writeVrmlTexturePoint(context, c->u[k], c->v[k]);
        }
        context.write("]\n");
        context.write("}\n");
    }
    context.write("IndexedFaceSet {\n");
    context.write("coordIndex [\n");
    for (std::size_t t = 0; t < c0.size(); ++t)
        writeVrmlIndexLine(context, {c0[t], c1[t], c2[t]});
    context.write("]\n");
    // One number per triangle, in the same order as coordIndex, since the entries are matched to
    // faces by position.
    if (materials.set.size() > 1) {
        context.write("materialIndex [\n");
        for (int t = 0; t < faceCount; ++t)
            context.write(std::to_string(materials.numberOf(meshFigure.getTrianglePartialMaterial(t),
                                                            figure.getMaterial())) +
                          ",\n");
        context.write("]\n");
    }
    if (textured) {
        context.write("textureCoordIndex [\n");
        // Follows the layout of three points per triangle written above: triangle 2 uses texture
        // points 6, 7 and 8.
        for (int t = 0; t < faceCount; ++t)
            writeVrmlIndexLine(context, {3 * t, 3 * t + 1, 3 * t + 2});
        context.write("]\n");
    }
    context.write("}\n");
    context.write("}\n");
}

void writeVrmlSurface(QxModelFigure& figure, QxVrmlWriteContext& context) {
    auto& surfaceFigure = static_cast<QxNurbsSurfaceFigure&>(figure);
    // At least one sample per span, since the sampling divides by d.
    const int d = std::max(1, surfaceFigure.drawPrecision);
    // A grid of quads over the full domain cannot follow trim curves, so a trimmed surface is
    // turned into triangles first and written as a mesh. The temporary figure lives only for that
    // call, and nothing is written if the conversion gives none.
    if (surfaceFigure.isTrimmed()) {
        if (std::unique_ptr<QxTriangleMeshFigure> mesh = makeMeshFigureFromSurface(surfaceFigure, d, d))
            writeVrmlTriangleMesh(*mesh, context);
        return;
    }
    const QxNurbsSurface* surface = surfaceFigure.getSurface();
    if (surface == nullptr)
        return;
    const QxTextureBinding* binding = surfaceFigure.getTextureBinding();
    const bool textured = binding != nullptr && binding->texture != nullptr;
    // Without a texture the offsets and repeats are neutral, so the quads can be built the same
    // way in both cases. Their texture values are then simply not written.
    const double ou = textured ? binding->offsetU : 0.0, ov = textured ? binding->offsetV : 0.0;
    const double su = textured ? binding->repeatU : 1.0, sv = textured ? binding->repeatV : 1.0;

    // Direction 1 is u (columns), direction 0 is v (rows).
    const std::vector<double>& knotsU = surface->getKnotVector(1);
    const std::vector<double>& knotsV = surface->getKnotVector(0);
    const int pu = surface->getDegree(1), pv = surface->getDegree(0);
    const bool closedU = surface->isClosed(1), closedV = surface->isClosed(0);
    // Guarantees at least one knot span in each direction, which keeps the domain lookups below
    // within the vectors.
    if (static_cast<int>(knotsU.size()) < 2 * pu + 2 || static_cast<int>(knotsV.size()) < 2 * pv + 2)
        return;
    const double minU = knotsU[static_cast<std::size_t>(pu)];
    // The domain ends at knot[size - degree - 1]. With 9 knots and degree 3 that is knot 5, the
    // mirror of knot 3 where it starts.
    const double rangeU = knotsU[knotsU.size() - static_cast<std::size_t>(pu) - 1] - minU;
    const double minV = knotsV[static_cast<std::size_t>(pv)];
    const double rangeV = knotsV[knotsV.size() - static_cast<std::size_t>(pv) - 1] - minV;
    const std::vector<double> us = vrmlSurfaceSamples(knotsU, pu, closedU, d);
    const std::vector<double> vs = vrmlSurfaceSamples(knotsV, pv, closedV, d);
    const int W = static_cast<int>(us.size()), R = static_cast<int>(vs.size());
    // Maps the parameter to 0..1 over the domain, then applies repeat and offset. With a domain of
    // 0 to 2, repeat 2 and offset 0, the sample 0.5 becomes 0.25 and then 0.5. A domain without
    // length keeps the offset instead of dividing by zero.
    const auto texU = [&](int column) { return ou + su * (rangeU != 0.0 ? (us[static_cast<std::size_t>(column)] - minU) / rangeU : 0.0); };
    const auto texV = [&](int row) { return ov + sv * (rangeV != 0.0 ? (vs[static_cast<std::size_t>(row)] - minV) / rangeV : 0.0); };

    // Texture values are held per corner and not per grid point, because a point on a seam needs
    // one value for the quad before it and another for the quad after it.
    struct Quad {
        int corners[4];
        double u[4], v[4];
    };
    std::vector<Quad> quads;
    // A corner by row and column; farU / farV put it on the seam's far side.
    const auto quad = [&](std::initializer_list<std::array<int, 4>> corners) {
        Quad q{};
        int k = 0;
        for (const auto& [row, column, farU, farV] : corners) {
            // Row-major numbering that must match the point loop below: with W = 5, row 1 and
            // column 2 is point 7.
            q.corners[k] = row * W + column;
            // A closing quad returns to column 0, whose own texture value is the start of the
            // range. Using that value would squeeze the whole texture backwards into the last
            // strip, so the far side takes the end of the range.
            q.u[k] = farU ? ou + su : texU(column);
            q.v[k] = farV ? ov + sv : texV(row);
            ++k;
        }
        quads.push_back(q);
    };
    // Corners run around each cell, never across it. An open grid of 4 rows by 5 columns gives 12
    // quads, and closing both directions raises that to 20.
    for (int r = 1; r < R; ++r) {
        for (int c = 1; c < W; ++c)
            quad({{r - 1, c - 1, 0, 0}, {r - 1, c, 0, 0}, {r, c, 0, 0}, {r, c - 1, 0, 0}});
        if (closedU && W > 0)
            quad({{r - 1, W - 1, 0, 0}, {r - 1, 0, 1, 0}, {r, 0, 1, 0}, {r, W - 1, 0, 0}});
    }
    // Joins the last row to row 0. If u is closed too, one more quad is needed where both seams
    // meet, with both far flags set on the corner at row 0, column 0.
    if (closedV && R > 0) {
        for (int c = 1; c < W; ++c)
            quad({{R - 1, c - 1, 0, 0}, {R - 1, c, 0, 0}, {0, c, 0, 1}, {0, c - 1, 0, 1}});
        if (closedU && W > 0)
            quad({{R - 1, W - 1, 0, 0}, {R - 1, 0, 1, 0}, {0, 0, 1, 1}, {0, W - 1, 0, 1}});
    }

    context.write("Separator {\n");
    writeVrmlMaterial(context, figure.getMaterial());
    if (textured)
        writeVrmlTexture(*binding->texture, context);
    context.write("Coordinate3 {\n");
    context.write("point [\n");
    for (const double v : vs)
        for (const double u : us) {
            Qx3DPoint p(0, 0, 0);
            // A failed evaluation still writes a point, the origin, because leaving it out would
            // shift the index of every later point.
            if (!surface->getPosition3D(u, v, p))
                p = Qx3DPoint(0, 0, 0);
            context.point(p);
        }
    context.write("]\n");
    context.write("}\n");
    if (textured) {
        context.write("TextureCoordinate2 {\n");
        context.write("point [\n");
        // Four texture points per quad, in quad order, which is why quad 1 refers to 4, 5, 6 and 7
        // in textureCoordIndex below.
        for (const Quad& q : quads)
            for (int k = 0; k < 4; ++k)
                writeVrmlTexturePoint(context, q.u[k], q.v[k]);
        context.write("]\n");
        context.write("}\n");
    }
    context.write("IndexedFaceSet {\n");
    context.write("coordIndex [\n");
    for (const Quad& q : quads)
        writeVrmlIndexLine(context, {q.corners[0], q.corners[1], q.corners[2], q.corners[3]});
    context.write("]\n");
    if (textured) {
        context.write("textureCoordIndex [\n");
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const int q = static_cast<int>(i);
            writeVrmlIndexLine(context, {4 * q, 4 * q + 1, 4 * q + 2, 4 * q + 3});
        }
        context.write("]\n");
    }
    context.write("}\n");
    context.write("}\n");
}

void writeVrmlSDivSurface(QxModelFigure& figure, QxVrmlWriteContext& context) {
    auto& surface = static_cast<QxSDivSurfaceFigure&>(figure);
    // With the lattice option the figure's own control mesh is written as it stands.
    if (context.sdivByLattice) {
        writeVrmlSDivLattice(figure, context);
        return;
    }
    if (std::unique_ptr<QxSDivSurfaceFigure> refined = cloneDetached(surface))
        writeVrmlSDivLattice(*refined, context);
}

void writeVrmlSDivLattice(QxModelFigure& figure, QxVrmlWriteContext& context) {
    const QxSDivSurfaceMesh* mesh = static_cast<QxSDivSurfaceFigure&>(figure).controlMesh();
    if (mesh == nullptr)
        return;
    std::vector<Qx3DPoint> positions;
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> cornerCounts;
    std::vector<QxSDivFaceTexCoords> texCoords;
    std::vector<QxSDivFaceMaterial> faceMaterials;
    mesh->getVertexPositions(positions);
    // The code below indexes faceMaterials and texCoords by face number, so both must run parallel
    // to indexLists.
    mesh->copyTopologyAndData(indexLists, cornerCounts, texCoords, faceMaterials);

    VrmlFaceMaterials materials;
    for (const QxSDivFaceMaterial& m : faceMaterials)
        materials.add(materials.ownOr(m.material, figure.getMaterial()));
    const QxTexture* texture = nullptr;
    // A mesh without faces starts as untextured, so the null texture is never dereferenced.
    bool textured = !indexLists.empty();
    for (std::size_t f = 0; f < indexLists.size() && textured; ++f) {
        const QxTexture* t = faceMaterials[f].texture;
        // Faces may have any number of corners, so the coordinate array must be at least as long
        // as the face's index list. The tests run in this order because each one makes the next
        // access possible. One face that fails, or has another texture, turns texturing off for
        // the whole shape.
        if (!texCoords[f] || !texCoords[f][kTextureStandard] || t == nullptr ||
            texCoords[f][kTextureStandard]->getLength() < static_cast<int>(indexLists[f].size()) ||
            (texture != nullptr && t != texture))
            textured = false;
        else
            texture = t;
    }

    context.write("Separator {\n");
    writeVrmlFaceMaterials(materials, figure.getMaterial(), context);
    if (textured)
        writeVrmlTexture(*texture, context);
    context.write("Coordinate3 {\n");
    context.write("point [\n");
    for (const Qx3DPoint& p : positions)
        context.point(p);
    context.write("]\n");
    context.write("}\n");
    if (textured) {
        context.write("TextureCoordinate2 {\n");
        context.write("point [\n");
        // One texture point per face corner, in face order. A running count is enough to index
        // them later.
        for (std::size_t f = 0; f < indexLists.size(); ++f) {
            const QxTexCoords& c = *texCoords[f][kTextureStandard];
            for (std::size_t k = 0; k < indexLists[f].size(); ++k)
                writeVrmlTexturePoint(context, c.getU()[k], c.getV()[k]);
        }
        context.write("]\n");
        context.write("}\n");
    }
    context.write("IndexedFaceSet {\n");
    context.write("coordIndex [\n");
    // The number of corners varies, so the line is built by hand instead of with
    // writeVrmlIndexLine, which takes a fixed list. The buffer is reused between faces.
    std::string line;
    for (const auto& face : indexLists) {
        line.clear();
        for (const std::int32_t i : face)
            line += std::to_string(i) + ' ';
        line += "-1,\n";
        context.write(line);
    }
    context.write("]\n");
    if (materials.set.size() > 1) {
        context.write("materialIndex [\n");
        for (const QxSDivFaceMaterial& m : faceMaterials)
            context.write(std::to_string(materials.numberOf(m.material, figure.getMaterial())) + ",\n");
        context.write("]\n");
    }
    if (textured) {
        context.write("textureCoordIndex [\n");
        // Runs on across faces in the order the texture points were written: a quad followed by a
        // triangle gives 0 1 2 3 and then 4 5 6.
        int next = 0;
        for (const auto& face : indexLists) {
            line.clear();
            for (std::size_t k = 0; k < face.size(); ++k)
                line += std::to_string(next++) + ' ';
            line += "-1,\n";
            context.write(line);
        }
        context.write("]\n");
    }
    context.write("}\n");
    context.write("}\n");
}

void writeVrmlHeightField(QxModelFigure& figure, QxVrmlWriteContext& context) {
    auto& fieldFigure = static_cast<QxHeightFieldFigure&>(figure);
    const QxHeightField* field = fieldFigure.getHeightField();
    if (field == nullptr)
        return;
    const int w = static_cast<int>(field->columnCount), h = static_cast<int>(field->rowCount);
    const QxHeightFieldTextureMapping* mapping = fieldFigure.getMapping(kTextureStandard);
    // A mapping that has no texture is treated like no mapping, and the offsets and sizes read
    // below then go unused.
    const QxTexture* texture = mapping != nullptr ? mapping->texture : nullptr;
    const double ou = mapping != nullptr ? mapping->uOffset : 0.0;
    const double ov = mapping != nullptr ? mapping->vOffset : 0.0;
    const double su = mapping != nullptr ? mapping->uSize : 1.0;
    const double sv = mapping != nullptr ? mapping->vSize : 1.0;

    context.write("Separator {\n");
    writeVrmlMaterial(context, figure.getMaterial());
    if (texture != nullptr) {
        writeVrmlTexture(*texture, context);
        writeVrmlTexture(*texture, context);
    }
    context.write("Coordinate3 {\n");
    context.write("point [\n");
    // Rows outside, columns inside, so the point at column i and row j gets the index j * w + i
    // that the quads rely on.
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            context.point(field->place(i, j, field->rows[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)]));
    context.write("]\n");
    context.write("}\n");
    if (texture != nullptr) {
        context.write("TextureCoordinate2 {\n");
        context.write("point [\n");
        // A single column or row keeps the offset (no division by zero).
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                writeVrmlTexturePoint(context, w > 1 ? ou + su * i / (w - 1) : ou,
                                      h > 1 ? ov + sv * j / (h - 1) : ov);
        context.write("]\n");
        context.write("}\n");
    }
    // Shared by both index lists, as there is one texture point per grid point in the same order.
    // With w = 4, the cell at i = 1, j = 1 gives 5 6 10 9, going around the cell. A grid with a
    // single row or column has no cells and yields no quads.
    const auto quads = [&] {
        for (int j = 0; j + 1 < h; ++j)
            for (int i = 0; i + 1 < w; ++i)
                writeVrmlIndexLine(context, {j * w + i, j * w + i + 1, (j + 1) * w + i + 1, (j + 1) * w + i}, "-1\n");
    };
    context.write("IndexedFaceSet {\n");
    context.write("coordIndex [\n");
    quads();
    context.write("]\n");
    if (texture != nullptr) {
        context.write("textureCoordIndex [\n");
        quads();
        context.write("-1,\n");
        context.write("]\n");
    }
    context.write("}\n");
    context.write("}\n");
}
