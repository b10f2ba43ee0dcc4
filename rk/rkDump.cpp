// The diagnostic print of one primitive on standard output.
#include "rkInternal.h"

#include <cstdio>

namespace
{

// first and count are in vectors of three floats, not in floats, which lets dump print the second
// half of an arrow array. A count of 0 reads nothing, so v may then be NULL.
void printVectors(const float* v, long long first, long long count)
{
  for (long long i = first; i < first + count; i++)
    std::printf("           %f %f %f\n", v[3 * i], v[3 * i + 1], v[3 * i + 2]);
}

// A missing list prints nothing at all, not even its label.
void printList(const char* label, const int* list, int count)
{
  if (!list)
    return;
  std::printf("    %d %s:", count, label);
  for (int k = 0; k < count; k++)
    std::printf(" %d", list[k]);
  std::printf("\n");
}

// Reads the primitive without locking, so the caller must hold the lock.
void dump(const rkGPrim* g)
{
  std::printf("\n GPrim: %s  GType = %d  Attrs = %x\n", g->name, g->gType,
              static_cast<unsigned>(g->attrs));
  std::printf("    Point data: %f  %f %f %f\n", g->pointSize, g->pointColor[0],
              g->pointColor[1], g->pointColor[2]);
  if (g->gType != RK_POINTS)
  {
    std::printf("    Line  data: %f  %f %f %f\n", g->lineWidth, g->lineColor[0],
                g->lineColor[1], g->lineColor[2]);
    std::printf("      f/bcolor:  %f %f %f  %f %f %f\n", g->faceColor[0], g->faceColor[1],
                g->faceColor[2], g->backColor[0], g->backColor[1], g->backColor[2]);
  }
  if (g->gType == RK_TRIANGLES)
  {
    std::printf("    Tri   data: colors  %f %f %f  %f %f %f\n", g->faceColor[0],
                g->faceColor[1], g->faceColor[2], g->backColor[0], g->backColor[1],
                g->backColor[2]);
    std::printf("                normal  %f %f %f\n", g->normal[0], g->normal[1],
                g->normal[2]);
  }
  std::printf("    %d Vertices:\n", g->vertexCount);
  // A primitive without a vertex array still prints its count line, but no vectors.
  printVectors(g->vertices, 0, g->vertices ? g->vertexCount : 0);
  if (g->colors)
  {
    std::printf("    %d Colors:\n", g->vertexCount);
    for (long long i = 0; i < g->vertexCount; i++)
      std::printf("           %d %d %d\n", g->colors[3 * i], g->colors[3 * i + 1],
                  g->colors[3 * i + 2]);
  }
  if (rk::hasArrows(g))
  {
    // lIndexCount covers vertices and normals together. Two arrows give 48, so vectors 0 to 23 are
    // printed as tVerts and 24 to 47 as normals.
    const int half = g->lIndexCount / 2;
    std::printf("    %d tVerts:\n", half);
    printVectors(g->normals, 0, half);
    std::printf("    %d normals:\n", half);
    printVectors(g->normals, half, half);
  }
  else if (g->normals)
  {
    std::printf("    %d normals:\n", g->vertexCount);
    printVectors(g->normals, 0, g->vertexCount);
  }
  printList("Indices", g->indices, g->indexCount);
  // For a line primitive lIndexCount is the number of arrow vectors, not the length of lIndices,
  // so the list is suppressed there; reading it with that count could run past its end.
  printList("lIndices", g->gType == RK_LINES ? nullptr : g->lIndices, g->lIndexCount);
  printList("pIndices", g->pIndices, g->pIndexCount);
  std::printf("\n");
}

} // namespace

extern "C" {

void rk_dumpGPrim(rkContext* context, int index)
{
  if (!context)
    return;
  // The lock is held for the whole print, so the scene cannot change halfway through; a server
  // cycle waits until it is done. An index outside the table prints nothing.
  rk::AppLock lock(context);
  if (!context->gPrims || index < 0 || index >= context->gPrimCount)
    return;
  dump(&context->gPrims[index]);
}

} // extern "C"
