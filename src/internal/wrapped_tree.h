// The shared core of the tree kinds that wrap each caller's key in a record of their own (AVL
// heights, red-black colours, treap priorities): the record comparison, the handler slots and
// the internal callbacks that unwrap records for the engine, record allocation, and the
// insertion, search and removal that every such kind makes through the engine before its own
// balancing.
//
// The caller's comparison travels by value into every descent (RecordCompare, or a context
// record for the engine's comparison of trees), never through a per-thread slot: a comparison
// that itself inserts into or searches another tree of the same kind leaves the outer
// operation's comparison as it was.
//
// Record is a struct whose first field is `void *key`; Module is the source path that the
// reports of the internal callbacks name.
#pragma once

#include "binary_tree_common.h"
#include "internal/binary_tree_walk.h"
#include "internal/check.h"
#include "internal/memory.h"
#include "internal/per_thread.h"

namespace vardelo::detail {

template <typename Record, const char *Module>
struct WrappedKind {
    // Module-wide slots, one set per thread: the caller's key handler and level handler, as
    // the last walk of this thread that needed them left them.
    static inline VD_PER_THREAD vardelo_key_handler_fn handler_slot = nullptr;
    static inline VD_PER_THREAD vardelo_level_handler_fn printing_slot = nullptr;

    static Record *record(const _bt_node_t *node) { return static_cast<Record *>(node->key); }

    // The caller's key of a record; null for a missing record.
    static void *key_of(void *record) {
        return record == nullptr ? nullptr : static_cast<Record *>(record)->key;
    }
    // The caller's key of a node's record (the bounds and the walks that stop read keys so).
    static void *node_key(_bt_node_t *node) { return key_of(node->key); }

    // The caller's comparison applied to two records, for the engine's descents (called
    // without a pointer, so that it inlines). A null comparison is reported at each call and
    // orders as -1.
    struct RecordCompare {
        vardelo_compare_fn compare;
        int32_t operator()(void *x, void *y, void *context) const {
            if (compare == nullptr) {
                VD_REPORT_AT(Module, NULL_POINTER);
                return -1;
            }
            return compare(key_of(x), key_of(y), context);
        }
    };

    // The same for the engine calls that take a comparison function: the caller's comparison
    // and context travel in a CompareWith record passed as the context.
    struct CompareWith {
        vardelo_compare_fn compare;
        void *context;
    };
    static int32_t compare_records_with(void *x, void *y, void *with) {
        const auto *w = static_cast<const CompareWith *>(with);
        return RecordCompare{w->compare}(x, y, w->context);
    }

    // Stands for a comparison where the engine refuses the call before comparing anything (an
    // empty handle), so that refusal is the engine's own.
    static int32_t never_called(void *, void *, void *) { return 0; }

    static void internal_handling(void *x, void *context) {
        if (handler_slot == nullptr) {
            VD_REPORT_AT(Module, NULL_POINTER);
            return;
        }
        handler_slot(key_of(x), context);
    }

    static void internal_printing_level(void *x, int32_t level, void *context) {
        if (printing_slot == nullptr) {
            VD_REPORT_AT(Module, NULL_POINTER);
            return;
        }
        printing_slot(key_of(x), level, context);
    }

    using Block = RecordBlock<Record>;

    // A lone node holding a fresh record {key, field}, both in one block; null
    // (MEMORY_ALLOCATION) when it cannot be had.
    template <typename Field>
    static _bt_node_t *new_node(void *key, Field field) {
        Block *block = new_record_block<Block>(Record{key, field});
        return block == nullptr ? nullptr : &block->node;
    }

    // Releases a node and the record it holds (which may have been made with another node);
    // a node without a record is reported and still released.
    static void delete_node(_bt_node_t *node) {
        if (node->key == nullptr) {
            VD_REPORT_AT(Module, NULL_POINTER);
        } else {
            release_record(node->key);
        }
        _binary_tree_delete_node(node);
    }

    // Runs an engine walk over the records with the caller's handler kept in the handler slot
    // (never cleared: a walk started inside a handler replaces it for the rest of this walk).
    static void walk(_bt_node_t *tree, vardelo_key_handler_fn key_handler, void *context,
                     void (*engine_walk)(_bt_node_t *, vardelo_key_handler_fn, void *)) {
        handler_slot = key_handler;
        engine_walk(tree, internal_handling, context);
    }

    static void show_indented(_bt_node_t *tree, vardelo_level_handler_fn key_handler,
                              void *context) {
        printing_slot = key_handler;
        _binary_tree_show_indented(tree, internal_printing_level, context, 0);
    }

    // Engine insertion of a node made beforehand (see new_node) below `root`, ordered by
    // `descend`, which compares records as RecordCompare{compare} does (the map passes one that
    // inlines its own comparison). Null, with `node` released again, when the key is present or
    // the engine refuses.
    template <typename Compare>
    static _bt_node_t *insert_made(_bt_node_t *root, _bt_node_t *node, Compare descend,
                                   void *context) {
        _bt_node_t *linked = nullptr;
        if (root == nullptr) {
            linked = insert_node(root, node, never_called, context);  // refused, reported
        } else if (_binary_tree_is_empty(root) != 1) {
            _bt_node_t *parent = nullptr;
            int32_t dir = 0;
            if (leaf_place_below<Compare, true>(root, node->key, descend, context, &parent, &dir)) {
                link_leaf(parent, node, dir);
                linked = node;
            }
        }
        if (linked == nullptr) release_unused(node);
        return linked;
    }

    // The same with a fresh record {key, field}; null also when its block cannot be had
    // (MEMORY_ALLOCATION), before any comparison.
    template <typename Field>
    static _bt_node_t *insert(_bt_node_t *root, void *key, Field field, vardelo_compare_fn compare,
                              void *context) {
        _bt_node_t *node = new_node(key, field);
        if (node == nullptr) return nullptr;
        return insert_made(root, node, RecordCompare{compare}, context);
    }

    // Engine search through a lookup record on the stack, ordered by `descend` as insert_made.
    template <typename Compare>
    static _bt_node_t *search_by(_bt_node_t *tree, void *key, Compare descend, void *context) {
        Record probe{key, {}};
        if (tree == nullptr) return _binary_search_tree_search(tree, &probe, never_called, context);
        return search_below<Compare, true>(tree, &probe, descend, context);
    }
    static _bt_node_t *search(_bt_node_t *tree, void *key, vardelo_compare_fn compare,
                              void *context) {
        return search_by(tree, key, RecordCompare{compare}, context);
    }

    // Engine key removal through a lookup record on the stack: the search, then the unlink. The
    // unlinked node (none when the key is absent, after the engine's two reports) is the
    // caller's to release.
    template <typename Compare>
    static Unlinked remove_by(_bt_node_t **tree, void *key, Compare descend, void *context) {
        Record probe{key, {}};
        _bt_node_t *unlinked = nullptr;
        if (tree == nullptr || *tree == nullptr)
            return remove_key(tree, &probe, never_called, context, &unlinked);  // refused
        return remove_below<Compare, true>(tree, &probe, descend, context, &unlinked);
    }
    static Unlinked remove(_bt_node_t **tree, void *key, vardelo_compare_fn compare,
                           void *context) {
        return remove_by(tree, key, RecordCompare{compare}, context);
    }

    // The removal of a tree's only key, which the engine cannot unlink: compare(key, root's
    // key) first, and when it gives 0 and the root stands alone, release it and empty the
    // caller's handle. False, with nothing changed, otherwise.
    static bool remove_lone_root(_bt_node_t **tree, void *key, vardelo_compare_fn compare,
                                 void *context, void (*release)(_bt_node_t *)) {
        _bt_node_t *root = *tree;
        if (compare(key, key_of(root->key), context) != 0 || root->parent != nullptr ||
            root->left != nullptr || root->right != nullptr)
            return false;
        release(root);
        *tree = nullptr;
        return true;
    }

    // remove_lone_root for a known node of the tree: when `node` stands alone (it is then the
    // tree's root), release it and empty the caller's handle; false, with nothing changed,
    // otherwise.
    static bool remove_lone_node(_bt_node_t **tree, _bt_node_t *node,
                                 void (*release)(_bt_node_t *)) {
        if (node->parent != nullptr || node->left != nullptr || node->right != nullptr)
            return false;
        release(node);
        *tree = nullptr;
        return true;
    }

    // Engine comparison of two trees through the caller's comparison.
    static int32_t compare_trees(_bt_node_t *a, _bt_node_t *b, vardelo_compare_fn compare,
                                 void *context) {
        CompareWith with{compare, context};
        return _binary_tree_compare_trees(a, b, compare_records_with, &with);
    }
};

}  // namespace vardelo::detail
