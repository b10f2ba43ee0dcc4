// Kelvane::KVIntersection<Dim>: the intersection curves of a source body with a tool body
// (for each curve the source face it lies on, then the edge), with the source faces they
// cross; replaceFaces, a body rebuilt with faces replaced or removed; and the Booleans
// subtract and intersect, whose results come back as owned models.
//
// Contract: an intersection owns its pair list and the model of its edges and releases
// both when destroyed (a failed deletion is reported, never raised); wrappers of its faces
// and edges must not outlive it; it is not copied. It borrows the context. A negative
// kernel status raises KelvaneException; an odd face list fails "faces.size() % 2 == 0".
// Bodies made here stay in the context until a model that owns them is deleted. Only
// Dim = 3 is used. Not thread safe.
#ifndef VARN_MESHING_KELVANE_KVINTERSECTION_H
#define VARN_MESHING_KELVANE_KVINTERSECTION_H

#include <vector>

#include "Meshing/Kelvane/KVBody.h"
#include "Meshing/Kelvane/KVFace.h"
#include "Meshing/Kelvane/KVModel.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "kelvane/kvOperations.h"

namespace VARN
{
namespace Kelvane
{

// The distinct faces at the even positions of nPair (face, edge) pairs, in the order of
// their first pair; empty for no pairs.
template<int Dim>
std::vector<KVFace<Dim>> uniqueFaces(const kvo* pairs, int nPair)
{
  std::vector<KVFace<Dim>> faces;
  for (int i = 0; i < nPair; ++i)
  {
    const KVFace<Dim> face{KVObject(pairs[2 * i])};
    bool seen = false;
    for (const KVFace<Dim>& f : faces)
      seen = seen || f.obj() == face.obj();
    if (!seen)
      faces.push_back(face);
  }
  return faces;
}

template<int Dim>
class KVIntersection
{
public:
  KVIntersection(const KVBody<Dim>& source, const KVBody<Dim>& tool)
    : context_(static_cast<const KVContext&>(source)), source_(source.obj())
  {
    const int status = KV_intersection(source_, tool.obj(), &nEdge_, &pairs_, &model_);
    if (status < 0)
      VARN_THROW(KelvaneException(status));
  }
  KVIntersection(const KVIntersection&) = delete;
  KVIntersection& operator=(const KVIntersection&) = delete;

  ~KVIntersection()
  {
    KV_free(pairs_);
    const int status = KV_deleteObject(model_);
    if (status >= 0)
      return;
    // An exception may not leave a destructor: report the status and carry on.
    try
    {
      KelvaneException report(status);
      report.during("While trying to delete the intersection model");
      report.what();
    }
    catch (...)
    {
    }
  }

  // The source faces the edges lie on, each once, in the order of its first pair.
  std::vector<KVFace<Dim>> uniqueFaces() const { return Kelvane::uniqueFaces<Dim>(pairs_, nEdge_); }

  const KVContext& context() const { return context_; }
  kvo source() const { return source_; }
  int nEdge() const { return nEdge_; }
  const kvo* pairs() const { return pairs_; }
  kvo model() const { return model_; }

private:
  KVContext context_;
  kvo source_;
  int nEdge_ = 0;
  kvo* pairs_ = nullptr;
  kvo model_ = nullptr;
};

// The body with each pair (face of the body, replacement face or null to remove it) applied.
template<int Dim>
KVBody<Dim> replaceFaces(const KVBody<Dim>& body, const std::vector<kvo>& faces)
{
  KVBody<Dim> result(static_cast<const KVContext&>(body));
  VARN_ASSERT(faces.size() % 2 == 0);
  kvo handle = nullptr;
  const int status = KV_replaceFaces(body.obj(), (int)(faces.size() / 2), faces.data(), &handle);
  if (status < 0)
    VARN_THROW(KelvaneException(status));
  result = KVBody<Dim>(KVObject(handle));
  return result;
}

// The second body taken out of the first, and the part of the model's bodies inside the
// body; both as owned models.
KVModel<3> subtract(const KVBody<3>& body, const KVBody<3>& tool);
KVModel<3> intersect(const KVModel<3>& model, const KVBody<3>& tool);

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVINTERSECTION_H
