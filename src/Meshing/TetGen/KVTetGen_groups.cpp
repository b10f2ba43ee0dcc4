// The groups of the TetGen wake grid: the trace builders, the Kutta and Trefftz frames,
// the trace elements of every output face (interior, wake and surface faces) with the
// Kutta trace maps and frame lines, the right side of the Kutta frames, and the finished
// groups with the grid check.
#include <algorithm>
#include <iostream>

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
} // namespace

void WakeGridBuilder::traceBuilders()
{
  const BasisFunctionAreaBase<Triangle>* basis = BasisFunctionAreaBase<Triangle>::HierarchicalP1;
  for (int w = 0; w <= W; ++w)
  {
    interior.push_back(std::make_unique<FaceBuilder>(basis, interiorCount[w]));
    interior.back()->setGroupLeft(0);
    interior.back()->setGroupRight(0);
    interiorCount[w] = 0;
  }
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
  for (std::size_t i = 0; i < kuttaEdges.size() + trefftzEdges.size(); ++i)
    frameLines.push_back(std::make_unique<LineBuilder>());
  for (auto& edge : kuttaEdges)
  {
    frameLines[frameOf[edge.first]]->resize(basis, edge.second);
    edge.second = 0;
  }
  if (countTrefftzFrames)
    std::cout << "Trefftz Frames (" << trefftzEdges.size() << ") : ";
  else
    std::cout << "Trefftz Frames : ";
  for (auto& edge : trefftzEdges)
  {
    std::cout << frameOf[edge.first] << " ";
    frameLines[frameOf[edge.first]]->resize(basis, edge.second);
    edge.second = 0;
  }
  std::cout << std::endl;
}

// The element of output face f in its group: the left tet's canonical face (source
// points) and, as nodes, that face's corners as the tet holds them after the duplication;
// the face signs of the cells on both sides.
void WakeGridBuilder::traceElement(int f, const std::map<UniqueElem, int>& lookup, Trace& trace)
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
  cells->setAssociativity(trace.left).faceSign()[canonicalL.trace] = 1;

  FaceBuilder& builder = trace.surface || trace.wake ? *boundary.at(trace.group) : *interior.at(-m);
  trace.elem = trace.surface || trace.wake ? lookup.at(UniqueElem(eTriangle, std::array<int, 3>{{c[0], c[1], c[2]}}))
                                           : interiorCount[-m]++;
  setNodes(builder, trace.elem, trace.nodes.data(), 3);
  builder.setElementLeft(trace.left, trace.elem);
  builder.setCanonicalTraceLeft(canonicalL, trace.elem);
  if (trace.surface)
    return;
  int sourceR[4];
  sourceForm(out.tetrahedronlist + 4 * right, 4, sourceR);
  const CanonicalTraceToCell canonicalR = FaceInTet::getCanonicalTrace(trace.canonical.data(), 3, sourceR, 4);
  cells->setAssociativity(right).faceSign()[canonicalR.trace] = canonicalR.orientation;
  builder.setElementRight(right, trace.elem);
  builder.setCanonicalTraceRight(canonicalR, trace.elem);
}

// Side s of the trace as the next line of the frame of edge, whose counter numbers it.
void WakeGridBuilder::frameLine(int edge, int& counter, const Trace& trace, int s)
{
  LineBuilder& frame = *frameLines[frameOf[edge]];
  frame.setGroupLeft(trace.group);
  const int l = counter++;
  const int line[2] = {trace.nodes[sideCorners[s][0]], trace.nodes[sideCorners[s][1]]};
  setNodes(frame, l, line, 2);
  frame.setElementLeft(trace.elem, l);
  frame.setCanonicalTraceLeft(CanonicalTraceToCell(s, 1), l);
}

// The model edge under side s of the canonical corners, or -1.
int WakeGridBuilder::edgeUnder(const Trace& trace, int s) const
{
  return tess.isEdgeSegment(trace.canonical, s) ? tess.getEdgeIndexFromSegment(trace.canonical, s) : -1;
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
      entry.KuttaPoint = duplicate.at(v);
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
    const int edge = edgeUnder(trace, s);
    if (kuttaEdges.count(edge) == 0)
      continue;
    if (sourceSide)
      frameLine(edge, kuttaEdges[edge], trace, s);
    else
      frameLines[frameOf[edge]]->setGroupRight(trace.group);
  }
}

void WakeGridBuilder::traceElements()
{
  const std::map<UniqueElem, int> lookup = tess.mapFaceTriangles();
  for (int f = 0; f < Fc; ++f)
  {
    Trace trace;
    traceElement(f, lookup, trace);
    if (trace.wake)
      for (int s = 0; s < 3; ++s)
      {
        const int edge = edgeUnder(trace, s);
        if (trefftzEdges.count(edge) > 0)
          frameLine(edge, trefftzEdges[edge], trace, s);
      }
    const bool kutta = !kuttaNeedsWakeGroup || std::count(wakeGroup.begin(), wakeGroup.end(), true) > 0;
    if (trace.surface && kutta && D >= 1 && !boundaryFaces.at(trace.group).hasAttribute("Wake") &&
        faceFlags.at(boundaryModelFace.at(trace.group)))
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
        if (!tess.isEdgeSegment(corners, s) || kuttaEdges.count(tess.getEdgeIndexFromSegment(corners, s)) == 0)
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

void WakeGridBuilder::groups()
{
  typedef FieldAssociativity<XFieldGroupVolumeTraits<PhysD3, TopoD3, Tet>> CellGroup;
  typedef ElementConnectivity<XFieldGroupAreaTraits<PhysD3, TopoD3, Triangle>> FaceGroup;
  grid.setCellGroup(0, std::make_unique<CellGroup>(*cells));
  for (int w = 0; w <= W; ++w)
    grid.setInteriorTraceGroup(w, std::make_unique<FaceGroup>(*interior[w]));
  for (int b = 0; b < B; ++b)
    grid.setBoundaryTraceGroup(b, std::make_unique<FaceGroup>(*boundary[b]));
  grid.resizeBoundaryFrameGroups((int)frameLines.size());
  for (std::size_t i = 0; i < frameLines.size(); ++i)
  {
    grid.boundaryFrameGroups_[i] = std::make_unique<XField3D_Wake::FieldFrameGroupType>(*frameLines[i]);
    grid.boundaryFrameGroups_[i]->setDOF(grid.DOF_.get(), grid.nDOF_);
  }
  grid.nElem_ = M;
  grid.checkGrid();
}

} // namespace Kelvane
} // namespace VARN
