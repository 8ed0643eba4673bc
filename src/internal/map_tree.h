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

// The map's order of two entry pairs: the caller's key comparison, which travels with its
// context in the context pair (comparison, context), applied to the pairs' keys.
inline int32_t compare_entry_keys(void *x, void *y, void *context_pair) {
    const auto *with = static_cast<const _pair_t *>(context_pair);
    return reinterpret_cast<vardelo_compare_fn>(with->key)(
        static_cast<pair_t>(x)->key, static_cast<pair_t>(y)->key, with->value);
}

// red_black_tree_search, red_black_tree_insert (of a node made by red_black_tree_new_entry, with
// `adjust_root` 1) and red_black_tree_remove (with `adjust_root` 1) for the map's comparison
// `compare`, which must compare as compare_entry_keys does: the same calls, reports and
// results, with compare_entry_keys called in place of `compare`.
_bt_node_t *red_black_tree_search_entry(_bt_node_t *tree, pair_t probe, vardelo_compare_fn compare,
                                        void *context_pair);
_bt_node_t *red_black_tree_insert_entry(_bt_node_t **root, _bt_node_t *node,
                                        vardelo_compare_fn compare, void *context_pair);
int8_t red_black_tree_remove_entry(_bt_node_t **root, pair_t probe, vardelo_compare_fn compare,
                                   void *context_pair);
// What red_black_tree_insert_entry does once its descent has found the empty child `dir` (-1
// left, 1 right) of `parent` for `node` (made by red_black_tree_new_entry): the link, the
// rebalancing and the new root in `*root`. Returns `node`.
_bt_node_t *red_black_tree_link_entry(_bt_node_t **root, _bt_node_t *parent, int32_t dir,
                                      _bt_node_t *node);

// The entry pair a node made by red_black_tree_new_entry holds.
inline pair_t entry_of(_bt_node_t *node) {
    return static_cast<pair_t>(*static_cast<void **>(node->key));
}

// What lives in an entry's block behind its node: the entry pair and the node that holds the
// entry now. A removal may move an entry's colour record into another node (the engine's
// unlink); the map's removals then set `node` again, so an entry handle (the MapEntry, which
// never moves) finds its node whatever was removed around it.
struct MapEntry {
    _pair_t pair;
    _bt_node_t *node;
};

inline MapEntry *map_entry_of(_bt_node_t *node) {
    return reinterpret_cast<MapEntry *>(entry_of(node));
}

// red_black_tree_insert for a node made by red_black_tree_new_entry, with the same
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
