// A face that an imprint splits is still named in the imprinted body: its index there is
// that of a face made from it.
#include <gtest/gtest.h>

#include "KVTestContext.h"

namespace
{

class KVImprintIndex : public kvtest::ContextTest
{
};

TEST_F(KVImprintIndex, SplitFacesAnswerWithAFaceMadeFromThem)
{
  const double a[6] = {0, 0, 0, 2, 2, 2}, b[6] = {1, 1, 1, 2, 2, 2};
  kvo box = nullptr, tool = nullptr, model = nullptr, imprinted = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, a, &box));
  ASSERT_EQ(KV_SUCCESS, KV_makeSolidBody(context, KV_BOX, b, &tool));
  int nedge = 0;
  kvo* pairs = nullptr;
  ASSERT_EQ(KV_SUCCESS, KV_intersection(box, tool, &nedge, &pairs, &model));
  ASSERT_GT(nedge, 0);
  ASSERT_EQ(KV_SUCCESS, KV_imprintBody(box, nedge, pairs, &imprinted));
  // The three faces the corner of the tool crosses are split in two.
  EXPECT_EQ(kvtest::bodyTopos(imprinted, KV_FACE).size(), 9u);

  const std::vector<kvo> faces = kvtest::bodyTopos(imprinted, KV_FACE);
  for (int i = 0; i < nedge; ++i)
  {
    const kvo crossed = pairs[2 * i];
    const int index = KV_indexBodyTopo(imprinted, crossed);
    ASSERT_GE(index, 1) << i;
    ASSERT_LE(index, 9) << i;
    // The face named lies inside the face it was made from.
    double whole[6], part[6];
    ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(crossed, whole));
    ASSERT_EQ(KV_SUCCESS, KV_getBoundingBox(faces[index - 1], part));
    for (int d = 0; d < 3; ++d)
    {
      EXPECT_GE(part[d], whole[d] - 1e-7) << i;
      EXPECT_LE(part[3 + d], whole[3 + d] + 1e-7) << i;
    }
    // And references through it reach that face.
    EXPECT_EQ(kvtest::bodyTopos(imprinted, KV_FACE, crossed), std::vector<kvo>{faces[index - 1]}) << i;
  }
  KV_free(pairs);
  EXPECT_EQ(KV_SUCCESS, KV_deleteObject(model));
}

} // namespace
