// vardelo maximum flow: push-relabel with highest-label selection, global relabelling and the
// gap rule, over a residual network of its own.
//
// The network is copied once per call, one pass in the store's order, from one of two sources
// of the same edges: the checked arc view (internal/graph_view.h) where the call has one, else
// the table's enumeration (always while a log is attached, so the store's trace lines are
// those of that enumeration). Edge k (u -> v, u != v) keeps its head and, side by side, its
// capacity and flow (4 + 16 bytes); the edges leaving u are contiguous (the order of the
// enumeration), and an index of 8 bytes per edge (edge, tail) lists the edges entering each
// vertex. No twin arcs: the residual of u -> v along edge k is capacity - flow, that of v -> u
// along it is its flow, as LEMON's Preflow keeps them. The store is never written. Labels are
// distances to the target in the residual network (exact after each global relabelling, a
// lower bound in between); label n means "cannot reach the target". Invariants of the loop:
// every vertex other than the two terminals with excess and a label below n sits in the
// active bucket of its label; every vertex with a label below n sits in the all-bucket of its
// label, so that a level left empty by a relabel (a gap) is seen at once and everything above
// it is lifted to n.
//
// Phase 1 pushes from the source to the sink: the sink's excess is then the flow's value. Only
// a caller who asks for the edges' flows needs phase 2, the same loop run towards the source,
// which returns the excess that cannot reach the sink and leaves a flow.
#include "graph_algorithms.h"

#include <cfloat>

#include "internal/check.h"
#include "internal/graph_walk.h"
#include "internal/memory.h"

namespace {

constexpr const char kModule[] = "src/graph";
constexpr uint32_t kNone = UINT32_MAX;
// Global relabelling runs once the relabels since the last one have cost more than
// (kRelabelAlpha * n + arcs) / kRelabelFrequency, counting kRelabelCost plus one per arc
// scanned for each relabel (Boost's and HIPR's counter).
constexpr uint64_t kRelabelAlpha = 6;
constexpr uint64_t kRelabelCost = 12;
constexpr double kRelabelFrequency = 4.0;

using vardelo::detail::ArcSource;
using vardelo::detail::ArcView;
using vardelo::detail::Copy;
using vardelo::detail::ScratchArray;

uint32_t table_length(graph_t graph) {
    return static_cast<uint32_t>(graph->vertices->size);
}

// An edge of the network: its capacity and the flow it carries, side by side, so that a push
// or a residual test reads one cache line.
struct Arc {
    double capacity;
    double flow;
};

// A capacity the flow can take: not negative, not NaN, finite.
bool valid_capacity(double c) {
    return (c >= 0.0) & (c <= DBL_MAX);
}

// An edge entering a vertex: the edge and its tail.
// The edge's index keeps a flag in its top bit (indices stay below 2^31): the edge had no
// capacity when the network was laid out. Phase 1's first search reads it instead of the edge.
struct InArc {
    static constexpr uint32_t kNoCapacity = UINT32_C(1) << 31;
    uint32_t flagged;
    uint32_t tail;

    uint32_t edge() const { return flagged & ~kNoCapacity; }
    bool had_capacity() const { return (flagged & kNoCapacity) == 0; }
};

// The edges as the network keeps them, grouped by tail: edges first_out[u] to
// first_out[u + 1] - 1 leave u, in the order they were read.
class EdgeArrays {
public:
    ~EdgeArrays() {
        for (void *p :
             {static_cast<void *>(first_out), static_cast<void *>(in_degree),
              static_cast<void *>(head), static_cast<void *>(arc), static_cast<void *>(edge)})
            if (p != nullptr) _delete(p);
    }
    EdgeArrays() = default;
    EdgeArrays(const EdgeArrays &) = delete;
    EdgeArrays &operator=(const EdgeArrays &) = delete;

    // Room for the rows of n vertices, no edge entering any yet; false when it cannot be had.
    bool rows(uint32_t n) {
        first_out = vardelo::detail::new_array<uint32_t>(int64_t{n} + 1);
        in_degree = vardelo::detail::new_array<uint32_t>(int64_t{n} + 1);
        if (in_degree == nullptr) return false;
        clear_in_degrees(n);
        return first_out != nullptr;
    }
    void clear_in_degrees(uint32_t n) {
        for (uint32_t v = 0; v <= n; ++v) in_degree[v] = 0;
    }
    // Appends edge e -> v of capacity c, no flow yet (room reserved).
    void append(uint32_t v, double c) {
        head[count] = v;
        arc[count] = Arc{c, 0.0};
        ++in_degree[v + 1];
        ++count;
    }
    // Room for `wanted` edges; false when it cannot be had.
    bool reserve(uint64_t wanted, bool keep_edges) {
        if (wanted <= room) return true;
        if (wanted > (UINT32_MAX - 1) / 2) return false;
        if (!grow(head, wanted) || !grow(arc, wanted)) return false;
        if (keep_edges && !grow(edge, wanted)) return false;
        room = wanted;
        return true;
    }

    uint32_t *first_out = nullptr;
    uint32_t *in_degree = nullptr;  // in_degree[v + 1] edges enter v; the network's first_in
    uint32_t *head = nullptr;
    Arc *arc = nullptr;
    edge_t *edge = nullptr;  // only when the flows are visited
    uint64_t count = 0;
    uint64_t room = 0;

private:
    template <typename T>
    static bool grow(T *&array, uint64_t wanted) {
        T *grown = vardelo::detail::resize_array<T>(array, static_cast<int64_t>(wanted));
        if (grown == nullptr) return false;
        array = grown;
        return true;
    }
};

class PushRelabel {
public:
    // The per-vertex lists live in one block of 32-bit words and one of excesses, the edges
    // entering each vertex in one more: three allocations whatever the size.
    PushRelabel(uint32_t n, const EdgeArrays &edges)
        : n_(n),
          m_(static_cast<uint32_t>(edges.count)),
          first_out_(edges.first_out),
          head_(edges.head),
          arc_(edges.arc),
          first_in_(edges.in_degree),
          words_(int64_t{kLists} * n),
          excess_(n),
          in_(m_ == 0 ? 1 : m_) {
        uint32_t *at = words_.get();
        for (uint32_t **list :
             {&current_, &label_, &next_active_, &next_, &previous_, &active_, &all_, &queue_}) {
            *list = at;
            at += n;
        }
    }

    bool ready() const { return words_ && excess_ && in_; }

    // The index of the edges entering each vertex (each vertex's in increasing edge order),
    // from the in-degrees counted as the edges were read.
    void lay_out() {
        for (uint32_t u = 0; u < n_; ++u) {
            first_in_[u + 1] += first_in_[u];
            current_[u] = first_in_[u];
        }
        // The entries are written in scattered places: the one an edge further on will fill
        // is asked for now.
        constexpr uint32_t kAhead = vardelo::detail::tuning::kRecordsAhead;
        for (uint32_t u = 0; u < n_; ++u)
            for (uint32_t e = first_out_[u]; e < first_out_[u + 1]; ++e) {
                if (e + kAhead < m_) __builtin_prefetch(in_.get() + current_[head_[e + kAhead]], 1);
                in_[current_[head_[e]]++] =
                    InArc{arc_[e].capacity > 0.0 ? e : e | InArc::kNoCapacity, u};
            }
    }

    double flow(uint32_t e) const { return arc_[e].flow; }

    // Phase 1: saturates the source's edges and pushes towards the sink. The flow's value, or
    // infinity when the source's capacities do not add up to a finite excess.
    double run_to_sink(uint32_t source, uint32_t sink) {
        for (uint32_t u = 0; u < n_; ++u) excess_[u] = 0.0;
        double total = 0.0;
        for (uint32_t e = first_out_[source]; e < first_out_[source + 1]; ++e) {
            const double c = arc_[e].capacity;
            if (c <= 0.0) continue;
            arc_[e].flow = c;
            excess_[head_[e]] += c;
            total += c;
        }
        if (total - total != 0.0) return total;
        run(sink, source, true);
        return excess_[sink];
    }
    // Phase 2: returns to the source the excess left where the sink cannot be reached, in
    // the network whose capacities are phase 1's flows (excess only ever needs to go back the
    // way it came, and so the search stays within the edges that carry flow).
    void run_to_source(uint32_t source, uint32_t sink) {
        bool stuck = false;
        for (uint32_t u = 0; u < n_ && !stuck; ++u)
            stuck = excess_[u] > 0.0 && u != source && u != sink;
        if (!stuck) return;
        for (uint32_t e = 0; e < m_; ++e) arc_[e].capacity = arc_[e].flow;
        run(source, sink, false);
    }

private:
    // The per-vertex lists in words_.
    static constexpr uint32_t kLists = 8;

    uint32_t n_;
    uint32_t m_;
    const uint32_t *first_out_;
    const uint32_t *head_;
    Arc *arc_;            // phase 2 overwrites the capacities with phase 1's flows
    uint32_t *first_in_;  // in_[first_in_[u] ...] enter u
    ScratchArray<uint32_t> words_;
    ScratchArray<double> excess_;
    ScratchArray<InArc> in_;
    // Where a discharge resumes: below first_out_[u + 1] - first_out_[u] an edge leaving u (by
    // its rank), from there on one entering it.
    uint32_t *current_ = nullptr;
    uint32_t *label_ = nullptr;
    uint32_t *next_active_ = nullptr;
    uint32_t *next_ = nullptr;  // all-bucket links
    uint32_t *previous_ = nullptr;
    uint32_t *active_ = nullptr;  // head of the active bucket of each label
    uint32_t *all_ = nullptr;     // head of the all-bucket of each label
    uint32_t *queue_ = nullptr;
    uint32_t target_ = 0;
    uint32_t origin_ = 0;
    uint32_t max_active_ = 0;  // no active vertex above this label
    uint32_t max_label_ = 0;   // no vertex below n above this label
    uint64_t work_ = 0;

    void push_active(uint32_t v, uint32_t d) {
        next_active_[v] = active_[d];
        active_[d] = v;
        if (d > max_active_) max_active_ = d;
    }
    void insert(uint32_t v, uint32_t d) {
        next_[v] = all_[d];
        previous_[v] = kNone;
        if (all_[d] != kNone) previous_[all_[d]] = v;
        all_[d] = v;
        if (d > max_label_) max_label_ = d;
    }
    void remove(uint32_t v, uint32_t d) {
        if (previous_[v] != kNone)
            next_[previous_[v]] = next_[v];
        else
            all_[d] = next_[v];
        if (next_[v] != kNone) previous_[next_[v]] = previous_[v];
    }

    double residual(uint32_t e) const { return arc_[e].capacity - arc_[e].flow; }
    // Whether the search may still give v a label.
    bool unreached(uint32_t v) const { return label_[v] == n_ && v != origin_; }
    void reach(uint32_t v, uint32_t d, uint32_t *tail) {
        label_[v] = d;
        queue_[(*tail)++] = v;
        insert(v, d);
        if (excess_[v] > 0.0) push_active(v, d);
    }

    // Exact labels by a breadth-first search from the target over residual arcs taken
    // backwards; the buckets rebuilt from them. `origin_flows` says that only the origin's
    // edges carry flow (before phase 1's first push): a reverse arc along an edge leaving a
    // vertex the search reaches then has none, and those edges are not read.
    void global_relabel(bool origin_flows = false) {
        for (uint32_t u = 0; u < n_; ++u) {
            label_[u] = n_;
            active_[u] = kNone;
            all_[u] = kNone;
        }
        max_active_ = 0;
        max_label_ = 0;
        label_[target_] = 0;
        uint32_t head = 0;
        uint32_t tail = 0;
        queue_[tail++] = target_;
        constexpr uint32_t kAhead = vardelo::detail::tuning::kRecordsAhead;
        while (head < tail) {
            // The entering edges of a vertex further on in the queue are asked for now.
            if (head + kAhead < tail)
                __builtin_prefetch(in_.get() + first_in_[queue_[head + kAhead]]);
            const uint32_t u = queue_[head++];
            const uint32_t d = label_[u] + 1;
            // v -> u along an edge u -> v carrying flow, or an edge v -> u not saturated. The
            // far end's label is looked at first: most far ends have been reached already, and
            // their edges need not be read. With only the origin's edges carrying flow, an edge
            // whose tail the search may reach has none, so it is not saturated when it had
            // capacity at all.
            if (!origin_flows)
                for (uint32_t e = first_out_[u]; e < first_out_[u + 1]; ++e)
                    if (unreached(head_[e]) && arc_[e].flow > 0.0) reach(head_[e], d, &tail);
            for (uint32_t k = first_in_[u]; k < first_in_[u + 1]; ++k) {
                const InArc in = in_[k];
                if (!unreached(in.tail)) continue;
                if (origin_flows ? in.had_capacity() : residual(in.edge()) > 0.0)
                    reach(in.tail, d, &tail);
            }
        }
        for (uint32_t u = 0; u < n_; ++u) current_[u] = 0;
        work_ = 0;
    }

    void run(uint32_t target, uint32_t origin, bool origin_flows) {
        target_ = target;
        origin_ = origin;
        const double threshold = static_cast<double>(kRelabelAlpha * n_ + m_) / kRelabelFrequency;
        global_relabel(origin_flows);
        for (;;) {
            while (max_active_ > 0 && active_[max_active_] == kNone) --max_active_;
            const uint32_t u = active_[max_active_];
            if (u == kNone) break;
            active_[max_active_] = next_active_[u];
            discharge(u);
            if (static_cast<double>(work_) > threshold) global_relabel();
        }
    }

    // Moves `delta` from u to v, activating v.
    void move(uint32_t u, uint32_t v, uint32_t d, double delta) {
        if (excess_[v] == 0.0 && v != target_) push_active(v, d - 1);
        excess_[v] += delta;
        excess_[u] -= delta;
    }

    // Pushes along admissible arcs from rank `k` on; the rank it stopped at (the out-degree
    // plus the in-degree when it went through them all).
    uint32_t push_from(uint32_t u, uint32_t d, uint32_t k) {
        const uint32_t out_begin = first_out_[u];
        const uint32_t out_count = first_out_[u + 1] - out_begin;
        for (; k < out_count; ++k) {
            const uint32_t e = out_begin + k;
            const uint32_t v = head_[e];
            Arc &a = arc_[e];
            const double residual = a.capacity - a.flow;
            if (residual <= 0.0 || label_[v] + 1 != d) continue;
            const double delta = excess_[u] < residual ? excess_[u] : residual;
            a.flow += delta;
            move(u, v, d, delta);
            if (excess_[u] <= 0.0) return k;
        }
        const uint32_t in_begin = first_in_[u] - out_count;
        const uint32_t end = first_in_[u + 1] - in_begin;
        for (; k < end; ++k) {
            const InArc in = in_[in_begin + k];
            Arc &a = arc_[in.edge()];
            if (a.flow <= 0.0 || label_[in.tail] + 1 != d) continue;
            const double delta = excess_[u] < a.flow ? excess_[u] : a.flow;
            a.flow -= delta;
            move(u, in.tail, d, delta);
            if (excess_[u] <= 0.0) return k;
        }
        return k;
    }

    // One more than the lowest label across a residual arc of u (n when none), with the rank
    // of that arc in *rank.
    uint32_t lowest_neighbour(uint32_t u, uint32_t *rank) const {
        uint32_t lowest = n_;
        uint32_t k = 0;
        for (uint32_t e = first_out_[u]; e < first_out_[u + 1]; ++e, ++k)
            if (arc_[e].capacity - arc_[e].flow > 0.0 && label_[head_[e]] + 1 < lowest) {
                lowest = label_[head_[e]] + 1;
                *rank = k;
            }
        for (uint32_t i = first_in_[u]; i < first_in_[u + 1]; ++i, ++k) {
            const InArc in = in_[i];
            if (arc_[in.edge()].flow > 0.0 && label_[in.tail] + 1 < lowest) {
                lowest = label_[in.tail] + 1;
                *rank = k;
            }
        }
        return lowest;
    }

    // Pushes u's excess along admissible arcs, relabelling u when none is left, until the
    // excess is gone or u cannot reach the target.
    void discharge(uint32_t u) {
        uint32_t d = label_[u];
        const uint32_t degree = first_out_[u + 1] - first_out_[u] + first_in_[u + 1] - first_in_[u];
        for (;;) {
            current_[u] = push_from(u, d, current_[u]);
            if (excess_[u] <= 0.0) return;
            work_ += kRelabelCost + degree;
            uint32_t rank = 0;
            const uint32_t lowest = lowest_neighbour(u, &rank);
            remove(u, d);
            if (all_[d] == kNone) {
                lift_above(d);
                label_[u] = n_;
                return;
            }
            if (lowest >= n_) {
                label_[u] = n_;
                return;
            }
            label_[u] = d = lowest;
            current_[u] = rank;
            insert(u, d);
        }
    }

    // The gap rule: level d is empty, so nothing above it can reach the target.
    void lift_above(uint32_t d) {
        for (uint32_t level = d + 1; level <= max_label_; ++level) {
            for (uint32_t v = all_[level]; v != kNone; v = next_[v]) label_[v] = n_;
            all_[level] = kNone;
        }
        max_label_ = d - 1;
    }
};

// Appends the edges handed to it to an EdgeArrays, in order. The records are read a few
// edges behind the one handed in, so that the cache misses of the edge record and of its two
// vertex records overlap with those of the edges after it, whatever store hands them out.
class Gatherer {
public:
    Gatherer(EdgeArrays &edges, uint32_t n, bool keep_edges)
        : edges_(edges), n_(n), keep_edges_(keep_edges) {
        edges_.first_out[0] = 0;
    }

    // Takes edge e leaving `tail`, or, with kNone, leaving the vertex its record names first.
    void take(edge_t e, uint32_t tail = kNone) {
        __builtin_prefetch(e);
        if (seen_ >= kAhead / 2) {
            const edge_t half = ring_[(seen_ - kAhead / 2) % kRing].edge;
            __builtin_prefetch(half->vertex1);
            __builtin_prefetch(half->vertex2);
        }
        if (seen_ >= kAhead) record(ring_[(seen_ - kAhead) % kRing]);
        ring_[seen_ % kRing] = Taken{e, tail};
        ++seen_;
    }
    // Records the edges still in the ring and closes the rows; false when a capacity was
    // refused or storage could not be had.
    bool finish() {
        for (uint64_t k = seen_ > kAhead ? seen_ - kAhead : 0; k < seen_; ++k)
            record(ring_[k % kRing]);
        seen_ = 0;
        while (last_tail_ < n_)
            edges_.first_out[++last_tail_] = static_cast<uint32_t>(edges_.count);
        return !invalid && !failed_;
    }
    void reset() {
        seen_ = 0;
        edges_.count = 0;
        edges_.clear_in_degrees(n_);
        grouped = true;
        last_tail_ = 0;
    }

    bool invalid = false;  // a capacity negative, NaN or infinite
    bool grouped = true;   // the tails came in non-decreasing order

private:
    static constexpr uint64_t kAhead = 16;
    static constexpr uint64_t kRing = 32;
    EdgeArrays &edges_;
    uint32_t n_;
    bool keep_edges_;
    bool failed_ = false;
    uint64_t seen_ = 0;
    uint32_t last_tail_ = 0;  // the rows up to it are open or closed
    struct Taken {
        edge_t edge;
        uint32_t tail;
    };
    Taken ring_[kRing];

    void record(Taken taken) {
        const edge_t e = taken.edge;
        const uint32_t u = taken.tail != kNone ? taken.tail : e->vertex1->identifier;
        const uint32_t v = e->vertex2->identifier;
        const double c = e->cost;
        invalid |= !valid_capacity(c);  // self-loops too
        if (u == v || u >= n_ || v >= n_) return;
        if (u < last_tail_) grouped = false;
        // Rows after the last tail up to u are closed at the edges read so far.
        while (last_tail_ < u) edges_.first_out[++last_tail_] = static_cast<uint32_t>(edges_.count);
        if (edges_.count == edges_.room && !edges_.reserve(edges_.room * 2, keep_edges_)) {
            failed_ = true;
            return;
        }
        if (invalid || failed_) return;
        if (keep_edges_) edges_.edge[edges_.count] = e;
        edges_.append(v, c);
    }
};

void gather_edge(edge_t edge, void *context) {
    static_cast<Gatherer *>(context)->take(edge);
}

// Copies the edges of the graph into `edges`, grouped by tail in the store's order (with their
// records when `keep_edges`): in one walk of the store's iterate_edges, each edge leaving the
// vertex its record names first, or, where the walk does not group the edges so (a store that
// walks otherwise, or records whose ends were rewritten), vertex by vertex through first_edge
// / next_edge, each edge leaving the vertex it is stored under. False
// when a capacity is negative, NaN or infinite (*invalid set) or storage could not be had.
bool gather(graph_t graph, uint32_t n, bool keep_edges, EdgeArrays &edges, bool *invalid) {
    graph_implementation_t impl = graph->implementation;
    uint64_t hint = impl->dimension != nullptr ? impl->dimension(graph->graph) : 0;
    if (hint == kNone || hint == 0) hint = 1024;
    if (!edges.reserve(hint, keep_edges)) return false;
    Gatherer gatherer(edges, n, keep_edges);
    impl->iterate_edges(graph->graph, gather_edge, &gatherer);
    bool ok = gatherer.finish();
    if (ok && !gatherer.grouped) {
        gatherer.reset();
        for (uint32_t u = 0; u < n; ++u) {
            if (graph->vertices->data[u] == nullptr) continue;
            vardelo::detail::each_edge(graph, u, [&](edge_t e) {
                gatherer.take(e, u);
                return true;
            });
        }
        ok = gatherer.finish();
    }
    *invalid = gatherer.invalid;
    return ok;
}

// The same copy from the checked arc view: the same edges in the same order (the view's runs
// are the store's enumeration, its far ends the slots the records name, its sources the
// slots the edges leave), with each run's capacities read from the records. The view says how
// many arcs there are, so the arrays are had at once.
bool read_view(const ArcView &view, uint32_t n, bool keep_edges, EdgeArrays &edges, bool *invalid) {
    if (!edges.reserve(view.arcs() == 0 ? 1 : view.arcs(), keep_edges)) return false;
    constexpr uint32_t kAhead = vardelo::detail::tuning::kEdgeRecordsAhead;
    constexpr uint32_t kRunsAhead = vardelo::detail::tuning::kRunsAhead;
    uint32_t *const first_out = edges.first_out;
    edge_t *const kept = edges.edge;
    bool bad = false;
    for (uint32_t u = 0; u < n; ++u) {
        // Run records, then runs, then the records of a run's edges are asked for in turn a
        // few slots ahead, so that the misses of short runs overlap.
        if (u + 2 * kRunsAhead < n) view.prefetch(u + 2 * kRunsAhead);
        if (u + kRunsAhead < n) {
            uint32_t c;
            const edge_t *ahead = view.edges(u + kRunsAhead, &c);
            if (c > 0) __builtin_prefetch(ahead);
        }
        if (u + kAhead < n) {
            uint32_t c;
            const edge_t *ahead = view.edges(u + kAhead, &c);
            for (uint32_t k = 0; k < c; ++k) __builtin_prefetch(ahead[k]);
        }
        first_out[u] = static_cast<uint32_t>(edges.count);
        uint32_t c;
        const edge_t *run = view.edges(u, &c);
        const uint32_t *ends = view.ends(u, &c);
        // The room is the store's own count of its arcs: should the runs hold more, nothing
        // is written past the arrays.
        if (c > edges.room - edges.count) return false;
        for (uint32_t k = 0; k < c; ++k) {
            const double capacity = run[k]->cost;
            bad |= !valid_capacity(capacity);  // self-loops too
            if (ends[k] == u) continue;
            if (keep_edges) kept[edges.count] = run[k];
            edges.append(ends[k], capacity);
        }
    }
    first_out[n] = static_cast<uint32_t>(edges.count);
    *invalid = bad;
    return !bad;
}

}  // namespace

extern "C" {

VARDELO_API double graph_max_flow(graph_t graph, uint32_t source, uint32_t sink,
                                  vardelo_flow_visit_fn visit, void *context) {
    VD_TRACE("[graph max flow] graph %p, source %u, sink %u, visit %p, context %p\n",
             static_cast<void *>(graph), source, sink, reinterpret_cast<void *>(visit), context);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1.0);
    const uint32_t n = table_length(graph);
    VD_REFUSE_IF_SAYING(source >= n || graph->vertices->data[source] == nullptr, INVALID_INPUT,
                        -1.0, "source %u is not a vertex of the table of %u slots", source, n);
    VD_REFUSE_IF_SAYING(sink >= n || graph->vertices->data[sink] == nullptr, INVALID_INPUT, -1.0,
                        "sink %u is not a vertex of the table of %u slots", sink, n);
    VD_REFUSE_IF_SAYING(source == sink, INVALID_INPUT, -1.0, "source and sink are both %u", source);
    const int32_t code = vardelo_errno;
    // A store that could not enumerate (a cursor it could not make) leaves a code.
    vardelo_errno = NOT_EXCEPTION;
    ArcView view;
    const bool viewed =
        vardelo::detail::pick_arc_source(graph, view, Copy::kNo) == ArcSource::kView;
    EdgeArrays edges;
    bool invalid = false;
    const bool gathered =
        edges.rows(n) && (viewed ? read_view(view, n, visit != nullptr, edges, &invalid)
                                 : gather(graph, n, visit != nullptr, edges, &invalid));
    VD_REFUSE_IF_SAYING(invalid, INVALID_INPUT, -1.0, "a capacity is negative, NaN or infinite");
    VD_REFUSE_IF(!gathered || vardelo_errno != NOT_EXCEPTION, MEMORY_ALLOCATION, -1.0);
    PushRelabel network(n, edges);
    VD_REFUSE_IF(!network.ready(), MEMORY_ALLOCATION, -1.0);
    network.lay_out();
    const double value = network.run_to_sink(source, sink);
    VD_REFUSE_IF_SAYING(value - value != 0.0, INVALID_INPUT, -1.0,
                        "the source's capacities add up to infinity");
    if (visit != nullptr) {
        network.run_to_source(source, sink);
        for (uint32_t e = 0; e < edges.count; ++e)
            if (network.flow(e) > 0.0) visit(edges.edge[e], network.flow(e), context);
    }
    vardelo_errno = code;
    return value;
}

}  // extern "C"
