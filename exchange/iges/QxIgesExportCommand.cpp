// The IGES export command.

#include "exchange/iges/QxIgesExportCommand.h"

#include "document/CMy3DViewDoc.h"
#include "exchange/common/QxFileCommandGuards.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/iges/QxIgesWriter.h"

#include <atomic>
#include <mutex>
#include <string>

const char16_t* const igesExportFilter = u"IGESファイル (*.igs;*.iges)|*.igs;*.iges||";
const char16_t* const igesPartsTooLargeMessage =
    u"パートの定義だけでIGESファイルの行数の上限（各セクション9999999行）を超えるため、書き出せません。";

namespace {

// Made at the first call, so the clock can be set whatever the order of static initialisation.
std::mutex& igesOutClockMutex() {
    static std::mutex mutex;
    return mutex;
}

// Use only with igesOutClockMutex() held.
std::function<std::time_t()>& igesOutClock() {
    static std::function<std::time_t()> clock;
    return clock;
}

} // namespace

std::atomic<int>& igesOutLineLimit() {
    static std::atomic<int> limit{0};
    return limit;
}

void setIgesExportLineLimit(int lines) {
    igesOutLineLimit().store(lines);
}

void setIgesExportClock(std::function<std::time_t()> clock) {
    const std::lock_guard lock(igesOutClockMutex());
    igesOutClock() = std::move(clock);
}

std::time_t igesExportTime() {
    // The lock is held while the clock runs, so a clock function must not call
    // setIgesExportClock() or igesExportTime() itself.
    const std::lock_guard lock(igesOutClockMutex());
    return igesOutClock() ? igesOutClock()() : std::time(nullptr);
}

std::u16string igesLeftOutNotice(std::size_t figures) {
    const std::string count = std::to_string(figures);
    // The count is plain ASCII digits, so widening it char by char is enough.
    return u"IGESファイルの各セクションは9999999行までです。入りきらない図形" +
           std::u16string(count.begin(), count.end()) + u"個は出力されませんでした。";
}

void OnFileExportIges(CMy3DViewDoc& document) {
    QxWaitCursorScope waitCursor(document.prompts());
    const QxExportRequest request{.filter = igesExportFilter,
                                  .defaultExtension = u"igs",
                                  .optionDialog = QxExportOptionDialog::iges};
    // Lives outside the callback because the notice is shown only once the frame has returned.
    QxIgesLeftOut leftOut;
    const QxExportOutcome outcome =
        runExportFrame(document, request, [&document, &leftOut](QxExportOutput& out, const std::string& path) {
            // Starts each write from fresh counts. Without a positive limit the struct's own
            // maximum stands.
            leftOut = QxIgesLeftOut{};
            if (const int limit = igesOutLineLimit().load(); limit > 0)
                leftOut.maximumLines = limit;
            if (writeIgesFile(document, document.exchangeOptions.iges, out, path, igesExportTime(), &leftOut))
                return QxExportWriteResult::written;
            // Only the failure caused by part definitions is explained here; failedReported sets
            // it apart from a plain failure, so that the user is not told twice.
            if (!leftOut.partDefinitions)
                return QxExportWriteResult::failed;
            if (QxDocumentPrompts* prompts = document.prompts())
                prompts->showError(igesPartsTooLargeMessage);
            return QxExportWriteResult::failedReported;
        });
    // A cancelled or failed export gives no notice, even if figures had already been counted as
    // left out.
    if (outcome == QxExportOutcome::written && leftOut.figures > 0)
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showMessage(igesLeftOutNotice(leftOut.figures));
}

bool OnUpdateFileExportIges(CMy3DViewDoc& document) {
    return !document.getFigureList().empty() || !document.getPartList().empty();
}
