#pragma once
// The eight metaball add dialogs as one family of forms on the add-dialog
// frame: ball (275), ellipsoid (280), line segment (281), box (297), torus
// (299), cylinder (354), pyramid (467) and cone (469). Each collects a centre
// (the segment a start and an end point), its sizes, an intensity and a
// softness, and OK makes the metaball figure of its kind holding one new
// element; the commit lets the element join the document's metaball field.
//
// Typed radii and roundings are the visible sizes: the element receives them
// divided by the surface ratio K (QxMetaKindPropertyForm::surfaceRatio), the
// shown softness s (0 … 1) becomes 0.4 + 0.6 · s, and the intensity goes as
// typed.

#include "commands/QxAddFigureForm.h"
#include "metaball/QxMetaKindPropertyForm.h" // QxScrollAction, surfaceRatio

enum class QxMetaballAddKind { ball, ellipsoid, line, box, torus, cylinder, pyramid, cone };

class QxAddMetaballForm : public QxAddFigureForm {
public:
    enum : int {
        // Centre (the segment's start point) and angles in the user system.
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        intensity = 1394,
        // The shown softness 0 … 1 (read-only edit beside the slider).
        softness = 1397,
        // Ball, cylinder and cone radius; the segment's start radius.
        radius = 1143,
        endRadius = 1408,
        // Segment end point.
        endX = 1161, endY = 1163, endZ = 1164,
        // Ellipsoid radii and roundness indices 0 … 10.
        radiusX = 1144, radiusY = 1149, radiusZ = 1154,
        roundnessX = 1156, roundnessY = 1157, roundnessZ = 1159,
        // Box sizes; pyramid base sizes and height.
        sizeX = 1158, sizeY = 1160, sizeZ = 1162,
        rounding = 1445,
        outerRadius = 1452, innerRadius = 1451,
        height = 1121,
        topCap = 1559, bottomCap = 1560,
    };
    static constexpr double surfaceRatio = QxMetaKindPropertyForm::surfaceRatio;

    QxMetaballAddKind kind() const { return kind_; }

    // The slider 1396: its position 0 … 100. At opening it is the whole part
    // of 100 times the softness (the 32-bit value widened first, so a kept
    // 0.29 opens at 28).
    int softnessPosition() const { return softnessPosition_; }
    // Moves the slider by the action (a line 1, a page 10, a drag to
    // trackPosition; other actions keep it), holds it within 0 … 100 and sets
    // the softness to position × 0.01.
    void scrollSoftness(QxScrollAction action, int trackPosition = 0);

protected:
    QxAddMetaballForm(CMy3DViewDoc& document, QxViewManagerServices& views, QxMetaballAddKind kind);

    // Reads the shown cursor itself: centre and angles converted to the user
    // system as they come (no clean-up of tiny values), widths as they are.
    void applyCursorPlacement(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::uint64_t faceCount() const override { return 0; }
    std::unique_ptr<QxModelFigure> build() override;

private:
    void addCommonFields();
    void addAngleFields();
    void addKindFields();
    // The kind's figure with its element from the values (world placement).
    std::unique_ptr<QxModelFigure> makeFigure();

    QxMetaballAddKind kind_;
    int softnessPosition_ = 100;
};

// One form type per member: the commands run them by type.
template <QxMetaballAddKind Kind>
class QxAddMetaKindForm final : public QxAddMetaballForm {
public:
    QxAddMetaKindForm(CMy3DViewDoc& document, QxViewManagerServices& views)
        : QxAddMetaballForm(document, views, Kind)
    {
    }
};

using QxAddMetaBallForm = QxAddMetaKindForm<QxMetaballAddKind::ball>;
using QxAddMetaEllipsoidForm = QxAddMetaKindForm<QxMetaballAddKind::ellipsoid>;
using QxAddMetaLineForm = QxAddMetaKindForm<QxMetaballAddKind::line>;
using QxAddMetaBoxForm = QxAddMetaKindForm<QxMetaballAddKind::box>;
using QxAddMetaTorusForm = QxAddMetaKindForm<QxMetaballAddKind::torus>;
using QxAddMetaCylinderForm = QxAddMetaKindForm<QxMetaballAddKind::cylinder>;
using QxAddMetaPyramidForm = QxAddMetaKindForm<QxMetaballAddKind::pyramid>;
using QxAddMetaConeForm = QxAddMetaKindForm<QxMetaballAddKind::cone>;

// The torus' refusal of an inner radius above the outer.
inline constexpr char16_t metaTorusRadiiMessage[] = u"外径は、内径より大きな値を入力してください。";
