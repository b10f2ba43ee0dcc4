// TrimmedCurve: another curve, its basis curve, restricted to a parameter range inside the
// basis curve's own limits, without copying it. It evaluates the basis curve at its own
// parameters (the trimmed curve's parameter is the basis curve's) and answers the shape
// and distance queries for the restricted piece. Curved edges wrap a curve in one when
// they use only part of it.
//
// Ownership: the trimmed curve holds its basis through a strongly binding parent
// reference (a ChildReferenceAttribute on the basis curve). The basis curve lives at least
// as long as the trimmed curve: deleting it alone is refused (2085), and deleting the
// trimmed curve deletes the basis curve too unless something else binds it. Changes of
// the basis curve reach the trimmed curve's attributes as unhandled change events.
//
// Contract: Create tests nothing; Check_Integrity reports a missing basis (2088, "Base
// Curve is NULL") and limits beyond the basis limits (2051, "Limits too large!!"), each
// logged as an error. Relimit accepts only ranges inside the basis limits (limits are
// compared exactly) and broadcasts one ChangeEvent; Extend never extends the basis curve.
// On a trimmed curve without a basis, every operation that would read the basis curve
// returns 2088 (Invalid_entity) and Inquire_Discontinuities reports nothing.
// The evaluators forward to the basis curve with the same parameter and no range check;
// Compute_Length, Compute_ParameterFromLength and Create_BSpline take the given range or
// the trimmed limits when none is given.
//
// Threads: no lock of its own; edits must not run while another thread reads the curve.
#ifndef RQ_CURVES_TRIMMEDCURVE_H
#define RQ_CURVES_TRIMMEDCURVE_H

#include "rq/curves/Curve.h"
#include "rq/object/ParentReference.h"

namespace RQ
{

class NativeFileReader;

class TrimmedCurve : public Curve
{
  RQ_DECLARE_CLASSID(TrimmedCurve)

public:
  // A new trimmed curve (owned by the caller) of the basis over the limits; a null basis
  // leaves the reference empty. Always 0.
  static Error Create(Curve const* basis, Interval const& limits, TrimmedCurve** result);

  // The basis curve, null when the reference is empty.
  Curve* Inquire_Curve() const { return basis_.Get(); }
  // Sets the limits when they lie inside the basis limits and broadcasts a ChangeEvent of
  // this curve (unhandled flag false), returning its result; else 2051, limits kept.
  Error Relimit(Interval const& limits);

  // "Trimmed Curve".
  char const* Inquire_Description() const override;
  // The box of the curve's cached B-spline form (made from the basis over the limits);
  // when that form fails, three empty intervals and its error.
  Error Inquire_ExtentBox(IntervalVector3D& box) const override;
  Error Check_Integrity(int level, Array<EntityError>* errors) const override;
  TrimmedCurve* Copy(bool share) const override;

  // The nearest point of the basis curve within the limits, reported on this curve.
  Error Compute_CoordMinimumDistance(Vector3D const& point, Interval const* window, bool* stop,
                                     IsectProjPoint* result) const override;
  // The limits, with the basis curve's discontinuities strictly inside them (farther than
  // 2 Tolerance::Convergence from either end) in between; the end orders come from this
  // curve's own shape.
  void Inquire_Discontinuities(Array<double>& parameters, Array<int>* orders) const override;
  Error Compute_ParameterFromLength(Interval const* limits, double tolerance, double length,
                                    double* parameter) const override;
  // Grows the limits within the basis limits: a range not holding the current limits
  // gives 2051; one beyond the basis limits gives 2051 without `clamped` and is cut back
  // to them with it (the flag set). `extrapolate` is not used.
  Error Extend(Interval const& limits, bool extrapolate, bool* clamped) override;
  // Warns and relimits to the whole basis range; the point and the box are not used.
  Error Extend(Vector3D const* point, IntervalVector3D const* box, bool extrapolate,
               bool* clamped) override;

  Error Evaluate(double t, Vector3D& point) const override;
  Error Evaluate_Derivative(double t, Vector3D& point, Vector3D& first) const override;
  Error Evaluate_2ndDerivative(double t, Vector3D& point, Vector3D& first,
                               Vector3D& second) const override;
  Error Compute_Length(Interval const* limits, double tolerance, double* length) const override;
  // The trimmed limits; 0.
  Error Inquire_Limits(Interval& limits) const override;
  Error Create_BSpline(Interval const* limits, double tolerance, BSplineCurve** result,
                       bool* reparameterized, double* deviation) const override;

protected:
  TrimmedCurve();
  TrimmedCurve(TrimmedCurve const&) = delete;
  ~TrimmedCurve() override = default;

  // Nothing: the basis curve is a support entity, moved by the transformer itself; 0.
  Error Internal_Transform(EntityTransformer* transformer, TransformMatrix const& matrix) override;
  // Same limits, same basis curve (an observer of its own on it).
  Entity* Internal_Copy() const override;
  Error Scan_SupportEntities(EntitySupportScanner* scanner) const override;
  // The basis reference through the mapper (a UID read from a file, or a copied basis);
  // failures are recorded in the mapper. 0.
  Error Map_EntityReferences(UIDMapper const* mapper) override;
  // The record "TrimmedCurve": the limits (WriteInterval), then the basis curve's UID
  // (WriteEntityUID, 0 for none); the first failing write's error.
  Error Write_Native(NativeFileWriter* writer) const override;
  // Reads the limits and the basis UID (kept in the reference until the references are
  // mapped); `result` is null first and on failure.
  static Error Read_Native(NativeFileReader const* reader, Entity** result);

  // The basis curve's parameter became scale t + shift: the limits follow (swapped for a
  // negative scale). Broadcasts nothing; 0. Isoparameter curves call it on the trimmed
  // curves that reference them.
  virtual Error Internal_PSpaceTransform(EntityTransformer* transformer, double scale, double shift);

private:
  friend class IsoparameterCurve;

  Interval limits_ = Interval::Invalid();
  ParentReference<Curve> basis_;
};

} // namespace RQ

#endif
