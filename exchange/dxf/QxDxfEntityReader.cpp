/*
 * Routes one entity to the reader for its name and hands that reader's result back unchanged, so a
 * true from it travels up as the end of the file. The table is tried first, then INSERT and
 * DIMENSION, and what is left is skipped. Readers take their pairs from the shared read state and
 * append to the caller's list.
 */
#include "exchange/dxf/QxDxfEntityReader.h"

#include "document/QxNativeFileContext.h"
#include "exchange/dxf/QxDxfBlocks.h"
#include "exchange/dxf/QxDxfHatch.h"
#include "exchange/dxf/QxDxfLeader.h"
#include "exchange/dxf/QxDxfPolylines.h"
#include "exchange/dxf/QxDxfSimpleEntities.h"
#include "exchange/dxf/QxDxfSpline.h"
#include "exchange/dxf/QxDxfTexts.h"

#include <array>
#include <utility>

namespace {

using QxDxfEntityFunction = bool (*)(QxDxfReadState&, QxDxfFigureList&);

// Names match exactly, letter case included. The size is written out, so it must change with the
// rows: a size too large would add a row with an empty name and a null reader.
constexpr std::array<std::pair<std::string_view, QxDxfEntityFunction>, 15> dxfEntityReaders{{
    {"3DFACE", readDxf3DFace},
    {"POLYLINE", readDxfPolyline},
    {"LWPOLYLINE", readDxfLwPolyline},
    {"LINE", readDxfLine},
    {"POINT", readDxfPoint},
    {"CIRCLE", readDxfCircle},
    {"ARC", readDxfArc},
    {"ELLIPSE", readDxfEllipse},
    {"SOLID", readDxfSolid},
    {"SPLINE", readDxfSpline},
    {"TEXT", readDxfText},
    {"ATTDEF", readDxfAttDef},
    {"MTEXT", readDxfMText},
    {"HATCH", readDxfHatch},
    {"LEADER", readDxfLeader},
}};

// Entities with geometry this reader does not build (solids and regions of
// a modelling kernel, meshes of later releases, proxies of applications,
// construction lines, multilines, surfaces): passed over and named after the
// read. Entities without geometry of their own pass silently.
constexpr std::array<std::string_view, 20> dxfGeometryNotRead{
    "3DSOLID",      "ACAD_PROXY_ENTITY", "BODY",          "EXTRUDEDSURFACE", "HELIX",
    "LOFTEDSURFACE", "MESH",             "MLEADER",       "MLINE",           "MULTILEADER",
    "NURBSURFACE",  "PLANESURFACE",      "RAY",           "REGION",          "REVOLVEDSURFACE",
    "SHAPE",        "SURFACE",           "SWEPTSURFACE",  "TRACE",           "XLINE"};

// Inside BLOCKS the file reader calls readDxfInsert itself, with true, and keeps the referenced
// name to resolve nesting later. Here the flag is false and the name has no further use.
bool readDxfInsertOutsideBlocks(QxDxfReadState& state, QxDxfFigureList& out) {
    std::u16string thrownAway;
    return readDxfInsert(state, out, thrownAway, false);
}

} // namespace

bool readDxfEntity(QxDxfReadState& state, QxDxfFigureList& out, std::string_view name) {
    for (const auto& [entity, reader] : dxfEntityReaders)
        if (entity == name)
            return reader(state, out);
    if (name == "INSERT")
        return readDxfInsertOutsideBlocks(state, out);
    if (name == "DIMENSION")
        return readDxfDimension(state, out);
    for (const std::string_view kind : dxfGeometryNotRead)
        if (kind == name) {
            // Records the name only; the entity's pairs are still consumed by skipEntity below.
            state.batch.skipped.add(name);
            break;
        }
    return state.skipEntity();
}
