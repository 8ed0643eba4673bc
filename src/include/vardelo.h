/* vardelo: every module's header, in the order the layers stand on one another. */
#ifndef VARDELO_H
#define VARDELO_H

#include "common.h"

/* Linear containers */
#include "vector.h"
#include "stack.h"
#include "iterator.h"
#include "linked_list.h"
#include "doubly_linked_list.h"
#include "queue.h"
#include "heap.h"
#include "pair.h"
#include "skip_list.h"

/* Binary search trees */
#include "binary_tree_common.h"
#include "binary_tree.h"
#include "binary_search_tree.h"
#include "avl_tree.h"
#include "red_black_tree.h"
#include "splay_tree.h"
#include "treap_tree.h"
#include "scapegoat_tree.h"

/* Hashed collections */
#include "hash_map.h"
#include "hash_set.h"

/* Multiway and special trees */
#include "b_tree.h"
#include "interval_tree.h"
#include "trie_tree.h"
#include "tree.h"
#include "tree_algorithms.h"

/* Matrices */
#include "matrix.h"
#include "sparse_matrix.h"

/* Graphs */
#include "graph_constants.h"
#include "vertex.h"
#include "edge.h"
#include "graph.h"
#include "graph_matrix.h"
#include "graph_list.h"
#include "graph_algorithms.h"

/* Sorting and array algorithms */
#include "sort.h"
#include "algorithms.h"

#endif /* VARDELO_H */
