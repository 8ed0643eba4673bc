// Adjacency matrix: the edge store of a graph as a size x size dense matrix whose cell (i, j)
// holds the edge from vertex i to vertex j, or null.
//
// Invariants: adjacency_matrix has exactly `size` rows and columns (a failed resize keeps both
// as they were). Every cell access behaves as matrix_get_key_at or matrix_set_key_at, so a log
// stream sees each one. The store never creates or destroys an edge, except through the
// destructor handed to graph_matrix_delete_vertex_edges. An enumeration cursor is one
// allocated uint32_t: the column of the edge last returned.
#include "graph_matrix.h"

#include <cstddef>
#include <cstring>

#include "internal/check.h"
#include "internal/graph_view.h"
#include "internal/memory.h"

static_assert(offsetof(_graph_matrix_t, size) == 0);
static_assert(offsetof(_graph_matrix_t, adjacency_matrix) == 8);
static_assert(sizeof(_graph_matrix_t) == 16);

namespace {

constexpr const char kModule[] = "src/graph_matrix";
constexpr uint32_t kNone = UINT32_MAX;

graph_matrix_t store_of(void *graph) {
    return static_cast<graph_matrix_t>(graph);
}

// Cells are read and written as matrix_get_key_at and matrix_set_key_at do it. While no log
// stream is attached and the cell lies inside the matrix those calls would only index the cell
// array, so that is done here directly; otherwise the matrix's own operation runs, with its
// trace line and its refusal (an identifier beyond INT32_MAX becomes negative there and is
// refused like any other index outside the matrix).
bool inside(matrix_t matrix, uint32_t row, uint32_t column) {
    return row < static_cast<uint32_t>(matrix->rows) &&
           column < static_cast<uint32_t>(matrix->columns);
}

edge_t cell(graph_matrix_t store, uint32_t row, uint32_t column) {
    matrix_t matrix = store->adjacency_matrix;
    if (!vardelo::detail::logging() && inside(matrix, row, column))
        return static_cast<edge_t>(matrix->data[int64_t{row} * matrix->columns + column]);
    return static_cast<edge_t>(
        matrix_get_key_at(matrix, static_cast<int32_t>(row), static_cast<int32_t>(column)));
}

void set_cell(graph_matrix_t store, uint32_t row, uint32_t column, edge_t edge) {
    matrix_t matrix = store->adjacency_matrix;
    if (!vardelo::detail::logging() && inside(matrix, row, column)) {
        matrix->data[int64_t{row} * matrix->columns + column] = edge;
        return;
    }
    matrix_set_key_at(matrix, static_cast<int32_t>(row), static_cast<int32_t>(column), edge);
}

uint32_t size_of(graph_matrix_t store) {
    return static_cast<uint32_t>(store->size);
}

// The first column at or after `from` whose cell in row `vertex` holds an edge, with that edge
// in *found; size when there is none. Each cell is read once.
uint32_t next_column(graph_matrix_t store, uint32_t vertex, uint32_t from, edge_t *found) {
    for (uint32_t column = from; column < size_of(store); ++column)
        if ((*found = cell(store, vertex, column)) != nullptr) return column;
    *found = nullptr;
    return size_of(store);
}

// Opens an enumeration of row `vertex`: the first edge, with its cursor in *context.
edge_t first(graph_matrix_t store, uint32_t vertex, void **context) {
    edge_t edge = nullptr;
    const uint32_t column = next_column(store, vertex, 0, &edge);
    if (column >= size_of(store)) return nullptr;
    VD_REFUSE_IF(context == nullptr, NULL_POINTER, nullptr);
    auto *cursor = vardelo::detail::new_record<uint32_t>();
    VD_REFUSE_IF(cursor == nullptr, MEMORY_ALLOCATION, nullptr);
    *cursor = column;
    *context = cursor;
    return edge;
}

// Advances the cursor in *context past its column; releases it when the row is exhausted.
edge_t next(graph_matrix_t store, uint32_t vertex, void **context) {
    auto *cursor = static_cast<uint32_t *>(*context);
    edge_t edge = nullptr;
    const uint32_t column = next_column(store, vertex, *cursor + 1, &edge);
    if (column >= size_of(store)) {
        _delete(cursor);
        return nullptr;
    }
    *cursor = column;
    return edge;
}

vertex_t far_end(edge_t edge) {
    return edge != nullptr ? edge->vertex2 : nullptr;
}

}  // namespace

// The checks shared by the two `next` operations.
#define VD_CHECK_NEXT(graph, vertex, context)                                                   \
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, nullptr);                                      \
    VD_REFUSE_IF(vertex >= size_of(store_of(graph)), NULL_POINTER, nullptr);                    \
    VD_REFUSE_IF(context == nullptr, NULL_POINTER, nullptr);                                    \
    VD_REFUSE_IF(*context == nullptr, NULL_POINTER, nullptr);                                   \
    VD_REFUSE_IF(*static_cast<uint32_t *>(*context) >= size_of(store_of(graph)), INVALID_INPUT, \
                 nullptr)

extern "C" {

VARDELO_API void *graph_matrix_new(int32_t size) {
    VD_TRACE("[graph matrix new] size %d\n", size);
    VD_REFUSE_IF(size <= 0, NULL_POINTER, nullptr);
    auto *store = vardelo::detail::new_record<_graph_matrix_t>();
    VD_REFUSE_IF(store == nullptr, NULL_POINTER, nullptr);
    store->adjacency_matrix = matrix_new(size, size);
    if (store->adjacency_matrix == nullptr) {
        _delete(store);
        return nullptr;
    }
    store->size = size;
    return store;
}

VARDELO_API void graph_matrix_delete(void *graph) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    graph_matrix_t store = store_of(graph);
    VD_TRACE("[graph matrix delete] graph %p, matrix %p\n", graph,
             static_cast<void *>(store->adjacency_matrix));
    matrix_delete(store->adjacency_matrix);
    _delete(store);
}

VARDELO_API void graph_matrix_resize(void *graph, int32_t size) {
    VD_TRACE("[graph matrix resize] graph %p, new size %d\n", graph, size);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    graph_matrix_t store = store_of(graph);
    matrix_resize(store->adjacency_matrix, size, size);
    // The matrix decides: a smaller size or a failed growth leaves the old shape.
    store->size = store->adjacency_matrix->rows;
}

VARDELO_API void graph_matrix_load(void *graph_src, void *graph_dest) {
    VD_REFUSE_IF(graph_src == nullptr, NULL_POINTER);
    VD_REFUSE_IF(graph_dest == nullptr, NULL_POINTER);
    graph_matrix_t src = store_of(graph_src);
    graph_matrix_t dest = store_of(graph_dest);
    VD_REFUSE_IF(src->size != dest->size, INVALID_INPUT);
    for (uint32_t i = 0; i < size_of(src); ++i)
        for (uint32_t j = 0; j < size_of(src); ++j) set_cell(dest, i, j, cell(src, i, j));
}

VARDELO_API void *graph_matrix_store(void *graph_src) {
    VD_REFUSE_IF(graph_src == nullptr, NULL_POINTER, nullptr);
    graph_matrix_t src = store_of(graph_src);
    auto *copy = vardelo::detail::new_record<_graph_matrix_t>();
    if (copy == nullptr) return nullptr;
    copy->adjacency_matrix = matrix_clone(src->adjacency_matrix);
    if (copy->adjacency_matrix == nullptr) {
        _delete(copy);
        return nullptr;
    }
    copy->size = src->size;
    return copy;
}

VARDELO_API void graph_matrix_add_edge(void *graph, uint32_t src, uint32_t dest, edge_t edge) {
    VD_TRACE("[graph matrix add edge] graph %p, source %u, destination %u, edge %p\n", graph, src,
             dest, static_cast<void *>(edge));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(edge == nullptr, NULL_POINTER);
    VD_REFUSE_IF(src >= size_of(store_of(graph)), INVALID_INPUT);
    VD_REFUSE_IF(dest >= size_of(store_of(graph)), INVALID_INPUT);
    set_cell(store_of(graph), src, dest, edge);
}

VARDELO_API edge_t graph_matrix_remove_edge(void *graph, uint32_t vertex1, uint32_t vertex2) {
    VD_TRACE("[graph matrix remove edge] graph %p, source %u, destination %u\n", graph, vertex1,
             vertex2);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(vertex1 >= size_of(store_of(graph)), INVALID_INPUT, nullptr);
    VD_REFUSE_IF(vertex2 >= size_of(store_of(graph)), INVALID_INPUT, nullptr);
    edge_t edge = cell(store_of(graph), vertex1, vertex2);
    set_cell(store_of(graph), vertex1, vertex2, nullptr);
    return edge;
}

VARDELO_API edge_t graph_matrix_get_edge(void *graph, uint32_t vertex1, uint32_t vertex2) {
    VD_TRACE("[graph matrix get edge] graph %p, source %u, destination %u\n", graph, vertex1,
             vertex2);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(vertex1 >= size_of(store_of(graph)), INVALID_INPUT, nullptr);
    VD_REFUSE_IF(vertex2 >= size_of(store_of(graph)), INVALID_INPUT, nullptr);
    return cell(store_of(graph), vertex1, vertex2);
}

VARDELO_API vertex_t graph_matrix_first_vertex(void *graph, uint32_t vertex, void **context) {
    VD_TRACE("[graph matrix first vertex] graph %p, vertex %u, context %p\n", graph, vertex,
             static_cast<void *>(context));
    VD_REFUSE_IF(graph == nullptr, INVALID_INPUT, nullptr);
    return far_end(first(store_of(graph), vertex, context));
}

VARDELO_API vertex_t graph_matrix_next_vertex(void *graph, uint32_t vertex, void **context) {
    VD_TRACE("[graph matrix next vertex] graph %p, vertex %u, context %p\n", graph, vertex,
             static_cast<void *>(context));
    VD_CHECK_NEXT(graph, vertex, context);
    return far_end(next(store_of(graph), vertex, context));
}

VARDELO_API void graph_matrix_delete_vertex_context(void **context) {
    VD_REFUSE_IF(context == nullptr, NULL_POINTER);
    _delete(*context);
}

VARDELO_API edge_t graph_matrix_first_edge(void *graph, uint32_t vertex, void **context) {
    VD_TRACE("[graph matrix first edge] graph %p, vertex %u, context %p\n", graph, vertex,
             static_cast<void *>(context));
    VD_REFUSE_IF(graph == nullptr, INVALID_INPUT, nullptr);
    return first(store_of(graph), vertex, context);
}

VARDELO_API edge_t graph_matrix_next_edge(void *graph, uint32_t vertex, void **context) {
    VD_TRACE("[graph matrix next edge] graph %p, vertex %u, context %p\n", graph, vertex,
             static_cast<void *>(context));
    VD_CHECK_NEXT(graph, vertex, context);
    return next(store_of(graph), vertex, context);
}

VARDELO_API void graph_matrix_delete_edge_context(void **context) {
    VD_REFUSE_IF(context == nullptr, NULL_POINTER);
    _delete(*context);
}

VARDELO_API void graph_matrix_iterate_edges(void *graph, vardelo_edge_handler_fn edge_handler,
                                            void *context) {
    VD_TRACE("[graph matrix iterate edges] graph %p, iterating function %p, context %p\n", graph,
             reinterpret_cast<void *>(edge_handler), context);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    graph_matrix_t store = store_of(graph);
    for (uint32_t i = 0; i < size_of(store); ++i)
        for (uint32_t j = 0; j < size_of(store); ++j) {
            edge_t edge = cell(store, i, j);
            if (edge == nullptr) continue;
            // A missing handler is refused at the first edge it would have been given.
            VD_REFUSE_IF(edge_handler == nullptr, NULL_POINTER);
            edge_handler(edge, context);
        }
}

VARDELO_API void graph_matrix_transpose(void *graph) {
    VD_TRACE("[graph matrix transpose] graph %p\n", graph);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    graph_matrix_t store = store_of(graph);
    for (uint32_t i = 0; i < size_of(store); ++i)
        for (uint32_t j = i + 1; j < size_of(store); ++j) {
            edge_t a = cell(store, i, j);
            edge_t b = cell(store, j, i);
            if (a != nullptr) edge_switch_vertices(a);
            if (b != nullptr) edge_switch_vertices(b);
            set_cell(store, i, j, b);
            set_cell(store, j, i, a);
        }
}

VARDELO_API uint32_t graph_matrix_vertex_degree(void *graph, uint32_t vertex) {
    VD_TRACE("[graph matrix vertex degree] graph %p, vertex %u\n", graph, vertex);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    graph_matrix_t store = store_of(graph);
    uint32_t degree = 0;
    // The row cell is read before the column cell: with a log attached the order shows.
    for (uint32_t i = 0; i < size_of(store); ++i) {
        degree += cell(store, vertex, i) != nullptr;
        degree += cell(store, i, vertex) != nullptr;
    }
    return degree;
}

VARDELO_API uint32_t graph_matrix_vertex_in_degree(void *graph, uint32_t vertex) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    graph_matrix_t store = store_of(graph);
    uint32_t degree = 0;
    for (uint32_t i = 0; i < size_of(store); ++i) degree += cell(store, i, vertex) != nullptr;
    return degree;
}

VARDELO_API uint32_t graph_matrix_vertex_out_degree(void *graph, uint32_t vertex) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    graph_matrix_t store = store_of(graph);
    uint32_t degree = 0;
    for (uint32_t i = 0; i < size_of(store); ++i) degree += cell(store, vertex, i) != nullptr;
    return degree;
}

VARDELO_API uint32_t graph_matrix_dimension(void *graph) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, kNone);
    graph_matrix_t store = store_of(graph);
    uint32_t edges = 0;
    for (uint32_t i = 0; i < size_of(store); ++i)
        for (uint32_t j = 0; j < size_of(store); ++j) edges += cell(store, i, j) != nullptr;
    return edges;
}

VARDELO_API void graph_matrix_delete_vertex_edges(void *graph, uint32_t vertex,
                                                  vardelo_edge_delete_fn edge_delete) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    VD_REFUSE_IF(vertex >= size_of(store_of(graph)), NULL_POINTER);
    VD_REFUSE_IF(edge_delete == nullptr, NULL_POINTER);
    graph_matrix_t store = store_of(graph);
    for (uint32_t i = 0; i < size_of(store); ++i) {
        if (edge_t in = cell(store, i, vertex)) {
            edge_delete(in);
            set_cell(store, i, vertex, nullptr);
        }
        if (edge_t out = cell(store, vertex, i)) {
            edge_delete(out);
            set_cell(store, vertex, i, nullptr);
        }
    }
}

VARDELO_API void graph_matrix_iterate(void *graph, vardelo_edge_fields_fn iterate) {
    VD_TRACE("[graph matrix iterate] graph %p, iterating function %p\n", graph,
             reinterpret_cast<void *>(iterate));
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER);
    graph_matrix_t store = store_of(graph);
    for (uint32_t i = 0; i < size_of(store); ++i)
        for (uint32_t j = 0; j < size_of(store); ++j) {
            edge_t edge = cell(store, i, j);
            if (edge == nullptr) continue;
            // A missing callback is refused at the first edge it would have been given.
            VD_REFUSE_IF(iterate == nullptr, NULL_POINTER);
            iterate(edge_get_vertex1(edge), edge_get_vertex2(edge), edge_get_cost(edge),
                    edge_get_label(edge), edge_get_key(edge), edge_get_type(edge));
        }
}

// The one table of the process, in the slot order of _graph_implementation_t. The library never
// writes it (graph_new fills in only a null delete_vertex_context, and this table has one), so
// the graphs of every thread share it.
static constexpr _graph_implementation_t kMatrixSlots = {
    graph_matrix_new,
    graph_matrix_delete,
    graph_matrix_resize,
    graph_matrix_load,
    graph_matrix_store,
    graph_matrix_add_edge,
    graph_matrix_remove_edge,
    graph_matrix_get_edge,
    graph_matrix_first_vertex,
    graph_matrix_delete_vertex_context,
    graph_matrix_next_vertex,
    graph_matrix_first_edge,
    graph_matrix_delete_edge_context,
    graph_matrix_next_edge,
    graph_matrix_iterate_edges,
    graph_matrix_transpose,
    graph_matrix_vertex_degree,
    graph_matrix_vertex_in_degree,
    graph_matrix_vertex_out_degree,
    graph_matrix_dimension,
    graph_matrix_delete_vertex_edges,
};
static constinit _graph_implementation_t graph_matrix_table = kMatrixSlots;

VARDELO_API graph_implementation_t graph_matrix_get_implementation(void) {
    return &graph_matrix_table;
}

}  // extern "C"

bool vardelo::detail::is_matrix_table(graph_implementation_t implementation) {
    return implementation == &graph_matrix_table &&
           std::memcmp(&graph_matrix_table, &kMatrixSlots, sizeof kMatrixSlots) == 0;
}
