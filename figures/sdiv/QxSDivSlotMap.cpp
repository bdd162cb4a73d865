#include "figures/sdiv/QxSDivSlotMap.h"

#include "geometry/QxElementPool.h"

#include <algorithm>
#include <cstdint>

void QxSDivSlotMap::take(std::size_t count, std::size_t slotSize,
                         const std::function<void(std::size_t, void**)>& take) {
    slotSize_ = slotSize;
    // Pieces large enough for the pool to carve their granules on the team;
    // the buffer stays in the cache from one piece to the next.
    constexpr std::size_t kPiece = std::size_t{1} << 17;
    QxUninitialisedVector<void*> piece;
    // Room for the runs of granules of twelve slots or more (the records of
    // the subdivision meshes), should their starts need a list; it grows
    // for larger slots.
    expectedRuns_ = count / 12 + 2;
    piece.resize(std::min(kPiece, count));
    while (count_ < count) {
        const std::size_t n = std::min(kPiece, count - count_);
        bool pieceTaken = false; // a failing `take` gives its own slots back
        std::size_t k = 0;
        try {
            take(n, piece.data());
            pieceTaken = true;
            while (k < n) {
                if (listed_) {
                    list_.insert(list_.end(), piece.begin() + static_cast<std::ptrdiff_t>(k),
                                 piece.begin() + static_cast<std::ptrdiff_t>(n));
                    count_ += n - k;
                    k = n;
                    break;
                }
                const auto slot = reinterpret_cast<std::uintptr_t>(piece[k]);
                if (!addToRuns(slot)) {
                    listRuns(count);
                    continue;
                }
                ++count_;
                ++k;
                // The slots right after it in memory join its run, up to
                // the length of the runs before it.
                std::size_t& run = runCount_ == 1 ? firstRun_ : lastRun_;
                const std::size_t room = runCount_ == 1 || runLength_ == 0
                                             ? n - k
                                             : std::min(n - k, runLength_ - run);
                const std::uintptr_t start = slot + slotSize_;
                std::size_t m = 0;
                while (m < room && reinterpret_cast<std::uintptr_t>(piece[k + m]) == start + m * slotSize_) {
                    ++m;
                }
                run += m;
                count_ += m;
                k += m;
            }
            if (count_ == count && !listed_ && !finishRuns()) {
                listRuns(count);
            }
        } catch (...) {
            for (; pieceTaken && k < n; ++k) {
                QxElementPool::release(piece[k]);
            }
            giveBack();
            throw;
        }
    }
}

void QxSDivSlotMap::appendRunSlowly(std::uintptr_t slot) {
    if (strided_) {
        if (runCount_ == 0) {
            first_ = slot;
        } else if (runCount_ == 1) {
            second_ = slot;
        } else if (runCount_ == 2) {
            stride_ = slot - second_; // modulo 2^64, as every start is found
            nextStart_ = slot + stride_;
        } else {
            listStarts(expectedRuns_); // not at the distance (see appendRun)
        }
    }
    if (!strided_) {
        runs_.push_back(slot);
    }
    ++runCount_;
}

void QxSDivSlotMap::listStarts(std::size_t capacity) {
    QxUninitialisedVector<std::uintptr_t> starts;
    starts.reserve(std::max(capacity, runCount_ + 1));
    for (std::size_t r = 0; r < runCount_; ++r) {
        starts.push_back(takenRunStart(r));
    }
    runs_.swap(starts);
    strided_ = false;
}

bool QxSDivSlotMap::addToRuns(std::uintptr_t slot) {
    if (count_ == 0) {
        appendRun(slot);
        firstRun_ = 1;
        return true;
    }
    const std::uintptr_t last = takenRunStart(runCount_ - 1);
    if (runCount_ == 1) {
        if (slot == last + firstRun_ * slotSize_) {
            ++firstRun_;
            return true;
        }
    } else if (slot == last + lastRun_ * slotSize_) {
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
    appendRun(slot);
    lastRun_ = 1;
    return true;
}

std::uintptr_t QxSDivSlotMap::walkedSlot(std::size_t run, std::size_t k) const {
    return takenRunStart(run) + k * slotSize_;
}

void QxSDivSlotMap::listRuns(std::size_t capacity) {
    QxUninitialisedVector<void*> list;
    list.reserve(std::max(capacity, count_ + 1));
    for (std::size_t r = 0; r < runCount_ && list.size() < count_; ++r) {
        const std::size_t length = r == 0 ? firstRun_ : r + 1 < runCount_ ? runLength_ : lastRun_;
        for (std::size_t k = 0; k < length; ++k) {
            list.push_back(reinterpret_cast<void*>(walkedSlot(r, k)));
        }
    }
    list_.swap(list);
    listed_ = true;
    decltype(runs_)().swap(runs_);
    runCount_ = 0;
    strided_ = true;
}

bool QxSDivSlotMap::finishRuns() {
    // At most one later run: any length from its own on finds it.
    const std::size_t length =
        runLength_ != 0 ? runLength_ : std::max<std::size_t>({lastRun_, firstRun_, 2});
    if (firstRun_ > length) {
        return false;
    }
    const std::size_t pad = length - firstRun_;
    // The first run, started early, at the distance of the others.
    if (strided_ && runCount_ >= 3 && second_ - (first_ - pad * slotSize_) != stride_) {
        listStarts(runCount_);
    }
    runLength_ = length;
    pad_ = pad;
    if (strided_) {
        first_ -= pad_ * slotSize_;
        stride_ = runCount_ >= 2 ? second_ - first_ : 0;
    } else {
        runs_[0] -= pad_ * slotSize_;
    }
    reciprocal_ = ~std::uint64_t{0} / runLength_ + 1;
    return true;
}

void QxSDivSlotMap::giveBack() noexcept {
    if (listed_) {
        for (void* slot : list_) {
            QxElementPool::release(slot);
        }
    } else {
        for (std::size_t r = 0; r < runCount_; ++r) {
            const std::size_t length = r == 0 ? firstRun_ : r + 1 < runCount_ ? runLength_ : lastRun_;
            for (std::size_t k = 0; k < length; ++k) {
                QxElementPool::release(reinterpret_cast<void*>(walkedSlot(r, k)));
            }
        }
    }
    clear();
}

void QxSDivSlotMap::clear() noexcept {
    count_ = 0;
    listed_ = false;
    list_.clear();
    runs_.clear();
    runCount_ = 0;
    strided_ = true;
    first_ = 0;
    second_ = 0;
    stride_ = 0;
    nextStart_ = 0;
    firstRun_ = 0;
    runLength_ = 0;
    lastRun_ = 0;
    pad_ = 0;
    reciprocal_ = 0;
}
