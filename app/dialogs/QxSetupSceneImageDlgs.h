#pragma once
// "背景画像の設定" (dialog 492) and "天球画像の設定" (dialog 372): the
// picture in the preview 1611 with "読み込み..." 1610 and "削除" 1221, and
// their options — 1895 "画面比率に合わせる" and 1613 "画像の補間"; 1616
// "表示", 1613, "開始位置：" 1334 and "枚数：" 1244. Each works on its own
// copy of the command's form and gives it back only on OK. Their runners
// are the forms' dialogs in the program.

#include "commands/document/QxSceneImageForms.h"

#include "app/dialogs/QxFormRowsLayout.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QPushButton;
class QxSceneImageEditor;
class QxSceneImagePreviewFrame;

// The image open dialog "読み込み..." runs: true with the chosen path.
using QxSceneImageBrowse = std::function<bool(QWidget* parent, QString& path)>;

// What the two dialogs share: the picture, its preview and its buttons.
class QxSceneImageDlgBase : public QDialog {
    Q_OBJECT

public:
    ~QxSceneImageDlgBase() override;
    const QxImageBuffer* image() const { return image_.get(); }
    QxSceneImagePreviewFrame* preview() const { return preview_; }

protected:
    QxSceneImageDlgBase(const QString& title, const QString& imageLabel,
                        std::unique_ptr<QxImageBuffer> image, QxSceneImageBrowse browse,
                        QWidget* parent);
    // The picture label, the preview and the two buttons, then `options`,
    // beside OK and Cancel.
    void layOut(QLayout* options);
    std::unique_ptr<QxImageBuffer> takeImage() { return std::move(image_); }

private:
    void load();
    void remove();
    void showImage();

    std::unique_ptr<QxImageBuffer> image_;
    std::unique_ptr<QxSceneImageEditor> editor_;
    QxSceneImageBrowse browse_;
    QString imageLabel_;
    QxSceneImagePreviewFrame* preview_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
};

class QxSetupBkImageDlg : public QxSceneImageDlgBase {
    Q_OBJECT

public:
    QxSetupBkImageDlg(QxBackgroundImageForm& form, QxSceneImageBrowse browse,
                      QWidget* parent = nullptr);
    void accept() override;

private:
    QxBackgroundImageForm& form_;
    QxFormRowsLayout rows_;
};

class QxSetupSkySphereDlg : public QxSceneImageDlgBase {
    Q_OBJECT

public:
    QxSetupSkySphereDlg(QxSkySphereImageForm& form, QxSceneImageBrowse browse,
                        QWidget* parent = nullptr);
    void accept() override;

private:
    QxSkySphereImageForm& form_;
    QxFormRowsLayout rows_;
};

// Runs `Dialog` modally over its form with the browse function.
template <class Dialog, class Form> class QxSceneImageDialogRunner : public QxFormDialog<Form> {
public:
    QxSceneImageDialogRunner(QWidget* parent, QxSceneImageBrowse browse)
        : parent_(parent), browse_(std::move(browse)) {}
    bool run(Form& form) override {
        Dialog dialog(form, browse_, parent_);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    QPointer<QWidget> parent_;
    QxSceneImageBrowse browse_;
};

using QxSetupBkImageDialogRunner =
    QxSceneImageDialogRunner<QxSetupBkImageDlg, QxBackgroundImageForm>;
using QxSetupSkySphereDialogRunner =
    QxSceneImageDialogRunner<QxSetupSkySphereDlg, QxSkySphereImageForm>;
