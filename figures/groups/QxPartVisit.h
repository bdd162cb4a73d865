#pragma once
// Guards the walks that follow part references (boxes, drawing, render
// builds) against a definition that holds itself, directly or through other
// parts (a damaged file or the extension interface can make one). Each thread
// keeps the parts its current walk is inside; a part already among them is
// not entered again, so a cycle contributes nothing beyond its first visit.

#include <algorithm>
#include <vector>

class QxPart;

class QxPartVisit {
public:
    explicit QxPartVisit(const QxPart* visited) : part(visited) {
        std::vector<const QxPart*>& parts = partsBeingVisited();
        isEntered = std::find(parts.begin(), parts.end(), part) == parts.end();
        if (isEntered)
            parts.push_back(part);
    }
    ~QxPartVisit() {
        if (isEntered)
            partsBeingVisited().pop_back();
    }
    QxPartVisit(const QxPartVisit&) = delete;
    QxPartVisit& operator=(const QxPartVisit&) = delete;

    // False when the walk on this thread is already inside the part.
    bool entered() const noexcept { return isEntered; }

private:
    // The parts the walk on this thread is inside, outermost first.
    static std::vector<const QxPart*>& partsBeingVisited() {
        thread_local std::vector<const QxPart*> parts;
        return parts;
    }

    const QxPart* part;
    bool isEntered;
};
