// Graph connectivity: topological order, connected and strongly connected components, a
// two-colouring by breadth-first level and a double-sweep diameter.
//
// Results go into lists of identifiers (stored in the key's place), or for the components also
// into a caller's array of numbers per slot: one body per analysis, with a sink for the result
// (GroupLists, GroupLabels). Each analysis builds its result in staging lists, or numbers once
// it can no longer fail, and hands it to the caller only when it has succeeded, so a failed
// allocation leaves the caller's lists or array as they were. Removed vertices (holes in the
// vertex table) are never visited and never appear in a result.
//
// The topological sort tests every pair of vertices in each pass with a log attached (where
// those tests write their trace lines) and where no checked arc view can be had; otherwise it
// counts in-edges over the view and gets the same passes in time linear in the graph, falling
// back to the pair tests when its counts cannot be had.
//
// Without a log, where the call can have a checked arc view (internal/graph_view.h), the
// connected components and the strongly connected components walk it with their marks in
// scratch: the first group by the trees of one walk, the second over packed copies of the
// arcs and of their transposition, so the store is neither enumerated through its table nor
// transposed. Both walk the table's enumeration instead, with nothing written, where no view
// or no scratch can be had; the walk is the same body either way.
#include <algorithm>

#include "graph_algorithms.h"
#include "internal/check.h"
#include "internal/graph_lists.h"
#include "internal/graph_walk.h"
#include "internal/memory.h"
#include "internal/quick_sort.h"
#include "sort.h"

namespace {
constexpr const char kModule[] = "src/graph";
}

using namespace vardelo::detail;

namespace {

// Puts the identifiers ids[0, count) in increasing order. A group that takes in a large share
// of the table is ordered by one pass over a bit per slot (`bits`, n bits all clear, left
// clear again) rather than by comparisons, when its identifiers are distinct and below n (a
// store whose edges name vertices outside their slots can make them otherwise); null `bits`
// always compares.
void sort_identifiers(uint32_t *ids, uint32_t count, uint32_t n, uint64_t *bits) {
    bool distinct = bits != nullptr && uint64_t{count} * 16 >= n;
    uint32_t marked = 0;
    for (; distinct && marked < count; ++marked) {
        const uint32_t id = ids[marked];
        distinct = id < n && (bits[id >> 6] >> (id & 63) & 1) == 0;
        if (distinct) bits[id >> 6] |= uint64_t{1} << (id & 63);
    }
    if (!distinct) {
        for (uint32_t k = 0; k + 1 < marked; ++k) bits[ids[k] >> 6] = 0;
        std::sort(ids, ids + count);
        return;
    }
    uint32_t out = 0;
    for (uint32_t w = 0; out < count; ++w) {
        for (uint64_t word = bits[w]; word != 0; word &= word - 1)
            ids[out++] = (w << 6) | static_cast<uint32_t>(__builtin_ctzll(word));
        bits[w] = 0;
    }
}

// n clear bits, one per slot, when `n` is not 0 and the room can be had (the error code then
// stays as it was); otherwise none, and get() is null.
class SlotBits {
public:
    explicit SlotBits(uint32_t n) {
        if (n == 0) return;
        const int32_t code = vardelo_errno;
        const int64_t words = (int64_t{n} + 63) / 64;
        bits_ = new_array<uint64_t>(words);
        vardelo_errno = code;
        if (bits_ != nullptr)
            for (int64_t w = 0; w < words; ++w) bits_[w] = 0;
    }
    ~SlotBits() {
        if (bits_ != nullptr) _delete(bits_);
    }
    SlotBits(const SlotBits &) = delete;
    SlotBits &operator=(const SlotBits &) = delete;
    uint64_t *get() const { return bits_; }

private:
    uint64_t *bits_ = nullptr;
};

// A new list of the given identifiers (distinct, below n), sorted increasingly, in nodes from
// `nodes`, appended to `groups`; `bits` as sort_identifiers takes it.
bool append_sorted_group(uint32_t *ids, uint32_t count, uint32_t n, uint64_t *bits,
                         NodeReserve &nodes, linked_list_t groups) {
    if (count == 0) return true;
    sort_identifiers(ids, count, n, bits);
    linked_list_t group = linked_list_new();
    if (group == nullptr) return false;
    for (uint32_t k = 0; k < count; ++k) {
        if (!nodes.push_back(group, id_key(ids[k]))) {
            linked_list_delete(group);
            return false;
        }
    }
    if (!push_back(groups, group)) {
        linked_list_delete(group);
        return false;
    }
    return true;
}

// A slot in no group.
constexpr uint32_t kNoGroup = UINT32_MAX;

// Where the grouping bodies below put their groups: the connected components hand every slot's
// group number over at once (Trees), the strongly connected components one group of members
// at a time (Components). Around them the body stages the result (stage), drops it when the
// call fails (discard) and hands it over when it succeeds (finish); nothing reaches the caller
// before finish.
//
// GroupLists makes the lists of lists: one new list of identifiers, increasing, per group, in
// nodes from a reserve made before the call takes its scratch.
class GroupLists {
public:
    GroupLists(linked_list_t out, uint32_t reserve) : out_(out), nodes_(reserve) {}
    GroupLists(const GroupLists &) = delete;
    GroupLists &operator=(const GroupLists &) = delete;

    bool stage() { return (staged_ = linked_list_new()) != nullptr; }
    void discard() {
        delete_list_of_lists(staged_);
        staged_ = nullptr;
    }
    void finish() {
        move_nodes(out_, staged_);
        staged_ = nullptr;
    }

    // The group of every slot, kept aside and made into lists once every slot has one.
    class Trees {
    public:
        Trees(GroupLists &sink, uint32_t n)
            : sink_(sink), n_(n), group_of_(n == 0 ? 1 : n), lists_(n == 0 ? 1 : n) {}
        // Room for the group of every slot, or null when it could not be had.
        uint32_t *slots() const { return group_of_ && lists_ ? group_of_.get() : nullptr; }
        // Makes groups 0 to count - 1 from the slots' groups (kNoGroup: in no group).
        bool emit(uint32_t count) {
            for (uint32_t g = 0; g < count; ++g) lists_[g] = nullptr;
            bool ok = true;
            for (uint32_t g = 0; g < count && ok; ++g)
                ok = (lists_[g] = linked_list_new()) != nullptr;
            for (uint32_t i = 0; i < n_ && ok; ++i)
                if (group_of_[i] != kNoGroup)
                    ok = sink_.nodes_.push_back(lists_[group_of_[i]], id_key(i));
            for (uint32_t g = 0; g < count && ok; ++g) {
                ok = push_back(sink_.staged_, lists_[g]);
                if (ok) lists_[g] = nullptr;
            }
            for (uint32_t g = 0; g < count; ++g)
                if (lists_[g] != nullptr) linked_list_delete(lists_[g]);
            return ok;
        }

    private:
        GroupLists &sink_;
        uint32_t n_;
        ScratchArray<uint32_t> group_of_;
        ScratchArray<linked_list_t> lists_;
    };

    // One list per group of members, sorted; a bit per slot, where there is room, orders a
    // large group without comparisons.
    class Components {
    public:
        Components(GroupLists &sink, uint32_t n) : sink_(sink), n_(n), bits_(logging() ? 0 : n) {}
        bool add(uint32_t *ids, uint32_t count) {
            return append_sorted_group(ids, count, n_, bits_.get(), sink_.nodes_, sink_.staged_);
        }

    private:
        GroupLists &sink_;
        uint32_t n_;
        SlotBits bits_;
    };

private:
    linked_list_t out_;
    NodeReserve nodes_;
    linked_list_t staged_ = nullptr;
};

// GroupLabels writes each slot's group number into the caller's array (kNoGroup for a slot in no
// group, a hole or a slot past the table), and counts the groups. Its writes start only once
// the call can no longer fail, so a failed call leaves the array as it was.
class GroupLabels {
public:
    GroupLabels(uint32_t *labels, size_t length) : labels_(labels), length_(length) {}
    bool stage() { return true; }
    void discard() {}
    void finish() {}
    int64_t count() const { return count_; }

    // The groups are numbered in the caller's array itself.
    class Trees {
    public:
        Trees(GroupLabels &sink, uint32_t n) : sink_(sink), n_(n) {}
        uint32_t *slots() const { return sink_.labels_; }
        bool emit(uint32_t count) {
            std::fill(sink_.labels_ + n_, sink_.labels_ + sink_.length_, kNoGroup);
            sink_.count_ = count;
            return true;
        }

    private:
        GroupLabels &sink_;
        uint32_t n_;
    };

    class Components {
    public:
        Components(GroupLabels &sink, uint32_t) : sink_(sink) {
            std::fill(sink_.labels_, sink_.labels_ + sink_.length_, kNoGroup);
        }
        bool add(const uint32_t *ids, uint32_t count) {
            if (count == 0) return true;
            const auto group = static_cast<uint32_t>(sink_.count_++);
            for (uint32_t k = 0; k < count; ++k) sink_.labels_[ids[k]] = group;
            return true;
        }

    private:
        GroupLabels &sink_;
    };

private:
    uint32_t *labels_;
    size_t length_;
    int64_t count_ = 0;
};

// Accessors of quick_sort over an array of unsigned identifiers.
void *identifier_at(void *data, int32_t index) {
    return id_key(static_cast<uint32_t *>(data)[index]);
}
void set_identifier_at(void *data, int32_t index, void *key) {
    static_cast<uint32_t *>(data)[index] = key_id(key);
}

// Decreasing finishing time: the second identifier's time minus the first's. The context is
// the finishing times copied out of the vertex records (0 for a hole), so the sort reads one
// array instead of a record per comparison.
int32_t _compare_nodes_strongly_connected_components(void *x, void *y, void *context) {
    const auto *stops = static_cast<const uint32_t *>(context);
    return static_cast<int32_t>(stops[key_id(y)] - stops[key_id(x)]);
}

// quick_sort over an array of identifiers with _compare_nodes_strongly_connected_components,
// without the callbacks: the library's quick sort over the array itself, so the pivot draws
// from _rand, the comparisons and the exchanges are those of the call, and the array and the
// generator's state end as the call leaves them. An item is an identifier, or one carried with
// its finishing time (which the sort then reads beside it instead of in a table); `stop_of`
// gives an item's finishing time.
template <typename Item, typename StopOf>
struct StopKeys {
    Item *items;
    StopOf stop_of;

    Item at(int32_t p) const { return items[p]; }
    // Negative when the finishing time of x is above that of y, as the comparison says.
    int32_t cmp(Item x, Item y) const { return static_cast<int32_t>(stop_of(y) - stop_of(x)); }
    void exchange(int32_t p, Item key_p, int32_t q, Item key_q) const {
        items[p] = key_q;
        items[q] = key_p;
    }
};

template <typename Item, typename StopOf>
void sort_by_decreasing_stop(Item *ids, int32_t begin, int32_t end, StopOf stop_of) {
    vardelo::detail::quick_sort_range(StopKeys<Item, StopOf>{ids, stop_of}, begin, end);
}

// The breadth-first level held in a vertex's cost, truncated toward zero.
int64_t level_of(vertex_t v) {
    return static_cast<int64_t>(v->cost);
}

// A two-colouring by level parity fails on an edge whose ends have levels of equal parity
// (for a symmetric graph this is exactly an edge inside one level, a self-loop included).
bool has_parity_conflict(graph_t graph) {
    for (uint32_t i = 0; i < table_length(graph); ++i) {
        vertex_t u = vertex_at(graph, i);
        if (u == nullptr) continue;
        Neighbours neighbours(graph, i);
        for (vertex_t v = neighbours.next(); v != nullptr; v = neighbours.next()) {
            if (((level_of(u) + level_of(v)) & 1) == 0) return true;  // releases the cursor
        }
    }
    return false;
}

// The distance a breadth-first sweep left in a vertex's cost, as an unsigned number.
uint32_t distance_of(vertex_t v) {
    if (!(v->cost > 0)) return 0;
    if (v->cost >= 4294967295.0) return UINT32_MAX;
    return static_cast<uint32_t>(v->cost);
}

// Scans for the farthest vertex: a strictly greater distance wins, so ties keep the lowest
// identifier; `*node` is written only when some distance is positive.
uint32_t farthest(graph_t graph, uint32_t *node) {
    uint32_t best = 0;
    for (uint32_t i = 0; i < table_length(graph); ++i) {
        vertex_t v = vertex_at(graph, i);
        if (v == nullptr) continue;
        const uint32_t d = distance_of(v);
        if (d > best) {
            best = d;
            *node = i;
        }
    }
    return best;
}

// How the passes of the topological sort ended.
enum class Placement { kComplete, kStuck, kAppendFailed, kNoRoom };

// A set of identifiers below n that finds its smallest member at or after a given one in a few
// word steps: one bit per identifier, and above each level one bit per non-empty word of the
// level below, up to a single word.
class IdentifierSet {
public:
    static constexpr uint64_t kNone = UINT64_MAX;

    explicit IdentifierSet(uint32_t n) {
        uint64_t bits = n == 0 ? 1 : n, total = 0;
        do {
            words_[levels_] = (bits + 63) / 64;
            offset_[levels_] = total;
            total += words_[levels_];
            bits = words_[levels_++];
        } while (bits > 1);
        storage_ = new_array<uint64_t>(static_cast<int64_t>(total));
        if (storage_ != nullptr)
            for (uint64_t w = 0; w < total; ++w) storage_[w] = 0;
    }
    ~IdentifierSet() {
        if (storage_ != nullptr) _delete(storage_);
    }
    IdentifierSet(const IdentifierSet &) = delete;
    IdentifierSet &operator=(const IdentifierSet &) = delete;

    bool ready() const { return storage_ != nullptr; }
    void insert(uint64_t id) {
        for (uint32_t l = 0; l < levels_; ++l, id >>= 6) {
            uint64_t &word = level(l)[id >> 6];
            const bool was_empty = word == 0;
            word |= uint64_t{1} << (id & 63);
            if (!was_empty) return;
        }
    }
    void erase(uint64_t id) {
        for (uint32_t l = 0; l < levels_; ++l, id >>= 6) {
            uint64_t &word = level(l)[id >> 6];
            word &= ~(uint64_t{1} << (id & 63));
            if (word != 0) return;
        }
    }
    // The smallest member at or after `from`, or kNone.
    uint64_t find_from(uint64_t from) const {
        uint32_t l = 0;
        for (;;) {
            const uint64_t w = from >> 6;
            if (w >= words_[l]) return kNone;
            const uint64_t bits = level(l)[w] & (~uint64_t{0} << (from & 63));
            if (bits != 0) {
                from = (w << 6) | static_cast<uint64_t>(__builtin_ctzll(bits));
                break;
            }
            if (++l == levels_) return kNone;
            from = w + 1;  // the next non-empty word of the level below
        }
        while (l-- > 0) from = (from << 6) | static_cast<uint64_t>(__builtin_ctzll(level(l)[from]));
        return from;
    }

private:
    uint64_t *level(uint32_t l) const { return storage_ + offset_[l]; }

    static constexpr uint32_t kMaxLevels = 7;  // 2^32 identifiers need six
    uint64_t words_[kMaxLevels] = {};
    uint64_t offset_[kMaxLevels] = {};
    uint32_t levels_ = 0;
    uint64_t *storage_ = nullptr;
};

// The passes of the topological sort: each pass takes the present vertices in increasing
// order and places every one not yet placed that no unplaced vertex has an edge to (a
// self-loop blocks its vertex for good). One that becomes free ahead of the pass's position
// is placed in this pass, one behind it in the next. The body is written over a source of
// blocks, which names the candidates of a pass (first, after), says whether one is blocked,
// and hears of each placement:
//   PairTests       every present vertex is a candidate, and is blocked while graph_is_edge
//                   finds an edge to it from an unplaced vertex (the traced source: its calls
//                   are the trace lines a log shows)
//   CountedBlocks   every present vertex counts its in-edges from unplaced vertices, read
//                   from a checked view or a packed copy of one (which names exactly the pairs
//                   the tests find); the candidates are the vertices whose count is 0
// Both name the same placements in the same order.
template <typename Blocks>
Placement place_in_passes(graph_t graph, uint32_t present, linked_list_t order, Blocks &blocks,
                          NodeReserve &nodes) {
    uint32_t placed_in_all = 0;
    for (;;) {
        bool placed = false;
        for (uint32_t p = blocks.first(); p != kNoVertex; p = blocks.after(p)) {
            vertex_t vp = vertex_at(graph, p);
            if (blocks.blocked(p) || vp->visited) continue;
            blocks.placing(p);
            if (!nodes.push_back(order, id_key(p))) return Placement::kAppendFailed;
            vp->visited = 1;
            placed = true;
            ++placed_in_all;
            blocks.placed(p);
        }
        if (placed_in_all == present) return Placement::kComplete;
        if (!placed) return Placement::kStuck;
    }
}

// The traced source of blocks.
class PairTests {
public:
    explicit PairTests(graph_t graph) : graph_(graph), n_(table_length(graph)) {}
    uint32_t first() const { return after_slot(0); }
    uint32_t after(uint32_t p) const { return after_slot(p + 1); }
    bool blocked(uint32_t p) const {
        for (uint32_t j = 0; j < n_; ++j) {
            vertex_t vj = vertex_at(graph_, j);
            if (vj != nullptr && !vj->visited && graph_is_edge(graph_, j, p) == 1) return true;
        }
        return false;
    }
    void placing(uint32_t) {}
    void placed(uint32_t) {}

private:
    uint32_t after_slot(uint32_t p) const {
        while (p < n_ && vertex_at(graph_, p) == nullptr) ++p;
        return p < n_ ? p : kNoVertex;
    }

    graph_t graph_;
    uint32_t n_;
};

// The counted source of blocks, each arc read twice (once counted, once when its source is
// placed). ready() is false, before any mark is touched, when its scratch storage could not
// be had. The counts come from the out-lists rather than the store's in-degree slot, whose
// cost is the store's own (an index it may build, or a search).
template <typename Runs>
class CountedBlocks {
public:
    CountedBlocks(graph_t graph, const Runs &arcs)
        : graph_(graph),
          arcs_(arcs),
          n_(table_length(graph)),
          blockers_(n_ == 0 ? 1 : n_),
          waiting_(n_) {
        if (!ready()) return;
        for (uint32_t i = 0; i < n_; ++i) blockers_[i] = 0;
        for (uint32_t j = 0; j < n_; ++j) {
            if (vertex_at(graph_, j) == nullptr) continue;
            each_far_end(j, [&](uint32_t k) {
                if (k < n_) ++blockers_[k];
            });
        }
        for (uint32_t p = 0; p < n_; ++p)
            if (vertex_at(graph_, p) != nullptr && blockers_[p] == 0) waiting_.insert(p);
    }
    bool ready() const { return blockers_ && waiting_.ready(); }
    uint32_t first() const { return found(waiting_.find_from(0)); }
    uint32_t after(uint32_t p) const { return found(waiting_.find_from(uint64_t{p} + 1)); }
    // A candidate waits with no blocker left.
    bool blocked(uint32_t) const { return false; }
    void placing(uint32_t p) { waiting_.erase(p); }
    void placed(uint32_t p) {
        each_far_end(p, [&](uint32_t k) {
            // A vertex whose count falls to 0 now has not been placed: a placed one had no
            // blocker left to lose.
            if (k < n_ && --blockers_[k] == 0 && vertex_at(graph_, k) != nullptr)
                waiting_.insert(k);
        });
    }

private:
    static uint32_t found(uint64_t p) {
        return p == IdentifierSet::kNone ? kNoVertex : static_cast<uint32_t>(p);
    }
    // Calls `far(k)` with the slot of every far end of the arcs leaving `u`.
    template <typename Far>
    void each_far_end(uint32_t u, Far far) const {
        uint32_t count;
        const uint32_t *ends = arcs_.ends(u, &count);
        for (uint32_t k = 0; k < count; ++k) far(ends[k]);
    }

    graph_t graph_;
    const Runs &arcs_;
    uint32_t n_;
    ScratchArray<uint32_t> blockers_;
    IdentifierSet waiting_;
};

// The passes over a counted source, or kNoRoom when it could not be had.
template <typename Runs>
Placement place_by_counts(graph_t graph, uint32_t present, linked_list_t order, const Runs &arcs,
                          NodeReserve &nodes) {
    CountedBlocks<Runs> blocks(graph, arcs);
    if (!blocks.ready()) return Placement::kNoRoom;
    return place_in_passes(graph, present, order, blocks, nodes);
}

// How grouping the depth-first trees ended.
enum class Grouping { kDone, kFailed, kNoRoom };

// Where a walk's marks can be read back: from the records, or from the scratch marks.
bool slot_present(graph_t graph, const RecordMarks &, uint32_t i) {
    return vertex_at(graph, i) != nullptr;
}
uint32_t slot_stop(graph_t graph, const RecordMarks &, uint32_t i) {
    return vertex_at(graph, i)->time_stop;
}
bool slot_present(graph_t, const ScratchMarks &marks, uint32_t i) {
    return marks.present(i);
}
uint32_t slot_stop(graph_t, const ScratchMarks &marks, uint32_t i) {
    return marks.stop(i);
}

// Connected components: after the visit of every slot a, the group is every vertex whose
// finishing time exceeds the largest one seen before. A visit changes the finishing times of
// the vertices it finishes only, so after the first group (which also takes in every finishing
// time the marks held before) a group is exactly those of the visit's finished vertices that
// end above the bound; `group_of` keeps each vertex's group, and one pass over the identifiers
// then fills the groups in increasing order. kNoRoom (before any visit) when the scratch
// arrays could not be had.
template <typename Walk, typename Marks, typename Sink>
Grouping group_depth_first_trees(graph_t graph, Walk &walk, const Marks &marks, Sink &sink) {
    const uint32_t n = table_length(graph);
    typename Sink::Trees trees(sink, n);
    uint32_t *const group_of = trees.slots();
    if (group_of == nullptr) return Grouping::kNoRoom;
    uint32_t last = 0, count = 0;
    for (uint32_t a = 0; a < n; ++a) {
        walk.visit(a);
        uint32_t bound = last;
        bool any = false;
        if (a == 0) {
            for (uint32_t i = 0; i < n; ++i) {
                group_of[i] = kNoGroup;
                if (!slot_present(graph, marks, i)) continue;
                const uint32_t stop = slot_stop(graph, marks, i);
                if (stop <= last) continue;
                group_of[i] = count;
                any = true;
                if (stop > bound) bound = stop;
            }
        } else {
            for (uint32_t k = 0; k < walk.finished_count(); ++k) {
                const uint32_t id = walk.finished()[k];
                const uint32_t stop = slot_stop(graph, marks, id);
                if (stop <= last) continue;
                group_of[id] = count;
                any = true;
                if (stop > bound) bound = stop;
            }
        }
        if (any) ++count;
        last = bound;
    }
    return trees.emit(count) ? Grouping::kDone : Grouping::kFailed;
}

// The trees walked along `runs` with the marks in scratch.
template <typename Runs, typename Sink>
Grouping group_trees_along(graph_t graph, const Runs &runs, ScratchMarks &marks,
                           const uint8_t *excluded, Sink &sink) {
    DepthFirst<RunArcs<Runs>, ScratchMarks> walk(graph, {&runs}, marks);
    if (!walk.ready()) return Grouping::kNoRoom;
    walk.exclude(excluded);
    return group_depth_first_trees(graph, walk, marks, sink);
}

// The depth-first trees over a checked view, handed to `sink` (the clock is already 0).
// kNoRoom, with nothing written and the error code as it was, when the scratch could not be
// had and the enumeration must be walked instead.
template <typename Sink>
Grouping viewed_depth_first_trees(graph_t graph, const ArcView &view, const uint8_t *excluded,
                                  Sink &sink) {
    const int32_t code = vardelo_errno;
    ScratchMarks marks(graph, true);
    if (!marks.ready() || !marks.load()) return Grouping::kNoRoom;
    if (!sink.stage()) return Grouping::kFailed;
    // The trees cover the whole table: their walk reads the runs from one packed copy, once the
    // table is large enough for the copy to pay.
    PackedView packed;
    Grouping result;
    if (table_length(graph) >= tuning::kPackedTreesFrom && packed.build(view, false)) {
        const PackedArcs arcs = packed.forward();
        result = group_trees_along(graph, arcs, marks, excluded, sink);
    } else {
        result = group_trees_along(graph, view, marks, excluded, sink);
    }
    if (result == Grouping::kNoRoom) {
        sink.discard();
        vardelo_errno = code;
        return result;
    }
    marks.commit();
    if (result == Grouping::kFailed) {
        sink.discard();
        return result;
    }
    sink.finish();
    return result;
}

// The depth-first trees of the whole table, in the order of their roots, handed to `sink`
// (walking as if every edge with an end flagged in `excluded` had been removed, when not null):
// over a checked view with the marks in scratch, or else over the table's enumeration. False
// when an allocation failed; the sink then has handed nothing over.
template <typename Sink>
bool walk_depth_first_trees(graph_t graph, const uint8_t *excluded, Sink &sink) {
    ArcView view;
    if (pick_arc_source(graph, view, Copy::kNo, Slots::kMarksCheckThem) == ArcSource::kView) {
        const Grouping result = viewed_depth_first_trees(graph, view, excluded, sink);
        if (result != Grouping::kNoRoom) return result == Grouping::kDone;
    }
    RecordMarks marks;
    DepthFirst<EnumeratedArcs, RecordMarks> walk(graph, {graph, lookahead_batch()}, marks);
    if (!walk.ready()) return false;
    walk.exclude(excluded);
    if (!sink.stage()) return false;
    if (group_depth_first_trees(graph, walk, marks, sink) != Grouping::kDone) {
        sink.discard();
        return false;
    }
    sink.finish();
    return true;
}

// Puts ids[0, n) (every slot, in slot order) in decreasing order of stops[id] by one pass over
// the range of the present vertices' finishing times, when those are distinct and lie within
// 2n + 2 of one another. The comparison subtracts times as 32-bit integers, which orders them as
// numbers while no two (a hole's 0 included) lie 2^31 or more apart; then the sort could only
// give that order, but for the holes among themselves and beside a present vertex of time 0,
// which is not seen: the second pass never enters a hole. The sort's pivot draws are still
// made, one per partition, and a range of m keys is partitioned m - 1 times whatever its keys,
// so the generator ends where the sort would leave it. False, with nothing written and the
// error code as it was, where the times do not allow it or the room could not be had.
bool order_by_distinct_stops(graph_t graph, uint32_t *ids, const uint32_t *stops, uint32_t n) {
    uint32_t least = UINT32_MAX, most = 0;
    bool holes = false;
    for (uint32_t i = 0; i < n; ++i) {
        if (vertex_at(graph, i) == nullptr) {
            holes = true;
            continue;
        }
        least = std::min(least, stops[i]);
        most = std::max(most, stops[i]);
    }
    if (least > most) return false;
    const uint64_t span = uint64_t{most} - least + 1;
    if (span > 2 * uint64_t{n} + 2 || (holes ? most : most - least) > INT32_MAX) return false;
    const int32_t code = vardelo_errno;
    ScratchArray<uint32_t> holder(static_cast<int64_t>(span));
    vardelo_errno = code;
    if (!holder) return false;
    uint32_t *const at = holder.get();
    for (uint64_t t = 0; t < span; ++t) at[t] = kNoVertex;
    for (uint32_t i = 0; i < n; ++i) {
        if (vertex_at(graph, i) == nullptr) continue;
        uint32_t &slot = at[stops[i] - least];
        if (slot != kNoVertex) return false;
        slot = i;
    }
    uint32_t out = 0;
    for (uint64_t t = span; t-- > 0;)
        if (at[t] != kNoVertex) ids[out++] = at[t];
    for (uint32_t i = 0; i < n && out < n; ++i)
        if (vertex_at(graph, i) == nullptr) ids[out++] = i;
    for (uint32_t draw = 1; draw < n; ++draw) _rand();
    return true;
}

// Puts ids[0, n) (every slot, in slot order) in decreasing order of stops[id]. Fewer than two
// slots need no sorting, and the sort refuses them with a report; under quiet misses that
// report of a call that succeeds is left out by not making the call. Without a log, distinct
// times are ordered by one pass (order_by_distinct_stops), and otherwise the sort runs without
// its callbacks, to the same order, over items that carry their finishing time where there is
// room for them (then the partitions read no other array).
void sort_by_finishing_time(graph_t graph, uint32_t *ids, const uint32_t *stops, uint32_t n) {
    if (n >= 2 && !logging()) {
        if (order_by_distinct_stops(graph, ids, stops, n)) return;
        const int32_t code = vardelo_errno;
        ScratchArray<uint64_t> items(n);
        if (items) {
            for (uint32_t i = 0; i < n; ++i) items[i] = uint64_t{stops[ids[i]]} << 32 | ids[i];
            sort_by_decreasing_stop(items.get(), 0, static_cast<int32_t>(n) - 1,
                                    [](uint64_t item) { return static_cast<uint32_t>(item >> 32); });
            for (uint32_t i = 0; i < n; ++i) ids[i] = static_cast<uint32_t>(items[i]);
            return;
        }
        vardelo_errno = code;
        sort_by_decreasing_stop(ids, 0, static_cast<int32_t>(n) - 1,
                                [stops](uint32_t id) { return stops[id]; });
    } else if (n >= 2 || !vardelo::detail::quiet_misses_on()) {
        quick_sort(n == 0 ? nullptr : ids, static_cast<int32_t>(n), identifier_at,
                   set_identifier_at, _compare_nodes_strongly_connected_components,
                   const_cast<uint32_t *>(stops));
    }
}

// The two passes of the strongly connected components over the table's enumeration: the
// first is graph_dfs, the second walks the transposed store (transposed and turned back here),
// both writing the vertex records as they go; the clock is read around each visit of the
// second pass, as the traced way shows it.
class TablePasses {
public:
    explicit TablePasses(graph_t graph)
        : graph_(graph), walk_(graph, {graph, lookahead_batch()}, marks_) {}
    bool ready() const { return walk_.ready(); }
    void first() { graph_dfs(graph_, kNoVertex); }
    uint32_t stop(uint32_t i) const {
        vertex_t v = vertex_at(graph_, i);
        return v == nullptr ? 0 : v->time_stop;
    }
    void turn() {
        graph_transpose_graph(graph_);
        graph_set_current_time(0);
        reset_marks(graph_);
    }
    bool open(uint32_t i) const {
        vertex_t v = vertex_at(graph_, i);
        return v != nullptr && !v->visited;
    }
    void visit(uint32_t i) {
        graph_get_current_time();
        walk_.visit(i);
        graph_get_current_time();
    }
    const uint32_t *finished() const { return walk_.finished(); }
    uint32_t finished_count() const { return walk_.finished_count(); }
    // After the first pass alone, or after the second.
    void keep_first() {}
    void turn_back(bool) { graph_transpose_graph(graph_); }

private:
    graph_t graph_;
    RecordMarks marks_;
    DepthFirst<EnumeratedArcs, RecordMarks> walk_;
};

// The same passes over a checked view packed as it is and transposed, with the marks kept aside
// until the end (then each entered record is written once).
class ViewPasses {
public:
    ViewPasses(graph_t graph, const PackedView &packed)
        : graph_(graph),
          marks_(graph, true),
          forward_(packed.forward()),
          backward_(packed.transposed()),
          walk_(graph, {&forward_}, marks_) {}
    // False when scratch could not be had or the marks cannot be loaded: nothing is touched.
    bool ready() { return marks_.ready() && walk_.ready() && marks_.load(); }
    void first() {
        marks_.clock = 0;
        for (uint32_t i = 0; i < table_length(graph_); ++i) walk_.visit(i);
    }
    uint32_t stop(uint32_t i) const { return marks_.stop(i); }
    void turn() {
        marks_.reset();
        walk_.follow({&backward_});
    }
    bool open(uint32_t i) const { return marks_.open(i); }
    void visit(uint32_t i) { walk_.visit(i); }
    const uint32_t *finished() const { return walk_.finished(); }
    uint32_t finished_count() const { return walk_.finished_count(); }
    void keep_first() { marks_.commit(); }
    // Every vertex is entered unless a group could not be made: the others keep the reset.
    void turn_back(bool ok) {
        if (!ok) reset_marks(graph_);
        marks_.commit();
    }

private:
    graph_t graph_;
    ScratchMarks marks_;
    PackedArcs forward_, backward_;
    DepthFirst<RunArcs<PackedArcs>, ScratchMarks> walk_;  // one walk's frames serve both passes
};

// Kosaraju's two passes over `passes`: the first over the graph, the vertices then taken in
// decreasing finishing time, each not yet reached starting a visit of the transposed graph
// whose finished vertices are one component. The components go to `sink` in that order; on an
// allocation failure (false) nothing is handed over.
template <typename Passes, typename Sink>
bool strong_components(graph_t graph, Passes &passes, Sink &sink) {
    passes.first();
    const uint32_t n = table_length(graph);
    ScratchArray<uint32_t> order(n == 0 ? 1 : n);
    ScratchArray<uint32_t> members(n == 0 ? 1 : n);
    if (!order || !members || !sink.stage()) {
        passes.keep_first();
        return false;
    }
    for (uint32_t i = 0; i < n; ++i) {
        order[i] = i;
        members[i] = passes.stop(i);  // the finishing times, until the sort ends
    }
    sort_by_finishing_time(graph, order.get(), members.get(), n);
    passes.turn();
    typename Sink::Components components(sink, n);
    bool ok = true;
    for (uint32_t i = 0; i < n && ok; ++i) {
        if (!passes.open(order[i])) continue;
        // After the reset, the vertices finished by this visit are exactly those whose
        // finishing time lies between the clock before and after it.
        passes.visit(order[i]);
        const uint32_t count = passes.finished_count();
        std::copy(passes.finished(), passes.finished() + count, members.get());
        ok = components.add(members.get(), count);
    }
    passes.turn_back(ok);
    if (!ok) {
        sink.discard();
        return false;
    }
    sink.finish();
    return true;
}

// The strongly connected components handed to `sink`. A checked view (the list store's own,
// or a copy of the matrix store's arcs) serves both passes without enumerating the store or
// transposing it; where none can be had (or fewer than two slots leave the sort's report to
// write), the enumeration is walked, over the graph and then over its transposition. Every
// present vertex ends in one component. False when an allocation failed.
template <typename Sink>
bool strongly_connected_groups(graph_t graph, Sink &sink) {
    ArcView view;
    if (table_length(graph) >= 2 &&
        pick_arc_source(graph, view, Copy::kYes, Slots::kMarksCheckThem) == ArcSource::kView) {
        const int32_t code = vardelo_errno;
        PackedView packed;
        if (packed.build(view, true)) {
            ViewPasses passes(graph, packed);
            if (passes.ready()) return strong_components(graph, passes, sink);
        }
        vardelo_errno = code;
    }
    TablePasses passes(graph);
    if (!passes.ready()) {
        // As before the walk was made: the first pass runs, nothing is handed over.
        graph_dfs(graph, kNoVertex);
        return false;
    }
    return strong_components(graph, passes, sink);
}

}  // namespace

bool vardelo::detail::depth_first_trees(graph_t graph, linked_list_t groups,
                                        const uint8_t *excluded) {
    graph_set_current_time(0);
    // Every vertex the walk enters goes into a tree: with fresh marks, every present one.
    GroupLists sink(groups, logging() ? 0 : present_vertices(graph));
    return walk_depth_first_trees(graph, excluded, sink);
}

extern "C" {

VARDELO_API int8_t graph_topological_sort(graph_t graph, linked_list_t sort) {
    VD_TRACE("[graph topological sort] graph %p, list %p\n", static_cast<void *>(graph),
             static_cast<void *>(sort));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(sort == nullptr, NULL_POINTER, -1);
    reset_marks(graph);
    const uint32_t present = present_vertices(graph);
    linked_list_t order = linked_list_new();
    if (order == nullptr) return -1;
    NodeReserve nodes(logging() ? 0 : present);
    Placement result = Placement::kNoRoom;
    // The passes count over a checked view: the lists' own, or one copy of the arcs of any
    // other store (a caller's store is enumerated once for it, where two passes over its
    // enumeration would read it twice). Without one (an attached log among the reasons) the
    // pair tests run: the pairs the store keeps are what they test, and only a checked view
    // names the same far ends.
    const int32_t code = vardelo_errno;
    ArcView view;
    const ArcSource source = pick_arc_source(graph, view, Copy::kYes);
    const bool viewed =
        source == ArcSource::kView ||
        (source == ArcSource::kReadAhead && !library_store(graph) && copy_arc_view(graph, view));
    vardelo_errno = code;
    // The second reading of each arc comes in the order vertices are placed: from one packed
    // copy of the view where there is room for it.
    PackedView packed;
    if (viewed && packed.build(view, false)) {
        const PackedArcs arcs = packed.forward();
        result = place_by_counts(graph, present, order, arcs, nodes);
    } else if (viewed) {
        result = place_by_counts(graph, present, order, view, nodes);
    }
    // Without room for the counts, the pair tests give the same order with none.
    if (result == Placement::kNoRoom) vardelo_errno = code;
    if (result == Placement::kNoRoom) {
        PairTests blocks(graph);
        result = place_in_passes(graph, present, order, blocks, nodes);
    }
    switch (result) {
        case Placement::kComplete:
            move_nodes(sort, order);
            graph_reset_vertices(graph);
            return 0;
        case Placement::kStuck:
            // No complete order: the caller gets the partial one, its vertices still marked.
            move_nodes(sort, order);
            return -1;
        default:
            linked_list_delete(order);
            return -1;
    }
}

VARDELO_API void graph_connected_components(graph_t graph, linked_list_t connected_components,
                                            int8_t check) {
    VD_TRACE("[graph connected components] graph %p, connected components %p, check %d\n",
             static_cast<void *>(graph), static_cast<void *>(connected_components),
             static_cast<int>(check));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(connected_components == nullptr, NULL_POINTER);
    if (check != 0 && graph_is_undirected(graph) == 0) return;
    depth_first_trees(graph, connected_components, nullptr);
}

VARDELO_API void graph_strongly_connected_components(graph_t graph,
                                                     linked_list_t strongly_connected_components) {
    VD_TRACE("[graph strongly connected components] graph %p, list %p\n",
             static_cast<void *>(graph), static_cast<void *>(strongly_connected_components));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(strongly_connected_components == nullptr, NULL_POINTER);
    GroupLists sink(strongly_connected_components, logging() ? 0 : present_vertices(graph));
    strongly_connected_groups(graph, sink);
}

VARDELO_API int64_t graph_connected_component_labels(graph_t graph, uint32_t *labels,
                                                     size_t length) {
    VD_TRACE("[graph connected component labels] graph %p, labels %p, length %zu\n",
             static_cast<void *>(graph), static_cast<void *>(labels), length);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(labels == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF_SAYING(length < table_length(graph), INVALID_INPUT, -1,
                        "labels holds %zu entries, the graph has %u slots", length,
                        table_length(graph));
    graph_set_current_time(0);
    GroupLabels sink(labels, length);
    return walk_depth_first_trees(graph, nullptr, sink) ? sink.count() : -1;
}

VARDELO_API int64_t graph_strongly_connected_component_labels(graph_t graph, uint32_t *labels,
                                                              size_t length) {
    VD_TRACE("[graph strongly connected component labels] graph %p, labels %p, length %zu\n",
             static_cast<void *>(graph), static_cast<void *>(labels), length);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(labels == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF_SAYING(length < table_length(graph), INVALID_INPUT, -1,
                        "labels holds %zu entries, the graph has %u slots", length,
                        table_length(graph));
    GroupLabels sink(labels, length);
    return strongly_connected_groups(graph, sink) ? sink.count() : -1;
}

VARDELO_API int32_t graph_bipartite(graph_t graph, linked_list_t first_set,
                                    linked_list_t second_set) {
    VD_TRACE("[graph bipartite] graph %p, first set %p, second set %p\n",
             static_cast<void *>(graph), static_cast<void *>(first_set),
             static_cast<void *>(second_set));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(first_set == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(second_set == nullptr, NULL_POINTER, -1);
    graph_bfs(graph, kNoVertex);
    if (has_parity_conflict(graph)) return 1;
    linked_list_t odd = linked_list_new();
    linked_list_t even = odd == nullptr ? nullptr : linked_list_new();
    bool ok = even != nullptr;
    for (uint32_t i = 0; i < table_length(graph) && ok; ++i) {
        vertex_t v = vertex_at(graph, i);
        if (v == nullptr) continue;
        ok = push_back((level_of(v) & 1) != 0 ? odd : even, id_key(i));
    }
    if (!ok) {
        if (odd != nullptr) linked_list_delete(odd);
        if (even != nullptr) linked_list_delete(even);
        return -1;
    }
    move_nodes(first_set, odd);
    move_nodes(second_set, even);
    return 0;
}

VARDELO_API uint32_t graph_diameter(graph_t graph, uint32_t *first_node, uint32_t *second_node) {
    VD_TRACE("[graph diameter] graph %p, first node %p, second node %p\n",
             static_cast<void *>(graph), static_cast<void *>(first_node),
             static_cast<void *>(second_node));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNoVertex);
    VD_REFUSE_IF(first_node == nullptr, NULL_POINTER, kNoVertex);
    VD_REFUSE_IF(second_node == nullptr, NULL_POINTER, kNoVertex);
    RecordMarks marks;
    BreadthFirst<EnumeratedArcs, RecordMarks> walk(graph, {graph, lookahead_batch()}, marks);
    if (!walk.ready()) return kNoVertex;
    reset_marks(graph);
    walk.visit(0);
    uint32_t result = 0;
    if (table_length(graph) > 0) {
        const uint32_t first = farthest(graph, first_node);
        reset_marks(graph);
        walk.restart();
        walk.visit(*first_node);
        const uint32_t second = farthest(graph, second_node);
        result = second >= first ? second : first;
    }
    reset_marks(graph);
    return result;
}

}  // extern "C"
