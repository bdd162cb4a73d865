#pragma once
// What the main frame's history box shows: one entry per undo record, oldest
// first, then the final entry "-----". Entry k stands for the state with the
// first k records applied. The frame's combo box mirrors this model.

#include <functional>
#include <string>
#include <vector>

class QxHistoryBoxModel {
public:
    static constexpr char16_t finalEntryText[] = u"-----";

    // Record entries followed by the final entry.
    std::vector<std::u16string> entries() const;
    std::size_t recordEntryCount() const noexcept { return recordEntries_.size(); }
    const std::u16string& recordEntry(std::size_t i) const { return recordEntries_.at(i); }

    // Inserts before the final entry and selects the final entry.
    void appendEntry(const std::u16string& text);
    // Removes the record entries from `index` on and selects the final
    // entry; nothing happens when no record entry lies there.
    void removeEntriesFrom(std::size_t index);
    // Removes the first n record entries and moves the selection up by n
    // (not below 0); the final entry stays. Nothing happens when n exceeds
    // the whole list (the record entries and the final entry).
    void removeFirstEntries(std::size_t n);
    void select(std::size_t index);
    std::size_t selectedIndex() const noexcept { return selected_; }
    void setEnabled(bool on);
    bool isEnabled() const noexcept { return enabled_; }

    // Called after every change of the entries, the selection or the
    // enabled state (the main window's history combo follows it).
    void setChangeNotice(std::function<void()> notice) { changeNotice_ = std::move(notice); }

private:
    void notifyChange() const;

    std::vector<std::u16string> recordEntries_;
    std::size_t selected_ = 0;
    bool enabled_ = true;
    std::function<void()> changeNotice_;
};
