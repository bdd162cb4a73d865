#pragma once
// The axis triad in the lower right corner of a view: the three coordinate
// axes turned with the view, labelled "x", "y" and "z", dashed where an axis
// points away from the viewer. The view also uses it as a control through
// hitTest; hover colours and the view change on a click are the view's.

#include <cstdint>

class QxGLEngine;
class QxCamera;

class QxAxisIndicator {
public:
    // Half-axis bits of hitTest.
    static constexpr std::uint8_t plusX = 1;
    static constexpr std::uint8_t minusX = 2;
    static constexpr std::uint8_t plusY = 4;
    static constexpr std::uint8_t minusY = 8;
    static constexpr std::uint8_t plusZ = 16;
    static constexpr std::uint8_t minusZ = 32;

    explicit QxAxisIndicator(QxGLEngine& owner) : engine(owner) {}
    virtual ~QxAxisIndicator() = default;
    QxAxisIndicator(const QxAxisIndicator&) = delete;
    QxAxisIndicator& operator=(const QxAxisIndicator&) = delete;

    // Draws into the current context with the matrices and viewport GL reports;
    // the caller has switched lighting and depth test off.
    virtual void draw(const double modelview[16], const double projection[16],
                      const int viewport[4]);
    // Mouse in client pixels (y downwards), the client size being the camera's
    // viewport; the triad is tested where and as draw shows it, in any
    // projection. A half-axis within 3 pixels gives its bit and leaves the
    // angles alone; a click between two half-axes gives both bits and the view
    // angles (degrees) that look along the third axis; anything else gives 0.
    std::uint8_t hitTest(int mx, int my, float& a1, float& a2, float& a3) const;

    // Indicator size in pixels for a client area.
    static double getIndicatorSize(int width, int height);
    // Axis j (0 X, 1 Y, 2 Z) turned by the view angles (degrees), as (depth
    // towards the viewer, across to the right, up).
    static void getRotatedAxis(int axis, double viewAngle1, double viewAngle2, double viewAngle3,
                               double out[3]);

    // +X, +Y, +Z, -X, -Y, -Z as packed RGB (red in the low byte).
    std::uint32_t axisColors[6] = {0x6464FF, 0x64FF64, 0xFF6464, 0x6464FF, 0x64FF64, 0xFF6464};
    bool showNegativeAxes = false;

private:
    QxGLEngine& engine;
};
