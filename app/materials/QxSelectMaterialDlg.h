#pragma once
// The material list: the chooser "材質の選択" (template 176, modal) or the
// pane "材質一覧" (template 497, docked in pane 5). Entries show the name
// (with the in-use mark) or a rendered preview; the buttons create, edit,
// load, copy and delete materials and, in the pane, select the figures that
// use them or give one to the selection; an entry dragged onto a figure in
// an editing view gives it that material.

#include "materials/material/QxMaterialListModel.h"
#include "figures/materials/QxMaterialChooser.h"
#include "view/QxToolWindows.h"

#include <QDialog>
#include <QListWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class Qx3DViewManager;
class QxMaterialPreviewBox;
class QxSelectMaterialDlg;
class QxSetupMaterialDlg;

// The list box of the dialog: drags an entry onto an editing view.
class QxSelectMaterialDlg_ListBox : public QListWidget {
    Q_OBJECT

public:
    QxSelectMaterialDlg_ListBox(QxSelectMaterialDlg& owner, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QxSelectMaterialDlg& owner_;
    bool armed_ = false;
    bool dragging_ = false;
    QPoint downPoint_;
    int draggedRow_ = -1;
};

class QxSelectMaterialDlg : public QDialog, public QxMaterialListWindow {
    Q_OBJECT

public:
    // `pane`: the main frame's list; otherwise a chooser.
    QxSelectMaterialDlg(Qx3DViewManager* views, bool pane, QWidget* parent = nullptr);
    ~QxSelectMaterialDlg() override;

    // QxMaterialListWindow
    bool isShown() const override { return isVisible(); }
    int selectedIndex() const override;
    void selectItem(int index) override;
    void updateList() override { rebuildList(); }
    void selectMaterials(const std::vector<int>& indices) override;
    void updateItem(QxMaterial* material) override;
    bool isFilled() const override { return initialised_; }
    void markUsedMaterials() override;

    void rebuildList();
    void setPreviewMode(bool on);
    QxMaterialListModel& model() noexcept { return model_; }
    // The chooser's result after OK.
    int chosenPosition() const noexcept { return chosen_; }
    void setInitialPosition(int position) { initialPosition_ = position; }
    // The chooser's own popup editor (made on first use), or null.
    QxSetupMaterialDlg* ownEditor() const noexcept { return ownEditor_.get(); }
    // The preview of position i, rendered on first need; null while the
    // document's material list is changing.
    const QxImageBuffer* previewFor(int position);
    // Drop of the entry at `row` at a global point.
    void dropEntryAt(int row, const QPoint& globalPoint);
    bool canArmDrag() const;

protected:
    void accept() override;
    void reject() override;

private:
    void buildControls();
    void fillActiveList();
    void onSelectionChanged();
    void updateButtons();
    void showPreview();
    void switchEditorTo(QxMaterial* material);
    void onCreate();
    void onEdit();
    void onLoad();
    void onCopy();
    void onDelete();
    void onSelectFigures();
    void onGiveToFigures();
    QListWidget* activeList() const;

    Qx3DViewManager* views_;
    QxMaterialListModel model_;
    bool initialised_ = false;
    bool syncing_ = false;
    int chosen_ = -1;
    int initialPosition_ = -1;
    std::unique_ptr<QxSetupMaterialDlg> ownEditor_;

    QCheckBox* previewCheck_ = nullptr;
    QLineEdit* entryText_ = nullptr;
    QxMaterialPreviewBox* largePreview_ = nullptr;
    QxSelectMaterialDlg_ListBox* nameList_ = nullptr;
    QxSelectMaterialDlg_ListBox* previewList_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* erase_ = nullptr;
    QPushButton* selectFigures_ = nullptr;
    QPushButton* giveToFigures_ = nullptr;
};

// The "材質..." buttons' chooser: a modal QxSelectMaterialDlg on the document
// of the view manager `views` gives.
class QxMaterialChooserDialogs : public QxMaterialChooser {
public:
    explicit QxMaterialChooserDialogs(std::function<Qx3DViewManager*()> views) : views_(std::move(views)) {}
    bool chooseMaterial(int preselectedIndex, int& chosenIndex) override;

private:
    std::function<Qx3DViewManager*()> views_;
};
