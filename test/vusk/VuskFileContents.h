// Reading the export's files back for the tests: a native reader that knows every record
// the export writes, and the contents of one file (the class of each record in order, the
// dictionaries of each entity), with the entities read deleted again.
#ifndef TEST_VUSK_VUSKFILECONTENTS_H
#define TEST_VUSK_VUSKFILECONTENTS_H

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "rq/bspline/BSplineCurve.h"
#include "rq/bspline/BSplineSurface.h"
#include "rq/object/DictionaryAttribute.h"
#include "rq/object/Entity.h"
#include "rq/object/EntityList.h"
#include "rq_lite/curved/CurvedTestFiles.h"

namespace vusktest
{

// The curved records and, in addition, the B-splines and dictionaries of the export.
class VuskFileReader : public RQTest::CurvedFileReader
{
public:
  explicit VuskFileReader(RQ::DataStream* stream) : CurvedFileReader(stream)
  {
    Register_EntityReader(RQ::BSplineCurve::NativeToken, &RQ::BSplineCurve::Read_Native);
    Register_EntityReader(RQ::BSplineCurve::NativeToken_Bezier, &RQ::BSplineCurve::Read_Native);
    Register_EntityReader(RQ::BSplineSurface::NativeToken, &SurfaceReading::Read_Native);
    Register_EntityReader(RQ::BSplineSurface::NativeToken_Bezier, &SurfaceReading::Read_Native);
    Register_AttributeReader("DictionaryAttribute", &RQ::DictionaryAttribute::Read_Native,
                             RQ::DictionaryAttribute::Singleton_AttributeRegistry());
  }

private:
  // The surface keeps its record reader for the file readers.
  struct SurfaceReading : RQ::BSplineSurface
  {
    using RQ::BSplineSurface::Read_Native;
  };
};

using Dictionary = std::map<std::string, std::string>;

// The dictionaries of an entity, in chain order.
inline std::vector<Dictionary> Dictionaries_Of(RQ::Entity const* entity)
{
  RQ::EntityList<RQ::Attribute> attributes;
  entity->InquireByClassID_Attributes(RQ::DictionaryAttribute::Static_ClassID(), &attributes, nullptr);
  std::vector<Dictionary> out;
  for (int i = 0; i < attributes.Size(); i++)
    if (RQ::DictionaryAttribute const* dictionary = RQ::DictionaryAttribute::Downcast(attributes[i]))
    {
      Dictionary entries;
      RQ::Array<RQ::CharString> const keys = dictionary->Keys();
      for (int k = 0; k < keys.Size(); k++)
        entries[keys[k].ConstData()] = dictionary->Value(keys[k]).ConstData();
      out.push_back(entries);
    }
  return out;
}

// One file read back: the entities of its records by UID (from 1), deleted with the object.
class FileContents
{
public:
  FileContents(std::string const& path, bool ascii)
  {
    RQTest::FileStream in(path, ascii, false);
    VuskFileReader reader(in.Get());
    status_ = reader.ReadDataStream(&read_);
    for (unsigned long uid = 1; RQ::Entity* entity = reader.UID_Inquire_Entity(uid); uid++)
      records_.push_back(entity);
  }
  ~FileContents() { RQ::Entity::Delete_Multiple(&read_); }
  FileContents(FileContents const&) = delete;
  FileContents& operator=(FileContents const&) = delete;

  RQ::Error Status() const { return status_; }
  // The class name of every record, in file order.
  std::vector<std::string> Classes() const
  {
    std::vector<std::string> names;
    for (RQ::Entity const* entity : records_)
      names.push_back(entity->Inquire_ClassID().Inquire_Description());
    return names;
  }
  // The dictionaries of every record, in file order.
  std::vector<std::vector<Dictionary>> Dictionaries() const
  {
    std::vector<std::vector<Dictionary>> out;
    for (RQ::Entity const* entity : records_)
      out.push_back(Dictionaries_Of(entity));
    return out;
  }
  int Count(std::string const& className) const
  {
    int n = 0;
    for (std::string const& name : Classes())
      n += name == className;
    return n;
  }
  // The records of a class, in file order.
  template<class T>
  std::vector<T*> Of() const
  {
    std::vector<T*> out;
    for (RQ::Entity* entity : records_)
      if (entity->Inquire_ClassID().Is_InClassID(T::Static_ClassID()))
        out.push_back(T::Downcast(entity));
    return out;
  }
  // The records that carry a dictionary whose "name" starts with the prefix.
  std::vector<RQ::Entity*> Named(std::string const& prefix) const
  {
    std::vector<RQ::Entity*> out;
    for (RQ::Entity* entity : records_)
      for (Dictionary const& d : Dictionaries_Of(entity))
        if (d.count("name") && d.at("name").compare(0, prefix.size(), prefix) == 0)
          out.push_back(entity);
    return out;
  }

private:
  RQ::Error status_;
  RQ::EntityList<RQ::Entity> read_;
  std::vector<RQ::Entity*> records_;
};

} // namespace vusktest

#endif
