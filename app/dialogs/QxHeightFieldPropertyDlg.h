#pragma once

#include "figures/basic/QxHeightFieldPropertyForm.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QPlainTextEdit;
class Qx3DViewInputEdit;
class QxMaterialChooser;
class QxMaterialButtons;

// Dialog 423 "高さマップの属性": colour or material, the two drawing options,
// origin, extents and angles of the selected height maps, bound to a filled
// QxHeightFieldPropertyForm that it edits in place. Control ids are the
// object names ("1740" ...).
class QxHeightFieldPropertyDlg : public QDialog {
    Q_OBJECT

public:
    explicit QxHeightFieldPropertyDlg(QxHeightFieldPropertyForm& form, QWidget* parent = nullptr);

    void accept() override;

private:
    void loadControls();
    void readControls();
    void setSmoothGrey(bool grey);

    QxHeightFieldPropertyForm& form_;
    QxMaterialButtons* materialButtons_ = nullptr;
    QCheckBox* drawFaces_ = nullptr;
    QCheckBox* smooth_ = nullptr;
    std::array<Qx3DViewInputEdit*, 3> origin_{};
    std::array<Qx3DViewInputEdit*, 3> extents_{};
    std::array<Qx3DViewInputEdit*, 3> angles_{};
    QPlainTextEdit* info_ = nullptr;
};

// The dialog that QxHeightFieldFigure::editAttributes runs: shows
// QxHeightFieldPropertyDlg modally, "変更..." taking the document's material of
// the chosen colour and "材質..." the chooser (disabled without one).
class QxHeightFieldPropertyDialogRunner : public QxHeightFieldPropertyDialog {
public:
    QxHeightFieldPropertyDialogRunner(QWidget* parent = nullptr,
                                      QxMaterialByColor* colours = nullptr,
                                      QxMaterialChooser* chooser = nullptr)
        : parent_(parent), colours_(colours), chooser_(chooser) {}
    bool run(QxHeightFieldPropertyForm& form, QxDocumentServices& document) override;

private:
    QWidget* parent_;
    QxMaterialByColor* colours_;
    QxMaterialChooser* chooser_;
};
