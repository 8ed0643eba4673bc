// Private helpers of the graph algorithms: vertex-table access, the representation's
// neighbour cursors wrapped so that every early exit releases them, and the two elementary
// walks (depth-first with an explicit frame stack, breadth-first with an array queue) that the
// traversals, connectivity and cut analyses share.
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
#include "internal/per_thread.h"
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

// True when the graph's store is one of the library's own (matrix or lists), whose slots
// have no effect beyond the contract: only then may a log-free path leave out whole store
// operations (a transpose, a snapshot) that a caller's store would see.
bool library_store(graph_t graph);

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
    static constexpr uint8_t kAhead = 8;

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

// How many far ends a LookaheadNeighbours fetches at a time in this call.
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

// The store's arcs copied once into two arrays: the far ends of the arcs leaving v are
// targets()[offsets()[v]] to targets()[offsets()[v + 1] - 1], present vertices in the order the
// store enumerates them (a hole has no arc). An analysis that walks the graph more than once
// enumerates the store once this way and then reads the copy, which is sequential memory
// instead of the store's lookups. Only for the library's own stores without a log (a caller's
// store or a log would see fewer enumerations); the caller checks that.
class ArcArrays {
public:
    ArcArrays() = default;
    ~ArcArrays();
    ArcArrays(const ArcArrays &) = delete;
    ArcArrays &operator=(const ArcArrays &) = delete;

    // Copies the arcs of `graph`, vertex by vertex in identifier order. False (the copy then
    // empty) when storage could not be had, a far end lies outside the table or the store
    // stored a code; the error code is left changed, for the caller to restore.
    bool copy(graph_t graph);
    // Makes this the reversal of `forward`: the far ends of v are then the vertices with an arc
    // into v, in increasing identifier order (the order in which the library's stores
    // enumerate a transposed graph). False when storage could not be had.
    bool reverse_of(const ArcArrays &forward);

    const uint32_t *offsets() const { return offsets_; }
    const uint32_t *targets() const { return targets_; }

private:
    void clear();

    uint32_t n_ = 0;
    uint32_t *offsets_ = nullptr;
    uint32_t *targets_ = nullptr;
};

// Depth-first visits (the recursive walk turned into a loop over explicit frames, each frame
// holding its vertex's open cursor, so the representation sees the same calls in the same
// order). Optionally records every vertex it finishes, in finishing order.
class DepthFirstWalk {
public:
    explicit DepthFirstWalk(graph_t graph);
    ~DepthFirstWalk();
    DepthFirstWalk(const DepthFirstWalk &) = delete;
    DepthFirstWalk &operator=(const DepthFirstWalk &) = delete;

    // False when the frame stack could not be allocated (MEMORY_ALLOCATION stored).
    bool ready() const { return frames_ != nullptr; }
    // Visits `u` unless it is missing, not WHITE or already visited.
    void visit(uint32_t u);
    // From now on walks the graph as if every edge with an end flagged in `excluded` (one
    // byte per table slot) had been removed; null walks the whole graph again.
    void exclude(const uint8_t *excluded) { excluded_ = excluded; }
    // From now on walks the arcs of `arcs` (a copy of the store's, or of its transpose)
    // instead of enumerating the store; null walks the store again.
    void follow(const ArcArrays *arcs) {
        offsets_ = arcs == nullptr ? nullptr : arcs->offsets();
        sources_ = arcs == nullptr ? nullptr : arcs->targets();
        mirrored_ = false;
    }
    // While following copied arcs: from now until the next follow(), reads whether a far end
    // can be entered (WHITE and not visited) from one bit per slot taken now and kept up to
    // date by the walk itself, so skipping a far end touches no vertex record. Only for a run
    // of visits between which nothing else writes those marks. Without room for the bits the
    // walk reads the records as before (and the error code stays as it was).
    void mirror_marks();
    // While the marks are mirrored: true when slot `id` (below the table length) holds a
    // vertex that is not WHITE or is visited. Otherwise it reads the record.
    bool entered(uint32_t id) const {
        if (mirrored_) return (entered_[id >> 6] >> (id & 63) & 1) != 0;
        vertex_t v = vertex_at(graph_, id);
        return v != nullptr && (v->color != WHITE || v->visited);
    }

    // After a visit: the vertices it finished, in finishing order.
    const uint32_t *finished() const { return finished_; }
    uint32_t finished_count() const { return finished_count_; }

private:
    struct Frame;
    void enter(vertex_t v);

    graph_t graph_;
    uint32_t capacity_;
    Frame *frames_;
    uint32_t *finished_;
    uint32_t finished_count_ = 0;
    const uint8_t *excluded_ = nullptr;
    const uint32_t *offsets_ = nullptr;
    const uint32_t *sources_ = nullptr;
    uint64_t *entered_ = nullptr;  // the mirrored marks: bit set when a slot cannot be entered
    bool mirrored_ = false;
};

// Breadth-first visits with one array queue (every vertex enters it at most once per visit).
class BreadthFirstWalk {
public:
    explicit BreadthFirstWalk(graph_t graph);
    ~BreadthFirstWalk();
    BreadthFirstWalk(const BreadthFirstWalk &) = delete;
    BreadthFirstWalk &operator=(const BreadthFirstWalk &) = delete;

    bool ready() const { return queue_ != nullptr || capacity_ == 0; }
    void visit(uint32_t s);

private:
    static constexpr uint32_t kWindow = 8;  // queued vertices whose enumeration is open
    struct Queued {
        vertex_t vertex;
        uint32_t id;
        double cost;  // the distance written into the record
    };

    graph_t graph_;
    uint32_t capacity_;
    Queued *queue_;
};

// ----- log-free walks over the adjacency lists' layout ------------------------------------
//
// With no log stream attached and the library's own list store serving every identifier of
// the table, the walks read each vertex's far ends straight from the store's layout and keep
// their state in scratch arrays: which slots can still be entered (a bit each), the times and
// parents of the vertices they enter. Nothing is written to a vertex record until the walk is
// over; then commit() writes each entered vertex's final marks once. So a walk that meets
// something the layout cannot answer for (an arc into a hole or past the table) gives up with
// every record as it was, and the caller takes the traced way from the start.
//
// The far ends read from the layout are those the table's enumeration gives through the edge
// records (an edge stored under (i, j) joins the vertices of slots i and j, as graph_add_edge
// makes it and the store's transposition keeps it).

// True when the walks may read the list store's layout for this call (see above).
bool reads_list_layout(graph_t graph);

// The far ends leaving each vertex, as the list store keeps them.
struct StoreArcs {
    const void *store;  // a ListStore
    const uint32_t *ends(uint32_t u, uint32_t *count) const;
    void prefetch(uint32_t u) const;
};

// The far ends leaving each vertex in one array: targets[offsets[u]] to
// targets[offsets[u + 1] - 1].
struct PackedArcs {
    const uint32_t *offsets;
    const uint32_t *targets;
    const uint32_t *ends(uint32_t u, uint32_t *count) const {
        *count = offsets[u + 1] - offsets[u];
        return targets + offsets[u];
    }
    void prefetch(uint32_t u) const { __builtin_prefetch(offsets + u); }
};

// The times and parent a walk over the layout gives one vertex, kept together so that entering
// and finishing it touch one place.
struct Stamp {
    uint32_t start;
    uint32_t stop;
    uint32_t parent;
};

// The marks of every slot as a walk over the layout sees them, one bit each: which slots hold
// a vertex, and which can no longer be entered (a hole, a vertex not WHITE or visited, or one
// the walk entered).
class SlotMarks {
public:
    explicit SlotMarks(graph_t graph);
    ~SlotMarks();
    SlotMarks(const SlotMarks &) = delete;
    SlotMarks &operator=(const SlotMarks &) = delete;

    bool ready() const { return bits_ != nullptr; }
    // Reads every record's colour and visited mark (and, with `stamps`, its finishing time
    // into the stamp's stop, 0 for a hole). False when a vertex's identifier is not its slot: the
    // layout's far ends would then name other vertices than the records do.
    bool load(Stamp *stamps);
    // Every present vertex can be entered again (the marks after a reset).
    void reset();
    bool present(uint32_t id) const { return test(bits_, id); }
    bool blocked(uint32_t id) const { return test(bits_ + words_, id); }
    void block(uint32_t id) { bits_[words_ + (id >> 6)] |= uint64_t{1} << (id & 63); }
    uint32_t length() const { return n_; }
    graph_t graph() const { return graph_; }

private:
    static bool test(const uint64_t *bits, uint32_t id) {
        return (bits[id >> 6] >> (id & 63) & 1) != 0;
    }

    graph_t graph_;
    uint32_t n_;
    int64_t words_;
    uint64_t *bits_ = nullptr;  // present, then blocked
};

// Depth-first visits over the layout (or a packed copy of arcs), in the order of DepthFirstWalk.
class ListDepthFirst {
public:
    explicit ListDepthFirst(graph_t graph);
    ~ListDepthFirst();
    ListDepthFirst(const ListDepthFirst &) = delete;
    ListDepthFirst &operator=(const ListDepthFirst &) = delete;

    // False when the scratch could not be had (the error code is then as it was).
    bool ready() const;
    // Reads the marks (SlotMarks::load); false when the layout cannot stand in for them.
    bool load() { return marks_.load(stamps_); }
    // The marks after a reset: every present vertex can be entered, times 0, no parent.
    void reset();
    bool can_enter(uint32_t u) const { return !marks_.blocked(u); }
    bool present(uint32_t u) const { return marks_.present(u); }
    // Visits u (which can be entered) along `arcs`, stamping times from `clock`. False when an
    // arc leads into a hole or past the table: nothing has been written to a record.
    template <typename Arcs>
    bool visit(uint32_t u, const Arcs &arcs);
    // After a visit: the vertices it finished, in finishing order.
    const uint32_t *finished() const { return finished_; }
    uint32_t finished_count() const { return finished_count_; }
    // Slot u's finishing time as its record would now hold it (0 for a hole).
    uint32_t stop(uint32_t u) const { return stamps_[u].stop; }
    const SlotMarks &marks() const { return marks_; }
    // Writes the marks of every vertex entered since load() or reset() into its record: BLACK,
    // visited, its times and its parent (a root's parent only after a reset, where it is none).
    void commit();

    uint32_t clock = 0;

private:
    struct Frame {
        const uint32_t *next;  // far ends not yet looked at
        uint32_t left;
        uint32_t id;
    };

    SlotMarks marks_;
    uint32_t n_;
    bool after_reset_ = false;
    Stamp *stamps_ = nullptr;  // stamps and finished: n entries each
    uint32_t *finished_ = nullptr;
    uint64_t *entered_ = nullptr;  // a bit per slot entered since load() or reset()
    Frame *frames_ = nullptr;
    uint32_t finished_count_ = 0;
};

// Breadth-first visits over the layout, in the order of BreadthFirstWalk. The queue of every
// visit since load() stays in one array (each vertex with its parent and distance): the k-th
// vertex to leave it got the times 2k and 2k + 1 of a clock set to 0.
class ListBreadthFirst {
public:
    explicit ListBreadthFirst(graph_t graph);
    ~ListBreadthFirst();
    ListBreadthFirst(const ListBreadthFirst &) = delete;
    ListBreadthFirst &operator=(const ListBreadthFirst &) = delete;

    bool ready() const { return marks_.ready() && queue_ != nullptr; }
    bool load() { return marks_.load(nullptr); }
    bool can_enter(uint32_t u) const { return !marks_.blocked(u); }
    // As ListDepthFirst::visit.
    bool visit(uint32_t s);
    // Writes every queued vertex's marks, stamping times from `clock`; returns the clock the
    // traced walk leaves.
    uint32_t commit(uint32_t clock);

private:
    struct Queued {
        uint32_t id;
        uint32_t parent;
        uint32_t level;
    };

    SlotMarks marks_;
    Queued *queue_ = nullptr;
    uint32_t tail_ = 0;
};

// The store's arcs packed into arrays, as they are and transposed (each vertex's far ends in
// increasing order, the order in which the store enumerates a transposed graph): a walk over
// them reads compact memory instead of a record and a block per vertex.
class PackedLists {
public:
    PackedLists() = default;
    ~PackedLists();
    PackedLists(const PackedLists &) = delete;
    PackedLists &operator=(const PackedLists &) = delete;

    // Packs the arcs, and with `transposed` their transposition too. False when storage could
    // not be had (the error code is then as it was) or an arc leaves or enters a slot that
    // holds no vertex or lies past the table.
    bool build(const SlotMarks &marks, bool transposed);
    PackedArcs forward() const { return PackedArcs{arrays_[0], arrays_[1]}; }
    PackedArcs transposed() const { return PackedArcs{arrays_[2], arrays_[3]}; }

private:
    uint32_t *arrays_[4] = {};  // offsets and targets, forward then transposed
};

// Packs the list store's arcs (no transposition) when its layout can answer for the table
// (see SlotMarks::load and PackedLists::build); the caller has checked reads_list_layout.
// False otherwise, with the error code as it was.
bool pack_list_layout(graph_t graph, PackedLists &packed);

// The connected components' depth-first trees (clock set to 0 first, marks as they are),
// appended to `groups` as new lists; with `excluded`, of the graph without the edges that
// touch a flagged vertex. False on an allocation failure, with `groups` unchanged.
bool depth_first_trees(graph_t graph, linked_list_t groups, const uint8_t *excluded);

}  // namespace vardelo::detail
