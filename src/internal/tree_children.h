// Walking the children of a general tree node, whichever container holds them, and the
// pre-order walk over a subtree that the general tree and its walks share.
#pragma once

#include <cstdint>

#include "frame_stack.h"
#include "linked_list.h"
#include "tree.h"
#include "vector.h"

namespace vardelo::detail {

inline bool children_in_list(tree_t node) {
    return node->var_children_size != 0;
}

inline int32_t children_count(tree_t node) {
    return children_in_list(node) ? static_cast<linked_list_t>(node->children)->size
                                  : static_cast<vector_t>(node->children)->size;
}

// A position among a node's children: a slot index for a vector, the next list node for a
// list.
struct ChildCursor {
    tree_t node;
    int32_t index;
    linked_list_iterator_t next;
};

inline ChildCursor first_child(tree_t node) {
    ChildCursor c{node, 0, nullptr};
    if (children_in_list(node)) c.next = static_cast<linked_list_t>(node->children)->begin;
    return c;
}

// The child at the cursor, moving past it; false once the children are exhausted.
inline bool next_child(ChildCursor &c, tree_t &child) {
    if (children_in_list(c.node)) {
        if (c.next == nullptr) return false;
        child = static_cast<tree_t>(c.next->key);
        c.next = c.next->next;
        return true;
    }
    auto *children = static_cast<vector_t>(c.node->children);
    if (c.index >= children->size) return false;
    child = static_cast<tree_t>(children->data[c.index++]);
    return true;
}

// Pre-order over the subtree of `root`, children in order: enter(node, depth) on arriving at
// every node (before its children are read), null_child() for an empty entry in a children
// container. The path lives in a FrameStack, so depth costs no call stack; false, with
// MEMORY_ALLOCATION stored, when that path cannot grow.
template <typename Enter, typename NullChild>
bool preorder_walk(tree_t root, Enter enter, NullChild null_child) {
    FrameStack<ChildCursor> path;
    enter(root, 0);
    if (!path.push(first_child(root))) return false;
    while (!path.empty()) {
        tree_t child = nullptr;
        if (!next_child(path.top(), child)) {
            path.pop();
            continue;
        }
        if (child == nullptr) {
            null_child();
            continue;
        }
        enter(child, static_cast<int32_t>(path.size()));
        if (!path.push(first_child(child))) return false;
    }
    return true;
}

}  // namespace vardelo::detail
