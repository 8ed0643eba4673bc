// Drives one of the seven binary tree kinds, chosen by the input. The six search trees (binary
// search tree, AVL, red-black, splay, treap, scapegoat) get insertions, removals and searches
// of small integer keys against a std::set; after every step the in-order walks give the
// model's keys, the size agrees, every child names its parent, and the kind's own invariant
// holds (AVL heights and balance, red-black colours, treap priorities). The plain binary tree
// is grown node by node on chosen sides and rotated (single and double rotations) against a
// model of parent and child links, with its walks and measures.
#include <deque>
#include <set>
#include <algorithm>
#include <utility>
#include <vector>

#include <vardelo/avl_tree.h>
#include <vardelo/binary_search_tree.h>
#include <vardelo/binary_tree.h>
#include <vardelo/red_black_tree.h>
#include <vardelo/scapegoat_tree.h>
#include <vardelo/splay_tree.h>
#include <vardelo/treap_tree.h>

#include "fuzz_support.h"

using namespace fz;

namespace {

// An input byte picks either one search tree kind or the plain binary tree, and the rest of the
// input becomes operations on it. For a search tree, each operation goes through Tree, which hides
// the differing signatures, roots and return values of the kinds, and expect then compares the
// result with a std::set. The flags passed to insert and remove are taken from the set before it
// changes, so the set is updated after the tree. For the plain tree, Shape repeats the links as
// integer indices, and run_plain compares links, walks and measures after each step. The order of
// the enumerators is also the row order of the table in walk.
enum Kind { BST, AVL, RED_BLACK, SPLAY, TREAP, SCAPEGOAT, KINDS };

// The caller's key of an engine node: wrapped kinds keep a record whose first field is it.
intptr_t key_of(Kind kind, _bt_node_t *node) {
    if (kind == AVL || kind == RED_BLACK || kind == TREAP)
        return V(*static_cast<void **>(node->key));
    return V(node->key);
}

// Checks the links and order of the subtree without recursion; returns the node count.
size_t check_structure(Kind kind, _bt_node_t *root) {
    // An empty tree counts as 0 nodes, which is what expect needs when the model is empty.
    if (root == nullptr) return 0;
    FZ_CHECK(root->parent == nullptr);
    std::vector<_bt_node_t *> stack{root};
    size_t count = 0;
    while (!stack.empty()) {
        _bt_node_t *n = stack.back();
        stack.pop_back();
        ++count;
        // Search keys lie between 1 and 64, so a sound tree stays far below this bound. Without
        // it, a link back to an earlier node would keep the stack from ever emptying.
        FZ_CHECK(count < 100000);  // a cycle
        for (_bt_node_t *child : {n->left, n->right}) {
            if (child == nullptr) continue;
            FZ_CHECK(child->parent == n);
            stack.push_back(child);
        }
        // This compares a node with its direct children only. A key deeper down that breaks the
        // order against a higher ancestor shows up in the in-order walk that expect compares with
        // the model.
        if (n->left) FZ_CHECK(key_of(kind, n->left) < key_of(kind, n));
        if (n->right) FZ_CHECK(key_of(kind, n->right) > key_of(kind, n));
    }
    return count;
}

// Height of every subtree, computed bottom-up with an explicit post-order.
template <class Visit>
void post_order(_bt_node_t *root, Visit visit) {
    if (root == nullptr) return;
    // The flag tells whether a node's children have already been pushed. A node is popped once
    // with false, goes back with true beneath its children, and is visited on the second pop. The
    // right child is pushed before the left, so a root with leaves a and b is visited as a, b,
    // root.
    std::vector<std::pair<_bt_node_t *, bool>> stack{{root, false}};
    while (!stack.empty()) {
        auto [n, expanded] = stack.back();
        stack.pop_back();
        if (expanded) {
            visit(n);
            continue;
        }
        stack.push_back({n, true});
        if (n->right) stack.push_back({n->right, false});
        if (n->left) stack.push_back({n->left, false});
    }
}

void check_avl(_bt_node_t *root) {
    // Children are visited before their parent, so by the time a node is checked the heights
    // stored in its children are already proven. A missing child counts 0 and a leaf 1; children
    // of heights 2 and 1 differ by 1, which is allowed, and require a stored height of 3.
    post_order(root, [](_bt_node_t *n) {
        auto height = [](_bt_node_t *c) {
            return c ? static_cast<avl_tree_node_t>(c->key)->height : 0;
        };
        const int32_t l = height(n->left), r = height(n->right);
        FZ_CHECK(l - r <= 1 && r - l <= 1);
        FZ_CHECK(static_cast<avl_tree_node_t>(n->key)->height == 1 + (l > r ? l : r));
    });
}

void check_red_black(_bt_node_t *root) {
    std::vector<std::pair<_bt_node_t *, int>> black_heights;
    // A missing child counts as black, so callers may pass null.
    auto red = [](_bt_node_t *n) {
        return n && static_cast<red_black_tree_node_t>(n->key)->color == 1;
    };
    // black height of each subtree, keyed by node, built post-order
    std::vector<std::pair<_bt_node_t *, int>> memo;
    // Looks up a finished subtree's black height. A missing child counts 1, so a black leaf gets 2
    // and a red leaf 1. The linear scan is affordable because a tree holds at most 64 keys.
    auto bh = [&memo](_bt_node_t *n) {
        if (n == nullptr) return 1;
        for (auto &e : memo)
            if (e.first == n) return e.second;
        // Reached only if a child has no entry yet, which the post-order visit rules out: both
        // children are stored before their parent asks for them.
        FZ_CHECK(false);
        return 0;
    };
    post_order(root, [&](_bt_node_t *n) {
        // A red node below the root must not have a red child. The root is left out of this test,
        // whatever its colour.
        if (n != root && red(n)) FZ_CHECK(!red(n->left) && !red(n->right));
        const int l = bh(n->left), r = bh(n->right);
        // Both sides must agree before the node's own value is stored, so either one can serve as
        // the base. Two black leaves give 2 and 2, and a black parent is then stored as 3.
        FZ_CHECK(l == r);
        memo.push_back({n, l + (red(n) ? 0 : 1)});
    });
}

void check_treap(_bt_node_t *root) {
    // Priorities form a min-heap: a child's priority is equal to its parent's or greater. Equal
    // priorities pass, since random draws from a limited range can coincide.
    post_order(root, [](_bt_node_t *n) {
        const uint32_t p = static_cast<treap_node_t>(n->key)->priority;
        FZ_CHECK(p >= 1 && p <= 10000);
        for (_bt_node_t *c : {n->left, n->right})
            if (c) FZ_CHECK(static_cast<treap_node_t>(c->key)->priority >= p);
    });
}

// Stays an aggregate so that it can be built from the kind alone, leaving both pointers null.
// There is no destructor: destroy must be called once at the end.
struct Tree {
    Kind kind;
    _bt_node_t *root = nullptr;  // every kind but the scapegoat tree
    scapegoat_tree_t scapegoat = nullptr;

    _bt_node_t *top() const {
        // The scapegoat tree keeps its root inside its own object, so it is asked for afresh on
        // each call. For the other kinds, the root member must be kept current by insert and
        // remove.
        return kind == SCAPEGOAT ? scapegoat_tree_get_root(scapegoat) : root;
    }

    // Starts a tree with its first key (the kinds that need one).
    void start(intptr_t key) {
        switch (kind) {
            case BST:
                root = binary_search_tree_new(K(key));
                break;
            case AVL:
                root = avl_tree_new(K(key));
                break;
            case RED_BLACK:
                root = red_black_tree_new(K(key));
                break;
            case SPLAY:
                root = splay_tree_new(K(key));
                break;
            case TREAP:
                root = treap_tree_new(K(key));
                break;
            default:
                break;
        }
        // A scapegoat tree would fail here, as it has no case above. It never arrives, because
        // insert sends just the other kinds to start.
        FZ_CHECK(root != nullptr);
    }

    void insert(intptr_t key, bool present, bool was_empty) {
        // Five kinds have no object for an empty tree, so the first key, and the first one after
        // the tree has been emptied, creates the root instead of being inserted.
        if (kind != SCAPEGOAT && was_empty) {
            start(key);
            return;
        }
        _bt_node_t *node = nullptr;
        switch (kind) {
            case BST:
                node = binary_search_tree_insert(root, K(key), compare_ints, nullptr);
                break;
            case AVL:
                // The address of root is passed because rebalancing can put another node on top.
                // The plain search tree above takes the root by value, since a new key there
                // becomes a leaf.
                node = avl_tree_insert(&root, K(key), compare_ints, nullptr, 1);
                break;
            case RED_BLACK:
                node = red_black_tree_insert(&root, K(key), compare_ints, nullptr, 1);
                break;
            case SPLAY:
                root = splay_tree_insert(root, K(key), compare_ints, nullptr);
                // The splay insertion returns the new root, not the inserted node, so null cannot
                // signal a duplicate. New or already present, the key has to be at the root
                // afterwards, and the common check below is skipped.
                FZ_CHECK(root != nullptr && V(root->key) == key);
                return;
            case TREAP:
                node = treap_tree_insert(&root, K(key), compare_ints, nullptr, 1);
                break;
            case SCAPEGOAT:
                node = scapegoat_tree_insert(scapegoat, K(key), compare_ints, nullptr);
                break;
            default:
                break;
        }
        // Inserting a key that is already there must give null; a new key must give its node.
        FZ_CHECK((node != nullptr) == !present);
        if (node) FZ_CHECK(key_of(kind, node) == key);
    }

    void remove(intptr_t key, bool present, bool last) {
        switch (kind) {
            case BST: {
                if (!present) {
                    binary_search_tree_t freed = nullptr;
                    binary_search_tree_remove(&root, K(key), compare_ints, nullptr, &freed);
                    FZ_CHECK(freed == nullptr);
                    return;
                }
                binary_search_tree_t freed = nullptr;
                // Removal unlinks a node and hands it back through freed, leaving its deletion to
                // the caller. For an absent key, freed has to stay null.
                binary_search_tree_remove(&root, K(key), compare_ints, nullptr, &freed);
                FZ_CHECK(freed != nullptr && V(freed->key) == key);
                // Must come before the deletion: otherwise root would keep pointing at freed
                // memory, and the next walk would follow it.
                if (freed == root) root = nullptr;  // the only node
                binary_search_tree_delete_node(freed);
                return;
            }
            case AVL:
                FZ_CHECK(avl_tree_remove(&root, K(key), compare_ints, nullptr, 1) ==
                         (present ? 0 : -1));
                break;
            case RED_BLACK: {
                const int8_t r = red_black_tree_remove(&root, K(key), compare_ints, nullptr, 1);
                // The result is 1 only if the key was removed and others remain. An absent key and
                // the removal of the last key both give 0, and the check on root below tells the
                // latter apart.
                FZ_CHECK(r == (present && !last ? 1 : 0));
                break;
            }
            case SPLAY:
                root = splay_tree_remove(root, K(key), compare_ints, nullptr);
                break;
            case TREAP:
                treap_tree_remove(&root, K(key), compare_ints, nullptr, 1);
                break;
            case SCAPEGOAT:
                scapegoat_tree_remove(scapegoat, K(key), compare_ints, nullptr);
                break;
            default:
                break;
        }
        // A null root is what lets walk return no keys and the next insertion start a new tree.
        // The scapegoat object outlives its last key, so it is exempt.
        if (present && last && kind != SCAPEGOAT) FZ_CHECK(root == nullptr);
    }

    bool search(intptr_t key) {
        _bt_node_t *n = nullptr;
        switch (kind) {
            case BST:
                n = binary_search_tree_search(root, K(key), compare_ints, nullptr);
                break;
            case AVL:
                n = avl_tree_search(root, K(key), compare_ints, nullptr);
                break;
            case RED_BLACK:
                n = red_black_tree_search(root, K(key), compare_ints, nullptr);
                break;
            case SPLAY:
                // The result is a node, and root is not reassigned here. The check in expect that
                // the root has no parent therefore also requires that a search leaves the same
                // node on top.
                n = splay_tree_search(root, K(key), compare_ints, nullptr);
                break;
            case TREAP:
                n = treap_tree_search(root, K(key), compare_ints, nullptr);
                break;
            case SCAPEGOAT:
                n = scapegoat_tree_search(scapegoat, K(key), compare_ints, nullptr);
                break;
            default:
                break;
        }
        if (n) FZ_CHECK(key_of(kind, n) == key);
        return n != nullptr;
    }

    std::vector<intptr_t> walk(int order) {
        std::vector<intptr_t> keys;
        using Walk = void (*)(_bt_node_t *, vardelo_key_handler_fn, void *);
        // Indexed by kind, then by order: 0 walks ascending, 1 descending. The rows must follow
        // the order of Kind. The scapegoat row is null because its walks take the tree object and
        // are called separately below.
        static const Walk walks[KINDS][2] = {
            {binary_search_tree_inorder, binary_search_tree_reverse_inorder},
            {avl_tree_inorder, avl_tree_reverse_inorder},
            {red_black_tree_inorder, red_black_tree_reverse_inorder},
            {splay_tree_inorder, splay_tree_reverse_inorder},
            {treap_tree_inorder, treap_tree_reverse_inorder},
            {nullptr, nullptr}};
        if (top() == nullptr) return keys;
        if (kind == SCAPEGOAT) {
            if (order == 0)
                scapegoat_tree_inorder(scapegoat, record, &keys);
            else
                scapegoat_tree_reverse_inorder(scapegoat, record, &keys);
        } else {
            walks[kind][order](root, record, &keys);
        }
        return keys;
    }

    int32_t size() {
        switch (kind) {
            case BST:
                return binary_search_tree_get_size(root);
            case AVL:
                return avl_tree_get_size(root);
            case RED_BLACK:
                return red_black_tree_get_size(root);
            case SPLAY:
                return splay_tree_get_size(root);
            case TREAP:
                return treap_tree_get_size(root);
            case SCAPEGOAT:
                return scapegoat_tree_get_size(scapegoat);
            default:
                return -1;
        }
    }

    void destroy() {
        switch (kind) {
            case BST:
                if (root) binary_search_tree_delete(root);
                break;
            case AVL:
                if (root) avl_tree_delete(root);
                break;
            case RED_BLACK:
                if (root) red_black_tree_delete(root);
                break;
            case SPLAY:
                if (root) splay_tree_delete(root);
                break;
            case TREAP:
                if (root) treap_tree_delete(root);
                break;
            case SCAPEGOAT:
                scapegoat_tree_delete(scapegoat);
                break;
            default:
                break;
        }
    }
};

void expect(Tree &t, const std::set<intptr_t> &model) {
    const std::vector<intptr_t> sorted(model.begin(), model.end());
    FZ_CHECK(t.walk(0) == sorted);
    FZ_CHECK(t.walk(1) == std::vector<intptr_t>(sorted.rbegin(), sorted.rend()));
    FZ_CHECK(check_structure(t.kind, t.top()) == model.size());
    // An empty model is skipped, because most kinds then have no root to pass to the size
    // function.
    if (!model.empty()) FZ_CHECK(t.size() == static_cast<int32_t>(model.size()));
    if (!model.empty()) {  // least and greatest keys, and the neighbours of the root's key
        _bt_node_t *root = t.top();
        FZ_CHECK(key_of(t.kind, _binary_search_tree_get_min(root)) == *model.begin());
        FZ_CHECK(key_of(t.kind, _binary_search_tree_get_max(root)) == *model.rbegin());
        // The lookup cannot miss: the walk above has already shown that the tree and the model
        // hold the same keys, so the iterator may be dereferenced and advanced.
        auto at = model.find(key_of(t.kind, root));
        _bt_node_t *next = _binary_search_tree_next(root, root);
        _bt_node_t *prev = _binary_search_tree_prev(root, root);
        // With keys 3, 5 and 9 and 5 at the root, next must be 9 and prev 3. With 9 at the root,
        // next must be null, as there is no greater key.
        FZ_CHECK((next == nullptr) == (std::next(at) == model.end()));
        if (next) FZ_CHECK(key_of(t.kind, next) == *std::next(at));
        FZ_CHECK((prev == nullptr) == (at == model.begin()));
        if (prev) FZ_CHECK(key_of(t.kind, prev) == *std::prev(at));
    }
    if (t.kind == AVL) check_avl(t.top());
    if (t.kind == RED_BLACK) check_red_black(t.top());
    if (t.kind == TREAP) check_treap(t.top());
}

// ----- the plain binary tree ----------------------------------------------------------------

// Node i of the model carries key i + 1; -1 is no node.
struct Shape {
    // Three parallel arrays indexed by node number. Nodes are never removed, so a number stays
    // valid and also indexes the nodes vector in run_plain.
    std::vector<int> parent, left, right;
    int root = 0;
    // Records the parent only; the caller must store the returned number in the parent's left or
    // right entry.
    int add(int p) {
        parent.push_back(p);
        left.push_back(-1);
        right.push_back(-1);
        return static_cast<int>(parent.size()) - 1;
    }
    void relink(int p, int old_child, int new_child) {
        // A negative parent means the old child was the root. Otherwise the old child must still
        // be linked under p, since its side is found by comparing with left[p].
        if (p < 0)
            root = new_child;
        else if (left[p] == old_child)
            left[p] = new_child;
        else
            right[p] = new_child;
        if (new_child >= 0) parent[new_child] = p;
    }
    int rotate_left(int x) {  // y = right(x) takes x's place
        // Needs a right child, which callers check first. The three links are read before anything
        // is overwritten. If 0 has right child 1 and 1 has left child 2, then 1 moves up, 0
        // becomes its left child and 2 becomes the right child of 0.
        const int y = right[x], b = left[y], p = parent[x];
        relink(p, x, y);
        left[y] = x;
        parent[x] = y;
        right[x] = b;
        if (b >= 0) parent[b] = x;
        return y;
    }
    int rotate_right(int x) {
        const int y = left[x], b = right[y], p = parent[x];
        relink(p, x, y);
        right[y] = x;
        parent[x] = y;
        left[x] = b;
        if (b >= 0) parent[b] = x;
        return y;
    }
};

void run_plain(Input &in) {
    Shape m;
    m.add(-1);
    std::vector<_bt_node_t *> nodes{binary_tree_new(K(1))};
    FZ_CHECK(nodes[0] != nullptr);
    while (!in.done() && nodes.size() < 200) {
        const uint8_t op = in.byte() % 6;
        const int at = static_cast<int>(in.below(static_cast<uint32_t>(nodes.size())));
        switch (op) {
            case 0:
            case 1: {  // a new leaf on a free side
                const int dir = op == 0 ? -1 : 1;
                // The side is taken, so nothing is added; the break leaves just the switch, and
                // the whole tree is still compared below.
                if ((dir < 0 ? m.left[at] : m.right[at]) >= 0) break;
                const int id = m.add(at);
                (dir < 0 ? m.left : m.right)[at] = id;
                _bt_node_t *node =
                    binary_tree_create_node(nodes[at], nullptr, nullptr, K(id + 1), dir);
                FZ_CHECK(node != nullptr);
                nodes.push_back(node);
                break;
            }
            case 2:
                if (m.right[at] < 0) break;
                // The rotation returns the node that moved up, as the model's does. The two calls
                // work on separate structures, so it does not matter which runs first.
                FZ_CHECK(_self_balanced_binary_search_tree_rotate_left(nodes[at]) ==
                         nodes[m.rotate_left(at)]);
                break;
            case 3:
                if (m.left[at] < 0) break;
                FZ_CHECK(_self_balanced_binary_search_tree_rotate_right(nodes[at]) ==
                         nodes[m.rotate_right(at)]);
                break;
            case 4: {  // right of the right child, then left
                const int r = m.right[at];
                if (r < 0 || m.left[r] < 0) break;
                // The model does the double rotation as two single ones. With 0 having right child
                // 1, and 1 having left child 2, the first step hangs 2 under 0 with 1 on its
                // right; the second lifts 2 to the top with children 0 and 1.
                m.right[at] = m.rotate_right(r);
                FZ_CHECK(_self_balanced_binary_search_tree_rotate_left_double(nodes[at]) ==
                         nodes[m.rotate_left(at)]);
                break;
            }
            case 5: {
                const int l = m.left[at];
                if (l < 0 || m.right[l] < 0) break;
                m.left[at] = m.rotate_left(l);
                FZ_CHECK(_self_balanced_binary_search_tree_rotate_right_double(nodes[at]) ==
                         nodes[m.rotate_right(at)]);
                break;
            }
        }
        // Links, walks and measures of the whole tree against the model.
        _bt_node_t *root = nodes[m.root];
        // Starts from the node just worked on, not the root, so the library has to find the way up
        // through the parent links.
        FZ_CHECK(binary_tree_get_root(nodes[at]) == root && root->parent == nullptr);
        std::vector<intptr_t> pre, in_order, post, level;
        std::vector<int> stack{m.root};
        int height = 0;
        std::vector<int> depth(nodes.size(), 0);
        while (!stack.empty()) {
            const int n = stack.back();
            stack.pop_back();
            pre.push_back(n + 1);
            // Height counts nodes while depth counts edges: a lone root has depth 0 and height 1.
            // A child's depth is set before it is pushed, so it is known when the child is popped.
            height = std::max(height, depth[n] + 1);
            FZ_CHECK(nodes[n]->left == (m.left[n] < 0 ? nullptr : nodes[m.left[n]]));
            FZ_CHECK(nodes[n]->right == (m.right[n] < 0 ? nullptr : nodes[m.right[n]]));
            FZ_CHECK(binary_tree_get_depth(nodes[n]) == depth[n]);
            FZ_CHECK(binary_tree_is_leaf(nodes[n]) == (m.left[n] < 0 && m.right[n] < 0 ? 1 : 0));
            for (int c : {m.right[n], m.left[n]})
                if (c >= 0) {
                    depth[c] = depth[n] + 1;
                    stack.push_back(c);
                }
        }
        // in-order and post-order by explicit stacks
        for (int n = m.root, last = -1; n >= 0 || !stack.empty();) {
            if (n >= 0) {
                stack.push_back(n);
                n = m.left[n];
                continue;
            }
            n = stack.back();
            stack.pop_back();
            in_order.push_back(n + 1);
            n = m.right[n];
            (void)last;
        }
        std::vector<std::pair<int, bool>> frames{{m.root, false}};
        while (!frames.empty()) {
            auto [n, done] = frames.back();
            frames.pop_back();
            if (done) {
                post.push_back(n + 1);
                continue;
            }
            frames.push_back({n, true});
            if (m.right[n] >= 0) frames.push_back({m.right[n], false});
            if (m.left[n] >= 0) frames.push_back({m.left[n], false});
        }
        std::deque<int> queue{m.root};
        while (!queue.empty()) {
            const int n = queue.front();
            queue.pop_front();
            level.push_back(n + 1);
            for (int c : {m.left[n], m.right[n]})
                if (c >= 0) queue.push_back(c);
        }
        std::vector<intptr_t> got;
        binary_tree_preorder(root, record, &got);
        FZ_CHECK(got == pre);
        got.clear();
        binary_tree_inorder(root, record, &got);
        FZ_CHECK(got == in_order);
        got.clear();
        binary_tree_postorder(root, record, &got);
        FZ_CHECK(got == post);
        got.clear();
        binary_tree_level_order(root, record, &got);
        FZ_CHECK(got == level);
        FZ_CHECK(binary_tree_get_size(root) == static_cast<int32_t>(nodes.size()));
        FZ_CHECK(binary_tree_get_height(root) == height);
    }
    // Rotations may have moved the first node away from the top, so deletion starts from the
    // model's current root rather than nodes[0].
    binary_tree_delete(nodes[m.root]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Input in(data, size);
    const uint8_t flags = in.byte();
    Log log(flags & 1);
    // The lowest bit goes to the log; the rest, modulo 7, gives the kind, with 6 for the plain
    // tree. A flags byte of 7 gives 3, a splay tree with the log argument set, and 13 gives 6, the
    // plain tree.
    if ((flags >> 1) % (KINDS + 1) == KINDS) {
        run_plain(in);
        return 0;
    }
    Tree t{static_cast<Kind>((flags >> 1) % (KINDS + 1))};
    if (t.kind == SCAPEGOAT) {
        // Maps 0 to 100 onto a balance factor from 0.5 to 1.0, both ends included; 50 gives 0.75.
        t.scapegoat = scapegoat_tree_new(0.5 + 0.5 * in.below(101) / 100.0);
        FZ_CHECK(t.scapegoat != nullptr);
    }
    std::set<intptr_t> model;
    while (!in.done()) {
        const uint8_t op = in.byte() % 3;
        // Just 64 possible keys, so duplicates, successful removals and emptied trees come up
        // often.
        const intptr_t key = 1 + in.below(64);
        const bool present = model.count(key) != 0;
        switch (op) {
            case 0:
                t.insert(key, present, model.empty());
                model.insert(key);
                break;
            case 1:
                if (model.empty() && t.kind != SCAPEGOAT) break;  // no tree to remove from
                t.remove(key, present, present && model.size() == 1);
                model.erase(key);
                break;
            case 2:
                // Without a root there is nothing to search. The scapegoat object exists even when
                // empty, so it does get searches and removals in that state.
                if (model.empty() && t.kind != SCAPEGOAT) break;
                FZ_CHECK(t.search(key) == present);
                break;
        }
        expect(t, model);
    }
    t.destroy();
    return 0;
}
