#pragma once
// Faces' corner indices held in one list, read as a list per face: face i's
// corners are corners[firstCorner[i]] up to corners[firstCorner[i + 1]]. A
// mesh build of a million faces then makes no list per face.

#include <cstddef>
#include <cstdint>
#include <vector>

class QxFlatFaceCorners {
public:
    // One face's corners, as a face's own list would answer.
    class Face {
    public:
        Face(const std::int32_t* first, std::size_t count) : first_(first), count_(count) {}
        std::size_t size() const { return count_; }
        std::int32_t operator[](std::size_t k) const { return first_[k]; }

    private:
        const std::int32_t* first_;
        std::size_t count_;
    };

    // Both lists are referred to, not copied. `firstCorner` has one entry
    // more than the faces, rising, its last at most the corners' count (else
    // the lists read as no faces).
    QxFlatFaceCorners(const std::vector<std::int32_t>& corners,
                      const std::vector<std::size_t>& firstCorner)
        : corners_(corners), firstCorner_(firstCorner) {}

    std::size_t size() const {
        return firstCorner_.empty() || firstCorner_.back() > corners_.size()
                   ? 0
                   : firstCorner_.size() - 1;
    }
    Face operator[](std::size_t i) const {
        return Face(corners_.data() + firstCorner_[i], firstCorner_[i + 1] - firstCorner_[i]);
    }

private:
    const std::vector<std::int32_t>& corners_;
    const std::vector<std::size_t>& firstCorner_;
};
