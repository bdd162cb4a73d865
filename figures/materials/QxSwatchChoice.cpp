/*
 * Keeps a swatch's colour, material and differs flag in step when either a colour or a material is
 * chosen. A colour choice looks up the matching material; a material choice goes through the
 * chooser by list position and takes the colour from the material.
 */
#include "figures/materials/QxSwatchChoice.h"

#include "figures/core/QxDocumentLookups.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"

#include <algorithm>
#include <cstddef>

void takeSwatchColour(std::uint32_t chosen, QxMaterialByColor* colours, std::uint32_t& colour,
                      QxMaterial*& material, bool& differs) {
    // Masked before the lookup, so 0xFF336699 is stored and searched for as 0x00336699.
    colour = chosen & 0x00FFFFFFu;
    differs = false;
    material = colours != nullptr ? colours->getMaterialByColor(colour) : nullptr;
}

bool canChooseSwatchMaterial(const QxMaterialChooser* chooser, QxDocumentServices* document) {
    return chooser != nullptr && document != nullptr && !document->getMaterialList().empty();
}

int swatchMaterialPosition(QxDocumentServices* document, const QxMaterial* material, bool differs) {
    // The null test matters because the list may hold null entries, which a null material would
    // otherwise match.
    if (differs || material == nullptr || document == nullptr)
        return -1;
    const auto& list = document->getMaterialList();
    const auto it = std::find(list.begin(), list.end(), material);
    return it != list.end() ? static_cast<int>(it - list.begin()) : -1;
}

bool chooseSwatchMaterial(QxMaterialChooser* chooser, QxDocumentServices* document,
                          std::uint32_t& colour, QxMaterial*& material, bool& differs) {
    if (!canChooseSwatchMaterial(chooser, document))
        return false;
    // Starts out invalid, so a chooser that confirms without setting a position is refused below.
    int chosen = -1;
    if (!chooser->chooseMaterial(swatchMaterialPosition(document, material, differs), chosen))
        return false;
    // Fetched after the chooser returns, so the position is checked against the list as it is now:
    // with three materials, 0 to 2 pass and 3 is refused.
    const auto& list = document->getMaterialList();
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= list.size() ||
        list[static_cast<std::size_t>(chosen)] == nullptr)
        return false;
    material = list[static_cast<std::size_t>(chosen)];
    differs = false;
    colour = material->getDiffuse();
    return true;
}
