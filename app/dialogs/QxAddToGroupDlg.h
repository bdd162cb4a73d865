#pragma once
// "グループ/関節に図形を追加" (dialog 362) over QxAddToGroupForm: the prompt,
// the tree 1695 of the document's groups and joints under the root item
// "グループ/関節", OK (disabled until an item is selected) and "ｷｬﾝｾﾙ". Each
// item shows the group (390), joint (439) or root (391) image, with the lock
// mark (392) painted over it when the node's selection is locked, and keeps
// its number in Qt::UserRole. A double click only expands or collapses.

#include "commands/QxAddToGroupForm.h"

#include <QDialog>
#include <QIcon>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class QxAddToGroupDlg : public QDialog {
    Q_OBJECT

public:
    QxAddToGroupDlg(QxAddToGroupForm& form, QWidget* parent = nullptr);

    // Decodes the items' pictures (once); the frame calls it at start-up, so
    // that making the dialog reads no image file (Qt's reading is not safe
    // against an allocation failing). Throws std::bad_alloc when memory runs
    // out.
    static void loadIcons();
    // The icon of an image, with the lock mark painted over it when asked.
    static QIcon itemIcon(QxGroupItemImage image, bool locked);

private:
    void addChildren(QTreeWidgetItem* item, int formIndex);
    void selectionChanged();

    QxAddToGroupForm& form_;
    QTreeWidget* tree_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// The run installed for the form: the dialog, modal over the active window.
class QxAddToGroupDialogRunner : public QxFormDialog<QxAddToGroupForm> {
public:
    bool run(QxAddToGroupForm& form) override;
};
