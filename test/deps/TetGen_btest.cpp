// TetGen links: the unit cube's corners tetrahedralised.
#include <gtest/gtest.h>
#include <tetgen.h>

// Meshes eight corner points and sums the tetrahedra's volumes, which must fill the cube.
TEST(Deps, TetGenMeshesCube)
{
  tetgenio in, out;
  in.numberofpoints = 8;
  // The tetgenio destructor frees this array with delete[], so it must come from new[].
  in.pointlist = new REAL[24];
  for (int i = 0; i < 8; ++i)
  {
    // Bits 0, 1 and 2 of i choose x, y and z: i = 5 gives (1, 0, 1).
    in.pointlist[3 * i + 0] = (i & 1) ? 1.0 : 0.0;
    in.pointlist[3 * i + 1] = (i & 2) ? 1.0 : 0.0;
    in.pointlist[3 * i + 2] = (i & 4) ? 1.0 : 0.0;
  }
  char switches[] = "Q";
  tetrahedralize(switches, &in, &out);
  // A cube cannot be split into fewer than five tetrahedra.
  EXPECT_GE(out.numberoftetrahedra, 5);
  double volume = 0;
  for (int t = 0; t < out.numberoftetrahedra; ++t)
  {
    const REAL* p[4];
    for (int k = 0; k < 4; ++k) p[k] = &out.pointlist[3 * out.tetrahedronlist[4 * t + k]];
    double a[3], b[3], c[3];
    for (int d = 0; d < 3; ++d) { a[d] = p[1][d] - p[0][d]; b[d] = p[2][d] - p[0][d]; c[d] = p[3][d] - p[0][d]; }
    volume += std::abs(a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0])) / 6.0;
  }
  EXPECT_NEAR(volume, 1.0, 1e-12);
}
