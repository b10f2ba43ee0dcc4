// The utility kit's sensitivity operations (aimUtil.h): design-parameter selection and
// the velocities of tessellation points, through the solid modeller of the problem.
#include "aimUtil.h"
#include "aimUtilInternal.h"

#include <cstring>
#include <vector>

#include "lathor/lathorSensitivity.h"

using namespace aimutil;

namespace
{

void* modellerOf(void* aimInfo)
{
  return problemOf(aimInfo).modeller;
}

// The tessellation of body ibody (from 1) of the instance, or a status.
int tessOf(void* aimInfo, int ibody, kvo& tess)
{
  const orvantInstanceRecord& rec = instanceOf(aimInfo);
  if (ibody < 1 || ibody > rec.nBody) return ORVANT_BADINDEX;
  // The array holds nBody bodies and then their tessellations: with nBody = 3, body 2 has its
  // tessellation at index 4.
  tess = rec.bodies[rec.nBody + ibody - 1];
  return tess == nullptr ? ORVANT_NOTFOUND : 0;
}

// Hands a copy of n velocities out in a kernel-allocated array.
int handOut(const double* vels, int n, int* npts, double** dxyz)
{
  // Room for at least one point is requested, so an empty result still hands out an array and a
  // null pointer here means a failed allocation.
  double* copy = static_cast<double*>(KV_alloc(sizeof(double) * 3 * static_cast<size_t>(n > 0 ? n : 1)));
  if (copy == nullptr) return ORVANT_MALLOC;
  if (n > 0) std::memcpy(copy, vels, sizeof(double) * 3 * static_cast<size_t>(n));
  *npts = n;
  *dxyz = copy;
  return 0;
}

// Velocities of every global point of a closed tessellation of body ibody: the face
// points through the faces, then the nodes and the edge points themselves.
int globalVelocities(void* modl, int ibody, kvo tess, std::vector<double>& vels)
{
  kvo body = nullptr;
  int state = 0, nglobal = 0;
  int status = KV_statusTessBody(tess, &body, &state, &nglobal);
  // A positive status becomes ORVANT_NOTESS, while negative kernel errors pass through unchanged.
  if (status != 0) return status < 0 ? status : ORVANT_NOTESS;
  vels.assign(3 * static_cast<size_t>(nglobal), 0.0);
  int nface = 0;
  kvo* faces = nullptr;
  status = KV_getBodyTopos(body, nullptr, KV_FACE, &nface, &faces);
  if (status != 0) return status;
  // Only the count is needed, so the list is released before the loop below can return early.
  KV_free(faces);
  for (int f = 1; f <= nface; f++)
  {
    int n = 0;
    const double* v = nullptr;
    status = lathorGetTessVel(modl, ibody, KV_FACE, f, tess, &n, &v);
    if (status != 0) return status;
    for (int j = 1; j <= n; j++)
    {
      int g = 0;
      if ((status = KV_localToGlobal(tess, f, j, &g)) != 0) return status;
      // Both indices count from 1 and a point has 3 numbers, so global point 5 starts at entry 12.
      // A point shared by several faces holds the value of the last one until the pass below.
      std::memcpy(&vels[3 * (g - 1)], &v[3 * (j - 1)], 3 * sizeof(double));
    }
  }
  for (int g = 1; g <= nglobal; g++)
  {
    int ptype = 0, pindex = 0;
    double xyz[3];
    if ((status = KV_getGlobal(tess, g, &ptype, &pindex, xyz)) != 0) return status;
    // Type 0 is a node and a positive type is the point's position along edge pindex; both replace
    // what the faces wrote. A point with a negative type keeps its face velocity.
    if (ptype == 0)
      status = lathorGetVel(modl, ibody, KV_NODE, pindex, 1, nullptr, &vels[3 * (g - 1)]);
    else if (ptype > 0)
    {
      int n = 0;
      const double* v = nullptr;
      status = lathorGetTessVel(modl, ibody, KV_EDGE, pindex, tess, &n, &v);
      if (status == 0 && ptype <= n) std::memcpy(&vels[3 * (g - 1)], &v[3 * (ptype - 1)], 3 * sizeof(double));
    }
    if (status != 0) return status;
  }
  return 0;
}

} // namespace

extern "C" int aim_setSensitivity(void* aimInfo, const char* name, int irow, int icol)
{
  try
  {
    int status = checkInfo(aimInfo);
    if (status != 0) return status;
    if (name == nullptr) return ORVANT_NOTFOUND;
    void* modl = modellerOf(aimInfo);
    int nbrch = 0, npmtr = 0, nbody = 0;
    if ((status = lathorInfo(modl, &nbrch, &npmtr, &nbody)) != 0) return status;
    for (int ipmtr = 1; ipmtr <= npmtr; ipmtr++)
    {
      int type = 0, nrow = 0, ncol = 0;
      char pname[LATHOR_NAMELEN] = {0};
      if ((status = lathorGetPmtr(modl, ipmtr, &type, &nrow, &ncol, pname)) != 0) return status;
      if (std::strcmp(pname, name) != 0) continue;
      if (irow < 1 || irow > nrow || icol < 1 || icol > ncol) return ORVANT_BADINDEX;
      // Parameters count from 1, so index 0 picks no single one. This zero is written before the
      // unit velocity, and the rebuild follows both so that it works with the new velocities.
      if ((status = lathorSetVelD(modl, 0, 0, 0, 0.0)) != 0) return status;
      if ((status = lathorSetVelD(modl, ipmtr, irow, icol, 1.0)) != 0) return status;
      int builtTo = 0;
      if ((status = lathorBuild(modl, 0, &builtTo, &nbody)) != 0) return status;
      // Recorded only after the rebuild has succeeded, so a failure leaves the earlier choice in
      // the record.
      orvantModuleInfo& info = infoOf(aimInfo);
      info.sensPmtr = ipmtr;
      info.sensRow = irow;
      info.sensCol = icol;
      return 0;
    }
    return ORVANT_NOTFOUND;
  }
  catch (...)
  {
    return ORVANT_EXCEPTION;
  }
}

// Selects no parameter itself: the velocities come from the modeller's current state, so
// aim_setSensitivity has to be called first.
extern "C" int aim_getSensitivity(void* aimInfo, int ibody, int oclass, int index, int* npts,
                                  double** dxyz)
{
  try
  {
    if (npts == nullptr || dxyz == nullptr) return ORVANT_BADVALUE;
    *npts = 0;
    *dxyz = nullptr;
    int status = checkInfo(aimInfo);
    if (status != 0) return status;
    kvo tess = nullptr;
    if ((status = tessOf(aimInfo, ibody, tess)) != 0) return status;
    void* modl = modellerOf(aimInfo);
    // A node is a single point and its velocity is asked for without the tessellation, yet the
    // check above still requires the body to have one.
    if (oclass == KV_NODE)
    {
      double vel[3];
      if ((status = lathorGetVel(modl, ibody, KV_NODE, index, 1, nullptr, vel)) != 0) return status;
      return handOut(vel, 1, npts, dxyz);
    }
    int n = 0;
    const double* v = nullptr;
    if ((status = lathorGetTessVel(modl, ibody, oclass, index, tess, &n, &v)) != 0) return status;
    return handOut(v, n, npts, dxyz);
  }
  catch (...)
  {
    return ORVANT_EXCEPTION;
  }
}

extern "C" int aim_bodySensitivity(void* aimInfo, const char* name, int irow, int icol,
                                   int ibody, int* npts, double** dxyz)
{
  try
  {
    if (npts == nullptr || dxyz == nullptr) return ORVANT_BADVALUE;
    *npts = 0;
    *dxyz = nullptr;
    // This call also checks aimInfo, which the helpers below dereference without a test. The body
    // number is tested only afterwards, so a bad ibody returns with the new selection already in
    // place.
    int status = aim_setSensitivity(aimInfo, name, irow, icol);
    if (status != 0) return status;
    kvo tess = nullptr;
    if ((status = tessOf(aimInfo, ibody, tess)) != 0) return status;
    std::vector<double> vels;
    if ((status = globalVelocities(modellerOf(aimInfo), ibody, tess, vels)) != 0) return status;
    return handOut(vels.data(), static_cast<int>(vels.size() / 3), npts, dxyz);
  }
  catch (...)
  {
    // Also reached when the velocity vector cannot get its memory; an exception must not leave
    // through the C interface.
    return ORVANT_EXCEPTION;
  }
}
