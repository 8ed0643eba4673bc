// Core runtime: the per-thread error code, the logger, the allocator and the memory wrappers,
// the random and pointer-order helpers, and the life cycle of the per-thread handler stack.
//
// Invariants: log_stream is null or the stream last attached by _vardelo_init; every library
// block is obtained with allocate/reallocate (under _new/_realloc too) and released with
// release (under _delete), through one allocator that never changes once anything used it; each
// thread's user_handling_functionss is null or a stack made by vardelo_init in that thread.
//
// Threads: the error code and the handler stack are per thread. The log stream is one for the
// process; it is attached, detached and written under one lock, so lines of different threads
// never interleave. The platform's generator is shared too; _rand serialises the draws.
#include "common.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <pthread.h>

#include "internal/check.h"
#include "internal/memory.h"
#include "stack.h"

namespace {
constexpr const char kModule[] = "src/common";

// Orders the writes to the log stream and its attaching and detaching: lines of different
// threads never interleave. A lock that thread checkers see, unlike the C library's own
// stream locks.
pthread_mutex_t log_lock = PTHREAD_MUTEX_INITIALIZER;
struct LogLock {
    LogLock() { pthread_mutex_lock(&log_lock); }
    ~LogLock() { pthread_mutex_unlock(&log_lock); }
    LogLock(const LogLock &) = delete;
    LogLock &operator=(const LogLock &) = delete;
};

// The allocator every block goes through. `chosen` is null until the first allocation, which
// settles on the C library's functions, or until vardelo_set_allocator installs the caller's;
// either way it never changes again, so a block always returns to the functions that made it.
// `claimed` lets one vardelo_set_allocator fill `installed` before it publishes it.
struct Allocator {
    vardelo_malloc_fn allocate;
    vardelo_realloc_fn reallocate;
    vardelo_free_fn release;
};
constinit const Allocator platform_allocator{malloc, realloc, free};
Allocator installed{};
const Allocator *chosen = nullptr;
bool claimed = false;

// The allocator in use, settling on the platform's at the first call when none was installed.
const Allocator &allocator() {
    const Allocator *current = __atomic_load_n(&chosen, __ATOMIC_ACQUIRE);
    if (current != nullptr) [[likely]]
        return *current;
    const Allocator *expected = nullptr;
    __atomic_compare_exchange_n(&chosen, &expected, &platform_allocator, false, __ATOMIC_ACQ_REL,
                                __ATOMIC_ACQUIRE);
    return *__atomic_load_n(&chosen, __ATOMIC_ACQUIRE);
}

// True when the caller's functions are now the allocator: no other call installed one, and the
// library has allocated nothing yet.
bool install_allocator(vardelo_malloc_fn malloc_fn, vardelo_realloc_fn realloc_fn,
                       vardelo_free_fn free_fn) {
    if (__atomic_load_n(&chosen, __ATOMIC_ACQUIRE) != nullptr) return false;
    if (__atomic_exchange_n(&claimed, true, __ATOMIC_ACQ_REL)) return false;
    installed = Allocator{malloc_fn, realloc_fn, free_fn};
    const Allocator *expected = nullptr;
    return __atomic_compare_exchange_n(&chosen, &expected, &installed, false, __ATOMIC_ACQ_REL,
                                       __ATOMIC_ACQUIRE);
}
}  // namespace

namespace vardelo::detail {
void *log_stream = nullptr;
// Off by default: every stated report line of a successful call is written.
VD_PER_THREAD bool quiet_misses = false;

// The calling thread's last refusal and its words (check.h).
VD_PER_THREAD Refusal last_refusal{nullptr, nullptr, NOT_EXCEPTION, false};
VD_PER_THREAD char refusal_text[kRefusalText] = {};

namespace {

// Appends to a message of `size` bytes at `used`, keeping it NUL-terminated; a message that
// does not fit ends in "..." where it was cut.
struct MessageWriter {
    char *text;
    size_t size;
    size_t used = 0;
    bool cut = false;

    void append(const char *part, size_t length) {
        if (cut) return;
        const size_t room = size - 1 - used;
        const size_t taken = length < room ? length : room;
        std::memcpy(text + used, part, taken);
        used += taken;
        text[used] = '\0';
        if (taken < length) mark_cut();
    }
    void append(const char *part) { append(part, std::strlen(part)); }
    void mark_cut() {
        cut = true;
        used = size - 1;
        std::memcpy(text + size - 4, "...", 4);
    }
};

// The message of a report that gives no condition, in words of its code.
const char *code_words(int32_t code) {
    switch (code) {
        case MEMORY_ALLOCATION:
            return "out of memory";
        case NULL_POINTER:
            return "a pointer it needs is null";
        case INVALID_INPUT:
            return "an argument is out of range";
        case FULL:
            return "the container is full";
        case EMPTY:
            return "the container is empty";
        case ELEMENT_NOT_FOUND:
            return "the key or position looked for is not there";
        default:
            return "refused";
    }
}

// Puts a check's condition into words: null tests read "x is null" and "x is not null", the
// logical operators "or" and "and"; the rest stays as written ("index >= vector->size").
void append_condition(MessageWriter &out, const char *condition) {
    struct Phrase {
        const char *written;
        const char *said;
    };
    static constexpr Phrase kPhrases[] = {{" == nullptr", " is null"},
                                          {" != nullptr", " is not null"},
                                          {" == NULL", " is null"},
                                          {" != NULL", " is not null"},
                                          {" || ", " or "},
                                          {" && ", " and "}};
    const char *p = condition;
    while (*p != '\0') {
        bool replaced = false;
        for (const Phrase &phrase : kPhrases) {
            const size_t length = std::strlen(phrase.written);
            if (std::strncmp(p, phrase.written, length) == 0) {
                out.append(phrase.said);
                p += length;
                replaced = true;
                break;
            }
        }
        if (!replaced) out.append(p++, 1);
    }
}

// Composes a refusal noted as pieces into refusal_text.
void compose(Refusal &refusal) {
    MessageWriter out{refusal_text, sizeof refusal_text};
    out.append(refusal.function);
    out.append(": ");
    if (refusal.code == MEMORY_ALLOCATION || refusal.condition == nullptr)
        out.append(code_words(refusal.code));
    else
        append_condition(out, refusal.condition);
    refusal.composed = true;
}

[[gnu::cold]] void explain_allocation_failure(const char *function, size_t bytes) {
    if (bytes > kLargestObject)
        explain_refusal(function, MEMORY_ALLOCATION, "out of memory: the size overflows");
    else
        explain_refusal(function, MEMORY_ALLOCATION, "out of memory for %zu bytes", bytes);
}
}  // namespace

// Zero bytes are asked for as one, so that every success is a block of its own and a resize to
// nothing never frees the block behind the caller's back (realloc(p, 0) may).
void *allocate(size_t bytes, const char *function) {
    void *block = bytes > kLargestObject ? nullptr : allocator().allocate(bytes == 0 ? 1 : bytes);
    if (block == nullptr) [[unlikely]] {
        vardelo_errno = MEMORY_ALLOCATION;
        explain_allocation_failure(function, bytes);
    }
    return block;
}

void *reallocate(void *block, size_t bytes, const char *function) {
    if (block == nullptr) return allocate(bytes, function);
    void *moved =
        bytes > kLargestObject ? nullptr : allocator().reallocate(block, bytes == 0 ? 1 : bytes);
    if (moved == nullptr) [[unlikely]] {
        vardelo_errno = MEMORY_ALLOCATION;
        explain_allocation_failure(function, bytes);
    }
    return moved;
}

void release(void *block) {
    if (block != nullptr) allocator().release(block);
}

void explain_refusal(const char *function, int32_t code, const char *format, ...) {
    MessageWriter out{refusal_text, sizeof refusal_text};
    out.append(function);
    out.append(": ");
    va_list args;
    va_start(args, format);
    const int wanted = vsnprintf(refusal_text + out.used, out.size - out.used, format, args);
    va_end(args);
    if (wanted >= 0 && static_cast<size_t>(wanted) >= out.size - out.used) out.mark_cut();
    last_refusal = Refusal{function, nullptr, code, true};
}
}  // namespace vardelo::detail

using vardelo::detail::log_stream;

extern "C" {

VARDELO_API VARDELO_THREAD_LOCAL int32_t vardelo_errno = NOT_EXCEPTION;
VARDELO_API VARDELO_THREAD_LOCAL struct _stack_t *user_handling_functionss = nullptr;

VARDELO_API void *_new(int32_t size) {
    return vardelo::detail::allocate(size < 0 ? vardelo::detail::kNoSize
                                              : static_cast<size_t>(size));
}

VARDELO_API void *_realloc(void *old_addr, int32_t size) {
    return vardelo::detail::reallocate(
        old_addr, size < 0 ? vardelo::detail::kNoSize : static_cast<size_t>(size));
}

VARDELO_API void _delete(void *memory_address) {
    VD_REFUSE_IF(memory_address == nullptr, NULL_POINTER);
    vardelo::detail::release(memory_address);
}

VARDELO_API int32_t vardelo_set_allocator(vardelo_malloc_fn malloc_fn,
                                          vardelo_realloc_fn realloc_fn, vardelo_free_fn free_fn) {
    VD_REFUSE_IF(malloc_fn == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(realloc_fn == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF(free_fn == nullptr, NULL_POINTER, -1);
    VD_REFUSE_IF_SAYING(!install_allocator(malloc_fn, realloc_fn, free_fn), INVALID_INPUT, -1,
                        "too late: the library has allocated already, or an allocator was "
                        "installed before");
    return 0;
}

// rand need not be safe to call from several threads (POSIX leaves it open, and not every C
// library makes it so); one lock keeps the shared sequence whole and its draws in one order.
// glibc's rand is documented MT-Safe and takes a lock of its own, so there a second lock
// would only add its cost to every skip-list level and treap priority.
VARDELO_API int32_t _rand(void) {
#if defined(__GLIBC__)
    return rand();
#else
    static pthread_mutex_t generator_lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_mutex_lock(&generator_lock);
    const int value = rand();
    pthread_mutex_unlock(&generator_lock);
    return value;
#endif
}

VARDELO_API int32_t compare_pointers(void *x, void *y, void * /*context*/) {
    const auto a = reinterpret_cast<uintptr_t>(x);
    const auto b = reinterpret_cast<uintptr_t>(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

VARDELO_API void report_error(const char *_format, ...) {
    VD_REFUSE_IF(_format == nullptr, NULL_POINTER);
    va_list args;
    va_start(args, _format);
    vfprintf(stderr, _format, args);
    va_end(args);
}

// A null stream is refused and the logger keeps whatever it had: attaching nothing must not
// silently drop a stream the caller still expects to receive reports.
VARDELO_API void _vardelo_init(void *output_stream) {
    VD_REFUSE_IF(output_stream == nullptr, NULL_POINTER);
    // Formatted apart from the stream: the stream's own address is the argument.
    char greeting[64];
    snprintf(greeting, sizeof greeting, "[logger] initializing logger (%p)\n", output_stream);
    const LogLock locked;
    fputs(greeting, static_cast<FILE *>(output_stream));
    __atomic_store_n(&log_stream, output_stream, __ATOMIC_RELEASE);
}

// The prefix, the message and the flush are written as one: a message of another thread waits
// for the whole of this one. The stream is read under the log lock, so a message never meets
// a stream that _vardelo_destroy has closed meanwhile.
VARDELO_API void _vardelo_logger(const char *_format, ...) {
    // Refused before the stream test: the report itself has a format.
    VD_REFUSE_IF(_format == nullptr, NULL_POINTER);
    const LogLock locked;
    auto *stream = static_cast<FILE *>(__atomic_load_n(&log_stream, __ATOMIC_ACQUIRE));
    if (stream == nullptr) return;
    // The stream's own lock keeps out whatever else the caller writes to it meanwhile.
    flockfile(stream);
    fputs("[logger] ", stream);
    va_list args;
    va_start(args, _format);
    vfprintf(stream, _format, args);
    va_end(args);
    fflush(stream);
    funlockfile(stream);
}

VARDELO_API void _vardelo_destroy(void) {
    FILE *stream = nullptr;
    {
        const LogLock locked;
        stream = static_cast<FILE *>(__atomic_load_n(&log_stream, __ATOMIC_ACQUIRE));
        if (stream != nullptr) {
            fputs("[logger] destroying logger\n", stream);
            __atomic_store_n(&log_stream, nullptr, __ATOMIC_RELEASE);
        }
    }
    // Reported outside the lock: the report goes through the logger, which takes it.
    VD_REFUSE_IF(stream == nullptr, NULL_POINTER);
    // The standard streams belong to the program, not to the logger: only flushed.
    if (stream == stdout || stream == stderr)
        fflush(stream);
    else
        fclose(stream);
}

VARDELO_API void _empty_init(void * /*output_stream*/) {}
VARDELO_API void _empty_logger(const char * /*_format*/, ...) {}
VARDELO_API void _empty_destroy(void) {}

VARDELO_API void vardelo_init(void) {
    if (user_handling_functionss != nullptr) return;
    user_handling_functionss = stack_new(64);
}

VARDELO_API void vardelo_finish(void) {
    if (user_handling_functionss == nullptr) return;
    stack_delete(user_handling_functionss);
    user_handling_functionss = nullptr;
}

VARDELO_API int32_t vardelo_compare_strings(void *x, void *y, void * /*context*/) {
    if (x == nullptr || y == nullptr) return (x != nullptr) - (y != nullptr);
    const int order = strcmp(static_cast<const char *>(x), static_cast<const char *>(y));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

VARDELO_API int32_t vardelo_compare_integers(void *x, void *y, void * /*context*/) {
    const auto a = reinterpret_cast<intptr_t>(x);
    const auto b = reinterpret_cast<intptr_t>(y);
    return a < b ? -1 : (a > b ? 1 : 0);
}

VARDELO_API const char *vardelo_last_error(void) {
    vardelo::detail::Refusal &refusal = vardelo::detail::last_refusal;
    if (refusal.function == nullptr) return "";
    if (!refusal.composed) vardelo::detail::compose(refusal);
    return vardelo::detail::refusal_text;
}

VARDELO_API void vardelo_set_quiet_misses(int32_t quiet) {
    vardelo::detail::quiet_misses = quiet != 0;
}

VARDELO_API int32_t vardelo_get_quiet_misses(void) {
    return vardelo::detail::quiet_misses ? 1 : 0;
}

}  // extern "C"
