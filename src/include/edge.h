/** vardelo edge: a directed link from vertex1 to vertex2 with a cost, the caller's label and key
 * and the type written by the edge classifications (0 until classified).
 *
 * An edge does not own its vertices; neither the label text nor the key is ever freed by the
 * library.
 * @file
 */
#ifndef VARDELO_EDGE_H
#define VARDELO_EDGE_H

#include "common.h"
#include "graph_constants.h"
#include "vertex.h"

/**
 * @defgroup vardelo_edge Edge
 * A directed link from vertex1 to vertex2 with a cost, the caller's label and key and the type
 * written by the edge classifications (0 until classified).
 *
 * An edge does not own its vertices; the label text and the key are kept as given, never copied
 * or freed by the library. A graph owns the edges in its store (@ref vardelo_graph). Every
 * operation is O(1). Reports name `src/edge`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** The edge record; callers may read its fields. Since: 1.0. */
typedef struct _edge_t {
    vertex_t vertex1;  /**< the source end */
    vertex_t vertex2;  /**< the destination end */
    double cost;       /**< cost, weight or capacity */
    const char *label; /**< the caller's label */
    int8_t type;       /**< a DFS_... or BFS_... edge type, 0 until classified */
    void *key;         /**< the caller's key */
} _edge_t;

/** Handle of an edge. Since: 1.0. */
typedef struct _edge_t *edge_t;

/**
 * Creates an edge of type 0 from `vertex1` to `vertex2`.
 *
 * @param vertex1  the source end (not owned)
 * @param vertex2  the destination end (not owned)
 * @param cost     cost, weight or capacity
 * @param label    kept as given, not copied
 * @param key      kept as given
 * @return the edge (the caller's, or its graph's once stored), or null when out of memory
 *
 * Errors: MEMORY_ALLOCATION (stored without a report line).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API edge_t edge_new(vertex_t vertex1, vertex_t vertex2, double cost, const char *label,
                            void *key);
/**
 * Releases the edge record (not its vertices, label or key).
 *
 * @param edge  the edge; invalid afterwards
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void edge_delete(edge_t edge);

/**
 * Exchanges vertex1 and vertex2.
 *
 * @param edge  the edge
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void edge_switch_vertices(edge_t edge);
/**
 * The other end of the edge from `vertex` (compared as pointers).
 *
 * @param edge    the edge
 * @param vertex  one of its ends
 * @return the other end; null, with no code, when `vertex` is neither end; null when refused
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API vertex_t edge_complementary_vertex(edge_t edge, vertex_t vertex);

/**
 * The source end of the edge.
 *
 * @param edge  the edge
 * @return the value, or null when refused
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API vertex_t edge_get_vertex1(edge_t edge);
/**
 * Sets the source end of the edge.
 *
 * @param edge  the edge
 * @param vertex  the new value
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void edge_set_vertex1(edge_t edge, vertex_t vertex);
/**
 * The destination end of the edge.
 *
 * @param edge  the edge
 * @return the value, or null when refused
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API vertex_t edge_get_vertex2(edge_t edge);
/**
 * Sets the destination end of the edge.
 *
 * @param edge  the edge
 * @param vertex  the new value
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void edge_set_vertex2(edge_t edge, vertex_t vertex);
/**
 * The cost (weight or capacity) of the edge.
 *
 * @param edge  the edge
 * @return the value, or DBL_MAX (1.7976931348623157e308) when refused
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API double edge_get_cost(edge_t edge);
/**
 * Sets the cost (weight or capacity) of the edge.
 *
 * @param edge  the edge
 * @param cost  the new value
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void edge_set_cost(edge_t edge, double cost);
/**
 * The caller's label of the edge (not copied).
 *
 * @param edge  the edge
 * @return the value, or null when refused
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API const char *edge_get_label(edge_t edge);
/**
 * Sets the caller's label of the edge (not copied).
 *
 * @param edge  the edge
 * @param label  the new value
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void edge_set_label(edge_t edge, const char *label);
/**
 * The edge type written by the classifications (DFS_... or BFS_...; 0 until classified).
 *
 * @param edge  the edge
 * @return the value, or -1 when refused
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t edge_get_type(edge_t edge);
/**
 * Sets the edge type written by the classifications (DFS_... or BFS_...; 0 until classified).
 *
 * @param edge  the edge
 * @param type  the new value
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void edge_set_type(edge_t edge, int8_t type);
/**
 * The caller's key of the edge.
 *
 * @param edge  the edge
 * @return the value, or null when refused
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *edge_get_key(edge_t edge);
/**
 * Sets the caller's key of the edge.
 *
 * @param edge  the edge
 * @param key   the new value
 *
 * Errors: NULL_POINTER (null edge).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void edge_set_key(edge_t edge, void *key);

/**
 * Writes one line describing the edge to `stream` (a FILE *), not through the logger.
 *
 * @param edge    the edge
 * @param stream  an open FILE *
 *
 * Errors: NULL_POINTER (null edge, null stream).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void edge_debug(edge_t edge, void *stream);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_EDGE_H */
