#pragma once
// A job of the IGES read's pool: hands a new surface figure its surface,
// which builds the figure's tessellation on the worker. The figure is new to
// the read and no other thread touches it until the pool has been joined.

#include "geometry/QxThreadPool.h"

#include <memory>

class QxNurbsSurface;
class QxNurbsSurfaceFigure;

class QxIgesSurfaceTask : public QxThreadJob {
public:
    QxIgesSurfaceTask(QxNurbsSurfaceFigure* figure, std::unique_ptr<QxNurbsSurface> surface);
    ~QxIgesSurfaceTask() override;
    void run() override;

private:
    QxNurbsSurfaceFigure* figure_;
    std::unique_ptr<QxNurbsSurface> surface_;
};
