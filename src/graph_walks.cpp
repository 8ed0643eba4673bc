// Graph walks: the per-thread graph clock, depth-first and breadth-first search and the two
// edge classifications built on them, plus the exported names of the edge types.
//
// The walks leave their results on the vertices (colour, visited mark, parent, times and, for
// breadth-first search, the distance in edges in the cost). They never reset those marks
// first: a vertex that is not WHITE or is already visited is not entered again. Neither walk
// recurses: the depth-first visit keeps one frame (vertex and open neighbour cursor) per
// vertex on the current path, so with a log attached it calls the representation exactly as
// a recursive visit would, and the breadth-first visit uses one array queue. Without a log
// the cursors read a few neighbours ahead (and breadth-first search opens those of the next
// queued vertices early), which changes when the representation is called, never what the
// walk finds.
//
// On the library's adjacency lists without a log, the walks read the far ends straight from
// the store's layout and keep their state in scratch (a bit per slot for "can still be
// entered", the times and parents aside), writing each vertex record once when the walk is
// over. A vertex then costs its list record and block, and a far end one bit, instead of the
// enumeration's three dependent misses per vertex (list record, block, edge record) and a
// record read per far end. Where the layout cannot answer as the table's enumeration would
// (an arc into a hole or past the table, a vertex whose identifier is not its slot) or the
// scratch cannot be had, the walk finds out before writing anything and the traced way runs
// instead.
#include <cstddef>

#include "graph_algorithms.h"
#include "graph_list.h"
#include "graph_matrix.h"
#include "internal/check.h"
#include "internal/graph_walk.h"
#include "internal/list_store.h"
#include "internal/memory.h"

namespace {
constexpr const char kModule[] = "src/graph";
}

namespace vardelo::detail {

VD_PER_THREAD uint32_t graph_clock = 0;

bool library_store(graph_t graph) {
    return graph->implementation == graph_list_get_implementation() ||
           graph->implementation == graph_matrix_get_implementation();
}

uint32_t present_vertices(graph_t graph) {
    uint32_t count = 0;
    for (uint32_t i = 0; i < table_length(graph); ++i) count += vertex_at(graph, i) != nullptr;
    return count;
}

ArcArrays::~ArcArrays() {
    clear();
}

void ArcArrays::clear() {
    for (uint32_t *block : {offsets_, targets_})
        if (block != nullptr) _delete(block);
    offsets_ = targets_ = nullptr;
    n_ = 0;
}

bool ArcArrays::copy(graph_t graph) {
    clear();
    const uint32_t n = table_length(graph);
    offsets_ = new_array<uint32_t>(int64_t{n} + 1);
    int64_t capacity = n < 64 ? 64 : n;
    targets_ = offsets_ == nullptr ? nullptr : new_array<uint32_t>(capacity);
    if (targets_ == nullptr) {
        clear();
        return false;
    }
    n_ = n;
    int64_t count = 0;
    bool fits = true;
    offsets_[0] = 0;
    // A store may fail to make a cursor and then enumerate nothing, storing a code: such a
    // copy would lack arcs, so any code stored during the copy fails it (the caller restores
    // the code it had).
    vardelo_errno = NOT_EXCEPTION;
    for (uint32_t u = 0; u < n && fits; ++u) {
        if (vertex_at(graph, u) != nullptr) {
            fits = each_neighbour(graph, u, [&](vertex_t v) {
                const uint32_t id = v->identifier;
                if (id >= n) return false;
                if (count == capacity) {
                    // Doubling keeps the copy linear; past 2^32 arcs the offsets cannot count.
                    if (capacity > INT64_C(0x7fffffff)) return false;
                    uint32_t *grown = resize_array(targets_, capacity * 2);
                    if (grown == nullptr) return false;
                    targets_ = grown;
                    capacity *= 2;
                }
                targets_[count++] = id;
                return true;
            });
        }
        offsets_[u + 1] = static_cast<uint32_t>(count);
        fits = fits && vardelo_errno == NOT_EXCEPTION;
    }
    if (!fits) clear();
    return fits;
}

bool ArcArrays::reverse_of(const ArcArrays &forward) {
    clear();
    if (forward.offsets_ == nullptr) return false;
    const uint32_t n = forward.n_;
    const uint32_t total = forward.offsets_[n];
    offsets_ = new_array<uint32_t>(int64_t{n} + 1);
    targets_ = offsets_ == nullptr ? nullptr : new_array<uint32_t>(total == 0 ? 1 : total);
    if (targets_ == nullptr) {
        clear();
        return false;
    }
    n_ = n;
    // Counted by far end, then filled walking the sources in increasing order: offsets_[v]
    // serves as v's fill position, so it ends at v + 1's start and the last pass shifts back.
    for (uint32_t v = 0; v <= n; ++v) offsets_[v] = 0;
    for (uint32_t k = 0; k < total; ++k) ++offsets_[forward.targets_[k] + 1];
    for (uint32_t v = 0; v < n; ++v) offsets_[v + 1] += offsets_[v];
    for (uint32_t u = 0; u < n; ++u)
        for (uint32_t k = forward.offsets_[u]; k < forward.offsets_[u + 1]; ++k)
            targets_[offsets_[forward.targets_[k]]++] = u;
    for (uint32_t v = n; v > 0; --v) offsets_[v] = offsets_[v - 1];
    offsets_[0] = 0;
    return true;
}

struct DepthFirstWalk::Frame {
    vertex_t vertex;
    uint32_t reversed_at;  // the next of sources_ when following copied arcs
    LookaheadNeighbours neighbours;
};

DepthFirstWalk::DepthFirstWalk(graph_t graph)
    : graph_(graph),
      capacity_(table_length(graph)),
      frames_(new_array<Frame>(capacity_ == 0 ? 1 : capacity_)),
      finished_(frames_ == nullptr ? nullptr
                                   : new_array<uint32_t>(capacity_ == 0 ? 1 : capacity_)) {
    if (finished_ == nullptr && frames_ != nullptr) {
        _delete(frames_);
        frames_ = nullptr;
    }
}

DepthFirstWalk::~DepthFirstWalk() {
    if (frames_ != nullptr) _delete(frames_);
    if (finished_ != nullptr) _delete(finished_);
    if (entered_ != nullptr) _delete(entered_);
}

void DepthFirstWalk::mirror_marks() {
    const int64_t words = (int64_t{capacity_} + 63) / 64;
    if (entered_ == nullptr) {
        const int32_t code = vardelo_errno;
        entered_ = new_array<uint64_t>(words == 0 ? 1 : words);
        vardelo_errno = code;
        if (entered_ == nullptr) return;
    }
    for (int64_t w = 0; w < words; ++w) entered_[w] = 0;
    // A hole keeps its bit clear: the walk then meets it as the arcs' walk always did.
    for (uint32_t i = 0; i < capacity_; ++i) {
        vertex_t v = vertex_at(graph_, i);
        if (v != nullptr && (v->color != WHITE || v->visited))
            entered_[i >> 6] |= uint64_t{1} << (i & 63);
    }
    mirrored_ = true;
}

void DepthFirstWalk::enter(vertex_t v) {
    v->color = GRAY;
    v->visited = 1;
    v->time_start = graph_clock++;
    const uint32_t id = v->identifier;
    if (mirrored_ && id < capacity_) entered_[id >> 6] |= uint64_t{1} << (id & 63);
}

void DepthFirstWalk::visit(uint32_t u) {
    finished_count_ = 0;
    vertex_t root = vertex_at(graph_, u);
    if (root == nullptr || root->color != WHITE || root->visited) return;
    const uint8_t batch = lookahead_batch();
    uint32_t depth = 0;
    auto push = [&](vertex_t v) {
        enter(v);
        Frame &frame = frames_[depth++];
        frame.vertex = v;
        frame.neighbours.reset();
        if (offsets_ == nullptr) return;
        const uint32_t from = offsets_[v->identifier];
        frame.reversed_at = from;
        if (!mirrored_) return;
        // The records of the far ends not yet entered are asked of the cache now, so their
        // misses overlap the descent instead of following each other when it comes back.
        const uint32_t to = offsets_[v->identifier + 1];
        void *const *slots = graph_->vertices->data;
        for (uint32_t k = from; k < to && k < from + 8; ++k) {
            const uint32_t t = sources_[k];
            if ((entered_[t >> 6] >> (t & 63) & 1) == 0) __builtin_prefetch(slots[t], 1);
        }
    };
    push(root);
    while (depth > 0) {
        Frame &top = frames_[depth - 1];
        const uint32_t id = top.vertex->identifier;
        vertex_t v = nullptr;
        if (offsets_ != nullptr) {
            uint32_t at = top.reversed_at;
            const uint32_t end = offsets_[id + 1];
            if (mirrored_)
                while (at < end &&
                       (entered_[sources_[at] >> 6] >> (sources_[at] & 63) & 1) != 0)
                    ++at;
            if (at < end) v = vertex_at(graph_, sources_[at++]);
            top.reversed_at = at;
        } else if (excluded_ == nullptr || !excluded_[id]) {
            v = top.neighbours.next(graph_, id, batch);
        }
        if (v == nullptr) {
            // Every neighbour handled: the vertex is finished.
            top.vertex->time_stop = graph_clock++;
            top.vertex->color = BLACK;
            finished_[finished_count_++] = id;
            --depth;
            continue;
        }
        if (v->color != WHITE || v->visited) continue;
        if (excluded_ != nullptr && v->identifier < capacity_ && excluded_[v->identifier]) continue;
        // A vertex is entered once, so the path never holds more than capacity_ frames.
        v->parent_identifier = id;
        push(v);
    }
}

BreadthFirstWalk::BreadthFirstWalk(graph_t graph)
    : graph_(graph),
      capacity_(table_length(graph)),
      queue_(capacity_ == 0 ? nullptr : new_array<Queued>(capacity_)) {}

BreadthFirstWalk::~BreadthFirstWalk() {
    if (queue_ != nullptr) _delete(queue_);
}

void BreadthFirstWalk::visit(uint32_t s) {
    vertex_t source = vertex_at(graph_, s);
    if (source == nullptr || source->color != WHITE || source->visited) return;
    // Without a log, the enumerations of the next few queued vertices are opened (and their
    // first far ends fetched and prefetched) before the vertex in front is handled, so their
    // lookups overlap; with one, each is opened as its vertex leaves the queue, as a plain walk
    // does. The queue keeps each vertex's identifier and distance beside its record, which is
    // then touched only to be written.
    const uint8_t batch = lookahead_batch();
    const uint32_t window = logging() ? 1 : kWindow;
    LookaheadNeighbours open[kWindow];
    uint32_t head = 0, tail = 0, opened = 0;
    source->color = GRAY;
    source->cost = 0;
    source->parent_identifier = kNoVertex;
    source->visited = 1;
    queue_[tail++] = Queued{source, s, 0};
    while (head < tail) {
        for (; opened < tail && opened < head + window; ++opened) {
            LookaheadNeighbours &ahead = open[opened % kWindow];
            ahead.reset();
            ahead.next(graph_, queue_[opened].id, batch);
            ahead.position = 0;  // the fetched far ends stay for the vertex's own turn
        }
        const Queued u = queue_[head];
        LookaheadNeighbours &neighbours = open[head++ % kWindow];
        u.vertex->time_start = graph_clock++;
        const double cost = u.cost + 1;
        for (vertex_t v = neighbours.next(graph_, u.id, batch); v != nullptr;
             v = neighbours.next(graph_, u.id, batch)) {
            if (v->color != WHITE || v->visited) continue;
            queue_[tail++] = Queued{v, v->identifier, cost};
            v->color = GRAY;
            v->cost = cost;
            v->parent_identifier = u.id;
            v->visited = 1;
        }
        u.vertex->color = BLACK;
        u.vertex->time_stop = graph_clock++;
    }
}

// ----- log-free walks over the adjacency lists' layout ------------------------------------

namespace {

constexpr uint32_t kAheadInQueue = 16;  // queued vertices whose lists are asked for early

// Far ends looked at ahead of a descent: their list records are asked of the cache when their
// vertex is entered, so a later descent into one of them finds its record near.
constexpr uint32_t kEndsPrefetched = 4;

}  // namespace

bool reads_list_layout(graph_t graph) {
    return readable_lists(graph) != nullptr;
}

const uint32_t *StoreArcs::ends(uint32_t u, uint32_t *count) const {
    const auto *lists = static_cast<const ListStore *>(store);
    if (u >= lists->length) {
        *count = 0;
        return nullptr;
    }
    const Adjacency &a = lists->vertices[u];
    *count = a.out;
    return a.out == 0 ? nullptr : out_ids(a);
}

void StoreArcs::prefetch(uint32_t u) const {
    const auto *lists = static_cast<const ListStore *>(store);
    if (u < lists->length) __builtin_prefetch(lists->vertices + u);
}

SlotMarks::SlotMarks(graph_t graph)
    : graph_(graph), n_(table_length(graph)), words_((int64_t{n_} + 63) / 64) {
    const int32_t code = vardelo_errno;
    bits_ = new_array<uint64_t>(words_ == 0 ? 2 : 2 * words_);
    vardelo_errno = code;
}

SlotMarks::~SlotMarks() {
    if (bits_ != nullptr) _delete(bits_);
}

bool SlotMarks::load(Stamp *stamps) {
    void *const *slots = graph_->vertices->data;
    for (int64_t w = 0; w < words_; ++w) {
        uint64_t present = 0, blocked = 0;
        const uint32_t first = static_cast<uint32_t>(w * 64);
        const uint32_t last = n_ - first < 64 ? n_ - first : 64;
        for (uint32_t b = 0; b < last; ++b) {
            const uint32_t i = first + b;
            if (i + 8 < n_) __builtin_prefetch(slots[i + 8]);
            const auto v = static_cast<vertex_t>(slots[i]);
            const uint64_t bit = uint64_t{1} << b;
            if (v == nullptr) {
                blocked |= bit;
                if (stamps != nullptr) stamps[i].stop = 0;
                continue;
            }
            if (v->identifier != i) return false;
            present |= bit;
            if (v->color != WHITE || v->visited) blocked |= bit;
            if (stamps != nullptr) stamps[i].stop = v->time_stop;
        }
        bits_[w] = present;
        bits_[words_ + w] = blocked;
    }
    return true;
}

void SlotMarks::reset() {
    for (int64_t w = 0; w < words_; ++w) bits_[words_ + w] = ~bits_[w];
}

ListDepthFirst::ListDepthFirst(graph_t graph) : marks_(graph), n_(table_length(graph)) {
    const int32_t code = vardelo_errno;
    const int64_t n = n_ == 0 ? 1 : n_;
    stamps_ = new_array<Stamp>(n);
    finished_ = stamps_ == nullptr ? nullptr : new_array<uint32_t>(n);
    entered_ = finished_ == nullptr ? nullptr : new_array<uint64_t>((n + 63) / 64);
    frames_ = entered_ == nullptr ? nullptr : new_array<Frame>(n);
    if (entered_ != nullptr)
        for (int64_t w = 0; w < (n + 63) / 64; ++w) entered_[w] = 0;
    vardelo_errno = code;
}

ListDepthFirst::~ListDepthFirst() {
    for (void *block : {static_cast<void *>(stamps_), static_cast<void *>(finished_),
                        static_cast<void *>(entered_), static_cast<void *>(frames_)})
        if (block != nullptr) _delete(block);
}

bool ListDepthFirst::ready() const {
    return marks_.ready() && frames_ != nullptr;
}

void ListDepthFirst::reset() {
    marks_.reset();
    for (uint32_t i = 0; i < n_; ++i) stamps_[i].stop = 0;
    for (uint32_t w = 0; w < (n_ + 63) / 64; ++w) entered_[w] = 0;
    after_reset_ = true;
}

template <typename Arcs>
bool ListDepthFirst::visit(uint32_t root, const Arcs &arcs) {
    finished_count_ = 0;
    uint32_t depth = 0;
    auto enter = [&](uint32_t v) {
        marks_.block(v);
        entered_[v >> 6] |= uint64_t{1} << (v & 63);
        stamps_[v].start = clock++;
        Frame &frame = frames_[depth++];
        frame.next = arcs.ends(v, &frame.left);
        frame.id = v;
        for (uint32_t k = 0; k < frame.left && k < kEndsPrefetched; ++k) {
            const uint32_t t = frame.next[k];
            if (t < n_ && !marks_.blocked(t)) arcs.prefetch(t);
        }
    };
    stamps_[root].parent = kNoVertex;
    enter(root);
    while (depth > 0) {
        Frame &top = frames_[depth - 1];
        bool found = false;
        uint32_t t = 0;
        while (top.left > 0) {
            t = *top.next++;
            --top.left;
            if (t >= n_) return false;
            if (!marks_.blocked(t)) {
                found = true;
                break;
            }
            if (!marks_.present(t)) return false;
        }
        if (!found) {
            // Every far end handled: the vertex is finished. The frame below is read next after
            // this one's return; the one below that is asked for now.
            stamps_[top.id].stop = clock++;
            finished_[finished_count_++] = top.id;
            if (--depth >= 2) __builtin_prefetch(frames_[depth - 2].next);
            continue;
        }
        // A vertex is entered once, so the path never holds more than n frames.
        stamps_[t].parent = top.id;
        enter(t);
    }
    return true;
}

template bool ListDepthFirst::visit<StoreArcs>(uint32_t, const StoreArcs &);
template bool ListDepthFirst::visit<PackedArcs>(uint32_t, const PackedArcs &);

void ListDepthFirst::commit() {
    void *const *slots = marks_.graph()->vertices->data;
    for (uint32_t w = 0; w < (n_ + 63) / 64; ++w) {
        for (uint64_t bits = entered_[w]; bits != 0; bits &= bits - 1) {
            const uint32_t i = (w << 6) | static_cast<uint32_t>(__builtin_ctzll(bits));
            if (i + 8 < n_) __builtin_prefetch(slots[i + 8], 1);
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
}

ListBreadthFirst::ListBreadthFirst(graph_t graph) : marks_(graph) {
    const int32_t code = vardelo_errno;
    const uint32_t n = table_length(graph);
    queue_ = new_array<Queued>(n == 0 ? 1 : n);
    vardelo_errno = code;
}

ListBreadthFirst::~ListBreadthFirst() {
    if (queue_ != nullptr) _delete(queue_);
}

bool ListBreadthFirst::visit(uint32_t s) {
    const uint32_t n = marks_.length();
    const auto *lists = store_of(marks_.graph()->graph);
    const StoreArcs arcs{lists};
    uint32_t head = tail_;
    marks_.block(s);
    queue_[tail_++] = Queued{s, kNoVertex, 0};
    while (head < tail_) {
        // The list records of the vertices a little further on are asked for now, and the far
        // ends of those nearer, whose records came in meanwhile.
        if (head + kAheadInQueue < tail_) arcs.prefetch(queue_[head + kAheadInQueue].id);
        if (head + kAheadInQueue / 2 < tail_) {
            uint32_t count;
            const uint32_t *ahead = arcs.ends(queue_[head + kAheadInQueue / 2].id, &count);
            if (count > 0) __builtin_prefetch(ahead);
        }
        const Queued u = queue_[head++];
        uint32_t count;
        const uint32_t *ends = arcs.ends(u.id, &count);
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t t = ends[k];
            if (t >= n) return false;
            if (marks_.blocked(t)) {
                if (!marks_.present(t)) return false;
                continue;
            }
            marks_.block(t);
            queue_[tail_++] = Queued{t, u.id, u.level + 1};
        }
    }
    return true;
}

uint32_t ListBreadthFirst::commit(uint32_t clock) {
    void *const *slots = marks_.graph()->vertices->data;
    for (uint32_t k = 0; k < tail_; ++k) {
        // The vertex table and then the records are reached in queue order: ask ahead for both.
        if (k + 2 * kAheadInQueue < tail_)
            __builtin_prefetch(slots + queue_[k + 2 * kAheadInQueue].id);
        if (k + kAheadInQueue < tail_) __builtin_prefetch(slots[queue_[k + kAheadInQueue].id], 1);
        const Queued &q = queue_[k];
        const auto v = static_cast<vertex_t>(slots[q.id]);
        v->color = BLACK;
        v->visited = 1;
        v->cost = q.level;
        v->parent_identifier = q.parent;
        v->time_start = clock++;
        v->time_stop = clock++;
    }
    return clock;
}

PackedLists::~PackedLists() {
    for (uint32_t *block : arrays_)
        if (block != nullptr) _delete(block);
}

bool PackedLists::build(const SlotMarks &marks, bool transposed) {
    const auto *lists = store_of(marks.graph()->graph);
    const uint32_t n = marks.length();
    if (lists->arcs > UINT32_MAX) return false;
    const int64_t arcs = lists->arcs == 0 ? 1 : static_cast<int64_t>(lists->arcs);
    const int32_t code = vardelo_errno;
    for (int k = 0; k < (transposed ? 4 : 2); ++k) {
        arrays_[k] = new_array<uint32_t>(k % 2 == 0 ? int64_t{n} + 1 : arcs);
        if (arrays_[k] == nullptr) {
            vardelo_errno = code;
            return false;
        }
    }
    uint32_t *offsets = arrays_[0], *targets = arrays_[1];
    // The arcs leave present vertices only, and the store keeps no arc past its length.
    for (uint32_t s = n; s < lists->length; ++s)
        if (lists->vertices[s].out > 0) return false;
    uint32_t total = 0;
    offsets[0] = 0;
    for (uint32_t s = 0; s < n; ++s) {
        // The list records come in order; their blocks are asked for a few vertices ahead.
        constexpr uint32_t kAhead = 16;
        if (s + kAhead < lists->length && lists->vertices[s + kAhead].out > 0)
            __builtin_prefetch(out_ids(lists->vertices[s + kAhead]));
        const uint32_t out = s < lists->length ? lists->vertices[s].out : 0;
        if (out > 0 && !marks.present(s)) return false;
        const uint32_t *ends = out == 0 ? nullptr : out_ids(lists->vertices[s]);
        for (uint32_t k = 0; k < out; ++k) {
            const uint32_t t = ends[k];
            if (t >= n || !marks.present(t)) return false;
            targets[total++] = t;
        }
        offsets[s + 1] = total;
    }
    if (!transposed) return true;
    uint32_t *counted = arrays_[2], *sources = arrays_[3];
    for (uint32_t v = 0; v <= n; ++v) counted[v] = 0;
    for (uint32_t k = 0; k < total; ++k) ++counted[targets[k] + 1];
    for (uint32_t v = 0; v < n; ++v) counted[v + 1] += counted[v];
    // counted[t] serves as t's fill position, ending at t + 1's start; the last pass shifts it
    // back. Sources are taken in increasing order, so each vertex's come out sorted.
    for (uint32_t s = 0; s < n; ++s)
        for (uint32_t k = offsets[s]; k < offsets[s + 1]; ++k) sources[counted[targets[k]]++] = s;
    for (uint32_t v = n; v > 0; --v) counted[v] = counted[v - 1];
    counted[0] = 0;
    return true;
}

bool pack_list_layout(graph_t graph, PackedLists &packed) {
    SlotMarks marks(graph);
    return marks.ready() && marks.load(nullptr) && packed.build(marks, false);
}

}  // namespace vardelo::detail

using vardelo::detail::BreadthFirstWalk;
using vardelo::detail::DepthFirstWalk;
using vardelo::detail::graph_clock;
using vardelo::detail::kNoVertex;
using vardelo::detail::ListBreadthFirst;
using vardelo::detail::ListDepthFirst;
using vardelo::detail::Neighbours;
using vardelo::detail::PackedLists;
using vardelo::detail::reads_list_layout;
using vardelo::detail::StoreArcs;
using vardelo::detail::table_length;
using vardelo::detail::vertex_at;

namespace {

// graph_dfs over the list store's layout; false, with no record written, when the traced walk
// must run instead.
bool walk_layout_depth_first(graph_t graph, uint32_t first, uint32_t last) {
    ListDepthFirst walk(graph);
    if (!walk.ready() || !walk.load()) return false;
    walk.clock = graph_clock;
    // A walk over the whole table reads every list: it reads them from one packed copy, whose
    // making is a pass in memory order instead of two dependent misses per vertex entered. A
    // visit of one vertex reads only what it reaches, and reads it in place.
    PackedLists packed;
    const int32_t code = vardelo_errno;
    if (last - first > 1 && packed.build(walk.marks(), false)) {
        for (uint32_t i = first; i < last; ++i)
            if (walk.can_enter(i)) walk.visit(i, packed.forward());
    } else {
        vardelo_errno = code;
        const StoreArcs arcs{graph->graph};
        for (uint32_t i = first; i < last; ++i)
            if (walk.can_enter(i) && !walk.visit(i, arcs)) return false;
    }
    walk.commit();
    graph_clock = walk.clock;
    return true;
}

// graph_bfs likewise.
bool walk_layout_breadth_first(graph_t graph, uint32_t first, uint32_t last) {
    ListBreadthFirst walk(graph);
    if (!walk.ready() || !walk.load()) return false;
    for (uint32_t i = first; i < last; ++i)
        if (walk.can_enter(i) && !walk.visit(i)) return false;
    graph_clock = walk.commit(graph_clock);
    return true;
}

// Both walks share their entry: refusals, the clock reset, then one vertex or the whole table,
// over the list store's layout where it can stand in for the traced walk.
template <typename Walk>
void walk_from(graph_t graph, uint32_t start,
               bool (*walk_layout)(graph_t, uint32_t first, uint32_t last), VD_CALLER) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    graph_set_current_time(0);
    VD_REFUSE_IF_SAYING(start != kNoVertex && vertex_at(graph, start) == nullptr, INVALID_INPUT, ,
                        "start %u is not a vertex of the graph (%u slots)", start,
                        table_length(graph));
    const uint32_t first = start == kNoVertex ? 0 : start;
    const uint32_t last = start == kNoVertex ? table_length(graph) : start + 1;
    if (reads_list_layout(graph) && walk_layout(graph, first, last)) return;
    Walk walk(graph);
    if (!walk.ready()) return;
    for (uint32_t i = first; i < last; ++i) walk.visit(i);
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
    walk_from<DepthFirstWalk>(graph, start_vertex_identifier, walk_layout_depth_first);
}

VARDELO_API void graph_bfs(graph_t graph, uint32_t start_vertex_identifier) {
    VD_TRACE("[graph bfs] graph %p, start vertex %u\n", static_cast<void *>(graph),
             start_vertex_identifier);
    walk_from<BreadthFirstWalk>(graph, start_vertex_identifier, walk_layout_breadth_first);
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
