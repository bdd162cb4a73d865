#pragma once
// "球の追加" (dialog 188): a sphere of a radius in one of three division types.

#include "commands/QxAddFigureForm.h"
#include "commands/solids/QxSphereGeometry.h"

class QxAddSphereForm : public QxAddFigureForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        radius = 1143,
        verticalCount = 1146,   // label 1806
        horizontalCount = 1152, // label 1807, shown for type 0 only
        divisionType = 1386,
        verticalLabel = 1806,
        horizontalLabel = 1807,
    };

    QxAddSphereForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    QxSphereValues sphereValues() const;
    // Label 1806 by the division type.
    std::u16string fieldLabel(int id) const override;
    // Whether edit 1152 and label 1807 are shown.
    bool showsHorizontalCount() const;

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    std::unique_ptr<QxModelFigure> build() override;
};
