// PeriodicBCNodeMap: a pair of periodic boundary-trace groups with a map between them.
// As a node map it maps DOF numbers of the left boundary to those of the right boundary
// (mapR2L holds the inverse); as an element map it maps trace positions of the left group
// to trace positions of the right group (mapR2L stays empty). A plain value.
#ifndef VARN_FIELD_PARTITION_PERIODICBCNODEMAP_H
#define VARN_FIELD_PARTITION_PERIODICBCNODEMAP_H

#include <map>

namespace VARN
{

struct PeriodicBCNodeMap
{
  int bndGroupL = -1;
  int bndGroupR = -1;
  std::map<int, int> mapL2R;
  std::map<int, int> mapR2L;
};

} // namespace VARN

#endif // VARN_FIELD_PARTITION_PERIODICBCNODEMAP_H
