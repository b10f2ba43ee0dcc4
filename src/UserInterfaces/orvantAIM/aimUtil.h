/*
 * The analysis framework's utility kit, compiled into the analysis module: operations
 * on the framework's records (orvant/orvantRecords.h) reached through the opaque
 * module-information pointer that every entry point receives.
 *
 * Contract:
 *  - C linkage; every operation returns an int status, 0 on success, and throws nothing.
 *    Common checks first (unless said otherwise): a null module-information pointer
 *    gives ORVANT_NULLINFO (-309), a record whose first word is not ORVANT_MAGIC gives
 *    ORVANT_BADMAGIC (-310).  On failure nothing changes, except that aim_getBodies has
 *    already cleared its outputs and aim_valueIndex may have printed its lines.
 *  - List codes: 3 and 4 the problem's value lists, 8 and 9 the instance's inputs and
 *    outputs; any other code gives ORVANT_BADLIST (-306) before the common checks.
 *  - What is handed out points into the framework's records (nothing to free), except
 *    the velocity arrays of the sensitivity operations (KV_alloc'd, the caller's).
 *  - Messages go to standard output.  No state of its own; the framework's thread only.
 */
#ifndef USERINTERFACES_ORVANTAIM_AIMUTIL_H
#define USERINTERFACES_ORVANTAIM_AIMUTIL_H

#include "orvant/orvantRecords.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The instance's body array: nBody bodies, then the tessellation of each (or null),
 * itself (not a copy); intents: the pointer at offset 32 of the instance record. */
int aim_getBodies(void *aimInfo, const char **intents, int *nBody, kvo **bodies);
/* 0 when the problem's geometry serial number is at least the instance's, else
 * ORVANT_OLDGEOM (-336). */
int aim_geometryChanged(void *aimInfo);
/* Null name: the list's length.  Else the 1-based index of the first entry named so
 * (exactly); ORVANT_NOTFOUND (-303) for no match or an empty list.  An entry without a
 * name is reported (" aimUtil Info: object %d with NULL name!") and skipped. */
int aim_valueIndex(void *aimInfo, const char *name, int list);
/* The value record of entry index (1-based); ORVANT_BADINDEX (-304) outside the list. */
int aim_valueAt(void *aimInfo, int index, int list, orvantValue **value);
/* The name of entry index, as aim_valueAt. */
int aim_valueName(void *aimInfo, int index, int list, const char **name);
/* The pointer at offset 16 of the instance record. */
int aim_instancePointer(void *aimInfo, void **store);
/* A body handle clears that body's tessellation (deleted); any other kernel handle is
 * stored as the tessellation of its body.  ORVANT_NULLHANDLE (-2), ORVANT_NOTKERNEL
 * (-3), ORVANT_NOTFOUND (-303, body not in the list, with a line on standard output),
 * ORVANT_HASTESS (-30, the body has one already), ORVANT_NOTESS (-330, an open
 * tessellation) or a negative kernel status. */
int aim_setTess(void *aimInfo, kvo object);

/* outValue = inValue converted from unit inUnit to outUnit in the problem's unit
 * system: ORVANT_NOUNITS (-308) for a missing unit text (or no unit system),
 * ORVANT_BADUNITS (-320) for a text that is not a unit or units that do not convert. */
int aim_convert(void *aimInfo, const char *inUnit, double inValue, const char *outUnit,
                double *outValue);

/* Sensitivities through the solid modeller of the problem (the problem record's
 * modeller handle).  aim_setSensitivity selects design parameter `name`, entry (irow,
 * icol) from 1, rebuilds with a unit velocity on it and keeps the choice in the
 * module-information record; ORVANT_NOTFOUND for an unknown name, ORVANT_BADINDEX for
 * an entry outside the parameter.  aim_getSensitivity: the velocities (3 per point) of
 * the tessellation points of node, edge or face `index` (oclass KV_NODE, KV_EDGE,
 * KV_FACE) of body `ibody` (from 1) of the instance.  aim_bodySensitivity: selects
 * `name` (irow, icol) and gives the velocities of every global point of body `ibody`'s
 * tessellation. */
int aim_setSensitivity(void *aimInfo, const char *name, int irow, int icol);
int aim_getSensitivity(void *aimInfo, int ibody, int oclass, int index, int *npts,
                       double **dxyz);
int aim_bodySensitivity(void *aimInfo, const char *name, int irow, int icol, int ibody,
                        int *npts, double **dxyz);

#ifdef __cplusplus
}
#endif

#endif
