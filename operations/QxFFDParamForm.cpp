/*
 * Works out the lattice counts and the two directions of the deformation frame from one of four
 * modes. The constructor loads the remembered values; accept then checks them, fills the direction
 * fields and stores the choice for the next form. The caller sets eyeMatrix and cursorRotation in
 * between, since they start as identity matrices.
 */
#include "operations/QxFFDParamForm.h"

#include "document/CMy3DViewDoc.h"
#include "geometry/QxTransforms.h"
#include "operations/QxDeformAxisForm.h"
#include "geometry/QxOperationMatrices.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct RememberedLattice {
    int counts[3] = {2, 2, 2};
    float reference[3] = {0, 0, 1};
    float centre[3] = {1, 0, 0};
    int mode = 0;
};

// Only the user-interface thread runs the commands and their dialogs.
RememberedLattice rememberedLattice;

// All three components must be below 5e-05 for the vector to count as zero, so (0, 0, 0.001)
// passes.
bool latticeVectorSmall(const float v[3]) {
    return std::fabs(v[0]) < QxFFDParamForm::minimumComponent &&
           std::fabs(v[1]) < QxFFDParamForm::minimumComponent &&
           std::fabs(v[2]) < QxFFDParamForm::minimumComponent;
}

// Subtracting the image of the origin removes the matrix's translation, which leaves a pure
// direction.
Qx3DPoint latticeImage(const Qx3DTMatrix& m, const Qx3DPoint& v) {
    return transformPoint(m, v) - transformPoint(m, Qx3DPoint(0, 0, 0));
}

} // namespace

QxFFDParamForm::QxFFDParamForm(std::vector<QxModelFigure*> figures, CMy3DViewDoc* document)
    : figures(std::move(figures)), document(document), mode(rememberedLattice.mode) {
    setIdentityMatrix(eyeMatrix);
    setIdentityMatrix(cursorRotation);
    for (int k = 0; k < 3; ++k) {
        counts[k] = rememberedLattice.counts[k];
        reference[k] = rememberedLattice.reference[k];
        centre[k] = rememberedLattice.centre[k];
    }
}

bool QxFFDParamForm::accept(std::u16string& message) {
    // The counts are clamped in place before the mode is looked at, so they stay clamped even when
    // mode 3 refuses: 1 becomes 2, 40 becomes 32.
    for (int& count : counts)
        count = std::clamp(count, minimumCount, maximumCount);
    const auto show = [this](const Qx3DPoint& r, const Qx3DPoint& c) {
        const Qx3DPoint ru = document != nullptr ? document->worldToUcsVector(r) : r;
        const Qx3DPoint cu = document != nullptr ? document->worldToUcsVector(c) : c;
        reference[0] = static_cast<float>(ru.x), reference[1] = static_cast<float>(ru.y),
        reference[2] = static_cast<float>(ru.z);
        centre[0] = static_cast<float>(cu.x), centre[1] = static_cast<float>(cu.y),
        centre[2] = static_cast<float>(cu.z);
    };
    switch (mode) {
    case 0: {
        Qx3DPoint r, c;
        automaticDeformFrame(gatherDeformAxisFramePoints(figures, document), r, c);
        show(r, c);
        break;
    }
    case 1:
        show(latticeImage(eyeMatrix, {0, 1, 0}), latticeImage(eyeMatrix, {0, 0, -1}));
        break;
    case 2:
        show(latticeImage(cursorRotation, {0, 0, 1}), latticeImage(cursorRotation, {1, 0, 0}));
        break;
    default:
        if (latticeVectorSmall(centre)) {
            message = u"中心軸の方向は、長さが0より大きいベクトルを指定して下さい。";
            return false;
        }
        if (latticeVectorSmall(reference)) {
            message = u"基準軸の方向は、長さが0より大きいベクトルを指定して下さい。";
            return false;
        }
        // The computed vectors of modes 0 to 2 are not stored, so they do not replace the last
        // typed pair.
        std::copy(reference, reference + 3, rememberedLattice.reference);
        std::copy(centre, centre + 3, rememberedLattice.centre);
        break;
    }
    // A refusal returns earlier and leaves everything remembered unchanged.
    rememberedLattice.mode = mode;
    std::copy(counts, counts + 3, rememberedLattice.counts);
    return true;
}

void QxFFDParamForm::resetRemembered() {
    rememberedLattice = {};
}
