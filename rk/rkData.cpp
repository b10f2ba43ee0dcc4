// Data items: conversion of caller arrays of bytes, 16-bit values, ints, floats or
// doubles into the arrays a primitive holds (rk_setData), their release, and the
// shift and scale of vertex items.
#include "rkInternal.h"

#include <cmath>
#include <cstring>

namespace
{

// Kinds that may hold one value for the whole primitive. The point, line and back colours exist in
// this form only: with a count above 1 they end at the -2 in rk_setData.
bool isSingleKind(int kind)
{
  return kind == RK_DATA_COLORS || kind == RK_DATA_NORMALS || kind == RK_DATA_POINT_COLOR ||
         kind == RK_DATA_LINE_COLOR || kind == RK_DATA_BACK_COLOR;
}

bool isFloatKind(int kind) { return kind == RK_DATA_VERTICES || kind == RK_DATA_NORMALS; }

bool isIndexKind(int kind)
{
  return kind == RK_DATA_INDICES || kind == RK_DATA_POINT_INDICES ||
         kind == RK_DATA_LINE_INDICES;
}

// Separates the two errors of convert: a known type that does not fit the kind gives -2, an
// unknown one -3.
bool isKnownType(int type) { return type >= RK_TYPE_BYTE && type <= RK_TYPE_DOUBLE; }

// A colour component times 255, truncated toward zero, low 8 bits.
unsigned char colorByte(double value)
{
  // Out-of-range components wrap instead of clamping: 1.5 gives 382.5, truncated to 382, stored as
  // 126; -0.5 gives -127, stored as 129.
  const double t = std::trunc(value * 255.0);
  // Infinity and NaN have no low bits and become 0; casting them to a byte would be undefined.
  if (!std::isfinite(t))
    return 0;
  double r = std::fmod(t, 256.0);
  if (r < 0)
    r += 256.0;
  return static_cast<unsigned char>(r);
}

// The three components of a single value: 0, -2 or -3.
int singleValue(int type, const void* data, int kind, float value[3])
{
  for (int k = 0; k < 3; k++)
  {
    switch (type)
    {
    case RK_TYPE_BYTE:
      if (kind == RK_DATA_NORMALS)
        return -2;
      // Single colours are kept as floats even when given as bytes, so 51 becomes 0.2.
      value[k] = static_cast<float>(static_cast<const unsigned char*>(data)[k] / 255.0);
      break;
    case RK_TYPE_FLOAT:
      value[k] = static_cast<const float*>(data)[k];
      break;
    case RK_TYPE_DOUBLE:
      value[k] = static_cast<float>(static_cast<const double*>(data)[k]);
      break;
    default:
      return -3;
    }
  }
  return 0;
}

// Converts n entries of caller data into the item's array: 0, -2 or -3.
int convert(int type, std::size_t n, const void* data, int kind, void* out)
{
  if (kind == RK_DATA_COLORS)
  {
    unsigned char* bytes = static_cast<unsigned char*>(out);
    if (type == RK_TYPE_BYTE)
      std::memcpy(bytes, data, n);
    else if (type == RK_TYPE_FLOAT)
      for (std::size_t i = 0; i < n; i++)
        bytes[i] = colorByte(static_cast<const float*>(data)[i]);
    else if (type == RK_TYPE_DOUBLE)
      for (std::size_t i = 0; i < n; i++)
        bytes[i] = colorByte(static_cast<const double*>(data)[i]);
    else
      return isKnownType(type) ? -2 : -3;
    return 0;
  }
  if (isFloatKind(kind))
  {
    float* floats = static_cast<float*>(out);
    if (type == RK_TYPE_FLOAT)
      std::memcpy(floats, data, n * sizeof(float));
    else if (type == RK_TYPE_DOUBLE)
      for (std::size_t i = 0; i < n; i++)
        floats[i] = static_cast<float>(static_cast<const double*>(data)[i]);
    else
      return isKnownType(type) ? -2 : -3;
    return 0;
  }
  // Neither colours nor floats, so the kind is an index list; rk_setData has already turned away
  // other kinds. 16-bit entries are widened to int.
  int* ints = static_cast<int*>(out);
  if (type == RK_TYPE_UINT16)
    for (std::size_t i = 0; i < n; i++)
      ints[i] = static_cast<const unsigned short*>(data)[i];
  else if (type == RK_TYPE_INT)
    std::memcpy(ints, data, n * sizeof(int));
  else
    return isKnownType(type) ? -2 : -3;
  return 0;
}

} // namespace

extern "C" {

int rk_setData(int valueType, int count, const void* data, int dataKind, rkItem* item)
{
  if (!item)
    return -3;
  // The item is emptied before any check, so a failed call leaves it with kind 0 and no array. The
  // old pointer is overwritten, not freed: an item that still owns an array goes through
  // rk_releaseItem first.
  item->dataType = 0;
  item->count = count;
  item->data = nullptr;
  item->value[0] = item->value[1] = item->value[2] = 0.0f;
  if (count <= 0)
    return -4;
  if (!data)
    return -3;

  // One colour or normal goes into value and data stays NULL. One vertex or one index still gets
  // an array.
  if (count == 1 && isSingleKind(dataKind))
  {
    const int status = singleValue(valueType, data, dataKind, item->value);
    if (status != 0)
    {
      item->value[0] = item->value[1] = item->value[2] = 0.0f;
      return status;
    }
    item->dataType = dataKind;
    return 0;
  }

  // entries counts scalars and bytes the converted size, not the caller's: 1000 vertices give 3000
  // entries and 12000 bytes, even from doubles. A size that cannot be formed skips the allocation
  // and ends in -1.
  std::size_t entries = 0, bytes = 0;
  bool sized = false;
  if (isFloatKind(dataKind))
    sized = rk::mulSize(3, count, entries) && rk::mulSize(entries, sizeof(float), bytes);
  else if (isIndexKind(dataKind))
    sized = rk::mulSize(1, count, entries) && rk::mulSize(entries, sizeof(int), bytes);
  else if (dataKind == RK_DATA_COLORS)
    sized = rk::mulSize(3, count, entries) && rk::mulSize(entries, 1, bytes);
  else
    return -2;
  void* array = sized ? rk_malloc(bytes) : nullptr;
  if (!array)
    return -1;

  const int status = convert(valueType, entries, data, dataKind, array);
  if (status != 0)
  {
    rk_free(array);
    return status;
  }
  item->data = array;
  item->dataType = dataKind;
  return 0;
}

// Also fits single-value items, whose data is NULL, and may be repeated. count and value keep
// their old contents.
void rk_releaseItem(rkItem* item)
{
  if (!item)
    return;
  item->dataType = 0;
  rk_free(item->data);
  item->data = nullptr;
}

// Changes the item's own array in place, so a second call shifts and scales again. With focus {1,
// 2, 3, 2} the vertex (5, 2, 3) becomes (2, 0, 0).
void rk_focusVertices(rkItem* item, const float focus[4])
{
  if (!item || !focus || item->dataType != RK_DATA_VERTICES || !item->data)
    return;
  float* v = static_cast<float*>(item->data);
  // The 64-bit counter keeps 3 * i from overflowing an int for very large counts.
  for (long long i = 0; i < item->count; i++)
    for (int k = 0; k < 3; k++)
      v[3 * i + k] = (v[3 * i + k] - focus[k]) / focus[3];
}

} // extern "C"
