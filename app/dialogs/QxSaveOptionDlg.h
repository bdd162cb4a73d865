#pragma once
// Dialog 679 "保存の設定": whether a preview image is saved with the document
// (check 2135) and the document's memo (2137). The opener sets both fields
// before showing it and reads them back after OK.

#include <QDialog>

#include <string>

class QCheckBox;
class QPlainTextEdit;

class QxSaveOptionDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxSaveOptionDlg(QWidget* parent = nullptr);
    ~QxSaveOptionDlg() override;

    // Shows the fields modally; true on OK (the fields then hold the edits).
    bool run();
    void accept() override;

    bool savePreview = true;
    std::u16string memo;

private:
    QCheckBox* preview_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
};
