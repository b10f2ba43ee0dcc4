// What the utility kit's units share: the common checks of the module-information
// record and the records it leads to (aimUtil.h gives the contract).
#ifndef USERINTERFACES_ORVANTAIM_AIMUTILINTERNAL_H
#define USERINTERFACES_ORVANTAIM_AIMUTILINTERNAL_H

#include "orvant/orvantRecords.h"

namespace aimutil
{

// 0, ORVANT_NULLINFO or ORVANT_BADMAGIC.
inline int checkInfo(const void* aimInfo)
{
  if (aimInfo == nullptr) return ORVANT_NULLINFO;
  if (static_cast<const orvantModuleInfo*>(aimInfo)->magicnumber != ORVANT_MAGIC)
    return ORVANT_BADMAGIC;
  return 0;
}

inline orvantModuleInfo& infoOf(void* aimInfo)
{
  return *static_cast<orvantModuleInfo*>(aimInfo);
}

inline orvantInstanceRecord& instanceOf(void* aimInfo)
{
  return *static_cast<orvantInstanceRecord*>(infoOf(aimInfo).analysis);
}

inline orvantProblemRecord& problemOf(void* aimInfo)
{
  return *static_cast<orvantProblemRecord*>(infoOf(aimInfo).problem);
}

} // namespace aimutil

#endif
