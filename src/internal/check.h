// Argument checks, reports and traces shared by every module.
//
// Each source defines its own path once, exactly as users see it in reports:
//
//     namespace { constexpr const char kModule[] = "src/vector"; }
//
// and then opens every exported function with one VD_REFUSE_IF line per precondition:
//
//     VD_REFUSE_IF(vector == nullptr, NULL_POINTER, -1);
//
// A failed check writes "[logger] assertion failed on (file, line) (<module>, <line>)\n" to the
// attached log stream, stores the code in vardelo_errno and returns the neutral result (leave
// the result out in a function that returns nothing). With no stream attached the report costs
// one branch: nothing is formatted.
//
// A failed check also leaves the calling thread's message for vardelo_last_error: the public
// function's name and the check's condition as written ("vector_get_key_at: vector is null"
// once put in words), kept as two pointers and composed only when asked for. A site that can
// say more uses VD_REFUSE_IF_SAYING with a printf format, formatted only on refusal:
//
//     VD_REFUSE_IF_SAYING(index >= vector->size, INVALID_INPUT, nullptr,
//                         "index %d is beyond the %d keys", index, vector->size);
//
// The name is __func__ at the site, unless the site sits in a helper that takes VD_CALLER as
// its last parameter: the helper then names the function that called it. A helper with one
// caller may instead declare `const char *vd_public_name = "merge_sort";` before its checks.
#pragma once

#include "common.h"
#include "internal/per_thread.h"

// The name a check site gives as its function's: null here, so that sites name __func__; a
// helper's VD_CALLER parameter of the same name hides it with its caller's name.
constexpr const char *vd_public_name = nullptr;

// The last parameter of a helper whose checks name the function that called it (GCC's and
// clang's __builtin_FUNCTION() in a default argument is the caller's __func__). A helper that
// is called by another such helper passes vd_public_name on.
#define VD_CALLER const char *vd_public_name = __builtin_FUNCTION()

namespace vardelo::detail {

// The attached log stream (a FILE *), null while none is attached; one for the process. Owned
// by src/common.
extern void *log_stream;

// The one-branch test before a report or trace. A plain read, which the compiler folds into
// one compare in the hot loops: callers attach and detach the stream while no other thread
// uses the library, and the logger itself reads the stream again under its lock.
inline bool logging() {
    return log_stream != nullptr;
}

// The calling thread's quiet-misses switch (vardelo_set_quiet_misses). Owned by src/common.
// Initial-exec TLS: read at a fixed offset from the thread pointer, with no call into the
// dynamic loader (__tls_get_addr), so the library keeps needing the C library alone.
extern VD_PER_THREAD bool quiet_misses;

inline bool quiet_misses_on() {
    return quiet_misses;
}

// The calling thread's last refusal (vardelo_last_error), kept as the pieces a check gives:
// composed into refusal_text only when asked for, unless a site formatted its own words there.
// Owned by src/common.
struct Refusal {
    const char *function;   // null until the thread's first refusal
    const char *condition;  // the check as written; null for a report without one
    int32_t code;
    bool composed;  // refusal_text holds the whole message
};
inline constexpr int kRefusalText = 192;
extern VD_PER_THREAD Refusal last_refusal;
extern VD_PER_THREAD char refusal_text[kRefusalText];

inline void note_refusal(const char *function, const char *condition, int32_t code) {
    last_refusal = Refusal{function, condition, code, false};
}

// Formats "<function>: <message>" into the thread's message, truncated to fit.
[[gnu::cold]] void explain_refusal(const char *function, int32_t code, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

}  // namespace vardelo::detail

// The name of the function a check stands in (see VD_CALLER).
#define VD_FUNCTION_NAME (vd_public_name != nullptr ? vd_public_name : __func__)

// The log line and the code of a report, without a message.
#define VD_REPORT_LINE_AT(module, code)                                                         \
    do {                                                                                        \
        if (::vardelo::detail::logging())                                                       \
            _vardelo_logger("assertion failed on (file, line) (%s, %d)\n", (module), __LINE__); \
        vardelo_errno = (code);                                                                 \
    } while (0)

// A refusal's report with the message named after the code alone ("out of memory").
#define VD_REPORT_AT(module, code)                                                 \
    do {                                                                           \
        VD_REPORT_LINE_AT(module, code);                                           \
        ::vardelo::detail::note_refusal(VD_FUNCTION_NAME, nullptr, vardelo_errno); \
    } while (0)

// The argument-check report for the current source's kModule.
#define VD_REPORT(code) VD_REPORT_AT(kModule, code)

// A refusal's report whose message the site formats (printf format and arguments).
#define VD_REPORT_SAYING(code, ...)                                                       \
    do {                                                                                  \
        VD_REPORT_LINE_AT(kModule, code);                                                 \
        ::vardelo::detail::explain_refusal(VD_FUNCTION_NAME, vardelo_errno, __VA_ARGS__); \
    } while (0)

// A refusal that writes no report line (an allocation failure that has never been reported on
// the log): the code and the formatted message.
#define VD_STORE_SAYING(code, ...)                                                        \
    do {                                                                                  \
        vardelo_errno = (code);                                                           \
        ::vardelo::detail::explain_refusal(VD_FUNCTION_NAME, vardelo_errno, __VA_ARGS__); \
    } while (0)

// A report that a successful call writes as part of its work: a search that finds nothing, the
// reading of an absent node's colour, an empty child link met by a release. Written as
// VD_REPORT, unless the calling thread has turned quiet misses on: then nothing is written and
// no code stored. It leaves the thread's message alone: the call succeeded. Real refusals
// never use it.
#define VD_REPORT_MISS(code)                                                         \
    do {                                                                             \
        if (!::vardelo::detail::quiet_misses_on()) VD_REPORT_LINE_AT(kModule, code); \
    } while (0)

// Refuse the call when `cond` holds: report `code`, leave the condition as the thread's
// message, and return the (optional) neutral result.
#define VD_REFUSE_IF(cond, code, ...)                                                \
    do {                                                                             \
        if (cond) [[unlikely]] {                                                     \
            VD_REPORT_LINE_AT(kModule, code);                                        \
            ::vardelo::detail::note_refusal(VD_FUNCTION_NAME, #cond, vardelo_errno); \
            return __VA_ARGS__;                                                      \
        }                                                                            \
    } while (0)

// VD_REFUSE_IF with a message the site formats from what it knows (sizes, limits); the format
// and its arguments are evaluated only on refusal. `result` may be empty in a function that
// returns nothing.
#define VD_REFUSE_IF_SAYING(cond, code, result, ...) \
    do {                                             \
        if (cond) [[unlikely]] {                     \
            VD_REPORT_SAYING(code, __VA_ARGS__);     \
            return result;                           \
        }                                            \
    } while (0)

// Store a code without a report line, then return; the message is the condition.
#define VD_REFUSE_SILENTLY_IF(cond, code, ...)                                       \
    do {                                                                             \
        if (cond) [[unlikely]] {                                                     \
            vardelo_errno = (code);                                                  \
            ::vardelo::detail::note_refusal(VD_FUNCTION_NAME, #cond, vardelo_errno); \
            return __VA_ARGS__;                                                      \
        }                                                                            \
    } while (0)

// A trace line: the arguments are evaluated and formatted only when a stream is attached.
#define VD_TRACE(...)                                                   \
    do {                                                                \
        if (::vardelo::detail::logging()) _vardelo_logger(__VA_ARGS__); \
    } while (0)
