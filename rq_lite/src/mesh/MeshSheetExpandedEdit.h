// MeshSheetExpandedEdit: works on a compressed mesh sheet in expanded form. Begin expands
// a compressed sheet (its strings first, as MeshSheet::Expand does); End compresses it
// again, together with the bounding strings that were compressed before, so the sheet and
// its strings are left in the form they had. An uncompressed sheet is left alone by both.
// Internal to rq_mesh; one edit on one thread, like every mesh edit.
#ifndef RQ_MESH_SRC_MESHSHEETEXPANDEDEDIT_H
#define RQ_MESH_SRC_MESHSHEETEXPANDEDEDIT_H

#include "rq/base/Error.h"
#include "rq/mesh/MeshSheet.h"
#include "rq/mesh/MeshString.h"
#include "rq/object/EntityList.h"

namespace RQ
{

class MeshSheetExpandedEdit
{
public:
  explicit MeshSheetExpandedEdit(MeshSheet* sheet) : sheet_(sheet) {}

  // Expands the sheet when it is compressed, noting its compressed strings first; the
  // expansion's error (the sheet then stays compressed and End does nothing).
  Error Begin()
  {
    if (!sheet_->Inquire_Compressed())
      return Error::No_errors;
    EntityList<String> strings;
    sheet_->Inquire_Strings(&strings, nullptr);
    for (int i = 0; i < strings.Size(); i++)
      if (MeshString* const string = MeshString::Downcast(strings[i]))
        if (string->Inquire_Compressed())
          strings_.Append(string);
    Error const expanded = sheet_->Expand();
    wasCompressed_ = expanded == Error::No_errors;
    return expanded;
  }

  // Compresses again what Begin expanded: the sheet, then the noted strings. The result
  // given, replaced by the first compression error.
  Error End(Error result)
  {
    if (!wasCompressed_)
      return result;
    wasCompressed_ = false;
    Error compressed = sheet_->Compress();
    for (int i = 0; compressed == Error::No_errors && i < strings_.Size(); i++)
      compressed = strings_[i]->Compress();
    return compressed != Error::No_errors ? compressed : result;
  }

private:
  MeshSheet* sheet_;
  bool wasCompressed_ = false;
  EntityList<MeshString> strings_;
};

} // namespace RQ

#endif
