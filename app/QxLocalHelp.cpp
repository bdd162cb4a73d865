#include "app/QxLocalHelp.h"

#include "app/QxMainMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#ifndef KM_SOURCE_DIR
#define KM_SOURCE_DIR ""
#endif

namespace {

// Levels above the executable searched for the source tree's README.
constexpr int buildTreeDepth = 6;

QStringList helpFolders() {
    QStringList folders;
    const QDir program(QCoreApplication::applicationDirPath());
    // Installed: <prefix>/bin/KalvenModeller and <prefix>/share/doc/kalvenmodeller.
    folders.append(program.absoluteFilePath(QStringLiteral("../share/doc/kalvenmodeller")));
    // Run from the build tree: the source tree above the executable.
    QDir up = program;
    for (int level = 0; level < buildTreeDepth && up.cdUp(); ++level)
        folders.append(up.absolutePath());
    // A build tree outside the source tree.
    if (const QString source = QStringLiteral(KM_SOURCE_DIR); !source.isEmpty())
        folders.append(source);
    return folders;
}

bool isHelpFolder(const QString& folder) {
    const QDir dir(folder);
    return QFileInfo(dir.filePath(QStringLiteral("README.md"))).isFile() &&
           QFileInfo(dir.filePath(QStringLiteral("docs"))).isDir();
}

} // namespace

std::string localHelpPageAddress(std::string_view relativePath) {
    const QString relative = QString::fromUtf8(relativePath.data(),
                                               static_cast<qsizetype>(relativePath.size()));
    for (const QString& folder : helpFolders()) {
        if (!isHelpFolder(folder))
            continue;
        const QFileInfo page(QDir(folder).filePath(relative));
        if (page.isFile())
            return QUrl::fromLocalFile(page.canonicalFilePath()).toString(QUrl::FullyEncoded).toStdString();
    }
    return {};
}

std::string openableHelpAddress(std::string_view address) {
    if (std::string web = helpPageAddress(address); !web.empty())
        return web;
    const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())),
                   QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile() || url.hasQuery() || url.hasFragment())
        return {};
    const QFileInfo page(url.toLocalFile());
    if (!page.isFile())
        return {};
    const QString path = page.canonicalFilePath();
    for (const QString& folder : helpFolders()) {
        if (!isHelpFolder(folder))
            continue;
        // Only the help itself: the README and the docs folder.
        const QString root = QFileInfo(folder).canonicalFilePath() + u'/';
        if (path == root + QStringLiteral("README.md") ||
            path.startsWith(root + QStringLiteral("docs/")))
            return std::string(address);
    }
    return {};
}

std::string helpAddressOrLocal(std::string_view configured, std::string_view localRelativePath) {
    std::string address = helpPageAddress(configured);
    if (address.empty())
        address = localHelpPageAddress(localRelativePath);
    return address;
}
