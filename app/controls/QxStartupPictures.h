#pragma once
// Pictures decoded once, at start-up, never while a command runs: Qt's image
// reading is not safe against an allocation failing (a refusal while it
// reads a file can leave the image readers' loader locked, and the next read
// then waits for ever), so commands and the windows and dialogs they open
// only copy ready pictures and icons, which allocates nothing. A table takes
// its pictures only once every one is decoded (a shortage leaves it as it
// was), and drops them when the application goes (a pixmap needs it).

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <cstddef>
#include <span>
#include <vector>

class QxStartupPictures {
public:
    QxStartupPictures() = default;
    QxStartupPictures(const QxStartupPictures&) = delete;
    QxStartupPictures& operator=(const QxStartupPictures&) = delete;

    // Decodes ":/<folder>/<name>" for each name, in that order (a null
    // picture where the resources hold none), unless decoded already.
    // Throws std::bad_alloc when memory runs out.
    void decode(const char* folder, std::span<const int> names);
    bool decoded() const { return decoded_; }

    // The picture and the icon of `name` (shared copies, which allocate
    // nothing); null before decode, for a name not decoded, or where the
    // resources hold none.
    QPixmap picture(int name) const;
    QIcon icon(int name) const;

private:
    static void dropAll();
    // The index of `name`, or the count when it was not decoded.
    std::size_t find(int name) const;

    std::vector<int> names_;
    std::vector<QPixmap> pictures_;
    std::vector<QIcon> icons_;
    bool decoded_ = false;
    // The decoded tables, dropped together when the application goes.
    QxStartupPictures* nextDecoded_ = nullptr;
    static QxStartupPictures* firstDecoded_;
};
