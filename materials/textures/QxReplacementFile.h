#pragma once
// Writing a file without destroying the old one: the new contents go to a
// temporary file in the destination folder, which replaces the destination
// only once every byte was written and is on disk. Dropped without commit,
// the temporary file is removed and the destination stays as it was. The
// document's own save does the work (QxAtomicFileWriter): a symbolic link
// stays a link and the file it names is replaced.

#include "document/QxTemporaryFiles.h"

#include <cstddef>
#include <cstdio>
#include <string>

class QxReplacementFile {
public:
    // Creates the temporary file; ok() is false when the folder does not
    // exist or cannot be written.
    explicit QxReplacementFile(const std::string& destination);
    QxReplacementFile(const QxReplacementFile&) = delete;
    QxReplacementFile& operator=(const QxReplacementFile&) = delete;

    bool ok() const noexcept { return !writer_.temporaryPath().empty(); }
    const std::string& temporaryPath() const noexcept { return writer_.temporaryPath(); }

    // Syncs the temporary file and renames it over the destination; false
    // (temporary file removed) when that fails.
    bool commit();

private:
    QxAtomicFileWriter writer_;
};

// A stdio stream on a file that remembers whether any write failed.
class QxCheckedOutput {
public:
    explicit QxCheckedOutput(const std::string& path);
    QxCheckedOutput(const QxCheckedOutput&) = delete;
    QxCheckedOutput& operator=(const QxCheckedOutput&) = delete;
    ~QxCheckedOutput();

    std::FILE* stream() const noexcept { return file_; }
    bool write(const void* data, std::size_t size);
    // Flushes and closes; true when the file opened and every write, the
    // flush and the close succeeded.
    bool close();

private:
    std::FILE* file_ = nullptr;
    bool failed_ = false;
};
