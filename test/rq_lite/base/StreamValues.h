// Test values for the data streams: a list of typed values (one of each primitive kind,
// with their edge values), written to and read back from any DataStream, and an encoder
// that lays the same values out as a binary stream of the other byte order would (each
// multi-byte element's memory image reversed), for the byte-swapping reader.
#ifndef TEST_RQ_LITE_BASE_STREAMVALUES_H
#define TEST_RQ_LITE_BASE_STREAMVALUES_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "rq/base/DataStream.h"
#include "rq/base/Interval.h"
#include "rq/base/Vector4D.h"

namespace RQTest
{

// A string value (null allowed) and a UID, told apart from plain numbers.
struct Text
{
  char const* text;
};
struct UID
{
  unsigned int value;
};

using Value = std::variant<Text, double, int, unsigned int, short, unsigned char, bool, UID, RQ::Vector2D,
                           RQ::Vector3D, RQ::Vector4D, RQ::Interval>;

// One of each kind, with the values that break encodings.
inline std::vector<Value> PrimitiveTable()
{
  return {
    Text{"plain"},
    Text{"<tag attr=\"v\"> & more"},
    Text{"tab\tand\nline feed"},
    Text{""},
    Text{nullptr},
    0.1,
    -1.0 / 3.0,
    DBL_MAX,
    -DBL_MIN,
    4.9406564584124654e-324, // the smallest subnormal
    -0.0,
    1e300,
    INT_MIN,
    INT_MAX,
    0u,
    UINT_MAX,
    static_cast<short>(SHRT_MIN),
    static_cast<short>(-2),
    static_cast<unsigned char>(0),
    static_cast<unsigned char>(255),
    true,
    false,
    UID{0},
    UID{0xDEADBEEFu},
    RQ::Vector2D(1.5, -0.1),
    RQ::Vector3D(1.0, 0.1, -2.5e-7),
    RQ::Vector4D(0.25, 1e-12, -7.0, 1.0 / 7.0),
    RQ::Interval(-3.0, 0.1),
  };
}

inline RQ::Error WriteValue(RQ::DataStream& stream, Value const& value)
{
  return std::visit(
    [&stream](auto const& v) -> RQ::Error {
      using T = std::decay_t<decltype(v)>;
      if constexpr (std::is_same_v<T, Text>)
        return stream.WriteCString(v.text);
      else if constexpr (std::is_same_v<T, double>)
        return stream.WriteReal64(v);
      else if constexpr (std::is_same_v<T, int>)
        return stream.WriteInt32(v);
      else if constexpr (std::is_same_v<T, unsigned int>)
        return stream.WriteUInt32(v);
      else if constexpr (std::is_same_v<T, short>)
        return stream.WriteInt16(v);
      else if constexpr (std::is_same_v<T, unsigned char>)
        return stream.WriteUInt8(v);
      else if constexpr (std::is_same_v<T, bool>)
        return stream.WriteBoolean(v);
      else if constexpr (std::is_same_v<T, UID>)
        return stream.WriteUID(v.value);
      else if constexpr (std::is_same_v<T, RQ::Vector2D>)
        return stream.WriteVector2(v);
      else if constexpr (std::is_same_v<T, RQ::Vector3D>)
        return stream.WriteVector3(v);
      else if constexpr (std::is_same_v<T, RQ::Vector4D>)
        return stream.WriteVector4(v);
      else
        return stream.WriteInterval(v);
    },
    value);
}

// Bit-identical reals (so that -0 and 0 differ).
inline bool SameBits(double a, double b)
{
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The components of a vector or interval in the order the streams carry them.
inline std::vector<double> Components(RQ::Vector2D const& v)
{
  return {v.U(), v.V()};
}
inline std::vector<double> Components(RQ::Vector3D const& v)
{
  return {v.X(), v.Y(), v.Z()};
}
inline std::vector<double> Components(RQ::Vector4D const& v)
{
  return {v.XW(), v.YW(), v.ZW(), v.W()};
}
inline std::vector<double> Components(RQ::Interval const& i)
{
  return {i.Min(), i.Max()};
}

inline bool SameReals(std::vector<double> const& a, std::vector<double> const& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!SameBits(a[i], b[i]))
      return false;
  return true;
}

// Reads one value of the expected kind and returns the read's error; with compare set, a
// value that differs is a test failure.
inline RQ::Error ReadAndCompare(RQ::DataStream& stream, Value const& expected, bool compare = true)
{
  return std::visit(
    [&stream, compare](auto const& want) -> RQ::Error {
      using T = std::decay_t<decltype(want)>;
      RQ::Error e;
      if constexpr (std::is_same_v<T, Text>)
      {
        char* text = nullptr;
        e = stream.ReadCString(&text);
        if (e == RQ::Error::No_errors)
        {
          EXPECT_NE(text, nullptr);
          if (compare)
          {
            EXPECT_STREQ(text ? text : "(null)", want.text ? want.text : "");
          }
        }
        else
        {
          EXPECT_EQ(text, nullptr);
        }
        std::free(text);
      }
      else if constexpr (std::is_same_v<T, double>)
      {
        double x = 0.0;
        e = stream.ReadReal64(&x);
        if (e == RQ::Error::No_errors && compare)
        {
          EXPECT_TRUE(SameBits(x, want)) << x << " read for " << want;
        }
      }
      else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, unsigned int> || std::is_same_v<T, short> ||
                         std::is_same_v<T, unsigned char> || std::is_same_v<T, bool>)
      {
        T x{};
        if constexpr (std::is_same_v<T, int>)
          e = stream.ReadInt32(&x);
        else if constexpr (std::is_same_v<T, unsigned int>)
          e = stream.ReadUInt32(&x);
        else if constexpr (std::is_same_v<T, short>)
          e = stream.ReadInt16(&x);
        else if constexpr (std::is_same_v<T, unsigned char>)
          e = stream.ReadUInt8(&x);
        else
          e = stream.ReadBoolean(&x);
        if (e == RQ::Error::No_errors && compare)
        {
          EXPECT_EQ(x, want);
        }
      }
      else if constexpr (std::is_same_v<T, UID>)
      {
        unsigned int x = 0;
        e = stream.ReadUID(&x);
        if (e == RQ::Error::No_errors && compare)
        {
          EXPECT_EQ(x, want.value);
        }
      }
      else
      {
        T x(0.0);
        if constexpr (std::is_same_v<T, RQ::Vector2D>)
          e = stream.ReadVector2(x);
        else if constexpr (std::is_same_v<T, RQ::Vector3D>)
          e = stream.ReadVector3(x);
        else if constexpr (std::is_same_v<T, RQ::Vector4D>)
          e = stream.ReadVector4(x);
        else
          e = stream.ReadInterval(x);
        if (e == RQ::Error::No_errors && compare)
        {
          EXPECT_TRUE(SameReals(Components(x), Components(want)));
        }
      }
      return e;
    },
    expected);
}

// A fixed header: schema "rq-6.6.1", no foreign schema, a fixed date.
inline RQ::DataStream::Header TestHeader()
{
  RQ::DataStream::Header header;
  std::strcpy(header.schemaPackage, "rq");
  header.schemaVersionCode = 0x06061400u;
  std::strcpy(header.date, "Wed Jun 30 21:49:08 1993");
  return header;
}

// Writes a whole stream: the header, one object "Values" with UID 7 holding the values,
// and the footer. Returns the first failure.
inline RQ::Error WriteStream(RQ::DataStream& stream, std::vector<Value> const& values)
{
  RQ::Error e = stream.WriteStreamHeader(TestHeader());
  if (e == RQ::Error::No_errors)
    e = stream.WriteObjectHeader("Values", 7);
  for (Value const& v : values)
    if (e == RQ::Error::No_errors)
      e = WriteValue(stream, v);
  if (e == RQ::Error::No_errors)
    e = stream.WriteObjectFooter();
  if (e == RQ::Error::No_errors)
    e = stream.WriteStreamFooter();
  return e;
}

// Reads back what WriteStream wrote up to the end of the data and returns the first
// failure; with compare set, the header, the object and every value are compared.
inline RQ::Error ReadStream(RQ::DataStream& stream, std::vector<Value> const& values, bool compare = true)
{
  RQ::DataStream::Header header;
  RQ::Error e = stream.ReadStreamHeader(header);
  if (e != RQ::Error::No_errors)
    return e;
  if (compare)
  {
    EXPECT_STREQ(header.schemaPackage, "rq");
    EXPECT_EQ(header.schemaVersionCode, 0x06061400u);
    EXPECT_STREQ(header.foreignSchemaPackage, "");
    EXPECT_EQ(header.foreignSchemaVersionCode, 0u);
  }
  char name[81];
  unsigned int uid = 0;
  e = stream.ReadObjectHeader(name, &uid);
  if (e != RQ::Error::No_errors)
    return e;
  if (name[0] == '\0')
    return RQ::Error::Parsing_error; // the object is missing
  if (compare)
  {
    EXPECT_STREQ(name, "Values");
    EXPECT_EQ(uid, 7u);
  }
  for (Value const& v : values)
    if ((e = ReadAndCompare(stream, v, compare)) != RQ::Error::No_errors)
      return e;
  if ((e = stream.ReadObjectFooter()) != RQ::Error::No_errors)
    return e;
  if ((e = stream.ReadObjectHeader(name, &uid)) != RQ::Error::No_errors)
    return e;
  if (name[0] != '\0')
    return RQ::Error::Parsing_error; // the end is missing
  EXPECT_EQ(uid, 0u);
  return RQ::Error::No_errors;
}

// The stream WriteStream writes through BinaryDataStream, laid out as a machine of the
// other byte order writes it.
class OtherEndian
{
public:
  OtherEndian& Name(char const* text)
  {
    bytes_.append(text, std::strlen(text) + 1);
    return *this;
  }
  template <typename T>
  OtherEndian& Number(T value)
  {
    unsigned char image[sizeof(T)];
    std::memcpy(image, &value, sizeof(T));
    std::reverse(image, image + sizeof(T));
    bytes_.append(reinterpret_cast<char const*>(image), sizeof(T));
    return *this;
  }
  OtherEndian& Reals(std::vector<double> const& values)
  {
    for (double x : values)
      Number(x);
    return *this;
  }
  OtherEndian& Add(Value const& value)
  {
    std::visit(
      [this](auto const& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, Text>)
        {
          char const* text = v.text ? v.text : "";
          Number(static_cast<unsigned int>(std::strlen(text)));
          Name(text);
        }
        else if constexpr (std::is_same_v<T, UID>)
          Number(v.value);
        else if constexpr (std::is_same_v<T, bool>)
          bytes_.push_back(v ? '\1' : '\0');
        else if constexpr (std::is_arithmetic_v<T>)
          Number(v);
        else
          Reals(Components(v));
      },
      value);
    return *this;
  }
  // The whole stream of WriteStream.
  static std::string Stream(std::vector<Value> const& values)
  {
    OtherEndian out;
    out.Name("RQ::BinaryDataStream-1.1").Number(static_cast<short>(1)).Name("rq-6.6.1").Name("").Name(
      "Wed Jun 30 21:49:08 1993");
    out.Name("Values").Number(7u);
    for (Value const& v : values)
      out.Add(v);
    out.bytes_.push_back('\0');
    out.Name("EndBinaryDataStream");
    return out.bytes_;
  }
  std::string const& Bytes() const { return bytes_; }

private:
  std::string bytes_;
};

} // namespace RQTest

#endif
