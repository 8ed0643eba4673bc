/* vardelo: every module's header. */
#ifndef VARDELO_H
#define VARDELO_H

#include "common.h"
#include "vector.h"
#include "stack.h"
#include "binary_tree_common.h"
#include "binary_tree.h"
#include "binary_search_tree.h"
#include "red_black_tree.h"
#include "iterator.h"
#include "doubly_linked_list.h"
#include "queue.h"
#include "linked_list.h"
#include "pair.h"
#include "heap.h"
#include "skip_list.h"
#include "avl_tree.h"
#include "splay_tree.h"
#include "treap_tree.h"
#include "scapegoat_tree.h"
#include "hash_map.h"
#include "hash_set.h"
#include "b_tree.h"
#include "interval_tree.h"
#include "trie_tree.h"
#include "tree.h"
#include "tree_algorithms.h"

#endif /* VARDELO_H */
