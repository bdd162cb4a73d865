#pragma once
// The texture list window over QxTextureListForm: the modal chooser
// "テクスチャの選択" (208) and the main window's pane "テクスチャ一覧" (499).
// The list shows each texture's name and, in one column per texture kind,
// an icon where some figure uses it as that kind. The pane follows the view
// manager's document and answers the view manager's calls; while it exists
// it also serves as the chooser of "テクスチャ（全面に）".

#include "materials/textures/QxTextureListForm.h"
#include "view/QxToolWindows.h"

#include <QDialog>

#include <memory>

class CMy3DViewDoc;
class QLabel;
class QPushButton;
class QTreeWidgetItem;
class Qx3DViewManager;
class QxTextureChooser;
class QxToolTipListCtrl;

class QxSelectTextureDlg : public QDialog, public QxTextureListWindow {
    Q_OBJECT

public:
    // The chooser for `document`.
    explicit QxSelectTextureDlg(CMy3DViewDoc& document, QWidget* parent = nullptr);
    // The pane of the view manager's document; hidden until its pane shows.
    QxSelectTextureDlg(Qx3DViewManager& views, QWidget* parent);
    ~QxSelectTextureDlg() override;

    QxTextureListForm& form() noexcept { return form_; }

    // ---- QxTextureListWindow ----
    bool isShown() const override;
    void selectItem(int index) override;
    void updateList() override;
    void selectTextures(const std::vector<int>& indices) override;

    // The buttons' bodies (the tests press the buttons themselves).
    void onNew();
    void onLoad();
    void onAttributes();
    void onDelete();
    void onSelectFigures();
    // "図形に設定": ends a running placement, else starts it on the
    // selection with the selected texture.
    void onPutOnFigures();

    void accept() override;
    void reject() override;

protected:
    // The pane refills itself each time it comes up (also when the restored
    // workspace shows it at start-up).
    void showEvent(QShowEvent* event) override;

private:
    void build();
    // The document the pane follows now (null before the views have one).
    CMy3DViewDoc* currentDocument() const;
    // The list widget from the form, then the buttons, size text and preview.
    void showForm();
    void showControls();
    void onListSelectionChanged();
    void onItemDoubleClicked(QTreeWidgetItem* item);

    QxTextureListForm form_;
    Qx3DViewManager* views_ = nullptr;
    QxToolTipListCtrl* list_ = nullptr;
    QWidget* preview_ = nullptr;
    QLabel* size_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* attributes_ = nullptr;
    QPushButton* selectFigures_ = nullptr;
    QPushButton* putOnFigures_ = nullptr;
    // Set while the dialog itself changes the list's selection.
    bool updating_ = false;
    // The pane's chooser of "テクスチャ（全面に）".
    std::unique_ptr<QxTextureChooser> chooser_;
};
