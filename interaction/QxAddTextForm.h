#pragma once
// The option window "文字列の追加" of the text operation, without its
// controls: the text, font, height, origin, tilt and alignment of the text
// being placed, and the current text: the document's last figure, which
// clicks move and every change restyles until "追加して次へ" fixes it. The
// window writes edits into the fields as they are made and calls
// fieldsChanged when a field loses the focus or a combo changes.
//
// While the form lives, the document's undo floor holds at the history
// position of its start, so undo reaches only the texts of this run.

#include "figures/basic/QxFontRecord.h"
#include "geometry/Qx3DPoint.h"

#include <cstdint>
#include <functional>
#include <string>

class CMy3DViewDoc;
class QxMaterial;
class QxOptionWindow;

class QxAddTextForm {
public:
    enum Control : int {
        idClose = 2,
        idChangeColour = 1031,
        idAddAndNext = 1033,
        idSwatch = 1034,
        idMaterial = 1036,
        idCollapse = 1061,
        idCompactFrame = 1063,
        idFullFrame = 1065,
        idHeight = 1121,
        idTiltX = 1181,
        idTiltY = 1183,
        idTiltZ = 1184,
        idText = 1307,
        idFont = 1308,
        idOriginX = 1740,
        idOriginY = 1741,
        idOriginZ = 1742,
        idVerticalAlign = 2150,
        idHorizontalAlign = 2151,
        idTiltAlongNormal = 2155,
    };

    // Starts from the remembered text, font, alignments and tilt choice and
    // sets the undo floor.
    explicit QxAddTextForm(CMy3DViewDoc& document);
    // Remembers them for the next run and releases the undo floor.
    ~QxAddTextForm();
    QxAddTextForm(const QxAddTextForm&) = delete;
    QxAddTextForm& operator=(const QxAddTextForm&) = delete;

    // Opening with the 3D cursor shown: the text fills the cursor's front
    // face. Centre and angles (degrees) in the current user coordinates.
    void startAtCursor(const double centre[3], const double anglesDegrees[3],
                       const double sizes[3]);

    // A click at the world point with the surface normal there, in a view of
    // the kind (0..6): the origin moves there, the tilt follows the normal or
    // the view, and the current text follows (a new one when there is none).
    void placeAt(const Qx3DPoint& point, const Qx3DPoint& normalAtPoint, int viewType);
    // "追加して次へ": creates the text at the typed values, or fixes the
    // current one so that the next click creates another.
    void addAndNext();
    bool canAddAndNext() const { return !text.empty(); }
    // A field lost the focus or an alignment changed: the current text
    // follows.
    void fieldsChanged();
    // "フォント...", "材質..." and "変更...": the current text follows.
    void setFont(const QxFontRecord& chosen);
    void setMaterial(QxMaterial* chosen);
    void setColour(std::uint32_t colour);
    void recheckMaterial();
    // After undo or redo: a current text exists while texts of this run do.
    void afterUndoOrRedo();
    // "閉じる" (the window's OK and Cancel): the operation ends (the form is
    // gone afterwards).
    void close();

    // Appends a new, empty text figure (nothing for an empty text) as one
    // "図形の追加" step and makes it current.
    void createText();
    // Writes the fields into the current text; nothing when the document's
    // last figure is not a text.
    void updateCurrentText();

    // The default font: the default text font with a cell height of ten UI
    // text heights.
    static QxFontRecord initialFont();
    static void resetRemembered();

    // ---- Fields ----
    QxMaterial* material = nullptr;
    bool collapsed = true;
    bool noCurrentText = true;
    int figureCountAtStart = 0;
    QxFontRecord font;
    std::u16string text;
    float height = 10;
    float origin[3] = {0, 0, 0}; // current user coordinates
    float tilt[3] = {0, 0, 0};   // degrees, current user coordinates
    int horizontalAlign = 0;     // "左", "中心", "右"
    int verticalAlign = 0;       // "下", "中心", "上"
    bool tiltAlongNormal = true;

    // The open window (null headless).
    QxOptionWindow* window = nullptr;
    std::function<void()> endOperation;
    void showValues();

private:
    CMy3DViewDoc& document_;
};
