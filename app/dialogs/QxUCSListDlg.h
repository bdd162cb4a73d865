#pragma once
// "ユーザー座標系一覧": the modeless list of the document's user coordinate
// systems, hosted in a docking pane of the main frame. It makes a system
// current, removes one with undo and asks for a new one.

#include "view/QxToolWindows.h"

#include <QWidget>

#include <memory>

class QListWidget;
class QPushButton;
class QxCtrlLayout;
class QxViewManagerServices;

class QxUCSListDlg : public QWidget, public QxUcsListWindow {
    Q_OBJECT
public:
    explicit QxUCSListDlg(QxViewManagerServices* manager, QWidget* parent = nullptr);
    ~QxUCSListDlg() override;

    // Lists every system's name in order and selects the current one.
    void updateList() override;
    void selectItem(int index) override;

    // The button and list handlers.
    void onSelectionChanged();
    void onChangeSystem();
    void onDelete();
    void onAdd();

    QListWidget* list() const { return list_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* addButton() const { return add_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int selectedRow() const;

    QxViewManagerServices* manager_;
    QListWidget* list_ = nullptr;
    QPushButton* change_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* add_ = nullptr;
    std::unique_ptr<QxCtrlLayout> layout_;
};
