// B-tree of minimum degree t over caller-owned keys.
//
// Invariants kept by every operation: a node holds at most 2t - 1 keys and, the root aside, at
// least t - 1; an internal node with k keys has k + 1 children whose parent link names it; all
// leaves lie at the same depth. The root may be left without keys, with a single child, by a
// merge below it; the next removal that passes through it hands the root over to that child.
//
// Removal makes one pass from the root in three steps: a target found in an internal node is
// taken out of it (replaced by its neighbour from a child that can spare a key, or sunk into the
// merge of the two children around it); otherwise the descent thickens a child with only t - 1
// keys (a merge with a sibling, or a key borrowed from each sibling that can spare one) before
// entering it; at the leaf the target itself goes.
//
// Because of those bounds a node's key vector (capacity 2t - 1) and child vector (capacity 2t)
// never need to grow, so insertion and removal move slots directly and the only allocations
// are whole nodes. A node that cannot be allocated ends an insertion before anything is
// written through it; the splits already made stay, and they keep every invariant and every
// key.
#include "b_tree.h"

#include <cstddef>
#include <cstring>

#include "internal/check.h"
#include "internal/memory.h"
#include "internal/dot.h"

static_assert(offsetof(_b_tree_node_t, parent) == 0);
static_assert(offsetof(_b_tree_node_t, children) == 8);
static_assert(offsetof(_b_tree_node_t, keys) == 16);
static_assert(sizeof(_b_tree_node_t) == 24);
static_assert(offsetof(_b_tree_t, root) == 0);
static_assert(offsetof(_b_tree_t, degree) == 8);
static_assert(offsetof(_b_tree_t, size) == 12);
static_assert(sizeof(_b_tree_t) == 16);

namespace {

constexpr const char kModule[] = "src/b_tree";

// ----- slot moves inside vectors whose capacity is known to suffice --------------------------

void insert_slot(vector_t v, int32_t index, void *item) {
    std::memmove(v->data + index + 1, v->data + index, sizeof(void *) * size_t(v->size - index));
    v->data[index] = item;
    ++v->size;
}

void *remove_slot(vector_t v, int32_t index) {
    void *item = v->data[index];
    std::memmove(v->data + index, v->data + index + 1,
                 sizeof(void *) * size_t(v->size - index - 1));
    --v->size;
    return item;
}

void append_slots(vector_t v, void *const *items, int32_t count) {
    std::memcpy(v->data + v->size, items, sizeof(void *) * size_t(count));
    v->size += count;
}

void prepend_slots(vector_t v, void *const *items, int32_t count) {
    std::memmove(v->data + count, v->data, sizeof(void *) * size_t(v->size));
    std::memcpy(v->data, items, sizeof(void *) * size_t(count));
    v->size += count;
}

// ----- nodes ---------------------------------------------------------------------------------

int32_t keys_of(b_tree_node_t node) {
    return node->keys->size;
}
int32_t children_of(b_tree_node_t node) {
    return node->children->size;
}
bool is_leaf(b_tree_node_t node) {
    return node->children->size == 0;
}
b_tree_node_t child(b_tree_node_t node, int32_t index) {
    return static_cast<b_tree_node_t>(node->children->data[index]);
}
void *key_at(b_tree_node_t node, int32_t index) {
    return node->keys->data[index];
}

b_tree_node_t new_node(int32_t degree) {
    auto *node = vardelo::detail::new_record<_b_tree_node_t>();
    if (node == nullptr) return nullptr;
    node->parent = nullptr;
    node->keys = vector_new(2 * degree - 1);
    node->children = node->keys != nullptr ? vector_new(2 * degree) : nullptr;
    if (node->children == nullptr) {
        if (node->keys != nullptr) vector_delete(node->keys);
        _delete(node);
        return nullptr;
    }
    return node;
}

void release_node(b_tree_node_t node) {
    vector_delete(node->keys);
    vector_delete(node->children);
    _delete(node);
}

// Children keep the tree's depth, which is logarithmic in its size: recursion is bounded.
void release_subtree(b_tree_node_t node) {
    for (int32_t i = 0; i < children_of(node); ++i) release_subtree(child(node, i));
    release_node(node);
}

// Moves `count` children into `to` (front or back) and makes `to` their parent.
void adopt_children(b_tree_node_t to, void *const *items, int32_t count, bool front) {
    if (front)
        prepend_slots(to->children, items, count);
    else
        append_slots(to->children, items, count);
    for (int32_t i = 0; i < count; ++i) static_cast<b_tree_node_t>(items[i])->parent = to;
}

// Splits the full child y at `index` of x: its upper t - 1 keys and t children go to a new
// right sibling and its median rises into x. False, with nothing changed, when the sibling
// cannot be allocated.
bool split_child(int32_t t, b_tree_node_t x, int32_t index) {
    b_tree_node_t y = child(x, index);
    b_tree_node_t z = new_node(t);
    if (z == nullptr) return false;
    append_slots(z->keys, y->keys->data + t, t - 1);
    if (!is_leaf(y)) adopt_children(z, y->children->data + t, t, false);
    void *median = key_at(y, t - 1);
    y->keys->size = t - 1;
    if (children_of(y) > t) y->children->size = t;
    insert_slot(x->keys, index, median);
    insert_slot(x->children, index + 1, z);
    z->parent = x;
    return true;
}

b_tree_node_t leftmost_leaf(b_tree_node_t node) {
    while (!is_leaf(node)) node = child(node, 0);
    return node;
}

b_tree_node_t rightmost_leaf(b_tree_node_t node) {
    while (!is_leaf(node)) node = child(node, children_of(node) - 1);
    return node;
}

// Index of the child to descend into: after every key that `key` does not sort before.
int32_t descent_index(b_tree_node_t node, void *key, vardelo_compare_fn compare, void *context) {
    int32_t i = keys_of(node);
    while (i > 0 && compare(key, key_at(node, i - 1), context) < 0) --i;
    return i;
}

// What the removal is looking for below the current node. At first any key that compares
// equal to the one asked for will do. Once a key found in an internal node has been overwritten
// by its neighbour from a leaf, it is that very pointer that must go: it sits at the far end of
// the subtree entered (last key of its rightmost leaf, or first key of its leftmost leaf), and
// with duplicates allowed other pointers that compare equal to it may lie on the way there.
enum class Seek { kEqual, kLastBelow, kFirstBelow };

// First position whose stored key compares equal to `key` (stored key first) and, unless any
// equal key will do, is `key` itself; -1 when there is none.
int32_t find_equal(b_tree_node_t node, void *key, vardelo_compare_fn compare, void *context,
                   Seek seek) {
    for (int32_t p = 0; p < keys_of(node); ++p)
        if (compare(key_at(node, p), key, context) == 0 &&
            (seek == Seek::kEqual || key_at(node, p) == key))
            return p;
    return -1;
}

// Key p of x sinks into child p, which absorbs child p + 1 (keys, then children); the emptied
// right child is released.
void merge_children(b_tree_node_t x, int32_t p) {
    b_tree_node_t left = child(x, p);
    b_tree_node_t right = child(x, p + 1);
    append_slots(left->keys, &x->keys->data[p], 1);
    append_slots(left->keys, right->keys->data, keys_of(right));
    adopt_children(left, right->children->data, children_of(right), false);
    remove_slot(x->children, p + 1);
    remove_slot(x->keys, p);
    release_node(right);
}

// The thin child y at position i of x has no sibling with a key to spare: it absorbs its left
// sibling (with the separating key) when there is one, else its right sibling. A root left
// without keys is released and y takes its place.
void merge_into_thin_child(b_tree_t tree, b_tree_node_t x, int32_t i, b_tree_node_t left,
                           b_tree_node_t right) {
    b_tree_node_t y = child(x, i);
    if (left != nullptr) {
        prepend_slots(y->keys, &x->keys->data[i - 1], 1);
        prepend_slots(y->keys, left->keys->data, keys_of(left));
        adopt_children(y, left->children->data, children_of(left), true);
        remove_slot(x->children, i - 1);
        remove_slot(x->keys, i - 1);
        release_node(left);
    } else if (right != nullptr) {
        append_slots(y->keys, &x->keys->data[i], 1);
        append_slots(y->keys, right->keys->data, keys_of(right));
        adopt_children(y, right->children->data, children_of(right), false);
        remove_slot(x->children, i + 1);
        remove_slot(x->keys, i);
        release_node(right);
    }
    if (keys_of(x) == 0 && x == tree->root) {
        release_node(x);
        tree->root = y;
        y->parent = nullptr;
    }
}

// The thin child y at position i of x takes a key through x from each sibling that can spare
// one, the left first; a borrowed child moves along with its key.
void borrow_into_thin_child(b_tree_node_t x, int32_t i, b_tree_node_t left, b_tree_node_t right,
                            int32_t t) {
    b_tree_node_t y = child(x, i);
    if (left != nullptr && keys_of(left) >= t) {
        insert_slot(y->keys, 0, key_at(x, i - 1));
        x->keys->data[i - 1] = remove_slot(left->keys, keys_of(left) - 1);
        if (!is_leaf(left)) {
            void *moved = remove_slot(left->children, children_of(left) - 1);
            adopt_children(y, &moved, 1, true);
        }
    }
    if (right != nullptr && keys_of(right) >= t) {
        append_slots(y->keys, &x->keys->data[i], 1);
        x->keys->data[i] = remove_slot(right->keys, 0);
        if (!is_leaf(right)) {
            void *moved = remove_slot(right->children, 0);
            adopt_children(y, &moved, 1, false);
        }
    }
}

// ----- removal, one pass from the root ------------------------------------------------------

// Where a removal stands: the node x it has reached and the key still to be taken out of x's
// subtree. A key found in an internal node is overwritten by its neighbour from a leaf, which
// is then removed in its place.
struct Removal {
    b_tree_t tree;
    b_tree_node_t x;
    void *target;
    Seek seek;
    vardelo_compare_fn compare;
    void *context;
};

// The target sits at position p of the internal node x: replace it by its neighbour from a
// child that can spare a key and go after that neighbour, or merge the two children around it
// and go on in the merged one.
void take_out_of_internal_node(Removal &r, int32_t p) {
    const int32_t t = r.tree->degree;
    b_tree_node_t x = r.x;
    b_tree_node_t left = child(x, p);
    b_tree_node_t right = child(x, p + 1);
    VD_TRACE("[_b_tree_remove] key is in an internal node %p at position %d\n",
             static_cast<void *>(x), p);
    VD_TRACE("[_b_tree_remove] left node %p, right node %p\n", static_cast<void *>(left),
             static_cast<void *>(right));
    b_tree_node_t next = nullptr;
    void *replacement = nullptr;
    if (keys_of(left) >= t) {
        VD_TRACE("[_b_tree_remove] left node %p has %d keys\n", static_cast<void *>(left),
                 keys_of(left));
        b_tree_node_t leaf = rightmost_leaf(left);
        replacement = key_at(leaf, keys_of(leaf) - 1);
        next = left;
        r.seek = Seek::kLastBelow;
    } else if (keys_of(right) >= t) {
        VD_TRACE("[_b_tree_remove] right node %p has %d keys\n", static_cast<void *>(right),
                 keys_of(right));
        replacement = key_at(leftmost_leaf(right), 0);
        next = right;
        r.seek = Seek::kFirstBelow;
    }
    if (next != nullptr) {
        VD_TRACE("[_b_tree_remove] successor %p, keys %d, position %d\n", replacement, keys_of(x),
                 p);
        x->keys->data[p] = replacement;
        r.target = replacement;
        r.x = next;
        return;
    }
    VD_TRACE("[_b_tree_remove] merging left node %p and right node %p\n", static_cast<void *>(left),
             static_cast<void *>(right));
    merge_children(x, p);
    r.x = left;
}

// The target is not in the internal node x: find the child to go into and, when it holds only
// t - 1 keys, thicken it first by a merge with a sibling or a key borrowed from each sibling
// that can spare one.
void descend_with_thick_child(Removal &r) {
    const int32_t t = r.tree->degree;
    b_tree_node_t x = r.x;
    int32_t i = descent_index(x, r.target, r.compare, r.context);
    // Without duplicates the comparisons already lead to the far end; with them they may
    // stop short of it, at a key equal to the target.
    if (r.seek == Seek::kLastBelow) i = keys_of(x);
    if (r.seek == Seek::kFirstBelow) i = 0;
    VD_TRACE("[_b_tree_remove] keys %d, children %d, position %d\n", keys_of(x), children_of(x), i);
    b_tree_node_t y = child(x, i);
    VD_TRACE("[_b_tree_remove] child %p at position %d and %d keys\n", static_cast<void *>(y), i,
             keys_of(y));
    if (keys_of(y) == t - 1) {
        b_tree_node_t left = i > 0 ? child(x, i - 1) : nullptr;
        b_tree_node_t right = i < children_of(x) - 1 ? child(x, i + 1) : nullptr;
        VD_TRACE("[_b_tree_remove] left child %p, right child %p, degree %d\n",
                 static_cast<void *>(left), static_cast<void *>(right), t);
        if (left != nullptr) VD_TRACE("[_b_tree_remove] left node has %d keys\n", keys_of(left));
        if (right != nullptr) VD_TRACE("[_b_tree_remove] right node has %d keys\n", keys_of(right));
        const bool left_spares = left != nullptr && keys_of(left) >= t;
        const bool right_spares = right != nullptr && keys_of(right) >= t;
        if (!left_spares && !right_spares)
            merge_into_thin_child(r.tree, x, i, left, right);
        else
            borrow_into_thin_child(x, i, left, right, t);
    }
    r.x = y;
}

// At the leaf: the target's first position goes; 0 when it is not there.
int32_t remove_from_leaf(Removal &r) {
    VD_TRACE("[_b_tree_remove] on leaf node %p\n", static_cast<void *>(r.x));
    const int32_t p = find_equal(r.x, r.target, r.compare, r.context, r.seek);
    if (p < 0) return 0;
    remove_slot(r.x->keys, p);
    --r.tree->size;
    return 1;
}

void show_indented(b_tree_node_t node, int32_t depth, vardelo_level_handler_fn key_handler,
                   void *context) {
    VD_TRACE("[_b_tree_show_indented] node %p has %d keys and %d children\n",
             static_cast<void *>(node), keys_of(node), children_of(node));
    int32_t i = 0;
    for (; i < keys_of(node); ++i) {
        if (i < children_of(node)) show_indented(child(node, i), depth + 1, key_handler, context);
        key_handler(key_at(node, i), depth, context);
    }
    if (i < children_of(node)) show_indented(child(node, i), depth + 1, key_handler, context);
}

void level_order(b_tree_node_t node, int32_t level, vardelo_key_handler_fn key_handler,
                 void *context) {
    for (int32_t d = 0; d < level; ++d) VD_TRACE("  ");
    VD_TRACE("( ");
    for (int32_t i = 0; i < keys_of(node); ++i) {
        key_handler(key_at(node, i), context);
        VD_TRACE(" ");
    }
    VD_TRACE(")\n");
    for (int32_t i = 0; i < children_of(node); ++i)
        level_order(child(node, i), level + 1, key_handler, context);
}

}  // namespace

extern "C" {

VARDELO_API b_tree_t b_tree_new(int32_t degree) {
    VD_REFUSE_IF(degree < 2, INVALID_INPUT, nullptr);
    VD_REFUSE_IF(degree > INT32_MAX / 2, INVALID_INPUT, nullptr);
    auto *tree = vardelo::detail::new_record<_b_tree_t>();
    if (tree == nullptr) return nullptr;
    tree->root = nullptr;
    tree->degree = degree;
    tree->size = 0;
    return tree;
}

VARDELO_API void b_tree_delete(b_tree_t b_tree) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER);
    if (b_tree->root != nullptr) release_subtree(b_tree->root);
    b_tree->root = nullptr;
    b_tree->degree = 0;
    b_tree->size = 0;
    _delete(b_tree);
}

VARDELO_API b_tree_node_t b_tree_insert(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                        void *context, int8_t add_if_exists) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    const int32_t t = b_tree->degree;
    if (b_tree->root == nullptr) {
        b_tree_node_t leaf = new_node(t);
        if (leaf == nullptr) return nullptr;
        insert_slot(leaf->keys, 0, key);
        b_tree->root = leaf;
        b_tree->size = 1;
        return leaf;
    }
    // Into a tree emptied by removals the search refuses with its report, and the insertion goes
    // on; quiet misses skip that search, which could find nothing.
    const bool nothing_to_find = b_tree->size <= 0 && vardelo::detail::quiet_misses_on();
    if (add_if_exists == 0 && !nothing_to_find &&
        b_tree_search(b_tree, key, compare, context) != nullptr)
        return nullptr;

    b_tree_node_t x = b_tree->root;
    if (keys_of(x) == 2 * t - 1) {
        b_tree_node_t top = new_node(t);
        if (top == nullptr) return nullptr;
        insert_slot(top->children, 0, x);
        x->parent = top;
        if (!split_child(t, top, 0)) {
            x->parent = nullptr;
            release_node(top);
            return nullptr;
        }
        b_tree->root = top;
        x = top;
    }
    while (!is_leaf(x)) {
        int32_t i = descent_index(x, key, compare, context);
        if (keys_of(child(x, i)) == 2 * t - 1) {
            if (!split_child(t, x, i)) return nullptr;
            // Right of a promoted median that compares equal too: it was stored earlier.
            if (compare(key, key_at(x, i), context) >= 0) ++i;
        }
        x = child(x, i);
    }
    // After every stored key that compares equal, so equal keys keep their insertion order.
    insert_slot(x->keys, descent_index(x, key, compare, context), key);
    ++b_tree->size;
    return x;
}

VARDELO_API int32_t b_tree_remove(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                  void *context) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(b_tree->size <= 0, INVALID_INPUT, -1);
    Removal removal{b_tree, b_tree->root, key, Seek::kEqual, compare, context};
    while (!is_leaf(removal.x)) {
        const int32_t p = find_equal(removal.x, removal.target, compare, context, removal.seek);
        if (p >= 0)
            take_out_of_internal_node(removal, p);
        else
            descend_with_thick_child(removal);
    }
    return remove_from_leaf(removal);
}

VARDELO_API b_tree_node_t b_tree_search(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                        void *context) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(b_tree->size <= 0, INVALID_INPUT, nullptr);
    b_tree_node_t x = b_tree->root;
    for (;;) {
        const int32_t n = keys_of(x);
        int32_t i = 0;
        while (i < n && compare(key, key_at(x, i), context) > 0) ++i;
        if (i < n && compare(key, key_at(x, i), context) == 0) return x;
        if (is_leaf(x)) return nullptr;
        x = child(x, i);
    }
}

VARDELO_API b_tree_node_t b_tree_get_min(b_tree_t b_tree) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(b_tree->root == nullptr, NULL_POINTER, nullptr);
    return leftmost_leaf(b_tree->root);
}

VARDELO_API b_tree_node_t b_tree_get_max(b_tree_t b_tree) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(b_tree->root == nullptr, NULL_POINTER, nullptr);
    return rightmost_leaf(b_tree->root);
}

VARDELO_API void *b_tree_get_min_key(b_tree_t b_tree) {
    b_tree_node_t leaf = b_tree_get_min(b_tree);
    VD_REFUSE_IF(leaf == nullptr, NULL_POINTER, nullptr);
    return vector_get_key_at(leaf->keys, 0);
}

VARDELO_API void *b_tree_get_max_key(b_tree_t b_tree) {
    b_tree_node_t leaf = b_tree_get_max(b_tree);
    VD_REFUSE_IF(leaf == nullptr, NULL_POINTER, nullptr);
    return vector_get_key_at(leaf->keys, keys_of(leaf) - 1);
}

VARDELO_API int32_t b_tree_get_size(b_tree_t btree) {
    VD_REFUSE_IF(btree == nullptr, NULL_POINTER, -1);
    VD_TRACE("[b_tree_get_size] b-tree %p with size %d\n", static_cast<void *>(btree), btree->size);
    return btree->size;
}

// All leaves share one depth, so the leftmost path measures the tree. Like the walk over every
// leaf that it replaces, a completed measure leaves NOT_EXCEPTION behind.
VARDELO_API int32_t b_tree_get_height(b_tree_t b_tree) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER, -1);
    int32_t height = 0;
    for (b_tree_node_t n = b_tree->root; n != nullptr; n = is_leaf(n) ? nullptr : child(n, 0))
        ++height;
    vardelo_errno = NOT_EXCEPTION;
    return height;
}

VARDELO_API b_tree_node_t b_tree_get_root(b_tree_t b_tree) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER, nullptr);
    return b_tree->root;
}

VARDELO_API int32_t b_tree_get_degree(b_tree_t b_tree) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER, -1);
    return b_tree->degree;
}

VARDELO_API void b_tree_show_indented(b_tree_t b_tree, vardelo_level_handler_fn key_handler,
                                      void *context) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER);
    VD_REFUSE_IF(b_tree->root == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    show_indented(b_tree->root, 0, key_handler, context);
}

VARDELO_API void b_tree_level_order(b_tree_t b_tree, vardelo_key_handler_fn key_handler,
                                    void *context) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    VD_REFUSE_IF(b_tree->root == nullptr, NULL_POINTER);
    level_order(b_tree->root, 0, key_handler, context);
}

VARDELO_API b_tree_node_t b_tree_node_get_parent(b_tree_node_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return node->parent;
}

VARDELO_API int32_t b_tree_node_get_depth(b_tree_node_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, -1);
    int32_t depth = 0;
    for (b_tree_node_t n = node->parent; n != nullptr; n = n->parent) ++depth;
    return depth;
}

VARDELO_API int32_t b_tree_node_get_keys_number(b_tree_node_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, -1);
    return keys_of(node);
}

VARDELO_API int32_t b_tree_node_get_children_number(b_tree_node_t node) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, -1);
    return children_of(node);
}

VARDELO_API void *b_tree_node_get_key(b_tree_node_t node, int32_t index) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return vector_get_key_at(node->keys, index);
}

VARDELO_API b_tree_node_t b_tree_node_get_child(b_tree_node_t node, int32_t index) {
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, nullptr);
    return static_cast<b_tree_node_t>(vector_get_key_at(node->children, index));
}

// ----- in-order walks and bounds (1.1) ---------------------------------------------------------

}  // extern "C"

namespace {

// Child 0, key 0, child 1, key 1, ...; recursion follows the levels, whose number is
// logarithmic in the size. False once `visit` asked to stop.
template <typename Visit>
bool walk_in_order(b_tree_node_t node, Visit &visit) {
    const int32_t keys = keys_of(node);
    for (int32_t i = 0; i <= keys; ++i) {
        if (i < children_of(node) && !walk_in_order(child(node, i), visit)) return false;
        if (i < keys && !visit(key_at(node, i))) return false;
    }
    return true;
}

// The first stored key, in order, that is not less than `key` (or, for the upper bound, that is
// greater): the last candidate met on one descent, since every key of child i sorts between
// keys i - 1 and i.
// `on_level(node, i)` sees every node of the descent with the position taken in it (the child
// entered, which is also the candidate key when the node has one there).
template <typename OnLevel>
void *bound(b_tree_t tree, void *key, vardelo_compare_fn compare, void *context, bool upper,
            OnLevel &&on_level) {
    void *found = nullptr;
    for (b_tree_node_t x = tree->size > 0 ? tree->root : nullptr; x != nullptr;) {
        int32_t i = 0;
        for (; i < keys_of(x); ++i) {
            const int32_t order = compare(key, key_at(x, i), context);
            if (order < 0 || (order == 0 && !upper)) break;
        }
        on_level(x, i);
        if (i < keys_of(x)) found = key_at(x, i);
        x = is_leaf(x) ? nullptr : child(x, i);
    }
    return found;
}

void *bound(b_tree_t tree, void *key, vardelo_compare_fn compare, void *context, bool upper) {
    return bound(tree, key, compare, context, upper, [](b_tree_node_t, int32_t) {});
}

}  // namespace

extern "C" {

VARDELO_API void b_tree_inorder(b_tree_t b_tree, vardelo_key_handler_fn key_handler,
                                void *context) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER);
    VD_REFUSE_IF(key_handler == nullptr, NULL_POINTER);
    if (b_tree->root == nullptr) return;
    auto visit = [key_handler, context](void *key) {
        key_handler(key, context);
        return true;
    };
    walk_in_order(b_tree->root, visit);
}

VARDELO_API int32_t b_tree_inorder_until(b_tree_t b_tree, vardelo_key_visitor_fn visitor,
                                         void *context) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(visitor == nullptr, NULL_POINTER, -1);
    if (b_tree->root == nullptr) return 0;
    auto visit = [visitor, context](void *key) { return visitor(key, context) == 0; };
    return walk_in_order(b_tree->root, visit) ? 0 : 1;
}

VARDELO_API void *b_tree_lower_bound(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                     void *context) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return bound(b_tree, key, compare, context, false);
}

VARDELO_API void *b_tree_upper_bound(b_tree_t b_tree, void *key, vardelo_compare_fn compare,
                                     void *context) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return bound(b_tree, key, compare, context, true);
}

// ----- Graphviz output (1.1) -------------------------------------------------------------------
}  // extern "C"

namespace {

// One box per node with its keys in order, then an arrow to each child in order; recursion
// follows the levels only.
void write_node_dot(vardelo::detail::DotWriter &w, b_tree_node_t node,
                    vardelo_dot_label_fn key_label, void *context) {
    w.text("  ");
    w.node_id(node);
    w.text(" [label=\"");
    for (int32_t i = 0; i < keys_of(node); ++i) {
        if (i > 0) w.text(" | ");
        void *key = key_at(node, i);
        w.label_text(key_label, key, context, [&] { w.escaped_format("%p", key); });
    }
    w.text("\"];\n");
    for (int32_t i = 0; i < children_of(node); ++i) {
        w.arrow(node, child(node, i));
        w.text(";\n");
        write_node_dot(w, child(node, i), key_label, context);
    }
}

}  // namespace

extern "C" {

VARDELO_API int32_t b_tree_write_dot(b_tree_t b_tree, void *stream, vardelo_dot_label_fn key_label,
                                     void *context) {
    VD_REFUSE_IF(b_tree == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    vardelo::detail::DotWriter w(stream);
    w.text("digraph b_tree {\n  graph [ordering=out];\n  node [shape=box];\n");
    if (b_tree->root != nullptr) write_node_dot(w, b_tree->root, key_label, context);
    w.text("}\n");
    VD_REFUSE_IF(!w.ok(), w.failure(), -1);
    return 0;
}

}  // extern "C"

// ----- cursors (1.2) ---------------------------------------------------------------------------
//
// A cursor keeps the path from the root to its key: level l holds a node and a position in it.
// Below the top level the position is the child entered; at the top it is the key the cursor
// stands on. Since child i lies between keys i - 1 and i, leaving child i upwards lands on key i
// (stepping forwards) or key i - 1 (backwards), and entering the subtree after key i means
// taking child i + 1 down its leftmost path. Each node is entered and left once per walk, so a
// step costs O(1) amortised. An empty path is a cursor off every key.

namespace {

// The deepest tree of 2^31 - 1 keys at degree 2 has 31 levels (2^h - 1 keys at least), and a
// merge may leave one keyless root above them.
constexpr int32_t kCursorLevels = 40;

}  // namespace

struct _b_tree_cursor_t {
    b_tree_t tree;
    int32_t depth;  // levels on the path; 0 off every key
    b_tree_node_t node[kCursorLevels];
    int32_t position[kCursorLevels];
};

namespace {

void push_level(b_tree_cursor_t c, b_tree_node_t node, int32_t position) {
    c->node[c->depth] = node;
    c->position[c->depth] = position;
    ++c->depth;
}

// Down the leftmost (or rightmost) path of `node`, standing on its first (or last) key.
int32_t descend_to_end(b_tree_cursor_t c, b_tree_node_t node, bool last) {
    for (;;) {
        const int32_t end = last ? (is_leaf(node) ? keys_of(node) - 1 : children_of(node) - 1) : 0;
        push_level(c, node, end);
        if (is_leaf(node)) break;
        node = child(node, end);
    }
    if (keys_of(node) == 0) c->depth = 0;  // the empty leaf root of an emptied tree
    return c->depth > 0 ? 1 : 0;
}

// Up from the top level until a node has a key beside the child left: key `position` forwards,
// key `position - 1` backwards.
int32_t climb(b_tree_cursor_t c, bool forwards) {
    while (--c->depth > 0) {
        const int32_t top = c->depth - 1;
        const int32_t entered = c->position[top];
        if (forwards && entered < keys_of(c->node[top])) return 1;
        if (!forwards && entered > 0) {
            c->position[top] = entered - 1;
            return 1;
        }
    }
    return 0;
}

int32_t step(b_tree_cursor_t c, bool forwards) {
    if (c->depth == 0) return 0;
    const int32_t top = c->depth - 1;
    b_tree_node_t node = c->node[top];
    const int32_t at = c->position[top];
    if (!is_leaf(node)) {
        // Into the subtree beside the key: child at + 1 forwards, child at backwards.
        const int32_t entered = forwards ? at + 1 : at;
        c->position[top] = entered;
        return descend_to_end(c, child(node, entered), !forwards);
    }
    if (forwards && at + 1 < keys_of(node)) {
        c->position[top] = at + 1;
        return 1;
    }
    if (!forwards && at > 0) {
        c->position[top] = at - 1;
        return 1;
    }
    return climb(c, forwards);
}

int32_t place_at_bound(b_tree_cursor_t c, void *key, vardelo_compare_fn compare, void *context,
                       bool upper) {
    c->depth = 0;
    int32_t on_key = 0;  // levels up to the deepest one with a candidate key
    bound(c->tree, key, compare, context, upper, [c, &on_key](b_tree_node_t node, int32_t i) {
        push_level(c, node, i);
        if (i < keys_of(node)) on_key = c->depth;
    });
    c->depth = on_key;
    return on_key > 0 ? 1 : 0;
}

int32_t place_at_end(b_tree_cursor_t c, bool last) {
    c->depth = 0;
    b_tree_t tree = c->tree;
    if (tree->root == nullptr || tree->size <= 0) return 0;
    return descend_to_end(c, tree->root, last);
}

}  // namespace

extern "C" {

VARDELO_API b_tree_cursor_t b_tree_cursor_new(b_tree_t tree) {
    VD_REFUSE_IF(tree == nullptr, NULL_POINTER, nullptr);
    auto *cursor = vardelo::detail::new_record<_b_tree_cursor_t>();
    if (cursor == nullptr) return nullptr;
    cursor->tree = tree;
    cursor->depth = 0;
    return cursor;
}

VARDELO_API void b_tree_cursor_delete(b_tree_cursor_t cursor) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER);
    _delete(cursor);
}

VARDELO_API int32_t b_tree_cursor_lower_bound(b_tree_cursor_t cursor, void *key,
                                              vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, -1);
    return place_at_bound(cursor, key, compare, context, false);
}

VARDELO_API int32_t b_tree_cursor_upper_bound(b_tree_cursor_t cursor, void *key,
                                              vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, -1);
    return place_at_bound(cursor, key, compare, context, true);
}

VARDELO_API int32_t b_tree_cursor_first(b_tree_cursor_t cursor) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER, -1);
    return place_at_end(cursor, false);
}

VARDELO_API int32_t b_tree_cursor_last(b_tree_cursor_t cursor) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER, -1);
    return place_at_end(cursor, true);
}

VARDELO_API int32_t b_tree_cursor_next(b_tree_cursor_t cursor) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER, -1);
    return step(cursor, true);
}

VARDELO_API int32_t b_tree_cursor_prev(b_tree_cursor_t cursor) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER, -1);
    return step(cursor, false);
}

VARDELO_API void *b_tree_cursor_get_key(b_tree_cursor_t cursor) {
    VD_REFUSE_IF(cursor == nullptr, NULL_POINTER, nullptr);
    if (cursor->depth == 0) return nullptr;
    const int32_t top = cursor->depth - 1;
    return key_at(cursor->node[top], cursor->position[top]);
}

}  // extern "C"
