// A libwebsockets client for the server tests: HTTP requests and WebSocket links to a
// server on a loopback port, serviced on the test's own thread, and a server fixture
// that serves small page and icon files from a fresh directory on a free port.
#ifndef RK_CLIENT_H
#define RK_CLIENT_H

#include "rkServer.h"

#include <gtest/gtest.h>
#include <libwebsockets.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rktest
{

// One client connection and what it saw.
struct Link
{
  lws* wsi = nullptr;
  bool established = false; // WebSocket handshake accepted, or HTTP response started
  bool failed = false;      // connection or handshake refused
  bool closed = false;
  std::string extensions;   // the extensions the server agreed to
  int closeStatus = 0;      // status of a close the server started
  // WebSocket messages, fragments joined; binary or text.
  std::vector<std::vector<unsigned char>> messages;
  std::vector<bool> binary;
  std::vector<unsigned char> partial;
  std::deque<std::string> toSend;
  bool closing = false;
  // HTTP.
  int httpStatus = 0;
  std::string contentType;
  std::string body;
  bool completed = false;
};

class Client
{
public:
  // deflate: the client offers permessage-deflate.
  explicit Client(bool deflate = false)
  {
    static const lws_extension deflating[] = {
      {"permessage-deflate", lws_extension_callback_pm_deflate,
       "permessage-deflate; client_max_window_bits"},
      {nullptr, nullptr, nullptr}};
    static const lws_protocols protocols[] = {{"rkclient", callback, 0, 0, 0, nullptr, 0},
                                              {nullptr, nullptr, 0, 0, 0, nullptr, 0}};
    lws_context_creation_info info;
    std::memset(&info, 0, sizeof info);
    info.port = CONTEXT_PORT_NO_LISTEN;
    info.protocols = protocols;
    info.extensions = deflate ? deflating : nullptr;
    info.gid = -1;
    info.uid = -1;
    context_ = lws_create_context(&info);
    if (context_)
      tick(&tick_);
  }
  ~Client()
  {
    if (context_)
      lws_context_destroy(context_);
  }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  bool ready() const { return context_ != nullptr; }

  // A WebSocket link on protocol; origin null sends none.  Host is 127.0.0.1:port.
  Link* open(int port, const char* protocol, const char* origin)
  {
    return connect(port, "/", protocol, origin, nullptr);
  }
  // An HTTP GET of path.
  Link* get(int port, const char* path) { return connect(port, path, nullptr, nullptr, "GET"); }

  // Services the client until done() holds or the time is up; done()'s last value. The
  // default time only guards against a server that never answers, far above what any
  // answer takes (also in sanitized builds on a loaded machine) and below the time limit
  // of a test case, so that the case can still report what it waited for.
  bool serviceUntil(const std::function<bool()>& done, double seconds = 120)
  {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (!done())
    {
      if (std::chrono::steady_clock::now() > end)
        return false;
      lws_service(context_, 0);
      usleep(1000);
    }
    return true;
  }
  void serviceFor(double seconds)
  {
    serviceUntil([] { return false; }, seconds);
  }

  void send(Link* link, const std::string& text)
  {
    link->toSend.push_back(text);
    lws_callback_on_writable(link->wsi);
  }
  void close(Link* link)
  {
    link->closing = true;
    lws_callback_on_writable(link->wsi);
  }

private:
  // The library sleeps until its next event; a timer every 10 ms keeps the waits short.
  static void tick(lws_sorted_usec_list_t* timer)
  {
    Client* self = lws_container_of(timer, Client, tick_);
    lws_sul_schedule(self->context_, 0, &self->tick_, tick, 10 * LWS_US_PER_MS);
  }

  Link* connect(int port, const char* path, const char* protocol, const char* origin,
                const char* method)
  {
    links_.push_back(std::make_unique<Link>());
    Link* link = links_.back().get();
    hosts_.push_back("127.0.0.1:" + std::to_string(port));
    lws_client_connect_info i;
    std::memset(&i, 0, sizeof i);
    i.context = context_;
    i.address = "127.0.0.1";
    i.port = port;
    i.path = path;
    i.host = hosts_.back().c_str();
    i.origin = origin;
    i.protocol = method ? "rkclient" : protocol;
    i.local_protocol_name = "rkclient";
    i.method = method;
    i.opaque_user_data = link;
    i.pwsi = &link->wsi;
    if (!lws_client_connect_via_info(&i))
      link->failed = true;
    return link;
  }

  static int callback(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len)
  {
    Link* link = static_cast<Link*>(lws_get_opaque_user_data(wsi));
    if (!link)
      return lws_callback_http_dummy(wsi, reason, user, in, len);
    const unsigned char* bytes = static_cast<const unsigned char*>(in);
    switch (reason)
    {
    case LWS_CALLBACK_CLIENT_CONNECTION_ERROR:
      link->failed = true;
      return 0;
    case LWS_CALLBACK_CLIENT_ESTABLISHED:
      link->established = true;
      return 0;
    case LWS_CALLBACK_WS_EXT_DEFAULTS: // the server agreed to the extension named in user
      if (user)
        link->extensions += static_cast<const char*>(user);
      return 0;
    case LWS_CALLBACK_CLIENT_RECEIVE:
      link->partial.insert(link->partial.end(), bytes, bytes + len);
      if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0)
      {
        link->messages.push_back(link->partial);
        link->binary.push_back(lws_frame_is_binary(wsi) != 0);
        link->partial.clear();
      }
      return 0;
    case LWS_CALLBACK_CLIENT_WRITEABLE:
      if (!link->toSend.empty())
      {
        std::string text = link->toSend.front();
        link->toSend.pop_front();
        std::vector<unsigned char> frame(LWS_PRE + text.size());
        std::memcpy(frame.data() + LWS_PRE, text.data(), text.size());
        if (lws_write(wsi, frame.data() + LWS_PRE, text.size(), LWS_WRITE_TEXT) < 0)
          return -1;
        if (!link->toSend.empty() || link->closing)
          lws_callback_on_writable(wsi);
        return 0;
      }
      if (link->closing)
      {
        lws_close_reason(wsi, LWS_CLOSE_STATUS_NORMAL, nullptr, 0);
        return -1;
      }
      return 0;
    case LWS_CALLBACK_WS_PEER_INITIATED_CLOSE:
      if (len >= 2)
        link->closeStatus = bytes[0] << 8 | bytes[1];
      return 0;
    case LWS_CALLBACK_CLIENT_CLOSED:
    case LWS_CALLBACK_CLOSED_CLIENT_HTTP:
      link->closed = true;
      link->wsi = nullptr;
      return 0;
    case LWS_CALLBACK_ESTABLISHED_CLIENT_HTTP:
    {
      link->established = true;
      link->httpStatus = static_cast<int>(lws_http_client_http_response(wsi));
      char type[128] = "";
      if (lws_hdr_copy(wsi, type, sizeof type, WSI_TOKEN_HTTP_CONTENT_TYPE) > 0)
        link->contentType = type;
      return 0;
    }
    case LWS_CALLBACK_RECEIVE_CLIENT_HTTP:
    {
      char buffer[LWS_PRE + 4096];
      char* p = buffer + LWS_PRE;
      int n = 4096;
      return lws_http_client_read(wsi, &p, &n) < 0 ? -1 : 0;
    }
    case LWS_CALLBACK_RECEIVE_CLIENT_HTTP_READ:
      link->body.append(static_cast<const char*>(in), len);
      return 0;
    case LWS_CALLBACK_COMPLETED_CLIENT_HTTP:
      link->completed = true;
      return 0;
    default:
      return lws_callback_http_dummy(wsi, reason, user, in, len);
    }
  }

  lws_context* context_ = nullptr;
  lws_sorted_usec_list_t tick_{};
  std::vector<std::unique_ptr<Link>> links_;
  std::deque<std::string> hosts_;
};

// A loopback port that was free a moment ago.
inline int freePort()
{
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof a;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0)
    ::close(fd);
  return port;
}

// True when something accepts connections on 127.0.0.1:port.
inline bool accepts(int port)
{
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0)
    return false;
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// The page and icon the fixture serves.
inline const std::string& pageText()
{
  static const std::string text = "<!DOCTYPE html><title>test page</title>\n";
  return text;
}
inline const std::string& iconBytes()
{
  static const std::string bytes("\0\0\1\0icon\xff\x01", 10);
  return bytes;
}

// Runs in a fresh directory holding rk.html and favicon.ico; every server it opens
// gets a free port.  The servers end with the fixture.
class ServerFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    char pattern[] = "/tmp/rkserverXXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    char* here = getcwd(nullptr, 0);
    home_ = here ? here : "/";
    std::free(here);
    std::ofstream(dir_ + "/rk.html", std::ios::binary) << pageText();
    std::ofstream(dir_ + "/favicon.ico", std::ios::binary) << iconBytes();
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    lws_set_log_level(LLL_ERR, nullptr);
    ASSERT_TRUE(client.ready());
  }
  void TearDown() override
  {
    rk_closeServers();
    if (chdir(home_.c_str()) != 0)
      ADD_FAILURE() << "cannot return to " << home_;
    std::remove((dir_ + "/rk.html").c_str());
    std::remove((dir_ + "/favicon.ico").c_str());
    rmdir(dir_.c_str());
  }

  static rkContext* newScene()
  {
    const float eye[3] = {0, 0, 7}, center[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    return rk_newContext(0, 30, 1, 10, eye, center, up);
  }

  // Opens a server for a scene that makeScene builds, on a free port (a few tries,
  // since another program may take the port first; a failed start frees its scene).
  // The slot, with the port in `port`.  iface: the interface the server is asked for.
  int openServer(int& port, const std::function<rkContext*()>& makeScene = newScene,
                 const char* iface = nullptr)
  {
    for (int attempt = 0; attempt < 5; attempt++)
    {
      port = freePort();
      const int slot = rk_openServer(port, iface, nullptr, nullptr, 0, makeScene());
      if (slot >= 0)
        return slot;
    }
    return -1;
  }

  // Waits until a text link is counted by the slot.
  bool textLinkOpen(Link* link, int slot, int count)
  {
    return client.serviceUntil(
      [&] { return (link->established && rk_uiCount(slot) == count) || link->failed; });
  }

  Client client;

private:
  std::string dir_, home_;
};

} // namespace rktest

#endif
