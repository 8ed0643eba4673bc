// Treap: priority records on engine nodes. The engine inserts and unlinks by key; rotations
// then restore heap order by priority: a new leaf rises while its parent's priority is greater,
// and a node that received its successor's record on removal sinks below smaller priorities.
//
// Invariants: search order by the caller's compare; no node has a child with a smaller
// priority; a key keeps the priority drawn when it entered.
#include "treap_tree.h"

#include <cstddef>
#include <cstdio>

#include "internal/binary_tree_walk.h"
#include "internal/check.h"
#include "internal/wrapped_tree.h"
#include "internal/tree_bounds.h"
#include "internal/tree_dot.h"

static_assert(offsetof(_treap_node_t, key) == 0);
static_assert(offsetof(_treap_node_t, priority) == sizeof(void *));

namespace {

constexpr const char kModule[] = "src/treap_tree";

using Kind = vardelo::detail::WrappedKind<_treap_node_t, kModule>;
using vardelo::detail::topmost;

uint32_t priority_of(_bt_node_t *n) {
    return Kind::record(n)->priority;
}
void *key_of(_bt_node_t *n) {
    return Kind::record(n)->key;
}

uint32_t draw_priority() {
    return static_cast<uint32_t>(_rand()) % 10000u + 1u;
}

void report_empty_tree(VD_CALLER) {
    VD_REPORT(NULL_POINTER);
}
// An empty child link met by the release of a tree: quiet misses leave its report out.
void report_empty_link() {
    VD_REPORT_MISS(NULL_POINTER);
}

// All bits set when p's priority is greater than a's, else none.
int32_t parent_greater_mask(_bt_node_t *p, _bt_node_t *a) {
    return -static_cast<int32_t>(priority_of(p) > priority_of(a));
}

// Lifts the new node a while its parent's priority is greater, up to the handle's node.
void sift_up(_bt_node_t *handle, _bt_node_t *a, vardelo_compare_fn compare, void *context) {
    while (a != handle && a->parent != nullptr) {
        _bt_node_t *p = a->parent;
        // Two comparisons per step, both with the parent's key first, where one would tell the
        // side: the calls are part of the treap's documented behaviour, not a slip. Each
        // comparison's sign is masked with the priorities' order, so one branch remains: above
        // the place where the new node stops the priorities are in heap order and that branch
        // is nearly never taken, where the sign alone goes either way.
        const int32_t towards_left = compare(key_of(p), key_of(a), context);
        if ((towards_left & parent_greater_mask(p, a)) > 0)
            _self_balanced_binary_search_tree_rotate_right(p);
        const int32_t towards_right = compare(key_of(p), key_of(a), context);
        if ((towards_right & parent_greater_mask(p, a)) < 0)
            _self_balanced_binary_search_tree_rotate_left(p);
        a = p;
    }
}

// Sinks n while a child has a smaller priority, lifting the child with the smaller priority.
void sift_down(_bt_node_t *n) {
    for (;;) {
        _bt_node_t *l = n->left;
        _bt_node_t *r = n->right;
        const bool take_left = l != nullptr && (r == nullptr || priority_of(l) < priority_of(r));
        _bt_node_t *c = take_left ? l : r;
        if (c == nullptr || priority_of(c) >= priority_of(n)) return;
        if (take_left)
            _self_balanced_binary_search_tree_rotate_right(n);
        else
            _self_balanced_binary_search_tree_rotate_left(n);
    }
}

// The end of a removal once the node whose key goes is unlinked, by key or as a known node:
// the unlinked node and its record are released, and the node that received the successor's
// record sinks to its priority's place. A lone root, which the engine leaves linked, empties
// the tree.
_bt_node_t *finish_remove(_bt_node_t **treap, const vardelo::detail::Unlinked &out,
                          int8_t adjust_root) {
    _bt_node_t *unlinked = out.node;
    if (unlinked == *treap && unlinked->parent == nullptr && unlinked->left == nullptr &&
        unlinked->right == nullptr) {
        treap_tree_delete_node(unlinked);
        *treap = nullptr;
        return nullptr;
    }
    if (out.found != unlinked) sift_down(out.found);
    treap_tree_delete_node(unlinked);
    if (adjust_root != 0) *treap = topmost(*treap);
    return out.replaced;
}

}  // namespace

extern "C" {

VARDELO_API treap_tree_t treap_tree_new(void *key) {
    return Kind::new_node(key, draw_priority());
}

VARDELO_API treap_tree_t treap_tree_insert(treap_tree_t *treap, void *key,
                                           vardelo_compare_fn compare, void *context,
                                           int8_t adjust_root) {
    VD_REFUSE_IF(compare == nullptr, INVALID_INPUT, nullptr);
    // A null handle address cannot name a tree: refused like an empty tree.
    VD_REFUSE_IF(treap == nullptr, NULL_POINTER, nullptr);
    _bt_node_t *node = Kind::insert(*treap, key, draw_priority(), compare, context);
    if (node == nullptr) return nullptr;
    sift_up(*treap, node, compare, context);
    if (adjust_root != 0) *treap = topmost(*treap);
    return node;
}

VARDELO_API treap_tree_t treap_tree_remove(treap_tree_t *treap, void *key,
                                           vardelo_compare_fn compare, void *context,
                                           int8_t adjust_root) {
    VD_REFUSE_IF(treap == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(*treap == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    const vardelo::detail::Unlinked out = Kind::remove(treap, key, compare, context);
    // An absent key: the engine's removal has written its report with ELEMENT_NOT_FOUND.
    if (out.node == nullptr) return nullptr;
    return finish_remove(treap, out, adjust_root);
}

VARDELO_API treap_tree_t treap_tree_remove_node(treap_tree_t *treap, treap_tree_t node,
                                                int8_t adjust_root) {
    VD_REFUSE_IF(treap == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(*treap == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(!vardelo::detail::climbs_to(node, *treap), INVALID_INPUT, nullptr);
    return finish_remove(treap, vardelo::detail::unlink_node(treap, node), adjust_root);
}

VARDELO_API treap_tree_t treap_tree_search(treap_tree_t treap, void *key,
                                           vardelo_compare_fn compare, void *context) {
    return Kind::search(treap, key, compare, context);
}

VARDELO_API void *treap_tree_get_key(treap_tree_t treap) {
    VD_REFUSE_IF(treap == nullptr, NULL_POINTER, nullptr);
    return Kind::key_of(treap->key);
}

VARDELO_API uint32_t treap_tree_get_priority(treap_tree_t treap) {
    VD_REFUSE_IF(treap == nullptr, NULL_POINTER, 0);
    return priority_of(treap);
}

VARDELO_API int8_t treap_tree_is_empty(treap_tree_t treap) {
    VD_REFUSE_IF(treap == nullptr, NULL_POINTER, 1);
    return treap->parent == nullptr && treap->left == nullptr && treap->right == nullptr &&
           Kind::key_of(treap->key) == nullptr;
}

VARDELO_API int8_t treap_tree_is_leaf(treap_tree_t treap) {
    return static_cast<int8_t>(_binary_tree_leaf(treap));
}

VARDELO_API int8_t treap_tree_compare_trees(treap_tree_t treap1, treap_tree_t treap2,
                                            vardelo_compare_fn compare, void *context) {
    return static_cast<int8_t>(Kind::compare_trees(treap1, treap2, compare, context));
}

VARDELO_API void treap_tree_delete_node(treap_tree_t treap) {
    VD_REFUSE_IF(treap == nullptr, NULL_POINTER);
    Kind::delete_node(treap);
}

VARDELO_API void treap_tree_delete(treap_tree_t treap) {
    if (treap == nullptr)
        report_empty_tree();
    else
        vardelo::detail::release_subtree(treap, treap_tree_delete_node, report_empty_link);
}

VARDELO_API treap_tree_t treap_tree_get_max(treap_tree_t treap) {
    return _binary_search_tree_get_max(treap);
}

VARDELO_API treap_tree_t treap_tree_get_min(treap_tree_t treap) {
    return _binary_search_tree_get_min(treap);
}

VARDELO_API treap_tree_t treap_tree_get_parent(treap_tree_t treap) {
    return _binary_tree_get_parent(treap);
}

VARDELO_API treap_tree_t treap_tree_get_left_child(treap_tree_t treap) {
    return _binary_tree_get_left_child(treap);
}

VARDELO_API treap_tree_t treap_tree_get_right_child(treap_tree_t treap) {
    return _binary_tree_get_right_child(treap);
}

VARDELO_API treap_tree_t treap_tree_get_root(treap_tree_t treap) {
    return _binary_tree_get_root(treap);
}

VARDELO_API int32_t treap_tree_get_depth(treap_tree_t treap) {
    return _binary_tree_get_depth(treap);
}

VARDELO_API int32_t treap_tree_get_height(treap_tree_t treap) {
    return _binary_tree_get_height(treap);
}

VARDELO_API int32_t treap_tree_get_size(treap_tree_t treap) {
    return _binary_tree_get_size(treap);
}

VARDELO_API void treap_tree_preorder(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                     void *context) {
    Kind::walk(treap, key_handler, context, _binary_tree_preorder);
}

VARDELO_API void treap_tree_inorder(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                    void *context) {
    Kind::walk(treap, key_handler, context, _binary_tree_inorder);
}

VARDELO_API void treap_tree_reverse_inorder(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                            void *context) {
    Kind::walk(treap, key_handler, context, _binary_tree_reverse_inorder);
}

VARDELO_API void treap_tree_postorder(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                      void *context) {
    Kind::walk(treap, key_handler, context, _binary_tree_postorder);
}

VARDELO_API void treap_tree_level_order(treap_tree_t treap, vardelo_key_handler_fn key_handler,
                                        void *context) {
    Kind::walk(treap, key_handler, context, _binary_tree_level_order);
}

VARDELO_API void treap_tree_show_indented(treap_tree_t treap, vardelo_level_handler_fn key_handler,
                                          void *context) {
    Kind::show_indented(treap, key_handler, context);
}

// ----- bounds and a walk that can stop (1.1) ----------------------------------------------------

VARDELO_API treap_tree_t treap_tree_lower_bound(treap_tree_t treap, void *key,
                                                vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::bound_node(treap, key, compare, context, false, Kind::node_key);
}

VARDELO_API treap_tree_t treap_tree_upper_bound(treap_tree_t treap, void *key,
                                                vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::bound_node(treap, key, compare, context, true, Kind::node_key);
}

VARDELO_API int32_t treap_tree_inorder_until(treap_tree_t treap, vardelo_key_visitor_fn visitor,
                                             void *context) {
    VD_REFUSE_IF(visitor == nullptr, NULL_POINTER, -1);
    return vardelo::detail::inorder_until(treap, visitor, context, Kind::node_key);
}

// ----- Graphviz output (1.1) -------------------------------------------------------------------

VARDELO_API int32_t treap_tree_write_dot(treap_tree_t treap, void *stream,
                                         vardelo_dot_label_fn key_label, void *context) {
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    vardelo::detail::DotWriter w(stream);
    auto describe = [&](vardelo::detail::DotWriter &out, _bt_node_t *n) {
        char priority[24];
        snprintf(priority, sizeof priority, "p=%u", treap_tree_get_priority(n));
        out.text("label=");
        vardelo::detail::key_label(out, key_label, treap_tree_get_key(n), context, priority);
    };
    VD_REFUSE_IF(!vardelo::detail::write_binary_tree_dot(treap, w, describe), w.failure(), -1);
    return 0;
}

}  // extern "C"
