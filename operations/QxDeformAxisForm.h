#pragma once
// The axis dialog (IDD 291) of the bend, shear, taper and squeeze, without
// its controls: the reference direction ("基準方向": 1377, 1378, 1032) and
// the centre axis ("中心軸": 1020, 1022, 1024), found by the choice 0
// "自動" (the spread of the selection), 1 "視線方向" (the main view's
// camera), 2 "三次元カーソル" (the 3D cursor) or 3 "指定" (typed). The
// vectors are in the current user coordinate system. The choice and the
// typed vectors are remembered for the program's run; computed vectors are
// shown but not remembered.

#include "figures/core/QxFormDialog.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTMatrix.h"

#include <string>
#include <vector>

class CMy3DViewDoc;
class QxModelFigure;

class QxDeformAxisForm {
public:
    // Typed vectors whose components are all below this are refused.
    static constexpr float minimumComponent = 5e-05f;

    // Starts from the remembered choice and typed vectors.
    QxDeformAxisForm(std::u16string caption, std::vector<QxModelFigure*> figures,
                     CMy3DViewDoc* document);

    // OK: writes the vectors of the choice into the fields. Choice 3 refuses
    // a zero centre axis, then a zero reference, with `message`; otherwise
    // remembers the typed vectors. The choice is remembered on success.
    bool accept(std::u16string& message);

    // Whether the six edits take input (choice 3).
    bool vectorsEditable() const { return choice == 3; }

    // Back to "自動", (1, 0, 0) and (0, 0, 1) (a new program run).
    static void resetRemembered();

    std::u16string caption;
    std::vector<QxModelFigure*> figures;
    CMy3DViewDoc* document; // user coordinates; null: world
    // The main view's view-to-world matrix and the 3D cursor's turn, both
    // filled in by the command.
    Qx3DTMatrix eyeMatrix;
    Qx3DTMatrix cursorRotation;

    int choice;
    float reference[3];
    float centre[3];

private:
    Qx3DPoint toUcs(const Qx3DPoint& world) const;
    void show(const Qx3DPoint& referenceUcs, const Qx3DPoint& centreUcs);
};

// The world points "自動" fits: the selected control points of points,
// segments, triangles, meshes, polylines, lights, camera paths, curves,
// surfaces and subdivision surfaces; for every other figure the eight
// corners of its box taken in the user coordinate system.
std::vector<Qx3DPoint> gatherDeformAxisFramePoints(const std::vector<QxModelFigure*>& figures,
                                                   const CMy3DViewDoc* document);

// The spread of the points: centre axis along the largest spread, reference
// along the middle one; (1, 0, 0) and (0, 0, 1) without points or without a
// dominant direction (the largest and smallest spread within 5e-5).
void automaticDeformFrame(const std::vector<Qx3DPoint>& points, Qx3DPoint& reference,
                          Qx3DPoint& centre);

using QxDeformAxisDialog = QxFormDialog<QxDeformAxisForm>;
