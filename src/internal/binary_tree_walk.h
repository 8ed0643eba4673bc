// Depth-first walks over engine nodes in O(1) extra memory, shared by the engine and the tree
// kinds.
//
// The walk climbs back through parent links instead of keeping a stack, so a degenerate tree of
// any height is walked without recursion. It only descends into a child whose parent link names
// the node it comes from; a child linked by hand with a stale parent link (possible after
// _binary_tree_split or a caller's own relinking) is walked as a subtree of its own, which keeps
// the visiting order exact whatever the parent links say.
#pragma once

#include "binary_tree_common.h"

namespace vardelo::detail {

template <bool Mirror>
inline _bt_node_t *first_child(const _bt_node_t *n) {
    return Mirror ? n->right : n->left;
}

template <bool Mirror>
inline _bt_node_t *second_child(const _bt_node_t *n) {
    return Mirror ? n->left : n->right;
}

// Walks the subtree of `root`, whose level is `level`, calling on the visitor:
//   pre(node, level)   before the first child's subtree,
//   in(node, level)    between the two subtrees,
//   post(node, level)  after both (the visitor may release the node there),
//   empty()            for every empty child link reached, in walk order.
// The first child is the left one, or the right one when Mirror is set.
template <bool Mirror, typename Visitor>
void walk_subtree(_bt_node_t *root, int32_t level, Visitor &visitor) {
    enum Stage { kFresh, kAfterFirst, kAfterSecond };
    _bt_node_t *n = root;
    Stage stage = kFresh;
    for (;;) {
        if (stage == kFresh) {
            visitor.pre(n, level);
            _bt_node_t *c = first_child<Mirror>(n);
            if (c == nullptr) {
                visitor.empty();
            } else if (c->parent == n) {
                n = c;
                ++level;
                continue;
            } else {
                walk_subtree<Mirror>(c, level + 1, visitor);
            }
            stage = kAfterFirst;
        }
        if (stage == kAfterFirst) {
            visitor.in(n, level);
            _bt_node_t *c = second_child<Mirror>(n);
            if (c == nullptr) {
                visitor.empty();
            } else if (c->parent == n && c != first_child<Mirror>(n)) {
                n = c;
                ++level;
                stage = kFresh;
                continue;
            } else {
                walk_subtree<Mirror>(c, level + 1, visitor);
            }
        }
        if (n == root) {
            visitor.post(n, level);
            return;
        }
        _bt_node_t *parent = n->parent;
        const bool from_first = first_child<Mirror>(parent) == n;
        visitor.post(n, level);
        n = parent;
        --level;
        stage = from_first ? kAfterFirst : kAfterSecond;
    }
}

// A visitor with nothing to do; real visitors derive from it and hide what they need.
struct NoVisit {
    void pre(_bt_node_t *, int32_t) {}
    void in(_bt_node_t *, int32_t) {}
    void post(_bt_node_t *, int32_t) {}
    void empty() {}
};

// Releases every node of a subtree, children before parents, with `release(node)`, calling
// `empty_link()` for every empty child link on the way (n + 1 of them for n nodes; once for an
// empty tree).
template <typename Release, typename EmptyLink>
void release_subtree(_bt_node_t *root, Release release, EmptyLink empty_link) {
    if (root == nullptr) {
        empty_link();
        return;
    }
    struct Visitor : NoVisit {
        Release &release;
        EmptyLink &empty_link;
        Visitor(Release &r, EmptyLink &e) : release(r), empty_link(e) {}
        void post(_bt_node_t *n, int32_t) { release(n); }
        void empty() { empty_link(); }
    } visitor(release, empty_link);
    walk_subtree<false>(root, 0, visitor);
}

// Climbs parent links to the topmost node.
inline _bt_node_t *topmost(_bt_node_t *n) {
    while (n->parent != nullptr) n = n->parent;
    return n;
}

// The engine's removal, also naming the node whose key was asked for: it differs from the
// unlinked node when the successor's key was moved into it. Reports as _binary_search_tree_remove.
_bt_node_t *remove_node(_bt_node_t **bst, void *key, vardelo_compare_fn compare, void *context,
                        _bt_node_t **unlinked, _bt_node_t **found);

}  // namespace vardelo::detail
