#pragma once

#include "interaction/QxMakeMeshFromSDivSurfaceForm.h"

#include "app/dialogs/QxFormRowsDlgBase.h"

// "細分割曲面から三角形メッシュ作成" (IDD 404) over a
// QxMakeMeshFromSDivSurfaceForm: the mesh from the subdivided shape (1712)
// or from the control mesh (1713). The form remembers the choice on every
// close.
class QxMakeMeshFromSDivSurfaceDlg : public QxFormRowsDlgBase<QxMakeMeshFromSDivSurfaceForm> {
    Q_OBJECT

public:
    explicit QxMakeMeshFromSDivSurfaceDlg(QxMakeMeshFromSDivSurfaceForm& form,
                                          QWidget* parent = nullptr);

    void accept() override;
    void done(int result) override;
};

// Shows QxMakeMeshFromSDivSurfaceDlg modally for the command.
class QxMakeMeshFromSDivSurfaceDialogRunner : public QxMakeMeshFromSDivSurfaceDialog {
public:
    explicit QxMakeMeshFromSDivSurfaceDialogRunner(QWidget* parent = nullptr) : parent_(parent) {}
    bool run(QxMakeMeshFromSDivSurfaceForm& form) override;

private:
    QWidget* parent_;
};
