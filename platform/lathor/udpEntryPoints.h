/*
 * The entry points through which the solid modeller Lathor drives a plug-in (a
 * user-defined primitive or function), as the host resolves them by name in the
 * plug-in's shared library.
 *
 * Contract between host and plug-in:
 *  - Every entry point but udpErrorStr returns an int status: 0 success, negative
 *    failure (-1 exception in the plug-in's work, -2 null value pointer, -4 allocation,
 *    -5 unknown or unsuitable parameter, -6 bad parameter name, -16 derivative count
 *    mismatch, -17 no sensitivity, -18 body not cached, -21 wrong input bodies; a
 *    plug-in may pass kernel statuses through).
 *  - udpInitialize comes first; the tables it hands out are the plug-in's and stay valid
 *    while it is loaded; the host neither changes nor frees them.
 *  - udpExecute: input is a kernel model holding the input bodies for a function
 *    (udpNumBodys > 0), or the kernel context for a primitive (udpNumBodys 0). On success
 *    the body is the host's: the host deletes it, after udpClean, when done with it. A
 *    text handed back (error message) is the host's too and is freed with KV_free, as is
 *    the text of udpErrorStr.
 *  - One call at a time, on the host's thread; plug-ins take no lock.
 */
#ifndef LATHOR_UDPENTRYPOINTS_H
#define LATHOR_UDPENTRYPOINTS_H

#include "kelvane/kelvane.h"

#ifdef __cplusplus
extern "C" {
#endif

/* "Kelvane status = %d" in a KV_alloc'd text, or NULL. Optional: not every plug-in has it. */
char *udpErrorStr(int status);
int udpInitialize(int *nArgs, const char *const **names, const int **types,
                  const int **idefaults, const double **ddefaults);
int udpNumBodys(void);
int udpReset(int flag);
/* values: count doubles, or for a string parameter the text with its NUL (count its
 * length). */
int udpSet(const char *name, const void *values, int count);
/* value: an int or a double, by the parameter's type. */
int udpGet(kvo body, const char *name, void *value);
int udpVel(kvo body, const char *name, const double *dots, int count);
int udpClean(kvo body);
int udpExecute(kvo input, kvo *body, int *nMesh, char **text);
int udpMesh(kvo body, int iMesh, int *imax, int *jmax, int *kmax, double **mesh);
int udpSensitivity(kvo body, int npnt, int entType, int entIndex, const double *uvs,
                   double *vels);

#ifdef __cplusplus
}
#endif

#endif
