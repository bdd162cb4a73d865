#pragma once
// The fixed-column records of an IGES file as this program writes it: the
// free-format sections (Global: 72 columns of parameters, Parameter Data: 64
// columns plus the entity's directory pointer), the two-line Directory
// Entries and the parameter formats. Every line is 80 columns and CR LF. A
// field too long for one line continues on the next, so no line is longer.

#include <string>
#include <string_view>

class QxExportOutput;

// The highest sequence number seven columns hold. A section that would need
// more lines cannot be written: its writer stops writing and reports it.
inline constexpr int kIgesMaximumSequence = 9'999'999;

// Global or Parameter Data lines. Each field is followed by the parameter
// delimiter; the last one of a record by the record delimiter.
class QxIgesSectionWriter {
public:
    // `letter` is 'G' or 'P'; Parameter Data lines carry the directory
    // pointer in columns 65-72, so their parameters take 64 columns.
    QxIgesSectionWriter(QxExportOutput& out, char letter);
    QxIgesSectionWriter(const QxIgesSectionWriter&) = delete;
    QxIgesSectionWriter& operator=(const QxIgesSectionWriter&) = delete;

    // Appends one formatted parameter (pointer: the Parameter Data lines'
    // directory pointer; ignored for Global).
    void appendField(std::string_view field, int directoryPointer = 0);
    // Turns the last delimiter into ';' and writes the pending line. Parameter
    // Data: the next record starts on a new line with the next number; Global:
    // the number stays the count of Global lines.
    void endRecord(int directoryPointer = 0);

    // The number the next line gets.
    int nextSequence() const { return sequence_; }
    // The number of lines written.
    int lineCount() const { return letter_ == 'G' ? sequence_ : sequence_ - 1; }
    // A buffer for formatting one field, reused so that numbers allocate nothing.
    std::string& scratch() { return scratch_; }
    // True once a line would have needed a number above the highest
    // (kIgesMaximumSequence unless set lower); nothing is written from that
    // line on.
    bool overflowed() const { return overflowed_; }
    void setMaximumSequence(int maximum) { maximum_ = maximum; }

private:
    void writePending(int directoryPointer);
    void advance();

    QxExportOutput& out_;
    char letter_;
    std::size_t width_;
    int sequence_ = 1;
    int maximum_ = kIgesMaximumSequence;
    bool overflowed_ = false;
    std::string pending_;
    std::string line_;
    std::string scratch_;
};

// Directory Entry lines, written straight to the file.
class QxIgesDirectoryWriter {
public:
    explicit QxIgesDirectoryWriter(QxExportOutput& out) : out_(out) {}
    QxIgesDirectoryWriter(const QxIgesDirectoryWriter&) = delete;
    QxIgesDirectoryWriter& operator=(const QxIgesDirectoryWriter&) = delete;

    // The pointer the next entity gets (always odd).
    int nextSequence() const { return sequence_; }
    int lineCount() const { return sequence_ - 1; }

    // Writes the entity's two lines (160 columns without line ends) and
    // advances the number by 2.
    void writeLines(const char* first, const char* second);
    // True once an entry would have needed a number above the highest
    // (kIgesMaximumSequence unless set lower); nothing is written from that
    // entry on.
    bool overflowed() const { return overflowed_; }
    void setMaximumSequence(int maximum) { maximum_ = maximum; }

private:
    QxExportOutput& out_;
    int sequence_ = 1;
    int maximum_ = kIgesMaximumSequence;
    bool overflowed_ = false;
};

// The entity's two Directory Entry lines: status blank 00/01 (visible),
// subordinate 00/01 (independent), use 05/00 (parametric), hierarchy 00;
// no colour, level, view, font or label; form 0.
void writeDirectoryEntry(QxIgesDirectoryWriter& writer, int entityType, int parameterPointer,
                         int matrixPointer, bool visible, bool independent, bool parametric,
                         int parameterLineCount);

// Global parameters.
void appendGlobalString(QxIgesSectionWriter& writer, std::string_view bytes);
void appendGlobalInteger(QxIgesSectionWriter& writer, int value);
void appendGlobalReal(QxIgesSectionWriter& writer, double value);
void endGlobalSection(QxIgesSectionWriter& writer);

// Parameter Data of the entity with the given directory pointer.
void appendParameterInteger(QxIgesSectionWriter& writer, int value, int directoryPointer);
// "%.15g" with three-digit exponents.
void appendParameterReal(QxIgesSectionWriter& writer, double value, int directoryPointer);
// "%.9g", for points and subfigure instances.
void appendParameterShortReal(QxIgesSectionWriter& writer, double value, int directoryPointer);
void appendParameterField(QxIgesSectionWriter& writer, std::string_view field, int directoryPointer);
void endParameterData(QxIgesSectionWriter& writer, int directoryPointer);

// "<byte count>H<bytes>".
std::string igesHollerith(std::string_view bytes);
// The text in the Japanese code page; a character it cannot hold becomes '?'.
std::string igesCodePageText(std::u16string_view text);
