/*
 * Kelvane body tessellation and shape operations: tessellation of bodies (made whole or
 * built edge by edge and face by face), point location in triangles, intersection and
 * imprinting, face replacement, Booleans, skinning and sewing.
 *
 * Tessellation conventions of this layer:
 *  - params: [maximum edge length, maximum sag, maximum angle in degrees].  A limit of 0
 *    is no limit.  A negative length discretises only the edges (faces stay empty) with
 *    the edges' points exactly those of the same call with the length positive.  A value
 *    that is not finite, a negative sag or a negative angle gives KV_RANGERR, and
 *    KV_lastFailure names the limit ("the maximum sag -1 is negative"; for a face's
 *    ".tParam", "face 3 (with its own ".tParam" limits): ...").  A curved face with no
 *    limit at all is refined, with its edges, to an angle of 30 degrees, so that every
 *    face is covered; a face whose triangulation still has no triangle gives KV_DEGEN.
 *  - An edge is discretised from its own curve only: arc-length steps no longer than the
 *    length, then bisection of every step whose sag (distance of the curve at the mid
 *    parameter from the chord) or tangent turn exceeds the limits.  Its limits are the
 *    smallest of those of the faces it bounds.  Closed edges get at least 3 steps.
 *    An edge carrying the attribute ".tPos" gets its end points and exactly the listed
 *    interior parameters (reals, increasing, inside the range; the integer 0 means no
 *    interior point); listed values outside the range give KV_RANGERR.
 *  - A face is triangulated in its parameter space, mapped linearly after the sizes its
 *    curvature asks for, so that triangles stretch along its flat directions (by up to
 *    16 times by the map).  A triangle with a side not on an edge longer than the length
 *    (and than the edge steps at its ends) splits the longest such side (a side on an
 *    edge keeps the edge's steps); else one whose sag (distance of the surface, along its
 *    normal, from the centroid or from the middle of a side not on an edge) exceeds the
 *    limit adds its point of largest sag; else one over which the surface's normal turns
 *    more than the angle (normals at its corners, side middles and centroid compared, so
 *    that triangles across a seam or at a pole are held to it too; a triangle on an edge
 *    to at least the turn of the edge's step) splits the side that turns most, or adds
 *    its centroid.  A face whose refinement still asks for points after 40 passes gives
 *    KV_RANGERR.
 *  - Steps and triangles smaller than the larger of 0.05 times the length and twice the
 *    sag (1e-3 of the edge or face size when both are 0) are not refined further for
 *    sag or angle.
 *  - Memory bounds: an edge or a face gets at most 2,000,000 points and a body's
 *    tessellation 8,000,000 in all.  Meshing a face takes some 0.25 kB a point at its
 *    peak and a tessellation keeps some 0.13 kB a point: a face at its cap takes about
 *    0.5 GB while it is meshed (and some 20 s), a body at its cap about 1 GB.  Limits
 *    that would take more give KV_RANGERR and no tessellation.  Before any point is made: an edge
 *    whose length needs more steps, a face whose loop points and fewest interior points
 *    need more (its area for the length limit; where it is curved both ways, its
 *    curvature for the sag and the angle limits), and a body whose edges and faces do.
 *    While meshing: a face whose refinement reaches the cap (or what the body's other
 *    faces left of its cap) with triangles left to refine.  KV_lastFailure names the
 *    edge or the face, the limit and the cap that refused it.
 *  - A face whose loop points enclose no area in its parameter space (fewer than three,
 *    as two edges of one step each give, or all on one line) cannot be triangulated: it
 *    gives KV_DEGEN and no tessellation (KV_lastFailure names it).
 *  - A face carrying ".tParam" (3 reals) uses them in place of the body's parameters.
 *  - A face lists its loop points first, loop by loop (outer loop first), each loop in
 *    its traversal order starting at the start of its first edge; then its interior
 *    points.  Point kinds and indexes: kind 0 a node (index its body node number),
 *    kind k > 0 the k-th point of the discretisation of edge "index" (k >= 2), kind -1
 *    a face-interior point (index the face number).  A point on a seam or at a
 *    collapsed edge can appear more than once in a face, with different (u, v).
 *  - Triangles are 1-based face points, counter-clockwise about the face's outward
 *    normal: for a solid, normals point out of the solid.  Neighbour of side s (side 0
 *    joins corners 2 and 3, side 1 corners 3 and 1, side 2 corners 1 and 2): the 1-based
 *    triangle across it, or minus the body edge number for a side on an edge.
 *  - Degenerate edges have one point, the node.
 *  - Global points of a closed tessellation: the nodes (in body order), then the edge
 *    interior points edge by edge, then the face interior points face by face.
 *  - States: 0 open (being built or reopened), 1 closed.  KV_statusTessBody closes an
 *    open tessellation whose edges and faces are all set and returns 0; when some are
 *    missing it stays open and returns KV_OUTSIDE.  Global queries need state 1
 *    (KV_TESSSTATE otherwise); setting an edge or a face needs state 0; an edge cannot
 *    be set again once a face on it is set.
 *  - Arrays handed out by the tessellation queries belong to the tessellation.
 */
#ifndef KELVANE_KVOPERATIONS_H
#define KELVANE_KVOPERATIONS_H

#include "kelvane.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Tessellation ------------------------------------------------------------------ */

int KV_makeTessBody(kvo body, const double *params, kvo *tess);
/* Why the last KV_makeTessBody in the object's context failed, as a text that names the
 * edge or the face (1-based in its body) and the limit or the cap at fault, for instance
 * "face 3: refinement for the maximum sag 0.001 reached the 2000000 points a face may
 * have"; empty after a success or a failure it does not explain (a handle, an
 * OpenCASCADE failure).  The text belongs to the context and stays until its next
 * KV_makeTessBody. */
int KV_lastFailure(kvo object, const char **text);
/* An empty open tessellation of a body (degenerate edges are already set). */
int KV_initTessBody(kvo body, kvo *tess);
/* eIndex, fIndex: 1-based body entity numbers.  xyz 3 reals per point, t one per
 * point (increasing, end points included).  uv 2 reals per point; tris 1-based.
 * KV_setTessFace recognises the face's loop points among the given points (by position,
 * then by (u, v)) and stores them first, in loop order; every loop point of the face
 * must be among them (KV_TOPOERR otherwise).  A degenerate edge takes only its one point
 * (npts 1); other edges need at least 2 (KV_RANGERR). */
int KV_setTessEdge(kvo tess, int eIndex, int npts, const double *xyz, const double *t);
int KV_setTessFace(kvo tess, int fIndex, int npts, const double *xyz, const double *uv,
                   int ntri, const int *tris);
int KV_openTessBody(kvo tess);
int KV_statusTessBody(kvo tess, kvo *body, int *state, int *nglobal);

int KV_getTessEdge(kvo tess, int eIndex, int *npts, const double **xyz, const double **t);
int KV_getTessFace(kvo tess, int fIndex, int *npts, const double **xyz, const double **uv,
                   const int **ptype, const int **pindex, int *ntri, const int **tris,
                   const int **tric);
/* The last 1-based point of each loop of the face. */
int KV_getTessLoops(kvo tess, int fIndex, int *nloop, const int **lIndex);
int KV_localToGlobal(kvo tess, int fIndex, int local, int *global);
int KV_getGlobal(kvo tess, int global, int *ptype, int *pindex, double *xyz);

/* Barycentric weights of p in the 2-D triangle (t1, t2, t3): 0 when p lies in it or on
 * its border, KV_OUTSIDE otherwise, KV_DEGEN for a triangle without area and KV_RANGERR
 * for coordinates that are not numbers (weights 0).  The weights are filled in every
 * case. */
int KV_inTriExact(const double *t1, const double *t2, const double *t3, const double *p,
                  double *w);

/* ---- Intersection, imprint, face replacement ------------------------------------- */

/* Intersection curves of body with tool: nedge edges; pairs (KV_alloc'd, freed by the
 * caller with KV_free) holds for each edge the face of body it lies on, then the edge;
 * model holds the edges, one wire body per connected chain.  No crossing: nedge 0, pairs
 * NULL and an empty model (no bodies, deleted as any other) with KV_SUCCESS. */
int KV_intersection(kvo body, kvo tool, int *nedge, kvo **pairs, kvo *model);
/* Splits the faces of body by the edges of the (face, edge) pairs: a new body.  An edge
 * that lies in a face without splitting it is not kept (the face stays as it was).  A
 * face of body that is split is named in the new body by the first face made from it
 * (KV_indexBodyTopo, KV_getBodyTopos). */
int KV_imprintBody(kvo body, int nedge, const kvo *pairs, kvo *result);
/* pairs: (face of body, replacement face or NULL to remove it).  A solid that loses a
 * face becomes a sheet; a sheet left without faces gives KV_CONSTERR. */
int KV_replaceFaces(kvo body, int npairs, const kvo *pairs, kvo *result);

/* ---- Booleans ---------------------------------------------------------------------- */

#define KV_SUBTRACTION  1
#define KV_INTERSECTION 2

/* src: a body or a model; tool: a solid body.  KV_SUBTRACTION takes the tool out of
 * solid bodies; KV_INTERSECTION keeps the part of each body (solid or sheet) inside the
 * tool.  The model holds the result bodies in source order (a source body can give
 * several or none).  Entities that come through keep their records and attributes;
 * split or trimmed ones inherit the attributes of the entity they come from. */
int KV_solidBoolean(kvo src, kvo tool, int oper, kvo *model);

/* ---- Skinning and sewing ----------------------------------------------------------- */

/* A B-spline surface through the curves in order: u runs over the curves' common range
 * (that of the first curve), v over [0, 1] with curve i at the i-th of its interpolation
 * parameters (chord-length spacing); degree is the largest v degree (at least 1, at
 * most ncurve - 1). */
int KV_skinning(kvo context, int ncurve, const kvo *curves, int degree, kvo *surface);
/* Sews faces along their common edges.  tol 0 picks a tolerance from the faces' size
 * (up to 1e-3 of it, tried finer first).  flag 0: a closed shell becomes a solid body,
 * an open one a sheet body; any other flag keeps every shell a sheet body.  The model's
 * first body is the one with the most faces. */
int KV_sewFaces(int nface, const kvo *faces, double tol, int flag, kvo *model);

#ifdef __cplusplus
}
#endif

#endif
