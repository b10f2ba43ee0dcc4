// MassPropertiesSum: adds up mass-property records (the pieces an integration cuts into,
// the faces of a sheet, the sheets of a shell, the shells of a region, the regions of a
// model) without losing the centroid when the running mass passes through zero, as it does
// in the fan of a non-convex loop, when an apex lies outside a closed sheet, or when faces
// of opposite signs cancel. MassProperties::Add puts the centroid of a union of mass 0 at
// the origin; here the mass, the first moment and the inertia are summed about one fixed
// point (the anchor) and the centroid is taken once, at the end.
//
// The anchor is the one given to the constructor, or else the centroid of the first record
// added. Add_AboutAnchor takes moments that the caller has already summed about the anchor
// (an integrator that accumulates the integrals of x dm and x x^T dm itself).
//
// A value; no errors; one thread per sum.
#ifndef RQ_BASE_MASSPROPERTIESSUM_H
#define RQ_BASE_MASSPROPERTIESSUM_H

#include "rq/base/MassProperties.h"
#include "rq/base/Vector3D.h"

namespace RQ
{

class MassPropertiesSum
{
public:
  explicit MassPropertiesSum(int what) : what_(what) {}
  MassPropertiesSum(int what, Vector3D const& anchor) : what_(what), anchored_(true), anchor_(anchor) {}

  // Adds the fields of `part` that the request selects.
  void Add(MassProperties part)
  {
    if (what_ & MassProperties::Volume)
      sum_.volume += part.volume;
    if (what_ & MassProperties::Area)
      sum_.area += part.area;
    if (what_ & MassProperties::Length)
      sum_.length += part.length;
    if (!(what_ & MassProperties::Mass))
      return;
    if (!anchored_)
    {
      anchor_ = part.centroid;
      anchored_ = true;
    }
    // The part's inertia about the anchor, and its first moment about it.
    part.Translate(part.centroid, anchor_, true);
    Vector3D moment(0.0);
    for (int k = 0; k < 3; k++)
      moment[k] = part.mass * (part.centroid[k] - anchor_[k]);
    double const inertia[6] = {part.Ixx, part.Iyy, part.Izz, part.Ixy, part.Iyz, part.Izx};
    Add_AboutAnchor(part.mass, moment, inertia);
  }
  // Adds a mass, its first moment about the anchor and its inertia about the anchor (Ixx,
  // Iyy, Izz, Ixy, Iyz, Izx, the products stored positive as in MassProperties). Needs an
  // anchor (the constructor's, or one set by an earlier Add).
  void Add_AboutAnchor(double mass, Vector3D const& firstMoment, double const* inertia)
  {
    anchored_ = true;
    sum_.mass += mass;
    moment_ += firstMoment;
    sum_.Ixx += inertia[0];
    sum_.Iyy += inertia[1];
    sum_.Izz += inertia[2];
    sum_.Ixy += inertia[3];
    sum_.Iyz += inertia[4];
    sum_.Izx += inertia[5];
  }
  void Add_Volume(double volume) { sum_.volume += volume; }
  void Add_Area(double area) { sum_.area += area; }
  void Add_Length(double length) { sum_.length += length; }

  // The sum as a record about its centroid; with no mass the inertia stays about the
  // anchor, which is then the centroid given.
  MassProperties Result() const
  {
    MassProperties result = sum_;
    result.centroid = anchor_;
    if (sum_.mass != 0.0)
    {
      for (int k = 0; k < 3; k++)
        result.centroid[k] = anchor_[k] + moment_[k] / sum_.mass;
      result.Translate(anchor_, result.centroid, false);
    }
    return result;
  }

private:
  int what_;
  bool anchored_ = false;
  Vector3D anchor_{0.0, 0.0, 0.0};
  Vector3D moment_{0.0, 0.0, 0.0};
  MassProperties sum_;
};

} // namespace RQ

#endif
