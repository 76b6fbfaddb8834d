/*
 * Turns a skin-relative file name into a path inside the skin folder and reads such a file with a
 * size cap. ResolveSkinFile refuses names that are empty, absolute, have a ".." part or hold a NUL
 * byte. It then compares the canonical path, links followed, with the canonical folder.
 * ReadSkinFile resolves first, then checks the file's type and its size both before and after
 * reading. Each failure returns false or nothing and puts its reason into `error` when one is
 * given.
 */
#include "skin_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace skin {

namespace {

// Always false, so callers can return its result directly.
bool Fail(std::string* error, const std::string& text) {
  if (error != nullptr) *error = text;
  return false;
}

bool HasParentPart(const QString& name) {
  const QStringList parts = name.split(QLatin1Char('/'));
  // Only a whole ".." part counts, so a name like "a..b" passes.
  return parts.contains(QStringLiteral(".."));
}

}  // namespace

std::optional<std::string> ResolveSkinFile(const std::string& skinDir, const std::string& name,
                                           std::string* error) {
  const QString wanted = QString::fromStdString(name);
  if (wanted.isEmpty() || QDir::isAbsolutePath(wanted) || HasParentPart(wanted) ||
      name.find('\0') != std::string::npos) {
    Fail(error, name + ": the skin may only name files inside its folder");
    return std::nullopt;
  }
  const QString folder =
      QFileInfo(QString::fromStdString(skinDir.empty() ? "." : skinDir)).canonicalFilePath();
  const QString path =
      QDir(QString::fromStdString(skinDir.empty() ? "." : skinDir)).filePath(wanted);
  const QString canonical = QFileInfo(path).canonicalFilePath();
  // canonicalFilePath is empty for a path that does not exist, so a missing folder or file ends
  // here.
  if (folder.isEmpty() || canonical.isEmpty()) {
    Fail(error, path.toStdString() + ": cannot open the skin file (No such file or directory)");
    return std::nullopt;
  }
  // A symbolic link inside the folder may not lead out of it.
  if (!canonical.startsWith(folder + QLatin1Char('/'))) {
    Fail(error, name + ": the skin may only name files inside its folder");
    return std::nullopt;
  }
  // The joined path is returned, not the canonical one.
  return path.toStdString();
}

bool ReadSkinFile(const std::string& skinDir, const std::string& name, QByteArray* data,
                  std::string* error) {
  const std::optional<std::string> path = ResolveSkinFile(skinDir, name, error);
  if (!path) return false;
  QFile file(QString::fromStdString(*path));
  const QFileInfo info(file);
  if (!info.isFile()) return Fail(error, *path + ": not a regular file");
  // The size is checked before opening, so an oversized file is never read.
  if (info.size() > kMaxSkinFileBytes) {
    return Fail(error, *path + ": the skin file is larger than " +
                           std::to_string(kMaxSkinFileBytes / (1024 * 1024)) + " MB");
  }
  if (!file.open(QIODevice::ReadOnly)) {
    return Fail(error,
                *path + ": cannot open the skin file (" + file.errorString().toStdString() + ")");
  }
  // The size may have changed since it was looked at: one byte more than allowed shows that.
  QByteArray bytes = file.read(kMaxSkinFileBytes + 1);
  if (file.error() != QFileDevice::NoError) {
    return Fail(error,
                *path + ": cannot read the skin file (" + file.errorString().toStdString() + ")");
  }
  // This is reached when the file grew after the first size check.
  if (bytes.size() > kMaxSkinFileBytes) {
    return Fail(error, *path + ": the skin file is larger than " +
                           std::to_string(kMaxSkinFileBytes / (1024 * 1024)) + " MB");
  }
  // With a null `data` the file is still read and checked; only the bytes are dropped.
  if (data != nullptr) *data = std::move(bytes);
  return true;
}

}  // namespace skin
