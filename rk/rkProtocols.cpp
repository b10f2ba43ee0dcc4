// The server's protocol callbacks: HTTP service of the viewer page and its icon, the
// binary graphics protocol and the text protocol, the Host and Origin check of a
// WebSocket handshake, the header dump and the log form of remote texts.
#include "rkServerInternal.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

using rk::Connection;
using rk::Server;

// The text of a header, or an empty text.
std::string header(lws* wsi, lws_token_indexes token)
{
  const int length = lws_hdr_total_length(wsi, token);
  if (length <= 0)
    return std::string();
  std::string value(static_cast<std::size_t>(length) + 1, '\0');
  const int copied = lws_hdr_copy(wsi, &value[0], length + 1, token);
  value.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
  return value;
}

std::string lowered(std::string text)
{
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The host and port of a Host header or of an Origin after its scheme: the host as
// written (an IPv6 address in its brackets) and the port, or defaultPort when none is
// given.  False when the text is not of that form.
bool splitAuthority(const std::string& text, int defaultPort, std::string& host, int& port)
{
  std::size_t end = 0;
  if (!text.empty() && text[0] == '[')
  {
    end = text.find(']');
    if (end == std::string::npos)
      return false;
    end++;
  }
  else
    end = std::min(text.find(':'), text.size());
  host = text.substr(0, end);
  const std::string rest = text.substr(end);
  if (host.empty())
    return false;
  if (rest.empty())
  {
    port = defaultPort;
    return true;
  }
  if (rest[0] != ':' || rest.size() < 2 || rest.size() > 6)
    return false;
  port = 0;
  for (std::size_t k = 1; k < rest.size(); k++)
  {
    if (!std::isdigit(static_cast<unsigned char>(rest[k])))
      return false;
    port = 10 * port + (rest[k] - '0');
  }
  return true;
}

// True when text names this machine's loopback with the server's port.
bool isLoopback(const std::string& text, int defaultPort, int serverPort)
{
  std::string host;
  int port = 0;
  if (!splitAuthority(text, defaultPort, host, port) || port != serverPort)
    return false;
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// True when an Origin is a page of this server's loopback: "http://" or "https://",
// then the loopback and the server's port, then at most a "/".
bool isLoopbackOrigin(std::string origin, int serverPort)
{
  if (!origin.empty() && origin.back() == '/')
    origin.pop_back();
  struct Scheme
  {
    const char* prefix;
    int port;
  };
  for (const Scheme& scheme : {Scheme{"http://", 80}, Scheme{"https://", 443}})
  {
    const std::size_t n = std::strlen(scheme.prefix);
    if (origin.compare(0, n, scheme.prefix) == 0)
      return isLoopback(origin.substr(n), scheme.port, serverPort);
  }
  return false;
}

// A handshake is accepted when its Host is the server's loopback address and port (a
// page from elsewhere, or one under a name rebound to this machine, names another
// host), and, when it has an Origin (a browser page sent it), when that Origin is a
// page of the server's loopback too.  Requests without an Origin come from programs
// that are not browsers.
bool handshakeIsLocal(lws* wsi)
{
  const int port = lws_get_vhost_listen_port(lws_get_vhost(wsi));
  const std::string host = lowered(header(wsi, WSI_TOKEN_HOST));
  if (!isLoopback(host, lws_is_ssl(wsi) ? 443 : 80, port))
    return false;
  const std::string origin = lowered(header(wsi, WSI_TOKEN_ORIGIN));
  return origin.empty() || isLoopbackOrigin(origin, port);
}

// Header labels: the library's token names without their trailing colon and blanks.
std::string label(int token)
{
  const unsigned char* name = lws_token_to_string(static_cast<lws_token_indexes>(token));
  std::string text = name ? reinterpret_cast<const char*>(name) : "";
  while (!text.empty() && (text.back() == ':' || text.back() == ' '))
    text.pop_back();
  return text;
}

int filterHandshake(lws* wsi)
{
  rk_dumpHeaders(wsi);
  if (handshakeIsLocal(wsi))
    return 0;
  const std::string origin = header(wsi, WSI_TOKEN_ORIGIN);
  const std::string host = header(wsi, WSI_TOKEN_HOST);
  std::fprintf(stderr, "refused WebSocket handshake: Origin %s is not Host %s\n",
               rk::printable(origin.data(), origin.size()).c_str(),
               rk::printable(host.data(), host.size()).c_str());
  return 1;
}

int serveFile(lws* wsi, const char* uri)
{
  std::fprintf(stderr, "serving HTTP URI %s\n",
               rk::printable(uri, uri ? std::strlen(uri) : 0).c_str());
  const bool icon = uri && std::strcmp(uri, "/favicon.ico") == 0;
  const int n = icon ? lws_serve_http_file(wsi, "favicon.ico", "image/x-icon", nullptr, 0)
                     : lws_serve_http_file(wsi, "rk.html", "text/html", nullptr, 0);
  if (n < 0)
  {
    std::fprintf(stderr, icon ? "Failed to send favicon\n" : "Failed to send HTTP file\n");
    return -1;
  }
  if (n > 0 && lws_http_transaction_completed(wsi))
    return -1;
  return 0;
}

// The peer of a new connection, by its numeric address: a reverse name lookup would
// hold the server's thread for as long as the resolver takes to answer, or to give up,
// and with it every other connection.
void reportPeer(void* user)
{
  char address[128] = "";
  const auto* args = static_cast<const lws_filter_network_conn_args*>(user);
  if (args)
    lws_get_peer_simple_fd(args->accept_fd, address, sizeof address);
  const std::string peer = rk::printable(address, strnlen(address, sizeof address));
  std::fprintf(stderr, "Received network connect from %s (%s)\n", peer.c_str(), peer.c_str());
}

int callback_http(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len)
{
  switch (reason)
  {
  case LWS_CALLBACK_HTTP:
    return serveFile(wsi, static_cast<const char*>(in));
  case LWS_CALLBACK_HTTP_FILE_COMPLETION:
    return lws_http_transaction_completed(wsi) ? -1 : 0;
  case LWS_CALLBACK_FILTER_NETWORK_CONNECTION:
    reportPeer(user);
    return 0;
  case LWS_CALLBACK_EVENT_WAIT_CANCELLED:
    if (Server* s = static_cast<Server*>(lws_context_user(lws_get_context(wsi))))
      rk::takePending(s);
    return 0;
  default:
    return lws_callback_http_dummy(wsi, reason, user, in, len);
  }
}

// The per-connection data of both WebSocket protocols: the connection's record.
struct Session
{
  Connection* connection;
};

void forget(std::vector<Connection*>& list, Connection* c)
{
  list.erase(std::remove(list.begin(), list.end(), c), list.end());
}

int callback_gprim_binary(lws* wsi, lws_callback_reasons reason, void* user, void* in,
                          size_t len)
{
  (void)in;
  auto* session = static_cast<Session*>(user);
  switch (reason)
  {
  case LWS_CALLBACK_FILTER_PROTOCOL_CONNECTION:
    rk::slotOf(wsi);
    return filterHandshake(wsi);
  case LWS_CALLBACK_ESTABLISHED:
  {
    Server* s = rk::slotOf(wsi);
    std::fprintf(stderr, "callback_gprim_binary: LWS_CALLBACK_ESTABLISHED\n");
    Connection* c = new (std::nothrow) Connection;
    if (!c)
      return -1;
    c->wsi = wsi;
    session->connection = c;
    try
    {
      s->binaries.push_back(c);
    }
    catch (...)
    {
      delete c;
      session->connection = nullptr;
      return -1;
    }
    return 0;
  }
  case LWS_CALLBACK_CLOSED:
    std::fprintf(stderr, "callback_gprim_binary: LWS_CALLBACK_CLOSED\n");
    if (session && session->connection)
    {
      forget(rk::slotOf(wsi)->binaries, session->connection);
      delete session->connection;
      session->connection = nullptr;
    }
    return 0;
  case LWS_CALLBACK_RECEIVE:
    rk::slotOf(wsi);
    std::fprintf(stderr, "gprim-binary: rx %d\n", static_cast<int>(len));
    return 0;
  case LWS_CALLBACK_SERVER_WRITEABLE:
    return session && session->connection ? rk::writeNext(session->connection) : 0;
  default:
    return 0;
  }
}

void openText(Server* s, lws* wsi, Session* session)
{
  std::fprintf(stderr, "callback_ui_text: LWS_CALLBACK_ESTABLISHED\n");
  Connection* c = new (std::nothrow) Connection;
  if (c)
  {
    c->wsi = wsi;
    try
    {
      s->texts.push_back(c);
      std::lock_guard<std::mutex> lock(rk::tableMutex());
      s->uiClients.push_back(wsi);
      s->uiCount = static_cast<int>(s->uiClients.size());
      session->connection = c;
      return;
    }
    catch (...)
    {
      forget(s->texts, c);
      delete c;
    }
  }
  std::fprintf(stderr, "callback_ui_text: Malloc Problem!\n");
}

void closeText(Server* s, lws* wsi, Session* session)
{
  std::fprintf(stderr, "callback_ui_text: LWS_CALLBACK_CLOSED\n");
  if (session && session->connection)
  {
    forget(s->texts, session->connection);
    delete session->connection;
    session->connection = nullptr;
  }
  std::lock_guard<std::mutex> lock(rk::tableMutex());
  const auto held = std::count(s->uiClients.begin(), s->uiClients.end(), wsi);
  if (held != 1)
    std::fprintf(stderr, "callback_ui_text: Client Problem!\n");
  if (held == 0)
    return;
  s->uiClients.erase(std::remove(s->uiClients.begin(), s->uiClients.end(), wsi),
                     s->uiClients.end());
  s->uiCount = static_cast<int>(s->uiClients.size());
  if (s->uiCount == 0)
  {
    std::vector<void*>().swap(s->uiClients);
    s->status.store(0);
  }
}

// A whole text message: handed to the scene's textCallback, or printed.
void deliverText(Server* s, Connection* c)
{
  std::string text;
  text.swap(c->rx);
  const int length = static_cast<int>(text.size());
  if (s->context && s->context->textCallback)
    s->context->textCallback(c->wsi, &text[0], length);
  else
    rk_printText(c->wsi, &text[0], length);
}

void receiveText(Server* s, lws* wsi, Session* session, const void* in, size_t len)
{
  Connection* c = session ? session->connection : nullptr;
  if (!c)
    return;
  const std::size_t room = RK_MAX_TEXT - std::min<std::size_t>(c->rx.size(), RK_MAX_TEXT);
  try
  {
    c->rx.append(static_cast<const char*>(in), std::min(len, room));
  }
  catch (...)
  {
    c->rx.clear();
  }
  if (lws_is_final_fragment(wsi) && lws_remaining_packet_payload(wsi) == 0)
    deliverText(s, c);
}

int callback_ui_text(lws* wsi, lws_callback_reasons reason, void* user, void* in, size_t len)
{
  auto* session = static_cast<Session*>(user);
  switch (reason)
  {
  case LWS_CALLBACK_FILTER_PROTOCOL_CONNECTION:
    rk::slotOf(wsi);
    return filterHandshake(wsi);
  case LWS_CALLBACK_ESTABLISHED:
    openText(rk::slotOf(wsi), wsi, session);
    return 0;
  case LWS_CALLBACK_CLOSED:
    closeText(rk::slotOf(wsi), wsi, session);
    return 0;
  case LWS_CALLBACK_RECEIVE:
    receiveText(rk::slotOf(wsi), wsi, session, in, len);
    return 0;
  case LWS_CALLBACK_SERVER_WRITEABLE:
    return session && session->connection ? rk::writeNext(session->connection) : 0;
  default:
    return 0;
  }
}

const lws_protocols protocolTable[] = {
  {"http-only", callback_http, 0, 0, 0, nullptr, 0},
  {"gprim-binary-protocol", callback_gprim_binary, sizeof(Session), 0, 0, nullptr, 0},
  {"ui-text-protocol", callback_ui_text, sizeof(Session), 0, 0, nullptr, 0},
  {nullptr, nullptr, 0, 0, 0, nullptr, 0}};

const lws_extension extensionTable[] = {
  {"permessage-deflate", lws_extension_callback_pm_deflate,
   "permessage-deflate; client_no_context_takeover; client_max_window_bits"},
  {nullptr, nullptr, nullptr}};

} // namespace

namespace rk
{

Server* slotOf(lws* wsi)
{
  Server* s = static_cast<Server*>(lws_context_user(lws_get_context(wsi)));
  if (!s)
  {
    std::fprintf(stderr, "ERROR no Slot!");
    std::exit(1);
  }
  return s;
}

const lws_protocols* protocols() { return protocolTable; }
const lws_extension* extensions() { return extensionTable; }

std::string printable(const char* text, std::size_t length)
{
  std::string out;
  if (!text)
    return out;
  out.reserve(length);
  for (std::size_t k = 0; k < length; k++)
  {
    const unsigned char c = static_cast<unsigned char>(text[k]);
    if (c >= 0x20 && c != 0x7F)
      out.push_back(static_cast<char>(c));
  }
  return out;
}

int writeNext(Connection* c)
{
  if (c->drop)
  {
    lws_close_reason(c->wsi, LWS_CLOSE_STATUS_GOINGAWAY, nullptr, 0);
    return -1;
  }
  // The library drains an extension's output before it calls for the next write, so
  // the frame written last may go now.
  c->sent = Frame();
  if (c->out.empty())
    return 0;
  c->sent = std::move(c->out.front());
  c->out.pop_front();
  Frame& frame = c->sent;
  const std::size_t length = frame.bytes.size() - LWS_PRE;
  const int n = lws_write(c->wsi, frame.bytes.data() + LWS_PRE, length,
                          frame.text ? LWS_WRITE_TEXT : LWS_WRITE_BINARY);
  if (n < 0)
  {
    if (frame.failure)
      std::fprintf(stderr, "%s", frame.failure);
    return -1;
  }
  if (!c->out.empty() || c->drop)
    lws_callback_on_writable(c->wsi);
  return 0;
}

} // namespace rk

extern "C" {

void rk_dumpHeaders(void* connection)
{
  lws* wsi = static_cast<lws*>(connection);
  for (int token = 0; token < WSI_TOKEN_COUNT; token++)
  {
    const std::string value = header(wsi, static_cast<lws_token_indexes>(token));
    if (value.empty())
      continue;
    std::fprintf(stderr, "    %s = %s\n", label(token).c_str(),
                 rk::printable(value.data(), value.size()).c_str());
  }
}

void rk_printText(void* connection, char* text, int length)
{
  (void)connection;
  const std::string line =
    rk::printable(text, text && length > 0 ? static_cast<std::size_t>(length) : 0);
  std::printf(" RX: %.*s\n", static_cast<int>(line.size()), line.data());
  std::fflush(stdout);
}

} // extern "C"
