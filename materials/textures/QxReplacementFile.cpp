#include "materials/textures/QxReplacementFile.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

QxReplacementFile::QxReplacementFile(std::string destination)
    : destination_(std::move(destination)) {
    const std::size_t slash = destination_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : destination_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? destination_ : destination_.substr(slash + 1);
    std::string pattern = folder + "." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0)
        return;
    // The new file gets the old one's permissions, or the usual ones.
    struct stat old {};
    const mode_t mode = stat(destination_.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    fchmod(fd, mode);
    ::close(fd);
    temporary_ = buffer.data();
}

QxReplacementFile::~QxReplacementFile() {
    if (!temporary_.empty())
        std::remove(temporary_.c_str());
}

bool QxReplacementFile::commit() {
    if (temporary_.empty())
        return false;
    const bool renamed = std::rename(temporary_.c_str(), destination_.c_str()) == 0;
    if (!renamed)
        std::remove(temporary_.c_str());
    temporary_.clear();
    return renamed;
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
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    return !failed_ && flushed && closed;
}
