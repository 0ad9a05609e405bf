/* zarqo64_10_2: the optimizer library interface as this project uses it.
 *
 * Every function returns a response code, ZRQ_RES_OK (0) on success. A
 * failing task function leaves the task unchanged, records the code and a
 * message for ZRQ_getlasterror and writes the message to the task's error
 * stream. Output arrays that the caller passes as null are not written.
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
    ZRQ_RES_ERR_MEMORY = 1207          /* out of memory */
};
/* Response codes of names, parameters, information items and files. */
enum {
    ZRQ_RES_ERR_PARAM_UNKNOWN = 1300,  /* no parameter of the kind has that name or identifier */
    ZRQ_RES_ERR_PARAM_VALUE = 1301,    /* a parameter value does not parse or is not valid */
    ZRQ_RES_ERR_INFO_ITEM = 1302,      /* unknown information item */
    ZRQ_RES_ERR_NAME_FORMAT = 1303,    /* a malformed name format */
    ZRQ_RES_ERR_FILE_READ = 1304,      /* a file cannot be opened or read */
    ZRQ_RES_ERR_FILE_WRITE = 1305,     /* a file cannot be opened or written */
    ZRQ_RES_ERR_STORE = 1306           /* the task's stores are inconsistent */
};

/* Streams of environments and tasks. */
enum { ZRQ_STREAM_LOG = 0, ZRQ_STREAM_MSG = 1, ZRQ_STREAM_ERR = 2, ZRQ_STREAM_WRN = 3 };

/* Problem types. */
enum { ZRQ_PROBTYPE_LO = 0 };

/* Bound keys. */
enum { ZRQ_BK_LO = 0, ZRQ_BK_UP = 1, ZRQ_BK_FX = 2, ZRQ_BK_FR = 3, ZRQ_BK_RA = 4 };

/* Data formats and compressions of ZRQ_writedatahandle. */
enum { ZRQ_DATA_FORMAT_TEXT = 0 };
enum { ZRQ_COMPRESS_NONE = 0 };

/* Caller codes of progress reports. */
enum { ZRQ_CALLBACK_BEGIN_COMMIT = 1, ZRQ_CALLBACK_END_COMMIT = 2 };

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
 * (aptrb/aptre into asub/aval; null: empty) and the bounds (null: free). */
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
 * A file that cannot be read returns ZRQ_RES_ERR_FILE_READ, one that
 * cannot be written ZRQ_RES_ERR_FILE_WRITE. */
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

#ifdef __cplusplus
}
#endif

#endif /* ZARQO_H */
