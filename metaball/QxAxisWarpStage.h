#pragma once
// What the taper, twist and wring warp stages share: the order of their
// steps. The step about axis k changes the two other coordinates (u, v), taken
// in the order k + 1, k + 2 (x -> y -> z -> x), from the coordinate along k,
// which it leaves as it is. forward steps about z, y, then x; inverse about
// x, y, then z. Derived gives forwardStep and inverseStep(k, along, u, v).

#include "metaball/QxDeformer.h"

#include <cmath>
#include <memory>

template <class Derived> class QxAxisWarpStage : public QxDeformer {
public:
    void forward(float& x, float& y, float& z) const override {
        float* p[3] = {&x, &y, &z};
        for (int k = 2; k >= 0; --k) {
            if (active[k])
                derived().forwardStep(k, *p[k], *p[(k + 1) % 3], *p[(k + 2) % 3]);
        }
    }
    void inverse(float& x, float& y, float& z) const override {
        float* p[3] = {&x, &y, &z};
        for (int k = 0; k < 3; ++k) {
            if (active[k])
                derived().inverseStep(k, *p[k], *p[(k + 1) % 3], *p[(k + 2) % 3]);
        }
    }

    // The axes whose step acts.
    bool active[3] = {false, false, false};

protected:
    QxAxisWarpStage() = default;

private:
    const Derived& derived() const { return static_cast<const Derived&>(*this); }
};

// The stages set by one rate per axis (taper, twist): an axis acts when its
// rate is larger than 5e-5 in size. Derived is constructed from the three
// rates.
template <class Derived> class QxRateWarpStage : public QxAxisWarpStage<Derived> {
public:
    std::unique_ptr<QxDeformer> clone() const override {
        return std::make_unique<Derived>(rate[0], rate[1], rate[2]);
    }

    float rate[3];

protected:
    QxRateWarpStage(float rateX, float rateY, float rateZ) : rate{rateX, rateY, rateZ} {
        for (int k = 0; k < 3; ++k)
            this->active[k] = std::fabs(rate[k]) > activeLimit;
    }

private:
    static constexpr float activeLimit = 5e-5f;
};
