#pragma once
// The hidden-line image command's Qt-free side: the destination dialog's
// form (dialog 363) with its remembered choice, the output kind a chosen
// file name gives, and the whole computation from the figures and the
// primary view's camera to the bytes of a DXF file or a metafile. Qt-free.

#include "view/QxEmfWriter.h"
#include "view/QxHiddenLineForm.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QxCamera;
class QxCommandProgress;
class QxModelFigure;

// The destination the dialog starts from: 0 until a dialog is confirmed in
// this process, then the last confirmed choice.
int& hiddenLineRememberedDestination();

enum class QxHiddenLineOutput { clipboardMetafile, metafileFile, dxfFile };

// A metafile when the path is longer than four characters and the text after
// the file name's last dot is "EMF" in any case; otherwise DXF.
QxHiddenLineOutput hiddenLineOutputForPath(const std::string& path);

inline constexpr const char16_t* hiddenLineFileFilter =
    u"dxfファイル(*.dxf)|*.dxf|拡張メタファイル(*.emf)|*.emf||";
inline constexpr const char16_t* hiddenLineOpenFailure = u"ファイルを開くことができませんでした。";
inline constexpr const char16_t* hiddenLineTaskText = u"陰線処理の計算中...";

struct QxHiddenLineRequest {
    const std::vector<QxModelFigure*>* figures = nullptr;
    const QxCamera* camera = nullptr;
    // The primary view's client size in pixels.
    int width = 0;
    int height = 0;
    QxHiddenLineOutput output = QxHiddenLineOutput::dxfFile;
    QxEmfReferenceDevice device;
    // May be null.
    QxCommandProgress* progress = nullptr;
    // Whole seconds of calendar time; empty: the system clock.
    std::function<std::int64_t()> clock;
};

// Runs the four phases and writes the output: the DXF text or the metafile.
std::vector<std::uint8_t> computeHiddenLineImage(const QxHiddenLineRequest& request);
