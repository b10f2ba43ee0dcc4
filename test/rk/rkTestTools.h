// Shared pieces of the rk tests: a recording frame writer, the cube of the viewer's
// test scene as data items, and a reader that splits recorded frames back into
// messages and records, checking every padding byte on the way.
#ifndef RK_TEST_TOOLS_H
#define RK_TEST_TOOLS_H

#include "rk.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace rktest
{

using Bytes = std::vector<unsigned char>;

// Frames written to each connection, in order.  Connections are the addresses of
// small tokens the tests own.
class Recorder
{
public:
  static Recorder& instance()
  {
    static Recorder r;
    return r;
  }
  static int write(void* connection, unsigned char* data, size_t length)
  {
    Recorder& r = instance();
    std::lock_guard<std::mutex> lock(r.mutex_);
    if (r.failing_)
      return -1;
    r.frames_[connection].emplace_back(data, data + length);
    return static_cast<int>(length);
  }
  void clear()
  {
    std::lock_guard<std::mutex> lock(mutex_);
    frames_.clear();
    failing_ = false;
  }
  void setFailing(bool failing)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    failing_ = failing;
  }
  // Takes the frames recorded for a connection so far.
  std::vector<Bytes> take(void* connection)
  {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Bytes> out;
    out.swap(frames_[connection]);
    return out;
  }

private:
  std::mutex mutex_;
  std::map<void*, std::vector<Bytes>> frames_;
  bool failing_ = false;
};

inline std::uint32_t wordAt(const Bytes& b, std::size_t at)
{
  return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
         std::uint32_t(b[at + 3]) << 24;
}

inline float floatAt(const Bytes& b, std::size_t at)
{
  const std::uint32_t w = wordAt(b, at);
  float f;
  std::memcpy(&f, &w, 4);
  return f;
}

constexpr std::uint32_t kEnd = 0x07000000;

// Joins frames into messages: a frame ending in the zero word goes on in the next one.
// Each message keeps its closing word.  Returns false when a frame ends otherwise.
inline bool joinFrames(const std::vector<Bytes>& frames, std::vector<Bytes>& messages)
{
  Bytes pending;
  for (const Bytes& f : frames)
  {
    if (f.size() < 4 || f.size() % 4 != 0)
      return false;
    const std::uint32_t last = wordAt(f, f.size() - 4);
    if (last == 0)
    {
      pending.insert(pending.end(), f.begin(), f.end() - 4);
      continue;
    }
    if (last != kEnd)
      return false;
    pending.insert(pending.end(), f.begin(), f.end());
    messages.push_back(pending);
    pending.clear();
  }
  return pending.empty();
}

// One record of a message as read back.
struct Record
{
  int op = 0;             // high byte of the first word
  std::uint32_t low = 0;  // its low 24 bits
  int gType = -1;         // high byte of the second word (primitive records)
  int kinds = 0;          // bits 16-23 of the second word
  std::string name;       // without padding
  std::size_t size = 0;   // bytes of the record
  std::vector<std::uint32_t> counts;   // count words of the data blocks
  std::vector<float> reals;            // floats: header values or the blocks' floats
  std::vector<unsigned> values;        // 16-bit indices and bytes of the blocks
  bool removeAll = false;
};

// Reads the records of one message; a failure names what did not fit.
class MessageReader
{
public:
  explicit MessageReader(const Bytes& m) : m_(m) {}

  std::vector<Record> records()
  {
    std::vector<Record> out;
    while (at_ + 4 <= m_.size())
    {
      const std::uint32_t w = wordAt(m_, at_);
      if (w == kEnd)
      {
        at_ += 4;
        break;
      }
      Record r;
      const std::size_t start = at_;
      r.op = int(w >> 24);
      r.low = w & 0xFFFFFF;
      at_ += 4;
      switch (r.op)
      {
      case 8: reals(r, 12); break;
      case 10: thumbnail(r); break;
      case 9: key(r); break;
      case 1: header(r); break;
      case 2: removal(r); break;
      case 3:
      case 4: data(r); break;
      default: ADD_FAILURE() << "unknown opcode " << r.op << " at " << start; return out;
      }
      if (failed_)
        return out;
      r.size = at_ - start;
      out.push_back(r);
    }
    EXPECT_EQ(at_, m_.size()) << "message does not end with its closing word";
    return out;
  }

private:
  bool need(std::size_t n)
  {
    if (at_ + n > m_.size())
    {
      ADD_FAILURE() << "record passes the end of the message at " << at_;
      failed_ = true;
      return false;
    }
    return true;
  }
  std::uint32_t word()
  {
    if (!need(4))
      return 0;
    const std::uint32_t w = wordAt(m_, at_);
    at_ += 4;
    return w;
  }
  void reals(Record& r, std::size_t n)
  {
    for (std::size_t k = 0; k < n && need(4); k++, at_ += 4)
      r.reals.push_back(floatAt(m_, at_));
  }
  void padding(std::size_t n)
  {
    for (std::size_t k = 0; k < n && need(1); k++, at_++)
      EXPECT_EQ(m_[at_], 0) << "padding byte at " << at_;
  }
  void name(Record& r, std::size_t n)
  {
    if (!need(n))
      return;
    const char* p = reinterpret_cast<const char*>(&m_[at_]);
    r.name.assign(p, strnlen(p, n));
    at_ += r.name.size();
    EXPECT_GT(n, r.name.size()) << "name without a zero byte";
    padding(n - r.name.size());
  }
  void thumbnail(Record& r)
  {
    const std::uint32_t w = word(), h = word();
    r.counts = {w, h};
    for (std::size_t k = 0; k < std::size_t(w) * h && need(4); k++, at_ += 4)
      r.values.push_back(wordAt(m_, at_));
  }
  void key(Record& r)
  {
    const std::uint32_t count = word();
    r.counts.push_back(count);
    if (r.low == 0)
      return;
    name(r, r.low);
    reals(r, 2 + 3 * std::size_t(count));
  }
  void header(Record& r)
  {
    const std::uint32_t w = word();
    r.gType = int(w >> 24);
    name(r, w & 0xFFFF);
    r.values.push_back(word()); // attributes
    reals(r, r.gType == 0 ? 4 : r.gType == 1 ? 14 : 17);
  }
  void removal(Record& r)
  {
    const std::uint32_t n = word();
    r.removeAll = n == 0;
    if (!r.removeAll)
      name(r, n & 0xFFFF);
  }
  void block(Record& r, int kind)
  {
    const std::uint32_t count = word();
    r.counts.push_back(count);
    if (kind == 1 || kind == 8)
      reals(r, count);
    else if (kind == 2)
    {
      for (std::size_t k = 0; k < count && need(2); k++, at_ += 2)
        r.values.push_back(unsigned(m_[at_]) | unsigned(m_[at_ + 1]) << 8);
      padding(count % 2 ? 2 : 0);
    }
    else
    {
      for (std::size_t k = 0; k < count && need(1); k++, at_++)
        r.values.push_back(m_[at_]);
      padding((4 - count % 4) % 4);
    }
  }
  void data(Record& r)
  {
    const std::uint32_t w = word();
    r.gType = int(w >> 24);
    r.kinds = int(w >> 16 & 0xFF);
    name(r, w & 0xFFFF);
    for (int kind : {1, 2, 4, 8})
      if (r.kinds & kind)
        block(r, kind);
  }

  const Bytes& m_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

// All records a connection received in the frames recorded so far, message by message.
inline std::vector<std::vector<Record>> received(void* connection)
{
  std::vector<Bytes> messages;
  EXPECT_TRUE(joinFrames(Recorder::instance().take(connection), messages));
  std::vector<std::vector<Record>> out;
  for (const Bytes& m : messages)
    out.push_back(MessageReader(m).records());
  return out;
}

// Owns a context, a send buffer and the writer for one test.
class Scene
{
public:
  Scene(int bias = 0) : buffer_(RK_BUFLEN + 4)
  {
    const float eye[3] = {0, 0, 7}, center[3] = {0, 0, 0}, up[3] = {0, 1, 0};
    context_ = rk_newContext(bias, 30, 1, 10, eye, center, up);
    Recorder::instance().clear();
    rk_setBinaryWriter(&Recorder::write);
  }
  ~Scene()
  {
    rk_freeContext(&context_);
    rk_setBinaryWriter(nullptr);
    Recorder::instance().clear();
  }
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  rkContext* context() { return context_; }
  unsigned char* buffer() { return buffer_.data(); }

  // One server cycle over the given connections and their states.
  void cycle(const std::vector<std::pair<void*, int*>>& connections)
  {
    rk_serverHold(context_);
    for (const auto& c : connections)
      rk_streamStep(c.first, context_, buffer(), c.second);
    rk_cycleDone(context_);
  }

private:
  rkContext* context_ = nullptr;
  std::vector<unsigned char> buffer_;
};

// The cube of the viewer's test scene: 24 vertices, four per face.
struct Cube
{
  float vertices[72];
  float normals[72];
  unsigned char colors[72];
  int triangles[36];
  int outline[48];

  explicit Cube(const float offset[3] = nullptr)
  {
    static const float p[24][3] = {
      {1, 1, 1},   {-1, 1, 1},   {-1, -1, 1},  {1, -1, 1},   {1, 1, 1},    {1, -1, 1},
      {1, -1, -1}, {1, 1, -1},   {1, 1, 1},    {1, 1, -1},   {-1, 1, -1},  {-1, 1, 1},
      {-1, 1, 1},  {-1, 1, -1},  {-1, -1, -1}, {-1, -1, 1},  {-1, -1, -1}, {1, -1, -1},
      {1, -1, 1},  {-1, -1, 1},  {1, -1, -1},  {-1, -1, -1}, {-1, 1, -1},  {1, 1, -1}};
    static const float n[6][3] = {{0, 0, 1},  {1, 0, 0},  {0, 1, 0},
                                  {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    static const unsigned char c[6][3] = {{0, 0, 255},   {255, 0, 0},   {0, 255, 0},
                                          {255, 255, 0}, {255, 0, 255}, {0, 255, 255}};
    for (int v = 0; v < 24; v++)
      for (int k = 0; k < 3; k++)
      {
        vertices[3 * v + k] = p[v][k] + (offset ? offset[k] : 0.0f);
        normals[3 * v + k] = n[v / 4][k];
        colors[3 * v + k] = c[v / 4][k];
      }
    for (int f = 0; f < 6; f++)
    {
      const int a = 4 * f;
      const int tri[6] = {a, a + 1, a + 2, a, a + 2, a + 3};
      const int ring[8] = {a, a + 1, a + 1, a + 2, a + 2, a + 3, a + 3, a};
      std::memcpy(triangles + 6 * f, tri, sizeof tri);
      std::memcpy(outline + 8 * f, ring, sizeof ring);
    }
  }
};

// Items freed at the end of a test unless a primitive took them over.
class Items
{
public:
  ~Items()
  {
    for (rkItem& item : items_)
      rk_releaseItem(&item);
  }
  // Adds an item through rk_setData and expects it to succeed.
  Items& add(int type, int count, const void* data, int kind)
  {
    items_.push_back(rkItem{});
    EXPECT_EQ(rk_setData(type, count, data, kind, &items_.back()), 0) << "kind " << kind;
    return *this;
  }
  int size() const { return static_cast<int>(items_.size()); }
  rkItem* data() { return items_.data(); }
  rkItem& operator[](int i) { return items_[i]; }

private:
  std::vector<rkItem> items_;
};

// The triangle cube of the test scene; "Box#1" also gets the 24 point indices and
// attribute bit 16.
inline int addBox(rkContext* c, const char* name, int attrs, const float offset[3])
{
  Cube cube(offset);
  int all[24];
  for (int k = 0; k < 24; k++)
    all[k] = k;
  Items items;
  items.add(RK_TYPE_FLOAT, 24, cube.vertices, RK_DATA_VERTICES)
    .add(RK_TYPE_INT, 36, cube.triangles, RK_DATA_INDICES)
    .add(RK_TYPE_BYTE, 24, cube.colors, RK_DATA_COLORS)
    .add(RK_TYPE_FLOAT, 24, cube.normals, RK_DATA_NORMALS);
  if (std::string(name) == "Box#1")
  {
    items.add(RK_TYPE_INT, 24, all, RK_DATA_POINT_INDICES);
    attrs |= 16;
  }
  return rk_addGPrim(c, name, RK_TRIANGLES, attrs, items.size(), items.data());
}

} // namespace rktest

#endif
