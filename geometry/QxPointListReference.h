#pragma once
// Small value objects naming one segment or one vertex of one point list. The
// position in the list's sequence is looked up lazily and cached.

#include "geometry/Qx3DSegment.h"

#include <cstddef>

struct QxPointListVertex;

template <typename List> class QxPointListVertexRefT {
public:
    QxPointListVertexRefT() = default;
    QxPointListVertexRefT(QxPointListVertex* element, const List* list, int position = -1)
        : element_(element), list_(element != nullptr ? list : nullptr),
          position_(element != nullptr ? position : -1) {}

    QxPointListVertex* getElement() const { return element_; }
    const List* getList() const { return list_; }
    void assign(const QxPointListVertexRefT& other) { *this = other; }
    bool isNull() const { return element_ == nullptr; }

    // The stored position, or the element's index in the list (then stored);
    // -1 for a null reference or an element no longer in the list.
    int getPosition() {
        if (element_ == nullptr) {
            return -1;
        }
        if (position_ < 0) {
            const auto& records = list_->getVertexRecords();
            for (std::size_t i = 0; i < records.size(); ++i) {
                if (records[i].get() == element_) {
                    position_ = static_cast<int>(i);
                    break;
                }
            }
        }
        return position_;
    }

    // Moves to the following vertex. Past the last one the reference becomes
    // null, so a walk ends cleanly; an element not in the list stays as it is.
    QxPointListVertexRefT& next() {
        if (getPosition() < 0) {
            return *this;
        }
        const auto& records = list_->getVertexRecords();
        const std::size_t following = static_cast<std::size_t>(position_) + 1;
        if (following >= records.size()) {
            *this = QxPointListVertexRefT();
        } else {
            element_ = records[following].get();
            position_ = static_cast<int>(following);
        }
        return *this;
    }

private:
    QxPointListVertex* element_ = nullptr;
    const List* list_ = nullptr;
    int position_ = -1;
};

template <typename List> class QxPointListSegmentRefT {
public:
    using Segment = typename List::Segment;
    using Attribute = typename List::Attribute;
    using AttributedSegment = typename List::AttributedSegment;
    using VertexRef = QxPointListVertexRefT<List>;

    QxPointListSegmentRefT() = default;
    QxPointListSegmentRefT(Segment* element, const List* list, int position = -1)
        : element_(element), list_(element != nullptr ? list : nullptr),
          position_(element != nullptr ? position : -1) {}

    Segment* getElement() const { return element_; }
    void assign(const QxPointListSegmentRefT& other) { *this = other; }
    bool isNull() const { return element_ == nullptr; }
    const List* getList() const { return list_; }

    // From the start vertex to the end vertex, with the attribute; all zero for
    // a null reference.
    AttributedSegment getSegment() const {
        AttributedSegment out;
        if (element_ != nullptr) {
            out.segment = Qx3DSegment(*element_->startVertex, *element_->endVertex);
            out.attribute = element_->attribute;
        }
        return out;
    }

    int getPosition() {
        if (element_ == nullptr) {
            return -1;
        }
        if (position_ < 0) {
            const auto& records = list_->getSegmentRecords();
            for (std::size_t i = 0; i < records.size(); ++i) {
                if (records[i].get() == element_) {
                    position_ = static_cast<int>(i);
                    break;
                }
            }
        }
        return position_;
    }

    // Moves to the following segment; past the last one the reference becomes
    // null. An element not in the list stays as it is.
    QxPointListSegmentRefT& next() {
        if (getPosition() < 0) {
            return *this;
        }
        const auto& records = list_->getSegmentRecords();
        const std::size_t following = static_cast<std::size_t>(position_) + 1;
        if (following >= records.size()) {
            *this = QxPointListSegmentRefT();
        } else {
            element_ = records[following].get();
            position_ = static_cast<int>(following);
        }
        return *this;
    }

    // End 0 is the start vertex, end 1 the end vertex; null otherwise.
    VertexRef getVertexRef(int end) const {
        if (element_ == nullptr || end < 0 || end > 1) {
            return {};
        }
        return VertexRef(end == 0 ? element_->startVertex : element_->endVertex, list_);
    }

    Attribute getAttribute() const { return element_ != nullptr ? element_->attribute : 0; }

private:
    Segment* element_ = nullptr;
    const List* list_ = nullptr;
    int position_ = -1;
};
