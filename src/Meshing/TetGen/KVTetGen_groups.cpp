// The groups of the TetGen wake grid: the surface-triangle index, the trace builders, the
// Kutta and Trefftz frames, the trace elements of every output face (interior, wake and
// surface faces) with the Kutta trace maps and frame lines, the right side of the Kutta
// frames, the finished trace groups, the cell elements with the Kutta cell maps, and the
// frame groups.
#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "BasisFunction/TraceToCellRefCoord_Tetrahedron.h"
#include "BasisFunction/TraceToCellRefCoord_Triangle.h"
#include "Field/ElementConnectivity.h"
#include "Field/FieldAssociativity.h"
#include "Meshing/TetGen/KVTetGen_Builder.h"

namespace VARN
{
namespace Kelvane
{

namespace
{
typedef TraceToCellRefCoord<Triangle, TopoD3, Tet> FaceInTet;
typedef TraceToCellRefCoord<Line, TopoD2, Triangle> LineInTriangle;
const int sideCorners[3][2] = {{1, 2}, {2, 0}, {0, 1}};

template<class Builder>
void setNodes(Builder& builder, int e, const int* nodes, int n)
{
  auto& record = builder.setAssociativity(e);
  record.setRank(0);
  record.setNodeGlobalMapping(nodes, n);
}

std::array<int, 3> ascending(const int* c)
{
  std::array<int, 3> s = {{c[0], c[1], c[2]}};
  std::sort(s.begin(), s.end());
  return s;
}
} // namespace

SurfaceTriangleIndex::SurfaceTriangleIndex(const KVTessModel& tess)
{
  int n = 0;
  for (const auto& body : tess.faceTriangles_)
    for (const auto& face : body)
      for (const std::array<int, 3>& tri : face)
        n = std::max(n, *std::min_element(tri.begin(), tri.end()) + 1);
  start_.assign(n + 1, 0);
  for (const auto& body : tess.faceTriangles_)
    for (const auto& face : body)
      for (const std::array<int, 3>& tri : face)
      {
        const int a = ascending(tri.data())[0];
        if (a >= 0)
          ++start_[a + 1];
      }
  for (int a = 0; a < n; ++a)
    start_[a + 1] += start_[a];
  entries_.resize(start_[n]);
  std::vector<int> next(start_.begin(), start_.end() - 1);
  for (const auto& body : tess.faceTriangles_)
    for (const auto& face : body)
      for (std::size_t t = 0; t < face.size(); ++t)
      {
        const std::array<int, 3> s = ascending(face[t].data());
        if (s[0] >= 0)
          entries_[next[s[0]]++] = {s[1], s[2], (int)t};
      }
}

int SurfaceTriangleIndex::find(const int* c) const
{
  const std::array<int, 3> s = ascending(c);
  if (s[0] < 0 || s[0] + 1 >= (int)start_.size())
    return -1;
  for (int e = start_[s[0] + 1] - 1; e >= start_[s[0]]; --e)
    if (entries_[e].b == s[1] && entries_[e].c == s[2])
      return entries_[e].index;
  return -1;
}

void WakeGridBuilder::traceBuilders()
{
  const BasisFunctionAreaBase<Triangle>* basis = BasisFunctionAreaBase<Triangle>::HierarchicalP1;
  interior.resize(W + 1);
  for (int w = 0; w <= W; ++w)
  {
    InteriorTraces& traces = interior[w];
    traces.maps.reserve(interiorCount[w]);
    traces.left.reserve(interiorCount[w]);
    traces.right.reserve(interiorCount[w]);
    traces.canonicalL.reserve(interiorCount[w]);
    traces.canonicalR.reserve(interiorCount[w]);
    interiorCount[w] = 0;
  }
  interiorShape = ElementAssociativity<TopoD2, Triangle>(basis);
  for (int b = 0; b < B; ++b)
  {
    boundary.push_back(std::make_unique<FaceBuilder>(basis, boundaryCount[b]));
    boundary.back()->setGroupLeft(0);
    if (wakeGroup[b])
      boundary.back()->setGroupRight(0);
    boundaryCount[b] = 0;
  }
}

void WakeGridBuilder::frames()
{
  const BasisFunctionLineBase* basis = BasisFunctionLineBase::HierarchicalP1;
  for (std::size_t i = 0; i < frameCount.size(); ++i)
    frameLines.push_back(std::make_unique<LineBuilder>());
  for (int edge : kuttaEdges)
  {
    frameLines[edgeFrame[edge]]->resize(basis, frameCount[edgeFrame[edge]]);
    frameCount[edgeFrame[edge]] = 0;
  }
  if (countTrefftzFrames)
    std::cout << "Trefftz Frames (" << trefftzEdges.size() << ") : ";
  else
    std::cout << "Trefftz Frames : ";
  for (int edge : trefftzEdges)
  {
    std::cout << edgeFrame[edge] << " ";
    frameLines[edgeFrame[edge]]->resize(basis, frameCount[edgeFrame[edge]]);
    frameCount[edgeFrame[edge]] = 0;
  }
  std::cout << std::endl;
}

// The element of output face f in its group: the left tet's canonical face (source
// points) and, as nodes, that face's corners as the tet holds them after the duplication;
// the face signs of the cells on both sides.
void WakeGridBuilder::traceElement(int f, const SurfaceTriangleIndex& lookup, Trace& trace)
{
  const int* c = out.trifacelist + 3 * f;
  const int T1 = out.adjtetlist[2 * f + 1], m = out.trifacemarkerlist[f];
  trace.surface = T1 == -1;
  trace.wake = !trace.surface && m > 0;
  trace.left = trace.wake ? sides[f].first : out.adjtetlist[2 * f];
  const int right = trace.wake ? sides[f].second : T1;
  trace.group = m - 1;

  const int* tetL = out.tetrahedronlist + 4 * trace.left;
  int sourceL[4];
  sourceForm(tetL, 4, sourceL);
  const CanonicalTraceToCell canonicalL =
    FaceInTet::getCanonicalTraceLeft(c, 3, sourceL, 4, trace.canonical.data(), 3);
  for (int n = 0; n < 3; ++n)
    trace.nodes[n] = tetL[FaceInTet::TraceNodes[canonicalL.trace][n]];
  VARN_ASSERT(trace.left >= 0 && trace.left < M);
  faceSigns[trace.left][canonicalL.trace] = 1;
  if (checkNeighbours)
  {
    // The canonical face of a tet is the one opposite its corner of that number, which is
    // where the record keeps the neighbour across it. The condition, spelled so, is the
    // message callers see.
    const int iTetL = trace.left, iTetR = right; // -1 beside a surface triangle
    VARN_ASSERT_MSG(out.neighborlist[4*iTetL+canonicalL.trace] == iTetR, "face = %d", f);
  }

  // A boundary trace goes to its group's builder; an interior trace, whose group numbers
  // its traces in the order they come, is finished at once.
  FaceBuilder* builder = nullptr;
  InteriorTraces* traces = nullptr;
  if (trace.surface || trace.wake)
  {
    builder = boundary.at(trace.group).get();
    trace.elem = lookup.find(c);
    if (trace.elem < 0)
      throw std::out_of_range("map::at"); // the text of the front ends' contract
    setNodes(*builder, trace.elem, trace.nodes.data(), 3);
    builder->setElementLeft(trace.left, trace.elem);
    builder->setCanonicalTraceLeft(canonicalL, trace.elem);
  }
  else
  {
    traces = &interior.at(-m);
    trace.elem = interiorCount[-m]++;
  }
  if (trace.surface)
    return;
  int sourceR[4];
  sourceForm(out.tetrahedronlist + 4 * right, 4, sourceR);
  const CanonicalTraceToCell canonicalR = FaceInTet::getCanonicalTrace(trace.canonical.data(), 3, sourceR, 4);
  VARN_ASSERT(right >= 0 && right < M);
  faceSigns[right][canonicalR.trace] = (signed char)canonicalR.orientation;
  if (checkNeighbours)
  {
    const int iTetL = trace.left, iTetR = right;
    VARN_ASSERT_MSG(out.neighborlist[4*iTetR+canonicalR.trace] == iTetL, "face = %d", f);
  }
  if (builder != nullptr)
  {
    builder->setElementRight(right, trace.elem);
    builder->setCanonicalTraceRight(canonicalR, trace.elem);
    return;
  }
  traces->maps.emplace_back(interiorShape, 0, trace.nodes.data(), 3);
  traces->left.push_back(trace.left);
  traces->canonicalL.push_back(canonicalL);
  traces->right.push_back(right);
  traces->canonicalR.push_back(canonicalR);
}

// Side s of the trace as the next line of the frame, whose counter numbers it.
void WakeGridBuilder::frameLine(int frame, const Trace& trace, int s)
{
  LineBuilder& lines = *frameLines[frame];
  lines.setGroupLeft(trace.group);
  const int l = frameCount[frame]++;
  const int line[2] = {trace.nodes[sideCorners[s][0]], trace.nodes[sideCorners[s][1]]};
  setNodes(lines, l, line, 2);
  lines.setElementLeft(trace.elem, l);
  lines.setCanonicalTraceLeft(CanonicalTraceToCell(s, 1), l);
}

// The model edge under side s of the canonical corners, or -1.
int WakeGridBuilder::edgeUnder(const Trace& trace, int s) const
{
  return tess.isEdgeSegment(trace.canonical, s) ? tess.getEdgeIndexFromSegment(trace.canonical, s) : -1;
}

bool WakeGridBuilder::kuttaGroup(int b)
{
  if (kuttaGroups.at(b) < 0)
    kuttaGroups[b] = !boundaryFaces.at(b).hasAttribute("Wake") && faceFlags.at(boundaryModelFace.at(b));
  return kuttaGroups[b] == 1;
}

// A surface triangle of a solid face at a Kutta edge: its trailing-edge nodes in the
// Kutta trace maps of its side, and its sides on the edge as Kutta frame lines (source
// side) or as the frame's right group (duplicate side).
void WakeGridBuilder::kuttaSurface(const Trace& trace)
{
  const bool sourceSide = trace.nodes[0] < P && trace.nodes[1] < P && trace.nodes[2] < P;
  for (int n = 0; n < 3; ++n)
  {
    const int v = trace.canonical[n];
    if (!onWakeEntity(v))
      continue;
    const int* triL = trace.nodes.data();
    const int* triOrigL = trace.canonical.data();
    if (sourceSide)
    {
      VARN_ASSERT(triL[n] == triOrigL[n]);
      XField3D_Wake::NodeToBCElemMap& entry = grid.frameBCNodesPlus_[trace.group][v];
      entry.KuttaPoint = duplicateOf(v);
      entry.elems.push_back(trace.elem);
    }
    else
    {
      XField3D_Wake::NodeToBCElemMap& entry = grid.frameBCNodesMinus_[trace.group][trace.nodes[n]];
      entry.KuttaPoint = trace.nodes[n];
      entry.elems.push_back(trace.elem);
    }
  }
  for (int s = 0; s < 3; ++s)
  {
    const int frame = frameOf(edgeUnder(trace, s));
    if (!isKuttaFrame(frame))
      continue;
    if (sourceSide)
      frameLine(frame, trace, s);
    else
      frameLines[frame]->setGroupRight(trace.group);
  }
}

void WakeGridBuilder::traceElements()
{
  const SurfaceTriangleIndex lookup(tess);
  faceSigns.assign(M, {{1, 1, 1, 1}});
  const bool kutta = D >= 1 && (!kuttaNeedsWakeGroup || std::count(wakeGroup.begin(), wakeGroup.end(), true) > 0);
  // The faces' tets are met out of their order: the two tets of a face a few ahead are
  // fetched while this one is done.
  const int ahead = 16;
  for (int f = 0; f < Fc; ++f)
  {
#if defined(__GNUC__)
    if (f + ahead < Fc)
      for (int side = 0; side < 2; ++side)
      {
        const int t = out.adjtetlist[2 * (f + ahead) + side];
        if (t >= 0 && t < M)
        {
          __builtin_prefetch(out.tetrahedronlist + 4 * t);
          __builtin_prefetch(faceSigns.data() + t, 1);
          if (checkNeighbours)
            __builtin_prefetch(out.neighborlist + 4 * t);
        }
      }
#endif
    Trace trace;
    traceElement(f, lookup, trace);
    if (trace.wake)
      for (int s = 0; s < 3; ++s)
      {
        const int frame = frameOf(edgeUnder(trace, s));
        if (frame >= 0 && isTrefftzFrame(frame))
          frameLine(frame, trace, s);
      }
    if (trace.surface && kutta && kuttaGroup(trace.group))
      kuttaSurface(trace);
  }
}

// Each Kutta frame line takes, as its right element, the triangle of its right group on
// the duplicate side that holds the line.
void WakeGridBuilder::rightSideOfKuttaFrames()
{
  for (const std::unique_ptr<LineBuilder>& framePointer : frameLines)
  {
    LineBuilder* frame = framePointer.get();
    if (!frame->isSetGroupRight())
      continue;
    const FaceBuilder& group = *boundary.at(frame->getGroupRight());
    for (int el = 0; el < group.nElem(); ++el)
    {
      int nodes[3], source[3];
      group.getAssociativity(el).getNodeGlobalMapping(nodes, 3);
      sourceForm(nodes, 3, source);
      if (nodes[0] < P && nodes[1] < P && nodes[2] < P)
        continue;
      const std::array<int, 3> corners = {{source[0], source[1], source[2]}};
      for (int s = 0; s < 3; ++s)
      {
        if (!tess.isEdgeSegment(corners, s) || !isKuttaFrame(frameOf(tess.getEdgeIndexFromSegment(corners, s))))
          continue;
        const int a = source[sideCorners[s][0]], a2 = source[sideCorners[s][1]];
        for (int l = 0; l < frame->nElem(); ++l)
        {
          int line[2], lineSource[2];
          frame->getAssociativity(l).getNodeGlobalMapping(line, 2);
          sourceForm(line, 2, lineSource);
          if (!((lineSource[0] == a && lineSource[1] == a2) || (lineSource[0] == a2 && lineSource[1] == a)))
            continue;
          frame->setElementRight(el, l);
          frame->setCanonicalTraceRight(LineInTriangle::getCanonicalTrace(lineSource, 2, source, 3), l);
          break;
        }
      }
    }
  }
}

// The interior and boundary groups, each builder released once its group is made.
void WakeGridBuilder::traceGroups()
{
  typedef ElementConnectivity<XFieldGroupAreaTraits<PhysD3, TopoD3, Triangle>> FaceGroup;
  const BasisFunctionAreaBase<Triangle>* basis = BasisFunctionAreaBase<Triangle>::HierarchicalP1;
  for (int w = 0; w <= W; ++w)
  {
    InteriorTraces& traces = interior[w];
    grid.setInteriorTraceGroup(w, std::make_unique<FaceGroup>(basis, std::move(traces.maps), 0, std::move(traces.left),
                                                              std::move(traces.canonicalL), 0, std::move(traces.right),
                                                              std::move(traces.canonicalR)));
    traces = InteriorTraces();
  }
  for (int b = 0; b < B; ++b)
  {
    grid.setBoundaryTraceGroup(b, std::make_unique<FaceGroup>(std::move(*boundary[b])));
    boundary[b].reset();
  }
}

// The cell elements as the tets are after the duplication, with the face signs of their
// traces, and the Kutta cell maps.
void WakeGridBuilder::cellGroup()
{
  typedef FieldAssociativity<XFieldGroupVolumeTraits<PhysD3, TopoD3, Tet>> CellGroup;
  {
    // Each cell's map finished from its nodes as it comes: no builder of the whole group.
    const BasisFunctionVolumeBase<Tet>* basis = BasisFunctionVolumeBase<Tet>::HierarchicalP1;
    const ElementAssociativity<TopoD3, Tet> shape(basis);
    std::vector<ElementAssociativity<TopoD3, Tet>> maps;
    maps.reserve(M);
    for (int e = 0; e < M; ++e)
    {
      const std::array<signed char, 4>& s = faceSigns[e];
      maps.emplace_back(shape, 0, out.tetrahedronlist + 4 * e, 4, std::array<int, 4>{{s[0], s[1], s[2], s[3]}});
    }
    grid.setCellGroup(0, std::make_unique<CellGroup>(basis, std::move(maps)));
  }
  std::vector<std::array<signed char, 4>>().swap(faceSigns);
  for (int e = 0; e < M; ++e)
    for (int k = 0; k < 4; ++k)
    {
      const int v = out.tetrahedronlist[4 * e + k];
      if (kuttaNodes[v] == 1)
      {
        XField3D_Wake::NodeToBCElemMap& entry = grid.KuttaCellNodes_[0][v];
        entry.KuttaPoint = duplicateOf(v);
        entry.elems.push_back(e);
      }
      else if (kuttaNodes[v] == 2)
      {
        XField3D_Wake::NodeToBCElemMap& entry = grid.dupKuttaCellNodes_[0][v];
        entry.KuttaPoint = v;
        entry.elems.push_back(e);
      }
    }
}

void WakeGridBuilder::frameGroups()
{
  grid.resizeBoundaryFrameGroups((int)frameLines.size());
  for (std::size_t i = 0; i < frameLines.size(); ++i)
  {
    grid.boundaryFrameGroups_[i] = std::make_unique<XField3D_Wake::FieldFrameGroupType>(*frameLines[i]);
    grid.boundaryFrameGroups_[i]->setDOF(grid.DOF_.get(), grid.nDOF_);
  }
}

} // namespace Kelvane
} // namespace VARN
