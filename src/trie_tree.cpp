// Trie of lowercase words: every node owns a vector of exactly 26 child slots, slot i for the
// letter 'a' + i, and a link to its parent.
//
// The depth-first walks and the release follow parent links instead of recursing, so a word of
// any length costs no stack: on the way back up, a node's slot in its parent is found by
// identity and the walk resumes at the next slot. The start node's own parent is never
// followed. Each empty slot a walk passes writes the report the refused recursive call would
// write, at the same point of the walk.
#include "trie_tree.h"

#include <cstddef>
#include <cstring>

#include "internal/check.h"
#include "internal/memory.h"
#include "internal/breadth_first.h"
#include "internal/dot.h"

static_assert(offsetof(_trie_tree_t, key) == 0);
static_assert(offsetof(_trie_tree_t, parent) == 8);
static_assert(offsetof(_trie_tree_t, children) == 16);
static_assert(sizeof(_trie_tree_t) == 24);

namespace {

constexpr const char kModule[] = "src/trie_tree";
constexpr int32_t kSlots = 26;

trie_tree_t slot(trie_tree_t node, int32_t index) {
    return static_cast<trie_tree_t>(node->children->data[index]);
}

int32_t index_in_parent(trie_tree_t node) {
    for (int32_t i = 0; i < kSlots; ++i)
        if (slot(node->parent, i) == node) return i;
    return kSlots;  // not reached: a node sits in its parent's slots
}

int8_t count_children(trie_tree_t node) {
    int8_t count = 0;
    for (int32_t i = 0; i < kSlots; ++i) count += slot(node, i) != nullptr;
    return count;
}

void release_node(trie_tree_t node) {
    vector_delete(node->children);
    _delete(node);
}

// The node at the end of `word` below `node`, or null with the miss reported. A letter outside
// 'a' to 'z' is refused by the slot vector itself.
trie_tree_t walk_to(trie_tree_t node, const char *word) {
    for (; *word != '\0'; ++word) {
        const int32_t index = static_cast<signed char>(*word) - 'a';
        node = static_cast<trie_tree_t>(vector_get_key_at(node->children, index));
        if (node == nullptr) {
            VD_REPORT_MISS(NULL_POINTER);
            return nullptr;
        }
    }
    return node;
}

// Visits the subtree of `start` depth-first: `enter` on arriving at a node, `leave` once all
// its slots are done (leave may release the node), `empty` for every empty slot. Slots go from
// 0 to 25, or from 25 down to 0 when `backwards`.
template <typename Enter, typename Leave, typename Empty>
void depth_first(trie_tree_t start, bool backwards, Enter enter, Leave leave, Empty empty) {
    const int32_t first = backwards ? kSlots - 1 : 0;
    const int32_t step = backwards ? -1 : 1;
    trie_tree_t node = start;
    int32_t next = first;
    enter(node);
    for (;;) {
        if (next >= 0 && next < kSlots) {
            trie_tree_t child = slot(node, next);
            if (child == nullptr) {
                empty();
                next += step;
                continue;
            }
            node = child;
            next = first;
            enter(node);
            continue;
        }
        if (node == start) {
            leave(node);
            return;
        }
        trie_tree_t parent = node->parent;
        next = index_in_parent(node) + step;
        leave(node);
        node = parent;
    }
}

}  // namespace

extern "C" {

VARDELO_API trie_tree_t trie_new(void *key) {
    auto *node = vardelo::detail::new_record<_trie_tree_t>();
    if (node == nullptr) return nullptr;
    node->children = vector_new(kSlots);
    if (node->children == nullptr) {
        _delete(node);
        return nullptr;
    }
    vector_set_size(node->children, kSlots);  // 26 null slots
    node->key = key;
    node->parent = nullptr;
    return node;
}

VARDELO_API void trie_delete(trie_tree_t trie) {
    VD_REFUSE_IF(trie == nullptr, INVALID_INPUT);
    depth_first(
        trie, false, [](trie_tree_t) {}, release_node, [] { VD_REPORT_MISS(INVALID_INPUT); });
}

VARDELO_API trie_tree_t trie_insert(trie_tree_t _trie, const char *suffix, void *key) {
    VD_REFUSE_IF(_trie == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(suffix == nullptr, NULL_POINTER, nullptr);
    const size_t length = std::strlen(suffix);
    VD_REFUSE_IF(length == 0, INVALID_INPUT, nullptr);
    trie_tree_t node = _trie;
    for (size_t i = 0; i < length; ++i) {
        const signed char c = static_cast<signed char>(suffix[i]);
        VD_REFUSE_IF(c < 'a', INVALID_INPUT, nullptr);
        VD_REFUSE_IF(c > 'z', INVALID_INPUT, nullptr);
        trie_tree_t child = slot(node, c - 'a');
        if (child == nullptr) {
            child = trie_new(nullptr);
            if (child == nullptr) return nullptr;
            child->parent = node;
            node->children->data[c - 'a'] = child;
        }
        node = child;
    }
    node->key = key;
    return node;
}

VARDELO_API void *trie_search(trie_tree_t trie, const char *suffix) {
    trie_tree_t node = nullptr;
    if (trie == nullptr || suffix == nullptr)
        VD_REPORT(NULL_POINTER);
    else
        node = walk_to(trie, suffix);
    // A miss reads the missing node's key, whose report quiet misses leave out.
    if (node == nullptr && trie != nullptr && suffix != nullptr &&
        vardelo::detail::quiet_misses_on())
        return nullptr;
    return trie_get_key(node);
}

VARDELO_API void trie_remove(trie_tree_t _trie, const char *suffix) {
    trie_tree_t node = nullptr;
    if (_trie == nullptr || suffix == nullptr)
        VD_REPORT(NULL_POINTER);
    else
        node = walk_to(_trie, suffix);
    // Removing an absent word removes nothing: a refusal, reported under quiet misses too (as
    // the trees' removals of an absent key are).
    VD_REFUSE_IF(node == nullptr, NULL_POINTER);
    // Clear the key, then release every node left without key and children on the way up.
    for (;;) {
        if (count_children(node) > 0 || node->parent == nullptr) {
            node->key = nullptr;
            return;
        }
        trie_tree_t parent = node->parent;
        parent->children->data[index_in_parent(node)] = nullptr;
        release_node(node);
        if (parent->key != nullptr) return;
        node = parent;
    }
}

VARDELO_API void trie_preorder(trie_tree_t trie, vardelo_key_handler_fn key_handler,
                               void *context) {
    VD_REFUSE_IF(trie == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    depth_first(
        trie, false,
        [&](trie_tree_t node) {
            if (node->key != nullptr) key_handler(node->key, context);
        },
        [](trie_tree_t) {}, [] { VD_REPORT_MISS(NULL_POINTER); });
}

VARDELO_API void trie_postorder(trie_tree_t trie, vardelo_key_handler_fn key_handler,
                                void *context) {
    VD_REFUSE_IF(trie == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    depth_first(
        trie, true, [](trie_tree_t) {},
        [&](trie_tree_t node) {
            if (node->key != nullptr) key_handler(node->key, context);
        },
        [] { VD_REPORT_MISS(NULL_POINTER); });
}

VARDELO_API void trie_level_order(trie_tree_t trie, vardelo_key_handler_fn key_handler,
                                  void *context) {
    VD_REFUSE_IF(trie == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    vardelo::detail::breadth_first(trie, [&](void *item, auto &push, queue_t) {
        auto *node = static_cast<trie_tree_t>(item);
        if (node->key != nullptr) key_handler(node->key, context);
        for (int32_t i = 0; i < kSlots; ++i)
            if (slot(node, i) != nullptr && !push(slot(node, i))) return;
    });
}

VARDELO_API void *trie_get_key(trie_tree_t trie) {
    VD_REFUSE_IF(trie == nullptr, NULL_POINTER, nullptr);
    return trie->key;
}

VARDELO_API trie_tree_t trie_get_parent(trie_tree_t trie) {
    VD_REFUSE_IF(trie == nullptr, NULL_POINTER, nullptr);
    return trie->parent;
}

VARDELO_API vector_t trie_get_children(trie_tree_t trie) {
    VD_REFUSE_IF(trie == nullptr, INVALID_INPUT, nullptr);
    return trie->children;
}

VARDELO_API trie_tree_t trie_get_child(trie_tree_t trie, int8_t index) {
    VD_REFUSE_IF(trie == nullptr, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(index < 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(index > 25, INVALID_INPUT, nullptr);
    return slot(trie, index);
}

VARDELO_API int8_t trie_get_children_number(trie_tree_t trie) {
    VD_REFUSE_IF(trie == nullptr, INVALID_INPUT, -1);
    return static_cast<int8_t>(trie->children->size);
}

VARDELO_API int8_t trie_children_number(trie_tree_t trie) {
    VD_REFUSE_IF(trie == nullptr, NULL_POINTER, -1);
    return count_children(trie);
}

VARDELO_API int8_t trie_is_leaf(trie_tree_t trie) {
    VD_REFUSE_IF(trie == nullptr, NULL_POINTER, -1);
    return count_children(trie) == 0;
}

VARDELO_API int8_t trie_is_empty(trie_tree_t trie) {
    VD_REFUSE_IF(trie == nullptr, INVALID_INPUT, -1);
    return trie->parent == nullptr && count_children(trie) == 0;
}

// ----- Graphviz output (1.1) -------------------------------------------------------------------

VARDELO_API int32_t trie_write_dot(trie_tree_t trie, void *stream, vardelo_dot_label_fn key_label,
                                   void *context) {
    VD_REFUSE_IF(trie == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    vardelo::detail::DotWriter w(stream);
    w.text("digraph trie {\n  graph [ordering=out];\n");
    // A node with a key shows it; the others are small points. Each arrow carries its letter.
    auto enter = [&](trie_tree_t node) {
        w.text("  ");
        w.node_id(node);
        if (node->key == nullptr) {
            w.text(" [shape=point];\n");
        } else {
            w.text(" [label=");
            w.label(key_label, node->key, context, [&] { w.escaped_format("%p", node->key); });
            w.text("];\n");
        }
        for (int32_t i = 0; i < kSlots; ++i) {
            if (slot(node, i) == nullptr) continue;
            w.arrow(node, slot(node, i));
            w.format(" [label=\"%c\"];\n", 'a' + i);
        }
    };
    depth_first(
        trie, false, enter, [](trie_tree_t) {}, [] {});
    w.text("}\n");
    VD_REFUSE_IF(!w.ok(), w.failure(), -1);
    return 0;
}

}  // extern "C"
