// DOT output of engine trees, shared by the engine and the tree kinds: each node with the
// label and attributes its kind describes, an arrow to each child, and an invisible
// placeholder where a node has only one child, so that left and right stay apart in the
// picture. The walk is the engine's iterative one: no recursion per level.
#pragma once

#include "internal/binary_tree_walk.h"
#include "internal/dot.h"

namespace vardelo::detail {

// describe(writer, node) writes the inside of the node's attribute list (at least its label).
template <typename Describe>
bool write_binary_tree_dot(_bt_node_t *tree, DotWriter &w, Describe describe) {
    w.text("digraph binary_tree {\n  graph [ordering=out];\n");
    struct Visitor : NoVisit {
        DotWriter &w;
        Describe &describe;
        Visitor(DotWriter &writer, Describe &d) : w(writer), describe(d) {}
        void child(_bt_node_t *n, _bt_node_t *c, _bt_node_t *other, char side) {
            if (c != nullptr) {
                w.arrow(n, c);
                w.text(";\n");
            } else if (other != nullptr) {
                w.format("  n%p%c [shape=point, style=invis];\n", static_cast<void *>(n), side);
                w.format("  n%p -> n%p%c [style=invis];\n", static_cast<void *>(n),
                         static_cast<void *>(n), side);
            }
        }
        void pre(_bt_node_t *n, int32_t) {
            w.text("  ");
            w.node_id(n);
            w.text(" [");
            describe(w, n);
            w.text("];\n");
            child(n, n->left, n->right, 'L');
            child(n, n->right, n->left, 'R');
        }
    } visitor(w, describe);
    if (tree != nullptr) walk_subtree<false>(tree, 0, visitor);
    w.text("}\n");
    return w.ok();
}

// The label of a caller's key: the caller's formatter, or the key's address; `below` (a kind's
// record field, already formatted) goes on a second line of the same label.
inline void key_label(DotWriter &w, vardelo_dot_label_fn formatter, void *key, void *context,
                      const char *below = nullptr) {
    w.text("\"");
    w.label_text(formatter, key, context, [&] { w.escaped_format("%p", key); });
    if (below != nullptr) {
        w.text("\\n");
        w.escaped(below);
    }
    w.text("\"");
}

}  // namespace vardelo::detail
