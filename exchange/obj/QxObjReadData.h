#pragma once
// What one OBJ read collects before it builds figures: the file's vertex and
// texture-coordinate lists (indices are global to the file), the faces and
// material ranges of the current group, the materials of the material
// libraries with their texture layers, and the images handled so far.

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class QxMaterial;
class QxTexture;

// The texture kinds the material libraries fill (the face texture slots).
enum QxObjTextureKind : std::int8_t {
    objStandardTexture = 0,
    objBumpTexture = 1,
    objTransparencyTexture = 2,
};

struct QxObjTextureLayer {
    QxTexture* texture = nullptr; // never null in a finished material
    std::int8_t kind = objStandardTexture;
};

// One material of a library: the material (owned by the read's batch) and
// the layers that have a texture, in file order.
struct QxObjMaterialRecord {
    std::u16string name;
    QxMaterial* material = nullptr;
    std::vector<QxObjTextureLayer> layers;
};

// The materials of every library the file names, in reading order, with a
// lookup of the first record of each name.
class QxObjMaterialTable {
public:
    void append(QxObjMaterialRecord record);
    // The first record named exactly `name`; null when none is.
    const QxObjMaterialRecord* find(const std::u16string& name) const;
    const std::vector<QxObjMaterialRecord>& records() const noexcept { return records_; }

private:
    std::vector<QxObjMaterialRecord> records_;
    std::unordered_map<std::u16string, std::size_t> firstByName_;
};

// The images of one OBJ read, shared by all its libraries: each name read
// once, with the texture made of it (null when it failed), and the names
// that failed, sorted, each once.
struct QxObjImageCache {
    std::unordered_map<std::u16string, QxTexture*> handled;
    std::set<std::u16string> failed;
};

struct QxObjVertex {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct QxObjTexturePoint {
    float u = 0.0f;
    float v = 0.0f;
};

// The lists read so far. Normals only resolve relative normal indices, so
// only their count is kept.
struct QxObjVertexLists {
    std::vector<QxObjVertex> positions;
    std::vector<QxObjTexturePoint> texturePoints;
    std::int64_t normalCount = 0;
};

// A run of faces with one "usemtl" name: from the end of the previous range
// (0 for the first) up to, not including, `end`.
struct QxObjMaterialRange {
    std::u16string name;
    std::int32_t end = 0;
};

// The faces of the current group, flat: face f has cornerCounts[f] corners
// whose zero-based vertex and texture-coordinate indices follow those of the
// faces before it (-1: not given; any value may lie outside the lists).
struct QxObjGroupFaces {
    std::vector<std::int32_t> cornerCounts;
    std::vector<std::int32_t> vertexIndices;
    std::vector<std::int32_t> texturePointIndices;
    std::vector<QxObjMaterialRange> ranges;

    std::int32_t faceCount() const noexcept { return static_cast<std::int32_t>(cornerCounts.size()); }
    bool empty() const noexcept { return cornerCounts.empty(); }
    // Keeps the capacity for the next group.
    void clear() {
        cornerCounts.clear();
        vertexIndices.clear();
        texturePointIndices.clear();
        ranges.clear();
    }
};
