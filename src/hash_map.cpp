// Hash map: an ordered map kept as a red-black tree whose keys are entry pairs (key, value).
// The tree orders the pairs with _hash_map_compare_keys, which applies the caller's key
// comparison to the pairs' keys; the caller's comparison and context travel in a context pair.
//
// Lookup pairs and context pairs live on the stack; each entry pair is allocated in one block
// with its tree node and colour record, and released with the record. The value searches keep their
// state in a record of their own passed as the walk's context, so no module-wide state is involved
// and they may nest. Removing by value takes out the matching entry itself: its node is unlinked as
// a known node of the red-black tree, since the value comparison need not order the keys.
#include "hash_map.h"

#include <cstddef>

#include "internal/binary_tree_walk.h"
#include "internal/check.h"
#include "internal/map_tree.h"
#include "internal/memory.h"
#include "internal/tree_bounds.h"

static_assert(offsetof(_hash_map_t, root) == 0);
static_assert(offsetof(_hash_map_t, size) == 8);
static_assert(sizeof(_hash_map_t) == 16);

namespace {

constexpr const char kModule[] = "src/hash_map";

using vardelo::detail::entry_of;

template <typename Fn>
_pair_t context_pair(Fn fn, void *context) {
    return _pair_t{reinterpret_cast<void *>(fn), context};
}

template <typename Fn>
Fn function_of(void *context_pair) {
    return reinterpret_cast<Fn>(static_cast<pair_t>(context_pair)->key);
}

void *caller_context(void *context_pair) {
    return static_cast<pair_t>(context_pair)->value;
}

// ----- callbacks handed to the red-black tree -------------------------------------------------

int32_t _hash_map_compare_keys(void *node1, void *node2, void *context) {
    return vardelo::detail::compare_entry_keys(node1, node2, context);
}

void _hash_map_iterate_handler(void *entry, void *context) {
    auto *pair = static_cast<pair_t>(entry);
    function_of<vardelo_entry_handler_fn>(context)(pair->key, pair->value, caller_context(context));
}

void _hash_map_iterate_keys_handler(void *entry, void *context) {
    function_of<vardelo_key_handler_fn>(context)(static_cast<pair_t>(entry)->key,
                                                 caller_context(context));
}

void _hash_map_iterate_values_handler(void *entry, void *context) {
    function_of<vardelo_key_handler_fn>(context)(static_cast<pair_t>(entry)->value,
                                                 caller_context(context));
}

// A linear search for a value: compare_values(value, entry's value, context) at each entry in
// key order until one gives 0; the walk passes over the rest without comparisons.
struct ValueSearch {
    vardelo_compare_fn compare;
    void *value;
    void *context;
    pair_t match;
};

void _hash_map_search_value(void *entry, void *context) {
    auto *search = static_cast<ValueSearch *>(context);
    if (search->match != nullptr) return;
    auto *pair = static_cast<pair_t>(entry);
    if (search->compare(search->value, pair->value, search->context) == 0) search->match = pair;
}

pair_t find_value(hash_map_t map, vardelo_compare_fn compare_values, void *value, void *context) {
    ValueSearch search{compare_values, value, context, nullptr};
    red_black_tree_inorder(map->root, _hash_map_search_value, &search);
    return search.match;
}

// ----- removal of one known entry -------------------------------------------------------------

red_black_tree_t node_holding(red_black_tree_t root, pair_t entry) {
    _bt_node_t *node = root;
    while (node->left != nullptr) node = node->left;
    while (node != nullptr && entry_of(node) != entry) {
        if (node->right != nullptr) {
            node = node->right;
            while (node->left != nullptr) node = node->left;
        } else {
            while (node->parent != nullptr && node->parent->right == node) node = node->parent;
            node = node->parent;
        }
    }
    return node;
}

// Removes the entry that `node` of the map's tree holds: the only one, or one of several.
void remove_entry_at(hash_map_t map, red_black_tree_t node) {
    if (map->size == 1) {
        red_black_tree_delete_node(map->root);
        map->root = nullptr;
        map->size = 0;
        return;
    }
    vardelo::detail::red_black_tree_erase(&map->root, node);
    --map->size;
}

bool remove_entry(hash_map_t map, pair_t entry) {
    red_black_tree_t node = map->size == 1 ? map->root : node_holding(map->root, entry);
    if (node == nullptr) return false;
    remove_entry_at(map, node);
    return true;
}

// The three iterations: the caller's handler and context travel in a context pair to the
// internal handler that unpacks each entry.
template <typename Handler>
void iterate_entries(hash_map_t hash_map, Handler handler, void *context,
                     vardelo_key_handler_fn unpack, VD_CALLER) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER);
    VD_REFUSE_IF(handler == nullptr, NULL_POINTER);
    VD_REFUSE_IF(hash_map->size <= 0, INVALID_INPUT);
    _pair_t walk = context_pair(handler, context);
    red_black_tree_inorder(hash_map->root, unpack, &walk);
}

// A plain descent over the entries, the probe first in each comparison: the node holding `key`,
// or null with *parent (null for an empty map) and *dir (-1 left, 1 right) naming the empty
// child where it would hang.
_bt_node_t *descend(hash_map_t hash_map, void *key, vardelo_compare_fn compare_keys,
                    void *context, _bt_node_t **parent, int32_t *dir) {
    *parent = nullptr;
    *dir = 0;
    for (_bt_node_t *node = hash_map->root; node != nullptr;) {
        const int32_t order = compare_keys(key, entry_of(node)->key, context);
        if (order == 0) return node;
        *parent = node;
        *dir = order < 0 ? -1 : 1;
        node = order < 0 ? node->left : node->right;
    }
    return nullptr;
}

}  // namespace

extern "C" {

VARDELO_API hash_map_t hash_map_new(void) {
    auto *map = vardelo::detail::new_record<_hash_map_t>();
    if (map == nullptr) return nullptr;
    map->root = nullptr;
    map->size = 0;
    return map;
}

VARDELO_API void hash_map_delete(hash_map_t hash_map) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER);
    hash_map_clear(hash_map);
    _delete(hash_map);
}

VARDELO_API void hash_map_clear(hash_map_t hash_map) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER);
    // Each entry pair lives in its node's block and goes with it.
    if (hash_map->root != nullptr) red_black_tree_delete(hash_map->root);
    hash_map->root = nullptr;
    hash_map->size = 0;
}

VARDELO_API void *hash_map_put(hash_map_t hash_map, void *key, void *value,
                               vardelo_compare_fn compare_keys, void *context) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, nullptr);
    if (hash_map->root == nullptr) {
        hash_map->root = vardelo::detail::red_black_tree_new_entry(key, value);
        if (hash_map->root == nullptr) return nullptr;
        ++hash_map->size;
        return nullptr;
    }
    VD_REFUSE_IF(compare_keys == nullptr, NULL_POINTER, nullptr);
    // The entry is made with its node and colour record, before the search, as the pair alone
    // used to be: a put that cannot allocate is refused before any comparison.
    red_black_tree_t node = vardelo::detail::red_black_tree_new_entry(key, value);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    pair_t entry = entry_of(node);
    _pair_t keys = context_pair(compare_keys, context);
    red_black_tree_t found = vardelo::detail::red_black_tree_search_entry(
        hash_map->root, entry, _hash_map_compare_keys, &keys);
    if (found == nullptr) {
        if (vardelo::detail::red_black_tree_insert_entry(&hash_map->root, node,
                                                         _hash_map_compare_keys, &keys) == nullptr)
            return nullptr;
        ++hash_map->size;
        return nullptr;
    }
    red_black_tree_delete_node(node);
    pair_t stored = entry_of(found);
    void *old = stored->value;
    stored->value = value;
    return old;
}

VARDELO_API int32_t hash_map_contains_key(hash_map_t hash_map, void *key,
                                          vardelo_compare_fn compare_keys, void *context) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare_keys == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(hash_map->size <= 0, INVALID_INPUT, -1);
    _pair_t probe{key, nullptr};
    _pair_t keys = context_pair(compare_keys, context);
    return vardelo::detail::red_black_tree_search_entry(hash_map->root, &probe,
                                                        _hash_map_compare_keys, &keys) != nullptr;
}

VARDELO_API int32_t hash_map_contains_value(hash_map_t hash_map, void *value,
                                            vardelo_compare_fn compare_values, void *context) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare_values == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(hash_map->size <= 0, INVALID_INPUT, -1);
    return find_value(hash_map, compare_values, value, context) != nullptr;
}

VARDELO_API int32_t hash_map_remove_key(hash_map_t hash_map, void *key,
                                        vardelo_compare_fn compare_keys, void *context) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare_keys == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(hash_map->size <= 0, INVALID_INPUT, -1);
    if (hash_map->size == 1) {
        pair_t only = entry_of(hash_map->root);
        if (compare_keys(only->key, key, context) != 0) return 0;
        return remove_entry(hash_map, only) ? 1 : 0;
    }
    _pair_t probe{key, nullptr};
    _pair_t keys = context_pair(compare_keys, context);
    red_black_tree_t found = vardelo::detail::red_black_tree_search_entry(
        hash_map->root, &probe, _hash_map_compare_keys, &keys);
    if (found == nullptr) return 0;
    // The entry pair goes with its colour record.
    if (vardelo::detail::red_black_tree_remove_entry(&hash_map->root, &probe,
                                                     _hash_map_compare_keys, &keys) > 0)
        --hash_map->size;
    return 1;
}

VARDELO_API int32_t hash_map_remove_value(hash_map_t hash_map, void *value,
                                          vardelo_compare_fn compare_values, void *context) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare_values == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(hash_map->size <= 0, INVALID_INPUT, -1);
    pair_t match = find_value(hash_map, compare_values, value, context);
    return match != nullptr && remove_entry(hash_map, match) ? 1 : 0;
}

VARDELO_API void hash_map_iterate(hash_map_t hash_map, vardelo_entry_handler_fn handler,
                                  void *context) {
    iterate_entries(hash_map, handler, context, _hash_map_iterate_handler);
}

VARDELO_API void hash_map_iterate_keys(hash_map_t hash_map, vardelo_key_handler_fn handler,
                                       void *context) {
    iterate_entries(hash_map, handler, context, _hash_map_iterate_keys_handler);
}

VARDELO_API void hash_map_iterate_values(hash_map_t hash_map, vardelo_key_handler_fn handler,
                                         void *context) {
    iterate_entries(hash_map, handler, context, _hash_map_iterate_values_handler);
}

VARDELO_API int32_t hash_map_get_size(hash_map_t hash_map) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, -1);
    return hash_map->size;
}

VARDELO_API int32_t hash_map_is_empty(hash_map_t hash_map) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, -1);
    return hash_map->size == 0;
}

VARDELO_API void *hash_map_get_internal_representation(hash_map_t hash_map) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, nullptr);
    return hash_map->root;
}

// ----- lookup (1.1) ---------------------------------------------------------------------------

// A plain descent over the entries: an absent key is an answer here, not a refusal, so the
// red-black search (which reports a miss) is not used.
VARDELO_API int32_t hash_map_get(hash_map_t hash_map, void *key, vardelo_compare_fn compare_keys,
                                 void *context, void **value_out) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare_keys == nullptr, NULL_POINTER, -1);
    _bt_node_t *parent;
    int32_t dir;
    _bt_node_t *node = descend(hash_map, key, compare_keys, context, &parent, &dir);
    if (value_out != nullptr) *value_out = node != nullptr ? entry_of(node)->value : nullptr;
    return node != nullptr ? 1 : 0;
}

// ----- entry handles (1.2) ---------------------------------------------------------------------
//
// An entry handle is the entry's MapEntry, which stays where it was made while the entry lives
// and names the node that holds the entry now (removals may move an entry into another node).

}  // extern "C"

namespace {

hash_map_entry_t handle_of(_bt_node_t *node) {
    return node == nullptr
               ? nullptr
               : reinterpret_cast<hash_map_entry_t>(vardelo::detail::map_entry_of(node));
}

vardelo::detail::MapEntry *entry_record(hash_map_entry_t entry) {
    return reinterpret_cast<vardelo::detail::MapEntry *>(entry);
}

_bt_node_t *node_of(hash_map_entry_t entry) {
    return entry_record(entry)->node;
}

// The first entry whose key is not less than `key` (upper: greater than `key`): the trees'
// bound, with one comparison compare(key, stored key, context) per level.
hash_map_entry_t bound_entry(hash_map_t hash_map, void *key, vardelo_compare_fn compare_keys,
                             void *context, bool upper) {
    auto stored_key = [](_bt_node_t *node) { return entry_of(node)->key; };
    return handle_of(vardelo::detail::bound_node(hash_map->root, key,
                                                 vardelo::detail::probe_first(compare_keys),
                                                 context, upper, stored_key));
}

}  // namespace

extern "C" {

VARDELO_API hash_map_entry_t hash_map_first(hash_map_t hash_map) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, nullptr);
    if (hash_map->root == nullptr) return nullptr;
    return handle_of(vardelo::detail::leftmost(hash_map->root));
}

VARDELO_API hash_map_entry_t hash_map_last(hash_map_t hash_map) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, nullptr);
    if (hash_map->root == nullptr) return nullptr;
    return handle_of(vardelo::detail::rightmost(hash_map->root));
}

VARDELO_API hash_map_entry_t hash_map_lower_bound(hash_map_t hash_map, void *key,
                                                  vardelo_compare_fn compare_keys, void *context) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare_keys == nullptr, NULL_POINTER, nullptr);
    return bound_entry(hash_map, key, compare_keys, context, false);
}

VARDELO_API hash_map_entry_t hash_map_upper_bound(hash_map_t hash_map, void *key,
                                                  vardelo_compare_fn compare_keys, void *context) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare_keys == nullptr, NULL_POINTER, nullptr);
    return bound_entry(hash_map, key, compare_keys, context, true);
}

VARDELO_API hash_map_entry_t hash_map_entry_next(hash_map_entry_t entry) {
    VD_REFUSE_IF(entry == nullptr, NULL_POINTER, nullptr);
    return handle_of(vardelo::detail::successor_of(node_of(entry)));
}

VARDELO_API hash_map_entry_t hash_map_entry_prev(hash_map_entry_t entry) {
    VD_REFUSE_IF(entry == nullptr, NULL_POINTER, nullptr);
    return handle_of(vardelo::detail::predecessor_of(node_of(entry)));
}

VARDELO_API void *hash_map_entry_get_key(hash_map_entry_t entry) {
    VD_REFUSE_IF(entry == nullptr, NULL_POINTER, nullptr);
    return entry_record(entry)->pair.key;
}

VARDELO_API void *hash_map_entry_get_value(hash_map_entry_t entry) {
    VD_REFUSE_IF(entry == nullptr, NULL_POINTER, nullptr);
    return entry_record(entry)->pair.value;
}

VARDELO_API void hash_map_entry_set_value(hash_map_entry_t entry, void *value) {
    VD_REFUSE_IF(entry == nullptr, NULL_POINTER);
    entry_record(entry)->pair.value = value;
}

// One descent, hash_map_get's, that either meets the key or ends at the empty child where a
// new entry hangs; the entry is made only then, and linked there without a second descent.
VARDELO_API int32_t hash_map_insert_entry(hash_map_t hash_map, void *key, void *value,
                                          vardelo_compare_fn compare_keys, void *context,
                                          hash_map_entry_t *entry) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare_keys == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(entry == nullptr, NULL_POINTER, -1);
    _bt_node_t *parent;
    int32_t dir;
    if (_bt_node_t *found = descend(hash_map, key, compare_keys, context, &parent, &dir)) {
        *entry = handle_of(found);
        return 0;
    }
    red_black_tree_t made = vardelo::detail::red_black_tree_new_entry(key, value);
    VD_REFUSE_IF(made == nullptr, MEMORY_ALLOCATION, -1);
    if (parent == nullptr)
        hash_map->root = made;
    else
        vardelo::detail::red_black_tree_link_entry(&hash_map->root, parent, dir, made);
    ++hash_map->size;
    *entry = handle_of(made);
    return 1;
}

VARDELO_API int32_t hash_map_remove_entry(hash_map_t hash_map, hash_map_entry_t entry) {
    VD_REFUSE_IF(hash_map == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(entry == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(hash_map->size <= 0, INVALID_INPUT, -1);
    VD_REFUSE_IF(!vardelo::detail::climbs_to(node_of(entry), hash_map->root), INVALID_INPUT, -1);
    remove_entry_at(hash_map, node_of(entry));
    return 1;
}

}  // extern "C"
