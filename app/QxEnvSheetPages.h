#pragma once
// The seven pages of the environment settings sheet. Each page builds its
// controls (the control ids are their object names), shows its share of the
// values and stores its controls back into them.

#include "app/QxEnvSettings.h"

#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class Qx3DViewInputEdit;
class QxColorFrameCtrl;

class QxEnvPage : public QWidget {
public:
    using QWidget::QWidget;
    virtual void load(const QxEnvSettingsValues& values) = 0;
    virtual void store(QxEnvSettingsValues& values) const = 0;
    // The check made when the page is left: false after showing the refusal.
    virtual bool validate() { return true; }
};

class QxEnvSavePage : public QxEnvPage {
public:
    explicit QxEnvSavePage(QWidget* parent = nullptr);
    void load(const QxEnvSettingsValues& values) override;
    void store(QxEnvSettingsValues& values) const override;

private:
    void updateEnabling();
    QCheckBox* enabled;
    Qx3DViewInputEdit* interval;
    Qx3DViewInputEdit* fileNumber;
    std::vector<QWidget*> dependents;
};

class QxEnvEditPage : public QxEnvPage {
public:
    explicit QxEnvEditPage(QWidget* parent = nullptr);
    void load(const QxEnvSettingsValues& values) override;
    void store(QxEnvSettingsValues& values) const override;

private:
    void updateEnabling();
    QRadioButton* unlimited;
    QRadioButton* limited;
    Qx3DViewInputEdit* count;
    std::vector<QWidget*> dependents;
};

class QxEnvDrawPage : public QxEnvPage {
public:
    // `multiSampleAvailable` false: the quality box is off and says why.
    QxEnvDrawPage(bool multiSampleAvailable, QWidget* parent = nullptr);
    void load(const QxEnvSettingsValues& values) override;
    void store(QxEnvSettingsValues& values) const override;
    // The control-point size must lie in 1 … 15.
    bool validate() override;

private:
    void onSliderAction(int action);
    QCheckBox* pointRect;
    Qx3DViewInputEdit* pointSize;
    QSlider* pointSlider;
    Qx3DViewInputEdit* arcAngle;
    Qx3DViewInputEdit* controlPointSize;
    QCheckBox* controlPointCube;
    QCheckBox* controlPointThisSide;
    QCheckBox* jointThisSide;
    QCheckBox* updateAfterMoving;
    QCheckBox* multiSample;
    QCheckBox* doubleBuffer;
};

class QxEnvInitPage : public QxEnvPage {
public:
    // The main view's drawing area (maximum x, y, z, then minimum x, y, z)
    // and the current 3D cursor, for the two "現在の状態" buttons.
    struct Sources {
        std::function<void(double box[6])> drawingArea;
        std::function<void(double centre[3], double size[3])> cursor;
    };
    QxEnvInitPage(Sources sources, QWidget* parent = nullptr);
    void load(const QxEnvSettingsValues& values) override;
    void store(QxEnvSettingsValues& values) const override;
    // The drawing-area fields must read as numbers.
    bool validate() override;

private:
    Sources sources;
    std::array<QLineEdit*, 3> areaMinimal{};
    std::array<QLineEdit*, 3> areaMaximal{};
    std::array<Qx3DViewInputEdit*, 3> cursorCenter{};
    std::array<Qx3DViewInputEdit*, 3> cursorSize{};
};

class QxEnvColorPage : public QxEnvPage {
public:
    explicit QxEnvColorPage(QWidget* parent = nullptr);
    void load(const QxEnvSettingsValues& values) override;
    void store(QxEnvSettingsValues& values) const override;

private:
    QxColorFrameCtrl* swatch(int id) const;
};

class QxEnvWndPage : public QxEnvPage {
public:
    explicit QxEnvWndPage(QWidget* parent = nullptr);
    void load(const QxEnvSettingsValues& values) override;
    void store(QxEnvSettingsValues& values) const override;

private:
    void showValue(int value);
    Qx3DViewInputEdit* field;
    QSpinBox* upDown;
    int value = 1;
};

class QxEnvMousePage : public QxEnvPage {
public:
    explicit QxEnvMousePage(QWidget* parent = nullptr);
    void load(const QxEnvSettingsValues& values) override;
    void store(QxEnvSettingsValues& values) const override;

private:
    QRadioButton* twoAxes;
    QRadioButton* freeRotation;
    QCheckBox* exchangeButtons;
    QCheckBox* reverseWheel;
};
