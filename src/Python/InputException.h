// Exceptions that report bad options of a parameter dictionary by their full key path,
// the path builder they use, and the check that boundary-condition keys name exactly
// the boundary groups of a mesh.
#ifndef VARN_PYTHON_INPUTEXCEPTION_H
#define VARN_PYTHON_INPUTEXCEPTION_H

#include <map>
#include <string>
#include <vector>

#include "Python/ParameterBase.h"
#include "tools/VARNException.h"

namespace VARN
{

class PyDict;

// The full path of a key ("parent.name", or "name" at the top level).
std::string VariablePath(const std::string& parent, const std::string& name);
// The path of a list position ("parent[index]"); the parent must not be empty.
std::string VariablePath(const std::string& parent, const int& index);

class UnknownInputsException : public VARNException
{
public:
  // Lists and removes every key left in dict.
  UnknownInputsException(PyDict& dict, const std::vector<const ParameterBase*>& allParams);
  UnknownInputsException(const UnknownInputsException&) = default;
  ~UnknownInputsException() noexcept override;
};

class KeyTypeException : public VARNException
{
public:
  KeyTypeException(const std::string& key, const std::string& parent, const std::string& type);
  KeyTypeException(const KeyTypeException&) = default;
  ~KeyTypeException() noexcept override;
};

class NoDefaultException : public VARNException
{
public:
  NoDefaultException(const std::string& name, const std::string& parent, const std::string& help);
  NoDefaultException(const NoDefaultException&) = default;
  ~NoDefaultException() noexcept override;
};

class DictValueTypeException : public VARNException
{
public:
  DictValueTypeException(const std::string& name, const std::string& parent, const std::string& value,
                         const std::string& type, const std::string& help);
  DictValueTypeException(const DictValueTypeException&) = default;
  ~DictValueTypeException() noexcept override;
};

class NumericOutOfRangeException : public VARNException
{
public:
  NumericOutOfRangeException(const std::string& name, const std::string& parent, const std::string& value,
                             const std::string& min, bool hasMin, const std::string& max, bool hasMax,
                             const std::string& help);
  NumericOutOfRangeException(int index, const std::string& name, const std::string& parent,
                             const std::string& value, const std::string& min, bool hasMin,
                             const std::string& max, bool hasMax, const std::string& help);
  NumericOutOfRangeException(const NumericOutOfRangeException&) = default;
  ~NumericOutOfRangeException() noexcept override;

private:
  void compose(const std::string& path, const std::string& name, const std::string& value, const std::string& min,
               bool hasMin, const std::string& max, bool hasMax, const std::string& help);
};

class FileNameException : public VARNException
{
public:
  FileNameException(const std::string& name, const std::string& parent, const std::string& filename, int mode,
                    const std::string& help);
  FileNameException(const FileNameException&) = default;
  ~FileNameException() noexcept override;
};

class BCException : public VARNException
{
public:
  BCException(PyDict& bcDict, const std::map<std::string, std::vector<int>>& groups);
  BCException(const BCException&) = default;
  ~BCException() noexcept override;
};

// Returns when the keys of bcDict and the group names are the same set; raises
// BCException otherwise.
void checkBCInputs(PyDict& bcDict, const std::map<std::string, std::vector<int>>& groups);

} // namespace VARN

#endif // VARN_PYTHON_INPUTEXCEPTION_H
