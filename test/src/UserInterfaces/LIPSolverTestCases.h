// What the potential-flow solver tests share: wings with their wakes in the box [0,4]^3,
// every face named as the solver needs ("Inflow" on x = 0, "Farfield" on the other outer
// faces, "Wing" on the wing), the case dictionary, flight conditions, the grid meshed and
// a solver on it, and the reading of a coefficient. Two wings, both spanning y in
// [1.5, 2.5] and ending at x = 2, with the wake sheet from the trailing edge to the
// outflow face x = 4:
//  - the slab [1,2] x [1.5,2.5] x [2,2.2], its wake at z = 2 from the lower trailing edge
//    (not symmetric top to bottom, so it lifts at zero incidence);
//  - the double wedge of chord 1 and thickness 0.2 in the plane z = 2 (leading edge at
//    x = 1, ridges at x = 1.5, z = 1.9 and 2.1, sharp trailing edge at x = 2, z = 2),
//    symmetric top to bottom and about y = 2 like the box, its wake at z = 2.
#ifndef TEST_USERINTERFACES_LIPSOLVERTESTCASES_H
#define TEST_USERINTERFACES_LIPSOLVERTESTCASES_H

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Meshing/Kelvane/KVEdge.h"
#include "Meshing/Kelvane/KVFace.h"
#include "Meshing/Kelvane/KVIntersection.h"
#include "Meshing/Kelvane/KVLoop.h"
#include "Meshing/Kelvane/KVNode.h"
#include "Meshing/Kelvane/KVPlane.h"
#include "Python/Parameter.h"
#include "Python/PyDict.h"
#include "UserInterfaces/LIPMesh.h"
#include "UserInterfaces/LIPSolver.h"
#include "src/Meshing/TetGen/TetGenTestModels.h"

namespace liptest
{

using namespace VARN;
using namespace VARN::Kelvane;

inline double at(const PyDict& d, const std::string& key)
{
  return d.get(ParameterNumeric<double>(key, NoDefault, NoLimit, NoLimit, ""));
}

inline PyDict dict(const std::string& json)
{
  PyDict d;
  d.fromJSON(json);
  return d;
}

class LIPSolverTest : public tetgentest::WingInBoxTest
{
protected:
  typedef KVNode<3>::CartCoord Point;

  // The outer faces of the box are "Inflow" (x = 0) and "Farfield", the others "Wing".
  static void nameFaces(KVBody<3>& farField)
  {
    for (KVFace<3> face : farField.getFaces())
      face.addAttribute("BCName", tetgentest::boxFaceGroup(face, "Inflow", "Farfield", "Wing"));
  }

  std::vector<KVBody<3>> namedWingInBox()
  {
    std::vector<KVBody<3>> bodies = wingInBox();
    nameFaces(bodies[0]);
    return bodies;
  }

  // The box less the double wedge, and its wake, tagged like the slab's.
  std::vector<KVBody<3>> namedSymmetricWingInBox()
  {
    const KVModel<3> cut = subtract(box(0, 0, 0, 4, 4, 4), doubleWedge());
    std::vector<KVBody<3>> bodies = clone(cut.getBodies());
    const int te = tetgentest::edgeBetween(bodies[0], {2, 1.5, 2}, {2, 2.5, 2});
    const int outflow = tetgentest::faceAt(bodies[0], 0, 4);
    EXPECT_GT(te, 0);
    EXPECT_GT(outflow, 0);
    bodies[0].getEdges()[te - 1].addAttribute("Wake", std::string("Wake1"));
    nameFaces(bodies[0]);
    bodies.push_back(quad({2, 1.5, 2}, {4, 1.5, 2}, {4, 2.5, 2}, {2, 2.5, 2}));
    bodies[1].getFaces()[0].addAttribute("BCName", std::string("Wake1"));
    const int end = tetgentest::edgeBetween(bodies[1], {4, 1.5, 2}, {4, 2.5, 2});
    EXPECT_GT(end, 0);
    KVEdge<3> trefftz = bodies[1].getEdges()[end - 1];
    trefftz.addAttribute("Trefftz", std::string("Wake1"));
    trefftz.addAttribute("->Floating", {1, outflow});
    return bodies;
  }

  // Moments about (1.25, 2, 2.1), on the wings' mid-span plane y = 2.
  static PyDict caseDict(double Bref = 1)
  {
    PyDict d = dict(R"({"Sref": 1, "Cref": 1, "Xref": 1.25, "Yref": 2, "Zref": 2.1, "BCDict":
      {"Wing": {"BCType": "Wall"}, "Inflow": {"BCType": "Dirichlet", "q": 0},
       "Farfield": {"BCType": "Neumann", "gradqn": 0}},
      "SurfaceMesher": {"Name": "Kelvane", "Tess_Params": [0.125, 0.01, 15]}})");
    d["Bref"] = Bref;
    return d;
  }

  static PyDict flight(const std::string& json) { return dict(json); }

  // A solver on namedWingInBox(), solved at a flight condition with every angle and rate
  // set (the set-up and solve listings dropped).
  std::unique_ptr<LIPSolver> solvedWingInBox()
  {
    const std::vector<KVBody<3>> bodies = namedWingInBox();
    testing::internal::CaptureStdout();
    auto solver = std::make_unique<LIPSolver>(bodies, caseDict());
    solver->solve(flight(R"({"alpha": 3, "beta": -2, "rollRate": 0.1, "pitchRate": -0.05, "yawRate": 0.02})"));
    testing::internal::GetCapturedStdout();
    return solver;
  }

  // The solver's grid and groups of bodies meshed with caseDict() (the mesher's listing
  // dropped; standard output is the caller's to capture).
  LIPMesh meshOf(const std::vector<KVBody<3>>& bodies)
  {
    std::ostringstream listing;
    return makeLIPMesh(model(bodies), caseDict(), listing);
  }

  // A solver on the grid of mesh with all its groups, Trefftz frames included.
  static LIPSolver solverOn(const LIPMesh& mesh, const PyDict& d)
  {
    return LIPSolver(mesh.xfld, mesh.groups.BCBoundaryGroups, mesh.groups.wakeGroups, mesh.groups.TrefftzGroups, d);
  }

private:
  // A closed solid of planar faces, each given by its corners counterclockwise about its
  // outward normal; faces share the edge between two corners.
  KVBody<3> polyhedron(const std::vector<std::vector<Point>>& faces) const
  {
    std::map<std::array<long, 3>, KVNode<3>> nodes;
    const auto key = [](const Point& p) {
      return std::array<long, 3>{std::lround(p[0] * 1e6), std::lround(p[1] * 1e6), std::lround(p[2] * 1e6)};
    };
    const auto node = [&](const Point& p) {
      auto it = nodes.find(key(p));
      if (it == nodes.end())
        it = nodes.emplace(key(p), KVNode<3>(ctx(), p)).first;
      return it->second;
    };
    std::map<std::pair<std::array<long, 3>, std::array<long, 3>>, KVEdge<3>> edges;
    std::vector<kvo> made;
    for (const std::vector<Point>& corners : faces)
    {
      KVLoop<3>::edge_vector loop;
      for (std::size_t i = 0; i < corners.size(); i++)
      {
        const Point &a = corners[i], &b = corners[(i + 1) % corners.size()];
        const auto ab = std::make_pair(key(a), key(b)), ba = std::make_pair(key(b), key(a));
        if (edges.count(ba) > 0)
          loop.push_back((edges.at(ba), -1));
        else
          loop.push_back((edges.emplace(ab, KVEdge<3>(node(a), node(b))).first->second, 1));
      }
      const Point &o = corners[0], &c1 = corners[1], &cn = corners.back();
      Point u, v;
      for (int d = 0; d < 3; d++)
      {
        u[d] = c1[d] - o[d];
        v[d] = cn[d] - o[d];
      }
      const double uv = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) / (u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
      for (int d = 0; d < 3; d++)
        v[d] -= uv * u[d];
      const KVPlane<3> plane(ctx(), o, u, v);
      const KVFace<3> face(plane, (KVLoop<3>(ctx(), loop, KV_CLOSED), 1), KV_SFORWARD);
      made.push_back(face.obj());
    }
    kvo shell = nullptr, body = nullptr;
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_SHELL, KV_CLOSED, nullptr, (int)made.size(),
                                          made.data(), nullptr, &shell));
    EXPECT_EQ(KV_SUCCESS, KV_makeTopology(context, nullptr, KV_BODY, KV_SOLIDBODY, nullptr, 1, &shell, nullptr, &body));
    return KVBody<3>{KVObject(body)};
  }

  KVBody<3> doubleWedge() const
  {
    std::vector<std::vector<Point>> faces;
    for (double y : {1.5, 2.5})
    {
      const Point le{1, y, 2}, up{1.5, y, 2.1}, te{2, y, 2}, lo{1.5, y, 1.9};
      // The side faces: outward -y at y = 1.5, +y at y = 2.5.
      faces.push_back(y < 2 ? std::vector<Point>{le, lo, te, up} : std::vector<Point>{le, up, te, lo});
    }
    const auto at = [](double x, double y, double z) { return Point{x, y, z}; };
    faces.push_back({at(1, 1.5, 2), at(1.5, 1.5, 2.1), at(1.5, 2.5, 2.1), at(1, 2.5, 2)});  // upper front
    faces.push_back({at(1.5, 1.5, 2.1), at(2, 1.5, 2), at(2, 2.5, 2), at(1.5, 2.5, 2.1)});  // upper rear
    faces.push_back({at(1, 1.5, 2), at(1, 2.5, 2), at(1.5, 2.5, 1.9), at(1.5, 1.5, 1.9)});  // lower front
    faces.push_back({at(1.5, 1.5, 1.9), at(1.5, 2.5, 1.9), at(2, 2.5, 2), at(2, 1.5, 2)});  // lower rear
    return polyhedron(faces);
  }
};

} // namespace liptest

#endif // TEST_USERINTERFACES_LIPSOLVERTESTCASES_H
