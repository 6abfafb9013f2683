/* MORVO's hook for tests: running out of memory on purpose, so a test can show what each
 * caller does when an allocation fails.
 */
#ifndef MORVO_TESTING_H
#define MORVO_TESTING_H

#ifdef __cplusplus
extern "C" {
#endif

/* Makes the n-th call of morvo_alloc or morvo_realloc from now (counting from 1) return null
 * as if there were no memory; 0 disarms. */
void morvo_fail_allocation_at(long n);

/* Whether the failure armed last has happened. */
int morvo_allocation_failed(void);

#ifdef __cplusplus
}
#endif

#endif
