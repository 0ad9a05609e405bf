/*
 * An empty method table, whose only entry is the all-NULL sentinel.
 */
#include "references.h"

PyMethodDef ref_work_methods[] = {
    {NULL, NULL, 0, NULL},
};
