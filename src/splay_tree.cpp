// Splay tree: caller's keys in engine nodes, restructured by a top-down splay before every
// insertion and removal.
//
// The splay descends from the root, hanging the nodes found smaller than the key on a
// right-leaning chain and the greater ones on a left-leaning chain below a header record on the
// stack, rotating whenever two steps go the same way; it then reassembles the tree around the
// last node reached. No allocation, no recursion; every link goes through the engine's child
// setters so that parent links stay exact.
#include "splay_tree.h"

#include "internal/binary_tree_walk.h"
#include "internal/check.h"
#include "internal/tree_bounds.h"

namespace {

constexpr const char kModule[] = "src/splay_tree";

void report_empty_tree(VD_CALLER) {
    VD_REPORT(NULL_POINTER);
}
// An empty child link met by the release of a tree: quiet misses leave its report out.
void report_empty_link() {
    VD_REPORT_MISS(NULL_POINTER);
}

// The splay's comparison of the key it splays around with a node's key.
struct KeySign {
    void *key;
    vardelo_compare_fn compare;
    void *context;
    int32_t operator()(_bt_node_t *node) const { return compare(key, node->key, context); }
};

// What the comparison with the key of a known node `target` answers, read from the tree's
// links: before the splay, each node of the path from the root down to `target` has its parent
// link pointed at its child on that path, and each gets its parent back as the splay's descent
// first asks about it (the descent asks about the path's nodes in order, and a node's parent
// link is read or written only once it has been asked about). Only the path's nodes are asked.
class PathSign {
public:
    PathSign(_bt_node_t *root, _bt_node_t *target) : target_(target), above_(root->parent) {
        _bt_node_t *child = target;
        for (_bt_node_t *n = child == root ? nullptr : target->parent; n != nullptr;) {
            _bt_node_t *up = n->parent;
            n->parent = child;
            if (n == root) break;
            child = n;
            n = up;
        }
    }
    int32_t operator()(_bt_node_t *node) {
        if (node == target_) return 0;
        if (node == last_) return last_sign_;
        last_sign_ = node->left != nullptr && node->left == node->parent ? -1 : 1;
        node->parent = above_;
        above_ = node;
        last_ = node;
        return last_sign_;
    }

private:
    _bt_node_t *target_;
    _bt_node_t *above_;  // the parent of the next node of the path the descent reaches
    _bt_node_t *last_ = nullptr;
    int32_t last_sign_ = 0;
};

// Every key of a removed node's left subtree is smaller than its own.
struct Greater {
    int32_t operator()(_bt_node_t *) const { return 1; }
};

// Brings the node whose key `sign` places at 0, or the last node on the way to it, to the root
// of `tree`; `sign(n)` is the comparison of that key with n's key.
template <typename Sign>
_bt_node_t *splay(_bt_node_t *tree, Sign &sign) {
    VD_REFUSE_IF(tree == nullptr, NULL_POINTER, nullptr);
    _bt_node_t header{nullptr, nullptr, nullptr, nullptr};
    _bt_node_t *smaller = &header;  // last node of the chain of smaller nodes
    _bt_node_t *greater = &header;  // last node of the chain of greater nodes
    _bt_node_t *t = tree;
    for (;;) {
        const int32_t c = sign(t);
        if (c < 0) {
            if (t->left == nullptr) break;
            if (sign(t->left) < 0) {
                t = _self_balanced_binary_search_tree_rotate_right(t);
                if (t->left == nullptr) break;
            }
            _binary_tree_set_left_child(greater, t);
            greater = t;
            t = t->left;
        } else if (c > 0) {
            if (t->right == nullptr) break;
            if (sign(t->right) > 0) {
                t = _self_balanced_binary_search_tree_rotate_left(t);
                if (t->right == nullptr) break;
            }
            _binary_tree_set_right_child(smaller, t);
            smaller = t;
            t = t->right;
        } else {
            break;
        }
    }
    _binary_tree_set_right_child(smaller, t->left);
    _binary_tree_set_left_child(greater, t->right);
    _binary_tree_set_left_child(t, header.right);
    _binary_tree_set_right_child(t, header.left);
    t->parent = nullptr;
    return t;
}

// The removal past its checks: the splay around the key (`sign`), then, when the key is
// present, the splay of the root's left subtree (`below` compares the key with its keys) and
// the release of the root. Returns the new root, or the splayed tree when the key is absent.
template <typename Sign, typename Below>
_bt_node_t *remove_splayed(_bt_node_t *tree, Sign &sign, Below &below) {
    _bt_node_t *t = splay(tree, sign);
    if (sign(t) != 0) return t;
    _bt_node_t *x;
    if (t->left != nullptr) {
        // Every key on the left is smaller: its greatest node rises, with no right child.
        x = splay(t->left, below);
        _binary_tree_set_right_child(x, t->right);
    } else {
        x = t->right;
        if (x != nullptr) x->parent = nullptr;
    }
    splay_tree_delete_node(t);
    return x;
}

}  // namespace

extern "C" {

VARDELO_API splay_tree_t splay_tree_new(void *key) {
    return _binary_tree_new(key);
}

VARDELO_API splay_tree_t splay_tree_insert(splay_tree_t _splay_tree, void *key,
                                           vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    _bt_node_t *n = _binary_tree_new(key);
    if (n == nullptr) return nullptr;
    if (_splay_tree == nullptr) return n;
    KeySign sign{key, compare, context};
    _bt_node_t *t = splay(_splay_tree, sign);
    if (compare(key, t->key, context) < 0) {
        _binary_tree_set_left_child(n, t->left);
        t->left = nullptr;
        _binary_tree_set_right_child(n, t);
        return n;
    }
    if (compare(key, t->key, context) == 0) {
        _binary_tree_delete_node(n);
        return t;
    }
    _binary_tree_set_right_child(n, t->right);
    t->right = nullptr;
    _binary_tree_set_left_child(n, t);
    return n;
}

VARDELO_API splay_tree_t splay_tree_remove(splay_tree_t _splay_tree, void *key,
                                           vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(_splay_tree == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    KeySign sign{key, compare, context};
    return remove_splayed(_splay_tree, sign, sign);
}

VARDELO_API splay_tree_t splay_tree_remove_node(splay_tree_t _splay_tree, splay_tree_t node) {
    VD_REFUSE_IF(_splay_tree == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(!vardelo::detail::climbs_to(node, _splay_tree), INVALID_INPUT, nullptr);
    PathSign sign(_splay_tree, node);
    Greater below;
    return remove_splayed(_splay_tree, sign, below);
}

VARDELO_API splay_tree_t splay_tree_search(splay_tree_t splay_tree, void *key,
                                           vardelo_compare_fn compare, void *context) {
    return _binary_search_tree_search(splay_tree, key, compare, context);
}

VARDELO_API void *splay_tree_get_key(splay_tree_t splay_tree) {
    VD_REFUSE_IF(splay_tree == nullptr, NULL_POINTER, nullptr);
    return splay_tree->key;
}

VARDELO_API int32_t splay_tree_is_empty(splay_tree_t splay_tree) {
    // A null tree is the empty tree: its four readings through the engine report, and quiet
    // misses leave those reports out.
    if (splay_tree == nullptr && vardelo::detail::quiet_misses_on()) return 1;
    return _binary_tree_get_parent(splay_tree) == nullptr &&
           _binary_tree_get_left_child(splay_tree) == nullptr &&
           _binary_tree_get_right_child(splay_tree) == nullptr &&
           _binary_tree_get_key(splay_tree) == nullptr;
}

VARDELO_API void splay_tree_delete_node(splay_tree_t splay_tree) {
    VD_REFUSE_IF(splay_tree == nullptr, NULL_POINTER);
    _binary_tree_delete_node(splay_tree);
}

VARDELO_API void splay_tree_delete(splay_tree_t splay_tree) {
    if (splay_tree == nullptr)
        report_empty_tree();
    else
        vardelo::detail::release_subtree(splay_tree, _binary_tree_delete_node, report_empty_link);
}

VARDELO_API splay_tree_t splay_tree_get_max(splay_tree_t splay_tree) {
    return _binary_search_tree_get_max(splay_tree);
}

VARDELO_API splay_tree_t splay_tree_get_min(splay_tree_t splay_tree) {
    return _binary_search_tree_get_min(splay_tree);
}

VARDELO_API splay_tree_t splay_tree_get_parent(splay_tree_t splay_tree) {
    return _binary_tree_get_parent(splay_tree);
}

VARDELO_API splay_tree_t splay_tree_get_left_child(splay_tree_t splay_tree) {
    return _binary_tree_get_left_child(splay_tree);
}

VARDELO_API splay_tree_t splay_tree_get_right_child(splay_tree_t splay_tree) {
    return _binary_tree_get_right_child(splay_tree);
}

VARDELO_API splay_tree_t splay_tree_get_root(splay_tree_t splay_tree) {
    return _binary_tree_get_root(splay_tree);
}

VARDELO_API int32_t splay_tree_get_depth(splay_tree_t splay_tree) {
    return _binary_tree_get_depth(splay_tree);
}

VARDELO_API int32_t splay_tree_get_height(splay_tree_t splay_tree) {
    return _binary_tree_get_height(splay_tree);
}

VARDELO_API int32_t splay_tree_get_size(splay_tree_t splay_tree) {
    return _binary_tree_get_size(splay_tree);
}

VARDELO_API int32_t splay_tree_is_leaf(splay_tree_t splay_tree) {
    return _binary_tree_leaf(splay_tree);
}

VARDELO_API int32_t splay_tree_compare_trees(splay_tree_t splay_tree1, splay_tree_t splay_tree2,
                                             vardelo_compare_fn compare, void *context) {
    return _binary_tree_compare_trees(splay_tree1, splay_tree2, compare, context);
}

VARDELO_API void splay_tree_preorder(splay_tree_t splay_tree, vardelo_key_handler_fn key_handler,
                                     void *context) {
    _binary_tree_preorder(splay_tree, key_handler, context);
}

VARDELO_API void splay_tree_inorder(splay_tree_t splay_tree, vardelo_key_handler_fn key_handler,
                                    void *context) {
    _binary_tree_inorder(splay_tree, key_handler, context);
}

VARDELO_API void splay_tree_reverse_inorder(splay_tree_t splay_tree,
                                            vardelo_key_handler_fn key_handler, void *context) {
    _binary_tree_reverse_inorder(splay_tree, key_handler, context);
}

VARDELO_API void splay_tree_postorder(splay_tree_t splay_tree, vardelo_key_handler_fn key_handler,
                                      void *context) {
    _binary_tree_postorder(splay_tree, key_handler, context);
}

VARDELO_API void splay_tree_level_order(splay_tree_t splay_tree, vardelo_key_handler_fn key_handler,
                                        void *context) {
    _binary_tree_level_order(splay_tree, key_handler, context);
}

VARDELO_API void splay_tree_show_indented(splay_tree_t splay_tree,
                                          vardelo_level_handler_fn key_handler, void *context) {
    _binary_tree_show_indented(splay_tree, key_handler, context, 0);
}

// ----- bounds and a walk that can stop (1.1) ----------------------------------------------------

VARDELO_API splay_tree_t splay_tree_lower_bound(splay_tree_t tree, void *key,
                                                vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::bound_node(tree, key, compare, context, false,
                                       vardelo::detail::plain_key);
}

VARDELO_API splay_tree_t splay_tree_upper_bound(splay_tree_t tree, void *key,
                                                vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::bound_node(tree, key, compare, context, true,
                                       vardelo::detail::plain_key);
}

VARDELO_API int32_t splay_tree_inorder_until(splay_tree_t tree, vardelo_key_visitor_fn visitor,
                                             void *context) {
    VD_REFUSE_IF(visitor == nullptr, NULL_POINTER, -1);
    return vardelo::detail::inorder_until(tree, visitor, context, vardelo::detail::plain_key);
}

}  // extern "C"
