#pragma once
// The axis dialog (IDD 290) of the twist and shrink/stretch operations,
// without its controls: the axis comes from the figures' spread (mode 0
// "自動"), the viewing direction (1), the 3D cursor's Z axis (2) or the typed
// vector (3). Mode and typed vector are remembered for the program's run.

#include "figures/core/QxFormDialog.h"
#include "geometry/Qx3DPoint.h"

#include <string>
#include <vector>

class QxModelFigure;

class QxDeformDirectionForm {
public:
    // A typed vector whose components are all below this in magnitude is refused.
    static constexpr float minimumComponent = 5e-05f;

    // Starts from the remembered mode (0) and typed vector (0, 0, 1).
    explicit QxDeformDirectionForm(std::u16string caption = {},
                                   std::vector<QxModelFigure*> figures = {});

    // OK: writes the axis of the mode into x, y, z. Mode 3 refuses a vector
    // of all-small components with `message`, otherwise remembers it; the
    // mode is remembered on success.
    bool accept(std::u16string& message);

    // Back to mode 0 and (0, 0, 1) (a new program run).
    static void resetRemembered();

    std::u16string caption;              // the operation's name
    std::vector<QxModelFigure*> figures; // what the operation deforms
    Qx3DPoint eyeDirection{0, 0, 1};     // the main view's viewing direction
    Qx3DPoint cursorAxis{0, 0, 1};       // the 3D cursor's Z axis

    int mode;                 // 0 ... 3
    float x, y, z;            // 1020, 1022, 1024
};

// The control points of points, segments, triangles, meshes, polylines,
// lights, camera paths, curves, surfaces and subdivision surfaces; the eight
// bounding-box corners of every other figure.
std::vector<Qx3DPoint> gatherDeformAxisPoints(const std::vector<QxModelFigure*>& figures);

// The direction of the points' largest spread; (0, 0, 1) when there are no
// points or the spread is the same, within 5e-05, in every direction.
Qx3DPoint automaticDeformAxis(const std::vector<Qx3DPoint>& points);

using QxDeformDirectionDialog = QxFormDialog<QxDeformDirectionForm>;
