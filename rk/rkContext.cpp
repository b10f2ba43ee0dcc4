// The scene context: creation and release, the defaults and release of a primitive
// record, and the table operations that look up and remove primitives.
#include "rkInternal.h"

#include <cstring>

namespace rk
{

// Frees what the record owns, then zeroes it so that no freed pointer stays behind in the table
// slot.
void releaseGPrim(rkGPrim* g)
{
  // The stripes go before the arrays, since a lone stripe borrows its vertices, normals and
  // colours from the primitive.
  rk_freeStripes(g);
  rk_free(g->name);
  rk_free(g->vertices);
  rk_free(g->normals);
  rk_free(g->colors);
  rk_free(g->indices);
  rk_free(g->lIndices);
  rk_free(g->pIndices);
  std::memset(g, 0, sizeof *g);
}

// Overwrites the record without freeing anything, so g must not own arrays when it is passed in.
// Colours not set below stay black.
void defaultGPrim(rkGPrim* g, int gType, int attrs)
{
  std::memset(g, 0, sizeof *g);
  g->gType = gType;
  g->attrs = attrs;
  g->updateFlags = RK_UPDATE_NEW;
  g->pointSize = 3.0f;
  g->lineWidth = 1.0f;
  for (int k = 0; k < 3; k++)
  {
    g->lineColor[k] = 0.2f;
    g->backColor[k] = 0.5f;
  }
  g->faceColor[0] = 1.0f;
}

} // namespace rk

extern "C" {

rkContext* rk_newContext(int bias, float fov, float zNear, float zFar, const float eye[3],
                         const float center[3], const float up[3])
{
  // The zeroed block leaves copyData at 0, the three lock flags clear and the primitive table
  // empty.
  rkContext* c = static_cast<rkContext*>(rk_calloc(1, sizeof(rkContext)));
  if (!c)
    return nullptr;
  c->bias = bias;
  c->fov = fov;
  c->zNear = zNear;
  c->zFar = zFar;
  for (int k = 0; k < 3; k++)
  {
    c->eye[k] = eye ? eye[k] : 0.0f;
    c->center[k] = center ? center[k] : 0.0f;
    c->up[k] = up ? up[k] : 0.0f;
  }
  return c;
}

// Clears the caller's pointer as well, so a second call with it does nothing.
void rk_freeContext(rkContext** context)
{
  if (!context || !*context)
    return;
  rkContext* c = *context;
  rk_free(c->thumbPixels);
  rk_free(c->keyColors);
  rk_free(c->keyTitle);
  for (int i = 0; i < c->gPrimCount; i++)
    rk::releaseGPrim(&c->gPrims[i]);
  rk_free(c->gPrims);
  rk_free(c);
  *context = nullptr;
}

int rk_lookupGPrim(rkContext* context, const char* name)
{
  if (!name)
    return -3;
  if (!context)
    return -2;
  rk::AppLock lock(context);
  for (int i = 0; i < context->gPrimCount; i++)
    if (std::strcmp(context->gPrims[i].name, name) == 0)
      return i;
  return -2;
}

void rk_deleteGPrim(rkContext* context, int index)
{
  if (!context)
    return;
  rk::AppLock lock(context);
  if (!context->gPrims || index < 0 || index >= context->gPrimCount)
    return;
  // Assigned rather than or-ed, so removal replaces any pending change. The arrays stay allocated
  // until the end of a server cycle.
  context->gPrims[index].updateFlags = RK_UPDATE_REMOVE;
}

void rk_deleteAllGPrims(rkContext* context)
{
  if (!context)
    return;
  rk::AppLock lock(context);
  // Unlike rk_deleteGPrim this frees at once, under the lock. The table itself and its capacity
  // are kept, and removeAll carries the news to the server.
  for (int i = 0; i < context->gPrimCount; i++)
    rk::releaseGPrim(&context->gPrims[i]);
  context->gPrimCount = 0;
  context->removeAll = 1;
}

} // extern "C"
