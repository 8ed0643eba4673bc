/* vardelo core runtime: error codes, the global error variable, the logger, the memory
 * wrappers and the handler stack shared by the traversals of the red-black tree.
 *
 * Every other vardelo header includes this one. */
#ifndef VARDELO_COMMON_H
#define VARDELO_COMMON_H

#include <stdint.h>

#if defined(_WIN32)
#define VARDELO_API __declspec(dllexport)
#elif defined(__GNUC__)
#define VARDELO_API __attribute__((visibility("default")))
#else
#define VARDELO_API
#endif

#if defined(__GNUC__)
#define VARDELO_PRINTF(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define VARDELO_PRINTF(fmt, args)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Codes stored in vardelo_errno. The values are part of the interface. */
enum {
    NOT_EXCEPTION = 0,
    MEMORY_ALLOCATION = 1,
    NULL_POINTER = 2,
    INVALID_INPUT = 3,
    FULL = 4,
    EMPTY = 5,
    ELEMENT_NOT_FOUND = 6
};

/* Callback shapes shared by every container. `context` is handed back untouched. */
typedef int32_t (*vardelo_compare_fn)(void *x, void *y, void *context);
typedef void (*vardelo_key_handler_fn)(void *key, void *context);
typedef void (*vardelo_level_handler_fn)(void *key, int32_t level, void *context);

/* The code of the last failure anywhere in the library. Never cleared by a successful call:
 * set it to NOT_EXCEPTION before a call to learn whether that call failed. */
VARDELO_API extern int32_t vardelo_errno;

/* Handle to the global stack of traversal handlers (a stack_t, see stack.h); null until
 * vardelo_init creates it. */
VARDELO_API extern struct _stack_t *user_handling_functionss;

/* Memory wrappers: every block the library owns comes from and goes back through these.
 * _new and _realloc store MEMORY_ALLOCATION (without a log line) and return null when the
 * block cannot be had; a negative size cannot be had. A failed _realloc leaves the old block
 * valid. _delete refuses a null address with NULL_POINTER. */
VARDELO_API void *_new(int32_t size);
VARDELO_API void *_realloc(void *old_addr, int32_t size);
VARDELO_API void _delete(void *memory_address);

/* The next value of the platform's pseudo-random generator; the library never seeds it. */
VARDELO_API int32_t _rand(void);

/* Orders two pointers by address; `context` is unused. */
VARDELO_API int32_t compare_pointers(void *x, void *y, void *context);

/* Writes a formatted message to standard error, with no prefix and no flush. */
VARDELO_API void report_error(const char *_format, ...) VARDELO_PRINTF(1, 2);

/* The logger. _vardelo_init attaches a stream (a FILE *), greeting it with
 * "[logger] initializing logger (%p)\n"; _vardelo_logger writes "[logger] " and the message and
 * flushes; _vardelo_destroy says goodbye, closes the stream unless it is standard output, and
 * detaches it. */
VARDELO_API void _vardelo_init(void *output_stream);
VARDELO_API void _vardelo_logger(const char *_format, ...) VARDELO_PRINTF(1, 2);
VARDELO_API void _vardelo_destroy(void);

/* Do-nothing counterparts of the three logger operations, for callers that swap loggers. */
VARDELO_API void _empty_init(void *output_stream);
VARDELO_API void _empty_logger(const char *_format, ...) VARDELO_PRINTF(1, 2);
VARDELO_API void _empty_destroy(void);

/* Create (capacity 64) and delete the global handler stack user_handling_functionss. */
VARDELO_API void vardelo_init(void);
VARDELO_API void vardelo_finish(void);

/* Handler of the walks that can stop (the `_until` walks, since 1.1): called once per visited
 * key; a non-zero result ends the walk after this key. */
typedef int32_t (*vardelo_key_visitor_fn)(void *key, void *context);

/* Label formatter of the Graphviz writers (the `_write_dot` calls, since 1.1): writes the label
 * of `item` (a key, a vertex or an edge, as each writer says) into `buffer`, at most `size`
 * bytes with the terminating NUL, and returns the length the whole label needs without it, as
 * snprintf does. A label longer than `size` - 1 is asked for again with a buffer of that size.
 * Any text is allowed: the writer escapes quotes, backslashes and line ends. */
typedef int32_t (*vardelo_dot_label_fn)(void *item, char *buffer, int32_t size, void *context);

/**
 * Turns quiet misses on or off for the calling thread.
 *
 * While on, a call that succeeds writes no report line and stores no code: a search of any
 * container that finds nothing, the lookups of the map and the set, a removal that answers
 * "absent" with 0, and the lines a successful call writes as part of its work (the red-black
 * tree reading an absent node's colour while it rebalances, a tree release meeting its empty
 * child links, the root of the engine's removal being re-hung, the list reversals and the
 * backward list iteration). Real refusals (null handles and callbacks, arguments out of range,
 * a removal of an absent key whose documented code is ELEMENT_NOT_FOUND, allocation failures)
 * are reported as always. Off by default, and in every new thread.
 *
 * @param quiet non-zero turns the switch on, 0 turns it off
 * Errors: none.
 * Cost: O(1). Since: 1.1.
 */
VARDELO_API void vardelo_set_quiet_misses(int32_t quiet);

/**
 * Reads the calling thread's quiet-misses switch.
 *
 * @return 1 while quiet misses are on, 0 otherwise
 * Errors: none.
 * Cost: O(1). Since: 1.1.
 */
VARDELO_API int32_t vardelo_get_quiet_misses(void);

/**
 * Orders two NUL-terminated strings as strcmp does; a ready `compare` for string keys.
 *
 * @param x, y    the strings (const char *); a null string sorts before every other string
 *                and equal to another null
 * @param context not used
 * @return negative, zero or positive as x sorts before, equal to or after y
 * Errors: none.
 * Cost: O(length of the common prefix). Since: 1.1.
 */
VARDELO_API int32_t vardelo_compare_strings(void *x, void *y, void *context);

/**
 * Orders two integer keys carried in the pointers themselves (key = (void *)(intptr_t)value);
 * a ready `compare` for such keys.
 *
 * @param x, y    the keys, read as intptr_t
 * @param context not used
 * @return -1, 0 or 1 as x is below, equal to or above y (never an overflowing difference)
 * Errors: none.
 * Cost: O(1). Since: 1.1.
 */
VARDELO_API int32_t vardelo_compare_integers(void *x, void *y, void *context);

#ifdef __cplusplus
}
#endif

#endif /* VARDELO_COMMON_H */
