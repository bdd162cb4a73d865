#pragma once
// The MTL material library reader: every "newmtl" becomes a new material of
// the read, every map line a texture layer of the current material, its
// image file decoded once per read.

#include "exchange/obj/QxObjReadData.h"

#include <string>

struct QxFileReadContext;

// Reads the library at `path` (UTF-8, already resolved; a library that
// cannot be opened contributes nothing, silently). Materials and textures go
// into the context's batch at once and the materials, with the layers that
// have a texture, into `materials`. Images are looked up in the library's
// folder; names seen before in this OBJ read take their earlier texture, as
// do other names of a file the read decoded (the read's texture cache);
// images that cannot be read are listed once in `images.failed`. A stop
// request ends the read, pictures past the read's budget refuse it.
void readMtlFile(QxFileReadContext& context, const std::string& path,
                 QxObjMaterialTable& materials, QxObjImageCache& images);

// The byte a colour component gives: the integer part of value × 255
// (single precision), reduced to its low 8 bits; values are not clamped
// (1.2 gives 50). A product beyond the integer range gives 0.
std::uint8_t mtlColorByte(float value);
