/* The rk interface as a C program sees it: this unit is compiled as C and builds a
 * one-triangle scene through the public header only. */
#include "rk.h"
#include "rkServer.h"

int rk_headerCompilesAsC(void);

int rk_headerCompilesAsC(void)
{
  const float eye[3] = {0, 0, 7}, center[3] = {0, 0, 0}, up[3] = {0, 1, 0};
  const float v[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  rkItem item;
  int index;
  rkContext *context = rk_newContext(0, 30, 1, 10, eye, center, up);
  if (!context)
    return -1;
  if (rk_setData(RK_TYPE_FLOAT, 3, v, RK_DATA_VERTICES, &item) != 0)
    return -2;
  index = rk_addGPrim(context, "C", RK_TRIANGLES, 0, 1, &item);
  if (index != 0 || item.data != NULL || context->gPrims[0].stripeCount != 1)
    index = -3;
  rk_releaseItem(&item);
  rk_freeContext(&context);
  return index < 0 ? index : (context == NULL ? 0 : -4);
}
