#pragma once
// The form of "図形の移動（2点で指定）" (241): the reference point and, by the
// display choice (kept for the program's run), the destination or the
// amount of movement, both in the current user system; "法線方向を合わせる";
// OK and Cancel. Nothing moves while the points are chosen: the operation's
// end moves the figures once (unless Cancel was pressed) in one history
// entry "図形の移動（2点で指定）".

#include "geometry/Qx3DPoint.h"
#include "interaction/QxFormCoordinates.h"

#include <functional>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxViewManagerServices;

class QxMoveByTwoPointsForm {
public:
    static constexpr int referenceIds[3] = {1288, 1289, 1290};
    static constexpr int secondIds[3] = {1291, 1292, 1293};
    static constexpr int alignNormalsId = 1358;
    static constexpr int destinationRadioId = 1316;
    static constexpr int amountRadioId = 1547;
    static constexpr int secondGroupId = 1813;
    enum DisplayMode { Destination = 0, Amount = 1 };

    QxMoveByTwoPointsForm(CMy3DViewDoc& document, QxViewManagerServices& views);
    // Keeps the display choice for the next operation.
    ~QxMoveByTwoPointsForm();

    // Picked world points: the first sets both points.
    void setFirstPoint(const Qx3DPoint& world);
    void setSecondPoint(const Qx3DPoint& world);
    Qx3DPoint getFirstPoint() const;
    Qx3DPoint getSecondPoint() const;
    // The fields from the confirmed points.
    void refreshFields();
    // The next click sets the other point; its first field gets the focus.
    void toggleNextPoint();
    // The radio buttons (fields read first).
    void setDisplayMode(int mode);
    std::u16string secondGroupTitle() const;
    // A field got the keyboard focus: the next click sets its point.
    void fieldFocused(int controlId);

    // OK with the fields read: the refusal, or empty when the operation
    // ends with the typed points confirmed.
    std::u16string pressOk();
    // The operation ends without moving anything.
    void pressCancel();

    // The move, run once when the operation ends.
    void execute(const std::vector<int>& figureIndices);

    // ---- Fields (user system) ----
    Qx3DPoint reference{0, 0, 0};
    Qx3DPoint second{0, 0, 0};
    bool alignNormals = false;
    int displayMode = Destination;
    Qx3DPoint firstPoint{0, 0, 0};
    Qx3DPoint secondPoint{0, 0, 0};
    bool confirmed = true;
    bool nextIsFirst = true;
    Qx3DPoint firstNormal{0, 0, 1};
    Qx3DPoint secondNormal{0, 0, 1};
    QxOptionWindowPlace windowPlace;

    std::function<void()> endOperation;
    std::function<void()> valuesChanged;
    std::function<void(int controlId)> focusField;

    static int& keptDisplayMode();

private:
    void end();

    CMy3DViewDoc& document_;
    QxViewManagerServices& views_;
    Qx3DPoint shownReference_{0, 0, 0};
    Qx3DPoint shownSecond_{0, 0, 0};
};
