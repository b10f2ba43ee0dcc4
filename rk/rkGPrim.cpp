// Adding a graphics primitive from data items and replacing the data of an existing
// one: the items are sorted into the primitive's arrays, checked against its vertex
// count, taken over or copied, completed with computed normals and cut into stripes.
#include "rkInternal.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace
{

// The arrays of a primitive that array items fill.
enum Slot { kVertices, kIndices, kColors, kNormals, kPIndices, kLIndices, kSlots };

int slotOf(int kind)
{
  switch (kind)
  {
  case RK_DATA_VERTICES: return kVertices;
  case RK_DATA_INDICES: return kIndices;
  case RK_DATA_COLORS: return kColors;
  case RK_DATA_NORMALS: return kNormals;
  case RK_DATA_POINT_INDICES: return kPIndices;
  case RK_DATA_LINE_INDICES: return kLIndices;
  default: return -1;
  }
}

bool isChangeKind(int kind) { return slotOf(kind) >= 0; }

// Entries of one array item of a slot: 3 per vertex or one per index.
long long entriesOf(int slot, long long count)
{
  return slot == kVertices || slot == kColors || slot == kNormals ? 3 * count : count;
}

std::size_t entrySize(int slot)
{
  switch (slot)
  {
  case kVertices:
  case kNormals: return sizeof(float);
  case kColors: return 1;
  default: return sizeof(int);
  }
}

// An array item that can fill a slot of a primitive of type gType.  A line primitive
// keeps only arrow-head data in its normals and has no line-index list (its
// lIndexCount counts the arrow vectors), so those items do not apply to it.
bool isArrayItem(const rkItem& item, int gType, bool singleValues)
{
  const int slot = slotOf(item.dataType);
  if (slot < 0 || !item.data || item.count <= 0)
    return false;
  if (singleValues && item.count == 1 && (slot == kColors || slot == kNormals))
    return false;
  return !(gType == RK_LINES && (slot == kNormals || slot == kLIndices));
}

// The arrays a call puts into a primitive: which item fills each slot, and the array
// it brings (the item's own or a copy).
struct Plan
{
  const rkItem* item[kSlots] = {};
  void* array[kSlots] = {};
  bool copied[kSlots] = {};
  float* computedNormals = nullptr;

  // Copies the chosen items when asked; false when memory runs out.
  bool take(bool copy)
  {
    for (int s = 0; s < kSlots; s++)
    {
      if (!item[s])
        continue;
      if (!copy)
      {
        array[s] = item[s]->data;
        continue;
      }
      std::size_t bytes = 0;
      if (!rk::mulSize(entriesOf(s, item[s]->count), entrySize(s), bytes) ||
          !(array[s] = rk_malloc(bytes)))
        return false;
      std::memcpy(array[s], item[s]->data, bytes);
      copied[s] = true;
    }
    return true;
  }
  // Releases what the call allocated.
  void drop()
  {
    for (int s = 0; s < kSlots; s++)
      if (copied[s])
        rk_free(array[s]);
    rk_free(computedNormals);
  }
};

bool isZero(const float v[3])
{
  return double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2] == 0.0;
}

// Per-vertex normals of a triangle primitive, in a fresh array (NULL without memory).
float* computeNormals(const rkGPrim* g, int bias)
{
  std::size_t bytes = 0;
  if (!rk::mulSize(3, g->vertexCount, sizeof(float), bytes))
    return nullptr;
  float* normals = static_cast<float*>(rk_malloc(bytes));
  if (!normals)
    return nullptr;
  std::vector<int> counters;
  if (g->indices)
  {
    try
    {
      counters.resize(static_cast<std::size_t>(g->vertexCount));
    }
    catch (...)
    {
      rk_free(normals);
      return nullptr;
    }
  }
  rk_vertexNormals(bias, g->vertexCount, g->vertices, g->indexCount, g->indices, normals,
                   g->indices ? counters.data() : nullptr);
  return normals;
}

bool indicesValid(const rkGPrim* g, int bias)
{
  const long long n = g->vertexCount;
  return (!g->indices || rk::indicesInRange(g->indices, g->indexCount, bias, n)) &&
         (!g->lIndices || rk::indicesInRange(g->lIndices, g->lIndexCount, bias, n)) &&
         (!g->pIndices || rk::indicesInRange(g->pIndices, g->pIndexCount, bias, n));
}

bool nameTaken(const rkContext* c, const char* name)
{
  for (int i = 0; i < c->gPrimCount; i++)
    if (std::strcmp(c->gPrims[i].name, name) == 0)
      return true;
  return false;
}

bool usesArray(const rkGPrim* g, const void* p)
{
  return p == g->vertices || p == g->normals || p == g->colors || p == g->indices ||
         p == g->lIndices || p == g->pIndices;
}

// With copyData 0 the primitive has taken over the item arrays: those it did not use
// are released and every item is cleared.
void clearItems(const rkGPrim* g, int n, rkItem* items)
{
  std::vector<const void*> released;
  for (int i = 0; i < n; i++)
  {
    void* p = items[i].data;
    bool seen = !p || !isChangeKind(items[i].dataType) || usesArray(g, p);
    for (const void* q : released)
      seen = seen || q == p;
    if (!seen)
    {
      released.push_back(p);
      rk_free(p);
    }
    items[i].dataType = 0;
    items[i].count = 0;
    items[i].data = nullptr;
  }
}

// Applies the single values of an item to a new primitive.
void applySingle(rkGPrim* g, const rkItem& item)
{
  const float* v = item.value;
  switch (item.dataType)
  {
  case RK_DATA_COLORS:
    if (g->gType == RK_POINTS)
      std::memcpy(g->pointColor, v, sizeof g->pointColor);
    if (g->gType == RK_LINES)
      std::memcpy(g->lineColor, v, sizeof g->lineColor);
    if (g->gType != RK_POINTS)
      std::memcpy(g->faceColor, v, sizeof g->faceColor);
    break;
  case RK_DATA_NORMALS: std::memcpy(g->normal, v, sizeof g->normal); break;
  case RK_DATA_POINT_COLOR: std::memcpy(g->pointColor, v, sizeof g->pointColor); break;
  case RK_DATA_LINE_COLOR: std::memcpy(g->lineColor, v, sizeof g->lineColor); break;
  case RK_DATA_BACK_COLOR: std::memcpy(g->backColor, v, sizeof g->backColor); break;
  default: break;
  }
}

// Sorts the items of a new primitive into its slots and single values; -4 when a
// per-vertex count disagrees.
int planAdd(rkGPrim* g, int n, const rkItem* items, Plan& plan)
{
  for (int i = 0; i < n; i++)
  {
    const rkItem& item = items[i];
    const bool single = item.count == 1 && (item.dataType == RK_DATA_COLORS ||
                                            item.dataType == RK_DATA_NORMALS);
    if (single || item.dataType >= RK_DATA_POINT_COLOR)
    {
      applySingle(g, item);
      continue;
    }
    if (!isArrayItem(item, g->gType, true))
      continue;
    const int slot = slotOf(item.dataType);
    if (slot == kVertices || slot == kColors || slot == kNormals)
    {
      if (g->vertexCount == 0)
        g->vertexCount = item.count;
      else if (g->vertexCount != item.count)
        return -4;
    }
    plan.item[slot] = &item;
  }
  return 0;
}

void installAdd(rkGPrim* g, const Plan& plan)
{
  g->vertices = static_cast<float*>(plan.array[kVertices]);
  g->colors = static_cast<unsigned char*>(plan.array[kColors]);
  g->normals = static_cast<float*>(plan.array[kNormals]);
  g->indices = static_cast<int*>(plan.array[kIndices]);
  g->pIndices = static_cast<int*>(plan.array[kPIndices]);
  g->lIndices = static_cast<int*>(plan.array[kLIndices]);
  if (plan.item[kIndices])
    g->indexCount = plan.item[kIndices]->count;
  if (plan.item[kPIndices])
    g->pIndexCount = plan.item[kPIndices]->count;
  if (plan.item[kLIndices])
    g->lIndexCount = plan.item[kLIndices]->count;
}

// Builds the complete record of a new primitive outside the table: 0 or a code.
int buildRecord(rkContext* c, rkGPrim* g, int n, const rkItem* items, Plan& plan)
{
  int status = planAdd(g, n, items, plan);
  if (status != 0)
    return status;
  if (!plan.take(c->copyData != 0))
    return -1;
  installAdd(g, plan);
  if (g->vertexCount == 0 || !g->vertices)
    return -5;
  if (!indicesValid(g, c->bias))
    return -3;
  if (g->gType == RK_TRIANGLES && !g->normals && isZero(g->normal))
  {
    if (!(plan.computedNormals = computeNormals(g, c->bias)))
      return -1;
    g->normals = plan.computedNormals;
  }
  return rk_buildStripes(g, c->bias);
}

// Appends the record under the lock: its index, -2 when the name was taken meanwhile,
// -1 when the table cannot grow.
int appendRecord(rkContext* c, const rkGPrim& g)
{
  rk::AppLock lock(c);
  if (nameTaken(c, g.name))
    return -2;
  if (c->gPrimCount == c->gPrimCapacity)
  {
    std::size_t bytes = 0;
    rkGPrim* table = nullptr;
    if (rk::mulSize(c->gPrimCapacity + 1LL, sizeof(rkGPrim), bytes))
      table = static_cast<rkGPrim*>(rk_realloc(c->gPrims, bytes));
    if (!table)
      return -1;
    c->gPrims = table;
    c->gPrimCapacity += 1;
  }
  c->gPrims[c->gPrimCount] = g;
  return c->gPrimCount++;
}

// What an update changes, worked out before anything is changed.
struct Update
{
  int newCount = 0;
  bool hasNormalsItem = false;
  bool needNormals = false;
  std::vector<int> counters; // scratch of the normals computation
};

bool finalListValid(const rkGPrim* g, const Plan& plan, int slot, int bias, long long n)
{
  const int* list = nullptr;
  long long count = 0;
  if (plan.item[slot])
  {
    list = static_cast<const int*>(plan.item[slot]->data);
    count = plan.item[slot]->count;
  }
  else if (slot == kIndices)
    list = g->indices, count = g->indexCount;
  else if (slot == kPIndices)
    list = g->pIndices, count = g->pIndexCount;
  else if (g->gType != RK_LINES)
    list = g->lIndices, count = g->lIndexCount;
  return !list || rk::indicesInRange(list, count, bias, n);
}

// Chooses the items an update applies and checks them against the primitive: 0, -3
// or -4; nothing is changed.
int planUpdate(const rkGPrim* g, int n, const rkItem* items, int bias, Plan& plan,
               Update& u)
{
  u.newCount = g->vertexCount;
  const rkItem* firstNormals = nullptr;
  const rkItem* firstColors = nullptr;
  for (int i = 0; i < n; i++)
  {
    const rkItem& item = items[i];
    if (item.dataType == RK_DATA_VERTICES)
      u.newCount = item.count;
    if (item.dataType == RK_DATA_NORMALS && !firstNormals)
      firstNormals = &item;
    if (item.dataType == RK_DATA_COLORS && !firstColors)
      firstColors = &item;
    if (item.count != 1 && isArrayItem(item, g->gType, false))
      plan.item[slotOf(item.dataType)] = &item;
  }
  u.hasNormalsItem = firstNormals != nullptr;
  if (g->normals && g->gType != RK_LINES && firstNormals && firstNormals->count != u.newCount)
    return -4;
  if (g->colors && (!firstColors || firstColors->count != u.newCount))
    return -4;
  // Every per-vertex array applied must match, not only the first of its kind.
  for (int slot : {kColors, kNormals})
    if (plan.item[slot] && plan.item[slot]->count != u.newCount)
      return -4;
  const bool verticesReplaced = plan.item[kVertices] != nullptr;
  const long long finalCount = verticesReplaced ? u.newCount : g->vertexCount;
  for (int slot : {kIndices, kPIndices, kLIndices})
    if (!finalListValid(g, plan, slot, bias, finalCount))
      return -3;
  u.needNormals = g->gType == RK_TRIANGLES && verticesReplaced && isZero(g->normal) &&
                  !(g->normals && u.hasNormalsItem);
  if (u.needNormals)
    plan.item[kNormals] = nullptr; // the computed normals take its place
  return 0;
}

// Allocates what the update needs besides the copies: false when memory runs out.
bool prepareNormals(const rkGPrim* g, Plan& plan, Update& u)
{
  if (!u.needNormals)
    return true;
  const bool indexed = plan.item[kIndices] || g->indices;
  std::size_t bytes = 0;
  if (!rk::mulSize(3, u.newCount, sizeof(float), bytes) ||
      !(plan.computedNormals = static_cast<float*>(rk_malloc(bytes))))
    return false;
  try
  {
    if (indexed)
      u.counters.resize(static_cast<std::size_t>(u.newCount));
  }
  catch (...)
  {
    return false;
  }
  return true;
}

// Puts the planned arrays into the primitive, releasing those they replace; cannot
// fail.
void applyUpdate(rkGPrim* g, const Plan& plan, Update& u, int n, const rkItem* items, int bias)
{
  rk_freeStripes(g);
  const bool verticesReplaced = plan.item[kVertices] != nullptr;
  if (g->normals && (verticesReplaced || u.hasNormalsItem))
  {
    rk_free(g->normals);
    g->normals = nullptr;
    if (g->gType == RK_LINES)
      g->lIndexCount = 0; // the arrow data is gone
  }
  rk_free(g->colors);
  g->colors = nullptr;
  const bool fresh = (g->updateFlags & RK_UPDATE_NEW) != 0;
  for (int i = 0; i < n && !fresh; i++)
    if (items[i].count != 1 && isChangeKind(items[i].dataType))
      g->updateFlags |= items[i].dataType;

  const struct
  {
    int slot;
    void** field;
    int* count;
  } slots[] = {{kVertices, reinterpret_cast<void**>(&g->vertices), nullptr},
               {kIndices, reinterpret_cast<void**>(&g->indices), &g->indexCount},
               {kColors, reinterpret_cast<void**>(&g->colors), nullptr},
               {kNormals, reinterpret_cast<void**>(&g->normals), nullptr},
               {kPIndices, reinterpret_cast<void**>(&g->pIndices), &g->pIndexCount},
               {kLIndices, reinterpret_cast<void**>(&g->lIndices), &g->lIndexCount}};
  for (const auto& s : slots)
  {
    if (!plan.item[s.slot])
      continue;
    rk_free(*s.field);
    *s.field = plan.array[s.slot];
    if (s.count)
      *s.count = plan.item[s.slot]->count;
  }
  if (verticesReplaced)
    g->vertexCount = u.newCount;
  if (u.needNormals)
  {
    g->normals = plan.computedNormals;
    rk_vertexNormals(bias, g->vertexCount, g->vertices, g->indexCount, g->indices,
                     g->normals, g->indices ? u.counters.data() : nullptr);
    if (!fresh)
      g->updateFlags |= RK_DATA_NORMALS;
  }
}

} // namespace

extern "C" {

int rk_addGPrim(rkContext* context, const char* name, int gType, int attrs, int nItems,
                rkItem* items)
{
  // Names are sent with a 16-bit length.
  const std::size_t maxName = 65531;
  if (!context || !name || !*name || gType < RK_POINTS || gType > RK_TRIANGLES ||
      (nItems > 0 && !items))
    return -3;
  const std::size_t length = strnlen(name, maxName + 1);
  if (length > maxName)
    return -3;
  {
    rk::AppLock lock(context);
    if (nameTaken(context, name))
      return -2;
  }
  const int padded = static_cast<int>(rk::paddedLength(static_cast<long long>(length)));
  char* stored = static_cast<char*>(rk_calloc(padded, 1));
  if (!stored)
    return -1;
  std::memcpy(stored, name, length);

  rkGPrim g;
  rk::defaultGPrim(&g, gType, attrs);
  Plan plan;
  int status = buildRecord(context, &g, nItems > 0 ? nItems : 0, items, plan);
  if (status == 0)
  {
    g.name = stored;
    g.nameLen = padded;
    status = appendRecord(context, g);
  }
  if (status < 0)
  {
    rk_freeStripes(&g);
    plan.drop();
    rk_free(stored);
    return status;
  }
  if (context->copyData == 0)
    clearItems(&g, nItems, items);
  return status;
}

int rk_updateGPrim(rkContext* context, int index, int nItems, rkItem* items)
{
  if (!context || (nItems > 0 && !items))
    return -3;
  const int n = nItems > 0 ? nItems : 0;
  rk::AppLock lock(context);
  if (!context->gPrims || index < 0 || index >= context->gPrimCount)
    return -3;
  rkGPrim* g = &context->gPrims[index];
  Plan plan;
  Update u;
  int status = planUpdate(g, n, items, context->bias, plan, u);
  if (status != 0)
    return status;
  if (!plan.take(context->copyData != 0) || !prepareNormals(g, plan, u))
  {
    plan.drop();
    return -1;
  }
  applyUpdate(g, plan, u, n, items, context->bias);
  // From here the primitive owns the arrays: the items are cleared even when the
  // stripes cannot be built.
  status = rk_buildStripes(g, context->bias);
  if (context->copyData == 0)
    clearItems(g, n, items);
  return status < 0 ? status : index;
}

} // extern "C"
