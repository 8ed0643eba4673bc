// vardelo graph files: edge lists, DIMACS and Matrix Market readers and writers, and the
// undirected DOT output.
//
// Readers take the stream in blocks (kReadBlock bytes, more only for a longer line) and hand
// one line at a time to a parser that never looks past the line's end. A line is read with a
// Cursor that knows its number and start, so every complaint names the line and column. The
// graph is made only once its size is known: the DIMACS and Matrix Market header lines give
// it, and the edges then go into the graph as they are read; an edge list gives its size only
// at the end, so its arcs wait in a chain of compact blocks (16 bytes each), are ordered by
// source (a stable counting sort into a second chain: the store then fills vertex after
// vertex, three times as fast as in file order on a random graph of 10^6 vertices), and are
// released block by block as the graph takes them. Whatever fails, the reader releases what it
// made: the caller gets the whole graph or null.
//
// Numbers: identifiers are unsigned decimal integers; costs are decimal numbers read exactly
// by the fast path (at most 19 significant digits forming a value below 2^53, power of ten
// within 22) and by strtod beyond it, with the locale's decimal point put in place of '.', so
// that the file's notation is the C locale's whatever the process's is.
#include "graph_io.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "internal/check.h"
#include "internal/graph.h"
#include "internal/memory.h"
#include "internal/per_thread.h"

namespace {

constexpr const char kModule[] = "src/graph_io";
constexpr uint32_t kNone = UINT32_MAX;
// Identifiers a graph can hold: graph_new takes at most INT32_MAX slots.
constexpr uint64_t kMaxIdentifier = INT32_MAX - 1;
constexpr int32_t kReadBlock = 1 << 16;

// The exported reader at work on this thread: the helpers' refusals name it in the thread's
// message (vardelo_last_error).
VD_PER_THREAD const char *current_reader = nullptr;

// ----- reading lines ---------------------------------------------------------------------------

// The stream's lines, one at a time, without their line end ("\n" or "\r\n").
class LineReader {
public:
    explicit LineReader(FILE *in) : in_(in), buffer_(vardelo::detail::new_array<char>(kReadBlock)) {
        if (buffer_ != nullptr) capacity_ = kReadBlock;
    }
    ~LineReader() {
        if (buffer_ != nullptr) _delete(buffer_);
    }
    LineReader(const LineReader &) = delete;
    LineReader &operator=(const LineReader &) = delete;

    bool ready() const { return buffer_ != nullptr; }
    // False at the end of the stream, or when it failed (failed() says which: a read error
    // or no room for a long line).
    bool next(const char **begin, const char **end) {
        for (;;) {
            const char *start = buffer_ + position_;
            const char *stop = static_cast<const char *>(memchr(start, '\n', fill_ - position_));
            if (stop != nullptr) {
                position_ = static_cast<int32_t>(stop - buffer_) + 1;
                return deliver(start, stop, begin, end);
            }
            if (eof_) {
                if (position_ == fill_) return false;
                position_ = fill_;  // the last line has no line end
                return deliver(start, buffer_ + fill_, begin, end);
            }
            if (!refill()) return false;
        }
    }
    bool failed() const { return failed_; }
    uint64_t line() const { return line_; }

private:
    FILE *in_;
    char *buffer_;
    int32_t capacity_ = 0;
    int32_t position_ = 0;  // first byte not handed out
    int32_t fill_ = 0;      // bytes held
    uint64_t line_ = 0;
    bool eof_ = false;
    bool failed_ = false;

    bool deliver(const char *start, const char *stop, const char **begin, const char **end) {
        if (stop > start && stop[-1] == '\r') --stop;
        ++line_;
        *begin = start;
        *end = stop;
        return true;
    }

    // Moves the unread bytes to the front, makes room if the line fills the buffer, reads more.
    bool refill() {
        const int32_t kept = fill_ - position_;
        if (position_ > 0) memmove(buffer_, buffer_ + position_, size_t(kept));
        position_ = 0;
        fill_ = kept;
        if (fill_ == capacity_) {
            char *grown = vardelo::detail::resize_array<char>(buffer_, int64_t{capacity_} * 2);
            if (grown == nullptr) {
                vardelo_errno = MEMORY_ALLOCATION;
                failed_ = true;
                return false;
            }
            buffer_ = grown;
            capacity_ *= 2;
        }
        const size_t got = fread(buffer_ + fill_, 1, size_t(capacity_ - fill_), in_);
        fill_ += static_cast<int32_t>(got);
        if (got == 0 || fill_ < capacity_) {
            if (ferror(in_) != 0) {
                vardelo_errno = INVALID_INPUT;
                failed_ = true;
                return false;
            }
            if (feof(in_) != 0) eof_ = true;
        }
        return true;
    }
};

// ----- parsing one line ----------------------------------------------------------------------

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Exact powers of ten for the fast path of number reading.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

struct Cursor {
    const char *begin;  // the line's first byte
    const char *p;
    const char *end;
    uint64_t line;

    uint64_t column() const { return static_cast<uint64_t>(p - begin) + 1; }
    bool at_end() const { return p == end; }
    void skip_blanks() {
        while (p < end && is_blank(*p)) ++p;
    }
    // Blanks, then at most one comma and blanks again (edge lists).
    void skip_separator() {
        skip_blanks();
        if (p < end && *p == ',') {
            ++p;
            skip_blanks();
        }
    }

    // An unsigned decimal integer up to `limit`.
    bool unsigned_integer(uint64_t limit, uint64_t *value) {
        if (p == end || !is_digit(*p)) return false;
        const char *q = p;
        uint64_t v = 0;
        for (; q < end && is_digit(*q); ++q) {
            const uint64_t digit = static_cast<uint64_t>(*q - '0');
            if (digit > limit || v > (limit - digit) / 10) return false;
            v = v * 10 + digit;
        }
        p = q;
        *value = v;
        return true;
    }

    // A finite decimal number: [+-] digits [. digits] [(e|E) [+-] digits]. The word ends at a
    // blank, a comma or the line's end; anything else there makes it malformed.
    bool number(double *value) {
        const char *start = p;
        const char *q = p;
        bool negative = false;
        if (q < end && (*q == '-' || *q == '+')) negative = *q++ == '-';
        const char *unsigned_start = q;
        uint64_t mantissa = 0;
        int32_t digits = 0;    // significant digits kept in `mantissa`
        int64_t exponent = 0;  // of ten, applied to `mantissa`
        bool dropped = false;  // a nonzero digit did not fit
        bool any = false;
        for (; q < end && is_digit(*q); ++q) {
            any = true;
            if (digits < 19) {
                mantissa = mantissa * 10 + static_cast<uint64_t>(*q - '0');
                if (mantissa != 0) ++digits;
            } else {
                ++exponent;
                dropped |= *q != '0';
            }
        }
        if (q < end && *q == '.') {
            ++q;
            for (; q < end && is_digit(*q); ++q) {
                any = true;
                if (digits < 19) {
                    mantissa = mantissa * 10 + static_cast<uint64_t>(*q - '0');
                    if (mantissa != 0) ++digits;
                    --exponent;
                } else {
                    dropped |= *q != '0';
                }
            }
        }
        if (!any) return false;
        if (q < end && (*q == 'e' || *q == 'E')) {
            ++q;
            bool minus = false;
            if (q < end && (*q == '-' || *q == '+')) minus = *q++ == '-';
            if (q == end || !is_digit(*q)) return false;
            int64_t e = 0;
            for (; q < end && is_digit(*q); ++q)
                if (e < 100000) e = e * 10 + (*q - '0');
            exponent += minus ? -e : e;
        }
        if (q < end && !is_blank(*q) && *q != ',') return false;
        p = q;
        double v;
        if (mantissa == 0) {
            v = 0.0;
        } else if (!dropped && mantissa < (uint64_t{1} << 53) && exponent >= -22 &&
                   exponent <= 22) {
            v = static_cast<double>(mantissa);
            v = exponent < 0 ? v / kPowers[-exponent] : v * kPowers[exponent];
        } else if (!slow_number(unsigned_start, q, &v)) {
            p = start;
            return false;
        }
        v = negative ? -v : v;
        // NaN cannot come out of the digits; an overflow gives infinity.
        if (v - v != 0.0) {
            p = start;
            return false;
        }
        *value = v;
        return true;
    }

    // strtod over a copy of the word, with '.' replaced by the locale's decimal point.
    static bool slow_number(const char *start, const char *stop, double *value) {
        char word[128];
        const char *point = localeconv()->decimal_point;
        const size_t point_length = strlen(point);
        size_t n = 0;
        for (const char *s = start; s < stop; ++s) {
            if (n + point_length + 1 >= sizeof word) return false;
            if (*s == '.') {
                memcpy(word + n, point, point_length);
                n += point_length;
            } else {
                word[n++] = *s;
            }
        }
        word[n] = '\0';
        char *rest = nullptr;
        *value = strtod(word, &rest);
        return rest == word + n;
    }

    // The next word, case folded into `word` (at most `size` - 1 bytes; longer words are cut).
    void word(char *out, size_t size) {
        size_t n = 0;
        while (p < end && !is_blank(*p)) {
            char c = *p++;
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (n + 1 < size) out[n++] = c;
        }
        out[n] = '\0';
    }
};

// Stores INVALID_INPUT with the message "<reader>: line L, column C: expected <what>", which
// the attached log also receives as a line of its own after the report; false.
bool malformed(const Cursor &at, const char *what) {
    const char *vd_public_name = current_reader;
    const auto line = static_cast<unsigned long long>(at.line);
    const auto column = static_cast<unsigned long long>(at.column());
    VD_REPORT_SAYING(INVALID_INPUT, "line %llu, column %llu: expected %s", line, column, what);
    VD_TRACE("[graph read] line %llu, column %llu: expected %s\n", line, column, what);
    return false;
}

// MEMORY_ALLOCATION, reported for the reader at work; false.
bool out_of_memory() {
    const char *vd_public_name = current_reader;
    VD_REPORT_SAYING(MEMORY_ALLOCATION, "out of memory");
    return false;
}

// ----- building the graph ---------------------------------------------------------------------

// A graph under construction: released unless handed out.
class GraphBuilder {
public:
    ~GraphBuilder() {
        if (graph_ == nullptr) return;
        const int32_t code = vardelo_errno;  // the reason for giving up, not the release's
        graph_delete(graph_);
        vardelo_errno = code;
    }
    GraphBuilder() = default;
    GraphBuilder(const GraphBuilder &) = delete;
    GraphBuilder &operator=(const GraphBuilder &) = delete;

    // A graph of `vertices` present vertices on `store`; false (MEMORY_ALLOCATION) when it
    // cannot be made.
    bool make(uint64_t vertices, graph_implementation_t store, bool both_ways) {
        both_ways_ = both_ways;
        const int32_t code = vardelo_errno;
        graph_ =
            graph_new(static_cast<uint32_t>(vertices == 0 ? 1 : vertices), store, nullptr, nullptr);
        if (graph_ == nullptr) return out_of_memory();
        for (uint64_t i = 0; i < vertices; ++i)
            if (graph_add_vertex(graph_, nullptr, nullptr) == kNone) return out_of_memory();
        vardelo_errno = code;
        return true;
    }

    // Adds u -> v (and v -> u when both ways); false (MEMORY_ALLOCATION) when it failed.
    bool add(uint32_t u, uint32_t v, double cost) {
        const int32_t code = vardelo_errno;
        vardelo_errno = NOT_EXCEPTION;
        graph_add_edge(graph_, u, v, cost, nullptr, nullptr);
        if (both_ways_ && u != v && vardelo_errno == NOT_EXCEPTION)
            graph_add_edge(graph_, v, u, cost, nullptr, nullptr);
        if (vardelo_errno != NOT_EXCEPTION) return out_of_memory();
        vardelo_errno = code;
        return true;
    }

    graph_t release() {
        graph_t g = graph_;
        graph_ = nullptr;
        return g;
    }
    bool made() const { return graph_ != nullptr; }

private:
    graph_t graph_ = nullptr;
    bool both_ways_ = false;
};

// The arcs of an edge list, kept until the vertex count is known: blocks of kArcsPerBlock,
// released first to last as they are handed to the graph.
struct Arc {
    uint32_t u;
    uint32_t v;
    double cost;
};
constexpr int32_t kArcsPerBlock = 4095;
struct ArcBlock {
    ArcBlock *next;
    int32_t count;
    Arc arcs[kArcsPerBlock];
};

class ArcChain {
public:
    ArcChain() = default;
    ~ArcChain() {
        while (head_ != nullptr) {
            ArcBlock *next = head_->next;
            _delete(head_);
            head_ = next;
        }
    }
    ArcChain(const ArcChain &) = delete;
    ArcChain &operator=(const ArcChain &) = delete;

    bool push(uint32_t u, uint32_t v, double cost) {
        if (tail_ == nullptr || tail_->count == kArcsPerBlock) {
            auto *block = vardelo::detail::new_record<ArcBlock>();
            if (block == nullptr) return false;
            block->next = nullptr;
            block->count = 0;
            (tail_ != nullptr ? tail_->next : head_) = block;
            tail_ = block;
        }
        tail_->arcs[tail_->count++] = {u, v, cost};
        ++count_;
        return true;
    }

    // Reorders the arcs by their smaller end (both_ways) or their tail, keeping the file's
    // order among equal keys, so that the store is filled vertex after vertex (its blocks stay
    // in the cache) and a pair named twice still keeps its last cost. A counting sort into a
    // second chain; each block of the first is released once it is scattered. False, the
    // chain as it was, when storage could not be had (MEMORY_ALLOCATION).
    bool sort(uint32_t vertices, bool both_ways) {
        if (count_ == 0) return true;
        if (count_ >= UINT32_MAX) return true;  // left in file order
        vardelo::detail::ScratchArray<uint32_t> start(int64_t{vertices} + 1);
        const int64_t blocks = static_cast<int64_t>((count_ + kArcsPerBlock - 1) / kArcsPerBlock);
        vardelo::detail::ScratchArray<ArcBlock *> sorted(blocks);
        if (!start || !sorted) return false;
        for (int64_t b = 0; b < blocks; ++b) sorted[b] = nullptr;
        ArcChain made;  // releases the new blocks unless they are taken
        for (int64_t b = 0; b < blocks; ++b) {
            auto *block = vardelo::detail::new_record<ArcBlock>();
            if (block == nullptr) return false;
            block->next = nullptr;
            block->count = 0;
            (made.tail_ != nullptr ? made.tail_->next : made.head_) = block;
            made.tail_ = block;
            sorted[b] = block;
        }
        auto key = [both_ways](const Arc &a) { return both_ways && a.v < a.u ? a.v : a.u; };
        for (uint32_t k = 0; k <= vertices; ++k) start[k] = 0;
        for (ArcBlock *b = head_; b != nullptr; b = b->next)
            for (int32_t k = 0; k < b->count; ++k) ++start[key(b->arcs[k]) + 1];
        for (uint32_t k = 0; k < vertices; ++k) start[k + 1] += start[k];
        while (head_ != nullptr) {
            ArcBlock *b = head_;
            for (int32_t k = 0; k < b->count; ++k) {
                const uint32_t position = start[key(b->arcs[k])]++;
                ArcBlock *to = sorted[position / kArcsPerBlock];
                to->arcs[position % kArcsPerBlock] = b->arcs[k];
            }
            head_ = b->next;
            _delete(b);
        }
        for (int64_t b = 0; b < blocks; ++b)
            sorted[b]->count = b + 1 < blocks
                                   ? kArcsPerBlock
                                   : static_cast<int32_t>(count_ - uint64_t(b) * kArcsPerBlock);
        head_ = made.head_;
        tail_ = made.tail_;
        made.head_ = made.tail_ = nullptr;
        return true;
    }

    // Hands every arc to `take` in file order, releasing each block once it is done; false as
    // soon as `take` is.
    template <typename Take>
    bool drain(Take take) {
        while (head_ != nullptr) {
            ArcBlock *block = head_;
            for (int32_t k = 0; k < block->count; ++k)
                if (!take(block->arcs[k])) return false;
            head_ = block->next;
            if (head_ == nullptr) tail_ = nullptr;
            _delete(block);
        }
        return true;
    }

private:
    ArcBlock *head_ = nullptr;
    ArcBlock *tail_ = nullptr;
    uint64_t count_ = 0;
};

bool known_flags(int32_t flags) {
    return (flags & ~VARDELO_GRAPH_UNDIRECTED) == 0;
}

// The end of a reading: the stream's failure, if any, has the last word.
bool stream_failed(const LineReader &lines) {
    if (!lines.failed()) return false;
    if (vardelo_errno == MEMORY_ALLOCATION) return !out_of_memory();
    const char *vd_public_name = current_reader;
    const auto line = static_cast<unsigned long long>(lines.line() + 1);
    VD_REPORT_SAYING(INVALID_INPUT, "line %llu: the stream failed", line);
    VD_TRACE("[graph read] line %llu: the stream failed\n", line);
    return true;
}

// A vertex identifier of an edge list.
bool edge_list_identifier(Cursor &c, uint32_t *id) {
    uint64_t v;
    if (!c.unsigned_integer(kMaxIdentifier, &v))
        return malformed(c, "a vertex identifier (0 to 2147483646)");
    *id = static_cast<uint32_t>(v);
    return true;
}

// One edge-list line into the chain; true also for a blank or comment line.
bool read_edge_list_line(Cursor &c, ArcChain &arcs, uint64_t *highest, bool *any) {
    c.skip_blanks();
    if (c.at_end() || *c.p == '#' || *c.p == '%') return true;
    uint32_t u = 0, v = 0;
    if (!edge_list_identifier(c, &u)) return false;
    const char *before = c.p;
    c.skip_separator();
    if (c.p == before && !c.at_end()) return malformed(c, "a separator (blank or comma)");
    if (!edge_list_identifier(c, &v)) return false;
    double cost = 1.0;
    before = c.p;
    c.skip_separator();
    if (!c.at_end()) {
        if (c.p == before) return malformed(c, "a separator (blank or comma)");
        if (!c.number(&cost)) return malformed(c, "a finite number (the weight)");
        c.skip_blanks();
        if (!c.at_end()) return malformed(c, "the end of the line");
    }
    if (!arcs.push(u, v, cost)) return out_of_memory();
    const uint32_t top = u > v ? u : v;
    if (top > *highest || !*any) *highest = top;
    *any = true;
    return true;
}

// ----- DIMACS and Matrix Market ----------------------------------------------------------------

// A count from `low` to `high`; on failure the column is the count's first.
bool count(Cursor &c, uint64_t low, uint64_t high, uint64_t *value, const char *what) {
    c.skip_blanks();
    const Cursor at = c;
    if (!c.unsigned_integer(high, value) || *value < low) return malformed(at, what);
    return true;
}

// A 1-based index from 1 to `count`, as identifier index - 1.
bool one_based(Cursor &c, uint64_t count, uint32_t *id, const char *what) {
    c.skip_blanks();
    uint64_t v;
    const char *start = c.p;
    if (!c.unsigned_integer(count, &v) || v == 0) {
        c.p = start;
        return malformed(c, what);
    }
    *id = static_cast<uint32_t>(v - 1);
    return true;
}

bool end_of_line(Cursor &c) {
    c.skip_blanks();
    return c.at_end() || malformed(c, "the end of the line");
}

struct DimacsState {
    GraphBuilder graph;
    bool maximum_flow = false;
    bool have_problem = false;
    uint64_t vertices = 0;
    uint64_t arcs = 0;
    uint64_t arcs_read = 0;
    uint32_t source = kNone;
    uint32_t sink = kNone;
};

bool dimacs_problem(Cursor &c, DimacsState &s, graph_implementation_t store, bool both_ways) {
    if (s.have_problem) return malformed(c, "a single problem line");
    c.skip_blanks();
    const Cursor at = c;
    char kind[8];
    c.word(kind, sizeof kind);
    if (strcmp(kind, "sp") == 0)
        s.maximum_flow = false;
    else if (strcmp(kind, "max") == 0)
        s.maximum_flow = true;
    else
        return malformed(at, "the problem kind \"sp\" or \"max\"");
    if (!count(c, 0, INT32_MAX, &s.vertices, "a vertex count from 0 to 2147483647")) return false;
    if (!count(c, 0, UINT64_MAX, &s.arcs, "an arc count")) return false;
    if (!end_of_line(c)) return false;
    s.have_problem = true;
    return s.graph.make(s.vertices, store, both_ways);
}

bool dimacs_line(Cursor &c, DimacsState &s, graph_implementation_t store, bool both_ways) {
    c.skip_blanks();
    if (c.at_end()) return true;
    const char type = *c.p++;
    if (type == 'c' && (c.at_end() || is_blank(*c.p))) return true;
    if (!c.at_end() && !is_blank(*c.p)) {
        --c.p;
        return malformed(c, "a line of type c, p, n or a");
    }
    if (type == 'p') return dimacs_problem(c, s, store, both_ways);
    if (type != 'n' && type != 'a') {
        --c.p;
        return malformed(c, "a line of type c, p, n or a");
    }
    if (!s.have_problem) {
        --c.p;
        return malformed(c, "the problem line first");
    }
    if (type == 'n') {
        if (!s.maximum_flow) {
            --c.p;
            return malformed(c, "no node line in a shortest-path file");
        }
        uint32_t id;
        if (!one_based(c, s.vertices, &id, "a node from 1 to the problem line's count"))
            return false;
        c.skip_blanks();
        const Cursor at = c;
        char role[4];
        c.word(role, sizeof role);
        uint32_t *slot = strcmp(role, "s") == 0   ? &s.source
                         : strcmp(role, "t") == 0 ? &s.sink
                                                  : nullptr;
        if (slot == nullptr) return malformed(at, "\"s\" or \"t\"");
        if (*slot != kNone) return malformed(at, "one source line and one sink line");
        *slot = id;
        return end_of_line(c);
    }
    if (s.arcs_read == s.arcs) {
        --c.p;
        return malformed(c, "no more arc lines than the problem line announces");
    }
    uint32_t u, v;
    if (!one_based(c, s.vertices, &u, "a tail from 1 to the problem line's count")) return false;
    if (!one_based(c, s.vertices, &v, "a head from 1 to the problem line's count")) return false;
    c.skip_blanks();
    double cost;
    if (!c.number(&cost)) return malformed(c, "a finite number (the arc's cost)");
    if (!end_of_line(c)) return false;
    ++s.arcs_read;
    return s.graph.add(u, v, cost);
}

enum class Field { pattern, integer, real };

struct MarketState {
    GraphBuilder graph;
    bool have_banner = false;
    bool have_size = false;
    Field field = Field::real;
    bool symmetric = false;
    uint64_t rows = 0;
    uint64_t columns = 0;
    uint64_t entries = 0;
    uint64_t entries_read = 0;
};

bool market_banner(Cursor &c, MarketState &s) {
    const char *expected = "the banner \"%%MatrixMarket matrix coordinate <field> <symmetry>\"";
    char word[24];
    c.word(word, sizeof word);
    if (strcmp(word, "%%matrixmarket") != 0)
        return malformed(Cursor{c.begin, c.begin, c.end, c.line}, expected);
    c.skip_blanks();
    const Cursor object_at = c;
    c.word(word, sizeof word);
    if (strcmp(word, "matrix") != 0) return malformed(object_at, "the object \"matrix\"");
    c.skip_blanks();
    const Cursor format_at = c;
    c.word(word, sizeof word);
    if (strcmp(word, "coordinate") != 0) return malformed(format_at, "the format \"coordinate\"");
    c.skip_blanks();
    const Cursor field_at = c;
    c.word(word, sizeof word);
    if (strcmp(word, "pattern") == 0)
        s.field = Field::pattern;
    else if (strcmp(word, "integer") == 0)
        s.field = Field::integer;
    else if (strcmp(word, "real") == 0)
        s.field = Field::real;
    else
        return malformed(field_at, "the field \"pattern\", \"integer\" or \"real\"");
    c.skip_blanks();
    const Cursor symmetry_at = c;
    c.word(word, sizeof word);
    if (strcmp(word, "general") == 0)
        s.symmetric = false;
    else if (strcmp(word, "symmetric") == 0)
        s.symmetric = true;
    else
        return malformed(symmetry_at, "the symmetry \"general\" or \"symmetric\"");
    s.have_banner = true;
    return end_of_line(c);
}

bool market_size(Cursor &c, MarketState &s, graph_implementation_t store, bool both_ways) {
    if (!count(c, 0, INT32_MAX, &s.rows, "a row count from 0 to 2147483647")) return false;
    if (!count(c, 0, INT32_MAX, &s.columns, "a column count from 0 to 2147483647")) return false;
    if (!count(c, 0, UINT64_MAX, &s.entries, "an entry count")) return false;
    if (s.symmetric && s.rows != s.columns) return malformed(c, "a square size for symmetry");
    if (!end_of_line(c)) return false;
    s.have_size = true;
    return s.graph.make(s.rows > s.columns ? s.rows : s.columns, store, both_ways);
}

bool market_value(Cursor &c, Field field, double *value) {
    if (field == Field::pattern) {
        *value = 1.0;
        return true;
    }
    c.skip_blanks();
    const Cursor at = c;
    if (!c.number(value)) return malformed(c, "a finite number (the entry's value)");
    if (field == Field::integer) {
        for (const char *q = at.p; q < c.p; ++q)
            if (!is_digit(*q) && *q != '-' && *q != '+') return malformed(at, "an integer value");
    }
    return true;
}

bool market_line(Cursor &c, MarketState &s, graph_implementation_t store, bool both_ways) {
    if (!s.have_banner) return market_banner(c, s);
    c.skip_blanks();
    if (c.at_end() || *c.p == '%') return true;
    if (!s.have_size) return market_size(c, s, store, both_ways);
    if (s.entries_read == s.entries)
        return malformed(c, "no more entries than the size line announces");
    uint32_t i, j;
    if (!one_based(c, s.rows, &i, "a row index from 1 to the row count")) return false;
    if (!one_based(c, s.columns, &j, "a column index from 1 to the column count")) return false;
    double value;
    if (!market_value(c, s.field, &value)) return false;
    if (!end_of_line(c)) return false;
    ++s.entries_read;
    if (!s.graph.add(i, j, value)) return false;
    return !s.symmetric || i == j || both_ways || s.graph.add(j, i, value);
}

// Runs `line(cursor)` over every line of `stream`; false when one of them was, or the stream
// failed. *last receives the number of the last line read.
template <typename Line>
bool each_line(void *stream, Line line, uint64_t *last) {
    LineReader lines(static_cast<FILE *>(stream));
    if (!lines.ready()) return out_of_memory();
    const char *begin;
    const char *end;
    while (lines.next(&begin, &end)) {
        Cursor c{begin, begin, end, lines.line()};
        if (!line(c)) return false;
    }
    *last = lines.line();
    return !stream_failed(lines);
}

// Complains about what is missing at the end of a file of `last` lines.
graph_t missing_at_end(uint64_t last, const char *what) {
    const char *empty = "";
    Cursor c{empty, empty, empty, last + 1};
    malformed(c, what);
    return nullptr;
}

// ----- writing --------------------------------------------------------------------------------

// Appends the shortest of "%.15g", "%.16g" and "%.17g" that reads back as `value` (an
// integer below 2^53 written as one), with a '.' for the decimal point.
void write_number(FILE *out, double value) {
    char text[40];
    if (value < 9007199254740992.0 && value > -9007199254740992.0 &&
        value == static_cast<double>(static_cast<int64_t>(value))) {
        fprintf(out, "%lld", static_cast<long long>(value));
        return;
    }
    for (int digits = 15; digits <= 17; ++digits) {
        snprintf(text, sizeof text, "%.*g", digits, value);
        if (digits == 17 || strtod(text, nullptr) == value) break;
    }
    // printf writes the locale's decimal point; the files use '.'.
    const char point = *localeconv()->decimal_point;
    for (char *t = text; *t != '\0'; ++t)
        if (*t == point) *t = '.';
    fputs(text, out);
}

struct EdgeWriter {
    FILE *out;
    uint32_t base;       // added to identifiers: 0, or 1 for the 1-based formats
    const char *prefix;  // before each line
    uint64_t count;
};

void write_edge_line(edge_t edge, void *context) {
    auto &w = *static_cast<EdgeWriter *>(context);
    fprintf(w.out, "%s%u %u ", w.prefix, edge->vertex1->identifier + w.base,
            edge->vertex2->identifier + w.base);
    write_number(w.out, edge->cost);
    fputc('\n', w.out);
}

void count_edge(edge_t, void *context) {
    ++static_cast<EdgeWriter *>(context)->count;
}

uint64_t edge_count(graph_t graph) {
    EdgeWriter w{nullptr, 0, "", 0};
    graph->implementation->iterate_edges(graph->graph, count_edge, &w);
    return w.count;
}

int32_t finish_writing(FILE *out) {
    VD_REFUSE_IF(ferror(out) != 0, INVALID_INPUT, -1);
    return 0;
}

uint32_t table_length(graph_t graph) {
    return static_cast<uint32_t>(graph->vertices->size);
}

}  // namespace

extern "C" {

VARDELO_API graph_t graph_read_edge_list(void *stream, graph_implementation_t store,
                                         int32_t flags) {
    VD_TRACE("[graph read edge list] stream %p, store %p, flags %d\n", stream,
             static_cast<void *>(store), flags);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(store == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(!known_flags(flags), INVALID_INPUT, nullptr);
    current_reader = __func__;
    ArcChain arcs;
    uint64_t highest = 0;
    bool any = false;
    uint64_t last = 0;
    if (!each_line(
            stream, [&](Cursor &c) { return read_edge_list_line(c, arcs, &highest, &any); }, &last))
        return nullptr;
    const bool both_ways = (flags & VARDELO_GRAPH_UNDIRECTED) != 0;
    const uint64_t vertices = any ? highest + 1 : 0;
    if (!arcs.sort(static_cast<uint32_t>(vertices), both_ways)) {
        VD_REPORT(MEMORY_ALLOCATION);
        return nullptr;
    }
    GraphBuilder graph;
    if (!graph.make(vertices, store, both_ways)) return nullptr;
    if (!arcs.drain([&](const Arc &a) { return graph.add(a.u, a.v, a.cost); })) return nullptr;
    return graph.release();
}

VARDELO_API int32_t graph_write_edge_list(graph_t graph, void *stream) {
    VD_TRACE("[graph write edge list] graph %p, stream %p\n", static_cast<void *>(graph), stream);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    auto *out = static_cast<FILE *>(stream);
    EdgeWriter w{out, 0, "", 0};
    graph->implementation->iterate_edges(graph->graph, write_edge_line, &w);
    return finish_writing(out);
}

VARDELO_API graph_t graph_read_dimacs(void *stream, graph_implementation_t store, int32_t flags,
                                      uint32_t *source, uint32_t *sink) {
    VD_TRACE("[graph read dimacs] stream %p, store %p, flags %d, source %p, sink %p\n", stream,
             static_cast<void *>(store), flags, static_cast<void *>(source),
             static_cast<void *>(sink));
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(store == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(!known_flags(flags), INVALID_INPUT, nullptr);
    current_reader = __func__;
    const bool both_ways = (flags & VARDELO_GRAPH_UNDIRECTED) != 0;
    DimacsState s;
    uint64_t last = 0;
    if (!each_line(
            stream, [&](Cursor &c) { return dimacs_line(c, s, store, both_ways); }, &last))
        return nullptr;
    if (!s.have_problem)
        return missing_at_end(last, "the problem line \"p sp n m\" or \"p max n m\"");
    if (s.arcs_read != s.arcs)
        return missing_at_end(last, "as many arc lines as the problem line announces");
    if (s.maximum_flow && s.source == kNone)
        return missing_at_end(last, "the source line \"n id s\"");
    if (s.maximum_flow && s.sink == kNone) return missing_at_end(last, "the sink line \"n id t\"");
    if (s.maximum_flow && s.source == s.sink)
        return missing_at_end(last, "a sink other than the source");
    if (source != nullptr) *source = s.source;
    if (sink != nullptr) *sink = s.sink;
    return s.graph.release();
}

VARDELO_API int32_t graph_write_dimacs(graph_t graph, void *stream, uint32_t source,
                                       uint32_t sink) {
    VD_TRACE("[graph write dimacs] graph %p, stream %p, source %u, sink %u\n",
             static_cast<void *>(graph), stream, source, sink);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    const bool maximum_flow = source != kNone || sink != kNone;
    const uint32_t n = table_length(graph);
    VD_REFUSE_IF(maximum_flow && (source >= n || sink >= n || source == sink), INVALID_INPUT, -1);
    auto *out = static_cast<FILE *>(stream);
    fprintf(out, "p %s %u %llu\n", maximum_flow ? "max" : "sp", n,
            static_cast<unsigned long long>(edge_count(graph)));
    if (maximum_flow) fprintf(out, "n %u s\nn %u t\n", source + 1, sink + 1);
    EdgeWriter w{out, 1, "a ", 0};
    graph->implementation->iterate_edges(graph->graph, write_edge_line, &w);
    return finish_writing(out);
}

VARDELO_API graph_t graph_read_matrix_market(void *stream, graph_implementation_t store,
                                             int32_t flags) {
    VD_TRACE("[graph read matrix market] stream %p, store %p, flags %d\n", stream,
             static_cast<void *>(store), flags);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(store == nullptr, NULL_POINTER, nullptr);
    VD_REFUSE_IF(!known_flags(flags), INVALID_INPUT, nullptr);
    current_reader = __func__;
    const bool both_ways = (flags & VARDELO_GRAPH_UNDIRECTED) != 0;
    MarketState s;
    uint64_t last = 0;
    if (!each_line(
            stream, [&](Cursor &c) { return market_line(c, s, store, both_ways); }, &last))
        return nullptr;
    if (!s.have_banner)
        return missing_at_end(last, "the banner \"%%MatrixMarket matrix coordinate ...\"");
    if (!s.have_size) return missing_at_end(last, "the size line \"rows columns entries\"");
    if (s.entries_read != s.entries)
        return missing_at_end(last, "as many entries as the size line announces");
    return s.graph.release();
}

VARDELO_API int32_t graph_write_matrix_market(graph_t graph, void *stream) {
    VD_TRACE("[graph write matrix market] graph %p, stream %p\n", static_cast<void *>(graph),
             stream);
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    auto *out = static_cast<FILE *>(stream);
    const uint32_t n = table_length(graph);
    fprintf(out, "%%%%MatrixMarket matrix coordinate real general\n%u %u %llu\n", n, n,
            static_cast<unsigned long long>(edge_count(graph)));
    EdgeWriter w{out, 1, "", 0};
    graph->implementation->iterate_edges(graph->graph, write_edge_line, &w);
    return finish_writing(out);
}

VARDELO_API int32_t graph_write_dot_undirected(graph_t graph, void *stream,
                                               vardelo_dot_label_fn vertex_label,
                                               vardelo_dot_label_fn edge_label, void *context) {
    VD_REFUSE_IF(graph == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER, -1);
    return vardelo::detail::write_graph_dot(graph, stream, vertex_label, edge_label, context,
                                            true, __func__);
}

}  // extern "C"
