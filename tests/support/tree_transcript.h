// Transcripts of random sequences on the tree kinds and the ordered map, for the golden texts
// the kinds' suites keep: insertions with both values of adjust_root, from the root and from
// inner handles, removals of present and absent keys, searches, walks and releases, with every
// comparison, report and trace line, result, code, and the shape after each operation that
// changed it, with the identities of its nodes and records. These texts were first taken from the implementation
// before the engine's removal became a search and an unlink and the wrapping kinds' records
// moved into their nodes' blocks; every later one must give them unchanged.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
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

namespace vt::transcripts {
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
                 normalise(log) + (shape == last_shape_ ? "shape unchanged" : "shape " + shape) +
                 "\n";
        last_shape_ = shape;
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

    static inline Transcript *current_ = nullptr;
    Kind kind_;
    bool attach_;
    FILE *stream_ = nullptr;
    std::string text_;
    std::string last_shape_;  // written out again only when an operation changed it
    std::map<_bt_node_t *, int> nodes_, before_;
    std::map<void *, int> records_;
    int next_node_ = 0, next_record_ = 0;
};

inline _bt_node_t *topmost(_bt_node_t *n) {
    while (n != nullptr && n->parent != nullptr) n = n->parent;
    return n;
}

// One random sequence on a tree kind. With `inner_handles`, a quarter of the operations start
// from a random node of the tree instead of its root (removals then with adjust_root 0).
inline void run_tree(Transcript &t, Kind kind, unsigned seed, int ops, int range,
                     bool inner_handles) {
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

inline void run_map(Transcript &t, unsigned seed, int ops, int range) {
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

struct TranscriptCase {
    const char *name;  // also the golden file's, under tests/golden/
    Kind kind;
    bool attach;         // with a log stream attached
    bool inner_handles;  // a quarter of the tree operations start from an inner node
};

// Seeds 1 to 3 with key range 8, then seed 1 with key range 40 (six operations per key of the
// range): small trees in every state, and one run that grows deep enough for every rebalancing
// case. (The same sequences with seeds 1 to 3 and ranges 8, 40 and 200 gave the digests the
// previous implementation was checked against; these are a part of them.)
inline std::string transcript_of(const TranscriptCase &c) {
    Transcript t(c.kind, c.attach);
    const std::pair<unsigned, int> runs[] = {{1, 8}, {2, 8}, {3, 8}, {1, 40}};
    for (const auto &[seed, range] : runs) {
        if (c.kind == Kind::kMap)
            run_map(t, seed, 6 * range, range);
        else
            run_tree(t, c.kind, seed, 6 * range, range, c.inner_handles);
    }
    return t.text();
}

}  // namespace vt::transcripts
