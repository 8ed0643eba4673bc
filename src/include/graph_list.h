/* vardelo adjacency lists: the library's edge store for sparse graphs.
 *
 * Each vertex keeps its outgoing edges sorted by far end and the sources of its incoming edges
 * sorted by identifier, in a few bytes per arc, so a graph of millions of vertices with a few
 * edges each fits where the adjacency matrix (at most 16383 vertices, size x size cells) cannot.
 * Neighbours are enumerated in increasing identifier order, exactly as the adjacency matrix
 * gives them: every graph algorithm gives the same results, marks, lists and return values on
 * both stores.
 *
 * The store is reached only through its table of operations; its record is private. */
#ifndef VARDELO_GRAPH_LIST_H
#define VARDELO_GRAPH_LIST_H

#include "common.h"
#include "graph.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Returns the table of the adjacency-list store, to pass to graph_new.
 *
 * Every one of the 21 slots is filled, the optional ones included. What the slots do, beyond
 * the contract every store honours:
 * - `new(size)` makes an empty store for identifiers 0 to size - 1 (null, with NULL_POINTER,
 *   for a size of 0 or less or when its record cannot be allocated); storage for a vertex's
 *   lists is made as edges reach it, never ahead for all `size` identifiers. `resize` only
 *   raises that limit; a smaller size changes nothing.
 * - `add_edge` stores the edge under (src, dest), replacing the pointer of an edge already
 *   there; when its lists cannot grow it stores nothing and leaves MEMORY_ALLOCATION
 * (graph_add_edge then destroys the new edge and reports).
 * - `first_*` / `next_*` enumerate the edges leaving a vertex in increasing far-end order. The
 *   cursor is held in the caller's context variable itself (no heap block): the context
 *   releases have nothing to free, and an enumeration stays valid while edges are added or
 *   removed, going on after the far end it returned last, as the matrix's does.
 * - `iterate_edges` visits the edges vertex by vertex, each vertex's in increasing far-end
 *   order (the matrix's row-by-row order); `delete_vertex_edges` passes a vertex's edges to
 *   the destructor in the matrix's order (for each neighbour i in increasing order, the edge
 *   (i, v) and then (v, i); a self-loop once).
 * - `transpose` reverses every edge (edge_switch_vertices on each that is no self-loop); it
 *   builds the reversed lists aside, so when storage fails it changes nothing and leaves
 *   MEMORY_ALLOCATION. `store` and `load` copy the lists (sharing the edge records) and fail
 *   the same way; `load` between stores of different sizes is refused with INVALID_INPUT.
 *
 * Trace lines, written on entry only with a log stream attached: "[graph list new] size %d",
 * "[graph list delete] graph %p" (after its null check), "[graph list resize] graph %p, new
 * size %d", "[graph list add edge] graph %p, source %u, destination %u, edge %p", "[graph list
 * remove edge] ...", "[graph list get edge] graph %p, source %u, destination %u", "[graph list
 * first vertex] graph %p, vertex %u, context %p" (and next vertex, first edge, next edge),
 * "[graph list iterate edges] graph %p, iterating function %p, context %p", "[graph list
 * transpose] graph %p", "[graph list vertex degree] graph %p, vertex %u". The other slots
 * write none.
 *
 * @return the one process-wide table (every call returns the same pointer); never null
 * Errors: none. The slots refuse as the matrix's do (module "src/graph_list"): a null store
 *   with NULL_POINTER (INVALID_INPUT for `first_*`), an identifier not below the size with
 *   INVALID_INPUT (NULL_POINTER for `next_*` and `delete_vertex_edges`, as the matrix).
 * Ownership: the store holds pointers to the graph's edges and never creates or destroys one,
 *   except through the destructor given to `delete_vertex_edges`.
 * Cost: get_edge, add_edge and remove_edge O(log d) to find the pair plus O(d) to keep the
 *   lists in order (d the degrees involved; adding a vertex's edges in increasing far-end
 *   order is O(1) amortised each); out-degree, dimension and each enumeration step O(1);
 *   iterate_edges, store and load O(V + E). The sources of in-edges are an index built from
 *   the out-edges, in O(V + E), at the first call that needs them (an in-degree or degree,
 *   delete_vertex_edges, transpose) and kept by every edit from then on; after that, in-degree
 *   and degree are O(1), transpose O(V + E) and delete_vertex_edges O(the vertex's degree plus
 *   the lists of its neighbours). When storage for the index fails, those calls search every
 *   out-list instead (O(V log d)), with the same results. Memory, beside the graph's own edge
 *   records: 16 bytes per vertex up to the highest identifier with an edge, 12 bytes per arc
 *   (16 once the index is built), and slack below 1.5x.
 * Since: 1.1.
 */
VARDELO_API graph_implementation_t graph_list_get_implementation(void);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_GRAPH_LIST_H */
