// The trie: the insertion, lookup and removal rules, the reports of walks and release, deep
// words, random sequences against std::map, and allocation failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include <vardelo/trie_tree.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

// Turns a lower-case letter into its slot index by subtracting 'a', so 'a' is slot 0, 't' is slot
// 19 and 'z' is slot 25. Pass lower-case letters here, because any other character gives an index
// that belongs to no slot or to another letter.
trie_tree_t child_for(trie_tree_t node, char letter) {
    return trie_get_child(node, static_cast<int8_t>(letter - 'a'));
}

// Nodes in the subtree, counted through the accessors (recursion is fine for short words).
int count_nodes(trie_tree_t node) {
    // The count starts at 1 for the node itself, so a trie without words gives 1. The root must
    // not be null, since a null node would be counted as one too.
    int n = 1;
    for (int8_t i = 0; i < 26; ++i)
        if (trie_get_child(node, i) != nullptr) n += count_nodes(trie_get_child(node, i));
    return n;
}

TEST(TrieInsert, CarAndCart) {
    trie_tree_t root = trie_new(nullptr);
    trie_tree_t car = trie_insert(root, "car", K(1));
    trie_tree_t cart = trie_insert(root, "cart", K(2));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(trie_get_parent(cart), car);
    EXPECT_EQ(child_for(car, 't'), cart);
    EXPECT_EQ(V(trie_search(root, "car")), 1);
    EXPECT_EQ(V(trie_search(root, "cart")), 2);
    {
        vt::LogCapture log;
        // The node for "ca" exists as part of the path to "car" but holds no key. The search
        // returns null yet stores no code and writes no report, so the code is what tells a bare
        // prefix from a word whose path is missing.
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(trie_search(root, "ca"), nullptr); }),
                  NOT_EXCEPTION);
        EXPECT_EQ(log.reports(), 0);
    }
    {
        vt::LogCapture log;
        // Here the path itself breaks at 'b'. The letter is in range, so the slot vector has
        // nothing to refuse and both reports come from the trie.
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(trie_search(root, "cab"), nullptr); }),
                  NULL_POINTER);
        EXPECT_EQ(log.report_modules(),
                  (std::vector<std::string>{"src/trie_tree", "src/trie_tree"}));
    }
    // Inserting again replaces the key in the same node.
    EXPECT_EQ(trie_insert(root, "car", K(3)), car);
    EXPECT_EQ(V(trie_search(root, "car")), 3);
    // Five nodes are the root plus c, a, r and t. A second insert of "car" that built new nodes
    // would raise the count.
    EXPECT_EQ(count_nodes(root), 5);
    trie_delete(root);
}

TEST(TrieInsert, RefusedWordsKeepTheNodesMadeBeforeTheBadLetter) {
    trie_tree_t root = trie_new(nullptr);
    // The words fail at different places: "Car" at once, "c4r" after one good letter, and the
    // empty word for want of a letter. In "ca{" the bad character follows 'z' in ASCII, so its
    // index is 26, one past the last slot. The last word starts with a byte outside ASCII.
    for (const char *word : {"Car", "c4r", "", "ca{", "\xe9t\xe9"}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(trie_insert(root, word, K(1)), nullptr); }),
                  INVALID_INPUT)
            << word;
        EXPECT_EQ(log.reports(), 1);
    }
    trie_tree_t c = child_for(root, 'c');
    ASSERT_NE(c, nullptr);
    // A node made on the way to a refused word carries no key, because the key belongs to the end
    // of a complete word.
    EXPECT_EQ(trie_get_key(c), nullptr);
    ASSERT_NE(child_for(c, 'a'), nullptr);  // from "ca{"
    // What remains is the root, c and a. "c4r" left c behind, "ca{" reused it and added a, and the
    // other three words failed before making a node.
    EXPECT_EQ(count_nodes(root), 3);
    trie_delete(root);
}

TEST(TrieSearch, OutOfRangeLetterIsRefusedByTheSlotVector) {
    trie_tree_t root = trie_new(nullptr);
    trie_insert(root, "ab", K(1));
    vt::LogCapture log;
    // 'B' - 'a' is -31, which the slot vector refuses with a report of its own before the two that
    // the trie writes for a broken path. A lower-case letter with no child gives just those two.
    EXPECT_EQ(trie_search(root, "aB"), nullptr);
    EXPECT_EQ(log.report_modules(),
              (std::vector<std::string>{"src/vector", "src/trie_tree", "src/trie_tree"}));
    trie_delete(root);
}

TEST(TrieRemove, ReleasesNodesLeftWithoutKeyOrChildren) {
    trie_tree_t root = trie_new(nullptr);
    trie_tree_t car = trie_insert(root, "car", K(1));
    trie_insert(root, "cart", K(2));
    // The node for t has neither key nor children and is released. The climb stops at r, which
    // still holds the key of "car".
    trie_remove(root, "cart");
    EXPECT_EQ(trie_children_number(car), 0);
    EXPECT_EQ(V(trie_search(root, "car")), 1);
    // Now r, a and c are released in turn, since none of them has a key or another child. The root
    // stays, although it is just as bare.
    trie_remove(root, "car");
    EXPECT_EQ(trie_children_number(root), 0);
    // This accessor gives the number of slots, which stays 26 however many are filled. The
    // children in use are counted by trie_children_number.
    EXPECT_EQ(trie_get_children_number(root), 26);
    EXPECT_EQ(trie_is_empty(root), 1);
    trie_delete(root);
}

TEST(TrieRemove, PrefixWordOnlyLosesItsKey) {
    trie_tree_t root = trie_new(nullptr);
    trie_tree_t car = trie_insert(root, "car", K(1));
    trie_tree_t cart = trie_insert(root, "cart", K(2));
    // The node r has the child t, so the removal may clear its key but must not release it, or
    // "cart" would be lost with it.
    trie_remove(root, "car");
    EXPECT_EQ(trie_get_key(car), nullptr);
    EXPECT_EQ(child_for(car, 't'), cart);
    EXPECT_EQ(V(trie_search(root, "cart")), 2);
    // A branch point with a key of its own stops the release.
    trie_insert(root, "ca", K(4));
    // t goes first, then r, which lost its key above and has no child left. The node for "ca" has
    // a key and ends the climb, leaving the root, c and a.
    trie_remove(root, "cart");
    EXPECT_EQ(V(trie_search(root, "ca")), 4);
    EXPECT_EQ(count_nodes(root), 3);
    trie_delete(root);
}

TEST(TrieRemove, MissesWriteTwoReports) {
    trie_tree_t root = trie_new(nullptr);
    trie_insert(root, "ab", K(1));
    struct Case {
        trie_tree_t trie;
        const char *word;
    };
    // The three misses are a path that breaks at its second letter, a null trie and a null word.
    // Removal and search answer them alike, with the same code and two reports.
    for (Case c : {Case{root, "ax"}, Case{nullptr, "ab"}, Case{root, nullptr}}) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after([&] { trie_remove(c.trie, c.word); }), NULL_POINTER);
        EXPECT_EQ(log.report_modules(),
                  (std::vector<std::string>{"src/trie_tree", "src/trie_tree"}));
        // Without this the two reports of the removal would be added to those of the search.
        log.clear();
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(trie_search(c.trie, c.word), nullptr); }),
                  NULL_POINTER);
        EXPECT_EQ(log.reports(), 2);
    }
    EXPECT_EQ(V(trie_search(root, "ab")), 1);
    trie_delete(root);
}

TEST(TrieWalks, OrdersAndOneReportPerEmptySlot) {
    trie_tree_t root = trie_new(nullptr);
    trie_insert(root, "b", K(2));
    trie_insert(root, "a", K(1));
    using Walk = void (*)(trie_tree_t, vardelo_key_handler_fn, void *);
    // Pre-order takes a node before its children and goes through the slots from 'a' up.
    // Post-order takes the children first and goes from 'z' down, which is why "b" comes before
    // "a".
    for (auto [walk, expected] : {std::pair<Walk, std::vector<intptr_t>>{trie_preorder, {1, 2}},
                                  {trie_postorder, {2, 1}}}) {
        std::vector<void *> keys;
        vt::LogCapture log;
        // A structured binding cannot be captured directly by a lambda before C++20, so the
        // capture makes a copy under the same name.
        EXPECT_EQ(vt::errno_after([&, walk = walk] { walk(root, vt::record_key, &keys); }),
                  NULL_POINTER);
        EXPECT_EQ(vt::values(keys), expected);
        // Three nodes have 26 slots apiece, 78 in total. Two of the root's slots are filled, and
        // the other 76 give one report each.
        EXPECT_EQ(log.reports(), 26 + 26 + 26 - 2);
    }
    std::vector<void *> keys;
    vt::LogCapture log;
    trie_level_order(root, vt::record_key, &keys);
    EXPECT_EQ(vt::values(keys), (std::vector<intptr_t>{1, 2}));
    // Level order hands over the keys without a report for the empty slots, unlike the two walks
    // above.
    EXPECT_EQ(log.reports(), 0);
    trie_delete(root);
}

TEST(TrieWalks, ReportsComeBetweenTheKeysWhereTheEmptySlotsAre) {
    trie_tree_t root = trie_new(nullptr);
    trie_insert(root, "b", K(2));
    trie_insert(root, "a", K(1));
    vt::LogCapture log;
    std::vector<std::string> events;
    // The handler has to convert to a plain function pointer, so it captures nothing and gets the
    // log and the event list through the context.
    auto handler = [](void *key, void *context) {
        auto *self =
            static_cast<std::pair<vt::LogCapture *, std::vector<std::string> *> *>(context);
        // An event reads "reports so far:key", which fixes the position of the key among the
        // reports.
        self->second->push_back(std::to_string(self->first->reports()) + ":" +
                                std::to_string(V(key)));
    };
    std::pair<vt::LogCapture *, std::vector<std::string> *> ctx{&log, &events};
    trie_preorder(root, handler, &ctx);
    // "a" is reached at once; its 26 empty slots come before "b".
    EXPECT_EQ(events, (std::vector<std::string>{"0:1", "26:2"}));
    events.clear();
    log.clear();
    trie_postorder(root, handler, &ctx);
    // From 'z' down: 24 empty slots, then "b" and its 26, then "a" and its 26.
    EXPECT_EQ(events, (std::vector<std::string>{"50:2", "76:1"}));
    trie_delete(root);
}

TEST(TrieDelete, LoneNodeWritesTwentySixReports) {
    trie_tree_t root = trie_new(K(5));
    vt::LogCapture log;
    // The release meets the 26 empty slots as the walks do, but the code it leaves is
    // INVALID_INPUT, the same one that deleting a null trie gives.
    EXPECT_EQ(vt::errno_after([&] { trie_delete(root); }), INVALID_INPUT);
    EXPECT_EQ(log.reports(), 26);
}

TEST(TrieNodes, AccessorsAndTheirCodes) {
    trie_tree_t root = trie_new(K(1));
    EXPECT_EQ(trie_get_children_number(root), 26);
    EXPECT_EQ(trie_children_number(root), 0);
    EXPECT_EQ(trie_is_leaf(root), 1);
    // The root holds a key and still counts as empty, so the answer rests on its links to other
    // nodes and not on the key.
    EXPECT_EQ(trie_is_empty(root), 1);
    EXPECT_EQ(vector_get_size(trie_get_children(root)), 26);
    trie_tree_t x = trie_insert(root, "x", K(2));
    EXPECT_EQ(trie_is_leaf(root), 0);
    EXPECT_EQ(trie_is_empty(root), 0);
    EXPECT_EQ(trie_is_empty(x), 0);  // it has a parent
    EXPECT_EQ(trie_get_child(root, 23), x);
    struct Case {
        const char *name;
        std::function<void()> call;
        int code;
    };
    // Each call also checks its fallback value: null for pointers, -1 for counts and yes-or-no
    // answers. The code for a null node differs between the accessors, so it is listed case by
    // case.
    const std::vector<Case> cases = {
        {"insert null", [] { EXPECT_EQ(trie_insert(nullptr, "a", K(1)), nullptr); }, NULL_POINTER},
        {"insert null word", [&] { EXPECT_EQ(trie_insert(root, nullptr, K(1)), nullptr); },
         NULL_POINTER},
        {"preorder null", [] { trie_preorder(nullptr, vt::record_key, nullptr); }, NULL_POINTER},
        {"postorder handler", [&] { trie_postorder(root, nullptr, nullptr); }, NULL_POINTER},
        {"level null", [] { trie_level_order(nullptr, vt::record_key, nullptr); }, NULL_POINTER},
        {"level handler", [&] { trie_level_order(root, nullptr, nullptr); }, NULL_POINTER},
        {"delete null", [] { trie_delete(nullptr); }, INVALID_INPUT},
        {"child null", [] { EXPECT_EQ(trie_get_child(nullptr, 0), nullptr); }, INVALID_INPUT},
        {"child -1", [&] { EXPECT_EQ(trie_get_child(root, -1), nullptr); }, INVALID_INPUT},
        {"child 26", [&] { EXPECT_EQ(trie_get_child(root, 26), nullptr); }, INVALID_INPUT},
        {"children null", [] { EXPECT_EQ(trie_get_children(nullptr), nullptr); }, INVALID_INPUT},
        {"slots null", [] { EXPECT_EQ(trie_get_children_number(nullptr), -1); }, INVALID_INPUT},
        {"empty null", [] { EXPECT_EQ(trie_is_empty(nullptr), -1); }, INVALID_INPUT},
        {"count null", [] { EXPECT_EQ(trie_children_number(nullptr), -1); }, NULL_POINTER},
        {"leaf null", [] { EXPECT_EQ(trie_is_leaf(nullptr), -1); }, NULL_POINTER},
        {"parent null", [] { EXPECT_EQ(trie_get_parent(nullptr), nullptr); }, NULL_POINTER},
        {"key null", [] { EXPECT_EQ(trie_get_key(nullptr), nullptr); }, NULL_POINTER},
    };
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), c.code) << c.name;
        // One report from the trie alone means that slots -1 and 26 are refused before the slot
        // vector is asked, in contrast to a search with a letter out of range.
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/trie_tree"}) << c.name;
    }
    trie_delete(root);
}

// With one to five letters out of four there are 4 + 16 + 64 + 256 + 1024 = 1364 possible words,
// few enough for the random steps to meet stored words again.
std::string random_word(std::mt19937 &rng) {
    // A small alphabet and short words, so that prefixes are shared often.
    std::string word(1 + rng() % 5, 'a');
    for (char &c : word) c = static_cast<char>('a' + rng() % 4);
    return word;
}

TEST(TrieRandom, SequencesAgainstAMapOfWords) {
    std::mt19937 rng(2718);
    trie_tree_t root = trie_new(nullptr);
    std::map<std::string, intptr_t> model;
    for (int step = 0; step < 3000; ++step) {
        const std::string word = random_word(rng);
        const int op = static_cast<int>(rng() % 3);
        if (op == 0) {
            // Keys start at 1, so the 0 expected below for a word that is absent cannot be
            // mistaken for a stored key.
            ASSERT_NE(trie_insert(root, word.c_str(), K(step + 1)), nullptr);
            model[word] = step + 1;
        } else if (op == 1) {
            auto it = model.find(word);
            EXPECT_EQ(V(trie_search(root, word.c_str())), it == model.end() ? 0 : it->second);
        } else {
            // The word may be absent or a mere prefix of others. In both cases the trie must keep
            // its stored words, just as erase leaves the map alone.
            trie_remove(root, word.c_str());
            model.erase(word);
        }
        if (step % 50 != 0) continue;
        // Pre-order hands the keys over in the words' order, post-order in reverse, and
        // level order by length first; nodes are exactly the prefixes of stored words.
        std::vector<intptr_t> ordered, shortlex;
        std::vector<std::pair<std::string, intptr_t>> by_length(model.begin(), model.end());
        // The sort has to be stable: words of equal length keep the alphabetical order of the map,
        // which is the order of the nodes within one level.
        std::stable_sort(by_length.begin(), by_length.end(),
                         [](auto &a, auto &b) { return a.first.size() < b.first.size(); });
        for (auto &[w, k] : model) ordered.push_back(k);
        for (auto &[w, k] : by_length) shortlex.push_back(k);
        std::vector<void *> keys;
        trie_preorder(root, vt::record_key, &keys);
        ASSERT_EQ(vt::values(keys), ordered);
        keys.clear();
        trie_postorder(root, vt::record_key, &keys);
        std::reverse(ordered.begin(), ordered.end());
        ASSERT_EQ(vt::values(keys), ordered);
        keys.clear();
        trie_level_order(root, vt::record_key, &keys);
        ASSERT_EQ(vt::values(keys), shortlex);
        std::vector<std::string> prefixes;
        for (auto &[w, k] : model)
            for (size_t n = 1; n <= w.size(); ++n) prefixes.push_back(w.substr(0, n));
        std::sort(prefixes.begin(), prefixes.end());
        // std::unique drops just neighbouring duplicates, hence the sort before it. The words "ab"
        // and "ac" give the prefixes a, a, ab and ac, of which three are distinct, so the trie has
        // four nodes with its root.
        const auto distinct = std::unique(prefixes.begin(), prefixes.end()) - prefixes.begin();
        ASSERT_EQ(count_nodes(root), 1 + distinct);
    }
    trie_delete(root);
}

TEST(TrieDepth, AWordOfAHundredThousandLetters) {
    std::string word(100000, 'a');
    for (size_t i = 0; i < word.size(); ++i) word[i] = static_cast<char>('a' + i % 26);
    trie_tree_t root = trie_new(nullptr);
    trie_tree_t end = trie_insert(root, word.c_str(), K(1));
    ASSERT_NE(end, nullptr);
    // The shorter word ends halfway down the same chain, so it adds a key but no node. Do not call
    // count_nodes on this trie, because it recurses once per letter.
    trie_insert(root, word.substr(0, 50000).c_str(), K(2));
    EXPECT_EQ(V(trie_search(root, word.c_str())), 1);
    std::vector<void *> keys;
    trie_preorder(root, vt::record_key, &keys);
    trie_postorder(root, vt::record_key, &keys);
    trie_level_order(root, vt::record_key, &keys);
    // The pairs come from the three walks in turn: pre-order meets the shorter word first,
    // post-order the longer one, and level order the shorter one again.
    EXPECT_EQ(vt::values(keys), (std::vector<intptr_t>{2, 1, 1, 2, 2, 1}));
    // The lower 50000 nodes are released, and the key at the halfway node stops the climb.
    trie_remove(root, word.c_str());
    EXPECT_EQ(trie_search(root, word.c_str()), nullptr);
    EXPECT_EQ(V(trie_search(root, word.substr(0, 50000).c_str())), 2);
    // The full chain is rebuilt so that trie_delete has to cope with its whole depth.
    trie_insert(root, word.c_str(), K(3));
    trie_delete(root);
}

TEST(TrieMemory, FailedAllocationsKeepWhatWasMadeAndLeakNothing) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    int failing = 0;
    vt::for_each_allocation_failure([&](int) {
        // The code is reset for the run, so that a value from an earlier run cannot pass for the
        // result of this one.
        vardelo_errno = NOT_EXCEPTION;
        trie_tree_t root = trie_new(nullptr);
        if (root == nullptr) {
            EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
            ++failing;
            EXPECT_EQ(vt::library_live_blocks(), before);
            return;
        }
        trie_insert(root, "tea", K(1));
        trie_tree_t ten = trie_insert(root, "ten", K(2));
        if (vt::injected_failure_happened()) {
            ++failing;
            // The failure may strike in either insert. If "tea" fails partway, "ten" can still
            // succeed on the nodes already made, so the test asks just that at least one of the
            // two words is missing.
            EXPECT_EQ(ten == nullptr || trie_search(root, "tea") == nullptr, true);
        } else {
            EXPECT_EQ(V(trie_search(root, "ten")), 2);
        }
        std::vector<void *> keys;
        // Walking and deleting a half-built trie must work as well. The block count afterwards
        // shows that the nodes without a key were released too.
        trie_level_order(root, vt::record_key, &keys);
        trie_delete(root);
        EXPECT_EQ(vt::library_live_blocks(), before);
    });
    // A lower bound is enough to prove that the failures reached many points of the building, and
    // it does not tie the test to an exact number of allocations.
    EXPECT_GT(failing, 10);
}

}  // namespace
