/*
 * Gathers control-point displacements from figures, writes them as XML and reads such XML back.
 * Writing formats the whole text in memory and then replaces the file through an atomic writer.
 * Reading from a file or from a string ends in readDocument, which converts each coordinate with
 * readControlPointAnimationNumber and checks the counts. The XML holds no figure names or point
 * indices, so values are matched by order alone: the reader needs the same figures and points in
 * the same order as the writer.
 */
#include "operations/QxControlPointAnimationFile.h"

#include "document/QxTemporaryFiles.h"
#include "document/QxXmlDocument.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/groups/QxGroupNode.h"

#include <charconv>
#include <memory>
#include <system_error>

namespace {

bool isDigit(char c) {
    // Plain comparisons do not depend on the locale and accept negative char values, for which
    // std::isdigit is undefined.
    return c >= '0' && c <= '9';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Appends `value` as "%.9g" would print it.
void appendCoordinate(std::string& text, double value) {
    // The longest result, such as -1.23456789e-308, has 16 characters, so the conversion cannot
    // run out of room and its error code is not tested.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::general, 9);
    text.append(buffer, result.ptr);
}

// The coordinates of the Position's first x, y and z; false when one lies
// beyond the range of a double.
bool readPosition(const QxXmlElement& position, Qx3DPoint& point) {
    double* const coordinates[3] = {&point.x, &point.y, &point.z};
    const char* const names[3] = {"x", "y", "z"};
    for (int k = 0; k < 3; ++k) {
        *coordinates[k] = 0.0;
        const QxXmlElement element = position.child(names[k]);
        if (element && !readControlPointAnimationNumber(element.text(), *coordinates[k]))
            return false;
    }
    return true;
}

QxControlPointAnimationReadResult readDocument(const QxXmlDocument& document,
                                               const std::vector<std::size_t>& pointCounts,
                                               QxControlPointAnimationValues& values) {
    const QxXmlElement root = document.root();
    if (!root)
        return QxControlPointAnimationReadResult::cannotOpen;
    QxControlPointAnimationValues read;
    // Remembered and tested before the counts, so a value out of range is reported as cannotOpen
    // even when the counts differ too.
    bool outOfRange = false;
    for (QxXmlElement figure = root.child("Figure"); figure;
         figure = figure.nextSiblingElement("Figure")) {
        std::vector<Qx3DPoint>& points = read.emplace_back();
        for (QxXmlElement position = figure.child("Position"); position;
             position = position.nextSiblingElement("Position")) {
            Qx3DPoint point;
            if (!readPosition(position, point))
                outOfRange = true;
            points.push_back(point);
        }
    }
    if (outOfRange)
        return QxControlPointAnimationReadResult::cannotOpen;
    // For expected counts 4 and 2, a file with one figure gives figureCountDiffers, and one with 4
    // and 3 points gives pointCountDiffers.
    if (read.size() != pointCounts.size())
        return QxControlPointAnimationReadResult::figureCountDiffers;
    for (std::size_t i = 0; i < read.size(); ++i)
        if (read[i].size() != pointCounts[i])
            return QxControlPointAnimationReadResult::pointCountDiffers;
    // The caller's values are replaced only here, after all checks, so a failed read leaves them
    // as they were.
    values = std::move(read);
    return QxControlPointAnimationReadResult::read;
}

} // namespace

std::vector<int> controlPointAnimationIndices(QxModelFigure& figure) {
    std::vector<QxControlPoint*> points;
    figure.getSelectedControlPoints(points, true);
    std::vector<int> indices;
    indices.reserve(points.size());
    for (QxControlPoint* point : points) {
        indices.push_back(point->getIndex());
        // The point objects belong to this function once returned, so each is deleted after its
        // index is taken.
        delete point;
    }
    return indices;
}

QxControlPointAnimationValues controlPointAnimationValues(const std::vector<QxModelFigure*>& figures) {
    QxControlPointAnimationValues values;
    values.reserve(figures.size());
    for (QxModelFigure* figure : figures) {
        const std::vector<int> indices = controlPointAnimationIndices(*figure);
        // One zero per index is set up first, so a figure without a joint still gets a list of
        // full length. The offsets follow the order of indices.
        std::vector<Qx3DPoint>& offsets = values.emplace_back(indices.size(), Qx3DPoint{0, 0, 0});
        if (QxGroupNode* joint = figure->getGroup())
            joint->getControlPointOffsets(figure, indices, offsets, true);
    }
    return values;
}

// The text goes straight into one buffer in the layout of the program's XML
// printer (four-space indent, a text element on one line, an empty element
// as "<Name />"); building the element tree first costs several times the
// writing itself.
std::string formatControlPointAnimation(const QxControlPointAnimationValues& values) {
    // Three lines of at most 36 characters a point, and its Position tags.
    constexpr std::size_t bytesPerPoint = 3 * 36 + 2 * 24;
    std::size_t points = 0;
    for (const std::vector<Qx3DPoint>& figure : values)
        points += figure.size();
    std::string text;
    // 64 bytes cover the declaration and root tags, and 32 the tags of one figure, so appending
    // needs no reallocation. Two figures with 1000 points together reserve 156128 bytes.
    text.reserve(64 + 32 * values.size() + bytesPerPoint * points);
    text += "<?xml version=\"1.0\" ?>\n";
    if (values.empty()) {
        text += "<VertexAnimation />\n";
        return text;
    }
    text += "<VertexAnimation>\n";
    for (const std::vector<Qx3DPoint>& figure : values) {
        // An empty figure still gets an element; leaving it out would shift the later figures and
        // change the count on reading.
        if (figure.empty()) {
            text += "    <Figure />\n";
            continue;
        }
        text += "    <Figure>\n";
        for (const Qx3DPoint& point : figure) {
            text += "        <Position>\n            <x>";
            appendCoordinate(text, point.x);
            text += "</x>\n            <y>";
            appendCoordinate(text, point.y);
            text += "</y>\n            <z>";
            appendCoordinate(text, point.z);
            text += "</z>\n        </Position>\n";
        }
        text += "    </Figure>\n";
    }
    text += "</VertexAnimation>\n";
    return text;
}

bool writeControlPointAnimationFile(const std::filesystem::path& path,
                                    const QxControlPointAnimationValues& values) {
    const std::string text = formatControlPointAnimation(values);
    QxAtomicFileWriter writer;
    if (!writer.open(path.string()))
        return false;
    // After a failed write the temporary data is discarded and commit is not reached, so the
    // target is not replaced by a partial file.
    if (!writeAll(writer.fd(), text.data(), text.size())) {
        writer.discard();
        return false;
    }
    // Success depends on commit, since the new content takes the file's place only there.
    return writer.commit();
}

QxControlPointAnimationReadResult readControlPointAnimationFile(
    const std::filesystem::path& path, const std::vector<std::size_t>& pointCounts,
    QxControlPointAnimationValues& values) {
    QxXmlDocument document;
    if (!document.load(path.string()))
        return QxControlPointAnimationReadResult::cannotOpen;
    return readDocument(document, pointCounts, values);
}

QxControlPointAnimationReadResult parseControlPointAnimation(
    const std::string& text, const std::vector<std::size_t>& pointCounts,
    QxControlPointAnimationValues& values) {
    QxXmlDocument document;
    if (!document.parse(text))
        return QxControlPointAnimationReadResult::cannotOpen;
    return readDocument(document, pointCounts, values);
}

std::u16string controlPointAnimationReadMessage(QxControlPointAnimationReadResult result) {
    switch (result) {
    case QxControlPointAnimationReadResult::read:
        return {};
    case QxControlPointAnimationReadResult::cannotOpen:
        return controlPointAnimationOpenFailedMessage;
    case QxControlPointAnimationReadResult::figureCountDiffers:
        return controlPointAnimationFigureCountMessage;
    case QxControlPointAnimationReadResult::pointCountDiffers:
        return controlPointAnimationPointCountMessage;
    }
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new enumerator is not handled.
    return {};
}

// Finds the end of the number by hand and lets std::from_chars convert just that part, so trailing
// text is ignored: "12.5mm" gives 12.5. Text without a number still returns true with 0; false is
// kept for numbers too large for a double.
bool readControlPointAnimationNumber(const std::string& text, double& value) {
    value = 0.0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    // The sign is taken off here because std::from_chars does not accept a leading plus.
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    std::size_t integerDigits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++integerDigits;
    }
    std::size_t fractionDigits = 0;
    if (i < n && text[i] == '.') {
        std::size_t j = i + 1;
        while (j < n && isDigit(text[j])) {
            ++j;
            ++fractionDigits;
        }
        // The point belongs to the number only with a digit on at least one side: "5." and ".5"
        // count, a lone "." does not.
        if (integerDigits + fractionDigits > 0)
            i = j;
    }
    if (integerDigits + fractionDigits == 0)
        return true; // no leading decimal number ("nan", "inf", words): 0
    const std::size_t mantissaEnd = i;
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            exponentNegative = text[j] == '-';
            ++j;
        }
        // An exponent mark without digits is left out of the number, so "2e" and "2e+" both read
        // 2.
        if (j < n && isDigit(text[j])) {
            while (j < n && isDigit(text[j])) {
                // Accumulation stops once the exponent reaches 1000000000, which keeps long long
                // from overflowing and is far beyond a double's range. The remaining digits are
                // still skipped.
                if (exponent < 1000000000)
                    exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            if (exponentNegative)
                exponent = -exponent;
            i = j;
        }
    }
    const std::size_t end = i;

    double parsed = 0.0;
    const char* first = text.data() + mantissaStart;
    const char* last = text.data() + end;
    const auto result = std::from_chars(first, last, parsed, std::chars_format::general);
    // std::from_chars reports the same error for too large and too small and leaves parsed
    // unchanged, so the text itself must decide.
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the range, or so small that it reads 0: the decimal
        // exponent of the first significant digit tells which.
        long long firstDigitExponent = 0;
        bool seenNonZero = false;
        // Counts down to the power of ten of each digit; the last integer digit has 0. In "120"
        // the 1 gets 2, and in "0.05" the 5 gets -2.
        long long position = static_cast<long long>(integerDigits);
        for (std::size_t k = mantissaStart; k < mantissaEnd; ++k) {
            if (text[k] == '.')
                continue;
            --position;
            if (text[k] != '0') {
                firstDigitExponent = position;
                seenNonZero = true;
                break;
            }
        }
        // The sign of the sum is enough, because only extreme numbers get here. "12e400" gives 1 +
        // 400 and fails; "0.05e-400" gives -2 - 400 and reads 0. The zero keeps the sign of the
        // text.
        if (!seenNonZero || firstDigitExponent + exponent < 0) {
            value = negative ? -0.0 : 0.0;
            return true;
        }
        // value is still the 0 set at the start.
        return false;
    }
    if (result.ec != std::errc())
        return true;
    value = negative ? -parsed : parsed;
    return true;
}
