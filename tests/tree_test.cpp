// The general tree and its walks, for both kinds of children container: structure, traces,
// refusals, deep chains and allocation failures.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <vardelo/linked_list.h>
#include <vardelo/tree.h>
#include <vardelo/tree_algorithms.h>
#include <vardelo/vector.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

// Builds an expected trace line from up to three pointers, which is all the traces compared here
// contain. Arguments the format does not use are ignored, and text past 255 characters would be
// cut. A null goes through %p as well, so its platform-dependent spelling need not be written into
// a test.
std::string format(const char *fmt, const void *a, const void *b = nullptr,
                   const void *c = nullptr) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fmt, a, b, c);
    return buffer;
}

// The parameter is the type handed to tree_new. Zero gives a node a vector of children, any other
// tested value a linked list, and each test below must hold for both.
class TreeKinds : public ::testing::TestWithParam<int32_t> {};

// Yields the instance names vector, list1 and list7. The value 7 checks that a list type other
// than 1 is accepted and reported back unchanged.
INSTANTIATE_TEST_SUITE_P(Containers, TreeKinds, ::testing::Values(0, 1, 7), [](const auto &info) {
    return info.param == 0 ? std::string("vector") : "list" + std::to_string(info.param);
});

TEST_P(TreeKinds, WalksSizeAndHeightOfTheExample) {
    const int32_t kind = GetParam();
    // The shape is 1 with children 2, 3 and 4, and 5 below 2. Node 5 is what tells the two walks
    // apart: depth first meets it before 3, breadth first after 4.
    tree_t root = tree_new(K(1), kind);
    tree_t p = tree_new(K(2), kind), q = tree_new(K(3), kind), r = tree_new(K(4), kind);
    tree_t s = tree_new(K(5), kind);
    tree_add_child(root, p);
    tree_add_child(root, q);
    tree_add_child(root, r);
    tree_add_child(p, s);
    std::vector<void *> keys;
    tree_dfs_iterate(root, vt::record_key, &keys);
    EXPECT_EQ(vt::values(keys), (std::vector<intptr_t>{1, 2, 5, 3, 4}));
    keys.clear();
    tree_bfs_iterate(root, vt::record_key, &keys);
    EXPECT_EQ(vt::values(keys), (std::vector<intptr_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(tree_get_size(root), 5);
    // Height counts edges, not nodes: 1 to 2 to 5 makes 2, and a lone leaf has 0.
    EXPECT_EQ(tree_get_height(root), 2);
    EXPECT_EQ(tree_get_size(s), 1);
    EXPECT_EQ(tree_get_height(s), 0);
    EXPECT_EQ(tree_get_root(s), root);
    EXPECT_EQ(tree_get_parent(s), p);
    EXPECT_EQ(tree_get_child(root, 2), r);
    EXPECT_EQ(tree_get_children_number(root), 3);
    EXPECT_EQ(tree_is_leaf(q), 1);
    EXPECT_EQ(tree_is_leaf(p), 0);
    EXPECT_EQ(tree_get_type(root), kind);
    // Deleting the root releases its descendants too, so p, q, r and s are not deleted separately.
    tree_delete(root);
}

// tree_set_parent looks for the child in the parent's container first and appends only if it is
// missing, while tree_add_child appends without looking. The same pair therefore gives one entry
// after two calls of the former and a second entry after one call of the latter.
TEST_P(TreeKinds, SetParentAppendsOnceAddChildEveryTime) {
    const int32_t kind = GetParam();
    tree_t parent = tree_new(nullptr, kind);
    tree_t child = tree_new(K(1), kind);
    {
        // One capture spans both calls, so the text holds the "added" message of the first and the
        // "already exists" message of the second. The odd spacing and repeated prefixes are part
        // of the expected output and must match exactly.
        vt::LogCapture log;
        tree_set_parent(parent, child);
        tree_set_parent(parent, child);
        const std::string text = log.text();
        EXPECT_NE(text.find("[logger] [tree set parent] [logger] added child to[logger]  parent "
                            "children list/vector\n[logger] [tree set parent] successfully "
                            "finished"),
                  std::string::npos);
        EXPECT_NE(text.find("[logger] [tree set parent] [logger] child already exists into "
                            "the[logger]  parent children list/vector\n"),
                  std::string::npos);
    }
    EXPECT_EQ(tree_get_children_number(parent), 1);
    EXPECT_EQ(tree_get_parent(child), parent);
    tree_add_child(parent, child);
    EXPECT_EQ(tree_get_children_number(parent), 2);
    // Both entries name the same node: take one out before releasing the tree.
    EXPECT_EQ(tree_remove_child(parent, 1), child);
    tree_delete(parent);
}

TEST_P(TreeKinds, RemovalOfChildrenAndFromTheParent) {
    const int32_t kind = GetParam();
    tree_t root = tree_new(nullptr, kind);
    std::vector<tree_t> children;
    // The children get keys 10 to 13, so a key in the later walk tells which index survived.
    for (int i = 0; i < 4; ++i) {
        children.push_back(tree_new(K(i + 10), kind));
        tree_add_child(root, children.back());
    }
    {
        vt::LogCapture log;
        // With four children the valid indexes are 0 to 3, so 4 and -1 probe both edges. The inner
        // check covers the null result, the outer one the error code left behind by the same call.
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(tree_remove_child(root, 4), nullptr); }),
                  INVALID_INPUT);
        EXPECT_EQ(vt::errno_after([&] { EXPECT_EQ(tree_remove_child(root, -1), nullptr); }),
                  INVALID_INPUT);
        // One report per refused call, both under the tree's own module name: the index is turned
        // down before a container could report it under another name.
        EXPECT_EQ(log.report_modules(), (std::vector<std::string>{"src/tree", "src/tree"}));
    }
    EXPECT_EQ(tree_get_children_number(root), 4);
    EXPECT_EQ(tree_remove_child(root, 1), children[1]);
    EXPECT_EQ(tree_get_parent(children[1]), nullptr);
    // Removes the node by way of its parent link, so the caller needs no index. After the previous
    // removal this child has moved from index 2 to 1.
    tree_remove_from_parent(children[2]);
    EXPECT_EQ(tree_get_parent(children[2]), nullptr);
    std::vector<void *> keys;
    tree_bfs_iterate(root, vt::record_key, &keys);
    // The root was made with a null key, which reads back as 0. Children 10 and 13 keep their
    // relative order after the two removals.
    EXPECT_EQ(vt::values(keys), (std::vector<intptr_t>{0, 10, 13}));
    tree_remove_from_parent(root);  // a root stays as it is
    EXPECT_EQ(tree_get_children_number(root), 2);
    // Removed nodes no longer hang from the root, so deleting the root would not reach them and
    // the caller has to release them.
    tree_delete(children[1]);
    tree_delete(children[2]);
    tree_delete(root);
}

TEST_P(TreeKinds, EmptinessAndKeys) {
    const int32_t kind = GetParam();
    tree_t node = tree_new(nullptr, kind);
    // A node counts as empty only with no key, no parent and no children. The steps below set one
    // of these at a time.
    EXPECT_EQ(tree_is_empty(node), 1);
    tree_set_key(node, K(3));
    EXPECT_EQ(tree_is_empty(node), 0);
    EXPECT_EQ(V(tree_get_key(node)), 3);
    // Clears the key again so that the child alone decides the next answer.
    tree_set_key(node, nullptr);
    tree_t child = tree_new(nullptr, kind);
    tree_add_child(node, child);
    EXPECT_EQ(tree_is_empty(node), 0);
    EXPECT_EQ(tree_is_empty(child), 0);  // it has a parent
    tree_delete(node);
}

TEST_P(TreeKinds, SetTypeKeepsTheKindOfTheContainer) {
    const int32_t kind = GetParam();
    tree_t node = tree_new(nullptr, kind);
    vt::LogCapture log;
    // The type also says which container the node holds, so a change between 0 and non-zero is
    // refused and the old type stays.
    EXPECT_EQ(vt::errno_after([&] { tree_set_type(node, kind == 0 ? 1 : 0); }), INVALID_INPUT);
    EXPECT_EQ(tree_get_type(node), kind);
    // From one list type to another only the stored number changes, for example 7 to 42, and the
    // container stays valid.
    if (kind != 0) {
        tree_set_type(node, 42);
        EXPECT_EQ(tree_get_type(node), 42);
    }
    // A child's type is independent of its parent's, so a vector node may sit in a list. The new
    // node is reachable only through its parent and is released with it.
    tree_add_child(node, tree_new(K(1), 0));
    EXPECT_EQ(tree_get_size(node), 2);
    tree_delete(node);
}

TEST_P(TreeKinds, RandomTreesAgainstAParentArrayModel) {
    const int32_t kind = GetParam();
    // A fixed seed for each kind makes a failing round repeatable.
    std::mt19937 rng(77 + kind);
    for (int round = 0; round < 20; ++round) {
        const int n = 1 + static_cast<int>(rng() % 60);
        std::vector<tree_t> nodes;
        std::vector<int> parent(n, -1), depth(n, 0);
        std::vector<std::vector<int>> kids(n);
        for (int i = 0; i < n; ++i) {
            // For the list kinds about half of the nodes become vector nodes, so the walks cross
            // from one container to the other inside one tree.
            nodes.push_back(tree_new(K(i + 1), (rng() % 2) ? kind : 0));
            if (i > 0) {
                // The parent is picked among the nodes already made, so the result is always a
                // single tree rooted at 0 with no cycle. The check for i > 0 also keeps the modulo
                // away from zero.
                parent[i] = static_cast<int>(rng() % i);
                depth[i] = depth[parent[i]] + 1;
                kids[parent[i]].push_back(i);
                tree_add_child(nodes[parent[i]], nodes[i]);
            }
        }
        std::vector<intptr_t> pre, level;
        std::vector<int> stack{0};
        // Reference order for depth first. Children are pushed in reverse so that the first is
        // popped first: with children 1 and 2 of node 0, 2 is pushed, then 1, and 1 comes out
        // next.
        while (!stack.empty()) {
            const int v = stack.back();
            stack.pop_back();
            pre.push_back(v + 1);
            for (auto it = kids[v].rbegin(); it != kids[v].rend(); ++it) stack.push_back(*it);
        }
        std::vector<int> queue{0};
        // Reference order for breadth first. The vector grows while it is read, so the loop goes
        // by index and asks for the size again each time; iterators would be invalidated by
        // push_back.
        for (size_t i = 0; i < queue.size(); ++i) {
            level.push_back(queue[i] + 1);
            for (int c : kids[queue[i]]) queue.push_back(c);
        }
        std::vector<void *> keys;
        tree_dfs_iterate(nodes[0], vt::record_key, &keys);
        EXPECT_EQ(vt::values(keys), pre);
        keys.clear();
        tree_bfs_iterate(nodes[0], vt::record_key, &keys);
        EXPECT_EQ(vt::values(keys), level);
        EXPECT_EQ(tree_get_size(nodes[0]), n);
        EXPECT_EQ(tree_get_height(nodes[0]), *std::max_element(depth.begin(), depth.end()));
        tree_delete(nodes[0]);
    }
}

// A null slot that a caller put into a node's children container is reported once per walk
// with NULL_POINTER and skipped; the rest of the tree is walked, measured and released.
TEST_P(TreeKinds, ANullChildInTheContainerIsReportedAndSkipped) {
    tree_t root = tree_new(K(1), GetParam());
    tree_t child = tree_new(K(2), GetParam());
    tree_add_child(root, child);
    tree_add_child(child, tree_new(K(3), GetParam()));
    // The null goes straight into the container because tree_add_child refuses a null child. The
    // cast has to match the container that the type selected.
    if (GetParam() == 0)
        vector_push_back(static_cast<vector_t>(tree_get_children(root)), nullptr);
    else
        linked_list_push_back(static_cast<linked_list_t>(tree_get_children(root)), nullptr);
    vt::LogCapture log;
    std::vector<void *> keys;
    EXPECT_EQ(vt::errno_after([&] { tree_dfs_iterate(root, vt::record_key, &keys); }), NULL_POINTER);
    EXPECT_EQ(vt::values(keys), (std::vector<intptr_t>{1, 2, 3}));
    EXPECT_EQ(log.reports(), 1);
    log.clear();
    // Size and height each make a walk of their own, hence two reports. The null slot adds nothing
    // to the size of 3 or the height of 2.
    EXPECT_EQ(tree_get_size(root), 3);
    EXPECT_EQ(tree_get_height(root), 2);
    EXPECT_EQ(log.reports(), 2);
    log.clear();
    EXPECT_EQ(vt::errno_after([&] { tree_delete(root); }), NULL_POINTER);
    EXPECT_EQ(log.reports(), 1);
}

TEST(TreeTraces, LinesOfCreationAndOfAQuery) {
    vt::LogCapture log;
    tree_t node = tree_new(K(5), 0);
    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "[logger] [tree new] key=\"0x5\" var_children_size=\"0\"");
    EXPECT_EQ(lines[1], format("[logger] [tree new] tree=\"%p\"", node));
    // The field is read directly, since tree_get_children would write a trace of its own.
    EXPECT_EQ(lines[2], format("[logger] [tree new] vector tree->children=\"%p\"", node->children));
    log.clear();
    tree_t list_node = tree_new(nullptr, 1);
    EXPECT_EQ(log.lines()[2],
              format("[logger] [tree new] linked list tree->children=\"%p\"", list_node->children));
    log.clear();
    tree_get_key(node);
    tree_get_parent(node);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  format("[logger] [tree get key] node=\"%p\" key=\"%p\"", node, K(5)),
                  format("[logger] [tree get parent] node=\"%p\" parent=\"%p\"", node, nullptr)}));
    log.clear();
    // Without a node only the report is written.
    EXPECT_EQ(vt::errno_after([] { tree_get_key(nullptr); }), NULL_POINTER);
    EXPECT_EQ(log.traces().size(), 0u);
    EXPECT_EQ(log.reports(), 1);
    tree_delete(node);
    tree_delete(list_node);
}

TEST(TreeTraces, DepthFirstReadsEveryNodeThroughTheAccessors) {
    tree_t root = tree_new(K(1), 1);
    tree_t child = tree_new(K(2), 0);
    tree_add_child(root, child);
    vt::LogCapture log;
    // Kept in a variable because its address is part of the expected trace and must be the one
    // passed to the walk.
    auto handler = vt::record_key;
    std::vector<void *> keys;
    tree_dfs_iterate(root, handler, &keys);
    const void *h = reinterpret_cast<void *>(handler);
    std::vector<std::string> expected;
    // Each node gives four lines in this order: arrival, key, children, type. Root's four come
    // before the child's, so the key is handled before the walk goes down.
    for (tree_t n : {root, child}) {
        expected.push_back(
            format("[logger] [tree dfs travel] tree=\"%p\" key_handler=\"%p\" context=\"%p\"", n, h,
                   &keys));
        expected.push_back(format("[logger] [tree get key] node=\"%p\" key=\"%p\"", n, n->key));
        expected.push_back(
            format("[logger] [tree get children] internal_representation=\"%p\"", n));
        expected.push_back(format("[logger] [tree get type] tree=\"%p\"", n));
    }
    EXPECT_EQ(log.lines(), expected);
    log.clear();
    // Only the start of this text is compared, because the pusher prints the address of a queue
    // inside the walk that the test cannot know.
    tree_bfs_iterate(root, handler, &keys);
    // The pusher's text names the child and the walk's queue, without a line end.
    const std::string expected_start =
        format("[logger] [tree bfs travel] tree=\"%p\" key_handler=\"%p\" context=\"%p\"\n", root,
               h, &keys) +
        format("[logger] [tree bfs travel] _queue_pusher key=\"%p\" context=\"", child);
    const std::string text = log.text();
    EXPECT_EQ(text.substr(0, expected_start.size()), expected_start);
    EXPECT_EQ(text.back(), '"');
    tree_delete(root);
}

TEST(TreeTraces, DeleteTracesEachNodeOnArrivalAndOnRelease) {
    tree_t root = tree_new(nullptr, 0);
    tree_t a = tree_new(nullptr, 1), b = tree_new(nullptr, 0), c = tree_new(nullptr, 1);
    tree_add_child(root, a);
    tree_add_child(root, b);
    tree_add_child(a, c);
    vt::LogCapture log;
    tree_delete(root);
    std::vector<std::string> expected;
    // The two helpers only print addresses. By the time they run the nodes have been released, so
    // no field of a node may be read here.
    auto arrive = [&](tree_t n) {
        expected.push_back(format("[logger] [tree delete] tree=\"%p\"", n));
    };
    auto release = [&](tree_t n) {
        expected.push_back(format("[logger] [tree delete node] node=\"%p\"", n));
    };
    // A node is announced before its children and released after them. Hence c goes before a, b is
    // not visited until a's whole subtree is gone, and the root is last.
    arrive(root);
    arrive(a);
    arrive(c);
    release(c);
    release(a);
    arrive(b);
    release(b);
    release(root);
    EXPECT_EQ(log.lines(), expected);
}

TEST(TreeChecks, RefusalsAndTheirCodes) {
    tree_t node = tree_new(nullptr, 0);
    struct Case {
        const char *name;
        std::function<void()> call;
        int code;
        const char *module;
    };
    const char *t = "src/tree";
    const char *a = "src/tree_algorithms";
    // Calls that return a pointer answer a refusal with null, and those that return a number with
    // -1. The shared node has no children, so even index 0 is out of range for it.
    const std::vector<Case> cases = {
        {"delete", [] { tree_delete(nullptr); }, NULL_POINTER, t},
        {"delete node", [] { tree_delete_node(nullptr); }, NULL_POINTER, t},
        {"add child node", [&] { tree_add_child(nullptr, node); }, NULL_POINTER, t},
        {"add child child", [&] { tree_add_child(node, nullptr); }, NULL_POINTER, t},
        {"set parent parent", [&] { tree_set_parent(nullptr, node); }, NULL_POINTER, t},
        {"set parent child", [&] { tree_set_parent(node, nullptr); }, NULL_POINTER, t},
        {"remove child node", [] { EXPECT_EQ(tree_remove_child(nullptr, 0), nullptr); },
         NULL_POINTER, t},
        {"remove child index", [&] { EXPECT_EQ(tree_remove_child(node, 0), nullptr); },
         INVALID_INPUT, t},
        {"get child node", [] { EXPECT_EQ(tree_get_child(nullptr, 0), nullptr); }, NULL_POINTER, t},
        {"get child -1", [&] { EXPECT_EQ(tree_get_child(node, -1), nullptr); }, INVALID_INPUT, t},
        {"get child 0", [&] { EXPECT_EQ(tree_get_child(node, 0), nullptr); }, INVALID_INPUT, t},
        {"remove from parent", [] { tree_remove_from_parent(nullptr); }, NULL_POINTER, t},
        {"root", [] { EXPECT_EQ(tree_get_root(nullptr), nullptr); }, NULL_POINTER, t},
        {"children", [] { EXPECT_EQ(tree_get_children(nullptr), nullptr); }, NULL_POINTER, t},
        {"parent", [] { EXPECT_EQ(tree_get_parent(nullptr), nullptr); }, NULL_POINTER, t},
        {"key", [] { EXPECT_EQ(tree_get_key(nullptr), nullptr); }, NULL_POINTER, t},
        {"set key", [] { tree_set_key(nullptr, K(1)); }, NULL_POINTER, t},
        {"set type", [] { tree_set_type(nullptr, 0); }, NULL_POINTER, t},
        {"type", [] { EXPECT_EQ(tree_get_type(nullptr), -1); }, NULL_POINTER, t},
        {"leaf", [] { EXPECT_EQ(tree_is_leaf(nullptr), -1); }, NULL_POINTER, t},
        {"empty", [] { EXPECT_EQ(tree_is_empty(nullptr), -1); }, NULL_POINTER, t},
        {"children number", [] { EXPECT_EQ(tree_get_children_number(nullptr), -1); }, NULL_POINTER,
         t},
        {"size", [] { EXPECT_EQ(tree_get_size(nullptr), -1); }, NULL_POINTER, t},
        {"height", [] { EXPECT_EQ(tree_get_height(nullptr), -1); }, NULL_POINTER, t},
        {"dfs tree", [] { tree_dfs_iterate(nullptr, vt::record_key, nullptr); }, NULL_POINTER, a},
        {"dfs handler", [&] { tree_dfs_iterate(node, nullptr, nullptr); }, NULL_POINTER, a},
        {"bfs tree", [] { tree_bfs_iterate(nullptr, vt::record_key, nullptr); }, NULL_POINTER, a},
        {"bfs handler", [&] { tree_bfs_iterate(node, nullptr, nullptr); }, NULL_POINTER, a},
    };
    // A fresh capture for each case proves that the call wrote exactly one report, from the
    // expected module. The name identifies the failing row.
    for (const Case &c : cases) {
        vt::LogCapture log;
        EXPECT_EQ(vt::errno_after(c.call), c.code) << c.name;
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{c.module}) << c.name;
    }
    tree_delete(node);
}

TEST(TreeDepth, ChainOfAHundredThousandNodes) {
    for (int32_t kind : {0, 1}) {
        // A walk that called itself once per level would need 100000 nested calls here, so
        // counting, measuring, both walks and deletion have to cope without such recursion.
        const int n = 100000;
        tree_t root = tree_new(K(1), kind);
        tree_t tail = root;
        for (int i = 2; i <= n; ++i) {
            tree_t next = tree_new(K(i), kind);
            tree_add_child(tail, next);
            tail = next;
        }
        EXPECT_EQ(tree_get_size(root), n);
        EXPECT_EQ(tree_get_height(root), n - 1);
        EXPECT_EQ(tree_get_root(tail), root);
        long sum = 0;
        // A lambda without captures converts to the plain function pointer the walks take, so the
        // running sum travels through the context argument.
        auto add = [](void *key, void *context) { *static_cast<long *>(context) += V(key); };
        tree_dfs_iterate(root, add, &sum);
        tree_bfs_iterate(root, add, &sum);
        // One walk adds 1 to 100000, which is 5000050000, and two walks make 10000100000. That
        // exceeds 32 bits, so the product is computed in long from its first factor.
        EXPECT_EQ(sum, 2L * n * (n + 1) / 2);
        tree_delete(root);
    }
}

TEST(TreeMemory, FailedCreationAndGrowthChangeNothing) {
    VT_REQUIRE_INJECTOR();
    const long before = vt::library_live_blocks();
    for (int32_t kind : {0, 1}) {
        vt::for_each_allocation_failure([&](int) {
            vt::LogCapture log;
            tree_t node = tree_new(K(1), kind);
            // A run in which no allocation failed has produced a real node, which must be deleted
            // here to bring the block count back to its start.
            if (!vt::injected_failure_happened()) {
                tree_delete(node);
                return;
            }
            EXPECT_EQ(node, nullptr);
            // A creation that fails part of the way must give back what it had already allocated.
            EXPECT_EQ(vt::library_live_blocks(), before);
        });
    }
    // A vector that cannot grow past 64 children and a list that cannot make a node: the child
    // stays detached.
    for (int32_t kind : {0, 1}) {
        tree_t root = tree_new(nullptr, kind);
        for (int i = 0; i < 64; ++i) tree_add_child(root, tree_new(K(i), kind));
        tree_t extra = tree_new(K(99), kind);
        vt::fail_nth_allocation(1);
        tree_add_child(root, extra);
        // Proves that the append really asked for memory. Without this check the test could pass
        // on a vector that still had room.
        EXPECT_TRUE(vt::injected_failure_happened());
        // The first failure has been used up, so it is armed again for the other way of attaching
        // a child.
        vt::fail_nth_allocation(1);
        tree_set_parent(root, extra);
        vt::fail_nth_allocation(0);
        // The parent link must stay null when the append fails; otherwise the child would name a
        // parent whose container does not hold it. Being detached, it is deleted on its own below.
        EXPECT_EQ(tree_get_parent(extra), nullptr);
        EXPECT_EQ(tree_get_children_number(root), 64);
        tree_delete(extra);
        tree_delete(root);
    }
    EXPECT_EQ(vt::library_live_blocks(), before);
}

TEST(TreeMemory, DeepWalksSurviveAPathThatCannotGrow) {
    VT_REQUIRE_INJECTOR();
    tree_t root = tree_new(K(1), 1);
    tree_t tail = root;
    for (int i = 0; i < 300; ++i) {
        tree_t next = tree_new(K(2), 1);
        tree_add_child(tail, next);
        tail = next;
    }
    // Taken after the tree is built, so it includes the tree's own blocks and any difference is
    // working memory that a walk kept.
    const long before = vt::library_live_blocks();
    vt::for_each_allocation_failure([&](int) {
        // Reset for each run so that a code left by an earlier failure cannot satisfy the check.
        vardelo_errno = NOT_EXCEPTION;
        const int32_t size = tree_get_size(root);
        if (vt::injected_failure_happened()) {
            // A walk cut short answers -1 and not the number of nodes counted so far. An
            // undisturbed run counts the root and 300 descendants.
            EXPECT_EQ(size, -1);
            EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
        } else {
            EXPECT_EQ(size, 301);
        }
        EXPECT_EQ(vt::library_live_blocks(), before);
    });
    std::vector<void *> keys;
    // The collected keys are not compared, since a failed run may stop early. What must hold is
    // that neither walk leaves blocks behind, whichever allocation fails.
    vt::for_each_allocation_failure([&](int) {
        keys.clear();
        tree_bfs_iterate(root, vt::record_key, &keys);
        tree_dfs_iterate(root, vt::record_key, &keys);
        EXPECT_EQ(vt::library_live_blocks(), before);
    });
    tree_delete(root);
}

}  // namespace
