// Walks over general trees: depth-first in pre-order, and breadth-first level by level with a
// queue. The depth-first walk reads each node through the tree's own accessors, so their trace
// lines accompany every visit; it keeps its path in an explicit stack rather than recursing.
#include "tree_algorithms.h"

#include "internal/breadth_first.h"
#include "internal/check.h"
#include "internal/tree_children.h"

namespace {

constexpr const char kModule[] = "src/tree_algorithms";

// The %p conversion takes a void pointer, so the handler's address is cast before it is traced.
void *as_pointer(vardelo_key_handler_fn handler) {
    return reinterpret_cast<void *>(handler);
}

}  // namespace

extern "C" {

VARDELO_API void tree_dfs_iterate(tree_t tree, vardelo_key_handler_fn key_handler, void *context) {
    VD_TRACE("[tree dfs travel] tree=\"%p\" key_handler=\"%p\" context=\"%p\"\n",
             static_cast<void *>(tree), as_pointer(key_handler), context);
    VD_REFUSE_IF(tree == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    const bool walked = vardelo::detail::preorder_walk(
        tree,
        [&](tree_t node, int32_t depth) {
            // Depth 0 is the start node, whose trace line was already written on entry; a root
            // with two children gives three lines, not four.
            if (depth > 0)
                VD_TRACE("[tree dfs travel] tree=\"%p\" key_handler=\"%p\" context=\"%p\"\n",
                         static_cast<void *>(node), as_pointer(key_handler), context);
            key_handler(tree_get_key(node), context);
            // The results of these two calls are discarded. They run after the handler, so the
            // handler must leave the node alive.
            tree_get_children(node);
            tree_get_type(node);
        },
        [&] {
            // This callback receives no node, so it traces a null tree and reports the same code
            // as a null argument.
            VD_TRACE("[tree dfs travel] tree=\"%p\" key_handler=\"%p\" context=\"%p\"\n",
                     static_cast<void *>(nullptr), as_pointer(key_handler), context);
            VD_REPORT(NULL_POINTER);
        });
    // Keys already handed to the handler are not taken back when the walk fails.
    VD_REFUSE_IF(!walked, MEMORY_ALLOCATION);
}

VARDELO_API void tree_bfs_iterate(tree_t tree, vardelo_key_handler_fn key_handler, void *context) {
    VD_TRACE("[tree bfs travel] tree=\"%p\" key_handler=\"%p\" context=\"%p\"\n",
             static_cast<void *>(tree), as_pointer(key_handler), context);
    VD_REFUSE_IF(tree == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    vardelo::detail::breadth_first(tree, [&](void *item, auto &push, queue_t queue) {
        auto *node = static_cast<tree_t>(item);
        key_handler(node->key, context);
        // Children are looked up only after the handler returns, so the node must outlive that
        // call.
        vardelo::detail::ChildCursor cursor = vardelo::detail::first_child(node);
        tree_t child = nullptr;
        while (vardelo::detail::next_child(cursor, child)) {
            VD_TRACE("[tree bfs travel] _queue_pusher key=\"%p\" context=\"%p\"",
                     static_cast<void *>(child), static_cast<void *>(queue));
            // A null child is traced but not queued: children A, null, B give three lines and two
            // pushes. A failed push skips this node's remaining children.
            if (child != nullptr && !push(child)) return;
        }
    });
}

}  // extern "C"
