/* vardelo vertex: one vertex of a graph, with the caller's label and key and the marks that the
 * graph algorithms write (colour, visited, parent, discovery and finishing times, cost).
 *
 * Neither the label text nor the key is ever copied or freed by the library. */
#ifndef VARDELO_VERTEX_H
#define VARDELO_VERTEX_H

#include "common.h"
#include "graph_constants.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _vertex_t {
    const char *label;          /* the caller's label */
    double cost;                /* written by algorithms (breadth-first distance) */
    uint32_t identifier;        /* slot index in the graph's vertex table */
    void *key;                  /* the caller's key */
    int8_t color;               /* WHITE, GRAY or BLACK */
    int8_t visited;             /* 1 once an algorithm has visited the vertex */
    uint32_t parent_identifier; /* 4294967295 for none */
    uint32_t time_start;        /* discovery time on the graph clock */
    uint32_t time_stop;         /* finishing time on the graph clock */
} _vertex_t;

typedef struct _vertex_t *vertex_t;

/* A WHITE, unvisited vertex with cost 0, no parent and times 0; null if it cannot be had. */
VARDELO_API vertex_t vertex_new(const char *label, uint32_t identifier, void *key);
VARDELO_API void vertex_delete(vertex_t vertex);

/* Getters return, for a null handle: null, 0.0 for the cost, -1 for colour and visited, and
 * 4294967295 for the identifiers and times. */
VARDELO_API const char *vertex_get_label(vertex_t vertex);
VARDELO_API void vertex_set_label(vertex_t vertex, const char *label);
VARDELO_API double vertex_get_cost(vertex_t vertex);
VARDELO_API void vertex_set_cost(vertex_t vertex, double cost);
VARDELO_API uint32_t vertex_get_identifier(vertex_t vertex);
VARDELO_API void vertex_set_identifier(vertex_t vertex, uint32_t identifier);
VARDELO_API void *vertex_get_key(vertex_t vertex);
VARDELO_API void vertex_set_key(vertex_t vertex, void *key);
VARDELO_API int8_t vertex_get_color(vertex_t vertex);
VARDELO_API void vertex_set_color(vertex_t vertex, int8_t color);
VARDELO_API int8_t vertex_get_visited(vertex_t vertex);
VARDELO_API void vertex_set_visited(vertex_t vertex, int8_t visited);
VARDELO_API uint32_t vertex_get_parent_identifier(vertex_t vertex);
VARDELO_API void vertex_set_parent_identifier(vertex_t vertex, uint32_t parent_identifier);
VARDELO_API uint32_t vertex_get_time_start(vertex_t vertex);
VARDELO_API void vertex_set_time_start(vertex_t vertex, uint32_t time_start);
VARDELO_API uint32_t vertex_get_time_stop(vertex_t vertex);
VARDELO_API void vertex_set_time_stop(vertex_t vertex, uint32_t time_stop);

/* Writes one line describing the vertex to `stream` (a FILE *), not through the logger. */
VARDELO_API void vertex_debug(vertex_t vertex, void *stream);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_VERTEX_H */
