#pragma once
// The IGES 5.3 file of the document (fixed 80-column ASCII, CR LF): Start,
// Global, Directory Entry, Parameter Data and Terminate sections. The part
// definitions come first as Subfigure Definitions (a part after every part
// it places), then the figure list, then the metaball field's surface as
// triangles. Lengths are written as the model holds them; the unit option
// only names the unit in the Global section.

#include "document/QxExchangeOptions.h"

#include <ctime>
#include <string>

class CMy3DViewDoc;
class QxExportOutput;

// Writes the whole file to `out`. `path` is the destination's name (its
// last component goes into the Global section; the Parameter Data section
// is gathered in a nameless temporary file in its folder), `now` the time
// the Global section declares (UTC). False when the temporary file cannot
// be made or written, or when the Directory Entry or Parameter Data section
// would need more lines than seven-digit sequence numbers count.
bool writeIgesFile(CMy3DViewDoc& document, const QxExchangeOptions::Iges& options,
                   QxExportOutput& out, const std::string& path, std::time_t now);

// The Global section's unit flag and name for the unit option (0 mm, 1 m,
// anything else inch).
int igesUnitFlag(int unitOption);
const char* igesUnitName(int unitOption);
