#pragma once
// "レンダリングの設定": the modal render setup sheet of the render window's
// command 32870. Eight pages in the tab order 視点, 光源, 環境, 影, 反射/透過,
// グローバルイルミネーション, トゥーンレンダリング, その他 over one
// QxRenderSetupValues; OK and "キャンセル" only. It opens on the page that
// was active when the last sheet closed; leaving a page whose values are
// refused, by another tab or by OK, is refused.

#include "render/window/QxRenderSetupTransfer.h"

#include <QDialog>

#include <array>

class QTabWidget;
class QxRenderWnd;
class QxRenderWndSetupBkGroundPage;
class QxRenderWndSetupGIllumPage;
class QxRenderWndSetupOtherPage;
class QxRenderWndSetupPage;
class QxRenderWndSetupToonRenderingPage;

class QxRenderWndSetupSheet : public QDialog {
    Q_OBJECT
public:
    // Pages are built over `values` (filled before); the environment page
    // previews through `window` (its views, document, size and scene box).
    QxRenderWndSetupSheet(QxRenderWnd& window, QxRenderSetupValues& values,
                          QWidget* parent = nullptr);
    ~QxRenderWndSetupSheet() override;

    QxRenderSetupValues& values() { return values_; }
    QxRenderWnd& renderWindow() { return window_; }
    QTabWidget* tabs() const { return tabs_; }

    QxRenderWndSetupBkGroundPage* environmentPage() const { return environment_; }
    QxRenderWndSetupGIllumPage* globalIlluminationPage() const { return gi_; }
    QxRenderWndSetupToonRenderingPage* toonPage() const { return toon_; }
    QxRenderWndSetupOtherPage* otherPage() const { return other_; }

    // Every page reads its controls; false when one refuses.
    bool readAllPages();
    void accept() override;

private:
    void onPageChanged(int index);

    QxRenderWnd& window_;
    QxRenderSetupValues& values_;
    QTabWidget* tabs_ = nullptr;
    std::array<QxRenderWndSetupPage*, 8> pages_{};
    QxRenderWndSetupBkGroundPage* environment_ = nullptr;
    QxRenderWndSetupGIllumPage* gi_ = nullptr;
    QxRenderWndSetupToonRenderingPage* toon_ = nullptr;
    QxRenderWndSetupOtherPage* other_ = nullptr;
    int currentPage_ = 0;
    bool switchingBack_ = false;
};

// Command 32870: the settings of `window` copied into a sheet, the sheet run
// modally over `parent` (registered as the open environment page meanwhile),
// and on OK written back. True on OK.
bool runRenderWndSetupSheet(QxRenderWnd& window, QWidget* parent);
