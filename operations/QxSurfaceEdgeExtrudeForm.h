#pragma once
// The amounts dialog "曲面の縁の押し出し" (348) of the surface edge
// extrusion, without its controls: the inward (1383) and upward (1384)
// amounts. Both start at the values last confirmed in this run (0 at
// first); OK keeps them, Cancel does not.

class QxSurfaceEdgeExtrudeForm {
public:
    static constexpr int dialogId = 348;
    static constexpr int inwardId = 1383;
    static constexpr int upwardId = 1384;

    struct Kept {
        float inward = 0.0f;
        float upward = 0.0f;
    };
    static Kept& kept();

    QxSurfaceEdgeExtrudeForm();

    // OK with the values read: they are kept for the next dialog.
    void confirm();

    float inward = 0.0f;
    float upward = 0.0f;
};
