// IsectProjPoint: the result record of every intersection, projection and distance query
// of the geometry layer (the nearest point of a curve or surface to a coordinate, the
// closest approach of two geometries, crossings, local distance extremes and tangencies,
// hits of projection trees). A record pairs two ends, one on each of the two things
// compared, with the distance between them; by convention end1 lies on the geometry on
// which the query was called and end2 on the other geometry or the given coordinate.
//
// Empty state: coordinates and parameters hold exactly minus the largest double (the
// "unset" sentinel, compared for equality), entities are null, the group paths empty and
// the distance -1. A record is valid when end1's entity is set; a query that finds
// nothing leaves its record empty.
//
// Ownership: records are values. The entities (and groups) named are not owned; the group
// paths are shared, copy-on-write arrays. Nothing here locks: a record must not be
// changed by two threads at once. No operation fails; Append_If_Unique always returns 0.
#ifndef RQ_CURVES_ISECTPROJPOINT_H
#define RQ_CURVES_ISECTPROJPOINT_H

#include <cfloat>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class Entity;
class Group;

// One end of a record: where it is, at which parameters of which entity, reached through
// which instancing groups (innermost first: each instance appends itself as the result
// passes up).
class IsectProjPointEnd
{
public:
  // The "unset" value of coordinates and parameters.
  static constexpr double UNSET = -DBL_MAX;

  IsectProjPointEnd() : P(UNSET, UNSET, UNSET), s{UNSET, UNSET} {}

  bool Valid() const { return entity != nullptr; }
  bool ValidP() const { return P[0] != UNSET; }
  // 2 when s[1] is set, else 1 when s[0] is set, else 0.
  int ValidSDimension() const { return s[1] != UNSET ? 2 : (s[0] != UNSET ? 1 : 0); }
  void Invalidate();
  void InvalidateS() { s[0] = s[1] = UNSET; }

  // "\tunassigned\n" for an end without entity or coordinate; otherwise one line per group
  // (outermost first), the entity or "\tCoordinate\n", the sub-entity when set, the
  // parameters when set and the coordinate. Numbers by CharString::FromReal64 with the
  // format and digits given.
  CharString ToCharString(CharString::Format format = CharString::Format_Default,
                          int digits = 0) const;

  Vector3D P;
  double s[2];
  Entity const* entity = nullptr;
  Entity const* subEntity = nullptr;
  Array<Group*> groups;
};

class IsectProjPoint
{
public:
  IsectProjPoint() = default;

  bool Valid() const { return end1.entity != nullptr; }
  bool ValidDistance() const { return distance >= 0.0; }
  void Invalidate();
  void InvalidateDistance() { distance = -1.0; }
  // distance = |end1.P - end2.P|.
  void Compute_Distance() { distance = end1.P.Distance(end2.P); }

  // The same point of the same things: identical entities, sub-entities and group paths on
  // both ends, coordinates within the tolerance on both ends, and parameters on a curve
  // (either end) or a surface (end1 only) within a tenth of that geometry's parameter
  // range, which keeps apart the two sides of a seam.
  bool Equivalent(IsectProjPoint const& other, double tolerance) const;
  // Exchanges the two ends entirely; the distance stays.
  void SwapEnds();
  // Appends this record unless an equivalent one is in the array (searched from the last);
  // an equivalent one with a larger distance is overwritten by this record. Returns 0.
  Error Append_If_Unique(double tolerance, Array<IsectProjPoint>* array) const;

  // "IsectProjPoint:\n", "    End1:\n" and end1's text, "    End2:\n" and end2's text,
  // "    Distance = %s\n".
  CharString ToCharString(CharString::Format format = CharString::Format_Default,
                          int digits = 0) const;

  // Ascending by end1.s[0] (by end2.s[0] when byEnd2), unstable.
  static void Array_Sort(Array<IsectProjPoint>& array, bool byEnd2);
  // Sorts, then shrinks every run of equivalent neighbours to the record of smallest
  // distance (the earliest of equal ones).
  static void Array_RemoveDuplicates(Array<IsectProjPoint>& array, bool byEnd2, double tolerance);

  IsectProjPointEnd end1;
  IsectProjPointEnd end2;
  double distance = -1.0;
};

} // namespace RQ

#endif
