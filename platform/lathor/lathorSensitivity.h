/*
 * The solid modeller's sensitivity interface, as our stand-in offers it: a modeller
 * whose models have no design parameters.  Its model handle is a kernel model (class
 * KV_MODEL); the bodies a build gives are the model's bodies, unchanged.
 *
 * Contract:
 *  - C linkage; every call returns an int status (0 success) and throws nothing.  A
 *    null handle gives LATHOR_NULLMODEL, a handle that is not a kernel model
 *    LATHOR_NOTMODEL.
 *  - lathorInfo: no branches, no design parameters, the model's body count.
 *  - lathorGetPmtr and lathorSetVelD: no parameter index is valid
 *    (LATHOR_BADPMTR); lathorSetVelD with index 0 clears every velocity and succeeds.
 *  - lathorBuild rebuilds nothing: built to branch 0, the model's body count.
 *  - lathorGetVel and lathorGetTessVel: with no parameters every velocity is zero.
 *    Body (from 1) and entity indexes (from 1, within the body's entities of class
 *    KV_NODE, KV_EDGE or KV_FACE) are checked (LATHOR_BADINDEX).  lathorGetTessVel
 *    sizes its answer from the body's tessellation `tess`, a tessellation of that body
 *    (LATHOR_BADTESS otherwise); the array it hands out belongs to the modeller and
 *    stays valid until the next lathorGetTessVel.
 *  - One thread.
 */
#ifndef LATHOR_LATHORSENSITIVITY_H
#define LATHOR_LATHORSENSITIVITY_H

#include "kelvane/kelvane.h"

#ifdef __cplusplus
extern "C" {
#endif

#define LATHOR_NAMELEN 64

#define LATHOR_NULLMODEL -201
#define LATHOR_NOTMODEL  -202
#define LATHOR_BADPMTR   -203
#define LATHOR_BADINDEX  -204
#define LATHOR_BADTESS   -205
#define LATHOR_BADVALUE  -206

int lathorInfo(void *modl, int *nbrch, int *npmtr, int *nbody);
/* name: a buffer of LATHOR_NAMELEN characters. */
int lathorGetPmtr(void *modl, int ipmtr, int *type, int *nrow, int *ncol, char *name);
int lathorSetVelD(void *modl, int ipmtr, int irow, int icol, double dot);
int lathorBuild(void *modl, int buildTo, int *builtTo, int *nbody);
/* Velocities (3 per point) of npts points of the entity, given by their parameters
 * (none for a node, t for an edge, (u, v) for a face), into vels. */
int lathorGetVel(void *modl, int ibody, int oclass, int index, int npts,
                 const double *params, double *vels);
/* Velocities of the tessellation points of the entity: *npts points, 3 reals each. */
int lathorGetTessVel(void *modl, int ibody, int oclass, int index, kvo tess, int *npts,
                     const double **dxyz);

#ifdef __cplusplus
}
#endif

#endif
