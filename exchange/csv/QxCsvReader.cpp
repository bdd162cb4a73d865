// The CSV reader.

#include "exchange/csv/QxCsvReader.h"

#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"
#include "document/QxWqzFileIO.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "exchange/common/QxReadProgress.h"
#include "exchange/common/QxTextLineReader.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "mesh/QxTriangleFigure.h"

#include <array>
#include <memory>
#include <string>

namespace {

// The C runtime's line reading with a 4095-character buffer: at most 4094
// characters, the rest of a longer line coming as the next line.
constexpr std::size_t kCsvLineLength = 4094;

QxTextLineOptions csvLineOptions() {
    QxTextLineOptions options;
    options.lineEnds = QxTextLineOptions::LineEnds::textMode;
    options.keepLineEnd = true;
    options.maxLineLength = kCsvLineLength;
    options.longLines = QxTextLineOptions::LongLines::split;
    return options;
}

bool isCsvSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

bool isCsvBlankLine(std::string_view line) {
    for (const char c : line)
        if (!isCsvSeparator(c) && c != '\n' && c != '\r')
            return false;
    return true;
}

Qx3DPoint csvPoint(const std::string_view* fields) {
    return Qx3DPoint(parseExchangeDouble(fields[0]), parseExchangeDouble(fields[1]),
                     parseExchangeDouble(fields[2]));
}

std::unique_ptr<QxModelFigure> makeCsvFigure(std::size_t fieldCount, const std::string_view* fields,
                                             QxMaterial* material) {
    switch (fieldCount) {
    case 3:
        return std::make_unique<QxPointFigure>(csvPoint(fields), material);
    case 6:
        return std::make_unique<QxLineSegmentFigure>(
            Qx3DSegment(csvPoint(fields), csvPoint(fields + 3)), material);
    default:
        return std::make_unique<QxTriangleFigure>(
            Qx3DTriangle(csvPoint(fields), csvPoint(fields + 3), csvPoint(fields + 6)), material);
    }
}

// Reads every record of `fieldCount` fields until a line with another count
// or the end of the file.
bool readCsvRecords(QxFileReadContext& context, std::size_t fieldCount) {
    QxTextLineReader reader(csvLineOptions());
    if (!reader.open(context.path))
        return false;
    QxReadProgress progress(context);
    std::uint64_t characters = 0;
    std::string line;
    std::array<std::string_view, 9> fields;
    while (reader.readLine(line)) {
        characters += line.size(); // its bytes, line end included
        if (splitCsvFields(line, fields.data(), fields.size()) != fieldCount) {
            // The records end here: the lines not read are said after the read.
            std::uint64_t unread = isCsvBlankLine(line) ? 0 : 1;
            while (reader.readLine(line)) {
                unread += isCsvBlankLine(line) ? 0 : 1;
                if (context.stopped())
                    return false;
            }
            if (unread > 0)
                context.batch.skipped.add("lines", unread);
            return !reader.failed();
        }
        // Each record is one figure (a triangle for nine fields), paid for
        // before it is made.
        QxReadBudget& budget = context.batch.budget;
        if (!budget.reserveFigures(1) || (fieldCount == 9 && !budget.reserveTriangles(1))) {
            if (context.reportErrors)
                context.messages.push_back({readBudgetMessage(budget), true});
            return false;
        }
        context.batch.figures.push_back(
            makeCsvFigure(fieldCount, fields.data(), context.firstMaterial));
        progress.update(characters);
        // A stopped read fails; the loader drops the batch with its figures.
        if (context.stopped())
            return false;
    }
    return !reader.failed();
}

} // namespace

std::size_t splitCsvFields(std::string_view line, std::string_view* fields, std::size_t capacity) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isCsvSeparator(line[i]))
            ++i;
        if (i == line.size())
            break;
        const std::size_t start = i;
        while (i < line.size() && !isCsvSeparator(line[i]))
            ++i;
        if (count < capacity)
            fields[count] = line.substr(start, i - start);
        ++count;
    }
    return count;
}

bool readCsvFile(QxFileReadContext& context) {
    std::size_t fieldCount = 0;
    {
        QxTextLineReader reader(csvLineOptions());
        if (!reader.open(context.path))
            return false;
        std::string first;
        std::array<std::string_view, 9> fields;
        if (reader.readLine(first))
            fieldCount = splitCsvFields(first, fields.data(), fields.size());
        else if (reader.failed())
            return false;
    }
    switch (fieldCount) {
    case 3:
        return readCsvPoints(context);
    case 6:
        return readCsvSegments(context);
    case 9:
        return readCsvTriangles(context);
    default:
        // An empty file, or a first line of no point, segment or triangle.
        if (context.reportErrors)
            context.messages.push_back({wqzDamagedMessage, false});
        return false;
    }
}

bool readCsvPoints(QxFileReadContext& context) {
    return readCsvRecords(context, 3);
}
bool readCsvSegments(QxFileReadContext& context) {
    return readCsvRecords(context, 6);
}
bool readCsvTriangles(QxFileReadContext& context) {
    return readCsvRecords(context, 9);
}
