// The AFLR kit stand-in: the versions it reports, the parameter entries, the argument
// vector, the volume generator on a cube with its neighbour arrays, and the generator
// sized by a background grid's metric.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <aflr/aflr.h>

namespace
{

TEST(AFLRStandIn, EachLibraryReportsItsVersion)
{
  // One pointer type fits all three version functions, so a single loop can run them and the table
  // only has to pair each with the number it must report.
  typedef void (*Version)(char*, char*, char*, char*);
  struct Case
  {
    Version version;
    const char* number;
  };
  for (const Case& c : {Case{aflr2_version, "9.15.1"}, Case{aflr3_version, "16.32.4"}, Case{aflr4_version, "10.4.2"}})
  {
    // Each text has room for 40 characters and the terminating zero, which is why the date below
    // is checked against 40 and not 41.
    char date[41], os[41], versionDate[41], number[41];
    c.version(date, os, versionDate, number);
    EXPECT_EQ(std::string(number), c.number);
    EXPECT_EQ(std::string(versionDate), "12/01/26");
    EXPECT_LE(std::strlen(date), 40u);
  }
}

TEST(AFLRStandIn, ParametersHaveDefaultsAndRanges)
{
  UG_Param_Struct* p = nullptr;
  // The return values follow two conventions: allocating, initializing and setting give 0 for
  // success, while the getters give 1 when the entry was found and 0 when it was not. Swapping
  // them turns a check into its opposite.
  ASSERT_EQ(ug_malloc_param(&p), 0);
  ASSERT_EQ(aflr4_initialize_param(p), 0);
  INT_ value = 0, min = 0, max = 0;
  EXPECT_EQ(ug_get_int_param("mdf", &value, p), 1);
  // A suffix on the name picks what is read: the bare name gives the current value, @min and @max
  // give the ends of its range. For mdf these are 2, 1 and 2.
  EXPECT_EQ(ug_get_int_param("mdf@min", &min, p), 1);
  EXPECT_EQ(ug_get_int_param("mdf@max", &max, p), 1);
  EXPECT_EQ(value, 2);
  EXPECT_EQ(min, 1);
  EXPECT_EQ(max, 2);
  EXPECT_EQ(ug_get_int_param("no_such_param@def", &value, p), 0);
  DOUBLE_ spacing = 0;
  // mdf exists, but as an integer entry, so asking for it as a real counts as not found. The type
  // is part of the lookup.
  EXPECT_EQ(ug_get_double_param("mdf", &spacing, p), 0);
  EXPECT_EQ(ug_set_double_param("ff_spacing", 5.0, p), 0);
  EXPECT_EQ(ug_get_double_param("ff_spacing", &spacing, p), 1);
  EXPECT_EQ(spacing, 5.0);
  ug_free_param(p);
}

TEST(AFLRStandIn, ArgumentVectorReadsLikeACommandLine)
{
  char** argv = nullptr;
  // The count starts at 1 because ug_add_new_arg takes no counter, yet its text fills slot 0,
  // where a command line has the program name. Two flags then make argc 3, and the second one
  // lands in argv[2].
  INT_ argc = 1;
  ASSERT_EQ(ug_add_new_arg(&argv, "allocate_and_initialize_argv"), 0);
  ASSERT_EQ(ug_add_flag_arg("-met3", &argc, &argv), 0);
  ASSERT_EQ(ug_add_flag_arg("cdfn=0.65", &argc, &argv), 0);
  EXPECT_EQ(argc, 3);
  EXPECT_EQ(std::string(argv[2]), "cdfn=0.65");
  EXPECT_EQ(ug_check_prog_param(argv, argc, 0), 0);
  // Adding a flag does not check its name: the unknown one is accepted here with 0, and only
  // ug_check_prog_param reports it.
  ASSERT_EQ(ug_add_flag_arg("-nosuchflag", &argc, &argv), 0);
  EXPECT_NE(ug_check_prog_param(argv, argc, 0), 0);
  ug_free_argv(argv);
}

// Corners of the unit cube and its 12 triangles, normals pointing out of the cube.
const double cube[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Corner numbers start at 1. Triangles come in pairs, one pair for each side of the cube, and the
// tests rely on that order when they derive surface ids as t / 2 + 1.
const int cubeTriangles[12][3] = {{1, 3, 2}, {1, 4, 3}, {5, 6, 7}, {5, 7, 8}, {1, 2, 6}, {1, 6, 5},
                                  {2, 3, 7}, {2, 7, 6}, {3, 4, 8}, {3, 8, 7}, {4, 1, 5}, {4, 5, 8}};

// Signed volume of a tet: a sixth of the determinant of the three edges leaving its first node. It
// is positive when the fourth node lies on the side to which the normal of the first three points.
// Cube corners 1, 2, 4, 5 give the unit edges, determinant 1 and volume 1/6. The node numbers in t
// start at 1, so x must keep an unused triple in front.
double volume(const double* x, const INT_* t)
{
  const double* a = x + 3 * t[0];
  double u[3][3];
  for (int k = 0; k < 3; ++k)
    for (int d = 0; d < 3; ++d)
      u[k][d] = x[3 * t[k + 1] + d] - a[d];
  return (u[0][0] * (u[1][1] * u[2][2] - u[1][2] * u[2][1]) - u[0][1] * (u[1][0] * u[2][2] - u[1][2] * u[2][0]) +
          u[0][2] * (u[1][0] * u[2][1] - u[1][1] * u[2][0])) / 6;
}

TEST(AFLRStandIn, TheGeneratorFillsAClosedSurfaceKeepingItsNodes)
{
  INT_ err = 0;
  // Nine triples for eight nodes: the kit counts from 1, so entry 0 of every array stays unused.
  // The pointers go to the generator by address and the mesh may have more nodes than were
  // allocated here, so x has to be read through the pointer again after the call.
  DOUBLE_* x = static_cast<DOUBLE_*>(ug_malloc(&err, 9 * 3 * sizeof(DOUBLE_)));
  INT_* tri = static_cast<INT_*>(ug_malloc(&err, 13 * 3 * sizeof(INT_)));
  INT_* ids = static_cast<INT_*>(ug_malloc(&err, 13 * sizeof(INT_)));
  INT_* bc = static_cast<INT_*>(ug_malloc(&err, 13 * sizeof(INT_)));
  ASSERT_EQ(err, 0);
  for (int v = 0; v < 8; ++v)
    for (int d = 0; d < 3; ++d)
      x[3 * (v + 1) + d] = cube[v][d];
  for (int t = 0; t < 12; ++t)
  {
    for (int n = 0; n < 3; ++n)
      tri[3 * (t + 1) + n] = cubeTriangles[t][n];
    // Triangles 0 and 1 get id 1, and 10 and 11 get id 6, one id for each side of the cube.
    ids[t + 1] = t / 2 + 1;
    bc[t + 1] = 1;
  }
  // Counts are passed by address, so even the absent kinds of element need a variable holding 0.
  // With bgNodes at 0 the run has no background grid.
  INT_ zero[8] = {0, 0, 0, 0, 0, 0, 0, 0}, bgNodes = 0, bgTets = 0, nodes = 8, trias = 12, tets = 0;
  INT_ *tetList = nullptr, *nul[8] = {nullptr};
  DOUBLE_* dnul[8] = {nullptr};
  const INT_ status = aflr3_grid_generator(
    1, nullptr, 0, &zero[0], &bgNodes, &bgTets, &nodes, &zero[1], &zero[2], &trias, &zero[3], &zero[4], &zero[5],
    &tets, &nul[0], &bc, &ids, &nul[1], &nul[2], &tri, &nul[3], &nul[4], &nul[5], &tetList, &nul[6], &nul[7], &x,
    &dnul[0], &dnul[1], &dnul[2], &dnul[3], &dnul[4], &dnul[5], &dnul[6], &dnul[7]);
  ASSERT_EQ(status, 0);
  ASSERT_GE(nodes, 8);
  ASSERT_GT(tets, 0);
  // The comparison is exact on purpose: the input nodes must keep both their numbers and their
  // coordinates, since the surface triangles refer to them by number.
  for (int v = 0; v < 8; ++v)
    for (int d = 0; d < 3; ++d)
      EXPECT_EQ(x[3 * (v + 1) + d], cube[v][d]);
  // The sizes are summed without sign, so this checks how much of the cube is filled and not how
  // the tets are oriented. A gap lowers the sum, an overlap raises it.
  double total = 0;
  for (INT_ i = 1; i <= tets; ++i)
  {
    // Checked with ASSERT because volume() uses these numbers as indices into x; a bad one has to
    // stop the test before that read.
    for (int k = 0; k < 4; ++k)
      ASSERT_TRUE(tetList[4 * i + k] >= 1 && tetList[4 * i + k] <= nodes);
    total += std::fabs(volume(x, tetList + 4 * i));
  }
  EXPECT_NEAR(total, 1.0, 1e-12);

  // Neighbours are mutual; exactly the faces on the 12 triangles become boundary faces.
  INT_* across = nullptr;
  ASSERT_EQ(aflr3_tet_neighbours(tets, nodes, tetList, &across), 0);
  int open = 0;
  for (INT_ i = 1; i <= tets; ++i)
    for (int k = 0; k < 4; ++k)
    {
      // Entry k of tet i names the tet across one of its faces, and 0 means that no tet lies
      // there.
      const INT_ j = across[4 * i + k];
      if (j == 0)
      {
        ++open;
        continue;
      }
      // Exactly one face of j must lead back to i. A count of 0 would be a one-sided link, and 2
      // would mean that the same pair shares two faces.
      int back = 0;
      for (int q = 0; q < 4; ++q)
        back += across[4 * j + q] == i ? 1 : 0;
      EXPECT_EQ(back, 1);
    }
  // The surface is not subdivided, so each of its 12 triangles is one face of one tet, and no
  // other face may be left without a neighbour.
  EXPECT_EQ(open, 12);
  // This works in place on the table built above, so it must come second: the zeros on the surface
  // become negative entries, and afterwards no zero may remain.
  ASSERT_EQ(aflr3_bnd_face_neighbours(trias, tets, nodes, ids, tri, tetList, across), 0);
  int onSurface = 0;
  for (INT_ i = 1; i <= tets; ++i)
    for (int k = 0; k < 4; ++k)
    {
      EXPECT_NE(across[4 * i + k], 0);
      onSurface += across[4 * i + k] < 0 ? 1 : 0;
    }
  EXPECT_EQ(onSurface, 12);

  // A background grid asks for the metric-driven mesher, which the stand-in refuses.
  bgNodes = 4;
  EXPECT_EQ(aflr3_grid_generator(1, nullptr, 0, &zero[0], &bgNodes, &bgTets, &nodes, &zero[1], &zero[2], &trias,
                                 &zero[3], &zero[4], &zero[5], &tets, &nul[0], &bc, &ids, &nul[1], &nul[2], &tri,
                                 &nul[3], &nul[4], &nul[5], &tetList, &nul[6], &nul[7], &x, &dnul[0], &dnul[1],
                                 &dnul[2], &dnul[3], &dnul[4], &dnul[5], &dnul[6], &dnul[7]),
            300);
  // The refused second call must leave these pointers valid, because the blocks of the first mesh
  // are released only here.
  for (void* block : {(void*)x, (void*)tri, (void*)ids, (void*)bc, (void*)tetList, (void*)across})
    ug_free(block);
}

// The unit cube meshed with a background grid of the cube's 12 triangles around its
// centre, every background node carrying the metric, and the arguments given; the
// surface triangles turn about the outward normal, or the inward one.
struct MetricRun
{
  // Builds the input, runs the generator once and keeps status, counts and arrays for the test to
  // inspect. A refusal is not an error here, since some tests want one. The checks are EXPECT
  // because ASSERT returns from the function, which GoogleTest does not support in a constructor.
  MetricRun(const std::vector<std::string>& args, const double metric[6], bool inward = false)
  {
    INT_ err = 0;
    x = static_cast<DOUBLE_*>(ug_malloc(&err, 9 * 3 * sizeof(DOUBLE_)));
    tri = static_cast<INT_*>(ug_malloc(&err, 13 * 3 * sizeof(INT_)));
    ids = static_cast<INT_*>(ug_malloc(&err, 13 * sizeof(INT_)));
    bc = static_cast<INT_*>(ug_malloc(&err, 13 * sizeof(INT_)));
    bgX = static_cast<DOUBLE_*>(ug_malloc(&err, 10 * 3 * sizeof(DOUBLE_)));
    bgM = static_cast<DOUBLE_*>(ug_malloc(&err, 10 * 6 * sizeof(DOUBLE_)));
    bgTets = static_cast<INT_*>(ug_malloc(&err, 13 * 4 * sizeof(INT_)));
    EXPECT_EQ(err, 0);
    for (int v = 0; v < 9; ++v)
      for (int d = 0; d < 3; ++d)
      {
        // Point 8 is the centre, with 0.5 in each direction. It goes only into the background
        // grid, as node 9, so the surface mesh keeps its eight corners.
        const double at = v < 8 ? cube[v][d] : 0.5;
        if (v < 8)
          x[3 * (v + 1) + d] = at;
        bgX[3 * (v + 1) + d] = at;
      }
    // The six values are the upper triangle of a symmetric matrix row by row, so the diagonal sits
    // at 0, 3 and 5. The same metric on every node makes the wanted size constant over the cube.
    for (int v = 1; v <= 9; ++v)
      std::copy(metric, metric + 6, bgM + 6 * v);
    for (int t = 0; t < 12; ++t)
    {
      // Reversing the corners flips the normal: 1, 3, 2 becomes 2, 3, 1.
      for (int n = 0; n < 3; ++n)
        tri[3 * (t + 1) + n] = cubeTriangles[t][inward ? 2 - n : n];
      ids[t + 1] = t / 2 + 1;
      bc[t + 1] = 1;
      // The triangle's normal points away from the centre: (a, c, b, centre) is positive.
      const INT_ tet[4] = {cubeTriangles[t][0], cubeTriangles[t][2], cubeTriangles[t][1], 9};
      // Taken from cubeTriangles and not from tri, so the background tets stay positive when the
      // surface is turned inward. The first is 1, 2, 3, 9 with volume 1/12, and twelve of them
      // fill the cube.
      std::copy(tet, tet + 4, bgTets + 4 * (t + 1));
    }
    char** argv = nullptr;
    INT_ argc = 1;
    EXPECT_EQ(ug_add_new_arg(&argv, "allocate_and_initialize_argv"), 0);
    for (const std::string& arg : args)
      EXPECT_EQ(ug_add_flag_arg(arg.c_str(), &argc, &argv), 0);
    INT_ zero[8] = {0, 0, 0, 0, 0, 0, 0, 0}, bgNodes = 9, bgTetCount = 12, trias = 12;
    INT_* nul[6] = {nullptr};
    DOUBLE_* dnul[6] = {nullptr};
    DOUBLE_* bgSpacing = nullptr;
    nodes = 8;
    // nodes goes in as the 8 surface nodes and comes back as the total. The size is given by bgM
    // alone; bgSpacing stays null.
    status = aflr3_grid_generator(argc, argv, 1, &zero[0], &bgNodes, &bgTetCount, &nodes, &zero[1], &zero[2],
                                  &trias, &zero[3], &zero[4], &zero[5], &tets, &nul[0], &bc, &ids, &nul[1],
                                  &nul[2], &tri, &nul[3], &nul[4], &nul[5], &tetList, &nul[5], &bgTets, &x,
                                  &dnul[0], &dnul[1], &bgX, &bgSpacing, &bgM, &dnul[2], &dnul[3], &dnul[4]);
    ug_free_argv(argv);
  }
  // A run owns its blocks, so it must not be copied: the copy would free them a second time. The
  // tests hold runs as locals or temporaries and pass pointers.
  ~MetricRun()
  {
    for (void* block : {(void*)x, (void*)tri, (void*)ids, (void*)bc, (void*)bgX, (void*)bgM, (void*)bgTets,
                        (void*)tetList})
      ug_free(block);
  }

  DOUBLE_* x = nullptr;
  DOUBLE_ *bgX = nullptr, *bgM = nullptr;
  INT_ *tri = nullptr, *ids = nullptr, *bc = nullptr, *bgTets = nullptr, *tetList = nullptr;
  INT_ status = -1, nodes = 0, tets = 0;
};

TEST(AFLRStandIn, TheMetricOfTheBackgroundGridSizesTheTets)
{
  const std::vector<std::string> args = {"-met3", "cdfn=0.65"};
  // The metric I / h^2 asks for edges of length h.
  const double coarse[6] = {6.25, 0, 0, 6.25, 0, 6.25}, fine[6] = {25, 0, 0, 25, 0, 25};
  // With a background grid the domain is what the background covers, whichever way the
  // surface triangles turn.
  MetricRun a(args, coarse), b(args, fine), inward(args, coarse, true);
  EXPECT_EQ(inward.status, 0);
  EXPECT_EQ(inward.tets, a.tets);
  ASSERT_EQ(a.status, 0);
  ASSERT_EQ(b.status, 0);
  EXPECT_GT(a.nodes, 8);
  // Half the edge length would ideally give about eight times as many tets; a factor of 2 leaves
  // ample room for the effect of the boundary.
  EXPECT_GT(b.nodes, 2 * a.nodes);
  EXPECT_GT(b.tets, 2 * a.tets);
  const double size[2] = {0.4, 0.2};
  for (const MetricRun* run : {&a, &b})
  {
    // The volume nodes keep cdfn times the size from each other (but for the few that
    // TetGen may add to recover the cube's faces) and leave no gap wider than the size.
    const double h = size[run == &a ? 0 : 1];
    std::vector<double> nearest;
    // Only nodes after the eight corners are measured, but against all nodes, corners included.
    for (INT_ n = 9; n <= run->nodes; ++n)
    {
      nearest.push_back(1e300);
      for (INT_ m = 1; m <= run->nodes; ++m)
      {
        double d2 = 0;
        for (int d = 0; d < 3; ++d)
          d2 += std::pow(run->x[3 * n + d] - run->x[3 * m + d], 2);
        if (m != n)
          nearest.back() = std::min(nearest.back(), std::sqrt(d2));
      }
    }
    std::sort(nearest.begin(), nearest.end());
    // The median bears the lower bound, so a few crowded nodes do not fail the test, while the
    // largest distance bears the upper one. For h = 0.4 the limits are 0.26 and 0.6.
    EXPECT_GE(nearest[nearest.size() / 2], 0.65 * h) << run->nodes;
    EXPECT_LT(nearest.back(), 1.5 * h) << run->nodes;
    for (int v = 0; v < 8; ++v)
      for (int d = 0; d < 3; ++d)
        EXPECT_EQ(run->x[3 * (v + 1) + d], cube[v][d]);
    double total = 0;
    for (INT_ i = 1; i <= run->tets; ++i)
    {
      for (int k = 0; k < 4; ++k)
        ASSERT_TRUE(run->tetList[4 * i + k] >= 1 && run->tetList[4 * i + k] <= run->nodes);
      // Unlike the test without a metric, this one asks for positive orientation of each tet, so
      // the sum below needs no absolute value.
      EXPECT_GT(volume(run->x, run->tetList + 4 * i), 0);
      total += volume(run->x, run->tetList + 4 * i);
    }
    EXPECT_NEAR(total, 1.0, 1e-12);
  }
}

TEST(AFLRStandIn, TheMetricRunRefusesWhatItCannotMesh)
{
  // The second matrix has 1 * 1 - 2 * 2 = -3 as the determinant of its xy block, hence a negative
  // eigenvalue, and so it gives no length in some directions.
  const double unit[6] = {1, 0, 0, 1, 0, 1}, indefinite[6] = {1, 2, 0, 1, 0, 1};
  struct Case
  {
    std::vector<std::string> args;
    const double* metric;
    INT_ status;
  };
  // The status tells the reasons apart: 300 for a background grid without -met3, 302 for a metric
  // that is not positive definite, 303 for a cdfn that is too large or not a number.
  const std::vector<Case> cases = {{{"cdfn=0.65"}, unit, 300},
                                   {{"-met3", "cdfn=0.65"}, indefinite, 302},
                                   {{"-met3", "cdfn=1.5"}, unit, 303},
                                   {{"-met3", "cdfn=x"}, unit, 303}};
  for (const Case& c : cases)
    EXPECT_EQ(MetricRun(c.args, c.metric).status, c.status) << c.args.back();
}

} // namespace
