/*
 * Keeps scroll position, triangle count and percentage in step and turns each input into a number
 * of collapses. Scrolling works from position to count, while typing, spinning and dragging set a
 * count and derive the position from it. Both paths end in the applyCollapses callback, and start
 * must have set the limits first.
 */
#include "operations/QxReduceTrianglesForm.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

std::u16string reducePercentText(int percent) {
    const std::string digits = std::to_string(percent);
    return std::u16string(digits.begin(), digits.end()) + u"%";
}

std::u16string reducePercentText(double percent) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, percent, std::chars_format::fixed, 1);
    std::string digits = error == std::errc() ? std::string(buffer, end) : std::string("0.0");
    // Pads to four characters on the left, so 5.0 becomes " 5.0%" and 50.0 stays "50.0%".
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), ' ');
    return std::u16string(digits.begin(), digits.end()) + u"%";
}

void QxReduceTrianglesForm::start(int total, int collapses) {
    totalTriangles = std::max(total, 0);
    maxCollapses = std::max(collapses, 0);
    // Each collapse removes two triangles, with a floor of 2: 10 triangles and 3 collapses give 4,
    // while 5 collapses would give 0 and are raised to 2.
    minimumTriangles = std::max(totalTriangles - 2 * maxCollapses, 2);
    scrollPosition = 0;
    triangleCount = totalTriangles;
    percentText = u"100%";
    commit = true;
}

void QxReduceTrianglesForm::apply(int n) {
    if (applyCollapses)
        applyCollapses(n);
}

void QxReduceTrianglesForm::scroll(int requested) {
    const int before = triangleCount;
    const int p0 = scrollPosition;
    int p = std::clamp(requested, 0, 100);
    int n = 0;
    if (maxCollapses == 0) {
        triangleCount = totalTriangles;
        percentText = u"100%";
    } else {
        n = std::clamp(static_cast<int>(static_cast<long long>(maxCollapses) * p / 100), 0,
                       maxCollapses);
        int count = totalTriangles - 2 * n;
        // With few collapses, one scroll step may round to the same count. For 1000 triangles and
        // 30 collapses, position 1 gives n = 0 and still 1000; n is then pushed to 1, the count to
        // 998 and the position to 3, so the arrow does not get stuck.
        if (count == before) {
            if (p0 > p && count != totalTriangles) {
                --n;
                count += 2;
                p = static_cast<int>(100LL * n / maxCollapses);
            } else if (p0 < p && count != minimumTriangles && n < maxCollapses) {
                ++n;
                count -= 2;
                p = static_cast<int>(100LL * n / maxCollapses);
            }
        }
        if (count < minimumTriangles) {
            count = minimumTriangles;
            n = (totalTriangles - minimumTriangles) / 2;
        }
        triangleCount = count;
        percentText = reducePercentText(100 - p);
    }
    scrollPosition = p;
    apply(n);
}

void QxReduceTrianglesForm::setCount(int count) {
    triangleCount = count;
    const int n = collapsesForCount();
    apply(n);
    if (maxCollapses != 0 && totalTriangles > minimumTriangles) {
        // The share of removable triangles still present: with limits 940 and 1000, a count of 970
        // gives 50.0% and position 50.
        const double x = static_cast<double>(triangleCount - minimumTriangles) /
                         (totalTriangles - minimumTriangles) * 100.0;
        scrollPosition = static_cast<int>(100.0 - x);
        percentText = reducePercentText(x);
    }
}

int QxReduceTrianglesForm::collapsesForCount() {
    // The inner min keeps the clamp's bounds in order when total is below the minimum of 2. An odd
    // difference rounds down: 971 of 1000 asks for 14 collapses.
    triangleCount = std::clamp(triangleCount, std::min(minimumTriangles, totalTriangles),
                               totalTriangles);
    return std::clamp((totalTriangles - triangleCount) / 2, 0, maxCollapses);
}

void QxReduceTrianglesForm::applyCount(int count) { setCount(count); }

void QxReduceTrianglesForm::spin(int positionChange) {
    setCount(triangleCount - 2 * positionChange);
}

// Counts from the value at the start of the drag, so successive mouse moves do not add up.
void QxReduceTrianglesForm::dragBy(float r, int countAtDragStart) {
    const int range = (totalTriangles - minimumTriangles) / 2;
    setCount(countAtDragStart - static_cast<int>(std::trunc(r * static_cast<float>(range))));
}

void QxReduceTrianglesForm::pressOk() {
    // Set before endOperation, which destroys the handler that owns this form; its destructor
    // reads the flag.
    commit = true;
    if (endOperation)
        endOperation();
}

void QxReduceTrianglesForm::pressCancel() {
    commit = false;
    if (endOperation)
        endOperation();
}
