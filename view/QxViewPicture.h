#pragma once
// "編集画面の画像をクリップボードにコピー(&I)" (33003): the primary view's
// capture (rows bottom-up, blue green red, padded rows) turned into a picture
// for the clipboard (rows top-down, red green blue, no padding). Qt-free; the
// program installs the clipboard that takes the picture.

#include <cstdint>
#include <vector>

class QxDocumentPrompts;
class QxImageBuffer;
class QxViewManagerServices;

struct QxViewPicture {
    int width = 0;
    int height = 0;
    // height rows of 3 × width bytes, the top row first.
    std::vector<std::uint8_t> rgb;
};

// False (the picture untouched) for an empty capture or one whose rows are
// shorter than its width needs.
bool makeViewPicture(const QxImageBuffer& capture, QxViewPicture& picture);

class QxViewPictureClipboard {
public:
    virtual ~QxViewPictureClipboard() = default;
    virtual void put(const QxViewPicture& picture) = 0;
};

// Not owned; null uninstalls.
void installViewPictureClipboard(QxViewPictureClipboard* clipboard);
QxViewPictureClipboard* installedViewPictureClipboard();

// The message of a failed capture.
inline constexpr const char16_t* viewCaptureFailedMessage =
    u"OpenGLライブラリ内でエラーが発生しました。最新のグラフィックドライバを入手してください。";

// Captures the primary view and puts the picture on the clipboard; a failed
// or empty capture leaves the clipboard alone and shows the capture message
// through `prompts` (when given).
void copyViewPicture(QxViewManagerServices& views, QxDocumentPrompts* prompts);
