// libwebsockets links: a server context on a loopback port comes and goes.
#include <gtest/gtest.h>
#include <cstring>
#include <libwebsockets.h>

TEST(Deps, WebSocketsContextOnLoopback)
{
  lws_set_log_level(0, nullptr);
  static const lws_protocols protocols[] = {{"http", lws_callback_http_dummy, 0, 0, 0, nullptr, 0},
                                            {nullptr, nullptr, 0, 0, 0, nullptr, 0}};
  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.iface = "127.0.0.1";
  info.protocols = protocols;
  info.port = 0; // any free port
  lws_context* context = lws_create_context(&info);
  ASSERT_NE(context, nullptr);
  lws_context_destroy(context);
}
