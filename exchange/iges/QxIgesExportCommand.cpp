// The IGES export command.

#include "exchange/iges/QxIgesExportCommand.h"

#include "document/CMy3DViewDoc.h"
#include "exchange/common/QxFileCommandGuards.h"
#include "exchange/common/QxExportFrame.h"
#include "exchange/iges/QxIgesWriter.h"

#include <mutex>

const char16_t* const igesExportFilter = u"IGESファイル (*.igs;*.iges)|*.igs;*.iges||";

namespace {

std::mutex& igesOutClockMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<std::time_t()>& igesOutClock() {
    static std::function<std::time_t()> clock;
    return clock;
}

} // namespace

void setIgesExportClock(std::function<std::time_t()> clock) {
    const std::lock_guard lock(igesOutClockMutex());
    igesOutClock() = std::move(clock);
}

std::time_t igesExportTime() {
    const std::lock_guard lock(igesOutClockMutex());
    return igesOutClock() ? igesOutClock()() : std::time(nullptr);
}

void OnFileExportIges(CMy3DViewDoc& document) {
    QxWaitCursorScope waitCursor(document.prompts());
    const QxExportRequest request{.filter = igesExportFilter,
                                  .defaultExtension = u"igs",
                                  .optionDialog = QxExportOptionDialog::iges};
    runExportFrame(document, request, [&document](QxExportOutput& out, const std::string& path) {
        return writeIgesFile(document, document.exchangeOptions.iges, out, path, igesExportTime())
                   ? QxExportWriteResult::written
                   : QxExportWriteResult::failed;
    });
}

bool OnUpdateFileExportIges(CMy3DViewDoc& document) {
    return !document.getFigureList().empty() || !document.getPartList().empty();
}
