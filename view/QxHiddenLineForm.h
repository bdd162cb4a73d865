#pragma once
// The form of dialog 363 "陰線処理": where the hidden-line image goes.
// Qt-free.

struct QxHiddenLineForm {
    static constexpr int clipboard = 0;
    static constexpr int file = 1;
    int destination = clipboard;
};
