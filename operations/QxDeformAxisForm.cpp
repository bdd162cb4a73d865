/*
 * Turns the axis dialog's choice into a reference direction and a centre axis. The automatic
 * choice gathers world points from the figures and fits their spread, two others turn unit vectors
 * through the eye or cursor matrix, and these results are converted to user coordinates before
 * they reach the fields. Typed vectors are checked instead of computed. A successful accept()
 * stores its choice in a variable shared by the whole file, from which the next form's constructor
 * starts.
 */
#include "operations/QxDeformAxisForm.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxPlaneFitting.h"
#include "geometry/QxTransforms.h"
#include "geometry/QxOperationMatrices.h"

#include <cmath>
#include <memory>
#include <utility>

namespace {

struct RememberedAxes {
    int choice = 0;
    float reference[3] = {1, 0, 0};
    float centre[3] = {0, 0, 1};
};

// Only the user-interface thread runs the commands and their dialogs.
RememberedAxes rememberedAxes;

bool axisFigureUsesControlPoints(int type) {
    switch (type) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 9: case 12: case 13: case 15:
        return true;
    default:
        return false;
    }
}

// Tests each component, not the length: (0.00004, 0.00004, 0.00004) counts as zero although it is
// about 0.00007 long, while (0, 0, 0.0001) passes.
bool allComponentsSmall(const float v[3]) {
    return std::fabs(v[0]) < QxDeformAxisForm::minimumComponent &&
           std::fabs(v[1]) < QxDeformAxisForm::minimumComponent &&
           std::fabs(v[2]) < QxDeformAxisForm::minimumComponent;
}

// Subtracting the image of the origin cancels the matrix's translation, so p is turned as a
// direction. With a pure shift by 10 along x, (1, 0, 0) becomes (11, 0, 0) - (10, 0, 0), which is
// (1, 0, 0) again.
Qx3DPoint imageOf(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    return transformPoint(m, p) - transformPoint(m, Qx3DPoint(0, 0, 0));
}

} // namespace

std::vector<Qx3DPoint> gatherDeformAxisFramePoints(const std::vector<QxModelFigure*>& figures,
                                                   const CMy3DViewDoc* document) {
    std::vector<Qx3DPoint> points;
    for (QxModelFigure* figure : figures) {
        if (figure == nullptr)
            continue;
        if (axisFigureUsesControlPoints(figure->getType())) {
            std::vector<QxControlPoint*> handles;
            figure->getSelectedControlPoints(handles, false);
            for (QxControlPoint* handle : handles) {
                // The loop owns the returned handles, and each is deleted at the end of its pass;
                // only the position is kept.
                std::unique_ptr<QxControlPoint> owned(handle);
                Qx3DPoint p;
                points.push_back(owned->getPosition(p));
            }
            continue;
        }
        Qx3DTMatrix toUcs, toWorld;
        // Without a document both matrices stay identity, so the box is taken along the world
        // axes.
        setIdentityMatrix(toUcs);
        setIdentityMatrix(toWorld);
        if (document != nullptr) {
            toUcs = document->getWorldToUcsMatrix();
            toWorld = document->getUcsToWorldMatrix();
        }
        double maxX = 0, maxY = 0, maxZ = 0, minX = 0, minY = 0, minZ = 0;
        figure->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, toUcs);
        // Bits 0, 1 and 2 of corner pick the maximum or minimum of x, y and z: corner 5 is (maxX,
        // minY, maxZ). The box lies along the user axes, so its corners go back to world
        // coordinates to match the control points.
        for (int corner = 0; corner < 8; ++corner)
            points.push_back(transformPoint(
                toWorld, Qx3DPoint(corner & 1 ? maxX : minX, corner & 2 ? maxY : minY,
                                   corner & 4 ? maxZ : minZ)));
    }
    return points;
}

void automaticDeformFrame(const std::vector<Qx3DPoint>& points, Qx3DPoint& reference,
                          Qx3DPoint& centre) {
    // The defaults are written first, so each early return below still leaves two usable
    // directions.
    reference = Qx3DPoint(1, 0, 0);
    centre = Qx3DPoint(0, 0, 1);
    if (points.empty())
        return;
    Qx3DPoint middlePoint, smallestAxis, middleAxis, largestAxis;
    double smallest = 0, middle = 0, largest = 0;
    if (!fitPlaneToPoints(points, middlePoint, smallestAxis, middleAxis, largestAxis, smallest,
                          middle, largest))
        return;
    if (largest - smallest < 5e-05)
        return;
    centre = largestAxis;
    reference = middleAxis;
}

QxDeformAxisForm::QxDeformAxisForm(std::u16string caption, std::vector<QxModelFigure*> figures,
                                   CMy3DViewDoc* document)
    : caption(std::move(caption)), figures(std::move(figures)), document(document),
      choice(rememberedAxes.choice) {
    setIdentityMatrix(eyeMatrix);
    setIdentityMatrix(cursorRotation);
    for (int k = 0; k < 3; ++k) {
        reference[k] = rememberedAxes.reference[k];
        centre[k] = rememberedAxes.centre[k];
    }
}

Qx3DPoint QxDeformAxisForm::toUcs(const Qx3DPoint& world) const {
    return document != nullptr ? document->worldToUcsVector(world) : world;
}

void QxDeformAxisForm::show(const Qx3DPoint& referenceUcs, const Qx3DPoint& centreUcs) {
    const double r[3] = {referenceUcs.x, referenceUcs.y, referenceUcs.z};
    const double c[3] = {centreUcs.x, centreUcs.y, centreUcs.z};
    for (int k = 0; k < 3; ++k) {
        reference[k] = static_cast<float>(r[k]);
        centre[k] = static_cast<float>(c[k]);
    }
}

bool QxDeformAxisForm::accept(std::u16string& message) {
    switch (choice) {
    case 0: {
        Qx3DPoint r, c;
        automaticDeformFrame(gatherDeformAxisFramePoints(figures, document), r, c);
        show(toUcs(r), toUcs(c));
        break;
    }
    case 1:
        show(toUcs(imageOf(eyeMatrix, Qx3DPoint(1, 0, 0))),
             toUcs(imageOf(eyeMatrix, Qx3DPoint(0, 1, 0))));
        break;
    case 2:
        show(toUcs(imageOf(cursorRotation, Qx3DPoint(1, 0, 0))),
             toUcs(imageOf(cursorRotation, Qx3DPoint(0, 0, 1))));
        break;
    default:
        // Any choice other than 0, 1 and 2 lands here. The centre is tested first, so two zero
        // vectors report the centre axis. A refusal returns before anything is remembered, the
        // choice included.
        if (allComponentsSmall(centre)) {
            message = u"中心軸の方向は、長さが0より大きいベクトルを指定して下さい。";
            return false;
        }
        if (allComponentsSmall(reference)) {
            message = u"基準軸の方向は、長さが0より大きいベクトルを指定して下さい。";
            return false;
        }
        for (int k = 0; k < 3; ++k) {
            rememberedAxes.reference[k] = reference[k];
            rememberedAxes.centre[k] = centre[k];
        }
        break;
    }
    // After an automatic run the next form opens with choice 0, but its fields again hold the last
    // accepted typed vectors.
    rememberedAxes.choice = choice;
    return true;
}

void QxDeformAxisForm::resetRemembered() {
    rememberedAxes = {};
}
