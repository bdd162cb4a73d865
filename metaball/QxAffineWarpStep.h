#pragma once
// The first stage of a metaball warp: move, rotation, expand and shear folded
// into one affine map per direction, each stored as the top three rows of a
// 4x4 matrix in single precision (the fourth row is (0, 0, 0, 1)).

#include "metaball/QxDeformer.h"

#include <array>

class QxAffineWarpStep final : public QxDeformer {
public:
    // Row-major 3x4: row i is (m_i0, m_i1, m_i2, t_i).
    using Rows = std::array<float, 12>;

    QxAffineWarpStep(const Rows& toElementRows, const Rows& toWorldRows)
        : toElement(toElementRows), toWorld(toWorldRows) {}

    void inverse(float& x, float& y, float& z) const override { apply(toElement, x, y, z); }
    void forward(float& x, float& y, float& z) const override { apply(toWorld, x, y, z); }
    std::unique_ptr<QxDeformer> clone() const override;

    const Rows toElement; // used by `inverse`
    const Rows toWorld;   // used by `forward`

private:
    static void apply(const Rows& m, float& x, float& y, float& z) {
        const float px = x;
        const float py = y;
        const float pz = z;
        x = m[0] * px + m[1] * py + m[2] * pz + m[3];
        y = m[4] * px + m[5] * py + m[6] * pz + m[7];
        z = m[8] * px + m[9] * py + m[10] * pz + m[11];
    }
};

using QxAffineDeformer = QxAffineWarpStep;
