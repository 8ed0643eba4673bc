/** vardelo graph: a table of vertex slots over a pluggable edge store.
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
 * the names `new_` and `delete_`.
 * @file
 */
#ifndef VARDELO_GRAPH_H
#define VARDELO_GRAPH_H

#include "common.h"
#include "edge.h"
#include "graph_constants.h"
#include "vector.h"
#include "vertex.h"

/**
 * @defgroup vardelo_graph Graph
 * A directed graph: a table of vertex slots over a pluggable edge store.
 *
 * The graph owns its vertices and decides identifiers: a vertex's identifier is the index of its
 * slot in `vertices`. Removing a vertex leaves a hole; while the table is shorter than `size` a
 * new vertex takes the lowest hole (or is appended), and once it has `size` slots no vertex can
 * be added. Edges are directed and live in the store `graph`, which the core reaches only through
 * the 21 operations of `implementation` (graph_matrix_get_implementation() gives the library's
 * adjacency matrix; a caller may pass a table of its own). The graph owns every edge in its store
 * and every present vertex, and releases them with the destructors given to graph_new; a vertex
 * or edge removed through the graph passes to the caller. With a log attached, every operation
 * first writes a trace line naming itself and its arguments ("[graph add edge] graph %p, ...").
 * Costs below are the adjacency matrix's: O(1) per edge access, O(size) per vertex scan. The
 * traversal marks on the vertices make algorithm calls on one graph exclusive. Reports name
 * `src/graph`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** Destructor of the graph's vertices (vertex_delete by default). Since: 1.0. */
typedef void (*vardelo_vertex_delete_fn)(vertex_t vertex);
/** Destructor of the graph's edges (edge_delete by default). Since: 1.0. */
typedef void (*vardelo_edge_delete_fn)(edge_t edge);
/** Handler of graph_iterate_vertices: one vertex and the caller's context. Since: 1.0. */
typedef void (*vardelo_vertex_handler_fn)(vertex_t vertex, void *context);
/** Handler of graph_iterate_edges and of a store's `iterate_edges`. Since: 1.0. */
typedef void (*vardelo_edge_handler_fn)(edge_t edge, void *context);

/**
 * The operations of an edge store.
 *
 * `graph` is the store; identifiers are below the size the store was made for. Enumerations:
 * `first_vertex` / `first_edge` store a new cursor in `*context` and return the first neighbour
 * (the far end of the first edge leaving `vertex`), or null with no cursor kept; `next_vertex` /
 * `next_edge` advance it and release it when they return null at the end. A caller that stops
 * early releases the cursor with `delete_vertex_context` / `delete_edge_context`; enumerations
 * of different vertices may be open at once. The slots `vertex_degree` to `delete_vertex_edges`
 * are optional (null: the core works through `get_edge` and `remove_edge`); a null
 * `delete_vertex_context` is filled in, in the caller's table, by graph_new with a release of the
 * cursor through _delete. Every other slot must be filled. In C++ the first two slots are named
 * `new_` and `delete_` (same offsets, same types). Since: 1.0.
 */
typedef struct _graph_implementation_t {
#ifdef __cplusplus
    void *(*new_)(int32_t size);
    void (*delete_)(void *graph);
#else
    /** makes an empty store for `size` vertices (C++: `new_`) */
    void *(*new)(int32_t size);
    /** releases the store, never the edges in it (C++: `delete_`) */
    void (*delete)(void *graph);
#endif
    /** grows the store to `size` vertices (not called by the core) */
    void (*resize)(void *graph, int32_t size);
    /** makes `graph_dest` hold exactly the edges of `graph_src`, pair for pair (a restore) */
    void (*load)(void *graph_src, void *graph_dest);
    /** a new store holding the same edge records, not copies (a snapshot that `load` restores) */
    void *(*store)(void *graph_src);
    /** stores `edge` under (src, dest), overwriting whatever was there */
    void (*add_edge)(void *graph, uint32_t src, uint32_t dest, edge_t edge);
    /** takes the edge of (vertex1, vertex2) out of the store and returns it; null if none */
    edge_t (*remove_edge)(void *graph, uint32_t vertex1, uint32_t vertex2);
    /** the edge of (vertex1, vertex2), or null */
    edge_t (*get_edge)(void *graph, uint32_t vertex1, uint32_t vertex2);
    /**
     * far end of the first edge leaving `vertex`, with a new cursor in `*context`; null, no cursor
     */
    vertex_t (*first_vertex)(void *graph, uint32_t vertex, void **context);
    /** releases a vertex cursor of an enumeration stopped early */
    void (*delete_vertex_context)(void **context);
    /** far end of the next edge; at the end null, and the cursor is released */
    vertex_t (*next_vertex)(void *graph, uint32_t vertex, void **context);
    /** as `first_vertex`, returning the edge itself */
    edge_t (*first_edge)(void *graph, uint32_t vertex, void **context);
    /** releases an edge cursor of an enumeration stopped early */
    void (*delete_edge_context)(void **context);
    /** as `next_vertex`, returning the edge itself */
    edge_t (*next_edge)(void *graph, uint32_t vertex, void **context);
    /** calls `edge_handler(edge, context)` once for every stored edge */
    void (*iterate_edges)(void *graph, vardelo_edge_handler_fn edge_handler, void *context);
    /** reverses every edge: (i, j) moves to (j, i) and its two ends are exchanged */
    void (*transpose)(void *graph);
    /** optional: edges leaving plus edges entering `vertex` */
    uint32_t (*vertex_degree)(void *graph, uint32_t vertex);
    /** optional: edges entering `vertex` */
    uint32_t (*vertex_in_degree)(void *graph, uint32_t vertex);
    /** optional: edges leaving `vertex` */
    uint32_t (*vertex_out_degree)(void *graph, uint32_t vertex);
    /** optional: number of stored edges */
    uint32_t (*dimension)(void *graph);
    /** optional: takes every edge at `vertex` out and passes each to `edge_delete` */
    void (*delete_vertex_edges)(void *graph, uint32_t vertex, vardelo_edge_delete_fn edge_delete);
} _graph_implementation_t;

/**
 * Handle of an edge-store table; the graph keeps the pointer, so the table must outlive it.
 * Since: 1.0.
 */
typedef struct _graph_implementation_t *graph_implementation_t;

/** The graph record; callers may read its fields. Since: 1.0. */
typedef struct _graph_t {
    uint32_t size;                          /**< most vertex slots, fixed at creation */
    vector_t vertices;                      /**< slot i: the vertex with identifier i, or null */
    void *graph;                            /**< the edge store */
    vardelo_vertex_delete_fn vertex_delete; /**< destructor of the graph's vertices */
    vardelo_edge_delete_fn edge_delete;     /**< destructor of the graph's edges */
    graph_implementation_t implementation;  /**< the edge store's operations */
} _graph_t;

/** Handle of a graph. Since: 1.0. */
typedef struct _graph_t *graph_t;

/**
 * Creates a graph of at most `max` vertices over the store `implementation`.
 *
 * @param max              most vertex slots, 1 to INT32_MAX, fixed for the graph's life
 * @param implementation   the store's table; kept, not copied (a null `delete_vertex_context` in
 *                         it is filled in)
 * @param m_vertex_delete  destructor of the graph's vertices; null means vertex_delete
 * @param m_edge_delete    destructor of the graph's edges; null means edge_delete
 * @return the graph (the caller's; release with graph_delete), or null when refused
 *
 * Errors: INVALID_INPUT (`max` 0 or above INT32_MAX); NULL_POINTER (null `implementation`, or the
 * record, store or vertex table cannot be made: what was made is released).
 * Cost: the store's `new` (O(max^2) for the adjacency matrix). Since: 1.0.
 */
VARDELO_API graph_t graph_new(uint32_t max, graph_implementation_t implementation,
                              vardelo_vertex_delete_fn m_vertex_delete,
                              vardelo_edge_delete_fn m_edge_delete);
/**
 * Destroys every edge and every present vertex with the graph's destructors, then the store and
 * the graph.
 *
 * @param graph  the graph; invalid afterwards
 *
 * Errors: NULL_POINTER (null graph).
 * Cost: O(size + edges) plus the store's enumeration (O(size^2) for the matrix). Since: 1.0.
 */
VARDELO_API void graph_delete(graph_t graph);

/**
 * Adds a vertex (made with vertex_new) in the lowest hole, or appended.
 *
 * @param graph  the graph
 * @param label  kept as given, not copied (it must outlive the vertex)
 * @param key    stored as given; never freed by the graph
 * @return the new vertex's identifier, or 4294967295 (all bits set) when refused
 *
 * Errors: NULL_POINTER (null graph, or the vertex cannot be made); FULL (the table already has
 * `size` slots).
 * Cost: O(size) to find the lowest hole. Since: 1.0.
 */
VARDELO_API uint32_t graph_add_vertex(graph_t graph, const char *label, void *key);
/**
 * Destroys the vertex's edges (leaving and entering) and hands the vertex to the caller.
 *
 * A hole gives null without a code, and whatever edges the store holds for that identifier are
 * still destroyed.
 *
 * @param graph       the graph
 * @param identifier  below the table length
 * @return the vertex (now the caller's), or null
 *
 * Errors: NULL_POINTER (null graph); EMPTY (identifier at or beyond the table length).
 * Cost: O(size) edge removals without the store's `delete_vertex_edges`. Since: 1.0.
 */
VARDELO_API vertex_t graph_remove_vertex(graph_t graph, uint32_t identifier);
/**
 * The vertex with identifier `identifier`, null for a hole.
 *
 * @param graph       the graph
 * @param identifier  below the table length
 * @return the vertex, still owned by the graph; null for a hole or when refused
 *
 * Errors: NULL_POINTER (null graph); INVALID_INPUT (identifier at or beyond the table length).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API vertex_t graph_get_vertex(graph_t graph, uint32_t identifier);
/**
 * Whether identifier `identifier` names a present vertex.
 *
 * @param graph       the graph
 * @param identifier  the identifier
 * @return 1 or 0; -1 for a null graph; 0 for an identifier beyond the table
 *
 * Errors: NULL_POINTER (null graph); INVALID_INPUT (identifier at or beyond the table length).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t graph_is_vertex(graph_t graph, uint32_t identifier);

/**
 * Stores a new edge (made with edge_new) from `vertex1` to `vertex2`.
 *
 * An edge already stored under that pair is destroyed with the graph's edge destructor.
 *
 * @param graph    the graph
 * @param vertex1  identifier of a present vertex, the source
 * @param vertex2  identifier of a present vertex, the destination
 * @param cost     the edge's cost
 * @param label    kept as given, not copied (it must outlive the edge)
 * @param key      stored as given; never freed by the graph
 *
 * Errors: NULL_POINTER (null graph, a hole at either end, the edge cannot be made);
 * INVALID_INPUT (an identifier at or beyond the table length).
 * Cost: O(1) in the matrix. Since: 1.0.
 */
VARDELO_API void graph_add_edge(graph_t graph, uint32_t vertex1, uint32_t vertex2, double cost,
                                const char *label, void *key);
/**
 * Takes the edge from `vertex1` to `vertex2` out of the store and hands it to the caller.
 *
 * @param graph    the graph
 * @param vertex1  the source identifier
 * @param vertex2  the destination identifier
 * @return the edge (now the caller's), or null when there is none (no code) or refused
 *
 * Errors: NULL_POINTER (null graph); INVALID_INPUT (an identifier at or beyond the table
 * length).
 * Cost: O(1) in the matrix. Since: 1.0.
 */
VARDELO_API edge_t graph_remove_edge(graph_t graph, uint32_t vertex1, uint32_t vertex2);
/**
 * The edge from `identifier1` to `identifier2`.
 *
 * @param graph        the graph
 * @param identifier1  the source identifier
 * @param identifier2  the destination identifier
 * @return the edge, still owned by the graph; null when there is none (no code) or refused
 *
 * Errors: NULL_POINTER (null graph); INVALID_INPUT (an identifier at or beyond the table
 * length).
 * Cost: O(1) in the matrix. Since: 1.0.
 */
VARDELO_API edge_t graph_get_edge(graph_t graph, uint32_t identifier1, uint32_t identifier2);
/**
 * Whether an edge leads from `vertex1` to `vertex2`.
 *
 * @param graph    the graph
 * @param vertex1  the source identifier
 * @param vertex2  the destination identifier
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null graph); INVALID_INPUT (an identifier at or beyond the table
 * length).
 * Cost: O(1) in the matrix. Since: 1.0.
 */
VARDELO_API int32_t graph_is_edge(graph_t graph, uint32_t vertex1, uint32_t vertex2);

/**
 * Number of present vertices (holes not counted).
 *
 * @param graph  the graph
 * @return the count, or 4294967295 (all bits set) when refused
 *
 * Errors: NULL_POINTER (null graph).
 * Cost: O(table length). Since: 1.0.
 */
VARDELO_API uint32_t graph_get_size(graph_t graph);
/**
 * Number of stored edges.
 *
 * @param graph  the graph
 * @return the count, or 4294967295 (all bits set) when refused
 *
 * Errors: NULL_POINTER (null graph).
 * Cost: the store's `dimension`, else O(size^2) get_edge calls. Since: 1.0.
 */
VARDELO_API uint32_t graph_get_dimension(graph_t graph);
/**
 * Whether the vertex table has no slot at all (a table of holes is not empty).
 *
 * @param graph  the graph
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null graph).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t graph_is_empty(graph_t graph);
/**
 * Out-degree plus in-degree of the vertex (a self-loop counts twice).
 *
 * @param graph       the graph
 * @param identifier  below the table length
 * @return the degree, or 4294967295 (all bits set) when refused
 *
 * Errors: NULL_POINTER (null graph); INVALID_INPUT (identifier at or beyond the table length).
 * Cost: the store's `vertex_degree`, else O(size). Since: 1.0.
 */
VARDELO_API uint32_t graph_vertex_degree(graph_t graph, uint32_t identifier);
/**
 * Number of edges entering the vertex.
 *
 * @param graph       the graph
 * @param identifier  below the table length
 * @return the degree, or 4294967295 (all bits set) when refused
 *
 * Errors: NULL_POINTER (null graph or null table); INVALID_INPUT (identifier at or beyond the
 * table length).
 * Cost: the store's `vertex_in_degree`, else O(size). Since: 1.0.
 */
VARDELO_API uint32_t graph_vertex_in_degree(graph_t graph, uint32_t identifier);
/**
 * Number of edges leaving the vertex.
 *
 * @param graph       the graph
 * @param identifier  below the table length
 * @return the degree, or 4294967295 (all bits set) when refused
 *
 * Errors: NULL_POINTER (null graph or null table); INVALID_INPUT (identifier at or beyond the
 * table length).
 * Cost: the store's `vertex_out_degree`, else O(size). Since: 1.0.
 */
VARDELO_API uint32_t graph_vertex_out_degree(graph_t graph, uint32_t identifier);
/**
 * Whether every edge (i, j) has a partner (j, i) and there is no self-loop.
 *
 * @param graph  the graph
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null graph).
 * Cost: O(size^2). Since: 1.0.
 */
VARDELO_API int32_t graph_is_undirected(graph_t graph);

/**
 * Calls `vertex_handler(vertex, context)` for each present vertex in identifier order.
 *
 * @param graph           the graph
 * @param vertex_handler  called once per present vertex
 * @param context         handed to `vertex_handler` untouched
 *
 * Errors: NULL_POINTER (null graph, null `vertex_handler`).
 * Cost: O(table length). Since: 1.0.
 */
VARDELO_API void graph_iterate_vertices(graph_t graph, vardelo_vertex_handler_fn vertex_handler,
                                        void *context);
/**
 * Calls `edge_handler(edge, context)` for every stored edge, in the store's order (the matrix's:
 * row by row).
 *
 * @param graph         the graph
 * @param edge_handler  called once per edge
 * @param context       handed to `edge_handler` untouched
 *
 * Errors: NULL_POINTER (null graph, null `edge_handler`).
 * Cost: the store's `iterate_edges` (O(size^2) for the matrix). Since: 1.0.
 */
VARDELO_API void graph_iterate_edges(graph_t graph, vardelo_edge_handler_fn edge_handler,
                                     void *context);
/**
 * Reverses every edge (the store's `transpose`): (i, j) becomes (j, i), its ends exchanged.
 *
 * @param graph  the graph
 *
 * Errors: NULL_POINTER (null graph).
 * Cost: O(size^2) for the matrix. Since: 1.0.
 */
VARDELO_API void graph_transpose_graph(graph_t graph);
/**
 * Every present vertex back to WHITE, unvisited, no parent, times 0; costs are kept.
 *
 * The graph algorithms do not all reset marks first: call this between walks that read them.
 *
 * @param graph  the graph
 *
 * Errors: NULL_POINTER (null graph).
 * Cost: O(table length). Since: 1.0.
 */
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

/** @} */

#endif /* VARDELO_GRAPH_H */
