#pragma once
// The main window's look: the lavender bar face, captions filled by
// activity, a light blue gradient behind highlighted menu items and hot
// tool-bar buttons, and Qt's animated, nested and tabbed docking.

#include <QColor>
#include <QIcon>
#include <QProxyStyle>

class QMainWindow;
class QPainter;
class QRect;

inline const QColor barFaceColor{210, 210, 240};
inline const QColor activeCaptionStart{95, 175, 255};
inline const QColor activeCaptionEnd{105, 210, 255};
inline const QColor inactiveCaptionColor{188, 188, 188};
inline const QColor highlightStart{151, 217, 251};
inline const QColor highlightEnd{224, 255, 255};

// Active: a vertical gradient (angle 90) from the start to the end colour;
// inactive: solid grey.
void paintCaptionFill(QPainter& painter, const QRect& rect, bool active);
QColor captionTextColor();
// The horizontal gradient of highlighted menu items and hot buttons.
void paintHighlightFill(QPainter& painter, const QRect& rect);

// Everything else is drawn by the base style. The tool bars' extension
// icons are made once, with the style: the base style reads them from image
// files each time a tool bar is made, and Qt's image reading is not safe
// against an allocation failing (a refusal under it can leave the image
// readers' loader locked, and the next read waits for ever), so a command
// that makes a tool bar (the mini camera window's, say) reads none.
class Qx3DViewVisualManager : public QProxyStyle {
    Q_OBJECT
public:
    Qx3DViewVisualManager();

    // The ready extension icons when asked in the layout direction they were
    // made for (the option's, or the application's without one); otherwise
    // the base style's.
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    QIcon horizontalExtension;
    QIcon verticalExtension;
    Qt::LayoutDirection extensionsDirection = Qt::LayoutDirectionAuto;
};

// Gives the program the visual manager (once) and `frame` its bar face
// (kept when the system palette changes) and its docking behaviour.
void installVisualManager(QMainWindow& frame);
