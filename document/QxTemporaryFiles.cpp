#include "document/QxTemporaryFiles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

QxUniqueFd& QxUniqueFd::operator=(QxUniqueFd&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int QxUniqueFd::release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool QxUniqueFd::reset() noexcept {
    if (fd_ < 0)
        return true;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0;
}

std::string temporaryDirectory() {
    const char* dir = std::getenv("TMPDIR");
    struct stat info {};
    if (dir && *dir && ::stat(dir, &info) == 0 && S_ISDIR(info.st_mode))
        return dir;
    return "/tmp";
}

namespace {

QxUniqueFd makeTemporary(std::string& pathTemplate) {
    std::vector<char> buffer(pathTemplate.begin(), pathTemplate.end());
    buffer.push_back('\0');
    QxUniqueFd fd(::mkostemp(buffer.data(), O_CLOEXEC));
    if (fd.isValid())
        pathTemplate.assign(buffer.data());
    return fd;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

} // namespace

QxUniqueFd openUnlinkedTemporaryFile() {
    std::string path = temporaryDirectory() + "/kalvenmodeller-XXXXXX";
    QxUniqueFd fd = makeTemporary(path);
    if (fd.isValid())
        ::unlink(path.c_str());
    return fd;
}

std::string createTemporaryFileIn(const std::string& folder, const std::string& prefix) {
    std::string path = folder + "/" + prefix + "XXXXXX";
    QxUniqueFd fd = makeTemporary(path);
    return fd.isValid() ? path : std::string();
}

bool writeAll(int fd, const void* data, std::size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (n > 0) {
        const ssize_t written = ::write(fd, bytes, n);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

bool writeAllAt(int fd, const void* data, std::size_t n, long long offset) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (n > 0) {
        const ssize_t written = ::pwrite(fd, bytes, n, offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        offset += written;
        n -= static_cast<std::size_t>(written);
    }
    return true;
}

bool readAllAt(int fd, void* data, std::size_t n, long long offset) {
    auto* bytes = static_cast<unsigned char*>(data);
    while (n > 0) {
        const ssize_t got = ::pread(fd, bytes, n, offset);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return false;
        bytes += got;
        offset += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

QxAtomicFileWriter::~QxAtomicFileWriter() { discard(); }

bool QxAtomicFileWriter::open(const std::string& destination) {
    discard();
    destination_ = destination;
    const auto slash = destination.find_last_of('/');
    const std::string name = slash == std::string::npos ? destination : destination.substr(slash + 1);
    std::string path = folderOf(destination) + "/." + name + ".saving-XXXXXX";
    file_ = makeTemporary(path);
    if (!file_.isValid())
        return false;
    temporaryPath_ = path;
    return true;
}

bool QxAtomicFileWriter::commit() {
    if (!file_.isValid())
        return false;
    if (::fsync(file_.get()) != 0 || !file_.reset()) {
        discard();
        return false;
    }
    if (::rename(temporaryPath_.c_str(), destination_.c_str()) != 0) {
        discard();
        return false;
    }
    temporaryPath_.clear();
    // The rename is durable only once the folder entry is on disk.
    QxUniqueFd folder(::open(folderOf(destination_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isValid())
        ::fsync(folder.get());
    return true;
}

void QxAtomicFileWriter::discard() {
    file_.reset();
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}
