#pragma once
// The finished cells of the metaball surface: a list of entries in build order
// and three ordered multimaps by i, j and k, with the index range per axis.
// The index owns the cells.

#include "figures/metafield/QxMetaCell.h"

#include <array>
#include <list>
#include <map>
#include <memory>
#include <vector>

class QxMetaCellIndex {
public:
    struct Entry;
    using AxisMap = std::multimap<int, Entry*>;

    struct Entry {
        int i = 0;
        int j = 0;
        int k = 0;
        std::unique_ptr<QxMetaCell> cell;
        std::array<AxisMap::iterator, 3> axisPositions{};
        std::list<Entry>::iterator listPosition{};
    };

    QxMetaCellIndex() = default;
    QxMetaCellIndex(const QxMetaCellIndex&) = delete;
    QxMetaCellIndex& operator=(const QxMetaCellIndex&) = delete;
    ~QxMetaCellIndex() { clear(); }

    // Appends one entry per position of the lists and takes the cells. False,
    // nothing taken, when the lists are empty or of different lengths. A
    // failure throws with the index and the cells as they were.
    bool build(const std::vector<int>& is, const std::vector<int>& js, const std::vector<int>& ks,
               std::vector<std::unique_ptr<QxMetaCell>>& cells);
    // Appends one entry per cell at the cell's own (i, j, k) and takes the
    // cells; false when there is none.
    bool insertCells(std::vector<std::unique_ptr<QxMetaCell>>& cells);
    // Deletes every cell and entry.
    void clear();
    // The cells whose (i, j, k) lie in the index box (bounds included), in
    // the order of the axis walked: the axis whose query covers the smallest
    // share of the stored range.
    std::vector<QxMetaCell*> cellsInBox(const std::array<int, 3>& low,
                                        const std::array<int, 3>& high) const;
    // Unlinks the entries in the index box and hands their cells to `removed`
    // (appended). False when none was in the box. The index box is kept.
    bool removeCellsInBox(const std::array<int, 3>& low, const std::array<int, 3>& high,
                          std::vector<std::unique_ptr<QxMetaCell>>& removed);
    // The cells in list order.
    std::vector<QxMetaCell*> listCells() const;
    // Calls visit(const QxMetaCell&) for every cell in list order; allocates
    // nothing.
    template <class Visit> void forEachCell(Visit&& visit) const {
        for (const Entry& e : entries_) {
            visit(static_cast<const QxMetaCell&>(*e.cell));
        }
    }

    std::size_t getCount() const { return entries_.size(); }
    bool isEmpty() const { return entries_.empty(); }
    // Per axis the smallest and largest index, and 1 / (largest - smallest)
    // (unchanged while the two are equal).
    const std::array<int, 3>& getMinimum() const { return minimum_; }
    const std::array<int, 3>& getMaximum() const { return maximum_; }
    const std::array<double, 3>& getReciprocalExtent() const { return reciprocal_; }

private:
    void updateRange();
    int walkAxis(const std::array<int, 3>& low, const std::array<int, 3>& high) const;

    std::list<Entry> entries_;
    std::array<AxisMap, 3> maps_;
    std::array<int, 3> minimum_{};
    std::array<int, 3> maximum_{};
    std::array<double, 3> reciprocal_{};
};
