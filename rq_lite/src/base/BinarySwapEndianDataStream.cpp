// The byte-swapping reader of binary data streams: each multi-byte element is read as a
// raw image and its bytes reversed before it becomes a value.
#include "rq/base/BinarySwapEndianDataStream.h"

#include <algorithm>
#include <cstring>

#include "rq/base/Interval.h"
#include "rq/base/UnformattedStream.h"
#include "rq/base/Vector4D.h"

#include "DataStreamTools.h"

namespace RQ
{

namespace
{

// Reads `count` elements of `size` bytes in one call, reverses each element and copies
// the result to target only when the read succeeded.
template <std::size_t size, std::size_t count>
Error ReadSwapped(UnformattedStream* stream, void* target)
{
  unsigned char bytes[size * count];
  Error const e = stream->Read(bytes, size, count);
  if (e != Error::No_errors)
    return e;
  for (std::size_t k = 0; k < count; ++k)
    std::reverse(bytes + k * size, bytes + (k + 1) * size);
  std::memcpy(target, bytes, sizeof bytes);
  return Error::No_errors;
}

// An interval or a vector, its doubles read in one call and each one reversed.
template <typename T>
Error ReadSwappedRealsOf(UnformattedStream* stream, T& target)
{
  return DataStreamTools::ReadComposite(target, [stream](auto& values) {
    return ReadSwapped<8, sizeof values / sizeof values[0]>(stream, values);
  });
}

} // namespace

bool BinarySwapEndianDataStream::UnformattedStream_Inquire_BinarySwapEndianDataStream(UnformattedStream* stream)
{
  return Inquire_Stream(stream, true);
}

bool BinarySwapEndianDataStream::File_Inquire_BinarySwapEndianDataStream(char const* path)
{
  return Inquire_File(path, true);
}

Error BinarySwapEndianDataStream::ReadUID(unsigned int* uid)
{
  return ReadSwapped<sizeof(unsigned int), 1>(stream_, uid);
}

Error BinarySwapEndianDataStream::ReadUInt32(unsigned int* n)
{
  return ReadSwapped<sizeof(unsigned int), 1>(stream_, n);
}

Error BinarySwapEndianDataStream::ReadInt32(int* n)
{
  return ReadSwapped<sizeof(int), 1>(stream_, n);
}

Error BinarySwapEndianDataStream::ReadInt16(short* n)
{
  return ReadSwapped<sizeof(short), 1>(stream_, n);
}

Error BinarySwapEndianDataStream::ReadReal64(double* x)
{
  return ReadSwapped<8, 1>(stream_, x);
}

Error BinarySwapEndianDataStream::ReadInterval(Interval& i)
{
  return ReadSwappedRealsOf(stream_, i);
}

Error BinarySwapEndianDataStream::ReadVector2(Vector2D& v)
{
  return ReadSwappedRealsOf(stream_, v);
}

Error BinarySwapEndianDataStream::ReadVector3(Vector3D& v)
{
  return ReadSwappedRealsOf(stream_, v);
}

Error BinarySwapEndianDataStream::ReadVector4(Vector4D& v)
{
  return ReadSwappedRealsOf(stream_, v);
}

} // namespace RQ
