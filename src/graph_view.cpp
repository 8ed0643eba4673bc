// The arc view (internal/graph_view.h): the one choice of arc source per call, the generic copy
// of a store's arcs into the view's format, and the packing of a view into arrays.
//
// The copy enumerates the table's edges vertex by vertex in identifier order and takes each
// far end from the edge's vertex2, as the traced walks do; it checks every arc as the list
// store's own view is checked, and gives up (the caller then reads the enumeration) where a
// check fails, a store stored a code, or storage runs out.
#include <cstring>

#include "graph.h"
#include "internal/check.h"
#include "internal/graph_view.h"
#include "internal/graph_walk.h"
#include "internal/memory.h"

namespace vardelo::detail {

ArcView::~ArcView() {
    release();
}

void ArcView::release() {
    for (unsigned char *&block : owned_) {
        if (block != nullptr) _delete(block);
        block = nullptr;
    }
    runs_ = nullptr;
    runs_length_ = n_ = 0;
    arcs_ = 0;
}

namespace {

// True when every present vertex's identifier is its slot. The records are asked for a few
// slots ahead.
bool slots_hold_their_vertices(graph_t graph) {
    const uint32_t n = table_length(graph);
    void *const *table = graph->vertices->data;
    constexpr uint32_t kAhead = tuning::kRecordsAhead;
    for (uint32_t i = 0; i < n; ++i) {
        if (i + kAhead < n && table[i + kAhead] != nullptr) __builtin_prefetch(table[i + kAhead]);
        const auto v = static_cast<vertex_t>(table[i]);
        if (v != nullptr && v->identifier != i) return false;
    }
    return true;
}

}  // namespace

ArcSource pick_arc_source(graph_t graph, ArcView &view, Copy copy, Slots slots) {
    if (logging()) return ArcSource::kTraced;
    const bool viewed =
        list_arc_view(graph, view) ||
        (copy == Copy::kYes && is_matrix_table(graph->implementation) && copy_arc_view(graph, view));
    if (!viewed || (slots == Slots::kCheck && !slots_hold_their_vertices(graph)))
        return ArcSource::kReadAhead;
    return ArcSource::kView;
}

namespace {

// A growing array of edge records, released with the copy unless taken.
struct EdgeBuffer {
    edge_t *items = nullptr;
    int64_t count = 0, capacity = 0;
    ~EdgeBuffer() {
        if (items != nullptr) _delete(items);
    }
    bool push(edge_t e) {
        if (count == capacity) {
            // Doubling keeps the copy linear; past 2^32 arcs the counts cannot hold them.
            const int64_t grown = capacity == 0 ? 64 : capacity * 2;
            if (grown > INT64_C(0x100000000)) return false;
            edge_t *block = items == nullptr ? new_array<edge_t>(grown) : resize_array(items, grown);
            if (block == nullptr) return false;
            items = block;
            capacity = grown;
        }
        items[count++] = e;
        return true;
    }
};

}  // namespace

bool copy_arc_view(graph_t graph, ArcView &view) {
    const int32_t code = vardelo_errno;
    const uint32_t n = table_length(graph);
    void *const *table = graph->vertices->data;
    graph_implementation_t impl = graph->implementation;
    ScratchArray<uint32_t> offsets(int64_t{n} + 1);
    EdgeBuffer edges;
    bool fits = static_cast<bool>(offsets);
    // A store may fail to make a cursor and then enumerate nothing, storing a code: such a
    // copy would lack arcs, so any code stored during the copy fails it.
    vardelo_errno = NOT_EXCEPTION;
    if (fits) offsets[0] = 0;
    for (uint32_t u = 0; u < n && fits; ++u) {
        const auto from = static_cast<vertex_t>(table[u]);
        if (from != nullptr) {
            // Each edge must be the one stored under its source's and far end's slots: looked
            // up again (a cell read on the matrix) where the enumeration does not say.
            fits = from->identifier == u && each_edge(graph, u, [&](edge_t e) {
                       const vertex_t far = e->vertex2;
                       return e->vertex1 == from && far != nullptr && far->identifier < n &&
                              table[far->identifier] == far &&
                              impl->get_edge(graph->graph, u, far->identifier) == e &&
                              edges.push(e);
                   });
        }
        offsets[u + 1] = static_cast<uint32_t>(edges.count);
        fits = fits && vardelo_errno == NOT_EXCEPTION;
    }
    uint64_t bytes = 0;
    for (uint32_t u = 0; u < n && fits; ++u) bytes += run_bytes(offsets[u + 1] - offsets[u]);
    unsigned char *records =
        fits ? new_array<unsigned char>(int64_t{n == 0 ? 1 : n} * kRunRecordBytes) : nullptr;
    unsigned char *runs =
        records == nullptr || bytes > INT32_MAX
            ? nullptr
            : new_array<unsigned char>(static_cast<int64_t>(bytes == 0 ? 8 : bytes));
    vardelo_errno = code;
    if (runs == nullptr) {
        if (records != nullptr) _delete(records);
        return false;
    }
    unsigned char *at = runs;
    for (uint32_t u = 0; u < n; ++u) {
        const uint32_t count = offsets[u + 1] - offsets[u];
        unsigned char *record = records + size_t{u} * kRunRecordBytes;
        std::memset(record, 0, kRunRecordBytes);
        std::memcpy(record + kRunCountAt, &count, sizeof count);
        std::memcpy(record + kRunBaseAt, &at, sizeof at);
        auto *run_edges = reinterpret_cast<edge_t *>(at);
        auto *run_ends = reinterpret_cast<uint32_t *>(at + run_slots(count) * 8);
        for (uint32_t k = 0; k < count; ++k) {
            run_edges[k] = edges.items[offsets[u] + k];
            run_ends[k] = run_edges[k]->vertex2->identifier;
        }
        at += run_bytes(count);
    }
    view.own(records, runs, n, static_cast<uint64_t>(edges.count));
    return true;
}

PackedView::~PackedView() {
    for (uint32_t *block : arrays_)
        if (block != nullptr) _delete(block);
}

bool PackedView::build(const ArcView &view, bool transposed) {
    const uint32_t n = view.length();
    if (view.arcs() > UINT32_MAX) return false;
    const int64_t arcs = view.arcs() == 0 ? 1 : static_cast<int64_t>(view.arcs());
    const int32_t code = vardelo_errno;
    for (int k = 0; k < (transposed ? 4 : 2); ++k) {
        arrays_[k] = new_array<uint32_t>(k % 2 == 0 ? int64_t{n} + 1 : arcs);
        if (arrays_[k] == nullptr) {
            vardelo_errno = code;
            return false;
        }
    }
    uint32_t *offsets = arrays_[0], *targets = arrays_[1];
    // With the transposition, each far end is counted as it is copied.
    uint32_t *counted = transposed ? arrays_[2] : nullptr;
    if (counted != nullptr)
        for (uint32_t v = 0; v <= n; ++v) counted[v] = 0;
    uint32_t total = 0;
    offsets[0] = 0;
    constexpr uint32_t kAhead = tuning::kRunsAhead;
    for (uint32_t s = 0; s < n; ++s) {
        // The run records come in order; their far ends are asked for a few slots ahead.
        if (s + kAhead < n) {
            uint32_t count;
            const uint32_t *ahead = view.ends(s + kAhead, &count);
            if (count > 0) __builtin_prefetch(ahead);
        }
        uint32_t count;
        const uint32_t *ends = view.ends(s, &count);
        // Runs are short: a loop, not a library call per vertex.
        for (uint32_t k = 0; k < count; ++k) targets[total + k] = ends[k];
        if (counted != nullptr)
            for (uint32_t k = 0; k < count; ++k) ++counted[ends[k] + 1];
        total += count;
        offsets[s + 1] = total;
    }
    if (!transposed) return true;
    uint32_t *sources = arrays_[3];
    for (uint32_t v = 0; v < n; ++v) counted[v + 1] += counted[v];
    // counted[t] serves as t's fill position, ending at t + 1's start; the last pass shifts it
    // back. Sources are taken in increasing order, so each vertex's come out sorted.
    // The run's end in a local: the stores into the counts and sources cannot then make it be
    // read again.
    for (uint32_t s = 0, k = 0; s < n; ++s)
        for (const uint32_t end = offsets[s + 1]; k < end; ++k) sources[counted[targets[k]]++] = s;
    for (uint32_t v = n; v > 0; --v) counted[v] = counted[v - 1];
    counted[0] = 0;
    return true;
}

}  // namespace vardelo::detail
