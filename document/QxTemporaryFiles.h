#pragma once
// Private temporary files and crash-safe replacement of a destination file.
// Temporary files are created exclusively (O_EXCL, mode 0600) so that no
// other user can pre-create or read them; a destination is replaced only by
// renaming a complete, synced file over it.

#include <string>

// An owned POSIX file descriptor.
class QxUniqueFd {
public:
    QxUniqueFd() = default;
    explicit QxUniqueFd(int fd) : fd_(fd) {}
    QxUniqueFd(QxUniqueFd&& other) noexcept : fd_(other.release()) {}
    QxUniqueFd& operator=(QxUniqueFd&& other) noexcept;
    QxUniqueFd(const QxUniqueFd&) = delete;
    QxUniqueFd& operator=(const QxUniqueFd&) = delete;
    ~QxUniqueFd() { reset(); }

    int get() const noexcept { return fd_; }
    bool isValid() const noexcept { return fd_ >= 0; }
    int release() noexcept;
    // Closes the descriptor; false when close reported an error.
    bool reset() noexcept;

private:
    int fd_ = -1;
};

// $TMPDIR when it names a folder, otherwise /tmp.
std::string temporaryDirectory();

// A read-write temporary file that no longer has a name (it disappears with
// the descriptor). Invalid when it cannot be created.
QxUniqueFd openUnlinkedTemporaryFile();

// Creates a new empty file "<folder>/<prefix>XXXXXX" (mode 0600) and returns
// its path; empty when it cannot be created.
std::string createTemporaryFileIn(const std::string& folder, const std::string& prefix);

// Writes `n` bytes at the current offset, retrying short writes; false on error.
bool writeAll(int fd, const void* data, std::size_t n);
// Writes `n` bytes at `offset` without moving the file offset; false on error.
bool writeAllAt(int fd, const void* data, std::size_t n, long long offset);
// Reads exactly `n` bytes at `offset`; false on error or a short file.
bool readAllAt(int fd, void* data, std::size_t n, long long offset);

// Removes the temporary files "<folder>/.<name>.saving-XXXXXX" that saves of
// `destination` left when their process ended midway (a running save holds
// its file locked, so it is never touched). Only this user's files go.
void removeAbandonedSaveFiles(const std::string& destination);

// Writes a new version of `destination` beside it and renames it into place,
// so that a failure at any point leaves an existing destination untouched and
// no temporary file behind. The new version keeps the permission bits of the
// file it replaces (a new file gets 0666 less the umask) and its owner and
// group as far as this user may give them; a destination that is a symbolic
// link stays one and the file it names is replaced. Opening removes what
// earlier saves of the destination abandoned.
class QxAtomicFileWriter {
public:
    QxAtomicFileWriter() = default;
    QxAtomicFileWriter(const QxAtomicFileWriter&) = delete;
    QxAtomicFileWriter& operator=(const QxAtomicFileWriter&) = delete;
    // Removes the temporary file unless commit succeeded.
    ~QxAtomicFileWriter();

    // Creates the temporary file in the folder of the file to replace (the
    // destination, or the file its links name); false when it cannot be
    // created or the links loop.
    bool open(const std::string& destination);
    int fd() const noexcept { return file_.get(); }
    // Syncs and closes the file, renames it over the destination and syncs
    // the folder. False (the temporary file removed) on any failure.
    bool commit();
    // Removes the temporary file; the destination is untouched.
    void discard();

    const std::string& temporaryPath() const noexcept { return temporaryPath_; }
    // The errno of the last failed open or commit; 0 after success.
    int error() const noexcept { return error_; }

private:
    QxUniqueFd file_;
    std::string destination_;
    std::string temporaryPath_;
    int error_ = 0;
};
