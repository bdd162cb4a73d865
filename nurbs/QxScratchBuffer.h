#pragma once
// Scratch space for evaluation: on the stack for ordinary sizes, on the heap
// only beyond them, so that evaluating curves and surfaces from many threads
// allocates nothing in the common case.

#include <cstddef>
#include <memory>

template <typename T, std::size_t LocalSize>
class QxScratchBuffer {
public:
    explicit QxScratchBuffer(std::size_t size) : size_(size) {
        if (size > LocalSize) {
            heap_ = std::make_unique<T[]>(size);
            data_ = heap_.get();
        } else {
            data_ = local_;
        }
    }
    QxScratchBuffer(const QxScratchBuffer&) = delete;
    QxScratchBuffer& operator=(const QxScratchBuffer&) = delete;

    T* data() noexcept { return data_; }
    T& operator[](std::size_t i) noexcept { return data_[i]; }
    std::size_t size() const noexcept { return size_; }

private:
    T local_[LocalSize];
    std::unique_ptr<T[]> heap_;
    T* data_;
    std::size_t size_;
};

// Basis values of one span (degree + 1 values).
using QxBasisScratch = QxScratchBuffer<double, 32>;
// Basis derivative rows ((order + 1) x (degree + 1) values).
using QxBasisDerivativeScratch = QxScratchBuffer<double, 256>;
