/*
 * Turns LAYER table entries, and the layer names entities carry, into the read's shared layer map.
 * Whichever function meets a name first fixes its entry, so a layer used before its table entry
 * keeps the default material and stays visible and unlocked.
 */
#include "exchange/dxf/QxDxfLayers.h"

#include "exchange/dxf/QxDxfColors.h"
#include "exchange/dxf/QxDxfReadState.h"

bool readDxfLayer(QxDxfReadState& state) {
    std::u16string name;
    QxMaterial* material = state.defaultMaterial();
    bool visible = true;
    bool locked = false;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended)) {
        switch (pair.code) {
        case 2: name = decodeDxfName(pair.value); break;
        case 62: {
            const int colour = parseDxfInt(pair.value);
            material = getDxfColorMaterial(colour, state);
            if (colour < 0)
                visible = false;
            break;
        }
        // A value of 68 (64 + 4) locks the layer; 64 alone does not.
        case 70: locked = (parseDxfInt(pair.value) & 7) != 0; break;
        default: break;
        }
    }
    // An entry cut off by the end of the file is dropped, even when its name was already read.
    if (ended)
        return true;
    if (state.layers.count(name) == 0) {
        QxGroupNode* group = state.makeLayerGroup(name, locked);
        state.layers.emplace(name, DxfLayerEntry{group, material, visible});
    }
    return false;
}

void applyDxfLayer(QxDxfReadState& state, std::string_view value, QxGroupNode*& group,
                   QxMaterial** material) {
    // Leaves the group and material the caller passed in as they are.
    if (value == "0")
        return;
    const std::u16string name = decodeDxfName(value);
    if (const auto found = state.layers.find(name); found != state.layers.end()) {
        group = found->second.group;
        if (material != nullptr)
            *material = found->second.material;
        return;
    }
    QxGroupNode* made = state.makeLayerGroup(name, false);
    state.layers.emplace(name, DxfLayerEntry{made, state.defaultMaterial(), true});
    group = made;
}
