// Uniform refinements of the reference elements.
#include "Field/Element/ReferenceElementMesh.h"

#include <cmath>
#include <map>

#include "tools/VARNException.h"

namespace VARN
{

namespace
{

// The node and element lists of a topology's mesh; refine(level, nodes, elems), one per
// topology, fills them.
template<class Topology> using Nodes = std::vector<DLA::VectorS<Topology::TopoDim::D, double>>;
// The pair of lists selects the refine overload, as neither does alone: triangles and
// quadrilaterals share two coordinates, quadrilaterals and tetrahedra share four nodes.
template<class Topology> using Elems = std::vector<std::array<int, Topology::NNode>>;

// Divisions per edge.
int divisions(const int level)
{
  // Powers of two are exact in a double, so the cast loses nothing: level 0 gives 1, level 3 gives
  // 8.
  return (int)std::pow(2.0, level);
}

//----------------------------------------------------------------------------//
void refine(int level, Nodes<Line>& nodes, Elems<Line>& elems)
{
  const int n = divisions(level);
  const double h = 1.0 / n;

  nodes.resize(n + 1);
  elems.resize(n);

  for (int i = 0; i <= n; i++)
    nodes[i][0] = i * h;

  for (int i = 0; i < n; i++)
    elems[i] = {{ i, i + 1 }};
}

//----------------------------------------------------------------------------//
void refine(int level, Nodes<Triangle>& nodes, Elems<Triangle>& elems)
{
  const int n = divisions(level);
  const double h = 1.0 / n;

  // Row r holds n + 1 - r nodes; for n = 2 that is 3 + 2 + 1 = 6. It yields 2(n - r) - 1
  // triangles, and these sum to n * n.
  nodes.resize((n + 1) * (n + 2) / 2);
  elems.resize(n * n);

  // rows of constant t
  int node = 0;
  for (int r = 0; r <= n; r++)
    for (int k = 0; k <= n - r; k++, node++)
    {
      nodes[node][0] = k * h;
      nodes[node][1] = r * h;
    }

  // row r alternates upward and downward triangles, starting and ending upward
  int elem = 0;
  // b and c are the first nodes of rows r and r + 1. With n = 2, row 0 has b = 0, c = 3 and gives
  // {0,1,3}, {4,3,1}, {1,2,4}; row 1 has b = 3, c = 5 and gives {3,4,5}.
  int b = 0;
  for (int r = 0; r < n; r++)
  {
    const int c = b + (n + 1 - r);
    for (int k = 0; k < n - r; k++)
    {
      elems[elem++] = {{ b + k, b + k + 1, c + k }};
      // The last upward triangle of a row has no downward neighbour. A downward one is an upward
      // one rotated by half a turn, so both have the same orientation.
      if (k < n - r - 1)
        elems[elem++] = {{ c + k + 1, c + k, b + k + 1 }};
    }
    b = c;
  }
}

//----------------------------------------------------------------------------//
void refine(int level, Nodes<Quad>& nodes, Elems<Quad>& elems)
{
  const int n = divisions(level);
  const double h = 1.0 / n;

  nodes.resize((n + 1) * (n + 1));
  elems.resize(n * n);

  for (int j = 0; j <= n; j++)
    for (int k = 0; k <= n; k++)
    {
      nodes[j * (n + 1) + k][0] = k * h;
      nodes[j * (n + 1) + k][1] = j * h;
    }

  int elem = 0;
  for (int j = 0; j < n; j++)
    for (int k = 0; k < n; k++)
    {
      const int p = j * (n + 1) + k;
      // The corners run around the cell, not row by row: n = 2, j = 1, k = 0 gives p = 3 and
      // {3,4,7,6}.
      elems[elem++] = {{ p, p + 1, p + n + 2, p + n + 1 }};
    }
}

//----------------------------------------------------------------------------//
void refine(int level, Nodes<Tet>& nodes, Elems<Tet>& elems)
{
  const int n = divisions(level);
  const double h = 1.0 / n;
  const int N = n + 1;
  const int nelem = n * n * n;

  nodes.resize(N * (n + 2) * (n + 3) / 6);
  elems.resize(nelem);

  // lattice points a + r + m <= n; the map takes a + r*N + m*N^2 to the node number
  std::map<int, int> lattice;
  int node = 0;
  for (int m = 0; m <= n; m++)
    for (int r = 0; r <= n - m; r++)
      for (int a = 0; a <= n - m - r; a++, node++)
      {
        nodes[node][0] = a * h;
        nodes[node][1] = r * h;
        nodes[node][2] = m * h;
        lattice[a + r * N + m * N * N] = node;
      }

  // six tetrahedra of a cube cell, by the cell's corners v = (bit 0, bit 1, bit 2)
  static const int cellTets[6][4] = { {0, 1, 2, 4}, {1, 4, 3, 2}, {6, 2, 3, 4},
                                      {1, 4, 5, 3}, {4, 6, 5, 3}, {7, 6, 3, 5} };

  int elem = 0;
  for (int m = 0; m < n; m++)
    for (int r = 0; r < n - m; r++)
      for (int a = 0; a < n - m - r; a++)
      {
        const int S = a + r + m;

        // T0 always, T1 to T4 when S <= n - 2, T5 when S <= n - 3
        int ntet = 1;
        // Corners 3, 5 and 6 add two to a + r + m and corner 7 adds three, and the sum may not
        // exceed n. For n = 2 the cell with S = 0 gives 5 tetrahedra and the three with S = 1 give
        // one each, 8 in all.
        if (S <= n - 2) ntet = 5;
        if (S <= n - 3) ntet = 6;

        for (int i = 0; i < ntet; i++)
        {
          std::array<int, 4> tet;
          for (int c = 0; c < 4; c++)
          {
            const int v = cellTets[i][c];
            // Each coordinate is at most n, below N, so keys cannot collide. With n = 2, corner 3
            // of the first cell has key 1 + 1 * 3 = 4. A corner outside the lattice makes at()
            // throw, where operator[] would insert node 0.
            const int key = (a + (v & 1)) + (r + ((v >> 1) & 1)) * N + (m + ((v >> 2) & 1)) * N * N;
            tet[c] = lattice.at(key);
          }
          VARN_ASSERT(elem < nelem);
          elems[elem++] = tet;
        }
      }

  VARN_ASSERT(elem == nelem);
}

//----------------------------------------------------------------------------//
void refine(int level, Nodes<Hex>& nodes, Elems<Hex>& elems)
{
  const int n = divisions(level);
  const double h = 1.0 / n;
  const int N = n + 1;

  nodes.resize(N * N * N);
  elems.resize(n * n * n);

  // s fastest, then t, then u
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++)
      for (int k = 0; k < N; k++)
      {
        const int node = (i * N + j) * N + k;
        nodes[node][0] = k * h;
        nodes[node][1] = j * h;
        nodes[node][2] = i * h;
      }

  int elem = 0;
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++)
      for (int k = 0; k < n; k++)
      {
        const int p = (i * N + j) * N + k;
        const int NN = N * N;
        // The lower face in cyclic order, then the upper face in the same order; n = 1 gives
        // {0,1,3,2,4,5,7,6}.
        elems[elem++] = {{ p, p + 1, p + N + 1, p + N, p + NN, p + NN + 1, p + NN + N + 1, p + NN + N }};
      }
}

//----------------------------------------------------------------------------//
void refine(int, Nodes<Pentatope>&, Elems<Pentatope>&)
{
  // The overload has to exist because the class is also instantiated for Pentatope below.
  VARN_DEVELOPER_EXCEPTION("implement");
}

} // namespace

template<class Topology>
ReferenceElementMesh<Topology>::ReferenceElementMesh(int level)
{
  refine(level, nodes, elems);
}

// The constructor is defined only in this source file, so each topology used elsewhere needs an
// instantiation here.
template class ReferenceElementMesh<Line>;
template class ReferenceElementMesh<Triangle>;
template class ReferenceElementMesh<Quad>;
template class ReferenceElementMesh<Tet>;
template class ReferenceElementMesh<Hex>;
template class ReferenceElementMesh<Pentatope>;

} // namespace VARN
