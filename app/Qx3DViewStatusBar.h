#pragma once
// The main window's status bar: the message pane, the 5-pixel notice pane
// (pane 1) that shows an icon once a newer version was found, and the
// coordinate panes the frame adds. Pointing at the notice pane then opens
// the new-version alert.

#include "app/dialogs/QxNewVersionAlertDlg.h"

#include <QObject>
#include <QPointer>
#include <QStatusBar>
#include <QString>

class QLabel;
class Qx3DViewStatusBar;

// Watches the notice pane; while a newer version is pending, the pointer
// entering the pane opens a new alert window at the pane's top-left corner.
class Qx3DViewNewVersionToolTipCtrl : public QObject {
    Q_OBJECT
public:
    explicit Qx3DViewNewVersionToolTipCtrl(Qx3DViewStatusBar& bar);
    // The alert opened last (null once it closed).
    QxNewVersionAlertDlg* lastAlert() const { return alert; }
    void showAlert();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Qx3DViewStatusBar& bar;
    QPointer<QxNewVersionAlertDlg> alert;
};

class Qx3DViewStatusBar : public QStatusBar {
    Q_OBJECT
public:
    static constexpr int noticePaneWidth = 5;

    explicit Qx3DViewStatusBar(QWidget* parent = nullptr);
    ~Qx3DViewStatusBar() override;

    QLabel* noticePane() const { return notice; }
    Qx3DViewNewVersionToolTipCtrl* noticeBalloon() const { return balloon; }
    bool noticePending() const { return pending; }
    QString newVersionText() const { return versionText; }

    // A newer version was found: the text for the alert, the icon into the
    // notice pane.
    void showNewVersion(const QString& text);

private:
    QLabel* notice = nullptr;
    Qx3DViewNewVersionToolTipCtrl* balloon = nullptr;
    bool pending = false;
    QString versionText;
};

// The notice icon (16 x 16).
QPixmap newVersionNoticeIcon();
