// The server through a libwebsockets client on a free loopback port: the page and icon
// over HTTP, the stream's first cycles on a binary link, text frames both ways, the
// Origin check, dropped links, the stop of a server by its text links, and the slots.
#include "rkClient.h"
#include "rkTestTools.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>

using namespace rktest;

namespace
{

// The camera numbers given here come back in the first message of each binary link, so a change to
// 30, 1, 10, eye, center or up must be repeated in expectViewThenScene.
rkContext* boxScene()
{
  const float eye[3] = {0, 0, 7}, center[3] = {0, 0, 0}, up[3] = {0, 1, 0};
  rkContext* c = rk_newContext(0, 30, 1, 10, eye, center, up);
  const float none[3] = {0, 0, 0};
  if (c && addBox(c, "Box#1", 13, none) != 0)
    rk_freeContext(&c);
  return c;
}

// Built from the byte range, not from a C string, so the zero byte that ends a sent text stays in
// the result and can be compared.
std::string textOf(const std::vector<unsigned char>& m)
{
  return std::string(m.begin(), m.end());
}

// The text links of a slot.
std::vector<void*> clientsOf(int slot)
{
  // Both start empty because EXPECT_EQ lets the function go on after a failed call. Copying the
  // array into a vector lets a test compare lists taken before and after a link closes.
  int count = 0;
  void** clients = nullptr;
  EXPECT_EQ(rk_uiClients(slot, &count, &clients), 0);
  return std::vector<void*>(clients, clients + count);
}

} // namespace

using RkServer = ServerFixture;

TEST_F(RkServer, HttpServesThePageForEveryPathButTheIcon)
{
  int port = 0;
  ASSERT_EQ(openServer(port), 0);
  struct Case
  {
    const char* path;
    const std::string& body;
    const char* type;
  };
  const Case cases[] = {{"/", pageText(), "text/html"},
                        {"/index.html", pageText(), "text/html"},
                        {"/rk.html", pageText(), "text/html"},
                        {"/some/other/path", pageText(), "text/html"},
                        {"/favicon.ico", iconBytes(), "image/x-icon"}};
  for (const Case& c : cases)
  {
    // Each path gets a link of its own. The wait also ends on a failed request, which the checks
    // below then report with its path.
    Link* link = client.get(port, c.path);
    ASSERT_TRUE(client.serviceUntil([&] { return link->completed || link->failed; })) << c.path;
    EXPECT_FALSE(link->failed) << c.path;
    EXPECT_EQ(link->httpStatus, 200) << c.path;
    EXPECT_EQ(link->contentType, c.type) << c.path;
    EXPECT_EQ(link->body, c.body) << c.path;
  }
}

namespace
{

// The first two messages of a binary link on the Box#1 scene: the view in cycle 1, the
// scene in full in cycle 2.
void expectViewThenScene(const Link* link)
{
  // An ASSERT in this helper returns from the helper only; the calling test is marked failed but
  // goes on with its next line.
  ASSERT_GE(link->messages.size(), 2u);
  const Bytes& view = link->messages[0];
  // 56 bytes are one 4-byte word, 12 floats (48 bytes) and the 4-byte end word.
  ASSERT_EQ(view.size(), 56u);
  EXPECT_TRUE(link->binary[0]);
  // On the wire these are the bytes 0, 0, 0, 8: the word is little-endian, so the 8 lands in its
  // highest byte.
  EXPECT_EQ(wordAt(view, 0), 0x08000000u);
  // The order is the 30, 1, 10 of boxScene, then eye, center and up. The last float, k = 11, is
  // read at offset 48, and the end word follows at 52.
  const float expected[12] = {30, 1, 10, 0, 0, 7, 0, 0, 0, 0, 1, 0};
  for (int k = 0; k < 12; k++)
    EXPECT_EQ(floatAt(view, 4 + 4 * k), expected[k]) << "view value " << k;
  EXPECT_EQ(wordAt(view, 52), kEnd);

  // The scene comes as a message of its own, after the view.
  const std::vector<Record> records = MessageReader(link->messages[1]).records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].op, 1);
  EXPECT_EQ(records[0].name, "Box#1");
  EXPECT_EQ(records[0].size, 88u);
  EXPECT_EQ(records[1].op, 3);
  // 15 sets bits 1, 2, 4 and 8; the stripes of the large scene, with vertices and normals alone,
  // carry only 1 and 8.
  EXPECT_EQ(records[1].kinds, 15);
  EXPECT_EQ(records[1].size, 752u);
  EXPECT_EQ(records[2].op, 3);
  EXPECT_EQ(records[2].gType, 0); // point indices
  EXPECT_EQ(records[2].size, 68u);
}

} // namespace

TEST_F(RkServer, BinaryLinkGetsTheViewThenTheSceneThenOnlyChanges)
{
  int port = 0;
  rkContext* scene = nullptr;
  // The lambda hands the context to the server and also keeps its pointer in scene, so that the
  // test can change the scene while the server streams it.
  const int slot = openServer(port, [&] { return scene = boxScene(); });
  ASSERT_EQ(slot, 0);
  Link* link = client.open(port, "gprim-binary-protocol", nullptr);
  ASSERT_TRUE(client.serviceUntil([&] { return link->messages.size() >= 2 || link->failed; }));
  // Exactly two: the view and the scene may not be split or followed by a repeat.
  ASSERT_EQ(link->messages.size(), 2u);
  EXPECT_EQ(link->extensions, "");
  expectViewThenScene(link);

  // Later cycles send nothing while nothing changes, then the change.
  client.serviceFor(0.3);
  EXPECT_EQ(link->messages.size(), 2u);
  // Box#1 is the only primitive of the scene, hence index 0. The change must arrive as one removal
  // record with its name, not as the whole scene again.
  rk_deleteGPrim(scene, 0);
  ASSERT_TRUE(client.serviceUntil([&] { return link->messages.size() >= 3; }));
  const std::vector<Record> removal = MessageReader(link->messages[2]).records();
  ASSERT_EQ(removal.size(), 1u);
  EXPECT_EQ(removal[0].op, 2);
  EXPECT_EQ(removal[0].name, "Box#1");
}

TEST_F(RkServer, DeflatingLinkGetsTheSameStream)
{
  int port = 0;
  ASSERT_EQ(openServer(port, boxScene), 0);
  // The link needs a client that offers compression; the fixture's own client negotiates no
  // extension, as the test before this one checks.
  Client deflating(true);
  ASSERT_TRUE(deflating.ready());
  Link* link = deflating.open(port, "gprim-binary-protocol", nullptr);
  ASSERT_TRUE(
    deflating.serviceUntil([&] { return link->messages.size() >= 2 || link->failed; }));
  // Only the 18 characters of the name are compared, since negotiated parameters may follow it.
  EXPECT_EQ(link->extensions.compare(0, 18, "permessage-deflate"), 0) << link->extensions;
  expectViewThenScene(link);
}

TEST_F(RkServer, SceneLargerThanTheBufferArrivesInSeveralFramesOnEitherLink)
{
  // 300,000 vertices with computed normals: five stripes, about 7.2 MB.
  const int n = 300000;
  int port = 0;
  ASSERT_EQ(openServer(port, [] {
    rkContext* c = newScene();
    std::vector<float> v(3 * n);
    for (int k = 0; k < n; k++)
    {
      // Three vertices in a row form one right triangle in the plane z = k / 3, an integer
      // division. For k = 3, 4, 5 they are (0,0,1), (1,0,1) and (0,1,1).
      v[3 * k] = float(k % 3 == 1);
      v[3 * k + 1] = float(k % 3 == 2);
      v[3 * k + 2] = float(k / 3);
    }
    Items items;
    items.add(RK_TYPE_FLOAT, n, v.data(), RK_DATA_VERTICES);
    EXPECT_EQ(rk_addGPrim(c, "big", RK_TRIANGLES, 0, items.size(), items.data()), 0);
    return c;
  }), 0);
  // Both readers use the same server in turn. The first one's binary link goes away with its
  // client at the end of the pass, and the server must still be running for the second.
  for (bool deflate : {false, true})
  {
    Client reader(deflate);
    ASSERT_TRUE(reader.ready());
    Link* link = reader.open(port, "gprim-binary-protocol", nullptr);
    ASSERT_TRUE(reader.serviceUntil([&] { return link->messages.size() >= 4 || link->failed; }))
      << "deflate " << deflate;
    // Four messages are only the least that proves a split; the frames still on their way must be
    // read too, or joinFrames would get an incomplete message.
    reader.serviceFor(0.2);
    std::vector<Bytes> messages;
    // Message 0 is the view, a complete message by itself, so joining starts at message 1.
    ASSERT_TRUE(joinFrames({link->messages.begin() + 1, link->messages.end()}, messages));
    ASSERT_EQ(messages.size(), 1u) << "deflate " << deflate;
    EXPECT_GT(link->messages.size(), 3u) << "deflate " << deflate;
    // The last frame is left out because it ends the message. The frames before it fit the buffer
    // and close with a zero word, which says that more follows.
    for (std::size_t k = 1; k + 1 < link->messages.size(); k++)
    {
      EXPECT_LE(link->messages[k].size(), std::size_t(RK_BUFLEN)) << "frame " << k;
      EXPECT_EQ(wordAt(link->messages[k], link->messages[k].size() - 4), 0u) << "frame " << k;
    }
    const std::vector<Record> records = MessageReader(messages[0]).records();
    // One record for the primitive itself, then one for each of the five stripes, numbered 0 to 4
    // in low.
    ASSERT_EQ(records.size(), 6u) << "deflate " << deflate;
    long long vertices = 0;
    for (std::size_t k = 1; k < records.size(); k++)
    {
      EXPECT_EQ(records[k].op, 3);
      EXPECT_EQ(records[k].low, k - 1);
      EXPECT_EQ(records[k].kinds, 1 | 8);
      // counts[0] counts floats, three to a vertex. The sum must come back to 300,000, so a lost
      // or repeated stripe shows even if the record count is right.
      vertices += records[k].counts[0] / 3;
    }
    EXPECT_EQ(vertices, n) << "deflate " << deflate;
  }
}

TEST_F(RkServer, SendTextWritesTheTextWithItsZeroByte)
{
  int port = 0;
  const int slot = openServer(port);
  Link* link = client.open(port, "ui-text-protocol", nullptr);
  ASSERT_TRUE(textLinkOpen(link, slot, 1));
  const std::vector<void*> clients = clientsOf(slot);
  ASSERT_EQ(clients.size(), 1u);

  sendText(nullptr, "lost");     // no such link: dropped
  sendText(clients[0], nullptr); // reported, nothing sent
  sendText(clients[0], "abc");
  ASSERT_TRUE(client.serviceUntil([&] { return !link->messages.empty(); }));
  // Gives a message wrongly sent by the first two calls time to arrive before the count is
  // checked.
  client.serviceFor(0.2);
  ASSERT_EQ(link->messages.size(), 1u);
  EXPECT_FALSE(link->binary[0]);
  // The length 4 is needed: without it the string would end before its zero byte and hold only
  // "abc".
  EXPECT_EQ(textOf(link->messages[0]), std::string("abc\0", 4));
}

TEST_F(RkServer, BroadcastTextReachesEveryTextLink)
{
  int port = 0;
  const int slot = openServer(port);
  Link* first = client.open(port, "ui-text-protocol", nullptr);
  ASSERT_TRUE(textLinkOpen(first, slot, 1));
  Link* second = client.open(port, "ui-text-protocol", nullptr);
  // Waiting for the server to count both links matters: a broadcast sent earlier could miss the
  // second one.
  ASSERT_TRUE(textLinkOpen(second, slot, 2));
  Link* binary = client.open(port, "gprim-binary-protocol", nullptr);

  broadcastText("hello");
  ASSERT_TRUE(client.serviceUntil(
    [&] { return !first->messages.empty() && !second->messages.empty(); }));
  for (Link* link : {first, second})
    EXPECT_EQ(textOf(link->messages[0]), std::string("hello\0", 6));
  for (std::size_t k = 0; k < binary->messages.size(); k++)
    EXPECT_TRUE(binary->binary[k]) << "message " << k;
}

TEST_F(RkServer, ReceivedTextWithoutCallbackIsPrintedWithoutControlCharacters)
{
  struct Case
  {
    std::string sent, printed;
  };
  // Only the control bytes go: from the second text ESC, CR, LF and tab are dropped, while the
  // printable "[2J" after the ESC stays. The third needs its length 3 to carry the zero byte.
  const Case cases[] = {{"abc", " RX: abc\n"},
                        {"a\x1b[2Jb\r\nc\td", " RX: a[2Jbcd\n"},
                        {std::string("x\0y", 3), " RX: xy\n"}};
  int port = 0;
  const int slot = openServer(port);
  Link* link = client.open(port, "ui-text-protocol", nullptr);
  ASSERT_TRUE(textLinkOpen(link, slot, 1));
  // Capturing starts once the link is open, because the output is compared as a whole and nothing
  // from the start may be in it.
  testing::internal::CaptureStdout();
  for (const Case& c : cases)
    client.send(link, c.sent);
  // The server prints the texts before it sees the link close, and then stops.
  client.close(link);
  const bool stopped = client.serviceUntil([&] { return rk_serverState(slot) == 0; });
  // The capture is ended before the ASSERT, so that a failed stop doesn't leave stdout redirected.
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_TRUE(stopped);
  std::string expected;
  for (const Case& c : cases)
    expected += c.printed;
  EXPECT_EQ(out, expected);
}

namespace
{
// Guards both lists: the callback fills them on the server's side while the test reads them from
// its own thread.
std::mutex receivedMutex;
std::vector<std::string> receivedTexts;
std::vector<char> receivedEnds;

void recordText(void* connection, char* text, int length)
{
  (void)connection;
  std::lock_guard<std::mutex> lock(receivedMutex);
  receivedTexts.emplace_back(text, static_cast<std::size_t>(length));
  // Reads the byte just past the text, so the buffer given to the callback must hold length + 1
  // bytes; the test expects a zero there.
  receivedEnds.push_back(text[length]);
}
} // namespace

TEST_F(RkServer, TextCallbackGetsTheTextAsSentWithItsLength)
{
  int port = 0;
  const int slot = openServer(port, [] {
    rkContext* c = newScene();
    // Set while the scene is being built, before any link can send a text.
    c->textCallback = recordText;
    return c;
  });
  Link* link = client.open(port, "ui-text-protocol", nullptr);
  ASSERT_TRUE(textLinkOpen(link, slot, 1));
  // More than the 65,535 bytes a 16-bit WebSocket length can state. However many pieces it arrives
  // in, the callback must get it in one call.
  const std::string long_(70000, 'w');
  // The literal is split because "\x01b" would be read as a single hex escape. Unlike the printed
  // texts, this one must keep its control character.
  const std::string sent[] = {"abc", "a\x01" "b", long_};
  for (const std::string& s : sent)
    client.send(link, s);
  // The predicate takes the lock anew on each call and releases it, so the callback can get in
  // between. Taking the outer lock before this wait would deadlock.
  ASSERT_TRUE(client.serviceUntil([&] {
    std::lock_guard<std::mutex> lock(receivedMutex);
    return receivedTexts.size() >= 3;
  }));
  std::lock_guard<std::mutex> lock(receivedMutex);
  ASSERT_EQ(receivedTexts.size(), 3u);
  for (int k = 0; k < 3; k++)
  {
    EXPECT_EQ(receivedTexts[k], sent[k]) << "text " << k;
    EXPECT_EQ(receivedEnds[k], '\0') << "text " << k;
  }
}

TEST_F(RkServer, TheLastTextLinkToCloseStopsTheServer)
{
  int port = 0;
  const int slot = openServer(port);
  Link* first = client.open(port, "ui-text-protocol", nullptr);
  ASSERT_TRUE(textLinkOpen(first, slot, 1));
  Link* second = client.open(port, "ui-text-protocol", nullptr);
  ASSERT_TRUE(textLinkOpen(second, slot, 2));
  const std::vector<void*> before = clientsOf(slot);

  client.close(first);
  ASSERT_TRUE(client.serviceUntil([&] { return rk_uiCount(slot) == 1; }));
  // Leaves time for a wrong stop to show before the state is checked.
  client.serviceFor(0.2);
  EXPECT_EQ(rk_serverState(slot), 1);
  const std::vector<void*> after = clientsOf(slot);
  ASSERT_EQ(after.size(), 1u);
  // The list keeps the order of opening, so the survivor is the former second entry.
  EXPECT_EQ(after[0], before[1]);

  client.close(second);
  EXPECT_TRUE(client.serviceUntil([&] { return rk_serverState(slot) == 0; }));
  EXPECT_EQ(rk_uiCount(slot), 0);
}

TEST_F(RkServer, DropClientClosesTheLinkAsGoingAway)
{
  int port = 0;
  const int slot = openServer(port);
  Link* kept = client.open(port, "ui-text-protocol", nullptr);
  ASSERT_TRUE(textLinkOpen(kept, slot, 1));
  Link* dropped = client.open(port, "ui-text-protocol", nullptr);
  ASSERT_TRUE(textLinkOpen(dropped, slot, 2));

  rk_dropClient(7, clientsOf(slot)[1]); // outside the table: nothing
  // Entry 1 is the link opened last, which is the one the test calls dropped.
  rk_dropClient(slot, clientsOf(slot)[1]);
  ASSERT_TRUE(client.serviceUntil([&] { return dropped->closed; }));
  EXPECT_EQ(dropped->closeStatus, 1001);
  // A separate wait: the client seeing the close doesn't mean the server has already taken the
  // link off its list.
  ASSERT_TRUE(client.serviceUntil([&] { return rk_uiCount(slot) == 1; }));
  EXPECT_FALSE(kept->closed);
  EXPECT_EQ(rk_serverState(slot), 1);
}

TEST_F(RkServer, HandshakeWhoseOriginIsNotItsHostIsRefused)
{
  int port = 0;
  const int slot = openServer(port);
  ASSERT_EQ(slot, 0);
  // The client sends each origin with "http://" before it.
  const std::string own = "127.0.0.1:" + std::to_string(port);
  // The same host with the next port number: the port alone must be enough for a refusal.
  const std::string otherPort = "127.0.0.1:" + std::to_string(port + 1);
  struct Case
  {
    const char* protocol;
    const char* origin;
    bool accepted;
  };
  const Case cases[] = {{"ui-text-protocol", own.c_str(), true},
                        {"gprim-binary-protocol", own.c_str(), true},
                        {"ui-text-protocol", nullptr, true},
                        {"ui-text-protocol", "foreign.example", false},
                        {"gprim-binary-protocol", "foreign.example", false},
                        {"ui-text-protocol", otherPort.c_str(), false},
                        {"ui-text-protocol", "null", false}};
  for (const Case& c : cases)
  {
    const std::string what = std::string(c.protocol) + " from " + (c.origin ? c.origin : "-");
    Link* link = client.open(port, c.protocol, c.origin);
    ASSERT_TRUE(client.serviceUntil([&] { return link->established || link->failed; })) << what;
    EXPECT_EQ(link->established, c.accepted) << what;
  }
  // Three handshakes are accepted, but one is binary and isn't counted here. The two text links
  // stay open through the loop, which also keeps the server running.
  EXPECT_EQ(rk_uiCount(slot), 2);
}

TEST_F(RkServer, SlotsAreTakenInOrderAndAFreedSlotIsReused)
{
  EXPECT_EQ(rk_serverState(0), -2);
  int portA = 0, portB = 0, portC = 0;
  ASSERT_EQ(openServer(portA), 0);
  ASSERT_EQ(openServer(portB), 1);
  EXPECT_EQ(rk_serverState(0), 1);
  EXPECT_EQ(rk_serverState(1), 1);
  EXPECT_EQ(rk_serverState(2), -2);
  EXPECT_EQ(rk_uiCount(2), -2);
  int count = 5;
  // Any non-null pointer will do; it is never followed. With count = 5 it shows that a call with a
  // bad slot still resets both outputs.
  void** clients = reinterpret_cast<void**>(&count);
  EXPECT_EQ(rk_uiClients(-1, &count, &clients), -2);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(clients, nullptr);

  // The first server ends when its text link closes; its thread frees the slot.
  Link* link = client.open(portA, "ui-text-protocol", nullptr);
  ASSERT_TRUE(textLinkOpen(link, 0, 1));
  client.close(link);
  // State 0 means the server ended by itself, whereas -2 stands for a slot not in use. The slot
  // may not be free yet at this point.
  ASSERT_TRUE(client.serviceUntil([&] { return rk_serverState(0) == 0; }));
  // Its listening socket goes with its library context, just before the slot is free.
  ASSERT_TRUE(client.serviceUntil([&] { return !accepts(portA); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The freed slot 0 is taken again although slot 2 has never been used, and the server in slot 1
  // is left alone.
  EXPECT_EQ(openServer(portC), 0);
  EXPECT_EQ(rk_serverState(1), 1);

  // A port already taken cannot be served: the start fails and the scene is freed.
  testing::internal::CaptureStderr();
  // Called directly, since the fixture's openServer picks the port and this start has to hit the
  // one server B holds.
  const int taken = rk_openServer(portB, nullptr, nullptr, nullptr, 0, newScene());
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(taken, -1);
  EXPECT_NE(err.find("libwebsocket init failed!\n"), std::string::npos) << err;
}

TEST_F(RkServer, CloseServersStopsRunningServersAndEmptiesTheTable)
{
  int port = 0;
  ASSERT_EQ(openServer(port), 0);
  Link* link = client.open(port, "ui-text-protocol", nullptr);
  ASSERT_TRUE(textLinkOpen(link, 0, 1));
  Link* binary = client.open(port, "gprim-binary-protocol", nullptr);
  ASSERT_TRUE(client.serviceUntil([&] { return !binary->messages.empty(); }));

  rk_closeServers(); // returns once every thread has ended
  EXPECT_EQ(rk_serverState(0), -2);
  // The client isn't serviced while rk_closeServers waits, so it can notice the closed links only
  // now.
  EXPECT_TRUE(client.serviceUntil([&] { return link->closed && binary->closed; }));
  EXPECT_EQ(openServer(port), 0);
}
