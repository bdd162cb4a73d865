#pragma once
// The form of "三次元カーソルの位置を直接指定" (225): a click puts the 3D cursor
// with its centre, bottom face or top face on the clicked point, optionally
// turned so that its Z axis follows the surface normal there. The centre
// fields (user coordinates) may be typed; OK takes them.

#include "interaction/Qx3DCursorAccess.h"
#include "interaction/QxFormCoordinates.h"

#include <array>
#include <functional>

class Qx3DCursorClickForm {
public:
    static constexpr int alignId = 1256;
    // Radio buttons "中心", "下面", "上面" (reference 0, 1, 2).
    static constexpr int referenceIds[3] = {1257, 1258, 1259};
    static constexpr int centreIds[3] = {1234, 1235, 1236};
    enum Reference { Centre = 0, Bottom = 1, Top = 2 };

    Qx3DCursorClickForm(QxCurrentSystem system, Qx3DCursorAccess cursor);
    ~Qx3DCursorClickForm();

    // A click at a world point with the surface normal there.
    void placeAt(const Qx3DPoint& point, const Qx3DPoint& normal);
    // A reference radio button (after the fields were read): the cursor moves
    // so that the chosen part sits on the last picked point (before any click,
    // the point where the part chosen at opening was).
    void chooseReference(int newReference);
    void pressOk() { end(); }
    void pressCancel() {
        keepChanges = false;
        end();
    }
    // When the operation ends: the typed centre is applied, or after Cancel
    // the opening state comes back.
    void finish();

    // The angles of a frame whose Z axis is the normal (world), as world angles.
    static std::array<double, 3> alignedAnglesFor(const QxCurrentSystem& system,
                                                  const Qx3DPoint& normal);
    // Kept from one use of the form to the next during the program's run.
    static bool& keptAlign();
    static int& keptReference();

    bool alignToNormal = false;
    int reference = Bottom;
    QxFloat3 centre{};
    Qx3DCursorState opening;
    bool keepChanges = true;
    QxOptionWindowPlace windowPlace;
    Qx3DPoint pickedPoint{0, 0, 0};
    std::array<double, 3> alignedAngles{};
    std::function<void()> endOperation;

private:
    void reposition();
    void end() {
        if (endOperation)
            endOperation();
    }

    QxCurrentSystem system_;
    Qx3DCursorAccess cursor_;
};
