// Adjacency lists: the edge store of a sparse graph. Each vertex keeps its outgoing edges
// sorted by far end and the sources of its incoming edges sorted by identifier, so that
// neighbours come in increasing identifier order, exactly as the adjacency matrix gives them,
// and every algorithm sees the same graph on either store.
//
// Layout (private to this source): one record per vertex (two counts and one block) holding
// the out-edges, their far ends and the in-sources, so an arc costs 12 bytes where it leaves
// and 4 where it enters, plus the slack of room made ahead (room for 4 from the first entry,
// below 1.5x beyond). The records and the blocks' first two parts are in the arc view's format
// (internal/graph_view.h), so the store lends them to the algorithms as its view once they
// pass the view's checks; those checks are kept (`checked`) until an edge is stored through
// the table's add_edge slot, the store is loaded, or an identity is rewritten.
//
// The sources are an index over the out-edges, built the first time something needs them (a
// degree counting in-edges, the removal of a vertex, a transposition) and kept by every edit
// from then on: a graph that is built and then walked never pays for it.
//
// Invariants: the far ends of a vertex's out-edges and the sources of its in-edges are
// strictly increasing; while `indexed`, (i, j) is among i's out-edges exactly when i is among
// j's sources, and before, every in-count is 0; `arcs` counts the pairs; a vertex with no arc
// has no block; a block is at least as large as its counts' capacities need (removals shrink
// the layout in place and keep the block).
// The store never creates or destroys an edge, except through the destructor handed to
// delete_vertex_edges. An enumeration cursor is no heap block: the cursor value itself holds
// the far end last returned and its position.
#include "graph_list.h"

#include <bit>
#include <cstddef>
#include <cstring>

#include "internal/check.h"
#include "internal/graph_view.h"
#include "internal/list_store.h"
#include "internal/memory.h"
#include "internal/rewrites.h"
#include "internal/tuning.h"

static_assert(sizeof(void *) == 8, "cursors pack a far end and a position into a pointer");

namespace {

constexpr const char kModule[] = "src/graph_list";
constexpr uint32_t kNone = UINT32_MAX;
// Edge records an enumeration asks the cache for ahead, lists up to kCounted long are searched
// without branches, arcs a pass over every arc looks ahead for the cache (internal/tuning.h).
constexpr uint32_t kPrefetched = vardelo::detail::tuning::kEnumeratedEdgesAhead;
constexpr uint32_t kCounted = vardelo::detail::tuning::kCountedSearch;
constexpr uint32_t kArcsAhead = vardelo::detail::tuning::kIndexedArcsAhead;

// Laid out as the arc view's run record: the out count, then the store's own in count, then
// the block. A vertex's block holds, at capacities derived from its two counts,
//
//     [ out edges: capacity(out) x edge_t ][ out far ends: capacity(out) x uint32 ]
//     [ in sources: source_capacity(in) x uint32 ]
struct Adjacency {
    uint32_t out;          // edges leaving the vertex
    uint32_t in;           // edges entering it
    unsigned char *block;  // null while both counts are 0
};
static_assert(sizeof(Adjacency) == vardelo::detail::kRunRecordBytes);
static_assert(offsetof(Adjacency, out) == vardelo::detail::kRunCountAt);
static_assert(offsetof(Adjacency, block) == vardelo::detail::kRunBaseAt);

struct ListStore {
    uint32_t size;    // identifiers served: 0 to size - 1
    uint32_t length;  // entries of `vertices`; identifiers beyond have no arc
    uint64_t arcs;    // stored pairs
    Adjacency *vertices;
    bool indexed;      // the sources of in-edges are kept
    uint64_t checked;  // the identity rewrites count when the view's arc checks last passed; 0
                       // when they have not passed since the store last changed that way
};

ListStore *store_of(void *graph) {
    return static_cast<ListStore *>(graph);
}

// Room for `count` out-edges: the view's run format.
constexpr uint64_t capacity(uint64_t count) {
    return vardelo::detail::run_slots(count);
}

// Room for `count` sources. They are the store's alone (the view never reads them) and most
// vertices gain theirs all at once, when the index is built: their room starts at 2, since a
// first block's room of 4 would cost a vertex of 1 or 2 sources 8 bytes and save nothing.
constexpr uint64_t source_capacity(uint64_t count) {
    return count <= 4 ? (count + 1) & ~uint64_t{1} : vardelo::detail::run_slots(count);
}

constexpr size_t block_bytes(uint64_t out, uint64_t in) {
    return static_cast<size_t>(capacity(out) * 12 + source_capacity(in) * 4);
}

edge_t *out_edges(const Adjacency &a) {
    return reinterpret_cast<edge_t *>(a.block);
}
uint32_t *out_ids(const Adjacency &a) {
    return reinterpret_cast<uint32_t *>(a.block + capacity(a.out) * 8);
}
uint32_t *in_ids(const Adjacency &a) {
    return reinterpret_cast<uint32_t *>(a.block + capacity(a.out) * 12);
}

// First position in ids[0, count) whose value is not below `id`. Short lists (most vertices
// of a sparse graph) are counted through without a branch per entry, which a binary search
// would mispredict about every other step.
uint32_t lower_bound(const uint32_t *ids, uint32_t count, uint32_t id) {
    if (count <= kCounted) {
        uint32_t below = 0;
        for (uint32_t k = 0; k < count; ++k) below += ids[k] < id;
        return below;
    }
    uint32_t low = 0, high = count;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        if (ids[middle] < id)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

// Position of `id` in ids[0, count), or count when it is absent.
uint32_t find(const uint32_t *ids, uint32_t count, uint32_t id) {
    const uint32_t at = lower_bound(ids, count, id);
    return at < count && ids[at] == id ? at : count;
}

Adjacency *adjacency(ListStore *store, uint32_t vertex) {
    return vertex < store->length ? &store->vertices[vertex] : nullptr;
}

// The edge stored under (from, to), or null.
edge_t lookup(ListStore *store, uint32_t from, uint32_t to) {
    const Adjacency *a = adjacency(store, from);
    if (a == nullptr || a->out == 0) return nullptr;
    const uint32_t at = find(out_ids(*a), a->out, to);
    return at < a->out ? out_edges(*a)[at] : nullptr;
}

// Makes the per-vertex array cover `vertex` (which is below size); false when it cannot grow.
bool cover(ListStore *store, uint32_t vertex) {
    if (vertex < store->length) return true;
    uint64_t length = uint64_t{store->length} * 2;
    if (length < uint64_t{vertex} + 1) length = uint64_t{vertex} + 1;
    if (length < 8) length = 8;
    if (length > store->size) length = store->size;
    auto *grown = vardelo::detail::resize_array(store->vertices, static_cast<int64_t>(length));
    if (grown == nullptr) return false;
    std::memset(static_cast<void *>(grown + store->length), 0,
                (length - store->length) * sizeof(Adjacency));
    store->vertices = grown;
    store->length = static_cast<uint32_t>(length);
    return true;
}

// Makes a's block large enough for `out` and `in` entries, keeping its present layout (the
// counts are not changed); false when it cannot grow, with the block as it was.
bool reserve(Adjacency &a, uint64_t out, uint64_t in) {
    if (capacity(out) == capacity(a.out) && source_capacity(in) == source_capacity(a.in))
        return true;
    void *grown = vardelo::detail::reallocate(a.block, block_bytes(out, in));
    if (grown == nullptr) return false;
    a.block = static_cast<unsigned char *>(grown);
    return true;
}

// Moves the far ends and the sources from the layout of a.out out-edges to that of `out`.
// The far ends move first when the out part shrinks, the sources first when it grows, so that
// neither overwrites the other.
void relayout(Adjacency &a, uint32_t out) {
    const uint64_t from = capacity(a.out), to = capacity(out);
    if (from == to) return;
    const size_t ends = size_t{a.out < out ? a.out : out} * 4;
    unsigned char *b = a.block;
    if (a.in == 0) {  // no sources to keep clear of (always so before the index is built)
        std::memmove(b + to * 8, b + from * 8, ends);
        return;
    }
    if (to > from) {
        std::memmove(b + to * 12, b + from * 12, size_t{a.in} * 4);
        std::memmove(b + to * 8, b + from * 8, ends);
    } else {
        std::memmove(b + to * 8, b + from * 8, ends);
        std::memmove(b + to * 12, b + from * 12, size_t{a.in} * 4);
    }
}

// Inserts (far end `id`, `edge`) at position `at` of a's out-edges; the block is reserved.
void insert_out(Adjacency &a, uint32_t at, uint32_t id, edge_t edge) {
    relayout(a, a.out + 1);
    const uint32_t old = a.out;
    ++a.out;
    edge_t *edges = out_edges(a);
    uint32_t *ids = out_ids(a);
    if (at < old) {  // edges arriving in order are appended: nothing moves
        std::memmove(edges + at + 1, edges + at, size_t{old - at} * sizeof(edge_t));
        std::memmove(ids + at + 1, ids + at, size_t{old - at} * 4);
    }
    edges[at] = edge;
    ids[at] = id;
}

// Inserts (far end `id`, `edge`) at position `at` of the out-edges of a vertex whose block
// holds no sources (as every block does before the index is built): in place while the
// capacity lasts, otherwise into a new block laid out for the new count from the start, so
// that each entry is copied once. False when storage failed, with the block as it was.
bool insert_unindexed(Adjacency &a, uint32_t at, uint32_t id, edge_t edge) {
    const uint32_t old = a.out;
    const uint64_t grown = capacity(uint64_t{old} + 1);
    if (grown == capacity(old)) {
        edge_t *edges = out_edges(a);
        uint32_t *ids = out_ids(a);
        for (uint32_t k = old; k > at; --k) {  // few entries: no library call for them
            edges[k] = edges[k - 1];
            ids[k] = ids[k - 1];
        }
        edges[at] = edge;
        ids[at] = id;
        a.out = old + 1;
        return true;
    }
    auto *block =
        static_cast<unsigned char *>(vardelo::detail::allocate(block_bytes(uint64_t{old} + 1, 0)));
    if (block == nullptr) return false;
    auto *edges = reinterpret_cast<edge_t *>(block);
    auto *ids = reinterpret_cast<uint32_t *>(block + grown * 8);
    if (old > 0) {
        const edge_t *was_edges = out_edges(a);
        const uint32_t *was_ids = out_ids(a);
        for (uint32_t k = 0; k < old; ++k) {
            const uint32_t to = k < at ? k : k + 1;
            edges[to] = was_edges[k];
            ids[to] = was_ids[k];
        }
        _delete(a.block);
    }
    edges[at] = edge;
    ids[at] = id;
    a.block = block;
    a.out = old + 1;
    return true;
}

// Inserts source `id` at position `at` of a's in-edges; the block is reserved.
void insert_in(Adjacency &a, uint32_t at, uint32_t id) {
    uint32_t *ids = in_ids(a);
    std::memmove(ids + at + 1, ids + at, size_t{a.in - at} * 4);
    ids[at] = id;
    ++a.in;
}

// Releases a's block once it holds nothing.
void release_if_empty(Adjacency &a) {
    if (a.out == 0 && a.in == 0 && a.block != nullptr) {
        _delete(a.block);
        a.block = nullptr;
    }
}

// Takes out the out-edge at position `at` (the block keeps its size).
void erase_out(Adjacency &a, uint32_t at) {
    edge_t *edges = out_edges(a);
    uint32_t *ids = out_ids(a);
    const uint32_t after = a.out - at - 1;
    std::memmove(edges + at, edges + at + 1, size_t{after} * sizeof(edge_t));
    std::memmove(ids + at, ids + at + 1, size_t{after} * 4);
    relayout(a, a.out - 1);
    --a.out;
}

void erase_in(Adjacency &a, uint32_t at) {
    uint32_t *ids = in_ids(a);
    std::memmove(ids + at, ids + at + 1, size_t{a.in - at - 1} * 4);
    --a.in;
}

// Takes `source` out of the sources of `a` (it must be there).
void forget_source(Adjacency &a, uint32_t source) {
    const uint32_t at = find(in_ids(a), a.in, source);
    if (at < a.in) erase_in(a, at);
}

// Releases every block and the per-vertex array (not the record).
void release_lists(ListStore *store) {
    for (uint32_t v = 0; v < store->length; ++v)
        if (store->vertices[v].block != nullptr) _delete(store->vertices[v].block);
    if (store->vertices != nullptr) _delete(store->vertices);
    store->vertices = nullptr;
    store->length = 0;
    store->arcs = 0;
}

// A new store holding the same pairs and the same edge records as `src`; null when storage
// failed (nothing is left behind).
ListStore *clone(const ListStore *src) {
    auto *copy = vardelo::detail::new_record<ListStore>();
    if (copy == nullptr) return nullptr;
    copy->size = src->size;
    copy->length = 0;
    copy->arcs = 0;
    copy->vertices = nullptr;
    copy->indexed = src->indexed;
    copy->checked = 0;
    if (src->length == 0) return copy;
    copy->vertices = vardelo::detail::new_array<Adjacency>(src->length);
    if (copy->vertices == nullptr) {
        _delete(copy);
        return nullptr;
    }
    std::memset(static_cast<void *>(copy->vertices), 0, size_t{src->length} * sizeof(Adjacency));
    copy->length = src->length;
    for (uint32_t v = 0; v < src->length; ++v) {
        const Adjacency &from = src->vertices[v];
        if (from.block == nullptr) continue;
        const size_t bytes = block_bytes(from.out, from.in);
        void *block = vardelo::detail::allocate(bytes);
        if (block == nullptr) {
            release_lists(copy);
            _delete(copy);
            return nullptr;
        }
        std::memcpy(block, from.block, bytes);
        copy->vertices[v] = {from.out, from.in, static_cast<unsigned char *>(block)};
    }
    copy->arcs = src->arcs;
    return copy;
}

// A position in the sequence of every stored arc, sources in increasing order and each
// source's far ends in increasing order.
struct ArcCursor {
    const Adjacency *vertices;
    uint32_t length;
    uint32_t source = 0, at = 0;

    // The far end of the arc under the cursor, moving past it; kNone after the last arc.
    uint32_t take() {
        while (source < length && at >= vertices[source].out) {
            ++source;
            at = 0;
        }
        return source < length ? out_ids(vertices[source])[at++] : kNone;
    }
};

// Calls visit(source, far end) for every arc in that sequence. The far ends' records are
// reached in random order, so a second cursor runs kArcsAhead arcs ahead asking the cache for
// them, and `near(far end)` is called halfway for what visit will read through the record.
template <typename Visit, typename Near>
void for_each_arc(ListStore *store, Visit visit, Near near) {
    const Adjacency *v = store->vertices;
    ArcCursor far{v, store->length}, half{v, store->length};
    for (uint32_t k = 0; k < kArcsAhead; ++k) {
        const uint32_t t = far.take();
        if (t != kNone) __builtin_prefetch(&v[t], 1);
        if (k < kArcsAhead / 2) continue;
        const uint32_t h = half.take();
        if (h != kNone) near(h);
    }
    for (uint32_t s = 0; s < store->length; ++s) {
        // The far cursor reads these lists a few sources on.
        if (s + uint64_t{kArcsAhead} < store->length && v[s + kArcsAhead].out > 0)
            __builtin_prefetch(out_ids(v[s + kArcsAhead]));
        for (uint32_t k = 0; k < v[s].out; ++k) {
            const uint32_t t = far.take();
            if (t != kNone) __builtin_prefetch(&v[t], 1);
            const uint32_t h = half.take();
            if (h != kNone) near(h);
            visit(s, out_ids(v[s])[k]);
        }
    }
}

// Builds the sources of every vertex's in-edges from the out-edges, unless they are kept
// already; false when storage failed (MEMORY_ALLOCATION), with the store as it was. Taking the
// sources in increasing order leaves every vertex's sorted.
bool index_sources(ListStore *store) {
    if (store->indexed) return true;
    Adjacency *v = store->vertices;
    const uint32_t n = store->length;
    for_each_arc(
        store, [v](uint32_t, uint32_t t) { ++v[t].in; }, [](uint32_t) {});
    bool grown = true;
    for (uint32_t t = 0; t < n && grown; ++t) {
        const uint32_t in = v[t].in;
        if (in == 0) continue;
        v[t].in = 0;  // the block holds no sources yet
        grown = reserve(v[t], v[t].out, in);
        v[t].in = in;
    }
    for (uint32_t t = 0; t < n; ++t) v[t].in = 0;
    if (!grown) {
        for (uint32_t t = 0; t < n; ++t) release_if_empty(v[t]);
        return false;
    }
    for_each_arc(
        store, [v](uint32_t s, uint32_t t) { in_ids(v[t])[v[t].in++] = s; },
        [v](uint32_t t) { __builtin_prefetch(in_ids(v[t]) + v[t].in, 1); });
    store->indexed = true;
    return true;
}

// Edges entering `vertex`, counted over every out-list: the answer when the sources could not
// be indexed.
uint32_t count_sources(const ListStore *store, uint32_t vertex) {
    uint32_t count = 0;
    for (uint32_t s = 0; s < store->length; ++s) {
        const Adjacency &a = store->vertices[s];
        count += a.out > 0 && find(out_ids(a), a.out, vertex) < a.out;
    }
    return count;
}

// Cursor values: the far end last returned in the high half, its position + 1 in the low half
// (never 0, so an open cursor is never null).
void *encode_cursor(uint32_t far_end, uint32_t position) {
    return reinterpret_cast<void *>((uint64_t{far_end} << 32) | (uint64_t{position} + 1));
}
uint32_t cursor_far_end(void *cursor) {
    return static_cast<uint32_t>(reinterpret_cast<uint64_t>(cursor) >> 32);
}
uint32_t cursor_position(void *cursor) {
    return static_cast<uint32_t>(reinterpret_cast<uint64_t>(cursor)) - 1;
}

// Opens an enumeration of the edges leaving `vertex`: the first one, with its cursor in
// *context; null, with *context untouched, when there is none.
edge_t first(ListStore *store, uint32_t vertex, void **context) {
    const Adjacency *a = adjacency(store, vertex);
    if (a == nullptr || a->out == 0) return nullptr;
    VD_REFUSE_IF(context == nullptr, NULL_POINTER, nullptr);
    *context = encode_cursor(out_ids(*a)[0], 0);
    // The caller reads every edge record it is given (its far end at least): ask for the
    // first few now, so that their cache misses overlap.
    const edge_t *edges = out_edges(*a);
    for (uint32_t k = 1; k < a->out && k < kPrefetched; ++k) __builtin_prefetch(edges[k]);
    return edges[0];
}

// The edge after the cursor's far end, advancing the cursor; null at the end. The position
// finds it at once unless the list changed since, then the far end is searched for.
edge_t next(ListStore *store, uint32_t vertex, void **context) {
    const Adjacency *a = adjacency(store, vertex);
    if (a == nullptr || a->out == 0) return nullptr;
    const uint32_t last = cursor_far_end(*context);
    const uint32_t *ids = out_ids(*a);
    uint32_t at = cursor_position(*context);
    if (at < a->out && ids[at] == last)
        ++at;
    else
        at = lower_bound(ids, a->out, last + 1);  // last is below size, so last + 1 fits
    if (at >= a->out) return nullptr;
    *context = encode_cursor(ids[at], at);
    if (at + kPrefetched < a->out) __builtin_prefetch(out_edges(*a)[at + kPrefetched]);
    return out_edges(*a)[at];
}

// Stores `edge` under (src, dest), both below the store's size, with the edge it replaced (or
// null) in *replaced; false when storage failed, with every pair as it was.
bool put(ListStore *store, uint32_t src, uint32_t dest, edge_t edge, edge_t *replaced) {
    *replaced = nullptr;
    if (!cover(store, src > dest ? src : dest)) return false;
    Adjacency &from = store->vertices[src];
    Adjacency &to = store->vertices[dest];
    // Edges often arrive in increasing order of far end: then the new one simply goes last.
    uint32_t at = from.out;
    if (at > 0 && out_ids(from)[at - 1] >= dest) {
        at = lower_bound(out_ids(from), from.out, dest);
        if (out_ids(from)[at] == dest) {
            *replaced = out_edges(from)[at];
            out_edges(from)[at] = edge;
            return true;
        }
    }
    if (!store->indexed) {
        if (!insert_unindexed(from, at, dest, edge)) return false;
        ++store->arcs;
        return true;
    }
    // Every block grows before anything is inserted: a failure changes no pair.
    if (src == dest) {
        if (!reserve(from, uint64_t{from.out} + 1, uint64_t{from.in} + 1)) return false;
    } else if (!reserve(from, uint64_t{from.out} + 1, from.in)) {
        return false;
    } else if (!reserve(to, to.out, uint64_t{to.in} + 1)) {
        release_if_empty(from);  // a first block made for this edge alone
        return false;
    }
    insert_out(from, at, dest, edge);
    insert_in(to, to.in == 0 ? 0 : lower_bound(in_ids(to), to.in, src), src);
    ++store->arcs;
    return true;
}

vertex_t far_end(edge_t edge) {
    return edge != nullptr ? edge->vertex2 : nullptr;
}

}  // namespace

// The checks shared by the two `next` operations.
#define VD_CHECK_NEXT(graph, vertex, context)                             \
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, nullptr);                \
    VD_REFUSE_IF(vertex >= store_of(graph)->size, NULL_POINTER, nullptr); \
    VD_REFUSE_IF(context == nullptr, NULL_POINTER, nullptr);              \
    VD_REFUSE_IF(*context == nullptr, NULL_POINTER, nullptr);             \
    VD_REFUSE_IF(cursor_far_end(*context) >= store_of(graph)->size, INVALID_INPUT, nullptr)

namespace {

void *list_new(int32_t size) {
    VD_TRACE("[graph list new] size %d\n", size);
    VD_REFUSE_IF(size <= 0, NULL_POINTER, nullptr);
    auto *store = vardelo::detail::new_record<ListStore>();
    VD_REFUSE_IF(store == nullptr, NULL_POINTER, nullptr);
    store->size = static_cast<uint32_t>(size);
    store->length = 0;
    store->arcs = 0;
    store->vertices = nullptr;
    store->indexed = false;
    // An empty store passes the view's checks, and graph_add_edge's edges (list_store_put) join
    // the slots they are stored under: the checks stand until something breaks them.
    store->checked = vardelo::detail::rewrites_now();
    return store;
}

void list_delete(void *graph) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_TRACE("[graph list delete] graph %p\n", graph);
    release_lists(store_of(graph));
    _delete(graph);
}

void list_resize(void *graph, int32_t size) {
    VD_TRACE("[graph list resize] graph %p, new size %d\n", graph, size);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    // Storage follows the identifiers in use, so growing only moves the limit.
    if (size > 0 && static_cast<uint32_t>(size) > store_of(graph)->size)
        store_of(graph)->size = static_cast<uint32_t>(size);
}

void list_load(void *graph_src, void *graph_dest) {
    VD_REFUSE_IF(graph_src == nullptr, NULL_POINTER);
    VD_REFUSE_IF(graph_dest == nullptr, NULL_POINTER);
    ListStore *src = store_of(graph_src);
    ListStore *dest = store_of(graph_dest);
    VD_REFUSE_IF(src->size != dest->size, INVALID_INPUT);
    if (src == dest) return;
    // Built aside first, so that a failure leaves the destination as it was.
    ListStore *copy = clone(src);
    if (copy == nullptr) return;
    release_lists(dest);
    dest->length = copy->length;
    dest->arcs = copy->arcs;
    dest->vertices = copy->vertices;
    dest->indexed = copy->indexed;
    dest->checked = 0;
    _delete(copy);
}

void *list_store(void *graph_src) {
    VD_REFUSE_IF(graph_src == nullptr, NULL_POINTER, nullptr);
    return clone(store_of(graph_src));
}

void list_add_edge(void *graph, uint32_t src, uint32_t dest, edge_t edge) {
    VD_TRACE("[graph list add edge] graph %p, source %u, destination %u, edge %p\n", graph, src,
             dest, static_cast<void *>(edge));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(edge == nullptr, NULL_POINTER);
    ListStore *store = store_of(graph);
    VD_REFUSE_IF(src >= store->size, INVALID_INPUT);
    VD_REFUSE_IF(dest >= store->size, INVALID_INPUT);
    edge_t replaced;
    // A caller may store any edge here: the view's checks must run again.
    store->checked = 0;
    put(store, src, dest, edge, &replaced);
}

edge_t list_remove_edge(void *graph, uint32_t vertex1, uint32_t vertex2) {
    VD_TRACE("[graph list remove edge] graph %p, source %u, destination %u\n", graph, vertex1,
             vertex2);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, nullptr);
    ListStore *store = store_of(graph);
    VD_REFUSE_IF(vertex1 >= store->size, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(vertex2 >= store->size, INVALID_INPUT, nullptr);
    Adjacency *from = adjacency(store, vertex1);
    if (from == nullptr || from->out == 0 || vertex2 >= store->length) return nullptr;
    const uint32_t at = find(out_ids(*from), from->out, vertex2);
    if (at == from->out) return nullptr;
    edge_t edge = out_edges(*from)[at];
    erase_out(*from, at);
    Adjacency &to = store->vertices[vertex2];
    if (store->indexed) forget_source(to, vertex1);
    release_if_empty(*from);
    release_if_empty(to);
    --store->arcs;
    return edge;
}

edge_t list_get_edge(void *graph, uint32_t vertex1, uint32_t vertex2) {
    VD_TRACE("[graph list get edge] graph %p, source %u, destination %u\n", graph, vertex1,
             vertex2);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(vertex1 >= store_of(graph)->size, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(vertex2 >= store_of(graph)->size, INVALID_INPUT, nullptr);
    return lookup(store_of(graph), vertex1, vertex2);
}

vertex_t list_first_vertex(void *graph, uint32_t vertex, void **context) {
    VD_TRACE("[graph list first vertex] graph %p, vertex %u, context %p\n", graph, vertex,
             static_cast<void *>(context));
    VD_REFUSE_IF(graph == nullptr, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(vertex >= store_of(graph)->size, INVALID_INPUT, nullptr);
    return far_end(first(store_of(graph), vertex, context));
}

vertex_t list_next_vertex(void *graph, uint32_t vertex, void **context) {
    VD_TRACE("[graph list next vertex] graph %p, vertex %u, context %p\n", graph, vertex,
             static_cast<void *>(context));
    VD_CHECK_NEXT(graph, vertex, context);
    return far_end(next(store_of(graph), vertex, context));
}

// A cursor is no heap block: stopping early has nothing to release.
void list_delete_context(void **context) {
    VD_REFUSE_IF(context == nullptr, NULL_POINTER);
}

edge_t list_first_edge(void *graph, uint32_t vertex, void **context) {
    VD_TRACE("[graph list first edge] graph %p, vertex %u, context %p\n", graph, vertex,
             static_cast<void *>(context));
    VD_REFUSE_IF(graph == nullptr, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(vertex >= store_of(graph)->size, INVALID_INPUT, nullptr);
    return first(store_of(graph), vertex, context);
}

edge_t list_next_edge(void *graph, uint32_t vertex, void **context) {
    VD_TRACE("[graph list next edge] graph %p, vertex %u, context %p\n", graph, vertex,
             static_cast<void *>(context));
    VD_CHECK_NEXT(graph, vertex, context);
    return next(store_of(graph), vertex, context);
}

void list_iterate_edges(void *graph, vardelo_edge_handler_fn edge_handler, void *context) {
    VD_TRACE("[graph list iterate edges] graph %p, iterating function %p, context %p\n", graph,
             reinterpret_cast<void *>(edge_handler), context);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    ListStore *store = store_of(graph);
    // Entries are re-read at every step: a handler that edits the store ends or shortens the
    // walk instead of reading freed storage.
    for (uint32_t v = 0; v < store->length; ++v)
        for (uint32_t k = 0; k < store->vertices[v].out; ++k) {
            // A missing handler is refused at the first edge it would have been given.
            VD_REFUSE_IF(edge_handler == nullptr, NULL_POINTER);
            edge_handler(out_edges(store->vertices[v])[k], context);
        }
}

// Every vertex's out-edges become its in-edges and the other way round. The new lists are
// built aside (a failure leaves the store as it was): the edges entering t, taken in
// increasing source order, are exactly t's new out-edges in order.
void list_transpose(void *graph) {
    VD_TRACE("[graph list transpose] graph %p\n", graph);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    ListStore *store = store_of(graph);
    const uint32_t n = store->length;
    if (n == 0 || !index_sources(store)) return;
    vardelo::detail::ScratchArray<Adjacency> turned(n);
    if (!turned) return;
    const Adjacency *old = store->vertices;
    for (uint32_t v = 0; v < n; ++v) {
        turned[v] = {0, old[v].out, nullptr};
        if (old[v].block == nullptr) continue;
        void *block = vardelo::detail::allocate(block_bytes(old[v].in, old[v].out));
        if (block == nullptr) {
            for (uint32_t u = 0; u < v; ++u)
                if (turned[u].block != nullptr) _delete(turned[u].block);
            return;
        }
        turned[v].block = static_cast<unsigned char *>(block);
    }
    // Filling t's out part counts turned[t].out up to old[t].in; its layout is that of the
    // final count from the start.
    for (uint32_t s = 0; s < n; ++s) {
        const Adjacency &a = old[s];
        for (uint32_t k = 0; k < a.out; ++k) {
            const uint32_t t = out_ids(a)[k];
            Adjacency &b = turned[t];
            const uint64_t cap = capacity(old[t].in);
            reinterpret_cast<edge_t *>(b.block)[b.out] = out_edges(a)[k];
            reinterpret_cast<uint32_t *>(b.block + cap * 8)[b.out] = s;
            ++b.out;
        }
        if (a.out > 0)
            std::memcpy(turned[s].block + capacity(a.in) * 12, out_ids(a), size_t{a.out} * 4);
    }
    for (uint32_t s = 0; s < n; ++s) {
        const Adjacency &a = old[s];
        for (uint32_t k = 0; k < a.out; ++k)
            if (out_ids(a)[k] != s) edge_switch_vertices(out_edges(a)[k]);
        if (a.block != nullptr) _delete(a.block);
    }
    std::memcpy(static_cast<void *>(store->vertices), turned.get(), size_t{n} * sizeof(Adjacency));
}

uint32_t list_vertex_degree(void *graph, uint32_t vertex) {
    VD_TRACE("[graph list vertex degree] graph %p, vertex %u\n", graph, vertex);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    VD_REFUSE_IF(vertex >= store_of(graph)->size, INVALID_INPUT, kNone);
    ListStore *store = store_of(graph);
    const Adjacency *a = adjacency(store, vertex);
    if (a == nullptr) return 0;
    return a->out + (index_sources(store) ? a->in : count_sources(store, vertex));
}

uint32_t list_vertex_in_degree(void *graph, uint32_t vertex) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    VD_REFUSE_IF(vertex >= store_of(graph)->size, INVALID_INPUT, kNone);
    ListStore *store = store_of(graph);
    const Adjacency *a = adjacency(store, vertex);
    if (a == nullptr) return 0;
    return index_sources(store) ? a->in : count_sources(store, vertex);
}

uint32_t list_vertex_out_degree(void *graph, uint32_t vertex) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    VD_REFUSE_IF(vertex >= store_of(graph)->size, INVALID_INPUT, kNone);
    const Adjacency *a = adjacency(store_of(graph), vertex);
    return a == nullptr ? 0 : a->out;
}

uint32_t list_dimension(void *graph) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    return static_cast<uint32_t>(store_of(graph)->arcs);
}

// Takes the edge (from, to) out of an unindexed store and passes it to edge_delete; false when
// there is none.
bool delete_unindexed(ListStore *store, uint32_t from, uint32_t to,
                      vardelo_edge_delete_fn edge_delete) {
    Adjacency &a = store->vertices[from];
    const uint32_t at = a.out == 0 ? 0 : find(out_ids(a), a.out, to);
    if (at >= a.out) return false;
    edge_t edge = out_edges(a)[at];
    erase_out(a, at);
    release_if_empty(a);
    --store->arcs;
    edge_delete(edge);
    return true;
}

// list_delete_vertex_edges when the sources cannot be indexed: every out-list is searched for
// `vertex`, with the same order of destruction.
void delete_edges_by_search(ListStore *store, uint32_t vertex, vardelo_edge_delete_fn edge_delete) {
    for (uint32_t i = 0; i < store->length; ++i) {
        delete_unindexed(store, i, vertex, edge_delete);
        delete_unindexed(store, vertex, i, edge_delete);  // a self-loop is gone by now
    }
}

// Destroys the edges of `vertex` in the adjacency matrix's order: for each neighbour i in
// increasing order, the edge (i, vertex) and then the edge (vertex, i); a self-loop once.
void list_delete_vertex_edges(void *graph, uint32_t vertex, vardelo_edge_delete_fn edge_delete) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(vertex >= store_of(graph)->size, NULL_POINTER);
    VD_REFUSE_IF(edge_delete == nullptr, NULL_POINTER);
    ListStore *store = store_of(graph);
    if (vertex >= store->length) return;
    if (!index_sources(store)) {
        delete_edges_by_search(store, vertex, edge_delete);
        return;
    }
    Adjacency *self = &store->vertices[vertex];
    if (self->block == nullptr) return;
    const Adjacency own = *self;
    const uint32_t *sources = in_ids(own);
    const uint32_t *targets = out_ids(own);
    const edge_t *edges = out_edges(own);
    uint32_t s = 0, t = 0;
    uint64_t destroyed = 0;
    while (s < own.in || t < own.out) {
        const bool incoming = s < own.in && (t >= own.out || sources[s] <= targets[t]);
        if (incoming) {
            const uint32_t source = sources[s++];
            if (source == vertex) {
                // The self-loop goes now; its out entry is skipped below.
                edge_delete(edges[find(targets, own.out, vertex)]);
            } else {
                Adjacency &from = store->vertices[source];
                const uint32_t at = find(out_ids(from), from.out, vertex);
                edge_t edge = out_edges(from)[at];
                erase_out(from, at);
                release_if_empty(from);
                edge_delete(edge);
            }
        } else {
            const uint32_t target = targets[t];
            edge_t edge = edges[t++];
            if (target == vertex) continue;
            Adjacency &to = store->vertices[target];
            forget_source(to, vertex);
            release_if_empty(to);
            edge_delete(edge);
        }
        ++destroyed;
    }
    _delete(self->block);
    *self = {0, 0, nullptr};
    store->arcs -= destroyed;
}

// The library's slots, in the slot order of _graph_implementation_t.
constexpr _graph_implementation_t kListSlots = {
    list_new,
    list_delete,
    list_resize,
    list_load,
    list_store,
    list_add_edge,
    list_remove_edge,
    list_get_edge,
    list_first_vertex,
    list_delete_context,
    list_next_vertex,
    list_first_edge,
    list_delete_context,
    list_next_edge,
    list_iterate_edges,
    list_transpose,
    list_vertex_degree,
    list_vertex_in_degree,
    list_vertex_out_degree,
    list_dimension,
    list_delete_vertex_edges,
};

// The one table of the process (callers receive it and may change its slots).
constinit _graph_implementation_t graph_list_table = kListSlots;

// The view's checks over every arc and every slot (see internal/graph_view.h). The edge
// records of a vertex are asked for a few vertices ahead of their check, and their ends' table
// entries once they have come.
bool arcs_check(const ListStore &store, graph_t graph) {
    constexpr uint32_t kEdgesAhead = vardelo::detail::tuning::kEdgeRecordsAhead;
    const uint32_t n = static_cast<uint32_t>(graph->vertices->size);
    void *const *table = graph->vertices->data;
    const Adjacency *v = store.vertices;
    for (uint32_t s = n; s < store.length; ++s)
        if (v[s].out > 0) return false;
    const uint32_t covered = store.length < n ? store.length : n;
    auto ask = [v](uint32_t s) {
        const edge_t *edges = out_edges(v[s]);
        for (uint32_t k = 0; k < v[s].out && k < kPrefetched; ++k) __builtin_prefetch(edges[k]);
    };
    for (uint32_t s = 0; s < covered && s < kEdgesAhead; ++s) ask(s);
    for (uint32_t s = 0; s < n; ++s) {
        if (s + 8 < n) __builtin_prefetch(table[s + 8]);
        const auto vertex = static_cast<vertex_t>(table[s]);
        if (vertex != nullptr && vertex->identifier != s) return false;
        if (s >= covered) continue;
        if (s + kEdgesAhead < covered) ask(s + kEdgesAhead);
        const uint32_t out = v[s].out;
        if (out == 0) continue;
        if (vertex == nullptr) return false;
        const edge_t *edges = out_edges(v[s]);
        const uint32_t *ids = out_ids(v[s]);
        for (uint32_t k = 0; k < out; ++k) {
            const uint32_t t = ids[k];
            if (t >= n) return false;
            const edge_t e = edges[k];
            if (e == nullptr || e->vertex1 != vertex || e->vertex2 != table[t] ||
                e->vertex2 == nullptr)
                return false;
        }
    }
    return true;
}

}  // namespace

bool vardelo::detail::is_list_table(graph_implementation_t implementation) {
    return implementation == &graph_list_table &&
           std::memcmp(&graph_list_table, &kListSlots, sizeof kListSlots) == 0;
}

bool vardelo::detail::list_arc_view(graph_t graph, ArcView &view) {
    if (!is_list_table(graph->implementation) || graph->graph == nullptr) return false;
    ListStore *store = store_of(graph->graph);
    const uint32_t n = static_cast<uint32_t>(graph->vertices->size);
    if (store->size < n) return false;
    const uint64_t now = rewrites_now();
    if (store->checked != now) {
        if (!arcs_check(*store, graph)) return false;
        store->checked = now;
    }
    view.lend(store->vertices, store->length < n ? store->length : n, n, store->arcs);
    return true;
}

bool vardelo::detail::list_store_release(graph_implementation_t implementation, void *store,
                                         vardelo_edge_delete_fn edge_delete) {
    if (!is_list_table(implementation)) return false;
    ListStore *lists = store_of(store);
    // Each vertex's entry is emptied before its edges go, so a destructor that looks into the
    // store finds no edge it has been given.
    for (uint32_t v = 0; v < lists->length; ++v) {
        const Adjacency a = lists->vertices[v];
        if (a.block == nullptr) continue;
        lists->vertices[v] = {0, 0, nullptr};
        lists->arcs -= a.out;
        const edge_t *edges = out_edges(a);
        for (uint32_t k = 0; k < a.out; ++k) edge_delete(edges[k]);
        _delete(a.block);
    }
    release_lists(lists);
    _delete(lists);
    return true;
}

vardelo::detail::Put vardelo::detail::list_store_put(graph_implementation_t implementation,
                                                     void *store, uint32_t src, uint32_t dest,
                                                     edge_t edge, edge_t *replaced) {
    if (implementation != &graph_list_table || implementation->get_edge != list_get_edge ||
        implementation->add_edge != list_add_edge)
        return Put::kNotLists;
    ListStore *lists = store_of(store);
    // A store smaller than its graph (one a caller put there) refuses the pair, as add_edge does.
    if (src >= lists->size || dest >= lists->size) {
        *replaced = nullptr;
        vardelo_errno = INVALID_INPUT;
        return Put::kRefused;
    }
    return put(lists, src, dest, edge, replaced) ? Put::kStored : Put::kRefused;
}

extern "C" {

VARDELO_API graph_implementation_t graph_list_get_implementation(void) {
    return &graph_list_table;
}

}  // extern "C"
