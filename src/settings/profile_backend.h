// The seam between ReadIni/WriteIni and whatever stores profile strings. Section, key
// and value are Shift-JIS bytes. The default everywhere is IniFileBackend; the Windows
// start-up may install the platform's profile service instead.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace purunimo {

class ProfileBackend {
 public:
  virtual ~ProfileBackend() = default;
  // The value of key in section of file, or "" when any of them is missing.
  virtual std::string Get(std::string_view section, std::string_view key,
                          const std::filesystem::path& file) = 0;
  // Sets key in section of file to value; false when the file could not be written.
  virtual bool Put(std::string_view section, std::string_view key, std::string_view value,
                   const std::filesystem::path& file) = 0;
};

// The backend ReadIni and WriteIni use now.
ProfileBackend& CurrentProfileBackend();

// Makes backend the one in use (it must outlive its use); nullptr restores the default.
void SetProfileBackend(ProfileBackend* backend);

}  // namespace purunimo
