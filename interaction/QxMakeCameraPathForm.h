#pragma once
// The option window "ポリラインからカメラ経路の作成" of the camera-path
// operation, without its controls: the name of the new paths, the look mode
// and the look direction or point (current user coordinates). Mode and vector
// are remembered for the program's run; the name is proposed anew each time.
// OK makes the paths and ends the operation, Cancel only ends it; neither
// closes the window itself (the operation's end does).

#include "interaction/QxMakeCameraPathDialog.h"

#include <functional>
#include <memory>
#include <string>

class QxOptionWindow;
class QxViewManagerServices;

class QxMakeCameraPathForm final : public QxMakeCameraPathDialog {
public:
    // A direction shorter than this is refused in mode 1.
    static constexpr double minimumDirectionLength = 5e-05;
    static constexpr int nameId = 1098;
    static constexpr int modeIds[3] = {1410, 1411, 1419};
    static constexpr int fieldIds[3] = {1020, 1022, 1024};
    static constexpr int labelIds[3] = {1413, 1414, 1415};
    static constexpr int groupId = 1412;

    // Loads the remembered mode and vector, proposes the name and opens the
    // installed window (none headless).
    explicit QxMakeCameraPathForm(QxMakeCameraPathHandler& operation);
    ~QxMakeCameraPathForm() override;
    QxMakeCameraPathForm(const QxMakeCameraPathForm&) = delete;
    QxMakeCameraPathForm& operator=(const QxMakeCameraPathForm&) = delete;

    // ---- What the operation uses ----
    std::u16string getName() const override { return name; }
    int getLookMode() const override { return mode; }
    Qx3DPoint getLookVector() const override;
    void setLookVectorFromWorld(const Qx3DPoint& worldVector) override;
    void setLookPoint(const Qx3DPoint& userPoint) override;
    void pressOk() override;

    // ---- What the window uses ----
    // A mode radio: a half-picked direction is dropped and the help text,
    // which depends on the mode, is shown again.
    void chooseMode(int newMode);
    // The look fields and group are enabled in modes 1 and 2.
    bool lookFieldsEnabled() const { return mode != 0; }
    // "見る方向", or "見る点" in mode 2.
    std::u16string lookGroupCaption() const;
    // OK once the window has written what is typed into the fields: the
    // checks, then the paths are made and the operation ends (the form is
    // gone afterwards). False with lastMessage shown when refused.
    bool accept();
    // Cancel, the close box and Escape: the operation ends.
    void pressCancel();

    static void resetRemembered();

    std::u16string name;
    int mode = 0;
    float x = 1, y = 0, z = 0;

    // The open window (null headless); it sets the message sink (messages
    // are kept in lastMessage as well).
    std::unique_ptr<QxOptionWindow> window;
    std::function<void(const std::u16string&)> showMessage;
    std::u16string lastMessage;

    QxMakeCameraPathHandler& operation() { return operation_; }
    QxViewManagerServices& viewManager();

private:
    void refuse(const std::u16string& message);

    QxMakeCameraPathHandler& operation_;
};

// The maker the program installs (installMakeCameraPathDialog): the form,
// with its window when one is installed for it.
std::unique_ptr<QxMakeCameraPathDialog> makeCameraPathForm(QxMakeCameraPathHandler& operation);
