#pragma once
// "図形の複製" (338), the modeless window of the figure reproduction:
// "複製回数：" (1199, 1 … 10000), "適用順" with "移動：" (1204) and "回転："
// (1205), ">>" (1061), the mode radios "移動" (1547), "回転" (1499), "拡大"
// (1548), "反転" (1549) of the compact layout, the sheet (1543) of the
// expanded one with the pages "移動" (339), "回転" (340), "拡大/縮小" (341)
// and "反転" (342), "複製実行" (1) and "ｷｬﾝｾﾙ" (2). Leaving a page takes its
// values; text that is not a number refuses the switch.

#include "app/dialogs/QxSweepDlgParts.h"
#include "operations/QxFigureReproduceForm.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QTabWidget;
class QWidget;
class Qx3DViewInputEdit;
class QxIconToggleButton;

class QxFigureReproduceDlg : public QxSweepOptionDlg<QxFigureReproduceForm> {
    Q_OBJECT

public:
    QxFigureReproduceDlg(QxFigureReproduceForm& form, QWidget* parent = nullptr);

    void showFormValues() override;

    QTabWidget* sheet() const { return sheet_; }

protected:
    // The shown page, then the count and the orders.
    bool takeFields() override;

private:
    using Fields = std::array<Qx3DViewInputEdit*, 3>;

    QWidget* makeMovePage();
    QWidget* makeRotatePage();
    QWidget* makeScalePage();
    QWidget* makeMirrorPage();
    // False (nothing changed) when a field's text is not a number; the
    // caller shows the message.
    bool takePage(int page);
    // The count and the orders; false (the message shown) when the count is
    // not a number.
    bool takeDialog();
    bool takeTopFields();
    // The values of the page as stored, dropping text not taken.
    void showPage(int page);
    void showLayout();
    // Makes `page` active the way the sheet does: the shown page's values
    // are taken first; false when they are refused.
    bool switchToPage(int page);
    void pageChanged(int index);
    void refuseText();

    Qx3DViewInputEdit* count_ = nullptr;
    QComboBox* moveOrder_ = nullptr;
    QComboBox* rotationOrder_ = nullptr;
    QxIconToggleButton* expand_ = nullptr;
    std::array<QRadioButton*, 4> radios_{};
    QWidget* radioBox_ = nullptr;
    QTabWidget* sheet_ = nullptr;
    Fields move_{};
    Fields angles_{};
    Fields rotationCentre_{};
    QCheckBox* rotatePositionOnly_ = nullptr;
    QCheckBox* moveRotationCentre_ = nullptr;
    Fields scale_{};
    QCheckBox* sameRatio_ = nullptr;
    Fields mirrorDirection_{};
    Fields mirrorCentre_{};
    QCheckBox* moveMirrorCentre_ = nullptr;
    // The page whose values the controls hold (the one to take on leaving).
    int shownPage_ = 0;
};

std::unique_ptr<QxOptionWindow> openFigureReproduceDlg(QxFigureReproduceForm& form,
                                                       QWidget* parent);
