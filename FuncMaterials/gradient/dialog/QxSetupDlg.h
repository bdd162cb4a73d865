#pragma once
// "グラデーションの設定": the gradient background's settings dialog. The
// colour list (4003) shows one swatch per colour; "追加" and a double click
// open Qt's colour dialog. Every completed change previews at once through
// the host; OK checks mix, turbulence and turbulence size. Controls carry
// their ids as object names.

#include "FuncMaterials/gradient/core/QxGradientSetupForm.h"

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QListWidget;
class QScrollBar;
class QxInputEdit;

namespace gradient {

class QxSetupDlg : public QDialog {
    Q_OBJECT

public:
    QxSetupDlg(const void* block, std::int32_t size, int entryIndex, int left, int top, int width,
               int height);

    // The confirmed block of 27 + 3·n bytes (valid after OK).
    std::vector<std::uint8_t> block() const { return form_.block(); }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool readControls();
    void showFields();
    void preview();
    void scrolled(QScrollBar* bar, int action);
    void fillList(int selected);
    int selectedRow() const;
    void addColor();
    void moveSelected(bool up);
    void deleteSelected();
    void editSelected();

    QxGradientSetupForm form_;
    int entryIndex_;
    int left_;
    int top_;
    int width_;
    int height_;
    QListWidget* list_ = nullptr;
    QxInputEdit* startEdit_ = nullptr;
    QxInputEdit* endEdit_ = nullptr;
    QCheckBox* upperCheck_ = nullptr;
    QCheckBox* lowerCheck_ = nullptr;
    QCheckBox* repeatCheck_ = nullptr;
    QxInputEdit* mixEdit_ = nullptr;
    QScrollBar* mixBar_ = nullptr;
    QxInputEdit* turbulenceEdit_ = nullptr;
    QScrollBar* turbulenceBar_ = nullptr;
    QxInputEdit* sizeEdit_ = nullptr;
    QScrollBar* sizeBar_ = nullptr;
};

} // namespace gradient
