/*
 * Wraps the document's atomic writer and a stdio stream for writing a new file beside the old one.
 * A caller writes to the temporary path, closes the stream and only then commits.
 */
#include "materials/textures/QxReplacementFile.h"

#include <cstdio>

QxReplacementFile::QxReplacementFile(const std::string& destination) {
    if (!writer_.open(destination))
        writer_.discard();
}

bool QxReplacementFile::commit() {
    return writer_.commit();
}

QxCheckedOutput::QxCheckedOutput(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    failed_ = file_ == nullptr;
}

QxCheckedOutput::~QxCheckedOutput() {
    if (file_)
        std::fclose(file_);
}

bool QxCheckedOutput::write(const void* data, std::size_t size) {
    if (!file_ || failed_)
        return false;
    if (size != 0 && std::fwrite(data, 1, size, file_) != size)
        failed_ = true;
    return !failed_;
}

bool QxCheckedOutput::close() {
    if (!file_)
        return false;
    // Buffered data may fail to reach the disk only now, so flush and stream errors count too.
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return !failed_ && flushed && closed;
}
