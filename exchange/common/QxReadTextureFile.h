#pragma once
// The texture of an image file a read's materials name, through the read's
// texture cache: each file decoded at most once per read, its pixels paid
// for from the read's budget before they are allocated, the decoding given
// up between rows when the read is stopped.

#include <string>
#include <vector>

class QxTexture;
struct QxFileReadContext;

enum class QxReadTextureStatus {
    read,       // the file's texture
    unreadable, // missing, not a picture, damaged, out of memory
    stopped,    // the read's stop flag was set
    overBudget, // its pixels would pass the read's budget
};

struct QxReadTextureResult {
    QxReadTextureStatus status = QxReadTextureStatus::unreadable;
    // The read's texture of the file (only with status read).
    QxTexture* texture = nullptr;
};

// The texture of the image file at `path` (resolved, UTF-8). A file this read
// decoded before, however named, gives the texture made then (named as
// then); a new one is named `name` and appended to the batch's textures. A
// file that failed once fails again without being decoded again.
QxReadTextureResult readTextureOnce(QxFileReadContext& context, const std::string& path,
                                    const std::u16string& name);

// Takes from the read's budget, before any of them is decoded, the pixels of
// the pictures at `paths` (resolved, UTF-8) that the read has not decoded,
// as their headers declare them: a file naming more texture pixels than a
// read may hold is refused before the time and memory of decoding them are
// spent. overBudget then (the refusal names the pictures asked for), stopped
// when the read's stop flag is set, read otherwise. Files that give no size
// are left to readTextureOnce, which finds them unreadable.
QxReadTextureStatus reserveTexturePixelsAhead(QxFileReadContext& context, const std::vector<std::string>& paths);
