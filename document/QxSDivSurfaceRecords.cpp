// The subdivision-surface figure's record (0x51A8): control mesh with sharp
// vertices, creases, per-face texture coordinates and materials, and the
// mirror plane.

#include "document/QxShapeFigureRecordsDetail.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/materials/QxTexCoords.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <cmath>

namespace {

// These numbers are stored in files, so changing one makes existing records unreadable. Tags need
// to be distinct only among chunks of the same parent. The face material tag ends in hex 8 while
// the texture tags, stepping by 0x10 from 0x6410, end in 0, so the two cannot meet inside a face.
enum : std::uint16_t {
    chunkSmoothDrawing = 0x6100,
    chunkSDivDrawType = 0x6108,
    chunkLevel = 0x6110,
    chunkVertices = 0x6200,
    chunkVertex = 0x6210,
    chunkVertexSharp = 0x6211,
    chunkFaces = 0x6300,
    chunkFace = 0x6310,
    chunkFaceCreases = 0x6318,
    chunkFaceTextureFirst = 0x6410, // + 0x10 · texture kind
    chunkFaceMaterial = 0x6478,
    chunkMirror = 0x6480,
    chunkMirrorOn = 0x6481,
    chunkMirrorPoint = 0x6482,
    chunkMirrorNormal = 0x6483,
    chunkMirrorConnectRim = 0x6484,
};

// Sizes the per-face texture arrays made in readFace and the mesh built from them, and bounds the
// writer's loop over kinds; those uses have to agree.
constexpr int kindCount = QxSDivSurfaceFigure::kTextureKindCount;
constexpr double mirrorDefaultTolerance = 1e-7;

// Kind 0 gives 0x6410 and kind 2 gives 0x6430.
constexpr std::uint16_t faceTextureTag(int kind) {
    return static_cast<std::uint16_t>(chunkFaceTextureFirst + 0x10 * kind);
}

// Inverse of faceTextureTag. The result is -1 for a tag of no known kind, which readFace uses to
// pass over chunks it does not understand.
int faceTextureKindOfTag(std::uint16_t tag) {
    for (int kind = 0; kind < kindCount; ++kind)
        if (tag == faceTextureTag(kind))
            return kind;
    return -1;
}

// Compares coordinate by coordinate, not by distance: a point off by 1e-8 on all three axes still
// counts as equal, one off by 1e-6 on a single axis does not.
bool differsFrom(const Qx3DPoint& p, double x, double y, double z) {
    return std::fabs(p.x - x) > mirrorDefaultTolerance ||
           std::fabs(p.y - y) > mirrorDefaultTolerance ||
           std::fabs(p.z - z) > mirrorDefaultTolerance;
}

void writeBoolChunk(QxWqzFileIO& io, std::uint16_t tag, bool value) {
    io.beginChunk(tag);
    io.writeBool(value);
    io.endChunk();
}

void writeSDivInt32Chunk(QxWqzFileIO& io, std::uint16_t tag, std::int32_t value) {
    io.beginChunk(tag);
    io.writeInt32(value);
    io.endChunk();
}

// One face as it stands in the record, before it is checked. The figure reader moves its parts
// into the parallel lists the mesh is built from.
struct FaceValues {
    std::vector<std::int32_t> corners;
    std::vector<bool> creases; // empty without chunk 0x6318
    // Null when the face has no texture chunk, otherwise an array of kindCount slots in which
    // unmapped kinds stay null.
    QxSDivFaceTexCoords texCoords;
    // Not owned here; null when the record gives the face no material of its own.
    QxMaterial* material = nullptr;
};

// Whether the face can become a polygon of the control mesh: at least three
// corners, every index inside the vertex list, no edge from a vertex to itself.
bool isFaceUsable(const FaceValues& face, std::size_t vertexCount) {
    const std::size_t m = face.corners.size();
    if (m < 3)
        return false;
    for (std::size_t k = 0; k < m; ++k) {
        const std::int32_t index = face.corners[k];
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned one. The modulo closes the polygon: corners 4, 7, 9, 4 fail because the last
        // corner meets the first. A vertex repeated at corners that are not neighbours, as in 1,
        // 2, 1, 3, passes.
        if (index < 0 || static_cast<std::size_t>(index) >= vertexCount ||
            index == face.corners[(k + 1) % m])
            return false;
    }
    return true;
}

FaceValues readFace(QxWqzFileIO& io, QxNativeReadBatch& batch) {
    using namespace shape_records;
    FaceValues face;
    // The corner count comes first because the crease and texture chunks below do not store one:
    // they hold exactly m entries. The check against 4 bytes per index comes before the resize, so
    // the list is sized from a checked count.
    const std::size_t m = requireCount(io, readInt32(io), 4);
    face.corners.resize(m);
    for (std::int32_t& index : face.corners)
        index = readInt32(io);
    // Sub-chunks may come in any order, and a repeated one replaces the earlier values.
    forEachSubChunk(io, [&](const QxChunkHeader& header) {
        if (header.tag == chunkFaceCreases) {
            requireCount(io, static_cast<std::int64_t>(m), 1);
            face.creases.resize(m);
            for (std::size_t k = 0; k < m; ++k)
                face.creases[k] = readBool(io);
            return;
        }
        if (header.tag == chunkFaceMaterial) {
            face.material = batch.materialForReference(readInt32(io));
            return;
        }
        const int kind = faceTextureKindOfTag(header.tag);
        if (kind < 0)
            return;
        // The texture reference stands ahead of the coordinates, in the order the writer puts
        // them.
        QxTexture* texture = batch.textureForReference(readInt32(io));
        // Each corner: a two-numbers value (type code and two floats).
        requireCount(io, static_cast<std::int64_t>(m), 2 + 8);
        auto coords = std::make_unique<QxTexCoords>(static_cast<std::int64_t>(m));
        // The coordinates keep the texture as an identifier; the writer turns it back with
        // textureFromIdentifier to find the number to store.
        coords->identifier = identifierFromTexture(texture);
        for (std::size_t k = 0; k < m; ++k)
            readFloat2(io, coords->getU()[k], coords->getV()[k]);
        // Made at the first texture chunk, so a face without textures keeps a null array, which
        // the writer tests before it looks at the kinds.
        if (!face.texCoords)
            face.texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(kindCount);
        face.texCoords[kind] = std::move(coords);
    });
    return face;
}

} // namespace

// A figure without control faces gets no record, matching the reader, which returns null when no
// face is left. The cast relies on the caller passing a subdivision-surface figure.
bool isSDivSurfaceRecordWritten(const QxModelFigure& figure) {
    const QxSDivSurfaceMesh* mesh = static_cast<const QxSDivSurfaceFigure&>(figure).controlMesh();
    return mesh && mesh->faceCount > 0;
}

void writeSDivSurfaceRecord(QxWqzFileIO& io, const QxModelFigure& figure,
                            const QxNativeWriteContext& context) {
    const auto& sdiv = static_cast<const QxSDivSurfaceFigure&>(figure);
    const QxSDivSurfaceMesh* mesh = sdiv.controlMesh();
    writeFigureCommonChunks(io, figure, context, true);
    writeBoolChunk(io, chunkSmoothDrawing, sdiv.smoothDrawing);
    writeSDivInt32Chunk(io, chunkSDivDrawType, sdiv.drawType);
    writeSDivInt32Chunk(io, chunkLevel, sdiv.level);

    // Without a control mesh these lists stay empty, and the vertex and face chunks below are
    // written with a count of 0.
    std::vector<Qx3DPoint> positions;
    std::vector<bool> cusps;
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> cornerCounts;
    std::vector<QxSDivFaceTexCoords> texCoords;
    std::vector<QxSDivFaceMaterial> materials;
    std::vector<std::vector<unsigned char>> creases;
    if (mesh) {
        mesh->getVertexPositions(positions);
        mesh->collectCuspFlags(cusps);
        mesh->copyTopologyAndData(indexLists, cornerCounts, texCoords, materials);
        mesh->collectFaceEdgeCreases(creases);
    }

    io.beginChunk(chunkVertices);
    io.writeInt32(static_cast<std::int32_t>(positions.size()));
    for (std::size_t i = 0; i < positions.size(); ++i) {
        io.beginChunk(chunkVertex);
        shape_records::writePoint(io, positions[i]);
        // Smooth vertices get no flag chunk; the reader starts from false for each vertex, so
        // leaving it out loses nothing.
        if (i < cusps.size() && cusps[i])
            writeBoolChunk(io, chunkVertexSharp, true);
        io.endChunk();
    }
    io.endChunk();

    io.beginChunk(chunkFaces);
    io.writeInt32(static_cast<std::int32_t>(cornerCounts.size()));
    // Index lists, texture coordinates and materials are read with the same f as the corner
    // counts, so the four lists must stay parallel. The crease list is checked for its length
    // separately.
    for (std::size_t f = 0; f < cornerCounts.size(); ++f) {
        const std::int32_t m = cornerCounts[f];
        io.beginChunk(chunkFace);
        io.writeInt32(m);
        for (std::int32_t k = 0; k < m; ++k)
            io.writeInt32(indexLists[f][static_cast<std::size_t>(k)]);
        if (f < creases.size()) {
            const std::vector<unsigned char>& flags = creases[f];
            // The crease chunk is left out when no flag is set. The reader then keeps an empty
            // list for the face and does not call setFaceEdgeCreases for it.
            bool any = false;
            for (unsigned char c : flags)
                any = any || c != 0;
            if (any) {
                io.beginChunk(chunkFaceCreases);
                // Exactly m flags are written even if the mesh gave fewer, because the reader
                // takes m of them without a count; the missing ones become false.
                for (std::int32_t k = 0; k < m; ++k)
                    io.writeBool(static_cast<std::size_t>(k) < flags.size() && flags[k] != 0);
                io.endChunk();
            }
        }
        if (texCoords[f]) {
            for (int kind = 0; kind < kindCount; ++kind) {
                const QxTexCoords* coords = texCoords[f][kind].get();
                if (!coords)
                    continue;
                io.beginChunk(faceTextureTag(kind));
                io.writeInt32(context.textureNumber(
                    shape_records::textureFromIdentifier(coords->identifier)));
                for (std::int32_t k = 0; k < m; ++k) {
                    // Pads short coordinate lists, since the reader expects one pair per corner. A
                    // quadrilateral with three stored pairs gets (0, 0) for its fourth corner.
                    const bool present = k < coords->getLength();
                    io.writeFloat2(present ? coords->getU()[k] : 0.0f,
                                   present ? coords->getV()[k] : 0.0f);
                }
                io.endChunk();
            }
        }
        if (materials[f].material)
            writeSDivInt32Chunk(io, chunkFaceMaterial, context.materialNumber(materials[f].material));
        io.endChunk();
    }
    io.endChunk();

    // The figure holds the mirror plane as two points, the record as a point and a direction.
    // Point (2, 0, 0) with target (3, 0, 0) is written as normal (1, 0, 0); the length is kept,
    // not normalized.
    const Qx3DPoint normal(sdiv.mirrorTarget.x - sdiv.mirrorPoint.x,
                           sdiv.mirrorTarget.y - sdiv.mirrorPoint.y,
                           sdiv.mirrorTarget.z - sdiv.mirrorPoint.z);
    // The plane is written even with the mirror off once it has been moved from the origin or
    // turned from the x axis, so a plane set up for later use survives saving.
    if (sdiv.mirror || differsFrom(sdiv.mirrorPoint, 0, 0, 0) || differsFrom(normal, 1, 0, 0)) {
        io.beginChunk(chunkMirror);
        writeBoolChunk(io, chunkMirrorOn, sdiv.mirror);
        io.beginChunk(chunkMirrorPoint);
        shape_records::writePoint(io, sdiv.mirrorPoint);
        io.endChunk();
        io.beginChunk(chunkMirrorNormal);
        io.writeVector3(normal.x, normal.y, normal.z);
        io.endChunk();
        writeBoolChunk(io, chunkMirrorConnectRim, sdiv.connectRim);
        io.endChunk();
    }
}

// Gathers the chunks into local values first and builds mesh and figure only after the last one,
// so vertices, faces and settings may come in any order. Returns null when no mesh with at least
// one face results, and throws on damaged data.
std::unique_ptr<QxModelFigure> readSDivSurfaceRecord(QxWqzFileIO& io,
                                                     QxFigureRecordCommon& common) {
    using namespace shape_records;
    // A default figure supplies the values for chunks the record lacks, such as the mirror chunk,
    // which the writer may leave out.
    const QxSDivSurfaceFigure defaults;
    bool smoothDrawing = defaults.smoothDrawing;
    std::int32_t drawType = defaults.drawType;
    std::int32_t level = defaults.level;
    std::vector<Qx3DPoint> positions;
    std::vector<bool> sharp;
    std::vector<FaceValues> faces;
    bool mirror = defaults.mirror;
    Qx3DPoint mirrorPoint = defaults.mirrorPoint;
    Qx3DPoint mirrorNormal(defaults.mirrorTarget.x - defaults.mirrorPoint.x,
                           defaults.mirrorTarget.y - defaults.mirrorPoint.y,
                           defaults.mirrorTarget.z - defaults.mirrorPoint.z);
    bool connectRim = defaults.connectRim;

    forEachSubChunk(io, [&](const QxChunkHeader& header) {
        // Chunks shared by figure records are taken here first; the switch sees the tags that
        // readCommonChunk did not handle.
        if (common.readCommonChunk(io, header))
            return;
        switch (header.tag) {
        case chunkSmoothDrawing:
            smoothDrawing = readBool(io);
            break;
        case chunkSDivDrawType:
            drawType = readInt32(io);
            break;
        case chunkLevel:
            level = readInt32(io);
            break;
        case chunkVertices: {
            // Each vertex: a chunk header and a point value.
            const std::size_t count = requireCount(io, readInt32(io), 6 + 14);
            // Emptied first, so a second vertex chunk replaces the first one instead of adding to
            // it.
            positions.clear();
            positions.reserve(count);
            // Sized to the full count before the loop, because sharp[i] is set from inside the
            // vertex's sub-chunks, while positions grows by one per vertex.
            sharp.assign(count, false);
            for (std::size_t i = 0; i < count; ++i) {
                readElementChunk(io, [&] {
                    positions.push_back(readPoint(io));
                    forEachSubChunk(io, [&](const QxChunkHeader& h) {
                        if (h.tag == chunkVertexSharp)
                            sharp[i] = readBool(io);
                    });
                });
            }
            break;
        }
        case chunkFaces: {
            // Each face: a chunk header and its corner count.
            const std::size_t count = requireCount(io, readInt32(io), 6 + 4);
            faces.clear();
            faces.reserve(count);
            for (std::size_t f = 0; f < count; ++f)
                readElementChunk(io, [&] { faces.push_back(readFace(io, common.batch)); });
            break;
        }
        case chunkMirror:
            forEachSubChunk(io, [&](const QxChunkHeader& h) {
                switch (h.tag) {
                case chunkMirrorOn:
                    mirror = readBool(io);
                    break;
                case chunkMirrorPoint:
                    mirrorPoint = readPoint(io);
                    break;
                case chunkMirrorNormal: {
                    float v[3];
                    if (!io.readVector3(v))
                        QxWqzFileIO::throwDamaged();
                    mirrorNormal = Qx3DPoint(v[0], v[1], v[2]);
                    break;
                }
                case chunkMirrorConnectRim:
                    connectRim = readBool(io);
                    break;
                default:
                    break;
                }
            });
            break;
        default:
            break;
        }
    });

    // Faces that cannot be polygons of the mesh are dropped, as the triangle
    // mesh drops its rejected triangles; the rest keep their data.
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> cornerCounts;
    std::vector<QxSDivFaceTexCoords> texCoords;
    std::vector<QxSDivFaceMaterial> materials;
    std::vector<std::vector<bool>> creases;
    // The check needs the final vertex count, so it waits until the chunks are read. The five
    // lists grow together: if face 2 of 5 is dropped, old face 3 becomes entry 2 in each of them,
    // and its creases still find it.
    for (FaceValues& face : faces) {
        if (!isFaceUsable(face, positions.size()))
            continue;
        // The size must be taken before the next line moves the corners away.
        cornerCounts.push_back(static_cast<std::int32_t>(face.corners.size()));
        indexLists.push_back(std::move(face.corners));
        texCoords.push_back(std::move(face.texCoords));
        materials.push_back({face.material, nullptr});
        // Pushed even when empty, to keep the list's index equal to the face index given to
        // setFaceEdgeCreases below.
        creases.push_back(std::move(face.creases));
    }
    if (cornerCounts.empty())
        return nullptr;
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(kindCount);
    if (!mesh->build(positions, indexLists, cornerCounts, std::move(texCoords), materials))
        return nullptr;
    mesh->rebuildArrays();
    if (mesh->faceCount == 0)
        return nullptr;
    // Crease flags the mesh refuses (a face the build dropped, or one whose
    // corners it joined differently) cannot be placed: the record is damaged.
    for (std::size_t f = 0; f < creases.size(); ++f)
        if (!creases[f].empty() &&
            !mesh->setFaceEdgeCreases(static_cast<std::int32_t>(f), creases[f]))
            QxWqzFileIO::throwDamaged();
    // Vertex i of the mesh takes the flag of vertex i of the record; the double bound covers lists
    // of different length.
    for (std::size_t i = 0; i < sharp.size() && i < mesh->vertices.size(); ++i)
        mesh->vertices[i]->cusp = sharp[i];

    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->smoothDrawing = smoothDrawing;
    figure->mirror = mirror;
    figure->mirrorPoint = mirrorPoint;
    // Undoes the writer's subtraction: point (2, 0, 0) and normal (1, 0, 0) give target (3, 0, 0)
    // again.
    figure->mirrorTarget = Qx3DPoint(mirrorPoint.x + mirrorNormal.x, mirrorPoint.y + mirrorNormal.y,
                                     mirrorPoint.z + mirrorNormal.z);
    figure->connectRim = connectRim;
    figure->drawType = drawType;
    figure->level = level;
    // The subdivided surface is made by its first reader (the draw lists'
    // pass, a render, a pick, an export), not by the read.
    figure->setShapeForFirstDraw(std::move(mesh));
    return figure;
}
