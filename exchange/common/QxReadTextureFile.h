#pragma once
// The texture of an image file a read's materials name, through the read's
// texture cache: each file decoded at most once per read, its pixels paid
// for from the read's budget before they are allocated, the decoding given
// up between rows when the read is stopped.

#include <string>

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
