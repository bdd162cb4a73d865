#pragma once
// "材質効果の追加" (template 658): the installed functional-material
// plug-ins (control 2115) with a rendered preview of the base material plus
// the selected effect (1118); OK gives the selected identifier.

#include <QDialog>

#include <string>
#include <vector>

class CMy3DViewDoc;
class QListWidget;
class QPushButton;
class QxMaterial;
class QxMaterialPreviewBox;

class QxSetupMaterialDlg_AddKfmDlg : public QDialog {
    Q_OBJECT

public:
    // `base` (not owned, may be null) is the preview's material.
    QxSetupMaterialDlg_AddKfmDlg(CMy3DViewDoc& document, const QxMaterial* base, QWidget* parent = nullptr);

    // The chosen identifier after OK; false when nothing is selected.
    bool selectedIdentifier(std::u16string& identifier) const;

private:
    void onSelectionChanged(int row);
    void refresh();
    void installFile();
    void eraseFiles();

    CMy3DViewDoc& document_;
    const QxMaterial* base_;
    std::vector<std::u16string> identifiers_;
    std::vector<std::u16string> names_;
    int selected_ = -1;
    QListWidget* list_ = nullptr;
    QxMaterialPreviewBox* preview_ = nullptr;
    QPushButton* ok_ = nullptr;
};
