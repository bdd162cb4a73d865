// The start-up binding of the exchange formats' readers: one line per
// format.

#include "exchange/QxExchangeReaders.h"

#include "document/QxFileReaderTable.h"

void registerExchangeReaders() {
}
