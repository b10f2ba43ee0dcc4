// ForeignEntityData: what a ForeignEntityMapper keeps per foreign UID: the flag bits that
// the import and repair steps set (the mapper itself reads only bit 512) and an error
// mark; 0 and false when made. The mapper owns its records: it makes them
// (ForeignEntityMapper::Create_ForeignEntityData, from its record pool when the pool's
// slot fits a ForeignEntityData) and releases them with Destroy, which gives a pooled
// record back to the pool it came from. A mapper for larger records derives from both.
#ifndef RQ_OBJECT_FOREIGNENTITYDATA_H
#define RQ_OBJECT_FOREIGNENTITYDATA_H

#include <cstdint>

namespace RQ
{

class ForeignEntityMapper;

class ForeignEntityData
{
public:
  explicit ForeignEntityData(ForeignEntityMapper* mapper) : mapper_(mapper) {}
  virtual ~ForeignEntityData() = default;
  ForeignEntityData(ForeignEntityData const&) = delete;
  ForeignEntityData& operator=(ForeignEntityData const&) = delete;

  ForeignEntityMapper* Inquire_Mapper() const { return mapper_; }
  std::uint32_t Inquire_Flags() const { return flags_; }
  void Assign_Flags(std::uint32_t flags) { flags_ = flags; }
  bool Inquire_Error() const { return error_; }
  void Assign_Error(bool error) { error_ = error; }

  // Destroys the record and frees it where it came from (its mapper's pool or the
  // general allocator); nothing for null.
  static void Destroy(ForeignEntityData* record);

private:
  ForeignEntityMapper* mapper_;
  std::uint32_t flags_ = 0;
  bool error_ = false;
  // Set for a record placed in its mapper's pool.
  bool pooled_ = false;

  friend class ForeignEntityMapper;
};

} // namespace RQ

#endif
