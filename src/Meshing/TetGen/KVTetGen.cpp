// The wake grid from TetGen: the order of the construction, the Kutta and Trefftz edges,
// the boundary groups, the duplicate nodes, the side of the tets beside every wake face
// and the node duplication that moves the Right-side tets onto the duplicates.
#include "Meshing/TetGen/KVTetGen.h"

#include <cmath>
#include <stdexcept>

#include "Meshing/TetGen/KVTetGen_Builder.h"
#include "Meshing/TetGen/makeTetGenModel.h"
#include "Meshing/TetGen/renumberForLocality.h"

namespace VARN
{
namespace Kelvane
{

namespace
{

// Moves tet iTetR and every tet reached from it across faces around oldNode, without
// entering previousTet or a Left tet, from oldNode onto newNode.
void updateTetNodes(tetgenio& out, const std::vector<WakeCell>& wakeCellFlags, int newNode, int previousTet,
                    int iTetR, int oldNode)
{
  VARN_ASSERT(wakeCellFlags[iTetR] == WakeCell::Null || wakeCellFlags[iTetR] == WakeCell::Right);
  bool held = false;
  for (int k = 0; k < 4; ++k)
    if (out.tetrahedronlist[4 * iTetR + k] == oldNode)
    {
      out.tetrahedronlist[4 * iTetR + k] = newNode;
      held = true;
    }
  if (!held)
    return;
  for (int k = 0; k < 4; ++k)
  {
    const int u = out.neighborlist[4 * iTetR + k];
    if (u != -1 && u != previousTet && wakeCellFlags[u] != WakeCell::Left)
      updateTetNodes(out, wakeCellFlags, newNode, iTetR, u, oldNode);
  }
}

} // namespace

KVTetGen::KVTetGen(const KVTessModel& tess, Real maxRadiusEdge, Real minDihedral)
{
  WakeGridBuilder build(*this, tess);
  build.checkNeighbours = true;
  makeTetGenModel(tess, build.dupPoints, build.faceFlags, build.out, maxRadiusEdge, minDihedral);
  // TetGen's points from the tessellation's vertex count on are its own, free to number.
  renumberForLocality(build.out, (int)tess.xyzs_.size());
  build.P = build.out.numberofpoints;
  build.M = build.out.numberoftetrahedra;
  build.Fc = build.out.numberoftrifaces;
  build.run();
}

KVTetGen::~KVTetGen() = default;

// The trace groups are made before the cell group, which takes the face signs their
// traces gave, so that each builder's storage is released before the next is filled.
void WakeGridBuilder::run()
{
  modelEdgesAndFaces();
  sizeAndDuplicate();
  traceBuilders();
  wakeSides();
  duplicateNodes();
  frames();
  traceElements();
  releaseFaceData();
  rightSideOfKuttaFrames();
  traceGroups();
  cellGroup();
  frameGroups();
  grid.nElem_ = M;
  grid.checkGrid();
}

// The Kutta and Trefftz edges with their frames and the wake names; the boundary groups.
void WakeGridBuilder::modelEdgesAndFaces()
{
  modelEdges = tess.getModelEdges();
  for (std::size_t i = 0; i < modelEdges.size(); ++i)
  {
    std::string name;
    if (modelEdges[i].hasAttribute("Wake"))
    {
      modelEdges[i].getAttribute("Wake", name);
      kuttaEdges.push_back((int)i);
    }
    else if (modelEdges[i].hasAttribute("Trefftz"))
    {
      modelEdges[i].getAttribute("Trefftz", name);
      trefftzEdges.push_back((int)i);
    }
    else
      continue;
    wakeNames.insert(name);
  }
  edgeFrame.assign(modelEdges.size(), -1);
  int frame = 0;
  for (int edge : kuttaEdges)
    edgeFrame[edge] = frame++;
  for (int edge : trefftzEdges)
    edgeFrame[edge] = frame++;
  frameCount.assign(frame, 0);

  const std::vector<KVBody<3>> bodies = tess.model_.getBodies();
  wakeGroup.assign(tess.model_.nFaces(), false);
  for (std::size_t k = 0; k < tess.solidBodies_.size(); ++k)
  {
    const std::vector<KVFace<3>> faces = bodies.at(tess.solidBodies_[k]).getFaces();
    for (std::size_t f = 0; f < faces.size(); ++f)
    {
      boundaryFaces.push_back(faces[f]);
      boundaryModelFace.push_back(tess.solidFaceIndex_.at(k).at(f));
    }
  }
  for (std::size_t s = 0; s < tess.sheetBodies_.size(); ++s)
  {
    const std::vector<KVFace<3>> faces = bodies.at(tess.sheetBodies_[s]).getFaces();
    for (std::size_t f = 0; f < faces.size(); ++f)
    {
      if (!faces[f].hasAttribute("BCName"))
      {
        ++W;
        continue;
      }
      std::string name;
      faces[f].getAttribute("BCName", name);
      if (wakeNames.count(name) > 0)
        wakeGroup.at(boundaryFaces.size()) = true;
      boundaryFaces.push_back(faces[f]);
      boundaryModelFace.push_back(tess.sheetFaceIndex_.at(s).at(f));
    }
  }
  B = (int)boundaryFaces.size();
  kuttaGroups.assign(B, -1);
  // Every vertex of the duplication set gets its duplicate, whether or not a sheet face
  // names a wake: the set decides, so that no duplicate lies beyond the node array.
  D = (int)dupPoints.size();
}

// The grid's nodes (TetGen's points, then the duplicates) and the duplicate lists.
void WakeGridBuilder::sizeAndDuplicate()
{
  grid.dupPointOffset_ = P;
  grid.resizeDOF(P + D);
  grid.resizeCellGroups(1);
  grid.resizeInteriorTraceGroups(W + 1);
  grid.resizeBoundaryTraceGroups(B);
  for (int i = 0; i < P; ++i)
    grid.DOF(i) = {out.pointlist[3 * i], out.pointlist[3 * i + 1], out.pointlist[3 * i + 2]};
  grid.dupPointOrigins_.assign(D, 0);
  grid.dupPointPairs_.reserve(D);
  duplicates.assign(P + D, -1);
  kuttaNodes.assign(P + D, 0);
  wakeVertex.assign(tess.modelTopoType_.size(), -1);

  int j = 0;
  for (int s : dupPoints)
  {
    const int d = P + j;
    grid.DOF(d) = grid.DOF(s);
    duplicates[s] = d;
    grid.dupPointOrigins_[j] = s;
    if (onWakeEntity(s))
    {
      grid.KuttaPoints_.push_back(d);
      kuttaNodes[s] = 1;
      kuttaNodes[d] = 2;
    }
    grid.dupPointPairs_.emplace_back(d, s);
    ++j;
  }

  interiorCount.assign(W + 1, 0);
  boundaryCount.assign(B, 0);
  for (int f = 0; f < Fc; ++f)
  {
    const int m = out.trifacemarkerlist[f];
    if (m > 0)
      ++boundaryCount.at(m - 1);
    else
      ++interiorCount.at(-m);
  }
}

bool WakeGridBuilder::onWakeEntity(int v)
{
  if (v < 0 || v >= (int)wakeVertex.size())
    return false;
  if (wakeVertex[v] < 0)
    wakeVertex[v] = tess.modelTopoType_[v] >= 0 && tess.modelTopoFromVertex(v).hasAttribute("Wake");
  return wakeVertex[v] == 1;
}

int WakeGridBuilder::duplicateOf(int v) const
{
  const int d = v >= 0 && v < (int)duplicates.size() ? duplicates[v] : -1;
  if (d < 0)
    throw std::out_of_range("map::at"); // the text of the front ends' contract
  return d;
}

std::pair<int, int> WakeGridBuilder::wakeSidesOf(int face)
{
  const int* c = out.trifacelist + 3 * face;
  double x[3][3];
  for (int n = 0; n < 3; ++n)
    for (int d = 0; d < 3; ++d)
      x[n][d] = grid.DOF(c[n])[d];
  double u[3], w[3];
  DLA::VectorS<3, double> X;
  for (int d = 0; d < 3; ++d)
  {
    u[d] = x[1][d] - x[0][d];
    w[d] = x[2][d] - x[0][d];
    X[d] = (x[0][d] + x[1][d] + x[2][d]) / 3;
  }
  const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  const int m = out.trifacemarkerlist[face];
  const KVFace<3>::CartCoord N = wakeNormal(m - 1, X);
  const double dot = n[0] * N[0] + n[1] * N[1] + n[2] * N[2];
  const int T0 = out.adjtetlist[2 * face], T1 = out.adjtetlist[2 * face + 1];
  return dot > 0 ? std::make_pair(T1, T0) : std::make_pair(T0, T1);
}

// A plane's derivatives are its axes wherever it is evaluated, so its unit normal, the
// same at every point, is found once.
KVFace<3>::CartCoord WakeGridBuilder::wakeNormal(int b, const KVFace<3>::CartCoord& X)
{
  const KVFace<3>& face = boundaryFaces.at(b);
  if (planeKind.empty())
  {
    planeKind.assign(B, -1);
    planeNormal.resize(B);
  }
  signed char& known = planeKind.at(b);
  if (known < 0)
  {
    known = face.isGeomType(KV_PLANE) ? 1 : 0;
    if (known == 1)
      planeNormal[b] = face.unitNormal(X);
  }
  return known == 1 ? planeNormal[b] : face.unitNormal(X);
}

// Kutta and Trefftz segment counts along the wake faces, and the side of their tets.
void WakeGridBuilder::wakeSides()
{
  wakeCellFlags.assign(M, WakeCell::Null);
  sides.assign(Fc, std::make_pair(-1, -1));
  for (int f = 0; f < Fc; ++f)
  {
    if (!(out.trifacemarkerlist[f] > 0 && out.adjtetlist[2 * f + 1] != -1))
      continue;
    const std::array<int, 3> c = {{out.trifacelist[3 * f], out.trifacelist[3 * f + 1], out.trifacelist[3 * f + 2]}};
    for (int s = 0; s < 3; ++s)
      if (tess.isEdgeSegment(c, s))
      {
        const int frame = frameOf(tess.getEdgeIndexFromSegment(c, s));
        if (frame >= 0)
          ++frameCount[frame];
      }
    sides[f] = wakeSidesOf(f);
    wakeCellFlags[sides[f].first] = WakeCell::Left;
    wakeCellFlags[sides[f].second] = WakeCell::Right;
  }
}

void WakeGridBuilder::duplicateNodes()
{
  for (int f = 0; f < Fc; ++f)
  {
    if (sides[f].first == -1)
      continue;
    for (int n = 0; n < 3; ++n)
    {
      const int c = out.trifacelist[3 * f + n];
      if (duplicates[c] >= 0)
        updateTetNodes(out, wakeCellFlags, duplicates[c], sides[f].first, sides[f].second, c);
    }
  }
}

// What the traces were made from: the mesh record's points (copied into the grid), faces
// and neighbours, and the wake sides. The tets stay for the cell group.
void WakeGridBuilder::releaseFaceData()
{
  for (int** list : {&out.trifacelist, &out.adjtetlist, &out.trifacemarkerlist, &out.neighborlist})
  {
    delete[] *list;
    *list = nullptr;
  }
  delete[] out.pointlist;
  out.pointlist = nullptr;
  std::vector<std::pair<int, int>>().swap(sides);
  std::vector<WakeCell>().swap(wakeCellFlags);
}

void WakeGridBuilder::sourceForm(const int* nodes, int n, int* source) const
{
  for (int i = 0; i < n; ++i)
    source[i] = nodes[i] >= P ? grid.dupPointOrigins_.at(nodes[i] - P) : nodes[i];
}

} // namespace Kelvane
} // namespace VARN
