#pragma once
// The polyline part of the change-figure-attributes command: the polyline
// attributes dialog ("ポリラインの属性") is filled from the selected polylines
// and, on OK, the values the dialog did not leave unchanged are applied to
// every polyline with undo. The dialog itself lives with the UI and is reached
// through QxPolylineAttributeDialog.

#include <cstdint>
#include <string>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxMaterial;
class QxPolylineFigure;

// The dialog's values, preloaded from the first polyline. Each value has an
// unchanged flag, set at first where the polylines disagree; the dialog clears
// it when the user touches the control. An unchanged value is not applied.
struct QxPolylineAttributeValues {
    // The material's diffuse colour, for the swatch.
    std::uint32_t color = 0;
    QxMaterial* material = nullptr;
    bool materialUnchanged = false;
    // Check state of "頂点を描画": 0 off, 1 on, 2 undetermined.
    int drawVertices = 1;
    bool drawVerticesUnchanged = false;
    // "レンダリング時の半径：".
    float radius = 0.0f;
    bool radiusUnchanged = false;
    // The read-only "その他：" text.
    std::u16string information;
};

// Dialog 187. run shows it modally on the values; true on OK (values hold the
// result), false on cancel.
class QxPolylineAttributeDialog {
public:
    virtual ~QxPolylineAttributeDialog() = default;
    virtual bool run(QxPolylineAttributeValues& values) = 0;
};

// Sum over all segments of all polylines of |end - start|.
double getPolylinesTotalLength(const std::vector<QxPolylineFigure*>& figures);

// The "その他：" text, CR LF between lines. One polyline: "頂点数:", "線分数：",
// "長さ：" and "閉じています。" or "開いています。"; several: the count with
// "本のポリライン", "総頂点数：", "総線分数：" and "総延長：".
std::u16string makePolylineInformationText(const std::vector<QxPolylineFigure*>& figures);

// The dialog's starting values for the figures (at least one).
QxPolylineAttributeValues
makePolylineAttributeValues(const std::vector<QxPolylineFigure*>& figures);

// Shows the dialog for the figures. Cancel (or no figure) changes nothing and
// returns false. OK: under the view manager's drawing lock, each polyline in
// order gets a QxPolylineAttributeUndoRecord (appended to record), then the
// material, the vertex drawing (check state 1) and the radius the dialog did
// not mark unchanged are applied; true.
bool editPolylineAttributes(const std::vector<QxPolylineFigure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices* document,
                            QxPolylineAttributeDialog& dialog);
// The dialog the program installs at start-up (null: none, and the routine
// below changes nothing and returns false).
void setPolylineAttributeDialog(QxPolylineAttributeDialog* dialog);
QxPolylineAttributeDialog* getPolylineAttributeDialog();
bool editPolylineAttributes(const std::vector<QxPolylineFigure*>& figures,
                            QxCompoundUndoRecord& record, QxDocumentServices* document);
