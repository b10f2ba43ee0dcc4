// The modeller stand-in's sensitivity interface (lathorSensitivity.h): a model without
// design parameters over a kernel model, whose velocities are all zero.
#include "lathor/lathorSensitivity.h"

#include <vector>

namespace
{

// The model's bodies, or a status.
int modelBodies(void* modl, int& nbody, kvo*& bodies)
{
  if (modl == nullptr) return LATHOR_NULLMODEL;
  const kvo model = static_cast<kvo>(modl);
  // The class is compared along with the magic number, because a body or any other kernel object
  // carries the same magic and would otherwise pass as a model.
  if (model->magicnumber != KV_MAGIC || model->oclass != KV_MODEL) return LATHOR_NOTMODEL;
  kvo geom = nullptr;
  int oclass = 0, mtype = 0;
  int* senses = nullptr;
  double limits[4];
  const int status = KV_getTopology(model, &geom, &oclass, &mtype, limits, &nbody, &bodies, &senses);
  return status == 0 ? 0 : LATHOR_NOTMODEL;
}

// The body of index ibody, checked with its entity of (oclass, index).
int checkEntity(void* modl, int ibody, int oclass, int index, kvo& body)
{
  int nbody = 0;
  kvo* bodies = nullptr;
  int status = modelBodies(modl, nbody, bodies);
  if (status != 0) return status;
  // Body indexes count from 1: with two bodies, 1 and 2 pass and select bodies[0] and bodies[1],
  // while 0 and 3 are refused before the array is read.
  if (ibody < 1 || ibody > nbody) return LATHOR_BADINDEX;
  if (oclass != KV_NODE && oclass != KV_EDGE && oclass != KV_FACE) return LATHOR_BADINDEX;
  body = bodies[ibody - 1];
  int ntopo = 0;
  kvo* topos = nullptr;
  // The list is fetched just for its length, the upper bound of index, and is freed at once.
  status = KV_getBodyTopos(body, nullptr, oclass, &ntopo, &topos);
  if (status != 0) return LATHOR_BADINDEX;
  KV_free(topos);
  return index >= 1 && index <= ntopo ? 0 : LATHOR_BADINDEX;
}

// Number of tessellation points of the entity in tess, a tessellation of body.
int tessPoints(kvo tess, kvo body, int oclass, int index, int& npts)
{
  kvo tessBody = nullptr;
  int state = 0, nglobal = 0;
  // The null test must come first, since the kernel reads through tess. The body is compared by
  // identity, so a tessellation of a geometrically equal copy is refused too.
  if (tess == nullptr || KV_statusTessBody(tess, &tessBody, &state, &nglobal) < 0 || tessBody != body)
    return LATHOR_BADTESS;
  // A node is a single point and needs no query, so the edge and face calls below never see one.
  if (oclass == KV_NODE)
  {
    npts = 1;
    return 0;
  }
  const double* xyz = nullptr;
  const double* par = nullptr;
  int status = 0;
  if (oclass == KV_EDGE)
    status = KV_getTessEdge(tess, index, &npts, &xyz, &par);
  else
  {
    // The face query fills all of these, but npts alone is used.
    const int *ptype = nullptr, *pindex = nullptr, *tris = nullptr, *tric = nullptr;
    int ntri = 0;
    status = KV_getTessFace(tess, index, &npts, &xyz, &par, &ptype, &pindex, &ntri, &tris, &tric);
  }
  return status == 0 ? 0 : LATHOR_BADTESS;
}

} // namespace

extern "C" int lathorInfo(void* modl, int* nbrch, int* npmtr, int* nbody)
{
  // The count goes to a local first, so a failed call leaves the caller's outputs as they were.
  int count = 0;
  kvo* bodies = nullptr;
  const int status = modelBodies(modl, count, bodies);
  if (status != 0) return status;
  if (nbrch != nullptr) *nbrch = 0;
  if (npmtr != nullptr) *npmtr = 0;
  if (nbody != nullptr) *nbody = count;
  return 0;
}

extern "C" int lathorGetPmtr(void* modl, int /*ipmtr*/, int* /*type*/, int* /*nrow*/,
                             int* /*ncol*/, char* /*name*/)
{
  int count = 0;
  kvo* bodies = nullptr;
  const int status = modelBodies(modl, count, bodies);
  // A bad handle is reported ahead of the bad parameter index.
  return status != 0 ? status : LATHOR_BADPMTR;
}

extern "C" int lathorSetVelD(void* modl, int ipmtr, int /*irow*/, int /*icol*/, double /*dot*/)
{
  int count = 0;
  kvo* bodies = nullptr;
  const int status = modelBodies(modl, count, bodies);
  if (status != 0) return status;
  return ipmtr == 0 ? 0 : LATHOR_BADPMTR;
}

extern "C" int lathorBuild(void* modl, int /*buildTo*/, int* builtTo, int* nbody)
{
  int count = 0;
  kvo* bodies = nullptr;
  const int status = modelBodies(modl, count, bodies);
  if (status != 0) return status;
  if (builtTo != nullptr) *builtTo = 0;
  if (nbody != nullptr) *nbody = count;
  return 0;
}

extern "C" int lathorGetVel(void* modl, int ibody, int oclass, int index, int npts,
                            const double* /*params*/, double* vels)
{
  kvo body = nullptr;
  const int status = checkEntity(modl, ibody, oclass, index, body);
  if (status != 0) return status;
  // A null vels is accepted when npts is 0, as nothing is then written.
  if (npts < 0 || (npts > 0 && vels == nullptr)) return LATHOR_BADVALUE;
  // Three reals per point: npts 2 clears vels[0] to vels[5].
  for (int i = 0; i < 3 * npts; i++) vels[i] = 0.0;
  return 0;
}

extern "C" int lathorGetTessVel(void* modl, int ibody, int oclass, int index, kvo tess,
                                int* npts, const double** dxyz)
{
  // One buffer serves all models and entities, so a call for one body overwrites the array handed
  // out for another.
  static std::vector<double> velocities; // the modeller's answer, kept until the next call
  if (npts == nullptr || dxyz == nullptr) return LATHOR_BADVALUE;
  *npts = 0;
  *dxyz = nullptr;
  kvo body = nullptr;
  int status = checkEntity(modl, ibody, oclass, index, body);
  if (status != 0) return status;
  int count = 0;
  status = tessPoints(tess, body, oclass, index, count);
  if (status != 0) return status;
  try
  {
    // The count is widened before multiplying, so the product is not formed in int; 4 points give
    // 12 zeros. An allocation failure is caught here because no exception may leave a C call, and
    // the outputs then stay 0 and null.
    velocities.assign(3 * static_cast<size_t>(count), 0.0);
  }
  catch (...)
  {
    return LATHOR_BADVALUE;
  }
  *npts = count;
  *dxyz = velocities.data();
  return 0;
}
