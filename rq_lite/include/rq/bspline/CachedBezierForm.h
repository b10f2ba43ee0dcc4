// CachedBezierForm: what the curve and surface cachers share of a geometry's cached
// Bezier-form B-spline: the lookup of the cache attribute, the lookup-or-build step, the
// attachment of a new form and its removal. BSplineCurveCacher (Curve, BSplineCurve,
// BSplineCurveCache) and BSplineSurfaceCacher (Surface, BSplineSurface,
// BSplineSurfaceCache) keep their own checks, messages and filters on top.
//
// Cache is an unshared attribute with a singleton registry, a binding reference to the
// form (Inquire_Reference), the reparameterized flag and the error of the form; `cached`
// reads the form the cache references (null when none).
//
// Threads: the lookup-or-build step goes through the gate the caller hands in (one per
// cacher, FormBuildGate): one thread at a time builds the form of a given source, and
// the others that ask for that source's form wait for it and take the form built, while
// threads asking for the forms of other sources look up and build theirs at the same
// time. No lock is held over a build: the gate's mutex guards only the lookup and the set
// of sources being built, and is the last lock taken (before the entity mutexes that the
// lookup takes). A build that asks for the form of another source waits for that one
// (forms are built from what their sources stand on, so no two builds wait for each
// other); one that asks for its own source's form again, on the same thread, builds it
// without waiting. Attach and flush take no lock of their own.
#ifndef RQ_BSPLINE_CACHEDBEZIERFORM_H
#define RQ_BSPLINE_CACHEDBEZIERFORM_H

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "rq/base/Array.h"
#include "rq/base/CharString.h"
#include "rq/base/Error.h"
#include "rq/base/Mutex.h"
#include "rq/base/MutexLocker.h"
#include "rq/base/Tolerance.h"
#include "rq/base/Vector2D.h"
#include "rq/base/Vector3D.h"
#include "rq/curves/Curve.h"
#include "rq/curves/IsectProjPoint.h"
#include "rq/curves/Surface.h"
#include "rq/object/AttributeRegistry.h"
#include "rq/object/BindingEntityReference.h"
#include "rq/object/ErrorLogger.h"

namespace RQ
{

namespace CachedBezierFormDetail
{

// The geometry's point at the parameters of a record end, and how many parameters it has.
inline Error Evaluate_AtEnd(Curve const* curve, IsectProjPointEnd const& end, Vector3D& point)
{
  return curve->Evaluate(end.s[0], point);
}
inline Error Evaluate_AtEnd(Surface const* surface, IsectProjPointEnd const& end, Vector3D& point)
{
  return surface->Evaluate(Vector2D(end.s[0], end.s[1]), point);
}
constexpr int NumParameters(Curve const*) { return 1; }
constexpr int NumParameters(Surface const*) { return 2; }

} // namespace CachedBezierFormDetail

// The sources whose forms are being built, each with the thread building it (see
// Threads above).
class FormBuildGate
{
public:
  // Marks the source as built by this thread, once no other thread builds its form;
  // `ready`, called under the gate's mutex once no thread builds the source, answers
  // instead when it finds the form there (*answered set, false returned). True when this thread must unmark the
  // source (Done); false also when this thread builds it already.
  template <class Ready>
  bool Enter(void const* source, Ready ready, bool* answered)
  {
    std::unique_lock<std::mutex> lock(mutex_);
    *answered = false;
    for (;;)
    {
      auto const building = building_.find(source);
      if (building != building_.end())
      {
        if (building->second == std::this_thread::get_id())
          return false;
        done_.wait(lock);
        continue;
      }
      // No thread builds the source's form: a cache there is whole.
      if (ready())
      {
        *answered = true;
        return false;
      }
      building_.emplace(source, std::this_thread::get_id());
      return true;
    }
  }
  // Unmarks the source and wakes the threads waiting for a form.
  void Done(void const* source)
  {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      building_.erase(source);
    }
    done_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable done_;
  std::unordered_map<void const*, std::thread::id> building_;
};

template <class Source, class Form, class Cache>
struct CachedBezierForm
{
  // The source's cache attribute, or null.
  static Cache* Inquire_Cache(Source const* source)
  {
    return static_cast<Cache*>(source->Inquire_FirstAttribute(Cache::Singleton_AttributeRegistry()));
  }

  // The cached form when there is one (with its flag and error), once no other thread is
  // building it; otherwise the source's own Create_BSpline at the tolerance, turned to the
  // Bezier basis (every cached form is, whatever the caller asks for) and handed to
  // `fill`(source, form, reparameterized, error). A form that `fill` refuses is deleted
  // (nobody would own it) and the refusal returned; otherwise the form is the answer with
  // the first failure of the conversion or of Create_BSpline.
  template <class Cached, class Fill>
  static Error Lookup_OrBuild(FormBuildGate& gate, Source const* source, double tolerance, Cached cached, Fill fill,
                              Form const** form, bool* reparameterized, double* error)
  {
    auto const ready = [&]() {
      Cache const* const cache = Inquire_Cache(source);
      Form const* const existing = cache ? cached(cache) : nullptr;
      if (!existing)
        return false;
      *form = existing;
      *reparameterized = cache->Inquire_Reparameterized();
      *error = cache->Inquire_Error();
      return true;
    };
    bool answered = false;
    bool const marked = gate.Enter(source, ready, &answered);
    if (answered)
      return Error::No_errors;
    // The source is unmarked however the build ends.
    struct Unmark
    {
      FormBuildGate& gate;
      void const* source;
      bool marked;
      ~Unmark()
      {
        if (marked)
          gate.Done(source);
      }
    } const unmark{gate, source, marked};

    Form* made = nullptr;
    Error const created = source->Create_BSpline(nullptr, tolerance, &made, reparameterized, error);
    if (!made)
      return created;
    Error const converted = made->Use_BezierBasis();
    Error const filled = fill(source, made, *reparameterized, *error);
    if (filled != Error::No_errors)
    {
      made->Delete();
      return filled;
    }
    *form = made;
    return converted != Error::No_errors ? converted : created;
  }

  // Replaces the source's cache by a new one that binds `form`, with its flag and error.
  static void Attach(Source const* source, Form const* form, bool reparameterized, double error)
  {
    Flush(source);
    AttributeRegistry* registry = Cache::Singleton_AttributeRegistry();
    // Made whole under their carriers' mutexes: other threads evaluating the source or the
    // form may walk their chains meanwhile.
    Cache* cache = UnsharedAttribute::Create<Cache>(registry, const_cast<Source*>(source));
    AttributeRegistry* observers = BindingEntityReferenceAttribute::singletonAttributeRegistry_.Value();
    UnsharedAttribute::Create<BindingEntityReferenceAttribute>(observers, const_cast<Form*>(form),
                                                               cache->Inquire_Reference());
    cache->Assign_Reparameterized(reparameterized);
    cache->Assign_Error(error);
  }

  // Hands every end of the points that names the form to the source: the entity becomes
  // the source; a reparameterized form moves the end to the source's nearest point (its
  // parameters and position); a form with a positive error re-evaluates the source at the
  // end's parameters. The distances are recomputed, and a point whose distance grew by more
  // than the tolerance (the error, at least Tolerance::SamePoint_) is kept with the warning
  // "<operation>:  New distance out of tolerance\n...". The last failure of a refinement,
  // else 0; nothing is done when the form is the source itself.
  static Error Filter_IsectProjPoints(Source const* source, Form const* form, bool reparameterized, double error,
                                      Array<IsectProjPoint>* points, char const* operation)
  {
    double const tolerance = std::max(error, Tolerance::SamePoint_);
    if (static_cast<Source const*>(form) == source)
      return Error::No_errors;
    Error result = Error::No_errors;
    for (int k = 0; k < points->Size(); ++k)
    {
      IsectProjPoint& point = (*points)[k];
      double const old = point.distance;
      for (IsectProjPointEnd* end : {&point.end1, &point.end2})
      {
        Error const status = Filter_End(source, form, reparameterized, error, point, *end);
        if (status != Error::No_errors)
          result = status;
      }
      if (point.distance > old + tolerance)
        ErrorLogger::LogWarning(CharString::Sprintf(
          "%s:  New distance out of tolerance\n"
          "\tOrig distance = %g, new distance = %g, tol = %g (%5.2fx out of tol)\n",
          operation, old, point.distance, tolerance, (point.distance - old) / tolerance));
    }
    return result;
  }

  // Deletes the source's cache, and with it the form unless something else binds it.
  static void Flush(Source const* source)
  {
    if (Cache* cache = Inquire_Cache(source))
      cache->Delete();
  }

private:
  // Puts one end found on the form onto the source; the failure of its refinement, or 0.
  static Error Filter_End(Source const* source, Form const* form, bool reparameterized, double error,
                          IsectProjPoint& point, IsectProjPointEnd& end)
  {
    if (end.entity != form)
      return Error::No_errors;
    end.entity = source;
    if (!reparameterized && !(error > 0.0))
      return Error::No_errors;
    Error status = Error::No_errors;
    if (reparameterized)
    {
      IsectProjPoint nearest;
      status = source->Compute_CoordMinimumDistance(end.P, nullptr, nullptr, &nearest);
      if (status == Error::No_errors)
      {
        end.P = nearest.end1.P;
        for (int i = 0; i < CachedBezierFormDetail::NumParameters(source); ++i)
          end.s[i] = nearest.end1.s[i];
      }
    }
    else
    {
      Vector3D position;
      status = CachedBezierFormDetail::Evaluate_AtEnd(source, end, position);
      if (status == Error::No_errors)
        end.P = position;
    }
    point.Compute_Distance();
    return status;
  }
};

} // namespace RQ

#endif
