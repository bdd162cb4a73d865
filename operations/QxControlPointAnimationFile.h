#pragma once
// The control-point animation file (.kpa, "制御点アニメーション座標ファイル"):
// the local displacements of the operation points of the control-point
// animation, figure by figure, as XML:
//
//     <?xml version="1.0" ?>
//     <VertexAnimation>
//         <Figure>
//             <Position>
//                 <x>1.5</x>
//                 <y>0</y>
//                 <z>-2</z>
//             </Position>
//         </Figure>
//     </VertexAnimation>
//
// Values are written as "%.9g" (std::to_chars, locale-free) and read as plain
// decimal numbers; the file is replaced through a temporary file, so a failed
// write leaves an old file whole. These functions neither move points nor
// touch paths: the control-point operation gathers the values with
// controlPointAnimationValues and applies what it reads itself.

#include "geometry/Qx3DPoint.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

class QxModelFigure;

// One list per figure: the local displacement of each operation point.
using QxControlPointAnimationValues = std::vector<std::vector<Qx3DPoint>>;

inline constexpr const char16_t* controlPointAnimationFileFilter =
    u"制御点アニメーション座標ファイル(*.kpa)|*.kpa||";
inline constexpr const char16_t* controlPointAnimationFileExtension = u"kpa";

// The messages of a failed read or write.
inline constexpr const char16_t* controlPointAnimationOpenFailedMessage =
    u"ファイルを開くことができませんでした。";
inline constexpr const char16_t* controlPointAnimationFigureCountMessage =
    u"読み込めませんでした。ファイル内の図形の数と、選択されている図形の数が異なります。";
inline constexpr const char16_t* controlPointAnimationPointCountMessage =
    u"読み込めませんでした。ファイル内の図形の制御点の数と、選択されている図形の制御点の数の数が異なります。";
inline constexpr const char16_t* controlPointAnimationWriteFailedMessage =
    u"ファイルの書き出しに失敗しました。";

// The operation points of each figure (getSelectedControlPoints with the
// flag true: all points of a figure selected as a whole, else its selected
// parts) and their local displacements at the joint's time (zero without a
// joint, a path, or for a point bound to bones).
QxControlPointAnimationValues controlPointAnimationValues(const std::vector<QxModelFigure*>& figures);
// The indices of the operation points of one figure, in that order.
std::vector<int> controlPointAnimationIndices(QxModelFigure& figure);

// The document text.
std::string formatControlPointAnimation(const QxControlPointAnimationValues& values);
// Writes the document; false when the file cannot be written (an existing
// file is then left as it was).
bool writeControlPointAnimationFile(const std::filesystem::path& path,
                                    const QxControlPointAnimationValues& values);

enum class QxControlPointAnimationReadResult {
    read,
    // Not loadable, not XML, no root element, or a value beyond the range of
    // a double.
    cannotOpen,
    figureCountDiffers,
    pointCountDiffers,
};

// Reads the file against the operation's point counts, one per figure. Only
// `Figure` children of the root (of any name) and their `Position` children
// count; a missing or empty x, y or z reads 0, as does a text without a
// leading decimal number. `values` is filled only when the result is read.
QxControlPointAnimationReadResult readControlPointAnimationFile(
    const std::filesystem::path& path, const std::vector<std::size_t>& pointCounts,
    QxControlPointAnimationValues& values);
// The same on the text of a document.
QxControlPointAnimationReadResult parseControlPointAnimation(
    const std::string& text, const std::vector<std::size_t>& pointCounts,
    QxControlPointAnimationValues& values);

// The message box text of a failed read; empty for `read`.
std::u16string controlPointAnimationReadMessage(QxControlPointAnimationReadResult result);

// One coordinate text: white space skipped, then the longest leading plain
// decimal number (sign, digits, point, exponent); 0 when there is none. False
// when the number lies beyond the range of a double.
bool readControlPointAnimationNumber(const std::string& text, double& value);
