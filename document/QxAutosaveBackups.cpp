#include "document/QxAutosaveBackups.h"
#include "document/QxAutosaveLockFile.h"

#include "geometry/QxException.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool exists(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Creates every missing folder of `path` with mode 0700.
bool makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

} // namespace

std::string QxAutosaveBackups::defaultFolder() {
    std::string state;
    if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg == '/')
        state = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        state = std::string(home) + "/.local/state";
    else
        state = temporaryDirectory();
    return state + "/KalvenModeller/autosave";
}

std::string QxAutosaveBackups::baseNameOf(const std::string& documentPath) {
    const auto slash = documentPath.find_last_of('/');
    std::string name = slash == std::string::npos ? documentPath : documentPath.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.resize(dot);
    return name;
}

QxAutosaveBackups::QxAutosaveBackups(std::string folder) : folder_(std::move(folder)) {}

void removeHeldAutosaveLockFile(const QxAutosaveBackups& backups, const std::string& documentPath) {
    // Backups under the document's own base name: this instance holds the
    // name's lock (or the folder is unusable and there is no file).
    const std::string base = QxAutosaveBackups::baseNameOf(documentPath);
    if (backups.backupBaseName() == base)
        ::unlink((backups.folder() + "/" + base + ".lock").c_str());
}

bool QxAutosaveBackups::ensureFolder() {
    if (folder_.empty() || !makeFolders(folder_))
        return false;
    // Another user could otherwise read the documents or plant links.
    struct stat info {};
    return ::lstat(folder_.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

void QxAutosaveBackups::setDocumentPath(const std::string& documentPath) {
    // The lock file goes with the lock: removed while still held.
    if (lock_.isValid())
        ::unlink((folder_ + "/" + documentBase_ + ".lock").c_str());
    lock_.reset();
    documentBase_ = baseNameOf(documentPath);
    backupBase_ = documentBase_;
    if (!ensureFolder())
        return;
    const std::string lockPath = folder_ + "/" + documentBase_ + ".lock";
    // A holder removes its file before it lets go; a lock taken on a file
    // removed meanwhile is not the name's lock, so try the new file.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QxUniqueFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!lock.isValid() || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
            break;
        struct stat held {};
        struct stat named {};
        if (::fstat(lock.get(), &held) == 0 && ::lstat(lockPath.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            lock_ = std::move(lock);
            return;
        }
    }
    backupBase_ = documentBase_ + "-" + std::to_string(::getpid());
}

std::string QxAutosaveBackups::backupPath(int generation) const {
    return folder_ + "/" + backupBase_ + "~" + std::to_string(generation) + ".kme";
}

bool QxAutosaveBackups::save(int generations, const std::function<void(const std::string&)>& write,
                             std::u16string& error) {
    error.clear();
    if (!ensureFolder()) {
        error = u"自動保存用のフォルダを作成できませんでした。";
        return false;
    }
    // The new backup is complete before any generation is touched.
    const std::string newBackup = createTemporaryFileIn(folder_, "." + backupBase_ + ".autosave-");
    if (newBackup.empty()) {
        error = u"自動保存ファイルを作成できませんでした。";
        return false;
    }
    try {
        write(newBackup);
    } catch (const QxException<int>& e) {
        ::unlink(newBackup.c_str());
        error = e.message().empty() ? u"自動保存に失敗しました。" : e.message();
        return false;
    } catch (const std::exception&) {
        // Any other failure of the writer (memory, a reader's own error) also
        // keeps every older generation and leaves no half-written backup.
        ::unlink(newBackup.c_str());
        error = u"自動保存に失敗しました。";
        return false;
    }
    int k = generations + 1;
    for (int n = generations; n >= 1; --n)
        if (!exists(backupPath(n)))
            k = n;
    if (k > generations) {
        if (generations >= 2) {
            ::unlink(backupPath(1).c_str());
            for (int n = 2; n <= generations; ++n)
                ::rename(backupPath(n).c_str(), backupPath(n - 1).c_str());
        }
        k = generations;
    }
    if (::rename(newBackup.c_str(), backupPath(k).c_str()) != 0) {
        ::unlink(newBackup.c_str());
        error = u"自動保存ファイルを作成できませんでした。";
        return false;
    }
    return true;
}

void QxAutosaveBackups::deleteBackups(int generations) {
    for (int n = 1; n <= generations; ++n)
        ::unlink(backupPath(n).c_str());
}
