// Graphviz DOT output shared by the graph and the trees: quoting of any text as a valid DOT
// string, labels drawn from the caller's formatter or a default, and the shape of the file.
//
// Every label goes out as a double-quoted DOT string: a quote or a backslash is escaped, a line
// end becomes the \n line break of a DOT label, other control bytes and bytes that do not form
// UTF-8 become '?', so that Graphviz reads the file whatever the caller's text holds. Labels are
// formatted into a buffer on the stack; a longer one is formatted again into a block of its exact
// size, which is the only allocation a writer makes.
#pragma once

#include <cstdarg>
#include <cstdio>

#include "common.h"
#include "internal/memory.h"

namespace vardelo::detail {

class DotWriter {
public:
    explicit DotWriter(void *stream) : out_(static_cast<FILE *>(stream)) {}

    // False once a label could not be formatted (MEMORY_ALLOCATION stored) or the stream failed.
    bool ok() const { return ok_ && ferror(out_) == 0; }
    // The code of a failed writing: MEMORY_ALLOCATION for a label block that could not be had,
    // INVALID_INPUT for a stream in error.
    int32_t failure() const { return ok_ ? INVALID_INPUT : MEMORY_ALLOCATION; }

    // "n<address>": a node's DOT identifier.
    void node_id(const void *node) { format("n%p", node); }

    // "  n<from> -> n<to>", the start of an arrow's statement (attributes and ";\n" follow).
    void arrow(const void *from, const void *to) { format("  n%p -> n%p", from, to); }

    void text(const char *s) { fputs(s, out_); }

    void format(const char *format, ...) VARDELO_PRINTF(2, 3) {
        va_list args;
        va_start(args, format);
        vfprintf(out_, format, args);
        va_end(args);
    }

    // `s` as the inside of a double-quoted DOT string. Graphviz reads at most 16384 bytes in one
    // quoted string, so a long text is cut, between characters, into quoted pieces joined by
    // DOT's `+`, which it reads back as one string.
    void escaped(const char *s) {
        auto *p = reinterpret_cast<const unsigned char *>(s);
        while (*p != '\0') {
            if (++piece_ > kPieceBytes) {
                fputs("\" + \"", out_);
                piece_ = 1;
            }
            const int length = utf8_length(p);
            if (length > 1) {
                fwrite(p, 1, size_t(length), out_);
                p += length;
                continue;
            }
            const unsigned char c = *p++;
            if (c == '"' || c == '\\') {
                fputc('\\', out_);
                fputc(c, out_);
            } else if (c == '\n') {
                fputs("\\n", out_);
            } else if (c < 0x20 || c == 0x7f || length == 0) {
                fputc('?', out_);
            } else {
                fputc(c, out_);
            }
        }
    }

    // The quoted label of `item`: the caller's formatter when there is one, else `fallback`,
    // which writes through format(): both go through the escaping.
    template <typename Fallback>
    void label(vardelo_dot_label_fn formatter, void *item, void *context, Fallback fallback) {
        fputc('"', out_);
        piece_ = 0;
        label_text(formatter, item, context, fallback);
        fputc('"', out_);
    }

    // The same label without the quotes, for a writer that adds to it.
    template <typename Fallback>
    void label_text(vardelo_dot_label_fn formatter, void *item, void *context, Fallback fallback) {
        if (formatter != nullptr)
            formatted(formatter, item, context);
        else
            fallback();
    }

    // A printf-style label piece written through the escaping.
    void escaped_format(const char *format, ...) VARDELO_PRINTF(2, 3) {
        char buffer[kInline];
        va_list args;
        va_start(args, format);
        vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        escaped(buffer);
    }

private:
    static constexpr int32_t kInline = 256;
    // Characters per quoted piece: each takes at most 4 bytes, so a piece stays below 16384.
    static constexpr int32_t kPieceBytes = 4000;
    int32_t piece_ = 0;  // characters written since the last cut

    // Bytes of the UTF-8 sequence starting at p: 1 for ASCII, 2 to 4 for a well-formed
    // multi-byte sequence, 0 for a byte that starts none. Well-formed is the table of RFC 3629:
    // the second byte's range depends on the first, which rules out overlong forms (C0, C1,
    // E0 80-9F, F0 80-8F), the encoded surrogates (ED A0-BF) and code points past U+10FFFF
    // (F4 90-BF, F5-FF).
    static int utf8_length(const unsigned char *p) {
        const unsigned char lead = p[0];
        if (lead < 0x80) return 1;
        int length = 0;
        unsigned char low = 0x80, high = 0xbf;  // the second byte's range
        if (lead >= 0xc2 && lead <= 0xdf) length = 2;
        if (lead >= 0xe0 && lead <= 0xef) length = 3;
        if (lead >= 0xf0 && lead <= 0xf4) length = 4;
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
        if (length == 0 || p[1] < low || p[1] > high) return 0;
        for (int i = 2; i < length; ++i)
            if ((p[i] & 0xc0) != 0x80) return 0;
        return length;
    }

    void formatted(vardelo_dot_label_fn formatter, void *item, void *context) {
        char buffer[kInline];
        buffer[0] = '\0';
        const int32_t wanted = formatter(item, buffer, kInline, context);
        if (wanted < kInline) {
            buffer[kInline - 1] = '\0';
            escaped(buffer);
            return;
        }
        char *block = new_array<char>(int64_t{wanted} + 1);
        if (block == nullptr) {
            ok_ = false;
            return;
        }
        block[0] = '\0';
        formatter(item, block, wanted + 1, context);
        block[wanted] = '\0';
        escaped(block);
        _delete(block);
    }

    FILE *out_;
    bool ok_ = true;
};

}  // namespace vardelo::detail
