// The start-up binding of the exchange formats' readers: one line per
// format.

#include "exchange/QxExchangeReaders.h"

#include "document/QxFileReaderTable.h"
#include "exchange/collada/QxColladaImport.h"
#include "exchange/csv/QxCsvReader.h"
#include "exchange/dxf/QxDxfFileReader.h"
#include "exchange/iges/QxIgesFileReader.h"
#include "exchange/obj/QxObjReader.h"
#include "exchange/options/QxReadErrorImageNames.h"
#include "exchange/stl/QxStlReader.h"
#include "exchange/threeds/Qx3dsFileReader.h"
#include "exchange/vrml/QxVrmlReader.h"

// Fills the loader's table with one reader function per file kind, so that files of these kinds
// can be read once this has run. Some rows also carry a finishing function, which OBJ and VRML
// share and 3DS has to itself. The COLLADA binding is left to a registration function of its own.
void registerExchangeReaders() {
    registerFileReader(QxFileKind::csv, &readCsvFile);
    registerFileReader(QxFileKind::dxf, &readDxfFile);
    registerFileReader(QxFileKind::stl, &readStlFile);
    registerFileReader(QxFileKind::obj, readObjFile, finishReadImageErrors);
    registerFileReader(QxFileKind::threeDs, read3dsFileRow, finish3dsFileRead);
    registerFileReader(QxFileKind::vrml, readVrmlFile, finishReadImageErrors);
    registerFileReader(QxFileKind::iges, &readIgesFile);
    registerColladaReader();
}
