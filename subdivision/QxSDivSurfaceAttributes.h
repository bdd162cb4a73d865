#pragma once
// The attribute command of subdivision surfaces ("細分割曲面の属性"): the
// values the dialog shows and returns, the dialog interface the UI implements,
// the read-only information text, and the drawType table of the three display
// check boxes. QxSDivSurfaceFigure::editAttributes runs the command.

#include <string>
#include <vector>

class QxMaterial;
class QxSDivSurfaceFigure;

// Which values differ between the figures: exact comparison for the
// material, the display boxes (together), smoothing, level, mirror and
// rim; a spread above 5e-05 for each mirror coordinate.
struct QxSDivSurfaceMixedFlags {
    bool material = false;
    bool display = false;
    bool smooth = false;
    bool level = false;
    bool mirror = false;
    bool connectRim = false;
    bool mirrorPoint[3] = {false, false, false};
    bool mirrorDirection[3] = {false, false, false};
};

// The dialog's values, filled from the first figure with every changed marker
// cleared. The dialog sets a field's marker when the user changes the field;
// only marked fields are applied, to every figure.
struct QxSDivSurfaceAttributeValues {
    QxMaterial* material = nullptr;
    bool materialChanged = false;
    // "制御多角形", "ワイヤーフレーム", "表面": one marker for the three boxes.
    bool showControlPolygon = true;
    bool showWireframe = false;
    bool showSurface = true;
    bool displayChanged = false;
    bool smoothDrawing = true; // "滑らかに描画"
    bool smoothChanged = false;
    int level = 2; // "描画の細かさ：", clamped to 0 .. 8 when applied
    bool levelChanged = false;
    bool mirror = false; // "反転形状も作成"
    bool mirrorChanged = false;
    bool connectRim = true; // "縁をつなぐ面作成"
    bool connectRimChanged = false;
    float mirrorPoint[3] = {0.0f, 0.0f, 0.0f}; // "基準点" X, Y, Z
    bool mirrorPointChanged[3] = {false, false, false};
    float mirrorDirection[3] = {1.0f, 0.0f, 0.0f}; // "反転方向" X, Y, Z
    bool mirrorDirectionChanged[3] = {false, false, false};
    // The read-only "その他：" text.
    std::u16string information;
    // Filled with the values: which of them differ between the figures.
    QxSDivSurfaceMixedFlags mixed;
};

// Dialog 402. run shows it modally on the values; true on OK (values hold the
// result and the changed markers), false on Cancel.
class QxSDivSurfaceAttributeDialog {
public:
    virtual ~QxSDivSurfaceAttributeDialog() = default;
    virtual bool run(QxSDivSurfaceAttributeValues& values) = 0;
};

// The dialog the program installs at start-up (null: none).
void setSDivSurfaceAttributeDialog(QxSDivSurfaceAttributeDialog* dialog);
QxSDivSurfaceAttributeDialog* getSDivSurfaceAttributeDialog();

// drawType (0 .. 6) from the three display boxes; 0 when all are cleared.
int sdivDrawTypeFromDisplay(bool controlPolygon, bool wireframe, bool surface);
// The three display boxes of a drawType (values outside 0 .. 6 read as 0).
void sdivDisplayFromDrawType(int drawType, bool& controlPolygon, bool& wireframe, bool& surface);

// The dialog's starting values (from the first figure) with the information text.
QxSDivSurfaceAttributeValues
makeSDivSurfaceAttributeValues(const std::vector<QxSDivSurfaceFigure*>& figures);

// Lines ending in CR LF: vertex, face and subdivided face counts of one figure,
// or the figure count and the totals of several; then, per texture kind that
// some cache face maps, an empty line, the kind's label and the sorted names.
// A figure without its subdivided surface yet makes it first.
std::u16string makeSDivSurfaceInformation(const std::vector<QxSDivSurfaceFigure*>& figures);
