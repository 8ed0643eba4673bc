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
#include "binary_tree_common.h"
#include "binary_tree.h"
#include "binary_search_tree.h"
#include "avl_tree.h"
#include "red_black_tree.h"
#include "splay_tree.h"
#include "treap_tree.h"
#include "scapegoat_tree.h"

#endif /* VARDELO_H */
