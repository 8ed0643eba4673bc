// Graph walks: the per-thread graph clock, depth-first and breadth-first search and the two
// edge classifications built on them, plus the exported names of the edge types.
//
// The walks leave their results on the vertices (colour, visited mark, parent, times and, for
// breadth-first search, the distance in edges in the cost). They never reset those marks
// first: a vertex that is not WHITE or is already visited is not entered again. Neither walk
// recurses: the depth-first visit keeps one frame (vertex and open neighbour cursor) per
// vertex on the current path, so with a log attached it calls the representation exactly as
// a recursive visit would, and the breadth-first visit uses one array queue.
//
// Each walk is one body (DepthFirst, BreadthFirst in internal/graph_walk.h) over the arc source
// the call picks: with a log, the table's enumeration one far end at a time, writing the
// records as it goes; without one, the list store's checked view with the marks kept in
// scratch and each entered record written once at the end (a vertex then costs its run and a
// far end one bit, instead of the enumeration's dependent misses per vertex and a record read
// per far end), or, where no view can be had, the enumeration read ahead.
#include <cstddef>

#include "graph_algorithms.h"
#include "internal/check.h"
#include "internal/graph_view.h"
#include "internal/graph_walk.h"
#include "internal/memory.h"

namespace {
constexpr const char kModule[] = "src/graph";
}

namespace vardelo::detail {

VD_PER_THREAD uint32_t graph_clock = 0;

uint32_t present_vertices(graph_t graph) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < table_length(graph); ++i) count += vertex_at(graph, i) != nullptr;
    return count;
}

ScratchMarks::ScratchMarks(graph_t graph, bool stamps)
    : graph_(graph), n_(table_length(graph)), words_((int64_t{n_} + 63) / 64), stamped_(stamps) {
    const int32_t code = vardelo_errno;
    const int64_t words = words_ == 0 ? 1 : words_;
    bits_ = new_array<uint64_t>(3 * words);
    if (bits_ != nullptr) blocked_ = bits_ + words_;
    if (bits_ != nullptr && stamps) {
        stamps_ = new_array<Stamp>(n_ == 0 ? 1 : n_);
        entered_ = bits_ + 2 * words;
    }
    vardelo_errno = code;
}

ScratchMarks::~ScratchMarks() {
    if (bits_ != nullptr) _delete(bits_);
    if (stamps_ != nullptr) _delete(stamps_);
}

bool ScratchMarks::load() {
    void *const *slots = graph_->vertices->data;
    constexpr uint32_t kAhead = tuning::kRecordsAhead;
    for (int64_t w = 0; w < words_; ++w) {
        uint64_t present = 0, blocked = 0;
        const uint32_t first = static_cast<uint32_t>(w * 64);
        const uint32_t last = n_ - first < 64 ? n_ - first : 64;
        for (uint32_t b = 0; b < last; ++b) {
            const uint32_t i = first + b;
            if (i + kAhead < n_) __builtin_prefetch(slots[i + kAhead]);
            const auto v = static_cast<vertex_t>(slots[i]);
            const uint64_t bit = uint64_t{1} << b;
            if (v == nullptr) {
                blocked |= bit;
                if (stamped_) stamps_[i].stop = 0;
                continue;
            }
            if (v->identifier != i) return false;
            present |= bit;
            if (v->color != WHITE || v->visited) blocked |= bit;
            if (stamped_) stamps_[i].stop = v->time_stop;
        }
        bits_[w] = present;
        blocked_[w] = blocked;
        if (stamped_) entered_[w] = 0;
    }
    clock = graph_clock;
    after_reset_ = false;
    return true;
}

void ScratchMarks::reset() {
    for (int64_t w = 0; w < words_; ++w) {
        blocked_[w] = ~bits_[w];
        if (stamped_) entered_[w] = 0;
    }
    if (stamped_)
        for (uint32_t i = 0; i < n_; ++i) stamps_[i].stop = 0;
    clock = 0;
    after_reset_ = true;
}

void ScratchMarks::commit() {
    void *const *slots = graph_->vertices->data;
    constexpr uint32_t kAhead = tuning::kRecordsAhead;
    for (int64_t w = 0; w < words_; ++w) {
        for (uint64_t bits = entered_[w]; bits != 0; bits &= bits - 1) {
            const uint32_t i =
                static_cast<uint32_t>(w << 6) | static_cast<uint32_t>(__builtin_ctzll(bits));
            if (i + kAhead < n_) __builtin_prefetch(slots[i + kAhead], 1);
            const auto v = static_cast<vertex_t>(slots[i]);
            v->color = BLACK;
            v->visited = 1;
            const Stamp &stamp = stamps_[i];
            v->time_start = stamp.start;
            v->time_stop = stamp.stop;
            // A root keeps the parent it had, which after a reset is none.
            if (stamp.parent != kNoVertex || after_reset_) v->parent_identifier = stamp.parent;
        }
    }
    graph_clock = clock;
}

}  // namespace vardelo::detail

using vardelo::detail::ArcSource;
using vardelo::detail::ArcView;
using vardelo::detail::BreadthFirst;
using vardelo::detail::Copy;
using vardelo::detail::DepthFirst;
using vardelo::detail::EnumeratedArcs;
using vardelo::detail::graph_clock;
using vardelo::detail::kNoVertex;
using vardelo::detail::lookahead_batch;
using vardelo::detail::Neighbours;
using vardelo::detail::PackedArcs;
using vardelo::detail::PackedView;
using vardelo::detail::RecordMarks;
using vardelo::detail::RunArcs;
using vardelo::detail::ScratchMarks;
using vardelo::detail::Slots;
using vardelo::detail::table_length;
using vardelo::detail::vertex_at;

namespace {

// The slots a walk starts from: one vertex, or (kNoVertex) every slot in identifier order.
struct Roots {
    uint32_t first, last;
};

template <typename Arcs, typename Marks>
void depth_first_from(graph_t graph, const Arcs &arcs, Marks &marks, Roots roots) {
    DepthFirst<Arcs, Marks> walk(graph, arcs, marks);
    if (!walk.ready()) return;
    for (uint32_t i = roots.first; i < roots.last; ++i) walk.visit(i);
}

template <typename Runs>
bool depth_first_along(graph_t graph, const Runs &runs, ScratchMarks &marks, Roots roots) {
    DepthFirst<RunArcs<Runs>, ScratchMarks> walk(graph, {&runs}, marks);
    if (!walk.ready()) return false;
    for (uint32_t i = roots.first; i < roots.last; ++i) walk.visit(i);
    return true;
}

// graph_dfs over a checked view, marks in scratch; false (nothing written, the error code as
// it was) when the scratch could not be had.
bool depth_first_viewed(graph_t graph, const ArcView &view, Roots roots) {
    const int32_t code = vardelo_errno;
    ScratchMarks marks(graph, true);
    if (!marks.ready() || !marks.load()) return false;
    // A walk over the whole table reads every run: it reads them from one packed copy, whose
    // making is a pass in memory order instead of two dependent misses per vertex entered. A
    // visit of one vertex reads only what it reaches, and reads it in place.
    PackedView packed;
    bool walked;
    if (roots.last - roots.first > 1 && packed.build(view, false)) {
        const PackedArcs arcs = packed.forward();
        walked = depth_first_along(graph, arcs, marks, roots);
    } else {
        walked = depth_first_along(graph, view, marks, roots);
    }
    vardelo_errno = code;
    if (!walked) return false;
    marks.commit();
    return true;
}

// graph_bfs likewise.
bool breadth_first_viewed(graph_t graph, const ArcView &view, Roots roots) {
    const int32_t code = vardelo_errno;
    ScratchMarks marks(graph, false);
    if (!marks.ready() || !marks.load()) return false;
    BreadthFirst<RunArcs<ArcView>, ScratchMarks> walk(graph, {&view}, marks);
    if (!walk.ready()) {
        vardelo_errno = code;
        return false;
    }
    for (uint32_t i = roots.first; i < roots.last; ++i) walk.visit(i);
    marks.commit(walk.queue(), walk.queued());
    return true;
}

template <typename Arcs, typename Marks>
void breadth_first_from(graph_t graph, const Arcs &arcs, Marks &marks, Roots roots) {
    BreadthFirst<Arcs, Marks> walk(graph, arcs, marks);
    if (!walk.ready()) return;
    for (uint32_t i = roots.first; i < roots.last; ++i) walk.visit(i);
}

// Both walks share their entry: refusals, the clock reset, then one vertex or the whole table,
// over the arc source the call picks.
template <bool kDepthFirst>
void walk_from(graph_t graph, uint32_t start, VD_CALLER) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    graph_set_current_time(0);
    VD_REFUSE_IF_SAYING(start != kNoVertex && vertex_at(graph, start) == nullptr, INVALID_INPUT, ,
                        "start %u is not a vertex of the graph (%u slots)", start,
                        table_length(graph));
    const Roots roots{start == kNoVertex ? 0 : start,
                      start == kNoVertex ? table_length(graph) : start + 1};
    ArcView view;
    if (pick_arc_source(graph, view, Copy::kNo, Slots::kMarksCheckThem) == ArcSource::kView &&
        (kDepthFirst ? depth_first_viewed(graph, view, roots)
                     : breadth_first_viewed(graph, view, roots)))
        return;
    const EnumeratedArcs arcs{graph, lookahead_batch()};
    RecordMarks marks;
    if constexpr (kDepthFirst)
        depth_first_from(graph, arcs, marks, roots);
    else
        breadth_first_from(graph, arcs, marks, roots);
}

int8_t dfs_edge_type(vertex_t u, vertex_t v) {
    if (u == v) return DFS_BACK_EDGE;
    if (u->time_start < v->time_start && v->time_stop < u->time_stop)
        return v->parent_identifier == u->identifier ? DFS_TREE_EDGE : DFS_FORWARD_EDGE;
    if (v->time_start < u->time_start && u->time_stop < v->time_stop) return DFS_BACK_EDGE;
    if (v->time_stop < u->time_start) return DFS_CROSS_EDGE;
    // Only marks left by an earlier walk can leave an edge that fits none of the tests.
    return DFS_UNKNOWN_EDGE;
}

// True when `ancestor` is met following parent identifiers upward from `u`. The climb is
// bounded by the table length, so parents a caller wrote into a loop cannot hang it.
bool is_bfs_ancestor(graph_t graph, vertex_t u, uint32_t ancestor) {
    uint32_t steps = table_length(graph);
    for (uint32_t p = u->parent_identifier; p != kNoVertex && steps > 0; --steps) {
        if (p == ancestor) return true;
        vertex_t pv = vertex_at(graph, p);
        if (pv == nullptr) return false;
        p = pv->parent_identifier;
    }
    return false;
}

int8_t bfs_edge_type(graph_t graph, vertex_t u, vertex_t v) {
    if (v->parent_identifier == u->identifier) return BFS_TREE_EDGE;
    if (u == v || is_bfs_ancestor(graph, u, v->identifier)) return BFS_BACK_EDGE;
    // An edge into an earlier tree of the forest can lead more than one level down; it joins
    // two trees all the same, so it is a cross edge too.
    return BFS_CROSS_EDGE;
}

// Gives every edge, vertex by vertex in identifier order and neighbour by neighbour in the
// representation's order, the type `classify` computes.
template <typename Classify>
void classify_edges(graph_t graph, Classify classify) {
    for (uint32_t i = 0; i < table_length(graph); ++i) {
        vertex_t u = vertex_at(graph, i);
        if (u == nullptr) continue;
        Neighbours neighbours(graph, i);
        for (vertex_t v = neighbours.next(); v != nullptr; v = neighbours.next()) {
            edge_t edge = graph_get_edge(graph, i, v->identifier);
            if (edge != nullptr) edge_set_type(edge, classify(u, v));
        }
    }
}

}  // namespace

extern "C" {

const char DFS_edge_Types[4][10] = {"tree", "forward", "back", "cross"};
// "cross" fills its five bytes without a terminating zero; row 3 supplies one.
const char BFS_edge_Types[10][5] = {
    {'t', 'r', 'e', 'e', 0}, {'b', 'a', 'c', 'k', 0}, {'c', 'r', 'o', 's', 's'}};

VARDELO_API int32_t graph_get_current_time(void) {
    VD_TRACE("[graph get current time] time %d\n", static_cast<int>(graph_clock));
    return static_cast<int32_t>(graph_clock);
}

VARDELO_API void graph_set_current_time(uint32_t time) {
    VD_TRACE("[graph set current time] time %d\n", static_cast<int>(time));
    graph_clock = time;
}

VARDELO_API void graph_dfs(graph_t graph, uint32_t start_vertex_identifier) {
    VD_TRACE("[graph dfs] graph %p, start vertex %u\n", static_cast<void *>(graph),
             start_vertex_identifier);
    walk_from<true>(graph, start_vertex_identifier);
}

VARDELO_API void graph_bfs(graph_t graph, uint32_t start_vertex_identifier) {
    VD_TRACE("[graph bfs] graph %p, start vertex %u\n", static_cast<void *>(graph),
             start_vertex_identifier);
    walk_from<false>(graph, start_vertex_identifier);
}

VARDELO_API void graph_dfs_edges_classification(graph_t graph) {
    VD_TRACE("[graph dfs edges classification] graph %p\n", static_cast<void *>(graph));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    graph_dfs(graph, kNoVertex);
    classify_edges(graph, [](vertex_t u, vertex_t v) { return dfs_edge_type(u, v); });
}

VARDELO_API void graph_bfs_edges_classification(graph_t graph) {
    VD_TRACE("[graph bfs edges classification] graph %p\n", static_cast<void *>(graph));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    graph_bfs(graph, kNoVertex);
    classify_edges(graph, [graph](vertex_t u, vertex_t v) { return bfs_edge_type(graph, u, v); });
}

}  // extern "C"
