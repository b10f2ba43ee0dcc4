// The process-wide basis cache: one atomic slot per type value, the element types' bases
// built with the mapper, any other value's basis published on its first request.
#include "rq/cmesh/CMeshElementBasisMapper.h"

#include <memory>

#include "CMeshElementTypes.h"
#include "rq/cmesh/CMeshElementBasis.h"

namespace RQ
{

CMeshElementBasisMapper& CMeshElementBasisMapper::Singleton()
{
  static CMeshElementBasisMapper mapper;
  return mapper;
}

CMeshElementBasisMapper::CMeshElementBasisMapper()
{
  for (std::atomic<CMeshElementBasis const*>& slot : bases_)
    slot.store(nullptr, std::memory_order_relaxed);
  // Building a basis asks for the bases it derives from, which are built first.
  for (int value = 0; value < 256; ++value)
    if (CMeshElementType_IsElement(static_cast<CMeshElement::Type>(value)))
      Inquire_Basis(static_cast<CMeshElement::Type>(value));
}

CMeshElementBasisMapper::~CMeshElementBasisMapper()
{
  for (std::atomic<CMeshElementBasis const*>& slot : bases_)
    std::unique_ptr<CMeshElementBasis const> owned(slot.exchange(nullptr)); // deletes the basis
}

CMeshElementBasis const* CMeshElementBasisMapper::Inquire_Basis(CMeshElement::Type type)
{
  std::atomic<CMeshElementBasis const*>& slot = bases_[type];
  if (CMeshElementBasis const* basis = slot.load(std::memory_order_acquire))
    return basis;
  // The constructor is private to the mapper, so the basis is made here and owned at once.
  std::unique_ptr<CMeshElementBasis const> fresh(new CMeshElementBasis(type, *this));
  CMeshElementBasis const* expected = nullptr;
  if (slot.compare_exchange_strong(expected, fresh.get(), std::memory_order_acq_rel, std::memory_order_acquire))
    return fresh.release();
  return expected; // another thread published its copy first
}

} // namespace RQ
