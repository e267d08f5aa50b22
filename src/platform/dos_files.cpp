// DOS file calls on the host file system.
#include "platform/dos_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

#include "common/error_code.h"

namespace platform {
namespace {


bool sameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

std::vector<std::string> splitName(const std::string& name) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : name) {
    if (c == '\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  return parts;
}

// A name component that would leave its folder is no DOS name at all.
bool validComponent(const std::string& part) {
  return !part.empty() && part != "." && part != ".." && part.find('/') == std::string::npos &&
         part.find('\0') == std::string::npos;
}

}  // namespace

DosFiles::DosFiles(std::filesystem::path gameDir) : gameDir_(std::move(gameDir)) {}

DosFiles::~DosFiles() { closeAll(); }

DosFiles::Resolved DosFiles::resolve(const std::string& name) const {
  const auto parts = splitName(name);
  std::filesystem::path dir = gameDir_;
  for (size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    if (!validComponent(parts[i])) raiseError(last ? kFileNotFound : kPathNotFound);
    std::error_code ec;
    std::optional<std::filesystem::path> match;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      if (sameIgnoringCase(entry.path().filename().string(), parts[i])) {
        match = entry.path();
        break;
      }
    }
    if (last) return match ? Resolved{*match, true} : Resolved{dir / parts[i], false};
    if (!match || !std::filesystem::is_directory(*match)) raiseError(kPathNotFound);
    dir = *match;
  }
  raiseError(kFileNotFound);
}

bool DosFiles::readOnly(const std::filesystem::path& path) const {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

int16_t DosFiles::add(std::FILE* file) {
  int16_t handle = 1;
  while (open_.count(handle)) ++handle;
  open_[handle] = file;
  return handle;
}

std::FILE* DosFiles::fileOf(int16_t handle) {
  const auto it = open_.find(handle);
  if (it == open_.end()) raiseError(kBadFileNumber);
  return it->second;
}

int16_t DosFiles::openTextRead(const std::string& name) {
  const Resolved r = resolve(name);
  if (!r.exists || std::filesystem::is_directory(r.path)) raiseError(kFileNotFound);
  std::FILE* f = std::fopen(r.path.c_str(), "rb");
  if (!f) raiseError(kPathFileAccessError);
  return add(f);
}

int16_t DosFiles::openTextWrite(const std::string& name) {
  const Resolved r = resolve(name);
  if (r.exists && (std::filesystem::is_directory(r.path) || readOnly(r.path))) raiseError(kPathFileAccessError);
  std::FILE* f = std::fopen(r.path.c_str(), "wb");
  if (!f) raiseError(errno == EACCES ? kPermissionDenied : kPathFileAccessError);
  return add(f);
}

int16_t DosFiles::openRaw(const std::string& name) {
  const Resolved r = resolve(name);
  if (r.exists && std::filesystem::is_directory(r.path)) raiseError(kPathFileAccessError);
  std::FILE* f = nullptr;
  if (!r.exists) {
    f = std::fopen(r.path.c_str(), "w+b");
  } else if (readOnly(r.path)) {
    f = std::fopen(r.path.c_str(), "rb");
  } else {
    f = std::fopen(r.path.c_str(), "r+b");
  }
  if (!f) raiseError(kPathFileAccessError);
  return add(f);
}

int32_t DosFiles::length(int16_t handle) {
  std::FILE* f = fileOf(handle);
  const long here = std::ftell(f);
  std::fseek(f, 0, SEEK_END);
  const long end = std::ftell(f);
  std::fseek(f, here, SEEK_SET);
  return static_cast<int32_t>(end);
}

int32_t DosFiles::read(int16_t handle, uint8_t* into, int32_t count) {
  if (count <= 0) return 0;
  return static_cast<int32_t>(std::fread(into, 1, static_cast<size_t>(count), fileOf(handle)));
}

void DosFiles::write(int16_t handle, const uint8_t* from, int32_t count) {
  if (count <= 0) return;
  std::FILE* f = fileOf(handle);
  std::fseek(f, 0, SEEK_CUR);  // a switch from reading to writing needs a positioning call
  if (std::fwrite(from, 1, static_cast<size_t>(count), f) != static_cast<size_t>(count)) raiseError(kPathFileAccessError);
}

void DosFiles::close(int16_t handle) {
  const auto it = open_.find(handle);
  if (it == open_.end()) return;
  std::fclose(it->second);
  open_.erase(it);
}

void DosFiles::closeAll() {
  for (auto& entry : open_) std::fclose(entry.second);
  open_.clear();
}

void DosFiles::remove(const std::string& name) {
  const Resolved r = resolve(name);
  if (!r.exists) raiseError(kFileNotFound);
  if (std::filesystem::is_directory(r.path) || readOnly(r.path)) raiseError(kPathFileAccessError);
  std::error_code ec;
  if (!std::filesystem::remove(r.path, ec)) raiseError(kPathFileAccessError);
}

std::optional<std::filesystem::path> DosFiles::findExisting(const std::string& name) const {
  const Resolved r = resolve(name);
  if (!r.exists) return std::nullopt;
  return r.path;
}

}  // namespace platform
