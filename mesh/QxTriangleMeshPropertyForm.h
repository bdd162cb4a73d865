#pragma once
// The values and control rules of the triangle-mesh properties dialog
// ("三角形メッシュの属性"), free of any UI toolkit: the dialog binds its
// controls to this form and forwards every user action to it.
//
// A setting on which the selected meshes disagree is "mixed": its control
// shows nothing, it is not read back and not applied, until the user touches
// the control.

#include "figures/core/QxDocumentLookups.h"
#include "figures/trimesh/QxTriangleMeshAttributes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QxDocumentServices;
class QxMaterial;
class QxMaterialChooser;

// The swatch, colour and material part shared by the mesh and triangle
// property forms. Colours are packed 0x00BBGGRR.
class QxMaterialSwatchForm {
public:
    static constexpr std::uint32_t white = 0x00FFFFFFu;

    // The swatch starts white without a material; setMaterial fills it from
    // the first figure.
    QxMaterialSwatchForm(QxDocumentServices* document, QxMaterialByColor* colours,
                         QxMaterialChooser* chooser);

    // The first figure's material (and its colour; white for none).
    void setMaterial(QxMaterial* m, bool mixed);

    // "変更...": the colour dialog's choice; the material becomes the
    // document's material of that colour for every figure.
    void chooseColour(std::uint32_t chosen);
    // "材質..." is usable only once a chooser and the document's material list exist.
    bool canChooseMaterial() const;
    // Opens the chooser on the current material's position (none while mixed);
    // on confirm the material and its colour are taken. False when cancelled
    // or unusable.
    bool chooseMaterial();
    // The material's position in the document's list; -1 while mixed or absent.
    int getMaterialPosition() const;
    // While mixed the swatch shows "?" instead of its colour.
    bool showsUnknownMaterial() const { return materialMixed; }

    std::uint32_t colour = white;
    QxMaterial* material = nullptr;
    bool materialMixed = false;

private:
    QxDocumentServices* document_;
    QxMaterialByColor* colours_;
    QxMaterialChooser* chooser_;
};

class QxTriangleMeshPropertyForm : public QxMaterialSwatchForm {
public:
    static constexpr double maximumSmoothingAngle = 180.0;

    // The values as the attribute command made them (first figure's settings,
    // the mixed flags, the information text).
    explicit QxTriangleMeshPropertyForm(const QxTriangleMeshAttributeValues& values,
                                        QxDocumentServices* document = nullptr,
                                        QxMaterialByColor* colours = nullptr,
                                        QxMaterialChooser* chooser = nullptr);

    // ---- user actions ------------------------------------------------------
    // "滑らかに描画": settles a mixed flag; the angle and
    // "レンダリング時に滑らかに自動分割" follow the check.
    void clickSmoothShading(bool checked);
    // Typing in the angle box (the value itself is read on OK).
    void editSmoothingAngle();
    void selectDrawType(int index);
    // "レンダリング時に滑らかに自動分割": "内側に丸めるように分割" follows it.
    void clickAutoDivision(bool checked);
    void clickRoundInward(bool checked);

    // Reads the angle text on OK (only while not mixed): a number in
    // 0 .. 180 written in the C locale. False leaves the angle unchanged.
    bool readSmoothingAngle(std::string_view text);
    // The text shown in the angle box: empty while mixed.
    std::string getSmoothingAngleText() const;

    // The check-box label is drawn grey while its value is mixed.
    bool isSmoothShadingGrey() const { return smoothShadingMixed; }

    // The confirmed values back into the command's record.
    void writeTo(QxTriangleMeshAttributeValues& values) const;

    bool smoothShading = true;
    std::int32_t drawType = 0;
    float smoothingAngle = 60.0f;
    bool autoDivisionForRendering = false;
    bool roundInward = false;
    std::u16string infoText;
    bool smoothShadingMixed = false;
    bool smoothingAngleMixed = false;
    bool drawTypeMixed = false;
    bool autoDivisionMixed = false;
    bool roundInwardMixed = false;

    bool angleEnabled = true;
    bool autoDivisionEnabled = true;
    bool roundInwardEnabled = true;
};

// Parses a whole C-locale real (surrounding blanks allowed); false otherwise.
bool parseFormReal(std::string_view text, double& value);
// The shortest C-locale text of a float.
std::string formatFormReal(double value);
