// Faces of one sheet linked directly from vertex polygons, for the orientation and
// connectivity tests: one test edge per unordered pair of polygon neighbours (in the
// string given for that pair, else in none), made in the direction of its first use; a
// later use in the same direction gets sense 0, the other way sense 1. So the polygons
// may meet with the same direction on an edge (a reversed face, a one-sided band) or three
// at an edge, which the loop creation of a realisation would refuse.
#ifndef TEST_RQ_LITE_TOPOLOGY_FACEMESHTESTSCENE_H
#define TEST_RQ_LITE_TOPOLOGY_FACEMESHTESTSCENE_H

#include <map>
#include <utility>
#include <vector>

#include "rq_lite/topology/TopologyTestScene.h"

namespace RQTest
{

struct FaceMesh
{
  std::vector<TestVertex*> vertices;
  std::vector<TestFace*> faces;
  std::map<std::pair<int, int>, TestEdge*> edges;

  // The edge between the two vertices (either order).
  TestEdge* Edge(int a, int b) const
  {
    auto const found = edges.find({std::min(a, b), std::max(a, b)});
    return found == edges.end() ? nullptr : found->second;
  }
};

inline FaceMesh Build_FaceMesh(TestScene& scene, RQ::Sheet* sheet, int vertices,
                               std::vector<std::vector<int>> const& polygons,
                               std::map<std::pair<int, int>, RQ::String*> const& strings = {})
{
  FaceMesh mesh;
  for (int i = 0; i < vertices; i++)
    mesh.vertices.push_back(scene.Vertex());
  std::map<std::pair<int, int>, int> first_start;
  for (std::vector<int> const& polygon : polygons)
  {
    std::vector<std::pair<TestEdge*, unsigned char>> uses;
    for (std::size_t i = 0; i < polygon.size(); i++)
    {
      int const a = polygon[i];
      int const b = polygon[(i + 1) % polygon.size()];
      std::pair<int, int> const key{std::min(a, b), std::max(a, b)};
      TestEdge* edge = mesh.Edge(a, b);
      if (!edge)
      {
        auto const string = strings.find(key);
        edge = scene.Edge(mesh.vertices[a], mesh.vertices[b], string == strings.end() ? nullptr : string->second);
        mesh.edges[key] = edge;
        first_start[key] = a;
      }
      uses.emplace_back(edge, first_start[key] == a ? 0 : 1);
    }
    TestFace* const face = scene.Face(sheet);
    scene.Loop(face, uses);
    mesh.faces.push_back(face);
  }
  return mesh;
}

} // namespace RQTest

#endif
