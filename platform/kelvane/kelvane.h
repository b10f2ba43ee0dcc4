/*
 * Kelvane geometry-kernel interface: the C calls on kvo handles, the published object
 * header, and the class, type, status and attribute codes.
 *
 * Conventions of this layer (values not fixed by the callers are its own):
 *  - Every call returns an int status: 0 success, positive a warning (KV_OUTSIDE),
 *    negative a failure (KV_NOTFOUND ... KV_TESSSTATE).  No call throws.
 *  - Reals given to the layer (points, parameters, limits, geometry data, tolerances,
 *    matrices, tessellation points) must be numbers: a NaN or an infinite value gives
 *    KV_RANGERR, and nothing is made.
 *  - Arrays handed out for the caller to keep (KV_getBodyTopos lists, KV_getGeometry
 *    integer and real data) are allocated with KV_alloc and released with KV_free.
 *    Arrays and texts that point into an object (KV_getTopology children and senses,
 *    attribute names and data) stay valid while the object lives and is not changed;
 *    they must not be freed.
 *  - Objects are reference counted.  Whatever a call creates for the caller is held by
 *    the caller until KV_deleteObject; objects are also held by the objects made from
 *    them (a body holds its entities, an edge its curve and nodes, a model its bodies).
 *    An object ends when its last holder lets it go; its handle then reports KV_EMPTY
 *    until the context is closed.  KV_close ends every object of the context.
 *  - Every body owns its entities.  A body made from entities the caller made (and no
 *    body owns yet) lists those; a body made from entities of another body (an
 *    operation's result, a face body of a body's face) lists new entity objects, which
 *    start with the attributes of the entities they come from; what is written on them
 *    never reaches the other body.
 *  - Parameters: edge and curve evaluation at t gives 9 reals (point, first, second
 *    derivative); face and surface evaluation at (u, v) gives 18 reals (point, d/du,
 *    d/dv, d2/du2, d2/dudv, d2/dv2); a parameter-space curve gives 6 reals (uv and its
 *    two derivatives); a node gives its point.
 */
#ifndef KELVANE_H
#define KELVANE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Published header of every kernel object.  A kvo points at one. */
typedef struct kvObject kvObject;
typedef kvObject *kvo;

struct kvObject {
  int   magicnumber; /* KV_MAGIC for every object the layer made */
  short oclass;      /* object class (KV_CONTEXT ... KV_MODEL, KV_EMPTY once ended) */
  short mtype;       /* member type within the class */
  void *tess;        /* tessellation data of a KV_TESSELLATION object, else NULL */
  kvo   source;      /* object this one was made from (a tessellation's body), or NULL */
  kvo   context;     /* context the object lives in (the context itself for a context) */
  void *blind;       /* private to the layer */
};

#define KV_MAGIC 98789

/* Object classes */
#define KV_CONTEXT      0
#define KV_TRANSFORM    1
#define KV_TESSELLATION 2
#define KV_EMPTY        3   /* an object that has ended */
#define KV_PCURVE      10   /* curve in a surface's parameter space */
#define KV_CURVE       11
#define KV_SURFACE     12
#define KV_NODE        20
#define KV_EDGE        21
#define KV_LOOP        22
#define KV_FACE        23
#define KV_SHELL       24
#define KV_BODY        25
#define KV_MODEL       26

/* Curve (and parameter-space curve) types, with their real data (KV_getGeometry and
 * KV_makeGeometry; 3-D points and vectors, 2-D for KV_PCURVE):
 *  KV_LINE       point, direction
 *  KV_CIRCLE     centre, x axis, y axis, radius
 *  KV_ELLIPSE    centre, x axis, y axis, major radius, minor radius
 *  KV_PARABOLA   vertex, x axis, y axis, focal length
 *  KV_HYPERBOLA  centre, x axis, y axis, major radius, minor radius
 *  KV_TRIMMED    reference curve; t0, t1
 *  KV_BEZIER     ints (flags, degree, control-point count); points, then weights
 *  KV_BSPLINE    ints (flags, degree, control-point count n, knot count k = n+degree+1);
 *                k knots, n points, then n weights when rational
 *  KV_OFFSET     reference curve; direction (3), offset distance (3-D only: 4 reals;
 *                2-D: the offset distance only)
 * Flags: KV_RATIONAL, KV_PERIODIC (a periodic spline is handed out in its non-periodic
 * form, with the flag set; KV_makeGeometry takes it in that form and makes it periodic,
 * KV_GEOMERR when it is not closed). */
#define KV_LINE      1
#define KV_CIRCLE    2
#define KV_ELLIPSE   3
#define KV_PARABOLA  4
#define KV_HYPERBOLA 5
#define KV_TRIMMED   6
#define KV_BEZIER    7
#define KV_BSPLINE   8
#define KV_OFFSET    9

/* Surface types, with their real data:
 *  KV_PLANE         origin, first axis, second axis (the normal is first x second)
 *  KV_SPHERICAL     centre, x axis, y axis, radius
 *  KV_CONICAL       origin, x axis, y axis, half angle (radians), radius at the origin
 *  KV_REVOLUTION    reference curve; axis point, axis direction
 *  KV_TOROIDAL      centre, x axis, y axis, major radius, minor radius
 *  KV_TRIMMED       reference surface; u0, u1, v0, v1
 *  KV_BEZIER        ints (flags, u degree, nu, v degree, nv); points u fastest, weights
 *  KV_BSPLINE       ints (flags, u degree, nu, ku, v degree, nv, kv); ku u knots,
 *                   kv v knots, nu*nv points u fastest, then weights when rational
 *  KV_OFFSET        reference surface; offset distance
 *  KV_CYLINDRICAL   origin, x axis, y axis, radius
 *  KV_EXTRUSION     reference curve; direction
 * Spline flags: KV_RATIONAL, KV_UPERIODIC, KV_VPERIODIC (as for curves: the non-periodic
 * form, which must be closed in each flagged direction). */
#define KV_PLANE        1
#define KV_SPHERICAL    2
#define KV_CONICAL      3
#define KV_REVOLUTION   4
#define KV_TOROIDAL     5
#define KV_CYLINDRICAL 10
#define KV_EXTRUSION   11

#define KV_RATIONAL   2
#define KV_PERIODIC   4
#define KV_UPERIODIC  4
#define KV_VPERIODIC  8

/* Topology member types */
#define KV_ONENODE     1   /* edge: closed, one node */
#define KV_TWONODE     2   /* edge: two nodes */
#define KV_DEGENERATE  5   /* edge: collapsed to one node, no curve */
#define KV_OPEN        3   /* loop or shell */
#define KV_CLOSED      4   /* loop or shell */
#define KV_SFORWARD    1   /* face orientation: normal along du x dv */
#define KV_SREVERSE   -1   /* face orientation: normal against du x dv */
#define KV_WIREBODY    6
#define KV_FACEBODY    7
#define KV_SHEETBODY   8
#define KV_SOLIDBODY   9

/* Solid primitives of KV_makeSolidBody and their data:
 *  KV_BOX       corner (3), extents dx, dy, dz        (6 values)
 *  KV_SPHERE    centre (3), radius                     (4 values)
 *  KV_CONE      apex (3), base centre (3), base radius (7 values)
 *  KV_CYLINDER  axis start (3), axis end (3), radius   (7 values)
 *  KV_TORUS     centre (3), axis direction (3), major radius, minor radius (8 values) */
#define KV_BOX      1
#define KV_SPHERE   2
#define KV_CONE     3
#define KV_CYLINDER 4
#define KV_TORUS    5

/* Attribute types.  A string attribute's length is the length of its text; a
 * coordinate-system attribute holds at least 9 reals (origin, first axis, second
 * axis); a pointer attribute keeps the address passed as its string, never reads it
 * and is not written to model files. */
#define KV_ATTRINT    1
#define KV_ATTRREAL   2
#define KV_ATTRSTRING 3
#define KV_ATTRCSYS  12
#define KV_ATTRPTR   13

/* Statuses */
#define KV_SUCCESS        0
#define KV_OUTSIDE        1
#define KV_NOTFOUND      -1
#define KV_NULLOBJ       -2
#define KV_NOTOBJ        -3
#define KV_MALLOC        -4
#define KV_INDEXERR      -5
#define KV_NONAME        -6
#define KV_NODATA        -7
#define KV_MIXCNX        -8
#define KV_NOTCNX        -9
#define KV_NOTXFORM     -10
#define KV_REFERCE      -11
#define KV_NOTTOPO      -12
#define KV_EMPTYOBJ     -13
#define KV_NOTTESS      -14
#define KV_NOTGEOM      -15
#define KV_RANGERR      -16
#define KV_NOLOAD       -17
#define KV_NOTMODEL     -18
#define KV_WRITERR      -19
#define KV_NOTBODY      -20
#define KV_GEOMERR      -21
#define KV_TOPOERR      -22
#define KV_CONSTERR     -23
#define KV_DEGEN        -24
#define KV_NOTORTHO     -25
#define KV_BADSCALE     -26
#define KV_OCSEGFLT     -27
#define KV_TOPOCNX      -28
#define KV_ATTRERR      -29
#define KV_EXISTS       -30
#define KV_TESSSTATE    -31

/* ---- Context and objects ---------------------------------------------------- */

int  KV_open(kvo *context);
int  KV_close(kvo context);
/* Output level 0 (silent) to 3 of the layer's own messages on standard output; returns
 * the previous level, or a failure status.  The geometry library's messages (transfer
 * statistics of the exchange writers, warnings) are never printed, at any level. */
int  KV_setOutLevel(kvo context, int level);
void KV_revision(int *major, int *minor, const char **text);
int  KV_getContext(kvo object, kvo *context);
/* Lets the caller's hold on an object go; the object ends unless others hold it.  An
 * object the caller never held (an entity of a body, a body of a loaded model) is left
 * to its holders and the call succeeds.  On a context: lets go of every geometry and
 * topology object that is not a body or a model; those nothing else uses end. */
int  KV_deleteObject(kvo object);
/* xform: 12 reals, a 3 x 4 matrix row by row (rotation and uniform scale, then the
 * translation column).  Other matrices: KV_NOTORTHO; a zero scale: KV_BADSCALE. */
int  KV_makeTransform(kvo context, const double *xform, kvo *transform);
/* Copies geometry, topology and models, with their attributes (a body's entities keep
 * theirs); transform is a KV_TRANSFORM object or NULL. */
int  KV_copyObject(kvo object, kvo transform, kvo *copy);

/* ---- Memory ------------------------------------------------------------------ */

void *KV_alloc(size_t nbytes);
void *KV_reall(void *ptr, size_t nbytes);
void  KV_free(void *ptr);
char *KV_strdup(const char *text);

/* ---- Attributes (on any object; indices from 1) -------------------------------- */

int KV_attributeAdd(kvo obj, const char *name, int atype, int len, const int *ints,
                    const double *reals, const char *str);
int KV_attributeRet(kvo obj, const char *name, int *atype, int *len, const int **ints,
                    const double **reals, const char **str);
/* An index outside 1..KV_attributeNum gives KV_NOTFOUND, as a missing name does. */
int KV_attributeGet(kvo obj, int index, const char **name, int *atype, int *len,
                    const int **ints, const double **reals, const char **str);
int KV_attributeNum(kvo obj, int *num);
/* A NULL name deletes every attribute of the object. */
int KV_attributeDel(kvo obj, const char *name);
/* Adds (or replaces) every attribute of src on dst. */
int KV_attributeDup(kvo src, kvo dst);

/* ---- Queries ------------------------------------------------------------------- */

/* topObj: the body (or model) an entity was first found in, else NULL; prev and next
 * are always NULL. */
int KV_getInfo(kvo obj, int *oclass, int *mtype, kvo *topObj, kvo *prev, kvo *next);
/* limits: as many reals as the class has, and no more are written: a node 3 (x, y, z),
 * an edge 2 (t0, t1), a face 4 (u0, u1, v0, v1); other classes none (limits untouched).
 * children: model: bodies; solid and sheet bodies: shells (senses +1 outer, -1 inner);
 * face body: its face; wire body: its loop; shell: faces; face: loops (outer first,
 * senses +1 outer, -1 inner); loop: edges with senses, followed, for a loop on a
 * surface (geom not NULL), by one parameter-space curve per edge; edge: nodes. */
int KV_getTopology(kvo topo, kvo *geom, int *oclass, int *mtype, double *limits,
                   int *nchild, kvo **children, int **senses);
/* node: limits x, y, z.  edge: geom a curve (none for KV_DEGENERATE), limits t0, t1,
 * children the nodes (start and end; one for closed and degenerate edges).  loop:
 * mtype KV_OPEN or KV_CLOSED, children the edges in order, followed by one
 * parameter-space curve per edge when geom is a surface; consecutive edges must meet.
 * face: geom the surface, mtype the orientation (kept as given), children the loops
 * (outer first, senses +1 and -1).  The face bounds the finite region inside its outer
 * loop: loops given clockwise in (u, v) (about du x dv), the inner ones counterclockwise,
 * are turned round in the face, edges in the opposite order with opposite senses, and
 * KV_getTopology of the loop then reports them so.  shell: faces.  body: mtype the body
 * type, children one loop, one face or the shells.  model: bodies. */
int KV_makeTopology(kvo context, kvo geom, int oclass, int mtype, const double *limits,
                    int nchild, const kvo *children, const int *senses, kvo *topo);
/* ref NULL: every entity of the class in the body, in body order.  Otherwise the
 * entities of the class that contain ref or that ref contains (ref itself for its own
 * class). */
int KV_getBodyTopos(kvo body, kvo ref, int oclass, int *ntopo, kvo **topos);
/* 1-based index of the entity among the body's entities of its class (an entity of the
 * body the body was made from names the body's own entity made from it, where it came
 * through whole); KV_NOTFOUND when the body does not hold it.  KV_getBodyTopos takes
 * such a ref too. */
int KV_indexBodyTopo(kvo body, kvo topo);
/* 0 when both name the same entity (the same object or coinciding geometry within
 * tolerance), 1 otherwise. */
int KV_isSame(kvo obj1, kvo obj2);
int KV_getGeometry(kvo geom, int *oclass, int *mtype, kvo *refGeom, int **ivec,
                   double **rvec);
int KV_makeGeometry(kvo context, int oclass, int mtype, kvo refGeom, const int *ivec,
                    const double *rvec, kvo *geom);
/* Curves, edges: 2 reals, periodic 1 or 0.  Surfaces, faces: 4 reals, periodic bits
 * 1 (u) and 2 (v). */
int KV_getRange(kvo obj, double *range, int *periodic);
int KV_getTolerance(kvo topo, double *tol);
/* xmin, ymin, zmin, xmax, ymax, zmax.  Tight for topology, but for a shape with a face
 * whose p-curves spread over more than a million periods of its surface: the box of its
 * geometry's bounds, which holds it with some room (the tight one would take minutes). */
int KV_getBoundingBox(kvo obj, double *bbox);
/* 14 reals: volume, area (length for edges, loops and wire bodies), centre of gravity
 * (3), inertia matrix about the centre of gravity (9, row by row). */
int KV_getMassProperties(kvo topo, double *props);
/* Face (limits unused), surface (limits u0, u1, v0, v1) or planar loop. */
int KV_getArea(kvo obj, const double *limits, double *area);
int KV_arcLength(kvo obj, double t0, double t1, double *length);
/* Faces and surfaces: k1, its direction (3), k2, its direction (3), k1 >= k2 with
 * respect to the face's normal.  Edges and curves: curvature, its direction (3).
 * KV_DEGEN where the curvature is not defined. */
int KV_curvature(kvo obj, const double *params, double *result);
int KV_evaluate(kvo obj, const double *params, double *result);
/* Closest point of the edge, face, curve, surface or parameter-space curve: its
 * parameters and its coordinates. */
int KV_invEvaluate(kvo obj, const double *pos, double *params, double *result);
/* 0 when (u, v) lies in the face or on its boundary, KV_OUTSIDE otherwise. */
int KV_inFace(kvo face, const double *uv);
/* sense selects the side of an edge that the face uses twice (a seam); 0 is accepted
 * for other edges. */
int KV_getEdgeUV(kvo face, kvo edge, int sense, double t, double *uv);
/* A 3-D curve or edge on the surface (or face) gives its parameter-space curve, over the
 * whole range of the curve and in the curve's own parameter; across the seam of a
 * periodic surface it runs on continuously (u or v passes the period).  A parameter-space
 * curve gives the 3-D curve. */
int KV_otherCurve(kvo surface, kvo curve, double tol, kvo *other);
/* KV_RANGERR when the range converted (an edge's or a face's limits, a curve's or a
 * surface's own bounds) is not finite (beyond 1e100 or NaN) or not increasing. A face
 * whose limits span more than a period of its periodic surface (it winds more than once
 * round it) gives the spline of one period from the start of its limits in that
 * direction: the face's points repeat beyond it. */
int KV_convertToBSpline(kvo obj, kvo *bspline);

/* ---- Construction -------------------------------------------------------------- */

/* obj: a surface (limits u0, u1, v0, v1) or a planar closed loop (limits unused). */
int KV_makeFace(kvo obj, int mtype, const double *limits, kvo *face);
int KV_makeSolidBody(kvo context, int stype, const double *data, kvo *body);
/* sizes[1] 0: an open curve through sizes[0] points; 1: a closed curve; 2 or more: a
 * surface through a sizes[0] x sizes[1] grid (first index fastest).  tol 0 interpolates,
 * tol > 0 approximates within tol.  mdeg 0: free ends; 1: end slopes from the first and
 * last three points.  Curves run from 0 to 1, surfaces over [0, 1] x [0, 1]. */
int KV_approximate(kvo context, int mdeg, double tol, const int *sizes,
                   const double *data, kvo *bspline);

/* ---- Model files ----------------------------------------------------------------- */

/* Seconds a STEP, IGES or BREP file may take to read, and the memory (MiB) its reader
 * may take beyond what the caller has.  The environment variables KV_READTIME and
 * KV_READMEMORY, positive numbers (fractions allowed), override them for the calls made
 * while they are set. */
#define KV_READTIME 300
#define KV_READMEMORY 4096

/* By extension: ".kvm" the layer's own format (topology, geometry and attributes),
 * ".step"/".stp", ".iges"/".igs", ".brep".  flags are reserved (pass 0).
 * KV_saveModel takes a model or a body and never overwrites a file (KV_EXISTS).
 *
 * KV_loadModel returns a status for every file, malformed ones included, and neither
 * crashes nor hangs its caller: KV_NOTFOUND (no such file), KV_NOLOAD (an unknown type, a
 * malformed file, a record or code the layer refuses, a ".kvm" B-rep with a real that is
 * not finite in its geometry, a STEP or IGES file of which the
 * reader transferred only part: a root it could not transfer, or one transferred with
 * failures; a reader stopped at its time limit), KV_OCSEGFLT (OpenCASCADE faulted on the
 * file), KV_MALLOC (out of memory, or a reader stopped at its memory limit); *model is NULL
 * after every failure.  A ".kvm" file is read in the calling process: every size it gives is checked
 * against what is left of the file before memory is taken for it, and a fault inside
 * OpenCASCADE while the call reads it is turned into KV_OCSEGFLT by OpenCASCADE's signal
 * handlers (set for the time of the read; a fault in another thread meanwhile goes to the
 * handler the process had).  STEP, IGES and BREP files are read in a child process (fork,
 * no exec), which also makes the bodies once, and hands the shapes back in OpenCASCADE's
 * binary form: a child that faults gives KV_OCSEGFLT; one still running at the time limit
 * (KV_READTIME, for the whole call) is killed (KV_NOLOAD); one whose resident memory grows
 * by more than KV_READMEMORY beyond what the caller had (Linux, where the system reports
 * it) is killed (KV_MALLOC); one that uses no processor time for a while (a child forked
 * while another thread was inside an allocator or OpenCASCADE can wait on a lock it
 * inherited; Linux) is killed and the read tried once more within the same time limit.
 * Every child is reaped before the call returns. */
int KV_loadModel(kvo context, int flags, const char *name, kvo *model);
int KV_saveModel(kvo model, const char *name);

#ifdef __cplusplus
}
#endif

/* Tessellation and the modelling operations. */
#include "kvOperations.h"

#endif
