// IGES output records: line layout, continuation and parameter formats.

#include "exchange/iges/QxIgesOutputRecords.h"

#include "exchange/common/QxCodePageText.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "exchange/common/QxExportFrame.h"

#include <cstdio>
#include <optional>

namespace {

constexpr std::string_view kIgesOutLineEnd = "\r\n";

// The longest int, "-2147483648", takes 11 characters and the terminator, so the buffer cannot cut
// it.
void igesOutAppendInteger(std::string& out, int value) {
    char buffer[16];
    const int n = std::snprintf(buffer, sizeof buffer, "%d", value);
    out.append(buffer, static_cast<std::size_t>(n));
}

} // namespace

// Lines have 80 columns. G lines hold 72 of data, then the letter and a seven-digit number;
// parameter lines give up eight more for the directory pointer and hold 64. The 82 reserved add
// the line end.
QxIgesSectionWriter::QxIgesSectionWriter(QxExportOutput& out, char letter)
    : out_(out), letter_(letter), width_(letter == 'G' ? 72 : 64) {
    pending_.reserve(width_);
    line_.reserve(82);
}

// Writes the pending text under the current number and leaves the counting to the caller. After an
// overflow the text is dropped but still cleared, so the loop in appendField() goes on to its end.
void QxIgesSectionWriter::writePending(int directoryPointer) {
    if (overflowed_ || sequence_ > maximum_) {
        overflowed_ = true;
        pending_.clear();
        return;
    }
    line_.assign(pending_);
    // Padding to the full width puts the tail in its fixed columns.
    line_.resize(width_, ' ');
    char tail[24];
    if (letter_ == 'G')
        std::snprintf(tail, sizeof tail, "G%7d", sequence_);
    else
        std::snprintf(tail, sizeof tail, "%8dP%7d", directoryPointer, sequence_);
    line_ += tail;
    line_ += kIgesOutLineEnd;
    out_.write(line_);
    pending_.clear();
}

void QxIgesSectionWriter::advance() {
    // Past the last number the count stays put: the section is refused anyway.
    if (sequence_ <= maximum_)
        ++sequence_;
}

void QxIgesSectionWriter::appendField(std::string_view field, int directoryPointer) {
    // A field and its delimiter that do not fit start a new line.
    if (!pending_.empty() && pending_.size() + field.size() >= width_) {
        writePending(directoryPointer);
        advance();
    }
    // A field longer than a line fills whole lines and goes on below.
    while (field.size() >= width_ - pending_.size()) {
        // A field of 70 on an empty 64-column line fills it and leaves 6 characters and the comma
        // for the next.
        const std::size_t take = width_ - pending_.size();
        pending_.append(field.substr(0, take));
        field.remove_prefix(take);
        writePending(directoryPointer);
        advance();
    }
    pending_.append(field);
    pending_ += ',';
}

void QxIgesSectionWriter::endRecord(int directoryPointer) {
    // The last field's comma becomes the semicolon in place, so ending a record never needs an
    // extra column; a record without fields is a lone semicolon.
    if (!pending_.empty() && pending_.back() == ',')
        pending_.back() = ';';
    else
        pending_ += ';';
    writePending(directoryPointer);
    // After a parameter record the number is that of the next free line, where the next record
    // starts; after the global section it stays at the last line written.
    if (letter_ != 'G')
        advance();
}

void QxIgesDirectoryWriter::writeLines(const char* first, const char* second) {
    // Both lines of an entry must fit, so no half entry is written: with a maximum of 4, entries
    // start at 1 and 3, and the one at 5 is refused.
    if (overflowed_ || sequence_ + 1 > maximum_) {
        overflowed_ = true; // the number stays put: the section is refused
        return;
    }
    out_.write(first);
    out_.write(kIgesOutLineEnd);
    out_.write(second);
    out_.write(kIgesOutLineEnd);
    sequence_ += 2;
}

void writeDirectoryEntry(QxIgesDirectoryWriter& writer, int entityType, int parameterPointer,
                         int matrixPointer, bool visible, bool independent, bool parametric,
                         int parameterLineCount) {
    const int sequence = writer.nextSequence();
    char first[96];
    char second[96];
    // Nine fields of eight columns, the last being the status number of four digit pairs: blanked,
    // subordinate, use, hierarchy. A hidden, dependent entry in parameter space gets 01010500.
    std::snprintf(first, sizeof first, "%8d%8d       0       0       0       0%8d       0%02d%02d%02d00D%7d",
                  entityType, parameterPointer, matrixPointer, visible ? 0 : 1, independent ? 0 : 1,
                  parametric ? 5 : 0, sequence);
    std::snprintf(second, sizeof second, "%8d       0       0%8d       0       0       0               0D%7d",
                  entityType, parameterLineCount, sequence + 1);
    writer.writeLines(first, second);
}

// The prefix counts bytes, not characters, so text must be in its code page before it comes here:
// "abc" becomes "3Habc".
std::string igesHollerith(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 8);
    igesOutAppendInteger(out, static_cast<int>(bytes.size()));
    out += 'H';
    out.append(bytes);
    return out;
}

std::string igesCodePageText(std::u16string_view text) {
    if (std::optional<std::string> whole = wideToMultiByte(text))
        return *whole;
    // Converting piece by piece loses only the characters the code page lacks, each as one '?'. A
    // surrogate pair is tried as a unit, so it costs one '?' and not two.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::size_t length = 1;
        if (text[i] >= 0xD800 && text[i] < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000)
            length = 2;
        if (std::optional<std::string> one = wideToMultiByte(text.substr(i, length)))
            out += *one;
        else
            out += '?';
        i += length - 1;
    }
    return out;
}

void appendGlobalString(QxIgesSectionWriter& writer, std::string_view bytes) {
    writer.appendField(igesHollerith(bytes));
}

void appendGlobalInteger(QxIgesSectionWriter& writer, int value) {
    std::string field;
    igesOutAppendInteger(field, value);
    writer.appendField(field);
}

void appendGlobalReal(QxIgesSectionWriter& writer, double value) {
    writer.appendField(formatExchangeNumberG(value, 9, true));
}

void endGlobalSection(QxIgesSectionWriter& writer) {
    writer.endRecord();
}

void appendParameterInteger(QxIgesSectionWriter& writer, int value, int directoryPointer) {
    // The writer's scratch string is reused to spare an allocation per number. appendField()
    // copies the text before it returns, so the next call may clear it.
    std::string& field = writer.scratch();
    field.clear();
    igesOutAppendInteger(field, value);
    writer.appendField(field, directoryPointer);
}

void appendParameterReal(QxIgesSectionWriter& writer, double value, int directoryPointer) {
    std::string& field = writer.scratch();
    field.clear();
    appendExchangeNumberG(field, value, 15, true);
    writer.appendField(field, directoryPointer);
}

void appendParameterShortReal(QxIgesSectionWriter& writer, double value, int directoryPointer) {
    std::string& field = writer.scratch();
    field.clear();
    appendExchangeNumberG(field, value, 9, true);
    writer.appendField(field, directoryPointer);
}

// For text that is already formatted; it must come without a delimiter, since appendField() adds
// the comma.
void appendParameterField(QxIgesSectionWriter& writer, std::string_view field, int directoryPointer) {
    writer.appendField(field, directoryPointer);
}

void endParameterData(QxIgesSectionWriter& writer, int directoryPointer) {
    writer.endRecord(directoryPointer);
}
