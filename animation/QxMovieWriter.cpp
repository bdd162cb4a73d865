/*
 * Keeps one replaceable maker in a function-local static, constructed on first use;
 * makeMovieWriter calls it, or returns null while it is empty.
 */
#include "animation/QxMovieWriter.h"

#include <utility>

namespace {

// Installed and used on the user-interface thread only.
QxMovieWriterMaker& installedMaker() {
    static QxMovieWriterMaker maker;
    return maker;
}

} // namespace

std::unique_ptr<QxMovieWriter> makeMovieWriter() {
    const QxMovieWriterMaker& maker = installedMaker();
    return maker ? maker() : nullptr;
}

QxMovieWriterMaker installMovieWriterMaker(QxMovieWriterMaker maker) {
    return std::exchange(installedMaker(), std::move(maker));
}
