#pragma once
// The loader's extension table: one row per readable file kind, in the
// order the rows are tried (".kme", ".csv", ".wrl", ".dxf", ".stl",
// ".igs"/".iges", ".dae", ".obj", ".3ds"). The native row is bound to
// importNativeDocument from the start; every exchange library binds its own
// row with one explicit call made at start-up (never from a static
// initialiser: the linker drops unreferenced objects of a static library).
// Registration ends before the first load, so the loader thread reads a
// fixed table. A row without a reader answers like no row.
//
// Not thread-safe by design: registerFileReader and resetFileReaderTable
// change the table without a lock and must not run while a load is under
// way (the program registers during start-up, tests between loads). Looking
// a row up is safe from any thread while nobody registers.

#include "document/QxExchangeOptions.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxFileProgressSink;
class QxProgressSession;
class QxMaterial;
class QxModelFigure;
struct QxNativeReadBatch;

// The rows of the table, in their order.
enum class QxFileKind { native, csv, vrml, dxf, stl, iges, collada, obj, threeDs };

// A message of the loader or a reader, shown on the user-interface thread
// once the loader has ended (also after a failed read).
struct QxLoaderMessage {
    std::u16string text;
    // Warning icon (otherwise an information box with an OK button).
    bool warning = false;
};

// What a reader gets on the loader thread. It appends what it reads to the
// batch: figures to `batch.figures` (the target list), groups, parts,
// materials, textures and eye positions to the batch's lists. It touches no
// document list and no window.
struct QxFileReadContext {
    QxNativeReadBatch& batch;
    // The file, as the entry operation named it (UTF-8, "/").
    std::string path;
    // The byte size the loader measured (for progress only).
    std::uint64_t byteSize = 0;
    // The file's folder with its trailing "/" ("./" for a bare file name;
    // relative names in the file are resolved against it; the process's
    // current folder never changes).
    std::string folder;
    // Progress setters (may be null); the readers write the bytes read, " / ",
    // the byte size and "バイト" into the text.
    QxFileProgressSink* progress = nullptr;
    // Polled at every progress step; a reader that sees it set gives up and
    // returns false.
    const std::atomic<bool>* stopRequested = nullptr;
    // The reader shows (queues) its own messages only when set.
    bool reportErrors = true;
    // Where the reader's messages go.
    std::vector<QxLoaderMessage>& messages;
    // The document's first material (never null for an exchange read: the
    // user-interface thread gave the document its default material before
    // the loader started): what the reader gives its new figures.
    QxMaterial* firstMaterial = nullptr;
    // Copies of the document's exchange options.
    QxExchangeOptions options;
    // What a reader hands to its finishing step (the 3DS cameras, say).
    std::any& readerData;
    // The progress window's session, through which a reader asks a choice
    // on the user-interface thread; null when the load runs without the
    // window.
    QxProgressSession* session = nullptr;

    bool stopped() const { return stopRequested != nullptr && stopRequested->load(); }
};

// The user-interface thread's part of a read, run after the batch has been
// applied: `figures` are the figures the read appended (in the target list,
// which may be a caller's private list).
struct QxReadFinishContext {
    CMy3DViewDoc& document;
    const std::vector<QxModelFigure*>& figures;
    std::any& readerData;
};

using QxFileReader = std::function<bool(QxFileReadContext&)>;
using QxReadFinisher = std::function<void(QxReadFinishContext&)>;

struct QxFileReaderRow {
    QxFileKind kind;
    // Lower case, dot included; the IGES row has two.
    std::vector<std::string> extensions;
    QxFileReader reader;      // empty: unbound
    QxReadFinisher finisher;  // optional
};

// Binds a row (replacing an earlier binding of the same row, its finishing
// step included). Start-up only; see above.
void registerFileReader(QxFileKind kind, QxFileReader reader, QxReadFinisher finisher = {});
// Unbinds every row and binds the native one to importNativeDocument again
// (tests).
void resetFileReaderTable();
// The first row whose extension equals `extension` ignoring case and that has
// a reader; null when none.
const QxFileReaderRow* findFileReader(const std::string& extension);
// All rows in order (bound or not).
const std::vector<QxFileReaderRow>& fileReaderRows();
