#pragma once
// The layers of a DXF read: the LAYER table's entries and the layer of an
// entity (group 8).

#include <string_view>

class QxDxfReadState;
class QxGroupNode;
class QxMaterial;

// Reads one LAYER table entry (after its name line) up to the next code 0,
// which is pushed back: 2 name, 62 colour (negative: off), 70 flags (any of
// bits 1, 2, 4: selection locked). A name new to the layer map gets a group
// and an entry; a known name changes nothing. True at the end of the file.
bool readDxfLayer(QxDxfReadState& state);

// Group 8 of an entity: "0" changes nothing; a known layer gives its group
// and (when `material` is given) its material; an unknown layer gets a group
// and an entry with the default material and gives its group only.
void applyDxfLayer(QxDxfReadState& state, std::string_view value, QxGroupNode*& group,
                   QxMaterial** material);
