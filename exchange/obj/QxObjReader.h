#pragma once
// The OBJ reader: every group of the file becomes one subdivision-surface
// figure at level 0 (or, with the option ReadPolygonsByTMesh, a triangle-mesh
// figure), every "g" line a group node, and the materials of the "mtllib"
// libraries new materials with their textures. Everything goes into the
// read's batch; a failed or cancelled read is a dropped batch.

#include <cstdint>

struct QxFileReadContext;

// The ".obj" row of the loader. True when the file was read to its end or
// to a line that ends reading (a "v", "vt", "vn" or "f" line with too few
// numbers); false, with "ファイルが開けません。" when the file cannot be opened,
// after the stop request, or after an error of the program's own (its
// message queued).
bool readObjFile(QxFileReadContext& context);

// Progress of one OBJ read, reported once per line.
struct QxObjProgress {
    // The characters of the lines read, line feeds included: the file's
    // bytes for plain text.
    std::uint64_t charactersRead = 0;
    // The text is rebuilt when charactersRead passes 10000 × nextStep.
    std::uint64_t nextStep = 0;
};

// Turns the stop request into a QxException<int> (code 5, no message) and,
// when the characters read pass the next multiple of 10000, sets the
// progress text (read, " / ", the file size, "バイト") and percentage.
void reportObjProgress(QxFileReadContext& context, QxObjProgress& progress);

// Ends the read as a stop request does (QxException<int>, code 5, no message).
[[noreturn]] void stopObjRead();
// Queues the read budget's message (when the read reports errors) and ends
// the read as refused.
[[noreturn]] void refuseObjRead(QxFileReadContext& context);
