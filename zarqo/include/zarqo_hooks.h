/* Test hooks of the zarqo64_10_2 stand-in, reached from tests through
 * ctypes. Not part of the optimizer interface.
 *
 * The journal holds one line per library call, oldest first:
 *     ZRQ_putacol j=1 nzj=2 subj=ptr valj=null
 * the function's name, then its scalar arguments (integers and doubles)
 * and whether each pointer argument was null. Injections apply to the next
 * call of the named function and are used up by it.
 */
#ifndef ZARQO_HOOKS_H
#define ZARQO_HOOKS_H

#include "zarqo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Clears the journal and every pending injection. */
ZRQ_API void zrqtest_reset(void);
/* Copies the journal, NUL-terminated and cut to size bytes; returns its
 * full length without the NUL. */
ZRQ_API size_t zrqtest_journal(char* buffer, size_t size);
/* The next call of `function` returns `code` without doing its work. */
ZRQ_API int zrqtest_fail_next(const char* function, int32_t code);
/* The next call of `function` sends `message` on stream `stream` of its
 * task (or, with on_env set or without a task, of its environment), from
 * a thread of the library's own when on_thread is set. Refused (nonzero)
 * for a bad stream and for a thread during the calls that the binding
 * makes holding the interpreter lock. */
ZRQ_API int zrqtest_emit_next(const char* function, int32_t on_env, int32_t stream, const char* message,
                              int32_t on_thread);
/* The next call of `function` reports progress with `caller` (with the
 * information items when with_items is set); when the callback asks to
 * stop, the call returns ZRQ_RES_TRM_STOPPED without doing its work. */
ZRQ_API int zrqtest_progress_next(const char* function, int32_t caller, int32_t with_items, int32_t on_thread);
/* The next call of `function` on a task first breaks one of the task's
 * stores (a name beyond its items), for ZRQ_checkmemtask to find. */
ZRQ_API int zrqtest_damage_next(const char* function);

#ifdef __cplusplus
}
#endif

#endif /* ZARQO_HOOKS_H */
