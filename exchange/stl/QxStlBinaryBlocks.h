#pragma once
// A binary STL file's records read a block at a time on all threads into the
// triangle soup the bulk weld takes (QxTriangleMesh::addTriangleSoup): each
// piece of a block reads and converts its own records.

#include "exchange/stl/QxStlFacetCheck.h"
#include "figures/trimesh/QxTriangleSoupMatching.h"
#include "geometry/QxUninitialisedVector.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

inline constexpr std::uint64_t kStlRecordBytes = 50;
inline constexpr std::uint64_t kStlHeaderBytes = 84;

// The little-endian single-precision number at p.
inline float stlFloatAt(const unsigned char* p) {
    const std::uint32_t bits =
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reads the corners of the `count` records after the header into
// `triangles` as the file's single-precision numbers. `step` gets the bytes
// read so far after every block and returns true to stop: the result is
// then false. A record the file no longer holds (it shrank since it was
// measured) ends the reading, `triangles` holding the records before it.
// The caller ties `count` to the file's size, which bounds the memory taken.
// With `dropped`, the records that make no triangle are left out as they are
// read (counted there, the others kept in order), and `recordsRead` gets the
// records the file gave.
bool readStlBinaryBlocks(std::FILE* file, std::uint64_t count,
                         QxUninitialisedVector<QxFloatTriangle>& triangles,
                         const std::function<bool(std::uint64_t bytesRead)>& step,
                         QxStlDroppedFacets* dropped = nullptr, std::uint64_t* recordsRead = nullptr);
