#pragma once
// The ".dxf" row of the loader: reads a text DXF file's LAYER table, blocks
// and entities into the read batch. Layers become groups (a layer named like
// a group of the document feeds that group), colours materials, blocks part
// definitions and entities figures. True when the file was read to its end
// (also a file without any section, which adds nothing); false when it
// cannot be opened, the user stopped the read, the read failed, the file
// ends inside a section (cut short: the damaged-file message) or its blocks
// expand past the read's budget (the budget's message): the batch is then
// dropped by the loader and the document stays as it was.

struct QxFileReadContext;

bool readDxfFile(QxFileReadContext& context);
