#include "figures/metafield/FieldWorkerPool.h"

#include "figures/metafield/QxMetaCell.h"
#include "figures/metafield/QxMetaFieldEvaluation.h"

#include <algorithm>
#include <cmath>
#include <system_error>

FieldJob::FieldJob() {
    vertices.reserve(capacity);
    elementLists.reserve(capacity);
    elementCounts.reserve(capacity);
}

void computeFieldNormal(double threshold, const QxMetaElement* const* elements, int count, float x,
                        float y, float z, float& nx, float& ny, float& nz) {
    const float h = 0.0005f;
    const double f = evaluateScalarField(threshold, elements, count, x, y, z);
    const float dx =
        static_cast<float>(f - evaluateScalarField(threshold, elements, count, x + h, y, z));
    const float dy =
        static_cast<float>(f - evaluateScalarField(threshold, elements, count, x, y + h, z));
    const float dz =
        static_cast<float>(f - evaluateScalarField(threshold, elements, count, x, y, z + h));
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (length > 1e-14f) {
        nx = dx / length;
        ny = dy / length;
        nz = dz / length;
    } else {
        nx = 0.0f;
        ny = 0.0f;
        nz = 0.0f;
    }
}

FieldWorkerPool::~FieldWorkerPool() {
    if (running_) {
        stop();
    }
}

void FieldWorkerPool::start(double threshold) {
    if (running_) {
        stop();
    }
    threshold_ = threshold;
    queue_.clear();
    handedOver_ = 0;
    processedSizes_.clear();
    current_ = std::make_unique<FieldJob>();
    running_ = true;
    try {
        if (failNextStart_) {
            failNextStart_ = false;
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        worker_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
        // No worker: jobs are processed where they are handed over.
    }
}

void FieldWorkerPool::submitVertex(QxMetaVertex* vertex, const QxMetaElement* const* elements,
                                   int count) {
    if (!running_) {
        // Outside a polygonization nobody would pick the vertex up.
        computeFieldNormal(threshold_, elements, count, vertex->x, vertex->y, vertex->z,
                           vertex->normalX, vertex->normalY, vertex->normalZ);
        return;
    }
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    auto list = std::make_unique<const QxMetaElement*[]>(n);
    if (n > 0) {
        std::copy(elements, elements + n, list.get());
    }
    current_->vertices.push_back(vertex);
    current_->elementLists.push_back(std::move(list));
    current_->elementCounts.push_back(static_cast<int>(n));
    if (current_->vertices.size() == FieldJob::capacity) {
        auto full = std::move(current_);
        current_ = std::make_unique<FieldJob>();
        ++handedOver_;
        handOver(std::move(full));
    }
}

void FieldWorkerPool::stop() {
    if (!running_) {
        return;
    }
    handOver(std::move(current_));
    handOver(nullptr);
    if (worker_.joinable()) {
        worker_.join();
    }
    queue_.clear();
    running_ = false;
}

void FieldWorkerPool::handOver(std::unique_ptr<FieldJob> job) {
    if (!worker_.joinable()) {
        if (job != nullptr) {
            process(*job);
        }
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        queue_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void FieldWorkerPool::run() {
    for (;;) {
        std::unique_ptr<FieldJob> job;
        {
            std::unique_lock<std::mutex> guard(lock_);
            wake_.wait(guard, [this] { return !queue_.empty(); });
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        if (job == nullptr) {
            return;
        }
        process(*job);
    }
}

void FieldWorkerPool::process(FieldJob& job) {
    for (std::size_t i = 0; i < job.vertices.size(); ++i) {
        QxMetaVertex& v = *job.vertices[i];
        computeFieldNormal(threshold_, job.elementLists[i].get(), job.elementCounts[i], v.x, v.y,
                           v.z, v.normalX, v.normalY, v.normalZ);
        job.elementLists[i].reset();
    }
    processedSizes_.push_back(job.vertices.size());
}
