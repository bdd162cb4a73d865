/*
 * Checks the plane options on OK and can take the normal from the 3D cursor.
 */
#include "interaction/QxMakeMeshInPolylineForm.h"

#include "document/QxViewManagerServices.h"
#include "geometry/QxTransforms.h"

#include <cmath>

void QxMakeMeshInPolylineForm::takeCursorZAxis() {
    if (views_ == nullptr)
        return;
    double centre[3];
    double angles[3];
    double size[3];
    views_->get3DCursor(centre, angles, size);
    // The cursor keeps its angles about z, x and y, in that order.
    Qx3DTMatrix m;
    makeRotationMatrix(m, angles[1], angles[2], angles[0]);
    // Column 2 of the rotation is where it takes (0, 0, 1), so an unturned cursor gives exactly
    // that vector.
    for (int k = 0; k < 3; ++k)
        normal[k] = static_cast<float>(m(k, 2));
}

std::u16string QxMakeMeshInPolylineForm::accept() const {
    // The limit applies to each component, so (0, 0, 0.0001) passes.
    if (plane == Specified && std::fabs(normal[0]) < 5e-5f && std::fabs(normal[1]) < 5e-5f &&
        std::fabs(normal[2]) < 5e-5f)
        return u"平面の法線方向は、長さが0でないベクトルで指定して下さい。";
    return {};
}
