#pragma once
// The small document the shortage tests open: three point figures, written
// whole to `path` by a document of its own (its autosave at `autosave`).

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"

#include <string>

inline void writeThreePointDocument(const std::string& path, const std::string& autosave) {
    CMy3DViewDoc writer(autosave);
    for (int i = 0; i < 3; ++i)
        writer.addFigure(
            new QxPointFigure(Qx3DPoint(i, 2.0 * i, 1.0), writer.getMaterialList().front()));
    writer.writeWholeDocument(path);
}
