/* The work references: for each benchmarked kernel, a plain C function with
 * the kernel's argument format and views that does the same work on the
 * same memory. */
#ifndef BENCH_REFERENCE_REFERENCES_H
#define BENCH_REFERENCE_REFERENCES_H

#include "views.h"

extern PyMethodDef ref_stack_parts_methods[];
extern PyMethodDef ref_nary_sum_methods[];
extern PyMethodDef ref_row_normal_methods[];
/* The binding's fixed path and a triplet copy, against the stand-in. */
extern PyMethodDef ref_standin_methods[];

#endif
