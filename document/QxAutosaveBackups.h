#pragma once
// Numbered autosave backups of the open document: base~1.kme (oldest) …
// base~N.kme (newest) in a private per-user folder. Each running instance
// holds an advisory lock per base name while the document is open; an
// instance that cannot take it writes its backups under the base name plus
// its process id, so two instances never rotate each other's files.
// A new backup is written under a temporary name first and only then rotated
// into place, so a failed write keeps every generation.

#include "document/QxTemporaryFiles.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QxAutosaveBackups {
public:
    // ${XDG_STATE_HOME:-$HOME/.local/state}/KalvenModeller/autosave.
    static std::string defaultFolder();
    // The file-name part of a path before its last "."; empty for none.
    static std::string baseNameOf(const std::string& documentPath);

    explicit QxAutosaveBackups(std::string folder = defaultFolder());
    QxAutosaveBackups(const QxAutosaveBackups&) = delete;
    QxAutosaveBackups& operator=(const QxAutosaveBackups&) = delete;

    // Creates the folder (mode 0700) and checks that it is a real folder of
    // this user, made private when others may read it; false otherwise (then
    // nothing is written), with folderProblem() saying why.
    bool ensureFolder();
    const std::u16string& folderProblem() const noexcept { return folderProblem_; }
    // The document's path changed (open, save as, new): takes the lock for the
    // new base name and releases the old one.
    void setDocumentPath(const std::string& documentPath);
    // The base name the backups use: the document's, or it plus "-" and the
    // process id when another instance holds that name.
    const std::string& backupBaseName() const noexcept { return backupBase_; }
    std::string backupPath(int generation) const;
    // Whether this run holds the lock of the document's base name.
    bool holdsLock() const noexcept { return lock_.isValid(); }
    // The held lock's file (meaningful while holdsLock()).
    const std::string& lockPath() const noexcept { return lockPath_; }

    // One automatic save with `generations` kept: `write` writes the whole
    // document to the path it is given (throwing QxException<int> on
    // failure). On success the new file becomes the smallest missing
    // generation, or the newest after the oldest is dropped and the others
    // moved down. On failure every generation stays and `error` says why.
    bool save(int generations, const std::function<void(const std::string& path)>& write,
              std::u16string& error);
    // Deletes generations 1 … N of the current base name; missing ones are
    // ignored. Allocates nothing.
    void deleteBackups(int generations) noexcept;

    // A run that ended without a clean exit leaves its lock file behind.
    // When setDocumentPath takes over such a lock and that run's backups are
    // there, they are held back until the user decides: this run writes
    // under the base name plus its process id meanwhile, and neither it nor
    // a clean exit touches them.
    bool hasCrashedBackups() const noexcept { return !crashedBackups_.empty(); }
    // Oldest first by modification time, so the last one is the newest.
    const std::vector<std::string>& crashedBackups() const noexcept { return crashedBackups_; }
    // The user opened one of them: they become this run's generations again.
    void adoptCrashedBackups();
    // The user discarded them.
    void discardCrashedBackups();
    // The user kept them for later: this run lets go of the name's lock but
    // leaves its file, so the next run finds them again.
    void keepCrashedBackups();

    const std::string& folder() const noexcept { return folder_; }

private:
    void releaseLock();
    std::vector<std::string> findBackupsOf(const std::string& base) const;

    std::string folder_;
    std::u16string folderProblem_;
    std::string documentBase_;
    std::string backupBase_;
    QxUniqueFd lock_;
    std::string lockPath_;
    std::vector<std::string> crashedBackups_;
    std::optional<std::string> keptBase_;
};
