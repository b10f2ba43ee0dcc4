// Construction of the tessellated model: the body lists and model-wide numbering, the
// kernel tessellator's two passes around the same-edge mapping, and the gathering of the
// body tessellations into merged global vertices and face triangles.
#include "Meshing/KVTess/KVTessModel.h"

#include <memory>

#include "Meshing/KVTess/KVTessBody.h"
#include "Meshing/KVTess/KVTessModelParams.h"
#include "Meshing/Kelvane/KVStatus.h"
#include "Python/PyDict_impl.h"
#include "tools/stringify.h"

namespace VARN
{
namespace Kelvane
{

KVTessModel::KVTessModel(const KVModel<3>& model, const PyDict& dict) : model_(model)
{
  init(dict);
}

// Wraps the values in the dictionary that init expects, so both constructors run the same path and
// the same checks.
KVTessModel::KVTessModel(const KVModel<3>& model, const std::vector<double>& tessParams) : model_(model)
{
  PyDict mesher;
  mesher["Name"] = std::string("Kelvane");
  mesher["Tess_Params"] = tessParams;
  PyDict dict;
  dict["SurfaceMesher"] = mesher;
  init(dict);
}

// The order matters: mapSameEdges rewrites the index maps that initModelIndexes fills,
// TriangleFaces replaces faces of finished tessellations and leaves attributes on some of them,
// and the gathering depends on both.
void KVTessModel::init(const PyDict& dict)
{
  const std::vector<KVBody<3>> bodies = model_.getBodies();
  initModelIndexes(bodies);
  tess_.assign(bodies.size(), nullptr);

  const DictKeyPair mesher = dict.get(KVTessModelParams::params.SurfaceMesher);
  if (mesher == "Kelvane")
    tessellateKelvane(bodies, mesher);
  else if (mesher == "AFLR4")
  {
    // The tess_ entries are still null here, so only edge and node numbers are mapped and no point
    // parameters are handed over.
    mapSameEdges(bodies, tess_);
    AFLR4Faces(mesher, bodies, tess_);
  }
  else
    VARN_DEVELOPER_EXCEPTION("Unknown surface mesh generator");

  TriangleFaces(bodies, tess_);
  gatherTessellations();
}

namespace
{
// Successive numbers from counter for every entity of class oclass of the listed bodies.
void numberTopos(const std::vector<KVBody<3>>& bodies, const std::vector<int>& list, int oclass, int& counter,
                 KVTessModel::IndexMap& map)
{
  map.assign(list.size(), std::vector<int>());
  for (std::size_t k = 0; k < list.size(); ++k)
  {
    map[k].resize(bodies[list[k]].nTopos(oclass));
    for (int& number : map[k])
      number = counter++;
  }
}
} // namespace

void KVTessModel::initModelIndexes(const std::vector<KVBody<3>>& bodies)
{
  solidBodies_.clear();
  sheetBodies_.clear();
  for (std::size_t j = 0; j < bodies.size(); ++j)
  {
    if (bodies[j].isSolid())
      solidBodies_.push_back((int)j);
    else if (bodies[j].isSheet() || bodies[j].isFace())
      sheetBodies_.push_back((int)j);
    else
      VARN_DEVELOPER_EXCEPTION("Only expected solid and sheet bodies");
  }
  struct Numbering
  {
    int oclass;
    IndexMap* solid;
    IndexMap* sheet;
  };
  for (const Numbering& n : {Numbering{KV_FACE, &solidFaceIndex_, &sheetFaceIndex_},
                             Numbering{KV_EDGE, &solidEdgeIndex_, &sheetEdgeIndex_},
                             Numbering{KV_NODE, &solidNodeIndex_, &sheetNodeIndex_}})
  {
    // The counter runs on from solids to sheets: a solid with 12 edges takes 0 to 11 and a sheet
    // with 4 takes 12 to 15, until mapSameEdges gives a shared sheet edge the solid's number. Rows
    // follow the position in the body list, not the body number.
    int counter = 0;
    numberTopos(bodies, solidBodies_, n.oclass, counter, *n.solid);
    numberTopos(bodies, sheetBodies_, n.oclass, counter, *n.sheet);
  }
  modelNodes_ = getAllTopos<KVNode<3>>(KV_NODE);
  modelEdges_ = getAllTopos<KVEdge<3>>(KV_EDGE);
  modelFaces_ = getAllTopos<KVFace<3>>(KV_FACE);
}

// First pass (edges only) for the same-edge mapping, then the final tessellations.
void KVTessModel::tessellateKelvane(const std::vector<KVBody<3>>& bodies, const PyDict& options)
{
  const PyDict choice(options);
  const std::vector<double> p = choice.get(KVTessModelParams::params.Tess_Params);
  if (p.size() != 3)
    VARN_RUNTIME_EXCEPTION("\"Tess_Params\" must hold 3 values, [Maximum edge length, Max sag, Max angle], "
                           "not %d", (int)p.size());
  const double size = model_.getSize();
  // Length and sag are fractions of the model size and the angle is not scaled: with size 10,
  // [0.1, 0.01, 15] becomes [1, 0.1, 15].
  const double params[3] = {p[0] * size, p[1] * size, p[2]};
  // A refusal names the body, the kernel's reason (the edge or the face, the limit and the
  // cap) and how the kernel's limits come from "Tess_Params".
  auto tessellate = [&](std::size_t j, const double* limits) {
    const int status = KV_makeTessBody(bodies[j].obj(), limits, &tess_[j]);
    if (status >= 0)
      return;
    const char* why = nullptr;
    KV_lastFailure(bodies[j].obj(), &why);
    KelvaneException e(status);
    e.during("Tessellating body " + stringify(j + 1) + (why != nullptr && *why != '\0' ? ": " + std::string(why) : "") +
             "\nThe limits are \"Tess_Params\" [" + stringify(p[0]) + ", " + stringify(p[1]) + ", " + stringify(p[2]) +
             "] ([Maximum edge length, Max sag, Max angle]), the length and the sag times the model size " +
             stringify(size) + ".");
    VARN_THROW(e);
  };

  const double firstPass[3] = {-params[0], params[1], params[2]};
  for (std::size_t j = 0; j < bodies.size(); ++j)
    tessellate(j, firstPass);
  // Compares the first-pass point counts of the two copies of an edge, and must leave its ".tPos"
  // attributes before the final pass.
  mapSameEdges(bodies, tess_);
  for (kvo& tess : tess_)
  {
    // Deleted only after the mapping has read the edge points. Clearing the slot keeps tess_ from
    // holding a deleted object if a later call throws.
    checkStatus(KV_deleteObject(tess));
    tess = nullptr;
  }
  for (std::size_t j = 0; j < bodies.size(); ++j)
    tessellate(j, params);
}

namespace
{
// A model index read from a gathered tessellation that names no model entity.
[[noreturn]] void badIndex(int body, int what, int kind, int index)
{
  KelvaneException e(KV_INDEXERR);
  e.during("Body " + stringify(body + 1) + ": " + (what < 0 ? "neighbour" : "vertex " + stringify(what + 1)) +
           " of kind " + stringify(kind) + " and index " + stringify(index) + " names no model entity");
  VARN_THROW(e);
}

// Indexed by body number, unlike the rows of the index maps.
typedef std::vector<std::unique_ptr<KVTessBody>> Gathered;

// One body list with its index maps: nodes (kind 0), edges (above 0), faces (below 0).
struct BodyList
{
  const std::vector<int>* bodies;
  const KVTessModel::IndexMap* maps[3];
};

// Global vertices, solid bodies then sheet bodies; a node or edge point met before
// becomes a copy (its first vertex in the kind, index 0).
void mergeVertices(KVTessModel& tm, const Gathered& gathered, const BodyList (&lists)[2])
{
  const std::size_t modelCounts[3] = {tm.modelNodes_.size(), tm.modelEdges_.size(), tm.modelFaces_.size()};
  // For an edge point the kind is its position along the edge, so two copies of an edge merge
  // point by point: kind 3 on edge 17 meets kind 3 on edge 17.
  std::map<std::pair<int, int>, int> firstVertex;
  int p = 0;
  for (const BodyList& list : lists)
    for (std::size_t k = 0; k < list.bodies->size(); ++k)
    {
      const int t = (*list.bodies)[k];
      const KVTessBody& body = *gathered[t];
      for (int n = 0; n < body.nVert; ++n, ++p)
      {
        const int kind = body.ptype[n], i = body.pindex[n];
        const int which = kind == 0 ? 0 : kind > 0 ? 1 : 2;
        const KVTessModel::IndexMap& map = *list.maps[which];
        tm.modelTopoType_[p] = kind;
        tm.xyzs_[p] = {{body.xyz[3 * n], body.xyz[3 * n + 1], body.xyz[3 * n + 2]}};
        // A negative index is already a model number, while a positive one counts within the body:
        // with row {4, 9}, i = 2 gives 9 + 1 = 10. Zero fits neither branch and is refused.
        if (i < 0 && (std::size_t)-i <= modelCounts[which])
          tm.modelTopoIndex_[p] = -i;
        else if (i > 0 && k < map.size() && (std::size_t)i <= map[k].size())
          tm.modelTopoIndex_[p] = map[k][i - 1] + 1;
        else
          badIndex(t, n, kind, i);
        // Points with a negative kind lie inside a face and stay separate vertices.
        if (kind < 0)
          continue;
        // An existing entry is kept, so the map holds only first vertices: a copy never refers to
        // another copy, and storeTriangles resolves it in one step. Model numbers start at 1 here,
        // which leaves 0 free to mark a copy.
        const auto found = firstVertex.emplace(std::make_pair(kind, tm.modelTopoIndex_[p]), p);
        if (!found.second)
        {
          tm.modelTopoType_[p] = found.first->second;
          tm.modelTopoIndex_[p] = 0;
        }
      }
    }
}

// Face triangles through the first vertices, neighbours in body and model numbering; the
// use count of every vertex.
std::vector<int> storeTriangles(KVTessModel& tm, const Gathered& gathered, const BodyList (&lists)[2])
{
  std::vector<int> uses(tm.xyzs_.size(), 0);
  tm.nTriangles_ = 0;
  // Number of the body's first vertex, right only while the bodies are visited in the same order
  // as in mergeVertices.
  int b = 0;
  for (const BodyList& list : lists)
    for (std::size_t k = 0; k < list.bodies->size(); ++k)
    {
      const int t = (*list.bodies)[k];
      const KVTessBody& body = *gathered[t];
      const std::vector<int>& edgeMap = (*list.maps[1])[k];
      const std::size_t nFace = (*list.maps[2])[k].size();
      tm.faceTriangles_[t].resize(nFace);
      tm.faceTriangleNeighbors_[t].resize(nFace);
      tm.nTriangles_ += body.nTri;
      for (std::size_t f = 0; f < nFace; ++f)
        for (int tri = body.faceTriOffset[f]; tri < body.faceTriOffset[f + 1]; ++tri)
        {
          std::array<int, 3> corners, neighbors;
          for (int c = 0; c < 3; ++c)
          {
            // Corners are one-based within the body: with b = 100, corner 5 is vertex 104. A copy
            // then gives way to its first vertex, so copies end with no uses.
            int g = b + body.tris[3 * tri + c] - 1;
            if (tm.modelTopoIndex_[g] == 0)
              g = tm.modelTopoType_[g];
            corners[c] = g;
            ++uses[g];
            const int v = body.tric[3 * tri + c];
            // A negative entry names an edge of the body, -3 the third, and is checked before it
            // indexes edgeMap.
            if (v < 0 && (std::size_t)-v > edgeMap.size())
              badIndex(t, -1, 1, v);
            neighbors[c] = v < 0 ? edgeMap[-v - 1] + 1 : v - 1;
          }
          tm.faceTriangles_[t][f].push_back(corners);
          tm.faceTriangleNeighbors_[t][f].push_back(neighbors);
        }
      b += body.nVert;
    }
  return uses;
}

// Only vertices that a triangle uses stay, in their order; the corners follow them.
void compactVertices(KVTessModel& tm, const std::vector<int>& uses)
{
  // Uses {2, 0, 1} give numbers {0, -1, 1}. Copies have no uses, so they drop out here together
  // with the old vertex numbers held in their types.
  std::vector<int> number(uses.size(), -1);
  int count = 0;
  for (std::size_t g = 0; g < uses.size(); ++g)
  {
    if (uses[g] == 0)
      continue;
    number[g] = count;
    // count never passes g, so moving entries in place overwrites only what was already read.
    tm.xyzs_[count] = tm.xyzs_[g];
    tm.modelTopoType_[count] = tm.modelTopoType_[g];
    tm.modelTopoIndex_[count] = tm.modelTopoIndex_[g];
    ++count;
  }
  // Each corner was counted in uses, so none of them meets a -1.
  for (auto& body : tm.faceTriangles_)
    for (auto& face : body)
      for (std::array<int, 3>& tri : face)
        for (int& corner : tri)
          corner = number[corner];
  tm.xyzs_.resize(count);
  tm.modelTopoType_.resize(count);
  tm.modelTopoIndex_.resize(count);
  tm.xyzs_.shrink_to_fit();
  tm.modelTopoType_.shrink_to_fit();
  tm.modelTopoIndex_.shrink_to_fit();
}
} // namespace

void KVTessModel::gatherTessellations()
{
  const std::size_t nBody = tess_.size();
  faceTriangles_.assign(nBody, {});
  faceTriangleNeighbors_.assign(nBody, {});
  Gathered gathered(nBody);
  std::size_t V = 0;
  for (std::size_t j = 0; j < nBody; ++j)
  {
    try
    {
      gathered[j] = std::make_unique<KVTessBody>(tess_[j]);
    }
    catch (KelvaneException& e)
    {
      e.during("Gathering the tessellation of body " + stringify(j + 1));
      throw;
    }
    // Copies count too; compactVertices later cuts the arrays down.
    V += gathered[j]->nVert;
  }
  modelTopoType_.assign(V, 0);
  modelTopoIndex_.assign(V, 0);
  xyzs_.assign(V, {{0, 0, 0}});

  // Solids come first, so where a sheet shares a node or edge point, the solid's vertex is the one
  // kept.
  const BodyList lists[2] = {{&solidBodies_, {&solidNodeIndex_, &solidEdgeIndex_, &solidFaceIndex_}},
                             {&sheetBodies_, {&sheetNodeIndex_, &sheetEdgeIndex_, &sheetFaceIndex_}}};
  mergeVertices(*this, gathered, lists);
  // storeTriangles runs first, as an argument, and needs the numbering from before the compaction.
  compactVertices(*this, storeTriangles(*this, gathered, lists));
}

} // namespace Kelvane
} // namespace VARN
