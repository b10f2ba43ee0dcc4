// Plain sockets for the server tests that must say exactly what a client sends or see
// what the kernel sees: WebSocket upgrade requests with a chosen Host and Origin, many
// of them at once, and the listening sockets of this process as /proc/net lists them.
#ifndef RK_SOCKETS_H
#define RK_SOCKETS_H

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace rktest
{

// True when this machine has an IPv6 loopback to listen on.
inline bool hasIPv6Loopback()
{
  const int fd = socket(AF_INET6, SOCK_STREAM, 0);
  if (fd < 0)
    return false;
  sockaddr_in6 a;
  std::memset(&a, 0, sizeof a);
  a.sin6_family = AF_INET6;
  a.sin6_addr = in6addr_loopback;
  const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(fd);
  return ok;
}

// A connected socket to the loopback of family (AF_INET or AF_INET6) at port, or -1.
inline int connectLoopback(int port, int family = AF_INET)
{
  const int fd = socket(family, SOCK_STREAM, 0);
  if (fd < 0)
    return -1;
  sockaddr_storage a;
  std::memset(&a, 0, sizeof a);
  socklen_t size = 0;
  if (family == AF_INET6)
  {
    auto* a6 = reinterpret_cast<sockaddr_in6*>(&a);
    a6->sin6_family = AF_INET6;
    a6->sin6_port = htons(static_cast<uint16_t>(port));
    a6->sin6_addr = in6addr_loopback;
    size = sizeof *a6;
  }
  else
  {
    auto* a4 = reinterpret_cast<sockaddr_in*>(&a);
    a4->sin_family = AF_INET;
    a4->sin_port = htons(static_cast<uint16_t>(port));
    a4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    size = sizeof *a4;
  }
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), size) != 0)
  {
    ::close(fd);
    return -1;
  }
  return fd;
}

inline bool writeAll(int fd, const std::string& text)
{
  std::size_t done = 0;
  while (done < text.size())
  {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0)
      return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The upgrade request for "/" on protocol; a null host or origin sends no such header.
inline std::string upgradeRequest(const char* host, const char* origin, const char* protocol)
{
  std::string r = "GET / HTTP/1.1\r\n";
  if (host)
    r += std::string("Host: ") + host + "\r\n";
  if (origin)
    r += std::string("Origin: ") + origin + "\r\n";
  r += "Upgrade: websocket\r\n"
       "Connection: Upgrade\r\n"
       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
       "Sec-WebSocket-Version: 13\r\n"
       "Sec-WebSocket-Protocol: " +
       std::string(protocol) + "\r\n\r\n";
  return r;
}

// One raw connection, which it closes when it goes: what it received, and whether the
// peer has closed it.
struct RawLink
{
  int fd = -1;
  std::string received;
  bool closed = false;

  RawLink() = default;
  explicit RawLink(int socket) : fd(socket) {}
  RawLink(RawLink&& other) noexcept
    : fd(other.fd), received(std::move(other.received)), closed(other.closed)
  {
    other.fd = -1;
  }
  RawLink& operator=(RawLink&&) = delete;
  ~RawLink()
  {
    if (fd >= 0)
      ::close(fd);
  }
};

// Reads on every link until enough(link) holds for all of them (or they are closed),
// or until the deadline; true when no link is left waiting.
inline bool readUntil(std::vector<RawLink>& links, const std::function<bool(const RawLink&)>& enough,
                      std::chrono::steady_clock::time_point deadline)
{
  for (;;)
  {
    std::vector<pollfd> polls;
    std::vector<RawLink*> waiting;
    for (RawLink& link : links)
      if (!link.closed && !enough(link))
      {
        polls.push_back({link.fd, POLLIN, 0});
        waiting.push_back(&link);
      }
    if (waiting.empty())
      return true;
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    if (poll(polls.data(), polls.size(), 100) <= 0)
      continue;
    for (std::size_t k = 0; k < polls.size(); k++)
    {
      if (!polls[k].revents)
        continue;
      char buffer[4096];
      const ssize_t n = ::read(polls[k].fd, buffer, sizeof buffer);
      if (n <= 0)
        waiting[k]->closed = true;
      else
        waiting[k]->received.append(buffer, static_cast<std::size_t>(n));
    }
  }
}

// True when the response head (up to its blank line) has arrived.
inline bool hasHead(const RawLink& link)
{
  return link.received.find("\r\n\r\n") != std::string::npos;
}

// The bytes after the response head.
inline std::string afterHead(const RawLink& link)
{
  const std::size_t end = link.received.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : link.received.substr(end + 4);
}

// The inodes of this process's sockets.
inline std::set<std::string> ownSockets()
{
  std::set<std::string> own;
  DIR* fds = opendir("/proc/self/fd");
  if (!fds)
    return own;
  while (dirent* entry = readdir(fds))
  {
    char target[64] = "";
    const std::string path = std::string("/proc/self/fd/") + entry->d_name;
    const ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
    const std::string link(target, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (link.compare(0, 8, "socket:[") == 0 && link.back() == ']')
      own.insert(link.substr(8, link.size() - 9));
  }
  closedir(fds);
  return own;
}

// Adds to found the local addresses of the listening sockets at port in one reading of
// a /proc/net table whose inodes are in own.
inline void readListening(int family, int port, const std::set<std::string>& own,
                          std::set<std::string>& found)
{
  std::ifstream table(family == AF_INET ? "/proc/net/tcp" : "/proc/net/tcp6");
  std::string line;
  std::getline(table, line); // the column heads
  while (std::getline(table, line))
  {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
      timeout >> inode;
    const std::size_t colon = local.find(':');
    if (state != "0A" || colon == std::string::npos || !own.count(inode) ||
        std::strtol(local.c_str() + colon + 1, nullptr, 16) != port)
      continue;
    // The address as the kernel holds it, in 32-bit words printed in host order.
    unsigned char address[16] = {};
    for (std::size_t w = 0; w < colon / 8 && w < 4; w++)
    {
      const auto word =
        static_cast<std::uint32_t>(std::strtoul(local.substr(8 * w, 8).c_str(), nullptr, 16));
      std::memcpy(address + 4 * w, &word, 4);
    }
    char text[INET6_ADDRSTRLEN] = "";
    inet_ntop(family, address, text, sizeof text);
    found.insert(text);
  }
}

// The local addresses ("127.0.0.1", "::1", ...) of the sockets of this process that
// listen on port, as the kernel lists them in /proc/net/tcp and /proc/net/tcp6, in
// order.  The kernel writes a long table in pieces and may skip or repeat a line when
// other programs open or close sockets meanwhile, so each table is read three times.
inline std::vector<std::string> listeningAddresses(int port)
{
  const std::set<std::string> own = ownSockets();
  std::set<std::string> found;
  for (int reading = 0; reading < 3; reading++)
    for (const int family : {AF_INET, AF_INET6})
      readListening(family, port, own, found);
  return std::vector<std::string>(found.begin(), found.end());
}

} // namespace rktest

#endif
