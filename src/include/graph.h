/* vardelo graph: a table of vertex slots over a pluggable edge store.
 *
 * The graph owns its vertices and decides identifiers: a vertex's identifier is the index of its
 * slot in `vertices`. Removing a vertex leaves a hole; while the table is shorter than `size` a
 * new vertex takes the lowest hole (or is appended), and once it has `size` slots no vertex can
 * be added. Edges are directed and live in the representation `graph`, which the core reaches
 * only through the 21 operations of `implementation`. The graph owns every edge in its store
 * and releases vertices and edges with the destructors given to graph_new.
 *
 * The table's first two slots are named `new` and `delete`. Those are C++ keywords, so a C++
 * translation unit sees the same two slots, at the same offsets and with the same types, under
 * the names `new_` and `delete_`. */
#ifndef VARDELO_GRAPH_H
#define VARDELO_GRAPH_H

#include "common.h"
#include "edge.h"
#include "graph_constants.h"
#include "vector.h"
#include "vertex.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Destructors of the graph's vertices and edges. */
typedef void (*vardelo_vertex_delete_fn)(vertex_t vertex);
typedef void (*vardelo_edge_delete_fn)(edge_t edge);
/* Handlers of graph_iterate_vertices and graph_iterate_edges. */
typedef void (*vardelo_vertex_handler_fn)(vertex_t vertex, void *context);
typedef void (*vardelo_edge_handler_fn)(edge_t edge, void *context);

/* The operations of an edge store. `graph` is the store; identifiers are below the size the
 * store was made for. Enumerations: `first_vertex` / `first_edge` store a new cursor in
 * *context and return the first neighbour (the far end of the first edge leaving `vertex`),
 * or null with no cursor kept; `next_vertex` / `next_edge` advance it, and release it when
 * they return null at the end. A caller that stops early releases the cursor with
 * `delete_vertex_context` / `delete_edge_context`. The slots `vertex_degree` to
 * `delete_vertex_edges` are optional (null: the core works through `get_edge` and
 * `remove_edge`); a null `delete_vertex_context` is filled by graph_new with a release of the
 * cursor through _delete. Every other slot must be filled. */
typedef struct _graph_implementation_t {
#ifdef __cplusplus
    void *(*new_)(int32_t size);
    void (*delete_)(void *graph);
#else
    void *(*new)(int32_t size);
    void (*delete)(void *graph);
#endif
    void (*resize)(void *graph, int32_t size);
    void (*load)(void *graph_src, void *graph_dest);
    void *(*store)(void *graph_src);
    void (*add_edge)(void *graph, uint32_t src, uint32_t dest, edge_t edge);
    edge_t (*remove_edge)(void *graph, uint32_t vertex1, uint32_t vertex2);
    edge_t (*get_edge)(void *graph, uint32_t vertex1, uint32_t vertex2);
    vertex_t (*first_vertex)(void *graph, uint32_t vertex, void **context);
    void (*delete_vertex_context)(void **context);
    vertex_t (*next_vertex)(void *graph, uint32_t vertex, void **context);
    edge_t (*first_edge)(void *graph, uint32_t vertex, void **context);
    void (*delete_edge_context)(void **context);
    edge_t (*next_edge)(void *graph, uint32_t vertex, void **context);
    void (*iterate_edges)(void *graph, vardelo_edge_handler_fn edge_handler, void *context);
    void (*transpose)(void *graph);
    uint32_t (*vertex_degree)(void *graph, uint32_t vertex);
    uint32_t (*vertex_in_degree)(void *graph, uint32_t vertex);
    uint32_t (*vertex_out_degree)(void *graph, uint32_t vertex);
    uint32_t (*dimension)(void *graph);
    void (*delete_vertex_edges)(void *graph, uint32_t vertex, vardelo_edge_delete_fn edge_delete);
} _graph_implementation_t;

typedef struct _graph_implementation_t *graph_implementation_t;

typedef struct _graph_t {
    uint32_t size;                          /* most vertex slots, fixed at creation */
    vector_t vertices;                      /* slot i: the vertex with identifier i, or null */
    void *graph;                            /* the edge store */
    vardelo_vertex_delete_fn vertex_delete; /* destructor of the graph's vertices */
    vardelo_edge_delete_fn edge_delete;     /* destructor of the graph's edges */
    graph_implementation_t implementation;  /* the edge store's operations */
} _graph_t;

typedef struct _graph_t *graph_t;

/* A graph of at most `max` vertices over the store `implementation`; null destructors mean
 * vertex_delete and edge_delete. */
VARDELO_API graph_t graph_new(uint32_t max, graph_implementation_t implementation,
                              vardelo_vertex_delete_fn m_vertex_delete,
                              vardelo_edge_delete_fn m_edge_delete);
/* Destroys every edge and every present vertex with the graph's destructors. */
VARDELO_API void graph_delete(graph_t graph);

/* The new vertex's identifier, or 4294967295 (FULL once the table has `size` slots). */
VARDELO_API uint32_t graph_add_vertex(graph_t graph, const char *label, void *key);
/* Destroys the vertex's edges and hands the vertex to the caller; null for a hole. */
VARDELO_API vertex_t graph_remove_vertex(graph_t graph, uint32_t identifier);
VARDELO_API vertex_t graph_get_vertex(graph_t graph, uint32_t identifier);
VARDELO_API int32_t graph_is_vertex(graph_t graph, uint32_t identifier);

/* Stores a new edge from vertex1 to vertex2. An edge already stored under that pair is
 * destroyed with the graph's edge destructor. */
VARDELO_API void graph_add_edge(graph_t graph, uint32_t vertex1, uint32_t vertex2, double cost,
                                const char *label, void *key);
/* Hands the edge to the caller; null, with no code, when there is none. */
VARDELO_API edge_t graph_remove_edge(graph_t graph, uint32_t vertex1, uint32_t vertex2);
VARDELO_API edge_t graph_get_edge(graph_t graph, uint32_t identifier1, uint32_t identifier2);
VARDELO_API int32_t graph_is_edge(graph_t graph, uint32_t vertex1, uint32_t vertex2);

/* Present vertices (holes not counted) and stored edges. */
VARDELO_API uint32_t graph_get_size(graph_t graph);
VARDELO_API uint32_t graph_get_dimension(graph_t graph);
/* 1 when the vertex table has no slot at all (a table of holes is not empty). */
VARDELO_API int32_t graph_is_empty(graph_t graph);
/* Out-degree plus in-degree (a self-loop counts twice). */
VARDELO_API uint32_t graph_vertex_degree(graph_t graph, uint32_t identifier);
VARDELO_API uint32_t graph_vertex_in_degree(graph_t graph, uint32_t identifier);
VARDELO_API uint32_t graph_vertex_out_degree(graph_t graph, uint32_t identifier);
/* 1 when every edge (i, j) has a partner (j, i) and there is no self-loop. */
VARDELO_API int32_t graph_is_undirected(graph_t graph);

/* vertex_handler for each present vertex in identifier order. */
VARDELO_API void graph_iterate_vertices(graph_t graph, vardelo_vertex_handler_fn vertex_handler,
                                        void *context);
/* edge_handler for every stored edge, in the store's order. */
VARDELO_API void graph_iterate_edges(graph_t graph, vardelo_edge_handler_fn edge_handler,
                                     void *context);
/* Reverses every edge (the store's transpose). */
VARDELO_API void graph_transpose_graph(graph_t graph);
/* Every present vertex back to WHITE, unvisited, no parent, times 0; costs are kept. */
VARDELO_API void graph_reset_vertices(graph_t graph);

/**
 * Writes the graph to `stream` as a Graphviz DOT digraph: one node "v<identifier>" per present
 * vertex (holes are skipped) and one arrow per stored edge, in the edge store's order (an
 * undirected graph shows each edge as its two arrows). Writes no trace line of its own; the
 * edge store's enumeration traces as it always does.
 *
 * @param graph        the graph
 * @param stream       a FILE * open for writing; not closed or flushed
 * @param vertex_label formats a vertex (its item is the vertex_t); null labels each vertex
 *                     with its label, or its identifier when it has none
 * @param edge_label   formats an edge (its item is the edge_t); null labels each edge with
 *                     its label and its cost ("road 2.5"), or the cost alone
 * @param context      handed to both formatters untouched
 * @return 0 when the whole graph was written, -1 when refused or when writing failed
 * Errors: NULL_POINTER for a null graph or stream; MEMORY_ALLOCATION when the block for a long
 * label cannot be had; INVALID_INPUT when the stream is in error afterwards. Labels of any text
 * are valid DOT: quotes, backslashes and line ends are escaped.
 * Cost: O(vertex slots + the edge store's enumeration). Since: 1.1.
 */
VARDELO_API int32_t graph_write_dot(graph_t graph, void *stream, vardelo_dot_label_fn vertex_label,
                                    vardelo_dot_label_fn edge_label, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_GRAPH_H */
