// General tree: nodes with a key, a parent link and an ordered children container, a vector
// of capacity 64 when the node was made with var_children_size 0 and a singly linked list
// otherwise. Every operation consults the node's own flag to tell the two apart.
//
// Nothing here recurses: the measures walk with an explicit path (tree_children.h), and the
// release of a subtree keeps its progress in the nodes it is about to release.
#include "tree.h"

#include <cstddef>

#include "internal/check.h"
#include "internal/memory.h"
#include "internal/tree_children.h"
#include "linked_list.h"
#include "vector.h"
#include "internal/dot.h"

static_assert(offsetof(_tree_node_t, key) == 0);
static_assert(offsetof(_tree_node_t, parent) == 8);
static_assert(offsetof(_tree_node_t, children) == 16);
static_assert(offsetof(_tree_node_t, var_children_size) == 24);
static_assert(sizeof(_tree_node_t) == 32);

namespace {

constexpr const char kModule[] = "src/tree";

using vardelo::detail::children_count;
using vardelo::detail::children_in_list;

linked_list_t list_of(tree_t node) {
    return static_cast<linked_list_t>(node->children);
}
vector_t vector_of(tree_t node) {
    return static_cast<vector_t>(node->children);
}

// Appends `child` to node's children; false when the container could not take it (its own
// report stands).
bool append_child(tree_t node, tree_t child) {
    const int32_t before = children_count(node);
    if (children_in_list(node))
        linked_list_push_back(list_of(node), child);
    else
        vector_push_back(vector_of(node), child);
    return children_count(node) > before;
}

// Position of `child` among node's children by identity, or -1.
int32_t position_of(tree_t node, tree_t child) {
    vardelo::detail::ChildCursor cursor = vardelo::detail::first_child(node);
    tree_t candidate = nullptr;
    for (int32_t i = 0; vardelo::detail::next_child(cursor, candidate); ++i)
        if (candidate == child) return i;
    return -1;
}

// Takes the child at `index` (0 <= index < count) out of node's children.
void detach_at(tree_t node, int32_t index) {
    if (children_in_list(node)) {
        linked_list_t list = list_of(node);
        linked_list_remove_iterator(list, linked_list_get_iterator_at(list, index), 1);
    } else {
        vector_remove_key_at(vector_of(node), index);
    }
}

tree_t child_at(tree_t node, int32_t index) {
    if (children_in_list(node)) {
        linked_list_iterator_t it = list_of(node)->begin;
        for (int32_t i = 0; i < index; ++i) it = it->next;
        return static_cast<tree_t>(it->key);
    }
    return static_cast<tree_t>(vector_of(node)->data[index]);
}

// Release of a subtree, in the order of a recursive tree_delete: each node's trace on arrival,
// its children in order, then tree_delete_node. The subtree is on its way out, so each node's
// key field keeps the progress through its children (a slot index or the next list node) and
// its parent link the way back; the start node's own parent is never followed.
void *children_start(tree_t node) {
    return children_in_list(node) ? static_cast<void *>(list_of(node)->begin) : nullptr;
}

bool next_to_release(tree_t node, tree_t &child) {
    if (children_in_list(node)) {
        auto *it = static_cast<linked_list_iterator_t>(node->key);
        if (it == nullptr) return false;
        child = static_cast<tree_t>(it->key);
        node->key = it->next;
        return true;
    }
    const intptr_t index = reinterpret_cast<intptr_t>(node->key);
    if (index >= vector_of(node)->size) return false;
    child = static_cast<tree_t>(vector_of(node)->data[index]);
    node->key = reinterpret_cast<void *>(index + 1);
    return true;
}

}  // namespace

extern "C" {

VARDELO_API tree_t tree_new(void *key, int32_t var_children_size) {
    VD_TRACE("[tree new] key=\"%p\" var_children_size=\"%d\"\n", key, var_children_size);
    auto *node = vardelo::detail::new_record<_tree_node_t>();
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    VD_TRACE("[tree new] tree=\"%p\"\n", static_cast<void *>(node));
    if (var_children_size != 0) {
        node->children = linked_list_new();
        VD_TRACE("[tree new] linked list tree->children=\"%p\"\n", node->children);
    } else {
        node->children = vector_new(64);
        VD_TRACE("[tree new] vector tree->children=\"%p\"\n", node->children);
    }
    if (node->children == nullptr) {
        VD_TRACE("[tree new] children memory allocation failed\n");
        _delete(node);
        return nullptr;
    }
    node->parent = nullptr;
    node->var_children_size = var_children_size;
    node->key = key;
    return node;
}

VARDELO_API void tree_delete(tree_t tree) {
    VD_TRACE("[tree delete] tree=\"%p\"\n", static_cast<void *>(tree));
    VD_REFUSE_IF(tree == nullptr, NULL_POINTER);
    tree_t node = tree;
    node->key = children_start(node);
    for (;;) {
        tree_t child = nullptr;
        if (next_to_release(node, child)) {
            VD_TRACE("[tree delete] tree=\"%p\"\n", static_cast<void *>(child));
            if (child == nullptr) {
                VD_REPORT(NULL_POINTER);
                continue;
            }
            child->parent = node;
            child->key = children_start(child);
            node = child;
            continue;
        }
        const bool done = node == tree;
        tree_t up = node->parent;
        tree_delete_node(node);
        if (done) return;
        node = up;
    }
}

VARDELO_API void tree_delete_node(tree_t node) {
    VD_TRACE("[tree delete node] node=\"%p\"\n", static_cast<void *>(node));
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    node->key = nullptr;
    node->parent = nullptr;
    if (children_in_list(node))
        linked_list_delete(list_of(node));
    else
        vector_delete(vector_of(node));
    _delete(node);
}

// The parent link is set once the child is in the container, so a container that cannot grow
// leaves the child as it was.
VARDELO_API void tree_add_child(tree_t node, tree_t child) {
    VD_TRACE("[tree add child] node=\"%p\" child=\"%p\"\n", static_cast<void *>(node),
             static_cast<void *>(child));
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    VD_REFUSE_IF(child == nullptr, NULL_POINTER);
    if (append_child(node, child)) child->parent = node;
}

VARDELO_API void tree_set_parent(tree_t parent, tree_t child) {
    VD_TRACE("[tree set parent] parent=\"%p\" child=\"%p\"\n", static_cast<void *>(parent),
             static_cast<void *>(child));
    VD_REFUSE_IF(parent == nullptr, NULL_POINTER);
    VD_REFUSE_IF(child == nullptr, NULL_POINTER);
    const bool present = position_of(parent, child) >= 0;
    if (!present && !append_child(parent, child)) return;
    child->parent = parent;
    VD_TRACE("[tree set parent] ");
    VD_TRACE(present ? "child already exists into the" : "added child to");
    VD_TRACE(" parent children list/vector\n");
    VD_TRACE("[tree set parent] successfully finished");
}

VARDELO_API tree_t tree_remove_child(tree_t node, int32_t index) {
    VD_TRACE("[tree remove child] node=\"%p\" index=\"%d\"\n", static_cast<void *>(node), index);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(index < 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(index >= children_count(node), INVALID_INPUT, nullptr);
    tree_t child = child_at(node, index);
    VD_REFUSE_IF(child == nullptr, NULL_POINTER, nullptr);
    detach_at(node, index);
    child->parent = nullptr;
    return child;
}

VARDELO_API void tree_remove_from_parent(tree_t node) {
    VD_TRACE("[tree remove from parent] node=\"%p\"\n", static_cast<void *>(node));
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    tree_t parent = node->parent;
    if (parent == nullptr) return;
    node->parent = nullptr;
    const int32_t index = position_of(parent, node);
    if (index >= 0) detach_at(parent, index);
}

VARDELO_API tree_t tree_get_child(tree_t node, int32_t index) {
    VD_TRACE("[tree get child] node=\"%p\" index=\"%d\"\n", static_cast<void *>(node), index);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(index < 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(index >= children_count(node), INVALID_INPUT, nullptr);
    return child_at(node, index);
}

VARDELO_API void *tree_get_children(tree_t node) {
    VD_TRACE("[tree get children] internal_representation=\"%p\"\n", static_cast<void *>(node));
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return node->children;
}

VARDELO_API int32_t tree_get_children_number(tree_t node) {
    VD_TRACE("[tree get children number] node=\"%p\"\n", static_cast<void *>(node));
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, -1);
    return children_count(node);
}

VARDELO_API tree_t tree_get_parent(tree_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    VD_TRACE("[tree get parent] node=\"%p\" parent=\"%p\"\n", static_cast<void *>(node),
             static_cast<void *>(node->parent));
    return node->parent;
}

VARDELO_API tree_t tree_get_root(tree_t node) {
    VD_TRACE("[tree get root] node=\"%p\"\n", static_cast<void *>(node));
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    while (node->parent != nullptr) node = node->parent;
    return node;
}

VARDELO_API void *tree_get_key(tree_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    VD_TRACE("[tree get key] node=\"%p\" key=\"%p\"\n", static_cast<void *>(node), node->key);
    return node->key;
}

VARDELO_API void tree_set_key(tree_t node, void *key) {
    VD_TRACE("[tree set key] node=\"%p\" key=\"%p\"\n", static_cast<void *>(node), key);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    node->key = key;
}

VARDELO_API int32_t tree_get_type(tree_t tree) {
    VD_TRACE("[tree get type] tree=\"%p\"\n", static_cast<void *>(tree));
    VD_REFUSE_IF(tree == nullptr, NULL_POINTER, -1);
    return tree->var_children_size;
}

// The flag names the kind of the existing container, which is not converted: a flag of the
// other kind would make every later operation misread it, so it is refused.
VARDELO_API void tree_set_type(tree_t tree, int32_t variable_children) {
    VD_TRACE("[tree set type] tree=\"%p\" variable_children=\"%d\"\n", static_cast<void *>(tree),
             variable_children);
    VD_REFUSE_IF(tree == nullptr, NULL_POINTER);
    VD_REFUSE_IF((variable_children != 0) != children_in_list(tree), INVALID_INPUT);
    tree->var_children_size = variable_children;
}

VARDELO_API int32_t tree_is_leaf(tree_t node) {
    VD_TRACE("[tree is leaf] node=\"%p\"\n", static_cast<void *>(node));
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, -1);
    return children_count(node) == 0;
}

VARDELO_API int32_t tree_is_empty(tree_t node) {
    VD_TRACE("[tree is empty] node=\"%p\"\n", static_cast<void *>(node));
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, -1);
    return node->parent == nullptr && node->key == nullptr && children_count(node) == 0;
}

VARDELO_API int32_t tree_get_size(tree_t tree) {
    VD_TRACE("[tree get size] tree=\"%p\"\n", static_cast<void *>(tree));
    VD_REFUSE_IF(tree == nullptr, NULL_POINTER, -1);
    int32_t size = 0;
    const bool walked = vardelo::detail::preorder_walk(
        tree,
        [&](tree_t node, int32_t depth) {
            if (depth > 0) VD_TRACE("[tree get size] tree=\"%p\"\n", static_cast<void *>(node));
            ++size;
        },
        [] {
            VD_TRACE("[tree get size] tree=\"%p\"\n", static_cast<void *>(nullptr));
            VD_REPORT(NULL_POINTER);
        });
    VD_REFUSE_IF(!walked, MEMORY_ALLOCATION, -1);
    return size;
}

// Edges on the longest downward path: the deepest node's depth below `node`.
VARDELO_API int32_t tree_get_height(tree_t node) {
    VD_TRACE("[tree get height] node=\"%p\"\n", static_cast<void *>(node));
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, -1);
    int32_t height = 0;
    const bool walked = vardelo::detail::preorder_walk(
        node,
        [&](tree_t n, int32_t depth) {
            if (depth > 0) VD_TRACE("[tree get height] node=\"%p\"\n", static_cast<void *>(n));
            if (depth > height) height = depth;
        },
        [] {
            VD_TRACE("[tree get height] node=\"%p\"\n", static_cast<void *>(nullptr));
            VD_REPORT(NULL_POINTER);
        });
    VD_REFUSE_IF(!walked, MEMORY_ALLOCATION, -1);
    return height;
}

// ----- Graphviz output (1.1) -------------------------------------------------------------------

VARDELO_API int32_t tree_write_dot(tree_t tree, void *stream, vardelo_dot_label_fn key_label,
                                   void *context) {
    VD_REFUSE_IF(tree == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    vardelo::detail::DotWriter w(stream);
    w.text("digraph tree {\n  graph [ordering=out];\n");
    auto enter = [&](tree_t node, int32_t) {
        w.text("  ");
        w.node_id(node);
        w.text(" [label=");
        w.label(key_label, node->key, context, [&] { w.escaped_format("%p", node->key); });
        w.text("];\n");
        vardelo::detail::ChildCursor cursor = vardelo::detail::first_child(node);
        for (tree_t child = nullptr; vardelo::detail::next_child(cursor, child);) {
            if (child == nullptr) continue;
            w.arrow(node, child);
            w.text(";\n");
        }
    };
    const bool walked = vardelo::detail::preorder_walk(tree, enter, [] {});
    w.text("}\n");
    VD_REFUSE_IF(!walked, MEMORY_ALLOCATION, -1);
    VD_REFUSE_IF(!w.ok(), w.failure(), -1);
    return 0;
}

}  // extern "C"
