/*
 * Copies one file into another through POSIX descriptors, in blocks of up to 65536 bytes.
 * copyFileContents opens the source, rules out copying a file onto itself, opens the destination
 * and hands both descriptors to copyBlocks, which alternates readBlock and writeAll. The
 * destination is closed explicitly, because a failing close counts as a failed copy. After a
 * failure the destination is unlinked only if this call created it and the name still leads to it.
 */
#include "app/QxFileCopy.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace {

constexpr std::size_t blockSize = 65536;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded.
    bool close() {
        const int fd = fd_;
        // Forgetting the descriptor first keeps the destructor from closing the same number again,
        // which by then could belong to another open file.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

ssize_t readSome(int fd, unsigned char* buffer, std::size_t size) {
    ssize_t got;
    do {
        got = ::read(fd, buffer, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

// Reads until `size` bytes or the end of the file; -1 on an error.
ssize_t readBlock(int fd, unsigned char* buffer, std::size_t size) {
    std::size_t total = 0;
    // A single read may deliver fewer bytes than asked for, so the loop goes on until the block is
    // full or read returns 0.
    while (total < size) {
        const ssize_t got = readSome(fd, buffer + total, size - total);
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(total);
}

bool writeAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write may accept only part of the data; the rest is offered again from where it
        // stopped.
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool copyBlocks(int from, int to) {
    std::vector<unsigned char> buffer(blockSize);
    for (;;) {
        const ssize_t got = readBlock(from, buffer.data(), buffer.size());
        if (got < 0) {
            return false;
        }
        if (!writeAll(to, buffer.data(), static_cast<std::size_t>(got))) {
            return false;
        }
        // A block that is not full means the end of the file. 150000 bytes arrive as 65536, 65536
        // and 18928; 131072 bytes take two full blocks and an empty one, which writes nothing.
        if (static_cast<std::size_t>(got) < buffer.size()) {
            return true;
        }
    }
}

} // namespace

bool copyFileContents(const std::string& source, const std::string& destination) {
    FileDescriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    if (!from.valid()) {
        return false;
    }
    struct stat sourceStat {};
    if (::fstat(from.get(), &sourceStat) != 0) {
        return false;
    }
    // Opening the source itself for writing would truncate it before a byte
    // is read.
    struct stat destinationStat {};
    if (::stat(destination.c_str(), &destinationStat) == 0 &&
        destinationStat.st_dev == sourceStat.st_dev &&
        destinationStat.st_ino == sourceStat.st_ino) {
        return false;
    }

    // Create the destination exclusively first, so that a failure removes
    // only a file this call made.
    bool created = true;
    int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        created = false;
        // This open has no O_CREAT, so it cannot make a new file that created would then fail to
        // record.
        fd = ::open(destination.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    }
    FileDescriptor to(fd);
    if (!to.valid()) {
        return false;
    }

    struct stat madeStat {};
    // The identity comes from the open descriptor, not the name, so it describes the created file
    // even if the name is changed during the copy.
    const bool known = created && ::fstat(to.get(), &madeStat) == 0;
    const bool copied = copyBlocks(from.get(), to.get());
    const bool closed = to.close();
    if (copied && closed) {
        return true;
    }
    if (known) {
        // Remove it only while the name still refers to the file made here.
        struct stat current {};
        if (::lstat(destination.c_str(), &current) == 0 && S_ISREG(current.st_mode) &&
            current.st_dev == madeStat.st_dev && current.st_ino == madeStat.st_ino) {
            ::unlink(destination.c_str());
        }
    }
    return false;
}
