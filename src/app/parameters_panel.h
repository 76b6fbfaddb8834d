// The parameter side of the window: the tabbed pages and their rules (FormController), the tab
// strip, the routing arrows, the marks on what differs from the device, and configuration files
// saved and opened. UI thread only.
#pragma once

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/confirmations.h"
#include "form/tab_table.h"
#include "form_logic/form_controller.h"
#include "form_logic/form_document.h"

class DeviceSession;
class QWidget;

class ParametersPanel {
 public:
  struct Hooks {
    // A rule to run once the notification that triggered it has been handled.
    std::function<void(int rule, int argument)> postRule;
    std::function<void(const std::string& text)> log;
    std::function<void(const std::string& text)> messageBox;
    std::function<FileWritesChoice(const std::vector<std::string>& lines)> chooseFileWrites;
    std::function<bool(const std::string& text)> confirm;
    // Which backup to restore (`entries`: texts, newest first); nullopt when cancelled.
    std::function<std::optional<size_t>(const std::vector<std::string>& entries)> chooseBackup;
    // Asks what to do with unsaved edits before the form is replaced.
    std::function<UnsavedChoice(const std::string& text)> askUnsaved;
    // The model a new profile is for (a ProfileModels() name); nullopt when cancelled.
    std::function<std::optional<std::string>()> chooseProfileModel;
    // A new profile is on the form: `text` is its configuration (its model's type and version).
    std::function<void(const std::string& text)> profileStarted;
    // The document's file or its unsaved state may have changed.
    std::function<void()> documentChanged;
    // Answers the file dialogs in their place: the chosen path, empty for cancelled; nullopt
    // lets the dialog ask.
    std::function<std::optional<std::string>(bool forSaving, const std::string& suggestedName)>
        chooseFilePath;
    // True when no one is there to answer a file dialog.
    std::function<bool()> headless;
  };

  // `dialogParent`: the window the file dialogs belong to.
  ParametersPanel(Form& window, QWidget* dialogParent, DeviceSession& session, int languageValue,
                  Hooks hooks);
  ~ParametersPanel();
  ParametersPanel(const ParametersPanel&) = delete;
  ParametersPanel& operator=(const ParametersPanel&) = delete;

  // The form's notifications that belong to the pages.
  void OnWindowInit();
  void OnItemSelect(const std::string& name);
  void OnOptionSelected(const std::string& name);
  void OnFocusLost(const std::string& name);
  void ScrollTabs(bool toTheLeft);
  // A routing arrow: its image swaps "enable" and "disable".
  void ToggleChannel(const std::string& name);
  // The window changed size: the tab strip shows what fits.
  void FitTabs();
  // "Save": writes what differs from the device.
  void WriteChanges();
  void RunRule(int rule, int argument);
  // Marks what differs from the device once a burst of changes has settled.
  void ScheduleChangeMarks();

  // What the device said: `reply` is its configuration, now on the form.
  void ShowValues(const std::string& reply);
  void FinishFileLoad(const std::string& reply);
  // "Restore backup…": lists this device's backups, newest first, and writes the one chosen
  // exactly, as "Open file" writes a file, read back at the end.
  void RestoreBackup();
  void WriteAccepted(const WorkJob& job);
  void ShowNetMode(const std::string& mode);
  // A batch of writes ended; `clean` when the device took every write.
  void WritesEnded(bool clean);

  // Before an action replaces what the form shows (a file, a new profile, a read, a restart,
  // closing): with unsaved edits, asks `question` with Save, Discard and Cancel. True to go on
  // (nothing unsaved, discarded, or saved); on Cancel, or a save that did not happen, false and
  // the form, its marks and its title stay as they are.
  bool MayReplaceForm(const std::string& question);
  // "Load": the device's configuration onto the form, once unsaved edits are dealt with.
  void ReadDevice();
  // Ctrl+S: saves what the title names: the profile into its file (asking for one when it has
  // none yet), or the device's configuration ("Save device…") when the form shows a device's
  // read without edits. True when the form's profile was saved or the device's save was queued.
  bool SaveDocument();
  // Ctrl+Shift+S: the form as a profile into a file the user chooses.
  bool SaveDocumentAs();

  // "SaveToFile": asks for a file and queues the show request whose reply goes into it.
  void SaveToFile();
  // "LoadFromFile": asks for a file and loads it.
  void LoadFromFile();
  // "Open file" without its dialog: the file onto the form, then the device's differences
  // written (when logged in). False when the file cannot be used; the log says why.
  bool LoadFile(const std::string& path);
  // "NewProfile": asks for the model and puts its factory configuration on the form.
  void NewProfile();
  // The factory configuration of model `name` on the form, as a new profile not yet saved.
  bool StartProfile(const std::string& name);
  // "SaveProfile": asks for a file and saves the form into it; whether it was saved.
  bool SaveProfile();
  // The form as a profile into `path`; false (the log and a message say why) when it cannot be.
  bool SaveProfileTo(const std::string& path);

  // The form holds edits neither written to the device nor saved.
  bool HasUnsavedEdits() { return document_->Unsaved(); }
  // The file the form was opened from or saved to last; empty for a device or a new profile.
  const std::string& DocumentPath() const { return document_->path(); }
  // The form holds a profile (opened, started or saved) rather than a device's read.
  bool ShowsProfile() const { return document_->profile(); }

  TabTable& tabs() { return tabs_; }
  FormController& logic() { return *logic_; }

 private:
  void Log(const std::string& text);
  void DocumentChanged();
  std::string AskFilePath(bool forSaving, const std::string& suggestedName);

  Form& window_;
  QWidget* dialogParent_;
  DeviceSession& session_;
  const int languageValue_;
  Hooks hooks_;
  TabTable tabs_;
  std::unique_ptr<FormController> logic_;
  std::unique_ptr<FormDocument> document_;
  // The text of the file last opened: written exactly once the device has been read.
  std::string loadedText_;
  // The document before the file now being opened, and what the user chose for its writes.
  FormDocument::Mark beforeFile_;
  FileWritesChoice fileChoice_ = FileWritesChoice::kFormOnly;
  QTimer changeMarkTimer_;
  // The folder and file of the last configuration file saved or loaded.
  std::string configFilePath_;
};
