// AVL tree: height records on engine nodes. After the engine inserts or unlinks, the walk from
// the place of the change up to the root recomputes each node's height and rotates
// wherever the two subtree heights differ by more than one.
//
// Invariants: every stored height is 1 + the larger child height (0 for an absent child) and the
// two child heights of every node differ by at most one. Rotations are the engine's, followed
// by the two heights they change and the module's trace line.
#include "avl_tree.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>

#include "internal/binary_tree_walk.h"
#include "internal/check.h"
#include "internal/wrapped_tree.h"
#include "internal/tree_bounds.h"
#include "internal/tree_dot.h"

static_assert(offsetof(_avl_tree_node_t, key) == 0);
static_assert(offsetof(_avl_tree_node_t, height) == sizeof(void *));

namespace {

constexpr const char kModule[] = "src/avl_tree";

using Kind = vardelo::detail::WrappedKind<_avl_tree_node_t, kModule>;
using vardelo::detail::topmost;

// What an absent child reads as: a node whose record has height 0. Reading through it instead
// of testing the link spares the walk up a branch that near the leaves goes either way. Both
// are only ever read (any thread may); they are not const, since the compiler would then fold
// the reading back into the test of the link.
_avl_tree_node_t absent_record{nullptr, 0};
_bt_node_t absent_child{&absent_record, nullptr, nullptr, nullptr};

int32_t height_of(_bt_node_t *n) {
    return Kind::record(n != nullptr ? n : &absent_child)->height;
}

void update_height(_bt_node_t *n) {
    Kind::record(n)->height = std::max(height_of(n->left), height_of(n->right)) + 1;
}

// The engine's rotation at n (to the right when `right`, lifting n's left child), then the two
// heights it changed, then the module's trace line, which names the side of the lifted child:
// a right rotation is "rotate LEFT".
_bt_node_t *rotate(_bt_node_t *n, bool right) {
    _bt_node_t *c = n == nullptr ? nullptr : (right ? n->left : n->right);
    VD_REFUSE_IF(c == nullptr, NULL_POINTER, n);
    if (right)
        _self_balanced_binary_search_tree_rotate_right(n);
    else
        _self_balanced_binary_search_tree_rotate_left(n);
    update_height(n);
    update_height(c);
    if (right)
        VD_TRACE("[avl tree rotate LEFT] %p %p\n", static_cast<void *>(n), static_cast<void *>(c));
    else
        VD_TRACE("[avl tree rotate RIGHT] %p %p\n", static_cast<void *>(n), static_cast<void *>(c));
    return c;
}

// Rotates where x's child heights lh and rh (x's height already stored) differ by more than
// one; the result is the node now standing in x's place.
_bt_node_t *rotate_if_unbalanced(_bt_node_t *x, int32_t lh, int32_t rh) {
    if (lh > rh + 1) {
        _bt_node_t *l = x->left;
        if (height_of(l->right) > height_of(l->left)) rotate(l, false);
        return rotate(x, true);
    }
    if (rh > lh + 1) {
        _bt_node_t *r = x->right;
        if (height_of(r->left) > height_of(r->right)) rotate(r, true);
        return rotate(x, false);
    }
    return x;
}

// Recomputes x's height and rebalances it; the result is the node now standing in x's place.
_bt_node_t *balance(_bt_node_t *x) {
    VD_REFUSE_IF(x == nullptr, NULL_POINTER, nullptr);
    const int32_t lh = height_of(x->left);
    const int32_t rh = height_of(x->right);
    Kind::record(x)->height = std::max(lh, rh) + 1;
    VD_TRACE("[_avl_tree_balance] node %d, left %d, right %d\n", Kind::record(x)->height, lh, rh);
    return rotate_if_unbalanced(x, lh, rh);
}

// rebalance_upward with no log attached, where no trace line can show: the same heights
// read and stored and the same rotations, without the two tests of the stream per step.
void rebalance_upward_untraced(_bt_node_t *n) {
    while (n != nullptr) {
        const int32_t lh = height_of(n->left);
        const int32_t rh = height_of(n->right);
        Kind::record(n)->height = std::max(lh, rh) + 1;
        // |lh - rh| > 1 in one test (in 64 bits, which no pair of heights overflows): rotations
        // are the rare case.
        if (static_cast<uint64_t>(int64_t{lh} - rh + 1) > 2u) n = rotate_if_unbalanced(n, lh, rh);
        n = n->parent;
    }
}

// Rebalances every node from n up to the root, with one trace line per step. The walk goes
// all the way up also with no log attached: a stored height above the change may be stale (a
// subtree hung by hand, a removal made through the engine directly), and the rotations it
// calls for depend on every height on the way.
void rebalance_upward(_bt_node_t *n, const char *step_format) {
    // Nothing on the walk calls out of the library, so the stream stays as it is now.
    if (!vardelo::detail::logging()) {
        rebalance_upward_untraced(n);
        return;
    }
    while (n != nullptr) {
        VD_TRACE(step_format, static_cast<void *>(n), static_cast<void *>(n->parent));
        n = balance(n)->parent;
    }
}

constexpr const char kInsertStep[] = "[avl_tree_insert] moving from %p to it's parent %p\n";
constexpr const char kRemoveStep[] = "[avl_tree_remove] moving from %p to it's parent %p\n";

void release_node(_bt_node_t *n) {
    if (n->key != nullptr) vardelo::detail::release_record(n->key);
    _binary_tree_delete_node(n);
}

// The end of a removal once the node whose key goes is unlinked, by key or as a known node.
int8_t finish_remove(_bt_node_t **avl, const vardelo::detail::Unlinked &out, int8_t adjust_root) {
    release_node(out.node);
    // The walk passes through the node that received the successor's record, whose height
    // is recomputed there.
    rebalance_upward(out.parent, kRemoveStep);
    if (adjust_root != 0) *avl = topmost(*avl);
    return 0;
}

}  // namespace

extern "C" {

VARDELO_API avl_tree_t avl_tree_new(void *key) {
    return Kind::new_node(key, int32_t{1});
}

VARDELO_API void avl_tree_delete(avl_tree_t avl) {
    VD_REFUSE_IF(avl == nullptr, NULL_POINTER);
    vardelo::detail::release_subtree(avl, release_node, [] {});
}

VARDELO_API void avl_tree_delete_node(avl_tree_t avl) {
    VD_REFUSE_IF(avl == nullptr, NULL_POINTER);
    release_node(avl);
}

VARDELO_API avl_tree_t avl_tree_insert(avl_tree_t *avl, void *key, vardelo_compare_fn compare,
                                       void *context, int8_t adjust_root) {
    VD_REFUSE_IF(avl == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(*avl == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(key == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    _bt_node_t *root = *avl;
    if (root->key != nullptr && Kind::record(root)->key == nullptr) {
        Kind::record(root)->key = key;
        return root;
    }
    _bt_node_t *node = Kind::insert(root, key, int32_t{1}, compare, context);
    if (node == nullptr) return nullptr;
    rebalance_upward(node->parent, kInsertStep);
    if (adjust_root != 0) *avl = topmost(*avl);
    return node;
}

VARDELO_API int8_t avl_tree_remove(avl_tree_t *avl, void *key, vardelo_compare_fn compare,
                                   void *context, int8_t adjust_root) {
    VD_REFUSE_IF(avl == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(*avl == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, -1);
    if (Kind::remove_lone_root(avl, key, compare, context, release_node)) return 0;
    const vardelo::detail::Unlinked out = Kind::remove(avl, key, compare, context);
    // An absent key: the engine's removal has written its report with ELEMENT_NOT_FOUND.
    if (out.node == nullptr) return -1;
    return finish_remove(avl, out, adjust_root);
}

VARDELO_API int8_t avl_tree_remove_node(avl_tree_t *avl, avl_tree_t node, int8_t adjust_root) {
    VD_REFUSE_IF(avl == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(*avl == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(!vardelo::detail::climbs_to(node, *avl), INVALID_INPUT, -1);
    if (Kind::remove_lone_node(avl, node, release_node)) return 0;
    return finish_remove(avl, vardelo::detail::unlink_node(avl, node), adjust_root);
}

VARDELO_API avl_tree_t avl_tree_search(avl_tree_t avl, void *key, vardelo_compare_fn compare,
                                       void *context) {
    return Kind::search(avl, key, compare, context);
}

VARDELO_API void *avl_tree_get_key(avl_tree_t avl) {
    return _binary_tree_get_key(avl);
}

VARDELO_API void *avl_tree_node_get_key(avl_tree_node_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return node->key;
}

VARDELO_API int32_t avl_tree_node_get_height(avl_tree_node_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, -1);
    return node->height;
}

VARDELO_API int32_t avl_tree_get_height(avl_tree_t avl) {
    VD_REFUSE_IF(avl == nullptr, NULL_POINTER, -1);
    return Kind::record(avl)->height;
}

VARDELO_API int8_t avl_tree_is_empty(avl_tree_t avl) {
    VD_REFUSE_IF(avl == nullptr, NULL_POINTER, -1);
    return avl->parent == nullptr && avl->left == nullptr && avl->right == nullptr &&
           Kind::key_of(avl->key) == nullptr;
}

VARDELO_API int8_t avl_tree_is_leaf(avl_tree_t avl) {
    return static_cast<int8_t>(_binary_tree_leaf(avl));
}

VARDELO_API int8_t avl_tree_compare_trees(avl_tree_t avl1, avl_tree_t avl2,
                                          vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(avl1 == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(avl2 == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, -1);
    return static_cast<int8_t>(Kind::compare_trees(avl1, avl2, compare, context));
}

VARDELO_API avl_tree_t avl_tree_get_max(avl_tree_t avl) {
    return _binary_search_tree_get_max(avl);
}

VARDELO_API avl_tree_t avl_tree_get_min(avl_tree_t avl) {
    return _binary_search_tree_get_min(avl);
}

VARDELO_API avl_tree_t avl_tree_get_parent(avl_tree_t avl) {
    return _binary_tree_get_parent(avl);
}

VARDELO_API avl_tree_t avl_tree_get_left_child(avl_tree_t avl) {
    return _binary_tree_get_left_child(avl);
}

VARDELO_API avl_tree_t avl_tree_get_right_child(avl_tree_t avl) {
    return _binary_tree_get_right_child(avl);
}

VARDELO_API avl_tree_t avl_tree_get_root(avl_tree_t avl) {
    return _binary_tree_get_root(avl);
}

VARDELO_API int32_t avl_tree_get_depth(avl_tree_t avl) {
    return _binary_tree_get_depth(avl);
}

VARDELO_API int32_t avl_tree_get_size(avl_tree_t avl) {
    return _binary_tree_get_size(avl);
}

VARDELO_API void avl_tree_preorder(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                   void *context) {
    Kind::walk(avl, key_handler, context, _binary_tree_preorder);
}

VARDELO_API void avl_tree_inorder(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                  void *context) {
    Kind::walk(avl, key_handler, context, _binary_tree_inorder);
}

VARDELO_API void avl_tree_reverse_inorder(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                          void *context) {
    Kind::walk(avl, key_handler, context, _binary_tree_reverse_inorder);
}

VARDELO_API void avl_tree_postorder(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                    void *context) {
    Kind::walk(avl, key_handler, context, _binary_tree_postorder);
}

VARDELO_API void avl_tree_level_order(avl_tree_t avl, vardelo_key_handler_fn key_handler,
                                      void *context) {
    Kind::walk(avl, key_handler, context, _binary_tree_level_order);
}

VARDELO_API void avl_tree_show_indented(avl_tree_t avl, vardelo_level_handler_fn key_handler,
                                        void *context) {
    Kind::show_indented(avl, key_handler, context);
}

VARDELO_API void avl_tree_debug(avl_tree_t avl, avl_tree_debug_handler_fn key_handler,
                                void *context) {
    struct DebugVisitor : vardelo::detail::NoVisit {
        avl_tree_debug_handler_fn handler;
        void *context;
        DebugVisitor(avl_tree_debug_handler_fn h, void *c) : handler(h), context(c) {}
        void in(_bt_node_t *n, int32_t level) {
            handler(Kind::key_of(n->key), height_of(n), level, context);
        }
        void empty() { vardelo_errno = NOT_EXCEPTION; }
    };
    if (avl == nullptr) {
        vardelo_errno = NOT_EXCEPTION;
        return;
    }
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    DebugVisitor visitor(key_handler, context);
    // A walk through children linked by hand whose frame stack could not grow ends there.
    VD_REFUSE_IF(!vardelo::detail::walk_subtree<true>(avl, 0, visitor), MEMORY_ALLOCATION);
}

// ----- bounds and a walk that can stop (1.1) ----------------------------------------------------
}  // extern "C"

namespace {
// The caller's key of a node, read through the kind's own accessors.
void *caller_key(_bt_node_t *node) {
    return avl_tree_node_get_key(static_cast<avl_tree_node_t>(avl_tree_get_key(node)));
}
}  // namespace

extern "C" {

VARDELO_API avl_tree_t avl_tree_lower_bound(avl_tree_t avl, void *key, vardelo_compare_fn compare,
                                            void *context) {
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::bound_node(avl, key, compare, context, false, caller_key);
}

VARDELO_API avl_tree_t avl_tree_upper_bound(avl_tree_t avl, void *key, vardelo_compare_fn compare,
                                            void *context) {
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::bound_node(avl, key, compare, context, true, caller_key);
}

VARDELO_API int32_t avl_tree_inorder_until(avl_tree_t avl, vardelo_key_visitor_fn visitor,
                                           void *context) {
    VD_REFUSE_IF(visitor == nullptr, NULL_POINTER, -1);
    return vardelo::detail::inorder_until(avl, visitor, context, caller_key);
}

// ----- Graphviz output (1.1) -------------------------------------------------------------------

VARDELO_API int32_t avl_tree_write_dot(avl_tree_t avl, void *stream, vardelo_dot_label_fn key_label,
                                       void *context) {
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    vardelo::detail::DotWriter w(stream);
    auto describe = [&](vardelo::detail::DotWriter &out, _bt_node_t *n) {
        auto record = static_cast<avl_tree_node_t>(avl_tree_get_key(n));
        char height[24];
        snprintf(height, sizeof height, "h=%d", avl_tree_node_get_height(record));
        out.text("label=");
        vardelo::detail::key_label(out, key_label, avl_tree_node_get_key(record), context, height);
    };
    VD_REFUSE_IF(!vardelo::detail::write_binary_tree_dot(avl, w, describe), w.failure(), -1);
    return 0;
}

}  // extern "C"
