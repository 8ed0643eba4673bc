// Removal of a known node (red_black_tree_remove_node, avl_tree_remove_node,
// treap_tree_remove_node, binary_search_tree_remove_node, splay_tree_remove_node,
// scapegoat_tree_remove_node, hash_map_remove_entry) against the
// same kind's removal by key of that node's key: twin trees built by the same steps (the treaps
// from the same random draws), one key removed from one twin by key and from the other by
// node, and then the shapes, parent links, records (colours, heights, priorities), results,
// handed-back nodes, codes and every log line compared, with the contents checked against
// std::set. Also: no comparison and no allocation, and the refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <vardelo/avl_tree.h>
#include <vardelo/binary_search_tree.h>
#include <vardelo/hash_map.h>
#include <vardelo/red_black_tree.h>
#include <vardelo/scapegoat_tree.h>
#include <vardelo/splay_tree.h>
#include <vardelo/treap_tree.h>

#include "support.h"
#include "tree_support.h"

namespace {

using vt::K;
using vt::V;

// Trace lines print node addresses, which differ between the twins: they are renamed by first
// appearance, so that two logs match when they name the same nodes in the same order.
std::string renamed_addresses(const std::string &log) {
    static const std::regex address(R"(0x[0-9a-f]+)");
    std::map<std::string, int> names;
    std::string out;
    size_t last = 0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), address);
         it != std::sregex_iterator(); ++it) {
        out += log.substr(last, static_cast<size_t>(it->position()) - last);
        const auto found = names.emplace(it->str(), static_cast<int>(names.size())).first;
        out += "@" + std::to_string(found->second);
        last = static_cast<size_t>(it->position() + it->length());
    }
    return out + log.substr(last);
}

// What a removal left for the caller to see: its result (handed-back nodes named by key and
// record), the code in vardelo_errno and the log.
struct Outcome {
    std::string result;
    int32_t code;
    std::string log;
};

template <typename Remove>
Outcome observed(Remove remove) {
    vt::LogCapture log;
    vardelo_errno = NOT_EXCEPTION;
    Outcome out;
    out.result = remove();
    out.code = vardelo_errno;
    out.log = renamed_addresses(log.text());
    return out;
}

void expect_same(const Outcome &by_key, const Outcome &by_node, const std::string &where) {
    EXPECT_EQ(by_key.result, by_node.result) << where;
    EXPECT_EQ(by_key.code, by_node.code) << where;
    EXPECT_EQ(by_key.log, by_node.log) << where;
}

// ----- the tree kinds ---------------------------------------------------------------------------

struct TreeKind {
    const char *name;
    vt::KeyOf key_of;
    std::function<std::string(_bt_node_t *)> record;  // the kind's own record of a node
    std::function<void(_bt_node_t **, intptr_t, int8_t)> insert;
    std::function<_bt_node_t *(_bt_node_t *, intptr_t)> find;
    // The two removals, each giving its result as text.
    std::function<std::string(_bt_node_t **, intptr_t, int8_t)> remove_key;
    std::function<std::string(_bt_node_t **, _bt_node_t *, int8_t)> remove_node;
    std::function<void(_bt_node_t *)> release;
    // Whether the caller's handle may be left below the root (adjust_root 0); the splay and
    // scapegoat trees always hand back or keep the true root.
    bool handle_may_lag = true;
};

std::string named(const TreeKind &kind, _bt_node_t *n) {
    if (n == nullptr) return "null";
    return std::to_string(kind.key_of(n)) + kind.record(n);
}

// Preorder: each node's key, record and which children it has.
std::string shape(const TreeKind &kind, _bt_node_t *root) {
    std::string out;
    for (_bt_node_t *n : vt::nodes_of(root))
        out += named(kind, n) + (n->left ? "l" : "") + (n->right ? "r" : "") + " ";
    return out;
}

int32_t compare(void *x, void *y, void *context) {
    return vt::compare_ints(x, y, context);
}

_bt_node_t *topmost(_bt_node_t *n) {
    if (n == nullptr) return nullptr;
    while (n->parent != nullptr) n = n->parent;
    return n;
}

// The binary search tree hands the unlinked node back: it is named by its key and whether its
// links are empty, then released (a lone root's handle with it).
std::string handed_back(_bt_node_t **root, _bt_node_t *replaced, _bt_node_t *freed) {
    std::string out = replaced == nullptr ? "null" : std::to_string(V(replaced->key));
    if (freed == nullptr) return out + " freed null";
    out += " freed " + std::to_string(V(freed->key)) + (freed->left ? "l" : "") +
           (freed->right ? "r" : "") + (freed->parent ? "p" : "");
    if (freed == *root) *root = nullptr;
    binary_search_tree_delete_node(freed);
    return out;
}

// Whether `node` is reached from `root` by its parent links.
bool climbs_to(const _bt_node_t *node, const _bt_node_t *root) {
    for (; node != nullptr; node = node->parent)
        if (node == root) return true;
    return false;
}

// The splay tree returns its new root, and null when refused: the handle takes the result only
// where the call was accepted.
std::string splay_result(_bt_node_t **t, _bt_node_t *root, bool accepted) {
    if (accepted) *t = root;
    return root == nullptr ? std::string("null") : std::to_string(V(root->key));
}

// The scapegoat tree's record around a root handle, alpha low enough that insertions rotate.
_scapegoat_tree_t scapegoat_record(_bt_node_t *root) {
    return _scapegoat_tree_t{root, 0.6, static_cast<int32_t>(vt::nodes_of(root).size()), 0};
}

// A scapegoat removal through the record of `*t` (a null record for a null handle or tree), the
// handle following the record's root; the node that moved up is named by its key.
template <typename Remove>
std::string scapegoat_removal(_bt_node_t **t, Remove remove) {
    _scapegoat_tree_t record = scapegoat_record(t != nullptr ? *t : nullptr);
    const bool present = t != nullptr && *t != nullptr;
    _bt_node_t *up = remove(present ? &record : nullptr);
    if (present) *t = record.root;
    return up == nullptr ? std::string("null") : std::to_string(V(up->key));
}

const TreeKind kKinds[] = {
    {"red_black", vt::wrapped_key,
     [](_bt_node_t *n) { return red_black_tree_get_color(n) ? "r" : "b"; },
     [](_bt_node_t **t, intptr_t k, int8_t adjust) {
         if (*t == nullptr)
             *t = red_black_tree_new(K(k));
         else
             red_black_tree_insert(t, K(k), compare, nullptr, adjust);
     },
     [](_bt_node_t *t, intptr_t k) { return red_black_tree_search(t, K(k), compare, nullptr); },
     [](_bt_node_t **t, intptr_t k, int8_t adjust) {
         return std::to_string(red_black_tree_remove(t, K(k), compare, nullptr, adjust));
     },
     [](_bt_node_t **t, _bt_node_t *n, int8_t adjust) {
         return std::to_string(red_black_tree_remove_node(t, n, adjust));
     },
     [](_bt_node_t *t) { red_black_tree_delete(t); }},
    {"avl", vt::wrapped_key,
     [](_bt_node_t *n) {
         return "h" +
                std::to_string(avl_tree_node_get_height(static_cast<avl_tree_node_t>(n->key)));
     },
     [](_bt_node_t **t, intptr_t k, int8_t adjust) {
         if (*t == nullptr)
             *t = avl_tree_new(K(k));
         else
             avl_tree_insert(t, K(k), compare, nullptr, adjust);
     },
     [](_bt_node_t *t, intptr_t k) { return avl_tree_search(t, K(k), compare, nullptr); },
     [](_bt_node_t **t, intptr_t k, int8_t adjust) {
         return std::to_string(avl_tree_remove(t, K(k), compare, nullptr, adjust));
     },
     [](_bt_node_t **t, _bt_node_t *n, int8_t adjust) {
         return std::to_string(avl_tree_remove_node(t, n, adjust));
     },
     [](_bt_node_t *t) { avl_tree_delete(t); }},
    {"treap", vt::wrapped_key,
     [](_bt_node_t *n) { return "p" + std::to_string(treap_tree_get_priority(n)); },
     [](_bt_node_t **t, intptr_t k, int8_t adjust) {
         if (*t == nullptr)
             *t = treap_tree_new(K(k));
         else
             treap_tree_insert(t, K(k), compare, nullptr, adjust);
     },
     [](_bt_node_t *t, intptr_t k) { return treap_tree_search(t, K(k), compare, nullptr); },
     [](_bt_node_t **t, intptr_t k, int8_t adjust) {
         _bt_node_t *up = treap_tree_remove(t, K(k), compare, nullptr, adjust);
         return up == nullptr ? std::string("null") : std::to_string(vt::wrapped_key(up));
     },
     [](_bt_node_t **t, _bt_node_t *n, int8_t adjust) {
         _bt_node_t *up = treap_tree_remove_node(t, n, adjust);
         return up == nullptr ? std::string("null") : std::to_string(vt::wrapped_key(up));
     },
     [](_bt_node_t *t) { treap_tree_delete(t); }},
    {"binary_search", vt::plain_key, [](_bt_node_t *) { return std::string(); },
     [](_bt_node_t **t, intptr_t k, int8_t) {
         if (*t == nullptr)
             *t = binary_search_tree_new(K(k));
         else
             binary_search_tree_insert(*t, K(k), compare, nullptr);
     },
     [](_bt_node_t *t, intptr_t k) { return binary_search_tree_search(t, K(k), compare, nullptr); },
     [](_bt_node_t **t, intptr_t k, int8_t) {
         _bt_node_t *freed = nullptr;
         _bt_node_t *up = binary_search_tree_remove(t, K(k), compare, nullptr, &freed);
         return handed_back(t, up, freed);
     },
     [](_bt_node_t **t, _bt_node_t *n, int8_t) {
         _bt_node_t *freed = nullptr;
         _bt_node_t *up = binary_search_tree_remove_node(t, n, &freed);
         return handed_back(t, up, freed);
     },
     [](_bt_node_t *t) { binary_search_tree_delete(t); }},
    {"splay", vt::plain_key, [](_bt_node_t *) { return std::string(); },
     [](_bt_node_t **t, intptr_t k, int8_t) {
         *t = *t == nullptr ? splay_tree_new(K(k)) : splay_tree_insert(*t, K(k), compare, nullptr);
     },
     [](_bt_node_t *t, intptr_t k) { return splay_tree_search(t, K(k), compare, nullptr); },
     [](_bt_node_t **t, intptr_t k, int8_t) {
         return splay_result(t, splay_tree_remove(*t, K(k), compare, nullptr), true);
     },
     [](_bt_node_t **t, _bt_node_t *n, int8_t) {
         const bool accepted = t != nullptr && climbs_to(n, *t);
         return splay_result(t, splay_tree_remove_node(t != nullptr ? *t : nullptr, n), accepted);
     },
     [](_bt_node_t *t) { splay_tree_delete(t); }, false},
    {"scapegoat", vt::plain_key, [](_bt_node_t *) { return std::string(); },
     [](_bt_node_t **t, intptr_t k, int8_t) {
         _scapegoat_tree_t record = scapegoat_record(*t);
         scapegoat_tree_insert(&record, K(k), compare, nullptr);
         *t = record.root;
     },
     [](_bt_node_t *t, intptr_t k) {
         _scapegoat_tree_t record = scapegoat_record(t);
         return scapegoat_tree_search(&record, K(k), compare, nullptr);
     },
     [](_bt_node_t **t, intptr_t k, int8_t) {
         return scapegoat_removal(t, [&](scapegoat_tree_t tree) {
             return scapegoat_tree_remove(tree, K(k), compare, nullptr);
         });
     },
     [](_bt_node_t **t, _bt_node_t *n, int8_t) {
         return scapegoat_removal(
             t, [&](scapegoat_tree_t tree) { return scapegoat_tree_remove_node(tree, n); });
     },
     [](_bt_node_t *t) { _binary_tree_delete(t); }, false},
};

class NodeRemoval : public ::testing::TestWithParam<TreeKind> {};

// Twin trees under random inserts and removals of present keys; with `moving_handle` the
// handles are moved to the true root only now and then (adjust_root 0 otherwise), and a key is
// removed only where a removal by key from the handle can reach it.
void run_twins(const TreeKind &kind, uint32_t seed, bool moving_handle) {
    std::mt19937 rng(seed);
    _bt_node_t *by_key = nullptr;
    _bt_node_t *by_node = nullptr;
    std::set<intptr_t> model;
    const bool oracle = !moving_handle;
    for (int step = 0; step < 1500; ++step) {
        const std::string where = std::string(kind.name) + " seed " + std::to_string(seed) +
                                  " step " + std::to_string(step);
        const int8_t adjust = moving_handle ? static_cast<int8_t>(rng() % 4 == 0) : 1;
        std::vector<intptr_t> reachable;
        if (by_key != nullptr) reachable = vt::inorder_keys(by_key, kind.key_of);
        const bool remove = !reachable.empty() && rng() % 5 < (step % 300 < 200 ? 2u : 4u);
        if (!remove) {
            const intptr_t k = static_cast<intptr_t>(rng() % 300 + 1);
            {
                vt::LogCapture quiet;
                srand(static_cast<unsigned>(step));
                kind.insert(&by_key, k, adjust);
                srand(static_cast<unsigned>(step));
                kind.insert(&by_node, k, adjust);
            }
            model.insert(k);
            continue;
        }
        const intptr_t k = reachable[rng() % reachable.size()];
        _bt_node_t *node = nullptr;
        {
            vt::LogCapture quiet;
            node = kind.find(by_node, k);
        }
        // With the handle left below the root, later insertions from the root may leave keys
        // under the handle that a search from it misses: a removal by key cannot reach those.
        if (moving_handle && node == nullptr) continue;
        ASSERT_NE(node, nullptr) << where;
        const Outcome a = observed([&] { return kind.remove_key(&by_key, k, adjust); });
        const Outcome b = observed([&] { return kind.remove_node(&by_node, node, adjust); });
        expect_same(a, b, where);
        model.erase(k);
        _bt_node_t *top_a = topmost(by_key);
        _bt_node_t *top_b = topmost(by_node);
        ASSERT_EQ(shape(kind, top_a), shape(kind, top_b)) << where;
        ASSERT_EQ(by_key == top_a, by_node == top_b) << where;
        ASSERT_TRUE(vt::parent_links_hold(top_b)) << where;
        if (oracle) {
            const std::vector<intptr_t> expected(model.begin(), model.end());
            ASSERT_EQ(vt::inorder_keys(top_b, kind.key_of), expected) << where;
        }
    }
    vt::LogCapture quiet;
    if (by_key != nullptr) kind.release(topmost(by_key));
    if (by_node != nullptr) kind.release(topmost(by_node));
}

TEST_P(NodeRemoval, MatchesTheRemovalByKeyOnRandomSequences) {
    for (uint32_t seed : {1u, 2u, 3u}) run_twins(GetParam(), seed, false);
}

TEST_P(NodeRemoval, MatchesTheRemovalByKeyWhenTheHandleIsNotTheRoot) {
    for (uint32_t seed : {4u, 5u}) run_twins(GetParam(), seed, true);
}

// The same under quiet misses, which leave out the reports a successful removal can meet.
TEST_P(NodeRemoval, MatchesTheRemovalByKeyUnderQuietMisses) {
    vt::QuietMissesOn quiet;
    run_twins(GetParam(), 6, false);
}

// A handle that names a leaf or a node with one child below the root, and a removal (by key and
// by node, adjust_root 0) of that very node: the handle moves to the node that took its place,
// or to the leaf's parent, and the tree keeps every other key.
TEST_P(NodeRemoval, AHandleBelowTheRootNeverNamesItsReleasedNode) {
    const TreeKind &kind = GetParam();
    if (!kind.handle_may_lag) GTEST_SKIP() << kind.name << " keeps no handle below its root";
    vt::LogCapture quiet;
    for (bool by_node : {false, true}) {
        for (int shape = 0; shape < 2; ++shape) {
            _bt_node_t *root = nullptr;
            std::set<intptr_t> model;
            for (intptr_t k : {50, 30, 70, 20, 40, 60, 80, 10}) {
                srand(static_cast<unsigned>(k));
                kind.insert(&root, k, 1);
                model.insert(k);
            }
            // shape 0: a leaf; shape 1: a node with exactly one child
            _bt_node_t *handle = nullptr;
            std::vector<_bt_node_t *> stack{root};
            while (!stack.empty() && handle == nullptr) {
                _bt_node_t *n = stack.back();
                stack.pop_back();
                const int children = (n->left != nullptr) + (n->right != nullptr);
                if (n->parent != nullptr && children == shape) handle = n;
                if (n->left != nullptr) stack.push_back(n->left);
                if (n->right != nullptr) stack.push_back(n->right);
            }
            if (handle == nullptr) continue;  // no node of that shape in this kind's tree
            const intptr_t k = kind.key_of(handle);
            _bt_node_t *const up = handle->left != nullptr ? handle->left : handle->right;
            _bt_node_t *const parent = handle->parent;
            if (by_node)
                kind.remove_node(&handle, handle, 0);
            else
                kind.remove_key(&handle, k, 0);
            model.erase(k);
            ASSERT_NE(handle, nullptr) << kind.name;
            if (kind.name != std::string("treap")) {  // the treap rotates the node down first
                EXPECT_EQ(handle, up != nullptr ? up : parent) << kind.name << " shape " << shape;
            }
            _bt_node_t *top = topmost(handle);
            EXPECT_TRUE(vt::parent_links_hold(top)) << kind.name;
            EXPECT_EQ(vt::inorder_keys(top, kind.key_of),
                      std::vector<intptr_t>(model.begin(), model.end()))
                << kind.name << " shape " << shape << (by_node ? " by node" : " by key");
            kind.release(top);
        }
    }
}

// Removals of nodes of every shape until the tree is empty allocate nothing and leave no
// block behind.
TEST_P(NodeRemoval, AllocatesNothingAndReleasesEverything) {
    const TreeKind &kind = GetParam();
    vt::LogCapture quiet;
    const long blocks = vt::library_live_blocks();
    _bt_node_t *root = nullptr;
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) kind.insert(&root, static_cast<intptr_t>(rng() % 1000), 1);
    const long allocations = vt::library_allocations();
    while (root != nullptr) {
        _bt_node_t *node = root;
        // Every shape of the node removed: the root, a leaf, one with a child or two.
        for (uint32_t d = rng() % 8; d > 0 && (node->left || node->right); --d)
            node = node->left != nullptr && (node->right == nullptr || rng() % 2) ? node->left
                                                                                  : node->right;
        const intptr_t k = kind.key_of(node);
        kind.remove_node(&root, node, 1);
        if (root != nullptr) {
            ASSERT_EQ(kind.find(root, k), nullptr) << kind.name;
        }
    }
    EXPECT_EQ(vt::library_allocations(), allocations) << kind.name;
    EXPECT_EQ(vt::library_live_blocks(), blocks) << kind.name;
}

TEST_P(NodeRemoval, RefusesNullsAndANodeOfAnotherTree) {
    const TreeKind &kind = GetParam();
    _bt_node_t *root = nullptr;
    _bt_node_t *other = nullptr;
    {
        vt::LogCapture quiet;
        srand(1);  // the treap's priorities, whatever ran before
        for (intptr_t k : {5, 3, 8, 1, 4}) kind.insert(&root, k, 1);
        for (intptr_t k : {5, 3, 8}) kind.insert(&other, k, 1);
    }
    const std::string before = shape(kind, root);
    _bt_node_t *foreign = kind.find(other, 3);
    _bt_node_t *empty = nullptr;
    const std::vector<std::tuple<const char *, std::function<void()>, int>> cases = {
        {"null handle address", [&] { kind.remove_node(nullptr, root, 1); }, NULL_POINTER},
        {"null tree", [&] { kind.remove_node(&empty, root, 1); }, NULL_POINTER},
        {"null node", [&] { kind.remove_node(&root, nullptr, 1); }, NULL_POINTER},
        {"node of another tree", [&] { kind.remove_node(&root, foreign, 1); }, INVALID_INPUT},
        {"root of another tree", [&] { kind.remove_node(&root, other, 1); }, INVALID_INPUT},
        // Above the handle: a removal by key from the handle could not reach it.
        {"node above the handle",
         [&] {
             _bt_node_t *below = root->left != nullptr ? root->left : root->right;
             kind.remove_node(&below, root, 1);
         },
         INVALID_INPUT},
    };
    for (const auto &[name, call, code] : cases) {
        const auto [stored, reports] = vt::refusal(call);
        EXPECT_EQ(stored, code) << kind.name << ": " << name;
        EXPECT_EQ(reports, 1) << kind.name << ": " << name;
        EXPECT_EQ(shape(kind, root), before) << kind.name << ": " << name;
    }
    vt::LogCapture quiet;
    kind.release(root);
    kind.release(other);
}

INSTANTIATE_TEST_SUITE_P(Kinds, NodeRemoval, ::testing::ValuesIn(kKinds),
                         [](const auto &info) { return std::string(info.param.name); });

// The binary search tree's own refusal: no place for the handed-back node.
TEST(BinarySearchTreeNodeRemoval, RefusesANullPlaceForTheUnlinkedNode) {
    vt::LogCapture quiet;
    _bt_node_t *root = binary_search_tree_new(K(2));
    binary_search_tree_insert(root, K(1), compare, nullptr);
    const auto [stored, reports] = vt::refusal(
        [&] { EXPECT_EQ(binary_search_tree_remove_node(&root, root, nullptr), nullptr); });
    EXPECT_EQ(stored, NULL_POINTER);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(vt::inorder_keys(root, vt::plain_key), (std::vector<intptr_t>{1, 2}));
    binary_search_tree_delete(root);
}

// The scapegoat tree refuses an empty record first, as its removal by key does.
TEST(ScapegoatNodeRemoval, RefusesAnEmptyTree) {
    scapegoat_tree_t tree = scapegoat_tree_new(0.6);
    _bt_node_t *lone = splay_tree_new(K(1));
    const auto [stored, reports] =
        vt::refusal([&] { EXPECT_EQ(scapegoat_tree_remove_node(tree, lone), nullptr); });
    EXPECT_EQ(stored, EMPTY);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(scapegoat_tree_get_size(tree), 0);
    splay_tree_delete_node(lone);
    scapegoat_tree_delete(tree);
}

// ----- the ordered map's entries
// ------------------------------------------------------------------

intptr_t map_key(_bt_node_t *n) {
    return V(static_cast<pair_t>(*static_cast<void **>(n->key))->key);
}

std::string map_shape(hash_map_t map) {
    std::string out;
    for (_bt_node_t *n : vt::nodes_of(map->root))
        out += std::to_string(map_key(n)) + (red_black_tree_get_color(n) ? "r" : "b") +
               (n->left ? "l" : "") + (n->right ? "r" : "") + " ";
    return out + "size " + std::to_string(map->size);
}

hash_map_entry_t entry_of(hash_map_t map, intptr_t k) {
    hash_map_entry_t e = hash_map_lower_bound(map, K(k), compare, nullptr);
    return e != nullptr && V(hash_map_entry_get_key(e)) == k ? e : nullptr;
}

TEST(MapEntryRemoval, MatchesTheRemovalByKeyOnRandomSequences) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 rng(seed);
        hash_map_t by_key = hash_map_new();
        hash_map_t by_entry = hash_map_new();
        std::map<intptr_t, intptr_t> model;
        for (int step = 0; step < 2000; ++step) {
            const std::string where =
                "seed " + std::to_string(seed) + " step " + std::to_string(step);
            const bool remove = !model.empty() && rng() % 5 < (step % 400 < 250 ? 2u : 4u);
            if (!remove) {
                const intptr_t k = static_cast<intptr_t>(rng() % 300 + 1);
                vt::LogCapture quiet;
                hash_map_put(by_key, K(k), K(k + 1000), compare, nullptr);
                hash_map_put(by_entry, K(k), K(k + 1000), compare, nullptr);
                model[k] = k + 1000;
                continue;
            }
            auto it = model.begin();
            std::advance(it, static_cast<long>(rng() % model.size()));
            const intptr_t k = it->first;
            // Handles of every entry, which must outlive the removal of another.
            std::map<intptr_t, hash_map_entry_t> handles;
            for (const auto &[key, value] : model) handles[key] = entry_of(by_entry, key);
            // A node of the map's tree names the handle of its entry.
            for (_bt_node_t *n : vt::nodes_of(by_entry->root))
                ASSERT_EQ(static_cast<void *>(handles[map_key(n)]), red_black_tree_get_key(n));
            const Outcome a = observed([&] {
                return std::to_string(hash_map_remove_key(by_key, K(k), compare, nullptr));
            });
            const Outcome b = observed(
                [&] { return std::to_string(hash_map_remove_entry(by_entry, handles[k])); });
            expect_same(a, b, where);
            model.erase(it);
            handles.erase(k);
            ASSERT_EQ(map_shape(by_key), map_shape(by_entry)) << where;
            ASSERT_TRUE(vt::parent_links_hold(by_entry->root)) << where;
            for (const auto &[key, value] : model) {
                ASSERT_EQ(V(hash_map_entry_get_key(handles[key])), key) << where;
                ASSERT_EQ(V(hash_map_entry_get_value(handles[key])), value) << where;
            }
            std::vector<intptr_t> keys;
            for (const auto &[key, value] : model) keys.push_back(key);
            ASSERT_EQ(by_entry->root == nullptr ? std::vector<intptr_t>{}
                                                : vt::inorder_keys(by_entry->root, map_key),
                      keys)
                << where;
        }
        hash_map_delete(by_key);
        hash_map_delete(by_entry);
    }
}

TEST(MapEntryRemoval, AllocatesNothingAndReleasesEverything) {
    vt::LogCapture quiet;
    hash_map_t map = hash_map_new();
    const long blocks = vt::library_live_blocks();
    for (intptr_t k = 1; k <= 100; ++k) hash_map_put(map, K(k * 7 % 101), K(k), compare, nullptr);
    const long allocations = vt::library_allocations();
    std::mt19937 rng(11);
    while (map->size > 0) {
        hash_map_entry_t e = hash_map_first(map);
        for (uint32_t skip = rng() % static_cast<uint32_t>(map->size); skip > 0; --skip)
            e = hash_map_entry_next(e);
        const intptr_t k = V(hash_map_entry_get_key(e));
        ASSERT_EQ(hash_map_remove_entry(map, e), 1);
        if (map->size > 0) {
            ASSERT_EQ(entry_of(map, k), nullptr);
        }
    }
    EXPECT_EQ(map->root, nullptr);
    EXPECT_EQ(vt::library_allocations(), allocations);
    EXPECT_EQ(vt::library_live_blocks(), blocks);
    hash_map_delete(map);
}

TEST(MapEntryRemoval, RefusesNullsAnEmptyMapAndAnEntryOfAnotherMap) {
    hash_map_t map = hash_map_new();
    hash_map_t other = hash_map_new();
    hash_map_t empty = hash_map_new();
    {
        vt::LogCapture quiet;
        for (intptr_t k : {5, 3, 8}) hash_map_put(map, K(k), K(k), compare, nullptr);
        for (intptr_t k : {5, 3}) hash_map_put(other, K(k), K(k), compare, nullptr);
    }
    const std::string before = map_shape(map);
    const std::vector<std::tuple<const char *, std::function<void()>, int>> cases = {
        {"null map", [&] { EXPECT_EQ(hash_map_remove_entry(nullptr, hash_map_first(map)), -1); },
         NULL_POINTER},
        {"null entry", [&] { EXPECT_EQ(hash_map_remove_entry(map, nullptr), -1); }, NULL_POINTER},
        {"empty map", [&] { EXPECT_EQ(hash_map_remove_entry(empty, hash_map_first(map)), -1); },
         INVALID_INPUT},
        {"entry of another map",
         [&] { EXPECT_EQ(hash_map_remove_entry(map, entry_of(other, 3)), -1); }, INVALID_INPUT},
    };
    for (const auto &[name, call, code] : cases) {
        const auto [stored, reports] = vt::refusal(call);
        EXPECT_EQ(stored, code) << name;
        EXPECT_EQ(reports, 1) << name;
        EXPECT_EQ(map_shape(map), before) << name;
    }
    hash_map_delete(map);
    hash_map_delete(other);
    hash_map_delete(empty);
}

}  // namespace
