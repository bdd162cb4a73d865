#pragma once
// The height-map attribute dialog ("高さマップの属性") without its controls:
// the values it shows (those of the first figure), which of them differ among
// the selected height maps, its OK rule, and how a confirmed form is applied
// to each figure. A value that differs is shown empty and is applied only
// once the user edits it.

#include "figures/core/QxDocumentLookups.h"
#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <string>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxHeightFieldFigure;
class QxMaterial;
class QxMaterialChooser;

class QxHeightFieldPropertyForm {
public:
    // Values closer than this count as equal among the figures.
    static constexpr double tolerance = 5e-05;
    // OK refuses smaller extents.
    static constexpr double minimumExtent = 0.000001;
    static constexpr std::uint32_t white = 0x00FFFFFFu;

    // The services of "変更..." and "材質..." (each may be null: the button
    // then does nothing, and "材質..." is not offered).
    void setServices(QxDocumentServices* document, QxMaterialByColor* colours,
                     QxMaterialChooser* chooser);

    // The first figure's values (at least one figure) and the differs flags
    // over all of them, positions and angles in user coordinates.
    void fill(const std::vector<QxHeightFieldFigure*>& figures, const QxUserCoordinates& ucs,
              const QxUserCoordinates& ucsAngles);

    // ---- user actions ------------------------------------------------------
    // Typing into a numeric edit settles its differs flag.
    void editOrigin(int axis) { originDiffers[axis] = false; }
    void editAngle(int axis) { angleDiffers[axis] = false; }
    void editExtent(int axis) { extentDiffers[axis] = false; }
    // A click on a check box settles its differs flag and takes its state.
    void clickSmooth(bool checked);
    void clickDrawFaces(bool checked);
    // "変更...": the colour chosen; the material becomes the document's
    // material of that colour.
    void chooseColour(std::uint32_t chosen);
    bool canChooseMaterial() const;
    // "材質...": opens the chooser on the current material (none while it
    // differs); on confirm the material and its colour are taken.
    bool chooseMaterial();
    // The swatch shows the unknown material while the materials differ.
    bool showsUnknownMaterial() const { return materialDiffers; }
    int getMaterialPosition() const;

    // The OK rule: empty to accept, otherwise the message to show with the
    // dialog left open. A flat map shows extent Z 0, so OK waits for a
    // positive value, which the flat map then ignores.
    std::u16string accept() const;

    // Applies the determined values to one figure (its placement recomputed).
    // Cell sizes follow the extents only where the grid has two or more
    // samples along that side, and only when both come out positive.
    void applyTo(QxHeightFieldFigure& figure, const QxUserCoordinates& ucs,
                 const QxUserCoordinates& ucsAngles) const;

    std::uint32_t colour = white; // packed RGB, red in the low byte
    QxMaterial* material = nullptr;
    bool smooth = false;
    bool drawFaces = true;
    double origin[3] = {0.0, 0.0, 0.0};   // user coordinates
    float angles[3] = {0.0f, 0.0f, 0.0f}; // degrees, user coordinates
    float extents[3] = {0.0f, 0.0f, 0.0f};
    std::u16string infoText;

    bool materialDiffers = false;
    bool smoothDiffers = false;
    bool drawFacesDiffers = false;
    bool originDiffers[3] = {false, false, false};
    bool angleDiffers[3] = {false, false, false};
    bool extentDiffers[3] = {false, false, false};

private:
    QxDocumentServices* document_ = nullptr;
    QxMaterialByColor* colours_ = nullptr;
    QxMaterialChooser* chooser_ = nullptr;
};

// The attribute dialog as the figures see it: shows the filled form modally
// and returns true on OK, the form then holding the result.
class QxHeightFieldPropertyDialog {
public:
    virtual ~QxHeightFieldPropertyDialog() = default;
    virtual bool run(QxHeightFieldPropertyForm& form, QxDocumentServices& document) = 0;
};

// What QxHeightFieldFigure::editAttributes uses; the application installs
// them (null: no dialog, the identity coordinate system).
void setHeightFieldPropertyDialog(QxHeightFieldPropertyDialog* dialog);
QxHeightFieldPropertyDialog* getHeightFieldPropertyDialog();
void setHeightFieldUserCoordinates(const QxUserCoordinates* ucs,
                                   const QxUserCoordinates* ucsAngles);

// The information text of the selected height maps: the grid counts of one
// map or the number of maps, then the texture names per texture kind. Lines
// end in CR LF.
std::u16string getHeightFieldInformation(const std::vector<QxHeightFieldFigure*>& figures);

// The attribute edit: fills a form, runs the dialog and, on OK, under the
// drawing lock, gives each figure a QxHeightFieldAttributeUndoRecord (with
// heights when the Z extent is determined) in the compound record and
// applies the form. False on cancel (nothing changed or recorded).
bool editHeightFieldAttributes(const std::vector<QxHeightFieldFigure*>& figures,
                               QxCompoundUndoRecord& record, QxDocumentServices& document,
                               QxHeightFieldPropertyDialog& dialog, const QxUserCoordinates& ucs,
                               const QxUserCoordinates& ucsAngles);
