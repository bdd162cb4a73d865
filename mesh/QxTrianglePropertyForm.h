#pragma once
// The values and control rules of the triangle properties dialog
// ("三角形の属性"), free of any UI toolkit. It edits the material and the three
// points of one or more single-triangle figures, the points shown in the
// document's user coordinates; a coordinate on which the triangles disagree
// (by more than 5e-05) is mixed: shown empty and kept unless edited.

#include "figures/core/QxDocumentLookups.h"
#include "geometry/Qx3DPoint.h"
#include "mesh/QxTriangleMeshPropertyForm.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

class QxModelFigure;

// One selected triangle as the figure hands it to the form and takes it back.
struct QxTrianglePropertyEntry {
    std::array<Qx3DPoint, 3> points; // world coordinates
    QxMaterial* material = nullptr;
    // Member of a bone joint: its points are not edited here.
    bool boundToBone = false;
};

// True when the figure's group is a joint of a kind other than 0 and 5 that
// is bound to a bone.
bool isFigureBoundToBone(const QxModelFigure* figure);

class QxTrianglePropertyForm : public QxMaterialSwatchForm {
public:
    static constexpr double coordinateAgreement = 5e-05;

    // Values from the first triangle, mixed flags over all of them.
    QxTrianglePropertyForm(const std::vector<QxTrianglePropertyEntry>& triangles,
                           const QxUserCoordinates* ucs = nullptr,
                           QxDocumentServices* document = nullptr,
                           QxMaterialByColor* colours = nullptr,
                           QxMaterialChooser* chooser = nullptr);

    // Coordinate c (0 x, 1 y, 2 z) of point p (0..2).
    float getCoordinate(int p, int c) const;
    bool isCoordinateMixed(int p, int c) const;
    // The edit's text: empty while mixed.
    std::string getCoordinateText(int p, int c) const;
    // Typing in a coordinate edit settles its mixed flag.
    void editCoordinate(int p, int c);
    // Reads an edit on OK (only while not mixed); false for text that is
    // not a C-locale real.
    bool readCoordinate(int p, int c, std::string_view text);

    // False when any triangle is bound to a bone.
    bool areCoordinatesEnabled() const { return coordinatesEnabled; }

    // The confirmed values applied to every triangle: the material unless
    // mixed, and each point's coordinates that are not mixed (in user
    // coordinates, the others kept).
    void apply(std::vector<QxTrianglePropertyEntry>& triangles) const;

    std::array<float, 3> pointX{};
    std::array<float, 3> pointY{};
    std::array<float, 3> pointZ{};
    std::array<bool, 9> coordinateMixed{};
    std::u16string infoText;
    bool coordinatesEnabled = true;

private:
    float& coordinate(int p, int c);
    Qx3DPoint toUser(const Qx3DPoint& p) const;
    Qx3DPoint toWorld(const Qx3DPoint& p) const;

    const QxUserCoordinates* ucs_;
};
