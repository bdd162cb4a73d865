#pragma once

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QxPart;
class QxViewManagerServices;

// "パーツ一覧" (511): the document's parts, to rename, delete (with the part
// figures placing them) and to select or deselect those part figures. Every
// action is one history step.
class QxBlockTableDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxBlockTableDlg(QxViewManagerServices& views, QWidget* parent = nullptr);

    // Asks for a part's new name, starting from the current one; false when
    // cancelled (the text input dialog by default).
    std::function<bool(std::u16string& name)> askName;

    void onDelete();
    void onSelect(bool select);
    void onRename();

private:
    void fill();
    void updateButtons();
    std::vector<QxPart*> selectedParts() const;

    QxViewManagerServices& views_;
    QListWidget* list_ = nullptr;
    QPushButton* rename_ = nullptr;
    QPushButton* select_ = nullptr;
    QPushButton* deselect_ = nullptr;
    QPushButton* delete_ = nullptr;
};
