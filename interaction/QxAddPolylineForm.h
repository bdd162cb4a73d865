#pragma once
// The option dialog of placing a polyline ("ポリラインの追加", dialog 186): the
// vertices given so far (world coordinates), the last one in user
// coordinates, the closed switch and the render radius. Each finished
// segment is shown as a temporary figure; the polyline enters the document
// when the operation ends, unless it was cancelled.

#include "geometry/Qx3DPoint.h"
#include "interaction/QxPlacingForm.h"

#include <vector>

class QxAddPolylineForm : public QxPlacingForm {
public:
    static constexpr int closedCheck = 1139;
    static constexpr int xField = 1020;
    static constexpr int yField = 1022;
    static constexpr int zField = 1024;
    static constexpr int renderRadiusField = 1669;
    static constexpr int nextButton = 1067;
    static constexpr int backButton = 1068;

    struct Remembered {
        bool collapsed = true;
        float renderRadius = 0.0f;
        bool closed = false;
    };
    static Remembered& remembered();

    explicit QxAddPolylineForm(QxViewManagerServices& views);
    ~QxAddPolylineForm() override;

    // Appends a world vertex and shows it in the fields.
    void addVertex(const Qx3DPoint& world);
    // A right click: the last vertex and its temporary segment go.
    void removeLastVertex();
    // "次へ": the typed vertex, with its temporary segment. False when the
    // fields could not be read.
    bool addTypedVertex();
    // "前へ": the last vertex goes back into the fields to be corrected.
    void takeBackVertex();
    // "前へ" is usable while a vertex exists.
    bool canTakeBack() const { return !vertices.empty(); }

    // OK: marks the polyline for commit (closing it back to its start when
    // "閉じたポリライン" is on) and ends the operation. Cancel drops it.
    void ok() override;
    void cancel() override;

    // The operation's end: the polyline as one step "ポリラインの追加" when it
    // is to be committed and has two vertices or more.
    bool commitPolyline();

    bool closed = false;
    Qx3DPoint position;
    float renderRadius = 0.0f;
    bool commitPending = true;
    bool hasVertices = false;
    std::vector<Qx3DPoint> vertices;

private:
    // The temporary segment from the previous vertex to the last one.
    void showLastSegment();
};
