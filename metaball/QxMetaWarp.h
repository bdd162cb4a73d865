#pragma once
// The optional space deformation of one metaball element, in coordinates
// relative to the element's reference point. A point is sheared, expanded,
// rotated, moved, tapered, twisted, bent and wrung, in that order; the
// parameters are folded into up to five stages at rebuild time so mapping a
// point never composes matrices.

#include "metaball/QxAffineWarpStep.h"
#include "metaball/QxBendWarp.h"
#include "metaball/QxDeformer.h"
#include "metaball/QxTaperWarp.h"
#include "metaball/QxTwistWarp.h"
#include "metaball/QxWringWarp.h"

#include <array>
#include <memory>

class QxMetaWarp final : public QxDeformer {
public:
    using Triple = std::array<float, 3>;

    // Size 0, every parameter neutral, no stages.
    QxMetaWarp() = default;
    QxMetaWarp(const QxMetaWarp& other);
    // Tells the lifetime hook (outside references may watch a warp).
    ~QxMetaWarp() override;
    QxMetaWarp& operator=(const QxMetaWarp& other);

    // Wring, bend, twist, taper, then affine, skipping absent stages.
    void inverse(float& x, float& y, float& z) const override;
    // Affine, taper, twist, bend, then wring.
    void forward(float& x, float& y, float& z) const override;
    std::unique_ptr<QxDeformer> clone() const override;

    // Sets the size without touching the parameters, then rebuilds.
    void setSize(float x, float y, float z);
    // Rebuilds the stages from the parameters; the warp stays even when it has
    // no stage (it then maps every point to itself).
    void rebuild();
    // Rebuilds, and deletes the warp (warp becomes null) when no stage results.
    static void rebuildOrDrop(std::unique_ptr<QxMetaWarp>& warp);
    // Changes the size keeping the totals of twist and taper over each axis,
    // then `rebuildOrDrop`. Nothing happens to a null warp.
    static void resize(std::unique_ptr<QxMetaWarp>& warp, float x, float y, float z);

    bool hasStages() const { return affine_ || taper_ || twist_ || bend_ || wring_; }
    // Whether the shear is singular (1 + a*b*c near 0) and so left out of the
    // affine stage; the warp editor refuses such a shear.
    bool hasSingularShear() const;

    // The stages, null when absent.
    const QxAffineWarpStep* affineStage() const { return affine_.get(); }
    const QxTaperWarp* taperStage() const { return taper_.get(); }
    const QxTwistWarp* twistStage() const { return twist_.get(); }
    const QxBendWarp* bendStage() const { return bend_.get(); }
    const QxWringWarp* wringStage() const { return wring_.get(); }

    // Extent of the deformed region along each axis.
    Triple size = {0.0f, 0.0f, 0.0f};
    // Parameters; after writing them call `rebuild` (or `rebuildOrDrop`).
    Triple move = {0.0f, 0.0f, 0.0f};
    Triple rotation = {0.0f, 0.0f, 0.0f}; // degrees about x, y, z
    Triple expand = {1.0f, 1.0f, 1.0f};
    Triple shear = {0.0f, 0.0f, 0.0f}; // relative to the size
    Triple twist = {0.0f, 0.0f, 0.0f}; // degrees per unit length
    Triple taper = {0.0f, 0.0f, 0.0f}; // per unit length
    Triple bend = {0.0f, 0.0f, 0.0f};  // degrees
    Triple wring = {0.0f, 0.0f, 0.0f}; // squeeze strength

private:
    // Shear factors a, b, c of x' = x + a*y, y' = y + b*z, z' = z + c*x.
    void shearFactors(double& a, double& b, double& c) const;
    void rebuildAffine();

    std::unique_ptr<QxAffineWarpStep> affine_;
    std::unique_ptr<QxTaperWarp> taper_;
    std::unique_ptr<QxTwistWarp> twist_;
    std::unique_ptr<QxBendWarp> bend_;
    std::unique_ptr<QxWringWarp> wring_;
};
