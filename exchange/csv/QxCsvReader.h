#pragma once
// Reading CSV lists of points, segments and triangles: one record per line
// of 3, 6 or 9 numbers separated by runs of blanks, tabs and commas. The
// first line's field count chooses the kind; a later line with another
// count ends the read (successfully). The figures take the document's first
// material; nothing else travels with the data.

#include <cstddef>
#include <string_view>

struct QxFileReadContext;

// The loader's reader of ".csv": false (without a message) when the file
// cannot be opened or its first line is empty or has no 3, 6 or 9 fields.
bool readCsvFile(QxFileReadContext& context);

// Read the whole file as one kind. False (the batch to be dropped) when the
// file cannot be opened or the read is stopped.
bool readCsvPoints(QxFileReadContext& context);
bool readCsvSegments(QxFileReadContext& context);
bool readCsvTriangles(QxFileReadContext& context);

// The fields of one line as the reader splits it (the line's LF kept, as
// the C runtime's line reading gives it: it ends the last field, or forms a
// field of its own after a trailing separator). Stores at most `capacity`
// fields in `fields` and returns how many the line has.
std::size_t splitCsvFields(std::string_view line, std::string_view* fields, std::size_t capacity);
