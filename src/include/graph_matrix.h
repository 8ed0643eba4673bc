/* vardelo adjacency matrix: the library's edge store for graphs. Cell (i, j) of a size x size
 * dense matrix holds the edge from vertex i to vertex j, or null.
 *
 * graph_matrix_get_implementation returns the one process-wide table to pass to graph_new. The
 * store holds pointers to edges and never creates or destroys one itself, except through the
 * destructor given to graph_matrix_delete_vertex_edges. Neighbours are enumerated in increasing
 * identifier order; the cursor of an enumeration is one allocated 32-bit column. */
#ifndef VARDELO_GRAPH_MATRIX_H
#define VARDELO_GRAPH_MATRIX_H

#include "common.h"
#include "edge.h"
#include "graph.h"
#include "matrix.h"
#include "vertex.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _graph_matrix_t {
    int32_t size;              /* vertices served: identifiers 0 to size - 1 */
    matrix_t adjacency_matrix; /* size x size; cell (i, j): the edge of the pair (i, j) */
} _graph_matrix_t;

typedef struct _graph_matrix_t *graph_matrix_t;

/* iterate(vertex1, vertex2, cost, label, key, type) for graph_matrix_iterate. */
typedef void (*vardelo_edge_fields_fn)(vertex_t vertex1, vertex_t vertex2, double cost,
                                       const char *label, void *key, int8_t type);

VARDELO_API graph_implementation_t graph_matrix_get_implementation(void);

VARDELO_API void *graph_matrix_new(int32_t size);
VARDELO_API void graph_matrix_delete(void *graph);
VARDELO_API void graph_matrix_resize(void *graph, int32_t size);
VARDELO_API void graph_matrix_load(void *graph_src, void *graph_dest);
VARDELO_API void *graph_matrix_store(void *graph_src);
VARDELO_API void graph_matrix_add_edge(void *graph, uint32_t src, uint32_t dest, edge_t edge);
VARDELO_API edge_t graph_matrix_remove_edge(void *graph, uint32_t vertex1, uint32_t vertex2);
VARDELO_API edge_t graph_matrix_get_edge(void *graph, uint32_t vertex1, uint32_t vertex2);
VARDELO_API vertex_t graph_matrix_first_vertex(void *graph, uint32_t vertex, void **context);
VARDELO_API vertex_t graph_matrix_next_vertex(void *graph, uint32_t vertex, void **context);
VARDELO_API void graph_matrix_delete_vertex_context(void **context);
VARDELO_API edge_t graph_matrix_first_edge(void *graph, uint32_t vertex, void **context);
VARDELO_API edge_t graph_matrix_next_edge(void *graph, uint32_t vertex, void **context);
VARDELO_API void graph_matrix_delete_edge_context(void **context);
VARDELO_API void graph_matrix_iterate_edges(void *graph, vardelo_edge_handler_fn edge_handler,
                                            void *context);
VARDELO_API void graph_matrix_transpose(void *graph);
VARDELO_API uint32_t graph_matrix_vertex_degree(void *graph, uint32_t vertex);
VARDELO_API uint32_t graph_matrix_vertex_in_degree(void *graph, uint32_t vertex);
VARDELO_API uint32_t graph_matrix_vertex_out_degree(void *graph, uint32_t vertex);
VARDELO_API uint32_t graph_matrix_dimension(void *graph);
VARDELO_API void graph_matrix_delete_vertex_edges(void *graph, uint32_t vertex,
                                                  vardelo_edge_delete_fn edge_delete);
/* For every stored edge, row by row: iterate with its ends, cost, label, key and type. */
VARDELO_API void graph_matrix_iterate(void *graph, vardelo_edge_fields_fn iterate);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_GRAPH_MATRIX_H */
