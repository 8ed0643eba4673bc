// Graph helpers shared by the graph core and the graph algorithms (not exported).
#pragma once

#include "graph.h"

// Every present vertex back to WHITE, unvisited, no parent, times 0, without a trace line;
// costs are kept. The graph must not be null.
void _graph_reset_vertices(graph_t graph);
