/** vardelo graph algorithms: walks and edge classification, connectivity, shortest paths,
 * spanning trees, maximum flows, cut vertices, bridges and cycles.
 *
 * Vertex identifiers are slot indexes of the graph's vertex table; in result lists, vectors,
 * matrices and pairs they are stored directly in the key's place as unsigned integers, and
 * "no vertex" is all bits set (4294967295). Distances and flows are written through the
 * caller's pointers to doubles held in the containers' entries; infinity is DBL_MAX.
 * @file
 */
#ifndef VARDELO_GRAPH_ALGORITHMS_H
#define VARDELO_GRAPH_ALGORITHMS_H

#include "common.h"
#include "graph.h"
#include "graph_constants.h"
#include "linked_list.h"
#include "matrix.h"
#include "vector.h"

/**
 * @defgroup vardelo_graph_algorithms Graph algorithms
 * Walks and edge classification, connectivity, shortest paths, spanning trees, maximum flows, cut
 * vertices, bridges and cycles over a graph (@ref vardelo_graph).
 *
 * Vertex identifiers are slot indexes of the graph's vertex table; in result lists, vectors,
 * matrices and pairs they are stored directly in the key's place as unsigned integers, and "no
 * vertex" is all bits set (4294967295). Distances and flows are written through the caller's
 * pointers to doubles held in the containers' entries; infinity is DBL_MAX. The result containers
 * (and the lists and pairs the algorithms create and append to them) belong to the caller.
 * Removed vertices (holes in the table) are skipped. The walks leave their results on the vertex
 * marks and never reset them first; a second walk over the same graph does nothing until
 * graph_reset_vertices. No algorithm recurses per vertex. Every algorithm writes a trace line
 * naming itself first ("[graph dijkstra] graph %p, ...") and reaches the edge store through its
 * traced operations when a log is attached. Costs are for the adjacency matrix, with n the
 * table's length (neighbour enumeration is O(n) per vertex). The graph clock and the vertex marks
 * are process-wide state: one algorithm call at a time. Reports name `src/graph`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Names of the depth-first edge types: row k names type k + 1 ("tree", "forward", "back",
 * "cross"), each zero-padded to 10 bytes. Since: 1.0.
 */
VARDELO_API extern const char DFS_edge_Types[4][10];
/**
 * Names of the breadth-first edge types: row k names type k + 1 ("tree", "back", "cross").
 * "cross" fills its five bytes without a terminating zero and is ended by the all-zero row after
 * it, so read the rows as one array. Since: 1.0.
 */
VARDELO_API extern const char BFS_edge_Types[10][5];

/* ----- walks and edge classification ----- */

/**
 * The graph clock that stamps discovery and finishing times (one per thread since 1.1).
 *
 * @return the clock
 *
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t graph_get_current_time(void);
/**
 * Sets the graph clock.
 *
 * @param time  the new clock value
 *
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void graph_set_current_time(uint32_t time);
/**
 * Depth-first search from one vertex, or over the whole table (a forest) when the start is all
 * bits set; the results are left on the vertices (colour, visited, parent, start and stop times).
 *
 * The clock is reset to 0 (through graph_set_current_time, with its trace line); the marks are
 * not: vertices already reached are not entered again. Neighbours are visited in the store's
 * order.
 *
 * @param graph                    the graph
 * @param start_vertex_identifier  below the table length, or 4294967295 for every vertex
 *
 * Errors: NULL_POINTER (null graph); INVALID_INPUT (another start; the clock is already reset).
 * Cost: O(n^2) with the matrix, one frame per vertex on the current path. Since: 1.0.
 */
VARDELO_API void graph_dfs(graph_t graph, uint32_t start_vertex_identifier);
/**
 * Breadth-first search from one vertex, or over the whole table when the start is all bits set;
 * each reached vertex's cost becomes its distance in edges, and colour, visited, parent and times
 * are set.
 *
 * The clock is reset to 0; the marks are not.
 *
 * @param graph                    the graph
 * @param start_vertex_identifier  below the table length, or 4294967295 for every vertex
 *
 * Errors: NULL_POINTER (null graph, or the queue cannot be allocated); INVALID_INPUT (another
 * start).
 * Cost: O(n^2) with the matrix; one queue of n entries. Since: 1.0.
 */
VARDELO_API void graph_bfs(graph_t graph, uint32_t start_vertex_identifier);
/**
 * Depth-first search over every vertex, then a depth-first type (tree, forward, back, cross) on
 * every edge, written with edge_set_type.
 *
 * Reset the marks first when an earlier walk left them: an edge for which no test holds keeps
 * DFS_UNKNOWN_EDGE.
 *
 * @param graph  the graph
 *
 * Errors: NULL_POINTER (null graph).
 * Cost: O(n^2). Since: 1.0.
 */
VARDELO_API void graph_dfs_edges_classification(graph_t graph);
/**
 * Breadth-first search over every vertex, then a breadth-first type (tree, back, cross) on every
 * edge, written with edge_set_type.
 *
 * @param graph  the graph
 *
 * Errors: NULL_POINTER (null graph).
 * Cost: O(n^2). Since: 1.0.
 */
VARDELO_API void graph_bfs_edges_classification(graph_t graph);

/* ----- connectivity ----- */

/**
 * Appends every identifier to `sort` in a topological order (repeated passes placing vertices
 * whose predecessors are placed).
 *
 * The marks are reset first, and again on success. Without a complete order (a cycle) the result
 * is -1 with no code stored and `sort` holding the partial order.
 *
 * @param graph  the graph
 * @param sort   an empty list; receives the identifiers
 * @return 0 with a complete order, -1 otherwise
 *
 * Errors: NULL_POINTER (null graph, null `sort`, or a list node cannot be allocated: `sort` is
 * then unchanged).
 * Cost: O(n^3) worst (a pass per placed vertex). Since: 1.0.
 */
VARDELO_API int8_t graph_topological_sort(graph_t graph, linked_list_t sort);
/**
 * Appends one new list of identifiers (increasing) per depth-first tree, in the order of their
 * roots; for an undirected graph each is a connected component.
 *
 * With `check` set, a graph that is not symmetric (graph_is_undirected) gets nothing appended
 * and no code. The marks are not reset first and stay as the walks left them.
 *
 * @param graph                 the graph
 * @param connected_components  receives the component lists (the caller releases them)
 * @param check                 non-zero to require a symmetric graph
 *
 * Errors: NULL_POINTER (null graph, null list, or an allocation failed: the caller's list is then
 * unchanged).
 * Cost: O(n^2). Since: 1.0.
 */
VARDELO_API void graph_connected_components(graph_t graph, linked_list_t connected_components,
                                            int8_t check);
/**
 * Appends one new list of identifiers (increasing) per strongly connected component (two
 * depth-first passes, the second on the transposed graph, which is transposed back).
 *
 * The marks are not reset before the first pass and stay as the second pass left them.
 *
 * @param graph                          the graph
 * @param strongly_connected_components  receives the component lists (the caller releases them)
 *
 * Errors: NULL_POINTER (null graph, null list, or an allocation failed).
 * Cost: O(n^2). Since: 1.0.
 */
VARDELO_API void graph_strongly_connected_components(graph_t graph,
                                                     linked_list_t strongly_connected_components);
/**
 * Two-colours the graph by breadth-first level parity.
 *
 * The marks are not reset first. On a conflicting edge the sets are not touched.
 *
 * @param graph       the graph
 * @param first_set   receives the identifiers of even level
 * @param second_set  receives the identifiers of odd level
 * @return 0 with the sets filled, 1 on a conflicting edge, -1 when refused
 *
 * Errors: NULL_POINTER (null graph, null `first_set`, null `second_set`).
 * Cost: O(n^2). Since: 1.0.
 */
VARDELO_API int32_t graph_bipartite(graph_t graph, linked_list_t first_set,
                                    linked_list_t second_set);
/**
 * A double breadth-first sweep (from vertex 0, then from the farthest vertex found); exact for
 * trees, an estimate otherwise.
 *
 * Ties keep the lowest identifier; an output is written only when a positive distance is found.
 * The marks are reset before each sweep and at the end; the clock keeps counting.
 *
 * @param graph        the graph
 * @param first_node   receives one end
 * @param second_node  receives the other end
 * @return the diameter found in edges, or 4294967295 (all bits set) when refused
 *
 * Errors: NULL_POINTER (null graph, null `first_node`, null `second_node`).
 * Cost: O(n^2). Since: 1.0.
 */
VARDELO_API uint32_t graph_diameter(graph_t graph, uint32_t *first_node, uint32_t *second_node);

/* ----- shortest paths ----- */

/**
 * Single-source shortest paths for non-negative edge costs, with a heap of identifiers (ties to
 * the smaller identifier).
 *
 * @param graph      the graph
 * @param source     below the graph's maximum size (not checked against the table length)
 * @param distances  n entries, each a pointer to a caller-owned double, written; unreached
 *                   targets get DBL_MAX
 * @param parents    n entries, written with parent identifiers (4294967295 for none)
 *
 * Errors: NULL_POINTER (null graph, null `distances`, null `parents`, an allocation failed);
 * INVALID_INPUT (`source` at or above the maximum size; since 1.1 also one vector passed as
 * both `distances` and `parents`).
 * Cost: O(n^2 log n) with the matrix. Since: 1.0.
 */
VARDELO_API void graph_dijkstra(graph_t graph, uint32_t source, vector_t distances,
                                vector_t parents);
/**
 * Single-source shortest paths for any edge costs, with negative-cycle detection.
 *
 * @param graph      the graph
 * @param source     the source identifier
 * @param distances  n entries, each a pointer to a caller-owned double, written
 * @param parents    n entries, written with parent identifiers (4294967295 for none)
 * @return 0, or -1 when a negative cycle is reachable or refused
 *
 * Errors: NULL_POINTER (null graph, null `distances`, null `parents`); INVALID_INPUT (since 1.1:
 * one vector passed as both `distances` and `parents`).
 * Cost: O(n^3) with the matrix. Since: 1.0.
 */
VARDELO_API int32_t graph_bellman_ford(graph_t graph, uint32_t source, vector_t distances,
                                       vector_t parents);
/**
 * All-pairs shortest paths; no negative-cycle detection.
 *
 * @param graph      the graph
 * @param distances  n x n cells, each a pointer to a caller-owned double, written
 * @param parents    n x n cells, written with parent identifiers (4294967295 for none)
 *
 * Errors: NULL_POINTER (null graph, null `distances`, null `parents`); INVALID_INPUT (since 1.1:
 * one matrix passed as both `distances` and `parents`).
 * Cost: O(n^3). Since: 1.0.
 */
VARDELO_API void graph_floyd_warshall(graph_t graph, matrix_t distances, matrix_t parents);
/**
 * All-pairs shortest paths by reweighting (Bellman-Ford from an appended auxiliary vertex, then
 * Dijkstra from every vertex).
 *
 * The graph is changed while it runs (one extra vertex, n extra edges, rewritten costs) and put
 * back before it returns; the auxiliary vertex's row and column of the caller's matrices are not
 * touched.
 *
 * @param graph      the graph; needs room for one more vertex
 * @param distances  square, n x n cells of pointers to caller-owned doubles, written
 * @param parents    square, n x n cells, written with parent identifiers
 * @return 0, or -1 on a negative cycle or when refused
 *
 * Errors: NULL_POINTER (null graph, null `distances`, null `parents`); INVALID_INPUT (a matrix
 * that is not square; a negative cycle); FULL (no room for the auxiliary vertex).
 * Cost: O(n^3 log n) with the matrix. Since: 1.0.
 */
VARDELO_API int32_t graph_johnson(graph_t graph, matrix_t distances, matrix_t parents);

/* ----- spanning trees and flows ----- */

/**
 * Prim's minimum spanning tree from a start vertex, for graphs stored symmetrically.
 *
 * @param graph                    the graph
 * @param start_vertex_identifier  below the table length
 * @param minimum_spanning_tree    receives n new pairs (vertex, parent) in identifier order, the
 *                                 parent 4294967295 for the start and for unreached vertices; the
 *                                 pairs are the caller's
 * @return the total weight, or -1.0 when refused
 *
 * Errors: NULL_POINTER (null graph, an allocation failed); INVALID_INPUT (null list, start at or
 * beyond the table length).
 * Cost: O(n^2 log n) with the matrix. Since: 1.0.
 */
VARDELO_API double graph_prim(graph_t graph, uint32_t start_vertex_identifier,
                              linked_list_t minimum_spanning_tree);
/**
 * Kruskal's minimum spanning tree, for graphs stored symmetrically: each undirected edge (i, j),
 * i < j, of finite cost is read once and the edges are sorted with linked_list_sort (stable).
 *
 * @param graph                    the graph
 * @param start_vertex_identifier  the vertex whose tree's vertex list is handed back
 * @param minimum_spanning_tree    receives a new list of the identifiers joined into that tree
 *                                 (the caller's)
 * @return the total weight, or -1.0 when refused
 *
 * Errors: NULL_POINTER (null graph, null `minimum_spanning_tree`, an allocation failed);
 * INVALID_INPUT (start at or beyond the table length).
 * Cost: O(n^2 + m^2) (the candidate sort is quadratic in the m edges). Since: 1.0.
 */
VARDELO_API double graph_kruskal(graph_t graph, uint32_t start_vertex_identifier,
                                 linked_list_t *minimum_spanning_tree);
/**
 * Maximum flow by Ford-Fulkerson with depth-first augmenting paths; edge costs are capacities.
 *
 * Cell (u, v) of `max_flow` receives the net flow from u to v; the table stays antisymmetric.
 * The trace line prints the graph handle as an unsigned number ("graph %u").
 *
 * @param graph        the graph
 * @param source       below the table length
 * @param destination  below the table length
 * @param max_flow     square, at least n x n cells of pointers to caller-owned doubles
 * @return the total flow, or 0.0 when refused
 *
 * Errors: NULL_POINTER (null graph, null `max_flow`, an allocation failed); INVALID_INPUT
 * (`source` or `destination` beyond the table, `max_flow` not square).
 * Cost: O(n^2) per augmenting path, times the flow value for integer capacities. Since: 1.0.
 */
VARDELO_API double graph_ford_fulkerson(graph_t graph, uint32_t source, uint32_t destination,
                                        matrix_t max_flow);
/**
 * Maximum flow by Edmonds-Karp (breadth-first augmenting paths); edge costs are capacities.
 *
 * Cell (u, v) of `max_flow` receives the net flow from u to v; the table stays antisymmetric.
 * The trace line is graph_ford_fulkerson's, word for word.
 *
 * @param graph        the graph
 * @param source       below the table length
 * @param destination  below the table length
 * @param max_flow     square, at least n x n cells of pointers to caller-owned doubles
 * @return the total flow, or 0.0 when refused
 *
 * Errors: NULL_POINTER (null graph, null `max_flow`, an allocation failed); INVALID_INPUT
 * (`source` or `destination` beyond the table, `max_flow` not square).
 * Cost: O(n^2) per path, O(n m) paths: O(n^3 m). Since: 1.0.
 */
VARDELO_API double graph_edmonds_karp(graph_t graph, uint32_t source, uint32_t destination,
                                      matrix_t max_flow);
/**
 * Visitor of graph_max_flow: one edge that carries flow, its flow (above 0, at most its cost)
 * and the caller's context. Since: 1.2.
 */
typedef void (*vardelo_flow_visit_fn)(edge_t edge, double flow, void *context);
/**
 * Maximum flow from `source` to `sink` by push-relabel (highest label first, global
 * relabelling, the gap rule) over a residual network of its own: edge costs are capacities.
 *
 * The store is read once through its table (one walk of `iterate_edges`, or vertex by vertex
 * through `first_edge` / `next_edge` for a store whose walk does not group edges by source) and
 * never written; no n x n table is needed. Every stored edge is an arc of its own, so two edges u -> v of a store that keeps
 * parallel edges add up, and u -> v and v -> u are separate arcs that may both carry flow.
 * Self-loops carry none. Holes are vertices without arcs. With `visit`, the flow is completed
 * (excess that cannot reach the sink goes back to the source) and `visit(edge, flow, context)`
 * is called once for every edge with positive flow, in the store's order; the flows then
 * satisfy capacity and conservation at every vertex but the two terminals, and the source's
 * net outflow is the value. Exact for integer capacities whose sums stay below 2^53; other
 * capacities are added in floating point.
 *
 * @param graph    the graph
 * @param source   a present vertex
 * @param sink     a present vertex other than `source`
 * @param visit    called for each edge carrying flow, or null for the value alone
 * @param context  handed to `visit` untouched
 * @return the flow's value, or -1.0 when refused
 *
 * Errors: NULL_POINTER (null graph); INVALID_INPUT (`source` or `sink` beyond the table or a
 * hole, `source` equal to `sink`, a cost that is negative, NaN or infinite, source capacities
 * whose sum is infinite); MEMORY_ALLOCATION (the network's arrays cannot be had). vardelo_errno
 * is left as it was on success.
 * Cost: O(n^2 sqrt(m)) pushes and relabels at worst, much less in practice; O(n + m) memory
 * (28 bytes per edge, 36 with `visit`, 48 per vertex slot). Since: 1.2.
 */
VARDELO_API double graph_max_flow(graph_t graph, uint32_t source, uint32_t sink,
                                  vardelo_flow_visit_fn visit, void *context);

/* ----- cut vertices, bridges and cycles ----- */

/**
 * Appends the identifier of every cut vertex, in increasing order, for graphs stored
 * symmetrically.
 *
 * The search keeps its state in arrays of its own, not in the vertex marks.
 *
 * @param graph                the graph
 * @param articulation_points  receives the identifiers
 *
 * Errors: NULL_POINTER (null graph, null list, an allocation failed: the list is then unchanged).
 * Cost: O(n^2). Since: 1.0.
 */
VARDELO_API void graph_articulation_points(graph_t graph, linked_list_t articulation_points);
/**
 * The depth-first step of the cut-vertex search from `u`, over the caller's arrays (exported for
 * callers that build their own search).
 *
 * @param graph       the graph
 * @param u           the vertex to visit
 * @param color       n colours (WHITE, GRAY, BLACK), read and written
 * @param start       n discovery times, written (the graph clock advances)
 * @param low         n low-link values, written
 * @param parent      n parent identifiers, written
 * @param cut_vertex  n flags, set to 1 for the cut vertices found
 * @return the number of depth-first children of `u`
 *
 * Cost: O(n^2) for the whole search. Since: 1.0.
 */
VARDELO_API uint32_t _articulation_points_travel(graph_t graph, uint32_t u, uint8_t *color,
                                                 uint32_t *start, uint32_t *low, uint32_t *parent,
                                                 uint8_t *cut_vertex);
/**
 * Appends one new list of identifiers per biconnected component, for graphs stored
 * symmetrically.
 *
 * @param graph               the graph
 * @param biconex_components  receives the component lists (the caller releases them)
 *
 * Errors: NULL_POINTER (null graph, null list, an allocation failed).
 * Cost: O(n^3) worst. Since: 1.0.
 */
VARDELO_API void graph_biconex_components(graph_t graph, linked_list_t biconex_components);
/**
 * Appends one new list of identifiers per cycle closed by a back edge of a depth-first forest,
 * from the ancestor down to the vertex that closes it.
 *
 * @param graph   the graph
 * @param cycles  receives the cycle lists (the caller releases them)
 *
 * Errors: NULL_POINTER (null graph, null list, an allocation failed).
 * Cost: O(n^2) plus the length of the cycles found. Since: 1.0.
 */
VARDELO_API void graph_cycles(graph_t graph, linked_list_t cycles);
/**
 * Appends one new pair (i, j), i < j, per bridge (an edge on no cycle), for graphs stored
 * symmetrically.
 *
 * @param graph    the graph
 * @param bridges  receives the pairs (the caller's; release with pair_delete)
 *
 * Errors: NULL_POINTER (null graph, null list, an allocation failed).
 * Cost: O(n^2) plus the cycles' lengths. Since: 1.0.
 */
VARDELO_API void graph_bridges(graph_t graph, linked_list_t bridges);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_GRAPH_ALGORITHMS_H */
