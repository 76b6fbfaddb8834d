/*
 * Keeps each device reply as a backup file whose name holds the port, the device type and the
 * local time, and removes each port's oldest backups. WriteBackup creates the folder chain, names
 * the port through BackupPortName, and picks a counter above any backup of the same second. It
 * probes with lstat for a free name, writes through WriteConfigFileTo, then lists the port's
 * backups again and unlinks all but the newest `place.keep`. ParseBackupName reads back what
 * BackupFileName builds and decides which folder entries belong to a port. ListParsed sorts those
 * entries so that index 0 is the oldest.
 */
#include "writing/backup_store.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <tuple>

#include "writing/config_file.h"

namespace {

// Longest part FileNamePart returns; a longer part is cut here and then loses any trailing '_' or
// '.'.
constexpr size_t kPartMaxBytes = 80;
constexpr std::string_view kSeparator = "__";
constexpr std::string_view kExtension = ".cfg";
// "20261211-015803"
constexpr size_t kStampBytes = 15;

// Resolves links so that a by-id link and the node it leads to compare equal; when realpath fails,
// the path is compared as given.
std::string Canonical(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  return path;
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct ParsedName {
  std::string stamp;
  int counter = 1;
};

// The time and counter of a backup of `portName`, or false for any other file.
bool ParseBackupName(const std::string& name, const std::string& portName, ParsedName* parsed) {
  // For portName "ttyUSB0" the prefix is "ttyUSB0__"; the name must be longer than prefix plus
  // ".cfg" and start with the prefix (compare is nonzero on a mismatch).
  const std::string prefix = portName + std::string(kSeparator);
  if (name.size() <= prefix.size() + kExtension.size() || name.compare(0, prefix.size(), prefix))
    return false;
  if (name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
    return false;
  const std::string_view rest(name.data() + prefix.size(),
                              name.size() - prefix.size() - kExtension.size());
  const size_t last = rest.rfind(kSeparator);
  // The device type between the two separators is never empty and holds no separator.
  if (last == std::string_view::npos || last == 0 ||
      rest.substr(0, last).find(kSeparator) != std::string_view::npos)
    return false;
  const std::string_view time = rest.substr(last + kSeparator.size());
  // The size check comes before time[8] is read; the time must be 8 digits, '-' and 6 digits.
  if (time.size() < kStampBytes || time[8] != '-' || !AllDigits(time.substr(0, 8)) ||
      !AllDigits(time.substr(9, 6)))
    return false;
  parsed->stamp = std::string(time.substr(0, kStampBytes));
  // A name without a suffix counts as 1, matching BackupFileName, which writes no "-1".
  parsed->counter = 1;
  if (time.size() > kStampBytes) {
    const std::string_view counter = time.substr(kStampBytes + 1);
    // Anything after the stamp must be '-' and 1 to 6 digits, so a lone trailing '-' is refused
    // and atoi stays within int.
    if (time[kStampBytes] != '-' || !AllDigits(counter) || counter.size() > 6) return false;
    parsed->counter = std::atoi(std::string(counter).c_str());
  }
  return true;
}

struct Listed {
  ParsedName parsed;
  std::string name;
};

// A missing or unreadable folder gives an empty list; "." and ".." fail the parse.
std::vector<Listed> ListParsed(const std::string& dir, const std::string& portName) {
  std::vector<Listed> found;
  DIR* folder = opendir(dir.c_str());
  if (folder == nullptr) return found;
  while (const dirent* entry = readdir(folder)) {
    Listed item;
    item.name = entry->d_name;
    if (ParseBackupName(item.name, portName, &item.parsed)) found.push_back(std::move(item));
  }
  closedir(folder);
  // Stamps are fixed-width digits, so string order is time order; counters compare as numbers (9
  // before 10); the name breaks ties between device types of one second.
  std::sort(found.begin(), found.end(), [](const Listed& a, const Listed& b) {
    return std::tie(a.parsed.stamp, a.parsed.counter, a.name) <
           std::tie(b.parsed.stamp, b.parsed.counter, b.name);
  });
  return found;
}

std::string WithSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

// Creates every missing folder of `dir` with mode 0700: the backups hold passwords.
bool MakePrivateFolders(const std::string& dir, BackupResult* result) {
  // Walks the path one '/' at a time: for "/a/b" the parts are "/a" and then "/a/b". find returns
  // npos on the last step, substr then takes the whole path, and the loop ends after it.
  size_t at = 0;
  while (at != std::string::npos) {
    at = dir.find('/', at + 1);
    const std::string part = dir.substr(0, at);
    if (part.empty() || part == "/") continue;
    struct stat st {};
    // An existing folder is kept with whatever mode it has; only folders made here get 0700.
    if (stat(part.c_str(), &st) == 0) {
      if (S_ISDIR(st.st_mode)) continue;
      result->where = part;
      result->cause = std::strerror(ENOTDIR);
      result->fault = BackupFault::kFolder;
      result->error = "cannot create the folder " + dir + ": " + part + " is not a folder";
      return false;
    }
    // EEXIST is tolerated for a folder that appears between stat and mkdir.
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      result->where = part;
      result->cause = std::strerror(errno);
      result->fault = BackupFault::kFolder;
      result->error = "cannot create the folder " + part + ": " + result->cause;
      return false;
    }
  }
  return true;
}

}  // namespace

std::string DefaultBackupDir() {
  std::string base;
  // A relative XDG_STATE_HOME or HOME is skipped; the account's home from the password database
  // comes last. A home that is still not absolute gives an empty string, which WriteBackup reports
  // as kNoFolder.
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    std::string home;
    if (const char* env = std::getenv("HOME"); env && env[0] == '/') {
      home = env;
    } else if (const passwd* account = getpwuid(geteuid()); account && account->pw_dir) {
      home = account->pw_dir;
    }
    if (home.empty() || home[0] != '/') return {};
    base = WithSlash(home) + ".local/state";
  }
  return WithSlash(base) + "dtu-config/backups";
}

// Example: "ZR 350/A" becomes "ZR_350_A", and "__x__" becomes "x". Because runs of '_' collapse,
// the result never holds the "__" separator.
std::string FileNamePart(std::string_view text) {
  std::string part;
  for (const char c : text) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-';
    if (kept) {
      part += c;
    } else if (part.empty() || part.back() != '_') {
      part += '_';
    }
  }
  // Text made only of '_' and '.' leaves nothing.
  const size_t first = part.find_first_not_of("_.");
  if (first == std::string::npos) return "unknown";
  part = part.substr(first, part.find_last_not_of("_.") - first + 1);
  if (part.size() > kPartMaxBytes) {
    part.resize(kPartMaxBytes);
    while (!part.empty() && (part.back() == '_' || part.back() == '.')) part.pop_back();
  }
  return part;
}

// Tries, in order, the path's own link name inside serialById, then a link there that resolves to
// the same device, then the node name, so "/dev/pts/3" gives "pts-3".
std::string BackupPortName(const std::string& portPath, const std::string& serialById) {
  const std::string byIdPrefix = WithSlash(serialById);
  // No '/' after the prefix means the path is a direct entry of the folder, not something in a
  // subfolder.
  if (!byIdPrefix.empty() && portPath.compare(0, byIdPrefix.size(), byIdPrefix) == 0 &&
      portPath.find('/', byIdPrefix.size()) == std::string::npos) {
    return FileNamePart(portPath.substr(byIdPrefix.size()));
  }
  const std::string device = Canonical(portPath);
  // When serialById cannot be opened, the node name is used.
  if (DIR* folder = opendir(serialById.c_str())) {
    std::vector<std::string> links;
    while (const dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (Canonical(byIdPrefix + name) == device) links.push_back(name);
    }
    closedir(folder);
    // One adapter with several links (one per interface) is named the same way every time.
    if (!links.empty()) return FileNamePart(*std::min_element(links.begin(), links.end()));
  }
  std::string node = device;
  // Only a "/dev/" prefix is dropped; leading slashes of any other path are stripped.
  if (node.compare(0, 5, "/dev/") == 0) node.erase(0, 5);
  while (!node.empty() && node.front() == '/') node.erase(0, 1);
  std::replace(node.begin(), node.end(), '/', '-');
  return FileNamePart(node);
}

std::string DeviceTypeOf(std::string_view reply) {
  constexpr std::string_view kLabel = "Device Type:";
  size_t at = 0;
  // Only a label at the start of the reply or right after '\n' counts; an occurrence inside a line
  // is stepped over.
  while ((at = reply.find(kLabel, at)) != std::string_view::npos) {
    if (at == 0 || reply[at - 1] == '\n') break;
    at += kLabel.size();
  }
  if (at == std::string_view::npos) return {};
  const size_t start = at + kLabel.size();
  // The value ends at '\r' or '\n', or at the reply's end. "Device Type:  ZR350\r\n" gives
  // "ZR350".
  size_t end = reply.find_first_of("\r\n", start);
  if (end == std::string_view::npos) end = reply.size();
  std::string_view value = reply.substr(start, end - start);
  while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
  while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
  return std::string(value);
}

std::string BackupFileName(const std::string& portName, const std::string& deviceType,
                           const std::tm& local, int counter) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // A port name that is already a part passes through FileNamePart unchanged; an empty device type
  // becomes "unknown".
  std::string name = FileNamePart(portName) + std::string(kSeparator) + FileNamePart(deviceType) +
                     std::string(kSeparator) + stamp;
  // A counter of 1 or less adds no suffix.
  if (counter > 1) name += "-" + std::to_string(counter);
  return name + std::string(kExtension);
}

std::vector<std::string> ListBackups(const std::string& dir, const std::string& portName) {
  std::vector<std::string> names;
  // The raw port name is made a file-name part here, so callers may pass it unconverted.
  for (const Listed& item : ListParsed(dir, FileNamePart(portName))) names.push_back(item.name);
  return names;
}

BackupResult WriteBackup(const BackupPlace& place, const std::string& portPath,
                         std::string_view reply, std::time_t now) {
  BackupResult result;
  // An empty folder name means DefaultBackupDir found no home.
  if (place.dir.empty()) {
    result.fault = BackupFault::kNoFolder;
    result.error = "no folder for backups (neither XDG_STATE_HOME nor HOME names one)";
    return result;
  }
  if (!MakePrivateFolders(place.dir, &result)) return result;
  const std::string portName = BackupPortName(portPath, place.serialById);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  // A second backup of the port within the same second comes after the first one.
  int counter = 1;
  // Example: backups of this second with counters 1 and 2 make the counter start at 3; stamps
  // compare as strings.
  for (const Listed& item : ListParsed(place.dir, portName)) {
    if (item.parsed.stamp == stamp) counter = std::max(counter, item.parsed.counter + 1);
  }
  const std::string type = DeviceTypeOf(reply);
  std::string path;
  // Steps the counter until lstat cannot find the path. A dangling link counts as taken, and any
  // lstat failure ends the search.
  for (;; ++counter) {
    path = WithSlash(place.dir) + BackupFileName(portName, type, local, counter);
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) break;
  }
  std::string error;
  // The error text WriteConfigFileTo fills in becomes both `cause` and part of the message.
  if (!WriteConfigFileTo(path, reply, &error, 0600)) {
    result.fault = BackupFault::kFile;
    result.where = path;
    result.cause = error;
    result.error = "cannot write " + path + ": " + error;
    return result;
  }
  result.ok = true;
  result.path = path;
  // Listed again so that the new file counts. With keep 20 and 23 listed, indices 0 to 2 are
  // removed. The new file is spared even when it sorts among the oldest, and unlink failures are
  // ignored.
  const std::vector<Listed> kept = ListParsed(place.dir, portName);
  if (kept.size() > place.keep) {
    for (size_t i = 0; i + place.keep < kept.size(); ++i) {
      const std::string old = WithSlash(place.dir) + kept[i].name;
      if (old != path) unlink(old.c_str());
    }
  }
  return result;
}

// Reads the last two "__" from the end, so a name of the form port, type and stamp becomes
// "YYYY-MM-DD HH:MM:SS  TYPE". Only the '-' at offset 8 of the 15-byte stamp is checked, not the
// digits; any other shape returns the name unchanged.
std::string BackupEntryText(const std::string& fileName) {
  // PORT__TYPE__YYYYMMDD-HHMMSS[-N].cfg
  const size_t second = fileName.rfind("__");
  const size_t first = second == std::string::npos || second == 0
                           ? std::string::npos
                           : fileName.rfind("__", second - 1);
  if (first == std::string::npos || fileName.size() < second + 2 + 15) return fileName;
  const std::string stamp = fileName.substr(second + 2, 15);
  if (stamp[8] != '-') return fileName;
  const std::string type = fileName.substr(first + 2, second - first - 2);
  return stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) + " " +
         stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" + stamp.substr(13, 2) + "  " + type;
}
