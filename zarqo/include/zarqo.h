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

#ifdef __cplusplus
}
#endif

#endif /* ZARQO_H */
