/*
 * Recovers the errno from a caught exception by its dynamic type and maps it to a sentence for the
 * user, empty when unmapped or 0.
 */
#include "document/QxFileWriteError.h"

#include <cerrno>

int systemErrorOf(const std::exception& error) {
    const auto* write = dynamic_cast<const QxFileWriteError*>(&error);
    return write != nullptr ? write->systemError() : 0;
}

std::u16string writeFailureCause(int systemError) {
    switch (systemError) {
    case ENOSPC:
    case EDQUOT:
        return u"ディスクの空き容量が足りません。";
    case EACCES:
    case EPERM:
    case EROFS:
        return u"書き込みが許可されていません。";
    default:
        return {};
    }
}
