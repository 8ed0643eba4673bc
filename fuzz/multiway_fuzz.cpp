// Drives the multiway and special trees, chosen by the input, against models: the B-tree
// (degree 2 to 5, equal keys allowed or not) against a std::multiset with its node-size,
// order, parent and leaf-depth invariants, and cursors that live through its changes; the interval tree against a textbook segment tree
// over the same range; the trie against a std::map of words; the general tree against a model
// of parent and child links, with its walks, size and height.
#include <algorithm>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <vardelo/b_tree.h>
#include <vardelo/interval_tree.h>
#include <vardelo/tree.h>
#include <vardelo/tree_algorithms.h>
#include <vardelo/trie_tree.h>
#include <vardelo/vector.h>

#include "fuzz_support.h"

using namespace fz;

namespace {

// ----- B-tree ------------------------------------------------------------------------------

void check_b_tree(b_tree_t tree, const std::multiset<intptr_t> &model) {
    // The size is compared before the walk, so it is checked for an empty tree as well, which
    // returns early below.
    FZ_CHECK(b_tree_get_size(tree) == static_cast<int32_t>(model.size()));
    std::vector<intptr_t> keys;  // in order, by an explicit walk
    int leaf_depth = -1;
    const int32_t t = b_tree_get_degree(tree);
    struct Frame {
        // A frame stays on the stack while its children are walked, and next counts the children
        // already pushed. It is therefore also the index of the child to enter now, and next - 1
        // is the key that lies just before that child.
        b_tree_node_t node;
        int32_t next;  // next child to visit
        int depth;
    };
    b_tree_node_t root = b_tree_get_root(tree);
    // An empty model ends the check here whether or not the tree still holds a root node, because
    // the first and last elements of the model are dereferenced further down.
    if (root == nullptr || model.empty()) {
        FZ_CHECK(model.empty());
        return;
    }
    // An explicit in-order walk. A node with keys 10 and 20 and three children is met four times:
    // next = 0 enters child 0, next = 1 records 10 and enters child 1, next = 2 records 20 and
    // enters child 2, and next = 3 pops the frame.
    std::vector<Frame> stack{{root, 0, 0}};
    FZ_CHECK(root->parent == nullptr);
    while (!stack.empty()) {
        Frame &f = stack.back();
        const int32_t k = b_tree_node_get_keys_number(f.node);
        const int32_t c = b_tree_node_get_children_number(f.node);
        // The node's own limits need testing only on the first visit, before any child is entered.
        // With t = 2 a node other than the root holds 1 to 3 keys, and an inner node has one child
        // more than it has keys.
        if (f.next == 0) {
            FZ_CHECK(k <= 2 * t - 1);
            // the root may be left keyless over a single child by a merge
            FZ_CHECK(f.node == root || k >= t - 1);
            FZ_CHECK(c == 0 || c == k + 1);
            if (c == 0) {
                // The first leaf reached fixes the depth, and each later leaf must lie at the same
                // one; -1 means that no leaf has been met yet.
                FZ_CHECK(leaf_depth < 0 || leaf_depth == f.depth);
                leaf_depth = f.depth;
            }
        }
        if (c == 0) {
            for (int32_t i = 0; i < k; ++i) keys.push_back(V(b_tree_node_get_key(f.node, i)));
            stack.pop_back();
            continue;
        }
        if (f.next > 0 && f.next <= k) keys.push_back(V(b_tree_node_get_key(f.node, f.next - 1)));
        if (f.next == c) {
            stack.pop_back();
            continue;
        }
        b_tree_node_t child = b_tree_node_get_child(f.node, f.next);
        FZ_CHECK(child != nullptr && child->parent == f.node);
        // The depth is copied and next is advanced before the push, since push_back may move the
        // stack's storage and leave f dangling.
        const int depth = f.depth + 1;
        ++f.next;
        stack.push_back({child, 0, depth});
    }
    // The multiset enumerates in ascending order with repeats, so this single comparison covers
    // the order, the number of equal keys, and lost or invented keys.
    FZ_CHECK(keys == std::vector<intptr_t>(model.begin(), model.end()));
    FZ_CHECK(V(b_tree_get_min_key(tree)) == *model.begin());
    FZ_CHECK(V(b_tree_get_max_key(tree)) == *model.rbegin());
    std::vector<intptr_t> shown;
    b_tree_show_indented(tree, record_level, &shown);
    FZ_CHECK(shown == keys);
}

// A few cursors ride along. With distinct keys each has an exact model: the key it stands on
// (or none, off every key), which a removal of that key moves to the next greater key. With
// equal keys (the same pointer stored more than once a cursor may move between occurrences)
// only its key's presence and the order of its steps are checked.
struct CursorModel {
    b_tree_cursor_t cursor = nullptr;
    bool on = false;
    // Meaningful only while on is true; when the cursor runs off the keys, the last value is left
    // here and not compared.
    intptr_t key = 0;
};

// The keys drawn in run_b_tree start at 1, so a null answer can only mean that the cursor stands
// on no key and cannot be confused with a stored zero.
void check_cursor(const CursorModel &c, const std::multiset<intptr_t> &model, bool exact) {
    void *key = b_tree_cursor_get_key(c.cursor);
    if (exact) {
        FZ_CHECK((key != nullptr) == c.on);
        if (c.on) FZ_CHECK(V(key) == c.key);
    } else if (key != nullptr) {
        FZ_CHECK(model.count(V(key)) != 0);
    }
}

// The setup takes two bytes, one for the degree and one for the equal-keys flag, and each round
// then takes two more, an operation and a key. The model is changed beside the tree, and the whole
// tree is checked again before the next round.
void run_b_tree(Input &in) {
    b_tree_t tree = b_tree_new(2 + static_cast<int32_t>(in.below(4)));
    const bool duplicates = in.flag();
    FZ_CHECK(tree != nullptr);
    std::multiset<intptr_t> model;
    CursorModel cursors[3];
    while (!in.done()) {
        const uint8_t op = in.byte() % 5;
        // The narrow range 1 to 48 makes repeated inserts and successful removals frequent. The
        // cursor cases reuse the same number as a selector: key 7 picks cursor 7 % 3 = 1, and 7 /
        // 3 = 2 then gives a lower bound in case 3 or a jump to the first key in case 4.
        const intptr_t key = 1 + in.below(48);
        const bool present = model.count(key) != 0;
        switch (op) {
            case 0: {
                b_tree_node_t leaf = b_tree_insert(tree, K(key), compare_ints, nullptr, duplicates);
                // Without duplicates, inserting a key already held must return null, and the model
                // then stays as it was.
                const bool added = duplicates || !present || model.empty();
                FZ_CHECK((leaf != nullptr) == added);
                if (added) model.insert(key);
                break;
            }
            case 1:
                // an empty tree refuses with -1
                FZ_CHECK(b_tree_remove(tree, K(key), compare_ints, nullptr) == (model.empty() ? -1
                                                                                : present     ? 1
                                                                                              : 0));
                if (present) {
                    // Erasing through an iterator takes out one occurrence, as one call of
                    // b_tree_remove does; erasing by value would drop every equal key from the
                    // model.
                    model.erase(model.find(key));
                    for (CursorModel &c : cursors)
                        if (c.on && c.key == key && model.count(key) == 0) {
                            // The removed key has already left the model, so this finds its
                            // successor. With keys 5 and 9 and a cursor on 5, removing 5 moves the
                            // cursor to 9, and removing 9 next leaves it off every key.
                            const auto next = model.upper_bound(key);
                            c.on = next != model.end();
                            if (c.on) c.key = *next;
                        }
                }
                break;
            case 2:
                FZ_CHECK((b_tree_search(tree, K(key), compare_ints, nullptr) != nullptr) ==
                         present);
                break;
            case 3: {  // a cursor made (or placed again) at a bound
                CursorModel &c = cursors[key % 3];
                // Cursors are made on first use and then kept, so one placed early lives through
                // many later inserts and removals of the tree.
                if (c.cursor == nullptr) c.cursor = b_tree_cursor_new(tree);
                FZ_CHECK(c.cursor != nullptr);
                const bool upper = (key / 3) % 2 != 0;
                const int32_t r = upper ? b_tree_cursor_upper_bound(c.cursor, K(key), compare_ints, nullptr)
                                        : b_tree_cursor_lower_bound(c.cursor, K(key), compare_ints, nullptr);
                // A lower bound may land on the key itself, an upper bound may not. With keys 4
                // and 7, the lower bound of 7 is 7, while its upper bound does not exist and the
                // call must return 0.
                const auto bound = upper ? model.upper_bound(key) : model.lower_bound(key);
                c.on = bound != model.end();
                if (c.on) c.key = *bound;
                FZ_CHECK(r == (c.on ? 1 : 0));
                break;
            }
            case 4: {  // a step, or a jump to an end
                CursorModel &c = cursors[key % 3];
                if (c.cursor == nullptr) break;
                // The key is read before the step because the model alone cannot tell which way
                // the cursor moved when equal keys are allowed.
                void *const before = b_tree_cursor_get_key(c.cursor);
                const intptr_t was = V(before);
                const bool was_on = before != nullptr;
                int32_t r = 0;
                switch ((key / 3) % 4) {
                    case 0:
                        r = b_tree_cursor_next(c.cursor);
                        // A cursor that is off every key stays off after a step in either
                        // direction, and the step must return 0. Only a jump to an end or a new
                        // bound puts it back on a key.
                        if (c.on) {
                            const auto next = model.upper_bound(c.key);
                            c.on = next != model.end();
                            if (c.on) c.key = *next;
                        }
                        break;
                    case 1:
                        r = b_tree_cursor_prev(c.cursor);
                        if (c.on) {
                            // With distinct keys this finds the cursor's own key, so the element
                            // before it is the predecessor. With keys 3 and 8, a step back from 8
                            // reaches 3, and another one leaves the cursor off.
                            const auto at = model.lower_bound(c.key);
                            c.on = at != model.begin();
                            if (c.on) c.key = *std::prev(at);
                        }
                        break;
                    case 2:
                        r = b_tree_cursor_first(c.cursor);
                        c.on = !model.empty();
                        if (c.on) c.key = *model.begin();
                        break;
                    default:
                        r = b_tree_cursor_last(c.cursor);
                        c.on = !model.empty();
                        if (c.on) c.key = *model.rbegin();
                        break;
                }
                if (!duplicates) {
                    FZ_CHECK(r == (c.on ? 1 : 0));
                } else if (r == 1 && was_on) {
                    // with equal keys a step may stay on an equal key, never go the wrong way
                    const intptr_t now = V(b_tree_cursor_get_key(c.cursor));
                    if ((key / 3) % 4 == 0) FZ_CHECK(now >= was);
                    if ((key / 3) % 4 == 1) FZ_CHECK(now <= was);
                }
                break;
            }
        }
        // Both checks run after each operation, and they look at every cursor made so far, not
        // only the one just used, since a change elsewhere in the tree may rearrange the nodes
        // under it.
        check_b_tree(tree, model);
        for (const CursorModel &c : cursors)
            if (c.cursor != nullptr) check_cursor(c, model, !duplicates);
    }
    // Half the time the tree goes first: its cursors are detached and answer quietly.
    const bool tree_first = (model.size() % 2) != 0;
    if (tree_first) b_tree_delete(tree);
    for (CursorModel &c : cursors) {
        if (c.cursor == nullptr) continue;
        if (tree_first) {
            FZ_CHECK(b_tree_cursor_next(c.cursor) == 0);
            FZ_CHECK(b_tree_cursor_get_key(c.cursor) == nullptr);
        }
        // The cursors are released here in both orders; deleting the tree first does not take over
        // that duty.
        b_tree_cursor_delete(c.cursor);
    }
    if (!tree_first) b_tree_delete(tree);
}

// ----- interval tree -----------------------------------------------------------------------

// The segment tree over [lo, hi] written out plainly: node (a, b) -> key.
struct Segments {
    std::map<std::pair<int32_t, int32_t>, intptr_t> keys;
    // Creates the node of each range with key 0, meaning no key, and halves until single values
    // remain. The range [0, 4] splits into [0, 2] and [3, 4] and gives 9 nodes in the end. The set
    // of nodes is fixed from then on, and only their keys change.
    void build(int32_t a, int32_t b) {
        keys[{a, b}] = 0;
        if (a < b) {
            build(a, (a + b) / 2);
            build((a + b) / 2 + 1, b);
        }
    }
    // A node wholly inside [inf, sup] is acted on and its subtree is left alone. Any other node
    // reached is acted on too, but after its children. Over [0, 3], the query [1, 3] visits (1,
    // 1), (0, 1), (2, 3) and (0, 3) in that order, and the search test compares this order
    // exactly.
    template <class Act>
    void walk(int32_t a, int32_t b, int32_t inf, int32_t sup, Act act) {
        if (inf <= a && b <= sup) {
            act(keys[{a, b}]);
            return;
        }
        if (a < b) {
            const int32_t m = (a + b) / 2;
            if (m >= inf) walk(a, m, inf, sup, act);
            if (m < sup) walk(m + 1, b, inf, sup, act);
        }
        act(keys[{a, b}]);
    }
};

// The model is built once for the same range, at most 40 values wide, and each round applies one
// operation to both sides. The full comparison at the end of the round also shows that a refused
// insert or removal changed nothing.
void run_interval_tree(Input &in) {
    const int32_t lo = static_cast<int32_t>(in.below(8)),
                  hi = lo + static_cast<int32_t>(in.below(40));
    interval_tree_t tree = interval_tree_new(lo, hi);
    FZ_CHECK(tree != nullptr);
    Segments model;
    model.build(lo, hi);
    while (!in.done()) {
        const uint8_t op = in.byte() % 4;
        // mostly inside the range, sometimes one past either end (refused)
        const int32_t a =
            lo - 1 + static_cast<int32_t>(in.below(static_cast<uint32_t>(hi - lo + 3)));
        const int32_t b =
            lo - 1 + static_cast<int32_t>(in.below(static_cast<uint32_t>(hi - lo + 3)));
        // An inverted pair is not refused by this test. With a = 3 and b = 1 over [0, 3], neither
        // half is entered, and the model acts on the root alone.
        const bool refused = a < lo || b > hi;
        // Keys start at 1 because 0 stands for a node without a key, which is also what a removal
        // writes.
        const intptr_t key = 1 + in.below(16);
        switch (op) {
            case 0:
                interval_tree_insert(tree, a, b, K(key));
                if (!refused) model.walk(lo, hi, a, b, [key](intptr_t &k) { k = key; });
                break;
            case 1:
                interval_tree_remove(tree, a, b);
                if (!refused) model.walk(lo, hi, a, b, [](intptr_t &k) { k = 0; });
                break;
            case 2: {
                std::vector<intptr_t> got, expected;
                // The search reports the key of each node it visits, and a node without one counts
                // as 0. For a refused range the expected list stays empty, so the handler must not
                // have been called.
                interval_tree_search(tree, a, b, record, &got);
                if (!refused)
                    model.walk(lo, hi, a, b, [&expected](intptr_t &k) { expected.push_back(k); });
                FZ_CHECK(got == expected);
                break;
            }
            case 3: {  // the six walks over the slots, against the same walks of the model
                std::vector<intptr_t> got, expected;
                // This counts slots, some of which may be null. Node i has its children at 2i + 1
                // and 2i + 2: over [0, 5], the leaf (2, 2) sits in slot 4, so slots 9 and 10 are
                // empty while 11 and 12 hold the children of slot 5.
                const int32_t slots = interval_tree_get_size(tree);
                auto key_at = [&](int32_t i) {
                    return model.keys[{tree->data[i]->inf, tree->data[i]->sup}];
                };
                auto present = [&](int32_t i) { return i < slots && tree->data[i] != nullptr; };
                // The order number is also the index into the walks array below: 0 is pre-order, 1
                // in-order, 2 reverse in-order and 3 post-order. Order 2 differs from 1 only in
                // entering the right child first, so the two lists must stay in step.
                std::function<void(int32_t, int)> walk = [&](int32_t i, int order) {
                    if (!present(i)) return;
                    if (order == 0) expected.push_back(key_at(i));
                    walk(2 * i + (order == 2 ? 2 : 1), order);
                    if (order == 1 || order == 2) expected.push_back(key_at(i));
                    walk(2 * i + (order == 2 ? 1 : 2), order);
                    if (order == 3) expected.push_back(key_at(i));
                };
                using Walk = void (*)(interval_tree_t, vardelo_key_handler_fn, void *);
                const Walk walks[] = {interval_tree_preorder, interval_tree_inorder,
                                      interval_tree_reverse_inorder, interval_tree_postorder};
                for (int order = 0; order < 4; ++order) {
                    got.clear();
                    expected.clear();
                    walks[order](tree, record, &got);
                    walk(0, order);
                    FZ_CHECK(got == expected);
                }
                got.clear();
                expected.clear();
                // Level order is plain slot order here, with the null slots passed over.
                interval_tree_level_order(tree, record, &got);
                for (int32_t i = 0; i < slots; ++i)
                    if (present(i)) expected.push_back(key_at(i));
                FZ_CHECK(got == expected);
                got.clear();
                expected.clear();
                interval_tree_show_indented(tree, record_level, &got);
                // The indented display is expected in reverse in-order, the right subtree before
                // its parent, unlike the B-tree's display, which is expected in ascending order.
                walk(0, 2);
                FZ_CHECK(got == expected);
                break;
            }
        }
        // Every node present holds what the model holds.
        bool any = false;
        size_t nodes = 0;
        for (int32_t i = 0; i < interval_tree_get_size(tree); ++i) {
            interval_tree_node_t node = interval_tree_get_node(tree, i);
            if (node == nullptr) continue;
            ++nodes;
            // A lookup with find leaves the model unchanged, whereas indexing would add a missing
            // range and hide the difference.
            auto found = model.keys.find({node->inf, node->sup});
            FZ_CHECK(found != model.keys.end() && V(node->key) == found->second);
            any |= node->key != nullptr;
        }
        // The loop shows that each node of the tree is known to the model; the count catches a
        // range of the model that has no node in the tree.
        FZ_CHECK(nodes == model.keys.size());
        // Empty means that no node carries a key, not that there are no nodes, since the nodes
        // exist from the start.
        FZ_CHECK(interval_tree_is_empty(tree) == (any ? 0 : 1));
    }
    interval_tree_delete(tree);
}

// ----- trie --------------------------------------------------------------------------------

void run_trie(Input &in) {
    trie_tree_t root = trie_new(nullptr);
    FZ_CHECK(root != nullptr);
    std::map<std::string, intptr_t> model;
    while (!in.done()) {
        const uint8_t op = in.byte() % 4;
        // Words have 0 to 4 letters from a to d, which makes shared prefixes common, and with them
        // the case of one word lying on the path of another.
        std::string word;
        const uint32_t length = in.below(5);
        for (uint32_t i = 0; i < length; ++i) word += static_cast<char>('a' + in.below(4));
        const intptr_t key = 1 + in.below(16);
        switch (op) {
            case 0: {
                // The empty word must be refused with null. Inserting a word that is already there
                // replaces its key, as the assignment in the model does.
                trie_tree_t node = trie_insert(root, word.c_str(), K(key));
                FZ_CHECK((node == nullptr) == word.empty());
                if (!word.empty()) model[word] = key;
                break;
            }
            case 1:
                if (word.empty()) break;
                // The word may be absent, or only a prefix of stored words. The pre-order check
                // after the switch shows that removing "ab" leaves "abc" in place.
                trie_remove(root, word.c_str());
                model.erase(word);
                break;
            case 2:
                if (word.empty()) break;
                {
                    auto found = model.find(word);
                    // A prefix that was never inserted as a word must give null like any absent
                    // word; stored keys start at 1, so the two answers stay distinct.
                    FZ_CHECK(trie_search(root, word.c_str()) ==
                             (found == model.end() ? nullptr : K(found->second)));
                }
                break;
            case 3: {
                std::vector<intptr_t> level, expected;
                trie_level_order(root, record, &level);
                std::vector<std::pair<std::string, intptr_t>> by_level(model.begin(), model.end());
                // The map delivers the words alphabetically, and the stable sort keeps that order
                // among words of equal length: a, ab, b becomes a, b, ab.
                std::stable_sort(by_level.begin(), by_level.end(),
                                 [](auto &x, auto &y) { return x.first.size() < y.first.size(); });
                for (auto &e : by_level) expected.push_back(e.second);
                FZ_CHECK(level == expected);
                break;
            }
        }
        std::vector<intptr_t> pre, expected;
        // Only nodes that end a word may be reported. After "ab" alone is inserted, the node for
        // "a" exists on the path but must not appear in the walk.
        trie_preorder(root, record, &pre);
        for (auto &e : model) expected.push_back(e.second);  // lexicographic = pre-order
        FZ_CHECK(pre == expected);
    }
    trie_delete(root);
}

// ----- general tree ------------------------------------------------------------------------

void run_general_tree(Input &in) {
    // Model: node i with its key i + 1, its parent and its children in order.
    std::vector<tree_t> nodes;
    // Holds -1 for node 0 and, for a moment, for a node that is not attached yet; the final loop
    // of each round expects a null parent for that value.
    std::vector<int> parent;
    std::vector<std::vector<int>> children;
    // The new id indexes nodes, parent and children alike, so the three vectors must grow
    // together. The second argument of tree_new is chosen per node, so both settings are mixed
    // within one tree.
    auto add_node = [&](bool list) {
        const int id = static_cast<int>(nodes.size());
        nodes.push_back(tree_new(K(id + 1), list ? 1 : 0));
        FZ_CHECK(nodes.back() != nullptr);
        parent.push_back(-1);
        children.emplace_back();
        return id;
    };
    // Node 0 must exist before the loop: it is the root of each later walk, and it keeps the bound
    // given to below() above zero.
    add_node(in.flag());
    // The cap bounds the work, since each round walks the whole tree and compares every node.
    while (!in.done() && nodes.size() < 64) {
        const uint8_t op = in.byte() % 3;
        const int at = static_cast<int>(in.below(static_cast<uint32_t>(nodes.size())));
        switch (op) {
            case 0: {  // a new child of `at`
                const int child = add_node(in.flag());
                tree_add_child(nodes[at], nodes[child]);
                parent[child] = at;
                children[at].push_back(child);
                break;
            }
            case 1: {  // detach a subtree by index and attach it under node 0's subtree again
                const int32_t index = static_cast<int32_t>(in.below(4));
                // The call is made before the index is compared with the child count, so
                // out-of-range indices reach the library too and must return null without changing
                // the tree.
                tree_t removed = tree_remove_child(nodes[at], index);
                if (index >= static_cast<int32_t>(children[at].size())) {
                    FZ_CHECK(removed == nullptr);
                    break;
                }
                const int child = children[at][index];
                FZ_CHECK(removed == nodes[child]);
                children[at].erase(children[at].begin() + index);
                parent[child] = -1;
                // The subtree becomes the last child of node 0, even when it came from there. With
                // children 1, 2, 3 of node 0, moving index 0 gives 2, 3, 1.
                tree_add_child(nodes[0], removed);  // node 0 is never below `child`: it is the root
                parent[child] = 0;
                children[0].push_back(child);
                break;
            }
            case 2:  // remove from the parent and put back under the root
                if (at == 0 || parent[at] < 0) break;
                tree_remove_from_parent(nodes[at]);
                // This needs the old parent, so it must come before parent[at] is overwritten
                // below.
                children[parent[at]].erase(
                    std::find(children[parent[at]].begin(), children[parent[at]].end(), at));
                tree_add_child(nodes[0], nodes[at]);
                parent[at] = 0;
                children[0].push_back(at);
                break;
        }
        // Walks, size and height of the whole tree against the model.
        std::vector<intptr_t> dfs, bfs, model_dfs, model_bfs;
        tree_dfs_iterate(nodes[0], record, &dfs);
        tree_bfs_iterate(nodes[0], record, &bfs);
        // Children are pushed in reverse so that the first child is popped first, which gives
        // pre-order. A child's depth is set when it is pushed, from its parent's final depth, and
        // a lone root gives height 0.
        std::vector<int> stack{0};
        int height = 0;
        std::vector<int> depth(nodes.size(), 0);
        while (!stack.empty()) {
            const int n = stack.back();
            stack.pop_back();
            model_dfs.push_back(n + 1);
            height = std::max(height, depth[n]);
            for (auto c = children[n].rbegin(); c != children[n].rend(); ++c) {
                depth[*c] = depth[n] + 1;
                stack.push_back(*c);
            }
        }
        std::deque<int> queue{0};
        while (!queue.empty()) {
            const int n = queue.front();
            queue.pop_front();
            model_bfs.push_back(n + 1);
            for (int c : children[n]) queue.push_back(c);
        }
        FZ_CHECK(dfs == model_dfs);
        FZ_CHECK(bfs == model_bfs);
        FZ_CHECK(tree_get_size(nodes[0]) == static_cast<int32_t>(model_dfs.size()));
        FZ_CHECK(tree_get_height(nodes[0]) == height);
        // The walks only follow links downwards, so the parent links and child counts are compared
        // separately, node by node.
        for (size_t i = 0; i < nodes.size(); ++i) {
            FZ_CHECK(tree_get_parent(nodes[i]) == (parent[i] < 0 ? nullptr : nodes[parent[i]]));
            FZ_CHECK(tree_get_children_number(nodes[i]) ==
                     static_cast<int32_t>(children[i].size()));
        }
    }
    // Each round ends with every node attached below node 0, so no detached subtree is left
    // outside the tree deleted here.
    tree_delete(nodes[0]);
}

}  // namespace

// Bits 1 and 2 of the first byte choose the tree: a value of 5 attaches the log and, with 5 >> 1 =
// 2, runs the trie. Empty input reads as 0 and runs the B-tree setup without any operation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const uint8_t flags = in.byte();
    // The log outlives the chosen run, so the deletion of the tree at its end is still logged
    // before the stream is closed.
    Log log(flags & 1);
    switch ((flags >> 1) % 4) {
        case 0:
            run_b_tree(in);
            break;
        case 1:
            run_interval_tree(in);
            break;
        case 2:
            run_trie(in);
            break;
        case 3:
            run_general_tree(in);
            break;
    }
    return 0;
}
