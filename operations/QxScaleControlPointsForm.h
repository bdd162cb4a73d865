#pragma once
// The scale tool of the control-point move (dialog 426): the selected points
// scale about a centre, by three factors along the user axes or, with
// "方向と大きさで拡大", along a vector whose length is the move of a point
// at the selection's radius from the centre. The points follow live; each
// change replaces the last, and leaving the tool commits a scale that is
// not the identity as one step "制御点の移動".

#include "operations/QxControlPointToolForm.h"

class QxScaleControlPointsForm : public QxControlPointToolForm {
public:
    static constexpr int applyButton = 1078;
    static constexpr int closeButton = 2;
    static constexpr int scaleByDirectionBox = 2286;
    static constexpr int valueFields[3] = {1020, 1022, 1024};
    static constexpr int sameRatioBox = 1538;
    static constexpr int resetButton = 1621;
    static constexpr int expandButton = 1061;
    static constexpr int centreFields[3] = {1234, 1235, 1236};
    static constexpr int specifyCentreBox = 1110;
    static constexpr int selectionCentreButton = 1542;

    struct Remembered {
        bool compact = true;
        bool sameRatio = false;
        bool scaleByDirection = false;
    };
    static Remembered& remembered();

    QxScaleControlPointsForm(QxMoveControlPointsHandler& handler, bool animated);
    ~QxScaleControlPointsForm() override;

    std::u16string caption() const override;
    // The field reader reads the values, the centre, "同じ拡大率" and
    // "方向と大きさで拡大" ("指定" is the form's own: its button flips it).

    // Entering the tool: identity values, the selection's mean, box and
    // radius.
    void enterMode();
    // Live applications from the positions the pending record began at;
    // keepHistoryValues leaves what a repeated "適用" adds alone.
    void applyFactors(double fx, double fy, double fz, bool keepHistoryValues);
    void applyDirection(double vx, double vy, double vz, bool keepHistoryValues);
    // Buttons.
    void apply();
    void reset();
    void toggleSpecifyCentre();
    void toggleSameRatio();
    void useSelectionCentre();
    void toggleScaleByDirection();
    // "閉じる", Enter, Esc: commits and returns to the move.
    void close();
    // Commits a non-identity scale, drops an identity one.
    void finishScale();
    // Around a mouse drag.
    void beginDragChange();
    void endDragChange();
    // A picked centre (world).
    void setCentreFromPoint(const Qx3DPoint& world);
    Qx3DPoint getCentre() const;
    bool isIdentity() const;

    // ---- Values ----
    bool specifyCentre = false;
    bool sameRatio = false;
    bool scaleByDirection = false;
    float centre[3] = {0, 0, 0};
    float values[3] = {1, 1, 1};
    double meanCentre[3] = {0, 0, 0};
    double dragStart[3] = {1, 1, 1};
    double boxMax[3] = {0, 0, 0};
    double boxMin[3] = {0, 0, 0};
    double radius = 1e-6;
    double lastApplied[3] = {1, 1, 1};
    double applyStep[3] = {1, 1, 1};

    // ---- What the dialog shows ----
    bool centreEditable = false;
    bool applyEnabled = true;
    // Y and Z values editable, "同じ拡大率" and "倍" shown, the reset text.
    bool yzEnabled() const { return scaleByDirection || !sameRatio; }
    bool factorControlsShown() const { return !scaleByDirection; }
    std::u16string resetText() const { return scaleByDirection ? u"0" : u"1"; }

private:
    double identity() const { return scaleByDirection ? 0.0 : 1.0; }
    void applyValues(const double v[3], bool keepHistoryValues);
};
