#pragma once
// The forms of the two curve-reshaping dialogs ("アニメーション曲線の一部を
// 切り出し/繰り返し" and "アニメーション曲線全体を一部に縮小/一部を全体に拡大"):
// the frame range with its two sliders and edits, the results computed for
// every curve of the editor's selected items, the previews as drawing lists
// and OK, which installs the results as one history entry.

#include "animation/QxAnimationCurveDrawList.h"
#include "nurbs/QxBSplineCurve.h"

#include <memory>
#include <string>
#include <vector>

class QxAnimationCurveWindowSource;

// One curve the dialog works on: the editor's curve with its colour, its
// display range and where it belongs.
struct QxReshapeSourceCurve {
    const QxBSplineCurve* curve = nullptr;
    unsigned colour = 0;
    float rangeMax = 1.0f;
    float rangeMin = 0.0f;
    int position = 0;
    int component = 0;
};

class QxCurveRangeForm {
public:
    explicit QxCurveRangeForm(QxAnimationCurveWindowSource& editor);
    virtual ~QxCurveRangeForm();
    QxCurveRangeForm(const QxCurveRangeForm&) = delete;
    QxCurveRangeForm& operator=(const QxCurveRangeForm&) = delete;

    // Opening: the whole animation 1 … N, results computed.
    void open();
    // A slider moved to q (the other is pushed so that start < end).
    void startSliderMoved(int q);
    void endSliderMoved(int q);
    // An edit lost the focus holding `frame`: the sliders follow and the
    // results are recomputed, so that OK applies the range shown.
    void startEditLeft(int frame);
    void endEditLeft(int frame);

    std::vector<QxReshapeSourceCurve> collectSourceCurves() const;
    void computeResults();
    // The results, computed first when there are none.
    const std::vector<std::unique_ptr<QxBSplineCurve>>& getResultCurves();
    void clearResults() { resultCurves.clear(); }
    virtual bool okEnabled() const = 0;
    // OK: installs the results in the selected items as one history entry.
    void accept();

    // The preview of the source curves with the range (mode 0) or of the
    // results (mode 1).
    QxCurveDrawList paintPreview(int previewMode, int clientWidth, int clientHeight,
                                 int outerWidth, int outerHeight);

    int frameCount() const noexcept { return frames; }
    int startFrame = 1;
    int endFrame = 100;
    int startSliderPosition = 1;
    int endSliderPosition = 100;
    std::vector<std::unique_ptr<QxBSplineCurve>> resultCurves;
    std::vector<QxReshapeSourceCurve> resultSources;

protected:
    virtual QxBSplineCurve reshape(const QxBSplineCurve& curve) const = 0;
    virtual bool changesNothing() const = 0;
    virtual std::u16string historyName() const = 0;
    virtual bool rangeLinesOnResults() const = 0;

    QxAnimationCurveWindowSource& editor;
    int frames;
};

class QxCutRepeatCurveForm : public QxCurveRangeForm {
public:
    using QxCurveRangeForm::QxCurveRangeForm;
    // The treatments changed (the two lists' indices).
    void setTreatments(int before, int after);
    bool okEnabled() const override;

    int beforeMode = 0;
    int afterMode = 0;

protected:
    QxBSplineCurve reshape(const QxBSplineCurve& curve) const override;
    bool changesNothing() const override;
    std::u16string historyName() const override;
    bool rangeLinesOnResults() const override { return true; }
};

class QxExpandShrinkCurveForm : public QxCurveRangeForm {
public:
    using QxCurveRangeForm::QxCurveRangeForm;
    // 0 shrink the whole into the range, 1 expand the range to the whole.
    void setScaleMode(int mode);
    bool okEnabled() const override;

    int scaleMode = 0;

protected:
    QxBSplineCurve reshape(const QxBSplineCurve& curve) const override;
    bool changesNothing() const override;
    std::u16string historyName() const override;
    bool rangeLinesOnResults() const override { return false; }
};
