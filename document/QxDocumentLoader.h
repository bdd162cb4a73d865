#pragma once
// The road every file takes into the scene. An entry operation on the
// user-interface thread prepares a read batch from the document, runs the
// loader thread behind the progress window (or without it), always joins
// the thread, and only then touches the document: a successful read is
// appended in one step, a failed or cancelled one is dropped. The loader
// thread holds the document's file lock while it reads and shows nothing;
// its messages are queued and shown on the user-interface thread.

#include "document/QxExchangeOptions.h"
#include "document/QxFileReaderTable.h"
#include "document/QxNativeFileContext.h"

#include <any>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class CMy3DViewDoc;
class QxFileProgressSink;
class QxProgressSession;
class QxModelFigure;

enum class QxLoadResult : std::uint8_t {
    succeeded = 0,
    // The file's status could not be queried (missing file, bad path).
    notFound = 1,
    // The reader failed, was cancelled, or no reader matches the extension.
    failed = 2,
};

// The state of the one load that runs at a time. It lives on the entry
// operation's stack; the loader thread reads the inputs and writes the
// results, and the entry operation reads them only after joining it.
struct QxLoaderState {
    // ---- Inputs ----
    std::string loadPath;
    // The load runs behind the progress window.
    bool showProgress = true;
    // The loader's and the reader's messages are shown.
    bool reportErrors = true;
    // Imports merge a native document into the scene (textures by name).
    bool mergeInto = false;
    // A whole document is being opened (its settings are taken).
    bool openingDocument = false;
    // Checked by the reader after every read; set by Cancel.
    std::atomic<bool>* stopRequested = nullptr;
    // Where the reader reports its progress; may be null.
    QxFileProgressSink* progress = nullptr;
    // The progress window's session (null without the window): readers ask
    // their choices through it.
    QxProgressSession* session = nullptr;
    // Copies of the document's exchange options, made on the user-interface
    // thread before the loader starts (the readers get them in their context).
    QxExchangeOptions exchangeOptions;
    // Copies of what reading consults, then everything the file holds.
    QxNativeReadBatch batch;

    // ---- Results ----
    std::atomic<bool> loaderStarted{false};
    QxLoadResult loadResult = QxLoadResult::failed;
    // The read was stopped (nothing is shown for it).
    bool cancelled = false;
    // The loader's and the reader's messages, shown on the user-interface
    // thread once the loader has ended (warnings as errors).
    using Message = QxLoaderMessage;
    std::vector<QxLoaderMessage> messages;
    // The load failed for lack of memory and even its message could not be
    // kept: said once the loader has ended.
    bool shortageUnsaid = false;
    // The finishing step of the row that read the file (empty: none) and what
    // the reader handed to it; run on the user-interface thread after a
    // successful read has been applied.
    QxReadFinisher finisher;
    std::any readerData;
};

// The file's extension: from the path's last "." to its end, the dot
// included; empty when there is none (a dot in a folder name gives an
// extension no reader matches).
std::string loaderFileExtension(const std::string& path);
// The path's folder with its trailing "/" (everything up to and including the
// last "/"); "./" for a bare file name.
std::string loaderFileFolder(const std::string& path);
// The loader's status query: the byte size when `stat` succeeds and reports a
// regular file; nothing for a missing path, a folder, a FIFO or a device
// (opening those could block where Cancel cannot reach the reader).
std::optional<std::uint64_t> loadableFileSize(const std::string& path);

// The loader thread's body: checks the file (loadableFileSize), takes
// `fileLock` while reading, chooses the reader through the extension table
// and sets the results. It touches no document list: a reader only fills
// state.batch.
void runLoader(QxLoaderState& state, std::mutex& fileLock);

// The reader for ".kme" on the loader thread: reads the file into
// state.batch. On failure the batch is to be dropped; the error's message is
// queued unless the read was stopped.
bool importNativeDocument(QxLoaderState& state, const std::string& path);
// The same as the native row of the extension table calls it.
bool importNativeDocument(QxFileReadContext& context);

// ---- Entry operations (user-interface thread; they return when the load is over) ----

// Each entry operation prepares the load on the user-interface thread: it
// copies the exchange options and, for a file that is not a native document
// and passes the status query, gives the document its default material
// ("デフォルト") when it has none, so that every exchange reader finds a first
// material. After a successful read has been applied, the finishing step of
// the reading row runs here with the figures the read appended.

// Reads one file into `targetFigures` (the document's list or a private one)
// merging into the document's other lists; with or without the progress
// window (without it, the loader shows none of its own messages). Makes no
// undo record: its callers do. Metaball figures are registered with the
// document's field only when `targetFigures` is the document's own list
// (a caller with a private list registers them when they join the scene).
// True when the read succeeded.
bool importFilesWithProgress(bool showDialog, CMy3DViewDoc& document, const std::string& path,
                             std::vector<QxModelFigure*>& targetFigures);
// Opens one file as the document (the caller cleared it) behind the progress
// window, taking its settings; registers the new figures with the metaball
// field. reportErrors false keeps every message of this load silent.
bool openDocumentWithProgress(const std::string& path, CMy3DViewDoc& document,
                              bool reportErrors);
// Merges one file into the document behind the progress window and records
// "ファイルの読み込み" (also when the read failed, unless it was cancelled).
bool importFileWithUndo(const std::string& path, CMy3DViewDoc& document);
// After a merge: the groups appended beyond `groupsBefore` get names unique
// among the document's groups, in order, and take the document's animation
// position (posing new joints is no edit: the record of it is dropped).
void settleImportedGroups(CMy3DViewDoc& document, std::size_t groupsBefore);
// Clears the document and opens one dropped file as the document.
bool openDroppedDocument(CMy3DViewDoc& document, const std::string& path);
