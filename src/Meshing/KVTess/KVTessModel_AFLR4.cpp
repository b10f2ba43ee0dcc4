// The AFLR4 surface mesher as the tessellated model's surface generator: the kit is given
// the model's points, lines and surfaces with their loops, evaluates the geometry through
// the callbacks here, and its surface grids are written into one kernel tessellation per
// body. Callbacks never let an exception into the kit's frames: they keep it in the CAD
// record and return a status, and the exception is raised again once the kit call is back.
#include "Meshing/KVTess/KVTessModel.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include <aflr/aflr4.h>

#include "Meshing/KVTess/AFLR4Params.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "Python/PyDict_impl.h"

namespace VARN
{
namespace Kelvane
{

namespace
{
// Drives the AFLR4 kit from a tessellated model and turns its surface grids into kernel
// tessellations. AFLR4Faces copies the model's tables into a record, registers the callbacks and
// hands the kit a pointer to that record, which the callbacks check by its tag before use. The
// setup callbacks describe surfaces, points, lines and loops; the evaluation callbacks then answer
// the kit's geometry requests. Surfaces are numbered from 1 through the solid bodies and then the
// sheet bodies, and the setup, the evaluation and the final write-out all rely on that same order.
// Lines and points use model-wide numbers plus one.
const int recordTag = 1234321;
// What a callback returns when it caught an exception (kept in the record).
const INT_ caughtStatus = 9999;

// Holds copies of the model's lists, so callbacks reach everything through one pointer. It lives
// on the stack of AFLR4Faces and must outlast the kit calls that may call back.
struct AFLR4CadData
{
  // Stays 0 until AFLR4Faces sets it, so a record that has not been prepared is refused by the
  // callbacks.
  int tag = 0;
  std::vector<int> solidBodies, sheetBodies;
  KVTessModel::IndexMap solidEdgeIndex, sheetEdgeIndex, solidNodeIndex, sheetNodeIndex;
  std::vector<KVBody<3>> bodies;
  std::vector<KVFace<3>> modelFaces;
  std::vector<KVEdge<3>> modelEdges;
  std::vector<KVNode<3>> modelNodes;
  std::vector<std::pair<int, int>> edgeNodes;
  // Set by guarded and emptied by kitCall; a non-null value means a callback failed during the kit
  // call now running.
  std::exception_ptr caught;
};

// The record behind the kit's pointer, or null (with the numbered message) when the
// pointer is null or its tag is wrong.
AFLR4CadData* record(void* ext, int number)
{
  AFLR4CadData* data = static_cast<AFLR4CadData*>(ext);
  if (data == nullptr || data->tag != recordTag)
  {
    char text[256];
    std::snprintf(text, sizeof(text), "*** Kelvane ERROR : invalid ext_cad_data : %d ***", number);
    ug_error_message(text);
    return nullptr;
  }
  return data;
}

// Runs a callback body, keeping any exception in the record.
template<class Body>
INT_ guarded(AFLR4CadData* data, Body body)
{
  try
  {
    return body();
  }
  catch (...)
  {
    // Keeps the first exception, since later ones may merely follow from it. With no record there
    // is nowhere to keep it, and the status alone reports the failure.
    if (data != nullptr && !data->caught)
      data->caught = std::current_exception();
    return caughtStatus;
  }
}

// Runs one checked kit call; an exception a callback kept during it is raised instead of
// the call's own failure (and also when the kit went on regardless).
template<class Call>
void kitCall(AFLR4CadData& data, Call call)
{
  try
  {
    call();
  }
  catch (const AssertionException&)
  {
    // With nothing kept, the assertion is the kit's own failure and goes on to the caller.
    // Otherwise it is dropped here in favour of the kept exception raised below.
    if (!data.caught)
      throw;
  }
  if (data.caught)
  {
    std::exception_ptr e = data.caught;
    // Cleared before raising, so the record does not report the same exception again on a later
    // call.
    data.caught = nullptr;
    std::rethrow_exception(e);
  }
}

// Returns a status instead of raising, so that callbacks can pass the number straight back to the
// kit.
int faceRange(const KVFace<3>& face, double (&range)[4])
{
  int periodic = 0;
  return KV_getRange(face.obj(), range, &periodic) != 0 ? 9922 : 0;
}

// Nulls the caller's pointer as well, so the kit is not left holding the address of a freed array.
template<class T>
void release(T*& p)
{
  ug_free(p);
  p = nullptr;
}

// Fills five parallel arrays, indexed from 1, with the boundary kind, component number, surface
// number, scale and weight of each face. The arrays come from the kit's allocator and are handed
// over through the output pointers. Entry 0 is not filled, which is why n + 1 elements are
// allocated.
extern "C" INT_ kelvane_cad_geom_setup(INT_, UG_Param_Struct*, INT_* nsurf, INT_** bc, INT_** id, INT_** index,
                                       DOUBLE_** scale, DOUBLE_** weight, void** ext)
{
  AFLR4CadData* data = record(*ext, 480);
  if (data == nullptr)
    return 99;
  return guarded(data, [&]() -> INT_ {
    // C ends one above the largest component number given on a face, so default numbers cannot
    // collide with explicit ones. With faces marked 2 and 5, C is 6 and unmarked faces of body 0
    // get 6, those of body 1 get 7.
    int n = 0, C = 1;
    for (const KVBody<3>& body : data->bodies)
      for (const KVFace<3>& face : body.getFaces())
      {
        ++n;
        if (face.hasAttribute("AFLR_Cmp_ID"))
        {
          int c = 0;
          face.getAttribute("AFLR_Cmp_ID", c);
          C = std::max(C, c + 1);
        }
      }
    INT_ err = 0;
    *bc = static_cast<INT_*>(ug_malloc(&err, (n + 1) * sizeof(INT_)));
    *id = static_cast<INT_*>(ug_malloc(&err, (n + 1) * sizeof(INT_)));
    *index = static_cast<INT_*>(ug_malloc(&err, (n + 1) * sizeof(INT_)));
    *scale = static_cast<DOUBLE_*>(ug_malloc(&err, (n + 1) * sizeof(DOUBLE_)));
    *weight = static_cast<DOUBLE_*>(ug_malloc(&err, (n + 1) * sizeof(DOUBLE_)));
    if (err != 0)
    {
      // Frees the arrays before raising, and guarded turns the exception into a status for the
      // kit.
      release(*bc), release(*id), release(*index), release(*scale), release(*weight);
      VARN_DEVELOPER_EXCEPTION("*** ERROR 102017 : unable to allocate required memory ***");
    }
    int s = 1;
    // The second value of each pair is the default boundary kind, 1 for solid bodies and 5 for
    // sheet bodies; a face marked AFLRfarfield gets 0 instead. Solid bodies must come first to
    // match the order of modelFaces.
    for (const auto& list : {std::make_pair(&data->solidBodies, 1), std::make_pair(&data->sheetBodies, 5)})
      for (int b : *list.first)
        for (const KVFace<3>& face : data->bodies[b].getFaces())
        {
          (*bc)[s] = face.hasAttribute("AFLRfarfield") ? 0 : list.second;
          // The default is replaced when the face carries its own component number; b is the
          // position in the full body list, so bodies differ in their defaults.
          int c = b + C;
          if (face.hasAttribute("AFLR_Cmp_ID"))
            face.getAttribute("AFLR_Cmp_ID", c);
          (*id)[s] = c;
          double f = 1.0, w = 0.0;
          if (face.hasAttribute("AFLR_Scale_Factor"))
            face.getAttribute("AFLR_Scale_Factor", f);
          if (face.hasAttribute("AFLR_Edge_Scale_Factor_Weight"))
            face.getAttribute("AFLR_Edge_Scale_Factor_Weight", w);
          (*scale)[s] = f;
          (*weight)[s] = w;
          (*index)[s] = s;
          ++s;
        }
    *nsurf = n;
    return 0;
  });
}

// Does nothing because the record is a local of AFLR4Faces, which releases it by leaving scope.
extern "C" void kelvane_data_cleanup(void*) {}

// Describes the whole model to the kit in the order surfaces, points, lines, loops, and then
// closes it. It can raise, so it has to be called from inside guarded, as kelvane_auto_setup does.
INT_ kelvane_auto_cad_geom_detect()
{
  INT_ nsurf = 0, *bc = nullptr, *id = nullptr, *index = nullptr;
  DOUBLE_ *scale = nullptr, *weight = nullptr;
  void* ext = nullptr;
  aflr4_get_cad_surf_data(&nsurf, &bc, &id, &index, &scale, &weight);
  aflr4_get_ext_cad_data(&ext);
  for (INT_ s = 1; s <= nsurf; ++s)
    surfgen_add_surf(index[s], index[s], bc[s], 1, scale[s], weight[s]);
  AFLR4CadData* data = record(ext, 653);
  if (data == nullptr)
    return 99;
  int p = 0;
  for (const KVTessModel::IndexMap* map : {&data->solidNodeIndex, &data->sheetNodeIndex})
    for (const std::vector<int>& body : *map)
      for (int entry : body)
      {
        // p counts positions across the tables, and a position owns a point only when its entry
        // equals it. A sheet node that took over a solid node's number has a smaller entry and is
        // skipped, since that point was already added.
        if (entry == p)
        {
          double xyz[3];
          int oclass, mtype, nchild, *senses;
          kvo geom, *children;
          checkStatus(KV_getTopology(data->modelNodes[p].obj(), &geom, &oclass, &mtype, xyz, &nchild, &children,
                                     &senses));
          surfgen_add_point(p + 1, xyz[0], xyz[1], xyz[2]);
        }
        ++p;
      }
  int e = 0;
  for (const KVTessModel::IndexMap* map : {&data->solidEdgeIndex, &data->sheetEdgeIndex})
    for (const std::vector<int>& body : *map)
      for (int entry : body)
      {
        if (entry == e)
        {
          const KVEdge<3>& edge = data->modelEdges[e];
          const int kind = edge.isTwoNode() ? 0 : edge.isOneNode() ? 1 : edge.isDegenerate() ? 2 : -1;
          if (kind < 0)
            VARN_DEVELOPER_EXCEPTION("Unknown edge type");
          surfgen_add_line(e + 1);
          // The kernel's own parameter range is passed on unscaled, so kelvane_edge_point can use
          // the kit's parameter directly.
          surfgen_set_line_range(e + 1, edge.getParamRange()[0], edge.getParamRange()[1]);
          surfgen_set_line_kind(e + 1, kind);
          surfgen_set_line_points(e + 1, data->edgeNodes[e].first, data->edgeNodes[e].second);
        }
        ++e;
      }
  // Scratch space reused for each face, holding a line number and a sense per edge use.
  std::vector<INT_> pairs(2 * (data->modelEdges.size() + 1), 0);
  int s = 1;
  for (const auto& list : {std::make_pair(&data->solidBodies, &data->solidEdgeIndex),
                           std::make_pair(&data->sheetBodies, &data->sheetEdgeIndex)})
    for (std::size_t i = 0; i < list.first->size(); ++i)
    {
      const KVBody<3>& body = data->bodies[(*list.first)[i]];
      for (const KVFace<3>& face : body.getFaces())
      {
        const std::vector<KVLoop<3>> loops = face.getLoops();
        surfgen_set_surf_nloop(s, (INT_)loops.size());
        // Counts through all loops of the face and is not reset between them. For loops of 4 and 1
        // edges the calls pass 4 and then 5 pairs, the second including those of the first loop.
        int stored = 0;
        for (std::size_t k = 0; k < loops.size(); ++k)
        {
          const std::vector<KVEdge<3>> edges = loops[k].getEdges();
          const std::vector<int> senses = loops[k].getEdgeSenses();
          for (std::size_t j = 0; j < edges.size(); ++j)
          {
            // The result is either a 1-based position within the body or a negative status, so it
            // must be checked before it is used as an index.
            const int number = KV_indexBodyTopo(body.obj(), edges[j].obj());
            checkStatus(number);
            // Going through the body's table gives a shared sheet edge the line number of its
            // solid edge, so both faces refer to one line and get the same points along it.
            const int line = (*list.second)[i].at(number - 1) + 1;
            pairs.at(2 * stored) = line;
            pairs.at(2 * stored + 1) = senses[j];
            ++stored;
            surfgen_add_surf_line(s, line);
          }
          surfgen_set_surf_loop(s, (INT_)k, stored, pairs.data());
        }
        ++s;
      }
    }
  return surfgen_close_model();
}

// Looks at the tag itself, without a message, just to decide whether an exception can be kept. The
// detection step checks the record again and reports a bad one with status 99.
extern "C" INT_ kelvane_auto_setup(UG_Param_Struct* param)
{
  void* ext = nullptr;
  aflr4_get_ext_cad_data(&ext);
  AFLR4CadData* data = static_cast<AFLR4CadData*>(ext);
  if (data != nullptr && data->tag != recordTag)
    data = nullptr;
  return guarded(data, [&]() -> INT_ {
    const INT_ status = kelvane_auto_cad_geom_detect();
    // Spacing is computed after the lines exist, and skipped when the detection failed.
    if (status == 0)
      surfgen_set_line_spacing(param, 4, 1.0);
    return status;
  });
}

// (u, v) of the face from the kit's normalised (u, v), or a status.
int faceParams(const KVFace<3>& face, double u, double v, double (&uv)[2])
{
  double r[4];
  if (const int st = faceRange(face, r))
    return st;
  // Maps 0..1 onto the face's range: with a u range of 2 to 6, a normalised 0.25 becomes 3.
  uv[0] = r[0] + u * (r[1] - r[0]);
  uv[1] = r[2] + v * (r[3] - r[2]);
  return 0;
}

// Leaves the derivatives in the kernel's terms: only the position (u, v) is converted from the
// normalised form.
extern "C" INT_ kelvane_face_curvature(INT_ s, void* ext, DOUBLE_ u, DOUBLE_ v, DOUBLE_* out)
{
  AFLR4CadData* data = record(ext, 337);
  if (data == nullptr)
    return 99;
  return guarded(data, [&]() -> INT_ {
    double uv[2], c[8];
    if (const int st = faceParams(data->modelFaces.at(s - 1), u, v, uv))
      return st;
    if (KV_curvature(data->modelFaces.at(s - 1).obj(), uv, c) != 0)
      return 9913;
    // Moves the kernel's values 0 and 4 behind the two triples, so out receives c[1..3], c[5..7],
    // c[0], c[4].
    const int order[8] = {1, 2, 3, 5, 6, 7, 0, 4};
    for (int i = 0; i < 8; ++i)
      out[i] = c[order[i]];
    return 0;
  });
}

// The buffer takes the 18 values of a face evaluation, of which the first three are the position.
// The outputs are written only on success.
extern "C" INT_ kelvane_face_point(INT_ s, void* ext, DOUBLE_ u, DOUBLE_ v, DOUBLE_* x, DOUBLE_* y, DOUBLE_* z)
{
  AFLR4CadData* data = record(ext, 280);
  if (data == nullptr)
    return 99;
  return guarded(data, [&]() -> INT_ {
    double uv[2], r[18];
    if (const int st = faceParams(data->modelFaces.at(s - 1), u, v, uv))
      return st;
    if (const int st = KV_evaluate(data->modelFaces.at(s - 1).obj(), uv, r))
    {
      char text[256];
      std::snprintf(text, sizeof(text), "*** Kelvane ERROR %d : KV_evaluate for Face %d ***", st, (int)s);
      ug_error_message(text);
      // Flips the sign, so a kernel status of -3 reaches the kit as 3.
      return -st;
    }
    *x = r[0], *y = r[1], *z = r[2];
    return 0;
  });
}

// Ignores the surface number and the record: the limits are 0 and 1 for every surface, because the
// callbacks work in normalised parameters.
extern "C" INT_ kelvane_face_bounds(INT_, void*, DOUBLE_* a, DOUBLE_* b, DOUBLE_* c, DOUBLE_* d)
{
  *a = 1.0, *b = 0.0, *c = 1.0, *d = 0.0;
  return 0;
}

// Unlike a face parameter, t is already the kernel's own, matching the range given when the line
// was added. The buffer holds 9 values, the first three being the position.
extern "C" INT_ kelvane_edge_point(INT_ l, void* ext, DOUBLE_ t, DOUBLE_* x, DOUBLE_* y, DOUBLE_* z)
{
  AFLR4CadData* data = record(ext, 236);
  if (data == nullptr)
    return 99;
  return guarded(data, [&]() -> INT_ {
    double r[9];
    if (const int st = KV_evaluate(data->modelEdges.at(l - 1).obj(), &t, r))
    {
      char text[256];
      std::snprintf(text, sizeof(text), "*** Kelvane ERROR %d : KV_evaluate for Edge %d ***", st, (int)l);
      ug_error_message(text);
      return 99;
    }
    *x = r[0], *y = r[1], *z = r[2];
    return 0;
  });
}

// Finds where parameter t of line l lies on surface s, in the normalised (u, v) of that surface.
// The sense is passed to the kernel so that an edge used twice by a face can be placed on the
// right side.
extern "C" INT_ kelvane_eval_edge_uv(INT_ s, void* ext, INT_ l, INT_ sense, DOUBLE_ t, DOUBLE_* u, DOUBLE_* v)
{
  AFLR4CadData* data = record(ext, 389);
  if (data == nullptr)
    return 99;
  return guarded(data, [&]() -> INT_ {
    // F and E are the face and edge counts of the solid bodies. A surface number above F therefore
    // belongs to a sheet body, and sheet edges start at slot E of modelEdges.
    int F = 0, E = 0;
    for (int b : data->solidBodies)
    {
      F += data->bodies[b].nFaces();
      E += data->bodies[b].nEdges();
    }
    int slot = l - 1;
    if (s > F)
    {
      bool found = false;
      int P = 0;
      for (const std::vector<int>& body : data->sheetEdgeIndex)
      {
        for (int entry : body)
        {
          if (entry == l - 1)
          {
            found = true;
            break;
          }
          ++P;
        }
        if (found)
          break;
      }
      // Reached without a match when a sheet surface is asked about a line that no sheet body
      // uses; the assertion is kept in the record and raised after the kit call.
      VARN_ASSERT(found);
      slot = E + P;
    }
    double uv[2];
    if (KV_getEdgeUV(data->modelFaces.at(s - 1).obj(), data->modelEdges.at(slot).obj(), sense, t, uv) != 0)
      return 9914;
    if (record(ext, 91) == nullptr)
      return 99;
    double r[4];
    // From here on the inverse of faceParams: with a u range of 2 to 6, a kernel u of 3 goes back
    // as 0.25.
    if (faceRange(data->modelFaces.at(s - 1), r) != 0)
      return 9921;
    *u = (uv[0] - r[0]) / (r[1] - r[0]);
    *v = (uv[1] - r[2]) / (r[3] - r[2]);
    return 0;
  });
}
} // namespace

// Owns the kit's parameter structure for one meshing run; its end runs the kit's clean-up.
class AFLRcleanup
{
public:
  AFLRcleanup()
  {
    // Nothing has been acquired if this first call fails, so it can stay outside the try block.
    VARN_ASSERT(0 == ug_malloc_param (&Param_Struct_Ptr));
    VARN_ASSERT(Param_Struct_Ptr != __null);
    try
    {
      VARN_ASSERT(0 == ug_initialize_param (Param_Struct_Ptr));
      VARN_ASSERT(0 == ug_initialize_aflr_param (4, Param_Struct_Ptr));
      VARN_ASSERT(0 == aflr2_initialize_param (Param_Struct_Ptr));
      VARN_ASSERT(0 == aflr4_initialize_param (Param_Struct_Ptr));
    }
    catch (...)
    {
      // A constructor that throws does not get its destructor run, so the structure must be freed
      // here before the exception goes on.
      ug_free_param(Param_Struct_Ptr);
      throw;
    }
  }
  AFLRcleanup(const AFLRcleanup&) = delete;
  AFLRcleanup& operator=(const AFLRcleanup&) = delete;
  // Runs on normal return and on exceptions alike, so a failed meshing step still releases the
  // kit's global data.
  ~AFLRcleanup()
  {
    aflr4_cad_geom_free_all();
    aflr4_free_all(0);
    surfgen_free_all();
    ug_free_param(Param_Struct_Ptr);
    aflr4_cad_free_all();
    aflr4_grid_free_all();
    ug_message_free_all();
  }

  UG_Param_Struct* Param_Struct_Ptr = nullptr;
};

namespace
{
// Copies the kit's grids into one tessellation per body, edges before faces. The slot in tess
// follows the body's position in the model, while edges and faces are numbered from 1 within the
// body.
void writeTessellations(const AFLR4CadData& data, const KVTessModel& tm, std::vector<kvo>& tess)
{
  // Surface number running over both lists without a restart, in step with the numbering used in
  // kelvane_cad_geom_setup. Skipping a face without advancing it would pair later faces with the
  // wrong grids.
  int d = 1;
  for (const auto& list : {std::make_pair(&data.solidBodies, &data.solidEdgeIndex),
                           std::make_pair(&data.sheetBodies, &data.sheetEdgeIndex)})
    for (std::size_t i = 0; i < list.first->size(); ++i)
    {
      const int bodyIndex = (*list.first)[i];
      VARN_ASSERT(tess[bodyIndex] == nullptr);
      checkStatus(KV_initTessBody(data.bodies[bodyIndex].obj(), &tess[bodyIndex]));
      const std::vector<int>& edgeMap = (*list.second)[i];
      for (std::size_t q = 0; q < edgeMap.size(); ++q)
      {
        const int imodelEdge = edgeMap[q];
        // A degenerate edge gets no points of its own in the body tessellation.
        if (tm.modelEdges_[imodelEdge].isDegenerate())
          continue;
        INT_ nnodes_gen = 0;
        DOUBLE_ *u_gen = nullptr, *x_gen = nullptr;
        VARN_ASSERT(0 == surfgen_get_line_tess(imodelEdge+1, &nnodes_gen, &u_gen, &x_gen));
        // The kit's arrays start at index 1, so the first point is at offset 3. For 5 points the
        // range copied is elements 3 to 17, which is 15 values.
        const std::vector<double> xyz(x_gen + 3, x_gen + 3 * (nnodes_gen + 1));
        const std::vector<double> t(u_gen + 1, u_gen + nnodes_gen + 1);
        checkStatus(KV_setTessEdge(tess[bodyIndex], (int)q + 1, nnodes_gen, xyz.data(), t.data()));
      }
      const std::vector<KVFace<3>> faces = data.bodies[bodyIndex].getFaces();
      for (std::size_t r = 0; r < faces.size(); ++r, ++d)
      {
        const INT_ idef = d, noquad = 1;
        INT_ numTriFace = 0, numNodes = 0, numQuadFace = 0, *blFlag = nullptr, *bcFlag = nullptr;
        INT_ *triCon = nullptr, *quadCon = nullptr;
        DOUBLE_ *uv = nullptr, *xyz = nullptr;
        VARN_ASSERT(0 == aflr4_get_def (idef, noquad, &numTriFace, &numNodes, &numQuadFace, &blFlag, &bcFlag, &triCon, &quadCon, &uv, &xyz));
        // Copies with the same shift as the edge arrays: three values per point and per triangle
        // start at offset 3, two parameters per point at offset 2.
        std::vector<double> points(xyz + 3, xyz + 3 * (numNodes + 1)), params(2 * numNodes);
        std::vector<int> tris(triCon + 3, triCon + 3 * (numTriFace + 1));
        const std::vector<double> norm(uv + 2, uv + 2 * (numNodes + 1));
        // The six arrays belong to the caller once returned. Freeing them straight after the
        // copies means that a check failing below does not leave them behind.
        for (void* p : {(void*)blFlag, (void*)bcFlag, (void*)triCon, (void*)quadCon, (void*)uv, (void*)xyz})
          ug_free(p);
        // Quadrilaterals were declined through noquad, and only the triangles are passed on, so a
        // remaining quadrilateral would leave a hole in the face.
        VARN_ASSERT(numQuadFace == 0);
        double range[4];
        int periodic = 0;
        checkStatus(KV_getRange(data.modelFaces[d - 1].obj(), range, &periodic));
        for (int k = 0; k < numNodes; ++k)
        {
          // The kit returns normalised parameters, while the kernel expects them in the range of
          // the face.
          params[2 * k] = range[0] + (range[1] - range[0]) * norm[2 * k];
          params[2 * k + 1] = range[2] + (range[3] - range[2]) * norm[2 * k + 1];
        }
        kvo geom, *children;
        int oclass, mtype, nchild, *senses;
        double limits[4];
        checkStatus(KV_getTopology(faces[r].obj(), &geom, &oclass, &mtype, limits, &nchild, &children, &senses));
        // Swapping two corners turns the triangle over for a face that is reversed against its
        // surface: (4, 7, 9) becomes (7, 4, 9).
        if (mtype == KV_SREVERSE)
          for (int k = 0; k < numTriFace; ++k)
            std::swap(tris[3 * k], tris[3 * k + 1]);
        checkStatus(KV_setTessFace(tess[bodyIndex], (int)r + 1, numNodes, points.data(), params.data(), numTriFace,
                                   tris.data()));
      }
      kvo body;
      int state, nglobal;
      // Made once the body's edges and faces are stored; the returned values are not used, but a
      // negative status raises here, before the tessellation is gathered.
      checkStatus(KV_statusTessBody(tess[bodyIndex], &body, &state, &nglobal));
    }
}

// Reads the options before setting the first parameter, so a failing read leaves the kit's
// structure as it was.
void setKitOptions(const PyDict& options, double size, UG_Param_Struct* param)
{
  const AFLR4Params& p = AFLR4Params::params();
  const int ff_nseg = options.get(p.ff_nseg);
  const int ints[3] = {options.get(p.min_ncell), options.get(p.msfe_all), options.get(p.Number_of_Prox_Checks)};
  const double reals[7] = {options.get(p.abs_min_scale), options.get(p.BL_thickness), options.get(p.curv_factor),
                           options.get(p.length_ratio),  options.get(p.max_scale),    options.get(p.min_scale),
                           options.get(p.ref_len)};
  const int mdf = options.get(p.mdf);
  const double cdfr = options.get(p.cdfr);

  ug_set_int_param("geom_type", 1, param);
  ug_set_int_param("ff_nseg", ff_nseg, param);
  // Paired by position with ints above, as realNames is with reals; an option added to one array
  // must go at the same place in the other.
  const char* intNames[3] = {"min_ncell", "msfe_all", "Number_of_Prox_Checks"};
  for (int i = 0; i < 3; ++i)
    ug_set_int_param(intNames[i], ints[i], param);
  const char* realNames[7] = {"abs_min_scale", "BL_thickness", "curv_factor", "length_ratio",
                              "max_scale",     "min_scale",    "ref_len"};
  for (int i = 0; i < 7; ++i)
    ug_set_double_param(realNames[i], reals[i], param);
  ug_set_int_param("mdf", mdf, param);
  ug_set_double_param("cdfr", cdfr, param);
  // Derived rather than read from the dictionary: a model size of 20 with ff_nseg 10 gives a
  // far-field spacing of 2.
  ug_set_double_param("ff_spacing", size / ff_nseg, param);
}
} // namespace

// Order matters throughout: options, callbacks and the record pointer have to be in place before
// the first kit call, and edge scales come after the automatic setup that creates the lines. An
// exception leaves through AFLRcleanup; tessellations already started stay in tess.
void KVTessModel::AFLR4Faces(const PyDict& options, const std::vector<KVBody<3>>& bodies, std::vector<kvo>& tess)
{
  AFLRcleanup AFLR4;
  // Declared after AFLR4, so it is destroyed before the kit's clean-up runs; kelvane_data_cleanup
  // must therefore not touch the record.
  AFLR4CadData data;
  data.tag = recordTag;
  floatingEdges(bodies);

  data.solidBodies = solidBodies_;
  data.sheetBodies = sheetBodies_;
  data.solidEdgeIndex = solidEdgeIndex_;
  data.sheetEdgeIndex = sheetEdgeIndex_;
  data.solidNodeIndex = solidNodeIndex_;
  data.sheetNodeIndex = sheetNodeIndex_;
  data.bodies = bodies;
  data.modelFaces = modelFaces_;
  data.modelEdges = modelEdges_;
  data.modelNodes = modelNodes_;
  data.edgeNodes = edgeNodes_;

  setKitOptions(options, model_.getSize(), AFLR4.Param_Struct_Ptr);

  char** prog_argv = nullptr;
  VARN_ASSERT(0 == ug_add_new_arg (&prog_argv, (char*)"allocate_and_initialize_argv"));
  ug_free_argv(prog_argv);

  aflr4_register_cad_geom_setup(kelvane_cad_geom_setup);
  aflr4_register_cad_geom_data_cleanup(kelvane_data_cleanup);
  aflr4_register_auto_cad_geom_setup(kelvane_auto_setup);
  aflr4_register_cad_surf_curv(kelvane_face_curvature);
  aflr4_register_cad_surf_xyz(kelvane_face_point);
  aflr4_register_cad_surf_bounds(kelvane_face_bounds);
  // This one is the kit's own evaluator, not a callback of the record, so guarded does not wrap
  // it.
  aflr4_register_cad_surf_uv_xyz(surfgen_eval_surf_xyz);
  aflr4_register_cad_curve_xyz(kelvane_edge_point);
  aflr4_register_cad_curve_uv(kelvane_eval_edge_uv);
  // Stores the address of a local, so the kit calls below must finish before this function
  // returns.
  aflr4_set_ext_cad_data(&data);

  const INT_ Message_Flag = 0;
  kitCall(data, [&] { VARN_ASSERT(0 == aflr4_geom_setup(1, Message_Flag, AFLR4.Param_Struct_Ptr)); });
  kitCall(data, [&] { VARN_ASSERT(0 == aflr4_auto_cad_geom_setup(AFLR4.Param_Struct_Ptr)); });

  bool scaled = false;
  for (const auto& list : {std::make_pair(&data.solidBodies, &data.solidEdgeIndex),
                           std::make_pair(&data.sheetBodies, &data.sheetEdgeIndex)})
    for (std::size_t i = 0; i < list.first->size(); ++i)
      for (int m : (*list.second)[i])
      {
        // Degenerate edges are passed over, and lines without the attribute keep the scale they
        // already have.
        if (modelEdges_[m].isDegenerate() || !modelEdges_[m].hasAttribute("AFLR_Edge_Scale_Factor"))
          continue;
        double factor = 1.0;
        modelEdges_[m].getAttribute("AFLR_Edge_Scale_Factor", factor);
        SURFGEN_Line* line = surfgen_get_line(m + 1);
        VARN_ASSERT(line != __null);
        // A line used by both a solid and a sheet body is visited twice, but both visits read the
        // same slot m and so set the same factor.
        line->scale = factor;
        scaled = true;
      }
  // The spacing computed in kelvane_auto_setup did not know these factors, so it is computed again
  // when at least one was applied.
  if (scaled)
    surfgen_set_line_spacing(AFLR4.Param_Struct_Ptr, 4, 1.0);

  kitCall(data, [&] { VARN_ASSERT(0 == aflr4_geom_def(Message_Flag, AFLR4.Param_Struct_Ptr)); });
  std::cout << "Generating AFLR4 surface mesh..." << std::endl;
  kitCall(data, [&] { VARN_ASSERT(0 == aflr4_grid_gen(Message_Flag, AFLR4.Param_Struct_Ptr)); });
  kitCall(data, [&] { VARN_ASSERT(0 == aflr4_auto_grid_gen(Message_Flag, AFLR4.Param_Struct_Ptr)); });
  std::cout << "AFLR4 success!" << std::endl;

  // Reached only when the kit steps succeeded and no callback exception was kept, since kitCall
  // raises otherwise.
  writeTessellations(data, *this, tess);
}

} // namespace Kelvane
} // namespace VARN
