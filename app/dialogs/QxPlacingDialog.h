#pragma once
// The frame of the placing operations' option dialogs: a tool window over the
// main window at the views' top-left corner, with the colour swatch,
// "変更..." and "材質...", the ">>" button that hides the full part, and the
// OK/Cancel road into the form. Each operation's dialog adds its fields and
// reads and writes them from and to its form.

#include "app/dialogs/QxOptionDialogBase.h"
#include "geometry/Qx3DPoint.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class Qx3DViewInputEdit;
class QxIconToggleButton;
class QxMaterialSwatch;
class QxPlacingForm;

// Run on every dialog as it opens: the program installs the pre-translation
// of the main window's shortcut keys there (null: nothing).
using QxDialogOpenHook = std::function<void(QWidget* dialog)>;
QxDialogOpenHook& placingDialogOpenHook();

class QxPlacingDialog : public QxOptionDialogBase {
    Q_OBJECT

public:
    // `dialogId` becomes the object name; the dialog floats over `owner`'s
    // window (none: a window of its own).
    QxPlacingDialog(QxPlacingForm& form, int dialogId, const QString& caption, QWidget* owner);
    ~QxPlacingDialog() override;

    // Writes the form's values into the controls.
    void showFormValues() override;
    // Reads the controls into the form; false (the form unchanged where a
    // field failed) when a field holds no valid number.
    bool readFormValues();
    // The OK button's action.
    void pressOk() override;
    // The window is closing: the form goes away and is never touched again.
    void detach() override;

    // Escape and the close box.
    void reject() override;
    void accept() override;

    // Fills the controls from the form, shows the dialog at the views'
    // corner `at` and hands the operation its handle.
    std::unique_ptr<QxOptionWindow> openAt(const QPoint& at);

protected:

    // The subclass's fields and buttons.
    virtual void loadControls() = 0;
    virtual bool readControls() = 0;

    // The part that ">>" hides (the full frame beyond the compact one).
    QWidget* fullPart() const { return fullPart_; }
    QVBoxLayout* fullLayout() const { return fullLayout_; }
    QVBoxLayout* compactLayout() const { return compactLayout_; }
    bool isDetached() const { return detached_; }
    bool isLoading() const { return loading_; }

    // A labelled numeric field in a grid row; `axisLabelId` names the label
    // (0: none; 1670-1681 are drawn in the axis colours).
    Qx3DViewInputEdit* addNumberField(QGridLayout* grid, int row, const QString& label,
                                      int controlId, bool nonNegative, int axisLabelId = 0);
    // "Ｘ：", "Ｙ：" or "Ｚ：" for axis 0, 1 or 2.
    static QString axisText(int axis);
    // A grid without margins in a holder of `parent`, which `into` shows.
    QGridLayout* addFieldGrid(QWidget* parent, QVBoxLayout* into);
    // The fields "Ｘ：", "Ｙ：", "Ｚ：" of a point in rows from `firstRow`, their
    // labels numbered from `firstLabelId` (drawn in the axis colours).
    std::array<Qx3DViewInputEdit*, 3> addPointFields(QGridLayout* grid,
                                                     const std::array<int, 3>& ids,
                                                     int firstLabelId, int firstRow = 0);
    // The row "レンダリング時の半径：" (a non-negative field).
    Qx3DViewInputEdit* addRadiusField(QGridLayout* grid, int row, int controlId);
    // "追加" (`controlId`) at the end of `into`; a click runs `add` while the
    // dialog has its form.
    void addAddButton(QVBoxLayout* into, int controlId, std::function<void()> add);
    // The OK (1) and Cancel (2) row; Cancel is left out when `cancelText` is
    // empty.
    void addEndButtons(const QString& okText, const QString& cancelText);

    static void writeNumber(Qx3DViewInputEdit* edit, double value);
    static bool readNumber(Qx3DViewInputEdit* edit, double& value);
    // Three fields as a point; false (the point untouched) when one of them
    // holds no valid number.
    static void writePoint(const std::array<Qx3DViewInputEdit*, 3>& edits, const Qx3DPoint& point);
    static bool readPoint(const std::array<Qx3DViewInputEdit*, 3>& edits, Qx3DPoint& point);
    // A render radius: a text that is no number reads as NaN, which the
    // forms store as 0 like any radius not above 0.
    static float readRadius(Qx3DViewInputEdit* edit);

private:
    void applyCollapsed();
    void refreshSwatch();
    bool readBeforeMaterial();

    QxPlacingForm* form_;
    bool detached_ = false;
    bool loading_ = false;
    QxMaterialSwatch* swatch_ = nullptr;
    QPushButton* materialButton_ = nullptr;
    QxIconToggleButton* collapseButton_ = nullptr;
    QWidget* fullPart_ = nullptr;
    QVBoxLayout* compactLayout_ = nullptr;
    QVBoxLayout* fullLayout_ = nullptr;
    QVBoxLayout* mainLayout_ = nullptr;
};
