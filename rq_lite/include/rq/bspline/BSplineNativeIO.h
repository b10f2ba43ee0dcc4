// BSplineNativeIO: the file form of the BSpline block that B-spline curve and surface
// records carry behind their own entity header. Each record class writes its header, then
// calls Write_Native; its registered reader creates the entity (which fixes the number of
// parametric directions) and calls Read_Native.
//
// Block, in order: the rational flag (Boolean); the degree of each direction (Int32 each,
// direction 0 first); for a surface only, the control-point count of each direction (Int32
// each); the stored values per control point (UInt8); the total number of control points
// (Int32); every control point in storage order (a Vector2, Vector3 or Vector4 for 2, 3 or
// 4 stored values, else that many Real64); the Bezier flag (Boolean); the equivalent knot
// tolerance (Real64); per direction the knot count (Int32) and each knot (Real64); the
// extent box as three intervals x, y, z. The box written is the cached one; a B-spline
// without a cached box writes [1, 0] three times (writing computes no box).
//
// Reading checks the block before it changes the B-spline: the total must equal the
// product of the counts (for a curve the total is its count), the stored values per
// control point at least 1 (at least 2 when rational: a weight and a coordinate), counts,
// knot counts and degrees not negative, a degree not above the control points and knots of
// its direction (or 25, whichever is larger), every value announced must be in the
// file, and every control point value and knot must be finite ("BSplineNativeIO::
// Read_Native:  Control point is not finite!", "... Knot is not finite!"). Values are gathered as they are read, so memory follows what the file holds, not
// what its counts claim. Any fault of the block, or a stream failure, returns
// Parsing_error (2091) with the B-spline untouched. Then the B-spline is resized in one
// step (a refused resize returns Insufficient_memory, 2), filled, its pieces and derived
// values discarded, and the box of the file cached when its x interval is not empty;
// otherwise the box is left to be computed on demand. The tolerance in the file is read
// and ignored: the B-spline derives its own.
//
// Threads: as for the B-spline's modifying operations; the B-spline read must not be used
// by another thread meanwhile.
#ifndef RQ_BSPLINE_BSPLINENATIVEIO_H
#define RQ_BSPLINE_BSPLINENATIVEIO_H

#include "rq/base/Error.h"

namespace RQ
{

class BSpline;
class NativeFileReader;
class NativeFileWriter;

class BSplineNativeIO
{
public:
  // Writes the block; the first failure of the writer (2092) is returned.
  static Error Write_Native(BSpline const* bspline, NativeFileWriter* writer);
  // Reads the block into a B-spline whose number of directions is already set.
  static Error Read_Native(NativeFileReader const* reader, BSpline* bspline);
};

} // namespace RQ

#endif
