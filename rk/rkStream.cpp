// The binary graphics stream: the records of the view, thumbnail, colour key and
// primitive messages, their packing into the send buffer with frames split where the
// buffer fills, what each connection state is sent, and the end-of-cycle bookkeeping
// that turns what was sent into the new state of the scene.
#include "rkInternal.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace
{

// A message's content never passes this, so that a closing word always fits.
constexpr long long kLimit = RK_BUFLEN - 4;
// Closes a frame whose message goes on in a further frame; rk_writeBuf appends it just before a
// flush.
constexpr std::uint32_t kContinueWord = 0x00000000;
// Closes the last frame of a message. It equals opWord(7, 0).
constexpr std::uint32_t kEndWord = 0x07000000;

// Loaded once per write, so the null test and the call in rk_writeBinary see the same pointer even
// if another thread swaps the writer in between.
std::atomic<rkBinaryWriter> binaryWriter{nullptr};

// The operation sits in the top byte, so `low` must stay below 2^24 or it would spill into it.
// opWord(4, 3) gives 0x04000003.
constexpr std::uint32_t opWord(std::uint32_t op, std::uint32_t low) { return op << 24 | low; }

// Least significant byte first whatever the host's order: 0x07000000 goes out as 00 00 00 07. None
// of the put functions checks for space; callers make sure of it beforehand.
void putWord(unsigned char* b, int& pos, std::uint32_t w)
{
  for (int k = 0; k < 4; k++)
    b[pos + k] = static_cast<unsigned char>(w >> (8 * k));
  pos += 4;
}

void putFloat(unsigned char* b, int& pos, float f)
{
  std::uint32_t w;
  // Copies the bit pattern without converting the value, so 1.0f travels as the word 0x3F800000.
  std::memcpy(&w, &f, 4);
  putWord(b, pos, w);
}

void putBytes(unsigned char* b, int& pos, const void* data, long long n)
{
  std::memcpy(b + pos, data, static_cast<std::size_t>(n));
  pos += static_cast<int>(n);
}

void putZeros(unsigned char* b, int& pos, long long n)
{
  std::memset(b + pos, 0, static_cast<std::size_t>(n));
  pos += static_cast<int>(n);
}

// One data block: a count word and its values, padded to a whole word.
enum class Values { Floats, Indices16, Bytes };

// Only points at the values, so the arrays must outlive the call to put.
struct Block
{
  std::uint32_t count;
  const void* data;
  long long n; // values
  Values kind;

  // Size of the values with padding but without the count word. Three 16-bit indices take 2 * 3 +
  // 2 = 8 bytes, four take 8 with no padding.
  long long bytes() const
  {
    switch (kind)
    {
    case Values::Floats: return 4 * n;
    case Values::Indices16: return 2 * n + (n % 2 ? 2 : 0);
    default: return rk::roundUp4(n);
    }
  }
  long long size() const { return 4 + bytes(); }
  void put(unsigned char* b, int& pos) const
  {
    putWord(b, pos, count);
    // Taken after the count word, so that the padding below is worked out from the values alone.
    const int start = pos;
    if (kind == Values::Floats)
      for (long long k = 0; k < n; k++)
        putFloat(b, pos, static_cast<const float*>(data)[k]);
    else if (kind == Values::Indices16)
      for (long long k = 0; k < n; k++)
      {
        const unsigned short v = static_cast<const unsigned short*>(data)[k];
        b[pos++] = static_cast<unsigned char>(v & 0xFF);
        b[pos++] = static_cast<unsigned char>(v >> 8);
      }
    else
      putBytes(b, pos, data, n);
    // Fills up to bytes(), so put writes exactly size() bytes. The room checks rely on this
    // agreement.
    putZeros(b, pos, bytes() - (pos - start));
  }
};

Block floats(long long n, const float* v) { return {std::uint32_t(n), v, n, Values::Floats}; }
Block indices(long long n, const unsigned short* v)
{
  return {std::uint32_t(n), v, n, Values::Indices16};
}
Block bytes(long long n, const unsigned char* v)
{
  return {std::uint32_t(n), v, n, Values::Bytes};
}

// Makes room for a record of `size` bytes, flushing the buffer when needed; false (and
// the message) when the record cannot fit even in an empty buffer.
bool room(void* connection, unsigned char* buffer, long long size, int* position)
{
  // Tested before any flush, so a record that is refused leaves the buffer and the position as
  // they were.
  if (size > kLimit)
  {
    std::printf(" Oops! npack = %lld  BUFLEN = %d\n", size, RK_BUFLEN);
    return false;
  }
  // May send the buffer and set *position to 0, so callers must read the position only after this
  // call.
  rk_writeBuf(connection, buffer, static_cast<std::size_t>(size), position);
  return true;
}

// A record of two words, the primitive's name and its blocks.
void putRecord(unsigned char* b, int& pos, std::uint32_t w0, std::uint32_t w1,
               const rkGPrim* g, const Block* blocks, int nBlocks)
{
  putWord(b, pos, w0);
  putWord(b, pos, w1);
  putBytes(b, pos, g->name, g->nameLen);
  for (int k = 0; k < nBlocks; k++)
    blocks[k].put(b, pos);
}

long long recordSize(const rkGPrim* g, const Block* blocks, int nBlocks)
{
  // Must count just what putRecord writes. A 4-byte name and one block of 6 floats give 8 + 4 + (4
  // + 24) = 40 bytes.
  long long size = 8 + g->nameLen;
  for (int k = 0; k < nBlocks; k++)
    size += blocks[k].size();
  return size;
}

// Packs one record after a room check; skipped (with the message) when too large.
bool packRecord(void* connection, unsigned char* buffer, int* position, std::uint32_t w0,
                std::uint32_t w1, const rkGPrim* g, const Block* blocks, int nBlocks)
{
  if (!room(connection, buffer, recordSize(g, blocks, nBlocks), position))
    return false;
  putRecord(buffer, *position, w0, w1, g, blocks, nBlocks);
  return true;
}

// Type in the top byte, data kinds in bits 16 to 23, name length in the low 16 bits: typeWord(1,
// 2, 8) is 0x01020008.
std::uint32_t typeWord(int gType, int kinds, int nameLen)
{
  return opWord(std::uint32_t(gType), std::uint32_t(kinds) << 16 | std::uint32_t(nameLen));
}

// Writes one message (or its last frame) of `length` bytes from the buffer's start.
int writeMessage(void* connection, unsigned char* buffer, int length, const char* failure)
{
  const int status = rk_writeBinary(connection, buffer, static_cast<std::size_t>(length));
  if (status < 0 && failure)
    std::fprintf(stderr, "%s", failure);
  return status;
}

void sendView(void* connection, const rkContext* c, unsigned char* b)
{
  int pos = 0;
  putWord(b, pos, opWord(8, 0));
  // The order of these twelve floats is the layout of the record. With the two words around them
  // the message is always 56 bytes, hence no size check.
  const float view[] = {c->fov,       c->zNear,     c->zFar,      c->eye[0],
                        c->eye[1],    c->eye[2],    c->center[0], c->center[1],
                        c->center[2], c->up[0],     c->up[1],     c->up[2]};
  for (float f : view)
    putFloat(b, pos, f);
  putWord(b, pos, kEndWord);
  writeMessage(connection, b, pos, "ERROR sending Binary Data (sendGPrimI)!");
}

void sendThumbnail(void* connection, const rkContext* c, unsigned char* b)
{
  // The 16 bytes are the operation, width, height and closing words. 4LL makes the product 64 bits
  // wide before it can overflow an int.
  const long long size = 16 + 4LL * c->thumbWidth * c->thumbHeight;
  // Compared with RK_BUFLEN rather than kLimit because the size already includes the closing word.
  // A thumbnail is never split over frames; one that is too large is dropped.
  if (size > RK_BUFLEN)
  {
    std::printf(" Oops! npack = %lld  BUFLEN = %d\n", size, RK_BUFLEN);
    return;
  }
  int pos = 0;
  putWord(b, pos, opWord(10, 0));
  putWord(b, pos, std::uint32_t(c->thumbWidth));
  putWord(b, pos, std::uint32_t(c->thumbHeight));
  putBytes(b, pos, c->thumbPixels, size - 16);
  putWord(b, pos, kEndWord);
  writeMessage(connection, b, pos, "ERROR sending Binary Data (sendGPrimTN)!");
}

void sendKey(void* connection, const rkContext* c, unsigned char* b)
{
  int pos = 0;
  // With no key to show, the record still goes out, with a title length and a colour count of
  // zero.
  if (c->keyTitleLen < 0 || c->keyCount == 0)
  {
    putWord(b, pos, opWord(9, 0));
    putWord(b, pos, 0);
  }
  else
  {
    // rk_cycleDone negates the count once the key has been sent, so the magnitude is the number of
    // colours. The cast comes before the minus so that the lowest int does not overflow.
    const long long count = c->keyCount < 0 ? -(long long)c->keyCount : c->keyCount;
    // 20 covers two leading words, two limits and the closing word; each colour adds three floats.
    // A 4-byte title with 256 colours needs 20 + 4 + 3072 = 3096 bytes.
    const long long size = 20 + (long long)c->keyTitleLen + 12 * count;
    if (size > RK_BUFLEN)
    {
      std::printf(" Oops! npack = %lld  BUFLEN = %d\n", size, RK_BUFLEN);
      return;
    }
    putWord(b, pos, opWord(9, std::uint32_t(c->keyTitleLen)));
    putWord(b, pos, std::uint32_t(count));
    putBytes(b, pos, c->keyTitle, c->keyTitleLen);
    putFloat(b, pos, c->keyLimits[0]);
    putFloat(b, pos, c->keyLimits[1]);
    for (long long k = 0; k < 3 * count; k++)
      putFloat(b, pos, c->keyColors[k]);
  }
  putWord(b, pos, kEndWord);
  writeMessage(connection, b, pos, "ERROR sending Binary Data (sendGPrimK)!");
}

// Must match putHeader field by field, since the room check relies on it. With an 8-byte name,
// points need 36 bytes and triangles 28 + 8 + 40 + 12 = 88.
long long headerSize(const rkGPrim* g)
{
  return 28 + g->nameLen + (g->gType != RK_POINTS ? 40 : 0) + (g->gType == RK_TRIANGLES ? 12 : 0);
}

void putHeader(unsigned char* b, int& pos, const rkGPrim* g)
{
  putWord(b, pos, opWord(1, std::uint32_t(g->stripeCount)));
  putWord(b, pos, typeWord(g->gType, 0, g->nameLen));
  putBytes(b, pos, g->name, g->nameLen);
  putWord(b, pos, std::uint32_t(g->attrs));
  putFloat(b, pos, g->pointSize);
  for (float f : g->pointColor)
    putFloat(b, pos, f);
  if (g->gType == RK_POINTS)
    return;
  putFloat(b, pos, g->lineWidth);
  for (const float* colour : {g->lineColor, g->faceColor, g->backColor})
    for (int k = 0; k < 3; k++)
      putFloat(b, pos, colour[k]);
  if (g->gType == RK_TRIANGLES)
    for (float f : g->normal)
      putFloat(b, pos, f);
}

// The block a stripe sends for one changed kind, with the type and kind words of its
// update segment; false when the stripe has no such data.
bool changedBlock(const rkGPrim* g, const rkStripe& s, int bit, Block& block, int& type,
                  int& kind)
{
  // Defaults for the kinds that belong to the primitive's own type; the cases below override them
  // where needed. The block may be filled even when the result is false, so callers must test the
  // result first.
  type = g->gType;
  kind = bit;
  switch (bit)
  {
  case RK_DATA_VERTICES:
    block = floats(3LL * s.vertexCount, s.vertices);
    return s.vertexCount > 0 && s.vertices;
  case RK_DATA_INDICES:
    block = indices(s.indexCount, s.indices16);
    return s.indices16 != nullptr;
  case RK_DATA_COLORS:
    block = bytes(3LL * s.vertexCount, s.colors);
    return s.colors != nullptr;
  case RK_DATA_NORMALS:
    type = RK_TRIANGLES;
    block = floats(3LL * s.vertexCount, s.normals);
    return g->gType == RK_TRIANGLES && s.normals;
  case RK_DATA_POINT_INDICES:
    // The three index lists share one kind bit, and the type word tells them apart: 0 for the
    // point list, 1 for the line list, the primitive's own type for the main list.
    type = 0;
    kind = RK_DATA_INDICES;
    block = indices(s.pIndexCount, s.pIndices16);
    return s.pIndices16 != nullptr;
  case RK_DATA_LINE_INDICES:
    type = 1;
    kind = RK_DATA_INDICES;
    block = indices(s.lIndexCount, s.lIndices16);
    return s.lIndices16 != nullptr;
  default:
    return false;
  }
}

// The update segments of a changed primitive, kind by kind, stripe by stripe; arrow
// data goes once, as stripe 0.
void packUpdates(const rkGPrim* g, void* connection, unsigned char* buffer, int* position)
{
  const int n = g->nameLen;
  for (int bit : {RK_DATA_VERTICES, RK_DATA_INDICES, RK_DATA_COLORS, RK_DATA_NORMALS,
                  RK_DATA_POINT_INDICES, RK_DATA_LINE_INDICES})
  {
    if (!(g->updateFlags & bit))
      continue;
    if (bit == RK_DATA_NORMALS && rk::hasArrows(g))
    {
      // Arrow data is held by the primitive and not by its stripes, three floats per line index
      // entry: 10 entries give 30 floats.
      const Block block = floats(3LL * g->lIndexCount, g->normals);
      packRecord(connection, buffer, position, opWord(4, 0), typeWord(RK_LINES, bit, n), g,
                 &block, 1);
      continue;
    }
    for (int j = 0; j < g->stripeCount; j++)
    {
      Block block;
      int type = 0, kind = 0;
      // A record that is too large is left out with a message, and the remaining stripes and kinds
      // still go.
      if (changedBlock(g, g->stripes[j], bit, block, type, kind))
        packRecord(connection, buffer, position, opWord(4, std::uint32_t(j)),
                   typeWord(type, kind, n), g, &block, 1);
    }
  }
}

bool anyChange(const rkContext* c)
{
  // A pending removal of everything needs a message even when no primitive is left to carry a
  // flag.
  if (c->removeAll)
    return true;
  for (int i = 0; i < c->gPrimCount; i++)
    if (c->gPrims[i].updateFlags != 0)
      return true;
  return false;
}

// The primitive message of one connection.
void sendPrimitives(void* connection, rkContext* c, unsigned char* buffer, int mode)
{
  int pos = 0;
  // Goes first, so that the clearing comes before any primitives packed into the same message. The
  // zero name length sets it apart from the removal of one named primitive below.
  if (c->removeAll)
  {
    room(connection, buffer, 8, &pos);
    putWord(buffer, pos, opWord(2, 0));
    putWord(buffer, pos, 0);
  }
  for (int i = 0; i < c->gPrimCount; i++)
  {
    rkGPrim* g = &c->gPrims[i];
    const int flags = g->updateFlags;
    if (flags & RK_UPDATE_REMOVE)
    {
      // In mode -1 the connection is being sent the whole scene, so a primitive on its way out is
      // simply omitted. It is not marked as sent either, which leaves the removal pending for
      // connections in mode 0.
      if (mode == -1 || !room(connection, buffer, 8 + g->nameLen, &pos))
        continue;
      putWord(buffer, pos, opWord(2, 0));
      putWord(buffer, pos, std::uint32_t(g->nameLen) & 0xFFFF);
      putBytes(buffer, pos, g->name, g->nameLen);
      // rk_cycleDone releases a primitive only when this bit is set beside RK_UPDATE_REMOVE.
      g->updateFlags |= RK_UPDATE_REMOVAL_SENT;
    }
    else if ((flags & RK_UPDATE_NEW) || mode == -1)
    {
      // Keeps the header whole within one frame. If it cannot fit, the stripes are skipped too, as
      // they would have no header to belong to.
      if (!room(connection, buffer, headerSize(g), &pos))
        continue;
      putHeader(buffer, pos, g);
      rk_packStripes(g, connection, buffer, &pos);
    }
    else if (flags != 0)
      packUpdates(g, connection, buffer, &pos);
  }
  // Needs no room check: records stop at kLimit, which leaves these four bytes free.
  putWord(buffer, pos, kEndWord);
  const int status = rk_writeBinary(connection, buffer, static_cast<std::size_t>(pos));
  if (status < 0)
    std::fprintf(stderr, "ERROR Sending Binary Data = %d, len = %d (sendGPrim)!\n", status,
                 pos);
}

} // namespace

extern "C" {

void rk_setBinaryWriter(rkBinaryWriter writer)
{
  binaryWriter.store(writer);
}

int rk_writeBinary(void* connection, unsigned char* data, size_t length)
{
  const rkBinaryWriter writer = binaryWriter.load();
  // With no writer set each write reports -1, which callers treat as a failed send.
  return writer ? writer(connection, data, length) : -1;
}

void rk_writeBuf(void* connection, unsigned char* buffer, size_t size, int* position)
{
  // Fitting exactly is allowed. If RK_BUFLEN were 1000, kLimit would be 996: at position 900 a
  // record of 96 bytes stays in this frame, while one of 97 flushes first.
  if (static_cast<long long>(*position) + static_cast<long long>(size) <= kLimit)
    return;
  putWord(buffer, *position, kContinueWord);
  // The position already counts the continue word. Afterwards it returns to 0 even on failure, so
  // packing goes on with an empty buffer.
  if (rk_writeBinary(connection, buffer, static_cast<std::size_t>(*position)) < 0)
    std::fprintf(stderr, "ERROR Sending Binary Data (rk_writeBuf)!\n");
  *position = 0;
}

void rk_packStripes(rkGPrim* g, void* connection, unsigned char* buffer, int* position)
{
  const int n = g->nameLen;
  for (int j = 0; j < g->stripeCount; j++)
  {
    const rkStripe& s = g->stripes[j];
    if (s.vertexCount == 0 || !s.vertices)
      continue;
    const long long v3 = 3LL * s.vertexCount;
    // Blocks are added in a fixed order, and `kinds` gathers a bit for each kind present, so the
    // type word tells which blocks follow.
    Block blocks[5];
    int nBlocks = 0, kinds = RK_DATA_VERTICES;
    blocks[nBlocks++] = floats(v3, s.vertices);
    if (s.indices16)
    {
      blocks[nBlocks++] = indices(s.indexCount, s.indices16);
      kinds |= RK_DATA_INDICES;
    }
    if (s.colors)
    {
      blocks[nBlocks++] = bytes(v3, s.colors);
      kinds |= RK_DATA_COLORS;
    }
    if (s.normals)
    {
      blocks[nBlocks++] = floats(v3, s.normals);
      kinds |= RK_DATA_NORMALS;
    }
    // Arrow data belongs to the whole primitive, so it travels once, with the first stripe, under
    // the same bit as normals.
    if (j == 0 && rk::hasArrows(g))
    {
      blocks[nBlocks++] = floats(3LL * g->lIndexCount, g->normals);
      kinds |= RK_DATA_NORMALS;
    }
    // A stripe that cannot be sent is skipped with its point and line indices.
    if (!packRecord(connection, buffer, position, opWord(3, j), typeWord(g->gType, kinds, n),
                    g, blocks, nBlocks))
      continue;
    // Sent as a record of its own because the main record has already used the index bit for the
    // stripe's main list.
    if (s.pIndices16)
    {
      const Block block = indices(s.pIndexCount, s.pIndices16);
      packRecord(connection, buffer, position, opWord(3, j), typeWord(0, 2, n), g, &block, 1);
    }
    if (s.lIndices16)
    {
      const Block block = indices(s.lIndexCount, s.lIndices16);
      packRecord(connection, buffer, position, opWord(3, j), typeWord(1, 2, n), g, &block, 1);
    }
  }
}

// Mode 1 sends the view alone, -1 the whole scene and 0 only what changed. Thumbnail, key and
// primitives each go as a separate message, reusing the buffer from its start.
int sendGPrim(void* connection, rkContext* context, unsigned char* buffer, int mode)
{
  if (!context || !buffer)
    return -1;
  rkContext* c = context;
  if (mode == 1)
  {
    sendView(connection, c, buffer);
    return 0;
  }
  if (c->thumbWidth > 0 && c->thumbHeight > 0 && c->thumbPixels)
    sendThumbnail(connection, c, buffer);
  // A positive count is a key not yet sent and a negative one a key sent in an earlier cycle. With
  // keyCount at -256, mode 0 skips it but a connection in mode -1 still receives it.
  if (c->keyTitleLen == -1 || c->keyCount > 0 || (mode == -1 && c->keyCount != 0))
    sendKey(connection, c, buffer);
  if (!c->gPrims)
    return -1;
  // Spares connections that are up to date an empty message.
  if (mode == 0 && !anyChange(c))
    return 0;
  sendPrimitives(connection, c, buffer, mode);
  return 0;
}

// Each connection needs its own state, starting at 0: the first step sends the view, the second
// the whole scene, and later ones the changes.
void rk_streamStep(void* connection, rkContext* context, unsigned char* buffer, int* state)
{
  if (!context || !state)
    return;
  switch (*state)
  {
  case 0:
    sendGPrim(connection, context, buffer, 1);
    *state = 1;
    break;
  case 1:
    sendGPrim(connection, context, buffer, -1);
    *state = 2;
    break;
  default:
    sendGPrim(connection, context, buffer, 0);
    break;
  }
}

// Call it once all connections have been stepped for the cycle. It clears the update flags, so a
// connection stepped afterwards in state 2 would miss those changes.
void rk_cycleDone(rkContext* context)
{
  if (!context)
    return;
  rkContext* c = context;
  if (c->gPrims)
  {
    if (c->keyTitleLen == -1)
      c->keyTitleLen = 0;
    // Keeps the number of colours while marking the key as sent; sendKey takes the magnitude.
    if (c->keyCount > 0)
      c->keyCount = -c->keyCount;
    c->removeAll = 0;
    const int sent = RK_UPDATE_REMOVE | RK_UPDATE_REMOVAL_SENT;
    int kept = 0;
    for (int i = 0; i < c->gPrimCount; i++)
    {
      rkGPrim& g = c->gPrims[i];
      if ((g.updateFlags & sent) == sent)
      {
        rk::releaseGPrim(&g);
        continue;
      }
      // A primitive whose removal has not yet been packed keeps its flags and is tried again next
      // cycle.
      if (!(g.updateFlags & RK_UPDATE_REMOVE))
        g.updateFlags = 0;
      // Closes the gaps left by released primitives while keeping the order. If the middle one of
      // three goes, slot 2 is copied to slot 1 and the count becomes 2.
      if (kept != i)
        c->gPrims[kept] = g;
      kept++;
    }
    // The vacated slots still hold the pointers of primitives moved down, so they are zeroed to
    // leave a single owner for each array.
    for (int i = kept; i < c->gPrimCount; i++)
      std::memset(&c->gPrims[i], 0, sizeof(rkGPrim));
    c->gPrimCount = kept;
  }
  rk::serverRelease(c);
}

} // extern "C"
