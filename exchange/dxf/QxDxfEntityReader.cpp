#include "exchange/dxf/QxDxfEntityReader.h"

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
    return state.skipEntity();
}
