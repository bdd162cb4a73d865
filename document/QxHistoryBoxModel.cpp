/*
 * Stores only the record entries and adds the final entry when the list is asked for, so a
 * selection equal to the record count means the final entry. Every actual change ends by running
 * the change notice, if one is set.
 */
#include "document/QxHistoryBoxModel.h"

#include <algorithm>

std::vector<std::u16string> QxHistoryBoxModel::entries() const {
    std::vector<std::u16string> all = recordEntries_;
    all.emplace_back(finalEntryText);
    return all;
}

void QxHistoryBoxModel::appendEntry(const std::u16string& text) {
    recordEntries_.push_back(text);
    selected_ = recordEntries_.size();
    notifyChange();
}

void QxHistoryBoxModel::removeEntriesFrom(std::size_t index) {
    if (index >= recordEntries_.size())
        return;
    recordEntries_.resize(index);
    selected_ = recordEntries_.size();
    notifyChange();
}

void QxHistoryBoxModel::removeFirstEntries(std::size_t n) {
    // n is the last removed index plus one: an index past the final entry
    // names no entry.
    if (n == 0 || n > recordEntries_.size() + 1)
        return;
    // The final entry is not stored: with 3 records, n = 4 is cut to 3.
    n = std::min(n, recordEntries_.size());
    recordEntries_.erase(recordEntries_.begin(), recordEntries_.begin() + static_cast<std::ptrdiff_t>(n));
    // The test keeps the unsigned difference from wrapping: selection 4 less 2 gives 2, selection
    // 1 gives 0.
    selected_ = selected_ > n ? selected_ - n : 0;
    notifyChange();
}

void QxHistoryBoxModel::select(std::size_t index) {
    selected_ = std::min(index, recordEntries_.size());
    notifyChange();
}

void QxHistoryBoxModel::setEnabled(bool on) {
    if (enabled_ == on)
        return;
    enabled_ = on;
    notifyChange();
}

void QxHistoryBoxModel::notifyChange() const {
    if (changeNotice_)
        changeNotice_();
}
