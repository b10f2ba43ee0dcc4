// What the TetGen front-end tests share: a far-field box with a wing cut out of it and a
// wake sheet from the wing's trailing edge to the box's outflow face, tagged as the
// module tags them, and the bodies' entities found by their coordinates.
#ifndef TEST_MESHING_TETGEN_TETGENTESTMODELS_H
#define TEST_MESHING_TETGEN_TETGENTESTMODELS_H

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../KVTess/KVTessTestModels.h"
#include "Meshing/Kelvane/KVIntersection.h"

namespace tetgentest
{

using namespace VARN::Kelvane;

// The 1-based index in body of the first face whose bounding box is flat at x = at
// (coordinate axis 0), or 0.
inline int faceAt(const KVBody<3>& body, int axis, double at)
{
  const std::vector<KVFace<3>> faces = body.getFaces();
  for (std::size_t f = 0; f < faces.size(); ++f)
  {
    const std::vector<double> box = faces[f].getBoundingBox();
    if (std::fabs(box[axis] - at) < 1e-9 && std::fabs(box[axis + 3] - at) < 1e-9)
      return (int)f + 1;
  }
  return 0;
}

// The first edge of body running from a to b (either way); its 1-based index, or 0.
inline int edgeBetween(const KVBody<3>& body, const KVNode<3>::CartCoord& a, const KVNode<3>::CartCoord& b)
{
  auto near = [](const KVNode<3>& n, const KVNode<3>::CartCoord& x) {
    return std::fabs(n[0] - x[0]) + std::fabs(n[1] - x[1]) + std::fabs(n[2] - x[2]) < 1e-9;
  };
  const std::vector<KVEdge<3>> edges = body.getEdges();
  for (std::size_t e = 0; e < edges.size(); ++e)
  {
    const std::vector<KVNode<3>> ends = edges[e].getNodes();
    if (ends.size() == 2 && ((near(ends[0], a) && near(ends[1], b)) || (near(ends[0], b) && near(ends[1], a))))
      return (int)e + 1;
  }
  return 0;
}

// The group of a face of the box [0,4]^3 with a wing cut out: `inflow` for the face
// x = 0, `outer` for the other faces of the box, `wing` for every other face.
inline std::string boxFaceGroup(const KVFace<3>& face, const std::string& inflow, const std::string& outer,
                                const std::string& wing)
{
  const std::vector<double> box = face.getBoundingBox();
  for (int axis = 0; axis < 3; axis++)
    for (double at : {0.0, 4.0})
      if (std::fabs(box[axis] - at) < 1e-9 && std::fabs(box[axis + 3] - at) < 1e-9)
        return (axis == 0 && at == 0.0) ? inflow : outer;
  return wing;
}

class WingInBoxTest : public kvtesstest::ModelTest
{
protected:
  // The box [0,4]^3 less the wing [1,2] x [1.5,2.5] x [2,2.2], and the wake sheet at z = 2
  // from the trailing edge (x = 2) to the outflow face x = 4: the trailing edge carries
  // "Wake", the sheet's face "BCName" and its end edge "Trefftz" (all "Wake1"), and the
  // end edge floats in the outflow face. The sheet's "BCName" may be another name, or
  // none (a null name); without a sheet, the box alone.
  std::vector<KVBody<3>> wingInBox(bool withSheet = true, const char* sheetName = "Wake1")
  {
    const KVModel<3> cut = subtract(box(0, 0, 0, 4, 4, 4), box(1, 1.5, 2, 1, 1, 0.2));
    std::vector<KVBody<3>> bodies = clone(cut.getBodies());
    trailingEdge = edgeBetween(bodies[0], {2, 1.5, 2}, {2, 2.5, 2});
    outflowFace = faceAt(bodies[0], 0, 4);
    EXPECT_GT(trailingEdge, 0);
    EXPECT_GT(outflowFace, 0);
    if (!withSheet)
      return bodies;
    bodies[0].getEdges()[trailingEdge - 1].addAttribute("Wake", std::string("Wake1"));
    bodies.push_back(quad({2, 1.5, 2}, {4, 1.5, 2}, {4, 2.5, 2}, {2, 2.5, 2}));
    if (sheetName != nullptr)
      bodies[1].getFaces()[0].addAttribute("BCName", std::string(sheetName));
    const int end = edgeBetween(bodies[1], {4, 1.5, 2}, {4, 2.5, 2});
    EXPECT_GT(end, 0);
    KVEdge<3> trefftz = bodies[1].getEdges()[end - 1];
    trefftz.addAttribute("Trefftz", std::string("Wake1"));
    trefftz.addAttribute("->Floating", {1, outflowFace});
    return bodies;
  }

  int trailingEdge = 0, outflowFace = 0;
};

} // namespace tetgentest

#endif // TEST_MESHING_TETGEN_TETGENTESTMODELS_H
