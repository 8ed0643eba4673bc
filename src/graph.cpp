// Graph core: the vertex table and the ownership of vertices and edges, over an edge store
// reached only through its table of operations.
//
// Invariants: vertices has at most `size` slots and never shrinks; slot i holds the vertex
// whose identifier is i, or null for a removed vertex; the store was made for `size` vertices.
// Every vertex in the table and every edge in the store belongs to the graph.
//
// The record the caller sees is the head of a larger private one that counts the holes and
// keeps a bound below which no slot is a hole, so that adding a vertex finds the lowest hole
// without rescanning the table from slot 0 (n additions cost O(n) in all).
//
// The private record also knows where most vertex records lie without reading the table:
// vertices added one after another usually get records at one fixed distance from each other,
// so for each run of 128 slots it keeps where the run's records are expected and which slots
// hold exactly the record that distance predicts. graph_add_edge then finds both ends in an
// index of a quarter byte per slot instead of the table's eight, which for a large graph is
// the difference between a cache hit and a memory access per edge. A slot the index does not
// vouch for is read from the table.
#include "graph.h"

#include <bit>
#include <cstddef>

#include "internal/check.h"
#include "internal/graph.h"
#include "internal/graph_view.h"
#include "internal/list_store.h"
#include "internal/memory.h"
#include "internal/dot.h"

static_assert(offsetof(_graph_t, size) == 0);
static_assert(offsetof(_graph_t, vertices) == 8);
static_assert(offsetof(_graph_t, graph) == 16);
static_assert(offsetof(_graph_t, vertex_delete) == 24);
static_assert(offsetof(_graph_t, edge_delete) == 32);
static_assert(offsetof(_graph_t, implementation) == 40);
static_assert(sizeof(_graph_t) == 48);
static_assert(offsetof(_graph_implementation_t, resize) == 16);
static_assert(offsetof(_graph_implementation_t, delete_vertex_edges) == 20 * sizeof(void *));
static_assert(sizeof(_graph_implementation_t) == 21 * sizeof(void *));

namespace {

constexpr const char kModule[] = "src/graph";
constexpr uint32_t kNone = UINT32_MAX;

// Slots kPlaced * r to kPlaced * r + kPlaced - 1 of the table. Invariant: bit k of `placed`
// is set only while slot kPlaced * r + k holds the record at first + k * stride. A run is
// written when its first slot is appended, before any of its bits is read.
constexpr uint32_t kPlaced = 128;
struct PlacedRun {
    uintptr_t first;
    uintptr_t stride;  // 0 until learned
    uint64_t placed[kPlaced / 64];
};
static_assert(sizeof(PlacedRun) == 32);  // a run never straddles a cache line

// The graph record with its hole bookkeeping and its placement index, in one block. Every
// graph is made by graph_new, so every graph_t points at the head of one of these.
struct GraphRecord {
    _graph_t graph;
    uint32_t holes;        // null slots in the table
    uint32_t first_maybe;  // every slot below this one holds a vertex
    // followed by one PlacedRun per kPlaced slots of `size`
};
static_assert(offsetof(GraphRecord, graph) == 0);
static_assert(sizeof(GraphRecord) % alignof(PlacedRun) == 0);

GraphRecord *record_of(graph_t graph) {
    return reinterpret_cast<GraphRecord *>(graph);
}

PlacedRun &run_of(const GraphRecord *record, uint32_t identifier) {
    auto *runs = reinterpret_cast<PlacedRun *>(const_cast<GraphRecord *>(record) + 1);
    return runs[identifier / kPlaced];
}

// Bytes of a graph record for `max` slots.
int64_t record_bytes(uint32_t max) {
    return static_cast<int64_t>(sizeof(GraphRecord)) +
           static_cast<int64_t>((uint64_t{max} + kPlaced - 1) / kPlaced * sizeof(PlacedRun));
}

uint32_t table_length(graph_t graph) {
    return static_cast<uint32_t>(graph->vertices->size);
}

vertex_t slot(graph_t graph, uint32_t identifier) {
    return static_cast<vertex_t>(graph->vertices->data[identifier]);
}

uint64_t placed_bit(uint32_t k) {
    return uint64_t{1} << (k % 64);
}

// Records that `vertex` now fills slot `identifier`: appended at the table's end or put into a
// hole. A run learns its stride from two records appended one after the other, and learns it
// again while at most two slots agree with it: the allocator's first few blocks may come in
// another order than the rest.
void place(graph_t graph, uint32_t identifier, vertex_t vertex, bool appended) {
    PlacedRun &run = run_of(record_of(graph), identifier);
    const uint32_t k = identifier % kPlaced;
    const auto at = reinterpret_cast<uintptr_t>(vertex);
    if (appended && k == 0) {
        run = PlacedRun{at, 0, {1, 0}};
        return;
    }
    if (run.stride != 0 && at == run.first + run.stride * k) {
        run.placed[k / 64] |= placed_bit(k);
        return;
    }
    if (!appended || std::popcount(run.placed[0]) + std::popcount(run.placed[1]) > 2) return;
    const auto previous = reinterpret_cast<uintptr_t>(slot(graph, identifier - 1));
    if (previous == 0) return;
    run.stride = at - previous;
    run.first = at - run.stride * k;
    run.placed[0] = run.placed[1] = 0;
    run.placed[(k - 1) / 64] |= placed_bit(k - 1);
    run.placed[k / 64] |= placed_bit(k);
}

// Slot `identifier` no longer holds the record the index may vouch for.
void unplace(graph_t graph, uint32_t identifier) {
    const uint32_t k = identifier % kPlaced;
    run_of(record_of(graph), identifier).placed[k / 64] &= ~placed_bit(k);
}

// The vertex in slot `identifier` (below the table's length), or null for a hole: from the
// index when it vouches for the slot, else from the table.
vertex_t present(graph_t graph, uint32_t identifier) {
    const PlacedRun &run = run_of(record_of(graph), identifier);
    const uint32_t k = identifier % kPlaced;
    if ((run.placed[k / 64] & placed_bit(k)) != 0)
        return reinterpret_cast<vertex_t>(run.first + run.stride * k);
    return slot(graph, identifier);
}

// The default release of an enumeration cursor stopped early.
void release_cursor(void **context) {
    if (context != nullptr && *context != nullptr) _delete(*context);
}

// Adapter of graph_delete: `context` is the edge destructor.
void _graph_delete_edge(edge_t edge, void *context) {
    reinterpret_cast<vardelo_edge_delete_fn>(context)(edge);
}

bool has_edge(graph_t graph, uint32_t from, uint32_t to) {
    return graph->implementation->get_edge(graph->graph, from, to) != nullptr;
}

uint32_t count_in(graph_t graph, uint32_t identifier) {
    uint32_t count = 0;
    for (uint32_t i = 0, n = table_length(graph); i < n; ++i)
        count += has_edge(graph, i, identifier);
    return count;
}

uint32_t count_out(graph_t graph, uint32_t identifier) {
    uint32_t count = 0;
    for (uint32_t i = 0, n = table_length(graph); i < n; ++i)
        count += has_edge(graph, identifier, i);
    return count;
}

// The symmetry test: 0 as soon as a candidate pair is a loop, or is stored one way and not
// the other; 1 when the candidates run out; -1 when the source could not tell (the caller
// then asks the pair tests). One body over a source of candidate pairs:
//   PairTests       every loop (i, i), then every pair i < j, each asked with graph_get_edge
//                   (the traced source: its calls are the trace lines a log shows)
//   StoredPairs     the stored edges in the enumeration's order, each with its reverse asked
//                   of the store
template <typename Pairs>
int32_t symmetric(Pairs &pairs) {
    uint32_t i, j;
    while (pairs.next(&i, &j)) {
        const bool forward = pairs.has(i, j);
        if (i == j ? forward : forward != pairs.has(j, i)) return 0;
    }
    return pairs.told() ? 1 : -1;
}

class PairTests {
public:
    explicit PairTests(graph_t graph) : graph_(graph), n_(table_length(graph)) {}
    bool next(uint32_t *i, uint32_t *j) {
        if (loops_) {
            if (i_ < n_) {
                *i = *j = i_++;
                return true;
            }
            loops_ = false;
            i_ = 0;
            j_ = 0;
        }
        if (++j_ >= n_) {
            if (++i_ >= n_) return false;
            j_ = i_ + 1;
            if (j_ >= n_) return false;
        }
        *i = i_;
        *j = j_;
        return true;
    }
    bool has(uint32_t i, uint32_t j) const { return graph_get_edge(graph_, i, j) != nullptr; }
    bool told() const { return true; }

private:
    graph_t graph_;
    uint32_t n_;
    bool loops_ = true;
    uint32_t i_ = 0, j_ = 0;
};

// The stored edges as candidates. It cannot tell (a failed cursor allocation of the matrix
// stops an enumeration short; that failure's code stays) without a dimension to prove that
// every edge was seen, or where an edge's record names another far end than the slot it is
// stored under (a caller rewrote it): the pairs are then left to the pair tests. Writes no
// trace line, so it serves only while no log stream is attached.
class StoredPairs {
public:
    explicit StoredPairs(graph_t graph)
        : graph_(graph), impl_(graph->implementation), n_(table_length(graph)) {}
    ~StoredPairs() {
        if (open_) impl_->delete_edge_context(&cursor_);
    }
    StoredPairs(const StoredPairs &) = delete;
    StoredPairs &operator=(const StoredPairs &) = delete;

    bool next(uint32_t *i, uint32_t *j) {
        while (u_ < n_) {
            edge_t e = open_ ? impl_->next_edge(graph_->graph, u_, &cursor_)
                             : impl_->first_edge(graph_->graph, u_, &cursor_);
            open_ = e != nullptr;
            if (e == nullptr) {
                ++u_;
                continue;
            }
            ++seen_;
            if (e->vertex2 == nullptr) return stop();
            const uint32_t far = e->vertex2->identifier;
            if (far >= n_) continue;  // not among the pairs the test looks at
            if (impl_->get_edge(graph_->graph, u_, far) != e) return stop();
            *i = u_;
            *j = far_ = far;
            return true;
        }
        told_ = seen_ == impl_->dimension(graph_->graph);
        return false;
    }
    // Asked for the pair of the edge in hand (stored, as next() checked) or for its reverse.
    bool has(uint32_t i, uint32_t j) const {
        return (open_ && i == u_ && j == far_) || impl_->get_edge(graph_->graph, i, j) != nullptr;
    }
    bool told() const { return told_; }

private:
    bool stop() {
        told_ = false;
        u_ = n_;
        return false;
    }

    graph_t graph_;
    graph_implementation_t impl_;
    uint32_t n_;
    uint32_t u_ = 0, far_ = 0;
    void *cursor_ = nullptr;
    bool open_ = false;
    bool told_ = false;
    uint64_t seen_ = 0;
};

}  // namespace

void _graph_reset_vertices(graph_t graph) {
    for (uint32_t i = 0, n = table_length(graph); i < n; ++i) {
        vertex_t vertex = slot(graph, i);
        if (vertex == nullptr) continue;
        vertex->color = WHITE;
        vertex->parent_identifier = kNone;
        vertex->time_start = 0;
        vertex->time_stop = 0;
        vertex->visited = 0;
    }
}

extern "C" {

VARDELO_API graph_t graph_new(uint32_t max, graph_implementation_t implementation,
                              vardelo_vertex_delete_fn m_vertex_delete,
                              vardelo_edge_delete_fn m_edge_delete) {
    VD_TRACE("[graph new] max size %u, implementation %p, vertex destructor %p, edge destructor\n",
             max, static_cast<void *>(implementation), reinterpret_cast<void *>(m_vertex_delete));
    VD_REFUSE_IF_SAYING(max == 0, INVALID_INPUT, nullptr, "max is 0: a graph has 1 slot or more");
    // The store's and the vertex table's sizes are signed 32-bit.
    VD_REFUSE_IF_SAYING(max > INT32_MAX, INVALID_INPUT, nullptr,
                        "max %u is beyond the largest table of 2147483647 slots", max);
    VD_REFUSE_IF(implementation == nullptr, NULL_POINTER, nullptr);
    auto *record = reinterpret_cast<GraphRecord *>(
        vardelo::detail::new_array<unsigned char>(record_bytes(max)));
    if (record == nullptr) return nullptr;  // the allocator's code and message stay
    record->holes = 0;
    record->first_maybe = 0;
    graph_t graph = &record->graph;
    graph->size = max;
    graph->implementation = implementation;
    graph->graph = implementation->new_(static_cast<int32_t>(max));
    if (graph->graph == nullptr) {
        _delete(record);
        VD_REPORT_SAYING(NULL_POINTER, "the edge store for %u slots cannot be made", max);
        return nullptr;
    }
    graph->vertices = vector_new(static_cast<int32_t>(max));
    if (graph->vertices == nullptr) {
        implementation->delete_(graph->graph);
        _delete(record);
        VD_REPORT_SAYING(NULL_POINTER, "out of memory for a vertex table of %u slots", max);
        return nullptr;
    }
    graph->vertex_delete = m_vertex_delete != nullptr ? m_vertex_delete : vertex_delete;
    graph->edge_delete = m_edge_delete != nullptr ? m_edge_delete : edge_delete;
    if (implementation->delete_vertex_context == nullptr)
        implementation->delete_vertex_context = release_cursor;
    return graph;
}

VARDELO_API void graph_delete(graph_t graph) {
    VD_TRACE("[graph delete] graph %p\n", static_cast<void *>(graph));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    // Without a log the library's lists are released in one pass, with the same destructor
    // calls in the same order (the store's own calls would write nothing).
    if (vardelo::detail::logging() ||
        !vardelo::detail::list_store_release(graph->implementation, graph->graph,
                                             graph->edge_delete)) {
        graph->implementation->iterate_edges(graph->graph, _graph_delete_edge,
                                             reinterpret_cast<void *>(graph->edge_delete));
        graph->implementation->delete_(graph->graph);
    }
    for (uint32_t i = 0, n = table_length(graph); i < n; ++i)
        if (vertex_t vertex = slot(graph, i)) graph->vertex_delete(vertex);
    vector_delete(graph->vertices);
    _delete(record_of(graph));
}

VARDELO_API uint32_t graph_add_vertex(graph_t graph, const char *label, void *key) {
    VD_TRACE("[graph add vertex] graph %p, label %s, key %p\n", static_cast<void *>(graph), label,
             key);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    const uint32_t length = table_length(graph);
    VD_REFUSE_IF_SAYING(length >= graph->size, FULL, kNone, "the table's %u slots are taken",
                        graph->size);
    // The lowest hole lies at or after first_maybe; with no hole the vertex is appended.
    GraphRecord *record = record_of(graph);
    uint32_t identifier = length;
    if (record->holes > 0) {
        identifier = record->first_maybe;
        while (identifier < length && slot(graph, identifier) != nullptr) ++identifier;
        record->first_maybe = identifier;
    }
    vertex_t vertex = vertex_new(label, identifier, key);
    VD_REFUSE_IF(vertex == nullptr, NULL_POINTER, kNone);
    if (identifier < length) {
        graph->vertices->data[identifier] = vertex;
        --record->holes;
    } else {
        vector_push_back(graph->vertices, vertex);  // within the table's capacity of `size`
    }
    place(graph, identifier, vertex, identifier == length);
    record->first_maybe = identifier + 1;
    return identifier;
}

VARDELO_API vertex_t graph_remove_vertex(graph_t graph, uint32_t identifier) {
    VD_TRACE("[graph remove vertex] graph %p, vertex %u\n", static_cast<void *>(graph), identifier);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF_SAYING(identifier >= table_length(graph), EMPTY, nullptr,
                        "identifier %u is not below the table length %u", identifier,
                        table_length(graph));
    vertex_t vertex = slot(graph, identifier);
    graph->vertices->data[identifier] = nullptr;
    unplace(graph, identifier);
    if (vertex != nullptr) {
        GraphRecord *record = record_of(graph);
        ++record->holes;
        if (identifier < record->first_maybe) record->first_maybe = identifier;
    }
    graph_implementation_t impl = graph->implementation;
    if (impl->delete_vertex_edges != nullptr) {
        impl->delete_vertex_edges(graph->graph, identifier, graph->edge_delete);
    } else {
        for (uint32_t i = 0; i < graph->size; ++i) {
            if (edge_t in = impl->remove_edge(graph->graph, i, identifier)) graph->edge_delete(in);
            if (edge_t out = impl->remove_edge(graph->graph, identifier, i))
                graph->edge_delete(out);
        }
    }
    return vertex;
}

VARDELO_API vertex_t graph_get_vertex(graph_t graph, uint32_t identifier) {
    VD_TRACE("[graph get vertex] graph %p, identifier %u\n", static_cast<void *>(graph),
             identifier);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF_SAYING(identifier >= table_length(graph), INVALID_INPUT, nullptr,
                        "identifier %u is not below the table length %u", identifier,
                        table_length(graph));
    return slot(graph, identifier);
}

VARDELO_API int32_t graph_is_vertex(graph_t graph, uint32_t identifier) {
    VD_TRACE("[graph is vertex] graph %p, identifier %u\n", static_cast<void *>(graph), identifier);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF_SAYING(identifier >= table_length(graph), INVALID_INPUT, 0,
                        "identifier %u is not below the table length %u", identifier,
                        table_length(graph));
    return slot(graph, identifier) != nullptr;
}

VARDELO_API void graph_add_edge(graph_t graph, uint32_t vertex1, uint32_t vertex2, double cost,
                                const char *label, void *key) {
    VD_TRACE(
        "[graph add edge] graph %p, identifier1 %u, identifier2 %u, cost %lf, label %s, key "
        "%p\n",
        static_cast<void *>(graph), vertex1, vertex2, cost, label, key);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF_SAYING(vertex1 >= table_length(graph), INVALID_INPUT, ,
                        "vertex1 %u is not below the table length %u", vertex1,
                        table_length(graph));
    VD_REFUSE_IF_SAYING(vertex2 >= table_length(graph), INVALID_INPUT, ,
                        "vertex2 %u is not below the table length %u", vertex2,
                        table_length(graph));
    vertex_t from = present(graph, vertex1);
    vertex_t to = present(graph, vertex2);
    VD_REFUSE_IF_SAYING(from == nullptr, NULL_POINTER, , "vertex1 %u is a hole", vertex1);
    VD_REFUSE_IF_SAYING(to == nullptr, NULL_POINTER, , "vertex2 %u is a hole", vertex2);
    edge_t edge = edge_new(from, to, cost, label, key);
    VD_REFUSE_IF(edge == nullptr, NULL_POINTER);
    // The edge this one replaces would otherwise belong to no one: the graph destroys it.
    graph_implementation_t impl = graph->implementation;
    // Without a log the lookups below write nothing: the list store does the same work in one
    // call.
    edge_t replaced = nullptr;
    const auto put = vardelo::detail::logging()
                         ? vardelo::detail::Put::kNotLists
                         : vardelo::detail::list_store_put(impl, graph->graph, vertex1, vertex2,
                                                           edge, &replaced);
    if (put == vardelo::detail::Put::kRefused) {
        graph->edge_delete(edge);
        VD_REPORT_SAYING(NULL_POINTER, "out of memory storing the edge (%u, %u)", vertex1, vertex2);
        return;
    }
    if (put == vardelo::detail::Put::kStored) {
        if (replaced != nullptr) graph->edge_delete(replaced);
        return;
    }
    replaced = impl->get_edge(graph->graph, vertex1, vertex2);
    const int32_t code = vardelo_errno;
    vardelo_errno = NOT_EXCEPTION;
    impl->add_edge(graph->graph, vertex1, vertex2, edge);
    // A store that could not take the edge (its storage failed) leaves a code: then the new
    // edge is the graph's to destroy, and the one it would have replaced stays.
    if (vardelo_errno != NOT_EXCEPTION && impl->get_edge(graph->graph, vertex1, vertex2) != edge) {
        graph->edge_delete(edge);
        VD_REPORT_SAYING(NULL_POINTER, "the store could not take the edge (%u, %u)", vertex1,
                         vertex2);
        return;
    }
    vardelo_errno = code;
    if (replaced != nullptr) graph->edge_delete(replaced);
}

VARDELO_API edge_t graph_remove_edge(graph_t graph, uint32_t vertex1, uint32_t vertex2) {
    VD_TRACE("[graph remove edge] graph %p, identifier1 %u, identifier2 %u\n",
             static_cast<void *>(graph), vertex1, vertex2);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF_SAYING(vertex1 >= table_length(graph), INVALID_INPUT, nullptr,
                        "vertex1 %u is not below the table length %u", vertex1,
                        table_length(graph));
    VD_REFUSE_IF_SAYING(vertex2 >= table_length(graph), INVALID_INPUT, nullptr,
                        "vertex2 %u is not below the table length %u", vertex2,
                        table_length(graph));
    return graph->implementation->remove_edge(graph->graph, vertex1, vertex2);
}

VARDELO_API edge_t graph_get_edge(graph_t graph, uint32_t identifier1, uint32_t identifier2) {
    VD_TRACE("[graph get edge] graph %p, identifier1 %u, identifier2 %u\n",
             static_cast<void *>(graph), identifier1, identifier2);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF_SAYING(identifier1 >= table_length(graph), INVALID_INPUT, nullptr,
                        "identifier1 %u is not below the table length %u", identifier1,
                        table_length(graph));
    VD_REFUSE_IF_SAYING(identifier2 >= table_length(graph), INVALID_INPUT, nullptr,
                        "identifier2 %u is not below the table length %u", identifier2,
                        table_length(graph));
    return graph->implementation->get_edge(graph->graph, identifier1, identifier2);
}

VARDELO_API int32_t graph_is_edge(graph_t graph, uint32_t vertex1, uint32_t vertex2) {
    VD_TRACE("[graph is edge] graph %p, identifier1 %u, identifier2 %u\n",
             static_cast<void *>(graph), vertex1, vertex2);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF_SAYING(vertex1 >= table_length(graph), INVALID_INPUT, -1,
                        "vertex1 %u is not below the table length %u", vertex1,
                        table_length(graph));
    VD_REFUSE_IF_SAYING(vertex2 >= table_length(graph), INVALID_INPUT, -1,
                        "vertex2 %u is not below the table length %u", vertex2,
                        table_length(graph));
    return has_edge(graph, vertex1, vertex2);
}

VARDELO_API uint32_t graph_get_size(graph_t graph) {
    VD_TRACE("[graph get size] graph %p\n", static_cast<void *>(graph));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    return table_length(graph) - record_of(graph)->holes;
}

VARDELO_API uint32_t graph_get_dimension(graph_t graph) {
    VD_TRACE("[graph get dimension] graph %p\n", static_cast<void *>(graph));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    if (graph->implementation->dimension != nullptr)
        return graph->implementation->dimension(graph->graph);
    uint32_t edges = 0;
    for (uint32_t i = 0, n = table_length(graph); i < n; ++i) edges += count_out(graph, i);
    return edges;
}

VARDELO_API int32_t graph_is_empty(graph_t graph) {
    VD_TRACE("[graph is empty] graph %p\n", static_cast<void *>(graph));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    return table_length(graph) == 0;
}

VARDELO_API uint32_t graph_vertex_degree(graph_t graph, uint32_t identifier) {
    VD_TRACE("[graph vertex degree] graph %p, identifier %u\n", static_cast<void *>(graph),
             identifier);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    VD_REFUSE_IF_SAYING(identifier >= table_length(graph), INVALID_INPUT, kNone,
                        "identifier %u is not below the table length %u", identifier,
                        table_length(graph));
    if (graph->implementation->vertex_degree != nullptr)
        return graph->implementation->vertex_degree(graph->graph, identifier);
    uint32_t degree = 0;
    // Outgoing before incoming for each i: the store sees (identifier, i) first.
    for (uint32_t i = 0, n = table_length(graph); i < n; ++i) {
        degree += has_edge(graph, identifier, i);
        degree += has_edge(graph, i, identifier);
    }
    return degree;
}

VARDELO_API uint32_t graph_vertex_in_degree(graph_t graph, uint32_t identifier) {
    VD_TRACE("[graph in vertex degree] graph %p, identifier %u\n", static_cast<void *>(graph),
             identifier);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    VD_REFUSE_IF(graph->implementation == nullptr, NULL_POINTER, kNone);
    VD_REFUSE_IF_SAYING(identifier >= table_length(graph), INVALID_INPUT, kNone,
                        "identifier %u is not below the table length %u", identifier,
                        table_length(graph));
    if (graph->implementation->vertex_in_degree != nullptr)
        return graph->implementation->vertex_in_degree(graph->graph, identifier);
    return count_in(graph, identifier);
}

VARDELO_API uint32_t graph_vertex_out_degree(graph_t graph, uint32_t identifier) {
    VD_TRACE("[graph out vertex degree] graph %p, identifier %u\n", static_cast<void *>(graph),
             identifier);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    VD_REFUSE_IF(graph->implementation == nullptr, NULL_POINTER, kNone);
    VD_REFUSE_IF_SAYING(identifier >= table_length(graph), INVALID_INPUT, kNone,
                        "identifier %u is not below the table length %u", identifier,
                        table_length(graph));
    if (graph->implementation->vertex_out_degree != nullptr)
        return graph->implementation->vertex_out_degree(graph->graph, identifier);
    return count_out(graph, identifier);
}

VARDELO_API int32_t graph_is_undirected(graph_t graph) {
    VD_TRACE("[graph is undirected] graph %p\n", static_cast<void *>(graph));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    // An attached log forces the pair tests; so does a store without a dimension slot.
    if (!vardelo::detail::logging() && graph->implementation->dimension != nullptr) {
        StoredPairs pairs(graph);
        const int32_t answer = symmetric(pairs);
        if (answer >= 0) return answer;
    }
    PairTests pairs(graph);
    return symmetric(pairs);
}

VARDELO_API void graph_iterate_vertices(graph_t graph, vardelo_vertex_handler_fn vertex_handler,
                                        void *context) {
    VD_TRACE("[graph iterate vertices] graph %p, vertex handler %p, context %p\n",
             static_cast<void *>(graph), reinterpret_cast<void *>(vertex_handler), context);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(vertex_handler == nullptr, NULL_POINTER);
    for (uint32_t i = 0; i < table_length(graph); ++i)
        if (vertex_t vertex = slot(graph, i)) vertex_handler(vertex, context);
}

VARDELO_API void graph_iterate_edges(graph_t graph, vardelo_edge_handler_fn edge_handler,
                                     void *context) {
    VD_TRACE("[graph iterate edges] graph %p, edge handler %p, context %p\n",
             static_cast<void *>(graph), reinterpret_cast<void *>(edge_handler), context);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(edge_handler == nullptr, NULL_POINTER);
    graph->implementation->iterate_edges(graph->graph, edge_handler, context);
}

VARDELO_API void graph_transpose_graph(graph_t graph) {
    VD_TRACE("[graph transpose] graph %p\n", static_cast<void *>(graph));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    graph->implementation->transpose(graph->graph);
}

VARDELO_API void graph_reset_vertices(graph_t graph) {
    VD_TRACE("[graph reset vertices] graph %p\n", static_cast<void *>(graph));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    _graph_reset_vertices(graph);
}

// ----- Graphviz output (1.1) -------------------------------------------------------------------
}  // extern "C"

namespace {

struct DotEdges {
    vardelo::detail::DotWriter *w;
    graph_t graph;
    vardelo_dot_label_fn edge_label;
    void *context;
    bool undirected;
};

void write_edge_dot(edge_t edge, void *context) {
    auto &d = *static_cast<DotEdges *>(context);
    const uint32_t u = edge->vertex1->identifier;
    const uint32_t v = edge->vertex2->identifier;
    if (d.undirected && u > v) {
        // Written with its partner (v, u) when that one is stored.
        const int32_t code = vardelo_errno;
        const bool paired = d.graph->implementation->get_edge(d.graph->graph, v, u) != nullptr;
        vardelo_errno = code;
        if (paired) return;
    }
    d.w->format(d.undirected ? "  v%u -- v%u [label=" : "  v%u -> v%u [label=", u, v);
    d.w->label(d.edge_label, edge, d.context, [&] {
        if (edge->label != nullptr) {
            d.w->escaped(edge->label);
            d.w->text(" ");
        }
        d.w->escaped_format("%g", edge->cost);
    });
    d.w->text("];\n");
}

}  // namespace

int32_t vardelo::detail::write_graph_dot(graph_t graph, void *stream,
                                         vardelo_dot_label_fn vertex_label,
                                         vardelo_dot_label_fn edge_label, void *context,
                                         bool undirected, const char *vd_public_name) {
    vardelo::detail::DotWriter w(stream);
    w.text(undirected ? "graph G {\n" : "digraph G {\n");
    for (uint32_t i = 0; i < table_length(graph); ++i) {
        vertex_t vertex = slot(graph, i);
        if (vertex == nullptr) continue;
        w.format("  v%u [label=", i);
        w.label(vertex_label, vertex, context, [&] {
            if (vertex->label != nullptr)
                w.escaped(vertex->label);
            else
                w.escaped_format("%u", i);
        });
        w.text("];\n");
    }
    DotEdges edges{&w, graph, edge_label, context, undirected};
    graph->implementation->iterate_edges(graph->graph, write_edge_dot, &edges);
    w.text("}\n");
    VD_REFUSE_IF(!w.ok(), w.failure(), -1);
    return 0;
}

extern "C" {

VARDELO_API int32_t graph_write_dot(graph_t graph, void *stream, vardelo_dot_label_fn vertex_label,
                                    vardelo_dot_label_fn edge_label, void *context) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    return vardelo::detail::write_graph_dot(graph, stream, vertex_label, edge_label, context,
                                            false, __func__);
}

}  // extern "C"
