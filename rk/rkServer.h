/*
 * rk web-viewer server: serves one scene (rkContext) per server to browsers.  Over HTTP
 * it hands out the viewer page "rk.html" and the icon "favicon.ico" from the process's
 * working directory; over WebSocket it offers "gprim-binary-protocol" (the binary
 * graphics stream of rk.h, server to browser) and "ui-text-protocol" (text both ways).
 *
 * Contract:
 *  - C interface; no exception leaves a call.  Connections are opaque pointers.
 *  - Slots: a process-wide table of fixed capacity (RK_MAX_SERVERS) guarded by a mutex.
 *    rk_openServer takes the first free slot (or the next unused one) and starts the
 *    server's thread; the slot index is the server's handle.  Each server's library
 *    context carries its slot as its user data.
 *  - Ownership: a server owns its scene from rk_openServer on (also when the start
 *    fails) and frees it when it ends.  The application changes the scene only through
 *    the calls of rk.h, under the scene's lock.
 *  - Lifetime: a server runs until its last "ui-text-protocol" connection closes, or
 *    until rk_closeServers, which stops every server, waits for its thread and empties
 *    the table.  A server whose browsers never open a text connection runs until then.
 *    rk_closeServers must not be called while the application holds a served scene's
 *    lock (rk_holdToggle): the server's thread waits for that lock before it can end.
 *  - Threads: every callback, the stream and the scene's textCallback run on the
 *    server's thread.  sendText, broadcastText and rk_dropClient may be called from any
 *    thread: they queue the work and wake the server; texts for a connection that is no
 *    longer open are dropped.  The list of rk_uiClients is the server's own and stays
 *    valid until the next text connection opens or closes.
 *  - Safety: a server listens on the loopback only, on 127.0.0.1 and (where the machine
 *    has IPv6) ::1, unless the caller names an interface, which is then used as named.
 *    It accepts a WebSocket handshake only when its Host is 127.0.0.1, localhost or
 *    [::1] with the server's port, and, when the request has an Origin, only when the
 *    Origin is "http://" or "https://" and such a host and port too; other handshakes
 *    are refused with "refused WebSocket handshake: Origin <origin> is not Host
 *    <host>" on standard error.  Peers are logged by their numeric address: no name
 *    lookup holds up the server's thread.  Remote texts that are logged (received
 *    texts, URIs, headers, peer addresses) lose their control characters and are
 *    printed with their length.
 *  - Text frames carry the text and a terminating zero byte.  The textCallback gets the
 *    whole message as received (fragments joined, at most RK_MAX_TEXT bytes kept) with
 *    a zero byte after it that the length does not count.
 *  - Diagnostics go to standard error, except " RX: " lines (standard output).
 */
#ifndef RK_SERVER_H
#define RK_SERVER_H

#include "rk.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Slots in the server table. */
#define RK_MAX_SERVERS 16
/* Bytes of one received text message that are kept. */
#define RK_MAX_TEXT (1 << 20)

/* Starts a server on port and interface (NULL: the IPv4 and IPv6 loopbacks), with TLS
 * when both paths are given, and the library options; the server takes over the
 * scene.  The slot index, or -1 (also when a loopback's port is taken). */
int rk_openServer(int port, const char *iface, const char *certPath, const char *keyPath,
                  int options, rkContext *context);
/* 1 running, 0 stopping or free; -2 for an index outside the table. */
int rk_serverState(int slot);
/* Open "ui-text-protocol" connections; -2 for an index outside the table. */
int rk_uiCount(int slot);
/* 0 with the slot's text connections in the order they opened; -2 (and 0, NULL) for
 * an index outside the table. */
int rk_uiClients(int slot, int *count, void ***clients);
/* Closes a connection of the slot with close status 1001 (going away). */
void rk_dropClient(int slot, void *connection);
/* One text frame on a "ui-text-protocol" connection. */
void sendText(void *connection, const char *text);
/* One text frame on every "ui-text-protocol" connection of every running server. */
void broadcastText(const char *text);
/* Prints " RX: " and the text (control characters removed) to standard output; usable
 * as a scene's textCallback. */
void rk_printText(void *connection, char *text, int length);
/* Prints "    <label> = <value>" to standard error for every request header that the
 * connection has (values without control characters). */
void rk_dumpHeaders(void *connection);
/* Stops every server, waits for its thread, frees its scene and empties the table. */
void rk_closeServers(void);
/* Starts a detached thread with the default stack size running function(argument);
 * 0, or -1 when no thread could be started. */
int rk_spawnThread(void (*function)(void *), void *argument);

#ifdef __cplusplus
}
#endif

#endif
