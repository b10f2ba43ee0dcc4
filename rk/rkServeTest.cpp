// rkServeTest: builds a small fixed scene (two coloured cubes, the cube's outline and
// its corners as points), serves it on port 7681 of the loopback (127.0.0.1, and ::1
// where the machine has IPv6) and ends with status 0 when the browser's text
// connection closes.  Run it beside rk.html and favicon.ico and open
// http://127.0.0.1:7681/ in a browser; closing the page ends the program.
#include "rkServer.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{

// The cube: 24 vertices, four per face, with the faces' normals and colours.
struct Cube
{
  float vertices[72];
  float normals[72];
  unsigned char colors[72];
  int triangles[36];
  int outline[48];

  explicit Cube(const float offset[3])
  {
    static const float p[24][3] = {
      {1, 1, 1},   {-1, 1, 1},   {-1, -1, 1},  {1, -1, 1},   {1, 1, 1},    {1, -1, 1},
      {1, -1, -1}, {1, 1, -1},   {1, 1, 1},    {1, 1, -1},   {-1, 1, -1},  {-1, 1, 1},
      {-1, 1, 1},  {-1, 1, -1},  {-1, -1, -1}, {-1, -1, 1},  {-1, -1, -1}, {1, -1, -1},
      {1, -1, 1},  {-1, -1, 1},  {1, -1, -1},  {-1, -1, -1}, {-1, 1, -1},  {1, 1, -1}};
    static const float n[6][3] = {{0, 0, 1},  {1, 0, 0},  {0, 1, 0},
                                  {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    static const unsigned char c[6][3] = {{0, 0, 255},   {255, 0, 0},   {0, 255, 0},
                                          {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
    for (int v = 0; v < 24; v++)
      for (int k = 0; k < 3; k++)
      {
        vertices[3 * v + k] = p[v][k] + offset[k];
        normals[3 * v + k] = n[v / 4][k];
        colors[3 * v + k] = c[v / 4][k];
      }
    for (int f = 0; f < 6; f++)
    {
      const int a = 4 * f;
      const int tri[6] = {a, a + 1, a + 2, a, a + 2, a + 3};
      const int ring[8] = {a, a + 1, a + 1, a + 2, a + 2, a + 3, a + 3, a};
      std::memcpy(triangles + 6 * f, tri, sizeof tri);
      std::memcpy(outline + 8 * f, ring, sizeof ring);
    }
  }
};

// Items of one primitive; those that a failed add leaves filled are released.
struct Items
{
  rkItem items[5] = {};
  int count = 0;
  bool ok = true;

  ~Items()
  {
    for (rkItem& item : items)
      rk_releaseItem(&item);
  }
  void add(const char* name, int type, int n, const void* data, int kind)
  {
    const int status = rk_setData(type, n, data, kind, &items[count]);
    if (status != 0)
    {
      std::printf(" rk_setData = %d for %s/item %d!\n", status, name, count);
      ok = false;
    }
    count++;
  }
};

int added(const char* name, int status)
{
  if (status < 0)
    std::printf(" rk_addGPrim = %d for %s!\n", status, name);
  return status;
}

int addBox(rkContext* context, const char* name, int attrs, const float offset[3])
{
  const Cube cube(offset);
  int all[24];
  for (int k = 0; k < 24; k++)
    all[k] = k;
  Items items;
  items.add(name, RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES);
  items.add(name, RK_TYPE_INT, 36, cube.triangles, RK_DATA_INDICES);
  items.add(name, RK_TYPE_BYTE, 24, cube.colors, RK_DATA_COLORS);
  items.add(name, RK_TYPE_FLOAT, 24, cube.normals, RK_DATA_NORMALS);
  if (std::strcmp(name, "Box#1") == 0)
  {
    items.add(name, RK_TYPE_INT, 24, all, RK_DATA_POINT_INDICES);
    attrs |= 16;
  }
  else if (std::strcmp(name, "Box#2") == 0)
  {
    items.add(name, RK_TYPE_INT, 24, all, RK_DATA_LINE_INDICES);
    attrs |= 32;
  }
  return added(name, rk_addGPrim(context, name, RK_TRIANGLES, attrs, items.count, items.items));
}

int addLines(rkContext* context, const char* name, int attrs)
{
  const float none[3] = {0, 0, 0};
  const Cube cube(none);
  Items items;
  items.add(name, RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES);
  items.add(name, RK_TYPE_INT, 48, cube.outline, RK_DATA_INDICES);
  return added(name, rk_addGPrim(context, name, RK_LINES, attrs, items.count, items.items));
}

int addPoints(rkContext* context, const char* name, int attrs, const float offset[3])
{
  const Cube cube(offset);
  const float grey[3] = {0.6f, 0.6f, 0.6f};
  Items items;
  items.add(name, RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES);
  items.add(name, RK_TYPE_FLOAT, 1, grey, RK_DATA_COLORS);
  return added(name, rk_addGPrim(context, name, RK_POINTS, attrs, items.count, items.items));
}

} // namespace

int main()
{
  const float eye[3] = {0, 0, 7}, center[3] = {0, 0, 0}, up[3] = {0, 1, 0};
  rkContext* context = rk_newContext(0, 30, 1, 10, eye, center, up);
  if (!context)
  {
    std::printf(" failed to create rkContext!\n");
    return -1;
  }
  const float origin[3] = {0, 0, 0}, shifted[3] = {0.1f, 0.1f, 0.1f},
              back[3] = {-0.1f, -0.1f, -0.1f};
  addBox(context, "Box#1", 13, origin);
  addBox(context, "Box#2", 3, shifted);
  addLines(context, "Lines", 1);
  addPoints(context, "Points", 1, back);
  std::fflush(stdout);

  // The server owns the scene from here on.
  if (rk_openServer(7681, nullptr, nullptr, nullptr, 0, context) == 0)
    while (rk_serverState(0) != 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
  rk_closeServers();
  return 0;
}
