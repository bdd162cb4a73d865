// The start-up binding of the exchange formats' readers: one line per
// format.

#include "exchange/QxExchangeReaders.h"

#include "document/QxFileReaderTable.h"
#include "exchange/csv/QxCsvReader.h"
#include "exchange/threeds/Qx3dsFileReader.h"

void registerExchangeReaders() {
    registerFileReader(QxFileKind::csv, &readCsvFile);
    registerFileReader(QxFileKind::threeDs, read3dsFileRow, finish3dsFileRead);
}
