// The tally of skipped elements and its message.

#include "document/QxSkippedElements.h"

#include <algorithm>

namespace {

// Kinds and causes are ASCII texts of the readers and the file formats.
void appendAscii(std::u16string& text, std::string_view ascii) {
    // Going through unsigned char keeps a byte above 0x7F from being sign-extended where char is
    // signed: 0xE9 becomes 0x00E9, not 0xFFE9.
    for (const char c : ascii)
        text += static_cast<char16_t>(static_cast<unsigned char>(c));
}

} // namespace

void QxSkippedElements::add(std::string_view kind, std::uint64_t count) { add(kind, count, {}); }

// A zero count adds no entry, so empty() stays true and no message arises from it.
void QxSkippedElements::add(std::string_view kind, std::uint64_t count, std::string_view cause) {
    if (count == 0)
        return;
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.kind == kind && entry.cause == cause;
    });
    // Entries are few and unsorted; a linear search keeps them in the order first met, which
    // message() shows.
    if (found != entries_.end())
        found->count += count;
    else
        entries_.push_back(Entry{std::string(kind), std::string(cause), count});
}

// Goes through add() so that equal kind and cause pairs merge: 2 here and 3 in the other give one
// entry of 5.
void QxSkippedElements::add(const QxSkippedElements& other) {
    for (const Entry& entry : other.entries_)
        add(entry.kind, entry.count, entry.cause);
}

// Sums over causes, whereas the overload with a cause reads one entry; 3 for one cause and 4
// without a cause give 7.
std::uint64_t QxSkippedElements::count(std::string_view kind) const {
    std::uint64_t total = 0;
    for (const Entry& entry : entries_)
        if (entry.kind == kind)
            total += entry.count;
    return total;
}

std::uint64_t QxSkippedElements::count(std::string_view kind, std::string_view cause) const {
    const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.kind == kind && entry.cause == cause;
    });
    return found == entries_.end() ? 0 : found->count;
}

std::u16string QxSkippedElements::message() const {
    // Without this return the prefix alone would make an empty tally look like a warning.
    if (entries_.empty())
        return {};
    std::u16string text = u"読み込めなかった要素: ";
    bool first = true;
    for (const Entry& entry : entries_) {
        if (!first)
            text += u", ";
        first = false;
        appendAscii(text, entry.kind);
        text += u" × ";
        appendAscii(text, std::to_string(entry.count));
        if (!entry.cause.empty()) {
            text += u" (";
            appendAscii(text, entry.cause);
            text += u")";
        }
    }
    return text;
}
