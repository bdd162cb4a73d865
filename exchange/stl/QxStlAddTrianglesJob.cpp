/*
 * Adds one batch to the shared mesh unless the read was stopped or has failed, and flags its own
 * failure.
 */
#include "exchange/stl/QxStlAddTrianglesJob.h"

void QxStlAddTrianglesJob::run() {
    if ((stop_ != nullptr && stop_->load()) || (failed_ != nullptr && failed_->load()))
        return;
    try {
        for (const Qx3DTriangle& triangle : batch_)
            mesh_.addTriangle(triangle, 0.0);
    } catch (...) {
        if (failed_ != nullptr)
            failed_->store(true);
        throw;
    }
}
