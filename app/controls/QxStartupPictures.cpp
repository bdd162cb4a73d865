/*
 * Fills a table of pictures and icons once and then hands out copies by name. Every decoded table
 * is linked into one static list, which dropAll walks when the application object is destroyed,
 * emptying the tables while pixmaps may still be released. The list is not locked.
 */
#include "app/controls/QxStartupPictures.h"

#include <QCoreApplication>

QxStartupPictures* QxStartupPictures::firstDecoded_ = nullptr;

void QxStartupPictures::decode(const char* folder, std::span<const int> names) {
    if (decoded_)
        return;
    // All work that can throw fills local vectors; the swaps below cannot fail, so an exception
    // leaves the table undecoded and unlinked.
    std::vector<int> kept(names.begin(), names.end());
    std::vector<QPixmap> pictures;
    std::vector<QIcon> icons;
    pictures.reserve(names.size());
    icons.reserve(names.size());
    for (const int name : names) {
        pictures.emplace_back(QStringLiteral(":/%1/%2").arg(QLatin1String(folder)).arg(name));
        icons.emplace_back(pictures.back());
    }
    // An empty list means no routine is pending, so dropAll is registered once however many tables
    // follow.
    if (firstDecoded_ == nullptr)
        qAddPostRoutine(&QxStartupPictures::dropAll);
    names_.swap(kept);
    pictures_.swap(pictures);
    icons_.swap(icons);
    decoded_ = true;
    nextDecoded_ = firstDecoded_;
    firstDecoded_ = this;
}

std::size_t QxStartupPictures::find(int name) const {
    std::size_t i = 0;
    while (i < names_.size() && names_[i] != name)
        ++i;
    return i;
}

QPixmap QxStartupPictures::picture(int name) const {
    const std::size_t i = find(name);
    return i < pictures_.size() ? pictures_[i] : QPixmap();
}

QIcon QxStartupPictures::icon(int name) const {
    const std::size_t i = find(name);
    return i < icons_.size() ? icons_[i] : QIcon();
}

void QxStartupPictures::dropAll() {
    for (QxStartupPictures* table = firstDecoded_; table != nullptr;) {
        // The link is read first because it is cleared below.
        QxStartupPictures* const next = table->nextDecoded_;
        table->names_.clear();
        table->pictures_.clear();
        table->icons_.clear();
        table->decoded_ = false;
        table->nextDecoded_ = nullptr;
        table = next;
    }
    firstDecoded_ = nullptr;
}
