#include "document/QxAutosaveBackups.h"
#include "document/QxAutosaveLockFile.h"

#include "geometry/QxException.h"
#include "geometry/QxTextConversion.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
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

// The file name without folder and extension, in place.
std::string_view baseNameView(std::string_view path) noexcept {
    if (const auto slash = path.find_last_of('/'); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    if (const auto dot = path.find_last_of('.'); dot != std::string_view::npos)
        path = path.substr(0, dot);
    return path;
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
    return std::string(baseNameView(documentPath));
}

QxAutosaveBackups::QxAutosaveBackups(std::string folder) : folder_(std::move(folder)) {}

void removeHeldAutosaveLockFile(const QxAutosaveBackups& backups,
                                const std::string& documentPath) noexcept {
    // Backups under the document's own base name, and this instance holds
    // that name's lock: a name whose lock was never taken may be a crashed
    // run's. Called from destructors, so it allocates nothing.
    if (backups.holdsLock() && backups.backupBaseName() == baseNameView(documentPath))
        ::unlink(backups.lockPath().c_str());
}

bool QxAutosaveBackups::ensureFolder() {
    folderProblem_.clear();
    const std::u16string named =
        u"自動保存用のフォルダ「" + convertToWide(folder_).value_or(u"") + u"」";
    if (folder_.empty() || !makeFolders(folder_)) {
        folderProblem_ = u"自動保存用のフォルダを作成できませんでした。";
        return false;
    }
    // Another user could otherwise read the documents or plant links: a link
    // or a folder of another user is refused; a folder of this user that
    // others may read (made by another tool, restored from a backup) is made
    // private and used.
    struct stat info {};
    if (::lstat(folder_.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        folderProblem_ = named + u"はシンボリックリンクのため使えません。";
        return false;
    }
    const QxUniqueFd folder(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isValid() || ::fstat(folder.get(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        folderProblem_ = named + u"はフォルダではないため使えません。";
        return false;
    }
    if (info.st_uid != ::getuid()) {
        folderProblem_ = named + u"は別のユーザーのフォルダのため使えません。";
        return false;
    }
    if ((info.st_mode & 077) != 0 && ::fchmod(folder.get(), 0700) != 0) {
        folderProblem_ = named + u"を他のユーザーが読めないように変更できませんでした。";
        return false;
    }
    return true;
}

void QxAutosaveBackups::releaseLock() {
    // The lock file goes with the lock (removed while still held), unless it
    // marks backups of a crashed run that the user has not decided on.
    if (lock_.isValid() && backupBase_ == documentBase_)
        ::unlink((folder_ + "/" + documentBase_ + ".lock").c_str());
    lock_.reset();
    crashedBackups_.clear();
}

void QxAutosaveBackups::setDocumentPath(const std::string& documentPath) {
    // Saved again under the same name: the lock and any pending backups stay.
    if (lock_.isValid() && baseNameOf(documentPath) == documentBase_)
        return;
    releaseLock();
    // The plain name is this run's only once it holds the name's lock: until
    // then (and when taking it runs out of memory) the backups go under a
    // name of this run's own, so that a crashed run's are never rotated or
    // deleted.
    std::string base = baseNameOf(documentPath);
    std::string own = base + "-" + std::to_string(::getpid());
    documentBase_ = std::move(base);
    backupBase_ = std::move(own);
    if (!ensureFolder()) {
        backupBase_ = documentBase_;
        return;
    }
    if (documentBase_ == keptBase_) {
        // Backups the user kept for later: asked once a run.
        backupBase_ = documentBase_ + "-" + std::to_string(::getpid());
        return;
    }
    std::string lockPath = folder_ + "/" + documentBase_ + ".lock";
    // A holder removes its file before it lets go; a lock taken on a file
    // removed meanwhile is not the name's lock, so try the new file.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // A file nobody holds was left by a run that did not exit cleanly.
        const bool leftBehind = exists(lockPath);
        QxUniqueFd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!lock.isValid() || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0)
            break;
        struct stat held {};
        struct stat named {};
        if (::fstat(lock.get(), &held) == 0 && ::lstat(lockPath.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            // Everything that can run out of memory comes before the lock is
            // taken: a lock held under the document's own name is removed
            // with it, and a crashed run's must stay until the user decides.
            std::vector<std::string> crashed;
            if (leftBehind)
                crashed = findBackupsOf(documentBase_);
            std::string base =
                crashed.empty() ? documentBase_ : documentBase_ + "-" + std::to_string(::getpid());
            lock_ = std::move(lock);
            lockPath_ = std::move(lockPath);
            crashedBackups_ = std::move(crashed);
            backupBase_ = std::move(base);
            return;
        }
    }
    backupBase_ = documentBase_ + "-" + std::to_string(::getpid());
}

std::vector<std::string> QxAutosaveBackups::findBackupsOf(const std::string& base) const {
    struct Found {
        std::string path;
        struct timespec modified;
        long generation;
    };
    std::vector<Found> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::string name = entry.path().filename().string();
        // Exactly base~<digits>.kme: base-<pid>~1.kme belongs to another run.
        const std::string prefix = base + "~";
        if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - 4, 4, ".kme") != 0)
            continue;
        const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        found.push_back({entry.path().string(), info.st_mtim, std::stol(digits)});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        if (a.modified.tv_sec != b.modified.tv_sec)
            return a.modified.tv_sec < b.modified.tv_sec;
        if (a.modified.tv_nsec != b.modified.tv_nsec)
            return a.modified.tv_nsec < b.modified.tv_nsec;
        return a.generation < b.generation;
    });
    std::vector<std::string> paths;
    for (Found& f : found)
        paths.push_back(std::move(f.path));
    return paths;
}

void QxAutosaveBackups::adoptCrashedBackups() {
    if (crashedBackups_.empty())
        return;
    // What this run wrote meanwhile (generations 1, 2, … of its own name) is
    // in the document it now holds.
    for (int n = 1; exists(backupPath(n)); ++n)
        ::unlink(backupPath(n).c_str());
    crashedBackups_.clear();
    backupBase_ = documentBase_;
}

void QxAutosaveBackups::discardCrashedBackups() {
    if (crashedBackups_.empty())
        return;
    for (const std::string& path : crashedBackups_)
        ::unlink(path.c_str());
    // This run's own backups move to the name they would have had.
    const std::string ownBase = backupBase_;
    crashedBackups_.clear();
    backupBase_ = documentBase_;
    for (int n = 1;; ++n) {
        const std::string own = folder_ + "/" + ownBase + "~" + std::to_string(n) + ".kme";
        if (!exists(own))
            break;
        ::rename(own.c_str(), backupPath(n).c_str());
    }
}

void QxAutosaveBackups::keepCrashedBackups() {
    if (crashedBackups_.empty())
        return;
    crashedBackups_.clear();
    keptBase_ = documentBase_;
    // Let go without removing the file: it still marks the kept backups.
    lock_.reset();
}

std::string QxAutosaveBackups::backupPath(int generation) const {
    return folder_ + "/" + backupBase_ + "~" + std::to_string(generation) + ".kme";
}

bool QxAutosaveBackups::save(int generations, const std::function<void(const std::string&)>& write,
                             std::u16string& error) {
    error.clear();
    if (!ensureFolder()) {
        error = folderProblem_;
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

void QxAutosaveBackups::deleteBackups(int generations) noexcept {
    // The document's destructor calls this: the names are made on the stack.
    // The plain name without its lock may be a crashed run's (a backup set
    // never given its document's name has the plain empty one).
    if (!lock_.isValid() && backupBase_ == documentBase_)
        return;
    char path[PATH_MAX];
    for (int n = 1; n <= generations; ++n) {
        const int length = std::snprintf(path, sizeof path, "%s/%s~%d.kme", folder_.c_str(),
                                         backupBase_.c_str(), n);
        if (length > 0 && static_cast<std::size_t>(length) < sizeof path)
            ::unlink(path);
    }
}
