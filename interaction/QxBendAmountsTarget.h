#pragma once
// What the bend dialog needs of the bend operation: the amounts it applies.
// The operation itself implements this.

class QxBendAmountsTarget {
public:
    virtual ~QxBendAmountsTarget() = default;

    // Bends the deformed figures by `angle` (degrees) over the fraction
    // `range` (0 ... 1) of their extent, turned by `direction`, and redraws.
    virtual void setAmounts(float angle, float range, float direction) = 0;
};
