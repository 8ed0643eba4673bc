// Shared pieces of the libFuzzer targets: an input reader that turns the fuzzer's bytes into
// operations and small integers, integer keys carried in the pointer itself, comparators and
// recorders, a trap that stops at the first difference from the model, and the log switch.
//
// Every target reads one flag byte first: its low bit attaches a log stream (/dev/null) for
// the whole input, so that the traced paths run as often as the direct ones.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <vardelo/common.h>

namespace fz {

// Stops the run at a difference: libFuzzer saves the input that got here.
#define FZ_CHECK(...)                                                                             \
    do {                                                                                          \
        if (!(__VA_ARGS__)) {                                                                     \
            fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #__VA_ARGS__, __FILE__, __LINE__); \
            __builtin_trap();                                                                     \
        }                                                                                         \
    } while (0)

// Reads the input as a stream of bytes; past the end every read gives 0 and done() holds.
class Input {
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // A value in [0, bound) (bound > 0).
    uint32_t below(uint32_t bound) {
        uint32_t v = byte();
        if (bound > 256) v = (v << 8) | byte();
        return v % bound;
    }
    bool flag() { return byte() & 1; }
    size_t remaining() const { return pos_ < size_ ? size_ - pos_ : 0; }

private:
    const uint8_t *data_;
    size_t size_;
    size_t pos_ = 0;
};

inline void *K(intptr_t value) {
    return reinterpret_cast<void *>(value);
}
inline intptr_t V(const void *key) {
    return reinterpret_cast<intptr_t>(key);
}

inline int32_t compare_ints(void *x, void *y, void *) {
    const intptr_t a = V(x), b = V(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

// key_handler that appends each key's value to the std::vector<intptr_t> given as context.
inline void record(void *key, void *context) {
    static_cast<std::vector<intptr_t> *>(context)->push_back(V(key));
}
// Level handler: appends the key (the level is checked by the targets that need it).
inline void record_level(void *key, int32_t, void *context) {
    record(key, context);
}

// Attaches a log stream for one input when asked, and detaches (closes) it at the end. The
// stream is /dev/null, or the file FZ_LOG_PATH names (to read the trace of one input).
class Log {
public:
    explicit Log(bool attach) {
        if (!attach) return;
        const char *path = getenv("FZ_LOG_PATH");
        stream_ = fopen(path != nullptr ? path : "/dev/null", "w");
        if (stream_ != nullptr) _vardelo_init(stream_);
    }
    ~Log() {
        if (stream_ != nullptr) _vardelo_destroy();
    }
    Log(const Log &) = delete;
    Log &operator=(const Log &) = delete;
    bool attached() const { return stream_ != nullptr; }

private:
    FILE *stream_ = nullptr;
};

}  // namespace fz
