// The shared frame of the export commands.

#include "exchange/common/QxExportFrame.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxOutOfMemory.h"
#include "document/QxResourceShortage.h"
#include "document/QxTemporaryFiles.h"
#include "document/QxViewManagerServices.h"
#include "exchange/common/QxFileCommandGuards.h"
#include "geometry/QxException.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

const char16_t* const exportCannotWriteMessage = u"ファイルが書き込みモードで開けません。";

namespace {
constexpr std::size_t kExportBufferSize = 1 << 16;
}

// The descriptor is borrowed and is not closed here. Nothing is written out on destruction either,
// so bytes still buffered are lost unless flush() is called.
QxExportOutput::QxExportOutput(int fd)
    : fd_(fd), buffer_(new char[kExportBufferSize]), capacity_(kExportBufferSize) {}

void QxExportOutput::drain() {
    if (used_ > 0 && !failed_ && !writeAll(fd_, buffer_.get(), used_))
        failed_ = true;
    // Emptied even after a failure, so that write() and put() always find room again and their
    // callers need not check.
    used_ = 0;
}

void QxExportOutput::write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    written_ += size;
    while (size > 0) {
        // The buffer is drained only when more bytes need its room. Writing 100000 bytes to an
        // empty output copies 65536, drains them, and leaves 34464 waiting.
        if (used_ == capacity_)
            drain();
        const std::size_t take = std::min(size, capacity_ - used_);
        std::memcpy(buffer_.get() + used_, bytes, take);
        used_ += take;
        bytes += take;
        size -= take;
    }
}

bool QxExportOutput::flush() {
    drain();
    return !failed_;
}

namespace {

// A file marked read-only (no write permission bit) is never replaced, even
// by a user whose rights would allow it; nor one the user may not write.
bool isReadOnlyFile(const std::string& path) {
    struct stat info {};
    // A path that cannot be examined, such as a new file's, is not read-only; opening it decides.
    if (::stat(path.c_str(), &info) != 0)
        return false;
    // The mask covers the write bits of owner, group and others. Mode 0444 gives 0 and is refused
    // even for root, for whom access() alone would agree.
    return (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
}

} // namespace

QxExportOutcome runExportFrame(CMy3DViewDoc& document, const QxExportRequest& request,
                               const QxExportWriter& writer) {
    QxViewManagerServices* views = document.viewManager();
    QxDocumentPrompts* prompts = document.prompts();
    if (views != nullptr)
        views->resetInteractionUnlessPersistent();
    QxUpdateBracket bracket(request.updateBracket ? views : nullptr);

    if (prompts == nullptr)
        return QxExportOutcome::cancelled;
    // The dialog edits a copy; the values come back whatever it returns.
    QxExchangeOptions options = document.exchangeOptions;
    const std::optional<std::string> chosen = prompts->chooseExportPath(
        request.filter, request.defaultExtension, request.optionDialog, options);
    document.exchangeOptions = options;
    if (!chosen || chosen->empty())
        return QxExportOutcome::cancelled;
    const std::string& path = *chosen;

    // Starts as failed, so a read-only file or one that does not open reaches the error message
    // without a branch of its own.
    QxExportWriteResult result = QxExportWriteResult::failed;
    const char16_t* shortage = nullptr;
    {
        // This block ends the wait cursor and the file writer before the bracket closes and any
        // message appears.
        QxWaitCursorScope waitCursor(prompts);
        QxAtomicFileWriter file;
        if (!isReadOnlyFile(path) && file.open(path)) {
            try {
                QxExportOutput out(file.fd());
                result = writer(out, path);
                // The writer may return while its last bytes are still buffered or after an
                // earlier write failed; the flush reveals both and must come before the commit.
                if (result == QxExportWriteResult::written && !out.flush())
                    result = QxExportWriteResult::failed;
            } catch (const std::bad_alloc&) {
                // The message says what ran out, not that the file failed.
                shortage = outOfMemoryMessage;
                result = QxExportWriteResult::failed;
            } catch (const std::system_error& error) {
                if (isThreadShortage(error))
                    shortage = threadShortageMessage;
                result = QxExportWriteResult::failed;
            } catch (...) {
                // Any other failure of the writer (a figure's converter).
                result = QxExportWriteResult::failed;
            }
            // The commit can fail too, so its result is folded in before the check that discards
            // the temporary file.
            if (result == QxExportWriteResult::written && !file.commit())
                result = QxExportWriteResult::failed;
            if (result != QxExportWriteResult::written)
                file.discard();
        }
    }
    // Closed here rather than at the end of the function, so that the messages and the recent-file
    // entry come after the update bracket.
    bracket.close();
    if (shortage != nullptr)
        prompts->showError(shortage);
    else if (result == QxExportWriteResult::failed)
        prompts->showError(exportCannotWriteMessage);
    // failedReported passes the messages above in silence but still ends as a failure.
    if (result != QxExportWriteResult::written)
        return QxExportOutcome::failed;
    prompts->addRecentFile(path);
    return QxExportOutcome::written;
}

QxExportOutcome runExportFrameWithImages(CMy3DViewDoc& document, const QxExportRequest& request,
                                         const QxExportWithImagesWriter& writer) {
    std::u16string imageError;
    const QxExportOutcome outcome =
        runExportFrame(document, request, [&](QxExportOutput& out, const std::string& path) {
            // The image exception is caught inside the writer; if it reached the frame, its
            // catch-all would replace the text with the general message.
            try {
                writer(out, path);
            } catch (const QxException<int>& e) {
                // Never left empty, because an empty imageError means below that there is nothing
                // to show.
                imageError = e.message().empty() ? std::u16string(exportCannotWriteMessage) : e.message();
                // Makes the frame discard the model file without a message of its own, so the user
                // sees one message, not two.
                return QxExportWriteResult::failedReported;
            }
            return QxExportWriteResult::written;
        });
    if (!imageError.empty())
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showError(imageError);
    return outcome;
}
