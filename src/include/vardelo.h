/* vardelo: every module's header. */
#ifndef VARDELO_H
#define VARDELO_H

#include "common.h"
#include "vector.h"
#include "stack.h"
#include "iterator.h"
#include "doubly_linked_list.h"
#include "queue.h"
#include "linked_list.h"
#include "pair.h"
#include "heap.h"
#include "skip_list.h"
#include "sort.h"
#include "algorithms.h"
#include "matrix.h"
#include "sparse_matrix.h"
#include "graph_constants.h"
#include "vertex.h"
#include "edge.h"
#include "graph.h"
#include "graph_matrix.h"
#include "graph_algorithms.h"

#endif /* VARDELO_H */
