/** vardelo vertex: one vertex of a graph, with the caller's label and key and the marks that the
 * graph algorithms write (colour, visited, parent, discovery and finishing times, cost).
 *
 * Neither the label text nor the key is ever copied or freed by the library.
 * @file
 */
#ifndef VARDELO_VERTEX_H
#define VARDELO_VERTEX_H

#include "common.h"
#include "graph_constants.h"

/**
 * @defgroup vardelo_vertex Vertex
 * One vertex of a graph, with the caller's label and key and the marks that the graph algorithms
 * write (colour, visited, parent, discovery and finishing times, cost).
 *
 * The label text and the key are kept as given, never copied or freed by the library. A graph
 * owns its present vertices (@ref vardelo_graph) and sets their identifiers. Every operation is
 * O(1). Reports name `src/vertex`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/** The vertex record; callers may read its fields. Since: 1.0. */
typedef struct _vertex_t {
    const char *label;          /**< the caller's label */
    double cost;                /**< written by algorithms (breadth-first distance) */
    uint32_t identifier;        /**< slot index in the graph's vertex table */
    void *key;                  /**< the caller's key */
    int8_t color;               /**< WHITE, GRAY or BLACK */
    int8_t visited;             /**< 1 once an algorithm has visited the vertex */
    uint32_t parent_identifier; /**< 4294967295 for none */
    uint32_t time_start;        /**< discovery time on the graph clock */
    uint32_t time_stop;         /**< finishing time on the graph clock */
} _vertex_t;

/** Handle of a vertex. Since: 1.0. */
typedef struct _vertex_t *vertex_t;

/**
 * Creates a WHITE, unvisited vertex with cost 0, no parent and times 0.
 *
 * @param label       kept as given, not copied
 * @param identifier  its slot index (graph_add_vertex sets it)
 * @param key         kept as given
 * @return the vertex (the caller's, or its graph's once added), or null when out of memory
 *
 * Errors: MEMORY_ALLOCATION (stored without a report line).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API vertex_t vertex_new(const char *label, uint32_t identifier, void *key);
/**
 * Releases the vertex record (not its label or key).
 *
 * @param vertex  the vertex; invalid afterwards
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vertex_delete(vertex_t vertex);

/**
 * The caller's label of the vertex (not copied).
 *
 * @param vertex  the vertex
 * @return the value, or null when refused
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API const char *vertex_get_label(vertex_t vertex);
/**
 * Sets the caller's label of the vertex (not copied).
 *
 * @param vertex  the vertex
 * @param label   the new value
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vertex_set_label(vertex_t vertex, const char *label);
/**
 * The cost of the vertex (the breadth-first distance after a breadth-first walk).
 *
 * @param vertex  the vertex
 * @return the value, or 0.0 when refused
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API double vertex_get_cost(vertex_t vertex);
/**
 * Sets the cost of the vertex (the breadth-first distance after a breadth-first walk).
 *
 * @param vertex  the vertex
 * @param cost    the new value
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vertex_set_cost(vertex_t vertex, double cost);
/**
 * The identifier of the vertex (its slot in the graph's table).
 *
 * @param vertex  the vertex
 * @return the value, or 4294967295 when refused
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API uint32_t vertex_get_identifier(vertex_t vertex);
/**
 * Sets the identifier of the vertex (its slot in the graph's table).
 *
 * @param vertex  the vertex
 * @param identifier  the new value
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vertex_set_identifier(vertex_t vertex, uint32_t identifier);
/**
 * The caller's key of the vertex.
 *
 * @param vertex  the vertex
 * @return the value, or null when refused
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *vertex_get_key(vertex_t vertex);
/**
 * Sets the caller's key of the vertex.
 *
 * @param vertex  the vertex
 * @param key     the new value
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vertex_set_key(vertex_t vertex, void *key);
/**
 * The traversal colour of the vertex (WHITE, GRAY or BLACK).
 *
 * @param vertex  the vertex
 * @return the value, or -1 when refused
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t vertex_get_color(vertex_t vertex);
/**
 * Sets the traversal colour of the vertex (WHITE, GRAY or BLACK).
 *
 * @param vertex  the vertex
 * @param color   the new value
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vertex_set_color(vertex_t vertex, int8_t color);
/**
 * The visited mark of the vertex (1 once a walk has visited it).
 *
 * @param vertex  the vertex
 * @return the value, or -1 when refused
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int8_t vertex_get_visited(vertex_t vertex);
/**
 * Sets the visited mark of the vertex (1 once a walk has visited it).
 *
 * @param vertex  the vertex
 * @param visited  the new value
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vertex_set_visited(vertex_t vertex, int8_t visited);
/**
 * The identifier of the vertex's parent in the last walk (4294967295 for none).
 *
 * @param vertex  the vertex
 * @return the value, or 4294967295 when refused
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API uint32_t vertex_get_parent_identifier(vertex_t vertex);
/**
 * Sets the identifier of the vertex's parent in the last walk (4294967295 for none).
 *
 * @param vertex  the vertex
 * @param parent_identifier  the new value
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vertex_set_parent_identifier(vertex_t vertex, uint32_t parent_identifier);
/**
 * The discovery time of the vertex on the graph clock.
 *
 * @param vertex  the vertex
 * @return the value, or 4294967295 when refused
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API uint32_t vertex_get_time_start(vertex_t vertex);
/**
 * Sets the discovery time of the vertex on the graph clock.
 *
 * @param vertex  the vertex
 * @param time_start  the new value
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vertex_set_time_start(vertex_t vertex, uint32_t time_start);
/**
 * The finishing time of the vertex on the graph clock.
 *
 * @param vertex  the vertex
 * @return the value, or 4294967295 when refused
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API uint32_t vertex_get_time_stop(vertex_t vertex);
/**
 * Sets the finishing time of the vertex on the graph clock.
 *
 * @param vertex  the vertex
 * @param time_stop  the new value
 *
 * Errors: NULL_POINTER (null vertex).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vertex_set_time_stop(vertex_t vertex, uint32_t time_stop);

/**
 * Writes one line describing the vertex to `stream` (a FILE *), not through the logger.
 *
 * @param vertex  the vertex
 * @param stream  an open FILE *
 *
 * Errors: NULL_POINTER (null vertex, null stream).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void vertex_debug(vertex_t vertex, void *stream);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_VERTEX_H */
