// vardelo maximum flow: push-relabel with highest-label selection, global relabelling and the
// gap rule, over a residual network of its own.
//
// The network is built once per call from the store's enumeration (the table's first_edge /
// next_edge slots), in compressed rows: every edge (u, v), u != v, becomes a forward arc in u's
// row (residual = capacity) and a twin in v's row (residual 0), each knowing the other's
// position. 4 + 4 + 8 bytes per arc, two arcs per edge; the store is never written. Labels are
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
constexpr double kRelabelFrequency = 0.5;

using vardelo::detail::ScratchArray;

uint32_t table_length(graph_t graph) {
    return static_cast<uint32_t>(graph->vertices->size);
}

// Calls visit(u, v, edge) for every edge between two different slots of the table, in the
// store's order (vertex by vertex, present vertices only).
template <typename Visit>
void each_flow_edge(graph_t graph, uint32_t n, Visit visit) {
    for (uint32_t u = 0; u < n; ++u) {
        if (graph->vertices->data[u] == nullptr) continue;
        vardelo::detail::each_edge(graph, u, [&](edge_t e) {
            const uint32_t v = e->vertex2->identifier;
            if (v != u && v < n) visit(u, v, e);
            return true;
        });
    }
}

class PushRelabel {
public:
    PushRelabel(uint32_t n, uint64_t arcs)
        : n_(n),
          first_(int64_t{n} + 1),
          to_(static_cast<int64_t>(arcs)),
          twin_(static_cast<int64_t>(arcs)),
          residual_(static_cast<int64_t>(arcs)),
          current_(n),
          label_(n),
          excess_(n),
          next_active_(n),
          next_(n),
          previous_(n),
          active_(n),
          all_(n),
          queue_(n),
          arcs_(arcs) {}

    bool ready() const {
        return first_ && to_ && twin_ && residual_ && current_ && label_ && excess_ &&
               next_active_ && next_ && previous_ && active_ && all_ && queue_;
    }

    // Row starts from the degrees left in current_ (every arc counted at both of its ends).
    void lay_out_rows() {
        uint32_t start = 0;
        for (uint32_t u = 0; u < n_; ++u) {
            first_[u] = start;
            start += current_[u];
            current_[u] = first_[u];
        }
        first_[n_] = start;
    }
    uint32_t *fill() const { return current_.get(); }
    void reset_fill() const {
        for (uint32_t u = 0; u < n_; ++u) current_[u] = first_[u];
    }
    // Adds the edge u -> v of capacity c at the rows' next free places; false when either row
    // is full (the store enumerated more than it did in the first pass).
    bool add(uint32_t u, uint32_t v, double c) {
        if (current_[u] == first_[u + 1] || current_[v] == first_[v + 1]) return false;
        const uint32_t a = current_[u]++;
        const uint32_t b = current_[v]++;
        to_[a] = v;
        twin_[a] = b;
        residual_[a] = c;
        to_[b] = u;
        twin_[b] = a;
        residual_[b] = 0.0;
        return true;
    }
    double twin_residual(uint32_t arc) const { return residual_[twin_[arc]]; }
    uint32_t row_end(uint32_t u) const { return first_[u + 1]; }

    // Phase 1: saturates the source's arcs and pushes towards the sink. The flow's value, or
    // infinity when the source's capacities do not add up to a finite excess.
    double run_to_sink(uint32_t source, uint32_t sink) {
        for (uint32_t u = 0; u < n_; ++u) excess_[u] = 0.0;
        double total = 0.0;
        for (uint32_t a = first_[source]; a < first_[source + 1]; ++a) {
            const double c = residual_[a];
            if (c <= 0.0) continue;
            residual_[a] = 0.0;
            residual_[twin_[a]] += c;
            excess_[to_[a]] += c;
            total += c;
        }
        if (total - total != 0.0) return total;
        run(sink, source);
        return excess_[sink];
    }
    // Phase 2: returns to the source the excess left where the sink cannot be reached.
    void run_to_source(uint32_t source, uint32_t sink) { run(source, sink); }

private:
    uint32_t n_;
    ScratchArray<uint32_t> first_;  // row u: arcs first_[u] to first_[u + 1] - 1
    ScratchArray<uint32_t> to_;
    ScratchArray<uint32_t> twin_;
    ScratchArray<double> residual_;
    ScratchArray<uint32_t> current_;  // the arc a discharge resumes from
    ScratchArray<uint32_t> label_;
    ScratchArray<double> excess_;
    ScratchArray<uint32_t> next_active_;
    ScratchArray<uint32_t> next_;      // all-bucket links
    ScratchArray<uint32_t> previous_;
    ScratchArray<uint32_t> active_;    // head of the active bucket of each label
    ScratchArray<uint32_t> all_;       // head of the all-bucket of each label
    ScratchArray<uint32_t> queue_;
    uint64_t arcs_;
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

    // Exact labels by a breadth-first search from the target over residual arcs taken
    // backwards; the buckets rebuilt from them.
    void global_relabel() {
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
        while (head < tail) {
            const uint32_t u = queue_[head++];
            const uint32_t d = label_[u] + 1;
            for (uint32_t a = first_[u]; a < first_[u + 1]; ++a) {
                const uint32_t v = to_[a];
                if (label_[v] != n_ || v == origin_ || residual_[twin_[a]] <= 0.0) continue;
                label_[v] = d;
                queue_[tail++] = v;
                insert(v, d);
                if (excess_[v] > 0.0) push_active(v, d);
            }
        }
        for (uint32_t u = 0; u < n_; ++u) current_[u] = first_[u];
        work_ = 0;
    }

    void run(uint32_t target, uint32_t origin) {
        target_ = target;
        origin_ = origin;
        const double threshold =
            static_cast<double>(kRelabelAlpha * n_ + arcs_ / 2) / kRelabelFrequency;
        global_relabel();
        for (;;) {
            while (max_active_ > 0 && active_[max_active_] == kNone) --max_active_;
            const uint32_t u = active_[max_active_];
            if (u == kNone) break;
            active_[max_active_] = next_active_[u];
            discharge(u);
            if (static_cast<double>(work_) > threshold) global_relabel();
        }
    }

    // Pushes u's excess along admissible arcs, relabelling u when none is left, until the
    // excess is gone or u cannot reach the target.
    void discharge(uint32_t u) {
        uint32_t d = label_[u];
        const uint32_t begin = first_[u];
        const uint32_t end = first_[u + 1];
        for (;;) {
            uint32_t a = current_[u];
            for (; a < end; ++a) {
                const uint32_t v = to_[a];
                if (residual_[a] <= 0.0 || label_[v] + 1 != d) continue;
                const double delta = excess_[u] < residual_[a] ? excess_[u] : residual_[a];
                residual_[a] -= delta;
                residual_[twin_[a]] += delta;
                if (excess_[v] == 0.0 && v != target_) push_active(v, d - 1);
                excess_[v] += delta;
                excess_[u] -= delta;
                if (excess_[u] <= 0.0) break;
            }
            current_[u] = a;
            if (excess_[u] <= 0.0) return;
            // Relabel: one more than the lowest label across a residual arc.
            work_ += kRelabelCost + (end - begin);
            uint32_t lowest = n_;
            uint32_t best = begin;
            for (uint32_t b = begin; b < end; ++b)
                if (residual_[b] > 0.0 && label_[to_[b]] + 1 < lowest) {
                    lowest = label_[to_[b]] + 1;
                    best = b;
                }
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
            current_[u] = best;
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

}  // namespace

extern "C" {

VARDELO_API double graph_max_flow(graph_t graph, uint32_t source, uint32_t sink,
                                  vardelo_flow_visit_fn visit, void *context) {
    VD_TRACE("[graph max flow] graph %p, source %u, sink %u, visit %p, context %p\n",
             static_cast<void *>(graph), source, sink, reinterpret_cast<void *>(visit), context);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1.0);
    const uint32_t n = table_length(graph);
    VD_REFUSE_IF(source >= n || graph->vertices->data[source] == nullptr, INVALID_INPUT, -1.0);
    VD_REFUSE_IF(sink >= n || graph->vertices->data[sink] == nullptr, INVALID_INPUT, -1.0);
    VD_REFUSE_IF(source == sink, INVALID_INPUT, -1.0);
    // First pass: degrees in the network, capacities checked.
    ScratchArray<uint32_t> degree(n);
    VD_REFUSE_IF(!degree, MEMORY_ALLOCATION, -1.0);
    for (uint32_t u = 0; u < n; ++u) degree[u] = 0;
    uint64_t edges = 0;
    bool valid = true;
    const int32_t code = vardelo_errno;
    // A store that could not enumerate (a cursor it could not make) leaves a code.
    vardelo_errno = NOT_EXCEPTION;
    each_flow_edge(graph, n, [&](uint32_t u, uint32_t v, edge_t e) {
        if (!(e->cost >= 0.0) || e->cost - e->cost != 0.0) valid = false;
        ++degree[u];
        ++degree[v];
        ++edges;
    });
    VD_REFUSE_IF(vardelo_errno != NOT_EXCEPTION, MEMORY_ALLOCATION, -1.0);
    VD_REFUSE_IF(!valid, INVALID_INPUT, -1.0);
    VD_REFUSE_IF(edges > (UINT32_MAX - 1) / 2, MEMORY_ALLOCATION, -1.0);
    PushRelabel network(n, 2 * edges);
    VD_REFUSE_IF(!network.ready(), MEMORY_ALLOCATION, -1.0);
    for (uint32_t u = 0; u < n; ++u) network.fill()[u] = degree[u];
    network.lay_out_rows();
    // Second pass: the arcs, in the same order.
    bool same = true;
    each_flow_edge(graph, n, [&](uint32_t u, uint32_t v, edge_t e) {
        same = same && network.add(u, v, e->cost);
    });
    VD_REFUSE_IF(vardelo_errno != NOT_EXCEPTION, MEMORY_ALLOCATION, -1.0);
    VD_REFUSE_IF(!same, INVALID_INPUT, -1.0);
    const double value = network.run_to_sink(source, sink);
    VD_REFUSE_IF(value - value != 0.0, INVALID_INPUT, -1.0);
    if (visit != nullptr) {
        network.run_to_source(source, sink);
        // Third pass: each edge finds its forward arc where the second pass put it.
        network.reset_fill();
        each_flow_edge(graph, n, [&](uint32_t u, uint32_t v, edge_t e) {
            if (network.fill()[u] == network.row_end(u)) return;
            const uint32_t a = network.fill()[u]++;
            ++network.fill()[v];
            const double flow = network.twin_residual(a);
            if (flow > 0.0) visit(e, flow, context);
        });
        VD_REFUSE_IF(vardelo_errno != NOT_EXCEPTION, MEMORY_ALLOCATION, -1.0);
    }
    vardelo_errno = code;
    return value;
}

}  // extern "C"
