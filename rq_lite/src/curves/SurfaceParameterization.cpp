// Surface::Check_Parameterization: whether the normal can be formed along the edges of a
// parameter box and the partials stay linearly independent there.
//
// The four edges of the box are walked, each sampled at five points (fractions 0, 0.25,
// 0.5, 0.75, 1); between neighbouring samples whose partials turn by more than 1 degree
// in total the segment is bisected, so that a problem between two regular samples is
// still found. A point is a problem when Evaluate_Normal reports one (any nonzero code,
// Singular_surface included) or when its partials meet within 1 degree of parallel. Each
// problem is logged; with a list it is recorded (location S, the code and its text) and
// the walk goes on until the list holds 10 records; without one the first problem ends
// the check. Box edges on a detected pole are moved in by 1 percent of the limits and not
// walked. The bisection also stops after 60 levels, where a surface that jumps between
// neighbouring parameter values would otherwise never satisfy either test.
//
// Every sample is evaluated once, and the lengths of its partials are taken once. Most
// angles only need to be known to be clearly above or below a bound, which their cosine
// tells; the angle itself is computed, as Vector3D::IncludedAngle does, where a test is
// close or a problem is logged.
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/curves/Surface.h"

namespace RQ
{

namespace
{

int const MaxRecords = 10;
int const MaxBisectionDepth = 60;

// Cosines beyond which the included angle is, however acos and asin round, above 1.0003
// degrees, below 0.9990 degrees and below 0.0006 degrees.
double const CosineBelowOneDegree = 0.9998476;
double const CosineAbove0999Degree = 0.999848;
double const CosineAbove00006Degree = 0.99999999996;

struct Sample
{
  Vector2D uv;
  Vector3D S, Su, Sv, N;
  double lu = 0.0, lv = 0.0; // |Su| and |Sv|
};

// The cosine of the angle between a and b, of lengths la and lb, as IncludedAngle takes
// it; 1 when either is not longer than zero, where the angle is 0.
double Cosine(Vector3D const& a, Vector3D const& b, double la, double lb)
{
  if (la <= Tolerance::DivideByZero_ || lb <= Tolerance::DivideByZero_)
    return 1.0;
  return a.DotProduct(b) / (la * lb);
}

// Whether the partials of p meet at more than 1 degree from parallel, i.e. at an included
// angle in (1, 179) degrees; angle receives that angle when it had to be computed.
bool Partials_Independent(Sample const& p, double* angle)
{
  if (std::fabs(Cosine(p.Su, p.Sv, p.lu, p.lv)) < CosineBelowOneDegree)
    return true;
  *angle = p.Su.IncludedAngle(p.Sv, p.lu, p.lv);
  return *angle > 1.0 && *angle < 179.0;
}

// Whether the partials turn by at most 1 degree in total from a to b. Both angles are at
// least 0: either one above 1 decides, and so do one below 0.999 with the other below
// 0.0006 (their sum rounds below 1).
bool Turning_WithinOneDegree(Sample const& a, Sample const& b)
{
  double const cu = Cosine(a.Su, b.Su, a.lu, b.lu), cv = Cosine(a.Sv, b.Sv, a.lv, b.lv);
  if (cu < CosineBelowOneDegree || cv < CosineBelowOneDegree)
    return false;
  if ((cu > CosineAbove0999Degree && cv > CosineAbove00006Degree) ||
      (cv > CosineAbove0999Degree && cu > CosineAbove00006Degree))
    return true;
  return a.Su.IncludedAngle(b.Su, a.lu, b.lu) + a.Sv.IncludedAngle(b.Sv, a.lv, b.lv) <= 1.0;
}

Error Surface_Check_LocalParameterization(Surface const* surface, Sample& p,
                                          Array<EntityError>* errors)
{
  Error code = surface->Evaluate_Normal(p.uv, p.S, p.Su, p.Sv, p.N);
  p.lu = p.Su.Magnitude();
  p.lv = p.Sv.Magnitude();
  if (code != Error::No_errors)
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "Surface::Check_Parameterization:  %s - %s - %s!!\n", surface->Inquire_Description(),
        code.ToCharString().ConstData(), p.uv.ToCharString().ConstData()));
  }
  else
  {
    double angle = 0.0;
    if (Partials_Independent(p, &angle))
      return Error::No_errors;
    ErrorLogger::LogError(CharString::Sprintf(
        "Surface::Check_Parameterization:  %s has %s!!\n     :  uv = %s\n"
        "     :  dSdU = %s (mag = %g)\n     :  dSdV = %s (mag = %g)\n"
        "     :  included angle = %g degs\n     :  N = %s\n",
        surface->Inquire_Description(), "partial derivatives that are not linearly independent",
        p.uv.ToCharString().ConstData(), p.Su.ToCharString().ConstData(), p.lu,
        p.Sv.ToCharString().ConstData(), p.lv, angle, p.N.ToCharString().ConstData()));
    code = Error::Nonregular_surface;
  }
  if (!errors)
    return code;
  EntityError record(code, const_cast<Surface*>(surface), code.ToCharString());
  record.coord = p.S;
  errors->Append(record);
  return errors->Size() < MaxRecords ? Error(Error::No_errors) : code;
}

Error Surface_Check_LocalParameterization_Recursively(Surface const* surface, Sample const& a,
                                                      Sample const& b, Array<EntityError>* errors,
                                                      int depth)
{
  if (a.S.Distance(b.S) <= Tolerance::DivideByZero_)
    return Error::No_errors;
  if (Turning_WithinOneDegree(a, b))
    return Error::No_errors;
  if (depth >= MaxBisectionDepth)
    return Error::No_errors;
  Sample mid;
  mid.uv = Vector2D::Combine(a.uv, 0.5, b.uv, 0.5);
  Error code = Surface_Check_LocalParameterization(surface, mid, errors);
  if (code != Error::No_errors)
    return code;
  code = Surface_Check_LocalParameterization_Recursively(surface, a, mid, errors, depth + 1);
  if (code != Error::No_errors)
    return code;
  return Surface_Check_LocalParameterization_Recursively(surface, mid, b, errors, depth + 1);
}

Error Surface_Check_Parameterization_AlongSegment(Surface const* surface, Vector2D const& a,
                                                  Vector2D const& b, Array<EntityError>* errors)
{
  Sample previous;
  previous.uv = a;
  Error code = Surface_Check_LocalParameterization(surface, previous, errors);
  if (code != Error::No_errors)
    return code;
  for (int i = 1; i <= 4; ++i)
  {
    Sample next;
    next.uv = Vector2D::Combine(a, 1.0 - i * 0.25, b, i * 0.25);
    code = Surface_Check_LocalParameterization(surface, next, errors);
    if (code != Error::No_errors)
      return code;
    code = Surface_Check_LocalParameterization_Recursively(surface, previous, next, errors, 0);
    if (code != Error::No_errors)
      return code;
    previous = next;
  }
  return Error::No_errors;
}

} // namespace

Error Surface::Check_Parameterization(IntervalVector2D const* box, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  IntervalVector2D L = IntervalVector2D::Invalid();
  Inquire_Limits(L);
  IntervalVector2D R = box ? *box : L;
  bool pole0 = false, pole1 = false;
  unsigned char dir = 0;
  if (Inquire_Poles(&pole0, &pole1, &dir))
  {
    Interval const& l = L[dir];
    if (pole0 && R[dir].Min() == l.Min())
      R[dir].Min() = 0.99 * l.Min() + 0.01 * l.Max();
    if (pole1 && R[dir].Max() == l.Max())
      R[dir].Max() = (1.0 - 0.99) * l.Min() + 0.99 * l.Max();
  }
  double const u0 = R.U().Min(), u1 = R.U().Max(), v0 = R.V().Min(), v1 = R.V().Max();
  bool const wideU = R.U().Width() > 0.0, wideV = R.V().Width() > 0.0;
  struct Edge
  {
    bool walk;
    Vector2D a, b;
  };
  Edge const edges[] = {
      {wideU && !(pole0 && dir == 1), Vector2D(u0, v0), Vector2D(u1, v0)},
      {wideU && wideV && !(pole1 && dir == 1), Vector2D(u0, v1), Vector2D(u1, v1)},
      {wideV && !(pole0 && dir == 0), Vector2D(u0, v0), Vector2D(u0, v1)},
      {wideV && wideU && !(pole1 && dir == 0), Vector2D(u1, v0), Vector2D(u1, v1)},
  };
  for (Edge const& edge : edges)
  {
    if (!edge.walk)
      continue;
    Error const code = Surface_Check_Parameterization_AlongSegment(this, edge.a, edge.b, errors);
    if (code != Error::No_errors)
      return code;
  }
  if (errors && errors->Size() > 0)
    return (*errors)[0].error;
  return Error::No_errors;
}

} // namespace RQ
