// Conic: the factories, the slope-control point and weight constructions, the implicit and
// geometric forms, evaluation through the cached exact form, relimiting and extension by
// fitting again, the transform, and the entity slots.
#include "rq/curves/Conic.h"

#include <algorithm>
#include <cmath>

#include "rq/base/CharString.h"
#include "rq/base/Polynomial.h"
#include "rq/base/Tolerance.h"
#include "rq/base/TransformMatrix.h"
#include "rq/base/Triangle.h"
#include "rq/curves/BSplineCurveServices.h"
#include "rq/curves/Ellipse.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/object/ChangeEvent.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/object/NativeFileReader.h"
#include "rq/object/NativeFileWriter.h"

namespace RQ
{

// Keeps a conic arc as two end points, a slope-control point P1 where the end tangents meet, a
// weight and a parameter interval, and computes the rest from these. Point, derivative, length,
// box and distance queries go through a cached curve form, while Create_BSpline builds the
// rational quadratic afresh. The factories, Relimit and Extend share one fitting scheme:
// SlopeControl_From_SlopeVectors places P1 from the end tangents, then a point or root on the arc
// gives the weight. Relimit and Extend evaluate everything they need before they overwrite the
// fields, then broadcast a ChangeEvent.
RQ_DEFINE_CLASSID(Conic, Curve)

namespace
{

Vector3D Diff(Vector3D a, Vector3D const& b)
{
  a -= b;
  return a;
}
Vector3D Scaled(Vector3D a, double s)
{
  a *= s;
  return a;
}
Vector3D Midpoint(Vector3D const& a, Vector3D const& b)
{
  return Vector3D::AffineCombine(a, b, 0.5);
}

double Square(double x)
{
  return x * x;
}

double Eps2()
{
  return Tolerance::DivideByZero_ * Tolerance::DivideByZero_;
}

// The conic type of a weight band.
Conic::ConicType Weight_Type(double weight)
{
  // Below 1 the rational quadratic is an ellipse arc, above 1 a hyperbola arc and at 1 a parabola;
  // a quarter circle has weight 0.7071 and lands in the first band. ConicType_linear is not
  // returned, so an arc with collinear control points still carries the type of its weight.
  if (weight < 1.0 - Tolerance::Convergence)
    return Conic::ConicType_elliptical;
  if (weight > 1.0 + Tolerance::Convergence)
    return Conic::ConicType_hyperbolic;
  return Conic::ConicType_parabolic;
}

// Deletes a temporary entity at the end of the scope that made it.
template<class T>
struct Temporary
{
  T* entity = nullptr;
  Temporary() = default;
  // A copied holder would delete the same entity twice.
  Temporary(Temporary const&) = delete;
  Temporary& operator=(Temporary const&) = delete;
  ~Temporary()
  {
    if (entity)
      entity->Delete();
  }
};

// Moves a frame to a new X axis, keeping its origin and Z; false when it cannot be made
// orthonormal.
bool Assign_XAxis(Frame& frame, Vector3D const& origin, Vector3D const& xAxis, Vector3D const& zAxis)
{
  // Y is not assigned here, so it has to come out of the orthonormalization. The frame is
  // overwritten even when the result is false.
  frame.Origin() = origin;
  frame.XAxis() = xAxis;
  frame.ZAxis() = zAxis;
  return frame.OrthonormalizeRightHanded();
}

// The three control points in a frame's coordinates.
void Points_ToFrame(Frame const& frame, Vector3D const* P, Vector3D* Q)
{
  TransformMatrix const toFrame = TransformMatrix::ToFrame(frame);
  for (int i = 0; i < 3; ++i)
  {
    Q[i] = P[i];
    toFrame.Transform_Point3D(Q[i]);
  }
}

// The principal axis of the arc with control points Q (in the chord frame, x and y only)
// and weight w: for a circle-like ellipse the tangent at the start, otherwise the
// direction in which the quadratic part A x^2 + B x y + C y^2 of its implicit form is
// largest.
Vector3D Principal_Axis(Vector3D const* Q, double w, Conic::ConicType type)
{
  // hA, hB and hC are the A, B and C of ConvertToGeneralForm without its common divisor, which has
  // no influence on a direction.
  double const k = 4.0 * w * w;
  double const x0 = Q[0].X(), y0 = Q[0].Y(), x1 = Q[1].X(), y1 = Q[1].Y(), x2 = Q[2].X(), y2 = Q[2].Y();
  double const hA = Square(y2 - y0) - k * (y1 - y0) * (y2 - y1);
  double const hC = Square(x2 - x0) - k * (x1 - x0) * (x2 - x1);
  if (type == Conic::ConicType_elliptical &&
      std::max(std::fabs(hA), std::fabs(hC)) * Tolerance::Convergence >= std::fabs(hA - hC))
    return Diff(Q[1], Q[0]);
  double const hB = k * ((y1 - y0) * (x2 - x1) + (x1 - x0) * (y2 - y1)) - 2.0 * (x2 - x0) * (y2 - y0);
  // The axis angle u satisfies cos 2u = (hA - hC) / r and sin 2u = hB / r, so sigma is sin² u and
  // the sign of hB picks the quadrant. With hA = 4, hB = 4, hC = 1: r = 5, sigma = 0.2 and the
  // axis is (0.894, 0.447). The clamp keeps rounding from putting a negative number under the
  // roots.
  double const r = std::sqrt(Square(hA - hC) + hB * hB);
  double const sigma = std::min(1.0, std::max(0.0, (1.0 - (hA - hC) / r) / 2.0));
  return Vector3D(std::sqrt(1.0 - sigma), hB < 0.0 ? -std::sqrt(sigma) : std::sqrt(sigma), 0.0);
}

// The centre of a central conic, or the vertex of a parabola, of an implicit form without
// mixed term; false for a parabola without the linear term its vertex needs, and for a
// central form whose signs do not match the type.
bool Conic_Centre(Conic::ConicType type, double A, double C, double D, double E, double F, double* cx,
                  double* cy)
{
  double const eps2 = Eps2();
  *cx = *cy = 0.0;
  if (type == Conic::ConicType_parabolic)
  {
    // Without quadratic terms the form is a line, and the point where it crosses x = 0 is taken.
    if (std::fabs(A) < eps2 && std::fabs(C) < eps2)
    {
      if (!(std::fabs(D) > eps2 && std::fabs(E) > eps2))
        return false;
      *cy = -F / E;
    }
    else if (std::fabs(C) > std::fabs(A))
    {
      // With C dominant the form is C y² + D x + E y + F, and without D it has no vertex. For C =
      // 1, D = -4, E = -2, F = 5 the lines below give (1, 1), the vertex of (y - 1)² = 4 (x - 1).
      if (!(std::fabs(D) > eps2))
        return false;
      *cx = E * E / (4.0 * C * D) - F / D;
      *cy = -E / (2.0 * C);
    }
    else
    {
      if (!(std::fabs(E) > eps2))
        return false;
      *cx = -D / (2.0 * A);
      *cy = D * D / (4.0 * A * E) - F / E;
    }
    return true;
  }
  // Completing both squares leaves Fc as the form's value at the centre. For A = 1, C = 4, D = -2,
  // E = 0, F = -3 it is -4 and the centre is (1, 0), an ellipse.
  double Fc = F - D * D / (4.0 * A) - E * E / (4.0 * C);
  Conic::ConicType expected = Conic::ConicType_elliptical;
  if (A * C < 0.0)
  {
    Fc = -Fc;
    expected = Conic::ConicType_hyperbolic;
  }
  // ConvertToGeneralForm yields forms that are positive at P1. An ellipse's centre lies across the
  // curve from P1, so its value there may not be positive; a hyperbola's centre lies on P1's side,
  // which is why Fc changed sign above.
  if (Fc > 0.0 || type != expected)
    return false;
  *cx = -D / (2.0 * A);
  *cy = -E / (2.0 * C);
  return true;
}

} // namespace

// ---- Creation ----------------------------------------------------------------------------

Error Conic::Create(Vector3D const& start, Vector3D const& slopeControl, Vector3D const& end,
                    double weight, Conic** result)
{
  *result = nullptr;
  // Written as a negated range test so that a NaN weight is refused too.
  if (!(weight >= Tolerance::MinRationalWeight && weight <= Tolerance::Infinity))
    return Error::Invalid_weight;
  Conic* const conic = new Conic; // entities leave through Delete, which destroys them
  conic->start_ = start;
  conic->slopeControl_ = slopeControl;
  conic->end_ = end;
  conic->weight_ = weight;
  conic->limits_ = Interval(0.0, 1.0);
  *result = conic;
  return Error::No_errors;
}

Error Conic::Create_From_Curve(Curve const* curve, Conic** result)
{
  *result = nullptr;
  Interval limits;
  Error error = curve->Inquire_Limits(limits);
  if (error != Error::No_errors)
    return error;
  // Two end points, two end tangents and one inner point are enough to fix a conic arc. The fit
  // reproduces a curve that is a conic arc and merely approximates another one.
  Vector3D P0(0.0), T0(0.0), P2(0.0), T2(0.0), S(0.0);
  error = curve->Evaluate_Derivative(limits.Min(), P0, T0);
  if (error == Error::No_errors)
    error = curve->Evaluate_Derivative(limits.Max(), P2, T2);
  if (error == Error::No_errors)
    error = curve->Evaluate(limits.Midpoint(), S);
  if (error != Error::No_errors)
    return error;
  Vector3D P1(0.0);
  // The end tangent is reversed to point back along the curve. The angle test in
  // SlopeControl_From_SlopeVectors is symmetric about 90 degrees, so it gives the same answer for
  // either sign, and Relimit passes its tangent unreversed.
  SlopeControl_From_SlopeVectors(P0, T0, P2, Scaled(T2, -1.0), P1);
  // The new conic runs over 0 to 1, not over the limits of the source curve; a caller that needs
  // those must assign them afterwards, as Assign_From_BSplineCurveExtension does.
  return Create(P0, P1, P2, Weight_From_Shoulder(P0, P2, P1, S), result);
}

Error Conic::Create_From_ImplicitForm(double A, double B, double C, double D, double E, double F,
                                      Vector3D const& start, Vector3D const& end, Conic** result)
{
  *result = nullptr;
  // The tangents are perpendicular to the gradient of the implicit function.
  auto tangent = [&](Vector3D const& p) {
    return Vector3D(-(2.0 * C * p.Y() + B * p.X() + E), 2.0 * A * p.X() + B * p.Y() + D, 0.0);
  };
  Vector3D P1(0.0);
  // The form lives in the XY plane, so start and end are expected on the curve in that plane's
  // coordinates.
  bool const met = SlopeControl_From_SlopeVectors(start, tangent(start), end, tangent(end), P1);
  double weight = 1.0;
  // The parabola and line forms made by Compute_ImplicitForm_From_GeometricForm have A = 0 and
  // keep weight 1 here.
  if (met && std::fabs(A) >= Tolerance::DivideByZero_ && std::fabs(C) >= Tolerance::DivideByZero_)
  {
    // The implicit function along M + s d, from the chord's midpoint towards P1: the
    // shoulder of an arc of weight w lies at s = w / (1 + w).
    Vector3D const M = Midpoint(start, end);
    double const mx = M.X(), my = M.Y();
    double const dx = P1.X() - mx, dy = P1.Y() - my;
    // Coefficients in ascending powers of s. For the unit circle from (1, 0) to (0, 1), P1 is (1,
    // 1), M is (0.5, 0.5) and c is {-0.5, 1, 0.5}, with the root s = 0.4142.
    double const c[3] = {A * mx * mx + B * mx * my + C * my * my + D * mx + E * my + F,
                         2.0 * A * mx * dx + B * (my * dx + mx * dy) + 2.0 * C * my * dy + D * dx + E * dy,
                         A * dx * dx + B * dx * dy + C * dy * dy};
    double roots[2] = {0.0, 0.0};
    int count = 0;
    Polynomial::FindRoots(c, 2, Interval(0.0, 1.0), roots, &count);
    // J is (s + 1) / 2, which turns the next line into w = s / (1 - s). The circle's root 0.4142
    // gives J = 0.7071 and w = 0.7071, the cosine of 45 degrees. Unless there is exactly one root,
    // 0.75 is used, which stands for weight 1.
    double const J = count == 1 ? (roots[0] + 1.0) / 2.0 : 0.75;
    weight = J < 1.0 - Tolerance::DivideByZero_ ? (J - 0.5) / (1.0 - J) : Tolerance::Infinity;
  }
  return Create(start, P1, end, weight, result);
}

Error Conic::Create_From_GeometricForm(Frame const& frame, double a, double b, ConicType type,
                                       Vector3D const& start, Vector3D const& end, Conic** result)
{
  *result = nullptr;
  // The conic is first built in the frame's own coordinates, in which start and end are given, and
  // only then carried into model space by the frame's matrix.
  double A = 0.0, B = 0.0, C = 0.0, D = 0.0, E = 0.0, F = 0.0;
  Compute_ImplicitForm_From_GeometricForm(a, b, type, &A, &B, &C, &D, &E, &F);
  Conic* conic = nullptr;
  Error const error = Create_From_ImplicitForm(A, B, C, D, E, F, start, end, &conic);
  if (error != Error::No_errors)
    return error;
  // In place through the transformer, which also tells the conic's attributes (none yet).
  conic->Apply_Transform(TransformMatrix::FromFrame(frame));
  *result = conic;
  return Error::No_errors;
}

// ---- Form conversions --------------------------------------------------------------------

Conic::ConicType Conic::ImplicitForm_Compute_ConicType(double A, double B, double C)
{
  // The sign of 4AC - B² does not change when the axes are rotated, so a mixed term needs no
  // removal first: x² + y² gives 4, x y gives -1 and y² gives 0.
  double const d = 4.0 * A * C - B * B;
  if (d > Tolerance::DivideByZero_)
    return ConicType_elliptical;
  if (d < -Tolerance::DivideByZero_)
    return ConicType_hyperbolic;
  return ConicType_parabolic;
}

void Conic::Compute_ImplicitForm_From_GeometricForm(double a, double b, ConicType type, double* A,
                                                    double* B, double* C, double* D, double* E,
                                                    double* F)
{
  *A = *B = *C = *D = *E = *F = 0.0;
  // These are the canonical forms about the centre or vertex, and Compute_GeometricForm inverts
  // them, so the signs and axis choices of the two must stay in step.
  switch (type)
  {
  case ConicType_elliptical:
    *A = b * b;
    *C = a * a;
    *F = -a * a * b * b;
    break;
  // The form is y² = -4 a x: a positive a opens towards negative x, a negative one towards
  // positive x. The sign of a therefore carries the direction and must not be dropped.
  case ConicType_parabolic:
    *C = 1.0;
    *D = 4.0 * a;
    break;
  // This is x² / a² - y² / b² = 1 multiplied by -a² b², so the branches open along x.
  case ConicType_hyperbolic:
    *A = -b * b;
    *C = a * a;
    *F = a * a * b * b;
    break;
  // The line y = 0. Its tangents at both ends are parallel, so Create_From_ImplicitForm puts P1 at
  // the middle of the chord.
  case ConicType_linear:
    *E = 1.0;
    break;
  }
}

void Conic::ConvertToGeneralForm(Vector3D const& Q0, Vector3D const& Q1, Vector3D const& Q2, double w,
                                 double* A, double* B, double* C, double* D, double* E, double* F)
{
  // On the arc the barycentric coordinates of the control triangle satisfy l1² = 4 w² l0 l2. Each
  // coordinate is a line through two control points divided by delta, so the form is the squared
  // chord line minus k times the product of the two tangent lines, over delta². For (1, 0), (1,
  // 1), (0, 1) and w² = 0.5 this gives x² + y² - 1.
  double const x0 = Q0.X(), y0 = Q0.Y(), x1 = Q1.X(), y1 = Q1.Y(), x2 = Q2.X(), y2 = Q2.Y();
  double const k = 4.0 * w * w;
  // Twice the signed area of the control triangle. Dividing by its square makes the form equal 1
  // at P1; the floor in h avoids a division by zero when the points are collinear.
  double const delta = x0 * y1 + x1 * y2 + x2 * y0 - y1 * x2 - y0 * x1 - y2 * x0;
  double const h = std::max(delta * delta, Eps2());
  double const l = x2 * y0 - y2 * x0, m = x1 * y2 - y1 * x2, o = x0 * y1 - y0 * x1;
  *A = (Square(y2 - y0) - k * (y1 - y0) * (y2 - y1)) / h;
  *B = (k * ((y1 - y0) * (x2 - x1) + (y2 - y1) * (x1 - x0)) - 2.0 * (x2 - x0) * (y2 - y0)) / h;
  *C = (Square(x2 - x0) - k * (x1 - x0) * (x2 - x1)) / h;
  *D = (2.0 * (y2 - y0) * l + k * ((y1 - y0) * m + (y2 - y1) * o)) / h;
  *E = (-2.0 * (x2 - x0) * l - k * (m * (x1 - x0) + o * (x2 - x1))) / h;
  *F = (l * l - k * m * o) / h;
}

bool Conic::SlopeControl_From_SlopeVectors(Vector3D const& start, Vector3D const& startTangent,
                                           Vector3D const& end, Vector3D const& endTangent,
                                           Vector3D& slopeControl)
{
  // The tolerance is in radians while IncludedAngle is compared in degrees, hence the factor 180 /
  // pi.
  double const minAngle = 57.29577951308232 * Tolerance::SameAngle_Radians;
  Vector3D meet(0.0);
  if (Vector3D::Intersect(start, startTangent, end, endTangent, meet))
  {
    double const angle = startTangent.IncludedAngle(endTangent);
    if (angle > minAngle && angle < 180.0 - minAngle)
    {
      slopeControl = meet;
      return true;
    }
  }
  // Near-parallel tangents meet too far away or nowhere, so P1 falls on the chord. The output is
  // set even when false is returned, and Create_From_Curve and Relimit use it without looking at
  // the result.
  slopeControl = Midpoint(start, end);
  return false;
}

double Conic::Weight_From_Shoulder(Vector3D const& start, Vector3D const& end,
                                   Vector3D const& slopeControl, Vector3D const& shoulder)
{
  // For any point of the arc between its ends, l1 / (2 sqrt(l0 l2)) equals the weight, so the
  // shoulder need not be the exact middle. With all three coordinates 1/3 the result is (1/3) /
  // (2/3) = 0.5. When the coordinates cannot be computed, weight 1 is returned.
  double l0 = 0.0, l1 = 0.0, l2 = 0.0;
  if (!Triangle::Compute_Point_BarycentricCoords(start, slopeControl, end, shoulder, l0, l1, l2))
    return 1.0;
  // A shoulder outside the angle at P1 (l0 l2 < 0) lies on no arc: taken as on a side.
  double const q = 2.0 * std::sqrt(std::max(0.0, l0 * l2));
  double const most = 1.0 / Tolerance::MinRationalWeight;
  // With l0 or l2 at zero the point lies on a leg of the triangle, which an arc only approaches as
  // its weight grows without bound, so the upper cap is returned.
  if (q < Tolerance::DivideByZero_)
    return most;
  // The lower clamp is the same bound that Create demands, so a shoulder on the chord does not
  // make the creation fail.
  return std::min(std::max(l1 / q, Tolerance::MinRationalWeight), most);
}

Conic::ConicType Conic::Inquire_ConicType() const
{
  return Weight_Type(weight_);
}

Error Conic::Compute_GeometricForm(Frame& frame, double* a, double* b, ConicType* type) const
{
  *a = *b = 0.0;
  *type = Weight_Type(weight_);
  Vector3D const P[3] = {start_, slopeControl_, end_};
  Vector3D const chord = Diff(end_, start_);
  // Perpendicular to the plane of the control points, with a length of twice the triangle's area;
  // it vanishes when they are collinear.
  Vector3D const n = Diff(slopeControl_, start_).CrossProduct(chord);
  Vector3D const M = Midpoint(start_, end_);
  double const eps2 = Eps2();

  if (n.Magnitude() <= eps2)
  {
    // Collinear control points: the frame on the chord, in a plane through it.
    Vector3D const H = std::fabs(chord.Z()) > 0.5 ? Vector3D(1.0, 0.0, 0.0) : Vector3D(0.0, 0.0, 1.0);
    Vector3D Z = chord.CrossProduct(H);
    if (Z.Magnitude() > eps2)
      Z /= Z.Magnitude();
    if (!Assign_XAxis(frame, M, chord, Z))
      return Error::Invalid_specification;
    *a = M.Distance(end_);
    return Error::No_errors;
  }

  Vector3D const Z = Scaled(n, 1.0 / n.Magnitude());
  // This first frame only serves to flatten the control points, with both ends on its X axis, so
  // that Principal_Axis can work in two dimensions.
  if (!Assign_XAxis(frame, M, chord, Z))
    return Error::Invalid_specification;
  Vector3D Q[3];
  Points_ToFrame(frame, P, Q);

  double const w = weight_;
  Vector3D axis = Principal_Axis(Q, w, *type);
  // The axis is expressed in the chord frame and has to be turned into model space before the
  // frame it refers to is replaced.
  TransformMatrix::FromFrame(frame).Transform_Vector3D(axis);
  if (!Assign_XAxis(frame, M, axis, Z))
    return Error::Invalid_specification;
  // The points are taken again from P because the frame has turned. In the principal frame the
  // mixed term B vanishes, which Conic_Centre relies on, as it receives no B.
  Points_ToFrame(frame, P, Q);
  double A = 0.0, B = 0.0, C = 0.0, D = 0.0, E = 0.0, F = 0.0;
  ConvertToGeneralForm(Q[0], Q[1], Q[2], w, &A, &B, &C, &D, &E, &F);

  double cx = 0.0, cy = 0.0;
  if (!Conic_Centre(*type, A, C, D, E, F, &cx, &cy))
    return Error::Invalid_specification;

  // The frame moved to the centre, and the form about it.
  Vector3D centre(cx, cy, 0.0);
  // The centre must be mapped while the frame still has its old origin, since cx and cy are
  // measured from there.
  TransformMatrix::FromFrame(frame).Transform_Point3D(centre);
  // Shifting the flattened points matches moving the frame's origin, so they need no second
  // mapping.
  for (Vector3D& q : Q)
  {
    q.X() -= cx;
    q.Y() -= cy;
  }
  frame.Origin() = centre;
  // About its centre an ellipse or hyperbola loses D and E; about its vertex a parabola keeps one
  // quadratic and one linear term. The size formulas below read only these remaining terms.
  ConvertToGeneralForm(Q[0], Q[1], Q[2], w, &A, &B, &C, &D, &E, &F);

  // Turning X onto the previous Y keeps the origin and Z.
  auto turn = [&]() { return Assign_XAxis(frame, centre, Vector3D(frame.YAxis()), Z); };
  switch (*type)
  {
  // From A x² + C y² = -F: with A = 4, C = 1, F = -4 the semi-axes are a = 1 and b = 2. Where
  // Principal_Axis turned X to the largest coefficient, a is thus the smaller one.
  case ConicType_elliptical:
    *a = std::sqrt(-F / A);
    *b = std::sqrt(-F / C);
    break;
  case ConicType_hyperbolic:
    // With A and F of one sign the curve never crosses X, so it opens along Y. The canonical form
    // wants the branches along X, so the frame turns and the roles of A and C swap.
    if (A * F > 0.0)
    {
      if (!turn())
        return Error::Invalid_specification;
      *a = std::sqrt(-F / C);
      *b = std::sqrt(F / A);
    }
    else
    {
      *a = std::sqrt(-F / A);
      *b = std::sqrt(F / C);
    }
    break;
  default:
    // The axis of a parabola is the direction without a quadratic term. With A dominant that is Y,
    // which is turned onto X to match y² = -4 a x.
    if (std::fabs(A) > std::fabs(C))
    {
      if (!turn())
        return Error::Invalid_specification;
      *a = E / (4.0 * A);
    }
    else
      *a = D / (4.0 * C);
    break;
  }
  return Error::No_errors;
}

Error Conic::Compute_ImplicitForm(Frame& frame, double* A, double* B, double* C, double* D, double* E,
                                  double* F, Vector3D& start, Vector3D& end, ConicType* type) const
{
  *A = *B = *C = *D = *E = *F = 0.0;
  double a = 0.0, b = 0.0;
  Error const error = Compute_GeometricForm(frame, &a, &b, type);
  if (error != Error::No_errors)
    return error;
  // The coefficients are rebuilt from a and b in canonical scale, so they differ by a factor from
  // those ConvertToGeneralForm gave on the way.
  Compute_ImplicitForm_From_GeometricForm(a, b, *type, A, B, C, D, E, F);
  // Start and end come back in the frame's coordinates, as Create_From_GeometricForm expects them.
  TransformMatrix const toFrame = TransformMatrix::ToFrame(frame);
  start = start_;
  end = end_;
  toFrame.Transform_Point3D(start);
  toFrame.Transform_Point3D(end);
  return Error::No_errors;
}

// ---- Relimiting and extension ------------------------------------------------------------

void Conic::Report_Reparameterization(double weight) const
{
  ConicType const type = Weight_Type(weight);
  // A piece of a weight 1 arc is again a polynomial quadratic with the same parameter. For other
  // weights, setting the end weights back to 1 changes the parameter nonlinearly, so a given t may
  // name another point than before.
  if (type == ConicType_parabolic)
    return;
  ErrorLogger::LogWarning(CharString::Sprintf("Conic::Relimit:  Parameterization of %s %s has changed!\n",
                                              type == ConicType_elliptical ? "elliptical" : "hyperbolic",
                                              Inquire_Description()));
}

Error Conic::Relimit(Interval const& limits)
{
  // Negated so that NaN limits are refused as well; equal limits pass.
  if (!(limits.Min() >= limits_.Min() && limits.Max() <= limits_.Max()))
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "Conic::Relimit:  Cannot relimit outside primary interval of %s!!\n\tPrimary = %s\n\tNew = %s\n",
        Inquire_Description(), limits_.ToCharString(CharString::Format_Default, 0).ConstData(),
        limits.ToCharString(CharString::Format_Default, 0).ConstData()));
    return Error::Parameter_outofrange;
  }
  // The samples must be taken before any field changes, because evaluation goes through the form
  // built from those fields. An error up to here leaves the conic as it was.
  Vector3D P0(0.0), T0(0.0), P2(0.0), T2(0.0), S(0.0);
  Error error = Evaluate_Derivative(limits.Min(), P0, T0);
  if (error == Error::No_errors)
    error = Evaluate_Derivative(limits.Max(), P2, T2);
  if (error == Error::No_errors)
    error = Evaluate(limits.Midpoint(), S);
  if (error != Error::No_errors)
    return error;
  Vector3D P1(0.0);
  SlopeControl_From_SlopeVectors(P0, T0, P2, T2, P1);
  double const weight = Weight_From_Shoulder(P0, P2, P1, S);
  start_ = P0;
  slopeControl_ = P1;
  end_ = P2;
  weight_ = weight;
  limits_ = limits;
  // Sent once all five fields agree, so that a listener does not meet a half-changed arc. An error
  // from it is returned, but the new shape stays.
  error = ChangeEvent(this, false).Broadcast();
  Report_Reparameterization(weight);
  return error;
}

Error Conic::Extend(Interval const& limits, bool, bool* clamped)
{
  return Extend_ExactForm(&limits, nullptr, nullptr, clamped);
}

Error Conic::Extend(Vector3D const* point, IntervalVector3D const* box, bool, bool* clamped)
{
  return Extend_ExactForm(nullptr, point, box, clamped);
}

Error Conic::Extend_ExactForm(Interval const* limits, Vector3D const* point, IntervalVector3D const* box,
                              bool* clamped)
{
  // Either limits is given, or it is null and point and box describe the goal.
  BSplineCurveServices const* const services = BSplineCurveServices::Inquire();
  if (!services || !services->AsCurve)
    return BSplineCurveServices::Report_Missing("Conic::Extend");
  Temporary<Curve> form;
  BSplineCurve* bspline = nullptr;
  Error error = Create_BSpline(nullptr, 0.0, &bspline, nullptr, nullptr);
  if (error != Error::No_errors)
    return error;
  // From here on the holder owns the B-spline and deletes it on every return, so the function
  // called at the end may change it but not keep it.
  form.entity = services->AsCurve(bspline);
  error = limits ? form.entity->Extend(*limits, true, clamped)
                 : form.entity->Extend(point, box, true, clamped);
  if (error != Error::No_errors)
    return error;
  return Assign_From_BSplineCurveExtension(bspline, clamped);
}

// Expects the caller to have checked that the services and AsCurve exist, and leaves the ownership
// of the B-spline with it.
Error Conic::Assign_From_BSplineCurveExtension(BSplineCurve* bspline, bool* clamped)
{
  BSplineCurveServices const* const services = BSplineCurveServices::Inquire();
  Curve* const form = services->AsCurve(bspline);
  Error error = Error::No_errors;
  // At 180 degrees the end tangents become parallel and P1 runs off to infinity, so one rational
  // quadratic with positive weights cannot reach a half ellipse. On a circle, 179 degrees still
  // has weight cos 89.5° = 0.0087.
  if (Weight_Type(weight_) == ConicType_elliptical)
  {
    // At most 179 degrees of the ellipse, about the middle of the part this arc covers.
    Temporary<Ellipse> ellipse;
    // Made from the fields as they were before the extension, which are still untouched here.
    error = Ellipse::Create_From_Conic(this, &ellipse.entity);
    if (error != Error::No_errors)
      return error;
    Interval covered;
    ellipse.entity->Inquire_Limits(covered);
    if (covered.Width() < 179.0)
    {
      double const m = covered.Midpoint();
      Vector3D A(0.0), B(0.0);
      ellipse.entity->Evaluate(m - 89.5, A);
      ellipse.entity->Evaluate(m + 89.5, B);
      Interval allowed = Interval::Invalid(), extended;
      error = form->Compute_CoordLimits(A, B, allowed);
      if (error != Error::No_errors)
        return error;
      form->Inquire_Limits(extended);
      if (allowed != extended)
      {
        // A null clamped means that the caller cannot be told of a shortened result, so the
        // extension is refused instead and the arc stays unchanged.
        if (!clamped)
          return Error::Unextendable_curve;
        if (!services->Relimit)
          return BSplineCurveServices::Report_Missing("Conic::Extend");
        error = services->Relimit(bspline, allowed);
        if (error != Error::No_errors)
          return error;
      }
    }
  }
  // The fit goes into a temporary conic so that a failure leaves this one intact.
  Temporary<Conic> fitted;
  error = Create_From_Curve(form, &fitted.entity);
  if (error != Error::No_errors)
    return error;
  // Create_From_Curve set 0 to 1; the extended form's interval replaces it. As the field is
  // written directly, the change is then broadcast for the temporary too.
  form->Inquire_Limits(fitted.entity->limits_);
  error = ChangeEvent(fitted.entity, false).Broadcast();
  if (error != Error::No_errors)
    return error;
  Report_Reparameterization(fitted.entity->weight_);
  start_ = fitted.entity->start_;
  slopeControl_ = fitted.entity->slopeControl_;
  end_ = fitted.entity->end_;
  weight_ = fitted.entity->weight_;
  limits_ = fitted.entity->limits_;
  return ChangeEvent(this, false).Broadcast();
}

// ---- Entity and geometry slots -----------------------------------------------------------

char const* Conic::Inquire_Description() const
{
  return "Conic";
}

Error Conic::Inquire_ExtentBox(IntervalVector3D& box) const
{
  return Inquire_CachedFormExtentBox(box, "Conic::Inquire_ExtentBox", Error::Invalid_entity);
}

Error Conic::Check_Integrity(int, Array<EntityError>* errors) const
{
  // The list is only emptied; problems are reported through the log and the returned error.
  if (errors)
    errors->Clear();
  if (weight_ < 0.0)
  {
    ErrorLogger::LogError(CharString::Sprintf(
        "Conic::Check_Integrity:  Invalid weight!!\n\tvalue = %f, minimum = %f\n", weight_, 0.0));
    return Error::Invalid_specification;
  }
  // Equal limits are accepted, and a NaN at either end fails the test.
  if (!(limits_.Min() <= limits_.Max()))
  {
    ErrorLogger::LogError(CharString::Sprintf("Conic::Check_Integrity:  Limits reversed!!\n\tLimits = %s\n",
                                              limits_.ToCharString(CharString::Format_Default, 0).ConstData()));
    return Error::Interval_too_small;
  }
  return Error::No_errors;
}

Conic* Conic::Copy(bool share) const
{
  // The cast relies on the copy being the Conic that Internal_Copy makes.
  return static_cast<Conic*>(Entity::Copy(share));
}

Error Conic::Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                          IsectProjPoint* result) const
{
  // Cleared first, so that an early error leaves no earlier answer behind.
  result->Invalidate();
  // stop is written here only together with a window, so a caller without a window may pass null.
  if (window)
    *stop = false;
  Curve const* form = nullptr;
  Error error = Inquire_CachedCurveForm("Conic::Compute_CoordMinimumDistance", Error::Invalid_entity, &form);
  if (error != Error::No_errors)
    return error;
  error = form->Compute_CoordMinimumDistance(point, window, stop, result);
  // The cached form is an internal helper; the caller must get the conic it asked about, not a
  // pointer to that helper.
  if (result->end1.entity == form)
    result->end1.entity = this;
  return error;
}

bool Conic::Inquire_Periodic(Interval*) const
{
  // Even an elliptical arc is open, as it cannot close on itself with one slope-control point.
  return false;
}

// ---- Evaluation --------------------------------------------------------------------------

Error Conic::Evaluate(double t, Vector3D& point) const
{
  // NaN and infinite parameters are turned away before the cached form is requested.
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Curve const* form = nullptr;
  Error const error = Inquire_CachedCurveForm("Conic::Evaluate", Error::Invalid_entity, &form);
  return error != Error::No_errors ? error : form->Evaluate(t, point);
}

Error Conic::Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Curve const* form = nullptr;
  Error const error = Inquire_CachedCurveForm("Conic::Evaluate_Derivative", Error::Invalid_entity, &form);
  return error != Error::No_errors ? error : form->Evaluate_Derivative(t, point, first);
}

Error Conic::Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first, Vector3D& second) const
{
  if (!std::isfinite(t))
    return Error::Parameter_outofrange;
  Curve const* form = nullptr;
  Error const error = Inquire_CachedCurveForm("Conic::Evaluate_2ndDerivative", Error::Invalid_entity, &form);
  return error != Error::No_errors ? error : form->Evaluate_2ndDerivative(t, point, first, second);
}

Error Conic::Compute_Length(Interval const* limits, double tolerance, double* length) const
{
  Curve const* form = nullptr;
  Error const error = Inquire_CachedCurveForm("Conic::Compute_Length", Error::Invalid_entity, &form);
  return error != Error::No_errors ? error : form->Compute_Length(limits, tolerance, length);
}

Error Conic::Inquire_Limits(Interval& limits) const
{
  limits = limits_;
  return Error::No_errors;
}

Error Conic::Create_BSpline(Interval const* limits, double, BSplineCurve** result, bool* reparameterized,
                            double* deviation) const
{
  *result = nullptr;
  // The conversion is exact and keeps the parameter, so both reports are constant and the
  // tolerance argument goes unused.
  if (reparameterized)
    *reparameterized = false;
  if (deviation)
    *deviation = 0.0;
  BSplineCurveServices const* const services = BSplineCurveServices::Inquire();
  // Relimit is required only when limits are given, so a full conversion works without it.
  if (!services || !services->Create_Bezier || !services->Assign_Knot ||
      !services->Assign_ControlPoint || !services->AsCurve || (limits && !services->Relimit))
    return BSplineCurveServices::Report_Missing("Conic::Create_BSpline");
  BSplineCurve* bspline = nullptr;
  Error error = services->Create_Bezier(&bspline, 2, 2, 4, true, false);
  if (error != Error::No_errors)
    return error;
  // Homogeneous control points; a vanishing weight keeps P1 unscaled, as a direction.
  double const w = weight_;
  // For w = 0.5 and P1 = (4, 2, 0) the middle point becomes (2, 1, 0, 0.5).
  double const f = w > Tolerance::MinRationalWeight ? w : 1.0;
  double const points[3][4] = {{start_.X(), start_.Y(), start_.Z(), 1.0},
                               {f * slopeControl_.X(), f * slopeControl_.Y(), f * slopeControl_.Z(), w},
                               {end_.X(), end_.Y(), end_.Z(), 1.0}};
  // The knots are the conic's own limits, so the B-spline has the same point at the same t. Both
  // loops stop at the first error.
  for (int k = 0; k < 2 && error == Error::No_errors; ++k)
    error = services->Assign_Knot(bspline, k, limits_[k]);
  for (int k = 0; k < 3 && error == Error::No_errors; ++k)
    error = services->Assign_ControlPoint(bspline, k, points[k]);
  // Trimming comes last, since it needs the complete curve.
  if (error == Error::No_errors && limits)
    error = services->Relimit(bspline, *limits);
  if (error != Error::No_errors)
  {
    // Nothing else owns the unfinished B-spline yet, so it is deleted here, and result stays null.
    services->AsCurve(bspline)->Delete();
    return error;
  }
  *result = bspline;
  return Error::No_errors;
}

// ---- Transform, copy and record ----------------------------------------------------------

Error Conic::Internal_Transform(EntityTransformer*, TransformMatrix const& matrix)
{
  // Works on copies, so a refused matrix leaves the conic unchanged.
  Vector3D P[3] = {start_, slopeControl_, end_};
  double weight = weight_;
  if (matrix.Inquire_Perspective())
  {
    // The homogeneous control points (P0, 1), w (P1, 1), (P2, 1) map to h_i (P_i', 1):
    // weights h0, w h1, h2, made 1, w h1 / sqrt(h0 h2), 1 at the ends by a change of
    // parameter that keeps the arc.
    double h[3];
    for (int i = 0; i < 3; ++i)
      h[i] = matrix[3] * P[i].X() + matrix[7] * P[i].Y() + matrix[11] * P[i].Z() + matrix[15];
    // A vanishing h1 would send P1 to infinity. End values of opposite sign mean that the arc
    // crosses the plane mapped to infinity, so its image is not one finite piece.
    if (std::fabs(h[1]) <= Tolerance::DivideByZero_ || !(h[0] * h[2] > 0.0))
      return Error::Invalid_transform;
    // With h = 1, 1.5, 4 and weight 1 the new weight is 1.5 / sqrt(4) = 0.75.
    weight = weight_ * h[1] / std::sqrt(h[0] * h[2]);
    // Homogeneous values may all change sign together without moving a point, so negative ends
    // flip the weight back. If h1 differs in sign from the ends, the weight stays negative and is
    // refused below.
    if (h[0] < 0.0)
      weight = -weight;
    if (!(weight >= Tolerance::MinRationalWeight && weight <= Tolerance::Infinity))
      return Error::Invalid_transform;
  }
  // An affine matrix needs nothing more: it maps a rational curve by its control points and leaves
  // the weight as it is.
  for (Vector3D& p : P)
    matrix.Transform_Point3D(p);
  start_ = P[0];
  slopeControl_ = P[1];
  end_ = P[2];
  weight_ = weight;
  return Error::No_errors;
}

Entity* Conic::Internal_Copy() const
{
  Conic* const copy = new Conic; // entities leave through Delete, which destroys them
  // A new field that defines the shape has to be added here as well as in Write_Native and
  // Read_Native.
  copy->start_ = start_;
  copy->slopeControl_ = slopeControl_;
  copy->end_ = end_;
  copy->weight_ = weight_;
  copy->limits_ = limits_;
  return copy;
}

Error Conic::Scan_SupportEntities(EntitySupportScanner*) const
{
  // A conic refers to no other entity, so there is nothing to scan here or to remap in
  // Map_EntityReferences.
  return Error::No_errors;
}

Error Conic::Map_EntityReferences(UIDMapper const*)
{
  return Error::No_errors;
}

Error Conic::Write_Native(NativeFileWriter* writer) const
{
  // The order of the values after the header is the file layout and must match Read_Native; the
  // first error stops the writing.
  Error error = writer->WriteEntityHeader(this, Static_ClassID().Inquire_Description());
  if (error == Error::No_errors)
    error = writer->WriteVector3(start_);
  if (error == Error::No_errors)
    error = writer->WriteVector3(slopeControl_);
  if (error == Error::No_errors)
    error = writer->WriteVector3(end_);
  if (error == Error::No_errors)
    error = writer->WriteReal64(weight_);
  if (error == Error::No_errors)
    error = writer->WriteInterval(limits_);
  return error;
}

Error Conic::Read_Native(NativeFileReader const* reader, Entity** result)
{
  *result = nullptr;
  Vector3D P0(0.0), P1(0.0), P2(0.0);
  double weight = 0.0;
  Interval limits;
  // Reading starts at the first point, so the header must already have been consumed.
  Error error = reader->ReadVector3(P0);
  if (error == Error::No_errors)
    error = reader->ReadVector3(P1);
  if (error == Error::No_errors)
    error = reader->ReadVector3(P2);
  if (error == Error::No_errors)
    error = reader->ReadReal64(&weight);
  if (error == Error::No_errors)
    // Reversed limits would give every evaluation and length a wrong answer: refused.
    error = reader->ReadLimits(limits);
  if (error != Error::No_errors)
    return error;
  // The fields are set directly rather than through Create, which would reset the limits to 0 and
  // 1. The object is made only after every read succeeded, so a failure leaves nothing to delete.
  Conic* const conic = new Conic; // entities leave through Delete, which destroys them
  conic->start_ = P0;
  conic->slopeControl_ = P1;
  conic->end_ = P2;
  conic->weight_ = weight;
  conic->limits_ = limits;
  *result = conic;
  return Error::No_errors;
}

} // namespace RQ
