/*
 * Connects mouse drags and the option window to one QxEditLightDirectionForm for the life of the
 * operation. Construction records the start direction and spreads it to every view; destruction
 * either marks the document modified or restores that start. An end by another command counts as
 * acceptance, because the form's accepted flag starts out true.
 */
#include "materials/lights/QxEditLightDirectionHandler.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "interaction/QxInteractionView.h"

QxEditLightDirectionHandler::QxEditLightDirectionHandler(QxViewManagerServices& viewManager,
                                                         QxEditLightViews& views)
    : viewManager_(viewManager),
      form_(views, viewManager.document(), [&viewManager](double angles[3]) {
          // get3DCursor fills centre and size too; only the angles are passed on.
          double centre[3];
          double size[3];
          viewManager.get3DCursor(centre, angles, size);
      }) {
    // The start must be taken first, as setDirection is fed from it.
    form_.takeStartFromMainView();
    form_.setDirection(form_.startY(), form_.startZ(), false);
    form_.endOperation = [&viewManager] { viewManager.resetToDefaultInteraction(); };
    viewManager_.optionWindowOrigin(form_.windowPlace.x, form_.windowPlace.y);
    // Opened last, when form_ already has its angles, callback and place.
    window_ = openOptionWindow(form_);
}

QxEditLightDirectionHandler::~QxEditLightDirectionHandler() {
    if (form_.accepted) {
        if (CMy3DViewDoc* document = viewManager_.document())
            document->setModified();
    } else {
        form_.setDirection(form_.startY(), form_.startZ(), false);
    }
    window_.reset();
}

void QxEditLightDirectionHandler::track(const QxMousePoint& point, QxInteractionView& view) {
    form_.trackPoint(point.x, point.y, view.clientWidth(), view.clientHeight(), view.camera());
    if (window_)
        window_->showFormValues();
}

void QxEditLightDirectionHandler::onLButtonDown(QxMousePoint& point, QxInteractionView& view) {
    dragging_ = true;
    track(point, view);
    view.captureMouse();
}

void QxEditLightDirectionHandler::onLButtonUp(QxMousePoint& point, QxInteractionView& view) {
    dragging_ = false;
    // The release point counts too, even when no move preceded it.
    track(point, view);
    view.releaseMouseCapture();
}

void QxEditLightDirectionHandler::onMouseMove(QxMousePoint& point, QxInteractionView& view) {
    if (dragging_)
        track(point, view);
}

void QxEditLightDirectionHandler::getHelpText(std::u16string& text) {
    text = u"左ドラッグ：編集用光源の方向を指定します。";
}
