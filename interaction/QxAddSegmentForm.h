#pragma once
// The option dialog of placing line segments ("線分の追加", dialog 158): the
// start point and the end point (or the vector from the start while
// "終点をベクトルで表示" is on), both in user coordinates, the render radius,
// and which point the next click sets. Every second point commits a segment
// as its own step "線分の追加", down to the operation's undo floor.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxPlacingForm.h"

#include <string>

class QxAddSegmentForm : public QxPlacingForm {
public:
    static constexpr int startXField = 1035;
    static constexpr int startYField = 1038;
    static constexpr int startZField = 1039;
    static constexpr int endXField = 1025;
    static constexpr int endYField = 1026;
    static constexpr int endZField = 1027;
    static constexpr int endGroup = 2221;
    static constexpr int endAsVectorCheck = 2220;
    static constexpr int renderRadiusField = 1669;
    static constexpr int addButton = 1704;

    struct Remembered {
        bool collapsed = true;
        float renderRadius = 0.0f;
        bool endAsVector = false;
    };
    static Remembered& remembered();

    explicit QxAddSegmentForm(QxViewManagerServices& views);
    ~QxAddSegmentForm() override;

    // A click: sets the start point, or the end point and commits.
    void addClickedPoint(const Qx3DPoint& world);
    // A right click while the end is expected: back to the start point.
    void stepBack();
    // The points in world coordinates from the fields.
    Qx3DPoint startWorld() const;
    Qx3DPoint endWorld() const;
    // "追加": commits the typed segment. False when the fields could not be read.
    bool addTypedSegment();
    // A field of the start group (false) or the end group (true) took the
    // focus: the next click sets that point.
    void focusPointGroup(bool endGroup);
    // "終点をベクトルで表示" switched: the end fields change between position and
    // vector.
    void switchEndAsVector(bool on);
    // The caption of group 2221.
    std::u16string endGroupCaption() const;

    Qx3DPoint startPoint;
    Qx3DPoint endPoint;
    float renderRadius = 0.0f;
    int expectingEnd = 0;
    bool endAsVector = false;

private:
    void commitSegment();
};
