// Key removal in every tree kind that stands on the engine's removal, pinned whole: for a fixed
// tree and a fixed order of present and absent keys, the comparisons made (count, order,
// arguments), each result, and every report and trace line. The comparisons are checked against
// a model of the search the removal makes; the whole transcript, with the source lines of
// reports and the printed addresses renamed by first appearance, against golden texts
// (tests/golden/tree_removal_*) taken from the implementation the library ships with, so that no
// rework of the removal can change what a caller sees.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <vardelo/avl_tree.h>
#include <vardelo/binary_search_tree.h>
#include <vardelo/hash_map.h>
#include <vardelo/red_black_tree.h>
#include <vardelo/scapegoat_tree.h>
#include <vardelo/treap_tree.h>

#include "support.h"
#include "tree_support.h"

namespace {

using vt::K;
using vt::V;

// ----- the transcript ---------------------------------------------------------------------------

struct Transcript {
    std::string text;
    std::vector<std::pair<intptr_t, intptr_t>> calls;  // comparisons of the current step
};

Transcript *current = nullptr;

int32_t recording_compare(void *x, void *y, void *context) {
    current->calls.emplace_back(V(x), V(y));
    return vt::compare_ints(x, y, context);
}

// Report lines carry the source line of their check and trace lines print addresses: both are
// renamed so that the transcript says only what a caller can rely on.
std::string normalised(const std::string &log) {
    static const std::regex line_number(R"(\((src/[a-z_]+), [0-9]+\))");
    static const std::regex address(R"(0x[0-9a-f]+|\(nil\))");
    std::string out = std::regex_replace(log, line_number, "($1, L)");
    std::map<std::string, int> names;
    std::string renamed;
    auto begin = std::sregex_iterator(out.begin(), out.end(), address);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        renamed += out.substr(last, static_cast<size_t>(it->position()) - last);
        const std::string a = it->str();
        const auto found = names.emplace(a, static_cast<int>(names.size())).first;
        renamed += a == "(nil)" ? a : "@" + std::to_string(found->second);
        last = static_cast<size_t>(it->position() + it->length());
    }
    return renamed + out.substr(last);
}

// ----- the model of the search a removal makes --------------------------------------------------

// compare(node key, key) at every node on the way, then compare(key, node key) at every node
// passed; the node found costs one comparison.
std::vector<std::pair<intptr_t, intptr_t>> search_calls(_bt_node_t *root, intptr_t key,
                                                        const vt::KeyOf &key_of) {
    std::vector<std::pair<intptr_t, intptr_t>> calls;
    for (_bt_node_t *n = root; n != nullptr;) {
        calls.emplace_back(key_of(n), key);
        if (key_of(n) == key) break;
        calls.emplace_back(key, key_of(n));
        n = key < key_of(n) ? n->left : n->right;
    }
    return calls;
}

// ----- the kinds ------------------------------------------------------------------------------

struct Kind {
    const char *name;
    // Makes the tree of `keys`; removes one key, returning a printable result; the root for the
    // model (null where the kind keeps it elsewhere); what comes before the search.
    void *(*make)(const std::vector<intptr_t> &keys);
    std::string (*remove)(void *&tree, intptr_t key);
    _bt_node_t *(*root)(void *tree);
    vt::KeyOf key_of;
    bool compares_with_the_root_first;
    void (*release)(void *tree);
};

template <typename Insert>
_bt_node_t *grow(_bt_node_t *root, const std::vector<intptr_t> &keys, Insert insert) {
    for (size_t i = 1; i < keys.size(); ++i) insert(&root, K(keys[i]));
    return root;
}

// The map keeps its tree to itself; its entries map each key k to k + 1.
void *make_map(const std::vector<intptr_t> &keys) {
    hash_map_t map = hash_map_new();
    for (intptr_t k : keys) hash_map_put(map, K(k), K(k + 1), vt::compare_ints, nullptr);
    return map;
}
_bt_node_t *no_root(void *) {
    return nullptr;
}
void release_map(void *map) {
    hash_map_delete(static_cast<hash_map_t>(map));
}

const Kind kKinds[] = {
    {"binary search tree",
     [](const std::vector<intptr_t> &keys) -> void * {
         return grow(binary_search_tree_new(K(keys[0])), keys, [](_bt_node_t **r, void *k) {
             binary_search_tree_insert(*r, k, vt::compare_ints, nullptr);
         });
     },
     [](void *&tree, intptr_t key) {
         auto root = static_cast<binary_search_tree_t>(tree);
         binary_search_tree_t freed = nullptr;
         binary_search_tree_t up =
             binary_search_tree_remove(&root, K(key), recording_compare, nullptr, &freed);
         std::string out = "up " + std::string(up == nullptr ? "none" : std::to_string(V(up->key)));
         if (freed != nullptr) {
             out += " freed " + std::to_string(V(freed->key));
             if (freed == root) root = nullptr;
             binary_search_tree_delete_node(freed);
         }
         tree = root;
         return out;
     },
     [](void *tree) { return static_cast<_bt_node_t *>(tree); }, vt::plain_key, false,
     [](void *tree) {
         if (tree != nullptr) binary_search_tree_delete(static_cast<_bt_node_t *>(tree));
     }},
    {"AVL tree",
     [](const std::vector<intptr_t> &keys) -> void * {
         return grow(avl_tree_new(K(keys[0])), keys, [](_bt_node_t **r, void *k) {
             avl_tree_insert(r, k, vt::compare_ints, nullptr, 1);
         });
     },
     [](void *&tree, intptr_t key) {
         auto root = static_cast<avl_tree_t>(tree);
         const int8_t r = avl_tree_remove(&root, K(key), recording_compare, nullptr, 1);
         tree = root;
         return std::to_string(r);
     },
     [](void *tree) { return static_cast<_bt_node_t *>(tree); }, vt::wrapped_key, true,
     [](void *tree) {
         if (tree != nullptr) avl_tree_delete(static_cast<_bt_node_t *>(tree));
     }},
    {"red-black tree",
     [](const std::vector<intptr_t> &keys) -> void * {
         return grow(red_black_tree_new(K(keys[0])), keys, [](_bt_node_t **r, void *k) {
             red_black_tree_insert(r, k, vt::compare_ints, nullptr, 1);
         });
     },
     [](void *&tree, intptr_t key) {
         auto root = static_cast<red_black_tree_t>(tree);
         const int8_t r = red_black_tree_remove(&root, K(key), recording_compare, nullptr, 1);
         tree = root;
         return std::to_string(r);
     },
     [](void *tree) { return static_cast<_bt_node_t *>(tree); }, vt::wrapped_key, true,
     [](void *tree) {
         if (tree != nullptr) red_black_tree_delete(static_cast<_bt_node_t *>(tree));
     }},
    {"treap",
     [](const std::vector<intptr_t> &keys) -> void * {
         return grow(treap_tree_new(K(keys[0])), keys, [](_bt_node_t **r, void *k) {
             treap_tree_insert(r, k, vt::compare_ints, nullptr, 1);
         });
     },
     [](void *&tree, intptr_t key) {
         auto root = static_cast<treap_tree_t>(tree);
         treap_tree_t up = treap_tree_remove(&root, K(key), recording_compare, nullptr, 1);
         tree = root;
         return "up " +
                std::string(up == nullptr ? "none" : std::to_string(V(treap_tree_get_key(up))));
     },
     [](void *tree) { return static_cast<_bt_node_t *>(tree); }, vt::wrapped_key, false,
     [](void *tree) {
         if (tree != nullptr) treap_tree_delete(static_cast<_bt_node_t *>(tree));
     }},
    {"scapegoat tree",
     [](const std::vector<intptr_t> &keys) -> void * {
         scapegoat_tree_t t = scapegoat_tree_new(0.7);
         for (intptr_t k : keys) scapegoat_tree_insert(t, K(k), vt::compare_ints, nullptr);
         return t;
     },
     [](void *&tree, intptr_t key) {
         auto t = static_cast<scapegoat_tree_t>(tree);
         scapegoat_node_t up = scapegoat_tree_remove(t, K(key), recording_compare, nullptr);
         return "up " + std::string(up == nullptr ? "none" : std::to_string(V(up->key))) +
                " size " + std::to_string(t->size);
     },
     [](void *tree) { return static_cast<scapegoat_tree_t>(tree)->root; }, vt::plain_key, false,
     [](void *tree) { scapegoat_tree_delete(static_cast<scapegoat_tree_t>(tree)); }},
    {"hash map", make_map,
     [](void *&tree, intptr_t key) {
         auto map = static_cast<hash_map_t>(tree);
         const int32_t r = hash_map_remove_key(map, K(key), recording_compare, nullptr);
         return std::to_string(r) + " size " + std::to_string(map->size);
     },
     no_root, vt::wrapped_key, false, release_map},
    {"hash map by value", make_map,
     [](void *&tree, intptr_t key) {
         auto map = static_cast<hash_map_t>(tree);
         const int32_t r = hash_map_remove_value(map, K(key + 1), recording_compare, nullptr);
         return std::to_string(r) + " size " + std::to_string(map->size);
     },
     no_root, vt::wrapped_key, false, release_map},
};

// Removal of every key of a 300-key tree and of absent keys between them, in a fixed order.
std::string run(const Kind &kind, bool check_model) {
    std::srand(5);
    std::mt19937 rng(17);
    std::vector<intptr_t> keys;
    for (intptr_t k = 1; k <= 300; ++k) keys.push_back(2 * k);
    std::shuffle(keys.begin(), keys.end(), rng);
    std::vector<intptr_t> order = keys;
    for (intptr_t k = 1; k <= 40; ++k) order.push_back(2 * k * 7 + 1);
    std::shuffle(order.begin(), order.end(), rng);

    Transcript transcript;
    current = &transcript;
    void *tree = kind.make(keys);
    vt::LogCapture log;
    size_t present = keys.size();
    for (intptr_t key : order) {
        if (present == 0) break;
        std::vector<std::pair<intptr_t, intptr_t>> expected;
        _bt_node_t *root = kind.root(tree);
        if (check_model && root != nullptr) {
            const bool lone = root->left == nullptr && root->right == nullptr;
            if (kind.compares_with_the_root_first) expected.emplace_back(key, kind.key_of(root));
            if (!kind.compares_with_the_root_first || !lone || key != kind.key_of(root)) {
                const auto search = search_calls(root, key, kind.key_of);
                expected.insert(expected.end(), search.begin(), search.end());
            }
        }
        transcript.calls.clear();
        log.clear();
        const std::string result = kind.remove(tree, key);
        if (key % 2 == 0) --present;
        if (check_model && root != nullptr) {
            EXPECT_EQ(transcript.calls, expected) << kind.name << ", removing " << key;
        }
        transcript.text += "remove " + std::to_string(key) + " -> " + result + "\n";
        // The comparisons of the step on one line, in order: "compare x y, x y, ...".
        if (!transcript.calls.empty()) {
            std::string line = "  compare";
            for (auto [x, y] : transcript.calls)
                line +=
                    (line.size() > 9 ? ", " : " ") + std::to_string(x) + " " + std::to_string(y);
            transcript.text += line + "\n";
        }
        transcript.text += normalised(log.text());
    }
    kind.release(tree);
    current = nullptr;
    return transcript.text;
}

TEST(TreeRemoval, ComparisonsFollowTheSearchPath) {
    // The lone-root check of the AVL and red-black removals compares with the root first; the
    // rest is the engine's search, whatever the tree kind.
    for (const Kind &kind : kKinds) run(kind, true);
}

TEST(TreeRemoval, TranscriptsMatchTheGoldenTexts) {
    for (const Kind &kind : kKinds) {
        std::string file = std::string("tree_removal_") + kind.name;
        for (char &c : file)
            if (c == ' ' || c == '-') c = '_';
        EXPECT_TRUE(vt::matches_golden(file, run(kind, false))) << kind.name;
    }
}

// A key's record moves with it when a removal hands it to the node of the key removed, and
// stays valid for as long as the key stays in the tree, whatever became of the node it was
// made with; nothing is left allocated once the tree is gone.
TEST(TreeRemoval, RecordsLiveAsLongAsTheirKeys) {
    struct Wrapped {
        const char *name;
        _bt_node_t *(*make)(void *key);
        _bt_node_t *(*insert)(_bt_node_t **root, void *key);
        void (*remove)(_bt_node_t **root, void *key);
        void (*release)(_bt_node_t *root);
    };
    const Wrapped kinds[] = {
        {"AVL tree", [](void *k) { return avl_tree_new(k); },
         [](_bt_node_t **r, void *k) {
             return avl_tree_insert(r, k, vt::compare_ints, nullptr, 1);
         },
         [](_bt_node_t **r, void *k) { avl_tree_remove(r, k, vt::compare_ints, nullptr, 1); },
         [](_bt_node_t *r) { avl_tree_delete(r); }},
        {"red-black tree", [](void *k) { return red_black_tree_new(k); },
         [](_bt_node_t **r, void *k) {
             return red_black_tree_insert(r, k, vt::compare_ints, nullptr, 1);
         },
         [](_bt_node_t **r, void *k) { red_black_tree_remove(r, k, vt::compare_ints, nullptr, 1); },
         [](_bt_node_t *r) { red_black_tree_delete(r); }},
        {"treap", [](void *k) { return treap_tree_new(k); },
         [](_bt_node_t **r, void *k) {
             return treap_tree_insert(r, k, vt::compare_ints, nullptr, 1);
         },
         [](_bt_node_t **r, void *k) { treap_tree_remove(r, k, vt::compare_ints, nullptr, 1); },
         [](_bt_node_t *r) { treap_tree_delete(r); }},
    };
    for (const Wrapped &kind : kinds) {
        vt::LogCapture log;  // the red-black tree reports the absent nodes whose colour it reads
        const long before = vt::library_live_blocks();
        std::mt19937 rng(3);
        std::map<intptr_t, void *> records;  // key -> its record, taken when the key went in
        _bt_node_t *root = kind.make(K(1000));
        records[1000] = root->key;
        for (int step = 0; step < 4000; ++step) {
            const intptr_t k = 1 + static_cast<intptr_t>(rng() % 400);
            if (records.count(k) == 0) {
                _bt_node_t *n = kind.insert(&root, K(k));
                ASSERT_NE(n, nullptr);
                records[k] = n->key;
            } else if (records.size() > 1) {
                kind.remove(&root, K(k));
                records.erase(k);
            }
            if (step % 97 != 0) continue;
            for (_bt_node_t *n : vt::nodes_of(root)) {
                const intptr_t key = vt::wrapped_key(n);
                ASSERT_EQ(n->key, records.at(key)) << kind.name << ", key " << key;
            }
            for (auto [key, record] : records)
                ASSERT_EQ(V(*static_cast<void **>(record)), key) << kind.name;
        }
        kind.release(root);
        if (vt::injector_available()) {
            EXPECT_EQ(vt::library_live_blocks(), before) << kind.name;
        }
    }
}

}  // namespace
