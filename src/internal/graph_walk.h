// Private helpers of the graph algorithms: vertex-table access, the representation's
// neighbour cursors wrapped so that every early exit releases them, the arc sources and mark
// stores the bodies are written over, and the two elementary walks (depth-first with an
// explicit frame stack, breadth-first with an array queue) that the traversals, connectivity
// and cut analyses share.
//
// Each walk is one body, a template over an arc source and a mark store:
//
//   arc sources  EnumeratedArcs  the table's enumeration, `batch` far ends at a time (1 while a
//                                log is attached: the traced source; more without one)
//                RunArcs<Runs>   a checked arc view (ArcView) or a packed copy of one
//                                (PackedArcs), read in memory
//   mark stores  RecordMarks     writes the vertex records as the walk goes
//                ScratchMarks    keeps the marks in scratch (a bit per slot, times and parents
//                                aside) and writes each entered record once, at commit()
//
// The enumeration hands out the far ends' records (vertex_t), the view their slots; a checked
// view's slots are exactly the records the enumeration gives (see graph_view.h), so the body
// takes the same steps over either and leaves the same marks. pick_arc_source makes the one
// choice per call.
#pragma once

#include <cfloat>
#include <cstdint>
#include <type_traits>

#include "edge.h"
#include "graph.h"
#include "graph_constants.h"
#include "linked_list.h"
#include "internal/check.h"
#include "internal/graph.h"
#include "internal/graph_view.h"
#include "internal/memory.h"
#include "internal/per_thread.h"
#include "internal/tuning.h"
#include "vertex.h"

namespace vardelo::detail {

constexpr uint32_t kNoVertex = UINT32_MAX;
constexpr double kInfinity = DBL_MAX;

// The graph clock, one per thread. Owned by the traversal sources.
extern VD_PER_THREAD uint32_t graph_clock;

inline uint32_t table_length(graph_t graph) {
    return static_cast<uint32_t>(graph->vertices->size);
}

// The vertex in slot `id`, or null for a hole or an identifier past the table.
inline vertex_t vertex_at(graph_t graph, uint32_t id) {
    if (id >= table_length(graph)) return nullptr;
    return static_cast<vertex_t>(graph->vertices->data[id]);
}

// Number of vertices actually present (holes not counted).
uint32_t present_vertices(graph_t graph);

// Identifiers travel in the key's place of lists, vectors, matrices and pairs.
inline void *id_key(uint32_t id) {
    return reinterpret_cast<void *>(static_cast<uintptr_t>(id));
}
inline uint32_t key_id(void *key) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(key));
}

// Clears colour, parent, times and the visited mark of every present vertex; costs stay.
inline void reset_marks(graph_t graph) {
    _graph_reset_vertices(graph);
}

// One enumeration of the representation's cursor, over far ends (NeighbourSlots) or edges
// (EdgeSlots) leaving one vertex, in the representation's order. A cursor still open when the
// object goes away is released with the matching delete-context slot.
template <typename Slots>
class Enumeration {
public:
    using Item = typename Slots::Item;

    Enumeration(graph_t graph, uint32_t vertex) : graph_(graph), vertex_(vertex) {}
    ~Enumeration() { stop(); }
    Enumeration(const Enumeration &) = delete;
    Enumeration &operator=(const Enumeration &) = delete;

    // The next item, or null at the end (the representation has then released its cursor).
    Item next() {
        Item item = nullptr;
        if (!started_)
            item = Slots::first(graph_, vertex_, &cursor_);
        else if (open_)
            item = Slots::next(graph_, vertex_, &cursor_);
        started_ = true;
        open_ = item != nullptr;
        return item;
    }
    // Ends the enumeration early.
    void stop() {
        if (open_) Slots::release(graph_, &cursor_);
        open_ = false;
        started_ = true;
    }

private:
    graph_t graph_;
    uint32_t vertex_;
    void *cursor_ = nullptr;
    bool started_ = false;
    bool open_ = false;
};

struct NeighbourSlots {
    using Item = vertex_t;
    static Item first(graph_t g, uint32_t v, void **cursor) {
        return g->implementation->first_vertex(g->graph, v, cursor);
    }
    static Item next(graph_t g, uint32_t v, void **cursor) {
        return g->implementation->next_vertex(g->graph, v, cursor);
    }
    static void release(graph_t g, void **cursor) {
        g->implementation->delete_vertex_context(cursor);
    }
};

struct EdgeSlots {
    using Item = edge_t;
    static Item first(graph_t g, uint32_t v, void **cursor) {
        return g->implementation->first_edge(g->graph, v, cursor);
    }
    static Item next(graph_t g, uint32_t v, void **cursor) {
        return g->implementation->next_edge(g->graph, v, cursor);
    }
    static void release(graph_t g, void **cursor) {
        g->implementation->delete_edge_context(cursor);
    }
};

using Neighbours = Enumeration<NeighbourSlots>;
using OutEdges = Enumeration<EdgeSlots>;

// A cursor that fetches up to kAhead items (far ends, or edges) at a time and prefetches
// their records (for an edge, its record and then its far end's), so the cache misses of one
// vertex's neighbours overlap instead of following each other. With a log stream attached it
// fetches one at a time, so the representation's trace lines come in the order of a plain
// enumeration; without one, the only difference is that a few first/next calls come earlier
// than the visits of the items before them, which no caller can see (the enumeration does
// not depend on the marks the visits write). Plain data: it lives in walk frames; `release`
// closes a cursor still open.
template <typename Slots>
struct Lookahead {
    using Item = typename Slots::Item;
    static constexpr uint8_t kAhead = tuning::kFarEndsAhead;

    void *cursor;
    Item ahead[kAhead];
    uint8_t count, position;
    bool started, exhausted;

    void reset() {
        cursor = nullptr;
        count = position = 0;
        started = exhausted = false;
    }
    // The next item, or null at the end of the enumeration.
    Item next(graph_t graph, uint32_t vertex, uint8_t batch) {
        if (position == count) fill(graph, vertex, batch);
        return position < count ? ahead[position++] : nullptr;
    }
    void release(graph_t graph) {
        if (started && !exhausted) Slots::release(graph, &cursor);
        exhausted = true;
    }

private:
    void fill(graph_t graph, uint32_t vertex, uint8_t batch) {
        count = position = 0;
        while (count < batch && !exhausted) {
            Item item = started ? Slots::next(graph, vertex, &cursor)
                                : Slots::first(graph, vertex, &cursor);
            started = true;
            if (item == nullptr) {
                exhausted = true;
                break;
            }
            __builtin_prefetch(item, 1);
            ahead[count++] = item;
        }
        if constexpr (!std::is_same_v<Item, vertex_t>)
            for (uint8_t k = 0; k < count; ++k) __builtin_prefetch(ahead[k]->vertex2, 1);
    }
};

using LookaheadNeighbours = Lookahead<NeighbourSlots>;
using LookaheadEdges = Lookahead<EdgeSlots>;

// How many far ends a LookaheadNeighbours fetches at a time in this call: one while a log is
// attached (the traced source), so the representation's trace lines come in the order of a
// plain enumeration.
inline uint8_t lookahead_batch() {
    return logging() ? 1 : LookaheadNeighbours::kAhead;
}

// Calls `visit(item)` for every far end (Slots = NeighbourSlots) or edge (EdgeSlots) leaving
// `u`, in the representation's order, until it returns false (the cursor is then released).
// False when `visit` stopped it.
template <typename Slots, typename Visit>
bool each_item(graph_t graph, uint32_t u, Visit visit) {
    const uint8_t batch = lookahead_batch();
    Lookahead<Slots> items;
    items.reset();
    for (auto item = items.next(graph, u, batch); item != nullptr;
         item = items.next(graph, u, batch)) {
        if (!visit(item)) {
            items.release(graph);
            return false;
        }
    }
    return true;
}

template <typename Visit>
bool each_neighbour(graph_t graph, uint32_t u, Visit visit) {
    return each_item<NeighbourSlots>(graph, u, visit);
}

template <typename Visit>
bool each_edge(graph_t graph, uint32_t u, Visit visit) {
    return each_item<EdgeSlots>(graph, u, visit);
}


// Calls visit(edge, far end slot) for the out-arcs of `u` in a checked view, in order, until it
// returns false; false when it stopped early. The edge records are asked for a few ahead.
template <typename Visit>
bool each_view_edge(const ArcView &view, uint32_t u, Visit visit) {
    constexpr uint32_t kAhead = tuning::kEdgeRecordsAhead;
    uint32_t count;
    const edge_t *edges = view.edges(u, &count);
    const uint32_t *ends = view.ends(u, &count);
    for (uint32_t k = 0; k < count && k < kAhead; ++k) __builtin_prefetch(edges[k]);
    for (uint32_t k = 0; k < count; ++k) {
        if (k + kAhead < count) __builtin_prefetch(edges[k + kAhead]);
        if (!visit(edges[k], ends[k])) return false;
    }
    return true;
}

// The out-edges of each vertex as Dijkstra and Prim relax them, visit(edge, far end): from the
// checked view where the call has one, else through the table's enumeration with the far end
// the record names (the same edges in the same order).
class RelaxedEdges {
public:
    explicit RelaxedEdges(graph_t graph)
        : graph_(graph), viewed_(pick_arc_source(graph, view_, Copy::kNo) == ArcSource::kView) {}

    // True when the arcs are read from the checked view, where enumerating them has no effect
    // a caller can see.
    bool in_memory() const { return viewed_; }
    // Asks the cache for what each(u) reads first.
    void prefetch(uint32_t u) const {
        if (viewed_) view_.prefetch(u);
    }

    template <typename Visit>
    void each(uint32_t u, Visit visit) const {
        if (viewed_)
            each_view_edge(view_, u, visit);
        else
            each_edge(graph_, u, [&](edge_t e) { return visit(e, e->vertex2->identifier); });
    }

private:
    graph_t graph_;
    ArcView view_;
    bool viewed_;
};

// ----- arc sources --------------------------------------------------------------------------

// How many queued vertices a breadth-first walk keeps open at most.
constexpr uint32_t kWindow = tuning::kQueuedOpen;

// The table's enumeration of far ends, `batch` at a time: the traced source with batch 1, the
// read-ahead source with LookaheadNeighbours::kAhead. Handles are the far ends' records as the
// enumeration gives them.
struct EnumeratedArcs {
    using Handle = vertex_t;
    using Cursor = LookaheadNeighbours;

    graph_t graph;
    uint8_t batch;

    Handle vertex(uint32_t id) const { return vertex_at(graph, id); }
    uint32_t id(Handle v) const { return v->identifier; }
    void open(Cursor &c, uint32_t) const { c.reset(); }
    // Before the vertex's turn (a breadth-first walk's window): read ahead, its first far ends
    // are fetched now, so their lookups overlap those of the vertices in front.
    void prime(Cursor &c, uint32_t id) const {
        if (batch <= 1) return;
        c.next(graph, id, batch);
        c.position = 0;
    }
    // The next far end in *v; false at the end.
    bool next(Cursor &c, uint32_t id, Handle *v) const {
        *v = c.next(graph, id, batch);
        return *v != nullptr;
    }
    static constexpr bool kOpensAhead = true;
    void resume(const Cursor &) const {}
    uint32_t window() const { return batch > 1 ? kWindow : 1; }
    void queued(uint32_t) const {}
    void near(uint32_t) const {}
    template <typename Marks>
    void ahead(const Cursor &, const Marks &) const {}
};

// The far ends leaving each slot in one array: targets[offsets[u]] to targets[offsets[u + 1] - 1].
struct PackedArcs {
    const uint32_t *offsets;
    const uint32_t *targets;
    const uint32_t *ends(uint32_t u, uint32_t *count) const {
        *count = offsets[u + 1] - offsets[u];
        return targets + offsets[u];
    }
    void prefetch(uint32_t u) const { __builtin_prefetch(offsets + u); }
};

// A position among the far ends of one slot: a pointer and a count over a view's run, two
// indices into the targets of a packed copy (so a depth-first frame over it is 12 bytes).
template <typename Runs>
struct RunCursor;

template <>
struct RunCursor<ArcView> {
    const uint32_t *next;
    uint32_t left;

    void open(const ArcView &runs, uint32_t u) { next = runs.ends(u, &left); }
    bool take(const ArcView &, uint32_t *v) {
        if (left == 0) return false;
        --left;
        *v = *next++;
        return true;
    }
    uint32_t remaining() const { return left; }
    const uint32_t *ahead(const ArcView &) const { return next; }
};

template <>
struct RunCursor<PackedArcs> {
    uint32_t at;
    uint32_t end;

    void open(const PackedArcs &runs, uint32_t u) {
        at = runs.offsets[u];
        end = runs.offsets[u + 1];
    }
    bool take(const PackedArcs &runs, uint32_t *v) {
        if (at == end) return false;
        *v = runs.targets[at++];
        return true;
    }
    uint32_t remaining() const { return end - at; }
    const uint32_t *ahead(const PackedArcs &runs) const { return runs.targets + at; }
};

// The far ends of a checked view (ArcView) or of a packed copy of one (PackedArcs), read in
// memory. Handles are slots.
template <typename Runs>
struct RunArcs {
    using Handle = uint32_t;
    using Cursor = RunCursor<Runs>;

    const Runs *runs;

    Handle vertex(uint32_t id) const { return id; }
    uint32_t id(Handle v) const { return v; }
    void open(Cursor &c, uint32_t id) const { c.open(*runs, id); }
    bool next(Cursor &c, uint32_t, Handle *v) const { return c.take(*runs, v); }
    static constexpr bool kOpensAhead = false;
    // A cursor whose vertex the walk returns to soon: its far ends are asked for.
    void resume(const Cursor &c) const { __builtin_prefetch(c.ahead(*runs)); }
    // Memory needs no cursor opened ahead: the queue asks for what is coming instead.
    uint32_t window() const { return 1; }
    // A vertex a little further on in a breadth-first queue: its run is asked for now; one
    // nearer, whose run has come meanwhile, has its far ends asked for.
    void queued(uint32_t v) const { runs->prefetch(v); }
    void near(uint32_t v) const {
        uint32_t count;
        const uint32_t *ends = runs->ends(v, &count);
        if (count > 0) __builtin_prefetch(ends);
    }
    // On entering a vertex (depth-first): the runs of its first far ends that can still be
    // entered are asked for, so a descent into one of them finds its run near.
    template <typename Marks>
    void ahead(const Cursor &c, const Marks &marks) const {
        const uint32_t *ends = c.ahead(*runs);
        const uint32_t left = c.remaining();
        for (uint32_t k = 0; k < left && k < tuning::kEndsPrefetched; ++k)
            if (marks.open(ends[k])) runs->prefetch(ends[k]);
    }
};

// The far ends of a checked view packed into arrays, as they are and transposed (each slot's
// far ends in increasing order, the order in which the library's stores enumerate a transposed
// graph): a walk over them reads compact memory instead of a run record and a block per vertex.
class PackedView {
public:
    PackedView() = default;
    ~PackedView();
    PackedView(const PackedView &) = delete;
    PackedView &operator=(const PackedView &) = delete;

    // Packs the view's far ends, and with `transposed` their transposition too. False when
    // storage could not be had (the error code is then as it was).
    bool build(const ArcView &view, bool transposed);
    PackedArcs forward() const { return PackedArcs{arrays_[0], arrays_[1]}; }
    PackedArcs transposed() const { return PackedArcs{arrays_[2], arrays_[3]}; }

private:
    uint32_t *arrays_[4] = {};  // offsets and targets, forward then transposed
};

// ----- mark stores --------------------------------------------------------------------------

// The vertex records themselves, written as the walk goes (the clock is graph_clock).
struct RecordMarks {
    using Handle = vertex_t;

    bool open(vertex_t v) const { return v != nullptr && v->color == WHITE && !v->visited; }
    // Depth-first: a root keeps its parent; a child gets its parent before it is entered.
    void root(vertex_t v) { enter(v); }
    void child(vertex_t v, uint32_t parent) {
        v->parent_identifier = parent;
        enter(v);
    }
    void finish(vertex_t v) {
        v->time_stop = graph_clock++;
        v->color = BLACK;
    }
    // Breadth-first: reached (queued), leaving the queue, done with its far ends.
    void reach(vertex_t v, uint32_t parent, uint32_t level) {
        v->color = GRAY;
        v->cost = level;
        v->parent_identifier = parent;
        v->visited = 1;
    }
    void leave(vertex_t v) { v->time_start = graph_clock++; }
    void done(vertex_t v) {
        v->color = BLACK;
        v->time_stop = graph_clock++;
    }

private:
    static void enter(vertex_t v) {
        v->color = GRAY;
        v->visited = 1;
        v->time_start = graph_clock++;
    }
};

// The marks of every slot kept aside: which slots hold a vertex, which can no longer be entered
// (a hole, a vertex not WHITE or visited, or one the walk entered), one bit each, and with
// `stamps` the depth-first times and parent of each slot. Nothing is written to a record until
// commit. Handles are slots; every far end handed to it must be below the table length (a
// checked view's are).
class ScratchMarks {
public:
    using Handle = uint32_t;

    ScratchMarks(graph_t graph, bool stamps);
    ~ScratchMarks();
    ScratchMarks(const ScratchMarks &) = delete;
    ScratchMarks &operator=(const ScratchMarks &) = delete;

    // False when the scratch could not be had (the error code is then as it was).
    bool ready() const { return bits_ != nullptr && (!stamped_ || stamps_ != nullptr); }
    // Reads every record's colour and visited mark (and its finishing time), and the clock.
    // False when a vertex's identifier is not its slot (a checked view rules that out).
    bool load();
    // Every present vertex can be entered again, times 0, no parent, clock 0.
    void reset();

    bool open(uint32_t u) const { return !test(blocked_, u); }
    bool present(uint32_t u) const { return test(bits_, u); }
    void root(uint32_t u) {
        stamps_[u].parent = kNoVertex;
        enter(u);
    }
    void child(uint32_t u, uint32_t parent) {
        stamps_[u].parent = parent;
        enter(u);
    }
    void finish(uint32_t u) { stamps_[u].stop = clock++; }
    void reach(uint32_t u, uint32_t, uint32_t) { block(u); }
    void leave(uint32_t) {}
    void done(uint32_t) {}

    // Slot u's finishing time as its record would now hold it (0 for a hole).
    uint32_t stop(uint32_t u) const { return stamps_[u].stop; }

    // Depth-first: writes the marks of every vertex entered since load() or reset() into its
    // record (BLACK, visited, its times, its parent: a root's only after a reset, where it is
    // none), and the clock.
    void commit();
    // Breadth-first: writes the marks of the `count` vertices queued since load(), in queue
    // order (BLACK, visited, level as cost, parent, and the times 2k and 2k + 1 on from the
    // clock), and the clock.
    template <typename Queued>
    void commit(const Queued *queue, uint32_t count);

    uint32_t clock = 0;

private:
    struct Stamp {
        uint32_t start;
        uint32_t stop;
        uint32_t parent;
    };
    static bool test(const uint64_t *bits, uint32_t id) {
        return (bits[id >> 6] >> (id & 63) & 1) != 0;
    }
    void block(uint32_t u) { blocked_[u >> 6] |= uint64_t{1} << (u & 63); }
    void enter(uint32_t u) {
        block(u);
        entered_[u >> 6] |= uint64_t{1} << (u & 63);
        stamps_[u].start = clock++;
    }

    graph_t graph_;
    uint32_t n_;
    int64_t words_;
    bool stamped_;
    bool after_reset_ = false;
    uint64_t *bits_ = nullptr;  // present, then blocked, then (stamped) entered
    uint64_t *blocked_ = nullptr;
    uint64_t *entered_ = nullptr;
    Stamp *stamps_ = nullptr;
};

template <typename Queued>
void ScratchMarks::commit(const Queued *queue, uint32_t count) {
    void *const *slots = graph_->vertices->data;
    constexpr uint32_t kAhead = tuning::kRecordsAhead;
    for (uint32_t k = 0; k < count; ++k) {
        // The vertex table and then the records are reached in queue order: ask ahead for both.
        if (k + 2 * kAhead < count) __builtin_prefetch(slots + queue[k + 2 * kAhead].id);
        if (k + kAhead < count) __builtin_prefetch(slots[queue[k + kAhead].id], 1);
        const Queued &q = queue[k];
        const auto v = static_cast<vertex_t>(slots[q.id]);
        v->color = BLACK;
        v->visited = 1;
        v->cost = q.level;
        v->parent_identifier = q.parent;
        v->time_start = clock++;
        v->time_stop = clock++;
    }
    graph_clock = clock;
}

// ----- the walks ----------------------------------------------------------------------------

// Depth-first visits (the recursive walk turned into a loop over explicit frames, each frame
// holding its vertex's open cursor, so the traced source sees the same calls in the same
// order as a recursive visit). Records every vertex a visit finishes, in finishing order.
template <typename Arcs, typename Marks>
class DepthFirst {
public:
    using Handle = typename Arcs::Handle;

    DepthFirst(graph_t graph, const Arcs &arcs, Marks &marks)
        : arcs_(arcs), marks_(marks), n_(table_length(graph)) {
        const int64_t n = n_ == 0 ? 1 : n_;
        frames_ = new_array<Frame>(n);
        finished_ = frames_ == nullptr ? nullptr : new_array<uint32_t>(n);
    }
    ~DepthFirst() {
        if (frames_ != nullptr) _delete(frames_);
        if (finished_ != nullptr) _delete(finished_);
    }
    DepthFirst(const DepthFirst &) = delete;
    DepthFirst &operator=(const DepthFirst &) = delete;

    // False when the frames could not be allocated (MEMORY_ALLOCATION stored).
    bool ready() const { return finished_ != nullptr; }
    // From now on reads the arcs of `arcs` (the marks stay as they are).
    void follow(const Arcs &arcs) { arcs_ = arcs; }
    // From now on walks the graph as if every edge with an end flagged in `excluded` (one byte
    // per table slot) had been removed; null walks the whole graph again.
    void exclude(const uint8_t *excluded) { excluded_ = excluded; }
    // Visits slot u unless it is past the table, a hole, not WHITE or already visited. The
    // test is made here, in the caller's loop over the roots: most roots of a walk over the
    // whole table have been entered from another one.
    void visit(uint32_t u) {
        finished_count_ = 0;
        if (u >= n_) return;
        const Handle root = arcs_.vertex(u);
        if (marks_.open(root)) walk_from(root);
    }

    // After a visit: the vertices it finished, in finishing order.
    const uint32_t *finished() const { return finished_; }
    uint32_t finished_count() const { return finished_count_; }

private:
    [[gnu::noinline]] void walk_from(Handle root);

    // A vertex on the path with its open cursor (a slot handle is its identifier).
    struct RecordFrame {
        Handle vertex;
        uint32_t id;
        typename Arcs::Cursor cursor;
        Handle handle() const { return vertex; }
    };
    struct SlotFrame {
        uint32_t id;
        typename Arcs::Cursor cursor;
        uint32_t handle() const { return id; }
    };
    using Frame = std::conditional_t<std::is_same_v<Handle, uint32_t>, SlotFrame, RecordFrame>;

    Arcs arcs_;
    Marks &marks_;
    uint32_t n_;
    Frame *frames_ = nullptr;
    uint32_t *finished_ = nullptr;
    uint32_t finished_count_ = 0;
    const uint8_t *excluded_ = nullptr;
};

template <typename Arcs, typename Marks>
void DepthFirst<Arcs, Marks>::walk_from(Handle root) {
    // Locals, so that the stores into frames and marks do not make them be read again.
    Frame *const frames = frames_;
    uint32_t *const finished = finished_;
    const uint8_t *const excluded = excluded_;
    const uint32_t n = n_;
    // The path holds `depth` vertices: the deepest in `top`, out of the array, so that its
    // cursor stays in registers while its far ends are taken; the others in frames[0, depth - 1).
    uint32_t depth = 1, count = 0;
    Frame top;
    auto enter = [&](Handle v, uint32_t id) {
        if constexpr (!std::is_same_v<Frame, SlotFrame>) top.vertex = v;
        top.id = id;
        arcs_.open(top.cursor, id);
        arcs_.ahead(top.cursor, marks_);
    };
    marks_.root(root);
    enter(root, arcs_.id(root));
    for (;;) {
        Handle v;
        if ((excluded != nullptr && top.id < n && excluded[top.id]) ||
            !arcs_.next(top.cursor, top.id, &v)) {
            // Every far end handled: the vertex is finished. The frame below is read next; the
            // one below that is asked for now.
            marks_.finish(top.handle());
            finished[count++] = top.id;
            if (--depth == 0) break;
            top = frames[depth - 1];
            if (depth >= 2) arcs_.resume(frames[depth - 2].cursor);
            continue;
        }
        if (!marks_.open(v)) continue;
        const uint32_t id = arcs_.id(v);
        if (excluded != nullptr && id < n && excluded[id]) continue;
        // A vertex is entered once, so the path never holds more than n vertices.
        marks_.child(v, top.id);
        frames[depth++ - 1] = top;
        enter(v, id);
    }
    finished_count_ = count;
}

// Breadth-first visits with one array queue (every vertex enters it at most once over all the
// visits of one walk). The queue keeps each vertex's identifier, parent and level beside its
// handle; the window of queued vertices whose cursors are open ahead is the source's.
// A queued vertex: its handle, identifier, parent and level (a slot handle is its identifier).
template <typename Handle>
struct QueuedVertex {
    Handle vertex;
    uint32_t id;
    uint32_t parent;
    uint32_t level;
    Handle handle() const { return vertex; }
};
template <>
struct QueuedVertex<uint32_t> {
    uint32_t id;
    uint32_t parent;
    uint32_t level;
    uint32_t handle() const { return id; }
};

template <typename Arcs, typename Marks>
class BreadthFirst {
public:
    using Handle = typename Arcs::Handle;
    using Queued = QueuedVertex<Handle>;

    BreadthFirst(graph_t graph, const Arcs &arcs, Marks &marks)
        : arcs_(arcs),
          marks_(marks),
          n_(table_length(graph)),
          queue_(n_ == 0 ? nullptr : new_array<Queued>(n_)) {}
    ~BreadthFirst() {
        if (queue_ != nullptr) _delete(queue_);
    }
    BreadthFirst(const BreadthFirst &) = delete;
    BreadthFirst &operator=(const BreadthFirst &) = delete;

    bool ready() const { return queue_ != nullptr || n_ == 0; }
    void visit(uint32_t s);
    // Forgets the queue (after the marks were reset, so vertices may be queued again).
    void restart() { tail_ = 0; }
    // Every vertex queued by the visits so far, in queue order.
    const Queued *queue() const { return queue_; }
    uint32_t queued() const { return tail_; }

private:
    static Queued queued(Handle v, uint32_t id, uint32_t parent, uint32_t level) {
        if constexpr (std::is_same_v<Handle, uint32_t>)
            return Queued{id, parent, level};
        else
            return Queued{v, id, parent, level};
    }

    Arcs arcs_;
    Marks &marks_;
    uint32_t n_;
    Queued *queue_;
    uint32_t tail_ = 0;
};

template <typename Arcs, typename Marks>
void BreadthFirst<Arcs, Marks>::visit(uint32_t s) {
    if (s >= n_) return;
    const Handle source = arcs_.vertex(s);
    if (!marks_.open(source)) return;
    const uint32_t window = arcs_.window();
    typename Arcs::Cursor open[kWindow];
    // The queue's end in a local: the stores into the queue cannot then make it be read again.
    Queued *const queue = queue_;
    uint32_t tail = tail_;
    uint32_t head = tail, opened = tail;
    marks_.reach(source, kNoVertex, 0);
    queue[tail++] = queued(source, s, kNoVertex, 0);
    constexpr uint32_t kFar = tuning::kRecordsAhead, kNear = kFar / 2;
    while (head < tail) {
        if (head + kFar < tail) arcs_.queued(queue[head + kFar].id);
        if (head + kNear < tail) arcs_.near(queue[head + kNear].id);
        const Queued u = queue[head];
        // A copy, so that the loop below keeps the cursor in registers.
        typename Arcs::Cursor cursor;
        if constexpr (Arcs::kOpensAhead) {
            for (; opened < tail && opened < head + window; ++opened) {
                typename Arcs::Cursor &ahead = open[opened % kWindow];
                arcs_.open(ahead, queue[opened].id);
                arcs_.prime(ahead, queue[opened].id);
            }
            cursor = open[head % kWindow];
        } else {
            arcs_.open(cursor, u.id);
        }
        ++head;
        marks_.leave(u.handle());
        const uint32_t level = u.level + 1;
        for (Handle v; arcs_.next(cursor, u.id, &v);) {
            if (!marks_.open(v)) continue;
            queue[tail++] = queued(v, arcs_.id(v), u.id, level);
            marks_.reach(v, u.id, level);
        }
        marks_.done(u.handle());
    }
    tail_ = tail;
}

// The connected components' depth-first trees (clock set to 0 first, marks as they are),
// appended to `groups` as new lists; with `excluded`, of the graph without the edges that
// touch a flagged vertex. False on an allocation failure, with `groups` unchanged.
bool depth_first_trees(graph_t graph, linked_list_t groups, const uint8_t *excluded);

}  // namespace vardelo::detail
