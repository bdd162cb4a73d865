#pragma once
// What the curve attribute dialog ("曲線の属性") shows and returns, and the
// dialog as QxNurbsCurveFigure::editAttributes sees it. A mixed flag is set
// when the curves disagree on that value; a value whose flag is still set at
// OK is not applied (the dialog clears a flag when the user touches the
// control).

#include <cstdint>
#include <string>
#include <vector>

class QxMaterial;
class QxNurbsCurveFigure;

struct QxNurbsCurveAttributeValues {
    // The material and its diffuse colour for the swatch.
    QxMaterial* material = nullptr;
    std::uint32_t colour = 0;
    bool materialMixed = false;
    // "制御多角形" and "曲線" (0/1), mixed together.
    int showControlPolygon = 0;
    int showCurve = 1;
    bool displayMixed = false;
    // "閉じた曲線" (0/1).
    int closed = 0;
    bool closedMixed = false;
    // "描画の細かさ："
    int drawPrecision = 10;
    bool drawPrecisionMixed = false;
    // "次数："
    int degree = 3;
    bool degreeMixed = false;
    // "レンダリング時の半径："
    float radius = 0.0f;
    bool radiusMixed = false;
    // "その他：" (read only), lines separated by CR LF.
    std::u16string information;
    // A curve follows a posed joint: the degree cannot be edited.
    bool posedJoint = false;
};

class QxNurbsCurveAttributeDialog {
public:
    virtual ~QxNurbsCurveAttributeDialog() = default;
    // True on OK with the values edited; false on cancel.
    virtual bool run(QxNurbsCurveAttributeValues& values) = 0;
};

// The application installs the dialog (null: editing cancels).
void setNurbsCurveAttributeDialog(QxNurbsCurveAttributeDialog* dialog);
QxNurbsCurveAttributeDialog* getNurbsCurveAttributeDialog();

// The values the dialog starts with: those of the first curve, each mixed flag
// set when another curve differs, and the information text.
QxNurbsCurveAttributeValues
getNurbsCurveAttributeValues(const std::vector<QxNurbsCurveFigure*>& curves);
// One curve: "閉じた曲線" or "開いた曲線", "次数:<p>", "制御点数：<n>";
// several: "<count>本の曲線" and CR LF. Lines are separated by CR LF.
std::u16string getNurbsCurveInformationText(const std::vector<QxNurbsCurveFigure*>& curves);

// The geometry change of the dialog for one curve: to `degree` (limited to
// n - 1 where the curve is rebuilt) and the closed state, keeping the shape
// where the change allows it. False when nothing had to change.
bool changeNurbsCurveDegreeAndClosure(QxNurbsCurveFigure& curve, int degree, bool closed);
