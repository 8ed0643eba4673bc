// Core runtime: the global error code, the logger, the memory wrappers, the random and
// pointer-order helpers, and the life cycle of the global handler stack.
//
// Invariants: log_stream is null or the stream last attached by _vardelo_init; every library
// block is obtained with _new/_realloc and released with _delete; user_handling_functionss is
// null or a stack made by vardelo_init.
#include "common.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "internal/check.h"
#include "stack.h"

namespace {
constexpr const char kModule[] = "src/common";
}

namespace vardelo::detail {
void *log_stream = nullptr;
}

using vardelo::detail::log_stream;

extern "C" {

VARDELO_API int32_t vardelo_errno = NOT_EXCEPTION;
VARDELO_API struct _stack_t *user_handling_functionss = nullptr;

VARDELO_API void *_new(int32_t size) {
    void *block = size < 0 ? nullptr : malloc(static_cast<size_t>(size));
    if (block == nullptr) vardelo_errno = MEMORY_ALLOCATION;
    return block;
}

VARDELO_API void *_realloc(void *old_addr, int32_t size) {
    void *block = size < 0 ? nullptr : realloc(old_addr, static_cast<size_t>(size));
    if (block == nullptr) vardelo_errno = MEMORY_ALLOCATION;
    return block;
}

VARDELO_API void _delete(void *memory_address) {
    VD_REFUSE_IF(memory_address == nullptr, NULL_POINTER);
    free(memory_address);
}

VARDELO_API int32_t _rand(void) {
    return rand();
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
    fputs(greeting, static_cast<FILE *>(output_stream));
    log_stream = output_stream;
}

VARDELO_API void _vardelo_logger(const char *_format, ...) {
    // Refused before the stream test: the report itself has a format.
    VD_REFUSE_IF(_format == nullptr, NULL_POINTER);
    if (log_stream == nullptr) return;
    auto *stream = static_cast<FILE *>(log_stream);
    fputs("[logger] ", stream);
    va_list args;
    va_start(args, _format);
    vfprintf(stream, _format, args);
    va_end(args);
    fflush(stream);
}

VARDELO_API void _vardelo_destroy(void) {
    VD_REFUSE_IF(log_stream == nullptr, NULL_POINTER);
    auto *stream = static_cast<FILE *>(log_stream);
    fputs("[logger] destroying logger\n", stream);
    log_stream = nullptr;
    if (stream == stdout)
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

}  // extern "C"
