// Everything a file of library-backed methods includes.
//
// Adding methods
// --------------
// Put them in a file of your own under zrq/problem/ or zrq/results/ (every
// .cpp there is part of the module) that includes "frame/zrq.hpp"; each
// method registers itself, so no central list changes. The type (Env or
// Task) comes from the body's handle parameter; the method tables hold the
// frame methods first, then the library-backed ones in order of name.
//
// 1. A method that is the library function as it stands: scalar arguments
//    (strings too) after the handle, then pointers to its scalar outputs,
//    which come back as (0, value) or (0, (v1, v2, ...)) in the format of
//    their types:
//
//        ZRQ_FORWARD(getaij_ii_3, ZRQ_getaij);
//
// 2. Any other method: a body over its parameters, registered with the
//    names of its array arguments (the names the messages carry):
//
//        PyObject* line_writer(method& m, task_handle task, int32_t j,
//                              array<int32_t>& subj, array<double>& valj) {
//            const int32_t nzj = m.group32(subj, valj);
//            return m.call(ZRQ_putacol, task, j, nzj, subj, valj).result();
//        }
//        ZRQ_METHOD(putacol_iOO_4, "subj valj", line_writer);
//
//    Parameters: int32_t 'i', int64_t 'L', double 'd', const char* 's',
//    the argument kinds of args.hpp ('O'; a string_list takes 'OO', two
//    objects under one name and one input) and PyObject* 'O'. The frame
//    parses them, names the kinds, and tests each kind in argument order
//    (type, first stride, writability) before the body runs. A compile-time check
//    holds the parameters to the name: its format letters, and its input
//    count (self and every argument, a bytearray variant's bytearrays not).
//    A lambda may stand for the body; static methods use
//    ZRQ_STATIC_METHOD(env, name, names, body).
//
// 3. Twin methods: one body template with outputs out<V, T>, the variant
//    V its last template argument, registered once for both variants
//    (here getacol_iOO_4 with memoryviews and getacol_iOO_2 with
//    bytearrays; template arguments before V follow the body's name):
//
//        ZRQ_TWINS(getacol_iOO, 4, 2, "subj valj", line_reader,
//                  ZRQ_getacolnumnz, ZRQ_getacol);
//
// In the body the steps of `method` (method.hpp) run in the method's own
// order:
//   call()                 count queries and the main call, with the
//                          interpreter lock released; each argument has
//                          its library parameter's type (narrowing does
//                          not compile), handles and arrays convert
//   length(), keys(),      sized outputs, slice and fixed lengths (int32
//   slice(), slice_keys()  or int64 bounds); a bytearray is type-tested
//                          and resized here (one of input values,
//                          in<V, T>, must hold them already)
//   at_least(),            inputs the library reads n entries of: None
//   keys_at_least()        and longer pass, shorter are refused
//   group(), group32()     length groups, int64 or int32 counts
//   common_length()        arrays of the first given one's length, the
//                          first that differs named as too short
//                          (first_given_length(): that length alone)
//   total()                the sum of a count array, no entry negative
//   ranges()               ptrb/ptre positions into two payload arrays
//   expect_bytearrays()    type tests ahead of any resize (nothing for
//                          memoryviews, so twin bodies call it alike)
//   fit()                  a name buffer sized to a reported length + 1
//   result()               the response tuple
// The first failure (an argument error, an exception a callback left
// pending, a nonzero code) stops the method: later steps do nothing and
// result() returns NULL or (code, None). So a body is straight-line code.
// Buffers, views and resized bytearrays are let go when the method
// returns, on every way out.
#pragma once

#include <Python.h>

#include "args.hpp"
#include "entry.hpp"
#include "method.hpp"
#include "objects.hpp"
#include "zarqo.h"
