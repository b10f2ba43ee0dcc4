// BinarySwapEndianDataStream: reads a binary data stream written on a machine of the
// opposite byte order. Every value wider than one byte (UIDs, 16- and 32-bit integers,
// reals, each double of a vector or interval, string lengths and the byte-order marker)
// is read as BinaryDataStream reads it and then has its bytes reversed; a failed read
// returns its error and leaves the target unchanged. Everything else, writing included,
// is BinaryDataStream's, so writing through this class produces this machine's order.
#ifndef RQ_BASE_BINARYSWAPENDIANDATASTREAM_H
#define RQ_BASE_BINARYSWAPENDIANDATASTREAM_H

#include "rq/base/BinaryDataStream.h"

namespace RQ
{

class BinarySwapEndianDataStream : public BinaryDataStream
{
public:
  explicit BinarySwapEndianDataStream(UnformattedStream* stream) : BinaryDataStream(stream) {}

  // True when the raw stream starts with the binary type token and its byte-order marker
  // reads as anything other than 1 in this machine's order (a stream of the other order
  // reads 256); any failed read answers false.
  static bool UnformattedStream_Inquire_BinarySwapEndianDataStream(UnformattedStream* stream);
  // The same on a named file opened "rb"; a file that does not open answers false.
  static bool File_Inquire_BinarySwapEndianDataStream(char const* path);

  Error ReadVector4(Vector4D& v) override;
  Error ReadVector3(Vector3D& v) override;
  Error ReadVector2(Vector2D& v) override;
  Error ReadInterval(Interval& i) override;
  Error ReadReal64(double* x) override;
  Error ReadInt32(int* n) override;
  Error ReadUInt32(unsigned int* n) override;
  Error ReadInt16(short* n) override;
  Error ReadUID(unsigned int* uid) override;
};

} // namespace RQ

#endif
