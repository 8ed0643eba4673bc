/* vardelo: every module's header. */
#ifndef VARDELO_H
#define VARDELO_H

#include "common.h"
#include "vector.h"
#include "stack.h"
#include "matrix.h"
#include "sparse_matrix.h"
#include "graph_constants.h"
#include "vertex.h"
#include "edge.h"
#include "graph.h"
#include "graph_matrix.h"

#endif /* VARDELO_H */
