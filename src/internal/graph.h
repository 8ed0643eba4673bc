// Graph helpers shared by the graph core and the graph algorithms (not exported).
#pragma once

#include "graph.h"

// Every present vertex back to WHITE, unvisited, no parent, times 0, without a trace line;
// costs are kept. The graph must not be null.
void _graph_reset_vertices(graph_t graph);

namespace vardelo::detail {

// The body of graph_write_dot and graph_write_dot_undirected (whose checks stand before it):
// the vertices, then the stored edges in the table's enumeration; undirected, as a `graph` whose
// edge (u, v) with u > v is left to its stored partner (v, u). 0, or -1 with the stream's
// failure code, reported in the name of `vd_public_name`.
int32_t write_graph_dot(graph_t graph, void *stream, vardelo_dot_label_fn vertex_label,
                        vardelo_dot_label_fn edge_label, void *context, bool undirected,
                        const char *vd_public_name);

}  // namespace vardelo::detail
