#pragma once
// The form of dialog 363 "陰線処理": where the hidden-line image goes.
// Qt-free.

#include "figures/core/QxFormRows.h"

struct QxHiddenLineForm {
    static constexpr int clipboard = 0;
    static constexpr int file = 1;
    int destination = clipboard;

    static constexpr int clipboardId = 1592;
    static constexpr int fileId = 1593;
    // One choice per destination, in their order; the group is named by the
    // first.
    static QxFormRows rows() {
        return {QxFormRow::radios(
            0, u"", {{clipboardId, u"クリップボードにコピー"}, {fileId, u"ファイルに保存"}})};
    }
};
