#pragma once
// The text attribute dialog ("文字列の属性") without its controls: the values
// it shows for the selected text figures (the first figure's, or the middle
// of the range for numbers), which of them differ (shown empty and applied
// only once edited), the "自動計算" rule and the OK check.

#include "figures/core/QxDocumentLookups.h"
#include "figures/basic/QxFontRecord.h"
#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QxDocumentServices;
class QxMaterial;
class QxMaterialChooser;
class QxTextFigure;

class QxTextFigurePropertyForm {
public:
    static constexpr double agreement = 5e-05;
    static constexpr double minimumSize = 0.000001;
    static constexpr std::uint32_t white = 0x00FFFFFFu;
    static constexpr double degreesToRadians = 0.0174532925199433;

    // The numeric edits.
    enum Field { OriginX, OriginY, OriginZ, AngleX, AngleY, AngleZ, Width, Height, FieldCount };

    // At least one figure; none of the services is owned and each may be null.
    explicit QxTextFigurePropertyForm(const std::vector<QxTextFigure*>& figures,
                                      const QxUserCoordinates* ucs = nullptr,
                                      QxDocumentServices* document = nullptr,
                                      QxMaterialByColor* colours = nullptr,
                                      QxMaterialChooser* chooser = nullptr);

    double getValue(Field f) const { return values[f]; }
    bool isDiffering(Field f) const { return differs[f]; }
    // The edit's text: empty while the value differs (six significant digits).
    std::string getValueText(Field f) const;
    // Reads an edit on OK (only while the value does not differ); false for
    // text that is not a C-locale real.
    bool readValue(Field f, std::string_view text);

    // ---- user actions ------------------------------------------------------
    // Typing in an edit or choosing in a list settles the differs flag.
    void editValue(Field f) { differs[f] = false; }
    void editText(const std::u16string& newText);
    void selectHorizontalAlign(int index);
    void selectVerticalAlign(int index);
    // "自動計算": at least one of the two stays ticked, the other box is set
    // again when both end up clear.
    void clickAutoWidth(bool checked);
    void clickAutoHeight(bool checked);
    bool isWidthEditEnabled() const { return !autoWidth; }
    bool isHeightEditEnabled() const { return !autoHeight; }
    // "変更...": the material becomes the document's material of that colour.
    void chooseColour(std::uint32_t chosen);
    bool canChooseMaterial() const;
    // "材質...": false when cancelled or not usable.
    bool chooseMaterial();
    // "フォント...".
    void chooseFont(const QxFontRecord& chosen);
    // While the material differs the swatch shows "?".
    bool showsUnknownMaterial() const { return materialDiffers; }

    // The OK rule: false with the message when the width or height is below
    // minimumSize.
    bool checkOk(std::u16string& message) const;

    // The text as the figures take it: lines separated by CR LF.
    std::u16string text;
    QxFontRecord font;
    double values[FieldCount] = {};
    bool differs[FieldCount] = {};
    int horizontalAlign = 0;
    int verticalAlign = 0;
    std::uint32_t colour = white;
    QxMaterial* material = nullptr;
    bool autoWidth = true;
    bool autoHeight = true;
    bool materialDiffers = false;
    bool fontDiffers = false;
    bool textDiffers = false;
    bool horizontalAlignDiffers = false;
    bool verticalAlignDiffers = false;

private:
    QxDocumentServices* document_;
    QxMaterialByColor* colours_;
    QxMaterialChooser* chooser_;
};

// The text dialog as the attribute command runs it; the application installs
// the Qt dialog, tests a scripted stand-in.
class QxTextFigurePropertyDialog {
public:
    virtual ~QxTextFigurePropertyDialog() = default;
    // Shows the form; true on OK with the form holding the values.
    virtual bool run(QxTextFigurePropertyForm& form) = 0;
};

// The dialog the program installs at start-up (null: none).
void setTextFigurePropertyDialog(QxTextFigurePropertyDialog* dialog);
QxTextFigurePropertyDialog* getTextFigurePropertyDialog();
