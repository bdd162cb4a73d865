// The triangle-mesh figure's record (0x5130) with per-triangle texture
// coordinates and materials.

#include "document/QxDeferredFigureBuilds.h"
#include "document/QxIndexedMeshBuild.h"
#include "document/QxShapeFigureRecordsDetail.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxUninitialisedVector.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

enum : std::uint16_t {
    meshChunkShading = 0x5340,
    meshChunkDrawType = 0x5348,
    meshChunkVertices = 0x5350,
    meshChunkVertex = 0x5351,
    meshChunkTriangles = 0x5360,
    meshChunkTriangle = 0x5361,
    meshChunkTextureFirst = 0x5370, // + 8 · texture kind
    meshChunkTriangleMaterial = 0x53A8,
    meshChunkAutoDivision = 0x53A9,
    meshChunkRoundInward = 0x53AA,
};

constexpr std::uint16_t textureChunkTag(int kind) {
    return static_cast<std::uint16_t>(meshChunkTextureFirst + 8 * kind);
}

std::uint32_t elementUInt32(const unsigned char* in) {
    return static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
           static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24;
}

float elementFloat(const unsigned char* in) {
    const std::uint32_t bits = elementUInt32(in);
    float out;
    std::memcpy(&out, &bits, 4);
    return out;
}

// The usual elements, read in place when the block holds them whole: a vertex
// chunk of one point and a triangle chunk of three indices without texture or
// material sub-chunks. Anything else goes through the chunk reader.
constexpr std::size_t plainVertexBytes = 6 + 2 + 12;
constexpr std::size_t plainTriangleBytes = 6 + 12;

// The kind of a triangle's texture sub-chunk, or -1.
int textureKindOfTag(std::uint16_t tag) {
    for (int kind = 0; kind < kTextureKindCount; ++kind)
        if (tag == textureChunkTag(kind))
            return kind;
    return -1;
}

std::uint16_t elementUInt16(const unsigned char* in) {
    return static_cast<std::uint16_t>(in[0] | in[1] << 8);
}

// A triangle's sub-chunks as the writer makes them: a texture entry (its
// texture number and three typed u, v pairs) and a material number.
constexpr std::uint32_t textureEntryBytes = 4 + 3 * (2 + 8);
constexpr std::uint32_t materialEntryBytes = 4;
// The longest triangle element read in place: one entry of every kind and a
// material.
constexpr std::uint32_t mostUsualTriangleBytes =
    12 + kTextureKindCount * (6 + textureEntryBytes) + 6 + materialEntryBytes;

// Whether the sub-chunks in [at, end) all have the writer's form, each whole
// and exactly as long as its values; anything else (another chunk, a longer
// one, another value type, a chunk running past the element) is left to the
// chunk reader, which skips or refuses it as usual.
bool hasUsualTriangleEntries(const unsigned char* at, const unsigned char* end) {
    while (at != end) {
        if (end - at < 6)
            return false;
        const std::uint16_t tag = elementUInt16(at);
        const std::uint32_t length = elementUInt32(at + 2);
        if (static_cast<std::size_t>(end - at) - 6 < length)
            return false;
        if (tag == meshChunkTriangleMaterial) {
            if (length != materialEntryBytes)
                return false;
        } else if (textureKindOfTag(tag) >= 0) {
            if (length != textureEntryBytes)
                return false;
            for (int c = 0; c < 3; ++c)
                if (elementUInt16(at + 10 + 10 * c) != wqzTypeFloat2)
                    return false;
        } else {
            return false;
        }
        at += 6 + length;
    }
    return true;
}

} // namespace

bool isTriangleMeshRecordWritten(const QxModelFigure& figure) {
    return static_cast<const QxTriangleMeshFigure&>(figure).getTriangleCount() > 0;
}

void writeTriangleMeshRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                             const QxNativeWriteContext& context) {
    const auto& meshFigure = static_cast<const QxTriangleMeshFigure&>(figure);
    const QxTriangleMesh* mesh = meshFigure.getMesh();
    writeFigureCommonChunks(io, figure, context, true);
    io.beginChunk(meshChunkShading);
    io.writeBool(meshFigure.smoothShading);
    io.writeFloat(meshFigure.smoothingAngle);
    io.endChunk();
    io.beginChunk(meshChunkDrawType);
    io.writeInt32(meshFigure.drawType);
    io.endChunk();
    io.beginChunk(meshChunkAutoDivision);
    io.writeBool(meshFigure.autoDivisionForRendering);
    io.endChunk();
    io.beginChunk(meshChunkRoundInward);
    io.writeBool(meshFigure.roundInward);
    io.endChunk();

    const int vertexCount = mesh ? mesh->getVertexCount() : 0;
    io.beginChunk(meshChunkVertices);
    io.writeInt32(vertexCount);
    for (int i = 0; i < vertexCount; ++i) {
        Qx3DPoint p;
        mesh->getVertex(p, i);
        io.beginChunk(meshChunkVertex);
        shape_records::writePoint(io, p);
        io.endChunk();
    }
    io.endChunk();

    std::vector<std::int32_t> c0, c1, c2;
    if (mesh)
        mesh->getFaceCorners(c0, c1, c2);
    std::array<const QxTriangleTexCoordsList*, kTextureKindCount> lists{};
    for (int kind = 0; kind < kTextureKindCount; ++kind)
        lists[kind] = meshFigure.getTextureCoordsOfKind(kind);
    const QxTriangleMeshFigure::MaterialList* materials = meshFigure.getPartialMaterials();
    io.beginChunk(meshChunkTriangles);
    io.writeInt32(static_cast<std::int32_t>(c0.size()));
    for (std::size_t t = 0; t < c0.size(); ++t) {
        io.beginChunk(meshChunkTriangle);
        io.writeInt32(c0[t]);
        io.writeInt32(c1[t]);
        io.writeInt32(c2[t]);
        for (int kind = 0; kind < kTextureKindCount; ++kind) {
            if (!lists[kind] || t >= lists[kind]->size() || !(*lists[kind])[t])
                continue;
            const QxTriangleTexCoords& entry = *(*lists[kind])[t];
            io.beginChunk(textureChunkTag(kind));
            io.writeInt32(context.textureNumber(entry.texture));
            for (int c = 0; c < 3; ++c)
                io.writeFloat2(entry.u[c], entry.v[c]);
            io.endChunk();
        }
        if (materials && t < materials->size() && (*materials)[t]) {
            io.beginChunk(meshChunkTriangleMaterial);
            io.writeInt32(context.materialNumber((*materials)[t]));
            io.endChunk();
        }
        io.endChunk();
    }
    io.endChunk();
}

std::unique_ptr<QxModelFigure> readTriangleMeshRecord(QxWqzFileIO& io,
                                                      QxFigureRecordCommon& common) {
    using namespace shape_records;
    bool smoothShading = false;
    float smoothingAngle = 90.0f;
    std::int32_t drawType = 0;
    bool autoDivision = false;
    bool roundInward = false;
    std::vector<Qx3DPoint> vertices;
    std::vector<std::int32_t> c0, c1, c2;
    QxTriangleTexCoordsKinds textures;
    std::vector<QxMaterial*> materials;
    bool hasMaterials = false;

    const auto readTriangles = [&] {
        // Each triangle: a chunk header and three indices.
        const std::size_t count = requireCount(io, readInt32(io), 6 + 12);
        // The read's triangles held to the program's limit and to the memory
        // available, before their lists are reserved.
        if (!common.batch.budget.reserveTriangles(count))
            throw QxReadRefusal(common.batch.budget);
        // Filled right after: large lists take huge pages.
        for (auto* corners : {&c0, &c1, &c2}) {
            corners->clear();
            corners->reserve(count);
            qx_large_blocks::adviseHugePages(corners->data(), count * sizeof(std::int32_t));
        }
        textures = {};
        materials.clear();
        hasMaterials = false;
        // A triangle's entries, as read by the chunk reader or in place. A
        // per-triangle list takes its full length, every entry empty, with
        // its first entry: it is as long in the end, and an entry is then
        // one store rather than a step of the list's length.
        const auto takeMaterial = [&](std::size_t t, std::int32_t reference) {
            if (!hasMaterials)
                materials.assign(count, nullptr);
            materials[t] = common.batch.materialForReference(reference);
            hasMaterials = true;
        };
        // The texture the last entry named: entries mostly name one.
        std::int32_t lastReference = 0;
        QxTexture* lastTexture = nullptr;
        // Entries are carved from shared blocks rather than made one by one.
        QxTriangleTextureCoordsCarver entries;
        const auto newTextureEntry = [&](int kind, std::size_t t, std::int32_t reference) {
            if (reference != lastReference) {
                lastTexture = common.batch.textureForReference(reference);
                lastReference = reference;
            }
            // The kind's list appears with its first entry.
            if (!textures[kind])
                textures[kind] = std::make_unique<QxTriangleTexCoordsList>(count);
            QxTriangleTexCoords* made = entries.make(count - t);
            (*textures[kind])[t].reset(made);
            made->texture = lastTexture;
            return made;
        };
        // A triangle with entries of the writer's form, taken whole from the
        // block; false, with nothing read, for any other.
        const auto readUsualTriangle = [&](std::size_t t) {
            const unsigned char* head = io.peekBuffered(6);
            if (head == nullptr)
                return false;
            const std::uint32_t length = elementUInt32(head + 2);
            if (length < 12 || length > mostUsualTriangleBytes)
                return false;
            const unsigned char* p = io.peekBuffered(6 + std::size_t{length});
            if (p == nullptr || !hasUsualTriangleEntries(p + 18, p + 6 + length))
                return false;
            c0.push_back(static_cast<std::int32_t>(elementUInt32(p + 6)));
            c1.push_back(static_cast<std::int32_t>(elementUInt32(p + 10)));
            c2.push_back(static_cast<std::int32_t>(elementUInt32(p + 14)));
            for (const unsigned char* at = p + 18; at != p + 6 + length;) {
                const std::uint16_t tag = elementUInt16(at);
                const auto reference = static_cast<std::int32_t>(elementUInt32(at + 6));
                if (tag == meshChunkTriangleMaterial) {
                    takeMaterial(t, reference);
                    at += 6 + materialEntryBytes;
                    continue;
                }
                QxTriangleTexCoords* entry = newTextureEntry(textureKindOfTag(tag), t, reference);
                for (int c = 0; c < 3; ++c) {
                    entry->u[c] = elementFloat(at + 12 + 10 * c);
                    entry->v[c] = elementFloat(at + 16 + 10 * c);
                }
                at += 6 + textureEntryBytes;
            }
            io.consumeBuffered(6 + std::size_t{length});
            return true;
        };
        for (std::size_t t = 0; t < count;) {
            // The run of plain triangles the block holds, taken in one step.
            const std::size_t most =
                std::min(count - t, io.bufferedInChunk() / plainTriangleBytes);
            if (const unsigned char* p = io.peekBuffered(most * plainTriangleBytes)) {
                std::size_t run = 0;
                while (run < most && elementUInt32(p + run * plainTriangleBytes + 2) == 12)
                    ++run;
                if (run > 0) {
                    // Counted first, then written through plain pointers: a
                    // push per index would read each list's end again after
                    // every store.
                    const std::size_t at = c0.size();
                    c0.resize(at + run);
                    c1.resize(at + run);
                    c2.resize(at + run);
                    std::int32_t* const first = c0.data() + at;
                    std::int32_t* const second = c1.data() + at;
                    std::int32_t* const third = c2.data() + at;
                    for (std::size_t k = 0; k < run; ++k, p += plainTriangleBytes) {
                        first[k] = static_cast<std::int32_t>(elementUInt32(p + 6));
                        second[k] = static_cast<std::int32_t>(elementUInt32(p + 10));
                        third[k] = static_cast<std::int32_t>(elementUInt32(p + 14));
                    }
                    io.consumeBuffered(run * plainTriangleBytes);
                    t += run;
                    continue;
                }
            }
            if (readUsualTriangle(t)) {
                ++t;
                continue;
            }
            c0.push_back(0);
            c1.push_back(0);
            c2.push_back(0);
            readElementChunk(io, [&] {
                c0[t] = readInt32(io);
                c1[t] = readInt32(io);
                c2[t] = readInt32(io);
                forEachSubChunk(io, [&](const QxChunkHeader& header) {
                    if (header.tag == meshChunkTriangleMaterial) {
                        takeMaterial(t, readInt32(io));
                        return;
                    }
                    const int kind = textureKindOfTag(header.tag);
                    if (kind < 0)
                        return;
                    QxTriangleTexCoords* entry = newTextureEntry(kind, t, readInt32(io));
                    for (int c = 0; c < 3; ++c)
                        readFloat2(io, entry->u[c], entry->v[c]);
                });
            });
            ++t;
        }
    };

    forEachSubChunk(io, [&](const QxChunkHeader& header) {
        if (common.readCommonChunk(io, header))
            return;
        switch (header.tag) {
        case meshChunkShading:
            smoothShading = readBool(io);
            smoothingAngle = readFloat(io);
            break;
        case meshChunkDrawType:
            drawType = readInt32(io);
            break;
        case meshChunkAutoDivision:
            autoDivision = readBool(io);
            break;
        case meshChunkRoundInward:
            roundInward = readBool(io);
            break;
        case meshChunkVertices: {
            const std::size_t count = requireCount(io, readInt32(io), 6 + 14);
            vertices.clear();
            vertices.reserve(count);
            // Filled right after: a large list takes huge pages.
            qx_large_blocks::adviseHugePages(vertices.data(), count * sizeof(Qx3DPoint));
            for (std::size_t i = 0; i < count;) {
                const std::size_t most =
                    std::min(count - i, io.bufferedInChunk() / plainVertexBytes);
                if (const unsigned char* p = io.peekBuffered(most * plainVertexBytes)) {
                    std::size_t run = 0;
                    for (; run < most && elementUInt32(p + 2) == 14 &&
                           (p[6] | p[7] << 8) == wqzTypePoint;
                         ++run, p += plainVertexBytes)
                        vertices.emplace_back(elementFloat(p + 8), elementFloat(p + 12),
                                              elementFloat(p + 16));
                    if (run > 0) {
                        io.consumeBuffered(run * plainVertexBytes);
                        i += run;
                        continue;
                    }
                }
                readElementChunk(io, [&] { vertices.push_back(readPoint(io)); });
                ++i;
            }
            break;
        }
        case meshChunkTriangles:
            readTriangles();
            break;
        default:
            break;
        }
    });

    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->smoothShading = smoothShading;
    figure->smoothingAngle = smoothingAngle;
    figure->drawType = drawType;
    figure->autoDivisionForRendering = autoDivision;
    figure->roundInward = roundInward;
    QxMeshBuildInput input;
    input.figure = figure.get();
    input.points = std::move(vertices);
    input.c0 = std::move(c0);
    input.c1 = std::move(c1);
    input.c2 = std::move(c2);
    input.textures = std::move(textures);
    input.materials = std::move(materials);
    input.hasMaterials = hasMaterials;
    // The build may be left to the pass after the figures chunk.
    if (QxDeferredFigureBuilds* deferred = common.deferred;
        deferred != nullptr && deferred->leaveBuilds) {
        deferred->meshBuilds.push_back(std::move(input));
        return figure;
    }
    if (!buildMeshFigure(input))
        return nullptr;
    return figure;
}

bool buildMeshFigure(QxMeshBuildInput& input) {
    // Taken whole, so that the input holds nothing but its figure after the
    // build: a pass keeps many inputs until it ends.
    QxMeshBuildInput taken = std::move(input);
    input = QxMeshBuildInput{};
    input.figure = taken.figure;
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    const std::vector<bool> kept =
        buildIndexedTriangleMesh(*mesh, taken.points, taken.c0, taken.c1, taken.c2);
    if (mesh->getFaceCount() == 0)
        return false;
    // Per-triangle data follow the triangles the mesh kept; with every one
    // kept they stay as read.
    if (kept.size() != static_cast<std::size_t>(mesh->getFaceCount())) {
        for (auto& list : taken.textures)
            if (list)
                keepFlagged(*list, kept);
        keepFlagged(taken.materials, kept);
    }
    QxTriangleMeshFigure& figure = *taken.figure;
    for (int kind = 0; kind < kTextureKindCount; ++kind)
        if (taken.textures[kind])
            figure.setTextureCoordsOfKind(kind, std::move(taken.textures[kind]));
    if (taken.hasMaterials)
        figure.setPartialMaterials(taken.materials);
    // The build has boxed the points. The shading normals (when smooth) are
    // made by their first reader: the draw lists' pass, a render, an export.
    figure.setShapeForFirstDraw(mesh.release());
    return true;
}
