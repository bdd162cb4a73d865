#pragma once
// The facets of a large ASCII STL file, read a window of the file at a time
// with each window's lines counted and parsed on all threads. The result is
// exactly that of readStlAsciiFacets over QxStlReadBuffer: the same lines
// (ended by CR, LF or CR LF; an unended last line lost), blank lines passed
// over, lines cut after kStlLineCapacity - 1 bytes or at a NUL byte, and the
// facets ending at the first vertex line that holds fewer than four fields.
// Only the line count decides which line is which: after the first line,
// every facet is seven non-blank lines whose third to fifth are its corners;
// the "solid" and "endsolid" lines after the first line are passed over, so
// every solid of the file is read.

#include "geometry/Qx3DTriangle.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

struct QxStlScanSizes {
    // Bytes read at once (8 KiB to 1 GiB).
    std::size_t windowBytes = std::size_t{16} << 20;
    // The fewest bytes of a window given to one more thread.
    std::size_t partBytes = std::size_t{256} << 10;
};

// Reads `file` (not owned) from its current position into `triangles`
// (cleared first). `step` gets the bytes consumed after every window and
// returns true to stop; the result is then false. `brokenFacet` as for
// readStlAsciiFacets.
bool scanStlAsciiFacets(std::FILE* file, std::vector<Qx3DTriangle>& triangles,
                        const std::function<bool(std::uint64_t consumed)>& step,
                        const QxStlScanSizes& sizes = {}, bool* brokenFacet = nullptr);
