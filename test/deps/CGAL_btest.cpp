// CGAL links: a constrained Delaunay triangulation of a square.
#include <gtest/gtest.h>
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

// Joins four corners by constrained sides and counts the result: eight segment ends merge into
// four vertices, and one diagonal leaves two finite faces.
TEST(Deps, CgalConstrainedSquare)
{
  using K = CGAL::Exact_predicates_inexact_constructions_kernel;
  CGAL::Constrained_Delaunay_triangulation_2<K> cdt;
  const K::Point_2 p[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The modulo closes the loop: i = 3 joins (0, 1) to (0, 0).
  for (int i = 0; i < 4; ++i) cdt.insert_constraint(p[i], p[(i + 1) % 4]);
  EXPECT_EQ(cdt.number_of_vertices(), 4u);
  EXPECT_EQ(cdt.number_of_faces(), 2u);
}
