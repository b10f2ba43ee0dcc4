// The scene as an application builds it: data items, padded names, adding, updating
// and removing primitives with their checks, single colours and normals, arrow heads,
// the colour key and the thumbnail, and the diagnostic dump.
#include "rkTestTools.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace rktest;

// Drives the rk scene calls directly and checks both their return values and the context fields
// they leave behind, without opening a server. A typical case creates its own scene, converts raw
// arrays into items, hands these to an add or update call, and reads the result from the primitive
// table. Successful adds return the slot index and refusals a negative status, so the expected
// numbers are part of the interface. Array ownership runs through many cases: a successful call
// may take an item's array over, while a refused add or update leaves it with the caller. Changes
// stay pending in update flags until a server cycle settles them.
extern "C" int rk_headerCompilesAsC(void);

// Linking already proves that the C unit's symbols resolve from C++. At run time a negative result
// names the step that failed: -1 no context, -2 item conversion, -3 a wrong index, an item array
// that was not taken over or a wrong stripe count, and -4 a context pointer that rk_freeContext
// did not clear.
TEST(RkScene, HeaderCompilesAsC)
{
  EXPECT_EQ(rk_headerCompilesAsC(), 0);
}

// A table of conversions, each giving the source type, the element count, the kind wanted and the
// expected status. A count of one for a colour ends up in item.value with no array, while indices
// and longer colour lists end up in item.data.
TEST(RkScene, SetDataConvertsByTypeAndKind)
{
  const unsigned char bytes[3] = {255, 51, 0};
  // As colours these are multiplied by 255, truncated and reduced to the low byte, not clamped:
  // 0.5 gives 127.5 and so 127, 2.0 gives 510 and so 254, -2.0 gives -510 and so 2, and 0.999
  // gives 254.745 and so 254.
  const float floats[6] = {1.0f, 0.5f, 0.0f, 2.0f, -2.0f, 0.999f};
  const double doubles[3] = {1.0, 0.5, 0.25};
  const unsigned short shorts[2] = {65535, 7};
  const int ints[2] = {-3, 9};
  struct Case
  {
    const char* what;
    int type, count;
    const void* data;
    int kind, status;
    // Left empty when the case expects no single value; the check below is then skipped. The same
    // holds for array, and refused cases leave both empty.
    std::vector<float> value; // single value
    std::vector<int> array;   // array entries (bytes or ints)
  };
  const Case cases[] = {
    {"float colours to bytes", RK_TYPE_FLOAT, 2, floats, RK_DATA_COLORS, 0, {}, {255, 127, 0, 254, 2, 254}},
    {"double colours", RK_TYPE_DOUBLE, 1, doubles, RK_DATA_POINT_COLOR, 0, {1, 0.5f, 0.25f}, {}},
    {"byte colour single", RK_TYPE_BYTE, 1, bytes, RK_DATA_COLORS, 0, {1, 0.2f, 0}, {}},
    {"byte normal", RK_TYPE_BYTE, 1, bytes, RK_DATA_NORMALS, -2, {}, {}},
    {"int single colour", RK_TYPE_INT, 1, ints, RK_DATA_LINE_COLOR, -3, {}, {}},
    {"16-bit indices widened", RK_TYPE_UINT16, 2, shorts, RK_DATA_INDICES, 0, {}, {65535, 7}},
    {"int point indices", RK_TYPE_INT, 2, ints, RK_DATA_POINT_INDICES, 0, {}, {-3, 9}},
    {"float indices", RK_TYPE_FLOAT, 2, floats, RK_DATA_LINE_INDICES, -2, {}, {}},
    {"byte vertices", RK_TYPE_BYTE, 1, bytes, RK_DATA_VERTICES, -2, {}, {}},
    {"unknown type", 9, 2, ints, RK_DATA_INDICES, -3, {}, {}},
    {"array of back colours", RK_TYPE_FLOAT, 2, floats, RK_DATA_BACK_COLOR, -2, {}, {}},
    {"count zero", RK_TYPE_FLOAT, 0, floats, RK_DATA_VERTICES, -4, {}, {}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.what);
    rkItem item;
    // Fills the item with garbage first, so that a field rk_setData forgets to set shows up as a
    // wrong count, type or pointer, also in the cases that are refused.
    std::memset(&item, 0x5A, sizeof item);
    EXPECT_EQ(rk_setData(c.type, c.count, c.data, c.kind, &item), c.status);
    // The count is stored even on refusal, whereas dataType stays 0 unless the conversion
    // succeeded.
    EXPECT_EQ(item.count, c.count);
    EXPECT_EQ(item.dataType, c.status == 0 ? c.kind : 0);
    if (!c.value.empty())
    {
      EXPECT_EQ(item.data, nullptr);
      for (int k = 0; k < 3; k++)
        EXPECT_FLOAT_EQ(item.value[k], c.value[k]);
    }
    if (!c.array.empty())
    {
      ASSERT_NE(item.data, nullptr);
      // Colour arrays hold bytes and index arrays hold ints, so the pointer has to be cast by kind
      // before an entry is read.
      for (std::size_t k = 0; k < c.array.size(); k++)
        EXPECT_EQ(c.kind == RK_DATA_COLORS ? static_cast<unsigned char*>(item.data)[k]
                                           : static_cast<int*>(item.data)[k],
                  c.array[k])
          << k;
    }
    if (c.status != 0)
    {
      EXPECT_EQ(item.data, nullptr);
    }
    // Runs for refused and single-value items too, so releasing an item whose data is already null
    // must be harmless.
    rk_releaseItem(&item);
    EXPECT_EQ(item.data, nullptr);
  }

  rkItem vertex;
  const double one[3] = {3, 5, 7};
  ASSERT_EQ(rk_setData(RK_TYPE_DOUBLE, 1, one, RK_DATA_VERTICES, &vertex), 0);
  // The first three numbers are the centre to subtract and the fourth is the divisor: (3-1)/2 = 1,
  // (5-1)/2 = 2 and (7-1)/2 = 3. The vertices are changed in place.
  const float focus[4] = {1, 1, 1, 2};
  rk_focusVertices(&vertex, focus);
  const float* v = static_cast<float*>(vertex.data);
  EXPECT_EQ(std::vector<float>(v, v + 3), (std::vector<float>{1, 2, 3}));
  rk_releaseItem(&vertex);
}

// Names are stored zero-padded to a multiple of four bytes with at least one zero at the end.
// Lookup compares the whole name, and a name in the table cannot be added twice.
TEST(RkScene, NamesArePaddedAndUnique)
{
  Scene scene;
  rkContext* c = scene.context();
  const Cube cube;
  // A length that is already a multiple of four gains a full extra group, because the terminating
  // zero needs room: "Box" takes 4 bytes, but "Box1" takes 8 and "Lines-12" takes 12.
  const struct
  {
    const char* name;
    int padded;
  } names[] = {{"Box", 4}, {"Box1", 8}, {"Box#1", 8}, {"Lines-1", 8}, {"Lines-12", 12}};
  for (const auto& n : names)
  {
    Items items;
    items.add(RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES);
    const int index = rk_addGPrim(c, n.name, RK_LINES, 0, items.size(), items.data());
    ASSERT_GE(index, 0) << n.name;
    const rkGPrim& g = c->gPrims[index];
    EXPECT_EQ(g.nameLen, n.padded) << n.name;
    const std::size_t length = std::strlen(n.name);
    for (int k = int(length); k < n.padded; k++)
      EXPECT_EQ(g.name[k], 0) << n.name;
    EXPECT_EQ(rk_lookupGPrim(c, n.name), index);
  }
  // "Box#" is a prefix of a stored name and still is not found, and a null name gets a status of
  // its own.
  EXPECT_EQ(rk_lookupGPrim(c, "Box#"), -2);
  EXPECT_EQ(rk_lookupGPrim(c, nullptr), -3);

  // Deleting one primitive leaves its slot in the table at this point, which is why "Box" is still
  // refused below and the count stays 5.
  rk_deleteGPrim(c, 0);
  for (const char* taken : {"Box", "Box#1"})
  {
    Items items;
    items.add(RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES);
    void* array = items[0].data;
    EXPECT_EQ(rk_addGPrim(c, taken, RK_TRIANGLES, 0, items.size(), items.data()), -2)
      << taken;
    EXPECT_EQ(items[0].data, array) << "a failed add leaves the items";
  }
  EXPECT_EQ(c->gPrimCount, 5);
  Items items;
  items.add(RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES);
  EXPECT_EQ(rk_addGPrim(c, "", RK_POINTS, 0, items.size(), items.data()), -3);
  EXPECT_EQ(rk_addGPrim(c, nullptr, RK_POINTS, 0, items.size(), items.data()), -3);
  // 3 is not an accepted primitive type here; the last call shows that a primitive without items
  // is refused with a different status.
  EXPECT_EQ(rk_addGPrim(c, "Odd", 3, 0, items.size(), items.data()), -3);
  EXPECT_EQ(rk_addGPrim(c, "Empty", RK_POINTS, 0, 0, nullptr), -5);
}

// copyData 0 moves the item arrays into the primitive; otherwise they are copied.
TEST(RkScene, CopyDataDecidesOwnership)
{
  for (int copy : {0, 1})
  {
    SCOPED_TRACE(copy);
    Scene scene;
    rkContext* c = scene.context();
    c->copyData = copy;
    const Cube cube;
    Items items;
    items.add(RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES)
      .add(RK_TYPE_INT, 36, cube.triangles, RK_DATA_INDICES)
      .add(RK_TYPE_BYTE, 24, cube.colors, RK_DATA_COLORS);
    // The addresses are kept from before the add, since a moving add clears the pointers in the
    // items.
    void* vertices = items[0].data;
    void* indices = items[1].data;
    ASSERT_EQ(rk_addGPrim(c, "Box", RK_TRIANGLES, 0, items.size(), items.data()), 0);
    const rkGPrim& g = c->gPrims[0];
    // Equal pointers mean the array was moved, different ones that it was copied. The contents
    // must match in both modes.
    EXPECT_EQ(g.vertices == vertices, copy == 0);
    EXPECT_EQ(g.indices == indices, copy == 0);
    EXPECT_EQ(std::vector<float>(g.vertices, g.vertices + 72),
              std::vector<float>(cube.vertices, cube.vertices + 72));
    for (int i = 0; i < items.size(); i++)
    {
      // After a move the item is emptied, both pointer and type, so releasing it later cannot free
      // an array the primitive now owns.
      EXPECT_EQ(items[i].data == nullptr, copy == 0) << i;
      EXPECT_EQ(items[i].dataType == 0, copy == 0) << i;
    }
  }
}

// Where a single colour or normal goes, and when normals are computed.
TEST(RkScene, SingleValuesAndComputedNormals)
{
  Scene scene;
  rkContext* c = scene.context();
  const Cube cube;
  const float grey[3] = {0.6f, 0.6f, 0.6f};
  const float up[3] = {0, 0, 1};
  // Each case passes one grey colour; the primitive type decides which colour fields receive it.
  // Only the last case also passes a normal, to show that this suppresses the computed ones.
  const struct
  {
    const char* name;
    int gType;
    bool normal;
  } cases[] = {{"P", RK_POINTS, false}, {"L", RK_LINES, false}, {"T", RK_TRIANGLES, false},
               {"N", RK_TRIANGLES, true}};
  for (const auto& k : cases)
  {
    Items items;
    items.add(RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES)
      .add(RK_TYPE_FLOAT, 1, grey, RK_DATA_COLORS);
    if (k.normal)
      items.add(RK_TYPE_FLOAT, 1, up, RK_DATA_NORMALS);
    ASSERT_GE(rk_addGPrim(c, k.name, k.gType, 0, items.size(), items.data()), 0);
  }
  // Taken after the last add, so the pointer refers to the table as it finally stands.
  const rkGPrim* g = c->gPrims;
  const std::vector<float> g6(grey, grey + 3), black = {0, 0, 0}, dark = {0.2f, 0.2f, 0.2f},
                                              red = {1, 0, 0};
  auto v = [](const float* f) { return std::vector<float>(f, f + 3); };
  EXPECT_EQ(v(g[0].pointColor), g6);
  // A points primitive puts the colour in pointColor only and keeps the red default for its faces.
  // Lines set both lineColor and faceColor, and triangles set faceColor while their lines keep the
  // dark default.
  EXPECT_EQ(v(g[0].faceColor), red);
  EXPECT_EQ(v(g[1].lineColor), g6);
  EXPECT_EQ(v(g[1].faceColor), g6);
  EXPECT_EQ(v(g[1].pointColor), black);
  EXPECT_EQ(v(g[2].faceColor), g6);
  EXPECT_EQ(v(g[2].lineColor), dark);
  EXPECT_EQ(g[0].normals, nullptr);
  EXPECT_EQ(g[1].normals, nullptr);
  ASSERT_NE(g[2].normals, nullptr) << "no normal given: computed";
  EXPECT_EQ(g[3].normals, nullptr) << "a single normal stands for all";
  EXPECT_EQ(v(g[3].normal), v(up));
  // Unindexed cube vertices taken as triples: the first is (v0, v1, v2) of the +z face.
  float n[3];
  rk_triangleNormal(cube.vertices, cube.vertices + 3, cube.vertices + 6, n);
  EXPECT_EQ(v(g[2].normals), v(n));
}

// Index entries minus the bias must name vertices of the primitive.
TEST(RkScene, IndicesOutsideTheVerticesAreRefused)
{
  const Cube cube;
  // With 24 vertices, entry minus bias must lie in 0 to 23. Under bias 1 the entry 24 names vertex
  // 23 and passes, while 0 gives -1 and 25 gives 24, both refused. The rule covers triangle, line
  // and point indices alike.
  const struct
  {
    int bias, entry, list, status;
  } cases[] = {{0, 23, RK_DATA_INDICES, 0},        {0, 24, RK_DATA_INDICES, -3},
               {0, -1, RK_DATA_POINT_INDICES, -3}, {1, 24, RK_DATA_LINE_INDICES, 0},
               {1, 0, RK_DATA_INDICES, -3},        {1, 25, RK_DATA_POINT_INDICES, -3}};
  for (const auto& k : cases)
  {
    SCOPED_TRACE(testing::Message() << "bias " << k.bias << " entry " << k.entry);
    Scene scene(k.bias);
    rkContext* c = scene.context();
    // The first five entries are valid under either bias, so the last one alone decides the
    // outcome. Six entries make two whole triangles or three whole segments.
    int list[6] = {k.bias, k.bias + 1, k.bias + 2, k.bias, k.bias + 2, k.entry};
    Items items;
    items.add(RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES)
      .add(RK_TYPE_INT, 6, list, k.list);
    void* array = items[1].data;
    // On success the return value is the new slot, which is 0 because each case starts from an
    // empty scene.
    EXPECT_EQ(rk_addGPrim(c, "Box", RK_TRIANGLES, 0, items.size(), items.data()),
              k.status == 0 ? 0 : k.status);
    if (k.status != 0)
    {
      EXPECT_EQ(c->gPrimCount, 0);
      EXPECT_EQ(items[1].data, array);
    }
  }

  // An update is checked against the vertices it leaves: fewer vertices under the old
  // indices are refused, and nothing changes.
  Scene scene;
  rkContext* c = scene.context();
  Items items;
  items.add(RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES)
    .add(RK_TYPE_INT, 36, cube.triangles, RK_DATA_INDICES);
  ASSERT_EQ(rk_addGPrim(c, "Box", RK_TRIANGLES, 0, items.size(), items.data()), 0);
  Items fewer;
  fewer.add(RK_TYPE_FLOAT, 12, cube.vertices, RK_DATA_VERTICES);
  EXPECT_EQ(rk_updateGPrim(c, 0, fewer.size(), fewer.data()), -3);
  EXPECT_EQ(c->gPrims[0].vertexCount, 24);
  EXPECT_NE(fewer[0].data, nullptr);
  // The table has one slot, so 1 is just past its end and -1 just before its start.
  EXPECT_EQ(rk_updateGPrim(c, 1, fewer.size(), fewer.data()), -3);
  EXPECT_EQ(rk_updateGPrim(c, -1, fewer.size(), fewer.data()), -3);
  Items twelve;
  twelve.add(RK_TYPE_INT, 6, cube.triangles, RK_DATA_INDICES);
  // Fewer vertices are accepted once matching indices come in the same call, because the check
  // looks at the combined result. These are shallow copies: the update empties the entries of
  // pass, not the originals, so the two Items pointers must be cleared by hand afterwards.
  rkItem pass[2] = {fewer[0], twelve[0]};
  EXPECT_EQ(rk_updateGPrim(c, 0, 2, pass), 0);
  EXPECT_EQ(c->gPrims[0].vertexCount, 12);
  EXPECT_EQ(c->gPrims[0].indexCount, 6);
  fewer[0].data = nullptr; // taken over by the primitive
  twelve[0].data = nullptr;
}

// New vertices for a primitive with per-vertex colours must bring as many colours in the same
// update, and a refused update changes nothing.
TEST(RkScene, UpdateKeepsPerVertexArraysMatched)
{
  Scene scene;
  rkContext* c = scene.context();
  ASSERT_EQ(addBox(c, "Box#2", 3, nullptr), 0);
  const Cube cube;
  {
    Items items;
    items.add(RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES);
    // Refused although 24 vertices are passed again: the old colours are not carried over to a new
    // vertex array.
    EXPECT_EQ(rk_updateGPrim(c, 0, items.size(), items.data()), -4) << "colours unmatched";
    items.add(RK_TYPE_BYTE, 12, cube.colors, RK_DATA_COLORS);
    EXPECT_EQ(rk_updateGPrim(c, 0, items.size(), items.data()), -4) << "wrong colour count";
    // The list now holds two colour items, of 12 and 24 entries. The first one found is used, so
    // the later matching item does not rescue the call.
    items.add(RK_TYPE_BYTE, 24, cube.colors, RK_DATA_COLORS);
    EXPECT_EQ(rk_updateGPrim(c, 0, items.size(), items.data()), -4) << "first colours decide";
  }
  EXPECT_NE(c->gPrims[0].colors, nullptr);
  EXPECT_EQ(c->gPrims[0].updateFlags, RK_UPDATE_NEW);
  // Colours come before vertices here, showing that the order of the items does not matter.
  Items items;
  items.add(RK_TYPE_BYTE, 24, cube.colors, RK_DATA_COLORS)
    .add(RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES);
  EXPECT_EQ(rk_updateGPrim(c, 0, items.size(), items.data()), 0);
  const rkGPrim& g = c->gPrims[0];
  EXPECT_EQ(g.updateFlags, RK_UPDATE_NEW) << "never sent: stays new";
  ASSERT_NE(g.normals, nullptr) << "new vertices without new normals: computed again";
  EXPECT_EQ(g.stripeCount, 1);
  // With a single stripe, the stripe points into the primitive's own array instead of holding a
  // copy, so the array must not be freed through both.
  EXPECT_EQ(g.stripes[0].normals, g.normals);
}

// Setting a colour key drops the thumbnail, but setting a thumbnail leaves the key in place. A
// refused thumbnail also drops the one already stored.
TEST(RkScene, ThumbnailAndKeyExcludeEachOtherOneWay)
{
  Scene scene;
  rkContext* c = scene.context();
  std::vector<unsigned> pixels(1000 * 1000, 0x01020304);
  // The size counted is four bytes per pixel plus 16: 800 x 1000 gives 3200016, just under the
  // limit of 3205696, while 1000 x 1000 gives 4000016.
  EXPECT_EQ(rk_setThumbnail(c, 800, 1000, pixels.data()), 0);
  EXPECT_EQ(c->thumbWidth, 800);
  EXPECT_EQ(c->thumbPixels[799999], 0x01020304u);
  testing::internal::CaptureStdout();
  EXPECT_EQ(rk_setThumbnail(c, 1000, 1000, pixels.data()), -2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " rk Info: thumbnail size 4000016 > BUFLEN (3205696)!\n");
  EXPECT_EQ(c->thumbWidth, 0) << "the old thumbnail is gone";
  EXPECT_EQ(c->thumbPixels, nullptr);
  testing::internal::CaptureStdout();
  // 65536 x 65536 is 2^32 pixels, which would wrap to 0 in 32-bit arithmetic and pass the limit.
  // The buffer holds only a million pixels, so the size must be refused before any pixel is read.
  EXPECT_EQ(rk_setThumbnail(c, 65536, 65536, pixels.data()), -2) << "no overflow";
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            " rk Info: thumbnail size 17179869200 > BUFLEN (3205696)!\n");

  const float colours[6] = {0, 0, 1, 1, 0, 0};
  ASSERT_EQ(rk_setThumbnail(c, 2, 2, pixels.data()), 0);
  ASSERT_EQ(rk_setColorKey(c, 2, colours, 0.0f, 1.0f, "Mach"), 0);
  EXPECT_EQ(c->thumbWidth, 0) << "a key removes the thumbnail";
  EXPECT_EQ(c->thumbPixels, nullptr);
  EXPECT_EQ(c->keyCount, 2);
  EXPECT_EQ(c->keyTitleLen, 8);
  // The explicit length makes the comparison include the zero padding, which a plain C string
  // would cut off.
  EXPECT_EQ(std::string(c->keyTitle, 8), std::string("Mach\0\0\0\0", 8));
  ASSERT_EQ(rk_setThumbnail(c, 2, 2, pixels.data()), 0);
  EXPECT_EQ(c->keyCount, 2) << "a thumbnail keeps the key";
  // An empty title still takes one group of four zero bytes. A count of 0 removes the key
  // altogether, shown by a title length of -1.
  ASSERT_EQ(rk_setColorKey(c, 1, colours, 0.0f, 1.0f, ""), 0);
  EXPECT_EQ(c->keyTitleLen, 4);
  ASSERT_EQ(rk_setColorKey(c, 0, colours, 0.0f, 1.0f, "x"), 0);
  EXPECT_EQ(c->keyTitleLen, -1);
  EXPECT_EQ(c->keyCount, 0);
}

// Arrow heads are stored in the line primitive's normals array, as triangle positions followed by
// their normals. Segments are numbered from 1, so an index of 0 is refused.
TEST(RkScene, ArrowHeads)
{
  Scene scene;
  rkContext* c = scene.context();
  // Segment 1 from the origin along x, segment 2 of zero length.
  const float v[12] = {0, 0, 0, 2, 0, 0, 5, 5, 5, 5, 5, 5};
  Items items;
  items.add(RK_TYPE_FLOAT, 4, v, RK_DATA_VERTICES);
  ASSERT_EQ(rk_addGPrim(c, "L", RK_LINES, 0, items.size(), items.data()), 0);
  ASSERT_EQ(addBox(c, "Box#2", 3, nullptr), 1);
  // The primitive has two segments, so 3 lies outside in either sign.
  const int bad[] = {0, 3, -3};
  for (int k : bad)
    EXPECT_EQ(rk_attachArrows(c, 0, 0.5f, 1, &k), -3) << k;
  const int good[2] = {1, 2};
  EXPECT_EQ(rk_attachArrows(c, 1, 0.5f, 1, good), -4) << "not a line primitive";
  EXPECT_EQ(rk_attachArrows(c, 2, 0.5f, 1, good), -3);
  EXPECT_EQ(rk_attachArrows(c, 0, 0.5f, 0, good), -3);
  rk_serverHold(c); // a cycle settles the new primitives
  rk_cycleDone(c);
  ASSERT_EQ(rk_attachArrows(c, 0, 0.5f, 2, good), 0);
  EXPECT_EQ(rk_attachArrows(c, 0, 0.5f, 2, good), -4) << "already has arrows";
  const rkGPrim& g = c->gPrims[0];
  // 2 arrows x 12 vertices make 24 positions, and as many normals follow, 48 triples in all. The
  // normals therefore start at float 24 x 3 = 72.
  EXPECT_EQ(g.lIndexCount, 48);
  // The exact match relies on the cycle run above: a primitive that has not been through one would
  // still carry RK_UPDATE_NEW.
  EXPECT_EQ(g.updateFlags, RK_DATA_NORMALS);
  const float* tv = g.normals;      // 2 arrows x 12 vertices
  const float* tn = g.normals + 72; // their normals
  // Tip P = (2,0,0), D = x, R = y: base centre C = (1.5,0,0), W1 = 0.1 (y x x) = -0.1 z,
  // W2 = 0.1 ((y x x) x x) = -0.1 y.  First triangle (P, C - W1, C + W2).
  const float first[9] = {2, 0, 0, 1.5f, 0, 0.1f, 1.5f, -0.1f, 0};
  for (int k = 0; k < 9; k++)
    EXPECT_NEAR(tv[k], first[k], 1e-6) << k;
  // Each head has 4 triangles of 9 floats, so the first arrow fills floats 0 to 35. The three
  // vertices of a triangle share one flat normal, hence k % 3.
  for (int t = 0; t < 4; t++)
  {
    float n[3];
    rk_triangleNormal(tv + 9 * t, tv + 9 * t + 3, tv + 9 * t + 6, n);
    for (int k = 0; k < 9; k++)
      EXPECT_EQ(tn[9 * t + k], n[k % 3]) << t;
    EXPECT_LT(n[0], 0.0f) << "faces lean back from the tip";
  }
  // Floats 36 to 71 belong to the second arrow. Its segment has no direction to normalise, so
  // zeros are expected here; a division by the zero length would give NaN.
  for (int k = 36; k < 72; k++)
  {
    EXPECT_EQ(tv[k], 0.0f) << "zero-length segment";
    EXPECT_EQ(tn[k], 0.0f);
  }
}

// Compares the dump text exactly, so any change of spacing or number format in rk_dumpGPrim must
// be repeated here.
TEST(RkScene, DumpOfATriangle)
{
  Scene scene;
  rkContext* c = scene.context();
  const float v[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const unsigned char rgb[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  const int tri[3] = {0, 1, 2};
  Items items;
  items.add(RK_TYPE_FLOAT, 3, v, RK_DATA_VERTICES)
    .add(RK_TYPE_INT, 3, tri, RK_DATA_INDICES)
    .add(RK_TYPE_BYTE, 3, rgb, RK_DATA_COLORS)
    .add(RK_TYPE_INT, 1, tri + 2, RK_DATA_POINT_INDICES);
  // The attributes are printed in hexadecimal: 26 appears as 1a.
  ASSERT_EQ(rk_addGPrim(c, "T", RK_TRIANGLES, 26, items.size(), items.data()), 0);
  testing::internal::CaptureStdout();
  rk_dumpGPrim(c, 0);
  // Slots 1 and -1 do not exist and must print nothing, since the expected text holds one dump
  // only.
  rk_dumpGPrim(c, 1);
  rk_dumpGPrim(c, -1);
  // No normals were given, so the three listed are computed. They point along -z although the
  // vertices run counter-clockwise seen from +z, which is the opposite of the right-hand rule.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n GPrim: T  GType = 2  Attrs = 1a\n"
            "    Point data: 3.000000  0.000000 0.000000 0.000000\n"
            "    Line  data: 1.000000  0.200000 0.200000 0.200000\n"
            "      f/bcolor:  1.000000 0.000000 0.000000  0.500000 0.500000 0.500000\n"
            "    Tri   data: colors  1.000000 0.000000 0.000000  0.500000 0.500000 0.500000\n"
            "                normal  0.000000 0.000000 0.000000\n"
            "    3 Vertices:\n"
            "           0.000000 0.000000 0.000000\n"
            "           1.000000 0.000000 0.000000\n"
            "           0.000000 1.000000 0.000000\n"
            "    3 Colors:\n"
            "           1 2 3\n"
            "           4 5 6\n"
            "           7 8 9\n"
            "    3 normals:\n"
            "           0.000000 0.000000 -1.000000\n"
            "           0.000000 0.000000 -1.000000\n"
            "           0.000000 0.000000 -1.000000\n"
            "    3 Indices: 0 1 2\n"
            "    1 pIndices: 2\n"
            "\n");
}

// Deleting everything empties the table at once and frees the names, unlike deleting a single
// primitive, whose slot and name remain for a while. The removeAll flag records that it happened.
TEST(RkScene, DeleteAllEmptiesTheTable)
{
  Scene scene;
  rkContext* c = scene.context();
  ASSERT_EQ(addBox(c, "Box#1", 13, nullptr), 0);
  ASSERT_EQ(addBox(c, "Box#2", 3, nullptr), 1);
  rk_deleteGPrim(c, 7); // outside the table: nothing
  EXPECT_EQ(c->gPrims[0].updateFlags, RK_UPDATE_NEW);
  rk_deleteAllGPrims(c);
  EXPECT_EQ(c->gPrimCount, 0);
  EXPECT_EQ(c->removeAll, 1);
  EXPECT_NE(c->gPrims, nullptr) << "the table stays";
  EXPECT_EQ(addBox(c, "Box#1", 13, nullptr), 0) << "the names are free again";
}

// Requests for zero bytes give null instead of a pointer that must be freed, and null is accepted
// by both rk_free and rk_copyString.
TEST(RkScene, MemoryWrappers)
{
  EXPECT_EQ(rk_malloc(0), nullptr);
  EXPECT_EQ(rk_calloc(0, 4), nullptr);
  // The product of count and size does not fit in size_t, so the request has to fail instead of
  // returning a block of the wrapped size.
  EXPECT_EQ(rk_calloc(SIZE_MAX / 2, 4), nullptr);
  rk_free(nullptr);
  EXPECT_EQ(rk_copyString(nullptr), nullptr);
  char* copy = rk_copyString("abc");
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "abc");
  rk_free(copy);
}
