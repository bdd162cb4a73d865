#pragma once
// "材質効果ファイルの削除" (template 709): the per-user plug-in files (list
// 2200, several may be selected); "削除" deletes the selected ones that no
// effect of the document uses.

#include <QDialog>

#include <string>
#include <vector>

class CMy3DViewDoc;
class QListWidget;
class QPushButton;

class QxSetupMaterialDlg_EraseKfmFileDlg : public QDialog {
    Q_OBJECT

public:
    QxSetupMaterialDlg_EraseKfmFileDlg(CMy3DViewDoc& document, std::vector<std::u16string> names,
                                       std::vector<std::string> paths, QWidget* parent = nullptr);

private:
    void fill();
    void eraseSelected();

    CMy3DViewDoc& document_;
    std::vector<std::u16string> names_;
    std::vector<std::string> paths_;
    QListWidget* list_ = nullptr;
    QPushButton* erase_ = nullptr;
};
