#pragma once
// The 3DS reader. It runs on the loader thread and appends to the read's
// batch only: one triangle-mesh figure per face material group of every mesh
// object, a light figure per light object (both in a group node named after
// the object), the material entries as materials and their maps as
// textures. Cameras are handed back; the ".3ds" row's finishing step turns
// them into eye positions on the user-interface thread. A failed or
// cancelled read appends nothing the document would see: its batch is
// dropped.

#include "geometry/Qx3DPoint.h"

#include <set>
#include <string>
#include <vector>

struct QxFileReadContext;
struct QxReadFinishContext;

// One camera object of the file, as stored (turned with the read's axis
// option).
struct Qx3dsCamera {
    std::u16string name;
    Qx3DPoint position;
    Qx3DPoint target;
    // The bank value; the finishing step takes it as a view angle in degrees.
    float roll = 0.0f;
    // The lens value; half of it is the perspective angle in degrees.
    float lens = 0.0f;
};

// What a read hands to its finishing step.
struct Qx3dsReadResult {
    std::vector<Qx3dsCamera> cameras;
    // Map file names whose image could not be read, each once, sorted.
    std::set<std::u16string> unreadableImages;
    // The read's messages are shown (the image-name list too).
    bool reportErrors = true;
};

// Reads the file named by the context into its batch. False after a failure
// (its message queued when errors are reported) or a stop request.
bool read3dsFile(QxFileReadContext& context, Qx3dsReadResult& result);

// The loader's ".3ds" row: reads the file and hands its result to the
// finishing step.
bool read3dsFileRow(QxFileReadContext& context);
// The row's finishing step on the user-interface thread, after the read's
// batch joined the document: texture display on when the document has
// textures, the cameras as eye positions, the list of unreadable images.
void finish3dsFileRead(QxReadFinishContext& finish);
