// The reader of "library_geometries": positions, texture coordinates and the
// triangles, polylist and lines groups of each mesh. Indices are read by the
// inputs' offsets: a vertex of a primitive takes (largest offset + 1)
// indices, and each input reads its own.

#include "exchange/collada/QxColladaParseContext.h"
#include "exchange/collada/QxColladaParsers.h"

#include "document/QxFileReaderTable.h"
#include "exchange/common/QxBridgedFace.h"
#include "document/QxNativeFileContext.h"

#include <tinyxml.h>

#include <algorithm>
#include <array>
#include <cstdio>

namespace {

// The usable sources of a mesh. Their numbers are read only when a group
// takes them (the text stays in the XML document meanwhile), so sources no
// group uses, normals among them, cost no number reading.
struct QxColladaMeshSource {
    QxColladaSourceLayout layout;
    std::vector<double> values;
    bool read = false;
};

struct QxColladaMeshSources {
    std::vector<QxColladaMeshSource> sources;
    QxColladaIdMap ids;
    std::u16string positionId;
    // Sources passed over because their accessor does not fit their array.
    std::vector<std::u16string> unfit;

    QxColladaMeshSource* find(const std::u16string& id) {
        const std::int64_t at = colladaFindId(ids, id);
        if (at < 0)
            return nullptr;
        QxColladaMeshSource& source = sources[static_cast<std::size_t>(at)];
        if (!source.read) {
            parseColladaFloatList(source.layout.text, source.values);
            source.read = true;
        }
        return &source;
    }
};

// Appends value `component` of every tuple of `source` to `out`.
void appendColladaSourceComponent(const QxColladaMeshSource& source, std::size_t component,
                                  std::vector<double>& out) {
    const QxColladaSourceLayout& layout = source.layout;
    out.reserve(out.size() + layout.tupleCount);
    for (std::size_t t = 0; t < layout.tupleCount; ++t)
        out.push_back(source.values[t * layout.stride + component]);
}

// The inputs of one primitive group.
struct QxColladaGroupInputs {
    std::int64_t stride = 0; // indices per vertex
    std::int64_t vertexOffset = -1;
    std::int64_t texcoordOffset = -1;
    std::u16string texcoordSource;
};

// Reads an "input" child; `needOffset`: a polylist input without an offset
// is passed over.
void readColladaGroupInput(const TiXmlNode* input, bool needOffset, QxColladaGroupInputs& inputs) {
    const std::u16string semantic = colladaAttribute(input, "semantic");
    const std::u16string source = colladaAttribute(input, "source");
    if (semantic.empty() || source.empty())
        return;
    const std::u16string offsetText = colladaAttribute(input, "offset");
    if (offsetText.empty() && needOffset)
        return;
    std::int64_t offset = offsetText.empty() ? 0 : colladaParseCount(offsetText);
    if (offset < 0)
        throwColladaError("input: offset が範囲外です");
    inputs.stride = std::max(inputs.stride, offset + 1);
    if (semantic == u"VERTEX" && inputs.vertexOffset < 0)
        inputs.vertexOffset = offset;
    else if (semantic == u"TEXCOORD" && inputs.texcoordOffset < 0) {
        inputs.texcoordOffset = offset;
        inputs.texcoordSource = colladaStripFirst(source);
    }
}

// Copies the positions and texture coordinates a group names into the
// geometry when it has none yet; false when there are no positions.
bool fillColladaGeometryValues(QxColladaGeometry& geometry, QxColladaMeshSources& sources,
                               const QxColladaGroupInputs& inputs) {
    if (geometry.positionX.empty()) {
        const QxColladaMeshSource* positions = sources.find(sources.positionId);
        if (positions == nullptr || positions->layout.tupleCount == 0 || positions->layout.width < 3)
            return false;
        appendColladaSourceComponent(*positions, 0, geometry.positionX);
        appendColladaSourceComponent(*positions, 1, geometry.positionY);
        appendColladaSourceComponent(*positions, 2, geometry.positionZ);
    }
    if (inputs.texcoordOffset >= 0 && geometry.texcoordU.empty()) {
        const QxColladaMeshSource* coords = sources.find(inputs.texcoordSource);
        if (coords != nullptr && coords->layout.tupleCount != 0 && coords->layout.width >= 2) {
            appendColladaSourceComponent(*coords, 0, geometry.texcoordU);
            appendColladaSourceComponent(*coords, 1, geometry.texcoordV);
        }
    }
    return true;
}

// Names a primitive group that gives nothing, with its cause.
void noteDroppedColladaGroup(QxColladaParseContext& context, const char* kind, const char* cause) {
    if (context.read != nullptr)
        context.read->batch.skipped.add(kind, 1, cause);
}

// Why a group's positions could not be taken.
const char* colladaMissingPositionsCause(const QxColladaMeshSources& sources,
                                         const QxColladaGroupInputs& inputs) {
    if (inputs.vertexOffset < 0)
        return "no VERTEX input";
    if (std::find(sources.unfit.begin(), sources.unfit.end(), sources.positionId) !=
        sources.unfit.end())
        return "accessor does not fit its array";
    return "no positions";
}

// Tallies primitives as they are read; a group none of whose primitives
// names only positions the mesh has is named with the cause. (What the
// positions make of the rest is told when the group is built.)
struct QxColladaPrimitiveCheck {
    bool anyUsable = false;
    void add(const QxColladaGeometry& geometry, const std::int32_t* corners, std::size_t count) {
        bool inside = true;
        for (std::size_t k = 0; k < count && inside; ++k)
            inside = corners[k] >= 0 && static_cast<std::size_t>(corners[k]) < geometry.positionX.size();
        anyUsable = anyUsable || inside;
    }
    void finish(QxColladaParseContext& context, const char* kind) const {
        if (!anyUsable)
            noteDroppedColladaGroup(context, kind, "index outside its source");
    }
};

bool colladaTexcoordsFound(const QxColladaGeometry& geometry, QxColladaMeshSources& sources,
                           const QxColladaGroupInputs& inputs) {
    if (inputs.texcoordOffset < 0)
        return false;
    const QxColladaMeshSource* coords = sources.find(inputs.texcoordSource);
    return coords != nullptr && coords->layout.tupleCount != 0 && coords->layout.width >= 2 &&
           !geometry.texcoordU.empty();
}

// The children of a primitive group: its inputs, its <p> index list and, for
// polygon lists, its <vcount>; anything else is logged as unhandled.
void readColladaGroupChildren(const TiXmlNode* element, bool needOffset, QxColladaGroupInputs& inputs,
                              std::vector<std::int32_t>& p, std::vector<std::int32_t>* vcount,
                              QxColladaParseContext& context) {
    for (const TiXmlNode* c = element->FirstChild(); c != nullptr; c = c->NextSibling()) {
        if (isColladaElement(c, "input"))
            readColladaGroupInput(c, needOffset, inputs);
        else if (vcount != nullptr && isColladaElement(c, "vcount"))
            parseColladaIndexList(colladaElementTextUtf8(c), *vcount);
        else if (isColladaElement(c, "p"))
            parseColladaIndexList(colladaElementTextUtf8(c), p);
        else
            context.recordUnhandledElement(c);
    }
}

// The group's material symbol; a group without one (the attribute is
// optional) takes the default material.
std::u16string colladaMaterialSymbol(const TiXmlNode* group) {
    return colladaAttribute(group, "material");
}

void readColladaTriangles(const TiXmlNode* element, QxColladaGeometry& geometry,
                          QxColladaMeshSources& sources, QxColladaParseContext& context) {
    geometry.triangles.emplace_back();
    const std::size_t index = geometry.triangles.size() - 1;
    geometry.triangles[index].material = colladaMaterialSymbol(element);
    const std::int64_t count = colladaParseCount(colladaAttribute(element, "count"));
    if (count < 0)
        throwColladaError("triangles: count が負の値です");
    if (count == 0)
        return;
    QxColladaGroupInputs inputs;
    std::vector<std::int32_t> p;
    readColladaGroupChildren(element, false, inputs, p, nullptr, context);
    const std::int64_t expected =
        colladaCheckedProduct(colladaCheckedProduct(inputs.stride, count), 3);
    if (expected < 0 || static_cast<std::uint64_t>(expected) != p.size())
        throwColladaError("triangles: p の索引の数が count と入力に合いません");
    if (!fillColladaGeometryValues(geometry, sources, inputs) || inputs.vertexOffset < 0) {
        noteDroppedColladaGroup(context, "triangles", colladaMissingPositionsCause(sources, inputs));
        return;
    }
    const bool texcoords = colladaTexcoordsFound(geometry, sources, inputs);
    QxColladaTriangles& group = geometry.triangles[index];
    const auto stride = static_cast<std::size_t>(inputs.stride);
    for (std::size_t c = 0; c < 3; ++c) {
        group.cornerVertex[c].reserve(static_cast<std::size_t>(count));
        if (texcoords)
            group.cornerTexcoord[c].reserve(static_cast<std::size_t>(count));
    }
    QxColladaPrimitiveCheck check;
    for (std::size_t t = 0; t < static_cast<std::size_t>(count); ++t) {
        std::int32_t corners[3];
        for (std::size_t c = 0; c < 3; ++c) {
            const std::size_t base = (t * 3 + c) * stride;
            corners[c] = p[base + static_cast<std::size_t>(inputs.vertexOffset)];
            group.cornerVertex[c].push_back(corners[c]);
            if (texcoords)
                group.cornerTexcoord[c].push_back(
                    p[base + static_cast<std::size_t>(inputs.texcoordOffset)]);
        }
        if (!check.anyUsable)
            check.add(geometry, corners, 3);
    }
    check.finish(context, "triangles");
}

// Drops each corner equal to the one before it (the first counts as after
// the last), with its texture-coordinate index when `coords` has one per
// corner; true when at least three corners remain.
bool collapseColladaRepeatedCorners(std::vector<std::int32_t>& vertices,
                                    std::vector<std::int32_t>& coords) {
    const bool withCoords = coords.size() == vertices.size();
    std::size_t kept = 0;
    for (std::size_t k = 0; k < vertices.size(); ++k) {
        if (kept > 0 && vertices[k] == vertices[kept - 1])
            continue;
        vertices[kept] = vertices[k];
        if (withCoords)
            coords[kept] = coords[k];
        ++kept;
    }
    while (kept > 1 && vertices[kept - 1] == vertices[0])
        --kept;
    vertices.resize(kept);
    if (withCoords)
        coords.resize(kept);
    return kept >= 3;
}

bool colladaNamesAVertexTwice(const std::vector<std::int32_t>& vertices) {
    std::vector<std::int32_t> sorted = vertices;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

// The triangles of a face that names a vertex twice as the bridge to a hole,
// as corner offsets into it; false when a corner names no position or the
// face bounds no area.
bool colladaBridgedTriangles(const QxColladaGeometry& geometry,
                             const std::vector<std::int32_t>& vertices,
                             std::vector<std::array<std::int32_t, 3>>& triangles,
                             QxColladaParseContext& context) {
    std::vector<Qx3DPoint> at;
    at.reserve(vertices.size());
    for (const std::int32_t v : vertices) {
        if (v < 0 || static_cast<std::size_t>(v) >= geometry.positionX.size() ||
            static_cast<std::size_t>(v) >= geometry.positionY.size() ||
            static_cast<std::size_t>(v) >= geometry.positionZ.size())
            return false;
        const auto i = static_cast<std::size_t>(v);
        at.emplace_back(geometry.positionX[i], geometry.positionY[i], geometry.positionZ[i]);
    }
    return triangulateBridgedFace(vertices, at, triangles, [&context] { context.checkCancel(); });
}

void readColladaPolylist(const TiXmlNode* element, QxColladaGeometry& geometry,
                         QxColladaMeshSources& sources, QxColladaParseContext& context) {
    geometry.polylists.emplace_back();
    const std::size_t index = geometry.polylists.size() - 1;
    geometry.polylists[index].material = colladaMaterialSymbol(element);
    const std::int64_t count = colladaParseCount(colladaAttribute(element, "count"));
    if (count < 0)
        throwColladaError("polylist: count が負の値です");
    if (count == 0)
        return;
    QxColladaGroupInputs inputs;
    std::vector<std::int32_t> p, vcount;
    readColladaGroupChildren(element, true, inputs, p, &vcount, context);
    if (static_cast<std::uint64_t>(count) != vcount.size())
        throwColladaError("polylist: vcount の数が count と異なります");
    std::int64_t corners = 0;
    for (const std::int32_t n : vcount) {
        if (n < 0)
            throwColladaError("polylist: vcount に負の値があります");
        corners += n;
    }
    const std::int64_t expected = colladaCheckedProduct(inputs.stride, corners);
    if (expected < 0 || static_cast<std::uint64_t>(expected) != p.size())
        throwColladaError("polylist: p の索引の数が vcount と入力に合いません");
    if (!fillColladaGeometryValues(geometry, sources, inputs) || inputs.vertexOffset < 0) {
        noteDroppedColladaGroup(context, "polylist", colladaMissingPositionsCause(sources, inputs));
        return;
    }
    const bool texcoords = colladaTexcoordsFound(geometry, sources, inputs);
    QxColladaPolylist& group = geometry.polylists[index];
    const auto stride = static_cast<std::size_t>(inputs.stride);
    std::size_t at = 0;
    std::uint64_t droppedFaces = 0;
    std::vector<std::array<std::int32_t, 3>> triangles;
    QxColladaPrimitiveCheck check;
    for (const std::int32_t n : vcount) {
        std::vector<std::int32_t> vertices(static_cast<std::size_t>(n));
        std::vector<std::int32_t> coords(texcoords ? static_cast<std::size_t>(n) : 0);
        for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k, ++at) {
            vertices[k] = p[at * stride + static_cast<std::size_t>(inputs.vertexOffset)];
            if (texcoords)
                coords[k] = p[at * stride + static_cast<std::size_t>(inputs.texcoordOffset)];
        }
        // A corner written twice in a row (the last again as the first too)
        // is one corner; a face left with fewer than three distinct corners
        // has no area and is left out. One that passes a corner twice
        // elsewhere (the bridge to a hole) becomes the triangles of the
        // region it bounds, or is left out when it bounds none.
        if (!collapseColladaRepeatedCorners(vertices, coords)) {
            ++droppedFaces;
            continue;
        }
        if (!check.anyUsable)
            check.add(geometry, vertices.data(), vertices.size());
        if (colladaNamesAVertexTwice(vertices)) {
            triangles.clear();
            if (!colladaBridgedTriangles(geometry, vertices, triangles, context)) {
                ++droppedFaces;
                continue;
            }
            for (const auto& t : triangles) {
                group.vertexCounts.push_back(3);
                group.polygonVertices.push_back({vertices[static_cast<std::size_t>(t[0])],
                                                 vertices[static_cast<std::size_t>(t[1])],
                                                 vertices[static_cast<std::size_t>(t[2])]});
                if (texcoords)
                    group.polygonTexcoords.push_back({coords[static_cast<std::size_t>(t[0])],
                                                      coords[static_cast<std::size_t>(t[1])],
                                                      coords[static_cast<std::size_t>(t[2])]});
            }
            continue;
        }
        group.vertexCounts.push_back(static_cast<std::int32_t>(vertices.size()));
        group.polygonVertices.push_back(std::move(vertices));
        if (texcoords)
            group.polygonTexcoords.push_back(std::move(coords));
    }
    if (droppedFaces != 0 && context.read != nullptr)
        context.read->batch.skipped.add("polylist face", droppedFaces);
    // Faces without area are named above; the group is named when the rest
    // cannot be built either.
    if (!group.vertexCounts.empty())
        check.finish(context, "polylist");
}

void readColladaLines(const TiXmlNode* element, QxColladaGeometry& geometry,
                      QxColladaMeshSources& sources, QxColladaParseContext& context) {
    geometry.lines.emplace_back();
    const std::size_t index = geometry.lines.size() - 1;
    geometry.lines[index].material = colladaMaterialSymbol(element);
    const std::int64_t count = colladaParseCount(colladaAttribute(element, "count"));
    if (count < 0)
        throwColladaError("lines: count が負の値です");
    if (count == 0)
        return;
    QxColladaGroupInputs inputs;
    std::vector<std::int32_t> p;
    readColladaGroupChildren(element, false, inputs, p, nullptr, context);
    const std::int64_t expected =
        inputs.vertexOffset < 0 ? 0
                                : colladaCheckedProduct(colladaCheckedProduct(inputs.stride, count), 2);
    if (expected < 0 || static_cast<std::uint64_t>(expected) != p.size())
        throwColladaError("lines: p の索引の数が count と入力に合いません");
    inputs.texcoordOffset = -1;
    if (!fillColladaGeometryValues(geometry, sources, inputs) || inputs.vertexOffset < 0) {
        noteDroppedColladaGroup(context, "lines", colladaMissingPositionsCause(sources, inputs));
        return;
    }
    QxColladaLines& group = geometry.lines[index];
    const auto stride = static_cast<std::size_t>(inputs.stride);
    const auto vertex = static_cast<std::size_t>(inputs.vertexOffset);
    QxColladaPrimitiveCheck check;
    for (std::size_t l = 0; l < static_cast<std::size_t>(count); ++l) {
        const std::int32_t ends[2] = {p[(2 * l) * stride + vertex], p[(2 * l + 1) * stride + vertex]};
        group.lineStart.push_back(ends[0]);
        group.lineEnd.push_back(ends[1]);
        if (!check.anyUsable)
            check.add(geometry, ends, 2);
    }
    check.finish(context, "lines");
}

void readColladaMesh(const TiXmlNode* mesh, QxColladaGeometry& geometry,
                     QxColladaParseContext& context) {
    QxColladaMeshSources sources;
    for (const TiXmlNode* c = mesh->FirstChild(); c != nullptr; c = c->NextSibling()) {
        if (isColladaElement(c, "source")) {
            std::u16string id;
            std::vector<std::u16string> params;
            QxColladaMeshSource source;
            if (readColladaMeshSourceLayout(c, context, id, params, source.layout)) {
                colladaRegisterId(sources.ids, id, sources.sources.size());
                sources.sources.push_back(std::move(source));
            } else {
                sources.unfit.push_back(id);
            }
        } else if (isColladaElement(c, "vertices")) {
            if (colladaAttribute(c, "id").empty())
                continue;
            for (const TiXmlNode* input = c->FirstChild(); input != nullptr;
                 input = input->NextSibling()) {
                if (!isColladaElement(input, "input")) {
                    context.recordUnhandledElement(input);
                    continue;
                }
                if (colladaAttribute(input, "semantic") == u"POSITION")
                    sources.positionId = colladaStripFirst(colladaAttribute(input, "source"));
            }
        } else if (isColladaElement(c, "triangles")) {
            readColladaTriangles(c, geometry, sources, context);
        } else if (isColladaElement(c, "polylist")) {
            readColladaPolylist(c, geometry, sources, context);
        } else if (isColladaElement(c, "lines")) {
            readColladaLines(c, geometry, sources, context);
        } else {
            context.recordUnhandledElement(c);
            // Primitive groups of kinds this reader does not take are named
            // after the read, so their geometry is not lost without a word.
            for (const char* kind : {"polygons", "tristrips", "trifans", "linestrips"})
                if (isColladaElement(c, kind) && context.read != nullptr)
                    context.read->batch.skipped.add(kind);
        }
    }
}

} // namespace

void parseColladaGeometries(const TiXmlNode* element, QxColladaParseContext& context) {
    std::size_t n = 0;
    for (const TiXmlNode* c = element->FirstChild(); c != nullptr; c = c->NextSibling())
        ++n;
    std::size_t i = 0;
    for (const TiXmlNode* child = element->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        char text[48];
        std::snprintf(text, sizeof text, "%zu/%zu", ++i, n);
        context.checkCancel(toWideText(text));
        if (!isColladaElement(child, "geometry")) {
            context.recordUnhandledElement(child);
            continue;
        }
        auto geometry = std::make_unique<QxColladaGeometry>();
        geometry->id = colladaAttribute(child, "id");
        geometry->name = colladaAttribute(child, "name");
        colladaRegisterId(context.geometryMap, geometry->id, context.geometries.size());
        QxColladaGeometry& record = *geometry;
        context.geometries.push_back(std::move(geometry));
        for (const TiXmlNode* c = child->FirstChild(); c != nullptr; c = c->NextSibling())
            if (isColladaElement(c, "mesh"))
                readColladaMesh(c, record, context);
    }
    for (const auto& geometry : context.geometries)
        for (QxColladaTriangles& group : geometry->triangles)
            group.triangleFlags.assign(group.cornerVertex[0].size(), true);
}
