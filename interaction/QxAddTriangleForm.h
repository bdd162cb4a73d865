#pragma once
// The option dialog of placing triangles ("三角形の追加", dialog 159): three
// corners in user coordinates and the corner the next click sets. Every third
// point commits a triangle as its own step "三角形の追加", down to the
// operation's undo floor.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxPlacingForm.h"

#include <array>

class QxAddTriangleForm : public QxPlacingForm {
public:
    // The X, Y and Z fields of each corner.
    static constexpr std::array<std::array<int, 3>, 3> cornerFields{
        {{1045, 1048, 1051}, {1052, 1054, 1055}, {1028, 1029, 1041}}};
    static constexpr int addButton = 1704;

    struct Remembered {
        bool collapsed = true;
    };
    static Remembered& remembered();

    explicit QxAddTriangleForm(QxViewManagerServices& views);
    ~QxAddTriangleForm() override;

    // A click sets the next corner; the third commits the triangle.
    void addClickedPoint(const Qx3DPoint& world);
    // A right click: back to the previous corner.
    void stepBack();
    // Corner i in world coordinates.
    Qx3DPoint cornerWorld(int i) const;
    // "追加": the typed triangle. False when the fields could not be read.
    bool addTypedTriangle();
    // A field of corner i's group took the focus.
    void focusCornerGroup(int i);

    std::array<Qx3DPoint, 3> corners{};
    int nextCorner = 0;

private:
    void commitTriangle();
};

