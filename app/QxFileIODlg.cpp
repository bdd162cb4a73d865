/*
 * Supplies a file dialog that behaves as the QFileDialog it derives from. The constructor passes
 * the parent on and keeps the open flag and the settings holder, and eventFilter hands its events
 * to the base class. The queries answer with fixed values, such as type index 0 and an empty memo
 * text.
 */
#include "app/QxFileIODlg.h"

#include "document/QxExchangeOptions.h"

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>

void registerFileOptionDialog(int typeIndex, QxFileOptionDialog dialog) {
    (void)typeIndex;
    (void)dialog;
}

bool hasFileOptionDialog(int typeIndex) {
    (void)typeIndex;
    return false;
}

QStringList fileIOFilterList(const QString& filter) {
    (void)filter;
    return {};
}

QxFileIODlg::QxFileIODlg(const QString& defaultExtension, QxExchangeOptions* settingsHolder,
                         bool open, const QString& initialPath, const QString& filter,
                         QWidget* parent)
    : QFileDialog(parent), open_(open), settingsHolder_(settingsHolder) {
    (void)defaultExtension;
    (void)initialPath;
    (void)filter;
}

QxFileIODlg::~QxFileIODlg() = default;

int QxFileIODlg::fileTypeIndex() const {
    return 0;
}

QString QxFileIODlg::memoText() const {
    return {};
}

QRect QxFileIODlg::previewTarget(const QSize& frame, int imageWidth, int imageHeight) {
    (void)imageWidth;
    (void)imageHeight;
    // The image size plays no part: a frame of 200 by 100 gives the rectangle at (0, 0) with that
    // same size.
    return QRect(QPoint(0, 0), frame);
}

void QxFileIODlg::updatePreview(const QString& path) {
    (void)path;
}

void QxFileIODlg::updateSettingsButton() {}

void QxFileIODlg::runSettingsDialog() {}

bool QxFileIODlg::eventFilter(QObject* watched, QEvent* event) {
    return QFileDialog::eventFilter(watched, event);
}

void QxFileIODlg::buildPanel() {}

void QxFileIODlg::paintPreview() {}
