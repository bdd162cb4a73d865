#pragma once
// The material preview settings ("材質プレビューの設定"): sphere radius and
// background (0 checker, 1 white, 2 black) with live updates; Cancel gives
// back the values the dialog opened with.

#include <functional>

class QxMaterialPreviewSettingsForm {
public:
    // `notify` receives every live change (radius already raised to the minimum).
    QxMaterialPreviewSettingsForm(float radius, int background, std::function<void(float, int)> notify);

    float radius() const noexcept { return radius_; }
    int background() const noexcept { return background_; }

    // "デフォルト": radius 10.
    void setDefaultRadius();
    // "三次元カーソル": the smallest half-extent of the 3D cursor (full sizes given).
    void setRadiusFromCursor(const double size[3]);
    // A typed radius or a background radio.
    void setValues(float radius, int background);
    // OK: true when the radius moved by more than 1e-6 or the background changed.
    bool accept();
    // Cancel: the opening values, notified.
    void cancel();

private:
    void notify();

    float radius_;
    int background_;
    float openedRadius_;
    int openedBackground_;
    std::function<void(float, int)> notify_;
};
