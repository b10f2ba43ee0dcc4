// The ellipse factories that start from conic data: the ellipse of an elliptical conic
// (through its geometric form) and the ellipse of an implicit equation in a plane z =
// const. They rest on the conic forms, so they live beside the conic rather than with the
// ellipse's own operations.
#include "rq/curves/Conic.h"
#include "rq/curves/Ellipse.h"

#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

Error Ellipse::Create_From_Conic(Conic const* conic, Ellipse** result)
{
  *result = nullptr;
  Frame frame;
  double a = 0.0, b = 0.0;
  Conic::ConicType type = Conic::ConicType_linear;
  Error error = conic->Compute_GeometricForm(frame, &a, &b, &type);
  if (error != Error::No_errors)
    return error;
  if (type != Conic::ConicType_elliptical)
    return Error::Invalid_entity;
  Ellipse* ellipse = nullptr;
  error = Create(frame, a, b, &ellipse);
  if (error != Error::No_errors)
    return error;
  // The part of the ellipse between the conic's ends; a range Relimit refuses leaves the
  // full ellipse (with Relimit's message).
  Interval covered = Interval::Invalid();
  error = ellipse->Compute_CoordLimits(conic->Inquire_Start(), conic->Inquire_End(), covered);
  if (error != Error::No_errors)
  {
    ellipse->Delete();
    return error;
  }
  ellipse->Relimit(covered);
  *result = ellipse;
  return Error::No_errors;
}

Error Ellipse::Create_From_ImplicitForm(double A, double B, double C, double D, double E, double F,
                                        double z, Ellipse** result)
{
  *result = nullptr;
  if (Conic::ImplicitForm_Compute_ConicType(A, B, C) != Conic::ConicType_elliptical)
    return Error::Invalid_specification;
  if (B != 0.0)
  {
    ErrorLogger::LogError(
        CharString::Sprintf("Ellipse::Create_From_ImplicitForm:  Cannot handle ellipse with B != 0.0!\n"));
    return Error::Invalid_specification;
  }
  Vector3D const centre(-D / (2.0 * A), -E / (2.0 * C), z);
  double const Fc = F - D * D / (4.0 * A) - E * E / (4.0 * C);
  double const a = std::sqrt(-Fc / A), b = std::sqrt(-Fc / C);
  // Also refuses the imaginary ellipses (F' > 0), whose half axes are not numbers.
  if (!(a >= Tolerance::LargeSamePoint_ && b >= Tolerance::LargeSamePoint_))
    return Error::Invalid_specification;
  Frame const frame(centre, Vector3D(0.0, 0.0, 1.0), Vector3D(1.0, 0.0, 0.0), nullptr);
  return Create(frame, a, b, result);
}

} // namespace RQ
