/** vardelo stack: a last-in, first-out stack of caller-owned keys kept in a vector whose last
 * slot is the top.
 *
 * The handle type is vardelo_stack_t. glibc's <signal.h> also names a type stack_t; this header
 * declares stack_t as a second name for vardelo_stack_t only where the platform's is absent (it
 * has not been declared before this header) and the caller has not defined VARDELO_NO_STACK_T.
 * Programs that also use <signal.h> include it first and write vardelo_stack_t.
 * @file
 */
#ifndef VARDELO_STACK_H
#define VARDELO_STACK_H

#include "common.h"
#include "vector.h"

/**
 * @defgroup vardelo_stack Stack
 * A last-in, first-out stack of caller-owned keys kept in a vector whose last slot is the top.
 *
 * The stack owns its record and its vector; keys stay the caller's. Growth and bounds are the
 * vector's (arithmetic growth by the increment; 0 makes the stack bounded, and a push onto a full
 * bounded stack is refused with FULL by the vector). Use the handle name vardelo_stack_t where
 * `<signal.h>` is included too.
 * @{
 */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * The stack record. Since: 1.0.
 */
typedef struct _stack_t {
    vector_t data; /**< bottom in slot 0, top in the last slot */
} _stack_t;

/**
 * Handle of a stack; `stack_t` names the same type where the platform declares no `stack_t` of
 * its own (and VARDELO_NO_STACK_T is not defined). Since: 1.0.
 */
typedef struct _stack_t *vardelo_stack_t;

#if !defined(__stack_t_defined) && !defined(VARDELO_NO_STACK_T)
/**
 * The same handle as vardelo_stack_t, declared only where the platform has no `stack_t`.
 * Since: 1.0.
 */
typedef vardelo_stack_t stack_t;
#endif

/**
 * Creates an empty stack of `capacity` slots that grows by `capacity` slots when full.
 *
 * @param capacity  at least 1
 * @return the stack (the caller's; release with stack_delete), or null when refused
 *
 * Errors: INVALID_INPUT (`capacity` <= 0); NULL_POINTER (the record cannot be allocated); the
 * vector's MEMORY_ALLOCATION when its slots cannot be had (the record is released).
 * Cost: O(capacity). Since: 1.0.
 */
VARDELO_API vardelo_stack_t stack_new(int32_t capacity);
/**
 * Releases the stack and its vector; the keys are not touched.
 *
 * @param s  the stack; invalid afterwards
 *
 * Errors: NULL_POINTER (null stack).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void stack_delete(vardelo_stack_t s);
/**
 * Pushes `x` on top, growing as the vector does.
 *
 * @param s  the stack
 * @param x  stored as given; the stack never frees it
 *
 * Errors: NULL_POINTER (null stack, or growth failed: the stack is unchanged); FULL (full with an
 * increment of 0). The vector's reports name `src/vector`.
 * Cost: O(1), O(n) when it grows. Since: 1.0.
 */
VARDELO_API void stack_push(vardelo_stack_t s, void *x);
/**
 * Removes the top key without returning it: read it with stack_top first.
 *
 * @param s  the stack
 *
 * Errors: NULL_POINTER (null stack); EMPTY (empty stack).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void stack_pop(vardelo_stack_t s);
/**
 * The top key, left on the stack.
 *
 * @param s  the stack
 * @return the key, or null when refused
 *
 * Errors: NULL_POINTER (null stack); EMPTY (empty stack).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *stack_top(vardelo_stack_t s);
/**
 * Whether the stack holds no key.
 *
 * @param s  the stack
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null stack).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t stack_is_empty(vardelo_stack_t s);
/**
 * Whether size equals capacity, whether or not the stack could grow.
 *
 * @param s  the stack
 * @return 1 or 0, or -1 when refused
 *
 * Errors: NULL_POINTER (null stack).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t stack_is_full(vardelo_stack_t s);
/**
 * Number of keys.
 *
 * @param s  the stack
 * @return the size, or -1 when refused
 *
 * Errors: NULL_POINTER (null stack).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t stack_get_size(vardelo_stack_t s);
/**
 * Number of slots of the stack's vector.
 *
 * @param s  the stack
 * @return the capacity, or -1 when refused
 *
 * Errors: NULL_POINTER (null stack).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t stack_get_capacity(vardelo_stack_t s);
/**
 * Number of slots a push adds when the stack is full (0: bounded).
 *
 * @param s  the stack
 * @return the increment, or -1 when refused
 *
 * Errors: NULL_POINTER (null stack).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API int32_t stack_get_capacity_increment(vardelo_stack_t s);
/**
 * Sets the growth step; 0 makes the stack bounded.
 *
 * @param s                   the stack
 * @param capacity_increment  0 or more
 *
 * Errors: NULL_POINTER (null stack; a negative increment is refused by the vector with
 * NULL_POINTER).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void stack_set_capacity_increment(vardelo_stack_t s, int32_t capacity_increment);
/**
 * The stack's vector_t (bottom in slot 0, top in the last slot).
 *
 * @param s  the stack
 * @return the vector, still owned by the stack; null when refused
 *
 * Errors: NULL_POINTER (null stack).
 * Cost: O(1). Since: 1.0.
 */
VARDELO_API void *stack_get_internal_representation(vardelo_stack_t s);
/**
 * Calls `key_handler(key, context)` on every key, bottom to top (`order` -1) or top to bottom
 * (`order` 1).
 *
 * @param s            the stack
 * @param key_handler  called once per key
 * @param context      handed to `key_handler` untouched
 * @param order        -1 or 1
 *
 * Errors: NULL_POINTER (null stack, null `key_handler`); INVALID_INPUT (another `order`, stored
 * without a report line, no handler call).
 * Cost: O(n) handler calls. Since: 1.0.
 */
VARDELO_API void stack_iterate(vardelo_stack_t s, vardelo_key_handler_fn key_handler, void *context,
                               int32_t order);

#ifdef __cplusplus
}
#endif

/** @} */

#endif /* VARDELO_STACK_H */
