// Spanning trees and flows: Prim's and Kruskal's minimum spanning trees, and maximum flows by
// Ford-Fulkerson (depth-first augmenting paths) and Edmonds-Karp (breadth-first ones).
//
// Edge costs are weights for the trees and capacities for the flows. A flow table is a square
// matrix of pointers to caller-owned doubles; cell (u, v) ends holding the net flow from u to
// v and the table stays antisymmetric. The capacity of a pair is the cost of its edge, or 0
// without one, so a reverse pair with no edge can still carry back flow pushed the other way.
//
// Prim's forest is handed back as pairs in a list or as a caller's array of parents, by one
// search with a sink for the result (PrimPairs, PrimParents).
//
// Ford-Fulkerson's path search keeps a vertex's mark when it backtracks: a vertex from which
// the destination could not be reached is not tried again within one search. Exploring
// candidates in increasing identifier order, it finds the same first path as a search that
// clears its marks and enumerates simple paths, in time linear in the pairs it examines.
#include <algorithm>

#include "graph_algorithms.h"
#include "internal/check.h"
#include "internal/graph_heap.h"
#include "internal/graph_lists.h"
#include "internal/graph_results.h"
#include "internal/graph_walk.h"
#include "internal/memory.h"
#include "pair.h"

namespace {
constexpr const char kModule[] = "src/graph";
}

using namespace vardelo::detail;

namespace {

// ----- Kruskal ----------------------------------------------------------------------------

// A candidate edge: its cost and its two ends as its record names them, read once when it is
// collected (nothing changes them before they are used), so the joins read no record.
struct Candidate {
    double cost;
    uint32_t from, to;
};

// Candidates by increasing cost; equal costs keep their collection order.
void stable_sort_by_cost(Candidate *items, Candidate *buffer, uint32_t count) {
    for (uint32_t width = 1; width < count; width *= 2) {
        for (uint32_t lo = 0; lo < count; lo += 2 * width) {
            const uint32_t mid = lo + width < count ? lo + width : count;
            const uint32_t hi = lo + 2 * width < count ? lo + 2 * width : count;
            uint32_t a = lo, b = mid, out = lo;
            while (a < mid && b < hi)
                buffer[out++] = items[b].cost < items[a].cost ? items[b++] : items[a++];
            while (a < mid) buffer[out++] = items[a++];
            while (b < hi) buffer[out++] = items[b++];
        }
        for (uint32_t k = 0; k < count; ++k) items[k] = buffer[k];
    }
}

// Collects the edges from a lower to a higher identifier whose cost is below infinity, vertex
// by vertex and in the representation's order (from the checked view where the call has
// one). *own tells whether every candidate is known to be the edge stored under
// its two ends, so that looking that pair up would give the candidate back. Null on an
// allocation failure.
Candidate *collect_candidates(graph_t graph, uint32_t *count, bool *own) {
    uint32_t capacity = 16, size = 0;
    Candidate *items = new_array<Candidate>(capacity);
    if (items == nullptr) return nullptr;
    const uint32_t n = table_length(graph);
    ArcView view;
    const bool viewed = pick_arc_source(graph, view, Copy::kNo) == ArcSource::kView;
    bool rewritten = !viewed;  // a caller's store may file an edge anywhere
    for (uint32_t i = 0; i + 1 < n; ++i) {
        if (vertex_at(graph, i) == nullptr) continue;
        auto take = [&](edge_t e, uint32_t far) {
            if (far <= i || !(e->cost < kInfinity)) return true;
            rewritten = rewritten || e->vertex1->identifier != i;
            if (size == capacity) {
                Candidate *more = resize_array(items, static_cast<int64_t>(capacity) * 2);
                if (more == nullptr) return false;
                items = more;
                capacity *= 2;
            }
            items[size++] = Candidate{e->cost, e->vertex1->identifier, far};
            return true;
        };
        const bool grown =
            viewed ? each_view_edge(view, i, take)
                   : each_edge(graph, i, [&](edge_t e) { return take(e, e->vertex2->identifier); });
        if (!grown) {
            _delete(items);
            return nullptr;
        }
    }
    *count = size;
    *own = !rewritten;
    return items;
}

// Union-find over identifiers; each root knows the slot of the component list it stands for.
class Components {
public:
    explicit Components(uint32_t n) : parent_(n), slot_(n) {
        if (!ready()) return;
        for (uint32_t i = 0; i < n; ++i) parent_[i] = slot_[i] = i;
    }
    bool ready() const { return parent_ && slot_; }
    uint32_t find(uint32_t x) {
        while (parent_[x] != x) {
            parent_[x] = parent_[parent_[x]];
            x = parent_[x];
        }
        return x;
    }
    uint32_t slot(uint32_t root) const { return slot_[root]; }
    // Joins two roots; the joined component keeps the slot `slot`.
    void join(uint32_t a, uint32_t b, uint32_t slot) {
        parent_[a] = b;
        slot_[b] = slot;
    }

private:
    ScratchArray<uint32_t> parent_;
    ScratchArray<uint32_t> slot_;
};

// ----- flows ------------------------------------------------------------------------------

// Capacities, flows and residual capacities of one network. With a log stream attached every
// access goes through the graph's and the matrix's public accessors and writes their trace
// lines; without one the same cells are read directly.
class FlowNetwork {
public:
    // Without a log stream the flows are also kept in a local table (when it can be had), so
    // the searches read them without going through the caller's pointers. The local table is
    // kept only when every flow double belongs to one cell alone (see private_cells). The flow
    // matrix covers the graph and every cell of it holds a double (the checks refuse others).
    // With `read_arcs`, a search that reads each vertex's arcs gets them from a checked view
    // where one can be had (see arcs()).
    FlowNetwork(graph_t graph, matrix_t flow, bool read_arcs)
        : graph_(graph), flow_(flow), n_(table_length(graph)), traced_(logging()) {
        if (traced_ || n_ == 0) return;
        // An edge's own cost and far end stand for its pair only where the view's checks pass
        // (each stored edge's records name the slots it is stored under); elsewhere the
        // searches ask the store by pair, as the traced way does. The matrix store is copied
        // into a view: one enumeration, against the searches' many.
        const int32_t code = vardelo_errno;
        checked_ = read_arcs && pick_arc_source(graph, view_, Copy::kYes) == ArcSource::kView;
        vardelo_errno = code;  // a copy that could not be had is no failure
        local_ = private_cells() ? new_array<double>(static_cast<int64_t>(n_) * n_) : nullptr;
        // A local table too large to have is no failure: the cells are then read directly.
        vardelo_errno = code;
    }
    ~FlowNetwork() {
        if (local_ != nullptr) _delete(local_);
    }
    FlowNetwork(const FlowNetwork &) = delete;
    FlowNetwork &operator=(const FlowNetwork &) = delete;

    void clear() {
        const int32_t side = flow_->columns;
        for (int32_t i = 0; i < side; ++i)
            for (int32_t j = 0; j < side; ++j)
                if (double *p = cell(static_cast<uint32_t>(i), static_cast<uint32_t>(j))) *p = 0;
        if (local_ != nullptr)
            for (uint64_t c = 0; c < static_cast<uint64_t>(n_) * n_; ++c) local_[c] = 0;
    }
    double capacity(uint32_t u, uint32_t v) const {
        if (traced_) {
            if (graph_is_edge(graph_, u, v) != 1) return 0;
            return edge_get_cost(graph_get_edge(graph_, u, v));
        }
        edge_t e = graph_->implementation->get_edge(graph_->graph, u, v);
        return e != nullptr ? e->cost : 0;
    }
    double flow(uint32_t u, uint32_t v) const {
        if (local_ != nullptr) return local_[static_cast<uint64_t>(u) * n_ + v];
        const double *p = cell(u, v);
        return p != nullptr ? *p : 0;
    }
    double residual(uint32_t u, uint32_t v) const { return capacity(u, v) - flow(u, v); }
    // Residual capacity of an edge already in hand.
    double residual(edge_t e, uint32_t u, uint32_t v) const {
        return traced_ ? residual(u, v) : e->cost - flow(u, v);
    }
    void push(uint32_t u, uint32_t v, double amount) {
        if (double *p = cell(u, v)) {
            *p += amount;
            if (local_ != nullptr) local_[static_cast<uint64_t>(u) * n_ + v] = *p;
        }
        if (double *p = cell(v, u)) {
            *p -= amount;
            if (local_ != nullptr) local_[static_cast<uint64_t>(v) * n_ + u] = *p;
        }
    }
    double bottleneck(const uint32_t *path, uint32_t length) const {
        double least = residual(path[0], path[1]);
        for (uint32_t k = 2; k < length; ++k) {
            const double r = residual(path[k - 1], path[k]);
            if (r < least) least = r;
        }
        return least;
    }
    void push_along(const uint32_t *path, uint32_t length, double amount) {
        for (uint32_t k = 1; k < length; ++k) push(path[k - 1], path[k], amount);
    }
    bool traced() const { return traced_; }
    // True when the searches may take the edges leaving a vertex, with their costs and far
    // ends, for the pairs the store holds them under.
    bool checked() const { return checked_; }
    // The checked view, when checked().
    const ArcView &arcs() const { return view_; }

private:
    // True when no two cells of the n x n square share (or overlap) a double and none points
    // into the matrix's own cell array, so a copy of the flows cannot fall out of step with
    // the doubles. Null cells are allowed: both ways read them as 0 and never write them.
    bool private_cells() const {
        ScratchArray<uintptr_t> cells(static_cast<int64_t>(n_) * n_);
        if (!cells) return false;
        int64_t count = 0;
        for (uint32_t u = 0; u < n_; ++u)
            for (uint32_t v = 0; v < n_; ++v)
                if (double *p = cell(u, v)) cells[count++] = reinterpret_cast<uintptr_t>(p);
        std::sort(cells.get(), cells.get() + count);
        const auto lo = reinterpret_cast<uintptr_t>(flow_->data);
        const uintptr_t hi = lo + static_cast<uintptr_t>(flow_->rows) *
                                      static_cast<uintptr_t>(flow_->columns) * sizeof(void *);
        for (int64_t c = 0; c < count; ++c) {
            const uintptr_t p = cells[c];
            if (c + 1 < count && cells[c + 1] - p < sizeof(double)) return false;
            if (p + sizeof(double) > lo && p < hi) return false;
        }
        return true;
    }
    double *cell(uint32_t u, uint32_t v) const {
        if (traced_) return static_cast<double *>(matrix_get_key_at(flow_, u, v));
        if (u >= static_cast<uint32_t>(flow_->rows) || v >= static_cast<uint32_t>(flow_->columns))
            return nullptr;
        return static_cast<double *>(flow_->data[static_cast<int64_t>(u) * flow_->columns + v]);
    }

    graph_t graph_;
    matrix_t flow_;
    uint32_t n_;
    bool traced_;
    bool checked_ = false;
    ArcView view_;
    double *local_ = nullptr;
};

inline bool visited(graph_t graph, uint32_t id) {
    vertex_t v = vertex_at(graph, id);
    return v == nullptr || v->visited;  // a removed vertex is never entered
}
inline void mark(graph_t graph, uint32_t id) {
    vertex_at(graph, id)->visited = 1;
}

// For every vertex, the vertices it has received flow from, in increasing identifier order:
// the pairs along which it may send flow back although it has no edge of its own to them
// (their residual capacity is the flow pushed the other way). One pool of linked entries; a
// pair is recorded once, when flow is first pushed along it. For a traced search, it also
// notes which far ends a vertex's enumeration offered, so that a pair with an edge is not
// examined a second time as a way back (which would write its trace lines twice).
class WaysBack {
public:
    explicit WaysBack(uint32_t n) : n_(n), first_(n == 0 ? 1 : n), offered_by_(n == 0 ? 1 : n) {
        if (!first_ || !offered_by_) return;
        for (uint32_t v = 0; v < n; ++v) first_[v] = offered_by_[v] = kNoVertex;
        capacity_ = n == 0 ? 1 : n;
        entries_ = new_array<Entry>(capacity_);
    }
    ~WaysBack() {
        if (entries_ != nullptr) _delete(entries_);
    }
    WaysBack(const WaysBack &) = delete;
    WaysBack &operator=(const WaysBack &) = delete;

    bool ready() const { return entries_ != nullptr; }
    // Records that flow is about to go along every consecutive pair (a, b) of `path`: b may
    // then send it back to a. False, with nothing recorded, when the pool could not grow.
    bool record(const uint32_t *path, uint32_t length) {
        if (!reserve(length)) return false;
        for (uint32_t k = 1; k < length; ++k) insert(path[k], path[k - 1]);
        return true;
    }
    // Notes that the enumeration of u's neighbours offered v.
    void offered(uint32_t u, uint32_t v) {
        if (v < n_) offered_by_[v] = u;
    }
    // Calls `visit(v)` for every vertex v that u has received flow from, in increasing order,
    // until it returns false; right after a traced enumeration of u's neighbours, only for
    // those it did not offer.
    template <typename Visit>
    void each(uint32_t u, bool traced, Visit visit) const {
        for (uint32_t e = first_[u]; e != kNoVertex; e = entries_[e].next) {
            const uint32_t v = entries_[e].vertex;
            if ((!traced || offered_by_[v] != u) && !visit(v)) return;
        }
    }

private:
    struct Entry {
        uint32_t vertex, next;
    };

    bool reserve(uint32_t more) {
        const uint64_t needed = static_cast<uint64_t>(size_) + more;
        if (needed <= capacity_) return true;
        const uint64_t wanted = std::max<uint64_t>(static_cast<uint64_t>(capacity_) * 2, needed);
        if (wanted >= kNoVertex) return false;
        Entry *grown = resize_array(entries_, static_cast<int64_t>(wanted));
        if (grown == nullptr) return false;
        entries_ = grown;
        capacity_ = static_cast<uint32_t>(wanted);
        return true;
    }
    // Adds `from` to the entries of `to`, keeping them sorted and without repeats.
    void insert(uint32_t to, uint32_t from) {
        uint32_t *link = &first_[to];
        while (*link != kNoVertex && entries_[*link].vertex < from) link = &entries_[*link].next;
        if (*link != kNoVertex && entries_[*link].vertex == from) return;
        entries_[size_] = Entry{from, *link};
        *link = size_++;
    }

    uint32_t n_;
    ScratchArray<uint32_t> first_;
    ScratchArray<uint32_t> offered_by_;
    Entry *entries_ = nullptr;
    uint32_t size_ = 0;
    uint32_t capacity_ = 0;
};

// The depth-first augmenting-path search. `path` receives the vertices from the source to the
// destination; `next` holds, per vertex on the path, the next candidate to try. Every pair is
// a candidate, so it needs no ways back. Returns the path's length: 0 when the destination is
// not reached, 1 when it is the source itself.
uint32_t find_path_depth_first(graph_t graph, const FlowNetwork &network, uint32_t source,
                               uint32_t destination, uint32_t *path, uint32_t *next, WaysBack *) {
    const uint32_t n = table_length(graph);
    uint32_t depth = 0;
    mark(graph, source);
    path[depth] = source;
    next[depth++] = 0;
    if (source == destination) return 1;
    while (depth > 0) {
        const uint32_t u = path[depth - 1];
        uint32_t &candidate = next[depth - 1];
        while (candidate < n &&
               (visited(graph, candidate) || !(network.residual(u, candidate) > 0)))
            ++candidate;
        if (candidate == n) {
            --depth;  // u cannot reach the destination; its mark stays
            continue;
        }
        const uint32_t v = candidate++;
        mark(graph, v);
        path[depth] = v;
        next[depth++] = 0;
        if (v == destination) return depth;
    }
    return 0;
}

// The breadth-first search of Edmonds-Karp over the residual network: from each vertex u it
// follows the pairs that have an edge (u's neighbours in the store's order), then the ways
// back to the vertices u has received flow from that are not among them (in increasing
// identifier order). Writes the path from the source to the destination into `path` and
// returns its length (1 when the destination was not reached: the path then holds the
// destination alone).
uint32_t find_path_breadth_first(graph_t graph, const FlowNetwork &network, uint32_t source,
                                 uint32_t destination, uint32_t *path, uint32_t *queue,
                                 WaysBack *back) {
    const uint32_t n = table_length(graph);
    uint32_t head = 0, tail = 0;
    vertex_at(graph, source)->visited = 1;
    vertex_at(graph, source)->parent_identifier = kNoVertex;
    queue[tail++] = source;
    // Once the destination is reached its path is fixed, and after a successful search the
    // marks are reset: the rest of the walk matters only for the trace lines it writes, so
    // without a log stream it stops there. A search that fails runs to the end either way.
    bool reached = false;
    while (head < tail && !reached) {
        const uint32_t u = queue[head++];
        auto consider = [&](vertex_t v, double residual) {
            if (!(residual > 0) || v->visited) return;
            v->visited = 1;
            v->parent_identifier = u;
            queue[tail++] = v->identifier;
            reached = v->identifier == destination && !network.traced();
        };
        if (!network.checked()) {
            Neighbours neighbours(graph, u);
            for (vertex_t v = neighbours.next(); v != nullptr && !reached; v = neighbours.next()) {
                back->offered(u, v->identifier);
                consider(v, network.residual(u, v->identifier));
            }
        } else {
            uint32_t count = 0;
            const uint32_t *ends = network.arcs().ends(u, &count);
            const edge_t *edges = network.arcs().edges(u, &count);
            for (uint32_t a = 0; a < count && !reached; ++a)
                consider(vertex_at(graph, ends[a]), network.residual(edges[a], u, ends[a]));
        }
        if (reached) break;
        // Untraced, a way back that has an edge too is examined again, which changes nothing
        // (its far end was taken then, or is still out of reach), and a far end already taken
        // is passed over before its residual capacity is read.
        back->each(u, network.traced(), [&](uint32_t v) {
            vertex_t w = vertex_at(graph, v);
            if (w != nullptr && (network.traced() || !w->visited))
                consider(w, network.residual(u, v));
            return !reached;
        });
    }
    // Parents lead back from the destination to the source; n steps at most.
    uint32_t length = 0;
    for (uint32_t v = destination; v != kNoVertex && length < n; ++length) {
        path[length] = v;
        v = vertex_at(graph, v)->parent_identifier;
    }
    for (uint32_t a = 0, b = length - 1; a < b; ++a, --b) {
        const uint32_t t = path[a];
        path[a] = path[b];
        path[b] = t;
    }
    return length;
}

// Both flow algorithms: the same entry line, checks and augmenting loop, with their own path
// search. A search writes the path into `path` (using `scratch` as it likes, and the ways back
// when it takes them) and returns its length; 0 means the destination was not reached and no
// mark may be left behind.
using PathSearch = uint32_t (*)(graph_t, const FlowNetwork &, uint32_t, uint32_t, uint32_t *,
                                uint32_t *, WaysBack *);

double max_flow_by_augmenting_paths(graph_t graph, uint32_t source, uint32_t destination,
                                    matrix_t max_flow, PathSearch search, bool takes_ways_back,
                                    VD_CALLER) {
    VD_TRACE("[graph ford fulkerson] graph %u, source %u, destination %u, flow matrix %p\n",
             static_cast<unsigned>(reinterpret_cast<uintptr_t>(graph)), source, destination,
             static_cast<void *>(max_flow));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, 0.0);
    VD_REFUSE_IF_SAYING(vertex_at(graph, source) == nullptr, INVALID_INPUT, 0.0,
                        "source %u is not a vertex of the graph (%u slots)", source,
                        table_length(graph));
    VD_REFUSE_IF_SAYING(vertex_at(graph, destination) == nullptr, INVALID_INPUT, 0.0,
                        "destination %u is not a vertex of the graph (%u slots)", destination,
                        table_length(graph));
    VD_REFUSE_IF(max_flow == nullptr, NULL_POINTER, 0.0);
    VD_REFUSE_IF(max_flow->rows != max_flow->columns, INVALID_INPUT, 0.0);
    VD_REFUSE_IF_SAYING(!matrix_covers(max_flow, table_length(graph)), INVALID_INPUT, 0.0,
                        "max_flow is %d x %d, the graph has %u slots", max_flow->rows,
                        max_flow->columns, table_length(graph));
    VD_REFUSE_IF_SAYING(has_empty_cell(max_flow, table_length(graph)), INVALID_INPUT, 0.0,
                        "a cell of max_flow holds no double");
    const uint32_t n = table_length(graph);
    ScratchArray<uint32_t> path(n);
    ScratchArray<uint32_t> scratch(n);
    WaysBack ways_back(takes_ways_back ? n : 0);
    if (!path || !scratch || !ways_back.ready()) return 0.0;
    FlowNetwork network(graph, max_flow, takes_ways_back);
    network.clear();
    double total = 0.0;
    for (;;) {
        reset_marks(graph);
        const uint32_t length =
            search(graph, network, source, destination, path.get(), scratch.get(), &ways_back);
        if (length == 0) reset_marks(graph);
        if (length < 2) break;
        const double amount = network.bottleneck(path.get(), length);
        if (!(amount > 0)) break;
        if (takes_ways_back && !ways_back.record(path.get(), length)) {
            // No room to remember where the flow goes: no flow rather than a short one.
            reset_marks(graph);
            network.clear();
            return 0.0;
        }
        network.push_along(path.get(), length, amount);
        reset_marks(graph);
        total += amount;
    }
    return total;
}

// Where Prim's body puts the spanning forest once it is complete: as one new pair (vertex,
// parent) per present vertex in a list staged first (PrimPairs), or as parents written into the
// caller's array (PrimParents). stage() runs before the search, and a sink that fails
// afterwards has handed nothing over.
class PrimPairs {
public:
    explicit PrimPairs(linked_list_t out) : out_(out) {}
    bool stage() { return (tree_ = linked_list_new()) != nullptr; }
    bool hand_over(graph_t graph, const IndexedMinHeap &frontier) {
        for (uint32_t b = 0; b < table_length(graph); ++b) {
            if (vertex_at(graph, b) == nullptr) continue;
            pair_t pair = pair_new(id_key(b), id_key(frontier.parent(b)));
            if (pair == nullptr || !push_back(tree_, pair)) {
                if (pair != nullptr) pair_delete(pair);
                delete_list_of_pairs(tree_);
                return false;
            }
        }
        move_nodes(out_, tree_);
        return true;
    }

private:
    linked_list_t out_;
    linked_list_t tree_ = nullptr;
};

class PrimParents {
public:
    PrimParents(uint32_t *parent, size_t length) : parent_(parent), length_(length) {}
    bool stage() { return true; }
    bool hand_over(graph_t graph, const IndexedMinHeap &frontier) {
        const uint32_t n = table_length(graph);
        for (uint32_t b = 0; b < n; ++b)
            parent_[b] = vertex_at(graph, b) == nullptr ? kNoVertex : frontier.parent(b);
        std::fill(parent_ + n, parent_ + length_, kNoVertex);
        return true;
    }

private:
    uint32_t *parent_;
    size_t length_;
};

// Prim's search from `start` (a present vertex), handed to `sink`; the total, or -1.0 when an
// allocation failed.
template <typename Sink>
double prim_forest(graph_t graph, uint32_t start, Sink &sink) {
    const uint32_t n = table_length(graph);
    // Each vertex's key and parent live in the frontier's records. Vertices leave it by
    // increasing key, ties by identifier; when it is empty, the least vertex never reached
    // comes next (a vertex never reached keeps the key infinity, which ties all of them).
    // Without a log the library's lists are read in place: the same edges in the same order.
    // The source is chosen first, so that its checks have passed over the vertex records
    // before the frontier's records are laid out for the search.
    const RelaxedEdges edges_of(graph);
    IndexedMinHeap frontier(n, kInfinity);
    if (!frontier.ready() || !sink.stage()) return -1.0;
    frontier.lower(start, 0, kNoVertex);
    uint32_t unreached = 0;
    for (;;) {
        const uint32_t u = !frontier.empty() ? frontier.pop_min() : frontier.next_unset(&unreached);
        if (u == kNoVertex) break;
        if (!frontier.empty()) edges_of.prefetch(frontier.peek());
        auto relax = [&](edge_t e, uint32_t v) {
            if (!frontier.taken(v) && e->cost < frontier.priority(v)) frontier.lower(v, e->cost, u);
            return v != n - 1;  // the last identifier ends the enumeration
        };
        edges_of.each(u, relax);
    }
    double total = 0.0;
    for (uint32_t b = 0; b < n; ++b)
        if (vertex_at(graph, b) != nullptr) total += frontier.priority(b);
    return sink.hand_over(graph, frontier) ? total : -1.0;
}

}  // namespace

extern "C" {

VARDELO_API double graph_prim(graph_t graph, uint32_t start_vertex_identifier,
                              linked_list_t minimum_spanning_tree) {
    VD_TRACE("[graph prim] graph %p, start vertex %u, minimum spanning tree %p\n",
             static_cast<void *>(graph), start_vertex_identifier,
             static_cast<void *>(minimum_spanning_tree));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1.0);
    VD_REFUSE_IF(minimum_spanning_tree == nullptr, INVALID_INPUT, -1.0);
    VD_REFUSE_IF_SAYING(vertex_at(graph, start_vertex_identifier) == nullptr, INVALID_INPUT, -1.0,
                        "start_vertex_identifier %u is not a vertex of the graph (%u slots)",
                        start_vertex_identifier, table_length(graph));
    PrimPairs sink(minimum_spanning_tree);
    return prim_forest(graph, start_vertex_identifier, sink);
}

VARDELO_API double graph_prim_parents(graph_t graph, uint32_t start_vertex_identifier,
                                      uint32_t *parent, size_t length) {
    VD_TRACE("[graph prim parents] graph %p, start vertex %u, parent %p, length %zu\n",
             static_cast<void *>(graph), start_vertex_identifier, static_cast<void *>(parent),
             length);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1.0);
    VD_REFUSE_IF(parent == nullptr, NULL_POINTER, -1.0);
    VD_REFUSE_IF_SAYING(length < table_length(graph), INVALID_INPUT, -1.0,
                        "parent holds %zu entries, the graph has %u slots", length,
                        table_length(graph));
    VD_REFUSE_IF_SAYING(vertex_at(graph, start_vertex_identifier) == nullptr, INVALID_INPUT, -1.0,
                        "start_vertex_identifier %u is not a vertex of the graph (%u slots)",
                        start_vertex_identifier, table_length(graph));
    PrimParents sink(parent, length);
    return prim_forest(graph, start_vertex_identifier, sink);
}

VARDELO_API double graph_kruskal(graph_t graph, uint32_t start_vertex_identifier,
                                 linked_list_t *minimum_spanning_tree) {
    VD_TRACE("[graph kruskal] graph %p, start vertex %u, minimum spanning tree %p\n",
             static_cast<void *>(graph), start_vertex_identifier,
             static_cast<void *>(minimum_spanning_tree));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1.0);
    VD_REFUSE_IF(minimum_spanning_tree == nullptr, NULL_POINTER, -1.0);
    VD_REFUSE_IF_SAYING(vertex_at(graph, start_vertex_identifier) == nullptr, INVALID_INPUT, -1.0,
                        "start_vertex_identifier %u is not a vertex of the graph (%u slots)", start_vertex_identifier,
                        table_length(graph));
    const uint32_t n = table_length(graph);
    // Each slot's component list is kept as a chain of identifiers (head, tail, next); the
    // one list the caller gets is made at the end, in the order the chains give.
    Components components(n);
    ScratchArray<uint32_t> head(n), tail(n), next(n);
    if (!components.ready() || !head || !tail || !next) return -1.0;
    for (uint32_t k = 0; k < n; ++k) {
        head[k] = tail[k] = k;
        next[k] = kNoVertex;
    }
    uint32_t count = 0;
    bool own = false;
    Candidate *candidates = collect_candidates(graph, &count, &own);
    ScratchArray<Candidate> buffer(count == 0 ? 1 : count);
    if (candidates == nullptr || !buffer) {
        if (candidates != nullptr) _delete(candidates);
        return -1.0;
    }
    stable_sort_by_cost(candidates, buffer.get(), count);

    double total = 0.0;
    for (uint32_t c = 0; c < count; ++c) {
        const uint32_t k1 = candidates[c].from;
        const uint32_t k2 = candidates[c].to;
        const uint32_t r1 = components.find(k1), r2 = components.find(k2);
        if (r1 == r2) continue;  // both ends in one tree: the edge would close a cycle
        const uint32_t a = components.slot(r1), b = components.slot(r2);
        // The cost of the edge of (k1, k2): the candidate's own when it is known to be that
        // edge and no log would show the lookup.
        total += own ? candidates[c].cost : edge_get_cost(graph_get_edge(graph, k1, k2));
        next[tail[b]] = head[a];  // A's members after B's last
        tail[b] = tail[a];
        components.join(r1, r2, b);
    }
    _delete(candidates);

    // The start vertex's tree is the result; the other component lists are dropped.
    const uint32_t kept = components.slot(components.find(start_vertex_identifier));
    linked_list_t result = linked_list_new();
    if (result == nullptr) return -1.0;
    for (uint32_t id = head[kept]; id != kNoVertex; id = next[id]) {
        if (!push_back(result, id_key(id))) {
            linked_list_delete(result);
            return -1.0;
        }
    }
    *minimum_spanning_tree = result;
    return total;
}

VARDELO_API double graph_ford_fulkerson(graph_t graph, uint32_t source, uint32_t destination,
                                        matrix_t max_flow) {
    return max_flow_by_augmenting_paths(graph, source, destination, max_flow, find_path_depth_first,
                                        false);
}

VARDELO_API double graph_edmonds_karp(graph_t graph, uint32_t source, uint32_t destination,
                                      matrix_t max_flow) {
    return max_flow_by_augmenting_paths(graph, source, destination, max_flow,
                                        find_path_breadth_first, true);
}

}  // extern "C"
