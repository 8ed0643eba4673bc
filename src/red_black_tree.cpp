// Red-black tree: colour records on engine nodes, balanced by recolouring and the engine's
// single rotations after each engine insertion or removal.
//
// Invariants: (1) every node is red or black; (2) an empty subtree is black; (3) below the root
// no red node has a red child (the root itself may be red with red children, since insertion
// never blackens it); (4) every path from a node down to an empty subtree holds the same number
// of black nodes. Colours belong to tree positions: when the engine moves a successor's record
// into the node whose key is removed, the two records exchange colours back.
//
// Colours are read through red_black_tree_get_color, so reading an absent node counts it black
// and writes the argument-check report: that report is part of the observable behaviour.
#include "red_black_tree.h"

#include <cstddef>

#include "stack.h"
#include "internal/binary_tree_walk.h"
#include "internal/check.h"
#include "internal/map_tree.h"
#include "internal/wrapped_tree.h"
#include "internal/tree_bounds.h"
#include "internal/tree_dot.h"

static_assert(offsetof(_red_black_tree_node_t, key) == 0);
static_assert(offsetof(_red_black_tree_node_t, color) == sizeof(void *));

namespace {

constexpr const char kModule[] = "src/red_black_tree";
constexpr uint8_t kRed = 1;
constexpr uint8_t kBlack = 0;

using Kind = vardelo::detail::WrappedKind<_red_black_tree_node_t, kModule>;
using vardelo::detail::topmost;

// An absent node is black. Reading it through the accessor writes that accessor's report,
// which quiet misses leave out.
uint8_t color(_bt_node_t *n) {
    if (n == nullptr && vardelo::detail::quiet_misses_on()) return kBlack;
    return red_black_tree_get_color(n);
}
void paint(_bt_node_t *n, uint8_t c) {
    _red_black_tree_set_color(n, c);
}
_bt_node_t *rotate_left(_bt_node_t *n) {
    return _self_balanced_binary_search_tree_rotate_left(n);
}
_bt_node_t *rotate_right(_bt_node_t *n) {
    return _self_balanced_binary_search_tree_rotate_right(n);
}

// The handler of the walk under way: the top of the handler stack when it exists, else the slot.
void internal_handling(void *record, void *context) {
    vardelo_stack_t handlers = user_handling_functionss;
    if (handlers != nullptr) {
        VD_REFUSE_IF(stack_is_empty(handlers) == 1, EMPTY);
        auto handler = reinterpret_cast<vardelo_key_handler_fn>(stack_top(handlers));
        VD_REFUSE_IF(handler == nullptr, NULL_POINTER);
        handler(Kind::key_of(record), context);
        return;
    }
    Kind::internal_handling(record, context);
}

// Runs an engine walk with the caller's handler pushed on the handler stack (or kept in the
// slot without it), so that a walk started inside a handler is served by its own handler and
// hands the outer one back when it ends.
void walk(_bt_node_t *tree, vardelo_key_handler_fn key_handler, void *context,
          void (*engine_walk)(_bt_node_t *, vardelo_key_handler_fn, void *)) {
    vardelo_stack_t handlers = user_handling_functionss;
    bool pushed = false;
    if (handlers != nullptr) {
        const int32_t before = stack_get_size(handlers);
        stack_push(handlers, reinterpret_cast<void *>(key_handler));
        pushed = stack_get_size(handlers) > before;
    } else {
        Kind::handler_slot = key_handler;
    }
    engine_walk(tree, internal_handling, context);
    if (user_handling_functionss != nullptr) {
        // Only our own entry comes off: a failed push left nothing to pop.
        if (pushed && user_handling_functionss == handlers) stack_pop(handlers);
    } else {
        Kind::handler_slot = nullptr;
    }
}

void release_node(_bt_node_t *n) {
    red_black_tree_delete_node(n);
}
void report_empty_tree(VD_CALLER) {
    VD_REPORT(NULL_POINTER);
}
// An empty child link met by the release of a tree: quiet misses leave its report out.
void report_empty_link() {
    VD_REPORT_MISS(NULL_POINTER);
}

// Restores the colouring after the red leaf z was linked under `*root`.
void rebalance_after_insert(_bt_node_t **root, _bt_node_t *z) {
    _bt_node_t *x = z->parent;
    for (;;) {
        // Stopping at the handle's node leaves a red root red, with red children possibly: the
        // documented colouring, not a slip.
        if (x == *root) return;
        if (color(x) != kRed) return;  // also ends, with its report, above the true root
        if (x->parent == nullptr) return;
        _bt_node_t *g = x->parent;
        const bool x_on_left = g->left == x;
        _bt_node_t *s = x_on_left ? g->right : g->left;
        if (color(s) == kRed) {
            // Red uncle: push the red up two levels and look again there.
            paint(x, kBlack);
            paint(s, kBlack);
            paint(g, kRed);
            z = g;
            x = g->parent;
            continue;
        }
        // Black uncle: an inner z is first turned outward, then g rotates the other way.
        _bt_node_t *top = x;
        if (x_on_left && z == x->right) {
            rotate_left(x);
            top = z;
        } else if (!x_on_left && z == x->left) {
            rotate_right(x);
            top = z;
        }
        paint(top, kBlack);
        paint(g, kRed);
        if (x_on_left)
            rotate_right(g);
        else
            rotate_left(g);
        return;
    }
}

// The child of n on one side; none for an absent n.
_bt_node_t *child(_bt_node_t *n, bool left) {
    if (n == nullptr) return nullptr;
    return left ? n->left : n->right;
}

// Rotates n down towards one side: a left rotation moves n down to the left.
void rotate_down(_bt_node_t *n, bool left) {
    if (left)
        rotate_left(n);
    else
        rotate_right(n);
}

// Removes the extra black left at x (possibly absent) below p after a black node went. The
// cases are written for x on p's left; `near` and `far` mirror them for the right.
void rebalance_after_remove(_bt_node_t *x, _bt_node_t *p, bool x_on_left) {
    while (p != nullptr && color(x) == kBlack) {
        const bool near = x_on_left;
        const bool far = !x_on_left;
        _bt_node_t *w = child(p, far);
        if (w != nullptr && color(w) == kRed) {
            // Red sibling: rotate it above p so that x gets a black sibling.
            paint(w, kBlack);
            paint(p, kRed);
            rotate_down(p, near);
            w = child(p, far);
        }
        if (color(child(w, near)) == kBlack && color(child(w, far)) == kBlack) {
            // Black sibling with black children: take one black from both, move the extra up.
            paint(w, kRed);
            x = p;
            p = x->parent;
            if (p != nullptr) x_on_left = p->left == x;
            continue;
        }
        if (color(child(w, far)) == kBlack) {
            // Only the near nephew is red: turn it into the far one.
            paint(child(w, near), kBlack);
            paint(w, kRed);
            rotate_down(w, far);
            w = child(p, far);
        }
        // Red far nephew: one rotation at p absorbs the extra black.
        paint(w, color(p));
        paint(p, kBlack);
        paint(child(w, far), kBlack);
        rotate_down(p, near);
        break;
    }
    if (x != nullptr) paint(x, kBlack);
}

// Colours belong to positions: when the successor's record moved into the found node, the two
// records exchange colours back, and the colour that leaves is the successor's position's.
void release_unlinked(const vardelo::detail::Unlinked &out) {
    if (out.found != out.node) {
        const uint8_t kept = Kind::record(out.found)->color;
        Kind::record(out.found)->color = Kind::record(out.node)->color;
        Kind::record(out.node)->color = kept;
    }
    const uint8_t leaving = Kind::record(out.node)->color;
    red_black_tree_delete_node(out.node);
    if (leaving == kBlack) rebalance_after_remove(out.replaced, out.parent, out.left);
}

// The end of a removal once the node whose key goes is unlinked, by key or as a known node.
int8_t finish_remove(_bt_node_t **root, const vardelo::detail::Unlinked &out, int8_t adjust_root) {
    release_unlinked(out);
    if (adjust_root != 0) *root = topmost(*root);
    return 1;
}

}  // namespace

namespace vardelo::detail {

// An entry of the ordered map: the colour record, the node and the entry pair in one block.
using EntryBlock = RecordBlockWith<_red_black_tree_node_t, MapEntry>;
static_assert(offsetof(MapEntry, pair) == 0);

_bt_node_t *red_black_tree_new_entry(void *key, void *value) {
    EntryBlock *block = new_record_block<EntryBlock>(_red_black_tree_node_t{nullptr, kRed});
    if (block == nullptr) return nullptr;
    block->extra = MapEntry{_pair_t{key, value}, &block->node};
    block->record.key = &block->extra.pair;
    return &block->node;
}

_bt_node_t *red_black_tree_insert_made(_bt_node_t **root, _bt_node_t *node,
                                       vardelo_compare_fn compare, void *context,
                                       int8_t adjust_root) {
    _bt_node_t *linked = Kind::insert_made(*root, node, Kind::RecordCompare{compare}, context);
    if (linked == nullptr) return nullptr;
    rebalance_after_insert(root, linked);
    if (adjust_root != 0) *root = topmost(*root);
    return linked;
}

namespace {

// The map's comparison applied to two colour records, with its comparison of entries inlined.
struct EntryCompare {
    // A descent reads the entry's key, in the pair behind the node and its tag.
    static constexpr size_t kReach =
        offsetof(EntryBlock, extra) + sizeof(void *) - offsetof(EntryBlock, node);
    vardelo_compare_fn map_compare;
    int32_t operator()(void *x, void *y, void *context) const {
        // The map's own descents nearly always take the first way: lay it out straight.
        if (__builtin_expect(x != nullptr && y != nullptr, 1))
            return compare_entry_keys(Kind::key_of(x), Kind::key_of(y), context);
        return Kind::RecordCompare{map_compare}(x, y, context);
    }
};

// release_unlinked for an entry: the entry that moved into the found node learns its node.
void release_entry(const Unlinked &out) {
    if (out.found != out.node) map_entry_of(out.found)->node = out.found;
    release_unlinked(out);
}

}  // namespace

_bt_node_t *red_black_tree_search_entry(_bt_node_t *tree, pair_t probe, vardelo_compare_fn compare,
                                        void *context_pair) {
    return Kind::search_by(tree, probe, EntryCompare{compare}, context_pair);
}

_bt_node_t *red_black_tree_insert_entry(_bt_node_t **root, _bt_node_t *node,
                                        vardelo_compare_fn compare, void *context_pair) {
    _bt_node_t *linked = Kind::insert_made(*root, node, EntryCompare{compare}, context_pair);
    if (linked == nullptr) return nullptr;
    rebalance_after_insert(root, linked);
    *root = topmost(*root);
    return linked;
}

_bt_node_t *red_black_tree_link_entry(_bt_node_t **root, _bt_node_t *parent, int32_t dir,
                                      _bt_node_t *node) {
    link_leaf(parent, node, dir);
    rebalance_after_insert(root, node);
    *root = topmost(*root);
    return node;
}

int8_t red_black_tree_remove_entry(_bt_node_t **root, pair_t probe, vardelo_compare_fn compare,
                                   void *context_pair) {
    if (Kind::remove_lone_root(root, probe, compare, context_pair, release_node)) return 0;
    const Unlinked out = Kind::remove_by(root, probe, EntryCompare{compare}, context_pair);
    if (out.node == nullptr) return 0;
    release_entry(out);
    *root = topmost(*root);
    return 1;
}

void red_black_tree_erase(_bt_node_t **root, _bt_node_t *node) {
    release_entry(unlink_node(root, node));
    *root = topmost(*root);
}

}  // namespace vardelo::detail

extern "C" {

VARDELO_API red_black_tree_t red_black_tree_new(void *key) {
    return Kind::new_node(key, kRed);
}

VARDELO_API void red_black_tree_delete(red_black_tree_t red_black_tree) {
    if (red_black_tree == nullptr)
        report_empty_tree();
    else
        vardelo::detail::release_subtree(red_black_tree, release_node, report_empty_link);
}

VARDELO_API void red_black_tree_delete_node(red_black_tree_t red_black_tree) {
    VD_REFUSE_IF(red_black_tree == nullptr, NULL_POINTER);
    Kind::delete_node(red_black_tree);
}

VARDELO_API red_black_tree_t red_black_tree_insert(red_black_tree_t *_red_black_tree, void *key,
                                                   vardelo_compare_fn compare, void *context,
                                                   int8_t adjust_root) {
    VD_REFUSE_IF(compare == nullptr, INVALID_INPUT, nullptr);
    // A null handle address cannot name a tree: refused like an empty tree.
    VD_REFUSE_IF(_red_black_tree == nullptr, NULL_POINTER, nullptr);
    _bt_node_t *node = Kind::new_node(key, kRed);
    if (node == nullptr) return nullptr;
    return vardelo::detail::red_black_tree_insert_made(_red_black_tree, node, compare, context,
                                                       adjust_root);
}

VARDELO_API int8_t red_black_tree_remove(red_black_tree_t *red_black_tree_, void *key,
                                         vardelo_compare_fn compare, void *context,
                                         int8_t adjust_root) {
    // Refused like the tree's other operations, instead of following a null pointer.
    VD_REFUSE_IF(red_black_tree_ == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(*red_black_tree_ == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, 0);
    if (Kind::remove_lone_root(red_black_tree_, key, compare, context, release_node)) return 0;
    const vardelo::detail::Unlinked out = Kind::remove(red_black_tree_, key, compare, context);
    // An absent key: the engine's removal has written its report with ELEMENT_NOT_FOUND.
    if (out.node == nullptr) return 0;
    return finish_remove(red_black_tree_, out, adjust_root);
}

VARDELO_API int8_t red_black_tree_remove_node(red_black_tree_t *red_black_tree_,
                                              red_black_tree_t node, int8_t adjust_root) {
    VD_REFUSE_IF(red_black_tree_ == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(*red_black_tree_ == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(node == nullptr, NULL_POINTER, 0);
    VD_REFUSE_IF(!vardelo::detail::climbs_to(node, *red_black_tree_), INVALID_INPUT, 0);
    if (Kind::remove_lone_node(red_black_tree_, node, release_node)) return 0;
    return finish_remove(red_black_tree_, vardelo::detail::unlink_node(red_black_tree_, node),
                         adjust_root);
}

VARDELO_API red_black_tree_t red_black_tree_search(red_black_tree_t _red_black_tree, void *key,
                                                   vardelo_compare_fn compare, void *context) {
    return Kind::search(_red_black_tree, key, compare, context);
}

VARDELO_API void *red_black_tree_get_key(red_black_tree_t red_black_tree) {
    VD_REFUSE_IF(red_black_tree == nullptr, NULL_POINTER, nullptr);
    return Kind::key_of(red_black_tree->key);
}

VARDELO_API uint8_t red_black_tree_get_color(red_black_tree_t red_black_tree) {
    VD_REFUSE_IF(red_black_tree == nullptr, NULL_POINTER, kBlack);
    return Kind::record(red_black_tree)->color;
}

VARDELO_API void _red_black_tree_set_color(red_black_tree_t red_black_tree, uint8_t color) {
    VD_REFUSE_IF(red_black_tree == nullptr, NULL_POINTER);
    Kind::record(red_black_tree)->color = color;
}

VARDELO_API int8_t red_black_tree_is_empty(red_black_tree_t red_black_tree) {
    VD_REFUSE_IF(red_black_tree == nullptr, NULL_POINTER, -1);
    return red_black_tree->parent == nullptr && red_black_tree->left == nullptr &&
           red_black_tree->right == nullptr && Kind::key_of(red_black_tree->key) == nullptr;
}

VARDELO_API int8_t red_black_tree_is_leaf(red_black_tree_t red_black_tree) {
    return static_cast<int8_t>(_binary_tree_leaf(red_black_tree));
}

VARDELO_API int8_t red_black_tree_compare_trees(red_black_tree_t red_black_tree1,
                                                red_black_tree_t red_black_tree2,
                                                vardelo_compare_fn compare, void *context) {
    return static_cast<int8_t>(
        Kind::compare_trees(red_black_tree1, red_black_tree2, compare, context));
}

VARDELO_API red_black_tree_t red_black_tree_get_max(red_black_tree_t red_black_tree) {
    return _binary_search_tree_get_max(red_black_tree);
}

VARDELO_API red_black_tree_t red_black_tree_get_min(red_black_tree_t red_black_tree) {
    return _binary_search_tree_get_min(red_black_tree);
}

VARDELO_API red_black_tree_t red_black_tree_get_parent(red_black_tree_t red_black_tree) {
    return _binary_tree_get_parent(red_black_tree);
}

VARDELO_API red_black_tree_t red_black_tree_get_left_child(red_black_tree_t red_black_tree) {
    return _binary_tree_get_left_child(red_black_tree);
}

VARDELO_API red_black_tree_t red_black_tree_get_right_child(red_black_tree_t red_black_tree) {
    return _binary_tree_get_right_child(red_black_tree);
}

VARDELO_API red_black_tree_t red_black_tree_get_root(red_black_tree_t red_black_tree) {
    return _binary_tree_get_root(red_black_tree);
}

VARDELO_API int32_t red_black_tree_get_depth(red_black_tree_t red_black_tree) {
    return _binary_tree_get_depth(red_black_tree);
}

VARDELO_API int32_t red_black_tree_get_height(red_black_tree_t red_black_tree) {
    return _binary_tree_get_height(red_black_tree);
}

VARDELO_API int32_t red_black_tree_get_size(red_black_tree_t red_black_tree) {
    return _binary_tree_get_size(red_black_tree);
}

VARDELO_API void red_black_tree_preorder(red_black_tree_t red_black_tree,
                                         vardelo_key_handler_fn key_handler, void *context) {
    walk(red_black_tree, key_handler, context, _binary_tree_preorder);
}

VARDELO_API void red_black_tree_inorder(red_black_tree_t red_black_tree,
                                        vardelo_key_handler_fn key_handler, void *context) {
    walk(red_black_tree, key_handler, context, _binary_tree_inorder);
}

VARDELO_API void red_black_tree_reverse_inorder(red_black_tree_t red_black_tree,
                                                vardelo_key_handler_fn key_handler, void *context) {
    walk(red_black_tree, key_handler, context, _binary_tree_reverse_inorder);
}

VARDELO_API void red_black_tree_postorder(red_black_tree_t red_black_tree,
                                          vardelo_key_handler_fn key_handler, void *context) {
    walk(red_black_tree, key_handler, context, _binary_tree_postorder);
}

VARDELO_API void red_black_tree_level_order(red_black_tree_t red_black_tree,
                                            vardelo_key_handler_fn key_handler, void *context) {
    walk(red_black_tree, key_handler, context, _binary_tree_level_order);
}

VARDELO_API void red_black_tree_show_indented(red_black_tree_t red_black_tree,
                                              vardelo_level_handler_fn key_handler, void *context) {
    Kind::show_indented(red_black_tree, key_handler, context);
    Kind::printing_slot = nullptr;
}

// ----- bounds and a walk that can stop (1.1) ----------------------------------------------------

VARDELO_API red_black_tree_t red_black_tree_lower_bound(red_black_tree_t tree, void *key,
                                                        vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::bound_node(tree, key, compare, context, false, Kind::node_key);
}

VARDELO_API red_black_tree_t red_black_tree_upper_bound(red_black_tree_t tree, void *key,
                                                        vardelo_compare_fn compare, void *context) {
    VD_REFUSE_IF(compare == nullptr, NULL_POINTER, nullptr);
    return vardelo::detail::bound_node(tree, key, compare, context, true, Kind::node_key);
}

VARDELO_API int32_t red_black_tree_inorder_until(red_black_tree_t tree,
                                                 vardelo_key_visitor_fn visitor, void *context) {
    VD_REFUSE_IF(visitor == nullptr, NULL_POINTER, -1);
    return vardelo::detail::inorder_until(tree, visitor, context, Kind::node_key);
}

// ----- Graphviz output (1.1) -------------------------------------------------------------------

VARDELO_API int32_t red_black_tree_write_dot(red_black_tree_t tree, void *stream,
                                             vardelo_dot_label_fn key_label, void *context) {
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    vardelo::detail::DotWriter w(stream);
    auto describe = [&](vardelo::detail::DotWriter &out, _bt_node_t *n) {
        out.text("label=");
        vardelo::detail::key_label(out, key_label, red_black_tree_get_key(n), context);
        const bool red = red_black_tree_get_color(n) == kRed;
        out.format(", style=filled, fillcolor=%s, fontcolor=white", red ? "red" : "black");
    };
    VD_REFUSE_IF(!vardelo::detail::write_binary_tree_dot(tree, w, describe), w.failure(), -1);
    return 0;
}

}  // extern "C"
