// What the ordered map needs of the red-black tree beyond its exported operations: entries
// whose pair is allocated in one block with the node and its colour record, and the removal of
// a known node, for the removal by value, which has no comparison that orders the keys.
#pragma once

#include "binary_tree_common.h"
#include "pair.h"

namespace vardelo::detail {

// A lone red node whose colour record holds the entry pair (key, value), all three in one
// block; the pair lives and is released with the record. Null (MEMORY_ALLOCATION) when the
// block cannot be had.
_bt_node_t *red_black_tree_new_entry(void *key, void *value);

// The entry pair a node made by red_black_tree_new_entry holds.
inline pair_t entry_of(_bt_node_t *node) {
    return static_cast<pair_t>(*static_cast<void **>(node->key));
}

// red_black_tree_insert for a node made by red_black_tree_new_entry, with the same slot,
// comparisons, reports and rebalancing; null, with the node released, when its key is present.
_bt_node_t *red_black_tree_insert_made(_bt_node_t **root, _bt_node_t *node,
                                       vardelo_compare_fn compare, void *context,
                                       int8_t adjust_root);

// Unlinks `node` from the red-black tree whose root `*root` names (the engine's unlink, with its
// report for a root that has one child), releases the unlinked node and its colour record, and
// restores the colouring; `*root` names the root afterwards. `node` must not be the tree's only
// node.
void red_black_tree_erase(_bt_node_t **root, _bt_node_t *node);

}  // namespace vardelo::detail
