/*
 * Finds the help page on disk, builds file URLs to it and decides which addresses a help command
 * may open. The other functions rest on localPagePath, which searches the candidates anew on each
 * call and returns a canonical path, so that an address can be checked by comparing paths.
 */
#include "app/QxLocalHelp.h"

#include "app/QxMainMenu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

#include <algorithm>

#ifndef KM_SOURCE_DIR
#define KM_SOURCE_DIR ""
#endif

namespace {

// Levels above the executable searched for the source tree.
constexpr int buildTreeDepth = 6;

// The order is the priority: localPagePath takes the first candidate that exists, so an installed
// page wins over one in a source tree.
QStringList pageCandidates() {
    QStringList pages;
    const QDir program(QCoreApplication::applicationDirPath());
    // Installed: <prefix>/bin/KalvenModeller and <prefix>/share/doc/kalvenmodeller.
    pages.append(program.absoluteFilePath(QStringLiteral("../share/doc/kalvenmodeller/help/index.html")));
    // Run from the build tree: the source tree above the executable.
    QDir up = program;
    // For a program in /w/build/bin this tries app/help/index.html under /w/build, /w and /, then
    // stops because cdUp fails at the root.
    for (int level = 0; level < buildTreeDepth && up.cdUp(); ++level)
        pages.append(up.absoluteFilePath(QStringLiteral("app/help/index.html")));
    // A build tree outside the source tree.
    if (const QString source = QStringLiteral(KM_SOURCE_DIR); !source.isEmpty())
        pages.append(QDir(source).absoluteFilePath(QStringLiteral("app/help/index.html")));
    return pages;
}

// The canonical form resolves symbolic links and "..", as the comparison in isLocalHelpAddress
// needs.
QString localPagePath() {
    for (const QString& page : pageCandidates())
        if (QFileInfo(page).isFile())
            return QFileInfo(page).canonicalFilePath();
    return {};
}

// An empty text passes, so an address without an anchor is accepted. "keys-2" passes; "keys_2" and
// non-ASCII letters do not.
bool isAnchor(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'-';
    });
}

// Strict mode makes a malformed address invalid instead of repairing it.
QUrl strictUrl(std::string_view address) {
    return QUrl(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())),
                QUrl::StrictMode);
}

} // namespace

std::string localHelpPageAddress(std::string_view anchor) {
    const QString page = localPagePath();
    if (page.isEmpty())
        return {};
    QUrl url = QUrl::fromLocalFile(page);
    if (!anchor.empty())
        url.setFragment(QString::fromUtf8(anchor.data(), static_cast<qsizetype>(anchor.size())));
    return url.toString(QUrl::FullyEncoded).toStdString();
}

bool isLocalHelpAddress(std::string_view address) {
    const QUrl url = strictUrl(address);
    // These checks need no disk access, so they come before the search for the page.
    if (!url.isValid() || !url.isLocalFile() || url.hasQuery() || !isAnchor(url.fragment()))
        return false;
    const QString page = localPagePath();
    // A file that does not exist has an empty canonical path, which cannot equal the non-empty
    // page.
    return !page.isEmpty() && QFileInfo(url.toLocalFile()).canonicalFilePath() == page;
}

std::string openableHelpAddress(std::string_view address) {
    if (std::string web = helpPageAddress(address); !web.empty())
        return web;
    return isLocalHelpAddress(address) ? std::string(address) : std::string();
}

std::string withHelpAnchor(std::string_view localAddress, std::string_view anchor) {
    if (!isLocalHelpAddress(localAddress))
        return {};
    QUrl url = strictUrl(localAddress);
    // The new anchor replaces the old one. A null string removes the fragment altogether, whereas
    // an empty non-null one would leave a trailing "#".
    url.setFragment(anchor.empty() ? QString()
                                   : QString::fromUtf8(anchor.data(), static_cast<qsizetype>(anchor.size())));
    return url.toString(QUrl::FullyEncoded).toStdString();
}

// Still empty when neither the configured address nor a local page is usable.
std::string helpAddressOrLocal(std::string_view configured, std::string_view localAnchor) {
    std::string address = helpPageAddress(configured);
    if (address.empty())
        address = localHelpPageAddress(localAnchor);
    return address;
}
