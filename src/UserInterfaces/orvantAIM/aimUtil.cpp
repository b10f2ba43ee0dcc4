// The framework utility kit compiled into the analysis module: the body list, the
// geometry test, value lookups and the hand-over of tessellations (aimUtil.h).
#include "aimUtil.h"
#include "aimUtilInternal.h"

#include <cstdio>
#include <cstring>

using namespace aimutil;

namespace
{

// listOf serves ORVANT_ANALYSISOUT from its default case, so a code added here needs its own case
// there, or it would be read as the analysis outputs.
bool knownList(int list)
{
  return list == ORVANT_GEOMETRYIN || list == ORVANT_GEOMETRYOUT ||
         list == ORVANT_ANALYSISIN || list == ORVANT_ANALYSISOUT;
}

// The list of a (known) list code: its length and its entries.
void listOf(void* aimInfo, int list, int& length, orvantObject**& entries)
{
  switch (list)
  {
  case ORVANT_GEOMETRYIN:
    length = problemOf(aimInfo).nGeomIn;
    entries = problemOf(aimInfo).geomIn;
    break;
  case ORVANT_GEOMETRYOUT:
    length = problemOf(aimInfo).nGeomOut;
    entries = problemOf(aimInfo).geomOut;
    break;
  case ORVANT_ANALYSISIN:
    length = instanceOf(aimInfo).nAnalysisIn;
    entries = instanceOf(aimInfo).analysisIn;
    break;
  default:
    length = instanceOf(aimInfo).nAnalysisOut;
    entries = instanceOf(aimInfo).analysisOut;
    break;
  }
}

// The entry of a 1-based index, after the list and common checks; null with a status.
orvantObject* entryAt(void* aimInfo, int index, int list, int& status)
{
  // The list code is judged first, so a bad code gives ORVANT_BADLIST even when aimInfo is null.
  status = knownList(list) ? checkInfo(aimInfo) : ORVANT_BADLIST;
  if (status != 0) return nullptr;
  int length = 0;
  orvantObject** entries = nullptr;
  listOf(aimInfo, list, length, entries);
  // An empty list rejects every index here. So is a negative status of aim_valueIndex passed
  // straight on as the index, as aimTransfer's scaleInput does: an unknown name (-303) comes back
  // as ORVANT_BADINDEX (-304).
  if (index < 1 || index > length)
  {
    status = ORVANT_BADINDEX;
    return nullptr;
  }
  return entries[index - 1];
}

// 0-based position of a body among the instance's bodies, or -1.
int bodyPosition(const orvantInstanceRecord& rec, kvo body)
{
  // Compares handles, not shapes, and searches only the bodies, not the tessellations stored
  // behind them.
  for (int k = 0; k < rec.nBody; k++)
    if (rec.bodies[k] == body) return k;
  return -1;
}

int clearTess(orvantInstanceRecord& rec, kvo body)
{
  const int k = bodyPosition(rec, body);
  if (k < 0)
  {
    std::printf(" Orvant Info: Matching Body not in list! (aim_setTess)\n");
    return ORVANT_NOTFOUND;
  }
  // Taken by reference so that the null below lands in the record, which would otherwise keep a
  // handle to a deleted object. A body without a tessellation is no error.
  kvo& tess = rec.bodies[rec.nBody + k];
  if (tess != nullptr) KV_deleteObject(tess);
  tess = nullptr;
  return 0;
}

int storeTess(orvantInstanceRecord& rec, kvo tess)
{
  kvo body = nullptr;
  int state = 0, npts = 0;
  const int status = KV_statusTessBody(tess, &body, &state, &npts);
  if (status < 0) return status;
  if (status == KV_OUTSIDE) return ORVANT_NOTESS;
  const int k = bodyPosition(rec, body);
  if (k < 0)
  {
    std::printf(" Orvant Info: Tessellation Body not in list! (aim_setTess)\n");
    return ORVANT_NOTFOUND;
  }
  kvo& slot = rec.bodies[rec.nBody + k];
  // A stored tessellation is not replaced: the caller first clears it by passing the body to
  // aim_setTess. Storing the same handle twice is refused too.
  if (slot != nullptr) return ORVANT_HASTESS;
  // The handle itself is kept, not a copy, and clearTess later deletes that object, so the caller
  // must not delete it while it is stored here.
  slot = tess;
  return 0;
}

} // namespace

extern "C" int aim_getBodies(void* aimInfo, const char** intents, int* nBody, kvo** bodies)
{
  // Cleared before the check so that a failing call leaves no stale values; an output that is not
  // wanted may be null.
  if (nBody != nullptr) *nBody = 0;
  if (bodies != nullptr) *bodies = nullptr;
  const int status = checkInfo(aimInfo);
  if (status != 0) return status;
  const orvantInstanceRecord& rec = instanceOf(aimInfo);
  if (intents != nullptr) *intents = static_cast<const char*>(rec.intents);
  if (nBody != nullptr) *nBody = rec.nBody;
  if (bodies != nullptr) *bodies = rec.bodies;
  return 0;
}

extern "C" int aim_geometryChanged(void* aimInfo)
{
  const int status = checkInfo(aimInfo);
  if (status != 0) return status;
  // Equal serial numbers count as current: 5 and 5 give 0, while geometry 4 with instance 5 gives
  // ORVANT_OLDGEOM.
  return problemOf(aimInfo).geomSerial < instanceOf(aimInfo).serial ? ORVANT_OLDGEOM : 0;
}

extern "C" int aim_valueIndex(void* aimInfo, const char* name, int list)
{
  if (!knownList(list)) return ORVANT_BADLIST;
  const int status = checkInfo(aimInfo);
  if (status != 0) return status;
  int length = 0;
  orvantObject** entries = nullptr;
  listOf(aimInfo, list, length, entries);
  // Comes before the empty test, so asking for the length of an empty list gives 0 and not
  // ORVANT_NOTFOUND.
  if (name == nullptr) return length;
  if (length <= 0) return ORVANT_NOTFOUND;
  for (int i = 1; i <= length; i++)
  {
    const char* entryName = entries[i - 1]->name;
    if (entryName == nullptr)
    {
      std::printf(" aimUtil Info: object %d with NULL name!\n", i);
      continue;
    }
    // Case matters, and among duplicate names the lowest index wins.
    if (std::strcmp(entryName, name) == 0) return i;
  }
  return ORVANT_NOTFOUND;
}

extern "C" int aim_valueAt(void* aimInfo, int index, int list, orvantValue** value)
{
  int status = 0;
  orvantObject* entry = entryAt(aimInfo, index, list, status);
  if (entry == nullptr) return status;
  // Hands out the record's own pointer, so writing through it changes the framework's value. With
  // a null value the call is just an index check.
  if (value != nullptr) *value = static_cast<orvantValue*>(entry->blind);
  return 0;
}

extern "C" int aim_valueName(void* aimInfo, int index, int list, const char** name)
{
  int status = 0;
  orvantObject* entry = entryAt(aimInfo, index, list, status);
  if (entry == nullptr) return status;
  // The name can be null with status 0, since an unnamed entry is not refused here.
  if (name != nullptr) *name = entry->name;
  return 0;
}

extern "C" int aim_instancePointer(void* aimInfo, void** store)
{
  const int status = checkInfo(aimInfo);
  if (status != 0) return status;
  if (store != nullptr) *store = instanceOf(aimInfo).instStore;
  return 0;
}

extern "C" int aim_setTess(void* aimInfo, kvo object)
{
  const int status = checkInfo(aimInfo);
  if (status != 0) return status;
  if (object == nullptr) return ORVANT_NULLHANDLE;
  if (object->magicnumber != KV_MAGIC) return ORVANT_NOTKERNEL;
  orvantInstanceRecord& rec = instanceOf(aimInfo);
  // The class is read only after the null and magic tests, as it has no meaning in an object that
  // is not the kernel's.
  if (object->oclass == KV_BODY) return clearTess(rec, object);
  return storeTess(rec, object);
}
