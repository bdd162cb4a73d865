#pragma once
// The options of "ポリライン内部に三角形メッシュ作成" (IDD 308): the plane the
// polyline is projected onto before its inside is triangulated, and the
// normal of a plane given by the user. Nothing is remembered between runs.

#include "figures/core/QxFormDialog.h"

#include <string>

class QxViewManagerServices;

class QxMakeMeshInPolylineForm {
public:
    enum Plane : int { Automatic = 0, XY = 1, YZ = 2, ZX = 3, Specified = 4 };

    // `views` gives the 3D cursor for takeCursorZAxis (may be null).
    explicit QxMakeMeshInPolylineForm(const QxViewManagerServices* views = nullptr)
        : views_(views) {}

    // The normal fields, their labels and group and the cursor button.
    bool isNormalEnabled() const { return plane == Specified; }
    // "三次元カーソルのＺ軸": the normal becomes the cursor's Z axis in world
    // coordinates; nothing without a view manager.
    void takeCursorZAxis();
    // OK: a refusal message (the dialog stays) or empty.
    std::u16string accept() const;

    int plane = Automatic;
    float normal[3] = {0.0f, 0.0f, 1.0f};

private:
    const QxViewManagerServices* views_;
};

using QxMakeMeshInPolylineDialog = QxFormDialog<QxMakeMeshInPolylineForm>;
