#pragma once
// The shapes of the scene that holds one figure of every renderable kind, as
// the figure-build and every-kind ray tests lay it out in front of an eye at
// (0, -6, 0) looking along +y: a bent bicubic standing near y = 0.2, the text
// "AB" facing the eye and a height map with one hill bulging towards it.

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxTextShape.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/nurbs/tessellation_shapes.h"

#include <numbers>
#include <vector>

// A bicubic surface standing in the plane y = 0.2, bent towards the eye.
inline QxNurbsSurface everyKindSurface() {
    std::vector<Qx4DPoint> grid;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            const double bend = (i == 1 || i == 2) && (j == 1 || j == 2) ? -0.4 : 0.0;
            grid.emplace_back(-0.6 + 0.4 * i, 0.2 + bend, -1.8 + 0.3 * j, 1.0);
        }
    }
    return QxNurbsSurface(tess_test::clampedKnots(4, 3), tess_test::clampedKnots(4, 3), 4, 4,
                          grid, 3, 3, false, false);
}

// The text "AB" one unit in front of the box, facing the eye (owned by the
// caller).
inline QxTextShape* everyKindTextShape() {
    auto* textShape = new QxTextShape();
    textShape->text = u"AB";
    textShape->horizontalAlign = 1;
    textShape->verticalAlign = 1;
    textShape->angles[0] = std::numbers::pi / 2;
    textShape->origin = Qx3DPoint(0.2, 0.0, 0.1);
    textShape->updateTransform();
    textShape->setWidth(1.2);
    return textShape;
}

// A 5 × 5 height map with one hill bulging towards the eye (owned by the
// caller).
inline QxHeightField* everyKindHeightField() {
    QxHeightRows rows(5, std::vector<float>(5, 0.0f));
    rows[2][2] = 0.6f;
    auto* field = new QxHeightField();
    field->setData(rows);
    field->setSize(0.2f, 0.2f);
    field->angles[0] = std::numbers::pi / 2;
    field->origin = Qx3DPoint(1.7, 0.5, 0.3);
    field->updateTransform();
    return field;
}
