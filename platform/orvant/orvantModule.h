/*
 * Orvant module interface: the entry points that the framework looks up by name in an
 * analysis module's shared library, with the arguments it passes.
 *
 * Contract:
 *  - Every entry point has C linkage, runs on the framework's thread and returns an int
 *    status (0 success, a negative ORVANT_ status otherwise), except aimCleanup.  No
 *    exception leaves an entry point.
 *  - aimInitialize: inst is -1 (the framework does not number instances itself), unitSys
 *    null; *qFlag 1 on entry asks only for the counts and creates nothing (the module
 *    sets it to 0); otherwise the module also hands out nFields transfer-field names and
 *    ranks, kernel-allocated, which the framework keeps and frees.  The k-th call that
 *    is not a query makes instance k - 1.
 *  - aimInputs/aimOutputs: index from 1; the module fills a value record the framework
 *    made (type ORVANT_REAL, length 1, NOTNULL, no units on entry) and hands out a
 *    kernel-allocated name.
 *  - aimPreAnalysis receives the instance's input records as one array in input order.
 *  - aimCalcOutput fills the output's value record.
 *  - aimPostAnalysis is optional; aimCleanup releases every instance.
 */
#ifndef ORVANT_ORVANTMODULE_H
#define ORVANT_ORVANTMODULE_H

#include "orvant/orvantRecords.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*aimInitializeFn)(int inst, const char *unitSys, int *qFlag, void *reserved,
                               int *nIn, int *nOut, int *nFields, char ***fnames,
                               int **ranks);
typedef int (*aimInputsFn)(int inst, void *aimInfo, int index, char **name,
                           orvantValue *value);
typedef int (*aimOutputsFn)(int inst, void *aimInfo, int index, char **name,
                            orvantValue *form);
typedef int (*aimPreAnalysisFn)(int inst, void *aimInfo, const char *path,
                                orvantValue *inputs, orvantErrs **errs);
typedef int (*aimPostAnalysisFn)(int inst, void *aimInfo, const char *path,
                                 orvantErrs **errs);
typedef int (*aimCalcOutputFn)(int inst, void *aimInfo, const char *name, int index,
                               orvantValue *value, orvantErrs **errs);
typedef void (*aimCleanupFn)(void);
/* Data transfer over a bound: the discretisation, the transfer of a field's values (one
 * per data position, rank values each), locating a point given in parameter
 * coordinates, and interpolation and integration inside an element with their reverse
 * forms, which add into the sensitivities of the data. */
typedef int (*aimDiscrFn)(char *bound, orvantDiscr *discr);
typedef int (*aimFreeDiscrFn)(orvantDiscr *discr);
typedef int (*aimTransferFn)(orvantDiscr *discr, const char *name, int npts, int rank,
                             double *data, char **units);
typedef int (*aimLocateElementFn)(orvantDiscr *discr, double *params, double *param,
                                  int *eIndex, double *bary);
typedef int (*aimInterpolationFn)(orvantDiscr *discr, const char *name, int eIndex,
                                  double *bary, int rank, double *data, double *result);
typedef int (*aimInterpolateBarFn)(orvantDiscr *discr, const char *name, int eIndex,
                                   double *bary, int rank, double *r_bar, double *d_bar);
typedef int (*aimIntegrationFn)(orvantDiscr *discr, const char *name, int eIndex, int rank,
                                double *data, double *result);
typedef int (*aimIntegrateBarFn)(orvantDiscr *discr, const char *name, int eIndex, int rank,
                                 double *r_bar, double *d_bar);

#ifdef __cplusplus
}
#endif

#endif
