#pragma once
// 723 "読み込むアニメーションの指定": the Collada reader's choice among the
// file's animation clips. Only OK; closing the dialog otherwise keeps the
// first clip. Object names are the dialog's and controls' ids.

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;

class CReadColladaAnimationSetupDlg : public QDialog {
    Q_OBJECT
public:
    CReadColladaAnimationSetupDlg(const std::vector<std::u16string>& clipIds,
                                  QWidget* parent = nullptr);

    // The entry chosen with OK; 0 until then.
    int chosenIndex() const { return index_; }

    void accept() override;

    // Runs the dialog modally and returns the chosen index.
    static int choose(const std::vector<std::u16string>& clipIds, QWidget* parent);

private:
    QComboBox* clips_;
    int index_ = 0;
};
