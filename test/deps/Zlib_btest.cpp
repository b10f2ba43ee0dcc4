// zlib links: a text survives deflate and inflate.
#include <gtest/gtest.h>
#include <string>
#include <zlib.h>

// Compresses a run of one repeated character, which must shrink, and restores it to compare with
// the original.
TEST(Deps, ZlibRoundTrip)
{
  const std::string text(1000, 'v');
  // Holds the buffer's capacity going in; compress overwrites it with the actual packed length,
  // which the later size check and uncompress use.
  uLongf packedSize = compressBound(text.size());
  std::string packed(packedSize, '\0');
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
                     reinterpret_cast<const Bytef*>(text.data()), text.size()), Z_OK);
  EXPECT_LT(packedSize, text.size());
  std::string back(text.size(), '\0');
  uLongf backSize = back.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(&back[0]), &backSize,
                       reinterpret_cast<const Bytef*>(packed.data()), packedSize), Z_OK);
  EXPECT_EQ(back, text);
}
