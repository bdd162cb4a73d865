// The tally of skipped elements and its message.

#include "document/QxSkippedElements.h"

#include <algorithm>

void QxSkippedElements::add(std::string_view kind, std::uint64_t count) {
    if (count == 0)
        return;
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const auto& entry) { return entry.first == kind; });
    if (found != entries_.end())
        found->second += count;
    else
        entries_.emplace_back(std::string(kind), count);
}

void QxSkippedElements::add(const QxSkippedElements& other) {
    for (const auto& [kind, count] : other.entries_)
        add(kind, count);
}

std::uint64_t QxSkippedElements::count(std::string_view kind) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const auto& entry) { return entry.first == kind; });
    return found == entries_.end() ? 0 : found->second;
}

std::u16string QxSkippedElements::message() const {
    if (entries_.empty())
        return {};
    std::u16string text = u"読み込めなかった要素: ";
    bool first = true;
    for (const auto& [kind, count] : entries_) {
        if (!first)
            text += u", ";
        first = false;
        // Kinds are ASCII names from the file formats.
        for (const char c : kind)
            text += static_cast<char16_t>(static_cast<unsigned char>(c));
        text += u" × ";
        for (const char c : std::to_string(count))
            text += static_cast<char16_t>(c);
    }
    return text;
}
