// Scapegoat tree: a record holding the root, alpha and the size, over plain engine nodes.
//
// After an insertion the walk from the new leaf to the root compares the sizes of sibling
// subtrees and rotates, with the engine's rotations, wherever one side holds more than alpha of
// the subtree. No per-node size is stored, so each step counts the sibling's nodes. Removal is
// the engine's and does not rebalance; a known node is unlinked the same way without a
// search. Invariant: `size` is the number of nodes below `root`.
#include "scapegoat_tree.h"

#include <cstddef>

#include "internal/binary_tree_walk.h"
#include "internal/check.h"
#include "internal/memory.h"
#include "internal/tree_bounds.h"

// The layout is pinned at compile time: reordering or retyping a field stops the build here. With
// 8-byte pointers the offsets are 0 for root, 8 for alpha, 16 for size and 20 for max_size.
static_assert(offsetof(_scapegoat_tree_t, root) == 0);
static_assert(offsetof(_scapegoat_tree_t, alpha) == sizeof(void *));
static_assert(offsetof(_scapegoat_tree_t, size) == sizeof(void *) + sizeof(double));
static_assert(offsetof(_scapegoat_tree_t, max_size) == sizeof(void *) + sizeof(double) + 4);

namespace {

constexpr const char kModule[] = "src/scapegoat";

// Which child of p the walk came up from. kNone is only the value before the first step; it
// matches neither rotation test, so it can never cause a rotation.
enum class Side { kNone, kLeft, kRight };

// The engine's parent query, which reports an absent node; quiet misses leave that report out
// where the rebalancing walk meets one after a rotation into the root's place.
_bt_node_t *parent_of(_bt_node_t *node) {
    if (node == nullptr && vardelo::detail::quiet_misses_on()) return nullptr;
    return _binary_tree_get_parent(node);
}

// Walks from the new leaf `add` up to the root, rotating where the sizes are out of balance.
void rebalance(scapegoat_tree_t scapegoat, _bt_node_t *add) {
    // A new leaf has nothing below it, so the count starts at 1 and then grows from the totals,
    // without the climbed side being counted again.
    int32_t current = 1;  // nodes of add's subtree, as the walk counts them
    Side side = Side::kNone;
    _bt_node_t *brother = nullptr;
    // The parent query ends the walk; after a rotation into the root's place it meets an absent
    // node and reports it.
    for (_bt_node_t *p = parent_of(add); p != nullptr; p = parent_of(add)) {
        // The side is found by comparing links, as nodes do not record which child they are. It
        // must be settled before any rotation, which changes these links.
        if (p->left == add) {
            brother = p->right;
            side = Side::kLeft;
        } else if (p->right == add) {
            brother = p->left;
            side = Side::kRight;
        } else {
            // Reached only when add names p as its parent but p has add on neither side, so the
            // links disagree.
            report_error("Internal error, please report !\n");
        }
        // This count is the costly part of a step. The siblings met on the way up are disjoint
        // subtrees, so one insertion counts a given node at most once, yet the whole walk can
        // still touch most of the tree.
        const int32_t bsize = _binary_tree_get_size(brother);
        const int32_t total = bsize + current + 1;
        // The total takes in both sides and p itself. With 4 nodes on add's side, 1 in the brother
        // and alpha 0.6, total is 6 and the limit 3.6, so 4 exceeds it and p is rotated. With
        // alpha 0.7 the limit is 4.2 and nothing moves. With alpha 1.0 the limit equals total,
        // which neither side can exceed, so the tree never rotates.
        const double limit = scapegoat->alpha * static_cast<double>(total);
        _bt_node_t *rose = nullptr;
        // Both conditions are strict, so equal sides, or a side exactly at the limit, are left
        // alone. Here add's side is the heavy one, and p is turned away from it: a right rotation
        // when add is on the left, which lifts add above p.
        if (bsize < current && current > limit) {
            if (side == Side::kLeft) rose = _self_balanced_binary_search_tree_rotate_right(p);
            if (side == Side::kRight) rose = _self_balanced_binary_search_tree_rotate_left(p);
        } else if (bsize > current && bsize > limit) {
            if (side == Side::kLeft) rose = _self_balanced_binary_search_tree_rotate_left(p);
            if (side == Side::kRight) rose = _self_balanced_binary_search_tree_rotate_right(p);
        }
        // After a rotation p is no longer the top of this subtree, so the climb goes on from the
        // parent of the node that rose. That parent is null when p was the root, and add then
        // becomes null as well, which ends the loop at the next parent query.
        if (rose != nullptr) p = rose->parent;
        current = total;
        add = p;
    }
    // The rotations are given nodes and not the record, so a rotation at the root leaves the
    // stored root below another node. It is set again from the old root once all rotations are
    // done.
    scapegoat->root = vardelo::detail::topmost(scapegoat->root);
}

// The end of a removal: the unlinked node (null when the key was absent) leaves the count and,
// when it was the only node, the root, and is released; a null one meets the engine's release
// of a null node, with its own report.
void release_unlinked(scapegoat_tree_t scapegoat, _bt_node_t *unlinked) {
    if (unlinked != nullptr) {
        --scapegoat->size;
        // The comparison has to come before the release below; otherwise the record would keep a
        // pointer to a freed node.
        if (unlinked == scapegoat->root) scapegoat->root = nullptr;
    }
    _binary_tree_delete_node(unlinked);
}

}  // namespace

extern "C" {

VARDELO_API scapegoat_tree_t scapegoat_tree_new(double alpha) {
    // Below 0.5 even the best possible split could count as unbalanced: with alpha 0.4 and sides
    // of 2 and 1, total is 4 and the limit 1.6, so the side of 2 would be rotated. With 0.5 the
    // limit is 2.0 and the same split stays.
    VD_REFUSE_IF(alpha < 0.5, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(alpha > 1.0, INVALID_INPUT, nullptr);
    auto *scapegoat = vardelo::detail::new_record<_scapegoat_tree_t>();
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, nullptr);
    *scapegoat = _scapegoat_tree_t{nullptr, alpha, 0, 0};
    return scapegoat;
}

VARDELO_API void scapegoat_tree_delete(scapegoat_tree_t scapegoat) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER);
    // The nodes go first, because the root is reached through the record freed below. An empty
    // tree has no root to hand to the engine.
    if (scapegoat->size > 0) _binary_tree_delete(scapegoat->root);
    *scapegoat = _scapegoat_tree_t{nullptr, 0.0, 0, 0};
    _delete(scapegoat);
}

VARDELO_API scapegoat_node_t scapegoat_tree_insert(scapegoat_tree_t scapegoat, void *key,
                                                   vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, nullptr);
    // The first key becomes the root directly: compare is not called and there is nothing to
    // balance. If the node cannot be made, root stays null and size stays 0, so the record is
    // still a valid empty tree.
    if (scapegoat->root == nullptr) {
        scapegoat->root = _binary_tree_new(key);
        if (scapegoat->root == nullptr) return nullptr;
        scapegoat->size = 1;
        return scapegoat->root;
    }
    _bt_node_t *node = _binary_search_tree_insert(scapegoat->root, key, compare, context);
    // A null node means that nothing was linked, so neither shape nor count may change. The
    // rebalancing does not read `size`, so counting after it is harmless.
    if (node != nullptr) {
        rebalance(scapegoat, node);
        ++scapegoat->size;
    }
    return node;
}

VARDELO_API scapegoat_node_t scapegoat_tree_remove(scapegoat_tree_t scapegoat, void *key,
                                                   vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(scapegoat->size <= 0, EMPTY, nullptr);
    _bt_node_t *unlinked = nullptr;
    // The engine hands back two nodes: its result, which is passed on to the caller, and through
    // the last argument the node taken out of the tree. The latter stays null for an absent key,
    // and that is how the count is left unchanged.
    _bt_node_t *replaced =
        _binary_search_tree_remove(&scapegoat->root, key, compare, context, &unlinked);
    release_unlinked(scapegoat, unlinked);
    return replaced;
}

VARDELO_API scapegoat_node_t scapegoat_tree_remove_node(scapegoat_tree_t scapegoat,
                                                        scapegoat_node_t node) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(scapegoat->size <= 0, EMPTY, nullptr);
    VD_REFUSE_IF(scapegoat->root == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    // A node of another tree must not get past this point: its links would be edited while this
    // record's root and size were adjusted.
    VD_REFUSE_IF(!vardelo::detail::climbs_to(node, scapegoat->root), INVALID_INPUT, nullptr);
    // The node taken out need not be the one passed in. When a successor's record moves into
    // `node`, `node` stays linked with the successor's key and the successor's old node is the one
    // released. So out.node is released here, and callers must not keep pointers to either node by
    // key across a removal.
    const vardelo::detail::Unlinked out = vardelo::detail::unlink_node(&scapegoat->root, node);
    release_unlinked(scapegoat, out.node);
    // Null is also a normal result, for instance after the only node is removed, so it does not by
    // itself signal a refusal.
    return out.replaced;
}

VARDELO_API scapegoat_node_t scapegoat_tree_search(scapegoat_tree_t scapegoat, void *key,
                                                   vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, nullptr);
    return _binary_search_tree_search(scapegoat->root, key, compare, context);
}

VARDELO_API scapegoat_node_t scapegoat_tree_get_root(scapegoat_tree_t scapegoat) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, nullptr);
    return scapegoat->root;
}

VARDELO_API double scapegoat_tree_get_alpha(scapegoat_tree_t scapegoat) {
    // -1.0 lies outside the accepted range of 0.5 to 1.0, so it cannot be mistaken for a real
    // alpha.
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, -1.0);
    return scapegoat->alpha;
}

VARDELO_API int32_t scapegoat_tree_get_size(scapegoat_tree_t scapegoat) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, -1);
    return scapegoat->size;
}

VARDELO_API int32_t scapegoat_tree_is_empty(scapegoat_tree_t scapegoat) {
    // The result has three values: 1 for empty, 0 for not empty and -1 for a null handle. A bare
    // truth test would take the -1 for empty.
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, -1);
    return scapegoat->root == nullptr;
}

VARDELO_API int32_t scapegoat_tree_get_height(scapegoat_tree_t scapegoat) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, -1);
    return _binary_tree_get_height(scapegoat->root);
}

VARDELO_API scapegoat_node_t scapegoat_tree_get_max(scapegoat_tree_t scapegoat) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, nullptr);
    // An empty tree is refused here with EMPTY, so the engine is not asked for the maximum of a
    // null root.
    VD_REFUSE_IF(scapegoat->size <= 0, EMPTY, nullptr);
    return _binary_search_tree_get_max(scapegoat->root);
}

VARDELO_API scapegoat_node_t scapegoat_tree_get_min(scapegoat_tree_t scapegoat) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(scapegoat->size <= 0, EMPTY, nullptr);
    return _binary_search_tree_get_min(scapegoat->root);
}

VARDELO_API int32_t scapegoat_tree_compare_trees(scapegoat_tree_t scapegoat1,
                                                 scapegoat_tree_t scapegoat2,
                                                 vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(scapegoat1 == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(scapegoat2 == nullptr, NULL_POINTER, -1);
    // Only the two roots are compared; alpha and size play no part. Empty trees are not refused
    // but reach the engine as null roots.
    return _binary_tree_compare_trees(scapegoat1->root, scapegoat2->root, compare, context);
}

}  // extern "C"

namespace {

// The walks of a non-empty tree's root; an empty tree is refused.
template <void (*EngineWalk)(_bt_node_t *, vardelo_key_handler_fn, void *)>
void walk(scapegoat_tree_t scapegoat, vardelo_key_handler_fn key_handler, void *context,
          VD_CALLER) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER);
    VD_REFUSE_IF(scapegoat->size <= 0, EMPTY);
    // Keys sit directly in the engine's nodes, so the caller's handler is passed on unchanged. The
    // red-black tree has to unwrap a record first and so needs its handler stack.
    EngineWalk(scapegoat->root, key_handler, context);
}

}  // namespace

extern "C" {

VARDELO_API void scapegoat_tree_preorder(scapegoat_tree_t scapegoat,
                                         vardelo_key_handler_fn key_handler, void *context) {
    walk<_binary_tree_preorder>(scapegoat, key_handler, context);
}

VARDELO_API void scapegoat_tree_inorder(scapegoat_tree_t scapegoat,
                                        vardelo_key_handler_fn key_handler, void *context) {
    walk<_binary_tree_inorder>(scapegoat, key_handler, context);
}

VARDELO_API void scapegoat_tree_reverse_inorder(scapegoat_tree_t scapegoat,
                                                vardelo_key_handler_fn key_handler, void *context) {
    walk<_binary_tree_reverse_inorder>(scapegoat, key_handler, context);
}

VARDELO_API void scapegoat_tree_postorder(scapegoat_tree_t scapegoat,
                                          vardelo_key_handler_fn key_handler, void *context) {
    walk<_binary_tree_postorder>(scapegoat, key_handler, context);
}

VARDELO_API void scapegoat_tree_level_order(scapegoat_tree_t scapegoat,
                                            vardelo_key_handler_fn key_handler, void *context) {
    walk<_binary_tree_level_order>(scapegoat, key_handler, context);
}

VARDELO_API void scapegoat_tree_show_indented(scapegoat_tree_t scapegoat,
                                              vardelo_level_handler_fn key_handler, void *context) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER);
    VD_REFUSE_IF(scapegoat->size <= 0, EMPTY);
    // The handler has a different type and the engine call takes a fourth argument, so this walk
    // repeats the two checks instead of using the template above.
    _binary_tree_show_indented(scapegoat->root, key_handler, context, 0);
}

VARDELO_API void *scapegoat_tree_get_key(scapegoat_node_t scapegoat) {
    return _binary_tree_get_key(scapegoat);
}

VARDELO_API scapegoat_node_t scapegoat_tree_get_parent(scapegoat_node_t scapegoat) {
    return _binary_tree_get_parent(scapegoat);
}

VARDELO_API scapegoat_node_t scapegoat_tree_get_left_child(scapegoat_node_t scapegoat) {
    return _binary_tree_get_left_child(scapegoat);
}

VARDELO_API scapegoat_node_t scapegoat_tree_get_right_child(scapegoat_node_t scapegoat) {
    return _binary_tree_get_right_child(scapegoat);
}

// Starts from any node and needs no tree record, unlike scapegoat_tree_get_root, which reads the
// stored root.
VARDELO_API scapegoat_node_t scapegoat_tree_get_node_root(scapegoat_node_t scapegoat) {
    return _binary_tree_get_root(scapegoat);
}

VARDELO_API int32_t scapegoat_tree_get_depth(scapegoat_node_t scapegoat) {
    return _binary_tree_get_depth(scapegoat);
}

VARDELO_API int32_t scapegoat_tree_get_node_height(scapegoat_node_t scapegoat) {
    return _binary_tree_get_height(scapegoat);
}

VARDELO_API int32_t scapegoat_tree_is_leaf(scapegoat_node_t scapegoat) {
    return _binary_tree_leaf(scapegoat);
}

// No tree record is at hand here, so size and root are not updated. A node still linked in a tree
// has to go through scapegoat_tree_remove_node instead, or both would be stale.
VARDELO_API void scapegoat_tree_delete_node(scapegoat_node_t scapegoat) {
    _binary_tree_delete_node(scapegoat);
}

// ----- bounds and a walk that can stop (1.1) ----------------------------------------------------

VARDELO_API scapegoat_node_t scapegoat_tree_lower_bound(scapegoat_tree_t scapegoat, void *key,
                                                        vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    // The `false` is all that separates this call from the upper bound, which passes `true`. An
    // empty tree is not refused here: its null root goes to the search.
    return vardelo::detail::bound_node(scapegoat->root, key, compare, context, false,
                                       vardelo::detail::plain_key);
}

VARDELO_API scapegoat_node_t scapegoat_tree_upper_bound(scapegoat_tree_t scapegoat, void *key,
                                                        vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::bound_node(scapegoat->root, key, compare, context, true,
                                       vardelo::detail::plain_key);
}

VARDELO_API int32_t scapegoat_tree_inorder_until(scapegoat_tree_t scapegoat,
                                                 vardelo_key_visitor_fn visitor, void *context) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(visitor == nullptr, NULL_POINTER, -1);
    // An empty tree is passed on with its null root, whereas the plain walks above refuse it with
    // EMPTY.
    return vardelo::detail::inorder_until(scapegoat->root, visitor, context,
                                          vardelo::detail::plain_key);
}

// ----- Graphviz output (1.1) -------------------------------------------------------------------

VARDELO_API int32_t scapegoat_tree_write_dot(scapegoat_tree_t scapegoat, void *stream,
                                             vardelo_dot_label_fn key_label, void *context) {
    VD_REFUSE_IF(scapegoat == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    return _binary_tree_write_dot(scapegoat->root, stream, key_label, context);
}

}  // extern "C"
