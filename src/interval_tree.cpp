// Interval tree: a segment tree over [inf, sup] built whole at creation in an array, the
// children of slot i in slots 2i + 1 and 2i + 2.
//
// A node over [a, b] with a < b splits at m = floor((a + b) / 2) into [a, m] and [m + 1, b].
// The floor (rather than a division toward zero) keeps both halves strictly smaller for ranges
// over negative integers too, and gives the same shape wherever a + b is not negative. With n
// points the shape needs 2P - 1 slots, P the smallest power of two not below n; slots the
// shape leaves out stay null. After creation only keys change, so nothing recurses deeper than
// 32 levels and assignment, removal and query allocate nothing.
#include "interval_tree.h"

#include <cstddef>
#include <cstring>

#include "internal/check.h"
#include "internal/memory.h"
#include "internal/breadth_first.h"

// Keeps caller keys on the ranges of a fixed tree and reaches them by range or by whole-tree
// walks. interval_tree_new builds each node before returning the handle, so later calls count on
// the root in slot 0 and take the legal bounds from it. Insertion, removal and search share
// range_walk and differ only in the action it runs on each node, removal being an insertion of
// null. The depth-first walks share one recursion that takes the order as a parameter, while the
// level-order walk goes through a queue of slot numbers. The tree owns its nodes and slot array;
// keys stay the caller's and are not released here.
static_assert(offsetof(_interval_node_t, inf) == 0);
static_assert(offsetof(_interval_node_t, sup) == 4);
static_assert(offsetof(_interval_node_t, key) == 8);
// The layout checks hold with 8-byte pointers: two 4-byte bounds, then the key, make 16 bytes.
// With 4-byte pointers the build stops here.
static_assert(sizeof(_interval_node_t) == 16);
static_assert(offsetof(_interval_tree_t, data) == 0);
static_assert(offsetof(_interval_tree_t, size) == 8);
static_assert(sizeof(_interval_tree_t) == 16);

namespace {

constexpr const char kModule[] = "src/interval_tree";

// The sum is taken in 64 bits because a + b can overflow 32. For [-1, 0] the sum -1 shifts to -1,
// giving [-1, -1] and [0, 0]; rounding toward zero would give 0, and the left half would be [-1,
// 0] again, without end.
int32_t midpoint(int32_t a, int32_t b) {
    return static_cast<int32_t>((int64_t{a} + b) >> 1);  // arithmetic shift: the floor
}

// Slots for a range of `points` integers, or -1 when that count does not fit 32 bits.
int64_t slots_for(int64_t points) {
    if (points == 1) return 1;
    // Five points round up to power 8 and so 15 slots, of which the shape fills 9 (slots 0 to 8).
    int64_t power = 1;
    while (power < points) power <<= 1;
    const int64_t slots = 2 * power - 1;
    // The largest count accepted is 2^30 points, whose 2^31 - 1 slots are exactly INT32_MAX; one
    // point more doubles the power and gives -1.
    return slots > INT32_MAX ? -1 : slots;
}

interval_tree_node_t make_node(int32_t inf, int32_t sup, void *key) {
    auto *node = vardelo::detail::new_record<_interval_node_t>();
    if (node == nullptr) return nullptr;
    node->inf = inf;
    node->sup = sup;
    node->key = key;
    return node;
}

// Frees the nodes but leaves their pointers in the array, so the array must be released right
// after. Null slots are skipped, which lets this also clean up a partly built tree.
void release_nodes(interval_tree_t tree) {
    for (int32_t i = 0; i < tree->size; ++i)
        if (tree->data[i] != nullptr) _delete(tree->data[i]);
}

// Places the node for [a, b] in `slot` and its descendants below it; false when a node could
// not be allocated.
bool place(interval_tree_t tree, int64_t slot, int32_t a, int32_t b) {
    interval_tree_node_t node = make_node(a, b, nullptr);
    if (node == nullptr) return false;
    // The node is stored before the recursion, so that if a descendant cannot be allocated
    // release_nodes still finds this one.
    tree->data[slot] = node;
    if (a == b) return true;
    const int32_t m = midpoint(a, b);
    return place(tree, 2 * slot + 1, a, m) && place(tree, 2 * slot + 2, m + 1, b);
}

// The index is 64-bit because a child index, up to 2 * slot + 2, can pass INT32_MAX before it is
// compared with the size. Null means that nothing lies below either, since a node's ancestors are
// always present.
interval_tree_node_t slot_node(interval_tree_t tree, int64_t slot) {
    return slot < tree->size ? tree->data[slot] : nullptr;
}

// The range walk: acts on the nodes [inf, sup] decomposes into, and on every partly covered
// node above them after its children.
template <typename Action>
void range_walk(interval_tree_t tree, int64_t slot, int32_t inf, int32_t sup, Action &action) {
    // On a tree over [0, 3], the range [1, 3] acts on slot 4 ([1, 1]), slot 1 ([0, 1]), slot 2
    // ([2, 3]) and slot 0, in that order.
    interval_tree_node_t node = slot_node(tree, slot);
    if (node == nullptr) return;
    // For inf <= sup, each node reached overlaps the range, so a single-point node always stops
    // here and is never split.
    if (inf <= node->inf && node->sup <= sup) {
        action(node);
        // Nodes below a covered one are not visited, so their keys are neither changed nor
        // reported.
        return;
    }
    const int32_t m = midpoint(node->inf, node->sup);
    // The left half ends at m and the right half starts at m + 1, hence >= on one side and a
    // strict < on the other.
    if (m >= inf) range_walk(tree, 2 * slot + 1, inf, sup, action);
    if (m < sup) range_walk(tree, 2 * slot + 2, inf, sup, action);
    action(node);
}

enum class Order { pre, in, post, reverse_in };

// Recurses from a slot until slot_node gives null, with depth growing by one per level. Over [0,
// 3] the slots come as 0 1 3 4 2 5 6 in pre-order, 3 1 4 0 5 2 6 in order, and the latter
// backwards for reverse_in.
template <typename Visit>
void depth_first(interval_tree_t tree, int64_t slot, int32_t depth, Order order, Visit &visit) {
    interval_tree_node_t node = slot_node(tree, slot);
    if (node == nullptr) return;
    const int64_t left = 2 * slot + 1;
    const int64_t right = 2 * slot + 2;
    switch (order) {
        case Order::pre:
            visit(node, depth);
            depth_first(tree, left, depth + 1, order, visit);
            depth_first(tree, right, depth + 1, order, visit);
            break;
        case Order::in:
            depth_first(tree, left, depth + 1, order, visit);
            visit(node, depth);
            depth_first(tree, right, depth + 1, order, visit);
            break;
        case Order::post:
            depth_first(tree, left, depth + 1, order, visit);
            depth_first(tree, right, depth + 1, order, visit);
            visit(node, depth);
            break;
        case Order::reverse_in:
            depth_first(tree, right, depth + 1, order, visit);
            visit(node, depth);
            depth_first(tree, left, depth + 1, order, visit);
            break;
    }
}

void walk_keys(interval_tree_t tree, Order order, vardelo_key_handler_fn key_handler,
               void *context) {
    // Every node is handed over, including those without a key, so the handler must accept a null
    // key.
    auto visit = [&](interval_tree_node_t node, int32_t) { key_handler(node->key, context); };
    depth_first(tree, 0, 0, order, visit);
}

void checked_walk(interval_tree_t interval, Order order, vardelo_key_handler_fn key_handler,
                  void *context, VD_CALLER) {
    VD_REFUSE_IF(interval == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    walk_keys(interval, order, key_handler, context);
}

// Partly covered ancestors take the key too, so after an assignment the root holds the latest key,
// whatever the range.
void assign(interval_tree_t tree, int32_t inf, int32_t sup, void *key) {
    auto action = [key](interval_tree_node_t node) { node->key = key; };
    range_walk(tree, 0, inf, sup, action);
}

}  // namespace

extern "C" {

VARDELO_API interval_tree_t interval_tree_new(int32_t inf, int32_t sup) {
    VD_REFUSE_IF(sup < inf, INVALID_INPUT, nullptr);
    // Widened before subtracting: the full int32_t range counts 2^32 points, which slots_for then
    // rejects.
    const int64_t slots = slots_for(int64_t{sup} - inf + 1);
    VD_REFUSE_IF(slots < 0, INVALID_INPUT, nullptr);
    auto *tree = vardelo::detail::new_record<_interval_tree_t>();
    VD_REFUSE_IF(tree == nullptr, NULL_POINTER, nullptr);
    tree->data = vardelo::detail::new_array<interval_tree_node_t>(slots);
    if (tree->data == nullptr) {
        _delete(tree);
        VD_REPORT(NULL_POINTER);
        return nullptr;
    }
    // The size and the zeroed slots must be in place before place() runs: release_nodes reads both
    // if building fails halfway.
    tree->size = static_cast<int32_t>(slots);
    std::memset(tree->data, 0, sizeof(interval_tree_node_t) * size_t(slots));
    if (!place(tree, 0, inf, sup)) {
        release_nodes(tree);
        _delete(tree->data);
        _delete(tree);
        VD_REPORT(NULL_POINTER);
        return nullptr;
    }
    return tree;
}

VARDELO_API void interval_tree_delete(interval_tree_t interval_tree) {
    VD_REFUSE_IF(interval_tree == nullptr, NULL_POINTER);
    release_nodes(interval_tree);
    _delete(interval_tree->data);
    _delete(interval_tree);
}

VARDELO_API void interval_tree_insert(interval_tree_t interval_tree, int32_t inf, int32_t sup,
                                      void *key) {
    VD_REFUSE_IF(interval_tree == nullptr, NULL_POINTER);
    // The root spans the whole range given at creation, so its bounds are the limits for every
    // call.
    VD_REFUSE_IF(sup > interval_tree->data[0]->sup, INVALID_INPUT);
    VD_REFUSE_IF(inf < interval_tree->data[0]->inf, INVALID_INPUT);
    assign(interval_tree, inf, sup, key);
}

VARDELO_API void interval_tree_remove(interval_tree_t interval_tree, int32_t inf, int32_t sup) {
    // Refusals for a null tree or bounds outside the root come from the insertion.
    interval_tree_insert(interval_tree, inf, sup, nullptr);
}

VARDELO_API void interval_tree_search(interval_tree_t interval_tree, int32_t inf, int32_t sup,
                                      vardelo_key_handler_fn key_handler, void *context) {
    VD_REFUSE_IF(interval_tree == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    VD_REFUSE_IF(sup > interval_tree->data[0]->sup, INVALID_INPUT);
    VD_REFUSE_IF(inf < interval_tree->data[0]->inf, INVALID_INPUT);
    // The handler runs once per node of the range walk, covered or partly covered, and gets null
    // where no key is set.
    auto action = [&](interval_tree_node_t node) { key_handler(node->key, context); };
    range_walk(interval_tree, 0, inf, sup, action);
}

VARDELO_API int32_t interval_tree_is_empty(interval_tree_t interval_tree) {
    VD_REFUSE_IF(interval_tree == nullptr, NULL_POINTER, -1);
    // The root alone cannot answer. On [0, 3], inserting at [0, 0] and then removing [3, 3] clears
    // the root, while slots 1 and 3 keep their key.
    for (int32_t i = 0; i < interval_tree->size; ++i) {
        interval_tree_node_t node = interval_tree->data[i];
        if (node != nullptr && node->key != nullptr) return 0;
    }
    return 1;
}

// Counts slots, unused ones included: a tree over [0, 4] gives 15, though it has 9 nodes and 5
// points.
VARDELO_API int32_t interval_tree_get_size(interval_tree_t interval_tree) {
    VD_REFUSE_IF(interval_tree == nullptr, NULL_POINTER, -1);
    return interval_tree->size;
}

// Hands out the tree's own array, not a copy; it may hold null entries and ends with
// interval_tree_delete.
VARDELO_API void *interval_tree_get_data(interval_tree_t interval_tree) {
    VD_REFUSE_IF(interval_tree == nullptr, NULL_POINTER, nullptr);
    return interval_tree->data;
}

VARDELO_API interval_tree_node_t interval_tree_get_node(interval_tree_t interval_tree,
                                                        int32_t index) {
    VD_REFUSE_IF(interval_tree == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(index < 0, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(index >= interval_tree->size, INVALID_INPUT, nullptr);
    // May be null without a report: on a tree over [0, 4], index 9 is in bounds but has no node. A
    // node returned here still belongs to the tree.
    return interval_tree->data[index];
}

// Makes a node that belongs to no tree; the caller releases it with interval_tree_node_delete.
VARDELO_API interval_tree_node_t interval_tree_node_new(int32_t inf, int32_t sup, void *key) {
    interval_tree_node_t node = make_node(inf, sup, key);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return node;
}

// Meant for nodes from interval_tree_node_new. A node still in a tree's slot is released by
// interval_tree_delete, so passing it here would free it twice.
VARDELO_API void interval_tree_node_delete(interval_tree_node_t interval) {
    VD_REFUSE_IF(interval == nullptr, NULL_POINTER);
    interval->inf = 0;
    interval->sup = 0;
    interval->key = nullptr;
    _delete(interval);
}

// -1 is also a valid bound, so the result alone does not tell a null node from a range starting at
// -1.
VARDELO_API int32_t interval_tree_node_get_inf(interval_tree_node_t interval) {
    VD_REFUSE_IF(interval == nullptr, NULL_POINTER, -1);
    return interval->inf;
}

VARDELO_API int32_t interval_tree_node_get_sup(interval_tree_node_t interval) {
    VD_REFUSE_IF(interval == nullptr, NULL_POINTER, -1);
    return interval->sup;
}

VARDELO_API void *interval_tree_node_get_key(interval_tree_node_t interval) {
    VD_REFUSE_IF(interval == nullptr, NULL_POINTER, nullptr);
    return interval->key;
}

VARDELO_API void interval_tree_preorder(interval_tree_t interval,
                                        vardelo_key_handler_fn key_handler, void *context) {
    checked_walk(interval, Order::pre, key_handler, context);
}

VARDELO_API void interval_tree_inorder(interval_tree_t interval, vardelo_key_handler_fn key_handler,
                                       void *context) {
    checked_walk(interval, Order::in, key_handler, context);
}

VARDELO_API void interval_tree_reverse_inorder(interval_tree_t interval,
                                               vardelo_key_handler_fn key_handler, void *context) {
    checked_walk(interval, Order::reverse_in, key_handler, context);
}

VARDELO_API void interval_tree_postorder(interval_tree_t interval,
                                         vardelo_key_handler_fn key_handler, void *context) {
    checked_walk(interval, Order::post, key_handler, context);
}

VARDELO_API void interval_tree_show_indented(interval_tree_t interval,
                                             vardelo_level_handler_fn key_handler, void *context) {
    VD_REFUSE_IF(interval == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    auto visit = [&](interval_tree_node_t node, int32_t depth) {
        key_handler(node->key, depth, context);
    };
    // Reverse in-order visits the highest ranges first, so printed line by line with depth as
    // indent, the tree appears turned on its side with its right half on top.
    depth_first(interval, 0, 0, Order::reverse_in, visit);
}

// Breadth-first over the slots. The queue carries slot indexes in the key pointers themselves,
// so the walk needs no box per slot.
VARDELO_API void interval_tree_level_order(interval_tree_t interval,
                                           vardelo_key_handler_fn key_handler, void *context) {
    VD_REFUSE_IF(interval == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    // The null starting item is slot 0, the root. No child index is 0, so no other item is null.
    vardelo::detail::breadth_first(nullptr, [&](void *item, auto &push, queue_t) {
        const int64_t slot = reinterpret_cast<intptr_t>(item);
        key_handler(interval->data[slot]->key, context);
        // Only slots holding a node are queued, which is why the handler call above can read the
        // key unchecked. A failed push ends this visit at once.
        for (int64_t c : {2 * slot + 1, 2 * slot + 2})
            if (slot_node(interval, c) != nullptr && !push(reinterpret_cast<void *>(c))) return;
    });
}

}  // extern "C"
