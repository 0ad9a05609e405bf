"""Writes the C source of one no-op extension function per kernel shape
found in the registry: the same argument format, the same buffer views
(element type, dimension count, absent form, argument name) and the same
kind of result as the kernel, and nothing else. The per-call benchmark
times each kernel at n = 0 against its no-op.

    noops.py OUT.c      (the test-only registry module on sys.path)
"""
import sys

import _fragments_registry

SCALARS = {"i": ("int", "0"), "L": ("long long", "0"), "d": ("double", "0.0"), "p": ("int", "0")}
ELEMENTS = {"i": "REF_INT32", "q": "REF_INT64", "d": "REF_FLOAT64", "O": "REF_OBJECT"}
ITEMS = {"i": "PyLong_FromLong(0)", "L": "PyLong_FromLongLong(0)", "p": "PyBool_FromLong(0)"}


def shapes():
    """The distinct (format, views, result, buffer names) of the registry."""
    return sorted(set(_fragments_registry.signatures().values()))


def result_code(result):
    if result == "n":
        return ["    Py_RETURN_NONE;"]
    if not result.startswith("("):
        return [f"    return {ITEMS[result]};"]
    items = result[1:-1]
    lines = [f"    PyObject* tuple = PyTuple_New({len(items)});", "    if (!tuple) return NULL;"]
    for k, item in enumerate(items):
        lines += [f"    PyObject* item{k} = {ITEMS[item]};",
                  f"    if (!item{k}) {{ Py_DECREF(tuple); return NULL; }}",
                  f"    PyTuple_SET_ITEM(tuple, {k}, item{k});"]
    return lines + ["    return tuple;"]


def function(index, fmt, views, result, names):
    views, names = views.split(), names.split()
    decls, slots, acquire = [], [], []
    buffer = 0
    for k, letter in enumerate(fmt):
        if letter == "O":
            decls.append(f"    PyObject* o{k} = NULL;")
            code, name = views[buffer], names[buffer]
            if code == "B1":
                decls.append(f"    ref_buffers v{buffer};")
                acquire.append((f"ref_acquire_buffers(o{k}, &v{buffer}, \"{name}\")",
                                f"ref_release_buffers(&v{buffer});"))
            else:
                decls.append(f"    ref_view v{buffer};")
                dims, absent = (2, 1) if code[1] == "2" else (1, 0 if code[1] == "!" else 1)
                acquire.append((f"ref_acquire(o{k}, &v{buffer}, {ELEMENTS[code[0]]}, {dims}, {absent}, \"{name}\")",
                                f"ref_release(&v{buffer});"))
            buffer += 1
        else:
            ctype, zero = SCALARS[letter]
            decls.append(f"    {ctype} a{k} = {zero};")
        slots.append(f"&{'o' if letter == 'O' else 'a'}{k}")
    lines = [f"static PyObject* noop_{index}(PyObject* self, PyObject* args) {{", "    (void)self;"] + decls
    lines.append(f"    if (!PyArg_ParseTuple(args, \"{fmt}\", {', '.join(slots)})) return NULL;")
    if acquire:
        lines.append("    int held = 0;")
        for k, (take, _) in enumerate(acquire):
            lines.append(f"    if (!{take}) goto release;")
            lines.append(f"    held = {k + 1};")
        lines.append("release:")
        for k in reversed(range(len(acquire))):
            lines.append(f"    if (held > {k}) {acquire[k][1]}")
        lines.append(f"    if (held < {len(acquire)}) return NULL;")
    lines += result_code(result)
    lines.append("}")
    return "\n".join(line for line in lines if line)


def source():
    table = shapes()
    out = ["/* Generated from the kernel registry by bench/reference/noops.py. */",
           '#include "noops.h"', ""]
    for index, shape in enumerate(table):
        out += [function(index, *shape), ""]
    out.append("const ref_noop ref_noops[] = {")
    for index, (fmt, views, result, names) in enumerate(table):
        method = f'{{"noop_{index}", noop_{index}, METH_VARARGS, ""}}'
        out.append(f'    {{{method}, "{fmt}", "{views}", "{result}", "{names}"}},')
    out += ["};", f"const int ref_noop_count = {len(table)};", ""]
    return "\n".join(out)


if __name__ == "__main__":
    with open(sys.argv[1], "w") as f:
        f.write(source())
