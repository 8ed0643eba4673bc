/* vardelo graph algorithms: walks and edge classification, connectivity, shortest paths,
 * spanning trees, maximum flows, cut vertices, bridges and cycles.
 *
 * Vertex identifiers are slot indexes of the graph's vertex table; in result lists, vectors,
 * matrices and pairs they are stored directly in the key's place as unsigned integers, and
 * "no vertex" is all bits set (4294967295). Distances and flows are written through the
 * caller's pointers to doubles held in the containers' entries; infinity is DBL_MAX. */
#ifndef VARDELO_GRAPH_ALGORITHMS_H
#define VARDELO_GRAPH_ALGORITHMS_H

#include "common.h"
#include "graph.h"
#include "graph_constants.h"
#include "linked_list.h"
#include "matrix.h"
#include "vector.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Names of the edge types: row k names depth-first (breadth-first) type k + 1. */
VARDELO_API extern const char DFS_edge_Types[4][10];
VARDELO_API extern const char BFS_edge_Types[10][5];

/* ----- walks and edge classification ----- */

/* The calling thread's graph clock that stamps discovery and finishing times. */
VARDELO_API int32_t graph_get_current_time(void);
VARDELO_API void graph_set_current_time(uint32_t time);
/* Walks from one vertex, or over the whole table when the start is all bits set. The marks are
 * not reset first; the clock is. */
VARDELO_API void graph_dfs(graph_t graph, uint32_t start_vertex_identifier);
VARDELO_API void graph_bfs(graph_t graph, uint32_t start_vertex_identifier);
VARDELO_API void graph_dfs_edges_classification(graph_t graph);
VARDELO_API void graph_bfs_edges_classification(graph_t graph);

/* ----- connectivity ----- */

/* 0 with every identifier appended in topological order; -1 without a complete order. */
VARDELO_API int8_t graph_topological_sort(graph_t graph, linked_list_t sort);
/* Appends one new list per depth-first tree; with check set, only on a symmetric graph. */
VARDELO_API void graph_connected_components(graph_t graph, linked_list_t connected_components,
                                            int8_t check);
VARDELO_API void graph_strongly_connected_components(graph_t graph,
                                                     linked_list_t strongly_connected_components);
/* 0 with the sets filled by breadth-first level parity; 1 on a conflicting edge; -1 refused. */
VARDELO_API int32_t graph_bipartite(graph_t graph, linked_list_t first_set,
                                    linked_list_t second_set);
/* A double breadth-first sweep; exact for trees. */
VARDELO_API uint32_t graph_diameter(graph_t graph, uint32_t *first_node, uint32_t *second_node);

/* ----- shortest paths ----- */

VARDELO_API void graph_dijkstra(graph_t graph, uint32_t source, vector_t distances,
                                vector_t parents);
/* 0, or -1 when a negative cycle is reachable or a check failed. */
VARDELO_API int32_t graph_bellman_ford(graph_t graph, uint32_t source, vector_t distances,
                                       vector_t parents);
VARDELO_API void graph_floyd_warshall(graph_t graph, matrix_t distances, matrix_t parents);
VARDELO_API int32_t graph_johnson(graph_t graph, matrix_t distances, matrix_t parents);

/* ----- spanning trees and flows ----- */

/* Appends one pair (vertex, parent) per vertex; returns the total weight. */
VARDELO_API double graph_prim(graph_t graph, uint32_t start_vertex_identifier,
                              linked_list_t minimum_spanning_tree);
/* Stores a new list of the joined vertices in *minimum_spanning_tree; returns the weight. */
VARDELO_API double graph_kruskal(graph_t graph, uint32_t start_vertex_identifier,
                                 linked_list_t *minimum_spanning_tree);
/* Maximum flow; cell (u, v) of max_flow receives the net flow from u to v. */
VARDELO_API double graph_ford_fulkerson(graph_t graph, uint32_t source, uint32_t destination,
                                        matrix_t max_flow);
VARDELO_API double graph_edmonds_karp(graph_t graph, uint32_t source, uint32_t destination,
                                      matrix_t max_flow);

/* ----- cut vertices, bridges and cycles ----- */

VARDELO_API void graph_articulation_points(graph_t graph, linked_list_t articulation_points);
/* The depth-first step of the cut-vertex search; returns the number of children of u. */
VARDELO_API uint32_t _articulation_points_travel(graph_t graph, uint32_t u, uint8_t *color,
                                                 uint32_t *start, uint32_t *low, uint32_t *parent,
                                                 uint8_t *cut_vertex);
VARDELO_API void graph_biconex_components(graph_t graph, linked_list_t biconex_components);
VARDELO_API void graph_cycles(graph_t graph, linked_list_t cycles);
/* Appends one pair (i, j), i < j, per bridge. */
VARDELO_API void graph_bridges(graph_t graph, linked_list_t bridges);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_GRAPH_ALGORITHMS_H */
