/*
 * Combines the contributions of a list of metaball elements at one point into a value minus the
 * threshold and, on request, a blended colour. Both public functions lead to one routine, which
 * first lists the pairs of elements that may not blend. Without such pairs it sums everything;
 * with them it sums the unpaired elements directly and lets a depth-first search pick which paired
 * elements count. The search object is kept per thread, and its pair list must be filled first,
 * then prepared, then visited, because each step reads what the one before left there.
 */
#include "figures/metafield/QxMetaFieldEvaluation.h"

#include "figures/metafield/QxMetaElement.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

constexpr double noTotal = -9999999999.0;
// Below this weight no blended colour is computed, since that would divide by zero or nearly so.
constexpr double smallestWeight = 1e-12;

// Weighted colour of a set of elements: sums of |v| times colour and of |v|,
// and the element of the largest |v| (the first one on ties).
struct ColourSums {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    double weight = 0.0;
    const QxMetaElement* strongest = nullptr;
    double strongestWeight = 0.0;

    // Weighting by |v| keeps contributions of opposite sign from cancelling: 1 and -1 give a
    // weight of 2, not 0. The null test lets even a zero contribution name a strongest element.
    void add(const QxMetaElement& element, double value) {
        const double w = std::fabs(value);
        red += static_cast<float>(w * element.red);
        green += static_cast<float>(w * element.green);
        blue += static_cast<float>(w * element.blue);
        weight += w;
        if (strongest == nullptr || w > strongestWeight) {
            strongest = &element;
            strongestWeight = w;
        }
    }
};

// A null element leaves the sample's colour as it was.
void setColour(QxMetaSample& sample, const QxMetaElement* element) {
    if (element != nullptr) {
        sample.red = element->red;
        sample.green = element->green;
        sample.blue = element->blue;
    }
}

// The caller must have checked that the weight is not near zero. Values 2 and 1 with reds 255 and
// 0 arrive as red 510 and weight 3, which gives 170.
void setBlendedColour(QxMetaSample& sample, float red, float green, float blue, double weight) {
    const float w = static_cast<float>(weight);
    sample.red = red / w;
    sample.green = green / w;
    sample.blue = blue / w;
}

// Depth-first search over which element of every non-blending pair
// contributes. A choice entry per pair names its first element (0), its
// second (1) or nothing (-1); children are visited in the reverse of the order
// in which a stack-based search would push them, which visits the complete
// choices in the same order, so ties keep the same earlier total.
class BlendSearch {
public:
    // Expects `pairs` to be filled for this same list, because its entries index values, taken and
    // inPair. Each element is evaluated once here, so the search only adds stored numbers, however
    // many choices it tries.
    void prepare(const QxMetaElement* const* list, int count, float x, float y, float z,
                 bool colour) {
        elements = list;
        withColour = colour;
        values.resize(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            values[i] = list[i]->evaluate(x, y, z);
        }
        taken.assign(static_cast<std::size_t>(count), 0);
        inPair.assign(static_cast<std::size_t>(count), 0);
        for (const auto& pair : pairs) {
            inPair[pair[0]] = 1;
            inPair[pair[1]] = 1;
        }
        // Whether a pair's elements belong to an earlier pair.
        seen.resize(pairs.size());
        std::vector<char>& marks = scratchMarks;
        marks.assign(static_cast<std::size_t>(count), 0);
        for (std::size_t p = 0; p < pairs.size(); ++p) {
            // Read before the pair's own marks are set, so only earlier pairs count. Pairs (0,1)
            // and (0,2) give {false, false} and {true, false}.
            seen[p] = {marks[pairs[p][0]] != 0, marks[pairs[p][1]] != 0};
            marks[pairs[p][0]] = 1;
            marks[pairs[p][1]] = 1;
        }
        choice.assign(pairs.size(), -1);
        best = noTotal;
        bestColour = ColourSums();
    }

    // Settles pair n given the choices for the pairs before it. An element is named only at the
    // first pair that lists it, so none counts twice, and a visited pair with at most one element
    // taken stays that way. Example with pairs (0,1) and (0,2) and values 4, 3, 2: naming 1 leaves
    // 0 out and adds 2, total 5; naming 0 blocks 2, total 4; 5 wins.
    void visit(std::size_t n) {
        if (n == pairs.size()) {
            complete();
            return;
        }
        const int a = pairs[n][0];
        const int b = pairs[n][1];
        const bool takenA = taken[a] > 0;
        const bool takenB = taken[b] > 0;
        if (takenA && takenB) {
            // Both were named by earlier pairs but may not be summed, so one branch gives up a and
            // the other gives up b.
            dropAndExtend(n, a);
            dropAndExtend(n, b);
        } else if (takenA || takenB) {
            extend(n, -1);
        } else if (seen[n][0] && seen[n][1]) {
            extend(n, -1);
        } else if (seen[n][0]) {
            extend(n, 1);
        } else if (seen[n][1]) {
            extend(n, 0);
        } else {
            // Neither element has appeared before, so both options are tried. extend undoes its
            // changes, so the second call starts from the same state as the first.
            extend(n, 1);
            extend(n, 0);
        }
    }

    std::vector<std::array<int, 2>> pairs;
    std::vector<double> values;
    std::vector<char> inPair;
    double best = noTotal;
    ColourSums bestColour;

private:
    int named(std::size_t p) const { return choice[p] < 0 ? -1 : pairs[p][choice[p]]; }

    void extend(std::size_t n, int entry) {
        choice[n] = entry;
        const int element = named(n);
        if (element >= 0) {
            ++taken[element];
        }
        visit(n + 1);
        if (element >= 0) {
            --taken[element];
        }
        choice[n] = -1;
    }

    // The first entry naming `element` gives it up, then the pair adds nothing.
    void dropAndExtend(std::size_t n, int element) {
        std::size_t first = 0;
        // The scan has no end test: it relies on the element being taken, which means that some
        // pair before n names it.
        while (named(first) != element) {
            ++first;
        }
        const int kept = choice[first];
        choice[first] = -1;
        --taken[element];
        extend(n, -1);
        ++taken[element];
        choice[first] = kept;
    }

    void complete() {
        double total = 0.0;
        for (std::size_t p = 0; p < pairs.size(); ++p) {
            const int element = named(p);
            if (element >= 0) {
                total += values[element];
            }
        }
        // The first of equal totals stays, with its colour; a NaN total fails the comparison and
        // is passed over.
        if (!(total > best)) {
            return;
        }
        best = total;
        if (withColour) {
            bestColour = ColourSums();
            for (std::size_t p = 0; p < pairs.size(); ++p) {
                const int element = named(p);
                if (element >= 0) {
                    bestColour.add(*elements[element], values[element]);
                }
            }
        }
    }

    const QxMetaElement* const* elements = nullptr;
    bool withColour = false;
    std::vector<int> choice;
    std::vector<int> taken;
    std::vector<std::array<bool, 2>> seen;
    std::vector<char> scratchMarks;
};

// Lists the non-blending pairs (i < j, ascending i then j) into `pairs`.
void collectNonBlendingPairs(std::vector<std::array<int, 2>>& pairs,
                             const QxMetaElement* const* elements, int count) {
    pairs.clear();
    for (int i = 0; i < count; ++i) {
        // blendsWith is asked one way only, the lower index about the higher, so a rule that
        // differed by direction would make the result depend on the list's order.
        for (int j = i + 1; j < count; ++j) {
            if (!elements[i]->blendsWith(*elements[j])) {
                pairs.push_back({i, j});
            }
        }
    }
}

// The combined value minus the threshold; the colour too when `sample` is given.
double combine(double threshold, const QxMetaElement* const* elements, int count, float x, float y,
               float z, QxMetaSample* sample) {
    // With no elements the sample keeps the colour it was constructed with.
    if (count <= 0 || elements == nullptr) {
        return -threshold;
    }
    if (count == 1) {
        if (sample != nullptr) {
            setColour(*sample, elements[0]);
        }
        return elements[0]->evaluate(x, y, z) - threshold;
    }

    // Reused per thread so that evaluations allocate nothing once warm.
    thread_local BlendSearch search;
    // The object still holds the previous call's data; the pairs are replaced here, and prepare
    // resets the rest before the search reads it.
    collectNonBlendingPairs(search.pairs, elements, count);
    if (search.pairs.empty()) {
        double sum = 0.0;
        ColourSums colour;
        for (int i = 0; i < count; ++i) {
            const double v = elements[i]->evaluate(x, y, z);
            sum += v;
            if (sample != nullptr) {
                colour.add(*elements[i], v);
            }
        }
        if (sample != nullptr) {
            if (colour.weight >= smallestWeight) {
                setBlendedColour(*sample, colour.red, colour.green, colour.blue, colour.weight);
            } else {
                // The strongest element is not null here, because the first add sets it even for a
                // value of 0.
                setColour(*sample, colour.strongest);
            }
        }
        return sum - threshold;
    }

    search.prepare(elements, count, x, y, z, sample != nullptr);
    // Elements in no pair count in every choice, so they stay out of the search. With a threshold
    // of 1, values 2 and 3 for a non-blending pair and 1 for a free element, the search yields 3
    // and the result is 3 + 1 - 1 = 3.
    double free = 0.0;
    ColourSums freeColour;
    for (int i = 0; i < count; ++i) {
        if (search.inPair[i] == 0) {
            free += search.values[i];
            if (sample != nullptr) {
                freeColour.add(*elements[i], search.values[i]);
            }
        }
    }
    search.visit(0);

    if (sample != nullptr) {
        const ColourSums& chosen = search.bestColour;
        const double total = chosen.weight + freeColour.weight;
        if (total >= smallestWeight) {
            setBlendedColour(*sample, chosen.red + freeColour.red, chosen.green + freeColour.green,
                             chosen.blue + freeColour.blue, total);
        } else if (freeColour.strongest != nullptr &&
                   (chosen.strongest == nullptr ||
                    freeColour.strongestWeight >= chosen.strongestWeight)) {
            setColour(*sample, freeColour.strongest);
        } else {
            setColour(*sample, chosen.strongest);
        }
    }
    return search.best + free - threshold;
}

} // namespace

double combineScalarField(double threshold, const QxMetaElement* const* elements, int count,
                          float x, float y, float z) {
    // A null sample skips all colour work; the value is found the same way.
    return combine(threshold, elements, count, x, y, z, nullptr);
}

QxMetaSample evaluateFieldSample(double threshold, const QxMetaElement* const* elements, int count,
                                 float x, float y, float z) {
    QxMetaSample sample;
    sample.value = combine(threshold, elements, count, x, y, z, &sample);
    return sample;
}
