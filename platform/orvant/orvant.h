/*
 * Orvant client interface: our own stand-in of the analysis framework, as a host
 * program drives it.  It opens a problem from a kernel model file, loads analysis
 * modules by name, sets and reads their values and runs their analysis steps.
 *
 * Contract:
 *  - Every call returns an int status: 0 success, a negative ORVANT_ status
 *    (orvantRecords.h) or the status a module's entry point returned.  No call throws.
 *  - Handles (orvantObject*) belong to the framework and stay valid until orvant_close
 *    of their problem; texts and data handed out point into them (never free them).
 *  - orvant_open: a ".kvm" kernel model file.  The problem's bodies are the model's; its
 *    value list 4 holds every real attribute of the model itself (name, reals), list 3
 *    is empty; its unit system is UDUNITS-2's own database (none when it cannot be
 *    read).
 *  - orvant_load: module "name" is the shared library "lib<name>.so", looked for first in
 *    the directory the environment variable ORVANT_MODULE_DIR names, then on the
 *    library search path.  aimInitialize is called as a query, then for real; then
 *    aimInputs and aimOutputs once per row.  Every analysis gets the problem's bodies.
 *    intent and unused are not read; parents must be analyses of the same problem.
 *  - orvant_childByName: oclass ORVANT_VALUE, subtype 3 or 4 on a problem, 8 or 9 on an
 *    analysis; the name is matched exactly.
 *  - orvant_setValue: analysis inputs only; data points at nrow x ncol values of the
 *    value's type (ints, doubles, one text, or 2 x nrow x ncol texts of a tuple), copied;
 *    null data makes the value null.
 *  - orvant_getValue: an analysis output is computed by aimCalcOutput first.  *data
 *    points at the integer or real itself (length 1), the array, the text or the pairs;
 *    null for a null value.
 *  - orvant_preAnalysis: of an analysis, aimPreAnalysis; of a problem, nothing.
 *    orvant_postAnalysis calls aimPostAnalysis when the module has one.
 *  - orvant_close: aimCleanup of every module no other open problem uses, which is then
 *    unloaded; the problem's tessellations, model and context are deleted.
 *  - orvant_initDiscr: an empty discretisation record (every count 0, every pointer
 *    null) of an analysis, with its instance number and module-information record, for
 *    the module's aimDiscr; the caller owns the record and has the module release what
 *    it filled in (aimFreeDiscr).
 *  - One thread: the framework and its modules take no locks.
 */
#ifndef ORVANT_ORVANT_H
#define ORVANT_ORVANT_H

#include "orvant/orvantRecords.h"

#ifdef __cplusplus
extern "C" {
#endif

int orvant_open(const char *modelFile, const char *projectName, orvantObject **problem);
int orvant_info(orvantObject *object, char **name, int *oclass, int *subtype,
                orvantObject **link, orvantObject **parent, orvantOwner *owner);
int orvant_load(orvantObject *problem, const char *name, const char *analysisPath,
                const char *intent, const char *unused, int nParent,
                orvantObject **parents, orvantObject **analysis);
int orvant_childByName(orvantObject *object, int oclass, int subtype, const char *name,
                       orvantObject **child);
int orvant_setValue(orvantObject *value, int nrow, int ncol, const void *data);
int orvant_getValue(orvantObject *value, int *type, int *length, const void **data,
                    const char **units, int *nErr, orvantErrs **errors);
int orvant_preAnalysis(orvantObject *object, int *nErr, orvantErrs **errors);
int orvant_postAnalysis(orvantObject *analysis, const orvantOwner *owner, int *nErr,
                        orvantErrs **errors);
int orvant_close(orvantObject *problem);
int orvant_initDiscr(orvantObject *analysis, orvantDiscr *discr);

#ifdef __cplusplus
}
#endif

#endif
