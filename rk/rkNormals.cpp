// Vertex normals of a triangle primitive that was given none, and the unit normal of
// one triangle, both with the orientation (C - A) x (B - A).
#include "rkInternal.h"

#include <cmath>
#include <cstring>

namespace
{

// (C - A) x (B - A) and its length.
double crossOf(const float* a, const float* b, const float* c, double n[3])
{
  // Widening before subtracting keeps float rounding out of the edges. For A (0,0,0), B (1,0,0), C
  // (0,1,0) the result is (0,0,-1): corners running counter-clockwise seen from +z give a normal
  // along -z.
  const double u[3] = {double(c[0]) - a[0], double(c[1]) - a[1], double(c[2]) - a[2]};
  const double w[3] = {double(b[0]) - a[0], double(b[1]) - a[1], double(b[2]) - a[2]};
  n[0] = u[1] * w[2] - u[2] * w[1];
  n[1] = u[2] * w[0] - u[0] * w[2];
  n[2] = u[0] * w[1] - u[1] * w[0];
  return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

} // namespace

extern "C" {

void rk_triangleNormal(const float a[3], const float b[3], const float c[3], float n[3])
{
  double d[3];
  const double len = crossOf(a, b, c, d);
  // Coinciding or collinear corners give length 0 and a zero normal instead of a division by zero.
  for (int k = 0; k < 3; k++)
    n[k] = len == 0.0 ? 0.0f : static_cast<float>(d[k] / len);
}

void rk_vertexNormals(int bias, int vertexCount, const float* vertices, int indexCount,
                      const int* indices, float* normals, int* counters)
{
  if (vertexCount <= 0 || !vertices || !normals)
    return;
  std::memset(normals, 0, sizeof(float) * 3 * static_cast<size_t>(vertexCount));
  // Without counters an index list is ignored as well, so an indexed caller must pass vertexCount
  // ints of scratch.
  if (!indices || !counters)
  {
    // Consecutive whole triples; the vertices of an incomplete tail keep zeros.
    for (long long t = 0; 3 * t + 2 < vertexCount; t++)
    {
      float n[3];
      const float* a = vertices + 9 * t;
      rk_triangleNormal(a, a + 3, a + 6, n);
      for (int corner = 0; corner < 3; corner++)
        std::memcpy(normals + 9 * t + 3 * corner, n, sizeof n);
    }
    return;
  }
  std::memset(counters, 0, sizeof(int) * static_cast<size_t>(vertexCount));
  for (long long t = 0; 3 * t + 2 < indexCount; t++)
  {
    long long v[3];
    bool inside = true;
    for (int corner = 0; corner < 3; corner++)
    {
      // Subtracting in long long keeps an extreme index and bias from overflowing int.
      v[corner] = static_cast<long long>(indices[3 * t + corner]) - bias;
      inside = inside && v[corner] >= 0 && v[corner] < vertexCount;
    }
    if (!inside)
      continue;
    float n[3];
    rk_triangleNormal(vertices + 3 * v[0], vertices + 3 * v[1], vertices + 3 * v[2], n);
    // A degenerate triangle is not counted; a vertex used only by such triangles keeps its zero
    // normal.
    if (n[0] == 0.0f && n[1] == 0.0f && n[2] == 0.0f)
      continue;
    for (int corner = 0; corner < 3; corner++)
    {
      for (int k = 0; k < 3; k++)
        normals[3 * v[corner] + k] += n[k];
      counters[v[corner]] += 1;
    }
  }
  for (long long i = 0; i < vertexCount; i++)
  {
    // No contribution means zeros, and a single one is already of unit length.
    if (counters[i] <= 1)
      continue;
    float* n = normals + 3 * i;
    double m[3], len = 0.0;
    for (int k = 0; k < 3; k++)
    {
      // Each triangle weighs the same whatever its area: (0,0,-1) and (0,-1,0) average to
      // (0,-0.5,-0.5), which is scaled to about (0,-0.707,-0.707). Opposite normals cancel and
      // leave zeros.
      m[k] = double(n[k]) / counters[i];
      len += m[k] * m[k];
    }
    len = std::sqrt(len);
    for (int k = 0; k < 3; k++)
      n[k] = len == 0.0 ? 0.0f : static_cast<float>(m[k] / len);
  }
}

} // extern "C"
