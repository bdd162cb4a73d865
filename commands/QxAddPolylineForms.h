#pragma once
// The star (353), spiral (256) and rectangle (296) add dialogs' forms. All
// three share one OK road: the shape's segments, placed by U · T(c) · Rz ·
// Ry · Rx, go into an empty point list that becomes a new polyline figure
// (shape first, then material), committed as one step.

#include "commands/QxAddFigureForm.h"
#include "commands/QxPolylineShapes.h"

class QxAddPolylineShapeForm : public QxAddFigureForm {
protected:
    QxAddPolylineShapeForm(CMy3DViewDoc& document, QxViewManagerServices& views, int dialogId,
                      std::u16string caption);

    // The shape's segments in its own frame, in order.
    virtual void generate(QxPolylineSink& sink) = 0;
    std::unique_ptr<QxModelFigure> build() override;
};

// "星の追加": a closed zigzag of n outer and n inner points.
class QxAddStarForm : public QxAddPolylineShapeForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        outerRadius = 1147, innerRadius = 1169, points = 1111,
        // The button "内径の再計算".
        recomputeButton = 1558,
    };

    QxAddStarForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    // The button: the outer radius, then the count checked (the refusal's
    // text); for five points or more the inner radius follows the rule and
    // true is returned, for three or four nothing changes.
    bool recomputeInnerRadius(std::u16string& refusal);

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    // A count below 3 (typed and confirmed with Enter) becomes 3.
    std::u16string validate() override;
    std::uint64_t faceCount() const override;
    void generate(QxPolylineSink& sink) override;

private:
    void applyInnerRadiusRule();
};

// "螺旋の追加": a helix rising along local +z from the base centre.
class QxAddSpiralForm : public QxAddPolylineShapeForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        radius = 1143, height = 1121, totalAngle = 1348, angleStep = 1349,
    };

    QxAddSpiralForm(CMy3DViewDoc& document, QxViewManagerServices& views);

protected:
    // Stands the helix in the cursor's box: from the middle of its lower face
    // to the middle of its upper face.
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    // Segments to add (a total angle or step of 0: none, an empty polyline);
    // beyond the limit the count refuses OK.
    std::uint64_t faceCount() const override;
    void generate(QxPolylineSink& sink) override;

private:
    QxSpiralValues spiralValues() const;
};

// "長方形の追加": a closed outline whose edges are divided into pieces.
class QxAddRectangleForm : public QxAddPolylineShapeForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        width = 1119, length = 1121, acrossCount = 1443, downCount = 1150,
    };

    QxAddRectangleForm(CMy3DViewDoc& document, QxViewManagerServices& views);

protected:
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::uint64_t faceCount() const override;
    void generate(QxPolylineSink& sink) override;
};
