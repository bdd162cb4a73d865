#pragma once

#include <QWidget>

class QxMFCColorDialog;
class QxMFCColorPickerCtrl;

// The standard page of the colour dialog: the hexagon of standard colours
// ("16974") above the row of greys ("16972").
class QxMFCStandardColorsPropertyPage : public QWidget {
    Q_OBJECT

public:
    explicit QxMFCStandardColorsPropertyPage(QxMFCColorDialog* dialog, QWidget* parent = nullptr);

    QxMFCColorPickerCtrl* hexagonCtrl() const { return hexagonCtrl_; }
    QxMFCColorPickerCtrl* greyCtrl() const { return greyCtrl_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void hexagonPicked();
    void greyPicked();

    QxMFCColorDialog* dialog;
    QxMFCColorPickerCtrl* hexagonCtrl_;
    QxMFCColorPickerCtrl* greyCtrl_;
    int sideMargin;
};
