// What the server units share and the C interface does not show: the slot record, the
// connections a server thread keeps, the work that other threads queue for it, and the
// protocol table.
#ifndef RK_SERVER_INTERNAL_H
#define RK_SERVER_INTERNAL_H

#include "rkServer.h"

#include <libwebsockets.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rk
{

// One frame waiting for its connection's writeable callback: LWS_PRE bytes of room for
// the library, then the payload.
struct Frame
{
  std::vector<unsigned char> bytes;
  bool text = false;
  const char* failure = nullptr; // printed when the write fails
};

// A WebSocket connection of a server; touched on the server's thread only.
struct Connection
{
  lws* wsi = nullptr;
  int state = 0;     // stream state of a binary connection
  bool drop = false; // close with 1001 at the next writeable callback
  std::deque<Frame> out;
  // The frame written last: a WebSocket extension (permessage-deflate) may still read
  // it after the write returns, until the library calls for the next write.
  Frame sent;
  std::string rx;    // text message being received
};

// Work queued by another thread for a server thread.
struct Pending
{
  enum Kind { Text, Drop } kind = Text;
  lws* wsi = nullptr;
  Frame frame;
};

// One slot of the server table.  uiCount, uiClients, status, lwsContext, accepting and
// pending are read by other threads under tableMutex(); the connection lists and the
// buffer belong to the server thread.
struct Server
{
  int uiCount = 0;
  std::vector<void*> uiClients;
  std::atomic<int> status{-1}; // 1 running, 0 stop requested, -1 free
  int index = 0;
  lws_context* lwsContext = nullptr;
  rkContext* context = nullptr;
  std::vector<unsigned char> buffer;
  std::string iface; // the interface the application named; the library keeps its text

  bool accepting = false; // queued work may still be handed to this server
  std::thread thread;
  lws_sorted_usec_list_t cycleTimer;
  std::vector<Connection*> binaries;
  std::vector<Connection*> texts;
  std::vector<Pending> pending;
};

std::mutex& tableMutex();

// The slot of a connection's library context; ends the process when there is none.
Server* slotOf(lws* wsi);

// The protocol table and the extension list of every server.
const lws_protocols* protocols();
const lws_extension* extensions();

// On the server thread: moves queued work to its connections.
void takePending(Server* server);

// On the server thread, when a connection may write: sends its next frame or closes it
// when a drop was asked for.  0, or -1 to close the connection.
int writeNext(Connection* connection);

// A remote text fit for a log line: control characters removed.
std::string printable(const char* text, std::size_t length);

} // namespace rk

#endif
