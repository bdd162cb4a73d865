#pragma once
// The attribute routine of NURBS surfaces ("曲面の属性"): the values the
// dialog shows and returns, the dialog interface the UI implements, and the
// read-only information text about the selection.

#include <cstdint>
#include <string>
#include <vector>

class QxMaterial;
class QxNurbsSurfaceFigure;

// The dialog's values, filled from the first surface. A value whose mixed flag
// is set differs within the selection; it keeps the first surface's value and
// is applied only when the user cleared the flag by touching the control.
struct QxNurbsSurfaceAttributeValues {
    std::uint32_t color = 0; // the material's diffuse colour, for the swatch
    QxMaterial* material = nullptr;
    bool materialMixed = false;      // cleared when the user picks a colour or a material
    bool showWireframe = true;       // "ワイヤーフレーム"
    bool showSurface = true;         // "表面"
    bool showControlPolygon = false; // "制御多角形"
    bool displayMixed = false;       // any of the three differs
    bool closedU = false;            // "閉じる", row "横方向："
    bool closedV = false;            // "閉じる", row "縦方向："
    int degreeU = 3;
    int degreeV = 3;
    int drawPrecision = 12; // "描画の細かさ："
    bool closedUMixed = false;
    bool closedVMixed = false;
    bool degreeUMixed = false;
    bool degreeVMixed = false;
    bool drawPrecisionMixed = false;
    // The selection holds trim curves: the dialog disables the degree edits,
    // their spins and both closed boxes.
    bool trimmed = false;
    // A surface follows a posed joint: the same controls are disabled.
    bool posedJoint = false;
    // The read-only "その他：" text.
    std::u16string information;
};

// Dialog 303. run shows it modally on the values; true on OK (values hold the
// result), false on Cancel.
class QxNurbsSurfaceAttributeDialog {
public:
    virtual ~QxNurbsSurfaceAttributeDialog() = default;
    virtual bool run(QxNurbsSurfaceAttributeValues& values) = 0;
};

// The dialog the program installs at start-up (null: none).
void setNurbsSurfaceAttributeDialog(QxNurbsSurfaceAttributeDialog* dialog);
QxNurbsSurfaceAttributeDialog* getNurbsSurfaceAttributeDialog();

// The dialog's starting values for the selection (at least one surface), with
// the mixed flags, the trimmed flag and the information text.
QxNurbsSurfaceAttributeValues
makeNurbsSurfaceAttributeValues(const std::vector<QxNurbsSurfaceFigure*>& surfaces);

// The information text, lines ending in CR LF: closedness, degrees and counts
// of a single surface or the number of surfaces, the trim-curve count, and the
// texture names per texture slot.
std::u16string makeNurbsSurfaceInformation(const std::vector<QxNurbsSurfaceFigure*>& surfaces);
