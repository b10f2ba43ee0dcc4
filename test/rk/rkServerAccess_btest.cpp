// Who can reach a server and how many at once: the addresses it listens on as the
// kernel lists them, the Host and Origin check of WebSocket handshakes sent over plain
// sockets, and a burst of links opened at once.
#include "rkClient.h"
#include "rkSockets.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace rktest;

using RkServerAccess = ServerFixture;

TEST_F(RkServerAccess, ListensOnTheLoopbackUnlessAnInterfaceIsNamed)
{
  const bool ipv6 = hasIPv6Loopback();
  struct Case
  {
    const char* iface;
    std::vector<std::string> expected;
    bool needsIPv6;
  };
  const Case cases[] = {
    {nullptr, ipv6 ? std::vector<std::string>{"127.0.0.1", "::1"}
                   : std::vector<std::string>{"127.0.0.1"},
     false},
    {"127.0.0.1", {"127.0.0.1"}, false},
    {"::1", {"::1"}, true}};
  for (const Case& c : cases)
  {
    const std::string what = c.iface ? c.iface : "the default interface";
    if (c.needsIPv6 && !ipv6)
      continue;
    int port = 0;
    ASSERT_GE(openServer(port, newScene, c.iface), 0) << what;
    EXPECT_EQ(listeningAddresses(port), c.expected) << what << ", port " << port;
    rk_closeServers();
  }
}

namespace
{

// One handshake of the table, and the message its refusal prints.
struct Handshake
{
  int family;
  std::string host; // empty: no Host header
  std::string origin; // empty: no Origin header
  const char* protocol;
  bool accepted;

  std::string refusal() const
  {
    return "refused WebSocket handshake: Origin " + origin + " is not Host " + host + "\n";
  }
};

std::string describe(const Handshake& h)
{
  return std::string(h.family == AF_INET6 ? "[::1] " : "127.0.0.1 ") + h.protocol +
         ", Host '" + h.host + "', Origin '" + h.origin + "'";
}

} // namespace

TEST_F(RkServerAccess, HandshakeIsAcceptedOnlyFromTheLoopbackWithItsPort)
{
  int port = 0;
  const int slot = openServer(port);
  ASSERT_EQ(slot, 0);
  const std::string p = ":" + std::to_string(port);
  const std::string q = ":" + std::to_string(port + 1);
  const char* text = "ui-text-protocol";
  const char* binary = "gprim-binary-protocol";
  std::vector<Handshake> cases = {
    // Loopback hosts, with and without a page of the loopback as Origin.
    {AF_INET, "127.0.0.1" + p, "", text, true},
    {AF_INET, "127.0.0.1" + p, "http://127.0.0.1" + p, text, true},
    {AF_INET, "localhost" + p, "http://localhost" + p, binary, true},
    {AF_INET, "LocalHost" + p, "", text, true},
    {AF_INET, "127.0.0.1" + p, "http://localhost" + p + "/", text, true},
    {AF_INET, "[::1]" + p, "https://[::1]" + p, text, true},
    // A foreign Origin, or one of the loopback at another port or without one.
    {AF_INET, "127.0.0.1" + p, "http://evil.example" + p, text, false},
    {AF_INET, "127.0.0.1" + p, "http://evil.example", binary, false},
    {AF_INET, "127.0.0.1" + p, "http://127.0.0.1" + q, text, false},
    {AF_INET, "127.0.0.1" + p, "http://127.0.0.1", text, false},
    {AF_INET, "127.0.0.1" + p, "http://127.0.0.1" + p + ".evil.example", text, false},
    {AF_INET, "127.0.0.1" + p, "127.0.0.1" + p, text, false},
    {AF_INET, "127.0.0.1" + p, "null", text, false},
    // A foreign Host, with or without an Origin, and a name rebound to the loopback.
    {AF_INET, "evil.example" + p, "", text, false},
    {AF_INET, "evil.example" + p, "http://127.0.0.1" + p, binary, false},
    {AF_INET, "evil.example" + p, "http://evil.example" + p, text, false},
    {AF_INET, "127.0.0.1.evil.example" + p, "", text, false},
    {AF_INET, "127.0.0.1" + q, "", text, false},
    {AF_INET, "localhost", "", text, false},
    {AF_INET, "", "", text, false}};
  if (hasIPv6Loopback())
  {
    cases.push_back({AF_INET6, "[::1]" + p, "http://[::1]" + p, text, true});
    cases.push_back({AF_INET6, "[::1]" + p, "", binary, true});
    cases.push_back({AF_INET6, "evil.example" + p, "http://evil.example" + p, text, false});
  }

  testing::internal::CaptureStderr();
  std::vector<RawLink> links;
  for (const Handshake& h : cases)
  {
    links.emplace_back(connectLoopback(port, h.family));
    RawLink& link = links.back();
    link.closed = link.fd < 0 ||
                  !writeAll(link.fd, upgradeRequest(h.host.empty() ? nullptr : h.host.c_str(),
                                                    h.origin.empty() ? nullptr : h.origin.c_str(),
                                                    h.protocol));
  }
  // An accepted handshake is answered; a refused one is closed without an answer.
  const bool answered = readUntil(links, hasHead, std::chrono::steady_clock::now() +
                                                    std::chrono::seconds(30));
  // The accepted text links are counted before the refusals are read.
  int texts = 0;
  for (const Handshake& h : cases)
    texts += h.accepted && std::string(h.protocol) == text;
  client.serviceUntil([&] { return rk_uiCount(slot) >= texts; });
  const int counted = rk_uiCount(slot);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(answered);

  for (std::size_t k = 0; k < cases.size(); k++)
  {
    const Handshake& h = cases[k];
    ASSERT_GE(links[k].fd, 0) << describe(h);
    const bool switched = links[k].received.compare(0, 13, "HTTP/1.1 101 ") == 0;
    EXPECT_EQ(switched, h.accepted) << describe(h) << "\n" << links[k].received;
    if (!h.accepted)
      EXPECT_NE(err.find(h.refusal()), std::string::npos) << describe(h);
    else
      EXPECT_EQ(err.find(h.refusal()), std::string::npos) << describe(h);
  }
  EXPECT_EQ(counted, texts);
}

TEST_F(RkServerAccess, BurstOfLinksAllGetTheViewThenThePageIsServedAndTheServerStops)
{
  int port = 0;
  const int slot = openServer(port);
  ASSERT_EQ(slot, 0);
  const std::string host = "127.0.0.1:" + std::to_string(port);
  const std::string request = upgradeRequest(host.c_str(), nullptr, "gprim-binary-protocol");

  // Every link asks at once; each is done when its 56-byte view has come, in one
  // unmasked binary frame of 58 bytes after the response head.
  const int n = 200;
  testing::internal::CaptureStderr();
  const auto start = std::chrono::steady_clock::now();
  std::vector<RawLink> links;
  int opened = 0;
  for (int k = 0; k < n; k++)
  {
    links.emplace_back(connectLoopback(port));
    RawLink& link = links.back();
    link.closed = link.fd < 0 || !writeAll(link.fd, request);
    opened += !link.closed;
  }
  const bool served = readUntil(
    links, [](const RawLink& link) { return hasHead(link) && afterHead(link).size() >= 58; },
    start + std::chrono::seconds(30));
  const double seconds =
    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string err = testing::internal::GetCapturedStderr();
  std::printf("[ measure  ] %d links opened at once got the initial view in %.3f s\n", n,
              seconds);
  RecordProperty("burst_seconds", std::to_string(seconds));
  ASSERT_EQ(opened, n);
  ASSERT_TRUE(served) << "links still without their view after 30 s";
  // Each peer is logged by its address, which needs no name lookup.
  const std::string peer = "Received network connect from 127.0.0.1 (127.0.0.1)\n";
  int peers = 0;
  for (std::size_t at = err.find(peer); at != std::string::npos; at = err.find(peer, at + 1))
    peers++;
  EXPECT_EQ(peers, n);
  for (int k = 0; k < n; k++)
  {
    const RawLink& link = links[k];
    ASSERT_EQ(link.received.compare(0, 13, "HTTP/1.1 101 "), 0) << "link " << k;
    const std::string frame = afterHead(link);
    ASSERT_GE(frame.size(), 58u) << "link " << k;
    EXPECT_EQ(static_cast<unsigned char>(frame[0]), 0x82) << "link " << k;
    EXPECT_EQ(static_cast<unsigned char>(frame[1]), 56) << "link " << k;
    EXPECT_EQ(frame.substr(2, 4), std::string("\0\0\0\x08", 4)) << "link " << k;
  }

  // The server still serves a page, and ends by itself when its text link closes.
  Link* page = client.get(port, "/");
  ASSERT_TRUE(client.serviceUntil([&] { return page->completed || page->failed; }));
  EXPECT_EQ(page->httpStatus, 200);
  EXPECT_EQ(page->body, pageText());
  links.clear();
  Link* text = client.open(port, "ui-text-protocol", nullptr);
  ASSERT_TRUE(textLinkOpen(text, slot, 1));
  client.close(text);
  EXPECT_TRUE(client.serviceUntil([&] { return rk_serverState(slot) == 0; }));
}
