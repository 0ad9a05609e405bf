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
    ZRQ_RES_ERR_FILE_OPEN = 1052,      /* a file cannot be opened */
    ZRQ_RES_ERR_INDEX = 1200,          /* an index is out of range */
    ZRQ_RES_ERR_SIZE = 1201,           /* a count, size or capacity is negative or does not fit */
    ZRQ_RES_ERR_INCONSISTENT = 1202,   /* arguments contradict each other or repeat an item */
    ZRQ_RES_ERR_VALUE = 1203,          /* a value is out of its domain */
    ZRQ_RES_ERR_SPACE = 1204,          /* an output array is too small */
    ZRQ_RES_ERR_FORMAT = 1205,         /* unknown data format or compression */
    ZRQ_RES_ERR_WRITE = 1206,          /* the writer took fewer bytes than offered */
    ZRQ_RES_ERR_MEMORY = 1207,         /* out of memory */
    /* Optimization and solutions. */
    ZRQ_RES_ERR_UNSUPPORTED = 1208,    /* cannot solve: the task has parts the stand-in cannot solve or convert */
    ZRQ_RES_ERR_NOT_CONVEX = 1209,     /* the quadratic objective is not convex (concave when maximizing) */
    ZRQ_RES_ERR_UNDEF_SOLUTION = 1210, /* the selected solution is not defined */
    ZRQ_RES_ERR_BASIS = 1211,          /* no basis: the basic solution's keys name no nonsingular basis */
    ZRQ_RES_ERR_NOT_INFEASIBLE = 1212  /* the selected solution is no certificate of infeasibility */
};
/* Response codes of names, parameters, information items and files. */
enum {
    ZRQ_RES_ERR_PARAM_UNKNOWN = 1400,  /* no parameter of the kind has that name or identifier */
    ZRQ_RES_ERR_PARAM_VALUE = 1401,    /* a parameter value does not parse or is not valid */
    ZRQ_RES_ERR_INFO_ITEM = 1402,      /* unknown information item */
    ZRQ_RES_ERR_NAME_FORMAT = 1403,    /* a malformed name format */
    ZRQ_RES_ERR_FILE_READ = 1404,      /* an open file cannot be read */
    ZRQ_RES_ERR_FILE_WRITE = 1405,     /* an open file cannot be written */
    ZRQ_RES_ERR_STORE = 1406,          /* the task's stores are inconsistent */
    ZRQ_RES_ERR_MALFORMED = 1407       /* a file or text does not follow its format, or makes no task */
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

/* Data formats and compressions of ZRQ_writedatahandle and
 * ZRQ_readdataformat; the file functions below describe each. */
enum {
    ZRQ_DATA_FORMAT_TEXT = 0,     /* the own text format, suffix ".ptf" */
    ZRQ_DATA_FORMAT_TASK = 1,     /* the whole-task format, ".opf" */
    ZRQ_DATA_FORMAT_MPS = 2,      /* fixed MPS, ".mps" */
    ZRQ_DATA_FORMAT_FREE_MPS = 3, /* free MPS, ".fmps" */
    ZRQ_DATA_FORMAT_LP = 4,       /* LP, ".lp" */
    ZRQ_DATA_FORMAT_JSON = 5      /* JSON, ".json" */
};
enum { ZRQ_COMPRESS_NONE = 0, ZRQ_COMPRESS_GZIP = 1 };

/* Domain types, as ZRQ_getdomaintype reports them. */
enum {
    ZRQ_DOMAIN_R = 0,                    /* the whole space, n >= 0 */
    ZRQ_DOMAIN_RPLUS = 1,                /* the non-negative orthant, n >= 0 */
    ZRQ_DOMAIN_RMINUS = 2,               /* the non-positive orthant, n >= 0 */
    ZRQ_DOMAIN_RZERO = 3,                /* the zero point, n >= 0 */
    ZRQ_DOMAIN_QUADRATIC_CONE = 4,       /* n >= 1 */
    ZRQ_DOMAIN_RQUADRATIC_CONE = 5,      /* rotated, n >= 2 */
    ZRQ_DOMAIN_PRIMAL_EXP_CONE = 6,      /* n = 3 */
    ZRQ_DOMAIN_DUAL_EXP_CONE = 7,        /* n = 3 */
    ZRQ_DOMAIN_PRIMAL_POWER_CONE = 8,    /* n >= 2, 1 <= nalpha < n exponents */
    ZRQ_DOMAIN_DUAL_POWER_CONE = 9,      /* n >= 2, 1 <= nalpha < n exponents */
    ZRQ_DOMAIN_PRIMAL_GEO_MEAN_CONE = 10, /* n >= 2 */
    ZRQ_DOMAIN_DUAL_GEO_MEAN_CONE = 11,  /* n >= 2 */
    ZRQ_DOMAIN_SVEC_PSD_CONE = 12        /* n = d(d+1)/2 for some order d >= 1 */
};

/* Types of stored symmetric matrices, as ZRQ_getsymmatinfo reports them. */
enum { ZRQ_SYMMAT_TYPE_SPARSE = 0 };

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

/* Information items: one store per task, read by ZRQ_getdouinf,
 * ZRQ_getintinf and ZRQ_getlintinf and handed whole to the progress
 * callback (double items, int32 items, int64 items, each indexed by its
 * identifier). Every identifier from 0 to the kind's END - 1 is known;
 * those not listed here hold 0.
 * Items marked "now" are computed from the task at every query; the others
 * keep what the last optimization (or ZRQ_updatesolutioninfo) stored, 0
 * before one. */
enum { ZRQ_DINF_END = 111, ZRQ_IINF_END = 117, ZRQ_LIINF_END = 21 };

/* int32 items. */
enum {
    ZRQ_IINF_NUMCON = 0,              /* now: constraints */
    ZRQ_IINF_NUMVAR = 1,              /* now: scalar variables */
    ZRQ_IINF_NUMCONE = 2,             /* now: cones */
    ZRQ_IINF_NUMBARVAR = 3,           /* now: semidefinite variables */
    ZRQ_IINF_NUMACC = 4,              /* now: affine conic constraints */
    ZRQ_IINF_NUMDJC = 5,              /* now: disjunctive constraints */
    ZRQ_IINF_NUMINTVAR = 6,           /* now: integer variables */
    ZRQ_IINF_NUMDOMAIN = 7,           /* now: domains */
    ZRQ_IINF_OPTIMIZE_RESPONSE = 16,  /* the response code of the last optimization */
    ZRQ_IINF_SIM_PRIMAL_ITER = 17,    /* primal simplex iterations of the last optimization */
    ZRQ_IINF_SIM_DUAL_ITER = 18,      /* dual simplex iterations of the last optimization */
    ZRQ_IINF_MIO_NUM_RELAX = 19,      /* relaxations solved by the last mixed-integer search */
    ZRQ_IINF_MIO_NUM_INT_SOLUTIONS = 20 /* integer solutions found by it */
};

/* int64 items. */
enum {
    ZRQ_LIINF_NUMANZ = 0,      /* now: nonzeros of A */
    ZRQ_LIINF_NUMQNZ = 1,      /* now: quadratic terms, of the objective and the constraints */
    ZRQ_LIINF_SIM_ITER = 8,    /* simplex iterations of the last optimization, all kinds */
    ZRQ_LIINF_MIO_NODES = 9    /* branch-and-bound nodes of the last mixed-integer search */
};

/* Double items. The solution figures of selector sol (0, 1 or 2) are the
 * items ZRQ_DINF_SOL_FIRST + sol * ZRQ_DINF_SOL_FIGURES + figure, with
 * figure one of the ZRQ_SOLINF_* codes below; the largest violations are
 * in absolute units. */
enum {
    ZRQ_DINF_ATRUNCATETOL = 0,     /* now: the truncation tolerance of A */
    ZRQ_DINF_OPTIMIZER_TIME = 1,   /* seconds of the last optimization */
    ZRQ_DINF_SIM_TIME = 2,         /* seconds of it spent in the simplex optimizer */
    ZRQ_DINF_MIO_TIME = 3,         /* seconds of it spent in the mixed-integer search */
    ZRQ_DINF_MIO_OBJ_BOUND = 4,    /* the objective bound of the last mixed-integer search */
    ZRQ_DINF_MIO_OBJ_ABS_GAP = 5,  /* its absolute gap */
    ZRQ_DINF_MIO_OBJ_REL_GAP = 6,  /* its relative gap */
    ZRQ_DINF_SOL_FIRST = 16,
    ZRQ_DINF_SOL_FIGURES = 16,
    ZRQ_DINF_SOL_SLOTS = 3
};
enum {
    ZRQ_SOLINF_PRIMAL_OBJ = 0,
    ZRQ_SOLINF_DUAL_OBJ = 1,
    ZRQ_SOLINF_MAX_PVIOL_CON = 2,
    ZRQ_SOLINF_MAX_PVIOL_VAR = 3,
    ZRQ_SOLINF_MAX_PVIOL_BARVAR = 4,
    ZRQ_SOLINF_MAX_PVIOL_CONE = 5,
    ZRQ_SOLINF_MAX_PVIOL_ITG = 6,
    ZRQ_SOLINF_MAX_PVIOL_ACC = 7,
    ZRQ_SOLINF_MAX_PVIOL_DJC = 8,
    ZRQ_SOLINF_MAX_DVIOL_CON = 9,
    ZRQ_SOLINF_MAX_DVIOL_VAR = 10,
    ZRQ_SOLINF_MAX_DVIOL_BARVAR = 11,
    ZRQ_SOLINF_MAX_DVIOL_CONE = 12,
    ZRQ_SOLINF_MAX_DVIOL_ACC = 13
};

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
 * (aptrb/aptre into asub/aval; null: empty) and the bounds (null: free).
 * The cones go with the old variables; their capacity stays. */
ZRQ_API int ZRQ_inputdata64(ZRQtask_t task, int32_t maxnumcon, int32_t maxnumvar, int32_t numcon, int32_t numvar,
                            const double* c, double cfix, const int64_t* aptrb, const int64_t* aptre,
                            const int32_t* asub, const double* aval, const int32_t* bkc, const double* blc,
                            const double* buc, const int32_t* bkx, const double* blx, const double* bux);

/* ---- Names ----------------------------------------------------------
 * Constraints, variables, cones, semidefinite variables, domains, DJCs and
 * ACCs each have a table of names, the objective and the task one name
 * each. Names are UTF-8; lengths are byte counts without the NUL; an item
 * never named has the empty name. Names follow their items: removed items
 * take their names with them and those after them move up, a clone has
 * the same names. An index outside its kind returns ZRQ_RES_ERR_INDEX.
 *
 * A getter writes the name, NUL-terminated, into sizename bytes at name;
 * a sizename below the length + 1 returns ZRQ_RES_ERR_SPACE.
 *
 * Lookups (ZRQ_get*nameindex) write two int32 outputs, in this order:
 * asgn, 1 when an item of the kind has that name, else 0; and index, the
 * lowest index of an item with that name, else -1. The empty name is never
 * found. */
ZRQ_API int ZRQ_putconname(ZRQtask_t task, int32_t i, const char* name);
ZRQ_API int ZRQ_putvarname(ZRQtask_t task, int32_t j, const char* name);
ZRQ_API int ZRQ_putconename(ZRQtask_t task, int32_t j, const char* name);
ZRQ_API int ZRQ_putbarvarname(ZRQtask_t task, int32_t j, const char* name);
ZRQ_API int ZRQ_putdomainname(ZRQtask_t task, int64_t domidx, const char* name);
ZRQ_API int ZRQ_putdjcname(ZRQtask_t task, int64_t djcidx, const char* name);
ZRQ_API int ZRQ_putaccname(ZRQtask_t task, int64_t accidx, const char* name);
ZRQ_API int ZRQ_putobjname(ZRQtask_t task, const char* objname);
ZRQ_API int ZRQ_puttaskname(ZRQtask_t task, const char* taskname);
ZRQ_API int ZRQ_getconnamelen(ZRQtask_t task, int32_t i, int32_t* len);
ZRQ_API int ZRQ_getvarnamelen(ZRQtask_t task, int32_t j, int32_t* len);
ZRQ_API int ZRQ_getconenamelen(ZRQtask_t task, int32_t j, int32_t* len);
ZRQ_API int ZRQ_getbarvarnamelen(ZRQtask_t task, int32_t j, int32_t* len);
ZRQ_API int ZRQ_getdomainnamelen(ZRQtask_t task, int64_t domidx, int32_t* len);
ZRQ_API int ZRQ_getdjcnamelen(ZRQtask_t task, int64_t djcidx, int32_t* len);
ZRQ_API int ZRQ_getaccnamelen(ZRQtask_t task, int64_t accidx, int32_t* len);
ZRQ_API int ZRQ_getobjnamelen(ZRQtask_t task, int32_t* len);
ZRQ_API int ZRQ_gettasknamelen(ZRQtask_t task, int32_t* len);
ZRQ_API int ZRQ_getconname(ZRQtask_t task, int32_t i, int32_t sizename, char* name);
ZRQ_API int ZRQ_getvarname(ZRQtask_t task, int32_t j, int32_t sizename, char* name);
ZRQ_API int ZRQ_getconename(ZRQtask_t task, int32_t j, int32_t sizename, char* name);
ZRQ_API int ZRQ_getbarvarname(ZRQtask_t task, int32_t j, int32_t sizename, char* name);
ZRQ_API int ZRQ_getdomainname(ZRQtask_t task, int64_t domidx, int32_t sizename, char* name);
ZRQ_API int ZRQ_getdjcname(ZRQtask_t task, int64_t djcidx, int32_t sizename, char* name);
ZRQ_API int ZRQ_getaccname(ZRQtask_t task, int64_t accidx, int32_t sizename, char* name);
ZRQ_API int ZRQ_getobjname(ZRQtask_t task, int32_t sizeobjname, char* objname);
ZRQ_API int ZRQ_gettaskname(ZRQtask_t task, int32_t sizetaskname, char* taskname);
ZRQ_API int ZRQ_getconnameindex(ZRQtask_t task, const char* somename, int32_t* asgn, int32_t* index);
ZRQ_API int ZRQ_getvarnameindex(ZRQtask_t task, const char* somename, int32_t* asgn, int32_t* index);
ZRQ_API int ZRQ_getconenameindex(ZRQtask_t task, const char* somename, int32_t* asgn, int32_t* index);
ZRQ_API int ZRQ_getbarvarnameindex(ZRQtask_t task, const char* somename, int32_t* asgn, int32_t* index);

/* Generated names. Item sub[k] of the list is named after a position of
 * the shape dims[0..ndims): position sp[k], or k when sp is null,
 * positions counted from 0 in row-major order (the last axis fastest); a
 * null dims is the shape of one position.
 *
 * fmt is the name with placeholders: "{d}" (d a decimal axis number below
 * ndims) stands for the position's index on axis d, or, when axis d is
 * listed in namedaxisidxs, for that index's name; "{{" and "}}" stand for
 * "{" and "}". Each placeholder may appear any number of times, and
 * one that leaves an axis out makes the names of positions differing on
 * that axis alike. names holds, for each named axis in the order of
 * namedaxisidxs, one name per index of that axis: numnames at least the
 * sum of those axes' lengths.
 *
 *     fmt "x[{0},{1}]", dims {2, 3}: positions 0..5 are x[0,0] x[0,1]
 *     x[0,2] x[1,0] x[1,1] x[1,2]; with namedaxisidxs {0} and names
 *     {"a", "b"}: x[a,0] ... x[b,2].
 *
 * Failures name nothing: an item outside its kind or a position outside
 * the shape, ZRQ_RES_ERR_INDEX; a named axis outside the shape,
 * ZRQ_RES_ERR_INDEX, listed twice, ZRQ_RES_ERR_INCONSISTENT; a negative
 * axis length, ZRQ_RES_ERR_SIZE; too few names, ZRQ_RES_ERR_SIZE; a
 * malformed fmt or a placeholder of an axis the shape lacks,
 * ZRQ_RES_ERR_NAME_FORMAT. */
ZRQ_API int ZRQ_generatevarnames(ZRQtask_t task, int32_t num, const int32_t* subj, const char* fmt, int32_t ndims,
                                 const int32_t* dims, const int64_t* sp, int32_t numnamedaxis,
                                 const int32_t* namedaxisidxs, int64_t numnames, const char* const* names);
ZRQ_API int ZRQ_generateconnames(ZRQtask_t task, int32_t num, const int32_t* subi, const char* fmt, int32_t ndims,
                                 const int32_t* dims, const int64_t* sp, int32_t numnamedaxis,
                                 const int32_t* namedaxisidxs, int64_t numnames, const char* const* names);
ZRQ_API int ZRQ_generateconenames(ZRQtask_t task, int32_t num, const int32_t* subk, const char* fmt, int32_t ndims,
                                  const int32_t* dims, const int64_t* sp, int32_t numnamedaxis,
                                  const int32_t* namedaxisidxs, int64_t numnames, const char* const* names);
ZRQ_API int ZRQ_generatebarvarnames(ZRQtask_t task, int32_t num, const int32_t* subj, const char* fmt,
                                    int32_t ndims, const int32_t* dims, const int64_t* sp, int32_t numnamedaxis,
                                    const int32_t* namedaxisidxs, int64_t numnames, const char* const* names);
ZRQ_API int ZRQ_generateaccnames(ZRQtask_t task, int64_t num, const int64_t* sub, const char* fmt, int32_t ndims,
                                 const int32_t* dims, const int64_t* sp, int32_t numnamedaxis,
                                 const int32_t* namedaxisidxs, int64_t numnames, const char* const* names);
ZRQ_API int ZRQ_generatedjcnames(ZRQtask_t task, int64_t num, const int64_t* sub, const char* fmt, int32_t ndims,
                                 const int32_t* dims, const int64_t* sp, int32_t numnamedaxis,
                                 const int32_t* namedaxisidxs, int64_t numnames, const char* const* names);

/* ---- Parameters -------------------------------------------------------
 * Each task has its own parameters, of three kinds, each kind numbered
 * from 0 by its identifiers (ZRQ_DPAR_*, ZRQ_IPAR_*, ZRQ_SPAR_*). A
 * parameter's name is its identifier's spelling ("ZRQ_DPAR_BASIS_TOL_X").
 * A new task has the defaults; a clone copies the parameters; reading
 * task data leaves them alone.
 *
 * double parameters                default   valid values
 *   ZRQ_DPAR_OPTIMIZER_MAX_TIME     -1        any number; seconds an optimization may take, negative: no limit
 *   ZRQ_DPAR_MIO_MAX_TIME           -1        any number; the same for the mixed-integer search
 *   ZRQ_DPAR_BASIS_TOL_X            1e-6      [1e-12, 1]; primal feasibility tolerance of the simplex optimizer
 *   ZRQ_DPAR_BASIS_TOL_S            1e-6      [1e-12, 1]; its dual feasibility tolerance
 *   ZRQ_DPAR_MIO_TOL_REL_GAP        1e-4      [0, +inf]; relative gap that ends the mixed-integer search
 *   ZRQ_DPAR_MIO_TOL_ABS_GAP        0         [0, +inf]; absolute gap that ends it
 *   ZRQ_DPAR_MIO_TOL_ABS_RELAX_INT  1e-5      [1e-9, 0.5]; distance from an integer taken as integral
 * int parameters
 *   ZRQ_IPAR_LOG                    10        [0, 2^31 - 1]; log level, 0 silences the task's log stream
 *   ZRQ_IPAR_OPTIMIZER              0         a ZRQ_OPTIMIZER_* code; the optimizer of linear tasks
 *   ZRQ_IPAR_SIM_MAX_ITERATIONS     10000000  [0, 2^31 - 1]; simplex iterations an optimization may take
 *   ZRQ_IPAR_MIO_MAX_NUM_BRANCHES   -1        [-1, 2^31 - 1]; branches of the search, -1: no limit
 *   ZRQ_IPAR_MIO_MAX_NUM_SOLUTIONS  -1        [-1, 2^31 - 1]; integer solutions that end it, -1: no limit
 *   ZRQ_IPAR_NUM_THREADS            0         [0, 2^31 - 1]; threads of the optimizer, 0: its choice
 *   ZRQ_IPAR_PRESOLVE_USE           1         0 or 1; whether the optimizer presolves
 * string parameters, kept for the caller; any text without a line break
 *   ZRQ_SPAR_DATA_FILE_NAME         ""        the task's data file
 *   ZRQ_SPAR_PARAM_READ_FILE_NAME   ""        a parameter file to read
 *   ZRQ_SPAR_PARAM_WRITE_FILE_NAME  ""        a parameter file to write
 *
 * Setters by identifier or by name store the value; a value outside the
 * valid values returns ZRQ_RES_ERR_PARAM_VALUE and changes nothing. An
 * identifier outside its kind, or a name that is not one of the setter's
 * kind (an unknown name, or the name of another kind), returns
 * ZRQ_RES_ERR_PARAM_UNKNOWN. ZRQ_putparam takes the value as text, of the
 * named parameter's kind, and parses all of it, without blanks: a double
 * in decimal or exponent form ("inf" and "-inf" too), an int as a decimal
 * integer, either with an optional sign, a string as it stands; text that
 * does not parse returns ZRQ_RES_ERR_PARAM_VALUE. NaN is no valid value.
 * ZRQ_getstrparam writes the value like a name getter, and its length
 * into *len.
 *
 * Parameter files are text, one parameter per line: its name, blanks
 * (spaces or tabs), and the value as ZRQ_putparam takes it, the rest of
 * the line without the blanks around it. Blank lines and lines whose first
 * character other than a blank is "#" are ignored. ZRQ_writeparamfile
 * writes every parameter, doubles in the shortest form that reads back to
 * the same value; ZRQ_readparamfile applies a file only when every line is
 * valid, else returns the code of its first bad line and changes nothing.
 * A file that cannot be opened returns ZRQ_RES_ERR_FILE_OPEN, one that
 * cannot be read or written then ZRQ_RES_ERR_FILE_READ or
 * ZRQ_RES_ERR_FILE_WRITE. */
enum {
    ZRQ_DPAR_OPTIMIZER_MAX_TIME = 0,
    ZRQ_DPAR_MIO_MAX_TIME = 1,
    ZRQ_DPAR_BASIS_TOL_X = 2,
    ZRQ_DPAR_BASIS_TOL_S = 3,
    ZRQ_DPAR_MIO_TOL_REL_GAP = 4,
    ZRQ_DPAR_MIO_TOL_ABS_GAP = 5,
    ZRQ_DPAR_MIO_TOL_ABS_RELAX_INT = 6,
    ZRQ_DPAR_END = 7
};
enum {
    ZRQ_IPAR_LOG = 0,
    ZRQ_IPAR_OPTIMIZER = 1,
    ZRQ_IPAR_SIM_MAX_ITERATIONS = 2,
    ZRQ_IPAR_MIO_MAX_NUM_BRANCHES = 3,
    ZRQ_IPAR_MIO_MAX_NUM_SOLUTIONS = 4,
    ZRQ_IPAR_NUM_THREADS = 5,
    ZRQ_IPAR_PRESOLVE_USE = 6,
    ZRQ_IPAR_END = 7
};
enum {
    ZRQ_SPAR_DATA_FILE_NAME = 0,
    ZRQ_SPAR_PARAM_READ_FILE_NAME = 1,
    ZRQ_SPAR_PARAM_WRITE_FILE_NAME = 2,
    ZRQ_SPAR_END = 3
};
/* Values of ZRQ_IPAR_OPTIMIZER. */
enum {
    ZRQ_OPTIMIZER_FREE = 0,  /* the stand-in's choice */
    ZRQ_OPTIMIZER_PRIMAL_SIMPLEX = 1,
    ZRQ_OPTIMIZER_DUAL_SIMPLEX = 2,
    ZRQ_OPTIMIZER_INTPNT = 3
};
/* Kinds of ZRQ_getnumparam; another value returns ZRQ_RES_ERR_VALUE. */
enum { ZRQ_PARAMTYPE_DOU = 0, ZRQ_PARAMTYPE_INT = 1, ZRQ_PARAMTYPE_STR = 2 };

ZRQ_API int ZRQ_getdouparam(ZRQtask_t task, int32_t param, double* parvalue);
ZRQ_API int ZRQ_getintparam(ZRQtask_t task, int32_t param, int32_t* parvalue);
ZRQ_API int ZRQ_getstrparamlen(ZRQtask_t task, int32_t param, int32_t* len);
ZRQ_API int ZRQ_getstrparam(ZRQtask_t task, int32_t param, int32_t maxlen, int32_t* len, char* parvalue);
ZRQ_API int ZRQ_getnumparam(ZRQtask_t task, int32_t partype, int32_t* numparam);
ZRQ_API int ZRQ_putdouparam(ZRQtask_t task, int32_t param, double parvalue);
ZRQ_API int ZRQ_putintparam(ZRQtask_t task, int32_t param, int32_t parvalue);
ZRQ_API int ZRQ_putstrparam(ZRQtask_t task, int32_t param, const char* parvalue);
ZRQ_API int ZRQ_putnadouparam(ZRQtask_t task, const char* parname, double parvalue);
ZRQ_API int ZRQ_putnaintparam(ZRQtask_t task, const char* parname, int32_t parvalue);
ZRQ_API int ZRQ_putnastrparam(ZRQtask_t task, const char* parname, const char* parvalue);
ZRQ_API int ZRQ_putparam(ZRQtask_t task, const char* parname, const char* parvalue);
ZRQ_API int ZRQ_isdouparname(ZRQtask_t task, const char* parname, int32_t* param);
ZRQ_API int ZRQ_isintparname(ZRQtask_t task, const char* parname, int32_t* param);
ZRQ_API int ZRQ_isstrparname(ZRQtask_t task, const char* parname, int32_t* param);
ZRQ_API int ZRQ_setdefaults(ZRQtask_t task);
ZRQ_API int ZRQ_readparamfile(ZRQtask_t task, const char* filename);
ZRQ_API int ZRQ_writeparamfile(ZRQtask_t task, const char* filename);

/* ---- Information items and memory -------------------------------------
 * An identifier outside its kind returns ZRQ_RES_ERR_INFO_ITEM.
 * ZRQ_getmemusagetask: meminuse, the bytes the task's stores hold now (an
 * estimate from their sizes), and maxmemuse, the largest meminuse measured
 * on this task so far (by this function and by ZRQ_checkmemtask).
 * ZRQ_checkmemtask checks that the task's stores agree with each other
 * and with the task's counts; file and line say where the caller asked
 * (for the message). A failed check returns ZRQ_RES_ERR_STORE. */
ZRQ_API int ZRQ_getdouinf(ZRQtask_t task, int32_t whichdinf, double* dvalue);
ZRQ_API int ZRQ_getintinf(ZRQtask_t task, int32_t whichiinf, int32_t* ivalue);
ZRQ_API int ZRQ_getlintinf(ZRQtask_t task, int32_t whichliinf, int64_t* ivalue);
ZRQ_API int ZRQ_getmemusagetask(ZRQtask_t task, int64_t* meminuse, int64_t* maxmemuse);
ZRQ_API int ZRQ_checkmemtask(ZRQtask_t task, const char* file, int32_t line);

/* ---- Task data files and texts ------------------------------------------
 * Formats, by code (ZRQ_DATA_FORMAT_*) and by the file name's suffix:
 *
 *   code  suffix  format
 *   0     .ptf    the own text format
 *   1     .opf    the whole-task format: the own text format, then the
 *                 parameters and the defined solutions
 *   2     .mps    fixed MPS
 *   3     .fmps   free MPS
 *   4     .lp     LP
 *   5     .json   JSON
 *
 * Any of them may be gzip-compressed (zlib): by a further ".gz" after the
 * format's suffix ("task.mps.gz"), or by ZRQ_COMPRESS_GZIP where a
 * function takes a compression code. A file is compressed exactly when its
 * name or code says so; a file read as compressed that is not fails with
 * ZRQ_RES_ERR_FILE_READ.
 *
 * ZRQ_writedata and ZRQ_readdataautoformat take the format from the
 * suffix (an unknown suffix: ZRQ_RES_ERR_FORMAT); ZRQ_readdataformat from
 * its two codes (an unknown code: ZRQ_RES_ERR_FORMAT), whatever the name;
 * ZRQ_writetask and ZRQ_readtask use the whole-task format whatever the
 * name, compressed when it ends in ".gz". ZRQ_read*string read a text in
 * memory: ptf the own format, opf the whole-task format, lp and json.
 *
 * A successful read replaces the task's data, its names and its solutions
 * (by those of a whole-task file, else by none); the parameters stay but
 * for those a whole-task file carries. A failed read changes nothing and
 * returns: ZRQ_RES_ERR_FILE_OPEN (missing file), ZRQ_RES_ERR_FILE_READ
 * (unreadable), ZRQ_RES_ERR_FORMAT (unknown format or compression),
 * ZRQ_RES_ERR_MALFORMED (text that does not follow the format, or data
 * that a setter refuses), ZRQ_RES_ERR_INCONSISTENT (whole-task solutions
 * of another shape). MPS and LP carry linear and mixed-integer tasks only:
 * writing a task with quadratic terms, cones, PSD variables, symmetric
 * matrices, domains, AFEs, ACCs or DJCs returns ZRQ_RES_ERR_FORMAT and
 * makes no file. Reading and writing take time linear in the size of the
 * file.
 *
 * The own text format: the line "ZARQO TASK 1", then one record per line,
 * a keyword and its fields separated by blanks, in any order but numcon
 * and numvar first, and the line "end". Numbers are written exactly (the
 * shortest text that reads back as the same double; "inf", "-inf", "nan"),
 * names between double quotes with the escapes \\ \" \n \r \t \xHH; lines
 * starting with "#" are comments. Records:
 *   numcon m | numvar n | tolzero t | cfix f | sense minimize|maximize
 *   taskname "s" | objname "s" | name KIND index "s" (KIND: con var cone
 *       barvar domain djc acc)
 *   c j v                         objective coefficients (0 unless given)
 *   a i j v                       entries of A
 *   bc i KEY bl bu | bx j KEY bl bu   bounds (KEY: lo up fx fr ra; free
 *                                 unless given)
 *   int j                         integer variables
 *   qo i j v | qc k i j v         lower-triangle entries of Q and Q^k
 *   cone type par member...       cones in order
 *   barvar dim                    PSD variables in order
 *   symmat dim (i j v)...         symmetric matrices in order
 *   domain type n alpha...        domains in order (ZRQ_DOMAIN_* codes)
 *   numafe k | g afe v | f afe j v    AFEs, their constants and F
 *   barf afe barvar (matidx weight)... | barfblock afe barvar k l v
 *   acc domain n afe_1..afe_n b_1..b_n    ACCs in order
 *   djc nterms size... ndomains domain... nafes afe... b...  DJCs in order
 *   bara i barvar (matidx weight)... | barablock i barvar k l v
 *   barc barvar (matidx weight)...   | barcblock barvar k l v
 * ZRQ_writedatahandle writes it in chunks: one per section at least.
 *
 * The whole-task format follows the "end" of the text format with
 * "ZARQO PARAMETERS 1", every parameter as a line of a parameter file,
 * "end", and then the defined solutions as a solution file holds them.
 *
 * MPS: sections NAME, OBJSENSE (MAX, MAXIMIZE, MIN or MINIMIZE, on the
 * section line or the next), ROWS, COLUMNS (integer columns between
 * MARKER lines 'INTORG' and 'INTEND'), RHS, RANGES, BOUNDS (UP, LO, FX, FR,
 * MI, PL, BV, LI, UI) and ENDATA; lines starting with "*" are comments.
 * Section lines start in column 1, data lines with a blank. Fixed MPS
 * places the fields in columns 2-3, 5-12, 15-22, 25-36, 40-47 and 50-61
 * (each without the blanks around it; names of up to 8 characters may hold
 * blanks, numbers take up to 12), text elsewhere is refused, and the NAME
 * line's name begins in column 15. Free MPS separates fields by blanks
 * (names without blanks, of any length; the set names of RHS, RANGES and
 * BOUNDS may be left out) and writes numbers exactly. Conventions:
 *   - the first N row is the objective (its name the objective name);
 *     later N rows and their entries are dropped;
 *   - an RHS entry on the objective row is the negated objective constant;
 *   - RANGES R makes an L row [rhs - |R|, rhs], a G row [rhs, rhs + |R|],
 *     an E row [rhs, rhs + R] for R > 0 and [rhs + R, rhs] for R < 0;
 *   - columns without bounds, integer ones included, are [0, +inf); BV
 *     makes a column integer in [0, 1], LI and UI integer with that bound;
 *   - a negative UP (or UI) bound on a column whose lower bound no line
 *     has given makes the lower bound -inf, with a warning; after an
 *     explicit LO 0 it stays 0;
 *   - only the first RHS, RANGES and BOUNDS set counts (a warning names
 *     the first other one); a line without a set name belongs to it;
 *   - a value of magnitude 1e30 or more is infinite; a column that
 *     appears again later adds to its entries, an entry given twice keeps
 *     the last value;
 *   - NAME is the task name, rows and columns are the constraint and
 *     variable names.
 * Written MPS: a maximisation gets an OBJSENSE section; a free constraint
 * is a G row of right-hand side -1e+30; a column without entries gets a 0
 * objective entry; an item without a usable name (empty, with control
 * characters, in fixed MPS longer than 8 or with blanks at its ends, in
 * free MPS with blanks) or with one taken before is written as R<i> (rows)
 * or C<j> (columns), made unique; fixed MPS writes numbers exactly where 12
 * characters hold them, else to the most digits that fit.
 *
 * LP: see ZRQ_readlpstring below.
 *
 * JSON: one object {"zarqo": "task", "version": 1, "numcon", "numvar",
 * "tolzero", "sense", "cfix", "c": [numvar numbers], "con" and "var":
 * {"bk": [keys], "bl", "bu"} ("var" also "integer": [j...]), "a": {"i",
 * "j", "v"}, "qobj": {"i","j","v"}, "qcon": {"k","i","j","v"}, "cones":
 * [{"type","par","members"}], "barvars": [dims], "symmats":
 * [{"dim","i","j","v"}], "domains": [{"type","n","alpha"}], "afe": {"num",
 * "g", "f": {"i","j","v"}, "barf": [{"afe","barvar","mat","w"}],
 * "barfblocks": {"afe","barvar","k","l","v"}}, "accs":
 * [{"domain","afe","b"}], "djcs": [{"domains","afes","b","terms"}], "bara":
 * [{"con","barvar","mat","w"}], "barablocks": {"con","barvar","k","l","v"},
 * "barc": [{"barvar","mat","w"}], "barcblocks": {"barvar","k","l","v"},
 * "name", "objname", "names": {KIND: [[index, name]...]}}, the records of
 * the text format; parts left out are empty. Numbers that JSON cannot
 * spell are the strings "inf", "-inf", "nan". */
ZRQ_API int ZRQ_writedata(ZRQtask_t task, const char* filename);
ZRQ_API int ZRQ_writetask(ZRQtask_t task, const char* filename);
ZRQ_API int ZRQ_readdataautoformat(ZRQtask_t task, const char* filename);
ZRQ_API int ZRQ_readdataformat(ZRQtask_t task, const char* filename, int32_t format, int32_t compress);
ZRQ_API int ZRQ_readtask(ZRQtask_t task, const char* filename);
ZRQ_API int ZRQ_readptfstring(ZRQtask_t task, const char* data);
ZRQ_API int ZRQ_readopfstring(ZRQtask_t task, const char* data);
ZRQ_API int ZRQ_readjsonstring(ZRQtask_t task, const char* data);
/* LP, the algebraic form of linear and mixed-integer tasks:
 *
 *     \ task: NAME              (first line, optional: the task name)
 *     maximize                  (or minimize; max, min, ...)
 *      obj: 3 x + 2 y - 4       (name, linear terms, constant)
 *     subject to
 *      c1: x + y <= 4           (<=, >=, =; =< and => too)
 *      c2: -2 <= x - y <= 3     (ranged; also >= ... >=)
 *      x + 2 y >= -inf          (a free, unnamed constraint)
 *     bounds
 *      x free                   (also -inf <= x <= 5, x >= -1, x <= 3,
 *      0 <= y <= 1               x = 2; inf, infinity, +inf)
 *     general                   (integer variables; binary: in [0, 1])
 *      x
 *     end
 *
 * Section keywords stand alone on their lines, in any case; "\" starts a
 * comment to the end of the line. Names are runs of letters, digits and
 * !"#$%&()/,.;?@_`'{}|~ that do not start with a digit or "." and are
 * no keyword (inf, infinity, free); a constraint's name ends with ":".
 * Variables are numbered as they first appear; a constraint's terms with
 * one variable add up. Bounds default to [0, +inf); a negative upper bound
 * on a variable whose lower bound no line gave makes it -inf, with a
 * warning. Written LP lists every variable in the objective (with
 * coefficient 0 where it has none), so that reading it back keeps their
 * order, writes every bound that differs from [0, +inf), names variables
 * without a usable or unique name x<j> and constraints with an unusable
 * name R<i> (unnamed ones stay unnamed), and writes numbers exactly. */
ZRQ_API int ZRQ_readlpstring(ZRQtask_t task, const char* data);
/* A summary of the last successful read (source, format, size, time and
 * the counts of the data) on stream whichstream; ZRQ_RES_ERR_VALUE for
 * another stream number. */
ZRQ_API int ZRQ_readsummary(ZRQtask_t task, int32_t whichstream);
/* As ZRQ_linkfiletoenvstream, for a stream of the task; the file is
 * closed when the task is deleted. A clone has no file linked. */
ZRQ_API int ZRQ_linkfiletotaskstream(ZRQtask_t task, int32_t whichstream, const char* filename, int32_t append);

/* ---- Solution files -----------------------------------------------------
 * Text: the line "ZARQO SOLUTIONS 1"; the line "shape numcon numvar
 * numcone accrows numbarvar len_1 ... len_numbarvar" (the lengths of the
 * PSD variables' triangles); per solution a line "solution SEL prosta
 * solsta bound" (SEL: itr, bas, itg; the integer solution's bound is its
 * dual objective) and one line per array, its name and its values:
 * skc skx skn xc xx y slc suc slx sux snx doty, numbers written exactly,
 * then one line "barx v..." per PSD variable and one line "bars v..." per
 * PSD variable (their packed lower triangles); then "end". JSON:
 * {"zarqo": "solutions", "version": 1, "shape": {"numcon","numvar",
 * "numcone","accrows","psd": [lengths]}, "solutions": [{"sol","prosta",
 * "solsta","bound", and the arrays by name; "barx" and "bars" hold one
 * list per PSD variable}]}.
 *
 * ZRQ_writesolution writes solution whichsol (ZRQ_RES_ERR_UNDEF_SOLUTION
 * when it is not defined); ZRQ_readsolution reads the file's first
 * solution into whichsol. ZRQ_writesolutionfile, ZRQ_writejsonsol and
 * ZRQ_writebsolution write every defined solution, the read functions
 * define each solution of the file in its selector and leave the others.
 * These are gzip-compressed when the name ends in ".gz", the b-forms when
 * compress is ZRQ_COMPRESS_GZIP. A file whose shape is not the task's
 * returns ZRQ_RES_ERR_INCONSISTENT and defines nothing; a malformed one
 * ZRQ_RES_ERR_MALFORMED. */
ZRQ_API int ZRQ_writesolution(ZRQtask_t task, int32_t whichsol, const char* filename);
ZRQ_API int ZRQ_readsolution(ZRQtask_t task, int32_t whichsol, const char* filename);
ZRQ_API int ZRQ_writesolutionfile(ZRQtask_t task, const char* filename);
ZRQ_API int ZRQ_readsolutionfile(ZRQtask_t task, const char* filename);
ZRQ_API int ZRQ_writejsonsol(ZRQtask_t task, const char* filename);
ZRQ_API int ZRQ_readjsonsol(ZRQtask_t task, const char* filename);
ZRQ_API int ZRQ_writebsolution(ZRQtask_t task, const char* filename, int32_t compress);
ZRQ_API int ZRQ_readbsolution(ZRQtask_t task, const char* filename, int32_t compress);
/* Environment routines: versions, code descriptions, streams to files and
 * linear algebra on plain arrays.
 *
 * Dense matrices are stored column by column; the leading dimension of a
 * matrix is the row count of the matrix as stored. Sizes are checked
 * before any arithmetic: an unknown flag gives ZRQ_RES_ERR_VALUE, a
 * negative size ZRQ_RES_ERR_SIZE, a null array with entries to read or
 * write ZRQ_RES_ERR_NULL_ARGUMENT. A refused call writes nothing. */

/* Codes of the linear algebra. */
enum {
    ZRQ_RES_ERR_NOT_POSITIVE_DEFINITE = 1300, /* a matrix to factor is not positive definite */
    ZRQ_RES_ERR_NOT_CONVERGED = 1301          /* the eigenvalue iteration did not converge */
};

/* The library's version: the numbers in its name, then our revision. */
enum { ZRQ_VERSION_MAJOR = 10, ZRQ_VERSION_MINOR = 2, ZRQ_VERSION_REVISION = 1 };
/* Capacity of each text that ZRQ_getcodedesc writes, NUL included. */
enum { ZRQ_MAX_STR_LEN = 1024 };

/* Transpose flags: op(A) is A as stored or its transpose. */
enum { ZRQ_TRANSPOSE_NO = 0, ZRQ_TRANSPOSE_YES = 1 };
/* Triangle flags: only the named triangle of a symmetric matrix is read
 * (and, by ZRQ_syrk and ZRQ_potrf, written). */
enum { ZRQ_UPLO_LO = 0, ZRQ_UPLO_UP = 1 };
/* Orders of ZRQ_computesparsecholesky: the identity, or minimum degree. */
enum { ZRQ_ORDER_NATURAL = 0, ZRQ_ORDER_MINDEG = 1 };

ZRQ_API int ZRQ_getversion(int32_t* major, int32_t* minor, int32_t* revision);
/* The symbolic name and a description of a response code, each
 * NUL-terminated in ZRQ_MAX_STR_LEN bytes (null buffers are not written);
 * ZRQ_RES_ERR_VALUE for a code the library never returns. */
ZRQ_API int ZRQ_getcodedesc(int32_t code, char* symname, char* str);
/* Writes the library's name and version on environment stream
 * whichstream (0 to 3). */
ZRQ_API int ZRQ_echointro(ZRQenv_t env, int32_t whichstream);
/* From now on every message of environment stream whichstream also goes
 * to the file, flushed as it arrives, besides the linked function. A
 * nonzero append appends, 0 truncates. The file is closed when the
 * environment is deleted or the stream is linked to a file again.
 * ZRQ_RES_ERR_FILE_OPEN when it cannot be opened. */
ZRQ_API int ZRQ_linkfiletoenvstream(ZRQenv_t env, int32_t whichstream, const char* filename, int32_t append);

/* y = alpha x + y, both of n entries. */
ZRQ_API int ZRQ_axpy(ZRQenv_t env, int32_t n, double alpha, const double* x, double* y);
/* xty = x^T y; 0.0 for n = 0. */
ZRQ_API int ZRQ_dot(ZRQenv_t env, int32_t n, const double* x, const double* y, double* xty);
/* y = alpha op(A) x + beta y, A stored m x n; x has n entries and y m for
 * ZRQ_TRANSPOSE_NO, the other way round for ZRQ_TRANSPOSE_YES. */
ZRQ_API int ZRQ_gemv(ZRQenv_t env, int32_t transa, int32_t m, int32_t n, double alpha, const double* a,
                     const double* x, double beta, double* y);
/* C = alpha op(A) op(B) + beta C with op(A) m x k, op(B) k x n, C m x n. */
ZRQ_API int ZRQ_gemm(ZRQenv_t env, int32_t transa, int32_t transb, int32_t m, int32_t n, int32_t k, double alpha,
                     const double* a, const double* b, double beta, double* c);
/* C = alpha op(A) op(A)^T + beta C on the uplo triangle of C (n x n), with
 * op(A) n x k; the other triangle is left as it is. */
ZRQ_API int ZRQ_syrk(ZRQenv_t env, int32_t uplo, int32_t trans, int32_t n, int32_t k, double alpha,
                     const double* a, double beta, double* c);
/* The Cholesky factor of the n x n matrix in a, written into its uplo
 * triangle: A = L L^T (lower) or U^T U (upper); the other triangle is left
 * as it is. ZRQ_RES_ERR_NOT_POSITIVE_DEFINITE leaves a unchanged. */
ZRQ_API int ZRQ_potrf(ZRQenv_t env, int32_t uplo, int32_t n, double* a);
/* The n eigenvalues of the symmetric matrix in the uplo triangle of a,
 * ascending, into w; a is not changed. A triangle with an entry that is
 * not finite gives ZRQ_RES_ERR_VALUE. */
ZRQ_API int ZRQ_syeig(ZRQenv_t env, int32_t uplo, int32_t n, const double* a, double* w);
/* As ZRQ_syeig, and a is replaced by orthonormal eigenvectors: column k
 * belongs to w[k]. */
ZRQ_API int ZRQ_syevd(ZRQenv_t env, int32_t uplo, int32_t n, double* a, double* w);

/* Sparse Cholesky factor of the symmetric positive definite n x n matrix
 * A, given by its lower triangle column by column: column j holds
 * anzc[j] entries at positions aptrc[j] onwards of asubc (rows, in [j, n))
 * and avalc; entries at the same position add up. numthreads is accepted
 * and ignored. ordermethod is a ZRQ_ORDER_ code.
 *
 * Let s be the largest diagonal entry of A (1 when none is positive).
 * With tolsingular > 0, a pivot not above tolsingular * s is raised to
 * that value and the amount added is recorded in diag; otherwise a pivot
 * not above 0 fails with ZRQ_RES_ERR_NOT_POSITIVE_DEFINITE. The result:
 *     L L^T = A[perm, perm] + Diag(diag),
 * row and column k of the factored matrix being row and column perm[k]
 * of A. L (n x n, lower) is packed column by column: column j has lnzc[j]
 * entries at lptrc[j] onwards of lsubc and lvalc, rows ascending with the
 * diagonal first; lptrc[0] = 0 and lsize = the sum of lnzc. The six arrays
 * are allocated by the library (perm, diag, lnzc and lptrc of n entries,
 * lsubc and lvalc of lsize) and freed by the caller with ZRQ_freeenv; they
 * are written only on success.
 * Refusals: n negative ZRQ_RES_ERR_SIZE; a negative count or start
 * ZRQ_RES_ERR_INCONSISTENT; a row outside [j, n) ZRQ_RES_ERR_INDEX; a null
 * input with entries to read ZRQ_RES_ERR_NULL_ARGUMENT; an unknown order
 * ZRQ_RES_ERR_VALUE. */
ZRQ_API int ZRQ_computesparsecholesky(ZRQenv_t env, int32_t numthreads, int32_t ordermethod, double tolsingular,
                                      int32_t n, const int32_t* anzc, const int64_t* aptrc, const int32_t* asubc,
                                      const double* avalc, int32_t** perm, double** diag, int32_t** lnzc,
                                      int64_t** lptrc, int64_t* lsize, int32_t** lsubc, double** lvalc);
/* Solves L x = b (transposed ZRQ_TRANSPOSE_NO) or L^T x = b
 * (ZRQ_TRANSPOSE_YES) in place in b, for the n x n lower triangular L
 * packed as ZRQ_computesparsecholesky packs it, except that the rows of
 * a column may come in any order (entries at the same position add up).
 * Every column range must lie in [0, lsize) with a non-negative start and
 * count (ZRQ_RES_ERR_INCONSISTENT), rows in [j, n) (ZRQ_RES_ERR_INDEX);
 * a missing or zero diagonal gives ZRQ_RES_ERR_VALUE. */
ZRQ_API int ZRQ_sparsetriangularsolvedense(ZRQenv_t env, int32_t transposed, int32_t n, const int32_t* lnzc,
                                           const int64_t* lptrc, int64_t lsize, const int32_t* lsubc,
                                           const double* lvalc, double* b);
/* Frees an array that the library allocated; null is harmless. */
ZRQ_API int ZRQ_freeenv(ZRQenv_t env, void* buffer);

/* Cones: cone k makes its member variables, in order, belong to a cone of
 * its type with one parameter (stored as given).
 *   ZRQ_CT_QUAD   "ZRQ_CT_QUAD"   quadratic, at least 1 member
 *   ZRQ_CT_RQUAD  "ZRQ_CT_RQUAD"  rotated quadratic, at least 2
 *   ZRQ_CT_PEXP   "ZRQ_CT_PEXP"   primal exponential, exactly 3
 *   ZRQ_CT_DEXP   "ZRQ_CT_DEXP"   dual exponential, exactly 3
 *   ZRQ_CT_PPOW   "ZRQ_CT_PPOW"   primal power, at least 2, 0 < parameter < 1
 *   ZRQ_CT_DPOW   "ZRQ_CT_DPOW"   dual power, at least 2, 0 < parameter < 1
 * Refusals: a member outside [0, numvar) ZRQ_RES_ERR_INDEX; a member count
 * that does not fit the type ZRQ_RES_ERR_SIZE; an unknown type or a bad
 * parameter ZRQ_RES_ERR_VALUE; a null array with entries to read
 * ZRQ_RES_ERR_NULL_ARGUMENT. A refused call changes nothing.
 * ZRQ_removevars renumbers the members after each removed variable, and a
 * removed variable leaves every cone it was a member of; the cone keeps
 * its other members in order, even when fewer than its type needs. */
enum {
    ZRQ_CT_QUAD = 0,
    ZRQ_CT_RQUAD = 1,
    ZRQ_CT_PEXP = 2,
    ZRQ_CT_DEXP = 3,
    ZRQ_CT_PPOW = 4,
    ZRQ_CT_DPOW = 5
};
ZRQ_API int ZRQ_appendcone(ZRQtask_t task, int32_t ct, double conepar, int32_t nummem, const int32_t* submem);
/* Members j to j + nummem - 1. */
ZRQ_API int ZRQ_appendconeseq(ZRQtask_t task, int32_t ct, double conepar, int32_t nummem, int32_t j);
/* num cones whose members follow one another from j on: cone k has
 * nummem[k] members. A null conepar means parameters 0.0. */
ZRQ_API int ZRQ_appendconesseq(ZRQtask_t task, int32_t num, const int32_t* ct, const double* conepar,
                               const int32_t* nummem, int32_t j);
/* Replaces cone k. */
ZRQ_API int ZRQ_putcone(ZRQtask_t task, int32_t k, int32_t ct, double conepar, int32_t nummem, const int32_t* submem);
/* The remaining cones keep their order and are numbered from 0. */
ZRQ_API int ZRQ_removecones(ZRQtask_t task, int32_t num, const int32_t* subset);
/* submem (may be null) receives the nummem members of cone k. */
ZRQ_API int ZRQ_getcone(ZRQtask_t task, int32_t k, int32_t* ct, double* conepar, int32_t* nummem, int32_t* submem);
ZRQ_API int ZRQ_getconeinfo(ZRQtask_t task, int32_t k, int32_t* ct, double* conepar, int32_t* nummem);
ZRQ_API int ZRQ_getnumconemem(ZRQtask_t task, int32_t k, int32_t* nummem);
ZRQ_API int ZRQ_getnumcone(ZRQtask_t task, int32_t* numcone);
/* The capacity is never below the number of cones nor the last one put;
 * ZRQ_RES_ERR_SIZE below the number held. */
ZRQ_API int ZRQ_putmaxnumcone(ZRQtask_t task, int32_t maxnumcone);
ZRQ_API int ZRQ_getmaxnumcone(ZRQtask_t task, int32_t* maxnumcone);
/* The type code of a name in the table above; ZRQ_RES_ERR_VALUE for
 * another name. */
ZRQ_API int ZRQ_strtoconetype(ZRQtask_t task, const char* str, int32_t* conetype);

/* Affine expressions (AFEs). Row afeidx (0 <= afeidx < numafe) is
 * F[afeidx] x + <barF[afeidx], barX> + g[afeidx]: F sparse over the scalar
 * variables, g one constant per row, barF per PSD variable. Entries are
 * kept as given, zero values and barF entries of no terms included. New
 * rows are empty with g = 0; a capacity never falls below numafe.
 *
 * barF is held in two separate forms, and each reader returns only its
 * own: weighted sums (an entry (afeidx, barvaridx) is a list of terms, a
 * matrix of the symmetric matrix store and a weight, each matrix of the
 * order of PSD variable barvaridx), and block triplets (afeidx, barvaridx,
 * subk, subl) -> value with 0 <= subl <= subk < the variable's order. The
 * barF emptying functions clear both forms of their rows.
 *
 * Single-entry and list writers replace what the same entry, g or block
 * position held; a list naming an entry or g row twice keeps the last.
 * Whole-row and whole-column writers replace the row or column and refuse
 * an index named twice in it (ZRQ_RES_ERR_INCONSISTENT), as the block
 * triplet writer refuses a position named twice in one call. A removed
 * variable takes its F entries along, and later variables move up.
 *
 * Row and term lists: row i is numnzrow[i] entries from position ptrrow[i]
 * of varidx/val, entry e numterm[e] terms from ptrterm[e] of
 * termidx/termweight. Every such range lies within the m given entries, or
 * the call fails with ZRQ_RES_ERR_INCONSISTENT. Arrays may be null only
 * when their count is 0.
 *
 * Readers write rows in ascending varidx or barvaridx; triplets by row,
 * then variable (then subk, subl). getafebarfrow writes entry k's terms
 * at [ptrterm[k], ptrterm[k] + numterm[k]) of termidx/termweight. */
ZRQ_API int ZRQ_putmaxnumafe(ZRQtask_t task, int64_t maxnumafe);
ZRQ_API int ZRQ_getnumafe(ZRQtask_t task, int64_t* numafe);
ZRQ_API int ZRQ_appendafes(ZRQtask_t task, int64_t num);
ZRQ_API int ZRQ_putafefentry(ZRQtask_t task, int64_t afeidx, int32_t varidx, double value);
ZRQ_API int ZRQ_putafefentrylist(ZRQtask_t task, int64_t n, const int64_t* afeidx, const int32_t* varidx,
                                 const double* val);
ZRQ_API int ZRQ_emptyafefrow(ZRQtask_t task, int64_t afeidx);
ZRQ_API int ZRQ_emptyafefcol(ZRQtask_t task, int32_t varidx);
ZRQ_API int ZRQ_emptyafefrowlist(ZRQtask_t task, int64_t n, const int64_t* afeidx);
ZRQ_API int ZRQ_emptyafefcollist(ZRQtask_t task, int64_t n, const int32_t* varidx);
ZRQ_API int ZRQ_putafefrow(ZRQtask_t task, int64_t afeidx, int32_t n, const int32_t* varidx, const double* val);
ZRQ_API int ZRQ_putafefrowlist(ZRQtask_t task, int64_t n, const int64_t* afeidx, const int32_t* numnzrow,
                               const int64_t* ptrrow, int64_t m, const int32_t* varidx, const double* val);
ZRQ_API int ZRQ_putafefcol(ZRQtask_t task, int32_t varidx, int64_t n, const int64_t* afeidx, const double* val);
ZRQ_API int ZRQ_getafefrownumnz(ZRQtask_t task, int64_t afeidx, int32_t* numnz);
ZRQ_API int ZRQ_getafefnumnz(ZRQtask_t task, int64_t* numnz);
ZRQ_API int ZRQ_getafefrow(ZRQtask_t task, int64_t afeidx, int32_t* numnz, int32_t* varidx, double* val);
/* The arrays hold room for all ZRQ_getafefnumnz entries. */
ZRQ_API int ZRQ_getafeftrip(ZRQtask_t task, int64_t* afeidx, int32_t* varidx, double* val);
ZRQ_API int ZRQ_putafebarfentry(ZRQtask_t task, int64_t afeidx, int32_t barvaridx, int64_t n,
                                const int64_t* termidx, const double* termweight);
ZRQ_API int ZRQ_putafebarfentrylist(ZRQtask_t task, int64_t n, const int64_t* afeidx,
                                    const int32_t* barvaridx, const int64_t* numterm, const int64_t* ptrterm,
                                    int64_t m, const int64_t* termidx, const double* termweight);
ZRQ_API int ZRQ_putafebarfrow(ZRQtask_t task, int64_t afeidx, int32_t n, const int32_t* barvaridx,
                              const int64_t* numterm, const int64_t* ptrterm, int64_t m,
                              const int64_t* termidx, const double* termweight);
ZRQ_API int ZRQ_emptyafebarfrow(ZRQtask_t task, int64_t afeidx);
ZRQ_API int ZRQ_emptyafebarfrowlist(ZRQtask_t task, int64_t n, const int64_t* afeidxlist);
ZRQ_API int ZRQ_putafebarfblocktriplet(ZRQtask_t task, int64_t n, const int64_t* afeidx,
                                       const int32_t* barvaridx, const int32_t* subk, const int32_t* subl,
                                       const double* valkl);
ZRQ_API int ZRQ_getafebarfnumblocktriplets(ZRQtask_t task, int64_t* numtrip);
/* n is the room in the arrays; below the count held the call
 * fails with ZRQ_RES_ERR_SPACE. */
ZRQ_API int ZRQ_getafebarfblocktriplet(ZRQtask_t task, int64_t n, int64_t* numtrip, int64_t* afeidx,
                                       int32_t* barvaridx, int32_t* subk, int32_t* subl, double* valkl);
ZRQ_API int ZRQ_getafebarfnumrowentries(ZRQtask_t task, int64_t afeidx, int32_t* numentry);
/* numentry weighted-sum entries holding numtermtot terms in all. */
ZRQ_API int ZRQ_getafebarfrowinfo(ZRQtask_t task, int64_t afeidx, int32_t* numentry, int64_t* numtermtot);
ZRQ_API int ZRQ_getafebarfrow(ZRQtask_t task, int64_t afeidx, int32_t* barvaridx, int64_t* ptrterm,
                              int64_t* numterm, int64_t* termidx, double* termweight);
ZRQ_API int ZRQ_putafeg(ZRQtask_t task, int64_t afeidx, double g);
ZRQ_API int ZRQ_getafeg(ZRQtask_t task, int64_t afeidx, double* g);
ZRQ_API int ZRQ_putafeglist(ZRQtask_t task, int64_t n, const int64_t* afeidx, const double* g);
/* Rows [first, last): first > last fails with ZRQ_RES_ERR_INCONSISTENT,
 * a range outside [0, numafe] with ZRQ_RES_ERR_INDEX. */
ZRQ_API int ZRQ_getafegslice(ZRQtask_t task, int64_t first, int64_t last, double* g);
ZRQ_API int ZRQ_putafegslice(ZRQtask_t task, int64_t first, int64_t last, const double* slice);

/* Domains: appended one at a time, numbered 0, 1, 2, ... in order, of the
 * ZRQ_DOMAIN_* types and the sizes written beside them; another size fails
 * with ZRQ_RES_ERR_SIZE. Power-cone exponents must be finite and positive
 * (else ZRQ_RES_ERR_VALUE) and are kept as given. The power-domain queries
 * fail with ZRQ_RES_ERR_VALUE for a domain of another type. */
ZRQ_API int ZRQ_appendrdomain(ZRQtask_t task, int64_t n, int64_t* domidx);
ZRQ_API int ZRQ_appendrplusdomain(ZRQtask_t task, int64_t n, int64_t* domidx);
ZRQ_API int ZRQ_appendrminusdomain(ZRQtask_t task, int64_t n, int64_t* domidx);
ZRQ_API int ZRQ_appendrzerodomain(ZRQtask_t task, int64_t n, int64_t* domidx);
ZRQ_API int ZRQ_appendquadraticconedomain(ZRQtask_t task, int64_t n, int64_t* domidx);
ZRQ_API int ZRQ_appendrquadraticconedomain(ZRQtask_t task, int64_t n, int64_t* domidx);
ZRQ_API int ZRQ_appendprimalgeomeanconedomain(ZRQtask_t task, int64_t n, int64_t* domidx);
ZRQ_API int ZRQ_appenddualgeomeanconedomain(ZRQtask_t task, int64_t n, int64_t* domidx);
ZRQ_API int ZRQ_appendsvecpsdconedomain(ZRQtask_t task, int64_t n, int64_t* domidx);
ZRQ_API int ZRQ_appendprimalexpconedomain(ZRQtask_t task, int64_t* domidx);
ZRQ_API int ZRQ_appenddualexpconedomain(ZRQtask_t task, int64_t* domidx);
ZRQ_API int ZRQ_appendprimalpowerconedomain(ZRQtask_t task, int64_t n, int64_t nalpha, const double* alpha,
                                            int64_t* domidx);
ZRQ_API int ZRQ_appenddualpowerconedomain(ZRQtask_t task, int64_t n, int64_t nalpha, const double* alpha,
                                          int64_t* domidx);
ZRQ_API int ZRQ_putmaxnumdomain(ZRQtask_t task, int64_t maxnumdomain);
ZRQ_API int ZRQ_getnumdomain(ZRQtask_t task, int64_t* numdomain);
ZRQ_API int ZRQ_getdomaintype(ZRQtask_t task, int64_t domidx, int32_t* domtype);
ZRQ_API int ZRQ_getdomainn(ZRQtask_t task, int64_t domidx, int64_t* n);
ZRQ_API int ZRQ_getpowerdomaininfo(ZRQtask_t task, int64_t domidx, int64_t* n, int64_t* nalpha);
/* Writes the nalpha exponents. */
ZRQ_API int ZRQ_getpowerdomainalpha(ZRQtask_t task, int64_t domidx, double* alpha);

/* PSD variables, numbered from 0 in the order of appending, each of an
 * order of at least 1 (else ZRQ_RES_ERR_SIZE; an append stores all or
 * none). Its packed length is the d(d+1)/2 entries of its lower triangle.
 * Removal renumbers the later variables and drops and renumbers their barF
 * entries and block triplets; it refuses an index named twice
 * (ZRQ_RES_ERR_INCONSISTENT). */
ZRQ_API int ZRQ_appendbarvars(ZRQtask_t task, int32_t num, const int32_t* dim);
ZRQ_API int ZRQ_removebarvars(ZRQtask_t task, int32_t num, const int32_t* subset);
ZRQ_API int ZRQ_getnumbarvar(ZRQtask_t task, int32_t* numbarvar);
ZRQ_API int ZRQ_getmaxnumbarvar(ZRQtask_t task, int32_t* maxnumbarvar);
ZRQ_API int ZRQ_putmaxnumbarvar(ZRQtask_t task, int32_t maxnumbarvar);
ZRQ_API int ZRQ_getdimbarvarj(ZRQtask_t task, int32_t j, int32_t* dimbarvarj);
ZRQ_API int ZRQ_getlenbarvarj(ZRQtask_t task, int32_t j, int64_t* lenbarvarj);

/* The symmetric matrix store: append-only, a matrix's index is the number
 * of matrices held before it. A matrix of order dim >= 1 is nz triplets
 * of its lower triangle, 0 <= subj <= subi < dim (else ZRQ_RES_ERR_INDEX),
 * no position twice (ZRQ_RES_ERR_INCONSISTENT), kept and returned as
 * given; its type is ZRQ_SYMMAT_TYPE_SPARSE. The list form takes num
 * matrices of orders dims[k] with nz[k] triplets each, one after the
 * other; it checks all before storing any and writes their indices into
 * idx (may be null). */
ZRQ_API int ZRQ_appendsparsesymmat(ZRQtask_t task, int32_t dim, int64_t nz, const int32_t* subi,
                                   const int32_t* subj, const double* valij, int64_t* idx);
ZRQ_API int ZRQ_appendsparsesymmatlist(ZRQtask_t task, int32_t num, const int32_t* dims, const int64_t* nz,
                                       const int32_t* subi, const int32_t* subj, const double* valij,
                                       int64_t* idx);
ZRQ_API int ZRQ_getnumsymmat(ZRQtask_t task, int64_t* num);
ZRQ_API int ZRQ_getsymmatinfo(ZRQtask_t task, int64_t idx, int32_t* dim, int64_t* nz, int32_t* mattype);
/* maxlen is the room in the arrays (ZRQ_RES_ERR_SPACE below the matrix's nz). */
ZRQ_API int ZRQ_getsparsesymmat(ZRQtask_t task, int64_t idx, int64_t maxlen, int32_t* subi, int32_t* subj,
                                double* valij);

/* Affine conic constraints (ACCs). ACC accidx (numbered 0, 1, 2, ... in
 * the order of appending) binds one domain and as many rows as the domain
 * has dimensions. Row r of an ACC names an AFE a_r and a constant b_r; its
 * value is (F x + g)[a_r] - b_r, plus <barF[a_r], barX> where PSD
 * variables exist. The ACC holds when the vector of its row values lies
 * in its domain. ACCs over the linear domains take part in the solve
 * (ZRQ_optimizetrm), their duals are the solutions' doty values (see the
 * signs of the duals under Solutions).
 *
 * Every append and put checks: each domain index exists
 * (ZRQ_RES_ERR_INDEX); numafeidx equals the domain's size, for the list
 * forms the sum of the sizes of the listed domains (ZRQ_RES_ERR_SIZE);
 * each AFE index lies in [0, numafe), in the sequence forms the whole run
 * afeidxfirst ... afeidxfirst + numafeidx - 1 (ZRQ_RES_ERR_INDEX). A null
 * b stands for zeros; a null afeidxlist, domidxs or accidxs with items to
 * give fails with ZRQ_RES_ERR_NULL_ARGUMENT. The list forms take their
 * ACCs one after another, each the next rows of afeidxlist and b (in the
 * sequence forms the next consecutive AFE indices). ZRQ_putacc and
 * ZRQ_putacclist replace whole ACCs: domain, rows and b, the row count
 * following the new domain; an unknown accidx fails with
 * ZRQ_RES_ERR_INDEX, an accidx twice in one list with
 * ZRQ_RES_ERR_INCONSISTENT. ZRQ_putaccb replaces all b values of an ACC
 * (lengthb other than its row count: ZRQ_RES_ERR_SIZE), ZRQ_putaccbj the
 * one at row j (outside [0, accn): ZRQ_RES_ERR_INDEX). The capacity
 * never falls below the number of ACCs (ZRQ_RES_ERR_SIZE below it).
 *
 * The rows of all ACCs are numbered 0 ... accntot - 1 in the order of
 * ZRQ_getaccs: the ACCs in index order, their rows one after another.
 * ZRQ_getaccftrip, ZRQ_getaccgvector and ZRQ_getaccbarfblocktriplet
 * report the F entries (by row, then ascending variable), g (b not
 * subtracted) and barF block triplets (by row, then variable, subk, subl;
 * weighted-sum entries are not expanded) of each row's AFE under that
 * row's number, as the AFEs are when called; an AFE that two rows name is
 * reported for both. The readers write the counts their count queries
 * report: numacc domain indices, accntot AFE indices and b values,
 * accfnumnz F entries, accntot g values. */
ZRQ_API int ZRQ_putmaxnumacc(ZRQtask_t task, int64_t maxnumacc);
ZRQ_API int ZRQ_getnumacc(ZRQtask_t task, int64_t* numacc);
ZRQ_API int ZRQ_getaccn(ZRQtask_t task, int64_t accidx, int64_t* accn);
ZRQ_API int ZRQ_getaccntot(ZRQtask_t task, int64_t* accntot);
ZRQ_API int ZRQ_getaccdomain(ZRQtask_t task, int64_t accidx, int64_t* domidx);
ZRQ_API int ZRQ_getaccfnumnz(ZRQtask_t task, int64_t* accfnumnz);
ZRQ_API int ZRQ_getaccbarfnumblocktriplets(ZRQtask_t task, int64_t* maxnumtrip);
ZRQ_API int ZRQ_appendacc(ZRQtask_t task, int64_t domidx, int64_t numafeidx, const int64_t* afeidxlist,
                          const double* b);
ZRQ_API int ZRQ_appendaccs(ZRQtask_t task, int64_t numaccs, const int64_t* domidxs, int64_t numafeidx,
                           const int64_t* afeidxlist, const double* b);
ZRQ_API int ZRQ_appendaccseq(ZRQtask_t task, int64_t domidx, int64_t numafeidx, int64_t afeidxfirst,
                             const double* b);
ZRQ_API int ZRQ_appendaccsseq(ZRQtask_t task, int64_t numaccs, const int64_t* domidxs, int64_t numafeidx,
                              int64_t afeidxfirst, const double* b);
ZRQ_API int ZRQ_putacc(ZRQtask_t task, int64_t accidx, int64_t domidx, int64_t numafeidx,
                       const int64_t* afeidxlist, const double* b);
ZRQ_API int ZRQ_putacclist(ZRQtask_t task, int64_t numaccs, const int64_t* accidxs, const int64_t* domidxs,
                           int64_t numafeidx, const int64_t* afeidxlist, const double* b);
ZRQ_API int ZRQ_putaccb(ZRQtask_t task, int64_t accidx, int64_t lengthb, const double* b);
ZRQ_API int ZRQ_putaccbj(ZRQtask_t task, int64_t accidx, int64_t j, double bj);
ZRQ_API int ZRQ_getaccafeidxlist(ZRQtask_t task, int64_t accidx, int64_t* afeidxlist);
ZRQ_API int ZRQ_getaccb(ZRQtask_t task, int64_t accidx, double* b);
ZRQ_API int ZRQ_getaccs(ZRQtask_t task, int64_t* domidxlist, int64_t* afeidxlist, double* b);
ZRQ_API int ZRQ_getaccftrip(ZRQtask_t task, int64_t* frow, int32_t* fcol, double* fval);
ZRQ_API int ZRQ_getaccgvector(ZRQtask_t task, double* g);
/* maxnumtrip is the room in the arrays (ZRQ_RES_ERR_SPACE below the count);
 * numtrip receives the number written. */
ZRQ_API int ZRQ_getaccbarfblocktriplet(ZRQtask_t task, int64_t maxnumtrip, int64_t* numtrip, int64_t* acc_afe,
                                       int32_t* bar_var, int32_t* blk_row, int32_t* blk_col, double* blk_val);

/* Coefficients of PSD variables in the constraints (barA: entry (i, j) for
 * constraint i in [0, numcon) and PSD variable j in [0, numbarvar)) and in
 * the objective (barC: entry j), in two forms that are kept apart as for
 * barF: each reader returns only its own form.
 *
 * Weighted sums: an entry is a list of terms, each a matrix of the
 * symmetric matrix store (ZRQ_RES_ERR_INDEX for another index) of the
 * order of variable j (else ZRQ_RES_ERR_INCONSISTENT) and a weight, kept
 * as given; an entry of no terms is kept as an entry. ZRQ_putbaraij,
 * ZRQ_putbarcj and each entry of ZRQ_putbaraijlist set their entry,
 * replacing its terms (a list naming an entry twice keeps the last).
 * ZRQ_putbaraijlist takes the terms of entry k from positions
 * [alphaptrb[k], alphaptre[k]) of matidx and weights. ZRQ_putbararowlist
 * replaces whole rows: afterwards constraint subi[k] has exactly the
 * entries at positions [ptrb[k], ptre[k]) of subj and nummat, entry l with
 * the next nummat[l] terms of matidx and weights, the terms taken one
 * after another in the order the rows and their entries are listed; a
 * constraint twice in one call, or a variable twice in one row, fails
 * with ZRQ_RES_ERR_INCONSISTENT. In both list forms a range with a
 * negative start or a start after its end fails with
 * ZRQ_RES_ERR_INCONSISTENT.
 *
 * Entry indices: the entries of barA form a list ordered by (i, j), those
 * of barC by j; an entry's index is its position there, so the sparsity
 * readers write 0, 1, ..., count - 1. An index outside the list fails
 * with ZRQ_RES_ERR_INDEX.
 *
 * Block triplets: positions (i, j, k, l) of barA and (j, k, l) of barC,
 * each with one value, in the lower triangle of variable j, 0 <= l <= k <
 * its order (else ZRQ_RES_ERR_INDEX). A later call replaces the value at
 * a position; a position twice in one call fails with
 * ZRQ_RES_ERR_INCONSISTENT. The readers return each position once, by
 * (i,) j, k, l.
 *
 * Removing constraints drops their barA entries and block triplets;
 * removing PSD variables drops their barA and barC entries and block
 * triplets; what follows is renumbered. Arrays may be null only when no
 * item is read from them (else ZRQ_RES_ERR_NULL_ARGUMENT); maxnum is the
 * room in the output arrays (ZRQ_RES_ERR_SPACE below what is written). */
ZRQ_API int ZRQ_putbaraij(ZRQtask_t task, int32_t i, int32_t j, int64_t num, const int64_t* sub,
                          const double* weights);
ZRQ_API int ZRQ_putbarcj(ZRQtask_t task, int32_t j, int64_t num, const int64_t* sub, const double* weights);
ZRQ_API int ZRQ_putbaraijlist(ZRQtask_t task, int32_t num, const int32_t* subi, const int32_t* subj,
                              const int64_t* alphaptrb, const int64_t* alphaptre, const int64_t* matidx,
                              const double* weights);
ZRQ_API int ZRQ_putbararowlist(ZRQtask_t task, int32_t num, const int32_t* subi, const int64_t* ptrb,
                               const int64_t* ptre, const int32_t* subj, const int64_t* nummat,
                               const int64_t* matidx, const double* weights);
ZRQ_API int ZRQ_putbarablocktriplet(ZRQtask_t task, int64_t num, const int32_t* subi, const int32_t* subj,
                                    const int32_t* subk, const int32_t* subl, const double* valijkl);
ZRQ_API int ZRQ_putbarcblocktriplet(ZRQtask_t task, int64_t num, const int32_t* subj, const int32_t* subk,
                                    const int32_t* subl, const double* valjkl);
ZRQ_API int ZRQ_getnumbaranz(ZRQtask_t task, int64_t* num);
ZRQ_API int ZRQ_getnumbarcnz(ZRQtask_t task, int64_t* num);
ZRQ_API int ZRQ_getbarasparsity(ZRQtask_t task, int64_t maxnum, int64_t* numnz, int64_t* idxij);
ZRQ_API int ZRQ_getbarcsparsity(ZRQtask_t task, int64_t maxnum, int64_t* numnz, int64_t* idxj);
ZRQ_API int ZRQ_getbaraidxinfo(ZRQtask_t task, int64_t idx, int64_t* num);
ZRQ_API int ZRQ_getbaraidxij(ZRQtask_t task, int64_t idx, int32_t* i, int32_t* j);
ZRQ_API int ZRQ_getbaraidx(ZRQtask_t task, int64_t idx, int64_t maxnum, int32_t* i, int32_t* j, int64_t* num,
                           int64_t* sub, double* weights);
ZRQ_API int ZRQ_getbarcidxinfo(ZRQtask_t task, int64_t idx, int64_t* num);
ZRQ_API int ZRQ_getbarcidxj(ZRQtask_t task, int64_t idx, int32_t* j);
ZRQ_API int ZRQ_getbarcidx(ZRQtask_t task, int64_t idx, int64_t maxnum, int32_t* j, int64_t* num, int64_t* sub,
                           double* weights);
ZRQ_API int ZRQ_getnumbarablocktriplets(ZRQtask_t task, int64_t* num);
ZRQ_API int ZRQ_getnumbarcblocktriplets(ZRQtask_t task, int64_t* num);
ZRQ_API int ZRQ_getbarablocktriplet(ZRQtask_t task, int64_t maxnum, int64_t* num, int32_t* subi, int32_t* subj,
                                    int32_t* subk, int32_t* subl, double* valijkl);
ZRQ_API int ZRQ_getbarcblocktriplet(ZRQtask_t task, int64_t maxnum, int64_t* num, int32_t* subj, int32_t* subk,
                                    int32_t* subl, double* valjkl);

/* ---- Disjunctive constraints (DJCs) -------------------------------------
 * DJC k is a list of terms over its domain list, its AFE list and b (one
 * constant per AFE): term t takes the next termsizelist[t] domains, and
 * each of those domains the next n AFEs (n the domain's size) with their
 * constants. New DJCs are empty, of no terms. A DJC is kept as given.
 *
 * What a writer refuses, changing nothing: a negative count
 * ZRQ_RES_ERR_SIZE; a null list with entries ZRQ_RES_ERR_NULL_ARGUMENT (a
 * null b means all zeros); a term size below 1 ZRQ_RES_ERR_SIZE; term
 * sizes that do not add up to the number of domains
 * ZRQ_RES_ERR_INCONSISTENT; an AFE list that is not as long as the sizes
 * of its domains together ZRQ_RES_ERR_SIZE; a domain or AFE index that
 * does not exist ZRQ_RES_ERR_INDEX.
 *
 * ZRQ_inputdata64 drops the DJCs with the domains and AFEs they name. */
/* The capacity is never below the number of DJCs nor the last one put;
 * ZRQ_RES_ERR_SIZE when negative or below the number held. */
ZRQ_API int ZRQ_putmaxnumdjc(ZRQtask_t task, int64_t maxnumdjc);
/* num empty DJCs. */
ZRQ_API int ZRQ_appenddjcs(ZRQtask_t task, int64_t num);
ZRQ_API int ZRQ_getnumdjc(ZRQtask_t task, int64_t* num);
/* The lengths of the lists of DJC djcidx (ZRQ_RES_ERR_INDEX outside
 * [0, numdjc)), and of all DJCs' lists together. */
ZRQ_API int ZRQ_getdjcnumdomain(ZRQtask_t task, int64_t djcidx, int64_t* n);
ZRQ_API int ZRQ_getdjcnumafe(ZRQtask_t task, int64_t djcidx, int64_t* n);
ZRQ_API int ZRQ_getdjcnumterm(ZRQtask_t task, int64_t djcidx, int64_t* n);
ZRQ_API int ZRQ_getdjcnumdomaintot(ZRQtask_t task, int64_t* n);
ZRQ_API int ZRQ_getdjcnumafetot(ZRQtask_t task, int64_t* n);
ZRQ_API int ZRQ_getdjcnumtermtot(ZRQtask_t task, int64_t* n);
/* Replaces DJC djcidx by one DJC of all the lists given. */
ZRQ_API int ZRQ_putdjc(ZRQtask_t task, int64_t djcidx, int64_t numdomidx, const int64_t* domidxlist,
                       int64_t numafeidx, const int64_t* afeidxlist, const double* b, int64_t numterms,
                       const int64_t* termsizelist);
/* Replaces DJCs [idxfirst, idxlast), 0 <= idxfirst <= idxlast <= numdjc
 * (else ZRQ_RES_ERR_INDEX). DJC idxfirst + k takes the next termsindjc[k]
 * term sizes (a negative one ZRQ_RES_ERR_SIZE), then as many domains as
 * they add up to, then as many AFEs and constants as those domains' sizes
 * add up to. Lists that run short or are left over give
 * ZRQ_RES_ERR_INCONSISTENT; termsindjc may be null only for an empty
 * slice. */
ZRQ_API int ZRQ_putdjcslice(ZRQtask_t task, int64_t idxfirst, int64_t idxlast, int64_t numdomidx,
                            const int64_t* domidxlist, int64_t numafeidx, const int64_t* afeidxlist,
                            const double* b, int64_t numterms, const int64_t* termsizelist,
                            const int64_t* termsindjc);
/* The lists of DJC djcidx, each into room for its whole length. */
ZRQ_API int ZRQ_getdjcdomainidxlist(ZRQtask_t task, int64_t djcidx, int64_t* domidxlist);
ZRQ_API int ZRQ_getdjcafeidxlist(ZRQtask_t task, int64_t djcidx, int64_t* afeidxlist);
ZRQ_API int ZRQ_getdjcb(ZRQtask_t task, int64_t djcidx, double* b);
ZRQ_API int ZRQ_getdjctermsizelist(ZRQtask_t task, int64_t djcidx, int64_t* termsizelist);
/* The lists of all DJCs, joined in index order, and numterms[k] the term
 * count of DJC k. */
ZRQ_API int ZRQ_getdjcs(ZRQtask_t task, int64_t* domidxlist, int64_t* afeidxlist, double* b,
                        int64_t* termsizelist, int64_t* numterms);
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
 * status key (skc: constraints, skx: variables, skn: cones; the ZRQ_SK_*
 * codes below), primal values (xc = Ax, xx; barx: the packed values of
 * each PSD variable), and duals y, slc, suc (constraints), slx, sux, snx
 * (variables), doty (ACC rows) and bars (PSD variables, packed like barx).
 * The packed values of a PSD variable of order d are the d(d+1)/2 entries
 * of its lower triangle, column by column (its PSD element order).
 * A solution's arrays follow the items: appended items (constraints,
 * variables, cones, ACCs, PSD variables) get zero values and unknown
 * keys, removed ones take their entries along and those after them move
 * up; an ACC replaced in place keeps the values of the rows it keeps, rows
 * it gains are zero.
 *
 * Signs of the duals. For the task
 *     minimize or maximize  c'x + cfix + 1/2 x'Qx + sum_j <barC_j, barX_j>
 *     subject to            blc <= Ax + sum_j <barA_ij, barX_j> <= buc,
 *                           blx <= x <= bux,  x in the cones,
 *                           Fx + <barF, barX> + g - b in D   (the rows of the ACCs),
 *                           barX_j positive semidefinite
 * where row r of the ACCs (numbered as in ZRQ_getaccs) has AFE a_r and
 * constant b_r, so that its row of F is F's row a_r, g_r = g[a_r], and D
 * is the product of the ACCs' domains, an optimal solution satisfies
 *     y = slc - suc,   A'y + F'doty + slx - sux + snx = c + Qx,
 *     barS_j = barC_j - sum_i y_i barA_ij - sum_r doty_r barF[a_r]_j,
 * with slc, suc, slx, sux >= 0 when minimizing and <= 0 when maximizing,
 * each zero where its bound does not bind, doty in the dual cone of D,
 * snx (on each cone's members) in the cone's dual and barS_j positive
 * semidefinite when minimizing, all three negated when maximizing,
 * doty'(Fx + g - b) = 0, and the dual objective
 *     blc'slc - buc'suc + blx'slx - bux'sux + (b - g)'doty + cfix - 1/2 x'Qx
 * equal to the primal one. A row in the non-negative orthant is a lower
 * bound b_r - g_r on (Fx)_r and its dual is that of a lower bound (>= 0
 * when minimizing), a row in the non-positive orthant an upper bound
 * whose dual is minus that of an upper bound (<= 0 when minimizing), a
 * row in the zero point both (any sign), and a row in the whole space
 * binds nothing: its dual is 0. The other dual cones: the quadratic,
 * rotated quadratic and PSD cones are their own; the exponential, power
 * and geometric mean cones have their dual ones. A certificate of primal
 * infeasibility
 * (ZRQ_SOL_STA_PRIM_INFEAS_CER) holds in y, slc, suc, slx, sux nonnegative
 * values, zero where no bound binds, and in doty values in the dual cone
 * of D, with A'y + F'doty + slx - sux = 0 and blc'slc - buc'suc +
 * blx'slx - bux'sux + (b - g)'doty > 0. A certificate of dual
 * infeasibility (ZRQ_SOL_STA_DUAL_INFEAS_CER) holds in xx a direction d
 * (and in xc its image Ad) along which every binding bound stays met and
 * Fd stays in D, Qd = 0, and c'd < 0 when minimizing (> 0 when
 * maximizing). The integer solution holds no duals; its dual objective is
 * the best bound the branch and bound proved.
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
/* Stores the figures of solution whichsol in the double information
 * items of its slot: the primal and dual objective values and the largest
 * primal violations of constraint bounds (by xc), variable bounds (by xx)
 * and integrality; ZRQ_RES_ERR_UNDEF_SOLUTION for an undefined solution. */
ZRQ_API int ZRQ_updatesolutioninfo(ZRQtask_t task, int32_t whichsol);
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

/* ---- Solution vectors and slices ------------------------------------
 * One array of the solution whichsol at a time. A getter writes what the
 * solution holds: all its entries, those of items [first, last), those of
 * one ACC (doty, in the ACC's row order) or of one PSD variable (packed).
 * ZRQ_getaccdotys writes doty of all ACC rows (ZRQ_getaccntot entries).
 * A setter writes exactly the given entries and nothing else: nothing is
 * recomputed from them (xc stays as put when xx changes); like the
 * whole-solution setters it defines an undefined solution first (zero
 * values, unknown keys) and makes both statuses unknown. Status keys are
 * checked before anything is written (ZRQ_RES_ERR_VALUE for a value that
 * is no key).
 *
 * Failures, which change nothing: an undefined solution
 * ZRQ_RES_ERR_UNDEF_SOLUTION (getters), a selector of none
 * ZRQ_RES_ERR_VALUE, a range [first, last) outside [0, count]
 * ZRQ_RES_ERR_INDEX and one ending before it begins
 * ZRQ_RES_ERR_INCONSISTENT, an ACC or PSD variable index outside its kind
 * ZRQ_RES_ERR_INDEX, a slicesize other than the total packed length of
 * PSD variables [first, last) ZRQ_RES_ERR_SIZE.
 *
 * ZRQ_evaluateacc and ZRQ_evaluateaccs write the row values of one ACC or
 * of all ACCs at the solution, (F xx + g)[a_r] + <barF[a_r], barX> - b_r
 * (see the ACCs above). ZRQ_getreducedcosts writes slx - sux of variables
 * [first, last). ZRQ_getsolutionslice writes entries [first, last) of the
 * array that solitem names (ZRQ_RES_ERR_VALUE for another code): */
enum {
    ZRQ_SOL_ITEM_XC = 0,
    ZRQ_SOL_ITEM_XX = 1,
    ZRQ_SOL_ITEM_Y = 2,
    ZRQ_SOL_ITEM_SLC = 3,
    ZRQ_SOL_ITEM_SUC = 4,
    ZRQ_SOL_ITEM_SLX = 5,
    ZRQ_SOL_ITEM_SUX = 6,
    ZRQ_SOL_ITEM_SNX = 7
};
ZRQ_API int ZRQ_getskc(ZRQtask_t task, int32_t whichsol, int32_t* skc);
ZRQ_API int ZRQ_getskx(ZRQtask_t task, int32_t whichsol, int32_t* skx);
ZRQ_API int ZRQ_getskn(ZRQtask_t task, int32_t whichsol, int32_t* skn);
ZRQ_API int ZRQ_getxc(ZRQtask_t task, int32_t whichsol, double* xc);
ZRQ_API int ZRQ_getxx(ZRQtask_t task, int32_t whichsol, double* xx);
ZRQ_API int ZRQ_gety(ZRQtask_t task, int32_t whichsol, double* y);
ZRQ_API int ZRQ_getslc(ZRQtask_t task, int32_t whichsol, double* slc);
ZRQ_API int ZRQ_getsuc(ZRQtask_t task, int32_t whichsol, double* suc);
ZRQ_API int ZRQ_getslx(ZRQtask_t task, int32_t whichsol, double* slx);
ZRQ_API int ZRQ_getsux(ZRQtask_t task, int32_t whichsol, double* sux);
ZRQ_API int ZRQ_getsnx(ZRQtask_t task, int32_t whichsol, double* snx);
ZRQ_API int ZRQ_getaccdoty(ZRQtask_t task, int32_t whichsol, int64_t accidx, double* doty);
ZRQ_API int ZRQ_getaccdotys(ZRQtask_t task, int32_t whichsol, double* doty);
ZRQ_API int ZRQ_evaluateacc(ZRQtask_t task, int32_t whichsol, int64_t accidx, double* activity);
ZRQ_API int ZRQ_evaluateaccs(ZRQtask_t task, int32_t whichsol, double* activity);
ZRQ_API int ZRQ_getbarxj(ZRQtask_t task, int32_t whichsol, int32_t j, double* barxj);
ZRQ_API int ZRQ_getbarsj(ZRQtask_t task, int32_t whichsol, int32_t j, double* barsj);
ZRQ_API int ZRQ_putskc(ZRQtask_t task, int32_t whichsol, const int32_t* skc);
ZRQ_API int ZRQ_putskx(ZRQtask_t task, int32_t whichsol, const int32_t* skx);
ZRQ_API int ZRQ_putxc(ZRQtask_t task, int32_t whichsol, const double* xc);
ZRQ_API int ZRQ_putxx(ZRQtask_t task, int32_t whichsol, const double* xx);
ZRQ_API int ZRQ_puty(ZRQtask_t task, int32_t whichsol, const double* y);
ZRQ_API int ZRQ_putslc(ZRQtask_t task, int32_t whichsol, const double* slc);
ZRQ_API int ZRQ_putsuc(ZRQtask_t task, int32_t whichsol, const double* suc);
ZRQ_API int ZRQ_putslx(ZRQtask_t task, int32_t whichsol, const double* slx);
ZRQ_API int ZRQ_putsux(ZRQtask_t task, int32_t whichsol, const double* sux);
ZRQ_API int ZRQ_putsnx(ZRQtask_t task, int32_t whichsol, const double* snx);
ZRQ_API int ZRQ_putaccdoty(ZRQtask_t task, int32_t whichsol, int64_t accidx, const double* doty);
ZRQ_API int ZRQ_putbarxj(ZRQtask_t task, int32_t whichsol, int32_t j, const double* barxj);
ZRQ_API int ZRQ_putbarsj(ZRQtask_t task, int32_t whichsol, int32_t j, const double* barsj);
ZRQ_API int ZRQ_getskcslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, int32_t* skc);
ZRQ_API int ZRQ_getskxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, int32_t* skx);
ZRQ_API int ZRQ_getxcslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* xc);
ZRQ_API int ZRQ_getxxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* xx);
ZRQ_API int ZRQ_getyslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* y);
ZRQ_API int ZRQ_getslcslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* slc);
ZRQ_API int ZRQ_getsucslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* suc);
ZRQ_API int ZRQ_getslxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* slx);
ZRQ_API int ZRQ_getsuxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* sux);
ZRQ_API int ZRQ_getsnxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* snx);
ZRQ_API int ZRQ_putskcslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const int32_t* skc);
ZRQ_API int ZRQ_putskxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const int32_t* skx);
ZRQ_API int ZRQ_putxcslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* xc);
ZRQ_API int ZRQ_putxxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* xx);
ZRQ_API int ZRQ_putyslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* y);
ZRQ_API int ZRQ_putslcslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* slc);
ZRQ_API int ZRQ_putsucslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* suc);
ZRQ_API int ZRQ_putslxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* slx);
ZRQ_API int ZRQ_putsuxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* sux);
ZRQ_API int ZRQ_putsnxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, const double* snx);
ZRQ_API int ZRQ_getreducedcosts(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, double* redcosts);
ZRQ_API int ZRQ_getsolutionslice(ZRQtask_t task, int32_t whichsol, int32_t solitem, int32_t first, int32_t last,
                                 double* values);
/* The packed values of PSD variables [first, last), one variable after
 * the other. */
ZRQ_API int ZRQ_getbarxslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, int64_t slicesize,
                             double* barxslice);
ZRQ_API int ZRQ_getbarsslice(ZRQtask_t task, int32_t whichsol, int32_t first, int32_t last, int64_t slicesize,
                             double* barsslice);

/* ---- Solution quality -------------------------------------------------
 * Violations of the solution whichsol, one per listed item in list order,
 * in absolute units (the task is not scaled), 0 where the item's
 * condition holds; computed from the solution as it is, whether the
 * optimizer made it or the caller put it, and under the sign convention of
 * the duals above (sigma = 1 when minimizing, -1 when maximizing).
 *   primal, constraint   how far xc lies outside the bounds that bind
 *   primal, variable     how far xx lies outside them
 *   primal, PSD variable max(0, -lambda_min(barX))
 *   primal, cone         how far the cone's members in xx lie outside it
 *   primal, ACC          how far its row values lie outside its domain
 *   primal, DJC          the smallest over its terms of the largest
 *                        violation among a term's domains (their AFE
 *                        values less b); a DJC of no terms: 0
 *   dual, constraint     the largest of |y - (slc - suc)|, a bound dual of
 *                        the wrong sign (sigma slc or sigma suc below 0)
 *                        and a bound dual where the bound does not bind
 *   dual, variable       the same, with the residual
 *                        |c + Qx - A'y - F'doty - (slx - sux + snx)|
 *                        (quadratic constraints add their y_i Q^i x to A'y)
 *   dual, PSD variable   the larger of max(0, -lambda_min(sigma barS)) and
 *                        the largest entry of |barS - (barC - sum y barA
 *                        - sum doty barF)|
 *   dual, cone / ACC     how far sigma snx (the members) or sigma doty (the
 *                        rows) lie outside the dual cone
 * Distances from a domain or cone are measured row by row for the linear
 * domains (R+ max(0, -v), R- max(0, v), the zero point |v|, R none), and
 * as the failing amount of the cone's inequality for the others (the
 * quadratic cone ||v[1:]|| - v0; the rotated one through its quadratic
 * form; a negative leading entry counts too); the svec PSD domain by
 * max(0, -lambda_min). The integer solution has no dual part: its dual
 * violations are 0 (its dual objective is the proved bound).
 *
 * Failures, which change nothing: a selector of none ZRQ_RES_ERR_VALUE,
 * an undefined solution ZRQ_RES_ERR_UNDEF_SOLUTION, a negative count
 * ZRQ_RES_ERR_SIZE, a null list with items ZRQ_RES_ERR_NULL_ARGUMENT, an
 * index outside its kind ZRQ_RES_ERR_INDEX. */
ZRQ_API int ZRQ_getpviolcon(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol);
ZRQ_API int ZRQ_getpviolvar(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol);
ZRQ_API int ZRQ_getpviolbarvar(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol);
ZRQ_API int ZRQ_getpviolcones(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol);
ZRQ_API int ZRQ_getpviolacc(ZRQtask_t task, int32_t whichsol, int64_t numaccidx, const int64_t* accidxlist,
                            double* viol);
ZRQ_API int ZRQ_getpvioldjc(ZRQtask_t task, int32_t whichsol, int64_t numdjcidx, const int64_t* djcidxlist,
                            double* viol);
ZRQ_API int ZRQ_getdviolcon(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol);
ZRQ_API int ZRQ_getdviolvar(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol);
ZRQ_API int ZRQ_getdviolbarvar(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol);
ZRQ_API int ZRQ_getdviolcones(ZRQtask_t task, int32_t whichsol, int32_t num, const int32_t* sub, double* viol);
ZRQ_API int ZRQ_getdviolacc(ZRQtask_t task, int32_t whichsol, int64_t numaccidx, const int64_t* accidxlist,
                            double* viol);
/* Solution information, computed now: the primal and dual objective
 * values (by the formulas above) and the largest violation of each kind,
 * the largest value the matching query gives over all items of the kind
 * (0 without items; integrality: the largest distance of an integer
 * variable's xx from the nearest integer). ZRQ_getsolutioninfo writes, in
 * this order: the primal objective; the largest primal violation of the
 * constraints, the variables, the PSD variables, the cones, and
 * integrality; the dual objective; the largest dual violation of the
 * constraints, the variables, the PSD variables and the cones (11).
 * ZRQ_getsolutioninfonew the same with the primal ACC and DJC violations
 * after the cones' and the dual ACC violation last (14). The information
 * items ZRQ_DINF_SOL_* of a solution keep the same figures as
 * ZRQ_updatesolutioninfo (and each optimization) last stored them. */
ZRQ_API int ZRQ_getsolutioninfo(ZRQtask_t task, int32_t whichsol, double* pobj, double* pviolcon, double* pviolvar,
                                double* pviolbarvar, double* pviolcone, double* pviolitg, double* dobj,
                                double* dviolcon, double* dviolvar, double* dviolbarvar, double* dviolcone);
ZRQ_API int ZRQ_getsolutioninfonew(ZRQtask_t task, int32_t whichsol, double* pobj, double* pviolcon,
                                   double* pviolvar, double* pviolbarvar, double* pviolcone, double* pviolacc,
                                   double* pvioldjc, double* pviolitg, double* dobj, double* dviolcon,
                                   double* dviolvar, double* dviolbarvar, double* dviolcone, double* dviolacc);
ZRQ_API int ZRQ_updatesolutioninfo(ZRQtask_t task, int32_t whichsol);
/* Norms: the largest absolute value of each array (of barx and bars over
 * the packed values of all PSD variables), 0 for an empty one; primal: xc,
 * xx, barx; dual: y, slc, suc, slx, sux, snx, bars. */
ZRQ_API int ZRQ_getprimalsolutionnorms(ZRQtask_t task, int32_t whichsol, double* nrmxc, double* nrmxx,
                                       double* nrmbarx);
ZRQ_API int ZRQ_getdualsolutionnorms(ZRQtask_t task, int32_t whichsol, double* nrmy, double* nrmslc,
                                     double* nrmsuc, double* nrmslx, double* nrmsux, double* nrmsnx,
                                     double* nrmbars);

/* Optimization. ZRQ_optimizetrm deletes the task's solutions, then solves:
 * linear tasks with the dual simplex (BAS and ITR), tasks with a convex
 * quadratic objective with the interior-point method (ITR), tasks with
 * integer variables and a linear objective by branch and bound (ITG).
 * ACCs over the whole space, the non-negative or non-positive orthant or
 * the zero point are linear rows of the solve, each row value free, >= 0,
 * <= 0 or = 0, with their duals in doty; a continuous task with ACCs gets
 * the interior-point solution only (its ACC rows have no status keys, so
 * there is no basic one). It refuses with ZRQ_RES_ERR_UNSUPPORTED, the
 * stand-in's "cannot solve" code, solving nothing and leaving no solution
 * defined, a task with parts its solvers do not take (cones, ACCs over any
 * other domain, disjunctive constraints, PSD variables, quadratic
 * constraints, integer variables with a quadratic objective), and with
 * ZRQ_RES_ERR_NOT_CONVEX a quadratic objective of the wrong curvature. An infeasible task gets a certificate
 * of primal infeasibility, an unbounded one of dual infeasibility (an
 * integer task the statuses only). The termination code is ZRQ_RES_OK when
 * the solver finished, ZRQ_RES_TRM_STOPPED when the progress callback
 * asked to stop (an integer task keeps the best solution found, with
 * feasible statuses; other tasks keep none), ZRQ_RES_TRM_STALL when the
 * solver gave up or its answer does not hold (no solution). The solvers'
 * log goes to the log stream. The run leaves its information items: the
 * response (the termination code, or the refusal), simplex iterations,
 * nodes and times, the bound and gaps of an integer search, and the
 * solution information figures of each solution it produced (as
 * ZRQ_updatesolutioninfo stores them). */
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
 * ZRQ_basiscond gives the 1-norms of B and of its inverse. transp takes
 * the transpose flags ZRQ_TRANSPOSE_NO and ZRQ_TRANSPOSE_YES. */
ZRQ_API int ZRQ_initbasissolve(ZRQtask_t task, int32_t* basis);
ZRQ_API int ZRQ_solvewithbasis(ZRQtask_t task, int32_t transp, int32_t numnz, int32_t* sub, double* val,
                               int32_t* numnzout);
ZRQ_API int ZRQ_basiscond(ZRQtask_t task, double* nrmbasis, double* nrminvbasis);

/* Repair: relaxes the binding bounds by amounts of least weighted sum that
 * make the task feasible (weight arrays null: weight 1; weights are
 * nonnegative; ACC rows are kept as they are), writes the relaxed bounds
 * into the task, one log line per bound changed, and optimizes the
 * repaired task. When that optimization
 * ends early, its termination code is the response code and the bounds
 * are restored. */
ZRQ_API int ZRQ_primalrepair(ZRQtask_t task, const double* wlc, const double* wuc, const double* wlx,
                             const double* wux);
/* A new task, in the same environment, holding the part of the task that
 * the certificate of primal infeasibility in whichsol involves: every
 * constraint and variable, A, the AFEs, domains and ACCs, and of the
 * bounds only the sides the certificate uses (the others open); no
 * objective, quadratic terms, integer variables or solutions. The caller
 * deletes it. */
ZRQ_API int ZRQ_getinfeasiblesubproblem(ZRQtask_t task, int32_t whichsol, ZRQtask_t* inftask);

/* Batch optimization: the tasks one after the other on the calling
 * thread, each exactly as ZRQ_optimizetrm solves it, with its own streams
 * and progress callback. rcode[k] is the response code ZRQ_optimizetrm
 * gives task k (ZRQ_RES_ERR_NULL_HANDLE for a null handle: the other tasks
 * are still solved), trmcode[k] its termination code, or rcode[k] when
 * that is not ZRQ_RES_OK. israce, maxtime and numthreads are accepted and
 * not interpreted. The call fails only on its arguments, writing nothing:
 * numtask negative ZRQ_RES_ERR_SIZE, a null array with tasks
 * ZRQ_RES_ERR_NULL_ARGUMENT. */
ZRQ_API int ZRQ_optimizebatch(ZRQenv_t env, int32_t israce, double maxtime, int32_t numthreads, int32_t numtask,
                              const ZRQtask_t* task, int32_t* trmcode, int32_t* rcode);

/* Sensitivity analysis on the optimal basis of the basic solution
 * (ZRQ_SOL_BAS with solution status optimal, on the basis its keys name),
 * for the task as it is now. Items are constraints (subi) and variables
 * (subj); bounds are named by marks: */
enum { ZRQ_MARK_LO = 0, ZRQ_MARK_UP = 1 };
/* For bound marki[k] of constraint subi[k] and markj[k] of variable
 * subj[k]: the left and right prices are the rates of change of the
 * optimal objective, in the task's own sense, per unit increase of the
 * bound, to the left and to the right of its value; the left and right
 * ranges are how far the bound can decrease and increase while the basis
 * stays optimal (INFINITY when unlimited).
 *  - A bound the optimum rests on (the item is nonbasic at it): the price
 *    is the item's reduced cost (a constraint's is its dual y); the ranges
 *    end where a basic item reaches one of its bounds, and a lower bound
 *    cannot rise above the item's upper one (nor an upper fall below).
 *  - Every other bound, infinite ones included: price 0; a lower bound can
 *    decrease without limit and increase up to the item's value, an upper
 *    bound increase without limit and decrease down to it.
 *  - An item whose two bounds are equal (or whose key is FIX) moves both
 *    together, with either mark.
 *  - One basis gives one price: on a side where a degenerate basis has
 *    range 0, the price is still this basis's price.
 * ZRQ_dualsensitivity: for the objective coefficient of variable subj[k],
 * both prices are the variable's value, and the ranges are how far the
 * coefficient can decrease and increase while the basis stays optimal.
 * ZRQ_sensitivityreport writes the figures of every bound and objective
 * coefficient as text on task stream whichstream (0 to 3, else
 * ZRQ_RES_ERR_VALUE).
 * Refusals, before anything is written: a negative count ZRQ_RES_ERR_SIZE,
 * a null index or mark list with a count above 0
 * ZRQ_RES_ERR_NULL_ARGUMENT, an index out of range ZRQ_RES_ERR_INDEX, an
 * unknown mark ZRQ_RES_ERR_VALUE; then no optimal basic solution
 * ZRQ_RES_ERR_UNDEF_SOLUTION, keys that name no nonsingular basis
 * ZRQ_RES_ERR_BASIS. */
ZRQ_API int ZRQ_primalsensitivity(ZRQtask_t task, int32_t numi, const int32_t* subi, const int32_t* marki,
                                  int32_t numj, const int32_t* subj, const int32_t* markj, double* leftpricei,
                                  double* rightpricei, double* leftrangei, double* rightrangei, double* leftpricej,
                                  double* rightpricej, double* leftrangej, double* rightrangej);
ZRQ_API int ZRQ_dualsensitivity(ZRQtask_t task, int32_t numj, const int32_t* subj, double* leftpricej,
                                double* rightpricej, double* leftrangej, double* rightrangej);
ZRQ_API int ZRQ_sensitivityreport(ZRQtask_t task, int32_t whichstream);

/* Remote optimization. No connection is ever made: the one server is
 * ZRQ_INPROCESS_SERVER, which solves in this process, and every other
 * server gets ZRQ_RES_ERR_REMOTE_UNAVAILABLE from the five calls below.
 * The second string (port or access string) is accepted and not
 * interpreted; a null string gives ZRQ_RES_ERR_NULL_ARGUMENT.
 *  - ZRQ_optimizermt optimizes the task as ZRQ_optimizetrm does.
 *  - ZRQ_asyncoptimize copies the task and solves the copy on a thread of
 *    the library's own, without streams or callbacks, and writes into
 *    token (ZRQ_TOKEN_LEN + 1 bytes) the NUL-terminated token of the job:
 *    1 to ZRQ_TOKEN_LEN letters and digits.
 *  - ZRQ_asyncpoll: respavailable is 1 once the job is done, with resp the
 *    response code of its solve and trm its termination code (resp when
 *    the solve failed); before, all three are 0.
 *  - ZRQ_asyncgetresult: the same; once the job is done, its solutions
 *    replace those of the task it is called on and the token is forgotten.
 *    That task must have the job task's constraints, variables, cones and
 *    ACC rows in number, and PSD variables of the same orders, else
 *    ZRQ_RES_ERR_INCONSISTENT (the token stays).
 *  - ZRQ_asyncstop stops the job, waits for its thread and forgets the
 *    token.
 * Tokens belong to the process, not to a task: any task may poll, collect
 * or stop a job. A token that no job holds gets ZRQ_RES_ERR_TOKEN_UNKNOWN.
 * ZRQ_putfarsolverhost stores the host with the task (a clone keeps it);
 * nothing connects to it. */
#define ZRQ_INPROCESS_SERVER "inprocess"
enum { ZRQ_TOKEN_LEN = 64 };
enum {
    ZRQ_RES_ERR_REMOTE_UNAVAILABLE = 1700, /* no remote optimization server can be reached */
    ZRQ_RES_ERR_TOKEN_UNKNOWN = 1701       /* no asynchronous job holds the token */
};
ZRQ_API int ZRQ_optimizermt(ZRQtask_t task, const char* server, const char* port, int32_t* trmcode);
ZRQ_API int ZRQ_asyncoptimize(ZRQtask_t task, const char* server, const char* port, char* token);
ZRQ_API int ZRQ_asyncstop(ZRQtask_t task, const char* server, const char* port, const char* token);
ZRQ_API int ZRQ_asyncpoll(ZRQtask_t task, const char* server, const char* port, const char* token,
                          int32_t* respavailable, int32_t* resp, int32_t* trm);
ZRQ_API int ZRQ_asyncgetresult(ZRQtask_t task, const char* server, const char* port, const char* token,
                               int32_t* respavailable, int32_t* resp, int32_t* trm);
ZRQ_API int ZRQ_putfarsolverhost(ZRQtask_t task, const char* host);

#ifdef __cplusplus
}
#endif

#endif /* ZARQO_H */
