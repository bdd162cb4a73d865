#pragma once
// The colour and material swatch of the property forms: the colour, the
// material and the flag that says the selected figures' materials differ,
// which the "変更..." and "材質..." buttons change together.

#include <cstdint>

class QxDocumentServices;
class QxMaterial;
class QxMaterialByColor;
class QxMaterialChooser;

// "変更...": the chosen colour (top byte cleared); the material becomes the
// document's material of that colour (none without the look-up).
void takeSwatchColour(std::uint32_t chosen, QxMaterialByColor* colours, std::uint32_t& colour,
                      QxMaterial*& material, bool& differs);

// "材質..." is usable only once a chooser and a non-empty material list exist.
bool canChooseSwatchMaterial(const QxMaterialChooser* chooser, QxDocumentServices* document);

// The material's position in the document's list; -1 while the materials
// differ, without a material or document, or when it is not listed.
int swatchMaterialPosition(QxDocumentServices* document, const QxMaterial* material, bool differs);

// "材質...": opens the chooser on the material's position; on confirm of a
// listed material the material and its colour are taken and the materials
// no longer differ. False (nothing changed) when the button is not usable,
// the chooser is cancelled or the choice is not a listed material.
bool chooseSwatchMaterial(QxMaterialChooser* chooser, QxDocumentServices* document,
                          std::uint32_t& colour, QxMaterial*& material, bool& differs);
