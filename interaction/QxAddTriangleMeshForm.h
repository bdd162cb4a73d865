#pragma once
// The option dialog of placing a triangle mesh ("三角形メッシュの追加", dialog
// 418): the points given so far (world coordinates), numbered in order, and
// the two sides of the fan or strip they form. Each new point closes one
// triangle with the last points of both sides, as the fan mode in force when
// it comes says; the triangles are shown as temporary figures and become one
// mesh figure when the operation ends, however it ends.

#include "geometry/Qx3DPoint.h"
#include "geometry/Qx3DTriangle.h"
#include "interaction/QxPlacingForm.h"

#include <functional>
#include <vector>

class QxTriangleMesh;

// The side entries of point number n (n >= 1) given in the fan mode: point 1
// starts both sides, every later point advances one of them.
void appendFanSides(std::vector<int>& sideA, std::vector<int>& sideB, int n, int fanMode);
// The triangles the two sides form over the points, in the order they were
// formed.
std::vector<Qx3DTriangle> fanTriangles(const std::vector<Qx3DPoint>& points,
                                       const std::vector<int>& sideA,
                                       const std::vector<int>& sideB);
// A new mesh of the triangles: corners within 1e-5 merged, triangles with two
// coinciding corners left out, topology built.
QxTriangleMesh* makePlacedMesh(const std::vector<Qx3DTriangle>& triangles);

class QxAddTriangleMeshForm : public QxPlacingForm {
public:
    static constexpr int xField = 1020;
    static constexpr int yField = 1022;
    static constexpr int zField = 1024;
    // Radios of the fan modes 0, 1, 2.
    static constexpr int turnRightRadio = 1732;
    static constexpr int turnLeftRadio = 1733;
    static constexpr int alternateRadio = 1734;
    static constexpr int addButton = 1704;

    // "右回転": a fan around the first point; "左回転": the same fan turned
    // the other way; "交互": a strip.
    enum FanMode { turnRight = 0, turnLeft = 1, alternate = 2 };

    struct Remembered {
        bool collapsed = true;
        int fanMode = alternate;
    };
    static Remembered& remembered();

    explicit QxAddTriangleMeshForm(QxViewManagerServices& views);
    ~QxAddTriangleMeshForm() override;

    void addMeshPoint(const Qx3DPoint& world);
    // A right click: the last point, its side entries and its triangle go.
    void removeLastMeshPoint();
    // "追加": the typed point. False when the fields could not be read.
    bool addTypedPoint();
    // The triangles of the points so far, in the order they were formed.
    std::vector<Qx3DTriangle> buildTriangles() const;

    // "閉じる" reads the fields, then ends the operation.
    void ok() override;

    // The operation's end: the mesh as one step "三角形メッシュの追加" when there
    // are three points or more. Corners within 1e-5 are merged and triangles
    // with two coinciding corners are left out.
    bool commitMesh();

    // Called before a typed point is added while exactly one point exists:
    // the operation drops the band that still ends at the mouse.
    std::function<void()> beforeTypedSecondPoint;

    Qx3DPoint position;
    int fanMode = alternate;
    std::vector<Qx3DPoint> meshPoints;
    std::vector<int> sideA;
    std::vector<int> sideB;
};
