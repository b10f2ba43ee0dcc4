// The potential-flow module's own store on a discretisation record (moduleStore): the
// element reference arrays and the bound's body and face list, shared by the
// data-transfer entry points.
//
// Contract:
//  - BoundDiscrStore is made by aimDiscr with `new` (the record is a C layout that holds
//    it by void pointer) and destroyed by aimFreeDiscr through lipFreeDiscrStore.
//  - nodeRefs_ holds six zeroed ints per element, dataRefs_ one per element; the element
//    records of the record point into them.
//  - bodies_: per body of the bound, its 1-based body index and its matching faces
//    (1-based, ascending), including faces whose tessellation could not be read.
//  - Entry points that catch everything: lipGuarded runs a body and turns an exception
//    into ORVANT_EXCEPTION as lipCatchAll does (LIPEntryGuard.h).
#ifndef USERINTERFACES_ORVANTAIM_LIPDISCRSTORE_H
#define USERINTERFACES_ORVANTAIM_LIPDISCRSTORE_H

#include <vector>

#include "UserInterfaces/orvantAIM/LIPEntryGuard.h"
#include "UserInterfaces/orvantAIM/LIPMeshCreation.h"
#include "orvant/orvantRecords.h"

namespace VARN
{

struct BoundBodyFaces
{
  int body = 0;
  std::vector<int> faces;
};

struct BoundDiscrStore
{
  explicit BoundDiscrStore(int elemCount)
    : nodeRefs_(6 * static_cast<size_t>(elemCount), 0), dataRefs_(static_cast<size_t>(elemCount), 0) {}
  std::vector<int> nodeRefs_;
  std::vector<int> dataRefs_;
  std::vector<BoundBodyFaces> bodies_;
};

inline BoundDiscrStore* lipDiscrStore(const orvantDiscr* discr)
{
  return static_cast<BoundDiscrStore*>(discr->moduleStore);
}

template <class Body>
int lipGuarded(const char* entry, Body body)
{
  return lipCatchAll(entry, body);
}

} // namespace VARN

#endif
