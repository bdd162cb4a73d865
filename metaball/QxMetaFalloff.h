#pragma once
// Falloff kernels of the metaball elements: how an element's contribution
// falls with the ratio of distance to influence radius. Kernels are pure and
// shared by every element of a kind.

class QxMetaFalloff {
public:
    virtual ~QxMetaFalloff() = default;

    // The falloff of a distance ratio r.
    virtual double value(double r) const = 0;
    // The falloff of a squared ratio q; by default `value` of sqrt(q).
    virtual double valueOfSquare(double q) const;
    // The ratio at which the falloff equals the field threshold 0.5.
    virtual double surfaceRatio() const;
    virtual double surfaceRatioSquared() const;

protected:
    QxMetaFalloff() = default;
    QxMetaFalloff(const QxMetaFalloff&) = default;
    QxMetaFalloff& operator=(const QxMetaFalloff&) = default;
};

// The ratio at which an isolated element of weight 1 reaches the threshold:
// sqrt(1 - 0.5^(1/3)).
inline constexpr double metaSurfaceRatio = 0.454202018947407;
inline constexpr double metaSurfaceRatioSquared = 0.206299474015901;

// (1 - r^2)^3 for r <= 1, 0 beyond. There is no lower bound: below r = -1 the
// kernel turns negative, which the softness formula relies on inside the core.
class QxMetaCubicFalloff final : public QxMetaFalloff {
public:
    double value(double r) const override { return cubicValue(r); }
    double valueOfSquare(double q) const override { return cubicValueOfSquare(q); }
    double surfaceRatio() const override { return metaSurfaceRatio; }
    double surfaceRatioSquared() const override { return metaSurfaceRatioSquared; }

    static double cubicValue(double r) {
        if (r > 1.0) {
            return 0.0;
        }
        const double u = 1.0 - r * r;
        return u * u * u;
    }
    static double cubicValueOfSquare(double q) {
        if (!(q <= 1.0)) {
            return 0.0;
        }
        const double u = 1.0 - q;
        return u * u * u;
    }
};
