// What a scene carries besides plain primitives: cone-shaped arrow heads on segments of
// a line primitive, the colour key, and the thumbnail image.
#include "rkInternal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{

// Doubles carry the arrow geometry; store rounds to float only when a result is written.
struct Vec
{
  double x, y, z;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(double s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }
Vec cross(Vec a, Vec b)
{
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec vertexOf(const float* v, long long i) { return {v[3 * i], v[3 * i + 1], v[3 * i + 2]}; }
void store(float* out, Vec a)
{
  out[0] = static_cast<float>(a.x);
  out[1] = static_cast<float>(a.y);
  out[2] = static_cast<float>(a.z);
}

// Twelve vertices (four triangles from the tip P to the base corners) and their
// normals of one arrow head of size s pointing from Q to P.
void arrowHead(Vec P, Vec Q, double s, float* vertices, float* normals)
{
  const Vec PQ = P - Q;
  const double L = std::sqrt(PQ.x * PQ.x + PQ.y * PQ.y + PQ.z * PQ.z);
  // A segment of zero length has no direction. Returning here leaves the output as it was, which
  // is zeros from the rk_calloc in rk_attachArrows.
  if (L == 0.0)
    return;
  const Vec D = (1.0 / L) * PQ;
  // R is a helper axis that must not be parallel to D, or the cross products would vanish. When D
  // leans strongly along x the y axis is taken, otherwise the x axis.
  const Vec R = std::fabs(D.x) > 0.65 ? Vec{0, 1, 0} : Vec{1, 0, 0};
  const Vec W1 = (0.2 * s) * cross(R, D);
  const Vec W2 = (0.2 * s) * cross(cross(R, D), D);
  // C is the centre of the base, s behind the tip. For P = (10, 0, 0), Q at the origin and s = 1,
  // C is (9, 0, 0) and the corners lie 0.2 from it along y and z.
  const Vec C = P - s * D;
  // Each triangle starts at the corner where the previous one ended, so the four close around the
  // base. The order of the corners sets the side the normals face.
  const Vec corners[4][2] = {{C - W1, C + W2}, {C + W2, C + W1}, {C + W1, C - W2},
                             {C - W2, C - W1}};
  for (int t = 0; t < 4; t++)
  {
    float* tri = vertices + 9 * t;
    store(tri, P);
    store(tri + 3, corners[t][0]);
    store(tri + 6, corners[t][1]);
    // One normal per triangle, repeated for its three vertices, gives flat shading.
    float n[3];
    rk_triangleNormal(tri, tri + 3, tri + 6, n);
    for (int k = 0; k < 3; k++)
      std::memcpy(normals + 9 * t + 3 * k, n, sizeof n);
  }
}

// The tip and tail of segment k (counted from 1, negative: reversed); false when k is
// no segment of the primitive.
bool segmentEnds(const rkGPrim* g, int bias, int k, Vec& P, Vec& Q)
{
  // Widened before taking the absolute value, since the smallest int has no positive counterpart.
  const long long a = std::llabs(static_cast<long long>(k));
  const long long limit = g->indices ? g->indexCount / 2 : g->vertexCount / 2;
  if (k == 0 || a > limit)
    return false;
  // Segment 3 uses positions 4 and 5: its tip is at 5 and its tail at 4, and -3 swaps them. With
  // an index list these are positions in the list, whose entries still carry the bias; without one
  // they are vertex numbers already.
  long long first = 2 * a - 2, second = 2 * a - 1;
  if (g->indices)
  {
    first = static_cast<long long>(g->indices[first]) - bias;
    second = static_cast<long long>(g->indices[second]) - bias;
  }
  P = vertexOf(g->vertices, k > 0 ? second : first);
  Q = vertexOf(g->vertices, k > 0 ? first : second);
  return true;
}

} // namespace

extern "C" {

int rk_attachArrows(rkContext* context, int index, float size, int nArrows,
                    const int* segments)
{
  if (!context)
    return -3;
  rk::AppLock lock(context);
  if (!context->gPrims || index < 0 || index >= context->gPrimCount || nArrows <= 0 ||
      !segments)
    return -3;
  rkGPrim* g = &context->gPrims[index];
  if (g->gType != RK_LINES || g->normals)
    return -4;
  // All segments are checked before anything is allocated or changed, so a bad one leaves the
  // primitive untouched and the second loop can ignore the result.
  for (int i = 0; i < nArrows; i++)
  {
    Vec P, Q;
    if (!segmentEnds(g, context->bias, segments[i], P, Q))
      return -3;
  }
  std::size_t count = 0;
  // Each head takes 72 floats: 12 vertices and 12 normals of 3 each. The second test keeps 24 *
  // nArrows, stored in lIndexCount, within an int.
  if (!rk::mulSize(72, nArrows, count) || 24LL * nArrows > 0x7FFFFFFF)
    return -1;
  float* data = static_cast<float*>(rk_calloc(count, sizeof(float)));
  if (!data)
    return -1;
  // All vertices come first, then all normals. Two arrows fill 144 floats, with the normals from
  // 72 on, and lIndexCount becomes 48.
  float* normals = data + 36LL * nArrows;
  for (int i = 0; i < nArrows; i++)
  {
    Vec P, Q;
    segmentEnds(g, context->bias, segments[i], P, Q);
    arrowHead(P, Q, size, data + 36LL * i, normals + 36LL * i);
  }
  g->normals = data;
  g->lIndexCount = 24 * nArrows;
  // A primitive still marked new keeps that mark alone; otherwise the normals bit joins the
  // changes already pending.
  if (!(g->updateFlags & RK_UPDATE_NEW))
    g->updateFlags |= RK_DATA_NORMALS;
  return 0;
}

int rk_setColorKey(rkContext* context, int nColors, const float* colors, float low,
                   float high, const char* title)
{
  if (!context)
    return -1;
  rk::AppLock lock(context);
  rkContext* c = context;
  // The old key is dropped before the new one is checked, so a call without colours clears the
  // key, and a failed allocation also leaves none.
  rk_free(c->keyColors);
  rk_free(c->keyTitle);
  c->keyColors = nullptr;
  c->keyTitle = nullptr;
  c->keyTitleLen = -1;
  c->keyCount = 0;
  if (nColors < 1 || !colors)
    return 0;
  // Setting a key discards the thumbnail, even if the allocations below then fail.
  rk_free(c->thumbPixels);
  c->thumbPixels = nullptr;
  c->thumbWidth = c->thumbHeight = 0;

  const std::size_t length = title ? strnlen(title, 0x7FFFFFF0) : 0;
  const long long padded = rk::paddedLength(static_cast<long long>(length));
  std::size_t bytes = 0;
  // Zeroed memory supplies the padding after the title, as only its own characters are copied in.
  char* keyTitle = padded <= 0x7FFFFFF0 ? static_cast<char*>(rk_calloc(padded, 1)) : nullptr;
  float* keyColors = rk::mulSize(3, nColors, sizeof(float), bytes)
                       ? static_cast<float*>(rk_malloc(bytes))
                       : nullptr;
  if (!keyTitle || !keyColors)
  {
    rk_free(keyTitle);
    rk_free(keyColors);
    return -1;
  }
  if (length)
    std::memcpy(keyTitle, title, length);
  std::memcpy(keyColors, colors, bytes);
  c->keyTitle = keyTitle;
  c->keyColors = keyColors;
  c->keyTitleLen = static_cast<int>(padded);
  c->keyCount = nColors;
  c->keyLimits[0] = low;
  c->keyLimits[1] = high;
  return 0;
}

int rk_setThumbnail(rkContext* context, int width, int height, const unsigned int* pixels)
{
  if (!context)
    return -1;
  rk::AppLock lock(context);
  rkContext* c = context;
  // The old image goes first, so a size of zero or less clears the thumbnail and every failure
  // below leaves none.
  rk_free(c->thumbPixels);
  c->thumbPixels = nullptr;
  c->thumbWidth = c->thumbHeight = 0;
  if (width <= 0 || height <= 0)
    return 0;
  std::size_t bytes = 0;
  // At most 3205680 bytes of pixels are accepted: 895 x 895 takes 3204100 and passes, 896 x 896
  // takes 3211264 and gives -2.
  if (!rk::mulSize(4, width, height, bytes) || bytes > RK_BUFLEN - 16)
  {
    // The product of two ints times four fits in 64 bits.
    const unsigned long long total = 4ULL * unsigned(width) * unsigned(height) + 16;
    std::printf(" rk Info: thumbnail size %llu > BUFLEN (%d)!\n", total, RK_BUFLEN);
    return -2;
  }
  if (!pixels)
    return -1;
  unsigned int* copy = static_cast<unsigned int*>(rk_malloc(bytes));
  if (!copy)
    return -1;
  std::memcpy(copy, pixels, bytes);
  c->thumbPixels = copy;
  c->thumbWidth = width;
  c->thumbHeight = height;
  return 0;
}

} // extern "C"
