#pragma once
// The frame every export command of the exchange formats shares: the mouse
// operation reset unless it is one that document commands leave running,
// the views' update bracket, the save dialog with the format's option
// dialog behind "設定...", the option values copied back into the document
// whatever the dialog returned, the wait cursor, a write that replaces the
// file only once it is complete (an existing file is kept on any failure),
// "ファイルが書き込みモードで開けません。" on failure and the recent-file entry
// on success only. The format's writer runs inside the bracket.

#include "document/QxDocumentPrompts.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CMy3DViewDoc;

// Buffered output to the export's temporary file. Writes after a failure do
// nothing; the frame checks failed() after the flush.
class QxExportOutput {
public:
    explicit QxExportOutput(int fd);
    QxExportOutput(const QxExportOutput&) = delete;
    QxExportOutput& operator=(const QxExportOutput&) = delete;

    void write(const void* data, std::size_t size);
    void write(std::string_view text) { write(text.data(), text.size()); }
    void put(char c) {
        if (used_ == capacity_)
            drain();
        buffer_[used_++] = c;
        ++written_;
    }
    // Writes the buffer out; false once anything failed.
    bool flush();
    bool failed() const { return failed_; }
    // Bytes handed to the output so far.
    std::uint64_t bytesWritten() const { return written_; }

private:
    void drain();

    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
    bool failed_ = false;
};

struct QxExportRequest {
    // "name|patterns|...||" and the extension (without the dot) the dialog
    // adds to a name typed without one.
    std::u16string filter;
    std::u16string defaultExtension;
    QxExportOptionDialog optionDialog = QxExportOptionDialog::none;
    // The views' update bracket from before the dialog to after the write
    // (the CSV exports of visible figures take none).
    bool updateBracket = true;
};

enum class QxExportWriteResult {
    written,
    // The frame shows "ファイルが書き込みモードで開けません。".
    failed,
    // The writer has shown its own message already.
    failedReported,
};

// Writes the file's bytes to `out`. `path` is the chosen file's final name
// (for names derived from it); the document's exchange options hold the
// dialog's values. An exception counts as `failed`.
using QxExportWriter =
    std::function<QxExportWriteResult(QxExportOutput& out, const std::string& path)>;

enum class QxExportOutcome { cancelled, written, failed };

QxExportOutcome runExportFrame(CMy3DViewDoc& document, const QxExportRequest& request,
                               const QxExportWriter& writer);

// The frame for a writer that also writes image files beside the model
// (textures, maps): an image that cannot be written (the writer throws
// QxException<int>) fails the export with the image writer's own message, or
// exportCannotWriteMessage without one, shown once the frame has ended and the
// views draw again.
using QxExportWithImagesWriter = std::function<void(QxExportOutput& out, const std::string& path)>;

QxExportOutcome runExportFrameWithImages(CMy3DViewDoc& document, const QxExportRequest& request,
                                         const QxExportWithImagesWriter& writer);

// The message of a file that cannot be written.
extern const char16_t* const exportCannotWriteMessage; // "ファイルが書き込みモードで開けません。"
