#include "figures/sdiv/QxSDivSlotMap.h"

#include "geometry/QxElementPool.h"

#include <algorithm>

void QxSDivSlotMap::take(std::size_t count, std::size_t slotSize,
                         const std::function<void(std::size_t, void**)>& take) {
    slotSize_ = slotSize;
    // Pieces large enough for the pool to carve their granules on the team;
    // the buffer stays in the cache from one piece to the next.
    constexpr std::size_t kPiece = std::size_t{1} << 17;
    QxUninitialisedVector<void*> piece;
    // Room for the runs of granules of twelve slots or more (the records of
    // the subdivision meshes); the list grows for larger slots.
    runs_.reserve(count / 12 + 2);
    piece.resize(std::min(kPiece, count));
    while (count_ < count) {
        const std::size_t n = std::min(kPiece, count - count_);
        bool pieceTaken = false; // a failing `take` gives its own slots back
        std::size_t k = 0;
        try {
            take(n, piece.data());
            pieceTaken = true;
            for (; k < n; ++k) {
                if (!listed_ && !addToRuns(static_cast<char*>(piece[k]))) {
                    listRuns(count);
                }
                if (listed_) {
                    list_.push_back(piece[k]);
                }
                ++count_;
            }
        } catch (...) {
            for (; pieceTaken && k < n; ++k) {
                QxElementPool::release(piece[k]);
            }
            giveBack();
            throw;
        }
    }
    finishRuns();
}

bool QxSDivSlotMap::addToRuns(char* slot) {
    if (count_ == 0) {
        first_ = slot;
        firstRun_ = 1;
        return true;
    }
    if (runs_.empty()) {
        if (slot == first_ + firstRun_ * slotSize_) {
            ++firstRun_;
            return true;
        }
    } else if (slot == runs_.back() + lastRun_ * slotSize_) {
        if (runLength_ != 0 && lastRun_ == runLength_) {
            return false; // a run longer than the ones before it
        }
        ++lastRun_;
        return true;
    } else if (runLength_ == 0) {
        if (lastRun_ < 2) {
            return false; // no runs: slots one by one
        }
        runLength_ = lastRun_; // the second run sets the length
    } else if (lastRun_ != runLength_) {
        return false;
    }
    runs_.push_back(slot);
    lastRun_ = 1;
    return true;
}

void QxSDivSlotMap::listRuns(std::size_t capacity) {
    finishRuns(); // the mapped slots as they are
    QxUninitialisedVector<void*> list;
    list.reserve(std::max(capacity, count_ + 1));
    for (std::size_t i = 0; i < count_; ++i) {
        list.push_back((*this)[i]);
    }
    list_.swap(list);
    listed_ = true;
    decltype(runs_)().swap(runs_);
}

void QxSDivSlotMap::finishRuns() noexcept {
    if (listed_) {
        return;
    }
    if (runLength_ == 0) {
        // At most one later run: any length from its own on finds it.
        runLength_ = std::max<std::size_t>(lastRun_, 2);
    }
    reciprocal_ = ~std::uint64_t{0} / runLength_ + 1;
}

void QxSDivSlotMap::giveBack() noexcept {
    finishRuns();
    for (std::size_t i = 0; i < count_; ++i) {
        QxElementPool::release((*this)[i]);
    }
    clear();
}

void QxSDivSlotMap::clear() noexcept {
    count_ = 0;
    listed_ = false;
    list_.clear();
    runs_.clear();
    first_ = nullptr;
    firstRun_ = 0;
    runLength_ = 0;
    lastRun_ = 0;
    reciprocal_ = 0;
}
