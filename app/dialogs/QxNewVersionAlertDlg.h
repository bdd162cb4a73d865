#pragma once
// The new-version notice: a frameless window captioned "お知らせ" that slides
// in at a given point, stays at 200/255 opacity, links the home page and
// closes itself after two seconds (it deletes itself when closed).

#include <QString>
#include <QWidget>

class QxNewVersionAlertDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int closeAfterMs = 2000;
    static constexpr double opacity = 200.0 / 255.0;

    explicit QxNewVersionAlertDlg(const QString& versionText, QWidget* parent = nullptr);
    // Shows the window sliding in to its top-left corner at `topLeft`,
    // kept on the screen that holds the point.
    void showAt(const QPoint& topLeft);
};

// The home page the link opens (a build setting; may be empty).
QString homePageAddress();
