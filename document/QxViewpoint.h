#pragma once
// A stored camera state: an eye position of the document, or the saved view of
// a user coordinate system. The view is kept as a world box around the gaze
// point, so it fits any viewport.

#include "figures/core/QxExtraDataStore.h"
#include "geometry/Qx3DPoint.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class QxCamera;

class QxViewpoint {
public:
    explicit QxViewpoint(std::u16string name = {});
    // Deep copy, the coordinate-system index included.
    QxViewpoint(const QxViewpoint& other);
    QxViewpoint& operator=(const QxViewpoint&) = delete;
    // Tells the extension interface's handles when it was watched.
    virtual ~QxViewpoint();

    // Copies every field except the coordinate-system index; the extra data
    // becomes a deep copy of the source's (or none).
    void assign(const QxViewpoint& source);
    void setFromCamera(const QxCamera& camera);
    // The perspective angle is set only for a perspective eye position.
    void applyToCamera(QxCamera& camera) const;
    // Centre of the view box and half its diagonal.
    void getViewRange(Qx3DPoint& centre, double& radius) const;
    // The six stored values in their stored order, one pair per axis.
    void getViewRange(double& maxX, double& minX, double& maxY, double& minY, double& maxZ,
                      double& minZ) const;
    // The range regrouped as a box: maximum x, y, z, then minimum x, y, z.
    std::array<double, 6> getViewBox() const;

    std::u16string name;
    bool perspective = false;
    double perspectiveAngle = 20.0; // degrees; 0 when taken from a parallel camera
    double viewAngle1 = 0.0;
    double viewAngle2 = 0.0;
    double viewAngle3 = 0.0;
    double expandRatio = 1.0;
    double panX = 0.0;
    double panY = 0.0;
    // x max, x min, y max, y min, z max, z min.
    double box[6] = {10, -10, 10, -10, 10, -10};
    // "ファイルを開いた時の視点位置".
    bool openWithDocument = false;
    // The user coordinate system made current with this eye position.
    std::int32_t coordinateSystem = 0;
    std::unique_ptr<QxExtraDataStore> extraData;
};
