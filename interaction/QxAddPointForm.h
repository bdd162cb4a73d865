#pragma once
// The option dialog of placing points ("点の追加", dialog 157): the last point
// given in user coordinates and the render radius of new points. Every
// accepted point is committed at once as its own step "点の追加"; the
// operation holds an undo floor so that undo reaches only its own points.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxPlacingForm.h"

class QxAddPointForm : public QxPlacingForm {
public:
    static constexpr int xField = 1020;
    static constexpr int yField = 1022;
    static constexpr int zField = 1024;
    static constexpr int renderRadiusField = 1669;
    static constexpr int addButton = 1704;

    // Kept from one run to the next while the program runs.
    struct Remembered {
        bool collapsed = true;
        float renderRadius = 0.0f;
    };
    static Remembered& remembered();

    explicit QxAddPointForm(QxViewManagerServices& views);
    ~QxAddPointForm() override;

    // A clicked or typed world point: reads the fields (nothing when that
    // fails), commits a point figure and shows the point. True when added.
    bool addPoint(const Qx3DPoint& world);
    // "追加": the typed position.
    bool addTypedPoint();

    // User coordinates of the last point.
    Qx3DPoint position;
    float renderRadius = 0.0f;
};
