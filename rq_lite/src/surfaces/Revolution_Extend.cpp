// Revolution: growing the limits. The angle may only grow (up to one full turn); the
// profile grows through its own extension, and where the grown profile reaches the axis it
// is cut back there, since a profile crossing the axis makes the surface meet itself.
#include "rq/surfaces/Revolution.h"

#include "rq/base/CharString.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/Circle.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Line.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/EntityCopier.h"
#include "rq/object/EntityList.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace
{

// The profile relimited to `limits` by its own class's relimit; `supported` false (and 0)
// for a class that has none.
Error Relimit_Profile(Curve* profile, Interval const& limits, bool& supported)
{
  supported = true;
  if (BSplineCurve* const bspline = BSplineCurve::Downcast(profile))
    return bspline->Relimit(limits);
  if (Line* const line = Line::Downcast(profile))
    return line->Relimit(limits);
  if (Circle* const circle = Circle::Downcast(profile))
    return circle->Relimit(limits);
  supported = false;
  return Error::No_errors;
}

// The range of the profile between the axis crossings nearest to `middle` on either side
// (the crossings sorted along the profile), starting from the profile's `limits` and never
// narrower than `kept`.
Interval Range_BetweenCrossings(Array<IsectProjPoint> const& crossings, double middle, Interval const& limits,
                                Interval const& kept)
{
  double a = limits.Min();
  double b = limits.Max();
  for (int i = 0; i < crossings.Size(); ++i)
    if (crossings[i].end1.s[0] < middle)
      a = crossings[i].end1.s[0];
  for (int i = crossings.Size() - 1; i >= 0; --i)
    if (crossings[i].end1.s[0] > middle)
      b = crossings[i].end1.s[0];
  if (kept.Min() < a)
    a = kept.Min();
  if (kept.Max() > b)
    b = kept.Max();
  return Interval(a, b);
}

} // namespace

Error Revolution::Extend(IntervalVector2D const& limits, bool option, bool* clipped)
{
  IntervalVector2D current = IntervalVector2D::Invalid();
  Error const had = Inquire_Limits(current);
  if (had != Error::No_errors)
    return had;
  Interval const& oldV = current[iV];
  Interval newV = limits[iV];
  double const fullTurn = primaryIntervalV_.Width();
  if ((newV.Min() > oldV.Min() || newV.Max() < oldV.Max()) && newV.Width() < fullTurn)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "Revolution::Extend:  Cannot relimit inside primary interval of %s!!\n\tV-Primary = %s\n\tV-New = %s\n",
      Inquire_Description(), oldV.ToCharString().ConstData(), newV.ToCharString().ConstData()));
    return Error::Parameter_outofrange;
  }
  if (newV.Width() > fullTurn)
  {
    if (!clipped)
    {
      ErrorLogger::LogError(CharString::Sprintf("Revolution::Extend:  Limits too large!!\n\tV-Limits = %s, max width = %f\n",
                                                newV.ToCharString().ConstData(), fullTurn));
      return Error::Unextendable_surface;
    }
    *clipped = true;
    newV = primaryIntervalV_;
  }
  Interval const& oldU = current[iU];
  if (!(limits[iU] == oldU))
  {
    Error const grown = Extend_Profile(limits[iU], oldU, option, clipped);
    if (grown != Error::No_errors)
      return grown;
  }
  if (newV == oldV)
    return Error::No_errors;
  return RelimitV(newV);
}

Error Revolution::Extend_Profile(Interval const& limits, Interval const& oldLimits, bool option, bool* clipped)
{
  // A profile that other entities share is copied first, so that they keep their curve.
  EntityList<Entity> self(this);
  Error const isolated = ::EntityCopier::Entities_Isolate_SupportEntities(self, nullptr);
  if (isolated != Error::No_errors)
    return isolated;
  Curve* const profile = profile_.Get();
  bool profileClipped = false;
  Error const extended = profile->Extend(limits, option, clipped ? &profileClipped : nullptr);
  if (extended != Error::No_errors)
    return extended;
  if (clipped && profileClipped)
    *clipped = true;

  BindingEntityReference<Curve> spine(Create_Spine());
  Array<IsectProjPoint> crossings;
  if (!Inquire_ProfileCrossesSpine(profile, spine.Get(), &crossings))
    return Error::No_errors;
  if (crossings.Size() == 0)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "Revolution::Extend:  Profile (%s) crosses axis but no intersections could be found!\n",
      profile->Inquire_Description()));
    return Error::Unextendable_surface;
  }
  Interval grownLimits = Interval::Invalid();
  Error const had = profile->Inquire_Limits(grownLimits);
  if (had != Error::No_errors)
    return had;
  double const middle = (oldLimits.Min() + oldLimits.Max()) / 2.0;
  Interval const cut = Range_BetweenCrossings(crossings, middle, grownLimits, oldLimits);
  bool supported = false;
  Error const relimited = Relimit_Profile(profile, cut, supported);
  if (!supported)
  {
    ErrorLogger::LogError(CharString::Sprintf(
      "Revolution::Extend:  Profile (%s) crosses axis but cannot be relimited due to unsupported class!\n",
      profile->Inquire_Description()));
    return Error::Unextendable_surface;
  }
  return relimited;
}

} // namespace RQ
