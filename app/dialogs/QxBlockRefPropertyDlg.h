#pragma once

#include "app/dialogs/QxFigurePropertyDlg.h"
#include "figures/groups/QxPartFigure.h"

#include <vector>

class QComboBox;
class QWidget;

// "パーツ図形の属性" (509): the referenced part, the box-only flag, the origin,
// the rotation angles (degrees) and the expansion of the selected part
// figures, in the current user coordinate system. No colour row.
class QxBlockRefPropertyDlg : public QxFigurePropertyDlg {
    Q_OBJECT

public:
    QxBlockRefPropertyDlg(QxPartFigureAttributeValues& values,
                          const std::vector<QxPart*>& documentParts, QWidget* parent = nullptr);

protected:
    bool checkOnOk() override;

private:
    QxPartFigureAttributeValues& values_;
    const std::vector<QxPart*>& parts_;
    QComboBox* partCombo_ = nullptr;
    bool partMixed_;
    bool boxOnly_;
    bool boxOnlyMixed_;
    float origin_[3];
    float angles_[3];
    float expansion_[3];
    bool originMixed_[3];
    bool anglesMixed_[3];
    bool expansionMixed_[3];
};

// The dialog that editPartFigureAttributes runs.
class QxBlockRefPropertyDialogRunner : public QxPartFigureAttributeDialog {
public:
    explicit QxBlockRefPropertyDialogRunner(QWidget* parent = nullptr) : parent_(parent) {}
    bool run(QxPartFigureAttributeValues& values,
             const std::vector<QxPart*>& documentParts) override;

private:
    QWidget* parent_;
};
