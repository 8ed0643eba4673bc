/** vardelo adjacency matrix: the library's edge store for graphs. Cell (i, j) of a size x size
 * dense matrix holds the edge from vertex i to vertex j, or null.
 *
 * graph_matrix_get_implementation returns the one process-wide table to pass to graph_new. The
 * store holds pointers to edges and never creates or destroys one itself, except through the
 * destructor given to graph_matrix_delete_vertex_edges. Neighbours are enumerated in increasing
 * identifier order; the cursor of an enumeration is one allocated 32-bit column.
 * @file
 */
#ifndef VARDELO_GRAPH_MATRIX_H
#define VARDELO_GRAPH_MATRIX_H

#include "common.h"
#include "edge.h"
#include "graph.h"
#include "matrix.h"
#include "vertex.h"

/**
 * @defgroup vardelo_graph_matrix Adjacency-matrix edge store
 * The library's edge store for graphs (@ref vardelo_graph): cell (i, j) of a size x size dense
 * matrix holds the edge from vertex i to vertex j, or null.
 *
 * graph_matrix_get_implementation returns the table to pass to graph_new; the operations below
 * are its slots and may also be called directly on a store. The store holds pointers to edges and
 * never creates or destroys one itself, except through the destructor given to
 * graph_matrix_delete_vertex_edges. Edge access is O(1), a vertex's neighbours O(size), the whole
 * store O(size^2) in time and memory. Neighbours are enumerated in increasing identifier order;
 * the cursor of an enumeration is one allocated 32-bit column. Reports name `src/graph_matrix`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** The adjacency-matrix store record. Since: 1.0. */
typedef struct _graph_matrix_t {
    int32_t size;              /**< vertices served: identifiers 0 to size - 1 */
    matrix_t adjacency_matrix; /**< size x size; cell (i, j): the edge of the pair (i, j) */
} _graph_matrix_t;

/** Handle of an adjacency-matrix store. Since: 1.0. */
typedef struct _graph_matrix_t *graph_matrix_t;

/** Handler of graph_matrix_iterate: one edge's ends, cost, label, key and type. Since: 1.0. */
typedef void (*vardelo_edge_fields_fn)(vertex_t vertex1, vertex_t vertex2, double cost,
                                       const char *label, void *key, int8_t type);

/**
 * The one process-wide table of the adjacency-matrix store, to pass to graph_new.
 *
 * @return the table; never null, and it lives as long as the process (graph_new may fill its null
 * `delete_vertex_context`: it holds a release already)
 *
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API graph_implementation_t graph_matrix_get_implementation(void);

/**
 * Makes an empty store for `size` vertices: a `size` x `size` matrix of null cells (the table's
 * `new`). With a log attached it first writes its trace line ("[graph matrix ...] ...").
 *
 * @param size  number of vertices, at least 1
 * @return the store (owned by the graph that made it), or null when refused
 *
 * Errors: NULL_POINTER (`size` <= 0, or the record or matrix cannot be allocated).
 * Cost: O(size^2). Since: 1.0.
 */
VARDELO_API void *graph_matrix_new(int32_t size);
/**
 * Releases the store and its matrix, never the edges in it (the table's `delete`). With a log
 * attached it first writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph  the store (a graph_matrix_t)
 *
 * Errors: NULL_POINTER (null store).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void graph_matrix_delete(void *graph);
/**
 * Grows (or shrinks) the store to `size` vertices, keeping the cells that remain (the table's
 * `resize`). With a log attached it first writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph  the store (a graph_matrix_t)
 * @param size   number of vertices, at least 1
 *
 * Errors: NULL_POINTER (null store); the matrix's refusals of the new size.
 * Cost: O(size^2). Since: 1.0.
 */
VARDELO_API void graph_matrix_resize(void *graph, int32_t size);
/**
 * Makes `graph_dest` hold exactly the edges of `graph_src`, cell for cell (the table's `load`,
 * restoring a snapshot). With a log attached it first writes its trace line ("[graph matrix ...]
 * ...").
 *
 * @param graph_src   the store copied from
 * @param graph_dest  the store written
 *
 * Errors: NULL_POINTER (null `graph_src` or `graph_dest`); INVALID_INPUT (stores of different
 * sizes).
 * Cost: O(size^2). Since: 1.0.
 */
VARDELO_API void graph_matrix_load(void *graph_src, void *graph_dest);
/**
 * A new store holding the same edge records, not copies (the table's `store`, a snapshot for
 * `load`). With a log attached it first writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph_src  the store copied from
 * @return the new store (the caller's; release with graph_matrix_delete, which keeps the edges),
 * or null
 *
 * Errors: NULL_POINTER (null `graph_src`, or the copy cannot be made).
 * Cost: O(size^2). Since: 1.0.
 */
VARDELO_API void *graph_matrix_store(void *graph_src);
/**
 * Stores `edge` in cell (src, dest), overwriting (not releasing) what was there. With a log
 * attached it first writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph  the store (a graph_matrix_t)
 * @param src    the source identifier
 * @param dest   the destination identifier
 * @param edge   the edge; the store never frees it
 *
 * Errors: NULL_POINTER (null store, null `edge`); INVALID_INPUT (an identifier beyond the store).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void graph_matrix_add_edge(void *graph, uint32_t src, uint32_t dest, edge_t edge);
/**
 * Takes the edge of cell (vertex1, vertex2) out of the store and returns it. With a log attached
 * it first writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph    the store (a graph_matrix_t)
 * @param vertex1  the source identifier
 * @param vertex2  the destination identifier
 * @return the edge, or null when the cell is empty or refused
 *
 * Errors: NULL_POINTER (null store); INVALID_INPUT (an identifier beyond the store).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API edge_t graph_matrix_remove_edge(void *graph, uint32_t vertex1, uint32_t vertex2);
/**
 * The edge of cell (vertex1, vertex2). With a log attached it first writes its trace line ("[graph
 * matrix ...] ...").
 *
 * @param graph    the store (a graph_matrix_t)
 * @param vertex1  the source identifier
 * @param vertex2  the destination identifier
 * @return the edge, or null when the cell is empty or refused
 *
 * Errors: NULL_POINTER (null store); INVALID_INPUT (an identifier beyond the store).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API edge_t graph_matrix_get_edge(void *graph, uint32_t vertex1, uint32_t vertex2);
/**
 * Opens an enumeration of the edges leaving `vertex`, in increasing identifier order: the far end
 * of the first, with a new cursor (one allocated 32-bit column) in `*context`. With a log attached
 * it first writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph    the store (a graph_matrix_t)
 * @param vertex   the vertex identifier (its row)
 * @param context  address of the enumeration cursor
 * @return the neighbour, or null (no edge: no cursor kept)
 *
 * Errors: INVALID_INPUT (null store; a row beyond the store, from the matrix); NULL_POINTER (null
 * `context`); MEMORY_ALLOCATION (the cursor cannot be had).
 * Cost: O(size) to the first edge. Since: 1.0.
 */
VARDELO_API vertex_t graph_matrix_first_vertex(void *graph, uint32_t vertex, void **context);
/**
 * The far end of the next edge leaving `vertex`; at the end null, and the cursor is released. With
 * a log attached it first writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph    the store (a graph_matrix_t)
 * @param vertex   the vertex identifier (its row)
 * @param context  address of the enumeration cursor
 * @return the neighbour, or null at the end or when refused
 *
 * Errors: NULL_POINTER (null store, `vertex` beyond the store, null `context` or `*context`);
 * INVALID_INPUT (a cursor beyond the store).
 * Cost: O(size) over a whole enumeration. Since: 1.0.
 */
VARDELO_API vertex_t graph_matrix_next_vertex(void *graph, uint32_t vertex, void **context);
/**
 * Releases the cursor of an enumeration stopped early. With a log attached it first writes its
 * trace line ("[graph matrix ...] ...").
 *
 * @param context  address of the enumeration cursor
 *
 * Errors: NULL_POINTER (null `context`, or null `*context` from _delete).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void graph_matrix_delete_vertex_context(void **context);
/**
 * As graph_matrix_first_vertex, returning the first edge itself. With a log attached it first
 * writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph    the store (a graph_matrix_t)
 * @param vertex   the vertex identifier (its row)
 * @param context  address of the enumeration cursor
 * @return the edge, or null (no edge: no cursor kept)
 *
 * Errors: INVALID_INPUT (null store); NULL_POINTER (null `context`); MEMORY_ALLOCATION (the cursor
 * cannot be had).
 * Cost: O(size) to the first edge. Since: 1.0.
 */
VARDELO_API edge_t graph_matrix_first_edge(void *graph, uint32_t vertex, void **context);
/**
 * As graph_matrix_next_vertex, returning the edge itself. With a log attached it first writes its
 * trace line ("[graph matrix ...] ...").
 *
 * @param graph    the store (a graph_matrix_t)
 * @param vertex   the vertex identifier (its row)
 * @param context  address of the enumeration cursor
 * @return the edge, or null at the end or when refused
 *
 * Errors: NULL_POINTER (null store, `vertex` beyond the store, null `context` or `*context`);
 * INVALID_INPUT (a cursor beyond the store).
 * Cost: O(size) over a whole enumeration. Since: 1.0.
 */
VARDELO_API edge_t graph_matrix_next_edge(void *graph, uint32_t vertex, void **context);
/**
 * Releases the cursor of an edge enumeration stopped early. With a log attached it first writes
 * its trace line ("[graph matrix ...] ...").
 *
 * @param context  address of the enumeration cursor
 *
 * Errors: NULL_POINTER (null `context`, or null `*context` from _delete).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void graph_matrix_delete_edge_context(void **context);
/**
 * Calls `edge_handler(edge, context)` for every stored edge, row by row. With a log attached it
 * first writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph         the store (a graph_matrix_t)
 * @param edge_handler  called once per edge
 * @param context       address of the enumeration cursor
 *
 * Errors: NULL_POINTER (null store, null `edge_handler`).
 * Cost: O(size^2). Since: 1.0.
 */
VARDELO_API void graph_matrix_iterate_edges(void *graph, vardelo_edge_handler_fn edge_handler,
                                            void *context);
/**
 * Reverses every edge: cells (i, j) and (j, i) exchange their edges, and each edge its two ends.
 * With a log attached it first writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph  the store (a graph_matrix_t)
 *
 * Errors: NULL_POINTER (null store).
 * Cost: O(size^2). Since: 1.0.
 */
VARDELO_API void graph_matrix_transpose(void *graph);
/**
 * Edges leaving plus edges entering `vertex` (a self-loop counts twice). With a log attached it
 * first writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph   the store (a graph_matrix_t)
 * @param vertex  the vertex identifier (its row)
 * @return the degree, or 4294967295 (all bits set) when refused
 *
 * Errors: NULL_POINTER (null store).
 * Cost: O(size). Since: 1.0.
 */
VARDELO_API uint32_t graph_matrix_vertex_degree(void *graph, uint32_t vertex);
/**
 * Number of edges entering `vertex` (its column). With a log attached it first writes its trace
 * line ("[graph matrix ...] ...").
 *
 * @param graph   the store (a graph_matrix_t)
 * @param vertex  the vertex identifier (its row)
 * @return the degree, or 4294967295 when refused
 *
 * Errors: NULL_POINTER (null store).
 * Cost: O(size). Since: 1.0.
 */
VARDELO_API uint32_t graph_matrix_vertex_in_degree(void *graph, uint32_t vertex);
/**
 * Number of edges leaving `vertex` (its row). With a log attached it first writes its trace line
 * ("[graph matrix ...] ...").
 *
 * @param graph   the store (a graph_matrix_t)
 * @param vertex  the vertex identifier (its row)
 * @return the degree, or 4294967295 when refused
 *
 * Errors: NULL_POINTER (null store).
 * Cost: O(size). Since: 1.0.
 */
VARDELO_API uint32_t graph_matrix_vertex_out_degree(void *graph, uint32_t vertex);
/**
 * Number of stored edges. With a log attached it first writes its trace line ("[graph matrix ...]
 * ...").
 *
 * @param graph  the store (a graph_matrix_t)
 * @return the count, or 4294967295 when refused
 *
 * Errors: NULL_POINTER (null store).
 * Cost: O(size^2). Since: 1.0.
 */
VARDELO_API uint32_t graph_matrix_dimension(void *graph);
/**
 * Takes every edge entering or leaving `vertex` out of the store and passes each to `edge_delete`.
 * With a log attached it first writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph        the store (a graph_matrix_t)
 * @param vertex       the vertex identifier (its row)
 * @param edge_delete  destructor called on each edge taken out
 *
 * Errors: NULL_POINTER (null store, `vertex` beyond the store, null `edge_delete`).
 * Cost: O(size). Since: 1.0.
 */
VARDELO_API void graph_matrix_delete_vertex_edges(void *graph, uint32_t vertex,
                                                  vardelo_edge_delete_fn edge_delete);
/**
 * For every stored edge, row by row: `iterate(vertex1, vertex2, cost, label, key, type)` with its
 * fields. With a log attached it first writes its trace line ("[graph matrix ...] ...").
 *
 * @param graph    the store (a graph_matrix_t)
 * @param iterate  called once per edge with its fields
 *
 * Errors: NULL_POINTER (null store, null `iterate`).
 * Cost: O(size^2). Since: 1.0.
 */
VARDELO_API void graph_matrix_iterate(void *graph, vardelo_edge_fields_fn iterate);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_GRAPH_MATRIX_H */
