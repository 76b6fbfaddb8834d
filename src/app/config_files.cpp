// Configuration files from the parameters panel: a device's configuration saved through the show
// request whose reply the worker writes to the chosen file, a file opened onto the form, and
// profiles (the form itself, saved as a configuration file; a new one starts from a model's
// factory values). UI thread.
#include <QDate>

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/file_dialog.h"
#include "app/parameters_panel.h"
#include "app/title_texts.h"
#include "catalogue/config_text.h"
#include "domain/factory_config.h"
#include "session/device_session.h"
#include "texts/language.h"
#include "ui/skin_window.h"
#include "writing/backup_store.h"
#include "writing/config_file.h"
#include "writing/work_job.h"

namespace {
QString FileFilter() {
  return QString::fromStdString(LanguageText("SaveToFile", "FileFilter", ""));
}
}  // namespace

std::string ParametersPanel::AskFilePath(bool forSaving, const std::string& suggestedName) {
  if (hooks_.chooseFilePath) {
    if (std::optional<std::string> chosen = hooks_.chooseFilePath(forSaving, suggestedName))
      return *chosen;
  }
  if (hooks_.headless && hooks_.headless()) return {};
  // The folder of the last file, else the home folder.
  const QString folder = configFilePath_.empty()
                             ? QDir::homePath()
                             : QFileInfo(QString::fromStdString(configFilePath_)).path();
  const QString title = QString::fromLatin1(kProgramName);
  QString chosen;
  if (forSaving) {
    // A name typed without extension is used as typed; choosing a file that exists asks before
    // it is replaced, since the save overwrites it whole.
    const QString start = QDir(folder).filePath(QString::fromStdString(suggestedName));
    chosen = ::AskFilePath(dialogParent_, title, start, FileFilter(), true);
  } else {
    const QString start =
        configFilePath_.empty() ? folder : QString::fromStdString(configFilePath_);
    chosen = ::AskFilePath(dialogParent_, title, start, FileFilter(), false);
  }
  return chosen.toStdString();
}

void ParametersPanel::SaveToFile() {
  // "Save device…" saves what the device holds: edits not yet written would not be in it.
  if (session_.LoggedIn() && document_->Unsaved() && hooks_.confirm &&
      hooks_.confirm(LanguageText("Profile", "SaveFormInstead", ""))) {
    SaveProfile();
    return;
  }
  const std::string day = QDate::currentDate().toString("yyyyMMdd").toStdString();
  const std::string path =
      AskFilePath(true, SuggestedConfigFileName(session_.Facts().deviceTypeText, day));
  if (path.empty()) return;
  configFilePath_ = path;
  WorkJob job = MakeJob(JobKind::kSaveToFile, kFileShowCommand);
  job.filePath = configFilePath_;
  session_.Queue(job);
}

bool ParametersPanel::MayReplaceForm(const std::string& question) {
  if (!document_->Unsaved()) return true;
  const UnsavedChoice choice =
      hooks_.askUnsaved ? hooks_.askUnsaved(question) : UnsavedChoice::kCancel;
  switch (choice) {
    case UnsavedChoice::kDiscard:
      return true;
    case UnsavedChoice::kSave:
      // A profile with a file goes back into it; anything else asks where.
      if (document_->profile() && !document_->path().empty())
        return SaveProfileTo(document_->path());
      return SaveProfile();
    case UnsavedChoice::kCancel:
      break;
  }
  return false;
}

void ParametersPanel::ReadDevice() {
  if (!MayReplaceForm(LanguageText("Profile", "ReplaceQuestion", ""))) return;
  session_.Queue(JobKind::kShow, "AT+SHOW\r\n");
}

bool ParametersPanel::SaveDocument() {
  if (document_->profile() && !document_->path().empty()) return SaveProfileTo(document_->path());
  if (document_->profile() || document_->Unsaved()) return SaveProfile();
  // A device's read as it came: its configuration, from the device.
  if (!session_.LoggedIn()) return false;
  SaveToFile();
  return true;
}

bool ParametersPanel::SaveDocumentAs() {
  return SaveProfile();
}

void ParametersPanel::LoadFromFile() {
  if (!MayReplaceForm(LanguageText("Profile", "ReplaceQuestion", ""))) return;
  const std::string path = AskFilePath(false, "");
  if (!path.empty()) LoadFile(path);
}

bool ParametersPanel::LoadFile(const std::string& path) {
  configFilePath_ = path;
  std::string text;
  std::string reason;
  if (!ReadConfigFileFrom(path, &text, &reason) || !logic_->LoadText(text, &reason)) {
    Log(LanguageText("onLoadFrommFile", "ReadError", "") + " " + path + ": " + reason + "\r\n");
    return false;
  }
  Log(LanguageText("onLoadFrommFile", "Loaded", ": ") + path + "\r\n");
  loadedText_ = text;
  logic_->ForgetReadBack();
  beforeFile_ = document_->Remember();
  document_->Given(text, path, true);
  ScheduleChangeMarks();
  DocumentChanged();
  // The device is read back and everything the file changes is written; without a device the
  // form keeps the file until the next Write.
  if (session_.LoggedIn()) session_.Queue(MakeJob(JobKind::kLoadFromFile, kFileShowCommand));
  return true;
}

void ParametersPanel::NewProfile() {
  if (!hooks_.chooseProfileModel) return;
  if (!MayReplaceForm(LanguageText("Profile", "ReplaceQuestion", ""))) return;
  if (const std::optional<std::string> model = hooks_.chooseProfileModel()) StartProfile(*model);
}

bool ParametersPanel::StartProfile(const std::string& name) {
  const ProfileModel* model = FindProfileModel(name);
  if (!model) return false;
  const std::string text = ComposeConfigText(FactoryConfig(*model));
  std::string reason;
  if (!logic_->LoadText(text, &reason)) {
    Log(LanguageText("onLoadFrommFile", "ReadError", "") + " " + name + ": " + reason + "\r\n");
    return false;
  }
  document_->Given(text, "", true);
  if (hooks_.profileStarted) hooks_.profileStarted(text);
  ScheduleChangeMarks();
  Log(FillText(LanguageText("Profile", "Created", ""),
               {{"model", LanguageText("Profile", std::string("Model_") + name, "")}}) +
      "\r\n");
  DocumentChanged();
  return true;
}

bool ParametersPanel::SaveProfile() {
  const std::string day = QDate::currentDate().toString("yyyyMMdd").toStdString();
  const std::string current = document_->path();
  const std::string suggested =
      current.empty() ? SuggestedConfigFileName(session_.Facts().deviceTypeText, day)
                      : QFileInfo(QString::fromStdString(current)).fileName().toStdString();
  const std::string path = AskFilePath(true, suggested);
  return !path.empty() && SaveProfileTo(path);
}

bool ParametersPanel::SaveProfileTo(const std::string& path) {
  std::string reason;
  if (!document_->SaveProfile(path, &reason)) {
    const std::string text = LanguageText("Profile", "SaveFailed", "") + " " + path + ": " + reason;
    Log(text + "\r\n");
    if (hooks_.messageBox) hooks_.messageBox(text);
    return false;
  }
  configFilePath_ = path;
  Log(LanguageText("Profile", "Saved", "") + " " + path + "\r\n");
  DocumentChanged();
  return true;
}

void ParametersPanel::RestoreBackup() {
  const BackupSettings& settings = session_.Backup().Settings();
  const std::string dir = settings.dir.empty() ? DefaultBackupDir() : settings.dir;
  std::vector<std::string> names =
      ListBackups(dir, BackupPortName(session_.PortPath(), settings.serialById));
  if (names.empty()) {
    std::string text = LanguageText("Backup", "NoBackups", "");
    if (const size_t at = text.find("%1"); at != std::string::npos)
      text.replace(at, 2, dir.empty() ? "-" : dir);
    Log(text + "\r\n");
    if (hooks_.messageBox) hooks_.messageBox(text);
    return;
  }
  std::reverse(names.begin(), names.end());
  std::vector<std::string> entries;
  for (const std::string& name : names) entries.push_back(BackupEntryText(name));
  if (!hooks_.chooseBackup) return;
  const std::optional<size_t> chosen = hooks_.chooseBackup(entries);
  if (!chosen || *chosen >= names.size()) return;
  if (!MayReplaceForm(LanguageText("Profile", "ReplaceQuestion", ""))) return;
  // Put back like a file opened: read the device, ask, write exactly, read back.
  LoadFile(dir + "/" + names[*chosen]);
}
