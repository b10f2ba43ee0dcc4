// Kelvane::KVModel<Dim>: a kernel model (the container of bodies), built from bodies,
// wrapped, loaded or saved; it hands out its bodies, their entity handles, its face count
// and its size.
//
// Contract: a model wrapper can own its kernel model: every creating constructor and the
// wrapping of an existing model or body own it (setAutoDelete(false) lets go), and the
// destructor then deletes it. A copy shares the model and never owns it; a move takes the
// handle and the ownership with it and leaves the source empty and not owning. Neither
// assignment deletes the model the target held before. Deleting a model lets go of its
// bodies; bodies another holder keeps stay alive. The context is never closed. A negative
// status raises KelvaneException; wrapping another class fails "oclass == 26". Not
// thread safe.
#ifndef VARN_MESHING_KELVANE_KVMODEL_H
#define VARN_MESHING_KELVANE_KVMODEL_H

#include <string>
#include <vector>

#include "Meshing/Kelvane/KVBody.h"
#include "Meshing/Kelvane/KVObject.h"
#include "tools/Real.h"
#include "tools/VARNException.h"

namespace VARN
{
namespace Kelvane
{

template<int Dim>
class KVModel : public KVObject
{
public:
  // Empty until load.
  explicit KVModel(const KVContext& context) : KVObject(context), autoDelete_(true) {}
  KVModel(const KVContext& context, const std::string& filename, int bitFlag);
  // A MODEL is taken over; a BODY is put into a new one-body model.
  explicit KVModel(const KVObject& object);
  explicit KVModel(kvo object);
  explicit KVModel(KVBody<Dim>& body);
  // A new model of the bodies, in list order (the list must not be empty).
  explicit KVModel(const std::vector<KVBody<Dim>>& bodies);
  KVModel(KVModel&& model);
  KVModel(const KVModel& model) : KVObject(model), autoDelete_(false) {}
  KVModel& operator=(KVModel&& model);
  KVModel& operator=(const KVModel& model)
  {
    KVObject::operator=(model);
    return *this;
  }
  ~KVModel();

  void setAutoDelete(bool autoDelete) { autoDelete_ = autoDelete; }

  // Replaces the handle (a model held before is not deleted); flags are the kernel's.
  void load(const std::string& filename, int bitFlag);
  void save(const std::string& filename) const;

  std::vector<KVBody<Dim>> getBodies() const;
  // Handles of the nodes, then edges, then faces of each body in turn.
  std::vector<kvo> getChildren() const;
  void setChildren(std::vector<kvo>&) { VARN_DEVELOPER_EXCEPTION("should not be reached"); }
  int nFaces() const;
  // The largest extent of the bounding box.
  Real getSize() const;

protected:
  void make(int n, const kvo* bodies);

  bool autoDelete_;
};

} // namespace Kelvane
} // namespace VARN

#endif // VARN_MESHING_KELVANE_KVMODEL_H
