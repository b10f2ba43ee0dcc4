// IntersectionCurve: how well the three representations agree (Compute_Accuracy: the
// model curve against each surface along its parameter-space curve, and the chords
// between the samples of the model curve) and the integrity check that runs the
// structural tests before comparing those deviations with the tolerances.
#include "rq/surfaces/IntersectionCurve.h"

#include <algorithm>

#include "rq/base/CharString.h"
#include "rq/base/Tolerance.h"
#include "rq/bspline/BSplineCurve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/EntityError.h"
#include "rq/object/ErrorLogger.h"
#include "rq/surfaces/PSpaceCurve.h"

namespace RQ
{

namespace
{

// The temporary parameter-space curves of one accuracy measurement, deleted on every
// return.
struct Temporaries
{
  // Both slots start null, so if creation fails at the first surface the destructor skips the slot
  // that was never filled.
  PSpaceCurve* curves[2] = {nullptr, nullptr};
  ~Temporaries()
  {
    for (PSpaceCurve* curve : curves)
      if (curve)
        curve->Delete();
  }
};

// The largest distance between the model curve and the other curve at equal parameters.
double Equiparameter_Deviation(Curve const* model, Curve const* other)
{
  // Points are paired by parameter and not by nearest distance, so two curves of the same shape
  // that run along it at different speeds still show a deviation.
  IsectProjPoint result;
  // Its own error is not looked at: the distance left in the record is the measure.
  model->Compute_CurveEquiparameterMaximumDistance(nullptr, other, nullptr, false, 0.0, nullptr, &result);
  return result.distance;
}

// The sample parameters: the distinct knots of a B-spline model curve, else its limits.
Array<double> Sample_Parameters(Curve const* model)
{
  Array<double> samples;
  if (BSplineCurve const* const bspline = BSplineCurve::Downcast(model))
  {
    Array<int> multiplicities;
    // Repeated knots must count once, or they would add chords of zero length. Knots 0, 0, 1, 3, 3
    // give the samples 0, 1, 3 and so two spans.
    bspline->bsplineData.Inquire_UniqueKnotsAndMultiplicities(0, &samples, &multiplicities);
    return samples;
  }
  Interval limits = Interval::Invalid();
  model->Inquire_Limits(limits);
  samples.Append(limits.Min());
  samples.Append(limits.Max());
  return samples;
}

// Hands the code straight back so that a failed test can log and return in one statement.
Error Report(char const* text, Error code)
{
  ErrorLogger::LogError(CharString(text));
  return code;
}

// The surface's list holds non-const pointers, so const is cast away for the search alone. The
// curve itself is not changed.
bool Lists_Curve(Surface const* surface, IntersectionCurve const* curve)
{
  EntityList<SurfaceCurve> curves;
  surface->Inquire_SurfaceCurves(&curves);
  return curves.IndexOf(const_cast<IntersectionCurve*>(curve)) >= 0;
}

// Two coordinates without weights, or three with them.
bool Is_TwoDimensional(BSplineCurve const* curve)
{
  // A rational spline carries its weight as one more coordinate, so a plane curve counts 3 there
  // and 2 otherwise. Three coordinates without weights are a space curve and fail.
  BSpline const& spline = curve->bsplineData;
  return spline.rational ? spline.numCoordinates == 3 : spline.numCoordinates == 2;
}

Interval Limits_Of(Curve const* curve)
{
  // The code of the inquiry is dropped, so the interval gets a defined starting value first.
  Interval limits = Interval::Invalid();
  curve->Inquire_Limits(limits);
  return limits;
}

} // namespace

// Works in two stages: the deviations from both surfaces, then the chords. All outputs are reset
// first, so a failure in the first stage leaves the deviations at zero, while a failure in the
// second leaves them set and numSpans at zero.
Error IntersectionCurve::Compute_Accuracy(double* deviation1, double* deviation2, int* numSpans,
                                          Interval& chordLengths, double* averageChordLength) const
{
  *deviation1 = 0.0;
  *deviation2 = 0.0;
  *numSpans = 0;
  chordLengths = Interval::Invalid();
  *averageChordLength = 0.0;
  Curve const* const model = modelCurve_.Get();
  if (!model || !pspaceCurve1_.Get() || !pspaceCurve2_.Get())
    return Error::Invalid_entity;

  // Declared before the loop so that the curves live until both deviations are measured and go on
  // the early returns too.
  Temporaries temporaries;
  Surface const* const surfaces[2] = {surface1_.Get(), surface2_.Get()};
  for (int i = 0; i < 2; ++i)
  {
    bool reparameterized = false;
    double deviation = 0.0;
    Error const error = Create_PSpaceCurve(surfaces[i], nullptr, Tolerance::DefaultCurveFit_,
                                           &temporaries.curves[i], &reparameterized, &deviation);
    if (error != Error::No_errors)
      return error;
  }
  *deviation1 = Equiparameter_Deviation(model, temporaries.curves[0]);
  *deviation2 = Equiparameter_Deviation(model, temporaries.curves[1]);

  Array<double> const samples = Sample_Parameters(model);
  // Two samples make one span. This also keeps numSpans at 1 or more, so the average below does
  // not divide by zero.
  if (samples.Size() < 2)
    return Error::Invalid_specification;
  Vector3D previous;
  Error error = model->Evaluate(samples[0], previous);
  if (error != Error::No_errors)
    return error;
  double sum = 0.0;
  for (int i = 1; i < samples.Size(); ++i)
  {
    Vector3D point;
    error = model->Evaluate(samples[i], point);
    if (error != Error::No_errors)
      return error;
    double const chord = previous.Distance(point);
    // The first chord has to open the interval, which is still Invalid and has no ends to compare
    // with. Chords 2, 5, 3 give [2, 2], then [2, 5], then no change, with a sum of 10 and an
    // average of 10 / 3.
    if (i == 1)
      chordLengths = Interval(chord, chord);
    else if (chord < chordLengths.Min())
      chordLengths.Min() = chord;
    else if (chord > chordLengths.Max())
      chordLengths.Max() = chord;
    sum += chord;
    previous = point;
  }
  *numSpans = samples.Size() - 1;
  *averageChordLength = sum / *numSpans;
  return Error::No_errors;
}

// Stops at the first test that fails. Findings go to the log and the returned code; the errors
// array is only emptied. The order matters, because each test relies on the pointers that earlier
// ones found present.
Error IntersectionCurve::Check_Integrity(int, Array<EntityError>* errors) const
{
  if (errors)
    errors->Clear();
  Surface const* const surface1 = surface1_.Get();
  Surface const* const surface2 = surface2_.Get();
  if (!surface1 || !surface2)
    return Report("INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  Missing support Surface!\n",
                  Error::Invalid_entity);
  // The link must hold both ways: the curve refers to its surfaces, and each surface must list the
  // curve.
  if (!Lists_Curve(surface1, this) || !Lists_Curve(surface2, this))
    return Report("INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  Surface does not point to this "
                  "IntersectionCurve!\n",
                  Error::Invalid_entity);
  Curve const* const model = modelCurve_.Get();
  if (!model)
    return Report("INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  Missing cached model space Curve!\n",
                  Error::Invalid_entity);
  BSplineCurve const* const pspaces[2] = {pspaceCurve1_.Get(), pspaceCurve2_.Get()};
  if (!pspaces[0] || !pspaces[1])
    return Report("INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  Missing cached parameter space "
                  "BSplineCurve!\n",
                  Error::Invalid_entity);
  if (!pspaces[0]->parameterSpace || !pspaces[1]->parameterSpace)
    return Report("INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  Support BSplineCurve not a parameter "
                  "space BSplineCurve!\n",
                  Error::Pspace_bspline_not_2d);
  // The parameterSpace flag tested above is only a mark on the curve, so the coordinates are
  // counted as well.
  for (BSplineCurve const* pspace : pspaces)
    if (!Is_TwoDimensional(pspace))
      return Report("INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  Parameter space B-Spline curve is not "
                    "2-D!\n",
                    Error::Pspace_bspline_not_2d);
  Interval const limits = Limits_Of(model);
  for (BSplineCurve const* pspace : pspaces)
  {
    // The ends are compared without a tolerance. The deviations are taken at equal parameters, so
    // the three curves must share one interval.
    if (Limits_Of(pspace) == limits)
      continue;
    ErrorLogger::LogError(
        CharString("INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  Inconsistent limits between cached Curves\n"));
    ErrorLogger::LogError(CharString::Sprintf(
        "       :  %s limits = %s\n       :  %s limits = %s\n", model->Inquire_Description(),
        limits.ToCharString(CharString::Format_FullPrecision, 0).ConstData(), pspace->Inquire_Description(),
        Limits_Of(pspace).ToCharString(CharString::Format_FullPrecision, 0).ConstData()));
    return Error::Invalid_entity;
  }

  double const tolerance1 = surface1->Inquire_Tolerance();
  double const tolerance2 = surface2->Inquire_Tolerance();
  // The looser surface tolerance plus the curve's own. With 0.001 and 0.002 for the surfaces and
  // 0.003 for the curve the total is 0.005, and the test below refuses deviations above 0.010.
  double const total = std::max(tolerance1, tolerance2) + tolerance_;
  double deviation1 = 0.0, deviation2 = 0.0, average = 0.0;
  int spans = 0;
  Interval chords = Interval::Invalid();
  Error const accuracy = Compute_Accuracy(&deviation1, &deviation2, &spans, chords, &average);
  // Tested before the code of the measurement is looked at: deviations found before a failure in
  // the chord stage still count. After an earlier failure both are zero, the test passes and the
  // code is returned at the end.
  if (std::max(deviation1, deviation2) > 2.0 * total)
  {
    ErrorLogger::LogError(
        CharString("INTERNAL ERROR:  IntersectionCurve::Check_Integrity:  Computed accuracy out of tolerance\n"));
    ErrorLogger::LogError(CharString::Sprintf(
        "\tIntersection Tolerance\t\t= %.8f\n\tSurface #1 Tolerance\t\t= %.8f\n\tSurface #2 Tolerance\t\t= %.8f\n"
        "\tTotal Tolerance\t\t\t= %.8f\n\tDeviation from Surface #1\t= %.8f\n\tDeviation from Surface #2\t= %.8f\n",
        tolerance_, tolerance1, tolerance2, total, deviation1, deviation2));
    return Error::Inaccurate_intersection;
  }
  return accuracy;
}

} // namespace RQ
