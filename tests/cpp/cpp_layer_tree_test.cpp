// vardelo::general_tree: nodes by handle against a model of parent and child lists on random
// operation sequences (both children stores, a carried and an owned value type), the walks
// against textbook walks of the model, visitors that throw at every position, deep trees,
// allocation failures, moves.
#include <vardelo/vardelo.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <sstream>
#include <random>
#include <ranges>
#include <string>
#include <vector>

#include "cpp_layer_support.h"
#include "support.h"

namespace {

using namespace cpp_layer;
using vardelo::children_store;

// The model test makes each change twice, once on the tree and once on a plain vector of entries
// linked by index, and compares what both give back at the end. The failure tests share the
// countdown of cpp_layer_support.h: it is armed just before the call under test, and the tree is
// then checked to be as it was. The live count of tracked, read before and after a tree's life,
// shows whether values were lost or destroyed twice. The assertions here run at compile time, so a
// type that loses one of these properties stops the build.
static_assert(std::forward_iterator<vardelo::general_tree<int>::child_iterator>);
static_assert(std::ranges::forward_range<vardelo::general_tree<std::string>::children_range>);
static_assert(std::ranges::sized_range<vardelo::general_tree<int>::children_range>);
// A tree has one owner at a time: it can be moved, with a move that is declared not to throw, but
// it cannot be copied.
static_assert(std::is_nothrow_move_constructible_v<vardelo::general_tree<std::string>>);
static_assert(!std::is_copy_constructible_v<vardelo::general_tree<int>>);

// The model: every node's value, parent and children by model index (-1: no parent; erased
// nodes are unlinked and never reached again).
template <typename T>
struct model {
    // Links are indexes into `nodes` rather than pointers, so they stay valid when push_back
    // reallocates the vector. The order of `children` counts: the walks follow it, and the test
    // compares it with the tree's own order.
    struct entry {
        T value;
        int parent;
        std::vector<int> children;
    };
    std::vector<entry> nodes;
    // A negative start means there is nothing to visit, so a model without a root gives empty
    // walks.
    int root = -1;

    std::vector<int> pre(int from) const {
        std::vector<int> out;
        // The lambda calls itself through the std::function it captures by reference. Its
        // recursion is as deep as the model, which is fine for the few hundred nodes built here.
        std::function<void(int)> go = [&](int x) {
            out.push_back(x);
            for (int c : nodes[x].children) go(c);
        };
        if (from >= 0) go(from);
        return out;
    }
    std::vector<int> post(int from) const {
        std::vector<int> out;
        std::function<void(int)> go = [&](int x) {
            for (int c : nodes[x].children) go(c);
            out.push_back(x);
        };
        if (from >= 0) go(from);
        return out;
    }
    std::vector<int> level(int from) const {
        std::vector<int> out;
        // Children join the back of the queue while the rest of their parent's level is still
        // ahead of them, so each level is finished before the next begins.
        std::deque<int> q;
        if (from >= 0) q.push_back(from);
        while (!q.empty()) {
            int x = q.front();
            q.pop_front();
            out.push_back(x);
            for (int c : nodes[x].children) q.push_back(c);
        }
        return out;
    }
    // Counts edges, not nodes: a leaf gives 0 and a node whose children are all leaves gives 1.
    // tree.height() is compared with this measure.
    int height(int x) const {
        int h = 0;
        for (int c : nodes[x].children) h = std::max(h, 1 + height(c));
        return h;
    }
};

// The text_of overloads let the model test compare every value type as strings. Those for strings
// and tracked return a reference into their argument, so the argument must outlive the use of the
// result.
const std::string &text_of(const std::string &s) {
    return s;
}
std::string text_of(int v) {
    return std::to_string(v);
}
const std::string &text_of(const tracked &t) {
    return t.text;
}

// make_value has no specialization for tracked, so that type wraps the long string instead. With
// `if constexpr` the branch not taken is dropped; a plain `if` would still need
// make_value<tracked>, which is defined nowhere.
template <typename T>
T value_for(int k) {
    if constexpr (std::is_same_v<T, tracked>)
        return tracked(make_value<std::string>(k));
    else
        return make_value<T>(k);
}

// Runs 699 random steps on the tree and the model, then compares them. A step draws a number from
// 0 to 19: 0 to 12 adds a child, 13 to 16 erases a subtree and 17 to 19 moves one. Index 0 is the
// root, and a node added in step k has index k in both `handle` and m.nodes.
template <typename T>
void follows_the_model(children_store store, unsigned seed) {
    using tree_t = vardelo::general_tree<T>;
    using node = typename tree_t::node;
    tree_t tree(value_for<T>(0), store);
    model<T> m;
    m.nodes.push_back({value_for<T>(0), -1, {}});
    m.root = 0;
    std::vector<node> handle{tree.root()};
    // Indexes of the nodes still in the tree. Each target is drawn from here, so the handle of an
    // erased node is not used again.
    std::vector<int> alive{0};
    std::mt19937 rng(seed);
    auto texts = [&](const std::vector<node> &ns) {
        std::vector<std::string> out;
        for (node n : ns) out.push_back(text_of(tree.value(n)));
        return out;
    };
    auto model_texts = [&](const std::vector<int> &xs) {
        std::vector<std::string> out;
        for (int x : xs) out.push_back(text_of(m.nodes[x].value));
        return out;
    };
    for (int step = 1; step < 700; ++step) {
        const unsigned what = rng() % 20;
        const int at = alive[rng() % alive.size()];
        // A tree of one or two nodes is always grown, so that later erases and moves have
        // something to work on.
        if (what < 13 || alive.size() < 3) {
            node n = tree.add_child(handle[at], value_for<T>(step));
            handle.push_back(n);
            m.nodes.push_back({value_for<T>(step), at, {}});
            m.nodes[at].children.push_back(step);
            alive.push_back(step);
            EXPECT_EQ(tree.parent(n), handle[at]);
            continue;
        }
        // Placeholders for a step that adds no node. If step 5 erases, handle[5] is an empty
        // handle and the node of step 6 still lands at index 6. As 5 never enters `alive`, it is
        // never picked.
        handle.push_back(node());
        m.nodes.push_back({value_for<T>(step), -1, {}});  // keeps indexes equal to steps
        // The root is neither erased nor moved: its parent is -1, so there is no sibling list to
        // look up below.
        if (at == m.root) continue;
        // Taken after the push_back above, which may reallocate m.nodes and would leave this
        // reference dangling. Nothing in the rest of the step adds to m.nodes.
        auto &siblings = m.nodes[m.nodes[at].parent].children;
        if (what < 17) {
            tree.erase(handle[at]);
            siblings.erase(std::ranges::find(siblings, at));
            // Erasing a node takes its descendants along. Only the link from the parent has been
            // cut, so m.pre(at) can still list the whole subtree.
            for (int x : m.pre(at)) alive.erase(std::ranges::find(alive, x));
        } else {
            // Move the subtree under another node outside it.
            const auto inside = m.pre(at);
            // A target inside the moved subtree would close a cycle. The root is never inside,
            // because `at` is not the root, so this list has at least one entry and the modulo
            // below is not by zero.
            std::vector<int> outside;
            for (int x : alive)
                if (std::ranges::find(inside, x) == inside.end()) outside.push_back(x);
            const int to = outside[rng() % outside.size()];
            // Nodes keep their handles through extract and attach, so `handle` needs no update
            // after a move.
            tree_t sub = tree.extract(handle[at]);
            EXPECT_EQ(sub.size(), inside.size());
            EXPECT_EQ(sub.root(), handle[at]);
            tree.attach(handle[to], std::move(sub));
            // The nodes now belong to `tree`, so `sub` must have let go of them before its
            // destructor runs.
            EXPECT_TRUE(sub.empty());
            // The new parent may be the old one. The node then goes to the end of its list: moving
            // a in [a, b, c] gives [b, c, a].
            siblings.erase(std::ranges::find(siblings, at));
            m.nodes[to].children.push_back(at);
            m.nodes[at].parent = to;
        }
    }
    // These two are fatal: on a broken structure the walks below would tell nothing useful.
    ASSERT_TRUE(tree.check_invariants());
    ASSERT_EQ(tree.size(), alive.size());
    EXPECT_EQ(texts(tree.preorder()), model_texts(m.pre(m.root)));
    EXPECT_EQ(texts(tree.postorder()), model_texts(m.post(m.root)));
    EXPECT_EQ(texts(tree.level_order()), model_texts(m.level(m.root)));
    EXPECT_EQ(tree.height(), static_cast<std::size_t>(m.height(m.root)));
    std::vector<std::string> c_pre, c_level;
    tree.for_each_preorder([&](const T &v) { c_pre.push_back(text_of(v)); });
    tree.for_each_level_order([&](const T &v) { c_level.push_back(text_of(v)); });
    EXPECT_EQ(c_pre, model_texts(m.pre(m.root)));
    EXPECT_EQ(c_level, model_texts(m.level(m.root)));
    // Looks at each live node by itself, which finds a wrong parent link or child count that the
    // walks from the root could miss.
    for (int x : alive) {
        node n = handle[x];
        EXPECT_EQ(tree.child_count(n), m.nodes[x].children.size());
        EXPECT_EQ(tree.subtree_size(n), m.pre(x).size());
        // Begin and end come from two separate children(n) calls, so iterators from different
        // range objects over one node have to work together.
        std::vector<node> kids(tree.children(n).begin(), tree.children(n).end());
        ASSERT_EQ(kids.size(), m.nodes[x].children.size());
        for (std::size_t i = 0; i < kids.size(); ++i) {
            EXPECT_EQ(kids[i], handle[m.nodes[x].children[i]]);
            EXPECT_EQ(tree.child(n, i), kids[i]);
        }
        EXPECT_EQ(texts(tree.preorder(n)), model_texts(m.pre(x)));
        EXPECT_EQ(tree.parent(n), m.nodes[x].parent < 0 ? node() : handle[m.nodes[x].parent]);
    }
}

TEST(GeneralTree, FollowsTheModel) {
    for (auto store : {children_store::vector, children_store::list}) {
        follows_the_model<int>(store, 1);
        follows_the_model<std::string>(store, 2);
        // `live` is shared by the whole process, so it is the difference around the call that
        // counts, not the value itself.
        const long before = tracked::live;
        follows_the_model<tracked>(store, 3);
        EXPECT_EQ(tracked::live, before);
    }
}

// P, Q and R hang under the root in the order they were added, and S under P. Preorder goes down
// to S before it reaches Q, while level order leaves S to the end. Height and depth count edges,
// so S lies at depth 2.
TEST(GeneralTree, WalksOfTheExample) {
    vardelo::general_tree<std::string> tree("root", children_store::list);
    auto p = tree.add_child(tree.root(), "P");
    tree.add_child(tree.root(), "Q");
    tree.add_child(tree.root(), "R");
    tree.add_child(p, "S");
    std::vector<std::string> dfs, bfs;
    tree.for_each_preorder([&](const std::string &s) { dfs.push_back(s); });
    tree.for_each_level_order([&](const std::string &s) { bfs.push_back(s); });
    EXPECT_EQ(dfs, (std::vector<std::string>{"root", "P", "S", "Q", "R"}));
    EXPECT_EQ(bfs, (std::vector<std::string>{"root", "P", "Q", "R", "S"}));
    EXPECT_EQ(tree.size(), 5u);
    EXPECT_EQ(tree.subtree_size(tree.root()), 5u);
    EXPECT_EQ(tree.height(), 2u);
    EXPECT_EQ(tree.depth(tree.child(p, 0)), 2u);
    // P has one child, so index 1 is the first one out of range.
    EXPECT_THROW((void)tree.child(p, 1), vardelo::error);
    EXPECT_THROW(tree.emplace_root("again"), vardelo::error);
    // value() gives access to the stored string itself: the new text is seen when the node is
    // reached again through its parent.
    tree.value(p) = "P2";
    EXPECT_EQ(tree.value(tree.child(tree.root(), 0)), "P2");
}

// The tree has 40 nodes, so k from 1 to 40 puts the failure at each visit, from the root to the
// last node. `seen` is raised before the tick and so includes the call that throws, which is why
// it must equal k.
TEST(GeneralTree, AThrowingVisitorAtEveryPositionLeavesTheTree) {
    for (auto store : {children_store::vector, children_store::list}) {
        vardelo::general_tree<std::string> tree(make_value<std::string>(0), store);
        std::mt19937 rng(11);
        std::vector<vardelo::general_tree<std::string>::node> nodes{tree.root()};
        for (int k = 1; k < 40; ++k)
            nodes.push_back(
                tree.add_child(nodes[rng() % nodes.size()], make_value<std::string>(k)));
        // These are handles, not texts, so equality later means the same nodes in the same order.
        const auto before = tree.preorder();
        for (int walk = 0; walk < 2; ++walk)
            for (long k = 1; k <= 40; ++k) {
                long seen = 0;
                auto visit = [&](const std::string &) {
                    ++seen;
                    countdown::tick();
                };
                countdown::arm(k);
                if (walk == 0)
                    EXPECT_THROW(tree.for_each_preorder(visit), std::runtime_error);
                else
                    EXPECT_THROW(tree.for_each_level_order(visit), std::runtime_error);
                countdown::disarm();
                EXPECT_EQ(seen, k);  // no call after the one that threw
                ASSERT_EQ(tree.preorder(), before);
                ASSERT_TRUE(tree.check_invariants());
            }
    }
}

TEST(GeneralTree, AThrowingCopyAddsNothing) {
    const long before = tracked::live;
    {
        vardelo::general_tree<tracked> tree(tracked("root"));
        const tracked v("child");
        tree.add_child(tree.root(), v);
        // `v` is a named value, so add_child has to copy it. The copy constructor ticks before it
        // raises `live`, so the copy that fails is never counted.
        countdown::arm(1);
        EXPECT_THROW(tree.add_child(tree.root(), v), std::runtime_error);
        countdown::disarm();
        EXPECT_EQ(tree.size(), 2u);
        EXPECT_EQ(tree.child_count(tree.root()), 1u);
        EXPECT_TRUE(tree.check_invariants());
    }
    // The tree and `v` were destroyed at the end of the inner block, so the count must be back at
    // its start.
    EXPECT_EQ(tracked::live, before);
}

// Builds a chain of 100000 nodes, where one recursive call per level could exhaust the stack. The
// last node added is 99999 edges below the root and, as the only leaf, comes first in postorder.
TEST(GeneralTree, DeepAndWideTreesWithoutRecursion) {
    for (auto store : {children_store::vector, children_store::list}) {
        vardelo::general_tree<std::string> tree(make_value<std::string>(0), store);
        auto x = tree.root();
        for (int k = 1; k < 100000; ++k) x = tree.add_child(x, make_value<std::string>(k));
        EXPECT_EQ(tree.height(), 99999u);
        EXPECT_EQ(tree.depth(x), 99999u);
        EXPECT_EQ(tree.postorder().front(), x);
        for (int k = 0; k < 20000; ++k) tree.add_child(tree.root(), make_value<std::string>(k));
        EXPECT_EQ(tree.child_count(tree.root()), 20001u);
        // Child 0 is still the top of the chain, as the other children were added after it.
        // Erasing it removes 99999 nodes and leaves the root and its 20000 leaves.
        tree.erase(tree.child(tree.root(), 0));
        EXPECT_EQ(tree.size(), 20001u);
        EXPECT_TRUE(tree.check_invariants());
    }  // destroyed: one long chain per store
}

TEST(GeneralTree, SuccessfulCallsWriteNoReport) {
    vt::LogCapture log;
    // Any value other than the idle one would do: a successful call that set or cleared
    // vardelo_errno would change it.
    vardelo_errno = FULL;
    {
        vardelo::general_tree<int> tree(1);
        auto a = tree.add_child(tree.root(), 2);
        tree.add_child(a, 3);
        (void)tree.height();
        (void)tree.subtree_size(a);
        (void)tree.child(a, 0);
        tree.for_each_level_order([](int) {});
        tree.erase(a);
    }
    // Checked after the inner block, so the tree's destructor is covered as well.
    EXPECT_EQ(vardelo_errno, FULL);
    vardelo_errno = NOT_EXCEPTION;
    EXPECT_EQ(log.reports(), 0) << log.text();
}

TEST(GeneralTree, MovesSelfMovesAndRelease) {
    vardelo::general_tree<std::string> a("a");
    a.add_child(a.root(), "b");
    auto b = std::move(a);
    EXPECT_TRUE(a.empty());  // NOLINT
    EXPECT_EQ(b.size(), 2u);
    // A self-move through a reference, since compilers may warn about the direct form. The tree
    // must keep both nodes.
    auto &alias = b;
    b = std::move(alias);
    EXPECT_EQ(b.size(), 2u);
    // A tree that was moved from is empty, not unusable: it can take a new root.
    a.emplace_root("c");
    swap(a, b);
    EXPECT_EQ(a.size(), 2u);
    auto whole = a.extract(a.root());
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(whole.size(), 2u);
    // After release the caller owns the raw nodes. Each key points to a string on the heap, so the
    // strings are deleted first, while the nodes can still be read, and the nodes after them.
    tree_t raw = whole.release();
    EXPECT_TRUE(whole.empty());
    EXPECT_EQ(tree_get_size(raw), 2);
    vardelo::general_tree<std::string>::node n(raw);
    delete static_cast<std::string *>(tree_get_key(tree_get_child(raw, 0)));
    delete static_cast<std::string *>(tree_get_key(raw));
    tree_delete(raw);
    (void)n;
}

TEST(GeneralTree, AllocationFailureAddsNothing) {
    VT_REQUIRE_INJECTOR();
    for (auto store : {children_store::vector, children_store::list}) {
        vardelo::general_tree<std::string> tree("root", store);
        // 64 children fill a vector's first block: the next one needs it to grow.
        for (int k = 0; k < 64; ++k) tree.add_child(tree.root(), make_value<std::string>(k));
        // Each run either adds a node and erases it again or throws and adds nothing, so the next
        // run starts once more from the root and 64 children.
        const int failures = vt::for_each_allocation_failure([&](int) {
            try {
                auto n = tree.add_child(tree.root(), "new");
                tree.erase(n);
            } catch (const std::bad_alloc &) {
                EXPECT_EQ(tree.size(), 65u);
                EXPECT_EQ(tree.child_count(tree.root()), 64u);
                EXPECT_TRUE(tree.check_invariants());
            }
        });
        EXPECT_GE(failures, 3);  // the node, its children container, the parent's growth
    }
}

}  // namespace

namespace {

TEST(GeneralTree, WriteDotLabelsEveryNodeAndStopsAtAThrowingLabel) {
    vardelo::general_tree<std::string> tree("root \"quoted\"");
    auto a = tree.add_child(tree.root(), "a");
    tree.add_child(a, std::string(300, 'x'));  // longer than the writer's first buffer
    tree.add_child(tree.root(), "b");
    std::ostringstream dot;
    tree.write_dot(dot);
    const std::string text = dot.str();
    // In the written text each inner quote has a backslash before it; the doubled backslashes
    // belong to the C++ literal.
    EXPECT_NE(text.find("root \\\"quoted\\\""), std::string::npos) << text;
    EXPECT_NE(text.find(std::string(300, 'x')), std::string::npos);
    std::size_t arrows = 0;
    for (std::size_t at = text.find("->"); at != std::string::npos; at = text.find("->", at + 2))
        ++arrows;
    EXPECT_EQ(arrows, 3u);
    vardelo::general_tree<int> numbers(7);
    numbers.add_child(numbers.root(), 8);
    std::ostringstream numbered;
    numbers.write_dot(numbered);
    EXPECT_NE(numbered.str().find("\"8\""), std::string::npos) << numbered.str();
    std::ostringstream nothing;
    vardelo::general_tree<int>().write_dot(nothing);
    EXPECT_EQ(nothing.str(), "digraph tree {\n  graph [ordering=out];\n}\n");
    // The tree has four nodes, so each label in turn is the one that throws. With k at 4 three
    // labels are already made and the stream must still be empty, so no text may reach it before
    // the last label is ready.
    for (long k = 1; k <= 4; ++k) {
        std::ostringstream out;
        long calls = 0;
        countdown::arm(k);
        EXPECT_THROW(tree.write_dot(out,
                                    [&](const std::string &s) {
                                        ++calls;
                                        countdown::tick();
                                        return s;
                                    }),
                     std::runtime_error);
        countdown::disarm();
        EXPECT_EQ(calls, k);
        EXPECT_TRUE(out.str().empty());
        EXPECT_TRUE(tree.check_invariants());
    }
}

}  // namespace
