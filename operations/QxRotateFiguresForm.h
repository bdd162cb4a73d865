#pragma once
// The form of "図形の回転" (737): the rotation (degrees) and its centre in the
// current user system, "適用" with its repeat step, "0", the centre's "指定"
// and "図形中心", and the ">>" size, which is kept for the program's run. It
// owns the rotation the figures carry now, turns them live and, when the
// operation ends, builds the one history entry "図形の回転".
//
// The figures always carry the applied rotation about the applied centre.

#include "operations/QxRigidMotionForm.h"

#include <string>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

class QxRotateFiguresForm final : public QxRigidMotionForm {
public:
    static constexpr int rotationIds[3] = {1075, 1077, 1076};
    static constexpr int centreIds[3] = {1080, 1081, 1082};
    static constexpr int zeroId = 1623;
    static constexpr int applyId = 1078;
    static constexpr int figuresCentreId = 1486;
    static constexpr int specifyCentreId = 1110;
    static constexpr int collapseId = 1061;

    QxRotateFiguresForm(CMy3DViewDoc& document, QxViewManagerServices& views);
    // Keeps the ">>" state for the next operation.
    ~QxRotateFiguresForm();

    void setFigures(const std::vector<int>& indices);

    // ---- The dialog's controls (fields read first) ----
    void apply() override;
    void zero();
    void setSpecifyCentre(bool on) override;
    void useFiguresCentre();

    // ---- The operation's mouse ----
    // A drag's angles (radians, user system): applied, and the repeat step.
    void rotateByDrag(const Qx3DPoint& radians) { rotateByDragAngles(radians); }

    // The live turn to `radians` about the centre field (callers bracket it).
    void applyRotation(const Qx3DPoint& radians) { turn(radians, centre); }

    // Values typed but not applied are applied; then, unless the rotation
    // is exactly zero, one entry "図形の回転" goes to the history.
    void commit();

    std::u16string helpText() const;

    // ---- Fields (user system) ----
    Qx3DPoint rotationDegrees{0, 0, 0};
    Qx3DPoint centre{0, 0, 0};

    // The ">>" state the next dialog starts with.
    static bool& keptCompact();

private:
    void liveRotation(const Qx3DPoint& radians) override { applyRotation(radians); }
    void showRotationDegrees(const Qx3DPoint& degrees) override { rotationDegrees = degrees; }
    void setCentreField(const Qx3DPoint& ucs) override { centre = ucs; }
    Qx3DPoint centreField() const override { return centre; }
};
