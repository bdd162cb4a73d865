#pragma once
// A space deformation on three floats changed in place: the metaball warp and
// the stages it chains. Mappings only read the object, so elements may map
// points through one deformer from several threads at once.

#include <memory>

class QxDeformer {
public:
    virtual ~QxDeformer() = default;

    // Deformed (world) space to undeformed (element) space.
    virtual void inverse(float& x, float& y, float& z) const = 0;
    // Undeformed space to deformed space.
    virtual void forward(float& x, float& y, float& z) const = 0;
    // An independent copy of the same concrete class.
    virtual std::unique_ptr<QxDeformer> clone() const = 0;

protected:
    QxDeformer() = default;
    QxDeformer(const QxDeformer&) = default;
    QxDeformer& operator=(const QxDeformer&) = default;
};

// The names the interaction and deformation code uses for the same interface.
using QxWarpTransform = QxDeformer;
using QxWarpFunction = QxDeformer;
