// Cut vertices, biconnected components, cycles and bridges of graphs stored symmetrically.
//
// The searches keep their working state in arrays of their own rather than in the vertex
// marks, and none of them recurses: each depth-first walk keeps one frame per vertex on the
// current path, holding that vertex's open neighbour cursor, so with a log attached the
// representation is called exactly as a recursive walk would call it (without one, a cursor
// reads a few neighbours ahead; see LookaheadNeighbours). Results are built in staging lists
// and handed to the caller's list only when complete.
//
// With no log attached, two analyses take a shorter way to the same result: on the library's
// own stores the biconnected components walk the graph as if the cut vertices' edges were
// gone instead of removing and restoring them, and the bridges come from low depths of the cycles
// walk instead of the listed cycles. Both fall back to the traced way when their scratch arrays
// cannot be had. Where the call has a checked arc view, the articulation-point search (and so
// the biconnected components) reads the far ends from a packed copy of it instead of the
// table's enumeration: the same search over another source of the same far ends.
#include <algorithm>

#include "graph_algorithms.h"
#include "internal/check.h"
#include "internal/graph_lists.h"
#include "internal/graph_walk.h"
#include "internal/memory.h"
#include "pair.h"

namespace {
constexpr const char kModule[] = "src/graph";
}

using namespace vardelo::detail;

namespace {

// ----- articulation points ----------------------------------------------------------------

// The far ends of the traced way: the table's enumeration, a few at a time.
struct TableReader {
    graph_t graph;
    uint8_t batch;
    struct Cursor {
        LookaheadNeighbours neighbours;
    };
    void open(Cursor &c, uint32_t) const { c.neighbours.reset(); }
    // 1 with the next far end in *id, 0 at the end, -1 when the walk cannot go on.
    int next(Cursor &c, uint32_t x, uint32_t *id) const {
        vertex_t v = c.neighbours.next(graph, x, batch);
        if (v == nullptr) return 0;
        *id = v->identifier;
        return 1;
    }
};

// The far ends of a checked view, or of a packed copy of one: every one is a present vertex.
template <typename Runs>
struct RunReader {
    const Runs &runs;
    struct Cursor {
        const uint32_t *ends;
        uint32_t left;
    };
    void open(Cursor &c, uint32_t v) const {
        c.ends = runs.ends(v, &c.left);
        // The runs of the first far ends are asked of the cache now: a descent reads one soon.
        for (uint32_t k = 0; k < c.left && k < tuning::kEndsPrefetched; ++k)
            runs.prefetch(c.ends[k]);
    }
    int next(Cursor &c, uint32_t, uint32_t *id) const {
        if (c.left == 0) return 0;
        *id = *c.ends++;
        --c.left;
        return 1;
    }
};

template <typename Reader>
struct CutFrame {
    uint32_t vertex;
    uint32_t children;
    typename Reader::Cursor cursor;
};

// The depth-first step from u over explicit frames (`frames` holds one per table slot). A
// reader that cannot go on sets *stopped and the step returns at once.
template <typename Reader>
uint32_t articulation_walk(const Reader &reader, uint32_t u, uint8_t *color, uint32_t *start,
                           uint32_t *low, uint32_t *parent, uint8_t *cut_vertex,
                           CutFrame<Reader> *frames, bool *stopped) {
    uint32_t depth = 0;
    auto enter = [&](uint32_t v) {
        color[v] = GRAY;
        start[v] = low[v] = ++graph_clock;
        CutFrame<Reader> &frame = frames[depth++];
        frame.vertex = v;
        frame.children = 0;
        reader.open(frame.cursor, v);
    };
    enter(u);
    for (;;) {
        CutFrame<Reader> &top = frames[depth - 1];
        const uint32_t x = top.vertex;
        uint32_t v = 0;
        const int got = reader.next(top.cursor, x, &v);
        if (got < 0) {
            *stopped = true;
            return 0;
        }
        if (got == 0) {
            color[x] = BLACK;
            const uint32_t children = top.children;
            if (--depth == 0) return children;
            // Back in the parent's step, right after the child's return.
            CutFrame<Reader> &up = frames[depth - 1];
            ++up.children;
            if (low[x] < low[up.vertex]) low[up.vertex] = low[x];
            if (low[x] >= start[up.vertex]) cut_vertex[up.vertex] = 1;
            continue;
        }
        if (color[v] == WHITE) {
            parent[v] = x;
            enter(v);
        } else if (color[v] == GRAY && start[v] < low[x]) {
            low[x] = start[v];
        }
    }
}

// How a search for the cut vertices ended: kNoRoom (nothing touched) when its scratch could
// not be had, kStopped when its reader could not go on (the clock then advanced; nothing
// else touched), kFailed when `out` could not take them all.
enum class CutSearch { kDone, kFailed, kNoRoom, kStopped };

// The cut vertices of the graph, in increasing order, appended to `out`.
template <typename Reader>
CutSearch search_cut_vertices(graph_t graph, const Reader &reader, linked_list_t out) {
    const uint32_t n = table_length(graph);
    const int64_t count = n == 0 ? 1 : n;
    ScratchArray<uint32_t> parent(count), low(count), start(count);
    ScratchArray<uint8_t> color(count), cut(count);
    ScratchArray<CutFrame<Reader>> frames(count);
    if (!parent || !low || !start || !color || !cut || !frames) return CutSearch::kNoRoom;
    for (uint32_t i = 0; i < n; ++i) {
        parent[i] = kNoVertex;
        low[i] = start[i] = 0;
        color[i] = WHITE;
        cut[i] = 0;
    }
    for (uint32_t i = 0; i < n; ++i) {
        if (color[i] != WHITE || vertex_at(graph, i) == nullptr) continue;
        // A root of the depth-first forest cuts exactly when it has two children or more.
        bool stopped = false;
        const uint32_t children =
            articulation_walk(reader, i, color.get(), start.get(), low.get(), parent.get(),
                              cut.get(), frames.get(), &stopped);
        if (stopped) return CutSearch::kStopped;
        cut[i] = children >= 2;
    }
    for (uint32_t i = 0; i < n; ++i)
        if (cut[i] && !push_back(out, id_key(i))) return CutSearch::kFailed;
    return CutSearch::kDone;
}

// The cut vertices of the graph, in increasing order, appended to `out`; false on an
// allocation failure (`out` may then hold some of them). Where the call has a checked view,
// the search reads it (packed into arrays when there is room) instead of the enumeration.
bool find_cut_vertices(graph_t graph, linked_list_t out) {
    ArcView view;
    if (pick_arc_source(graph, view, Copy::kNo) == ArcSource::kView) {
        const int32_t code = vardelo_errno;
        // The search covers the whole table: it reads the runs from one packed copy.
        PackedView packed;
        CutSearch result;
        if (packed.build(view, false)) {
            const PackedArcs arcs = packed.forward();
            result = search_cut_vertices(graph, RunReader<PackedArcs>{arcs}, out);
        } else {
            result = search_cut_vertices(graph, RunReader<ArcView>{view}, out);
        }
        if (result != CutSearch::kNoRoom) return result == CutSearch::kDone;
        vardelo_errno = code;
    }
    return search_cut_vertices(graph, TableReader{graph, lookahead_batch()}, out) ==
           CutSearch::kDone;
}

// ----- cycles -----------------------------------------------------------------------------

// The state of one cycles walk. `entered`, when set, is called as each vertex is entered
// (before its first scan); at every back edge (u, ancestor) the scan finds, `back_edge` is
// called (false stops the walk); `finished`, when set, as each vertex is finished.
struct CycleState {
    graph_t graph;
    uint32_t *parent;
    uint8_t *color;
    uint8_t *seen;
    void (*entered)(const CycleState &s, uint32_t u);
    bool (*back_edge)(const CycleState &s, uint32_t ancestor, uint32_t u);
    void (*finished)(const CycleState &s, uint32_t x);
    void *context;
};

// The path from `ancestor` down to `u` along the parents, as a new list (ancestor first);
// kept in the list of cycles (the state's context) when it holds three vertices or more.
bool record_cycle(const CycleState &s, uint32_t ancestor, uint32_t u) {
    auto cycles = static_cast<linked_list_t>(s.context);
    linked_list_t cycle = linked_list_new();
    if (cycle == nullptr) return false;
    uint32_t steps = table_length(s.graph);
    for (uint32_t x = u;; x = s.parent[x]) {
        const int32_t before = cycle->size;
        linked_list_push_front(cycle, id_key(x));
        if (cycle->size == before) {
            linked_list_delete(cycle);
            return false;
        }
        if (x == ancestor || s.parent[x] == kNoVertex || --steps == 0) break;
    }
    if (cycle->size < 3) {
        linked_list_delete(cycle);
        return true;
    }
    if (!push_back(cycles, cycle)) {
        linked_list_delete(cycle);
        return false;
    }
    return true;
}

// Entering u: the first scan closes a cycle at every neighbour still on the path.
bool enter_cycle_vertex(const CycleState &s, uint32_t u) {
    s.color[u] = GRAY;
    s.seen[u] = 1;
    if (s.entered != nullptr) s.entered(s, u);
    return each_neighbour(s.graph, u, [&](vertex_t v) {
        const uint32_t id = v->identifier;
        return !(s.seen[id] && s.color[id] == GRAY) || s.back_edge(s, id, u);
    });
}

struct CycleFrame {
    uint32_t vertex;
    LookaheadNeighbours neighbours;
};

// The walk from u; its second scan descends into every neighbour not yet reached.
bool cycles_walk(const CycleState &s, uint32_t u, CycleFrame *frames) {
    const uint8_t batch = lookahead_batch();
    uint32_t depth = 0;
    auto push = [&](uint32_t v) {
        CycleFrame &frame = frames[depth++];
        frame.vertex = v;
        frame.neighbours.reset();
    };
    if (!enter_cycle_vertex(s, u)) return false;
    push(u);
    while (depth > 0) {
        CycleFrame &top = frames[depth - 1];
        const uint32_t x = top.vertex;
        vertex_t next = top.neighbours.next(s.graph, x, batch);
        if (next == nullptr) {
            s.color[x] = BLACK;
            if (s.finished != nullptr) s.finished(s, x);
            --depth;
            continue;
        }
        const uint32_t v = next->identifier;
        if (s.color[v] != WHITE || s.seen[v]) continue;
        s.parent[v] = x;
        if (!enter_cycle_vertex(s, v)) {
            // Close the cursors still open on the path before giving up.
            for (uint32_t k = 0; k < depth; ++k) frames[k].neighbours.release(s.graph);
            return false;
        }
        push(v);
    }
    return true;
}

// Runs the cycles walk from every vertex not yet reached, lowest identifier first, with the
// given hooks. False on an allocation failure or when a hook stopped the walk.
bool walk_for_cycles(graph_t graph, void (*entered)(const CycleState &, uint32_t),
                     bool (*back_edge)(const CycleState &, uint32_t, uint32_t),
                     void (*finished)(const CycleState &, uint32_t), void *context,
                     uint32_t *parent) {
    const uint32_t n = table_length(graph);
    ScratchArray<uint8_t> color(n), seen(n);
    ScratchArray<CycleFrame> frames(n);
    if (!color || !seen || !frames) return false;
    for (uint32_t i = 0; i < n; ++i) {
        parent[i] = kNoVertex;
        color[i] = WHITE;
        seen[i] = vertex_at(graph, i) == nullptr;  // a removed vertex is never walked
    }
    CycleState state{graph, parent, color.get(), seen.get(), entered, back_edge, finished, context};
    for (uint32_t u = 0; u < n; ++u) {
        if (!seen[u] && !cycles_walk(state, u, frames.get())) return false;
    }
    return true;
}

// Every cycle closed by a back edge of the depth-first forest, appended to `cycles`.
bool find_cycles(graph_t graph, linked_list_t cycles) {
    ScratchArray<uint32_t> parent(table_length(graph));
    if (!parent) return false;
    return walk_for_cycles(graph, nullptr, record_cycle, nullptr, cycles, parent.get());
}

// ----- bridges ----------------------------------------------------------------------------

// Sorts pair keys i * 2^32 + j (both below n) increasingly: a counting sort by j, then a
// stable one by i, in O(count + n). False on an allocation failure.
bool sort_pairs(uint64_t *keys, uint64_t *spare, uint64_t count, uint32_t n) {
    ScratchArray<uint64_t> counts(static_cast<int64_t>(n) + 1);
    if (!counts) return false;
    for (int shift : {0, 32}) {
        for (uint64_t b = 0; b <= n; ++b) counts[static_cast<int64_t>(b)] = 0;
        for (uint64_t c = 0; c < count; ++c)
            ++counts[static_cast<int64_t>(((keys[c] >> shift) & 0xffffffffu) + 1)];
        for (uint64_t b = 1; b <= n; ++b)
            counts[static_cast<int64_t>(b)] += counts[static_cast<int64_t>(b - 1)];
        for (uint64_t c = 0; c < count; ++c)
            spare[counts[static_cast<int64_t>((keys[c] >> shift) & 0xffffffffu)]++] = keys[c];
        for (uint64_t c = 0; c < count; ++c) keys[c] = spare[c];
    }
    return true;
}

void _graph_bridges_edges_handler(edge_t edge, void *context);

// The ordered pairs (i, j) of the stored edges, both below n, as keys i * 2^32 + j sorted
// increasingly without repeats, each with a mark. Built from the store's iterate_edges.
class EdgePairs {
public:
    explicit EdgePairs(uint32_t n) : n_(n) {}
    ~EdgePairs() {
        for (uint64_t *block : {keys_, spare_})
            if (block != nullptr) _delete(block);
        if (marks_ != nullptr) _delete(marks_);
    }
    EdgePairs(const EdgePairs &) = delete;
    EdgePairs &operator=(const EdgePairs &) = delete;

    // Collects and sorts the pairs, all marked; false on an allocation failure.
    bool collect(graph_t graph) {
        graph->implementation->iterate_edges(graph->graph, _graph_bridges_edges_handler, this);
        if (failed_) return false;
        spare_ = new_array<uint64_t>(count_ == 0 ? 1 : count_);
        marks_ = spare_ == nullptr ? nullptr : new_array<uint8_t>(count_ == 0 ? 1 : count_);
        if (marks_ == nullptr || !sort_pairs(keys_, spare_, count_, n_)) return false;
        uint64_t unique = 0;
        for (uint64_t c = 0; c < count_; ++c)
            if (unique == 0 || keys_[c] != keys_[unique - 1]) keys_[unique++] = keys_[c];
        count_ = unique;
        for (uint64_t c = 0; c < count_; ++c) marks_[c] = 1;
        return true;
    }
    uint64_t size() const { return count_; }
    uint64_t key(uint64_t c) const { return keys_[c]; }
    bool marked(uint64_t c) const { return marks_[c] != 0; }
    // Clears the mark of (i, j) when the pair is an edge.
    void clear(uint32_t i, uint32_t j) {
        const uint64_t wanted = pair_key(i, j);
        const uint64_t *at = std::lower_bound(keys_, keys_ + count_, wanted);
        if (at != keys_ + count_ && *at == wanted) marks_[at - keys_] = 0;
    }
    void clear_at(uint64_t c) { marks_[c] = 0; }

    static uint64_t pair_key(uint32_t i, uint32_t j) { return (uint64_t{i} << 32) | j; }

    friend void _graph_bridges_edges_handler(edge_t edge, void *context);

private:
    void add(uint32_t i, uint32_t j) {
        if (failed_ || i >= n_ || j >= n_) return;
        if (count_ == capacity_) {
            const uint64_t grown = capacity_ == 0 ? 64 : capacity_ * 2;
            uint64_t *block = keys_ == nullptr ? new_array<uint64_t>(static_cast<int64_t>(grown))
                                               : resize_array(keys_, static_cast<int64_t>(grown));
            if (block == nullptr) {
                failed_ = true;
                return;
            }
            keys_ = block;
            capacity_ = grown;
        }
        keys_[count_++] = pair_key(i, j);
    }

    uint32_t n_;
    uint64_t *keys_ = nullptr;
    uint64_t *spare_ = nullptr;
    uint8_t *marks_ = nullptr;
    uint64_t count_ = 0, capacity_ = 0;
    bool failed_ = false;
};

void _graph_bridges_edges_handler(edge_t edge, void *context) {
    static_cast<EdgePairs *>(context)->add(edge->vertex1->identifier, edge->vertex2->identifier);
}

// The bridges are the stored pairs that no cycle of three vertices or more, closed by a back
// edge of the depth-first forest, runs through. One body (find_bridges) over a source of the
// pairs those cycles cover, both read off the same walk (walk_for_cycles):
//   CycleLists  the cycles as graph_cycles lists them, every pair on one unmarked in both
//               directions (the traced source: its call is what a log shows)
//   LowLinks    the kept back edges and the low depth they reach, without listing the cycles
struct CycleLists {
    explicit CycleLists(uint32_t) {}
    bool ready() const { return true; }
    bool unmark(graph_t graph, EdgePairs &pairs) const {
        return unmark_pairs_on_cycles(graph, pairs);
    }
    static bool unmark_pairs_on_cycles(graph_t graph, EdgePairs &pairs);
};

bool CycleLists::unmark_pairs_on_cycles(graph_t graph, EdgePairs &pairs) {
    linked_list_t cycles = linked_list_new();
    if (cycles == nullptr) return false;
    const int32_t code = vardelo_errno;
    vardelo_errno = NOT_EXCEPTION;
    graph_cycles(graph, cycles);
    const bool cycles_found = vardelo_errno == NOT_EXCEPTION;
    if (cycles_found) vardelo_errno = code;
    for (linked_list_iterator_t it = cycles->begin; it != nullptr; it = it->next) {
        auto cycle = static_cast<linked_list_t>(it->key);
        uint32_t previous = key_id(cycle->end->key);
        for (linked_list_iterator_t x = cycle->begin; x != nullptr; x = x->next) {
            const uint32_t id = key_id(x->key);
            pairs.clear(previous, id);
            pairs.clear(id, previous);
            previous = id;
        }
        linked_list_delete(cycle);
    }
    linked_list_delete(cycles);
    return cycles_found;
}

// The same marks without listing the cycles. A cycle is the tree path from an ancestor a down
// to u closed by the back edge (u, a), kept when it has three vertices or more (depth(u) -
// depth(a) >= 2). So the pair {u, a} of every such back edge loses its mark, and a tree pair
// {parent(y), y} does exactly when some kept back edge leaves y's subtree for a vertex above
// y: when `low` of y, the least depth such back edges from y's subtree reach, is below y's
// depth.
class LowLinks {
public:
    explicit LowLinks(uint32_t n) : parent(n), depth(n), low(n) {}
    ~LowLinks() {
        if (closing_ != nullptr) _delete(closing_);
    }
    LowLinks(const LowLinks &) = delete;
    LowLinks &operator=(const LowLinks &) = delete;

    bool ready() const { return parent && depth && low; }

    static void entered(const CycleState &s, uint32_t u) {
        auto *self = static_cast<LowLinks *>(s.context);
        const uint32_t up = s.parent[u];
        self->depth[u] = up == kNoVertex ? 0 : self->depth[up] + 1;
        self->low[u] = UINT32_MAX;
    }
    static bool back_edge(const CycleState &s, uint32_t ancestor, uint32_t u) {
        auto *self = static_cast<LowLinks *>(s.context);
        if (self->depth[u] - self->depth[ancestor] < 2) return true;  // dropped with the cycle
        if (self->depth[ancestor] < self->low[u]) self->low[u] = self->depth[ancestor];
        return self->note_closing(ancestor < u ? EdgePairs::pair_key(ancestor, u)
                                               : EdgePairs::pair_key(u, ancestor));
    }
    static void finished(const CycleState &s, uint32_t x) {
        auto *self = static_cast<LowLinks *>(s.context);
        const uint32_t up = s.parent[x];
        if (up != kNoVertex && self->low[x] < self->low[up]) self->low[up] = self->low[x];
    }

    // Clears the marks of every pair on a kept cycle; false on an allocation failure.
    bool unmark(graph_t graph, EdgePairs &pairs) {
        if (!walk_for_cycles(graph, entered, back_edge, finished, this, parent.get())) return false;
        if (closing_count_ > 0) {
            ScratchArray<uint64_t> spare(static_cast<int64_t>(closing_count_));
            if (!spare || !sort_pairs(closing_, spare.get(), closing_count_, table_length(graph)))
                return false;
        }
        uint64_t k = 0;
        for (uint64_t c = 0; c < pairs.size(); ++c) {
            const uint64_t key = pairs.key(c);
            const auto i = static_cast<uint32_t>(key >> 32), j = static_cast<uint32_t>(key);
            while (k < closing_count_ && closing_[k] < key) ++k;
            const bool closes = k < closing_count_ && closing_[k] == key;
            if (closes || (i < j && (covered_tree_pair(i, j) || covered_tree_pair(j, i))))
                pairs.clear_at(c);
        }
        return true;
    }

    ScratchArray<uint32_t> parent;
    ScratchArray<uint32_t> depth;
    ScratchArray<uint32_t> low;

private:
    // True when (up, y) is a tree pair that a kept cycle runs through.
    bool covered_tree_pair(uint32_t up, uint32_t y) const {
        return parent[y] == up && low[y] < depth[y];
    }
    bool note_closing(uint64_t key) {
        if (closing_count_ == closing_capacity_) {
            const uint64_t grown = closing_capacity_ == 0 ? 64 : closing_capacity_ * 2;
            uint64_t *block = closing_ == nullptr
                                  ? new_array<uint64_t>(static_cast<int64_t>(grown))
                                  : resize_array(closing_, static_cast<int64_t>(grown));
            if (block == nullptr) return false;
            closing_ = block;
            closing_capacity_ = grown;
        }
        closing_[closing_count_++] = key;
        return true;
    }

    uint64_t *closing_ = nullptr;  // normalised keys of the kept back edges
    uint64_t closing_count_ = 0, closing_capacity_ = 0;
};

// The bridges, as pairs i < j in increasing order, appended to `bridges`; nothing on an
// allocation failure.
template <typename Cover>
void find_bridges(graph_t graph, linked_list_t bridges) {
    EdgePairs pairs(table_length(graph));
    if (!pairs.collect(graph)) return;
    Cover cover(table_length(graph));
    if (!cover.ready() || !cover.unmark(graph, pairs)) return;
    linked_list_t found = linked_list_new();
    if (found == nullptr) return;
    for (uint64_t c = 0; c < pairs.size(); ++c) {
        const auto i = static_cast<uint32_t>(pairs.key(c) >> 32);
        const auto j = static_cast<uint32_t>(pairs.key(c));
        if (i >= j || !pairs.marked(c)) continue;
        pair_t pair = pair_new(id_key(i), id_key(j));
        if (pair == nullptr || !push_back(found, pair)) {
            if (pair != nullptr) pair_delete(pair);
            delete_list_of_pairs(found);
            return;
        }
    }
    move_nodes(bridges, found);
}

// The biconnected components: the depth-first trees of the graph with every edge at a cut
// vertex gone, each with the cut vertices adjacent to one of its own members put in front of
// it, in increasing order per member. One body (biconnected) over a split source:
//   RemovedEdges  takes the cut vertices' edges out with graph_remove_edge, groups with
//                 graph_connected_components, reads adjacency from a snapshot of the store
//                 and loads it back at the end (the traced source: its calls are what a log
//                 shows)
//   InPlace       walks the trees as if those edges were gone (what the removal leaves to the
//                 walk) and reads each member's cut neighbours from its own enumeration; only
//                 over a checked view, whose far ends are the stored pairs the removal takes
// A source's start() fills `components`, finish() undoes what start() changed in the graph;
// each_adjacent_cut(x, found) calls found(cut) for the cut vertices adjacent to x, other than
// x, in increasing order; holds(k, K, cut) tells whether component K (index k) has cut already.
// Puts in front of each component the cut vertices adjacent to its members; false on an
// allocation failure.
template <typename Split>
bool add_adjacent_cuts(Split &split, linked_list_t components) {
    uint32_t index = 0;
    for (linked_list_iterator_t k = components->begin; k != nullptr; k = k->next, ++index) {
        auto component = static_cast<linked_list_t>(k->key);
        split.enter(component, index);
        int32_t members = component->size;
        for (linked_list_iterator_t it = component->begin; members > 0; --members) {
            const uint32_t x = key_id(it->key);
            it = it->next;
            const bool ok = split.each_adjacent_cut(x, [&](uint32_t cut) {
                if (split.holds(component, index, cut)) return true;
                const int32_t before = component->size;
                linked_list_push_front(component, id_key(cut));
                if (component->size == before) return false;
                split.added(index, cut);
                return true;
            });
            if (!ok) return false;
        }
    }
    return true;
}

template <typename Split>
bool biconnected(Split &split, linked_list_t out) {
    linked_list_t components = linked_list_new();
    if (components == nullptr) return false;
    split.start(components);
    const bool ok = add_adjacent_cuts(split, components);
    split.finish();
    if (!ok) {
        delete_list_of_lists(components);
        return false;
    }
    move_nodes(out, components);
    return true;
}
// True when `list` holds identifier `id`.
bool holds(linked_list_t list, uint32_t id) {
    for (linked_list_iterator_t it = list->begin; it != nullptr; it = it->next)
        if (key_id(it->key) == id) return true;
    return false;
}

class RemovedEdges {
public:
    // The snapshot is taken at once; ready() is false when it could not be.
    RemovedEdges(graph_t graph, linked_list_t cuts)
        : graph_(graph), cuts_(cuts), snapshot_(graph->implementation->store(graph->graph)) {}
    ~RemovedEdges() {
        if (snapshot_ != nullptr) graph_->implementation->delete_(snapshot_);
    }
    RemovedEdges(const RemovedEdges &) = delete;
    RemovedEdges &operator=(const RemovedEdges &) = delete;

    bool ready() const { return snapshot_ != nullptr; }
    void start(linked_list_t components) {
        const uint32_t n = table_length(graph_);
        for (linked_list_iterator_t c = cuts_->begin; c != nullptr; c = c->next) {
            const uint32_t cut = key_id(c->key);
            for (uint32_t i = 0; i < n; ++i) {
                graph_remove_edge(graph_, cut, i);
                graph_remove_edge(graph_, i, cut);
            }
        }
        // The components are depth-first trees, so the walk must start from clean marks.
        reset_marks(graph_);
        graph_connected_components(graph_, components, 0);
    }
    // Puts the removed edges back.
    void finish() { graph_->implementation->load(snapshot_, graph_->graph); }
    void enter(linked_list_t, uint32_t) {}
    template <typename Found>
    bool each_adjacent_cut(uint32_t x, Found found) const {
        graph_implementation_t impl = graph_->implementation;
        for (linked_list_iterator_t c = cuts_->begin; c != nullptr; c = c->next) {
            const uint32_t cut = key_id(c->key);
            if (impl->get_edge(snapshot_, x, cut) == nullptr || x == cut) continue;
            if (!found(cut)) return false;
        }
        return true;
    }
    bool holds(linked_list_t component, uint32_t, uint32_t cut) const {
        return ::holds(component, cut);
    }
    void added(uint32_t, uint32_t) {}

private:
    graph_t graph_;
    linked_list_t cuts_;
    void *snapshot_ = nullptr;
};

class InPlace {
public:
    InPlace(graph_t graph, linked_list_t cuts)
        : graph_(graph),
          cuts_(cuts),
          n_(table_length(graph)),
          is_cut_(n_ == 0 ? 1 : n_),
          owner_(n_ == 0 ? 1 : n_),
          adjacent_(n_ == 0 ? 1 : n_) {}
    // False, with nothing changed, when the scratch arrays could not be had.
    bool ready() const { return is_cut_ && owner_ && adjacent_; }

    void start(linked_list_t components) {
        for (uint32_t i = 0; i < n_; ++i) {
            is_cut_[i] = 0;
            owner_[i] = kNoVertex;
        }
        for (linked_list_iterator_t c = cuts_->begin; c != nullptr; c = c->next)
            if (key_id(c->key) < n_) is_cut_[key_id(c->key)] = 1;
        // The components are depth-first trees, so the walk must start from clean marks.
        reset_marks(graph_);
        depth_first_trees(graph_, components, is_cut_.get());
    }
    void finish() {}
    void enter(linked_list_t component, uint32_t index) {
        for (linked_list_iterator_t it = component->begin; it != nullptr; it = it->next)
            owner_[key_id(it->key)] = index;
    }
    template <typename Found>
    bool each_adjacent_cut(uint32_t x, Found found) {
        uint32_t count = 0;
        each_neighbour(graph_, x, [&](vertex_t v) {
            const uint32_t id = v->identifier;
            if (id < n_ && is_cut_[id] && id != x) adjacent_[count++] = id;
            return count < n_;
        });
        std::sort(adjacent_.get(), adjacent_.get() + count);
        for (uint32_t a = 0; a < count; ++a)
            if (!found(adjacent_[a])) return false;
        return true;
    }
    bool holds(linked_list_t, uint32_t index, uint32_t cut) const { return owner_[cut] == index; }
    void added(uint32_t index, uint32_t cut) { owner_[cut] = index; }

private:
    graph_t graph_;
    linked_list_t cuts_;
    uint32_t n_;
    ScratchArray<uint8_t> is_cut_;
    ScratchArray<uint32_t> owner_, adjacent_;
};

}  // namespace

extern "C" {

VARDELO_API uint32_t _articulation_points_travel(graph_t graph, uint32_t u, uint8_t *color,
                                                 uint32_t *start, uint32_t *low, uint32_t *parent,
                                                 uint8_t *cut_vertex) {
    // The step is exported bare, but a null handle or array, or a vertex past the table, is
    // refused rather than followed.
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(color == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(start == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(low == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(parent == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(cut_vertex == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(u >= table_length(graph), INVALID_INPUT, 0);
    ScratchArray<CutFrame<TableReader>> frames(table_length(graph) == 0 ? 1 : table_length(graph));
    if (!frames) return 0;
    bool stopped = false;
    return articulation_walk(TableReader{graph, lookahead_batch()}, u, color, start, low, parent,
                             cut_vertex, frames.get(), &stopped);
}

VARDELO_API void graph_articulation_points(graph_t graph, linked_list_t articulation_points) {
    VD_TRACE("[graph articulation points] graph %p, articulation points\n",
             static_cast<void *>(graph));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(articulation_points == nullptr, NULL_POINTER);
    linked_list_t cuts = linked_list_new();
    if (cuts == nullptr) return;
    if (!find_cut_vertices(graph, cuts)) {
        linked_list_delete(cuts);
        return;
    }
    move_nodes(articulation_points, cuts);
}

VARDELO_API void graph_biconex_components(graph_t graph, linked_list_t biconex_components) {
    VD_TRACE("[graph biconex components] graph %p, biconex components %p\n",
             static_cast<void *>(graph), static_cast<void *>(biconex_components));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(biconex_components == nullptr, NULL_POINTER);
    linked_list_t cuts = linked_list_new();
    if (cuts == nullptr) return;
    const int32_t code = vardelo_errno;
    vardelo_errno = NOT_EXCEPTION;
    graph_articulation_points(graph, cuts);
    if (vardelo_errno != NOT_EXCEPTION) {
        linked_list_delete(cuts);
        return;
    }
    vardelo_errno = code;
    // In place only over a checked view: then the walk's far ends are the stored pairs that
    // the removal would take out. An attached log forces the removal.
    ArcView view;
    bool done = false;
    if (pick_arc_source(graph, view, Copy::kYes) == ArcSource::kView) {
        InPlace split(graph, cuts);
        if (split.ready()) {
            biconnected(split, biconex_components);
            done = true;
        } else {
            vardelo_errno = code;  // the traced way needs no scratch arrays
        }
    }
    if (!done) {
        RemovedEdges split(graph, cuts);
        if (split.ready()) biconnected(split, biconex_components);
    }
    linked_list_delete(cuts);
}

VARDELO_API void graph_cycles(graph_t graph, linked_list_t cycles) {
    VD_TRACE("[graph cycles] graph %p, cycles %p\n", static_cast<void *>(graph),
             static_cast<void *>(cycles));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(cycles == nullptr, NULL_POINTER);
    if (table_length(graph) == 0) return;
    linked_list_t found = linked_list_new();
    if (found == nullptr) return;
    if (!find_cycles(graph, found)) {
        delete_list_of_lists(found);
        return;
    }
    move_nodes(cycles, found);
}

VARDELO_API void graph_bridges(graph_t graph, linked_list_t bridges) {
    VD_TRACE("[graph bridges] graph %p, bridges %p\n", static_cast<void *>(graph),
             static_cast<void *>(bridges));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(bridges == nullptr, NULL_POINTER);
    const uint32_t n = table_length(graph);
    if (n == 0) return;
    // An attached log forces the cycles as graph_cycles lists them.
    if (logging())
        find_bridges<CycleLists>(graph, bridges);
    else
        find_bridges<LowLinks>(graph, bridges);
}

}  // extern "C"
