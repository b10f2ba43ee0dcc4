// IsectProjPoint: emptying, equivalence, deduplication, sorting and the text forms of the
// intersection and projection record.
#include "rq/curves/IsectProjPoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "rq/curves/Geometry.h"
#include "rq/object/Group.h"

namespace RQ
{

namespace
{

// Holds the rules for records that pair a point on one entity with a point on another and give the
// distance between them. Equivalent is the base of deduplication: it compares targets, then
// positions, then parameters. Append_If_Unique applies it while an array is being filled, whereas
// Array_RemoveDuplicates sorts a finished array and compares neighbours only. Both keep the record
// with the smaller distance.
int CompareByEnd1Parameter(IsectProjPoint const& a, IsectProjPoint const& b)
{
  if (a.end1.s[0] < b.end1.s[0])
    return -1;
  if (a.end1.s[0] > b.end1.s[0])
    return 1;
  return 0;
}

int CompareByEnd2Parameter(IsectProjPoint const& a, IsectProjPoint const& b)
{
  if (a.end2.s[0] < b.end2.s[0])
    return -1;
  if (a.end2.s[0] > b.end2.s[0])
    return 1;
  return 0;
}

// Same entity, sub-entity and group path (same pointers in the same order).
bool SameTarget(IsectProjPointEnd const& a, IsectProjPointEnd const& b)
{
  if (a.entity != b.entity || a.subEntity != b.subEntity)
    return false;
  if (a.groups.Size() != b.groups.Size())
    return false;
  for (int i = 0; i < a.groups.Size(); ++i)
    if (a.groups[i] != b.groups[i])
      return false;
  return true;
}

// The parameters of two ends on one entity within a tenth of its parameter range: both
// parameters on a surface (when `surfaces`), the first on a curve; anything else passes.
bool CloseParameters(IsectProjPointEnd const& a, IsectProjPointEnd const& b, bool surfaces)
{
  Geometry const* const geometry = Geometry::Downcast(a.entity);
  // An end that is a bare coordinate, or whose entity has no parameters, offers nothing to
  // compare, so position alone decides.
  if (!geometry)
    return true;
  int const dimension = geometry->Inquire_ParameterDimension();
  if (dimension != 1 && !(surfaces && dimension == 2))
    return true;
  IntervalVector2D box(Interval::Invalid(), Interval::Invalid());
  geometry->Inquire_ParameterBox(box);
  // On a curve with range 0 to 5 the allowance is 0.5: parameters 1.0 and 1.4 pass, 1.0 and 1.6 do
  // not. This keeps apart two passes of a curve through one place, and also the two ends of a
  // closed curve, which lie a full width apart.
  for (int k = 0; k < dimension; ++k)
    if (std::fabs(a.s[k] - b.s[k]) > 0.1 * box[k].Width())
      return false;
  return true;
}

} // namespace

void IsectProjPointEnd::Invalidate()
{
  P = Vector3D(UNSET, UNSET, UNSET);
  InvalidateS();
  entity = nullptr;
  subEntity = nullptr;
  if (groups.Size() != 0)
    groups.Clear();
}

CharString IsectProjPointEnd::ToCharString(CharString::Format format, int digits) const
{
  // An end with a valid point but no entity still prints, as a coordinate; the query point that
  // Line::Compute_CoordMinimumDistance stores in end2 is such an end.
  if (!entity && !ValidP())
    return CharString("\tunassigned\n");
  CharString text;
  for (int i = groups.Size() - 1; i >= 0; --i)
  {
    Group const* const group = groups[i];
    text.Append(CharString::Sprintf("\t%s #%d (%p)\n", group->Inquire_Description(), i,
                                    static_cast<void const*>(group)));
  }
  if (entity)
    text.Append(CharString::Sprintf("\tEntity = %s (%p)\n", entity->Inquire_Description(),
                                    static_cast<void const*>(entity)));
  else
    text.Append("\tCoordinate\n");
  if (subEntity)
    text.Append(CharString::Sprintf("\tSub-Entity = %s (%p)\n", subEntity->Inquire_Description(),
                                    static_cast<void const*>(subEntity)));
  // A set second parameter means a surface point and prints both values; with only the first set
  // it is a curve parameter, and with neither the line is left out.
  if (s[1] != UNSET)
    text.Append(CharString::Sprintf("\tuv = (%s, %s)\n",
                                    CharString::FromReal64(s[0], format, digits).ConstData(),
                                    CharString::FromReal64(s[1], format, digits).ConstData()));
  else if (s[0] != UNSET)
    text.Append(CharString::Sprintf("\ts = %s\n",
                                    CharString::FromReal64(s[0], format, digits).ConstData()));
  text.Append("\tP = ");
  text.Append(P.ToCharString(format, digits));
  text.Append("\n");
  return text;
}

void IsectProjPoint::Invalidate()
{
  end1.Invalidate();
  end2.Invalidate();
  // No real distance is negative, so -1 marks a record without a result.
  distance = -1.0;
}

bool IsectProjPoint::Equivalent(IsectProjPoint const& other, double tolerance) const
{
  if (!SameTarget(end1, other.end1) || !SameTarget(end2, other.end2))
    return false;
  // Squares are compared with squares, which spares the roots.
  double const tol2 = tolerance * tolerance;
  if (end1.P.SquaredDistance(other.end1.P) > tol2 || end2.P.SquaredDistance(other.end2.P) > tol2)
    return false;
  // Surface parameters are compared at end1 only; at end2 a surface passes and a curve is still
  // checked.
  if (!CloseParameters(end1, other.end1, true))
    return false;
  return CloseParameters(end2, other.end2, false);
}

void IsectProjPoint::SwapEnds()
{
  std::swap(end1, end2);
}

Error IsectProjPoint::Append_If_Unique(double tolerance, Array<IsectProjPoint>* array) const
{
  for (int i = array->Size() - 1; i >= 0; --i)
  {
    IsectProjPoint const& present = (*static_cast<Array<IsectProjPoint> const*>(array))[i];
    if (Equivalent(present, tolerance))
    {
      // The better record takes over the slot of the one present, so the array keeps its length
      // and order of slots. On equal distances the present one stays.
      if (present.distance > distance)
        (*array)[i] = *this;
      return Error::No_errors;
    }
  }
  array->Append(*this);
  return Error::No_errors;
}

CharString IsectProjPoint::ToCharString(CharString::Format format, int digits) const
{
  CharString text("IsectProjPoint:\n");
  text.Append("    End1:\n");
  text.Append(end1.ToCharString(format, digits));
  text.Append("    End2:\n");
  text.Append(end2.ToCharString(format, digits));
  text.Append(CharString::Sprintf("    Distance = %s\n",
                                  CharString::FromReal64(distance, format, digits).ConstData()));
  return text;
}

void IsectProjPoint::Array_Sort(Array<IsectProjPoint>& array, bool byEnd2)
{
  if (array.Size() < 2)
    return;
  auto const compare = byEnd2 ? &CompareByEnd2Parameter : &CompareByEnd1Parameter;
  // Records with equal parameters may end up in any order, as std::sort is not stable.
  std::sort(array.begin(), array.end(),
            [compare](IsectProjPoint const& a, IsectProjPoint const& b) { return compare(a, b) < 0; });
}

void IsectProjPoint::Array_RemoveDuplicates(Array<IsectProjPoint>& array, bool byEnd2, double tolerance)
{
  // Sorting brings records with close parameters next to each other, which the neighbour
  // comparison below relies on. The caller gets the array back in this order.
  Array_Sort(array, byEnd2);
  // Walking down means a removal shifts only entries already dealt with. With three equivalent
  // records at distances 0.3, 0.1, 0.2, the first step drops 0.2, the second drops 0.3, and 0.1 is
  // left.
  for (int i = array.Size() - 1; i >= 1; --i)
  {
    Array<IsectProjPoint> const& view = array;
    IsectProjPoint const& later = view[i];
    IsectProjPoint const& earlier = view[i - 1];
    if (!later.Equivalent(earlier, tolerance))
      continue;
    // The survivor stands at i - 1 and meets the record before it next.
    if (earlier.distance > later.distance)
      array.Remove(i - 1);
    else
      array.Remove(i);
  }
}

} // namespace RQ
