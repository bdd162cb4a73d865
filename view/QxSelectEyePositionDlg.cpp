/*
 * Lists the eye positions by name and applies the chosen one to the camera. The OK button, Enter
 * and a double click all end in accept(), which closes the dialog only after a valid row was
 * applied. The eye positions and the camera are held by reference and must outlive the dialog.
 */
#include "view/QxSelectEyePositionDlg.h"

#include "document/QxViewpoint.h"
#include "geometry/QxCamera.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

QxSelectEyePositionDlg::QxSelectEyePositionDlg(
    const std::vector<std::unique_ptr<QxViewpoint>>& eyePositions, QxCamera& camera,
    AnglesSink anglesSink, QWidget* parent)
    : QDialog(parent), eyePositions_(eyePositions), camera_(camera),
      anglesSink_(std::move(anglesSink)) {
    setWindowTitle(QStringLiteral("視点位置の選択"));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("1432"));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are added in vector order, so a row number is also the index into eyePositions_.
    for (const auto& eye : eyePositions_)
        list_->addItem(QString::fromStdU16String(eye->name));

    auto* buttons = new QDialogButtonBox(this);
    ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole);
    ok_->setObjectName(QStringLiteral("1"));
    cancel->setObjectName(QStringLiteral("2"));
    ok_->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QxSelectEyePositionDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QxSelectEyePositionDlg::reject);
    connect(list_, &QListWidget::itemSelectionChanged, this,
            &QxSelectEyePositionDlg::updateOkButton);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);

    // A single entry is preselected, so OK can be pressed at once.
    if (list_->count() == 1)
        list_->setCurrentRow(0);
    // Sets the first state of the button: with no row selected no signal has come yet, and OK must
    // start disabled.
    updateOkButton();
}

QxSelectEyePositionDlg::~QxSelectEyePositionDlg() = default;

void QxSelectEyePositionDlg::updateOkButton() { ok_->setEnabled(!list_->selectedItems().isEmpty()); }

void QxSelectEyePositionDlg::accept() {
    const QList<QListWidgetItem*> items = list_->selectedItems();
    // A double click calls accept() directly and does not pass through the enabled state of OK, so
    // the selection is tested here too.
    if (items.isEmpty())
        return;
    const int row = list_->row(items.front());
    if (row < 0 || row >= static_cast<int>(eyePositions_.size()))
        return;
    const QxViewpoint& eye = *eyePositions_[static_cast<std::size_t>(row)];
    // The camera is set before the sink runs, so the sink already finds it in its new state.
    eye.applyToCamera(camera_);
    chosen_ = row;
    if (anglesSink_)
        anglesSink_(eye.viewAngle1, eye.viewAngle2, eye.viewAngle3);
    QDialog::accept();
}
