#pragma once
// What the background image dialog (492 "背景画像の設定") and the sky-sphere
// image dialog (372 "天球画像の設定") work on. The commands fill a form with
// a copy of the document's image and its flags, run the dialog installed for
// the form and take image and flags over after OK; a Cancel drops the copy.
// Until a dialog is installed its command stays disabled.

#include "figures/core/QxFormDialog.h"
#include "figures/core/QxFormRows.h"
#include "geometry/QxImageBuffer.h"

#include <memory>

class QxBackgroundImageForm {
public:
    // The dialog's image ("読み込み..." loads one, "削除" removes it); null:
    // none.
    std::unique_ptr<QxImageBuffer> image;
    bool fitToScreenRatio = false; // "画面比率に合わせる"
    bool interpolate = false;      // "画像の補間"

    // The options under the image.
    static constexpr int fitId = 1895;
    static constexpr int interpolateId = 1613;
    static QxFormRows rows() {
        return {QxFormRow::check(fitId, u"画面比率に合わせる"),
                QxFormRow::check(interpolateId, u"画像の補間")};
    }
};

class QxSkySphereImageForm {
public:
    std::unique_ptr<QxImageBuffer> image;
    bool shown = false;       // "表示"
    bool interpolate = false; // "画像の補間"
    float start = 0.0f;       // "開始位置："
    float count = 1.0f;       // "枚数："

    // The options under the image.
    static constexpr int shownId = 1616;
    static constexpr int interpolateId = 1613;
    static constexpr int startId = 1334;
    static constexpr int countId = 1244;
    static QxFormRows rows() {
        return {QxFormRow::check(shownId, u"表示"), QxFormRow::check(interpolateId, u"画像の補間"),
                QxFormRow::edit(QxFormRowKind::Real, startId, u"開始位置："),
                QxFormRow::edit(QxFormRowKind::Real, countId, u"枚数：")};
    }
};

using QxBackgroundImageDialog = QxFormDialog<QxBackgroundImageForm>;
using QxSkySphereImageDialog = QxFormDialog<QxSkySphereImageForm>;
