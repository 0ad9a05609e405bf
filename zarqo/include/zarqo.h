/* zarqo64_10_2: the optimizer library interface as this project uses it.
 *
 * Every function returns a response code, ZRQ_RES_OK (0) on success. A
 * failing task function leaves the task unchanged (but for the solutions
 * that ZRQ_optimizetrm and ZRQ_primalrepair delete before they start),
 * records the code and a message for ZRQ_getlasterror and writes the
 * message to the task's error stream. Output arrays that the caller passes
 * as null are not written; a null value array of a setter leaves what it
 * would set as it was.
 */
#ifndef ZARQO_H
#define ZARQO_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define ZRQ_API __attribute__((visibility("default")))
#else
#define ZRQ_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct zrq_env_s* ZRQenv_t;
typedef struct zrq_task_s* ZRQtask_t;

/* Response codes. */
enum {
    ZRQ_RES_OK = 0,
    ZRQ_RES_TRM_STOPPED = 100,         /* the progress callback asked to stop */
    ZRQ_RES_TRM_STALL = 101,           /* termination code: the solver gave up on numerical trouble */
    ZRQ_RES_ERR_NULL_HANDLE = 1050,    /* null task or environment */
    ZRQ_RES_ERR_NULL_ARGUMENT = 1051,  /* a required array or function is null */
    ZRQ_RES_ERR_FILE_OPEN = 1052,      /* the debug file cannot be opened */
    ZRQ_RES_ERR_INDEX = 1200,          /* an index is out of range */
    ZRQ_RES_ERR_SIZE = 1201,           /* a count or capacity is negative or too small */
    ZRQ_RES_ERR_INCONSISTENT = 1202,   /* arrays contradict each other */
    ZRQ_RES_ERR_VALUE = 1203,          /* a value is out of its domain */
    ZRQ_RES_ERR_SPACE = 1204,          /* an output array is too small */
    ZRQ_RES_ERR_FORMAT = 1205,         /* unknown data format or compression */
    ZRQ_RES_ERR_WRITE = 1206,          /* the writer took fewer bytes than offered */
    ZRQ_RES_ERR_MEMORY = 1207,         /* out of memory */
    /* Optimization and solutions. */
    ZRQ_RES_ERR_UNSUPPORTED = 1208,    /* the task has parts the stand-in cannot solve or convert */
    ZRQ_RES_ERR_NOT_CONVEX = 1209,     /* the quadratic objective is not convex (concave when maximizing) */
    ZRQ_RES_ERR_UNDEF_SOLUTION = 1210, /* the selected solution is not defined */
    ZRQ_RES_ERR_BASIS = 1211,          /* no basis: the basic solution's keys name no nonsingular basis */
    ZRQ_RES_ERR_NOT_INFEASIBLE = 1212  /* the selected solution is no certificate of infeasibility */
};

/* Streams of environments and tasks. */
enum { ZRQ_STREAM_LOG = 0, ZRQ_STREAM_MSG = 1, ZRQ_STREAM_ERR = 2, ZRQ_STREAM_WRN = 3 };

/* Problem types: linear, quadratic objective, quadratic constraints (any
 * objective). Integer variables do not change the type. */
enum { ZRQ_PROBTYPE_LO = 0, ZRQ_PROBTYPE_QO = 1, ZRQ_PROBTYPE_QCQO = 2 };

/* Bound keys. A bound is a key with a lower and an upper value; both values
 * are kept as given, and the key says which of them bind: LO the lower,
 * UP the upper, FX and RA both (FX meant for equal values), FR neither.
 * A value is never NaN, and a value that binds is never infinite towards
 * the inside (a lower of +inf, an upper of -inf). */
enum { ZRQ_BK_LO = 0, ZRQ_BK_UP = 1, ZRQ_BK_FX = 2, ZRQ_BK_FR = 3, ZRQ_BK_RA = 4 };

/* Objective sense. The objective is c'x + cfix + 1/2 x'Qx, Q symmetric and
 * held by its lower triangle (row index >= column index). */
enum { ZRQ_OBJECTIVE_SENSE_MINIMIZE = 0, ZRQ_OBJECTIVE_SENSE_MAXIMIZE = 1 };

/* Variable types. */
enum { ZRQ_VAR_TYPE_CONT = 0, ZRQ_VAR_TYPE_INT = 1 };

/* Data formats and compressions of ZRQ_writedatahandle. */
enum { ZRQ_DATA_FORMAT_TEXT = 0 };
enum { ZRQ_COMPRESS_NONE = 0 };

/* Caller codes of progress reports. An optimization reports BEGIN first,
 * without information items, then each iteration of the solver and each
 * branch-and-bound node with them (SIMPLEX_ITERATION, MIO_NODE), and END
 * with them. */
enum {
    ZRQ_CALLBACK_BEGIN_COMMIT = 1,
    ZRQ_CALLBACK_END_COMMIT = 2,
    ZRQ_CALLBACK_BEGIN_OPTIMIZER = 3,
    ZRQ_CALLBACK_END_OPTIMIZER = 4,
    ZRQ_CALLBACK_SIMPLEX_ITERATION = 5,
    ZRQ_CALLBACK_MIO_NODE = 6
};

/* Numbers of information items handed to the progress callback. */
enum { ZRQ_DINF_END = 111, ZRQ_IINF_END = 117, ZRQ_LIINF_END = 21 };
/* Information items the library fills; all others are 0. */
enum { ZRQ_IINF_NUMCON = 0, ZRQ_IINF_NUMVAR = 1 };
enum { ZRQ_LIINF_NUMANZ = 0 };
enum { ZRQ_DINF_ATRUNCATETOL = 0 };

/* Receives one NUL-terminated message of a stream. */
typedef void (*ZRQstreamfunc)(void* handle, const char* message);
/* Receives a progress report; the item arrays may be null. Nonzero asks
 * the library to stop the running operation. */
typedef int32_t (*ZRQcallbackfunc)(ZRQtask_t task, void* handle, int32_t caller, const double* dinf,
                                   const int32_t* iinf, const int64_t* liinf);
/* Takes one chunk of written data; returns the number of bytes taken. */
typedef size_t (*ZRQwritefunc)(void* handle, const void* data, size_t count);

/* Environments and tasks. A null environment is the library's global one.
 * An environment lives on, without its streams, while tasks made in it
 * exist; a task deleted during one of its own calls is freed when that
 * call returns. */
ZRQ_API int ZRQ_makeenv(ZRQenv_t* env, const char* dbgfile);
ZRQ_API int ZRQ_deleteenv(ZRQenv_t* env);
ZRQ_API int ZRQ_enablegarcolenv(ZRQenv_t env);
ZRQ_API int ZRQ_makeemptytask(ZRQenv_t env, ZRQtask_t* task);
ZRQ_API int ZRQ_clonetask(ZRQtask_t task, ZRQtask_t* clone);
ZRQ_API int ZRQ_deletetask(ZRQtask_t* task);

/* Streams, progress and data output. A null function unlinks. */
ZRQ_API int ZRQ_linkfunctoenvstream(ZRQenv_t env, int32_t whichstream, void* handle, ZRQstreamfunc func);
ZRQ_API int ZRQ_linkfunctotaskstream(ZRQtask_t task, int32_t whichstream, void* handle, ZRQstreamfunc func);
ZRQ_API int ZRQ_putcallbackfunc(ZRQtask_t task, ZRQcallbackfunc func, void* handle);
ZRQ_API int ZRQ_writedatahandle(ZRQtask_t task, ZRQwritefunc func, void* handle, int32_t format, int32_t compress);
/* lastmsglen (may be null) receives the message length without its NUL;
 * lastmsg (may be null) receives at most sizelastmsg bytes, NUL-terminated. */
ZRQ_API int ZRQ_getlasterror(ZRQtask_t task, int32_t* lastrescode, int32_t sizelastmsg, int32_t* lastmsglen,
                             char* lastmsg);

/* Dimensions and capacities. */
ZRQ_API int ZRQ_appendcons(ZRQtask_t task, int32_t num);
ZRQ_API int ZRQ_appendvars(ZRQtask_t task, int32_t num);
ZRQ_API int ZRQ_removecons(ZRQtask_t task, int32_t num, const int32_t* subset);
ZRQ_API int ZRQ_removevars(ZRQtask_t task, int32_t num, const int32_t* subset);
ZRQ_API int ZRQ_putmaxnumcon(ZRQtask_t task, int32_t maxnumcon);
ZRQ_API int ZRQ_putmaxnumvar(ZRQtask_t task, int32_t maxnumvar);
ZRQ_API int ZRQ_putmaxnumanz(ZRQtask_t task, int64_t maxnumanz);
ZRQ_API int ZRQ_resizetask(ZRQtask_t task, int32_t maxnumcon, int32_t maxnumvar, int32_t maxnumcone,
                           int64_t maxnumanz, int64_t maxnumqnz);
ZRQ_API int ZRQ_getnumcon(ZRQtask_t task, int32_t* numcon);
ZRQ_API int ZRQ_getnumvar(ZRQtask_t task, int32_t* numvar);
ZRQ_API int ZRQ_getnumanz(ZRQtask_t task, int32_t* numanz);
ZRQ_API int ZRQ_getnumanz64(ZRQtask_t task, int64_t* numanz);
ZRQ_API int ZRQ_getmaxnumcon(ZRQtask_t task, int32_t* maxnumcon);
ZRQ_API int ZRQ_getmaxnumvar(ZRQtask_t task, int32_t* maxnumvar);
ZRQ_API int ZRQ_getmaxnumanz64(ZRQtask_t task, int64_t* maxnumanz);
ZRQ_API int ZRQ_getprobtype(ZRQtask_t task, int32_t* probtype);

/* Reading the constraint matrix A. Rows and columns come in ascending
 * index order; triplets row by row, those of a column slice column by
 * column. The slice and triplet readers take the capacity
 * nz of sub/val (subi/subj/val) and fail with ZRQ_RES_ERR_SPACE below the
 * slice's nonzero count. */
ZRQ_API int ZRQ_getacolnumnz(ZRQtask_t task, int32_t j, int32_t* nzj);
ZRQ_API int ZRQ_getarownumnz(ZRQtask_t task, int32_t i, int32_t* nzi);
ZRQ_API int ZRQ_getacolslicenumnz64(ZRQtask_t task, int32_t first, int32_t last, int64_t* numnz);
ZRQ_API int ZRQ_getarowslicenumnz64(ZRQtask_t task, int32_t first, int32_t last, int64_t* numnz);
/* Nonzeros in rows [firsti, lasti) and columns [firstj, lastj). */
ZRQ_API int ZRQ_getapiecenumnz(ZRQtask_t task, int32_t firsti, int32_t lasti, int32_t firstj, int32_t lastj,
                               int32_t* numnz);
ZRQ_API int ZRQ_getaij(ZRQtask_t task, int32_t i, int32_t j, double* aij);
ZRQ_API int ZRQ_getacol(ZRQtask_t task, int32_t j, int32_t* nzj, int32_t* subj, double* valj);
ZRQ_API int ZRQ_getarow(ZRQtask_t task, int32_t i, int32_t* nzi, int32_t* subi, double* vali);
ZRQ_API int ZRQ_getacolslice64(ZRQtask_t task, int32_t first, int32_t last, int64_t nz, int64_t* ptrb,
                               int64_t* ptre, int32_t* sub, double* val);
ZRQ_API int ZRQ_getarowslice64(ZRQtask_t task, int32_t first, int32_t last, int64_t nz, int64_t* ptrb,
                               int64_t* ptre, int32_t* sub, double* val);
ZRQ_API int ZRQ_getatrip(ZRQtask_t task, int64_t nz, int32_t* subi, int32_t* subj, double* val);
ZRQ_API int ZRQ_getarowslicetrip(ZRQtask_t task, int32_t first, int32_t last, int64_t nz, int32_t* subi,
                                 int32_t* subj, double* val);
ZRQ_API int ZRQ_getacolslicetrip(ZRQtask_t task, int32_t first, int32_t last, int64_t nz, int32_t* subi,
                                 int32_t* subj, double* val);

/* Writing A. Values whose magnitude is at most the truncation tolerance
 * are dropped (with a warning). Rows and columns written whole replace
 * what they held; an entry written twice keeps the last value. */
ZRQ_API int ZRQ_commitchanges(ZRQtask_t task);
ZRQ_API int ZRQ_putatruncatetol(ZRQtask_t task, double tolzero);
ZRQ_API int ZRQ_getatruncatetol(ZRQtask_t task, double* tolzero);
ZRQ_API int ZRQ_putaij(ZRQtask_t task, int32_t i, int32_t j, double aij);
ZRQ_API int ZRQ_putacol(ZRQtask_t task, int32_t j, int32_t nzj, const int32_t* subj, const double* valj);
ZRQ_API int ZRQ_putarow(ZRQtask_t task, int32_t i, int32_t nzi, const int32_t* subi, const double* vali);
ZRQ_API int ZRQ_putaijlist64(ZRQtask_t task, int64_t num, const int32_t* subi, const int32_t* subj,
                             const double* valij);
ZRQ_API int ZRQ_putarowslice64(ZRQtask_t task, int32_t first, int32_t last, const int64_t* ptrb,
                               const int64_t* ptre, const int32_t* asub, const double* aval);
ZRQ_API int ZRQ_putacolslice64(ZRQtask_t task, int32_t first, int32_t last, const int64_t* ptrb,
                               const int64_t* ptre, const int32_t* asub, const double* aval);
ZRQ_API int ZRQ_putarowlist64(ZRQtask_t task, int32_t num, const int32_t* sub, const int64_t* ptrb,
                              const int64_t* ptre, const int32_t* asub, const double* aval);
ZRQ_API int ZRQ_putacollist64(ZRQtask_t task, int32_t num, const int32_t* sub, const int64_t* ptrb,
                              const int64_t* ptre, const int32_t* asub, const double* aval);
/* Replaces the linear data of the task: numcon constraints, numvar
 * variables, objective c (null: zero) with constant cfix, A by columns
 * (aptrb/aptre into asub/aval; null: empty) and the bounds (null: free). */
ZRQ_API int ZRQ_inputdata64(ZRQtask_t task, int32_t maxnumcon, int32_t maxnumvar, int32_t numcon, int32_t numvar,
                            const double* c, double cfix, const int64_t* aptrb, const int64_t* aptre,
                            const int32_t* asub, const double* aval, const int32_t* bkc, const double* blc,
                            const double* buc, const int32_t* bkx, const double* blx, const double* bux);

/* Bounds (see the bound keys). Lists name an item twice: the last wins.
 * ZRQ_chgconbound and ZRQ_chgvarbound change one side: lower (1) or upper
 * (0), to value when finite (1) or to an open side when not (0); the key
 * follows the sides then in force (FX when both are equal). */
ZRQ_API int ZRQ_chgconbound(ZRQtask_t task, int32_t i, int32_t lower, int32_t finite, double value);
ZRQ_API int ZRQ_chgvarbound(ZRQtask_t task, int32_t j, int32_t lower, int32_t finite, double value);
ZRQ_API int ZRQ_getconbound(ZRQtask_t task, int32_t i, int32_t* bk, double* bl, double* bu);
ZRQ_API int ZRQ_getvarbound(ZRQtask_t task, int32_t j, int32_t* bk, double* bl, double* bu);
ZRQ_API int ZRQ_getconboundslice(ZRQtask_t task, int32_t first, int32_t last, int32_t* bk, double* bl, double* bu);
ZRQ_API int ZRQ_getvarboundslice(ZRQtask_t task, int32_t first, int32_t last, int32_t* bk, double* bl, double* bu);
ZRQ_API int ZRQ_putconbound(ZRQtask_t task, int32_t i, int32_t bk, double bl, double bu);
ZRQ_API int ZRQ_putvarbound(ZRQtask_t task, int32_t j, int32_t bk, double bl, double bu);
ZRQ_API int ZRQ_putconboundlist(ZRQtask_t task, int32_t num, const int32_t* sub, const int32_t* bkc,
                                const double* blc, const double* buc);
ZRQ_API int ZRQ_putvarboundlist(ZRQtask_t task, int32_t num, const int32_t* sub, const int32_t* bkx,
                                const double* blx, const double* bux);
ZRQ_API int ZRQ_putconboundlistconst(ZRQtask_t task, int32_t num, const int32_t* sub, int32_t bk, double bl,
                                     double bu);
ZRQ_API int ZRQ_putvarboundlistconst(ZRQtask_t task, int32_t num, const int32_t* sub, int32_t bk, double bl,
                                     double bu);
ZRQ_API int ZRQ_putconboundslice(ZRQtask_t task, int32_t first, int32_t last, const int32_t* bkc, const double* blc,
                                 const double* buc);
ZRQ_API int ZRQ_putvarboundslice(ZRQtask_t task, int32_t first, int32_t last, const int32_t* bkx, const double* blx,
                                 const double* bux);
ZRQ_API int ZRQ_putconboundsliceconst(ZRQtask_t task, int32_t first, int32_t last, int32_t bk, double bl,
                                      double bu);
ZRQ_API int ZRQ_putvarboundsliceconst(ZRQtask_t task, int32_t first, int32_t last, int32_t bk, double bl,
                                      double bu);

/* The linear objective, its constant and its sense. Coefficients are
 * finite; a list naming a variable twice keeps the last. */
ZRQ_API int ZRQ_getcj(ZRQtask_t task, int32_t j, double* cj);
ZRQ_API int ZRQ_putcj(ZRQtask_t task, int32_t j, double cj);
ZRQ_API int ZRQ_getcfix(ZRQtask_t task, double* cfix);
ZRQ_API int ZRQ_putcfix(ZRQtask_t task, double cfix);
ZRQ_API int ZRQ_getc(ZRQtask_t task, double* c);
ZRQ_API int ZRQ_getclist(ZRQtask_t task, int32_t num, const int32_t* subj, double* c);
ZRQ_API int ZRQ_getcslice(ZRQtask_t task, int32_t first, int32_t last, double* c);
ZRQ_API int ZRQ_putclist(ZRQtask_t task, int32_t num, const int32_t* subj, const double* val);
ZRQ_API int ZRQ_putcslice(ZRQtask_t task, int32_t first, int32_t last, const double* slice);
ZRQ_API int ZRQ_putobjsense(ZRQtask_t task, int32_t sense);
ZRQ_API int ZRQ_getobjsense(ZRQtask_t task, int32_t* sense);

/* Variable types; new variables are continuous. */
ZRQ_API int ZRQ_getvartype(ZRQtask_t task, int32_t j, int32_t* vartype);
ZRQ_API int ZRQ_putvartype(ZRQtask_t task, int32_t j, int32_t vartype);
ZRQ_API int ZRQ_getvartypelist(ZRQtask_t task, int32_t num, const int32_t* subj, int32_t* vartype);
ZRQ_API int ZRQ_putvartypelist(ZRQtask_t task, int32_t num, const int32_t* subj, const int32_t* vartype);
ZRQ_API int ZRQ_getnumintvar(ZRQtask_t task, int32_t* numintvar);

/* Quadratic terms: the objective's Q and one Q^k per constraint k, whose
 * constraint reads blc <= 1/2 x'Q^k x + a_k x <= buc. Each matrix is held
 * by its lower triangle: an entry above the diagonal (subi < subj) is
 * refused with ZRQ_RES_ERR_INDEX. ZRQ_putqobj and ZRQ_putqconk replace the
 * matrix they name, ZRQ_putqcon every Q^k at once; an entry given twice in
 * one call is the sum of its values; zero values are not held. The readers
 * return the entries by row, then column, and fail with ZRQ_RES_ERR_SPACE
 * when their capacity is below the count. maxnumqnz is a capacity for the
 * terms of all matrices together; it never falls below what is held. */
ZRQ_API int ZRQ_putmaxnumqnz(ZRQtask_t task, int64_t maxnumqnz);
ZRQ_API int ZRQ_getmaxnumqnz64(ZRQtask_t task, int64_t* maxnumqnz);
ZRQ_API int ZRQ_getnumqobjnz64(ZRQtask_t task, int64_t* numqonz);
ZRQ_API int ZRQ_getnumqconknz64(ZRQtask_t task, int32_t k, int64_t* numqcnz);
ZRQ_API int ZRQ_getqobjij(ZRQtask_t task, int32_t i, int32_t j, double* qoij);
ZRQ_API int ZRQ_putqobjij(ZRQtask_t task, int32_t i, int32_t j, double qoij);
ZRQ_API int ZRQ_getqobj64(ZRQtask_t task, int64_t maxnumqonz, int64_t* numqonz, int32_t* qosubi, int32_t* qosubj,
                          double* qoval);
ZRQ_API int ZRQ_getqconk64(ZRQtask_t task, int32_t k, int64_t maxnumqcnz, int64_t* numqcnz, int32_t* qcsubi,
                           int32_t* qcsubj, double* qcval);
ZRQ_API int ZRQ_putqobj(ZRQtask_t task, int32_t numqonz, const int32_t* qosubi, const int32_t* qosubj,
                        const double* qoval);
ZRQ_API int ZRQ_putqconk(ZRQtask_t task, int32_t k, int32_t numqcnz, const int32_t* qcsubi, const int32_t* qcsubj,
                         const double* qcval);
ZRQ_API int ZRQ_putqcon(ZRQtask_t task, int32_t numqcnz, const int32_t* qcsubk, const int32_t* qcsubi,
                        const int32_t* qcsubj, const double* qcval);

/* Solutions.
 *
 * A task holds one solution per selector, each defined or not:
 *   ITR  interior-point: any continuous task's optimum (also a linear
 *        one's, which the simplex answers) without a basis;
 *   BAS  basic: a linear task's optimal basis;
 *   ITG  integer: the best solution of a task with integer variables.
 * A solution holds a problem status, a solution status and, per item, a
 * status key (skc, skx, skn), primal values (xc = Ax, xx), and duals y,
 * slc, suc (constraints), slx, sux, snx (variables) and doty (ACC rows).
 *
 * Signs of the duals. For the task
 *     minimize or maximize  c'x + cfix + 1/2 x'Qx
 *     subject to            blc <= Ax <= buc,  blx <= x <= bux
 * an optimal solution satisfies
 *     y = slc - suc,   A'y + slx - sux = c + Qx,
 * with slc, suc, slx, sux >= 0 when minimizing and <= 0 when maximizing,
 * each zero where its bound does not bind, and the dual objective
 *     blc'slc - buc'suc + blx'slx - bux'sux + cfix - 1/2 x'Qx
 * equal to the primal one. A certificate of primal infeasibility
 * (ZRQ_SOL_STA_PRIM_INFEAS_CER) holds in y, slc, suc, slx, sux nonnegative
 * values, zero where no bound binds, with A'y + slx - sux = 0 and
 * blc'slc - buc'suc + blx'slx - bux'sux > 0. A certificate of dual
 * infeasibility (ZRQ_SOL_STA_DUAL_INFEAS_CER) holds in xx a direction d
 * (and in xc its image Ad) along which every binding bound stays met,
 * Qd = 0, and c'd < 0 when minimizing (> 0 when maximizing). The integer
 * solution holds no duals; its dual objective is the best bound the
 * branch and bound proved.
 *
 * Status keys of a basic solution say which items are basic and at which
 * bound the others are; those of other solutions say where each value
 * lies: BAS strictly inside its bounds, LOW or UPR at one of them, FIX at
 * both. */
enum { ZRQ_SOL_ITR = 0, ZRQ_SOL_BAS = 1, ZRQ_SOL_ITG = 2 };
enum {
    ZRQ_SK_UNK = 0,    /* unknown */
    ZRQ_SK_BAS = 1,    /* basic */
    ZRQ_SK_SUPBAS = 2, /* superbasic: nonbasic between its bounds */
    ZRQ_SK_LOW = 3,    /* at its lower bound */
    ZRQ_SK_UPR = 4,    /* at its upper bound */
    ZRQ_SK_FIX = 5,    /* fixed: at both bounds */
    ZRQ_SK_INF = 6     /* infeasible */
};
enum {
    ZRQ_PRO_STA_UNKNOWN = 0,
    ZRQ_PRO_STA_PRIM_AND_DUAL_FEAS = 1,
    ZRQ_PRO_STA_PRIM_FEAS = 2,
    ZRQ_PRO_STA_DUAL_FEAS = 3,
    ZRQ_PRO_STA_PRIM_INFEAS = 4,
    ZRQ_PRO_STA_DUAL_INFEAS = 5,
    ZRQ_PRO_STA_PRIM_AND_DUAL_INFEAS = 6,
    ZRQ_PRO_STA_ILL_POSED = 7,
    ZRQ_PRO_STA_PRIM_INFEAS_OR_UNBOUNDED = 8 /* an integer task whose relaxation is unbounded */
};
enum {
    ZRQ_SOL_STA_UNKNOWN = 0,
    ZRQ_SOL_STA_OPTIMAL = 1,
    ZRQ_SOL_STA_PRIM_FEAS = 2,
    ZRQ_SOL_STA_DUAL_FEAS = 3,
    ZRQ_SOL_STA_PRIM_AND_DUAL_FEAS = 4,
    ZRQ_SOL_STA_PRIM_INFEAS_CER = 5,
    ZRQ_SOL_STA_DUAL_INFEAS_CER = 6,
    ZRQ_SOL_STA_PRIM_ILLPOSED_CER = 7,
    ZRQ_SOL_STA_DUAL_ILLPOSED_CER = 8,
    ZRQ_SOL_STA_INTEGER_OPTIMAL = 9
};

/* Counts that size solution arrays: cones (skn) and the rows of all
 * affine conic constraints (doty). */
ZRQ_API int ZRQ_getnumcone(ZRQtask_t task, int32_t* numcone);
ZRQ_API int ZRQ_getaccntot(ZRQtask_t task, int64_t* accntot);

/* Whole solutions. ZRQ_getsolution writes the problem status and then the
 * solution status through its third and fourth arguments. The setters
 * read, from each array given, as many entries as the task has items of
 * its kind, define the solution and make both its statuses unknown, as
 * the single-item setters do (which define an undefined solution with
 * zero values and unknown keys first). Reading an undefined solution
 * fails with ZRQ_RES_ERR_UNDEF_SOLUTION; a selector other than the three
 * fails with ZRQ_RES_ERR_VALUE. */
ZRQ_API int ZRQ_getsolution(ZRQtask_t task, int32_t whichsol, int32_t* prosta, int32_t* solsta, int32_t* skc,
                            int32_t* skx, int32_t* skn, double* xc, double* xx, double* y, double* slc, double* suc,
                            double* slx, double* sux, double* snx);
ZRQ_API int ZRQ_getsolutionnew(ZRQtask_t task, int32_t whichsol, int32_t* prosta, int32_t* solsta, int32_t* skc,
                               int32_t* skx, int32_t* skn, double* xc, double* xx, double* y, double* slc,
                               double* suc, double* slx, double* sux, double* snx, double* doty);
ZRQ_API int ZRQ_putsolution(ZRQtask_t task, int32_t whichsol, const int32_t* skc, const int32_t* skx,
                            const int32_t* skn, const double* xc, const double* xx, const double* y,
                            const double* slc, const double* suc, const double* slx, const double* sux,
                            const double* snx);
ZRQ_API int ZRQ_putsolutionnew(ZRQtask_t task, int32_t whichsol, const int32_t* skc, const int32_t* skx,
                               const int32_t* skn, const double* xc, const double* xx, const double* y,
                               const double* slc, const double* suc, const double* slx, const double* sux,
                               const double* snx, const double* doty);
ZRQ_API int ZRQ_getsolsta(ZRQtask_t task, int32_t whichsol, int32_t* solsta);
ZRQ_API int ZRQ_getprosta(ZRQtask_t task, int32_t whichsol, int32_t* prosta);
/* The objective values of a solution, by the formulas above. */
ZRQ_API int ZRQ_getprimalobj(ZRQtask_t task, int32_t whichsol, double* primalobj);
ZRQ_API int ZRQ_getdualobj(ZRQtask_t task, int32_t whichsol, double* dualobj);
ZRQ_API int ZRQ_solutiondef(ZRQtask_t task, int32_t whichsol, int32_t* isdef);
ZRQ_API int ZRQ_deletesolution(ZRQtask_t task, int32_t whichsol);
ZRQ_API int ZRQ_putconsolutioni(ZRQtask_t task, int32_t i, int32_t whichsol, int32_t sk, double x, double sl,
                                double su);
ZRQ_API int ZRQ_putvarsolutionj(ZRQtask_t task, int32_t j, int32_t whichsol, int32_t sk, double x, double sl,
                                double su, double sn);
ZRQ_API int ZRQ_putsolutionyi(ZRQtask_t task, int32_t i, int32_t whichsol, double y);
/* A status key by its name without the prefix ("BAS", "LOW", ...; case is
 * ignored); an unknown name fails with ZRQ_RES_ERR_VALUE. */
ZRQ_API int ZRQ_strtosk(ZRQtask_t task, const char* str, int32_t* sk);

/* Optimization. ZRQ_optimizetrm deletes the task's solutions, then solves:
 * linear tasks with the dual simplex (BAS and ITR), tasks with a convex
 * quadratic objective with the interior-point method (ITR), tasks with
 * integer variables and a linear objective by branch and bound (ITG). It
 * refuses with ZRQ_RES_ERR_UNSUPPORTED, solving nothing, a task with parts
 * its solvers do not take (quadratic constraints, integer variables with a
 * quadratic objective), and with ZRQ_RES_ERR_NOT_CONVEX a quadratic
 * objective of the wrong curvature. An infeasible task gets a certificate
 * of primal infeasibility, an unbounded one of dual infeasibility (an
 * integer task the statuses only). The termination code is ZRQ_RES_OK when
 * the solver finished, ZRQ_RES_TRM_STOPPED when the progress callback
 * asked to stop (an integer task keeps the best solution found, with
 * feasible statuses; other tasks keep none), ZRQ_RES_TRM_STALL when the
 * solver gave up or its answer does not hold (no solution). The solvers'
 * log goes to the log stream. */
ZRQ_API int ZRQ_optimizetrm(ZRQtask_t task, int32_t* trmcode);
/* Succeeds on a task with nothing to convert (linear, integer); a task
 * with quadratic terms gets ZRQ_RES_ERR_UNSUPPORTED. */
ZRQ_API int ZRQ_toconic(ZRQtask_t task);

/* Reports, written to stream whichstream (0 to 3). Name types: */
enum { ZRQ_NAME_TYPE_GEN = 0, ZRQ_NAME_TYPE_MPS = 1, ZRQ_NAME_TYPE_LP = 2 };
ZRQ_API int ZRQ_analyzeproblem(ZRQtask_t task, int32_t whichstream);
ZRQ_API int ZRQ_analyzenames(ZRQtask_t task, int32_t whichstream, int32_t nametype);
ZRQ_API int ZRQ_analyzesolution(ZRQtask_t task, int32_t whichstream, int32_t whichsol);
ZRQ_API int ZRQ_solutionsummary(ZRQtask_t task, int32_t whichstream);
ZRQ_API int ZRQ_onesolutionsummary(ZRQtask_t task, int32_t whichstream, int32_t whichsol);
ZRQ_API int ZRQ_optimizersummary(ZRQtask_t task, int32_t whichstream);
/* The items a certificate of the selected solution involves;
 * ZRQ_RES_ERR_NOT_INFEASIBLE when it holds none. */
ZRQ_API int ZRQ_infeasibilityreport(ZRQtask_t task, int32_t whichstream, int32_t whichsol);

/* The basis B of the basic solution: its columns are those of [A, -I]
 * (xc = Ax read as Ax - xc = 0) for the items whose key is BAS, variables
 * and constraints alike. ZRQ_initbasissolve factors it and writes basis[k],
 * the item of B's column k, in ascending order: constraint i as i, variable
 * j as numcon + j. ZRQ_solvewithbasis then solves B w = b (transp 0) or
 * B'w = b (transp 1): b is val[sub[k]] for k < numnz (zero elsewhere); on
 * return val holds all numcon entries of w and sub[0..numnzout) the
 * positions of its nonzeros, ascending. The factor lasts until the next
 * ZRQ_initbasissolve; a task resized since gets ZRQ_RES_ERR_BASIS.
 * ZRQ_basiscond gives the 1-norms of B and of its inverse. */
enum { ZRQ_TRANSPOSE_NO = 0, ZRQ_TRANSPOSE_YES = 1 };
ZRQ_API int ZRQ_initbasissolve(ZRQtask_t task, int32_t* basis);
ZRQ_API int ZRQ_solvewithbasis(ZRQtask_t task, int32_t transp, int32_t numnz, int32_t* sub, double* val,
                               int32_t* numnzout);
ZRQ_API int ZRQ_basiscond(ZRQtask_t task, double* nrmbasis, double* nrminvbasis);

/* Repair: relaxes the binding bounds by amounts of least weighted sum that
 * make the task feasible (weight arrays null: weight 1; weights are
 * nonnegative), writes the relaxed bounds into the task, one log line per
 * bound changed, and optimizes the repaired task. When that optimization
 * ends early, its termination code is the response code and the bounds
 * are restored. */
ZRQ_API int ZRQ_primalrepair(ZRQtask_t task, const double* wlc, const double* wuc, const double* wlx,
                             const double* wux);
/* A new task, in the same environment, holding the part of the task that
 * the certificate of primal infeasibility in whichsol involves: every
 * constraint and variable, A, and of the bounds only the sides the
 * certificate uses (the others open); no objective, quadratic terms,
 * integer variables or solutions. The caller deletes it. */
ZRQ_API int ZRQ_getinfeasiblesubproblem(ZRQtask_t task, int32_t whichsol, ZRQtask_t* inftask);

#ifdef __cplusplus
}
#endif

#endif /* ZARQO_H */
