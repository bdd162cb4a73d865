#include "exchange/iges/QxIgesFileReader.h"

#include "document/QxFileReaderTable.h"
#include "exchange/iges/QxIgesReader.h"

#include <cstdio>
#include <memory>

namespace {

struct IgesFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

void igesQueueMessage(QxFileReadContext& context, const std::u16string& text,
                      bool warning = false) noexcept {
    if (!context.reportErrors)
        return;
    try {
        context.messages.push_back({text, warning});
    } catch (...) {
        // Out of memory: the failed read is reported by its result alone.
    }
}

} // namespace

bool readIgesFile(QxFileReadContext& context) {
    std::unique_ptr<std::FILE, IgesFileCloser> file(std::fopen(context.path.c_str(), "rb"));
    if (!file)
        return false;
    try {
        // The reader's destructor joins the pool before the batch can go.
        QxIgesReader reader(context, file.get());
        reader.read();
        return true;
    } catch (const QxException<std::int64_t>& e) {
        if (e.code() == igesRefusedCode)
            igesQueueMessage(context, e.message(), true);
        else if (e.code() != igesCancelledCode)
            igesQueueMessage(context, igesDamagedMessage);
    } catch (...) {
        igesQueueMessage(context, igesReadErrorMessage);
    }
    return false;
}
