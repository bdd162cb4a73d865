#include "document/QxTemporaryFiles.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <random>
#include <sys/file.h>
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

std::string fileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save replaces: `path` itself, or for a symbolic link the file
// the chain of links finally names (it need not exist yet). Nothing for a
// chain that loops or cannot be read.
std::optional<std::string> resolveLinks(const std::string& path) {
    std::string current = path;
    for (int depth = 0; depth < 40; ++depth) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::vector<char> target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = ::readlink(current.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return std::nullopt; // unreadable, or changed while it was read
        const std::string next(target.data(), static_cast<std::size_t>(length));
        current = next.front() == '/' ? next : folderOf(current) + "/" + next;
    }
    return std::nullopt;
}

// A new file "<pathStart>XXXXXX" created exclusively with `mode` (the umask
// and the folder's default permissions apply); its path in `pathStart`.
QxUniqueFd createExclusive(std::string& pathStart, mode_t mode) {
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::mt19937 random(device());
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof letters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string path = pathStart;
        for (int i = 0; i < 6; ++i)
            path.push_back(letters[pick(random)]);
        QxUniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.isValid()) {
            pathStart = path;
            return fd;
        }
        if (errno != EEXIST)
            break;
    }
    return QxUniqueFd();
}

std::string savingPrefixOf(const std::string& destination) {
    return "." + fileNameOf(destination) + ".saving-";
}

// `destination` has already been resolved through its links.
void removeAbandonedSaveFilesOf(const std::string& destination) {
    const std::string folder = folderOf(destination);
    const std::string prefix = savingPrefixOf(destination);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return;
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            candidates.push_back(folder + "/" + name);
    }
    ::closedir(listing);
    for (const std::string& path : candidates) {
        // A running save holds its file locked until the rename; a file
        // nobody holds was left by a save whose process ended midway.
        QxUniqueFd file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!file.isValid() || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            continue;
        struct stat held {};
        struct stat named {};
        if (::fstat(file.get(), &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid() ||
            ::lstat(path.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
            held.st_ino != named.st_ino)
            continue;
        ::unlink(path.c_str());
    }
}

} // namespace

void removeAbandonedSaveFiles(const std::string& destination) {
    if (const std::optional<std::string> target = resolveLinks(destination))
        removeAbandonedSaveFilesOf(*target);
}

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
    error_ = 0;
    // A linked document stays a link: the file it names is replaced, from a
    // temporary file in that file's own folder (a rename cannot cross file
    // systems).
    const std::optional<std::string> target = resolveLinks(destination);
    if (!target) {
        error_ = ELOOP;
        return false;
    }
    destination_ = *target;
    removeAbandonedSaveFilesOf(destination_);
    std::string path = folderOf(destination_) + "/" + savingPrefixOf(destination_);
    struct stat existing {};
    if (::stat(destination_.c_str(), &existing) == 0) {
        file_ = createExclusive(path, 0600);
        error_ = errno;
        if (file_.isValid()) {
            temporaryPath_ = path;
            // The new version keeps the owner and group where this user may
            // give them (a refusal keeps this user's), then the permissions:
            // a change of owner clears the set-id bits.
            if (::fchown(file_.get(), existing.st_uid, existing.st_gid) != 0)
                (void)::fchown(file_.get(), static_cast<uid_t>(-1), existing.st_gid);
            if (::fchmod(file_.get(), existing.st_mode & 07777) != 0) {
                error_ = errno;
                discard();
                return false;
            }
        }
    } else {
        // A new file gets the permissions any new file would (0666 less the umask).
        file_ = createExclusive(path, 0666);
        error_ = errno;
    }
    if (!file_.isValid())
        return false;
    temporaryPath_ = path;
    // Held until the rename: tells a later save that this file is in use.
    ::flock(file_.get(), LOCK_EX | LOCK_NB);
    error_ = 0;
    return true;
}

bool QxAtomicFileWriter::commit() {
    if (!file_.isValid())
        return false;
    // The lock lives as long as a descriptor of the file is open: this one
    // keeps it past the close until the rename is done.
    const QxUniqueFd keepLocked(::dup(file_.get()));
    // Named before the rename: once the new file is in place nothing may fail.
    const std::string folder = folderOf(destination_);
    if (::fsync(file_.get()) != 0 || !file_.reset()) {
        error_ = errno;
        discard();
        return false;
    }
    if (::rename(temporaryPath_.c_str(), destination_.c_str()) != 0) {
        error_ = errno;
        discard();
        return false;
    }
    temporaryPath_.clear();
    // The rename is durable only once the folder entry is on disk.
    QxUniqueFd folderFile(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderFile.isValid())
        ::fsync(folderFile.get());
    return true;
}

void QxAtomicFileWriter::discard() {
    file_.reset();
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}
