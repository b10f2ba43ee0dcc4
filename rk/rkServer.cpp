// The server table and the server threads: starting a server in a slot on its
// listening sockets, its thread with the 50 ms cycle that packs every binary
// connection's share of the scene into that connection's queue, the texts and drops
// that other threads queue for it, the slot queries, and the end of every server.
#include "rkServerInternal.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>

namespace
{

using rk::Connection;
using rk::Frame;
using rk::Pending;
using rk::Server;

constexpr lws_usec_t kCycle = 50 * LWS_US_PER_MS;

// The table: fixed slots, of which the first `slotsUsed` are visible.
std::array<Server, RK_MAX_SERVERS> slots;
int slotsUsed = 0;

// The stream's writer: a frame goes to the end of its connection's queue.
int queueFrame(void* connection, unsigned char* data, size_t length)
{
  auto* c = static_cast<Connection*>(connection);
  try
  {
    Frame frame;
    frame.bytes.resize(LWS_PRE + length);
    std::memcpy(frame.bytes.data() + LWS_PRE, data, length);
    frame.failure = "ERROR Sending Binary Data (rk_writeBinary)!\n";
    c->out.push_back(std::move(frame));
  }
  catch (...)
  {
    return -1;
  }
  return static_cast<int>(length);
}

// One cycle: every binary connection's share of the scene is queued under the scene's
// lock, the cycle is settled, and connections with frames ask to write.
void cycle(lws_sorted_usec_list_t* timer)
{
  Server* s = lws_container_of(timer, Server, cycleTimer);
  if (s->context)
    rk_serverHold(s->context);
  for (Connection* c : s->binaries)
    rk_streamStep(c, s->context, s->buffer.data(), &c->state);
  if (s->context)
    rk_cycleDone(s->context);
  for (Connection* c : s->binaries)
    if (!c->out.empty())
      lws_callback_on_writable(c->wsi);
  lws_sul_schedule(s->lwsContext, 0, &s->cycleTimer, cycle, kCycle);
}

// The server thread.
void serve(Server* s)
{
  lws_sul_schedule(s->lwsContext, 0, &s->cycleTimer, cycle, kCycle);
  while (s->status.load() != 0)
    if (lws_service(s->lwsContext, 0) < 0)
      break;
  lws_context* library = nullptr;
  {
    std::lock_guard<std::mutex> lock(rk::tableMutex());
    s->accepting = false;
    s->pending.clear();
    library = s->lwsContext;
  }
  lws_sul_cancel(&s->cycleTimer);
  lws_context_destroy(library);
  rk_freeContext(&s->context);
  for (Connection* c : s->binaries)
    delete c;
  for (Connection* c : s->texts)
    delete c;
  s->binaries.clear();
  s->texts.clear();
  std::lock_guard<std::mutex> lock(rk::tableMutex());
  s->lwsContext = nullptr;
  s->uiClients.clear();
  s->uiCount = 0;
  s->status.store(-1);
}

// Takes the first free slot, or the next unused one, and marks it running; null when
// the table is full.
Server* takeSlot()
{
  std::lock_guard<std::mutex> lock(rk::tableMutex());
  for (int i = 0; i < RK_MAX_SERVERS; i++)
  {
    Server& s = slots[i];
    if (i < slotsUsed && s.status.load() != -1)
      continue;
    if (i >= slotsUsed)
      slotsUsed = i + 1;
    s.status.store(1);
    s.index = i;
    s.accepting = false;
    return &s;
  }
  return nullptr;
}

void freeSlot(Server* s)
{
  std::lock_guard<std::mutex> lock(rk::tableMutex());
  s->lwsContext = nullptr;
  s->context = nullptr;
  s->status.store(-1);
}

// The loopback addresses a server on the default interface listens on.
const char* const kLoopback4 = "127.0.0.1";
const char* const kLoopback6 = "::1";

bool isIPv4Address(const char* name)
{
  in_addr address;
  return inet_pton(AF_INET, name, &address) == 1;
}

// True when this machine has an IPv6 loopback to listen on; some run without IPv6.
bool hasIPv6Loopback()
{
  const int fd = socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  sockaddr_in6 address;
  std::memset(&address, 0, sizeof address);
  address.sin6_family = AF_INET6;
  address.sin6_addr = in6addr_loopback;
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}

// What every listening socket of one server shares.
struct Listen
{
  const char* cert = nullptr;
  const char* key = nullptr;
  unsigned long long options = 0;
};

// One listening socket (a vhost of the library) on port and iface.  The library keeps
// the iface pointer, so it points to text that outlives the server.  An IPv4 address
// is bound on an IPv4 socket: the library would otherwise bind an IPv6 socket to the
// unspecified address, that is to every interface.
lws_vhost* listenOn(lws_context* library, const Listen& how, int port, const char* iface)
{
  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.port = port;
  info.iface = iface;
  info.vhost_name = iface;
  info.protocols = rk::protocols();
  info.extensions = rk::extensions();
  info.ssl_cert_filepath = how.cert;
  info.ssl_private_key_filepath = how.key;
  info.options = how.options;
  if (iface && isIPv4Address(iface))
    info.options |= LWS_SERVER_OPTION_DISABLE_IPV6;
  return lws_create_vhost(library, &info);
}

// The library context of a server and its listening sockets: the named interface, or
// the IPv4 loopback and, where the machine has one, the IPv6 loopback on the same port.
lws_context* createLibraryContext(Server* s, int port, const char* iface, const char* cert,
                                  const char* key, int options)
{
  const bool tls = cert && key;
  Listen how;
  how.cert = tls ? cert : nullptr;
  how.key = tls ? key : nullptr;
  how.options = static_cast<unsigned long long>(options) |
                (tls ? LWS_SERVER_OPTION_DO_SSL_GLOBAL_INIT : 0);

  lws_context_creation_info info;
  std::memset(&info, 0, sizeof info);
  info.port = CONTEXT_PORT_NO_LISTEN;
  info.gid = -1;
  info.uid = -1;
  info.options = how.options | LWS_SERVER_OPTION_EXPLICIT_VHOSTS;
  info.user = s;
  lws_context* library = lws_create_context(&info);
  if (!library)
    return nullptr;

  lws_vhost* first = listenOn(library, how, port, iface ? s->iface.c_str() : kLoopback4);
  bool listening = first != nullptr;
  if (listening && !iface && hasIPv6Loopback())
    listening = listenOn(library, how, lws_get_vhost_listen_port(first), kLoopback6) != nullptr;
  if (!listening)
  {
    lws_context_destroy(library);
    return nullptr;
  }
  return library;
}

// Hands work to the running server whose text connections include wsi; false when
// there is none.  Called under the table mutex.
bool queueFor(lws* wsi, Pending& work)
{
  for (int i = 0; i < slotsUsed; i++)
  {
    Server& s = slots[i];
    if (!s.accepting)
      continue;
    for (void* client : s.uiClients)
      if (client == wsi)
      {
        s.pending.push_back(std::move(work));
        lws_cancel_service(s.lwsContext);
        return true;
      }
  }
  return false;
}

// A text frame: the text and its zero byte after the library's room.
bool textFrame(const char* text, const char* who, Frame& frame)
{
  const std::size_t length = std::strlen(text);
  try
  {
    frame.bytes.assign(LWS_PRE + length + 1, 0);
  }
  catch (...)
  {
    std::fprintf(stderr, "ERROR: %s Malloc with length %d!", who,
                 static_cast<int>(length + 1));
    return false;
  }
  std::memcpy(frame.bytes.data() + LWS_PRE, text, length);
  frame.text = true;
  return true;
}

Connection* findConnection(Server* s, lws* wsi, bool textOnly)
{
  for (Connection* c : s->texts)
    if (c->wsi == wsi)
      return c;
  if (!textOnly)
    for (Connection* c : s->binaries)
      if (c->wsi == wsi)
        return c;
  return nullptr;
}

} // namespace

namespace rk
{

std::mutex& tableMutex()
{
  static std::mutex mutex;
  return mutex;
}

void takePending(Server* s)
{
  std::vector<Pending> work;
  {
    std::lock_guard<std::mutex> lock(tableMutex());
    work.swap(s->pending);
  }
  for (Pending& p : work)
  {
    Connection* c = findConnection(s, p.wsi, p.kind == Pending::Text);
    if (!c)
      continue;
    if (p.kind == Pending::Drop)
      c->drop = true;
    else
    {
      try
      {
        c->out.push_back(std::move(p.frame));
      }
      catch (...)
      {
        continue;
      }
    }
    lws_callback_on_writable(c->wsi);
  }
}

} // namespace rk

extern "C" {

int rk_openServer(int port, const char* iface, const char* certPath, const char* keyPath,
                  int options, rkContext* context)
{
  std::fprintf(stderr, "\nrk libwebsockets server thread start\n\n");
  lws_set_log_level(LLL_ERR | LLL_WARN, nullptr);
  Server* s = takeSlot();
  if (!s)
  {
    std::fprintf(stderr, "Server malloc failed!\n");
    rk_freeContext(&context);
    return -1;
  }
  if (s->thread.joinable())
    s->thread.join(); // an ended server's thread, finished or about to be
  try
  {
    s->buffer.assign(RK_BUFLEN, 0);
    s->iface = iface ? iface : "";
  }
  catch (...)
  {
    freeSlot(s);
    std::fprintf(stderr, "Server malloc failed!\n");
    rk_freeContext(&context);
    return -1;
  }
  s->uiCount = 0;
  s->uiClients.clear();
  s->pending.clear();
  s->context = context;
  std::memset(&s->cycleTimer, 0, sizeof s->cycleTimer);
  lws_context* library = createLibraryContext(s, port, iface, certPath, keyPath, options);
  if (!library)
  {
    std::fprintf(stderr, "libwebsocket init failed!\n");
    freeSlot(s);
    rk_freeContext(&context);
    return -1;
  }
  rk_setBinaryWriter(queueFrame);
  {
    std::lock_guard<std::mutex> lock(rk::tableMutex());
    s->lwsContext = library;
    s->accepting = true;
  }
  try
  {
    s->thread = std::thread(serve, s);
  }
  catch (...)
  {
    {
      std::lock_guard<std::mutex> lock(rk::tableMutex());
      s->accepting = false;
    }
    lws_context_destroy(library);
    freeSlot(s);
    rk_freeContext(&context);
    std::fprintf(stderr, "thread init failed!\n");
    return -1;
  }
  return s->index;
}

int rk_serverState(int slot)
{
  std::lock_guard<std::mutex> lock(rk::tableMutex());
  if (slot < 0 || slot >= slotsUsed)
    return -2;
  const int status = slots[slot].status.load();
  return status == -1 ? 0 : status;
}

int rk_uiCount(int slot)
{
  std::lock_guard<std::mutex> lock(rk::tableMutex());
  if (slot < 0 || slot >= slotsUsed)
    return -2;
  return slots[slot].uiCount;
}

int rk_uiClients(int slot, int* count, void*** clients)
{
  std::lock_guard<std::mutex> lock(rk::tableMutex());
  const bool valid = slot >= 0 && slot < slotsUsed;
  Server* s = valid ? &slots[slot] : nullptr;
  if (count)
    *count = s ? s->uiCount : 0;
  if (clients)
    *clients = s && !s->uiClients.empty() ? s->uiClients.data() : nullptr;
  return valid ? 0 : -2;
}

void rk_dropClient(int slot, void* connection)
{
  std::lock_guard<std::mutex> lock(rk::tableMutex());
  if (slot < 0 || slot >= slotsUsed || !slots[slot].accepting)
    return;
  try
  {
    Pending work;
    work.kind = Pending::Drop;
    work.wsi = static_cast<lws*>(connection);
    slots[slot].pending.push_back(std::move(work));
  }
  catch (...)
  {
    return;
  }
  lws_cancel_service(slots[slot].lwsContext);
}

void sendText(void* connection, const char* text)
{
  if (!text)
  {
    std::fprintf(stderr, "ERROR: sendText called with NULL text!");
    return;
  }
  Pending work;
  work.wsi = static_cast<lws*>(connection);
  work.frame.failure = "sendText write failed\n";
  if (!textFrame(text, "sendText", work.frame))
    return;
  std::lock_guard<std::mutex> lock(rk::tableMutex());
  try
  {
    queueFor(work.wsi, work);
  }
  catch (...)
  {
    std::fprintf(stderr, "ERROR: sendText Malloc with length %d!",
                 static_cast<int>(std::strlen(text) + 1));
  }
}

void broadcastText(const char* text)
{
  if (!text)
  {
    std::fprintf(stderr, "ERROR: broadcastText called with NULL text!");
    return;
  }
  Frame frame;
  frame.failure = "ui-text write failed\n";
  if (!textFrame(text, "broadcastText", frame))
    return;
  std::lock_guard<std::mutex> lock(rk::tableMutex());
  try
  {
    for (int i = 0; i < slotsUsed; i++)
    {
      Server& s = slots[i];
      if (!s.accepting || s.uiClients.empty())
        continue;
      for (void* client : s.uiClients)
      {
        Pending work;
        work.wsi = static_cast<lws*>(client);
        work.frame = frame;
        s.pending.push_back(std::move(work));
      }
      lws_cancel_service(s.lwsContext);
    }
  }
  catch (...)
  {
    std::fprintf(stderr, "ERROR: broadcastText Malloc with length %d!",
                 static_cast<int>(std::strlen(text) + 1));
  }
}

void rk_closeServers(void)
{
  {
    std::lock_guard<std::mutex> lock(rk::tableMutex());
    for (int i = 0; i < slotsUsed; i++)
    {
      Server& s = slots[i];
      if (s.status.load() == -1)
        continue;
      s.status.store(0);
      if (s.accepting)
        lws_cancel_service(s.lwsContext);
    }
  }
  // Each thread frees its scene and library context before it ends; its callbacks
  // take the table mutex, so the joins run without it.
  for (int i = 0; i < RK_MAX_SERVERS; i++)
    if (slots[i].thread.joinable())
      slots[i].thread.join();
  std::lock_guard<std::mutex> lock(rk::tableMutex());
  for (int i = 0; i < RK_MAX_SERVERS; i++)
    std::vector<unsigned char>().swap(slots[i].buffer);
  slotsUsed = 0;
}

int rk_spawnThread(void (*function)(void*), void* argument)
{
  if (!function)
    return -1;
  try
  {
    std::thread(function, argument).detach();
  }
  catch (...)
  {
    return -1;
  }
  return 0;
}

} // extern "C"
