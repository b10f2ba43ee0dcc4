// The groups of the TetGen wake grid: the trace builders, the Kutta and Trefftz frames,
// the trace elements of every output face (interior, wake and surface faces) with the
// Kutta trace maps and frame lines, the right side of the Kutta frames, and the finished
// groups with the grid check.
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

void KVTetGen::Builder::traceBuilders()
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

void KVTetGen::Builder::frames()
{
  const BasisFunctionLineBase* basis = BasisFunctionLineBase::HierarchicalP1;
  for (std::size_t i = 0; i < kuttaEdges.size() + trefftzEdges.size(); ++i)
    frameLines.push_back(std::make_unique<LineBuilder>());
  for (auto& edge : kuttaEdges)
  {
    frameLines[frameOf[edge.first]]->resize(basis, edge.second);
    edge.second = 0;
  }
  std::cout << "Trefftz Frames : ";
  for (auto& edge : trefftzEdges)
  {
    std::cout << frameOf[edge.first] << " ";
    frameLines[frameOf[edge.first]]->resize(basis, edge.second);
    edge.second = 0;
  }
  std::cout << std::endl;
}

void KVTetGen::Builder::traceElements()
{
  const std::map<UniqueElem, int> lookup = tess.mapFaceTriangles();
  for (int f = 0; f < Fc; ++f)
  {
    const int* c = out.trifacelist + 3 * f;
    const int T0 = out.adjtetlist[2 * f], T1 = out.adjtetlist[2 * f + 1], m = out.trifacemarkerlist[f];
    const bool surface = T1 == -1, wake = !surface && m > 0;
    const int left = wake ? sides[f].first : T0;
    const int right = wake ? sides[f].second : T1;

    // The canonical face of the left tet (source points) and the element's nodes as the
    // tet holds them after the duplication.
    const int* tetL = out.tetrahedronlist + 4 * left;
    int sourceL[4], canonical[3], nodes[3];
    sourceForm(tetL, 4, sourceL);
    const CanonicalTraceToCell canonicalL = FaceInTet::getCanonicalTraceLeft(c, 3, sourceL, 4, canonical, 3);
    const int k = canonicalL.trace;
    for (int n = 0; n < 3; ++n)
      nodes[n] = tetL[FaceInTet::TraceNodes[k][n]];
    cells->setAssociativity(left).faceSign()[k] = 1;

    CanonicalTraceToCell canonicalR;
    if (!surface)
    {
      int sourceR[4];
      sourceForm(out.tetrahedronlist + 4 * right, 4, sourceR);
      canonicalR = FaceInTet::getCanonicalTrace(canonical, 3, sourceR, 4);
      cells->setAssociativity(right).faceSign()[canonicalR.trace] = canonicalR.orientation;
    }

    const int b = m - 1;
    FaceBuilder& builder = surface || wake ? *boundary.at(b) : *interior.at(-m);
    const int e = surface || wake ? lookup.at(UniqueElem(eTriangle, std::array<int, 3>{{c[0], c[1], c[2]}})) : interiorCount[-m]++;
    setNodes(builder, e, nodes, 3);
    builder.setElementLeft(left, e);
    builder.setCanonicalTraceLeft(canonicalL, e);
    if (!surface)
    {
      builder.setElementRight(right, e);
      builder.setCanonicalTraceRight(canonicalR, e);
    }
    const std::array<int, 3> corners = {{canonical[0], canonical[1], canonical[2]}};

    if (wake)
      for (int s = 0; s < 3; ++s)
      {
        if (!tess.isEdgeSegment(corners, s))
          continue;
        const int edge = tess.getEdgeIndexFromSegment(corners, s);
        if (trefftzEdges.count(edge) == 0)
          continue;
        LineBuilder& frame = *frameLines[frameOf[edge]];
        frame.setGroupLeft(b);
        const int l = trefftzEdges[edge]++;
        const int line[2] = {nodes[sideCorners[s][0]], nodes[sideCorners[s][1]]};
        setNodes(frame, l, line, 2);
        frame.setElementLeft(e, l);
        frame.setCanonicalTraceLeft(CanonicalTraceToCell(s, 1), l);
      }

    if (!surface || D < 1 || boundaryFaces.at(b).hasAttribute("Wake") || !faceFlags.at(boundaryModelFace.at(b)))
      continue;
    const bool sourceSide = nodes[0] < P && nodes[1] < P && nodes[2] < P;
    for (int n = 0; n < 3; ++n)
    {
      const int v = canonical[n];
      if (!onWakeEntity(v))
        continue;
      const int* triL = nodes;
      const int* triOrigL = canonical;
      if (sourceSide)
      {
        VARN_ASSERT(triL[n] == triOrigL[n]);
        NodeToBCElemMap& entry = grid.frameBCNodesPlus_[b][v];
        entry.KuttaPoint = duplicate.at(v);
        entry.elems.push_back(e);
      }
      else
      {
        NodeToBCElemMap& entry = grid.frameBCNodesMinus_[b][nodes[n]];
        entry.KuttaPoint = nodes[n];
        entry.elems.push_back(e);
      }
    }
    for (int s = 0; s < 3; ++s)
    {
      if (!tess.isEdgeSegment(corners, s))
        continue;
      const int edge = tess.getEdgeIndexFromSegment(corners, s);
      if (kuttaEdges.count(edge) == 0)
        continue;
      LineBuilder& frame = *frameLines[frameOf[edge]];
      if (!sourceSide)
      {
        frame.setGroupRight(b);
        continue;
      }
      frame.setGroupLeft(b);
      const int l = kuttaEdges[edge]++;
      const int line[2] = {nodes[sideCorners[s][0]], nodes[sideCorners[s][1]]};
      setNodes(frame, l, line, 2);
      frame.setElementLeft(e, l);
      frame.setCanonicalTraceLeft(CanonicalTraceToCell(s, 1), l);
    }
  }
}

// Each Kutta frame line takes, as its right element, the triangle of its right group on
// the duplicate side that holds the line.
void KVTetGen::Builder::rightSideOfKuttaFrames()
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

void KVTetGen::Builder::groups()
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
    grid.boundaryFrameGroups_[i] = std::make_unique<FieldFrameGroupType>(*frameLines[i]);
    grid.boundaryFrameGroups_[i]->setDOF(grid.DOF_.get(), grid.nDOF_);
  }
  grid.nElem_ = M;
  grid.checkGrid();
}

} // namespace Kelvane
} // namespace VARN
