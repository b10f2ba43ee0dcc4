/*
 * triangulate and trifree: constrained quality triangulation of a planar straight-line
 * graph (points, segments, holes), with the record triangulateio that carries the input
 * and the output. The triangulation is CGAL's constrained Delaunay triangulation; the
 * quality pass is this library's own.
 *
 * Contract:
 *  - Switches (one string, letters in any order): "p" (required) the input is a planar
 *    straight-line graph: every segment becomes a triangle side, triangles reachable from
 *    outside the graph without crossing a segment are removed, and so is every region
 *    around a hole point that segments enclose; "YY" (required) no point is ever added on
 *    a segment; "Q" quiet (this library prints nothing in any case); "q" quality, with an
 *    optional minimum angle in degrees (default 20, from 0 up to 60 exclusive): points are
 *    added inside the domain at the circumcentres of triangles with a smaller angle, worst
 *    first, except where a new point would see a segment of its triangles at 180 degrees
 *    minus twice the angle or more (close to that segment): such a triangle is left as it
 *    is, so a triangle may keep a smaller angle only next to a segment. Any other letter,
 *    a missing "p" or "YY", or a malformed angle is refused.
 *  - Numbering is 1-based (segments in, triangles out). Output points keep the input
 *    points' numbers, order, coordinates and attributes; added points follow, with
 *    attributes interpolated linearly in the triangle they were added in. Input points at
 *    the same place are one vertex: triangles name the first of them. Triangles are
 *    counterclockwise.
 *  - Input fields read: pointlist, numberofpoints, pointattributelist,
 *    numberofpointattributes, segmentlist, numberofsegments, holelist, numberofholes.
 *    Output fields written: pointlist, pointattributelist, numberofpoints,
 *    numberofpointattributes, trianglelist, numberoftriangles, numberofcorners (3),
 *    segmentlist and numberofsegments (the input segments), and holelist and
 *    numberofholes, which take the input's array itself (free it once, with the output).
 *    Output arrays are allocated with malloc; release each with trifree. vorout must be
 *    NULL.
 *  - triangulate returns 0 on success; on refused switches or input (a segment naming no
 *    point or joining a point to itself, crossing segments, a point on a segment it does
 *    not end, a non-finite coordinate) it returns a negative status, leaves the output
 *    record untouched and keeps a message for trierror. Points added by the quality pass
 *    are capped at 20 times the input's point count plus 10000.
 *  - Thread safety: calls on distinct records may run at once; trierror reports the last
 *    failure of the calling thread.
 */
#ifndef TRIANGLE_TRIANGLE_H
#define TRIANGLE_TRIANGLE_H

#ifdef __cplusplus
extern "C" {
#endif

struct triangulateio {
  double *pointlist;          /* 2 per point */
  double *pointattributelist; /* numberofpointattributes per point */
  int numberofpoints;
  int numberofpointattributes;

  int *trianglelist;          /* numberofcorners per triangle */
  int numberoftriangles;
  int numberofcorners;

  int *segmentlist;           /* 2 per segment */
  int numberofsegments;

  double *holelist;           /* 2 per hole */
  int numberofholes;
};

#define TRIANGLE_BADSWITCH -1
#define TRIANGLE_BADINPUT  -2
#define TRIANGLE_NOMEMORY  -3

int triangulate(const char *switches, struct triangulateio *in, struct triangulateio *out,
                struct triangulateio *vorout);
void trifree(void *memptr);
/* The message of the calling thread's last failed triangulate ("" when none failed). */
const char *trierror(void);

#ifdef __cplusplus
}
#endif

#endif
