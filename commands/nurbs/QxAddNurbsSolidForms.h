#pragma once
// The six closed NURBS solids of "曲線/曲面(&C)": sphere (306), torus (307),
// cone (344), box (345), cylinder (346) and pyramid (347). Each builds one
// rational bicubic surface, closed around its own z axis in u (the torus in
// v too), from a row and a profile (QxNurbsPrimitiveNets.h) placed by the
// centre and the angles, and adds it as a surface figure. No output type;
// the 3D cursor is read without rounding tiny values away.

#include "commands/nurbs/QxAddNurbsPlacedForm.h"
#include "nurbs/QxNurbsPrimitiveNets.h"

#include <memory>

class QxNurbsSurface;

class QxAddNurbsSolidForm : public QxAddNurbsPlacedForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
    };
    enum class Kind { sphere, torus, cone, cylinder, box, pyramid };

    Kind kind() const { return kind_; }
    // The surface OK would add, placed in the world.
    std::unique_ptr<QxNurbsSurface> makeSurface() const;

protected:
    QxAddNurbsSolidForm(CMy3DViewDoc& document, QxViewManagerServices& views, Kind kind, int dialogId,
                        std::u16string caption, std::u16string undoName);

    // The centre and angle fields (signed reals, 0), for the constructors.
    void addPlacementFields();

    virtual std::vector<QxNurbsRowEntry> row() const = 0;
    virtual std::vector<QxNurbsProfileEntry> profile() const = 0;
    // Two-segment (open, 7 entries) unless a solid says otherwise.
    virtual std::vector<double> knotsV() const { return nurbsTwoSegmentKnots(); }
    virtual bool closedV() const { return false; }

    std::uint64_t faceCount() const override { return 0; }
    std::unique_ptr<QxModelFigure> build() override;

private:
    Kind kind_;
};

class QxAddNurbsSphereForm : public QxAddNurbsSolidForm {
public:
    enum : int { radius = 1143 };
    QxAddNurbsSphereForm(CMy3DViewDoc& document, QxViewManagerServices& views);

protected:
    void applyCursorValues(const double centre[3], const double angles[3], const double size[3]) override;
    std::vector<QxNurbsRowEntry> row() const override { return nurbsCircleRow(); }
    std::vector<QxNurbsProfileEntry> profile() const override;
};

// Remembers the outer value and the ratio inner / outer, not the inner value.
class QxAddNurbsTorusForm : public QxAddNurbsSolidForm {
public:
    enum : int { inner = 1169, outer = 1147, ratio = -1169 };
    QxAddNurbsTorusForm(CMy3DViewDoc& document, QxViewManagerServices& views);

protected:
    void applyCursorValues(const double centre[3], const double angles[3], const double size[3]) override;
    std::u16string validate() override;
    std::vector<QxNurbsRowEntry> row() const override { return nurbsCircleRow(); }
    std::vector<QxNurbsProfileEntry> profile() const override;
    std::vector<double> knotsV() const override { return nurbsClosedCubicKnots(); }
    bool closedV() const override { return true; }
};

// The position is the base centre.
class QxAddNurbsConeForm : public QxAddNurbsSolidForm {
public:
    enum : int { radius = 1143, height = 1121 };
    QxAddNurbsConeForm(CMy3DViewDoc& document, QxViewManagerServices& views);

protected:
    void applyCursorValues(const double centre[3], const double angles[3], const double size[3]) override;
    std::vector<QxNurbsRowEntry> row() const override { return nurbsCircleRow(); }
    std::vector<QxNurbsProfileEntry> profile() const override;
};

// The position is the middle of the axis.
class QxAddNurbsCylinderForm : public QxAddNurbsSolidForm {
public:
    enum : int { radius = 1143, height = 1121 };
    QxAddNurbsCylinderForm(CMy3DViewDoc& document, QxViewManagerServices& views);

protected:
    void applyCursorValues(const double centre[3], const double angles[3], const double size[3]) override;
    std::vector<QxNurbsRowEntry> row() const override { return nurbsCircleRow(); }
    std::vector<QxNurbsProfileEntry> profile() const override;
    std::vector<double> knotsV() const override { return nurbsThreeSegmentKnots(); }
};

class QxAddNurbsBoxForm : public QxAddNurbsSolidForm {
public:
    enum : int { sizeX = 1158, sizeY = 1160, sizeZ = 1162 };
    QxAddNurbsBoxForm(CMy3DViewDoc& document, QxViewManagerServices& views);

protected:
    void applyCursorValues(const double centre[3], const double angles[3], const double size[3]) override;
    std::vector<QxNurbsRowEntry> row() const override;
    std::vector<QxNurbsProfileEntry> profile() const override;
    std::vector<double> knotsV() const override { return nurbsThreeSegmentKnots(); }
};

// The position is the base centre; the angles open at 0 unless the cursor
// gives them.
class QxAddNurbsPyramidForm : public QxAddNurbsSolidForm {
public:
    enum : int { side = 1168, height = 1121 };
    QxAddNurbsPyramidForm(CMy3DViewDoc& document, QxViewManagerServices& views);

protected:
    void applyCursorValues(const double centre[3], const double angles[3], const double size[3]) override;
    std::vector<QxNurbsRowEntry> row() const override;
    std::vector<QxNurbsProfileEntry> profile() const override;
};
