// Who can reach a server: the addresses it listens on as the kernel lists them.
#include "rkClient.h"
#include "rkSockets.h"

#include <gtest/gtest.h>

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
