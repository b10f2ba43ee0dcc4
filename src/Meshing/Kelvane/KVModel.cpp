// Building, owning and reading kernel models.
#include "Meshing/Kelvane/KVModel.h"

#include <algorithm>

#include "Meshing/Kelvane/KVStatus.h"

namespace VARN
{
namespace Kelvane
{

namespace
{

// Hands back the class too, so that a caller can test what it was given. The list is the kernel's
// and is not freed by the callers, unlike the face list in nFaces.
void children(kvo model, int& oclass, int& n, kvo*& list)
{
  kvo geom = nullptr;
  int mtype = 0;
  double reals[4] = {0, 0, 0, 0};
  int* senses = nullptr;
  checkStatus(KV_getTopology(model, &geom, &oclass, &mtype, reals, &n, &list, &senses));
}
} // namespace

template<int Dim>
void KVModel<Dim>::make(int n, const kvo* bodies)
{
  checkStatus(KV_makeTopology(context_, nullptr, KV_MODEL, 0, nullptr, n, bodies, nullptr, &obj_));
}

// Delegates to the empty constructor, so the object counts as constructed before load runs. If
// load raises, the destructor still runs and deletes a handle that was already set.
template<int Dim>
KVModel<Dim>::KVModel(const KVContext& context, const std::string& filename, int bitFlag)
  : KVModel(context)
{
  load(filename, bitFlag);
}

template<int Dim>
KVModel<Dim>::KVModel(const KVObject& object) : KVObject(object), autoDelete_(true)
{
  int oclass = 0, mtype = 0;
  kvo top = nullptr, prev = nullptr, next = nullptr;
  checkStatus(KV_getInfo(obj_, &oclass, &mtype, &top, &prev, &next));
  // For a body, make overwrites obj_ with the new model's handle, so the destructor deletes the
  // model and not the bare body handle.
  if (oclass == KV_BODY)
  {
    const KVBody<Dim> body(object);
    const kvo handle = body.obj();
    make(1, &handle);
    return;
  }
  // A failed check leaves the constructor by an exception, so the destructor does not run and the
  // foreign object is not deleted.
  VARN_ASSERT_MSG(oclass == 26, "Class should be BODY (%d) or MODEL (%d): oclass = %d", KV_BODY, KV_MODEL,
                  oclass);
}

template<int Dim>
KVModel<Dim>::KVModel(kvo object) : KVModel(KVObject(object))
{
}

// The body is told of its model only after make has succeeded, because obj_ has no model to pass
// on before that.
template<int Dim>
KVModel<Dim>::KVModel(KVBody<Dim>& body) : KVObject(static_cast<const KVContext&>(body)), autoDelete_(true)
{
  const kvo handle = body.obj();
  make(1, &handle);
  body.setModel(obj_);
}

// The context comes from the first body. at(0) raises std::out_of_range for an empty list before
// any kernel call is made.
template<int Dim>
KVModel<Dim>::KVModel(const std::vector<KVBody<Dim>>& bodies)
  : KVObject(static_cast<const KVContext&>(bodies.at(0))), autoDelete_(true)
{
  std::vector<kvo> handles;
  for (const KVBody<Dim>& body : bodies)
    handles.push_back(body.obj());
  make((int)handles.size(), handles.data());
  for (const KVBody<Dim>& body : bodies)
    body.setModel(obj_);
}

// The base constructor only copies the handle. The source must be emptied by hand, or both
// destructors would delete the same model.
template<int Dim>
KVModel<Dim>::KVModel(KVModel&& model) : KVObject(model), autoDelete_(model.autoDelete_)
{
  model.obj_ = nullptr;
}

template<int Dim>
KVModel<Dim>& KVModel<Dim>::operator=(KVModel&& model)
{
  // The base assignment raises if the contexts differ. It comes first, so a refused move leaves
  // the handles and ownership of both sides as they were.
  KVObject::operator=(model);
  // The ownership travels with the handle.
  autoDelete_ = model.autoDelete_;
  model.autoDelete_ = false;
  model.obj_ = nullptr;
  return *this;
}

template<int Dim>
KVModel<Dim>::~KVModel()
{
  // Copies, released models and emptied sources of a move all stop here.
  if (!autoDelete_ || obj_ == nullptr)
    return;
  const int status = KV_deleteObject(obj_);
  if (status >= 0)
    return;
  // An exception may not leave a destructor: report the status and carry on.
  try
  {
    KelvaneException report(status);
    report.during("While trying to delete the model");
    report.what();
  }
  catch (...)
  {
  }
}

template<int Dim>
void KVModel<Dim>::load(const std::string& filename, int bitFlag)
{
  checkStatus(KV_loadModel(context_, bitFlag, filename.c_str(), &obj_));
}

template<int Dim>
void KVModel<Dim>::save(const std::string& filename) const
{
  checkStatus(KV_saveModel(obj_, filename.c_str()));
}

template<int Dim>
std::vector<KVBody<Dim>> KVModel<Dim>::getBodies() const
{
  int oclass = 0, n = 0;
  kvo* list = nullptr;
  children(obj_, oclass, n, list);
  VARN_ASSERT(oclass == 26);
  std::vector<KVBody<Dim>> bodies;
  for (int i = 0; i < n; ++i)
    bodies.emplace_back(KVObject(list[i]));
  return bodies;
}

// An entity that two bodies share is listed once for each of them, since nothing removes repeats.
template<int Dim>
std::vector<kvo> KVModel<Dim>::getChildren() const
{
  std::vector<kvo> handles;
  for (const KVBody<Dim>& body : getBodies())
  {
    for (const KVNode<Dim>& node : body.getNodes())
      handles.push_back(node.obj());
    for (const KVEdge<Dim>& edge : body.getEdges())
      handles.push_back(edge.obj());
    for (const KVFace<Dim>& face : body.getFaces())
      handles.push_back(face.obj());
  }
  return handles;
}

template<int Dim>
int KVModel<Dim>::nFaces() const
{
  int oclass = 0, n = 0;
  kvo* list = nullptr;
  children(obj_, oclass, n, list);
  int total = 0;
  for (int i = 0; i < n; ++i)
  {
    int count = 0;
    kvo* faces = nullptr;
    const int status = KV_getBodyTopos(list[i], nullptr, KV_FACE, &count, &faces);
    // The list is freed before the status is tested, so that a raised status does not leak it.
    // Only the count is needed: bodies of 6 and 3 faces give 9.
    KV_free(faces);
    checkStatus(status);
    total += count;
  }
  return total;
}

template<int Dim>
Real KVModel<Dim>::getSize() const
{
  double box[6] = {0, 0, 0, 0, 0, 0};
  checkStatus(KV_getBoundingBox(obj_, box));
  // The box holds the three minima, then the three maxima. For 0, 0, 0, 2, 5, 1 the extents are 2,
  // 5 and 1, and the result is 5.
  return std::max(box[5] - box[2], std::max(box[4] - box[1], box[3] - box[0]));
}

template class KVModel<2>;
template class KVModel<3>;

} // namespace Kelvane
} // namespace VARN
