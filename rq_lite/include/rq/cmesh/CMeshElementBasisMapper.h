// CMeshElementBasisMapper: the process-wide cache of one CMeshElementBasis per element
// type value, through which every compressed record evaluates its geometry.
//
// Singleton() builds the one mapper on its first call (the once-only initialisation of a
// function-local static) and with it, in that one step, the bases of all 29 element types,
// which log nothing. Inquire_Basis never returns null: a value without a basis (NoType, a
// super-type, a non-member) gets an empty basis on its first request, which logs the
// basis's construction messages then and is cached like any other, so asking again logs
// nothing new.
//
// Threads: the mapper takes no lock. The element types' bases exist before the first
// lookup can run, so their lookups only read; a basis made later for another value is
// published into its slot by one atomic exchange (two threads that ask at once may both
// build it and log its messages; one copy is kept and both receive it).
//
// Ownership: the mapper owns every basis and deletes them all when it is destroyed at
// process exit.
#ifndef RQ_CMESH_CMESHELEMENTBASISMAPPER_H
#define RQ_CMESH_CMESHELEMENTBASISMAPPER_H

#include <atomic>

#include "rq/cmesh/CMeshElement.h"

namespace RQ
{

class CMeshElementBasis;

class CMeshElementBasisMapper
{
public:
  static CMeshElementBasisMapper& Singleton();

  // The basis of the type, built and cached on its first request; never null.
  CMeshElementBasis const* Inquire_Basis(CMeshElement::Type type);

  ~CMeshElementBasisMapper();
  CMeshElementBasisMapper(CMeshElementBasisMapper const&) = delete;
  CMeshElementBasisMapper& operator=(CMeshElementBasisMapper const&) = delete;

private:
  // One slot per type value (the type is one byte); null until the basis is built.
  std::atomic<CMeshElementBasis const*> bases_[256];

  CMeshElementBasisMapper();
};

} // namespace RQ

#endif
