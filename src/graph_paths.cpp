// Shortest paths: Dijkstra and Bellman-Ford from one source, Floyd-Warshall and Johnson for all
// pairs.
//
// Distances are written through the caller's pointers: every entry of a distance vector and
// every cell of a distance matrix holds a pointer to a caller-owned double. Parents are written
// as identifiers in the key's place, all bits set for none. Containers shorter than the vertex
// table, or with an entry or cell of the table that holds no double, are refused before
// anything is written. The algorithms touch no vertex marks.
#include <algorithm>

#include "graph_algorithms.h"
#include "internal/check.h"
#include "internal/graph_heap.h"
#include "internal/graph_results.h"
#include "internal/graph_walk.h"
#include "internal/memory.h"

namespace {
constexpr const char kModule[] = "src/graph";
}

using namespace vardelo::detail;

namespace {

// ----- containers -------------------------------------------------------------------------

// A vertex whose distance is still infinity is unreached and never a relaxation's source:
// infinity plus a negative cost would look like a finite distance.
inline bool reached(double distance) {
    return distance < kInfinity;
}

double *distance_entry(vector_t distances, uint32_t i) {
    if (i >= static_cast<uint32_t>(distances->size)) return nullptr;
    return static_cast<double *>(distances->data[i]);
}

void set_parent(vector_t parents, uint32_t i, uint32_t parent) {
    if (i < static_cast<uint32_t>(parents->size)) parents->data[i] = id_key(parent);
}

// A one-source distance table: a local copy of the distances for the inner loops, written
// through to the caller's doubles on every change.
class Distances {
public:
    Distances(vector_t entries, uint32_t n) : entries_(entries), n_(n), value_(n == 0 ? 1 : n) {}
    bool ready() const { return static_cast<bool>(value_); }
    double operator[](uint32_t i) const { return value_[i]; }
    void set(uint32_t i, double d) {
        if (i < n_) value_[i] = d;
        if (double *p = distance_entry(entries_, i)) *p = d;
    }

private:
    vector_t entries_;
    uint32_t n_;
    ScratchArray<double> value_;
};

// ----- Dijkstra ---------------------------------------------------------------------------

// The results are kept in the frontier's records and written to the caller's vectors at the
// end, so that a search that meets a negative cost (which makes its answer unsound) is refused
// with nothing written after the same enumerations, and so the same trace lines, as any other
// search. Vertices leave the frontier by increasing distance, ties by identifier, and the
// unreached ones after them by identifier. Nothing is relaxed from an unreached vertex, but its
// edges are enumerated all the same where a log or a caller's store could see it (not from the
// checked view, where reading them has no effect).
void dijkstra(graph_t graph, uint32_t source, vector_t distance_entries, vector_t parent_entries) {
    const uint32_t n = table_length(graph);
    // Without a log the library's lists are read in place: the same edges in the same order.
    // The source is chosen first, so that its checks have passed over the vertex records
    // before the frontier's records are laid out for the search.
    const RelaxedEdges edges_of(graph);
    IndexedMinHeap frontier(n, kInfinity);
    if (!frontier.ready()) return;
    frontier.lower(source, 0, kNoVertex);
    bool negative = false;
    while (!frontier.empty()) {
        const uint32_t u = frontier.pop_min();
        if (!frontier.empty()) edges_of.prefetch(frontier.peek());
        // Every vertex in the frontier is reached: its distance was lowered from infinity.
        const double d_u = frontier.priority(u);
        auto relax = [&](edge_t e, uint32_t v) {
            if (v == u) return true;
            const double cost = e->cost;
            negative |= cost < 0;
            const double through_u = d_u + cost;
            // A vertex that has left the frontier can be lowered only through a negative
            // cost, and the search is then refused anyway.
            if (frontier.priority(v) > through_u) frontier.lower(v, through_u, u);
            return true;
        };
        edges_of.each(u, relax);
    }
    if (!edges_of.in_memory()) {
        uint32_t cursor = 0;
        for (uint32_t u = frontier.next_unset(&cursor); u != kNoVertex;
             u = frontier.next_unset(&cursor))
            edges_of.each(u, [](edge_t, uint32_t) { return true; });
    }
    VD_REFUSE_IF(negative, INVALID_INPUT);
    for (uint32_t i = 0; i < n; ++i) {
        if (double *p = distance_entry(distance_entries, i)) *p = frontier.priority(i);
        set_parent(parent_entries, i, frontier.parent(i));
    }
}

// ----- Bellman-Ford -----------------------------------------------------------------------

// One relaxation pass over the edges of every vertex but `skipped`; true if anything changed.
bool relax_all(graph_t graph, uint32_t skipped, Distances &distances, vector_t parents) {
    bool changed = false;
    for (uint32_t u = 0; u < table_length(graph); ++u) {
        if (u == skipped) continue;
        const bool u_reached = reached(distances[u]);  // its edges are enumerated all the same
        each_edge(graph, u, [&](edge_t e) {
            if (!u_reached) return true;
            const uint32_t k = e->vertex2->identifier;
            const double through_u = distances[u] + e->cost;
            if (distances[k] > through_u) {
                distances.set(k, through_u);
                set_parent(parents, k, u);
                changed = true;
            }
            return true;
        });
    }
    return changed;
}

bool has_negative_cycle(graph_t graph, const Distances &distances) {
    for (uint32_t i = 0; i < table_length(graph); ++i) {
        const bool i_reached = reached(distances[i]);
        const bool settled = each_edge(graph, i, [&](edge_t e) {
            return !i_reached || !(distances[e->vertex2->identifier] > distances[i] + e->cost);
        });
        if (!settled) return true;
    }
    return false;
}

// ----- Floyd-Warshall ---------------------------------------------------------------------

uint32_t cell_id(matrix_t m, uint32_t i, uint32_t j) {
    return key_id(matrix_get_key_at(m, i, j));
}

// The cells as the caller's matrices hold them, each access through the matrix's own
// accessors (and so with their trace lines).
class MatrixCells {
public:
    static constexpr bool kRowAccess = false;

    MatrixCells(graph_t graph, matrix_t distances, matrix_t parents)
        : graph_(graph), distances_(distances), parents_(parents) {}
    bool ready() const { return true; }
    bool edge(uint32_t i, uint32_t j, double *cost) const {
        edge_t e = graph_get_edge(graph_, i, j);
        if (e != nullptr) *cost = e->cost;
        return e != nullptr;
    }
    double distance(uint32_t i, uint32_t j) const {
        auto *p = static_cast<double *>(matrix_get_key_at(distances_, i, j));
        return p != nullptr ? *p : kInfinity;
    }
    void set_distance(uint32_t i, uint32_t j, double d) {
        if (auto *p = static_cast<double *>(matrix_get_key_at(distances_, i, j))) *p = d;
    }
    uint32_t parent(uint32_t i, uint32_t j) const { return cell_id(parents_, i, j); }
    void set_parent(uint32_t i, uint32_t j, uint32_t p) {
        matrix_set_key_at(parents_, i, j, id_key(p));
    }
    void finish() {}

private:
    graph_t graph_;
    matrix_t distances_;
    matrix_t parents_;
};

// The no-log path keeps the cells in local arrays, which is faithful only when every access the
// traced path makes would succeed and every distance cell is a double of its own: both matrices
// cover n x n, the two are different matrices, and no distance cell in that square is null,
// shares (or overlaps) another cell's double or lies inside either matrix's cell array.
// Anything else (aliased cells; short matrices and cells without a double are refused by the
// checks already) takes the traced path.
bool private_square(matrix_t distances, matrix_t parents, uint32_t n) {
    auto covers = [n](matrix_t m) {
        return static_cast<uint32_t>(m->rows) >= n && static_cast<uint32_t>(m->columns) >= n;
    };
    if (distances == parents || !covers(distances) || !covers(parents)) return false;
    const int32_t code = vardelo_errno;
    ScratchArray<uintptr_t> cells(static_cast<int64_t>(n) * n);
    if (!cells) {
        vardelo_errno = code;  // no room to check: the traced path needs none
        return false;
    }
    uint64_t count = 0;
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
            void *p = distances->data[static_cast<int64_t>(i) * distances->columns + j];
            if (p == nullptr) return false;
            cells[static_cast<int64_t>(count++)] = reinterpret_cast<uintptr_t>(p);
        }
    }
    std::sort(cells.get(), cells.get() + count);
    auto inside = [](matrix_t m, uintptr_t p) {
        const auto lo = reinterpret_cast<uintptr_t>(m->data);
        const uintptr_t hi = lo + static_cast<uintptr_t>(m->rows) *
                                      static_cast<uintptr_t>(m->columns) * sizeof(void *);
        return p + sizeof(double) > lo && p < hi;
    };
    for (uint64_t c = 0; c < count; ++c) {
        const uintptr_t p = cells[static_cast<int64_t>(c)];
        if (c + 1 < count && cells[static_cast<int64_t>(c + 1)] - p < sizeof(double)) return false;
        if (inside(distances, p) || inside(parents, p)) return false;
    }
    return true;
}

// The cells of a private square copied into local arrays. The first step writes each distance
// through at once and reads each edge's cost when it reaches its pair, as the traced path
// does; the cubic step works on the copies, and the final distances and all parents are
// written back at the end (each double belongs to one cell, so its last value is the same).
class LocalCells {
public:
    static constexpr bool kRowAccess = true;

    LocalCells(graph_t graph, matrix_t distances, matrix_t parents, const ArcView *view)
        : graph_(graph),
          view_(view),
          distances_(distances),
          parents_(parents),
          n_(table_length(graph)),
          distance_(static_cast<int64_t>(n_) * n_),
          parent_(static_cast<int64_t>(n_) * n_),
          row_edge_(n_),
          row_stamp_(n_) {
        if (!ready()) return;
        for (uint32_t j = 0; j < n_; ++j) row_stamp_[j] = 0;
    }

    bool ready() const { return distance_ && parent_ && row_edge_ && row_stamp_; }
    // The relaxation loop of the cubic step over whole rows; the same comparisons in the same
    // order as through the accessors.
    void relax_rows() {
        for (uint32_t k = 0; k < n_; ++k) {
            const double *via = &distance_[index(k, 0)];
            const uint32_t *via_parent = &parent_[index(k, 0)];
            for (uint32_t i = 0; i < n_; ++i) {
                double *row = &distance_[index(i, 0)];
                uint32_t *row_parent = &parent_[index(i, 0)];
                const double ik = row[k];
                if (ik == kInfinity) continue;
                for (uint32_t j = 0; j < n_; ++j) {
                    const double kj = via[j];
                    if (j == i || kj == kInfinity || !(row[j] > ik + kj)) continue;
                    row[j] = ik + kj;
                    row_parent[j] = via_parent[j];
                }
            }
        }
    }
    // The edge of (i, j). From a checked view (whose far ends are the slots each edge is
    // stored under, and so the pairs graph_get_edge finds it by): one pass over the arcs
    // leaving i, made when row i begins. Without one, the store is asked for the pair, as the
    // traced way asks it.
    bool edge(uint32_t i, uint32_t j, double *cost) {
        if (view_ == nullptr) {
            edge_t e = graph_get_edge(graph_, i, j);
            if (e != nullptr) *cost = e->cost;
            return e != nullptr;
        }
        if (i != row_) {
            row_ = i;
            uint32_t count = 0;
            const uint32_t *ends = view_->ends(i, &count);
            const edge_t *edges = view_->edges(i, &count);
            for (uint32_t a = 0; a < count; ++a) {
                row_edge_[ends[a]] = edges[a];
                row_stamp_[ends[a]] = i + 1;
            }
        }
        if (row_stamp_[j] != i + 1) return false;
        *cost = row_edge_[j]->cost;
        return true;
    }
    double distance(uint32_t i, uint32_t j) const { return distance_[index(i, j)]; }
    void set_distance(uint32_t i, uint32_t j, double d) {
        distance_[index(i, j)] = d;
        *cell(i, j) = d;
    }
    uint32_t parent(uint32_t i, uint32_t j) const { return parent_[index(i, j)]; }
    void set_parent(uint32_t i, uint32_t j, uint32_t p) { parent_[index(i, j)] = p; }
    void finish() {
        for (uint32_t i = 0; i < n_; ++i) {
            for (uint32_t j = 0; j < n_; ++j) {
                *cell(i, j) = distance_[index(i, j)];
                parents_->data[static_cast<int64_t>(i) * parents_->columns + j] =
                    id_key(parent_[index(i, j)]);
            }
        }
    }

private:
    uint64_t index(uint32_t i, uint32_t j) const { return static_cast<uint64_t>(i) * n_ + j; }
    double *cell(uint32_t i, uint32_t j) const {
        return static_cast<double *>(
            distances_->data[static_cast<int64_t>(i) * distances_->columns + j]);
    }

    graph_t graph_;
    const ArcView *view_;
    matrix_t distances_;
    matrix_t parents_;
    uint32_t n_;
    uint32_t row_ = UINT32_MAX;
    ScratchArray<double> distance_;
    ScratchArray<uint32_t> parent_;
    ScratchArray<edge_t> row_edge_;
    ScratchArray<uint32_t> row_stamp_;
};

template <typename Cells>
void floyd_warshall(graph_t graph, Cells &cells) {
    const uint32_t n = table_length(graph);
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) {
            double cost = 0;
            if (i == j) {
                cells.set_parent(i, j, kNoVertex);
                cells.set_distance(i, j, 0);
            } else if (cells.edge(i, j, &cost)) {
                cells.set_parent(i, j, i);
                cells.set_distance(i, j, cost);
            } else {
                cells.set_parent(i, j, kNoVertex);
                cells.set_distance(i, j, kInfinity);
            }
        }
    }
    if constexpr (Cells::kRowAccess) {
        cells.relax_rows();
    } else {
        for (uint32_t k = 0; k < n; ++k) {
            for (uint32_t i = 0; i < n; ++i) {
                if (cells.distance(i, k) == kInfinity) continue;
                for (uint32_t j = 0; j < n; ++j) {
                    if (i == j) continue;
                    const double ik = cells.distance(i, k), kj = cells.distance(k, j);
                    if (ik == kInfinity || kj == kInfinity) continue;
                    if (cells.distance(i, j) > ik + kj) {
                        cells.set_distance(i, j, ik + kj);
                        cells.set_parent(i, j, cells.parent(k, j));
                    }
                }
            }
        }
    }
    cells.finish();
}

// ----- Johnson ----------------------------------------------------------------------------

// A vector of `n` entries, each a pointer into `doubles` (or, without doubles, the identifier
// none).
vector_t entry_vector(uint32_t n, double *doubles) {
    vector_t v = vector_new(static_cast<int32_t>(n == 0 ? 1 : n));
    if (v == nullptr) return nullptr;
    for (uint32_t i = 0; i < n; ++i)
        v->data[i] = doubles != nullptr ? static_cast<void *>(&doubles[i]) : id_key(kNoVertex);
    v->size = static_cast<int32_t>(n);
    return v;
}

bool within(matrix_t m, uint32_t i, uint32_t j) {
    return i < static_cast<uint32_t>(m->rows) && j < static_cast<uint32_t>(m->columns);
}

void set_cell_distance(matrix_t m, uint32_t i, uint32_t j, double d) {
    if (auto *p = static_cast<double *>(matrix_get_key_at(m, i, j))) *p = d;
}

// Rewrites every edge cost between distinct present vertices other than `skipped` to
// (cost + h[from]) - h[to]; the restoring pass calls it with the two potentials exchanged.
template <typename Visit>
void for_each_edge_except(graph_t graph, uint32_t skipped, Visit visit) {
    for (uint32_t i = 0; i < table_length(graph); ++i) {
        if (i == skipped || vertex_at(graph, i) == nullptr) continue;
        OutEdges edges(graph, i);
        for (edge_t e = edges.next(); e != nullptr; e = edges.next())
            visit(i, e->vertex2->identifier, e);
    }
}

// Runs the reweighted Dijkstras and fills both matrices; false when scratch storage failed.
// An auxiliary vertex appended at the end of the table has no row or column among the results:
// those cells are left as the caller had them.
bool johnson_all_pairs(graph_t graph, uint32_t q, bool appended, const double *h,
                       matrix_t distances, matrix_t parents) {
    const uint32_t n = table_length(graph);
    const uint32_t covered = appended ? q : n;
    ScratchArray<double> doubles(n == 0 ? 1 : n);
    if (!doubles) return false;
    vector_t dist = entry_vector(n, doubles.get());
    vector_t par = dist == nullptr ? nullptr : entry_vector(n, nullptr);
    if (par == nullptr) {
        if (dist != nullptr) vector_delete(dist);
        return false;
    }
    auto missing = [&](uint32_t id) { return id == q || vertex_at(graph, id) == nullptr; };
    for (uint32_t i = 0; i < covered; ++i) {
        if (!missing(i)) graph_dijkstra(graph, i, dist, par);
        for (uint32_t j = 0; j < covered; ++j) {
            if (missing(i) || missing(j)) {
                // A removed vertex, or the slot the auxiliary vertex borrowed, is unreachable
                // and has no parent; cells past the caller's matrices are left alone.
                if (within(distances, i, j)) set_cell_distance(distances, i, j, kInfinity);
                if (within(parents, i, j)) matrix_set_key_at(parents, i, j, id_key(kNoVertex));
                continue;
            }
            matrix_set_key_at(parents, i, j, par->data[j]);
            // An unreached target stays at infinity, whatever the potentials would make of it.
            set_cell_distance(distances, i, j,
                              reached(doubles[j]) ? (doubles[j] + h[j]) - h[i] : kInfinity);
        }
    }
    vector_delete(par);
    vector_delete(dist);
    return true;
}

// Removes the auxiliary vertex again (its edges go to the edge destructor) and destroys it.
void remove_auxiliary_vertex(graph_t graph, uint32_t q) {
    vertex_t aux = graph_remove_vertex(graph, q);
    if (aux != nullptr) graph->vertex_delete(aux);
}

// Adds an edge (q, i) of cost 0 to every other present vertex; false if one could not be made.
bool connect_auxiliary_vertex(graph_t graph, uint32_t q) {
    const int32_t saved = vardelo_errno;
    vardelo_errno = NOT_EXCEPTION;
    for (uint32_t i = 0; i < table_length(graph) && vardelo_errno == NOT_EXCEPTION; ++i) {
        if (i != q && vertex_at(graph, i) != nullptr)
            graph_add_edge(graph, q, i, 0, nullptr, nullptr);
    }
    const bool ok = vardelo_errno == NOT_EXCEPTION;
    if (ok) vardelo_errno = saved;
    return ok;
}

}  // namespace

extern "C" {

VARDELO_API void graph_dijkstra(graph_t graph, uint32_t source, vector_t distances,
                                vector_t parents) {
    VD_TRACE("[graph dijkstra] graph %p, source %u, distances %p, parents %p\n",
             static_cast<void *>(graph), source, static_cast<void *>(distances),
             static_cast<void *>(parents));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF_SAYING(vertex_at(graph, source) == nullptr, INVALID_INPUT, ,
                        "source %u is not a vertex of the graph (%u slots)", source,
                        table_length(graph));
    VD_REFUSE_IF(distances == nullptr, NULL_POINTER);
    VD_REFUSE_IF(parents == nullptr, NULL_POINTER);
    // One vector for both would have the parents written over the distance pointers.
    VD_REFUSE_IF(distances == parents, INVALID_INPUT);
    VD_REFUSE_IF_SAYING(!vector_covers(distances, table_length(graph)), INVALID_INPUT, ,
                        "distances has %d entries, the graph has %u slots", distances->size,
                        table_length(graph));
    VD_REFUSE_IF_SAYING(!vector_covers(parents, table_length(graph)), INVALID_INPUT, ,
                        "parents has %d entries, the graph has %u slots", parents->size,
                        table_length(graph));
    VD_REFUSE_IF_SAYING(has_empty_entry(distances, table_length(graph)), INVALID_INPUT, ,
                        "an entry of distances holds no double");
    dijkstra(graph, source, distances, parents);
}

VARDELO_API int32_t graph_bellman_ford(graph_t graph, uint32_t source, vector_t distances,
                                       vector_t parents) {
    VD_TRACE("[graph bellman ford] graph %p, source %u, distances %p, parents %p\n",
             static_cast<void *>(graph), source, static_cast<void *>(distances),
             static_cast<void *>(parents));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(distances == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(parents == nullptr, NULL_POINTER, -1);
    // One vector for both would have the parents written over the distance pointers.
    VD_REFUSE_IF(distances == parents, INVALID_INPUT, -1);
    VD_REFUSE_IF_SAYING(vertex_at(graph, source) == nullptr, INVALID_INPUT, -1,
                        "source %u is not a vertex of the graph (%u slots)", source,
                        table_length(graph));
    VD_REFUSE_IF_SAYING(!vector_covers(distances, table_length(graph)), INVALID_INPUT, -1,
                        "distances has %d entries, the graph has %u slots", distances->size,
                        table_length(graph));
    VD_REFUSE_IF_SAYING(!vector_covers(parents, table_length(graph)), INVALID_INPUT, -1,
                        "parents has %d entries, the graph has %u slots", parents->size,
                        table_length(graph));
    VD_REFUSE_IF_SAYING(has_empty_entry(distances, table_length(graph)), INVALID_INPUT, -1,
                        "an entry of distances holds no double");
    const uint32_t n = table_length(graph);
    Distances dist(distances, n);
    if (!dist.ready()) return -1;
    for (uint32_t i = 0; i < n; ++i) {
        set_parent(parents, i, kNoVertex);
        dist.set(i, kInfinity);
    }
    dist.set(source, 0);
    // Pass p leaves out the edges of vertex p, so only two quiet passes in a row prove that
    // every edge is settled; the remaining passes could change nothing and are skipped unless
    // a log stream is there to show their enumerations.
    uint32_t quiet_passes = 0;
    for (uint32_t p = 0; p < n; ++p) {
        quiet_passes = relax_all(graph, p, dist, parents) ? 0 : quiet_passes + 1;
        if (quiet_passes >= 2 && !logging()) break;
    }
    return has_negative_cycle(graph, dist) ? -1 : 0;
}

VARDELO_API void graph_floyd_warshall(graph_t graph, matrix_t distances, matrix_t parents) {
    VD_TRACE("[graph floyd warshall] graph %p, distances %p, parents %p\n",
             static_cast<void *>(graph), static_cast<void *>(distances),
             static_cast<void *>(parents));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(distances == nullptr, NULL_POINTER);
    VD_REFUSE_IF(parents == nullptr, NULL_POINTER);
    VD_REFUSE_IF(distances == parents, INVALID_INPUT);
    VD_REFUSE_IF_SAYING(!matrix_covers(distances, table_length(graph)), INVALID_INPUT, ,
                        "distances is %d x %d, the graph has %u slots", distances->rows,
                        distances->columns, table_length(graph));
    VD_REFUSE_IF_SAYING(!matrix_covers(parents, table_length(graph)), INVALID_INPUT, ,
                        "parents is %d x %d, the graph has %u slots", parents->rows,
                        parents->columns, table_length(graph));
    VD_REFUSE_IF_SAYING(has_empty_cell(distances, table_length(graph)), INVALID_INPUT, ,
                        "a cell of distances holds no double");
    const uint32_t n = table_length(graph);
    if (n == 0) return;
    if (!logging() && private_square(distances, parents, n)) {
        const int32_t code = vardelo_errno;
        ArcView view;
        const bool viewed = pick_arc_source(graph, view, Copy::kNo) == ArcSource::kView;
        LocalCells cells(graph, distances, parents, viewed ? &view : nullptr);
        if (cells.ready()) {
            floyd_warshall(graph, cells);
            return;
        }
        vardelo_errno = code;  // no room for the copies: the traced path needs none
    }
    MatrixCells cells(graph, distances, parents);
    floyd_warshall(graph, cells);
}

VARDELO_API int32_t graph_johnson(graph_t graph, matrix_t distances, matrix_t parents) {
    VD_TRACE("[graph johnson] graph %p, distances %p, parents %p\n", static_cast<void *>(graph),
             static_cast<void *>(distances), static_cast<void *>(parents));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(distances == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(distances->rows != distances->columns, INVALID_INPUT, -1);
    VD_REFUSE_IF(parents == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(parents->rows != parents->columns, INVALID_INPUT, -1);
    VD_REFUSE_IF(distances == parents, INVALID_INPUT, -1);
    VD_REFUSE_IF_SAYING(!matrix_covers(distances, table_length(graph)), INVALID_INPUT, -1,
                        "distances is %d x %d, the graph has %u slots", distances->rows,
                        distances->columns, table_length(graph));
    VD_REFUSE_IF_SAYING(!matrix_covers(parents, table_length(graph)), INVALID_INPUT, -1,
                        "parents is %d x %d, the graph has %u slots", parents->rows,
                        parents->columns, table_length(graph));
    VD_REFUSE_IF_SAYING(has_empty_cell(distances, table_length(graph)), INVALID_INPUT, -1,
                        "a cell of distances holds no double");
    // The vertex count is read as the graph reports it; the loops below run over the table,
    // so that removed vertices (holes) are skipped rather than taken for vertices.
    graph_get_size(graph);
    const uint32_t length_before = table_length(graph);
    const bool full = length_before >= graph->size;
    const uint32_t q = graph_add_vertex(graph, nullptr, nullptr);
    VD_REFUSE_IF(q == kNoVertex && full, FULL, -1);
    if (q == kNoVertex) return -1;  // the vertex could not be made; already reported
    if (!connect_auxiliary_vertex(graph, q)) {
        remove_auxiliary_vertex(graph, q);
        return -1;
    }

    const uint32_t n = table_length(graph);
    ScratchArray<double> h(n);
    vector_t potentials = h ? entry_vector(n, h.get()) : nullptr;
    vector_t potential_parents = potentials != nullptr ? entry_vector(n, nullptr) : nullptr;
    if (potential_parents == nullptr) {
        if (potentials != nullptr) vector_delete(potentials);
        remove_auxiliary_vertex(graph, q);
        return -1;
    }
    const int32_t negative = graph_bellman_ford(graph, q, potentials, potential_parents);
    vector_delete(potential_parents);
    vector_delete(potentials);
    if (negative == -1) {
        VD_REPORT(INVALID_INPUT);  // the negative cycle, reported before the graph is restored
        remove_auxiliary_vertex(graph, q);
        return -1;
    }

    for_each_edge_except(graph, q, [&](uint32_t i, uint32_t j, edge_t e) {
        if (j != i) e->cost = (e->cost + h[i]) - h[j];
        matrix_set_key_at(parents, i, j, id_key(kNoVertex));
        set_cell_distance(distances, i, j, kInfinity);
    });
    const bool ok = johnson_all_pairs(graph, q, q >= length_before, h.get(), distances, parents);
    for_each_edge_except(graph, q, [&](uint32_t i, uint32_t j, edge_t e) {
        if (j != i) e->cost = (e->cost + h[j]) - h[i];
    });
    remove_auxiliary_vertex(graph, q);
    return ok ? 0 : -1;
}

}  // extern "C"
