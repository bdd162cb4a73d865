#pragma once
// The IGES 5.3 file of the document (fixed 80-column ASCII, CR LF): Start,
// Global, Directory Entry, Parameter Data and Terminate sections. The part
// definitions come first as Subfigure Definitions (a part after every part
// it places), then the figure list, then the metaball field's surface as
// triangles. Lengths are written as the model holds them; the unit option
// only names the unit in the Global section.

#include "document/QxExchangeOptions.h"
#include "exchange/iges/QxIgesOutputRecords.h"

#include <cstddef>
#include <ctime>
#include <string>

class CMy3DViewDoc;
class QxExportOutput;

// What a write left out for the format's line limit: each section numbers
// its lines in seven columns, so it holds at most kIgesMaximumSequence
// (9,999,999) lines.
struct QxIgesLeftOut {
    // The limit the write keeps to (lower only in tests).
    int maximumLines = kIgesMaximumSequence;
    // Top-level figures not written, from the first that passed the limit
    // on (the metaball field's surface counts as one).
    std::size_t figures = 0;
    // The part definitions alone pass it: nothing is written.
    bool partDefinitions = false;
};

// Writes the whole file to `out`. `path` is the destination's name (its
// last component goes into the Global section; the Directory Entry and
// Parameter Data sections are gathered in nameless temporary files in its
// folder), `now` the time the Global section declares (UTC). Figures that
// would pass the sections' line limit are left out whole and counted in
// `leftOut`. False when a temporary file cannot be made or written, or when
// the part definitions alone pass the limit.
bool writeIgesFile(CMy3DViewDoc& document, const QxExchangeOptions::Iges& options,
                   QxExportOutput& out, const std::string& path, std::time_t now,
                   QxIgesLeftOut* leftOut = nullptr);

// The Global section's unit flag and name for the unit option (0 mm, 1 m,
// anything else inch).
int igesUnitFlag(int unitOption);
const char* igesUnitName(int unitOption);
