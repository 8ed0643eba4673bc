// Graphviz output: every writer's file is read back by Graphviz itself (where `dot` is
// installed), labels of any text come out escaped, the shapes match the structures, and the
// writers' allocation failures are reported.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <vardelo/vardelo.h>

#include "support.h"

namespace {

using vt::K;
using vt::V;

// Each test builds a structure through the C interface, writes it to a stream and judges the
// result in up to two ways: by looking for exact fragments and counting arrows, and by handing a
// temporary copy to Graphviz, which must neither fail nor print a message. Label callbacks follow
// the contract of snprintf and find their texts through the context pointer. The failure tests
// look at the return code, vardelo_errno and the captured reports together. The inner namespace
// further down has its own stricter versions of the helpers.
constexpr vardelo_compare_fn kCmp = vardelo_compare_integers;

// The text a writer produces, through an in-memory stream.
std::string written(const std::function<int32_t(FILE *)> &write, int32_t *result = nullptr) {
    // open_memstream allocates the buffer itself, and the pointer and length are sure to be
    // current only after a flush or close. Hence the order: close, copy, then free.
    char *buffer = nullptr;
    size_t length = 0;
    FILE *stream = open_memstream(&buffer, &length);
    const int32_t r = write(stream);
    // Callers that pass no pointer look at the text alone.
    if (result != nullptr) *result = r;
    fclose(stream);
    std::string text(buffer, length);
    free(buffer);
    return text;
}

bool dot_installed() {
    // The shell's `command -v` exits with 0 when the program is found on the PATH.
    return std::system("command -v dot >/dev/null 2>&1") == 0;
}

// Graphviz's canonical form of `text`; fails the test when dot rejects the file or warns.
std::string canonical(const std::string &text) {
    // mkstemp writes the unique name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char in[] = "/tmp/vardelo_dot_XXXXXX";
    const int fd = mkstemp(in);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
    close(fd);
    // Output and messages go to separate files, so that a warning does not mix with the canonical
    // text.
    const std::string out = std::string(in) + ".canon", err = std::string(in) + ".err";
    const int status = std::system(
        ("dot -Tcanon '" + std::string(in) + "' -o '" + out + "' 2>'" + err + "'").c_str());
    // A file that cannot be opened reads as empty, so a run that produced no output shows up in
    // the checks below and not as a crash.
    auto slurp = [](const std::string &path) {
        std::string s;
        if (FILE *f = fopen(path.c_str(), "rb")) {
            char chunk[4096];
            for (size_t n; (n = fread(chunk, 1, sizeof chunk, f)) > 0;) s.append(chunk, n);
            fclose(f);
        }
        return s;
    };
    const std::string canon = slurp(out), messages = slurp(err);
    // Both checks are needed: dot can print a warning and still exit with 0.
    EXPECT_EQ(WEXITSTATUS(status), 0) << messages << "\n" << text;
    EXPECT_EQ(messages, "") << text;
    unlink(in);
    unlink(out.c_str());
    unlink(err.c_str());
    return canon;
}

// GTEST_SKIP returns from the function it stands in. As a macro this leaves the test itself;
// inside a helper function it would leave only the helper, and the test would go on. The do-while
// makes it a single statement.
#define REQUIRE_DOT()                                                                 \
    do {                                                                              \
        if (!dot_installed()) GTEST_SKIP() << "Graphviz's dot is not installed here"; \
    } while (0)

// The search goes on one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa".
int count(const std::string &text, const std::string &what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Labels that a careless writer would turn into broken DOT.
const std::vector<std::string> &nasty_labels() {
    // Static, so the reference stays valid when its address is handed to a writer as context.
    static const std::vector<std::string> labels = {"plain",
                                                    "say \"hi\"",
                                                    "back\\slash",
                                                    "ends with \\",
                                                    "two\nlines",
                                                    "tab\there",
                                                    "{record|<f>}",
                                                    "semi; colon",
                                                    "caf\xc3\xa9",
                                                    "bad \xff byte",
                                                    "\"\\\"\\\\\"",
                                                    "<b>html?</b>",
                                                    "",
                                                    "cr\rlf",
                                                    "-> edge"};
    return labels;
}

// Keys are indexes into a table of labels.
int32_t table_label(void *item, char *buffer, int32_t size, void *context) {
    // Returns what snprintf returns: the length of the whole label, even when it did not fit in
    // `size`. The writer can tell from this that it needs a larger buffer. `%s` stops at a zero
    // byte, so the labels must not contain one.
    const auto &labels = *static_cast<const std::vector<std::string> *>(context);
    return std::snprintf(buffer, size_t(size), "%s",
                         labels[size_t(V(item)) % labels.size()].c_str());
}

// Takes no context, so callers pass nullptr for it.
int32_t integer_label(void *item, char *buffer, int32_t size, void *) {
    return std::snprintf(buffer, size_t(size), "%ld", long(V(item)));
}

TEST(Dot, EscapingKeepsEveryLabelValidAndReadable) {
    REQUIRE_DOT();
    const auto &labels = nasty_labels();
    tree_t root = tree_new(K(0), 1);
    // Key 0 sits on the root and keys 1 to 14 on its children, so each of the 15 labels is written
    // once.
    for (size_t i = 1; i < labels.size(); ++i) tree_add_child(root, tree_new(K(intptr_t(i)), 0));
    const std::string text = written([&](FILE *f) {
        // The context parameter is not const, so const is cast away here; table_label puts it back
        // and only reads.
        return tree_write_dot(root, f, table_label,
                              const_cast<std::vector<std::string> *>(&labels));
    });
    canonical(text);
    // The literals carry one more level of escaping than the file. The label that ends with a
    // backslash appears there with two, so the quote after them closes the string and is not
    // itself escaped.
    EXPECT_NE(text.find("\"say \\\"hi\\\"\""), std::string::npos);
    EXPECT_NE(text.find("\"back\\\\slash\""), std::string::npos);
    EXPECT_NE(text.find("\"ends with \\\\\""), std::string::npos);
    EXPECT_NE(text.find("\"two\\nlines\""), std::string::npos);
    EXPECT_NE(text.find("\"caf\xc3\xa9\""), std::string::npos);
    EXPECT_NE(text.find("\"bad ? byte\""), std::string::npos);
    // A raw tab or carriage return must not survive; the line break, checked above, is written as
    // a backslash and an n.
    EXPECT_EQ(text.find('\t'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The label "-> edge" has no space before its arrow, so the pattern with spaces on both sides
    // counts edges alone: 15 nodes give 14.
    EXPECT_EQ(count(text, " -> "), int(labels.size()) - 1);
    tree_delete(root);
}

// Each byte that is not part of a well-formed UTF-8 sequence becomes '?'; well-formed ones at
// the edges of the ranges pass unchanged.
TEST(Dot, OnlyWellFormedUtf8PassesThrough) {
    // One of the inputs is a literal split in two, "a\x80" and "b", because \x80b would be read as
    // a single longer hex escape.
    struct Case {
        const char *name;
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"two bytes", "\xc3\xa9", "\xc3\xa9"},
        {"U+0800", "\xe0\xa0\x80", "\xe0\xa0\x80"},
        {"U+D7FF", "\xed\x9f\xbf", "\xed\x9f\xbf"},
        {"U+E000", "\xee\x80\x80", "\xee\x80\x80"},
        {"U+10000", "\xf0\x90\x80\x80", "\xf0\x90\x80\x80"},
        {"U+10FFFF", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        {"surrogate", "\xed\xa0\x80", "???"},
        {"last surrogate", "\xed\xbf\xbf", "???"},
        {"overlong three bytes", "\xe0\x80\x80", "???"},
        {"overlong four bytes", "\xf0\x80\x80\x80", "????"},
        {"overlong two bytes", "\xc0\xaf", "??"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "????"},
        {"lead F5", "\xf5\x80\x80\x80", "????"},
        {"lone continuation",
         "a\x80"
         "b",
         "a?b"},
        {"cut short", "\xe2\x82", "??"},
        {"cut short before ASCII", "\xe2\x82z", "??z"},
    };
    std::vector<std::string> labels;
    for (const Case &c : cases) labels.push_back(c.in);
    tree_t root = tree_new(K(0), 1);
    for (size_t i = 1; i < labels.size(); ++i) tree_add_child(root, tree_new(K(intptr_t(i)), 0));
    const std::string text =
        written([&](FILE *f) { return tree_write_dot(root, f, table_label, &labels); });
    for (const Case &c : cases)
        EXPECT_NE(text.find("[label=\"" + c.out + "\"]"), std::string::npos) << c.name << "\n"
                                                                             << text;
    if (dot_installed()) canonical(text);  // and Graphviz reads it without a warning
    tree_delete(root);
}

TEST(Dot, BinaryTreeKindsShowTheirRecords) {
    REQUIRE_DOT();
    srand(5);
    std::vector<intptr_t> keys;
    for (int i = 1; i <= 40; ++i) keys.push_back(i);
    // Sorted keys would turn the plain search tree into a single chain.
    std::shuffle(keys.begin(), keys.end(), std::mt19937(8));
    avl_tree_t avl = avl_tree_new(K(keys[0]));
    red_black_tree_t rb = red_black_tree_new(K(keys[0]));
    treap_tree_t treap = treap_tree_new(K(keys[0]));
    binary_search_tree_t bst = binary_search_tree_new(K(keys[0]));
    vardelo_set_quiet_misses(1);
    for (size_t i = 1; i < keys.size(); ++i) {
        // The balancing trees are passed by address, since an insert can put another node at the
        // root. The plain search tree keeps its first node as root and is passed by value.
        avl_tree_insert(&avl, K(keys[i]), kCmp, nullptr, 1);
        red_black_tree_insert(&rb, K(keys[i]), kCmp, nullptr, 1);
        treap_tree_insert(&treap, K(keys[i]), kCmp, nullptr, 1);
        binary_search_tree_insert(bst, K(keys[i]), kCmp, nullptr);
    }
    vardelo_set_quiet_misses(0);
    const int n = int(keys.size());

    const std::string a =
        written([&](FILE *f) { return avl_tree_write_dot(avl, f, integer_label, nullptr); });
    canonical(a);
    // The pattern is a backslash, an n and "h=": the line break inside the label is itself an
    // escape. One match for each node is expected.
    EXPECT_EQ(count(a, "\\nh="), n);
    // The root carries the tree's height.
    EXPECT_NE(a.find("\\nh=" + std::to_string(avl_tree_get_height(avl)) + "\""), std::string::npos);
    const std::string r =
        written([&](FILE *f) { return red_black_tree_write_dot(rb, f, integer_label, nullptr); });
    canonical(r);
    // Each node is filled either red or black, so the two counts add up to the number of nodes.
    EXPECT_EQ(count(r, "fillcolor=red") + count(r, "fillcolor=black"), n);
    // No label function is given here, so this also covers the writer's own default text.
    const std::string t =
        written([&](FILE *f) { return treap_tree_write_dot(treap, f, nullptr, nullptr); });
    canonical(t);
    EXPECT_EQ(count(t, "\\np="), n);
    const std::string b =
        written([&](FILE *f) { return _binary_tree_write_dot(bst, f, integer_label, nullptr); });
    canonical(b);
    for (intptr_t k : keys)
        EXPECT_NE(b.find("[label=\"" + std::to_string(k) + "\"]"), std::string::npos);
    // Each visible arrow is one parent-child link.
    for (const std::string *text : {&a, &r, &t, &b})
        EXPECT_EQ(count(*text, " -> ") - count(*text, "[style=invis]"), n - 1);

    vardelo_set_quiet_misses(1);
    avl_tree_delete(avl);
    red_black_tree_delete(rb);
    treap_tree_delete(treap);
    binary_search_tree_delete(bst);
    vardelo_set_quiet_misses(0);
}

TEST(Dot, MultiwayTreesAndTheGraph) {
    REQUIRE_DOT();
    b_tree_t b = b_tree_new(2);
    for (int i = 1; i <= 30; ++i) b_tree_insert(b, K(i), kCmp, nullptr, 0);
    const std::string bt =
        written([&](FILE *f) { return b_tree_write_dot(b, f, integer_label, nullptr); });
    canonical(bt);
    EXPECT_NE(bt.find("shape=box"), std::string::npos);
    // Keys that share a box are joined by " | ", so a box of m keys has m - 1 separators and one
    // label. A box "3 | 4 | 5" gives 2 + 1 = 3, and the sum over all boxes is the number of keys.
    EXPECT_EQ(count(bt, " | ") + count(bt, "[label=\""), 30);

    trie_tree_t trie = trie_new(nullptr);
    // Each word is stored as its own item, which lets the callback print the item as a string. The
    // literals outlive the trie.
    for (const char *w : {"tea", "ten", "to", "inn"}) trie_insert(trie, w, (void *)w);
    // A lambda without captures converts to the plain function pointer that the C interface takes.
    auto word = [](void *item, char *buffer, int32_t size, void *) {
        return std::snprintf(buffer, size_t(size), "%s", static_cast<const char *>(item));
    };
    const std::string tr = written([&](FILE *f) { return trie_write_dot(trie, f, word, nullptr); });
    canonical(tr);
    EXPECT_NE(tr.find("[label=\"tea\"]"), std::string::npos);
    // A node that ends a word shows the word, another one its letter. The last n of "ten" and of
    // "inn" end words, so this label comes from the first n of "inn".
    EXPECT_NE(tr.find("[label=\"n\"]"), std::string::npos);

    graph_t g = graph_new(5, graph_matrix_get_implementation(), nullptr, nullptr);
    graph_add_vertex(g, "A \"start\"", nullptr);
    // A vertex without a label is written with its index instead, here "1".
    graph_add_vertex(g, nullptr, nullptr);
    graph_add_vertex(g, "C", nullptr);
    graph_add_edge(g, 0, 1, 2.5, "road", nullptr);
    graph_add_edge(g, 1, 2, 1, nullptr, nullptr);
    graph_add_edge(g, 2, 0, 4, "back\\way", nullptr);
    vt::LogCapture log;
    const std::string gr =
        written([&](FILE *f) { return graph_write_dot(g, f, nullptr, nullptr, nullptr); });
    EXPECT_EQ(log.reports(), 0);  // the edge store traces its enumeration; no reports
    const std::string canon = canonical(gr);
    EXPECT_NE(gr.find("v0 [label=\"A \\\"start\\\"\"]"), std::string::npos);
    EXPECT_NE(gr.find("v1 [label=\"1\"]"), std::string::npos);
    // An edge shows its label and then its weight, or the weight alone when it has no label.
    // Weights are written without needless decimals: 1, not 1.0.
    EXPECT_NE(gr.find("v0 -> v1 [label=\"road 2.5\"]"), std::string::npos);
    EXPECT_NE(gr.find("v1 -> v2 [label=\"1\"]"), std::string::npos);
    EXPECT_NE(gr.find("v2 -> v0 [label=\"back\\\\way 4\"]"), std::string::npos);
    EXPECT_EQ(count(canon, " -> "), int(graph_get_dimension(g)));
    // For a graph the callback receives the vertex itself, not its label, so it can ask for the
    // identifier.
    auto name = [](void *item, char *buffer, int32_t size, void *) {
        return std::snprintf(buffer, size_t(size), "#%u",
                             vertex_get_identifier(static_cast<vertex_t>(item)));
    };
    const std::string named =
        written([&](FILE *f) { return graph_write_dot(g, f, name, nullptr, nullptr); });
    EXPECT_NE(named.find("v2 [label=\"#2\"]"), std::string::npos);
    graph_delete(g);
    trie_delete(trie);
    b_tree_delete(b);
}

TEST(Dot, EmptyStructuresAndRefusals) {
    // Starts at 1, so the 0 expected below must have come from the writer.
    int32_t result = 1;
    // For this writer a null tree is simply an empty one and gives a complete graph without nodes.
    // The writers called with null further down refuse it.
    EXPECT_EQ(written([](FILE *f) { return _binary_tree_write_dot(nullptr, f, nullptr, nullptr); },
                      &result),
              "digraph binary_tree {\n  graph [ordering=out];\n}\n");
    EXPECT_EQ(result, 0);
    b_tree_t b = b_tree_new(3);
    EXPECT_EQ(
        count(written([&](FILE *f) { return b_tree_write_dot(b, f, nullptr, nullptr); }), " -> "),
        0);
    vt::LogCapture log;
    // The inner expectation checks the return value and the outer one the error code. Here the
    // structure is valid and the stream is null; in the next four cases it is the other way round.
    EXPECT_EQ(
        vt::errno_after([&] { EXPECT_EQ(b_tree_write_dot(b, nullptr, nullptr, nullptr), -1); }),
        NULL_POINTER);
    EXPECT_EQ(vt::errno_after([] {
                  EXPECT_EQ(graph_write_dot(nullptr, stdout, nullptr, nullptr, nullptr), -1);
              }),
              NULL_POINTER);
    EXPECT_EQ(
        vt::errno_after([] { EXPECT_EQ(trie_write_dot(nullptr, stdout, nullptr, nullptr), -1); }),
        NULL_POINTER);
    EXPECT_EQ(
        vt::errno_after([] { EXPECT_EQ(tree_write_dot(nullptr, stdout, nullptr, nullptr), -1); }),
        NULL_POINTER);
    EXPECT_EQ(vt::errno_after([] {
                  EXPECT_EQ(scapegoat_tree_write_dot(nullptr, stdout, nullptr, nullptr), -1);
              }),
              NULL_POINTER);
    EXPECT_EQ(vt::errno_after([] {
                  EXPECT_EQ(red_black_tree_write_dot(nullptr, nullptr, nullptr, nullptr), -1);
              }),
              NULL_POINTER);
    // One report is expected for each of the six refused calls, in the order in which they were
    // made.
    EXPECT_EQ(log.report_modules(),
              (std::vector<std::string>{"src/b_tree", "src/graph", "src/trie_tree", "src/tree",
                                        "src/scapegoat", "src/red_black_tree"}));
    b_tree_delete(b);
}

TEST(Dot, LongLabelsAreWrittenWholeAndTheirBlockCanFail) {
    const std::string long_label(1000, 'x');
    // For key 7 the label is 1001 bytes long, a thousand x and the digit, and the return value
    // says so whatever `size` is.
    auto long_one = [](void *item, char *buffer, int32_t size, void *context) {
        const auto &text = *static_cast<const std::string *>(context);
        return std::snprintf(buffer, size_t(size), "%s%ld", text.c_str(), long(V(item)));
    };
    splay_tree_t t = splay_tree_new(K(7));
    const std::string text = written([&](FILE *f) {
        return _binary_tree_write_dot(t, f, long_one, const_cast<std::string *>(&long_label));
    });
    EXPECT_NE(text.find("\"" + long_label + "7\""), std::string::npos);
    // Without the injector only the failure half is left out; the long label above has been
    // checked by then.
    if (vt::injector_available()) {
        vt::fail_nth_allocation(1);
        // The result starts as success and vardelo_errno as "no exception", so both signs of
        // failure must be set by the call itself.
        int32_t result = 0;
        vt::LogCapture log;
        vardelo_errno = NOT_EXCEPTION;
        written(
            [&](FILE *f) {
                return _binary_tree_write_dot(t, f, long_one,
                                              const_cast<std::string *>(&long_label));
            },
            &result);
        EXPECT_TRUE(vt::injected_failure_happened());
        vt::fail_nth_allocation(0);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
        // The report names the shared binary tree module, because a splay tree is written by that
        // common function.
        EXPECT_EQ(log.report_modules(), std::vector<std::string>{"src/binary_tree_common"});
    }
    splay_tree_delete(t);
}

TEST(Dot, EveryWriterAllocationFailureIsReportedAndLeaksNothing) {
    VT_REQUIRE_INJECTOR();
    // A general tree deep enough that the walk's path must grow, and labels long enough to need
    // their own block: every allocation the writers make is failed once.
    tree_t root = tree_new(K(0), 1);
    tree_t last = root;
    // Makes a chain and not a wide tree: the path of a walk grows with depth, here up to 300
    // nodes.
    for (int i = 1; i < 300; ++i) {
        // The second argument alternates between 0 and 1, so both kinds of node lie on the path.
        tree_t child = tree_new(K(i), i % 2);
        tree_add_child(last, child);
        last = child;
    }
    const std::string padding(300, 'k');
    auto padded = [](void *item, char *buffer, int32_t size, void *context) {
        return std::snprintf(buffer, size_t(size), "%s%ld",
                             static_cast<const std::string *>(context)->c_str(), long(V(item)));
    };
    void *context = const_cast<std::string *>(&padding);
    graph_t g = graph_new(3, graph_matrix_get_implementation(), nullptr, nullptr);
    graph_add_vertex(g, "a", nullptr);
    graph_add_vertex(g, "b", nullptr);
    graph_add_edge(g, 0, 1, 1, "e", nullptr);
    b_tree_t b = b_tree_new(2);
    trie_tree_t trie = trie_new(nullptr);
    trie_insert(trie, "ab", K(1));
    for (int i = 0; i < 10; ++i) b_tree_insert(b, K(i), kCmp, nullptr, 0);
    // Every entry takes just the stream, so one loop can treat all the writers alike. The lambdas
    // capture by reference and must not outlive the structures above.
    const std::vector<std::function<int32_t(FILE *)>> writers = {
        [&](FILE *f) { return tree_write_dot(root, f, padded, context); },
        [&](FILE *f) { return graph_write_dot(g, f, padded, padded, context); },
        [&](FILE *f) { return b_tree_write_dot(b, f, padded, context); },
        [&](FILE *f) { return trie_write_dot(trie, f, padded, context); },
    };
    for (size_t w = 0; w < writers.size(); ++w) {
        // Adds the writer's index to each failure message, as the checks below are the same for
        // all of them.
        SCOPED_TRACE(w);
        const int failures = vt::for_each_allocation_failure([&](int failing) {
            // Counted around the whole call: when a later allocation fails, the blocks obtained
            // before it must be released again.
            const long live = vt::library_live_blocks();
            int32_t result = 0;
            vardelo_errno = NOT_EXCEPTION;
            written(writers[w], &result);
            EXPECT_EQ(vt::library_live_blocks(), live);
            // A run in which no allocation was made to fail has to succeed. All runs write the
            // same structure, so a failed write must also leave it fit to be written again.
            if (failing > 0 && vt::injected_failure_happened()) {
                EXPECT_EQ(result, -1);
                EXPECT_EQ(vardelo_errno, MEMORY_ALLOCATION);
            } else {
                EXPECT_EQ(result, 0);
            }
        });
        // Without at least one injected failure the checks above would prove nothing.
        EXPECT_GT(failures, 0);
    }
    graph_delete(g);
    b_tree_delete(b);
    trie_delete(trie);
    tree_delete(root);
}

}  // namespace

// ----- Hostile labels through every writer, labels past Graphviz's string limit, and a degenerate
// tree of a million nodes (read back by dot and nop).
// Kept in a namespace of their own, apart from the helpers above.

namespace {
namespace hostile_labels_and_deep_trees {

// Inside this namespace the name hides the outer helper. This one asks for nop as well, which the
// test of over-long labels runs.
bool dot_installed() {
    return std::system("command -v dot >/dev/null 2>&1 && command -v nop >/dev/null 2>&1") == 0;
}

// Graphviz's verdict on `text`: true when dot reads it without error or warning.
bool dot_accepts(const std::string &text, std::string *canon = nullptr,
                 const std::string &tool = "dot -Tcanon") {
    char in[] = "/tmp/vardelo_review_dot_XXXXXX";
    const int fd = mkstemp(in);
    if (fd < 0) return false;
    // fdopen takes over the descriptor, so fclose both flushes the text before the tool reads it
    // and closes the file; a separate close would be one too many.
    FILE *f = fdopen(fd, "w");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    const std::string out = std::string(in) + ".canon", err = std::string(in) + ".err";
    // `tool` is a command with its options and therefore stays outside the quotes that protect the
    // file names.
    const int rc =
        std::system((tool + " '" + std::string(in) + "' >'" + out + "' 2>'" + err + "'").c_str());
    std::string errors, canon_text;
    if (FILE *e = fopen(err.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, e)) > 0) errors.append(buf, n);
        fclose(e);
    }
    if (FILE *c = fopen(out.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, c)) > 0) canon_text.append(buf, n);
        fclose(c);
    }
    std::remove(in);
    std::remove(out.c_str());
    std::remove(err.c_str());
    if (canon) *canon = canon_text;
    // Messages make the test fail here, with their text, even when the tool exits with 0. The
    // false result then lets the caller's own expectation show which writer was at work.
    if (!errors.empty()) ADD_FAILURE() << errors;
    return rc == 0 && errors.empty();
}

std::string captured(const std::function<int32_t(FILE *)> &write) {
    char *buffer = nullptr;
    size_t length = 0;
    FILE *f = open_memstream(&buffer, &length);
    // Unlike `written`, this helper demands success itself, so its callers need to judge only the
    // text.
    EXPECT_EQ(write(f), 0);
    fclose(f);
    std::string text(buffer, length);
    free(buffer);
    return text;
}

// Hostile labels: each key names one of these strings.
std::vector<std::string> hostile_labels() {
    std::vector<std::string> labels = {"\"",          "\\",        "\\\"",   "a\nb",
                                       "\r\n",        "end\\",     "\"\"\"", "{}[];->",
                                       "<b>html</b>", "tab\there", "\\n",    "\\l"};
    // Holds every byte value but zero, which would end a C string: control characters, quotes, and
    // high bytes that form no valid UTF-8.
    std::string binary;
    for (int c = 1; c < 256; ++c) binary.push_back(static_cast<char>(c));
    labels.push_back(binary);
    // 3002 bytes with the quote and the backslash at the very end, so escaping must still be right
    // far into a long label.
    labels.push_back(std::string(3000, 'x') + "\"\\");
    return labels;
}

// Keeps to the contract of snprintf by hand. With a size of 8 and the 3002-byte label it copies 7
// bytes, adds the zero and returns 3002.
int32_t label_of_index(void *item, char *buffer, int32_t size, void *context) {
    const auto &labels = *static_cast<std::vector<std::string> *>(context);
    const std::string &s = labels[static_cast<size_t>(V(item)) % labels.size()];
    // With a size of 0 nothing may be written, and size - 1 would turn into a huge size_t; the
    // length is still returned.
    if (size > 0) {
        const size_t n = std::min(s.size(), static_cast<size_t>(size - 1));
        memcpy(buffer, s.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int32_t>(s.size());
}

TEST(Dot, HostileLabelsGiveValidDotForTreesAndGraphs) {
    if (!dot_installed()) GTEST_SKIP() << "Graphviz's dot is not installed here";
    std::vector<std::string> labels = hostile_labels();
    const intptr_t n = static_cast<intptr_t>(labels.size());

    red_black_tree_t rb = nullptr;
    // A null handle stands for an empty tree. The first insert creates the root, which is why the
    // address is passed.
    for (intptr_t k = 0; k < n; ++k) red_black_tree_insert(&rb, K(k), vt::compare_ints, nullptr, 1);
    EXPECT_TRUE(dot_accepts(captured(
        [&](FILE *f) { return red_black_tree_write_dot(rb, f, label_of_index, &labels); })));
    red_black_tree_delete(rb);

    b_tree_t b = b_tree_new(2);
    for (intptr_t k = 0; k < n; ++k) b_tree_insert(b, K(k), vt::compare_ints, nullptr, 0);
    EXPECT_TRUE(dot_accepts(
        captured([&](FILE *f) { return b_tree_write_dot(b, f, label_of_index, &labels); })));
    b_tree_delete(b);

    tree_t root = tree_new(K(0), 1);
    for (intptr_t k = 1; k < n; ++k) tree_add_child(root, tree_new(K(k), 1));
    EXPECT_TRUE(dot_accepts(
        captured([&](FILE *f) { return tree_write_dot(root, f, label_of_index, &labels); })));
    tree_delete(root);

    trie_tree_t trie = trie_new(nullptr);
    const char *words[] = {"a", "ab", "abc", "b", "zz"};
    // Items run from 1 to 5, so none of the words is stored with a zero item.
    for (intptr_t k = 0; k < 5; ++k) trie_insert(trie, words[k], K(k + 1));
    EXPECT_TRUE(dot_accepts(
        captured([&](FILE *f) { return trie_write_dot(trie, f, label_of_index, &labels); })));
    trie_delete(trie);

    // The graph's default labels are the vertex and edge labels themselves.
    for (graph_implementation_t impl :
         {graph_matrix_get_implementation(), graph_list_get_implementation()}) {
        graph_t g = graph_new(static_cast<uint32_t>(n), impl, vertex_delete, edge_delete);
        for (intptr_t k = 0; k < n; ++k)
            graph_add_vertex(g, labels[static_cast<size_t>(k)].c_str(), nullptr);
        // Joins the vertices into a path. Edge k takes label n - k, so with 14 labels the edges
        // use 13 down to 1 while the vertices use them in rising order.
        for (intptr_t k = 1; k < n; ++k)
            graph_add_edge(g, static_cast<uint32_t>(k - 1), static_cast<uint32_t>(k), 1.5,
                           labels[static_cast<size_t>(n - k)].c_str(), nullptr);
        std::string canon;
        EXPECT_TRUE(dot_accepts(
            captured([&](FILE *f) { return graph_write_dot(g, f, nullptr, nullptr, nullptr); }),
            &canon));
        // Searches for the run of x alone, since the quote and backslash after it do not appear
        // unescaped in the canonical text.
        EXPECT_NE(canon.find(std::string(3000, 'x')), std::string::npos)
            << "the long label is kept whole";
        graph_delete(g);
    }
}

// Graphviz reads one quoted string of at most 16384 bytes; a longer label has to be written as
// a concatenation ("..." + "...") to stay readable. The writers put it in one quoted string,
// which dot refuses ("syntax error ... longer than 16384?"): src/internal/dot.h.
TEST(Dot, LabelLongerThanGraphvizsStringLimitStaysReadable) {
    if (!dot_installed()) GTEST_SKIP() << "Graphviz's dot is not installed here";
    std::vector<std::string> labels = {std::string(100000, 'y')};
    graph_t g = graph_new(2, graph_list_get_implementation(), vertex_delete, edge_delete);
    graph_add_vertex(g, labels[0].c_str(), nullptr);
    graph_add_vertex(g, "b", nullptr);
    graph_add_edge(g, 0, 1, 1, labels[0].c_str(), nullptr);
    std::string canon;
    // Read back without a layout (nop), which has no limits on node or edge sizes.
    EXPECT_TRUE(dot_accepts(
        captured([&](FILE *f) { return graph_write_dot(g, f, nullptr, nullptr, nullptr); }), &canon,
        "nop"));
    graph_delete(g);
    // The same text now comes through a callback. The table has one entry, so the modulo gives
    // index 0 for any key.
    red_black_tree_t rb = red_black_tree_new(K(0));
    EXPECT_TRUE(dot_accepts(
        captured([&](FILE *f) { return red_black_tree_write_dot(rb, f, label_of_index, &labels); }),
        nullptr, "nop"));
    red_black_tree_delete(rb);
}

TEST(Dot, DegenerateTreeOfAMillionNodesIsWrittenWithoutRecursion) {
    constexpr intptr_t kNodes = 1000000;
    _binary_tree_t root = _binary_tree_new(K(0));
    _binary_tree_t last = root;
    for (intptr_t k = 1; k < kNodes; ++k) {
        _binary_tree_t node = _binary_tree_new(K(k));
        // Each node goes on the same side of the one before, which makes a chain a million levels
        // deep. A writer that called itself once per level would run out of stack.
        _binary_tree_set_parent(node, last, 1);
        last = node;
    }
    // Only the return code matters for the big tree, so its text is discarded and not held in
    // memory.
    FILE *sink = fopen("/dev/null", "w");
    ASSERT_NE(sink, nullptr);
    EXPECT_EQ(_binary_tree_write_dot(root, sink, nullptr, nullptr), 0);
    fclose(sink);
    // As the text of the chain is thrown away, this tree of two nodes shows that links really are
    // written. Its child is on the other side, -1. Both nodes live only inside the callback, and
    // deleting `a` takes its child `b` with it.
    const std::string small = captured([&](FILE *f) {
        _binary_tree_t a = _binary_tree_new(K(1)), b = _binary_tree_new(K(2));
        _binary_tree_set_parent(b, a, -1);
        const int32_t rc = _binary_tree_write_dot(a, f, nullptr, nullptr);
        _binary_tree_delete(a);
        return rc;
    });
    EXPECT_NE(small.find("->"), std::string::npos);
    _binary_tree_delete(root);
}

}  // namespace hostile_labels_and_deep_trees
}  // namespace
