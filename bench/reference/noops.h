/* The generated no-ops (noops.py): one per kernel shape of the registry. */
#ifndef BENCH_REFERENCE_NOOPS_H
#define BENCH_REFERENCE_NOOPS_H

#include "views.h"

typedef struct {
    PyMethodDef method;
    const char* format;
    const char* views;
    const char* result;
    const char* buffers;
} ref_noop;

extern const ref_noop ref_noops[];
extern const int ref_noop_count;

#endif
