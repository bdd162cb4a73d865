#pragma once
// The attribute command of triangle meshes: it fills the attribute dialog
// ("三角形メッシュの属性") from the selected meshes and, on OK, applies the
// values the user did not leave undetermined to every mesh with undo. The
// dialog itself lives with the UI and is reached through
// QxTriangleMeshAttributeDialog.

#include <cstdint>
#include <string>
#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;
class QxMaterial;
class QxTriangleMeshFigure;

// The dialog's values. Each value has an undetermined flag, set where the
// meshes disagree; the dialog clears it when the user touches the control.
// An undetermined value is not applied.
struct QxTriangleMeshAttributeValues {
    QxMaterial* material = nullptr;
    // The material's diffuse colour, for the swatch.
    std::uint32_t materialColor = 0;
    bool materialUndetermined = false;
    bool smoothShading = true;
    bool smoothShadingUndetermined = false;
    float smoothingAngle = 60.0f;
    bool smoothingAngleUndetermined = false;
    std::int32_t drawType = 0; // "標準", "ワイヤーフレーム", "枠描画", "表面と辺"
    bool drawTypeUndetermined = false;
    bool autoDivisionForRendering = false;
    bool autoDivisionForRenderingUndetermined = false;
    bool roundInward = false;
    bool roundInwardUndetermined = false;
    // The read-only "その他：" text.
    std::u16string information;
};

// Dialog 175. run shows it modally on the values and lets the user change
// them; true on OK (values hold the result), false on cancel.
class QxTriangleMeshAttributeDialog {
public:
    virtual ~QxTriangleMeshAttributeDialog() = default;
    virtual bool run(QxTriangleMeshAttributeValues& values) = 0;
};

// Angles whose extremes differ by no more than this count as agreeing.
inline constexpr double smoothingAngleAgreement = 5e-05;

// The dialog's starting values: the first figure's attributes, an undetermined
// flag for each value on which the figures disagree, and the information text.
QxTriangleMeshAttributeValues
makeTriangleMeshAttributeValues(const std::vector<QxTriangleMeshFigure*>& figures);

// Shows the dialog for the figures (at least one, the caller's order). On OK,
// under the document's drawing lock, each figure gets an edit record holding
// an attribute record, the determined values are written (material, drawType,
// smoothShading, smoothingAngle, then with smooth shading on the normals are
// recomputed, then autoDivisionForRendering and roundInward), and the edit
// record is appended to parent; true. Cancel changes nothing and adds nothing;
// false.
bool editAttributes(QxCompoundUndoRecord& parent, const std::vector<QxTriangleMeshFigure*>& figures,
                    QxDocumentServices* document, QxTriangleMeshAttributeDialog& dialog);
// The dialog the program installs at start-up (null: none, and the routine
// below changes nothing and returns false).
void setTriangleMeshAttributeDialog(QxTriangleMeshAttributeDialog* dialog);
QxTriangleMeshAttributeDialog* getTriangleMeshAttributeDialog();
bool editAttributes(QxCompoundUndoRecord& parent, const std::vector<QxTriangleMeshFigure*>& figures,
                    QxDocumentServices* document);
