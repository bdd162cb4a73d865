#pragma once
// "編集用光源の方向" (dialog 166) without its controls: the two angles it
// shows, the angles the operation started from, and its buttons' rules.
// setDirection is the one place that turns the edit light of every view.
// The shown angles are the light's own when the light follows the view,
// otherwise the world angles expressed in the current user coordinate
// system.

#include "interaction/QxFormCoordinates.h" // QxOptionWindowPlace

#include <functional>

class CMy3DViewDoc;
class QxCamera;
class QxEditLightViews;

class QxEditLightDirectionForm {
public:
    static constexpr int angleYId = 1084;
    static constexpr int angleZId = 1083;
    static constexpr int applyId = 1078;
    static constexpr int zeroId = 1621;
    static constexpr int cursorAxisId = 1380;
    static constexpr int viewDirectionId = 1381;

    // `document` gives the user coordinate system (null: the world);
    // `cursorAngles` the 3D cursor's three angles in degrees.
    QxEditLightDirectionForm(QxEditLightViews& views, const CMy3DViewDoc* document,
                             std::function<void(double angles[3])> cursorAngles);

    // The shown angles (degrees); the dialog writes what was typed here
    // before pressing a button.
    float angleY = 0.0f;
    float angleZ = 0.0f;
    // Cleared by Cancel: the operation's end puts the start direction back.
    bool accepted = true;
    QxOptionWindowPlace windowPlace;
    // Ends the operation (OK and Cancel).
    std::function<void()> endOperation;

    // The main view's angles now become the start.
    void takeStartFromMainView();
    double startY() const { return startY_; }
    double startZ() const { return startZ_; }

    // Light angles (degrees) to every view; the shown angles follow, and
    // unless `keep` they become the previous and last ones too.
    void setDirection(double lightY, double lightZ, bool keep);
    // A drag at (x, y) in a view of that client size looking through
    // `camera`.
    void trackPoint(int x, int y, int width, int height, const QxCamera& camera);

    // "適用": the typed angles, or, when nothing was typed since the last
    // change, the last step once more.
    void pressApply();
    // "0": back to the start direction.
    void pressZero();
    // "三次元カーソルのＺ軸" and "視線方向": the main view's light only.
    void pressCursorAxis();
    void pressViewDirection();
    void pressOk();
    void pressCancel();

private:
    bool followsView() const;
    // Light angles ↔ shown angles.
    void lightToShown(double lightY, double lightZ, double& shownY, double& shownZ) const;
    void shownToLight(double shownY, double shownZ, double& lightY, double& lightZ) const;
    void showMainViewAngles();
    void end();

    QxEditLightViews& views_;
    const CMy3DViewDoc* document_;
    std::function<void(double angles[3])> cursorAngles_;
    double startY_ = 0.0;
    double startZ_ = 0.0;
    double previousY_ = 0.0;
    double previousZ_ = 0.0;
    double lastY_ = 0.0;
    double lastZ_ = 0.0;
};
