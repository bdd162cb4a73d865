#pragma once
// "視点一覧": the modeless list of the document's eye positions, hosted in a
// docking pane of the main frame. It applies an eye position to the views,
// edits its name and open-file mark and deletes eye positions, with undo.

#include "view/QxToolWindows.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QxCtrlLayout;
class QxViewManagerServices;
class QxViewpoint;

class QxEyePositionsDlg : public QWidget, public QxEyePositionListWindow {
    Q_OBJECT
public:
    // Runs the attribute dialog on a name and a mark; true on OK.
    using AttributeDialogRunner =
        std::function<bool(QWidget* parent, std::u16string& name, bool& openWithDocument)>;

    explicit QxEyePositionsDlg(QWidget* parent = nullptr);
    ~QxEyePositionsDlg() override;

    // Binds the window to the view manager and fills the list.
    void fillList(QxViewManagerServices* manager);
    // Refills the names in document order, keeping the selected entries that
    // are still in range.
    void updateList() override;
    // Entry `row` alone selected and the caret entry; the buttons follow.
    void selectOnly(int row) override;

    // The button and list handlers.
    void onSelectionChanged();
    void onRegister();
    void onShow();
    void onAttributes();
    void onDelete();

    // Replaces the modal attribute dialog (tests); empty restores it.
    void setAttributeDialogRunner(AttributeDialogRunner runner);

    QListWidget* list() const { return list_; }
    QPushButton* registerButton() const { return register_; }
    QPushButton* showButton() const { return show_; }
    QPushButton* attributesButton() const { return attributes_; }
    QPushButton* deleteButton() const { return delete_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<int> selectedRows() const;
    void enableButtons(bool on);
    void showSelectFirstMessage();

    QxViewManagerServices* manager_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* register_ = nullptr;
    QPushButton* show_ = nullptr;
    QPushButton* attributes_ = nullptr;
    QPushButton* delete_ = nullptr;
    std::unique_ptr<QxCtrlLayout> layout_;
    AttributeDialogRunner attributeRunner_;
};
