// The red-black tree's removal of a known node, for the ordered map, whose removal by value
// knows the entry's node and has no comparison that orders the keys.
#pragma once

#include "binary_tree_common.h"

namespace vardelo::detail {

// Unlinks `node` from the red-black tree whose root `*root` names (the engine's unlink, with its
// report for a root that has one child), releases the unlinked node and its colour record, and
// restores the colouring; `*root` names the root afterwards. `node` must not be the tree's only
// node.
void red_black_tree_erase(_bt_node_t **root, _bt_node_t *node);

}  // namespace vardelo::detail
