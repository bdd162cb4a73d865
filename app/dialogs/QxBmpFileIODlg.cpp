/*
 * Extends Qt's file dialog with a panel that previews the selected image. A change of selection or
 * of the check box leads to loadPreview, which reads the file into a buffer kept for the dialog's
 * life and repaints the frame. The drawing happens in eventFilter, which catches the frame's paint
 * events and draws the buffer while imageLoaded_ is true. That flag must therefore be cleared
 * whenever the buffer no longer belongs to the selection.
 */
#include "app/dialogs/QxBmpFileIODlg.h"

#include "app/dialogs/Qx3DViewFileDialog.h"
#include "app/controls/QxDibPreview.h"
#include "geometry/QxException.h"
#include "materials/textures/QxImageFile.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The frame's inside is 92 × 92 pixels, within a 1-pixel sunken border.
constexpr int previewFrameSide = 94;

} // namespace

bool QxBmpFileIODlg::previewEnabled = false;

QxBmpFileIODlg::QxBmpFileIODlg(int flags, const QString& defaultExtension, bool open,
                               QWidget* owner, const QString& initialPath, const QString& filter,
                               QWidget* parent)
    : QFileDialog(parent), owner_(owner) {
    setUpProgramFileDialog(*this, open, QFileDialog::ExistingFile, defaultExtension);
    // Qt's option has the opposite sense of the flag: 6 & 2 is not zero and leaves the question
    // on, 4 & 2 is zero and turns it off.
    setOption(QFileDialog::DontConfirmOverwrite, (flags & 2) == 0);
    initialFolder_ = applyFilterAndInitialPath(*this, filter, initialPath);

    previewOn_ = previewEnabled;
    previewImage_ = std::make_unique<QxImageBuffer>();
    buildPanel();
    // Setting the box from code does not emit clicked, so no file is read before one is selected.
    previewBox_->setChecked(previewOn_);
    connect(previewBox_, &QCheckBox::clicked, this, [this](bool on) { setPreviewOn(on); });
    connect(this, &QFileDialog::currentChanged, this,
            [this](const QString& path) { onFileNameChange(path); });
}

QxBmpFileIODlg::~QxBmpFileIODlg() {
    // The state is handed on when the dialog is destroyed, not at each click, so a dialog opened
    // while this one still exists starts with the older state.
    previewEnabled = previewOn_;
}

void QxBmpFileIODlg::buildPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("422"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    previewFrame_ = new QFrame(panel);
    previewFrame_->setObjectName(QStringLiteral("1118"));
    previewFrame_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    previewFrame_->setLineWidth(1);
    previewFrame_->setFixedSize(previewFrameSide, previewFrameSide);
    // The filter lets this dialog paint inside a plain QFrame without a class of its own for the
    // frame.
    previewFrame_->installEventFilter(this);
    previewBox_ = new QCheckBox(QStringLiteral("プレビュー"), panel);
    previewBox_->setObjectName(QStringLiteral("1736"));
    sizeText_ = new QLabel(panel);
    sizeText_->setObjectName(QStringLiteral("1737"));
    column->addWidget(previewFrame_);
    column->addWidget(previewBox_);
    column->addWidget(sizeText_);
    column->addStretch(1);
    // The panel goes into a new column after the last one and spans the existing rows. This relies
    // on the dialog having a grid layout.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
}

QRect QxBmpFileIODlg::previewTarget(const QRect& frame, int imageWidth, int imageHeight) {
    const int w = frame.width() - 2;
    const int h = frame.height() - 2;
    // The larger ratio decides, so both sides fit. In a 94 × 94 frame at 0,0 a 184 × 92 image
    // gives scale 2 and is drawn 92 × 46 at x = 1, y = 24.
    double scale =
        std::max(static_cast<double>(imageHeight) / h, static_cast<double>(imageWidth) / w);
    if (scale < 1.0)
        scale = 1.0;
    // Truncation can bring a side to 0: a 1000 × 1 image has a scale of about 10.9 and a height of
    // 0. The paint code skips such an empty target.
    const int drawnWidth = static_cast<int>(imageWidth / scale);
    const int drawnHeight = static_cast<int>(imageHeight / scale);
    return QRect((w - drawnWidth) / 2 + frame.left() + 1, (h - drawnHeight) / 2 + frame.top() + 1,
                 drawnWidth, drawnHeight);
}

void QxBmpFileIODlg::onFileNameChange(const QString& path) {
    // Kept even while the preview is off, so that switching it on can load the current selection
    // at once.
    currentPath_ = path;
    if (previewOn_) {
        loadPreview(path);
    } else {
        imageLoaded_ = false;
        previewFrame_->update();
    }
}

void QxBmpFileIODlg::setPreviewOn(bool on) {
    previewOn_ = on;
    // A click has already changed the box; the test matters for calls from code. As setChecked
    // does not emit clicked, this method is not entered again.
    if (previewBox_->isChecked() != on)
        previewBox_->setChecked(on);
    if (on) {
        loadPreview(currentPath_);
    } else {
        clearPreview();
        previewFrame_->repaint();
    }
}

void QxBmpFileIODlg::clearPreview() {
    imageLoaded_ = false;
    sizeText_->clear();
}

// A file that cannot be read (also a folder or no name) shows no preview
// and no size; the dialog goes on.
void QxBmpFileIODlg::loadPreview(const QString& path) {
    try {
        // The reader needs somewhere to put the alpha image; the preview drops it.
        QxGrayImage alpha;
        readImageFile(path.toStdString(), *previewImage_, alpha);
        // Set after the read, so a read that throws never marks the buffer as ready to draw.
        imageLoaded_ = true;
        sizeText_->setText(QString::number(previewImage_->width()) + QStringLiteral("×") +
                           QString::number(previewImage_->height()));
    } catch (const QxException<int>&) {
        clearPreview();
    }
    // Runs after a failure as well, which removes the previous picture from the frame.
    previewFrame_->repaint();
}

bool QxBmpFileIODlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == previewFrame_ && event->type() == QEvent::Paint && imageLoaded_) {
        const QRect frame = previewFrame_->rect();
        const QRect target = previewTarget(frame, previewImage_->width(), previewImage_->height());
        if (!target.isEmpty()) {
            // The painter's scope ends before the frame paints itself, because a widget can have
            // just one active painter at a time.
            QPainter painter(previewFrame_);
            paintDibPreview(painter, target.x(), target.y(), target.width(), target.height(),
                            *previewImage_, frame);
        }
        return false; // the frame still draws its border
    }
    return QFileDialog::eventFilter(watched, event);
}
