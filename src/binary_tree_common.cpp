// Binary tree engine: the node record, its links, measures, walks and rotations, and the
// unbalanced binary-search-tree search, insertion and removal that every tree kind builds on.
//
// Invariants kept by every linking operation: a node made the child of p has its parent link
// set to p; links of replaced or detached children are left alone. In a search tree every key
// of a left subtree compares below its node's key and every key of a right subtree above it.
// Nothing here recurses per level: walks climb back through parent links (binary_tree_walk.h),
// with a frame stack for children linked by hand, and so does the comparison of two trees.
// Key removal is a search followed by the unlink of the node found (unlink_node), which the
// tree kinds and the ordered map also call with a node they already know.
#include "binary_tree_common.h"

#include <cstddef>
#include <cstdint>

#include "queue.h"

#include "internal/binary_tree_walk.h"
#include "internal/check.h"
#include "internal/memory.h"
#include "internal/tree_bounds.h"
#include "internal/tree_dot.h"

static_assert(offsetof(_bt_node_t, key) == 0);
static_assert(offsetof(_bt_node_t, parent) == sizeof(void *));
static_assert(offsetof(_bt_node_t, left) == 2 * sizeof(void *));
static_assert(offsetof(_bt_node_t, right) == 3 * sizeof(void *));
static_assert(sizeof(_bt_node_t) == 4 * sizeof(void *));

namespace {

constexpr const char kModule[] = "src/binary_tree_common";

using vardelo::detail::NoVisit;
using vardelo::detail::report_empty_tree;
using vardelo::detail::walk_subtree;

void empty_subtree_reached() {
    vardelo_errno = NOT_EXCEPTION;
}

// A walk through children linked by hand whose frame stack could not grow ends where it stood.
void report_walk_cut_short(VD_CALLER) {
    VD_REPORT(MEMORY_ALLOCATION);
}

bool valid_direction(int32_t dir) {
    return dir == -1 || dir == 1;
}

// Walks calling a key handler at one of the three visiting points; empty links store
// NOT_EXCEPTION as they are reached.
enum class Visit { kPre, kIn, kPost };

template <Visit When>
struct KeyVisitor : NoVisit {
    vardelo_key_handler_fn handler;
    void *context;
    KeyVisitor(vardelo_key_handler_fn h, void *c) : handler(h), context(c) {}
    void pre(_bt_node_t *n, int32_t) {
        if (When == Visit::kPre) handler(n->key, context);
    }
    void in(_bt_node_t *n, int32_t) {
        if (When == Visit::kIn) handler(n->key, context);
    }
    void post(_bt_node_t *n, int32_t) {
        if (When == Visit::kPost) handler(n->key, context);
    }
    void empty() { empty_subtree_reached(); }
};

template <Visit When, bool Mirror>
void walk_keys(_bt_node_t *tree, vardelo_key_handler_fn key_handler, void *context,
               VD_CALLER) {
    if (tree == nullptr) {
        empty_subtree_reached();
        return;
    }
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    KeyVisitor<When> visitor(key_handler, context);
    if (!walk_subtree<Mirror>(tree, 0, visitor)) report_walk_cut_short(vd_public_name);
}

// ----- comparison of two trees ---------------------------------------------------------------
//
// compare(a, b) = the left pair's result if not 0, else the keys' comparison if not 0, else the
// right pair's result; both pairs are compared before the keys. The walk runs over pairs of
// nodes in post-order, climbing back through parent links, and keeps, for each pair whose right
// pair is under way, the result of its left pair: a stack that grows only with the right turns
// of the path. A pair that cannot be climbed back from (a child linked by hand under a second
// parent) is compared as a pair of trees of its own, with the place to come back to kept on a
// second stack; so nothing recurses, whatever the links.

using vardelo::detail::FrameStack;

bool walkable(_bt_node_t *child, _bt_node_t *parent) {
    return child != nullptr && child->parent == parent;
}

// A pair of trees of which one or both are empty. Exactly one missing is reported as an empty
// tree handed in, and the comparison goes on with a null key for it; for a pair of children
// met on the way (`children`) that is a report of a call that succeeds, which quiet misses
// leave out.
int32_t compare_lone_pair(_bt_node_t *a, _bt_node_t *b, vardelo_compare_fn compare, void *context,
                          bool children = true) {
    if (a == nullptr && b == nullptr) return 0;
    if (!children || !vardelo::detail::quiet_misses_on()) VD_REPORT(NULL_POINTER);
    if (compare == nullptr) return 0;
    return compare(a == nullptr ? nullptr : a->key, b == nullptr ? nullptr : b->key, context);
}

int32_t compare_subtrees(_bt_node_t *a, _bt_node_t *b, vardelo_compare_fn compare, void *context) {
    if (a == nullptr || b == nullptr) return compare_lone_pair(a, b, compare, context, false);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, 0);

    enum Stage : int32_t { kFresh, kAfterLeft, kAfterRight };
    struct Suspended {
        _bt_node_t *a, *b, *x, *y;
        Stage stage;
    };
    // 256 pending results inside the object, as the comparison has always kept: two trees whose
    // paths turn right fewer times than that are compared without an allocation.
    FrameStack<int32_t, 256> pending;
    FrameStack<Suspended> suspended;
    _bt_node_t *x = a;
    _bt_node_t *y = b;
    Stage stage = kFresh;
    int32_t result = 0;
    // Starts the pair (p, q) as trees of their own; x and y go on at `resume` afterwards.
    auto suspend = [&](_bt_node_t *p, _bt_node_t *q, Stage resume) {
        if (!suspended.push(Suspended{a, b, x, y, resume})) return false;
        a = x = p;
        b = y = q;
        stage = kFresh;
        return true;
    };
    for (;;) {
        if (stage == kFresh) {
            if (walkable(x->left, x) && walkable(y->left, y)) {
                x = x->left;
                y = y->left;
                continue;
            }
            if (x->left != nullptr && y->left != nullptr) {
                if (!suspend(x->left, y->left, kAfterLeft)) break;
                continue;
            }
            result = compare_lone_pair(x->left, y->left, compare, context);
            stage = kAfterLeft;
        }
        if (stage == kAfterLeft) {
            if (!pending.push(result)) break;
            if (walkable(x->right, x) && walkable(y->right, y) && x->right != x->left &&
                y->right != y->left) {
                x = x->right;
                y = y->right;
                stage = kFresh;
                continue;
            }
            if (x->right != nullptr && y->right != nullptr) {
                if (!suspend(x->right, y->right, kAfterRight)) break;
                continue;
            }
            result = compare_lone_pair(x->right, y->right, compare, context);
        }
        const int32_t left = pending.top();
        pending.pop();
        if (left != 0) {
            result = left;
        } else {
            const int32_t here = compare(x->key, y->key, context);
            if (here != 0) result = here;
        }
        if (x == a) {
            if (suspended.empty()) return result;
            const Suspended back = suspended.top();
            suspended.pop();
            a = back.a;
            b = back.b;
            x = back.x;
            y = back.y;
            stage = back.stage;
            continue;
        }
        const bool from_left = x->parent->left == x;
        x = x->parent;
        y = y->parent;
        stage = from_left ? kAfterLeft : kAfterRight;
    }
    // A stack could not grow: the comparison ends with its report.
    VD_REPORT(MEMORY_ALLOCATION);
    return 0;
}

}  // namespace

namespace vardelo::detail {

// The report of an operation reached with an empty tree. The release meets it at every empty
// child link and the search where its descent falls off the tree, so it is written from this
// one place.
void report_empty_tree(const char *vd_public_name) {
    VD_REPORT(NULL_POINTER);
}

// The same report where a successful call meets it: an empty child link reached by a release,
// or a search that fell off the tree. Quiet misses leave it out.
void report_empty_link() {
    VD_REPORT_MISS(NULL_POINTER);
}

void report_key_not_found(const char *vd_public_name) {
    VD_REPORT(ELEMENT_NOT_FOUND);
}

Unlinked unlink_node(_bt_node_t **root, _bt_node_t *found) {
    Unlinked out;
    out.found = found;
    _bt_node_t *node = found;
    // (The successor is the leftmost node of the right subtree; a node with a right child is
    // never the greatest, so the refusal of _binary_search_tree_next cannot apply here.)
    if (node->left != nullptr && node->right != nullptr) {
        _bt_node_t *successor = _binary_search_tree_get_min(node->right);
        void *removed = node->key;
        node->key = successor->key;
        successor->key = removed;
        node = successor;
    }
    out.node = node;
    out.replaced = node->left != nullptr ? node->left : node->right;
    out.parent = node->parent;
    if (out.parent != nullptr) {
        out.left = out.parent->left == node;
        if (out.replaced != nullptr) {
            _binary_tree_set_parent(out.replaced, out.parent, out.left ? -1 : 1);
        } else if (out.left) {
            out.parent->left = nullptr;
        } else {
            out.parent->right = nullptr;
        }
        // A handle left below the root (after a call with adjust_root 0) may name the node
        // unlinked here: it moves to the node that took its place, or to the parent of a leaf,
        // so that it never names a released node.
        if (*root == node) *root = out.replaced != nullptr ? out.replaced : out.parent;
    } else if (out.replaced != nullptr) {
        out.replaced->parent = nullptr;
        *root = out.replaced;
        // The new root has no parent to hang under: this is refused with its report, and the
        // removal still succeeds (quiet misses leave that report out).
        if (!vardelo::detail::quiet_misses_on()) _binary_tree_set_parent(out.replaced, nullptr, 0);
    }
    return out;
}

Unlinked remove_key(_bt_node_t **bst, void *key, vardelo_compare_fn compare, void *context,
                    _bt_node_t **my_deleted, const char *vd_public_name) {
    VD_REFUSE_IF(bst == nullptr, NULL_POINTER, Unlinked{});
    VD_REFUSE_IF(*bst == nullptr, NULL_POINTER, Unlinked{});
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, Unlinked{});
    // Without a place for the unlinked node the caller could never release it.
    VD_REFUSE_IF(my_deleted == nullptr, NULL_POINTER, Unlinked{});
    return remove_below(bst, key, compare, context, my_deleted);
}

Unlinked remove_known(_bt_node_t **bst, _bt_node_t *node, _bt_node_t **my_deleted,
                      const char *vd_public_name) {
    VD_REFUSE_IF(bst == nullptr, NULL_POINTER, Unlinked{});
    VD_REFUSE_IF(*bst == nullptr, NULL_POINTER, Unlinked{});
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, Unlinked{});
    VD_REFUSE_IF(my_deleted == nullptr, NULL_POINTER, Unlinked{});
    VD_REFUSE_IF(!climbs_to(node, *bst), INVALID_INPUT, Unlinked{});
    const Unlinked out = unlink_node(bst, node);
    *my_deleted = out.node;
    return out;
}

}  // namespace vardelo::detail

extern "C" {

// ----- node life and links -------------------------------------------------------------------

VARDELO_API _binary_tree_t _binary_tree_new(void *key) {
    auto *block = vardelo::detail::new_record<vardelo::detail::NodeBlock>();
    if (block == nullptr) return nullptr;
    block->node = _bt_node_t{key, nullptr, nullptr, nullptr};
    block->tag = vardelo::detail::NodeTag{vardelo::detail::kNodeLive, 0};
    return &block->node;
}

VARDELO_API _binary_tree_t _binary_tree_create_node(_binary_tree_t parent, _binary_tree_t left,
                                                    _binary_tree_t right, void *key, int32_t dir) {
    VD_REFUSE_IF(parent == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_SILENTLY_IF(!valid_direction(dir), INVALID_INPUT, nullptr);
    _binary_tree_t node = _binary_tree_new(key);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    if (left != nullptr && left->parent != parent)
        VD_TRACE("[_binary_tree_create_node] invalid parent pointer %p for left child %p\n",
                 static_cast<void *>(parent), static_cast<void *>(left));
    if (right != nullptr && right->parent != parent)
        VD_TRACE("[_binary_tree_create_node] invalid parent pointer %p for left child %p\n",
                 static_cast<void *>(parent), static_cast<void *>(right));
    _binary_tree_set_left_child(node, left);
    _binary_tree_set_right_child(node, right);
    _binary_tree_set_parent(node, parent, dir);
    return node;
}

VARDELO_API void _binary_tree_delete_node(_binary_tree_node_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    *node = _bt_node_t{nullptr, nullptr, nullptr, nullptr};
    // A record made in the same block may live on in another node.
    vardelo::detail::release_parts(node, vardelo::detail::kNodeLive);
}

VARDELO_API void _binary_tree_delete(_binary_tree_t tree) {
    if (tree == nullptr)
        report_empty_tree();
    else
        vardelo::detail::release_subtree(tree, _binary_tree_delete_node,
                                         vardelo::detail::report_empty_link);
}

VARDELO_API _binary_tree_t _binary_tree_get_parent(_binary_tree_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return node->parent;
}

VARDELO_API _binary_tree_t _binary_tree_get_left_child(_binary_tree_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return node->left;
}

VARDELO_API _binary_tree_t _binary_tree_get_right_child(_binary_tree_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return node->right;
}

VARDELO_API void *_binary_tree_get_key(_binary_tree_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return node->key;
}

VARDELO_API void _binary_tree_set_key(_binary_tree_t node, void *key) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    node->key = key;
}

VARDELO_API void _binary_tree_set_left_child(_binary_tree_t node, _binary_tree_t child) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    node->left = child;
    if (child != nullptr) child->parent = node;
}

VARDELO_API void _binary_tree_set_right_child(_binary_tree_t node, _binary_tree_t child) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    node->right = child;
    if (child != nullptr) child->parent = node;
}

VARDELO_API void _binary_tree_set_parent(_binary_tree_t node, _binary_tree_t parent, int32_t dir) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    VD_REFUSE_IF(parent == nullptr, NULL_POINTER);
    VD_REFUSE_SILENTLY_IF(!valid_direction(dir), INVALID_INPUT);
    if (dir == -1)
        _binary_tree_set_left_child(parent, node);
    else
        _binary_tree_set_right_child(parent, node);
}

VARDELO_API void _binary_tree_join(_binary_tree_t parent, _binary_tree_t left,
                                   _binary_tree_t right) {
    VD_REFUSE_IF(right == nullptr, NULL_POINTER);
    VD_REFUSE_IF(left == nullptr, NULL_POINTER);
    VD_REFUSE_IF(parent == nullptr, NULL_POINTER);
    _binary_tree_set_left_child(parent, left);
    _binary_tree_set_right_child(parent, right);
}

VARDELO_API void _binary_tree_split(_binary_tree_t parent, _binary_tree_t *left,
                                    _binary_tree_t *right) {
    VD_REFUSE_IF(parent == nullptr, NULL_POINTER);
    VD_REFUSE_IF(left == nullptr, NULL_POINTER);
    VD_REFUSE_IF(right == nullptr, NULL_POINTER);
    *left = parent->left;
    *right = parent->right;
    parent->left = nullptr;
    parent->right = nullptr;
}

VARDELO_API _binary_tree_t _binary_tree_get_root(_binary_tree_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::topmost(node);
}

// ----- measures and predicates ---------------------------------------------------------------

VARDELO_API int32_t _binary_tree_get_size(_binary_tree_t tree) {
    struct Counter : NoVisit {
        int32_t size = 0;
        void pre(_bt_node_t *, int32_t) { ++size; }
    } counter;
    if (tree != nullptr && !walk_subtree<false>(tree, 0, counter)) {
        report_walk_cut_short();
        return 0;
    }
    empty_subtree_reached();
    return counter.size;
}

VARDELO_API int32_t _binary_tree_get_height(_binary_tree_t tree) {
    struct Deepest : NoVisit {
        int32_t height = 0;
        void pre(_bt_node_t *, int32_t level) {
            if (level + 1 > height) height = level + 1;
        }
    } deepest;
    if (tree != nullptr && !walk_subtree<false>(tree, 0, deepest)) {
        report_walk_cut_short();
        return 0;
    }
    empty_subtree_reached();
    return deepest.height;
}

VARDELO_API int32_t _binary_tree_get_depth(_binary_tree_t node) {
    int32_t depth = -1;
    for (_bt_node_t *n = node; n != nullptr; n = n->parent) ++depth;
    empty_subtree_reached();
    return depth;
}

VARDELO_API int32_t _binary_tree_leaf(_binary_tree_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, -1);
    return node->left == nullptr && node->right == nullptr;
}

VARDELO_API int32_t _binary_tree_is_empty(_binary_tree_t tree) {
    VD_REFUSE_IF(tree == nullptr, NULL_POINTER, -1);
    return tree->key == nullptr && tree->parent == nullptr && tree->left == nullptr &&
           tree->right == nullptr;
}

VARDELO_API int32_t _binary_tree_compare_trees(_binary_tree_t bt1, _binary_tree_t bt2,
                                               vardelo_compare_fn compare, void *context) {
    return compare_subtrees(bt1, bt2, compare, context);
}

// ----- walks ---------------------------------------------------------------------------------

VARDELO_API void _binary_tree_preorder(_binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                       void *context) {
    walk_keys<Visit::kPre, false>(tree, key_handler, context);
}

VARDELO_API void _binary_tree_inorder(_binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                      void *context) {
    walk_keys<Visit::kIn, false>(tree, key_handler, context);
}

VARDELO_API void _binary_tree_reverse_inorder(_binary_tree_t tree,
                                              vardelo_key_handler_fn key_handler, void *context) {
    walk_keys<Visit::kIn, true>(tree, key_handler, context);
}

VARDELO_API void _binary_tree_postorder(_binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                        void *context) {
    walk_keys<Visit::kPost, false>(tree, key_handler, context);
}

namespace {
// The level of the deepest node below `tree`, counting `tree` as level 0.
int32_t deepest_level(_bt_node_t *tree) {
    struct Deepest : NoVisit {
        int32_t deepest = 0;
        void pre(_bt_node_t *, int32_t at) { deepest = at > deepest ? at : deepest; }
    } visitor;
    walk_subtree<false>(tree, 0, visitor);
    return visitor.deepest;
}
}  // namespace

VARDELO_API void _binary_tree_show_indented(_binary_tree_t tree,
                                            vardelo_level_handler_fn key_handler, void *context,
                                            int32_t level) {
    struct LevelVisitor : NoVisit {
        vardelo_level_handler_fn handler;
        void *context;
        LevelVisitor(vardelo_level_handler_fn h, void *c) : handler(h), context(c) {}
        void in(_bt_node_t *n, int32_t at) { handler(n->key, at, context); }
        void empty() { empty_subtree_reached(); }
    };
    if (tree == nullptr) {
        empty_subtree_reached();
        return;
    }
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    // A starting level from which the deepest node's level would pass INT32_MAX is refused
    // (the depth is measured only for a positive start; the kinds all start at 0).
    VD_REFUSE_IF(level > 0 && level > INT32_MAX - deepest_level(tree), INVALID_INPUT);
    LevelVisitor visitor(key_handler, context);
    if (!walk_subtree<true>(tree, level, visitor)) report_walk_cut_short();
}

VARDELO_API void _binary_tree_level_order(_binary_tree_t tree, vardelo_key_handler_fn key_handler,
                                          void *context) {
    if (tree == nullptr) return;
    // A null handler would be called at the first visit: refuse it like the other walks do.
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    queue_t queue = queue_new(64);
    if (queue == nullptr) return;
    // A push that fails (the queue reports it) ends the walk: the rest of the tree is unknown.
    auto push = [queue](_bt_node_t *n) {
        const int32_t before = queue_get_size(queue);
        queue_push_back(queue, n);
        return queue_get_size(queue) > before;
    };
    bool ok = push(tree);
    while (ok && queue_is_empty(queue) == 0) {
        auto *n = static_cast<_bt_node_t *>(queue_get_front(queue));
        queue_pop_front(queue);
        key_handler(n->key, context);
        if (n->left != nullptr) ok = push(n->left);
        if (ok && n->right != nullptr) ok = push(n->right);
    }
    queue_delete(queue);
}

// ----- rotations -----------------------------------------------------------------------------

namespace {

// Puts `y` in `x`'s place under x's former parent.
void take_place(_bt_node_t *x, _bt_node_t *y) {
    _bt_node_t *p = x->parent;
    y->parent = p;
    if (p == nullptr) return;
    if (p->left == x)
        p->left = y;
    else
        p->right = y;
}

}  // namespace

VARDELO_API _binary_search_tree_node_t
_self_balanced_binary_search_tree_rotate_left(_binary_search_tree_node_t x) {
    VD_REFUSE_IF(x == nullptr, NULL_POINTER, x);
    VD_REFUSE_IF(x->right == nullptr, NULL_POINTER, x);
    _bt_node_t *y = x->right;
    _bt_node_t *b = y->left;
    take_place(x, y);
    y->left = x;
    x->parent = y;
    x->right = b;
    if (b != nullptr) b->parent = x;
    return y;
}

VARDELO_API _binary_search_tree_node_t
_self_balanced_binary_search_tree_rotate_right(_binary_search_tree_node_t x) {
    VD_REFUSE_IF(x == nullptr, NULL_POINTER, x);
    VD_REFUSE_IF(x->left == nullptr, NULL_POINTER, x);
    _bt_node_t *y = x->left;
    _bt_node_t *b = y->right;
    take_place(x, y);
    y->right = x;
    x->parent = y;
    x->left = b;
    if (b != nullptr) b->parent = x;
    return y;
}

VARDELO_API _binary_search_tree_node_t
_self_balanced_binary_search_tree_rotate_left_double(_binary_search_tree_node_t x) {
    VD_REFUSE_IF(x == nullptr, INVALID_INPUT, nullptr);
    x->right = _self_balanced_binary_search_tree_rotate_right(x->right);
    return _self_balanced_binary_search_tree_rotate_left(x);
}

VARDELO_API _binary_search_tree_node_t
_self_balanced_binary_search_tree_rotate_right_double(_binary_search_tree_node_t x) {
    VD_REFUSE_IF(x == nullptr, INVALID_INPUT, nullptr);
    x->left = _self_balanced_binary_search_tree_rotate_left(x->left);
    return _self_balanced_binary_search_tree_rotate_right(x);
}

// ----- binary-search-tree operations ---------------------------------------------------------

namespace {

// The insertion's descent: the parent under which `key` would hang as a new leaf and the side.
// False when the insertion refuses (with its reports), the root is an empty node, or the key is
// present.
bool leaf_place(_bt_node_t *bst, void *key, vardelo_compare_fn compare, void *context,
                _bt_node_t **parent, int32_t *dir, VD_CALLER) {
    VD_REFUSE_IF(bst == nullptr, NULL_POINTER, false);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, false);
    if (_binary_tree_is_empty(bst) == 1) return false;
    return vardelo::detail::leaf_place_below(bst, key, compare, context, parent, dir);
}

}  // namespace

VARDELO_API _binary_search_tree_node_t _binary_search_tree_search(binary_search_tree_t bst,
                                                                  void *key,
                                                                  vardelo_compare_fn compare,
                                                                  void *context) {
    VD_REFUSE_IF(bst == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::search_below(bst, key, compare, context);
}

VARDELO_API _binary_search_tree_node_t _binary_search_tree_insert(binary_search_tree_t bst,
                                                                  void *key,
                                                                  vardelo_compare_fn compare,
                                                                  void *context) {
    _bt_node_t *parent = nullptr;
    int32_t dir = 0;
    if (!leaf_place(bst, key, compare, context, &parent, &dir)) return nullptr;
    return _binary_tree_create_node(parent, nullptr, nullptr, key, dir);
}

VARDELO_API _binary_search_tree_node_t
_binary_search_tree_remove(binary_search_tree_t *bst, void *key, vardelo_compare_fn compare,
                           void *context, binary_search_tree_t *my_deleted) {
    return vardelo::detail::remove_key(bst, key, compare, context, my_deleted).replaced;
}

VARDELO_API _binary_search_tree_node_t _binary_search_tree_get_min(binary_search_tree_t bst) {
    VD_REFUSE_IF(bst == nullptr, NULL_POINTER, nullptr);
    while (bst->left != nullptr) bst = bst->left;
    return bst;
}

VARDELO_API _binary_search_tree_node_t _binary_search_tree_get_max(binary_search_tree_t bst) {
    VD_REFUSE_IF(bst == nullptr, NULL_POINTER, nullptr);
    while (bst->right != nullptr) bst = bst->right;
    return bst;
}

VARDELO_API _binary_search_tree_node_t _binary_search_tree_next(binary_search_tree_t bst,
                                                                _binary_search_tree_node_t node) {
    VD_REFUSE_IF(bst == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    // Stepping past the end is a miss, not a refusal, under quiet misses.
    if (node == _binary_search_tree_get_max(bst)) {
        VD_REFUSE_IF(!vardelo::detail::quiet_misses_on(), INVALID_INPUT, nullptr);
        return nullptr;
    }
    return vardelo::detail::successor_of(node);
}

VARDELO_API _binary_search_tree_node_t _binary_search_tree_prev(binary_search_tree_t bst,
                                                                _binary_search_tree_node_t node) {
    VD_REFUSE_IF(bst == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    if (node == _binary_search_tree_get_min(bst)) {
        VD_REFUSE_IF(!vardelo::detail::quiet_misses_on(), INVALID_INPUT, nullptr);
        return nullptr;
    }
    return vardelo::detail::predecessor_of(node);
}

// ----- cursors by parent links (1.2) ------------------------------------------------------------

VARDELO_API _binary_search_tree_node_t
_binary_search_tree_successor(_binary_search_tree_node_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::successor_of(node);
}

VARDELO_API _binary_search_tree_node_t
_binary_search_tree_predecessor(_binary_search_tree_node_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::predecessor_of(node);
}

// ----- Graphviz output (1.1) -------------------------------------------------------------------

VARDELO_API int32_t _binary_tree_write_dot(_binary_tree_t tree, void *stream,
                                           vardelo_dot_label_fn key_label, void *context) {
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    vardelo::detail::DotWriter w(stream);
    auto describe = [&](vardelo::detail::DotWriter &out, _bt_node_t *n) {
        out.text("label=");
        vardelo::detail::key_label(out, key_label, n->key, context);
    };
    VD_REFUSE_IF(!vardelo::detail::write_binary_tree_dot(tree, w, describe), w.failure(), -1);
    return 0;
}

}  // extern "C"

namespace vardelo::detail {

_bt_node_t *insert_node(_bt_node_t *bst, _bt_node_t *node, vardelo_compare_fn compare,
                        void *context) {
    _bt_node_t *parent = nullptr;
    int32_t dir = 0;
    if (!leaf_place(bst, node->key, compare, context, &parent, &dir)) return nullptr;
    link_leaf(parent, node, dir);
    return node;
}

}  // namespace vardelo::detail
