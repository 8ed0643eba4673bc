/* vardelo edge: a directed link from vertex1 to vertex2 with a cost, the caller's label and key
 * and the type written by the edge classifications (0 until classified).
 *
 * An edge does not own its vertices; neither the label text nor the key is ever freed by the
 * library. */
#ifndef VARDELO_EDGE_H
#define VARDELO_EDGE_H

#include "common.h"
#include "graph_constants.h"
#include "vertex.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _edge_t {
    vertex_t vertex1;  /* the source end */
    vertex_t vertex2;  /* the destination end */
    double cost;       /* cost, weight or capacity */
    const char *label; /* the caller's label */
    int8_t type;       /* a DFS_... or BFS_... edge type, 0 until classified */
    void *key;         /* the caller's key */
} _edge_t;

typedef struct _edge_t *edge_t;

/* An edge of type 0; null if it cannot be had. */
VARDELO_API edge_t edge_new(vertex_t vertex1, vertex_t vertex2, double cost, const char *label,
                            void *key);
VARDELO_API void edge_delete(edge_t edge);

/* Exchanges vertex1 and vertex2. */
VARDELO_API void edge_switch_vertices(edge_t edge);
/* The other end of the edge from `vertex` (compared as pointers); null, with no code, when
 * `vertex` is neither end. */
VARDELO_API vertex_t edge_complementary_vertex(edge_t edge, vertex_t vertex);

/* Getters return, for a null handle: null, -1 for the type and the largest finite double
 * (1.7976931348623157e308) for the cost. */
VARDELO_API vertex_t edge_get_vertex1(edge_t edge);
VARDELO_API void edge_set_vertex1(edge_t edge, vertex_t vertex);
VARDELO_API vertex_t edge_get_vertex2(edge_t edge);
VARDELO_API void edge_set_vertex2(edge_t edge, vertex_t vertex);
VARDELO_API double edge_get_cost(edge_t edge);
VARDELO_API void edge_set_cost(edge_t edge, double cost);
VARDELO_API const char *edge_get_label(edge_t edge);
VARDELO_API void edge_set_label(edge_t edge, const char *label);
VARDELO_API int8_t edge_get_type(edge_t edge);
VARDELO_API void edge_set_type(edge_t edge, int8_t type);
VARDELO_API void *edge_get_key(edge_t edge);
VARDELO_API void edge_set_key(edge_t edge, void *key);

/* Writes one line describing the edge to `stream` (a FILE *), not through the logger. */
VARDELO_API void edge_debug(edge_t edge, void *stream);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_EDGE_H */
