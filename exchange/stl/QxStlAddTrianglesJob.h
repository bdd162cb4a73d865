#pragma once
// A job of the ASCII STL reader's one-worker pool: adds one batch of
// triangles to the mesh in their order, merging only identical corners.

#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/QxThreadPool.h"

#include <atomic>
#include <vector>

class QxStlAddTrianglesJob : public QxThreadJob {
public:
    // `stop` and `failed` (may be null) are shared by the jobs of one read:
    // while either is set a job adds nothing (the read is given up and the
    // mesh dropped); a job that throws sets `failed` before the pool keeps
    // its exception, so that no later job touches a half-changed mesh.
    QxStlAddTrianglesJob(QxTriangleMesh& mesh, std::vector<Qx3DTriangle> batch,
                         const std::atomic<bool>* stop = nullptr, std::atomic<bool>* failed = nullptr)
        : mesh_(mesh), batch_(std::move(batch)), stop_(stop), failed_(failed) {}

    void run() override;

private:
    QxTriangleMesh& mesh_;
    std::vector<Qx3DTriangle> batch_;
    const std::atomic<bool>* stop_;
    std::atomic<bool>* failed_;
};
