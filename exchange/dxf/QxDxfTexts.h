#pragma once
// The DXF text readers: TEXT, ATTDEF and MTEXT become text figures. Each is
// entered after the name; false when the next code 0 was pushed back, true at
// the end of the file (nothing made).

#include "exchange/dxf/QxDxfReadState.h"

#include <string>

// Replaces the control sequences of a DXF text in place: "\P" line feed,
// "\\", "\{", "\}", "\~" blank, other backslash pairs dropped; "%%c" φ,
// "%%d" U+FF9F, "%%p" ±, "%%%" one percent sign.
void decodeDxfText(std::u16string& text);

bool readDxfText(QxDxfReadState& state, QxDxfFigureList& out);
bool readDxfAttDef(QxDxfReadState& state, QxDxfFigureList& out);
bool readDxfMText(QxDxfReadState& state, QxDxfFigureList& out);
