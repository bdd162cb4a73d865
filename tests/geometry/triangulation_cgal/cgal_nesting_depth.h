#pragma once
// The nesting depth of every face of a CGAL constrained Delaunay
// triangulation, by flood fill across its unconstrained edges: 0 outside the
// outline, one more across each constraint, so that odd depths lie inside.
// The comparisons with CGAL in the tests and the benchmarks count and list
// the inside faces with it; the face info holds `int depth`.

#include <deque>

template <class Cdt>
void markNestingDepths(Cdt& cdt) {
    for (auto f = cdt.all_faces_begin(); f != cdt.all_faces_end(); ++f) {
        f->info().depth = -1;
    }
    std::deque<typename Cdt::Edge> border;
    const auto flood = [&](typename Cdt::Face_handle start, int depth) {
        std::deque<typename Cdt::Face_handle> queue{start};
        while (!queue.empty()) {
            const typename Cdt::Face_handle f = queue.front();
            queue.pop_front();
            if (f->info().depth != -1) {
                continue;
            }
            f->info().depth = depth;
            for (int i = 0; i < 3; ++i) {
                const typename Cdt::Face_handle n = f->neighbor(i);
                if (n->info().depth == -1) {
                    if (cdt.is_constrained(typename Cdt::Edge(f, i))) {
                        border.emplace_back(f, i);
                    } else {
                        queue.push_back(n);
                    }
                }
            }
        }
    };
    flood(cdt.infinite_face(), 0);
    while (!border.empty()) {
        const typename Cdt::Edge e = border.front();
        border.pop_front();
        const typename Cdt::Face_handle n = e.first->neighbor(e.second);
        if (n->info().depth == -1) {
            flood(n, e.first->info().depth + 1);
        }
    }
}
