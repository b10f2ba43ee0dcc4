// The binary graphics stream as a browser receives it: record layouts and sizes, the
// padding rules, the key and removal life cycles per connection, the union of changes,
// messages split over frames, records too large for the buffer and failed writes.
#include "rkTestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace rktest;

namespace
{

using Records = std::vector<Record>;

// The tests pass only the addresses of these elements: an address identifies a connection both to
// the cycle and to the recorder that is later asked for its frames.
int conn[4]; // connection tokens

// A connection already past the initial view and the full scene.
int current = 2;

} // namespace

// Follows one connection from state 0: the first cycle sends the view alone and sets state 1, the
// second sends the whole scene and sets state 2, and the third sends nothing.
TEST(RkStream, ViewThenBoxWithPointIndices)
{
  Scene scene;
  ASSERT_EQ(addBox(scene.context(), "Box#1", 13, nullptr), 0);
  int state = 0;
  scene.cycle({{&conn[0], &state}});
  std::vector<Bytes> frames = Recorder::instance().take(&conn[0]);
  ASSERT_EQ(frames.size(), 1u);
  const Bytes& view = frames[0];
  // 56 bytes are one opcode word, twelve floats (48 bytes) and the end word, which therefore
  // starts at byte 52.
  ASSERT_EQ(view.size(), 56u);
  EXPECT_EQ(wordAt(view, 0), 0x08000000u);
  const float expected[12] = {30, 1, 10, 0, 0, 7, 0, 0, 0, 0, 1, 0};
  for (int k = 0; k < 12; k++)
    EXPECT_EQ(floatAt(view, 4 + 4 * k), expected[k]) << k;
  EXPECT_EQ(wordAt(view, 52), kEnd);
  EXPECT_EQ(state, 1);

  scene.cycle({{&conn[0], &state}});
  frames = Recorder::instance().take(&conn[0]);
  ASSERT_EQ(frames.size(), 1u);
  // In order: the primitive's head record, its stripe record, its point-index record and the end
  // word. The head's 88 bytes are 8 fixed, 8 for the padded name, 4 for one integer and 68 for 17
  // floats.
  EXPECT_EQ(frames[0].size(), 88u + 752u + 68u + 4u);
  const Records r = MessageReader(frames[0]).records();
  ASSERT_EQ(r.size(), 3u);

  EXPECT_EQ(r[0].op, 1);
  EXPECT_EQ(r[0].low, 1u); // stripe count
  EXPECT_EQ(r[0].gType, RK_TRIANGLES);
  EXPECT_EQ(r[0].name, "Box#1");
  EXPECT_EQ(r[0].size, 88u);
  EXPECT_EQ(r[0].values, std::vector<unsigned>{29});
  const std::vector<float> header = {3, 0, 0, 0, 1, 0.2f, 0.2f, 0.2f, 1, 0, 0, 0.5f, 0.5f,
                                     0.5f, 0, 0, 0};
  EXPECT_EQ(r[0].reals, header);

  const Cube cube;
  EXPECT_EQ(r[1].op, 3);
  EXPECT_EQ(r[1].low, 0u);
  // 15 is 1 + 2 + 4 + 8: vertices, indices, colours and normals all travel in this one record.
  EXPECT_EQ(r[1].kinds, 15);
  // 752 is 16 for the fixed words and the padded name, then four blocks that each open with a
  // 4-byte count: 292 for vertices, 76 for indices at two bytes each, 76 for colour bytes and 292
  // for normals.
  EXPECT_EQ(r[1].size, 752u);
  EXPECT_EQ(r[1].counts, (std::vector<std::uint32_t>{72, 36, 72, 72}));
  // The reader gathers floats in reals and integers in values, each in wire order. So normals
  // directly follow vertices here, and colour bytes follow the triangle indices below, although on
  // the wire the blocks alternate.
  std::vector<float> reals(cube.vertices, cube.vertices + 72);
  reals.insert(reals.end(), cube.normals, cube.normals + 72);
  EXPECT_EQ(r[1].reals, reals);
  std::vector<unsigned> values(cube.triangles, cube.triangles + 36);
  values.insert(values.end(), cube.colors, cube.colors + 72);
  EXPECT_EQ(r[1].values, values);

  EXPECT_EQ(r[2].op, 3);
  // The point list is a record of its own, with type 0 and only the index bit set, even though the
  // primitive is made of triangles. Its 68 bytes are 16 + 4 + 24 two-byte indices.
  EXPECT_EQ(r[2].gType, 0);
  EXPECT_EQ(r[2].kinds, 2);
  EXPECT_EQ(r[2].size, 68u);
  EXPECT_EQ(r[2].counts, std::vector<std::uint32_t>{24});
  for (unsigned k = 0; k < 24; k++)
    EXPECT_EQ(r[2].values[k], k);
  EXPECT_EQ(state, 2);

  scene.cycle({{&conn[0], &state}});
  EXPECT_TRUE(Recorder::instance().take(&conn[0]).empty()) << "nothing changed";
}

// Record sizes where the index and colour blocks need padding.
TEST(RkStream, PaddingKeepsWordsAligned)
{
  struct Case
  {
    const char* name;
    int gType, vertices, indices, pIndices;
    bool colors;
    std::vector<std::size_t> sizes; // stripe record, then point-index record
  };
  // Each sum is 8 fixed bytes, 16 for the name, then the blocks, each with a 4-byte count. Three
  // indices take 6 bytes and are padded to 8, giving 12; four fill 8 exactly and also give 12. 24
  // colours are 72 bytes and need no padding (76), while 25 are 75 bytes, padded to 76 (80).
  const Case cases[] = {
    {"odd triangle list", RK_TRIANGLES, 3, 3, 0, false, {8 + 16 + 40 + 12}},
    {"even point list", RK_POINTS, 4, 4, 0, false, {8 + 16 + 52 + 12}},
    {"odd point indices", RK_TRIANGLES, 3, 0, 3, false, {8 + 16 + 40, 8 + 16 + 4 + 8}},
    {"24 colours", RK_POINTS, 24, 0, 0, true, {8 + 16 + 292 + 76}},
    {"25 colours", RK_POINTS, 25, 0, 0, true, {8 + 16 + 304 + 80}},
  };
  for (const Case& c : cases)
  {
    SCOPED_TRACE(c.name);
    Scene scene;
    std::vector<float> v(3 * c.vertices, 0.5f);
    // Writes the vertex number into one coordinate, moving through x, y and z in turn, so no two
    // vertices coincide and the first three are not on one line.
    for (int k = 0; k < c.vertices; k++)
      v[3 * k + k % 3] = float(k);
    // One list can serve both uses because no case sets both lengths. The modulo below keeps its
    // entries within the vertices, counting from 0.
    std::vector<int> list(std::max(c.indices, c.pIndices));
    for (std::size_t k = 0; k < list.size(); k++)
      list[k] = int(k) % c.vertices;
    std::vector<unsigned char> colours(3 * c.vertices, 7);
    // A single normal for the whole primitive adds no normals block to the stripe record, which is
    // why the expected sizes contain no bytes for it.
    const float normal[3] = {0, 0, 1};
    Items items;
    items.add(RK_TYPE_FLOAT, c.vertices, v.data(), RK_DATA_VERTICES)
      .add(RK_TYPE_FLOAT, 1, normal, RK_DATA_NORMALS);
    if (c.indices)
      items.add(RK_TYPE_INT, c.indices, list.data(), RK_DATA_INDICES);
    if (c.pIndices)
      items.add(RK_TYPE_INT, c.pIndices, list.data(), RK_DATA_POINT_INDICES);
    if (c.colors)
      items.add(RK_TYPE_BYTE, c.vertices, colours.data(), RK_DATA_COLORS);
    // A 12-character name pads to 16 bytes.
    ASSERT_EQ(rk_addGPrim(scene.context(), "Padded-prim1", c.gType, 0, items.size(),
                          items.data()),
              0);
    // Starting at state 1 leaves out the view, so the only message is the scene.
    int state = 1;
    scene.cycle({{&conn[0], &state}});
    const auto messages = received(&conn[0]);
    ASSERT_EQ(messages.size(), 1u);
    // The extra record is the primitive's head, which precedes the ones whose sizes are listed.
    ASSERT_EQ(messages[0].size(), 1 + c.sizes.size());
    for (std::size_t k = 0; k < c.sizes.size(); k++)
      EXPECT_EQ(messages[0][1 + k].size, c.sizes[k]) << "record " << k;
  }
}

// Follows a colour key through setting, a late joiner and clearing. Sending it to one connection
// must not lose it for those that come later, and clearing it must reach each connection exactly
// once.
TEST(RkStream, KeyIsSentOnceAndToLateConnections)
{
  Scene scene;
  rkContext* c = scene.context();
  ASSERT_EQ(addBox(c, "Box#2", 3, nullptr), 0);
  int early = 1;
  scene.cycle({{&conn[0], &early}});
  // Takes the scene out of the recorder so that the next check sees only the key.
  received(&conn[0]);

  const float colours[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  ASSERT_EQ(rk_setColorKey(c, 3, colours, -1.0f, 2.0f, "Cp"), 0);
  scene.cycle({{&conn[0], &early}});
  auto messages = received(&conn[0]);
  ASSERT_EQ(messages.size(), 1u) << "the key alone: no primitive changed";
  ASSERT_EQ(messages[0].size(), 1u);
  const Record& key = messages[0][0];
  EXPECT_EQ(key.op, 9);
  EXPECT_EQ(key.low, 4u);
  EXPECT_EQ(key.name, "Cp");
  EXPECT_EQ(key.counts, std::vector<std::uint32_t>{3});
  // The key's floats are the two limits first, then the colours, three per entry.
  std::vector<float> reals = {-1, 2};
  reals.insert(reals.end(), colours, colours + 9);
  EXPECT_EQ(key.reals, reals);
  // The count turns negative once the key has been sent, while its size stays readable: the late
  // connection below still receives three colours.
  EXPECT_EQ(c->keyCount, -3);

  int late = 1;
  scene.cycle({{&conn[0], &early}, {&conn[1], &late}});
  EXPECT_TRUE(received(&conn[0]).empty()) << "sent once";
  messages = received(&conn[1]);
  // The key is a message of its own and comes before the scene.
  ASSERT_EQ(messages.size(), 2u);
  ASSERT_EQ(messages[0].size(), 1u);
  EXPECT_EQ(messages[0][0].counts, std::vector<std::uint32_t>{3});
  EXPECT_EQ(messages[0][0].reals, reals);
  EXPECT_EQ(messages[1][0].name, "Box#2");

  ASSERT_EQ(rk_setColorKey(c, 0, nullptr, 0, 0, nullptr), 0);
  scene.cycle({{&conn[0], &early}, {&conn[1], &late}});
  for (int* token : {&conn[0], &conn[1]})
  {
    std::vector<Bytes> frames = Recorder::instance().take(token);
    ASSERT_EQ(frames.size(), 1u);
    // Clearing is a bare key record without limits or colours: opcode 9 in the top byte of a
    // little-endian word, a zero word, then the end word.
    EXPECT_EQ(frames[0], (Bytes{0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 7}));
  }
  scene.cycle({{&conn[0], &early}, {&conn[1], &late}});
  EXPECT_TRUE(received(&conn[0]).empty()) << "the clearing is announced once";
  EXPECT_EQ(c->keyTitleLen, 0);
}

TEST(RkStream, ThumbnailGoesWithEveryCycle)
{
  Scene scene;
  rkContext* c = scene.context();
  ASSERT_EQ(addBox(c, "Box#2", 3, nullptr), 0);
  const unsigned pixels[6] = {0x11223344, 2, 3, 4, 5, 0xFFFFFFFF};
  ASSERT_EQ(rk_setThumbnail(c, 3, 2, pixels), 0);
  int state = 1;
  for (int round = 0; round < 2; round++)
  {
    scene.cycle({{&conn[0], &state}});
    const auto messages = received(&conn[0]);
    // In the first round the scene follows the thumbnail as a second message; in the next only the
    // thumbnail is left, because nothing else changed.
    ASSERT_EQ(messages.size(), round == 0 ? 2u : 1u);
    const Record& thumb = messages[0][0];
    EXPECT_EQ(thumb.op, 10);
    // The opcode, width and height words make 12 bytes, and six pixels of four bytes make 24.
    EXPECT_EQ(thumb.size, 12u + 24u);
    EXPECT_EQ(thumb.counts, (std::vector<std::uint32_t>{3, 2}));
    EXPECT_EQ(thumb.values, std::vector<unsigned>(pixels, pixels + 6));
  }
}

// Two browsers that are up to date get the removal; one that joins in that cycle gets
// the scene without the removed primitive.
TEST(RkStream, RemovalReachesConnectedBrowsersOnly)
{
  Scene scene;
  rkContext* c = scene.context();
  ASSERT_EQ(addBox(c, "Box#1", 13, nullptr), 0);
  ASSERT_EQ(addBox(c, "Box#2", 3, nullptr), 1);
  scene.cycle({});
  rk_deleteGPrim(c, 0);
  scene.cycle({});
  EXPECT_EQ(c->gPrimCount, 2) << "kept until a connection was told";
  EXPECT_EQ(c->gPrims[0].updateFlags, RK_UPDATE_REMOVE);

  // The cycle advances states through these pointers, so each connection gets its own copy of the
  // up-to-date value.
  int a = current, b = current, joining = 1;
  scene.cycle({{&conn[0], &a}, {&conn[1], &b}, {&conn[2], &joining}});
  for (int* token : {&conn[0], &conn[1]})
  {
    const auto messages = received(token);
    ASSERT_EQ(messages.size(), 1u);
    ASSERT_EQ(messages[0].size(), 1u);
    EXPECT_EQ(messages[0][0].op, 2);
    EXPECT_EQ(messages[0][0].name, "Box#1");
    // A removal holds just 8 fixed bytes and the name padded to 8.
    EXPECT_EQ(messages[0][0].size, 16u);
  }
  const auto joined = received(&conn[2]);
  ASSERT_EQ(joined.size(), 1u);
  std::set<std::string> names;
  for (const Record& r : joined[0])
  {
    EXPECT_NE(r.op, 2);
    if (r.op == 1)
      names.insert(r.name);
  }
  EXPECT_EQ(names, std::set<std::string>{"Box#2"});
  // Once the removal has been sent the list closes up: Box#2 moves from index 1 to 0, so an index
  // obtained before that cycle is no longer valid.
  ASSERT_EQ(c->gPrimCount, 1);
  EXPECT_STREQ(c->gPrims[0].name, "Box#2");
  EXPECT_EQ(rk_lookupGPrim(c, "Box#1"), -2);

  rk_deleteAllGPrims(c);
  scene.cycle({{&conn[0], &a}});
  std::vector<Bytes> frames = Recorder::instance().take(&conn[0]);
  ASSERT_EQ(frames.size(), 1u);
  // Removing everything is one removal record with no name, rather than one record for each
  // primitive.
  EXPECT_EQ(frames[0], (Bytes{0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 7}));
  EXPECT_EQ(c->removeAll, 0);
}

// Two updates between cycles are sent once, with the kinds of both, in kind order.
TEST(RkStream, ChangesAreSentOnceAsTheirUnion)
{
  Scene scene;
  rkContext* c = scene.context();
  Cube cube;
  {
    Items items;
    items.add(RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES)
      .add(RK_TYPE_INT, 48, cube.outline, RK_DATA_INDICES);
    ASSERT_EQ(rk_addGPrim(c, "Lines", RK_LINES, 1, items.size(), items.data()), 0);
  }
  int state = 1;
  scene.cycle({{&conn[0], &state}});
  received(&conn[0]);

  // The indices are changed before the vertices, so receiving the vertices first shows that kind
  // order, not call order, decides.
  std::vector<int> reversed(cube.outline, cube.outline + 48);
  std::reverse(reversed.begin(), reversed.end());
  {
    Items items;
    items.add(RK_TYPE_INT, 48, reversed.data(), RK_DATA_INDICES);
    ASSERT_EQ(rk_updateGPrim(c, 0, items.size(), items.data()), 0);
  }
  const float offset[3] = {0, 0, 1};
  const Cube moved(offset);
  {
    Items items;
    items.add(RK_TYPE_FLOAT, 24, moved.vertices, RK_DATA_VERTICES);
    ASSERT_EQ(rk_updateGPrim(c, 0, items.size(), items.data()), 0);
  }
  scene.cycle({{&conn[0], &state}});
  auto messages = received(&conn[0]);
  ASSERT_EQ(messages.size(), 1u);
  const Records& r = messages[0];
  ASSERT_EQ(r.size(), 2u);
  for (int k = 0; k < 2; k++)
  {
    EXPECT_EQ(r[k].op, 4);
    EXPECT_EQ(r[k].gType, RK_LINES);
    EXPECT_EQ(r[k].kinds, k == 0 ? 1 : 2);
    EXPECT_EQ(r[k].counts, std::vector<std::uint32_t>{k == 0 ? 72u : 48u});
  }
  EXPECT_EQ(r[0].reals, std::vector<float>(moved.vertices, moved.vertices + 72));
  EXPECT_EQ(r[1].values, std::vector<unsigned>(reversed.begin(), reversed.end()));
  scene.cycle({{&conn[0], &state}});
  EXPECT_TRUE(received(&conn[0]).empty());
}

// Every changed kind of a triangle primitive as its update segment: the kind word says
// which list a block of indices belongs to.
TEST(RkStream, UpdateSegmentsOfEveryKind)
{
  Scene scene;
  rkContext* c = scene.context();
  ASSERT_EQ(addBox(c, "Box#1", 13, nullptr), 0);
  int state = 1;
  scene.cycle({{&conn[0], &state}});
  received(&conn[0]);

  const Cube cube;
  const int points[3] = {5, 6, 7}, lines[4] = {0, 1, 1, 2};
  Items items;
  // Added in a different order from the expected one below, so the output cannot pass merely by
  // echoing the input.
  items.add(RK_TYPE_INT, 4, lines, RK_DATA_LINE_INDICES)
    .add(RK_TYPE_INT, 3, points, RK_DATA_POINT_INDICES)
    .add(RK_TYPE_FLOAT, 24, cube.normals, RK_DATA_NORMALS)
    .add(RK_TYPE_BYTE, 24, cube.colors, RK_DATA_COLORS)
    .add(RK_TYPE_INT, 36, cube.triangles, RK_DATA_INDICES)
    .add(RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES);
  ASSERT_EQ(rk_updateGPrim(c, 0, items.size(), items.data()), 0);
  scene.cycle({{&conn[0], &state}});
  const auto messages = received(&conn[0]);
  ASSERT_EQ(messages.size(), 1u);
  // Type 2 marks the triangle data itself, type 0 the point list and type 1 the line list; the
  // last two share kind 2 with the triangle indices. Sizes are 16 for fixed words and name, 4 for
  // the count, then the data: three point indices take 6 bytes, padded to 8.
  const struct
  {
    int type, kind;
    std::uint32_t count;
    std::size_t size;
  } expected[] = {{2, 1, 72, 16 + 4 + 288}, {2, 2, 36, 16 + 4 + 72}, {2, 4, 72, 16 + 4 + 72},
                  {2, 8, 72, 16 + 4 + 288}, {0, 2, 3, 16 + 4 + 8},   {1, 2, 4, 16 + 4 + 8}};
  ASSERT_EQ(messages[0].size(), 6u);
  for (int k = 0; k < 6; k++)
  {
    const Record& r = messages[0][k];
    EXPECT_EQ(r.op, 4) << k;
    EXPECT_EQ(r.low, 0u) << k;
    EXPECT_EQ(r.gType, expected[k].type) << k;
    EXPECT_EQ(r.kinds, expected[k].kind) << k;
    EXPECT_EQ(r.counts, std::vector<std::uint32_t>{expected[k].count}) << k;
    EXPECT_EQ(r.size, expected[k].size) << k;
    EXPECT_EQ(r.name, "Box#1");
  }
  EXPECT_EQ(messages[0][4].values, (std::vector<unsigned>{5, 6, 7}));
}

// A message past the buffer arrives in frames, each but the last closed by a zero word.
TEST(RkStream, LongMessageSplitsIntoFrames)
{
  Scene scene;
  const int n = 300000; // five stripes of points, about 3.6 MB
  std::vector<float> v(3 * n);
  for (int k = 0; k < 3 * n; k++)
    v[k] = float(k);
  Items items;
  items.add(RK_TYPE_FLOAT, n, v.data(), RK_DATA_VERTICES);
  ASSERT_EQ(rk_addGPrim(scene.context(), "Cloud", RK_POINTS, 0, 1, items.data()), 0);
  int state = 1;
  scene.cycle({{&conn[0], &state}});
  const std::vector<Bytes> frames = Recorder::instance().take(&conn[0]);
  // Four full stripes of 65,536 points take 3,145,728 bytes of coordinates and fit the
  // 3,205,696-byte buffer; the remaining 37,856 points need 454,272 more and so go into a second
  // frame.
  ASSERT_EQ(frames.size(), 2u);
  for (std::size_t f = 0; f < frames.size(); f++)
  {
    EXPECT_LE(frames[f].size(), std::size_t(RK_BUFLEN));
    EXPECT_EQ(wordAt(frames[f], frames[f].size() - 4), f + 1 < frames.size() ? 0u : kEnd);
  }
  std::vector<Bytes> messages;
  ASSERT_TRUE(joinFrames(frames, messages));
  ASSERT_EQ(messages.size(), 1u);
  const Records r = MessageReader(messages[0]).records();
  ASSERT_EQ(r.size(), 6u);
  EXPECT_EQ(r[0].low, 5u);
  std::vector<float> all;
  for (std::size_t k = 1; k < r.size(); k++)
  {
    EXPECT_EQ(r[k].low, k - 1);
    all.insert(all.end(), r[k].reals.begin(), r[k].reals.end());
  }
  // Points without an index list are cut in order and not duplicated, so the stripes joined end to
  // end give back the input. All values are below 2^24 and therefore exact as floats.
  EXPECT_EQ(all, v);
}

// A stripe record larger than the buffer (many arrow heads) is reported and skipped;
// the rest of the message is still sent.
TEST(RkStream, OversizeStripeIsSkipped)
{
  Scene scene;
  rkContext* c = scene.context();
  const float v[6] = {0, 0, 0, 1, 0, 0};
  Items items;
  items.add(RK_TYPE_FLOAT, 2, v, RK_DATA_VERTICES);
  ASSERT_EQ(rk_addGPrim(c, "Arrows", RK_LINES, 0, 1, items.data()), 0);
  // Each arrow takes 288 bytes, so 12,000 need 3,456,000, more than the whole buffer; flushing
  // earlier records could not make room.
  const int arrows = 12000;
  std::vector<int> segments(arrows, 1);
  ASSERT_EQ(rk_attachArrows(c, 0, 0.1f, arrows, segments.data()), 0);
  ASSERT_EQ(addBox(c, "Box#2", 3, nullptr), 1);
  int state = 1;
  testing::internal::CaptureStdout();
  scene.cycle({{&conn[0], &state}});
  const std::string out = testing::internal::GetCapturedStdout();
  const long long npack = 8 + 8 + (4 + 24) + (4 + 12LL * 24 * arrows);
  EXPECT_EQ(out, " Oops! npack = " + std::to_string(npack) + "  BUFLEN = 3205696\n");
  const auto messages = received(&conn[0]);
  ASSERT_EQ(messages.size(), 1u);
  const Records& r = messages[0];
  // The head of Arrows is still sent although its only stripe is dropped, so a head record does
  // not guarantee that a stripe follows.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].name, "Arrows");
  EXPECT_EQ(r[0].op, 1);
  EXPECT_EQ(r[1].name, "Box#2");
  EXPECT_EQ(r[2].op, 3);
  EXPECT_EQ(state, 2);
}

// Arrow data travels with stripe 0 of the line primitive, and again as an update.
TEST(RkStream, ArrowDataWithTheFirstStripe)
{
  Scene scene;
  rkContext* c = scene.context();
  const float v[12] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0};
  Items items;
  items.add(RK_TYPE_FLOAT, 4, v, RK_DATA_VERTICES);
  ASSERT_EQ(rk_addGPrim(c, "Axes", RK_LINES, 0, 1, items.data()), 0);
  const int segments[2] = {1, -2};
  ASSERT_EQ(rk_attachArrows(c, 0, 0.25f, 2, segments), 0);
  // This local variable hides the shared one of the same name, which the cycle would otherwise
  // advance for later tests.
  int fresh = 1, current = 2;
  scene.cycle({{&conn[0], &fresh}, {&conn[1], &current}});
  auto messages = received(&conn[0]);
  ASSERT_EQ(messages.size(), 1u);
  ASSERT_EQ(messages[0].size(), 2u);
  const Record& stripe = messages[0][1];
  // 9 is vertices (1) plus normals (8): a line primitive carries its arrow data in the normals
  // block. Two arrows give 144 floats, 72 each.
  EXPECT_EQ(stripe.kinds, 9);
  EXPECT_EQ(stripe.counts, (std::vector<std::uint32_t>{12, 144}));
  // The four-letter name still takes 8 bytes. Then come 4 + 48 for four vertices and 4 + 576 for
  // the arrows.
  EXPECT_EQ(stripe.size, 8u + 8u + 52u + 580u);
  const std::vector<float> arrowData(c->gPrims[0].normals, c->gPrims[0].normals + 144);
  EXPECT_EQ(std::vector<float>(stripe.reals.begin() + 12, stripe.reals.end()), arrowData);
  EXPECT_EQ(received(&conn[1])[0][1].kinds, 9) << "new primitives go in full to everyone";

  // Raises the change flag directly, without new data, so the update must repeat the arrow floats
  // already stored.
  c->gPrims[0].updateFlags = RK_DATA_NORMALS;
  scene.cycle({{&conn[0], &fresh}});
  messages = received(&conn[0]);
  ASSERT_EQ(messages.size(), 1u);
  ASSERT_EQ(messages[0].size(), 1u);
  EXPECT_EQ(messages[0][0].op, 4);
  EXPECT_EQ(messages[0][0].gType, RK_LINES);
  EXPECT_EQ(messages[0][0].kinds, 8);
  EXPECT_EQ(messages[0][0].reals, arrowData);
}

// Failed writes are reported and the connection's state still advances.
TEST(RkStream, FailedWritesAreReported)
{
  Scene scene;
  rkContext* c = scene.context();
  ASSERT_EQ(addBox(c, "Box#2", 3, nullptr), 0);
  Recorder::instance().setFailing(true);
  int state = 0;
  testing::internal::CaptureStderr();
  scene.cycle({{&conn[0], &state}});
  scene.cycle({{&conn[0], &state}});
  const std::string err = testing::internal::GetCapturedStderr();
  // The first cycle fails on the view and the second on the scene; the first text ends without a
  // newline, so both run together. 844 is Box#2's head (88), stripe (752) and end word (4).
  EXPECT_EQ(err, "ERROR sending Binary Data (sendGPrimI)!"
                 "ERROR Sending Binary Data = -1, len = 844 (sendGPrim)!\n");
  EXPECT_EQ(state, 2);
  EXPECT_EQ(c->gPrims[0].updateFlags, 0) << "settled as if sent";

  std::vector<unsigned char> full(RK_BUFLEN);
  // Six bytes before the end, one more byte still leaves the four kept for the closing word. Four
  // more would fit the bare buffer but not with that reserve, so they force a send.
  int position = RK_BUFLEN - 4 - 2;
  testing::internal::CaptureStderr();
  rk_writeBuf(&conn[0], full.data(), 1, &position); // fits: nothing written
  EXPECT_EQ(position, RK_BUFLEN - 6);
  rk_writeBuf(&conn[0], full.data(), 4, &position);
  // The position goes back to 0 even though the write failed, so the buffered bytes are dropped
  // rather than tried again.
  EXPECT_EQ(position, 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR Sending Binary Data (rk_writeBuf)!\n");
  // The recorder is shared between tests, so it must stop failing before the next one runs.
  Recorder::instance().setFailing(false);
}

// A missing context and an empty buffer length both make the send return -1, and the recorder
// confirms that no frame went out.
TEST(RkStream, NoContextOrTable)
{
  unsigned char buffer[64];
  EXPECT_EQ(sendGPrim(&conn[0], nullptr, buffer, -1), -1);
  int state = 0;
  rk_streamStep(&conn[0], nullptr, buffer, &state);
  EXPECT_EQ(state, 0) << "without a context the state stays";

  Scene scene;
  EXPECT_EQ(sendGPrim(&conn[0], scene.context(), scene.buffer(), 0), -1);
  EXPECT_TRUE(Recorder::instance().take(&conn[0]).empty());
}
