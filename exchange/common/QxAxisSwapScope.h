#pragma once
// Writers that put a Z-up scene into a Y-up file turn the document's own
// figures in place (x' = y, y' = z, z' = x) and must turn them back on every
// path out, exceptions included: this guard does both. It is meant to live
// inside the views' update bracket, so that no view draws the turned scene.

#include <vector>

class QxModelFigure;

class QxAxisSwapScope {
public:
    // Turns the figures from Z-up to Y-up when `active`; otherwise does
    // nothing (now and at the end).
    QxAxisSwapScope(std::vector<QxModelFigure*> figures, bool active);
    QxAxisSwapScope(QxModelFigure& figure, bool active);
    QxAxisSwapScope(const QxAxisSwapScope&) = delete;
    QxAxisSwapScope& operator=(const QxAxisSwapScope&) = delete;
    // Turns the figures back unless restore() already did.
    ~QxAxisSwapScope();

    // Turns the figures back now (once).
    void restore();
    bool active() const { return active_; }

private:
    std::vector<QxModelFigure*> figures_;
    bool active_;
};
