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
 * Since 1.2 every algorithm that writes into caller vectors or matrices refuses, with
 * INVALID_INPUT and before writing anything, a container with fewer entries (rows, columns) than
 * the vertex table has slots or a distance or flow entry of the table that holds no double, and
 * every algorithm from a source or start vertex refuses one that is not a present vertex (past
 * the table, or a hole) the same way.
 * Removed vertices (holes in the table) are skipped. The walks leave their results on the vertex
 * marks and never reset them first; a second walk over the same graph does nothing until
 * graph_reset_vertices. No algorithm recurses per vertex. Every algorithm writes a trace line
 * naming itself first ("[graph dijkstra] graph %p, ...") and reaches the edge store through its
 * traced operations when a log is attached. Costs: n is the table's length and m the number of
 * stored edges. Each function's Cost line gives the adjacency matrix, whose neighbour
 * enumeration is O(n) per vertex; the adjacency lists enumerate a vertex's neighbours in
 * O(out-degree), so there each O(n^2) of enumeration becomes O(n + m) (the table of both stores,
 * algorithm by algorithm, is in "Graphs and their stores"). The marks live on the graph's own
 * vertices and the graph clock is per thread: threads may run algorithms on graphs of their own
 * at the same time, while one graph takes one algorithm call at a time. Reports name
 * `src/graph`.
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
 * @param start_vertex_identifier  a present vertex, or 4294967295 for every vertex
 *
 * Errors: NULL_POINTER (null graph); INVALID_INPUT (another start: past the table or, since 1.2,
 * a hole; the clock is already reset).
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
 * @param start_vertex_identifier  a present vertex, or 4294967295 for every vertex
 *
 * Errors: NULL_POINTER (null graph, or the queue cannot be allocated); INVALID_INPUT (another
 * start: past the table or, since 1.2, a hole; the clock is already reset).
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
 * Numbers the depth-first trees of graph_connected_components (with `check` 0) in place of
 * listing them: `labels[v]` is the number of the list `v` would be in (0 for the first list,
 * 1 for the next, ...). The walk, the vertex marks and the clock it leaves, the codes and the
 * trace lines are those of graph_connected_components; the trace lines its lists' own calls
 * write are absent, since no list is made. No symmetry check is made: call graph_is_undirected
 * first to require one.
 *
 * @param graph   the graph
 * @param labels  receives a tree number per slot: 4294967295 for a hole, a vertex in no tree
 *                and every entry from the table length on; untouched when the call fails
 * @param length  the number of entries of `labels`, at least the table length
 * @return the number of trees, or -1 when refused or an allocation failed
 *
 * Errors: NULL_POINTER (null graph, null `labels`); INVALID_INPUT (`length` below the table
 * length); MEMORY_ALLOCATION (scratch storage cannot be had).
 * Cost: as graph_connected_components, without its n list nodes; O(length) writes.
 * Since: 1.2.
 */
VARDELO_API int64_t graph_connected_component_labels(graph_t graph, uint32_t *labels,
                                                     size_t length);
/**
 * Numbers the strongly connected components in the order graph_strongly_connected_components
 * lists them: `labels[v]` is the number of `v`'s component (0 for the first list, 1 for the
 * next, ...). The two passes, the transpositions, the vertex marks and the clock they leave,
 * the draws of _rand made by the sort by finishing time, the codes and the trace lines are
 * those of graph_strongly_connected_components; the trace lines its lists' own calls write are
 * absent, since no list is made.
 *
 * @param graph   the graph
 * @param labels  receives a component number per slot: 4294967295 for a hole and every entry
 *                from the table length on; untouched when the call fails
 * @param length  the number of entries of `labels`, at least the table length
 * @return the number of components, or -1 when refused or an allocation failed
 *
 * Errors: NULL_POINTER (null graph, null `labels`); INVALID_INPUT (`length` below the table
 * length); MEMORY_ALLOCATION (scratch storage cannot be had).
 * Cost: as graph_strongly_connected_components, without its n list nodes; O(length) writes.
 * Since: 1.2.
 */
VARDELO_API int64_t graph_strongly_connected_component_labels(graph_t graph, uint32_t *labels,
                                                              size_t length);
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

/* ----- shortest paths -----
 *
 * An unreached vertex (distance still DBL_MAX) is never a relaxation's source, whatever the
 * cost of its edges: it keeps DBL_MAX and parent 4294967295 (since 1.2; before, DBL_MAX plus a
 * cost of -1e300 could give its targets a finite distance).
 */

/**
 * Single-source shortest paths for non-negative edge costs, with a heap of identifiers (ties to
 * the smaller identifier).
 *
 * A negative cost is refused (since 1.2): when the search relaxes an edge of negative cost
 * between two different vertices (leaving a vertex it reaches; self-loops are never used), it
 * ends as it would otherwise, with the same trace lines, then reports INVALID_INPUT from
 * `src/graph` and writes nothing. Before, such a cost could lower a vertex already taken from
 * the heap, which the heap refused (a report naming `src/heap`) while the distances stayed
 * written. Use graph_bellman_ford for negative costs.
 *
 * @param graph      the graph
 * @param source     a present vertex
 * @param distances  at least n entries, each a pointer to a caller-owned double, written;
 *                   unreached targets get DBL_MAX
 * @param parents    at least n entries, written with parent identifiers (4294967295 for none)
 *
 * Errors: NULL_POINTER (null graph, null `distances`, null `parents`, an allocation failed);
 * INVALID_INPUT (`source` no present vertex (before 1.2, only at or above the maximum size was
 * refused); since 1.1 one vector passed as both `distances` and `parents`; since 1.2 a vector
 * shorter than the table, a distance entry without a double, a negative cost).
 * Cost: O(n^2 log n) with the matrix. Since: 1.0.
 */
VARDELO_API void graph_dijkstra(graph_t graph, uint32_t source, vector_t distances,
                                vector_t parents);
/**
 * Single-source shortest paths for any edge costs, with negative-cycle detection.
 *
 * @param graph      the graph
 * @param source     a present vertex (since 1.2; an empty table is refused too)
 * @param distances  at least n entries, each a pointer to a caller-owned double, written
 * @param parents    at least n entries, written with parent identifiers (4294967295 for none)
 * @return 0, or -1 when a negative cycle is reachable or refused
 *
 * Errors: NULL_POINTER (null graph, null `distances`, null `parents`); INVALID_INPUT (since 1.1:
 * one vector passed as both `distances` and `parents`; since 1.2: `source` no present vertex, a
 * vector shorter than the table, a distance entry without a double).
 * Cost: O(n^3) with the matrix. Since: 1.0.
 */
VARDELO_API int32_t graph_bellman_ford(graph_t graph, uint32_t source, vector_t distances,
                                       vector_t parents);
/**
 * All-pairs shortest paths; no negative-cycle detection.
 *
 * @param graph      the graph
 * @param distances  at least n x n cells, each a pointer to a caller-owned double, written
 * @param parents    at least n x n cells, written with parent identifiers (4294967295 for none)
 *
 * Errors: NULL_POINTER (null graph, null `distances`, null `parents`); INVALID_INPUT (since 1.1:
 * one matrix passed as both `distances` and `parents`; since 1.2: a matrix with fewer rows or
 * columns than the table has slots, a distance cell of the table without a double).
 * Cost: O(n^3). Since: 1.0.
 */
VARDELO_API void graph_floyd_warshall(graph_t graph, matrix_t distances, matrix_t parents);
/**
 * All-pairs shortest paths by reweighting (Bellman-Ford from an appended auxiliary vertex, then
 * Dijkstra from every vertex).
 *
 * The graph is changed while it runs (one extra vertex, n extra edges, rewritten costs) and put
 * back before it returns; the auxiliary vertex's row and column of the caller's matrices are not
 * touched. When the table had no hole, the auxiliary vertex's slot stays behind as a hole at its
 * end: the table is one slot longer afterwards, and so are the containers later calls need.
 *
 * @param graph      the graph; needs room for one more vertex
 * @param distances  square, at least n x n cells of pointers to caller-owned doubles, written
 * @param parents    square, at least n x n cells, written with parent identifiers
 * @return 0, or -1 on a negative cycle or when refused
 *
 * Errors: NULL_POINTER (null graph, null `distances`, null `parents`); INVALID_INPUT (a matrix
 * that is not square; since 1.2 one smaller than the table or a distance cell of the table
 * without a double; a negative cycle); FULL (no room for the auxiliary vertex).
 * Cost: O(n^3 log n) with the matrix. Since: 1.0.
 */
VARDELO_API int32_t graph_johnson(graph_t graph, matrix_t distances, matrix_t parents);

/* ----- spanning trees and flows ----- */

/**
 * Prim's minimum spanning tree from a start vertex, for graphs stored symmetrically.
 *
 * On a disconnected graph the pairs describe a spanning forest. The start vertex is taken first;
 * each vertex that is next taken while no tree reaches it (its key still infinity, ties to the
 * lowest identifier) starts a tree of its own: it has parent 4294967295 and adds infinity
 * (DBL_MAX) to the total, and the vertices its tree reaches have their parents in that tree.
 * With edges 0-1 and 2-3 and start 0, vertex 2 has parent none and vertex 3 parent 2.
 *
 * @param graph                    the graph
 * @param start_vertex_identifier  a present vertex
 * @param minimum_spanning_tree    receives one new pair (vertex, parent) per present vertex in
 *                                 identifier order, the parent 4294967295 for the start and for
 *                                 each vertex that starts a tree of its own; the pairs are the
 *                                 caller's
 * @return the total weight (at least DBL_MAX when the graph is disconnected), or -1.0 when
 *         refused
 *
 * Errors: NULL_POINTER (null graph, an allocation failed); INVALID_INPUT (null list, start at or
 * beyond the table length or, since 1.2, a hole).
 * Cost: O(n^2 log n) with the matrix. Since: 1.0.
 */
VARDELO_API double graph_prim(graph_t graph, uint32_t start_vertex_identifier,
                              linked_list_t minimum_spanning_tree);
/**
 * Prim's spanning forest as graph_prim builds it, handed back as a parent per slot in place of
 * a list of pairs: `parent[v]` is the parent graph_prim pairs with `v`. The search, its total,
 * the codes and the trace lines are those of graph_prim; the trace lines its pairs' and list's
 * own calls write are absent, since none is made.
 *
 * @param graph                    the graph
 * @param start_vertex_identifier  a present vertex
 * @param parent                   receives a parent per slot: 4294967295 for the start, each
 *                                 vertex that starts a tree of its own, a hole and every entry
 *                                 from the table length on; untouched when the call fails
 * @param length                   the number of entries of `parent`, at least the table length
 * @return the total weight (at least DBL_MAX when the graph is disconnected), or -1.0 when
 *         refused or an allocation failed, as graph_prim
 *
 * Errors: NULL_POINTER (null graph, null `parent`); INVALID_INPUT (`length` below the table
 * length, start at or beyond the table length or a hole); MEMORY_ALLOCATION (the frontier
 * cannot be had).
 * Cost: as graph_prim, without its 2n allocations; O(length) writes. Since: 1.2.
 */
VARDELO_API double graph_prim_parents(graph_t graph, uint32_t start_vertex_identifier,
                                      uint32_t *parent, size_t length);
/**
 * Kruskal's minimum spanning tree, for graphs stored symmetrically: each undirected edge (i, j),
 * i < j, of finite cost is read once and the edges are sorted with linked_list_sort (stable).
 *
 * On a disconnected graph the edges taken form a minimum spanning forest, one tree per
 * component. The list handed back is the start vertex's tree (since 1.2; before, the tree that
 * ended in the highest slot, whichever the start), in the order of its joins: each edge taken
 * puts the vertices of its lower end's tree after those of its higher end's tree. The total is
 * the weight of the whole forest. For a connected graph both are the spanning tree's.
 *
 * @param graph                    the graph
 * @param start_vertex_identifier  a present vertex, whose tree's vertex list is handed back
 * @param minimum_spanning_tree    receives a new list of the identifiers of that tree (the
 *                                 caller's)
 * @return the total weight of the forest, or -1.0 when refused
 *
 * Errors: NULL_POINTER (null graph, null `minimum_spanning_tree`, an allocation failed);
 * INVALID_INPUT (start at or beyond the table length or, since 1.2, a hole).
 * Cost: O(n^2 + m log m) with the matrix (the candidates are merge-sorted by cost). Since: 1.0.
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
 * @param source       a present vertex
 * @param destination  a present vertex
 * @param max_flow     square, at least n x n cells of pointers to caller-owned doubles
 * @return the total flow, or 0.0 when refused
 *
 * Errors: NULL_POINTER (null graph, null `max_flow`, an allocation failed); INVALID_INPUT
 * (`source` or `destination` beyond the table or, since 1.2, a hole; `max_flow` not square or,
 * since 1.2, smaller than the table or with a cell of the table without a double).
 * Cost: O(n^2) per augmenting path, times the flow value for integer capacities. Since: 1.0.
 */
VARDELO_API double graph_ford_fulkerson(graph_t graph, uint32_t source, uint32_t destination,
                                        matrix_t max_flow);
/**
 * Maximum flow by Edmonds-Karp (breadth-first augmenting paths); edge costs are capacities.
 *
 * Cell (u, v) of `max_flow` receives the net flow from u to v; the table stays antisymmetric.
 * The search runs over the residual network: from each vertex u it follows first u's
 * neighbours in the store's order, then (since 1.2) the pairs back to the vertices u has
 * received flow from and has no edge to, in increasing identifier order, whose residual
 * capacity is the flow pushed the other way; so the result is the maximum flow on every
 * directed graph, as graph_ford_fulkerson's is.
 * The trace line is graph_ford_fulkerson's, word for word.
 *
 * @param graph        the graph
 * @param source       a present vertex
 * @param destination  a present vertex
 * @param max_flow     square, at least n x n cells of pointers to caller-owned doubles
 * @return the total flow, or 0.0 when refused
 *
 * Errors: NULL_POINTER (null graph, null `max_flow`, an allocation failed); INVALID_INPUT
 * (`source` or `destination` beyond the table or, since 1.2, a hole; `max_flow` not square or,
 * since 1.2, smaller than the table or with a cell of the table without a double);
 * MEMORY_ALLOCATION (no
 * room to record a pair that can carry flow back: the flow table is then all 0 and the result
 * 0.0).
 * Cost: O(n^2 + m) per path, O(n m) paths: O(n^3 m); O(n + m) extra memory. Since: 1.0.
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
 * The store is read once and never written; no n x n table is needed. The library's list
 * store is read in memory (the edges its table would give, in the same order); any other
 * store, and the list store while a log is attached, through its table: one walk of
 * `iterate_edges`, each edge leaving the vertex its record names first, or, where that walk
 * does not come grouped by source, vertex by vertex through `first_edge` / `next_edge`, each
 * edge leaving the vertex it is stored under. Every stored edge is an arc of its own, so two edges u -> v of a store that keeps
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
