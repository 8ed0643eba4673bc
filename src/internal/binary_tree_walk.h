// Depth-first walks over engine nodes, shared by the engine and the tree kinds.
//
// The walk climbs back through parent links instead of keeping a stack, so a degenerate tree of
// any height is walked in O(1) extra memory. It only climbs through a child whose parent link
// names the node it comes from; a child linked by hand with a stale parent link (possible after
// _binary_tree_split or a caller's own relinking) is walked as a subtree of its own, with the
// place to come back to kept on a frame stack, so that the visiting order stays exact whatever
// the parent links say and no path of such children recurses.
#pragma once

#include <cstddef>
#include <cstdint>

#include "binary_tree_common.h"
#include "internal/frame_stack.h"
#include "internal/tuning.h"

namespace vardelo::detail {

template <bool Mirror>
inline _bt_node_t *first_child(const _bt_node_t *n) {
    return Mirror ? n->right : n->left;
}

template <bool Mirror>
inline _bt_node_t *second_child(const _bt_node_t *n) {
    return Mirror ? n->left : n->right;
}

// How a walk treats a child whose parent link names another node.
enum class Foreign {
    kSuspend,  // walk it as a subtree of its own, coming back through the frame stack
    kAdopt,    // set its parent link to the node it hangs under (for walks that release nodes)
};

enum class WalkStage : int32_t { kFresh, kAfterFirst, kAfterSecond };

// Where a walk stands: at `node` (of level `level`), about to do `stage`.
struct WalkPlace {
    _bt_node_t *node;
    int32_t level;
    WalkStage stage;
};

// Walks the subtree of the fixed `root` from `at`, climbing back through parent links, until it
// is done (the result's node is null) or reaches a child it cannot climb back from (the result
// names that child, and `at` where the walk goes on once the child's subtree is done).
template <bool Mirror, typename Visitor, Foreign Policy>
_bt_node_t *climbing_walk(_bt_node_t *const root, WalkPlace &at, Visitor &visitor) {
    _bt_node_t *n = at.node;
    int32_t level = at.level;
    WalkStage stage = at.stage;
    for (;;) {
        if (stage == WalkStage::kFresh) {
            visitor.pre(n, level);
            _bt_node_t *c = first_child<Mirror>(n);
            if (c == nullptr) {
                visitor.empty();
            } else if (c->parent == n || Policy == Foreign::kAdopt) {
                if (Policy == Foreign::kAdopt) c->parent = n;
                n = c;
                ++level;
                continue;
            } else {
                at = WalkPlace{n, level, WalkStage::kAfterFirst};
                return c;
            }
        }
        if (stage != WalkStage::kAfterSecond) {
            visitor.in(n, level);
            _bt_node_t *c = second_child<Mirror>(n);
            if (c == nullptr) {
                visitor.empty();
            } else if (c != first_child<Mirror>(n) &&
                       (c->parent == n || Policy == Foreign::kAdopt)) {
                if (Policy == Foreign::kAdopt) c->parent = n;
                n = c;
                ++level;
                stage = WalkStage::kFresh;
                continue;
            } else {
                // Also the node already walked as the first child: walked again on its own.
                at = WalkPlace{n, level, WalkStage::kAfterSecond};
                return c;
            }
        }
        if (n == root) {
            visitor.post(n, level);
            return nullptr;
        }
        _bt_node_t *parent = n->parent;
        const bool from_first = first_child<Mirror>(parent) == n;
        visitor.post(n, level);
        n = parent;
        --level;
        stage = from_first ? WalkStage::kAfterFirst : WalkStage::kAfterSecond;
    }
}

// Walks the subtree of `root`, whose level is `level`, calling on the visitor:
//   pre(node, level)   before the first child's subtree,
//   in(node, level)    between the two subtrees,
//   post(node, level)  after both (the visitor may release the node there),
//   empty()            for every empty child link reached, in walk order.
// The first child is the left one, or the right one when Mirror is set. False, with the walk
// ended where it stood, when the frame stack could not grow (MEMORY_ALLOCATION); a walk that
// adopts foreign children needs the stack only for a node hanging on both sides of another.
template <bool Mirror, typename Visitor, Foreign Policy = Foreign::kSuspend>
bool walk_subtree(_bt_node_t *root, int32_t level, Visitor &visitor) {
    struct Suspended {
        _bt_node_t *root;
        WalkPlace place;
    };
    FrameStack<Suspended> suspended;
    WalkPlace at{root, level, WalkStage::kFresh};
    for (;;) {
        _bt_node_t *foreign = climbing_walk<Mirror, Visitor, Policy>(root, at, visitor);
        if (foreign != nullptr) {
            // A child that cannot be climbed back from: walked as a subtree of its own.
            if (!suspended.push(Suspended{root, at})) return false;
            root = foreign;
            at = WalkPlace{foreign, at.level + 1, WalkStage::kFresh};
            continue;
        }
        if (suspended.empty()) return true;
        root = suspended.top().root;
        at = suspended.top().place;
        suspended.pop();
    }
}

// A visitor with nothing to do; real visitors derive from it and hide what they need.
struct NoVisit {
    void pre(_bt_node_t *, int32_t) {}
    void in(_bt_node_t *, int32_t) {}
    void post(_bt_node_t *, int32_t) {}
    void empty() {}
};

// Releases every node of a subtree, children before parents, with `release(node)`, calling
// `empty_link()` for every empty child link on the way (n + 1 of them for n nodes; once for an
// empty tree).
template <typename Release, typename EmptyLink>
void release_subtree(_bt_node_t *root, Release release, EmptyLink empty_link) {
    if (root == nullptr) {
        empty_link();
        return;
    }
    struct Visitor : NoVisit {
        Release &release;
        EmptyLink &empty_link;
        Visitor(Release &r, EmptyLink &e) : release(r), empty_link(e) {}
        void post(_bt_node_t *n, int32_t) { release(n); }
        void empty() { empty_link(); }
    } visitor(release, empty_link);
    // Nodes about to be released may have their parent links set: the release never fails.
    walk_subtree<false, Visitor, Foreign::kAdopt>(root, 0, visitor);
}

// Climbs parent links to the topmost node.
inline _bt_node_t *topmost(_bt_node_t *n) {
    while (n->parent != nullptr) n = n->parent;
    return n;
}

// Whether climbing parent links from `node` passes `root`: whether a descent from `root` can
// reach `node`, as far as parent links tell. A node hung by hand under a stale parent link, or
// one already released, is not told apart. O(depth of `node`).
inline bool climbs_to(const _bt_node_t *node, const _bt_node_t *root) {
    for (; node != nullptr; node = node->parent)
        if (node == root) return true;
    return false;
}

// ----- node blocks ------------------------------------------------------------------------------
//
// Every engine node is allocated with a tag behind it that says which parts of its block are in
// use. The kinds that wrap keys allocate the record (and the ordered map its entry pair) in the
// same block as the node, so that a descent touches one block per level and a key costs one
// allocation. The engine's removal moves records between nodes, so a node and the record made
// with it may die apart: the block is released once both are.

struct NodeTag {
    uint32_t live;          // kNodeLive | kRecordLive, for the parts still in use
    uint32_t record_first;  // 1 when the block begins with a record that the node follows
};
inline constexpr uint32_t kNodeLive = 1;
inline constexpr uint32_t kRecordLive = 2;

// A bare node: the tag follows it.
struct NodeBlock {
    _bt_node_t node;
    NodeTag tag;
};

// A node with the record of a wrapping kind in front of it, so that the record and the links a
// descent reads lie side by side, and with a further part (the map's entry pair) behind the tag.
// The tag follows the node in every block.
template <typename Record>
struct RecordBlock {
    Record record;
    _bt_node_t node;
    NodeTag tag;
};
template <typename Record, typename Extra>
struct RecordBlockWith {
    Record record;
    _bt_node_t node;
    NodeTag tag;
    Extra extra;
};
inline constexpr size_t kRecordSize = 2 * sizeof(void *);  // every wrapping kind's record

inline NodeTag &tag_of(_bt_node_t *node) {
    return reinterpret_cast<NodeBlock *>(node)->tag;
}

// Marks `parts` of the block that holds `node` dead; the last part releases the block.
inline void release_parts(_bt_node_t *node, uint32_t parts) {
    NodeTag &tag = tag_of(node);
    tag.live &= ~parts;
    if (tag.live != 0) return;
    if (tag.record_first != 0)
        _delete(reinterpret_cast<char *>(node) - kRecordSize);
    else
        _delete(node);
}

// Releases a record allocated in a block with a node (the node may live on).
inline void release_record(void *record) {
    release_parts(reinterpret_cast<_bt_node_t *>(static_cast<char *>(record) + kRecordSize),
                  kRecordLive);
}

// A fresh block of type Block holding `record`, its node's links empty and both parts in use;
// null (MEMORY_ALLOCATION) when it cannot be had.
template <typename Block, typename Record>
Block *new_record_block(const Record &record) {
    static_assert(sizeof(Record) == kRecordSize && offsetof(Block, node) == kRecordSize &&
                  offsetof(Block, tag) == kRecordSize + sizeof(_bt_node_t));
    auto *block = new_record<Block>();
    if (block == nullptr) return nullptr;
    block->record = record;
    block->node = _bt_node_t{&block->record, nullptr, nullptr, nullptr};
    block->tag = NodeTag{kNodeLive | kRecordLive, 1};
    return block;
}

// Releases a block from new_record_block whose node was never linked.
inline void release_unused(_bt_node_t *node) {
    release_parts(node, kNodeLive | kRecordLive);
}

// The engine's insertion of a node made beforehand (its key set, its links empty): the same
// checks, refusals and comparisons as _binary_search_tree_insert, then `node` is linked as the
// new leaf. Null, with `node` left to the caller, when nothing was inserted.
_bt_node_t *insert_node(_bt_node_t *bst, _bt_node_t *node, vardelo_compare_fn compare,
                        void *context);

// The report of a search that fell off the tree, and of a removal that found nothing, exactly
// as the engine writes them.
void report_empty_tree(VD_CALLER);
void report_empty_link();  // the same, left out under quiet misses: a miss, not a refusal
void report_key_not_found(VD_CALLER);

// The engine's descents, past their argument checks, for any comparison: the engine passes the
// caller's function, the wrapping kinds their record comparison, which then needs no call
// through a pointer. `compare` orders keys as the caller's comparison does.

// The child of `node` on the right side when `right`, else on the left.
//
// Near the root, where a tree's nodes stay in cache, the side indexes the two links (which lie
// side by side) instead of branching: the descent follows the comparison's result through a
// data dependency and does not pay a mispredicted branch at every second level. Deeper down,
// where a node's block is a cache miss, it branches: the processor then goes on down the side
// it guesses while the comparison waits for memory, and half its guesses fetch the next level
// early. How deep "near the root" reaches is tuning::kIndexedLevels.

inline _bt_node_t *child_on(const _bt_node_t *node, bool right, int32_t level) {
    static_assert(offsetof(_bt_node_t, right) == offsetof(_bt_node_t, left) + sizeof(void *));
    if (level >= tuning::kIndexedLevels) {
        if (__builtin_expect_with_probability(right, 1, 0.5)) return node->right;
        return node->left;
    }
    const char *links = reinterpret_cast<const char *>(node) + offsetof(_bt_node_t, left);
    return *reinterpret_cast<_bt_node_t *const *>(links + (right ? sizeof(void *) : 0));
}

// How far past a node's start a descent reads in the node's block: up to the end of its right
// link, or further where a comparison type names its own reach (kReach) because it reads a
// part behind the node, as the ordered map's comparison reads the entry's key.
template <typename Compare>
constexpr size_t descent_reach() {
    if constexpr (requires { Compare::kReach; })
        return Compare::kReach;
    else
        return sizeof(_bt_node_t);
}

// Where keys are records (the wrapping kinds), asks for both children of `node` while the
// comparisons at `node` run: a deep descent then waits less on memory. A child's block is
// asked for at its first byte (the record in front of the node) and at the last byte the
// descent reads, which between them name every cache line the descent touches there. The
// plain kinds' descents, mostly short and in cache, go without (both choices in tuning.h).
template <bool Records, size_t Reach>
inline void prefetch_children(const _bt_node_t *node) {
    if (!(Records ? tuning::kPrefetchRecordChildren : tuning::kPrefetchPlainChildren)) return;
    // Only children that are there: a prefetch of an address no page backs (a null link, or
    // the record place in front of one) costs a page walk at every leaf. An absent child's
    // prefetch asks for `node` again, which is in cache: no branch on the links' presence,
    // which near the leaves goes either way.
    const char *left = reinterpret_cast<const char *>(node->left != nullptr ? node->left : node);
    const char *right = reinterpret_cast<const char *>(node->right != nullptr ? node->right : node);
    __builtin_prefetch(left - kRecordSize);
    __builtin_prefetch(left + Reach - 1);
    __builtin_prefetch(right - kRecordSize);
    __builtin_prefetch(right + Reach - 1);
}

// The search from the non-empty `bst`: the node whose key compares equal, or null after the
// report of a search that fell off the tree.
template <typename Compare, bool Records = false>
_bt_node_t *search_below(_bt_node_t *bst, void *key, Compare compare, void *context) {
    _bt_node_t *node = bst;
    for (int32_t level = 0;; ++level) {
        prefetch_children<Records, descent_reach<Compare>()>(node);
        // Two comparisons per node passed, in the two argument orders, where one would do:
        // callers count and see these calls, so this is the documented search, not a slip.
        if (compare(node->key, key, context) == 0) return node;
        node = child_on(node, compare(key, node->key, context) >= 0, level);
        if (node == nullptr) {
            report_empty_link();
            return nullptr;
        }
    }
}

// The insertion's descent from the non-empty `bst`: the parent under which `key` would hang as
// a new leaf and the side (-1, 1); false when the key is present.
template <typename Compare, bool Records = false>
bool leaf_place_below(_bt_node_t *bst, void *key, Compare compare, void *context,
                      _bt_node_t **parent, int32_t *dir) {
    _bt_node_t *node = bst;
    for (int32_t level = 0;; ++level) {
        prefetch_children<Records, descent_reach<Compare>()>(node);
        // The same comparison twice per level (equality, then the side): documented, not a slip.
        if (compare(key, node->key, context) == 0) return false;
        const bool right = compare(key, node->key, context) >= 0;
        _bt_node_t *child = child_on(node, right, level);
        if (child == nullptr) {
            *parent = node;
            *dir = right ? 1 : -1;
            return true;
        }
        node = child;
    }
}

// What _binary_tree_create_node links for a new leaf, with the node already made.
inline void link_leaf(_bt_node_t *parent, _bt_node_t *node, int32_t dir) {
    node->parent = parent;
    if (dir == -1)
        parent->left = node;
    else
        parent->right = node;
}

// What an unlink did. A node with two children keeps its place and takes its successor's key;
// the successor is unlinked instead and carries the removed key away, so `node` (unlinked, with
// its own links as they were) differs from `found` (the node whose key was removed) exactly
// when keys moved. `replaced` is the child that moved up into node's place (possibly none), on
// the side `left` of `parent`, node's former parent (none at the root).
struct Unlinked {
    _bt_node_t *node = nullptr;
    _bt_node_t *found = nullptr;
    _bt_node_t *parent = nullptr;
    _bt_node_t *replaced = nullptr;
    bool left = false;
};

// Unlinks the known node `found` from the tree whose root `*root` names. Removing a root that
// has one child moves `*root` to that child and writes the engine's report for it.
Unlinked unlink_node(_bt_node_t **root, _bt_node_t *found);

// Key removal from the non-empty tree `*bst` past its argument checks: the search, then the
// unlink of the node found; `*my_deleted` receives the unlinked node, or null after the search's
// report and the removal's own when the key is absent.
template <typename Compare, bool Records = false>
Unlinked remove_below(_bt_node_t **bst, void *key, Compare compare, void *context,
                      _bt_node_t **my_deleted) {
    _bt_node_t *found = search_below<Compare, Records>(*bst, key, compare, context);
    *my_deleted = nullptr;
    if (found == nullptr) {
        report_key_not_found();
        return Unlinked{};
    }
    const Unlinked out = unlink_node(bst, found);
    *my_deleted = out.node;
    return out;
}

// The removal of the known node `node` of the tree `*bst`: the checks of remove_key with
// `node` in place of the comparison (null: NULL_POINTER; not reached from `*bst` by its parent
// links: INVALID_INPUT), then unlink_node, writing `*my_deleted` as remove_key does for the
// node's key; nothing is unlinked when it refuses.
Unlinked remove_known(_bt_node_t **bst, _bt_node_t *node, _bt_node_t **my_deleted, VD_CALLER);

// Key removal: the engine's search, then unlink_node. Checks and reports as
// _binary_search_tree_remove, which writes `*my_deleted` once the search has run; nothing is
// unlinked (a null `node`) when it refuses or the key is absent.
Unlinked remove_key(_bt_node_t **bst, void *key, vardelo_compare_fn compare, void *context,
                    _bt_node_t **my_deleted, VD_CALLER);

}  // namespace vardelo::detail
