/** vardelo graph files: readers and writers of edge lists, DIMACS shortest-path and maximum-flow
 * files, Matrix Market coordinate files, and an undirected Graphviz DOT output.
 *
 * A reader makes a new graph on the edge store the caller names and hands it over whole, or
 * gives null with nothing left behind. Streams are FILE * handles passed as `void *`, as
 * graph_write_dot takes them; they are read or written from where they stand and never closed.
 * @file
 */
#ifndef VARDELO_GRAPH_IO_H
#define VARDELO_GRAPH_IO_H

#include "common.h"
#include "graph.h"

/**
 * @defgroup vardelo_graph_io Graph files
 * Readers and writers of the graph files other tools exchange (@ref vardelo_graph).
 *
 * Readers read their stream front to back once, in blocks, and keep nothing of the file: an
 * edge list, whose vertex count is known only at its end, is gathered into compact blocks of 16
 * bytes per line, ordered by source (32 bytes per line and 4 per vertex while they are
 * reordered) and released as the edges go into the graph; the DIMACS and Matrix Market readers
 * make the graph from their header line and add each edge as they read it. Every
 * vertex from identifier 0 to the highest one the file names is present in the graph read
 * (labels and keys null); each edge gets the cost the file gives it, null label and key. A
 * pair named twice keeps the last cost read, as graph_add_edge does. Numbers are read in the C
 * locale's notation whatever the process's locale is. A malformed file gives null with
 * INVALID_INPUT and, in vardelo_last_error, a message naming the reader, the line, the column
 * (both from 1) and what was expected ("graph_read_edge_list: line 3, column 5: expected a
 * vertex identifier (0 to 2147483646)"); an attached log receives the same words as a line
 * "[graph read] line 3, ..." after the report line. Writers number vertices by their identifiers and write each stored edge once,
 * in the store's order; they return 0, or -1 when refused or when the stream failed.
 * With a log attached, every function first writes a trace line naming itself and its
 * arguments ("[graph read edge list] stream %p, store %p, flags %d"). Reports name
 * `src/graph_io`.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * Reader flag: store every edge read both ways, (u, v) and (v, u) with the same cost, as the
 * undirected algorithms (Prim, Kruskal, cut vertices) expect. Since: 1.2.
 */
#define VARDELO_GRAPH_UNDIRECTED 1

/**
 * Reads an edge list: one edge per line, "u v" or "u v weight", the fields separated by spaces,
 * tabs or one comma, as SNAP publishes graphs and NetworkX's write_weighted_edgelist writes them.
 *
 * Identifiers are the vertex identifiers themselves (0 to 2147483646); the graph has room for
 * exactly the highest one plus 1. Blank lines and lines whose first field starts with `#` or
 * `%` are skipped, so are line ends of CR LF and a last line without one. A missing weight is
 * 1.0; a weight is a finite decimal number ("2", "-0.5", "1e-3").
 *
 * @param stream  a FILE * open for reading; read to its end, not closed
 * @param store   the edge store of the new graph, as graph_new takes it
 * @param flags   0 or VARDELO_GRAPH_UNDIRECTED
 * @return the new graph (the caller's; release with graph_delete), or null
 *
 * Errors: NULL_POINTER (null stream or store); INVALID_INPUT (unknown flags, a malformed line,
 * an identifier beyond 2147483646, a weight that is not a finite number, a stream in error);
 * MEMORY_ALLOCATION (storage could not be had: whatever was made is released).
 * Cost: O(bytes + vertices + edges) plus the store's cost per edge added, the edges added in
 * order of source (of smaller end with VARDELO_GRAPH_UNDIRECTED); at most 32 bytes per line and
 * 4 per vertex beyond the graph itself. Since: 1.2.
 */
VARDELO_API graph_t graph_read_edge_list(void *stream, graph_implementation_t store, int32_t flags);
/**
 * Writes every stored edge as a line "u v cost" (identifiers, then the cost with the digits
 * that read it back exactly), the edge list graph_read_edge_list and NetworkX's
 * read_weighted_edgelist read. Vertices without edges, and holes, leave no trace.
 *
 * @param graph   the graph
 * @param stream  a FILE * open for writing; not closed or flushed
 * @return 0, or -1 when refused or when the stream is in error afterwards
 *
 * Errors: NULL_POINTER (null graph or stream); INVALID_INPUT (the stream failed).
 * Cost: the store's edge enumeration. Since: 1.2.
 */
VARDELO_API int32_t graph_write_edge_list(graph_t graph, void *stream);

/**
 * Reads a DIMACS shortest-path (".gr": "p sp n m" then m lines "a u v w") or maximum-flow
 * (".max": "p max n m", "n s s", "n t t", then m lines "a u v c") file; "c" lines are comments.
 *
 * DIMACS numbers vertices from 1: vertex k of the file is identifier k - 1 of the graph, which
 * has exactly n vertices. The file must hold exactly m arc lines, after the problem line, with
 * both ends from 1 to n and a finite cost; a maximum-flow file names its source and sink once
 * each, and they differ.
 *
 * @param stream  a FILE * open for reading; read to its end, not closed
 * @param store   the edge store of the new graph, as graph_new takes it
 * @param flags   0 or VARDELO_GRAPH_UNDIRECTED
 * @param source  receives the source's identifier, or 4294967295 (all bits set) for a
 *                shortest-path file; may be null
 * @param sink    receives the sink's identifier likewise; may be null
 * @return the new graph (the caller's), or null (`*source` and `*sink` then untouched)
 *
 * Errors: NULL_POINTER (null stream or store); INVALID_INPUT (unknown flags, a malformed or
 * missing line, an identifier outside 1 to n, more or fewer arcs than m, n above 2147483647, a
 * stream in error); MEMORY_ALLOCATION (storage could not be had: what was made is released).
 * Cost: O(bytes) plus the store's graph_new and cost per edge added. Since: 1.2.
 */
VARDELO_API graph_t graph_read_dimacs(void *stream, graph_implementation_t store, int32_t flags,
                                      uint32_t *source, uint32_t *sink);
/**
 * Writes the graph as a DIMACS file: a shortest-path file ("p sp n m", "a u v w") when `source`
 * and `sink` are both 4294967295, else a maximum-flow file ("p max n m", "n s s", "n t t",
 * "a u v c"). Vertex identifiers are written plus 1; n is the table's length (holes included).
 *
 * @param graph   the graph
 * @param stream  a FILE * open for writing; not closed or flushed
 * @param source  the source's identifier, or 4294967295 for a shortest-path file
 * @param sink    the sink's identifier, or 4294967295 for a shortest-path file
 * @return 0, or -1 when refused or when the stream is in error afterwards
 *
 * Errors: NULL_POINTER (null graph or stream); INVALID_INPUT (only one of `source` and `sink`
 * given, either beyond the table, both the same, or the stream failed).
 * Cost: two passes of the store's edge enumeration (the header counts the edges). Since: 1.2.
 */
VARDELO_API int32_t graph_write_dimacs(graph_t graph, void *stream, uint32_t source, uint32_t sink);

/**
 * Reads a Matrix Market coordinate file: "%%MatrixMarket matrix coordinate <field>
 * <symmetry>" with field `pattern`, `integer` or `real` and symmetry `general` or `symmetric`,
 * `%` comment lines, the size line "rows columns entries", then one line "i j" (pattern) or
 * "i j value" per entry.
 *
 * Matrix Market numbers rows and columns from 1: entry (i, j, value) becomes the edge from
 * identifier i - 1 to identifier j - 1 with cost `value` (1.0 for a pattern). The graph has
 * max(rows, columns) vertices. A symmetric file stores each entry off the diagonal both ways.
 * The file must hold exactly `entries` entry lines.
 *
 * @param stream  a FILE * open for reading; read to its end, not closed
 * @param store   the edge store of the new graph, as graph_new takes it
 * @param flags   0 or VARDELO_GRAPH_UNDIRECTED
 * @return the new graph (the caller's), or null
 *
 * Errors: NULL_POINTER (null stream or store); INVALID_INPUT (unknown flags, a banner other than
 * the forms above, a malformed line, an index outside the size line's range, an integer field
 * holding a fraction, more or fewer entries than announced, a stream in error);
 * MEMORY_ALLOCATION (storage could not be had: what was made is released).
 * Cost: O(bytes) plus the store's graph_new and cost per edge added. Since: 1.2.
 */
VARDELO_API graph_t graph_read_matrix_market(void *stream, graph_implementation_t store,
                                             int32_t flags);
/**
 * Writes the graph's adjacency matrix as a Matrix Market file "%%MatrixMarket matrix
 * coordinate real general": the size line "n n m" (n the table's length, holes included) and
 * one line "i j cost" per stored edge, identifiers plus 1.
 *
 * @param graph   the graph
 * @param stream  a FILE * open for writing; not closed or flushed
 * @return 0, or -1 when refused or when the stream is in error afterwards
 *
 * Errors: NULL_POINTER (null graph or stream); INVALID_INPUT (the stream failed).
 * Cost: two passes of the store's edge enumeration. Since: 1.2.
 */
VARDELO_API int32_t graph_write_matrix_market(graph_t graph, void *stream);

/**
 * Writes the graph to `stream` as a Graphviz DOT undirected graph ("graph G {", "v0 -- v1"):
 * nodes as graph_write_dot writes them, and each stored edge as one line, except that an edge
 * (j, i) with j > i whose partner (i, j) is stored is left out: a symmetric pair shows once,
 * with the label of (i, j). Writes no trace line of its own.
 *
 * @param graph        the graph
 * @param stream       a FILE * open for writing; not closed or flushed
 * @param vertex_label formats a vertex (its item is the vertex_t); null: graph_write_dot's label
 * @param edge_label   formats an edge (its item is the edge_t); null: graph_write_dot's label
 * @param context      handed to both formatters untouched
 * @return 0 when the whole graph was written, -1 when refused or when writing failed
 *
 * Errors: NULL_POINTER (null graph or stream); MEMORY_ALLOCATION (the block for a long label
 * cannot be had); INVALID_INPUT (the stream is in error afterwards).
 * Cost: O(vertex slots + the store's enumeration), and one get_edge per edge (j, i), j > i.
 * Since: 1.2.
 */
VARDELO_API int32_t graph_write_dot_undirected(graph_t graph, void *stream,
                                               vardelo_dot_label_fn vertex_label,
                                               vardelo_dot_label_fn edge_label, void *context);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_GRAPH_IO_H */
