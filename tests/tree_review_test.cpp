// The tree kinds and the ordered map seen from outside, after the engine's removal became a
// search and an unlink and the wrapping kinds' records moved into their nodes' blocks:
//
// - transcripts of random sequences (insertions with both values of adjust_root, from the root
//   and from inner handles, removals of present and absent keys, searches, walks, releases)
//   with every comparison, report and trace line, results, codes and the shapes with node and
//   record identities, digested and checked against the digests of the previous
//   implementation, with a log stream attached and without;
// - records and entry pairs of the keys still present stay the same objects, readable, across
//   any removals (the engine moves records between nodes; the sanitizer build catches a record
//   released early), and releasing whole trees and lone roots leaves no block behind;
// - the cases that the previous implementation handled and this one must keep.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <vardelo/avl_tree.h>
#include <vardelo/binary_search_tree.h>
#include <vardelo/binary_tree_common.h>
#include <vardelo/hash_map.h>
#include <vardelo/pair.h>
#include <vardelo/red_black_tree.h>
#include <vardelo/treap_tree.h>

#include "support.h"
#include "tree_support.h"

namespace {

using vt::K;
using vt::V;

enum class Kind { kAvl, kRedBlack, kTreap, kSearch, kMap };

// ----- transcripts --------------------------------------------------------------------------
//
// Keys are k * 16 + variant and compare by k alone, so that the transcript shows which of two
// equal keys a tree keeps. Pointers in log lines are renamed to the identities of the nodes they
// name (numbered as nodes first appear in the tree), and report lines lose their line numbers.

class Transcript {
public:
    Transcript(Kind kind, bool attach) : kind_(kind), attach_(attach) {
        current_ = this;
        stream_ = tmpfile();
        if (attach_) _vardelo_init(stream_);
    }
    ~Transcript() {
        if (attach_) {
            _vardelo_destroy();  // closes the stream
        } else {
            fclose(stream_);
        }
        current_ = nullptr;
    }

    static int32_t compare(void *x, void *y, void *) {
        fprintf(current_->stream_, "cmp %ld %ld\n", long(V(x)), long(V(y)));
        const long a = V(x) >> 4, b = V(y) >> 4;
        return a < b ? -1 : a > b ? 1 : 0;
    }
    static int32_t compare_values(void *x, void *y, void *) {
        fprintf(current_->stream_, "cmpv %ld %ld\n", long(V(x)), long(V(y)));
        return V(x) < V(y) ? -1 : V(x) > V(y) ? 1 : 0;
    }
    static void visit(void *key, void *) {
        fprintf(current_->stream_, "visit %ld\n", long(V(key)));
    }
    static void visit_entry(void *key, void *value, void *) {
        fprintf(current_->stream_, "entry %ld %ld\n", long(V(key)), long(V(value)));
    }

    void begin(_bt_node_t *root) {
        name_nodes(root);
        before_ = nodes_;
        vardelo_errno = NOT_EXCEPTION;
        fflush(stream_);
        rewind(stream_);
        ASSERT_EQ(ftruncate(fileno(stream_), 0), 0);
    }

    void end(const std::string &what, _bt_node_t *root, const std::string &result) {
        fflush(stream_);
        const long length = ftell(stream_);
        std::string log(size_t(length), '\0');
        rewind(stream_);
        if (length > 0) {
            ASSERT_EQ(fread(&log[0], 1, size_t(length), stream_), size_t(length));
        }
        fseek(stream_, 0, SEEK_END);
        name_nodes(root);
        std::string shape;
        dump(root, nullptr, shape);
        text_ += "== " + what + " -> " + result + " errno " + std::to_string(vardelo_errno) + "\n" +
                 normalise(log) + "shape " + shape + "\n";
    }

    // Names the nodes of the tree after an operation, before its result is described.
    void settle(_bt_node_t *root) { name_nodes(root); }

    std::string node_name(_bt_node_t *n) {
        if (n == nullptr) return "null";
        auto it = nodes_.find(n);
        return it == nodes_.end() ? "n?" : "n" + std::to_string(it->second);
    }
    std::string before_name(_bt_node_t *n) {
        auto it = before_.find(n);
        return it == before_.end() ? "n?" : "n" + std::to_string(it->second);
    }
    void forget_nodes() { nodes_.clear(); }
    void *caller_key(_bt_node_t *n) const {
        if (kind_ == Kind::kSearch) return n->key;
        if (n->key == nullptr) return nullptr;
        void *k = *static_cast<void **>(n->key);
        if (kind_ == Kind::kMap) return k == nullptr ? nullptr : static_cast<pair_t>(k)->key;
        return k;
    }
    uint64_t digest() const {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : text_) h = (h ^ c) * 1099511628211ull;
        return h;
    }
    const std::string &text() const { return text_; }

private:
    void name_nodes(_bt_node_t *root) {
        std::map<_bt_node_t *, int> nodes;
        std::map<void *, int> records;
        for (_bt_node_t *n : vt::nodes_of(root)) {
            auto it = nodes_.find(n);
            nodes[n] = it != nodes_.end() ? it->second : next_node_++;
            if (n->key != nullptr && kind_ != Kind::kSearch) {
                auto jt = records_.find(n->key);
                records[n->key] = jt != records_.end() ? jt->second : next_record_++;
            }
        }
        nodes_ = nodes;
        records_ = records;
    }

    void dump(_bt_node_t *n, _bt_node_t *parent, std::string &out) {
        if (n == nullptr) {
            out += ".";
            return;
        }
        long field = 0, value = 0;
        if (kind_ == Kind::kAvl) field = static_cast<avl_tree_node_t>(n->key)->height;
        if (kind_ == Kind::kRedBlack || kind_ == Kind::kMap)
            field = static_cast<red_black_tree_node_t>(n->key)->color;
        if (kind_ == Kind::kTreap) field = long(static_cast<treap_node_t>(n->key)->priority);
        if (kind_ == Kind::kMap)
            value = long(V(static_cast<pair_t>(*static_cast<void **>(n->key))->value));
        const int record = records_.count(n->key) ? records_[n->key] : -1;
        char buffer[160];
        snprintf(buffer, sizeof buffer, "(n%d r%d k%ld f%ld v%ld%s ", nodes_[n], record,
                 long(V(caller_key(n))), field, value, n->parent == parent ? "" : " BADPARENT");
        out += buffer;
        dump(n->left, n, out);
        out += " ";
        dump(n->right, n, out);
        out += ")";
    }

    std::string normalise(const std::string &log) {
        std::string out;
        for (size_t i = 0; i < log.size();) {
            if (log.compare(i, 2, "0x") == 0) {
                size_t j = i + 2;
                while (j < log.size() && isxdigit(static_cast<unsigned char>(log[j]))) ++j;
                auto *a =
                    reinterpret_cast<_bt_node_t *>(std::stoull(log.substr(i, j - i), nullptr, 16));
                if (before_.count(a))
                    out += "N" + std::to_string(before_[a]);
                else if (nodes_.count(a))
                    out += "N" + std::to_string(nodes_[a]) + "'";
                else
                    out += "?";
                i = j;
                continue;
            }
            // "(src/module, 123)" -> "(src/module, L)"
            if (log.compare(i, 5, "(src/") == 0) {
                const size_t comma = log.find(", ", i);
                const size_t close = log.find(')', i);
                if (comma != std::string::npos && close != std::string::npos && comma < close) {
                    out += log.substr(i, comma - i) + ", L)";
                    i = close + 1;
                    continue;
                }
            }
            out += log[i++];
        }
        return out;
    }

    static Transcript *current_;
    Kind kind_;
    bool attach_;
    FILE *stream_ = nullptr;
    std::string text_;
    std::map<_bt_node_t *, int> nodes_, before_;
    std::map<void *, int> records_;
    int next_node_ = 0, next_record_ = 0;
};

Transcript *Transcript::current_ = nullptr;

_bt_node_t *topmost(_bt_node_t *n) {
    while (n != nullptr && n->parent != nullptr) n = n->parent;
    return n;
}

// One random sequence on a tree kind. With `inner_handles`, a quarter of the operations start
// from a random node of the tree instead of its root (removals then with adjust_root 0).
void run_tree(Transcript &t, Kind kind, unsigned seed, int ops, int range, bool inner_handles) {
    std::mt19937 rng(seed);
    srand(seed);
    _bt_node_t *root = nullptr;
    auto key = [&] { return intptr_t((rng() % unsigned(range) + 1) * 16 + rng() % 4); };
    auto cmp = Transcript::compare;
    for (int i = 0; i < ops; ++i) {
        const unsigned what = rng() % 10;
        int8_t adjust = int8_t(rng() % 2);
        const intptr_t k = key();
        if (root == nullptr) {
            t.begin(nullptr);
            if (kind == Kind::kAvl) root = avl_tree_new(K(k));
            if (kind == Kind::kRedBlack) root = red_black_tree_new(K(k));
            if (kind == Kind::kTreap) root = treap_tree_new(K(k));
            if (kind == Kind::kSearch) root = binary_search_tree_new(K(k));
            t.end("new " + std::to_string(k), root, "");
            continue;
        }
        t.begin(root);
        _bt_node_t *h = root;
        bool inner = false;
        if (inner_handles && rng() % 4 == 0) {
            const std::vector<_bt_node_t *> all = vt::nodes_of(root);
            h = all[rng() % all.size()];
            inner = h != root;
            if (inner && what >= 5 && what < 9) adjust = 0;
        }
        const std::string at = " adj " + std::to_string(adjust) + " at " + t.node_name(h);
        std::string result, op;
        if (what < 5) {
            _bt_node_t *n = nullptr;
            if (kind == Kind::kAvl) n = avl_tree_insert(&h, K(k), cmp, nullptr, adjust);
            if (kind == Kind::kRedBlack) n = red_black_tree_insert(&h, K(k), cmp, nullptr, adjust);
            if (kind == Kind::kTreap) n = treap_tree_insert(&h, K(k), cmp, nullptr, adjust);
            if (kind == Kind::kSearch) n = binary_search_tree_insert(h, K(k), cmp, nullptr);
            root = inner ? topmost(root) : topmost(h != nullptr ? h : root);
            t.settle(root);
            op = "insert " + std::to_string(k) + at;
            result = t.node_name(n);
            if (n != nullptr) result += " key " + std::to_string(V(t.caller_key(n)));
            result += " handle " + t.node_name(h);
        } else if (what < 9) {
            long r = 0;
            _bt_node_t *moved = nullptr;
            if (kind == Kind::kAvl) r = avl_tree_remove(&h, K(k), cmp, nullptr, adjust);
            if (kind == Kind::kRedBlack) r = red_black_tree_remove(&h, K(k), cmp, nullptr, adjust);
            if (kind == Kind::kTreap) moved = treap_tree_remove(&h, K(k), cmp, nullptr, adjust);
            if (kind == Kind::kSearch) {
                _bt_node_t *freed = reinterpret_cast<_bt_node_t *>(1);
                moved = binary_search_tree_remove(&h, K(k), cmp, nullptr, &freed);
                if (freed == reinterpret_cast<_bt_node_t *>(1)) {
                    result += "freed unwritten ";
                } else if (freed != nullptr) {
                    result += "freed " + t.before_name(freed) + " key " +
                              std::to_string(V(freed->key)) + " links " +
                              std::to_string(freed->parent != nullptr) +
                              std::to_string(freed->left != nullptr) +
                              std::to_string(freed->right != nullptr) + " ";
                    const bool lone = freed == h && freed->parent == nullptr &&
                                      freed->left == nullptr && freed->right == nullptr;
                    binary_search_tree_delete_node(freed);
                    if (lone) h = nullptr;
                }
            }
            root = inner ? topmost(root) : (h != nullptr ? topmost(h) : nullptr);
            t.settle(root);
            op = "remove " + std::to_string(k) + at;
            result += std::to_string(r) + " " + t.node_name(moved) + " handle " +
                      (h == nullptr ? "null"
                       : inner      ? "inner"
                                    : t.node_name(h));
        } else {
            _bt_node_t *n = nullptr;
            if (kind == Kind::kAvl) n = avl_tree_search(h, K(k), cmp, nullptr);
            if (kind == Kind::kRedBlack) n = red_black_tree_search(h, K(k), cmp, nullptr);
            if (kind == Kind::kTreap) n = treap_tree_search(h, K(k), cmp, nullptr);
            if (kind == Kind::kSearch) n = binary_search_tree_search(h, K(k), cmp, nullptr);
            t.settle(root);
            op = "search " + std::to_string(k) + at;
            result = t.node_name(n);
        }
        t.end(op, root, result);
    }
    t.begin(root);
    if (root != nullptr) {
        if (kind == Kind::kAvl) avl_tree_inorder(root, Transcript::visit, nullptr);
        if (kind == Kind::kRedBlack) red_black_tree_inorder(root, Transcript::visit, nullptr);
        if (kind == Kind::kTreap) treap_tree_inorder(root, Transcript::visit, nullptr);
        if (kind == Kind::kSearch) binary_search_tree_inorder(root, Transcript::visit, nullptr);
    }
    t.end("inorder", root, "");
    t.begin(root);
    if (root != nullptr) {
        if (kind == Kind::kAvl) avl_tree_delete(root);
        if (kind == Kind::kRedBlack) red_black_tree_delete(root);
        if (kind == Kind::kTreap) treap_tree_delete(root);
        if (kind == Kind::kSearch) binary_search_tree_delete(root);
    }
    t.forget_nodes();
    t.end("delete", nullptr, "");
}

void run_map(Transcript &t, unsigned seed, int ops, int range) {
    std::mt19937 rng(seed);
    hash_map_t map = hash_map_new();
    auto key = [&] { return intptr_t((rng() % unsigned(range) + 1) * 16 + rng() % 4); };
    auto root = [&] { return static_cast<_bt_node_t *>(map->root); };
    for (int i = 0; i < ops; ++i) {
        const unsigned what = rng() % 12;
        const intptr_t k = key();
        const intptr_t v = intptr_t(rng() % unsigned(range / 2 + 1) + 1);
        t.begin(root());
        std::string op;
        long r = 0;
        if (what < 5) {
            op = "put " + std::to_string(k) + " " + std::to_string(v);
            r = long(V(hash_map_put(map, K(k), K(v), Transcript::compare, nullptr)));
        } else if (what < 7) {
            op = "remove_key " + std::to_string(k);
            r = hash_map_remove_key(map, K(k), Transcript::compare, nullptr);
        } else if (what < 9) {
            op = "remove_value " + std::to_string(v);
            r = hash_map_remove_value(map, K(v), Transcript::compare_values, nullptr);
        } else if (what < 10) {
            op = "contains_key " + std::to_string(k);
            r = hash_map_contains_key(map, K(k), Transcript::compare, nullptr);
        } else if (what < 11) {
            op = "contains_value " + std::to_string(v);
            r = hash_map_contains_value(map, K(v), Transcript::compare_values, nullptr);
        } else {
            op = "iterate";
            hash_map_iterate(map, Transcript::visit_entry, nullptr);
        }
        t.end(op, root(), std::to_string(r) + " size " + std::to_string(hash_map_get_size(map)));
    }
    t.begin(root());
    hash_map_delete(map);
    t.forget_nodes();
    t.end("delete", nullptr, "");
}

struct DigestCase {
    const char *name;
    Kind kind;
    bool attach;
    bool inner_handles;
    uint64_t digest;  // of the previous implementation's transcript
};

class Transcripts : public ::testing::TestWithParam<DigestCase> {};

// Seeds 1 to 3, each with key ranges 8, 40 and 200 (six operations per key of the range).
uint64_t transcript_digest(const DigestCase &c, std::string *text = nullptr) {
    Transcript t(c.kind, c.attach);
    for (unsigned seed = 1; seed <= 3; ++seed) {
        for (int range : {8, 40, 200}) {
            if (c.kind == Kind::kMap)
                run_map(t, seed, 6 * range, range);
            else
                run_tree(t, c.kind, seed, 6 * range, range, c.inner_handles);
        }
    }
    if (text != nullptr) *text = t.text();
    return t.digest();
}

TEST_P(Transcripts, MatchThePreviousImplementation) {
    const DigestCase &c = GetParam();
    std::string text;
    const uint64_t digest = transcript_digest(c, &text);
    if (getenv("VT_PRINT_DIGESTS") != nullptr) {
        printf("DIGEST %s 0x%016llxull\n", c.name, static_cast<unsigned long long>(digest));
        if (getenv("VT_DUMP_TRANSCRIPT") != nullptr) fputs(text.c_str(), stdout);
    }
    EXPECT_EQ(digest, c.digest) << c.name << " (VT_PRINT_DIGESTS=1 VT_DUMP_TRANSCRIPT=1 prints it)";
}

// Digests taken from the implementation before the engine's unlink and the one-block records.
INSTANTIATE_TEST_SUITE_P(
    KindsAndMap, Transcripts,
    ::testing::Values(
        DigestCase{"avl_logged", Kind::kAvl, true, true, 0x7687a7a618da0138ull},
        DigestCase{"avl_silent", Kind::kAvl, false, true, 0x3fbaf07b28b770eaull},
        DigestCase{"red_black_logged", Kind::kRedBlack, true, true, 0x662dfb3004e91a1full},
        DigestCase{"red_black_silent", Kind::kRedBlack, false, true, 0xab7ceeb20ab57e22ull},
        DigestCase{"treap_logged", Kind::kTreap, true, true, 0x2a9318dcf72b2786ull},
        DigestCase{"treap_silent", Kind::kTreap, false, true, 0x4e5685665ac650a3ull},
        DigestCase{"search_logged", Kind::kSearch, true, true, 0xcc90bd67f0e1ced5ull},
        DigestCase{"map_logged", Kind::kMap, true, false, 0xd5e1beccdbf6789cull},
        DigestCase{"map_silent", Kind::kMap, false, false, 0xa37fe8b9f1eacbbbull}),
    [](const ::testing::TestParamInfo<DigestCase> &info) { return std::string(info.param.name); });

// ----- records and entry pairs of present keys ------------------------------------------------

// The operations of one wrapping kind, for the tables below.
struct WrappedOps {
    const char *name;
    _bt_node_t *(*make)(void *key);
    void (*insert)(_bt_node_t **tree, void *key);
    bool (*remove)(_bt_node_t **tree, void *key);  // false when nothing was removed
    _bt_node_t *(*search)(_bt_node_t *tree, void *key);
    void (*release)(_bt_node_t *tree);
    void (*release_node)(_bt_node_t *node);
};

const WrappedOps kWrapped[] = {
    {"avl", avl_tree_new,
     [](_bt_node_t **t, void *k) { avl_tree_insert(t, k, vt::compare_ints, nullptr, 1); },
     [](_bt_node_t **t, void *k) {
         return avl_tree_remove(t, k, vt::compare_ints, nullptr, 1) == 0;
     },
     [](_bt_node_t *t, void *k) { return avl_tree_search(t, k, vt::compare_ints, nullptr); },
     avl_tree_delete, avl_tree_delete_node},
    {"red_black", red_black_tree_new,
     [](_bt_node_t **t, void *k) { red_black_tree_insert(t, k, vt::compare_ints, nullptr, 1); },
     [](_bt_node_t **t, void *k) {
         _bt_node_t *before = *t;
         const bool lone = before->left == nullptr && before->right == nullptr;
         return red_black_tree_remove(t, k, vt::compare_ints, nullptr, 1) == 1 ||
                (lone && *t == nullptr);
     },
     [](_bt_node_t *t, void *k) { return red_black_tree_search(t, k, vt::compare_ints, nullptr); },
     red_black_tree_delete, red_black_tree_delete_node},
    {"treap", treap_tree_new,
     [](_bt_node_t **t, void *k) { treap_tree_insert(t, k, vt::compare_ints, nullptr, 1); },
     [](_bt_node_t **t, void *k) {
         const size_t before = vt::nodes_of(*t).size();
         treap_tree_remove(t, k, vt::compare_ints, nullptr, 1);
         return *t == nullptr ? before == 1 : vt::nodes_of(*t).size() == before - 1;
     },
     [](_bt_node_t *t, void *k) { return treap_tree_search(t, k, vt::compare_ints, nullptr); },
     treap_tree_delete, treap_tree_delete_node},
};

class WrappedKinds : public ::testing::TestWithParam<WrappedOps> {};

// The record of a key is one object from its insertion to its removal, whatever node holds it:
// removals of keys with two children move the successor's record into the found node, and the
// record stays readable (the sanitizer build catches a record released with the node it was
// made with). Releasing the tree afterwards leaves no block behind.
TEST_P(WrappedKinds, RecordOfEveryPresentKeyStaysTheSameObjectAcrossRemovals) {
    const WrappedOps &ops = GetParam();
    const long blocks = vt::library_live_blocks();
    std::mt19937 rng(17);
    for (int round = 0; round < 4; ++round) {
        _bt_node_t *root = nullptr;
        std::map<intptr_t, void *> record;  // key -> its record, taken when it entered
        int moved = 0;
        for (int step = 0; step < 1500; ++step) {
            const intptr_t key = intptr_t(rng() % 300 + 1);
            if (root == nullptr) {
                root = ops.make(K(key));
                record[key] = root->key;
                continue;
            }
            if (rng() % 2 == 0) {
                if (record.count(key) == 0) {
                    ops.insert(&root, K(key));
                    record[key] = ops.search(root, K(key))->key;
                }
            } else if (record.count(key) != 0) {
                _bt_node_t *node = ops.search(root, K(key));
                const bool two = node->left != nullptr && node->right != nullptr;
                moved += two;
                vt::LogCapture quiet;
                ASSERT_TRUE(ops.remove(&root, K(key))) << ops.name << " key " << key;
                record.erase(key);
            }
            if (step % 50 != 0 && step < 1400) continue;
            // Every present key is found holding the very record it entered with.
            vt::LogCapture quiet;
            for (const auto &[k, r] : record) {
                _bt_node_t *n = ops.search(root, K(k));
                ASSERT_NE(n, nullptr) << ops.name << " key " << k;
                EXPECT_EQ(n->key, r) << ops.name << " key " << k;
                EXPECT_EQ(V(*static_cast<void **>(r)), k) << ops.name;
            }
            EXPECT_EQ(vt::inorder_keys(root, vt::wrapped_key).size(), record.size());
        }
        EXPECT_GT(moved, 50) << ops.name;
        if (root != nullptr) {
            vt::LogCapture quiet;
            ops.release(root);
        }
    }
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), blocks) << ops.name;
    }
}

// A node and a record held across the removal that moves the record: the node whose key was
// removed stays in place and now holds the successor's record, which is unchanged; the
// successor's former node is gone. Then every key, down to the lone root: no block is left.
TEST_P(WrappedKinds, RemovalOfANodeWithTwoChildrenHandsItTheSuccessorsRecord) {
    const WrappedOps &ops = GetParam();
    const long blocks = vt::library_live_blocks();
    _bt_node_t *root = ops.make(K(1));
    for (intptr_t k = 2; k <= 40; ++k) ops.insert(&root, K(k * 7 % 41));
    int checked = 0;
    for (int round = 0; round < 10; ++round) {
        _bt_node_t *found = nullptr;
        for (_bt_node_t *n : vt::nodes_of(root))
            if (n->left != nullptr && n->right != nullptr) found = n;
        if (found == nullptr) break;
        _bt_node_t *successor = found->right;
        while (successor->left != nullptr) successor = successor->left;
        void *successor_record = successor->key;
        const intptr_t successor_key = vt::wrapped_key(successor);
        const intptr_t removed = vt::wrapped_key(found);
        ASSERT_TRUE(ops.remove(&root, K(removed))) << ops.name;
        EXPECT_EQ(found->key, successor_record) << ops.name;
        EXPECT_EQ(ops.search(root, K(successor_key)), found) << ops.name;
        EXPECT_EQ(V(*static_cast<void **>(successor_record)), successor_key) << ops.name;
        ++checked;
    }
    EXPECT_EQ(checked, 10) << ops.name;
    for (intptr_t k : vt::inorder_keys(root, vt::wrapped_key))
        ASSERT_TRUE(ops.remove(&root, K(k))) << ops.name << " " << k;
    EXPECT_EQ(root, nullptr) << ops.name;
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), blocks) << ops.name;
    }
}

// Every allocation an operation makes, failed in turn: the operation either ends as it does
// without the failure or leaves the tree as it was, and no block is left behind either way.
std::string wrapped_shape(_bt_node_t *root) {
    std::string out;
    for (_bt_node_t *n : vt::nodes_of(root))
        out +=
            std::to_string(vt::wrapped_key(n)) + (n->left ? "l" : "") + (n->right ? "r" : "") + " ";
    return out;
}

TEST_P(WrappedKinds, EveryAllocationFailureEndsCleanly) {
    VT_REQUIRE_INJECTOR();
    const WrappedOps &ops = GetParam();
    auto build = [&] {
        srand(3);
        _bt_node_t *root = ops.make(K(1000));
        std::mt19937 rng(9);
        for (int i = 0; i < 150; ++i) ops.insert(&root, K(intptr_t(rng() % 400 + 1) * 2));
        return root;
    };
    std::vector<intptr_t> visited;
    const std::vector<std::pair<const char *, std::function<std::string(_bt_node_t **)>>> cases = {
        {"insert absent",
         [&](_bt_node_t **t) {
             ops.insert(t, K(401));
             return std::string();
         }},
        {"insert present",
         [&](_bt_node_t **t) {
             ops.insert(t, K(1000));
             return std::string();
         }},
        {"remove present", [&](_bt_node_t **t) { return std::to_string(ops.remove(t, K(1000))); }},
        {"remove absent", [&](_bt_node_t **t) { return std::to_string(ops.remove(t, K(3))); }},
        {"search",
         [&](_bt_node_t **t) { return std::to_string(ops.search(*t, K(1000)) != nullptr); }},
        {"level order",
         [&](_bt_node_t **t) {
             visited.clear();
             _binary_tree_level_order(*t, vt::record_key, &visited);
             return std::to_string(visited.size());
         }},
        {"compare with itself",
         [&](_bt_node_t **t) {
             return std::to_string(_binary_tree_compare_trees(*t, *t, vt::compare_ints, nullptr));
         }},
    };
    vt::LogCapture quiet;
    for (const auto &[name, op] : cases) {
        const long blocks = vt::library_live_blocks();
        _bt_node_t *root = build();
        const std::string before = wrapped_shape(root);
        const std::string expected_result = op(&root);
        const std::string expected_shape = wrapped_shape(root);
        ops.release(root);
        for (long k = 1;; ++k) {
            root = build();
            vt::fail_nth_allocation(k);
            const std::string result = op(&root);
            const bool happened = vt::injected_failure_happened();
            vt::fail_nth_allocation(0);
            const std::string shape = wrapped_shape(root);
            EXPECT_TRUE((result == expected_result && shape == expected_shape) || shape == before)
                << ops.name << " " << name << " failing allocation " << k;
            ops.release(root);
            EXPECT_EQ(vt::library_live_blocks(), blocks) << ops.name << " " << name << " " << k;
            if (!happened) break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, WrappedKinds, ::testing::ValuesIn(kWrapped),
                         [](const ::testing::TestParamInfo<WrappedOps> &info) {
                             return std::string(info.param.name);
                         });

// The map's entries: a put of an equal key keeps the first key pointer and the entry pair, and
// every entry pair stays the same object while its key is present, across removals by key and
// by value; clearing and deleting leave no block behind. Checked against std::map.
TEST(OrderedMapEntries, PairsStayTheSameObjectsWhileTheirKeysArePresent) {
    const long blocks = vt::library_live_blocks();
    std::mt19937 rng(5);
    hash_map_t map = hash_map_new();
    struct Entry {
        intptr_t stored_key;
        intptr_t value;
        pair_t pair;
    };
    std::map<intptr_t, Entry> model;  // key / 4 -> entry
    auto pair_of = [&](intptr_t key) -> pair_t {
        std::vector<_bt_node_t *> all = vt::nodes_of(static_cast<_bt_node_t *>(map->root));
        for (_bt_node_t *n : all) {
            auto *p = static_cast<pair_t>(*static_cast<void **>(n->key));
            if (V(p->key) / 4 == key) return p;
        }
        return nullptr;
    };
    auto compare_quarters = [](void *x, void *y, void *) -> int32_t {
        return V(x) / 4 < V(y) / 4 ? -1 : V(x) / 4 > V(y) / 4 ? 1 : 0;
    };
    vt::LogCapture quiet;
    for (int step = 0; step < 4000; ++step) {
        const intptr_t key = intptr_t(rng() % 200 + 1);
        const intptr_t stored = key * 4 + intptr_t(rng() % 4);
        const intptr_t value = intptr_t(rng() % 60 + 1);
        const unsigned what = rng() % 10;
        if (what < 5) {
            void *old = hash_map_put(map, K(stored), K(value), compare_quarters, nullptr);
            auto it = model.find(key);
            if (it == model.end()) {
                EXPECT_EQ(old, nullptr);
                model[key] = Entry{stored, value, pair_of(key)};
            } else {
                EXPECT_EQ(V(old), it->second.value);
                it->second.value = value;
                EXPECT_EQ(pair_of(key), it->second.pair);
            }
        } else if (model.empty()) {
            // An empty map refuses the removals.
            EXPECT_EQ(hash_map_remove_key(map, K(stored), compare_quarters, nullptr), -1);
        } else if (what < 8) {
            const int32_t removed = hash_map_remove_key(map, K(stored), compare_quarters, nullptr);
            EXPECT_EQ(removed, model.erase(key) == 1 ? 1 : 0);
        } else {
            // The first entry in key order holding the value goes.
            auto it = model.begin();
            while (it != model.end() && it->second.value != value) ++it;
            const int32_t removed = hash_map_remove_value(map, K(value), vt::compare_ints, nullptr);
            EXPECT_EQ(removed, it != model.end() ? 1 : 0);
            if (it != model.end()) model.erase(it);
        }
        if (model.empty()) {
            ASSERT_EQ(map->root, nullptr);
            continue;
        }
        if (step % 40 != 0) continue;
        ASSERT_EQ(hash_map_get_size(map), int32_t(model.size()));
        for (const auto &[k, e] : model) {
            ASSERT_EQ(pair_of(k), e.pair) << k;
            EXPECT_EQ(V(e.pair->key), e.stored_key) << k;
            EXPECT_EQ(V(e.pair->value), e.value) << k;
        }
    }
    hash_map_clear(map);
    EXPECT_EQ(hash_map_put(map, K(4), K(1), compare_quarters, nullptr), nullptr);
    hash_map_delete(map);
    if (vt::injector_available()) {
        EXPECT_EQ(vt::library_live_blocks(), blocks);
    }
}

// ----- shapes linked by hand ---------------------------------------------------------------
//
// Random trees linked through the public setters, with stale parent links (a child hung under a
// second node and taken off it again, so that its parent link names that node) and, in some,
// one node whose two child links name the same subtree: every walk, measure and comparison of
// the engine, and the release, with all their handler calls and report lines, digested and
// checked against the previous implementation's digest.

class ShapeLog {
public:
    ShapeLog() {
        current_ = this;
        _vardelo_init(stream_ = tmpfile());
        // The greeting names the stream's address: not part of the transcript.
        fflush(stream_);
        rewind(stream_);
        if (ftruncate(fileno(stream_), 0) != 0) ADD_FAILURE();
    }
    ~ShapeLog() {
        _vardelo_destroy();
        current_ = nullptr;
    }
    static void line(const std::string &text) { fprintf(current_->stream_, "%s\n", text.c_str()); }
    static int32_t compare(void *x, void *y, void *) {
        line("cmp " + std::to_string(V(x)) + " " + std::to_string(V(y)));
        return V(x) < V(y) ? -1 : V(x) > V(y) ? 1 : 0;
    }
    static void visit(void *key, void *walk) {
        line(std::string(static_cast<const char *>(walk)) + " " + std::to_string(V(key)));
    }
    static void visit_level(void *key, int32_t level, void *) {
        line("ind " + std::to_string(V(key)) + " " + std::to_string(level));
    }
    // The log with the line numbers of the reports dropped.
    std::string text() {
        fflush(stream_);
        const long length = ftell(stream_);
        std::string log(size_t(length), '\0');
        rewind(stream_);
        if (length > 0 && fread(&log[0], 1, size_t(length), stream_) != size_t(length)) return "";
        std::string out;
        for (size_t i = 0; i < log.size(); ++i) {
            if (log.compare(i, 5, "(src/") == 0) {
                const size_t comma = log.find(", ", i);
                const size_t close = log.find(')', i);
                out += log.substr(i, comma - i) + ")";
                i = close;
                continue;
            }
            out += log[i];
        }
        return out;
    }

private:
    static ShapeLog *current_;
    FILE *stream_ = nullptr;
};
ShapeLog *ShapeLog::current_ = nullptr;

TEST(HandLinkedShapes, WalksMeasuresComparisonsAndReleasesMatchThePreviousImplementation) {
    ShapeLog log;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        std::mt19937 rng(seed);
        const int n = 1 + int(rng() % (seed % 10 == 0 ? 300 : 30));
        const bool shared = rng() % 5 == 0;
        std::vector<_bt_node_t *> a, b;  // b: the same shape, a few keys differing
        for (int i = 0; i < n; ++i) {
            a.push_back(_binary_tree_new(K(i + 1)));
            b.push_back(_binary_tree_new(K(i + 1 + (rng() % 20 == 0))));
        }
        const bool chain = rng() % 3 == 0;
        for (int i = 1; i < n; ++i) {
            for (;;) {
                const int p = chain ? i - 1 : int(rng() % unsigned(i));
                bool left = rng() % 2 != 0;
                if ((left ? a[p]->left : a[p]->right) != nullptr) {
                    if (!chain) continue;
                    left = !left;
                }
                if (left) {
                    _binary_tree_set_left_child(a[p], a[i]);
                    _binary_tree_set_left_child(b[p], b[i]);
                } else {
                    _binary_tree_set_right_child(a[p], a[i]);
                    _binary_tree_set_right_child(b[p], b[i]);
                }
                break;
            }
        }
        const int stale = int(rng() % unsigned(n + 1));
        for (int j = 0; j < stale; ++j) {
            const int c = int(rng() % unsigned(n)), x = int(rng() % unsigned(n));
            if (c == x) continue;
            _bt_node_t *kept = a[x]->left;
            _binary_tree_set_left_child(a[x], a[c]);
            a[x]->left = kept;
            if (rng() % 2 != 0) {
                kept = b[x]->left;
                _binary_tree_set_left_child(b[x], b[c]);
                b[x]->left = kept;
            }
        }
        if (shared && n > 2) {
            _bt_node_t *s = a[rng() % unsigned(n)];
            if (s->left == nullptr && s->right != nullptr)
                s->left = s->right;
            else if (s->right == nullptr && s->left != nullptr)
                s->right = s->left;
        }
        ShapeLog::line("=== seed " + std::to_string(seed));
        vardelo_errno = NOT_EXCEPTION;
        _binary_tree_preorder(a[0], ShapeLog::visit, const_cast<char *>("pre"));
        _binary_tree_inorder(a[0], ShapeLog::visit, const_cast<char *>("in"));
        _binary_tree_reverse_inorder(a[0], ShapeLog::visit, const_cast<char *>("rin"));
        _binary_tree_postorder(a[0], ShapeLog::visit, const_cast<char *>("post"));
        _binary_tree_level_order(a[0], ShapeLog::visit, const_cast<char *>("lvl"));
        _binary_tree_show_indented(a[0], ShapeLog::visit_level, nullptr, 0);
        ShapeLog::line("size " + std::to_string(_binary_tree_get_size(a[0])) + " height " +
                       std::to_string(_binary_tree_get_height(a[0])) + " errno " +
                       std::to_string(vardelo_errno));
        ShapeLog::line("self " + std::to_string(_binary_tree_compare_trees(
                                     a[0], a[0], ShapeLog::compare, nullptr)));
        ShapeLog::line("other " + std::to_string(_binary_tree_compare_trees(
                                      a[0], b[0], ShapeLog::compare, nullptr)));
        ShapeLog::line("back " + std::to_string(_binary_tree_compare_trees(
                                     b[0], a[0], ShapeLog::compare, nullptr)));
        if (n > 3) {
            ShapeLog::line("sub " + std::to_string(_binary_tree_compare_trees(
                                        a[1], b[2], ShapeLog::compare, nullptr)));
        }
        if (shared) {
            for (_bt_node_t *m : a) {
                m->left = m->right = nullptr;
                _binary_tree_delete_node(m);
            }
        } else {
            _binary_tree_delete(a[0]);
        }
        for (_bt_node_t *m : b) {
            m->left = m->right = nullptr;
            _binary_tree_delete_node(m);
        }
        ShapeLog::line("errno " + std::to_string(vardelo_errno));
    }
    const std::string text = log.text();
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    if (getenv("VT_PRINT_DIGESTS") != nullptr) {
        printf("DIGEST shapes 0x%016llxull (%zu bytes)\n", static_cast<unsigned long long>(h),
               text.size());
        if (getenv("VT_DUMP_TRANSCRIPT") != nullptr) fputs(text.c_str(), stdout);
    }
    EXPECT_EQ(h, 0x8c3f4e64840db415ull);  // the previous implementation's digest
}

// ----- what the previous implementation handled and this one keeps -----------------------------

// Comparing two search trees built from 200 ascending keys (a right chain each, so 200 pending
// left results) allocates nothing and so cannot fail: the pending results stay inside the
// comparison up to 256 of them.
TEST(TreeReviewRegressions, ComparingTwoAscendingChainsOf200KeysCannotFail) {
    VT_REQUIRE_INJECTOR();
    _bt_node_t *a = binary_search_tree_new(K(1));
    _bt_node_t *b = binary_search_tree_new(K(1));
    for (intptr_t k = 2; k <= 200; ++k) {
        binary_search_tree_insert(a, K(k), vt::compare_ints, nullptr);
        binary_search_tree_insert(b, K(k == 200 ? 201 : k), vt::compare_ints, nullptr);
    }
    const long made = vt::library_allocations();
    EXPECT_EQ(_binary_tree_compare_trees(a, b, vt::compare_ints, nullptr), -1);
    EXPECT_EQ(vt::library_allocations() - made, 0);
    vt::for_each_allocation_failure([&](int) {
        vt::LogCapture log;
        EXPECT_EQ(_binary_tree_compare_trees(a, b, vt::compare_ints, nullptr), -1);
        EXPECT_EQ(log.reports(), 0);
    });
    vt::LogCapture quiet;
    binary_search_tree_delete(a);
    binary_search_tree_delete(b);
}

// The AVL walk up to the root rebalances every node on the way; with no log stream attached it
// now stops at the first node that keeps its height. Where the heights above are not those of
// the shape (a node hung by hand, here above a tree of two levels, or a removal made through the
// engine itself), the shape then depends on whether a log stream is attached: with one, the
// insertion and the removal lift the subtree above the stale node as before; without, they
// leave it unbalanced with its stale height.
std::string avl_shape(_bt_node_t *root) {
    std::string out;
    for (_bt_node_t *n : vt::nodes_of(root)) {
        out += std::to_string(vt::wrapped_key(n)) + "/" +
               std::to_string(static_cast<avl_tree_node_t>(n->key)->height) + " ";
    }
    return out;
}

TEST(TreeReviewRegressions, AvlRebalancingDoesNotDependOnTheLogStream) {
    struct Case {
        const char *name;
        std::function<void(avl_tree_t *)> change;
    };
    const std::vector<Case> cases = {
        {"insert 3", [](avl_tree_t *t) { avl_tree_insert(t, K(3), vt::compare_ints, nullptr, 1); }},
        {"remove 3", [](avl_tree_t *t) { avl_tree_remove(t, K(3), vt::compare_ints, nullptr, 1); }},
    };
    for (const Case &c : cases) {
        std::string shapes[2];
        for (int logged = 0; logged < 2; ++logged) {
            // 5 (height 1, hung by hand) above 2 (height 2) with 1 on its left (and 3 on its
            // right for the removal).
            avl_tree_t below = avl_tree_new(K(2));
            avl_tree_insert(&below, K(1), vt::compare_ints, nullptr, 1);
            if (c.name[0] == 'r') avl_tree_insert(&below, K(3), vt::compare_ints, nullptr, 1);
            avl_tree_t root = avl_tree_new(K(5));
            _binary_tree_set_left_child(root, below);
            if (logged == 1) {
                vt::LogCapture log;
                c.change(&root);
            } else {
                c.change(&root);
            }
            shapes[logged] = avl_shape(root);
            avl_tree_delete(root);
        }
        EXPECT_EQ(shapes[0], shapes[1]) << c.name << " (first without a log stream)";
        EXPECT_EQ(shapes[1].substr(0, 2), "2/") << c.name;  // 2 lifted above 5, as before
    }
}

}  // namespace
