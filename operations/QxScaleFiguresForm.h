#pragma once
// The state of the scale operation ("図形の拡大/縮小", dialog 164) without
// its controls: per-axis factors about a centre, or a stretch along a typed
// or dragged vector ("方向と大きさで拡大"), both in the current user
// coordinate system. Every change first restores the figures from the
// records of the last application (QxPendingUndoRecords) and then applies
// the whole transform again, so the figures never drift; when the operation
// ends, the last application's records become one history step
// "図形の拡大／縮小".
//
// The dialog writes the fields it shows into the form before it calls an
// action and shows them again afterwards (showValues).

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"
#include "interaction/QxFormCoordinates.h" // QxOptionWindowPlace
#include "operations/QxPendingUndoRecords.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxControlPoint;
class QxModelFigure;
class QxMoveControlPointsUndoRecord;
class QxViewManagerServices;

// The history name of a scale.
inline constexpr const char16_t* scaleFiguresUndoName = u"図形の拡大／縮小";

class QxScaleFiguresForm {
public:
    static constexpr int dialogId = 164;
    static constexpr int factorIds[3] = {1020, 1022, 1024};
    static constexpr int centreIds[3] = {1234, 1235, 1236};
    static constexpr int applyId = 1078;
    static constexpr int neutralId = 1621;
    static constexpr int sameRatioId = 1538;
    static constexpr int specifyCentreId = 1110;
    static constexpr int figuresCentreId = 1486;
    static constexpr int directionalId = 2286;
    static constexpr int collapseId = 1061;

    // Factors (and vector components) closer than this count as equal; a
    // factor smaller than this in magnitude is used as ±this.
    static constexpr double tolerance = 5e-05;

    // Kept for the program's run, not in the settings file.
    struct Kept {
        bool sameRatio = false;
        bool directional = false;
        bool compact = true;
    };
    static Kept& kept();

    QxScaleFiguresForm(CMy3DViewDoc& document, QxViewManagerServices& views);
    // Records still held are dropped (the figures keep their shape); stores
    // the kept choices.
    ~QxScaleFiguresForm();
    QxScaleFiguresForm(const QxScaleFiguresForm&) = delete;
    QxScaleFiguresForm& operator=(const QxScaleFiguresForm&) = delete;

    // The figures (indices into the document's figure list): part lists for
    // figures with parts, the box, the centre.
    void setFigures(const std::vector<int>& indices);

    // Restores the figures, then scales them by the factors about the centre
    // (factors below `tolerance` in magnitude used as ±tolerance). Not from
    // "適用": the factors also become the last applied step.
    void scaleAxes(double sx, double sy, double sz, bool fromDialog);
    // Restores the figures, then stretches them along v by 1 + |v| / D about
    // the centre (D half the box diagonal); a v of all-small components
    // leaves them as they were.
    void stretch(const Qx3DPoint& v, bool fromDialog);

    // "適用": the typed values, or, when unchanged since the last "適用",
    // the last step once more.
    void apply();
    // "1" / "0" and the right button: back to the neutral values.
    void resetToNeutral();
    // "同じ拡大率" (per-axis mode only).
    void setSameRatio(bool on);
    // "方向と大きさで拡大".
    void setDirectional(bool on);
    // "指定".
    void setSpecifyCentre(bool on);
    // "図形中心".
    void centreToFigures();
    // A centre picked in a view (user coordinates).
    void setCentre(const Qx3DPoint& ucsPoint);
    // One drag step: the movement (user coordinates) since the press, from
    // the applied values at the press.
    void dragTo(const Qx3DPoint& ucsMovement, const double startScale[3]);

    // Every figure's change bracket (a drag).
    void beginFiguresChange();
    void endFiguresChange();

    // The end of the operation: typed but unapplied values are applied; a
    // neutral end records nothing, any other pushes one history step.
    void commit();

    // Where the manipulator stands (user coordinates): the centre, or the
    // tip of the vector in directional mode.
    Qx3DPoint manipulatorOrigin() const;
    // The direction arrow (world), directional mode.
    Qx3DPoint arrowStart() const;
    Qx3DPoint arrowEnd() const;
    bool isNeutral(const double values[3]) const;
    std::u16string helpText() const;
    double neutralValue() const { return directional ? 0.0 : 1.0; }

    // ---- Fields the dialog shows ----
    float factors[3] = {1, 1, 1};
    float centre[3] = {0, 0, 0};
    bool sameRatio = false;
    bool specifyCentre = false;
    bool directional = false;
    bool compact = true;

    // ---- State ----
    Qx3DPoint centrePoint{0, 0, 0};
    Qx3DPoint figuresCentre{0, 0, 0};
    double appliedScale[3] = {1, 1, 1};
    double boxMax[3] = {0, 0, 0};
    double boxMin[3] = {0, 0, 0};
    double halfDiagonal = 1e-05;
    double lastApply[3] = {1, 1, 1};
    double applyStep[3] = {1, 1, 1};
    std::vector<int> figureIndices;
    // Null for a figure transformed as a whole.
    std::vector<std::unique_ptr<std::vector<std::unique_ptr<QxControlPoint>>>> partLists;
    QxPendingUndoRecords records;

    // ---- Hooks of the operation and the dialog ----
    QxOptionWindowPlace windowPlace;
    std::function<void()> showValues;
    std::function<void()> updateManipulator;
    std::function<void()> helpChanged;
    std::function<void()> modeChanged;
    std::function<void()> endOperation;

    // OK / Enter / "閉じる".
    void close() {
        if (endOperation)
            endOperation();
    }

private:
    // Back to where the operation found the figures: the last
    // application's records are undone.
    void restoreFigures();
    void applyMatrix(const Qx3DTMatrix& ucsTransform);
    // The part lists' record, built once: every application undoes it and
    // writes its offsets again in place, so a drag step allocates nothing
    // for the points.
    void buildPointRecord();
    void setNeutral(double values[3]) const;
    void show() {
        if (showValues)
            showValues();
    }
    void recomputeHalfDiagonal(bool includeCentre);

    CMy3DViewDoc& document_;
    QxViewManagerServices& views_;
    std::unique_ptr<QxMoveControlPointsUndoRecord> pointRecord_;
    bool pointsApplied_ = false;
};
