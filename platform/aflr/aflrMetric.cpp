// The stand-in's point placement in the metric of a background grid: every background
// tet is filled with a barycentric lattice as fine as the metric's isotropic size at its
// centre, and a lattice point becomes a volume node unless it lies closer than the
// nearby-node factor times its size to a node already taken (the surface nodes first)
// or closer than half that to a surface triangle; whether a point lies in the background
// tets.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "aflrInternal.h"

namespace aflr_standin
{

namespace
{

// Places volume nodes by walking a lattice through the background tets and testing candidates
// against the nodes already taken. Sizes come from metricSizes, which also validates the grid, so
// it has to succeed before metricNodes indexes nodes by tet corner. NodeGrid answers the
// node-spacing question from nearby cubes, and distanceToTriangle keeps candidates off the
// surface. The result depends on the order of the tets, since an accepted node blocks later ones.
// insideBackground is a separate point query that needs only coordinates and tets.
typedef std::array<double, 3> Point;

// Arrays are 1-based by triples, so node 1 starts at entry 3 and entries 0 to 2 are not read for a
// valid node.
Point point(const DOUBLE_* x, INT_ n) { return {{x[3 * n], x[3 * n + 1], x[3 * n + 2]}}; }

double dot(const Point& a, const Point& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Point minus(const Point& a, const Point& b) { return {{a[0] - b[0], a[1] - b[1], a[2] - b[2]}}; }

double distance(const Point& a, const Point& b) { return std::sqrt(dot(minus(a, b), minus(a, b))); }

// The distance from p to the triangle (a, b, c), through its closest point.
double distanceToTriangle(const Point& p, const Point& a, const Point& b, const Point& c)
{
  const Point ab = minus(b, a), ac = minus(c, a), ap = minus(p, a);
  const double d1 = dot(ab, ap), d2 = dot(ac, ap);
  // The tests go corners first, then edges, then the interior; each relies on the earlier ones
  // having failed, so their order matters. This one means that p projects before a along both
  // edges.
  if (d1 <= 0 && d2 <= 0)
    return distance(p, a);
  const Point bp = minus(p, b);
  const double d3 = dot(ab, bp), d4 = dot(ac, bp);
  if (d3 >= 0 && d4 <= d3)
    return distance(p, b);
  const Point cp = minus(p, c);
  const double d5 = dot(ab, cp), d6 = dot(ac, cp);
  if (d6 >= 0 && d5 <= d6)
    return distance(p, c);
  const auto along = [&](const Point& from, const Point& edge, double t) {
    return distance(p, Point{{from[0] + t * edge[0], from[1] + t * edge[1], from[2] + t * edge[2]}});
  };
  // Up to a common factor, vc, vb and va are the barycentric weights of c, b and a for the
  // projection of p; a weight of zero or less puts p beyond the opposite edge.
  const double vc = d1 * d4 - d3 * d2;
  // With a = (0,0,0), b = (2,0,0), c = (0,2,0) and p = (1,-1,0), d1 = 2, d3 = -2 and vc = -8, so t
  // = 2 / 4 = 0.5, the closest point is (1,0,0) and the distance is 1.
  if (vc <= 0 && d1 >= 0 && d3 <= 0)
    return along(a, ab, d1 / (d1 - d3));
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0)
    return along(a, ac, d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return along(b, minus(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const double denom = 1 / (va + vb + vc), v = vb * denom, w = vc * denom;
  return distance(p, Point{{a[0] + ab[0] * v + ac[0] * w, a[1] + ab[1] * v + ac[1] * w,
                            a[2] + ab[2] * v + ac[2] * w}});
}

// The nodes taken so far, hashed into cubes of the largest spacing asked for.
class NodeGrid
{
public:
  // The cell must be positive and no smaller than the largest spacing later passed to clear.
  explicit NodeGrid(double cell) : cell_(cell) {}

  // Looks only at the cube of p and its 26 neighbours, which is enough because a node nearer than
  // one cell cannot lie further away. A node exactly at the spacing does not block p.
  bool clear(const Point& p, double spacing) const
  {
    const std::array<long, 3> c = cube(p);
    for (long i = -1; i <= 1; ++i)
      for (long j = -1; j <= 1; ++j)
        for (long k = -1; k <= 1; ++k)
        {
          const auto found = nodes_.find(key({{c[0] + i, c[1] + j, c[2] + k}}));
          if (found == nodes_.end())
            continue;
          for (const Point& q : found->second)
            if (distance(p, q) < spacing)
              return false;
        }
    return true;
  }
  void add(const Point& p) { nodes_[key(cube(p))].push_back(p); }

private:
  std::array<long, 3> cube(const Point& p) const
  {
    return {{(long)std::floor(p[0] / cell_), (long)std::floor(p[1] / cell_), (long)std::floor(p[2] / cell_)}};
  }
  static long long key(const std::array<long, 3>& c)
  {
    // Keeps 20 bits of each index, so -1 becomes 1048575 and cubes 2^20 apart share a key. Sharing
    // only adds nodes to compare, because clear measures the true distance.
    return ((long long)(c[0] & 0xfffff) << 40) | ((long long)(c[1] & 0xfffff) << 20) | (long long)(c[2] & 0xfffff);
  }
  double cell_;
  std::unordered_map<long long, std::vector<Point>> nodes_;
};

} // namespace

INT_ metricSizes(const Background& bg, std::vector<double>& sizes)
{
  if (bg.x == nullptr || bg.metric == nullptr || bg.tets == nullptr || bg.nodes < 4 || bg.nTets < 1)
    return 300;
  // Tet 1 starts at entry 4, so the corners run from entry 4 to 4 * nTets + 3.
  for (INT_ c = 4; c < 4 * (bg.nTets + 1); ++c)
    if (bg.tets[c] < 1 || bg.tets[c] > bg.nodes)
      return 300;
  sizes.assign(bg.nodes + 1, 0.0);
  for (INT_ n = 1; n <= bg.nodes; ++n)
  {
    const DOUBLE_* m = bg.metric + 6 * n;
    const double xx = m[0], xy = m[1], xz = m[2], yy = m[3], yz = m[4], zz = m[5];
    const double det = xx * (yy * zz - yz * yz) - xy * (xy * zz - yz * xz) + xz * (xy * yz - yy * xz);
    // The three leading minors must be positive, which is the test for a positive definite
    // symmetric matrix. Writing it as a negated condition also rejects NaN entries.
    if (!(xx > 0 && xx * yy - xy * xy > 0 && det > 0))
      return 302;
    // A metric for the uniform size h is 1/h^2 on the diagonal, so its determinant is h^-6. For h
    // = 0.5 the diagonal is 4, the determinant 64 and the result 0.5 again.
    sizes[n] = std::pow(det, -1.0 / 6.0);
  }
  return 0;
}

std::vector<double> metricNodes(const Background& bg, const std::vector<double>& sizes, INT_ V, const DOUBLE_* x,
                                INT_ T, const INT_* triangles, double cdfn)
{
  double largest = 0;
  for (INT_ n = 1; n <= bg.nodes; ++n)
    largest = std::max(largest, sizes[n]);
  // Sizes inside a tet are weighted means of its corner sizes, so no spacing exceeds cdfn *
  // largest. The second term keeps the cell above zero when cdfn is 0.
  NodeGrid taken(std::max(cdfn * largest, 1e-3 * largest));
  // Surface nodes go in before the first candidate, so volume nodes give way to them.
  for (INT_ v = 1; v <= V; ++v)
    taken.add(point(x, v));

  std::vector<double> added;
  for (INT_ t = 1; t <= bg.nTets; ++t)
  {
    const INT_* c = bg.tets + 4 * t;
    Point corner[4];
    double h = 0, longest = 0;
    for (int k = 0; k < 4; ++k)
    {
      corner[k] = point(bg.x, c[k]);
      h += sizes[c[k]] / 4;
    }
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b)
        longest = std::max(longest, distance(corner[a], corner[b]));
    // Lattice steps along the longest edge are no longer than the mean corner size h: a longest
    // edge of 1 with h = 0.3 gives k = 4 and 35 lattice points.
    const int k = std::max(1, (int)std::ceil(longest / h));
    for (int i = 0; i <= k; ++i)
      for (int j = 0; i + j <= k; ++j)
        for (int l = 0; i + j + l <= k; ++l)
        {
          // The four weights sum to 1 and are never negative, so p stays within the tet, its faces
          // and corners included. Points on a face shared by two tets come up once from each side.
          const double w[4] = {(double)i / k, (double)j / k, (double)l / k, (double)(k - i - j - l) / k};
          Point p{{0, 0, 0}};
          double size = 0;
          for (int q = 0; q < 4; ++q)
          {
            for (int d = 0; d < 3; ++d)
              p[d] += w[q] * corner[q][d];
            size += w[q] * sizes[c[q]];
          }
          const double spacing = cdfn * size;
          // The grid lookup comes first because the surface test below may walk through all T
          // triangles.
          if (!taken.clear(p, spacing))
            continue;
          bool nearSurface = false;
          for (INT_ s = 1; s <= T && !nearSurface; ++s)
          {
            const INT_* tri = triangles + 3 * s;
            nearSurface = distanceToTriangle(p, point(x, tri[0]), point(x, tri[1]), point(x, tri[2])) < spacing / 2;
          }
          if (nearSurface)
            continue;
          taken.add(p);
          // The returned list has no unused first triple, unlike the input arrays: the first node
          // is at entry 0.
          added.insert(added.end(), p.begin(), p.end());
        }
  }
  return added;
}

bool insideBackground(const Background& bg, const double p[3])
{
  const Point q{{p[0], p[1], p[2]}};
  for (INT_ t = 1; t <= bg.nTets; ++t)
  {
    const INT_* c = bg.tets + 4 * t;
    const Point a = point(bg.x, c[0]);
    const Point e[3] = {minus(point(bg.x, c[1]), a), minus(point(bg.x, c[2]), a), minus(point(bg.x, c[3]), a)};
    const Point r = minus(q, a);
    // Barycentric coordinates by Cramer's rule on the edges from corner 0.
    const auto det = [](const Point& u, const Point& v, const Point& w) {
      return u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
             u[2] * (v[0] * w[1] - v[1] * w[0]);
    };
    const double volume = det(e[0], e[1], e[2]);
    // A flat tet has no barycentric coordinates and is passed over.
    if (volume == 0)
      continue;
    // Dividing by the signed volume makes the result independent of the corner order of the tet.
    const double l1 = det(r, e[1], e[2]) / volume, l2 = det(e[0], r, e[2]) / volume, l3 = det(e[0], e[1], r) / volume;
    const double tol = 1e-10;
    // The tolerance applies to barycentric coordinates and so scales with the tet; points on a
    // face count as inside.
    if (l1 >= -tol && l2 >= -tol && l3 >= -tol && 1 - l1 - l2 - l3 >= -tol)
      return true;
  }
  return false;
}

} // namespace aflr_standin
