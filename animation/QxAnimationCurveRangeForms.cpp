/*
 * Keeps a frame range, turns the curves of the selected items into reshaped copies, previews them
 * and installs them on OK. Every change of range or treatment ends in computeResults, which
 * collects the source curves and calls the derived form's reshape on each. resultCurves and
 * resultSources run in parallel, so index r means the same curve in both. The editor's own curves
 * stay untouched until accept, which moves the results out and then empties both lists.
 */
#include "animation/QxAnimationCurveRangeForms.h"

#include "animation/QxAnimationCurveDrawing.h"
#include "animation/QxAnimationCurveMapping.h"
#include "animation/QxAnimationCurveReshaping.h"
#include "animation/QxAnimationCurveWindowSource.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "nurbs/QxBSplineCurve.h"

#include <algorithm>

namespace {

// The span of a curve's control values; 0, 0 without points.
void rangeFormValueSpan(const QxBSplineCurve& curve, float& rangeMax, float& rangeMin) {
    if (curve.getControlPointCount() == 0) {
        rangeMax = rangeMin = 0.0f;
        return;
    }
    // Start values outside the expected data, so that the first point replaces both.
    double high = -1e300;
    double low = 1e300;
    for (unsigned i = 0; i < curve.getControlPointCount(); ++i) {
        Qx2DVector p;
        curve.getControlPoint2D(i, p);
        high = std::max(high, p.y);
        low = std::min(low, p.y);
    }
    rangeMax = static_cast<float>(high);
    rangeMin = static_cast<float>(low);
}

bool rangeFormItemContributes(const QxAnimationCurveWindowSource& editor, int s) {
    switch (editor.itemKind(s)) {
    case QxCurveItemKind::joint:
        return editor.itemIsAnimated(s);
    case QxCurveItemKind::colourParameter:
    case QxCurveItemKind::scalarParameter:
        // Component 0 stands for the whole parameter here; other components without a curve are
        // passed over later, in collectSourceCurves.
        return editor.componentCount(s) > 0 && editor.componentCurve(s, 0).curve != nullptr;
    case QxCurveItemKind::other:
        break;
    }
    return false;
}

}  // namespace

// At least 2 frames, so that frames − 1 can serve as a divisor and the clamps to 1 … frames − 1
// and 2 … frames have valid bounds.
QxCurveRangeForm::QxCurveRangeForm(QxAnimationCurveWindowSource& owner)
    : editor(owner), frames(std::max(owner.frameCount(), 2)) {}

QxCurveRangeForm::~QxCurveRangeForm() = default;

void QxCurveRangeForm::open() {
    startSliderPosition = 1;
    endSliderPosition = frames;
    startFrame = 1;
    endFrame = frames;
    computeResults();
}

void QxCurveRangeForm::startSliderMoved(int q) {
    // The start stops one short of the last frame, which leaves room to push the end to q + 1.
    // With 100 frames and the end at 40, moving the start to 60 gives 60 … 61.
    q = std::clamp(q, 1, frames - 1);
    startSliderPosition = q;
    if (q >= endSliderPosition) {
        endSliderPosition = q + 1;
    }
    startFrame = startSliderPosition;
    endFrame = endSliderPosition;
    computeResults();
}

void QxCurveRangeForm::endSliderMoved(int q) {
    // The end stops at 2, so that the start can still be pushed to q − 1 ≥ 1.
    q = std::clamp(q, 2, frames);
    endSliderPosition = q;
    if (startSliderPosition >= q) {
        startSliderPosition = q - 1;
    }
    startFrame = startSliderPosition;
    endFrame = endSliderPosition;
    computeResults();
}

void QxCurveRangeForm::startEditLeft(int frame) {
    // Frame and slider position are set together, here and in the other handlers: the results are
    // computed from the frames while the preview lines are drawn from the slider positions.
    startFrame = std::clamp(frame, 1, frames - 1);
    startSliderPosition = startFrame;
    if (startFrame >= endFrame) {
        endFrame = startFrame + 1;
        endSliderPosition = endFrame;
    }
    computeResults();
}

void QxCurveRangeForm::endEditLeft(int frame) {
    endFrame = std::clamp(frame, 2, frames);
    endSliderPosition = endFrame;
    if (startFrame >= endFrame) {
        startFrame = endFrame - 1;
        startSliderPosition = startFrame;
    }
    computeResults();
}

std::vector<QxReshapeSourceCurve> QxCurveRangeForm::collectSourceCurves() const {
    std::vector<QxReshapeSourceCurve> sources;
    for (int s = 0; s < editor.selectedItemCount(); ++s) {
        if (!rangeFormItemContributes(editor, s)) {
            continue;
        }
        const QxCurveItemKind kind = editor.itemKind(s);
        for (int c = 0; c < editor.componentCount(s); ++c) {
            const QxCurveComponentView view = editor.componentCurve(s, c);
            // A component without a curve gets no source, so the sources can have gaps in their
            // component numbers; accept therefore looks them up by item and component.
            if (view.curve == nullptr) {
                continue;
            }
            // Scalar parameters keep black; joints and colours get a colour per component.
            unsigned colour = curveWindowBlack;
            if (kind == QxCurveItemKind::joint) {
                colour = jointCurveColour(editor.itemJointKind(s), c);
            } else if (kind == QxCurveItemKind::colourParameter) {
                colour = colourComponentCurveColour(c);
            }
            // The curve pointer is borrowed from the editor, so a source is good only as long as
            // the editor keeps that curve.
            sources.push_back({view.curve, colour, view.rangeMax, view.rangeMin, s, c});
        }
    }
    return sources;
}

void QxCurveRangeForm::computeResults() {
    clearResults();
    resultSources = collectSourceCurves();
    // When the settings leave the curves as they are, the results are plain copies and reshape is
    // not called.
    const bool copies = changesNothing();
    for (const QxReshapeSourceCurve& source : resultSources) {
        resultCurves.push_back(std::make_unique<QxBSplineCurve>(
            copies ? *source.curve : reshape(*source.curve)));
    }
}

const std::vector<std::unique_ptr<QxBSplineCurve>>& QxCurveRangeForm::getResultCurves() {
    // An empty list stands for "not computed", so a selection without curves is collected again on
    // every call.
    if (resultCurves.empty()) {
        computeResults();
    }
    return resultCurves;
}

void QxCurveRangeForm::accept() {
    // Makes sure there are results to install, for instance after clearResults.
    getResultCurves();
    auto record = std::make_unique<QxCompoundUndoRecord>();
    record->name = historyName();
    for (int s = 0; s < editor.selectedItemCount(); ++s) {
        // The undo record is taken before setItemCurves replaces the curves, so that it is made
        // from the old state. An item that yields no record is left unchanged.
        std::unique_ptr<QxUndoRecord> snapshot = editor.makeCurveUndoRecord(s);
        if (!snapshot) {
            continue;
        }
        record->addRecord(snapshot.release());
        if (!rangeFormItemContributes(editor, s)) {
            continue;
        }
        const QxCurveItemKind kind = editor.itemKind(s);
        const int components = editor.componentCount(s);
        // One slot per component, including those without a result, because setItemCurves gets the
        // lists for the whole item.
        std::vector<std::unique_ptr<QxBSplineCurve>> curves(static_cast<std::size_t>(components));
        std::vector<float> maxima(curves.size(), 0.0f);
        std::vector<float> minima(curves.size(), 0.0f);
        for (int c = 0; c < components; ++c) {
            const QxCurveComponentView view = editor.componentCurve(s, c);
            maxima[c] = view.rangeMax;
            minima[c] = view.rangeMin;
            // Matches by selection position and component, as the result index does not follow the
            // component number. The move leaves an empty pointer behind, which is why the lists
            // are cleared at the end.
            for (std::size_t r = 0; r < resultSources.size(); ++r) {
                if (resultSources[r].position == s && resultSources[r].component == c &&
                    resultCurves[r]) {
                    curves[c] = std::move(resultCurves[r]);
                    break;
                }
            }
            // Without a result the component keeps a copy of its present curve, if it has one, and
            // its present display range.
            if (!curves[c]) {
                if (view.curve != nullptr) {
                    curves[c] = std::make_unique<QxBSplineCurve>(*view.curve);
                }
                continue;
            }
            // The display range is refitted to the new control values. Colours show at least 0 …
            // 1: a span of 0.2 … 0.8 becomes 0 … 1, and 0.2 … 1.5 becomes 0 … 1.5.
            rangeFormValueSpan(*curves[c], maxima[c], minima[c]);
            if (kind == QxCurveItemKind::colourParameter) {
                maxima[c] = std::max(maxima[c], 1.0f);
                minima[c] = std::min(minima[c], 0.0f);
            }
        }
        editor.setItemCurves(s, std::move(curves), std::move(maxima), std::move(minima));
        editor.applyCurveChange(s, *record);
    }
    editor.refreshCurveWindow();
    editor.addUndoRecord(std::move(record));
    // The results have been moved out and the sources may point to curves just replaced, so both
    // go; the next getResultCurves starts from the installed curves.
    resultCurves.clear();
    resultSources.clear();
}

QxCurveDrawList QxCurveRangeForm::paintPreview(int previewMode, int clientWidth,
                                               int clientHeight, int outerWidth,
                                               int outerHeight) {
    QxCurveDrawList list;
    list.width = clientWidth;
    list.height = clientHeight;
    // A window without area gets an empty list with paint not set here.
    if (clientWidth < 1 || clientHeight < 1) {
        return list;
    }
    list.paint = true;
    list.fill(0, 0, clientWidth, clientHeight, curveWindowWhite);
    const int sampleCount = clientWidth / 2;
    // Only x is taken from this mapping, so its value range of 1 … 0 has no effect on the lines.
    const QxCurveWindowMapping timeline(outerWidth, outerHeight, 1.0f, 0.0f);
    const int frameX =
        static_cast<int>(timeline.timeValueToWindow(editor.animationPosition(), 0.0).x);
    list.line(frameX, 0, frameX, clientHeight, curveWindowGrey);
    const std::vector<bool> noSelection;
    if (previewMode == 0) {
        for (const QxReshapeSourceCurve& source : collectSourceCurves()) {
            const QxCurveWindowMapping mapping(outerWidth, outerHeight, source.rangeMax,
                                               source.rangeMin);
            drawAnimationCurve(list, mapping, *source.curve, sampleCount, source.colour,
                               source.colour, source.colour, noSelection);
        }
    } else {
        // Must come before resultSources is read, since computing the results also refills the
        // sources. Results are drawn in the display range of their source, so both previews share
        // one scale.
        getResultCurves();
        for (std::size_t r = 0; r < resultCurves.size(); ++r) {
            const QxReshapeSourceCurve& source = resultSources[r];
            const QxCurveWindowMapping mapping(outerWidth, outerHeight, source.rangeMax,
                                               source.rangeMin);
            drawAnimationCurve(list, mapping, *resultCurves[r], sampleCount, source.colour,
                               source.colour, source.colour, noSelection);
        }
    }
    if (previewMode == 0 || rangeLinesOnResults()) {
        for (int position : {startSliderPosition, endSliderPosition}) {
            // Frame 1 is time 0 and the last frame time 1; with 100 frames, position 34 gives 33 /
            // 99 = 1/3.
            const double time = static_cast<double>(position - 1) / (frames - 1);
            const int x = static_cast<int>(timeline.timeValueToWindow(time, 0.0).x);
            list.invertLine(x, 0, x, clientHeight);
        }
    }
    return list;
}

// ---- cut out and repeat ----------------------------------------------------------

void QxCutRepeatCurveForm::setTreatments(int before, int after) {
    beforeMode = before;
    afterMode = after;
    computeResults();
}

bool QxCutRepeatCurveForm::changesNothing() const {
    return cutRepeatChangesNothing(startFrame, endFrame, frames, beforeMode, afterMode);
}

bool QxCutRepeatCurveForm::okEnabled() const {
    return !cutRepeatChangesNothing(startFrame, endFrame, frames, beforeMode, afterMode);
}

QxBSplineCurve QxCutRepeatCurveForm::reshape(const QxBSplineCurve& curve) const {
    return cutRepeatAnimationCurve(curve, startFrame, endFrame, frames, beforeMode, afterMode);
}

std::u16string QxCutRepeatCurveForm::historyName() const {
    return u"アニメーション曲線部分の切り取り/繰り返し";
}

// ---- expand and shrink -----------------------------------------------------------

void QxExpandShrinkCurveForm::setScaleMode(int mode) {
    scaleMode = mode;
    computeResults();
}

bool QxExpandShrinkCurveForm::changesNothing() const {
    // The whole range maps onto itself in either direction, so scaleMode does not matter here.
    return startFrame == 1 && endFrame == frames;
}

bool QxExpandShrinkCurveForm::okEnabled() const {
    // Unlike changesNothing this looks at the mode: over the whole range OK is off for mode 0
    // only.
    return !(startFrame == 1 && endFrame == frames && scaleMode == 0);
}

QxBSplineCurve QxExpandShrinkCurveForm::reshape(const QxBSplineCurve& curve) const {
    // Every mode other than 1 shrinks.
    return scaleMode == 1 ? expandAnimationCurve(curve, startFrame, endFrame, frames)
                          : shrinkAnimationCurve(curve, startFrame, endFrame, frames);
}

std::u16string QxExpandShrinkCurveForm::historyName() const {
    return u"アニメーション曲線を縮小/部分拡大";
}
